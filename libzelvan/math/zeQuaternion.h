// Quaternions q = w + x i + y j + z k, stored in the order w, x, y, z. A unit
// quaternion describes a rotation; rotation matrices here are 3x3 arrays of
// nine values row by row that multiply column vectors from the left, as the
// matrices of the library do.
//
// Degenerate input gives defined values: normalising or inverting a quaternion
// of (nearly) zero length gives ZERO.
#pragma once

#include "foundation/zeAbstract.h"
#include "math/zeMath.h"
#include "math/zeVector.h"

#include <cstdint>

template <class T>
class zeQuaternion : public zeAbstract
{
public:
    // The identity.
    zeQuaternion() { Set(T(1), T(0), T(0), T(0)); }
    zeQuaternion(T w, T x, T y, T z) { Set(w, x, y, z); }
    zeQuaternion(const zeQuaternion& q) = default;
    zeQuaternion& operator=(const zeQuaternion& q)
    {
        for (int i = 0; i < 4; ++i)
            m_afTuple[i] = q.m_afTuple[i];
        return *this;
    }
    virtual ~zeQuaternion() {}

    void Set(T w, T x, T y, T z)
    {
        m_afTuple[0] = w;
        m_afTuple[1] = x;
        m_afTuple[2] = y;
        m_afTuple[3] = z;
    }

    T& W() { return m_afTuple[0]; }
    T W() const { return m_afTuple[0]; }
    T& X() { return m_afTuple[1]; }
    T X() const { return m_afTuple[1]; }
    T& Y() { return m_afTuple[2]; }
    T Y() const { return m_afTuple[2]; }
    T& Z() { return m_afTuple[3]; }
    T Z() const { return m_afTuple[3]; }
    // Component i in the order w, x, y, z.
    T& operator[](int i) { return m_afTuple[i]; }
    T operator[](int i) const { return m_afTuple[i]; }

    zeQuaternion operator+(const zeQuaternion& q) const
    {
        return zeQuaternion(W() + q.W(), X() + q.X(), Y() + q.Y(), Z() + q.Z());
    }
    zeQuaternion operator-(const zeQuaternion& q) const
    {
        return zeQuaternion(W() - q.W(), X() - q.X(), Y() - q.Y(), Z() - q.Z());
    }
    zeQuaternion operator-() const { return zeQuaternion(-W(), -X(), -Y(), -Z()); }
    zeQuaternion operator*(T s) const { return zeQuaternion(s * W(), s * X(), s * Y(), s * Z()); }
    // The Hamilton product: the rotation q followed by this one.
    zeQuaternion operator*(const zeQuaternion& q) const
    {
        return zeQuaternion(W() * q.W() - X() * q.X() - Y() * q.Y() - Z() * q.Z(),
                            W() * q.X() + X() * q.W() + Y() * q.Z() - Z() * q.Y(),
                            W() * q.Y() + Y() * q.W() + Z() * q.X() - X() * q.Z(),
                            W() * q.Z() + Z() * q.W() + X() * q.Y() - Y() * q.X());
    }

    T Dot(const zeQuaternion& q) const
    {
        return W() * q.W() + X() * q.X() + Y() * q.Y() + Z() * q.Z();
    }
    T SquaredLength() const { return Dot(*this); }
    T Length() const { return zeMath<T>::Sqrt(SquaredLength()); }
    // Scales to unit length and returns the former length; a quaternion not longer
    // than ZERO_TOLERANCE becomes ZERO and 0 is returned.
    T Normalize();
    zeQuaternion Conjugate() const { return zeQuaternion(W(), -X(), -Y(), -Z()); }
    // The multiplicative inverse; ZERO for a quaternion of zero length.
    zeQuaternion Inverse() const;

    // The rotation by angle radians about axis (a unit vector).
    zeQuaternion& FromAxisAngle(const zeVector3<T>& axis, T angle);
    // Axis and angle (0 to 2 pi) of a unit quaternion; for no rotation the axis is
    // UNIT_X and the angle 0.
    void ToAxisAngle(zeVector3<T>& axis, T& angle) const;

    // From a rotation matrix of nine values, row by row.
    zeQuaternion& FromRotationMatrix(const T* matrix);
    // Writes the rotation matrix of a unit quaternion, nine values row by row.
    void ToRotationMatrix(T* matrix) const;
    // v turned by the rotation of this unit quaternion.
    zeVector3<T> Rotate(const zeVector3<T>& v) const;

    // Spherical interpolation along the shorter arc from p (t = 0) to q (t = 1); at
    // t = 1 the result is q or -q, the same rotation. Nearly equal ends are blended
    // linearly and normalised.
    zeQuaternion& Slerp(T t, const zeQuaternion& p, const zeQuaternion& q);

    static const zeQuaternion IDENTITY;
    static const zeQuaternion ZERO;
    // The successor of each index 0, 1, 2 in cyclic order.
    static const int32_t ms_iNext[3];

protected:
    T m_afTuple[4];
};

template <>
const zeQuaternion<float> zeQuaternion<float>::IDENTITY;
template <>
const zeQuaternion<float> zeQuaternion<float>::ZERO;
template <>
const zeQuaternion<double> zeQuaternion<double>::IDENTITY;
template <>
const zeQuaternion<double> zeQuaternion<double>::ZERO;
template <>
const int32_t zeQuaternion<float>::ms_iNext[3];
template <>
const int32_t zeQuaternion<double>::ms_iNext[3];

