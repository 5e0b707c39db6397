// The TUIO receiver's per-frame Update with 10 live cursors, as the cursors
// age: each has moved 60, 600 or 3600 times (a second, ten seconds and a
// minute of touch at 60 frames a second) against cursors that have only their
// current position. Paths are bounded, so the cost must stay flat with age.
// The cursors come over UDP on 127.0.0.1 from the benchmark itself, which
// keeps saying "alive" while it measures, as a running sender does (a silent
// sender's cursors are removed after a while).
//
// AliveDatagram: what the client's reading of one datagram costs for the
// ids of its "alive" message (1,000, 3,000 and 12,000 ids, a named source,
// fseq -1: the 60 KB bundle a runaway sender floods with), fed to the client
// directly: without a "set" (/0), and with one cursor moved (/1), whose
// frame looks up every id of the list. The cost per id must stay flat as
// the list grows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "TuioClient.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "tuio/ze_tuio_wire.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"

using namespace zetest;

namespace
{

const int Cursors = 10;

void ReceiverUpdate(benchmark::State& state)
{
    const int moves = static_cast<int>(state.range(0));
    zeDataManager::GetModulesDir() = (std::string(ZE_BENCH_RUN_DIR) + "/plugins").c_str();
    TempDataFolder folder;
    TestServices services(folder.data);
    const int port = FreePort();
    auto num = [](int v) { return "<VAL>" + D(std::to_string(v), "NUM") + "</VAL>"; };
    std::string outlets;
    for (int n = 1; n <= 4; n++)
        for (const char* s : {"TOUCHSTART", "TOUCHON", "TOUCHEND", "TOUCHOFF", "TOUCHMOVE"})
            outlets += Val({"CURSOR" + std::to_string(n) + s, "INT"});
    for (int n = 1; n <= 4; n++)
        outlets += Val({"CURSOR" + std::to_string(n) + "X", "FLOAT"}) +
                   Val({"CURSOR" + std::to_string(n) + "Y", "FLOAT"});
    folder.WriteConfig("tuioin",
                       ConfigFile("tuioreceiver", Param("inlet", "INLET", Val({"INVALID"})) +
                                                      Param("outlet", "OUTLET", outlets) +
                                                      Param("script", "SCRIPT", Val({"INVALID"})) +
                                                      Param("port", "NUM", num(port)) +
                                                      Param("host", "TEXT", Val({"INVALID"})) +
                                                      Param("verbose", "NUM", num(0))));

    zeIODeviceManager manager;
    manager.Init();
    zeIODevice* device = static_cast<zeIODevice*>(
        manager.NewIODevice("tuioreceiver", "tuioin", "tuioin", "", ZE_ZOB_IODEVICE, 0, 0, true));
    if (device == nullptr)
    {
        state.SkipWithError("tuioreceiver plug-in not found");
        return;
    }
    device->SetResourceManager(&services);
    device->Activate();
    device->Init();
    zeOutlet* last = device->GetOutlets().Get(device->GetOutletIndex("CURSOR1X"));

    // The cursors appear, then move `moves` times (the client keeps pace:
    // each batch is waited for through the first cursor's outlet). The
    // moves go at half the rate the client's door lets one sender through,
    // as a fast tracker sends: past it, the door drops frames.
    std::vector<int32_t> ids;
    for (int c = 0; c < Cursors; c++)
        ids.push_back(c + 1);
    const auto started = std::chrono::steady_clock::now();
    const auto frameTime = std::chrono::microseconds(2000000 / TUIO::DoorDatagramsPerSecond);
    for (int step = 0; step <= moves; step++)
    {
        std::this_thread::sleep_until(started + step * frameTime);
        std::vector<CursorSet> sets;
        const float x = 0.1f + 0.8f * static_cast<float>(step) / static_cast<float>(moves + 1);
        for (int c = 0; c < Cursors; c++)
            sets.push_back({ids[c], x, 0.05f + 0.09f * c, 0.1f, 0.0f, 0.0f});
        SendTo(port, CursorFrame(ids, sets, step + 1));
        if (step % 50 == 0 || step == moves)
        {
            const bool caught = WaitFor(
                [&]
                {
                    manager.Update();
                    manager.PurgeEvents();
                    return last->GetData()->Float() == x;
                });
            if (!caught)
            {
                state.SkipWithError("the receiver did not get the cursors");
                return;
            }
        }
    }
    TakeLog();

    std::atomic<bool> measuring(true);
    std::thread alive(
        [&]
        {
            int frame = moves + 2;
            while (measuring.load())
            {
                SendTo(port, CursorFrame(ids, {}, frame++));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    for (auto _ : state)
    {
        manager.Update();
        manager.PurgeEvents();
    }
    measuring.store(false);
    alive.join();
    if (device->GetOutlets().Get(device->GetOutletIndex("CURSOR1TOUCHON"))->GetData()->Int() != 1)
        state.SkipWithError("the cursors were lost while measuring");
    state.counters["cursors"] = Cursors;
    state.counters["moves"] = moves;
    while (manager.IODevices().Count() > 0)
        manager.RemoveIODevice(0);
    TakeLog();
}

void AliveDatagram(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<int32_t> ids;
    for (int i = 0; i < count; i++)
        ids.push_back(i);
    std::vector<CursorSet> sets;
    if (state.range(1) != 0)
        sets.push_back({count - 1, 0.5f, 0.5f, 0, 0, 0});
    const std::string datagram = CursorFrame(ids, sets, -1, "flood");
    TUIO::TuioClient client("127.0.0.1", FreePort());
    if (!client.isBound())
    {
        state.SkipWithError("no port for the client");
        return;
    }
    client.setLogSink([](const std::string&) {});
    for (auto _ : state)
        client.processPacket(datagram.data(), datagram.size(), "127.0.0.1:4000");
    state.counters["bytes"] = static_cast<double>(datagram.size());
    // Seconds per id, shown in the benchmark's time unit.
    state.counters["per_id"] = benchmark::Counter(static_cast<double>(count),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(AliveDatagram)->ArgsProduct({{1000, 3000, 12000}, {0, 1}})->Unit(benchmark::kMicrosecond);
// 0 moves: the baseline, every cursor at its current position only.
BENCHMARK(ReceiverUpdate)->Arg(0)->Arg(60)->Arg(600)->Arg(3600)->Unit(benchmark::kMicrosecond);
