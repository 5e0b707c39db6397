// Sessions: a recording of what was done to the console while it ran.
//
// zeDataSessionKey is one recorded action of the console's control
// operations (an action code of the remote API with its time code, ids and,
// for value set, parameter set and effect-state set, its payload), as the
// session hands it out; the session itself keeps each key in a compact form
// of its own (the numbers and the one payload the action replays).
// zeDataSessionEventKey pairs a time code with a message between objects.
// zeDataSessionConfig is the session file (".zes", the configuration schema
// of projects) with the folders the data manager publishes. zeDataSession
// keeps the keys in memory, saves and loads them through its configuration,
// hands them out during playback and writes the frames of an offline render
// ("frame_0000000.jpg"... in a "temp_render" folder of the data path).
//
// Time base: a key's time code is the time elapsed since recording started,
// measured on the absolute clock; during playback and rendering the key is
// due once that much time has passed since playback (or rendering) started,
// measured on the same clock, which then advances 41 ms per drawn frame.
//
// Everything here runs on the frame-loop thread.
#ifndef ZE_CONSOLE_ZEDATASESSION_H
#define ZE_CONSOLE_ZEDATASESSION_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParamDefinition.h"
#include "config/zeValue.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeEvent.h"
#include "resources/zeEffectState.h"

class zeConsoleState;
class zeResourceManager;
class zeVideoGraph;

// ---- Keys ------------------------------------------------------------------------------

class zeDataSessionKey
{
public:
    // The empty key: time code 0, action -1, every id -1.
    zeDataSessionKey();
    zeDataSessionKey(int timecode, int actiontype, int objectid);
    zeDataSessionKey(int timecode, int actiontype, int objectid, int preconfid);
    zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid, int valueid);
    zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid, int valueid,
                     const zeValue& value);
    zeDataSessionKey(int timecode, int actiontype, int objectid, const zeEffectState& effectstate);
    zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid,
                     const zeParamDefinition& paramdefinition);
    // Copies the fields and payloads, not the JSON and XML texts.
    zeDataSessionKey(const zeDataSessionKey& other);
    zeDataSessionKey& operator=(const zeDataSessionKey& other);
    virtual ~zeDataSessionKey();

    // m_TimeCode <= t < m_TimeCode + interval.
    bool IsInTime(int t, int interval) const;
    zeValue& GetValue() { return m_Value; }
    int GetActionType() const { return m_ActionType; }
    bool IsEmpty() const { return m_ActionType == -1; }

    // {'TimeCode': 'T','ActionType': 'A','ObjectId': 'O','ParamId': 'P',
    //  'ValueId': 'V','PreconfId': 'C','ParamDefinition': {...},
    //  'EffectState': {...},'Value': {...},}
    zeText0& ToJSON();
    // <zeDataSessionKey timecode='T'  actiontype='A'  objectid='O'  paramid='P'
    //  valueid='V'  preconfid='C' >payload</zeDataSessionKey>; the payload only
    // for 104 (zeValue), 109 (zeParamDefinition) and 133 (zeEffectState).
    zeText0& ToXML();
    // Reads a text written by ToXML: 0, or -1 (and a log-file line) when it
    // holds no zeDataSessionKey element (the key then stays as it was).
    // -2 (and an error line) when the key cannot be played: its time code is
    // not a number of the session clock's range (read in 64 bits, so that
    // larger numbers do not wrap), or its effect state holds a value that is
    // not finite. The key may then be partly read; a session drops it.
    // The alpha of an effect state read here is kept within 0..1.
    int Set(const zeText0& xml);

    int32_t m_TimeCode;
    int32_t m_ActionType;
    int32_t m_ObjectId;
    int32_t m_ParamId;
    int32_t m_ValueId;
    int32_t m_PreconfId;
    zeValue m_Value;
    zeParamDefinition m_ParamDefinition;
    zeEffectState m_EffectState;

protected:
    zeText0 m_JSON;
    zeText0 m_XML;
};

