// The glowtrace effect object: its parameters, life cycle, the frames it
// folds into its light trail and the quad that shows the trail.
#include "zeEffectGlowTrace.h"

#include <GL/glew.h>

#include <chrono>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "foundation/zeDebug.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeLiveSystem.h"
#include "media/zeVideoFormat.h"
#include "media/zeVideoManager.h"
#include "objects/zeEvent.h"
#include "render/zeGLManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "zeGlowTraceFold.h"

namespace
{

// The name the trail's texture is added under in FrameStep. ReleaseLight finds the texture again
// by its id and pointer, not by this name.
const char* const kLightTexture = "LIGHTTEXTURE";

// How long cameras may stay without a frame after the first Draw before the
// effect says that it has none.
const int kQuietCameraSeconds = 10;

// Events remembered as folded before the oldest are forgotten (a guard for
// an object that is updated without being drawn).
const size_t kMaxFolded = 64;

zeParamReference Ref(int reference)
{
    return zeParamReference(reference);
}

// Drops the text when no debug log is set, so the steps that report progress need no check of
// their own.
void Push(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Push(text);
}

zeText0 Size(int width, int height)
{
    return IntToStr(width) + "X" + IntToStr(height);
}

// Bytes of one row of three-byte pixels padded to 4 bytes.
long PaddedRow(int width)
{
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4. A width of 5 gives 15
    // bytes, 18 after the addition, 16 after the mask; a width of 4 gives 12 and stays 12.
    return (static_cast<long>(width) * 3 + 3) & ~3L;
}

// One row of the parameter table. GetDefinition turns text and valueType into the default value,
// and reference is the number by which the rest of the code reads the parameter.
struct OwnParam
{
    const char* name;
    zeParamType type;
    int reference;
    const char* text;
    zeValueType valueType;
};

// The effect's own parameters in declaration order. Those the effect never
// reads are declared so that project files keep them.
const OwnParam s_Params[] = {
    {"canvas_width", ZE_PARAM_NUM, GT_CANVAS_WIDTH, "320", ZE_VALUE_INT},
    {"canvas_height", ZE_PARAM_NUM, GT_CANVAS_HEIGHT, "240", ZE_VALUE_INT},
    {"interval", ZE_PARAM_NUM, GT_INTERVAL, "3000", ZE_VALUE_INT},
    {"fade", ZE_PARAM_FUNCTION, GT_FADE, "0.0", ZE_VALUE_FUNCTION},
    {"crop_left", ZE_PARAM_NUM, GT_CROP_LEFT, "0", ZE_VALUE_INT},
    {"crop_right", ZE_PARAM_NUM, GT_CROP_RIGHT, "0", ZE_VALUE_INT},
    {"crop_top", ZE_PARAM_NUM, GT_CROP_TOP, "0", ZE_VALUE_INT},
    {"crop_bottom", ZE_PARAM_NUM, GT_CROP_BOTTOM, "0", ZE_VALUE_INT},
    {"intensity_min", ZE_PARAM_FUNCTION, GT_INTENSITY_MIN, "0.95", ZE_VALUE_FUNCTION},
    {"intensity_max", ZE_PARAM_FUNCTION, GT_INTENSITY_MAX, "1.0", ZE_VALUE_FUNCTION},
    {"crominance_min", ZE_PARAM_FUNCTION, GT_CROMINANCE_MIN, "0.0", ZE_VALUE_FUNCTION},
    {"crominance_max", ZE_PARAM_FUNCTION, GT_CROMINANCE_MAX, "1.0", ZE_VALUE_FUNCTION},
    {"saturation_min", ZE_PARAM_FUNCTION, GT_SATURATION_MIN, "0.0", ZE_VALUE_FUNCTION},
    {"saturation_max", ZE_PARAM_FUNCTION, GT_SATURATION_MAX, "1.0", ZE_VALUE_FUNCTION},
    {"screenshot_mode", ZE_PARAM_NUM, GT_SCREENSHOT_MODE, "0", ZE_VALUE_INT},
    {"screenshot_interval", ZE_PARAM_NUM, GT_SCREENSHOT_INTERVAL, "0", ZE_VALUE_INT},
    {"screenshot_width", ZE_PARAM_NUM, GT_SCREENSHOT_WIDTH, "0", ZE_VALUE_INT},
    {"screenshot_height", ZE_PARAM_NUM, GT_SCREENSHOT_HEIGHT, "0", ZE_VALUE_INT},
    {"texture", ZE_PARAM_TEXTURE, GT_TEXTURE, "default", ZE_VALUE_TXT},
    {"blending", ZE_PARAM_BLENDING, GT_BLENDING, "0", ZE_VALUE_NUM},
    {"width", ZE_PARAM_FUNCTION, GT_WIDTH, "1.0", ZE_VALUE_FUNCTION},
    {"height", ZE_PARAM_FUNCTION, GT_HEIGHT, "1.0", ZE_VALUE_FUNCTION},
    {"translatex", ZE_PARAM_TRANSLATEX, GT_TRANSLATEX, "0.0", ZE_VALUE_FUNCTION},
    {"translatey", ZE_PARAM_TRANSLATEY, GT_TRANSLATEY, "0.0", ZE_VALUE_FUNCTION},
    {"rotate", ZE_PARAM_ROTATEZ, GT_ROTATE, "INVALID", ZE_VALUE_UNDEFINED},
    {"scalex", ZE_PARAM_SCALEX, GT_SCALEX, "INVALID", ZE_VALUE_UNDEFINED},
    {"scaley", ZE_PARAM_SCALEY, GT_SCALEY, "INVALID", ZE_VALUE_UNDEFINED},
};
// Stops the build when a row is added or dropped without this count being changed too.
static_assert(sizeof(s_Params) / sizeof(s_Params[0]) == 27, "27 own parameters");

// The parameters Init binds, in binding order.
struct Binding
{
    const char* name;
    int reference;
};
// The code reads parameters by reference number, and Init ties those numbers to names from this
// list. A parameter that starts to be read belongs here as well as in s_Params.
const Binding s_Bound[] = {
    {"alpha", GT_ALPHA},
    {"color", GT_COLOR},
    {"syncro", GT_SYNCRO},
    {"phase", GT_PHASE},
    {"intensity_min", GT_INTENSITY_MIN},
    {"intensity_max", GT_INTENSITY_MAX},
    {"interval", GT_INTERVAL},
    {"fade", GT_FADE},
    {"texture", GT_TEXTURE},
    {"blending", GT_BLENDING},
    {"width", GT_WIDTH},
    {"height", GT_HEIGHT},
    {"translatex", GT_TRANSLATEX},
    {"translatey", GT_TRANSLATEY},
    {"rotate", GT_ROTATE},
    {"scalex", GT_SCALEX},
    {"scaley", GT_SCALEY},
    {"inlet", GT_INLET},
    {"outlet", GT_OUTLET},
};

} // namespace

