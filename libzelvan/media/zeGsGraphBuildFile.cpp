/*
 * Builds the two pipelines that play from a file, a movie with its sound and a sound alone, and
 * leaves them PAUSED. In both, the file source is linked to a decodebin at once, while the chain
 * behind the decoder is linked only within itself: a decodebin has no output pads until it has
 * looked at the data, so the "pad-added" callback makes the missing link later, on a streaming
 * thread. Handlers and chains must therefore be in place before the state change that starts the
 * data flowing. InitGraph has to come first, because the elements are added to its pipeline.
 */
#include "media/zeGsGraph.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdio>
#include <string>

#include "foundation/zeFile.h"
#include "media/zeGsGraphInternal.h"

using namespace zeGsInternal;

// ---- The movie pipeline --------------------------------------------------------------------

void zeGsGraph::BuildAudioFilters()
{
    if (m_pGstPipeline == nullptr)
        return;
    const zeText0 sink = GetAudioSinkName();
    m_pAudioConverter = MakeElement("audioconvert", "convert");
    m_pAudioVolume = MakeElement("volume", "volume");
    m_pAudioPanorama = MakeElement("audiopanorama", "balance");
    m_pAudioSink = MakeElement(sink, "audioout");
    // The tests run left to right, so the link call is reached only when all four elements exist.
    // A null among its arguments would end the list early, since null is what terminates it.
    const bool linked = m_pAudioConverter != nullptr && m_pAudioVolume != nullptr &&
                        m_pAudioPanorama != nullptr && m_pAudioSink != nullptr &&
                        gst_element_link_many(E(m_pAudioConverter), E(m_pAudioVolume),
                                              E(m_pAudioPanorama), E(m_pAudioSink), nullptr);
    zeLogMessage(zeText0("BuildAudioFilters: link_audio_result: ") + (linked ? "1" : "0"));
    // Until the decoder offers a sound track the chain stays out of the
    // pipeline's state changes: a movie without sound still prerolls.
    HoldAudioChain(true);
}

