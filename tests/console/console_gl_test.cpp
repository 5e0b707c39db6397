// The console under a real GL context: the shipped default project starts
// with the rendering managers, and a restart hands the host's sizes, mode and
// window handles to the new managers again.
#include <gtest/gtest.h>

#include <filesystem>

#include "render/zeGuiManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"

using namespace zetest;

namespace fs = std::filesystem;

TEST(ConsoleGL, ShippedDefaultProjectStarts)
{
    GLContext gl(320, 240);
    ASSERT_TRUE(gl.ok());

    // The shipped data folder, and the built plug-ins but the devices (the
    // remote-control devices open the fixed ports of the remote API).
    TempDir work;
    zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data", work / "data");
    const std::string plugins = std::string(ZE_TEST_RUN_DIR) + "/plugins";
    fs::create_directories(work / "plugins");
    if (fs::exists(plugins))
        for (const auto& kind : fs::directory_iterator(plugins))
            if (kind.path().filename() != "iodevices")
                fs::copy(kind.path(), work / ("plugins/" + kind.path().filename().string()),
                         fs::copy_options::recursive);
    const zeText0 savedModules = zeDataManager::GetModulesDir();
    zeDataManager::GetModulesDir() = (work / "plugins").c_str();
    TakeLog();

    {
        zeConsole console;
        const std::string data = work / "data";
        ASSERT_TRUE(console.Init("", data.c_str(), (data + "/console.zel").c_str(), nullptr,
                                 nullptr, RENDERMANAGER_MODE_NORMAL, 320, 240, 320, 240,
                                 reinterpret_cast<zeWindowHandle>(gl.window()), gl.display()));
        const std::vector<std::string> lines = TakeLog();
        // Every console parameter is in the project: no binding complaint.
        EXPECT_FALSE(Logged(lines, "parameter \""));
        EXPECT_FALSE(Logged(lines, "Error Initializing Effect"));
        EXPECT_FALSE(Logged(lines, "Config File doesn't exist"));

        // The project's sizes reach the render manager.
        zeRenderManager* render = console.GetResourceMan()->GetRenderMan();
        ASSERT_NE(render, nullptr);
        EXPECT_TRUE(render->Initialized());
        EXPECT_EQ(render->RenderWidth(), 800);
        EXPECT_EQ(render->RenderHeight(), 600);
        EXPECT_EQ(render->ScreenWidth(), 800);

        // The built-in scene, the particles over it, the status line and
        // the lantern: each started and on, and found by its id.
        zeEffectManager& effects = console.GetEffectManager();
        ASSERT_EQ(effects.Effects().Count(), 2u);
        ASSERT_EQ(effects.PostEffects().Count(), 1u);
        ASSERT_EQ(effects.MasterEffects().Count(), 1u);
        const std::pair<zeEffect*, const char*> shipped[] = {
            {effects.Effects().Get(0), "scene"},
            {effects.Effects().Get(1), "plainswarm"},
            {effects.PostEffects().Get(0), "debug"},
            {effects.MasterEffects().Get(0), "lantern"}};
        for (const auto& [effect, plugin] : shipped)
        {
            SCOPED_TRACE(plugin);
            ASSERT_NE(effect, nullptr);
            EXPECT_TRUE(effect->GetName() == plugin);
            EXPECT_TRUE(effect->Activated());
            EXPECT_EQ(console.GetObjectByIdx(effect->GetId()), effect);
        }
        // No device code is asked for that no device answers.
        EXPECT_FALSE(Logged(lines, "codigo de dispositivo"));
    }
    zeDataManager::GetModulesDir() = savedModules;
}

TEST(ConsoleGL, RestartGivesTheNewManagersTheHostsSetup)
{
    GLContext gl(320, 240);
    ASSERT_TRUE(gl.ok());
    ConsoleRig rig;
    rig.WriteObject("fxa");
    rig.lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"}};
    rig.WriteProject();

    zeIODeviceManager devices;
    devices.Init();
    zeConsole console;
    const zeWindowHandle window = reinterpret_cast<zeWindowHandle>(gl.window());
    ASSERT_TRUE(console.Init("", rig.data.c_str(), rig.project.c_str(), &devices, nullptr,
                             RENDERMANAGER_MODE_FRAMEBUFFER, 320, 240, 160, 120, window,
                             gl.display()));
    zeResourceManager* first = console.GetResourceMan();

    console.ConsoleState().reinit = 1;
    EXPECT_EQ(console.Interaction(), 1);
    ASSERT_TRUE(console.Initialized());
    zeResourceManager* resources = console.GetResourceMan();
    ASSERT_NE(resources, nullptr);
    (void)first;
    EXPECT_FALSE(console.ExternalResources());
    EXPECT_EQ(console.GetIODeviceManager(), &devices);

    zeRenderManager* render = resources->GetRenderMan();
    ASSERT_NE(render, nullptr);
    EXPECT_TRUE(render->Initialized());
    EXPECT_EQ(render->ScreenWidth(), 320);
    EXPECT_EQ(render->RenderWidth(), 160);
    EXPECT_EQ(render->RenderHeight(), 120);
    EXPECT_EQ(render->GetRenderToTexMode(), RENDERMANAGER_MODE_FRAMEBUFFER);
    ASSERT_NE(resources->GetGuiMan(), nullptr);
    EXPECT_EQ(resources->GetGuiMan()->GetOpWindowHandle(), window);
    EXPECT_EQ(resources->GetGuiMan()->GetDisplay(), static_cast<void*>(gl.display()));
    EXPECT_TRUE(resources->GetDataMan()->GetDataPath() == rig.data.c_str());
    ASSERT_EQ(console.GetEffectManager().Effects().Count(), 1u);
    EXPECT_TRUE(console.GetEffectManager().Effects().Get(0)->Activated());
}
