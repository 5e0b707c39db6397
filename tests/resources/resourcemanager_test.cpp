// The resource manager without a GL context: its built-in managers created
// and initialised in their fixed orders (the rendering managers that need GL
// created but reported as not initialised), a manager supplied by the host
// kept in its place, the project's "resources" parameter, resource plug-ins
// created and removed by name, lookups and Finish. resourcemanager_gl_test
// brings the rendering managers up on a real context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeNetManager.h"
#include "foundation/zeTimeManager.h"
#include "render/zeFBOManager.h"
#include "render/zeFontManager.h"
#include "render/zeGLManager.h"
#include "render/zeGuiManager.h"
#include "render/zeModelManager.h"
#include "render/zeObject3D.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTextureManager.h"
#include "resources/plugins/ze_plugin_test_util.h"
#include "resources/zeDataManager.h"
#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeMathManager.h"

namespace
{

std::string S(const zeText0& text)
{
    return std::string(static_cast<const char*>(text), text.Length());
}

// A resource of the host's, recording the order in which resources are
// initialised.
std::vector<std::string> g_InitOrder;

class HostResource : public zeResource
{
public:
    HostResource(zeResourceType type, const char* name, bool result) : m_bResult(result)
    {
        SetResourceType(type);
        SetName(name);
        SetLabelName(name);
    }
    bool Init() override
    {
        g_InitOrder.push_back(S(GetName()));
        return m_bResult;
    }

private:
    bool m_bResult;
};

const char* const kProject = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="console" class="zeConsole" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="width" type="NUM">
            <VAL><D type="NUM">800</D></VAL>
        </PARAM>
        <PARAM name="resources" type="TEXT">
            <VAL><D type="TXT">zetestresource</D><D type="TXT">extra</D><D type="TXT">myextra</D></VAL>
            <VAL><D type="TXT">timemanager</D><D type="TXT">clock</D><D type="TXT">timemanager</D></VAL>
        </PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)";

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zetest::TakeLog();
        g_InitOrder.clear();
        m_Data = m_Root.str() + "/data";
        std::filesystem::create_directories(m_Data);
        zetest::WriteFile(m_Data + "/console.zel", kProject);
        ASSERT_EQ(m_Project.LoadConfig((m_Data + "/console.zel").c_str()), 0);
    }
    void TearDown() override { m_Manager.Finish(); }

    bool Init()
    {
        return m_Manager.Init("/app", m_Data.c_str(), m_Project, 0, 800, 600, 400, 300, nullptr,
                              nullptr);
    }

    zetest::TempDir m_Root;
    zetest::ModulesFolder m_Modules;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
};

// The steps of the initialisation order with the names the log gives them.
const char* const kInitSteps[] = {"Debug Man.",  "Net Man.",        "File Man",   "Data Man",
                                  "Filter Man",  "Time Man",        "GL Man",     "FrameBuffer Man",
                                  "Texture Man", "Decoder Manager", "Render Man", "Shader Man",
                                  "Math Man",    "Font Man",        "GUI Man",    "Sound Man",
                                  "Video Man",   "Model Man",       "Script Man"};

// The creation order by resource type.
const zeResourceType kCreationOrder[] = {
    ZE_RESOURCE_DEBUG,       ZE_RESOURCE_NET,   ZE_RESOURCE_FILE,    ZE_RESOURCE_FILTER,
    ZE_RESOURCE_TIME,        ZE_RESOURCE_DATA,  ZE_RESOURCE_MATH,    ZE_RESOURCE_SHADER,
    ZE_RESOURCE_FRAMEBUFFER, ZE_RESOURCE_GL,    ZE_RESOURCE_DECODER, ZE_RESOURCE_RENDER,
    ZE_RESOURCE_TEXTURE,     ZE_RESOURCE_SOUND, ZE_RESOURCE_VIDEO,   ZE_RESOURCE_3DMODEL,
    ZE_RESOURCE_FONT,        ZE_RESOURCE_GUI,   ZE_RESOURCE_SCRIPT};

