// zeConsole: the top object of a running project. Its configuration is the
// project file itself (.zel); it takes or creates the device and resource
// managers, loads every object the project lists from its plug-in, numbers
// the objects, initialises the effects, starts the master effects, resolves
// the connections between outlets and inlets, and then runs the frame loop
// that the host drives (Interaction, Update, Draw) until Finish.
//
// Ownership: the console owns its state, its two object lists (not the
// objects in them), its effect manager and its reaction-listener manager. It
// owns the device manager and the resource manager only when it created them;
// a manager handed in by the host is lent, and the host deletes it after the
// console.
//
// Object ids: the object at position i of GetZelvanObjects() has id 100 + i,
// in the order resources (built-in managers first), devices, pre-effects,
// post-effects, effects, master effects, then the console itself. Objects
// inside scene effects have ids 10000 + their position in the scene-object
// list. Empty slots of the project ("nil" entries, plug-ins that could not be
// loaded) keep their positions. Ids change whenever the lists change.
//
// Project lists: each value of the parameters "devices", "resources",
// "preeffect", "posteffect", "effect" and "mastereffect" is one object:
//   0 plug-in name, 1 configuration name (<data folder>/<name>.cfg),
//   2 label, 3 preconfig, 4 activation (> 0 on), 5 key name.
// An entry without sub-values 4 and 5 takes the activation and key of the
// entry before it (the first one: on, no key).
//
// Everything here runs on the host's frame-loop thread.
#ifndef ZE_CONSOLE_ZECONSOLE_H
#define ZE_CONSOLE_ZECONSOLE_H

#include <chrono>
#include <cstdint>
#include <deque>

#include "config/zeData.h"
#include "console/zeConsoleState.h"
#include "console/zeReactionListener.h"
#include "foundation/zeArray.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "objects/zeZelvanObject.h"
#include "render/zeDisplay.h"
#include "render/zePlatform.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffectManager.h"
#include "resources/zeEffectState.h"

class zeEffect;
class zeIODeviceManager;
class zeMessage;
class zeParamDefinition;
class zeResourceManager;
class zeValue;

// One change of the console as a session key carries it: what the control
// operations record while a session is being recorded, and what a played key
// asks the console to do. The payloads are borrowed for the call (null when
// the action carries none).
struct zeConsoleKey
{
    uint32_t timecode = 0;
    int32_t action = -1;
    int32_t objectid = -1;
    int32_t paramid = -1;
    int32_t valueid = -1;
    int32_t preconfid = -1;
    const zeValue* value = nullptr;
    const zeParamDefinition* paramdefinition = nullptr;
    const zeEffectState* effectstate = nullptr;

    // The JSON text of the session key it stands for: {'TimeCode': 'T',
    // 'ActionType': 'A','ObjectId': 'O',... with the three payloads.
    zeText0 ToJSON() const;
};

// An entry of the console's preset table: three numbers and an effect state.
// Nothing fills the table yet.
class zePresetParamDefinition
{
public:
    zePresetParamDefinition() : m_i0(0), m_i1(0), m_i2(0) {}
    zePresetParamDefinition(const zePresetParamDefinition& other)
        : m_i0(other.m_i0), m_i1(other.m_i1), m_i2(other.m_i2), m_EffectState(other.m_EffectState)
    {
    }
    zePresetParamDefinition& operator=(const zePresetParamDefinition& other)
    {
        m_i0 = other.m_i0;
        m_i1 = other.m_i1;
        m_i2 = other.m_i2;
        m_EffectState = other.m_EffectState;
        return *this;
    }
    virtual ~zePresetParamDefinition() {}

    int32_t m_i0;
    int32_t m_i1;
    int32_t m_i2;
    zeEffectState m_EffectState;
};

ZE_ARRAY(zePresetParams, zePresetParamDefinition);

