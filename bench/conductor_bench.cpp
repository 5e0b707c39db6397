// Opening a project in the editor's console against the library console's
// own start-up of the same project, in a GL context of the X display (run it
// under xvfb-run). The editor's open adds what the windows need: the project
// descriptor, and one descriptor query and value notice per parameter of
// every effect (the notices reach a window that accepts them).
//   BM_ConsoleInit/default       zeConsole::Init of the shipped default project
//   BM_ConductorOpen/default     zeConductorConsole::OpenProject of it
//   BM_ConsoleInit/objects50     zeConsole::Init of a 50-object project of
//                                the console tests' plug-ins
//   BM_ConductorOpen/objects50   zeConductorConsole::OpenProject of it
//   BM_ConsoleInitQuiet/...      zeConsole::Init with the loaders' in-between
//                                frames off, as the editor's console has them
//                                (it draws only once the project is open):
//                                the baseline that isolates what the editor
//                                adds.
// Closing the project is not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "console/zeConsole.h"
#include "console/ze_console_rig.h"
#include "editor/ze_editor_upstream.h"
#include "resources/zeDataManager.h"
#include "ze_gl_context.h"
#include "zeConductorConsole.h"

namespace
{

// The library console drawing only once initialised.
class QuietConsole : public zeConsole
{
public:
    void Draw() override
    {
        if (Initialized())
            zeConsole::Draw();
    }
};

struct Projects
{
    Projects()
    {
        zetest::WriteFiftyObjectProject(rig);
        testModules = zeDataManager::GetModulesDir();
    }
    zetest::GLContext gl{400, 300};
    zetest::ConsoleRig rig;
    zeText0 testModules;
};

Projects& TheProjects()
{
    static Projects projects;
    return projects;
}

// The project of the case: its folder and file, with the modules it needs.
zeProjectDescriptor Prepare(bool defaultProject)
{
    Projects& p = TheProjects();
    zeProjectDescriptor project;
    if (defaultProject)
    {
        zeDataManager::GetModulesDir() = (std::string(ZE_BENCH_RUN_DIR) + "/plugins").c_str();
        project.Set((std::string(ZE_BENCH_RUN_DIR) + "/data/").c_str(), "console.zel");
    }
    else
    {
        zeDataManager::GetModulesDir() = p.testModules;
        project.Set((p.rig.data + "/").c_str(), "project.zel");
    }
    return project;
}

template <class Console>
void BM_ConsoleInitOf(benchmark::State& state, bool defaultProject)
{
    const zeProjectDescriptor project = Prepare(defaultProject);
    if (!TheProjects().gl.ok())
        state.SkipWithError("no GL context");
    Console console;
    for (auto _ : state)
    {
        const bool started =
            console.Init("", project.m_Directory, project.m_FullPath, nullptr, nullptr,
                         RENDERMANAGER_MODE_NORMAL, 400, 300, 400, 300, nullptr, nullptr);
        state.PauseTiming();
        if (!started)
            state.SkipWithError("the project did not start");
        console.Finish();
        zetest::TakeLog();
        state.ResumeTiming();
    }
}

void BM_ConsoleInit(benchmark::State& state, bool defaultProject)
{
    BM_ConsoleInitOf<zeConsole>(state, defaultProject);
}

void BM_ConsoleInitQuiet(benchmark::State& state, bool defaultProject)
{
    BM_ConsoleInitOf<QuietConsole>(state, defaultProject);
}

void BM_ConductorOpen(benchmark::State& state, bool defaultProject)
{
    const zeProjectDescriptor project = Prepare(defaultProject);
    if (!TheProjects().gl.ok())
        state.SkipWithError("no GL context");
    zetest::NoticeSink window;
    zeConductorConsole console;
    console.SetNextActionHandler(&window);
    for (auto _ : state)
    {
        const int status = console.OpenProject(project);
        state.PauseTiming();
        if (status != 1)
            state.SkipWithError("the project did not open");
        console.CloseProject();
        zetest::TakeLog();
        state.ResumeTiming();
    }
}

// Each pair side by side, the library console first.
BENCHMARK_CAPTURE(BM_ConsoleInit, default, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConsoleInitQuiet, default, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConductorOpen, default, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConsoleInit, objects50, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConsoleInitQuiet, objects50, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConductorOpen, objects50, false)->Unit(benchmark::kMillisecond);

} // namespace
