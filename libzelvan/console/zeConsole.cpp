/*
 * Starts and ends a project and answers lookups by id, label and kind. The full Init takes or
 * creates the device manager, opens the project file, lets its parameters override the host's mode
 * and sizes, and only then sets up the resource manager, loads the objects, numbers them and
 * connects them. Finish lets go of the object lists, unloads the objects while both managers still
 * exist, and deletes just the managers that the two ownership flags mark as the console's own.
 * Restart reads those flags before Finish resets them, then repeats the recorded start.
 */
#include "console/zeConsole.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"

namespace
{

// A size the project asks for: the text's leading digits, taken only in
// 1..MaxProjectSize; otherwise the host's value stays.
void OverrideSize(const zeText0& text, int& size)
{
    // atoi stops at the first non-digit, so "1280px" gives 1280, while "INVALID" gives 0 and fails
    // the range test. 6143 is taken, 6144 is not.
    const int asked = std::atoi(static_cast<const char*>(text));
    if (asked >= 1 && asked <= zeConsole::MaxProjectSize)
        size = asked;
}

// Both sizes of a resolution parameter (sub-values 0 and 1 of its current
// value), only when both texts are there.
void OverrideSizes(zeConfig& config, const char* name, int& width, int& height)
{
    // A project without the parameter leaves both sizes alone and never reaches the value lookup
    // below.
    if (config.GetParamIndex(name) < 0)
        return;
    zeValue& value = config.GetValue(zeText0(name), -1);
    const zeText0 w = value.GetSubValue(0).Text();
    const zeText0 h = value.GetSubValue(1).Text();
    if (w.Length() == 0 || h.Length() == 0)
        return;
    // Both texts must be present, but each is range-checked by itself: "1920" with "0" sets the
    // width to 1920 and keeps the host's height.
    OverrideSize(w, width);
    OverrideSize(h, height);
}

} // namespace

// The ownership flag starts at 1 although there is no device manager yet, so code that releases
// one must test the pointer as well as the flag. Finish returns both to this same state. The
// effect indexes start at -1, meaning none.
zeConsole::zeConsole()
    : m_bExternalResources(0), m_bOwnsIODeviceManager(1), m_pIODeviceManager(nullptr),
      m_iDebugPostEffect(-1), m_iLanternMasterEffect(-1), m_iErasePreEffect(-1), m_dFPS(0.0),
      m_dFPSSum(0.0), m_iFPSFrames(0), m_FrameTicks(0), m_PreviousFrameTicks(0), m_FrameDuration(0),
      m_iScreenshotInterval(0), m_iNoSessionReported(-1), m_pResources(nullptr),
      m_pReplacedIODeviceManager(nullptr)
{
    m_ZelvanObjects.Init(0, nullptr);
    m_SceneObjects.Init(0, nullptr);
    SetResourceManager(nullptr);
    SetName("__console__");
    SetLabelName("__console__");
    SetType(ZE_ZOB_CONSOLE);
}

// An explicit Finish may have run before; this one then finds both manager pointers null and skips
// their release.
zeConsole::~zeConsole()
{
    zeConsole::Finish();
}

// ---- Project parameters ------------------------------------------------------------

