#include "media/zeGsGraph.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/zeFile.h"
#include "foundation/zeLock.h"
#include "foundation/zeTimer.h"
#include "media/zeBucketsPool.h"

namespace
{

GstElement* E(void* p)
{
    return static_cast<GstElement*>(p);
}

// ---- Process-wide settings ----------------------------------------------------------

std::mutex s_SettingsMutex;
std::string s_AudioSink = "autoaudiosink";
std::string s_CameraSource = "v4l2src";
unsigned int s_PrerollTimeout = 5000;
unsigned int s_StateTries = 3;

// The graph's source module keeps one lock object from load to exit; nothing
// takes it.
zeLock BuildLock;

// A wait of at most one frame (ms) for what the frame loop asks.
const GstClockTime kFrameWait = 16 * GST_MSECOND;

zeText0 Num(long long n)
{
    return zeText0(std::to_string(n).c_str());
}

zeText0 UNum(unsigned long long n)
{
    return zeText0(std::to_string(n).c_str());
}

bool Contains(const char* text, const char* part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

bool StartsWith(const zeText0& text, const char* head)
{
    return std::strncmp(static_cast<const char*>(text), head, std::strlen(head)) == 0;
}

zeText0 Lower(const zeText0& text)
{
    std::string s = static_cast<const char*>(text);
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
    g_object_set(element, property, value, nullptr);
    return true;
}

// Makes an element from a factory name, or, for a text with more than one
// word, from a description (a bin with a ghost source pad).
GstElement* MakeFromDescription(const std::string& description, const char* name)
{
    if (description.find_first_of(" !=") == std::string::npos)
        return gst_element_factory_make(description.c_str(), name);
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (error != nullptr)
    {
        zeLogError(zeText0("zeGsGraph:: source description failed: ") + description.c_str() +
                   " > " + error->message);
        g_error_free(error);
        if (bin != nullptr)
            gst_object_unref(bin);
        return nullptr;
    }
    if (bin != nullptr)
        gst_object_set_name(GST_OBJECT(bin), name);
    return bin;
}

// ---- Bus ---------------------------------------------------------------------------

gboolean bus_call(GstBus* bus, GstMessage* message, gpointer data)
{
    (void)bus;
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    switch (GST_MESSAGE_TYPE(message))
    {
        case GST_MESSAGE_EOS:
            zeLogMessage("zeGsGraph:: EOS <End-of-stream> ");
            if (graph != nullptr)
                graph->SetEOS(true);
            break;
        case GST_MESSAGE_ERROR:
        {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &error, &debug);
            zeText0 text = debug != nullptr ? debug : (error != nullptr ? error->message : "");
            zeLogError(zeText0("zeGsGraph:: gst message error: ") + text);
            g_free(debug);
            if (error != nullptr)
                g_error_free(error);
            break;
        }
        default:
            break;
    }
    return TRUE;
}

// Calls visit for every pad the iterator gives, starting again when the
// element's pads change under the walk, and frees the iterator.
template <class Visit>
void ForEachPad(GstIterator* it, Visit visit)
{
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done)
    {
        switch (gst_iterator_next(it, &item))
        {
            case GST_ITERATOR_OK:
                visit(GST_PAD(g_value_get_object(&item)));
                g_value_reset(&item);
                break;
            case GST_ITERATOR_RESYNC:
                gst_iterator_resync(it);
                break;
            default:
                done = true;
                break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
}

} // namespace

// Drains and prints what waits on a pipeline's bus. True when it stopped on an
// error or an interrupt request.
bool event_loop(GstElement* pipeline, bool blocking, GstState target)
{
    if (pipeline == nullptr)
        return false;
    GstBus* bus = gst_element_get_bus(pipeline);
    if (bus == nullptr)
        return false;
    bool buffering = false;
    bool result = false;
    for (;;)
    {
        GstMessage* message =
            gst_bus_poll(bus, GST_MESSAGE_ANY, blocking ? GST_CLOCK_TIME_NONE : 0);
        if (message == nullptr)
            break;
        GstObject* source = GST_MESSAGE_SRC(message);
        gchar* sourcename = source != nullptr ? gst_object_get_name(source) : nullptr;
        g_print(
            "Got Message from element \"%s\" (%s): ", sourcename != nullptr ? sourcename : "(NULL)",
            gst_message_type_get_name(GST_MESSAGE_TYPE(message)));
        g_free(sourcename);
        const GstStructure* s = gst_message_get_structure(message);
        if (s != nullptr)
        {
            gchar* text = gst_structure_to_string(s);
            g_print("%s\n", text);
            g_free(text);
        }
        else
            g_print("no message details\n");

        bool stop = false;
        switch (GST_MESSAGE_TYPE(message))
        {
            case GST_MESSAGE_ERROR:
            {
                GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(pipeline), GST_DEBUG_GRAPH_SHOW_ALL,
                                                  "gst-launch.error");
                GError* error = nullptr;
                gchar* debug = nullptr;
                gst_message_parse_error(message, &error, &debug);
                gst_object_default_error(source, error, debug);
                if (error != nullptr)
                    g_error_free(error);
                g_free(debug);
                result = true;
                stop = true;
                break;
            }
            case GST_MESSAGE_WARNING:
            {
                gchar* path = source != nullptr ? gst_object_get_path_string(source) : nullptr;
                GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(pipeline), GST_DEBUG_GRAPH_SHOW_ALL,
                                                  "gst-launch.warning");
                GError* warning = nullptr;
                gchar* debug = nullptr;
                gst_message_parse_warning(message, &warning, &debug);
                g_print("WARNING: from element %s: %s\n", path != nullptr ? path : "(NULL)",
                        warning != nullptr ? warning->message : "");
                if (debug != nullptr)
                    g_print("Additional debug info:\n%s\n", debug);
                if (warning != nullptr)
                    g_error_free(warning);
                g_free(debug);
                g_free(path);
                break;
            }
            case GST_MESSAGE_BUFFERING:
            {
                gint percent = 0;
                gst_message_parse_buffering(message, &percent);
                std::fprintf(stderr, "buffering... %d  \r", percent);
                g_print("buffering... %d  \r", percent);
                if (percent == 100)
                {
                    buffering = false;
                    if (target == GST_STATE_PLAYING)
                    {
                        std::fprintf(stderr, "Done buffering, setting pipeline to PLAYING ...\n");
                        g_print("Done buffering, setting pipeline to PLAYING ...\n");
                        gst_element_set_state(pipeline, GST_STATE_PLAYING);
                    }
                    else
                        stop = true;
                }
                else
                {
                    if (!buffering && target == GST_STATE_PLAYING)
                    {
                        std::fprintf(stderr, "Buffering, setting pipeline to PAUSED ...\n");
                        g_print("Buffering, setting pipeline to PAUSED ...\n");
                        gst_element_set_state(pipeline, GST_STATE_PAUSED);
                    }
                    buffering = true;
                }
                break;
            }
            case GST_MESSAGE_STATE_CHANGED:
            {
                if (source != GST_OBJECT(pipeline))
                    break;
                if (buffering)
                {
                    std::fprintf(stderr, "Prerolled, waiting for buffering to finish...\n");
                    g_print("Prerolled, waiting for buffering to finish...\n");
                    break;
                }
                GstState oldstate, newstate, pending;
                gst_message_parse_state_changed(message, &oldstate, &newstate, &pending);
                if (target == GST_STATE_PAUSED && newstate == target)
                    stop = true;
                break;
            }
            case GST_MESSAGE_APPLICATION:
            {
                if (s != nullptr && gst_structure_has_name(s, "GstLaunchInterrupt"))
                {
                    std::fprintf(stderr, "Interrupt: Stopping pipeline ...\n");
                    g_print("Interrupt: Stopping pipeline ...\n");
                    result = true;
                    stop = true;
                }
                break;
            }
            default:
                break;
        }
        gst_message_unref(message);
        if (stop)
            break;
    }
    gst_object_unref(bus);
    return result;
}

