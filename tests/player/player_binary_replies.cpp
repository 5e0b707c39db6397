// The default project's replies to a second host in the player program: a
// host switched off under a flood of requests, a host on a slow link, a host
// switched off for a few seconds.
#include "ze_player_program.h"

#include "ze_sleeping_host.h"
#include "ze_slow_host.h"

using namespace zetest;

// ---- A reply host switched off on the local network ------------------------------------------

namespace
{

// How long the system waits for an answer each time it asks for a host's
// hardware address on the local network (its ARP retransmit time, read from
// its settings), in seconds.
double AddressAskSeconds()
{
    const long ms = std::atol(ReadFile("/proc/sys/net/ipv4/neigh/default/retrans_time_ms").c_str());
    return (ms > 0 ? ms : 1000) / 1000.0;
}

} // namespace

// The default project answers two hosts: the test's listener on the loopback
// and 10.77.0.9, a tablet on the stage's network that went to sleep (nobody
// answers the system's ARP requests for it, see ze_sleeping_host.h). A
// control surface sends 200 "valueset" requests a second for 10 s, then 1,000
// a second until the sleeping host's room is full and what it lost is told
// (the room holds the first 10 s and more). The show keeps at least half its
// quiet frame rate (the lower of the figures before and after the requests);
// the listener gets every reply, in order, and never waits for a reply to
// one of the first 2,000 requests as long as the system takes to ask once for
// the sleeping host's address (its retransmit time, 1 s unless the system is
// set otherwise; it asks some times in vain before it gives up): the replies
// to the listener leave in the frame their requests ran in, whatever waits
// for the sleeping host, and a reply held for the address would wait for
// seconds; what the sleeping host lost is told in the log with its address;
// no request is left unrun. Before, the reply sender waited in
// a blocking send once its socket's buffer was full of replies waiting for the sleeping host's
// address, for the resolution to time out: the frame rate fell from 235 to 58 fps, the listener got
// half the replies with silences of 3 s, and nothing was told about the sleeping host. (The frames
// are counted as in the request flood.)
TEST(PlayerProgram, ARequestFloodWhileAReplyHostIsSwitchedOffKeepsTheShowAndEveryReply)
{
    SleepingHost asleep;
    if (!asleep.Ready())
        GTEST_SKIP() << asleep.Why();
    const std::string asleepHost = std::string(SleepingHost::kAddress) + ":9";
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(SleepingHost::kAddress, 9));
    PlayerRun& run = remote.run;
    FrameCounter counter(run.work / "out.txt");

    // Quiet: 5 s of frames, before the requests and after them (the lower
    // figure counts: a machine that got busier meanwhile slows both).
    const auto quiet = [&] { return counter.QuietRate(); };
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    const double quietBefore = quiet();
    ASSERT_GT(quietBefore, 0.0) << run.Out();

    // 200 requests a second for 10 s, then 1,000 a second (5 every 5 ms)
    // until the sleeping host's drops are told (a minute at most), from a
    // thread of their own; the replies are read here as they come.
    const int paced = 2000;
    const int most = paced + 60 * 1000;
    const std::string toldInFrames =
        "zeOscSender::Update zelvanapioscout > " + asleepHost + " dropped ";
    std::vector<Clock::time_point> sentAt(most);
    std::atomic<bool> sending{true};
    std::atomic<bool> told{false};
    std::atomic<int> requests{0};
    remote.replies.Drain();
    counter.Mark();
    const auto begin = Clock::now();
    std::thread surface(
        [&]
        {
            for (int i = 0; i < most && (i < paced || !told); i++)
            {
                std::this_thread::sleep_until(begin +
                                              std::chrono::microseconds(5000) *
                                                  (i < paced ? i : paced + (i - paced) / 5));
                sentAt[static_cast<size_t>(i)] = Clock::now();
                remote.Send(
                    ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
                requests = i + 1;
            }
            sending = false;
        });
    std::vector<std::pair<int, Clock::time_point>> replies;
    double floodRate = -1.0;
    auto lastLook = Clock::now();
    auto lastRead = Clock::now();
    Clock::time_point sendingEnded;
    for (std::string d;;)
    {
        if (floodRate < 0.0 && !sending)
        {
            floodRate = counter.RateSinceMark();
            sendingEnded = Clock::now();
        }
        if ((floodRate >= 0.0 && replies.size() >= static_cast<size_t>(requests.load())) ||
            (floodRate >= 0.0 && Clock::now() - sendingEnded > std::chrono::seconds(30)))
            break;
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                replies.emplace_back(std::atoi(v.c_str()), Clock::now());
        if (Clock::now() - lastLook > std::chrono::milliseconds(250))
        {
            counter.Look();
            lastLook = Clock::now();
        }
        if (!told && requests >= paced && Clock::now() - lastRead > std::chrono::milliseconds(500))
        {
            told = Logged(LogLines(run), toldInFrames);
            lastRead = Clock::now();
        }
    }
    surface.join();
    ASSERT_TRUE(run.Running()) << run.Err();
    const double quietAfter = quiet();
    const double quietRate = std::min(quietBefore, quietAfter);

    // In order, and the longest wait for a reply whose request was sent.
    std::vector<int> values;
    double longestWait = 0.0;
    double longestGap = 0.0;
    for (size_t k = 0; k < replies.size(); k++)
    {
        values.push_back(replies[k].first);
        if (k == 0 || replies[k].first < 0 || replies[k].first >= paced)
            continue;
        const Clock::time_point waitedFrom =
            std::max(replies[k - 1].second, sentAt[static_cast<size_t>(replies[k].first)]);
        longestWait = std::max(
            longestWait, std::chrono::duration<double>(replies[k].second - waitedFrom).count());
        longestGap = std::max(
            longestGap,
            std::chrono::duration<double>(replies[k].second - replies[k - 1].second).count());
    }
    std::vector<int> expected(static_cast<size_t>(requests.load()));
    for (int i = 0; i < requests; i++)
        expected[static_cast<size_t>(i)] = i;

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const std::string figures =
        "quiet: " + std::to_string(quietBefore) + " fps before, " + std::to_string(quietAfter) +
        " fps after; 200 requests a second for 10 s, then 1,000 a second until told: " +
        std::to_string(floodRate) + " fps, " + std::to_string(replies.size()) + " of " +
        std::to_string(requests.load()) + " replies, longest wait for one " +
        std::to_string(longestWait) + " s, longest gap between two " + std::to_string(longestGap) +
        " s; the sleeping host's drops told in " +
        std::to_string(CountLogged(lines, asleepHost + " dropped ")) + " line(s)";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GE(floodRate, quietRate / 2) << figures;
    EXPECT_EQ(values, expected) << figures << "; " << remote.replies.DropNote();
    EXPECT_LT(longestWait, AddressAskSeconds()) << figures;
    EXPECT_TRUE(Logged(lines, "zeOscSender::Update zelvanapioscout > " + asleepHost + " dropped "))
        << figures;
    EXPECT_TRUE(Logged(lines, "OscSender UdptransmitSocket Created at" + asleepHost));
    EXPECT_FALSE(Logged(lines, "127.0.0.1:" + std::to_string(remote.replies.Port()) + " dropped "))
        << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
}

