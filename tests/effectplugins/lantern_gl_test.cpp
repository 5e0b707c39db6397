// The lantern master effect on real GL: its actions on the project's lists
// (effects off, pre- and post-effects cleared down to "erase", the other
// master effects toggled), each walk ending at the list's first empty slot,
// and the indicator square at the bottom left while the last master effect
// reached is off.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "console/zeConsoleState.h"
#include "effectplugins/ze_effect_rig.h"
#include "resources/zeDataManager.h"
#include "mastereffects/lantern/zeMasterEffectLantern.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::EffectRig;
using zetest::Named;

class NamedMaster : public Named<zeMasterEffect>
{
public:
    explicit NamedMaster(const char* name) : Named<zeMasterEffect>(name) {}
    void Interaction(zeIODeviceManager*) override {}
};

class Lantern : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(256, 256, 256, 256));
        ASSERT_NE(rig.Keys(), nullptr);
        // Actions 6, 7 and 8 on keys 6, 7 and 8; 0 to 5 on keys 0 to 5.
        rig.WriteConfig("lantern", ConfigFile("lantern", Codes({{"quit", "k0"},
                                                                {"pause", "k1"},
                                                                {"second", "k2"},
                                                                {"none", "k3"},
                                                                {"further", "k4"},
                                                                {"limiter", "k5"},
                                                                {"effectsoff", "k6"},
                                                                {"clear", "k7"},
                                                                {"masters", "k8"}})));
        lantern = static_cast<zeMasterEffectLantern*>(
            rig.Load(ZE_ZOB_MASTEREFFECT, "lantern", "lantern"));
        ASSERT_NE(lantern, nullptr);
        ASSERT_EQ(lantern->GetDeviceCodesCount(), 9);
        lantern->Set(&rig.Effects(), &console);
        // The console activates the lantern as soon as it is made.
        lantern->Activate();
    }
    void Tap(int n)
    {
        rig.Press(n, 1);
        lantern->Interaction(&rig.Devices());
        rig.Press(n, 0);
    }
    bool Indicator()
    {
        unsigned char p[4];
        rig.Pixel(0, 0, p);
        return p[0] > 200 && p[1] < 60 && p[2] > 100 && p[2] < 160;
    }

    // Declared before the rig: the rig's lists point at them until it goes.
    Named<zePreEffect> erase{"erase"};
    Named<zePreEffect> upper{"Erase"};
    Named<zePreEffect> other{"reflector"};
    Named<zePostEffect> post{"debug"};
    Named<zeEffect> first{"first"};
    Named<zeEffect> last{"last"};
    NamedMaster a{"A"};
    NamedMaster b{"B"};
    NamedMaster board{"recallboard"};
    zeConsoleState console;
    EffectRig rig;
    zeMasterEffectLantern* lantern = nullptr;
};

TEST_F(Lantern, TogglesTheOtherMasterEffectsAndShowsTheIndicator)
{
    zeEffectManager& m = rig.Effects();
    ASSERT_TRUE(m.AddEffect(&a));
    ASSERT_TRUE(m.AddEffect(&b));
    ASSERT_TRUE(m.AddEffect(&board));
    ASSERT_TRUE(lantern->Activated());

    // [lantern, A, B, recallboard]: A and B go off; the last one reached,
    // recallboard, is on: no indicator.
    Tap(8);
    EXPECT_FALSE(a.Activated());
    EXPECT_FALSE(b.Activated());
    EXPECT_TRUE(board.Activated());
    EXPECT_TRUE(lantern->Activated());
    EXPECT_FALSE(lantern->ShowsIndicator());
    rig.Clear(0.0f, 0.0f, 0.0f);
    rig.Draw(lantern);
    EXPECT_FALSE(Indicator());

    // With recallboard off, the walk ends on it: the indicator shows.
    board.Deactivate();
    Tap(8);
    EXPECT_TRUE(a.Activated());
    EXPECT_TRUE(b.Activated());
    EXPECT_FALSE(board.Activated());
    EXPECT_TRUE(lantern->ShowsIndicator());
    rig.Clear(0.0f, 0.0f, 0.0f);
    rig.Draw(lantern);
    EXPECT_TRUE(Indicator());
    unsigned char p[4];
    rig.Pixel(20, 20, p);
    EXPECT_EQ(p[0], 0);

    // An empty slot ends the walk: what follows it stays as it was.
    m.MasterEffects().Insert(1, nullptr);
    Tap(8);
    EXPECT_TRUE(a.Activated());
    EXPECT_TRUE(b.Activated());
    EXPECT_FALSE(lantern->ShowsIndicator());
    m.MasterEffects().Remove(1);
}