class zeConsole : public zeZelvanObject
{
public:
    // The console's reference numbers of its project parameters. 18 is a
    // placeholder that belongs to no parameter.
    enum Params
    {
        INLET = 0,
        OUTLET,
        SCRIPT,
        DEVICES,
        PREEFFECT,
        EFFECT,
        POSTEFFECT,
        MASTEREFFECT,
        RESOURCES,
        MASTEREFFECTS_ON,
        FULLDEBUG,
        OUTPUTMODE,
        OUTPUTRESOLUTION,
        RENDERMODE,
        RENDERRESOLUTION,
        CLIP1,
        CLIP2,
        CLIP3,
        UNUSED18,
        SCREENSHOTS,
        VIDEOSHOTS,
        PARAMS_COUNT
    };

    // Largest screen or render size a project may ask for, per dimension.
    static const int MaxProjectSize = 6143;

    // Name and label "__console__", kind console; no managers.
    zeConsole();
    // The console's own Finish.
    ~zeConsole() override;

    zeConsole(const zeConsole&) = delete;
    zeConsole& operator=(const zeConsole&) = delete;

    // ---- Start-up ------------------------------------------------------------------
    using zeZelvanObject::Init;
    // The default start: Init("", "data", "data/console.zel", no managers,
    // normal render mode, 800 x 600 screen and render, no window).
    bool Init() override;
    // Starts the project: true when the console is initialized, false when
    // the project file could not be opened (the console is then finished and
    // holds no manager it created). The device and resource managers, when
    // given, are lent. The project's "rendermode", "renderresolution" and
    // "outputresolution" override the mode and sizes given.
    virtual bool Init(zeText0 apppath, zeText0 datapath, zeText0 projectfile,
                      zeIODeviceManager* devices, zeResourceManager* resources,
                      zeRenderManagerMode mode, int screenwidth, int screenheight, int renderwidth,
                      int renderheight, zeWindowHandle window, void* display);
    // Attaches the given resource manager (lent) or a new one of the
    // console's own, and initialises it.
    virtual void InitResources(zeResourceManager* resources, zeText0 apppath, zeText0 datapath,
                               zeConfig& project, int mode, int screenwidth, int screenheight,
                               int renderwidth, int renderheight, zeWindowHandle window,
                               void* display);
    // Releases the project: first the replies, the remote-control requests
    // not run yet and the messages still on the event list are dropped (the
    // requests counted in the log), then master effects off, effects
    // finished, every object unloaded, the managers the console created
    // deleted, the lent ones forgotten. Nothing of this project is left for
    // the next one. True.
    bool Finish() override;
    // Finish, then Init again with the arguments of the last full Init (the
    // host's paths, lent managers, mode, sizes and window); the default start
    // when there was none. The frame loop runs it on a restart request.
    virtual bool Restart();
    // Whether the screen and render sizes the host gives to Init are kept
    // as they are: a host whose window size was chosen by its user (a size
    // on the player's command line) draws at that size, whatever the
    // project's "renderresolution" and "outputresolution" say. Off at
    // construction; kept over Finish and Restart.
    void SetHostSizesKept(bool kept) { m_bHostSizesKept = kept; }
    bool HostSizesKept() const { return m_bHostSizesKept; }

