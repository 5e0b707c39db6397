// Square matrices of order 2, 3 and 4: zeMatrix2<T>, zeMatrix3<T> and
// zeMatrix4<T> for T = float and double.
//
// Storage: the N*N entries, contiguous, row by row (entry (r, c) is element
// N*r + c), after the zeAbstract base. Matrices multiply column vectors from
// the left (M * v). Handed to OpenGL unchanged (glLoadMatrixf), which reads
// column by column, the stored row i becomes GL's column i.
//
// zeMatrix2 is a complete small linear-algebra type; zeMatrix3 and zeMatrix4
// are storage with zero and identity set-up; zeMatrix4<float> adds the row
// access, storage access, transpose and product the GL matrices build on.
//
// Degenerate input gives defined values (zero inverse, MAX_REAL entries after
// division by 0); nothing is reported or logged. Equality and ordering compare
// the stored bytes of the entries.
//
// The core library holds the instances and their constants (zeMatrix.cpp).
#pragma once

#include "foundation/zeAbstract.h"
#include "math/zeMath.h"
#include "math/zeVector.h"

#include <cstring>

// --------------------------------------------------------------------------
// zeMatrix2
// --------------------------------------------------------------------------
template <class T>
class zeMatrix2 : public zeAbstract
{
public:
    // The zero matrix when zero is true (the default), else the identity.
    zeMatrix2(bool zero = true)
    {
        if (zero)
            MakeZero();
        else
            MakeIdentity();
    }
    // Entries row by row.
    zeMatrix2(T m00, T m01, T m10, T m11)
    {
        m_Entries[0] = m00;
        m_Entries[1] = m01;
        m_Entries[2] = m10;
        m_Entries[3] = m11;
    }
    // Four values, row by row (rowMajor) or column by column.
    zeMatrix2(const T* a, bool rowMajor)
    {
        if (rowMajor)
        {
            m_Entries[0] = a[0];
            m_Entries[1] = a[1];
            m_Entries[2] = a[2];
            m_Entries[3] = a[3];
        }
        else
        {
            m_Entries[0] = a[0];
            m_Entries[1] = a[2];
            m_Entries[2] = a[1];
            m_Entries[3] = a[3];
        }
    }
    // u and v as the columns (columns true) or as the rows.
    zeMatrix2(const zeVector2<T>& u, const zeVector2<T>& v, bool columns)
    {
        if (columns)
        {
            m_Entries[0] = u[0];
            m_Entries[1] = v[0];
            m_Entries[2] = u[1];
            m_Entries[3] = v[1];
        }
        else
        {
            m_Entries[0] = u[0];
            m_Entries[1] = u[1];
            m_Entries[2] = v[0];
            m_Entries[3] = v[1];
        }
    }
    // The same with u = vectors[0] and v = vectors[1].
    zeMatrix2(const zeVector2<T>* vectors, bool columns)
        : zeMatrix2(vectors[0], vectors[1], columns)
    {
    }
    // The tensor product u * v^T.
    zeMatrix2(const zeVector2<T>& u, const zeVector2<T>& v) { MakeTensorProduct(u, v); }
    // The diagonal matrix.
    zeMatrix2(T d0, T d1) { MakeDiagonal(d0, d1); }
    // The rotation by angle radians.
    zeMatrix2(T angle) { FromAngle(angle); }
    // Copies the entries and the initialized flag.
    zeMatrix2(const zeMatrix2& a) : zeAbstract(a)
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
    }
    virtual ~zeMatrix2() {}

    // Copies the entries only.
    zeMatrix2& operator=(const zeMatrix2& a)
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
        return *this;
    }

    void MakeZero()
    {
        m_Entries[0] = T(0);
        m_Entries[1] = T(0);
        m_Entries[2] = T(0);
        m_Entries[3] = T(0);
    }
    void MakeIdentity()
    {
        m_Entries[0] = T(1);
        m_Entries[1] = T(0);
        m_Entries[2] = T(0);
        m_Entries[3] = T(1);
    }
    void MakeDiagonal(T d0, T d1)
    {
        m_Entries[0] = d0;
        m_Entries[1] = T(0);
        m_Entries[2] = T(0);
        m_Entries[3] = d1;
    }
    void MakeTensorProduct(const zeVector2<T>& u, const zeVector2<T>& v)
    {
        m_Entries[0] = u[0] * v[0];
        m_Entries[1] = u[0] * v[1];
        m_Entries[2] = u[1] * v[0];
        m_Entries[3] = u[1] * v[1];
    }
    // Rotation by angle radians: turns the column (1, 0) into (cos, sin).
    void FromAngle(T angle)
    {
        T c = zeMath<T>::Cos(angle);
        T s = zeMath<T>::Sin(angle);
        m_Entries[0] = c;
        m_Entries[1] = -s;
        m_Entries[2] = s;
        m_Entries[3] = c;
    }
    void SetRow(int i, const zeVector2<T>& v)
    {
        m_Entries[2 * i] = v[0];
        m_Entries[2 * i + 1] = v[1];
    }
    zeVector2<T> GetRow(int i) const
    {
        return zeVector2<T>(m_Entries[2 * i], m_Entries[2 * i + 1]);
    }
    void SetColumn(int i, const zeVector2<T>& v)
    {
        m_Entries[i] = v[0];
        m_Entries[2 + i] = v[1];
    }
    zeVector2<T> GetColumn(int i) const { return zeVector2<T>(m_Entries[i], m_Entries[2 + i]); }
    // Writes the four entries column by column.
    void GetColumnMajor(T* out) const
    {
        out[0] = m_Entries[0];
        out[1] = m_Entries[2];
        out[2] = m_Entries[1];
        out[3] = m_Entries[3];
    }

    // Byte-wise comparison of the entries, as memcmp.
    int CompareArrays(const zeMatrix2& a) const
    {
        return std::memcmp(m_Entries, a.m_Entries, 4 * sizeof(T));
    }
    bool operator==(const zeMatrix2& a) const { return CompareArrays(a) == 0; }
    bool operator!=(const zeMatrix2& a) const { return CompareArrays(a) != 0; }
    bool operator<(const zeMatrix2& a) const { return CompareArrays(a) < 0; }
    bool operator<=(const zeMatrix2& a) const { return CompareArrays(a) <= 0; }
    bool operator>(const zeMatrix2& a) const { return CompareArrays(a) > 0; }
    bool operator>=(const zeMatrix2& a) const { return CompareArrays(a) >= 0; }

    zeMatrix2 operator+(const zeMatrix2& a) const
    {
        return zeMatrix2(m_Entries[0] + a.m_Entries[0], m_Entries[1] + a.m_Entries[1],
                         m_Entries[2] + a.m_Entries[2], m_Entries[3] + a.m_Entries[3]);
    }
    zeMatrix2 operator-(const zeMatrix2& a) const
    {
        return zeMatrix2(m_Entries[0] - a.m_Entries[0], m_Entries[1] - a.m_Entries[1],
                         m_Entries[2] - a.m_Entries[2], m_Entries[3] - a.m_Entries[3]);
    }
    zeMatrix2 operator-() const
    {
        return zeMatrix2(-m_Entries[0], -m_Entries[1], -m_Entries[2], -m_Entries[3]);
    }
    zeMatrix2 operator*(T s) const
    {
        return zeMatrix2(s * m_Entries[0], s * m_Entries[1], s * m_Entries[2], s * m_Entries[3]);
    }
    zeMatrix2 operator/(T s) const
    {
        zeMatrix2 result(*this);
        result /= s;
        return result;
    }
    // This * v, v a column.
    zeVector2<T> operator*(const zeVector2<T>& v) const
    {
        return zeVector2<T>(m_Entries[0] * v[0] + m_Entries[1] * v[1],
                            m_Entries[2] * v[0] + m_Entries[3] * v[1]);
    }
    // This * a.
    zeMatrix2 operator*(const zeMatrix2& a) const
    {
        const T* b = a.m_Entries;
        return zeMatrix2(
            m_Entries[0] * b[0] + m_Entries[1] * b[2], m_Entries[0] * b[1] + m_Entries[1] * b[3],
            m_Entries[2] * b[0] + m_Entries[3] * b[2], m_Entries[2] * b[1] + m_Entries[3] * b[3]);
    }

    zeMatrix2& operator+=(const zeMatrix2& a)
    {
        for (int i = 0; i < 4; i++)
            m_Entries[i] += a.m_Entries[i];
        return *this;
    }
    zeMatrix2& operator-=(const zeMatrix2& a)
    {
        for (int i = 0; i < 4; i++)
            m_Entries[i] -= a.m_Entries[i];
        return *this;
    }
    zeMatrix2& operator*=(T s)
    {
        for (int i = 0; i < 4; i++)
            m_Entries[i] *= s;
        return *this;
    }
    // Multiplies by 1/s; every entry becomes MAX_REAL when s is 0.
    zeMatrix2& operator/=(T s)
    {
        if (s != T(0))
        {
            T inv = T(1) / s;
            for (int i = 0; i < 4; i++)
                m_Entries[i] *= inv;
        }
        else
        {
            for (int i = 0; i < 4; i++)
                m_Entries[i] = zeMath<T>::MAX_REAL;
        }
        return *this;
    }

    zeMatrix2 Transpose() const
    {
        return zeMatrix2(m_Entries[0], m_Entries[2], m_Entries[1], m_Entries[3]);
    }
    // This * a^T.
    zeMatrix2 TimesTranspose(const zeMatrix2& a) const
    {
        const T* b = a.m_Entries;
        return zeMatrix2(
            m_Entries[0] * b[0] + m_Entries[1] * b[1], m_Entries[0] * b[2] + m_Entries[1] * b[3],
            m_Entries[2] * b[0] + m_Entries[3] * b[1], m_Entries[2] * b[2] + m_Entries[3] * b[3]);
    }
    // This^T * a.
    zeMatrix2 TransposeTimes(const zeMatrix2& a) const
    {
        const T* b = a.m_Entries;
        return zeMatrix2(
            m_Entries[0] * b[0] + m_Entries[2] * b[2], m_Entries[0] * b[1] + m_Entries[2] * b[3],
            m_Entries[1] * b[0] + m_Entries[3] * b[2], m_Entries[1] * b[1] + m_Entries[3] * b[3]);
    }
    // The inverse; the zero matrix when |det| is not above ZERO_TOLERANCE.
    zeMatrix2 Inverse() const
    {
        T det = m_Entries[0] * m_Entries[3] - m_Entries[1] * m_Entries[2];
        if (zeMath<T>::FAbs(det) > zeMath<T>::ZERO_TOLERANCE)
        {
            T r = T(1) / det;
            return zeMatrix2(m_Entries[3] * r, -m_Entries[1] * r, -m_Entries[2] * r,
                             m_Entries[0] * r);
        }
        return zeMatrix2(true);
    }
    zeMatrix2 Adjoint() const
    {
        return zeMatrix2(m_Entries[3], -m_Entries[1], -m_Entries[2], m_Entries[0]);
    }
    T Determinant() const { return m_Entries[0] * m_Entries[3] - m_Entries[1] * m_Entries[2]; }
    // u . (this * v).
    T QForm(const zeVector2<T>& u, const zeVector2<T>& v) const { return u.Dot((*this) * v); }

    // Gram-Schmidt on the columns, column 0 first. A zero column gives
    // entries that are not finite.
    void Orthonormalize()
    {
        T k = zeMath<T>::InvSqrt(m_Entries[0] * m_Entries[0] + m_Entries[2] * m_Entries[2]);
        m_Entries[0] *= k;
        m_Entries[2] *= k;
        T d = m_Entries[0] * m_Entries[1] + m_Entries[2] * m_Entries[3];
        m_Entries[1] -= d * m_Entries[0];
        m_Entries[3] -= d * m_Entries[2];
        k = zeMath<T>::InvSqrt(m_Entries[1] * m_Entries[1] + m_Entries[3] * m_Entries[3]);
        m_Entries[1] *= k;
        m_Entries[3] *= k;
    }

    // The rotation angle, atan2(m10, m00).
    void ToAngle(T& angle) const { angle = zeMath<T>::ATan2(m_Entries[2], m_Entries[0]); }

    // Eigen decomposition of this matrix taken as symmetric (m10 is not
    // read): diag gets the eigenvalues, smaller first, and the columns of rot
    // their unit eigenvectors, so rot * diag * rot^T gives the matrix back.
    void EigenDecomposition(zeMatrix2& rot, zeMatrix2& diag) const
    {
        T trace = m_Entries[0] + m_Entries[3];
        T diff = m_Entries[0] - m_Entries[3];
        T disc = zeMath<T>::Sqrt(diff * diff + T(4) * m_Entries[1] * m_Entries[1]);
        T e0 = T(0.5) * (trace - disc);
        T e1 = T(0.5) * (trace + disc);

        T c, s;
        if (diff >= T(0))
        {
            c = m_Entries[1];
            s = e0 - m_Entries[0];
        }
        else
        {
            c = e0 - m_Entries[3];
            s = m_Entries[1];
        }
        diag.MakeDiagonal(e0, e1);
        if (c == T(0) && s == T(0))
        {
            // A multiple of the identity: every direction is an eigenvector.
            rot.MakeIdentity();
            return;
        }
        T k = zeMath<T>::InvSqrt(c * c + s * s);
        c *= k;
        s *= k;
        rot.m_Entries[0] = c;
        rot.m_Entries[1] = -s;
        rot.m_Entries[2] = s;
        rot.m_Entries[3] = c;
    }

    static const zeMatrix2 ZERO;
    static const zeMatrix2 IDENTITY;

