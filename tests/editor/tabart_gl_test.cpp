// The editor's notebook tab art: its colours, button images, sizing and
// caption shortening, drawn into memory bitmaps, and a real notebook on the
// X server whose tab strip is read back from the screen.
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "wxZeAuiTabArt.h"
#include "ze_editor_rig.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace zetest;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{

// Colours are compared as "r,g,b" text, so a failed check prints both colours readably. Alpha is
// left out.
std::string Rgb(const wxColour& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue());
}

// A memory bitmap filled with `fill`, drawn on by `draw`, read back.
class Canvas
{
public:
    // Red is the default fill because none of the colours expected of the art is red: a pixel that
    // reads "255,0,0" was not painted over.
    Canvas(int width, int height, const wxColour& fill = *wxRED) : bitmap(width, height, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
    }
    std::string At(int x, int y)
    {
        // The bitmap has to be out of the DC while it is converted to an image. It is selected
        // again straight after, so a test can go on drawing between two reads.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return Rgb(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }
    // Declared before `dc` so that it is destroyed after it: the DC still has the bitmap selected
    // when it goes.
    wxBitmap bitmap;
    wxMemoryDC dc;
};

wxAuiNotebookPage Page(const wxString& caption, bool active)
{
    wxAuiNotebookPage page;
    page.caption = caption;
    page.active = active;
    page.window = nullptr;
    return page;
}

} // namespace

TEST(TabArt, ColoursAreScaledAndPaleFacesDarkened)
{
    struct Case
    {
        wxColour colour;
        int percent;
        const char* scaled;
    };
    // Each channel is scaled by itself, cut to a whole number and held at 255: 240 at 92 percent
    // is 220.8 and gives 220, 200 at 170 percent would be 340 and gives 255, and a channel of 0
    // stays 0.
    for (const Case& c : {Case{wxColour(200, 200, 200), 75, "150,150,150"},
                          Case{wxColour(200, 200, 200), 170, "255,255,255"},
                          Case{wxColour(240, 240, 240), 92, "220,220,220"},
                          Case{wxColour(100, 150, 0), 130, "130,195,0"}})
        EXPECT_EQ(Rgb(wxZeAuiTabArt::ScaleColour(c.colour, c.percent)), c.scaled)
            << Rgb(c.colour) << " " << c.percent;
    // The pale face comes out at the same 220 that 92 percent gave above, while 200 is dark enough
    // to be kept as it is.
    EXPECT_EQ(Rgb(wxZeAuiTabArt::BaseColourFor(wxColour(240, 240, 240))), "220,220,220");
    EXPECT_EQ(Rgb(wxZeAuiTabArt::BaseColourFor(wxColour(200, 200, 200))), "200,200,200");

    wxZeAuiTabArt art;
    art.SetColour(wxColour(200, 200, 200));
    // The border follows from the base colour: 75 percent of 200 is 150.
    EXPECT_EQ(Rgb(art.GetBorderColour()), "150,150,150");
}

TEST(TabArt, TheStripIsBlackTheActiveTabWhiteAndTheOthersGrey)
{
    // A pale and a dark base must give the same strip and tab colours, so the expected values
    // below are fixed and do not depend on `base`.
    for (const wxColour& base : {wxColour(200, 200, 200), wxColour(30, 60, 90)})
    {
        SCOPED_TRACE(Rgb(base));
        wxZeAuiTabArt art;
        art.SetColour(base);
        art.SetSizingInfo(wxSize(400, 26), 2);
        Canvas canvas(400, 26);
        art.DrawBackground(canvas.dc, nullptr, wxRect(0, 0, 400, 26));
        wxRect active, inactive, button;
        int extent = 0;
        art.DrawTab(canvas.dc, nullptr, Page("Texture", true), wxRect(5, 0, 150, 26),
                    wxAUI_BUTTON_STATE_HIDDEN, &active, &button, &extent);
        // The extent reported for the first tab is where the second begins, counted from the same
        // left margin of 5. The call then overwrites `extent` with the second tab's own.
        art.DrawTab(canvas.dc, nullptr, Page("Motion", false), wxRect(5 + extent, 0, 150, 26),
                    wxAUI_BUTTON_STATE_HIDDEN, &inactive, &button, &extent);
        EXPECT_EQ(active.height, 23);
        // Left of the caption, at half height.
        EXPECT_EQ(canvas.At(active.x + 4, active.y + active.height / 2), "255,255,255");
        EXPECT_EQ(canvas.At(inactive.x + 4, inactive.y + inactive.height / 2), "148,148,148");
        EXPECT_EQ(canvas.At(inactive.GetRight() + 40, 5), "0,0,0");
        // This point lies left of the first tab, which starts at x 5, so it shows the background
        // only.
        EXPECT_EQ(canvas.At(2, 1), "0,0,0");
        // The active caption is drawn in black on the tab.
        bool dark = false;
        // One fully black pixel is enough, since smoothed glyph edges may be blends. The margins
        // keep the search off the tab's border, and it stops at the first hit because every At()
        // converts the whole bitmap.
        for (int x = active.x + 8; x < active.GetRight() - 4 && !dark; x++)
            for (int y = active.y + 4; y < active.GetBottom() - 4 && !dark; y++)
                dark = canvas.At(x, y) == "0,0,0";
        EXPECT_TRUE(dark);
    }
}

