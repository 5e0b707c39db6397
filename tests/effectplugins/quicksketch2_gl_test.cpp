// The quicksketch2 live-drawing effect: its stroke records driven directly
// (the effect's classes linked into the test) and the real plug-in loaded
// from the modules folder on a real render manager: parameters, device
// actions, pressure, events, strokes drawn and read back, dissolving on the
// stepped clock, and a stroke drawn by touches arriving over UDP through the
// TUIO receiver.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/zeConfigDefinition.h"
#include "foundation/zeTimer.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"
#include "tuio/ze_tuio_wire.h"
#include "zeEffectQuickSketch2.h"

using namespace zetest;

namespace
{

// A device code holding several readings in a frame.
class Readings : public zeIODevice
{
public:
    explicit Readings(std::vector<int> values) : m_Values(std::move(values)) {}
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Update(zeEventList*) override {}
    signed char GetStatus(int) override { return 1; }
    int GetValue(int) override { return m_Values.empty() ? 0 : m_Values.back(); }
    int GetValue(int, int i) override { return m_Values[static_cast<size_t>(i)]; }
    int GetNValues(int) override { return static_cast<int>(m_Values.size()); }
    bool SetStatus(int, signed char) override { return true; }
    int GetCode(zeText0) override { return 0; }

private:
    std::vector<int> m_Values;
};

const float kWhite[4] = {1, 1, 1, 1};

// A gesture of the canvas size with line width 10 and the given timings.
Gesture* NewGesture(int w, int h, int dissolveTime = 0, int dissolveStart = 0,
                    zeEffectState* state = nullptr)
{
    return new Gesture(w, h, 10, false, false, false, "", 0, state, 0, 0, dissolveTime,
                       dissolveStart, nullptr, -1, -1, -1, -1, -1, -1, -1, -1);
}

int CountPolys(const Gesture& g)
{
    int n = 0;
    for (Poly2f* q = g.m_pFirstPoly; q != nullptr; q = q->next)
        n++;
    return n;
}

// ---- Stroke records ------------------------------------------------------------------------

TEST(QuickSketchStroke, CompileBuildsQuadsFromTheFourthPoint)
{
    // points, quads, compile time set
    const int cases[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 4}, {10, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        Gesture g(640, 480, 10, false, false, false, "", 0, nullptr, 0, 0, 0, 0, nullptr, -1, -1,
                  -1, -1, -1, -1, -1, -1);
        EXPECT_FLOAT_EQ(g.distToLast(100, 100), 5.0f);
        for (int i = 0; i < c[0]; i++)
        {
            g.AddPoint(100.0f + 20.0f * static_cast<float>(i), 100.0f, 1.0f, kWhite);
            g.compile();
        }
        EXPECT_EQ(CountPolys(g), c[1]);
        EXPECT_EQ(g.m_iCompileTime >= 0, c[1] > 0);
    }
}

TEST(QuickSketchStroke, CrossSectionsFollowPressureAndTheEndCapIsAPoint)
{
    // pressure, first half-width, inner half-width (truncated y offsets)
    struct Case
    {
        float pressure;
        float first;
        float inner;
    };
    // Inner half-widths: 10 x 0.7579 with 4 points, at least 0.618.
    const Case cases[] = {{1.0f, 10.0f, 7.579f}, {0.0f, 0.0f, 0.618f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pressure);
        Gesture g(640, 480, 10, false, false, false, "", 0, nullptr, 0, 0, 0, 0, nullptr, -1, -1,
                  -1, -1, -1, -1, -1, -1);
        for (int i = 0; i < 4; i++)
            g.AddPoint(100.0f + 20.0f * static_cast<float>(i), 200.0f, c.pressure, kWhite);
        g.compile();
        ASSERT_EQ(CountPolys(g), 3);
        Poly2f* q0 = g.m_pFirstPoly;
        // Vertex 0 left (above, y up), vertex 1 right of the start.
        EXPECT_FLOAT_EQ(q0->py[0], 200.0f + c.first);
        EXPECT_FLOAT_EQ(q0->py[1], 200.0f - c.first);
        EXPECT_FLOAT_EQ(q0->py[3], std::trunc(200.0f + c.inner));
        EXPECT_FLOAT_EQ(q0->py[2], std::trunc(200.0f - c.inner));
        Poly2f* cap = g.m_pLastPoly;
        EXPECT_FLOAT_EQ(cap->px[2], 160.0f);
        EXPECT_FLOAT_EQ(cap->px[3], 160.0f);
        EXPECT_FLOAT_EQ(cap->py[2], 200.0f);
        EXPECT_FLOAT_EQ(cap->py[3], 200.0f);
    }
}

TEST(QuickSketchStroke, QuadsStartingOffTheCanvasWrapByWholeSizes)
{
    // first point x, expected shift of the first ribbon quad
    const float cases[][2] = {{645.0f, -640.0f}, {-1.5f, 640.0f}, {300.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        Gesture g(640, 480, 10, false, false, false, "", 0, nullptr, 0, 0, 0, 0, nullptr, -1, -1,
                  -1, -1, -1, -1, -1, -1);
        // A vertical stroke, so that the left point keeps the x of the pen.
        for (int i = 0; i < 4; i++)
            g.AddPoint(c[0], 100.0f + 20.0f * static_cast<float>(i), 0.0f, kWhite);
        g.compile();
        const float x0 = static_cast<float>(static_cast<int>(c[0]));
        EXPECT_FLOAT_EQ(g.m_pFirstPoly->px[0], x0 + c[1]);
        // The end cap is never shifted.
        EXPECT_FLOAT_EQ(g.m_pLastPoly->px[2], x0);
    }
}

TEST(QuickSketchStroke, DisplaceMovesWholeQuadsAroundTheLoop)
{
    struct Case
    {
        float dx;
        int periods;
        float x0;
        float expect;
    };
    // A quad 10 wide starting at x0 on a 1280-wide canvas.
    const Case cases[] = {{10, 1, 1275, 5},
                          {-10, 1, 5, 1275},
                          {10, 2, 1275, 1285},
                          {10, 2, 2550, 0},
                          {0, 1, 100, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x0);
        Poly2f q(1280, 720);
        const float xs[4] = {c.x0, c.x0 + 10, c.x0 + 10, c.x0};
        for (int i = 0; i < 4; i++)
        {
            q.px[i] = xs[i];
            q.py[i] = 100;
        }
        q.Displace(c.dx, c.periods);
        EXPECT_FLOAT_EQ(q.px[0], c.expect);
        EXPECT_FLOAT_EQ(q.px[1] - q.px[0], 10.0f);
        EXPECT_FLOAT_EQ(q.py[0], 100.0f);
    }
}

TEST(QuickSketchStroke, SmoothSweepsTheInnerPointsInPlace)
{
    Gesture g(640, 480, 10, false, false, false, "", 0, nullptr, 0, 0, 0, 0, nullptr, -1, -1, -1,
              -1, -1, -1, -1, -1);
    for (float x : {0.0f, 20.0f, 0.0f, 20.0f})
        g.AddPoint(x, 0, 1, kWhite);
    g.smooth();
    std::vector<float> xs;
    for (Vec3f* p = g.m_pFirstPoint; p != nullptr; p = p->next)
        xs.push_back(p->x);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    EXPECT_FLOAT_EQ(xs[1], 18.0f);
    EXPECT_NEAR(xs[2], 1.9f, 1e-5);
    EXPECT_FLOAT_EQ(xs[3], 20.0f);
}

TEST(QuickSketchStroke, DissolveFollowsTheSteppedClock)
{
    zeResetTicksAbsoluteStep(1000);
    zeStopTimer();
    zeStartTimer();
    std::unique_ptr<Gesture> g(NewGesture(640, 480, 5000, 1000));
    for (int i = 0; i < 4; i++)
        g->AddPoint(100.0f + 20.0f * static_cast<float>(i), 100, 1, kWhite);
    g->compile();
    const int start = g->m_iCompileTime;
    // ms after the compile, fade
    const float cases[][2] = {{0, 1.0f}, {1000, 1.0f}, {3500, 0.5f}, {5999, 0.0002f}, {6000, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        zeResetTicksAbsoluteStep(1000 + start + static_cast<int>(c[0]));
        EXPECT_NEAR(g->Fade(static_cast<int>(zeGetTicks())), c[1], 1e-4);
        EXPECT_EQ(g->Dissolved(static_cast<int>(zeGetTicks())), c[0] >= 6000);
    }
    // Either timing 0: no fading.
    std::unique_ptr<Gesture> still(NewGesture(640, 480, 0, 1000));
    for (int i = 0; i < 4; i++)
        still->AddPoint(100.0f + 20.0f * static_cast<float>(i), 100, 1, kWhite);
    still->compile();
    zeResetTicksAbsoluteStep(100000);
    EXPECT_FLOAT_EQ(still->Fade(static_cast<int>(zeGetTicks())), 1.0f);
    EXPECT_FALSE(still->Dissolved(static_cast<int>(zeGetTicks())));
    zeStopTimer();
    zeResetTicksAbsoluteStep(0);
}

// ---- The plug-in -------------------------------------------------------------------------------

const int kW = 200;
const int kH = 200;

class QuickSketch2 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Rig.ok());
        ASSERT_TRUE(m_Rig.Start(kW, kH, kW, kH));
        zeResetTicksAbsoluteStep(0);
        if (zeIsTimerStopped())
            zeStartTimer();
        m_Rig.WhiteTexture("white.png");
    }
    void TearDown() override
    {
        // Back on the real clock, the master timer counting from now.
        zeResetTicksAbsoluteStep(0);
        zeStopTimer();
        zeStartTimer();
    }