// ---- Settings ---------------------------------------------------------------------------

void zeGsGraph::SetAudioSinkName(const zeText0& factory)
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    s_AudioSink = static_cast<const char*>(factory);
}

zeText0 zeGsGraph::GetAudioSinkName()
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    return s_AudioSink.c_str();
}

void zeGsGraph::SetCameraSourceName(const zeText0& description)
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    s_CameraSource = static_cast<const char*>(description);
}

zeText0 zeGsGraph::GetCameraSourceName()
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    return s_CameraSource.c_str();
}

void zeGsGraph::SetPrerollTimeout(unsigned int ms)
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    s_PrerollTimeout = ms;
}

unsigned int zeGsGraph::PrerollTimeout()
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    return s_PrerollTimeout;
}

void zeGsGraph::SetStateTries(unsigned int tries)
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    s_StateTries = tries > 0 ? tries : 1;
}

unsigned int zeGsGraph::StateTries()
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    return s_StateTries;
}

// ---- Life cycle ---------------------------------------------------------------------------

zeGsGraph::zeGsGraph()
    : m_DecoderPadAddedId(0), m_BusWatchId(0), m_pBucketsPool(nullptr), m_pGstPipeline(nullptr),
      m_pFileSource(nullptr), m_pRTSPSource(nullptr), m_pRTSPDepay(nullptr), m_pHTTPSource(nullptr),
      m_pH264Parse(nullptr), m_pFinalSource(nullptr), m_pColorSpace(nullptr),
      m_pCapsFilter(nullptr), m_pVideoFlip(nullptr), m_pVideoBalance(nullptr),
      m_pColorSpaceInterlace(nullptr), m_pDecoderBin(nullptr), m_pFakeSink(nullptr),
      m_pFakeSource(nullptr), m_pEncoder(nullptr), m_pMultiplexer(nullptr), m_pFileSink(nullptr),
      m_pAudioSink(nullptr), m_pAudioConverter(nullptr), m_pAudioConverter2(nullptr),
      m_pAudioConverter3(nullptr), m_pAudioConverter4(nullptr), m_pAudioPanorama(nullptr),
      m_pAudioEcho(nullptr), m_pAudioSpeed(nullptr), m_pAudioVolume(nullptr), m_pVideoPad(nullptr),
      m_pAudioPad(nullptr), m_pRTSPDepaySink(nullptr), m_pGMainContext(nullptr), m_Duration(0),
      m_FramesLength(0), m_SamplesLength(0), m_bEOS(false), m_bAudioHeld(false),
      m_bAudioDropped(false)
{
}

