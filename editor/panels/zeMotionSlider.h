// The motion page's slider: a small horizontal slider painted by the page
// itself, so that it shows at the page's 16-pixel row height where the
// toolkit's own slider does not fit. It reports as the toolkit's slider does:
// wxEVT_SCROLL_THUMBTRACK at every step of a drag, wxEVT_SCROLL_CHANGED at
// the end of any change (release, click, key, wheel); SetValue sends nothing.
#ifndef ZE_EDITOR_ZEMOTIONSLIDER_H
#define ZE_EDITOR_ZEMOTIONSLIDER_H

#include <wx/control.h>

class wxDC;

class zeMotionSlider : public wxControl
{
public:
    zeMotionSlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                   const wxPoint& pos, const wxSize& size, const wxString& name);
    ~zeMotionSlider() override;

    int GetValue() const { return m_Value; }
    // Clamped to the range; no event.
    void SetValue(int value);
    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }
    // The value under an x position (clamped to the range).
    int PixelToValue(int x) const;
    int ValueToPixel(int value) const;

    void Draw(wxDC& dc, int width, int height) const;

    bool Enable(bool enable = true) override;

protected:
    wxSize DoGetBestSize() const override { return wxSize(64, 16); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnFocus(wxFocusEvent& event);
    // Stores the value and reports it with the event type.
    void Move(int value, wxEventType type);

    int m_Min;
    int m_Max;
    int m_Value;
};

#endif