protected:
    T m_Entries[4];
};

// --------------------------------------------------------------------------
// zeMatrix3
// --------------------------------------------------------------------------
template <class T>
class zeMatrix3 : public zeAbstract
{
public:
    // The zero matrix when zero is true (the default), else the identity.
    zeMatrix3(bool zero = true)
    {
        if (zero)
            MakeZero();
        else
            MakeIdentity();
    }
    // Entries row by row.
    zeMatrix3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
    {
        m_Entries[0] = m00;
        m_Entries[1] = m01;
        m_Entries[2] = m02;
        m_Entries[3] = m10;
        m_Entries[4] = m11;
        m_Entries[5] = m12;
        m_Entries[6] = m20;
        m_Entries[7] = m21;
        m_Entries[8] = m22;
    }
    zeMatrix3(const zeMatrix3& a) = default;
    virtual ~zeMatrix3() {}

    // Copies the entries only.
    zeMatrix3& operator=(const zeMatrix3& a)
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
        return *this;
    }

    zeMatrix3& MakeZero()
    {
        for (int i = 0; i < 9; i++)
            m_Entries[i] = T(0);
        return *this;
    }
    zeMatrix3& MakeIdentity()
    {
        for (int i = 0; i < 9; i++)
            m_Entries[i] = (i % 4 == 0) ? T(1) : T(0);
        return *this;
    }

    static const zeMatrix3 ZERO;
    static const zeMatrix3 IDENTITY;

