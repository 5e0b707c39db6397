// Romberg integration: values, evaluation counts and the user pointer.
#include "math/zeIntegrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

struct Probe
{
    int calls = 0;
    std::vector<double> xs;
    Probe* self = nullptr; // what the integrand must be handed
    bool pointerIntact = true;
};

double Square(double x, void* data)
{
    Probe* p = static_cast<Probe*>(data);
    p->calls++;
    p->xs.push_back(x);
    p->pointerIntact = p->pointerIntact && p->self == p;
    return x * x;
}

double Three(double, void* data)
{
    static_cast<Probe*>(data)->calls++;
    return 3.0;
}

double Sine(double x, void* data)
{
    static_cast<Probe*>(data)->calls++;
    return std::sin(x);
}

float SquareF(float x, void* data)
{
    static_cast<Probe*>(data)->calls++;
    return x * x;
}

} // namespace

TEST(Romberg, ValuesAndEvaluationCounts)
{
    const double pi = 3.14159265358979323846;
    struct Case
    {
        const char* name;
        int order;
        double a, b;
        double (*f)(double, void*);
        double expected;
        double tolerance;
        int calls;
    };
    const Case cases[] = {
        {"trapezoid", 1, 0.0, 1.0, Square, 0.5, 1e-15, 2},
        {"simpson", 2, 0.0, 1.0, Square, 1.0 / 3.0, 1e-15, 3},
        {"order 8 as the curves use it", 8, 0.0, 1.0, Square, 1.0 / 3.0, 1e-15, 129},
        {"reversed bounds", 5, 1.0, 0.0, Square, -1.0 / 3.0, 1e-15, 17},
        {"empty interval", 8, 2.0, 2.0, Square, 0.0, 0.0, 129},
        {"constant", 4, -1.0, 4.0, Three, 15.0, 1e-13, 9},
        // Simpson's rule integrates x^2 exactly, so only a smooth function with
        // all its derivatives exercises the higher extrapolation columns.
        {"sine, order 3", 3, 0.0, pi, Sine, 1.9985707318238357, 1e-12, 5},
        {"sine, order 8", 8, 0.0, pi, Sine, 2.0, 1e-13, 129},
        // Beyond order 16 the factor 4^j no longer fits 32 bits.
        {"order 18", 18, 0.0, pi, Sine, 2.0, 1e-12, 131073},
        {"order 0", 0, 0.0, 1.0, Square, 0.0, 0.0, 0},
        {"negative order", -3, 0.0, 1.0, Square, 0.0, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.self = &probe;
        double value = zeIntegrate1<double>::RombergIntegral(c.order, c.a, c.b, c.f, &probe);
        EXPECT_NEAR(value, c.expected, c.tolerance);
        EXPECT_EQ(probe.calls, c.calls);
        EXPECT_TRUE(probe.pointerIntact);
    }
}

TEST(Romberg, EvaluatesEachAbscissaOnceAndWalksFromAToB)
{
    Probe probe;
    probe.self = &probe;
    zeIntegrate1<double>::RombergIntegral(4, 1.0, 0.0, Square, &probe);
    // Ends first, then the midpoints of each level in order from a towards b.
    const std::vector<double> expected = {1.0, 0.0, 0.5, 0.75, 0.25, 0.875, 0.625, 0.375, 0.125};
    EXPECT_EQ(probe.xs, expected);
}

TEST(Romberg, FloatInstance)
{
    Probe probe;
    float value = zeIntegrate1<float>::RombergIntegral(8, 0.0f, 3.0f, SquareF, &probe);
    EXPECT_NEAR(value, 9.0f, 1e-5f);
    EXPECT_EQ(probe.calls, 129);
}