// ---- A reply host on a slow link -------------------------------------------------------------

// The default project answers two hosts: the test's listener on the loopback
// and 10.93.0.2, a tablet on a busy wireless network (a link of 1 Mbit, see
// ze_slow_host.h), whose reader reads everything. A control surface sends a
// cue of 2,200 "valueset" requests at once. Both hosts get all 2,200 replies
// in order, and the show keeps at least half its quiet frame rate (the lower
// of the figures before and after the cue) while the replies go out. Before,
// what the reply socket's buffer could not take at once was dropped: the slow
// host got some 850 of the 2,200. (The frames are counted as in the request
// flood.)
TEST(PlayerProgram, ARequestFloodAnsweredToAReplyHostOnASlowLinkReachesItWhole)
{
    SlowHost slow("1mbit");
    if (!slow.Ready())
        GTEST_SKIP() << slow.Why();
    const std::string slowHost =
        std::string(SlowHost::kAddress) + ":" + std::to_string(slow.Port());
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(SlowHost::kAddress, slow.Port()));
    PlayerRun& run = remote.run;
    // The player's replies leave from one processor, as through a network
    // device (see KeepOnOneProcessor).
    ASSERT_TRUE(KeepOnOneProcessor(run.Pid()));
    FrameCounter counter(run.work / "out.txt");
    const auto quiet = [&] { return counter.QuietRate(); };
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    const double quietBefore = quiet();
    ASSERT_GT(quietBefore, 0.0) << run.Out();

    const int requests = 2200;
    const auto farValues = [&] { return RepliedValues(slow.Reader().Got(), "alpha"); };
    remote.replies.Drain();
    counter.Mark();
    const auto begin = Clock::now();
    for (int i = 0; i < requests; i++)
        remote.Send(ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
    std::vector<std::string> near;
    size_t far = 0;
    auto lastLook = Clock::now();
    for (std::string d;
         (near.size() < static_cast<size_t>(requests) || far < static_cast<size_t>(requests)) &&
         Clock::now() - begin < std::chrono::seconds(60);)
    {
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                near.push_back(v);
        if (Clock::now() - lastLook > std::chrono::milliseconds(250))
        {
            counter.Look();
            far = farValues().size();
            lastLook = Clock::now();
        }
    }
    const double floodRate = counter.RateSinceMark();
    const double took = std::chrono::duration<double>(Clock::now() - begin).count();
    ASSERT_TRUE(run.Running()) << run.Err();
    const double quietAfter = quiet();
    const double quietRate = std::min(quietBefore, quietAfter);

    std::vector<std::string> expected;
    for (int i = 0; i < requests; i++)
        expected.push_back(std::to_string(i));
    const std::vector<std::string> farGot = farValues();

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const std::string figures =
        "quiet: " + std::to_string(quietBefore) + " fps before, " + std::to_string(quietAfter) +
        " fps after; a cue of 2,200: " + std::to_string(floodRate) + " fps for " +
        std::to_string(took) + " s; replies: " + std::to_string(near.size()) +
        " on the loopback, " + std::to_string(farGot.size()) + " on the slow link";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_EQ(near, expected) << figures << "; " << remote.replies.DropNote();
    EXPECT_EQ(farGot, expected) << figures;
    EXPECT_GE(floodRate, quietRate / 2) << figures;
    EXPECT_FALSE(Logged(lines, slowHost + " dropped ")) << figures;
    EXPECT_FALSE(Logged(lines, slowHost + " at the end: dropped ")) << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
}

