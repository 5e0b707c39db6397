/*
 * Carries events and messages through a doubly linked list and copies events into packets of
 * limited size. An event has a kind, set when it is built, and a tag in m_iReserved3; Add accepts
 * it only when the two agree, which lets ProcessMessages cast it to zeMessage. The list owns what
 * it accepts and works under a lock that its methods take again when they call one another. A
 * packet fills through AddEvent, tells through ReadyToSend when it is due and starts over with
 * ClearPacket.
 */
#include "objects/zeEvent.h"

#include "foundation/zeTimer.h"

// ---------------------------------------------------------------------------
// zeEvent
// ---------------------------------------------------------------------------

zeEvent::zeEvent()
    : m_pPrevious(nullptr), m_pNext(nullptr), m_iDeviceId(-1), m_iDeviceCode(0), m_iReserved0(0),
      m_iReserved1(0), m_iReserved2(0), m_iReserved3(0), m_pPointer(nullptr),
      m_Kind(ZE_EVENT_DEVICE)
{
}

// The kind follows from value3: ZE_DATAMESSAGE makes a data message, anything else a device event.
// Passing ZE_MESSAGE gives a device event with a message tag, which zeEventList::Add refuses.
zeEvent::zeEvent(int deviceId, int deviceCode, int value0, int value1, int value2, int value3,
                 void* pointer)
    : m_pPrevious(nullptr), m_pNext(nullptr), m_iDeviceId(deviceId), m_iDeviceCode(deviceCode),
      m_iReserved0(value0), m_iReserved1(value1), m_iReserved2(value2), m_iReserved3(value3),
      m_pPointer(pointer), m_Kind(value3 == ZE_DATAMESSAGE ? ZE_EVENT_DATAMESSAGE : ZE_EVENT_DEVICE)
{
}

zeEvent::zeEvent(int deviceId, int deviceCode, int value0, void* pointer)
    : zeEvent(deviceId, deviceCode, value0, 0, 0, 0, pointer)
{
}

// Sets the kind but not the tag, so the caller has to store the matching tag, as zeMessage's
// constructor does.
zeEvent::zeEvent(zeEventKind kind) : zeEvent()
{
    m_Kind = kind;
}

// The copy starts outside any list, with null links. Copying a message into a plain zeEvent loses
// the message fields, so its kind drops to device; the tag is still copied, and Add will turn such
// a copy away.
zeEvent::zeEvent(const zeEvent& other)
    : m_pPrevious(nullptr), m_pNext(nullptr), m_iDeviceId(other.m_iDeviceId),
      m_iDeviceCode(other.m_iDeviceCode), m_iReserved0(other.m_iReserved0),
      m_iReserved1(other.m_iReserved1), m_iReserved2(other.m_iReserved2),
      m_iReserved3(other.m_iReserved3), m_pPointer(other.m_pPointer),
      m_Kind(other.m_Kind == ZE_EVENT_MESSAGE ? ZE_EVENT_DEVICE : other.m_Kind)
{
}

// Copies the values, the tag and the pointer but neither the links nor the kind. An event that is
// on a list thus keeps its place there, and a message stays a message.
zeEvent& zeEvent::operator=(const zeEvent& other)
{
    if (this != &other)
    {
        m_iDeviceId = other.m_iDeviceId;
        m_iDeviceCode = other.m_iDeviceCode;
        m_iReserved0 = other.m_iReserved0;
        m_iReserved1 = other.m_iReserved1;
        m_iReserved2 = other.m_iReserved2;
        m_iReserved3 = other.m_iReserved3;
        m_pPointer = other.m_pPointer;
    }
    return *this;
}

zeEvent::~zeEvent() {}

// Kind and tag are stored apart, and assignment can change the tag alone, so they can drift. The
// default case covers device events, which may carry any tag except the two reserved ones.
bool zeEvent::TagMatchesKind() const
{
    switch (m_Kind)
    {
        case ZE_EVENT_MESSAGE:
            return m_iReserved3 == ZE_MESSAGE;
        case ZE_EVENT_DATAMESSAGE:
            return m_iReserved3 == ZE_DATAMESSAGE;
        default:
            return m_iReserved3 != ZE_MESSAGE && m_iReserved3 != ZE_DATAMESSAGE;
    }
}