// Prepares two separate pieces, source to decoder and converter to sink, with the audio chain
// beside them. Errors while putting the pieces together go through FailBuild, which releases the
// graph; a file that turns out not to play is found only after the change to PAUSED and returns
// false with the pipeline still there for FinishGraph.
bool zeGsGraph::BuildLiveVideoGraph(zeText0 file, zeBucketsPool* pool)
{
    m_pBucketsPool = pool;
    if (!zeFile(file).Exists())
        return false;

    m_pFileSource = MakeElement("filesrc", "source");
    if (m_pFileSource == nullptr)
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveVideoGraph > file source failed: ") + file);
        return false;
    }
    // The explicit cast is needed because the argument list is variadic: the property must receive
    // a plain C string, not a text object. A filesrc takes its location only while it is stopped,
    // so this precedes the change to PAUSED.
    g_object_set(m_pFileSource, "location", static_cast<const char*>(file), nullptr);

    // The first converter turns whatever the decoder puts out into a format videobalance accepts;
    // the second turns the balanced picture into the RGB the sink insists on.
    m_pColorSpaceInterlace = MakeElement("videoconvert", "color0");
    m_pVideoBalance = MakeElement("videobalance", "videobalance");
    m_pColorSpace = MakeElement("videoconvert", "color");

    // Built before the decoder's handlers are connected, so the chain is complete by the time a
    // pad can be offered or the last pad announced.
    BuildAudioFilters();

    m_pDecoderBin = MakeElement("decodebin", "decoder");
    if (m_pDecoderBin == nullptr)
    {
        FailBuild("zeGsGraph::BuildLiveVideoGraph > decodebin construction failed");
        return false;
    }
    // Connected while the decoder is still stopped. It exposes its pads on the way to PAUSED, and
    // a handler added after that would miss them.
    m_DecoderPadAddedId =
        g_signal_connect(m_pDecoderBin, "pad-added", G_CALLBACK(cb_pad_added_new), this);
    g_signal_connect(m_pDecoderBin, "no-more-pads", G_CALLBACK(cb_no_more_pads), this);
    zeLogMessage(zeText0("zeGsGraph:: added signal to Decoder Bin, \"pad-added\": ") +
                 UNum(m_DecoderPadAddedId));

    std::printf("creating FakeSink from appsink\n");
    GstElement* sink = gst_element_factory_make("appsink", "destout");
    m_pFakeSink = sink;
    if (sink == nullptr)
    {
        FailBuild("zeGsGraph::BuildLiveVideoGraph > fakesink construction failed");
        return false;
    }
    zeLogMessage("zeGsGraph:: created FakeSink! ");
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
    // The caps force RGB out of the last converter. With sync on, frames are shown at their
    // timestamps. With drop on and a limit of 100, a new frame arriving at a full queue pushes out
    // the oldest instead of blocking the streaming thread. The sink keeps its own reference to the
    // caps, so the local one is released next.
    g_object_set(sink, "caps", caps, "sync", TRUE, "drop", TRUE, "max-buffers", 100u, nullptr);
    gst_caps_unref(caps);
    if (m_pGstPipeline != nullptr)
        gst_bin_add(GST_BIN(m_pGstPipeline), sink);
    else
    {
        // A new element carries a floating reference that the bin would normally take over. With
        // no bin, sinking it first makes it an owned reference, which the unref then gives back.
        gst_object_unref(gst_object_ref_sink(sink));
        m_pFakeSink = nullptr;
    }

    if (m_pFakeSink == nullptr || !gst_element_link(E(m_pFileSource), E(m_pDecoderBin)))
    {
        FailBuild(
            zeText0("zeGsGraph::BuildLiveVideoGraph > filesrc and decodebin linkage failed: ") +
            file);
        return false;
    }
    // The balance element is optional: without it the two converters are linked directly and the
    // movie still plays. Both converters and the sink are required.
    const bool linked = m_pColorSpaceInterlace != nullptr && m_pColorSpace != nullptr &&
                        (m_pVideoBalance != nullptr
                             ? gst_element_link_many(E(m_pColorSpaceInterlace), E(m_pVideoBalance),
                                                     E(m_pColorSpace), E(m_pFakeSink), nullptr)
                             : gst_element_link_many(E(m_pColorSpaceInterlace), E(m_pColorSpace),
                                                     E(m_pFakeSink), nullptr));
    if (!linked)
    {
        FailBuild("zeGsGraph::BuildLiveVideoGraph > m_pColorSpace m_pCapsFilter m_pFakeSink "
                  "linking failed");
        return false;
    }

    const GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PAUSED);
    // Only an error that reached the bus ends the build here. A pipeline that is merely slow, so
    // that CheckState runs out of tries, goes on to the preroll wait below.
    if (!CheckState(result, true) && HasFailed())
    {
        zeLogError(zeText0("zeGsGraph::BuildLiveVideoGraph > not a movie that plays here: ") +
                   file);
        return false;
    }
    zeLogMessage("zeGsGraph::BuildLiveVideoGraph > GST_STATE_PAUSED > OK");
    zeLogMessage("zeGsGraph::BuildLiveVideoGraph > gst_app_sink_pull_preroll for appsink");

    GstAppSink* appsink = GST_APP_SINK(m_pFakeSink);
    // The wait is given in nanoseconds: the default 5000 ms becomes 5000 * 1,000,000 =
    // 5,000,000,000. Null comes back on a timeout or when the stream ends without a frame. Pulling
    // the preroll frame does not consume it; it is still the first one delivered once the pipeline
    // plays.
    GstSample* sample = gst_app_sink_try_pull_preroll(
        appsink, static_cast<GstClockTime>(PrerollTimeout()) * GST_MSECOND);
    if (sample != nullptr)
    {
        // The caps and the buffer are borrowed from the sample, so the format must be read before
        // the sample is released.
        GstCaps* samplecaps = gst_sample_get_caps(sample);
        if (samplecaps != nullptr)
        {
            SetVideoFormat(samplecaps, gst_sample_get_buffer(sample));
            gst_app_sink_set_emit_signals(appsink, TRUE);
            gst_app_sink_set_drop(appsink, TRUE);
            gst_app_sink_set_wait_on_eos(appsink, FALSE);
            gst_app_sink_set_max_buffers(appsink, 100);
        }
        gst_sample_unref(sample);
    }
    else
    {
        zeLogError("zeGsGraph::BuildLiveVideoGraph > no sample!");
        std::printf("gst_app_sink_is_eos: %d\n", gst_app_sink_is_eos(appsink) ? 1 : 0);
        std::printf("gst_app_sink_get_emit_signals: %d\n",
                    gst_app_sink_get_emit_signals(appsink) ? 1 : 0);
        std::printf("gst_app_sink_get_max_buffers: %u\n", gst_app_sink_get_max_buffers(appsink));
    }
    zeLogMessage("zeGsGraph::BuildLiveVideoGraph > graph builded");
    return true;
}

