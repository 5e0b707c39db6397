/*
 * Converts between horizontal pixels and a value or a time, and paints the result. OnMouse sends x
 * through PixelToValue, either to announce a new value or to seek; Draw goes the other way through
 * GetValuePixel and GetTicksPixel. The value belongs to the control, while the time is a copy of
 * the process-wide timer that OnTimer renews before it asks for a repaint. m_bCaptured pairs the
 * mouse capture taken during a drag with its release.
 */
#include "zeTimelineRuler.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTimer.h"
#include "zeConductorPrompt.h"

const wxEventTypeTag<wxCommandEvent> wxEVT_ZE_TIMELINE_CHANGED(5971);

namespace
{
const int kTimerId = 334;
const int kTimerPeriodMs = 30;
const int kDefaultTicksPerUnit = 500;
} // namespace

wxBEGIN_EVENT_TABLE(zeTimelineRuler, wxControl) EVT_TIMER(kTimerId, zeTimelineRuler::OnTimer)
    EVT_PAINT(zeTimelineRuler::OnPaint) EVT_MOUSE_EVENTS(zeTimelineRuler::OnMouse)
        EVT_MOUSE_CAPTURE_LOST(zeTimelineRuler::OnMouseCaptureLost)
            EVT_MOUSE_CAPTURE_CHANGED(zeTimelineRuler::OnMouseCaptureChanged) wxEND_EVENT_TABLE()

                zeTimelineRuler::zeTimelineRuler(wxWindow* parent, wxWindowID id, int value,
                                                 int minValue, int maxValue, const wxPoint& pos,
                                                 const wxSize& size, long style,
                                                 const wxValidator& validator, const wxString& name)
    : m_Min(minValue), m_Max(maxValue), m_Value(value), m_Ticks(0),
      m_LengthTicks(maxValue * kDefaultTicksPerUnit), m_TicksPerUnit(kDefaultTicksPerUnit),
      m_StartTicks(0), m_EndTicks(maxValue * kDefaultTicksPerUnit), m_StartTicks2(0),
      m_EndTicks2(maxValue * kDefaultTicksPerUnit), m_bCaptured(false)
{
    // The paint handler covers the whole control.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base was default-constructed without a window, so the background style is already set
    // when Create makes one.
    Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name);
    m_Timer.SetOwner(this, kTimerId);
    m_Timer.Start(kTimerPeriodMs, wxTIMER_CONTINUOUS);
}

zeTimelineRuler::~zeTimelineRuler()
{
    m_Timer.Stop();
    // wxWidgets does not allow a window to be destroyed while it holds the capture.
    if (HasCapture())
        ReleaseMouse();
}

void zeTimelineRuler::SetRange(int minValue, int maxValue)
{
    if (minValue >= maxValue)
        zeConductorPrompt("zeTimelineRuler error : min is inferior or equal to max", "Message",
                          wxOK | wxCENTRE);
    m_Min = minValue;
    m_Max = maxValue;
}

void zeTimelineRuler::SetValue(int value)
{
    // The maximum is applied last and wins in an inverted range: with 10 to 5, a value of 7
    // becomes 10, then 5.
    value = std::max(value, m_Min);
    value = std::min(value, m_Max);
    m_Value = value;
}

void zeTimelineRuler::SetValueAndNotify(int value)
{
    SetValue(value);
    wxCommandEvent event(wxEVT_ZE_TIMELINE_CHANGED, GetId());
    event.SetInt(m_Value);
    event.SetEventObject(this);
    // Handlers run before this returns and already find the clamped value in GetValue.
    ProcessWindowEvent(event);
}

void zeTimelineRuler::SetTicksPerUnit(int ticks)
{
    // Every time-to-pixel mapping divides by it.
    if (ticks < 1)
    {
        zeLogError(zeText0("zeTimelineRuler::SetTicksPerUnit > refused ") + IntToStr(ticks) +
                   " milliseconds per unit (at least 1)");
        return;
    }
    m_TicksPerUnit = ticks;
}

int zeTimelineRuler::Width() const
{
    return std::max(GetSize().GetWidth(), 1);
}

int zeTimelineRuler::Range() const
{
    const int range = m_Max - m_Min;
    // An empty or inverted range counts as 1, so the pixel mappings never divide by zero.
    return range <= 0 ? 1 : range;
}

int zeTimelineRuler::GetValuePixel() const
{
    return Width() * (m_Value - m_Min) / Range();
}

int zeTimelineRuler::GetTicksPixel(int ticks) const
{
    // Ticks are cut to whole units first, so the pointer moves a unit at a time: at 500 per unit,
    // 1250 ticks count as 2, which is pixel 8 on 400 pixels over 0 to 100.
    return Width() * (ticks / m_TicksPerUnit - m_Min) / Range();
}

