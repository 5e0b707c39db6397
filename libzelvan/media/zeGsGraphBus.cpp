#include "media/zeGsGraph.h"

#include <gst/gst.h>

#include "media/zeGsGraphInternal.h"

namespace
{

// A wait of at most one frame (ms) for what the frame loop asks.
const GstClockTime kFrameWait = 16 * GST_MSECOND;

} // namespace

using namespace zeGsInternal;

// ---- Bus ---------------------------------------------------------------------------

gboolean zeGsInternal::bus_call(GstBus* bus, GstMessage* message, gpointer data)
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
            // Errors end a pipeline's run: nothing is waited for any more.
            if (graph != nullptr)
                graph->SetFailed(error != nullptr ? error->message : "");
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

// ---- State ---------------------------------------------------------------------------

void zeGsGraph::SetFailed(const char* reason)
{
    if (!m_bFailed.exchange(true))
        zeLogError(zeText0("zeGsGraph:: the graph failed: ") + (reason != nullptr ? reason : ""));
}

bool zeGsGraph::TakeBusErrors(unsigned int wait)
{
    if (m_pGstPipeline != nullptr && !m_bFailed)
    {
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pGstPipeline));
        GstClockTime timeout = static_cast<GstClockTime>(wait) * GST_MSECOND;
        while (GstMessage* message = gst_bus_timed_pop_filtered(bus, timeout, GST_MESSAGE_ERROR))
        {
            bus_call(bus, message, this);
            gst_message_unref(message);
            timeout = 0;
        }
        gst_object_unref(bus);
    }
    return m_bFailed;
}

bool zeGsGraph::CheckState(int result, bool waitforsync)
{
    if (TakeBusErrors())
        return false;
    if (!waitforsync || m_pGstPipeline == nullptr)
        return result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_ASYNC;
    const unsigned int tries = StateTries();
    for (unsigned int i = 0; i < tries; i++)
    {
        zeLogMessage("while wait for sync");
        // Up to a second for the change, looking at the bus between short
        // waits: a pipeline that reported an error never completes it.
        const gint64 end = g_get_monotonic_time() + G_USEC_PER_SEC;
        GstStateChangeReturn answer = GST_STATE_CHANGE_ASYNC;
        while (answer == GST_STATE_CHANGE_ASYNC && g_get_monotonic_time() < end)
        {
            if (TakeBusErrors())
            {
                zeLogMessage("change failure!");
                return false;
            }
            answer = gst_element_get_state(E(m_pGstPipeline), nullptr, nullptr, 20 * GST_MSECOND);
        }
        zeLogMessage(zeText0("state_wait result: ") + Num(answer));
        switch (answer)
        {
            case GST_STATE_CHANGE_SUCCESS:
                zeLogMessage("change success");
                return true;
            case GST_STATE_CHANGE_FAILURE:
                // The element that refused says why on the bus, at times just
                // after its refusal.
                if (!TakeBusErrors(200))
                    SetFailed("the pipeline refused the state change");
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

bool zeGsGraph::IsRunning()
{
    if (m_pGstPipeline == nullptr || m_bFailed)
        return false;
    // A pending change is waited for at most one frame.
    return gst_element_get_state(E(m_pGstPipeline), nullptr, nullptr, kFrameWait) !=
           GST_STATE_CHANGE_FAILURE;
}
