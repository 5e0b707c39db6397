/*
 * A slider for one component of a colour, which holds the whole colour and paints a ramp of what
 * moving it would give. A new position goes from SetValue through the component's setter to
 * SetColour, which stores the colour, lets SyncFromColour derive the position and ramp from it,
 * and then hands it to the linked controls and the panel. SetColourComponent has to run before a
 * control is linked or used, as nearly every step branches on the component. HSV ramps are only
 * marked stale on a change and repainted when Draw fetches them.
 */
#include "wxZeColourLevelCtrl.h"

#include <algorithm>
#include <cmath>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "wxZeColourPanel.h"
#include "zeConductorPrompt.h"

namespace
{
// The three-argument constructor sets alpha to 255, so a ramp end with alpha 0 is still painted in
// full.
wxColour Opaque(const wxColour& c)
{
    return wxColour(c.Red(), c.Green(), c.Blue());
}
} // namespace

wxZeColourLevelCtrl::wxZeColourLevelCtrl(wxWindow* parent, wxWindowID id, int value, int minValue,
                                         int maxValue, const wxPoint& pos, const wxSize& size,
                                         long style, const wxValidator& validator,
                                         const wxString& name)
    : wxZeLevelCtrl(parent, id, value, minValue, maxValue, pos, size, style, validator, name),
      wxZeColour(), m_bInitialised(false), m_Component(-1), m_pRedCtrl(nullptr),
      m_pGreenCtrl(nullptr), m_pBlueCtrl(nullptr), m_pHueCtrl(nullptr), m_pSaturationCtrl(nullptr),
      m_pValueCtrl(nullptr), m_pAlphaCtrl(nullptr), m_pColourPanel(nullptr),
      m_bPatternReported(false)
{
    // The caller's range reaches the base class but is replaced here by 0 ... 255;
    // SetColourComponent raises the top to 359 for hue.
    m_Min = 0;
    m_Max = 255;
    m_Value = value;
    m_RGB = wxImage::RGBValue(0, 0, 0);
    m_HSV = wxImage::HSVValue(0, 0, 0);
}

void wxZeColourLevelCtrl::SetColourComponent(int component)
{
    // Set first, because CreatePattern and SyncFromColour below both branch on it.
    m_Component = component;
    m_ColourMode = static_cast<unsigned int>(component) > 3 ? 1 : 0;
    if (component >= RED && component <= VALUE)
        m_Max = component == HUE ? 359 : 255;
    CreatePattern();
    m_bInitialised = true;
    // Starts from transparent black, which puts the slider at 0; without propagation, so that
    // controls already linked keep their colour.
    SetColour(wxColour(0, 0, 0, 0), false);
}

void wxZeColourLevelCtrl::SetValue(int value)
{
    value = Clamp(value);
    // Provisional for a control with a component: the setter below ends in SyncFromColour, which
    // derives m_Value again from the stored colour.
    m_Value = value;
    // Enough for components up to 255. Hue takes the whole value, since 300 would be cut to 44
    // here.
    const unsigned char low = static_cast<unsigned char>(value & 0xff);
    switch (m_Component)
    {
        case RED:
            SetRed(low, true);
            break;
        case GREEN:
            SetGreen(low, true);
            break;
        case BLUE:
            SetBlue(low, true);
            break;
        case ALPHA:
            SetAlpha(low, true);
            break;
        case HUE:
            SetHue(static_cast<unsigned int>(value), true);
            break;
        case SATURATION:
            SetSaturation(low, true);
            break;
        case VALUE:
            SetBrightness(low, true);
            break;
        default:
            break;
    }
    Refresh();
}

// With propagate false the change stays in this control. PropagateColour passes false to the
// linked controls, which keeps two controls linked to each other from calling back and forth
// without end.
void wxZeColourLevelCtrl::SetColour(const wxColour& colour, bool propagate)
{
    wxZeColour::SetColour(colour);
    SyncFromColour();
    if (propagate)
        PropagateColour();
}

// Replaces one channel and takes the others, alpha included, from m_Colour; green, blue and alpha
// work the same way.
void wxZeColourLevelCtrl::SetRed(unsigned char value, bool propagate)
{
    SetColour(wxColour(value, m_Colour.Green(), m_Colour.Blue(), m_Colour.Alpha()), propagate);
}

