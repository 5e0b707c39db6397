/*
 * Drives an existing GStreamer pipeline: changes its state, seeks, reads its times and adjusts its
 * effect elements while it runs. The queries turn GStreamer's nanoseconds into frames, buffers or
 * milliseconds. Seeking by frame number relies on the length that GetFramesLength caches, so that
 * query has to run first. Without a pipeline the calls return false, 0 or nothing, and a setter
 * whose element is missing does nothing.
 */
#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include "media/zeGsGraphInternal.h"

using namespace zeGsInternal;

// ---- Playback
// -------------------------------------------------------------------------------------

bool zeGsGraph::Play()
{
    // Cleared before the checks, so even a refused Play drops an end-of-stream mark left from
    // earlier.
    SetEOS(false);
    if (m_pGstPipeline == nullptr || m_bFailed)
        return false;
    return CheckState(gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING), true);
}

bool zeGsGraph::Stop()
{
    SetEOS(false);
    // Unlike in Play and Pause, the failed flag is not tested: a pipeline that failed still has to
    // go down to NULL to release what its elements hold.
    if (m_pGstPipeline == nullptr)
        return false;
    return CheckState(gst_element_set_state(E(m_pGstPipeline), GST_STATE_NULL), false);
}

void zeGsGraph::Pause()
{
    if (m_pGstPipeline == nullptr || m_bFailed)
        return;
    // With a known frame time only a playing pipeline is paused, so a repeated Pause ends here.
    // Without one the state is not asked and the request goes through.
    if (!(m_VideoFormat.m_TimePerFrame == 0 || GetState() == ZE_STREAMSTATE_PLAYING))
        return;
    zeLogMessage("zeGsGraph::Pause() pausing");
    const bool locked = gst_element_is_locked_state(E(m_pGstPipeline));
    zeLogMessage(zeText0("zeGsGraph::Pause() check locked ") + (locked ? "1" : "0"));
    zeLogMessage("zeGsGraph::Pause() set state");
    const GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PAUSED);
    zeLogMessage(zeText0("zeGsGraph::Pause() check state ") + Num(result));
    CheckState(result, true);
    zeLogMessage("zeGsGraph::Pause() passed");
}

void zeGsGraph::Seek(unsigned int frame, float rate)
{
    (void)rate;
    if (m_pGstPipeline == nullptr || m_bFailed)
        return;
    const GstSeekFlags flags =
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT);
    // A frame asked for is the frame shown: decoded from the key frame before
    // it, not replaced by that key frame.
    const GstSeekFlags accurate =
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    // Frame seeks need both the frame time and a cached length; 0 and 0xFFFFFFFF do not count as a
    // length.
    if (m_VideoFormat.m_TimePerFrame != 0 && m_FramesLength != 0 && m_FramesLength != 0xFFFFFFFFu)
    {
        // A paused pipeline is kept on the last frame: with a length of 250, a request for 300
        // becomes 249.
        if (GetState() == ZE_STREAMSTATE_PAUSED && frame >= m_FramesLength - 1)
            frame = m_FramesLength - 1;
        // Widened to 64 bits before multiplying: at 40000000 ns a frame, frame 50 is at 2000000000
        // ns, but frame 108 would already overflow 32 bits.
        const guint64 target =
            static_cast<guint64>(frame) * static_cast<guint64>(m_VideoFormat.m_TimePerFrame);
        gst_element_seek_simple(E(m_pGstPipeline), GST_FORMAT_TIME, accurate,
                                static_cast<gint64>(target));
        return;
    }
    // Here the number is taken as milliseconds, so 1500 means 1.5 seconds, and the picture lands
    // on a key frame.
    if (!gst_element_seek_simple(E(m_pGstPipeline), GST_FORMAT_TIME, flags,
                                 static_cast<gint64>(frame) * GST_MSECOND))
        zeLogError("zeGsGraph :: Seek (time) error");
}

uint32_t zeGsGraph::GetDuration()
{
    gint64 duration = 0;
    if (m_pGstPipeline == nullptr ||
        !gst_element_query_duration(E(m_pGstPipeline), GST_FORMAT_TIME, &duration) || duration < 0)
        return 0;
    m_Duration = static_cast<uint32_t>(duration / 1000000);
    return m_Duration;
}