TEST_F(Lantern, ClearsDownToEraseAndSwitchesEffectsOffUpToAnEmptySlot)
{
    zeEffectManager& m = rig.Effects();
    for (zeEffect* e : {static_cast<zeEffect*>(&erase), static_cast<zeEffect*>(&upper),
                        static_cast<zeEffect*>(&other), static_cast<zeEffect*>(&post)})
        ASSERT_TRUE(m.AddEffect(e));

    // Only the exact name "erase" comes back on.
    Tap(7);
    EXPECT_TRUE(erase.Activated());
    EXPECT_FALSE(upper.Activated());
    EXPECT_FALSE(other.Activated());
    EXPECT_FALSE(post.Activated());

    // [first, empty, last]: the walk stops at the empty slot.
    ASSERT_TRUE(m.AddEffect(&first));
    m.Effects().Add(nullptr);
    ASSERT_TRUE(m.AddEffect(&last));
    Tap(6);
    EXPECT_FALSE(first.Activated());
    EXPECT_TRUE(last.Activated());

    // The console's actions and the unused ones change no list.
    for (int k : {0, 1, 2, 3, 4, 5})
        Tap(k);
    EXPECT_TRUE(last.Activated());
    EXPECT_TRUE(erase.Activated());
}

TEST_F(Lantern, EndsTheProgramAndTogglesTheConsoleSwitches)
{
    // Each toggle turns its switch on and, fired again, off; no other field
    // of the console state moves. A status of -1 fires like 1.
    struct Case
    {
        int action;
        ZEswitch zeConsoleState::*field;
    };
    const Case cases[] = {{1, &zeConsoleState::pause},
                          {2, &zeConsoleState::auxswitch1},
                          {4, &zeConsoleState::auxswitch2},
                          {5, &zeConsoleState::framelimiter}};
    auto switches = [this]
    {
        return std::vector<int>{console.pause,      console.auxswitch1,
                                console.auxswitch2, console.framelimiter,
                                console.stereodraw, console.reinit,
                                console.quit,       static_cast<int>(console.fps)};
    };
    const std::vector<int> initial = switches();
    EXPECT_EQ(initial, (std::vector<int>{-1, -1, -1, -1, -1, 0, 0, 30}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        Tap(c.action);
        EXPECT_EQ(console.*c.field, ZE_ON);
        std::vector<int> expected = initial;
        expected[static_cast<size_t>(&c - cases)] = ZE_ON;
        EXPECT_EQ(switches(), expected);
        rig.Press(c.action, -1);
        lantern->Interaction(&rig.Devices());
        rig.Press(c.action, 0);
        EXPECT_EQ(switches(), initial);
    }

    // 3 does nothing; 0 sets the finish flag and nothing else.
    Tap(3);
    EXPECT_EQ(switches(), initial);
    Tap(0);
    EXPECT_EQ(console.quit, 1);
    console.quit = 0;
    EXPECT_EQ(switches(), initial);

    // Without the console's state no action fires, not even on the lists.
    lantern->Set(&rig.Effects(), nullptr);
    ASSERT_TRUE(rig.Effects().AddEffect(&first));
    Tap(1);
    Tap(6);
    EXPECT_EQ(switches(), initial);
    EXPECT_TRUE(first.Activated());
}

// The console with a project of a key device and the lantern: the lantern is
// started with the project, binds its codes to the device's keys, and its
// action 0 makes the console's interaction step return 0.
TEST(LanternConsole, QuitMakesTheConsolesInteractionReturnZero)
{
    namespace fs = std::filesystem;
    zetest::GLContext gl(64, 64);
    ASSERT_TRUE(gl.ok());

    // Only the lantern and the key device in the modules folder: the
    // remote-control devices would open the remote API's fixed ports.
    zetest::TempDir modules;
    fs::create_directories(modules.path() / "mastereffects");
    fs::create_directories(modules.path() / "iodevices");
    fs::create_symlink(std::string(ZE_TEST_RUN_PLUGIN_DIR) + "/mastereffects/lantern.so",
                       modules.path() / "mastereffects/lantern.so");
    fs::create_symlink(std::string(ZE_TEST_PLUGIN_DIR) + "/iodevices/zetestkeys.so",
                       modules.path() / "iodevices/zetestkeys.so");
    const zeText0 savedModules = zeDataManager::GetModulesDir();
    zeDataManager::GetModulesDir() = modules.str().c_str();

    zetest::TempDir folder;
    const std::string data = folder / "data";
    fs::create_directories(data);
    auto entry = [](const std::string& plugin, const std::string& config)
    {
        return "<VAL>" + zetest::D(plugin) + zetest::D(config) + zetest::D(config) +
               zetest::D("0", "INT") + zetest::D("1", "INT") + zetest::D("") + "</VAL>";
    };
    zetest::WriteFile(
        data + "/project.zel",
        ConfigFile("console",
                   zetest::Param("devices", "ZELVANOBJECT", entry("zetestkeys", "keys")) +
                       zetest::Param("mastereffect", "ZELVANOBJECT", entry("lantern", "lantern"))));
    zetest::WriteFile(data + "/keys.cfg", ConfigFile("zetestkeys", ""));
    zetest::WriteFile(data + "/lantern.cfg",
                      ConfigFile("lantern", Codes({{"quit", "k0"}, {"pause", "k1"}})));

    {
        zeConsole console;
        ASSERT_TRUE(console.Init("", data.c_str(), (data + "/project.zel").c_str(), nullptr,
                                 nullptr, RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64,
                                 reinterpret_cast<zeWindowHandle>(gl.window()), gl.display()));
        ASSERT_EQ(console.GetLanternMasterEffect(), 0);
        zeEffect* lantern = console.GetEffectManager().MasterEffects().Get(0);
        ASSERT_NE(lantern, nullptr);
        EXPECT_TRUE(lantern->Activated());
        EXPECT_EQ(lantern->GetDeviceCodesCount(), 2);
        zeIODeviceManager* devices = console.GetIODeviceManager();
        ASSERT_NE(devices, nullptr);
        ASSERT_GE(devices->IODevices().Count(), 1u);
        zeIODevice* keys = devices->IODevices().Get(0);
        ASSERT_NE(keys, nullptr);
        ASSERT_TRUE(keys->GetName() == "zetestkeys");

        EXPECT_EQ(console.Interaction(), 1);
        // The lantern reacts to the devices in the console's interaction
        // step; it is called here as that step calls it.
        keys->SetStatus(1, 1);
        lantern->Interaction(devices);
        keys->SetStatus(1, 0);
        EXPECT_EQ(console.ConsoleState().pause, ZE_ON);
        EXPECT_EQ(console.Interaction(), 1);

        keys->SetStatus(0, 1);
        lantern->Interaction(devices);
        EXPECT_EQ(console.Interaction(), 0);
        EXPECT_EQ(console.Interaction(), 0);
    }
    zeDataManager::GetModulesDir() = savedModules;
}

TEST(LanternAlone, DoesNothingWithoutAnEffectManager)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    rig.WriteConfig("lantern", ConfigFile("lantern", Codes({{"a"}, {"b"}})));
    zeEffect* e = rig.Make(ZE_ZOB_MASTEREFFECT, "lantern", "lantern");
    ASSERT_NE(e, nullptr);
    static_cast<zeMasterEffect*>(e)->Set(nullptr, nullptr);
    EXPECT_FALSE(e->Init());
    e->Interaction(&rig.Devices());
    // Its definition declares "codes", so a file without one still loads.
    static_cast<zeMasterEffect*>(e)->Set(&rig.Effects(), nullptr);
    rig.WriteConfig("bare", ConfigFile("lantern", ""));
    zeEffect* bare = rig.Make(ZE_ZOB_MASTEREFFECT, "lantern", "bare");
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->Init());
    EXPECT_GE(bare->GetConfig().GetParamIndex("codes"), 0);
    bare->LoadCodes(&rig.Devices());
    bare->Interaction(&rig.Devices());
}

} // namespace
