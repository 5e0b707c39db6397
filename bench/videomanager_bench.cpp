// The video manager's frame update against the upload alone: one camera
// frame (a full pool of 640 x 480 or 1920 x 1080 RGB frames, its camera
// paused so that only the benchmark fills it) moved into the camera texture
// and into 0, 1 or 3 circular buffers of 320 x 240 JPEG cells, against one
// SetBuffer of the same frame into a texture of that size. On the GL context
// of an X display (Xvfb and llvmpipe here); skipped without one. A frame of
// the output lasts 16.7 ms.
// Also: building a circular buffer's ring of blank cells (JPEG, 2048 x 2048)
// for 1, 4 and 16 cells: the blank picture is encoded once and copied, so the
// time hardly grows with the cell count.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeLiveSystem.h"
#include "media/zeVideoBuffer.h"
#include "media/zeVideoManager.h"
#include "render/ze_render_rig.h"
#include "ze_config_util.h"

namespace
{

std::vector<unsigned char> Frame(size_t size)
{
    std::vector<unsigned char> frame(size);
    for (size_t i = 0; i < size; i++)
        frame[i] = static_cast<unsigned char>(i * 31 + 7);
    return frame;
}

zetest::RenderRig* Rig()
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static bool started = false;
    if (!started)
    {
        started = true;
        rig = std::make_unique<zetest::RenderRig>(256, 256);
        if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256))
            rig.reset();
        zeGsGraph::SetAudioSinkName("fakesink");
    }
    return rig.get();
}

std::string Value(const std::vector<std::string>& items)
{
    std::string s = "<VAL>";
    for (const std::string& item : items)
        s += zetest::D(item,
                       item.find_first_not_of("0123456789") == std::string::npos ? "NUM" : "TXT");
    return s + "</VAL>";
}

// A video manager with one paused camera of w x h and `rings` circular
// buffers recording it; made once per setting.
zeVideoManager* Manager(int w, int h, int rings)
{
    static std::map<std::vector<int>, std::unique_ptr<zeVideoManager>> managers;
    const std::vector<int> key = {w, h, rings};
    auto found = managers.find(key);
    if (found != managers.end())
        return found->second.get();
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
        return nullptr;
    std::string circular;
    for (int i = 0; i < rings; i++)
        circular += Value({"LIVEIN0", "ring" + std::to_string(i), "JPG", "25", "320", "240", "0",
                           "0", std::to_string(w), std::to_string(h)});
    const std::string name = "video" + std::to_string(w) + "_" + std::to_string(rings);
    zetest::WriteFile(
        rig->DataPath() + "/" + name + ".cfg",
        zetest::ConfigFile(
            "videomanager",
            zetest::Param("preferreddevices", "TEXT", Value({"LIVEIN0", "default", "2"})) +
                (rings > 0 ? zetest::Param("circularbuffer", "TEXT", circular) : std::string())));
    zeGsGraph::SetCameraSourceName(
        ("videotestsrc is-live=true ! video/x-raw,width=" + std::to_string(w) +
         ",height=" + std::to_string(h) + " ! identity")
            .c_str());
    auto manager = std::make_unique<zeVideoManager>();
    manager->SetResourceManager(&rig->Resources());
    manager->SetConfigName(name.c_str());
    manager->SetId(1);
    if (!manager->Init() || manager->GetCameraCount() != 1 ||
        manager->GetCamera(0)->GetVideoGraph() == nullptr)
        return nullptr;
    manager->GetCamera(0)->GetVideoGraph()->Pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    zeVideoManager* result = manager.get();
    managers[key] = std::move(manager);
    return result;
}

void BM_VideoManagerUpdate(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    zeVideoManager* video = Manager(w, h, static_cast<int>(state.range(2)));
    if (video == nullptr)
    {
        state.SkipWithError("no display or no camera");
        return;
    }
    zeBucketsPool* pool = video->GetCamera(0)->GetBucketsPool();
    const std::vector<unsigned char> frame = Frame(static_cast<size_t>(zeGsGraph::RowBytes(w)) * h);
    for (auto _ : state)
    {
        while (!pool->IsFull())
            pool->AddBucket(static_cast<long>(frame.size()), frame.data());
        const auto start = std::chrono::steady_clock::now();
        video->Update(nullptr);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_VideoManagerUpdate)
    ->ArgNames({"w", "h", "rings"})
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Args({640, 480, 3})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 3})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

void BM_UploadAlone(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no display");
        return;
    }
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const std::vector<unsigned char> frame = Frame(static_cast<size_t>(zeGsGraph::RowBytes(w)) * h);
    zeTexture texture;
    texture.Init("upload", 0, &rig->Resources(), ZE_TEXPARAM_2D_DEFAULT);
    texture.BuildEmpty(static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        texture.SetBuffer(static_cast<unsigned int>(w), static_cast<unsigned int>(h), frame.data(),
                          GL_RGB, GL_UNSIGNED_BYTE);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    texture.Finish();
}
BENCHMARK(BM_UploadAlone)
    ->ArgNames({"w", "h"})
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

void BM_CircularBufferInit(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no display");
        return;
    }
    const int cells = static_cast<int>(state.range(0));
    zeCircularVideoBuffer ring;
    for (auto _ : state)
    {
        ring.Init("LIVEIN0", "JPG", &rig->Resources(), cells, 2048, 2048, 0, 0, 2048, 2048);
        benchmark::DoNotOptimize(ring.GetVideoFrameCount());
    }
    ring.Finish();
}
BENCHMARK(BM_CircularBufferInit)
    ->ArgNames({"cells"})
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

} // namespace