    // An effect with a white ribbon texture, a red pen, line width 10,
    // margin 10 and the extra parameters.
    zeEffectQuickSketch2* Load(const std::string& extra = "", const std::string& name = "sketch")
    {
        m_Rig.WriteConfig(
            name, ConfigFile("quicksketch2",
                             One("back_textures", "TEXTURE", "white.png", "TXT") +
                                 Param("color", "COLOR",
                                       "<VAL>" + D("1.0", "FUNCTION") + D("0.0", "FUNCTION") +
                                           D("0.0", "FUNCTION") + D("1.0", "FUNCTION") + "</VAL>") +
                                 One("max_thickness", "FUNCTION", "10.0", "FUNCTION") +
                                 One("canvas_margin", "NUM", "10", "NUM") + extra));
        return static_cast<zeEffectQuickSketch2*>(m_Rig.Load(ZE_ZOB_EFFECT, "quicksketch2", name));
    }
    // One frame as the console runs it: Interaction (which updates once
    // itself), Update, Draw.
    void Frame(zeEffectQuickSketch2* e)
    {
        e->Interaction(&m_Rig.Devices());
        e->Update(m_Rig.Devices().GetEvents());
        m_Rig.Clear(0, 0, 0);
        m_Rig.Draw(e);
    }
    // Pen down at each point in turn, one frame a point.
    void Stroke(zeEffectQuickSketch2* e, const std::vector<std::pair<float, float>>& points)
    {
        for (const auto& p : points)
        {
            e->SetPressure(1.0f);
            e->SetCursor(p.first, p.second);
            Frame(e);
        }
    }
    void AddEvent(int device, int v0, int v1, int v2)
    {
        zeEvent* e = new zeEvent();
        e->m_iDeviceId = device;
        e->m_iReserved0 = v0;
        e->m_iReserved1 = v1;
        e->m_iReserved2 = v2;
        m_Rig.Devices().GetEvents()->Add(e);
    }