zeGsGraph::~zeGsGraph()
{
    zeGsGraph::FinishGraph();
}

bool zeGsGraph::InitGraph()
{
    // A graph initialised twice starts over rather than leaking its pipeline.
    if (m_pGstPipeline != nullptr)
        FinishGraph();
    m_DecoderPadAddedId = 0;
    m_BusWatchId = 0;
    m_bEOS = false;
    m_bAudioHeld = false;

    zeLogMessage("Initializing GStreamer");
    if (!gst_is_initialized())
    {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error))
        {
            zeLogError(zeText0("zeGsGraph::InitGraph > GStreamer could not start: ") +
                       (error != nullptr ? error->message : ""));
            if (error != nullptr)
                g_error_free(error);
        }
    }
    zeLogMessage("creating pipeline");
    if (gst_is_initialized())
        m_pGstPipeline = gst_pipeline_new("pipeline");

    if (m_pGstPipeline != nullptr)
    {
        zeLogMessage("creating bus interface");
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pGstPipeline));
        m_BusWatchId = gst_bus_add_watch(bus, bus_call, this);
        gst_object_unref(bus);
    }
    m_pGMainContext = g_main_context_default();

    zeLogMessage(zeText0("zeGsGraph::Init result:") +
                 (m_pGstPipeline != nullptr ? "success" : "failure"));
    m_bInitialized = m_pGstPipeline != nullptr;
    return m_bInitialized;
}

bool zeGsGraph::FinishGraph()
{
    if (m_pGstPipeline == nullptr)
        return false;
    if (IsRunning())
        Stop();
    // Also a pipeline that the check above saw failing goes to NULL before it
    // is released.
    gst_element_set_state(E(m_pGstPipeline), GST_STATE_NULL);
    if (m_BusWatchId != 0)
    {
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pGstPipeline));
        if (gst_bus_remove_watch(bus))
            m_BusWatchId = 0;
        else
            zeLogError(zeText0("Error releasing bus call watch:") + UNum(m_BusWatchId));
        gst_object_unref(bus);
    }
    if (m_pDecoderBin != nullptr && m_DecoderPadAddedId != 0 &&
        g_signal_handler_is_connected(m_pDecoderBin, m_DecoderPadAddedId))
    {
        g_signal_handler_disconnect(m_pDecoderBin, m_DecoderPadAddedId);
        m_DecoderPadAddedId = 0;
    }

    if (m_bAudioDropped)
    {
        // The dropped chain's elements live on the graph's references.
        for (void* element :
             {m_pAudioSink, m_pAudioConverter4, m_pAudioVolume, m_pAudioConverter3,
              m_pAudioPanorama, m_pAudioConverter2, m_pAudioSpeed, m_pAudioConverter})
            if (element != nullptr)
                gst_object_unref(element);
        m_bAudioDropped = false;
    }
    m_bAudioHeld = false;

    void* pipeline = m_pGstPipeline;
    m_pFileSource = m_pRTSPSource = m_pRTSPDepay = m_pHTTPSource = m_pH264Parse = nullptr;
    m_pFinalSource = m_pColorSpace = m_pCapsFilter = m_pVideoFlip = m_pVideoBalance = nullptr;
    m_pColorSpaceInterlace = m_pDecoderBin = m_pFakeSink = m_pFakeSource = nullptr;
    m_pEncoder = m_pMultiplexer = m_pFileSink = m_pAudioSink = m_pAudioConverter = nullptr;
    m_pAudioConverter2 = m_pAudioConverter3 = m_pAudioConverter4 = nullptr;
    m_pAudioPanorama = m_pAudioEcho = m_pAudioSpeed = m_pAudioVolume = nullptr;
    m_pVideoPad = m_pAudioPad = m_pRTSPDepaySink = nullptr;
    m_pGstPipeline = nullptr;
    gst_object_unref(pipeline);
    m_bInitialized = false;
    return false;
}

