// The editor's own widgets under a real event loop: the colour value's
// conversions, the level's and the knob's arithmetic, the change events that
// user input sends and program changes do not, the colour panel's fitted and
// tinted pictures, linked colour levels following each other, and their
// pixels drawn into a memory bitmap and read back.
#include <cmath>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "ze_editor_rig.h"
#include "wxZeColour.h"
#include "wxZeColourLevelCtrl.h"
#include "wxZeColourPanel.h"
#include "wxZeLevelCtrl.h"
#include "wxZeRotaryCtrl.h"

using namespace zetest;

void PrintTo(const wxColour& c, std::ostream* os)
{
    *os << c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// A shown frame holding the widgets under test; it records every change
// event that reaches it.
class Host : public ShownFrame
{
public:
    Host() : ShownFrame("controls test")
    {
        frame->Bind(wxEVT_ZE_LEVEL_CHANGED,
                    [this](wxCommandEvent& e) {
                        levels.push_back({e.GetId(), e.GetInt()});
                    });
        frame->Bind(wxEVT_ZE_ROTARY_CHANGED,
                    [this](wxCommandEvent& e) {
                        rotaries.push_back({e.GetId(), e.GetInt()});
                    });
    }
    struct Change
    {
        int id;
        int value;
        bool operator==(const Change& o) const { return id == o.id && value == o.value; }
    };
    std::vector<Change> levels;
    std::vector<Change> rotaries;
};

void Mouse(wxWindow* w, wxEventType type, int x, int y = 5, bool left = false, int wheel = 0)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.m_wheelRotation = wheel;
    event.m_wheelDelta = type == wxEVT_MOUSEWHEEL ? 120 : 0;
    event.SetEventObject(w);
    event.SetId(w->GetId());
    w->GetEventHandler()->ProcessEvent(event);
}

// What the widget paints, drawn into a memory bitmap of its size.
template <class Ctrl>
wxImage Painted(Ctrl* ctrl)
{
    const wxSize size = ctrl->GetSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        ctrl->Draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A colour value whose wxColour a test reads.
struct Exposed : wxZeColour
{
    using wxZeColour::wxZeColour;
    Exposed() {}
    wxColour Colour() const { return m_Colour; }
};

// Lines come out nearly white through the toolkit's antialiasing.
bool White(const wxColour& c)
{
    return c.Red() > 200 && c.Green() > 200 && c.Blue() > 200;
}

bool Near(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) <= 2 && std::abs(a.Green() - b.Green()) <= 2 &&
           std::abs(a.Blue() - b.Blue()) <= 2;
}

// A picture of one colour.
wxBitmap Picture(int w, int h, const wxColour& c)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(image);
}

wxColour Opaque(const wxColour& c)
{
    return wxColour(c.Red(), c.Green(), c.Blue());
}

std::string Text(const wxColour& c)
{
    return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

} // namespace

TEST(ColourValue, HoldsEveryFormOfItsColour)
{
    const wxZeColour black;
    EXPECT_EQ(black.GetColourMode(), 0);
    EXPECT_EQ(black.GetAlpha(), 255);
    EXPECT_EQ(black.Red() + black.Green() + black.Blue(), 0);
    EXPECT_EQ(black.GetHue() + black.GetSaturation() + black.GetBrightness(), 0.0);

    struct Case
    {
        unsigned char r, g, b;
        double hue, saturation, value;
    };
    const Case cases[] = {
        {255, 0, 0, 0.0, 1.0, 1.0},
        {0, 255, 0, 2.0 / 6, 1.0, 1.0},
        {0, 0, 255, 4.0 / 6, 1.0, 1.0},
        {128, 128, 128, 0.0, 0.0, 128 / 255.0},
        {255, 0, 128, 1.0 - (128 / 255.0) / 6, 1.0, 1.0},
        {10, 20, 30, 7.0 / 12, 20.0 / 30, 30 / 255.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(wxColour(c.r, c.g, c.b)));
        const unsigned char one = 1, two = 2, three = 3, four = 4;
        wxZeColour colour(one, two, three, four);
        colour.SetColour(wxColour(c.r, c.g, c.b, 77));
        EXPECT_EQ(colour.Red(), c.r);
        EXPECT_EQ(colour.Green(), c.g);
        EXPECT_EQ(colour.Blue(), c.b);
        EXPECT_DOUBLE_EQ(colour.GetRed(), c.r / 255.0);
        EXPECT_DOUBLE_EQ(colour.GetGreen(), c.g / 255.0);
        EXPECT_DOUBLE_EQ(colour.GetBlue(), c.b / 255.0);
        EXPECT_NEAR(colour.GetHue(), c.hue, 1e-9);
        EXPECT_NEAR(colour.GetSaturation(), c.saturation, 1e-9);
        EXPECT_NEAR(colour.GetBrightness(), c.value, 1e-9);
        // The alpha kept apart stays; the wxColour carries the new one.
        EXPECT_EQ(colour.GetAlpha(), 4);
        EXPECT_EQ(wxZeColour(wxColour(c.r, c.g, c.b, 77), 1).GetColourMode(), 1);
    }
}

