/*
 * Connects the pads that a source or decoder creates at run time to the rest of the graph, and
 * settles whether the audio chain takes part. cb_pad_added_new sorts a new pad into audio or video
 * by its caps and links it to the first element of the matching chain. The audio chain can be held
 * back with locked states: a linked audio pad releases it through HoldAudioChain, and if it is
 * still held when cb_no_more_pads arrives, DropAudioChain takes it out of the pipeline. The two
 * flags behind this, m_bAudioHeld and m_bAudioDropped, change under m_StreamLock.
 */
#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include <cstdio>
#include <string>

#include "media/zeGsGraphInternal.h"

using namespace zeGsInternal;

// ---- The audio chain ------------------------------------------------------------------

void zeGsGraph::HoldAudioChain(bool hold)
{
    // Listed from the sink back to the converter that receives the decoded pad. Entries may be
    // null, as a graph need not have each of them.
    void* const chain[] = {m_pAudioSink,     m_pAudioConverter4, m_pAudioVolume, m_pAudioConverter3,
                           m_pAudioPanorama, m_pAudioConverter2, m_pAudioSpeed,  m_pAudioConverter};
    // The flag is compared and set in one locked step, so of two calls with the same value only
    // one goes on to the elements. The lock covers the flags alone and is free during the state
    // changes.
    m_StreamLock.Lock();
    const bool change = m_bAudioHeld != hold;
    m_bAudioHeld = hold;
    m_StreamLock.Unlock();
    if (!change)
        return;
    // Released sink first, so that every element finds its downstream
    // neighbour running.
    for (void* element : chain)
    {
        if (element == nullptr)
            continue;
        // A locked element ignores its parent's state changes. Unlocking doesn't make it catch up,
        // so on release it is also brought to the state the pipeline has by now.
        gst_element_set_locked_state(E(element), hold ? TRUE : FALSE);
        if (!hold)
            gst_element_sync_state_with_parent(E(element));
    }
}

// Acts once at most, and only on a chain that is still held. After an audio pad was linked,
// HoldAudioChain(false) has cleared m_bAudioHeld and the call does nothing.
void zeGsGraph::DropAudioChain()
{
    m_StreamLock.Lock();
    const bool drop = m_bAudioHeld && !m_bAudioDropped && m_pGstPipeline != nullptr;
    if (drop)
    {
        // Both flags change before the lock is given back, so a second caller finds the chain
        // already dropped and leaves the elements alone.
        m_bAudioHeld = false;
        m_bAudioDropped = true;
    }
    m_StreamLock.Unlock();
    if (!drop)
        return;
    for (void* element : {m_pAudioSink, m_pAudioConverter4, m_pAudioVolume, m_pAudioConverter3,
                          m_pAudioPanorama, m_pAudioConverter2, m_pAudioSpeed, m_pAudioConverter})
    {
        if (element == nullptr)
            continue;
        // gst_bin_remove gives up the bin's reference, which could free the element; the extra one
        // keeps the member pointers valid. The element goes to NULL first, as GStreamer requires
        // before an element is disposed of.
        gst_object_ref(element);
        gst_element_set_locked_state(E(element), FALSE);
        gst_element_set_state(E(element), GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pGstPipeline), E(element));
    }
    zeLogMessage("zeGsGraph:: no sound track: audio chain left out");
}

// The signal comes once the element has announced its pads. A sound track linked by then has
// released its chain, so only a chain without one is dropped.
void zeGsGraph::cb_no_more_pads(void* element, void* data)
{
    (void)element;
    zeGsGraph* graph = static_cast<zeGsGraph*>(data);
    if (graph != nullptr)
        graph->DropAudioChain();
}

// ---- Pads ---------------------------------------------------------------------------------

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
    // A pad that has not negotiated yet has no current caps; the query then tells what it could
    // carry. Both calls return a reference, released at the end or on the early return.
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
    // Empty caps and ANY caps have size 0, and index 0 must not be asked of them.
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
    // RTP caps have the same name for sound and picture, so the kind comes from their media field:
    // "application/x-rtp, media=video" turns media into "video". Without that field media becomes
    // empty and the pad is treated as video below.
    if (media.find("application/x-rtp") != std::string::npos)
    {
        rtp = true;
        const gchar* field = gst_structure_get_string(s, "media");
        media = field != nullptr ? field : "";
        std::printf("application/x-rtp: media: %s\n", media.c_str());
    }
    bool audio = false;
    bool video = false;
    // Other kinds, such as "text/x-raw", set neither flag, and their pad stays unlinked.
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
        // The decoded stream's channels and rate, read by other threads
        // under the same lock.
        graph->m_StreamLock.Lock();
        // Caps that are missing or not fixed leave the audio format as it was. The lock is given
        // back before HoldAudioChain, which takes it itself.
        graph->SetAudioFormat(caps, nullptr);
        graph->m_StreamLock.Unlock();
        zeLogMessage("zeGsGraph::cb_pad_added_new: audio pad created > building filters");
        if (graph->m_pAudioConverter != nullptr)
        {
            zeLogMessage("zeGsGraph::cb_pad_added_new: get static pad sink audio converter");
            GstPad* sink = gst_element_get_static_pad(E(graph->m_pAudioConverter), "sink");
            zeLogMessage("zeGsGraph::cb_pad_added_new: audio pad link");
            // A missing sink pad counts as a refused link. The chain then stays as it is, and if
            // it was held, DropAudioChain removes it later.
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
            // Without a converter the pad goes straight to the audio sink, under the same rule:
            // only a successful link releases the chain.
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
            // m_pRTSPDepaySink is itself a pad, not an element, so it is linked directly and no
            // reference is taken or released here.
            if (graph->m_pRTSPDepaySink != nullptr &&
                gst_pad_link(pad, GST_PAD(graph->m_pRTSPDepaySink)) == GST_PAD_LINK_OK)
                std::printf("zeGsGraph::cb_pad_added_new: linked rtsp source with rtsp depay\n");
            else
                std::printf(
                    "zeGsGraph::cb_pad_added_new: ERROR: UNlinked rtsp source with rtsp depay\n");
        }
        else
        {
            // The interlace element, when the graph has one, comes first and receives the pad in
            // place of the colour space element.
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

// ForEachPad frees the iterator and starts over when the pads change, so a pad may be visited
// twice.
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
                   // gst_pad_get_name returns a copy that belongs to the caller.
                   g_free(name);
               });
}
