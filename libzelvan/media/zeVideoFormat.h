// The value records that describe media streams: the video format of a
// stream's frames, one frame handed around with its format, the audio format
// of a stream's buffers, and the state of a media graph.
#pragma once

#include <cstdint>

// Mode codes: a frame buffer size in bytes the system knows, or custom.
enum zeVideoMode : int32_t
{
    ZE_VIDEOMODE_CUSTOM = 64001
};

enum zeColorMode : int32_t
{
    ZE_COLORMODE_NONE = 0,
    ZE_COLORMODE_YUV = 1,
    ZE_COLORMODE_RGB = 2
};

// The state of a media graph.
enum zeStreamState : int32_t
{
    ZE_STREAMSTATE_UNKNOWN = -1,
    ZE_STREAMSTATE_PAUSED = 0,
    ZE_STREAMSTATE_PLAYING = 1,
    ZE_STREAMSTATE_WAITING = 2,
    ZE_STREAMSTATE_READY = 3,
    ZE_STREAMSTATE_STOPPED = 4
};

// Geometry, pixel layout and timing of a video stream. Plain record: copying
// copies every field.
class zeVideoFormat
{
public:
    // Mode custom, wait-for-format set, everything else 0.
    zeVideoFormat();

    // The mode becomes the buffer size when that is one of the known sizes,
    // custom otherwise.
    void SetVideoMode();

    zeVideoMode m_VideoMode;
    zeColorMode m_ColorMode;
    int32_t m_Height;
    int32_t m_Width;
    // Duration of one frame in nanoseconds; 0 until known.
    uint32_t m_TimePerFrame;
    int32_t m_BitCount;
    // Bytes of one frame.
    uint32_t m_BufferSize;
    // Frames per second times 100.
    int32_t m_FrameRate;
    // 1 until the stream's real format is known.
    int32_t m_WaitForFormat;
    int32_t m_RedMask;
    int32_t m_GreenMask;
    int32_t m_BlueMask;
};

// One frame: a format and a pointer to the frame's data, not owned.
class zeVideoSample
{
public:
    zeVideoSample() : m_pSampleBuffer(nullptr) {}
    zeVideoSample(const zeVideoFormat& format, void* buffer)
        : m_VideoFormat(format), m_pSampleBuffer(buffer)
    {
    }
    void SetVideoSample(const zeVideoFormat& format, void* buffer)
    {
        m_VideoFormat = format;
        m_pSampleBuffer = buffer;
    }

    zeVideoFormat m_VideoFormat;
    void* m_pSampleBuffer;
};

// Sample layout and timing of an audio stream.
class zeAudioFormat
{
public:
    zeAudioFormat();

    int32_t m_AudioMode;
    int32_t m_SampleWidth;
    int32_t m_SampleDepth;
    int32_t m_Channels;
    int32_t m_BitCount;
    // Hz.
    int32_t m_SampleRate;
    // Duration of one buffer in nanoseconds; 0 until known.
    int32_t m_SampleTime;
    // Bytes of one buffer.
    int32_t m_BufferSize;
    int32_t m_WaitForFormat;
};
