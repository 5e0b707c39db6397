// Sending to a host on the local network that does not answer (a tablet that
// went to sleep; see ze_sleeping_host.h), from the frame thread: no send
// waits for the system's address resolution, the datagrams neither the
// system nor the host's room can take are counted and told with their host
// and why, and another host gets every datagram, in order. Before, the socket
// sent with a blocking send: once its buffer was full of datagrams waiting
// for the address, each send waited for the resolution to time out, a second
// or more, and every host waited with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "zeOscNet.h"
#include "zeOscTransmitSocket.h"
#include "ze_osc_loopback.h"
#include "ze_osc_test_util.h"
#include "ze_sleeping_host.h"

namespace
{

using Clock = std::chrono::steady_clock;

// A send or frame that took this long waited: a non-blocking send takes
// microseconds, the system's address resolution a second or more.
const double kWaited = 0.5;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

unsigned long Address(const char* dotted)
{
    unsigned long address = 0;
    EXPECT_TRUE(zeOscResolveHost(dotted, address)) << dotted;
    return address;
}

// The datagram number i: its number, padded to a reply's usual size.
std::string Numbered(int i)
{
    std::string d = "n" + std::to_string(i) + ";";
    d.resize(160, '.');
    return d;
}

// The numbers of the datagrams that came, in order of arrival.
std::vector<int> Numbers(const std::vector<std::string>& got)
{
    static const std::regex number("n([0-9]+);");
    std::vector<int> numbers;
    std::smatch m;
    for (const std::string& d : got)
        if (std::regex_search(d, m, number))
            numbers.push_back(std::atoi(m[1].str().c_str()));
    return numbers;
}

std::vector<int> Sequence(int n)
{
    std::vector<int> all(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        all[static_cast<size_t>(i)] = i;
    return all;
}

// The datagrams told as not sent to the host in the lines, added up, and the
// number of lines that told them.
long Told(const std::vector<std::string>& lines, const std::string& host, int* tellings = nullptr)
{
    long told = 0;
    for (const std::string& line : lines)
    {
        const size_t at = line.find(host + " dropped ");
        const size_t end = line.find(host + " at the end: dropped ");
        if (at != std::string::npos && line.find("could not be sent (") != std::string::npos)
        {
            told += std::atol(line.c_str() + at + host.size() + 9);
            if (tellings != nullptr)
                (*tellings)++;
        }
        else if (end != std::string::npos)
            told += std::atol(line.c_str() + end + host.size() + 21);
    }
    return told;
}

// The socket itself: datagrams as fast as it takes them to the host that
// does not answer and to a listener on the loopback, one after the other, at
// least 2,000 and until the sleeping host's room is full (the system holds
// what it can while it asks for the address, the room the rest). No send
// waits; the datagrams past the room are refused at once, counted, and given
// with why (the system's send buffer is full, and so is the room); the
// listener gets every datagram in order.
TEST(SleepingHostSocket, SendsNeverWaitAndWhatTheSystemCannotTakeIsCounted)
{
    zetest::SleepingHost asleep;
    if (!asleep.Ready())
        GTEST_SKIP() << asleep.Why();
    zetest::LoopbackSocket listener;
    ASSERT_TRUE(listener.Bound());
    zeOscTransmitSocket dead(Address(zetest::SleepingHost::kAddress), 9);
    zeOscTransmitSocket live(Address("127.0.0.1"), listener.Port());
    EXPECT_TRUE(dead.Connected());

    long refused = 0;
    double longest = 0.0;
    std::vector<std::string> got;
    int n = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (; n < 2000 || (refused == 0 && Clock::now() < deadline); n++)
    {
        const std::string d = Numbered(n);
        for (zeOscTransmitSocket* socket : {&dead, &live})
        {
            const auto start = Clock::now();
            const bool taken = socket->Send(d.data(), d.size());
            longest = std::max(longest, Seconds(Clock::now() - start));
            if (socket == &dead && !taken)
                refused++;
            if (socket == &live)
            {
                EXPECT_TRUE(taken) << n;
            }
        }
        for (std::string r; listener.Receive(r, std::chrono::milliseconds(0));)
            got.push_back(r);
    }
    for (std::string r; got.size() < static_cast<size_t>(n) && listener.Receive(r);)
        got.push_back(r);

    EXPECT_LT(longest, kWaited) << "the longest send took " << longest << " s";
    ASSERT_GT(refused, 0) << "the room took all " << n << " datagrams for the sleeping host";
    EXPECT_GT(n, static_cast<int>(zeOscTransmitSocket::RoomBytes / (Numbered(0).size() + 4)))
        << "the room held fewer datagrams than its bound";
    EXPECT_EQ(dead.Unsent(), refused);
    std::string why;
    EXPECT_EQ(dead.TakeUnsent(false, why), refused);
    EXPECT_NE(why.find("the system's send buffer is full, and so is the sender's room"),
              std::string::npos)
        << why;
    EXPECT_EQ(dead.Unsent(), 0);
    EXPECT_EQ(live.Unsent(), 0);
    EXPECT_EQ(live.Waiting(), 0);
    EXPECT_EQ(Numbers(got), Sequence(n)) << listener.DropNote();
}

// A reply as the console posts it for the sender: one text.
void PostReply(zeEventList* events, zeDatas& reply, const std::string& text)
{
    reply.Empty();
    reply.Add(zeData(zeText0(text.c_str())));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                            ZE_DATAMESSAGE, &reply));
}

