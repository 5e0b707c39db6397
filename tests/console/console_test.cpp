// The console's start-up on a temporary project with test plug-ins: the
// order of the start and its log lines, the project lists and their entries,
// the project's sizes and render mode, object ids and connections, the
// remote-control devices, effect initialisation, master effects, restarts
// and finishing. No GL context: the GL managers are left uninitialised.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "config/zeConfig.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"

using namespace zetest;

namespace
{

// True when every part appears in the lines, each after the one before.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts)
    {
        while (at < lines.size() && lines[at] != part)
            at++;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: " << part;
        at++;
    }
    return ::testing::AssertionSuccess();
}

zeEffect* FindEffect(zeConsole& console, const std::string& label)
{
    zeEffectsArray& all = console.GetEffectManager().AllEffects();
    for (unsigned i = 0; i < all.Count(); i++)
        if (all.Get(static_cast<int>(i)) != nullptr &&
            all.Get(static_cast<int>(i))->GetLabelName() == label.c_str())
            return all.Get(static_cast<int>(i));
    return nullptr;
}

zeIODevice* FindDevice(zeConsole& console, const std::string& label)
{
    zeIODevicesArray& devices = console.GetIODeviceManager()->IODevices();
    for (unsigned i = 0; i < devices.Count(); i++)
        if (devices.Get(static_cast<int>(i))->GetLabelName() == label.c_str())
            return devices.Get(static_cast<int>(i));
    return nullptr;
}

} // namespace

class ConsoleStart : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        for (const char* name : {"dev", "res", "era", "pre", "dbg", "post", "fxa", "fxb", "fxc",
                                 "fxnil", "lan", "mst", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        TakeLog();
    }

    // A project with one object of every kind.
    void FullProject()
    {
        lists["devices"] = {{"consoletestdevice", "dev", "dev"}};
        lists["resources"] = {{"consoletestresource", "res", "res"}};
        lists["preeffect"] = {{"erase", "era", "era", "1", "1"},
                              {"consoletestpre", "pre", "pre", "0", "1"}};
        lists["posteffect"] = {{"debug", "dbg", "dbg", "0", "1"},
                               {"consoletestpost", "post", "post", "0", "1"}};
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"nil", "fxnil", "hole"},
                           {"consoletesteffect", "fxb", "b", "0", "1"}};
        lists["mastereffect"] = {{"lantern", "lan", "lan", "0", "0"},
                                 {"consoletestmaster", "mst", "mst", "0", "0"}};
        WriteProject();
    }
};

