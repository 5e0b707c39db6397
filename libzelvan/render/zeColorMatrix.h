// Colour-transform matrices built on the processor, for shaders and image
// filters that take a 4 x 4 colour matrix.
//
// A matrix is 16 floats; element (row i, column j) is stored at i + 4 * j
// (MatIdx). A colour is the row vector (r, g, b, 1): component j of its image
// is r * M(0, j) + g * M(1, j) + b * M(2, j) + M(3, j). Changes append on the
// right: applying a change matrix C makes the working matrix M * C, so the
// change acts after everything already in M.
//
// zeColorMatrix holds the working matrix and composes elementary changes onto
// it (rotations about the colour axes, a shear, another matrix).
// zeHueSatIntMatrix scales intensity, sets saturation and rotates hue about
// the grey axis; zeBrightContMatrix adds brightness and scales contrast about
// 0.5. Luminance weights: red 0.3086, green 0.6094, blue 0.0820.
//
// Use: construct, Init with the ranges, Update with factors (0 gives the
// minimum, 1 the maximum; not clamped) and read m_Matrix. Update always
// starts from the identity. No GL, files or log.
#ifndef ZE_RENDER_ZECOLORMATRIX_H
#define ZE_RENDER_ZECOLORMATRIX_H

class zeColorMatrix
{
public:
    // The working matrix all zeros.
    zeColorMatrix();
    virtual ~zeColorMatrix();

    // Nothing.
    virtual void Init();
    virtual void Finish();

    void ZeroMatrix();
    void IdentityMatrix();
    // The working matrix becomes a copy of the other's working matrix.
    void Copy(zeColorMatrix& other);
    // M <- M * other.
    void Multiply(zeColorMatrix& other);

    // Set the change matrix only (apply it with ApplyChgMatrix). rs and rc
    // are the sine and cosine of the angle, taken as given.
    void SetXRotateMatrix(float rs, float rc);
    void SetYRotateMatrix(float rs, float rc);
    void SetZRotateMatrix(float rs, float rc);
    // Shears the third axis by the first two: z += dx * x + dy * y.
    void SetZShearMatrix(float dx, float dy);
    // M <- M * change matrix.
    void ApplyChgMatrix();

    // The image of the luminance weights (0.3086, 0.6094, 0.0820, 1) under
    // the working matrix; the incoming values are not read.
    void XFormPoint(float& x, float& y, float& z);

    static int MatIdx(int i, int j) { return i + 4 * j; }

    float m_Matrix[16];
    float m_ChgMatrix[16];
    float m_TmpMatrix[16];
};

class zeHueSatIntMatrix : public zeColorMatrix
{
public:
    // Luminance-preserving hue rotation; ranges all 0.
    zeHueSatIntMatrix();
    ~zeHueSatIntMatrix() override;

    using zeColorMatrix::Init;
    // The hue method (non-zero: keeps the weighted luminance of colours) and
    // the ranges; the hue in radians.
    void Init(unsigned int preserveLum, float intensityMin, float intensityMax, float saturationMin,
              float saturationMax, float hueMin, float hueMax);
    void Finish() override;

    // Interpolates intensity, saturation and hue from the factors (an
    // intensity below 0.001 becomes 0.001) and rebuilds the matrix: identity,
    // intensity, saturation, hue rotation.
    void Update(float i, float s, float h);

    void IntensityMatrix();
    void SaturateMatrix();
    // Rotation about the grey axis with the space sheared so that colours of
    // equal luminance stay equal in luminance.
    void HueRotateMatrix();
    // Rotation about the grey axis only.
    void SimpleHueRotateMatrix();

    unsigned int m_bPreserveLum;
    float m_Intensity;
    float m_Saturation;
    float m_Hue;
    float m_IntensityMin;
    float m_IntensityMax;
    float m_SaturationMin;
    float m_SaturationMax;
    float m_HueMin;
    float m_HueMax;
};

class zeBrightContMatrix : public zeColorMatrix
{
public:
    // Ranges all 0.
    zeBrightContMatrix();
    ~zeBrightContMatrix() override;

    using zeColorMatrix::Init;
    void Init(float brightnessMin, float brightnessMax, float contrastMin, float contrastMax);
    void Finish() override;

    // Interpolates brightness and contrast from the factors and rebuilds the
    // matrix: identity, brightness (added to r, g, b), contrast (scaled about
    // 0.5).
    void Update(float b, float c);

    void BrightnessMatrix();
    void ContrastMatrix();

    float m_Brightness;
    float m_Contrast;
    float m_BrightnessMin;
    float m_BrightnessMax;
    float m_ContrastMin;
    float m_ContrastMax;
};

#endif
