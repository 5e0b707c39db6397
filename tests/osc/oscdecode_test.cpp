// The packet listener's decoding, fed datagrams directly: the address → kind
// and type tag → datum tables, bundle order, and datagrams that are no OSC
// packet (dropped whole and counted). What was queued is read where the
// device publishes it: a DATAMESSAGES outlet.
#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts the heap itself (its runtime has it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "objects/zeConnector.h"
#include "ze_osc_test_util.h"
#include "zeOscPacketListener.h"
#include "zeOscRequests.h"

namespace
{

using zetest::Packet;

class DecodeTest : public ::testing::Test
{
protected:
    DecodeTest()
    {
        m_All.Init("DATAMESSAGES", 0, zeText0("MESSAGES"));
        m_Outlets.Add(&m_All);
    }

    void Feed(const std::string& bytes)
    {
        m_Listener.ProcessPacket(bytes.data(), static_cast<int>(bytes.size()), IpEndpointName());
    }

    // Everything queued since the last call, over as many frames as the
    // frames' share of time takes; frames tells how many frames handled
    // some.
    std::vector<zeDatas> Drain(int* frames = nullptr)
    {
        std::vector<zeDatas> out;
        int busy = 0;
        zetest::WaitUntil(
            [&]
            {
                if (m_Listener.Update(&m_Outlets, false, nullptr, 0, 100, false, nullptr) > 0)
                    busy++;
                for (unsigned i = 0; i < m_All.GetMessages().Count(); i++)
                    out.push_back(m_All.GetMessages().Get(static_cast<int>(i)));
                return m_Listener.Pending() == 0;
            },
            zetest::kWaitDeadline, std::chrono::milliseconds(1));
        if (frames != nullptr)
            *frames = busy;
        return out;
    }

