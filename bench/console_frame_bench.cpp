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
//   BM_RequestCue/requests:N/save:S
//                            a cue of N small remote-control settings
//                            (valueset of one effect's parameter) posted at
//                            once, as the receiver hands a batch on, after a
//                            save of the project when S is 1: the wall time
//                            of the frames (10 effects) until every request
//                            has run, and their number ("frames").
// The per-effect cost is (frame/100 - frame/10) / 90, in CPU time of the
// frame-loop thread. Without a display every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>

#include "console/zeConsole.h"
#include "objects/zeEvent.h"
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
            rig.WriteObject(name, i == 0 ? zetest::Param("count", "NUM",
                                                         "<VAL>" + zetest::D("3", "INT") + "</VAL>")
                                         : std::string());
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

// The replies on the console's list (this frame's: Update deletes those of
// the frame before).
size_t Replies(zeConsole& console)
{
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    size_t n = 0;
    zeEventListLock hold(events);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        if (e->m_iDeviceId == ZE_IODEVICE_CONSOLE && e->IsDataMessage() &&
            e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_SEND)
            n++;
    return n;
}

void Post(zeConsole& console, std::initializer_list<const char*> words)
{
    zeDatas* request = new zeDatas();
    for (const char* w : words)
        request->Add(zeData(zeText0(w)));
    console.GetIODeviceManager()->GetEvents()->Add(new zeEvent(ZE_IODEVICE_CONSOLE,
                                                               ZE_ACTION_ZELVANAPI_EVENT_RECEIVE,
                                                               100, 0, 0, ZE_DATAMESSAGE, request));
}

void BM_RequestCue(benchmark::State& state)
{
    zetest::GLContext* gl = Context();
    if (gl == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int requests = static_cast<int>(state.range(0));
    const bool save = state.range(1) != 0;
    Project project(10, false);
    zeConsole console;
    if (!project.rig.Start(console, nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, kWidth, kHeight,
                           kWidth, kHeight))
    {
        state.SkipWithError("the project did not start");
        return;
    }
    console.ConsolePlay();
    const auto frame = [&]
    {
        console.Interaction();
        console.Update();
        const size_t replies = Replies(console);
        console.Draw();
        glXSwapBuffers(gl->display(), gl->window());
        return replies;
    };
    // Quiet frames first: the cue finds the console as a show does.
    for (int i = 0; i < 30; i++)
        frame();
    zetest::TakeLog();
    double frames = 0;
    bool complete = true;
    for (auto _ : state)
    {
        if (save)
            Post(console, {"consolesave"});
        for (int i = 0; i < requests; i++)
            Post(console, {"valueset", "fx0", "count", "0", std::to_string(i).c_str()});
        const size_t expected = static_cast<size_t>(requests) + (save ? 1 : 0);
        size_t replies = 0;
        int n = 0;
        while (replies < expected && n < 100000)
        {
            replies += frame();
            n++;
        }
        complete = complete && replies == expected;
        frames += n;
        state.PauseTiming();
        for (int i = 0; i < 10; i++)
            frame();
        zetest::TakeLog();
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("a request did not run");
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    console.ConsoleStop();
    console.Finish();
    zetest::TakeLog();
}
BENCHMARK(BM_RequestCue)
    ->ArgNames({"requests", "save"})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({40, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
