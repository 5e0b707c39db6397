/*
 * Draws a knob and turns mouse movement around its centre into an integer value. Angles are in
 * radians, start at the bottom and grow clockwise, so left is a quarter turn and the top a half.
 * The value is placed on the sweep between the start and end angles, and drawing, dragging and
 * double clicks share this convention. A change to it must be made in both the angle conversions
 * and the sine and cosine terms of the drawing.
 */
#include "wxZeRotaryCtrl.h"

#include <cmath>

#include <wx/dc.h>

#include "zeConductorPrompt.h"

wxDEFINE_EVENT(wxEVT_ZE_ROTARY_CHANGED, wxCommandEvent);

namespace
{
// The upper limit of both sweep angles, a float like the angles compared with it.
const float s_FullTurn = static_cast<float>(2 * M_PI);
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxZeRotaryCtrl, wxZeDragCtrl)
    EVT_MOUSE_EVENTS(wxZeRotaryCtrl::OnMouse)
wxEND_EVENT_TABLE()
    // clang-format on

    wxZeRotaryCtrl::wxZeRotaryCtrl(wxWindow* parent, wxWindowID id, int value, int minValue,
                                   int maxValue, const wxPoint& pos, const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxZeDragCtrl(wxEVT_ZE_ROTARY_CHANGED, value, minValue, maxValue), m_StartAngle(0),
      m_EndAngle(s_FullTurn)
{
    CreateDragCtrl(parent, id, pos, size, style, validator, name);
    // Draw fills the corners around the disc with this colour, so the knob blends into its parent.
    if (parent != nullptr)
        SetBackgroundColour(parent->GetBackgroundColour());
}

void wxZeRotaryCtrl::SetRange(int minValue, int maxValue)
{
    if (minValue >= maxValue)
        zeConductorPrompt(wxT("wxZeRotaryCtrl error : min is inferior or equal to max"),
                          wxT("Message"), wxOK | wxCENTRE);
    // Stored even after the message above; the current value is neither clamped nor repainted.
    m_Min = minValue;
    m_Max = maxValue;
}

void wxZeRotaryCtrl::SetAngles(float startAngle, float endAngle)
{
    if (startAngle >= s_FullTurn)
        m_StartAngle = s_FullTurn;
    else if (startAngle < 0)
        m_StartAngle = 0;
    else
        m_StartAngle = startAngle;
    // An end below the start is raised to it: angles 1 and 0.5 give an empty sweep at 1.
    const float end = startAngle > endAngle ? startAngle : endAngle;
    m_EndAngle = end > s_FullTurn ? s_FullTurn : end;
}

float wxZeRotaryCtrl::ValueToAngle(int value) const
{
    return m_StartAngle + (m_EndAngle - m_StartAngle) * value / Divisor();
}

int wxZeRotaryCtrl::AngleToValue(float angle) const
{
    // Outside the sweep, or exactly on an end, the current value stays, so a drag past the end
    // does not wrap round. An empty sweep also leaves here, before the division by its length.
    if (!(m_StartAngle < angle && angle < m_EndAngle))
        return m_Value;
    // A hair added before the truncation, so that the rounding of float
    // angles does not drop a value a drag lands on exactly.
    const double v =
        static_cast<double>(angle - m_StartAngle) * m_Max / (m_EndAngle - m_StartAngle) +
        (m_Max >= 0 ? 1e-3 : -1e-3);
    // Held inside int: a sweep of a few ulps must not overflow the conversion.
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

float wxZeRotaryCtrl::PointToAngle(int x, int y) const
{
    const wxSize size = GetSize();
    const double dx = x - 0.5 * size.GetWidth();
    const double dy = y - 0.5 * size.GetHeight();
    // The two halves are handled apart to give one run from 0 to a full turn: left is atan2(+, 0),
    // a quarter turn, and right is a full turn less a quarter. Straight down, and the centre
    // itself, give a full turn and not 0.
    if (dx < 0)
        return static_cast<float>(std::atan2(-dx, dy));
    return static_cast<float>(2 * M_PI - std::atan2(dx, dy));
}

void wxZeRotaryCtrl::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    const bool narrow = W / 2 < H / 2;
    // The shorter side sets the radius, so the knob stays round in an oblong window.
    const int half = narrow ? W / 2 : H / 2;
    const float R0 = static_cast<float>(half);
    const double R1 = half / 1.2;
    const float Q = static_cast<float>(narrow ? W / 4 : H / 4);
    const float cx = 0.5f * W;
    const float cy = 0.5f * H;
    const int cxi = static_cast<int>(cx);
    const int cyi = static_cast<int>(cy);
    const float ratio = static_cast<float>(m_Value) / Divisor();
    const float vA = m_StartAngle + (m_EndAngle - m_StartAngle) * ratio;
    const bool focused = wxWindow::FindFocus() == this;

    auto circle = [&](double r)
    {
        const int ri = static_cast<int>(r);
        dc.DrawEllipse(cxi - ri, cyi - ri, 2 * ri, 2 * ri);
    };
    const wxPen outline = focused ? *wxWHITE_PEN : *wxTRANSPARENT_PEN;

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(0, 0, W, H);

    dc.SetPen(outline);
    dc.SetBrush(wxBrush(wxColour(95, 95, 95)));
    circle(R0 + 1);
    dc.SetBrush(*wxBLACK_BRUSH);
    circle(R0);

    // The sector from the start of the sweep to the value, as a pie whose
    // angles the toolkit counts in degrees counter-clockwise from the right.
    // A full turn is the whole disc; no turn at all leaves the ring empty.
    dc.SetBrush(wxBrush(wxColour(0, 200, 0)));
    const double r3 = R0 - 1;
    const double turned = static_cast<double>(vA) - m_StartAngle;
    // The small tolerance absorbs float rounding at both ends. Without the lower test, a value at
    // the start would pass equal angles, which the toolkit draws as a complete ellipse.
    if (turned >= 2 * M_PI - 1e-4)
        circle(r3);
    else if (turned > 1e-4)
    {
        const int r = static_cast<int>(r3);
        const double toDegrees = 180.0 / M_PI;
        // The toolkit counts the opposite way from the right, so an angle a becomes 270 degrees
        // less a: the bottom is 270 and the left 180. The reversed direction is also why the
        // value's angle comes first.
        dc.DrawEllipticArc(cxi - r, cyi - r, 2 * r, 2 * r, 270.0 - vA * toDegrees,
                           270.0 - m_StartAngle * toDegrees);
    }

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(115, 115, 115)));
    circle(R1);
    dc.SetPen(wxPen(wxColour(115, 115, 115)));
    dc.SetBrush(wxBrush(wxColour(95, 95, 95)));
    circle(0.8 * R1);

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
    // Puts the red dot just inside the cap's edge. In a 120 x 120 window the radius is 60, the
    // cap's 40, the dot's centre lies 34 from the middle and its radius is 10.
    const double d = 0.8 * R1 - 0.1 * R0;
    const int dotR = static_cast<int>(0.17 * R0);
    dc.DrawEllipse(static_cast<int>(cx - d * std::sin(vA)) - dotR,
                   static_cast<int>(cy + d * std::cos(vA)) - dotR, 2 * dotR, 2 * dotR);

    // The share of the sweep is written over the knob only while the mouse is held by a drag.
    if (m_bCaptured)
    {
        dc.SetFont(wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(wxString::Format(wxT("%4.2f"), ratio), static_cast<int>(cx - 10), cyi);
    }

    dc.SetPen(*wxWHITE_PEN);
    for (int i = 0; i < 10; i++)
    {
        // Ten marks at tenths of the sweep, longer and shorter in turn. The end gets none, so on a
        // full turn no mark falls on the first.
        const float a = m_StartAngle + i * (m_EndAngle - m_StartAngle) / 10;
        const float len = (R0 - Q) / (i % 2 == 0 ? 3 : 5);
        const float inner = R0 - len;
        dc.DrawLine(
            static_cast<int>(cx - R0 * std::sin(a)), static_cast<int>(cy + R0 * std::cos(a)),
            static_cast<int>(cx - inner * std::sin(a)), static_cast<int>(cy + inner * std::cos(a)));
    }
}

void wxZeRotaryCtrl::OnMouse(wxMouseEvent& event)
{
    if (event.LeftDClick())
    {
        SetValueAndNotify(PointToValue(event.GetX(), event.GetY()));
        Refresh();
    }
    FollowWheel(event);
    FollowAnchor(event);
    if (FollowDrag(event))
    {
        // Only the angle moved since the press counts, so grabbing the knob anywhere does not make
        // it jump. Outside the sweep the value stays, yet the event is still sent.
        SetValueAndNotify(AngleToValue(DraggedPosition(event)));
        Refresh();
    }
    event.Skip();
}