zeConfigDefinition* zeConsole::GetDefinition(zeConfigDefinition* definition)
{
    // The base class adds its parameters first. The numbers passed below start at DEVICES (3),
    // because 0 to 2 are INLET, OUTLET and SCRIPT.
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    const zeValue none;
    const zeValue zero(zeText0("0"), ZE_VALUE_NUM);
    // Init relies on this placeholder being no usable value: as a render mode it matches no name
    // in the mode table, and as a size it reads as 0, so in both cases the host's choice stays.
    const zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    def->Add("devices", ZE_PARAM_ZELVANOBJECT, DEVICES, none, "");
    def->Add("preeffect", ZE_PARAM_ZELVANOBJECT, PREEFFECT, none, "");
    def->Add("effect", ZE_PARAM_ZELVANOBJECT, EFFECT, none, "");
    def->Add("posteffect", ZE_PARAM_ZELVANOBJECT, POSTEFFECT, none, "");
    def->Add("mastereffect", ZE_PARAM_ZELVANOBJECT, MASTEREFFECT, none, "");
    def->Add("resources", ZE_PARAM_ZELVANOBJECT, RESOURCES, none, "");
    def->Add("mastereffects_on", ZE_PARAM_NUM, MASTEREFFECTS_ON, zero, "off,on");
    def->Add("fulldebug", ZE_PARAM_NUM, FULLDEBUG, zero, "");
    def->Add("outputmode", ZE_PARAM_TEXT, OUTPUTMODE, invalid, "");
    def->Add("outputresolution", ZE_PARAM_TEXT, OUTPUTRESOLUTION, invalid, "");
    def->Add("rendermode", ZE_PARAM_TEXT, RENDERMODE, invalid, "");
    def->Add("renderresolution", ZE_PARAM_TEXT, RENDERRESOLUTION, invalid, "");
    def->Add("clip1", ZE_PARAM_TEXT, CLIP1, invalid, "");
    def->Add("clip2", ZE_PARAM_TEXT, CLIP2, invalid, "");
    def->Add("clip3", ZE_PARAM_TEXT, CLIP3, invalid, "");
    // Reference 18 belongs to no parameter.
    def->ParamIndexes().Add(zeParamIndex(-1));
    def->Add("screenshots", ZE_PARAM_NUM, SCREENSHOTS, zero, "");
    def->Add("videoshots", ZE_PARAM_NUM, VIDEOSHOTS, zero, "");
    return def;
}

// ---- Start-up ----------------------------------------------------------------------

bool zeConsole::Init()
{
    // The two null managers make the full Init create its own of each.
    return Init("", "data", "data/console.zel", nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, 800,
                600, 800, 600, nullptr, nullptr);
}

