// The log: routing of each kind of line to standard output, the two log files
// and the queue, with its kind; control characters written escaped; a
// repeated line written once and its repeats told, cycles of lines folded;
// log files past their bound moved aside, and the file standard output goes
// into; the text store's queue order and bounds; standard-output
// redirection; the object base's flag; the debug manager's forwarding; whole
// lines from many threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/zeAbstract.h"
#include "foundation/zeCommon.h"
#include "foundation/zeDebug.h"
#include "foundation/zeDebugManager.h"
#include "ze_log_util.h"
#include "ze_processes.h"
#include "ze_test_util.h"
#include "ze_wait.h"

namespace
{

// Runs the test in a temporary working folder with std::cout captured, so that
// a fresh log creates its files there.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.path());
        m_OldCout = std::cout.rdbuf(m_Captured.rdbuf());
    }
    void TearDown() override
    {
        std::cout.rdbuf(m_OldCout);
        std::filesystem::current_path(m_OldCwd);
    }

    std::string File(const char* name) const { return zetest::ReadFile(m_Dir / name); }

    zetest::TempDir m_Dir;
    std::filesystem::path m_OldCwd;
    std::ostringstream m_Captured;
    std::streambuf* m_OldCout = nullptr;
};

std::vector<std::string> Drain(zeDebug& log)
{
    std::vector<std::string> out;
    while (log.Count() > 0)
        out.push_back(static_cast<const char*>(log.Pop()));
    return out;
}

