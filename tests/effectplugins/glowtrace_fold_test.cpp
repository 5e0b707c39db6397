// The glowtrace trail arithmetic on its own: the fold the effect runs on each
// frame against a plain fold written pixel by pixel from the rule, on random
// frames in sequence, for keep factors and thresholds that take every path
// (a trail that keeps, clears or fades; nothing, some or everything lit),
// widths around the fold's blocks of 16 pixels and rows packed or padded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "zeGlowTraceFold.h"

namespace
{

// The rule, one pixel at a time: the smallest lit byte from the threshold,
// the half sum taken in double and held as a float, every result held to a
// byte by truncation.
unsigned char PlainByte(float value)
{
    if (value >= 255.0f)
        return 255;
    if (value > 0.0f)
        return static_cast<unsigned char>(static_cast<int>(value));
    return 0;
}

void PlainFold(float threshold, float keep, const unsigned char* frame, long framePitch,
               unsigned char* trail, long trailPitch, int width, int height)
{
    int litFrom = 256;
    for (int b = 0; b < 256 && litFrom == 256; b++)
        if (static_cast<float>(b / 255.0) >= threshold)
            litFrom = b;
    for (int j = 0; j < height; j++)
        for (int i = 0; i < width; i++)
        {
            const unsigned char* s = frame + j * framePitch + 3 * i;
            unsigned char* a = trail + j * trailPitch + 3 * i;
            const int m = std::max(s[0], std::max(s[1], s[2]));
            for (int k = 0; k < 3; k++)
            {
                const float faded = static_cast<float>(a[k]) * keep;
                a[k] = m >= litFrom ? PlainByte(static_cast<float>((s[k] + double(faded)) * 0.5))
                                    : PlainByte(faded);
            }
        }
}

// A frame of mostly dim bytes with bright pixels, bright runs and, at times,
// bytes of any value.
std::vector<unsigned char> RandomFrame(std::mt19937& random, long pitch, int width, int height)
{
    std::vector<unsigned char> frame(static_cast<size_t>(pitch * height));
    for (unsigned char& b : frame)
        b = static_cast<unsigned char>(random() % 64);
    for (int j = 0; j < height; j++)
    {
        const int kind = static_cast<int>(random() % 4);
        for (int i = 0; i < width; i++)
        {
            unsigned char* p = frame.data() + j * pitch + 3 * i;
            const bool bright = kind == 0   ? random() % 50 == 0
                                : kind == 1 ? (i / 7) % 3 == 0
                                            : false;
            for (int k = 0; k < 3; k++)
            {
                if (bright && random() % 3 != 0)
                    p[k] = static_cast<unsigned char>(200 + random() % 56);
                else if (kind == 2)
                    p[k] = static_cast<unsigned char>(random() % 256);
            }
        }
    }
    return frame;
}

TEST(GlowTraceFold, MatchesAPlainFoldOnRandomFrames)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Keep factors: keeps, clears, fades, brightens, saturates, not a number.
    const float keeps[] = {1.0f, 0.0f, -0.0f, 0.5f, 0.95f, 0.999f, 1.0f + 1.0f / 512.0f,
                           1.5f, 2.0f, 1e30f, inf,  -0.5f, nan};
    // Thresholds: nothing, some or everything lit.
    const float thresholds[] = {0.95f, 0.0f, -1.0f, 0.3f, 0.999f, 1.0f, 1.5f, nan};
    // Widths below, at and past one block of 16 pixels and several blocks.
    const int widths[] = {1, 5, 15, 16, 17, 31, 32, 33, 47, 101};
    std::mt19937 random(33);
    for (const float keep : keeps)
        for (const float threshold : thresholds)
            for (const int width : widths)
                for (const int padding : {0, 1, 5})
                {
                    SCOPED_TRACE(testing::Message()
                                 << "keep " << keep << " threshold " << threshold << " width "
                                 << width << " padding " << padding);
                    const int height = 3;
                    const long pitch = 3L * width + padding;
                    // The trail starts from random bytes; its padding stays.
                    std::vector<unsigned char> fast(static_cast<size_t>(pitch * height));
                    for (unsigned char& b : fast)
                        b = static_cast<unsigned char>(random() % 256);
                    std::vector<unsigned char> plain = fast;
                    const zeGlowTraceFold fold(threshold, keep);
                    for (int f = 0; f < 3; f++)
                    {
                        const std::vector<unsigned char> frame =
                            RandomFrame(random, pitch, width, height);
                        fold.Run(frame.data(), pitch, fast.data(), pitch, width, height);
                        PlainFold(threshold, keep, frame.data(), pitch, plain.data(), pitch, width,
                                  height);
                        ASSERT_EQ(fast, plain) << "after frame " << f;
                    }
                }
}

TEST(GlowTraceFold, KnowsWhatTheKeepFactorDoes)
{
    // The random frames above go through each of these ways (a keep factor
    // that is not a number fades every byte to 0: by a multiplier of 0).
    const std::pair<float, zeGlowTraceFold::Kind> cases[] = {
        {1.0f, zeGlowTraceFold::Keeps},           {0.0f, zeGlowTraceFold::Clears},
        {-0.0f, zeGlowTraceFold::Clears},         {0.5f, zeGlowTraceFold::Scales},
        {0.9f, zeGlowTraceFold::Scales},          {0.95f, zeGlowTraceFold::Scales},
        {1.5f, zeGlowTraceFold::Other},           {2.0f, zeGlowTraceFold::Other},
        {std::nanf(""), zeGlowTraceFold::Scales},
    };
    for (const auto& [keep, kind] : cases)
        EXPECT_EQ(zeGlowTraceFold(0.95f, keep).m_Kind, kind) << keep;
}

TEST(GlowTraceFold, FrameAndTrailRowsMayDifferInLength)
{
    // A packed frame folded into a trail padded to 4 bytes, and the reverse.
    std::mt19937 random(7);
    const int width = 37;
    const int height = 4;
    for (const auto& [framePitch, trailPitch] : {std::pair{111L, 112L}, {112L, 111L}})
    {
        SCOPED_TRACE(framePitch);
        std::vector<unsigned char> fast(static_cast<size_t>(trailPitch * height), 9);
        std::vector<unsigned char> plain = fast;
        const std::vector<unsigned char> frame = RandomFrame(random, framePitch, width, height);
        zeGlowTraceFold(0.5f, 0.75f)
            .Run(frame.data(), framePitch, fast.data(), trailPitch, width, height);
        PlainFold(0.5f, 0.75f, frame.data(), framePitch, plain.data(), trailPitch, width, height);
        EXPECT_EQ(fast, plain);
    }
}

} // namespace