    EffectRig m_Rig{kW, kH};
};

TEST_F(QuickSketch2, DeclaresItsParametersAndStartsFromTheirDefaults)
{
    m_Rig.WriteConfig("bare", ConfigFile("quicksketch2", ""));
    zeEffectQuickSketch2* e =
        static_cast<zeEffectQuickSketch2*>(m_Rig.Load(ZE_ZOB_EFFECT, "quicksketch2", "bare"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), zeText0("quicksketch2"));
    const std::vector<std::string> names = {"inlet",
                                            "outlet",
                                            "script",
                                            "alpha",
                                            "color",
                                            "syncro",
                                            "phase",
                                            "guides",
                                            "back_textures",
                                            "ico_textures",
                                            "shaders",
                                            "scripts",
                                            "canvas_margin",
                                            "min_pressure",
                                            "max_pressure",
                                            "max_thickness",
                                            "max_line_length",
                                            "min_line_length",
                                            "flow_velocity",
                                            "flow_period",
                                            "rotosketch_duration",
                                            "rotosketch_start",
                                            "dissolve_start",
                                            "dissolve_time",
                                            "pen_color",
                                            "color_sensibility",
                                            "blending",
                                            "translatex",
                                            "translatey",
                                            "translatez",
                                            "rotatex",
                                            "rotatey",
                                            "rotatez",
                                            "scalex",
                                            "scaley",
                                            "scalez",
                                            "perspective",
                                            "reset",
                                            "device_number"};
    zeConfigDefinition* def = e->GetConfig().GetConfigDefinition();
    ASSERT_EQ(static_cast<int>(def->GetParamDefinitions().Count()), 39);
    for (int i = 0; i < 39; i++)
        EXPECT_EQ(std::string(def->GetParamDefinitions().Get(i).GetName()),
                  names[static_cast<size_t>(i)]);
    EXPECT_EQ(std::string(e->GetConfig().Text("shaders")),
              "shaders/quicksketch/LineAntialising.cfg");

    EXPECT_EQ(e->CanvasMargin(), 40);
    EXPECT_EQ(e->MaxPressure(), 1024);
    EXPECT_FLOAT_EQ(e->MaxThickness(), 2.0f);
    EXPECT_FLOAT_EQ(e->MaxLineLength(), 200.0f);
    EXPECT_FLOAT_EQ(e->MinLineLength(), 1.0f);
    EXPECT_EQ(e->DissolveStart(), 1000);
    EXPECT_EQ(e->DissolveTime(), 5000);
    EXPECT_EQ(e->MinPressure(), 0);
    Frame(e);
    EXPECT_EQ(e->MinPressure(), 16);
}

