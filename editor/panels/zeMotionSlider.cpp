/*
 * Paints and drives a horizontal slider whose state is one integer kept between m_Min and m_Max.
 * Mouse, wheel and keys all end in Move, which clamps and repaints through SetValue and then
 * reports the stored value as a wxScrollEvent. ValueToPixel serves the painting and PixelToValue
 * the mouse, both over the same track length. A drag lasts as long as the control holds the mouse
 * capture.
 */
#include "zeMotionSlider.h"

#include <algorithm>

#include <wx/dcbuffer.h>

namespace
{
// Half the thumb's width: the track's ends stand this far inside.
const int kMargin = 3;
} // namespace

// The maximum is raised to at least one above the minimum, since ValueToPixel divides by their
// difference: 5 to 5 becomes 5 to 6.
zeMotionSlider::zeMotionSlider(wxWindow* parent, wxWindowID id, int value, int minValue,
                               int maxValue, const wxPoint& pos, const wxSize& size,
                               const wxString& name)
    : m_Min(minValue), m_Max(std::max(maxValue, minValue + 1)), m_Value(minValue)
{
    // wxBufferedPaintDC in OnPaint needs this style. wxWANTS_CHARS below lets the arrow keys reach
    // OnKey instead of moving the focus.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator, name);
    SetValue(value);
    Bind(wxEVT_PAINT, &zeMotionSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &zeMotionSlider::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &zeMotionSlider::OnMouse, this);
    Bind(wxEVT_MOTION, &zeMotionSlider::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &zeMotionSlider::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &zeMotionSlider::OnKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &zeMotionSlider::OnCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &zeMotionSlider::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &zeMotionSlider::OnFocus, this);
}

zeMotionSlider::~zeMotionSlider()
{
    if (HasCapture())
        ReleaseMouse();
}

void zeMotionSlider::SetValue(int value)
{
    m_Value = std::min(std::max(value, m_Min), m_Max);
    Refresh(false);
}

bool zeMotionSlider::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    Refresh(false);
    return changed;
}

// At width 64 the track is 57 pixels, so in a range of -1000 to 1000 the value 0 lands on 3 + 1000
// * 57 / 2000 = 31, rounded down. The long long product keeps a wide range from overflowing.
int zeMotionSlider::ValueToPixel(int value) const
{
    const int track = std::max(GetSize().GetWidth() - 2 * kMargin - 1, 1);
    return kMargin +
           static_cast<int>(static_cast<long long>(value - m_Min) * track / (m_Max - m_Min));
}

// In that same case pixel 31 gives -1000 + (28 * 2000 + 28) / 57 = -18, not 0: one pixel covers
// about 35 steps.
int zeMotionSlider::PixelToValue(int x) const
{
    const int track = std::max(GetSize().GetWidth() - 2 * kMargin - 1, 1);
    const long long offset = std::min(std::max(x - kMargin, 0), track);
    // Rounded to the nearest step.
    return m_Min + static_cast<int>((offset * (m_Max - m_Min) + track / 2) / track);
}

void zeMotionSlider::Draw(wxDC& dc, int w, int h) const
{
    const bool on = IsEnabled();
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const int mid = h / 2;
    const int x = ValueToPixel(m_Value);
    // The bar starts at zero, or at the nearer end when zero lies outside the range: 10 to 50
    // fills from 10.
    const int zero = ValueToPixel(std::min(std::max(0, m_Min), m_Max));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(90, 90, 90)));
    dc.DrawRectangle(kMargin, mid - 1, w - 2 * kMargin, 3);
    // The part between zero and the value.
    dc.SetBrush(wxBrush(on ? wxColour(70, 130, 220) : wxColour(70, 70, 70)));
    dc.DrawRectangle(std::min(zero, x), mid - 1, std::abs(x - zero) + 1, 3);
    dc.SetBrush(wxBrush(on ? wxColour(235, 235, 235) : wxColour(110, 110, 110)));
    dc.DrawRectangle(x - kMargin, mid - 5, 2 * kMargin + 1, 11);
    if (HasFocus())
    {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawRectangle(0, 0, w, h);
    }
}

void zeMotionSlider::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    Draw(dc, size.GetWidth(), size.GetHeight());
}

// The event carries the clamped m_Value, not the argument, so OnKey may pass m_Max + 1. It is sent
// even when the value did not change.
void zeMotionSlider::Move(int value, wxEventType type)
{
    SetValue(value);
    wxScrollEvent event(type, GetId(), m_Value, wxHORIZONTAL);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void zeMotionSlider::OnMouse(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL)
    {
        Move(m_Value + (event.GetWheelRotation() > 0 ? 1 : -1), wxEVT_SCROLL_CHANGED);
        return;
    }
    if (event.LeftDown())
    {
        SetFocus();
        if (!HasCapture())
            CaptureMouse();
        Move(PixelToValue(event.GetX()), wxEVT_SCROLL_THUMBTRACK);
    }
    else if (event.Dragging() && HasCapture())
    {
        Move(PixelToValue(event.GetX()), wxEVT_SCROLL_THUMBTRACK);
    }
    else if (event.LeftUp() && HasCapture())
    {
        ReleaseMouse();
        Move(PixelToValue(event.GetX()), wxEVT_SCROLL_CHANGED);
    }
}

void zeMotionSlider::OnKey(wxKeyEvent& event)
{
    const int page = std::max((m_Max - m_Min) / 10, 1);
    switch (event.GetKeyCode())
    {
        case WXK_LEFT:
        case WXK_DOWN:
            Move(m_Value - 1, wxEVT_SCROLL_CHANGED);
            break;
        case WXK_RIGHT:
        case WXK_UP:
            Move(m_Value + 1, wxEVT_SCROLL_CHANGED);
            break;
        case WXK_PAGEDOWN:
            Move(m_Value - page, wxEVT_SCROLL_CHANGED);
            break;
        case WXK_PAGEUP:
            Move(m_Value + page, wxEVT_SCROLL_CHANGED);
            break;
        case WXK_HOME:
            Move(m_Min, wxEVT_SCROLL_CHANGED);
            break;
        case WXK_END:
            Move(m_Max, wxEVT_SCROLL_CHANGED);
            break;
        default:
            event.Skip();
    }
}

// wxWidgets asserts if a capturing window leaves this event unhandled. The last dragged value
// stays, and without the capture OnMouse ignores further motion.
void zeMotionSlider::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void zeMotionSlider::OnFocus(wxFocusEvent& event)
{
    Refresh(false);
    event.Skip();
}
