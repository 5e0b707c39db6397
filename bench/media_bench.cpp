// The media hand-over paths against their plain baselines:
//   - a frame through the buckets pool (the streaming thread's copy into a
//     new bucket, the frame loop's retrieval and release) at 640 x 480 and
//     1920 x 1080 RGB, against one memcpy of the same frame;
//   - one movie texture update (the frame loop's pull of a decoded 640 x 480
//     frame into the pool and its upload into the texture) against one
//     glTexSubImage2D of the same frame, on the GL context of an X display
//     (Xvfb and llvmpipe here); skipped without a display.
// Compare each pair as a ratio.
#include <benchmark/benchmark.h>

#include <gst/gst.h>

#include <GL/glew.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeMovie.h"
#include "render/ze_render_rig.h"

namespace
{

std::vector<unsigned char> Frame(size_t size)
{
    std::vector<unsigned char> frame(size);
    for (size_t i = 0; i < size; i++)
        frame[i] = static_cast<unsigned char>(i * 31 + 7);
    return frame;
}

void BM_BucketsPoolFrame(benchmark::State& state)
{
    const size_t size =
        static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 3;
    const std::vector<unsigned char> frame = Frame(size);
    zeBucketsPool pool;
    for (auto _ : state)
    {
        pool.AddBucket(static_cast<long>(size), frame.data());
        zeBucket* bucket = pool.RetreiveBucket();
        benchmark::DoNotOptimize(bucket->GetBuffer());
        pool.DestroyRetreivedBucket();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_BucketsPoolFrame)->Args({640, 480})->Args({1920, 1080});

void BM_MemcpyFrame(benchmark::State& state)
{
    const size_t size =
        static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 3;
    const std::vector<unsigned char> frame = Frame(size);
    std::vector<unsigned char> copy(size);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), frame.data(), size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_MemcpyFrame)->Args({640, 480})->Args({1920, 1080});

// ---- Movie texture -------------------------------------------------------------------

const int kWidth = 640;
const int kHeight = 480;

struct MovieRig
{
    std::unique_ptr<zetest::RenderRig> rig;
    zeMovie* movie = nullptr;
    std::atomic<int> arrived{0};
};

void CountSample(GstElement*, gpointer data)
{
    static_cast<MovieRig*>(data)->arrived++;
}

MovieRig* Movie()
{
    static std::unique_ptr<MovieRig> movie;
    static bool started = false;
    if (started)
        return movie.get();
    started = true;
    auto m = std::make_unique<MovieRig>();
    m->rig = std::make_unique<zetest::RenderRig>(kWidth, kHeight);
    if (!m->rig->ok() || !m->rig->Start(RENDERMANAGER_MODE_NORMAL, 640, 480, 640, 480))
        return nullptr;
    zeGsGraph::SetAudioSinkName("fakeaudiosink");
    const std::string path = m->rig->DataPath() + "/bench.avi";
    const std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=400 pattern=ball ! "
                                "video/x-raw,width=640,height=480,framerate=100/1 ! jpegenc ! "
                                "avimux ! filesink location=" +
                                path + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    const int id = m->rig->Textures()->AddTexture(zeText0("bench.avi"));
    if (id < 0)
        return nullptr;
    m->movie =
        dynamic_cast<zeMovie*>(m->rig->Textures()->GetTexture(static_cast<unsigned int>(id)));
    zeGsGraph* graph = dynamic_cast<zeGsGraph*>(m->movie->GetGraph());
    if (m->movie == nullptr || graph == nullptr)
        return nullptr;
    g_signal_connect(graph->GetElement("destout"), "new-sample", G_CALLBACK(CountSample), m.get());
    m->movie->Play();
    movie = std::move(m);
    return movie.get();
}

void BM_MovieTextureUpdate(benchmark::State& state)
{
    MovieRig* m = Movie();
    if (m == nullptr)
    {
        state.SkipWithError("no display or no movie");
        return;
    }
    unsigned int frame = 1;
    int consumed = m->arrived.load();
    for (auto _ : state)
    {
        // Unmeasured: wait until the graph has a decoded frame waiting; at
        // the movie's end, start it over.
        const auto asked = std::chrono::steady_clock::now();
        while (m->arrived.load() <= consumed)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(300))
            {
                m->movie->Seek(0, 1.0f);
                m->movie->Play();
                break;
            }
        }
        consumed = m->arrived.load();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m->movie->GetGLId(frame++));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_MovieTextureUpdate)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_RawTexSubImage(benchmark::State& state)
{
    MovieRig* m = Movie();
    if (m == nullptr)
    {
        state.SkipWithError("no display or no movie");
        return;
    }
    // Arg 0: one frame, warm in the cache. Arg 1: a different frame each
    // time out of 32 (the cache holds none of them), as decoded frames
    // arrive from the decoder's thread.
    const int frames = state.range(0) == 0 ? 1 : 32;
    std::vector<std::vector<unsigned char>> pictures(
        static_cast<size_t>(frames), Frame(static_cast<size_t>(kWidth) * kHeight * 3));
    size_t next = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE,
                        pictures[next].data());
        next = (next + 1) % pictures.size();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_RawTexSubImage)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

} // namespace
