// What reopening a project costs in memory: a sample project of the run tree
// opened ten times over, each time played for a while so that its textures,
// shaders and plug-ins are all made, then closed and opened again, on the X
// display (run it under xvfb-run). The first open pays for what stays for
// the life of the program (drivers, plug-in libraries, caches, the log's
// lines); every later one should cost nothing more.
//   BM_ConsoleReopen/<sample>  the editor's console alone, on a GL context
//                              of its own: ten frames a time
//   BM_EditorReopen/<sample>   the editor (main window, core and console,
//                              wired as the program wires them) opening the
//                              sample as its Examples menu does, played for
//                              a second a time by the console's own timer
// Counters, in kB of the process, each the open it names (with the project
// open and run) against the open before:
//   rss_2nd, rss_10th     the resident size (VmRSS)
//   heap_2nd, heap_10th   the heap in use (mallinfo2's uordblks + hblkhd):
//                         what the program holds, without what the
//                         allocator keeps free for later
//   free                  the heap's free chunks after the tenth open
//                         (mallinfo2's fordblks): what the allocator keeps
//                         of what was freed, resident unless its pages were
//                         given back (malloc_trim gives back the pages of
//                         free chunks but keeps the chunks)
//   gl_objects            the console case only: the GL objects (textures,
//                         buffers, framebuffers, renderbuffers, programs,
//                         shaders) alive after the tenth close less those
//                         after the first
// Run one case a program (--benchmark_filter): the first case of a program
// pays for what the program keeps, and the later ones reopen in a process
// that has already grown. ZE_BENCH_REOPEN_TRACE=1 prints the figures of
// every open to stderr (gl -1 where they are not counted);
// ZE_BENCH_REOPEN_OPENS sets another number of opens, the "10th" figures
// then being those of the last.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/app.h>

#include "editor/ze_editor_rig.h"
#include "editor/ze_editor_upstream.h"
#include "resources/zeDataManager.h"
#include "ze_log_util.h"
#include "zeConductorConsole.h"
// Last: the X headers define names the toolkit's headers use.
#include "ze_gl_context.h"
#include "ze_gl_objects.h"