TEST(ColourValue, HsvToRgbBySector)
{
    struct Case
    {
        short h, s, v;
        float r, g, b;
    };
    const Case cases[] = {
        {0, 255, 255, 1, 0, 0},
        {360, 255, 255, 1, 0, 0},
        {120, 0, 51, 0.2f, 0.2f, 0.2f},
        {60, 255, 255, 1, 1, 0},
        {120, 255, 255, 0, 1, 0},
        {180, 255, 255, 0, 1, 1},
        {240, 255, 255, 0, 0, 1},
        {300, 255, 255, 1, 0, 1},
        {30, 255, 255, 1, 0.5f, 0},
        {90, 255, 255, 0.5f, 1, 0},
        {330, 255, 255, 1, 0, 0.5f},
        {30, 128, 255, 1, 1 - 128 / 510.0f, 1 - 128 / 255.0f},
        // Past the full turn or below a sector: the outputs stay.
        {400, 255, 255, -1, -1, -1},
        {-60, 255, 255, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.h);
        float r = -1, g = -1, b = -1;
        wxZeColour::HSVToRGB(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-6);
        EXPECT_NEAR(g, c.g, 1e-6);
        EXPECT_NEAR(b, c.b, 1e-6);
    }
}

TEST(ColourValue, BuiltFromHsvFractions)
{
    // Hue 1.0 lands on 359 degrees, a nearly pure red.
    const wxZeColour red(1.0, 1.0, 1.0, static_cast<unsigned char>(200));
    EXPECT_EQ(red.Red(), 255);
    EXPECT_EQ(red.Green(), 0);
    EXPECT_EQ(red.Blue(), 4);
    EXPECT_EQ(red.GetAlpha(), 200);

    const wxZeColour cyan(0.5, 1.0, 1.0, static_cast<unsigned char>(255));
    EXPECT_EQ(cyan.Red(), 0);
    EXPECT_EQ(cyan.Green(), 255);
    EXPECT_EQ(cyan.Blue(), 250); // 179 degrees
    EXPECT_DOUBLE_EQ(cyan.GetHue(), 0.5);

    struct Alpha
    {
        double in;
        int out;
    };
    for (const Alpha& a : {Alpha{1.5, 255}, Alpha{1.0, 255}, Alpha{0.5, 127}, Alpha{-0.2, 0},
                           Alpha{-7.0, 0}, Alpha{0.0, 0}})
    {
        const wxZeColour c(0.0, 0.0, 1.0, a.in);
        EXPECT_EQ(c.GetAlpha(), a.out) << a.in;
    }

    // Fields beyond their range give a defined colour, not leftovers.
    const wxZeColour beyond(3.0, 2.0, 2.0, 1.0);
    EXPECT_EQ(beyond.Red() + beyond.Green() + beyond.Blue(), 0);

    // Another colour is taken in its own mode: its wxColour in RGB mode, its
    // HSV fields and its own alpha in HSV mode; the taker's mode stays.
    const Exposed hsv(wxColour(0, 255, 255, 30), 1);
    Exposed target;
    target.SetColour(hsv);
    EXPECT_EQ(Text(target.Colour()), "rgba(0, 255, 250, 0.118)");
    EXPECT_EQ(target.GetColourMode(), 0);
    target.SetColour(Exposed(wxColour(9, 8, 7, 6), 0));
    EXPECT_EQ(Text(target.Colour()), "rgba(9, 8, 7, 0.024)");
    EXPECT_EQ(target.Blue(), 7);
}

