// Fixed-size vectors of two, three and four components: zeVector2<T>,
// zeVector3<T> and zeVector4<T> for T = float, double and long.
//
// A vector is a polymorphic object (it derives from zeAbstract): its storage
// begins with the base and then holds the components, contiguous, in the
// order X, Y, Z, W. An array of vectors is therefore not a packed array of
// numbers; copy the components out vector by vector to hand them on.
//
// Rules shared by every vector:
//   - all arithmetic is done in T (for long: integer arithmetic, so 1/s is 0
//     for any |s| >= 2);
//   - division by a scalar 0 sets every component to zeMath<T>::MAX_REAL,
//     otherwise it multiplies by one reciprocal;
//   - Normalize sets a vector whose length is not above ZERO_TOLERANCE to
//     zero and returns 0;
//   - equality and ordering compare the stored bytes of the components
//     (as memcmp does), not their values;
//   - nothing is reported, logged or allocated.
//
// The core library holds the nine instances and their constants (zeVector.cpp).
#pragma once

#include "foundation/zeAbstract.h"
#include "math/zeMath.h"

#include <cstring>

// --------------------------------------------------------------------------
// zeVector2
// --------------------------------------------------------------------------
template <class T>
class zeVector2 : public zeAbstract
{
public:
    // The components stay uninitialised.
    zeVector2() {}
    zeVector2(T x, T y)
    {
        m_afTuple[0] = x;
        m_afTuple[1] = y;
    }
    // Not explicit, so a pointer to T converts to a vector wherever one is expected. It must lead
    // to at least two values; they are copied and the pointer is not kept.
    zeVector2(const T* tuple)
    {
        m_afTuple[0] = tuple[0];
        m_afTuple[1] = tuple[1];
    }
    // Copies the components and the initialized flag.
    zeVector2(const zeVector2& v) : zeAbstract(v)
    {
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
    }
    virtual ~zeVector2() {}

    // Copies the components only.
    zeVector2& operator=(const zeVector2& v)
    {
        // The assignment of zeAbstract is not called here, so the target keeps its own initialized
        // flag whatever the flag of v is.
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
        return *this;
    }

    // Both conversions give the address of X inside this vector, valid only while the vector
    // lives; writes through the T* form change the vector. They also apply in conditions, so if
    // (v) tests that address and is true even for a zero vector.
    operator const T*() const { return m_afTuple; }
    operator T*() { return m_afTuple; }
    // There is no range check: i must be 0 or 1. The const form returns a copy, the other one a
    // reference that can be assigned through.
    T operator[](int i) const { return m_afTuple[i]; }
    T& operator[](int i) { return m_afTuple[i]; }
    T X() const { return m_afTuple[0]; }
    T& X() { return m_afTuple[0]; }
    T Y() const { return m_afTuple[1]; }
    T& Y() { return m_afTuple[1]; }

    // Byte-wise comparison of the components, as memcmp.
    int CompareArrays(const zeVector2& v) const
    {
        // Bytes differ from values in a few cases: 0.0 and -0.0 are unequal, while a NaN equals a
        // NaN with the same bits. The order is not numeric either: on a little-endian machine a
        // long 1 starts with byte 1 and a long 256 with byte 0, so 1 sorts after 256.
        return std::memcmp(m_afTuple, v.m_afTuple, 2 * sizeof(T));
    }
    // All six operators rest on CompareArrays and so agree with one another: for two vectors
    // exactly one of <, == and > holds, NaN included. That suits a key in a sorted container, but
    // < says nothing about which numbers are smaller.
    bool operator==(const zeVector2& v) const { return CompareArrays(v) == 0; }
    bool operator!=(const zeVector2& v) const { return CompareArrays(v) != 0; }
    bool operator<(const zeVector2& v) const { return CompareArrays(v) < 0; }
    bool operator<=(const zeVector2& v) const { return CompareArrays(v) <= 0; }
    bool operator>(const zeVector2& v) const { return CompareArrays(v) > 0; }
    bool operator>=(const zeVector2& v) const { return CompareArrays(v) >= 0; }

    zeVector2 operator+(const zeVector2& v) const
    {
        return zeVector2(m_afTuple[0] + v.m_afTuple[0], m_afTuple[1] + v.m_afTuple[1]);
    }
    zeVector2 operator-(const zeVector2& v) const
    {
        return zeVector2(m_afTuple[0] - v.m_afTuple[0], m_afTuple[1] - v.m_afTuple[1]);
    }
    zeVector2 operator*(T s) const { return zeVector2(s * m_afTuple[0], s * m_afTuple[1]); }
    zeVector2 operator/(T s) const
    {
        if (s != T(0))
        {
            // For long, (6, 8) / 2 has inv = 0 and gives (0, 0); only divisors 1 and -1 keep the
            // components. For float and double the reciprocal is rounded once before the products,
            // so a result can differ in the last bit from a direct division.
            T inv = T(1) / s;
            return zeVector2(inv * m_afTuple[0], inv * m_afTuple[1]);
        }
        // The signs of the components are lost here: (-3, 0) / 0 has both components at plus
        // MAX_REAL.
        return zeVector2(zeMath<T>::MAX_REAL, zeMath<T>::MAX_REAL);
    }
    zeVector2 operator-() const { return zeVector2(-m_afTuple[0], -m_afTuple[1]); }

