// The reflector pre-effect on real GL: it redraws the effects texture (the
// previous frame) through its mesh, zoomed about the centre by "aberration",
// with the texture coordinates pulled by its point and line fields; records
// beyond twenty of a kind are refused, and a field never divides by zero.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"
#include "preeffects/reflector/zePreEffectReflector.h"
#include "render/zeRenderManager.h"

namespace
{

using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::One;
using zetest::Param;

// Whether the pixel at (x, y) is the colour, to within 12 levels.
::testing::AssertionResult PixelIs(EffectRig& rig, int x, int y, int r, int g, int b)
{
    return zetest::PixelNear(rig, x, y, r, g, b, 12);
}

// n point records that leave coordinates where they are (strength and
// factor 0), then the given ones.
std::string Dots(int n, const std::vector<std::string>& more = {})
{
    std::string items;
    for (int i = 0; i < n; i++)
        items += D("0", "FUNCTION") + D("L") + D("0", "FUNCTION") + D("0", "FUNCTION") +
                 D("0", "FUNCTION") + D("p");
    for (const std::string& m : more)
        items += m;
    return Param("dots", "COMPOSE", "<VAL>" + items + "</VAL>");
}

class Reflector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        zetest::TakeLog();
    }
    zePreEffectReflector* Load(const std::string& config, const std::string& params)
    {
        rig.WriteConfig(config, ConfigFile("reflector", params));
        return static_cast<zePreEffectReflector*>(rig.Load(ZE_ZOB_PREEFFECT, "reflector", config));
    }
    // The previous frame: red, blue and green stripes (x below 16, below 48,
    // the rest) copied into the effects texture; the window is cleared.
    void PreviousFrame()
    {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 64.0, 0.0, 64.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        auto band = [](float x0, float x1, float r, float g, float b)
        {
            glColor4f(r, g, b, 1.0f);
            glBegin(GL_QUADS);
            glVertex2f(x0, 0.0f);
            glVertex2f(x1, 0.0f);
            glVertex2f(x1, 64.0f);
            glVertex2f(x0, 64.0f);
            glEnd();
        };
        band(0.0f, 16.0f, 1.0f, 0.0f, 0.0f);
        band(16.0f, 48.0f, 0.0f, 0.0f, 1.0f);
        band(48.0f, 64.0f, 0.0f, 1.0f, 0.0f);
        ASSERT_TRUE(rig.Render().Render()->CopyRenderToTexture(2));
        rig.Clear(0.0f, 0.0f, 0.0f);
    }

    EffectRig rig;
};

TEST_F(Reflector, ZoomsThePreviousFrameAboutTheCentre)
{
    zePreEffectReflector* flat = Load("flat", One("aberration", "FUNCTION", "1.0", "FUNCTION"));
    ASSERT_NE(flat, nullptr);
    PreviousFrame();
    rig.Draw(flat);
    EXPECT_TRUE(PixelIs(rig, 6, 32, 255, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 32, 32, 0, 0, 255));
    EXPECT_TRUE(PixelIs(rig, 58, 32, 0, 255, 0));

    // Twice the size: the view shows the middle half of the frame.
    zePreEffectReflector* zoom = Load("zoom", One("aberration", "FUNCTION", "2.0", "FUNCTION"));
    ASSERT_NE(zoom, nullptr);
    PreviousFrame();
    rig.Draw(zoom);
    EXPECT_TRUE(PixelIs(rig, 3, 32, 0, 0, 255));
    EXPECT_TRUE(PixelIs(rig, 60, 32, 0, 0, 255));

    // "generalx" shifts every coordinate before the fields act.
    zePreEffectReflector* shifted =
        Load("shift", One("aberration", "FUNCTION", "1.0", "FUNCTION") +
                          One("generalx", "FUNCTION", "0.25", "FUNCTION"));
    ASSERT_NE(shifted, nullptr);
    PreviousFrame();
    rig.Draw(shifted);
    EXPECT_TRUE(PixelIs(rig, 6, 32, 0, 0, 255));
    EXPECT_TRUE(PixelIs(rig, 40, 32, 0, 255, 0));
}

