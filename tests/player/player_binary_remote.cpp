// The default project's remote control as a performer uses it in the player
// program: refused requests neither forge log lines nor fill the log, cues
// from a control surface are applied whole and in order, and faders, played
// live or recorded into a session, take little memory.
#include "ze_player_program.h"

using namespace zetest;

namespace
{

// Sends a request that changes something (it starts, stops or sets) once,
// after the remote control has answered a question sent after whatever came
// before it (so that the request meets no queue still full of earlier
// ones), and waits for a reply holding `text`, generously for a loaded
// machine: whether one came. Sent again while its reply is on its way, such
// a request would do what it does a second time: a take started twice is
// stopped.
bool SendOnceAndWaitForReply(LoopbackSocket& sender, int port, LoopbackSocket& replies,
                             const std::string& request, const std::string& text)
{
    if (!WaitForRemoteControl(sender, port, replies) || !sender.SendTo(port, request))
        return false;
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < end)
        if (replies.Receive(std::chrono::milliseconds(100)).find(text) != std::string::npos)
            return true;
    return false;
}

size_t Replies(const std::vector<std::string>& datagrams, const std::string& action)
{
    std::string word;
    OscText(word, action);
    return static_cast<size_t>(std::count_if(datagrams.begin(), datagrams.end(),
                                             [&](const std::string& d)
                                             { return d.find(word) != std::string::npos; }));
}

} // namespace

