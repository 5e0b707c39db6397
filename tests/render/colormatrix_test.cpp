// Colour matrices: storage and composition, intensity, saturation and hue
// rotation about the grey axis, brightness and contrast.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "render/zeColorMatrix.h"

namespace
{

const float kRw = 0.3086f;
const float kGw = 0.6094f;
const float kBw = 0.0820f;
const float kPi = 3.14159265f;

using Colour = std::array<float, 3>;

// The image of the colour (r, g, b, 1) as a row vector.
Colour Apply(const zeColorMatrix& m, Colour c)
{
    Colour out;
    for (int j = 0; j < 3; j++)
        out[j] = c[0] * m.m_Matrix[zeColorMatrix::MatIdx(0, j)] +
                 c[1] * m.m_Matrix[zeColorMatrix::MatIdx(1, j)] +
                 c[2] * m.m_Matrix[zeColorMatrix::MatIdx(2, j)] +
                 m.m_Matrix[zeColorMatrix::MatIdx(3, j)];
    return out;
}

float Luminance(Colour c)
{
    return kRw * c[0] + kGw * c[1] + kBw * c[2];
}

void ExpectIdentity(const zeColorMatrix& m, float tolerance, const char* what)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(m.m_Matrix[zeColorMatrix::MatIdx(i, j)], i == j ? 1.0f : 0.0f, tolerance)
                << what << " at (" << i << "," << j << ")";
}

void ExpectColour(Colour got, Colour want, float tolerance, const char* what)
{
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(got[k], want[k], tolerance) << what << " component " << k;
}

const Colour kColours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0.5f, 0.9f}, {0.8f, 0.3f, 0.1f}};

TEST(ColorMatrix, StorageAndComposition)
{
    zeColorMatrix m;
    for (float v : m.m_Matrix)
        EXPECT_EQ(v, 0.0f);

    // Element (row i, column j) at i + 4 j; changes append on the right.
    m.IdentityMatrix();
    m.SetZShearMatrix(0.25f, -0.5f);
    m.ApplyChgMatrix();
    EXPECT_EQ(m.m_Matrix[8], 0.25f);
    EXPECT_EQ(m.m_Matrix[9], -0.5f);
    ExpectColour(Apply(m, {0.1f, 0.2f, 1.0f}), {0.1f, 0.2f, 1.0f + 0.025f - 0.1f}, 1e-6f, "shear");

    // The luminance point of the identity, whatever the arguments held.
    m.IdentityMatrix();
    float x = 9.0f, y = 9.0f, z = 9.0f;
    m.XFormPoint(x, y, z);
    EXPECT_FLOAT_EQ(x, kRw);
    EXPECT_FLOAT_EQ(y, kGw);
    EXPECT_FLOAT_EQ(z, kBw);

    // Products with the identity and with zero; Copy takes the working matrix.
    zeColorMatrix a;
    a.IdentityMatrix();
    a.SetZRotateMatrix(std::sin(0.3f), std::cos(0.3f));
    a.ApplyChgMatrix();
    zeColorMatrix identity;
    identity.IdentityMatrix();
    zeColorMatrix b;
    b.Copy(a);
    b.Multiply(identity);
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(b.m_Matrix[k], a.m_Matrix[k]);
    zeColorMatrix zero;
    b.Multiply(zero);
    for (float v : b.m_Matrix)
        EXPECT_EQ(v, 0.0f);
}

