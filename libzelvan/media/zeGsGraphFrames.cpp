/*
 * Carries video frames from the pipeline's appsink to the frame loop and records the stream's
 * video and audio formats. Frames go one of two ways: appsink_new_sample and GetFrameBuffer pass
 * samples to QueueSample, which fills the bucket pool that CopyVideoFrame reads, while PullFrame
 * and PullPausedFrame skip the pool and show the mapped pixels to a callback through UseSample.
 * Both ways check the frame's size against m_VideoFormat, so SetVideoFormat has to run first;
 * until it clears m_WaitForFormat, the polling calls give no frame. The format writes in
 * SetVideoFormat and the copies handed to other threads are made under m_StreamLock.
 */
#include "media/zeGsGraph.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <thread>

#include "foundation/zeTimer.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraphInternal.h"

namespace
{

// A null text counts as no match, so the format setters can pass on a missing caps text untested.
bool Contains(const char* text, const char* part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

} // namespace

using namespace zeGsInternal;

// ---- Sink callback -------------------------------------------------------------------------

int zeGsGraph::appsink_new_sample(void* sink, void* data)
{
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    if (sink == nullptr || graph == nullptr)
        return GST_FLOW_ERROR;
    // The copy gives this frame one consistent width and height even if SetVideoFormat runs
    // meanwhile, and the lock is free again before the sample is pulled and queued.
    graph->m_StreamLock.Lock();
    const zeVideoFormat format = graph->m_VideoFormat;
    graph->m_StreamLock.Unlock();
    // The frame loop takes frames from the same sink without waiting, and the
    // graph's build empties the sink once it listens: the frame announced
    // here may be gone already. This thread is the stream's own thread, so it
    // never waits for a frame: waiting, it would wait for itself, no frame
    // would come any more and the pipeline could not be stopped.
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0);
    if (sample == nullptr)
        return GST_FLOW_OK;
    return graph->QueueSample(sample, format);
}

// Takes over the caller's reference to the sample: each way out unrefs it, so a caller must not
// touch it afterwards. The result matters on the streaming thread, where GST_FLOW_ERROR ends the
// flow; GetFrameBuffer ignores it.
int zeGsGraph::QueueSample(void* samplep, const zeVideoFormat& format)
{
    GstSample* sample = static_cast<GstSample*>(samplep);
    if (gst_sample_get_caps(sample) == nullptr)
    {
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
    // Borrowed from the sample, so it is valid only until the sample is unreffed.
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    // A sample without a buffer gets size 0, which FrameFits refuses; the mapping below therefore
    // never meets a null buffer.
    const long long size =
        buffer != nullptr ? static_cast<long long>(gst_buffer_get_size(buffer)) : 0;
    if (!FrameFits(size, format) || m_pBucketsPool == nullptr)
    {
        gst_sample_unref(sample);
        return GST_FLOW_ERROR;
    }
    // With a full pool the new frame is dropped and the queued ones stay. GST_FLOW_OK keeps the
    // stream running, since a slow reader is no stream error.
    if (m_pBucketsPool->IsFull())
    {
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
    zeBucket* bucket = new zeBucket();
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        bucket->SetBuffer(static_cast<long>(map.size), map.data);
        gst_buffer_unmap(buffer, &map);
    }
    // A bucket the pool has accepted must not be deleted here; only an empty or refused one is.
    // Either way the stream goes on, at the cost of one frame.
    if (bucket->GetSize() <= 0 || !m_pBucketsPool->AddBucket(bucket))
    {
        zeLogError("appsink_new_sample > Bucket error");
        bucket->EmptyBucket();
        delete bucket;
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// Accepts sizes from padded RGB rows up to 4 bytes a pixel. For 322 x 240, a row is 966 bytes
// padded to 968, so 968 * 240 = 232320 bytes are needed and 322 * 240 * 4 = 309120 are the most
// allowed.
bool zeGsGraph::FrameFits(long long size, const zeVideoFormat& format)
{
    // Negative dimensions count as 0. If either is 0 the upper limit is 0 too, and no frame
    // passes.
    const long long width = format.m_Width > 0 ? format.m_Width : 0;
    const long long height = format.m_Height > 0 ? format.m_Height : 0;
    // Consumers upload width x height RGB pixels in rows padded to 4 bytes: a
    // shorter frame would be read past its end, so it is refused.
    const long long needed = RowBytes(static_cast<long>(width)) * height;
    return size > 0 && size <= width * height * 4 && size >= needed;
}

// ---- Frames -------------------------------------------------------------------------------------

int zeGsGraph::GetFrameBuffer(long* unused)
{
    (void)unused;
    // Until the format is known there is nothing to check a frame's size against, and after a
    // failure no frame is taken any more.
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0 || m_bFailed)
        return 0;
    // Never waits: a paused or stalled sink gives no frame at once.
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(m_pFakeSink), 0);
    if (sample == nullptr)
        return 0;
    // The frame is not returned but queued; CopyVideoFrame fetches it from the pool. The result is
    // 0 whether or not a frame was there.
    QueueSample(sample, m_VideoFormat);
    return 0;
}

// Consumes the sample like QueueSample does, and accepts null so that the pull calls can be passed
// in directly. True means that use was called, exactly once and on the calling thread.
bool zeGsGraph::UseSample(void* samplep, const std::function<void(const unsigned char*, long)>& use)
{
    GstSample* sample = static_cast<GstSample*>(samplep);
    if (sample == nullptr)
        return false;
    bool used = false;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    // The order of the tests counts: the size is read only from a buffer that exists, and only a
    // frame that fits is mapped, so a refused one needs no unmap.
    if (gst_sample_get_caps(sample) != nullptr && buffer != nullptr &&
        FrameFits(static_cast<long long>(gst_buffer_get_size(buffer)), m_VideoFormat) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        // The pixels are valid only during this call; use must copy what it wants to keep, because
        // the buffer is unmapped right after.
        use(map.data, static_cast<long>(map.size));
        gst_buffer_unmap(buffer, &map);
        used = true;
    }
    gst_sample_unref(sample);
    return used;
}

// Takes the next frame straight from the sink without a pool copy. A frame pulled here is gone
// from the sink, so it never reaches the pool as well.
bool zeGsGraph::PullFrame(const std::function<void(const unsigned char*, long)>& use)
{
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0 || m_bFailed)
        return false;
    return UseSample(gst_app_sink_try_pull_sample(GST_APP_SINK(m_pFakeSink), 0), use);
}