void wxZeColourLevelCtrl::SetGreen(unsigned char value, bool propagate)
{
    SetColour(wxColour(m_Colour.Red(), value, m_Colour.Blue(), m_Colour.Alpha()), propagate);
}

void wxZeColourLevelCtrl::SetBlue(unsigned char value, bool propagate)
{
    SetColour(wxColour(m_Colour.Red(), m_Colour.Green(), value, m_Colour.Alpha()), propagate);
}

void wxZeColourLevelCtrl::SetAlpha(unsigned char value, bool propagate)
{
    SetColour(wxColour(m_Colour.Red(), m_Colour.Green(), m_Colour.Blue(), value), propagate);
}

// Turns the edited m_HSV into RGB bytes and stores those through SetColour, which computes m_HSV
// anew from the bytes. The fields can therefore end up slightly off the values just set. Alpha is
// carried over, as HSV has none.
void wxZeColourLevelCtrl::SetColourFromHSV(bool propagate)
{
    const wxImage::RGBValue rgb = wxImage::HSVtoRGB(m_HSV);
    SetColour(wxColour(rgb.red, rgb.green, rgb.blue, m_Colour.Alpha()), propagate);
}

void wxZeColourLevelCtrl::SetHue(unsigned int value, bool propagate)
{
    // Derives m_HSV from the current colour first, so that the new hue is combined with that
    // colour's saturation and value.
    wxZeColour::SetColour(m_Colour);
    // Position 180 gives 0.5014; position 359 gives 1.0 and is held at 0.998.
    const double hue = value / 359.0;
    const double top = 0.998f; // never the full turn, which is red again
    m_HSV.hue = hue > top ? top : hue;
    SetColourFromHSV(propagate);
}

void wxZeColourLevelCtrl::SetSaturation(unsigned char value, bool propagate)
{
    wxZeColour::SetColour(m_Colour);
    m_HSV.saturation = value / 255.0;
    SetColourFromHSV(propagate);
}

void wxZeColourLevelCtrl::SetBrightness(unsigned char value, bool propagate)
{
    wxZeColour::SetColour(m_Colour);
    m_HSV.value = value / 255.0;
    SetColourFromHSV(propagate);
}

// Stores the control only if it exists, is not this one and already has the expected component;
// otherwise the earlier link stays, so null does not unlink. PropagateColour calls through the
// stored pointer, so a linked control must stay alive as long as colours are propagated.
void wxZeColourLevelCtrl::Link(wxZeColourLevelCtrl*& link, wxZeColourLevelCtrl* control,
                               int component)
{
    if (control != nullptr && control != this && control->m_Component == component)
        link = control;
}

// A control may be passed itself among the four, since Link skips it; a whole group can thus be
// linked by giving each member the same arguments.
void wxZeColourLevelCtrl::LinkRGBAControls(wxZeColourLevelCtrl* red, wxZeColourLevelCtrl* green,
                                           wxZeColourLevelCtrl* blue, wxZeColourLevelCtrl* alpha)
{
    Link(m_pRedCtrl, red, RED);
    Link(m_pGreenCtrl, green, GREEN);
    Link(m_pBlueCtrl, blue, BLUE);
    Link(m_pAlphaCtrl, alpha, ALPHA);
}

void wxZeColourLevelCtrl::LinkHSVControls(wxZeColourLevelCtrl* hue, wxZeColourLevelCtrl* saturation,
                                          wxZeColourLevelCtrl* value)
{
    Link(m_pHueCtrl, hue, HUE);
    Link(m_pSaturationCtrl, saturation, SATURATION);
    Link(m_pValueCtrl, value, VALUE);
}

void wxZeColourLevelCtrl::LinkColourPanel(wxZeColourPanel* panel)
{
    if (panel != nullptr)
        m_pColourPanel = panel;
}

void wxZeColourLevelCtrl::PropagateColour()
{
    wxZeColourLevelCtrl* const links[] = {m_pRedCtrl, m_pGreenCtrl,      m_pBlueCtrl, m_pAlphaCtrl,
                                          m_pHueCtrl, m_pSaturationCtrl, m_pValueCtrl};
    // A copy: a linked control never changes this one, but the colour handed
    // on must be the one of this moment.
    const wxColour colour = m_Colour;
    for (wxZeColourLevelCtrl* link : links)
        if (link != nullptr && link != this && link->m_Component != m_Component)
            link->SetColour(colour, false);
    if (m_pColourPanel != nullptr)
        m_pColourPanel->SetColour(colour);
}

