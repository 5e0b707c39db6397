// The listener's storage of the datagrams waiting: once a show's stream has
// been through, a datagram's way from the door to the queue allocates
// nothing (the storage handed back is reused), and what is handed on is every
// message in arrival order, small datagrams kept together and large ones on
// their own alike.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "objects/zeConnector.h"
#include "ze_osc_test_util.h"
#include "zeOscPacketListener.h"

// The allocations made on the thread that counts, while it counts; the
// sanitizers keep operator new and delete their own, so there nothing is
// counted (and only the order is checked).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZE_COUNTS_ALLOCATIONS 0
#else
#define ZE_COUNTS_ALLOCATIONS 1
#endif

namespace
{

thread_local bool t_Counting = false;
std::atomic<long> g_Allocations{0};

} // namespace

#if ZE_COUNTS_ALLOCATIONS
// Out of line, so that the compiler sees no free() of what new returned.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (t_Counting)
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

namespace
{

using zetest::Packet;

const char kLongText[] = "a text longer than fifteen bytes";
const size_t kBlob = 3000;

// One round of a stream: small messages, every fifth datagram a bundle of
// three, every fiftieth a large one (a blob of 3,000 bytes, larger than a
// small datagram's storage); each message's first argument is its number in
// the whole stream.
std::vector<std::string> Round(int& next)
{
    std::vector<std::string> datagrams;
    const std::string blob(kBlob, 'x');
    for (int k = 0; k < 600; k++)
    {
        Packet p;
        if (k % 50 == 49)
            *p << osc::BeginMessage("/big") << next++ << osc::Blob(blob.data(), kBlob)
               << osc::EndMessage;
        else if (k % 5 == 4)
        {
            *p << osc::BeginBundleImmediate;
            for (int m = 0; m < 3; m++)
                *p << osc::BeginMessage("/b") << next++ << osc::EndMessage;
            *p << osc::EndBundle;
        }
        else
            *p << osc::BeginMessage("/fader") << next++ << 0.5f << kLongText << osc::EndMessage;
        datagrams.push_back(p.Bytes());
    }
    return datagrams;
}

TEST(ListenerStorage, AWarmListenerTakesAStreamInWithoutAllocatingAndHandsItOnInOrder)
{
    zeOscPacketListener listener;
    zeOutlet all;
    all.Init("DATAMESSAGES", 0, zeText0("MESSAGES"));
    zeOutlets outlets;
    outlets.Add(&all);

    const int warm = 4;
    const int counted = 3;
    int next = 0;
    std::vector<std::vector<std::string>> rounds;
    for (int r = 0; r < warm + counted; r++)
        rounds.push_back(Round(next));

    int expected = 0;
    long allocations = 0;
    for (int r = 0; r < warm + counted; r++)
    {
        g_Allocations = 0;
        t_Counting = r >= warm;
        for (const std::string& d : rounds[r])
            listener.ProcessPacket(d.data(), static_cast<int>(d.size()), IpEndpointName());
        t_Counting = false;
        allocations += g_Allocations;

        // Every message, in order, as it was sent.
        bool whole = true;
        ASSERT_TRUE(zetest::WaitUntil(
            [&]
            {
                listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
                const zeDataMessages& got = all.GetMessages();
                for (unsigned i = 0; i < got.Count() && whole; i++, expected++)
                {
                    const zeDatas& m = got.Get(static_cast<int>(i));
                    const zeText0 kind = m.Get(0).ToText();
                    whole = m.Count() >= 2 && m.Get(1).Int() == expected;
                    if (whole && kind == "/fader")
                        whole = m.Count() == 4 && m.Get(3).TextRef() == kLongText;
                    else if (whole && kind == "/big")
                        whole = m.Count() == 3 && m.Get(2).Type() == ZE_DATA_POINTER &&
                                m.Get(2).Size() == kBlob;
                    else if (whole)
                        whole = kind == "/b" && m.Count() == 2;
                    EXPECT_TRUE(whole) << "message " << expected << " (" << kind << ")";
                }
                return !whole || listener.Pending() == 0;
            },
            zetest::kWaitDeadline, std::chrono::milliseconds(1)));
        ASSERT_TRUE(whole);
        EXPECT_EQ(expected, listener.Queued()) << "round " << r;
    }
    EXPECT_EQ(expected, next);
    if (ZE_COUNTS_ALLOCATIONS)
    {
        EXPECT_EQ(allocations, 0) << "allocations in " << counted << " rounds of "
                                  << rounds[0].size() << " datagrams, once warm";
    }
    const zeOscListenerCounts counts = listener.Counts();
    EXPECT_EQ(counts.dropped, 0);
    EXPECT_EQ(counts.malformed, 0);
    EXPECT_EQ(counts.queued, next);
}

} // namespace
