// zeMath: constants, clamping, the integer instance, random functions and the
// Fast* approximations.
#include "math/zeMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

uint64_t Bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof(u));
    return u;
}

typedef zeMath<float> Mf;
typedef zeMath<double> Md;
typedef zeMath<long> Ml;

} // namespace

TEST(ScalarConstants, StoredBitPatterns)
{
    struct FloatCase
    {
        const char* name;
        float value;
        uint32_t bits;
    } floats[] = {
        {"PI", Mf::PI, 0x40490FDBu},
        {"RAD_TO_DEG (180 / float PI)", Mf::RAD_TO_DEG, 0x42652EE0u},
        {"DEG_TO_RAD", Mf::DEG_TO_RAD, 0x3C8EFA35u},
        {"EPSILON", Mf::EPSILON, 0x34000000u},
        {"ZERO_TOLERANCE", Mf::ZERO_TOLERANCE, 0x358637BDu},
        {"MAX_REAL", Mf::MAX_REAL, 0x7F7FFFFFu},
        {"LN_2", Mf::LN_2, 0x3F317218u},
        {"INV_LN_2", Mf::INV_LN_2, 0x3FB8AA3Bu},
        {"INV_LN_10", Mf::INV_LN_10, 0x3EDE5BD8u},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(Bits(c.value), c.bits) << "float " << c.name;

    struct DoubleCase
    {
        const char* name;
        double value;
        uint64_t bits;
    } doubles[] = {
        {"PI", Md::PI, 0x400921FB54442D18ull},
        {"RAD_TO_DEG", Md::RAD_TO_DEG, 0x404CA5DC1A63C1F8ull},
        {"EPSILON", Md::EPSILON, 0x3CB0000000000000ull},
        {"ZERO_TOLERANCE", Md::ZERO_TOLERANCE, 0x3E45798EE2308C3Aull},
        {"INV_LN_2", Md::INV_LN_2, 0x3FF71547652B82FEull},
        {"INV_LN_10", Md::INV_LN_10, 0x3FDBCB7B1526E50Dull},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(Bits(c.value), c.bits) << "double " << c.name;
    EXPECT_EQ(Md::MAX_REAL, DBL_MAX);
    EXPECT_EQ(Md::TWO_PI, 2.0 * Md::PI);
    EXPECT_EQ(Mf::HALF_PI, 0.5f * Mf::PI);

    EXPECT_NEAR(Md::Log2(8.0), 3.0, 1e-15);
    EXPECT_NEAR(Md::Log10(1000.0), 3.0, 1e-15);
}

TEST(ScalarClamping, ACosASinClampIncludingNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double x;
        double acos;
        double asin;
    } cases[] = {
        {1.5, 0.0, Md::HALF_PI},      {1.0, 0.0, Md::HALF_PI},
        {-1.0, Md::PI, -Md::HALF_PI}, {-2.0, Md::PI, -Md::HALF_PI},
        {nan, Md::PI, -Md::HALF_PI},  {0.5, std::acos(0.5), std::asin(0.5)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Md::ACos(c.x), c.acos) << c.x;
        EXPECT_EQ(Md::ASin(c.x), c.asin) << c.x;
        float xf = static_cast<float>(c.x);
        EXPECT_EQ(Mf::ACos(xf), static_cast<float>(c.acos)) << c.x;
        EXPECT_EQ(Mf::ASin(xf), static_cast<float>(c.asin)) << c.x;
    }
}

TEST(ScalarLong, ComputesInDoubleAndTruncates)
{
    struct Case
    {
        const char* what;
        long got;
        long want;
    } cases[] = {
        {"PI", Ml::PI, 3},
        {"TWO_PI", Ml::TWO_PI, 6},
        {"HALF_PI", Ml::HALF_PI, 1},
        {"INV_PI", Ml::INV_PI, 0},
        {"DEG_TO_RAD", Ml::DEG_TO_RAD, 0},
        {"RAD_TO_DEG", Ml::RAD_TO_DEG, 60},
        {"LN_2", Ml::LN_2, 0},
        {"LN_10", Ml::LN_10, 2},
        {"INV_LN_10", Ml::INV_LN_10, 0},
        {"EPSILON", Ml::EPSILON, 0},
        {"ZERO_TOLERANCE", Ml::ZERO_TOLERANCE, 0},
        {"MAX_REAL", Ml::MAX_REAL, 2147483647},
        {"Sqrt(10)", Ml::Sqrt(10), 3},
        {"Log(10)", Ml::Log(10), 2},
        {"Log(3)", Ml::Log(3), 1},
        {"ACos(-5)", Ml::ACos(-5), 3},
        {"ACos(0)", Ml::ACos(0), 1},
        {"ACos(7)", Ml::ACos(7), 0},
        {"ASin(-3)", Ml::ASin(-3), -1},
        {"InvSqrt(1)", Ml::InvSqrt(1), 1},
        {"InvSqrt(4)", Ml::InvSqrt(4), 0},
        {"FastInvSqrt(9)", Ml::FastInvSqrt(9), 9},
        {"Pow(2, 10)", Ml::Pow(2, 10), 1024},
        {"FAbs(-7)", Ml::FAbs(-7), 7},
        {"IntervalRandom(5, 5, 3)", Ml::IntervalRandom(5L, 5L, 3u), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ScalarMisc, IsPowerOfTwo)
{
    struct Case
    {
        int n;
        bool want;
    } cases[] = {{1, true},  {2, true},   {1024, true}, {1 << 30, true},
                 {0, false}, {-4, false}, {6, false},   {std::numeric_limits<int>::min(), false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(zeMath<long>().IsPowerOfTwo(c.n), c.want) << c.n;
        EXPECT_EQ(zeMath<double>().IsPowerOfTwo(c.n), c.want) << c.n;
    }
}

TEST(ScalarRandom, SeedsRepeatAndZeroDoesNotReseed)
{
    double first = Md::UnitRandom(7u);
    double second = Md::UnitRandom(0u);
    EXPECT_EQ(Md::UnitRandom(7u), first);
    EXPECT_EQ(Md::UnitRandom(0u), second) << "seed 0 continues the sequence";
    EXPECT_NE(first, second);

    // The T overload truncates its seed: 0.9 is 0 (no reseed), 7.8 is 7.
    Md::UnitRandom(7u);
    EXPECT_EQ(Md::UnitRandom(0.9), second);
    EXPECT_EQ(Md::UnitRandom(7.8), first);
    EXPECT_EQ(Mf::UnitRandom(7.0f), static_cast<float>(first));

    EXPECT_EQ(Md::SymmetricRandom(7u), 2.0 * first - 1.0);
    EXPECT_EQ(Md::IntervalRandom(10.0, 20.0, 7u), 10.0 + 10.0 * first);
    EXPECT_EQ(Md::IntervalRandom(5.0, 5.0, 11u), 5.0);
}

TEST(ScalarRandom, EveryDrawStaysInItsRange)
{
    // The generator's integers run to RAND_MAX: values are scaled by it, so
    // none leaves its interval.
    Md::UnitRandom(12345u);
    double lo = 1.0, hi = 0.0;
    for (int i = 0; i < 20000; i++)
    {
        double u = Md::UnitRandom(0u);
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        double s = Md::SymmetricRandom(0u);
        ASSERT_GE(s, -1.0);
        ASSERT_LE(s, 1.0);
        float f = Mf::IntervalRandom(-3.0f, 5.0f, 0u);
        ASSERT_GE(f, -3.0f);
        ASSERT_LE(f, 5.0f);
        // min above max: the value lies between them.
        double r = Md::IntervalRandom(4.0, -2.0, 0u);
        ASSERT_GE(r, -2.0);
        ASSERT_LE(r, 4.0);
        long l = Ml::IntervalRandom(0L, 10L, 0u);
        ASSERT_GE(l, 0);
        ASSERT_LE(l, 10);
    }
    // The whole interval is used, not a sliver of it.
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

TEST(ScalarFast, InvSqrtIsOneNewtonStep)
{
    EXPECT_NEAR(Mf::FastInvSqrt(4.0f), 0.4991536f, 1e-6f);
    EXPECT_NEAR(Mf::FastInvSqrt(1.0f), 0.9983072f, 1e-6f);
    EXPECT_NEAR(Md::FastInvSqrt(4.0), 0.4991614, 1e-6);
    EXPECT_NE(Mf::FastInvSqrt(4.0f), 0.5f);
    for (double x = 0.01; x < 1e6; x *= 3.7)
    {
        EXPECT_NEAR(Md::FastInvSqrt(x) * std::sqrt(x), 1.0, 2e-3) << x;
        EXPECT_NEAR(Mf::FastInvSqrt(static_cast<float>(x)) * std::sqrt(x), 1.0, 2e-3) << x;
    }
}

TEST(ScalarFast, PolynomialsFollowTheirFunctions)
{
    EXPECT_NEAR(Md::FastSin0(0.5), 0.4794816, 1e-7);
    EXPECT_EQ(Md::FastCos0(0.0), 1.0);
    EXPECT_EQ(Md::FastInvCos0(1.0), 0.0);
    EXPECT_NEAR(Md::FastInvSin0(0.0), 0.0000675, 1e-7);
    EXPECT_EQ(Md::FastNegExp0(0.0), 1.0);
    EXPECT_NEAR(Md::FastNegExp3(1.0), 0.3678796, 1e-7);
    EXPECT_NEAR(Mf::FastSin0(0.5f), 0.4794816f, 1e-6f);

    // Each approximation over its usual interval, within its own accuracy.
    struct Case
    {
        const char* name;
        double (*fast)(double);
        double (*exact)(double);
        double from, to, tolerance;
    } cases[] = {
        {"FastSin0", Md::FastSin0, [](double x) { return std::sin(x); }, 0, Md::HALF_PI, 2e-4},
        {"FastSin1", Md::FastSin1, [](double x) { return std::sin(x); }, 0, Md::HALF_PI, 1e-8},
        {"FastCos0", Md::FastCos0, [](double x) { return std::cos(x); }, 0, Md::HALF_PI, 1.2e-3},
        {"FastCos1", Md::FastCos1, [](double x) { return std::cos(x); }, 0, Md::HALF_PI, 1e-8},
        {"FastTan0", Md::FastTan0, [](double x) { return std::tan(x); }, 0, Md::PI / 4, 1e-3},
        {"FastTan1", Md::FastTan1, [](double x) { return std::tan(x); }, 0, Md::PI / 4, 5e-8},
        {"FastInvSin0", Md::FastInvSin0, [](double x) { return std::asin(x); }, 0, 1, 1e-4},
        {"FastInvSin1", Md::FastInvSin1, [](double x) { return std::asin(x); }, 0, 1, 5e-8},
        {"FastInvCos0", Md::FastInvCos0, [](double x) { return std::acos(x); }, 0, 1, 1e-4},
        {"FastInvCos1", Md::FastInvCos1, [](double x) { return std::acos(x); }, 0, 1, 5e-8},
        {"FastInvTan0", Md::FastInvTan0, [](double x) { return std::atan(x); }, -1, 1, 3e-5},
        {"FastInvTan1", Md::FastInvTan1, [](double x) { return std::atan(x); }, -1, 1, 5e-8},
        {"FastNegExp0", Md::FastNegExp0, [](double x) { return std::exp(-x); }, 0, 4, 5e-4},
        {"FastNegExp1", Md::FastNegExp1, [](double x) { return std::exp(-x); }, 0, 4, 5e-5},
        {"FastNegExp2", Md::FastNegExp2, [](double x) { return std::exp(-x); }, 0, 4, 5e-6},
        {"FastNegExp3", Md::FastNegExp3, [](double x) { return std::exp(-x); }, 0, 4, 5e-7},
    };
    for (const Case& c : cases)
    {
        double worst = 0.0;
        for (int i = 0; i <= 200; i++)
        {
            double x = c.from + (c.to - c.from) * i / 200.0;
            worst = std::max(worst, std::fabs(c.fast(x) - c.exact(x)));
        }
        EXPECT_LT(worst, c.tolerance) << c.name;
    }
}
