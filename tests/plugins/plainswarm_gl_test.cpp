// The plainswarm particle effect, loaded as the real plug-in by the effect
// manager from the run tree's modules folder, on a real render manager in a
// GL context: its default configuration, parameter binding, placement by
// emitter type, the particle script hooks and methods, time steps across a
// tempo restart, drawing read back as pixels, MIDI controllers and shots.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <FreeImage.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeTimer.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeScript.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

#include "ze_gl_context.h"

namespace
{

namespace fs = std::filesystem;

const int kSize = 64;

// The 93 parameters of the effect in declaration order.
const std::vector<std::string> kNames = {"inlet",
                                         "outlet",
                                         "script",
                                         "alpha",
                                         "color",
                                         "syncro",
                                         "phase",
                                         "guides",
                                         "particlecolor",
                                         "font",
                                         "text",
                                         "ortho",
                                         "texture",
                                         "folders",
                                         "texture_mode",
                                         "blending",
                                         "width",
                                         "height",
                                         "sizex",
                                         "sizey",
                                         "sizez",
                                         "gravity",
                                         "viscosity",
                                         "maxage",
                                         "emitionperiod",
                                         "emitionrate",
                                         "deathperiod",
                                         "particlescript",
                                         "randommethod",
                                         "creationmethod",
                                         "orientationmode",
                                         "fadein",
                                         "fadeout",
                                         "sizein",
                                         "sizeout",
                                         "attractortype",
                                         "attractormode",
                                         "attractorvectorx",
                                         "attractorvectory",
                                         "attractorvectorz",
                                         "emittertype",
                                         "emittervectorx",
                                         "emittervectory",
                                         "emittervectorz",
                                         "randomposition",
                                         "randompositionx",
                                         "randompositiony",
                                         "randompositionz",
                                         "randomvelocity",
                                         "randomvelocityx",
                                         "randomvelocityy",
                                         "randomvelocityz",
                                         "randommotion",
                                         "randommotionx",
                                         "randommotiony",
                                         "randommotionz",
                                         "rotatex_particle",
                                         "rotatey_particle",
                                         "rotatez_particle",
                                         "scalex_particle",
                                         "scaley_particle",
                                         "scalez_particle",
                                         "time_to_revelation",
                                         "time_of_revelation",
                                         "time_to_restoration",
                                         "time_of_restoration",
                                         "drawing_features",
                                         "translatex",
                                         "translatey",
                                         "translatez",
                                         "rotatex",
                                         "rotatey",
                                         "rotatez",
                                         "scalex",
                                         "scaley",
                                         "scalez",
                                         "eyex",
                                         "eyey",
                                         "eyez",
                                         "viewx",
                                         "viewy",
                                         "viewz",
                                         "upviewx",
                                         "upviewy",
                                         "upviewz",
                                         "orderingmode",
                                         "lightmode",
                                         "lightx",
                                         "lighty",
                                         "lightz",
                                         "deltax_particle",
                                         "deltay_particle",
                                         "deltaz_particle"};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using zetest::ParamNames;

// The first value of parameter `name` replaced by `val` (a whole <VAL>
// element); `val` empty removes the parameter.
std::string WithParam(const std::string& text, const std::string& name, const std::string& val)
{
    const std::string open = "<PARAM name=\"" + name + "\"";
    const size_t start = text.find(open);
    if (start == std::string::npos)
        return text;
    const size_t end = text.find("</PARAM>", start) + 8;
    if (val.empty())
        return text.substr(0, start) + text.substr(end);
    const size_t tagEnd = text.find('>', start) + 1;
    return text.substr(0, tagEnd) + val + "</PARAM>" + text.substr(end);
}

std::string Num(const std::string& v)
{
    return "<VAL><D type=\"NUM\">" + v + "</D></VAL>";
}

std::string Fun(const std::string& v)
{
    return "<VAL><D type=\"FUNCTION\">" + v + "</D></VAL>";
}

std::string Txt(const std::string& v)
{
    return "<VAL><D type=\"TXT\">" + v + "</D></VAL>";
}

std::string Color(const std::string& r, const std::string& g, const std::string& b,
                  const std::string& a)
{
    return "<VAL><D type=\"FUNCTION\" code=\"RED\">" + r +
           "</D><D type=\"FUNCTION\" code=\"GREEN\">" + g +
           "</D><D type=\"FUNCTION\" code=\"BLUE\">" + b +
           "</D><D type=\"FUNCTION\" code=\"ALPHA\">" + a + "</D></VAL>";
}

typedef std::vector<std::pair<std::string, std::string>> Overrides;

// A render manager on a GL context with a data folder ending in a separator,
// the way the player hands it to the managers, and an effect manager whose
// objects come from the run tree's plug-ins.
class PlainSwarmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pContext = zetest::MakeGLContext(kSize, kSize);
        if (!m_pContext->ok())
            m_pContext.reset();
        ASSERT_NE(m_pContext, nullptr);
        m_SavedModules = zeDataManager::GetModulesDir();
        zeDataManager::GetModulesDir() = ZE_TEST_RUN_DIR "/plugins";
        fs::create_directories(Data());
        m_pRender = new zeRenderManager();
        m_Resources.AddResource(new zeGLManager());
        m_Resources.AddResource(new zeFBManager());
        m_Resources.AddResource(new zeTextureManager());
        m_Resources.AddResource(new ShaderStandIn());
        m_Resources.AddResource(m_pRender);
        m_Resources.Init(m_Dir.str().c_str(), (Data() + "/").c_str(), m_Project,
                         RENDERMANAGER_MODE_NORMAL, kSize, kSize, kSize, kSize, nullptr, nullptr);
        ASSERT_TRUE(m_pRender->Initialized());
        m_Effects.Init();
        m_Effects.SetResourceManager(&m_Resources);
        // The clock stands still unless a test moves it, so the times the
        // tests give the tempi are the times the effects read, however slow
        // the machine. It stands well ahead of those tempi: a particle older
        // than the process's clock counts as left from a restarted tempo.
        zeResetTicksAbsoluteStep(1000);
        zeStopTimer();
        zeStartTimer();
        zeSetDuration(100000);
        zetest::TakeLog();
    }
    void TearDown() override
    {
        while (m_Effects.Effects().Count() > 0)
            m_Effects.RemoveEffect(0, ZE_ZOB_EFFECT);
        m_Effects.Finish();
        m_Resources.Finish();
        zeDataManager::GetModulesDir() = m_SavedModules;
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }

    class ShaderStandIn : public zeResource
    {
    public:
        ShaderStandIn()
        {
            SetResourceType(ZE_RESOURCE_SHADER);
            SetName("shadermanager");
            SetLabelName("shadermanager");
        }
    };

    std::string Data() const { return m_Dir.str() + "/data"; }
    static std::string DefaultConfig()
    {
        return ReadFile(ZE_TEST_SOURCE_DIR "/data/effects/plainswarm.cfg");
    }

    // Writes <label>.cfg from the default configuration with the overrides
    // (after start, the file's first bytes) and creates and initialises the
    // effect; null when Init fails.
    zeEffect* Make(const Overrides& overrides, const std::string& label = "swarm",
                   const std::string& start = "")
    {
        std::string text = DefaultConfig();
        for (const auto& o : overrides)
            text = WithParam(text, o.first, o.second);
        zetest::WriteFile(Data() + "/" + label + ".cfg", start + text);
        zeEffect* e =
            m_Effects.NewEffect("plainswarm", label.c_str(), label.c_str(), "", ZE_ZOB_EFFECT, 0,
                                static_cast<int>(m_Effects.Effects().Count()), true);
        if (e == nullptr || !e->Init())
            return nullptr;
        return e;
    }

    // Runs Lua code in the effect's own script table and returns the global
    // `name` as numbers (a table of numbers or one number).
    std::vector<double> Lua(zeEffect* e, const std::string& code, const char* name = "result")
    {
        std::vector<double> out;
        std::vector<unsigned char> buffer(code.begin(), code.end());
        EXPECT_TRUE(e->CompileBuffer(buffer.data(), static_cast<unsigned int>(buffer.size())))
            << code;
        lua_State* L = zeScript::mvm();
        lua_getglobal(L, name);
        if (lua_istable(L, -1))
        {
            for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); i++)
            {
                lua_rawgeti(L, -1, i);
                out.push_back(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
        }
        else if (lua_isnumber(L, -1))
            out.push_back(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return out;
    }

    // Positions of every particle, x y z after one another.
    std::vector<double> Positions(zeEffect* e)
    {
        return Lua(e, "result = {}\n"
                      "for i = 0, this:GetParticleCount() - 1 do\n"
                      "  local x, y, z = this:GetParticlePosition(i)\n"
                      "  table.insert(result, x) table.insert(result, y) table.insert(result, z)\n"
                      "end\n");
    }

    void Frame(zeEffect* e)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pRender->BeginDrawEffect();
        e->Draw(nullptr, nullptr);
        m_pRender->EndDrawEffect();
    }

    std::unique_ptr<zetest::GLContext> m_pContext;
    zetest::TempDir m_Dir;
    zeText0 m_SavedModules;
    zeConfig m_Project;
    zeResourceManager m_Resources;
    zeRenderManager* m_pRender = nullptr;
    zeEffectManager m_Effects;
};

