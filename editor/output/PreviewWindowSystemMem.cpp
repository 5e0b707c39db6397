/*
 * Paints the image in m_pImage stretched to the client size and flipped top to bottom.
 */
#include "PreviewWindowSystemMem.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

wxBEGIN_EVENT_TABLE(PreviewWindowSystemMem, wxPanel) wxEND_EVENT_TABLE()

    PreviewWindowSystemMem::PreviewWindowSystemMem(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(322, 244), wxTAB_TRAVERSAL, "id"),
      m_pImage(nullptr)
{
    Bind(wxEVT_PAINT, &PreviewWindowSystemMem::OnPaint, this, wxID_ANY);
    Bind(wxEVT_ERASE_BACKGROUND, &PreviewWindowSystemMem::OnEraseBackground, this, wxID_ANY);
}

void PreviewWindowSystemMem::OnPaint(wxPaintEvent&)
{
    // Made before the early return, because a paint event has to be answered with a paint DC even
    // when there is no image to draw.
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    const wxSize size = GetClientSize();
    if (m_pImage == nullptr || !m_pImage->IsOk() || size.x <= 0 || size.y <= 0)
        return;
    *m_pImage = m_pImage->Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    const wxBitmap bitmap(m_pImage->Mirror(false));
    dc.DrawBitmap(bitmap, 0, 0, true);
}

// An image covers the whole panel, so erasing first would only flicker.
void PreviewWindowSystemMem::OnEraseBackground(wxEraseEvent&) {}
