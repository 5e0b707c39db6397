// The recorded session: keys in memory, their session file, playback and the
// offline render.
#if defined(__GLIBC__) || defined(__linux__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "config/zeTextEscape.h"
#include "console/zeConsoleState.h"
#include "console/zeDataSession.h"
#include "console/zeReactionListener.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeTimer.h"
#include "media/zeGsGraph.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

const char* const kKeysParam = "keys";
// The stepped clock's value when a render starts.
const int32_t kRenderStart = 41;
// Longest wait (ms) for a live recording's file to be completed.
const unsigned int kEndRecordingTimeout = 10000;

// What a block of n bytes takes on the heap: the allocator's header, rounded
// to its 16-byte steps, at least its smallest chunk.
size_t HeapBlock(size_t n)
{
    const size_t chunk = (n + sizeof(size_t) + 15) & ~static_cast<size_t>(15);
    return chunk < 32 ? 32 : chunk;
}

// ---- Packed values ---------------------------------------------------------------------
//
// A value packed into one block: the count of sub-values, then for each
//   value type + 1, datum type + 1, what-follows flags   one byte each
//   the datum's number                                   8 bytes, numbers only
//   its text                                             length, bytes
//   code name, attribute                                 length, bytes (flagged)
//   index, range                                         4, 8 bytes (flagged)
// Lengths and the count are written 7 bits a byte, low bits first.

enum PackedFlags : unsigned char
{
    kCodeName = 1,
    kAttribute = 2,
    kIndex = 4,
    kRange = 8
};

bool IsNumber(zeDataType type)
{
    return type >= ZE_DATA_NUMBER && type <= ZE_DATA_NUMBER_MIDI;
}

