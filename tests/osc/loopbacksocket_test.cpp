// The tests' own receiving socket (ze_osc_loopback.h), on real UDP over
// 127.0.0.1: a burst of replies larger than the system's default receive
// buffer arrives whole on it, and where a socket's buffer is too small the
// socket tells how many datagrams the system dropped at it, exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ze_osc_loopback.h"
#include "ze_wait.h"

using namespace zetest;

namespace
{

// The buffer every socket gets unless it asks (net.core.rmem_default).
int DefaultReceiveBuffer()
{
    std::ifstream in("/proc/sys/net/core/rmem_default");
    int bytes = 0;
    in >> bytes;
    return bytes > 0 ? bytes : 212992;
}

// Sends `count` replies of the size the remote control sends ("valueget"
// with a value), all before the receiver reads one; how many went out.
long SendBurst(int port, long count)
{
    LoopbackSocket sender;
    long sent = 0;
    for (long i = 0; i < count; i++)
        sent += sender.SendTo(port, ZelvanRequest({"valueget", "particles", "alpha", "0",
                                                   "{'v':'" + std::to_string(i) + "'}"}))
                    ? 1
                    : 0;
    return sent;
}

TEST(LoopbackSocket, ABurstBeyondTheDefaultBufferArrivesWholeAndInOrder)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    // 5,000 such replies take some 5-10 MB of buffer as the system counts it.
    if (replies.ReceiveBuffer() < 16 << 20)
        GTEST_SKIP() << "the system gave a receive buffer of " << replies.ReceiveBuffer()
                     << " bytes only (not allowed past net.core.rmem_max)";
    const long sent = SendBurst(replies.Port(), 5000);
    ASSERT_EQ(sent, 5000);
    const std::vector<std::string> got = replies.ReceiveAll();
    ASSERT_EQ(static_cast<long>(got.size()), sent) << replies.DropNote();
    EXPECT_EQ(replies.Drops(), 0);
    for (long i = 0; i < sent; i++)
        ASSERT_NE(got[static_cast<size_t>(i)].find("{'v':'" + std::to_string(i) + "'}"),
                  std::string::npos)
            << i;
}

// What the tests' sockets were before: the system's default buffer. The
// same burst overflows it, and the socket's count of what the system
// dropped makes up the difference to the last datagram, including those
// dropped after the last one that was kept.
TEST(LoopbackSocket, OnASmallBufferItCountsEveryDatagramTheSystemDropped)
{
    LoopbackSocket replies(0, DefaultReceiveBuffer());
    ASSERT_TRUE(replies.Bound());
    EXPECT_EQ(replies.Drops(), 0);
    const long sent = SendBurst(replies.Port(), 5000);
    ASSERT_EQ(sent, 5000);
    const std::vector<std::string> got = replies.ReceiveAll();
    const long drops = replies.Drops();
    ASSERT_GE(drops, 0) << "the system does not tell the datagrams it drops";
    EXPECT_LT(static_cast<long>(got.size()), sent) << replies.ReceiveBuffer();
    EXPECT_EQ(static_cast<long>(got.size()) + drops, sent);
    EXPECT_NE(
        replies.DropNote().find("the system dropped " + std::to_string(drops) + " datagram(s)"),
        std::string::npos)
        << replies.DropNote();
}

// Replies read on the calling thread while another one sends the requests:
// each request waits until its reply was read (which it would not, were
// they read after the sending), and the wait for the rest runs from the last
// one sent.
TEST(LoopbackSocket, ReadsWhileItSendsAndWaitsFromTheLastSent)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    long sent = 0;
    bool readMeanwhile = true;
    const std::vector<std::string> got = replies.ReceiveWhileSending(
        [&]
        {
            for (int i = 0; i < 100 && readMeanwhile; i++)
            {
                sent += sender.SendTo(replies.Port(), ZelvanRequest({"valueget", "x"})) ? 1 : 0;
                readMeanwhile = WaitUntil([&] { return !replies.Pending(); },
                                          std::chrono::seconds(30), std::chrono::milliseconds(1));
            }
        },
        [](const std::vector<std::string>& all) { return all.size() >= 100; },
        std::chrono::seconds(30));
    EXPECT_TRUE(readMeanwhile);
    EXPECT_EQ(sent, 100);
    EXPECT_EQ(got.size(), 100u) << replies.DropNote();

    // Nothing more comes: it waits `within` after the sending ended, no more.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> none = replies.ReceiveWhileSending(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); },
        [](const std::vector<std::string>& all) { return !all.empty(); },
        std::chrono::milliseconds(200));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(none.empty());
    EXPECT_GE(took, std::chrono::milliseconds(500));
}

} // namespace