    // ---- Frame loop --------------------------------------------------------------
    // The host calls Interaction, Update and Draw once per frame, in this
    // order, until Interaction answers 0; then Finish.
    //
    // One input step: frame rate, the devices polled and updated, master
    // effects and then every other effect given their input (each object at
    // most once per frame). A restart request of the console state restarts
    // the console with the host's last start; 1 to go on, 0 once the console
    // asks to quit, -1 without a resource or render manager.
    virtual int Interaction();
    // The frame's update: periodic screenshots, every activated object but
    // the devices updated (scene objects too), device events purged, the
    // console's replies of the previous frame deleted, console messages
    // logged and remote-control requests executed, each exactly once.
    virtual void Update();
    using zeZelvanObject::Update;
    // One whole frame: pre-effects, effects (once per eye in stereo),
    // post-effects, master effects, the console script, the frame limiter and
    // the final texture; nothing but the frame ticks while paused. Also drawn
    // by the loaders between objects so that a long start-up keeps the
    // output alive. Nothing without an initialised render manager.
    virtual void Draw();
    // Every activated master effect, in an interface view of width x height
    // (kept when either is 0).
    virtual void DrawMasterEffects(int width, int height);
    // The console script's "Draw" in a 2D view of the render size (0..1 on
    // both axes), blending on.
    void ScriptExeDraw();
    // Logs the message's datum; changes nothing. Null does nothing.
    void ProcessConsoleMessage(zeMessage* message);
    // The frame rate of the last frame and its text, rebuilt every 10th frame
    // from the average of those 10 ("FPS = 50.000000").
    double GetFPS() const { return m_dFPS; }

    // ---- Start-up animation --------------------------------------------------------
    // One frame of the 120-frame start-up animation into the current GL
    // context: a grey that fades from white to black, a textured sphere that
    // turns once and comes closer, the logo in front. Each call advances the
    // stepped clock by 40 ms (the host switches it off after the sequence).
    // Creates the console's resource manager (render size 320 x 240) when it
    // has none. False, after the background is cleared, when a shader, GL,
    // render or texture manager is missing.
    bool TestScreen(const zeDisplay& display);

    // ---- Lookups -----------------------------------------------------------------
    // id - 100 in the object list, else id - 10000 in the scene-object list;
    // null otherwise.
    virtual zeZelvanObject* GetObjectByIdx(int id);
    // The id of the first object of the label in the object list, else in the
    // scene-object list; -1 when none.
    int GetObjectId(const zeText0& label);
    bool LabelNameExists(const zeText0& label);
    // The position in the object list of the object at position `index` of
    // its kind's list; -1 (logged) for an unknown kind.
    int RelativeToGeneralIndex(int index, zeZelvanObjectType type);

    // ---- Host hooks --------------------------------------------------------------
    virtual void Error(const zeText0& text);
    virtual long GetTicks();
    virtual void GLSwapBuffers();
    virtual void GUIYield();

    // ---- Parts -------------------------------------------------------------------
    // The device manager replaces the current one (null changes nothing) and
    // counts as lent: the console never deletes it. A manager the console
    // created itself and holds at that moment is released at Finish.
    void SetIODeviceManager(zeIODeviceManager* devices);
    zeIODeviceManager* GetIODeviceManager() const { return m_pIODeviceManager; }
    bool OwnsIODeviceManager() const { return m_bOwnsIODeviceManager != 0; }
    // The attached resource manager; null before Init and after Finish.
    zeResourceManager* GetResourceMan() const { return m_pResources; }
    bool ExternalResources() const { return m_bExternalResources != 0; }
    zeZelvanObjects& GetZelvanObjects() { return m_ZelvanObjects; }
    zeZelvanObjects& GetSceneObjects() { return m_SceneObjects; }
    zeEffectManager& GetEffectManager() { return m_EffectManager; }
    // The console's run state (GetConsoleState answers the clock's state).
    zeConsoleState& ConsoleState() { return m_ConsoleState; }
    zeReactionListenerManager& GetReactionListenerManager() { return m_ReactionListenerManager; }
    int GetErasePreEffect() const { return m_iErasePreEffect; }
    int GetDebugPostEffect() const { return m_iDebugPostEffect; }
    int GetLanternMasterEffect() const { return m_iLanternMasterEffect; }
    const zeText0& GetFPSText() const { return m_FPSText; }

