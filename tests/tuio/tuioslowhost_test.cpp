// The TUIO server sending to a host that is alive but on a slow link (see
// ze_slow_host.h), beside a server sending the same frames to the loopback: a
// flood of frames beyond what the system and the socket's room hold loses
// only what passed the room, counted true, and the host gets exactly the
// frames that were taken, in order; the loopback gets every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "TuioServer.h"
#include "ze_slow_host.h"
#include "ze_tuio_wire.h"

using namespace zetest;

namespace
{

using Clock = std::chrono::steady_clock;

std::vector<int> Fseqs(const std::vector<std::string>& got)
{
    std::vector<int> all;
    for (const std::string& d : got)
        all.push_back(FrameNumber(d));
    return all;
}

// Whether every element of part comes in whole, in the same order; the
// first that does not, with those around it, when not.
::testing::AssertionResult InOrderWithin(const std::vector<int>& part,
                                         const std::vector<int>& whole)
{
    size_t at = 0;
    for (size_t k = 0; k < part.size(); k++)
    {
        while (at < whole.size() && whole[at] != part[k])
            at++;
        if (at == whole.size())
        {
            std::string around;
            for (size_t j = k < 5 ? 0 : k - 5; j < std::min(part.size(), k + 6); j++)
                around += (j == k ? " [" : " ") + std::to_string(part[j]) + (j == k ? "]" : "");
            return ::testing::AssertionFailure()
                   << "datagram " << k << " of " << part.size() << " is out of order:" << around;
        }
        at++;
    }
    return ::testing::AssertionSuccess();
}

// 3,000 frames of a moving finger as fast as the servers take them, to a host
// on a 64 kbit link whose room holds 16 KB, and to the loopback.
TEST(TuioSlowHost, AFloodBeyondTheRoomLosesOnlyWhatPassedItCountedTrue)
{
    SlowHost slow("64kbit");
    if (!slow.Ready())
        GTEST_SKIP() << slow.Why();
    DatagramReader near(DatagramReader::Bind("127.0.0.1"));
    TUIO::TuioServer far(SlowHost::kAddress, slow.Port(), 16 * 1024);
    TUIO::TuioServer local("127.0.0.1", near.Port());
    ASSERT_TRUE(far.isConnected()) << far.getError();

    const int frames = 3000;
    TUIO::TuioCursor* cursors[2] = {nullptr, nullptr};
    double longest = 0.0;
    for (int f = 0; f < frames; f++)
    {
        const TUIO::TuioTime t = TUIO::TuioTime::fromMicroseconds((10000 + f * 16) * 1000LL);
        TUIO::TuioServer* servers[2] = {&far, &local};
        for (int s = 0; s < 2; s++)
        {
            const auto start = Clock::now();
            servers[s]->initFrame(t);
            if (f == 0)
                cursors[s] = servers[s]->addTuioCursor(0.5f, 0.5f);
            else
                servers[s]->updateTuioCursor(cursors[s], 0.5f + (f % 2) * 0.01f, 0.5f);
            servers[s]->commitFrame();
            longest =
                std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    EXPECT_LT(longest, 0.5) << "the longest frame took " << longest << " s";
    EXPECT_LT(far.getPacketCount(), local.getPacketCount())
        << "the room and the system took the whole flood: nothing to show";

    // The room empties as the link takes it; then the closing bundles.
    EXPECT_TRUE(far.drain(Clock::now() + std::chrono::seconds(120)));
    far.finish();
    local.finish();
    EXPECT_TRUE(far.drain(Clock::now() + std::chrono::seconds(60)));
    EXPECT_TRUE(slow.Reader().WaitFor(static_cast<size_t>(far.getPacketCount()),
                                      std::chrono::seconds(120)));
    EXPECT_TRUE(
        near.WaitFor(static_cast<size_t>(local.getPacketCount()), std::chrono::seconds(30)));
    slow.Reader().WaitQuiet(std::chrono::milliseconds(500), std::chrono::seconds(30));

    // The loopback: the opening bundles, every frame, the closing bundles.
    std::vector<int> all = {-1, -1};
    for (int f = 1; f <= frames; f++)
        all.push_back(f);
    all.push_back(-1);
    all.push_back(-1);
    EXPECT_EQ(Fseqs(near.Got()), all);
    EXPECT_EQ(local.getPacketCount(), static_cast<int64_t>(all.size()));

    // The slow host: exactly what its server took, in order, and the rest
    // told.
    const std::vector<int> got = Fseqs(slow.Reader().Got());
    EXPECT_EQ(static_cast<int64_t>(got.size()), far.getPacketCount());
    EXPECT_TRUE(InOrderWithin(got, all));
    std::string why;
    const long dropped = far.takeUnsent(true, why);
    EXPECT_EQ(far.getPacketCount() + dropped, local.getPacketCount())
        << far.getPacketCount() << " sent, " << dropped << " told as dropped";
    EXPECT_NE(why.find("so is the sender's room"), std::string::npos) << why;
    EXPECT_EQ(local.takeUnsent(true, why), 0) << why;
}

} // namespace