TEST_F(ConsoleStart, StartsInOrderWithItsLogLines)
{
    FullProject();
    CountingConsole console;
    ASSERT_TRUE(Start(console));
    EXPECT_TRUE(console.Initialized());
    const std::vector<std::string> lines = TakeLog();

    const std::string loading = "zeConsole::LoadingEffect > " + data + "/";
    EXPECT_TRUE(InOrder(
        lines,
        {"zeConsole:: Initializing IODevice's Manager.",
         "zeConsole::Init > Initializing Effects Manager.",
         "zeConsole::Init > zel project opening....success ",
         "zeConsole::Init > Initializing Resource Manager.  app path:  data path: " + data +
             " config: " + project + " render mode: 0 screen size: 320x240 render size: 320x240",
         "consoletest Init consoletestdevice dev",
         "zeConsole::LoadIODevices > IODevices loaded.",
         "consoletest Init oscreceiver zelvanapioscin",
         "consoletest Init oscsender zelvanapioscout",
         "consoletest Init consoletestresource res",
         "zeConsole::LoadResources > Loaded plugin resource: consoletestresource",
         "zeConsole::LoadResources > Resources Plugin loaded !",
         "zeConsole::LoadPreEffects > Loading PreEffects configs...",
         "zeConsole::LoadPreEffects > Pre-Effects number: 2",
         "consoletest Init erase era",
         "zeConsole::LoadPreEffects > Erase initialized",
         "zeConsole::LoadPreEffects > Pre-Effects loaded !",
         "zeConsole::LoadPostEffects > Loading PostEffects configs...",
         "zeConsole::LoadPostEffects > Post Effects number: 2",
         "consoletest Init debug dbg",
         "zeConsole::LoadPostEffects > Post Effects loaded !",
         "zeConsole::LoadEffects > Loading Effects configs...",
         "zeConsole::LoadEffects > Effects number: 3",
         loading + "fxa.cfg",
         loading + "fxb.cfg",
         "zeConsole::LoadEffects > Effects loaded !",
         "zeConsole::LoadMasterEffects > Loading MasterEffects configs...",
         "zeConsole::LoadMasterEffects > Master Effects number: 2",
         "consoletest Init lantern lan",
         "zeConsole::LoadMasterEffects > Master-Effects loaded.",
         "zeConsole::Init > InitializeAllEffects.",
         "consoletest Init consoletestpre pre",
         "consoletest Init consoletestpost post",
         "consoletest Init consoletesteffect a",
         "consoletest Init consoletesteffect b",
         "consoletest Init consoletestmaster mst",
         "zeConsole::Init > StartMasterEffects.",
         "Turning on MasterEffects...",
         "zeConsole::StartMasterEffects > Master effects on.",
         "zeConsole::Init > LoadConnections.",
         "zeConsole::Init > ScriptExeInit."}));

    // The three built-in effects are initialised once, at load.
    for (const char* once : {"consoletest Init erase era", "consoletest Init debug dbg",
                             "consoletest Init lantern lan"})
        EXPECT_EQ(CountLogged(lines, once), 1) << once;
    EXPECT_EQ(console.GetErasePreEffect(), 0);
    EXPECT_EQ(console.GetDebugPostEffect(), 0);
    EXPECT_EQ(console.GetLanternMasterEffect(), 0);

    // Frames: one before the pre-effect after "erase", one before the
    // post-effect after "debug", one per effect entry, one before each of the
    // eight effects is initialised and one before each master effect goes on.
    EXPECT_EQ(console.m_Draws, 1 + 1 + 3 + 8 + 2);

    // Master effects are on whatever their entries say; the others follow
    // their entries.
    EXPECT_TRUE(FindEffect(console, "lan")->Activated());
    EXPECT_TRUE(FindEffect(console, "mst")->Activated());
    EXPECT_TRUE(FindEffect(console, "a")->Activated());
    // The "erase" entry's preconfig 1 is applied.
    EXPECT_EQ(FindEffect(console, "era")->GetConfig().GetCurrentPreConf(), 1);

    // Finish: the first two master effects go off before the frames, then
    // one frame per master effect; everything is finished and unloaded.
    console.m_Draws = 0;
    TakeLog();
    console.Finish();
    const std::vector<std::string> finish = TakeLog();
    EXPECT_EQ(console.m_Draws, 2);
    EXPECT_TRUE(InOrder(finish, {"zeConsole::StartMasterEffects > turning off MasterEffects.",
                                 "zeConsole::StartMasterEffects > MasterEffects turned OFF.",
                                 "consoletest Finish erase era",
                                 "consoletest Finish consoletestmaster mst"}));
    for (const char* finished :
         {"consoletest Finish consoletestresource res", "consoletest Finish consoletestdevice dev",
          "consoletest Finish oscreceiver zelvanapioscin"})
        EXPECT_TRUE(LoggedExactly(finish, finished)) << finished;
    EXPECT_FALSE(console.Initialized());
    EXPECT_EQ(console.GetIODeviceManager(), nullptr);
    EXPECT_EQ(console.GetResourceMan(), nullptr);
    EXPECT_EQ(console.GetEffectManager().AllEffects().Count(), 0u);
    EXPECT_EQ(console.GetZelvanObjects().Count(), 0u);
}

