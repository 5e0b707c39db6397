#include "zeGlowTraceFold.h"

zeGlowTraceFold::zeGlowTraceFold(float threshold, float keep) : m_LitFrom(256), m_Keep(keep)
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
    for (int a = 0; a < 256; a++)
    {
        m_Faded[a] = static_cast<float>(a) * keep;
        m_FadedByte[a] = zeGlowTraceByte(m_Faded[a]);
    }
}

void zeGlowTraceFold::Run(const unsigned char* frame, long framePitch, unsigned char* trail,
                          long trailPitch, int width, int height) const
{
    const int litFrom = m_LitFrom;
    // A keep factor of 1 leaves unlit pixels as they are: only lit ones
    // are written.
    bool identity = true;
    for (int a = 0; a < 256 && identity; a++)
        identity = m_FadedByte[a] == a;
    for (int j = 0; j < height; j++)
    {
        const unsigned char* s = frame + j * framePitch;
        unsigned char* a = trail + j * trailPitch;
        for (int i = 0; i < width; i++, s += 3, a += 3)
        {
            // With a trail that keeps fully, runs of 16 pixels without a
            // lit byte are passed over at once.
            if (identity && (i & 15) == 0 && i + 16 <= width)
            {
                int run = 0;
                for (int b = 0; b < 48; b++)
                    run = s[b] > run ? s[b] : run;
                if (run < litFrom)
                {
                    i += 15;
                    s += 45;
                    a += 45;
                    continue;
                }
            }
            int m = s[2];
            if (s[1] > m)
                m = s[1];
            if (s[0] > m)
                m = s[0];
            if (m >= litFrom)
            {
                // The half sum is taken in double and held as a float, so
                // that a sum near a whole number is not rounded up to it.
                for (int k = 0; k < 3; k++)
                    a[k] = zeGlowTraceByte(
                        static_cast<float>((s[k] + static_cast<double>(m_Faded[a[k]])) * 0.5));
            }
            else if (!identity)
            {
                a[0] = m_FadedByte[a[0]];
                a[1] = m_FadedByte[a[1]];
                a[2] = m_FadedByte[a[2]];
            }
        }
    }
}