    // ---- Project parameters ------------------------------------------------------
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    // Writes every object's entry (name, configuration, label, activation,
    // key) into the project, asks every object to save its own
    // configuration, then writes the project file (atomically). 0 when the
    // project and every object were saved, -1 when anything failed; the
    // project file is written in any case.
    int Save(const zeText0& filename) override;
    const zeText0& ToJSON() override;
    // The index of a key name ("SDLK_1" .. "SDLK_SLASH", case ignored); -1
    // for any other text.
    static int ConvertKeyNameToIdx(const zeText0& keyname);

    // ---- Control operations ----------------------------------------------------------
    // Each changing operation also records a session key while the console is
    // recording a session (mode 1).
    //
    // The system's clock (the process-wide timer): play continues a paused
    // clock and restarts a stopped one from 0.
    void ConsolePlay();
    void ConsolePause();
    void ConsoleStop();
    void SetTicks(int ticks);
    int GetConsoleMode() const { return m_ConsoleState.mode; }
    // 0 stopped, 1 playing, 2 paused.
    int GetConsoleState() const;
    // -1 without such an object or configuration (or when it is no effect),
    // else 1.
    int SetEffectState(int id, const zeEffectState& state);
    // 0 without such an object or configuration, else 1.
    int SetParam(int id, int paramindex, const zeParamDefinition& definition);
    int SetValue(int id, int paramindex, int valueindex, const zeValue& value);
    int RefreshValue(int id, int paramindex, int valueindex, bool refresh);
    // 0 without such an effect, else 1.
    int EffectPlay(int id);
    int EffectPause(int id);
    int EffectStop(int id);
    // Effects of the four kinds are turned on / off, devices and resources
    // activated / deactivated: 1; another kind: 0; no object: -1.
    int ObjectEnable(int id);
    int ObjectDisable(int id);
    // Makes the preconfig current (an index out of range changes nothing).
    void SetPreconf(int id, int preconf);
    // The current preconfig of the object at that position of the object
    // list; -1 for a position outside it or an empty slot.
    int GetPreconf(int position);
    // The number of files in <data folder><folder> (joined as they are: the
    // folder starts with a separator); -1 when that is no folder or not
    // inside the data folder (logged).
    int GetDirectoryFileCount(const zeText0& folder);

    // ---- Modes and sessions ----------------------------------------------------------
    void ConsolePlaySession();
    void ConsoleRecordSession();
    void ConsoleRenderSession(const zeText0& format);
    void ConsoleSaveSessionAs();
    // The per-frame step of the mode; Draw runs it once per drawn frame.
    void ConsoleModeUpdate();
    // Applies a played key through the control operations. 0.
    int ProcessSessionKey(const zeConsoleKey& key);

    // ---- Console script functions (zeConsoleScript.cpp) ----------------------------------
    // The object base's 36 functions, then the console's 31 (Play ...
    // EffectTimerState), numbered 37 to 67 in the script table.
    void RegisterFunctions() override;
    int ScriptCalling(zeLuaVirtualMachine& vm, int number) override;
    int luaPlay(zeLuaVirtualMachine& vm);
    int luaPause(zeLuaVirtualMachine& vm);
    int luaStop(zeLuaVirtualMachine& vm);
    int luaState(zeLuaVirtualMachine& vm);
    int luaGetObjectId(zeLuaVirtualMachine& vm);
    int luaGetPreset(zeLuaVirtualMachine& vm);
    int luaSetPreset(zeLuaVirtualMachine& vm);
    int luaSetTicks(zeLuaVirtualMachine& vm);
    int luaGetTicks(zeLuaVirtualMachine& vm);
    int luaGetObjectPreconf(zeLuaVirtualMachine& vm);
    int luaSetObjectPreconf(zeLuaVirtualMachine& vm);
    int luaObjectEnable(zeLuaVirtualMachine& vm);
    int luaObjectDisable(zeLuaVirtualMachine& vm);
    int luaGetObjectParamIndex(zeLuaVirtualMachine& vm);
    int luaGetObjectParamValues(zeLuaVirtualMachine& vm);
    int luaGetObjectCurrentValue(zeLuaVirtualMachine& vm);
    int luaSetObjectCurrentValue(zeLuaVirtualMachine& vm);
    int luaGetObjectDataIndex(zeLuaVirtualMachine& vm);
    int luaGetObjectData(zeLuaVirtualMachine& vm);
    int luaSetObjectData(zeLuaVirtualMachine& vm);
    int luaGetEffectState(zeLuaVirtualMachine& vm);
    int luaSetEffectState(zeLuaVirtualMachine& vm);
    int luaGetDeviceCode(zeLuaVirtualMachine& vm);
    int luaGetDeviceCodeId(zeLuaVirtualMachine& vm);
    int luaAddEvent(zeLuaVirtualMachine& vm);
    int luaGetDirectoryFileCount(zeLuaVirtualMachine& vm);
    int luaScreenshot(zeLuaVirtualMachine& vm);
    int luaEffectPlay(zeLuaVirtualMachine& vm);
    int luaEffectStop(zeLuaVirtualMachine& vm);
    int luaEffectPause(zeLuaVirtualMachine& vm);
    int luaEffectTimerState(zeLuaVirtualMachine& vm);
    // ---- end of the console script functions ----------------------------------------------