TEST_F(ConsoleStart, EntriesKeepTheirSlotsAndTheirOwnPreconfigActivationAndKey)
{
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "1", "1", "ka"},
                       {"consoletesteffect", "missing", "b", "0", "0", "kb"},
                       {"consoletesteffect", "fxc", "c"},
                       {"nil", "fxnil", "n"},
                       {"NIL", "fxnil", "N"},
                       {"consoletesteffect", "fxb", "e", "2", "1"}};
    lists["preeffect"] = {{"consoletestpre", "missing", "p0", "0", "1"},
                          {"consoletestpre", "pre", "p1", "2", "1"}};
    // A label already held (a second entry, a built-in manager) is not loaded
    // again; an entry switched off loads its resource switched off.
    lists["resources"] = {{"consoletestresource", "res", "r1", "0", "0"},
                          {"consoletestresource", "res", "r1", "0", "1"},
                          {"consoletestresource", "res", "texturemanager", "0", "1"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    const std::vector<std::string> lines = TakeLog();

    EXPECT_TRUE(LoggedExactly(lines, "Error! zeConsole::LoadEffects > Error: Config File doesn't "
                                     "exist : " +
                                         data + "/missing.cfg"));
    EXPECT_TRUE(LoggedExactly(lines, "Error! zeConsole::LoadPreEffects > Error: Config File "
                                     "doesn't exist : " +
                                         data + "/missing.cfg"));

    EXPECT_EQ(CountLogged(lines, "zeConsole::LoadResources > Already loaded plugin resource: "
                                 "consoletestresource"),
              2);
    zeResourceManager* resources = console.GetResourceMan();
    const int r1 = resources->GetResourceIndex("r1");
    ASSERT_GE(r1, 0);
    EXPECT_FALSE(resources->GetResource(r1)->Activated());
    EXPECT_EQ(resources->GetResourceIndex("r1"), r1);

    // Every entry keeps its position: missing file, "nil" and "NIL" are
    // empty slots.
    zeEffectsArray& effects = console.GetEffectManager().Effects();
    ASSERT_EQ(effects.Count(), 6u);
    for (int empty : {1, 3, 4})
        EXPECT_EQ(effects.Get(empty), nullptr) << empty;
    zeEffect* a = effects.Get(0);
    zeEffect* c = effects.Get(2);
    zeEffect* e = effects.Get(5);
    ASSERT_TRUE(a != nullptr && c != nullptr && e != nullptr);
    EXPECT_EQ(e->GetZobDefinition().GetZobIndex().GetValueIndex(), 5);

    // Each effect took its own entry.
    EXPECT_EQ(a->GetConfig().GetCurrentPreConf(), 1);
    EXPECT_TRUE(a->Activated());
    EXPECT_TRUE(a->GetKeyName() == "ka");
    EXPECT_EQ(e->GetConfig().GetCurrentPreConf(), 2);
    EXPECT_TRUE(e->Activated());
    // "c" has three sub-values: key and activation flag carried from the
    // entry before it; its own entry, without activation, leaves it off.
    EXPECT_TRUE(c->GetKeyName() == "kb");
    EXPECT_FALSE(c->GetZobDefinition().GetActivate());
    EXPECT_FALSE(c->Activated());
    EXPECT_EQ(c->GetConfig().GetCurrentPreConf(), 0);

    zePreEffectsArray& pre = console.GetEffectManager().PreEffects();
    ASSERT_EQ(pre.Count(), 2u);
    EXPECT_EQ(pre.Get(0), nullptr);
    ASSERT_NE(pre.Get(1), nullptr);
    EXPECT_EQ(pre.Get(1)->GetConfig().GetCurrentPreConf(), 2);

    // The empty slots take positions in the object list too: the effect
    // after three of them has an id three higher than the one before them.
    EXPECT_EQ(e->GetId() - a->GetId(), 5);
}

TEST_F(ConsoleStart, ProjectSizesAndRenderModeOverrideTheHosts)
{
    const struct
    {
        const char* mode;
        Entry render;
        Entry output;
        const char* expected;
        bool forced;
    } cases[] = {
        {"RENDERMANAGER_MODE_FRAMEBUFFER",
         {"6143", "600"},
         {"1024", "768"},
         "render mode: 1 screen size: 1024x768 render size: 6143x600",
         true},
        {"framebuffer",
         {"6144", "0"},
         {"-5", "480"},
         "render mode: 0 screen size: 320x480 render size: 320x240",
         false},
        {"RENDERMANAGER_MODE_VDPAU",
         {"1920", "0"},
         {"800"},
         "render mode: 2 screen size: 320x240 render size: 1920x240",
         true},
        {"",
         {"", "600"},
         {"abc", "12x"},
         "render mode: 0 screen size: 320x12 render size: 320x240",
         false},
    };
    for (const auto& c : cases)
    {
        params.clear();
        params["rendermode"] = {{c.mode}};
        params["renderresolution"] = {c.render};
        params["outputresolution"] = {c.output};
        WriteProject();
        TakeLog();
        zeConsole console;
        ASSERT_TRUE(Start(console)) << c.mode;
        const std::vector<std::string> lines = TakeLog();
        EXPECT_EQ(CountLogged(lines, c.expected), 1) << c.expected;
        EXPECT_EQ(CountLogged(lines, "zeConsole :: Render Mode forced to "), c.forced ? 1 : 0);
        if (c.forced)
        {
            EXPECT_TRUE(
                LoggedExactly(lines, std::string("zeConsole :: Render Mode forced to ") + c.mode));
        }
    }
}

TEST_F(ConsoleStart, MissingProjectGivesFalseAndLeavesNoManager)
{
    zeConsole console;
    project = data + "/nothing.zel";
    EXPECT_FALSE(Start(console));
    EXPECT_FALSE(console.Initialized());
    EXPECT_EQ(console.GetIODeviceManager(), nullptr);
    EXPECT_EQ(console.GetResourceMan(), nullptr);

    // The default start opens data/console.zel in the working folder, which
    // has none.
    EXPECT_FALSE(console.Init());
    EXPECT_EQ(console.GetIODeviceManager(), nullptr);

    // A lent device manager survives a failed start.
    zeIODeviceManager lent;
    lent.Init();
    EXPECT_FALSE(Start(console, &lent));
    EXPECT_EQ(console.GetIODeviceManager(), nullptr);
}

TEST_F(ConsoleStart, IdsFollowTheGeneralOrderWithTheConsoleLast)
{
    FullProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeZelvanObjects& objects = console.GetZelvanObjects();
    const int R = static_cast<int>(console.GetResourceMan()->Resources().Count());
    const int D = static_cast<int>(console.GetIODeviceManager()->IODevices().Count());
    EXPECT_EQ(D, 3); // the project's device and the two remote-control devices
    ASSERT_EQ(static_cast<int>(objects.Count()), R + D + 2 + 2 + 3 + 2 + 1);
    for (int i = 0; i < static_cast<int>(objects.Count()); i++)
        if (objects.Get(i) != nullptr)
        {
            EXPECT_EQ(objects.Get(i)->GetId(), 100 + i) << i;
        }
    EXPECT_EQ(objects.Get(static_cast<int>(objects.Count()) - 1), &console);
    EXPECT_EQ(console.GetId(), 100 + R + D + 9);
    EXPECT_EQ(FindEffect(console, "era")->GetId(), 100 + R + D);
    EXPECT_EQ(FindEffect(console, "dbg")->GetId(), 100 + R + D + 2);
    EXPECT_EQ(FindEffect(console, "a")->GetId(), 100 + R + D + 4);
    EXPECT_EQ(objects.Get(R + D + 5), nullptr); // the "nil" slot
    EXPECT_EQ(FindEffect(console, "lan")->GetId(), 100 + R + D + 7);

    // Lookups.
    EXPECT_EQ(console.GetObjectId("b"), 100 + R + D + 6);
    EXPECT_EQ(console.GetObjectByIdx(100 + R + D + 6), FindEffect(console, "b"));
    EXPECT_EQ(console.GetObjectByIdx(99), nullptr);
    EXPECT_TRUE(console.LabelNameExists("dev"));
    EXPECT_TRUE(console.LabelNameExists("zelvanapioscout"));
    EXPECT_FALSE(console.LabelNameExists("nobody"));
    EXPECT_EQ(console.RelativeToGeneralIndex(1, ZE_ZOB_POSTEFFECT), R + D + 3);
    EXPECT_EQ(console.RelativeToGeneralIndex(0, ZE_ZOB_MASTEREFFECT), R + D + 7);
    EXPECT_EQ(console.RelativeToGeneralIndex(42, ZE_ZOB_CONSOLE), R + D + 9);
    TakeLog();
    EXPECT_EQ(console.RelativeToGeneralIndex(0, static_cast<zeZelvanObjectType>(7)), -1);
    EXPECT_TRUE(
        LoggedExactly(TakeLog(), "Error! zeConsole::RelativeToGeneralIndex > type not found"));

    // A pending remote-control request follows its sender to its new id.
    zeIODevice* receiver = FindDevice(console, "zelvanapioscin");
    const int oldId = receiver->GetId();
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    console.Update(); // the start-up description goes
    zeDatas* payload = new zeDatas();
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, oldId, 0, 0,
                            ZE_DATAMESSAGE, payload));
    console.GetEffectManager().Effects().Add(nullptr); // nothing before the devices moves
    console.GetResourceMan()->Resources().Insert(0, nullptr);
    console.UpdateZelvanIds();
    EXPECT_EQ(receiver->GetId(), oldId + 1);
    EXPECT_EQ(events->First()->m_iReserved0, oldId + 1);
    console.GetResourceMan()->Resources().Remove(0);
    // The request goes with its event, as the receiver takes back its own
    // (a request still on the list at the end is the console's to drop).
    zeEvent* posted = events->First();
    posted->m_pPointer = nullptr;
    events->Delete(posted);
    delete payload;
}