// Asks for the preroll sample, the frame a sink holds when it reaches PAUSED, where PullFrame
// would find no new sample. Unlike the other pulls it may block, for up to timeout milliseconds.
bool zeGsGraph::PullPausedFrame(const std::function<void(const unsigned char*, long)>& use,
                                unsigned int timeout)
{
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0 || m_bFailed)
        return false;
    return UseSample(
        gst_app_sink_try_pull_preroll(GST_APP_SINK(m_pFakeSink),
                                      static_cast<GstClockTime>(timeout) * GST_MSECOND),
        use);
}

// Hands over the pool's next frame and uses it up, even when destination is null or length is 0.
// With a length of 1000000 and a frame of 921600 bytes, 921600 are copied; the caller isn't told
// the count.
bool zeGsGraph::CopyVideoFrame(void* destination, int length)
{
    if (m_pBucketsPool == nullptr)
        return false;
    zeBucket* bucket = m_pBucketsPool->RetreiveBucket();
    if (bucket == nullptr)
        return false;
    unsigned char* buffer = bucket->GetBuffer();
    bucket->Lock();
    // Never more than the frame holds.
    long n = length < 0 ? 0 : length;
    if (n > bucket->GetSize())
        n = bucket->GetSize();
    if (destination != nullptr && buffer != nullptr && n > 0)
        std::memcpy(destination, buffer, static_cast<size_t>(n));
    bucket->Unlock();
    // Gives back the bucket taken by RetreiveBucket above, so it has to follow each successful
    // retrieval.
    return m_pBucketsPool->DestroyRetreivedBucket();
}

// ---- Formats
// -------------------------------------------------------------------------------------

