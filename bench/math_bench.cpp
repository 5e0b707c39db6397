// The 4x4 float matrix product and a position update over 100,000 vectors,
// each against the same work on plain floats.
#include "math/zeMatrix.h"
#include "math/zeVector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Gives each element its own value, 0.125 apart: base 1 fills 1.0 to 2.875, base -2 fills -2.0 to
// -0.125.
void Fill(float* m, float base)
{
    for (int k = 0; k < 16; k++)
        m[k] = base + 0.125f * static_cast<float>(k);
}

void BM_Matrix4Product_Ours(benchmark::State& state)
{
    float a[16], b[16];
    Fill(a, 1.0f);
    Fill(b, -2.0f);
    zeMatrix4<float> ma(a, true), mb(b, true);
    for (auto _ : state)
    {
        // The compiler must assume both operands changed here, so it can't compute the product
        // once and reuse it for later iterations.
        benchmark::DoNotOptimize(ma);
        benchmark::DoNotOptimize(mb);
        zeMatrix4<float> c = ma * mb;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Matrix4Product_Ours);

void BM_Matrix4Product_Plain(benchmark::State& state)
{
    float a[16], b[16];
    Fill(a, 1.0f);
    Fill(b, -2.0f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        float c[16];
        // Row-major product: for r = 1 and col = 2, c[6] = a[4]*b[2] + a[5]*b[6] + a[6]*b[10] +
        // a[7]*b[14].
        for (int r = 0; r < 4; r++)
            for (int col = 0; col < 4; col++)
                c[4 * r + col] = a[4 * r] * b[col] + a[4 * r + 1] * b[4 + col] +
                                 a[4 * r + 2] * b[8 + col] + a[4 * r + 3] * b[12 + col];
        // Counts as a use of c; without it the whole product could be dropped as dead code.
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Matrix4Product_Plain);

constexpr int kCount = 100000;

void BM_Vector3Update_Ours(benchmark::State& state)
{
    std::vector<zeVector3<float>> pos(kCount, zeVector3<float>(0, 0, 0));
    std::vector<zeVector3<float>> vel;
    vel.reserve(kCount);
    // Velocities vary with the index, for example (1, -2, 0.5) at i = 1000.
    for (int i = 0; i < kCount; i++)
        vel.emplace_back(0.001f * i, -0.002f * i, 0.5f);
    float dt = 1.0f / 60.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dt);
        for (int i = 0; i < kCount; i++)
            pos[i] += vel[i] * dt;
        // Forces the writes to pos to count as visible. Positions are not reset, so they keep
        // growing from one iteration to the next.
        benchmark::ClobberMemory();
    }
    // Counts vectors, so the rate is per vector while the time is per pass over all kCount.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vector3Update_Ours);

struct PlainVec3
{
    float x, y, z;
};

void BM_Vector3Update_Plain(benchmark::State& state)
{
    std::vector<PlainVec3> pos(kCount, PlainVec3{0, 0, 0});
    std::vector<PlainVec3> vel(kCount);
    // Same velocities as in BM_Vector3Update_Ours, so the two timings stay comparable.
    for (int i = 0; i < kCount; i++)
        vel[i] = PlainVec3{0.001f * i, -0.002f * i, 0.5f};
    float dt = 1.0f / 60.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dt);
        for (int i = 0; i < kCount; i++)
        {
            pos[i].x += vel[i].x * dt;
            pos[i].y += vel[i].y * dt;
            pos[i].z += vel[i].z * dt;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vector3Update_Plain);

} // namespace

