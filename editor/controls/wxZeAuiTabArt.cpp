/*
 * Draws the tab strip of a wxAui notebook and measures its tabs. The constructor prepares the
 * fonts, the pens and brush derived from one base colour, and the button bitmaps that the drawing
 * methods pick from. SetFlags has to come before SetSizingInfo, which reads the flags to work out
 * the fixed tab width and also keeps the strip height; GetTabSize and DrawTab depend on both
 * values. DrawTab asks GetTabSize for its width, so a tab is drawn exactly as wide as it was
 * measured.
 */
#include "wxZeAuiTabArt.h"

#include <algorithm>

#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace
{

// The glyphs: 16 x 16, two bytes a row, least significant bit leftmost, 0
// bits the glyph.
const unsigned char kCloseBits[] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xe7, 0xf3, 0xcf, 0xf9, 0x9f, 0xfc, 0x3f, 0xfe,
    0x3f, 0xfe, 0x9f, 0xfc, 0xcf, 0xf9, 0xe7, 0xf3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kLeftBits[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x7f, 0xfe, 0x3f,
                                   0xfe, 0x1f, 0xfe, 0x0f, 0xfe, 0x1f, 0xfe, 0x3f, 0xfe, 0x7f, 0xfe,
                                   0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kRightBits[] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xdf, 0xff, 0x9f, 0xff, 0x1f, 0xff, 0x1f, 0xfe, 0x1f, 0xfc,
    0x1f, 0xfe, 0x1f, 0xff, 0x9f, 0xff, 0xdf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kWindowListBits[] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x0f, 0xf8, 0xff, 0xff,
    0x0f, 0xf8, 0x1f, 0xfc, 0x3f, 0xfe, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
// Fill of the tabs that are not active.
const wxColour kInactive(148, 148, 148);
// Square of a disabled strip button, and of a tab's close button while it is neither hovered nor
// pressed.
const wxColour kDisabled(128, 128, 128);
// The colour that stands for "transparent" in the button images.
const unsigned char kMask = 123;

// Catches the command a popup menu sends.
class CommandCapture : public wxEvtHandler
{
public:
    // Overrides the whole dispatch: a menu command is noted and stopped here, so the window below
    // never sees the ids made up for the page list; other events go on to the next handler.
    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU)
        {
            m_Id = event.GetId();
            return true;
        }
        return GetNextHandler() != nullptr && GetNextHandler()->ProcessEvent(event);
    }
    // Zero means nothing was picked, as the menu's ids start at 1000.
    int m_Id = 0;
};

} // namespace

wxZeAuiTabArt::wxZeAuiTabArt()
    : m_NormalFont(*wxNORMAL_FONT), m_SelectedFont(*wxNORMAL_FONT), m_FixedTabWidth(100),
      m_TabCtrlHeight(0), m_Flags(0)
{
    m_SelectedFont.SetWeight(wxFONTWEIGHT_BOLD);
    // Tabs are measured in the bold font even when drawn in the normal one, so a tab keeps its
    // width when it becomes active.
    m_MeasuringFont = m_SelectedFont;
    TakeBaseColour(BaseColourFor(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE)));
    m_ActiveCloseBmp = MakeButtonBitmap(kCloseBits, kBlack);
    m_DisabledCloseBmp = MakeButtonBitmap(kCloseBits, kDisabled);
    // The strip's own buttons stand on the black strip: their enabled
    // squares are white, or they could not be seen. A tab's close button
    // stands on its tab and keeps the black square.
    m_StripCloseBmp = MakeButtonBitmap(kCloseBits, kWhite);
    m_ActiveLeftBmp = MakeButtonBitmap(kLeftBits, kWhite);
    m_DisabledLeftBmp = MakeButtonBitmap(kLeftBits, kDisabled);
    m_ActiveRightBmp = MakeButtonBitmap(kRightBits, kWhite);
    m_DisabledRightBmp = MakeButtonBitmap(kRightBits, kDisabled);
    m_ActiveWindowListBmp = MakeButtonBitmap(kWindowListBits, kWhite);
    m_DisabledWindowListBmp = MakeButtonBitmap(kWindowListBits, kDisabled);
}

wxZeAuiTabArt::~wxZeAuiTabArt() = default;

