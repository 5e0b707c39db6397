// The player program's standard output: a reader that stops reading holds up
// no request, a console script's printed and written lines come whole, in
// order and at once into a pipe, a terminal or a file, a script's child
// outlives the show and writes on where standard output goes, through a
// small carrier that holds nothing of the player and that an interrupt in
// the show's terminal does not end, and a standard output that refuses
// writes is told once.
#include "ze_player_program.h"
#include "ze_processes.h"

using namespace zetest;

namespace
{

// A console script that prints a line every `printEvery` frames
// ("lua-print", the frame's number, the second it was printed and `pad`
// letters p, tab-separated) and traces one every `traceEvery` frames (0:
// never), on its line 6.
std::string PrintingScript(int printEvery, int traceEvery, int pad = 60)
{
    const std::string traced =
        traceEvery > 0 ? "frame % " + std::to_string(traceEvery) + " == 0" : std::string("false");
    return "local frame = 0\n"
           "function this:Init() return 0 end\n"
           "function this:Run()\n"
           "  frame = frame + 1\n"
           "  if frame % " +
           std::to_string(printEvery) + " == 0 then print(\"lua-print\", frame, os.time(), " +
           "string.rep(\"p\", " + std::to_string(pad) + ")) end\n" + "  if " + traced +
           " then trace(\"traced \" .. frame) end\n"
           "  return 0\n"
           "end\n";
}

} // namespace

// Standard output into a pipe whose reader reads 3,000 bytes and then stops
// reading without closing it (a "| less" left on its first page, a terminal
// held with Ctrl-S), while refused requests write some 500 KB of log: every
// value set and "consoleget" is answered while the reader is stopped, and
// when it reads again it gets the count of the lines left out, which the
// log file has too with every refusal. Before, once some 64 KB had gone into
// the pipe, the frame loop waited in the write and the requests after it
// went unanswered. The same with a console script that prints a line and
// traces one every frame: before, its trace waited in the frame for the
// stopped reader, and 1 of 30 "consoleget" was answered.
class StoppedOutputReader : public ::testing::TestWithParam<bool>
{
};

TEST_P(StoppedOutputReader, HoldsUpNoRequest)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    if (GetParam())
    {
        ASSERT_TRUE(GiveConsoleScript(run, PrintingScript(1, 1)));
    }
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    ASSERT_GE(run.ReadOutput(3000, std::chrono::seconds(120)).size(), 3000u) << run.Err();
    // The reader stops here.
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Err();

    // Each refusal writes two lines of some 950 bytes (the label, then the
    // refusal naming it), none the same.
    const std::string pad(900, 'x');
    const int rounds = 30;
    const int refusals = 10;
    const std::string valueSet = ZelvanRequest({"valueset", "particles", "gravity", "0", "0.5"});
    const std::string consoleGet = ZelvanRequest({"consoleget"});
    int valueAnswers = 0;
    int consoleAnswers = 0;
    for (int r = 0; r < rounds && run.Running(); r++)
    {
        for (int i = 0; i < refusals; i++)
            sender.SendTo(
                requestPort,
                ZelvanRequest({"valueset", "nosuchobject" + std::to_string(r * refusals + i) + pad,
                               "alpha", "0", "1"}));
        const bool value = sender.SendTo(requestPort, valueSet) &&
                           replies.ReceiveReply("valueget", std::chrono::seconds(30));
        const bool console = sender.SendTo(requestPort, consoleGet) &&
                             replies.ReceiveReply("consoleget", std::chrono::seconds(30));
        valueAnswers += value ? 1 : 0;
        consoleAnswers += console ? 1 : 0;
        if (!value && !console)
            break;
    }
    EXPECT_EQ(valueAnswers, rounds);
    EXPECT_EQ(consoleAnswers, rounds);
    ASSERT_TRUE(run.Running()) << run.Err();

    // The reader reads again: the lines that waited, then, with the next
    // lines, the count of those left out.
    const std::string told = "(standard output was not read: ";
    const std::string another = ZelvanRequest({"valueset", "nosuchreader", "alpha", "0", "1"});
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, another);
            return run.ReadOutput(1 << 20, std::chrono::milliseconds(100)).find(told) !=
                   std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)));
    const std::string out = run.ReadOutput(1 << 20, std::chrono::milliseconds(100));
    const size_t at = out.find(told);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::atol(out.c_str() + at + told.size()), 0) << out.substr(at, 200);
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    EXPECT_GE(CountLogged(lines, told), 1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), rounds * refusals);
    if (GetParam())
    {
        EXPECT_NE(out.find("\nscript: traced "), std::string::npos);
    }
    // What the script printed stays out of the log.
    EXPECT_EQ(CountLogged(lines, "lua-print"), 0);
    EXPECT_EQ(CountLogged(lines, "traced "), 0);
}

