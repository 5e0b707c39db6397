// The console's start-up against reading its files.
//   BM_ConsoleInit        zeConsole::Init of a 50-object project (5 devices,
//                         5 resources, 5 pre-effects, 5 post-effects, 25
//                         effects, 5 master effects, each from a test
//                         plug-in with its own .cfg), the remote-control
//                         devices added, without a GL context (the GL
//                         managers stay uninitialised). Finish is not timed.
//   BM_ProjectFilesOnly   loading the same project file and its 50 .cfg
//                         files into configurations, nothing else.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "console/zeConsole.h"
#include "console/ze_console_rig.h"

namespace
{

struct Project
{
    Project() : files(zetest::WriteFiftyObjectProject(rig)) {}
    zetest::ConsoleRig rig;
    std::vector<std::string> files;
};

Project& TheProject()
{
    static Project project;
    return project;
}

void BM_ConsoleInit(benchmark::State& state)
{
    Project& p = TheProject();
    zeConsole console;
    for (auto _ : state)
    {
        const bool started = p.rig.Start(console);
        benchmark::DoNotOptimize(started);
        state.PauseTiming();
        if (!started || console.GetZelvanObjects().Count() < 50)
            state.SkipWithError("the project did not start");
        console.Finish();
        zetest::TakeLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConsoleInit)->Unit(benchmark::kMillisecond);

void BM_ProjectFilesOnly(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state)
    {
        zeConfig project;
        benchmark::DoNotOptimize(project.LoadConfig(p.rig.project.c_str()));
        for (const std::string& file : p.files)
        {
            zeConfig config;
            benchmark::DoNotOptimize(config.LoadConfig(file.c_str()));
        }
    }
}
BENCHMARK(BM_ProjectFilesOnly)->Unit(benchmark::kMillisecond);

} // namespace
