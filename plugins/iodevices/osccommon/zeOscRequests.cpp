#include "zeOscRequests.h"

#include <algorithm>

#include "objects/zeEvent.h"

zeOscRequests::zeOscRequests() : m_pEvents(nullptr) {}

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
    m_Payloads.push_back(payload);
    // Built here, in code: the only road by which a request reaches the list.
    return events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, objectId,
                                   0, 0, ZE_DATAMESSAGE, payload));
}

void zeOscRequests::Remove()
{
    if (m_Payloads.empty())
        return;
    if (m_pEvents != nullptr)
    {
        std::vector<zeDatas*> sorted(m_Payloads);
        std::sort(sorted.begin(), sorted.end());
        zeEventListLock hold(m_pEvents);
        zeEvent* event = m_pEvents->First();
        while (event != nullptr)
        {
            zeEvent* next = event->m_pNext;
            if (event->IsDataMessage() && event->m_iDeviceId == ZE_IODEVICE_CONSOLE &&
                event->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE &&
                std::binary_search(sorted.begin(), sorted.end(),
                                   static_cast<zeDatas*>(event->m_pPointer)))
            {
                event->m_pPointer = nullptr;
                m_pEvents->Delete(event);
            }
            event = next;
        }
    }
    for (zeDatas* payload : m_Payloads)
        delete payload;
    m_Payloads.clear();
    m_pEvents = nullptr;
}
