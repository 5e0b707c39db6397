// The tubeway tunnel on real GL: the grid of rings it builds (radius and
// depth per ring, the closing column, twist, a mouth that stays centred
// while the wobble moves the far rings), the caps on its counts, counts that
// draw nothing, and filled against wireframe bands read back as pixels.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/tubeway/zeEffectTubeway.h"
#include "effectplugins/ze_effect_rig.h"

namespace
{

using zetest::ConfigFile;
using zetest::EffectRig;
using zetest::One;

const int kSize = 64;

std::string Int(const std::string& name, int value)
{
    return One(name, "NUM", std::to_string(value), "INT");
}

std::string Fun(const std::string& name, const std::string& type, const std::string& text)
{
    return One(name, type, text, "FUNCTION");
}

class Tubeway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(kSize, kSize, kSize, kSize));
        white = rig.WhiteTexture();
    }
    zeEffectTubeway* Load(const std::string& config, const std::string& params)
    {
        rig.WriteConfig(config, ConfigFile("tubeway", white + params));
        return static_cast<zeEffectTubeway*>(rig.Load(ZE_ZOB_EFFECT, "tubeway", config));
    }
    // The share of the frame's pixels that are not black after one Draw on
    // a black frame.
    double Covered(zeEffectTubeway* tube)
    {
        rig.Clear(0.0f, 0.0f, 0.0f);
        rig.Draw(tube);
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (int p = 0; p < kSize * kSize; p++)
            if (pixels[4 * p] > 40 || pixels[4 * p + 1] > 40 || pixels[4 * p + 2] > 40)
                lit++;
        return static_cast<double>(lit) / (kSize * kSize);
    }

    EffectRig rig;
    std::string white;
};

TEST_F(Tubeway, BuildsConcentricRingsClosedByTheLastColumn)
{
    zeEffectTubeway* tube = Load("rings", Int("sides", 8) + Int("segments", 10));
    ASSERT_NE(tube, nullptr);
    rig.Draw(tube);
    ASSERT_EQ(tube->Sides(), 8);
    ASSERT_EQ(tube->Segments(), 10);
    for (int j : {0, 3, 9})
        for (int i : {0, 3, 8})
        {
            const float* v = tube->Vertex(i, j);
            SCOPED_TRACE("column " + std::to_string(i) + " ring " + std::to_string(j));
            EXPECT_NEAR(std::hypot(v[0], v[1]), 3.0 - j / 8.0, 1e-4);
            EXPECT_FLOAT_EQ(v[2], static_cast<float>(-j));
            const double angle = 2.0 * M_PI * (i % 8) / 8.0;
            EXPECT_NEAR(v[0], (3.0 - j / 8.0) * std::cos(angle), 1e-4);
            EXPECT_NEAR(v[1], (3.0 - j / 8.0) * std::sin(angle), 1e-4);
        }

    // A twist of 90: ring j turns by 90 * 2j / sides degrees (45 at ring 2).
    zeEffectTubeway* twisted = Load("twist", Int("sides", 8) + Int("segments", 10) +
                                                 Fun("target_rotate", "ROTATEZ", "90"));
    ASSERT_NE(twisted, nullptr);
    rig.Draw(twisted);
    const float* v = twisted->Vertex(0, 2);
    EXPECT_NEAR(std::atan2(v[1], v[0]), M_PI / 4.0, 1e-4);
}

TEST_F(Tubeway, TheWobbleLeavesTheMouthCentredAndMovesTheFarRings)
{
    zeEffectTubeway* tube = Load("wobble", Int("sides", 12) + Int("segments", 32) +
                                               Fun("target_translatex", "TRANSLATEX", "1.0") +
                                               Fun("target_translatey", "TRANSLATEY", "1.0"));
    ASSERT_NE(tube, nullptr);
    // The ring's centre is the mean of its twelve columns.
    auto centre = [tube](int j, int axis)
    {
        double sum = 0.0;
        for (int i = 0; i < 12; i++)
            sum += tube->Vertex(i, j)[axis];
        return sum / 12.0;
    };
    for (int frame = 0; frame < 3; frame++)
    {
        rig.Draw(tube);
        EXPECT_NEAR(centre(0, 0), 0.0, 1e-4);
        EXPECT_NEAR(centre(0, 1), 0.0, 1e-4);
        EXPECT_GT(std::hypot(centre(20, 0), centre(20, 1)), 0.1);
    }
}

