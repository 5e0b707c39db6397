// The editor's horizontal level: an integer value between a minimum and a
// maximum shown as a green bar growing from the left edge. The wheel, a double
// click and a drag change it; each such change is reported to the parent as a
// wxEVT_ZE_LEVEL_CHANGED command event (id = the control's id, GetInt() = the
// new value). SetValue sends nothing.
#ifndef ZE_EDITOR_WXZELEVELCTRL_H
#define ZE_EDITOR_WXZELEVELCTRL_H

#include <wx/control.h>
#include <wx/event.h>

class wxDC;

wxDECLARE_EVENT(wxEVT_ZE_LEVEL_CHANGED, wxCommandEvent);

class wxZeLevelCtrl : public wxControl
{
public:
    wxZeLevelCtrl(wxWindow* parent, wxWindowID id, int value = 0, int minValue = 0,
                  int maxValue = 100, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxT("wxZeLevelCtrl"));
    virtual ~wxZeLevelCtrl() {}

    // Stores both, unchecked; the value is neither clamped nor repainted.
    virtual void SetRange(int minValue, int maxValue);
    // SetValue, then the change event (also when the value stayed).
    virtual void SetValueAndNotify(int value);
    // Clamps into the range, stores, repaints; no event.
    virtual void SetValue(int value);
    virtual int GetValue() const { return m_Value; }
    // The pixel of the current value, from the left edge.
    virtual int GetValuePixel() const;
    // The value under pixel x, always inside the range.
    virtual int PixelToValue(int x) const;

    // Draws the control as it paints itself.
    virtual void Draw(wxDC& dc);

    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }

protected:
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnMouse(wxMouseEvent& event);
    virtual void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    virtual void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);
    virtual void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    // Whether the control holds the keyboard focus (the white outline).
    bool HasKeyboardFocus() const;
    // The range, at least 1, and the width, at least 1.
    int Range() const;
    int Width() const;

    int m_Min;
    int m_Max;
    int m_Value;
    bool m_bCaptured;
    int m_DragStartX;
    int m_DragStartPixel;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