TEST_F(ConsoleStart, ConnectionsResolveByLabelAndReportWhatDoesNot)
{
    // "a" sends to "b"'s alpha, to a missing object and to a missing inlet;
    // "b" sends to "dup", which two objects carry: the later one wins.
    WriteObject("fxa", Param("outlet", "OUTLET",
                             Val({"out", "NUMBER", "b", "alpha", "ghost", "alpha"}) +
                                 Val({"out2", "NUMBER", "b", "nosuchinlet"})));
    WriteObject("fxb", Param("outlet", "OUTLET", Val({"out", "NUMBER", "dup", "alpha"})));
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                       {"consoletesteffect", "fxb", "b", "0", "1"},
                       {"consoletesteffect", "fxc", "dup", "0", "1"}};
    lists["posteffect"] = {{"consoletestpost", "post", "dup", "0", "1"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    const std::vector<std::string> lines = TakeLog();

    zeEffect* a = FindEffect(console, "a");
    zeEffect* b = FindEffect(console, "b");
    zeOutlet* out = a->GetOutlets().Get(a->GetOutletIndex("out"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetConnections().Count(), 2u);
    zeConnection* toB = out->GetConnections().Get(0);
    EXPECT_EQ(toB->GetDestinationZelvanId(), b->GetId());
    EXPECT_EQ(toB->GetDestinationConnectorId(),
              b->GetInlets().Get(b->GetInletIndex("alpha"))->GetConnectorId());
    EXPECT_EQ(out->GetConnections().Get(1)->GetDestinationZelvanId(), -1);
    EXPECT_TRUE(LoggedExactly(lines, "Error! zeConsole::LoadConnections > From Object <a> to "
                                     "Object <ghost> object label not found"));
    EXPECT_TRUE(LoggedExactly(lines, "Error! zeConsole::LoadConnections > From Object <a> to "
                                     "Object <b> Inlet <nosuchinlet> connector label not found"));

    // The effect "dup" comes after the post-effect "dup" in the object list.
    zeOutlet* fromB = b->GetOutlets().Get(b->GetOutletIndex("out"));
    zeEffect* dup = console.GetEffectManager().Effects().Get(2);
    EXPECT_EQ(fromB->GetConnections().Get(0)->GetDestinationZelvanId(), dup->GetId());
    EXPECT_GT(dup->GetId(), console.GetEffectManager().PostEffects().Get(0)->GetId());

    // Logged once more, the repeats are told when another line comes.
    zeAbstract::ZEDebug2->Log("ConsoleStart::Test > connections made");
    const std::vector<std::string> log = LogFileLines(ReadFile("zelvanlog.txt"));
    EXPECT_TRUE(Logged(log, "zeConsole::LoadConnections > Object <a> Outlet <out> connected "
                            "succesfully to Object <b> Inlet <alpha>"));
    EXPECT_EQ(CountLogged(log, "Outlet <out> connected succesfully to Object <dup>"), 2);
}

TEST_F(ConsoleStart, RemoteControlDevicesAreAddedWhenMissing)
{
    // No device in the project: both are made, the receiver first, their
    // files written on the loopback address.
    std::filesystem::remove(data + "/zelvanapioscin.cfg");
    std::filesystem::remove(data + "/zelvanapioscout.cfg");
    WriteProject();
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeIODevicesArray& devices = console.GetIODeviceManager()->IODevices();
        ASSERT_EQ(devices.Count(), 2u);
        EXPECT_TRUE(devices.Get(0)->GetLabelName() == "zelvanapioscin");
        EXPECT_TRUE(devices.Get(0)->GetConfigName() == "zelvanapioscin");
        EXPECT_TRUE(devices.Get(1)->GetLabelName() == "zelvanapioscout");
        EXPECT_EQ(devices.Get(0)->GetZobDefinition().GetZobIndex().GetValueIndex(), 0);
        EXPECT_EQ(devices.Get(1)->GetZobDefinition().GetZobIndex().GetValueIndex(), 1);
        EXPECT_TRUE(devices.Get(0)->Activated());
        EXPECT_TRUE(devices.Get(1)->Activated());
        // The receiver the console made listens on the loopback address.
        EXPECT_TRUE(devices.Get(0)->GetConfig().Text(zeText0("hosts")) == "127.0.0.1");
        EXPECT_EQ(devices.Get(0)->GetConfig().Int(zeText0("port")), 3334);
        EXPECT_TRUE(devices.Get(1)->GetConfig().Text(zeText0("hosts")) == "127.0.0.1");
        EXPECT_EQ(devices.Get(1)->GetConfig().GetValue(zeText0("hosts"), -1).GetSubValue(1).Int(),
                  3335);

        // A restart adds them once again, not twice.
        console.ConsoleState().reinit = 1;
        EXPECT_EQ(console.Interaction(), 1);
        EXPECT_EQ(console.GetIODeviceManager()->IODevices().Count(), 2u);
    }

    // An existing file is used as it is.
    WriteConfig("zelvanapioscin",
                ConfigFile("zelvanapioscin", Param("hosts", "TEXT", Val({"10.1.2.3"})) +
                                                 Param("port", "NUM", Val({"4444"}))));
    const std::string before = ReadFile(data + "/zelvanapioscin.cfg");
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        EXPECT_TRUE(FindDevice(console, "zelvanapioscin")->GetConfig().Text(zeText0("hosts")) ==
                    "10.1.2.3");
    }
    EXPECT_EQ(ReadFile(data + "/zelvanapioscin.cfg"), before);

    // Project devices that count as the remote-control devices, and one
    // that does not.
    const std::string port3334 = Param("port", "NUM", "<VAL>" + D("3334", "INT") + "</VAL>");
    const std::string port9000 = Param("port", "NUM", "<VAL>" + D("9000", "INT") + "</VAL>");
    const std::string loopback = Param("hosts", "TEXT", Val({"127.0.0.1"}));
    WriteConfig("myin", ConfigFile("myin", loopback + port3334));
    WriteConfig("myout",
                ConfigFile("myout", Param("hosts", "TEXT",
                                          "<VAL>" + D("127.0.0.1") + D("3335", "INT") + "</VAL>")));
    WriteConfig("other", ConfigFile("other", loopback + port9000));
    const struct
    {
        std::vector<Entry> devices;
        std::vector<std::string> labels;
    } cases[] = {
        {{{"oscreceiver", "myin", "myin"}, {"oscsender", "myout", "myout"}}, {"myin", "myout"}},
        {{{"oscreceiver", "other", "zelvanapioscin"}}, {"zelvanapioscin", "zelvanapioscout"}},
        {{{"oscreceiver", "other", "other"}}, {"other", "zelvanapioscin", "zelvanapioscout"}},
    };
    for (const auto& c : cases)
    {
        lists["devices"] = c.devices;
        WriteProject();
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeIODevicesArray& devices = console.GetIODeviceManager()->IODevices();
        ASSERT_EQ(devices.Count(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); i++)
            EXPECT_TRUE(devices.Get(static_cast<int>(i))->GetLabelName() == c.labels[i].c_str())
                << c.labels[i];
    }
}