void* zeGsGraph::MakeElement(const char* factory, const char* name)
{
    GstElement* element = gst_element_factory_make(factory, name);
    if (element != nullptr && m_pGstPipeline != nullptr)
        gst_bin_add(GST_BIN(m_pGstPipeline), element);
    else if (element != nullptr)
    {
        // Without a pipeline nothing holds the element.
        gst_object_unref(gst_object_ref_sink(element));
        element = nullptr;
    }
    return element;
}

void zeGsGraph::FailBuild(const zeText0& error)
{
    zeLogError(error);
    event_loop(E(m_pGstPipeline), false, GST_STATE_PAUSED);
}

void* zeGsGraph::GetElement(const char* name)
{
    if (m_pGstPipeline == nullptr || name == nullptr)
        return nullptr;
    GstElement* element = gst_bin_get_by_name(GST_BIN(m_pGstPipeline), name);
    if (element != nullptr)
        gst_object_unref(element); // the pipeline keeps it
    return element;
}

void zeGsGraph::HoldAudioChain(bool hold)
{
    void* const chain[] = {m_pAudioSink,     m_pAudioConverter4, m_pAudioVolume, m_pAudioConverter3,
                           m_pAudioPanorama, m_pAudioConverter2, m_pAudioSpeed,  m_pAudioConverter};
    zeLock lock;
    lock.Lock();
    const bool change = m_bAudioHeld != hold;
    m_bAudioHeld = hold;
    lock.Unlock();
    if (!change)
        return;
    // Released sink first, so that every element finds its downstream
    // neighbour running.
    for (void* element : chain)
    {
        if (element == nullptr)
            continue;
        gst_element_set_locked_state(E(element), hold ? TRUE : FALSE);
        if (!hold)
            gst_element_sync_state_with_parent(E(element));
    }
}

void zeGsGraph::DropAudioChain()
{
    zeLock lock;
    lock.Lock();
    const bool drop = m_bAudioHeld && !m_bAudioDropped && m_pGstPipeline != nullptr;
    if (drop)
    {
        m_bAudioHeld = false;
        m_bAudioDropped = true;
    }
    lock.Unlock();
    if (!drop)
        return;
    for (void* element : {m_pAudioSink, m_pAudioConverter4, m_pAudioVolume, m_pAudioConverter3,
                          m_pAudioPanorama, m_pAudioConverter2, m_pAudioSpeed, m_pAudioConverter})
    {
        if (element == nullptr)
            continue;
        gst_object_ref(element);
        gst_element_set_locked_state(E(element), FALSE);
        gst_element_set_state(E(element), GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pGstPipeline), E(element));
    }
    zeLogMessage("zeGsGraph:: no sound track: audio chain left out");
}

void zeGsGraph::cb_no_more_pads(void* element, void* data)
{
    (void)element;
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    if (graph != nullptr)
        graph->DropAudioChain();
}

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

bool zeGsGraph::BuildLiveGraph(zeBucketsPool* pool, zeCaptureDevice device)
{
    return BuildLiveWebcamGraph(pool, device);
}