uint32_t zeGsGraph::GetFramesLength()
{
    gint64 duration = 0;
    if (m_pGstPipeline == nullptr ||
        !gst_element_query_duration(E(m_pGstPipeline), GST_FORMAT_TIME, &duration) || duration < 0)
        return 0;
    // Ten seconds at 40000000 ns a frame give 10000000000 / 40000000 = 250 frames. An unknown
    // frame time stores 0, which also makes Seek count in milliseconds.
    const gint64 perframe = m_VideoFormat.m_TimePerFrame;
    m_FramesLength = perframe != 0 ? static_cast<uint32_t>(duration / perframe) : 0;
    zeLogMessage(zeText0("Total length (miliseconds):") + Num(duration / 1000000) +
                 " (frames): " + UNum(m_FramesLength));
    return m_FramesLength;
}

uint32_t zeGsGraph::GetSamplesLength()
{
    gint64 duration = 0;
    if (m_pGstPipeline == nullptr ||
        !gst_element_query_duration(E(m_pGstPipeline), GST_FORMAT_TIME, &duration) || duration < 0)
        return 0;
    // A zero or negative step time gives a length of 0 instead of a division by zero.
    const gint64 perbuffer = GetStreamAudioFormat().m_SampleTime;
    m_SamplesLength = perbuffer > 0 ? static_cast<uint32_t>(duration / perbuffer) : 0;
    zeLogMessage(zeText0("Total length (miliseconds):") + Num(duration / 1000000) +
                 " (samples): " + UNum(m_SamplesLength));
    return m_SamplesLength;
}

uint32_t zeGsGraph::GetPosition()
{
    gint64 position = 0;
    if (m_pGstPipeline == nullptr ||
        !gst_element_query_position(E(m_pGstPipeline), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    // Rounds down to a whole frame: 1990000000 ns at 40000000 ns a frame is frame 49. Without a
    // frame time the result is milliseconds, so callers must know which unit applies.
    const gint64 perframe = m_VideoFormat.m_TimePerFrame;
    return static_cast<uint32_t>(perframe != 0 ? position / perframe : position / 1000000);
}

uint32_t zeGsGraph::GetPositionMS()
{
    gint64 position = 0;
    if (m_pGstPipeline == nullptr ||
        !gst_element_query_position(E(m_pGstPipeline), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return static_cast<uint32_t>(position / 1000000);
}

// ---- Live settings
// ---------------------------------------------------------------------------------

namespace
{

// For float and double properties alike, g_object_set reads a double from its variable arguments,
// so one helper can serve both.
void SetDouble(bool initialized, void* element, const char* property, float value)
{
    if (initialized && element != nullptr)
        g_object_set(element, property, static_cast<gdouble>(value), nullptr);
}

} // namespace

void zeGsGraph::SetVolume(float value)
{
    SetDouble(m_bInitialized, m_pAudioVolume, "volume", value);
}

void zeGsGraph::SetBalance(float value)
{
    // audiopanorama's property is a float.
    if (m_bInitialized && m_pAudioPanorama != nullptr)
        g_object_set(m_pAudioPanorama, "panorama", static_cast<gfloat>(value), nullptr);
}

void zeGsGraph::SetPitch(float value)
{
    // speed's property is a float.
    if (m_bInitialized && m_pAudioSpeed != nullptr)
        g_object_set(m_pAudioSpeed, "speed", static_cast<gfloat>(value), nullptr);
}

void zeGsGraph::SetEchoDelay(float value)
{
    // The argument must have the 64-bit width that g_object_set reads for this property. Negative
    // values become 0 first, because converting a negative float to an unsigned type is undefined.
    if (m_bInitialized && m_pAudioEcho != nullptr)
        g_object_set(m_pAudioEcho, "delay", static_cast<guint64>(value < 0 ? 0 : value), nullptr);
}

void zeGsGraph::SetEchoIntensity(float value)
{
    SetDouble(m_bInitialized, m_pAudioEcho, "intensity", value);
}

void zeGsGraph::SetEchoFeedback(float value)
{
    SetDouble(m_bInitialized, m_pAudioEcho, "feedback", value);
}

void zeGsGraph::SetBrightness(float value)
{
    SetDouble(m_bInitialized, m_pVideoBalance, "brightness", value);
}

void zeGsGraph::SetContrast(float value)
{
    SetDouble(m_bInitialized, m_pVideoBalance, "contrast", value);
}

void zeGsGraph::SetHue(float value)
{
    SetDouble(m_bInitialized, m_pVideoBalance, "hue", value);
}

void zeGsGraph::SetSaturation(float value)
{
    SetDouble(m_bInitialized, m_pVideoBalance, "saturation", value);
}