    // ---- Loading -----------------------------------------------------------------
    void LoadIODevices();
    void LoadResources();
    void LoadPreEffects();
    void LoadPostEffects();
    void LoadEffects();
    void LoadMasterEffects();
    // The loader of the list named for the kind, run as the effect loader
    // (every entry goes to the effect manager as an effect); -1 runs the
    // kinds 0 to 6 in turn.
    void LoadObjects(zeZelvanObjectType type);
    // Creates the remote-control receiver and sender when the project has
    // none ("zelvanapioscin", "zelvanapioscout").
    void AddZelvanAPIDevices();

    void UnloadIODevices();
    void UnloadResources();
    void UnloadPreEffects();
    void UnloadEffects();
    void UnloadPostEffects();
    void UnloadMasterEffects();

    // ---- Ids, connections and effects --------------------------------------------
    void UpdateZelvanIds();
    void LoadConnections();
    void InitializeAllEffects();
    void FinalizeAllEffects();
    void StartMasterEffects();
    void StopMasterEffects();

    // ---- Remote control ----------------------------------------------------------
    // The remote-control dispatcher: the first datum names the action. 1 for
    // a null request, 2 for an empty one, -1 when no action was performed.
    // It only reads the request.
    int ProcessZelvanAPIMessage(zeDatas* request);
    void SetPreset(int preset);
    int GetPreset();

    // ---- Remote API replies and project editing ---------------------------------------
    // Posts the reply (20, 333, -1, 0, 0, ZE_DATAMESSAGE) for the sender
    // device; the event list owns it from then on. 0; -1 (the reply is
    // deleted) without a device manager.
    int SendZelvanAPIMessage(zeDatas* reply);
    // Project editing. Each ends by reloading the connections, which
    // renumbers every object id by position.
    //
    // Creates an object of the definition's kind, loads (or creates) its
    // configuration and appends its entry to the project: 1; -1 when
    // anything failed, and then nothing of it is left (no object, entry or
    // value index).
    int NewZob(zeZobDefinition& definition);
    // Gives the object (by label, else by id) the definition's label,
    // configuration name, key and activation, and rewrites its entry: 1; -1
    // when there is no such object.
    int SetZob(zeZobDefinition& definition);
    // NewZob of a copy of child whose father is parent.
    int AddChildZob(zeZobDefinition& child, zeZobDefinition& parent);
    // Moves the object within its kind's list (relative != 0: position is
    // an offset, clamped to the list): 1; -1 for resources.
    int MoveZob(zeZobDefinition& definition, int position, unsigned relative);
    // Copies the object's configuration file under a free name and adds a
    // new object with a free label: NewZob's result.
    int DuplicateZob(zeZobDefinition& definition);
    // Removes the object of the definition's id (finished and destroyed)
    // with its project entry. 1.
    int DeleteZob(zeZobDefinition& definition);

protected:
    // ---- Session hooks ---------------------------------------------------------------
    // Where the control operations and the mode step meet the recorded
    // session (the data manager's); without one they do nothing.
    //
    // Whether the data manager holds a session.
    virtual bool SessionAvailable();
    // Appends a copy of the key to the session.
    virtual void SessionAddKey(const zeConsoleKey& key);
    // Whether the session is loaded, loading it when it is not.
    virtual bool SessionLoad();
    // Whether playback has passed the last key.
    virtual bool SessionEnded();
    // Takes the session's next due key and applies it (ProcessSessionKey).
    virtual void SessionApplyNextKey();
    // Writes the frame drawn last as the next image of the rendered session.
    virtual void SessionStepRender();
    // The session's Playback, Record and Render with the console state.
    virtual void SessionPlayback();
    virtual void SessionRecord();
    virtual void SessionRender();

