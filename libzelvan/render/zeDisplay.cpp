/*
 * Holds sizes with a stored aspect and copies them between objects. The aspect is worked out once,
 * in the sized constructor, and the proportion methods use that stored value afterwards.
 */
#include "render/zeDisplay.h"

zeDisplay::zeDisplay()
{
    m_Resolution.m_Width = 0;
    m_Resolution.m_Height = 0;
    m_Resolution.m_Aspect = 1.0f;
}

zeDisplay::zeDisplay(int width, int height)
{
    m_Resolution.m_Width = width;
    m_Resolution.m_Height = height;
    // A size of 1920 x 1080 gives about 1.778. The zero cases are split off to avoid dividing by
    // 0, and none of them stores an aspect of 0.
    if (width != 0 && height != 0)
        m_Resolution.m_Aspect = static_cast<float>(width) * (1.0f / static_cast<float>(height));
    else if (width == 0 && height == 0)
        m_Resolution.m_Aspect = 1.0f;
    else if (width == 0)
        m_Resolution.m_Aspect = -1.0f;
    else
        m_Resolution.m_Aspect = 1.0f;
}

zeDisplay::zeDisplay(const zeDisplay& other) : zeAbstract(other), m_Resolution(other.m_Resolution)
{
}

// Assigns the resolution only; the zeAbstract part is not assigned.
zeDisplay& zeDisplay::operator=(const zeDisplay& other)
{
    m_Resolution = other.m_Resolution;
    return *this;
}

zeDisplay::~zeDisplay() {}

float zeDisplay::HeightToProportion(float value) const
{
    // At an aspect of 16 / 9 a width of 1920 gives 1080. An aspect of -1 flips the sign.
    return value / Proportion();
}

zeRenderOutputConfiguration::zeRenderOutputConfiguration()
    : m_OutputMode(0), m_RenderResolution{0, 0, 1.0f}, m_OutputResolution{0, 0, 1.0f}
{
}

zeRenderOutputConfiguration::~zeRenderOutputConfiguration() {}

zeRenderOutputConfiguration::zeRenderOutputConfiguration(const zeRenderOutputConfiguration& other)
    : m_OutputMode(other.m_OutputMode), m_RenderResolution(other.m_RenderResolution),
      m_OutputResolution(other.m_OutputResolution), m_RenderClips(other.m_RenderClips),
      m_Displays(other.m_Displays)
{
}

// Copies field by field, so a new field must be added here and in the copy constructor.
zeRenderOutputConfiguration&
zeRenderOutputConfiguration::operator=(const zeRenderOutputConfiguration& other)
{
    m_OutputMode = other.m_OutputMode;
    m_RenderResolution = other.m_RenderResolution;
    m_OutputResolution = other.m_OutputResolution;
    m_RenderClips = other.m_RenderClips;
    m_Displays = other.m_Displays;
    return *this;
}
