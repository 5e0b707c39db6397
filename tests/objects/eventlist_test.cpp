// Events, messages, the event list (linking, delivery and retirement of
// messages, purging, refusal of forged tags, threads) and event packets.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "ze_log_util.h"

namespace
{

using zetest::Logged;
using zetest::TakeLog;

std::string Text(const zeText0& t)
{
    return static_cast<const char*>(t);
}

// The events of the list from first to last, checking the back links on the
// way.
std::vector<zeEvent*> Walk(zeEventList& list)
{
    // Holds the list for the whole walk and lets go on return. The returned pointers outlast the
    // lock, so they are only good as long as nothing deletes the events.
    zeEventListLock hold(&list);
    std::vector<zeEvent*> events;
    zeEvent* previous = nullptr;
    for (zeEvent* e = list.m_pFirst; e != nullptr; e = e->m_pNext)
    {
        EXPECT_EQ(e->m_pPrevious, previous);
        events.push_back(e);
        previous = e;
    }
    // After the loop previous is the last event reached, or null if there was none, so this check
    // covers the empty list too.
    EXPECT_EQ(list.m_pLast, previous);
    return events;
}

// An event that counts its destructions.
struct CountedEvent : zeEvent
{
    // Shared by every CountedEvent and never reset by itself, so a test sets it to 0 before
    // counting. It is atomic because events may be destroyed on different threads.
    static std::atomic<int> destroyed;
    CountedEvent(int device, int code) : zeEvent(device, code, 0, nullptr) {}
    ~CountedEvent() override { ++destroyed; }
};
std::atomic<int> CountedEvent::destroyed{0};

TEST(EventList, KeepsOrderAndRelinksOnDelete)
{
    zeEventList list;
    zeEvent* a = new zeEvent(0, 1, 10, nullptr);
    zeEvent* b = new zeEvent(0, 2, 20, nullptr);
    zeEvent* c = new zeEvent(0, 3, 30, nullptr);
    EXPECT_TRUE(list.Add(a));
    EXPECT_TRUE(list.Add(b));
    EXPECT_TRUE(list.Add(c));
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{a, b, c}));

    EXPECT_TRUE(list.Delete(b)); // middle
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{a, c}));
    EXPECT_TRUE(list.Delete(a)); // first
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{c}));
    EXPECT_TRUE(list.Delete(c)); // the only one
    EXPECT_EQ(list.m_pFirst, nullptr);
    EXPECT_EQ(list.m_pLast, nullptr);
    EXPECT_EQ(list.Count(), 0);
    // Deleting null counts as success and changes nothing.
    EXPECT_TRUE(list.Delete(static_cast<zeEvent*>(nullptr)));

    // The last one, then an event that is on no list is left alone.
    zeEvent* d = new zeEvent(0, 4, 0, nullptr);
    zeEvent* e = new zeEvent(0, 5, 0, nullptr);
    list.Add(d);
    list.Add(e);
    EXPECT_TRUE(list.Delete(e));
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{d}));
    // This event lives on the stack, so the list must not free it. Delete has to find out that it
    // is not a member, return false and leave d linked.
    zeEvent stray(0, 6, 0, nullptr);
    TakeLog();
    EXPECT_FALSE(list.Delete(&stray));
    EXPECT_TRUE(Logged(TakeLog(), "zeEventList::Delete > the event is not on this list"));
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{d}));
}