TEST_F(QuickSketch2, RefusesAMaximumPressureOfZeroOrBelow)
{
    for (const char* max : {"0", "-5"})
    {
        SCOPED_TRACE(max);
        TakeLog();
        zeEffectQuickSketch2* e =
            Load(One("max_pressure", "NUM", max, "NUM"), std::string("m") + max);
        ASSERT_NE(e, nullptr);
        Frame(e);
        Frame(e);
        EXPECT_EQ(e->MaxPressure(), 1024);
        EXPECT_EQ(CountLogged(TakeLog(), "max_pressure " + std::string(max) + " refused"), 1);
        // Readings still normalise to finite pressures.
        Readings dev({512});
        e->PressureFromDevice(&dev, 0);
        EXPECT_FLOAT_EQ(e->Pressure(), 0.5f);
    }
}

TEST_F(QuickSketch2, PressureReadingsTakeTheSmallestAndDropBelowTheThreshold)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e); // thresholds 16 and 1024
    struct Case
    {
        std::vector<int> readings;
        float pressure;
    };
    const Case cases[] = {
        {{300, 20, 500}, 20.0f / 1024}, {{300, 10}, 16.0f / 1024}, {{2048}, 1.0f}, {{1024}, 1.0f}};
    for (const Case& c : cases)
    {
        Readings dev(c.readings);
        e->PressureFromDevice(&dev, 0);
        EXPECT_FLOAT_EQ(e->Pressure(), c.pressure);
    }
    TakeLog();
    Readings dev({300, 20, 500});
    e->PressureFromDevice(&dev, 0);
    EXPECT_TRUE(Logged(TakeLog(), "ZE_DRAW_PRESSURE:0.019531500 [16, 1024]"));

    // Tablet events: value 2 over the maximum, at most 1, the threshold at least.
    const float tablet[][2] = {{1024, 1.0f}, {2048, 1.0f}, {512, 0.5f}, {0, 16.0f / 1024}};
    for (const auto& t : tablet)
    {
        AddEvent(11, 50, 60, static_cast<int>(t[0]));
        e->Update(m_Rig.Devices().GetEvents());
        EXPECT_FLOAT_EQ(e->Pressure(), t[1]);
        EXPECT_FLOAT_EQ(e->CursorX(), 50.0f);
        m_Rig.Devices().PurgeEvents();
        m_Rig.Draw(e);
    }
}