    zeVector2& operator+=(const zeVector2& v)
    {
        m_afTuple[0] += v.m_afTuple[0];
        m_afTuple[1] += v.m_afTuple[1];
        return *this;
    }
    zeVector2& operator-=(const zeVector2& v)
    {
        m_afTuple[0] -= v.m_afTuple[0];
        m_afTuple[1] -= v.m_afTuple[1];
        return *this;
    }
    zeVector2& operator*=(T s)
    {
        // s is a copy, so v *= v[0] scales both components by the old X although X changes first.
        m_afTuple[0] *= s;
        m_afTuple[1] *= s;
        return *this;
    }
    zeVector2& operator/=(T s)
    {
        if (s != T(0))
        {
            T inv = T(1) / s;
            m_afTuple[0] *= inv;
            m_afTuple[1] *= inv;
        }
        else
        {
            m_afTuple[0] = zeMath<T>::MAX_REAL;
            m_afTuple[1] = zeMath<T>::MAX_REAL;
        }
        return *this;
    }

    T Length() const { return zeMath<T>::Sqrt(SquaredLength()); }
    // The squares are formed in T, so the sum overflows long before the components do: for float,
    // from components of about 1.8e19. Length and Normalize inherit this range.
    T SquaredLength() const { return m_afTuple[0] * m_afTuple[0] + m_afTuple[1] * m_afTuple[1]; }
    T Dot(const zeVector2& v) const
    {
        return m_afTuple[0] * v.m_afTuple[0] + m_afTuple[1] * v.m_afTuple[1];
    }

    // Scales to unit length and returns the former length; a vector not
    // longer than ZERO_TOLERANCE becomes zero and 0 is returned.
    T Normalize()
    {
        T len = Length();
        if (len > zeMath<T>::ZERO_TOLERANCE)
        {
            // For example (3, 4) has len 5 and inv 0.2, becomes about (0.6, 0.8), and 5 is
            // returned.
            T inv = T(1) / len;
            m_afTuple[0] *= inv;
            m_afTuple[1] *= inv;
        }
        else
        {
            // A NaN length also ends here, since it fails the comparison above. Callers can
            // therefore test the returned value against 0 to learn that no direction was left.
            len = T(0);
            m_afTuple[0] = T(0);
            m_afTuple[1] = T(0);
        }
        return len;
    }

    // Cosine of the angle to v; 0 when either vector has length 0.
    T Cosine(const zeVector2& v)
    {
        // Both lengths are tested before the division, so the quotient never has a zero length in
        // it. Rounding can still carry it slightly past 1 or -1 for parallel vectors, and Angle
        // passes it on to ACos unchanged.
        T a = Length();
        T b = v.Length();
        if (a > T(0) && b > T(0))
            return Dot(v) / (a * b);
        return T(0);
    }
    // The angle has no sign, because the cosine is the same in both directions; DotPerp tells the
    // side. A vector of length 0 has cosine 0 and so gets the angle of perpendicular vectors.
    T Angle(const zeVector2& v) { return zeMath<T>::ACos(Cosine(v)); }

    // (Y, -X).
    zeVector2 Perp() const { return zeVector2(m_afTuple[1], -m_afTuple[0]); }
    // A vector too short for Normalize gives the zero vector here, not a unit one.
    zeVector2 UnitPerp() const
    {
        zeVector2 p = Perp();
        p.Normalize();
        return p;
    }
    // X * v.Y - Y * v.X.
    T DotPerp(const zeVector2& v) const
    {
        // Equal to the dot product of this vector with v.Perp(). It is 0 for parallel vectors,
        // changes sign when the two are swapped, and is twice the signed area of the triangle they
        // span: (1, 0) with (0, 1) gives 1.
        return m_afTuple[0] * v.m_afTuple[1] - m_afTuple[1] * v.m_afTuple[0];
    }

    // The weights of this point in the triangle V0, V1, V2 (three values in
    // bary). A degenerate triangle falls back to its longest edge, a triangle
    // shrunk to a point to equal weights.
    void GetBarycentrics(const zeVector2& V0, const zeVector2& V1, const zeVector2& V2,
                         T* bary) const;