// A sender of remote-control replies aimed at a receiver that runs requests
// is told at the start: every reply would come back as a request and be
// answered again without end. The port is one the system had free.
TEST_F(ConsoleStart, AReplySenderAimedAtARequestReceiverIsTold)
{
    int port = 0;
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof(a);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n), 0);
        port = ntohs(a.sin_port);
        close(fd);
    }
    const std::string p = std::to_string(port);
    const std::string other = std::to_string(port + 1);
    const struct
    {
        const char* receiverHost;
        const char* processes;
        const char* senderHost;
        std::string senderPort;
        const char* sends;
        bool told;
    } cases[] = {
        {"127.0.0.1", "1", "127.0.0.1", p, "1", true},
        {"0.0.0.0", "1", "localhost", p, "1", true},
        {"127.0.0.1", "1", "127.0.0.1", other, "1", false}, // another port
        {"127.0.0.1", "0", "127.0.0.1", p, "1", false},     // runs no requests
        {"127.0.0.1", "1", "127.0.0.1", p, "0", false},     // sends no replies
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.receiverHost) + " " + c.processes + " " + c.senderHost + ":" +
                     c.senderPort + " " + c.sends);
        WriteConfig(
            "loopin",
            ConfigFile("loopin", Param("hosts", "TEXT", Val({c.receiverHost})) +
                                     Param("port", "NUM", "<VAL>" + D(p, "INT") + "</VAL>") +
                                     Param("process_zelvan_api", "NUM",
                                           "<VAL>" + D(c.processes, "INT") + "</VAL>")));
        WriteConfig("loopout",
                    ConfigFile("loopout", Param("hosts", "TEXT",
                                                "<VAL>" + D(c.senderHost) + D(c.senderPort, "INT") +
                                                    "</VAL>") +
                                              Param("send_zelvan_api", "NUM",
                                                    "<VAL>" + D(c.sends, "INT") + "</VAL>")));
        lists["devices"] = {{"oscreceiver", "loopin", "loopin"},
                            {"oscsender", "loopout", "loopout"}};
        WriteProject();
        TakeLog();
        {
            zeConsole console;
            ASSERT_TRUE(Start(console));
        }
        const std::string line = "Warning! zeConsole::AddZelvanAPIDevices > loopout sends the "
                                 "remote-control replies to " +
                                 std::string(c.senderHost) + ":" + p +
                                 ", where loopin runs requests: every reply would come back as "
                                 "a request and be answered again without end";
        EXPECT_EQ(LoggedExactly(TakeLog(), line), c.told) << line;
    }
}