TEST_F(PlainSwarmTest, ShippedConfigurationIsTheDeclaredDefaultWithItsNinetyThreeParameters)
{
    const std::string shipped = DefaultConfig();
    EXPECT_EQ(ParamNames(shipped), kNames);

    // The plug-in writes the same file from its declaration.
    zeEffect* e =
        m_Effects.NewEffect("plainswarm", "fresh", "fresh", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetName(), "plainswarm");
    e->GetDefinition(nullptr);
    const std::string path = Data() + "/fresh.cfg";
    ASSERT_EQ(e->GetConfig().CreateDefault(path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), shipped);
}

TEST_F(PlainSwarmTest, InitBindsEveryParameterAndBuildsTheDefaultGrid)
{
    zeEffect* e = Make({});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
    // The particle inlets come first.
    const char* inlets[] = {"particletime", "particleindex", "particlei", "particlej"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(e->GetInletIndex(inlets[i]), i);
    EXPECT_EQ(Lua(e, "result = this:GetParticleCount()"), std::vector<double>{81});
    // Reference numbers lead to their parameters: 7 is "particlecolor".
    EXPECT_EQ(e->GetConfig().Int(zeParamReference(15)), 9);
    EXPECT_EQ(&e->GetConfig()[zeParamReference(7)], &e->GetConfig().GetParam("particlecolor"));
    EXPECT_EQ(&e->GetConfig()[zeParamReference(58)], &e->GetConfig().GetParam("scalex_particle"));
}

TEST_F(PlainSwarmTest, AConfigurationWithoutGravityGetsTheDeclaredDefault)
{
    // The loader completes a configuration with every declared parameter it
    // lacks, so the effect starts with "gravity" at 0 and nothing to report.
    zeEffect* e = Make({{"gravity", ""}});
    ASSERT_NE(e, nullptr);
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "Error!"), 0);
    EXPECT_EQ(zetest::CountLogged(log, "\"gravity\" not found."), 0);
    ASSERT_GE(e->GetConfig().GetParamIndex("gravity"), 0);
    EXPECT_DOUBLE_EQ(e->GetConfig().Eval(zeParamReference(20)), 0.0);
}

// A swarm.cfg that an editor saved with a UTF-8 byte-order mark at its start
// is read as the same file without it: the effect starts, its grid and its
// whole configuration those of the file without the mark.
TEST_F(PlainSwarmTest, AConfigurationSavedWithAByteOrderMarkStartsAsTheSameFileWithoutIt)
{
    const Overrides grid = {{"width", Num("5")}, {"height", Num("3")}};
    zeEffect* plain = Make(grid, "plain");
    ASSERT_NE(plain, nullptr);
    zeEffect* marked = Make(grid, "swarm", "\xEF\xBB\xBF");
    ASSERT_NE(marked, nullptr);
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "Error!"), 0);
    EXPECT_EQ(zetest::CountLogged(log, "Config file invalid or not found"), 0);
    EXPECT_EQ(Lua(marked, "result = this:GetParticleCount()"), std::vector<double>{15});
    EXPECT_EQ(Lua(plain, "result = this:GetParticleCount()"), std::vector<double>{15});
    const std::string fromPlain = Data() + "/plain.saved";
    const std::string fromMarked = Data() + "/marked.saved";
    ASSERT_EQ(plain->GetConfig().SaveConfig(fromPlain.c_str()), 0);
    ASSERT_EQ(marked->GetConfig().SaveConfig(fromMarked.c_str()), 0);
    EXPECT_EQ(ReadFile(fromMarked), ReadFile(fromPlain));
}