TEST(LogLoad, LogObjectsAndFilesExistOnceTheLibraryIsLoaded)
{
    ASSERT_NE(zeAbstract::ZEDebug, nullptr);
    ASSERT_NE(zeAbstract::ZEDebug2, nullptr);
    EXPECT_EQ(zeAbstract::ZEDebug->GetMaxHeap(), 4096);
    EXPECT_EQ(zeAbstract::ZEDebug2->m_Heap.GetMaxHeap(), 4096);
    for (const char* name : {"cout.txt", "zelvanerrors.txt", "zelvanlog.txt"})
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

TEST_F(LogTest, EachKindOfLineGoesToItsTargetsFlushedAtOnce)
{
    for (const char* name : {"cout.txt", "zelvanerrors.txt", "zelvanlog.txt"})
        zetest::WriteFile(m_Dir / name, "left from an earlier run\n");

    zeDebug log;
    for (const char* name : {"cout.txt", "zelvanerrors.txt", "zelvanlog.txt"})
        EXPECT_EQ(File(name), "") << name;

    log.Error("zeA::Op > one");
    log.Warning("zeA::Op > two");
    log.Message("three");
    log.Log("four");
    log.Push("five");

    // Read while the log is alive: every line must already be on disk.
    EXPECT_EQ(m_Captured.str(), "Error! zeA::Op > one\nWarning! zeA::Op > two\nthree\n");
    EXPECT_EQ(File("zelvanerrors.txt"), "Error! zeA::Op > one\nWarning! zeA::Op > two\n");
    EXPECT_EQ(File("zelvanlog.txt"), "Error! zeA::Op > one\nWarning! zeA::Op > two\nthree\nfour\n");
    EXPECT_EQ(File("cout.txt"), "");

    EXPECT_EQ(log.Count(), 4);
    const std::vector<std::string> expected = {"Error! zeA::Op > one", "Warning! zeA::Op > two",
                                               "three", "five"};
    EXPECT_EQ(Drain(log), expected);
    EXPECT_EQ(static_cast<const char*>(log.Pop()), std::string());
    EXPECT_EQ(log.Count(), 0);
}

// Each queued text carries the kind of line it was; a pushed text has none.
TEST_F(LogTest, QueuedTextsCarryTheirKind)
{
    zeDebug log;
    log.Error("e");
    log.Warning("w");
    log.Message("m");
    log.Log("l");
    log.Push("p");
    const std::pair<const char*, int> expected[] = {{"Error! e", ZE_LOG_ERROR},
                                                    {"Warning! w", ZE_LOG_WARNING},
                                                    {"m", ZE_LOG_MESSAGE},
                                                    {"p", ZE_LOG_NONE}};
    for (const auto& [text, kind] : expected)
    {
        int got = -1;
        EXPECT_EQ(log.Pop(&got), text);
        EXPECT_EQ(got, kind) << text;
    }
    int got = -1;
    EXPECT_EQ(log.Pop(&got), "");
    EXPECT_EQ(got, ZE_LOG_NONE);
}

// A line that repeats the one before it (same kind, same text) is written
// once, and "(the line above repeated N times)" follows, to the same targets,
// when another line comes, or when the repeats have gone on for the interval
// (the line is then written again).
TEST_F(LogTest, ARepeatedLineIsWrittenOnceAndItsRepeatsAreTold)
{
    zeDebug log;
    for (int i = 0; i < 4; i++)
        log.Error("zeA::Op > again");
    EXPECT_EQ(File("zelvanerrors.txt"), "Error! zeA::Op > again\n");
    log.Message("other");
    // The same text as another kind, and a pushed text, are other lines; a
    // pushed text does not end a run of repeats.
    log.Log("other");
    log.Log("other");
    log.Push("aside");
    log.Log("other");
    log.Warning("last");

    const std::string told = "(the line above repeated 3 times)\n";
    EXPECT_EQ(File("zelvanerrors.txt"), "Error! zeA::Op > again\n" + told + "Warning! last\n");
    EXPECT_EQ(File("zelvanlog.txt"), "Error! zeA::Op > again\n" + told +
                                         "other\nother\n(the line above repeated 2 times)\n"
                                         "Warning! last\n");
    EXPECT_EQ(m_Captured.str(), "Error! zeA::Op > again\n" + told + "other\nWarning! last\n");
    std::vector<std::pair<std::string, int>> queued;
    while (log.Count() > 0)
    {
        int kind = -1;
        const zeText0 text = log.Pop(&kind);
        queued.emplace_back(static_cast<const char*>(text), kind);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Error! zeA::Op > again", ZE_LOG_ERROR},
        {"(the line above repeated 3 times)", ZE_LOG_ERROR},
        {"other", ZE_LOG_MESSAGE},
        {"aside", ZE_LOG_NONE},
        {"Warning! last", ZE_LOG_WARNING}};
    EXPECT_EQ(queued, expected);

    // Repeats that go on are told at least once an interval.
    log.SetRepeatInterval(50);
    log.Message("tick");
    log.Message("tick");
    log.Message("tick");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    log.Message("tick");
    EXPECT_EQ(m_Captured.str(), "Error! zeA::Op > again\n" + told +
                                    "other\nWarning! last\ntick\n(the line above repeated 2 "
                                    "times)\ntick\n");
}

// A line that comes back within the interval after other lines came between
// (a cycle of lines, as an effect that fails the same way every frame writes)
// is written twice and then folded; its repeats are told by name once its
// interval is over, when the log is asked to, or when it ends. A single
// repeat is told by writing the line once more.
TEST_F(LogTest, ACycleOfLinesIsFoldedAndEachLineToldByName)
{
    auto log = std::make_unique<zeDebug>();
    for (int frame = 0; frame < 10; frame++)
        for (const char* name : {"a", "b", "c"})
            log->Error((std::string("zeA::Build > refused ") + name).c_str());
    std::string cycle;
    for (const char* name : {"a", "b", "c"})
        cycle += std::string("Error! zeA::Build > refused ") + name + "\n";
    EXPECT_EQ(File("zelvanlog.txt"), cycle + cycle);

    // The last line written is the line above its own repeats.
    log->TellRepeats();
    std::string told = "(the line above repeated 8 times)\n";
    for (const char* name : {"a", "b"})
        told += std::string("(the line \"Error! zeA::Build > refused ") + name +
                "\" repeated 8 times)\n";
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        EXPECT_EQ(File(name), cycle + cycle + told) << name;
        const std::vector<std::string> lines = zetest::LogFileLines(File(name));
        EXPECT_EQ(lines.size(), 30u) << name;
        EXPECT_EQ(zetest::CountLogged(lines, "refused b"), 10) << name;
    }
    EXPECT_EQ(m_Captured.str(), cycle + cycle + told);
    std::vector<std::string> queued;
    while (log->Count() > 0)
        zetest::AddUnfolded(queued, static_cast<const char*>(log->Pop()));
    EXPECT_EQ(queued.size(), 30u);
    EXPECT_EQ(zetest::CountLogged(queued, "refused c"), 10);

    // Once its interval is over, a line's repeats are told before the next
    // line, and the line is written again.
    log->SetRepeatInterval(400);
    log->Message("x");
    log->Message("y");
    log->Message("x");
    log->Message("y");
    log->Message("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    log->Message("z");
    log->Message("y");
    const std::string after = cycle + cycle + told;
    EXPECT_EQ(File("zelvanlog.txt"), after + "x\ny\nx\ny\nx\nz\ny\n");

    // What is still untold when the log ends is written.
    log->SetRepeatInterval(60000);
    log->Warning("w");
    log->Log("f");
    log->Warning("w");
    log->Warning("w");
    log->Log("f");
    log->Log("f");
    log->Warning("w");
    log.reset();
    EXPECT_EQ(File("zelvanerrors.txt"),
              cycle + cycle + told + "Warning! w\nWarning! w\nWarning! w\nWarning! w\n");
    const std::vector<std::string> lines = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning! w"), 4);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "f"), 3);
}

// A line that comes back slowly after other lines (a user trying again) is
// written each time; only a quick return is folded.
TEST_F(LogTest, ALineThatComesBackSlowlyIsWrittenEachTime)
{
    zeDebug log;
    log.SetQuickRepeat(30);
    for (int i = 0; i < 4; i++)
    {
        log.Error("zeA::Open > cannot open x");
        log.Message("zeA::Open > retry");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    const std::string slow = "Error! zeA::Open > cannot open x\n";
    EXPECT_EQ(File("zelvanerrors.txt"), slow + slow + slow + slow);
    log.SetQuickRepeat(60000);
    for (int i = 0; i < 4; i++)
    {
        log.Error("zeA::Open > quick");
        log.Message("zeA::Open > between");
    }
    log.TellRepeats();
    EXPECT_EQ(File("zelvanerrors.txt"), slow + slow + slow + slow +
                                            "Error! zeA::Open > quick\nError! zeA::Open > quick\n"
                                            "(the line \"Error! zeA::Open > quick\" repeated 2 "
                                            "times)\n");
}

// A pushed text ends the run of repeats of a queued line first, so that the
// queue tells them where the files do.
TEST_F(LogTest, APushedTextComesAfterTheRepeatsOfTheLineBeforeIt)
{
    zeDebug log;
    log.Message("x");
    log.Message("x");
    log.Message("x");
    log.Push("p");
    log.Message("y");
    EXPECT_EQ(Drain(log),
              (std::vector<std::string>{"x", "(the line above repeated 2 times)", "p", "y"}));
    EXPECT_EQ(File("zelvanlog.txt"), "x\n(the line above repeated 2 times)\ny\n");
}

// Standard output takes a bounded number of the log's lines at once and a
// second; the lines past them are counted and the count is written once a
// second is over. The log files have every line.
TEST_F(LogTest, StandardOutputTakesABoundedNumberOfLinesASecond)
{
    zeDebug log;
    log.SetStdoutBound(1, 10);
    std::string expected;
    for (int i = 0; i < 50; i++)
    {
        const std::string line = "zeA::Flood > request " + std::to_string(i);
        log.Message(line.c_str());
        if (i < 10)
            expected += line + "\n";
    }
    EXPECT_EQ(m_Captured.str(), expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    log.Log("file only");
    expected += "(standard output: 40 lines of the log not shown; zelvanlog.txt has them)\n";
    EXPECT_EQ(m_Captured.str(), expected);
    log.Message("next");
    EXPECT_EQ(m_Captured.str(), expected + "next\n");
    EXPECT_EQ(zetest::CountLogged(zetest::LogFileLines(File("zelvanlog.txt")), "request"), 50);
}

// A warning written with WarningShown passes standard output's bound in its
// place among the lines, and is none of those counted as kept off; a plain
// warning in the same flood is kept off and counted. The files have both.
TEST_F(LogTest, AShownWarningPassesStandardOutputsBound)
{
    zeDebug log;
    log.SetStdoutBound(1, 3);
    std::string expected;
    for (int i = 0; i < 5; i++)
    {
        const std::string line = "zeA::Flood > request " + std::to_string(i);
        log.Message(line.c_str());
        if (i < 3)
            expected += line + "\n";
    }
    log.Warning("zeA::Flood > held back");
    log.WarningShown("zeA::Flood > full");
    log.Message("zeA::Flood > request 5");
    expected += "Warning! zeA::Flood > full\n";
    EXPECT_EQ(m_Captured.str(), expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    log.Log("file only");
    expected += "(standard output: 4 lines of the log not shown; zelvanlog.txt has them)\n";
    EXPECT_EQ(m_Captured.str(), expected);
    EXPECT_EQ(File("zelvanerrors.txt"),
              "Warning! zeA::Flood > held back\nWarning! zeA::Flood > full\n");
    const std::vector<std::string> queued = Drain(log);
    EXPECT_EQ(zetest::CountLogged(queued, "Warning! zeA::Flood > "), 2);
}

// Print's trace lines go to standard output alone and share its bound; those
// kept off are counted apart from the log's own, which the log file has.
TEST_F(LogTest, TraceLinesShareStandardOutputsBoundAndStayOutOfTheFiles)
{
    zeDebug log;
    log.SetStdoutBound(1, 3);
    log.Message("m");
    for (int i = 0; i < 10; i++)
        log.Print(("zeA::Trace > step " + std::to_string(i)).c_str());
    log.Message("kept off");
    EXPECT_EQ(m_Captured.str(), "m\nzeA::Trace > step 0\nzeA::Trace > step 1\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    log.Message("next");
    EXPECT_EQ(m_Captured.str(), "m\nzeA::Trace > step 0\nzeA::Trace > step 1\n"
                                "(standard output: 1 lines of the log not shown; zelvanlog.txt "
                                "has them; 8 printed lines not shown)\nnext\n");
    EXPECT_EQ(File("zelvanlog.txt"), "m\nkept off\nnext\n");
    EXPECT_EQ(Drain(log), (std::vector<std::string>{"m", "kept off", "next"}));
}

// A text past the line bound (a 64 KB name a remote request gave) keeps its
// start, never half a character, and says that it was cut; two such texts
// that differ only past the cut fold as one line.
TEST_F(LogTest, ALineLongerThanTheBoundIsCutAndSaysSo)
{
    zeDebug log;
    const std::string head = "zeA::Add > refused name ";
    const std::string name(70000, 'x');
    log.Message((head + name).c_str());
    log.Message((head + name + "y").c_str());
    log.Message((head + name + "z").c_str());
    // A two-byte character across the bound is left out whole.
    const std::string as(zeDebug::MAX_LINE_BYTES - 1, 'a');
    log.Message((as + "\xc3\xa9" + "tail").c_str());
    const std::string note =
        " ... (longer than " + std::to_string(zeDebug::MAX_LINE_BYTES) + " bytes, cut)\n";
    const std::string expected = head + std::string(zeDebug::MAX_LINE_BYTES - head.size(), 'x') +
                                 note + "(the line above repeated 2 times)\n" + as + note;
    EXPECT_TRUE(File("zelvanlog.txt") == expected) << File("zelvanlog.txt").substr(0, 200);
    EXPECT_TRUE(m_Captured.str() == expected) << m_Captured.str().substr(0, 200);
}

// A text never breaks its line, whatever it holds (a name a remote request
// gave: a line feed and a forged line, terminal codes): its control
// characters are written escaped to every target, the queue included, and
// the line is folded and named as it is written. Tabs, UTF-8 and other bytes
// stay as they are.
TEST_F(LogTest, ControlCharactersAreWrittenEscapedToEveryTarget)
{
    zeDebug log;
    log.SetStdoutBound(0, 0);
    const std::pair<std::string, std::string> cases[] = {
        {"x.png\nError! forged line", "x.png\\nError! forged line"},
        {"a\r\nb\n", "a\\r\\nb\\n"},
        {"\x1b[31mred\x1b[0m bell\x07 del\x7f", "\\x1b[31mred\\x1b[0m bell\\x07 del\\x7f"},
        {"csi \xc2\x9b"
         "2J nel \xc2\x85 ls \xe2\x80\xa8 ps \xe2\x80\xa9",
         "csi \\u009b2J nel \\u0085 ls \\u2028 ps \\u2029"},
        {"tab\tcaf\xc3\xa9 \xe2\x82\xac nbsp\xc2\xa0 latin \xf3 \\n", ""},
    };
    std::string errors;
    std::vector<std::string> queued;
    for (const auto& [in, out] : cases)
    {
        log.Error(("zeA::Set > " + in).c_str());
        const std::string line = "Error! zeA::Set > " + (out.empty() ? in : out);
        errors += line + "\n";
        queued.push_back(line);
    }
    log.Message("m\nError! m");
    log.Log("l\nError! l");
    log.Print("p\nError! p");
    log.Push("q\nError! q");
    EXPECT_EQ(File("zelvanerrors.txt"), errors);
    EXPECT_EQ(File("zelvanlog.txt"), errors + "m\\nError! m\nl\\nError! l\n");
    EXPECT_EQ(m_Captured.str(), errors + "m\\nError! m\np\\nError! p\n");
    queued.insert(queued.end(), {"m\\nError! m", "q\\nError! q"});
    EXPECT_EQ(Drain(log), queued);

    // The escaped line is the one folded and named.
    for (int i = 0; i < 4; i++)
        for (const char* name : {"a\nb", "c\x1b"})
            log.Warning(name);
    log.TellRepeats();
    EXPECT_EQ(File("zelvanerrors.txt"),
              errors + "Warning! a\\nb\nWarning! c\\x1b\nWarning! a\\nb\nWarning! c\\x1b\n"
                       "(the line above repeated 2 times)\n"
                       "(the line \"Warning! a\\nb\" repeated 2 times)\n");

    // A text cut at the bound is never cut within an escape.
    log.Log(("a" + std::string(600, '\x1b')).c_str());
    std::string cut = "a";
    for (int i = 0; i < 255; i++)
        cut += "\\x1b";
    const std::string text = File("zelvanlog.txt");
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
              cut + " ... (longer than " + std::to_string(zeDebug::MAX_LINE_BYTES) +
                  " bytes, cut)\n");
}

// A cycle of lines longer than any fixed table (280 refused requests that
// come back every half second) is folded: each line is written twice and then
// counted. Past the bound of the recent lines a cycle is written whole:
// nothing is lost.
TEST_F(LogTest, ACycleOfManyLinesIsFoldedUpToTheRecentLinesBound)
{
    zeDebug log;
    // However slowly a loaded machine runs the loops, the lines come back
    // quickly enough.
    log.SetQuickRepeat(600000);
    auto text = [](int k)
    { return "zeA::Set > fxObject not found for nosuchlabel" + std::to_string(k); };
    const int lines = 1000;
    for (int round = 0; round < 5; round++)
        for (int k = 0; k < lines; k++)
            log.Error(text(k).c_str());
    EXPECT_EQ(zetest::LogFileLines(File("zelvanlog.txt")).size(), 2u * lines);
    log.TellRepeats();
    std::vector<std::string> all = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(all.size(), 5u * lines);
    for (int k : {0, 499, 999})
        EXPECT_EQ(std::count(all.begin(), all.end(), "Error! " + text(k)), 5) << k;

    const int beyond = zeDebug::RECENT_LINES + 100;
    for (int round = 0; round < 3; round++)
        for (int k = 0; k < beyond; k++)
            log.Message(text(k).c_str());
    log.TellRepeats();
    all = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(all.size(), 5u * lines + 3u * beyond);
    EXPECT_EQ(std::count(all.begin(), all.end(), text(beyond - 1)), 3);
}

// A log file that a line would take past its bound moves to NAME.1 (replacing
// the one before) and starts again; a line longer than the bound is written
// whole into a fresh file.
TEST_F(LogTest, ALogFilePastItsBoundMovesAsideAndStartsAgain)
{
    zeDebug log;
    log.SetFileLimit(100);
    // 25 bytes a line: four fill a file to its bound.
    auto line = [](int i) { return "zeA::Op > line " + std::to_string(10 + i); };
    auto lines = [&](int first, int last)
    {
        std::string text;
        for (int i = first; i <= last; i++)
            text += "Error! " + line(i) + "\n";
        return text;
    };
    for (int i = 0; i < 4; i++)
        log.Error(line(i).c_str());
    EXPECT_EQ(File("zelvanlog.txt"), lines(0, 3));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "zelvanlog.txt.1"));
    for (int i = 4; i < 10; i++)
        log.Error(line(i).c_str());
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        EXPECT_EQ(File(name), lines(8, 9)) << name;
        EXPECT_EQ(File((std::string(name) + ".1").c_str()), lines(4, 7)) << name;
    }

    const std::string longLine(150, 'x');
    log.Log(longLine.c_str());
    log.Log("after");
    EXPECT_EQ(File("zelvanlog.txt"), "after\n");
    EXPECT_EQ(File("zelvanlog.txt.1"), longLine + "\n");
    // The errors file had no new line: it stays.
    EXPECT_EQ(File("zelvanerrors.txt"), lines(8, 9));
}

TEST(TextHeap, QueueOrderCapacityAndRanges)
{
    zeTextHeap heap;
    EXPECT_EQ(heap.GetMaxHeap(), 4096);
    heap.Push("a");
    heap.Push("b");
    heap.Push("c");
    EXPECT_EQ(heap.Count(), 3);
    EXPECT_EQ(heap.Get(4095), "a"); // the oldest sits in the last slot
    for (const char* want : {"a", "b", "c", ""})
        EXPECT_EQ(heap.Pop(), want);
    EXPECT_EQ(heap.Count(), 0);

    zeTextHeap small(2);
    small.Push("a");
    small.Push("b");
    small.Push("c"); // full: dropped, not counted
    EXPECT_EQ(small.Count(), 2);
    // A copy hands out the same texts in the same order.
    zeTextHeap copy(small);
    for (zeTextHeap* h : {&small, &copy})
    {
        for (const char* want : {"a", "b", "", ""})
            EXPECT_EQ(h->Pop(), want);
        EXPECT_EQ(h->Count(), 0);
    }

    EXPECT_EQ(small.Get(-1), "");
    EXPECT_EQ(small.Get(2), "");
    small.Set(2, "x");
    small.Set(-1, "x");
    EXPECT_EQ(small.Get(2), "");
    small.Set(1, "y");
    EXPECT_EQ(small.Get(1), "y");

    small.Clean();
    EXPECT_EQ(small.GetMaxHeap(), 0);
    small.Push("z");
    EXPECT_EQ(small.Count(), 0);
    EXPECT_EQ(small.Pop(), "");
    EXPECT_EQ(small.Get(0), "");
    small.Init(3);
    small.Push("w");
    EXPECT_EQ(small.Pop(), "w");

    // A byte bound drops what would pass it; a pop makes room again. The
    // kinds travel with the texts.
    zeTextHeap bounded(10);
    bounded.SetMaxBytes(5);
    bounded.Push("abc", ZE_LOG_WARNING);
    bounded.Push("def"); // 6 bytes: dropped
    bounded.Push("gh", ZE_LOG_ERROR);
    EXPECT_EQ(bounded.Count(), 2);
    EXPECT_EQ(bounded.Bytes(), 5);
    EXPECT_EQ(bounded.GetKind(9), ZE_LOG_WARNING);
    int kind = -1;
    EXPECT_EQ(bounded.Pop(&kind), "abc");
    EXPECT_EQ(kind, ZE_LOG_WARNING);
    bounded.Push("ijk");
    EXPECT_EQ(bounded.Count(), 2);
    EXPECT_EQ(bounded.Pop(&kind), "gh");
    EXPECT_EQ(kind, ZE_LOG_ERROR);
    EXPECT_EQ(bounded.Pop(&kind), "ijk");
    EXPECT_EQ(kind, ZE_LOG_NONE);
    EXPECT_EQ(bounded.Bytes(), 0);
}

// The log's queue holds a bounded number of bytes: a text that would pass the
// bound is dropped from the queue only.
TEST_F(LogTest, TheQueueIsBoundedInBytes)
{
    // Lines are cut long before the bound: pushed texts are queued whole.
    zeDebug log;
    const std::string big(static_cast<size_t>(zeDebug::QUEUE_BYTES / 2) + 1, 'x');
    log.Log("start");
    log.Push(big.c_str());
    log.Push((big + "y").c_str());
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Pop().Length(), big.size());
}