    static void ComputeExtremes(int count, const zeVector2* points, zeVector2& min, zeVector2& max)
    {
        // With no points, min and max keep what they held before, so a caller that may pass an
        // empty set has to initialise them itself.
        if (count < 1 || points == nullptr)
            return;
        // Starting from the first point keeps min[j] <= max[j] from the outset for ordered values,
        // with no need for an artificial start value.
        min = points[0];
        max = min;
        for (int i = 1; i < count; i++)
        {
            const zeVector2& p = points[i];
            for (int j = 0; j < 2; j++)
            {
                // The comparison is by value, one component at a time, so the corners need not be
                // input points: (1, 5) and (3, 2) give min (1, 2) and max (3, 5). A value below
                // min cannot also be above max, hence the else.
                if (p[j] < min[j])
                    min[j] = p[j];
                else if (p[j] > max[j])
                    max[j] = p[j];
            }
        }
    }

    // Gram-Schmidt on u, v.
    static void Orthonormalize(zeVector2& u, zeVector2& v)
    {
        // u has to be unit before the dot product, as only then is u * d the part of v along u.
        // For u = (3, 0) and v = (1, 2): u becomes (1, 0), d is 1, v drops to (0, 2) and ends as
        // (0, 1). If v is parallel to u, what remains is about zero and Normalize can set v to
        // zero.
        u.Normalize();
        T d = u.Dot(v);
        v -= u * d;
        v.Normalize();
    }
    // Normalises v and sets u perpendicular to it.
    static void GenerateOrthonormalBasis(zeVector2& u, zeVector2& v)
    {
        // Perp only swaps the components and flips one sign, so u has the length of v and needs no
        // normalising, provided v is done first. (0, 2) gives v = (0, 1) and u = (1, 0); a v that
        // is too short makes both zero.
        v.Normalize();
        u = v.Perp();
    }

    static const zeVector2 ZERO;
    static const zeVector2 UNIT_X;
    static const zeVector2 UNIT_Y;
    static const zeVector2 ONE;

protected:
    // X, then Y. CompareArrays and the pointer conversions depend on the components being one
    // contiguous array.
    T m_afTuple[2];
};

// Lets the scalar stand on the left. T is deduced from both arguments, so the scalar must have
// exactly the component type: 2.0f * v compiles for a float vector, 2 * v does not, while v * 2
// converts through the member operator.
template <class T>
zeVector2<T> operator*(T s, const zeVector2<T>& v)
{
    return zeVector2<T>(s * v[0], s * v[1]);
}

// --------------------------------------------------------------------------
// zeVector3
// --------------------------------------------------------------------------
template <class T>
class zeVector3 : public zeAbstract
{
public:
    // The components stay uninitialised.
    zeVector3() {}
    zeVector3(T x, T y, T z)
    {
        m_afTuple[0] = x;
        m_afTuple[1] = y;
        m_afTuple[2] = z;
    }
    // tuple must lead to at least three values. As in zeVector2, the constructor also serves as an
    // implicit conversion from a pointer.
    zeVector3(const T* tuple)
    {
        m_afTuple[0] = tuple[0];
        m_afTuple[1] = tuple[1];
        m_afTuple[2] = tuple[2];
    }
    // Copies the components and the initialized flag.
    zeVector3(const zeVector3& v) : zeAbstract(v)
    {
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
        m_afTuple[2] = v.m_afTuple[2];
    }
    virtual ~zeVector3() {}

    // Copies the components only.
    zeVector3& operator=(const zeVector3& v)
    {
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
        m_afTuple[2] = v.m_afTuple[2];
        return *this;
    }

    operator const T*() const { return m_afTuple; }
    operator T*() { return m_afTuple; }
    T operator[](int i) const { return m_afTuple[i]; }
    T& operator[](int i) { return m_afTuple[i]; }
    T X() const { return m_afTuple[0]; }
    T& X() { return m_afTuple[0]; }
    T Y() const { return m_afTuple[1]; }
    T& Y() { return m_afTuple[1]; }
    T Z() const { return m_afTuple[2]; }
    T& Z() { return m_afTuple[2]; }

    // Byte-wise comparison of the components, as memcmp.
    int CompareArrays(const zeVector3& v) const
    {
        // The first differing byte decides, so X weighs most, then Y, then Z. The remarks on
        // signed zero, NaN and numeric order at zeVector2 apply here too.
        return std::memcmp(m_afTuple, v.m_afTuple, 3 * sizeof(T));
    }
    bool operator==(const zeVector3& v) const { return CompareArrays(v) == 0; }
    bool operator!=(const zeVector3& v) const { return CompareArrays(v) != 0; }
    bool operator<(const zeVector3& v) const { return CompareArrays(v) < 0; }
    bool operator<=(const zeVector3& v) const { return CompareArrays(v) <= 0; }
    bool operator>(const zeVector3& v) const { return CompareArrays(v) > 0; }
    bool operator>=(const zeVector3& v) const { return CompareArrays(v) >= 0; }

