// The remote-control requests one device has posted for the console.
//
// A request is a data message on the event list: device 20 (the console),
// code 444, value 0 the posting device's object id, values 1 and 2 zero, the
// data-message tag and a zeDatas payload (datum 0 the action name, then its
// arguments). The console takes it off the list during its update, runs it and
// deletes the event with its payload; a request the console has not taken is
// removed, with its payload, by the device that posted it before it posts the
// next frame's requests, and when it is deactivated or finished.
//
// Requests are told apart by their payload, which only this object made: two
// devices that share an object id (not yet numbered by the console) never
// remove each other's requests.
//
// The event list a request was posted on must outlive the next Remove (the
// devices are finished before their manager deletes the list).
#pragma once

#include <utility>
#include <vector>

#include "config/zeData.h"

class zeEvent;
class zeEventList;

class zeOscRequests
{
public:
    zeOscRequests();
    // Remove() first.
    ~zeOscRequests();

    zeOscRequests(const zeOscRequests&) = delete;
    zeOscRequests& operator=(const zeOscRequests&) = delete;

    // Posts a request on the list; the payload belongs to the list's event
    // from now on (deleted at once when the list refuses the event). Requests
    // posted on another list than the earlier ones remove those first.
    bool Post(zeEventList* events, int objectId, zeDatas* payload);
    // Takes every request posted so far that is still on its list off it and
    // deletes those events and their payloads.
    void Remove();
    // Requests posted and not removed.
    int Count() const { return static_cast<int>(m_Payloads.size()); }

private:
    zeEventList* m_pEvents;
    // Each request as its event and its payload: a request is recognised by
    // both, so that memory the console freed and another device reused is
    // never taken for one of ours.
    std::vector<std::pair<const zeEvent*, zeDatas*>> m_Payloads;
};