TEST_F(ResourceManagerTest, CreatesAndInitialisesInTheFixedOrders)
{
    EXPECT_EQ(m_Manager.GetDataMan(), nullptr);
    EXPECT_EQ(m_Manager.GetFileMan(), nullptr);
    EXPECT_EQ(m_Manager.GetTimeMan(), nullptr);
    EXPECT_EQ(m_Manager.GetMathMan(), nullptr);
    EXPECT_EQ(m_Manager.GetRenderMan(), nullptr);
    double width = -1.0, height = -1.0;
    EXPECT_FALSE(m_Manager.GetScreenSize(width, height));
    EXPECT_TRUE(Init());
    EXPECT_TRUE(m_Manager.Initialized());

    // Creation order: every manager the library has, in its place.
    std::vector<zeResourceType> created;
    for (int i = 0; i < static_cast<int>(m_Manager.Resources().Count()); i++)
        created.push_back(m_Manager.GetResourceType(i));
    EXPECT_EQ(created,
              (std::vector<zeResourceType>{
                  ZE_RESOURCE_DEBUG, ZE_RESOURCE_NET, ZE_RESOURCE_FILE, ZE_RESOURCE_FILTER,
                  ZE_RESOURCE_TIME, ZE_RESOURCE_DATA, ZE_RESOURCE_MATH, ZE_RESOURCE_SHADER,
                  ZE_RESOURCE_FRAMEBUFFER, ZE_RESOURCE_GL, ZE_RESOURCE_DECODER, ZE_RESOURCE_RENDER,
                  ZE_RESOURCE_TEXTURE, ZE_RESOURCE_SOUND, ZE_RESOURCE_VIDEO, ZE_RESOURCE_3DMODEL,
                  ZE_RESOURCE_FONT, ZE_RESOURCE_GUI, ZE_RESOURCE_SCRIPT}));
    std::vector<zeResourceType> order;
    for (zeResourceType type : kCreationOrder)
        if (m_Manager.GetResourceByType(type) != nullptr)
            order.push_back(type);
    EXPECT_EQ(created, order);

    // Typed access and the managers' own identity.
    ASSERT_NE(m_Manager.GetDataMan(), nullptr);
    EXPECT_EQ(m_Manager.GetDataMan()->GetResourceType(), ZE_RESOURCE_DATA);
    EXPECT_EQ(m_Manager.GetFileMan()->GetResourceType(), ZE_RESOURCE_FILE);
    EXPECT_EQ(m_Manager.GetTimeMan()->GetResourceType(), ZE_RESOURCE_TIME);
    EXPECT_EQ(m_Manager.GetMathMan()->GetResourceType(), ZE_RESOURCE_MATH);
    const struct
    {
        zeResource* typed;
        zeResourceType type;
    } typed[] = {
        {m_Manager.GetGLMan(), ZE_RESOURCE_GL},
        {m_Manager.GetFBMan(), ZE_RESOURCE_FRAMEBUFFER},
        {m_Manager.GetTextureMan(), ZE_RESOURCE_TEXTURE},
        {m_Manager.GetRenderMan(), ZE_RESOURCE_RENDER},
        {m_Manager.GetShaderMan(), ZE_RESOURCE_SHADER},
        {m_Manager.GetFontMan(), ZE_RESOURCE_FONT},
        {m_Manager.GetGuiMan(), ZE_RESOURCE_GUI},
        {m_Manager.GetModelMan(), ZE_RESOURCE_3DMODEL},
        {m_Manager.GetSoundMan(), ZE_RESOURCE_SOUND},
        {m_Manager.GetVideoMan(), ZE_RESOURCE_VIDEO},
    };
    for (const auto& t : typed)
    {
        EXPECT_EQ(t.typed, m_Manager.GetResourceByType(t.type)) << t.type;
        ASSERT_NE(t.typed, nullptr) << t.type;
        EXPECT_EQ(t.typed->GetResourceType(), t.type);
    }
    EXPECT_EQ(S(m_Manager.GetResourceLabelName(m_Manager.GetResourceIndex("debugmanager"))),
              "debugmanager");
    EXPECT_EQ(S(m_Manager.GetResourceLabelName(m_Manager.GetResourceIndex("netmanager"))),
              "netmanager");
    for (int i = 0; i < static_cast<int>(m_Manager.Resources().Count()); i++)
    {
        EXPECT_TRUE(m_Manager.GetResource(i)->Activated()) << i;
        EXPECT_EQ(m_Manager.GetResource(i)->GetResourceManager(), &m_Manager) << i;
    }

    // The data manager got the paths and the project's name.
    EXPECT_EQ(S(m_Manager.GetDataMan()->GetAppPath()), "/app");
    EXPECT_EQ(S(m_Manager.GetDataMan()->GetDataPath()), m_Data);
    EXPECT_EQ(S(m_Manager.GetDataMan()->GetConsoleConfigName()), m_Data + "/console.zel");
    zeText0 path;
    EXPECT_TRUE(m_Manager.GetDataPath(path));
    EXPECT_EQ(S(path), m_Data);

    // Without a GL context the rendering managers that need one stay
    // uninitialised; those that do not are ready.
    EXPECT_FALSE(static_cast<zeAbstract*>(m_Manager.GetRenderMan())->Initialized());
    EXPECT_FALSE(static_cast<zeAbstract*>(m_Manager.GetTextureMan())->Initialized());
    EXPECT_EQ(m_Manager.GetTextureMan()->GetTextureCount(), 0u);
    EXPECT_EQ(m_Manager.GetRenderMan()->GetRenderTextureId(0), -1);
    EXPECT_FALSE(m_Manager.GetShaderMan()->GetRenderShader()->Initialized());
    EXPECT_EQ(m_Manager.GetFontMan()->GetFonts().Count(), 1u);
    EXPECT_TRUE(m_Manager.GetScreenSize(width, height));
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);

    // Initialisation order, as the log tells it: each step is initialised or,
    // for a manager the library does not have, reported missing. The steps
    // that need GL report their initialisation error, and no other does.
    std::vector<std::string> steps;
    std::vector<std::string> failed;
    int noContext = 0;
    for (const std::string& line : zetest::TakeLog())
    {
        for (const char* step : kInitSteps)
        {
            if (line ==
                    std::string("zeResourceManager::Init > Initializing ") + step + " Resource." ||
                line == std::string("Error! zeResourceManager:: ") + step + " Creation Error.")
                steps.push_back(step);
            if (line ==
                std::string("Error! zeResourceManager:: ") + step + " Initialization Error.")
                failed.push_back(step);
        }
        if (line.find("zeResourceManager::Init > No GL context is current") != std::string::npos)
            noContext++;
    }
    EXPECT_EQ(steps, std::vector<std::string>(std::begin(kInitSteps), std::end(kInitSteps)));
    EXPECT_EQ(failed, (std::vector<std::string>{"GL Man", "FrameBuffer Man", "Texture Man",
                                                "Render Man", "Shader Man"}));
    EXPECT_EQ(noContext, 1);

    // Objects are drawn with nothing: the scene's brackets and the 3D render
    // refuse quietly.
    zeRenderManager* render = m_Manager.GetRenderMan();
    render->BeginDrawEffect();
    render->EndDrawEffect();
    EXPECT_EQ(render->DrawEffectDepth(), 0);
    EXPECT_FALSE(render->DrawTexture(0, ZE_FINAL_TEXTURE));
    EXPECT_FALSE(render->CopyRenderToTexture(ZE_SCREEN_TEXTURE));
    zeObject3D object;
    zeCamera3D camera;
    EXPECT_FALSE(render->Render(&object, &camera));
}