// The order of the steps matters: the project file must be open before its overrides are read, the
// overrides must be applied before the resource manager gets the mode and sizes, and the lists
// must be filled before ids are given out. The one early exit is a project file that does not
// open.
bool zeConsole::Init(zeText0 apppath, zeText0 datapath, zeText0 projectfile,
                     zeIODeviceManager* devices, zeResourceManager* resources,
                     zeRenderManagerMode mode, int screenwidth, int screenheight, int renderwidth,
                     int renderheight, zeWindowHandle window, void* display)
{
    // A second start without Finish would lose the first project's objects
    // and managers.
    if (m_bInitialized || m_pResources != nullptr)
        Finish();

    // Recorded before anything can fail, so Restart can repeat a start that did not succeed. The
    // mode and sizes are the host's, taken before the project overrides them, so a restart applies
    // the project file afresh. The managers are not recorded; Restart works them out from the
    // ownership flags.
    m_LastInit.valid = true;
    m_LastInit.apppath = apppath;
    m_LastInit.datapath = datapath;
    m_LastInit.projectfile = projectfile;
    m_LastInit.mode = mode;
    m_LastInit.screenwidth = screenwidth;
    m_LastInit.screenheight = screenheight;
    m_LastInit.renderwidth = renderwidth;
    m_LastInit.renderheight = renderheight;
    m_LastInit.window = window;
    m_LastInit.display = display;

    // 1.
    m_iDebugPostEffect = -1;
    m_iLanternMasterEffect = -1;
    m_iErasePreEffect = -1;
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 2. The device manager.
    zeLogMessage("zeConsole:: Initializing IODevice's Manager.");
    if (devices != nullptr)
    {
        // A manager of the console's own is released before its pointer is overwritten, as nothing
        // else would hold it. The last test covers being handed the very manager already held: it
        // must survive, and only its ownership changes.
        if (m_bOwnsIODeviceManager != 0 && m_pIODeviceManager != nullptr &&
            m_pIODeviceManager != devices)
            ReleaseOwnIODeviceManager(m_pIODeviceManager);
        m_bOwnsIODeviceManager = 0;
        m_pIODeviceManager = devices;
    }
    else
    {
        if (m_bOwnsIODeviceManager != 0 && m_pIODeviceManager != nullptr)
            ReleaseOwnIODeviceManager(m_pIODeviceManager);
        m_bOwnsIODeviceManager = 1;
        m_pIODeviceManager = new zeIODeviceManager();
        m_pIODeviceManager->Init();
    }

    // 3.
    zeLogMessage("zeConsole::Init > Initializing Effects Manager.");
    m_EffectManager.Init();
    // Scenes of the project reach the console's effect manager.
    m_EffectManager.SetSceneEffectManager(&m_EffectManager);
    m_ConsoleState.Init();

    // 4. The project file through the object base.
    SetConfigName(projectfile);
    // On failure Finish takes back the steps done so far, including a device manager created
    // above. The recorded arguments stay valid, so Restart can try again.
    if (!zeZelvanObject::Init())
    {
        Finish();
        return false;
    }

    // 5. A project that names its script in "consolescript": the reader
    // fills in a missing "script" with its declared placeholder, so a
    // "script" that names no file gives way too.
    const int consolescript = m_Config.GetParamIndex("consolescript");
    if (consolescript >= 0)
    {
        // The index is negative when the project has no script parameter, hence the test before
        // reading its text. A project with "script" set to a real name keeps it, even when
        // "consolescript" is there too.
        const zeText0 script =
            m_ScriptParamIndex >= 0 ? m_Config.Text(m_ScriptParamIndex) : zeText0();
        if (m_ScriptParamIndex == -1 || script.Length() == 0 || script == "INVALID")
            m_ScriptParamIndex = consolescript;
    }

    // 6.
    zeLogMessage("zeConsole::Init > zel project opening....success ");

    // 7. Render mode.
    const zeText0 rendermode = m_Config.Text(zeText0("rendermode"));
    if (rendermode.Length() > 0)
    {
        static const struct
        {
            const char* name;
            zeRenderManagerMode mode;
        } modes[] = {{"RENDERMANAGER_MODE_NORMAL", RENDERMANAGER_MODE_NORMAL},
                     {"RENDERMANAGER_MODE_FRAMEBUFFER", RENDERMANAGER_MODE_FRAMEBUFFER},
                     {"RENDERMANAGER_MODE_VDPAU", RENDERMANAGER_MODE_VDPAU}};
        // The name must match in full. An unknown name, like the placeholder, falls through the
        // loop and leaves the host's mode. The assignment goes to the parameter, which is what
        // InitResources receives later.
        for (const auto& m : modes)
            if (rendermode == m.name)
            {
                mode = m.mode;
                zeLogMessage(zeText0("zeConsole :: Render Mode forced to ") + m.name);
                break;
            }
    }

    // 8. Sizes.
    if (m_bHostSizesKept)
        zeLogMessage(zeText0("zeConsole::Init > Keeping the host's sizes: ") +
                     IntToStr(screenwidth) + "x" + IntToStr(screenheight) +
                     "; the project's renderresolution and outputresolution are not applied.");
    else
    {
        // This has to come before InitResources, which takes the sizes by value. With a host size
        // of 800 x 600 and a render resolution of 1920 x 1080, the render size becomes 1920 x 1080
        // while the screen stays 800 x 600 unless "outputresolution" changes it too.
        OverrideSizes(m_Config, "renderresolution", renderwidth, renderheight);
        OverrideSizes(m_Config, "outputresolution", screenwidth, screenheight);
    }

    // 9.
    zeLogMessage(zeText0("zeConsole::Init > Initializing Resource Manager. ") + " app path: " +
                 apppath + " data path: " + datapath + " config: " + m_Config.GetName() +
                 " render mode: " + IntToStr(static_cast<int>(mode)) +
                 " screen size: " + IntToStr(screenwidth) + "x" + IntToStr(screenheight) +
                 " render size: " + IntToStr(renderwidth) + "x" + IntToStr(renderheight));

    // 10.
    InitResources(resources, apppath, datapath, m_Config, static_cast<int>(mode), screenwidth,
                  screenheight, renderwidth, renderheight, window, display);

    // 11.
    m_EffectManager.SetResourceManager(m_pResources);
    CreateConnectors();

    // 12. The project parameters by reference number.
    static const char* const names[PARAMS_COUNT] = {"inlet",
                                                    "outlet",
                                                    "script",
                                                    "devices",
                                                    "preeffect",
                                                    "effect",
                                                    "posteffect",
                                                    "mastereffect",
                                                    "resources",
                                                    "mastereffects_on",
                                                    "fulldebug",
                                                    "outputmode",
                                                    "outputresolution",
                                                    "rendermode",
                                                    "renderresolution",
                                                    "clip1",
                                                    "clip2",
                                                    "clip3",
                                                    nullptr,
                                                    "screenshots",
                                                    "videoshots"};
    // A name's position in the table is its number in Params, so a new parameter needs the same
    // place in both. The loop leaves the first three alone, and the null name skips the
    // placeholder at 18.
    for (int reference = DEVICES; reference < PARAMS_COUNT; reference++)
        if (names[reference] != nullptr)
            m_Config.DefineParamIndex(reference, names[reference]);

    // 13. The objects.
    LoadIODevices();
    LoadResources();
    // These four kinds are loaded in the order in which RelativeToGeneralIndex counts them:
    // pre-effects, post-effects, effects, master effects. Changing one without the other would
    // break the link between position and id.
    LoadPreEffects();
    LoadPostEffects();
    LoadEffects();
    LoadMasterEffects();
    // The console joins its own list last, so its position equals the number of all the objects
    // before it, as RelativeToGeneralIndex computes for the console kind.
    m_ZelvanObjects.Add(this);

    // 14.
    UpdateZelvanIds();

    // 15.
    if (m_pResources != nullptr && m_pResources->GetVideoMan() != nullptr &&
        m_pResources->GetRenderMan() != nullptr)
        zeLogMessage("zeConsole::Init > calling VideoManager update function.");

    // 16.
    zeLogMessage("zeConsole::Init > InitializeAllEffects.");
    // Effects are initialized before any master effect starts, and the script comes last, when the
    // objects, their ids and their connections are in place.
    InitializeAllEffects();
    zeLogMessage("zeConsole::Init > StartMasterEffects.");
    StartMasterEffects();
    zeLogMessage("zeConsole::Init > LoadConnections.");
    LoadConnections();
    zeLogMessage("zeConsole::Init > ScriptExeInit.");
    ScriptExeInit();

    // 17. The console's description goes out on the remote API.
    m_bInitialized = true;
    // The request can live on the stack because ProcessZelvanAPIMessage only reads it; it must not
    // be put on the event list, whose requests are deleted after use.
    zeDatas request;
    request.Add(zeData(zeText0("consoleget")));
    ProcessZelvanAPIMessage(&request);

    // 18.
    return m_bInitialized;
}

