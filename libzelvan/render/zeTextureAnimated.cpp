/*
 * Turns a frame number, a fraction, a beat angle or the running clock into one frame of a sequence
 * and returns its GL name. Each GetGLId variant here only works out m_FrameNext; ChooseFrame then
 * compares it with m_FramePrevious and either cross-fades or calls the virtual GetFrame.
 * zeTextureMultiple implements GetFrame by copying from one of its frame textures, so its m_glid
 * is borrowed from that frame. m_Frames lists what can be shown, m_OwnFrames what Finish must
 * delete. Init empties the frame list and the count, so it has to come before loading.
 */
#include "render/zeTextureAnimated.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTempo.h"
#include "foundation/zeTimer.h"
#include "math/zeMath.h"

namespace
{

// The smaller of value and count - 1, compared as signed numbers, as a frame
// number (a negative result wraps to a large one, which no kind has).
unsigned int LimitFrame(int64_t value, unsigned int count)
{
    // The subtraction is done in 64 bits, so a count of 0 gives -1 instead of wrapping early. With
    // 4 frames, value 7 becomes 3 and value 2 stays 2.
    const int64_t last = static_cast<int64_t>(count) - 1;
    return static_cast<unsigned int>(static_cast<uint32_t>(value < last ? value : last));
}

} // namespace

// ---- zeTextureAnimated --------------------------------------------------------------

zeTextureAnimated::zeTextureAnimated()
    : m_PlayMode(ZE_PLAYMODE_FRAMES), m_bPlaying(0), m_bPaused(0), m_FrameCount(0),
      m_FramesPerSecond(0.0f), m_FrameNext(0), m_FramePrevious(0), m_TimeReference(0),
      m_ActualFrame(0), m_bInterpolationActive(0), m_bInterpolating(0), m_pCopyStart(nullptr),
      m_pCopyEnd(nullptr), m_pInterpolator(nullptr), m_InterpolationJump(0),
      m_InterpolationDuration(0), m_InterpolationStart(0), m_FrameStart(0), m_FrameEnd(0),
      m_InterpolationPosition(0.0f), m_bTimeReferenceSet(false), m_TimeBaseFrame(0)
{
}

zeTextureAnimated::~zeTextureAnimated()
{
    // Destroying a zeTextureMultiple reaches zeTexture::Finish twice, once through its own Finish
    // and once from here, so the Finish chain has to tolerate being repeated.
    zeTextureAnimated::Finish();
}

bool zeTextureAnimated::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
                             zeTexParam param)
{
    m_FrameCount = 0;
    m_FrameNext = 0;
    m_FramePrevious = 0;
    m_FrameStart = 0;
    m_FrameEnd = 0;
    m_bInterpolationActive = 0;
    m_bInterpolating = 0;
    m_pCopyStart = nullptr;
    m_pCopyEnd = nullptr;
    m_pInterpolator = nullptr;
    m_InterpolationJump = 0;
    m_InterpolationDuration = 0;
    m_PlayMode = ZE_PLAYMODE_FRAMES;
    // Clearing the flag is enough to restart the clock: FrameAtTime takes a new m_TimeReference
    // and base frame whenever it finds the flag false.
    m_bTimeReferenceSet = false;
    m_TimeBaseFrame = 0;
    return zeTexture::Init(name, zeid, manager, param);
}

bool zeTextureAnimated::Finish()
{
    return zeTexture::Finish();
}

void zeTextureAnimated::GetFrame(unsigned int frame)
{
    (void)frame;
}

unsigned int zeTextureAnimated::GetGLId(unsigned int frame)
{
    // A number past the end falls back to the first frame and is not wrapped: with 8 frames, 9
    // gives 0, not 1.
    if (frame >= m_FrameCount)
        frame = 0;
    m_FrameNext = frame;
    return ChooseFrame(true);
}

unsigned int zeTextureAnimated::GetGLId(float cycle)
{
    // fmod drops the whole runs through the sequence: with 8 frames, cycle 2.75 leaves 0.75 and
    // gives frame 6. An infinite or NaN cycle comes out as NaN, which must not reach the integer
    // conversion and so becomes frame 0.
    const float f = static_cast<float>(std::fmod(cycle, 1.0));
    if (!std::isfinite(f))
        m_FrameNext = 0;
    else
    {
        const double position = std::trunc(static_cast<double>(m_FrameCount) * f);
        m_FrameNext = LimitFrame(static_cast<int64_t>(position), m_FrameCount);
    }
    return ChooseFrame(false);
}

