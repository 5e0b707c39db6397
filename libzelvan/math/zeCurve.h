// Abstract bases of parametric curves in two and three dimensions. A curve maps
// a time t in [min time, max time] to a point. A concrete kind supplies the
// position, its first three derivatives, the arc length, the time for an arc
// length and a measure of variation; the base builds the differential geometry
// and the sampling on these.
//
// Arrays returned through a reference-to-pointer parameter are allocated with
// new[]: the caller owns them and releases them with delete[].
#pragma once

#include "foundation/zeAbstract.h"
#include "math/zeMath.h"
#include "math/zeVector.h"

template <class T>
class zeCurve2 : public zeAbstract
{
public:
    // A node of a singly linked list of points, scratch space of the variation
    // subdivision. Destroying a node never touches the nodes after it.
    class PointList
    {
    public:
        PointList(const zeVector2<T>& point, PointList* next) : m_kPoint(point), m_pkNext(next) {}

        zeVector2<T> m_kPoint;
        PointList* m_pkNext;
    };

    zeCurve2(T minTime, T maxTime) : m_fTMin(minTime), m_fTMax(maxTime) {}
    virtual ~zeCurve2() {}

    void SetTimeInterval(T minTime, T maxTime)
    {
        m_fTMin = minTime;
        m_fTMax = maxTime;
    }
    T GetMinTime() const { return m_fTMin; }
    T GetMaxTime() const { return m_fTMax; }

    virtual zeVector2<T> GetPosition(T t) const = 0;
    virtual zeVector2<T> GetFirstDerivative(T t) const = 0;
    virtual zeVector2<T> GetSecondDerivative(T t) const = 0;
    virtual zeVector2<T> GetThirdDerivative(T t) const = 0;
    // Arc length from t0 to t1, min time <= t0 <= t1 <= max time.
    virtual T GetLength(T t0, T t1) const = 0;
    // The time at which the arc length from min time equals length; min time for
    // lengths at or below 0, max time for lengths at or beyond the total length.
    virtual T GetTime(T length, int iterations, T tolerance) const = 0;
    // How far the curve between t0 and t1 departs from the chord joining its end
    // points (never negative). p0 and p1 are the end points when known, or null.
    virtual T GetVariation(T t0, T t1, const zeVector2<T>* p0, const zeVector2<T>* p1) const = 0;

    T GetSpeed(T t) const;
    T GetTotalLength() const;
    // Unit tangent; the zero vector where the speed is at or below the tolerance.
    zeVector2<T> GetTangent(T t) const;
    // The unit tangent turned a quarter turn clockwise: to the right of travel.
    zeVector2<T> GetNormal(T t) const;
    void GetFrame(T t, zeVector2<T>& position, zeVector2<T>& tangent, zeVector2<T>& normal) const;
    // Signed curvature: positive where the curve turns counter-clockwise.
    T GetCurvature(T t) const;

    // quantity points at equal time steps, from min time to max time.
    void SubdivideByTime(int quantity, zeVector2<T>*& points) const;
    // quantity points at equal arc-length steps, from min time to max time.
    void SubdivideByLength(int quantity, zeVector2<T>*& points) const;
    // Bisects [min time, max time] while the variation of an interval exceeds
    // minVariation, at most maxLevel times deep; writes the points in increasing
    // time (at least 2, at most 2^maxLevel + 1) and their number.
    void SubdivideByVariation(T minVariation, int maxLevel, int& quantity,
                              zeVector2<T>*& points) const;
    // The recursive step: adds the right end point of every leaf interval to the
    // front of list and counts it in quantity.
    void SubdivideByVariation(T t0, const zeVector2<T>& p0, T t1, const zeVector2<T>& p1,
                              T minVariation, int level, int& quantity, PointList*& list) const;

protected:
    T m_fTMin;
    T m_fTMax;
};

template <class T>
class zeCurve3 : public zeAbstract
{
public:
    // A node of a singly linked list of points, scratch space of the variation
    // subdivision. Destroying a node never touches the nodes after it.
    class PointList
    {
    public:
        PointList(const zeVector3<T>& point, PointList* next) : m_kPoint(point), m_pkNext(next) {}

        zeVector3<T> m_kPoint;
        PointList* m_pkNext;
    };

    zeCurve3(T minTime, T maxTime) : m_fTMin(minTime), m_fTMax(maxTime) {}
    virtual ~zeCurve3() {}

