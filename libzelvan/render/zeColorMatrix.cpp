/*
 * Builds 4 x 4 colour matrices by composing elementary changes. The Set... methods and the step
 * methods fill m_ChgMatrix, and ApplyChgMatrix multiplies it onto m_Matrix through m_TmpMatrix, so
 * a change has no effect until it is applied and the next one overwrites it. In the two derived
 * classes Init only stores ranges; Update turns factors into values, resets the working matrix to
 * the identity and runs the steps in a fixed order. That order matters because matrix products do
 * not commute.
 */
#include "render/zeColorMatrix.h"

#include <cmath>

namespace
{

// The three weights sum to 1, so a grey (v, v, v) has luminance v. SaturateMatrix and XFormPoint
// rely on this.
const float kRw = 0.3086f;
const float kGw = 0.6094f;
const float kBw = 0.0820f;

// Sets all 16 elements of a matrix from its rows.
void SetRows(float* m, const float rows[4][4])
{
    // The tables are written row by row, but MatIdx stores column by column: rows[3][0] lands at
    // index 3 and rows[0][3] at index 12.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            m[zeColorMatrix::MatIdx(i, j)] = rows[i][j];
}

} // namespace

// ---- zeColorMatrix -------------------------------------------------------------------

zeColorMatrix::zeColorMatrix()
{
    ZeroMatrix();
    for (int k = 0; k < 16; k++)
    {
        m_ChgMatrix[k] = 0.0f;
        m_TmpMatrix[k] = 0.0f;
    }
}

zeColorMatrix::~zeColorMatrix() {}

void zeColorMatrix::Init() {}

void zeColorMatrix::Finish() {}

void zeColorMatrix::ZeroMatrix()
{
    for (int k = 0; k < 16; k++)
        m_Matrix[k] = 0.0f;
}

void zeColorMatrix::IdentityMatrix()
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            m_Matrix[MatIdx(i, j)] = i == j ? 1.0f : 0.0f;
}

// Only the working matrix is taken over; the change matrix of this object stays as it was.
void zeColorMatrix::Copy(zeColorMatrix& other)
{
    for (int k = 0; k < 16; k++)
        m_Matrix[k] = other.m_Matrix[k];
}

void zeColorMatrix::Multiply(zeColorMatrix& other)
{
    // The factor is copied before the product starts, so multiplying a matrix by itself works and
    // gives its square. Any change matrix set earlier is lost.
    for (int k = 0; k < 16; k++)
        m_ChgMatrix[k] = other.m_Matrix[k];
    ApplyChgMatrix();
}

