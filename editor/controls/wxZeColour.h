// One colour held in several forms at once: a wxColour with its alpha, the
// red, green and blue bytes, the same channels as fractions 0 ... 1, and hue,
// saturation and value as fractions (hue 1.0 is a full turn). The colour
// widgets derive from it and read its members directly.
#ifndef ZE_EDITOR_WXZECOLOUR_H
#define ZE_EDITOR_WXZECOLOUR_H

#include <wx/colour.h>
#include <wx/image.h>

class wxZeColour
{
public:
    // Opaque black, RGB mode.
    wxZeColour();
    // The colour (r, g, b) with alpha a, RGB mode.
    wxZeColour(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    wxZeColour(const wxColour& colour, int mode);
    // From hue, saturation and value fractions, with an alpha byte.
    wxZeColour(double h, double s, double v, unsigned char alpha);
    // From hue, saturation and value fractions, with an alpha fraction
    // (clamped to 0 ... 1).
    wxZeColour(double h, double s, double v, double alpha);
    virtual ~wxZeColour() {}

    void SetColour(const wxColour& colour);
    // Takes the other colour in the form of its mode: its wxColour in RGB
    // mode, its HSV fields and its alpha in HSV mode. This colour's mode stays.
    void SetColour(const wxZeColour& other);

    double GetRed() const { return m_dRed; }
    double GetGreen() const { return m_dGreen; }
    double GetBlue() const { return m_dBlue; }
    unsigned char Red() const { return m_RGB.red; }
    unsigned char Green() const { return m_RGB.green; }
    unsigned char Blue() const { return m_RGB.blue; }
    int GetAlpha() const { return m_Alpha; }
    double GetHue() const { return m_HSV.hue; }
    double GetSaturation() const { return m_HSV.saturation; }
    double GetBrightness() const { return m_HSV.value; }
    int GetColourMode() const { return m_ColourMode; }

    // Hue in degrees 0 ... 360, saturation and value 0 ... 255; the results are
    // fractions 0 ... 1. A hue outside -59 ... 360 leaves the results as they
    // were.
    static void HSVToRGB(short hue, short saturation, short value, float* red, float* green,
                         float* blue);

protected:
    // The channels (fractions, bytes) from m_HSV.
    void ChannelsFromHSV();

    int m_ColourMode; // 0 RGB, 1 HSV
    wxColour m_Colour;
    double m_dRed;
    double m_dGreen;
    double m_dBlue;
    wxImage::RGBValue m_RGB;
    wxImage::HSVValue m_HSV;
    int m_Alpha;
};

#endif