// ---- The sound pipeline ----------------------------------------------------------------------

bool zeGsGraph::BuildLiveSound(zeText0 file)
{
    zeLogPush(zeText0("Building live sound:") + file);
    // Tested before any element is made, so these refusals need no FailBuild and leave the
    // pipeline as it was.
    if (file.Length() == 0 || !zeFile(file).Exists() || m_pGstPipeline == nullptr)
        return false;
    // The last four characters (the whole name when shorter), with case.
    const std::string name = static_cast<const char*>(file);
    // "door.wav" gives ".wav", and so does the bare name ".wav". "door.WAV" gives ".WAV", which
    // does not match below and takes the audioconvert branch.
    const std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : name;

    m_pFileSource = MakeElement("filesrc", "source");
    if (m_pFileSource != nullptr)
        g_object_set(m_pFileSource, "location", static_cast<const char*>(file), nullptr);
    m_pAudioConverter = extension == ".wav" ? MakeElement("audioresample", "resample")
                                            : MakeElement("audioconvert", "converter");
    const zeText0 sink = GetAudioSinkName();
    m_pAudioSink = MakeElement(sink, "audioout");
    m_pAudioSpeed = MakeElement("speed", "speed");
    m_pAudioVolume = MakeElement("volume", "volume");
    m_pAudioPanorama = MakeElement("audiopanorama", "audiopanorama");
    // A converter stands between neighbouring filters so that two of them accepting different
    // sample formats can still be linked. Each has its own name because a bin refuses a second
    // element with a name it already holds.
    m_pAudioConverter2 = MakeElement("audioconvert", "audioconvert2");
    m_pAudioConverter3 = MakeElement("audioconvert", "audioconvert3");
    m_pAudioConverter4 = MakeElement("audioconvert", "audioconvert4");

    m_pDecoderBin = gst_element_factory_make("decodebin", "decoder");
    if (m_pDecoderBin != nullptr)
    {
        m_DecoderPadAddedId =
            g_signal_connect(m_pDecoderBin, "pad-added", G_CALLBACK(cb_pad_added_new), this);
        g_signal_connect(m_pDecoderBin, "no-more-pads", G_CALLBACK(cb_no_more_pads), this);
        gst_bin_add(GST_BIN(m_pGstPipeline), E(m_pDecoderBin));
    }
    if (m_pFileSource == nullptr || m_pDecoderBin == nullptr ||
        !gst_element_link(E(m_pFileSource), E(m_pDecoderBin)))
    {
        FailBuild("zeGsGraph::error: m_pFileSource m_pWavParser linking failed");
        return false;
    }
    if (m_pAudioConverter != nullptr)
    {
        void* const chain[] = {m_pAudioSpeed,      m_pAudioConverter2, m_pAudioPanorama,
                               m_pAudioConverter3, m_pAudioVolume,     m_pAudioConverter4,
                               m_pAudioSink};
        // Once a link fails, linked stays false and the rest of the loop makes no calls. If the
        // speed element is missing, the first round sets linked to false and previous to null; the
        // second round stops at the first test, before that null could be passed on.
        bool linked = true;
        void* previous = m_pAudioConverter;
        for (void* element : chain)
        {
            linked = linked && element != nullptr && gst_element_link(E(previous), E(element));
            previous = element;
        }
        if (!linked)
        {
            FailBuild("zeGsGraph::error: m_pAudioConverter m_pAudioResample m_pAudioSink linking "
                      "failed");
            return false;
        }
        // Must precede the change to PAUSED. Otherwise the audio output would take part in it, and
        // the preroll would wait for sound that no pad delivers yet.
        HoldAudioChain(true);
    }
    const GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PAUSED);
    // The same rule as for movies: running out of tries without an error on the bus still counts
    // as built.
    if (!CheckState(result, true) && HasFailed())
    {
        zeLogError(zeText0("zeGsGraph::BuildLiveSound > not a sound that plays here: ") + file);
        return false;
    }
    std::printf("state gstreamer finish\n");
    return true;
}