void zeColorMatrix::SetXRotateMatrix(float rs, float rc)
{
    const float rows[4][4] = {{1, 0, 0, 0}, {0, rc, rs, 0}, {0, -rs, rc, 0}, {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
}

void zeColorMatrix::SetYRotateMatrix(float rs, float rc)
{
    const float rows[4][4] = {{rc, 0, -rs, 0}, {0, 1, 0, 0}, {rs, 0, rc, 0}, {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
}

void zeColorMatrix::SetZRotateMatrix(float rs, float rc)
{
    const float rows[4][4] = {{rc, rs, 0, 0}, {-rs, rc, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
}

void zeColorMatrix::SetZShearMatrix(float dx, float dy)
{
    const float rows[4][4] = {{1, 0, dx, 0}, {0, 1, dy, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
}

// Each element is row j of the working matrix times column i of the change matrix.
void zeColorMatrix::ApplyChgMatrix()
{
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum = sum + m_Matrix[MatIdx(j, k)] * m_ChgMatrix[MatIdx(k, i)];
            // The sums go to a scratch matrix because the later ones still read the old elements
            // of m_Matrix.
            m_TmpMatrix[MatIdx(j, i)] = sum;
        }
    for (int k = 0; k < 16; k++)
        m_Matrix[k] = m_TmpMatrix[k];
}

void zeColorMatrix::XFormPoint(float& x, float& y, float& z)
{
    float* out[3] = {&x, &y, &z};
    for (int j = 0; j < 3; j++)
    {
        float v = kRw * m_Matrix[MatIdx(0, j)];
        v = v + kGw * m_Matrix[MatIdx(1, j)];
        v = v + kBw * m_Matrix[MatIdx(2, j)];
        // The weights count as a point with a fourth component of 1, so the offset row is added
        // unweighted.
        v = v + m_Matrix[MatIdx(3, j)];
        *out[j] = v;
    }
}

// ---- zeHueSatIntMatrix ---------------------------------------------------------------

zeHueSatIntMatrix::zeHueSatIntMatrix()
    : m_bPreserveLum(1), m_Intensity(0.0f), m_Saturation(0.0f), m_Hue(0.0f), m_IntensityMin(0.0f),
      m_IntensityMax(0.0f), m_SaturationMin(0.0f), m_SaturationMax(0.0f), m_HueMin(0.0f),
      m_HueMax(0.0f)
{
}

zeHueSatIntMatrix::~zeHueSatIntMatrix()
{
    // The qualified name fixes the call to this class's version, without virtual dispatch.
    zeHueSatIntMatrix::Finish();
}

void zeHueSatIntMatrix::Init(unsigned int preserveLum, float intensityMin, float intensityMax,
                             float saturationMin, float saturationMax, float hueMin, float hueMax)
{
    zeColorMatrix::Init();
    m_bPreserveLum = preserveLum;
    m_IntensityMin = intensityMin;
    m_IntensityMax = intensityMax;
    m_SaturationMin = saturationMin;
    m_SaturationMax = saturationMax;
    m_HueMin = hueMin;
    m_HueMax = hueMax;
}

void zeHueSatIntMatrix::Finish()
{
    zeColorMatrix::Finish();
}

void zeHueSatIntMatrix::Update(float i, float s, float h)
{
    // A range of 0 to 2 with factor 0.5 gives 1, and factor 1.5 extrapolates to 3.
    m_Intensity = m_IntensityMin + (m_IntensityMax - m_IntensityMin) * i;
    m_Saturation = m_SaturationMin + (m_SaturationMax - m_SaturationMin) * s;
    m_Hue = m_HueMin + (m_HueMax - m_HueMin) * h;
    // With an intensity of 0 the point from XFormPoint would be (0, 0, 0), and HueRotateMatrix
    // would divide 0 by 0. The floor also replaces negative intensities.
    if (static_cast<double>(m_Intensity) < 0.001)
        m_Intensity = 0.001f;

    IdentityMatrix();
    IntensityMatrix();
    SaturateMatrix();
    if (m_bPreserveLum != 0)
        HueRotateMatrix();
    else
        SimpleHueRotateMatrix();
}

void zeHueSatIntMatrix::IntensityMatrix()
{
    const float v = m_Intensity;
    const float rows[4][4] = {{v, 0, 0, 0}, {0, v, 0, 0}, {0, 0, v, 0}, {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
    ApplyChgMatrix();
}

// Blends each colour with its own luminance. At s = 1 the matrix is the identity; at s = 0 the
// three colour columns are equal, so r, g and b all become the luminance. Each colour column sums
// to 1, which leaves greys unchanged, and s above 1 pushes colours away from grey.
void zeHueSatIntMatrix::SaturateMatrix()
{
    const float s = m_Saturation;
    const float a = 1.0f - s;
    const float rows[4][4] = {{a * kRw + s, a * kRw, a * kRw, 0},
                              {a * kGw, a * kGw + s, a * kGw, 0},
                              {a * kBw, a * kBw, a * kBw + s, 0},
                              {0, 0, 0, 1}};
    SetRows(m_ChgMatrix, rows);
    ApplyChgMatrix();
}

// Moves the grey axis onto the third axis, shears, rotates there, then takes the moves back in
// reverse order. Every step must be applied before the next is set, as they share the change
// matrix.
void zeHueSatIntMatrix::HueRotateMatrix()
{
    // Turn the grey axis onto the third axis.
    const float mag2 = std::sqrt(2.0f);
    const float xrs = 1.0f / mag2;
    const float xrc = 1.0f / mag2;
    SetXRotateMatrix(xrs, xrc);
    ApplyChgMatrix();

    // The angles follow from the grey (1, 1, 1): the first turn takes it to (1, 0, sqrt 2), this
    // one to (0, 0, sqrt 3). The sine is -1 / sqrt 3 and the cosine sqrt 2 / sqrt 3, whose squares
    // sum to 1.
    const float mag3 = std::sqrt(3.0f);
    const float yrs = -1.0f / mag3;
    const float yrc = static_cast<float>(1.4142135623730951 / static_cast<double>(mag3));
    SetYRotateMatrix(yrs, yrc);
    ApplyChgMatrix();

    // Shear so that colours of equal luminance share the third coordinate.
    float lx = 0.0f;
    float ly = 0.0f;
    float lz = 0.0f;
    // Reads the working matrix, so it must run after both turns and before the shear is applied.
    XFormPoint(lx, ly, lz);
    const float zsx = lx / lz;
    const float zsy = ly / lz;
    SetZShearMatrix(zsx, zsy);
    ApplyChgMatrix();

    // Rotate the hue.
    const double hue = static_cast<double>(m_Hue);
    SetZRotateMatrix(static_cast<float>(std::sin(hue)), static_cast<float>(std::cos(hue)));
    ApplyChgMatrix();

    // Undo the shear and the turns.
    SetZShearMatrix(-zsx, -zsy);
    // The last change is undone first. Negated shear factors give the inverse shear, and a negated
    // sine with the same cosine gives the inverse turn.
    ApplyChgMatrix();
    SetYRotateMatrix(-yrs, yrc);
    ApplyChgMatrix();
    SetXRotateMatrix(-xrs, xrc);
    ApplyChgMatrix();
}

// The same turns without the shear, so r + g + b is kept rather than the weighted luminance. A hue
// of 2 pi / 3 takes red (1, 0, 0) to green (0, 1, 0).
void zeHueSatIntMatrix::SimpleHueRotateMatrix()
{
    const float mag2 = std::sqrt(2.0f);
    const float xrs = 1.0f / mag2;
    const float xrc = 1.0f / mag2;
    SetXRotateMatrix(xrs, xrc);
    ApplyChgMatrix();

    const float mag3 = std::sqrt(3.0f);
    const float yrs = -1.0f / mag3;
    const float yrc = static_cast<float>(1.4142135623730951 / static_cast<double>(mag3));
    SetYRotateMatrix(yrs, yrc);
    ApplyChgMatrix();

    const double hue = static_cast<double>(m_Hue);
    SetZRotateMatrix(static_cast<float>(std::sin(hue)), static_cast<float>(std::cos(hue)));
    ApplyChgMatrix();

    SetYRotateMatrix(-yrs, yrc);
    ApplyChgMatrix();
    SetXRotateMatrix(-xrs, xrc);
    ApplyChgMatrix();
}

// ---- zeBrightContMatrix --------------------------------------------------------------

zeBrightContMatrix::zeBrightContMatrix()
    : m_Brightness(0.0f), m_Contrast(0.0f), m_BrightnessMin(0.0f), m_BrightnessMax(0.0f),
      m_ContrastMin(0.0f), m_ContrastMax(0.0f)
{
}

zeBrightContMatrix::~zeBrightContMatrix()
{
    zeBrightContMatrix::Finish();
}

void zeBrightContMatrix::Init(float brightnessMin, float brightnessMax, float contrastMin,
                              float contrastMax)
{
    zeColorMatrix::Init();
    m_BrightnessMin = brightnessMin;
    m_BrightnessMax = brightnessMax;
    m_ContrastMin = contrastMin;
    m_ContrastMax = contrastMax;
}

void zeBrightContMatrix::Finish()
{
    zeColorMatrix::Finish();
}

void zeBrightContMatrix::Update(float b, float c)
{
    m_Brightness = m_BrightnessMin + (m_BrightnessMax - m_BrightnessMin) * b;
    m_Contrast = m_ContrastMin + (m_ContrastMax - m_ContrastMin) * c;
    // Contrast comes second, so it scales the brightness offset too: brightness 0.1 and contrast 2
    // give a total offset of 0.1 * 2 - 0.5 = -0.3.
    IdentityMatrix();
    BrightnessMatrix();
    ContrastMatrix();
}

void zeBrightContMatrix::BrightnessMatrix()
{
    const float v = m_Brightness;
    const float rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {v, v, v, 1}};
    SetRows(m_ChgMatrix, rows);
    ApplyChgMatrix();
}

void zeBrightContMatrix::ContrastMatrix()
{
    const float k = m_Contrast;
    // The offset keeps 0.5 in place: with k = 2 it is -0.5, so 0.5 stays 0.5 and 0.75 becomes 1.
    const float o = (1.0f - k) * 0.5f;
    const float rows[4][4] = {{k, 0, 0, 0}, {0, k, 0, 0}, {0, 0, k, 0}, {o, o, o, 1}};
    SetRows(m_ChgMatrix, rows);
    ApplyChgMatrix();
}