    zeVector3 operator+(const zeVector3& v) const
    {
        return zeVector3(m_afTuple[0] + v.m_afTuple[0], m_afTuple[1] + v.m_afTuple[1],
                         m_afTuple[2] + v.m_afTuple[2]);
    }
    zeVector3 operator-(const zeVector3& v) const
    {
        return zeVector3(m_afTuple[0] - v.m_afTuple[0], m_afTuple[1] - v.m_afTuple[1],
                         m_afTuple[2] - v.m_afTuple[2]);
    }
    zeVector3 operator*(T s) const
    {
        return zeVector3(s * m_afTuple[0], s * m_afTuple[1], s * m_afTuple[2]);
    }
    zeVector3 operator/(T s) const
    {
        if (s != T(0))
        {
            T inv = T(1) / s;
            return zeVector3(inv * m_afTuple[0], inv * m_afTuple[1], inv * m_afTuple[2]);
        }
        return zeVector3(zeMath<T>::MAX_REAL, zeMath<T>::MAX_REAL, zeMath<T>::MAX_REAL);
    }
    zeVector3 operator-() const { return zeVector3(-m_afTuple[0], -m_afTuple[1], -m_afTuple[2]); }

    zeVector3& operator+=(const zeVector3& v)
    {
        m_afTuple[0] += v.m_afTuple[0];
        m_afTuple[1] += v.m_afTuple[1];
        m_afTuple[2] += v.m_afTuple[2];
        return *this;
    }
    zeVector3& operator-=(const zeVector3& v)
    {
        m_afTuple[0] -= v.m_afTuple[0];
        m_afTuple[1] -= v.m_afTuple[1];
        m_afTuple[2] -= v.m_afTuple[2];
        return *this;
    }
    zeVector3& operator*=(T s)
    {
        m_afTuple[0] *= s;
        m_afTuple[1] *= s;
        m_afTuple[2] *= s;
        return *this;
    }
    zeVector3& operator/=(T s)
    {
        if (s != T(0))
        {
            T inv = T(1) / s;
            m_afTuple[0] *= inv;
            m_afTuple[1] *= inv;
            m_afTuple[2] *= inv;
        }
        else
        {
            m_afTuple[0] = zeMath<T>::MAX_REAL;
            m_afTuple[1] = zeMath<T>::MAX_REAL;
            m_afTuple[2] = zeMath<T>::MAX_REAL;
        }
        return *this;
    }

    T Length() const { return zeMath<T>::Sqrt(SquaredLength()); }
    T SquaredLength() const
    {
        // Squared and summed in T, with the same early overflow as in zeVector2. Comparing squared
        // lengths, as GetBarycentrics does, avoids the square root.
        return m_afTuple[0] * m_afTuple[0] + m_afTuple[1] * m_afTuple[1] +
               m_afTuple[2] * m_afTuple[2];
    }
    T Dot(const zeVector3& v) const
    {
        return m_afTuple[0] * v.m_afTuple[0] + m_afTuple[1] * v.m_afTuple[1] +
               m_afTuple[2] * v.m_afTuple[2];
    }

    // Scales to unit length and returns the former length; a vector not
    // longer than ZERO_TOLERANCE becomes zero and 0 is returned.
    T Normalize()
    {
        T len = Length();
        if (len > zeMath<T>::ZERO_TOLERANCE)
        {
            // For example (2, 3, 6) has len 7, and each component is multiplied by 1/7.
            T inv = T(1) / len;
            m_afTuple[0] *= inv;
            m_afTuple[1] *= inv;
            m_afTuple[2] *= inv;
        }
        else
        {
            len = T(0);
            m_afTuple[0] = T(0);
            m_afTuple[1] = T(0);
            m_afTuple[2] = T(0);
        }
        return len;
    }

    // Cosine of the angle to v; 0 when either vector has length 0.
    T Cosine(const zeVector3& v)
    {
        T a = Length();
        T b = v.Length();
        if (a > T(0) && b > T(0))
            return Dot(v) / (a * b);
        return T(0);
    }
    T Angle(const zeVector3& v) { return zeMath<T>::ACos(Cosine(v)); }

    // This vector cross v.
    zeVector3 Cross(const zeVector3& v) const
    {
        // Right-handed: UNIT_X cross UNIT_Y is UNIT_Z, and swapping the operands flips the sign.
        // The length is the area of the parallelogram of the two vectors, so parallel ones give
        // zero. The result is a new object, so v = v.Cross(w) is fine.
        return zeVector3(m_afTuple[1] * v.m_afTuple[2] - m_afTuple[2] * v.m_afTuple[1],
                         m_afTuple[2] * v.m_afTuple[0] - m_afTuple[0] * v.m_afTuple[2],
                         m_afTuple[0] * v.m_afTuple[1] - m_afTuple[1] * v.m_afTuple[0]);
    }
    zeVector3 UnitCross(const zeVector3& v) const
    {
        // For parallel or very short vectors the cross product falls within the tolerance and the
        // result is the zero vector, so test it before using it as a normal.
        zeVector3 c = Cross(v);
        c.Normalize();
        return c;
    }

