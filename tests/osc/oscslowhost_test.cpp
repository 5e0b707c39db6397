// Sending to a host that is alive but on a slow link (a tablet on a busy
// wireless network; see ze_slow_host.h) beside a host on the loopback, from
// one thread as the frames do: a burst the system's send buffer cannot hold
// waits in the host's room and reaches the host whole and in order, while no
// send waits; a flood beyond the room loses only what passed the room,
// counted true, and the other host loses nothing. Before, what the system's
// send buffer (some 200 datagrams) could not take at once was dropped: the
// host on a 1 Mbit link got some 850 of a burst of 2,200.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <arpa/inet.h>

#include "zeOscTransmitSocket.h"
#include "ze_slow_host.h"

namespace
{

using Clock = std::chrono::steady_clock;

// A send that took this long waited.
const double kWaited = 0.5;

unsigned long Address(const char* dotted)
{
    in_addr a = {};
    EXPECT_EQ(inet_pton(AF_INET, dotted, &a), 1) << dotted;
    return ntohl(a.s_addr);
}

// The datagram number i, padded to the size.
std::string Numbered(int i, size_t size)
{
    std::string d = "n" + std::to_string(i) + ";";
    d.resize(size, '.');
    return d;
}

std::vector<int> Numbers(const std::vector<std::string>& got)
{
    std::vector<int> numbers;
    for (const std::string& d : got)
        numbers.push_back(d.size() > 1 && d[0] == 'n' ? std::atoi(d.c_str() + 1) : -1);
    return numbers;
}

// Offers the datagrams 0..n-1 to each socket in turn, as fast as they take
// them; the numbers each socket took, and the longest send.
struct Offered
{
    std::vector<std::vector<int>> taken;
    double longest = 0.0;
};

Offered Offer(const std::vector<zeOscTransmitSocket*>& sockets, int n, size_t size)
{
    Offered o;
    o.taken.resize(sockets.size());
    for (int i = 0; i < n; i++)
    {
        const std::string d = Numbered(i, size);
        for (size_t s = 0; s < sockets.size(); s++)
        {
            const auto start = Clock::now();
            if (sockets[s]->Send(d.data(), d.size()))
                o.taken[s].push_back(i);
            o.longest =
                std::max(o.longest, std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    return o;
}

std::vector<int> Sequence(int n)
{
    std::vector<int> all;
    for (int i = 0; i < n; i++)
        all.push_back(i);
    return all;
}

// A burst of 2,200 replies of 160 bytes at once to a host on a 1 Mbit link
// and to the loopback: every send takes it at once, and both hosts get all
// 2,200 in order, the slow one within the seconds its link needs.
TEST(SlowHostSocket, ABurstReachesAHostOnASlowLinkWholeAndInOrder)
{
    zetest::SlowHost slow("1mbit");
    if (!slow.Ready())
        GTEST_SKIP() << slow.Why();
    zetest::DatagramReader near(zetest::DatagramReader::Bind("127.0.0.1"));
    zeOscTransmitSocket far(Address(zetest::SlowHost::kAddress), slow.Port());
    zeOscTransmitSocket local(Address("127.0.0.1"), near.Port());

    const int n = 2200;
    const Offered o = Offer({&far, &local}, n, 160);
    EXPECT_LT(o.longest, kWaited) << "the longest send took " << o.longest << " s";
    EXPECT_EQ(o.taken[0], Sequence(n));
    EXPECT_EQ(o.taken[1], Sequence(n));
    EXPECT_GT(far.Waiting(), 0) << "the system took the whole burst: nothing to show";

    EXPECT_TRUE(far.Drain(Clock::now() + std::chrono::seconds(60)));
    EXPECT_TRUE(slow.Reader().WaitFor(n, std::chrono::seconds(60)));
    EXPECT_TRUE(near.WaitFor(n, std::chrono::seconds(30)));
    EXPECT_EQ(Numbers(slow.Reader().Got()), Sequence(n));
    EXPECT_EQ(Numbers(near.Got()), Sequence(n));
    std::string why;
    EXPECT_EQ(far.TakeUnsent(true, why), 0) << why;
    EXPECT_EQ(local.TakeUnsent(true, why), 0) << why;
}

// A flood of 3,000 datagrams of 100 bytes to a host on a 64 kbit link whose
// room holds 16 KB, beside the loopback: the slow host's socket takes what
// the system and the room hold and refuses the rest at once; what it took
// reaches the host, exactly those and in order; what it refused is told,
// the count true (taken + dropped = offered) and the reason the room; the
// loopback gets all 3,000.
TEST(SlowHostSocket, AFloodBeyondTheRoomLosesOnlyWhatPassedItCountedTrue)
{
    zetest::SlowHost slow("64kbit");
    if (!slow.Ready())
        GTEST_SKIP() << slow.Why();
    zetest::DatagramReader near(zetest::DatagramReader::Bind("127.0.0.1"));
    zeOscTransmitSocket far(Address(zetest::SlowHost::kAddress), slow.Port(), 16 * 1024);
    zeOscTransmitSocket local(Address("127.0.0.1"), near.Port());

    const int n = 3000;
    const Offered o = Offer({&far, &local}, n, 100);
    EXPECT_LT(o.longest, kWaited) << "the longest send took " << o.longest << " s";
    const long taken = static_cast<long>(o.taken[0].size());
    ASSERT_LT(taken, n) << "the room and the system took the whole flood: nothing to show";
    EXPECT_EQ(o.taken[1], Sequence(n));

    // The room empties as the link takes it; then the host has what it took.
    EXPECT_TRUE(far.Drain(Clock::now() + std::chrono::seconds(120)));
    EXPECT_TRUE(slow.Reader().WaitFor(static_cast<size_t>(taken), std::chrono::seconds(120)));
    slow.Reader().WaitQuiet(std::chrono::milliseconds(500), std::chrono::seconds(30));
    EXPECT_EQ(Numbers(slow.Reader().Got()), o.taken[0]);

    std::string why;
    const long dropped = far.TakeUnsent(true, why);
    EXPECT_EQ(taken + dropped, n) << taken << " taken, " << dropped << " told as dropped";
    EXPECT_NE(why.find("so is the sender's room"), std::string::npos) << why;
    EXPECT_TRUE(near.WaitFor(n, std::chrono::seconds(30)));
    EXPECT_EQ(Numbers(near.Got()), Sequence(n));
    EXPECT_EQ(local.TakeUnsent(true, why), 0) << why;
}

} // namespace