namespace
{

zeText0 Quoted(const zeText0& text)
{
    return zeText0("'") + text + "',";
}

} // namespace

// The values are written by position, without keys: device id, code, the four values, then the
// pointer if there is one. The returned reference is to m_JSON, which the next call overwrites.
const zeText0& zeEvent::ToJSON()
{
    m_JSON = "{";

    if (m_iDeviceId == ZE_IODEVICE_CONSOLE)
        m_JSON += "'ZE_IODEVICE_CONSOLE',";
    else
        m_JSON += Quoted(IntToStr(m_iDeviceId));

    if (m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_SEND)
        m_JSON += "'ZE_ACTION_ZELVANAPI_EVENT_SEND',";
    else if (m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE)
        m_JSON += "'ZE_ACTION_ZELVANAPI_EVENT_RECEIVE',";
    else
        m_JSON += Quoted(IntToStr(m_iDeviceCode));

    m_JSON += Quoted(IntToStr(m_iReserved0));
    m_JSON += Quoted(IntToStr(m_iReserved1));
    m_JSON += Quoted(IntToStr(m_iReserved2));

    if (m_iReserved3 == ZE_MESSAGE)
        m_JSON += "'ZE_MESSAGE',";
    else if (m_iReserved3 == ZE_DATAMESSAGE)
        m_JSON += "'ZE_DATAMESSAGE',";
    else
        m_JSON += Quoted(IntToStr(m_iReserved3));

    if (m_pPointer != nullptr)
        m_JSON += zeText0("'") + IntToStr(reinterpret_cast<long>(m_pPointer)) + "'";

    m_JSON += "}";
    return m_JSON;
}

// ---------------------------------------------------------------------------
// zeMessage
// ---------------------------------------------------------------------------

zeMessage::zeMessage()
    : zeEvent(ZE_EVENT_MESSAGE), m_Data(zeText0("")), m_iDestinationZelvanId(0),
      m_iDestinationInletId(-1), m_DestinationType(ZE_ZOB_UNDEFINED), m_DestinationName(""),
      m_iSourceZelvanId(0), m_iSourceOutletId(-1), m_SourceType(ZE_ZOB_UNDEFINED), m_SourceName("")
{
    // The device id doubles as the destination object's id, which ProcessMessages compares; here
    // that is 0.
    m_iDeviceId = m_iDestinationZelvanId;
    m_iDeviceCode = 0;
    m_iReserved3 = ZE_MESSAGE;
}

zeMessage::zeMessage(int destinationObjectId, int sourceObjectId, const zeData& datum) : zeMessage()
{
    Set(destinationObjectId, -1, ZE_ZOB_UNDEFINED, "", sourceObjectId, ZE_ZOB_UNDEFINED, "", datum);
}

zeMessage::zeMessage(int destinationObjectId, int destinationInletId, int sourceObjectId,
                     const zeData& datum)
    : zeMessage()
{
    Set(destinationObjectId, destinationInletId, ZE_ZOB_UNDEFINED, "", sourceObjectId,
        ZE_ZOB_UNDEFINED, "", datum);
}

zeMessage::zeMessage(int destinationObjectId, int destinationInletId,
                     zeZelvanObjectType destinationType, int sourceObjectId,
                     zeZelvanObjectType sourceType, const zeData& datum)
    : zeMessage()
{
    Set(destinationObjectId, destinationInletId, destinationType, "", sourceObjectId, sourceType,
        "", datum);
}

zeMessage::zeMessage(int destinationObjectId, int destinationInletId,
                     zeZelvanObjectType destinationType, zeText0 destinationName,
                     int sourceObjectId, zeZelvanObjectType sourceType, zeText0 sourceName,
                     const zeData& datum)
    : zeMessage()
{
    Set(destinationObjectId, destinationInletId, destinationType, destinationName, sourceObjectId,
        sourceType, sourceName, datum);
}

