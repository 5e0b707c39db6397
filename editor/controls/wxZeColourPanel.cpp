/*
 * Shows a colour over a checkerboard so that its transparency is visible, or a picture tinted by
 * that colour. Setting a colour or picture stores it and asks for a repaint; painting then
 * composes the checkerboard and the colour or fitted picture into an off-screen pattern and copies
 * that to the window. The original picture is kept beside its fitted copy, so each resize scales
 * from the original. The pattern must match the window size, which the size handler keeps true.
 */
#include "wxZeColourPanel.h"

#include <algorithm>
#include <cstring>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "zeConductorPrompt.h"

// clang-format off
wxBEGIN_EVENT_TABLE(wxZeColourPanel, wxPanel)
    EVT_PAINT(wxZeColourPanel::OnPaint)
    EVT_SIZE(wxZeColourPanel::OnSize)
    EVT_ERASE_BACKGROUND(wxZeColourPanel::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    wxZeColourPanel::wxZeColourPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxZeColour(wxColour(0, 0, 0, 255), 0)
{
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    Create(parent, id, pos, size, style | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, name);
    // The window's own size: the same as the argument when one is given.
    CreatePattern(GetSize().GetWidth(), GetSize().GetHeight());
}

void wxZeColourPanel::CreatePattern(int width, int height)
{
    // Dropped first, so an empty size leaves an invalid pattern, which Draw and UpdatePattern take
    // as nothing to paint.
    m_Pattern = wxBitmap();
    // A panel sized to nothing has nothing to paint; that is no error.
    if (width <= 0 || height <= 0)
        return;
    if (!m_Pattern.Create(width, height, 24))
        zeConductorPrompt(wxT("wxZeColourPanel error creating pattern bitmap."), wxT("Message"),
                          wxOK | wxCENTRE);
}

void wxZeColourPanel::SetColour(const wxColour& colour)
{
    // The qualified call is needed: this method hides the base one, and a plain call would call
    // itself.
    wxZeColour::SetColour(colour);
    Refresh();
}

void wxZeColourPanel::SetBitmap(const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
    {
        m_Bitmap = bitmap;
        FitBitmap();
    }
    Refresh();
}

void wxZeColourPanel::Reset()
{
    // Assigns the colour base alone; the window and its pattern stay as they are.
    static_cast<wxZeColour&>(*this) = wxZeColour(wxColour(0, 0, 0, 255), 0);
    m_Bitmap = wxBitmap();
    m_FittedBitmap = wxBitmap();
    Refresh();
}

void wxZeColourPanel::FitBitmap()
{
    if (!m_Bitmap.IsOk())
        return;
    // The proportions are compared to find the side that limits the scale. A 50 x 50 picture in a
    // 200 x 100 panel (2 > 1) takes the full height and becomes 100 x 100; a 100 x 20 one (2 < 5)
    // takes the full width and becomes 200 x 40. The products are 64-bit so that large sizes do
    // not overflow.
    const wxSize panel = GetSize();
    const int W = panel.GetWidth();
    const int H = panel.GetHeight();
    const int w = m_Bitmap.GetWidth();
    const int h = m_Bitmap.GetHeight();
    if (w <= 0 || h <= 0 || (w == W && h == H) || W <= 0 || H <= 0)
    {
        m_FittedBitmap = m_Bitmap;
        return;
    }
    wxSize fitted;
    if (static_cast<double>(W) / H > static_cast<double>(w) / h)
        fitted = wxSize(static_cast<int>(static_cast<long long>(w) * H / h), H);
    else
        fitted = wxSize(W, static_cast<int>(static_cast<long long>(h) * W / w));
    if (fitted.GetWidth() <= 0 || fitted.GetHeight() <= 0)
        return;
    wxImage image = m_Bitmap.ConvertToImage();
    image.Rescale(fitted.GetWidth(), fitted.GetHeight(), wxIMAGE_QUALITY_HIGH);
    if (!image.IsOk())
        return;
    // Depth 32 is asked for to keep the picture's alpha; the default depth is the fallback.
    wxBitmap scaled(image, 32);
    m_FittedBitmap = scaled.IsOk() ? scaled : wxBitmap(image);
}

void wxZeColourPanel::UpdatePattern()
{
    if (!m_Pattern.IsOk())
        return;
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    wxMemoryDC dc(m_Pattern);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The squares are a quarter of the shorter side: a 100 x 60 pattern gets 15 pixels. Below 4
    // pixels the quarter is 0, which would keep the loops from advancing, so 4 is used.
    int b = std::min(m_Pattern.GetWidth() / 4, m_Pattern.GetHeight() / 4);
    if (b <= 0)
        b = 4;
    for (int x = 0; x < W; x += b)
        for (int y = 0; y < H; y += b)
        {
            dc.SetBrush((x / b + y / b) % 2 == 1 ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
            dc.DrawRectangle(x, y, b, b);
        }

    const unsigned char cr = m_Colour.Red(), cg = m_Colour.Green(), cb = m_Colour.Blue(),
                        ca = m_Colour.Alpha();
    if (m_FittedBitmap.IsOk() && m_FittedBitmap.GetWidth() > 0 && m_FittedBitmap.GetHeight() > 0)
    {
        wxImage image = m_FittedBitmap.ConvertToImage();
        // A picture without alpha gets an opaque channel, so the loop below has one to scale.
        if (!image.HasAlpha())
            image.InitAlpha();
        const int fw = image.GetWidth();
        const int fh = image.GetHeight();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        for (int i = 0; i < fw * fh; i++)
        {
            // The colour acts as a factor from 0 to 1: 255 leaves a channel as it is, and 200
            // tinted by 128 gives 100.
            rgb[3 * i] = static_cast<unsigned char>(rgb[3 * i] * cr / 255.0);
            rgb[3 * i + 1] = static_cast<unsigned char>(rgb[3 * i + 1] * cg / 255.0);
            rgb[3 * i + 2] = static_cast<unsigned char>(rgb[3 * i + 2] * cb / 255.0);
            alpha[i] = static_cast<unsigned char>(alpha[i] * ca / 255.0);
        }
        // Centres the picture; the checkerboard stays visible around it and through it.
        dc.DrawBitmap(wxBitmap(image), W / 2 - fw / 2, H / 2 - fh / 2, true);
    }
    else if (W > 0 && H > 0)
    {
        // The image is left uncleared because SetRGB fills every pixel of it.
        wxImage image(W, H, false);
        image.SetRGB(wxRect(0, 0, W, H), cr, cg, cb);
        image.InitAlpha();
        memset(image.GetAlpha(), ca, static_cast<size_t>(W) * H);
        dc.DrawBitmap(wxBitmap(image), 0, 0, true);
    }
}

void wxZeColourPanel::Draw(wxDC& dc)
{
    if (!m_Pattern.IsOk())
        return;
    // Composed anew at each paint, so the setters need only call Refresh. UpdatePattern's memory
    // DC is gone by the time it returns, which frees the bitmap for drawing here.
    UpdatePattern();
    dc.DrawBitmap(m_Pattern, 0, 0, true);
}

void wxZeColourPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void wxZeColourPanel::OnSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    const wxSize pattern =
        m_Pattern.IsOk() ? wxSize(m_Pattern.GetWidth(), m_Pattern.GetHeight()) : wxSize(0, 0);
    if (size != pattern)
    {
        CreatePattern(size.GetWidth(), size.GetHeight());
        FitBitmap();
    }
    if (GetAutoLayout())
        Layout();
    event.Skip();
}