TEST_F(PlainSwarmTest, GridSidesOutOfRangeAreClampedWithALogLine)
{
    zeEffect* e = Make({{"width", Num("100000")}, {"height", Num("-3")}});
    ASSERT_NE(e, nullptr);
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "width 100000 out of range 0 ... 512, using 512"));
    EXPECT_TRUE(zetest::Logged(log, "height -3 out of range 0 ... 512, using 0"));
    EXPECT_EQ(Lua(e, "result = this:GetParticleCount()"), std::vector<double>{0});
    // Drawing an empty grid does not rebuild it nor log again.
    Frame(e);
    Frame(e);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "out of range"), 0);
}

// A red particle of its own colour alone, at the middle.
const Overrides kRedParticle = {{"width", Num("1")},
                                {"height", Num("1")},
                                {"particlecolor", Color("1", "0", "0", "1")},
                                {"randomvelocity", Fun("0")},
                                {"randomvelocityx", Fun("0")},
                                {"randomvelocityy", Fun("0")},
                                {"randomvelocityz", Fun("0")}};

// A grid side set while the effect runs, as the editor and the remote
// "valueset" set it: out of range it is warned of at every set, as one read
// from the file is, and a side in range set afterwards draws again, though
// the larger grid before had its particles born one after another far
// beyond the end of the new one.
TEST_F(PlainSwarmTest, AGridSideSetOutOfRangeIsWarnedOfAndARightOneDrawsAgain)
{
    Overrides overrides = kRedParticle;
    overrides.push_back({"emitionperiod", Fun("-1")});
    overrides.push_back({"emitionrate", Fun("1")});
    overrides.push_back({"maxage", Fun("20")});
    zeEffect* e = Make(overrides);
    ASSERT_NE(e, nullptr);
    e->GetConfig().GetParam("texture").GetData().SetTexture(nullptr);
    zeTempo& tempo = e->GetEffectState().tempo;
    tempo.Start();
    zeParam& width = e->GetConfig().GetParam("width");
    // Set as the editor and the remote "valueset" set it: the number into
    // the sub-value, then the value resolved. Then frames run, together
    // longer than a particle's age.
    const auto set = [&](const std::function<void(zeValueBase&)>& write)
    {
        zeValue value = width.GetValue(-1);
        write(value.GetSubValue(0));
        width.GetValue(-1) = value;
        e->ResolveValue(width, width.GetIndexValue(), false);
        for (int f = 0; f < 8; f++)
        {
            tempo.SetDuration(tempo.Duration() + 16);
            Frame(e);
        }
    };
    const auto number = [](int n) { return [n](zeValueBase& sub) { sub.SetInt(n); }; };
    const auto red = [&]()
    {
        unsigned char rgba[4];
        m_pContext->ReadPixel(kSize / 2, kSize / 2, rgba);
        return rgba[0] >= 250 && rgba[1] <= 5 && rgba[2] <= 5;
    };
    set(number(1));
    ASSERT_TRUE(red());
    zetest::TakeLog();

    const struct
    {
        const char* name;
        std::vector<std::function<void(zeValueBase&)>> writes;
        const char* warning;
        int warnings;
    } cases[] = {
        {"int max", {number(2147483647)}, "width 2147483647 out of range 0 ... 512, using 512", 1},
        {"int max twice", {number(2147483647), number(2147483647)}, nullptr, 2},
        {"negative", {number(-5)}, "width -5 out of range 0 ... 512, using 0", 1},
        // The editor's field reads "nan" as 0.
        {"nan", {number(0)}, nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int warnings = 0;
        for (const auto& write : c.writes)
        {
            set(write);
            const std::vector<std::string> log = zetest::TakeLog();
            warnings += zetest::CountLogged(log, "out of range 0 ... 512");
            if (c.warning != nullptr)
            {
                EXPECT_TRUE(zetest::Logged(log, c.warning));
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        set(number(1));
        EXPECT_TRUE(red());
        EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "out of range"), 0);
    }
}

struct PlacementCase
{
    const char* name;
    Overrides overrides;
    std::vector<double> expected; // x y z per particle
};

TEST_F(PlainSwarmTest, EmittersPlaceTheGridAsTheyShould)
{
    const float r0 = std::sqrt(200.0f) / 2.0f;
    const Overrides noVelocity = {{"randomvelocity", Fun("0")},  {"randomvelocityx", Fun("0")},
                                  {"randomvelocityy", Fun("0")}, {"randomvelocityz", Fun("0")},
                                  {"emittervectorx", Fun("1")},  {"emittervectory", Fun("1")},
                                  {"emittervectorz", Fun("1")}};
    const std::vector<PlacementCase> cases = {
        {"grid",
         {{"width", Num("2")}, {"height", Num("2")}},
         {-5, 5, 0, 0, 5, 0, -5, 0, 0, 0, 0, 0}},
        {"grid cell centres",
         {{"width", Num("2")},
          {"height", Num("2")},
          {"randompositionx", Fun("1")},
          {"randompositiony", Fun("1")}},
         {-2.5, 2.5, 0, 2.5, 2.5, 0, -2.5, -2.5, 0, 2.5, -2.5, 0}},
        {"jet",
         {{"width", Num("2")},
          {"height", Num("2")},
          {"emittertype", Num("3")},
          {"emittervectory", Fun("2")},
          {"emittervectorz", Fun("0")}},
         {0, 0, 0, 0.25, 0.5, 0, 0.5, 1, 0, 0.75, 1.5, 0}},
        {"sphere",
         {{"width", Num("4")}, {"height", Num("2")}, {"emittertype", Num("1")}},
         {0, 0, r0, 0, 0, r0, 0, 0, r0, 0, 0, r0, r0, 0, 0, 0, r0, 0, -r0, 0, 0, 0, -r0, 0}},
        {"circle",
         {{"width", Num("2")}, {"height", Num("2")}, {"emittertype", Num("8")}},
         {5, 0, 0, 0, 5, 0, -5, 0, 0, 0, -5, 0}},
        {"point with offset",
         {{"width", Num("2")},
          {"height", Num("1")},
          {"emittertype", Num("4")},
          {"randompositionx", Fun("0.5")}},
         {1.5, 1, 1, 1.5, 1, 1}},
    };
    int n = 0;
    for (const PlacementCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Overrides o = noVelocity;
        o.insert(o.end(), c.overrides.begin(), c.overrides.end());
        std::srand(11);
        zeEffect* e = Make(o, "place" + std::to_string(n++));
        ASSERT_NE(e, nullptr);
        const std::vector<double> got = Positions(e);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4) << "component " << i;
    }

    // Random placement on the plane stays inside the emitter and follows the
    // seed of the process's generator.
    Overrides planar = noVelocity;
    planar.push_back({"creationmethod", Num("1")});
    std::srand(5);
    zeEffect* a = Make(planar, "planarA");
    std::srand(5);
    zeEffect* b = Make(planar, "planarB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::vector<double> pa = Positions(a);
    ASSERT_EQ(pa.size(), 81u * 3);
    EXPECT_EQ(pa, Positions(b));
    for (size_t i = 0; i < pa.size(); i += 3)
    {
        EXPECT_LE(std::fabs(pa[i]), 5.0);
        EXPECT_LE(std::fabs(pa[i + 1]), 5.0);
    }
}

TEST_F(PlainSwarmTest, ParticleScriptGetsInitOnceAndRunSystemEveryFrame)
{
    zetest::WriteFile(Data() + "/swarm.lua",
                      "inits = (inits or 0) + 1\n"
                      "function this:Init() initRuns = (initRuns or 0) + 1 end\n"
                      "function this:RunSystem(count, dt)\n"
                      "  systemCalls = (systemCalls or 0) + 1\n"
                      "  gotCount = count gotDt = dt\n"
                      "  return 0\n"
                      "end\n"
                      "function this:RunParticle(i, dt)\n"
                      "  particleCalls = (particleCalls or 0) + 1\n"
                      "  this:UpdateParticleColor(i, 0, 1, 0)\n"
                      "  return 0\n"
                      "end\n");
    zeEffect* e = Make({{"particlescript", Txt("swarm.lua")},
                        {"width", Num("3")},
                        {"height", Num("2")},
                        {"emitionperiod", Fun("0")}});
    ASSERT_NE(e, nullptr);
    std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "PlainSwarm script loaded "));
    EXPECT_TRUE(zetest::Logged(log, "swarm.lua"));
    EXPECT_EQ(Lua(e, "local _ = 0", "initRuns"), std::vector<double>{1});

    zeTempo& tempo = e->GetEffectState().tempo;
    Frame(e);
    tempo.SetDuration(tempo.Duration() + 500);
    Frame(e);
    EXPECT_EQ(Lua(e, "local _ = 0", "inits"), std::vector<double>{1});
    EXPECT_EQ(Lua(e, "local _ = 0", "gotCount"), std::vector<double>{6});
    const double dt = Lua(e, "local _ = 0", "gotDt")[0];
    EXPECT_GT(dt, 0.25); // about 500 ms at the default syncro: 0.3
    EXPECT_LT(dt, 0.5);
    EXPECT_NEAR(Lua(e, "result = this:GetDelta()")[0], dt, 1e-6);
    // Every drawn particle went through "RunParticle".
    EXPECT_GE(Lua(e, "local _ = 0", "particleCalls")[0], 6.0);
    EXPECT_EQ(Lua(e, "result = {this:GetParticleColor(5)}"), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(PlainSwarmTest, ABrokenOrOutsideParticleScriptIsReportedOnce)
{
    zetest::WriteFile(Data() + "/broken.lua", "function this:RunSystem( oops\n");
    zeEffect* e = Make({{"particlescript", Txt("broken.lua")}});
    ASSERT_NE(e, nullptr);
    Frame(e);
    Frame(e);
    std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "PlainSwarm couldnt compile lua script "), 1);
    EXPECT_EQ(zetest::CountLogged(log, "PlainSwarm script loaded"), 0);

    // A name that climbs out of the data folder is not run.
    zetest::WriteFile(m_Dir.str() + "/outside.lua", "ranOutside = 1\n");
    zeEffect* f = Make({{"particlescript", Txt("../outside.lua")}}, "outside");
    ASSERT_NE(f, nullptr);
    Frame(f);
    EXPECT_TRUE(Lua(f, "local _ = 0", "ranOutside").empty());
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "PlainSwarm script loaded"), 0);
}