void zeGsGraph::SetVideoFormat(void* capsp, void* bufferp)
{
    GstCaps* caps = static_cast<GstCaps*>(capsp);
    GstBuffer* buffer = static_cast<GstBuffer*>(bufferp);
    // Caps that still hold ranges or choices have no single width or rate to read, so the known
    // format stays as it is.
    if (caps == nullptr || !gst_caps_is_fixed(caps))
        return;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    gchar* text = s != nullptr ? gst_structure_to_string(s) : nullptr;
    // The sink's callback reads the format on the streaming thread.
    m_StreamLock.Lock();
    // The text is null when there is no structure, so s is valid inside this block.
    if (Contains(text, "width"))
    {
        // The rate is stored in hundredths of a frame per second: 30000/1001 gives 3000000 / 1001
        // = 2997. The product is formed in 64 bits because a large numerator times 100 can exceed
        // 32.
        gint width = 0, height = 0, num = 0, den = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        m_VideoFormat.m_Width = width;
        m_VideoFormat.m_Height = height;
        // A missing frame rate, or one with a zero denominator, is 0.
        if (gst_structure_get_fraction(s, "framerate", &num, &den) && den > 0)
            m_VideoFormat.m_FrameRate =
                static_cast<int32_t>(static_cast<long long>(num) * 100 / den);
        else
            m_VideoFormat.m_FrameRate = 0;
        // Raw-video caps name a pixel format instead of bit count and masks.
        gint bpp = 0, red = 0, green = 0, blue = 0;
        if (gst_structure_get_int(s, "bpp", &bpp))
        {
            gst_structure_get_int(s, "red_mask", &red);
            gst_structure_get_int(s, "green_mask", &green);
            gst_structure_get_int(s, "blue_mask", &blue);
        }
        else
        {
            // The bit count is the sum of the component depths, 8 + 8 + 8 = 24 for RGB. Planar
            // I420 also gives 24, though it stores 12 bits a pixel. Formats other than RGB and BGR
            // keep masks of 0.
            GstVideoInfo info;
            if (gst_video_info_from_caps(&info, caps))
            {
                bpp = 0;
                for (guint c = 0; c < GST_VIDEO_INFO_N_COMPONENTS(&info); c++)
                    bpp += GST_VIDEO_INFO_COMP_DEPTH(&info, c);
                if (GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_RGB)
                {
                    red = 0xFF0000;
                    green = 0x00FF00;
                    blue = 0x0000FF;
                }
                else if (GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR)
                {
                    red = 0x0000FF;
                    green = 0x00FF00;
                    blue = 0xFF0000;
                }
            }
        }
        m_VideoFormat.m_BitCount = bpp;
        m_VideoFormat.m_RedMask = red;
        m_VideoFormat.m_GreenMask = green;
        m_VideoFormat.m_BlueMask = blue;
        // Durations are in nanoseconds. Without a valid one, 30000/1001 gives 1000000000 * 1001 /
        // 30000 = 33366666. With no buffer at all, the frame time and buffer size keep their
        // earlier values.
        if (buffer != nullptr)
        {
            if (GST_BUFFER_DURATION_IS_VALID(buffer))
                m_VideoFormat.m_TimePerFrame =
                    static_cast<uint32_t>(GST_BUFFER_DURATION(buffer) & 0xFFFFFFFFu);
            else if (num > 0 && den > 0)
                // No duration on the buffer: one frame at the caps' rate.
                m_VideoFormat.m_TimePerFrame =
                    static_cast<uint32_t>(gst_util_uint64_scale_int(GST_SECOND, den, num));
            m_VideoFormat.m_BufferSize = static_cast<uint32_t>(gst_buffer_get_size(buffer));
        }
        m_VideoFormat.SetVideoMode();
        // Cleared after the other fields, since the frame calls and WaitForFormatDefinition take 0
        // to mean that the format can be used.
        m_VideoFormat.m_WaitForFormat = 0;
    }
    m_StreamLock.Unlock();
    g_free(text);
    zeLogMessage(zeText0("SetVideoFormat: we have a format!!") +
                 UNum(static_cast<uint32_t>(m_VideoFormat.m_Width)) + " X " +
                 UNum(static_cast<uint32_t>(m_VideoFormat.m_Height)) +
                 " m_BitCount: " + UNum(static_cast<uint32_t>(m_VideoFormat.m_BitCount)) +
                 " m_BufferSize: " + UNum(m_VideoFormat.m_BufferSize) +
                 " buffer duration: " + UNum(m_VideoFormat.m_TimePerFrame) +
                 " m_FrameRate: " + UNum(static_cast<uint32_t>(m_VideoFormat.m_FrameRate)) +
                 " m_RedMask: " + UNum(static_cast<uint32_t>(m_VideoFormat.m_RedMask)) +
                 " m_GreenMask: " + UNum(static_cast<uint32_t>(m_VideoFormat.m_GreenMask)) +
                 " m_BlueMask: " + UNum(static_cast<uint32_t>(m_VideoFormat.m_BlueMask)));
}

