// The editor's own widgets under a real event loop: the colour value's
// conversions, the level's and the knob's arithmetic, the change events that
// user input sends and program changes do not, and their pixels drawn into a
// memory bitmap and read back.
#include <cmath>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "ze_editor_rig.h"
#include "wxZeColour.h"
#include "wxZeLevelCtrl.h"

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
class Host
{
public:
    Host() : frame(new wxFrame(nullptr, wxID_ANY, "controls test", wxPoint(0, 0), wxSize(600, 400)))
    {
        frame->Bind(wxEVT_ZE_LEVEL_CHANGED,
                    [this](wxCommandEvent& e) {
                        levels.push_back({e.GetId(), e.GetInt()});
                    });
        frame->Show();
        Pump([this]() { return frame->IsShownOnScreen(); });
    }
    ~Host()
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }
    struct Change
    {
        int id;
        int value;
        bool operator==(const Change& o) const { return id == o.id && value == o.value; }
    };
    wxFrame* frame;
    std::vector<Change> levels;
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

TEST(LevelCtrl, RealPointerDragMovesTheBar)
{
    Host host;
    auto* level =
        new wxZeLevelCtrl(host.frame, wxID_ANY, 20, 0, 100, wxPoint(20, 20), wxSize(100, 16));
    Pump([level]() { return level->IsShownOnScreen(); });
    const wxPoint origin = level->ClientToScreen(wxPoint(0, 0));
    wxUIActionSimulator sim;
    sim.MouseMove(origin + wxPoint(40, 8));
    Pump([origin]() { return wxGetMousePosition() == origin + wxPoint(40, 8); }, 10);
    sim.MouseDown();
    sim.MouseMove(origin + wxPoint(45, 8));
    sim.MouseMove(origin + wxPoint(60, 8));
    EXPECT_TRUE(Pump([level]() { return level->GetValue() == 40; }));
    sim.MouseUp();
    EXPECT_TRUE(Pump([level]() { return !level->HasCapture(); }));
    EXPECT_FALSE(host.levels.empty());
    EXPECT_EQ(host.levels.back().value, 40);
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
