// One console frame (Interaction + Update + Draw + the buffer swap) of a
// project of empty effects at 640 x 480 on the GL context of an X display
// (Xvfb and llvmpipe here), against a bare clear-and-swap frame:
//   BM_FrameClearSwap        glClear and glXSwapBuffers only;
//   BM_ConsoleFrame/effects:N/bare:0
//                            the console's frame with N (10, 100) empty
//                            effects of the console test plug-in: its Draw
//                            does nothing but the effect base's PreDraw and
//                            EndDraw, its Interaction and Update are the
//                            effect base's; the erasing pre-effect on, the
//                            remote-control stand-in devices, no master;
//   BM_ConsoleFrame/effects:N/bare:1
//                            the same with effects whose frame calls do
//                            nothing at all: the console's own work (its
//                            loops, the update and draw brackets).
// The per-effect cost is (frame/100 - frame/10) / 90, in CPU time of the
// frame-loop thread. Without a display every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>

#include "console/zeConsole.h"
#include "console/ze_console_rig.h"
#include "ze_gl_context.h"

namespace
{

const int kWidth = 640;
const int kHeight = 480;

zetest::GLContext* Context()
{
    return zetest::SharedGLContext(kWidth, kHeight);
}

struct Project
{
    Project(int effects, bool bare)
    {
        rig.WriteObject("erase");
        rig.lists["preeffect"] = {{"erase", "erase", "erase", "0", "1"}};
        for (int i = 0; i < effects; i++)
        {
            const std::string name = "fx" + std::to_string(i);
            rig.WriteObject(name);
            rig.lists["effect"].push_back(
                {bare ? "consoletestbare" : "consoletesteffect", name, name, "0", "1"});
        }
        rig.WriteObject("zelvanapioscin");
        rig.WriteObject("zelvanapioscout");
        rig.WriteProject();
    }
    zetest::ConsoleRig rig;
};

void BM_FrameClearSwap(benchmark::State& state)
{
    zetest::GLContext* gl = Context();
    if (gl == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glXSwapBuffers(gl->display(), gl->window());
    }
}
BENCHMARK(BM_FrameClearSwap)->Unit(benchmark::kMicrosecond);

void BM_ConsoleFrame(benchmark::State& state)
{
    zetest::GLContext* gl = Context();
    if (gl == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int effects = static_cast<int>(state.range(0));
    Project project(effects, state.range(1) != 0);
    zeConsole console;
    if (!project.rig.Start(console, nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, kWidth, kHeight,
                           kWidth, kHeight) ||
        console.GetEffectManager().Effects().Count() != static_cast<unsigned>(effects))
    {
        state.SkipWithError("the project did not start");
        return;
    }
    console.ConsolePlay();
    zetest::TakeLog();
    for (auto _ : state)
    {
        console.Interaction();
        console.Update();
        console.Draw();
        glXSwapBuffers(gl->display(), gl->window());
    }
    state.counters["effects"] = effects;
    console.ConsoleStop();
    console.Finish();
    zetest::TakeLog();
}
BENCHMARK(BM_ConsoleFrame)
    ->ArgNames({"effects", "bare"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