// The OSC sender with two hosts, the listener on the loopback and the host
// that does not answer, sends 20 replies a frame for at least 100 frames,
// some 3 s, and on until what the sleeping host lost was told in the frames
// (once its room is full, some 10 s). No frame waits; the listener gets
// every reply in order; what the sleeping host lost is told with its host and
// why, at most once a second, and the rest at the end: the datagrams that
// could not be sent, and apart from them those the system held while it
// asked for the host's address in vain and reported lost (some of them),
// never more in all than were sent to it.
TEST(SleepingHostSender, AHostThatDoesNotAnswerCostsTheOtherHostNothing)
{
    zetest::SleepingHost asleep;
    if (!asleep.Ready())
        GTEST_SKIP() << asleep.Why();
    zetest::LoopbackSocket listener;
    ASSERT_TRUE(listener.Bound());
    zetest::DeviceRig rig;
    const std::string host = std::string(zetest::SleepingHost::kAddress) + ":9";
    zeIODevice* device =
        rig.Make("oscsender", "oscout",
                 zetest::Param("hosts", "TEXT",
                               zetest::Host("127.0.0.1", listener.Port()) +
                                   zetest::Host(zetest::SleepingHost::kAddress, 9)),
                 110);
    ASSERT_NE(device, nullptr);
    zetest::TakeLog();

    zeEventList* events = rig.Events();
    const int perFrame = 20;
    std::vector<zeDatas> replies(perFrame);
    std::vector<std::string> got;
    std::vector<std::string> lines;
    double longest = 0.0;
    const auto begin = Clock::now();
    int frames = 0;
    for (int f = 0;
         f < 100 || (Told(lines, host) == 0 && Clock::now() - begin < std::chrono::seconds(60));
         f++, frames++)
    {
        for (int r = 0; r < perFrame; r++)
            PostReply(events, replies[static_cast<size_t>(r)], Numbered(f * perFrame + r));
        const auto start = Clock::now();
        rig.Frame();
        longest = std::max(longest, Seconds(Clock::now() - start));
        events->Finish();
        for (const std::string& line : zetest::TakeLog())
            lines.push_back(line);
        for (std::string d; listener.Receive(d, std::chrono::milliseconds(0));)
            got.push_back(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const double elapsed = Seconds(Clock::now() - begin);
    for (std::string d; got.size() < static_cast<size_t>(frames * perFrame) && listener.Receive(d);)
        got.push_back(d);
    int tellings = 0;
    const long toldInFrames = Told(lines, host, &tellings);
    device->Finish();
    const std::vector<std::string> end = zetest::TakeLog();

    EXPECT_LT(longest, kWaited) << "the longest frame took " << longest << " s";
    EXPECT_EQ(Numbers(got), Sequence(frames * perFrame)) << listener.DropNote();
    EXPECT_GT(toldInFrames, 0);
    EXPECT_TRUE(zetest::Logged(lines, "zeOscSender::Update oscout > " + host + " dropped "));
    EXPECT_TRUE(zetest::Logged(lines, "datagram(s) that could not be sent (the system's send "
                                      "buffer is full, and so is the sender's room"));
    EXPECT_LE(tellings, static_cast<int>(elapsed) + 1) << "told more often than once a second";
    EXPECT_EQ(Told(lines, "127.0.0.1:" + std::to_string(listener.Port())), 0);
    // What was told in the frames and at the end is what was lost: the end
    // tells the rest (or nothing, when all was told).
    const long toldAtEnd = Told(end, host);
    EXPECT_TRUE(toldAtEnd == 0 ||
                zetest::Logged(end, "zeOscSender::Finish oscout > " + host + " at the end: "))
        << toldAtEnd;

    EXPECT_TRUE(zetest::Logged(lines, "zeOscSender::Update oscout > " + host + " not reached: "));
    EXPECT_TRUE(zetest::Logged(lines, "datagram(s) sent to it were lost after they left (the "
                                      "host cannot be reached: no route to it, or it did not "
                                      "answer on the local network; the system does not report "
                                      "every loss)"));
    const long notReached = zetest::ToldLost(lines, host, " not reached: ") +
                            zetest::ToldLost(end, host, " not reached: ");
    EXPECT_LE(toldInFrames + toldAtEnd + notReached, frames * perFrame)
        << toldInFrames + toldAtEnd << " not sent, " << notReached << " not reached";
    EXPECT_EQ(
        zetest::ToldLost(lines, "127.0.0.1:" + std::to_string(listener.Port()), " not reached: "),
        0);
}

} // namespace