TEST(LevelCtrl, MapsValuesToPixelsAndBack)
{
    Host host;
    struct Case
    {
        int width, min, max, value, pixel;
    };
    const Case cases[] = {
        {100, 0, 100, 37, 37},   {100, 0, 100, 0, 0},   {100, 0, 100, 100, 100},
        {200, 0, 100, 37, 74},   {51, 0, 255, 130, 26}, {100, -50, 50, 0, 50},
        {100, 10, 10, 10, 0}, // an empty range counts as 1
        {100, 0, 255, 255, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.min << ".." << c.max);
        auto* level = new wxZeLevelCtrl(host.frame, wxID_ANY, c.value, c.min, c.max, wxPoint(0, 0),
                                        wxSize(c.width, 12));
        EXPECT_EQ(level->GetValuePixel(), c.pixel);
        // Back from pixels: within the range whatever the pixel.
        EXPECT_EQ(level->PixelToValue(-30), c.min);
        EXPECT_EQ(level->PixelToValue(0), c.min);
        EXPECT_EQ(level->PixelToValue(c.width * 3), std::max(c.max, c.min + 1));
        if (c.max > c.min)
        {
            EXPECT_EQ(level->PixelToValue(c.pixel), c.value);
        }
        level->Destroy();
    }
    // A window of no width maps as one a pixel wide.
    auto* flat = new wxZeLevelCtrl(host.frame, wxID_ANY, 50, 0, 100, wxPoint(0, 0), wxSize(0, 0));
    flat->SetSize(0, 0);
    EXPECT_EQ(flat->GetValuePixel(), 0);
    EXPECT_EQ(flat->PixelToValue(1), 100);
    flat->Destroy();
}

TEST(LevelCtrl, UserChangesSendEventsProgramChangesDoNot)
{
    Host host;
    const wxWindowID id = wxNewId();
    auto* level = new wxZeLevelCtrl(host.frame, id, 20, 0, 100, wxPoint(10, 10), wxSize(100, 12), 0,
                                    wxDefaultValidator, "ID_SLIDERNUMBER");
    EXPECT_EQ(level->GetName(), "ID_SLIDERNUMBER");
    EXPECT_TRUE(level->HasFlag(wxBORDER_NONE));
    EXPECT_EQ(level->GetBackgroundStyle(), wxBG_STYLE_PAINT);

    level->SetValue(150);
    EXPECT_EQ(level->GetValue(), 100);
    level->SetValue(-4);
    EXPECT_EQ(level->GetValue(), 0);
    level->SetValue(20);
    EXPECT_TRUE(host.levels.empty());

    using C = Host::Change;
    // The wheel: a notch of 120 adds 2; less than 50 changes nothing but
    // still reports.
    Mouse(level, wxEVT_MOUSEWHEEL, 5, 5, false, 120);
    Mouse(level, wxEVT_MOUSEWHEEL, 5, 5, false, -30);
    Mouse(level, wxEVT_MOUSEWHEEL, 5, 5, false, -240);
    EXPECT_EQ(host.levels, (std::vector<C>{{id, 22}, {id, 22}, {id, 18}}));
    host.levels.clear();

    // A single click changes nothing; a double click sets the value under it.
    Mouse(level, wxEVT_LEFT_DOWN, 60, 5, true);
    Mouse(level, wxEVT_LEFT_UP, 60);
    EXPECT_TRUE(host.levels.empty());
    Mouse(level, wxEVT_LEFT_DCLICK, 37, 5, true);
    EXPECT_EQ(host.levels, (std::vector<C>{{id, 37}}));
    Mouse(level, wxEVT_LEFT_UP, 37);
    host.levels.clear();

    // A press at 40 on value 20, a drag to 50: the bar's end moves by 10.
    level->SetValue(20);
    Mouse(level, wxEVT_LEFT_DOWN, 40, 5, true);
    Mouse(level, wxEVT_MOTION, 50, 5, true);
    EXPECT_EQ(level->GetValue(), 30);
    EXPECT_TRUE(level->HasCapture());
    Mouse(level, wxEVT_MOTION, -500, 5, true);
    EXPECT_EQ(level->GetValue(), 0);
    Mouse(level, wxEVT_MOTION, 900, 5, true);
    EXPECT_EQ(level->GetValue(), 100);
    Mouse(level, wxEVT_LEFT_UP, 900);
    EXPECT_FALSE(level->HasCapture());
    EXPECT_EQ(host.levels, (std::vector<C>{{id, 30}, {id, 0}, {id, 100}}));
    host.levels.clear();

    // At the maximum the wheel reports the maximum again.
    Mouse(level, wxEVT_MOUSEWHEEL, 5, 5, false, 120);
    EXPECT_EQ(host.levels, (std::vector<C>{{id, 100}}));

    // A range narrowed afterwards keeps the value; the bar runs past the end.
    level->SetRange(0, 50);
    EXPECT_EQ(level->GetValue(), 100);
    EXPECT_EQ(level->GetValuePixel(), 200);
}