    // The weights of this point in the tetrahedron V0, V1, V2, V3 (four values
    // in bary). A flat tetrahedron falls back to its largest face, a sliver to
    // its longest edge, one shrunk to a point to equal weights.
    void GetBarycentrics(const zeVector3& V0, const zeVector3& V1, const zeVector3& V2,
                         const zeVector3& V3, T* bary) const;

    static void ComputeExtremes(int count, const zeVector3* points, zeVector3& min, zeVector3& max)
    {
        // min and max stay untouched when there are no points, as in zeVector2.
        if (count < 1 || points == nullptr)
            return;
        min = points[0];
        max = min;
        for (int i = 1; i < count; i++)
        {
            const zeVector3& p = points[i];
            for (int j = 0; j < 3; j++)
            {
                if (p[j] < min[j])
                    min[j] = p[j];
                else if (p[j] > max[j])
                    max[j] = p[j];
            }
        }
    }

    // Gram-Schmidt on u, v, w.
    static void Orthonormalize(zeVector3& u, zeVector3& v, zeVector3& w)
    {
        // The order is fixed: u keeps its direction, v loses its part along u, and w loses its
        // parts along both. Each vector must be unit before the next is projected on it. For (2,
        // 0, 0), (1, 1, 0), (1, 1, 1) the result is UNIT_X, UNIT_Y, UNIT_Z.
        u.Normalize();
        T d0 = u.Dot(v);
        v -= u * d0;
        v.Normalize();
        // Both projections are measured on the unchanged w and removed in one step, which works
        // because u and v are already perpendicular. Had v collapsed to zero, d1 would be 0 and w
        // would lose only its part along u.
        T d1 = v.Dot(w);
        d0 = u.Dot(w);
        w -= u * d0 + v * d1;
        w.Normalize();
    }
    // basis must lead to three consecutive vectors, which are changed in place.
    static void Orthonormalize(zeVector3* basis) { Orthonormalize(basis[0], basis[1], basis[2]); }

    // Normalises w and completes it to an orthonormal basis u, v, w.
    static void GenerateOrthonormalBasis(zeVector3& u, zeVector3& v, zeVector3& w)
    {
        // Must come first: the complement gets a unit v only from a unit w.
        w.Normalize();
        GenerateComplementBasis(u, v, w);
    }
    // Two vectors u, v completing w to a basis (orthonormal for a unit w).
    static void GenerateComplementBasis(zeVector3& u, zeVector3& v, const zeVector3& w)
    {
        // Leaves out the smaller of X and Y, so the sum under the root is at least half the
        // squared length of w and cannot vanish for a w that is not zero. Dropping a fixed
        // component would fail for a w along an axis. u and v are written while w is still being
        // read, so all three must be different objects.
        if (zeMath<T>::FAbs(w.m_afTuple[0]) >= zeMath<T>::FAbs(w.m_afTuple[1]))
        {
            T r = zeMath<T>::InvSqrt(w.m_afTuple[0] * w.m_afTuple[0] +
                                     w.m_afTuple[2] * w.m_afTuple[2]);
            // (-Z, 0, X) has dot product 0 with w, and r makes it unit length.
            u.m_afTuple[0] = -w.m_afTuple[2] * r;
            u.m_afTuple[1] = T(0);
            u.m_afTuple[2] = w.m_afTuple[0] * r;
            // This is w cross u with the terms of the zero component of u left out, so u, v, w is
            // right-handed. For w = (0, 0, 1): r is 1, u is (-1, 0, 0), v is (0, -1, 0), and u
            // cross v is w again. If w is not unit, u still is, but v has the length of w.
            v.m_afTuple[0] = w.m_afTuple[1] * u.m_afTuple[2];
            v.m_afTuple[1] = w.m_afTuple[2] * u.m_afTuple[0] - w.m_afTuple[0] * u.m_afTuple[2];
            v.m_afTuple[2] = -w.m_afTuple[1] * u.m_afTuple[0];
        }
        else
        {
            T r = zeMath<T>::InvSqrt(w.m_afTuple[1] * w.m_afTuple[1] +
                                     w.m_afTuple[2] * w.m_afTuple[2]);
            u.m_afTuple[0] = T(0);
            // The same construction with X left out: (0, Z, -Y) is perpendicular to w, and v is
            // again w cross u.
            u.m_afTuple[1] = w.m_afTuple[2] * r;
            u.m_afTuple[2] = -w.m_afTuple[1] * r;
            v.m_afTuple[0] = w.m_afTuple[1] * u.m_afTuple[2] - w.m_afTuple[2] * u.m_afTuple[1];
            v.m_afTuple[1] = -w.m_afTuple[0] * u.m_afTuple[2];
            v.m_afTuple[2] = w.m_afTuple[0] * u.m_afTuple[1];
        }
    }