TEST(EventList, FinishDeletesEveryEventAndInitOnlyForgets)
{
    CountedEvent::destroyed = 0;
    zeEventList list;
    // The list owns what is added: Finish deletes all 1000, and a second Finish finds nothing, so
    // the counter stays at 1000.
    for (int i = 0; i < 1000; i++)
        list.Add(new CountedEvent(1, i));
    EXPECT_EQ(list.Count(), 1000);
    EXPECT_TRUE(list.Finish());
    EXPECT_EQ(CountedEvent::destroyed.load(), 1000);
    EXPECT_EQ(list.m_pFirst, nullptr);
    EXPECT_TRUE(list.Finish()); // nothing left
    EXPECT_EQ(CountedEvent::destroyed.load(), 1000);

    CountedEvent* kept = new CountedEvent(1, 0);
    list.Add(kept);
    EXPECT_TRUE(list.Init()); // forgets without deleting
    EXPECT_EQ(list.m_pFirst, nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CountedEvent::destroyed.load(), 1000);
    // Init dropped the pointer without deleting the event, so ownership is back with the test.
    delete kept;
}

TEST(Message, ConstructorsAddressTheDestinationAndTagTheMessage)
{
    const zeData datum(2.5);
    struct Case
    {
        zeMessage message;
        int destination, inlet, source;
        zeZelvanObjectType destinationType, sourceType;
        const char* destinationName;
        const char* sourceName;
    };
    // The rows go from the shortest constructor to the longest. With three arguments the second
    // number is the source, so (5, 7, datum) leaves the inlet at -1; with four, as in (5, 2, 7,
    // datum), the 2 is the inlet and the 7 the source.
    const Case cases[] = {
        {zeMessage(), 0, -1, 0, ZE_ZOB_UNDEFINED, ZE_ZOB_UNDEFINED, "", ""},
        {zeMessage(5, 7, datum), 5, -1, 7, ZE_ZOB_UNDEFINED, ZE_ZOB_UNDEFINED, "", ""},
        {zeMessage(5, 2, 7, datum), 5, 2, 7, ZE_ZOB_UNDEFINED, ZE_ZOB_UNDEFINED, "", ""},
        {zeMessage(5, 2, ZE_ZOB_EFFECT, 7, ZE_ZOB_IODEVICE, datum), 5, 2, 7, ZE_ZOB_EFFECT,
         ZE_ZOB_IODEVICE, "", ""},
        {zeMessage(5, 2, ZE_ZOB_EFFECT, "dst", 7, ZE_ZOB_IODEVICE, "src", datum), 5, 2, 7,
         ZE_ZOB_EFFECT, ZE_ZOB_IODEVICE, "dst", "src"},
    };
    for (const Case& c : cases)
    {
        const zeMessage& m = c.message;
        SCOPED_TRACE(c.destination * 100 + c.inlet);
        EXPECT_TRUE(m.IsMessage());
        // A message carries its destination twice, in its own field and as the device id of the
        // underlying event.
        EXPECT_EQ(m.m_iDeviceId, c.destination);
        EXPECT_EQ(m.m_iDestinationZelvanId, c.destination);
        EXPECT_EQ(m.m_iDeviceCode, 0);
        // The tag that marks a message, equal to 0xFABC05, which the forged-tag test below tries
        // to pass in from outside.
        EXPECT_EQ(m.m_iReserved3, 16432133);
        // The OR of the three fields is 0 only if each of them is 0.
        EXPECT_EQ(m.m_iReserved0 | m.m_iReserved1 | m.m_iReserved2, 0);
        EXPECT_EQ(m.m_pPointer, nullptr);
        EXPECT_EQ(m.m_iDestinationInletId, c.inlet);
        EXPECT_EQ(m.m_iSourceZelvanId, c.source);
        EXPECT_EQ(m.m_iSourceOutletId, -1);
        EXPECT_EQ(m.m_DestinationType, c.destinationType);
        EXPECT_EQ(m.m_SourceType, c.sourceType);
        EXPECT_EQ(Text(m.m_DestinationName), c.destinationName);
        EXPECT_EQ(Text(m.m_SourceName), c.sourceName);
    }
    EXPECT_EQ(cases[0].message.m_Data.Type(), ZE_DATA_TEXT);
    EXPECT_EQ(cases[2].message.m_Data.Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(cases[2].message.m_Data.Double(), 2.5);
}

TEST(Message, CopiesCarryTheFieldsButNotTheLinks)
{
    // The message is placed between two events so that both of its links are set. Otherwise a copy
    // that wrongly took the links over could not be told from a correct one.
    zeEventList list;
    zeMessage* listed = new zeMessage(5, 2, ZE_ZOB_EFFECT, "dst", 7, ZE_ZOB_EFFECT, "src",
                                      zeData(zeText0("hello")));
    list.Add(new zeEvent(0, 1, 0, nullptr));
    list.Add(listed);
    list.Add(new zeEvent(0, 2, 0, nullptr));

    zeMessage copy(*listed);
    EXPECT_TRUE(copy.IsMessage());
    EXPECT_EQ(copy.m_pPrevious, nullptr);
    EXPECT_EQ(copy.m_pNext, nullptr);
    EXPECT_EQ(copy.m_iSourceZelvanId, 7);
    EXPECT_EQ(copy.m_iDeviceId, 5);
    EXPECT_EQ(Text(copy.m_Data.Text()), "hello");
    EXPECT_EQ(Text(copy.m_SourceName), "src");

    // Assigning to a listed message keeps its place on the list.
    zeEvent* before = listed->m_pPrevious;
    // The neighbours are noted before the assignment, since the source of it is a temporary that
    // is on no list and its empty links must not reach the listed message.
    zeEvent* after = listed->m_pNext;
    *listed = zeMessage(9, 1, 3, zeData(1));
    EXPECT_EQ(listed->m_pPrevious, before);
    EXPECT_EQ(listed->m_pNext, after);
    EXPECT_EQ(listed->m_iDeviceId, 9);
    EXPECT_EQ(listed->m_iSourceZelvanId, 3);
    EXPECT_EQ(Walk(list).size(), 3u);

    // A plain copy of a message is not a message.
    zeEvent sliced(copy);
    // Copying into a zeEvent cuts off the message part. IsMessage goes by what the object really
    // is, so the result is a plain event, and Add refuses it.
    EXPECT_FALSE(sliced.IsMessage());
    EXPECT_FALSE(list.Add(new zeEvent(sliced)));
    EXPECT_EQ(list.Count(), 3);

    zeMessages messages;
    messages.Add(copy);
    EXPECT_EQ(messages.Get(0).m_iSourceZelvanId, 7);
    // Only index 0 is filled. An index past the end yields an element that is still a proper
    // message, so a caller can read its fields.
    EXPECT_TRUE(messages.Get(5).IsMessage()); // the fallback element
}

TEST(Event, Texts)
{
    int payload = 0;
    void* p = &payload;
    const std::string pointerText = "'" + std::to_string(reinterpret_cast<long>(p)) + "'";
    struct Case
    {
        zeEvent event;
        std::string text;
    };
    // Known device numbers, codes and tags come out as names, others as digits. The short
    // constructor leaves the last three values at 0, and a null pointer gives an empty last field
    // after the comma.
    Case cases[] = {
        {zeEvent(1, 1024, 3, -2, 512, 300, nullptr), "{'1','1024','3','-2','512','300',}"},
        {zeEvent(20, 444, 0, 0, 0, 16433067, p), "{'ZE_IODEVICE_CONSOLE','ZE_ACTION_ZELVANAPI_"
                                                 "EVENT_RECEIVE','0','0','0','ZE_DATAMESSAGE'," +
                                                     pointerText + "}"},
        {zeEvent(20, 333, 1, p), "{'ZE_IODEVICE_CONSOLE','ZE_ACTION_ZELVANAPI_EVENT_SEND','1','0',"
                                 "'0','0'," +
                                     pointerText + "}"},
        {zeEvent(), "{'-1','0','0','0','0','0',}"},
    };
    for (Case& c : cases)
        EXPECT_EQ(Text(c.event.ToJSON()), c.text);

    zeMessage message;
    // The text of a message wraps that of its event, whose first value is the destination id: 0
    // here and 5 for the named message. The data of the message does not appear in it.
    EXPECT_EQ(Text(message.ToJSON()), "{'src': '','out': '-1','dest': '','in': '-1','event': "
                                      "'{'0','0','0','0','0','ZE_MESSAGE',}'}");
    zeMessage named(5, 2, ZE_ZOB_EFFECT, "b", 7, ZE_ZOB_EFFECT, "a", zeData(1));
    EXPECT_EQ(Text(named.ToJSON()), "{'src': 'a','out': '-1','dest': 'b','in': '2','event': "
                                    "'{'5','0','0','0','0','ZE_MESSAGE',}'}");
}

// Outside input (a datagram, a script) reaches the list through Add with plain
// values; it can never pose as a message or as a console request.
TEST(EventList, ForgedTagsAreRefused)
{
    zeEventList list;
    TakeLog();
    // The first value is the message tag and the second the data message tag, 16432133 and
    // 16433067 in decimal.
    for (int tag : {0xFABC05, 0xFABFAB})
    {
        EXPECT_FALSE(list.Add(7, 0, 1, 2, 3, tag, nullptr));
        EXPECT_TRUE(Logged(TakeLog(), "zeEventList::Add > refused"));
    }
    EXPECT_EQ(list.Count(), 0);

    // A plain event built with the message tag is refused as well (and
    // deleted, the list having taken it).
    CountedEvent::destroyed = 0;
    // The tag is set by hand after construction, so the event claims to be a message without being
    // one. Add deletes what it refuses, hence the count of 1, and forged must not be used
    // afterwards.
    zeEvent* forged = new CountedEvent(7, 0);
    forged->m_iReserved3 = ZE_MESSAGE;
    EXPECT_FALSE(forged->IsMessage());
    EXPECT_FALSE(list.Add(forged));
    EXPECT_EQ(CountedEvent::destroyed.load(), 1);
    EXPECT_EQ(list.Count(), 0);

    // What is accepted: plain values, a message, and a data message built in
    // code. Object 7 receives only the real message.
    zeDatas payload;
    // The 4 is an ordinary value in the tag position and is accepted. Although the device id is 7,
    // like the address of the message, this event is not delivered to object 7.
    EXPECT_TRUE(list.Add(7, 0, 1, 2, 3, 4, nullptr));
    EXPECT_TRUE(list.Add(7, 0, 1, nullptr));
    EXPECT_TRUE(list.Add(new zeMessage(7, 0, 3, zeData(1))));
    zeEvent* request = new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 0, 0, 0,
                                   ZE_DATAMESSAGE, &payload);
    EXPECT_TRUE(request->IsDataMessage());
    EXPECT_TRUE(list.Add(request));
    EXPECT_EQ(list.Count(), 4);

    int received = 0;
    // Adds up source ids instead of counting calls, so the result 3 shows that the message from
    // source 3 came through once and nothing else did.
    list.ProcessMessages(7, [&](zeMessage& m) { received += m.m_iSourceZelvanId; });
    EXPECT_EQ(received, 3);
}

