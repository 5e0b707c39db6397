// The tuiosender plug-in sending to a host on the local network that does not
// answer (see ze_sleeping_host.h), beside a second sender to a listener on
// the loopback: no frame waits for the system's address resolution, the
// listener gets every frame in order, and what the sleeping host lost is told
// with its host and why. Before, the TUIO server sent with a blocking send:
// once its buffer was full of frames waiting for the address, each frame
// waited a second or more, and the other sender with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ze_sleeping_host.h"
#include "ze_tuio_devices.h"

using namespace zetest;

namespace
{

using Clock = std::chrono::steady_clock;

class TuioSleepingHost : public TuioDevices
{
};

TEST_F(TuioSleepingHost, AHostThatDoesNotAnswerCostsTheOtherSenderNothing)
{
    SleepingHost asleep;
    if (!asleep.Ready())
        GTEST_SKIP() << asleep.Why();
    LoopbackSocket port;
    ASSERT_TRUE(port.Bound());
    // The sleeping host's sender first: a frame it held would hold the other.
    ASSERT_NE(AddSender("asleep", 3333, SleepingHost::kAddress), nullptr);
    ASSERT_NE(AddSender("live", port.Port()), nullptr);
    EXPECT_TRUE(Logged(Log(), "TUIO Server Connected to port: 3333"));
    port.ReceiveAll();

    // A finger down, then moving every frame: every frame is a bundle. At
    // least 1,000 frames, and on until the sleeping host's losses were told
    // (its room is full), those the system reported lost too (it gives up
    // asking for the address after some seconds).
    const std::string host = std::string(SleepingHost::kAddress) + ":3333";
    const std::string told = "zeNetTUIOServer::updateServer > " + host + " dropped ";
    const std::string notReached = "zeNetTUIOServer::updateServer > " + host + " not reached: ";
    const auto begin = Clock::now();
    double longest = 0.0;
    std::vector<int> got;
    int frames = 0;
    for (int f = 0;
         f < 1000 || ((f % 100 != 0 || !Logged(Log(), told) || !Logged(Log(), notReached)) &&
                      Clock::now() - begin < std::chrono::seconds(60));
         f++, frames++)
    {
        Events()->Add(12, f == 0 ? 0 : 2, 0, 0, 600 + f % 2 * 10, 400, nullptr);
        const auto start = Clock::now();
        m_Manager.Update();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
        m_Manager.PurgeEvents();
        for (std::string d; port.Receive(d, std::chrono::milliseconds(0));)
            got.push_back(FrameNumber(d));
    }
    for (std::string d; got.size() < static_cast<size_t>(frames) && port.Receive(d);)
        got.push_back(FrameNumber(d));

    std::vector<int> all;
    for (int f = 1; f <= frames; f++)
        all.push_back(f);
    // A non-blocking send takes microseconds, the system's address
    // resolution a second or more.
    EXPECT_LT(longest, 0.5) << "the longest frame took " << longest << " s";
    EXPECT_EQ(got, all) << port.DropNote();
    EXPECT_TRUE(Logged(Log(), told)) << (Log().empty() ? "" : Log().back());
    EXPECT_TRUE(Logged(Log(), "datagram(s) that could not be sent (the system's send buffer is "
                              "full, and so is the sender's room"));
    EXPECT_FALSE(Logged(Log(), "127.0.0.1:" + std::to_string(port.Port()) + " dropped "));
    EXPECT_TRUE(Logged(Log(), notReached));
    EXPECT_TRUE(Logged(Log(), "datagram(s) sent to it were lost after they left (the host cannot "
                              "be reached: no route to it, or it did not answer on the local "
                              "network; the system does not report every loss)"));
    // What was told lost is at most what was sent: a bundle a frame, and the
    // two empty ones of the sender's start.
    EXPECT_LE(ToldLost(Log(), host, " dropped ") + ToldLost(Log(), host, " not reached: "),
              frames + 2);
    EXPECT_FALSE(Logged(Log(), "127.0.0.1:" + std::to_string(port.Port()) + " not reached: "));

    // The sender goes: its closing bundles cannot be sent either while the
    // system still asks for the address (seconds after the first frame), and
    // what was not told yet is told at the end.
    const bool stillAsking = Clock::now() - begin < std::chrono::seconds(2);
    m_Manager.RemoveIODevice(0);
    if (stillAsking)
    {
        EXPECT_TRUE(Logged(Log(), "zeNetTUIOServer::Finish > " +
                                      std::string(SleepingHost::kAddress) +
                                      ":3333 at the end: dropped "));
    }
}

} // namespace
