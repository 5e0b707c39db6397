// Scalar math of the system: named constants per element type, wrappers of the
// C library's real functions with their clamping and precision rules, the
// pseudo-random functions and the cheap polynomial (Fast*) approximations.
//
// Precision: the double instance calls the C library's double functions, the
// float instance widens to double, calls the same function and rounds to
// float, and the long instance computes in double and truncates toward zero.
//
// The constants are data of the core library (defined in zeMath.cpp together
// with the explicit instances for float, double and long).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace zeMathDetail
{

// Converts a double result to the element type: rounds for float, keeps
// double, truncates toward zero for integers. A value an integer cannot hold
// (NaN, infinities, out of range) saturates instead of being undefined.
template <class T>
inline T FromDouble(double v)
{
    if constexpr (std::is_integral_v<T>)
    {
        if (v != v)
            return T(0);
        constexpr double hi = 9223372036854775807.0; // 2^63
        if (v >= hi)
            return T(INT64_MAX);
        if (v <= -hi)
            return T(INT64_MIN);
        return static_cast<T>(static_cast<int64_t>(v));
    }
    else
        return static_cast<T>(v);
}

// The 32-bit seed of a seed given as T: truncated toward zero to a 64-bit
// integer, of which the low 32 bits are kept.
template <class T>
inline unsigned int SeedFrom(T seed)
{
    if constexpr (std::is_integral_v<T>)
        return static_cast<unsigned int>(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    else
    {
        double d = static_cast<double>(seed);
        if (d != d)
            return 0u;
        constexpr double hi = 9223372036854775807.0;
        int64_t i = d >= hi ? INT64_MAX : (d <= -hi ? INT64_MIN : static_cast<int64_t>(d));
        return static_cast<unsigned int>(static_cast<uint64_t>(i));
    }
}

// One draw of the shared C generator scaled to [0, 1].
inline double UnitDraw()
{
    return static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX);
}

} // namespace zeMathDetail

template <class T>
class zeMath
{
public:
    zeMath() {}
    ~zeMath() {}

