// Curves of one segment in two and three dimensions. The arc length is the
// integral of the speed (Romberg, order 8); the time for an arc length is found
// by Newton's method. Position, derivatives and variation are left to a concrete
// kind.
#pragma once

#include "math/zeCurve.h"
#include "math/zeIntegrate.h"

namespace zeCurveDetail
{

// Newton's method for the time at which the arc length from min time equals
// length, starting from the time in the same proportion to the interval as
// length is to the total length. The iterate where the speed vanishes is
// returned as it is, since no step can be taken from there.
template <class Curve, class T>
T SingleCurveTime(const Curve& curve, T length, int iterations, T tolerance)
{
    T minTime = curve.GetMinTime();
    T maxTime = curve.GetMaxTime();
    if (length <= T(0))
        return minTime;
    T total = curve.GetTotalLength();
    if (length >= total)
        return maxTime;

    T ratio = length / total;
    T t = minTime * (T(1) - ratio) + maxTime * ratio;
    for (int i = 0; i < iterations; ++i)
    {
        T difference = curve.GetLength(minTime, t) - length;
        if (zeMath<T>::FAbs(difference) < tolerance)
            return t;
        T speed = curve.GetSpeed(t);
        if (speed == T(0))
            return t;
        t -= difference / speed;
    }
    return t;
}

} // namespace zeCurveDetail

template <class T>
class zeSingleCurve2 : public zeCurve2<T>
{
public:
    zeSingleCurve2(T minTime, T maxTime) : zeCurve2<T>(minTime, maxTime) {}

    T GetLength(T t0, T t1) const override
    {
        return zeIntegrate1<T>::RombergIntegral(8, t0, t1, GetSpeedWithData,
                                                const_cast<zeSingleCurve2*>(this));
    }

    T GetTime(T length, int iterations, T tolerance) const override
    {
        return zeCurveDetail::SingleCurveTime(*this, length, iterations, tolerance);
    }

    // The integrand of the arc length: data is the curve.
    static T GetSpeedWithData(T t, void* data)
    {
        return static_cast<const zeSingleCurve2*>(data)->GetSpeed(t);
    }
};

template <class T>
class zeSingleCurve3 : public zeCurve3<T>
{
public:
    zeSingleCurve3(T minTime, T maxTime) : zeCurve3<T>(minTime, maxTime) {}

    T GetTime(T length, int iterations, T tolerance) const override
    {
        return zeCurveDetail::SingleCurveTime(*this, length, iterations, tolerance);
    }

    T GetLength(T t0, T t1) const override
    {
        return zeIntegrate1<T>::RombergIntegral(8, t0, t1, GetSpeedWithData,
                                                const_cast<zeSingleCurve3*>(this));
    }

    // The integrand of the arc length: data is the curve.
    static T GetSpeedWithData(T t, void* data)
    {
        return static_cast<const zeSingleCurve3*>(data)->GetSpeed(t);
    }
};

extern template class zeSingleCurve2<float>;
extern template class zeSingleCurve2<double>;
extern template class zeSingleCurve3<float>;
extern template class zeSingleCurve3<double>;