TEST_F(Tubeway, CountsAreCappedAndCountsOutsideTheRangeDrawNothing)
{
    zeEffectTubeway* big = Load("big", Int("sides", 100) + Int("segments", 200));
    ASSERT_NE(big, nullptr);
    EXPECT_GT(Covered(big), 0.9);
    EXPECT_EQ(big->Sides(), zeEffectTubeway::MaxSides);
    EXPECT_EQ(big->Segments(), zeEffectTubeway::MaxSegments);
    // The stored values stay as they are.
    EXPECT_EQ(big->GetConfig().Int(zeText0("sides")), 100);
    EXPECT_EQ(big->GetConfig().Int(zeText0("segments")), 200);
    const float* last = big->Vertex(64, 63);
    EXPECT_FLOAT_EQ(last[2], -63.0f);

    struct Case
    {
        int sides;
        int segments;
    };
    for (const Case& c : {Case{0, 32}, Case{-3, 32}, Case{12, 1}, Case{12, 0}, Case{12, -5}})
    {
        SCOPED_TRACE(std::to_string(c.sides) + " sides, " + std::to_string(c.segments) +
                     " segments");
        const std::string name = "c" + std::to_string(c.sides) + "_" + std::to_string(c.segments);
        zeEffectTubeway* tube = Load(name, Int("sides", c.sides) + Int("segments", c.segments));
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(Covered(tube), 0.0);
    }

    // Two segments: one band, from the mouth to the ring one unit in, seen
    // when the tunnel is moved away from the eye.
    zeEffectTubeway* one = Load("one", Int("sides", 12) + Int("segments", 2) +
                                           Fun("translatez", "TRANSLATEZ", "-6.0"));
    ASSERT_NE(one, nullptr);
    EXPECT_GT(Covered(one), 0.0);
}

TEST_F(Tubeway, OnlyWireframeOneDrawsLines)
{
    struct Case
    {
        int wireframe;
        bool lines;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}})
    {
        SCOPED_TRACE("wireframe " + std::to_string(c.wireframe));
        zeEffectTubeway* tube =
            Load("w" + std::to_string(c.wireframe + 1), Int("wireframe", c.wireframe));
        ASSERT_NE(tube, nullptr);
        const double covered = Covered(tube);
        EXPECT_EQ(tube->Wireframe(), c.lines);
        if (c.lines)
        {
            EXPECT_GT(covered, 0.05);
            EXPECT_LT(covered, 0.6);
        }
        else
        {
            EXPECT_GT(covered, 0.95);
        }
    }
}

TEST_F(Tubeway, TheSampleProjectBindsEveryParameterAndFillsTheFrame)
{
    const std::string sample = std::string(ZE_TEST_SOURCE_DIR) + "/data/samples/tubeway/";
    std::filesystem::copy(sample, rig.Render().DataPath(),
                          std::filesystem::copy_options::recursive);
    zetest::TakeLog();
    zeEffectTubeway* tube =
        static_cast<zeEffectTubeway*>(rig.Load(ZE_ZOB_EFFECT, "tubeway", "tubeway"));
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "not found"), 0);
    EXPECT_NE(tube->GetConfig().GetGLId(zeParamReference(zeEffectTubeway::TEXTURE)), 0u);
    EXPECT_GT(Covered(tube), 0.95);
}

} // namespace

namespace
{

// A place that is not a number leaves the tunnel out and says so once,
// until the place is a number again; a place that is too far is no refusal.
TEST_F(Tubeway, APlaceThatIsNotANumberIsRefusedOnce)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* text; // the parameter's first expression; its second is 0
        bool refused;
    };
    const Case cases[] = {
        {"translatez", "TRANSLATEZ", "sqrt(-1)", true},
        {"translatex", "TRANSLATEX", "0/0", true},
        {"rotate", "ROTATEZ", "log(-1)", true},
        {"translatez", "TRANSLATEZ", "-1e30", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        zeEffectTubeway* tube =
            Load(std::string("nan_") + c.name + (c.refused ? "1" : "0"),
                 zetest::Param(c.name, c.type,
                               "<VAL>" + zetest::D(c.text, "FUNCTION") + "</VAL><VAL>" +
                                   zetest::D("0", "FUNCTION") + "</VAL>"));
        ASSERT_NE(tube, nullptr);
        zetest::TakeLog();
        for (int frame = 0; frame < 3; frame++)
            EXPECT_EQ(Covered(tube), 0.0);
        const std::string refusal =
            std::string("Error! zeEffectTubeway::Draw > refused ") + c.name + ": not a number";
        EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), refusal), c.refused ? 1 : 0);
        if (!c.refused)
            continue;
        // A number again: drawn, and a later refusal is said again.
        zeParam& param = tube->GetConfig().GetParam(zeText0(c.name));
        param.SetIndexValue(1);
        EXPECT_GT(Covered(tube), 0.5);
        param.SetIndexValue(0);
        EXPECT_EQ(Covered(tube), 0.0);
        EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), refusal), 1);
    }
}

} // namespace