void zeConsole::InitResources(zeResourceManager* resources, zeText0 apppath, zeText0 datapath,
                              zeConfig& project, int mode, int screenwidth, int screenheight,
                              int renderwidth, int renderheight, zeWindowHandle window,
                              void* display)
{
    if (resources != nullptr)
    {
        m_bExternalResources = 1;
        m_pResources = resources;
    }
    else
    {
        // A manager of the console's own, whatever an earlier start was lent.
        m_bExternalResources = 0;
        m_pResources = new zeResourceManager();
    }
    // The pointer is kept twice, here and in the object base, so Finish has to clear both.
    SetResourceManager(m_pResources);
    // A lent manager is initialized with this project just like an own one; lending changes only
    // who deletes it.
    m_pResources->Init(apppath, datapath, project, mode, screenwidth, screenheight, renderwidth,
                       renderheight, window, display);
}

// Runs after a full start, after a failed one and from the destructor, so each manager is tested
// for null. The order is from users to used: pending events, object lists, effects and devices,
// then the resource manager and the device managers.
bool zeConsole::Finish()
{
    // What the project's objects left for its frames goes while every
    // plug-in that built any of it is still there.
    DropWaitingRequests();

    // 1.
    m_ZelvanObjects.Finish();
    // The lists do not own their objects, and the main one holds the console itself, so finishing
    // them only drops pointers. Doing it before the unloading keeps lookups from reaching objects
    // that are about to go.
    m_SceneObjects.Finish();

    // 2.
    StopMasterEffects();
    FinalizeAllEffects();
    UnloadResources();
    UnloadIODevices();
    UnloadEffects();
    UnloadPreEffects();
    UnloadPostEffects();
    UnloadMasterEffects();
    m_EffectManager.Finish();
    // The effect manager outlives the resource manager as a member of the console, so it must
    // forget the pointer before the delete below.
    m_EffectManager.SetResourceManager(nullptr);

    // 3. The resource manager: deleted when it is the console's own.
    if (m_pResources != nullptr)
    {
        // A lent manager is finished too, but left for the host to delete.
        m_pResources->Finish();
        if (m_bExternalResources == 0)
            delete m_pResources;
    }
    m_pResources = nullptr;
    m_bExternalResources = 0;
    SetResourceManager(nullptr);

    // 4. The device manager: deleted when it is the console's own; a lent
    // one is forgotten, so that nothing reaches it once the host may have
    // deleted it.
    if (m_pReplacedIODeviceManager != nullptr)
    {
        // A replaced manager may still hold devices of its own, so it goes through the helper that
        // finishes and removes them one by one before deleting it.
        ReleaseOwnIODeviceManager(m_pReplacedIODeviceManager);
        m_pReplacedIODeviceManager = nullptr;
    }
    if (m_pIODeviceManager != nullptr && m_bOwnsIODeviceManager != 0)
    {
        m_pIODeviceManager->Finish();
        delete m_pIODeviceManager;
    }
    m_pIODeviceManager = nullptr;
    m_bOwnsIODeviceManager = 1;

    // 5.
    m_ConsoleState.Finish();
    zeZelvanObject::Finish();
    m_Config.DeleteConfig();
    m_bConnectorsCreated = 0;
    // The cleared flag, with the null resource pointer, lets the next Init skip its opening
    // Finish. The recorded start arguments are kept on purpose, since Restart needs them after
    // this call.
    m_bInitialized = false;
    return true;
}

