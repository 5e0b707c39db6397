// Curves made of consecutive segments (keys) over an ascending array of key
// times, in two and three dimensions. Key i covers the times times[i] to
// times[i + 1]; inside it the local time s runs from 0 to times[i + 1] - times[i].
// A concrete kind supplies the position, the derivatives and three per-key
// operations in local time; the arc length of each whole key and the running
// total are cached on first use.
#pragma once

#include "math/zeCurve.h"

namespace zeCurveDetail
{

// The key that holds global time t and the local time within it. Times before
// the first key time or after the last are clamped to the first or last key; at
// an inner key time the later key wins.
template <class T>
void KeyInfo(int segments, const T* times, T t, int& key, T& dt)
{
    if (t <= times[0])
    {
        key = 0;
        dt = T(0);
        return;
    }
    if (t >= times[segments])
    {
        key = segments - 1;
        dt = times[segments] - times[segments - 1];
        return;
    }
    for (int i = 0; i < segments; ++i)
    {
        if (t < times[i + 1])
        {
            key = i;
            dt = t - times[i];
            return;
        }
    }
    // Only a time that is not a number gets here.
    key = 0;
    dt = T(0);
}

template <class Curve, class T>
T MultipleCurveLength(const Curve& curve, const T* keyLength, T t0, T t1)
{
    const T* times = curve.GetTimes();
    int key0, key1;
    T dt0, dt1;
    curve.GetKeyInfo(t0, key0, dt0);
    curve.GetKeyInfo(t1, key1, dt1);

    if (key0 < key1)
    {
        T length = T(0);
        for (int i = key0 + 1; i < key1; ++i)
            length += keyLength[i];
        length += curve.GetKeyLength(key0, dt0, times[key0 + 1] - times[key0]);
        length += curve.GetKeyLength(key1, T(0), dt1);
        return length;
    }
    return curve.GetKeyLength(key0, dt0, dt1);
}

// Newton's method inside the one key that holds the length, from that key's
// start. The iterate where the speed vanishes is taken as it is, since no step
// can be taken from there.
template <class Curve, class T>
T MultipleCurveTime(const Curve& curve, const T* accumLength, T length, int iterations, T tolerance)
{
    const T* times = curve.GetTimes();
    int segments = curve.GetSegments();
    if (length <= T(0))
        return curve.GetMinTime();
    if (length >= accumLength[segments - 1])
        return curve.GetMaxTime();

    int key = 0;
    while (key < segments && !(length < accumLength[key]))
        ++key;
    if (key == segments)
        return times[segments];

    T remaining, keyLength;
    if (key == 0)
    {
        remaining = length;
        keyLength = accumLength[0];
    }
    else
    {
        remaining = length - accumLength[key - 1];
        keyLength = accumLength[key] - accumLength[key - 1];
    }

    T s = (times[key + 1] - times[key]) * remaining / keyLength;
    for (int i = 0; i < iterations; ++i)
    {
        T difference = curve.GetKeyLength(key, T(0), s) - remaining;
        if (zeMath<T>::FAbs(difference) <= tolerance)
            break;
        T speed = curve.GetKeySpeed(key, s);
        if (speed == T(0))
            break;
        s -= difference / speed;
    }
    return times[key] + s;
}

template <class Curve, class T, class V>
T MultipleCurveVariation(const Curve& curve, T t0, T t1, const V* p0, const V* p1)
{
    const T* times = curve.GetTimes();
    V start = (p0 != nullptr ? *p0 : curve.GetPosition(t0));
    V end = (p1 != nullptr ? *p1 : curve.GetPosition(t1));

    // The chord's change per unit of time. An empty interval has no chord: the
    // line then stands still at its start.
    T span = t1 - t0;
    V slope = (span != T(0) ? (end - start) * (T(1) / span) : V::ZERO);

    int key0, key1;
    T dt0, dt1;
    curve.GetKeyInfo(t0, key0, dt0);
    curve.GetKeyInfo(t1, key1, dt1);

    if (key0 < key1)
    {
        T variation = T(0);
        for (int i = key0 + 1; i < key1; ++i)
        {
            V a = start + slope * (times[i] - t0);
            variation += curve.GetKeyVariation(i, T(0), times[i + 1] - times[i], a, slope);
        }
        V a0 = start + slope * (times[key0] - t0);
        variation += curve.GetKeyVariation(key0, dt0, times[key0 + 1] - times[key0], a0, slope);
        V a1 = start + slope * (times[key1] - t0);
        variation += curve.GetKeyVariation(key1, T(0), dt1, a1, slope);
        return variation;
    }
    V a = start + slope * (times[key0] - t0);
    return curve.GetKeyVariation(key0, dt0, dt1, a, slope);
}

// Fills the two length caches of a multiple-segment curve, releasing former ones.
template <class Curve, class T>
void MultipleCurveInitializeLength(const Curve& curve, T*& keyLength, T*& accumLength)
{
    const T* times = curve.GetTimes();
    int segments = curve.GetSegments();
    int count = segments > 0 ? segments : 0;
    delete[] keyLength;
    delete[] accumLength;
    keyLength = new T[count];
    accumLength = new T[count];
    for (int i = 0; i < segments; ++i)
        keyLength[i] = curve.GetKeyLength(i, T(0), times[i + 1] - times[i]);
    if (segments > 0)
        accumLength[0] = keyLength[0];
    for (int i = 1; i < segments; ++i)
        accumLength[i] = accumLength[i - 1] + keyLength[i];
}

} // namespace zeCurveDetail

template <class T>
class zeMultipleCurve2 : public zeCurve2<T>
{
public:
    // The user data of GetSpeedWithData.
    struct SpeedData
    {
        const zeMultipleCurve2* Curve;
        int Key;
    };