TEST_F(LogTest, SetStdoutRedirectsBothStreamsAndBlankReturnsToTheConsole)
{
    // The "console" of this test is a file on descriptor 1.
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    const int savedFd = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedFd, 0);
    const int consoleFd =
        ::open((m_Dir / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(consoleFd, 0);
    ::dup2(consoleFd, STDOUT_FILENO);
    ::close(consoleFd);

    {
        zeDebug log;
        log.SetStdout("  out.txt\t");
        std::cout << "cpp-in-file" << std::endl;
        std::printf("c-in-file\n");
        log.Message("message-in-file");
        log.SetStdout("  ");
        std::cout << "cpp-on-console" << std::endl;
        std::printf("c-on-console\n");
        log.Message("message-on-console");
        std::fflush(stdout);
    }

    std::fflush(stdout);
    ::dup2(savedFd, STDOUT_FILENO);
    ::close(savedFd);

    const std::string file = File("out.txt");
    const std::string console = File("console.txt");
    for (const char* line : {"cpp-in-file\n", "c-in-file\n", "message-in-file\n"})
    {
        EXPECT_NE(file.find(line), std::string::npos) << line;
        EXPECT_EQ(console.find(line), std::string::npos) << line;
    }
    for (const char* line : {"cpp-on-console\n", "c-on-console\n", "message-on-console\n"})
    {
        EXPECT_NE(console.find(line), std::string::npos) << line;
        EXPECT_EQ(file.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(file.size(), std::string("cpp-in-file\nc-in-file\nmessage-in-file\n").size());
}

// A file standard output was redirected into is kept within the log files'
// bound: the lines written into it, by the log or by anyone else, go on in a
// fresh file once it is full, the full one kept as NAME.1.
TEST_F(LogTest, AFileStandardOutputGoesIntoMovesAsideAtTheBound)
{
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    const int savedFd = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedFd, 0);
    {
        zeDebug log;
        log.SetFileLimit(200);
        log.SetStdout("cout.txt");
        // 25 bytes a line: eight fill the file to its bound.
        for (int i = 10; i < 30; i++)
        {
            std::printf("printed by others %d\n", i);
            log.Message(("zeA::Op > the log's " + std::to_string(i)).c_str());
        }
        log.SetStdout("");
    }
    std::fflush(stdout);
    ::dup2(savedFd, STDOUT_FILENO);
    ::close(savedFd);

    const std::string now = File("cout.txt");
    const std::string before = File("cout.txt.1");
    // The log looks at the file when it writes: what others wrote since its
    // last line may pass the bound by that much.
    const size_t others = std::string("printed by others 10\n").size();
    EXPECT_LE(now.size(), 200u + others);
    EXPECT_LE(before.size(), 200u + others);
    EXPECT_GT(before.size(), 100u);
    // The last lines are in the file, those before them in NAME.1, whole.
    EXPECT_NE(now.find("zeA::Op > the log's 29\n"), std::string::npos) << now;
    EXPECT_EQ(before.find("zeA::Op > the log's 29"), std::string::npos) << before;
    EXPECT_EQ(before.back(), '\n');
    EXPECT_NE(before.find("printed by others"), std::string::npos) << before;
}

// Standard output that the shell sent into a regular file (">> show.txt
// 2>&1") is kept within the bound as the log files are: the file moves to
// NAME.1 and the same descriptors go on into a new NAME, standard error with
// them; the lines of others go along. A pipe is written as it is.
TEST_F(LogTest, AFileTheShellSentStandardOutputIntoMovesAsideAtTheBound)
{
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    ASSERT_GE(savedOut, 0);
    ASSERT_GE(savedErr, 0);
    const std::filesystem::path show = m_Dir / "show.txt";
    zetest::WriteFile(show, "from the show before\n");
    const int file = ::open(show.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(file, 0);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    {
        zeDebug log;
        log.SetFileLimit(200);
        // 25 bytes a line of the log: eight fill the file to its bound.
        for (int i = 10; i < 30; i++)
        {
            std::printf("printed by others %d\n", i);
            log.Message(("zeA::Op > the log's " + std::to_string(i)).c_str());
        }
        std::fprintf(stderr, "on standard error\n");
        log.Message("zeA::Op > the last");
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(stdout);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[1]);
    {
        zeDebug log;
        log.SetFileLimit(10);
        for (int i = 0; i < 3; i++)
            log.Message(("zeA::Op > into the pipe " + std::to_string(i)).c_str());
    }
    std::fflush(stdout);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    char piped[256] = {0};
    const ssize_t n = ::read(pipeFds[0], piped, sizeof piped - 1);
    ::close(pipeFds[0]);
    EXPECT_EQ(std::string(piped, n > 0 ? static_cast<size_t>(n) : 0),
              "zeA::Op > into the pipe 0\nzeA::Op > into the pipe 1\nzeA::Op > into the pipe 2\n");

    const std::string now = File("show.txt");
    const std::string before = File("show.txt.1");
    const size_t others = std::string("printed by others 10\n").size();
    EXPECT_LE(now.size(), 200u + others) << now;
    EXPECT_LE(before.size(), 200u + others) << before;
    EXPECT_GT(before.size(), 100u);
    // Standard error went into the first file: it is gone unless it
    // followed.
    EXPECT_NE((before + now).find("on standard error\n"), std::string::npos) << before << now;
    EXPECT_NE(now.find("zeA::Op > the last\n"), std::string::npos) << now;
    EXPECT_EQ(before.find("the last"), std::string::npos) << before;
    EXPECT_EQ(before.back(), '\n');
    EXPECT_NE(before.find("printed by others"), std::string::npos) << before;
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "show.txt.1.1"));
}

// Standard output into a pipe whose reader is gone ("| tee show.txt" in a
// terminal that was closed): a write there fails with EPIPE, and the program
// lives on (it catches SIGPIPE). The log writes there no more, says so once
// in each of its files, and every line still reaches the files and the
// queue; redirected into a file (SetStdout), standard output takes lines
// again, and back to the pipe it is left at once. Before, the first line after the reader went
// ended the program.
TEST_F(LogTest, AStandardOutputWhoseReaderIsGoneIsLeftAndTheFilesKeepEveryLine)
{
    zeKeepOnBrokenPipe();
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    const int savedOut = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedOut, 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[1]);
    std::string kinds;
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        log.Message("zeA::Op > read");
        char piped[64] = {0};
        EXPECT_GT(::read(pipeFds[0], piped, sizeof piped - 1), 0);
        ::close(pipeFds[0]);
        for (int i = 0; i < 3; i++)
        {
            log.Message(("zeA::Op > after the reader went " + std::to_string(i)).c_str());
            log.Error("zeA::Op > an error");
        }
        log.SetStdout("out.txt");
        log.Message("zeA::Op > into the file");
        // Back to the pipe: it is still closed, and not told again.
        log.SetStdout("");
        log.Message("zeA::Op > back to the pipe");
        while (log.Count() > 0)
        {
            int kind = 0;
            const std::string text = static_cast<const char*>(log.Pop(&kind));
            kinds += text + "|" + std::to_string(kind) + "\n";
        }
    }
    std::cout.clear();
    std::clearerr(stdout);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);

    const std::string closed =
        "Warning! zeDebug > standard output is closed (Broken pipe): the log goes on in its "
        "files only";
    const std::vector<std::string> lines = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(zetest::CountLogged(lines, closed), 1);
    EXPECT_EQ(zetest::CountLogged(zetest::LogFileLines(File("zelvanerrors.txt")), closed), 1);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(zetest::CountLogged(lines, "after the reader went " + std::to_string(i)), 1);
    EXPECT_EQ(zetest::CountLogged(lines, "Error! zeA::Op > an error"), 3);
    EXPECT_EQ(zetest::CountLogged(lines, "into the file"), 1);
    EXPECT_EQ(zetest::CountLogged(lines, "back to the pipe"), 1);
    EXPECT_NE(kinds.find(closed + "|" + std::to_string(ZE_LOG_WARNING)), std::string::npos)
        << kinds;
    EXPECT_EQ(File("out.txt"), "zeA::Op > into the file\n");
}