    static T ACos(T x)
    {
        if (!(x > T(-1)))
            return PI;
        if (!(x < T(1)))
            return T(0);
        return D(std::acos(static_cast<double>(x)));
    }
    static T ASin(T x)
    {
        if (!(x > T(-1)))
            return -HALF_PI;
        if (!(x < T(1)))
            return HALF_PI;
        return D(std::asin(static_cast<double>(x)));
    }
    static T ATan(T x) { return D(std::atan(static_cast<double>(x))); }
    static T ATan2(T y, T x)
    {
        return D(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static T Ceil(T x) { return D(std::ceil(static_cast<double>(x))); }
    static T Floor(T x) { return D(std::floor(static_cast<double>(x))); }
    static T Cos(T x) { return D(std::cos(static_cast<double>(x))); }
    static T Sin(T x) { return D(std::sin(static_cast<double>(x))); }
    static T Tan(T x) { return D(std::tan(static_cast<double>(x))); }
    static T Exp(T x) { return D(std::exp(static_cast<double>(x))); }
    static T FAbs(T x) { return D(std::fabs(static_cast<double>(x))); }
    static T FMod(T x, T y) { return D(std::fmod(static_cast<double>(x), static_cast<double>(y))); }
    static T InvSqrt(T x) { return D(1.0 / std::sqrt(static_cast<double>(x))); }
    static T Log(T x) { return D(std::log(static_cast<double>(x))); }
    static T Log2(T x) { return Log(x) * INV_LN_2; }
    static T Log10(T x) { return Log(x) * INV_LN_10; }
    static T Pow(T x, T y) { return D(std::pow(static_cast<double>(x), static_cast<double>(y))); }
    static T Sqr(T x) { return D(static_cast<double>(x) * static_cast<double>(x)); }
    static T Sqrt(T x) { return D(std::sqrt(static_cast<double>(x))); }
    static T DegToRad(T x) { return DEG_TO_RAD * x; }
    static T RadToDeg(T x) { return RAD_TO_DEG * x; }

    // True exactly for n >= 1 with a single bit set.
    bool IsPowerOfTwo(int n) const { return n >= 1 && (n & (n - 1)) == 0; }

    // Pseudo-random values from the C library's generator (rand), which is
    // reseeded with srand only when the seed is not 0. The T overloads
    // truncate the seed toward zero and keep its low 32 bits; the int
    // overloads (for literal seeds such as 0) keep the seed's bits.
    static T UnitRandom(unsigned int seed = 0)
    {
        if (seed != 0)
            std::srand(seed);
        return D(zeMathDetail::UnitDraw());
    }
    static T UnitRandom(T seed) { return UnitRandom(zeMathDetail::SeedFrom(seed)); }
    static T UnitRandom(int seed) { return UnitRandom(static_cast<unsigned int>(seed)); }

    static T SymmetricRandom(unsigned int seed = 0)
    {
        if (seed > 0)
            std::srand(seed);
        return D(2.0 * zeMathDetail::UnitDraw() - 1.0);
    }
    static T SymmetricRandom(T seed) { return SymmetricRandom(zeMathDetail::SeedFrom(seed)); }
    static T SymmetricRandom(int seed) { return SymmetricRandom(static_cast<unsigned int>(seed)); }

    static T IntervalRandom(T min, T max, unsigned int seed = 0)
    {
        if (seed != 0)
            std::srand(seed);
        double lo = static_cast<double>(min);
        double hi = static_cast<double>(max);
        return D(lo + (hi - lo) * zeMathDetail::UnitDraw());
    }
    static T IntervalRandom(T min, T max, T seed)
    {
        return IntervalRandom(min, max, zeMathDetail::SeedFrom(seed));
    }
    static T IntervalRandom(T min, T max, int seed)
    {
        return IntervalRandom(min, max, static_cast<unsigned int>(seed));
    }

    // One Newton step after a bit-level first guess (defined per type below).
    static T FastInvSqrt(T x);

    // Polynomial approximations, in Horner form with the highest power first.
    static T FastSin0(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.00761, -0.16605, 1.0}) * R(x));
    }
    static T FastSin1(T x)
    {
        R v = R(x) * R(x);
        return Out(
            Horner(v, {-2.39e-8, 2.7526e-6, -0.000198409, 0.0083333315, -0.1666666664, 1.0}) *
            R(x));
    }
    static T FastCos0(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.03705, -0.4967, 1.0}));
    }
    static T FastCos1(T x)
    {
        R v = R(x) * R(x);
        return Out(
            Horner(v, {-2.605e-7, 0.0000247609, -0.0013888397, 0.0416666418, -0.4999999963, 1.0}));
    }
    static T FastTan0(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.2033, 0.31755, 1.0}) * R(x));
    }
    static T FastTan1(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.0095168091, 0.002900525, 0.0245650893, 0.0533740603, 0.1333923995,
                              0.3333314036, 1.0}) *
                   R(x));
    }
    static T FastInvSin0(T x)
    {
        R p = Horner(R(x), {-0.0187293, 0.074261, -0.2121144, 1.5707288});
        return Out(R(HALF_PI) - RSqrt(R(1) - R(x)) * p);
    }
    static T FastInvSin1(T x)
    {
        R p = Horner(R(x), {-0.0012624911, 0.0066700901, -0.0170881256, 0.030891881, -0.0501743046,
                            0.0889789874, -0.2145988016, 1.570796305});
        return Out(R(HALF_PI) - RSqrt(RAbs(R(1) - R(x))) * p);
    }
    static T FastInvCos0(T x)
    {
        R p = Horner(R(x), {-0.0187293, 0.074261, -0.2121144, 1.5707288});
        return Out(RSqrt(R(1) - R(x)) * p);
    }
    static T FastInvCos1(T x)
    {
        R p = Horner(R(x), {-0.0012624911, 0.0066700901, -0.0170881256, 0.030891881, -0.0501743046,
                            0.0889789874, -0.2145988016, 1.570796305});
        return Out(RSqrt(RAbs(R(1) - R(x))) * p);
    }
    static T FastInvTan0(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.0208351, -0.085133, 0.180141, -0.3302995, 0.999866}) * R(x));
    }
    static T FastInvTan1(T x)
    {
        R v = R(x) * R(x);
        return Out(Horner(v, {0.0028662257, -0.0161657367, 0.0429096138, -0.07528964, 0.1065626393,
                              -0.1420889944, 0.1999355085, -0.3333314528, 1.0}) *
                   R(x));
    }
    static T FastNegExp0(T x)
    {
        return NegExp(Horner(R(x), {0.0038278, 0.0292732, 0.2507213, 1.0}));
    }
    static T FastNegExp1(T x)
    {
        return NegExp(Horner(R(x), {0.00026695, 0.00227723, 0.03158565, 0.24991035, 1.0}));
    }
    static T FastNegExp2(T x)
    {
        return NegExp(
            Horner(R(x), {0.000014876, 0.000127992, 0.002673255, 0.031198056, 0.250010936, 1.0}));
    }
    static T FastNegExp3(T x)
    {
        return NegExp(Horner(R(x), {6.906e-7, 5.4302e-6, 0.000171562, 0.0025913712, 0.0312575832,
                                    0.2499986842, 1.0}));
    }

    static const T EPSILON;
    static const T ZERO_TOLERANCE;
    static const T MAX_REAL;
    static const T PI;
    static const T TWO_PI;
    static const T HALF_PI;
    static const T INV_PI;
    static const T INV_TWO_PI;
    static const T DEG_TO_RAD;
    static const T RAD_TO_DEG;
    static const T LN_2;
    static const T LN_10;
    static const T INV_LN_2;
    static const T INV_LN_10;

