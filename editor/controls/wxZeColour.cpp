/*
 * Keeps one colour as RGB bytes, fractions, HSV fields and a wxColour, and converts in both
 * directions. A wxColour coming in passes through SetColour, which derives the channels and the
 * HSV fields from its bytes. HSV fields coming in pass through ChannelsFromHSV, which derives the
 * channels and leaves the fields exact; the wxColour is then built last, from the finished bytes.
 */
#include "wxZeColour.h"

#include "foundation/zeCommon.h"

namespace
{
// Truncation toward zero, held inside the target's range (fields outside
// 0 ... 1 must not overflow the conversion).
short ToShort(double x)
{
    // The negated test also catches NaN, which fails the comparison and so lands on -10000 instead
    // of reaching the cast.
    if (!(x > -10000.0))
        return -10000;
    if (x > 10000.0)
        return 10000;
    return static_cast<short>(x);
}

unsigned char ToByte(double x)
{
    if (!(x > 0.0))
        return 0;
    if (x >= 255.0)
        return 255;
    return static_cast<unsigned char>(x);
}
} // namespace

wxZeColour::wxZeColour()
    : m_ColourMode(0), m_dRed(0), m_dGreen(0), m_dBlue(0), m_RGB(0, 0, 0), m_HSV(0, 0, 0),
      m_Alpha(255)
{
    SetColour(wxColour(0, 0, 0, 255));
}

wxZeColour::wxZeColour(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    : m_ColourMode(0), m_dRed(0), m_dGreen(0), m_dBlue(0), m_RGB(0, 0, 0), m_HSV(0, 0, 0),
      m_Alpha(a)
{
    SetColour(wxColour(r, g, b, a));
}

wxZeColour::wxZeColour(const wxColour& colour, int mode)
    : m_ColourMode(mode), m_dRed(0), m_dGreen(0), m_dBlue(0), m_RGB(0, 0, 0), m_HSV(0, 0, 0),
      m_Alpha(colour.IsOk() ? colour.Alpha() : 255)
{
    SetColour(colour);
}

wxZeColour::wxZeColour(double h, double s, double v, unsigned char alpha)
    : m_ColourMode(0), m_dRed(0), m_dGreen(0), m_dBlue(0), m_RGB(0, 0, 0), m_HSV(h, s, v),
      m_Alpha(alpha)
{
    // m_HSV stays as given, so a grey keeps its hue; a pass through SetColour would reset it to 0.
    ChannelsFromHSV();
    m_Colour.Set(m_RGB.red, m_RGB.green, m_RGB.blue, alpha);
}

// The cast selects the constructor with the alpha byte; a plain int 255 would be ambiguous between
// the two. An alpha of 0.5 gives 127.5, stored as 127.
wxZeColour::wxZeColour(double h, double s, double v, double alpha)
    : wxZeColour(h, s, v, static_cast<unsigned char>(255))
{
    const unsigned char a = ToByte(alpha * 255.0);
    m_Alpha = a;
    m_Colour.Set(m_RGB.red, m_RGB.green, m_RGB.blue, a);
}

void wxZeColour::SetColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    m_RGB.red = colour.Red();
    m_RGB.green = colour.Green();
    m_RGB.blue = colour.Blue();
    m_dRed = m_RGB.red / 255.0;
    m_dGreen = m_RGB.green / 255.0;
    m_dBlue = m_RGB.blue / 255.0;
    m_HSV = wxImage::RGBtoHSV(m_RGB);
    m_Colour = colour;
}

void wxZeColour::SetColour(const wxZeColour& other)
{
    if (other.m_ColourMode == 0)
        SetColour(other.m_Colour);
    else if (other.m_ColourMode == 1)
    {
        m_HSV = other.m_HSV;
        ChannelsFromHSV();
        m_Colour.Set(m_RGB.red, m_RGB.green, m_RGB.blue, static_cast<unsigned char>(other.m_Alpha));
    }
}

void wxZeColour::ChannelsFromHSV()
{
    // Every output starts at black: a hue beyond the full turn (an HSV field
    // above 1) would otherwise leave them unset.
    float red = 0, green = 0, blue = 0;
    // A hue of 0.5 gives 179.5, truncated to 179; the full turn 1.0 gives 359.
    HSVToRGB(ToShort(m_HSV.hue * 359), ToShort(m_HSV.saturation * 255), ToShort(m_HSV.value * 255),
             &red, &green, &blue);
    m_dRed = red;
    m_dGreen = green;
    m_dBlue = blue;
    m_RGB.red = ToByte(red * 255);
    m_RGB.green = ToByte(green * 255);
    m_RGB.blue = ToByte(blue * 255);
}

void wxZeColour::HSVToRGB(short hue, short saturation, short value, float* red, float* green,
                          float* blue)
{
    ::HSVtoRGB(hue, saturation, value, red, green, blue);
}