// Standard output into a pipe of the test's own, whose reader reads when the
// test says so; the test's standard output comes back with Restore (or at
// the end). The checks come after that: gtest writes what fails to standard
// output.
class StdoutPipe
{
public:
    StdoutPipe()
    {
        std::cout.flush();
        std::fflush(stdout);
        m_Saved = ::dup(STDOUT_FILENO);
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
        m_Reader = ends[0];
    }
    ~StdoutPipe()
    {
        Restore();
        if (m_Reader >= 0)
            ::close(m_Reader);
    }
    StdoutPipe(const StdoutPipe&) = delete;
    StdoutPipe& operator=(const StdoutPipe&) = delete;

    void Restore()
    {
        if (m_Saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_Saved, STDOUT_FILENO);
        ::close(m_Saved);
        m_Saved = -1;
    }
    bool Ready() const { return m_Saved >= 0 && m_Reader >= 0; }
    // Reads until at least bytes more came, or the time is over.
    void ReadAtLeast(std::size_t bytes, std::chrono::seconds within)
    {
        const std::size_t until = m_Read.size() + bytes;
        const auto end = std::chrono::steady_clock::now() + within;
        while (m_Read.size() < until && std::chrono::steady_clock::now() < end)
            ReadFor(std::chrono::milliseconds(100), until - m_Read.size());
    }
    // Reads what comes within the time, at most bytes.
    void ReadFor(std::chrono::milliseconds within, std::size_t bytes = 1 << 20)
    {
        pollfd in = {m_Reader, POLLIN, 0};
        if (::poll(&in, 1, static_cast<int>(within.count())) != 1)
            return;
        char buffer[65536];
        const ssize_t n = ::read(m_Reader, buffer, std::min(sizeof buffer, bytes));
        if (n > 0)
            m_Read.append(buffer, static_cast<std::size_t>(n));
    }
    // Reads everything written so far.
    void ReadAll()
    {
        std::size_t before = ~std::size_t(0);
        while (m_Read.size() != before)
        {
            before = m_Read.size();
            ReadFor(std::chrono::milliseconds(0));
        }
    }
    const std::string& Read() const { return m_Read; }

private:
    int m_Saved = -1;
    int m_Reader = -1;
    std::string m_Read;
};

// Standard output into a pipe of the test's own that a thread reads at once
// until Done, which reads the rest and gives the test its standard output
// back.
class StdoutReadAtOnce
{
public:
    StdoutReadAtOnce()
    {
        if (m_Out.Ready())
            m_Reader = std::thread(
                [this]
                {
                    while (!m_bDone.load())
                        m_Out.ReadFor(std::chrono::milliseconds(10));
                });
    }
    ~StdoutReadAtOnce() { Done(); }
    StdoutReadAtOnce(const StdoutReadAtOnce&) = delete;
    StdoutReadAtOnce& operator=(const StdoutReadAtOnce&) = delete;

    bool Ready() const { return m_Out.Ready() && m_Reader.joinable(); }
    void Done()
    {
        m_bDone = true;
        if (m_Reader.joinable())
            m_Reader.join();
        m_Out.ReadAll();
        m_Out.Restore();
    }
    const std::string& Read() const { return m_Out.Read(); }

private:
    StdoutPipe m_Out;
    std::atomic<bool> m_bDone{false};
    std::thread m_Reader;
};

// What a reader of standard output got: the numbers of the lines "zeA::Op >
// line N" and "zeA::Op > again N" (each line whole), the count that the
// lines telling what it did not get give, and the other lines.
struct Shown
{
    std::vector<int> numbers;
    std::vector<int> agains;
    long long notShown = 0;
    std::vector<std::string> others;
};

const char kNotRead[] = "(standard output was not read: ";

// The count a line "(HEAD: N lines of the log not shown; ...)" tells; -1 for
// any other line.
long long NotShownCount(const std::string& line, const std::string& head)
{
    if (line.compare(0, head.size(), head) != 0)
        return -1;
    const std::string tail = " lines of the log not shown; zelvanlog.txt has them)";
    const size_t at = line.find(tail, head.size());
    if (at == std::string::npos || at + tail.size() != line.size())
        return -1;
    return std::stoll(line.substr(head.size(), at - head.size()));
}

Shown ShownLines(const std::string& read)
{
    Shown shown;
    std::istringstream in(read);
    std::string line;
    while (std::getline(in, line))
    {
        int n = -1;
        char end = 0;
        const long long count = NotShownCount(line, kNotRead);
        if (count >= 0)
            shown.notShown += count;
        else if (std::sscanf(line.c_str(), "zeA::Op > line %d%c", &n, &end) == 1)
            shown.numbers.push_back(n);
        else if (std::sscanf(line.c_str(), "zeA::Op > again %d%c", &n, &end) == 1)
            shown.agains.push_back(n);
        else
            shown.others.push_back(line);
    }
    return shown;
}