private:
    // The type the polynomials are evaluated in: T itself for float and
    // double, double for the integer instance (truncated at the end).
    using R = std::conditional_t<std::is_integral_v<T>, double, T>;

    static T D(double v) { return zeMathDetail::FromDouble<T>(v); }
    static T Out(R v)
    {
        if constexpr (std::is_integral_v<T>)
            return zeMathDetail::FromDouble<T>(v);
        else
            return v;
    }
    static R RSqrt(R x) { return static_cast<R>(std::sqrt(static_cast<double>(x))); }
    static R RAbs(R x) { return static_cast<R>(std::fabs(static_cast<double>(x))); }
    template <size_t N>
    static R Horner(R v, const double (&c)[N])
    {
        R p = static_cast<R>(c[0]);
        for (size_t i = 1; i < N; ++i)
            p = p * v + static_cast<R>(c[i]);
        return p;
    }
    static T NegExp(R p)
    {
        p = p * p;
        p = p * p;
        return Out(R(1) / p);
    }
};

template <>
inline float zeMath<float>::FastInvSqrt(float x)
{
    float half = 0.5f * x;
    int32_t i;
    std::memcpy(&i, &x, sizeof(i));
    i = 0x5F3759DF - (i >> 1);
    float y;
    std::memcpy(&y, &i, sizeof(y));
    return y * (1.5f - half * y * y);
}

template <>
inline double zeMath<double>::FastInvSqrt(double x)
{
    double half = 0.5 * x;
    int64_t i;
    std::memcpy(&i, &x, sizeof(i));
    i = 0x5FE6EC85E7DE30DALL - (i >> 1);
    double y;
    std::memcpy(&y, &i, sizeof(y));
    return y * (1.5 - half * y * y);
}

template <>
inline long zeMath<long>::FastInvSqrt(long x)
{
    return x;
}

extern template class zeMath<float>;
extern template class zeMath<double>;
extern template class zeMath<long>;