TEST_F(ResourceManagerTest, HostManagersAreKeptAndInitialisedInPlace)
{
    zeTimeManager* host = new zeTimeManager();
    HostResource* texture = new HostResource(ZE_RESOURCE_TEXTURE, "hosttexture", true);
    HostResource* script = new HostResource(ZE_RESOURCE_SCRIPT, "hostscript", false);
    HostResource* extra = new HostResource(ZE_RESOURCE_NONE, "hostextra", true);
    EXPECT_TRUE(m_Manager.AddResource(script));
    EXPECT_TRUE(m_Manager.AddResource(host));
    EXPECT_TRUE(m_Manager.AddResource(texture));
    EXPECT_TRUE(m_Manager.AddResource(extra));
    EXPECT_FALSE(m_Manager.AddResource(nullptr));
    // The typed getters find a host's manager before Init stores it, and
    // answer null for a resource of the type that is not of the class.
    EXPECT_EQ(m_Manager.GetTimeMan(), host);
    EXPECT_EQ(m_Manager.GetTextureMan(), nullptr);
    EXPECT_TRUE(Init());

    EXPECT_EQ(m_Manager.GetTimeMan(), host);
    int times = 0;
    for (int i = 0; i < static_cast<int>(m_Manager.Resources().Count()); i++)
        times += m_Manager.GetResourceType(i) == ZE_RESOURCE_TIME ? 1 : 0;
    EXPECT_EQ(times, 1);
    EXPECT_EQ(m_Manager.GetResourceByType(ZE_RESOURCE_TEXTURE), texture);
    // Texture before script, whatever the order they were added in; a
    // resource of no built-in type is not initialised here.
    EXPECT_EQ(g_InitOrder, (std::vector<std::string>{"hosttexture", "hostscript"}));
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(lines, "zeResourceManager:: Script Man Initialization Error."),
              1);
    EXPECT_EQ(zetest::CountLogged(lines, "Initializing Texture Man Resource."), 1);

    // A second Init creates nothing new and initialises again.
    const unsigned count = m_Manager.Resources().Count();
    EXPECT_TRUE(Init());
    EXPECT_EQ(m_Manager.Resources().Count(), count);
    EXPECT_EQ(g_InitOrder.size(), 4u);
}

