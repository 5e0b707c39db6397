// Log lines per second: Message (standard output and the log file) and Log
// (the log file only), written by one thread and by several at once. The log
// writes into a temporary folder; standard output goes to /dev/null for the
// run while the results are printed on the console.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "foundation/zeDebug.h"

namespace
{

zeDebug* g_Log = nullptr;

const zeText0& LineText()
{
    static const zeText0 text("zeBench::Run > a log line of ordinary length, value 12345");
    return text;
}

// Every Message also queues its text. The queue is made large enough for a
// whole run, so that every iteration pays for queuing (a full queue drops
// texts at no cost), and is emptied between runs.
const int kQueueSlots = 1 << 21;

void BM_Message(benchmark::State& state)
{
    for (auto _ : state)
        g_Log->Message(LineText());
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
    {
        state.counters["dropped"] =
            static_cast<double>(state.iterations() * state.threads() > kQueueSlots ? 1 : 0);
        g_Log->Lock();
        g_Log->m_Heap.Init(kQueueSlots);
        g_Log->Unlock();
    }
}
BENCHMARK(BM_Message);
BENCHMARK(BM_Message)->Threads(4)->UseRealTime();

void BM_Log(benchmark::State& state)
{
    for (auto _ : state)
        g_Log->Log(LineText());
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

    std::string folder = (std::filesystem::temp_directory_path() / "zelvan-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return 1;
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    std::ostream console(std::cout.rdbuf());
    std::ofstream devNull("/dev/null");
    std::streambuf* consoleBuf = std::cout.rdbuf(devNull.rdbuf());

    g_Log = new zeDebug();
    g_Log->m_Heap.Init(kQueueSlots);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    delete g_Log;

    std::cout.rdbuf(consoleBuf);
    std::filesystem::current_path(oldCwd);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    benchmark::Shutdown();
    return 0;
}