bool zeGsGraph::BuildLiveQTVideoGraph(zeText0 file, zeBucketsPool* pool)
{
    return BuildLiveVideoGraph(file, pool);
}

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
    const bool linked = m_pAudioConverter != nullptr && m_pAudioVolume != nullptr &&
                        m_pAudioPanorama != nullptr && m_pAudioSink != nullptr &&
                        gst_element_link_many(E(m_pAudioConverter), E(m_pAudioVolume),
                                              E(m_pAudioPanorama), E(m_pAudioSink), nullptr);
    zeLogMessage(zeText0("BuildAudioFilters: link_audio_result: ") + (linked ? "1" : "0"));
    // Until the decoder offers a sound track the chain stays out of the
    // pipeline's state changes: a movie without sound still prerolls.
    HoldAudioChain(true);
}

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
    g_object_set(m_pFileSource, "location", static_cast<const char*>(file), nullptr);

    m_pColorSpaceInterlace = MakeElement("videoconvert", "color0");
    m_pVideoBalance = MakeElement("videobalance", "videobalance");
    m_pColorSpace = MakeElement("videoconvert", "color");

    BuildAudioFilters();

    m_pDecoderBin = MakeElement("decodebin", "decoder");
    if (m_pDecoderBin == nullptr)
    {
        FailBuild("zeGsGraph::BuildLiveVideoGraph > decodebin construction failed");
        return false;
    }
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
    g_object_set(sink, "caps", caps, "sync", TRUE, "drop", TRUE, "max-buffers", 100u, nullptr);
    gst_caps_unref(caps);
    if (m_pGstPipeline != nullptr)
        gst_bin_add(GST_BIN(m_pGstPipeline), sink);
    else
    {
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
    CheckState(result, true);
    zeLogMessage("zeGsGraph::BuildLiveVideoGraph > GST_STATE_PAUSED > OK");
    zeLogMessage("zeGsGraph::BuildLiveVideoGraph > gst_app_sink_pull_preroll for appsink");

    GstAppSink* appsink = GST_APP_SINK(m_pFakeSink);
    GstSample* sample = gst_app_sink_try_pull_preroll(
        appsink, static_cast<GstClockTime>(PrerollTimeout()) * GST_MSECOND);
    if (sample != nullptr)
    {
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

// ---- The record pipeline --------------------------------------------------------------------

bool zeGsGraph::BuildRecordGraph(zeText0 file, zeBucketsPool* pool)
{
    m_pBucketsPool = pool;
    if (file.Length() == 0 || m_pGstPipeline == nullptr)
        return false;
    m_pFakeSource = MakeElement("fakesrc", "source");
    if (m_pFakeSource != nullptr)
        g_object_set(m_pFakeSource, "signal-handoffs", TRUE, "sizemax", 360000, "silent", TRUE,
                     "sync", TRUE, "num-buffers", 6000, "sizetype", 2, nullptr);
    m_pCapsFilter = MakeElement("capsfilter", "filtsource");
    if (m_pCapsFilter != nullptr)
    {
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width",
                                            G_TYPE_INT, 400, "height", G_TYPE_INT, 300, "framerate",
                                            GST_TYPE_FRACTION, 10, 1, nullptr);
        g_object_set(m_pCapsFilter, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    m_pColorSpace = MakeElement("videoconvert", "color");
    if (m_pFakeSource == nullptr || m_pCapsFilter == nullptr || m_pColorSpace == nullptr ||
        !gst_element_link_many(E(m_pFakeSource), E(m_pCapsFilter), E(m_pColorSpace), nullptr))
        return false;
    m_pEncoder = MakeElement("avenc_mpeg1video", "encoder");
    m_pMultiplexer = MakeElement("avmux_mpeg", "multiplexer");
    m_pFileSink = MakeElement("filesink", "filesink");
    if (m_pFileSink != nullptr)
        g_object_set(m_pFileSink, "location", static_cast<const char*>(file), nullptr);
    if (m_pEncoder == nullptr || m_pMultiplexer == nullptr || m_pFileSink == nullptr ||
        !gst_element_link_many(E(m_pColorSpace), E(m_pEncoder), E(m_pMultiplexer), E(m_pFileSink),
                               nullptr))
        return false;
    gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING);
    return true;
}

// ---- The sound pipeline ----------------------------------------------------------------------

bool zeGsGraph::BuildLiveSound(zeText0 file)
{
    zeLogPush(zeText0("Building live sound:") + file);
    if (file.Length() == 0 || !zeFile(file).Exists() || m_pGstPipeline == nullptr)
        return false;
    // The last four characters (the whole name when shorter), with case.
    const std::string name = static_cast<const char*>(file);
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
        HoldAudioChain(true);
    }
    const GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PAUSED);
    CheckState(result, true);
    std::printf("state gstreamer finish\n");
    return true;
}

// ---- The live pipeline -------------------------------------------------------------------------

bool zeGsGraph::BuildLiveWebcamGraph(zeBucketsPool* pool, zeCaptureDevice& device)
{
    m_pBucketsPool = pool;
    const zeText0 label = device.GetLabelName();
    const zeText0 name = device.GetName();
    const zeText0 path = device.GetPath();
    const int colormode = device.GetVideoFormat().m_ColorMode;
    const char* colortext =
        colormode == 1 ? "video/x-raw-yuv" : (colormode == 2 ? "video/x-raw-rgb" : "");
    const int flipH = device.GetSourceFlipH();
    const int flipV = device.GetSourceFlipV();
    const zeText0 description =
        zeText0("Label/Texture ") + label + "; DeviceName " + name + "; DevicePath " + path +
        "; colormode " + colortext + "; width " + Num(device.GetSourceWidth()) + "; height " +
        Num(device.GetSourceHeight()) + "; flipH " + Num(flipH) + "; flipV " + Num(flipV);

    if (name.Length() == 0)
        return true;
    if (m_pGstPipeline == nullptr)
    {
        zeLogError(zeText0("zeGsGraph::BuildLiveWebcamGraph > final source failed.") + description);
        return false;
    }
    GstBin* bin = GST_BIN(m_pGstPipeline);

    const bool rtsp = label == "RTSP" || StartsWith(name, "rtsp");
    const bool http = !rtsp && (label == "HTTP" || StartsWith(name, "http"));
    if (rtsp)
    {
        m_pRTSPSource = gst_element_factory_make("rtspsrc", "source");
        m_pRTSPDepay = gst_element_factory_make("rtph264depay", "depay");
        m_pH264Parse = gst_element_factory_make("h264parse", "parse");
        if (m_pRTSPDepay != nullptr && m_pH264Parse != nullptr)
        {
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
                g_object_set(m_pRTSPSource, "location", static_cast<const char*>(name), "latency",
                             0u, nullptr);
                SetIfExists(E(m_pRTSPSource), "debug", FALSE);
            }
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
                m_pDecoderBin = gst_element_factory_make("decodebin", "decoder");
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
            if (!(lower == "default"))
                SetIfExists(E(m_pFileSource), "device",
                            static_cast<const char*>(path.Length() > 0 ? path : name));
            if (!gst_bin_add(bin, E(m_pFileSource)))
                m_pFinalSource = nullptr;
            zeLogMessage(zeText0("filesrc created! > devicename: ") + lower);
        }
    }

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
    GstStateChangeReturn result = gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING);
    bool playing = CheckState(result, true);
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
            SetVideoFormat(samplecaps, gst_sample_get_buffer(sample));
            GstAppSink* appsink = GST_APP_SINK(m_pFakeSink);
            gst_app_sink_set_emit_signals(appsink, TRUE);
            gst_app_sink_set_drop(appsink, TRUE);
            gst_app_sink_set_wait_on_eos(appsink, FALSE);
            gst_app_sink_set_max_buffers(appsink, 1);
            g_signal_connect(m_pFakeSink, "new-sample", G_CALLBACK(appsink_new_sample), this);
        }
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