    void SetTimeInterval(T minTime, T maxTime)
    {
        m_fTMin = minTime;
        m_fTMax = maxTime;
    }
    T GetMinTime() const { return m_fTMin; }
    T GetMaxTime() const { return m_fTMax; }

    virtual zeVector3<T> GetPosition(T t) const = 0;
    virtual zeVector3<T> GetFirstDerivative(T t) const = 0;
    virtual zeVector3<T> GetSecondDerivative(T t) const = 0;
    virtual zeVector3<T> GetThirdDerivative(T t) const = 0;
    // The time at which the arc length from min time equals length; min time for
    // lengths at or below 0, max time for lengths at or beyond the total length.
    virtual T GetTime(T length, int iterations, T tolerance) const = 0;
    // How far the curve between t0 and t1 departs from the chord joining its end
    // points (never negative). p0 and p1 are the end points when known, or null.
    virtual T GetVariation(T t0, T t1, const zeVector3<T>* p0, const zeVector3<T>* p1) const = 0;
    // Arc length from t0 to t1, min time <= t0 <= t1 <= max time.
    virtual T GetLength(T t0, T t1) const = 0;

    T GetSpeed(T t) const;
    T GetTotalLength() const;
    // Unit tangent; the zero vector where the speed is at or below the tolerance.
    zeVector3<T> GetTangent(T t) const;
    // Unit principal normal, pointing to the inside of the bend; the zero vector
    // on a straight stretch.
    zeVector3<T> GetNormal(T t) const;
    // Tangent x normal.
    zeVector3<T> GetBinormal(T t) const;
    void GetFrame(T t, zeVector3<T>& position, zeVector3<T>& tangent, zeVector3<T>& normal,
                  zeVector3<T>& binormal) const;
    T GetCurvature(T t) const;
    T GetTorsion(T t) const;

    // quantity points at equal time steps, from min time to max time.
    void SubdivideByTime(int quantity, zeVector3<T>*& points) const;
    // quantity points at equal arc-length steps, from min time to max time.
    void SubdivideByLength(int quantity, zeVector3<T>*& points) const;
    // Bisects [min time, max time] while the variation of an interval exceeds
    // minVariation, at most maxLevel times deep; writes the points in increasing
    // time (at least 2, at most 2^maxLevel + 1) and their number.
    void SubdivideByVariation(T minVariation, int maxLevel, int& quantity,
                              zeVector3<T>*& points) const;
    // The recursive step: adds the right end point of every leaf interval to the
    // front of list and counts it in quantity.
    void SubdivideByVariation(T t0, const zeVector3<T>& p0, T t1, const zeVector3<T>& p1,
                              T minVariation, int level, int& quantity, PointList*& list) const;

protected:
    T m_fTMin;
    T m_fTMax;
};

namespace zeCurveDetail
{

// Allocates the array of an equal-step sampling. A quantity below 0 counts as 0.
template <class V>
V* NewPoints(int quantity)
{
    return new V[quantity > 0 ? quantity : 0];
}

// The step between quantity equally spaced samples of span; 0 when there are
// fewer than two samples, so a single sample lies at the start.
template <class T>
T Step(T span, int quantity)
{
    return quantity > 1 ? span / T(quantity - 1) : T(0);
}

// Runs the variation subdivision over the curve's whole interval and copies
// the points into a new array, in increasing time.
template <class Curve, class T, class V>
void SubdivideByVariation(const Curve& curve, T minVariation, int maxLevel, int& quantity,
                          V*& points)
{
    typedef typename Curve::PointList PointList;

    V p0 = curve.GetPosition(curve.GetMinTime());
    V p1 = curve.GetPosition(curve.GetMaxTime());
    PointList* head = new PointList(p0, nullptr);
    quantity = 1;
    curve.SubdivideByVariation(curve.GetMinTime(), p0, curve.GetMaxTime(), p1, minVariation,
                               maxLevel, quantity, head->m_pkNext);

    points = new V[quantity];
    points[0] = head->m_kPoint;
    // The nodes after the head run from the last leaf's end point backwards.
    PointList* node = head->m_pkNext;
    delete head;
    for (int i = quantity - 1; i >= 1 && node != nullptr; --i)
    {
        points[i] = node->m_kPoint;
        PointList* next = node->m_pkNext;
        delete node;
        node = next;
    }
}

} // namespace zeCurveDetail

