/*
 * Paints a strip, created 800 by 40 pixels, with its picture as the fill and the beat lines on
 * top. Init stores the descriptor that painting and clicks read later, so it belongs before both.
 * ValueUpdated keeps the last texture name, and a different one sends a request up the handler
 * chain and repaints. A mouse button hands the stored descriptor to OpenZob.
 */
#include "zeEffectLayerTimelineCtrl.h"

#include <wx/dcbuffer.h>

zeEffectLayerTimelineCtrl::zeEffectLayerTimelineCtrl(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(800, 40), wxBORDER_NONE, "wxID_ANY"),
      m_Image(800, 40, true)
{
    SetBackgroundColour(wxColour(0, 9, 117));
}

void zeEffectLayerTimelineCtrl::Init(zeZobDescriptor zob)
{
    m_ZobDescriptor = zob;
}

int zeEffectLayerTimelineCtrl::ZobUpdated(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeEffectLayerTimelineCtrl::ValueUpdated(zeValueDescriptor value)
{
    if (value.m_ParameterDescriptor.m_ParamDefinition.GetType() != ZE_PARAM_TEXTURE ||
        value.m_Value.GetSubValueCount() < 1)
        return ZE_CONDUCTOR_STATUS_OK;
    const zeText0 name = value.m_Value.GetSubValue(0).Text();
    if (name == m_TextureName)
        return ZE_CONDUCTOR_STATUS_OK;
    m_TextureName = name;
    GetResourceDescriptor(zeTextureDescriptor(name, "", 0, 0, ""));
    Refresh(true);
    return ZE_CONDUCTOR_STATUS_OK;
}

std::vector<int> zeEffectLayerTimelineCtrl::BeatLines(int width) const
{
    // Lines closer than the strip's fortieth, or a tempo factor below 1,
    // would never end the loop: the strip then has no beat lines.
    const int step = static_cast<int>(m_ZobDescriptor.m_EffectState.tempo.m_Delta);
    // With a width of 800 and a tempo factor of 2.5, step is 2 and advance is 20 * 2 = 40, so the
    // lines stand at 0, 40 and so on up to 760.
    const int advance = (width / 40) * step;
    std::vector<int> lines;
    if (advance <= 0)
        return lines;
    for (int x = 0; x < width; x += advance)
        lines.push_back(x);
    return lines;
}

void zeEffectLayerTimelineCtrl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetSize();
    wxBrush brush(wxColour(70, 70, 70), wxBRUSHSTYLE_SOLID);
    if (m_Image.IsOk() && size.GetHeight() > 0 && m_Image.GetWidth() > 0)
    {
        m_Image = m_Image.Scale(m_Image.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_NORMAL);
        const wxBitmap picture(m_Image);
        dc.DrawBitmap(picture, 0, 0, true);
        // The brush repeats the picture, so the rectangle below is filled even where the strip is
        // wider than the picture.
        brush = wxBrush(picture);
    }
    dc.SetBrush(brush);
    dc.SetPen(wxPen(wxColour(75, 75, 75), 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    for (int x : BeatLines(size.GetWidth()))
        dc.DrawLine(x, 0, x, size.GetHeight());
}

void zeEffectLayerTimelineCtrl::OnMouseEvent(wxMouseEvent& event)
{
    const bool left = event.LeftDown() || event.LeftUp() || event.LeftDClick();
    if (left || event.ButtonDown())
        OpenZob(m_ZobDescriptor);
    // Skipped so that the panel's default mouse handling still takes place.
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(zeEffectLayerTimelineCtrl, wxPanel)
    EVT_PAINT(zeEffectLayerTimelineCtrl::OnPaint)
    EVT_MOUSE_EVENTS(zeEffectLayerTimelineCtrl::OnMouseEvent)
wxEND_EVENT_TABLE()
