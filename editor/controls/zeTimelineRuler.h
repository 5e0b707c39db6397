// A horizontal ruler for a timeline: a scale of 100 ticks, a bar up to its
// value with a grey pointer, and a red pointer at the current time of the
// process-wide timer, which it follows by itself (every 30 ms). The right
// mouse button moves the value (announced with wxEVT_ZE_TIMELINE_CHANGED),
// the left one seeks the process-wide timer.
#ifndef ZE_EDITOR_ZETIMELINERULER_H
#define ZE_EDITOR_ZETIMELINERULER_H

#include <wx/control.h>
#include <wx/timer.h>

class wxDC;

// The ruler's value change: id = the ruler's id, GetInt() = the new value,
// event object = the ruler. A fixed number, below the toolkit's own range.
extern const wxEventTypeTag<wxCommandEvent> wxEVT_ZE_TIMELINE_CHANGED;

class zeTimelineRuler : public wxControl
{
public:
    // value, minimum, maximum; the value is stored as given.
    zeTimelineRuler(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = 0, const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = "zeTimelineRuler");
    ~zeTimelineRuler() override;

    // Tells the user when minimum >= maximum, and stores both in every case.
    void SetRange(int minValue, int maxValue);
    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }
    // Stores the value clamped to the range; no event, no repaint.
    void SetValue(int value);
    // As SetValue, then sends wxEVT_ZE_TIMELINE_CHANGED with the stored value.
    void SetValueAndNotify(int value);
    int GetValue() const { return m_Value; }

    // Pixel mappings over the control's full width (a zero width counts as 1).
    int GetValuePixel() const;
    int GetTicksPixel(int ticks) const;
    // Always within [minimum, maximum].
    int PixelToValue(int x) const;
    int TicksToValue(int ticks) const { return ticks / m_TicksPerUnit; }
    int ValueToTicks(int value) const { return value * m_TicksPerUnit; }

    void SetTicks(int ticks) { m_Ticks = ticks; }
    int GetTicks() const { return m_Ticks; }
    void SetLengthTicks(int ticks) { m_LengthTicks = ticks; }
    int GetLengthTicks() const { return m_LengthTicks; }
    // Milliseconds per value unit; a value below 1 is refused (logged).
    void SetTicksPerUnit(int ticks);
    int GetTicksPerUnit() const { return m_TicksPerUnit; }
    void SetStartTicks(int ticks) { m_StartTicks = ticks; }
    int GetStartTicks() const { return m_StartTicks; }
    void SetEndTicks(int ticks) { m_EndTicks = ticks; }
    int GetEndTicks() const { return m_EndTicks; }
    void SetStartTicks2(int ticks) { m_StartTicks2 = ticks; }
    int GetStartTicks2() const { return m_StartTicks2; }
    void SetEndTicks2(int ticks) { m_EndTicks2 = ticks; }
    int GetEndTicks2() const { return m_EndTicks2; }

    bool IsCaptured() const { return m_bCaptured; }

    // Paints the ruler at the given size (the paint handler's drawing).
    void Draw(wxDC& dc, int width, int height) const;

    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);

private:
    int Width() const;
    int Range() const;
    void Capture();
    void Seek(int x);

    int m_Min;
    int m_Max;
    int m_Value;
    int m_Ticks;
    int m_LengthTicks;
    int m_TicksPerUnit;
    int m_StartTicks;
    int m_EndTicks;
    int m_StartTicks2;
    int m_EndTicks2;
    bool m_bCaptured;
    wxTimer m_Timer;

    wxDECLARE_EVENT_TABLE();
};

#endif
