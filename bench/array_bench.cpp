// Filling arrays one element at a time against std::vector.
#include "foundation/zeArrays.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

// Each pair of benchmarks appends the same values to a project array and to its standard
// counterpart. The container is created inside the timed loop and no capacity is reserved, so
// construction, growth to 1000 elements and destruction all count.
const int kElements = 1000;

void BM_IntArrayAdd(benchmark::State& state)
{
    for (auto _ : state)
    {
        zeIntArray a;
        for (int i = 0; i < kElements; i++)
            a.Add(static_cast<unsigned>(i));
        // Using the last element, index 999, keeps the optimizer from dropping the filling as dead
        // work.
        benchmark::DoNotOptimize(a.Get(kElements - 1));
    }
}
BENCHMARK(BM_IntArrayAdd);

void BM_VectorIntPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<unsigned> v;
        for (int i = 0; i < kElements; i++)
            v.push_back(static_cast<unsigned>(i));
        benchmark::DoNotOptimize(v.back());
    }
}
BENCHMARK(BM_VectorIntPushBack);

void BM_TextArrayAdd(benchmark::State& state)
{
    zeText0 item("a short text");
    for (auto _ : state)
    {
        zeTextArray a;
        for (int i = 0; i < kElements; i++)
            a.Add(item);
        benchmark::DoNotOptimize(a.Count());
    }
}
BENCHMARK(BM_TextArrayAdd);

void BM_VectorStringPushBack(benchmark::State& state)
{
    std::string item("a short text");
    for (auto _ : state)
    {
        std::vector<std::string> v;
        for (int i = 0; i < kElements; i++)
            v.push_back(item);
        benchmark::DoNotOptimize(v.size());
    }
}
BENCHMARK(BM_VectorStringPushBack);

} // namespace