TEST_F(QuickSketch2, EventsActOnceAFrame)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e);
    // Three strokes, the pen lifted between them.
    for (int s = 0; s < 3; s++)
    {
        Stroke(e, {{30, 50.0f + 40 * s}, {60, 50.0f + 40 * s}, {90, 50.0f + 40 * s}});
        e->SetPressure(0);
        Frame(e);
    }
    ASSERT_EQ(e->GestureCount(), 3);
    // One message of controller 66 deletes one stroke, though Update runs
    // twice in the frame; value 64 deletes none.
    AddEvent(2, 0, 66, 0);
    Frame(e);
    m_Rig.Devices().PurgeEvents();
    EXPECT_EQ(e->GestureCount(), 2);
    AddEvent(2, 0, 66, 64);
    Frame(e);
    m_Rig.Devices().PurgeEvents();
    EXPECT_EQ(e->GestureCount(), 2);
    // Controller 6 at 64 scales dissolve_start 1000 to 503.
    AddEvent(2, 0, 6, 64);
    Frame(e);
    m_Rig.Devices().PurgeEvents();
    EXPECT_NEAR(e->MidiControl(5), 64.0f / 127.0f, 1e-6);
    EXPECT_EQ(e->DissolveStart(), 503);
}

TEST_F(QuickSketch2, DevicesDriveTheActionTableAndTheirAdjustmentsLast)
{
    // Action n bound to key n of the test bank for the actions used here.
    std::vector<std::vector<std::string>> codes;
    for (int n = 0; n < 54; n++)
        codes.push_back({"a" + std::to_string(n), "k" + std::to_string(n % 32)});
    // Keys 0 to 31 are actions 0 to 31; actions 32 to 53 share keys 0 to 21,
    // so only the keys whose two actions are wanted together are pressed.
    m_Rig.Keys();
    zeEffectQuickSketch2* e = Load(Codes(codes));
    ASSERT_NE(e, nullptr);
    Frame(e);
    auto press = [&](int key, int value = 0)
    {
        m_Rig.Press(key, 1, value);
        Frame(e);
        m_Rig.Press(key, 0, 0);
    };
    // Key 19: action 19 toggles icon mode (and 51, dissolve start - 100).
    press(19);
    EXPECT_TRUE(e->IconMode());
    EXPECT_EQ(e->DissolveStart(), 900);
    Frame(e);
    EXPECT_EQ(e->DissolveStart(), 900); // kept after the refresh
    // Key 24 (action 24): the cursor, clamped to the margin of 10.
    press(24, 500);
    EXPECT_FLOAT_EQ(e->CursorX(), 190.0f);
    press(24, 120);
    EXPECT_FLOAT_EQ(e->CursorX(), 120.0f);
    // Key 25 (action 25): flipped with the render height.
    press(25, 50);
    EXPECT_FLOAT_EQ(e->CursorY(), 150.0f);
    // Key 23 (action 23): thicker by 10 %, kept over the frames.
    press(23);
    EXPECT_FLOAT_EQ(e->MaxThickness(), 11.0f);
    Frame(e);
    EXPECT_FLOAT_EQ(e->MaxThickness(), 11.0f);
    // Key 30 (action 30): pen hidden; key 31: palette shown.
    press(30);
    EXPECT_FALSE(e->ShowPen());
    press(31);
    EXPECT_TRUE(e->ShowPalette());
    // Key 3 (actions 3 and 35): device colour green, kept against the
    // parameter's red.
    press(3);
    Frame(e);
    EXPECT_FLOAT_EQ(e->Color()[0], 0.0f);
    EXPECT_FLOAT_EQ(e->Color()[1], 1.0f);
    // Key 21 (actions 21 and 53): alpha down 10 %, texture bank 5.
    press(21);
    Frame(e);
    EXPECT_FLOAT_EQ(e->Color()[3], 0.9f);
    EXPECT_EQ(e->TextureBank(), 5);
    // Key 11 (actions 11 and 43): every stroke cleared.
    Stroke(e, {{40, 40}, {60, 40}, {80, 40}});
    EXPECT_GE(e->GestureCount(), 1);
    e->SetPressure(0);
    press(11);
    EXPECT_EQ(e->GestureCount(), 0);
}

