#include "zeGlowTraceFold.h"

#include <cstring>

namespace
{

// Rows are folded in blocks of 16 pixels (48 bytes, three vectors of 16
// bytes); the pixels of a row past its last whole block one at a time.
constexpr int kBlockPixels = 16;
constexpr int kBlockBytes = 3 * kBlockPixels;

// For each byte of a block, all ones when it is the pixel's first, second or
// third byte.
struct Lanes
{
    unsigned char place[3][kBlockBytes];
    Lanes() : place()
    {
        for (int b = 0; b < kBlockBytes; b++)
            place[b % 3][b] = 0xFF;
    }
};
const Lanes s_Lanes;

// A lit byte: the truncated half of (frame byte + faded trail byte). The sum
// is rounded once to a float, which gives the float of the exact sum rounded
// through a double (a double holds more than twice a float's digits), and
// halving it is exact (or the byte is 0 either way); so this is the byte of
// the half sum taken in double and held as a float.
inline unsigned char LitByte(unsigned char frame, float faded)
{
    const float sum = static_cast<float>(frame) + faded;
    return zeGlowTraceByte(sum * 0.5f);
}

} // namespace

zeGlowTraceFold::zeGlowTraceFold(float threshold, float keep)
    : m_LitFrom(256), m_Keep(keep), m_Kind(Other), m_Multiplier(0)
{
    for (int b = 0; b < 256; b++)
    {
        const float v = static_cast<float>(b / 255.0);
        if (v >= threshold)
        {
            m_LitFrom = b;
            break;
        }
    }
    bool same = true;
    bool zero = true;
    for (int a = 0; a < 256; a++)
    {
        m_Faded[a] = static_cast<float>(a) * keep;
        m_FadedByte[a] = zeGlowTraceByte(m_Faded[a]);
        same = same && m_Faded[a] == static_cast<float>(a);
        zero = zero && m_Faded[a] == 0.0f;
    }
    if (same)
        m_Kind = Keeps;
    else if (zero)
        m_Kind = Clears;
    else if (FindMultiplier())
        m_Kind = Scales;
}

bool zeGlowTraceFold::FindMultiplier()
{
    // Each faded byte f of a byte a asks f <= a x M / 65536 < f + 1; the
    // multiplier is the least M that all bytes allow, when there is one
    // below 65536. Checked against the table all the same.
    if (m_FadedByte[0] != 0)
        return false;
    long lo = 0;
    long hi = 65535;
    for (long a = 1; a < 256; a++)
    {
        const long f = m_FadedByte[a];
        const long least = (f * 65536 + a - 1) / a;
        const long most = ((f + 1) * 65536 - 1) / a;
        lo = least > lo ? least : lo;
        hi = most < hi ? most : hi;
    }
    if (lo > hi)
        return false;
    for (long a = 0; a < 256; a++)
        if (((a * lo) >> 16) != m_FadedByte[a])
            return false;
    m_Multiplier = static_cast<uint16_t>(lo);
    return true;
}

void zeGlowTraceFold::Run(const unsigned char* frame, long framePitch, unsigned char* trail,
                          long trailPitch, int width, int height) const
{
    for (int j = 0; j < height; j++)
        RunRow(frame + j * framePitch, trail + j * trailPitch, width);
}

void zeGlowTraceFold::RunRow(const unsigned char* s, unsigned char* a, int width) const
{
    int i = 0;
    if (m_LitFrom <= 255)
        for (; i + kBlockPixels <= width; i += kBlockPixels, s += kBlockBytes, a += kBlockBytes)
            RunBlock(s, a);
    else
        for (; i + kBlockPixels <= width; i += kBlockPixels, s += kBlockBytes, a += kBlockBytes)
            FadeBlock(a);
    const int litFrom = m_LitFrom;
    for (; i < width; i++, s += 3, a += 3)
    {
        int m = s[2];
        if (s[1] > m)
            m = s[1];
        if (s[0] > m)
            m = s[0];
        const bool lit = m >= litFrom;
        for (int k = 0; k < 3; k++)
            a[k] = lit ? LitByte(s[k], m_Faded[a[k]]) : m_FadedByte[a[k]];
    }
}

void zeGlowTraceFold::FadeBlock(unsigned char* a) const
{
    switch (m_Kind)
    {
        case Keeps:
            break;
        case Clears:
            std::memset(a, 0, kBlockBytes);
            break;
        case Scales:
        {
            const uint32_t multiplier = m_Multiplier;
            for (int b = 0; b < kBlockBytes; b++)
                a[b] = static_cast<unsigned char>((a[b] * multiplier) >> 16);
            break;
        }
        case Other:
            for (int b = 0; b < kBlockBytes; b++)
                a[b] = m_FadedByte[a[b]];
            break;
    }
}

void zeGlowTraceFold::RunBlock(const unsigned char* __restrict s, unsigned char* __restrict a) const
{
    const unsigned char litFrom = static_cast<unsigned char>(m_LitFrom);
    // A block without a lit byte only fades (a trail that keeps fully is
    // passed over).
    unsigned char brightest = 0;
    for (int b = 0; b < kBlockBytes; b++)
        brightest = s[b] > brightest ? s[b] : brightest;
    if (brightest < litFrom)
    {
        FadeBlock(a);
        return;
    }

    // The bytes that reach the threshold, with two clear bytes on each side;
    // then each byte is lit when a byte of its pixel is: the first byte of a
    // pixel looks at itself and the two after it, the second at one byte on
    // either side, the third at itself and the two before it.
    unsigned char hit[kBlockBytes + 4];
    hit[0] = hit[1] = hit[kBlockBytes + 2] = hit[kBlockBytes + 3] = 0;
    for (int b = 0; b < kBlockBytes; b++)
        hit[b + 2] = s[b] >= litFrom ? 0xFF : 0;
    unsigned char lit[kBlockBytes];
    for (int b = 0; b < kBlockBytes; b++)
    {
        const unsigned char first = hit[b + 2] | hit[b + 3] | hit[b + 4];
        const unsigned char second = hit[b + 1] | hit[b + 2] | hit[b + 3];
        const unsigned char third = hit[b] | hit[b + 1] | hit[b + 2];
        lit[b] = (s_Lanes.place[0][b] & first) | (s_Lanes.place[1][b] & second) |
                 (s_Lanes.place[2][b] & third);
    }

    switch (m_Kind)
    {
        case Keeps:
            // Unlit bytes stay; lit ones become the half sum.
            for (int b = 0; b < kBlockBytes; b++)
            {
                const unsigned char half = static_cast<unsigned char>((s[b] + a[b]) >> 1);
                a[b] = static_cast<unsigned char>((half & lit[b]) | (a[b] & ~lit[b]));
            }
            break;
        case Clears:
            // Unlit bytes clear; lit ones become half the frame byte.
            for (int b = 0; b < kBlockBytes; b++)
                a[b] = static_cast<unsigned char>((s[b] >> 1) & lit[b]);
            break;
        case Scales:
        case Other:
            // Both results for every byte (the faded byte is the table's,
            // computed alike), then the lit one where the pixel is lit.
            for (int b = 0; b < kBlockBytes; b++)
            {
                const float faded = static_cast<float>(a[b]) * m_Keep;
                const unsigned char on = LitByte(s[b], faded);
                const unsigned char off = zeGlowTraceByte(faded);
                a[b] = static_cast<unsigned char>((on & lit[b]) | (off & ~lit[b]));
            }
            break;
    }
}