// ---- A reply host switched off for a few seconds ---------------------------------------------

namespace
{

struct Absence
{
    const char* name;
    // Whether the tablet is switched off from 3 s to 9 s of the 14.
    bool away;
};

const Absence kAbsences[] = {{"Awake", false}, {"SwitchedOffFrom3To9s", true}};

void PrintTo(const Absence& absence, std::ostream* out)
{
    *out << absence.name;
}

class ReplyHostAbsence : public ::testing::TestWithParam<Absence>
{
};

} // namespace

// The default project answers two hosts: the test's listener on the loopback
// and 10.93.0.2, a tablet on the stage's network whose hardware address the
// system asks for as for any host (see FarHost in ze_slow_host.h), with a
// reader that reads everything. A control surface sends 200 "valueset"
// requests a second for 14 s. Switched off, the tablet's address is taken
// away at 3 s, its neighbour entry on this side left as it is (it goes
// stale: the system sends to the old hardware address for a while, losing
// that without a word, then asks for the address in vain and drops what it
// held), and given back at 9 s. The datagrams the system reported lost are
// told with the tablet's host and port as not reached, while it is away,
// never more than it lost (sent less what its reader got); none is told as
// not sent (its room holds far more than the absence); it gets none twice,
// and every reply of the last 3 s (the socket goes on once it is back). The
// listener gets every reply, in order, and nothing is told lost for it.
// Awake, the tablet gets every reply and nothing is told lost for either
// host. Before, the system's
// reports were not asked for: the tablet lost some 1,100 of the 2,800
// replies and not one was told.
TEST_P(ReplyHostAbsence, WhatTheSystemReportsLostIsToldAsNotReached)
{
    const bool away = GetParam().away;
    FarHost tablet("", false);
    if (!tablet.Ready())
        GTEST_SKIP() << tablet.Why();
    const std::string farHost =
        std::string(FarHost::kAddress) + ":" + std::to_string(tablet.Port());
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(FarHost::kAddress, tablet.Port()));
    PlayerRun& run = remote.run;
    const std::string liveHost = "127.0.0.1:" + std::to_string(remote.replies.Port());
    const std::string notReached =
        "zeOscSender::Update zelvanapioscout > " + farHost + " not reached: ";
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");

    // One request every 5 ms, from a thread of their own; the replies are
    // read here as they come, and the log is followed.
    const int requests = 2800;
    const auto farValues = [&]
    {
        std::vector<int> values;
        for (const std::string& v : RepliedValues(tablet.Reader().Got(), "alpha"))
            values.push_back(std::atoi(v.c_str()));
        return values;
    };
    remote.replies.Drain();
    const size_t farBefore = farValues().size();
    const auto begin = Clock::now();
    std::thread surface(
        [&]
        {
            for (int i = 0; i < requests; i++)
            {
                std::this_thread::sleep_until(begin + std::chrono::microseconds(5000) * i);
                remote.Send(
                    ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
            }
        });
    const auto seconds = [&](Clock::time_point t)
    { return std::chrono::duration<double>(t - begin).count(); };
    std::string switched;
    Clock::time_point wentAt;
    Clock::time_point backAt;
    Clock::time_point toldAt;
    bool gone = false;
    bool back = false;
    bool told = false;
    std::vector<int> near;
    auto lastLook = Clock::now();
    for (std::string d; Clock::now() - begin < std::chrono::seconds(14) ||
                        (near.size() < static_cast<size_t>(requests) &&
                         Clock::now() - begin < std::chrono::seconds(60));)
    {
        if (away && !gone && Clock::now() - begin >= std::chrono::seconds(3))
        {
            switched += tablet.Away(true);
            wentAt = Clock::now();
            gone = true;
        }
        if (away && !back && Clock::now() - begin >= std::chrono::seconds(9))
        {
            switched += tablet.Away(false);
            backAt = Clock::now();
            back = true;
        }
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                near.push_back(std::atoi(v.c_str()));
        if (!told && Clock::now() - lastLook > std::chrono::milliseconds(100))
        {
            if (log.Holds(notReached))
            {
                told = true;
                toldAt = Clock::now();
            }
            lastLook = Clock::now();
        }
    }
    surface.join();
    ASSERT_TRUE(switched.empty()) << switched;
    // The tablet's last reply, then nothing more.
    WaitUntil(
        [&]
        {
            const std::vector<int> got = farValues();
            return std::find(got.begin(), got.end(), requests - 1) != got.end();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(50));
    tablet.Reader().WaitQuiet(std::chrono::milliseconds(500), std::chrono::seconds(30));
    std::vector<int> far = farValues();
    far.erase(far.begin(), far.begin() + static_cast<long>(farBefore));
    ASSERT_TRUE(run.Running()) << run.Err();
    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);

    std::vector<int> all(static_cast<size_t>(requests));
    for (int i = 0; i < requests; i++)
        all[static_cast<size_t>(i)] = i;
    const std::set<int> farGot(far.begin(), far.end());
    const long lost = requests - static_cast<long>(farGot.size());
    const long toldNotReached = ToldLost(lines, farHost, " not reached: ");
    const long toldUnsent = ToldLost(lines, farHost, " dropped ");
    const std::string figures =
        std::string(GetParam().name) + ": the tablet got " + std::to_string(far.size()) + " of " +
        std::to_string(requests) + " replies (" + std::to_string(lost) + " lost), " +
        std::to_string(toldNotReached) + " told as not reached" +
        (told ? " (first at " + std::to_string(seconds(toldAt)) + " s)" : "") + ", " +
        std::to_string(toldUnsent) + " as not sent; the listener got " +
        std::to_string(near.size());
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);

    EXPECT_EQ(near, all) << figures << "; " << remote.replies.DropNote();
    EXPECT_EQ(far.size(), farGot.size()) << "a reply came twice; " << figures;
    EXPECT_EQ(ToldLost(lines, liveHost, " not reached: "), 0) << figures;
    EXPECT_EQ(ToldLost(lines, liveHost, " dropped "), 0) << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
    // The room holds far more than the absence: every reply was sent.
    EXPECT_EQ(toldUnsent, 0) << figures;
    if (!away)
    {
        EXPECT_EQ(std::vector<int>(farGot.begin(), farGot.end()), all) << figures;
        EXPECT_FALSE(told) << figures;
        EXPECT_EQ(toldNotReached, 0) << figures;
        return;
    }
    EXPECT_TRUE(told && toldAt > wentAt && toldAt < backAt)
        << figures << "; away from " << seconds(wentAt) << " s to " << seconds(backAt) << " s";
    EXPECT_TRUE(Logged(lines, "datagram(s) sent to it were lost after they left (the host cannot "
                              "be reached: no route to it, or it did not answer on the local "
                              "network; the system does not report every loss)"))
        << figures;
    EXPECT_GT(toldNotReached, 0) << figures;
    EXPECT_LE(toldNotReached, lost) << figures;
    std::vector<int> lastMissing;
    for (int i = requests - 600; i < requests; i++)
        if (farGot.count(i) == 0)
            lastMissing.push_back(i);
    EXPECT_EQ(lastMissing, std::vector<int>()) << "replies of the last 3 s lost; " << figures;
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ReplyHostAbsence, ::testing::ValuesIn(kAbsences),
                         [](const ::testing::TestParamInfo<Absence>& info)
                         { return std::string(info.param.name); });