void zeGsGraph::RetreivePads(void* element)
{
    if (element == nullptr)
        return;
    ForEachPad(gst_element_iterate_pads(E(element)),
               [](GstPad* pad)
               {
                   gchar* name = gst_pad_get_name(pad);
                   (void)gst_pad_is_active(pad);
                   (void)gst_pad_is_linked(pad);
                   (void)gst_pad_is_blocking(pad);
                   g_free(name);
               });
}

// ---- Callbacks ---------------------------------------------------------------------------------

void zeGsGraph::cb_pad_added_new(void* element, void* padp, void* data)
{
    (void)element;
    std::printf("cb_pad_added_new\n");
    GstPad* pad = GST_PAD(padp);
    if (gst_pad_is_linked(pad))
    {
        std::printf("cb_pad_added_new already linked!\n");
        return;
    }
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    if (graph == nullptr)
        return;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr)
        caps = gst_pad_query_caps(pad, nullptr);
    gchar* padname = gst_pad_get_name(pad);
    if (padname == nullptr)
    {
        if (caps != nullptr)
            gst_caps_unref(caps);
        return;
    }
    const GstStructure* s =
        caps != nullptr && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    gchar* text = nullptr;
    if (s != nullptr)
    {
        text = gst_structure_to_string(s);
        std::printf("cb_pad_added_new: new pad: %scaps:%s\n", padname, text != nullptr ? text : "");
    }
    else
        zeLogError("zeGsGraph::cb_pad_added_new > gst_caps_get_structure is empty");
    std::string media;
    if (text != nullptr)
        media = gst_structure_get_name(s);
    else
        zeLogError("zeGsGraph::cb_pad_added_new > sstr gst_structure_to_string is empty");
    std::printf("cb_newpad: new pad: %sstrname:%s\n", padname, media.c_str());

    bool rtp = false;
    if (media.find("application/x-rtp") != std::string::npos)
    {
        rtp = true;
        const gchar* field = gst_structure_get_string(s, "media");
        media = field != nullptr ? field : "";
        std::printf("application/x-rtp: media: %s\n", media.c_str());
    }
    bool audio = false;
    bool video = false;
    if (media.empty())
    {
        zeLogError(
            "zeGsGraph::cb_pad_added_new > gst_structure_to_string is empty, forcing video!");
        video = true;
    }
    else if (media.find("audio") != std::string::npos)
        audio = true;
    else if (media.find("video") != std::string::npos)
        video = true;

    if (audio)
    {
        graph->m_pAudioPad = pad;
        zeLogMessage("zeGsGraph::cb_pad_added_new: audio pad created > building filters");
        if (graph->m_pAudioConverter != nullptr)
        {
            zeLogMessage("zeGsGraph::cb_pad_added_new: get static pad sink audio converter");
            GstPad* sink = gst_element_get_static_pad(E(graph->m_pAudioConverter), "sink");
            zeLogMessage("zeGsGraph::cb_pad_added_new: audio pad link");
            const GstPadLinkReturn ret =
                sink != nullptr ? gst_pad_link(pad, sink) : GST_PAD_LINK_REFUSED;
            zeLogMessage("zeGsGraph::cb_pad_added_new: srcAudio");
            zeLogMessage("zeGsGraph::cb_pad_added_new: pad link ok?");
            if (ret == GST_PAD_LINK_OK)
            {
                zeLogMessage("zeGsGraph::cb_pad_added_new: pad link is ok GST_PAD_LINK_OK");
                // The sound track is there: the chain joins the pipeline.
                graph->HoldAudioChain(false);
            }
            if (sink != nullptr)
                gst_object_unref(sink);
        }
        else if (graph->m_pAudioSink != nullptr)
        {
            GstPad* sink = gst_element_get_static_pad(E(graph->m_pAudioSink), "sink");
            if (sink != nullptr)
            {
                if (gst_pad_link(pad, sink) == GST_PAD_LINK_OK)
                    graph->HoldAudioChain(false);
                gst_object_unref(sink);
            }
        }
    }
    else if (video)
    {
        graph->m_pVideoPad = pad;
        zeLogMessage("zeGsGraph::cb_pad_added_new: video pad created");
        if (rtp)
        {
            if (graph->m_pRTSPDepaySink != nullptr &&
                gst_pad_link(pad, GST_PAD(graph->m_pRTSPDepaySink)) == GST_PAD_LINK_OK)
                std::printf("zeGsGraph::cb_pad_added_new: linked rtsp source with rtsp depay\n");
            else
                std::printf(
                    "zeGsGraph::cb_pad_added_new: ERROR: UNlinked rtsp source with rtsp depay\n");
        }
        else
        {
            void* target = graph->m_pColorSpaceInterlace != nullptr ? graph->m_pColorSpaceInterlace
                                                                    : graph->m_pColorSpace;
            GstPad* sink =
                target != nullptr ? gst_element_get_static_pad(E(target), "sink") : nullptr;
            if (sink != nullptr && gst_pad_link(pad, sink) == GST_PAD_LINK_OK)
                zeLogMessage("zeGsGraph::cb_pad_added_new > padlink success, rock and rolling "
                             "live video.");
            else
                zeLogError("zeGsGraph::cb_pad_added_new > padlink BAD!");
            if (sink != nullptr)
                gst_object_unref(sink);
        }
    }
    g_free(text);
    g_free(padname);
    if (caps != nullptr)
        gst_caps_unref(caps);
}

