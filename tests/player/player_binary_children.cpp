// What the programs a console script starts get of the show: its standard
// descriptors and nothing more. A helper started in the background that
// outlives the show holds none of its files, pipes or sockets, so that the
// show started again on the same project while the helper lives has its
// remote control's port and answers. And none of the show's own
// descriptors is a standard one, even when it was started without them.
#ifndef ZE_TEST_EDITOR
#define ZE_TEST_EDITOR "" // not built
#endif

#include "ze_editor_program.h"
#include "ze_player_program.h"
#include "ze_processes.h"

using namespace zetest;

namespace
{

// The console script of the runs: at its 30th frame it notes that it got
// there (a file, "frame30"), and, with a helper, first starts it in the
// background: a shell script that notes its process in "helpers" and then
// becomes a long sleep.
std::string HelperScript(const fs::path& folder, bool helper)
{
    const std::string start =
        helper ? "    os.execute(\"sh '" + (folder / "helper.sh").string() + "' &\")\n" : "";
    return "local frame = 0\n"
           "function this:Init() return 0 end\n"
           "function this:Run()\n"
           "  frame = frame + 1\n"
           "  if frame == 30 then\n" +
           start + "    local f = io.open('" + (folder / "frame30").string() +
           "', 'w')\n"
           "    f:write('30')\n"
           "    f:close()\n"
           "  end\n"
           "  return 0\n"
           "end\n";
}

// The helpers the runs started, by the processes they noted; each is killed
// when the test ends, however it ends.
class Helpers
{
public:
    explicit Helpers(fs::path folder) : m_Folder(std::move(folder))
    {
        WriteFile(m_Folder / "helper.sh",
                  "echo $$ >> '" + (m_Folder / "helpers").string() + "'\nexec sleep 600\n");
    }
    ~Helpers()
    {
        for (pid_t pid : Noted())
            if (ReadProcFile(pid, "comm") == "sleep\n")
                kill(pid, SIGKILL);
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    std::vector<pid_t> Noted() const
    {
        std::vector<pid_t> pids;
        std::istringstream lines(ReadFile(m_Folder / "helpers"));
        for (long pid = 0; lines >> pid;)
            pids.push_back(static_cast<pid_t>(pid));
        return pids;
    }

    // Waits until the show's script got to its 30th frame and, with a
    // helper, until the count'th helper has become the sleep; that helper,
    // 0 without one.
    pid_t WaitForFrame30(bool helper, std::size_t count)
    {
        pid_t found = 0;
        const bool came = WaitUntil(
            [&]
            {
                if (!fs::exists(m_Folder / "frame30"))
                    return false;
                if (!helper)
                    return true;
                const std::vector<pid_t> pids = Noted();
                if (pids.size() < count || ReadProcFile(pids[count - 1], "comm") != "sleep\n")
                    return false;
                found = pids[count - 1];
                return true;
            },
            std::chrono::seconds(120), std::chrono::milliseconds(50));
        fs::remove(m_Folder / "frame30");
        EXPECT_TRUE(came) << "the script did not get to its 30th frame"
                          << (helper ? " and start its helper" : "");
        return found;
    }

private:
    fs::path m_Folder;
};

// The descriptors of the process but the standard three, each with what it
// is ("4 -> socket:[1234]").
std::string NotStandard(pid_t pid)
{
    std::string told;
    for (const auto& [fd, what] : Descriptors(pid))
        if (fd > 2)
            told += std::to_string(fd) + " -> " + what + "\n";
    return told;
}

// The editor program, in the run tree of a player run (its own copy beside
// the player's folder, as an installed editor lies), on the run's project,
// its output in a file.
class EditorRun : public EditorProgram
{
public:
    explicit EditorRun(const PlayerRun& run)
        : EditorProgram(run.work.path(), run.work / "home", run.work / "editor.txt")
    {
    }
    void Start(const fs::path& project)
    {
        EditorProgram::Start(bin, project.string(), "",
                             {{"SDL_AUDIODRIVER", "dummy"}, {"ALSOFT_DRIVERS", "null"}});
    }
};

// What runs the first show: the player or the editor; and whether its
// script starts a helper.
struct FirstShow
{
    const char* name;
    bool editor;
    bool helper;
};

const FirstShow kFirstShows[] = {{"PlayerWithAHelper", false, true},
                                 {"PlayerWithNone", false, false},
                                 {"EditorWithAHelper", true, true},
                                 {"EditorWithNone", true, false}};

class ShowAgain : public ::testing::TestWithParam<FirstShow>
{
};

void PrintTo(const FirstShow& first, std::ostream* out)
{
    *out << first.name;
}

std::string FirstShowName(const ::testing::TestParamInfo<FirstShow>& info)
{
    return info.param.name;
}

} // namespace

// The default project's console script starts a helper at its 30th frame,
// os.execute("sh helper.sh &"), as a performer starts a program beside the
// show; the show, in the player or in the editor, is ended with one
// SIGTERM. The helper then holds standard input, output and error and
// nothing else, and the player started again on the same project while the
// helper lives answers its remote control, with no failure to bind in its
// log. The controls: the same with a script that starts nothing. Before,
// the helper held the log's files, the remote control's socket and its wake
// pipe, and the next show could not bind its port and answered nothing.
TEST_P(ShowAgain, WhileTheFirstShowsHelperLivesAnswersItsRemoteControl)
{
    const FirstShow first = GetParam();
    if (first.editor && std::string(ZE_TEST_EDITOR).empty())
        GTEST_SKIP() << "the editor is not built";
#if defined(__SANITIZE_THREAD__)
    // As its own tests are: its toolkit's threads are not the system's.
    if (first.editor)
        GTEST_SKIP() << "the editor does not run under the thread sanitizer";
#endif
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    ASSERT_TRUE(GiveConsoleScript(run, HelperScript(run.work.path(), first.helper)));
    Helpers helpers(run.work.path());

    pid_t helper = 0;
    if (first.editor)
    {
        EditorRun editor(run);
        editor.Start(run.work / "data/console.zel");
        ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << editor.Output();
        helper = helpers.WaitForFrame30(first.helper, 1);
        ASSERT_FALSE(editor.Exited()) << editor.Output();
        kill(editor.pid, SIGTERM);
        ASSERT_EQ(editor.Wait(std::chrono::seconds(120)), 0) << editor.Output();
    }
    else
    {
        run.Start({"-zel", kProject});
        ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Out() << run.Err();
        helper = helpers.WaitForFrame30(first.helper, 1);
        ASSERT_TRUE(run.Running()) << run.Err();
        kill(run.Pid(), SIGTERM);
        ASSERT_EQ(run.Wait(120), 0) << run.Err();
    }
    if (HasFailure())
        return;

    if (first.helper)
    {
        ASSERT_GT(helper, 0);
        EXPECT_EQ(ReadProcFile(helper, "comm"), "sleep\n");
        const std::map<int, std::string> fds = Descriptors(helper);
        EXPECT_FALSE(fds.empty());
        EXPECT_EQ(NotStandard(helper), "") << "the helper holds more than descriptors 0-2";
    }

    // The show again, on the same project, while the helper lives.
    replies.Drain();
    run.Start({"-zel", kProject});
    EXPECT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Out() << run.Err();
    if (first.helper)
    {
        EXPECT_EQ(ReadProcFile(helper, "comm"), "sleep\n") << "the helper is gone";
    }
    // Its own helper started too, once its script got there, before it ends.
    helpers.WaitForFrame30(first.helper, 2);
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_EQ(CountLogged(LogLines(run), "could not bind to UDP port"), 0);
    EXPECT_EQ(helpers.Noted().size(), first.helper ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ShowAgain, ::testing::ValuesIn(kFirstShows), FirstShowName);

// Started with standard input, output and error closed (by a launcher that
// closes them), the player puts /dev/null there before anything else: each
// of the three is /dev/null, or the pipe of the log's room for standard
// output, its log files lie above them, and it answers its remote control.
// Before, the log's files took descriptors 0, 1 and 2, so that what a
// library wrote to standard error went into zelvanlog.txt.
TEST(PlayerProgram, StartedWithTheStandardDescriptorsClosedItKeepsNoneOfItsOwnThere)
{
    RemotePlayer player;
    PlayerRun& run = player.run;
    run.standardClosed = true;
    player.Start();
    if (HasFatalFailure())
        return;

    const std::map<int, std::string> fds = Descriptors(run.Pid());
    for (int fd = 0; fd <= 2; fd++)
    {
        ASSERT_EQ(fds.count(fd), 1u) << fd;
        EXPECT_TRUE(fds.at(fd) == "/dev/null" || fds.at(fd).rfind("pipe:[", 0) == 0)
            << fd << " -> " << fds.at(fd);
    }
    const fs::path folder = run.work / "bin/zelvanplayersdl2";
    for (const char* name : {"cout.txt", "zelvanerrors.txt", "zelvanlog.txt"})
    {
        int held = -1;
        for (const auto& [fd, what] : fds)
            if (what == (folder / name).string())
                held = fd;
        EXPECT_GT(held, 2) << name;
    }
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0);
}