    static const zeVector3 ZERO;
    static const zeVector3 UNIT_X;
    static const zeVector3 UNIT_Y;
    static const zeVector3 UNIT_Z;
    static const zeVector3 ONE;

protected:
    // X, Y, Z in one contiguous array, on which CompareArrays and the pointer conversions depend.
    T m_afTuple[3];
};

template <class T>
zeVector3<T> operator*(T s, const zeVector3<T>& v)
{
    return zeVector3<T>(s * v[0], s * v[1], s * v[2]);
}

// --------------------------------------------------------------------------
// zeVector4: a four-component tuple (colours, homogeneous rows) with the
// dot product.
// --------------------------------------------------------------------------
template <class T>
class zeVector4 : public zeAbstract
{
public:
    // The components stay uninitialised.
    zeVector4() {}
    // W comes last here, whereas zeQuaternion takes and stores its W first; four values cannot be
    // carried over between the two index by index.
    zeVector4(T x, T y, T z, T w)
    {
        m_afTuple[0] = x;
        m_afTuple[1] = y;
        m_afTuple[2] = z;
        m_afTuple[3] = w;
    }
    // Copies the components; the initialized flag stays false.
    zeVector4(const zeVector4& v) : zeAbstract()
    {
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
        m_afTuple[2] = v.m_afTuple[2];
        m_afTuple[3] = v.m_afTuple[3];
    }
    virtual ~zeVector4() {}

    // Copies the components only.
    zeVector4& operator=(const zeVector4& v)
    {
        // As in the other vectors, the initialized flag of the target is left alone.
        m_afTuple[0] = v.m_afTuple[0];
        m_afTuple[1] = v.m_afTuple[1];
        m_afTuple[2] = v.m_afTuple[2];
        m_afTuple[3] = v.m_afTuple[3];
        return *this;
    }

    // Reading only: components are written through X() to W(), and there is no conversion to a
    // pointer. i must be 0 to 3.
    T operator[](int i) const { return m_afTuple[i]; }
    T X() const { return m_afTuple[0]; }
    T& X() { return m_afTuple[0]; }
    T Y() const { return m_afTuple[1]; }
    T& Y() { return m_afTuple[1]; }
    T Z() const { return m_afTuple[2]; }
    T& Z() { return m_afTuple[2]; }
    T W() const { return m_afTuple[3]; }
    T& W() { return m_afTuple[3]; }

    T Dot(const zeVector4& v) const
    {
        // W counts like any other component, so for homogeneous rows the product includes the W
        // terms.
        return m_afTuple[0] * v.m_afTuple[0] + m_afTuple[1] * v.m_afTuple[1] +
               m_afTuple[2] * v.m_afTuple[2] + m_afTuple[3] * v.m_afTuple[3];
    }

    static const zeVector4 ZERO;
    static const zeVector4 UNIT_X;
    static const zeVector4 UNIT_Y;
    static const zeVector4 UNIT_Z;
    static const zeVector4 UNIT_W;
    static const zeVector4 ONE;

protected:
    T m_afTuple[4];
};

