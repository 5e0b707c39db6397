// Events, messages and the one event list of the frame loop.
//
// Everything that happens between two frames travels on one list: input from
// the devices (a key, a mouse motion, a network message), messages that carry a
// datum from one object's outlet to another object's inlet, and data messages
// that carry lists of data (zeDatas) between the remote-control devices and the
// console (device ZE_IODEVICE_CONSOLE; code 444 a request received, 333 a reply
// to send).
//
// What an event is comes from how it was built, never from its values: only
// the constructors of zeMessage make a message, and only an event built in code
// with the data-message tag in its fourth value is a data message. Ask
// IsMessage() / IsDataMessage(), never the fourth value. The tags stay in the
// fourth value for the texts; Add with plain values, the entry point of devices
// that turn outside input into events, refuses both tags.
//
// Threads: device threads may append while the frame thread walks the list,
// delivers messages and deletes events. Every change of the list holds the
// process-wide lock (zeLock) for its whole run, and so must every walk over the
// links: hold a zeEventListLock (or Lock/Unlock) around any loop over
// m_pFirst / m_pNext. The lock is re-entrant, so Add and Delete may be called
// inside such a walk.
#ifndef ZE_OBJECTS_ZEEVENT_H
#define ZE_OBJECTS_ZEEVENT_H

#include <cstdint>
#include <functional>

#include "config/zeData.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeLock.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"

// The tags of the fourth event value.
constexpr int32_t ZE_MESSAGE = 0xFABC05;     // a message between objects
constexpr int32_t ZE_DATAMESSAGE = 0xFABFAB; // a data message (payload: a zeDatas)

// The console as a device, and its two remote-control codes.
constexpr int32_t ZE_IODEVICE_CONSOLE = 20;
constexpr int32_t ZE_ACTION_ZELVANAPI_EVENT_SEND = 333;
constexpr int32_t ZE_ACTION_ZELVANAPI_EVENT_RECEIVE = 444;

// What an event is, fixed when it is built.
enum zeEventKind : int32_t
{
    ZE_EVENT_DEVICE = 0,      // input from a device
    ZE_EVENT_MESSAGE = 1,     // a zeMessage
    ZE_EVENT_DATAMESSAGE = 2, // a list of data for or from the console
};

class zeEvent
{
public:
    // Device id -1, everything else 0 or null.
    zeEvent();
    // A data message when value3 is ZE_DATAMESSAGE, otherwise a device event
    // (a plain event is never a message, whatever value3 holds).
    zeEvent(int deviceId, int deviceCode, int value0, int value1, int value2, int value3,
            void* pointer);
    // Values 1 to 3 are 0: a device event.
    zeEvent(int deviceId, int deviceCode, int value0, void* pointer);
    // Copies the values and the pointer, not the links nor the text; the copy
    // is a device event or a data message like its source, never a message.
    zeEvent(const zeEvent& other);
    // Copies the values and the pointer; the links, the text and the kind stay.
    zeEvent& operator=(const zeEvent& other);
    virtual ~zeEvent();

    // Builds the event's text, e.g. {'1','1024','3','-2','512','300',}, and
    // returns it.
    virtual const zeText0& ToJSON();

    zeEventKind Kind() const { return m_Kind; }
    bool IsMessage() const { return m_Kind == ZE_EVENT_MESSAGE; }
    bool IsDataMessage() const { return m_Kind == ZE_EVENT_DATAMESSAGE; }
    bool IsDeviceEvent() const { return m_Kind == ZE_EVENT_DEVICE; }
    // True when the fourth value carries the tag of the kind: ZE_MESSAGE for a
    // message, ZE_DATAMESSAGE for a data message and neither for a device event.
    bool TagMatchesKind() const;

    zeEvent* m_pPrevious;
    zeEvent* m_pNext;
    // The device that produced the event; for a message the destination object.
    int32_t m_iDeviceId;
    // What happened on the device; 0 for a message.
    int32_t m_iDeviceCode;
    int32_t m_iReserved0;
    int32_t m_iReserved1;
    int32_t m_iReserved2;
    // ZE_MESSAGE for a message, ZE_DATAMESSAGE for a data message.
    int32_t m_iReserved3;
    // The payload; a zeDatas for a data message (never deleted by the list).
    void* m_pPointer;
    zeText0 m_JSON;

protected:
    // For derived events that are not device events.
    explicit zeEvent(zeEventKind kind);

private:
    zeEventKind m_Kind;
};

// An event that carries a datum from an object's outlet to another object's
// inlet. Its device id is the destination object id, its code 0 and its fourth
// value ZE_MESSAGE.
class zeMessage : public zeEvent
{
public:
    // Destination 0, inlet -1, source 0, outlet -1, kinds -1, a text datum "".
    zeMessage();
    zeMessage(int destinationObjectId, int sourceObjectId, const zeData& datum);
    zeMessage(int destinationObjectId, int destinationInletId, int sourceObjectId,
              const zeData& datum);
    zeMessage(int destinationObjectId, int destinationInletId, zeZelvanObjectType destinationType,
              int sourceObjectId, zeZelvanObjectType sourceType, const zeData& datum);
    zeMessage(int destinationObjectId, int destinationInletId, zeZelvanObjectType destinationType,
              zeText0 destinationName, int sourceObjectId, zeZelvanObjectType sourceType,
              zeText0 sourceName, const zeData& datum);
    // Copy every value and message field; a copy is on no list, an assigned
    // message keeps its own links.
    zeMessage(const zeMessage& other);
    zeMessage& operator=(const zeMessage& other);
    ~zeMessage() override;