TEST_F(QuickSketch2, ColourConversions)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    e->SetRGB(1, 0, 0);
    e->ConvertRGBtoHSL();
    EXPECT_FLOAT_EQ(e->Hue(), 0.0f);
    EXPECT_FLOAT_EQ(e->Saturation(), 1.0f);
    EXPECT_FLOAT_EQ(e->Lightness(), 0.5f);
    e->SetRGB(0.5f, 0.5f, 0.5f);
    e->ConvertRGBtoHSL();
    EXPECT_FLOAT_EQ(e->Saturation(), 0.0f);
    e->SetHSL(0.0f, 1.0f, 0.5f);
    e->ConvertHSLtoRGB();
    EXPECT_FLOAT_EQ(e->Color()[0], 1.0f);
    EXPECT_FLOAT_EQ(e->Color()[1], 0.0f);
}

TEST_F(QuickSketch2, AStrokeIsDrawnWhereThePenWent)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e);
    std::vector<std::pair<float, float>> points;
    for (int x = 20; x <= 180; x += 20)
        points.push_back({static_cast<float>(x), 100.0f});
    Stroke(e, points);
    ASSERT_EQ(e->GestureCount(), 1);
    // Red along the stroke (blended at full alpha), black beside it.
    EXPECT_TRUE(PixelNear(m_Rig, 100, 100, 255, 0, 0, 8));
    EXPECT_TRUE(PixelNear(m_Rig, 60, 103, 255, 0, 0, 8));
    EXPECT_TRUE(PixelNear(m_Rig, 100, 130, 0, 0, 0, 8));
    EXPECT_TRUE(PixelNear(m_Rig, 100, 70, 0, 0, 0, 8));
}

// The mouse as the player and the editor send it (window pixels, y from the
// top): dragging with the left button held draws at full pressure; moving
// without it, or with another button, draws nothing.
TEST_F(QuickSketch2, DraggingTheMouseDraws)
{
    struct Codes
    {
        const char* host;
        int motion, press, release;
    };
    for (const Codes& c : {Codes{"player", 1024, 1025, 1026}, Codes{"editor", 4, 5, 6}})
    {
        SCOPED_TRACE(c.host);
        zeEffectQuickSketch2* e = Load("", std::string("sketch") + c.host);
        ASSERT_NE(e, nullptr);
        Frame(e);
        auto event = [&](int code, int v0, int v1, int v2, int v3)
        {
            zeEvent* ev = new zeEvent();
            ev->m_iDeviceId = 1;
            ev->m_iDeviceCode = code;
            ev->m_iReserved0 = v0;
            ev->m_iReserved1 = v1;
            ev->m_iReserved2 = v2;
            ev->m_iReserved3 = v3;
            m_Rig.Devices().GetEvents()->Add(ev);
            Frame(e);
            m_Rig.Devices().PurgeEvents();
        };
        // Hovering and a right-button drag along the top row: no stroke.
        for (int x = 20; x <= 180; x += 20)
            event(c.motion, 20, 0, x, 40);
        event(c.press, 3, 20, 40, 0);
        for (int x = 20; x <= 180; x += 20)
            event(c.motion, 20, 0, x, 40);
        event(c.release, 3, 180, 40, 0);
        EXPECT_EQ(e->GestureCount(), 0);
        EXPECT_FALSE(e->PenDown());

        // A left-button drag across the middle, then down the right side.
        event(c.press, 1, 20, 100, 0);
        EXPECT_FLOAT_EQ(e->Pressure(), 1.0f);
        for (int x = 40; x <= 150; x += 10)
            event(c.motion, 10, 0, x, 100);
        for (int y = 110; y <= 180; y += 10)
            event(c.motion, 0, 10, 150, y);
        event(c.release, 1, 150, 180, 0);
        EXPECT_FALSE(e->PenDown());
        EXPECT_EQ(e->GestureCount(), 1);
        // Red along both legs, ribbon-wide (line width 10), black beside.
        EXPECT_TRUE(PixelNear(m_Rig, 90, 100, 255, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 90, 130, 0, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 90, 160, 0, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 150, 60, 255, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 120, 50, 0, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 180, 50, 0, 0, 0, 8));
        EXPECT_TRUE(PixelNear(m_Rig, 150, 160, 0, 0, 0, 8));
        ASSERT_TRUE(m_Rig.Remove(e));
    }
}

