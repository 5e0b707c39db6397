/*
 * Holds process-wide playback settings and the life cycle of a GStreamer pipeline. InitGraph
 * creates the pipeline and its bus watch, MakeElement puts elements into it, and FinishGraph stops
 * it, detaches the callbacks and releases it. The settings are shared between graphs under one
 * mutex. The pipeline owns the elements it has taken in, and the graph keeps plain pointers to
 * them. FailBuild ends in FinishGraph, so InitGraph must run again before the next build.
 */
#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include <mutex>
#include <string>

#include "foundation/zeLock.h"
#include "media/zeGsGraphInternal.h"

namespace
{

// ---- Process-wide settings ----------------------------------------------------------

std::mutex s_SettingsMutex;
std::string s_AudioSink = "autoaudiosink";
std::string s_CameraSource = "v4l2src";
unsigned int s_PrerollTimeout = 5000;
unsigned int s_StateTries = 3;

// The graph's source module keeps one lock object from load to exit; nothing
// takes it.
zeLock BuildLock;

} // namespace

using namespace zeGsInternal;

// ---- Settings ---------------------------------------------------------------------------

void zeGsGraph::SetAudioSinkName(const zeText0& factory)
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    s_AudioSink = static_cast<const char*>(factory);
}

zeText0 zeGsGraph::GetAudioSinkName()
{
    std::lock_guard<std::mutex> guard(s_SettingsMutex);
    // The returned text is built before the guard goes, so a setter on another thread cannot
    // change the string halfway.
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
    // Zero is raised to 1, so StateTries never returns less than one attempt.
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
      m_FramesLength(0), m_SamplesLength(0), m_bEOS(false), m_bFailed(false), m_bAudioHeld(false),
      m_bAudioDropped(false), m_StreamLock(ZE_LOCK_OWN)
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
    m_bFailed = false;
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
        // The watch holds its own reference to the bus, so ours is dropped below. It also holds
        // this as a bare pointer, so FinishGraph must remove it before the graph goes away.
        m_BusWatchId = gst_bus_add_watch(bus, bus_call, this);
        gst_object_unref(bus);
    }
    m_pGMainContext = g_main_context_default();

    zeLogMessage(zeText0("zeGsGraph::Init result:") +
                 (m_pGstPipeline != nullptr ? "success" : "failure"));
    // Without a pipeline the graph stays unusable but consistent: MakeElement and GetElement then
    // return null and FinishGraph returns at once.
    m_bInitialized = m_pGstPipeline != nullptr;
    return m_bInitialized;
}

bool zeGsGraph::FinishGraph()
{
    // Makes a second call do nothing, as when the destructor runs after an explicit finish.
    if (m_pGstPipeline == nullptr)
        return false;
    if (IsRunning())
        Stop();
    // Also a pipeline that the check above saw failing goes to NULL before it
    // is released.
    gst_element_set_state(E(m_pGstPipeline), GST_STATE_NULL);
    if (m_BusWatchId != 0)
    {
        // The bus is reached through the pipeline, so the watch has to go while the pipeline still
        // exists.
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pGstPipeline));
        if (gst_bus_remove_watch(bus))
            m_BusWatchId = 0;
        else
            zeLogError(zeText0("Error releasing bus call watch:") + UNum(m_BusWatchId));
        gst_object_unref(bus);
    }
    // Disconnected while the decoder bin is still alive, so that no new pad signal reaches a graph
    // being torn down.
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

    // The members are cleared before the unref, which may free the elements they point to, so none
    // is left dangling. InitGraph and FinishGraph also read a null m_pGstPipeline as the sign that
    // there is nothing to tear down.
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
    m_bFailed = false;
    m_bInitialized = false;
    return false;
}

// A new element starts with a floating reference, which gst_bin_add takes over, so the pointer
// returned is the pipeline's and must not be unreferenced by the caller. Null means that the
// factory could not make the element or that there is no pipeline.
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

// The order matters: bus messages are read first because FinishGraph releases the pipeline and its
// bus, and leftover elements are released before FinishGraph clears the pointers to them. Elements
// the pipeline took are no longer floating, so the loop passes them over and they go with the
// pipeline.
void zeGsGraph::FailBuild(const zeText0& error)
{
    zeLogError(error);
    if (m_pGstPipeline == nullptr)
        return;
    // What an element said on the bus while it was set up goes to the log.
    TakeBusErrors(0);
    // Made but never taken into the pipeline: nothing else releases it.
    for (void* element :
         {m_pFileSource, m_pRTSPSource, m_pRTSPDepay, m_pHTTPSource, m_pH264Parse, m_pColorSpace,
          m_pCapsFilter, m_pVideoFlip, m_pVideoBalance, m_pColorSpaceInterlace, m_pDecoderBin,
          m_pFakeSink, m_pFakeSource, m_pEncoder, m_pMultiplexer, m_pFileSink})
        if (element != nullptr && g_object_is_floating(element))
            gst_object_unref(gst_object_ref_sink(element));
    // A half-built pipeline is not kept: the graph goes back to what it was
    // before InitGraph (bus watch removed, pipeline released, not failed),
    // ready to be initialised and built again.
    FinishGraph();
    zeLogMessage("zeGsGraph:: build failed: the graph was released; initialise it to build again");
}

// Lends out a pointer: the reference from gst_bin_get_by_name is given back at once, so the result
// lasts only while the element stays in the pipeline. A caller that keeps it longer must take a
// reference of its own. Null for a null name, an unknown name or no pipeline.
void* zeGsGraph::GetElement(const char* name)
{
    if (m_pGstPipeline == nullptr || name == nullptr)
        return nullptr;
    GstElement* element = gst_bin_get_by_name(GST_BIN(m_pGstPipeline), name);
    if (element != nullptr)
        gst_object_unref(element); // the pipeline keeps it
    return element;
}