// A TUIO sender aimed where a TUIO receiver of the same project listens is
// told at the start: it forwards the receiver's touches, which would come
// back as another sender's cursors and multiply every frame.
TEST_F(ConsoleStart, ATuioSenderAimedAtItsOwnReceiverIsTold)
{
    const struct
    {
        const char* receiverHost; // "" leaves the receiver's host unset
        const char* senderHost;
        const char* senderPort;
        bool told;
    } cases[] = {
        {"", "127.0.0.1", "7773", true},              // loopback, the receiver's default
        {"0.0.0.0", "localhost", "7773", true},       // every address
        {"", "127.0.0.1", "3333", false},             // another port
        {"192.168.7.20", "127.0.0.1", "7773", false}, // another address
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.receiverHost) + " " + c.senderHost + ":" + c.senderPort);
        std::string receiver = Param("port", "NUM", "<VAL>" + D("7773", "INT") + "</VAL>");
        if (*c.receiverHost != '\0')
            receiver += Param("host", "TEXT", Val({c.receiverHost}));
        WriteConfig("touchin", ConfigFile("touchin", receiver));
        WriteConfig("touchout",
                    ConfigFile("touchout",
                               Param("port", "NUM", "<VAL>" + D(c.senderPort, "INT") + "</VAL>") +
                                   Param("host", "TEXT", Val({c.senderHost}))));
        lists["devices"] = {{"tuioreceiver", "touchin", "touchin"},
                            {"tuiosender", "touchout", "touchout"}};
        WriteProject();
        TakeLog();
        {
            zeConsole console;
            ASSERT_TRUE(Start(console));
        }
        const std::string line =
            "Warning! zeConsole::LoadIODevices > touchout sends its touches to " +
            std::string(c.senderHost) +
            ":7773, where touchin receives TUIO: "
            "every touch would come back as another sender's and be sent "
            "again, more every frame";
        EXPECT_EQ(LoggedExactly(TakeLog(), line), c.told) << line;
    }
}