static std::string StoppedOutputReaderName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithAScriptPrintingEveryFrame" : "LogLinesOnly";
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, StoppedOutputReader, ::testing::Values(false, true),
                         StoppedOutputReaderName);

// Ends the run with a termination signal, following its output (follow
// reads what comes within the time it is given) until it has ended; its exit
// code.
int EndFollowing(PlayerRun& run, const std::function<void(std::chrono::milliseconds)>& follow)
{
    kill(run.Pid(), SIGTERM);
    WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(20));
            return !run.Running();
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
    follow(std::chrono::milliseconds(100));
    return run.Wait(120);
}

// A console script's lines: a short print every tenth frame; or a print
// every fifth frame and a trace every seventh.
struct ScriptLines
{
    const char* name;
    int printEvery;
    int traceEvery;
    int pad;
};

const ScriptLines kScriptLines[] = {{"ShortPrints", 10, 0, 10}, {"PrintsAndTraces", 5, 7, 60}};

class ScriptOutput : public ::testing::TestWithParam<ScriptLines>
{
};

static std::string ScriptLinesName(const ::testing::TestParamInfo<ScriptLines>& info)
{
    return info.param.name;
}

// A console script prints (and traces) while a control surface's faders set
// a value 480 times a second (each setting writes a line of the log),
// standard output into a pipe read at once: every printed and traced line
// comes whole, none cut by a line of the log, none lost, in order, each
// within two seconds of the second it was printed in, while the show runs.
// Before, printed lines came cut in two with log lines inside them (36-69
// of 1,000), and short ones came only when 4 KB of them had been printed,
// or at the end (the C stream held them; a trace flushed it).
TEST_P(ScriptOutput, ComesWholeInOrderAndAtOnceAmongTheLogsLines)
{
    const ScriptLines lines = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    ASSERT_TRUE(
        GiveConsoleScript(run, PrintingScript(lines.printEvery, lines.traceEvery, lines.pad)));
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});

    // Each line read with the second it came in.
    std::vector<std::pair<std::string, std::time_t>> arrived;
    size_t taken = 0;
    int printed = 0;
    const auto follow = [&](std::chrono::milliseconds within)
    {
        const std::string& out = run.ReadOutput(1 << 20, within);
        const std::time_t now = std::time(nullptr);
        for (size_t end = out.find('\n', taken); end != std::string::npos;
             end = out.find('\n', taken))
        {
            arrived.emplace_back(out.substr(taken, end - taken), now);
            printed += arrived.back().first.find("lua-print") != std::string::npos ||
                               arrived.back().first.find("traced") != std::string::npos
                           ? 1
                           : 0;
            taken = end + 1;
        }
    };
    const std::string started = "zeConsole::Init > ScriptExeInit.";
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(100));
            return run.ReadOutput(0, std::chrono::milliseconds(0)).find(started) !=
                   std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Err();
    {
        Faders faders(sender, requestPort, Clock::now() + std::chrono::minutes(2));
        const auto least = Clock::now() + std::chrono::seconds(3);
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                follow(std::chrono::milliseconds(20));
                return printed >= 20 && Clock::now() >= least;
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1)));
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    const int beforeTheEnd = printed;
    EXPECT_EQ(EndFollowing(run, follow), 0) << run.Err();

    EXPECT_GE(beforeTheEnd, 20);
    const std::regex print("lua-print\t([0-9]+)\t([0-9]+)\tp{" + std::to_string(lines.pad) + "}");
    const std::regex trace("script: traced ([0-9]+) -- at \\.\\./\\.\\./data/console\\.lua\\(6\\)");
    std::vector<int> prints;
    std::vector<int> traces;
    int logged = 0;
    for (const auto& [line, at] : arrived)
    {
        std::smatch match;
        if (std::regex_match(line, match, print))
        {
            prints.push_back(std::stoi(match[1]));
            EXPECT_LE(at - std::stol(match[2]), 2) << line;
        }
        else if (std::regex_match(line, match, trace))
            traces.push_back(std::stoi(match[1]));
        else
        {
            EXPECT_EQ(line.find("lua-print"), std::string::npos) << line;
            EXPECT_EQ(line.find("traced"), std::string::npos) << line;
            logged += line.find("ZE_ACTION_VALUE_SET") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GT(logged, 0);
    for (const auto& [numbers, every] :
         {std::pair{&prints, lines.printEvery}, std::pair{&traces, lines.traceEvery}})
    {
        ASSERT_EQ(numbers->empty(), every == 0);
        for (size_t i = 0; i < numbers->size(); i++)
            EXPECT_EQ((*numbers)[i], (*numbers)[0] + static_cast<int>(i) * every);
    }
    EXPECT_EQ(CountLogged(LogLines(run), "lua-print"), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptOutput, ::testing::ValuesIn(kScriptLines),
                         ScriptLinesName);

// Where standard output goes: a pipe read at once, a terminal read at once,
// a regular file.
enum class Output
{
    Pipe,
    Terminal,
    File
};

class ScriptWrites : public ::testing::TestWithParam<Output>
{
};

static std::string OutputName(const ::testing::TestParamInfo<Output>& info)
{
    return info.param == Output::Pipe       ? "IntoAPipe"
           : info.param == Output::Terminal ? "IntoATerminal"
                                            : "IntoAFile";
}

// A console script writes a line in pieces every fifth frame, the first
// pieces with io.write (the C stream) and its end with print (the log's way
// to standard output): io.write("mix ", n, " at ", os.time(), ": ")
// print(n * 10); once the test asks for it (a file the script removes), it
// writes a prompt with io.write alone, "ready> ", and nothing more. Into a
// pipe or a terminal, every line comes whole and in order while the show
// runs, within two seconds of the second it was written in, and the prompt
// within a second of being written; into a file, every line and the prompt
// are there at the end. Before, into a pipe or a terminal, what io.write
// wrote waited in the C stream's buffer and never came: only the values
// came, each on a line of its own.
TEST_P(ScriptWrites, ComeWholeAndInOrderHoweverTheyAreWritten)
{
    const Output output = GetParam();
    const bool live = output != Output::File;
    PlayerRun run;
    ASSERT_TRUE(GiveConsoleScript(run,
                                  "local frame = 0\n"
                                  "local prompted = false\n"
                                  "function this:Init() return 0 end\n"
                                  "function this:Run()\n"
                                  "  frame = frame + 1\n"
                                  "  if prompted then return 0 end\n"
                                  "  if os.remove(\"prompt-now\") then\n"
                                  "    io.write(\"ready> \")\n"
                                  "    prompted = true\n"
                                  "  elseif frame % 5 == 0 then\n"
                                  "    io.write(\"mix \", frame, \" at \", os.time(), \": \")\n"
                                  "    print(frame * 10)\n"
                                  "  end\n"
                                  "  return 0\n"
                                  "end\n"));
    run.outputIntoPipe = output == Output::Pipe;
    run.outputIntoTerminal = output == Output::Terminal;
    run.Start({"-zel", kProject});

    // What came so far, and each whole line with when it came (a
    // terminal's line ends as "\n").
    std::string out;
    std::vector<std::pair<std::string, double>> arrived;
    size_t taken = 0;
    const auto follow = [&](std::chrono::milliseconds within)
    {
        out = live ? run.ReadOutput(1 << 20, within) : run.Out();
        if (!live)
            std::this_thread::sleep_for(within);
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        for (size_t end = out.find('\n', taken); end != std::string::npos;
             end = out.find('\n', taken))
        {
            std::string line = out.substr(taken, end - taken);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            arrived.emplace_back(line, now);
            taken = end + 1;
        }
    };
    const auto mixes = [&]
    {
        return std::count_if(arrived.begin(), arrived.end(),
                             [](const auto& a) { return a.first.compare(0, 4, "mix ") == 0; });
    };
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(20));
            return mixes() >= 30;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << out << run.Err();

    // The prompt: written once the script has removed the file.
    const fs::path ask = run.work / "bin/zelvanplayersdl2/prompt-now";
    WriteFile(ask, "");
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(1));
            return !fs::exists(ask);
        },
        std::chrono::seconds(120), std::chrono::milliseconds(0)));
    const auto written = Clock::now();
    const std::string prompt = "ready> ";
    if (live)
    {
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                follow(std::chrono::milliseconds(1));
                return out.find(prompt) != std::string::npos;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(0)))
            << out.substr(out.size() - std::min<size_t>(out.size(), 500));
        const double waited = std::chrono::duration<double>(Clock::now() - written).count();
        EXPECT_LE(waited, 1.0) << "the prompt came " << waited << " s after it was written";
    }
    const size_t beforeTheEnd = arrived.size();
    ASSERT_TRUE(run.Running()) << run.Err();
    EXPECT_EQ(EndFollowing(run, follow), 0) << run.Err();

    // Every line in pieces whole, in order, the value its own; none of its
    // pieces on a line of another.
    const std::regex mix("mix ([0-9]+) at ([0-9]+): ([0-9]+)");
    std::vector<int> frames;
    for (size_t i = 0; i < arrived.size(); i++)
    {
        const auto& [line, at] = arrived[i];
        std::smatch match;
        if (std::regex_match(line, match, mix))
        {
            frames.push_back(std::stoi(match[1]));
            EXPECT_EQ(std::stol(match[3]), 10L * frames.back()) << line;
            if (live)
            {
                EXPECT_LT(i, beforeTheEnd) << line << " came at the end";
                EXPECT_LE(at - std::stod(match[2]), 2.0) << line;
            }
        }
        else
        {
            EXPECT_EQ(line.find("mix "), std::string::npos) << line;
            EXPECT_FALSE(std::regex_match(line, std::regex("[0-9]+"))) << line;
        }
    }
    ASSERT_GE(frames.size(), 30u);
    for (size_t i = 1; i < frames.size(); i++)
        EXPECT_EQ(frames[i], frames[i - 1] + 5) << "after mix " << frames[i - 1];
    // The prompt once, after the last of them.
    const size_t at = out.find(prompt);
    ASSERT_NE(at, std::string::npos) << out.substr(out.size() - std::min<size_t>(out.size(), 500));
    EXPECT_EQ(out.find(prompt, at + 1), std::string::npos);
    EXPECT_GT(at, out.rfind("mix "));
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptWrites,
                         ::testing::Values(Output::Pipe, Output::Terminal, Output::File),
                         OutputName);