TEST(LevelCtrl, PaintsBodyBarAndTicks)
{
    Host host;
    auto* level =
        new wxZeLevelCtrl(host.frame, wxID_ANY, 37, 0, 100, wxPoint(0, 0), wxSize(100, 30));
    const wxImage image = Painted(level);
    const wxColour body(80, 80, 80);
    // The bar: 35 pixels from x = 1, a gradient from (80, 150, 80) down to green.
    EXPECT_EQ(At(image, 0, 14), body);
    EXPECT_TRUE(White(At(image, 0, 15)));
    EXPECT_EQ(At(image, 36, 15), body);
    EXPECT_EQ(At(image, 37, 15), body);
    const wxColour top = At(image, 10, 1), bottom = At(image, 10, 28), middle = At(image, 35, 15);
    EXPECT_NEAR(top.Red(), 80, 3);
    EXPECT_NEAR(top.Green(), 150, 4);
    EXPECT_NEAR(bottom.Red(), 0, 4);
    EXPECT_NEAR(bottom.Green(), 255, 4);
    EXPECT_GT(middle.Green(), middle.Red() + 50);
    // Ticks every fifth of the width: from half height at 0 and 60, a third at
    // 20, 40 and 80; none at the right edge.
    EXPECT_TRUE(White(At(image, 60, 15)));
    EXPECT_EQ(At(image, 60, 14), body);
    EXPECT_TRUE(White(At(image, 80, 10)));
    EXPECT_EQ(At(image, 80, 9), body);
    EXPECT_EQ(At(image, 99, 29), body);
    // Without the focus there is no outline.
    EXPECT_EQ(At(image, 50, 0), body);

    // A pixel of 2 paints no bar at all.
    level->SetValue(2);
    const wxImage empty = Painted(level);
    EXPECT_EQ(At(empty, 1, 15), body);

    // The keyboard focus outlines the control in white.
    level->SetFocus();
    ASSERT_TRUE(Pump([level]() { return wxWindow::FindFocus() == level; }));
    EXPECT_TRUE(White(At(Painted(level), 50, 0)));
}

TEST(RotaryCtrl, MapsPointsAnglesAndValues)
{
    Host host;
    auto* knob = new wxZeRotaryCtrl(host.frame, wxID_ANY, 0, 0, 100, wxPoint(0, 0), wxSize(24, 24));
    const float pi = static_cast<float>(M_PI);
    struct Point
    {
        int x, y;
        float angle;
    };
    // Straight down is the start, angles grow clockwise on screen.
    for (const Point& p :
         {Point{12, 20, 2 * pi}, Point{4, 12, pi / 2}, Point{12, 4, pi}, Point{20, 12, 3 * pi / 2},
          Point{12, 12, 2 * pi}, Point{4, 20, pi / 4}, Point{11, 23, 0.0909f}})
        EXPECT_NEAR(knob->PointToAngle(p.x, p.y), p.angle, 1e-3) << p.x << "," << p.y;

    struct Case
    {
        float start, end;
        int value;
        float angle;
    };
    const Case cases[] = {
        {0, 2 * pi, 0, 0},
        {0, 2 * pi, 25, pi / 2},
        {0, 2 * pi, 100, 2 * pi},
        {pi / 4, 7 * pi / 4, 0, pi / 4},
        {pi / 4, 7 * pi / 4, 50, pi},
        {pi / 4, 7 * pi / 4, 100, 7 * pi / 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " " << c.value);
        knob->SetAngles(c.start, c.end);
        EXPECT_NEAR(knob->ValueToAngle(c.value), c.angle, 1e-5);
        knob->SetValue(7);
        // Back from angles strictly inside the sweep only.
        if (c.angle > c.start + 0.01f && c.angle < c.end - 0.01f)
        {
            EXPECT_EQ(knob->AngleToValue(c.angle + 0.001f), c.value);
        }
        EXPECT_EQ(knob->AngleToValue(c.start), 7);
        EXPECT_EQ(knob->AngleToValue(c.end), 7);
        EXPECT_EQ(knob->AngleToValue(c.end + 1), 7);
    }
    // The sweep stays within a full turn; the end never before the start.
    knob->SetAngles(-1, 9);
    EXPECT_EQ(knob->GetStartAngle(), 0);
    EXPECT_FLOAT_EQ(knob->GetEndAngle(), 2 * pi);
    knob->SetAngles(2, 1);
    EXPECT_EQ(knob->GetStartAngle(), 2);
    EXPECT_EQ(knob->GetEndAngle(), 2);

    // A reversed range is reported, then kept; a maximum of 0 maps defined.
    Prompts prompts;
    knob->SetRange(5, 5);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{
                  "Message: wxZeRotaryCtrl error : min is inferior or equal to max"});
    EXPECT_EQ(knob->GetMin(), 5);
    knob->SetRange(0, 0);
    EXPECT_TRUE(std::isfinite(knob->GetAngle()));
}