TEST(EventList, PurgeKeepsMessagesAndDataMessagesInOrder)
{
    // Events to drop and events to keep alternate, so the purge has to unlink one at the head and
    // one in the middle while keeping the order of the rest.
    zeEventList list;
    zeDatas payload;
    list.Add(0, 65, 1, nullptr); // a key
    zeMessage* message = new zeMessage(5, 0, 7, zeData(1));
    list.Add(message);
    list.Add(1, 1024, 3, nullptr); // a mouse motion
    zeEvent* reply = new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, 0, 0, 0,
                                 ZE_DATAMESSAGE, &payload);
    list.Add(reply);
    list.PurgeDeviceEvents();
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{message, reply}));
}

// An object's walk over its messages: it receives those addressed to it and
// retires those it sent in its previous update, including those to itself.
TEST(EventList, ProcessMessagesDeliversThenRetiresTheSendersMessages)
{
    zeEventList list;
    zeMessage* toOther = new zeMessage(7, 0, 5, zeData(1));
    zeMessage* toFive = new zeMessage(5, 1, 7, zeData(2));
    zeMessage* toSelf = new zeMessage(5, 2, 5, zeData(3));
    zeEvent* key = new zeEvent(5, 0, 9, nullptr); // device 5: not a message
    list.Add(toOther);
    list.Add(toFive);
    list.Add(toSelf);
    list.Add(key);

    std::vector<int> inlets;
    // Object 5 receives toFive at inlet 1 and toSelf at inlet 2. Both messages it sent, toOther
    // and toSelf, are then removed, toOther even though object 7 has not walked the list yet.
    list.ProcessMessages(5, [&](zeMessage& m) { inlets.push_back(m.m_iDestinationInletId); });
    EXPECT_EQ(inlets, (std::vector<int>{1, 2}));
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{toFive, key}));

    // The message to itself was seen once and is gone.
    inlets.clear();
    // toFive is delivered a second time because its sender, object 7, has not run since. A message
    // stays until its sender's own walk, not until it has been read.
    list.ProcessMessages(5, [&](zeMessage& m) { inlets.push_back(m.m_iDestinationInletId); });
    EXPECT_EQ(inlets, (std::vector<int>{1}));

    // Object 7 retires its message to 5.
    list.ProcessMessages(7, nullptr);
    // Retiring works without a callback. The key event stays, as this walk removes messages only.
    EXPECT_EQ(Walk(list), (std::vector<zeEvent*>{key}));
}