template <class T>
T zeQuaternion<T>::Normalize()
{
    T length = Length();
    if (length > zeMath<T>::ZERO_TOLERANCE)
    {
        T inv = T(1) / length;
        for (int i = 0; i < 4; ++i)
            m_afTuple[i] *= inv;
        return length;
    }
    for (int i = 0; i < 4; ++i)
        m_afTuple[i] = T(0);
    return T(0);
}

template <class T>
zeQuaternion<T> zeQuaternion<T>::Inverse() const
{
    T norm = SquaredLength();
    if (norm > T(0))
    {
        T inv = T(1) / norm;
        return zeQuaternion(W() * inv, -X() * inv, -Y() * inv, -Z() * inv);
    }
    return ZERO;
}

template <class T>
zeQuaternion<T>& zeQuaternion<T>::FromAxisAngle(const zeVector3<T>& axis, T angle)
{
    T half = T(0.5) * angle;
    T s = zeMath<T>::Sin(half);
    Set(zeMath<T>::Cos(half), s * axis.X(), s * axis.Y(), s * axis.Z());
    return *this;
}

template <class T>
void zeQuaternion<T>::ToAxisAngle(zeVector3<T>& axis, T& angle) const
{
    T sqrLength = X() * X() + Y() * Y() + Z() * Z();
    if (sqrLength > T(0))
    {
        angle = T(2) * zeMath<T>::ACos(W());
        T inv = zeMath<T>::InvSqrt(sqrLength);
        axis = zeVector3<T>(X() * inv, Y() * inv, Z() * inv);
    }
    else
    {
        angle = T(0);
        axis = zeVector3<T>(T(1), T(0), T(0));
    }
}

template <class T>
zeQuaternion<T>& zeQuaternion<T>::FromRotationMatrix(const T* m)
{
    // From the trace when it is positive, otherwise from the largest diagonal
    // entry, which keeps the square root away from zero.
    T trace = m[0] + m[4] + m[8];
    if (trace > T(0))
    {
        T root = zeMath<T>::Sqrt(trace + T(1));
        m_afTuple[0] = T(0.5) * root;
        root = T(0.5) / root;
        m_afTuple[1] = (m[7] - m[5]) * root;
        m_afTuple[2] = (m[2] - m[6]) * root;
        m_afTuple[3] = (m[3] - m[1]) * root;
    }
    else
    {
        int i = 0;
        if (m[4] > m[0])
            i = 1;
        if (m[8] > m[4 * i])
            i = 2;
        int j = ms_iNext[i];
        int k = ms_iNext[j];
        T root = zeMath<T>::Sqrt(m[4 * i] - m[4 * j] - m[4 * k] + T(1));
        m_afTuple[1 + i] = T(0.5) * root;
        root = T(0.5) / root;
        m_afTuple[0] = (m[3 * k + j] - m[3 * j + k]) * root;
        m_afTuple[1 + j] = (m[3 * j + i] + m[3 * i + j]) * root;
        m_afTuple[1 + k] = (m[3 * k + i] + m[3 * i + k]) * root;
    }
    return *this;
}

template <class T>
void zeQuaternion<T>::ToRotationMatrix(T* m) const
{
    T tx = T(2) * X(), ty = T(2) * Y(), tz = T(2) * Z();
    T twx = tx * W(), twy = ty * W(), twz = tz * W();
    T txx = tx * X(), txy = ty * X(), txz = tz * X();
    T tyy = ty * Y(), tyz = tz * Y(), tzz = tz * Z();
    m[0] = T(1) - (tyy + tzz);
    m[1] = txy - twz;
    m[2] = txz + twy;
    m[3] = txy + twz;
    m[4] = T(1) - (txx + tzz);
    m[5] = tyz - twx;
    m[6] = txz - twy;
    m[7] = tyz + twx;
    m[8] = T(1) - (txx + tyy);
}

template <class T>
zeVector3<T> zeQuaternion<T>::Rotate(const zeVector3<T>& v) const
{
    T m[9];
    ToRotationMatrix(m);
    return zeVector3<T>(m[0] * v.X() + m[1] * v.Y() + m[2] * v.Z(),
                        m[3] * v.X() + m[4] * v.Y() + m[5] * v.Z(),
                        m[6] * v.X() + m[7] * v.Y() + m[8] * v.Z());
}

template <class T>
zeQuaternion<T>& zeQuaternion<T>::Slerp(T t, const zeQuaternion& p, const zeQuaternion& q)
{
    // q and -q are the same rotation: take the one nearer p, so that the arc is at
    // most a quarter turn and never degenerates at opposite ends.
    T cosine = p.Dot(q);
    zeQuaternion target = (cosine < T(0) ? -q : q);
    if (cosine < T(0))
        cosine = -cosine;

    T angle = zeMath<T>::ACos(cosine);
    T sine = zeMath<T>::Sin(angle);
    if (sine > zeMath<T>::ZERO_TOLERANCE)
    {
        T inv = T(1) / sine;
        T c0 = zeMath<T>::Sin((T(1) - t) * angle) * inv;
        T c1 = zeMath<T>::Sin(t * angle) * inv;
        *this = p * c0 + target * c1;
    }
    else
    {
        *this = p * (T(1) - t) + target * t;
        Normalize();
    }
    return *this;
}

extern template class zeQuaternion<float>;
extern template class zeQuaternion<double>;