void zeConsole::DropWaitingRequests()
{
    // The requests on the event list that no frame took yet, the replies no
    // frame will send any more, and the messages between the project's
    // objects: no object of this project will run or receive them, and the
    // next project must not (its objects take the same ids). Also on the
    // list of a manager that a lent one replaced.
    long listed = 0;
    long messages = 0;
    for (zeIODeviceManager* devices : {m_pIODeviceManager, m_pReplacedIODeviceManager})
    {
        zeEventList* events = devices != nullptr ? devices->GetEvents() : nullptr;
        if (events == nullptr)
            continue;
        // Held for the whole walk of this manager's list, so that the saved next pointer stays
        // valid; it is released before the other manager's list is taken.
        zeEventListLock lock(events);
        zeEvent* next = nullptr;
        for (zeEvent* e = events->First(); e != nullptr; e = next)
        {
            // Read before the event can be deleted, because its own link is gone afterwards.
            next = e->m_pNext;
            if (e->IsMessage())
            {
                messages++;
                events->Delete(e);
            }
            else if (e->IsDataMessage() && e->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
                     (e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE ||
                      e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_SEND))
            {
                // Replies waiting to be sent are deleted as well, but only received requests count
                // as not run.
                if (e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE)
                    listed++;
                // The cast holds only for the console's two remote-control codes tested above;
                // their payload is a zeDatas. The pointer is cleared after the delete so that the
                // event goes away without a dangling payload.
                delete static_cast<zeDatas*>(e->m_pPointer);
                e->m_pPointer = nullptr;
                events->Delete(e);
            }
        }
    }

    const long waiting = static_cast<long>(m_WaitingRequests.size());
    // These were already taken off the event list, so the console is their owner and must delete
    // them before clearing the queue.
    for (zeDatas* request : m_WaitingRequests)
        delete request;
    m_WaitingRequests.clear();

    // With 3 waiting and 2 still on the list, the warning reports 5 requests, 3 waiting and 2 just
    // received.
    if (waiting + listed > 0)
        zeLogWarning(zeText0("zeConsole::Finish > remote control: ") + IntToStr(waiting + listed) +
                     " request(s) not run, dropped at the end of the project (" +
                     IntToStr(waiting) + " waiting, " + IntToStr(listed) + " just received)");
    if (messages > 0)
        zeLogMessage(zeText0("zeConsole::Finish > ") + IntToStr(messages) +
                     " message(s) between objects not delivered, dropped at the end of the "
                     "project");

    // The next project's requests find the whole share.
    m_RequestCredit = RequestBurst;
    // The stored time point belongs to the project that ends here and no longer counts as set.
    m_bRequestCreditAt = false;
}

