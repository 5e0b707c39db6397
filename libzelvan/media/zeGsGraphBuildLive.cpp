/*
 * Turns a capture device into a playing pipeline that puts RGB frames into a pool. The device's
 * label and name select an RTSP chain, an HTTP source or a camera, and whichever is made ends up
 * in m_pFinalSource; from there one common path leads through decodebin, a converter and an
 * optional flip to the application sink. Links that depend on pads appearing at run time are left
 * to the "pad-added" callback. The first frame has to be read before the "new-sample" handler is
 * connected, because it supplies the format against which later frames are checked.
 */
#include "media/zeGsGraph.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/zeGsGraphInternal.h"

namespace
{

// Compares with case: "rtsp" matches "rtsp:" and "rtsps:" but not "RTSP:". A text shorter than
// head does not match, since the comparison stops at its terminator.
bool StartsWith(const zeText0& text, const char* head)
{
    return std::strncmp(static_cast<const char*>(text), head, std::strlen(head)) == 0;
}

zeText0 Lower(const zeText0& text)
{
    std::string s = static_cast<const char*>(text);
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return zeText0(s.c_str());
}

// Sets a property only when the element has it (the set of properties
// differs between versions and between the elements a setting may name).
template <typename T>
bool SetIfExists(GstElement* element, const char* property, T value)
{
    if (element == nullptr ||
        g_object_class_find_property(G_OBJECT_GET_CLASS(element), property) == nullptr)
        return false;
    // The value travels through a variadic call without conversion, so T must already be the C
    // type behind the property. TRUE and FALSE go through as int, which is what gboolean is.
    g_object_set(element, property, value, nullptr);
    return true;
}

// Makes an element from a factory name, or, for a text with more than one
// word, from a description (a bin with a ghost source pad).
GstElement* MakeFromDescription(const std::string& description, const char* name)
{
    // A space, "!" or "=" marks a description. "v4l2src" has none of them and is taken as a
    // factory name; "videotestsrc is-live=true" has a space and a "=" and goes to the parser.
    if (description.find_first_of(" !=") == std::string::npos)
    {
        GstElement* element = gst_element_factory_make(description.c_str(), name);
        if (element == nullptr)
            zeLogError(zeText0("zeGsGraph:: source description failed: ") + description.c_str() +
                       " > no element \"" + description.c_str() + "\"");
        return element;
    }
    GError* error = nullptr;
    // TRUE asks for ghost pads on whatever the description leaves unlinked, which lets the bin be
    // linked like a single source element.
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (error != nullptr)
    {
        // The parser can report an error and still hand back a partly built bin, so the error
        // decides, and the bin is released as well.
        zeLogError(zeText0("zeGsGraph:: source description failed: ") + description.c_str() +
                   " > " + error->message);
        g_error_free(error);
        if (bin != nullptr)
            gst_object_unref(bin);
        return nullptr;
    }
    // Gives the bin the name a plain element would have had, so both kinds are found the same way.
    // It has to happen before the bin joins the pipeline, as an object with a parent cannot be
    // renamed.
    if (bin != nullptr)
        gst_object_set_name(GST_OBJECT(bin), name);
    return bin;
}

// A multipart stream from a network camera never ends: its demuxer is told
// that one stream is all it carries, so that the decoder offers its pad after
// the first picture instead of at the end of the stream.
void cb_element_added(GstBin* bin, GstElement* element, gpointer data)
{
    (void)bin;
    (void)data;
    // The factory name identifies the kind of element; the instance name may be anything. The
    // factory is borrowed, and is null for an element that no factory made.
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory != nullptr && std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)),
                                          "multipartdemux") == 0)
        SetIfExists(element, "single-stream", TRUE);
}

} // namespace

using namespace zeGsInternal;

// ---- Building: placeholders ------------------------------------------------------------------