// ---- Life cycle ----------------------------------------------------------------------

zeEffectGlowTrace::zeEffectGlowTrace()
    : m_pLightTexture(nullptr), m_pLightBuffer(nullptr), m_fIntensityMin(0.95f), m_fFade(0.0f),
      m_iInterval(3000), m_iLightTextureId(-1), m_iLightWidth(0), m_iLightHeight(0),
      m_lLightPitch(0), m_bCameraSettled(false), m_bDrawn(false)
{
    SetName("glowtrace");
}

zeEffectGlowTrace::~zeEffectGlowTrace()
{
    // The qualified name calls this class's own version, as virtual calls in a destructor go no
    // further down than the class being destroyed. An object already finished passes here a second
    // time, which ReleaseLight allows because it leaves its pointers null.
    zeEffectGlowTrace::Finish();
}

zeConfigDefinition* zeEffectGlowTrace::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    // These six come from the base definition and are absent from s_Params, so they only receive
    // their reference numbers here. That is why the base call has to come first.
    const Binding bases[] = {{"inlet", GT_INLET}, {"outlet", GT_OUTLET}, {"alpha", GT_ALPHA},
                             {"color", GT_COLOR}, {"syncro", GT_SYNCRO}, {"phase", GT_PHASE}};
    for (const Binding& b : bases)
        def->SetIndex(b.name, b.reference);
    for (const OwnParam& p : s_Params)
        def->Add(p.name, p.type, p.reference, zeValue(p.text, p.valueType), "");
    return def;
}

