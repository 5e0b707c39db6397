// Fuzzes the OSC packet listener: any datagram is taken apart (or dropped
// whole and counted) without escaping into the receive loop, and the frame
// side routes what was queued into outlets, events and requests. Every
// request the frame side posts must be a data message of the console with a
// payload, every event it posts a plain device event that is not the
// console's, and removing the requests must leave the list empty again.
// A datagram the listener takes must also be one that oscpack reads, into
// the same data message by message. Each datagram is decoded once with debug
// on (its debug lines built as it is taken apart) and once with it off. A
// frame handles a bounded share of what waits: the frames run until all of
// it was handled.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <osc/OscReceivedElements.h>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "zeOscPacketListener.h"
#include "zeOscRequests.h"
#include "ze_fuzz_util.h"

namespace
{

// oscpack's own reading of a packet, each message decoded over it.
void ReadWithOscpack(const osc::ReceivedPacket& packet, std::vector<zeDatas>& messages)
{
    if (!packet.IsBundle())
    {
        messages.emplace_back();
        zeOscPacketListener::DecodeMessage(osc::ReceivedMessage(packet), messages.back(), nullptr);
        return;
    }
    const osc::ReceivedBundle bundle(packet);
    for (auto e = bundle.ElementsBegin(); e != bundle.ElementsEnd(); ++e)
        ReadWithOscpack(osc::ReceivedPacket(e->Contents(), e->Size()), messages);
}

bool Same(const zeDatas& a, const zeDatas& b)
{
    if (a.Count() != b.Count())
        return false;
    for (unsigned d = 0; d < a.Count(); d++)
    {
        const zeData& x = a.Get(static_cast<int>(d));
        const zeData& y = b.Get(static_cast<int>(d));
        if (x.Type() != y.Type() || x.Size() != y.Size() || x.Text() != y.Text() ||
            x.Number().l != y.Number().l)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Outlets of every binding the listener knows, plus two plain labels the
    // "DATA" and "opencv" forms may name.
    static zeOutlets* outlets = []
    {
        zeOutlets* list = new zeOutlets();
        for (int b = 0; b < zeOscPacketListener::BindingCount; b++)
        {
            zeOutlet* outlet = new zeOutlet();
            const bool all = b == zeOscPacketListener::DATAMESSAGES;
            outlet->Init(zeOscPacketListener::BindingLabel(b), b,
                         zeText0(all ? "MESSAGES" : "DOUBLE"));
            list->Add(outlet);
        }
        for (const char* label : {"a", "speed"})
        {
            zeOutlet* outlet = new zeOutlet();
            outlet->Init(label, static_cast<int>(list->Count()), zeText0("TEXT"));
            list->Add(outlet);
        }
        return list;
    }();

    zeOscPacketListener listener;
    zeEventList events;
    zeOscRequests requests;

    // The datagram alone, with debug on, then again with it off.
    listener.SetDebug(true);
    listener.ProcessPacket(reinterpret_cast<const char*>(data), static_cast<int>(size),
                           IpEndpointName());
    const zeOscListenerCounts counts = listener.Counts();
    zefuzz::Check(counts.malformed + (counts.queued > 0 ? 1 : 0) <= 1, "one verdict per datagram");
    listener.SetDebug(false);
    listener.ProcessPacket(reinterpret_cast<const char*>(data), static_cast<int>(size),
                           IpEndpointName());
    // The second copy finds less room (the bound on remote-control messages'
    // bytes may drop it).
    const long total = listener.Counts().queued;
    zefuzz::Check(total <= 2 * counts.queued, "no more than twice the first");

    // The frames hand on what waits, their share of time each (a frame in
    // debt hands on nothing: the next comes a millisecond later; a bounded
    // loop all the same).
    zeDataMessages decoded;
    int handled = 0;
    for (int frame = 0; frame < 100000 && handled < static_cast<int>(total); frame++)
    {
        const int share = listener.Update(outlets, size % 7 == 0, &events, 1, 100, true, &requests);
        zefuzz::Check(share >= 0 && handled + share <= static_cast<int>(total),
                      "a frame hands on some of what waits");
        const zeDataMessages& published =
            outlets->Get(zeOscPacketListener::DATAMESSAGES)->GetMessages();
        zefuzz::Check(static_cast<int>(published.Count()) == share, "every message published");
        for (unsigned m = 0; m < published.Count(); m++)
            decoded.Add(published.Get(static_cast<int>(m)));
        handled += share;
        if (share == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    zefuzz::Check(handled == static_cast<int>(total), "every queued message handled");

    if (counts.malformed == 0)
    {
        std::vector<zeDatas> read;
        try
        {
            ReadWithOscpack(osc::ReceivedPacket(reinterpret_cast<const char*>(data),
                                                static_cast<osc::osc_bundle_element_size_t>(size)),
                            read);
        }
        catch (const osc::Exception&)
        {
            zefuzz::Check(false, "oscpack reads what the listener took");
        }
        zefuzz::Check(read.size() == static_cast<size_t>(counts.queued),
                      "as many messages as oscpack");
        for (long m = 0; m < counts.queued; m++)
            zefuzz::Check(Same(decoded.Get(static_cast<int>(m)), read[static_cast<size_t>(m)]),
                          "decoded as oscpack reads it");
    }

    int posted = 0;
    {
        zeEventListLock hold(&events);
        for (zeEvent* e = events.First(); e != nullptr; e = e->m_pNext)
        {
            zefuzz::Check(e->TagMatchesKind(), "tag matches kind");
            if (e->IsDataMessage())
            {
                zefuzz::Check(e->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
                                  e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE &&
                                  e->m_pPointer != nullptr && e->m_iReserved0 == 100,
                              "a data message is a request with its payload");
                posted++;
            }
            else
            {
                zefuzz::Check(e->IsDeviceEvent(), "no message from the network");
                zefuzz::Check(e->m_iDeviceId != ZE_IODEVICE_CONSOLE, "no event as the console");
                zefuzz::Check(e->m_pPointer == nullptr, "no pointer from the network");
            }
        }
    }
    zefuzz::Check(posted == requests.Count(), "requests tracked");
    requests.Remove();
    events.PurgeDeviceEvents();
    zefuzz::Check(events.Count() == 0, "requests removed");

    // Frame with nothing queued: the list of all messages empties.
    listener.Update(outlets, false, &events, 1, 100, true, &requests);
    zefuzz::Check(outlets->Get(zeOscPacketListener::DATAMESSAGES)->GetMessages().Count() == 0,
                  "an empty frame publishes nothing");

    // Once more, decoded over the messages the frames handed back: the same
    // data as the first time.
    listener.ProcessPacket(reinterpret_cast<const char*>(data), static_cast<int>(size),
                           IpEndpointName());
    int again = 0;
    for (int frame = 0; frame < 100000 && again < static_cast<int>(counts.queued); frame++)
    {
        const int share = listener.Update(outlets, false, &events, 0, 100, false, &requests);
        const zeDataMessages& published =
            outlets->Get(zeOscPacketListener::DATAMESSAGES)->GetMessages();
        for (unsigned m = 0; m < published.Count(); m++)
            zefuzz::Check(
                Same(published.Get(static_cast<int>(m)), decoded.Get(again + static_cast<int>(m))),
                "same data decoded again");
        again += share;
        if (share == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    zefuzz::Check(again == static_cast<int>(counts.queued),
                  "decoded again over handed-back messages");
    requests.Remove();
    events.PurgeDeviceEvents();
    return 0;
}
