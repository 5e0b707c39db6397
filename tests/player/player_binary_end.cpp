// How the player program's show ends: by its measured run's end or by a
// signal, under a stream of requests, with the reader of its output gone or
// under nohup; and a render killed while it writes a frame, whose file the
// next start removes.
#include "ze_player_program.h"

#include "config/zeConfig.h"

using namespace zetest;

namespace
{

// How a run of the player is ended from outside.
struct Ending
{
    const char* name;
    // The signal sent once the show runs; 0: the measured run's own end.
    int signal;
};

const Ending kEndings[] = {
    {"MeasuredRun", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

class ShowEnding : public ::testing::TestWithParam<Ending>
{
};

// The endings by a signal.
class ShowSignal : public ShowEnding
{
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& info)
{
    return info.param.name;
}

// The number told right after `before` on the first line of the log that
// holds `part` too; -1 when no line does.
long LoggedCount(const std::vector<std::string>& lines, const std::string& part,
                 const std::string& before)
{
    for (const std::string& line : lines)
    {
        const size_t at = line.find(before);
        if (at != std::string::npos && line.find(part) != std::string::npos)
            return std::atol(line.c_str() + at + before.size());
    }
    return -1;
}

} // namespace

// A show whose remote control is busy to its last frame ends cleanly, however
// it ends: its measured run's last frame, an interrupt, a termination or a
// hang-up (the terminal it runs in closed). A client asks it to save its
// project as fast as it can until the program is gone; the program exits
// with 0, its log counts the requests it did not run, and the project file
// is whole. Before, the requests still waiting were
// deleted after the plug-in that built them was unloaded (the program died of
// SIGSEGV in the console's destructor), and a hang-up killed it outright.
TEST_P(ShowEnding, UnderAStreamOfRequestsExitsWithZeroAndCountsWhatWasNotRun)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.Start({"-zel", kProject}, ending.signal == 0 ? "300" : "");
    const pid_t pid = run.Pid();

    // Saves of the project: each takes a frame's share or more, so that
    // requests wait in the console at every frame's end.
    const std::string request = ZelvanRequest({"consolesave"});
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread stream(
        [&]
        {
            while (!stop)
                if (sender.SendTo(requestPort, request))
                    sent++;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
    if (ending.signal != 0)
    {
        // Once it answers, it is in its frame loop with requests coming.
        const bool answered = WaitUntil(
            [&] {
                return !run.Running() ||
                       replies.ReceiveReply("consolesave", std::chrono::milliseconds(200));
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1));
        EXPECT_TRUE(answered && run.Running()) << run.Out();
        kill(pid, ending.signal);
    }
    const int code = run.Wait(300);
    stop = true;
    stream.join();

    EXPECT_EQ(code, 0) << run.Err();
    EXPECT_GT(sent.load(), 0);
    const std::vector<std::string> lines = LogLines(run);
    const long notRun = LoggedCount(lines, " request(s) not run, dropped at the end",
                                    "zeConsole::Finish > remote control: ");
    EXPECT_GT(notRun, 0) << "requests not run, of " << sent.load() << " sent";
    // The project saved last is whole.
    zeConfig project;
    EXPECT_EQ(project.LoadConfig((run.work / "data/console.zel").c_str()), 0);
    if (ending.signal == 0)
    {
        EXPECT_NE(run.Out().find("Measured run: frames: 300 "), std::string::npos);
    }
    if (ending.signal == SIGHUP)
    {
        EXPECT_EQ(CountLogged(lines, "zelvanplayer > hang-up signal (SIGHUP): the show ends"), 1);
    }
}

// Whatever ends the show, the log holds every line it was asked to write:
// 60 requests for an object the project does not have, each refused with the
// same error, come to 60 such errors in the log file, written or folded into
// a count, once the program has ended. Before, a hang-up killed the program
// with the counts of its folded lines still untold (2 of the 60 errors in
// the log).
TEST_P(ShowSignal, EveryRefusedRequestIsInTheLog)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.Start({"-zel", kProject});
    const std::string state = ZelvanRequest({"consolegetstate"});
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Out();

    // Paced, so that none waits long; the state asked after them comes
    // once they have all run.
    const std::string refused = ZelvanRequest({"valueset", "nosuchobject", "alpha", "0", "1"});
    for (int i = 0; i < 60; i++)
    {
        ASSERT_TRUE(sender.SendTo(requestPort, refused));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    replies.Drain();
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(500));
        },
        std::chrono::seconds(60), std::chrono::milliseconds(1)));
    kill(run.Pid(), ending.signal);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_EQ(CountLogged(LogLines(run), "fxObject not found for nosuchobject"), 60);
}

