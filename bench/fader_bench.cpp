// A fader on the remote control: "valueset" requests on one value, posted on
// the event list as the OSC receiver posts them and run by the console's
// frame update, the console taking its replies off the list in the next
// frame. The value is an object's FUNCTION parameter (its expression built
// for every request) or a NUM parameter; each request sets another number.
//   BM_FaderRequest/function:1   on a FUNCTION value ("alpha")
//   BM_FaderRequest/function:0   on a NUM value ("count")
// Real time per request, and the counter kept_B_per_request: the heap bytes
// in use (glibc's mallinfo2, uordblks + hblkhd) after the run minus before
// it, over the requests run. Warmed up first, so that what the first
// requests allocate for good (the log's buffers, the allocator's arenas) is
// not counted.
//   BM_FaderRecording/function:N  the same requests while the console
//                                 records a session, each request a key:
//                                 the heap per key while recording, once the
//                                 take is saved, and once a new take has
//                                 replaced it. On the FUNCTION value every
//                                 key's log line differs, and the log's
//                                 memory of its recent lines (bounded, some
//                                 3 MB) adds about 100 B a key at 30,000.
#include <benchmark/benchmark.h>

#include <string>

#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "console/ze_console_rig.h"
#include "ze_heap.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

struct Project
{
    Project()
    {
        rig.WriteObject("fx",
                        zetest::Param("count", "NUM", "<VAL>" + zetest::D("3", "INT") + "</VAL>"));
        rig.lists["effect"] = {{"consoletesteffect", "fx", "fx", "0", "1"}};
        rig.WriteProject();
    }
    // Starts console on the project; a project that did not start skips the
    // benchmark.
    bool Start(zeConsole& console, benchmark::State& state)
    {
        if (rig.Start(console) && console.GetObjectId("fx") >= 0)
            return true;
        state.SkipWithError("the project did not start");
        return false;
    }
    zetest::ConsoleRig rig;
};

void Post(zeConsole& console, const char* param, int i)
{
    const std::string number = "0." + std::to_string(100000 + i % 100000).substr(1);
    zetest::PostRequest(console, {"valueset", "fx", param, "0", number});
}

void BM_FaderRequest(benchmark::State& state)
{
    Project project;
    zeConsole console;
    if (!project.Start(console, state))
        return;
    const char* param = state.range(0) != 0 ? "alpha" : "count";
    for (int i = 0; i < 2000; i++)
        Post(console, param, i);
    zetest::TakeLog();
    const double before = zetest::HeapInUse();
    int i = 0;
    for (auto _ : state)
        Post(console, param, i++);
    const double after = zetest::HeapInUse();
    state.counters["kept_B_per_request"] = (after - before) / static_cast<double>(i);
    console.Finish();
    zetest::TakeLog();
}
BENCHMARK(BM_FaderRequest)
    ->ArgName("function")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The session's memory under a fader: 30,000 "valueset" requests on the
// FUNCTION value while the console records, each request a key.
//   kept_B_per_key    heap in use after recording minus before, per key
//   left_B_per_key    what the stopped, saved session still holds, per key
//   freed_B_per_key   heap after a new recording replaced it minus before,
//                     per key (0: all of it went)
//   bound_B_per_key   what the session counts against its keys' memory
//                     bound (GetKeyBytes), per key
void BM_FaderRecording(benchmark::State& state)
{
    Project project;
    zeConsole console;
    if (!project.Start(console, state))
        return;
    zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
    if (session == nullptr)
    {
        state.SkipWithError("no session");
        return;
    }
    const char* param = state.range(0) != 0 ? "alpha" : "count";
    for (int i = 0; i < 2000; i++)
        Post(console, param, i);
    // A first take and its save, so that what the first save allocates for
    // good is not counted, nor the log's memory of recent lines (some
    // thousands of them), which the key lines fill.
    console.ConsoleRecordSession();
    for (int i = 0; i < 6000; i++)
        Post(console, param, i);
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();
    // The take measured starts with no keys.
    console.ConsoleRecordSession();
    zetest::TakeLog();
    const double before = zetest::HeapInUse();
    int i = 0;
    for (auto _ : state)
        Post(console, param, i++);
    zetest::TakeLog();
    const double recorded = zetest::HeapInUse();
    const double keys = session->GetKeyCount() > 0 ? session->GetKeyCount() : 1;
    const double counted = static_cast<double>(session->GetKeyBytes());
    // Stopped and saved (the console then renders), and back to live.
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();
    zetest::TakeLog();
    const double saved = zetest::HeapInUse();
    // A new take replaces the keys.
    console.ConsoleRecordSession();
    zetest::TakeLog();
    const double replaced = zetest::HeapInUse();
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();
    state.counters["keys"] = keys;
    state.counters["kept_B_per_key"] = (recorded - before) / keys;
    state.counters["left_B_per_key"] = (saved - before) / keys;
    state.counters["freed_B_per_key"] = (replaced - before) / keys;
    state.counters["bound_B_per_key"] = counted / keys;
    console.Finish();
    zetest::TakeLog();
}
BENCHMARK(BM_FaderRecording)
    ->ArgName("function")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
