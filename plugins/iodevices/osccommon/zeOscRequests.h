// The remote-control requests one device has posted for the console.
//
// A request is a data message on the event list: device 20 (the console),
// code 444, value 0 the posting device's object id, values 1 and 2 zero, the
// data-message tag and a zeDatas payload (datum 0 the action name, then its
// arguments). The console takes requests off the list when it has run those it
// took before, runs them in order and deletes each event with its payload. A
// request stays on the list until the console takes it: the device posts no
// more while some of its earlier ones are still there (Refresh tells), so the
// requests that wait beyond one batch wait in its listeners, which bound them
// by bytes. A device that is deactivated or finished removes the requests
// it posted that are still on the list, with their payloads (Remove).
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
    // Forgets the requests the console has taken off the list since; returns
    // how many are still on it. With none there the device may post again
    // (Accepting).
    int Refresh();
    // Whether, at the last Refresh (or before any request was posted), none
    // of this object's requests waited on the list.
    bool Accepting() const { return m_bAccepting; }
    // Takes every request posted so far that is still on its list off it and
    // deletes those events and their payloads; returns how many it took.
    int Remove();
    // Requests posted and not yet seen taken or removed.
    int Count() const { return static_cast<int>(m_Payloads.size()); }

private:
    // Keeps (or, with remove, deletes) those still on the list and forgets
    // the others; returns how many were still there.
    int Sweep(bool remove);

    zeEventList* m_pEvents;
    bool m_bAccepting;
    // Each request as its event and its payload: a request is recognised by
    // both, so that memory the console freed and another device reused is
    // never taken for one of ours.
    std::vector<std::pair<const zeEvent*, zeDatas*>> m_Payloads;
};