    // times holds segments + 1 ascending key times, allocated with new[]; the
    // curve takes it over and releases it.
    zeMultipleCurve2(int segments, T* times)
        : zeCurve2<T>(times[0], times[segments]), m_iSegments(segments), m_afTime(times),
          m_afLength(nullptr), m_afAccumLength(nullptr)
    {
    }
    zeMultipleCurve2(const zeMultipleCurve2&) = delete;
    zeMultipleCurve2& operator=(const zeMultipleCurve2&) = delete;
    virtual ~zeMultipleCurve2()
    {
        delete[] m_afTime;
        delete[] m_afLength;
        delete[] m_afAccumLength;
    }

    int GetSegments() const { return m_iSegments; }
    // The curve's own key times (it keeps ownership).
    T* GetTimes() const { return m_afTime; }

    void GetKeyInfo(T t, int& key, T& dt) const
    {
        zeCurveDetail::KeyInfo(m_iSegments, m_afTime, t, key, dt);
    }

    // Fills the key-length caches afresh.
    void InitializeLength() const
    {
        zeCurveDetail::MultipleCurveInitializeLength(*this, m_afLength, m_afAccumLength);
    }

    T GetLength(T t0, T t1) const override
    {
        if (m_afLength == nullptr)
            InitializeLength();
        return zeCurveDetail::MultipleCurveLength(*this, m_afLength, t0, t1);
    }

    T GetTime(T length, int iterations, T tolerance) const override
    {
        if (m_afLength == nullptr)
            InitializeLength();
        return zeCurveDetail::MultipleCurveTime(*this, m_afAccumLength, length, iterations,
                                                tolerance);
    }

    T GetVariation(T t0, T t1, const zeVector2<T>* p0, const zeVector2<T>* p1) const override
    {
        return zeCurveDetail::MultipleCurveVariation(*this, t0, t1, p0, p1);
    }

    // Per-key operations in local time.
    virtual T GetKeySpeed(int key, T s) const = 0;
    virtual T GetKeyLength(int key, T s0, T s1) const = 0;
    // Variation of the key from s0 to s1, measured from the line A + s B.
    virtual T GetKeyVariation(int key, T s0, T s1, const zeVector2<T>& A,
                              const zeVector2<T>& B) const = 0;

    // An integrand for per-key lengths: data is a SpeedData.
    static T GetSpeedWithData(T t, void* data)
    {
        const SpeedData* info = static_cast<const SpeedData*>(data);
        return info->Curve->GetKeySpeed(info->Key, t);
    }

protected:
    int m_iSegments;
    T* m_afTime;
    mutable T* m_afLength;
    mutable T* m_afAccumLength;
};

template <class T>
class zeMultipleCurve3 : public zeCurve3<T>
{
public:
    // The user data of GetSpeedWithData.
    struct SpeedData
    {
        const zeMultipleCurve3* Curve;
        int Key;
    };

    // times holds segments + 1 ascending key times, allocated with new[]; the
    // curve takes it over and releases it.
    zeMultipleCurve3(int segments, T* times)
        : zeCurve3<T>(times[0], times[segments]), m_iSegments(segments), m_afTime(times),
          m_afLength(nullptr), m_afAccumLength(nullptr)
    {
    }
    zeMultipleCurve3(const zeMultipleCurve3&) = delete;
    zeMultipleCurve3& operator=(const zeMultipleCurve3&) = delete;
    virtual ~zeMultipleCurve3()
    {
        delete[] m_afTime;
        delete[] m_afLength;
        delete[] m_afAccumLength;
    }

    int GetSegments() const { return m_iSegments; }
    // The curve's own key times (it keeps ownership).
    T* GetTimes() const { return m_afTime; }

    void GetKeyInfo(T t, int& key, T& dt) const
    {
        zeCurveDetail::KeyInfo(m_iSegments, m_afTime, t, key, dt);
    }

    // Fills the key-length caches afresh.
    void InitializeLength() const
    {
        zeCurveDetail::MultipleCurveInitializeLength(*this, m_afLength, m_afAccumLength);
    }

    T GetTime(T length, int iterations, T tolerance) const override
    {
        if (m_afLength == nullptr)
            InitializeLength();
        return zeCurveDetail::MultipleCurveTime(*this, m_afAccumLength, length, iterations,
                                                tolerance);
    }

    T GetVariation(T t0, T t1, const zeVector3<T>* p0, const zeVector3<T>* p1) const override
    {
        return zeCurveDetail::MultipleCurveVariation(*this, t0, t1, p0, p1);
    }

    T GetLength(T t0, T t1) const override
    {
        if (m_afLength == nullptr)
            InitializeLength();
        return zeCurveDetail::MultipleCurveLength(*this, m_afLength, t0, t1);
    }

    // Per-key operations in local time.
    virtual T GetKeySpeed(int key, T s) const = 0;
    virtual T GetKeyLength(int key, T s0, T s1) const = 0;
    // Variation of the key from s0 to s1, measured from the line A + s B.
    virtual T GetKeyVariation(int key, T s0, T s1, const zeVector3<T>& A,
                              const zeVector3<T>& B) const = 0;

    // An integrand for per-key lengths: data is a SpeedData.
    static T GetSpeedWithData(T t, void* data)
    {
        const SpeedData* info = static_cast<const SpeedData*>(data);
        return info->Curve->GetKeySpeed(info->Key, t);
    }

protected:
    int m_iSegments;
    T* m_afTime;
    mutable T* m_afLength;
    mutable T* m_afAccumLength;
};

extern template class zeMultipleCurve2<float>;
extern template class zeMultipleCurve2<double>;
extern template class zeMultipleCurve3<float>;
extern template class zeMultipleCurve3<double>;
