// The feature tracker's tracking per frame on 640 x 480 frames, against the
// frame budget of 16.7 ms (60 frames a second): a textured picture that moves
// 2 pixels across and 1 down every frame, tracked with the context the
// resource uses (5 x 5 window, 2 levels subsampled by 4, sequential mode),
// lost features replaced every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "zeFeatureTrackerSystem.h"
#include "zeKLT.h"

namespace
{

const int W = 640;
const int H = 480;

// A smooth random texture shifted by (ox, oy), RGB.
std::vector<unsigned char> Picture(int ox, int oy)
{
    auto cell = [](int i, int j)
    {
        unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<int>((h >> 8) & 0xFF);
    };
    std::vector<unsigned char> px(W * H * 3);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
        {
            const int u = x - ox + 1000, v = y - oy + 1000;
            const int a = cell(u / 6, v / 6), b = cell(u / 6 + 1, v / 6);
            const int value = (a * (6 - u % 6) + b * (u % 6)) / 6;
            for (int c = 0; c < 3; c++)
                px[(y * W + x) * 3 + c] = static_cast<unsigned char>(value);
        }
    return px;
}

// One system frame after frame: grey conversion, tracking, replacing, the
// feature table and the tracking data.
void BM_TrackFrame(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    std::vector<std::vector<unsigned char>> frames;
    for (int i = 0; i < 16; i++)
        frames.push_back(Picture(2 * i, i));
    zeFeatureTrackerSystem system;
    system.Init(features, W, H, 1, 1, 0, 50, 1, 5, 1.0f, 0);
    KLT_TrackingContext tc = system.GetTrackingContext();
    tc->window_width = tc->window_height = 5;
    tc->mindist = 5;
    // Background and start outside the timing.
    system.Track(frames[0].data(), 0x1907 /* GL_RGB */);
    system.Track(frames[0].data(), 0x1907);
    size_t i = 1;
    int valid = 0;
    for (auto _ : state)
    {
        system.Track(frames[i % frames.size()].data(), 0x1907);
        valid = KLTCountRemainingFeatures(system.GetFeatureList());
        i++;
        if (i % frames.size() == 0)
            i++; // the jump back to frame 0 is a cut, not a motion
    }
    state.counters["tracked"] = valid;
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_TrackFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