// --------------------------------------------------------------------------
// Barycentric coordinates
// --------------------------------------------------------------------------
template <class T>
void zeVector2<T>::GetBarycentrics(const zeVector2& V0, const zeVector2& V1, const zeVector2& V2,
                                   T* bary) const
{
    // With V2 as origin the point is d2 = b0 * d0 + b1 * d1, which leaves two unknown weights; the
    // third follows from the sum being 1.
    zeVector2 d0 = V0 - V2;
    zeVector2 d1 = V1 - V2;
    zeVector2 d2 = *this - V2;

    // Scale large differences down so the determinant stays well-conditioned.
    T m = T(0);
    // Only the triangle sets the scale. d2 is left out, so a point far away may keep components
    // above 1.
    for (int i = 0; i < 2; i++)
    {
        T a = zeMath<T>::FAbs(d0[i]);
        if (a > m)
            m = a;
        a = zeMath<T>::FAbs(d1[i]);
        if (a > m)
            m = a;
    }
    // One common factor for all three vectors leaves the weights unchanged. Differences up to 1
    // are not enlarged, so a sufficiently tiny triangle of any shape fails the determinant test
    // below and takes a fallback.
    if (m > T(1))
    {
        T inv = T(1) / m;
        d0 *= inv;
        d1 *= inv;
        d2 *= inv;
    }

    T det = d0.DotPerp(d1);
    if (zeMath<T>::FAbs(det) > zeMath<T>::ZERO_TOLERANCE)
    {
        T r = T(1) / det;
        // Cramer's rule: DotPerp with d1 removes the d1 part of d2, and DotPerp with d0 the d0
        // part. For V0 = (4, 0), V1 = (0, 4), V2 = (0, 0) and the point (1, 1): m is 4, d2 becomes
        // (0.25, 0.25), det is 1 and the weights are 0.25, 0.25, 0.5. Nothing is clamped, so a
        // point outside gets a negative weight.
        bary[0] = d2.DotPerp(d1) * r;
        bary[1] = d0.DotPerp(d2) * r;
        bary[2] = T(1) - bary[0] - bary[1];
        return;
    }

    // A sliver: use the longest edge.
    zeVector2 e = V0 - V1;
    T best = e.SquaredLength();
    int edge = 2;
    T len = d1.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 1;
    }
    len = d0.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 0;
    }

    if (best > zeMath<T>::ZERO_TOLERANCE)
    {
        T r = T(1) / best;
        // Edge 0 joins V0 and V2, edge 1 joins V1 and V2, edge 2 joins V0 and V1. The point is
        // projected on the line of that edge, and the vertex off the edge gets weight 0.
        if (edge == 0)
        {
            bary[0] = d2.Dot(d0) * r;
            bary[1] = T(0);
            bary[2] = T(1) - bary[0];
        }
        else if (edge == 1)
        {
            bary[0] = T(0);
            bary[1] = d2.Dot(d1) * r;
            bary[2] = T(1) - bary[1];
        }
        else
        {
            // Taken afresh from the point because e is an unscaled difference, and so is best in
            // this branch; d2 may have been scaled. The quotient is only right if all its parts
            // share one scale.
            zeVector2 d = *this - V1;
            bary[0] = d.Dot(e) * r;
            bary[1] = T(1) - bary[0];
            bary[2] = T(0);
        }
        return;
    }

    // Nearly a point.
    bary[0] = T(1) / T(3);
    bary[1] = bary[0];
    bary[2] = bary[0];
}