TEST(TabArt, ButtonsAreSquaresOfTheButtonColourWithTheGlyphCutOut)
{
    wxZeAuiTabArt art;
    struct Case
    {
        int state;
        const char* square;
        int shift;
    };
    for (const Case& c : {Case{wxAUI_BUTTON_STATE_NORMAL, "255,255,255", 0},
                          Case{wxAUI_BUTTON_STATE_HOVER, "255,255,255", 0},
                          Case{wxAUI_BUTTON_STATE_PRESSED, "255,255,255", 1},
                          Case{wxAUI_BUTTON_STATE_DISABLED, "128,128,128", 0}})
    {
        SCOPED_TRACE(c.state);
        Canvas canvas(40, 40);
        wxRect out;
        art.DrawButton(canvas.dc, nullptr, wxRect(0, 0, 40, 40), wxAUI_BUTTON_CLOSE, c.state,
                       wxRIGHT, &out);
        // A 16 pixel image in a 40 pixel square: right aligned it starts at 40 - 16 = 24, and
        // centred in height at (40 - 16) / 2 = 12. Pressed moves it one pixel right and down, to
        // 25,13.
        EXPECT_EQ(out, wxRect(24 + c.shift, 12 + c.shift, 16, 16));
        EXPECT_EQ(canvas.At(out.x + 1, out.y + 1), c.square);
        // The middle of the cross lets the red below through.
        EXPECT_EQ(canvas.At(out.x + 7, out.y + 7), "255,0,0");
    }
    // Left orientation, and an id that has no image.
    Canvas canvas(40, 40);
    wxRect out;
    art.DrawButton(canvas.dc, nullptr, wxRect(2, 0, 40, 40), wxAUI_BUTTON_LEFT, 0, wxLEFT, &out);
    // Left aligned, the image starts at the rectangle's own x of 2. The height is centred as
    // before.
    EXPECT_EQ(out, wxRect(2, 12, 16, 16));
    // The strip's buttons show on the black strip when they are enabled.
    for (int id : {wxAUI_BUTTON_LEFT, wxAUI_BUTTON_RIGHT, wxAUI_BUTTON_WINDOWLIST})
    {
        Canvas strip(40, 40);
        strip.dc.SetBrush(*wxBLACK_BRUSH);
        strip.dc.DrawRectangle(0, 0, 40, 40);
        art.DrawButton(strip.dc, nullptr, wxRect(0, 0, 40, 40), id, 0, wxRIGHT, &out);
        EXPECT_EQ(strip.At(out.x + 1, out.y + 1), "255,255,255") << id;
    }
    // Filled with a value no drawing would give, so that any write to the out rectangle shows.
    wxRect untouched(1, 1, 1, 1);
    art.DrawButton(canvas.dc, nullptr, wxRect(0, 0, 40, 40), wxAUI_BUTTON_UP, 0, wxLEFT,
                   &untouched);
    EXPECT_EQ(untouched, wxRect(1, 1, 1, 1));

    // A tab's close button: grey with the cross cut out, black when hovered.
    art.SetSizingInfo(wxSize(300, 26), 1);
    for (const Case& c :
         {Case{wxAUI_BUTTON_STATE_NORMAL, "128,128,128", 0},
          Case{wxAUI_BUTTON_STATE_HOVER, "0,0,0", 0}, Case{wxAUI_BUTTON_STATE_PRESSED, "0,0,0", 1}})
    {
        Canvas tab(300, 26);
        wxRect tabRect, button;
        int extent = 0;
        art.DrawTab(tab.dc, nullptr, Page("Log", true), wxRect(5, 0, 200, 26), c.state, &tabRect,
                    &button, &extent);
        // GetRight() is the last column inside the tab. For a tab covering columns 5 to 104 the
        // button starts at 88 and ends at 103, one column short of the edge; pressed, it takes 89
        // to 104.
        EXPECT_EQ(button.x, tabRect.GetRight() - 16 + c.shift) << c.state;
        EXPECT_EQ(tab.At(button.x + 1, button.y + 1), c.square) << c.state;
        // What shows through the cross here is the white of the active tab, not the canvas's red.
        EXPECT_EQ(tab.At(button.x + 7, button.y + 7), "255,255,255") << c.state;
    }
}

