/*
 * Records generated video to an MPEG file. BuildRecordGraph chains a frame source, colour and rate
 * converters, an encoder, a multiplexer and a file sink in a pipeline that must already exist, and
 * starts it. IsRecording polls that pipeline, and EndRecording ends the stream so that the file is
 * completed. Both rely on the end-of-stream flag: once it is set, recording counts as over and
 * EndRecording reports success without waiting.
 */
#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include "media/zeGsGraphInternal.h"

using namespace zeGsInternal;

namespace
{

// The generated frames: 400 x 300 packed 24-bit pixels (blue in the first
// byte), ten a second, 6000 of them (ten minutes).
const int kRecordWidth = 400;
const int kRecordHeight = 300;
// 400 * 300 * 3 = 360000 bytes. GStreamer by default pads BGR rows to a multiple of four bytes; a
// row of 1200 needs no padding, but a width of 402 (1206 bytes) would take 1208 and this product
// would be too small.
const int kRecordFrameBytes = kRecordWidth * kRecordHeight * 3;
const int kRecordRate = 10;
// The MPEG encoder takes only the standard rates: the frames are repeated
// up to this one.
const int kEncoderRate = 25;

// A null format leaves size and pixel layout open and fixes only the rate. The caller owns the
// returned caps.
GstCaps* VideoCaps(const char* format, int rate)
{
    if (format == nullptr)
        return gst_caps_new_simple("video/x-raw", "framerate", GST_TYPE_FRACTION, rate, 1, nullptr);
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, "width", G_TYPE_INT,
                               kRecordWidth, "height", G_TYPE_INT, kRecordHeight, "framerate",
                               GST_TYPE_FRACTION, rate, 1, nullptr);
}

// Consumes the caller's reference: the filter holds its own, so the caps must not be used
// afterwards.
void SetCaps(void* filter, GstCaps* caps)
{
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
}

} // namespace

// ---- The record pipeline --------------------------------------------------------------------

bool zeGsGraph::BuildRecordGraph(zeText0 file, zeBucketsPool* pool)
{
    m_pBucketsPool = pool;
    if (file.Length() == 0 || m_pGstPipeline == nullptr)
        return false;
    const zeText0 where = zeText0("zeGsGraph::BuildRecordGraph > ");
    // The data rate is frame size times frame rate, 360000 * 10 = 3600000 bytes a second, which
    // spaces the buffers 0.1 s apart.
    m_pFakeSource = MakeElement("fakesrc", "source");
    if (m_pFakeSource != nullptr)
        // Zeroed (never leftover memory) and stamped in time at the frame
        // rate, so that the rate converter and the encoder can place them.
        g_object_set(m_pFakeSource, "signal-handoffs", TRUE, "sizemax", kRecordFrameBytes, "silent",
                     TRUE, "sync", TRUE, "num-buffers", 6000, "sizetype", 2, "filltype", 2,
                     "format", GST_FORMAT_TIME, "datarate", kRecordFrameBytes * kRecordRate,
                     nullptr);
    m_pCapsFilter = MakeElement("capsfilter", "filtsource");
    if (m_pCapsFilter != nullptr)
        SetCaps(m_pCapsFilter, VideoCaps("BGR", kRecordRate));
    m_pColorSpace = MakeElement("videoconvert", "color");
    if (m_pFakeSource == nullptr || m_pCapsFilter == nullptr || m_pColorSpace == nullptr ||
        !gst_element_link_many(E(m_pFakeSource), E(m_pCapsFilter), E(m_pColorSpace), nullptr))
    {
        FailBuild(where + "no source for " + file);
        return false;
    }
    // Going from 10 to 25 frames a second, a source frame appears two or three times in the
    // output.
    void* rate = MakeElement("videorate", "rate");
    void* encoderRate = MakeElement("capsfilter", "encoderrate");
    if (encoderRate != nullptr)
        SetCaps(encoderRate, VideoCaps(nullptr, kEncoderRate));
    m_pEncoder = MakeElement("mpeg2enc", "encoder");
    if (m_pEncoder != nullptr)
        g_object_set(m_pEncoder, "format", 0, nullptr); // MPEG-1
    m_pMultiplexer = MakeElement("avmux_mpeg", "multiplexer");
    m_pFileSink = MakeElement("filesink", "filesink");
    if (m_pFileSink != nullptr)
        g_object_set(m_pFileSink, "location", static_cast<const char*>(file), nullptr);
    if (rate == nullptr || encoderRate == nullptr || m_pEncoder == nullptr ||
        m_pMultiplexer == nullptr || m_pFileSink == nullptr ||
        !gst_element_link_many(E(m_pColorSpace), E(rate), E(encoderRate), E(m_pEncoder),
                               E(m_pMultiplexer), E(m_pFileSink), nullptr))
    {
        FailBuild(where + "no MPEG encoder, multiplexer or file sink for " + file);
        return false;
    }
    // A file that cannot be opened fails here.
    if (gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
    {
        FailBuild(where + "cannot write " + file);
        return false;
    }
    return true;
}

bool zeGsGraph::IsRecording()
{
    if (m_pGstPipeline == nullptr || m_pFileSink == nullptr)
        return false;
    // The bus watch marks the end of the stream while the context runs.
    if (m_pGMainContext != nullptr)
        while (g_main_context_iteration(static_cast<GMainContext*>(m_pGMainContext), FALSE))
        {
        }
    // A recording stopped by an error is over too: a new one may start.
    if (m_bEOS || TakeBusErrors(0))
        return false;
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    // A timeout of 0 asks without waiting. A pipeline still on its way up has PLAYING as its
    // pending state, which counts as recording.
    gst_element_get_state(E(m_pGstPipeline), &current, &pending, 0);
    return current == GST_STATE_PLAYING || pending == GST_STATE_PLAYING;
}

bool zeGsGraph::EndRecording(unsigned int timeout)
{
    // With nothing left to end, the answer is true only if the stream had already finished, for
    // instance after its 6000 frames.
    if (!IsRecording())
        return m_pFileSink != nullptr && m_bEOS;
    GstBus* bus = gst_element_get_bus(E(m_pGstPipeline));
    if (bus == nullptr)
        return false;
    // The event travels through the encoder and the multiplexer and makes them write out what they
    // still hold; going straight to NULL would cut the file short.
    gst_element_send_event(E(m_pGstPipeline), gst_event_new_eos());
    // The timeout is in milliseconds, and 0 does not wait. Messages of other types met while
    // waiting are discarded.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, static_cast<GstClockTime>(timeout) * GST_MSECOND,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    bool ended = false;
    if (message == nullptr)
        zeLogError("zeGsGraph::EndRecording > the file was not completed in time");
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
    {
        // This message was taken off the bus here, so the bus watch will not see it and the flag
        // has to be set by hand.
        m_bEOS = true;
        ended = true;
    }
    else
    {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        zeLogError(zeText0("zeGsGraph::EndRecording > ") +
                   (error != nullptr ? error->message : "error"));
        if (error != nullptr)
            g_error_free(error);
    }
    if (message != nullptr)
        gst_message_unref(message);
    // Done after success, error and timeout alike: going to NULL closes the file, and IsRecording
    // then returns false.
    gst_element_set_state(E(m_pGstPipeline), GST_STATE_NULL);
    return ended;
}