TEST_F(PlainSwarmTest, ScriptMethodsReadAndWriteParticles)
{
    zeEffect* e = Make({{"width", Num("4")}, {"height", Num("3")}});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Lua(e, "result = this:GetParticleCount()"), std::vector<double>{12});
    EXPECT_EQ(Lua(e, "this:UpdateParticlePosition(7, 1, 2, 3)\n"
                     "this:UpdateParticleVelocity(7, 4, 5, 6)\n"
                     "this:UpdateParticle(7, 0, 1, 2.75, 500)\n"
                     "this:UpdateParticleScale(7, 0.5)\n"
                     "local a, v, m, ma = this:GetParticle(7)\n"
                     "local x, y, z = this:GetParticlePosition(7)\n"
                     "local vx, vy, vz = this:GetParticleVelocity(7)\n"
                     "result = {x, y, z, vx, vy, vz, v, m, ma, this:GetParticleScale(7)}"),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 1, 2, 500, 0.5}));
    // No particle at an index outside the grid: zeros, and writes change nothing.
    EXPECT_EQ(Lua(e, "this:UpdateParticlePosition(12, 9, 9, 9)\n"
                     "result = {this:GetParticlePosition(-1)}\n"
                     "for _, v in ipairs({this:GetParticle(12)}) do table.insert(result, v) end"),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 0}));
    // The object's own methods stay reachable beside the effect's.
    EXPECT_EQ(Lua(e, "result = {this:GetParamIndex('width'), this:GetDelta()}"),
              (std::vector<double>{static_cast<double>(e->GetConfig().GetParamIndex("width")), 0}));
    // A method called without the table fails in Lua.
    std::vector<unsigned char> bad = {'x', '=', 't', 'h', 'i', 's', '.', 'G', 'e',
                                      't', 'D', 'e', 'l', 't', 'a', '(', ')'};
    EXPECT_FALSE(e->CompileBuffer(bad.data(), static_cast<unsigned int>(bad.size())));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "Failed to call the class function"));
}

