// Text building and splitting against the standard string.
#include "foundation/zeText0.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

const int kAppends = 1000;
const int kTokens = 1000;

void BM_TextAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Starts empty in each iteration, so the timing covers growth through 1000 appends of six
        // characters, 6000 in all, and the destruction.
        zeText0 text;
        for (int i = 0; i < kAppends; i++)
            text += "token,";
        benchmark::DoNotOptimize(static_cast<char*>(text));
    }
}
BENCHMARK(BM_TextAppend);

void BM_StdStringAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string text;
        for (int i = 0; i < kAppends; i++)
            text += "token,";
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_StdStringAppend);

std::string Tokens()
{
    std::string s;
    // Only the first number goes without a comma, giving "0,1,...,999": 2890 digits and 999
    // commas, 3889 characters.
    for (int i = 0; i < kTokens; i++)
        s += (i ? "," : "") + std::to_string(i);
    return s;
}

void BM_TextExplode(benchmark::State& state)
{
    std::string source = Tokens();
    // Built before the timed loop, so the copy from the source string is not measured.
    zeText0 text(source.c_str());
    for (auto _ : state)
    {
        zeTextArray tokens = text.Explode(",");
        benchmark::DoNotOptimize(tokens.Count());
    }
}
BENCHMARK(BM_TextExplode);

void BM_StdStringSplit(benchmark::State& state)
{
    std::string text = Tokens();
    for (auto _ : state)
    {
        std::vector<std::string> tokens;
        size_t pos = 0;
        while (pos < text.size())
        {
            // Steps over a run of commas, including the one pos was left on, so "a,,b" would give
            // two tokens, not three.
            size_t a = text.find_first_not_of(',', pos);
            if (a == std::string::npos)
                break;
            size_t b = text.find_first_of(',', a);
            // No comma follows the last token; ending it at size() also ends the while loop.
            if (b == std::string::npos)
                b = text.size();
            tokens.push_back(text.substr(a, b - a));
            pos = b;
        }
        benchmark::DoNotOptimize(tokens.size());
    }
}
BENCHMARK(BM_StdStringSplit);

} // namespace

