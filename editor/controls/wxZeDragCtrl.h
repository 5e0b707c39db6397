// The ground of the editor's level and knob: an integer value held between a
// minimum and a maximum that the mouse changes. While the user drags, the
// control keeps the mouse; the next other mouse event gives it back. The
// wheel moves the value a step per notch; a focus change repaints the control
// (the focused one is outlined). A change the user makes is reported to the
// parent as the event type given at construction (id = the control's id,
// GetInt() = the new value). SetValue sends nothing.
#ifndef ZE_EDITOR_WXZEDRAGCTRL_H
#define ZE_EDITOR_WXZEDRAGCTRL_H

#include <wx/control.h>
#include <wx/event.h>

class wxDC;

class wxZeDragCtrl : public wxControl
{
public:
    virtual ~wxZeDragCtrl() {}

    // Clamps into the range, stores, repaints; no event.
    virtual void SetValue(int value);
    // SetValue, then the change event (also when the value stayed).
    virtual void SetValueAndNotify(int value);
    virtual int GetValue() const { return m_Value; }
    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }

    // Draws the control as it paints itself.
    virtual void Draw(wxDC& dc) = 0;

protected:
    wxZeDragCtrl(wxEventType changed, int value, int minValue, int maxValue);
    // Creates the window, borderless and painted by the control alone.
    bool CreateDragCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style, const wxValidator& validator, const wxString& name);

    // The value held inside the range.
    int Clamp(int value) const;
    // A wheel turn: the value moves by the turn / 50 and is reported.
    void FollowWheel(const wxMouseEvent& event);
    // On a drag, takes the mouse and answers true; on any other mouse event
    // gives a taken mouse back and answers false.
    bool FollowDrag(const wxMouseEvent& event);
    // A left press, unless a drag is anchored already, anchors one: where
    // the mouse is and where the value stands; a left release lets it go.
    void FollowAnchor(const wxMouseEvent& event);
    // Where a drag from the anchor brings the value.
    float DraggedPosition(const wxMouseEvent& event) const
    {
        return MousePosition(event) - m_DragStart + m_DragStartValue;
    }
    // The control's measure of where the mouse is and where the value
    // stands (a pixel, an angle): the drag moves the value as far as the
    // mouse has moved since the anchor.
    virtual float MousePosition(const wxMouseEvent& event) const = 0;
    virtual float ValuePosition() const = 0;

    void OnPaint(wxPaintEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    int m_Min;
    int m_Max;
    int m_Value;
    bool m_bCaptured;
    float m_DragStart;
    float m_DragStartValue;

private:
    wxEventType m_ChangedType;

    wxDECLARE_EVENT_TABLE();
};

#endif