unsigned int zeTextureAnimated::GetGLId(zeTempo* tempo)
{
    if (tempo == nullptr)
        m_FrameNext = FrameAtTime();
    else if (m_FrameCount == 0)
        m_FrameNext = 0;
    else
    {
        const double count = static_cast<double>(m_FrameCount);
        const float twoPi = 2.0f * zeMath<float>::PI;
        // Scales the angle so that a full turn equals the frame count, then drops whole turns. The
        // result is rounded up: with 8 frames, 3.2 gives frame 4, and 7.5 rounds to 8, which
        // LimitFrame brings back to 7.
        const double a = std::fmod(tempo->m_Angle * count / static_cast<double>(twoPi), count);
        if (!std::isfinite(a))
            m_FrameNext = 0;
        else
            m_FrameNext = LimitFrame(static_cast<int64_t>(std::trunc(std::ceil(a))), m_FrameCount);
    }
    return ChooseFrame(false);
}

unsigned int zeTextureAnimated::FrameAtTime()
{
    const unsigned int count = m_FrameCount;
    if (count == 0)
        return 0;
    const uint32_t now = zeGetTicks();
    // The first request fixes both the start tick and the frame to count from, so playback
    // continues from the frame last shown. A previous frame that no longer fits the count is
    // replaced by 0.
    if (!m_bTimeReferenceSet)
    {
        m_bTimeReferenceSet = true;
        m_TimeReference = static_cast<int32_t>(now);
        m_TimeBaseFrame = m_FramePrevious < count ? m_FramePrevious : 0;
    }
    const double fps = static_cast<double>(m_FramesPerSecond);
    // Written as a negated comparison so that a NaN rate is caught as well as zero and negative
    // ones.
    if (!(fps > 0.0) || !std::isfinite(fps))
        return m_TimeBaseFrame;
    // Unsigned subtraction gives the right interval even when the tick counter has wrapped past
    // its maximum since the start.
    const uint32_t elapsed = now - static_cast<uint32_t>(m_TimeReference);
    const double steps = std::floor(static_cast<double>(elapsed) * fps / 1000.0);
    // Reduced to less than one run before the integer conversion, so long playing times cannot
    // overflow. At 24 frames a second, 1500 ms are 36 steps; with 10 frames that advances by 6,
    // and from base frame 7 the result is 13 % 10 = 3.
    const double advance = std::fmod(steps, static_cast<double>(count));
    return static_cast<unsigned int>(
        (static_cast<uint64_t>(m_TimeBaseFrame) + static_cast<uint64_t>(advance)) % count);
}

unsigned int zeTextureAnimated::ChooseFrame(bool logInterpolation)
{
    // Asked first because this call may itself start a cross-fade and take the copies of its end
    // frames, which a plain load beforehand would disturb.
    if (NeedsInterpolation())
    {
        if (logInterpolation)
            zeLogMessage(
                zeText0("zeTextureAnimated::GetGLId( ZEuint p_i ) > Interpolating image! ") +
                m_Name + " From m_FramePrevious: " + IntToStr(m_FramePrevious) +
                " To m_FrameNext: " + IntToStr(m_FrameNext) +
                " At m_InterpolationPosition: " + FloatToStr(m_InterpolationPosition, 2, 2) +
                "From m_FrameStart: " + IntToStr(m_FrameStart) +
                " To m_FrameEnd: " + IntToStr(m_FrameEnd));
        Interpolate();
    }
    else if (m_FrameNext != m_FramePrevious || m_glid == 0)
    {
        // Nothing loaded yet (or the last frame asked for was missing): load
        // even when the frame number did not change.
        GetFrame(m_FrameNext);
        // Recorded even when GetFrame found nothing; m_glid is then 0, and that alone makes the
        // next request try again.
        m_FramePrevious = m_FrameNext;
    }
    return m_glid;
}

// ---- zeTextureMultiple --------------------------------------------------------------

zeTextureMultiple::zeTextureMultiple()
{
    m_Type = ZE_TEXTURE_MULTIPLE;
    m_Frames.Init(0, nullptr);
    m_OwnFrames.Init(0, nullptr);
}

zeTextureMultiple::~zeTextureMultiple()
{
    zeTextureMultiple::Finish();
}

bool zeTextureMultiple::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
                             zeTexParam param)
{
    zeTextureAnimated::Init(name, zeid, manager, param);
    m_FrameCount = 0;
    m_FramesPerSecond = 24.0f;
    // Only the list of shown frames is emptied. m_OwnFrames keeps its entries, so textures made by
    // an earlier Load are still destroyed by Finish.
    m_Frames.Init(0, nullptr);
    return true;
}