class zeDataSessionEventKey
{
public:
    zeDataSessionEventKey();
    // Logs " Message Id:" and the message's device id.
    zeDataSessionEventKey(int timecode, const zeMessage& message);
    zeDataSessionEventKey(const zeDataSessionEventKey& other);
    zeDataSessionEventKey& operator=(const zeDataSessionEventKey& other);
    virtual ~zeDataSessionEventKey();

    int GetTimecode() const { return m_TimeCode; }
    zeMessage& GetMessage() { return m_Message; }

    int32_t m_TimeCode;
    zeMessage m_Message;
};

// ---- Configuration -----------------------------------------------------------------------

class zeDataSessionConfig : public zeConfig
{
public:
    // The session file's parameters, in file order.
    enum Params
    {
        PROJECT = 0,
        RESOLUTION,
        RENDER_FOLDER,
        LENGTH,
        KEYS,
        EVENTKEYS
    };

    // Empty: every text empty, no file.
    zeDataSessionConfig();
    // Completes the paths (an empty application path is the working folder,
    // an empty data path the application path, file names without a folder
    // go into the data path), declares the six parameters, creates the
    // session file when it does not exist and loads it. The port and the
    // address are only logged.
    zeDataSessionConfig(zeText0 apppath, zeText0 datapath, zeText0 consoleconfig,
                        zeText0 sessionfile, zeText0 videofile, int limit1, int limit2, int port,
                        int address);
    ~zeDataSessionConfig() override;

    zeText0 GetAppPath() const { return m_AppPath; }
    zeText0 GetDataPath() const { return m_DataPath; }
    zeText0 GetAppDataPath() const { return m_AppDataPath; }
    zeText0 GetConsoleConfigName() const { return m_ConsoleConfigName; }
    zeText0 GetPluginsPath() const { return m_PluginsPath; }
    zeText0 GetSessionFileName() const { return m_SessionFileName; }
    zeText0 GetVideoFileName() const { return m_VideoFileName; }
    int GetLimit1() const { return m_Limit1; }
    int GetLimit2() const { return m_Limit2; }

protected:
    zeText0 m_AppPath;
    zeText0 m_DataPath;
    zeText0 m_ConsoleConfigName;
    zeText0 m_AppDataPath;
    zeText0 m_PluginsPath;
    zeText0 m_SessionFileName;
    zeText0 m_VideoFileName;
    int32_t m_Limit1;
    int32_t m_Limit2;
};

// ---- Session ---------------------------------------------------------------------------

enum zeDataSessionMode : int32_t
{
    ZE_DATASESSION_MODE_DEFAULT = 0
};
enum zeDataSessionRecordMode : int32_t
{
    ZE_DATASESSION_RECORD_DEFAULT = 0,
    ZE_DATASESSION_RECORD_KEYS = 1
};
enum zeDataSessionPlaybackMode : int32_t
{
    ZE_DATASESSION_PLAYBACK_KEYS = 0,
    ZE_DATASESSION_PLAYBACK_LIVE = 1
};

class zeDataSession : public zeAbstract
{
public:
    // The memory the keys of a session may take by default (recorded or
    // loaded): 1 GB. A key past it is not kept (see AddKey, LoadFromFile).
    static constexpr size_t DefaultKeyMemory = 1000000000;
    // The most event keys a session holds.
    static constexpr int MaxEventKeys = 100000;
    // Render folders tried after "temp_render": "temp_render001" ... this.
    static const int MaxRenderFolders = 1001;

    zeDataSession();
    ~zeDataSession() override;

    // The name of render folder n: "temp_render" for 0, then "temp_render001"
    // ... "temp_render1001".
    static zeText0 RenderFolderName(int n);
    // Render folder n of datapath: datapath, without the slashes it ends in,
    // "/" and RenderFolderName(n).
    static zeText0 RenderFolder(const zeText0& datapath, int n);
    // Whether name is one a render gives a frame: "frame_", the frame's number
    // in seven digits or more (as many as it needs beyond seven), and the
    // extension of a picture format (zeTexture::ThumbnailExtension).
    static bool FrameName(const std::string& name);
    // Removes the temporary frame files that renders killed while they
    // wrote a frame left in the render folders of datapath ("temp_render",
    // "temp_render001" ... as far as MaxRenderFolders), those whose writer
    // no longer runs (zeFileManager::RemoveEndedWrites), each with the line
    // "<who> > removed the temporary file of an ended render: <path>". Only
    // a frame's ("<FrameName>.tmp.<process>.<serial>", a regular file) goes,
    // and only from a render folder that is a folder of datapath itself: a
    // link in its place is not followed (zeFileManager::RemoveEndedWritesIn).
    // A project does so when it starts and a render when it starts.
    static void RemoveEndedRenderWrites(const zeText0& datapath, const char* who);