TEST_F(PlainSwarmTest, ATempoRestartLeavesEveryPositionFinite)
{
    zeEffect* e = Make({{"emitionperiod", Fun("0")},
                        {"maxage", Fun("0")},
                        {"gravity", Fun("1")},
                        {"attractorvectorx", Fun("2")}});
    ASSERT_NE(e, nullptr);
    zeTempo& tempo = e->GetEffectState().tempo;
    tempo.Start();
    tempo.SetDuration(60000);
    Frame(e);
    tempo.SetDuration(60016);
    Frame(e);
    EXPECT_GT(Lua(e, "result = this:GetDelta()")[0], 0.0);

    // Restarted: the clock goes back, which counts as no time at all.
    tempo.Start();
    Frame(e);
    EXPECT_EQ(Lua(e, "result = this:GetDelta()"), std::vector<double>{0});
    for (int f = 0; f < 5; f++)
    {
        tempo.SetDuration(tempo.Duration() + 16);
        Frame(e);
    }
    const double dt = Lua(e, "result = this:GetDelta()")[0];
    EXPECT_GT(dt, 0.0);
    EXPECT_LT(dt, 0.05);
    for (double v : Positions(e))
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(PlainSwarmTest, NonFiniteParametersAndRunawayParticlesLeaveEveryParticleFinite)
{
    struct Case
    {
        const char* param;
        const char* value;
        const char* logged;
    };
    // A value that is no number is refused; a finite gravity too strong for
    // the step throws particles out of the float range, and they come back.
    const Case cases[] = {
        {"gravity", "0/0", "\"gravity\" is"},
        {"gravity", "1/0", "\"gravity\" is"},
        {"sizex", "0/0", "\"sizex\" is"},
        {"randomvelocityx", "-1/0", "\"randomvelocityx\" is"},
        {"gravity", "1e30", "particles left the range of finite numbers and are placed again"}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.param) + " = " + c.value);
        zeEffect* e = Make({{"emitionperiod", Fun("0")},
                            {"maxage", Fun("0")},
                            {"attractorvectorx", Fun("2")},
                            {"gravity", Fun("1")},
                            {c.param, Fun(c.value)}},
                           "finite" + std::to_string(n++));
        ASSERT_NE(e, nullptr);
        zeTempo& tempo = e->GetEffectState().tempo;
        tempo.Start();
        for (int f = 0; f < 60; f++)
        {
            tempo.SetDuration(static_cast<uint32_t>(1000 + 16 * f));
            Frame(e);
        }
        const std::vector<std::string> log = zetest::TakeLog();
        EXPECT_EQ(zetest::CountLogged(log, c.logged), 1);
        const std::vector<double> positions = Positions(e);
        ASSERT_EQ(positions.size(), 3u * 81u);
        for (double v : positions)
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST_F(PlainSwarmTest, ARedParticleDrawsARedCentre)
{
    Overrides overrides = kRedParticle;
    overrides.push_back({"emitionperiod", Fun("0")});
    zeEffect* e = Make(overrides);
    ASSERT_NE(e, nullptr);
    // Untextured: the "texture" parameter's default names the logo.
    e->GetConfig().GetParam("texture").GetData().SetTexture(nullptr);
    Frame(e);
    unsigned char rgba[4];
    m_pContext->ReadPixel(kSize / 2, kSize / 2, rgba);
    EXPECT_GE(rgba[0], 250);
    EXPECT_LE(rgba[1], 5);
    EXPECT_LE(rgba[2], 5);
    // The corners stay clear: the quad is 10 wide at 10 from the eye.
    m_pContext->ReadPixel(0, 0, rgba);
    EXPECT_LE(rgba[0], 5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Made transparent by a script, it leaves the centre black.
    Lua(e, "this:UpdateParticleOpacity(0, 0)");
    Frame(e);
    m_pContext->ReadPixel(kSize / 2, kSize / 2, rgba);
    EXPECT_LE(rgba[0], 5);
}

// ---- Tracking data on the inlet "FEATURETRACKER" ----------------------------------------

const std::string kTrackerInlet =
    "<VAL><D type=\"TXT\">FEATURETRACKER</D><D type=\"TXT\">POINTER</D></VAL>";

// Tracking data owned by the test, as a tracker device would fill it.
struct Tracker
{
    zeTrackerSystemData data;
    std::vector<std::unique_ptr<zeTrackerFeature>> features;

    // A feature at (x, y) with its status; valid unless said otherwise.
    void Add(float x, float y, int status = 0, bool valid = true)
    {
        features.push_back(std::make_unique<zeTrackerFeature>());
        zeTrackerFeature* f = features.back().get();
        f->x = f->px = x;
        f->y = f->py = y;
        f->val = status;
        f->valid = valid;
        data.GetFeatures()->Add(f);
    }
};

// One frame's data flow to the effect: a message carrying the tracking data
// to its tracker inlet, or (null) a frame without one.
void Deliver(zeEffect* e, zeTrackerSystemData* data)
{
    zeEventList events;
    if (data != nullptr)
    {
        zeData datum;
        datum.SetPointer(data, sizeof(zeTrackerSystemData));
        events.Add(new zeMessage(e->GetId(), e->GetInletIndex("FEATURETRACKER"), 4242, datum));
    }
    e->Update(&events);
}

TEST_F(PlainSwarmTest, TrackerDataPlacesTheTrackerEmitter)
{
    const Overrides still = {
        {"inlet", kTrackerInlet},      {"width", Num("2")},           {"height", Num("2")},
        {"emittertype", Num("5")},     {"randomvelocity", Fun("0")},  {"randomvelocityx", Fun("0")},
        {"randomvelocityy", Fun("0")}, {"randomvelocityz", Fun("0")}, {"emitionperiod", Fun("0")}};
    Tracker onFeatures; // three valid features at one point
    for (int i = 0; i < 3; i++)
        onFeatures.Add(0.75f, 0.25f);
    onFeatures.data.SetBarycenter(0.2f, 0.6f);
    Tracker noneValid; // lost or invalid features: the barycenter
    noneValid.Add(0.75f, 0.25f, 0, false);
    noneValid.Add(0.75f, 0.25f, -1, false);
    noneValid.data.SetBarycenter(0.2f, 0.6f);
    struct Case
    {
        const char* name;
        const char* method;
        Tracker* tracker;
        double x, y;
    };
    // Emitter width 10: (10 (x - 0.5), 10 (0.5 - y), 0).
    const Case cases[] = {{"linear on a valid feature", "0", &onFeatures, 2.5, 2.5},
                          {"planar without a valid feature", "1", &noneValid, -3, -1},
                          {"center on the barycenter", "3", &onFeatures, -3, -1}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Overrides o = still;
        o.push_back({"creationmethod", Num(c.method)});
        std::srand(3);
        zeEffect* e = Make(o, "tracked" + std::to_string(n++));
        ASSERT_NE(e, nullptr);
        Deliver(e, &c.tracker->data);
        Frame(e);
        Lua(e, "this:ReInit()");
        const std::vector<double> got = Positions(e);
        ASSERT_EQ(got.size(), 12u);
        for (size_t i = 0; i < got.size(); i += 3)
        {
            EXPECT_NEAR(got[i], c.x, 1e-4);
            EXPECT_NEAR(got[i + 1], c.y, 1e-4);
            EXPECT_NEAR(got[i + 2], 0.0, 1e-4);
        }

        // A frame without data: LINEAR and PLANAR go to the origin, CENTER
        // stays.
        Deliver(e, nullptr);
        Frame(e);
        const std::vector<double> before = Positions(e);
        Lua(e, "this:ReInit()");
        const std::vector<double> after = Positions(e);
        for (size_t i = 0; i < after.size(); i++)
            EXPECT_NEAR(after[i], c.method[0] == '3' ? before[i] : 0.0, 1e-4);
    }
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Error!"), 0);
}

TEST_F(PlainSwarmTest, TheTrackerAttractorPullsTowardsTheMirroredBarycenter)
{
    const Overrides o = {
        {"inlet", kTrackerInlet},      {"width", Num("1")},           {"height", Num("1")},
        {"attractortype", Num("5")},   {"gravity", Fun("1")},         {"viscosity", Fun("0")},
        {"maxage", Fun("0")},          {"emitionperiod", Fun("0")},   {"randomvelocity", Fun("0")},
        {"randomvelocityx", Fun("0")}, {"randomvelocityy", Fun("0")}, {"randomvelocityz", Fun("0")},
        {"randommotion", Fun("0")}};
    zeEffect* fed = Make(o, "fed");
    zeEffect* starved = Make(o, "starved");
    ASSERT_NE(fed, nullptr);
    ASSERT_NE(starved, nullptr);
    const std::vector<double> start = Positions(fed);
    ASSERT_EQ(start, Positions(starved));

    Tracker t;
    t.Add(0.25f, 0.75f);
    t.data.SetBarycenter(0.25f, 0.75f); // target (0.25, -0.25, 0)
    for (zeEffect* e : {fed, starved})
    {
        zeTempo& tempo = e->GetEffectState().tempo;
        tempo.Start();
        tempo.SetDuration(1000);
    }
    for (int f = 1; f <= 6; f++)
        for (zeEffect* e : {fed, starved})
        {
            Deliver(e, e == fed ? &t.data : nullptr);
            e->GetEffectState().tempo.SetDuration(1000 + 16 * f);
            Frame(e);
        }
    const std::vector<double> pulled = Positions(fed);
    ASSERT_EQ(pulled.size(), 3u);
    // From the grid's corner cell towards the target: right and down.
    EXPECT_LT(start[0], 0.25);
    EXPECT_GT(start[1], -0.25);
    EXPECT_GT(pulled[0], start[0]);
    EXPECT_LT(pulled[1], start[1]);
    EXPECT_NEAR(pulled[2], 0.0, 1e-6);
    // From rest, on the line through the target.
    EXPECT_NEAR((pulled[0] - start[0]) / (pulled[1] - start[1]),
                (0.25 - start[0]) / (-0.25 - start[1]), 1e-3);
    // No data, no attraction.
    EXPECT_EQ(Positions(starved), start);
}

TEST_F(PlainSwarmTest, TheTrackerOverlayDrawsWhereItsFeaturesAre)
{
    // Orthographic, emitter width 4: the point (x, y) of the tracker lands on
    // pixel (32 + 256 (x - 0.5), 32 + 256 (0.5 - y)) counted from the bottom.
    // The one particle is fully transparent.
    Tracker t;
    t.Add(0.55f, 0.5f); // pixel (44.8, 32), its square 4 pixels wide
    t.features[0]->tr_x = 0.55f;
    t.features[0]->tr_y = 0.6f; // tracked at pixel (44.8, 6.4)
    t.Add(0.45f, 0.5f, -1);     // lost: never drawn, pixel (19, 32)
    t.data.SetBarycenter(0.5f, 0.5f);
    struct Case
    {
        const char* level;
        bool feature, tracked, barycenter;
    };
    const Case cases[] = {{"0", false, false, false},
                          {"1", true, false, false},
                          {"2", true, true, false},
                          {"3", true, true, true}};
    auto pixel = [&](int x, int y)
    {
        unsigned char rgba[4];
        m_pContext->ReadPixel(x, y, rgba);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const std::vector<int> black = {0, 0, 0}, green = {0, 255, 0}, white = {255, 255, 255};
    auto near = [](const std::vector<int>& got, const std::vector<int>& want)
    {
        for (int k = 0; k < 3; k++)
            if (std::abs(got[k] - want[k]) > 5)
                return ::testing::AssertionFailure()
                       << got[0] << "," << got[1] << "," << got[2] << " is not " << want[0] << ","
                       << want[1] << "," << want[2];
        return ::testing::AssertionSuccess();
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        zeEffect* e = Make({{"inlet", kTrackerInlet},
                            {"ortho", Num("1")},
                            {"sizex", Fun("4")},
                            {"sizey", Fun("4")},
                            {"width", Num("1")},
                            {"height", Num("1")},
                            {"emitionperiod", Fun("0")},
                            {"particlecolor", Color("0", "0", "0", "0")},
                            {"drawing_features", Num(c.level)}},
                           "overlay" + std::to_string(n++));
        ASSERT_NE(e, nullptr);
        e->GetConfig().GetParam("texture").GetData().SetTexture(nullptr);
        Frame(e); // sizes the emitter
        // What the particle's own debug drawing leaves there, without data.
        const std::vector<int> bare = pixel(44, 33);
        Deliver(e, &t.data);
        Frame(e);
        // The feature's square (beside the start of its white link).
        EXPECT_TRUE(near(pixel(44, 33), c.feature ? green : black));
        // The link to the tracked position, and the square there.
        EXPECT_TRUE(near(pixel(44, 19), c.tracked ? white : black));
        EXPECT_TRUE(near(pixel(44, 5), c.tracked ? green : black));
        EXPECT_TRUE(near(pixel(19, 32), black));
        EXPECT_TRUE(near(pixel(32, 32), c.barycenter ? std::vector<int>{77, 255, 255} : black));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // The next frame brings no data: nothing of the tracker is drawn.
        Deliver(e, nullptr);
        Frame(e);
        EXPECT_TRUE(near(pixel(44, 33), bare));
    }

    // A datum that is not tracking data is refused with one line.
    zeEffect* e = Make({{"inlet", kTrackerInlet}, {"drawing_features", Num("1")}}, "refused");
    ASSERT_NE(e, nullptr);
    zetest::TakeLog();
    for (int f = 0; f < 2; f++)
    {
        zeEventList events;
        events.Add(new zeMessage(e->GetId(), e->GetInletIndex("FEATURETRACKER"), 4242, zeData(7)));
        e->Update(&events);
        Frame(e);
    }
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "FEATURETRACKER carries no tracking data"), 1);
}

TEST_F(PlainSwarmTest, AParticleShowsTheTextureItIsGiven)
{
    // A green picture in the texture manager, given to the particle by its
    // index from the script.
    FIBITMAP* image = FreeImage_Allocate(8, 8, 24);
    RGBQUAD green{};
    green.rgbGreen = 255;
    for (unsigned y = 0; y < 8; y++)
        for (unsigned x = 0; x < 8; x++)
            FreeImage_SetPixelColor(image, x, y, &green);
    FreeImage_Save(FIF_PNG, image, (Data() + "/green.png").c_str(), 0);
    FreeImage_Unload(image);
    const int id = m_Resources.GetTextureMan()->AddTexture("green.png");
    ASSERT_GE(id, 0);

    zeEffect* e = Make({{"width", Num("1")},
                        {"height", Num("1")},
                        {"emitionperiod", Fun("0")},
                        {"randomvelocity", Fun("0")},
                        {"randomvelocityx", Fun("0")},
                        {"randomvelocityy", Fun("0")},
                        {"randomvelocityz", Fun("0")}});
    ASSERT_NE(e, nullptr);
    Lua(e, "this:UpdateParticleGraphics(0, " + std::to_string(id) + ", 0, 0, 1)");
    glEnable(GL_TEXTURE_2D);
    Frame(e);
    glDisable(GL_TEXTURE_2D);
    unsigned char rgba[4];
    m_pContext->ReadPixel(kSize / 2, kSize / 2, rgba);
    EXPECT_LE(rgba[0], 5);
    EXPECT_GE(rgba[1], 250);
    EXPECT_LE(rgba[2], 5);
    EXPECT_EQ(Lua(e, "result = {this:GetParticleGraphics(0)}"),
              (std::vector<double>{static_cast<double>(id), 0, 0, 0}));
}

TEST_F(PlainSwarmTest, EveryModeDrawsWithoutGLErrorsAndRestoresTheMatrices)
{
    const Overrides modes[] = {
        {{"orientationmode", Num("1")}, {"lightmode", Num("1")}},
        {{"orientationmode", Num("2")}, {"lightmode", Num("2")}, {"orderingmode", Num("2")}},
        {{"orientationmode", Num("3")}, {"orderingmode", Num("3")}, {"ortho", Num("1")}},
        {{"orientationmode", Num("4")}, {"drawing_features", Num("3")}, {"texture_mode", Num("1")}},
        {{"texture_mode", Num("2")}, {"creationmethod", Num("2")}, {"emittertype", Num("2")}},
        {{"texture_mode", Num("4")}, {"emittertype", Num("7")}, {"attractortype", Num("1")}},
        {{"emittertype", Num("5")}, {"attractortype", Num("4")}, {"creationmethod", Num("3")}},
        {{"emittertype", Num("6")},
         {"attractortype", Num("5")},
         {"sizein", Fun("0.5")},
         {"fadeout", Fun("0.5")},
         {"randommotion", Fun("1")},
         {"randommotionx", Fun("1")}},
    };
    int n = 0;
    for (const Overrides& o : modes)
    {
        SCOPED_TRACE(n);
        Overrides all = {{"emitionperiod", Fun("0")}, {"width", Num("4")}, {"height", Num("4")}};
        all.insert(all.end(), o.begin(), o.end());
        zeEffect* e = Make(all, "mode" + std::to_string(n++));
        ASSERT_NE(e, nullptr);
        GLint model = 0, projection = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
        while (glGetError() != GL_NO_ERROR)
        {
        }
        for (int f = 0; f < 3; f++)
        {
            e->GetEffectState().tempo.SetDuration(e->GetEffectState().tempo.Duration() + 16);
            Frame(e);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint model2 = 0, projection2 = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model2);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection2);
        EXPECT_EQ(model2, model);
        EXPECT_EQ(projection2, projection);
        for (double v : Positions(e))
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST_F(PlainSwarmTest, RebuildingTheGridKeepsNoParticleOfTheOldOne)
{
    zeEffect* e =
        Make({{"emitionperiod", Fun("-1")}, {"emitionrate", Fun("3")}, {"maxage", Fun("20")}});
    ASSERT_NE(e, nullptr);
    zeTempo& tempo = e->GetEffectState().tempo;
    tempo.Start();
    for (int f = 0; f < 6; f++)
    {
        tempo.SetDuration(tempo.Duration() + 16);
        Frame(e);
    }
    // Emitted up to the end of the 9 x 9 grid, then shrunk to 2 x 2.
    e->GetConfig().GetParam("width").GetValue(-1).GetSubValue(0).SetLong(2);
    e->GetConfig().GetParam("height").GetValue(-1).GetSubValue(0).SetLong(2);
    for (int f = 0; f < 6; f++)
    {
        tempo.SetDuration(tempo.Duration() + 16);
        Frame(e);
    }
    EXPECT_EQ(Lua(e, "result = this:GetParticleCount()"), std::vector<double>{4});
    for (double v : Positions(e))
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(PlainSwarmTest, MidiControllersSetFactorsPlaceAgainAndStepPresets)
{
    const std::string presets =
        "<PRE name=\"a\"><P name=\"width\">0</P></PRE><PRE name=\"b\"><P name=\"width\">1</P></PRE>"
        "<PRE name=\"c\"><P name=\"width\">0</P></PRE>";
    std::string text =
        WithParam(DefaultConfig(), "width",
                  "<VAL><D type=\"NUM\">9</D></VAL><VAL><D type=\"NUM\">3</D></VAL>");
    text = std::regex_replace(text, std::regex("<PRECONFIGS />"),
                              "<PRECONFIGS>" + presets + "</PRECONFIGS>");
    zetest::WriteFile(Data() + "/midi.cfg", text);
    zeEffect* e = m_Effects.NewEffect("plainswarm", "midi", "midi", "", ZE_ZOB_EFFECT, 0, 0, true);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->Init());
    ASSERT_EQ(e->GetConfig().GetPreConfCount(), 3);
    EXPECT_EQ(e->GetConfig().GetCurrentPreConf(), 0);

    zeIODeviceManager devices;
    devices.Init();
    zeEventList* events = devices.GetEvents();
    auto midi = [&](int controller, int value)
    { events->Add(2, 0, 0, controller, value, 0, nullptr); };
    midi(81, 127);
    midi(85, 0);
    midi(86, 64);
    midi(108, 127);
    midi(108, 64);
    midi(80, 33);
    midi(45, 0);
    events->Add(0, 0, 0, 81, 127, 0, nullptr); // a key, not a controller
    zetest::TakeLog();
    e->Interaction(&devices);
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "Red:1.000000"), 1);
    EXPECT_EQ(zetest::CountLogged(log, "Emition Period:0.000000"), 1);
    EXPECT_EQ(zetest::CountLogged(log, "device in pswarm!!!"), 1);
    EXPECT_TRUE(zetest::LoggedExactly(log, "33"));
    EXPECT_EQ(zetest::CountLogged(log, "ReInit Face construction activated"), 1);
    // Only 0 and 127 step the presets: one step forward.
    EXPECT_EQ(e->GetConfig().GetCurrentPreConf(), 1);
    EXPECT_EQ(e->GetConfig().Int(zeParamReference(15)), 3);
    devices.Finish();
}