TEST_F(QuickSketch2, StrokesDissolveAndLeaveTheList)
{
    zeResetTicksAbsoluteStep(5000);
    zeStopTimer();
    zeStartTimer();
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e);
    Stroke(e, {{40, 100}, {80, 100}, {120, 100}, {160, 100}});
    e->SetPressure(0);
    Frame(e);
    ASSERT_EQ(e->GestureCount(), 1);
    const int compiled = e->FirstGesture()->m_iCompileTime;
    // Dissolve start 1000, time 5000: half the alpha at 3500 ms.
    zeResetTicksAbsoluteStep(5000 + compiled + 3500);
    Frame(e);
    EXPECT_TRUE(PixelNear(m_Rig, 100, 100, 128, 0, 0, 8));
    zeResetTicksAbsoluteStep(5000 + compiled + 6000);
    Frame(e);
    EXPECT_TRUE(PixelNear(m_Rig, 100, 100, 0, 0, 0, 8));
    EXPECT_EQ(e->GestureCount(), 0);
}

TEST_F(QuickSketch2, StrokesKeepTheirTextureWhileTheTextureValuesAreBuiltAnew)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e);
    Stroke(e, {{40, 60}, {80, 60}, {120, 60}, {160, 60}});
    e->SetPressure(0);
    Frame(e);
    ASSERT_EQ(e->GestureCount(), 1);
    ASSERT_TRUE(PixelNear(m_Rig, 100, 60, 255, 0, 0, 8));

    // A black texture's value put before the white one (which becomes the
    // second value, the black one the current), then one more value added:
    // each change builds every value anew.
    zeConfig& config = e->GetConfig();
    const int position = config.GetParamIndex("back_textures");
    zeValue black("black", ZE_VALUE_TXT);
    ASSERT_TRUE(config.InsertValue(position, 0, black));
    config.GetParam(position).GetValue(0).GetSubValue(0).SetTexture(
        m_Rig.MakeTexture("black", 4, 4, std::vector<unsigned char>(64, 0)));
    zeValue more("more", ZE_VALUE_TXT);
    ASSERT_TRUE(config.AddValue(position, more));
    ASSERT_EQ(config.GetParam(position).GetValuesCount(), 3);

    // The first stroke keeps the white texture; a new one takes the black.
    Stroke(e, {{40, 140}, {80, 140}, {120, 140}, {160, 140}});
    e->SetPressure(0);
    Frame(e);
    ASSERT_EQ(e->GestureCount(), 2);
    EXPECT_TRUE(PixelNear(m_Rig, 100, 60, 255, 0, 0, 8));
    EXPECT_TRUE(PixelNear(m_Rig, 100, 140, 0, 0, 0, 8));

    // The white value deleted: the first stroke takes the value at its
    // place, the black one.
    ASSERT_TRUE(config.DeleteValue(position, 1));
    Frame(e);
    EXPECT_TRUE(PixelNear(m_Rig, 100, 60, 0, 0, 0, 8));
}

