// The light-trail arithmetic of the glowtrace effect, on plain byte rows:
// one frame folded into the trail. Kept apart from the effect object so that
// tests and benchmarks can run it on their own buffers.
//
// Both buffers (which do not overlap) hold three bytes a pixel, rows one
// after the other, each row starting `pitch` bytes after the previous one.
// Bytes between a row's last pixel and the next row are not touched. A pixel
// whose brightest byte, as a fraction of 255, reaches the threshold is lit:
// every byte of the trail becomes the truncated half of (frame byte + trail
// byte x keep). Every other pixel keeps only its faded trail: trail byte x
// keep, truncated. All results are held to 0..255; a threshold that is not a
// number lights nothing, a keep factor that is not a number clears the trail.
//
// Rows are taken in blocks of 16 pixels by loops over bytes without
// branches, which the compiler turns into vector code; a block without a
// lit byte is passed over when the trail keeps fully.
#pragma once

#include <cstdint>

struct zeGlowTraceFold
{
    // The tables of one fold: threshold and keep factor as they apply to
    // single bytes.
    zeGlowTraceFold(float threshold, float keep);

    void Run(const unsigned char* frame, long framePitch, unsigned char* trail, long trailPitch,
             int width, int height) const;

    // What the keep factor does to every trail byte: keeps it as it is,
    // clears it, scales it (the faded byte is the high half of the byte
    // times a 16-bit multiplier), or anything else (the table is read).
    enum Kind
    {
        Keeps,
        Clears,
        Scales,
        Other
    };

    // The smallest byte that is lit (256: none).
    int m_LitFrom;
    float m_Keep;
    // Trail byte -> trail byte x keep, as the float the lit pixels add to
    // the frame byte and as the byte an unlit pixel keeps.
    float m_Faded[256];
    unsigned char m_FadedByte[256];
    Kind m_Kind;
    uint16_t m_Multiplier;

private:
    // Whether a 16-bit multiplier gives the table's faded bytes (and sets it).
    bool FindMultiplier();
    void RunRow(const unsigned char* frame, unsigned char* trail, int width) const;
    // 16 pixels with a lit byte somewhere (the smallest lit byte is at most
    // 255).
    void RunBlock(const unsigned char* __restrict frame, unsigned char* __restrict trail) const;
    // 16 pixels none of which is lit.
    void FadeBlock(unsigned char* trail) const;
};

// A float held to a byte: truncated toward zero, then kept within 0..255
// (not a number gives 0).
inline unsigned char zeGlowTraceByte(float value)
{
    if (value >= 255.0f)
        return 255;
    if (value > 0.0f)
        return static_cast<unsigned char>(static_cast<int>(value));
    return 0;
}