template <class T>
void zeVector3<T>::GetBarycentrics(const zeVector3& V0, const zeVector3& V1, const zeVector3& V2,
                                   const zeVector3& V3, T* bary) const
{
    // With V3 as origin, d3 = b0 * d0 + b1 * d1 + b2 * d2, so three weights are solved for and the
    // fourth completes the sum to 1.
    zeVector3 d0 = V0 - V3;
    zeVector3 d1 = V1 - V3;
    zeVector3 d2 = V2 - V3;
    zeVector3 d3 = *this - V3;

    // Scale large differences down so the determinant stays well-conditioned.
    T m = T(0);
    for (int i = 0; i < 3; i++)
    {
        T a = zeMath<T>::FAbs(d0[i]);
        if (a > m)
            m = a;
        a = zeMath<T>::FAbs(d1[i]);
        if (a > m)
            m = a;
        a = zeMath<T>::FAbs(d2[i]);
        if (a > m)
            m = a;
    }
    // As in two dimensions, the common factor cancels out of the weights, and d3 had no part in
    // choosing it.
    if (m > T(1))
    {
        T inv = T(1) / m;
        d0 *= inv;
        d1 *= inv;
        d2 *= inv;
        d3 *= inv;
    }

    // The indices run cyclically (12, 20, 01), which gives all three triple products with these
    // normals the same sign. The normals are used again for the faces below.
    zeVector3 c12 = d1.Cross(d2);
    zeVector3 c20 = d2.Cross(d0);
    zeVector3 c01 = d0.Cross(d1);
    T det = d0.Dot(c12);
    if (zeMath<T>::FAbs(det) > zeMath<T>::ZERO_TOLERANCE)
    {
        T r = T(1) / det;
        // Each normal is perpendicular to the two edges it comes from, so the dot product keeps
        // just one weight times det. With V0, V1, V2 at 2 on the X, Y and Z axes, V3 at the origin
        // and the point (1, 0.5, 0): d3 is (0.5, 0.25, 0), det is 1 and the weights are 0.5, 0.25,
        // 0, 0.25.
        bary[0] = d3.Dot(c12) * r;
        bary[1] = d3.Dot(c20) * r;
        bary[2] = d3.Dot(c01) * r;
        bary[3] = T(1) - bary[0] - bary[1] - bary[2];
        return;
    }

    // Flat: use the face of largest area.
    zeVector3 e02 = V0 - V2;
    zeVector3 e12 = V1 - V2;
    zeVector3 n = e02.Cross(e12);
    T best = n.SquaredLength();
    int face = 3;
    T len = c01.SquaredLength();
    if (len > best)
    {
        best = len;
        face = 0;
    }
    len = c12.SquaredLength();
    if (len > best)
    {
        best = len;
        face = 1;
    }
    len = c20.SquaredLength();
    if (len > best)
    {
        best = len;
        face = 2;
    }

    if (best > zeMath<T>::ZERO_TOLERANCE)
    {
        T r = T(1) / best;
        // The face numbers are not vertex numbers: 0 is V0 V1 V3, 1 is V1 V2 V3, 2 is V0 V2 V3 and
        // 3 is V0 V1 V2. The vertex not on the face gets weight 0.
        switch (face)
        {
            case 0:
                // With d3 = b0 * d0 + b1 * d1, d3 cross d1 is b0 * c01, and the dot product with
                // c01 divided by its squared length leaves b0. A part of d3 along the normal drops
                // out, so a point off the plane gets the weights of its projection.
                bary[0] = c01.Dot(d3.Cross(d1)) * r;
                bary[1] = c01.Dot(d0.Cross(d3)) * r;
                bary[2] = T(0);
                bary[3] = T(1) - bary[0] - bary[1];
                break;
            case 1:
                bary[0] = T(0);
                bary[1] = c12.Dot(d3.Cross(d2)) * r;
                bary[2] = c12.Dot(d1.Cross(d3)) * r;
                bary[3] = T(1) - bary[1] - bary[2];
                break;
            case 2:
                bary[0] = c20.Dot(d2.Cross(d3)) * r;
                bary[1] = T(0);
                bary[2] = c20.Dot(d3.Cross(d0)) * r;
                bary[3] = T(1) - bary[0] - bary[2];
                break;
            default:
            {
                // This face does not touch V3, so the point is measured from V2, unscaled like
                // e02, e12 and n.
                zeVector3 d = *this - V2;
                bary[0] = n.Dot(d.Cross(e12)) * r;
                bary[1] = n.Dot(e02.Cross(d)) * r;
                bary[2] = T(1) - bary[0] - bary[1];
                bary[3] = T(0);
                break;
            }
        }
        return;
    }

    // A sliver: use the longest edge.
    zeVector3 e01 = V0 - V1;
    best = d0.SquaredLength();
    int edge = 0;
    len = d1.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 1;
    }
    len = d2.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 2;
    }
    len = e02.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 3;
    }
    len = e12.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 4;
    }
    len = e01.SquaredLength();
    if (len > best)
    {
        best = len;
        edge = 5;
    }

    if (best > zeMath<T>::ZERO_TOLERANCE)
    {
        T r = T(1) / best;
        // All weights are cleared first, so each case sets just the two ends of its edge.
        bary[0] = T(0);
        bary[1] = T(0);
        bary[2] = T(0);
        bary[3] = T(0);
        switch (edge)
        {
            case 0:
                // Edges 0, 1 and 2 run from V3 to V0, V1 and V2; d3 and the edge vector carry the
                // same scale, which cancels in the quotient.
                bary[0] = d3.Dot(d0) * r;
                bary[3] = T(1) - bary[0];
                break;
            case 1:
                bary[1] = d3.Dot(d1) * r;
                bary[3] = T(1) - bary[1];
                break;
            case 2:
                bary[2] = d3.Dot(d2) * r;
                bary[3] = T(1) - bary[2];
                break;
            case 3:
            {
                // Edges 3 and 4 run from V2 to V0 and V1. Their vectors are unscaled, so the
                // offset of the point is formed again without the scale.
                zeVector3 d = *this - V2;
                bary[0] = d.Dot(e02) * r;
                bary[2] = T(1) - bary[0];
                break;
            }
            case 4:
            {
                zeVector3 d = *this - V2;
                bary[1] = d.Dot(e12) * r;
                bary[2] = T(1) - bary[1];
                break;
            }
            default:
            {
                // Edge 5 runs from V1 to V0, hence V1 as the origin and the remainder as its
                // weight.
                zeVector3 d = *this - V1;
                bary[0] = d.Dot(e01) * r;
                bary[1] = T(1) - bary[0];
                break;
            }
        }
        return;
    }

    // Nearly a point.
    bary[0] = T(1) / T(4);
    bary[1] = bary[0];
    bary[2] = bary[0];
    bary[3] = bary[0];
}

// Keeps files that include this header from creating these instances themselves; they link to the
// ones in zeVector.cpp. A line added here needs its counterpart there, or uses of the instance may
// fail to link.
extern template class zeVector2<float>;
extern template class zeVector2<double>;
extern template class zeVector2<long>;
extern template class zeVector3<float>;
extern template class zeVector3<double>;
extern template class zeVector3<long>;
extern template class zeVector4<float>;
extern template class zeVector4<double>;
extern template class zeVector4<long>;

// A product not listed here, such as the one for zeVector2<long>, is instantiated in the file that
// uses it.
extern template zeVector2<float> operator*(float, const zeVector2<float>&);
extern template zeVector2<double> operator*(double, const zeVector2<double>&);
extern template zeVector3<float> operator*(float, const zeVector3<float>&);
extern template zeVector3<double> operator*(double, const zeVector3<double>&);
extern template zeVector3<long> operator*(long, const zeVector3<long>&);