TEST_F(QuickSketch2, CaptureGoesOnWhenTheListEmptiesUnderThePen)
{
    zeEffectQuickSketch2* e = Load();
    ASSERT_NE(e, nullptr);
    Frame(e);
    Stroke(e, {{40, 40}, {60, 40}});
    ASSERT_EQ(e->GestureCount(), 1);
    e->clearGestures();
    Stroke(e, {{80, 40}, {100, 40}});
    EXPECT_EQ(e->GestureCount(), 1);
    e->delLastGesture();
    e->delLastGesture();
    Stroke(e, {{120, 40}});
    EXPECT_EQ(e->GestureCount(), 1);
}

// ---- A stroke from touches over UDP ------------------------------------------------------------

TEST_F(QuickSketch2, TouchesThroughTheTuioReceiverDrawAStroke)
{
    // The receiver's tracking data outlet feeds the effect's tracker inlet.
    const int port = FreePort();
    m_Rig.WriteConfig(
        "tuioin",
        ConfigFile("tuioreceiver",
                   Param("outlet", "OUTLET",
                         Val({"TRACKERTUIORECEIVER", "POINTER", "sketch", "FEATURETRACKER"})) +
                       One("port", "NUM", std::to_string(port), "NUM") +
                       One("verbose", "NUM", "0", "NUM")));
    zeIODevice* receiver = static_cast<zeIODevice*>(m_Rig.Devices().NewIODevice(
        "tuioreceiver", "tuioin", "tuioin", "tuioin", ZE_ZOB_IODEVICE, 0, 0, true));
    ASSERT_NE(receiver, nullptr);
    receiver->SetResourceManager(&m_Rig.Render().Resources());
    receiver->Activate();
    ASSERT_TRUE(receiver->Init());
    zeEffectQuickSketch2* e = Load(Param("inlet", "INLET", Val({"FEATURETRACKER", "POINTER"})));
    ASSERT_NE(e, nullptr);
    zeOutlet* out = receiver->GetOutlets().Get(receiver->GetOutletIndex("TRACKERTUIORECEIVER"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetConnections().Count(), 1u);
    out->GetConnections().Get(0)->SetDestinationZelvanId(e->GetId());
    out->GetConnections().Get(0)->SetDestinationConnectorId(e->GetInletIndex("FEATURETRACKER"));

    auto frame = [&]
    {
        m_Rig.Devices().Update();
        Frame(e);
        m_Rig.Devices().PurgeEvents();
    };
    // A touch held at (0.2, 0.5) puts the pen down once it has been valid
    // for more than 100 ms; then it slides right.
    int seq = 1;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            SendTo(port, CursorFrame({3}, {{3, 0.2f, 0.5f, 0, 0, 0}}, seq++));
            frame();
            return e->PenDown();
        },
        20000));
    // The touch slides to (0.8, 0.5); the pen follows the barycenter of the
    // touch's path (from 0.2 towards 0.5), leaving a stroke to its right.
    int step = 0;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const float x = std::min(0.8f, 0.2f + 0.01f * static_cast<float>(step++));
            SendTo(port, CursorFrame({3}, {{3, x, 0.5f, 0, 0, 0}}, seq++));
            frame();
            return x >= 0.8f && PixelNear(m_Rig, 70, 100, 255, 0, 0, 8);
        },
        20000));
    ASSERT_GE(e->GestureCount(), 1);
    EXPECT_TRUE(e->TrackerActive());
    // The stroke lies from the touch's start rightwards, in the pen's red.
    EXPECT_GT(e->CursorX(), 90.0f);
    EXPECT_TRUE(PixelNear(m_Rig, 60, 100, 255, 0, 0, 8));
    EXPECT_TRUE(PixelNear(m_Rig, 70, 150, 0, 0, 0, 8));
    receiver->Finish();
}

} // namespace
