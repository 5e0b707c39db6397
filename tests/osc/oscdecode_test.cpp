// The packet listener's decoding, fed datagrams directly: the address → kind
// and type tag → datum tables, bundle order, and datagrams that are no OSC
// packet (dropped whole and counted). What was queued is read where the
// device publishes it: a DATAMESSAGES outlet.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "objects/zeConnector.h"
#include "ze_osc_test_util.h"
#include "zeOscPacketListener.h"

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

    // Everything queued since the last call, over as many frames as it
    // takes (a frame handles a bounded share); frames tells how many handled
    // some.
    std::vector<zeDatas> Drain(int* frames = nullptr)
    {
        std::vector<zeDatas> out;
        int busy = 0;
        for (int frame = 0; frame < 1000; frame++)
        {
            if (m_Listener.Update(&m_Outlets, false, nullptr, 0, 100, false, nullptr) == 0)
                break;
            busy++;
            for (unsigned i = 0; i < m_All.GetMessages().Count(); i++)
                out.push_back(m_All.GetMessages().Get(static_cast<int>(i)));
        }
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

TEST_F(DecodeTest, QueueIsBoundedAndCountsWhatItDrops)
{
    Packet p;
    *p << osc::BeginMessage("/n") << 1 << osc::EndMessage;
    const std::string bytes = p.Bytes();
    const size_t limit = zeOscPacketListener::QueueLimit;
    for (size_t i = 0; i < limit + 10; i++)
        Feed(bytes);
    EXPECT_EQ(m_Listener.Counts().overflow, 10);
    zetest::TakeLog();
    EXPECT_EQ(Drain().size(), limit);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "queue full: dropped 10 message(s)"));
    Feed(bytes);
    EXPECT_EQ(Drain().size(), 1u);
}

// A flood of large datagrams: the queue stops taking them at its byte bound
// (each dropped whole and counted), and what it holds is handled over a few
// frames, at most FrameMessages messages and FrameRequests remote-control
// messages a frame, in arrival order. What was dropped is told at once, and
// then at most once a second with the count since.
TEST_F(DecodeTest, QueueIsBoundedInBytesAndAFrameHandlesABoundedShare)
{
    const std::string pad(60000, 'x');
    {
        static char buffer[65536];
        osc::OutboundPacketStream p(buffer, sizeof(buffer));
        p << osc::BeginMessage("/zelvan") << "consoleget" << pad.c_str() << osc::EndMessage;
        const std::string datagram(p.Data(), p.Size());
        const size_t fit = zeOscPacketListener::QueueBytes / datagram.size();
        for (size_t i = 0; i < fit + 50; i++)
            Feed(datagram);
        const zeOscListenerCounts counts = m_Listener.Counts();
        EXPECT_GT(counts.dropped, 40);
        EXPECT_EQ(counts.queued + counts.dropped, static_cast<long>(fit + 50));
        EXPECT_LE(static_cast<size_t>(counts.queued), fit);
        EXPECT_EQ(counts.overflow, 0);
        zetest::TakeLog();
        // A frame hands FrameRequests of them on; the rest wait.
        EXPECT_EQ(m_Listener.Update(&m_Outlets, false, nullptr, 0, 100, false, nullptr),
                  static_cast<int>(zeOscPacketListener::FrameRequests));
        const auto toldAt = std::chrono::steady_clock::now();
        EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "queue full: dropped " +
                                                          std::to_string(counts.dropped) +
                                                          " datagram(s) past its 8 MB"));
        // The receive side fills a fresh queue meanwhile, and drops again:
        // not told within the second.
        for (size_t i = 0; i < fit + 50; i++)
            Feed(datagram);
        const long droppedAgain = m_Listener.Counts().dropped - counts.dropped;
        EXPECT_GT(droppedAgain, 40);
        int frames = 0;
        const std::vector<zeDatas> rest = Drain(&frames);
        EXPECT_EQ(rest.size() + zeOscPacketListener::FrameRequests,
                  static_cast<size_t>(m_Listener.Counts().queued));
        EXPECT_GE(frames, static_cast<int>(rest.size() / zeOscPacketListener::FrameRequests));
        for (const zeDatas& m : rest)
        {
            ASSERT_EQ(m.Count(), 3u);
            EXPECT_EQ(std::string(m.Get(1).Text()), "consoleget");
            EXPECT_EQ(m.Get(2).Text().Length(), pad.size());
        }
        // Not told within the second (a drain that took longer, as under a
        // sanitizer on a loaded machine, may tell them at its end).
        std::vector<std::string> told = zetest::TakeLog();
        if (std::chrono::steady_clock::now() - toldAt < std::chrono::milliseconds(900))
        {
            EXPECT_EQ(zetest::CountLogged(told, "queue full"), 0);
        }
        // A second after the last warning, the next frame tells them, once.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        m_Listener.Update(&m_Outlets, false, nullptr, 0, 100, false, nullptr);
        const std::vector<std::string> after = zetest::TakeLog();
        told.insert(told.end(), after.begin(), after.end());
        EXPECT_EQ(zetest::CountLogged(told, "queue full"), 1);
        EXPECT_TRUE(zetest::Logged(told, "queue full: dropped " + std::to_string(droppedAgain) +
                                             " datagram(s) past its 8 MB"));
    }

    // Small messages: a frame handles at most FrameMessages of them, in
    // arrival order, remote-control ones at most FrameRequests; the frame's
    // share ends before the first remote-control message past that bound.
    Packet n;
    *n << osc::BeginMessage("/n") << 1 << osc::EndMessage;
    Packet z;
    *z << osc::BeginMessage("/zelvan") << "consoleget" << osc::EndMessage;
    const size_t plain = zeOscPacketListener::FrameMessages + 100;
    for (size_t i = 0; i < plain; i++)
        Feed(n.Bytes());
    for (size_t i = 0; i < zeOscPacketListener::FrameRequests + 10; i++)
    {
        Feed(z.Bytes());
        Feed(n.Bytes());
    }
    std::vector<int> shares;
    for (int frame = 0; frame < 10; frame++)
        shares.push_back(m_Listener.Update(&m_Outlets, false, nullptr, 0, 100, false, nullptr));
    const int frameMessages = static_cast<int>(zeOscPacketListener::FrameMessages);
    const int frameRequests = static_cast<int>(zeOscPacketListener::FrameRequests);
    // 100 plain ones, then 64 pairs, the next frame ends at the 65th remote
    // one.
    EXPECT_EQ(shares[0], frameMessages);
    EXPECT_EQ(shares[1], 100 + 2 * frameRequests);
    EXPECT_EQ(shares[2], 2 * 10);
    EXPECT_EQ(shares[3], 0);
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