// ---------------------------------------------------------------------------
// zeCurve2

template <class T>
T zeCurve2<T>::GetSpeed(T t) const
{
    return GetFirstDerivative(t).Length();
}

template <class T>
T zeCurve2<T>::GetTotalLength() const
{
    return GetLength(m_fTMin, m_fTMax);
}

template <class T>
zeVector2<T> zeCurve2<T>::GetTangent(T t) const
{
    zeVector2<T> velocity = GetFirstDerivative(t);
    velocity.Normalize();
    return velocity;
}

template <class T>
zeVector2<T> zeCurve2<T>::GetNormal(T t) const
{
    return GetTangent(t).Perp();
}

template <class T>
void zeCurve2<T>::GetFrame(T t, zeVector2<T>& position, zeVector2<T>& tangent,
                           zeVector2<T>& normal) const
{
    position = GetPosition(t);
    tangent = GetFirstDerivative(t);
    tangent.Normalize();
    normal = tangent.Perp();
}

template <class T>
T zeCurve2<T>::GetCurvature(T t) const
{
    zeVector2<T> velocity = GetFirstDerivative(t);
    T speedSqr = velocity.SquaredLength();
    if (speedSqr >= zeMath<T>::ZERO_TOLERANCE)
    {
        zeVector2<T> acceleration = GetSecondDerivative(t);
        T numer = velocity.DotPerp(acceleration);
        T denom = zeMath<T>::Pow(speedSqr, T(1.5));
        return numer / denom;
    }
    return T(0);
}

template <class T>
void zeCurve2<T>::SubdivideByTime(int quantity, zeVector2<T>*& points) const
{
    points = zeCurveDetail::NewPoints<zeVector2<T>>(quantity);
    T delta = zeCurveDetail::Step(m_fTMax - m_fTMin, quantity);
    for (int i = 0; i < quantity; ++i)
        points[i] = GetPosition(m_fTMin + T(i) * delta);
}

template <class T>
void zeCurve2<T>::SubdivideByLength(int quantity, zeVector2<T>*& points) const
{
    points = zeCurveDetail::NewPoints<zeVector2<T>>(quantity);
    T delta = zeCurveDetail::Step(GetTotalLength(), quantity);
    for (int i = 0; i < quantity; ++i)
    {
        T t = GetTime(T(i) * delta, 32, T(1e-06));
        points[i] = GetPosition(t);
    }
}

template <class T>
void zeCurve2<T>::SubdivideByVariation(T minVariation, int maxLevel, int& quantity,
                                       zeVector2<T>*& points) const
{
    zeCurveDetail::SubdivideByVariation(*this, minVariation, maxLevel, quantity, points);
}

template <class T>
void zeCurve2<T>::SubdivideByVariation(T t0, const zeVector2<T>& p0, T t1, const zeVector2<T>& p1,
                                       T minVariation, int level, int& quantity,
                                       PointList*& list) const
{
    if (level > 0 && GetVariation(t0, t1, &p0, &p1) > minVariation)
    {
        --level;
        T tm = T(0.5) * (t0 + t1);
        zeVector2<T> pm = GetPosition(tm);
        SubdivideByVariation(t0, p0, tm, pm, minVariation, level, quantity, list);
        SubdivideByVariation(tm, pm, t1, p1, minVariation, level, quantity, list);
    }
    else
    {
        list = new PointList(p1, list);
        ++quantity;
    }
}

// ---------------------------------------------------------------------------
// zeCurve3

template <class T>
T zeCurve3<T>::GetSpeed(T t) const
{
    return GetFirstDerivative(t).Length();
}

template <class T>
T zeCurve3<T>::GetTotalLength() const
{
    return GetLength(m_fTMin, m_fTMax);
}

template <class T>
zeVector3<T> zeCurve3<T>::GetTangent(T t) const
{
    zeVector3<T> velocity = GetFirstDerivative(t);
    velocity.Normalize();
    return velocity;
}

template <class T>
zeVector3<T> zeCurve3<T>::GetNormal(T t) const
{
    zeVector3<T> velocity = GetFirstDerivative(t);
    zeVector3<T> acceleration = GetSecondDerivative(t);
    T vDotV = velocity.Dot(velocity);
    T vDotA = velocity.Dot(acceleration);
    zeVector3<T> normal = acceleration * vDotV - velocity * vDotA;
    normal.Normalize();
    return normal;
}

