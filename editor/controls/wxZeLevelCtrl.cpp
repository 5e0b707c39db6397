/*
 * Maps an integer range onto the width of a bar and back, and turns mouse input into values.
 * Drawing goes from value to pixel, while double clicks and drags go from pixel to value. Both
 * directions divide by the guarded range and width, so an empty range or an unsized window gives
 * no division by zero.
 */
#include "wxZeLevelCtrl.h"

#include <algorithm>

#include <wx/dc.h>

wxDEFINE_EVENT(wxEVT_ZE_LEVEL_CHANGED, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(wxZeLevelCtrl, wxZeDragCtrl)
    EVT_MOUSE_EVENTS(wxZeLevelCtrl::OnMouse)
wxEND_EVENT_TABLE()
    // clang-format on

    wxZeLevelCtrl::wxZeLevelCtrl(wxWindow* parent, wxWindowID id, int value, int minValue,
                                 int maxValue, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxZeDragCtrl(wxEVT_ZE_LEVEL_CHANGED, value, minValue, maxValue)
{
    CreateDragCtrl(parent, id, pos, size, style, validator, name);
}

void wxZeLevelCtrl::SetRange(int minValue, int maxValue)
{
    m_Min = minValue;
    m_Max = maxValue;
}

int wxZeLevelCtrl::Range() const
{
    // Subtracted in 64 bits, because the distance between two int limits can exceed int; the
    // result is capped at the largest int.
    const long long range = static_cast<long long>(m_Max) - m_Min;
    if (range <= 0)
        return 1;
    return range > 0x7fffffff ? 0x7fffffff : static_cast<int>(range);
}

int wxZeLevelCtrl::Width() const
{
    const int w = GetSize().GetWidth();
    return w <= 0 ? 1 : w;
}

int wxZeLevelCtrl::GetValuePixel() const
{
    // 64-bit products: wide ranges must not overflow.
    return static_cast<int>((static_cast<long long>(m_Value) - m_Min) * Width() / Range());
}

int wxZeLevelCtrl::PixelToValue(int x) const
{
    // With a range of 0 to 100 and a width of 200, pixel 50 gives 25. Pixel 250 gives 125, held to
    // 100, and a pixel left of the control gives the minimum, so a drag may leave the window.
    const long long v = static_cast<long long>(x) * Range() / Width();
    if (v <= 0)
        return m_Min;
    return static_cast<int>(m_Min + std::min<long long>(v, Range()));
}

bool wxZeLevelCtrl::HasKeyboardFocus() const
{
    return wxWindow::FindFocus() == this;
}

void wxZeLevelCtrl::DrawFrame(wxDC& dc) const
{
    dc.SetBrush(wxBrush(wxColour(80, 80, 80)));
    dc.SetPen(HasKeyboardFocus() ? *wxWHITE_PEN : *wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), GetSize());
}

void wxZeLevelCtrl::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    const int P = GetValuePixel();

    DrawFrame(dc);

    // The bar is inset by one pixel to keep the frame's outline visible, and skipped when nothing
    // would remain inside.
    if (P - 2 > 0 && H - 2 > 0)
        dc.GradientFillLinear(wxRect(1, 1, P - 2, H - 2), wxColour(80, 150, 80),
                              wxColour(0, 255, 0), wxDOWN);

    dc.SetPen(*wxWHITE_PEN);
    // Five marks at fifths of the width, the first and fourth shorter: at width 200 they stand at
    // 0, 40, 80, 120 and 160.
    for (int i = 0; i < 5; i++)
    {
        const int x = i * (W / 5);
        const int y0 = (i == 0 || i == 3) ? H / 2 : H / 3;
        dc.DrawLine(x, y0, x, H);
    }
}

void wxZeLevelCtrl::OnMouse(wxMouseEvent& event)
{
    const bool leftEvent = event.LeftDown() || event.LeftUp() || event.LeftDClick();
    if (leftEvent)
        Refresh();
    FollowWheel(event);
    if (event.ButtonDClick())
    {
        // A double click jumps to the value under the pointer, whereas a drag moves the value
        // relative to its anchor.
        SetValueAndNotify(PixelToValue(event.GetX()));
        Refresh();
    }
    FollowAnchor(event);
    if (FollowDrag(event))
    {
        // The anchor holds the bar's pixel at the press. Pressing at 120 with the bar at 100 and
        // dragging to 130 gives pixel 110, so the bar does not jump to the pointer.
        SetValueAndNotify(PixelToValue(static_cast<int>(DraggedPosition(event))));
        Refresh();
    }
    // Skipped so that the default mouse handling still runs.
    event.Skip();
}