    // ---- Remote API actions -------------------------------------------------------------
    // One procedure per family of actions; each answers the dispatcher's
    // result.
    int ApiValue(zeDatas& request, int action);
    int ApiParam(zeDatas& request, int action, const zeData& first);
    int ApiPreconfig(zeDatas& request, int action, const zeText0& actiontext);
    int ApiObject(zeDatas& request, int action, const zeData& first, const zeText0& actiontext);
    int ApiEffect(zeDatas& request, int action, const zeData& first, const zeText0& actiontext);
    int ApiConsole(zeDatas& request, int action);
    int ApiConsoleSaveAs(zeDatas& request);
    // Runs the one-element request "consoleget".
    void ApiConsoleGetFollowUp();
    // At Finish, before any object goes: deletes the requests that wait
    // (taken off the event list or still on it), the replies not sent and
    // the messages between objects still on the list, and logs how many
    // requests were not run. The next project's requests find the whole
    // share of time.
    void DropWaitingRequests();
    // Runs the waiting requests a frame has time for, taking those on the
    // list when none waits (Update's step 5).
    void RunWaitingRequests(zeEventList* events);
    // Moves the first requests on the list (at most MaxTakenRequests) to the
    // end of the waiting ones, in the list's order; how many.
    size_t TakeRequests(zeEventList* events);
    // The console description of the consoleget reply.
    zeText0 ConsoleDescription();
    // What the render-session reply tells of the session: its rendered
    // folder and its JSON text ("" and "{}" when there is no session).
    virtual zeText0 SessionRenderedFolder();
    virtual zeText0 SessionToJSON();
    // Where an object of that father lives: the console (-1) or a scene
    // effect; false when the father is neither.
    bool ZobPlace(int fatherid, zeConfig*& config, zeEffectManager*& effects);
    // Writes the object's names, activation and key into its entry in the
    // list that holds it (in memory): the project's configuration, or its
    // scene's. False when the object has no entry there, or when the entry
    // already said all of it.
    bool UpdateEntry(zeZelvanObject* object, zeConfig& list);

    // Records the key (time code now) when the console is recording.
    void RecordKey(zeConsoleKey key);
    // The object of the id when it is an effect of the four kinds.
    zeEffect* EffectById(int id);
    // Play, pause or stop (the operation) of the effect of the id, recorded
    // as the action's key; 0 when the id names no effect.
    int EffectTransport(int id, zeZelvanActionType action, void (zeEffect::*operation)());
    // Enables or disables the object of the id, recorded as a key; -1 for no
    // object, 0 for a kind that cannot be switched.
    int SetObjectEnabled(int id, bool on);
    // One effect drawn with the console's tempo, in its bracket.
    void DrawEffect(zeRenderManager* render, zeEffect* effect);