bool zeEffectGlowTrace::Init()
{
    if (!PreInit())
        return false;
    // The binding needs a definition to look the names up in; without one Init goes on and still
    // resets the trail.
    if (m_Config.GetConfigDefinition() != nullptr)
        for (const Binding& b : s_Bound)
            m_Config.DefineParamIndex(b.reference, b.name);
    // A trail of an earlier run is released, not forgotten.
    ReleaseLight();
    m_Folded.clear();
    // Clearing both flags lets a restarted effect warn about its cameras again, with the waiting
    // time counted from its next first Draw.
    m_bCameraSettled = false;
    m_bDrawn = false;
    return true;
}

bool zeEffectGlowTrace::Finish()
{
    ReleaseLight();
    m_Folded.clear();
    return PreFinish();
}

zeTextureManager* zeEffectGlowTrace::Textures() const
{
    // The cast gives null both for a missing manager and for one of another type, so callers have
    // to test the result.
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    return resources != nullptr ? resources->GetTextureMan() : nullptr;
}

// Puts the trail back to its state before the first frame. The buffer belongs to this object,
// while the texture belongs to the texture manager and is deleted through it. Calling this twice
// does no harm, since the pointers are null after the first time.
void zeEffectGlowTrace::ReleaseLight()
{
    delete[] m_pLightBuffer;
    m_pLightBuffer = nullptr;
    if (m_pLightTexture != nullptr)
    {
        // Only while the texture manager still lists it: a manager that was
        // finished keeps its textures until it goes, and deletes them then.
        zeTextureManager* textures = Textures();
        // Comparing the pointer as well as the id keeps a texture that has since taken the same id
        // from being deleted in place of the trail's.
        if (textures != nullptr && m_iLightTextureId >= 0 &&
            textures->GetTexture(static_cast<unsigned int>(m_iLightTextureId)) == m_pLightTexture)
            textures->DeleteTexture(static_cast<unsigned int>(m_iLightTextureId));
    }
    m_pLightTexture = nullptr;
    m_iLightTextureId = -1;
    m_iLightWidth = 0;
    m_iLightHeight = 0;
    m_lLightPitch = 0;
}

void zeEffectGlowTrace::UpdateParameters()
{
    // These values are evaluated afresh on each Update. This also ends a wipe: FrameStep forces
    // m_fFade to 1, and that lasts only until the line below the next Update's call here reads the
    // parameter again.
    m_fIntensityMin = static_cast<float>(m_Config.Eval(Ref(GT_INTENSITY_MIN)));
    m_fFade = static_cast<float>(m_Config.Eval(Ref(GT_FADE)));
    m_iInterval = m_Config.Int(Ref(GT_INTERVAL));
}

// ---- Frames --------------------------------------------------------------------------

bool zeEffectGlowTrace::IsSampleEvent(const zeEvent* event, int videoManagerId) const
{
    // Update casts m_pPointer to a video sample on the strength of this test alone, so loosening
    // any of the four conditions would let other kinds of events be read as samples.
    return event->m_iDeviceId == videoManagerId && event->m_iReserved0 == -1 &&
           event->m_pPointer != nullptr && event->IsDeviceEvent();
}

// Tests and records in one call: an event that is not found is remembered at once, so ask only
// when the frame is really going to be folded. Event, sample and serial are compared together
// because an address alone can be reused by a later event. At 64 entries the oldest makes room for
// the new one.
bool zeEffectGlowTrace::AlreadyFolded(const zeEvent* event)
{
    for (const Folded& f : m_Folded)
        if (f.event == event && f.sample == event->m_pPointer && f.serial == event->m_iReserved1)
            return true;
    if (m_Folded.size() >= kMaxFolded)
        m_Folded.erase(m_Folded.begin());
    m_Folded.push_back({event, event->m_pPointer, event->m_iReserved1});
    return false;
}