// The count of printed lines a line "(standard output was not read: ...; M
// printed lines not shown)" tells; 0 for any other line.
long long PrintedNotShownCount(const std::string& line)
{
    const std::string tail = " printed lines not shown)";
    if (line.compare(0, std::strlen(kNotRead), kNotRead) != 0 || line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const size_t at = line.size() - tail.size();
    return std::stoll(line.substr(line.rfind(' ', at - 1) + 1));
}

// The lines the log file counts as not shown on standard output: those of
// the log, or printed ones.
long long CountedNotShown(const std::string& file)
{
    long long counted = 0;
    for (const std::string& line : zetest::LogFileLines(file))
        counted += std::max(0LL, NotShownCount(line, kNotRead));
    return counted;
}
long long CountedPrintedNotShown(const std::string& file)
{
    long long counted = 0;
    for (const std::string& line : zetest::LogFileLines(file))
        counted += PrintedNotShownCount(line);
    return counted;
}

// The stopped reader reads again while the log goes on ("zeA::Op > again N",
// counted in agains) until it is told what it missed; whether it was within
// a generous time.
bool ReadAgainUntilTold(StdoutPipe& out, zeDebug& log, int& agains)
{
    return zetest::WaitUntil(
        [&]
        {
            out.ReadFor(std::chrono::milliseconds(20));
            log.Message(("zeA::Op > again " + std::to_string(agains++)).c_str());
            return out.Read().find(kNotRead) != std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
}

// Standard output into a pipe whose reader reads 3,000 bytes and then stops
// (a "| less" left on its first page): the log's callers go on at once, the
// lines past the room's bound are counted, and once the reader reads again
// it gets those that waited, in order and whole, and the count of those
// left out, which zelvanlog.txt tells too; the files keep every line. Before,
// the caller waited in the write once the pipe was full.
TEST_F(LogTest, AReaderThatStopsHoldsUpNoCallerAndIsToldHowManyLinesItMissed)
{
    std::cout.rdbuf(m_OldCout);
    StdoutPipe out;
    ASSERT_TRUE(out.Ready());
    const int lines = 6000;
    const std::size_t room = 16 * 1024;
    std::size_t firstRead = 0;
    bool answered = false;
    std::size_t waiting = 0;
    int filedWhileStopped = 0;
    bool told = false;
    int agains = 0;
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        log.SetStdoutRoom(room);
        for (int i = 0; i < 200; i++)
            log.Message(("zeA::Op > line " + std::to_string(i)).c_str());
        out.ReadAtLeast(3000, std::chrono::seconds(60));
        firstRead = out.Read().size();

        // The reader stops: some 150 KB of lines, more than the pipe and
        // the room hold together.
        auto logging =
            std::async(std::launch::async,
                       [&]
                       {
                           for (int i = 200; i < lines; i++)
                               log.Message(("zeA::Op > line " + std::to_string(i)).c_str());
                       });
        answered = logging.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
        if (!answered)
            out.ReadAll();
        logging.wait();
        waiting = log.StdoutWaiting();
        filedWhileStopped =
            zetest::CountLogged(zetest::LogFileLines(File("zelvanlog.txt")), "line ");

        // The reader reads again; the count comes with the next lines.
        told = ReadAgainUntilTold(out, log, agains);
    }
    out.ReadAll();
    out.Restore();

    EXPECT_EQ(firstRead, 3000u);
    EXPECT_TRUE(answered) << "the log waited for the stopped reader";
    EXPECT_LE(waiting, room);
    EXPECT_EQ(filedWhileStopped, lines);
    EXPECT_TRUE(told);
    // Every line the reader got came whole and in order; with those counted
    // it is every line of the log (those logged after it read again may be
    // left out too, while the room is still full).
    const Shown shown = ShownLines(out.Read());
    for (const std::vector<int>* numbers : {&shown.numbers, &shown.agains})
    {
        EXPECT_TRUE(std::is_sorted(numbers->begin(), numbers->end()));
        EXPECT_EQ(std::adjacent_find(numbers->begin(), numbers->end()), numbers->end());
    }
    EXPECT_GT(shown.notShown, 0);
    EXPECT_EQ(static_cast<long long>(shown.numbers.size() + shown.agains.size()) + shown.notShown,
              lines + agains);
    EXPECT_TRUE(shown.others.empty()) << shown.others.front();
    // The pipe and the room hold what the reader got after it stopped.
    EXPECT_LT(out.Read().size(), 3000u + 2 * 65536u + room);

    EXPECT_EQ(zetest::CountLogged(zetest::LogFileLines(File("zelvanlog.txt")), "line "), lines);
    EXPECT_EQ(CountedNotShown(File("zelvanlog.txt")), shown.notShown);
}

// At the log's end (the program's end, SIGTERM, SIGHUP), the lines still
// waiting for a stopped reader are written if it reads again within a short
// time; a reader that does not read holds up the end no longer, and the log
// file counts the lines it did not get. So for printed lines (a table
// printed in one write), which the room takes many at a time: the reader
// gets no line cut short, and the count leaves out the lines it got.
TEST_F(LogTest, AtItsEndTheLogWaitsAShortTimeForAStoppedReader)
{
    std::cout.rdbuf(m_OldCout);
    for (const bool printed : {false, true})
        for (const bool reads : {true, false})
        {
            SCOPED_TRACE(std::string(printed ? "printed lines; " : "lines of the log; ") +
                         (reads ? "the reader reads again" : "the reader does not read again"));
            auto out = std::make_unique<StdoutPipe>();
            ASSERT_TRUE(out->Ready());
            const int lines = 4000;
            std::atomic<bool> ending{false};
            std::atomic<bool> ended{false};
            std::thread reader;
            if (reads)
                reader = std::thread(
                    [&]
                    {
                        while (!ending.load())
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        while (!ended.load())
                            out->ReadFor(std::chrono::milliseconds(10));
                    });
            auto log = std::make_unique<zeDebug>();
            log->SetStdoutBound(0, 0);
            if (printed)
            {
                // All in one write, as a script prints a table.
                log->Message("zeA::Op > start");
                std::string text;
                for (int i = 0; i < lines; i++)
                    text += "zeA::Op > line " + std::to_string(i) + "\n";
                std::fwrite(text.data(), 1, text.size(), stdout);
            }
            else
                for (int i = 0; i < lines; i++)
                    log->Message(("zeA::Op > line " + std::to_string(i)).c_str());
            const bool waiting = zetest::WaitUntil([&] { return log->StdoutWaiting() > 0; },
                                                   std::chrono::seconds(60));
            ending = true;
            auto end = std::async(std::launch::async, [&] { log.reset(); });
            const bool endedInTime =
                end.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
            if (!endedInTime)
                out->ReadAll();
            end.wait();
            ended = true;
            if (reader.joinable())
                reader.join();
            out->ReadAll();
            out->Restore();

            EXPECT_TRUE(waiting);
            EXPECT_TRUE(endedInTime);
            Shown shown = ShownLines(out->Read());
            shown.others.erase(
                std::remove(shown.others.begin(), shown.others.end(), "zeA::Op > start"),
                shown.others.end());
            EXPECT_TRUE(shown.others.empty()) << ::testing::PrintToString(shown.others);
            const long long counted = printed ? CountedPrintedNotShown(File("zelvanlog.txt"))
                                              : CountedNotShown(File("zelvanlog.txt"));
            EXPECT_EQ(static_cast<long long>(shown.numbers.size()) + counted, lines)
                << shown.numbers.size() << " shown, " << counted << " counted";
            if (reads)
                EXPECT_EQ(counted, 0);
            else
                EXPECT_GT(counted, 0);
        }
}

// Starts the log end program (see programs/log_end_program.cpp) in folder
// with the arguments given (and the environment's variables given, NAME=VALUE,
// besides this one's), its standard output and standard error into pipes of
// their own, whose reading ends come in out and err; its process, or -1 when
// it could not start.
pid_t StartLogEndProgram(const std::filesystem::path& folder, std::vector<std::string> args,
                         int& out, int& err, std::vector<std::string> variables = {})
{
    int outEnds[2];
    int errEnds[2];
    if (::pipe2(outEnds, O_CLOEXEC) != 0)
        return -1;
    if (::pipe2(errEnds, O_CLOEXEC) != 0)
    {
        ::close(outEnds[0]);
        ::close(outEnds[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    args.insert(args.begin(), ZE_TEST_LOG_END_PROGRAM);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    for (char** variable = environ; *variable != nullptr; variable++)
        envp.push_back(*variable);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(outEnds[1]);
    ::close(errEnds[1]);
    out = outEnds[0];
    err = errEnds[0];
    return pid;
}

// A log that ends while a thread of its program prints on (a printf every
// 0.3 ms), standard output into a pipe whose reader stops after 3,000 bytes:
// the end takes its wait for the reader and little more, whoever prints, and
// the program ends; ten such programs at once, and three whose thread prints
// nothing. Before, the end gave standard output's descriptor back to the
// stopped pipe for a moment, a printf blocked there holding the C stream's
// lock, and the end waited for that lock for good (3 of 6 runs).
TEST(LogEnd, AStoppedReaderHoldsUpTheEndNoLongerThanItsWaitWhoeverPrints)
{
    struct Run
    {
        bool printing = false;
        zetest::TempDir dir;
        pid_t pid = -1;
        int out = -1;
        int err = -1;
        std::size_t read = 0;
        std::string said;
        int status = -1;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (int i = 0; i < 13; i++)
    {
        auto run = std::make_unique<Run>();
        run->printing = i < 10;
        run->pid = StartLogEndProgram(run->dir.path(), {run->printing ? "print" : "quiet"},
                                      run->out, run->err);
        ASSERT_GT(run->pid, 0);
        runs.push_back(std::move(run));
    }

    // Each reader takes 3,000 bytes and stops; standard error is read whole.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (std::size_t running = runs.size();
         running > 0 && std::chrono::steady_clock::now() < deadline;)
    {
        running = 0;
        for (const auto& run : runs)
        {
            char buffer[4096];
            pollfd in[2] = {{run->out, POLLIN, 0}, {run->err, POLLIN, 0}};
            ::poll(in, run->read < 3000 ? 2 : 1, 0);
            ssize_t n = 0;
            if (run->read < 3000 && (in[0].revents & POLLIN) != 0 &&
                (n = ::read(run->out, buffer, 3000 - run->read)) > 0)
                run->read += static_cast<std::size_t>(n);
            if ((in[1].revents & POLLIN) != 0 && (n = ::read(run->err, buffer, sizeof buffer)) > 0)
                run->said.append(buffer, static_cast<std::size_t>(n));
            if (run->pid > 0 && ::waitpid(run->pid, &run->status, WNOHANG) == run->pid)
                run->pid = -1;
            running += run->pid > 0 ? 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run->printing ? "a thread printing" : "no thread printing");
        if (run->pid > 0)
        {
            ::kill(run->pid, SIGKILL);
            ::waitpid(run->pid, &run->status, 0);
        }
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(run->err, buffer, sizeof buffer)) > 0)
            run->said.append(buffer, static_cast<std::size_t>(n));
        ::close(run->out);
        ::close(run->err);
        EXPECT_EQ(run->read, 3000u);
        EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0) << run->said;
        long long took = -1;
        const std::size_t at = run->said.find("log ended in ");
        if (at != std::string::npos)
            took = std::atoll(run->said.c_str() + at + std::strlen("log ended in "));
        EXPECT_GE(took, 0) << run->said;
        EXPECT_LE(took, zeDebug::STDOUT_END_WAIT + 2000) << run->said;
    }
}

// What a reader of log_end_program's "then" got (see
// programs/log_end_program.cpp): the numbers of its lines (each whole), the
// count of the log's lines that the lines telling what was not shown give,
// those lines, and whether its first line and the line printed after the
// end came; lines of a child that writes "y", and any other line.
struct ThenShown
{
    std::vector<int> numbers;
    long long notShown = 0;
    std::vector<std::string> told;
    bool start = false;
    bool printedAfter = false;
    long long yes = 0;
    std::vector<std::string> others;
};

// The lines log_end_program logs in "then" after its first.
const int kThenLines = 1000;
const char kPrintedAfterTheEnd[] = "printed after the end";

ThenShown ThenLines(const std::string& read)
{
    ThenShown shown;
    const std::string pad = " " + std::string(180, 'n');
    const std::string logLines = " lines of the log not shown";
    std::istringstream in(read);
    for (std::string line; std::getline(in, line);)
    {
        int n = -1;
        int at = 0;
        if (line.compare(0, std::strlen(kNotRead), kNotRead) == 0)
        {
            shown.told.push_back(line);
            long long count = 0;
            int end = 0;
            if (std::sscanf(line.c_str() + std::strlen(kNotRead), "%lld%n", &count, &end) == 1 &&
                line.compare(std::strlen(kNotRead) + end, logLines.size(), logLines) == 0)
                shown.notShown += count;
        }
        else if (line == "zeA::Op > start")
            shown.start = true;
        else if (line == kPrintedAfterTheEnd)
            shown.printedAfter = true;
        else if (line == "y")
            shown.yes++;
        else if (std::sscanf(line.c_str(), "zeA::Op > line %d%n", &n, &at) == 1 &&
                 line.compare(static_cast<std::size_t>(at), std::string::npos, pad) == 0)
            shown.numbers.push_back(n);
        else
            shown.others.push_back(line);
    }
    return shown;
}

// A program whose standard output is a pipe ends its log, then printf's:
// standard output's descriptor is the reader's pipe again when the reader
// took everything, else /dev/null, and the program goes on; what the end
// told agrees with what it did: every line of the log reached the reader
// whole and in order, or is counted as not shown in zelvanlog.txt, and
// standard output was told the same when its reader took all. The lines fit
// in the room together, so a reader that keeps up gets every one of them
// however slowly it or the room's thread is given a core, and then the
// line printed after the end. The end needs no free descriptor for it:
// before, with none free (open gets EMFILE), it could not open /dev/null
// and left the descriptor on the room's pipe, whose reader it closed, and
// the printf killed the program (SIGPIPE). A child that floods the room's
// pipe from before the log's lines until after the end while the reader
// keeps up leaves the descriptor with the reader, and what the end counted
// as not shown the reader was told too: before, the end gave the
// descriptor back at its deadline, found no time left for what came
// meanwhile, told its lines as not shown to zelvanlog.txt alone and sent
// the descriptor to /dev/null.
TEST(LogEnd, GivesStandardOutputItsNextTargetAsItTellsWithoutAFreeDescriptor)
{
    struct Case
    {
        const char* name;
        bool reads;
        int free;
        bool flood;
    };
    for (const Case& c : {Case{"the reader reads, none free", true, 0, false},
                          Case{"the reader stopped, none free", false, 0, false},
                          Case{"the reader stopped, one free", false, 1, false},
                          Case{"a child floods, the reader reads", true, -1, true}})
    {
        SCOPED_TRACE(c.name);
        zetest::TempDir dir;
        int out = -1;
        int err = -1;
        const pid_t pid = StartLogEndProgram(
            dir.path(), {"then", std::to_string(c.free), c.flood ? "flood" : ""}, out, err);
        ASSERT_GT(pid, 0);
        struct stat piped;
        ASSERT_EQ(::fstat(out, &piped), 0);
        const std::string after =
            c.reads ? "pipe:[" + std::to_string(piped.st_ino) + "]" : "/dev/null";

        // Standard error is read to its end; standard output too, when the
        // reader reads (else it is left as it is, full, until the program
        // has ended).
        std::string printed;
        std::string said;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const auto take = [&](int fd, std::string& into)
        {
            char buffer[65536];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                into.append(buffer, static_cast<std::size_t>(n));
            return n > 0;
        };
        for (bool outOpen = c.reads, errOpen = true;
             (outOpen || errOpen) && std::chrono::steady_clock::now() < deadline;)
        {
            pollfd in[2] = {{err, POLLIN, 0}, {out, POLLIN, 0}};
            ::poll(in, outOpen ? 2 : 1, 100);
            if (errOpen && (in[0].revents & (POLLIN | POLLHUP)) != 0)
                errOpen = take(err, said);
            if (outOpen && (in[1].revents & (POLLIN | POLLHUP)) != 0)
                outOpen = take(out, printed);
        }
        int status = -1;
        if (!zetest::WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                               std::chrono::seconds(60)))
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
        }
        for (bool outOpen = !c.reads; outOpen && std::chrono::steady_clock::now() < deadline;)
        {
            pollfd in = {out, POLLIN, 0};
            outOpen = ::poll(&in, 1, 100) == 0 || take(out, printed);
        }
        ::close(out);
        ::close(err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << ": " << said;
        EXPECT_NE(said.find("stdout after the end: " + after + "\n"), std::string::npos) << said;

        const ThenShown shown = ThenLines(printed);
        const ThenShown filed = ThenLines(zetest::ReadFile(dir.path() / "zelvanlog.txt"));
        EXPECT_TRUE(std::is_sorted(shown.numbers.begin(), shown.numbers.end()));
        EXPECT_EQ(std::adjacent_find(shown.numbers.begin(), shown.numbers.end()),
                  shown.numbers.end());
        EXPECT_EQ(static_cast<long long>(shown.numbers.size()) + (shown.start ? 1 : 0) +
                      filed.notShown,
                  kThenLines + 1)
            << shown.numbers.size() << " shown, " << filed.notShown << " counted";
        EXPECT_TRUE(shown.others.empty()) << shown.others.front().substr(0, 100);
        if (c.reads)
        {
            EXPECT_EQ(filed.told, shown.told);
            EXPECT_TRUE(shown.printedAfter);
            if (c.flood)
                EXPECT_GT(shown.yes, 0);
            else
            {
                EXPECT_TRUE(filed.told.empty()) << filed.told.front();
                const std::string last = std::string(kPrintedAfterTheEnd) + "\n";
                EXPECT_EQ(printed.rfind(last), printed.size() - last.size());
            }
        }
        else
        {
            EXPECT_FALSE(filed.told.empty());
            EXPECT_FALSE(shown.printedAfter);
        }
    }
}

// A run of the log end program's "held" (see programs/log_end_program.cpp)
// in a folder of its own, with the part line given (and the descriptors it
// leaves free, and its mode, when given): its standard output and standard
// error read by the test, its child held until Release (and a forked child
// kept alive until Unlinger).
class HeldRun
{
public:
    explicit HeldRun(const std::string& part, long stackKb = 0,
                     std::vector<std::string> variables = {}, int free = -1,
                     const std::string& mode = "")
        : m_Forked(mode.rfind("fork", 0) == 0)
    {
        zetest::WriteFile(m_Dir.path() / "part.txt", part);
        zetest::WriteFile(m_Dir.path() / "hold", "");
        if (m_Forked)
            zetest::WriteFile(m_Dir.path() / "linger", "");
        std::vector<std::string> args = {"held", std::to_string(stackKb), std::to_string(free)};
        if (!mode.empty())
            args.push_back(mode);
        m_Pid = StartLogEndProgram(m_Dir.path(), args, m_Out, m_Err, std::move(variables));
    }
    ~HeldRun()
    {
        Release();
        Unlinger();
        if (m_Pid > 0)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
        for (int fd : {m_Out, m_Err})
            if (fd >= 0)
                ::close(fd);
    }
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    bool Started() const { return m_Pid > 0; }
    bool Forked() const { return m_Forked; }
    int Out() const { return m_Out; }
    const std::filesystem::path& Folder() const { return m_Dir.path(); }

    // What came on standard output so far, read for 20 ms at most (and
    // standard error's, Said).
    const std::string& Printed()
    {
        Read(20);
        return m_Printed;
    }
    const std::string& Said() const { return m_Said; }

    // Waits until the program has ended, reading meanwhile; whether it
    // ended with 0.
    bool EndsWell()
    {
        int status = -1;
        if (!zetest::WaitUntil(
                [&]
                {
                    Read(20);
                    return ::waitpid(m_Pid, &status, WNOHANG) == m_Pid;
                },
                std::chrono::seconds(120)))
            return false;
        m_Pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The child writes "two" and ends.
    void Release()
    {
        std::error_code error;
        std::filesystem::remove(m_Dir.path() / "hold", error);
    }

    // A forked child ends.
    void Unlinger()
    {
        std::error_code error;
        std::filesystem::remove(m_Dir.path() / "linger", error);
    }

    // Reads standard output until every writer has closed it; whether they
    // did within a minute.
    bool OutputEnds()
    {
        return zetest::WaitUntil([&] { return !Read(20); }, std::chrono::seconds(60));
    }

private:
    // Reads what came for ms at most; false once standard output ended.
    bool Read(int ms)
    {
        pollfd in[2] = {{m_Out, POLLIN, 0}, {m_Err, POLLIN, 0}};
        if (m_Out < 0 || ::poll(in, m_Err >= 0 ? 2 : 1, ms) <= 0)
            return m_Out >= 0;
        char buffer[65536];
        if ((in[1].revents & (POLLIN | POLLHUP)) != 0)
        {
            const ssize_t n = ::read(m_Err, buffer, sizeof buffer);
            if (n > 0)
                m_Said.append(buffer, static_cast<std::size_t>(n));
        }
        if ((in[0].revents & (POLLIN | POLLHUP)) == 0)
            return true;
        const ssize_t n = ::read(m_Out, buffer, sizeof buffer);
        if (n > 0)
            m_Printed.append(buffer, static_cast<std::size_t>(n));
        return n != 0;
    }

    zetest::TempDir m_Dir;
    bool m_Forked;
    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Err = -1;
    std::string m_Printed;
    std::string m_Said;
};

std::string Hex(const std::string& text, const char* digits)
{
    std::string hex;
    for (unsigned char c : text)
    {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

const char kPrompt[] = "enter the code: pass-word-4711";

// The one process that holds the run's standard output besides the test is
// zelvancarrier (and a forked child, which holds all its program held); the
// part line arrives whole, then the child's later line (and what it writes
// after it, when given) once it is let write it, while a forked child still
// lives, and standard output ends with the child; nothing is told lost, or
// not shown.
void ExpectCarriedWhole(HeldRun& run, const std::string& part, const std::string& after = "")
{
    // (A carrier that is a script holds it twice for a moment, while a
    // command it forks has not yet put its output elsewhere.)
    std::vector<pid_t> holders;
    const std::size_t holding = run.Forked() ? 2u : 1u;
    zetest::WaitUntil(
        [&]
        {
            holders = zetest::HoldersOf(run.Out());
            return holders.size() == holding;
        },
        std::chrono::seconds(30));
    // (What runs when that fails: the carriers, and the child, which works
    // in the run's folder.)
    std::string carriers;
    std::string inFolder;
    for (pid_t pid : holders.size() == holding ? std::vector<pid_t>() : zetest::Processes())
    {
        const std::string comm = zetest::ReadProcFile(pid, "comm");
        const std::string seen = " " + std::to_string(pid) + " " + comm.substr(0, comm.find('\n')) +
                                 " (" + zetest::StateOf(pid).state + ", " +
                                 std::to_string(zetest::Descriptors(pid).size()) + " descriptors)";
        if (comm == "zelvancarrier\n")
            carriers += seen;
        if (zetest::ProcLink(pid, "cwd") == run.Folder().string())
            inFolder += seen;
    }
    ASSERT_EQ(holders.size(), holding)
        << "not one process carries the child's output; carriers:" << carriers
        << "; in the run's folder:" << inFolder
        << "; the log: " << zetest::ReadFile(run.Folder() / "zelvanlog.txt")
        << "; standard error: " << run.Said() << "; " << run.Printed().size() << " bytes printed";
    EXPECT_TRUE(std::any_of(holders.begin(), holders.end(),
                            [](pid_t pid)
                            { return zetest::ReadProcFile(pid, "comm") == "zelvancarrier\n"; }));
    const std::string start = "zeA::Op > start\n";
    ASSERT_TRUE(zetest::WaitUntil([&]
                                  { return run.Printed().find(start + part) != std::string::npos; },
                                  std::chrono::seconds(60)))
        << run.Printed().size() << " bytes printed";
    run.Release();
    const std::string expected = start + part + "two\n" + after;
    EXPECT_TRUE(zetest::WaitUntil([&] { return run.Printed().size() >= expected.size(); },
                                  std::chrono::seconds(60)))
        << run.Printed().size() << " bytes printed";
    run.Unlinger();
    EXPECT_TRUE(run.OutputEnds()) << "standard output did not end with the child";
    // (The part may be long: a failure shows where the two differ.)
    const std::string printed = run.Printed();
    const std::size_t differ =
        std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end()).first -
        printed.begin();
    EXPECT_EQ(differ, expected.size())
        << printed.size()
        << " bytes printed: " << printed.substr(differ > 20 ? differ - 20 : 0, 60);
    EXPECT_EQ(printed.size(), expected.size());
    const std::string log = zetest::ReadFile(run.Folder() / "zelvanlog.txt");
    for (const char* told : {"is lost", "not shown", "not read"})
    {
        const std::size_t at = log.find(told);
        EXPECT_EQ(at, std::string::npos) << log.substr(at > 120 ? at - 120 : 0, 200);
    }
}

// A program prints a prompt with no line end and ends its log 50 ms later,
// while a child it started writes on after the end: the end of that line
// reaches zelvancarrier, which carries the child's output, and no process's
// command line holds it, as text or as hexadecimal, while the child runs
// (a part line is often a prompt, a code or half a record); it arrives
// before the child's later line, and nothing is told lost. The same for a
// part line of some 64 KB under a stack bound of 512 KB. Before, the end of
// the line went among the carrier's arguments in hexadecimal, which anyone
// on the machine could read (/proc/PID/cmdline, ps) for as long as the child
// ran, and the long one passed the system's bound on arguments: the carrier
// could not be started (E2BIG) and the child's output was lost.
TEST(LogEnd, APartLineHeldAtTheEndReachesTheCarrierOnNoCommandLine)
{
    struct Case
    {
        const char* name;
        std::string part;
        long stackKb;
    };
    const std::string prompt = kPrompt;
    for (const Case& c :
         {Case{"a prompt", prompt, 0}, Case{"65,500 bytes under a stack of 512 KB",
                                            prompt + std::string(65500 - prompt.size(), 'x'), 512}})
    {
        SCOPED_TRACE(c.name);
        HeldRun run(c.part, c.stackKb);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.EndsWell()) << run.Said();

        for (pid_t pid : zetest::Processes())
            for (const std::string& word : zetest::CommandLine(pid))
            {
                EXPECT_EQ(word.find(prompt), std::string::npos) << pid;
                EXPECT_EQ(word.find(Hex(prompt, "0123456789abcdef")), std::string::npos) << pid;
                EXPECT_EQ(word.find(Hex(prompt, "0123456789ABCDEF")), std::string::npos) << pid;
            }
        ExpectCarriedWhole(run, c.part);
    }
}

// A part line held at the end while a child writes on, with no descriptor
// free when the log ends: the carrier starts, the reader gets the part line
// whole, then the child's later line, and nothing is told lost. Controls: no
// part line and no descriptor free; a part line and one descriptor free.
// Before, the end made the part line's way to the carrier then: with no
// descriptor free the carrier was not started ("Too many open files"), and
// the child's later output was lost.
TEST(LogEnd, APartLineHeldAtTheEndReachesTheCarrierWithNoDescriptorFree)
{
    struct Case
    {
        const char* name;
        std::string part;
        int free;
    };
    for (const Case& c : {Case{"a part line, no descriptor free", kPrompt, 0},
                          Case{"no part line, no descriptor free", "", 0},
                          Case{"a part line, one descriptor free", kPrompt, 1}})
    {
        SCOPED_TRACE(c.name);
        HeldRun run(c.part, 0, {}, c.free);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.EndsWell()) << run.Said();
        ExpectCarriedWhole(run, c.part);
    }
}

// A part line held at the end while the program's child is a copy of it
// made with fork and no exec (as a script's C module that forks makes one),
// which holds all the program held and lives on after it writes: the part
// line and the child's later line arrive while the child lives, and a flood
// of 3 MB after that line arrives whole. Standard input and standard error
// closed before the log's first line: what is written into standard error's
// descriptor after it reaches no reader (no descriptor of the log's took its
// number), and standard output holds the part line and the child's line
// only. Controls: the forked child with no part line, its line and its
// flood. Before, the part line went through a pipe that the forked child
// held too, and the carrier read it to its end: the part line and the
// child's line came only once the child ended, and a flood stopped both at
// a megabyte; and the pipe's write end took standard error's number.
TEST(LogEnd, APartLineHeldAtTheEndReachesTheCarrierWholeWhateverTheChildHolds)
{
    std::string flood;
    for (std::size_t i = 0; i < 3 * 1024 * 1024 / 64; i++)
        flood += std::string(63, 'f') + "\n";
    struct Case
    {
        const char* name;
        std::string part;
        const char* mode;
        const std::string* after;
    };
    const std::string none;
    for (const Case& c : {Case{"a forked child", kPrompt, "fork", &none},
                          Case{"a forked child's flood", kPrompt, "forkflood", &flood},
                          Case{"no part line, a forked child", "", "fork", &none},
                          Case{"no part line, a forked child's flood", "", "forkflood", &flood},
                          Case{"standard input and error closed", kPrompt, "closed", &none}})
    {
        SCOPED_TRACE(c.name);
        HeldRun run(c.part, 0, {}, -1, c.mode);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.EndsWell()) << run.Said();
        ExpectCarriedWhole(run, c.part, *c.after);
    }
}

