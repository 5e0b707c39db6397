// One frame of the shipped default project (data/console.zel of the run
// tree: the erasing pre-effect, the particle logo, the status line and the
// console-control master effect) against one frame of an empty project (the
// same console file with its object lists emptied), both at the default
// project's 800 x 600 on a GL context of the X display (Xvfb and llvmpipe
// here). A frame is Interaction + Update + Draw + the buffer swap, as the
// player runs it; glFinish at the end of each frame keeps the driver's queue
// from carrying work over into the next one.
//   BM_ProjectFrame/default:0   the empty project
//   BM_ProjectFrame/default:1   the default project
// Real time per frame; without a display every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "console/zeConsole.h"
#include "resources/zeDataManager.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

const int kWidth = 800;
const int kHeight = 600;

zetest::GLContext* Context()
{
    return zetest::SharedGLContext(kWidth, kHeight);
}

void BM_ProjectFrame(benchmark::State& state)
{
    zetest::GLContext* gl = Context();
    if (gl == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string run = ZE_BENCH_RUN_DIR;
    zeDataManager::GetDataDir() = (run + "/data").c_str();
    zeDataManager::GetModulesDir() = (run + "/plugins").c_str();

    // The empty project: the default project's file without its objects.
    zetest::TempDir dir;
    std::string folder = run + "/data";
    std::string project = folder + "/console.zel";
    if (state.range(0) == 0)
    {
        std::string text = zetest::ReadFile(project);
        text = std::regex_replace(
            text, std::regex("<PARAM name=\"(\\w+)\" type=\"ZELVANOBJECT\">[^]*?</PARAM>"),
            "<PARAM name=\"$1\" type=\"ZELVANOBJECT\" />");
        folder = dir.str();
        project = folder + "/empty.zel";
        zetest::WriteFile(project, text);
    }

    zeConsole console;
    if (!console.Init((run + "/bin/zelvanplayersdl2").c_str(), folder.c_str(), project.c_str(),
                      nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth, kHeight,
                      nullptr, nullptr))
    {
        state.SkipWithError("the project did not start");
        return;
    }
    console.ConsolePlay();
    // A few frames first: the fonts' glyphs and the driver's shaders are made
    // on first use.
    for (int i = 0; i < 20; i++)
    {
        console.Interaction();
        console.Update();
        console.Draw();
        glXSwapBuffers(gl->display(), gl->window());
    }
    glFinish();
    for (auto _ : state)
    {
        console.Interaction();
        console.Update();
        console.Draw();
        glXSwapBuffers(gl->display(), gl->window());
        glFinish();
    }
    state.counters["objects"] =
        static_cast<double>(console.GetEffectManager().AllEffects().Count());
    console.ConsoleStop();
    console.Finish();
}
BENCHMARK(BM_ProjectFrame)
    ->ArgName("default")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

} // namespace