TEST(RotaryCtrl, UserTurnsSendEventsProgramChangesDoNot)
{
    Host host;
    const wxWindowID id = wxNewId();
    auto* knob = new wxZeRotaryCtrl(host.frame, id, 0, 0, 100, wxPoint(10, 10), wxSize(24, 24), 0,
                                    wxDefaultValidator, "ID_SLIDERTEMPO");
    EXPECT_TRUE(knob->HasFlag(wxBORDER_NONE));
    EXPECT_EQ(knob->GetBackgroundColour(), host.frame->GetBackgroundColour());
    knob->SetValue(150);
    EXPECT_EQ(knob->GetValue(), 100);
    knob->SetValue(0);
    EXPECT_TRUE(host.rotaries.empty());

    using C = Host::Change;
    // Wheel: 120 adds 2, less than 50 reports the value unchanged.
    Mouse(knob, wxEVT_MOUSEWHEEL, 12, 12, false, 120);
    Mouse(knob, wxEVT_MOUSEWHEEL, 12, 12, false, 49);
    // A double click left of the centre sets a quarter turn; straight below
    // lies outside the open sweep and reports the value unchanged.
    Mouse(knob, wxEVT_LEFT_DCLICK, 4, 12, true);
    Mouse(knob, wxEVT_LEFT_UP, 4, 12);
    Mouse(knob, wxEVT_LEFT_DCLICK, 12, 20, true);
    Mouse(knob, wxEVT_LEFT_UP, 12, 20);
    EXPECT_EQ(host.rotaries, (std::vector<C>{{id, 2}, {id, 2}, {id, 25}, {id, 25}}));
    host.rotaries.clear();

    // A drag turns the knob by the angle the pointer sweeps since the press:
    // pressed left (a quarter), dragged up (a half) and right: +25 each.
    knob->SetValue(10);
    Mouse(knob, wxEVT_LEFT_DOWN, 4, 12, true);
    EXPECT_EQ(knob->GetValue(), 10);
    Mouse(knob, wxEVT_MOTION, 12, 4, true);
    EXPECT_TRUE(knob->HasCapture());
    Mouse(knob, wxEVT_MOTION, 20, 12, true);
    // Past the end of the sweep the last value inside it stays.
    Mouse(knob, wxEVT_MOTION, 11, 20, true);
    Mouse(knob, wxEVT_LEFT_UP, 11, 20);
    EXPECT_FALSE(knob->HasCapture());
    EXPECT_EQ(host.rotaries, (std::vector<C>{{id, 35}, {id, 60}, {id, 60}}));
}

TEST(RotaryCtrl, PaintsDialSectorAndPointer)
{
    Host host;
    host.frame->SetBackgroundColour(wxColour(10, 20, 30));
    auto* knob =
        new wxZeRotaryCtrl(host.frame, wxID_ANY, 50, 0, 100, wxPoint(0, 0), wxSize(100, 100));
    const wxColour green(0, 200, 0), black(0, 0, 0), inner(115, 115, 115), cap(95, 95, 95);
    // Value 50: the left half of the ring is green, the right one black; the
    // red dot points up.
    wxImage image = Painted(knob);
    EXPECT_EQ(At(image, 1, 1), wxColour(10, 20, 30));
    EXPECT_EQ(At(image, 5, 55), green);
    EXPECT_EQ(At(image, 95, 55), black);
    EXPECT_EQ(At(image, 50, 12), inner);
    EXPECT_EQ(At(image, 50, 50), cap);
    EXPECT_EQ(At(image, 50, 22), wxColour(255, 0, 0));
    EXPECT_EQ(At(image, 50, 78), cap);

    // The maximum fills the ring, zero leaves it black.
    knob->SetValue(100);
    image = Painted(knob);
    EXPECT_EQ(At(image, 95, 55), green);
    EXPECT_EQ(At(image, 5, 55), green);
    knob->SetValue(0);
    image = Painted(knob);
    EXPECT_EQ(At(image, 95, 55), black);
    EXPECT_EQ(At(image, 5, 55), black);
    EXPECT_EQ(At(image, 50, 78), wxColour(255, 0, 0));
}