// Requests the player refuses, as a remote client may send them. A label
// holding a line feed, a forged line and a terminal code (sent by liblo's
// oscsend, when it is there) is written on one line, escaped, in every
// target. A cycle of refusals over 140 unknown labels (280 lines of the log,
// more than a table of a fixed 256 recent lines held) is written twice a
// line and then counted: the log grows by kilobytes, not by a line a
// request.
TEST(PlayerProgram, RefusedRequestsNeitherForgeLogLinesNorFillTheLog)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    run.Start({"-zel", kProject}, "1000000000");
    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    const std::string state = ZelvanRequest({"consolegetstate"});
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Out();

    const std::string forged = "river\\nError! forged line\\x1b[2J";
    if (!Shell("command -v oscsend").empty())
        Shell("oscsend 127.0.0.1 " + std::to_string(requestPort) +
              " /zelvan sssss valueset \"$(printf 'river\\nError! forged line\\033[2J')\" images 0 "
              "x.png");
    else
        sender.SendTo(requestPort, ZelvanRequest({"valueset", "river\nError! forged line\x1b[2J",
                                                  "images", "0", "x.png"}));

    // 20 rounds at 600 requests a second; a last request marks the end.
    const int labels = 140;
    const int requests = labels * 20;
    const auto start = Clock::now();
    for (int i = 0; i < requests; i++)
    {
        sender.SendTo(requestPort,
                      ZelvanRequest({"valueset", "nosuchlabel" + std::to_string(i % labels),
                                     "alpha", "0", "1"}));
        std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / 600));
    }
    const fs::path folder = run.work / "bin/zelvanplayersdl2";
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort,
                          ZelvanRequest({"valueset", "endofcycle", "alpha", "0", "1"}));
            return ReadFile(folder / "zelvanlog.txt").find("endofcycle") != std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(500)));

    for (const fs::path& file :
         {folder / "zelvanlog.txt", folder / "zelvanerrors.txt", fs::path(run.work / "out.txt")})
    {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.find("\nError! forged line"), std::string::npos);
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
        EXPECT_NE(text.find(forged), std::string::npos);
        // Each line of the cycle is written a few times at most (a loaded
        // machine may hold a frame's requests past the second in which a
        // line comes back), never once a request (20 times a line).
        std::set<std::string> distinct;
        size_t written = 0;
        size_t from = 0;
        for (size_t end = text.find('\n'); end != std::string::npos;
             from = end + 1, end = text.find('\n', from))
        {
            const std::string line = text.substr(from, end - from);
            if (line.find("nosuchlabel") != std::string::npos)
            {
                distinct.insert(line);
                written++;
            }
        }
        // Standard output may have been left some of them (its bound).
        if (file.filename() != "out.txt")
        {
            EXPECT_GE(distinct.size(), static_cast<size_t>(labels));
        }
        EXPECT_LE(distinct.size(), static_cast<size_t>(4 * labels));
        EXPECT_LE(written, 8 * distinct.size()) << distinct.size() << " lines";
    }

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// What a performer sends from a control surface lands whole and in order on
// the real player: 40 fader moves right after a save (the save is slow), a
// cue of 1,000 small settings of 8 parameters, and 50 picture changes at
// once. Before, the console kept 32 requests waiting and dropped the rest,
// and the listener handed on 16 a frame: 32 of the 40 were applied, about
// half the cue, 33 of the pictures. The deadlines are generous (a loaded
// machine, a sanitizer); the figures (seconds from the last request sent to
// its reply) are printed, and measured in the console benchmark.
TEST(PlayerProgram, CuesFromAControlSurfaceAreAppliedWholeAndInOrder)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    remote.replies.Drain();
    std::string figures;
    const auto since = [](Clock::time_point t)
    { return std::to_string(std::chrono::duration<double>(Clock::now() - t).count()); };

    // Each burst is sent from a thread of its own while the replies are read
    // here; the deadline runs from the last request sent.
    Clock::time_point sent;

    // A save, then 40 moves of one fader: every one applied, in order.
    {
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                remote.Send(ZelvanRequest({"consolesave"}));
                for (int i = 0; i < 40; i++)
                    remote.Send(
                        ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all)
            { return RepliedValues(all, "alpha").size() >= 40; },
            std::chrono::seconds(60));
        figures += "save and 40: last after " + since(sent) + " s; ";
        EXPECT_EQ(Replies(got, "consolesave"), 1u) << remote.replies.DropNote();
        std::vector<std::string> expected;
        for (int i = 0; i < 40; i++)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(RepliedValues(got, "alpha"), expected) << remote.replies.DropNote();
    }

    // A cue of 1,000 settings of 8 parameters: all applied, in order, each
    // parameter at its cue value.
    {
        const char* const params[] = {"alpha",   "sizex",     "sizey",  "sizez",
                                      "gravity", "viscosity", "maxage", "fadein"};
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                for (int i = 0; i < 1000; i++)
                    remote.Send(ZelvanRequest(
                        {"valueset", "particles", params[i % 8], "0", std::to_string(1000 + i)}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all) { return Replies(all, "valueget") >= 1000; },
            std::chrono::seconds(60));
        figures += "cue of 1000: last after " + since(sent) + " s; ";
        EXPECT_EQ(Replies(got, "valueget"), 1000u) << remote.replies.DropNote();
        for (int p = 0; p < 8; p++)
        {
            std::vector<std::string> expected;
            for (int i = p; i < 1000; i += 8)
                expected.push_back(std::to_string(1000 + i));
            EXPECT_EQ(RepliedValues(got, params[p]), expected)
                << params[p] << "; " << remote.replies.DropNote();
        }
    }

    // 50 picture changes at once: all applied, the last one stays.
    {
        const char* const pictures[] = {"icons/play32.png", "icons/pause32.png",
                                        "icons/joystick32.png", "icons/screenshot32.png"};
        std::vector<std::string> expected;
        for (int i = 0; i < 50; i++)
            expected.push_back(pictures[i % 4]);
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                for (const std::string& picture : expected)
                    remote.Send(ZelvanRequest({"valueset", "particles", "texture", "0", picture}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all)
            { return RepliedValues(all, "texture").size() >= 50; },
            std::chrono::seconds(60));
        figures += "50 pictures: last after " + since(sent) + " s";
        EXPECT_EQ(RepliedValues(got, "texture"), expected) << remote.replies.DropNote();
    }
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    const std::string log = ReadFile(remote.run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    EXPECT_EQ(log.find("held their bound"), std::string::npos);
    EXPECT_EQ(log.find("the system dropped"), std::string::npos);

    remote.x.Close(remote.window);
    EXPECT_EQ(remote.run.Wait(60), 0) << remote.run.Err();
}

