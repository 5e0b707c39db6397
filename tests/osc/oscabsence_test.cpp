// When a socket takes it that nobody listens on a host's port and when that
// someone listens again, driven by the times datagrams left and refusals came
// back, as a remote host answers: its refusals limited to about one a second
// after the first few, where loopback answers each datagram (so a live test
// over loopback cannot show the rule). The socket judges once a frame, after
// reading the refusals that came; so does the table, every 10 ms, pauses in
// sending included.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "zeOscAbsence.h"

namespace
{

using Clock = zeOscAbsence::Clock;

struct Event
{
    long ms;
    bool refusal;
};

using Events = std::vector<Event>;

// Datagrams leaving from `from` (included) to `to` (excluded), one every
// `every` ms.
Events Stream(long from, long to, long every)
{
    Events events;
    for (long ms = from; ms < to; ms += every)
        events.push_back({ms, false});
    return events;
}

Events Refusals(std::vector<long> times)
{
    Events events;
    for (long ms : times)
        events.push_back({ms, true});
    return events;
}

// Refusals one every `every` ms, from `from` (included) to `to` (excluded).
Events Refusals(long from, long to, long every)
{
    Events events;
    for (long ms = from; ms < to; ms += every)
        events.push_back({ms, true});
    return events;
}

Events operator+(Events a, const Events& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Events Bursts(long every, long length, long to, long cadence)
{
    Events events;
    for (long at = 0; at < to; at += every)
        events = events + Stream(at, at + length, cadence);
    return events;
}

Events BurstRefusals(long every, long to, long after)
{
    Events events;
    for (long at = 0; at < to; at += every)
        events.push_back({at + after, true});
    return events;
}

const long Never = -1;

struct Row
{
    const char* name;
    // Every row starts an absence: a refusal within its first 10 ms.
    Events events;
    // Until when the frames judge.
    long horizon;
    // The frame at which the absence ends, or Never.
    long ends;
};

// The frame (every 10 ms) at which the absence ended, or Never: each frame
// gives the datagrams that left and the refusals that came since the last one,
// in the order they came, and judges.
long EndsAt(Events events, long horizon, bool& started)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.ms < b.ms; });
    zeOscAbsence absence;
    std::size_t next = 0;
    started = false;
    for (long frame = 0; frame <= horizon; frame += 10)
    {
        for (; next < events.size() && events[next].ms <= frame; next++)
        {
            if (events[next].refusal)
                absence.Refused();
            else
                absence.Left(Clock::time_point{} + std::chrono::milliseconds(events[next].ms));
        }
        if (absence.Lasts())
            started = true;
        if (absence.Over())
            return frame;
    }
    return Never;
}

// A remote host with its port closed, sent to every 20 ms from 0: it refuses
// the first six datagrams (its full allowance), then one a second (at 1100,
// 2100, ...), each 1 ms after the datagram left.
Events RemoteRefusals(long to)
{
    return Refusals({1, 21, 41, 61, 81, 101}) + Refusals(1101, to, 1000);
}

const Row kRows[] = {
    {"a steady stream to a closed port on a remote host never ends it",
     Stream(0, 30000, 20) + RemoteRefusals(30000), 30000, Never},
    // The frames in each pause judged it heard when the span since the first
    // datagram after the refusal was judged by the clock.
    {"bursts of 0.1 s every 3 s, each refused, never end it",
     Bursts(3000, 100, 30000, 10) + BurstRefusals(3000, 30000, 1), 30000, Never},
    {"bursts of 0.1 s every 1 s, each refused, never end it",
     Bursts(1000, 100, 30000, 10) + BurstRefusals(1000, 30000, 1), 30000, Never},
    {"a burst, a pause of 5 s, then a steady stream heard ends it 2 s after the stream started",
     Stream(0, 100, 10) + Refusals({1}) + Stream(5100, 10000, 20), 10000, 7100},
    {"a single datagram after the refusal, then silence, never ends it",
     Stream(0, 1, 10) + Refusals({1}) + Stream(100, 101, 10), 10000, Never},
    {"a refusal in the middle of the 2 s starts the count again",
     Stream(0, 10000, 20) + Refusals({1, 1011}), 10000, 3020},
    {"the remote host's client opens at 10 s: 2 s after the first datagram past its last refusal",
     Stream(0, 20000, 20) + RemoteRefusals(10000), 20000, 11120},
    {"loopback refuses each datagram: never ends it", Stream(0, 10000, 20) + Refusals(1, 10000, 20),
     10000, Never},
    {"values sent four times a second to a listener end it", Stream(0, 10000, 250) + Refusals({1}),
     10000, 2250},
    {"a gap of 0.4 s in the stream counts as sending",
     Stream(0, 1000, 20) + Refusals({1}) + Stream(1380, 10000, 20), 10000, 2020},
    {"a gap of 0.6 s in the stream is a pause: the count starts again after it",
     Stream(0, 1000, 20) + Refusals({1}) + Stream(1580, 10000, 20), 10000, 3580},
    {"values sent once a second never end it", Stream(0, 30000, 1000) + Refusals({1}), 30000,
     Never},
};

TEST(AbsenceTest, EndsOnlyOnceDatagramsWentOutForTwoSecondsWithNoRefusalBack)
{
    ASSERT_EQ(zeOscAbsence::HeardAfter, std::chrono::milliseconds(2000));
    ASSERT_EQ(zeOscAbsence::Pause, std::chrono::milliseconds(500));
    for (const Row& row : kRows)
    {
        bool started = false;
        EXPECT_EQ(EndsAt(row.events, row.horizon, started), row.ends) << row.name;
        EXPECT_TRUE(started) << row.name;
    }
}

// Told once while it lasts, whatever comes; again for the next absence, after
// one ended; never for one that ended before it was told; nothing before a
// refusal.
TEST(AbsenceTest, IsToldOnceWhileItLasts)
{
    const auto at = [](long ms) { return Clock::time_point{} + std::chrono::milliseconds(ms); };
    const auto send = [&](zeOscAbsence& absence, long from, long to)
    {
        for (long ms = from; ms < to; ms += 20)
            absence.Left(at(ms));
    };
    zeOscAbsence absence;
    send(absence, 0, 3000);
    EXPECT_FALSE(absence.Over());
    EXPECT_FALSE(absence.Lasts());
    EXPECT_FALSE(absence.Tell());

    absence.Refused();
    EXPECT_TRUE(absence.Tell());
    EXPECT_FALSE(absence.Tell());
    send(absence, 3000, 4000);
    absence.Refused();
    EXPECT_FALSE(absence.Over());
    EXPECT_FALSE(absence.Tell());
    send(absence, 4000, 6100);
    EXPECT_TRUE(absence.Over());
    EXPECT_FALSE(absence.Lasts());
    EXPECT_FALSE(absence.Tell());
    EXPECT_FALSE(absence.Over());

    absence.Refused();
    EXPECT_TRUE(absence.Lasts());
    send(absence, 6100, 8200);
    EXPECT_TRUE(absence.Over());
    EXPECT_FALSE(absence.Tell()) << "ended before it was told";
    absence.Refused();
    EXPECT_TRUE(absence.Tell());
}

} // namespace
