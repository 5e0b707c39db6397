// Log lines per second: Message (standard output and the log file) and Log
// (the log file only), written by one thread and by several at once, each
// line another than the one before it (two texts in turn), so that every line
// is written and the check for repeats is paid on top; and one text over and
// over (MessageRepeated), which the log writes once and then only counts; and
// a cycle of 44 texts (MessageCycle/44, a frame of an effect that fails the
// same way every frame) and one of 280 (MessageCycle/280, refused requests
// cycling over 140 unknown labels), which the log writes twice and then
// folds, looking each line up among its recent ones. For the first ones the
// log's folding of
// lines that come back and its bound on standard output are off. The
// log writes into a temporary folder; standard output goes to /dev/null for
// the run while the results are printed on the console.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/zeDebug.h"
#include "ze_bench_folder.h"

namespace
{

zeDebug* g_Log = nullptr;

// Two lines of ordinary length, the same but for their last digit.
const zeText0& LineText(int64_t i)
{
    static const zeText0 texts[2] = {
        zeText0("zeBench::Run > a log line of ordinary length, value 12345"),
        zeText0("zeBench::Run > a log line of ordinary length, value 12346")};
    return texts[i & 1];
}

// Every Message also queues its text. The queue is made large enough for a
// whole run, so that every iteration pays for queuing (a full queue drops
// texts at no cost), and is emptied between runs.
const int kQueueSlots = 1 << 21;

void EmptyQueue(benchmark::State& state)
{
    if (state.thread_index() == 0)
    {
        state.counters["dropped"] =
            static_cast<double>(state.iterations() * state.threads() > kQueueSlots ? 1 : 0);
        g_Log->Lock();
        g_Log->m_Heap.Init(kQueueSlots);
        g_Log->Unlock();
    }
}

void BM_Message(benchmark::State& state)
{
    // Each thread starts on its own text, so that threads too take turns.
    int64_t i = state.thread_index();
    for (auto _ : state)
        g_Log->Message(LineText(i++));
    state.SetItemsProcessed(state.iterations());
    EmptyQueue(state);
}
BENCHMARK(BM_Message);
BENCHMARK(BM_Message)->Threads(4)->UseRealTime();

void BM_MessageRepeated(benchmark::State& state)
{
    for (auto _ : state)
        g_Log->Message(LineText(0));
    state.SetItemsProcessed(state.iterations());
    EmptyQueue(state);
}
BENCHMARK(BM_MessageRepeated);

void BM_MessageCycle(benchmark::State& state)
{
    std::vector<zeText0> texts;
    for (int k = 0; k < state.range(0); k++)
        texts.emplace_back(("zeBench::Build > refused size 0x0 of texture bench_" +
                            std::to_string(k) + "_fx#swarm_ (sides from 1 to 16384)")
                               .c_str());
    g_Log->SetQuickRepeat(zeDebug::DEFAULT_QUICK_REPEAT);
    g_Log->SetStdoutBound(zeDebug::STDOUT_LINES_PER_SECOND, zeDebug::STDOUT_BURST);
    size_t i = 0;
    for (auto _ : state)
        g_Log->Error(texts[i++ % texts.size()]);
    state.SetItemsProcessed(state.iterations());
    g_Log->TellRepeats();
    g_Log->SetQuickRepeat(0);
    g_Log->SetStdoutBound(0, 0);
    EmptyQueue(state);
}
BENCHMARK(BM_MessageCycle)->Arg(44)->Arg(280);

void BM_Log(benchmark::State& state)
{
    int64_t i = state.thread_index();
    for (auto _ : state)
        g_Log->Log(LineText(i++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Log);
BENCHMARK(BM_Log)->Threads(4)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    {
        const zebench::WorkFolder folder;
        if (!folder.Ready())
            return 1;

        std::ostream console(std::cout.rdbuf());
        std::ofstream devNull("/dev/null");
        std::streambuf* consoleBuf = std::cout.rdbuf(devNull.rdbuf());

        g_Log = new zeDebug();
        // The whole run's texts fit the queue and the files: every line pays for
        // queuing and none moves a file aside.
        g_Log->m_Heap.SetMaxBytes(0);
        g_Log->SetFileLimit(0);
        g_Log->m_Heap.Init(kQueueSlots);
        g_Log->SetQuickRepeat(0);
        g_Log->SetStdoutBound(0, 0);
        benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
        reporter.SetOutputStream(&console);
        reporter.SetErrorStream(&std::cerr);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        delete g_Log;

        std::cout.rdbuf(consoleBuf);
    }
    benchmark::Shutdown();
    return 0;
}