int zeGsGraph::appsink_new_sample(void* sink, void* data)
{
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    if (sink == nullptr || graph == nullptr)
        return GST_FLOW_ERROR;
    const zeVideoFormat format = graph->GetVideoFormat();
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (sample == nullptr)
    {
        zeLogMessage("no sample");
        return GST_FLOW_ERROR;
    }
    return graph->QueueSample(sample, format);
}

int zeGsGraph::QueueSample(void* samplep, const zeVideoFormat& format)
{
    GstSample* sample = static_cast<GstSample*>(samplep);
    if (gst_sample_get_caps(sample) == nullptr)
    {
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const long long size =
        buffer != nullptr ? static_cast<long long>(gst_buffer_get_size(buffer)) : 0;
    if (!FrameFits(size, format) || m_pBucketsPool == nullptr)
    {
        gst_sample_unref(sample);
        return GST_FLOW_ERROR;
    }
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
    if (bucket->GetSize() <= 0 || !m_pBucketsPool->AddBucket(bucket))
    {
        zeLogError("appsink_new_sample > Bucket error");
        bucket->EmptyBucket();
        delete bucket;
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

bool zeGsGraph::FrameFits(long long size, const zeVideoFormat& format)
{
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
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0)
        return 0;
    // Never waits: a paused or stalled sink gives no frame at once.
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(m_pFakeSink), 0);
    if (sample == nullptr)
        return 0;
    QueueSample(sample, m_VideoFormat);
    return 0;
}

bool zeGsGraph::UseSample(void* samplep, const std::function<void(const unsigned char*, long)>& use)
{
    GstSample* sample = static_cast<GstSample*>(samplep);
    if (sample == nullptr)
        return false;
    bool used = false;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_sample_get_caps(sample) != nullptr && buffer != nullptr &&
        FrameFits(static_cast<long long>(gst_buffer_get_size(buffer)), m_VideoFormat) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        use(map.data, static_cast<long>(map.size));
        gst_buffer_unmap(buffer, &map);
        used = true;
    }
    gst_sample_unref(sample);
    return used;
}

bool zeGsGraph::PullFrame(const std::function<void(const unsigned char*, long)>& use)
{
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0)
        return false;
    return UseSample(gst_app_sink_try_pull_sample(GST_APP_SINK(m_pFakeSink), 0), use);
}

bool zeGsGraph::PullPausedFrame(const std::function<void(const unsigned char*, long)>& use,
                                unsigned int timeout)
{
    if (m_pFakeSink == nullptr || m_VideoFormat.m_WaitForFormat != 0)
        return false;
    return UseSample(
        gst_app_sink_try_pull_preroll(GST_APP_SINK(m_pFakeSink),
                                      static_cast<GstClockTime>(timeout) * GST_MSECOND),
        use);
}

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
    return m_pBucketsPool->DestroyRetreivedBucket();
}

// ---- Formats
// -------------------------------------------------------------------------------------