protected:
    T m_Entries[9];
};

// --------------------------------------------------------------------------
// zeMatrix4
// --------------------------------------------------------------------------
template <class T>
class zeMatrix4 : public zeAbstract
{
public:
    // The zero matrix when zero is true (the default), else the identity.
    zeMatrix4(bool zero = true)
    {
        if (zero)
            MakeZero();
        else
            MakeIdentity();
    }
    // Entries row by row.
    zeMatrix4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23,
              T m30, T m31, T m32, T m33)
    {
        const T e[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                         m20, m21, m22, m23, m30, m31, m32, m33};
        std::memcpy(m_Entries, e, sizeof(m_Entries));
    }
    zeMatrix4(const zeMatrix4& a) = default;
    virtual ~zeMatrix4() {}

    // Copies the entries only.
    zeMatrix4& operator=(const zeMatrix4& a)
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
        return *this;
    }

    zeMatrix4& MakeZero()
    {
        for (int i = 0; i < 16; i++)
            m_Entries[i] = T(0);
        return *this;
    }
    zeMatrix4& MakeIdentity()
    {
        for (int i = 0; i < 16; i++)
            m_Entries[i] = (i % 5 == 0) ? T(1) : T(0);
        return *this;
    }

    static const zeMatrix4 ZERO;
    static const zeMatrix4 IDENTITY;

