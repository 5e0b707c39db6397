/*
 * Checks small shared helpers: colour conversion from hue, saturation and value, random numbers,
 * the version string and a few calls that are only made to see that they return.
 */
#include "foundation/zeCommon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{

TEST(Common, HSVtoRGB)
{
    struct
    {
        // Hue is in degrees from 0 to 360, the other two run to 255, and results lie between 0 and
        // 1. Hue 30 is halfway from red to yellow, hence green 0.5; with saturation 0 the hue has
        // no effect.
        short h, s, v;
        float r, g, b;
    } const cases[] = {
        {0, 255, 255, 1, 0, 0},
        {60, 255, 255, 1, 1, 0},
        {120, 255, 255, 0, 1, 0},
        {180, 255, 255, 0, 1, 1},
        {240, 255, 255, 0, 0, 1},
        {300, 255, 255, 1, 0, 1},
        {360, 255, 255, 1, 0, 0},
        {30, 255, 255, 1, 0.5f, 0},
        {0, 0, 128, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f},
        {200, 0, 128, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f},
        {0, 255, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        float r = -1, g = -1, b = -1;
        HSVtoRGB(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5) << c.h << "," << c.s << "," << c.v;
        EXPECT_NEAR(g, c.g, 1e-5) << c.h << "," << c.s << "," << c.v;
        EXPECT_NEAR(b, c.b, 1e-5) << c.h << "," << c.s << "," << c.v;
    }
    // Hues outside 0 to 360 are not wrapped; the outputs keep the values they had before the call.
    for (short h : {400, -60, 720})
    {
        float r = 0.25f, g = 0.5f, b = 0.75f;
        HSVtoRGB(h, 255, 255, &r, &g, &b);
        EXPECT_EQ(r, 0.25f) << h;
        EXPECT_EQ(g, 0.5f) << h;
        EXPECT_EQ(b, 0.75f) << h;
    }
}

TEST(Common, RandomRanges)
{
    srand(12345);
    std::set<int> seen;
    for (int i = 0; i < 20000; i++)
    {
        float f = zerand();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        int r = zeRand(10);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 9);
        seen.insert(r);
        ASSERT_EQ(zeRand(1), 0);
        ASSERT_EQ(zeRand(0), 0);
    }
    // The upper bound is exclusive, so zeRand(10) must produce each of 0 to 9 over the 20000
    // draws.
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Common, VersionAndNoOps)
{
    EXPECT_EQ(zeGetVersionStr(), "0.9.1.0");
    zeColor4f(1, 2, 3, 4);
    zeNormal3f(1, 2, 3);
    zeColor3f(1, 2, 3);
}

} // namespace