TEST_F(ConsoleStart, MissingPluginsLeaveEmptySlotsAndTheStartGoesOn)
{
    std::filesystem::remove(modules.Path("iodevices", "oscreceiver"));
    std::filesystem::remove(modules.Path("iodevices", "oscsender"));
    std::filesystem::remove(modules.Path("effects", "consoletesteffect"));
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"}};
    lists["mastereffect"] = {{"nosuchmaster", "mst", "m"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(LoggedExactly(
        lines, "Error! zeConsole::LoadIODevices > Couldn't create the device:zelvanapioscin"));
    EXPECT_TRUE(LoggedExactly(
        lines, "Error! zeConsole::LoadIODevices > Couldn't create the device:zelvanapioscout"));
    EXPECT_TRUE(LoggedExactly(
        lines, "Error! zeConsole::LoadMasterEffects > Couldn't load specific Master-Effect:"
               "nosuchmaster"));
    EXPECT_EQ(console.GetIODeviceManager()->IODevices().Count(), 0u);
    EXPECT_EQ(console.GetEffectManager().Effects().Count(), 1u);
    EXPECT_EQ(console.GetEffectManager().Effects().Get(0), nullptr);
    EXPECT_EQ(console.GetEffectManager().MasterEffects().Count(), 1u);
    EXPECT_TRUE(console.Initialized());
}

TEST_F(ConsoleStart, EffectsFollowTheirEntriesAndFailuresAreReported)
{
    WriteObject("fxfail");
    lists["effect"] = {{"consoletesteffect", "fxa", "on", "-1", "1"},
                       {"consoletesteffect", "fxb", "off", "2", "0"},
                       {"consoletesteffect", "fxfail", "broken", "0", "1"}};
    lists["mastereffect"] = {{"consoletestmaster", "mst", "m", "0", "0"}};
    WriteProject();
    CountingConsole console;
    ASSERT_TRUE(Start(console));
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(FindEffect(console, "on")->Activated());
    // Preconfig -1 leaves the effect on the one it loaded with.
    EXPECT_EQ(FindEffect(console, "on")->GetConfig().GetCurrentPreConf(), 0);
    EXPECT_FALSE(FindEffect(console, "off")->Activated());
    EXPECT_EQ(FindEffect(console, "off")->GetConfig().GetCurrentPreConf(), 2);
    EXPECT_FALSE(FindEffect(console, "broken")->Activated());
    EXPECT_TRUE(LoggedExactly(lines, "Error! Error Initializing Effect: consoletesteffect Label: "
                                     "broken Cfg: fxfail"));
    EXPECT_TRUE(FindEffect(console, "m")->Activated());

    // With one master effect, finishing draws one frame.
    console.m_Draws = 0;
    console.Finish();
    EXPECT_EQ(console.m_Draws, 1);
}

TEST_F(ConsoleStart, RestartRepeatsTheHostsStartWithItsManagers)
{
    FullProject();
    zeIODeviceManager devices;
    devices.Init();
    zeResourceManager resources;
    CountingConsole console;
    ASSERT_TRUE(
        Start(console, &devices, &resources, RENDERMANAGER_MODE_NORMAL, 640, 360, 320, 180));
    EXPECT_FALSE(console.OwnsIODeviceManager());
    EXPECT_TRUE(console.ExternalResources());
    TakeLog();

    console.ConsoleState().reinit = 1;
    EXPECT_EQ(console.Interaction(), 1);
    EXPECT_EQ(console.ConsoleState().reinit, 0);
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(console.Initialized());
    EXPECT_EQ(console.GetIODeviceManager(), &devices);
    EXPECT_EQ(console.GetResourceMan(), &resources);
    EXPECT_TRUE(console.ExternalResources());
    EXPECT_FALSE(console.OwnsIODeviceManager());
    EXPECT_EQ(CountLogged(lines, " data path: " + data + " config: " + project +
                                     " render mode: 0 screen size: 640x360 render size: 320x180"),
              1);
    EXPECT_TRUE(resources.GetDataMan()->GetDataPath() == data.c_str());
    EXPECT_NE(FindEffect(console, "a"), nullptr);

    // Asked to quit, Interaction says so; without managers there is no
    // frame to run.
    console.ConsoleState().quit = 1;
    EXPECT_EQ(console.Interaction(), 0);
    console.Finish();
    EXPECT_EQ(console.Interaction(), -1);

    // A console that made its own managers makes new ones on a restart and
    // leaves none behind (the sanitizer build checks the leaks). One console
    // at a time: consoles of one process share the plug-in libraries.
    {
        zeConsole own;
        ASSERT_TRUE(Start(own));
        own.ConsoleState().reinit = 1;
        own.Interaction();
        EXPECT_TRUE(own.Initialized());
        EXPECT_TRUE(own.OwnsIODeviceManager());
        EXPECT_FALSE(own.ExternalResources());
    }

    // After a start with a lent resource manager, a start of its own owns
    // its manager.
    zeConsole mixed;
    ASSERT_TRUE(Start(mixed, nullptr, &resources));
    mixed.Finish();
    ASSERT_TRUE(Start(mixed));
    EXPECT_FALSE(mixed.ExternalResources());
}

TEST_F(ConsoleStart, ADeviceManagerSetAfterInitIsNeverDeleted)
{
    WriteProject();
    zeIODeviceManager* lent = new zeIODeviceManager();
    lent->Init();
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeIODeviceManager* own = console.GetIODeviceManager();
        console.SetIODeviceManager(nullptr);
        EXPECT_EQ(console.GetIODeviceManager(), own);
        console.SetIODeviceManager(lent);
        EXPECT_EQ(console.GetIODeviceManager(), lent);
        EXPECT_FALSE(console.OwnsIODeviceManager());
        // The devices of the replaced manager are still alive and listed.
        EXPECT_NE(console.GetObjectByIdx(console.GetObjectId("zelvanapioscin")), nullptr);
    }
    // Still the host's: usable, and deleted by the host.
    EXPECT_NE(lent->GetEvents(), nullptr);
    delete lent;
}

TEST_F(ConsoleStart, ConsoleScriptParameterStandsInForScript)
{
    params["consolescript"] = {{"console.lua"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    EXPECT_EQ(console.GetScriptParamIndex(), console.GetConfig().GetParamIndex("consolescript"));
    EXPECT_GE(console.GetScriptParamIndex(), 0);

    // A project that names a script in "script" keeps it.
    params["script"] = {{"main.lua"}};
    WriteProject();
    zeConsole named;
    console.Finish();
    ASSERT_TRUE(Start(named));
    EXPECT_EQ(named.GetScriptParamIndex(), named.GetConfig().GetParamIndex("script"));
}

TEST_F(ConsoleStart, SceneChildrenTakeIdsFromTenThousandAndReceiveConnections)
{
    // A scene with one child effect; "a" sends to the child.
    WriteConfig(
        "scn",
        ConfigFile("scene", Param("alpha", "ALPHA", "<VAL>" + D("1", "FUNCTION") + "</VAL>") +
                                Param("effect", "ZELVANOBJECT",
                                      "<VAL>" + D("consoletesteffect") + D("fxc") + D("child") +
                                          D("0", "INT") + D("1", "INT") + "</VAL>")));
    WriteObject("fxa", Param("outlet", "OUTLET", Val({"out", "NUMBER", "child", "alpha"})));
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                       {"scene", "scn", "scn", "0", "1"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));

    zeZelvanObjects& scene = console.GetSceneObjects();
    ASSERT_EQ(scene.Count(), 1u);
    zeZelvanObject* child = scene.Get(0);
    EXPECT_TRUE(child->GetLabelName() == "child");
    EXPECT_EQ(child->GetId(), 10000);
    EXPECT_EQ(child->GetZobDefinition().GetZelvanFatherId(), FindEffect(console, "scn")->GetId());
    EXPECT_TRUE(console.LabelNameExists("child"));
    EXPECT_EQ(console.GetObjectId("child"), 10000);
    EXPECT_EQ(console.GetObjectByIdx(10000), child);
    EXPECT_EQ(console.GetObjectByIdx(10001), nullptr);

    zeEffect* a = FindEffect(console, "a");
    zeConnection* connection =
        a->GetOutlets().Get(a->GetOutletIndex("out"))->GetConnections().Get(0);
    EXPECT_EQ(connection->GetDestinationZelvanId(), 10000);
    EXPECT_EQ(connection->GetDestinationConnectorId(),
              child->GetInlets().Get(child->GetInletIndex("alpha"))->GetConnectorId());
}

TEST_F(ConsoleStart, LoadObjectsRunsEveryKindAsEffects)
{
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"}, {"nil", "fxnil", "n"}};
    WriteProject();
    CountingConsole console;
    ASSERT_TRUE(Start(console));
    const unsigned effects = console.GetEffectManager().Effects().Count();
    TakeLog();
    console.m_Draws = 0;
    console.LoadObjects(static_cast<zeZelvanObjectType>(-1));
    const std::vector<std::string> lines = TakeLog();
    EXPECT_EQ(CountLogged(lines, "zeConsole::LoadObjects > Loading Object configs..."), 7);
    EXPECT_EQ(CountLogged(lines, "zeConsole::LoadObjects > Effects loaded !"), 7);
    EXPECT_TRUE(LoggedExactly(lines, "zeConsole::LoadObjects > Objects number: 2"));
    EXPECT_TRUE(LoggedExactly(lines, "zeConsole::LoadObjects > " + data + "/fxa.cfg"));
    // The effect list's two entries once more: an effect and an empty slot.
    EXPECT_EQ(console.GetEffectManager().Effects().Count(), effects + 2);
    EXPECT_EQ(console.GetEffectManager().Effects().Get(static_cast<int>(effects) + 1), nullptr);
    EXPECT_EQ(console.m_Draws, 2);
}