bool zeGsGraph::BuildLiveStreamingGraph(zeBucketsPool* pool, zeText0 location)
{
    (void)pool;
    (void)location;
    return false;
}

bool zeGsGraph::BuildLiveDVGraph(zeBucketsPool* pool, zeCaptureDevice& device)
{
    (void)pool;
    (void)device;
    return true;
}

bool zeGsGraph::SetCaptureDevice(zeText0 name, int index)
{
    (void)name;
    (void)index;
    return false;
}

// The device arrives by value, so the reference passed on refers to this call's own copy and the
// caller's device is not touched.
bool zeGsGraph::BuildLiveGraph(zeBucketsPool* pool, zeCaptureDevice device)
{
    return BuildLiveWebcamGraph(pool, device);
}

// No separate path is needed, because decodebin recognises the container from the data.
bool zeGsGraph::BuildLiveQTVideoGraph(zeText0 file, zeBucketsPool* pool)
{
    return BuildLiveVideoGraph(file, pool);
}

// ---- The live pipeline -------------------------------------------------------------------------

bool zeGsGraph::BuildLiveWebcamGraph(zeBucketsPool* pool, zeCaptureDevice& device)
{
    // Set before the pipeline starts, since both the "new-sample" callback and the draining loop
    // at the end queue into this pool.
    m_pBucketsPool = pool;
    const zeText0 label = device.GetLabelName();
    const zeText0 name = device.GetName();
    const zeText0 path = device.GetPath();
    const int colormode = device.GetVideoFormat().m_ColorMode;
    // This text and the width and height serve only the log description. The pipeline asks for RGB
    // whatever the colour mode, and the picture size comes from the stream.
    const char* colortext =
        colormode == 1 ? "video/x-raw-yuv" : (colormode == 2 ? "video/x-raw-rgb" : "");
    const int flipH = device.GetSourceFlipH();
    const int flipV = device.GetSourceFlipV();
    const zeText0 description =
        zeText0("Label/Texture ") + label + "; DeviceName " + name + "; DevicePath " + path +
        "; colormode " + colortext + "; width " + Num(device.GetSourceWidth()) + "; height " +
        Num(device.GetSourceHeight()) + "; flipH " + Num(flipH) + "; flipV " + Num(flipV);

    // An empty name means there is no device to open, which counts as success: nothing is built.
    // The test comes before the pipeline check, so it holds without a pipeline too.
    if (name.Length() == 0)
        return true;
    if (m_pGstPipeline == nullptr)
    {
        zeLogError(zeText0("zeGsGraph::BuildLiveWebcamGraph > final source failed.") + description);
        return false;
    }
    GstBin* bin = GST_BIN(m_pGstPipeline);

    // RTSP wins when the two disagree: label "HTTP" with a name beginning "rtsp" gives rtsp true
    // and http false. Whatever matches neither is treated as a camera.
    const bool rtsp = label == "RTSP" || StartsWith(name, "rtsp");
    const bool http = !rtsp && (label == "HTTP" || StartsWith(name, "http"));
    if (rtsp)
    {
        m_pRTSPSource = gst_element_factory_make("rtspsrc", "source");
        m_pRTSPDepay = gst_element_factory_make("rtph264depay", "depay");
        m_pH264Parse = gst_element_factory_make("h264parse", "parse");
        if (m_pRTSPDepay != nullptr && m_pH264Parse != nullptr)
        {
            // An rtspsrc has no pads until it has set up the stream with the server, so it cannot
            // be linked here. The pad it should join is looked up now, and the handler is
            // connected only when there is a depayloader and a parser to receive the stream.
            m_pRTSPDepaySink = gst_element_get_static_pad(E(m_pRTSPDepay), "sink");
            // The depayloader holds its pad; the graph borrows it.
            if (m_pRTSPDepaySink != nullptr)
                gst_object_unref(m_pRTSPDepaySink);
            if (m_pRTSPSource != nullptr)
                g_signal_connect(m_pRTSPSource, "pad-added", G_CALLBACK(cb_pad_added_new), this);
        }
        if (m_pRTSPSource != nullptr && m_pRTSPDepay != nullptr && m_pH264Parse != nullptr)
        {
            if (!(name == "default"))
            {
                // A latency of 0 removes the source's buffering delay, so pictures arrive as early
                // as they can. The value is written 0u because the property is unsigned and the
                // call is variadic.
                g_object_set(m_pRTSPSource, "location", static_cast<const char*>(name), "latency",
                             0u, nullptr);
                SetIfExists(E(m_pRTSPSource), "debug", FALSE);
            }
            // The source is added but not linked; only the depayloader and the parser are joined.
            // The parser is the open end of this chain, which makes it the final source that the
            // decoder is linked to.
            const bool added = gst_bin_add(bin, E(m_pRTSPSource)) &&
                               gst_bin_add(bin, E(m_pRTSPDepay)) &&
                               gst_bin_add(bin, E(m_pH264Parse)) &&
                               gst_element_link(E(m_pRTSPDepay), E(m_pH264Parse));
            m_pFinalSource = added ? m_pH264Parse : nullptr;
        }
        else
        {
            // An incomplete chain is not built: what was made is released.
            for (void** element : {&m_pRTSPSource, &m_pRTSPDepay, &m_pH264Parse})
                if (*element != nullptr)
                {
                    gst_object_unref(gst_object_ref_sink(*element));
                    *element = nullptr;
                }
            // The pad belonged to the depayloader just released, so the borrowed pointer must not
            // outlive it.
            m_pRTSPDepaySink = nullptr;
        }
    }
    else if (http)
    {
        m_pHTTPSource = gst_element_factory_make("souphttpsrc", "source");
        if (m_pHTTPSource != nullptr)
        {
            g_object_set(m_pHTTPSource, "location", static_cast<const char*>(name),
                         "automatic-redirect", TRUE, nullptr);
            if (gst_bin_add(bin, E(m_pHTTPSource)))
            {
                m_pFinalSource = m_pHTTPSource;
                // Made earlier than in the other branches so that "element-added" is connected
                // before the decoder starts filling itself with elements. The common code further
                // down finds it and does not make a second one.
                m_pDecoderBin = gst_element_factory_make("decodebin", "decoder");
                if (m_pDecoderBin != nullptr)
                    g_signal_connect(m_pDecoderBin, "element-added", G_CALLBACK(cb_element_added),
                                     nullptr);
            }
            else
                zeLogError("zeGsGraph::BuildLiveWebcamGraph > SOUP HTTP source failed linking "
                           "with MultipartDemux");
        }
    }
    else
    {
        // The camera source: v4l2src by default. A camera other than
        // "default" is chosen by its device path (the name when it has none).
        m_pFileSource =
            MakeFromDescription(static_cast<const char*>(GetCameraSourceName()), "source");
        if (m_pFileSource != nullptr)
        {
            m_pFinalSource = m_pFileSource;
            const zeText0 lower = Lower(name);
            // The comparison ignores case, so "Default" also leaves the choice of camera to the
            // source, while the path or name is passed on with its case intact. A source without a
            // "device" property, such as videotestsrc, is left alone.
            if (!(lower == "default"))
                SetIfExists(E(m_pFileSource), "device",
                            static_cast<const char*>(path.Length() > 0 ? path : name));
            if (!gst_bin_add(bin, E(m_pFileSource)))
                m_pFinalSource = nullptr;
            zeLogMessage(zeText0("filesrc created! > devicename: ") + lower);
        }
    }

    // One check serves all three branches: each leaves this null when its source could not be made
    // or added.
    if (m_pFinalSource == nullptr)
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveWebcamGraph > final source failed.") + description);
        return false;
    }

    // What the source offers, for the log.
    {
        ForEachPad(gst_element_iterate_src_pads(E(m_pFinalSource)),
                   [](GstPad* pad)
                   {
                       // The name and the caps text are copies, and the queried caps are a
                       // reference, so each is given back inside this function.
                       gchar* padname = gst_pad_get_name(pad);
                       zeLogMessage(zeText0("filesrc src pad: checking caps: ") +
                                    (padname != nullptr ? padname : ""));
                       g_free(padname);
                       GstCaps* caps = gst_pad_query_caps(pad, nullptr);
                       if (caps != nullptr)
                       {
                           gchar* text = gst_caps_to_string(caps);
                           zeLogMessage(zeText0(text != nullptr ? text : ""));
                           g_free(text);
                           gst_caps_unref(caps);
                       }
                   });
    }

    // A flip acts on decoded pictures: it sits between the converter and the
    // sink, where every picture is RGB.
    if (flipH != 0 || flipV != 0)
    {
        m_pVideoFlip = MakeElement("videoflip", "flip");
        if (m_pVideoFlip != nullptr)
        {
            // Flipping both ways equals a half turn, which is a single videoflip method, so that
            // case is tested first; otherwise flipH = 1 and flipV = 1 would stop at 4 and flip
            // only one way. A setting that is neither 0 nor 1 creates the element but leaves
            // method 0, which passes the picture unchanged.
            int method = 0;
            if (flipH == 1 && flipV == 1)
                method = 2;
            else if (flipH == 1)
                method = 4;
            else if (flipV == 1)
                method = 5;
            g_object_set(m_pVideoFlip, "method", method, nullptr);
        }
    }

    m_pColorSpace = MakeElement("videoconvert", "color");
    if (m_pColorSpace != nullptr)
        zeLogMessage("zeGsGraph:: created videoconvert for final color!");

    // Only the HTTP branch can arrive here with a decoder already made.
    if (m_pDecoderBin == nullptr)
        m_pDecoderBin = gst_element_factory_make("decodebin", "decoder");
    if (m_pDecoderBin == nullptr)
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveWebcamGraph > decodebin construction failed.") +
                  description);
        return false;
    }
    zeLogMessage("zeGsGraph:: created decoder bin! decodebin");
    gst_bin_add(bin, E(m_pDecoderBin));
    // No "no-more-pads" handler is needed as in the file pipelines, because no audio chain is
    // built here that might have to be taken out.
    m_DecoderPadAddedId =
        g_signal_connect(m_pDecoderBin, "pad-added", G_CALLBACK(cb_pad_added_new), this);
    zeLogMessage(zeText0("zeGsGraph:: added signal to Decoder Bin, \"pad-added\": ") +
                 UNum(m_DecoderPadAddedId));

    std::printf("creating FakeSink from appsink\n");
    m_pFakeSink = gst_element_factory_make("appsink", "destout");
    if (m_pFakeSink == nullptr)
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveWebcamGraph > fakesink construction failed.") +
                  description);
        return false;
    }
    zeLogMessage("zeGsGraph:: created FakeSink! ");
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
    // Sync is off, unlike for movies: a live picture is wanted on arrival, not at its timestamp.
    // No queue limit is set yet, so the sink keeps every frame that comes in before the first one
    // has been read.
    g_object_set(m_pFakeSink, "caps", caps, "sync", FALSE, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    gst_bin_add(bin, E(m_pFakeSink));

    zeLogMessage("zeGsGraph:: Try linkage!! sourceselect?: 0");
    std::printf("linking m_pFinalSource, m_pDecoderBin\n");
    if (!gst_element_link(E(m_pFinalSource), E(m_pDecoderBin)))
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveWebcamGraph > src and decodebin linkage failed:") +
                  description);
        return false;
    }
    zeLogMessage(zeText0("zeGsGraph:: Source linkage ok! ") + description);

    std::printf("linking no videoscale\n");
    std::printf("linking m_pColorSpace, /*m_pCapsFilter*/, m_pFakeSink\n");
    // The optional flip is linked in only when it was made; otherwise the converter feeds the sink
    // directly.
    const bool linked =
        m_pColorSpace != nullptr &&
        (m_pVideoFlip != nullptr
             ? gst_element_link_many(E(m_pColorSpace), E(m_pVideoFlip), E(m_pFakeSink), nullptr)
             : gst_element_link(E(m_pColorSpace), E(m_pFakeSink)));
    if (!linked)
    {
        FailBuild(zeText0("zeGsGraph::BuildLiveWebcamGraph > m_pColorSpace m_pCapsFilter "
                          "m_pFakeSink linking failed.") +
                  description);
        return false;
    }

    zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > play pipeline > ") + description);
    // Goes straight to PLAYING, because a live source delivers no data while PAUSED and a preroll
    // there would never complete.
    GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING);
    bool playing = CheckState(result, true);
    // A source that is slow to start gets a second round. With the default of 3 tries of one
    // second, the two checks wait at most 3 + 3 = 6 seconds.
    if (!playing)
    {
        result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING);
        playing = CheckState(result, true);
    }
    if (!playing)
        zeLogError(zeText0("zeGsGraph::BuildLiveWebcamGraph > No playing. ") + description);
    else
        zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > GST_STATE_PLAYING > OK.") +
                     description);

    GstSample* sample = nullptr;
    // A pipeline that is not playing is not asked for a frame, which spares the owner's thread a
    // further wait of up to PrerollTimeout().
    if (playing)
    {
        zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > gst_app_sink_pull_preroll for "
                             "appsink. ") +
                     description);
        sample = gst_app_sink_try_pull_preroll(
            GST_APP_SINK(m_pFakeSink), static_cast<GstClockTime>(PrerollTimeout()) * GST_MSECOND);
    }
    if (sample != nullptr)
    {
        zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > RECEIVED sample from "
                             "gst_app_sink_pull_preroll!") +
                     description);
        GstCaps* samplecaps = gst_sample_get_caps(sample);
        if (samplecaps != nullptr)
        {
            // Comes before the handler and the loop below, since frames are checked against
            // m_VideoFormat when they are queued.
            SetVideoFormat(samplecaps, gst_sample_get_buffer(sample));
            GstAppSink* appsink = GST_APP_SINK(m_pFakeSink);
            gst_app_sink_set_emit_signals(appsink, TRUE);
            gst_app_sink_set_drop(appsink, TRUE);
            gst_app_sink_set_wait_on_eos(appsink, FALSE);
            // One waiting frame is enough for a live picture: a newer one replaces it, so the
            // delay cannot build up.
            gst_app_sink_set_max_buffers(appsink, 1);
            // Connected before the loop drains the sink. A frame arriving in between is then
            // either signalled or found by the loop; in the reverse order it could slip in after
            // the drain and before the handler, and wait unannounced.
            g_signal_connect(m_pFakeSink, "new-sample", G_CALLBACK(appsink_new_sample), this);
            // The pipeline has been playing since before the handler: the
            // frames that reached the sink meanwhile wait in it, with no
            // signal to come for them (a short stream may have ended).
            while (GstSample* held = gst_app_sink_try_pull_sample(appsink, 0))
                QueueSample(held, m_VideoFormat);
        }
        // The sample owns the caps read above, so it is released only after the format has been
        // taken. Its frame is not lost to the pool: the sink also delivers the preroll frame as
        // the first ordinary sample.
        gst_sample_unref(sample);
    }
    else
        zeLogError(zeText0("zeGsGraph::BuildLiveWebcamGraph > NO sample from "
                           "gst_app_sink_pull_preroll!") +
                   description);
    zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > gst_app_sink_pull_preroll for appsink "
                         "ended.") +
                 description);
    zeLogMessage(zeText0("zeGsGraph::BuildLiveWebcamGraph > graph builded.") + description);
    return true;
}