// A copy of the library in a folder of its own, for a program whose
// LD_LIBRARY_PATH names it, with the carrier beside it when given (or a
// script in its place that starts the real one once the file "go" is there
// in the folder given, when late), and what names the folder.
struct LibraryCopy
{
    zetest::TempDir folder;

    explicit LibraryCopy(const std::filesystem::path& late = {})
    {
        std::filesystem::copy_file(
            ZE_TEST_LIBZELVAN, folder.path() / std::filesystem::path(ZE_TEST_LIBZELVAN).filename());
        if (late.empty())
            return;
        const std::filesystem::path carrier = folder.path() / "zelvancarrier";
        // (It waits two minutes at most, should the test never let it go.)
        zetest::WriteFile(carrier, "#!/bin/sh\ni=0\nwhile [ ! -e '" + (late / "go").string() +
                                       "' ] && [ $i -lt 2400 ]; do i=$((i + 1)); /bin/sleep 0.05 "
                                       "</dev/null >/dev/null 3<&-; done\nexec '" +
                                       std::string(ZE_TEST_CARRIER) + "' \"$@\"\n");
        std::filesystem::permissions(carrier, std::filesystem::perms::owner_all);
    }
    std::string Variable() const { return "LD_LIBRARY_PATH=" + folder.str(); }
};