    zeOscPacketListener m_Listener;
    zeOutlet m_All;
    zeOutlets m_Outlets;
};

// The kind text(s) and the type of every datum that follows.
struct KindCase
{
    std::string address;
    std::vector<std::string> kinds;
};

TEST_F(DecodeTest, AddressTableGivesTheKind)
{
    const std::vector<KindCase> cases = {
        {"/1/xy", {"POSITION"}},
        {"/touch", {"POSITION"}},
        {"/emg/emg/ch3", {"EMGCH3"}},
        {"/spec", {"SPEC"}},
        {"/gyrosc/comp", {"COMPASS"}},
        {"/gyrosc/mag", {"MAGNETO"}},
        {"/gir", {"ORIENTATION"}},
        {"/accxyz", {"ACCELERATION"}},
        {"/beatmedium", {"BEATMEDIUM"}},
        {"/andiamo", {"ANDIAMO"}},
        {"/opencv", {"OPENCV"}},
        {"/EXP/BLINK", {"EXP", "BLINK"}},
        {"/EXP/FURROW", {"EXP", "FURROW"}},
        {"/zelvan", {"ZELVAN"}},
        {"/zelvan/abc", {"ZELVAN"}},
        {"/zelv", {"/zelv"}},
        {"/TOUCH", {"/TOUCH"}},
        {"/touch/", {"/touch/"}},
    };
    for (const KindCase& c : cases)
    {
        Packet p;
        *p << osc::BeginMessage(c.address.c_str()) << 0.25f << osc::EndMessage;
        Feed(p.Bytes());
        const std::vector<zeDatas> got = Drain();
        ASSERT_EQ(got.size(), 1u) << c.address;
        const zeDatas& m = got[0];
        ASSERT_EQ(m.Count(), c.kinds.size() + 1) << c.address;
        for (size_t k = 0; k < c.kinds.size(); k++)
        {
            EXPECT_EQ(m.Get(static_cast<int>(k)).Type(), ZE_DATA_TEXT) << c.address;
            EXPECT_STREQ(m.Get(static_cast<int>(k)).Text(), c.kinds[k].c_str()) << c.address;
        }
        EXPECT_EQ(m.Get(static_cast<int>(c.kinds.size())).Type(), ZE_DATA_NUMBER_FLOAT);
        EXPECT_FLOAT_EQ(m.Get(static_cast<int>(c.kinds.size())).Float(), 0.25f);
    }
}

TEST_F(DecodeTest, TypeTagTableGivesTheDatum)
{
    const unsigned char blob[] = {0x00, 0x01, 0xfe, 0x7f, 0x00};
    Packet p;
    *p << osc::BeginMessage("/foo") << true << false << static_cast<osc::int32>(-7) << 'x'
       << osc::RgbaColor(0x11223344) << osc::MidiMessage(0x01904060)
       << static_cast<osc::int64>(1LL << 40) << osc::TimeTag(0x0102030405060708ULL) << 1.5f << 2.25
       << "text" << osc::Symbol("sym") << osc::Blob(blob, sizeof(blob)) << osc::OscNil
       << osc::Infinitum << osc::EndMessage;
    Feed(p.Bytes());
    const std::vector<zeDatas> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    zeDatas m = got[0];
    ASSERT_EQ(m.Count(), 16u);
    EXPECT_STREQ(m[0].Text(), "/foo");

    struct Expect
    {
        zeDataType type;
        long long number;
    };
    const Expect ints[] = {
        {ZE_DATA_NUMBER_INT, 1},          {ZE_DATA_NUMBER_INT, 0},
        {ZE_DATA_NUMBER_INT, -7},         {ZE_DATA_NUMBER_CHAR, 'x'},
        {ZE_DATA_NUMBER_INT, 0x11223344}, {ZE_DATA_NUMBER_INT, 0x01904060},
        {ZE_DATA_NUMBER_LONG, 1LL << 40}, {ZE_DATA_NUMBER_LONG, 0x0102030405060708LL}};
    for (int i = 0; i < 8; i++)
    {
        EXPECT_EQ(m[i + 1].Type(), ints[i].type) << "argument " << i;
        if (ints[i].type == ZE_DATA_NUMBER_LONG)
            EXPECT_EQ(m[i + 1].Long(), ints[i].number) << "argument " << i;
        else if (ints[i].type == ZE_DATA_NUMBER_CHAR)
            EXPECT_EQ(m[i + 1].Char(), 'x');
        else
            EXPECT_EQ(m[i + 1].Int(), static_cast<int>(ints[i].number)) << "argument " << i;
    }
    EXPECT_EQ(m[9].Type(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(m[9].Float(), 1.5f);
    EXPECT_EQ(m[10].Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(m[10].Double(), 2.25);
    EXPECT_EQ(m[11].Type(), ZE_DATA_TEXT);
    EXPECT_STREQ(m[11].Text(), "text");
    EXPECT_EQ(m[12].Type(), ZE_DATA_TEXT);
    EXPECT_STREQ(m[12].Text(), "sym");
    // A blob: its bytes in the datum's own text, no pointer into the socket's
    // buffer.
    EXPECT_EQ(m[13].Type(), ZE_DATA_POINTER);
    EXPECT_EQ(m[13].Pointer(), nullptr);
    EXPECT_EQ(m[13].Size(), sizeof(blob));
    EXPECT_STREQ(m[13].Text(), "0001fe7f00");
    EXPECT_EQ(m[14].Type(), ZE_DATA_NUMBER_INT);
    EXPECT_EQ(m[14].Int(), 0);
    EXPECT_EQ(m[15].Type(), ZE_DATA_NUMBER_INT);
    EXPECT_EQ(m[15].Int(), 1);
}

TEST_F(DecodeTest, BundlesKeepTheirOrderNestedOnesToo)
{
    Packet p;
    *p << osc::BeginBundleImmediate << osc::BeginMessage("/a") << osc::EndMessage
       << osc::BeginBundle(5) << osc::BeginMessage("/b") << 1 << osc::EndMessage
       << osc::BeginMessage("/c") << osc::EndMessage << osc::EndBundle << osc::BeginMessage("/d")
       << osc::EndMessage << osc::EndBundle;
    Feed(p.Bytes());
    Packet single;
    *single << osc::BeginMessage("/e") << osc::EndMessage;
    Feed(single.Bytes());

    const std::vector<zeDatas> got = Drain();
    ASSERT_EQ(got.size(), 5u);
    const char* order[] = {"/a", "/b", "/c", "/d", "/e"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(got[static_cast<size_t>(i)].Get(0).Text(), order[i]);
    EXPECT_EQ(got[1].Count(), 2u);
    EXPECT_EQ(got[0].Count(), 1u);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(DecodeTest, AMessageWrittenOverKeepsNothingOfItsLastUse)
{
    // The listener writes new messages over those the frame handed back: a
    // text written where a number was must not read as that number, else an
    // EVENT of texts posts the last EVENT's numbers again.
    Packet numbers;
    *numbers << osc::BeginMessage("/zelvan") << "EVENT" << 12 << 0 << 5 << 6 << 7 << 8
             << osc::EndMessage;
    Packet texts;
    *texts << osc::BeginMessage("/zelvan") << "EVENT"
           << "x"
           << "y"
           << "z"
           << "w"
           << "q"
           << "r" << osc::EndMessage;
    Packet other;
    *other << osc::BeginMessage("/beat") << 1.0f << osc::EndMessage;

    zeEventList events;
    auto touches = [&events]
    {
        int n = 0;
        zeEventListLock hold(&events);
        for (zeEvent* e = events.First(); e != nullptr; e = e->m_pNext)
            n += e->m_iDeviceId == 12 ? 1 : 0;
        return n;
    };
    auto frame = [this, &events]
    { m_Listener.Update(&m_Outlets, false, &events, 0, 100, true, nullptr); };

    Feed(numbers.Bytes());
    frame();
    ASSERT_EQ(touches(), 1);
    events.Finish();
    // Any message, then the texts: they are written over the first message.
    Feed(other.Bytes());
    Feed(texts.Bytes());
    frame();
    EXPECT_EQ(touches(), 0);
    const zeDatas& got = m_All.GetMessages().Get(1);
    ASSERT_EQ(got.Count(), 8u);
    for (int i = 2; i < 8; i++)
    {
        EXPECT_EQ(got.Get(i).Type(), ZE_DATA_TEXT);
        EXPECT_EQ(got.Get(i).Int(), 0) << i;
        EXPECT_EQ(got.Get(i).Double(), 0.0) << i;
    }
    EXPECT_STREQ(got.Get(2).Text(), "x");
    events.Finish();
}

TEST_F(DecodeTest, GarbageIsDroppedWholeAndCounted)
{
    std::vector<std::string> garbage = {
        std::string(),
        "abc",
        std::string("/foo\0\0\0", 7),          // not a multiple of four
        std::string("/foo\0\0\0\0,i\0\0", 12), // an int without its bytes
        std::string("/foo\0\0\0\0,x\0\0", 12), // an unknown type tag
        std::string("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x40", 20),
        std::string("#foo\0\0\0\0", 8),                        // '#' but no bundle
        std::string("/foo\0\0\0\0,b\0\0\xff\xff\xff\xfc", 16), // a blob of -4 bytes
        std::string("/foo\0\0\0\0,[i\0\0\0\0\1", 16),          // an array never closed
        std::string("/foo\0\0\0\0,][\0", 12),                  // closed before it opens
    };
    // A bundle whose second element is broken: its first element is not
    // queued either.
    {
        Packet good;
        *good << osc::BeginBundleImmediate << osc::BeginMessage("/first") << osc::EndMessage
              << osc::EndBundle;
        std::string bytes = good.Bytes();
        bytes += std::string("\0\0\0\x08/x\0\0,i\0\0", 12);
        garbage.push_back(bytes);
    }
    // Bundles nested deeper than the listener takes.
    {
        std::string inner("\0\0\0\x08/z\0\0,\0\0\0", 12);
        for (int depth = 0; depth < zeOscPacketListener::MaxBundleDepth + 1; depth++)
        {
            std::string bundle = std::string("#bundle\0", 8) + std::string(7, '\0') + '\1' + inner;
            const uint32_t size = static_cast<uint32_t>(bundle.size());
            inner = std::string(1, static_cast<char>(size >> 24)) + static_cast<char>(size >> 16) +
                    static_cast<char>(size >> 8) + static_cast<char>(size) + bundle;
        }
        garbage.push_back(inner.substr(4));
    }
    for (const std::string& g : garbage)
        Feed(g);

    Packet valid;
    *valid << osc::BeginMessage("/after") << 3 << osc::EndMessage;
    Feed(valid.Bytes());
    // An array's marks are arguments without a datum.
    Feed(std::string("/arr\0\0\0\0,[i]\0\0\0\0\0\0\0\5", 20));

    const zeOscListenerCounts counts = m_Listener.Counts();
    EXPECT_EQ(counts.malformed, static_cast<long>(garbage.size()));
    EXPECT_EQ(counts.queued, 2);
    zetest::TakeLog();
    const std::vector<zeDatas> got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_STREQ(got[0].Get(0).Text(), "/after");
    EXPECT_EQ(got[0].Get(1).Int(), 3);
    ASSERT_EQ(got[1].Count(), 4u);
    EXPECT_EQ(got[1].Get(1).Type(), ZE_DATA_UNDEFINED);
    EXPECT_EQ(got[1].Get(2).Int(), 5);
    EXPECT_EQ(got[1].Get(3).Type(), ZE_DATA_UNDEFINED);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "dropped " + std::to_string(garbage.size()) +
                                                      " datagram(s) that are no valid OSC packet"));
}

// What a show sends at once arrives whole and is handed on in the next
// frame: a bundle of 300 DATA messages (12 KB) sets its outlet 300 times and
// publishes every message; a bundle of 300 EVENT messages posts 300 events;
// a burst of 5,000 small datagrams (more than a message-count bound once
// let through) is queued whole within the byte bound and handed on in order.
TEST_F(DecodeTest, BurstsWithinTheByteBoundArriveWholeInOneFrame)
{
    zeOutlet fader;
    fader.Init("fader", 1, zeText0("DOUBLE"));
    m_Outlets.Add(&fader);
    zeEventList events;
    for (const char* word : {"DATA", "EVENT"})
    {
        SCOPED_TRACE(word);
        static char buffer[65536];
        osc::OutboundPacketStream p(buffer, sizeof(buffer));
        p << osc::BeginBundleImmediate;
        for (int i = 0; i < 300; i++)
        {
            p << osc::BeginMessage("/zelvan") << word;
            if (std::string(word) == "DATA")
                p << "fader" << static_cast<float>(i);
            else
                p << 7 << i << 1 << 2 << 3 << 4;
            p << osc::EndMessage;
        }
        p << osc::EndBundle;
        ASSERT_GT(p.Size(), 9000u);
        Feed(std::string(p.Data(), p.Size()));
        EXPECT_EQ(m_Listener.Update(&m_Outlets, false, &events, 1, 100, true, nullptr), 300);
        EXPECT_EQ(m_All.GetMessages().Count(), 300u);
        EXPECT_EQ(m_Listener.Update(&m_Outlets, false, &events, 1, 100, true, nullptr), 0);
    }
    EXPECT_FLOAT_EQ(fader.GetData()->Float(), 299.0f);
    std::vector<int> codes;
    {
        zeEventListLock hold(&events);
        for (zeEvent* e = events.First(); e != nullptr; e = e->m_pNext)
            if (e->m_iDeviceId == 7)
                codes.push_back(e->m_iDeviceCode);
    }
    ASSERT_EQ(codes.size(), 300u);
    for (int i = 0; i < 300; i++)
        EXPECT_EQ(codes[static_cast<size_t>(i)], i);

    for (int i = 0; i < 5000; i++)
    {
        Packet n;
        *n << osc::BeginMessage("/n") << i << osc::EndMessage;
        Feed(n.Bytes());
    }
    const zeOscListenerCounts counts = m_Listener.Counts();
    EXPECT_EQ(counts.dropped, 0);
    const std::vector<zeDatas> got = Drain();
    ASSERT_EQ(got.size(), 5000u);
    for (int i = 0; i < 5000; i++)
        EXPECT_EQ(got[static_cast<size_t>(i)].Get(1).Int(), i);
}

// A flood of large datagrams: the listener stops taking them at its byte
// bounds, each datagram past them dropped whole and counted with its
// messages, told at once with the bound that applied, then at most once a
// second with the count since. Requests have the smaller bound, which counts
// those kept for a console that has not taken the last batch and those
// handed on until it takes them; data still comes through meanwhile.
// Nothing taken is dropped later: once the console has taken the batch
// before, every kept request is handed on in one batch, in arrival order.
TEST_F(DecodeTest, TheByteBoundsDropAtTheDoorAndKeepEveryRequestTaken)
{
    zeEventList events;
    zeOscRequests requests;
    // The console has not taken the batch before: the requests stay here.
    ASSERT_TRUE(requests.Post(&events, 100, new zeDatas(1)));
    ASSERT_EQ(requests.Refresh(), 1);
    const auto update = [&]
    { return m_Listener.Update(&m_Outlets, false, &events, 1, 100, false, &requests); };
    const auto console = [&]
    {
        zetest::TakeRequests(&events);
        EXPECT_EQ(requests.Refresh(), 0);
    };
    // Frames until all that came is handed on; how many messages they
    // handed on.
    const auto frames = [&]
    {
        int handed = 0;
        EXPECT_TRUE(zetest::WaitUntil(
            [&]
            {
                handed += update();
                return m_Listener.Pending() == 0;
            },
            zetest::kWaitDeadline, std::chrono::milliseconds(1)));
        return handed;
    };

    const std::string pad(60000, 'x');
    static char buffer[65536];
    const auto datagram = [&](const char* address, int i)
    {
        osc::OutboundPacketStream p(buffer, sizeof(buffer));
        p << osc::BeginMessage(address) << "consoleget" << i << pad.c_str() << osc::EndMessage;
        return std::string(p.Data(), p.Size());
    };
    // A small request: its data take far more memory than its bytes, and
    // the requests' bound is reached before the whole one.
    const auto request = [&](int i)
    {
        osc::OutboundPacketStream p(buffer, sizeof(buffer));
        p << osc::BeginMessage("/zelvan") << "consoleget" << i << osc::EndMessage;
        return std::string(p.Data(), p.Size());
    };
    const int requestsSent = 5000;

    // Data: up to QueueBytes.
    const size_t fit = zeOscPacketListener::QueueBytes / datagram("/big", 0).size();
    for (size_t i = 0; i < fit + 50; i++)
        Feed(datagram("/big", static_cast<int>(i)));
    zeOscListenerCounts counts = m_Listener.Counts();
    EXPECT_GT(counts.dropped, 40);
    EXPECT_EQ(counts.droppedMessages, counts.dropped);
    EXPECT_EQ(counts.queued + counts.dropped, static_cast<long>(fit + 50));
    zetest::TakeLog();
    EXPECT_EQ(frames(), static_cast<int>(counts.queued));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "dropped " + std::to_string(counts.dropped) + " datagram(s) with " +
                                   std::to_string(counts.dropped) +
                                   " message(s): the messages and requests waiting held their "
                                   "bound of 8 MB"));

    // Requests: up to QueueRequestBytes, kept by the listener; data goes on.
    // (A second after the last warning: told at once. The frame before
    // publishes nothing: what it published counts until then.)
    update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    int sent = 0;
    const long queuedBefore = counts.queued;
    // The warning comes after this: the time since it is at most the time
    // since this.
    const auto toldAt = std::chrono::steady_clock::now();
    for (int i = 0; i < requestsSent; i++)
        Feed(request(sent++));
    Feed(datagram("/big", -1));
    counts = m_Listener.Counts();
    const long kept = counts.queued - queuedBefore - 1;
    EXPECT_GT(kept, 1000);
    EXPECT_EQ(counts.droppedRequests, requestsSent - kept);
    EXPECT_EQ(frames(), static_cast<int>(kept + 1));
    EXPECT_EQ(m_Listener.KeptRequests(), static_cast<size_t>(kept));
    EXPECT_LE(m_Listener.KeptRequestBytes(), size_t{zeOscPacketListener::QueueRequestBytes});
    std::vector<std::string> told = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(told, "dropped " + std::to_string(requestsSent - kept) +
                                         " datagram(s) with " +
                                         std::to_string(requestsSent - kept) +
                                         " message(s): the requests waiting for the console "
                                         "held their bound of 4 MB"));

    // The console takes the batch before: every kept request goes on, in
    // order, as one batch, and counts until the console takes it too.
    console();
    update();
    EXPECT_EQ(m_Listener.KeptRequests(), 0u);
    const std::vector<zeEvent*> posted = zetest::Requests(&events);
    ASSERT_EQ(posted.size(), static_cast<size_t>(kept));
    for (size_t i = 0; i < posted.size(); i++)
    {
        const zeDatas& payload = *static_cast<zeDatas*>(posted[i]->m_pPointer);
        ASSERT_EQ(payload.Count(), 2u);
        EXPECT_EQ(payload.Get(1).Int(), static_cast<int>(i));
    }
    // Until the console takes the batch, it counts in the bound: of as many
    // requests again, most are dropped.
    for (int i = 0; i < requestsSent; i++)
        Feed(request(sent++));
    const long late = m_Listener.Counts().droppedRequests - counts.droppedRequests;
    EXPECT_GT(late, requestsSent / 2);
    console();
    frames();
    console();
    update();
    EXPECT_EQ(m_Listener.KeptRequestBytes(), 0u);
    told = zetest::TakeLog();
    // Not told within the second of the last warning (a run that took
    // longer, as under a sanitizer on a loaded machine, tells it here).
    const bool within = std::chrono::steady_clock::now() - toldAt < std::chrono::milliseconds(900);
    if (within)
    {
        EXPECT_EQ(zetest::CountLogged(told, "held their bound"), 0);
    }

    // A second after the last warning, the next frame tells the drop since,
    // once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    update();
    const std::vector<std::string> after = zetest::TakeLog();
    told.insert(told.end(), after.begin(), after.end());
    EXPECT_EQ(zetest::CountLogged(told, "held their bound"), 1);
    if (within)
    {
        EXPECT_TRUE(zetest::Logged(told, "dropped " + std::to_string(late) + " datagram(s) with " +
                                             std::to_string(late) + " message(s): the requests"));
    }
    requests.Remove();
}

// The heap in use, as the allocator counts it.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A listener of its own with a DATAMESSAGES outlet, fed directly, whose
// frames run until all it took is handed on.
struct FedListener
{
    FedListener()
    {
        all.Init("DATAMESSAGES", 0, zeText0("MESSAGES"));
        outlets.Add(&all);
    }
    void Feed(const std::string& bytes)
    {
        listener.ProcessPacket(bytes.data(), static_cast<int>(bytes.size()), IpEndpointName());
    }
    // One frame; the messages it published are added to got (when given).
    int Frame(zeEventList* events, bool receiveEvents, zeOscRequests* requests,
              std::vector<zeDatas>* got = nullptr)
    {
        const auto before = std::chrono::steady_clock::now();
        const int n = listener.Update(&outlets, false, events, 1, 100, receiveEvents, requests);
        updating += std::chrono::steady_clock::now() - before;
        handed += n;
        if (got != nullptr)
            for (unsigned i = 0; i < all.GetMessages().Count(); i++)
                got->push_back(all.GetMessages().Get(static_cast<int>(i)));
        return n;
    }
    bool HandOnAll(zeEventList* events, bool receiveEvents, zeOscRequests* requests,
                   const std::function<void()>& after = nullptr)
    {
        return zetest::WaitUntil(
            [&]
            {
                Frame(events, receiveEvents, requests);
                if (after)
                    after();
                return handed >= listener.Queued();
            },
            zetest::kWaitDeadline, std::chrono::milliseconds(1));
    }
    zeOscPacketListener listener;
    zeOutlet all;
    zeOutlets outlets;
    long handed = 0;
    // The time the frames spent in the listener.
    std::chrono::steady_clock::duration updating{};
};

// An EVENT message that does not become an event becomes a request and is
// counted as one at the door: with events off (the default), with fewer
// than the event's seven values, and at the address "ZELVAN" without its
// slash. 4,000 small ones, while the console has not taken the batch
// before: the requests kept stay within their bound, the rest is dropped at
// the door and told with that bound, and once the console has taken its
// batches a real request is taken. An EVENT message that does become an
// event never counts as a request: a request right after it is taken while
// the console still has its batch. Before, every one of the 4,000 was kept
// (some 9 MB of data messages beside a bound of 512 KB) and the request that
// came next was dropped, the bound held by requests that had never counted.
struct EventCase
{
    const char* name;
    const char* address;
    int values;
    bool receiveEvents;
    bool request;
};

TEST(ListenerBounds, EventMessagesCountInTheBoundOfWhatTheyBecome)
{
    const EventCase cases[] = {
        {"events off", "/zelvan", 7, false, true},
        {"six values", "/zelvan", 6, true, true},
        {"address without its slash", "ZELVAN", 7, false, true},
        {"an event", "/zelvan", 7, true, false},
    };
    const int sent = 4000;
    for (const EventCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FedListener fed;
        zeEventList events;
        zeOscRequests requests;
        ASSERT_TRUE(requests.Post(&events, 100, new zeDatas(1)));
        ASSERT_EQ(requests.Refresh(), 1);
        const auto console = [&]
        {
            zetest::TakeRequests(&events);
            requests.Refresh();
        };
        // The door reads the switch of the frames.
        fed.Frame(&events, c.receiveEvents, &requests);
        zetest::TakeLog();
        for (int i = 0; i < sent; i++)
        {
            Packet p;
            *p << osc::BeginMessage(c.address) << "EVENT" << 7 << i;
            for (int v = 3; v < c.values; v++)
                *p << v;
            *p << osc::EndMessage;
            fed.Feed(p.Bytes());
        }
        ASSERT_TRUE(fed.HandOnAll(&events, c.receiveEvents, &requests));
        const zeOscListenerCounts counts = fed.listener.Counts();
        const std::vector<std::string> told = zetest::TakeLog();
        std::cout << c.name << ": " << fed.listener.KeptRequests() << " of " << sent
                  << " kept as requests, " << fed.listener.KeptRequestBytes() / 1024
                  << " KB counted; " << counts.droppedRequestMessages << " dropped as requests, "
                  << counts.droppedMessages << " at the whole bound" << std::endl;
        if (c.request)
        {
            EXPECT_GT(counts.droppedRequests, 0);
            EXPECT_EQ(static_cast<long>(fed.listener.KeptRequests()) +
                          counts.droppedRequestMessages + counts.droppedMessages,
                      sent);
            EXPECT_LE(fed.listener.KeptRequestBytes(),
                      size_t{zeOscPacketListener::QueueRequestBytes});
            EXPECT_TRUE(zetest::Logged(told, "message(s): the requests waiting for the console "
                                             "held their bound of 4 MB"));
            // The console takes the batch before, then the kept ones, in
            // order.
            const size_t kept = fed.listener.KeptRequests();
            console();
            fed.Frame(&events, c.receiveEvents, &requests);
            const std::vector<zeEvent*> posted = zetest::Requests(&events);
            ASSERT_EQ(posted.size(), kept);
            for (size_t k = 0; k < posted.size(); k++)
                ASSERT_EQ(static_cast<zeDatas*>(posted[k]->m_pPointer)->Get(2).Int(),
                          static_cast<int>(k));
            console();
        }
        else
        {
            EXPECT_EQ(counts.droppedRequests, 0);
            EXPECT_EQ(fed.listener.KeptRequests(), 0u);
        }
        // A real request is taken (while the console has a batch still,
        // after events).
        Packet get;
        *get << osc::BeginMessage("/zelvan") << "consoleget" << osc::EndMessage;
        fed.Feed(get.Bytes());
        ASSERT_TRUE(fed.HandOnAll(&events, c.receiveEvents, &requests));
        EXPECT_EQ(fed.listener.Counts().droppedRequests, counts.droppedRequests);
        const std::vector<zeEvent*> last = zetest::Requests(&events);
        const bool taken =
            fed.listener.KeptRequests() == 1 ||
            (!last.empty() &&
             static_cast<zeDatas*>(last.back()->m_pPointer)->Get(0).ToText() == "consoleget");
        EXPECT_TRUE(taken);
        requests.Remove();
    }
}

// A bound full of small messages (seven values each) takes about the bound
// in memory, while it waits and while the frames hand it on, every message
// published once, in order. Before, the bound counted their bytes: 35,000
// of them were let in and the frame that handed them on took some 70 MB.
TEST(ListenerBounds, ABoundFullOfSmallMessagesTakesAboutTheBoundInMemory)
{
    const size_t before = HeapInUse();
    size_t full = 0;
    size_t most = 0;
    long taken = 0;
    {
        FedListener fed;
        for (int i = 0; i < 200000 && fed.listener.Counts().dropped == 0; i++)
        {
            Packet p;
            *p << osc::BeginMessage("/sensor") << i << 0.5f << 1.5f << 2.5f << 3.5f << 4.5f << 5.5f
               << osc::EndMessage;
            fed.Feed(p.Bytes());
        }
        taken = fed.listener.Queued();
        full = HeapInUse() - before;
        // The messages are read where they are published, not copied.
        std::vector<int> got;
        EXPECT_TRUE(zetest::WaitUntil(
            [&]
            {
                fed.Frame(nullptr, false, nullptr);
                most = std::max(most, HeapInUse() - before);
                for (unsigned k = 0; k < fed.all.GetMessages().Count(); k++)
                    got.push_back(fed.all.GetMessages().Get(static_cast<int>(k)).Get(1).Int());
                return fed.handed >= taken;
            },
            zetest::kWaitDeadline, std::chrono::milliseconds(1)));
        ASSERT_EQ(got.size(), static_cast<size_t>(taken));
        for (size_t k = 0; k < got.size(); k++)
            ASSERT_EQ(got[k], static_cast<int>(k));
    }
    std::cout << taken << " messages taken: " << full / 1024 << " KB waiting, up to " << most / 1024
              << " KB while handed on" << std::endl;
    EXPECT_GT(taken, 1000);
    EXPECT_LE(most, 5 * size_t{zeOscPacketListener::QueueBytes} / 2);
}

// A flood of bundles of 5,415 tiny messages to a listener's own socket, sent
// as fast as the socket takes them in (never faster: the system drops none
// of them), with a stream of DATA datagrams, 2,000 a second, beside it from
// another socket and frames at 60 a second. The flood goes on until the
// bound has filled and the listener has dropped some of its bundles at the
// door, and until 8,000 datagrams of the stream were sent meanwhile (with a
// deadline): the flood's bundles are dropped whole, and the stream arrives
// whole and in order (the bundles leave it room). However fast the machine,
// and under a sanitizer, the receive thread takes bundles apart faster than
// the frames' share of time hands their messages on. The share of time the
// frames took is printed; the player's frame rate under such a flood is
// judged in the player's tests. Before, every frame took the whole queue,
// the frames' time grew with the flood, and the stream's datagrams were
// dropped with the bundles. (The flood once came at a rate chosen for each
// build: on a quiet machine the frames handed all of it on under
// AddressSanitizer, and the bound never filled.)
TEST(ListenerBounds, AFloodOfBundlesLeavesTheFramesTheirShareAndAStreamBesideItArrivesWhole)
{
    zeOscReceiveSocket* socket = new zeOscReceiveSocket();
    zeText0 error;
    ASSERT_TRUE(socket->Bind(0x7F000001UL, 0, error)) << static_cast<const char*>(error);
    if (socket->ReceiveBufferBytes() < zeOscReceiveSocket::ReceiveBuffer)
        GTEST_SKIP() << "the system gives the socket less than the buffer it asks for";
    const int port = socket->Port();
    FedListener fed;
    fed.listener.Set(socket);
    ASSERT_TRUE(fed.listener.CreateThread());

    static char buffer[65536];
    osc::OutboundPacketStream bundle(buffer, sizeof(buffer));
    bundle << osc::BeginBundleImmediate;
    for (int i = 0; i < 5415; i++)
        bundle << osc::BeginMessage("/a") << osc::EndMessage;
    bundle << osc::EndBundle;
    ASSERT_LE(bundle.Size(), 65000u);

    using Clock = std::chrono::steady_clock;
    const int streamed = 8000;
    const auto deadline = Clock::now() + 4 * zetest::kWaitDeadline;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    const auto start = Clock::now();
    // A few bundles at most wait in the socket's buffer.
    zetest::SocketPacedFlood flood(port, {std::string(bundle.Data(), bundle.Size())}, 512 << 10);
    zetest::LoopbackSocket streamer;
    std::thread stream(
        [&]
        {
            auto next = Clock::now();
            while (!stop)
            {
                Packet p;
                *p << osc::BeginMessage("/zelvan") << "DATA"
                   << "fader" << sent.load() << osc::EndMessage;
                // Every datagram of the stream goes out (the socket does not
                // wait for room).
                while (!streamer.SendTo(port, p.Bytes()))
                    std::this_thread::yield();
                sent++;
                next += std::chrono::microseconds(500);
                std::this_thread::sleep_until(next);
            }
        });
    std::vector<int> values;
    const auto frame = [&]
    {
        std::vector<zeDatas> got;
        fed.Frame(nullptr, false, nullptr, &got);
        for (const zeDatas& m : got)
            if (m.Get(0).ToText() == "ZELVAN")
                values.push_back(m.Get(3).Int());
    };
    auto next = start;
    while (Clock::now() < deadline &&
           (sent.load() < streamed || fed.listener.Counts().dropped == 0))
    {
        frame();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    const Clock::duration updated = fed.updating;
    const auto end = Clock::now();
    flood.Stop();
    stop = true;
    stream.join();
    const int total = sent.load();
    EXPECT_TRUE(zetest::WaitUntil(
        [&]
        {
            frame();
            return values.size() >= static_cast<size_t>(total) && fed.listener.Pending() == 0;
        },
        zetest::kWaitDeadline, std::chrono::milliseconds(1)));
    const zeOscListenerCounts counts = fed.listener.Counts();
    const long system = socket->KernelDrops();
    fed.listener.Stop();
    std::cout << "in " << std::chrono::duration<double>(end - start).count()
              << " s: " << flood.Sent() << " bundles beside " << total
              << " DATA datagrams; share of time in the frames: "
              << std::chrono::duration<double>(updated).count() /
                     std::chrono::duration<double>(end - start).count()
              << "; bundles dropped " << counts.dropped << ", messages queued " << counts.queued
              << ", dropped by the system " << system << std::endl;
    EXPECT_EQ(system, 0);
    ASSERT_GT(counts.dropped, 0) << "the frames handed on the whole flood until the deadline";
    EXPECT_EQ(counts.droppedMessages, 5415 * counts.dropped);
    ASSERT_GE(total, streamed);
    ASSERT_EQ(values.size(), static_cast<size_t>(total));
    for (int i = 0; i < total; i++)
        ASSERT_EQ(values[static_cast<size_t>(i)], i);
}

// Datagrams the system drops because nobody read the socket's buffer in
// time are counted (as the system tells them) and told with the buffer's
// size: here the receive thread starts only after a burst far larger than
// the buffer. (The system tells its count with the next datagram read.)
TEST(ReceiveSocket, DatagramsTheSystemDropsAreCountedAndTold)
{
    zeOscReceiveSocket* socket = new zeOscReceiveSocket();
    zeText0 error;
    ASSERT_TRUE(socket->Bind(0x7F000001UL, 0, error)) << static_cast<const char*>(error);
    if (!socket->CountsKernelDrops())
        GTEST_SKIP() << "the system does not tell the datagrams it drops";
    EXPECT_GT(socket->ReceiveBufferBytes(), 0);
    const int port = socket->Port();
    zeOscPacketListener listener;
    listener.SetWhere("here");
    listener.Set(socket);
    zetest::LoopbackSocket peer;
    Packet n;
    *n << osc::BeginMessage("/n") << 1 << osc::EndMessage;
    // Each datagram takes far more of the buffer than its bytes.
    const long burst = static_cast<long>(socket->ReceiveBufferBytes() / 64);
    long sent = 0;
    for (long i = 0; i < burst; i++)
        sent += peer.SendTo(port, n.Bytes()) ? 1 : 0;
    zetest::TakeLog();
    ASSERT_TRUE(listener.CreateThread());
    zeOutlets outlets;
    long handled = 0;
    std::vector<std::string> told;
    ASSERT_TRUE(zetest::Until(
        [&]
        {
            handled += listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
            for (const std::string& line : zetest::TakeLog())
                told.push_back(line);
            // The count comes with the next datagram read after the drops.
            if (handled > 0 && socket->KernelDrops() == 0)
            {
                if (peer.SendTo(port, n.Bytes()))
                    sent++;
            }
        },
        // What the frames did not hand on in time fills the listener's
        // own bound and is dropped at its door (a busy machine), counted.
        [&] {
            return handled + socket->KernelDrops() + listener.Counts().dropped >= sent &&
                   handled > 0;
        }));
    const long dropped = socket->KernelDrops();
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(handled + dropped + listener.Counts().dropped, sent);
    listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
    listener.Stop();
    for (const std::string& line : zetest::TakeLog())
        told.push_back(line);
    // Told by a frame, or at the end where the once-a-second gate still held
    // it (the listener's own drops were told first, on a busy machine).
    const std::string line = "the system dropped " + std::to_string(dropped) +
                             " datagram(s) before they were read: the socket's receive buffer of ";
    EXPECT_TRUE(zetest::Logged(told, "here " + line) ||
                zetest::Logged(told, "here at the end: " + line));
}

// A datagram longer than the socket takes is cut by the system's read: it
// is never handed on but told as too large, with its sender, and the one
// of exactly the size taken arrives whole. The tick runs while the loop
// waits; a loop that a break ended runs again, and a break that comes
// before the loop ends it at once. (The largest taken is made small here:
// UDP over IPv4 brings nothing past the 65,507 bytes the socket takes.)
TEST(ReceiveSocket, DatagramsPastTheLargestAreToldAsTooLargeAndTheLoopRunsAgain)
{
    struct Taken : PacketListener
    {
        std::mutex lock;
        std::vector<std::string> datagrams;
        void ProcessPacket(const char* data, int size, const IpEndpointName&) override
        {
            std::lock_guard<std::mutex> hold(lock);
            datagrams.emplace_back(data, static_cast<size_t>(size));
        }
        std::vector<std::string> All()
        {
            std::lock_guard<std::mutex> hold(lock);
            return datagrams;
        }
    } taken;
    zeOscReceiveSocket socket(4096);
    EXPECT_EQ(socket.Largest(), 4096);
    EXPECT_EQ(zeOscReceiveSocket(1 << 20).Largest(), int{zeOscReceiveSocket::MaxDatagram});
    zeText0 error;
    ASSERT_TRUE(socket.Bind(0x7F000001UL, 0, error)) << static_cast<const char*>(error);
    std::mutex lock;
    std::vector<int> tooLargeFrom;
    std::atomic<int> ticks{0};
    socket.SetTooLarge(
        [&](const IpEndpointName& from)
        {
            std::lock_guard<std::mutex> hold(lock);
            tooLargeFrom.push_back(from.port);
        });
    socket.SetTick(5, [&] { ticks++; });
    auto tooLarge = [&]
    {
        std::lock_guard<std::mutex> hold(lock);
        return tooLargeFrom;
    };

    zetest::LoopbackSocket peer;
    const int port = socket.Port();
    std::thread loop([&] { socket.Run(&taken); });
    ASSERT_TRUE(zetest::WaitUntil([&] { return ticks.load() >= 3; }));
    const std::string whole(4096, 'a'), cut(4097, 'b'), far(60000, 'c'), small(8, 'd');
    for (const std::string* d : {&whole, &cut, &far, &small})
        ASSERT_TRUE(peer.SendTo(port, *d));
    ASSERT_TRUE(
        zetest::WaitUntil([&] { return taken.All().size() >= 2 && tooLarge().size() >= 2; }));
    socket.Break();
    loop.join();
    EXPECT_EQ(taken.All(), (std::vector<std::string>{whole, small}));
    EXPECT_EQ(tooLarge(), (std::vector<int>{peer.Port(), peer.Port()}));

    // Run again after the break: it takes what comes.
    std::thread again([&] { socket.Run(&taken); });
    ASSERT_TRUE(peer.SendTo(port, small));
    ASSERT_TRUE(zetest::WaitUntil([&] { return taken.All().size() >= 3; }));
    socket.Break();
    again.join();
    // A break before the loop starts ends it as soon as it does.
    socket.Break();
    socket.Run(&taken);
    EXPECT_EQ(taken.All().size(), 3u);
    EXPECT_EQ(tooLarge().size(), 2u);
}

// At the end, what the listener still held and the drops not told yet are
// logged with their counts, and the requests it kept are freed.
TEST_F(DecodeTest, AtTheEndWhatWasLeftIsLoggedWithItsCounts)
{
    zeEventList events;
    zeOscRequests requests;
    ASSERT_TRUE(requests.Post(&events, 100, new zeDatas(1)));
    ASSERT_EQ(requests.Refresh(), 1);
    Packet z;
    *z << osc::BeginMessage("/zelvan") << "consoleplay" << osc::EndMessage;
    for (int i = 0; i < 3; i++)
        Feed(z.Bytes());
    m_Listener.Update(&m_Outlets, false, &events, 1, 100, false, &requests);
    EXPECT_EQ(m_Listener.KeptRequests(), 3u);
    zetest::TakeLog();
    // Two messages arrive after the last frame, and a malformed datagram
    // whose drop is not told within the second of the first warning.
    Feed("junk");
    m_Listener.Update(&m_Outlets, false, &events, 1, 100, false, &requests);
    Feed("junk");
    Feed(z.Bytes());
    Feed(z.Bytes());
    zetest::TakeLog();
    m_Listener.Stop();
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(lines, "at the end: 3 request(s) not handed on to the console and "
                                      "2 message(s) not handled"));
    EXPECT_TRUE(zetest::Logged(
        lines, "zeOscPacketListener::Stop >  at the end: dropped 1 datagram(s) that are no valid"));
    EXPECT_EQ(m_Listener.KeptRequests(), 0u);
    requests.Remove();
}

// With debug on, every datagram's messages are also told in debug lines as
// they are decoded, a message without arguments as well: its arguments
// start at the end of the queue's list, which was read past (a build with
// the standard library's checks aborted on the first "/ping").
TEST_F(DecodeTest, DebugLinesOfMessagesWithoutArguments)
{
    m_Listener.SetDebug(true);
    Packet ping;
    *ping << osc::BeginMessage("/ping") << osc::EndMessage;
    Packet bundle;
    *bundle << osc::BeginBundleImmediate << osc::BeginMessage("/beat") << 1.5f << 2.5f
            << osc::EndMessage << osc::BeginMessage("/last") << osc::EndMessage << osc::EndBundle;
    zetest::TakeLog();
    Feed(ping.Bytes());
    Feed(bundle.Bytes());
    Feed(ping.Bytes());
    const std::vector<zeDatas> got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_STREQ(got[0].Get(0).Text(), "/ping");
    EXPECT_EQ(got[0].Count(), 1u);
    EXPECT_STREQ(got[1].Get(0).Text(), "BEAT");
    EXPECT_EQ(got[1].Count(), 3u);
    EXPECT_STREQ(got[2].Get(0).Text(), "/last");
    EXPECT_EQ(got[2].Count(), 1u);
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(lines, "/ping"), 2);
    EXPECT_EQ(zetest::CountLogged(lines, "/last"), 1);
    EXPECT_EQ(zetest::CountLogged(lines, " > Data type:"), 2);
}

} // namespace