// Keeps the colour and the pens and brush made from it in step; the constructor and SetColour both
// go through here. The border takes 75 percent, so a component of 200 becomes 150.
void wxZeAuiTabArt::TakeBaseColour(const wxColour& colour)
{
    m_BaseColour = colour;
    m_BaseColourPen = wxPen(m_BaseColour, 1, wxPENSTYLE_SOLID);
    m_BorderPen = wxPen(ScaleColour(m_BaseColour, 75), 1, wxPENSTYLE_SOLID);
    m_BaseColourBrush = wxBrush(m_BaseColour, wxBRUSHSTYLE_SOLID);
}

wxColour wxZeAuiTabArt::ScaleColour(const wxColour& colour, int percent)
{
    // Whole-number percentages with a ceiling: 200 at 75 percent gives 150, while 200 at 170
    // percent would be 340 and is held at 255. Without the ceiling the cast to unsigned char would
    // wrap 340 round to 84.
    auto scale = [percent](int component)
    { return component * percent > 25499 ? 255 : component * percent / 100; };
    return wxColour(static_cast<unsigned char>(scale(colour.Red())),
                    static_cast<unsigned char>(scale(colour.Green())),
                    static_cast<unsigned char>(scale(colour.Blue())), 255);
}

wxColour wxZeAuiTabArt::BaseColourFor(const wxColour& face)
{
    // Sums how far the three components lie below white. A face of 240, 240, 240 has a distance of
    // 45 and is darkened to 220 each; one of 230, 230, 230 has 75 and is taken as it is.
    const int distance = (255 - face.Red()) + (255 - face.Green()) + (255 - face.Blue());
    return distance < 60 ? ScaleColour(face, 92) : wxColour(face.Red(), face.Green(), face.Blue());
}

// Builds a square of the given colour with the glyph cut out of it: the glyph's pixels get the
// mask colour, so whatever lies behind the button shows through them.
wxBitmap wxZeAuiTabArt::MakeButtonBitmap(const unsigned char* bits, const wxColour& colour)
{
    wxImage image(16, 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
        {
            // Two bytes a row: for x = 10 and y = 4 this reads bit 2 of byte 9.
            const bool background = ((bits[y * 2 + x / 8] >> (x % 8)) & 1) != 0;
            if (background)
                image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            else
                image.SetRGB(x, y, kMask, kMask, kMask);
        }
    // The mask grey must differ from each square colour passed in, or the square would turn
    // transparent along with the glyph.
    image.SetMaskColour(kMask, kMask, kMask);
    return wxBitmap(image);
}

// Measures with the font set on the dc, so the caller has to select the drawing font first.
wxString wxZeAuiTabArt::ShortenCaption(wxDC& dc, const wxString& caption, int room)
{
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(caption, &width, &height);
    if (width <= room)
        return caption;
    wxString fitting;
    // At most the caption's length less one characters before the dots.
    for (size_t i = 0; i + 1 < caption.length(); i++)
    {
        const wxString text = caption.Left(i) + "...";
        dc.GetTextExtent(text, &width, &height);
        if (width > room)
            break;
        fitting = text;
    }
    // The dots are returned even when they are wider than the room, which may be negative in a
    // very narrow tab; DrawTab's clipping then cuts them.
    return fitting.empty() ? wxString("...") : fitting;
}

// The caller owns the new object. The three fonts are carried over; base colour, flags and sizes
// start as the constructor sets them.
wxAuiTabArt* wxZeAuiTabArt::Clone()
{
    wxZeAuiTabArt* art = new wxZeAuiTabArt();
    art->SetNormalFont(m_NormalFont);
    art->SetSelectedFont(m_SelectedFont);
    art->SetMeasuringFont(m_MeasuringFont);
    return art;
}

void wxZeAuiTabArt::SetFlags(unsigned int flags)
{
    m_Flags = flags;
}

// Shares the strip's width among the tabs for the fixed-width style and keeps its height for
// DrawTab.
void wxZeAuiTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow*)
{
    m_FixedTabWidth = 100;
    // A strip 600 wide leaves 600 - 5 - 4 = 591, and 575 once the 16 pixel close button is taken
    // off.
    int total = tabCtrlSize.x - GetIndentSize() - 4;
    if (m_Flags & wxAUI_NB_CLOSE_BUTTON)
        total -= m_ActiveCloseBmp.GetWidth();
    if (m_Flags & wxAUI_NB_WINDOWLIST_BUTTON)
        total -= m_ActiveWindowListBmp.GetWidth();
    // Three tabs in 575 pixels get 191 each. Without tabs the 100 set above stands, which also
    // avoids a division by zero.
    if (tabCount > 0)
        m_FixedTabWidth = total / static_cast<int>(tabCount);
    // The order of the limits counts. Ten tabs in 575 would get 57 and are raised to 100; a single
    // tab is cut to half, 287, and then to 220. The half comes after the minimum, so in a strip
    // with 150 pixels left a tab is 75 wide, less than the minimum.
    if (m_FixedTabWidth < 100)
        m_FixedTabWidth = 100;
    if (m_FixedTabWidth > total / 2)
        m_FixedTabWidth = total / 2;
    if (m_FixedTabWidth > 220)
        m_FixedTabWidth = 220;
    m_TabCtrlHeight = tabCtrlSize.y;
}