void zeConsole::ReleaseOwnIODeviceManager(zeIODeviceManager* devices)
{
    zeIODevicesArray& list = devices->IODevices();
    // Works on position 0 until the list is empty, since each removal moves the rest down. Every
    // pass must therefore shorten the list, or the loop would not end.
    while (list.Count() > 0)
    {
        zeIODevice* device = list.Get(0);
        if (device == nullptr)
        {
            list.Remove(0);
            continue;
        }
        device->Finish();
        // When the manager refuses the removal, the entry is taken out of the list directly so
        // that the loop still moves on.
        if (!devices->RemoveIODevice(0))
            list.Remove(0);
    }
    devices->Finish();
    delete devices;
}

bool zeConsole::Restart()
{
    // No full Init has been recorded yet. The default start records its arguments, so a later
    // Restart takes the other path.
    if (!m_LastInit.valid)
    {
        Finish();
        return Init();
    }
    // What the host lent stays lent; what the console made it makes again.
    const LastInit last = m_LastInit;
    // Both managers must be read before Finish, which clears the pointers and resets the flags,
    // after which a lent manager could no longer be told from an own one. A null passed on to Init
    // means that the console creates a new one. A device manager lent later through
    // SetIODeviceManager is carried over as well.
    zeIODeviceManager* devices = m_bOwnsIODeviceManager == 0 ? m_pIODeviceManager : nullptr;
    zeResourceManager* resources = m_bExternalResources != 0 ? m_pResources : nullptr;
    Finish();
    return Init(last.apppath, last.datapath, last.projectfile, devices, resources, last.mode,
                last.screenwidth, last.screenheight, last.renderwidth, last.renderheight,
                last.window, last.display);
}

// ---- Lookups -----------------------------------------------------------------------

zeZelvanObject* zeConsole::GetObjectByIdx(int id)
{
    // Id 103 is position 3 of the object list. Id 10002 gives 9902 here, normally past the end of
    // that list, and is then position 2 of the scene objects. An id below 100 is negative in both
    // and gives null, as does an empty slot.
    const int main = id - 100;
    if (main >= 0 && main < static_cast<int>(m_ZelvanObjects.Count()))
        return m_ZelvanObjects.Get(main);
    const int scene = id - 10000;
    if (scene >= 0 && scene < static_cast<int>(m_SceneObjects.Count()))
        return m_SceneObjects.Get(scene);
    return nullptr;
}

int zeConsole::GetObjectId(const zeText0& label)
{
    // The object list is searched before the scene objects and the first match wins, so a
    // duplicate label hides the later ones. The answer is the id stored in the object, not one
    // computed from its position.
    for (zeZelvanObjects* list : {&m_ZelvanObjects, &m_SceneObjects})
        for (int i = 0; i < static_cast<int>(list->Count()); i++)
        {
            zeZelvanObject* object = list->Get(i);
            if (object != nullptr && object->GetLabelName() == label)
                return object->GetId();
        }
    return -1;
}