TEST(ColourPanel, PaintsTheColourOverACheckerboard)
{
    Host host;
    auto* panel = new wxZeColourPanel(host.frame, wxID_ANY, wxPoint(0, 0), wxSize(96, 32));
    EXPECT_TRUE(panel->HasFlag(wxBORDER_NONE));
    wxImage image = Painted(panel);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(8, 0), wxPoint(50, 20), wxPoint(95, 31)})
        EXPECT_EQ(At(image, p.x, p.y), *wxBLACK) << p.x << "," << p.y;

    // Half-transparent red over cells of 8: dark red on black, pink on white.
    panel->SetColour(wxColour(255, 0, 0, 128));
    image = Painted(panel);
    EXPECT_PRED2(Near, At(image, 0, 0), wxColour(128, 0, 0));
    EXPECT_PRED2(Near, At(image, 8, 0), wxColour(255, 127, 127));
    EXPECT_PRED2(Near, At(image, 8, 8), wxColour(128, 0, 0));
    EXPECT_PRED2(Near, At(image, 95, 16), wxColour(255, 127, 127));
}

TEST(ColourPanel, FitsAndTintsItsPicture)
{
    Host host;
    auto* wide = new wxZeColourPanel(host.frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 50));
    wide->SetBitmap(Picture(200, 100, *wxWHITE));
    EXPECT_EQ(wide->GetFittedBitmap().GetSize(), wxSize(100, 50));

    auto* panel = new wxZeColourPanel(host.frame, wxID_ANY, wxPoint(0, 100), wxSize(96, 32));
    panel->SetBitmap(Picture(96, 32, wxColour(200, 100, 50)));
    EXPECT_EQ(panel->GetFittedBitmap().GetSize(), wxSize(96, 32));
    // White at full alpha shows the picture unchanged; red keeps its red.
    panel->SetColour(wxColour(255, 255, 255, 255));
    EXPECT_EQ(At(Painted(panel), 40, 16), wxColour(200, 100, 50));
    panel->SetColour(wxColour(255, 0, 0, 255));
    EXPECT_EQ(At(Painted(panel), 40, 16), wxColour(200, 0, 0));
    // Alpha 0 hides it: the checkerboard shows.
    panel->SetColour(wxColour(255, 255, 255, 0));
    wxImage image = Painted(panel);
    EXPECT_EQ(At(image, 0, 0), *wxBLACK);
    EXPECT_EQ(At(image, 8, 0), *wxWHITE);

    // A square picture on the wider panel: 32 x 32, centred at x = 32.
    panel->SetBitmap(Picture(100, 100, *wxWHITE));
    EXPECT_EQ(panel->GetFittedBitmap().GetSize(), wxSize(32, 32));
    panel->SetColour(wxColour(0, 255, 0, 255));
    image = Painted(panel);
    EXPECT_EQ(At(image, 31, 16), *wxWHITE);
    EXPECT_EQ(At(image, 32, 16), wxColour(0, 255, 0));
    EXPECT_EQ(At(image, 63, 16), wxColour(0, 255, 0));
    EXPECT_EQ(At(image, 64, 16), *wxBLACK);

    // An invalid picture keeps the shown one.
    panel->SetBitmap(wxNullBitmap);
    EXPECT_EQ(panel->GetFittedBitmap().GetSize(), wxSize(32, 32));

    // A new size remakes the pattern and refits; the same size does neither.
    panel->SetSize(48, 16);
    EXPECT_EQ(panel->GetPattern().GetSize(), wxSize(48, 16));
    EXPECT_EQ(panel->GetFittedBitmap().GetSize(), wxSize(16, 16));
    const wxObjectRefData* pattern = panel->GetPattern().GetRefData();
    wxSizeEvent same(wxSize(48, 16), panel->GetId());
    panel->GetEventHandler()->ProcessEvent(same);
    EXPECT_EQ(panel->GetPattern().GetRefData(), pattern);

    // Sized to nothing: no pattern, no message, nothing painted.
    Prompts prompts;
    panel->SetSize(0, 0);
    EXPECT_FALSE(panel->GetPattern().IsOk());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST(ColourLevelCtrl, ComponentsSetRangesRampsAndValues)
{
    Host host;
    auto* red =
        new wxZeColourLevelCtrl(host.frame, wxID_ANY, 0, 0, 100, wxPoint(0, 0), wxSize(255, 16));
    EXPECT_EQ(red->GetMax(), 255);
    red->SetColourComponent(wxZeColourLevelCtrl::RED);
    EXPECT_EQ(red->GetValue(), 0);
    EXPECT_EQ(red->GetColour(), wxColour(0, 0, 0, 0));
    EXPECT_EQ(Opaque(red->GetStartColour()), *wxBLACK);
    EXPECT_EQ(Opaque(red->GetEndColour()), *wxRED);
    red->SetColour(wxColour(10, 20, 30, 255), false);
    EXPECT_EQ(red->GetValue(), 10);
    EXPECT_EQ(red->GetStartColour(), wxColour(0, 20, 30));
    EXPECT_EQ(red->GetEndColour(), wxColour(255, 20, 30));
    EXPECT_TRUE(host.levels.empty());

    // The ramp is painted opaque (the colour's alpha plays no part), with the
    // value's marks above and below.
    wxImage image = Painted(red);
    EXPECT_PRED2(Near, At(image, 200, 8), wxColour(200, 20, 30));
    EXPECT_TRUE(White(At(image, 10, 1)));
    EXPECT_EQ(At(image, 10, 15), *wxBLACK);

    auto* hue =
        new wxZeColourLevelCtrl(host.frame, wxID_ANY, 0, 0, 100, wxPoint(0, 20), wxSize(360, 16));
    hue->SetColourComponent(wxZeColourLevelCtrl::HUE);
    EXPECT_EQ(hue->GetMax(), 359);
    hue->SetColour(wxColour(255, 0, 0, 255), false);
    hue->SetValue(180);
    EXPECT_EQ(hue->GetColour(), wxColour(0, 253, 255));
    EXPECT_EQ(hue->GetValue(), 180);
    hue->SetHue(359, false);
    EXPECT_NEAR(hue->GetHue(), 0.998, 2e-3);
    EXPECT_LT(hue->GetHue(), 1.0);
    hue->SetHue(static_cast<unsigned int>(-5), false);
    EXPECT_NEAR(hue->GetHue(), 0.998, 2e-3);
    // The hue ramp: pure hues along the edges, the current saturation and
    // value in the middle (here grey: no saturation).
    hue->SetColour(wxColour(128, 128, 128, 255), false);
    image = Painted(hue);
    EXPECT_PRED2(Near, At(image, 120, 0), wxColour(0, 255, 0));
    EXPECT_PRED2(Near, At(image, 120, 8), wxColour(128, 128, 128));

    // The alpha checkerboard fades from opaque at the left.
    auto* alpha =
        new wxZeColourLevelCtrl(host.frame, wxID_ANY, 0, 0, 255, wxPoint(0, 40), wxSize(100, 10));
    alpha->SetColourComponent(wxZeColourLevelCtrl::ALPHA);
    const wxImage pattern = alpha->GetPattern().ConvertToImage();
    ASSERT_TRUE(pattern.HasAlpha());
    EXPECT_EQ(pattern.GetAlpha(0, 5), 255);
    EXPECT_EQ(pattern.GetAlpha(50, 5), 128);
    EXPECT_EQ(pattern.GetAlpha(99, 5), 3);
    EXPECT_EQ(At(pattern, 2, 2), *wxBLACK);
    EXPECT_EQ(At(pattern, 7, 2), *wxWHITE);
    // Resizing keeps the pattern made at the old size.
    alpha->SetSize(200, 10);
    EXPECT_EQ(alpha->GetPattern().GetSize(), wxSize(100, 10));

    // A control too small for a pattern says so once, then goes on without.
    Prompts prompts;
    auto* flat =
        new wxZeColourLevelCtrl(host.frame, wxID_ANY, 0, 0, 255, wxPoint(0, 60), wxSize(0, 0));
    flat->SetSize(0, 0);
    flat->SetColourComponent(wxZeColourLevelCtrl::SATURATION);
    flat->SetColour(wxColour(10, 200, 30), false);
    flat->SetValue(40);
    EXPECT_NEAR(flat->GetValue(), 40, 1);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{
                                 "Message: wxZeColourLevelCtrl error creating pattern bitmap."});
}