TEST_F(Reflector, FieldsPullTheTextureCoordinates)
{
    // A point of law "L", strength 0 and factor 1 moves every coordinate onto
    // itself: x -0.45 is s 0.04, inside the red stripe.
    const std::string onto = D("0", "FUNCTION") + D("L") + D("1", "FUNCTION") +
                             D("-0.45", "FUNCTION") + D("0", "FUNCTION") + D("well");
    zePreEffectReflector* well =
        Load("well", One("aberration", "FUNCTION", "1.0", "FUNCTION") + Dots(0, {onto}));
    ASSERT_NE(well, nullptr);
    PreviousFrame();
    rig.Draw(well);
    EXPECT_EQ(well->GetPointCount(), 1);
    EXPECT_TRUE(PixelIs(rig, 58, 32, 255, 0, 0));
    EXPECT_TRUE(PixelIs(rig, 32, 60, 255, 0, 0));
    const float* st = well->GetTexCoord(29, 29);
    ASSERT_NE(st, nullptr);
    EXPECT_NEAR(st[0], 0.390625f - 0.78125f * 0.45f, 1e-5);

    // A line through the centre along y with law "L", factor 1 pushes every
    // coordinate away from it by its own distance; a direction of (0, 0)
    // acts like a point of the opposite sense. The law letter is exact.
    struct Case
    {
        const char* law;
        const char* dirx;
        float s;
    };
    const Case cases[] = {{"L", "0", 0.0f}, {"L", "1", 0.0f}, {"l", "0", 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.law) + c.dirx);
        const std::string line = D("0", "FUNCTION") + D(c.law) + D("1", "FUNCTION") +
                                 D(c.dirx, "FUNCTION") + D("1", "FUNCTION") + D("0", "FUNCTION") +
                                 D("0", "FUNCTION") + D("line");
        zePreEffectReflector* r =
            Load("line", One("aberration", "FUNCTION", "1.0", "FUNCTION") +
                             Param("lines", "COMPOSE", "<VAL>" + line + "</VAL>"));
        ASSERT_NE(r, nullptr);
        rig.Draw(r);
        EXPECT_EQ(r->GetLineCount(), 1);
        const float* corner = r->GetTexCoord(0, 0);
        ASSERT_NE(corner, nullptr);
        const float lx = 0.390625f;
        const float ly = 0.29296875f;
        float es = 0.0f;
        float et = 0.0f;
        if (std::string(c.law) == "L")
        {
            if (std::string(c.dirx) == "0")
            {
                // Along y: only the distance across counts.
                es = 0.0f + (0.0f - lx);
                et = 0.0f;
            }
            else
            {
                // Along the diagonal: the perpendicular part doubles.
                const float q = (0.0f - lx) * 0.70710678f + (0.0f - ly) * 0.70710678f;
                const float ax = (0.0f - lx) - 0.70710678f * q;
                const float ay = (0.0f - ly) - 0.70710678f * q;
                es = ax;
                et = ay;
            }
        }
        EXPECT_NEAR(corner[0], 0.0f + es, 1e-5);
        EXPECT_NEAR(corner[1], 0.0f + et, 1e-5);
    }
}

TEST_F(Reflector, RefusesRecordsBeyondTwentyAndNeverDividesByZero)
{
    // 200 point records: the first 20 are read, one error line says so.
    zePreEffectReflector* many = Load("many", Dots(200));
    ASSERT_NE(many, nullptr);
    rig.Draw(many);
    rig.Draw(many);
    EXPECT_EQ(many->GetPointCount(), 20);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "200 dots records"), 1);

    // 13 sub-values make two points; 7 make no line.
    std::string thirteen = Dots(2, {D("1", "FUNCTION")});
    std::string seven;
    for (int i = 0; i < 7; i++)
        seven += D("1", "FUNCTION");
    zePreEffectReflector* tails =
        Load("tails", thirteen + Param("lines", "COMPOSE", "<VAL>" + seven + "</VAL>"));
    ASSERT_NE(tails, nullptr);
    rig.Draw(tails);
    EXPECT_EQ(tails->GetPointCount(), 2);
    EXPECT_EQ(tails->GetLineCount(), 0);

    // A point of law "I" exactly on the corner vertex (x, y = -0.5 is s, t = 0).
    const std::string inverse = D("0.1", "FUNCTION") + D("I") + D("1", "FUNCTION") +
                                D("-0.5", "FUNCTION") + D("-0.5", "FUNCTION") + D("inverse");
    zePreEffectReflector* at = Load("at", Dots(0, {inverse}));
    ASSERT_NE(at, nullptr);
    rig.Draw(at);
    const float* corner = at->GetTexCoord(0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(std::isfinite(corner[0]));
    EXPECT_TRUE(std::isfinite(corner[1]));
    EXPECT_FLOAT_EQ(corner[0], 0.0f);
    EXPECT_TRUE(std::isfinite(at->GetTexCoord(10, 10)[0]));

    // Drawn before Init: no mesh, nothing touched.
    zeEffect* bare = rig.Make(ZE_ZOB_PREEFFECT, "reflector", "bare");
    ASSERT_NE(bare, nullptr);
    rig.Draw(bare);
    EXPECT_EQ(static_cast<zePreEffectReflector*>(bare)->GetTexCoord(0, 0), nullptr);
}

} // namespace