protected:
    T m_Entries[16];
};

// The float 4x4 matrix of the rendering layer: the common members plus row
// access, direct access to the storage (row by row, handed to OpenGL as is),
// transpose and the product.
template <>
class zeMatrix4<float> : public zeAbstract
{
public:
    // The zero matrix when zero is true (the default), else the identity.
    zeMatrix4(bool zero = true)
    {
        if (zero)
            MakeZero();
        else
            MakeIdentity();
    }
    // Entries row by row.
    zeMatrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
              float m13, float m20, float m21, float m22, float m23, float m30, float m31,
              float m32, float m33)
    {
        const float e[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                             m20, m21, m22, m23, m30, m31, m32, m33};
        std::memcpy(m_Entries, e, sizeof(m_Entries));
    }
    // Sixteen values, row by row (rowMajor) or column by column.
    zeMatrix4(const float* a, bool rowMajor)
    {
        if (rowMajor)
            std::memcpy(m_Entries, a, sizeof(m_Entries));
        else
        {
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++)
                    m_Entries[4 * r + c] = a[4 * c + r];
        }
    }
    // Copies the entries; the initialized flag stays false.
    zeMatrix4(const zeMatrix4& a) : zeAbstract()
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
    }
    virtual ~zeMatrix4() {}

    // Copies the entries only.
    zeMatrix4& operator=(const zeMatrix4& a)
    {
        std::memcpy(m_Entries, a.m_Entries, sizeof(m_Entries));
        return *this;
    }

    zeMatrix4& MakeZero()
    {
        for (int i = 0; i < 16; i++)
            m_Entries[i] = 0.0f;
        return *this;
    }
    zeMatrix4& MakeIdentity()
    {
        for (int i = 0; i < 16; i++)
            m_Entries[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return *this;
    }

    // The sixteen entries, row by row.
    float* GetPointer() { return m_Entries; }
    const float* GetPointer() const { return m_Entries; }
    // Row i, so that m[i][j] is entry (i, j).
    float* operator[](int i) { return m_Entries + 4 * i; }
    const float* operator[](int i) const { return m_Entries + 4 * i; }

    void SetRow(int i, const zeVector4<float>& v)
    {
        for (int j = 0; j < 4; j++)
            m_Entries[4 * i + j] = v[j];
    }
    zeVector4<float> GetRow(int i) const
    {
        const float* r = m_Entries + 4 * i;
        return zeVector4<float>(r[0], r[1], r[2], r[3]);
    }

    zeMatrix4 Transpose() const { return zeMatrix4(m_Entries, false); }
    // This * a.
    zeMatrix4 operator*(const zeMatrix4& a) const
    {
        float p[16];
        const float* b = a.m_Entries;
        for (int r = 0; r < 4; r++)
        {
            const float* row = m_Entries + 4 * r;
            for (int c = 0; c < 4; c++)
                p[4 * r + c] =
                    row[0] * b[c] + row[1] * b[4 + c] + row[2] * b[8 + c] + row[3] * b[12 + c];
        }
        return zeMatrix4(p, true);
    }

    static const zeMatrix4 ZERO;
    static const zeMatrix4 IDENTITY;

protected:
    float m_Entries[16];
};

extern template class zeMatrix2<float>;
extern template class zeMatrix2<double>;
extern template class zeMatrix3<float>;
extern template class zeMatrix3<double>;
extern template class zeMatrix4<double>;