    // {'src': '<source>','out': '<outlet>','dest': '<destination>','in': '<inlet>',
    //  'event': '<the event text>'}
    const zeText0& ToJSON() override;

    zeData m_Data;
    int32_t m_iDestinationZelvanId;
    int32_t m_iDestinationInletId;
    zeZelvanObjectType m_DestinationType;
    zeText0 m_DestinationName;
    int32_t m_iSourceZelvanId;
    int32_t m_iSourceOutletId;
    zeZelvanObjectType m_SourceType;
    zeText0 m_SourceName;

private:
    void Set(int destinationObjectId, int destinationInletId, zeZelvanObjectType destinationType,
             const zeText0& destinationName, int sourceObjectId, zeZelvanObjectType sourceType,
             const zeText0& sourceName, const zeData& datum);
};

ZE_ARRAY(zeMessages, zeMessage);

// The list of events: device events, messages and data messages in the order
// they were added. The list owns its events and deletes them through their
// virtual destructor.
class zeEventList : public zeAbstract
{
public:
    zeEventList();
    // Deletes every event still listed.
    ~zeEventList() override;

    zeEventList(const zeEventList&) = delete;
    zeEventList& operator=(const zeEventList&) = delete;

    // Forgets every event without deleting it (Finish deletes them).
    bool Init() override;
    // Deletes every event.
    bool Finish() override;

    // Append the event at the tail; the list owns it from then on. An event
    // whose fourth value does not carry the tag of its kind (a plain event
    // posing as a message) is refused: it is logged and deleted, and the
    // result is false. A null event adds nothing.
    bool Add(zeEvent* event);
    bool Add(zeMessage* message);
    // A device event from plain values: the entry point of every device and
    // host. A value3 of ZE_MESSAGE or ZE_DATAMESSAGE is refused (logged, false),
    // so outside input can never pose as a message or a console request.
    bool Add(int deviceId, int deviceCode, int value0, int value1, int value2, int value3,
             void* pointer);
    bool Add(int deviceId, int deviceCode, int value0, void* pointer);

    // Unlink the event and delete it. The event must be on this list; one
    // whose links show it is not is left alone (logged, false). Null does
    // nothing.
    bool Delete(zeEvent* event);
    bool Delete(zeMessage* message);

    // The walk of an object's Update over its messages, under the lock: every
    // message addressed to objectId is handed to receive (in list order); then
    // every message that objectId sent is deleted, its messages to itself
    // included (they were sent in its previous Update and delivered just now).
    void ProcessMessages(int objectId, const std::function<void(zeMessage&)>& receive);
    // Deletes every device event; messages and data messages stay.
    void PurgeDeviceEvents();
    // The number of listed events (read under the lock).
    int Count();

    // Hold the lock around every walk over the links.
    bool Lock() { return m_Lock.Lock(); }
    bool Unlock() { return m_Lock.Unlock(); }

    zeEvent* First() const { return m_pFirst; }
    zeEvent* Last() const { return m_pLast; }

    zeLock m_Lock;
    zeEvent* m_pFirst;
    zeEvent* m_pLast;

private:
    int32_t m_iCount;

    void Append(zeEvent* event);
    void Unlink(zeEvent* event);
};

// Holds an event list's lock for a scope (nothing for a null list).
class zeEventListLock
{
public:
    explicit zeEventListLock(zeEventList* list) : m_pList(list)
    {
        if (m_pList != nullptr)
            m_pList->Lock();
    }
    ~zeEventListLock()
    {
        if (m_pList != nullptr)
            m_pList->Unlock();
    }
    zeEventListLock(const zeEventListLock&) = delete;
    zeEventListLock& operator=(const zeEventListLock&) = delete;

private:
    zeEventList* m_pList;
};

// One event of a packet: valid (1 filled, 0 empty), device id, device code and
// the four values. The pointer of the event is not kept.
struct zeEventPacketEntry
{
    int32_t valid;
    int32_t deviceId;
    int32_t deviceCode;
    int32_t reserved0;
    int32_t reserved1;
    int32_t reserved2;
    int32_t reserved3;
};

// A fixed-size batch of event values with a send interval, for devices that
// send events out in bundles. It belongs to one device and has no lock.
class zeEventPacket : public zeAbstract
{
public:
    // sendInterval in seconds; maximum entries (none when below 1).
    zeEventPacket(float sendInterval, int maximum);
    ~zeEventPacket() override;

    zeEventPacket(const zeEventPacket&) = delete;
    zeEventPacket& operator=(const zeEventPacket&) = delete;

    // Empties every entry and restarts the interval from now.
    void ClearPacket();
    // Stores the event's values in the next entry; when there is none left the
    // packet becomes full and the result is false.
    bool AddEvent(zeEvent* event);
    // True once the send interval has passed since ClearPacket, or when full.
    bool ReadyToSend();
    int GetNumEvents() const { return m_iCount; }
    // A copy of entry index; an empty entry for an index outside 0 to
    // GetNumEvents() - 1.
    zeEventPacketEntry GetEvent(int index) const;
    bool IsFull() const { return m_bFull; }

private:
    float m_fSendInterval;
    int32_t m_iMax;
    float m_fStartTime;
    zeEventPacketEntry* m_pEntries;
    int32_t m_iCount;
    bool m_bFull;
};

#endif