void wxZeAuiTabArt::SetNormalFont(const wxFont& font)
{
    m_NormalFont = font;
}

void wxZeAuiTabArt::SetSelectedFont(const wxFont& font)
{
    m_SelectedFont = font;
}

void wxZeAuiTabArt::SetMeasuringFont(const wxFont& font)
{
    // GetTabSize uses this font whether or not the tab is active.
    m_MeasuringFont = font;
}

void wxZeAuiTabArt::SetColour(const wxColour& colour)
{
    TakeBaseColour(colour);
}

// The active tab is filled with plain white, so there is no active colour to keep.
void wxZeAuiTabArt::SetActiveColour(const wxColour&) {}

void wxZeAuiTabArt::DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect)
{
    dc.SetPen(m_BorderPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRect frame(rect);
    // One rectangle, a pixel thick, for each pixel of border, every next one a pixel further in on
    // all sides.
    for (int i = 0; i < GetBorderWidth(wnd); i++)
    {
        dc.DrawRectangle(frame);
        frame.Deflate(1);
    }
}

void wxZeAuiTabArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    const bool bottom = (m_Flags & wxAUI_NB_BOTTOM) != 0;
    // With the tabs on top, the lowest 3 pixels are left out of the fill; the band drawn below
    // covers them.
    const wxRect area(rect.x, rect.y, rect.width + 2, bottom ? rect.height : rect.height - 3);
    dc.GradientFillLinear(area, kBlack, kBlack, wxSOUTH);
    dc.SetPen(m_BorderPen);
    dc.SetBrush(*wxBLACK_BRUSH);
    // A black band, 4 pixels high with border-coloured edges, on the side where the page lies: the
    // top for bottom tabs, otherwise the foot, at y = 26 in a strip 30 high. Starting at -1 and
    // being 2 wider pushes its left and right edges out of the strip, so just the horizontal lines
    // show.
    if (bottom)
        dc.DrawRectangle(-1, 0, rect.width + 2, 4);
    else
        dc.DrawRectangle(-1, rect.height - 4, rect.width + 2, 4);
}

// Measures one tab. Whether the tab is active makes no difference, as the measuring font is used
// for both states.
wxSize wxZeAuiTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                                 const wxBitmapBundle& bitmap, bool, int closeButtonState,
                                 int* xExtent)
{
    wxCoord width = 0, height = 0, unused = 0;
    dc.SetFont(m_MeasuringFont);
    dc.GetTextExtent(caption, &width, &unused);
    // The height comes from a fixed sample with tall and hanging letters, so tabs are equally high
    // whatever their captions say.
    dc.GetTextExtent("ABCDEFXj", &unused, &height);
    if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN)
        width += m_ActiveCloseBmp.GetWidth() + 3;
    if (bitmap.IsOk())
    {
        const wxSize size = bitmap.GetPreferredLogicalSizeFor(wnd);
        width += size.x + 3;
        height = std::max(height, size.y);
    }
    // Padding on all sides. A caption 60 wide with a close button and a bitmap, each 16 wide,
    // gives 60 + 19 + 19 + 16 = 114; a text height of 15 gives 25.
    width += 16;
    height += 10;
    // Comes last, so the shared width replaces whatever was measured; the height is kept.
    if (m_Flags & wxAUI_NB_TAB_FIXED_WIDTH)
        width = m_FixedTabWidth;
    // The step to the next tab equals the width, so tabs stand side by side without overlapping.
    if (xExtent != nullptr)
        *xExtent = width;
    return wxSize(width, height);
}

void wxZeAuiTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page,
                            const wxRect& inRect, int closeButtonState, wxRect* outTabRect,
                            wxRect* outButtonRect, int* xExtent)
{
    const bool bottom = (m_Flags & wxAUI_NB_BOTTOM) != 0;
    // 1. Text heights, measured with "Xj" for an empty caption.
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    wxCoord selectedWidth = 0, selectedHeight = 0, normalWidth = 0, normalHeight = 0;
    // Both fonts are measured: the height of the one in use centres the text, and the bold size is
    // needed for the focus rectangle.
    dc.SetFont(m_SelectedFont);
    dc.GetTextExtent(measured, &selectedWidth, &selectedHeight);
    dc.SetFont(m_NormalFont);
    dc.GetTextExtent(measured, &normalWidth, &normalHeight);

    // 2. The tab's place.
    const wxSize size =
        GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    // The tab is 3 pixels lower than the strip and sits at the bottom of its rectangle: with both
    // 30 high and y at 0, th is 27 and ty is 3.
    const wxCoord th = m_TabCtrlHeight - 3;
    const wxCoord tw = size.x;
    const wxCoord tx = inRect.x;
    const wxCoord ty = inRect.y + inRect.height - th;

    // 3. - 4. Font and clipping.
    int textHeight = normalHeight;
    // GetTabSize has left the measuring font on the dc, so the drawing font must be chosen again
    // in either case.
    if (page.active)
    {
        dc.SetFont(m_SelectedFont);
        textHeight = selectedHeight;
    }
    else
        dc.SetFont(m_NormalFont);
    int clipWidth = tw;
    // A tab that runs past the right edge of its rectangle is cut off there instead of painting
    // over what follows.
    if (tx + tw > inRect.x + inRect.width)
        clipWidth = inRect.x + inRect.width - tx;
    // One pixel wider than the tab, because the right side of the outline lies at tx + tw.
    dc.SetClippingRegion(tx, ty, clipWidth + 1, th - 3);

    // 5. The outline.
    wxPoint points[6];
    // Points 0 and 5 are the two ends on the page side, points 1 to 4 the outer edge with its
    // corners cut by 2 pixels. The active tab's open edge relies on this order.
    if (bottom)
    {
        points[0] = wxPoint(tx, ty);
        points[1] = wxPoint(tx, ty + th - 6);
        points[2] = wxPoint(tx + 2, ty + th - 4);
        points[3] = wxPoint(tx + tw - 2, ty + th - 4);
        points[4] = wxPoint(tx + tw, ty + th - 6);
        points[5] = wxPoint(tx + tw, ty);
    }
    else
    {
        points[0] = wxPoint(tx, ty + th - 4);
        points[1] = wxPoint(tx, ty + 2);
        points[2] = wxPoint(tx + 2, ty);
        points[3] = wxPoint(tx + tw - 2, ty);
        points[4] = wxPoint(tx + tw, ty + 2);
        points[5] = wxPoint(tx + tw, ty + th - 4);
    }
    // Bottom tabs get a negative height here, yet top + height / 2 still lands in the middle. For
    // th = 27 a top tab has ty + 2 and 21, so its middle is ty + 12; a bottom tab has ty + 21 and
    // -21, so ty + 11.
    const int drawnTop = points[1].y;
    const int drawnHeight = points[0].y - points[1].y;

    if (page.active)
    {
        // 6. Plain white.
        dc.SetPen(m_BaseColourPen);
        dc.SetBrush(m_BaseColourBrush);
        dc.DrawRectangle(tx + 1, ty + 1, tw - 1, th - 4);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // One pixel narrower on each side than the rectangle before it, which leaves a thin line
        // of the base colour down both sides.
        dc.DrawRectangle(tx + 2, ty + 1, tw - 3, th - 4);
        dc.SetPen(m_BaseColourPen);
        dc.DrawLine(tx + 2, ty + 1, tx + tw - 2, ty + 1);
        dc.GradientFillLinear(wxRect(tx + 2, ty + th / 2 - 2, tw - 2, th / 2), kWhite, kWhite,
                              wxNORTH);
    }
    else
    {
        // 7. Plain grey.
        const int h2 = (th - 3) / 2 - 1;
        // The two halves share a row, so no gap is left between them: for th = 27 each is 11 high,
        // covering ty + 2 to ty + 12 and ty + 12 to ty + 22.
        dc.GradientFillLinear(wxRect(tx + 3, ty + 2, tw - 4, h2), kInactive, kInactive, wxNORTH);
        dc.GradientFillLinear(wxRect(tx + 3, ty + 2 + h2 - 1, tw - 4, h2), kInactive, kInactive,
                              wxSOUTH);
    }

    // 8. - 9. Outline, and the active tab's open edge.
    dc.SetPen(m_BorderPen);
    // The brush has to be transparent, or the polygon would paint over the fill just made.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(6, points);
    // The polygon closes itself with a line from point 5 to point 0, along the page. For the
    // active tab that line is painted over, so the tab seems to open onto its page.
    if (page.active)
    {
        if (bottom)
            dc.SetPen(wxPen(ScaleColour(m_BaseColour, 170), 1, wxPENSTYLE_SOLID));
        else
            dc.SetPen(m_BaseColourPen);
        dc.DrawLine(points[0].x + 1, points[0].y, points[5].x, points[5].y);
    }

    // 10. - 13. Bitmap and caption.
    const int closeWidth = closeButtonState != wxAUI_BUTTON_STATE_HIDDEN && m_ActiveCloseBmp.IsOk()
                               ? m_ActiveCloseBmp.GetWidth()
                               : 0;
    const wxBitmap bitmap = page.bitmap.IsOk() ? page.bitmap.GetBitmapFor(wnd) : wxBitmap();
    // Text starts 8 pixels in, or after the bitmap and a gap of 3: with a bitmap 16 wide that is
    // tx + 27.
    int textX = tx + 8;
    if (bitmap.IsOk())
    {
        dc.DrawBitmap(bitmap, tx + 8, drawnTop + drawnHeight / 2 - bitmap.GetLogicalHeight() / 2,
                      true);
        textX = tx + 8 + static_cast<int>(bitmap.GetLogicalWidth()) + 3;
    }
    // The room ends where the close button begins: a tab 120 wide with a button and a bitmap of 16
    // each leaves 120 - 16 - 27 = 77 for the caption.
    const wxString text = ShortenCaption(dc, page.caption, tx + tw - closeWidth - textX);
    const int textY = drawnTop + drawnHeight / 2 - textHeight / 2 - 1;
    dc.SetTextForeground(kBlack);
    dc.DrawText(text, textX, textY);

    // 14. The close button.
    if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN)
    {
        // The button turns black while hovered or pressed and is grey otherwise.
        const bool lit = closeButtonState == wxAUI_BUTTON_STATE_HOVER ||
                         closeButtonState == wxAUI_BUTTON_STATE_PRESSED;
        const wxBitmap& close = lit ? m_ActiveCloseBmp : m_DisabledCloseBmp;
        int x = tx + tw - closeWidth - 1;
        int y = ty + th / 2 - close.GetHeight() / 2;
        // Moving the picture by one pixel right and down makes it look pushed in; DrawButton does
        // the same for the strip's buttons.
        if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED)
        {
            x++;
            y++;
        }
        dc.DrawBitmap(close, x, y, true);
        if (outButtonRect != nullptr)
            *outButtonRect = wxRect(x, y, closeWidth, th);
    }

    // 15.
    if (outTabRect != nullptr)
        *outTabRect = wxRect(tx, ty, tw, th);

    // 16. The focus rectangle around the active tab's caption and bitmap.
    if (page.active && wnd != nullptr && wxWindow::FindFocus() == wnd)
    {
        const wxRect textRect(textX, textY, selectedWidth, selectedHeight);
        wxRect focus;
        if (bitmap.IsOk())
        {
            const wxRect bitmapRect(tx + 8,
                                    drawnTop + drawnHeight / 2 - bitmap.GetLogicalHeight() / 2,
                                    static_cast<int>(bitmap.GetLogicalWidth()),
                                    static_cast<int>(bitmap.GetLogicalHeight()));
            // Covers bitmap and caption together, or the bitmap alone when there is no text to
            // draw.
            focus = text.empty() ? bitmapRect : bitmapRect.Union(textRect);
        }
        else
            focus = textRect;
        focus.Inflate(2, 2);
        wxRendererNative::Get().DrawFocusRect(wnd, dc, focus, 0);
    }

    // 17.
    dc.DestroyClippingRegion();
}