// Makes the bitmap for alpha and HSV controls at the window's present size; red, green and blue
// need only the gradient in Draw. Alpha gets its final picture here, a checkerboard fading out to
// the right, while an HSV bitmap is left for UpdatePattern to fill.
void wxZeColourLevelCtrl::CreatePattern()
{
    if (m_Component < ALPHA || m_Component > VALUE)
        return;
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    m_Pattern = wxBitmap();
    if (W <= 0 || H <= 0 || !m_Pattern.Create(W, H, 24))
    {
        // Leaves an invalid bitmap, by which Draw and UpdatePattern recognise the failure.
        m_Pattern = wxBitmap();
        zeConductorPrompt(wxT("wxZeColourLevelCtrl error creating pattern bitmap."), wxT("Message"),
                          wxOK | wxCENTRE);
        // The same failure is not asked about again on every colour change.
        m_bPatternReported = true;
        return;
    }
    if (m_Component != ALPHA)
        return;
    {
        // The block ends the DC's life, which releases the bitmap before it is converted to an
        // image.
        wxMemoryDC dc(m_Pattern);
        // Half the shorter side gives two rows of squares on a wide control: 200 x 20 gives an
        // edge of 10. A side of one pixel gives 0, which would divide by zero and stop the loops
        // advancing, hence the 4.
        int e = std::min(m_Pattern.GetWidth() / 2, m_Pattern.GetHeight() / 2);
        if (e <= 0)
            e = 4;
        for (int x = 0; x < m_Pattern.GetWidth(); x += e)
            for (int y = 0; y < m_Pattern.GetHeight(); y += e)
            {
                dc.SetBrush((x / e + y / e) % 2 == 1 ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
                dc.DrawRectangle(x, y, e, e);
            }
    }
    wxImage image = m_Pattern.ConvertToImage();
    image.InitAlpha();
    const int w = image.GetWidth();
    for (int x = 0; x < w; x++)
    {
        // At a width of 100, column 0 gets 255, column 50 gets 128 and column 99 gets 3, so the
        // checkerboard covers the low end and the plain colour shows through at the high end.
        const unsigned char a =
            static_cast<unsigned char>(255 - static_cast<int>(std::floor(255.0 * x / w)));
        for (int y = 0; y < image.GetHeight(); y++)
            image.SetAlpha(x, y, a);
    }
    m_Pattern = wxBitmap(image);
}

void wxZeColourLevelCtrl::UpdatePattern()
{
    // Cleared before the checks, so that a failed update is not tried again at each GetPattern.
    m_bPatternStale = false;
    if (!m_Pattern.IsOk())
    {
        if (!m_bPatternReported)
            zeConductorPrompt(wxT("zeWxZeColorLevelCtrl UpdatePattern error - IsOk not ok!! "),
                              wxT("Message"), wxOK | wxCENTRE);
        m_bPatternReported = true;
        return;
    }
    if (m_Component < HUE || m_Component > VALUE)
        return;
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    // Makes the last column reach exactly 1.0; a control one pixel wide would otherwise divide by
    // zero.
    const double last = W > 1 ? W - 1 : 1;
    const wxImage::HSVValue hsv = m_HSV;
    wxMemoryDC dc(m_Pattern);
    // An outline would cover the one-pixel columns with the pen's colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    auto column = [&dc](const wxImage::HSVValue& c, int x, int y, int h)
    {
        const wxImage::RGBValue rgb = wxImage::HSVtoRGB(c);
        dc.SetBrush(wxBrush(wxColour(rgb.red, rgb.green, rgb.blue, 255)));
        dc.DrawRectangle(x, y, 1, h);
    };
    for (int i = 0; i < W; i++)
    {
        const double f = i / last;
        if (m_Component == SATURATION)
            column(wxImage::HSVValue(hsv.hue, f, hsv.value), i, 0, H);
        else if (m_Component == VALUE)
            column(wxImage::HSVValue(hsv.hue, hsv.saturation, f), i, 0, H);
        else
        {
            // Stops at 0.998, the same top that SetHue allows.
            const double hue = i * 0.998 / last;
            // Pure hue over the full height, then the hue at the current saturation and value on
            // top of it, leaving two pixels of pure hue at the upper and lower edge. These keep
            // the hues readable when the colour is grey or dark.
            column(wxImage::HSVValue(hue, 1, 1), i, 0, H);
            column(wxImage::HSVValue(hue, hsv.saturation, hsv.value), i, 2, H - 4);
        }
    }
}

void wxZeColourLevelCtrl::SyncFromColour()
{
    if (m_Component >= RED && m_Component <= ALPHA)
    {
        const unsigned char bytes[] = {m_Colour.Red(), m_Colour.Green(), m_Colour.Blue(),
                                       m_Colour.Alpha()};
        // Relies on RED, GREEN, BLUE and ALPHA being 0 to 3 in this order.
        m_Value = bytes[m_Component];
        unsigned char start[] = {bytes[0], bytes[1], bytes[2], bytes[3]};
        unsigned char end[] = {bytes[0], bytes[1], bytes[2], bytes[3]};
        // The ramp varies this component alone: for green in (10, 20, 30) it runs from (10, 0, 30)
        // to (10, 255, 30).
        start[m_Component] = static_cast<unsigned char>(m_Min);
        end[m_Component] = static_cast<unsigned char>(m_Max);
        m_StartColour.Set(start[0], start[1], start[2], start[3]);
        m_EndColour.Set(end[0], end[1], end[2], end[3]);
    }
    else if (m_Component >= HUE && m_Component <= VALUE)
    {
        // The factor is 360, although SetHue divides by 359: position 180 becomes 0.5014, then
        // 180.5, truncated to 180 again, and the held 0.998 gives 359.28, thus 359. Rounding to
        // RGB bytes in between can still shift the result.
        if (m_Component == HUE)
            m_Value = static_cast<int>((m_Max + 1) * m_HSV.hue);
        else if (m_Component == SATURATION)
            m_Value = static_cast<int>(m_Max * m_HSV.saturation);
        else
            m_Value = static_cast<int>(m_Max * m_HSV.value);
        // A missing pattern is reported at once.
        if (m_Pattern.IsOk())
            m_bPatternStale = true;
        else
            UpdatePattern();
    }
    Refresh();
}

const wxBitmap& wxZeColourLevelCtrl::GetPattern() const
{
    // Repainting waits until the bitmap is wanted, so several colour changes between two paints
    // cost one update. The cast is needed because the update changes members from a const method.
    if (m_bPatternStale)
        const_cast<wxZeColourLevelCtrl*>(this)->UpdatePattern();
    return m_Pattern;
}

void wxZeColourLevelCtrl::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    const int P = GetValuePixel();

    DrawFrame(dc);

    // The ramp takes red, green and blue only: the alpha control's is flat.
    if (m_StartColour.IsOk() && m_EndColour.IsOk())
        dc.GradientFillLinear(wxRect(0, 0, W, H), Opaque(m_StartColour), Opaque(m_EndColour),
                              wxRIGHT);
    // Drawn after the gradient and with its mask or alpha, so that the alpha control's
    // checkerboard blends over the flat colour.
    if (m_Pattern.IsOk() && (m_Component == ALPHA || m_ColourMode == 1))
        dc.DrawBitmap(GetPattern(), 0, 0, true);

    // Two triangles point at the value's pixel from below and above; with P 50 and H 20 the lower
    // one is (50, 16), (46, 20), (54, 20). Their fills and outlines are opposite black and white,
    // so the marker shows on dark and light ramps.
    const wxPoint lower[] = {wxPoint(P, H - 4), wxPoint(P - 4, H), wxPoint(P + 4, H)};
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawPolygon(3, lower, 0, 0, wxODDEVEN_RULE);
    const wxPoint upper[] = {wxPoint(P, 4), wxPoint(P - 4, 0), wxPoint(P + 4, 0)};
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawPolygon(3, upper, 0, 0, wxODDEVEN_RULE);

    wxString text;
    if (!m_bInitialised)
    {
        text = wxT("need init");
        dc.SetTextForeground(wxColour(155, 0, 0));
    }
    else
    {
        if (m_bCaptured)
            text = wxString::Format(wxT("%i"), m_Value);
        dc.SetTextForeground(*wxWHITE);
    }
    if (!text.empty())
    {
        // Set before measuring, since GetTextExtent uses the DC's current font and the centring
        // depends on it.
        dc.SetFont(wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, W / 2 - extent.GetWidth() / 2, H / 2 - extent.GetHeight() / 2);
    }
}