template <class T>
zeVector3<T> zeCurve3<T>::GetBinormal(T t) const
{
    zeVector3<T> velocity = GetFirstDerivative(t);
    zeVector3<T> acceleration = GetSecondDerivative(t);
    T vDotV = velocity.Dot(velocity);
    T vDotA = velocity.Dot(acceleration);
    zeVector3<T> normal = acceleration * vDotV - velocity * vDotA;
    normal.Normalize();
    velocity.Normalize();
    return velocity.Cross(normal);
}

template <class T>
void zeCurve3<T>::GetFrame(T t, zeVector3<T>& position, zeVector3<T>& tangent, zeVector3<T>& normal,
                           zeVector3<T>& binormal) const
{
    position = GetPosition(t);
    zeVector3<T> velocity = GetFirstDerivative(t);
    zeVector3<T> acceleration = GetSecondDerivative(t);
    T vDotV = velocity.Dot(velocity);
    T vDotA = velocity.Dot(acceleration);
    normal = acceleration * vDotV - velocity * vDotA;
    normal.Normalize();
    tangent = velocity;
    tangent.Normalize();
    binormal = tangent.Cross(normal);
}

template <class T>
T zeCurve3<T>::GetCurvature(T t) const
{
    zeVector3<T> velocity = GetFirstDerivative(t);
    T speedSqr = velocity.SquaredLength();
    if (speedSqr >= zeMath<T>::ZERO_TOLERANCE)
    {
        zeVector3<T> acceleration = GetSecondDerivative(t);
        zeVector3<T> cross = velocity.Cross(acceleration);
        T numer = cross.Length();
        T denom = zeMath<T>::Pow(speedSqr, T(1.5));
        return numer / denom;
    }
    return T(0);
}

template <class T>
T zeCurve3<T>::GetTorsion(T t) const
{
    zeVector3<T> velocity = GetFirstDerivative(t);
    zeVector3<T> acceleration = GetSecondDerivative(t);
    zeVector3<T> cross = velocity.Cross(acceleration);
    T denom = cross.SquaredLength();
    if (denom >= zeMath<T>::ZERO_TOLERANCE)
    {
        zeVector3<T> jerk = GetThirdDerivative(t);
        T numer = cross.Dot(jerk);
        return numer / denom;
    }
    return T(0);
}

template <class T>
void zeCurve3<T>::SubdivideByTime(int quantity, zeVector3<T>*& points) const
{
    points = zeCurveDetail::NewPoints<zeVector3<T>>(quantity);
    T delta = zeCurveDetail::Step(m_fTMax - m_fTMin, quantity);
    for (int i = 0; i < quantity; ++i)
        points[i] = GetPosition(m_fTMin + T(i) * delta);
}

template <class T>
void zeCurve3<T>::SubdivideByLength(int quantity, zeVector3<T>*& points) const
{
    points = zeCurveDetail::NewPoints<zeVector3<T>>(quantity);
    T delta = zeCurveDetail::Step(GetTotalLength(), quantity);
    for (int i = 0; i < quantity; ++i)
    {
        T t = GetTime(T(i) * delta, 32, T(1e-06));
        points[i] = GetPosition(t);
    }
}

template <class T>
void zeCurve3<T>::SubdivideByVariation(T minVariation, int maxLevel, int& quantity,
                                       zeVector3<T>*& points) const
{
    zeCurveDetail::SubdivideByVariation(*this, minVariation, maxLevel, quantity, points);
}

template <class T>
void zeCurve3<T>::SubdivideByVariation(T t0, const zeVector3<T>& p0, T t1, const zeVector3<T>& p1,
                                       T minVariation, int level, int& quantity,
                                       PointList*& list) const
{
    if (level > 0 && GetVariation(t0, t1, &p0, &p1) > minVariation)
    {
        --level;
        T tm = T(0.5) * (t0 + t1);
        zeVector3<T> pm = GetPosition(tm);
        SubdivideByVariation(t0, p0, tm, pm, minVariation, level, quantity, list);
        SubdivideByVariation(tm, pm, t1, p1, minVariation, level, quantity, list);
    }
    else
    {
        list = new PointList(p1, list);
        ++quantity;
    }
}

extern template class zeCurve2<float>;
extern template class zeCurve2<double>;
extern template class zeCurve3<float>;
extern template class zeCurve3<double>;