void wxZeAuiTabArt::DrawButton(wxDC& dc, wxWindow*, const wxRect& inRect, int bitmapId,
                               int buttonState, int orientation, wxRect* outRect)
{
    const bool disabled = (buttonState & wxAUI_BUTTON_STATE_DISABLED) != 0;
    const wxBitmap* bitmap = nullptr;
    switch (bitmapId)
    {
        case wxAUI_BUTTON_CLOSE:
            bitmap = disabled ? &m_DisabledCloseBmp : &m_StripCloseBmp;
            break;
        case wxAUI_BUTTON_LEFT:
            bitmap = disabled ? &m_DisabledLeftBmp : &m_ActiveLeftBmp;
            break;
        case wxAUI_BUTTON_RIGHT:
            bitmap = disabled ? &m_DisabledRightBmp : &m_ActiveRightBmp;
            break;
        case wxAUI_BUTTON_WINDOWLIST:
            bitmap = disabled ? &m_DisabledWindowListBmp : &m_ActiveWindowListBmp;
            break;
        default:
            break;
    }
    // An unknown button id draws nothing and leaves outRect untouched.
    if (bitmap == nullptr || !bitmap->IsOk())
        return;
    // Buttons on the left start at the rectangle's left edge; others end at its right edge.
    int x = orientation == wxLEFT ? inRect.x : inRect.x + inRect.width - bitmap->GetWidth();
    int y = (inRect.y + inRect.height) / 2 - bitmap->GetHeight() / 2;
    if (buttonState == wxAUI_BUTTON_STATE_PRESSED)
    {
        x++;
        y++;
    }
    dc.DrawBitmap(*bitmap, x, y, true);
    // Taken after the pressed shift, so it matches the picture as drawn.
    if (outRect != nullptr)
        *outRect = wxRect(x, y, bitmap->GetWidth(), bitmap->GetHeight());
}

