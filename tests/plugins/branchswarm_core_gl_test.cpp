// The branchswarm effect driven directly on real managers (a real shader
// manager and filter index over a data folder holding the sample swarm's
// shaders): schema, simulation textures and filters, ping-pong, time step,
// both drawers read back, the shader drawer's start delay, the matrix
// stack, and cell-program files.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "foundation/zeTimer.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"
#include "zeBranchSwarmCod.h"
#include "zeEffectBranchSwarm.h"
#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

namespace fs = std::filesystem;

// Joins the lines that TakeLog hands over, ending each with a newline, so a test can search for
// text across lines or for a value that ends its line, such as "Time:0\n".
std::string Log()
{
    std::string all;
    for (const std::string& line : zetest::TakeLog())
        all += line + "\n";
    return all;
}

// Brings up a hidden 64 x 64 GL context, a resource manager with real managers and a temporary
// data folder for each test. SetUp also keeps the default settings as text, from which Make writes
// the settings file of each effect it builds.
class BranchSwarm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context comes first because GLEW resolves its entry points against a current
        // context, and the managers are set up after that.
        ctx = zetest::MakeGLContext(64, 64);
        ASSERT_TRUE(ctx->ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        fs::create_directories(Data());
        textures = new zeTextureManager();
        render = new zeRenderManager();
        shaders = new zeShaderManager();
        gl = new zeGLManager();
        rm.AddResource(gl);
        rm.AddResource(new zeFBManager());
        rm.AddResource(textures);
        rm.AddResource(render);
        rm.AddResource(shaders);
        // Set before Init so that TearDown still calls rm.Finish() when one of the assertions
        // below ends SetUp early; gtest runs TearDown even then.
        started = true;
        rm.Init(dir.str().c_str(), Data().c_str(), project, 0, 64, 64, 64, 64, nullptr, nullptr);
        ASSERT_TRUE(render->Init(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
        // The default configuration, written from the schema.
        zeConfig defaults;
        // This effect is never initialised: it serves just to fill the definition that
        // CreateDefault writes out, so the defaults follow the effect's own schema rather than a
        // copy kept here.
        zeEffectBranchSwarm schema;
        schema.GetDefinition(defaults.GetConfigDefinition());
        ASSERT_TRUE(defaults.CreateDefault((Data() + "/defaults.cfg").c_str()));
        std::ifstream in(Data() + "/defaults.cfg");
        std::stringstream s;
        s << in.rdbuf();
        m_Defaults = s.str();
        // Drops what the set-up logged, so that a test's first Log() starts with its own effect.
        zetest::TakeLog();
    }
    void TearDown() override
    {
        // The effects were given a pointer to rm, so they are destroyed while the managers are
        // still up and before Finish runs.
        effects.clear();
        if (started)
            rm.Finish();
        // Tests that run the master timer on the stepped clock leave neither
        // running.
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    std::string Data() const { return dir / "data"; }

    // An initialised effect labelled `label` (its shader folder a copy of the
    // sample's), with the overrides of the defaults.
    zeEffectBranchSwarm* Make(const std::string& label,
                              const std::vector<std::pair<std::string, std::string>>& overrides)
    {
        // The folder is copied just once per label. Two effects may therefore share a label within
        // a test, and a test that has prepared its own folder beforehand, as the ping-pong test
        // does with its Birth.frag, keeps its changed shaders.
        if (!fs::exists(Data() + "/" + label))
            fs::copy(ZE_TEST_SOURCE_DIR "/data/samples/branchswarm/swarm", Data() + "/" + label);
        std::string text = m_Defaults;
        for (const auto& o : overrides)
            text = zetest::SetParamValue(text, o.first, o.second);
        // The unnamed stream closes at the end of this statement, so the settings are fully on
        // disk before Init. A second Make with the same label overwrites the file.
        std::ofstream(Data() + "/" + label + ".cfg") << text;
        // The fixture owns the effect and the caller gets a plain pointer, valid until TearDown.
        // Since the vector holds pointers, later calls of Make don't move effects made earlier.
        effects.push_back(std::make_unique<zeEffectBranchSwarm>());
        zeEffectBranchSwarm* e = effects.back().get();
        e->SetResourceManager(&rm);
        e->SetConfigName(label.c_str());
        e->SetLabelName(label.c_str());
        // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_TRUE(e->Init());
        return e;
    }

    // Members are destroyed in reverse order, so the context, declared first, goes last and
    // outlives the temporary folder, the resource manager and the effects.
    std::unique_ptr<zetest::GLContext> ctx;
    zetest::TempDir dir;
    zeConfig project;
    zeResourceManager rm;
    zeTextureManager* textures = nullptr;
    zeRenderManager* render = nullptr;
    zeShaderManager* shaders = nullptr;
    zeGLManager* gl = nullptr;
    bool started = false;
    std::string m_Defaults;
    std::vector<std::unique_ptr<zeEffectBranchSwarm>> effects;
};

// Needs no GL context: the definition is read from an effect that was never initialised. The rows
// are samples of the table, from position 0 to 133, the last of the 134, so a parameter inserted
// or moved ahead of a sampled row shows up as a wrong name there.
TEST(BranchSwarmSchema, DeclaresTheTableInItsOrder)
{
    zeConfig config;
    zeEffectBranchSwarm e;
    zeConfigDefinition* def = e.GetDefinition(config.GetConfigDefinition());
    ASSERT_EQ(def->GetParamDefinitions().Count(), 134u);
    const struct
    {
        unsigned int position;
        const char* name;
    } rows[] = {{0, "inlet"},           {7, "guides"},        {8, "incremento_madurez"},
                {44, "particlescript"}, {45, "randommethod"}, {48, "fadein"},
                {52, "attractortype"},  {57, "emittertype"},  {61, "randomposition"},
                {92, "rotatex"},        {95, "scalex"},       {133, "lightz"}};
    for (const auto& r : rows)
        EXPECT_STREQ(static_cast<const char*>(def->GetParamDefinitions().Get(r.position).GetName()),
                     r.name)
            << r.position;
    for (int n = 0; n < BS_PARAM_COUNT; n++)
        EXPECT_GT(std::strlen(zeEffectBranchSwarm::ParamName(n)), 0u) << n;
    // Counts the parameters that ParamBound reports as bound; 123 is fewer than the 134 of the
    // schema, so a change to either list has to be matched here.
    int bound = 0;
    for (int n = 0; n < BS_PARAM_COUNT; n++)
        bound += zeEffectBranchSwarm::ParamBound(n) ? 1 : 0;
    EXPECT_EQ(bound, 123);
}

// With width 3 and height 4 the grid textures are expected to be 4 x 4. The cell code textures are
// 4 x 4 = 16 to a side for code 4, and the cell memory textures 4 x 2 = 8 for memory 2.
TEST_F(BranchSwarm, TexturesAndFiltersAreMadeInOrderWithTheirNamesAndSizes)
{
    // The search below starts at this count, so textures that existed before the effect was made
    // are passed over.
    const unsigned int before = textures->GetTextureCount();
    zeEffectBranchSwarm* e =
        Make("swarm1", {{"width", "3"}, {"height", "4"}, {"code", "4"}, {"memory", "2"}});
    const std::string log = Log();
    const struct
    {
        const char* prefix;
        unsigned int side;
    } order[] = {
        {"bs_medium_swap_fx#", 4},    {"bs_medium_fx#", 4},        {"bs_cellcode_fx#", 16},
        {"bs_cellcode_swap_fx#", 16}, {"bs_cellmem_fx#", 8},       {"bs_cellmem_swap_fx#", 8},
        {"bs_state_swap_fx#", 4},     {"bs_state_fx#", 4},         {"bs_scale_fx#", 4},
        {"bs_scale_swap_fx#", 4},     {"bs_color_fx#", 4},         {"bs_color_swap_fx#", 4},
        {"bs_velocity_fx#", 4},       {"bs_velocity_swap_fx#", 4}, {"bs_position_fx#", 4},
        {"bs_position_swap_fx#", 4},  {"bs_normal_fx#", 4},        {"bs_normal_swap_fx#", 4},
        {"bs_orien_fx#", 4},          {"bs_orien_swap_fx#", 4}};
    // The simulation's textures follow each other in the manager; the filters
    // add none of their own.
    unsigned int k = before;
    // The index k runs on from one expected name to the next and never goes back, which is what
    // checks the order: a texture made too early is consumed by an earlier row and fails its name
    // check. Empty slots and names that don't start with "bs_" are skipped.
    for (const auto& o : order)
    {
        zeTexture* t = nullptr;
        while (k < textures->GetTextureCount() && t == nullptr)
        {
            zeTexture* c = textures->GetTexture(k++);
            if (c != nullptr && std::string(c->GetName()).rfind("bs_", 0) == 0)
                t = c;
        }
        ASSERT_NE(t, nullptr) << o.prefix;
        EXPECT_EQ(std::string(t->GetName()), std::string(o.prefix) + "swarm1_");
        EXPECT_EQ(t->GetWidth(), o.side) << o.prefix;
        EXPECT_EQ(t->GetHeight(), o.side) << o.prefix;
    }
    EXPECT_NE(log.find("bs_state_fx#swarm1_ texture created!! 4x4"), std::string::npos);
    for (int p = 0; p < 9; p++)
    {
        zeBranchSwarmPair pair = e->Pair(p);
        EXPECT_NE(*pair.mainFilter, nullptr) << p;
        EXPECT_NE(*pair.swapFilter, nullptr) << p;
    }
    // The log positions show the order in which the filters were made: cell code before birth, and
    // colour before normal.
    EXPECT_LT(log.find("SHADER: CELL CODE SWAP"), log.find("SHADER: BIRTH SWAP"));
    EXPECT_LT(log.find("SHADER: COLOR SWAP"), log.find("SHADER: NORMAL ="));
    EXPECT_EQ(log.find("Error in creating filter"), std::string::npos) << log;
    EXPECT_GE(e->VariabilitySrcIndex(), 0);
    EXPECT_GE(e->MediumSrcIndex(), 0);
}

// Builds the effect without Make, so that the settings come from the sample's own file and not
// from the schema's defaults with overrides.
TEST_F(BranchSwarm, TheSampleProjectsSettingsBuildTheirGrid)
{
    // The sample project's effect: its settings file beside its shader folder.
    fs::copy(ZE_TEST_SOURCE_DIR "/data/samples/branchswarm/swarm", Data() + "/swarm");
    fs::copy_file(ZE_TEST_SOURCE_DIR "/data/samples/branchswarm/branchswarm.cfg",
                  Data() + "/swarm.cfg");
    effects.push_back(std::make_unique<zeEffectBranchSwarm>());
    zeEffectBranchSwarm* e = effects.back().get();
    e->SetResourceManager(&rm);
    e->SetConfigName("swarm");
    e->SetLabelName("swarm");
    ASSERT_TRUE(e->Init());
    const std::string log = Log();
    EXPECT_EQ(e->GetArrayWidth(), 64);
    EXPECT_EQ(e->GetArrayHeight(), 64);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    for (int p = 0; p < 9; p++)
        EXPECT_NE(*e->Pair(p).current, nullptr) << p;
    EXPECT_TRUE(e->GetRenderShader().Initialized());
}

// A line lists the source textures, then the filter's settings file, then the texture written. The
// main filter (swap false) reads swap textures and writes the main one; the swap filter does the
// reverse. Which sources appear, and in what order, depends on the pair: birth (2) takes none of
// the four outside textures, position (5) just the medium.
TEST_F(BranchSwarm, FilterLinesFollowOneTable)
{
    zeEffectBranchSwarm* e = Make("swarm1", {{"width", "4"}, {"height", "4"}});
    // Short, distinct names make each outside texture recognisable in the expected lines. They are
    // set after Init, so FilterLine has to build its text from the members as they stand at the
    // call.
    e->m_MediumTextureName = "tm";
    e->m_AltitudeTextureName = "ta";
    e->m_VariabilityTextureName = "tv";
    e->m_ConfidenceTextureName = "tc";
    const struct
    {
        int pair;
        bool swap;
        const char* line;
    } lines[] = {
        {3, false,
         "bs_state_swap_fx#swarm1_ bs_color_swap_fx#swarm1_ tm ta tv tc "
         "bs_cellcode_swap_fx#swarm1_ "
         "bs_cellmem_swap_fx#swarm1_ swarm1/Color.cfg bs_color_fx#swarm1_"},
        {0, true,
         "bs_cellcode_fx#swarm1_ bs_cellmem_fx#swarm1_ bs_state_fx#swarm1_ tm ta tv tc "
         "swarm1/CellCode.cfg bs_cellcode_swap_fx#swarm1_"},
        {2, false,
         "bs_state_swap_fx#swarm1_ bs_cellcode_swap_fx#swarm1_ bs_cellmem_swap_fx#swarm1_ "
         "bs_scale_swap_fx#swarm1_ swarm1/Birth.cfg bs_state_fx#swarm1_"},
        {5, true,
         "bs_state_fx#swarm1_ bs_velocity_fx#swarm1_ bs_position_fx#swarm1_ bs_cellcode_fx#swarm1_ "
         "tm bs_orien_fx#swarm1_ bs_scale_fx#swarm1_ bs_cellmem_fx#swarm1_ swarm1/Position.cfg "
         "bs_position_swap_fx#swarm1_"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(std::string(e->FilterLine(l.pair, l.swap)), l.line);
}

// With a birth shader that adds 1, the state's value counts the passes run. Two passes in one
// step, or a pass reading the wrong texture of the pair, would make the value differ from the step
// number.
TEST_F(BranchSwarm, PairsPingPongOneFilterPerStep)
{
    // The birth pass adds 1 to every channel of the state it reads.
    fs::copy(ZE_TEST_SOURCE_DIR "/data/samples/branchswarm/swarm", Data() + "/plus",
             fs::copy_options::recursive);
    // Replaces the copied shader before Make is called; Make then finds the folder and leaves it
    // alone.
    std::ofstream(Data() + "/plus/Birth.frag")
        << "uniform sampler2D src_tex_unit0;\nvoid main()\n{\n"
           "    gl_FragColor = texture2D(src_tex_unit0, gl_TexCoord[0].st) + 1.0;\n}\n";
    zeEffectBranchSwarm* e = Make("plus", {{"width", "4"}, {"height", "4"}});
    // The pair's fields are pointers to the effect's own variables, so this one copy, taken before
    // the loop, still shows the current texture after each update.
    zeBranchSwarmPair state = e->Pair(2);
    // Init made the first step: the main filter wrote the main texture.
    EXPECT_EQ(*state.current, *state.main);
    EXPECT_FLOAT_EQ(e->StateArray()[0], 1.0f);
    for (int step = 2; step <= 5; step++)
    {
        e->UpdateParameters();
        // Step 2 reads the main texture and writes the swap one, giving 2; step 3 reads that back
        // into the main one, giving 3; and so on to 5.
        EXPECT_EQ(*state.current, step % 2 == 0 ? *state.swap : *state.main) << step;
        EXPECT_FLOAT_EQ(e->StateArray()[0], static_cast<float>(step)) << step;
        // Index 4 * 15 + 3 = 63 is the last channel of the last of the 16 cells, so together with
        // index 0 it covers both ends of the array.
        EXPECT_FLOAT_EQ(e->StateArray()[4 * 15 + 3], static_cast<float>(step)) << step;
    }
}

// From 1000 to 1050 ticks is 50 ms, or 50 / 16.666666 = about 3 frames; with syncro 2 the step is
// 2 * 3 / 100 = about 0.06.
TEST_F(BranchSwarm, TimeStepFollowsTheTempoTicks)
{
    zeEffectBranchSwarm* e = Make("swarm1", {{"width", "4"}, {"height", "4"}, {"syncro", "2"}});
    zeTempo& tempo = e->GetEffectState().tempo;
    tempo.m_Delta = 1.0;
    e->m_LastTicks = 1000;
    tempo.m_Ticks = 1050;
    e->UpdateDt();
    EXPECT_NEAR(e->GetDtFrames(), 50 / 16.666666, 1e-9);
    EXPECT_NEAR(e->GetDt(), 2 * (50 / 16.666666) / 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(tempo.m_Dt, e->GetDt());
    // Equal ticks: no step; a clock that went back: no step either.
    e->UpdateDt();
    // The first call moved the remembered ticks up to 1050, so a second call with the same ticks
    // measures no time.
    EXPECT_EQ(e->GetDt(), 0.0);
    // From 1050 back to 10 the difference is negative; the step must come out as 0, not below it,
    // or the simulation would run backwards.
    tempo.m_Ticks = 10;
    e->UpdateDt();
    EXPECT_EQ(e->GetDt(), 0.0);
}

// The pixels of the frame that differ from black.
int LitPixels()
{
    std::vector<unsigned char> px(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int lit = 0;
    // Red, green and blue are summed and alpha is left out; a pixel counts as lit above a sum of
    // 30, so nearly black pixels still count as dark.
    for (size_t k = 0; k < px.size(); k += 4)
        lit += (px[k] + px[k + 1] + px[k + 2]) > 30 ? 1 : 0;
    return lit;
}

// The lit pixels of the frame grouped by their colour: one spot per colour,
// at the mean of its pixels.
struct Spot
{
    int red;
    int green;
    // While Spots scans the frame, x and y hold sums of pixel positions; they become means when
    // divided by the pixel count at the end.
    double x;
    double y;
    int pixels;
};
// Red and green alone identify a spot; blue is ignored. Since glReadPixels delivers the bottom row
// first, y grows upwards.
std::vector<Spot> Spots()
{
    std::vector<unsigned char> px(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<Spot> spots;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
        {
            const unsigned char* p = &px[4 * (y * 64 + x)];
            if (p[0] + p[1] + p[2] <= 30)
                continue;
            auto at = std::find_if(spots.begin(), spots.end(),
                                   [&](const Spot& s) { return s.red == p[0] && s.green == p[1]; });
            // insert returns an iterator to the new element, so at remains valid even when the
            // vector has to grow. The position starts at 0 and the pixel is added just below.
            if (at == spots.end())
                at = spots.insert(spots.end(), Spot{p[0], p[1], 0, 0, 0});
            at->x += x;
            at->y += y;
            at->pixels++;
        }
    for (Spot& s : spots)
    {
        // A spot is created along with its first pixel, so the count is at least 1 here.
        s.x /= s.pixels;
        s.y /= s.pixels;
    }
    return spots;
}

// The stack depths are read before and after Draw, so a matrix pushed and not popped, or popped
// once too often, shows as a difference for either drawer.
TEST_F(BranchSwarm, BothDrawersDrawTheGridAndKeepTheMatrixStacksBalanced)
{
    zeResetTicksAbsoluteStep(1000);
    zeEffectBranchSwarm* immediate =
        Make("swarm1", {{"width", "4"}, {"height", "4"}, {"geometry_shader_off", "1"}});
    // Shares the label and folder of the first effect and rewrites the settings file without the
    // override; the first effect has already been through Init by then.
    zeEffectBranchSwarm* shader = Make("swarm1", {{"width", "4"}, {"height", "4"}});
    for (zeEffectBranchSwarm* e : {immediate, shader})
    {
        GLint model = 0, projection = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        e->Draw(nullptr, nullptr);
        GLint model2 = 0, projection2 = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model2);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection2);
        EXPECT_EQ(model2, model);
        EXPECT_EQ(projection2, projection);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The immediate drawer drew its 16 points; the shader drawer waits.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawn again on a cleared frame, because the last frame of the loop belongs to the shader
    // drawer.
    immediate->Draw(nullptr, nullptr);
    EXPECT_GT(LitPixels(), 0);
    EXPECT_EQ(immediate->GetArrayWidth() * immediate->GetArrayHeight(), 16);
    zeResetTicksAbsoluteStep(0);
}

// The limits are strict on both sides: up to 7999 ms the drawer logs the time and draws nothing,
// at exactly 8000 ms it does neither, and from 8001 ms it draws.
TEST_F(BranchSwarm, ShaderDrawerWaitsEightSecondsOfTheEffectClock)
{
    // The effect's clock counts the master timer's time: the master timer
    // runs on the stepped clock, and the effect's clock restarts at each case.
    zeResetTicksAbsoluteStep(1000);
    zeStartTimer();
    zeEffectBranchSwarm* e = Make("swarm1", {{"width", "4"}, {"height", "4"}});
    zeTempo& clock = e->GetEffectState().tempo;
    const struct
    {
        uint32_t ms;
        bool logs;
        bool draws;
    } cases[] = {{0, true, false}, {7999, true, false}, {8000, false, false}, {8001, false, true}};
    for (const auto& c : cases)
    {
        // The effect's clock restarts before the stepped clock moves on by the case's
        // milliseconds, so the times don't add up from case to case; the assertion below confirms
        // that the duration equals the step.
        clock.Init();
        zeGetTicksAbsoluteStep(static_cast<int32_t>(c.ms));
        ASSERT_EQ(clock.Duration(), c.ms);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        zetest::TakeLog();
        e->Draw(nullptr, nullptr);
        const std::string log = Log();
        // The newline makes the match exact: the number must end the line, so a longer one that
        // begins with the same digits doesn't pass.
        EXPECT_EQ(log.find("Time:" + std::to_string(c.ms) + "\n") != std::string::npos, c.logs)
            << c.ms;
        EXPECT_EQ(LitPixels() > 0, c.draws) << c.ms;
    }
    // The picture after the gate: the sample's 4 x 4 grid, each particle a
    // spot of its own colour (red grows with the column, green with the row)
    // at its place, the grid centred in the frame.
    const std::vector<Spot> spots = Spots();
    // An assertion, because the centre below divides by 16 and means something just when all 16
    // spots were found.
    ASSERT_EQ(spots.size(), 16u);
    double cx = 0, cy = 0;
    for (const Spot& a : spots)
    {
        cx += a.x / 16;
        cy += a.y / 16;
        EXPECT_GT(a.pixels, 0);
        for (const Spot& b : spots)
        {
            // Colours more than 20 apart are taken as different columns, and the redder spot must
            // then stand over 4 pixels further right. Spots of the same column are not compared
            // this way. Green does the same for the rows, upwards.
            if (a.red + 20 < b.red)
            {
                EXPECT_LT(a.x + 4, b.x) << a.red << " " << b.red;
            }
            if (a.green + 20 < b.green)
            {
                EXPECT_LT(a.y + 4, b.y) << a.green << " " << b.green;
            }
        }
    }
    // The middle of the 64 pixel frame is 32; the mean of the 16 spots may be off by up to 2
    // pixels.
    EXPECT_NEAR(cx, 32, 2);
    EXPECT_NEAR(cy, 32, 2);
}

TEST(BranchSwarmCod, RoundTripAndBoundedReads)
{
    zetest::TempDir dir;
    const std::string path = dir / "prog.cod";
    std::vector<float> program(64);
    // Steps of a half, from -3.0 to 28.5, are exact in a float, so the values read back can be
    // compared for equality.
    for (size_t k = 0; k < program.size(); k++)
        program[k] = static_cast<float>(k) * 0.5f - 3.0f;
    ASSERT_TRUE(zeCodWriteFile(path, program.data(), program.size()));
    // 64 floats of 4 bytes make 256, so the file holds the bare values with no header.
    EXPECT_EQ(fs::file_size(path), 256u);
    std::vector<float> back(64, 9.0f);
    EXPECT_EQ(zeCodReadFile(path, back.data(), back.size()), 64);
    EXPECT_EQ(back, program);
    // A smaller array takes only what fits; a larger keeps its rest.
    std::vector<float> small(10, 9.0f);
    EXPECT_EQ(zeCodReadFile(path, small.data(), small.size()), 10);
    EXPECT_EQ(small[9], program[9]);
    std::vector<float> large(100, 9.0f);
    EXPECT_EQ(zeCodReadFile(path, large.data(), large.size()), 64);
    // The first place past the 64 values read still has its filling, so the reader leaves the rest
    // of the array untouched.
    EXPECT_EQ(large[64], 9.0f);
    // A ragged tail counts no float; a missing file is -1.
    const uint8_t bytes[] = {0, 0, 128, 63, 1, 2};
    float one[2] = {5, 5};
    // Six bytes hold one whole float and two left over. The result is 1 although the array has
    // room for 2, and the second element keeps its 5.
    EXPECT_EQ(zeCodRead(bytes, sizeof(bytes), one, 2), 1u);
    EXPECT_EQ(one[0], 1.0f);
    EXPECT_EQ(one[1], 5.0f);
    EXPECT_EQ(zeCodReadFile(dir / "none.cod", one, 2), -1);
}

} // namespace
