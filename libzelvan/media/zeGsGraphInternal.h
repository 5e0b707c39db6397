// What the media graph's source files share: element casts, number texts, the
// bus watch and the pad walk. Only the graph's own sources include it.
#pragma once

#include <gst/gst.h>

#include <string>

#include "foundation/zeText0.h"

namespace zeGsInternal
{

inline GstElement* E(void* p)
{
    return static_cast<GstElement*>(p);
}

inline zeText0 Num(long long n)
{
    return zeText0(std::to_string(n).c_str());
}

inline zeText0 UNum(unsigned long long n)
{
    return zeText0(std::to_string(n).c_str());
}

// The pipeline's bus watch: logs errors and marks the end of the stream.
gboolean bus_call(GstBus* bus, GstMessage* message, gpointer data);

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

} // namespace zeGsInternal