// Shows the pages as a menu and returns the index of the one picked, or -1 when the menu is closed
// without a choice.
int wxZeAuiTabArt::ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& pages, int activeIdx)
{
    wxMenu menu;
    for (size_t i = 0; i < pages.GetCount(); i++)
    {
        const wxString& caption = pages.Item(i).caption;
        // The id carries the page index, offset by 1000. A page without a caption gets a blank,
        // since wx expects a label for an id that is not a stock one.
        menu.AppendCheckItem(1000 + static_cast<int>(i), caption.empty() ? wxString(" ") : caption);
    }
    // With -1 there is no active page to tick.
    if (activeIdx != -1)
        menu.Check(1000 + activeIdx, true);
    const wxPoint mouse = wnd->ScreenToClient(wxGetMousePosition());
    CommandCapture capture;
    // PopupMenu returns once the menu is closed, so the handler is needed just for that call. It
    // lives on the stack: it must be taken off the window before returning, and the false below
    // keeps wx from deleting it.
    wnd->PushEventHandler(&capture);
    // Opens at the mouse horizontally and at the window's lower edge vertically.
    wnd->PopupMenu(&menu, wxPoint(mouse.x, wnd->GetClientSize().y));
    wnd->PopEventHandler(false);
    // Id 1003 means page 3; the untouched 0 falls below 1000 and gives -1.
    return capture.m_Id >= 1000 ? capture.m_Id - 1000 : -1;
}

// SetSizingInfo takes this off the width it shares among the tabs.
int wxZeAuiTabArt::GetIndentSize()
{
    return 5;
}

int wxZeAuiTabArt::GetBorderWidth(wxWindow* wnd)
{
    // The docking manager's pane border, as the panes around are drawn.
    wxAuiManager* manager = wnd != nullptr ? wxAuiManager::GetManager(wnd) : nullptr;
    // DrawBorder paints this many nested frames; without a manager or its art provider there is a
    // single one.
    if (manager != nullptr && manager->GetArtProvider() != nullptr)
        return manager->GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    return 1;
}

int wxZeAuiTabArt::GetAdditionalBorderSpace(wxWindow*)
{
    return 0;
}

// Finds the strip height that suits the tallest tab. Caption and close button state are fixed,
// because they affect the width alone; only the bitmaps can make one page's tab higher than
// another's.
int wxZeAuiTabArt::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                      const wxSize& requiredBmpSize)
{
    wxClientDC dc(wnd);
    dc.SetFont(m_MeasuringFont);
    wxBitmapBundle blank;
    // A required size replaces every page's own bitmap by a blank of that size. If either side is
    // -1, the pages' bitmaps are measured themselves.
    if (requiredBmpSize.x != -1 && requiredBmpSize.y != -1)
        blank = wxBitmap(requiredBmpSize.x, requiredBmpSize.y);
    int highest = 0;
    for (size_t i = 0; i < pages.GetCount(); i++)
    {
        const wxBitmapBundle& bitmap = blank.IsOk() ? blank : pages.Item(i).bitmap;
        int extent = 0;
        const wxSize size =
            GetTabSize(dc, wnd, "ABCDEFGHIj", bitmap, true, wxAUI_BUTTON_STATE_HIDDEN, &extent);
        highest = std::max(highest, size.y);
    }
    // A text height of 15 without bitmaps gives 25 for the tab and 27 here; with no pages the
    // result is 2.
    return highest + 2;
}