TEST_F(ResourceManagerTest, ProjectNamesConfigureExistingResources)
{
    EXPECT_TRUE(Init());
    zeResource* time = m_Manager.GetResource(m_Manager.GetResourceIndex("timemanager"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(S(time->GetConfigName()), "clock");
    EXPECT_EQ(time->GetZobDefinition().GetZobIndex().GetValueIndex(), 1);
    EXPECT_EQ(time->GetZobDefinition().GetZobIndex().GetParamIndex(),
              m_Project.GetParam("resources").GetParamDefinition().GetIndex());
    // The label of the first value names no resource: left for the console.
    EXPECT_EQ(m_Manager.GetResourceIndex("myextra"), -1);
}

TEST_F(ResourceManagerTest, PluginResourcesByName)
{
    const std::string library = m_Modules.Add("resources", "zetestresource");
    EXPECT_TRUE(Init());
    const int builtins = static_cast<int>(m_Manager.Resources().Count());

    zeResource* made = m_Manager.NewResource("zetestresource", "", "myextra", "k", 1, 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_Manager.Resources().Count(), static_cast<unsigned>(builtins + 1));
    EXPECT_EQ(m_Manager.GetResource(builtins), made);
    EXPECT_EQ(m_Manager.GetResourceIndex("myextra"), builtins);
    EXPECT_EQ(S(m_Manager.GetResourceName(builtins)), "zetestresource");
    EXPECT_EQ(S(made->GetKeyName()), "k");
    EXPECT_TRUE(made->GetZobDefinition().GetActivate());
    EXPECT_EQ(made->GetZobDefinition().GetZobIndex().GetParamIndex(), 1);
    EXPECT_EQ(made->GetZobDefinition().GetZobIndex().GetValueIndex(), 0);
    EXPECT_EQ(made->GetResourceManager(), &m_Manager);
    EXPECT_TRUE(zetest::IsLoaded(library));

    // Without a configuration name a resource goes on without one.
    zetest::TakeLog();
    EXPECT_TRUE(made->Init());
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(),
                                  "No zetestresource configuration file defined. Continue."),
              1);

    EXPECT_EQ(m_Manager.NewResource("absent", "", "a", "", 1, 1, true), nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(),
                                  "zeResourceManager::NewResource Error creating resource absent"),
              1);
    EXPECT_EQ(m_Manager.NewResource("nil", "", "a", "", 1, 1, true), nullptr);
    EXPECT_EQ(m_Manager.Resources().Count(), static_cast<unsigned>(builtins + 1));

    // Built-in managers refuse removal; the plug-in resource goes with its
    // library.
    EXPECT_FALSE(m_Manager.RemoveResource(0));
    EXPECT_FALSE(m_Manager.RemoveResource(builtins + 5));
    EXPECT_EQ(m_Manager.Resources().Count(), static_cast<unsigned>(builtins + 1));
    EXPECT_TRUE(m_Manager.RemoveResource(builtins));
    EXPECT_EQ(m_Manager.Resources().Count(), static_cast<unsigned>(builtins));
    EXPECT_FALSE(zetest::IsLoaded(library));
}

TEST_F(ResourceManagerTest, LookupsAndFinish)
{
    EXPECT_EQ(m_Manager.GetResourceIndex("nothing"), -1);
    EXPECT_EQ(m_Manager.GetResource(0), nullptr);
    EXPECT_EQ(S(m_Manager.GetResourceName(3)), "");
    EXPECT_EQ(S(m_Manager.GetResourceLabelName(-1)), "");
    EXPECT_EQ(m_Manager.GetResourceType(7), ZE_RESOURCE_NONE);
    zeText0 path;
    EXPECT_FALSE(m_Manager.GetDataPath(path));

    EXPECT_TRUE(Init());
    EXPECT_NE(m_Manager.GetDataMan(), nullptr);
    EXPECT_TRUE(m_Manager.Finish());
    EXPECT_FALSE(m_Manager.Initialized());
    EXPECT_EQ(m_Manager.Resources().Count(), 0u);
    EXPECT_EQ(m_Manager.GetDataMan(), nullptr);
    EXPECT_EQ(m_Manager.GetMathMan(), nullptr);
    EXPECT_TRUE(m_Manager.Finish());

    // It can be initialised again.
    EXPECT_TRUE(Init());
    EXPECT_NE(m_Manager.GetTimeMan(), nullptr);
}

} // namespace
