// Log lines per second while a child process writes into standard output as
// fast as it can (a script's os.execute("yes &")): standard output is a pipe
// read at once, so the log keeps its lines in the room for standard output
// and the child writes into the room's pipe. Every Message takes what the
// child wrote before it (at most what the pipe holds), then puts its own line
// in after it. The log writes into a temporary folder; the results are
// printed on the console, which the program keeps aside for them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/zeDebug.h"
#include "ze_bench_folder.h"

extern char** environ;

namespace
{

zeDebug* g_Log = nullptr;

const zeText0& LineText(int64_t i)
{
    static const zeText0 texts[2] = {
        zeText0("zeBench::Run > a log line of ordinary length, value 12345"),
        zeText0("zeBench::Run > a log line of ordinary length, value 12346")};
    return texts[i & 1];
}

void BM_MessageBesideAChildFlood(benchmark::State& state)
{
    // The child writes into what standard output is now: the room's pipe.
    pid_t child = -1;
    char program[] = "yes";
    char* argv[] = {program, nullptr};
    if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
    {
        state.SkipWithError("cannot start yes");
        return;
    }
    // The pipe is full before the first line.
    while (g_Log->StdoutWaiting() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int64_t i = 0;
    for (auto _ : state)
        g_Log->Message(LineText(i++));
    state.SetItemsProcessed(state.iterations());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}
BENCHMARK(BM_MessageBesideAChildFlood)->UseRealTime();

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

        // The console stays for the results; standard output becomes a pipe that
        // a thread reads at once.
        const int console = ::dup(STDOUT_FILENO);
        int ends[2];
        if (console < 0 || ::pipe2(ends, O_CLOEXEC) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0)
            return 1;
        ::close(ends[1]);
        std::atomic<bool> done{false};
        std::thread reader(
            [&]
            {
                char buffer[65536];
                while (!done.load())
                {
                    pollfd in = {ends[0], POLLIN, 0};
                    if (::poll(&in, 1, 10) > 0 && ::read(ends[0], buffer, sizeof buffer) <= 0)
                        break;
                }
            });

        g_Log = new zeDebug();
        g_Log->m_Heap.SetMaxBytes(0);
        g_Log->SetFileLimit(0);
        g_Log->SetQuickRepeat(0);
        g_Log->SetStdoutBound(0, 0);
        // The first line makes the room.
        g_Log->Message("zeBench::Run > start");
        // The results go to the console once the log has ended.
        std::ostringstream results;
        benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
        reporter.SetOutputStream(&results);
        reporter.SetErrorStream(&results);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        delete g_Log;

        done = true;
        reader.join();
        ::close(ends[0]);
        const std::string text = results.str();
        for (std::size_t at = 0; at < text.size();)
        {
            const ssize_t n = ::write(console, text.data() + at, text.size() - at);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
    }
    benchmark::Shutdown();
    return 0;
}