void zeGsGraph::SetVideoFormat(void* capsp, void* bufferp)
{
    GstCaps* caps = static_cast<GstCaps*>(capsp);
    GstBuffer* buffer = static_cast<GstBuffer*>(bufferp);
    if (caps == nullptr || !gst_caps_is_fixed(caps))
        return;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    gchar* text = s != nullptr ? gst_structure_to_string(s) : nullptr;
    if (Contains(text, "width"))
    {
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
        m_VideoFormat.m_WaitForFormat = 0;
    }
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

void zeGsGraph::WaitForFormatDefinition(unsigned long timeout)
{
    // Real time: the stepped clock of an offline render stands still.
    const uint32_t start = zeGetTicksAbsolute(true);
    while (static_cast<uint32_t>(zeGetTicksAbsolute(true) - start) < timeout)
    {
        if (m_VideoFormat.m_WaitForFormat == 0)
            return;
        std::this_thread::yield();
    }
    if (m_VideoFormat.m_WaitForFormat == 0)
        return;
    zeLogError(zeText0("zeGsGraph::WaitForFormatDefinition > time out !!! ") + UNum(timeout) +
               " ms elapsed!");
}

// ---- Playback
// -------------------------------------------------------------------------------------

bool zeGsGraph::CheckState(int result, bool waitforsync)
{
    if (!waitforsync || m_pGstPipeline == nullptr)
        return result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_ASYNC;
    const unsigned int tries = StateTries();
    for (unsigned int i = 0; i < tries; i++)
    {
        zeLogMessage("while wait for sync");
        const GstStateChangeReturn answer =
            gst_element_get_state(E(m_pGstPipeline), nullptr, nullptr, GST_SECOND);
        zeLogMessage(zeText0("state_wait result: ") + Num(answer));
        switch (answer)
        {
            case GST_STATE_CHANGE_SUCCESS:
                zeLogMessage("change success");
                return true;
            case GST_STATE_CHANGE_FAILURE:
                zeLogMessage("change failure!");
                return false;
            case GST_STATE_CHANGE_ASYNC:
                zeLogMessage("change async!");
                break;
            default:
                // A live source reached the state; it cannot preroll, and
                // asking again would give the same answer.
                zeLogMessage("waitforsync");
                return true;
        }
    }
    zeLogError(zeText0("zeGsGraph::CheckState > state change still pending after ") + UNum(tries) +
               " s");
    return false;
}

zeStreamState zeGsGraph::GetState()
{
    if (m_pGMainContext != nullptr)
        g_main_context_iteration(static_cast<GMainContext*>(m_pGMainContext), FALSE);
    if (m_pGstPipeline == nullptr)
        return ZE_STREAMSTATE_UNKNOWN;
    // The frame loop asks every frame: the current state, without waiting
    // for a change still under way.
    GstState current = GST_STATE_VOID_PENDING;
    gst_element_get_state(E(m_pGstPipeline), &current, nullptr, 0);
    switch (current)
    {
        case GST_STATE_NULL:
            return ZE_STREAMSTATE_STOPPED;
        case GST_STATE_READY:
            return ZE_STREAMSTATE_READY;
        case GST_STATE_PAUSED:
            return ZE_STREAMSTATE_PAUSED;
        case GST_STATE_PLAYING:
            return ZE_STREAMSTATE_PLAYING;
        default:
            return ZE_STREAMSTATE_UNKNOWN;
    }
}

bool zeGsGraph::Play()
{
    SetEOS(false);
    if (m_pGstPipeline == nullptr)
        return false;
    return CheckState(gst_element_set_state(E(m_pGstPipeline), GST_STATE_PLAYING), true);
}

bool zeGsGraph::Stop()
{
    SetEOS(false);
    if (m_pGstPipeline == nullptr)
        return false;
    return CheckState(gst_element_set_state(E(m_pGstPipeline), GST_STATE_NULL), false);
}

void zeGsGraph::Pause()
{
    if (m_pGstPipeline == nullptr)
        return;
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
    if (m_pGstPipeline == nullptr)
        return;
    const GstSeekFlags flags =
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT);
    if (m_VideoFormat.m_TimePerFrame != 0 && m_FramesLength != 0 && m_FramesLength != 0xFFFFFFFFu)
    {
        if (GetState() == ZE_STREAMSTATE_PAUSED && frame >= m_FramesLength - 1)
            frame = m_FramesLength - 1;
        const guint64 target =
            static_cast<guint64>(frame) * static_cast<guint64>(m_VideoFormat.m_TimePerFrame);
        gst_element_seek_simple(E(m_pGstPipeline), GST_FORMAT_TIME, flags,
                                static_cast<gint64>(target));
        return;
    }
    if (!gst_element_seek_simple(E(m_pGstPipeline), GST_FORMAT_TIME, flags,
                                 static_cast<gint64>(frame) * GST_MSECOND))
        zeLogError("zeGsGraph :: Seek (time) error");
}

bool zeGsGraph::IsRunning()
{
    if (m_pGstPipeline == nullptr)
        return false;
    // A pending change is waited for at most one frame.
    return gst_element_get_state(E(m_pGstPipeline), nullptr, nullptr, kFrameWait) !=
           GST_STATE_CHANGE_FAILURE;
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
    const gint64 perbuffer = m_AudioFormat.m_SampleTime;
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
