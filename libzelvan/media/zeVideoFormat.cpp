/*
 * Sets the starting values of the video format, audio format and capture device records, and
 * derives a video mode from the frame size. The mode does not follow the buffer size by itself:
 * SetVideoMode has to run again after m_BufferSize changes.
 */
#include "media/zeVideoFormat.h"

#include "media/zeCaptureDevice.h"

namespace
{

// Frame buffer sizes in bytes that have a mode of their own.
const uint32_t kVideoModes[] = {64000,  76800,  84480,  101376, 168960, 202725, 230400, 276480,
                                307200, 337920, 345600, 388800, 405504, 414720, 921600, 2073600};

} // namespace

zeVideoFormat::zeVideoFormat()
    : m_VideoMode(ZE_VIDEOMODE_CUSTOM), m_ColorMode(ZE_COLORMODE_NONE), m_Height(0), m_Width(0),
      m_TimePerFrame(0), m_BitCount(0), m_BufferSize(0), m_FrameRate(0), m_WaitForFormat(1),
      m_RedMask(0), m_GreenMask(0), m_BlueMask(0)
{
}

void zeVideoFormat::SetVideoMode()
{
    m_VideoMode = ZE_VIDEOMODE_CUSTOM;
    // A known size is its own mode code: a 640 x 480 frame at 3 bytes per pixel gives 921600,
    // while 921601 stays custom. The cast holds without a matching enumerator because the enum's
    // type is fixed as int32_t.
    for (uint32_t mode : kVideoModes)
        if (m_BufferSize == mode)
            m_VideoMode = static_cast<zeVideoMode>(mode);
}

zeAudioFormat::zeAudioFormat()
    : m_AudioMode(23248001), m_SampleWidth(0), m_SampleDepth(0), m_Channels(0), m_BitCount(0),
      m_SampleRate(0), m_SampleTime(0), m_BufferSize(0), m_WaitForFormat(1)
{
}

zeCaptureDevice::zeCaptureDevice()
    : m_bPresent(false), m_bPreferred(false), m_Port(0), m_SourceWidth(0), m_SourceHeight(0),
      m_SourceBpp(0), m_SourceFlipH(0), m_SourceFlipV(0)
{
}

// A device built from its details counts as present, and its label starts out equal to its name.
zeCaptureDevice::zeCaptureDevice(const zeText0& name, const zeText0& description,
                                 const zeText0& path, int port, int sourceWidth, int sourceHeight,
                                 int sourceBpp, int sourceFlipH, int sourceFlipV)
    : m_bPresent(true), m_bPreferred(false), m_Name(name), m_Description(description), m_Path(path),
      m_Port(port), m_SourceWidth(sourceWidth), m_SourceHeight(sourceHeight),
      m_SourceBpp(sourceBpp), m_SourceFlipH(sourceFlipH), m_SourceFlipV(sourceFlipV),
      m_LabelName(name)
{
}