bool zeTextureMultiple::Finish()
{
    // Emptied before the deletions below, because m_Frames may point to the same textures as
    // m_OwnFrames.
    m_Frames.Init(0, nullptr);
    for (unsigned int i = 0; i < m_OwnFrames.Count(); i++)
    {
        zeTexture* frame = m_OwnFrames.Get(static_cast<int>(i));
        // A frame shares its GL name with this texture while it is shown.
        if (frame != nullptr && frame->GetGLId() == m_glid)
            m_glid = 0;
        delete frame;
    }
    m_OwnFrames.Init(0, nullptr);
    return zeTextureAnimated::Finish();
}

bool zeTextureMultiple::SupportedFile(zeText0 name)
{
    static const char head[] = "multiple";
    const char* text = name;
    // Keeps the loop below inside the text: it reads exactly 8 characters. "Multiple_a" passes,
    // "multi" fails here.
    if (name.Length() < 8)
        return false;
    for (int i = 0; i < 8; i++)
        if (std::tolower(static_cast<unsigned char>(text[i])) != head[i])
            return false;
    return true;
}

bool zeTextureMultiple::Load(zeParam* param)
{
    if (param == nullptr)
        return false;
    return Load(&param->GetValue(-1));
}

bool zeTextureMultiple::Load(zeValue* value)
{
    if (value == nullptr)
        return false;
    m_Name = value->GetSubValue(0).Text();
    // Files that are missing, unsupported or unreadable leave no empty slot, so later frames move
    // up: if the second of three files fails, the third becomes frame 1. New frames are appended
    // to those already in m_Frames.
    for (int i = 1; i < value->GetSubValueCount(); i++)
    {
        zeText0 path;
        if (!DataFile(value->GetSubValue(i).Text(), path) || !zeTexture::SupportedFile(path))
            continue;
        // A new GL name for every frame: the one just built stays with its frame.
        m_glid = 0;
        if (!BuildFromFile(path))
            continue;
        zeTexture* frame = new zeTexture();
        frame->SetName(path);
        // BuildFromFile built the picture into this texture, and the new frame now takes it over.
        // Only the first flag is on, whereas SetFrame turns on all four.
        frame->CopyFromTex(this, 1, 0, 0, 0);
        m_Frames.Add(frame);
        m_OwnFrames.Add(frame);
    }
    SetFrameCount(m_Frames.Count());
    // The GL name is that of the frame shown, loaded by the next request.
    m_glid = 0;
    m_bBuildedFromFile = m_Frames.Count() > 0;
    return m_Frames.Count() > 0;
}

bool zeTextureMultiple::Load(zeText0 name, zeTextureArray& frames, unsigned int first,
                             unsigned int last)
{
    m_Name = name;
    m_Frames.Copy(frames, static_cast<int>(first), static_cast<int>(last));
    SetFrameCount(m_Frames.Count());
    return m_FrameCount > 0;
}

void zeTextureMultiple::SetTextureCount(unsigned int n)
{
    // Replaces the previous list. A request for a slot that SetFrame has not filled yet gives GL
    // name 0.
    m_Frames.Init(static_cast<int>(n), nullptr);
    SetFrameCount(n);
}

void zeTextureMultiple::AddFrame(zeTexture* texture)
{
    m_Frames.Add(texture);
    // GetGLId limits requests by m_FrameCount and not by the length of m_Frames, so the two have
    // to grow together.
    m_FrameCount++;
}

void zeTextureMultiple::SetFrame(unsigned int n, zeTexture* texture)
{
    if (n >= m_Frames.Count() || texture == nullptr)
        return;
    zeTexture* slot = m_Frames.Get(static_cast<int>(n));
    // Filling an occupied slot alters the texture already there, which anyone else holding that
    // texture will see; the given texture itself is not kept.
    if (slot != nullptr)
        slot->CopyFromTex(texture, 1, 1, 1, 1);
    else
        m_Frames.Set(static_cast<int>(n), texture);
}

bool zeTextureMultiple::ValidTexture(unsigned int n)
{
    return n < m_Frames.Count() && m_Frames.Get(static_cast<int>(n)) != nullptr;
}

void zeTextureMultiple::GetFrame(unsigned int n)
{
    // For a missing frame m_ActualFrame keeps the number of the last frame that was really loaded.
    if (ValidTexture(n))
    {
        CopyFromTex(m_Frames.Get(static_cast<int>(n)), 1, 0, 0, 0);
        m_ActualFrame = n;
    }
    else
        m_glid = 0;
}