// A 16 x 8 PNG: left half red, right half blue.
void WritePicture(const std::string& path)
{
    FIBITMAP* image = FreeImage_Allocate(16, 8, 24);
    for (unsigned y = 0; y < 8; y++)
        for (unsigned x = 0; x < 16; x++)
        {
            RGBQUAD c{};
            c.rgbRed = x < 8 ? 255 : 0;
            c.rgbBlue = x < 8 ? 0 : 255;
            FreeImage_SetPixelColor(image, x, y, &c);
        }
    FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
}

TEST_F(PlainSwarmTest, ShotsWriteTheirPicturesAndArchiveEachOne)
{
    fs::create_directories(Data() + "/FOTOS");
    WritePicture(Data() + "/FOTOS/a.png");
    zeEffect* e =
        Make({{"texture_mode", Num("3")}, {"width", Num("4")}, {"height", Num("4")}}, "face");
    ASSERT_NE(e, nullptr);
    zetest::TakeLog();

    // The start-up shot archived the "texture" parameter's default picture
    // (the logo); the count starts from here.
    fs::remove_all(Data() + "/cams");

    // From the picture folder: the two pictures, no archive copy.
    std::srand(9);
    const int expected = std::rand();
    std::srand(9);
    Lua(e, "this:Shot('FOTOS', 1, 0)");
    EXPECT_EQ(std::rand(), expected); // the shot leaves the generator alone
    EXPECT_TRUE(fs::exists(Data() + "/faceALTA.png"));
    EXPECT_TRUE(fs::exists(Data() + "/faceBAJA.png"));
    EXPECT_FALSE(fs::exists(Data() + "/cams"));
    FIBITMAP* low = FreeImage_Load(FIF_PNG, (Data() + "/faceBAJA.png").c_str(), 0);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(low), 4u);
    EXPECT_EQ(FreeImage_GetHeight(low), 4u);
    FreeImage_Unload(low);

    // From the "texture" parameter: every shot gets its own archive copy,
    // two in the same minute included.
    zeTextureManager* textures = m_Resources.GetTextureMan();
    const int id = textures->AddTexture("FOTOS/a.png");
    ASSERT_GE(id, 0);
    zeTexture* picture = textures->GetTexture(static_cast<unsigned int>(id));
    e->GetConfig().GetParam("texture").GetData().SetTexture(picture);
    Lua(e, "this:Shot('', 0, 0)");
    Lua(e, "this:Shot('', 0, 0)");
    int archived = 0;
    for (const auto& entry : fs::directory_iterator(Data() + "/cams"))
    {
        EXPECT_NE(entry.path().filename().string().find("faceALTA.png"), std::string::npos);
        archived++;
    }
    EXPECT_EQ(archived, 2);

    // A boolean only logs its word.
    Lua(e, "this:Shot(true)");
    EXPECT_TRUE(zetest::LoggedExactly(zetest::TakeLog(), "true"));
}

} // namespace