TEST(TabArt, TabsAreSizedAndCaptionsShortenedToFit)
{
    wxZeAuiTabArt art;
    // The fixed width: the room shared, between 100 and 220, at most half.
    struct Sizing
    {
        int width;
        size_t tabs;
        unsigned int flags;
        int fixed;
    };
    // Three tabs would get over 300 each and are held at 220; ten would get at most 100, which is
    // also the floor. A single tab in 300 takes about half, 145. No tabs at all gives the floor
    // too, so the count must not be divided by unchecked. The two strip buttons take their room
    // first, which costs each of five tabs 7 pixels, from 198 to 191.
    for (const Sizing& s :
         {Sizing{1000, 3, 0, 220}, Sizing{1000, 5, 0, 198}, Sizing{1000, 10, 0, 100},
          Sizing{300, 1, 0, 145}, Sizing{1000, 0, 0, 100},
          Sizing{1000, 5, wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON, 191}})
    {
        // The flags go in before the sizes, so that the buttons are known when the room is shared
        // out.
        art.SetFlags(s.flags);
        art.SetSizingInfo(wxSize(s.width, 30), s.tabs);
        EXPECT_EQ(art.GetFixedTabWidth(), s.fixed) << s.width << " " << s.tabs;
        EXPECT_EQ(art.GetTabCtrlHeight(), 30);
    }

    Canvas canvas(10, 10);
    canvas.dc.SetFont(art.GetMeasuringFont());
    art.SetFlags(0);
    int extent = 0;
    const wxSize plain = art.GetTabSize(canvas.dc, nullptr, "Texture", wxBitmapBundle(), true,
                                        wxAUI_BUTTON_STATE_HIDDEN, &extent);
    // The step to the next tab equals the tab's width: tabs neither overlap nor leave a gap.
    EXPECT_EQ(extent, plain.x);
    const wxSize closing = art.GetTabSize(canvas.dc, nullptr, "Texture", wxBitmapBundle(), true,
                                          wxAUI_BUTTON_STATE_NORMAL, &extent);
    // A visible close button adds its 16 pixels and a gap of 3.
    EXPECT_EQ(closing.x, plain.x + 16 + 3);
    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
    art.SetSizingInfo(wxSize(1000, 30), 5);
    // With fixed widths the caption no longer counts: the result is the 198 of the five tab case
    // above.
    EXPECT_EQ(art.GetTabSize(canvas.dc, nullptr, "Texture", wxBitmapBundle(), true,
                             wxAUI_BUTTON_STATE_HIDDEN, &extent)
                  .x,
              198);

    // Shortening, with the font the tab draws in.
    canvas.dc.SetFont(art.GetNormalFont());
    const wxString caption = "Standard Output";
    // The exact width is the boundary: at `full` the caption is returned whole, one pixel less
    // must shorten it.
    const int full = canvas.dc.GetTextExtent(caption).x;
    EXPECT_EQ(wxZeAuiTabArt::ShortenCaption(canvas.dc, caption, full), caption);
    const wxString shortened = wxZeAuiTabArt::ShortenCaption(canvas.dc, caption, full - 1);
    EXPECT_TRUE(shortened.EndsWith("...")) << shortened;
    EXPECT_LE(canvas.dc.GetTextExtent(shortened).x, full - 1);
    EXPECT_TRUE(caption.StartsWith(shortened.Left(shortened.length() - 3)));
    // One more character would not fit.
    const wxString longer = caption.Left(shortened.length() - 2) + "...";
    EXPECT_GT(canvas.dc.GetTextExtent(longer).x, full - 1);
    // With no room for any character the dots remain, even where they are wider than the room. An
    // empty caption gets no dots.
    EXPECT_EQ(wxZeAuiTabArt::ShortenCaption(canvas.dc, caption, 2), "...");
    EXPECT_EQ(wxZeAuiTabArt::ShortenCaption(canvas.dc, "", 0), "");
}