TEST(ColourLevelCtrl, LinkedControlsFollowEachOther)
{
    Host host;
    std::vector<wxZeColourLevelCtrl*> controls;
    for (int c = 0; c < 7; c++)
    {
        controls.push_back(new wxZeColourLevelCtrl(host.frame, wxNewId(), 0, 0, 255,
                                                   wxPoint(0, 20 * c), wxSize(255, 16)));
        controls.back()->SetColourComponent(c);
    }
    auto* panel = new wxZeColourPanel(host.frame, wxID_ANY, wxPoint(300, 0), wxSize(96, 32));
    // Every control gets the full set, itself included, and the panel.
    for (wxZeColourLevelCtrl* c : controls)
    {
        c->LinkRGBAControls(controls[0], controls[1], controls[2], controls[3]);
        c->LinkHSVControls(controls[4], controls[5], controls[6]);
        c->LinkColourPanel(panel);
    }
    // A control of another component is not taken as a link.
    controls[0]->LinkRGBAControls(nullptr, controls[2], nullptr, nullptr);

    wxZeColourLevelCtrl* const red = controls[0];
    wxZeColourLevelCtrl* const green = controls[1];
    controls[2]->SetColour(wxColour(0, 0, 200, 255), true);
    for (wxZeColourLevelCtrl* c : controls)
        EXPECT_EQ(c->GetColour(), wxColour(0, 0, 200, 255)) << c->GetColourComponent();
    EXPECT_EQ(controls[2]->GetValue(), 200);
    EXPECT_EQ(controls[3]->GetValue(), 255);
    EXPECT_EQ(controls[4]->GetValue(), 240);
    EXPECT_EQ(controls[6]->GetValue(), 200);
    EXPECT_EQ(panel->GetColour(), wxColour(0, 0, 200, 255));
    EXPECT_TRUE(host.levels.empty());

    // The user drags red to 128: the others follow, only red reports.
    Mouse(red, wxEVT_LEFT_DOWN, 10, 8, true);
    Mouse(red, wxEVT_MOTION, 138, 8, true);
    Mouse(red, wxEVT_LEFT_UP, 138, 8);
    EXPECT_EQ(host.levels, (std::vector<Host::Change>{{red->GetId(), 128}}));
    EXPECT_EQ(green->GetValue(), 0);
    EXPECT_EQ(green->GetStartColour(), wxColour(128, 0, 200, 255));
    EXPECT_EQ(green->GetEndColour(), wxColour(128, 255, 200, 255));
    EXPECT_EQ(panel->GetColour(), wxColour(128, 0, 200, 255));
    const wxImage::HSVValue hsv = wxImage::RGBtoHSV(wxImage::RGBValue(128, 0, 200));
    EXPECT_EQ(controls[4]->GetValue(), static_cast<int>(360 * hsv.hue));
    EXPECT_EQ(controls[5]->GetValue(), static_cast<int>(255 * hsv.saturation));
    host.levels.clear();

    // A double click on the alpha control, then the brightness halved by the
    // wheel of the value control: every control and the panel follow.
    Mouse(controls[3], wxEVT_LEFT_DCLICK, 64, 8, true);
    EXPECT_EQ(panel->GetColour(), wxColour(128, 0, 200, 64));
    EXPECT_EQ(red->GetColour().Alpha(), 64);
    Mouse(controls[6], wxEVT_MOUSEWHEEL, 5, 8, false, -5000);
    EXPECT_EQ(controls[6]->GetValue(), 100);
    EXPECT_NEAR(red->GetValue(), 64, 1);
    EXPECT_PRED2(Near, panel->GetColour(), wxColour(64, 0, 100));
    EXPECT_EQ(panel->GetColour().Alpha(), 64);
    EXPECT_EQ(host.levels,
              (std::vector<Host::Change>{{controls[3]->GetId(), 64}, {controls[6]->GetId(), 100}}));
}
