#include "wxZeLevelCtrl.h"

#include <algorithm>

#include <wx/dcbuffer.h>

wxDEFINE_EVENT(wxEVT_ZE_LEVEL_CHANGED, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(wxZeLevelCtrl, wxControl)
    EVT_PAINT(wxZeLevelCtrl::OnPaint)
    EVT_MOUSE_EVENTS(wxZeLevelCtrl::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(wxZeLevelCtrl::OnMouseCaptureLost)
    EVT_MOUSE_CAPTURE_CHANGED(wxZeLevelCtrl::OnMouseCaptureChanged)
    EVT_KILL_FOCUS(wxZeLevelCtrl::OnKillFocus)
    EVT_SET_FOCUS(wxZeLevelCtrl::OnSetFocus)
    EVT_ERASE_BACKGROUND(wxZeLevelCtrl::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    wxZeLevelCtrl::wxZeLevelCtrl(wxWindow* parent, wxWindowID id, int value, int minValue,
                                 int maxValue, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
    : m_Min(minValue), m_Max(maxValue), m_Value(value), m_bCaptured(false), m_DragStartX(0),
      m_DragStartPixel(0)
{
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name);
}

void wxZeLevelCtrl::SetRange(int minValue, int maxValue)
{
    m_Min = minValue;
    m_Max = maxValue;
}

void wxZeLevelCtrl::SetValueAndNotify(int value)
{
    SetValue(value);
    wxCommandEvent event(wxEVT_ZE_LEVEL_CHANGED, GetId());
    event.SetInt(GetValue());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void wxZeLevelCtrl::SetValue(int value)
{
    if (value < m_Min)
        value = m_Min;
    if (value > m_Max)
        value = m_Max;
    m_Value = value;
    Refresh();
}

int wxZeLevelCtrl::Range() const
{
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
    const long long v = static_cast<long long>(x) * Range() / Width();
    if (v <= 0)
        return m_Min;
    return static_cast<int>(m_Min + std::min<long long>(v, Range()));
}

bool wxZeLevelCtrl::HasKeyboardFocus() const
{
    return wxWindow::FindFocus() == this;
}

void wxZeLevelCtrl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void wxZeLevelCtrl::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    const int P = GetValuePixel();

    dc.SetBrush(wxBrush(wxColour(80, 80, 80)));
    dc.SetPen(HasKeyboardFocus() ? *wxWHITE_PEN : *wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, W, H);

    if (P - 2 > 0 && H - 2 > 0)
        dc.GradientFillLinear(wxRect(1, 1, P - 2, H - 2), wxColour(80, 150, 80),
                              wxColour(0, 255, 0), wxDOWN);

    dc.SetPen(*wxWHITE_PEN);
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
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelDelta() > 0)
    {
        SetValueAndNotify(GetValue() + event.GetWheelRotation() / 50);
        Refresh();
    }
    if (event.ButtonDClick())
    {
        SetValueAndNotify(PixelToValue(event.GetX()));
        Refresh();
    }
    if (event.LeftDown() && m_DragStartX == 0)
    {
        m_DragStartX = event.GetX();
        m_DragStartPixel = GetValuePixel();
        Refresh();
    }
    if (event.LeftUp())
    {
        m_DragStartX = 0;
        m_DragStartPixel = 0;
        Refresh();
    }
    if (event.Dragging())
    {
        if (!m_bCaptured)
        {
            if (!HasCapture())
                CaptureMouse();
            m_bCaptured = true;
        }
        SetValueAndNotify(PixelToValue(event.GetX() + m_DragStartPixel - m_DragStartX));
        Refresh();
        event.Skip();
        return;
    }
    if (m_bCaptured)
    {
        m_bCaptured = false;
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

void wxZeLevelCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    m_bCaptured = false;
}

void wxZeLevelCtrl::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
    m_bCaptured = false;
}

void wxZeLevelCtrl::OnKillFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void wxZeLevelCtrl::OnSetFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}
