// The editor's knob: an integer value between a minimum and a maximum shown
// as a position on a dial. The value's angle is measured from straight down,
// clockwise on screen, over the sweep from the start to the end angle. The
// wheel, a double click and a drag turn it; each such change is reported to
// the parent as a wxEVT_ZE_ROTARY_CHANGED command event (id = the control's
// id, GetInt() = the new value). SetValue sends nothing.
#ifndef ZE_EDITOR_WXZEROTARYCTRL_H
#define ZE_EDITOR_WXZEROTARYCTRL_H

#include "wxZeDragCtrl.h"

wxDECLARE_EVENT(wxEVT_ZE_ROTARY_CHANGED, wxCommandEvent);

class wxZeRotaryCtrl : public wxZeDragCtrl
{
public:
    wxZeRotaryCtrl(wxWindow* parent, wxWindowID id, int value = 0, int minValue = 0,
                   int maxValue = 100, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxT("wxZeRotaryCtrl"));
    virtual ~wxZeRotaryCtrl() {}

    // Stores both; a minimum not below the maximum is reported in a box
    // first. The value is neither clamped nor repainted.
    void SetRange(int minValue, int maxValue);
    // The sweep, in radians within 0 ... 2*pi.
    void SetAngles(float startAngle, float endAngle);
    float ValueToAngle(int value) const;
    // The value at an angle strictly inside the sweep; the current value for
    // any other angle.
    int AngleToValue(float angle) const;
    float GetAngle() const { return ValueToAngle(m_Value); }
    // The angle of a point about the centre, in (0, 2*pi].
    float PointToAngle(int x, int y) const;
    int PointToValue(int x, int y) const { return AngleToValue(PointToAngle(x, y)); }

    float GetStartAngle() const { return m_StartAngle; }
    float GetEndAngle() const { return m_EndAngle; }

    // Draws the knob as it paints itself.
    void Draw(wxDC& dc) override;

protected:
    void OnMouse(wxMouseEvent& event);
    float MousePosition(const wxMouseEvent& event) const override
    {
        return PointToAngle(event.GetX(), event.GetY());
    }
    float ValuePosition() const override { return GetAngle(); }

    // The maximum the mapping divides by: a maximum of 0 counts as 1.
    int Divisor() const { return m_Max == 0 ? 1 : m_Max; }

    float m_StartAngle;
    float m_EndAngle;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
