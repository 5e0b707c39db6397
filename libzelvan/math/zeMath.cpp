// The instances of zeMath for float, double and long and their constants.
//
// Every constant is a compile-time value, so it is in place before any code of
// the library runs at load time. The derived constants are computed from the
// type's own PI and logarithms, in floating point, then stored in the type
// (for long: truncated toward zero).
#include "math/zeMath.h"

#include <cfloat>
#include <limits>

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;  // log(2.0) as the C library returns it
constexpr double kLn10 = 2.30258509299404568402; // log(10.0)

template <class T>
constexpr T Store(double v)
{
    return static_cast<T>(v); // rounds for float, truncates toward zero for long
}

template <class T>
struct zeMathValues
{
    static constexpr T Pi = Store<T>(kPi);
    static constexpr double PiD = static_cast<double>(Pi);
    static constexpr T Ln2 = Store<T>(kLn2);
    static constexpr T Ln10 = Store<T>(kLn10);
};

template <class T>
constexpr T ZeroTolerance();
template <>
constexpr float ZeroTolerance<float>()
{
    return 1e-06f;
}
template <>
constexpr double ZeroTolerance<double>()
{
    return 1e-08;
}
template <>
constexpr long ZeroTolerance<long>()
{
    return 0;
}

template <class T>
constexpr T MaxReal();
template <>
constexpr float MaxReal<float>()
{
    return FLT_MAX;
}
template <>
constexpr double MaxReal<double>()
{
    return DBL_MAX;
}
template <>
constexpr long MaxReal<long>()
{
    return 2147483647L;
}

// 1 / LN_2: for long, LN_2 truncates to 0 and the quotient has no value; the
// truncated 1 / ln 2 (that is 1) stands in for it.
template <class T>
constexpr T InvLn2()
{
    if constexpr (std::is_integral_v<T>)
        return Store<T>(1.0 / kLn2);
    else
        return Store<T>(1.0 / static_cast<double>(zeMathValues<T>::Ln2));
}

} // namespace

template <class T>
const T zeMath<T>::EPSILON = std::numeric_limits<T>::epsilon();
template <class T>
const T zeMath<T>::ZERO_TOLERANCE = ZeroTolerance<T>();
template <class T>
const T zeMath<T>::MAX_REAL = MaxReal<T>();
template <class T>
const T zeMath<T>::PI = zeMathValues<T>::Pi;
template <class T>
const T zeMath<T>::TWO_PI = Store<T>(2.0 * zeMathValues<T>::PiD);
template <class T>
const T zeMath<T>::HALF_PI = Store<T>(0.5 * zeMathValues<T>::PiD);
template <class T>
const T zeMath<T>::INV_PI = Store<T>(1.0 / zeMathValues<T>::PiD);
template <class T>
const T zeMath<T>::INV_TWO_PI = Store<T>(1.0 /
                                         static_cast<double>(Store<T>(2.0 * zeMathValues<T>::PiD)));
template <class T>
const T zeMath<T>::DEG_TO_RAD = Store<T>(zeMathValues<T>::PiD / 180.0);
template <class T>
const T zeMath<T>::RAD_TO_DEG = Store<T>(180.0 / zeMathValues<T>::PiD);
template <class T>
const T zeMath<T>::LN_2 = zeMathValues<T>::Ln2;
template <class T>
const T zeMath<T>::LN_10 = zeMathValues<T>::Ln10;
template <class T>
const T zeMath<T>::INV_LN_2 = InvLn2<T>();
template <class T>
const T zeMath<T>::INV_LN_10 = Store<T>(1.0 / static_cast<double>(zeMathValues<T>::Ln10));

template class zeMath<float>;
template class zeMath<double>;
template class zeMath<long>;