void PutCount(std::string& out, size_t n)
{
    while (n >= 0x80)
    {
        out.push_back(static_cast<char>((n & 0x7f) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

void PutText(std::string& out, const zeText0& text)
{
    const size_t length = static_cast<size_t>(text.Length());
    PutCount(out, length);
    out.append(static_cast<const char*>(text), length);
}

void PutBytes(std::string& out, const void* bytes, size_t n)
{
    out.append(static_cast<const char*>(bytes), n);
}

size_t GetCount(const unsigned char*& in)
{
    size_t n = 0;
    for (int shift = 0;; shift += 7)
    {
        const unsigned char byte = *in++;
        n |= static_cast<size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return n;
    }
}

zeText0 GetText(const unsigned char*& in)
{
    const size_t length = GetCount(in);
    const std::string text(reinterpret_cast<const char*>(in), length);
    in += length;
    return zeText0(text.c_str());
}

void GetBytes(const unsigned char*& in, void* bytes, size_t n)
{
    std::memcpy(bytes, in, n);
    in += n;
}

// The block of value's sub-values, its size in size; null for a value
// without sub-values.
std::unique_ptr<unsigned char[]> PackValue(const zeValue& value, size_t& size)
{
    size = 0;
    const int count = value.GetSubValueCount();
    if (count == 0)
        return nullptr;
    static const zeValueBase blank;
    float blankmin = 0, blankmax = 0;
    blank.GetRange(&blankmin, &blankmax);
    std::string out;
    PutCount(out, static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
    {
        const zeValueBase& sub = value.GetSubValue(i);
        const zeDataType datum = sub.Type();
        const zeText0 codename = sub.GetCodeName();
        const zeText0 attribute = sub.GetAttribute();
        const int32_t index = sub.GetIndex();
        float range[2] = {0, 0};
        sub.GetRange(&range[0], &range[1]);
        unsigned char flags = 0;
        if (codename.Length() > 0)
            flags |= kCodeName;
        if (attribute.Length() > 0)
            flags |= kAttribute;
        if (index != blank.GetIndex())
            flags |= kIndex;
        if (std::memcmp(&range[0], &blankmin, sizeof(float)) != 0 ||
            std::memcmp(&range[1], &blankmax, sizeof(float)) != 0)
            flags |= kRange;
        out.push_back(static_cast<char>(static_cast<int>(sub.GetType()) + 1));
        out.push_back(static_cast<char>(static_cast<int>(datum) + 1));
        out.push_back(static_cast<char>(flags));
        if (IsNumber(datum))
        {
            const zeNumber number = sub.Number();
            PutBytes(out, &number, sizeof(number));
            PutText(out, sub.TextRef());
        }
        else if (datum == ZE_DATA_FUNCTION || datum == ZE_DATA_TEXT || datum == ZE_DATA_UNDEFINED)
            PutText(out, sub.TextRef());
        else
            // A datum that refers to a resource (a texture, a message) keeps
            // its text only: the object resolves it again when it is set.
            PutText(out, sub.ToText());
        if ((flags & kCodeName) != 0)
            PutText(out, codename);
        if ((flags & kAttribute) != 0)
            PutText(out, attribute);
        if ((flags & kIndex) != 0)
            PutBytes(out, &index, sizeof(index));
        if ((flags & kRange) != 0)
            PutBytes(out, range, sizeof(range));
    }
    size = out.size();
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    std::memcpy(block.get(), out.data(), size);
    return block;
}

// The sub-values of a block PackValue made, appended to value.
void UnpackValue(const unsigned char* in, zeValue& value)
{
    if (in == nullptr)
        return;
    const size_t count = GetCount(in);
    for (size_t i = 0; i < count; i++)
    {
        const zeValueType type = static_cast<zeValueType>(static_cast<int>(*in++) - 1);
        const zeDataType datum = static_cast<zeDataType>(static_cast<int>(*in++) - 1);
        const unsigned char flags = *in++;
        zeValueBase sub;
        if (IsNumber(datum))
        {
            zeNumber number;
            GetBytes(in, &number, sizeof(number));
            const zeText0 text = GetText(in);
            switch (datum)
            {
                case ZE_DATA_NUMBER_CHAR:
                    sub.SetChar(number.c);
                    break;
                case ZE_DATA_NUMBER_INT:
                    sub.SetInt(number.i);
                    break;
                case ZE_DATA_NUMBER_LONG:
                    sub.SetLong(number.l);
                    break;
                case ZE_DATA_NUMBER_DOUBLE:
                    sub.SetDouble(number.d);
                    break;
                case ZE_DATA_NUMBER_FLOAT:
                    sub.SetFloat(number.f);
                    break;
                default:
                    sub.SetNumber(number);
                    break;
            }
            // A text of its own (the setter writes the number's): the number
            // stays as it was.
            if (!(sub.TextRef() == text))
                sub.SetText(text);
            sub.SetType(datum);
        }
        else if (datum == ZE_DATA_FUNCTION)
            sub.SetFun(GetText(in));
        else
        {
            const zeText0 text = GetText(in);
            if (datum != ZE_DATA_UNDEFINED || text.Length() > 0)
                sub.SetText(text);
            if (datum == ZE_DATA_UNDEFINED)
                sub.SetType(ZE_DATA_UNDEFINED);
        }
        sub.SetType(type);
        if ((flags & kCodeName) != 0)
            sub.SetCodeName(GetText(in));
        if ((flags & kAttribute) != 0)
            sub.SetAttribute(GetText(in));
        if ((flags & kIndex) != 0)
        {
            int32_t index = 0;
            GetBytes(in, &index, sizeof(index));
            sub.SetIndex(index);
        }
        if ((flags & kRange) != 0)
        {
            float range[2] = {0, 0};
            GetBytes(in, range, sizeof(range));
            sub.SetRange(range[0], range[1]);
        }
        value.AddSubValue(sub);
    }
}

// "4812.3 s (80 min 12 s)"
zeText0 Duration(int milliseconds)
{
    const int ms = milliseconds > 0 ? milliseconds : 0;
    char text[64];
    std::snprintf(text, sizeof(text), "%d.%d s (%d min %d s)", ms / 1000, ms % 1000 / 100,
                  ms / 60000, ms / 1000 % 60);
    return zeText0(text);
}

} // namespace

zeDataSession::zeDataSession()
    : m_StartTimeCode(0), m_EndTimeCode(0), m_pDataSessionConfig(nullptr),
      m_pResourceManager(nullptr), m_ActualKeyIndex(0), m_KeyBytes(0),
      m_KeyMemory(DefaultKeyMemory), m_DroppedKeys(0), m_SessionMode(ZE_DATASESSION_MODE_DEFAULT),
      m_RecordMode(ZE_DATASESSION_RECORD_DEFAULT), m_PlaybackMode(ZE_DATASESSION_PLAYBACK_KEYS),
      m_pVideoGraph(nullptr), m_RenderedFrames(0), m_RecordStartTicks(0), m_PlayStartTicks(0),
      m_bFullReported(false), m_bSteppedClock(false)
{
    m_EventKeys.Init(0, nullptr);
}

zeDataSession::~zeDataSession()
{
    // A console that goes while it plays or renders leaves the real clock.
    if (m_bSteppedClock)
        zeResetTicksAbsoluteStep(0);
    EmptyKeys();
    for (int i = 0; i < static_cast<int>(m_EventKeys.Count()); i++)
        delete m_EventKeys.Get(i);
    m_EventKeys.Empty();
    EndVideoGraph();
}

void zeDataSession::EmptyKeys()
{
    std::deque<StoredKey>().swap(m_Keys);
    m_KeyBytes = 0;
    m_DroppedKeys = 0;
    m_ActualKeyIndex = 0;
    m_bFullReported = false;
}

void zeDataSession::GiveBackHeap()
{
    // Writing a take makes and frees its file's text in tens of thousands of
    // small blocks; the allocator would keep their pages, and the process its
    // memory at the save's peak. Done once a take is written, where the show
    // waits for the file anyway (some milliseconds for 30,000 keys).
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

zeDataSession::StoredKey zeDataSession::Store(const zeDataSessionKey& key, size_t& bytes)
{
    StoredKey stored;
    stored.timecode = key.m_TimeCode;
    stored.action = key.m_ActionType;
    stored.objectid = key.m_ObjectId;
    stored.paramid = key.m_ParamId;
    stored.valueid = key.m_ValueId;
    stored.preconfid = key.m_PreconfId;
    bytes = sizeof(StoredKey);
    size_t packed = 0;
    stored.value = PackValue(key.m_Value, packed);
    if (stored.value != nullptr)
        bytes += HeapBlock(packed);
    if (key.m_ActionType == ZE_ACTION_PARAM_SET)
    {
        stored.paramdefinition = std::make_unique<zeParamDefinition>(key.m_ParamDefinition);
        bytes += HeapBlock(sizeof(zeParamDefinition));
    }
    if (key.m_ActionType == ZE_ACTION_EFFECT_SETSTATE)
    {
        stored.effectstate = std::make_unique<zeEffectState>(key.m_EffectState);
        bytes += HeapBlock(sizeof(zeEffectState));
    }
    return stored;
}

void zeDataSession::Restore(const StoredKey& stored, zeDataSessionKey& key)
{
    static const zeParamDefinition noDefinition;
    static const zeEffectState noState;
    key.m_TimeCode = stored.timecode;
    key.m_ActionType = stored.action;
    key.m_ObjectId = stored.objectid;
    key.m_ParamId = stored.paramid;
    key.m_ValueId = stored.valueid;
    key.m_PreconfId = stored.preconfid;
    key.m_Value.RemoveSubValues(false);
    UnpackValue(stored.value.get(), key.m_Value);
    key.m_ParamDefinition =
        stored.paramdefinition != nullptr ? *stored.paramdefinition : noDefinition;
    key.m_EffectState = stored.effectstate != nullptr ? *stored.effectstate : noState;
}

bool zeDataSession::Keep(const zeDataSessionKey& key)
{
    size_t bytes = 0;
    StoredKey stored = Store(key, bytes);
    if (bytes > m_KeyMemory || m_KeyBytes > m_KeyMemory - bytes)
        return false;
    m_Keys.push_back(std::move(stored));
    m_KeyBytes += bytes;
    return true;
}

void zeDataSession::ReleaseFileKeys()
{
    if (m_pDataSessionConfig == nullptr || m_pDataSessionConfig->GetParamIndex(kKeysParam) < 0)
        return;
    zeValues& values = m_pDataSessionConfig->GetParam(zeText0(kKeysParam)).GetValues();
    values.Empty();
}

bool zeDataSession::Set(const zeText0& name, zeDataSessionConfig* config,
                        zeDataSessionMode sessionmode, zeDataSessionRecordMode recordmode,
                        zeDataSessionPlaybackMode playbackmode, zeResourceManager* resources)
{
    m_Name = name;
    m_pDataSessionConfig = config;
    m_SessionMode = sessionmode;
    m_RecordMode = recordmode;
    m_PlaybackMode = playbackmode;
    m_pResourceManager = resources;
    EmptyKeys();
    return true;
}

// ---- Modes -----------------------------------------------------------------------------

bool zeDataSession::Record(zeConsoleState& state)
{
    m_RecordMode = ZE_DATASESSION_RECORD_DEFAULT;
    if (state.mode == ZE_CONSOLE_RECORD_SESSION)
    {
        if (!StopRecord(state))
            return false;
        return Render(state);
    }
    if (state.mode == ZE_CONSOLE_RENDER_SESSION)
        return StopRender(state);

    // A new take: it is timed on the real clock, from now.
    state.mode = ZE_CONSOLE_RECORD_SESSION;
    zeResetTicksAbsoluteStep(0);
    m_bSteppedClock = false;
    EmptyKeys();
    zeStopTimer();
    zeStartTimer();
    m_StartTimeCode = static_cast<int32_t>(zeGetTicks());
    m_RecordStartTicks = zeGetTicksAbsolute(false);
    zeLogMessage(zeText0("zeDataSession::Record > m_StartTimeCode:") + IntToStr(m_StartTimeCode));
    return true;
}

bool zeDataSession::StopRecord(zeConsoleState& state)
{
    m_EndTimeCode = static_cast<int32_t>(zeGetTicks());
    zeLogMessage(zeText0("zeDataSession::StopRecord > m_StartTimeCode: ") +
                 IntToStr(m_StartTimeCode) + " m_EndTimeCode:" + IntToStr(m_EndTimeCode));
    state.mode = ZE_CONSOLE_LIVE;
    if (m_DroppedKeys > 0)
        zeLogWarning(zeText0("zeDataSession::StopRecord > ") + IntToStr(m_DroppedKeys) +
                     " keys dropped past the memory bound of the session's keys, " +
                     IntToStr(GetKeyCount()) + " keys kept in " + Duration(RecordingTime()));
    SaveToFile(zeText0());
    return true;
}

zeText0 zeDataSession::RenderFolderName(int n)
{
    return n == 0 ? zeText0("temp_render") : zeText0("temp_render") + IntToStr(n, 3);
}

zeText0 zeDataSession::RenderFolder(const zeText0& datapath, int n)
{
    std::string folder(static_cast<const char*>(datapath), datapath.Length());
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return zeText0(folder.c_str()) + "/" + RenderFolderName(n);
}

bool zeDataSession::FrameName(const std::string& name)
{
    // "frame_", the frame's number zero-filled to seven digits (more digits
    // only for a number that needs them: no leading zero then), the format's
    // extension.
    const std::string prefix = "frame_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    size_t end = prefix.size();
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
        end++;
    const size_t digits = end - prefix.size();
    if (digits < 7 || (digits > 7 && name[prefix.size()] == '0'))
        return false;
    return zeTexture::ThumbnailExtension(name.substr(end));
}

void zeDataSession::RemoveEndedRenderWrites(const zeText0& datapath, const char* who)
{
    // Only the render folders that are folders of the data folder itself,
    // and in them only what a render writes: a link in a render folder's
    // place, and whatever the user keeps there, stay.
    if (datapath.Length() == 0)
        return;
    const std::string parent(static_cast<const char*>(datapath), datapath.Length());
    for (int n = 0; n <= MaxRenderFolders; n++)
    {
        for (const std::string& leftover : zeFileManager::RemoveEndedWritesIn(
                 parent, static_cast<const char*>(RenderFolderName(n)), FrameName))
            zeLogMessage(zeText0(who) +
                         " > removed the temporary file of an ended render: " + leftover.c_str());
    }
}

bool zeDataSession::Render(zeConsoleState& state)
{
    // 1.
    if (state.mode == ZE_CONSOLE_RENDER_SESSION)
        return StopRender(state);

    // 2. The first free folder of temp_render, temp_render001, ... is made
    // now: a folder that cannot be made (a read-only data folder, a link to
    // nothing) is told once and no render starts.
    zeText0 datapath;
    zeDataManager* data =
        m_pResourceManager != nullptr ? m_pResourceManager->GetDataMan() : nullptr;
    if (data != nullptr)
        datapath = data->GetDataPath();
    else if (m_pDataSessionConfig != nullptr)
        datapath = m_pDataSessionConfig->GetDataPath();
    zeText0 folder = RenderFolder(datapath, 0);
    for (int n = 1; n <= MaxRenderFolders && zeFileManager::DirectoryExists(folder); n++)
        folder = RenderFolder(datapath, n);
    m_RenderedFolder = folder;
    m_RenderError = zeText0();
    const std::filesystem::path made(static_cast<const char*>(folder));
    std::error_code ec;
    if (!std::filesystem::is_directory(made, ec))
        std::filesystem::create_directory(made, ec);
    if (!std::filesystem::is_directory(made))
    {
        m_RenderError = zeText0("could not create directory: ") + folder +
                        (ec ? zeText0(" (") + ec.message().c_str() + ")" : zeText0());
        zeLogError(zeText0("zeDataSession::Render > ") + m_RenderError +
                   ", the render does not start");
        return false;
    }
    // Every frame is written beside its name and renamed over it; a render
    // killed while it wrote one left that temporary file in its folder,
    // which no later render takes again: those of every render folder go.
    RemoveEndedRenderWrites(datapath, "zeDataSession::Render");

    // 3. - 5.
    m_RenderedFrames = 0;
    state.mode = ZE_CONSOLE_RENDER_SESSION;
    zeResetTicksAbsoluteStep(0);
    const int32_t absolute = zeGetTicksAbsoluteStep(kRenderStart);
    zeStopTimer();
    zeStartTimer();
    const uint32_t ticks = zeGetTicks();
    m_PlayStartTicks = zeGetTicksAbsolute(false);
    m_bSteppedClock = true;

    // 6. - 7.
    zeLogMessage(zeText0("zeConsole::ConsoleModeUpdate > START RENDER session: absolute tickis: ") +
                 IntToStr(absolute) + " tickis(zelvan): " + IntToStr(ticks));
    m_ActualKeyIndex = 0;
    zeLogMessage(zeText0("zeConsole::ConsoleModeUpdate > START RENDER session: m_StartTimeCode: ") +
                 IntToStr(m_StartTimeCode));
    zeLogMessage(zeText0("zeDataSession::Render > frames go to ") + m_RenderedFolder);
    return true;
}

bool zeDataSession::StepRender(zeConsoleState& state)
{
    const zeText0 frame = zeText0("frame_") + IntToStr(m_RenderedFrames, 7);
    zeRenderManager* render =
        m_pResourceManager != nullptr ? m_pResourceManager->GetRenderMan() : nullptr;
    if (render != nullptr)
    {
        // The folder of the data manager's session: normally this one.
        zeText0 folder = m_RenderedFolder;
        zeDataManager* data = m_pResourceManager->GetDataMan();
        if (data != nullptr && data->GetSession() != nullptr)
            folder = data->GetSession()->GetRenderedFolder();
        // The frame is read back now and written on the render manager's
        // frame writer, after the frames before it; StopRender waits for all.
        zeText0 output;
        if (!render->QueueScreenshot(folder, output, state.renderformat, frame))
        {
            // The folder went away under the render (the screenshot told
            // why): the render stops rather than fail every frame.
            m_RenderError = zeText0("could not create directory: ") + folder;
            zeLogError(zeText0("zeDataSession::StepRender > ") + frame + " not written into " +
                       folder + ", the render stops");
            StopRender(state);
            return false;
        }
    }
    m_RenderedFrames++;
    return true;
}

bool zeDataSession::StopRender(zeConsoleState& state)
{
    // Every frame of the render is on disk before the render ends.
    zeRenderManager* render =
        m_pResourceManager != nullptr ? m_pResourceManager->GetRenderMan() : nullptr;
    if (render != nullptr)
        render->FlushScreenshots();
    const int32_t zero = zeResetTicksAbsoluteStep(0);
    m_bSteppedClock = false;
    state.mode = ZE_CONSOLE_LIVE;
    zeLogMessage(zeText0("zeDataSession::StopRender > m_EndTimeCode:") + IntToStr(m_EndTimeCode) +
                 " zero:" + IntToStr(zero));
    return true;
}

bool zeDataSession::Playback(zeConsoleState& state)
{
    m_PlaybackMode = ZE_DATASESSION_PLAYBACK_KEYS;
    // Nothing recorded since the start: the keys saved in the session file.
    if (m_Keys.empty() && m_pDataSessionConfig != nullptr)
    {
        zeLogMessage("zeDataSession::Playback > no keys in memory, loading the session file");
        LoadFromFile(zeText0());
    }
    m_ActualKeyIndex = 0;
    state.mode = ZE_CONSOLE_PLAY_SESSION;
    StartSteppedClock();
    return true;
}

void zeDataSession::StartSteppedClock()
{
    // The play step advances the stepped clock 41 ms per frame. It takes over
    // from the real clock where that stands, so that no timer of the process
    // jumps; a real clock beyond the stepped clock's range restarts the
    // process-wide timer on a stepped clock from 41.
    const uint32_t now = zeGetTicksAbsolute(false);
    if (now == 0 || now > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    {
        zeResetTicksAbsoluteStep(kRenderStart);
        zeStopTimer();
        zeStartTimer();
    }
    else
        zeResetTicksAbsoluteStep(static_cast<int32_t>(now));
    m_PlayStartTicks = zeGetTicksAbsolute(false);
    m_bSteppedClock = true;
}

// ---- Keys ------------------------------------------------------------------------------

int zeDataSession::RecordingTime() const
{
    return static_cast<int32_t>(zeGetTicksAbsolute(false) - m_RecordStartTicks);
}

int zeDataSession::PlaybackTime() const
{
    return static_cast<int32_t>(zeGetTicksAbsolute(false) - m_PlayStartTicks);
}

zeDataSessionKey& zeDataSession::NextKey(zeConsoleState& state)
{
    (void)state;
    // 1. - 2.
    m_ActualKey = zeDataSessionKey();
    const int t = PlaybackTime();

    // 3. - 4. The key at the index once its time has come, however late.
    if (m_ActualKeyIndex >= 0 && m_ActualKeyIndex < GetKeyCount())
    {
        const StoredKey& key = m_Keys[static_cast<size_t>(m_ActualKeyIndex)];
        if (key.timecode <= t)
        {
            zeLogMessage(
                zeText0("zeDataSession::NextKey > Founded timecode Key in! time_code_ms: ") +
                IntToStr(t));
            Restore(key, m_ActualKey);
            m_ActualKeyIndex++;
        }
    }
    return m_ActualKey;
}

bool zeDataSession::AddKey(const zeDataSessionKey& key)
{
    if (m_bFullReported || !Keep(key))
    {
        if (!m_bFullReported)
            zeLogWarningShown(
                zeText0("zeDataSession::AddKey > the session's keys reached their memory "
                        "bound (") +
                IntToStr(static_cast<long long>(m_KeyMemory)) + " B): the recording ran " +
                Duration(RecordingTime()) + " and kept " + IntToStr(GetKeyCount()) +
                " keys, later keys are dropped");
        m_bFullReported = true;
        m_DroppedKeys++;
        return false;
    }
    // The line tells the key as the session keeps it.
    Restore(m_Keys.back(), m_LoggedKey);
    zeLogMessage(zeText0("zeDataSession::AddKey > ") + m_LoggedKey.ToJSON());
    return true;
}

bool zeDataSession::AddEventKey(const zeDataSessionEventKey& eventkey)
{
    if (static_cast<int>(m_EventKeys.Count()) >= MaxEventKeys)
        return false;
    m_EventKeys.Add(new zeDataSessionEventKey(eventkey));
    return true;
}

bool zeDataSession::SessionStart()
{
    m_ActualKeyIndex = 0;
    return true;
}

bool zeDataSession::SessionEnded() const
{
    return m_Keys.empty() || m_ActualKeyIndex >= GetKeyCount();
}

zeDataSessionKey* zeDataSession::GetKey(int i)
{
    if (i < 0 || i >= GetKeyCount())
        return nullptr;
    Restore(m_Keys[static_cast<size_t>(i)], m_KeyCopy);
    return &m_KeyCopy;
}

bool zeDataSession::SetKey(int i)
{
    if (i < 0 || i >= GetKeyCount())
        return false;
    m_ActualKeyIndex = i;
    Restore(m_Keys[static_cast<size_t>(i)], m_ActualKey);
    return true;
}

// ---- Files -------------------------------------------------------------------------------

bool zeDataSession::Loaded() const
{
    return m_pDataSessionConfig != nullptr && m_pDataSessionConfig->IsConfigLoaded();
}

bool zeDataSession::LoadSession()
{
    if (m_pDataSessionConfig == nullptr)
    {
        zeLogError("zeDataSession::LoadSession() > no session config object.");
        return false;
    }
    return m_pDataSessionConfig->LoadConfig(m_pDataSessionConfig->GetSessionFileName()) == 0;
}

bool zeDataSession::SaveToFile(const zeText0& filename)
{
    // 1. - 3.
    zeLogMessage("zeDataSession::SaveToFile: ");
    if (m_pDataSessionConfig == nullptr)
    {
        zeLogError("zeDataSession::SaveToFile > no Data Session Config defined.");
        return false;
    }
    const zeText0 target =
        filename.Length() > 0 ? filename : m_pDataSessionConfig->GetSessionFileName();

    // 4. The keys parameter, emptied (made when the file had none).
    zeDataSessionConfig& config = *m_pDataSessionConfig;
    if (!config.IsConfigLoaded())
        config.FixConfig();
    if (config.GetParamIndex(kKeysParam) < 0)
    {
        zeParamDefinition definition = config.GetConfigDefinition()->GetParamDefinition(kKeysParam);
        config.CreateParam(definition);
    }
    config.GetParam(zeText0(kKeysParam)).GetValues().Empty();

    // 5. One XML sub-value per key, made as the file takes it and written
    // there: the file's text is never held whole.
    zeDataSessionKey key;
    const auto value = [this, &key](int i, zeValue& out)
    {
        Restore(m_Keys[static_cast<size_t>(i)], key);
        const zeText0 xml = key.ToXML();
        zeLogMessage(zeText0("zeDataSession::SaveToFile > keyi: ") + IntToStr(i) + " xml:" + xml);
        out = zeValue(xml, ZE_VALUE_XML);
    };

    // 6. The file holds the keys now; the parameter has none of them.
    const bool saved = config.SaveConfigStreamed(target, kKeysParam, GetKeyCount(), value) == 0;
    ReleaseFileKeys();
    GiveBackHeap();
    return saved;
}

bool zeDataSession::LoadFromFile(const zeText0& filename)
{
    // 1. - 3.
    if (m_pDataSessionConfig == nullptr)
    {
        zeLogError("zeDataSession::LoadFromFile > no Data Session Config defined.");
        return false;
    }
    const zeText0 source =
        filename.Length() > 0 ? filename : m_pDataSessionConfig->GetSessionFileName();
    zeDataSessionConfig& config = *m_pDataSessionConfig;

    // The keys held are kept until the file proves to be a session.
    std::deque<StoredKey> previous;
    previous.swap(m_Keys);
    const size_t previousBytes = m_KeyBytes;
    const int32_t previousDropped = m_DroppedKeys;
    const int32_t previousIndex = m_ActualKeyIndex;
    const bool previousFull = m_bFullReported;
    EmptyKeys();

    // 4. - 5. A file can hold any number of values, read one at a time:
    // those within the bound of the keys' memory become keys.
    int count = 0;
    int full = -1;
    const auto take = [&](int i, const zeValue& value)
    {
        if (i == 0)
        {
            // The values start again (the file read whole after all).
            EmptyKeys();
            count = 0;
            full = -1;
        }
        count = i + 1;
        if (full >= 0)
            return;
        if (value.GetSubValueCount() < 1 || value.GetSubValue(0).GetType() != ZE_VALUE_XML)
            return;
        // A fresh key for each, so that a payload its reader refuses stays
        // empty.
        zeDataSessionKey key;
        if (key.Set(value.GetSubValue(0).ToText()) == -2)
        {
            // It could never play as recorded (the reason is logged above).
            zeLogError(zeText0("zeDataSession::LoadFromFile > key ") + IntToStr(i) +
                       " skipped: " + source);
            return;
        }
        if (!Keep(key))
            full = i;
    };
    if (config.LoadConfigStreamed(source, kKeysParam, take) != 0)
    {
        zeLogError(
            zeText0("zeDataSession::LoadFromFile > could not load the session config file at ") +
            source);
        m_Keys.swap(previous);
        m_KeyBytes = previousBytes;
        m_DroppedKeys = previousDropped;
        m_ActualKeyIndex = previousIndex;
        m_bFullReported = previousFull;
        return false;
    }
    std::deque<StoredKey>().swap(previous);
    if (full >= 0)
    {
        m_DroppedKeys = count - full;
        zeLogWarning(zeText0("zeDataSession::LoadFromFile > the session's keys reached their "
                             "memory bound (") +
                     IntToStr(static_cast<long long>(m_KeyMemory)) + " B): the first " +
                     IntToStr(GetKeyCount()) + " keys are kept, up to " +
                     Duration(m_Keys.empty() ? 0 : m_Keys.back().timecode) + ", " +
                     IntToStr(m_DroppedKeys) + " values of the file dropped: " + source);
    }
    m_Keys.shrink_to_fit();
    ReleaseFileKeys();
    GiveBackHeap();
    return true;
}

bool zeDataSession::RecordLive(zeResourceManager* resources)
{
    m_PlaybackMode = ZE_DATASESSION_PLAYBACK_LIVE;
    if (m_pDataSessionConfig == nullptr)
        return true;
    // A name without a folder goes into the data folder, as the session file.
    std::string file = static_cast<const char*>(m_pDataSessionConfig->GetVideoFileName());
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!file.empty() && file.find('/') == std::string::npos)
        file =
            std::string(static_cast<const char*>(m_pDataSessionConfig->GetDataPath())) + "/" + file;
    zeGsGraph* running = dynamic_cast<zeGsGraph*>(m_pVideoGraph);
    if (running != nullptr && running->IsRecording())
    {
        // The recording under way is kept: a new one would overwrite it.
        zeLogMessage(zeText0("zeDataSession::RecordLive > recording already into ") + file.c_str());
        return true;
    }
    EndVideoGraph();
    zeRenderManager* render = resources != nullptr ? resources->GetRenderMan() : nullptr;
    zeGsGraph* graph = new zeGsGraph();
    m_pVideoGraph = graph;
    if (file.empty() || !graph->InitGraph() ||
        !graph->BuildRecordGraph(file.c_str(),
                                 render != nullptr ? render->GetFramesPool() : nullptr))
    {
        zeLogError(zeText0("zeDataSession::RecordLive > cannot record into \"") + file.c_str() +
                   "\"");
        EndVideoGraph();
        return true;
    }
    zeLogMessage(zeText0("zeDataSession::RecordLive > recording into ") + file.c_str());
    return true;
}

void zeDataSession::EndVideoGraph()
{
    if (m_pVideoGraph == nullptr)
        return;
    // What the encoder holds still reaches the file.
    zeGsGraph* graph = dynamic_cast<zeGsGraph*>(m_pVideoGraph);
    if (graph != nullptr && graph->IsRecording())
        graph->EndRecording(kEndRecordingTimeout);
    m_pVideoGraph->FinishGraph();
    delete m_pVideoGraph;
    m_pVideoGraph = nullptr;
}

zeText0& zeDataSession::ToJSON()
{
    m_JSON = zeText0("{") + "'rendered_folder': '" + zeJSONEscape(m_RenderedFolder) + "'" + "}";
    return m_JSON;
}
