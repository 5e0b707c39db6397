// quicksketch2: the cost of adding one point to a stroke of N points. Every
// accepted point recompiles the whole stroke (the width factor of every
// inner cross-section depends on the number of points), so the cost grows
// with the stroke; the baseline builds only the one new quad an incremental
// compile would add.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "zeQuickSketchStroke.h"

namespace
{

const float kWhite[4] = {1, 1, 1, 1};

std::unique_ptr<Gesture> Stroke(int points)
{
    std::unique_ptr<Gesture> g(new Gesture(1280, 720, 10, false, false, false, "", 0, nullptr, 0, 0,
                                           0, 0, nullptr, -1, -1, -1, -1, -1, -1, -1, -1));
    for (int i = 0; i < points; i++)
        g->AddPoint(100.0f + static_cast<float>(i % 1000), 300.0f + 50.0f * std::sin(0.1f * i),
                    0.8f, kWhite);
    g->compile();
    return g;
}

// The whole stroke compiled again, as each new point does.
void BM_CompilePerPoint(benchmark::State& state)
{
    std::unique_ptr<Gesture> g = Stroke(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        g->compile();
        benchmark::DoNotOptimize(g->m_pLastPoly);
    }
}
BENCHMARK(BM_CompilePerPoint)->Arg(100)->Arg(500)->Arg(1000);

// Baseline: the one cross-section and quad of the newest inner point.
void BM_IncrementalBaseline(benchmark::State& state)
{
    std::unique_ptr<Gesture> g = Stroke(static_cast<int>(state.range(0)));
    Vec3f* a = g->m_pFirstPoint;
    while (a->next->next->next != nullptr)
        a = a->next;
    Vec3f* c = a->next;
    Vec3f* b = c->next;
    Poly2f q(1280, 720);
    const float t = std::pow(0.99f, 0.4f);
    for (auto _ : state)
    {
        float w = c->z * t * 10.0f;
        w = w < 0.618f ? 0.618f : w;
        const float dx = b->x - a->x;
        const float dy = b->y - a->y;
        const float len = std::sqrt(dx * dx + dy * dy);
        const float ox = len != 0.0f ? dx * (w / len) : 0.0f;
        const float oy = len != 0.0f ? dy * (w / len) : 0.0f;
        q.SetColor0(c->r, c->g, c->b, c->a);
        q.SetColor1(b->r, b->g, b->b, b->a);
        q.SetPressure((c->z + b->z) * 0.5f);
        q.px[2] = static_cast<float>(static_cast<int>(c->x + oy));
        q.py[2] = static_cast<float>(static_cast<int>(c->y - ox));
        q.px[3] = static_cast<float>(static_cast<int>(c->x - oy));
        q.py[3] = static_cast<float>(static_cast<int>(c->y + ox));
        benchmark::DoNotOptimize(q.px);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IncrementalBaseline)->Arg(100)->Arg(500)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
