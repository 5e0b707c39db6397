#include "zeOscRequests.h"

#include <algorithm>

#include "objects/zeEvent.h"

zeOscRequests::zeOscRequests() : m_pEvents(nullptr), m_bAccepting(true) {}

zeOscRequests::~zeOscRequests()
{
    Remove();
}

bool zeOscRequests::Post(zeEventList* events, int objectId, zeDatas* payload)
{
    if (payload == nullptr)
        return false;
    if (events == nullptr)
    {
        delete payload;
        return false;
    }
    if (m_pEvents != nullptr && m_pEvents != events)
        Remove();
    m_pEvents = events;
    // Built here, in code: the only road by which a request reaches the list.
    zeEvent* event = new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, objectId,
                                 0, 0, ZE_DATAMESSAGE, payload);
    if (!events->Add(event))
    {
        delete payload;
        return false;
    }
    m_Payloads.emplace_back(event, payload);
    return true;
}

int zeOscRequests::Refresh()
{
    const int waiting = Sweep(false);
    m_bAccepting = waiting == 0;
    return waiting;
}

int zeOscRequests::Remove()
{
    const int removed = Sweep(true);
    m_Payloads.clear();
    m_pEvents = nullptr;
    m_bAccepting = true;
    return removed;
}

int zeOscRequests::Sweep(bool remove)
{
    if (m_Payloads.empty())
        return 0;
    // A request that is no longer on the list was taken by the console,
    // which deletes it with its payload; only those still there are ours.
    std::vector<std::pair<const zeEvent*, zeDatas*>> sorted(m_Payloads);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<const zeEvent*, zeDatas*>> still;
    if (m_pEvents != nullptr)
    {
        zeEventListLock hold(m_pEvents);
        zeEvent* event = m_pEvents->First();
        while (event != nullptr)
        {
            zeEvent* next = event->m_pNext;
            zeDatas* payload = static_cast<zeDatas*>(event->m_pPointer);
            if (event->IsDataMessage() && event->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
                event->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE &&
                std::binary_search(sorted.begin(), sorted.end(),
                                   std::make_pair(static_cast<const zeEvent*>(event), payload)))
            {
                if (remove)
                {
                    event->m_pPointer = nullptr;
                    m_pEvents->Delete(event);
                    delete payload;
                }
                still.emplace_back(event, payload);
            }
            event = next;
        }
    }
    const int count = static_cast<int>(still.size());
    // In the order they were posted (the list keeps it).
    m_Payloads.swap(still);
    if (remove)
        m_Payloads.clear();
    return count;
}