// Eight faders of a control surface set the default project's "gravity" (a
// FUNCTION parameter of its particles) 60 times a second each for 30 s: the
// player's memory stays within 16 MB of its quiet figure, and the last value
// set arrives. Before, every value set kept the function built for its text
// until the project ended, some 9 KB a request: over 130 MB in these 30 s.
// Requests beyond the console's queue may be dropped; that does not matter
// here.
TEST(PlayerProgram, FadersOnAFunctionParameterLeaveTheMemoryFlat)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    XConnection& x = remote.x;
    const Window window = remote.window;
    const pid_t pid = run.Pid();

    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));

    const auto fadersEnd = Clock::now() + std::chrono::seconds(30);
    Faders faders(sender, requestPort, fadersEnd);
    // The replies are not looked at: they are read so that none waits.
    const long fadersKB =
        PeakResidentKB(run, fadersEnd, quietKB + 1024 * 1024, [&] { replies.Drain(); });
    faders.Stop();
    const long sent = faders.Sent();
    ASSERT_TRUE(run.Running()) << run.Err();

    // The last value set arrives: sent once the faders' requests are
    // through, its reply waited for.
    replies.Drain();
    const std::string last = "0.054321";
    const bool arrived = SendOnceAndWaitForReply(
        sender, requestPort, replies,
        ZelvanRequest({"valueset", "particles", "gravity", "0", last}), "'v':'" + last + "'");
    const long afterKB = ResidentKB(pid);

    const std::string figures = "quiet: " + std::to_string(quietKB / 1024) + " MB; " +
                                std::to_string(sent) + " requests in 30 s: up to " +
                                std::to_string(fadersKB / 1024) + " MB; after them " +
                                std::to_string(afterKB / 1024) + " MB";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GT(sent, 8 * 60 * 25) << figures;
    EXPECT_LE(fadersKB, quietKB + 16 * 1024) << figures;
    EXPECT_LE(afterKB, quietKB + 16 * 1024) << figures;
    EXPECT_TRUE(arrived) << figures;

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The same eight faders for 20 s while the console records a session: each
// value set is a key. The player's memory grows by at most 32 MB while it
// records, and stays so once the take is stopped (which saves it and renders
// it) and back to live; the saved take holds a key for each value set that
// arrived. Before, a key took some 12.5 KB and kept it: 20 s took 120 MB and
// more, and the save added its own copy of the keys.
TEST(PlayerProgram, FadersRecordedIntoASessionTakeLittleMemory)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    const std::string record = ZelvanRequest({"consolerecordsession"});
    const std::string file = run.work / "data/sesion.zes";

    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(
        SendOnceAndWaitForReply(sender, requestPort, replies, record, "consolerecordsession"));

    const auto fadersEnd = Clock::now() + std::chrono::seconds(20);
    Faders faders(sender, requestPort, fadersEnd);
    const long recordingKB =
        PeakResidentKB(run, fadersEnd, quietKB + 1024 * 1024, [&] { replies.Drain(); });
    faders.Stop();
    const long sent = faders.Sent();
    ASSERT_TRUE(run.Running()) << run.Err();

    // Stopped: the take is saved, then rendered until the render is stopped
    // in its turn.
    replies.Drain();
    ASSERT_TRUE(
        SendOnceAndWaitForReply(sender, requestPort, replies, record, "consolerecordsession"));
    int keys = 0;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            const std::string text = ReadFile(file);
            keys = 0;
            for (size_t p = text.find("<zeDataSessionKey "); p != std::string::npos;
                 p = text.find("<zeDataSessionKey ", p + 1))
                keys++;
            return keys > 8 * 60 * 10;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(200)));
    const long savedKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(3));
    replies.Drain();
    ASSERT_TRUE(
        SendOnceAndWaitForReply(sender, requestPort, replies, record, "consolerecordsession"));
    const long afterKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(2));

    const std::string figures =
        "quiet: " + std::to_string(quietKB / 1024) + " MB; " + std::to_string(sent) +
        " requests in 20 s, " + std::to_string(keys) + " keys: up to " +
        std::to_string(recordingKB / 1024) + " MB recording, " + std::to_string(savedKB / 1024) +
        " MB saved and rendering, " + std::to_string(afterKB / 1024) + " MB after";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_LE(keys, sent) << figures;
    EXPECT_LE(recordingKB, quietKB + 32 * 1024) << figures;
    EXPECT_LE(savedKB, quietKB + 32 * 1024) << figures;
    EXPECT_LE(afterKB, quietKB + 32 * 1024) << figures;

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}
