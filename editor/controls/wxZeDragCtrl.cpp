/*
 * Holds the value and the mouse handling that the editor's draggable controls share. A derived
 * control passes its mouse events to the Follow methods and supplies the measure, such as a pixel
 * or an angle, in which a drag is counted. User changes go through SetValueAndNotify, which
 * clamps, repaints and then sends the event. The window is made by CreateDragCtrl, not by the
 * constructor, so a derived constructor must call it.
 */
#include "wxZeDragCtrl.h"

#include <wx/dcbuffer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(wxZeDragCtrl, wxControl)
    EVT_PAINT(wxZeDragCtrl::OnPaint)
    EVT_MOUSE_CAPTURE_LOST(wxZeDragCtrl::OnMouseCaptureLost)
    EVT_MOUSE_CAPTURE_CHANGED(wxZeDragCtrl::OnMouseCaptureChanged)
    EVT_KILL_FOCUS(wxZeDragCtrl::OnFocus)
    EVT_SET_FOCUS(wxZeDragCtrl::OnFocus)
    EVT_ERASE_BACKGROUND(wxZeDragCtrl::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    wxZeDragCtrl::wxZeDragCtrl(wxEventType changed, int value, int minValue, int maxValue)
    : m_Min(minValue), m_Max(maxValue), m_Value(value), m_bCaptured(false), m_DragStart(0),
      m_DragStartValue(0), m_ChangedType(changed)
{
}

bool wxZeDragCtrl::CreateDragCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                  const wxSize& size, long style, const wxValidator& validator,
                                  const wxString& name)
{
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    return Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name);
}

// The maximum is tested last, so it wins if the limits are crossed: with 10 and 5, a value of 7
// becomes 10 and then 5.
int wxZeDragCtrl::Clamp(int value) const
{
    if (value < m_Min)
        value = m_Min;
    if (value > m_Max)
        value = m_Max;
    return value;
}

void wxZeDragCtrl::SetValue(int value)
{
    m_Value = Clamp(value);
    Refresh();
}

void wxZeDragCtrl::SetValueAndNotify(int value)
{
    SetValue(value);
    wxCommandEvent event(m_ChangedType, GetId());
    // Read back after SetValue, so the event carries the clamped value and not the one asked for.
    event.SetInt(GetValue());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void wxZeDragCtrl::FollowWheel(const wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelDelta() > 0)
    {
        // Integer division: a turn of 120 moves the value by 2 and -120 by -2. A turn under 50
        // moves nothing but is still reported.
        SetValueAndNotify(GetValue() + event.GetWheelRotation() / 50);
        Refresh();
    }
}

bool wxZeDragCtrl::FollowDrag(const wxMouseEvent& event)
{
    if (event.Dragging())
    {
        if (!m_bCaptured)
        {
            // wxWidgets asserts on capturing twice and on releasing a capture not held, hence the
            // HasCapture tests here and below.
            if (!HasCapture())
                CaptureMouse();
            m_bCaptured = true;
        }
        return true;
    }
    if (m_bCaptured)
    {
        // Cleared before the release, which can itself raise a capture event.
        m_bCaptured = false;
        if (HasCapture())
            ReleaseMouse();
    }
    return false;
}

void wxZeDragCtrl::FollowAnchor(const wxMouseEvent& event)
{
    // An anchor of 0 stands for no drag.
    if (event.LeftDown() && m_DragStart == 0)
    {
        m_DragStart = MousePosition(event);
        m_DragStartValue = ValuePosition();
        Refresh();
    }
    if (event.LeftUp())
    {
        m_DragStart = 0;
        m_DragStartValue = 0;
        Refresh();
    }
}

void wxZeDragCtrl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void wxZeDragCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The mouse is already gone here, so only the flag is dropped; wxWidgets requires this event
    // to be handled by a window that captures.
    m_bCaptured = false;
}

void wxZeDragCtrl::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
    m_bCaptured = false;
}

void wxZeDragCtrl::OnFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}