// Takes no lock itself, unlike SetVideoFormat: cb_pad_added_new already holds m_StreamLock around
// its call.
void zeGsGraph::SetAudioFormat(void* capsp, void* bufferp)
{
    GstCaps* caps = static_cast<GstCaps*>(capsp);
    GstBuffer* buffer = static_cast<GstBuffer*>(bufferp);
    if (caps == nullptr || !gst_caps_is_fixed(caps))
        return;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    gchar* text = s != nullptr ? gst_structure_to_string(s) : nullptr;
    if (Contains(text, "channels"))
    {
        gint width = 0, depth = 0, channels = 0, rate = 0;
        gst_structure_get_int(s, "channels", &channels);
        gst_structure_get_int(s, "rate", &rate);
        // Raw-audio caps name a sample format instead of width and depth.
        if (!gst_structure_get_int(s, "width", &width) ||
            !gst_structure_get_int(s, "depth", &depth))
        {
            // Width is the storage size and depth the bits in use: S24_32LE gives 32 and 24. If
            // only one of the two fields was in the caps, both are replaced here.
            GstAudioInfo info;
            if (gst_audio_info_from_caps(&info, caps))
            {
                width = GST_AUDIO_INFO_WIDTH(&info);
                depth = GST_AUDIO_INFO_DEPTH(&info);
            }
        }
        m_AudioFormat.m_SampleWidth = width;
        m_AudioFormat.m_SampleDepth = depth;
        m_AudioFormat.m_Channels = channels;
        m_AudioFormat.m_SampleRate = rate;
        m_AudioFormat.m_BitCount = depth;
        // The pad callback passes no buffer, which leaves the sample time and buffer size
        // untouched.
        if (buffer != nullptr)
        {
            if (GST_BUFFER_DURATION_IS_VALID(buffer))
                m_AudioFormat.m_SampleTime =
                    static_cast<int32_t>(GST_BUFFER_DURATION(buffer) & 0xFFFFFFFFu);
            m_AudioFormat.m_BufferSize = static_cast<int32_t>(gst_buffer_get_size(buffer));
        }
        m_AudioFormat.m_WaitForFormat = 0;
    }
    g_free(text);
    zeLogMessage(zeText0("SetAudioFormat: we have a format!! ") +
                 UNum(static_cast<uint32_t>(m_AudioFormat.m_Channels)) + " Channels, " +
                 UNum(static_cast<uint32_t>(m_AudioFormat.m_SampleRate)) + " Hz, " +
                 UNum(static_cast<uint32_t>(m_AudioFormat.m_BitCount)) + " bits, " +
                 UNum(static_cast<uint32_t>(m_AudioFormat.m_BufferSize)) + " bytes per buffer, " +
                 UNum(static_cast<uint32_t>(m_AudioFormat.m_SampleTime)) +
                 " nanoseconds per sample ");
}

zeAudioFormat zeGsGraph::GetStreamAudioFormat()
{
    // Pairs with the lock that cb_pad_added_new holds while writing, so the copy never mixes two
    // formats.
    m_StreamLock.Lock();
    const zeAudioFormat format = m_AudioFormat;
    m_StreamLock.Unlock();
    return format;
}

void zeGsGraph::WaitForFormatDefinition(unsigned long timeout)
{
    // Real time: the stepped clock of an offline render stands still.
    const uint32_t start = zeGetTicksAbsolute(true);
    // The unsigned 32-bit difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32.
    while (static_cast<uint32_t>(zeGetTicksAbsolute(true) - start) < timeout)
    {
        if (m_VideoFormat.m_WaitForFormat == 0)
            return;
        std::this_thread::yield();
    }
    // Catches a format that came after the last look in the loop, and one already there when
    // timeout is 0.
    if (m_VideoFormat.m_WaitForFormat == 0)
        return;
    zeLogError(zeText0("zeGsGraph::WaitForFormatDefinition > time out !!! ") + UNum(timeout) +
               " ms elapsed!");
}
