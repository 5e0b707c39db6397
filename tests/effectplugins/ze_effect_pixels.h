// Reading back what an effect plug-in drew on the rig's frame, as a gtest
// assertion.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "effectplugins/ze_effect_rig.h"

namespace zetest
{

// Whether the pixel at (x, y) of the rig's frame is the colour, each channel
// to within tolerance levels.
inline ::testing::AssertionResult PixelNear(EffectRig& rig, int x, int y, int r, int g, int b,
                                            int tolerance)
{
    unsigned char p[4];
    rig.Pixel(x, y, p);
    if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
        std::abs(p[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " "
           << int(p[2]) << ", not " << r << " " << g << " " << b;
}

} // namespace zetest