// Delegating to the default constructor gives the copy its message kind and null links, neither of
// which the assignment would set.
zeMessage::zeMessage(const zeMessage& other) : zeMessage()
{
    *this = other;
}

zeMessage& zeMessage::operator=(const zeMessage& other)
{
    if (this != &other)
    {
        zeEvent::operator=(other);
        m_Data = other.m_Data;
        m_iDestinationZelvanId = other.m_iDestinationZelvanId;
        m_iDestinationInletId = other.m_iDestinationInletId;
        m_DestinationType = other.m_DestinationType;
        m_DestinationName = other.m_DestinationName;
        m_iSourceZelvanId = other.m_iSourceZelvanId;
        m_iSourceOutletId = other.m_iSourceOutletId;
        m_SourceType = other.m_SourceType;
        m_SourceName = other.m_SourceName;
    }
    return *this;
}

zeMessage::~zeMessage() {}

// Puts the destination id in both m_iDestinationZelvanId and m_iDeviceId; the two must stay equal,
// because delivery looks at the second. The source outlet is reset to -1 here, so a sender that
// wants to name its outlet has to do so after construction.
void zeMessage::Set(int destinationObjectId, int destinationInletId,
                    zeZelvanObjectType destinationType, const zeText0& destinationName,
                    int sourceObjectId, zeZelvanObjectType sourceType, const zeText0& sourceName,
                    const zeData& datum)
{
    m_Data = datum;
    m_iDestinationZelvanId = destinationObjectId;
    m_iDestinationInletId = destinationInletId;
    m_DestinationType = destinationType;
    m_DestinationName = destinationName;
    m_iSourceZelvanId = sourceObjectId;
    m_iSourceOutletId = -1;
    m_SourceType = sourceType;
    m_SourceName = sourceName;
    m_iDeviceId = destinationObjectId;
    m_iDeviceCode = 0;
    m_iReserved3 = ZE_MESSAGE;
}

const zeText0& zeMessage::ToJSON()
{
    // Held as a copy, not a reference, because zeEvent::ToJSON returns the text it built in m_JSON
    // and the next line starts that text again.
    const zeText0 event = zeEvent::ToJSON();
    m_JSON = "{";
    m_JSON += zeText0("'src': '") + m_SourceName + "',";
    m_JSON += zeText0("'out': '") + IntToStr(m_iSourceOutletId) + "',";
    m_JSON += zeText0("'dest': '") + m_DestinationName + "',";
    m_JSON += zeText0("'in': '") + IntToStr(m_iDestinationInletId) + "',";
    m_JSON += zeText0("'event': '") + event + "'";
    m_JSON += "}";
    return m_JSON;
}

// ---------------------------------------------------------------------------
// zeEventList
// ---------------------------------------------------------------------------

zeEventList::zeEventList() : m_pFirst(nullptr), m_pLast(nullptr), m_iCount(0) {}

zeEventList::~zeEventList()
{
    Finish();
}

bool zeEventList::Init()
{
    zeEventListLock hold(this);
    m_pFirst = nullptr;
    m_pLast = nullptr;
    m_iCount = 0;
    return true;
}

bool zeEventList::Finish()
{
    zeEventListLock hold(this);
    // Delete moves m_pFirst on to the next event, which ends the loop. It also takes the lock a
    // second time, so the lock has to allow the thread that holds it to enter again.
    while (m_pFirst != nullptr)
        Delete(m_pFirst);
    return true;
}

// Takes no lock itself; callers must hold it. The event must not be null or already on a list,
// since its links are overwritten.
void zeEventList::Append(zeEvent* event)
{
    event->m_pNext = nullptr;
    if (m_pLast == nullptr)
    {
        event->m_pPrevious = nullptr;
        m_pFirst = event;
    }
    else
    {
        event->m_pPrevious = m_pLast;
        m_pLast->m_pNext = event;
    }
    m_pLast = event;
    ++m_iCount;
}