namespace
{

// ZE_BENCH_REOPEN_OPENS sets another number of opens (at least 2), to set
// one memory profile against another.
const int Opens = std::getenv("ZE_BENCH_REOPEN_OPENS") != nullptr
                      ? std::max(2, std::atoi(std::getenv("ZE_BENCH_REOPEN_OPENS")))
                      : 10;
const int ConsoleFrames = 10;
const double EditorSeconds = 1.0;
const bool Trace = std::getenv("ZE_BENCH_REOPEN_TRACE") != nullptr;
const bool Trim = std::getenv("ZE_BENCH_REOPEN_TRIM") != nullptr;

long ResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

long HeapKB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

zeProjectDescriptor Sample(const char* sample)
{
    zeProjectDescriptor project;
    project.Set((std::string(ZE_BENCH_RUN_DIR) + "/data/samples/" + sample + "/").c_str(),
                (std::string(sample) + ".zel").c_str());
    return project;
}

// The figures of the opens, one after each.
class Costs
{
public:
    explicit Costs(const char* sample) : m_Sample(sample) {}
    void Took(int open, long gl = -1)
    {
        if (Trim)
            malloc_trim(0);
        const long rss = ResidentKB(), heap = HeapKB();
        if (open == 2)
        {
            m_Rss2 = rss - m_Rss;
            m_Heap2 = heap - m_Heap;
        }
        if (open == Opens)
        {
            m_Rss10 = rss - m_Rss;
            m_Heap10 = heap - m_Heap;
            m_Free = static_cast<long>(mallinfo2().fordblks / 1024);
        }
        if (Trace)
            std::fprintf(stderr,
                         "%s open %d: rss %ld kB (%+ld), heap %ld kB (%+ld), free %ld kB, gl %ld\n",
                         m_Sample, open, rss, rss - m_Rss, heap, heap - m_Heap,
                         static_cast<long>(mallinfo2().fordblks / 1024), gl);
        m_Rss = rss;
        m_Heap = heap;
    }
    void Report(benchmark::State& state) const
    {
        state.counters["rss_2nd"] = static_cast<double>(m_Rss2);
        state.counters["rss_10th"] = static_cast<double>(m_Rss10);
        state.counters["heap_2nd"] = static_cast<double>(m_Heap2);
        state.counters["heap_10th"] = static_cast<double>(m_Heap10);
        state.counters["free"] = static_cast<double>(m_Free);
    }

private:
    const char* m_Sample;
    long m_Rss = ResidentKB(), m_Heap = HeapKB();
    long m_Rss2 = 0, m_Rss10 = 0, m_Heap2 = 0, m_Heap10 = 0, m_Free = 0;
};

void BM_ConsoleReopen(benchmark::State& state, const char* sample)
{
    zetest::GLContext* context = zetest::SharedGLContext(400, 300);
    if (context == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zeDataManager::GetModulesDir() = (std::string(ZE_BENCH_RUN_DIR) + "/plugins").c_str();
    const zeProjectDescriptor project = Sample(sample);
    zetest::NoticeSink window;
    zeConductorConsole console;
    console.SetNextActionHandler(&window);
    for (auto _ : state)
    {
        Costs costs(sample);
        long glFirst = 0;
        for (int open = 1; open <= Opens; open++)
        {
            if (console.OpenProject(project) != 1)
            {
                state.SkipWithError("the project did not open");
                return;
            }
            console.Play();
            for (int frame = 0; frame < ConsoleFrames; frame++)
                console.ConsoleLoop();
            zetest::TakeLog();
            costs.Took(open, zetest::LiveGLObjects());
            console.CloseProject();
            if (open == 1)
                glFirst = zetest::LiveGLObjects();
            if (open == Opens)
                state.counters["gl_objects"] =
                    static_cast<double>(zetest::LiveGLObjects() - glFirst);
        }
        costs.Report(state);
    }
    zetest::TakeLog();
}

// The editor as the program makes it, from the run tree's program folder.
struct Editor
{
    Editor()
    {
        static int argc = 1;
        static char name[] = "reopen_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return;
        const std::filesystem::path program =
            std::filesystem::path(ZE_BENCH_RUN_DIR) / "bin/zelvanconductor";
        std::filesystem::current_path(program);
        frame = new zeConductorFrame("reopen");
        core = new zeConductorCore();
        core->SetUserInterface(frame);
        core->SetPaths(program.string().c_str(), (dir.path() / "settings").string().c_str(),
                       "../../plugins", "../../data");
        ok = core->Init() &&
             zetest::Pump([this]() { return frame->GetCanvas()->IsShownOnScreen(); });
    }
    zetest::TempDir dir;
    zetest::Prompts prompts;
    zeConductorFrame* frame = nullptr;
    zeConductorCore* core = nullptr;
    bool ok = false;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

void BM_EditorReopen(benchmark::State& state, const char* sample)
{
    Editor& editor = TheEditor();
    if (!editor.ok)
    {
        state.SkipWithError("no editor");
        return;
    }
    const zeProjectDescriptor project = Sample(sample);
    for (auto _ : state)
    {
        Costs costs(sample);
        for (int open = 1; open <= Opens; open++)
        {
            // What the Examples menu does: the project before closed, the
            // sample opened.
            editor.frame->CloseProject();
            if (editor.frame->OpenProject(project) != ZE_CONDUCTOR_STATUS_OK)
            {
                state.SkipWithError("the project did not open");
                return;
            }
            editor.frame->Play();
            zetest::Pump([]() { return false; }, EditorSeconds);
            costs.Took(open);
        }
        costs.Report(state);
    }
    editor.frame->CloseProject();
}

// Each sample once in the library console and once in the editor.
#define ZE_REOPEN(bench, sample)                                                                   \
    BENCHMARK_CAPTURE(bench, sample, #sample)->Unit(benchmark::kMillisecond)->Iterations(1);
#define ZE_REOPEN_SAMPLES(bench)                                                                   \
    ZE_REOPEN(bench, glowtrace)                                                                    \
    ZE_REOPEN(bench, tubeway)                                                                      \
    ZE_REOPEN(bench, pictureriver)                                                                 \
    ZE_REOPEN(bench, frameeffects)
ZE_REOPEN_SAMPLES(BM_ConsoleReopen)
ZE_REOPEN_SAMPLES(BM_EditorReopen)
#undef ZE_REOPEN_SAMPLES
#undef ZE_REOPEN

} // namespace