int zeTimelineRuler::PixelToValue(int x) const
{
    const int range = Range();
    // During a captured drag x can lie outside the control, hence the limits at both ends. Inside,
    // x = 203 of 400 over 0 to 100 gives 20300 / 400 = 50.
    const int v = x * range / Width();
    if (v <= 0)
        return m_Min;
    return m_Min + std::min(v, range);
}

void zeTimelineRuler::Draw(wxDC& dc, int w, int h) const
{
    const wxColour white(255, 255, 255);
    const wxColour grey(128, 128, 128);

    dc.SetBrush(wxBrush(grey, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(white, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, w, h);

    // Both pointers are placed by the control's own width, not by w, so they match the scale only
    // when w equals that width, as in OnPaint.
    const int p = GetValuePixel();
    dc.SetBrush(wxBrush(wxColour(170, 170, 0), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(wxColour(140, 140, 140), 1, wxPENSTYLE_TRANSPARENT));
    dc.DrawRectangle(1, 1, p - 2, h - 2);

    dc.SetBrush(wxBrush(grey, wxBRUSHSTYLE_TRANSPARENT));
    dc.SetPen(wxPen(white, 1, wxPENSTYLE_SOLID));
    const int step = w / 100;
    for (int i = 0; i < 100; i++)
    {
        const int x = i * step;
        dc.DrawLine(x, 0, x, i % 10 == 0 ? h - 4 : h / 2);
    }

    const wxPoint valuePointer[] = {wxPoint(p, h / 3), wxPoint(p - 5, h), wxPoint(p + 5, h)};
    dc.SetBrush(wxBrush(wxColour(60, 60, 60), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(white, 1, wxPENSTYLE_SOLID));
    dc.DrawPolygon(3, valuePointer, 0, 0, wxODDEVEN_RULE);

    const int t = GetTicksPixel(m_Ticks);
    const wxPoint timePointer[] = {wxPoint(t, h / 3), wxPoint(t - 5, h), wxPoint(t + 5, h)};
    dc.SetBrush(wxBrush(wxColour(255, 60, 60), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(white, 2, wxPENSTYLE_SOLID));
    dc.DrawPolygon(3, timePointer, 0, 0, wxODDEVEN_RULE);
}

void zeTimelineRuler::OnTimer(wxTimerEvent&)
{
    // Overwrites what SetTicks or Seek stored; a seek lasts because it also sets the process-wide
    // timer.
    m_Ticks = static_cast<int>(zeGetTicks());
    Refresh(false);
}

void zeTimelineRuler::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetSize();
    Draw(dc, size.GetWidth(), size.GetHeight());
}

void zeTimelineRuler::Capture()
{
    if (!m_bCaptured)
    {
        m_bCaptured = true;
        CaptureMouse();
    }
}

void zeTimelineRuler::Seek(int x)
{
    m_Ticks = PixelToValue(x) * m_TicksPerUnit;
    // The timer takes an unsigned duration, so a negative time from a negative minimum is sent as
    // 0.
    zeSetDuration(static_cast<uint32_t>(std::max(m_Ticks, 0)));
}

void zeTimelineRuler::OnMouse(wxMouseEvent& event)
{
    const int x = event.GetX();
    // Press and release each announce the value, even if it has not changed.
    if (event.RightDown() || event.RightUp() || event.RightDClick())
    {
        SetValueAndNotify(PixelToValue(x));
        Refresh(false);
    }
    if (event.LeftDown() || event.LeftUp() || event.LeftDClick())
    {
        Seek(x);
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Push(IntToStr(m_Ticks));
        Refresh(false);
    }
    // The capture is taken at the first drag movement, not at the press. With both buttons held,
    // one movement sets the value and seeks.
    const bool drag = event.Dragging() && (event.RightIsDown() || event.LeftIsDown());
    if (drag)
    {
        if (event.RightIsDown())
        {
            Capture();
            SetValueAndNotify(PixelToValue(x));
            Refresh(false);
        }
        if (event.LeftIsDown())
        {
            Capture();
            Seek(x);
            Refresh(false);
        }
    }
    else if (m_bCaptured)
    {
        // The first mouse event that is not a drag ends the capture. HasCapture is asked because
        // ReleaseMouse may only be called by the window holding it.
        m_bCaptured = false;
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

void zeTimelineRuler::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so only the flag is reset and the next drag can capture
    // again.
    m_bCaptured = false;
}

void zeTimelineRuler::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
    m_bCaptured = false;
}