// Takes ownership even when it refuses: an event whose tag does not fit its kind is logged and
// deleted. After a call with an event, the caller must not delete it, whatever the result.
bool zeEventList::Add(zeEvent* event)
{
    if (event == nullptr)
        return false;
    if (!event->TagMatchesKind())
    {
        ZEDebug2->Error(zeText0("zeEventList::Add > refused an event whose tag does not match "
                                "its kind > device: ") +
                        IntToStr(event->m_iDeviceId) + " code: " + IntToStr(event->m_iDeviceCode) +
                        " tag: " + IntToStr(event->m_iReserved3));
        delete event;
        return false;
    }
    zeEventListLock hold(this);
    Append(event);
    return true;
}

bool zeEventList::Add(zeMessage* message)
{
    // The cast selects the zeEvent overload; without it this method would call itself.
    return Add(static_cast<zeEvent*>(message));
}

bool zeEventList::Add(int deviceId, int deviceCode, int value0, int value1, int value2, int value3,
                      void* pointer)
{
    // Checked before anything is allocated. ZE_MESSAGE on a plain zeEvent would promise message
    // fields that it does not have, and a data message has to be added as an event object instead.
    if (value3 == ZE_MESSAGE || value3 == ZE_DATAMESSAGE)
    {
        ZEDebug2->Error(zeText0("zeEventList::Add > refused a device event carrying a reserved "
                                "tag > device: ") +
                        IntToStr(deviceId) + " code: " + IntToStr(deviceCode) +
                        " tag: " + IntToStr(value3));
        return false;
    }
    zeEvent* event = new zeEvent(deviceId, deviceCode, value0, value1, value2, value3, pointer);
    zeEventListLock hold(this);
    Append(event);
    return true;
}

bool zeEventList::Add(int deviceId, int deviceCode, int value0, void* pointer)
{
    return Add(deviceId, deviceCode, value0, 0, 0, 0, pointer);
}

// Handles four positions: sole, first, last and middle event. The caller must hold the lock and be
// sure the event is listed, because the neighbours' links are followed without a test.
void zeEventList::Unlink(zeEvent* event)
{
    if (event == m_pFirst)
    {
        if (event == m_pLast)
        {
            m_pFirst = nullptr;
            m_pLast = nullptr;
        }
        else
        {
            m_pFirst = event->m_pNext;
            m_pFirst->m_pPrevious = nullptr;
        }
    }
    else if (event == m_pLast)
    {
        m_pLast = event->m_pPrevious;
        m_pLast->m_pNext = nullptr;
    }
    else
    {
        event->m_pPrevious->m_pNext = event->m_pNext;
        event->m_pNext->m_pPrevious = event->m_pPrevious;
    }
    // With null links, and no longer first or last, the event would fail the test for being listed
    // in Delete.
    event->m_pPrevious = nullptr;
    event->m_pNext = nullptr;
    --m_iCount;
}

bool zeEventList::Delete(zeEvent* event)
{
    // Null counts as already deleted, so the result is true; false means that the event was not
    // found to be listed and is still alive.
    if (event == nullptr)
        return true;
    zeEventListLock hold(this);
    // An event on this list is either first or has a previous event, and
    // either last or has a next one.
    const bool listed = (event == m_pFirst || event->m_pPrevious != nullptr) &&
                        (event == m_pLast || event->m_pNext != nullptr);
    if (!listed)
    {
        ZEDebug2->Error(zeText0("zeEventList::Delete > the event is not on this list > device: ") +
                        IntToStr(event->m_iDeviceId) + " code: " + IntToStr(event->m_iDeviceCode));
        return false;
    }
    Unlink(event);
    delete event;
    return true;
}

bool zeEventList::Delete(zeMessage* message)
{
    return Delete(static_cast<zeEvent*>(message));
}