// Device threads append events and messages while the frame thread walks,
// delivers, retires and purges. Run under ThreadSanitizer too.
TEST(EventList, FourThreadsAppendWhileTheFrameThreadWalksAndPurges)
{
    // 3000 divides evenly by both 4 and 100, which makes the totals at the end exact. kSender is
    // source and destination of every message, so each one is delivered and retired in the same
    // walk.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 3000;
    constexpr int kSender = 99;
    CountedEvent::destroyed = 0;
    zeEventList list;
    // Starts at the full number of threads, so the frame loop cannot end before a slow thread has
    // begun.
    std::atomic<int> running{kThreads};
    std::atomic<int> refused{0};

    std::vector<std::thread> devices;
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference and stays valid, since the threads are joined before the test ends.
    for (int t = 0; t < kThreads; t++)
        devices.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; i++)
                {
                    switch (i % 4)
                    {
                        case 0:
                            list.Add(new CountedEvent(t, i));
                            break;
                        case 1:
                            list.Add(t, i, 1, 2, 3, 4, nullptr);
                            break;
                        case 2:
                            list.Add(new zeMessage(kSender, t, kSender, zeData(i)));
                            break;
                        default:
                            // Now and then a forged message tag.
                            if (i % 100 == 3)
                            {
                                // Reached for i = 3, 103, 203 and so on, 30 times per thread.
                                // These take the place of counted events, which is why they are
                                // subtracted below.
                                if (!list.Add(t, i, 0, 0, 0, ZE_MESSAGE, nullptr))
                                    ++refused;
                            }
                            else
                            {
                                list.Add(new CountedEvent(t, i));
                            }
                            break;
                    }
                }
                // Comes after the thread's last Add, so once the counter reads 0 every event is on
                // the list or already handled.
                --running;
            });

    int frames = 0;
    int delivered = 0;
    int broken = 0;
    // The order of the two conditions matters: when no thread is running, the count read next can
    // no longer grow, so an empty list really is the end.
    while (running.load() > 0 || list.Count() > 0)
    {
        {
            // What an object's Interaction does: walk the links under the lock.
            zeEventListLock hold(&list);
            // The links are followed only while the lock is held, since other threads append to
            // them. The inner block releases it before the frame goes on to deliver and purge.
            zeEvent* previous = nullptr;
            for (zeEvent* e = list.m_pFirst; e != nullptr; e = e->m_pNext)
            {
                // Faults are only counted here and checked once after the loop, which may run for
                // a great many frames.
                if (e->m_pPrevious != previous || !e->TagMatchesKind())
                    broken++;
                previous = e;
            }
            if (list.m_pLast != previous)
                broken++;
        }
        list.ProcessMessages(kSender, [&](zeMessage&) { ++delivered; });
        list.PurgeDeviceEvents();
        frames++;
    }
    for (std::thread& d : devices)
        d.join();

    EXPECT_GT(frames, 0);
    EXPECT_EQ(broken, 0);
    // 4 * 3000 / 100 = 120 forged events. Two of the four cases create counted events, 6000 of
    // 12000, and without the forged ones 5880 must be destroyed. A quarter, 3000, are messages.
    constexpr int kForged = kThreads * kPerThread / 100;
    EXPECT_EQ(refused.load(), kForged);
    EXPECT_EQ(CountedEvent::destroyed.load(), kThreads * kPerThread / 2 - kForged);
    EXPECT_EQ(delivered, kThreads * kPerThread / 4);
    EXPECT_EQ(list.m_pFirst, nullptr);
    EXPECT_EQ(list.m_pLast, nullptr);
}

