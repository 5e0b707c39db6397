// Floods of the default project's remote control in the player program: the
// show keeps its frame rate and its memory, the listener drops whole
// datagrams only, and the remote control answers after the flood.
#include "ze_player_program.h"

#include "ze_config_util.h"

using namespace zetest;

namespace
{

// The bytes of the program's standard output and of its log files (those
// moved aside included).
unsigned long long OutputBytes(const PlayerRun& run, std::string* sizes = nullptr)
{
    unsigned long long bytes = 0;
    std::error_code ec;
    const fs::path folder = run.work / "bin/zelvanplayersdl2";
    for (const fs::path& file :
         {fs::path(run.work / "out.txt"), fs::path(run.work / "err.txt"), folder / "cout.txt",
          folder / "cout.txt.1", folder / "zelvanlog.txt", folder / "zelvanlog.txt.1",
          folder / "zelvanerrors.txt", folder / "zelvanerrors.txt.1"})
    {
        const auto size = fs::file_size(file, ec);
        if (!ec)
        {
            bytes += size;
            if (sizes != nullptr)
                *sizes +=
                    " " + file.filename().string() + " " + std::to_string(size / 1024) + " KB";
        }
    }
    return bytes;
}

} // namespace

// A remote client floods the default project's remote control with 64 KB
// requests, as fast as it can send them, for 20 s and on until the listener
// has told a drop at its door (its requests' bound filled; with a deadline):
// settings of parameters with long or refused names, padded console
// descriptions, objects with a 64 KB configuration name, and junk. The show
// goes on (its frame rate stays at least half the quiet one, as far as a 60 Hz
// screen shows frames: the player draws unbounded here, 100-220 frames a
// second quiet, and on a busy host the sender's and the kernel's share of the
// flood took more than half of such a figure while the show still drew 56),
// its memory stays within 256 MB of the quiet figure, and the remote control
// answers after the flood before the show has drawn the frames of 5 s (what
// waits at its end is held within the listener's bounds, and run at the
// frames' share; counted in frames, a loaded machine that draws fewer of them
// takes as long as it needs). Before, the listener kept up to
// 65,536 such requests with their datagrams and the frame handled all of them
// at once: the player took gigabytes and the show stood still, its remote
// control silent for a minute after.
//
// The frames are counted from the lines a measured run prints every second;
// the memory is read from the system while the flood goes on. The flood is
// stopped early (and the test fails) should the memory grow by more than
// 1.5 GB, so that a broken build does not fill the machine.
TEST(PlayerProgram, ARequestFloodLeavesTheShowItsFrameRateMemoryAndRemoteControl)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    XConnection& x = remote.x;
    const Window window = remote.window;
    FrameCounter counter(run.work / "out.txt");
    const std::string state = ZelvanRequest({"consolegetstate"});

    // Quiet: 5 s of frames, and the memory they take.
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    counter.Mark();
    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    const double quietRate = counter.RateSinceMark();
    const unsigned long long quietBytes = OutputBytes(run);
    ASSERT_GT(quietRate, 0.0) << run.Out();

    // The flood: from a thread of its own, as fast as the socket takes them.
    const std::string pad(65000, 'x');
    const std::vector<std::string> datagrams = {
        ZelvanRequest({"valueset", "particles", pad, "0", "1"}),
        ZelvanRequest({"valueset", pad, "alpha", "0", "1"}),
        ZelvanRequest({"valueset", "particles", "texture", "0", "../../../../etc/" + pad}),
        ZelvanRequest({"consoleget", pad}),
        ZelvanRequest({"objectadd", "plainswarm", "flood", pad, "3", "", "1", "", "0"}),
        std::string(65000, '\x7f'),
    };
    for (const std::string& d : datagrams)
        ASSERT_LE(d.size(), 65507u);
    counter.Mark();
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    std::thread flood(
        [&]
        {
            for (size_t i = 0; !stop; i++)
                if (sender.SendTo(requestPort, datagrams[i % datagrams.size()]))
                    sent++;
        });
    // 20 s, and on until the listener told a drop at its door (the
    // requests' bound filled; with a deadline).
    const auto floodEnd = Clock::now() + std::chrono::seconds(20);
    bool atTheDoor = false;
    const long floodKB = PeakResidentKB(
        run, floodEnd + std::chrono::seconds(60), quietKB + 1536 * 1024,
        [&]
        {
            counter.Look();
            atTheDoor = atTheDoor || log.Holds("held their bound");
        },
        [&] { return Clock::now() >= floodEnd && atTheDoor; });
    stop = true;
    flood.join();
    const double floodRate = counter.RateSinceMark();
    ASSERT_TRUE(run.Running()) << run.Err();

    // After it: a request is answered within the frames of a few seconds
    // (those sent while the queue was still full may be dropped; one is sent
    // every 50 ms). The frames are counted from the last count told before
    // the flood's end to the first one told after the answer: a second's
    // frames or so more, at either end, than came between the two.
    replies.Drain();
    counter.Look();
    const long framesAtTheEnd = counter.frames;
    const auto after = Clock::now();
    bool answered = false;
    double answerSeconds = 0.0;
    for (int i = 0; i < 1800 && !answered && run.Running(); i++)
    {
        sender.SendTo(requestPort, state);
        answered = replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(50));
        answerSeconds = std::chrono::duration<double>(Clock::now() - after).count();
    }
    counter.Look();
    const double toldAtTheAnswer = counter.seconds;
    WaitUntil(
        [&]
        {
            counter.Look();
            return counter.seconds > toldAtTheAnswer || !run.Running();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(50));
    const long framesToTheAnswer = counter.frames - framesAtTheEnd;
    // The frames of 5 s as the show draws them once the flood is over.
    const double afterRate = counter.QuietRate();
    std::string sizes;
    const unsigned long long floodBytes = OutputBytes(run, &sizes) - quietBytes;

    const std::string figures =
        "quiet: " + std::to_string(quietRate) + " fps, " + std::to_string(quietKB / 1024) +
        " MB; flood of " + std::to_string(sent.load()) +
        " datagrams: " + std::to_string(floodRate) + " fps, up to " +
        std::to_string(floodKB / 1024) + " MB; answered " + std::to_string(answerSeconds) +
        " s after it (within " + std::to_string(framesToTheAnswer) + " frames; " +
        std::to_string(afterRate) + " fps after it); output during it " +
        std::to_string(floodBytes / 1024) + " KB (in all:" + sizes + ")";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GT(sent.load(), 1000) << figures;
    EXPECT_TRUE(atTheDoor) << "nothing dropped at the listener's door; " << figures;
    EXPECT_LE(floodKB, quietKB + 256 * 1024) << figures;
    EXPECT_GE(floodRate, std::min(quietRate, 60.0) / 2) << figures;
    EXPECT_TRUE(answered) << figures;
    EXPECT_LE(framesToTheAnswer, 5 * afterRate) << figures;
    EXPECT_LT(floodBytes, 10ull << 20) << figures;

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

namespace
{

// A big-endian 32-bit integer, as OSC writes one.
void OscInt(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// The counts of the warnings of drops at the whole bound of the listener:
// datagrams and messages, summed over the log.
std::pair<long, long> DroppedAtTheBound(const std::vector<std::string>& lines)
{
    static const std::regex told("dropped ([0-9]+) datagram\\(s\\) with ([0-9]+) message\\(s\\): "
                                 "the messages and requests waiting held their bound");
    std::pair<long, long> sum{0, 0};
    std::smatch m;
    for (const std::string& line : lines)
        if (std::regex_search(line, m, told))
        {
            sum.first += std::atol(m[1].str().c_str());
            sum.second += std::atol(m[2].str().c_str());
        }
    return sum;
}

// An immediate bundle of the messages (each an OSC message's bytes).
std::string OscBundle(const std::vector<std::string>& messages)
{
    std::string bundle;
    OscText(bundle, "#bundle");
    OscInt(bundle, 0);
    OscInt(bundle, 1);
    for (const std::string& m : messages)
    {
        OscInt(bundle, static_cast<uint32_t>(m.size()));
        bundle += m;
    }
    return bundle;
}

// A flood: the datagrams one sender sends in turn (as fast as the
// listener's socket takes them in when paced, else as fast as it can) for
// `seconds` at least, the messages the listener counts in each, and whether
// they are requests for the console (and so may fill the requests' bound).
struct Flood
{
    const char* name;
    std::vector<std::string> (*datagrams)();
    long messages;
    bool requests;
    bool paced;
    int seconds;
    // The memory the player may take beyond its quiet figure, in MB.
    long memoryMB;
};

void PrintTo(const Flood& flood, std::ostream* out)
{
    *out << flood.name;
}

// "/a" without arguments, 5,415 times.
std::vector<std::string> TinyMessageBundles()
{
    std::string tiny;
    OscText(tiny, "/a");
    OscText(tiny, ",");
    return {OscBundle(std::vector<std::string>(5415, tiny))};
}

// 64 KB requests: settings of parameters with long or refused names, padded
// console descriptions, objects with a 64 KB configuration name, and junk.
std::vector<std::string> LargeRequests()
{
    const std::string pad(65000, 'x');
    return {
        ZelvanRequest({"valueset", "particles", pad, "0", "1"}),
        ZelvanRequest({"valueset", pad, "alpha", "0", "1"}),
        ZelvanRequest({"valueset", "particles", "texture", "0", "../../../../etc/" + pad}),
        ZelvanRequest({"consoleget", pad}),
        ZelvanRequest({"objectadd", "plainswarm", "flood", pad, "3", "", "1", "", "0"}),
        std::string(65000, '\x7f'),
    };
}

// 1,100 "/zelvan EVENT" messages with the event's seven values.
std::vector<std::string> EventMessageBundles()
{
    std::vector<std::string> events;
    for (uint32_t i = 0; i < 1100; i++)
    {
        std::string m;
        OscText(m, "/zelvan");
        OscText(m, ",siiiiii");
        OscText(m, "EVENT");
        for (uint32_t v : {7u, i, 3u, 4u, 5u, 6u})
            OscInt(m, v);
        events.push_back(m);
    }
    return {OscBundle(events)};
}

// 60 messages of a 1,000-byte text each.
std::vector<std::string> LargeMessageBundles()
{
    std::string m;
    OscText(m, "/large");
    OscText(m, ",s");
    OscText(m, std::string(1000, 'y'));
    return {OscBundle(std::vector<std::string>(60, m))};
}

const Flood kFloods[] = {
    {"TinyMessageBundlesAsTheSocketTakesThem", TinyMessageBundles, 5415, false, true, 20, 64},
    {"TinyMessageBundles", TinyMessageBundles, 5415, false, false, 10, 64},
    {"LargeRequests", LargeRequests, 1, true, false, 10, 256},
    {"EventMessageBundles", EventMessageBundles, 1100, true, false, 10, 64},
    {"LargeMessageBundles", LargeMessageBundles, 60, false, false, 10, 64},
};

class PlayerFlood : public ::testing::TestWithParam<Flood>
{
};

} // namespace

// One client floods the default project's remote control from a thread of its
// own: bundles of 5,415 tiny messages for 20 s as fast as the listener's
// socket takes them in (more messages than the frames' share hands on, and
// never more than the socket holds), and for 10 s as fast as one sender can
// send, bundles of tiny messages, 64 KB requests, bundles of EVENT messages or
// of large ones; a control surface sends a stream of 2,000 DATA datagrams a
// second beside it (each a bundle of two, so that a drop of one shows in the
// counts). Each flood goes on past its time until the listener has told a drop
// at its door (its bound filled; with a deadline), so that the show is judged
// under a flood that outruns it on any machine. The show goes on (its frame
// rate stays at least half the quiet one, as far as a 60 Hz screen shows
// frames, and its memory within bounds of the quiet figure), the listener
// drops whole datagrams only, and nothing is left unhandled at the end. Paced
// on the socket, the listener drops the flood's bundles only and the system
// drops nothing: the stream arrives whole. (That flood once came at 400
// bundles a second, a rate that a fast machine's frames might keep up with and
// a slow machine's receive thread might not.) As fast as one sender sends 64
// KB datagrams over loopback, the system drops a third of them or more before
// any reader takes them, whatever the reader does with them (one that only
// reads them takes two thirds); which ones is its draw, the stream's among
// them, and it tells how many. (Where the flood's datagrams are large, the
// room they leave at the bound holds some tens of milliseconds of the stream:
// a frame that comes later than that drops some of the stream there too.)
// Before, the frames waited for the listener's lock while the receive thread
// took a whole bundle apart under it: at full rate the show fell from 235 to
// 20 frames a second. (Before that, every frame took the whole queue, and the
// stream's datagrams were dropped with the bundles.) The remote control's
// receiver publishes every message on a DATAMESSAGES outlet here, as a show's
// receiver does for its scripts. (The frames are counted and the memory read
// as in the request flood.)
TEST_P(PlayerFlood, LeavesTheShowItsFrameRateAndDropsWholeDatagramsOnly)
{
    const Flood& kind = GetParam();
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start(
        [&]
        {
            const fs::path file = remote.run.work / "data/zelvanapioscin.cfg";
            const std::string text = ReadFile(file);
            const std::string outlet = zetest::Param("outlet", "OUTLET",
                                                     "<VAL>" + zetest::D("DATAMESSAGES") +
                                                         zetest::D("MESSAGES") + "</VAL>");
            WriteFile(file, std::regex_replace(text, std::regex("<CONFIGPARAMS>"),
                                               "<CONFIGPARAMS>" + outlet));
        }));
    PlayerRun& run = remote.run;
    const int requestPort = remote.requestPort;
    FrameCounter counter(run.work / "out.txt");
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    counter.Mark();
    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    const double quietRate = counter.RateSinceMark();
    ASSERT_GT(quietRate, 0.0) << run.Out();

    const std::vector<std::string> datagrams = kind.datagrams();
    for (const std::string& d : datagrams)
        ASSERT_LE(d.size(), 65507u);

    counter.Mark();
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::atomic<long> streamed{0};
    // What the listener tells from here on.
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    // Paced: a few datagrams at most wait in the socket's buffer.
    std::unique_ptr<SocketPacedFlood> paced;
    LoopbackSocket flooder;
    std::thread flood;
    if (kind.paced)
        paced = std::make_unique<SocketPacedFlood>(requestPort, datagrams, 512 << 10);
    else
        flood = std::thread(
            [&]
            {
                for (size_t i = 0; !stop; i++)
                    if (flooder.SendTo(requestPort, datagrams[i % datagrams.size()]))
                        sent++;
            });
    std::thread stream(
        [&]
        {
            auto next = Clock::now();
            while (!stop)
            {
                std::vector<std::string> faders;
                for (const char* fader : {"fader", "fader2"})
                {
                    std::string data;
                    OscText(data, "/zelvan");
                    OscText(data, ",ssi");
                    OscText(data, "DATA");
                    OscText(data, fader);
                    OscInt(data, static_cast<uint32_t>(streamed.load()));
                    faders.push_back(data);
                }
                if (remote.sender.SendTo(requestPort, OscBundle(faders)))
                    streamed++;
                next += std::chrono::microseconds(500);
                std::this_thread::sleep_until(next);
            }
        });
    // The flood's time, and on until the listener told a drop at its door.
    const auto floodStart = Clock::now();
    const auto floodTime = floodStart + std::chrono::seconds(kind.seconds);
    const auto floodDeadline = floodTime + std::chrono::seconds(60);
    bool atTheDoor = false;
    const long floodKB = PeakResidentKB(
        run, floodDeadline, quietKB + 1024 * 1024,
        [&]
        {
            counter.Look();
            remote.replies.Drain();
            atTheDoor = atTheDoor || log.Holds("held their bound");
        },
        [&] { return Clock::now() >= floodTime && atTheDoor; });
    const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
    stop = true;
    if (paced)
        paced->Stop();
    if (flood.joinable())
        flood.join();
    stream.join();
    if (paced)
        sent = paced->Sent();
    const double floodRate = counter.RateSinceMark();
    ASSERT_TRUE(run.Running()) << run.Err();

    // What waits is handed on within seconds; then the show ends.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const auto [dropped, messages] = DroppedAtTheBound(lines);
    const int system = CountLogged(lines, "the system dropped");
    // Of the datagrams dropped at the bound, those of the stream (two
    // messages each); a part left over would be no whole datagram.
    const long streamDropped = (kind.messages * dropped - messages) / (kind.messages - 2);
    const long partDropped = (kind.messages * dropped - messages) % (kind.messages - 2);

    const std::string figures =
        std::string(kind.name) + ": quiet: " + std::to_string(quietRate) + " fps, " +
        std::to_string(quietKB / 1024) + " MB; flood of " + std::to_string(floodSeconds) + " s, " +
        std::to_string(sent.load()) + " datagrams beside " + std::to_string(streamed.load()) +
        " DATA datagrams: " + std::to_string(floodRate) + " fps, up to " +
        std::to_string(floodKB / 1024) + " MB; dropped at the bound " + std::to_string(dropped) +
        " datagram(s) with " + std::to_string(messages) + " message(s) (" +
        std::to_string(streamDropped) + " of the stream); " + std::to_string(system) +
        " warning(s) of the system's drops";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_TRUE(atTheDoor) << "nothing dropped at the listener's door; " << figures;
    if (!kind.paced)
    {
        EXPECT_GT(sent.load(), 200 * kind.seconds) << figures;
    }
    EXPECT_GT(streamed.load(), 1000 * kind.seconds) << figures;
    EXPECT_GE(floodRate, std::min(quietRate, 60.0) / 2) << figures;
    EXPECT_LE(floodKB, quietKB + kind.memoryMB * 1024) << figures;
    // Only whole datagrams were dropped, and paced on the socket only the
    // flood's: the stream arrives whole.
    EXPECT_EQ(partDropped, 0) << figures;
    EXPECT_GE(streamDropped, 0) << figures;
    if (kind.paced)
    {
        EXPECT_EQ(streamDropped, 0) << figures;
        EXPECT_EQ(system, 0) << figures;
    }
    if (!kind.requests)
    {
        EXPECT_EQ(CountLogged(lines, "held their bound of 4 MB"), 0) << figures;
    }
    EXPECT_EQ(CountLogged(lines, "message(s) not handled"), 0) << figures;
}

INSTANTIATE_TEST_SUITE_P(Floods, PlayerFlood, ::testing::ValuesIn(kFloods),
                         [](const ::testing::TestParamInfo<Flood>& info)
                         { return std::string(info.param.name); });