TEST(TabArt, ClonesKeepTheFontsOnly)
{
    wxZeAuiTabArt art;
    // A copy, so that the new size does not reach the toolkit's shared normal font.
    wxFont big = *wxNORMAL_FONT;
    big.SetPointSize(20);
    art.SetNormalFont(big);
    art.SetColour(wxColour(10, 20, 30));
    art.SetFlags(wxAUI_NB_BOTTOM);
    // The caller owns the clone, which is deleted at the end of the test.
    wxAuiTabArt* copy = art.Clone();
    auto* clone = dynamic_cast<wxZeAuiTabArt*>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetNormalFont().GetPointSize(), 20);
    // No selected font was set on the original, so this is the bold one the art starts with.
    EXPECT_EQ(clone->GetSelectedFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(clone->GetFlags(), 0u);
    EXPECT_NE(Rgb(clone->GetBaseColour()), "10,20,30");
    delete copy;
}

namespace
{
// The colour the screen shows at a point of the window.
std::string Shown(wxWindow* window, const wxPoint& point)
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    // Waits until the server has carried out the drawing requests sent so far; otherwise the read
    // could return older pixels.
    XSync(display, False);
    // The read is from the root window, so the point must be in screen coordinates, and a window
    // lying on top would be read instead.
    const wxPoint at = window->ClientToScreen(point);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    // "none" equals no colour text, so a caller that polls simply tries again.
    if (image == nullptr)
        return "none";
    // The pixel is taken as 0xRRGGBB, eight bits a channel: 0x949494 becomes "148,148,148".
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb(wxColour(static_cast<unsigned char>((pixel >> 16) & 0xff),
                        static_cast<unsigned char>((pixel >> 8) & 0xff),
                        static_cast<unsigned char>(pixel & 0xff)));
}
} // namespace

TEST(TabArt, ANotebookOnScreenShowsTheDarkStrip)
{
    wxFrame* frame =
        new wxFrame(nullptr, wxID_ANY, "tab art test", wxPoint(0, 0), wxSize(500, 200));
    auto* book = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE);
    // The notebook takes ownership of the art provider.
    book->SetArtProvider(new wxZeAuiTabArt());
    book->AddPage(new wxPanel(book), "Texture", true);
    book->AddPage(new wxPanel(book), "Motion", false);
    frame->Show();
    wxAuiTabCtrl* tabs = nullptr;
    // The notebook's tab strip is a child window of its own, found here by its type.
    for (wxWindow* child : book->GetChildren())
        if (auto* t = dynamic_cast<wxAuiTabCtrl*>(child))
            tabs = t;
    ASSERT_NE(tabs, nullptr);
    // The tab rectangles are empty until the strip has been laid out, so the points below can only
    // be worked out once the second tab has a width.
    ASSERT_TRUE(Pump([&]() { return tabs->IsShownOnScreen() && tabs->GetPage(1).rect.width > 0; }));
    EXPECT_NE(dynamic_cast<wxZeAuiTabArt*>(tabs->GetArtProvider()), nullptr);
    const wxRect active = tabs->GetPage(0).rect;
    const wxRect inactive = tabs->GetPage(1).rect;
    const wxPoint activePoint(active.x + 4, active.y + active.height / 2);
    const wxPoint inactivePoint(inactive.x + 4, inactive.y + inactive.height / 2);
    const wxPoint stripPoint(inactive.GetRight() + 40, 3);
    // Other test programs share the X server and may cover the window: it
    // is raised and repainted until it shows.
    auto shown = [&]()
    {
        frame->Raise();
        tabs->Refresh();
        // Update() paints at once what Refresh() only marks, so the reads that follow see this
        // round's drawing.
        tabs->Update();
        return Shown(tabs, activePoint) == "255,255,255" &&
               Shown(tabs, inactivePoint) == "148,148,148" && Shown(tabs, stripPoint) == "0,0,0";
    };
    EXPECT_TRUE(Pump(shown)) << Shown(tabs, activePoint) << " " << Shown(tabs, inactivePoint) << " "
                             << Shown(tabs, stripPoint);
    // Destroy() only schedules the deletion of a top-level window. The events run until the window
    // is really gone, for 10 seconds at most, so that it does not stay on screen into a later
    // test.
    frame->Destroy();
    Pump([]() { return wxTopLevelWindows.empty(); }, 10);
}
