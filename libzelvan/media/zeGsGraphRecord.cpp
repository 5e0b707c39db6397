#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include "media/zeGsGraphInternal.h"

using namespace zeGsInternal;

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