// Delivers first and deletes second, and deletion depends on the sender. A message from object 3
// to object 5 is received by each call for 5 until a call for 3 removes it. A message an object
// sends to itself is received and removed in the same pass. An empty receive skips delivery but
// still removes the object's own messages.
void zeEventList::ProcessMessages(int objectId, const std::function<void(zeMessage&)>& receive)
{
    zeEventListLock hold(this);
    zeEvent* event = m_pFirst;
    while (event != nullptr)
    {
        // Read before receive and Delete run, as the event may be gone afterwards. A message that
        // receive appends is therefore met in this pass only if the current event was not the
        // last.
        zeEvent* next = event->m_pNext;
        if (event->IsMessage())
        {
            zeMessage* message = static_cast<zeMessage*>(event);
            if (message->m_iDeviceId == objectId && receive)
                receive(*message);
            if (message->m_iSourceZelvanId == objectId)
                Delete(message);
        }
        event = next;
    }
}

void zeEventList::PurgeDeviceEvents()
{
    zeEventListLock hold(this);
    zeEvent* event = m_pFirst;
    while (event != nullptr)
    {
        // Saved first, because Delete frees the event along with its link.
        zeEvent* next = event->m_pNext;
        if (event->IsDeviceEvent())
            Delete(event);
        event = next;
    }
}

int zeEventList::Count()
{
    zeEventListLock hold(this);
    return m_iCount;
}

// ---------------------------------------------------------------------------
// zeEventPacket
// ---------------------------------------------------------------------------

zeEventPacket::zeEventPacket(float sendInterval, int maximum)
    : m_fSendInterval(sendInterval), m_iMax(maximum > 0 ? maximum : 0), m_fStartTime(0.0f),
      m_pEntries(nullptr), m_iCount(0), m_bFull(false)
{
    // A maximum of zero or less leaves m_pEntries null. The packet then stores nothing and counts
    // as full after the first event offered.
    if (m_iMax > 0)
        m_pEntries = new zeEventPacketEntry[m_iMax];
    ClearPacket();
}

zeEventPacket::~zeEventPacket()
{
    delete[] m_pEntries;
}

void zeEventPacket::ClearPacket()
{
    for (int i = 0; i < m_iMax; i++)
        m_pEntries[i] = zeEventPacketEntry{0, 0, 0, 0, 0, 0, 0};
    m_iCount = 0;
    m_bFull = false;
    // Starts the interval that ReadyToSend measures, so clearing the packet also restarts the
    // wait.
    m_fStartTime = static_cast<float>(zeGetTicks() / 1000.0);
}

// The packet becomes full when an event no longer fits, not when the last slot is taken. With a
// maximum of 2, the first two events are stored and return true; the third returns false and is
// not stored, so the caller has to offer it again after ClearPacket. A null event stores nothing
// and just reports the state.
bool zeEventPacket::AddEvent(zeEvent* event)
{
    if (event == nullptr)
        return !m_bFull;
    if (m_iCount < m_iMax)
    {
        // The leading 1 tells a used entry from a cleared one, which starts with 0. The event's
        // pointer is not carried over.
        m_pEntries[m_iCount] = zeEventPacketEntry{1,
                                                  event->m_iDeviceId,
                                                  event->m_iDeviceCode,
                                                  event->m_iReserved0,
                                                  event->m_iReserved1,
                                                  event->m_iReserved2,
                                                  event->m_iReserved3};
        m_iCount++;
    }
    else
    {
        m_bFull = true;
    }
    return !m_bFull;
}

bool zeEventPacket::ReadyToSend()
{
    const float now = static_cast<float>(zeGetTicks() / 1000.0);
    // The interval is compared in ticks divided by 1000. It can elapse with no events stored, so
    // true does not mean that the packet holds anything.
    return now - m_fStartTime >= m_fSendInterval || m_bFull;
}

zeEventPacketEntry zeEventPacket::GetEvent(int index) const
{
    // Slots at or above m_iCount are refused too, even if allocated. The result is then all zeros,
    // recognisable by its leading 0.
    if (index < 0 || index >= m_iCount)
        return zeEventPacketEntry{0, 0, 0, 0, 0, 0, 0};
    return m_pEntries[index];
}
