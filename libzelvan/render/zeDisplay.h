// Sizes and shapes of drawing surfaces and of the system's output:
//   zeResolution                 a width, a height and an aspect;
//   zeDisplay                    one resolution with proportion questions
//                                (proportion = width / height);
//   zeRenderOutputConfiguration  what the render manager records about its
//                                output: render and output resolutions, render
//                                clips and displays.
// Note the render manager's own proportions are height / width.
#ifndef ZE_RENDER_ZEDISPLAY_H
#define ZE_RENDER_ZEDISPLAY_H

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"

// A plain record; the fields are public so that owners set them directly.
struct zeResolution
{
    int32_t m_Width;
    int32_t m_Height;
    float m_Aspect;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    float Aspect() const { return m_Aspect; }
};

class zeDisplay : public zeAbstract
{
public:
    // 0 x 0, aspect 1.
    zeDisplay();
    // Aspect width / height; 1 when both are 0, -1 when only the width is 0,
    // +1 when only the height is 0.
    zeDisplay(int width, int height);
    // Copy width, height and aspect unchanged.
    zeDisplay(const zeDisplay& other);
    zeDisplay& operator=(const zeDisplay& other);
    virtual ~zeDisplay();

    // Width / height (the aspect).
    float Proportion() const { return m_Resolution.m_Aspect; }
    zeResolution Resolution() const { return m_Resolution; }
    // value / Proportion(): a height for a width, keeping the display's shape.
    float HeightToProportion(float value) const;

private:
    zeResolution m_Resolution;
};

// A render clip: nothing in the system defines one; only pointers are kept.
class zeRenderClip;

// The render manager's record of its output. The arrays hold pointers that
// the configuration does not own: an assigned copy shares the clip and
// display objects with its source.
struct zeRenderOutputConfiguration
{
    // The arrays empty; the mode and the resolutions are the owner's to set.
    zeRenderOutputConfiguration();
    ~zeRenderOutputConfiguration();
    zeRenderOutputConfiguration(const zeRenderOutputConfiguration& other);
    zeRenderOutputConfiguration& operator=(const zeRenderOutputConfiguration& other);

    // Only copied; nothing gives it a meaning.
    int32_t m_OutputMode;
    zeResolution m_RenderResolution;
    zeResolution m_OutputResolution;
    zeRenderClips m_RenderClips;
    zeDisplays m_Displays;
};

#endif