class ScriptChild : public ::testing::TestWithParam<Output>
{
};

// A console script starts a child in the background when the show starts,
// os.execute("(echo one; ...; echo two; echo lived >&2) &"); the child
// writes "one", waits until the test has seen the show end (a file the test
// removes), then writes "two" to standard output and "lived" to standard
// error. The show ends without waiting for it; the child runs to its end,
// and what it wrote after the show reaches standard output (a pipe read at
// once, or a file), after "one"; the pipe ends when the child does. Before,
// into a pipe, the child's next write after the end met a pipe nobody read
// and killed it: "two" and "lived" never came.
TEST_P(ScriptChild, OutlivesTheShowAndWritesOnWhereStandardOutputGoes)
{
    const Output output = GetParam();
    PlayerRun run;
    const fs::path hold = run.work / "bin/zelvanplayersdl2/hold";
    WriteFile(hold, "");
    ASSERT_TRUE(GiveConsoleScript(
        run, "function this:Init()\n"
             "  os.execute(\"(echo one; while [ -e hold ]; do sleep 0.05; done; echo two; "
             "echo lived >&2) &\")\n"
             "  return 0\n"
             "end\n"
             "function this:Run() return 0 end\n"));
    run.outputIntoPipe = output == Output::Pipe;
    run.Start({"-zel", kProject});
    const auto out = [&]
    {
        return output == Output::Pipe ? run.ReadOutput(1 << 20, std::chrono::milliseconds(20))
                                      : run.Out();
    };
    ASSERT_TRUE(WaitUntil([&] { return out().find("\none\n") != std::string::npos; },
                          std::chrono::seconds(120)))
        << out() << run.Err();
    ASSERT_TRUE(run.Running()) << run.Err();

    kill(run.Pid(), SIGTERM);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            out();
            return !run.Running();
        },
        std::chrono::seconds(120)));
    EXPECT_EQ(run.Wait(1), 0) << run.Err();
    EXPECT_EQ(out().find("\ntwo\n"), std::string::npos)
        << "the child went on before the show ended";

    fs::remove(hold);
    EXPECT_TRUE(WaitUntil([&] { return out().find("\ntwo\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << out();
    EXPECT_TRUE(WaitUntil([&] { return run.Err().find("lived\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << run.Err();
    const std::string all = out();
    EXPECT_LT(all.find("\none\n"), all.find("\ntwo\n"));
    if (output == Output::Pipe)
    {
        EXPECT_TRUE(run.OutputEnds(std::chrono::seconds(60)))
            << "standard output's pipe did not end with the child";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptChild, ::testing::Values(Output::Pipe, Output::File),
                         OutputName);

// ---- What carries a child's output after the end -----------------------------------------------

namespace
{

// The files a process has mapped.
std::set<std::string> MappedFiles(pid_t pid)
{
    std::set<std::string> files;
    std::istringstream maps(ReadProcFile(pid, "maps"));
    for (std::string line; std::getline(maps, line);)
    {
        const std::size_t path = line.find('/');
        if (path != std::string::npos)
            files.insert(line.substr(path));
    }
    return files;
}

// A console script that starts a child in the background at the show's
// start (its shell commands), from the program's folder.
std::string ChildScript(const std::string& commands)
{
    return "function this:Init()\n"
           "  os.execute(\"(" +
           commands +
           ") &\")\n"
           "  return 0\n"
           "end\n"
           "function this:Run() return 0 end\n";
}

// The show of a run whose standard output goes into a pipe, with a console
// script's child writing "one" first; the show is ended by SIGTERM once
// "one" came, and has exited with 0.
void PlayUntilTheChildWrote(PlayerRun& run)
{
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    ASSERT_TRUE(run.ReadOutputUntil("\none\n", std::chrono::seconds(120)).find("\none\n") !=
                std::string::npos)
        << run.ReadOutput(0, std::chrono::milliseconds(0)) << run.Err();
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            run.ReadOutput(1 << 20, std::chrono::milliseconds(20));
            return !run.Running();
        },
        std::chrono::seconds(120)));
    ASSERT_EQ(run.Wait(1), 0) << run.Err();
}

std::string Piped(PlayerRun& run)
{
    return run.ReadOutput(1 << 20, std::chrono::milliseconds(20));
}

// The carrier: the one process but the test that holds the pipe standard
// output went into, once the show has ended.
pid_t Carrier(PlayerRun& run)
{
    const std::vector<pid_t> holders = HoldersOf(run.OutputReader());
    return holders.size() == 1 ? holders[0] : -1;
}

const char* const kOneHoldTwo = "echo one; while [ -e hold ]; do sleep 0.05; done; "
                                "echo two; echo lived >&2";

// The program's folder in the run tree, where the child's "hold" lies.
fs::path Folder(const PlayerRun& run)
{
    return run.work / "bin/zelvanplayersdl2";
}

// A run whose console script's child (kOneHoldTwo by default) waits for
// the test's "hold" to go, played until the child wrote "one" and ended.
void PlayWithAChildThatWaits(PlayerRun& run, const std::string& commands = kOneHoldTwo)
{
    WriteFile(Folder(run) / "hold", "");
    ASSERT_TRUE(GiveConsoleScript(run, ChildScript(commands)));
    PlayUntilTheChildWrote(run);
}

// The test lets the child of kOneHoldTwo go on: its later lines arrive, on
// standard output and standard error, and the pipe ends with it.
void ExpectTheChildWritesOnToItsEnd(PlayerRun& run)
{
    fs::remove(Folder(run) / "hold");
    EXPECT_TRUE(WaitUntil([&] { return Piped(run).find("\ntwo\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << Piped(run);
    EXPECT_TRUE(WaitUntil([&] { return run.Err().find("lived\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << run.Err();
    EXPECT_TRUE(run.OutputEnds(std::chrono::seconds(60)))
        << "standard output's pipe did not end with the child";
}

} // namespace

// A console script's child outlives the show, standard output a pipe. Once
// the player has exited, nothing of it runs: no process has its name, its
// command line or its folder, and the one process that holds the pipe
// besides the test is zelvancarrier, small (its own few pages: no library
// of the player's, no plug-in, no data file mapped; under 8 MB resident),
// in "/", holding the pipe the child writes into and the test's pipe and
// nothing else. The child's later line arrives, and the child lives to its
// end. Before, what carried the output was a copy of the player forked
// from it, with its name, command line, memory (some 56 MB resident) and
// folder, for as long as the child ran.
TEST(PlayerProgram, NothingOfThePlayerRunsOnceItHasEndedWhileItsChildWritesOn)
{
    PlayerRun run;
    PlayWithAChildThatWaits(run);
    if (HasFatalFailure())
        return;

    const std::string player = fs::path(ZE_TEST_PLAYER).filename().string();
    for (pid_t pid : Processes())
    {
        if (ProcLink(pid, "cwd") != Folder(run).string())
            continue;
        std::string command = ReadProcFile(pid, "cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        EXPECT_EQ(command.find(player), std::string::npos) << pid << ": " << command;
        EXPECT_NE(ReadProcFile(pid, "comm"), player.substr(0, 15) + "\n") << pid;
    }
    const pid_t carrier = Carrier(run);
    ASSERT_GT(carrier, 0) << "not one process holds the show's standard output";
    EXPECT_EQ(ReadProcFile(carrier, "comm"), "zelvancarrier\n");
    std::string command = ReadProcFile(carrier, "cmdline");
    EXPECT_EQ(command.find(player), std::string::npos) << command;
    EXPECT_EQ(ProcLink(carrier, "cwd"), "/");
    const long resident = ResidentKB(carrier);
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 8 * 1024);
    const std::string own = ProcLink(carrier, "exe");
    for (const std::string& file : MappedFiles(carrier))
        EXPECT_TRUE(file == own || file.rfind("/usr/lib/", 0) == 0 || file.rfind("/lib", 0) == 0)
            << "the carrier maps " << file;
    const std::map<int, std::string> fds = Descriptors(carrier);
    EXPECT_EQ(fds.size(), 2u);
    EXPECT_EQ(fds.count(0), 1u);
    EXPECT_EQ(fds.count(1), 1u);
    EXPECT_EQ(fds.count(0) == 1 ? fds.at(0).rfind("pipe:[", 0) : 1, 0u);

    ExpectTheChildWritesOnToItsEnd(run);
}

// A child prints a dot every 100 ms (printf .) until the test removes a
// file, then its line end. After the show's end the dots keep coming as
// they are printed, each within the 200 ms an end of a line waits for the
// rest, as during the show: dots arrive while the child still prints its
// line, before its line end. Before, after the end every read started the
// wait again, and all the dots came at once with the line end.
TEST(PlayerProgram, AfterTheEndAChildsPartLineComesAsDuringTheShow)
{
    PlayerRun run;
    PlayWithAChildThatWaits(run,
                            "echo one; while [ -e hold ]; do printf .; sleep 0.1; done; echo end");
    if (HasFatalFailure())
        return;
    const std::size_t ended = Piped(run).size();
    const auto dotsSince = [&]
    {
        const std::string since = Piped(run).substr(ended);
        return std::count(since.begin(), since.end(), '.');
    };
    EXPECT_TRUE(WaitUntil([&] { return dotsSince() >= 5; }, std::chrono::seconds(60)))
        << "the dots printed after the end waited for their line end: " << Piped(run).substr(ended);
    fs::remove(Folder(run) / "hold");
    EXPECT_TRUE(WaitUntil([&] { return Piped(run).find("end\n", ended) != std::string::npos; },
                          std::chrono::seconds(60)));
    EXPECT_TRUE(run.OutputEnds(std::chrono::seconds(60)));
}

// A show started to ignore hang-ups (nohup ... | tee show.txt), a script's
// child still running when it ends, then a hang-up sent to what carries the
// child's output (the terminal closes): the carrier ignores it, as the
// child does, and the child's later lines arrive; it lives to its end.
// Before, the carrier gave every signal its default action, died of the
// hang-up, and the child then died of SIGPIPE at its next write.
TEST(PlayerProgram, UnderNohupAHangUpAfterTheEndEndsNeitherTheCarrierNorTheChild)
{
    PlayerRun run;
    // The program takes the ignored hang-up from the test, as from nohup.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &before);
    PlayWithAChildThatWaits(run);
    sigaction(SIGHUP, &before, nullptr);
    if (HasFatalFailure())
        return;
    const pid_t carrier = Carrier(run);
    ASSERT_GT(carrier, 0);
    ASSERT_EQ(kill(carrier, SIGHUP), 0);

    ExpectTheChildWritesOnToItsEnd(run);
}

// How a launcher in a terminal runs the show, in InterruptedLauncher: the
// player, whose console script starts the child, or the launcher's own
// shell, which starts the same child itself (no player); and whether the
// terminal's group is interrupted once the show has ended.
struct Launch
{
    const char* name;
    bool player;
    bool interrupt;
};

void PrintTo(const Launch& launch, std::ostream* out)
{
    *out << launch.name;
}

class InterruptedLauncher : public ::testing::TestWithParam<Launch>
{
};

// The show runs from a launcher script in a terminal (script(1)), one
// process group, the terminal's foreground, with interrupts and quits at
// their defaults; the launcher outlives an interrupt (it traps it) and
// waits on once the show has ended. A console script's child (started in
// the background, so it ignores interrupts and quits, as a shell's
// background job does) still runs when the show ends on SIGTERM; then the
// terminal's group is interrupted, as Ctrl-C there does: the carrier
// ignores it as the child does, the child's later lines arrive, on standard
// output (through the carrier) and standard error, and it lives to its
// end. Controls: without the interrupt, and without the player (the
// launcher's shell starts the same child), the same. Before, the carrier
// died of the interrupt, and the child then died of SIGPIPE at its next
// write: its later lines never came.
TEST_P(InterruptedLauncher, EndsNeitherTheCarrierNorTheChildThatIgnoresIt)
{
    const Launch launch = GetParam();
    const std::string child = "echo child-one; while [ -e hold ]; do sleep 0.05; done; "
                              "echo child-two; echo child-lived >&2";
    PlayerRun run;
    WriteFile(Folder(run) / "hold", "");
    WriteFile(Folder(run) / "keep", "");
    if (launch.player)
    {
        ASSERT_TRUE(GiveConsoleScript(run, ChildScript(child)));
    }
    run.outputIntoPipe = true;
    run.launcher = "trap 'echo interrupted' INT\n"
                   "echo \"launcher $$\"\n" +
                   (launch.player ? std::string("@PLAYER@\n") : "(" + child + ") &\n") +
                   "echo \"show ended $?\"\n"
                   "while [ -e keep ]; do sleep 0.1; done\n";
    run.Start({"-zel", kProject});
    const auto shown = [&](const char* what, std::chrono::seconds within)
    { return run.ReadOutputUntil(what, within).find(what) != std::string::npos; };
    ASSERT_TRUE(shown("child-one", std::chrono::seconds(120))) << Piped(run) << run.Err();
    pid_t launcher = -1;
    const std::string& said = Piped(run);
    const std::size_t named = said.find("launcher ");
    ASSERT_NE(named, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + named, "launcher %d", &launcher), 1) << said;

    if (launch.player)
    {
        // The player, the launcher's child, ends on SIGTERM; the carrier,
        // in the terminal's group, carries its child's output on.
        char real[PATH_MAX] = {0};
        ASSERT_NE(realpath(ZE_TEST_PLAYER, real), nullptr);
        pid_t player = -1;
        for (pid_t pid : Processes())
            if (StateOf(pid).parent == launcher && ProcLink(pid, "exe") == real)
                player = pid;
        ASSERT_GT(player, 0) << "the launcher's player is not found";
        kill(player, SIGTERM);
    }
    ASSERT_TRUE(shown("show ended 0", std::chrono::seconds(120))) << Piped(run);
    pid_t carrier = -1;
    for (pid_t pid : Processes())
        if (StateOf(pid).group == launcher && ReadProcFile(pid, "comm") == "zelvancarrier\n")
            carrier = pid;
    EXPECT_EQ(carrier > 0, launch.player) << "zelvancarrier carries the child's output";

    if (launch.interrupt)
    {
        ASSERT_EQ(kill(-launcher, SIGINT), 0);
        // The launcher's trap says that the interrupt came.
        ASSERT_TRUE(shown("interrupted", std::chrono::seconds(60))) << Piped(run);
        if (carrier > 0)
        {
            const char state = StateOf(carrier).state;
            EXPECT_TRUE(state != 0 && state != 'Z') << "the interrupt ended the carrier";
        }
    }
    fs::remove(Folder(run) / "hold");
    EXPECT_TRUE(shown("child-two", std::chrono::seconds(60))) << Piped(run);
    EXPECT_TRUE(shown("child-lived", std::chrono::seconds(60))) << Piped(run);

    // The launcher goes, and the terminal with it.
    fs::remove(Folder(run) / "keep");
    const int ended = run.Wait(60);
    EXPECT_EQ(ended, 0);
    if (ended != 0)
        kill(-launcher, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, InterruptedLauncher,
                         ::testing::Values(Launch{"Interrupted", true, true},
                                           Launch{"NotInterrupted", true, false},
                                           Launch{"InterruptedWithoutThePlayer", false, true}),
                         [](const ::testing::TestParamInfo<Launch>& info)
                         { return std::string(info.param.name); });

// The system refuses to start the carrier (a preloaded library answers
// EAGAIN, as at the process limit) while a script's child still runs at the
// end: what the child writes from then on is lost, and zelvanlog.txt and
// zelvanerrors.txt say so once; the show ends with 0. Before, the line
// never came and nothing said so.
TEST(PlayerProgram, ACarrierThatCannotBeStartedIsTold)
{
    PlayerRun run;
    run.environment.emplace_back("LD_PRELOAD", ZE_TEST_CARRIER_REFUSAL);
    // Under AddressSanitizer the preloaded library comes before its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    run.environment.emplace_back("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") +
                                                     ":verify_asan_link_order=0");
    PlayWithAChildThatWaits(run);
    if (HasFatalFailure())
        return;
    const std::string lost = "Warning! zeDebug > what a child still writes to standard output "
                             "after the end is lost: its carrier could not be started (Resource "
                             "temporarily unavailable)";
    EXPECT_EQ(CountLogged(LogLines(run), lost), 1);
    EXPECT_NE(ReadFile(Folder(run) / "zelvanerrors.txt").find(lost), std::string::npos);
    EXPECT_TRUE(run.OutputEnds(std::chrono::seconds(60)));
    fs::remove(Folder(run) / "hold");
}

// Standard output into /dev/full, which refuses every write (ENOSPC) while
// refused requests write on (ten at a time, each ten in the log before
// the next, so that the listener takes them all): the log says once that standard output failed,
// and why, and keeps every line. Before, every line brought a line
// "(standard output was not read: 1 lines of the log not shown; ...)"
// (3,215 to 5,159 of them for 3,000 requests).
TEST(PlayerProgram, AStandardOutputThatRefusesWritesIsToldOnce)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    ASSERT_TRUE(GiveConsoleScript(run, PrintingScript(1, 1)));
    run.outputPath = "/dev/full";
    run.Start({"-zel", kProject});
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Err();
    const int requests = 500;
    for (int i = 0; i < requests; i++)
    {
        const std::string name = "nosuchobject" + std::to_string(i);
        ASSERT_TRUE(
            sender.SendTo(requestPort, ZelvanRequest({"valueset", name, "alpha", "0", "1"})));
        if (i % 10 == 9)
        {
            ASSERT_TRUE(WaitUntil(
                [&]
                {
                    return ReadFile(run.work / "bin/zelvanplayersdl2/zelvanlog.txt")
                               .find("for " + name + "\n") != std::string::npos;
                },
                std::chrono::seconds(60), std::chrono::milliseconds(5)));
        }
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "Warning! zeDebug > standard output failed (No space left on "
                                 "device): the log goes on in its files only"),
              1);
    EXPECT_EQ(CountLogged(lines, "standard output"), 1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), requests);
    EXPECT_EQ(CountLogged(lines, "lua-print"), 0);
}