TEST(EventPacket, FillsUpToItsMaximumAndClears)
{
    // The interval is long, so within this test the packet can only become ready by being full.
    zeEventPacket packet(100.0f, 2);
    zeEvent a(1, 10, 1, 2, 3, 4, nullptr);
    zeEvent b(2, 20, 5, 6, 7, 8, &a);
    EXPECT_FALSE(packet.ReadyToSend());
    EXPECT_TRUE(packet.AddEvent(&a));
    EXPECT_TRUE(packet.AddEvent(&b));
    // The packet holds two events at most. The third is refused and the count stays at 2.
    EXPECT_FALSE(packet.AddEvent(&a));
    EXPECT_EQ(packet.GetNumEvents(), 2);
    EXPECT_TRUE(packet.ReadyToSend());

    const zeEventPacketEntry e = packet.GetEvent(1);
    EXPECT_EQ((std::vector<int>{e.valid, e.deviceId, e.deviceCode, e.reserved0, e.reserved1,
                                e.reserved2, e.reserved3}),
              (std::vector<int>{1, 2, 20, 5, 6, 7, 8}));

    packet.ClearPacket();
    EXPECT_EQ(packet.GetNumEvents(), 0);
    EXPECT_FALSE(packet.ReadyToSend());
    // Covers the index before the first slot, both cleared slots and the one past the end; all of
    // them must read as zeros. The round brackets in the expected vector make seven zeros, where
    // braces would make the two values 7 and 0.
    for (int i = -1; i < 3; i++)
    {
        const zeEventPacketEntry z = packet.GetEvent(i);
        EXPECT_EQ((std::vector<int>{z.valid, z.deviceId, z.deviceCode, z.reserved0, z.reserved1,
                                    z.reserved2, z.reserved3}),
                  (std::vector<int>(7, 0)));
    }
}

TEST(EventPacket, ReadyOnceTheIntervalHasPassed)
{
    // The clock is held still so that a slow machine cannot move it on
    // between the settings and the checks.
    zeStartTimer();
    zePauseTimer();
    // The clock has to be set before the packet is made, because the interval runs from that
    // moment. With 0.5 the packet is due at 10000 + 500: at 10200 it is not ready, at exactly
    // 10500 it is. No event is added, so time alone decides.
    zeSetDuration(10000);
    zeEventPacket packet(0.5f, 8);
    zeSetDuration(10200);
    EXPECT_FALSE(packet.ReadyToSend());
    zeSetDuration(10500);
    EXPECT_TRUE(packet.ReadyToSend());
    // The timer is global, so it is stopped here and not left paused for other tests.
    zeStopTimer();
}

} // namespace