    // The arguments of the last full Init, for a restart.
    struct LastInit
    {
        bool valid = false;
        zeText0 apppath;
        zeText0 datapath;
        zeText0 projectfile;
        zeRenderManagerMode mode = RENDERMANAGER_MODE_NORMAL;
        int screenwidth = 800;
        int screenheight = 600;
        int renderwidth = 800;
        int renderheight = 600;
        zeWindowHandle window = nullptr;
        void* display = nullptr;
    };

    // Applies an effect's project entry: its preconfig (sub-value 3, when 0
    // or more) and its activation (sub-value 4; below 1 deactivates unless
    // activateOnly).
    void ApplyProjectEntry(zeEffect* effect, bool activateOnly);
    // <data folder>/<configname>.cfg as zeFileManager::InsideFolder makes
    // it; an empty text (the refusal logged) for a name it refuses.
    zeText0 ConfigFilePath(const zeText0& configname);
    // The entry loop shared by the device and effect loaders.
    void LoadList(zeZelvanObjectType kind, const zeText0& paramname);
    // Finishes and deletes a device manager the console created, with its
    // devices.
    void ReleaseOwnIODeviceManager(zeIODeviceManager* devices);

    zeConsoleState m_ConsoleState;
    int32_t m_bExternalResources;
    int32_t m_bOwnsIODeviceManager;
    zeIODeviceManager* m_pIODeviceManager;
    zeZelvanObjects m_ZelvanObjects;
    zeZelvanObjects m_SceneObjects;
    zeEffectManager m_EffectManager;
    zeReactionListenerManager m_ReactionListenerManager;
    int32_t m_iDebugPostEffect;
    int32_t m_iLanternMasterEffect;
    int32_t m_iErasePreEffect;
    double m_dFPS;
    double m_dFPSSum;
    int32_t m_iFPSFrames;
    uint32_t m_FrameTicks;
    uint32_t m_PreviousFrameTicks;
    uint32_t m_FrameDuration;
    zeText0 m_FPSText;
    zeText0 m_LastScreenshot;
    zeTimer m_ScreenshotTimer;
    int32_t m_iScreenshotInterval;
    // The mode for which "no session" was last reported (-1: none).
    int32_t m_iNoSessionReported;
    zePresetParams m_PresetParams;

    // The attached resource manager (also the object base's).
    zeResourceManager* m_pResources;
    // A device manager the console created and that SetIODeviceManager
    // replaced; released at Finish.
    zeIODeviceManager* m_pReplacedIODeviceManager;
    LastInit m_LastInit;
    bool m_bHostSizesKept = false;

    // Remote-control requests taken off the event list and not run yet,
    // oldest first; none is ever dropped. The console takes requests off the
    // list, a few at a time, only when it has run those it took before: the
    // requests that wait stay on the list and at their receivers, which
    // bound them by bytes until they are taken.
    //
    // The requests have a share of the console's time: 1/RequestShare of
    // the time the frames take besides them (a fifth of all time), saved
    // up to RequestBurst while few come, so that a cue of small requests
    // runs in one frame. A frame runs them while what is saved lasts (at
    // least one). A request that takes longer than what was saved leaves a
    // debt of at most MaxRequestDebt, paid back from the share of the time
    // that follows: a slow request behind another waits its turn, and a cue
    // behind one slow request (a save) waits a few frames only. With nothing
    // left waiting, the debt is forgiven.
    static constexpr size_t MaxTakenRequests = 32;
    static constexpr int RequestShare = 4; // a quarter
    static constexpr std::chrono::microseconds RequestBurst{40000};
    static constexpr std::chrono::microseconds MaxRequestDebt{30000};
    std::deque<zeDatas*> m_WaitingRequests;
    // What the requests may still spend (below zero: the debt), as of when.
    std::chrono::steady_clock::duration m_RequestCredit{RequestBurst};
    std::chrono::steady_clock::time_point m_RequestCreditAt;
    bool m_bRequestCreditAt = false;
};

#endif