bool zeConsole::LabelNameExists(const zeText0& label)
{
    const int id = GetObjectId(label);
    if (id < 0)
        return false;
    // The id has to lead back to an object with the same label. While the stored ids lag behind a
    // changed list, this can answer false for a label that is there.
    zeZelvanObject* object = GetObjectByIdx(id);
    return object != nullptr && object->GetLabelName() == label;
}

int zeConsole::RelativeToGeneralIndex(int index, zeZelvanObjectType type)
{
    // Each count is the size of one kind's list, and a missing manager counts as 0. With 4
    // resources, 2 devices, 1 pre-effect and 3 post-effects, effect 0 is at 4 + 2 + 1 + 3 = 10,
    // which is id 110. The index is added unchecked, so the caller must keep it within its kind's
    // list.
    const int R = m_pResources != nullptr ? static_cast<int>(m_pResources->Resources().Count()) : 0;
    const int D = m_pIODeviceManager != nullptr
                      ? static_cast<int>(m_pIODeviceManager->IODevices().Count())
                      : 0;
    const int P = static_cast<int>(m_EffectManager.PreEffects().Count());
    const int E = static_cast<int>(m_EffectManager.Effects().Count());
    const int T = static_cast<int>(m_EffectManager.PostEffects().Count());
    const int M = static_cast<int>(m_EffectManager.MasterEffects().Count());
    int general = -1;
    switch (type)
    {
        case ZE_ZOB_RESOURCE:
            general = index;
            break;
        case ZE_ZOB_IODEVICE:
            general = R + index;
            break;
        case ZE_ZOB_PREEFFECT:
            general = R + D + index;
            break;
        case ZE_ZOB_POSTEFFECT:
            general = R + D + P + index;
            break;
        case ZE_ZOB_EFFECT:
            // Post-effects come before effects here, unlike in the Params enum, where EFFECT
            // precedes POSTEFFECT.
            general = R + D + P + T + index;
            break;
        case ZE_ZOB_MASTEREFFECT:
            general = R + D + P + T + E + index;
            break;
        case ZE_ZOB_CONSOLE:
            // There is one console, behind all the other objects, so the index given plays no
            // part.
            general = R + D + P + T + E + M;
            break;
        default:
            break;
    }
    if (general == -1)
        zeLogError("zeConsole::RelativeToGeneralIndex > type not found");
    return general;
}

// ---- Host hooks --------------------------------------------------------------------

void zeConsole::Error(const zeText0& text)
{
    zeLogError(text);
}

long zeConsole::GetTicks()
{
    return static_cast<long>(zeGetTicks());
}

// This hook and the next are empty defaults that a host's subclass can override.
void zeConsole::GLSwapBuffers() {}

void zeConsole::GUIYield() {}

// ---- Parts -------------------------------------------------------------------------

void zeConsole::SetIODeviceManager(zeIODeviceManager* devices)
{
    // Passing the manager already held returns here, so one the console created stays its own
    // instead of being marked as lent.
    if (devices == nullptr || devices == m_pIODeviceManager)
        return;
    // A manager the console made itself is kept until Finish: its devices
    // are still in the project's lists.
    if (m_bOwnsIODeviceManager != 0 && m_pIODeviceManager != nullptr)
    {
        // There is room for one replaced manager, so an earlier one is released before its pointer
        // is overwritten.
        if (m_pReplacedIODeviceManager != nullptr)
            ReleaseOwnIODeviceManager(m_pReplacedIODeviceManager);
        m_pReplacedIODeviceManager = m_pIODeviceManager;
    }
    // A lent manager that gets replaced is simply forgotten, as its host still owns it.
    m_pIODeviceManager = devices;
    m_bOwnsIODeviceManager = 0;
}
