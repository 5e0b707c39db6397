// The editor's horizontal level: an integer value between a minimum and a
// maximum shown as a green bar growing from the left edge. The wheel, a double
// click and a drag change it; each such change is reported to the parent as a
// wxEVT_ZE_LEVEL_CHANGED command event (id = the control's id, GetInt() = the
// new value). SetValue sends nothing.
#ifndef ZE_EDITOR_WXZELEVELCTRL_H
#define ZE_EDITOR_WXZELEVELCTRL_H

#include "wxZeDragCtrl.h"

wxDECLARE_EVENT(wxEVT_ZE_LEVEL_CHANGED, wxCommandEvent);

class wxZeLevelCtrl : public wxZeDragCtrl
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
    // The pixel of the current value, from the left edge.
    virtual int GetValuePixel() const;
    // The value under pixel x, always inside the range.
    virtual int PixelToValue(int x) const;

    void Draw(wxDC& dc) override;

protected:
    virtual void OnMouse(wxMouseEvent& event);
    float MousePosition(const wxMouseEvent& event) const override
    {
        return static_cast<float>(event.GetX());
    }
    float ValuePosition() const override { return static_cast<float>(GetValuePixel()); }
    // The frame under the bar: grey, outlined in white while focused.
    void DrawFrame(wxDC& dc) const;

    // Whether the control holds the keyboard focus (the white outline).
    bool HasKeyboardFocus() const;
    // The range, at least 1, and the width, at least 1.
    int Range() const;
    int Width() const;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