// A show whose standard output goes into a pipe ("zelvanplayersdl2 ... | tee
// show.txt") goes on when the pipe's reader goes (the terminal closed) and
// ends as any show does: exit code 0 and every line in the log, which says
// once, in each file, that standard output is closed. The reader goes once
// the project has started; refused requests then make the program write on.
// Before, the first line written after the reader went killed the program
// (SIGPIPE), its log cut short at "zeConsole::Init > ScriptExeInit.".
TEST_P(ShowSignal, WithItsOutputReaderGoneEndsWithZeroAndAWholeLog)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = LoopbackSocket().Port();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    const std::string started = "zeConsole::Init > ScriptExeInit.";
    ASSERT_NE(run.ReadOutputUntil(started, std::chrono::seconds(120)).find(started),
              std::string::npos)
        << run.Err();
    run.CloseOutputReader();

    const std::string refused = ZelvanRequest({"valueset", "nosuchobject", "alpha", "0", "1"});
    const int requests = 20;
    for (int i = 0; i < requests; i++)
    {
        ASSERT_TRUE(sender.SendTo(requestPort, refused));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string state = ZelvanRequest({"consolegetstate"});
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return !run.Running() ||
                   replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(500));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)));
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), ending.signal);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    const std::string closed = "Warning! zeDebug > standard output is closed (Broken pipe)";
    EXPECT_EQ(CountLogged(lines, closed), 1);
    EXPECT_EQ(CountLogged(zetest::LogFileLines(
                              ReadFile(run.work / "bin/zelvanplayersdl2/zelvanerrors.txt")),
                          closed),
              1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), requests);
    EXPECT_EQ(CountLogged(lines, "zelvanplayer > hang-up signal (SIGHUP): the show ends"),
              ending.signal == SIGHUP ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(End, ShowEnding, ::testing::ValuesIn(kEndings), EndingName);
INSTANTIATE_TEST_SUITE_P(End, ShowSignal, ::testing::ValuesIn(kEndings + 1, std::end(kEndings)),
                         EndingName);

// A show started to ignore hang-ups (nohup) goes on when its terminal closes,
// and still ends cleanly on a termination signal.
TEST(PlayerProgram, AShowStartedUnderNohupGoesOnAfterAHangUp)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    // The program takes the ignored hang-up from the test, as from nohup.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &before);
    run.Start({"-zel", kProject});
    sigaction(SIGHUP, &before, nullptr);

    const std::string state = ZelvanRequest({"consolegetstate"});
    const auto answers = [&]
    {
        return WaitUntil(
            [&]
            {
                sender.SendTo(requestPort, state);
                return !run.Running() ||
                       replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(answers() && run.Running()) << run.Out();
    kill(run.Pid(), SIGHUP);
    replies.Drain();
    EXPECT_TRUE(answers() && run.Running());
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_EQ(CountLogged(LogLines(run), "hang-up signal"), 0);
}

namespace
{

// Whether the file holds a whole JPEG picture: its first and its last marker.
bool WholeJpeg(const fs::path& file)
{
    const std::string bytes = ReadFile(file);
    return bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 &&
           bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

// The names in the folder that hold part, sorted.
std::vector<std::string> NamesWith(const fs::path& folder, const std::string& part)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.find(part) != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

char ProcessState(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

} // namespace

// A render killed (SIGKILL) while it writes a frame leaves every frame whole
// and the frame it was writing as "NAME.tmp.PID.N" beside them; the next
// start of the project removes that file, with a line, and nothing else.
// Before, it stayed for ever: only a render into the same folder removed
// it, and each render takes the next free folder. The player is stopped
// whenever a temporary frame shows, and killed when it is still there.
TEST(PlayerProgram, TheNextStartRemovesTheFrameAKilledRenderWasWriting)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    const pid_t pid = run.Pid();
    const fs::path folder = run.work / "data/temp_render";
    remote.Send(ZelvanRequest({"consolerendersession", "JPGGOOD"}));

    std::string leftover;
    const bool caught = WaitUntil(
        [&]
        {
            if (!run.Running())
                return true;
            // A few frames first, then the next one under way.
            const std::vector<std::string> named = NamesWith(folder, "frame_");
            if (named.size() < 4 || NamesWith(folder, ".tmp.").empty())
                return false;
            kill(pid, SIGSTOP);
            if (!WaitUntil([&] { return ProcessState(pid) == 'T'; }, std::chrono::seconds(30),
                           std::chrono::milliseconds(1)))
                return false;
            const std::vector<std::string> writing = NamesWith(folder, ".tmp.");
            if (writing.size() == 1)
            {
                leftover = writing[0];
                kill(pid, SIGKILL);
                return true;
            }
            kill(pid, SIGCONT);
            return false;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
    ASSERT_TRUE(caught && !leftover.empty()) << run.Out();
    EXPECT_EQ(run.Wait(60), -1);
    const std::string prefix = ".jpg.tmp." + std::to_string(pid) + ".";
    EXPECT_NE(leftover.find(prefix), std::string::npos) << leftover;
    const std::vector<std::string> frames = NamesWith(folder, "frame_");
    ASSERT_GE(frames.size(), 2u);
    for (const std::string& name : frames)
        if (name != leftover)
        {
            EXPECT_TRUE(WholeJpeg(folder / name)) << name;
        }

    // The project starts again and plays a few frames: the killed render's
    // file goes, with a line, and every frame stays.
    run.Start({"-zel", kProject}, "30");
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_TRUE(Logged(LogLines(run),
                       "zeDataManager::Init > removed the temporary file of an ended render: "))
        << run.Out();
    EXPECT_TRUE(Logged(LogLines(run), "/temp_render/" + leftover));
    // The player's data folder is its project's folder, which ends in a
    // slash: the line names it once.
    EXPECT_FALSE(Logged(LogLines(run), "//temp_render/"));
    EXPECT_TRUE(NamesWith(folder, ".tmp.").empty());
    std::vector<std::string> whole = frames;
    whole.erase(std::remove(whole.begin(), whole.end(), leftover), whole.end());
    EXPECT_EQ(NamesWith(folder, "frame_"), whole);
}