TEST(ColorMatrix, IntensityAndSaturation)
{
    // Neutral settings give the identity with either hue method, and so does
    // a full turn of hue.
    for (unsigned int preserve : {0u, 1u})
    {
        zeHueSatIntMatrix m;
        m.Init(preserve, 0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f * kPi);
        m.Update(0.5f, 0.5f, 0.0f);
        ExpectIdentity(m, 1e-5f, preserve ? "preserving" : "simple");
        m.Update(0.5f, 0.5f, 1.0f);
        ExpectIdentity(m, 1e-5f, preserve ? "preserving, 2 pi" : "simple, 2 pi");
    }

    zeHueSatIntMatrix m;
    m.Init(1, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, kPi);
    // Saturation 0: every colour becomes the grey of its luminance.
    m.Update(1.0f, 0.0f, 0.0f);
    for (const Colour& c : kColours)
    {
        const float l = Luminance(c);
        ExpectColour(Apply(m, c), {l, l, l}, 1e-5f, "grey");
    }
    // Intensity scales; an intensity of 0 or below becomes 0.001.
    m.Update(0.5f, 1.0f, 0.0f);
    ExpectColour(Apply(m, {0.2f, 0.4f, 0.8f}), {0.1f, 0.2f, 0.4f}, 1e-5f, "half");
    m.Init(1, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, kPi);
    m.Update(0.25f, 1.0f, 0.0f);
    EXPECT_EQ(m.m_Intensity, 0.001f);
    ExpectColour(Apply(m, {1.0f, 1.0f, 1.0f}), {0.001f, 0.001f, 0.001f}, 1e-6f, "floor");
}

TEST(ColorMatrix, HueRotationKeepsLuminanceOnlyWhenPreserving)
{
    const float hues[] = {0.5f, 1.5f, 2.0f, 3.0f, 4.5f};
    float simpleDrift = 0.0f;
    for (float hue : hues)
        for (const Colour& c : kColours)
        {
            zeHueSatIntMatrix preserving;
            preserving.Init(1, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, hue);
            preserving.Update(0.0f, 0.0f, 1.0f);
            const Colour p = Apply(preserving, c);
            EXPECT_NEAR(Luminance(p), Luminance(c), 1e-5f) << "hue " << hue;

            zeHueSatIntMatrix simple;
            simple.Init(0, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, hue);
            simple.Update(0.0f, 0.0f, 1.0f);
            const Colour s = Apply(simple, c);
            simpleDrift = std::max(simpleDrift, std::fabs(Luminance(s) - Luminance(c)));

            // Both turn about the grey axis: the colour changes, grey stays.
            EXPECT_GT(std::fabs(p[0] - c[0]) + std::fabs(p[1] - c[1]) + std::fabs(p[2] - c[2]),
                      0.01f);
            ExpectColour(Apply(preserving, {0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}, 1e-5f,
                         "grey, preserving");
            ExpectColour(Apply(simple, {0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}, 1e-5f,
                         "grey, simple");
        }
    EXPECT_GT(simpleDrift, 0.05f);
}

TEST(ColorMatrix, BrightnessAndContrast)
{
    zeBrightContMatrix m;
    m.Init(-1.0f, 1.0f, 0.0f, 2.0f);
    m.Update(0.5f, 0.5f); // brightness 0, contrast 1
    ExpectIdentity(m, 0.0f, "neutral");

    const struct
    {
        float b, c; // factors
        float brightness, contrast;
    } points[] = {{0.6f, 0.5f, 0.2f, 1.0f}, {0.5f, 1.0f, 0.0f, 2.0f}, {0.25f, 0.75f, -0.5f, 1.5f}};
    for (const auto& p : points)
    {
        m.Update(p.b, p.c);
        EXPECT_FLOAT_EQ(m.m_Brightness, p.brightness);
        EXPECT_FLOAT_EQ(m.m_Contrast, p.contrast);
        for (const Colour& c : kColours)
        {
            Colour want;
            for (int k = 0; k < 3; k++)
                want[k] = (c[k] + p.brightness - 0.5f) * p.contrast + 0.5f;
            ExpectColour(Apply(m, c), want, 1e-5f, "brightness/contrast");
        }
    }

    // Contrast 0: grey whatever the brightness.
    for (float b : {0.0f, 0.3f, 1.0f})
    {
        m.Update(b, 0.0f);
        for (const Colour& c : kColours)
            ExpectColour(Apply(m, c), {0.5f, 0.5f, 0.5f}, 1e-6f, "no contrast");
    }
}

} // namespace