    zeDataSession(const zeDataSession&) = delete;
    zeDataSession& operator=(const zeDataSession&) = delete;

    bool Init() override { return true; }
    bool Finish() override { return true; }

    // Stores the name, the configuration (not owned), the modes and the
    // resource manager (not owned); the key list is emptied. True.
    bool Set(const zeText0& name, zeDataSessionConfig* config, zeDataSessionMode sessionmode,
             zeDataSessionRecordMode recordmode, zeDataSessionPlaybackMode playbackmode,
             zeResourceManager* resources);

    // From live or play: starts recording. While recording: stops, saves and
    // starts rendering. While rendering: stops rendering.
    bool Record(zeConsoleState& state);
    bool StopRecord(zeConsoleState& state);
    // Starts rendering (stepped clock from 41, a new frame folder), or stops
    // it when the console renders already.
    bool Render(zeConsoleState& state);
    bool StopRender(zeConsoleState& state);
    // Writes the frame drawn last as the next image of the render.
    bool StepRender(zeConsoleState& state);
    // Plays the keys in memory from the first one.
    bool Playback(zeConsoleState& state);

    // The next key when it is due (its time code reached), else the empty
    // key; one key per call, in order. A due key is never skipped, however
    // late the call.
    zeDataSessionKey& NextKey(zeConsoleState& state);
    // Appends a copy; logs "zeDataSession::AddKey > " and its JSON. False
    // when the key would take the keys past their memory (GetKeyMemory): the
    // first such key of a recording is told by a warning that says how long
    // the recording ran and how many keys it kept; the later ones are
    // dropped without a line and counted (GetDroppedKeys), their count told
    // when the recording stops.
    bool AddKey(const zeDataSessionKey& key);
    bool AddEventKey(const zeDataSessionEventKey& eventkey);

    bool SessionStart();
    bool SessionEnded() const;
    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }
    // The bytes the kept keys take in memory, and the most they may take.
    size_t GetKeyBytes() const { return m_KeyBytes; }
    size_t GetKeyMemory() const { return m_KeyMemory; }
    // A smaller (or larger) bound for the keys recorded or read from now on;
    // 0 is the default. Kept across Set and new recordings.
    void SetKeyMemory(size_t bytes) { m_KeyMemory = bytes > 0 ? bytes : DefaultKeyMemory; }
    // Keys of this recording or file read that the bound dropped.
    int GetDroppedKeys() const { return m_DroppedKeys; }
    // Key i as a whole key (null out of range): a copy the session holds
    // until the next GetKey, so that changing it changes no recorded key.
    zeDataSessionKey* GetKey(int i);
    bool SetKey(int i);
    zeDataSessionKey& GetActualKey() { return m_ActualKey; }
    int GetActualKeyIndex() const { return m_ActualKeyIndex; }

    bool Loaded() const;
    bool LoadSession();
    // The keys into the "keys" parameter of the session file (the
    // configuration's own file when the name is empty), and back. The
    // parameter's values go once the file is written or read. A file whose
    // keys would take more than the bound keeps those before it, with a
    // warning; a file without a "keys" parameter has no keys. The read gives
    // the keys a whole read of the document gives (see
    // zeConfig::LoadConfigStreamed for which files it reads key by key).
    bool SaveToFile(const zeText0& filename);
    bool LoadFromFile(const zeText0& filename);
    // Records into the configuration's video file (a name without a folder
    // goes into the data folder) while no recording of this session runs;
    // the recording ends when the session goes. Always true.
    bool RecordLive(zeResourceManager* resources);
    // The live recording's graph, null when none was built.
    zeVideoGraph* GetVideoGraph() { return m_pVideoGraph; }

    // Milliseconds of the absolute clock since recording started.
    int RecordingTime() const;
    // Milliseconds of the absolute clock since playback or rendering started.
    int PlaybackTime() const;
    // Whether the stepped clock runs for this session's playback or render.
    bool SteppedClock() const { return m_bSteppedClock; }

    int GetRenderedFrames() const { return m_RenderedFrames; }
    zeText0& GetRenderedFolder() { return m_RenderedFolder; }
    void SetRenderedFolder(const zeText0& folder) { m_RenderedFolder = folder; }
    // Why the last render could not start or go on ("could not create
    // directory: FOLDER"); empty when it did.
    const zeText0& GetRenderError() const { return m_RenderError; }
    zeDataSessionConfig* GetConfig() const { return m_pDataSessionConfig; }
    const zeText0& GetName() const { return m_Name; }

    // {'rendered_folder': 'F'}
    zeText0& ToJSON();