// A part line held at the end while a child writes on, with pipes as small
// as the system makes them for a user past its share of pipe buffers, which
// may not grow, and a part line larger than such a pipe holds; and with a
// carrier that starts reading only after the program ended (one slow to
// start on a loaded machine, or stopped and continued). The carrier starts,
// the reader gets the part line whole, then the child's later line, and
// nothing is told lost or not shown. Controls: a part line that such a pipe
// holds; a carrier that reads late with pipes that may grow. Before, a part
// line larger than the pipe was told "Message too long", or, once what the
// pipe did not take went in after the start, cut at the pipe's size by a
// carrier that read late, and told "not read". These cases make every
// process of the user meet small pipes while they run: they run alone.
TEST(LogEndSmallPipes, APartLineHeldAtTheEndReachesTheCarrierWholeHoweverSmallThePipes)
{
    struct Case
    {
        const char* name;
        std::size_t bytes;
        bool small;
        bool late;
    };
    const std::string prompt = kPrompt;
    // A system that bounds no user's share of pipe buffers has no small pipes.
    const bool shared = zetest::ReadFile("/proc/sys/fs/pipe-user-pages-soft") != "0\n";
    for (const Case& c :
         {Case{"20,000 bytes, pipes that may not grow", 20000, true, false},
          Case{"4,000 bytes, pipes that may not grow", 4000, true, false},
          Case{"20,000 bytes, small pipes, a carrier that reads late", 20000, true, true},
          Case{"20,000 bytes, a carrier that reads late", 20000, false, true}})
    {
        SCOPED_TRACE(c.name);
        if (c.small && !shared)
        {
            std::cout << "skipped (no share of pipe buffers here): " << c.name << "\n";
            continue;
        }
        const std::string part = prompt + std::string(c.bytes - prompt.size(), 'x');
        zetest::TempDir gate;
        std::unique_ptr<LibraryCopy> lib;
        std::vector<std::string> variables;
        if (c.late)
        {
            lib = std::make_unique<LibraryCopy>(gate.path());
            variables.push_back(lib->Variable());
        }
        HeldRun run(part, 0, variables, -1, c.small ? "small" : "");
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.EndsWell()) << run.Said();
        if (c.late)
        {
            // The program has ended: the carrier reads from now on.
            zetest::WriteFile(gate.path() / "go", "");
        }
        ExpectCarriedWhole(run, part);
    }
}

// The carrier is missing beside the library, or there but not executable
// (the library in a folder of its own, LD_LIBRARY_PATH naming it), while a
// child writes on after the end: both log files say once why what the
// child writes from then on is lost; the end of the line that waited goes
// out as it is, and standard output then ends. Before, a carrier that was
// there but not executable was told as not beside the library.
TEST(LogEnd, ACarrierThatIsMissingOrNotExecutableIsToldAsItIs)
{
    struct Case
    {
        const char* name;
        bool there;
        const char* why;
    };
    for (const Case& c :
         {Case{"missing", false, "zelvancarrier is not beside the library"},
          Case{"not executable", true, "zelvancarrier beside the library is not executable"}})
    {
        SCOPED_TRACE(c.name);
        LibraryCopy lib;
        if (c.there)
        {
            const std::filesystem::path carrier = lib.folder.path() / "zelvancarrier";
            std::filesystem::copy_file(ZE_TEST_CARRIER, carrier);
            std::filesystem::permissions(carrier, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
        }
        HeldRun run(kPrompt, 0, {lib.Variable()});
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.EndsWell()) << run.Said();
        EXPECT_TRUE(run.OutputEnds());
        EXPECT_EQ(run.Printed(), std::string("zeA::Op > start\n") + kPrompt);
        const std::string lost = "Warning! zeDebug > what a child still writes to standard output "
                                 "after the end is lost: its carrier could not be started (" +
                                 std::string(c.why) + ")";
        EXPECT_EQ(zetest::CountLogged(
                      zetest::LogFileLines(zetest::ReadFile(run.Folder() / "zelvanlog.txt")), lost),
                  1);
        EXPECT_NE(zetest::ReadFile(run.Folder() / "zelvanerrors.txt").find(lost),
                  std::string::npos);
    }
}

// A child process that writes into standard output as fast as it can (a
// script's os.execute("yes &")), into a pipe read at once: the log's callers
// go on meanwhile, and every line comes whole (those that find the room full
// are counted). Before, a caller took what came into the log's pipe until it
// was empty, and the child kept it from ever being. The child writes until
// the callers are done (for 300 s at most, should they never be).
TEST_F(LogTest, AChildWritingAsFastAsItCanHoldsUpNoCaller)
{
    std::cout.rdbuf(m_OldCout);
    StdoutReadAtOnce out;
    ASSERT_TRUE(out.Ready());
    const int lines = 50;
    int logged = 0;
    bool childWrote = false;
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        log.Message("zeA::Op > start");
        pid_t child = -1;
        char program[] = "timeout";
        char seconds[] = "300";
        char yes[] = "yes";
        char* argv[] = {program, seconds, yes, nullptr};
        // A group of its own, so that yes (the child of timeout) ends with
        // it: a child that outlives the log writes on where standard output
        // went.
        posix_spawnattr_t group;
        posix_spawnattr_init(&group);
        posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&group, 0);
        ASSERT_EQ(::posix_spawnp(&child, program, nullptr, &group, argv, environ), 0);
        posix_spawnattr_destroy(&group);
        ASSERT_TRUE(
            zetest::WaitUntil([&] { return log.StdoutWaiting() > 0; }, std::chrono::seconds(60)));
        for (; logged < lines && ::waitpid(child, nullptr, WNOHANG) == 0; logged++)
            log.Message(("zeA::Op > line " + std::to_string(logged)).c_str());
        childWrote = ::waitpid(child, nullptr, WNOHANG) == 0;
        ::kill(-child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    out.Done();

    EXPECT_EQ(logged, lines);
    EXPECT_TRUE(childWrote) << "the child ended before the log's callers did";
    std::istringstream in(out.Read());
    int whole = 0;
    for (std::string line; std::getline(in, line);)
        if (line == "y" || line.compare(0, 10, "zeA::Op > ") == 0 ||
            line.compare(0, std::strlen(kNotRead), kNotRead) == 0)
            whole++;
        else
            ADD_FAILURE() << "a line not whole: " << line.substr(0, 100);
    EXPECT_GT(whole, 0);
}

