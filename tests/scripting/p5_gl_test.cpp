// The drawing interface on a real GL context, driven by real Lua scripts:
// background clears in both colour modes, shapes read back as pixels, vertex
// counts of ellipses and arcs in feedback mode, bounded segment counts and
// angles, the matrix operations, and an object's failing "Draw" hook that is
// reported while the next frames draw on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objects/zeZelvanObject.h"
#include "scripting/zeLuna.h"
#include "scripting/zeP5.h"
#include "scripting/zeScript.h"
#include "scripting/zeScriptManager.h"
#include "scripting/ze_lua_run.h"

#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::CountLogged;
using zetest::TakeLog;

struct Rgba
{
    int r, g, b, a;
};

class P5 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.ok());
        ASSERT_TRUE(zeScriptManager::InitVM());
        L = zeScript::mvm();
        m_Top = lua_gettop(L);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        ASSERT_TRUE(Run("p = zeLuaP5()"));
        TakeLog();
    }
    void TearDown() override
    {
        Run("p = nil; collectgarbage()");
        EXPECT_EQ(lua_gettop(L), m_Top);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    bool Run(const std::string& text) { return zetest::RunLua(text, "p5"); }

    // The pixel at (x, y) in GL units (-1 to 1).
    Rgba At(float x, float y)
    {
        glFinish();
        unsigned char rgba[4] = {0, 0, 0, 0};
        const int px = static_cast<int>((x + 1.0f) * 0.5f * m_Context.width());
        const int py = static_cast<int>((y + 1.0f) * 0.5f * m_Context.height());
        m_Context.ReadPixel(px < m_Context.width() ? px : m_Context.width() - 1,
                            py < m_Context.height() ? py : m_Context.height() - 1, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    static void ExpectColor(const Rgba& got, const Rgba& want, const std::string& what)
    {
        EXPECT_NEAR(got.r, want.r, 2) << what;
        EXPECT_NEAR(got.g, want.g, 2) << what;
        EXPECT_NEAR(got.b, want.b, 2) << what;
        EXPECT_NEAR(got.a, want.a, 2) << what;
    }

    // Runs the script in feedback mode; the polygons and lines GL would draw,
    // with the vertex count of each polygon.
    struct Feedback
    {
        std::vector<int> polygons;
        int lines = 0;
        int points = 0;
        bool overflow = false;
    };
    Feedback Feed(const std::string& script)
    {
        std::vector<GLfloat> buffer(400000);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_TRUE(Run(script)) << script;
        const GLint n = glRenderMode(GL_RENDER);
        Feedback f;
        if (n < 0)
        {
            f.overflow = true;
            return f;
        }
        for (GLint i = 0; i < n;)
        {
            const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
            if (token == GL_POLYGON_TOKEN)
            {
                const int count = static_cast<int>(buffer[static_cast<size_t>(i) + 1]);
                f.polygons.push_back(count);
                i += 2 + count * 2;
            }
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                f.lines++;
                i += 1 + 2 * 2;
            }
            else if (token == GL_POINT_TOKEN)
            {
                f.points++;
                i += 1 + 2;
            }
            else
                i += token == GL_PASS_THROUGH_TOKEN ? 2 : 1;
        }
        return f;
    }

    zetest::GLContext m_Context{128, 128};
    lua_State* L = nullptr;
    int m_Top = 0;
};

TEST_F(P5, BackgroundAppliesModesAndRanges)
{
    const struct
    {
        const char* script;
        Rgba want;
    } cases[] = {
        {"p:background(255)", {255, 255, 255, 255}},
        {"p:background(0.5)", {0, 0, 0, 255}},
        {"p:background(127.5, 0)", {128, 128, 128, 0}},
        {"p:background(255, 0, 0)", {255, 0, 0, 255}},
        {"p:background(0, 0, 255, 127.5)", {0, 0, 255, 128}},
        {"p:background()", {1, 1, 1, 1}},
        {"p:background(1, 2, 3, 4, 5)", {1, 1, 1, 1}},
        {"p:colorMode(p:PHSB()); p:background(0, 255, 127.5); p:colorMode(p:PRGB())",
         {255, 0, 0, 255}},
        {"p:colorMode(1); p:background(170, 255, 127.5); p:colorMode(0)", {0, 0, 255, 255}},
        {"p:colorMode(1); p:background(0, 0, 255); p:colorMode(0)", {255, 255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Run(c.script)) << c.script;
        ExpectColor(At(0, 0), c.want, c.script);
    }

    // The ranges of colorMode: only (0, 255] is accepted.
    zeP5 direct;
    direct.colorMode(1, 360.0f);
    EXPECT_FLOAT_EQ(direct.GetHSBRange()[0], 1.0f / 255.0f);
    direct.colorMode(0, 100.0f);
    EXPECT_FLOAT_EQ(direct.GetRGBRange()[3], 0.01f);
    direct.background(100.0f, 0.0f, 50.0f);
    ExpectColor(At(0, 0), {255, 0, 128, 255}, "ranges 100");
    direct.colorMode(0, 10.0f, 20.0f, 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(direct.GetRGBRange()[2], 0.025f);
    EXPECT_FLOAT_EQ(direct.GetRGBRange()[3], 1.0f / 255.0f);
    EXPECT_EQ(direct.GetColorMode(), 0);
    direct.fill(255.0f, 0.0f, 0.0f);
    EXPECT_EQ(direct.GetFillColor()[0], 255.0f);
    EXPECT_EQ(direct.GetFillColor()[3], 1.0f);
    // Constants as scripts see them.
    ASSERT_TRUE(Run("consts = string.format('%.17g %.17g %.17g', p:PPI(), p:PHALF_PI(), "
                    "p:PTWO_PI())"));
    lua_getglobal(L, "consts");
    EXPECT_STREQ(lua_tostring(L, -1), "3.1415927410125732 1.5707963705062866 6.2831854820251465");
    lua_pop(L, 1);
}

TEST_F(P5, ShapesAndMatricesDrawWhereScriptsSay)
{
    ASSERT_TRUE(Run("p:background(0)\n"
                    "p:fill(1, 0, 0)\n"
                    "p:ellipse(0, 0, 0.3, 0.3)\n"
                    "p:fill(0, 1, 0)\n"
                    "p:rect(-1, -1, 0.5, 0.5)\n"
                    "p:stroke(0, 0, 1)\n"
                    "p:strokeWeight(3)\n"
                    "p:line(-1, 0.75, 1, 0.75)\n"
                    "p:pushMatrix()\n"
                    "p:translate(0.6)\n"
                    "p:fill(1, 1, 0)\n"
                    "p:ellipse(0, 0, 0.1, 0.1)\n"
                    "p:popMatrix()\n"
                    "p:pushMatrix()\n"
                    "p:rotate(p:PHALF_PI())\n"
                    "p:translate(0.5, 0)\n"
                    "p:fill(1, 0, 1)\n"
                    "p:quad(-0.05, -0.05, 0.05, -0.05, 0.05, 0.05, -0.05, 0.05)\n"
                    "p:popMatrix()\n"
                    "p:pushMatrix()\n"
                    "p:scale(4)\n"
                    "p:fill(0, 1, 1)\n"
                    "p:triangle(-0.2, -0.3, -0.18, -0.3, -0.19, -0.15)\n"
                    "p:triangle(1, 2, 3, 4, 5)\n"
                    "p:popMatrix()\n"
                    "p:strokeWeight(1)"));
    ExpectColor(At(0, 0), {255, 0, 0, 255}, "filled ellipse");
    ExpectColor(At(0.5f, 0.5f), {0, 0, 0, 255}, "outside");
    ExpectColor(At(-0.75f, -0.75f), {0, 255, 0, 255}, "rect");
    ExpectColor(At(-0.25f, -0.25f), {0, 0, 0, 255}, "beyond the rect");
    ExpectColor(At(0.0f, 0.75f), {0, 0, 255, 255}, "stroked line");
    ExpectColor(At(0.6f, 0.0f), {255, 255, 0, 255}, "translated along x");
    // The quad and the triangle draw with the colour GL holds, the last
    // ellipse's, whatever fill says.
    ExpectColor(At(0.0f, 0.5f), {255, 255, 0, 255}, "rotated about z");
    // One number scales x only: the triangle lands around x = -0.76.
    ExpectColor(At(-0.76f, -0.225f), {255, 255, 0, 255}, "scaled along x");

    // Every push was popped: the model-view is the identity again.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // Outlines: only the border of the rectangle is drawn.
    ASSERT_TRUE(Run("p:background(0); p:noFill(); p:stroke(1); p:rect(-0.5, -0.5, 1, 1)"));
    ExpectColor(At(0, 0), {0, 0, 0, 255}, "inside the outline");
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    ASSERT_TRUE(Run("p:noStroke(); p:fill(1)"));
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
}

TEST_F(P5, VertexCountsAndBounds)
{
    // 24 segments give 25 vertices (the last just below a full turn), 48
    // give 48; an outline is a closed loop of as many lines. GL hands a
    // polygon of n vertices back as n - 2 triangles.
    Feedback f = Feed("p:fill(1); p:ellipse(0, 0, 0.5, 0.5)");
    EXPECT_EQ(f.polygons.size() + 2, 25u);
    f = Feed("p:ellipse(0, 0, 0.5, 0.5, 48)");
    EXPECT_EQ(f.polygons.size() + 2, 48u);
    f = Feed("p:noFill(); p:ellipse(0, 0, 0.5, 0.5); p:fill(1)");
    EXPECT_TRUE(f.polygons.empty());
    EXPECT_EQ(f.lines, 25);
    // A pie from 0 to pi: the centre and 13 points, a fan of 12 triangles.
    f = Feed("p:arc(0, 0, 0.5, 0.5, 0, p:PPI())");
    EXPECT_EQ(f.polygons.size(), 12u);
    // A ring segment: a strip of 2 x 13 vertices, 24 triangles.
    f = Feed("p:arc(0, 0, 0.5, 0.5, 0, p:PPI(), 24, 0.1)");
    EXPECT_EQ(f.polygons.size(), 24u);

    // Counts below 1 draw nothing (one warning per object); huge counts and
    // endless angles stay within the vertex cap.
    TakeLog();
    f = Feed("p:ellipse(0, 0, 0.5, 0.5, 0); p:ellipse(0, 0, 0.5, 0.5, -7); "
             "p:arc(0, 0, 0.5, 0.5, 0, 1, -1e300)");
    EXPECT_TRUE(f.polygons.empty());
    EXPECT_EQ(f.lines, 0);
    EXPECT_EQ(CountLogged(TakeLog(), "Warning! zeP5::ellipse > segment count below 1"), 1);
    f = Feed("p:ellipse(0, 0, 0.5, 0.5, 1e12)");
    ASSERT_FALSE(f.overflow);
    EXPECT_LE(f.polygons.size() + 2, static_cast<size_t>(zeP5::ZE_P5_MAX_VERTICES));
    EXPECT_GE(f.polygons.size() + 2, static_cast<size_t>(zeP5::ZE_P5_MAX_SEGMENTS));
    f = Feed("p:arc(0, 0, 0.5, 0.5, 0, math.huge, 24, 0)");
    ASSERT_FALSE(f.overflow);
    EXPECT_EQ(f.polygons.size(), static_cast<size_t>(zeP5::ZE_P5_MAX_VERTICES - 2));
    f = Feed("p:arc(0, 0, 0.5, 0.5, 1e30, 2e30, 24, 0)");
    ASSERT_FALSE(f.overflow);
    EXPECT_LE(f.polygons.size(), static_cast<size_t>(zeP5::ZE_P5_MAX_VERTICES));
    f = Feed("p:point(0, 0); p:point(0.1, 0.1, 0); p:point(1)");
    EXPECT_EQ(f.points, 2);
}

// The object that draws: its script makes a drawing object and defines a
// "Draw" hook that fails on the second frame.
class Painter : public zeZelvanObject
{
public:
    Painter()
    {
        SetName("painter");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("painter");
        SetConfigName("painter");
    }
    // One frame's drawing, as the effects run their hook.
    bool DrawFrame()
    {
        return IsInitialized() && ScriptHasFunction("Draw") && SelectScriptFunction("Draw") &&
               RunSelectedFunction(0);
    }
};

class P5Object : public P5, protected zetest::TempDataFolder
{
};

TEST_F(P5Object, FailingDrawIsReportedAndTheNextFramesDraw)
{
    std::filesystem::create_directories(data + "/scripts");
    WriteConfig("painter",
                zetest::ConfigFile(
                    "painter", zetest::Param("script", "SCRIPT",
                                             "<VAL>" + zetest::D("scripts/paint.lua") + "</VAL>")));
    zetest::WriteFile(data + "/scripts/paint.lua",
                      "local pen = zeLuaP5()\n"
                      "frames = 0\n"
                      "function this.Draw(self)\n"
                      "  frames = frames + 1\n"
                      "  pen:background(0)\n"
                      "  if frames == 2 then error('no paint left') end\n"
                      "  if frames == 3 then pen.ellipse(0, 0, 1, 1) end\n"
                      "  pen:fill(1, 0, 0)\n"
                      "  pen:ellipse(0, 0, 0.5, 0.5)\n"
                      "end\n");
    zetest::TestServices services(data);
    Painter painter;
    ASSERT_TRUE(painter.Init(&services));
    painter.ScriptExeRun();
    TakeLog();

    const int top = lua_gettop(L);
    EXPECT_TRUE(painter.DrawFrame());
    ExpectColor(At(0, 0), {255, 0, 0, 255}, "frame 1");

    for (int frame = 2; frame <= 3; frame++)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(painter.DrawFrame());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(lua_gettop(L), top);
        EXPECT_NE(out.find("LUA_ERRRUN\nLUA Error: "), std::string::npos) << out;
        const std::string why =
            frame == 2 ? "paint.lua:6: no paint left" : "zeLuaP5: a method was called without";
        EXPECT_NE(out.find(why), std::string::npos) << out;
        EXPECT_EQ(CountLogged(TakeLog(), "Error! LUA Error: "), 1);
        ExpectColor(At(0, 0), {0, 0, 0, 255}, "failed frame");
    }

    for (int frame = 4; frame <= 6; frame++)
    {
        EXPECT_TRUE(painter.DrawFrame());
        ExpectColor(At(0, 0), {255, 0, 0, 255}, "frame after the failures");
        EXPECT_EQ(lua_gettop(L), top);
    }
    lua_getglobal(L, "frames");
    EXPECT_EQ(lua_tonumber(L, -1), 6.0);
    lua_pop(L, 1);
}

} // namespace