void zeEffectGlowTrace::Update(zeEventList* events)
{
    // Has to run before the events are walked, since the folding below uses the fade, threshold
    // and interval set here.
    UpdateParameters();
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    zeVideoManager* video = resources != nullptr ? resources->GetVideoMan() : nullptr;
    if (events != nullptr && video != nullptr && video->GetId() != -1)
    {
        const int id = video->GetId();
        // Holds the list while its links are followed. The lock ends with this block, before the
        // base class receives the same list.
        zeEventListLock hold(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        {
            if (!IsSampleEvent(e, id))
                continue;
            const zeVideoSample* sample = static_cast<const zeVideoSample*>(e->m_pPointer);
            zeBucket* bucket = static_cast<zeBucket*>(sample->m_pSampleBuffer);
            // The order matters: an event without a bucket is skipped before AlreadyFolded can
            // record it, so it can still be folded if it is met again with a bucket.
            if (bucket == nullptr || AlreadyFolded(e))
                continue;
            const zeVideoFormat& format = sample->m_VideoFormat;
            // The pixel pointer is used only between Lock and Unlock. FrameStep has several early
            // returns, and keeping the pair out here means each of them still reaches Unlock.
            bucket->Lock();
            FrameStep(format.m_Width, format.m_Height, bucket->GetBuffer(), bucket->GetSize(),
                      format.m_RedMask == 0xFF0000);
            bucket->Unlock();
        }
    }
    zeZelvanObject::Update(events);
}

// Takes one frame into the trail: makes the texture on first need, checks that the bucket holds
// enough bytes, fits texture and buffer to the frame's size, wipes when the interval has passed,
// then folds and uploads. A refused frame leaves the existing trail as it was.
void zeEffectGlowTrace::FrameStep(int width, int height, const unsigned char* pixels, long size,
                                  bool redFirst)
{
    zeTextureManager* textures = Textures();
    if (m_pLightTexture == nullptr && textures != nullptr && width > 0 && height > 0)
    {
        Push(" Adding LIGHTTEXTURE to manager");
        const int id =
            textures->AddTexture(kLightTexture, static_cast<unsigned int>(width),
                                 static_cast<unsigned int>(height), ZE_TEXPARAM_2D_DEFAULT);
        // A negative id means the texture was not added. The pointer then stays null, this frame
        // is dropped and the next one tries again.
        if (id >= 0)
        {
            m_pLightTexture = textures->GetTexture(static_cast<unsigned int>(id));
            m_iLightTextureId = id;
            m_iLightWidth = width;
            m_iLightHeight = height;
            Push(zeText0(" Added! id:") + IntToStr(id));
            if (m_pLightTexture != nullptr)
                Push(zeText0(" glid:") + IntToStr(m_pLightTexture->GetGLId()));
        }
    }
    if (m_pLightTexture == nullptr)
    {
        Push(" Texture not created");
        return;
    }
    if (pixels == nullptr)
        return;
    if (width <= 0 || height <= 0)
    {
        Push(zeText0(" Frame refused:") + Size(width, height));
        return;
    }
    // The frame's rows: padded to 4 bytes when the bucket holds that much,
    // else packed; a bucket too small for either is refused.
    const long packed = static_cast<long>(width) * 3;
    // For a frame 5 pixels wide and 2 high, packed is 15 and padded 16. A bucket of 32 bytes or
    // more is read with a pitch of 16, one of 30 or 31 with 15, and a smaller one is refused.
    // Padded is tried first because a bucket that large would pass the packed test too.
    const long padded = PaddedRow(width);
    long framePitch = 0;
    if (size >= padded * height)
        framePitch = padded;
    else if (size >= packed * height)
        framePitch = packed;
    else
    {
        Push(zeText0(" Frame too small for ") + Size(width, height) + ": " +
             IntToStr(static_cast<int>(size)) + " bytes");
        return;
    }

    // Texture and buffer follow the frame's size.
    if (m_pLightTexture->GetGLId() == 0 || width != m_iLightWidth || height != m_iLightHeight)
    {
        // Finishes the GL texture of the old size before building the new one. The object and its
        // manager id stay the same, so ReleaseLight can still match them.
        if (m_pLightTexture->GetGLId() != 0)
            m_pLightTexture->Finish();
        m_pLightTexture->BuildEmpty(static_cast<unsigned int>(width),
                                    static_cast<unsigned int>(height));
        Push(zeText0(" Building LIGHTTEXTURE:") + Size(width, height));
    }
    // Tested apart from the texture, because either can be missing alone. Both tests need the
    // previous size, which is why m_iLightWidth and m_iLightHeight are updated only after them.
    if (m_pLightBuffer == nullptr || width != m_iLightWidth || height != m_iLightHeight)
    {
        delete[] m_pLightBuffer;
        m_lLightPitch = padded;
        // The empty parentheses zero the bytes, so a new trail starts black and a change of frame
        // size loses the old one. Its rows are padded even when the frame's are packed, which fits
        // GL's default unpack alignment of 4.
        m_pLightBuffer = new unsigned char[static_cast<size_t>(padded * height)]();
        Push(zeText0(" Creating buffer for LIGHTTEXTURE:") + Size(width, height));
    }
    m_iLightWidth = width;
    m_iLightHeight = height;

    // The wipe: every step of this Update from here on clears the trail.
    if (static_cast<int32_t>(m_Timer.Duration()) > m_iInterval)
    {
        // A fade of 1 makes keep 0 below. Restarting the timer puts the next wipe a full interval
        // away. The interval is checked only when a usable frame arrives, so without frames the
        // trail is not wiped.
        m_fFade = 1.0f;
        m_Timer.Stop();
        m_Timer.Start();
    }
    // The share of the old trail that stays: a fade of 0.25 keeps 0.75, while a fade of 1.5 would
    // give -0.5 and is raised to 0.
    float keep = 1.0f - m_fFade;
    if (keep < 0.0f)
        keep = 0.0f;

    const zeGlowTraceFold fold(m_fIntensityMin, keep);
    // The two pitches are passed separately because a packed frame can meet the padded trail
    // buffer.
    fold.Run(pixels, framePitch, m_pLightBuffer, m_lLightPitch, width, height);
    m_pLightTexture->SetBuffer(static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                               m_pLightBuffer, redFirst ? GL_RGB : GL_BGR, GL_UNSIGNED_BYTE);
}

// ---- Drawing -------------------------------------------------------------------------

void zeEffectGlowTrace::TellMissingCamera()
{
    // Once settled, by a frame or by the warning, the search is over until Init clears the flag,
    // so the warning comes at most once per run.
    if (m_bCameraSettled)
        return;
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    if (resources == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The wait is measured from the first Draw that gets here, on a steady clock that changes to
    // the system time do not disturb.
    if (!m_bDrawn)
    {
        m_bDrawn = true;
        m_FirstDraw = now;
    }
    zeVideoManager* video = resources->GetVideoMan();
    // The camera the project waits for: its first live system, else the
    // video manager's first preferred device, else the label the first
    // camera would take.
    zeText0 camera = "LIVEIN0";
    zeText0 why;
    // The first two cases are warned about at once, as waiting would not bring a camera. Only when
    // cameras exist can the outcome be left open for a later Draw.
    if (video == nullptr || video->GetId() == -1)
        why = "the project has no video manager";
    else if (video->GetCameraCount() == 0)
    {
        why = "the project opens no camera";
        zeConfig& config = video->GetConfig();
        const int devices = config.GetParamIndex("preferreddevices");
        if (devices >= 0 && config.GetValuesCount(devices) > 0)
        {
            zeValue& value = config.GetParam(devices).GetValue(0);
            if (value.GetSubValueCount() > 0 && value.GetSubValue(0).Text().Length() > 0)
            {
                camera = value.GetSubValue(0).Text();
                why = "it did not open";
            }
        }
    }
    else
    {
        // Stays true unless some camera has a graph that has not failed. Empty slots are passed
        // over, so a list of nothing but empty slots counts as failed.
        bool failed = true;
        bool named = false;
        for (int i = 0; i < video->GetCameraCount(); i++)
        {
            zeLiveSystem* live = video->GetCamera(i);
            if (live == nullptr)
                continue;
            // Takes the first label that is not empty, which need not be the first camera's;
            // LIVEIN0 remains if none has one.
            if (!named && live->GetLabelName().Length() > 0)
            {
                camera = live->GetLabelName();
                named = true;
            }
            // A camera that sent a frame is there, whatever comes after.
            if (live->m_PostedFrames > 0)
            {
                m_bCameraSettled = true;
                return;
            }
            const zeGsGraph* graph = dynamic_cast<const zeGsGraph*>(live->GetVideoGraph());
            // A graph of another type than zeGsGraph cannot be asked whether it failed and counts
            // as working. A camera with no graph at all leaves failed untouched.
            if (live->GetVideoGraph() != nullptr && (graph == nullptr || !graph->HasFailed()))
                failed = false;
        }
        if (failed)
            why = "it failed to start";
        else if (now - m_FirstDraw >= std::chrono::seconds(kQuietCameraSeconds))
            why = zeText0("it sent no frame in ") + IntToStr(kQuietCameraSeconds) + " seconds";
        else
            return;
    }
    // Reached only when there is something to warn about; the case still waiting has returned
    // above without settling, so the next Draw looks again.
    m_bCameraSettled = true;
    zeLogWarning(zeText0("glowtrace \"") + GetLabelName() + "\": no camera " + camera + " (" + why +
                 "): nothing is drawn in its place until a camera sends frames "
                 "(ZELVAN_CAMERA_SOURCE can stand in for the cameras)");
}

void zeEffectGlowTrace::Draw(zeTempo* tempo, zeEffectState* state)
{
    BeginDraw(tempo, state);
    // A new frame: its sample events are new ones.
    m_Folded.clear();
    // Starts the interval at the first Draw. A duration too large for 32 signed bits turns
    // negative and would never exceed a positive interval, so the timer is started anew.
    if (!m_Timer.Started() || static_cast<int32_t>(m_Timer.Duration()) < 0)
        m_Timer.Start();
    // Comes before the return below, because having no trail is the very case the warning is for.
    TellMissingCamera();
    // No frame yet, no trail: nothing of the effect is shown, so that the
    // layers below stay in view (a quad in the plain colour would cover the
    // whole picture).
    if (m_pLightTexture == nullptr || m_pLightTexture->GetGLId() == 0)
    {
        // BeginDraw has already run, so this early way out has to close it as well.
        EndDraw();
        return;
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    zeGLManager* gl = resources != nullptr ? resources->GetGLMan() : nullptr;
    if (gl != nullptr)
        gl->SetDefaultOrthographicView(0, 0);

    const float w = static_cast<float>(m_Config.Eval(Ref(GT_WIDTH)));
    const float h = static_cast<float>(m_Config.Eval(Ref(GT_HEIGHT)));
    // GL applies the last call to the vertices first: scale, then rotation, then translation. With
    // scalex 2, rotate 90 and translatex 0.3, the point (0.5, 0) goes to (1, 0), then (0, 1), then
    // (0.3, 1).
    glTranslatef(static_cast<float>(m_Config.Eval(Ref(GT_TRANSLATEX))),
                 static_cast<float>(m_Config.Eval(Ref(GT_TRANSLATEY))), 0.0f);
    glRotatef(static_cast<float>(m_Config.Eval(Ref(GT_ROTATE))), 0.0f, 0.0f, 1.0f);
    glScalef(static_cast<float>(m_Config.Eval(Ref(GT_SCALEX))),
             static_cast<float>(m_Config.Eval(Ref(GT_SCALEY))), 1.0f);
    SetColor(m_Config[Ref(GT_COLOR)], m_Config[Ref(GT_ALPHA)], m_EffectState);
    SetBlending(static_cast<zeBlendingModes>(m_Config.Int(Ref(GT_BLENDING))));
    glBindTexture(GL_TEXTURE_2D, m_pLightTexture->GetGLId());

    // The quad is centred on the origin, so a width of 1.0 spans -0.5 to 0.5 before scaling.
    // Texture coordinate 0 goes to the +h/2 edge, which puts the first row of the buffer there and
    // the last row at -h/2.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-w / 2, -h / 2);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(w / 2, -h / 2);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(w / 2, h / 2);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-w / 2, h / 2);
    glEnd();

    EndDraw();
}