// A standard output that was closed (its descriptor gone) is left as a pipe
// whose reader went: told once in the files, which keep every line, and no
// count of lines not shown after each line.
TEST_F(LogTest, AClosedStandardOutputIsToldOnceAndTheFilesKeepEveryLine)
{
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    const int savedOut = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedOut, 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[1]);
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        log.Message("zeA::Op > line 0");
        char piped[64] = {0};
        EXPECT_GT(::read(pipeFds[0], piped, sizeof piped - 1), 0);
        ::close(STDOUT_FILENO);
        for (int i = 1; i < 50; i++)
        {
            log.Message(("zeA::Op > line " + std::to_string(i)).c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(pipeFds[0]);
    std::clearerr(stdout);

    const std::vector<std::string> lines = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(zetest::CountLogged(lines, "line "), 50);
    EXPECT_EQ(zetest::CountLogged(lines, "Warning! zeDebug > standard output is closed (Bad file "
                                         "descriptor): the log goes on in its files only"),
              1);
    EXPECT_EQ(zetest::CountLogged(lines, kNotRead), 0);
}

// What is printed beside the log goes through the log's room among its
// lines: printf, std::cout, PrintText and raw writes into standard output's
// descriptor, with a reader that reads at once. From one thread, the lines
// come in the order they were made; a line written in pieces by one thread
// while another logs comes whole, never cut by a line of the log. Printed
// text keeps its text (a tab, a control character) and stays out of the
// log file; a last part line printed right before the log ends comes at the
// end. Before, printf's lines waited in the C stream's buffer until the end
// and went out in pieces between the log's lines.
TEST_F(LogTest, PrintedTextGoesOutWholeAndInOrderAmongTheLogsLines)
{
    std::cout.rdbuf(m_OldCout);
    StdoutReadAtOnce out;
    ASSERT_TRUE(out.Ready());
    const int lines = 300;
    std::string expected;
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        for (int i = 0; i < 100; i++)
        {
            std::printf("printf %d\n", i);
            log.Message(("zeA::Op > line " + std::to_string(i)).c_str());
            const std::string printed = "print\t" + std::to_string(i) + " \x1b[0m\n";
            log.PrintText(printed.data(), printed.size());
            std::cout << "cout " << i << std::endl;
            expected += "printf " + std::to_string(i) + "\nzeA::Op > line " + std::to_string(i) +
                        "\n" + printed + "cout " + std::to_string(i) + "\n";
        }
        std::thread pieces(
            [&]
            {
                for (int i = 0; i < lines; i++)
                {
                    const std::string number = std::to_string(i);
                    for (const std::string& piece :
                         {std::string("raw "), number, std::string("\n")})
                        if (::write(STDOUT_FILENO, piece.data(), piece.size()) < 0)
                            return;
                }
            });
        for (int i = 0; i < lines; i++)
            log.Message(("zeA::Op > again " + std::to_string(i)).c_str());
        pieces.join();
        // A last part line, the end of the log right after it.
        std::printf("the last part");
    }
    out.Done();

    std::string read = out.Read();
    const std::string last = "the last part";
    ASSERT_GE(read.size(), expected.size() + last.size());
    EXPECT_EQ(read.substr(0, expected.size()), expected);
    EXPECT_EQ(read.substr(read.size() - last.size()), last);
    read.resize(read.size() - last.size());
    std::istringstream rest(read.substr(expected.size()));
    std::vector<int> raws;
    std::vector<int> agains;
    std::string line;
    std::vector<std::string> others;
    while (std::getline(rest, line))
    {
        int n = -1;
        char end = 0;
        if (std::sscanf(line.c_str(), "raw %d%c", &n, &end) == 1)
            raws.push_back(n);
        else if (std::sscanf(line.c_str(), "zeA::Op > again %d%c", &n, &end) == 1)
            agains.push_back(n);
        else
            others.push_back(line);
    }
    EXPECT_TRUE(others.empty()) << others.front();
    for (std::vector<int>* numbers : {&raws, &agains})
    {
        ASSERT_EQ(numbers->size(), static_cast<size_t>(lines));
        for (int i = 0; i < lines; i++)
            EXPECT_EQ((*numbers)[i], i);
    }
    const std::string file = File("zelvanlog.txt");
    for (const char* printed : {"printf", "print\t", "cout", "raw"})
        EXPECT_EQ(file.find(printed), std::string::npos) << printed;
    EXPECT_EQ(zetest::CountLogged(zetest::LogFileLines(file), "zeA::Op > "), 100 + lines);
}

// Printed lines into a pipe whose reader stops: the printers go on at once
// (printf and PrintText alike), those past the room are counted, and once
// the reader reads again it gets those that waited, whole and in order, and
// the count of those left out. Before, a printf waited in its write once the
// pipe was full.
TEST_F(LogTest, AStoppedReaderHoldsUpNoPrinterAndIsToldHowManyPrintedLinesItMissed)
{
    std::cout.rdbuf(m_OldCout);
    StdoutPipe out;
    ASSERT_TRUE(out.Ready());
    const int lines = 6000;
    bool answered = false;
    bool told = false;
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        log.SetStdoutRoom(16 * 1024);
        log.Message("zeA::Op > start");
        // Some 250 KB, more than the pipe and the room hold together.
        auto printing = std::async(std::launch::async,
                                   [&]
                                   {
                                       const std::string pad(30, 'p');
                                       for (int i = 0; i < lines; i++)
                                       {
                                           const std::string text =
                                               "printed " + std::to_string(i) + " " + pad + "\n";
                                           if (i % 2 == 0)
                                               std::printf("%s", text.c_str());
                                           else
                                               log.PrintText(text.data(), text.size());
                                       }
                                   });
        answered = printing.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
        if (!answered)
            out.ReadAll();
        printing.wait();
        int agains = 0;
        told = ReadAgainUntilTold(out, log, agains);
    }
    out.ReadAll();
    out.Restore();

    EXPECT_TRUE(answered) << "a printer waited for the stopped reader";
    EXPECT_TRUE(told);
    std::istringstream in(out.Read());
    std::string line;
    std::vector<int> numbers;
    long long missed = 0;
    while (std::getline(in, line))
    {
        int n = -1;
        if (std::sscanf(line.c_str(), "printed %d ", &n) == 1)
        {
            EXPECT_EQ(line, "printed " + std::to_string(n) + " " + std::string(30, 'p'));
            numbers.push_back(n);
        }
        missed += PrintedNotShownCount(line);
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    EXPECT_GT(missed, 0);
    EXPECT_EQ(static_cast<long long>(numbers.size()) + missed, lines);
}

// A standard output whose writes fail for another reason than a reader
// that went (/dev/full: ENOSPC) is left as one whose reader went: told once
// in the files, which keep every line, and no count of lines not read after
// each line. Before, every line of the log brought such a count.
TEST_F(LogTest, AStandardOutputThatRefusesWritesIsToldOnceAndTheFilesKeepEveryLine)
{
    std::cout.rdbuf(m_OldCout);
    std::cout.flush();
    std::fflush(stdout);
    const int savedOut = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedOut, 0);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ::dup2(full, STDOUT_FILENO);
    ::close(full);
    {
        zeDebug log;
        log.SetStdoutBound(0, 0);
        for (int i = 0; i < 50; i++)
        {
            log.Message(("zeA::Op > line " + std::to_string(i)).c_str());
            std::printf("printed %d\n", i);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::fflush(stdout);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    std::clearerr(stdout);

    const std::vector<std::string> lines = zetest::LogFileLines(File("zelvanlog.txt"));
    EXPECT_EQ(zetest::CountLogged(lines, "line "), 50);
    EXPECT_EQ(zetest::CountLogged(lines, "Warning! zeDebug > standard output failed (No space "
                                         "left on device): the log goes on in its files only"),
              1);
    EXPECT_EQ(zetest::CountLogged(lines, "standard output"), 1);
    EXPECT_EQ(zetest::CountLogged(lines, "printed"), 0);
}

TEST(Abstract, InitializedFlag)
{
    zeAbstract a;
    EXPECT_FALSE(a.Initialized());
    EXPECT_TRUE(a.Init());
    EXPECT_TRUE(a.Initialized());
    zeAbstract copy(a);
    zeAbstract assigned;
    assigned = a;
    EXPECT_TRUE(copy.Initialized());
    EXPECT_TRUE(assigned.Initialized());
    EXPECT_TRUE(a.Finish());
    EXPECT_FALSE(a.Initialized());
}

TEST_F(LogTest, DebugManagerForwardsToTheProcessLog)
{
    zeDebug* processLog = zeAbstract::ZEDebug2;
    auto log = std::make_unique<zeDebug>();
    zeAbstract::ZEDebug2 = log.get();

    zeDebugManager manager;
    EXPECT_TRUE(manager.Init());
    EXPECT_FALSE(manager.Initialized());
    zeDebugManager::Error("zeB::Op > bad");
    zeDebugManager::Message("said");
    zeDebugManager::Log("noted");
    zeDebugManager::Push("queued");
    EXPECT_EQ(zeDebugManager::Count(), 3);
    EXPECT_EQ(zeDebugManager::Pop(), "Error! zeB::Op > bad");
    EXPECT_EQ(zeDebugManager::Count(), 2);
    EXPECT_TRUE(manager.Finish());

    zeAbstract::ZEDebug2 = processLog;
    EXPECT_EQ(m_Captured.str(), "Error! zeB::Op > bad\nsaid\n");
    EXPECT_EQ(File("zelvanerrors.txt"), "Error! zeB::Op > bad\n");
    EXPECT_EQ(File("zelvanlog.txt"), "Error! zeB::Op > bad\nsaid\nnoted\n");
}

TEST_F(LogTest, ManyThreadsLoggingAtOnceWriteWholeLines)
{
    zeDebug log;
    const int threads = 8;
    const int lines = 200;
    const std::string pad(60, 'x');
    std::atomic<int> ready{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                ++ready;
                while (ready.load() < threads)
                    std::this_thread::yield();
                for (int i = 0; i < lines; ++i)
                {
                    const std::string text =
                        "T" + std::to_string(t) + " L" + std::to_string(i) + " " + pad;
                    if (i % 2 == 0)
                        log.Message(text.c_str());
                    else
                        log.Log(text.c_str());
                }
            });
    for (std::thread& w : workers)
        w.join();

    std::istringstream in(File("zelvanlog.txt"));
    std::vector<int> next(threads, 0);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
    {
        int t = -1;
        int i = -1;
        char rest[128] = {0};
        ASSERT_EQ(std::sscanf(line.c_str(), "T%d L%d %127s", &t, &i, rest), 3) << line;
        ASSERT_TRUE(t >= 0 && t < threads) << line;
        EXPECT_EQ(i, next[t]) << line; // each thread's lines whole and in order
        EXPECT_EQ(std::string(rest), pad) << line;
        next[t] = i + 1;
        ++count;
    }
    EXPECT_EQ(count, threads * lines);
    EXPECT_EQ(log.Count(), threads * lines / 2);
}

} // namespace