protected:
    // A key as the session keeps it. A whole zeDataSessionKey takes some
    // 5 KB (its parameter definition alone 3.7 KB) and keeps the texts of its
    // log and file lines; a fader records hundreds of keys a second. Kept
    // are the numbers and, packed into one block (PackValue), the sub-values
    // of the value of any key that carries one: value type, datum type,
    // number, text, code name, attribute, index and range. A parameter set
    // keeps its parameter definition and an effect-state set its effect
    // state whole: what the key replays and its file holds.
    struct StoredKey
    {
        int32_t timecode;
        int32_t action;
        int32_t objectid;
        int32_t paramid;
        int32_t valueid;
        int32_t preconfid;
        std::unique_ptr<unsigned char[]> value;
        std::unique_ptr<zeParamDefinition> paramdefinition;
        std::unique_ptr<zeEffectState> effectstate;
    };
    // The stored key and the bytes of memory it takes.
    static StoredKey Store(const zeDataSessionKey& key, size_t& bytes);
    // The whole key again: every field of key is set.
    static void Restore(const StoredKey& stored, zeDataSessionKey& key);
    // Keeps key when the bound leaves room for it: false (nothing kept)
    // when not.
    bool Keep(const zeDataSessionKey& key);

    // Frees the keys and the room they took.
    void EmptyKeys();
    // Returns the free pages of the heap to the system.
    static void GiveBackHeap();
    // Frees the values of the configuration's "keys" parameter once the file
    // is written or read: the keys in memory are what the session plays and
    // saves.
    void ReleaseFileKeys();
    // Completes the live recording's file and releases its graph.
    void EndVideoGraph();
    // The process-wide timer restarted and the playback clock based on the
    // stepped clock, which restarts from 41.
    void StartSteppedClock();

    int32_t m_StartTimeCode;
    int32_t m_EndTimeCode;
    zeText0 m_Name;
    zeDataSessionConfig* m_pDataSessionConfig;
    zeResourceManager* m_pResourceManager;
    int32_t m_ActualKeyIndex;
    std::deque<StoredKey> m_Keys;
    size_t m_KeyBytes;
    size_t m_KeyMemory;
    int32_t m_DroppedKeys;
    zeDataSessionEventKeys m_EventKeys;
    zeDataSessionMode m_SessionMode;
    zeDataSessionRecordMode m_RecordMode;
    zeDataSessionPlaybackMode m_PlaybackMode;
    zeVideoGraph* m_pVideoGraph;
    zeDataSessionKey m_ActualKey;
    // What GetKey hands out.
    zeDataSessionKey m_KeyCopy;
    // The key AddKey tells, as kept.
    zeDataSessionKey m_LoggedKey;
    int32_t m_RenderedFrames;
    zeText0 m_RenderedFolder;
    zeText0 m_RenderError;
    zeText0 m_JSON;
    // Absolute-clock ticks when recording, and when playback or rendering,
    // started.
    uint32_t m_RecordStartTicks;
    uint32_t m_PlayStartTicks;
    bool m_bFullReported;
    // Whether playback or rendering switched the stepped clock on (the
    // session switches it off again when it goes).
    bool m_bSteppedClock;
};

#endif
