// zeMatrix2/3/4: construction and storage order, inverse, division, eigen
// decomposition, orthonormalisation, byte-wise comparison, the float 4x4
// product and the matrix arrays.
#include "math/zeMathArrays.h"
#include "math/zeMatrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

typedef zeMatrix2<float> M2f;
typedef zeMatrix2<double> M2d;
typedef zeMatrix4<float> M4f;

namespace
{

// The stored entries of a matrix, row by row.
template <class T>
void Entries(const zeMatrix2<T>& m, T out[4])
{
    out[0] = m.GetRow(0)[0];
    out[1] = m.GetRow(0)[1];
    out[2] = m.GetRow(1)[0];
    out[3] = m.GetRow(1)[1];
}

void ExpectNear(const M2d& m, double a, double b, double c, double d, double tol, const char* what)
{
    double e[4];
    Entries(m, e);
    EXPECT_NEAR(e[0], a, tol) << what;
    EXPECT_NEAR(e[1], b, tol) << what;
    EXPECT_NEAR(e[2], c, tol) << what;
    EXPECT_NEAR(e[3], d, tol) << what;
}

// Matrices of order 3 and 4 show their entries only to derived classes.
template <class M>
struct Open : M
{
    using M::M;
    using M::operator=;
    const auto* E() const { return this->m_Entries; }
};

} // namespace

TEST(MatrixConstruct, ZeroIdentityAndConstants)
{
    EXPECT_TRUE(M2f() == M2f::ZERO);
    EXPECT_TRUE(M2f(true) == M2f(0, 0, 0, 0));
    EXPECT_TRUE(M2d(false) == M2d::IDENTITY);
    EXPECT_TRUE(M2d::IDENTITY == M2d(1, 0, 0, 1));
    M2f z(1, 2, 3, 4), i(1, 2, 3, 4);
    z.MakeZero();
    i.MakeIdentity();
    EXPECT_TRUE(z == M2f::ZERO && i == M2f::IDENTITY);

    Open<zeMatrix3<double>> m3, id3(false);
    const double want3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(id3.E(), want3, sizeof(want3)), 0);
    m3 = zeMatrix3<double>::IDENTITY;
    EXPECT_EQ(std::memcmp(m3.E(), want3, sizeof(want3)), 0);
    Open<zeMatrix3<double>> filled(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const double zeros[9] = {};
    EXPECT_EQ(&filled.MakeZero(), &filled);
    EXPECT_EQ(std::memcmp(filled.E(), zeros, sizeof(zeros)), 0);
    filled.MakeIdentity();
    EXPECT_EQ(std::memcmp(filled.E(), want3, sizeof(want3)), 0);

    Open<zeMatrix4<double>> m4d(false);
    const double* e = m4d.E();
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(e[k], k % 5 == 0 ? 1.0 : 0.0) << k;
    m4d = zeMatrix4<double>::ZERO;
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(e[k], 0.0) << k;

    EXPECT_EQ(std::memcmp(M4f(false).GetPointer(), M4f::IDENTITY.GetPointer(), 64), 0);
    EXPECT_EQ(std::memcmp(M4f().GetPointer(), M4f::ZERO.GetPointer(), 64), 0);
}

TEST(Matrix2, StorageRowsColumnsAndVectorConstructors)
{
    M2f m(1, 2, 3, 4);
    EXPECT_TRUE(m.GetRow(1) == zeVector2<float>(3, 4));
    EXPECT_TRUE(m.GetColumn(1) == zeVector2<float>(2, 4));
    float cm[4];
    m.GetColumnMajor(cm);
    EXPECT_TRUE(M2f(cm, true) == M2f(1, 3, 2, 4));
    const float a[4] = {1, 2, 3, 4};
    EXPECT_TRUE(M2f(a, false) == M2f(1, 3, 2, 4));
    EXPECT_TRUE(M2f(a, true) == m);

    zeVector2<float> u(1, 2), v(3, 4);
    EXPECT_TRUE(M2f(u, v, true) == M2f(1, 3, 2, 4));
    EXPECT_TRUE(M2f(u, v, false) == M2f(1, 2, 3, 4));
    zeVector2<float> uv[2] = {u, v};
    EXPECT_TRUE(M2f(uv, true) == M2f(1, 3, 2, 4));
    EXPECT_TRUE(M2f(u, v) == M2f(3, 4, 6, 8));
    EXPECT_TRUE(M2f(2.0f, 5.0f) == M2f(2, 0, 0, 5));

    M2f s;
    s.SetRow(0, u);
    s.SetColumn(1, v);
    EXPECT_TRUE(s == M2f(1, 3, 0, 4));

    // Column vectors multiply from the left.
    EXPECT_TRUE(m * zeVector2<float>(1, 0) == zeVector2<float>(1, 3));
    EXPECT_TRUE(m * M2f(0, 1, 1, 0) == M2f(2, 1, 4, 3));
    EXPECT_TRUE(m.Transpose() == M2f(1, 3, 2, 4));
    EXPECT_TRUE(m.Adjoint() == M2f(4, -2, -3, 1));
    EXPECT_EQ(m.Determinant(), -2.0f);

    M2d p(1, 2, 3, 4), q(5, -1, 2, 7);
    EXPECT_TRUE(p.TimesTranspose(q) == p * q.Transpose());
    EXPECT_TRUE(p.TransposeTimes(q) == p.Transpose() * q);
    zeVector2<double> x(2, 3), y(-1, 5);
    EXPECT_EQ(M2d::IDENTITY.QForm(x, y), x.Dot(y));
    EXPECT_EQ(p.QForm(x, y), x.Dot(p * y));
}

TEST(Matrix2, InverseAndDivision)
{
    // Off-diagonal zeros come out negative, as in the adjoint.
    M2f inv = M2f(2, 0, 0, 2).Inverse();
    EXPECT_TRUE(inv == M2f(0.5f, -0.0f, -0.0f, 0.5f));
    EXPECT_TRUE(inv != M2f(0.5f, 0.0f, 0.0f, 0.5f));
    EXPECT_TRUE(M2f(1, 2, 2, 4).Inverse() == M2f::ZERO);
    EXPECT_TRUE(M2d(1e-8, 0, 0, 1).Inverse() == M2d::ZERO); // |det| equal to the tolerance
    M2d m(3, 1, -2, 5);
    ExpectNear(m * m.Inverse(), 1, 0, 0, 1, 1e-15, "m * m^-1");

    const float fmax = FLT_MAX;
    struct Case
    {
        M2f m;
        float s;
    } cases[] = {{M2f(1, 0, -3, 4), 0.0f}, {M2f(0, -0.0f, -1, 2), -0.0f}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.m / c.s == M2f(fmax, fmax, fmax, fmax));
        M2f w = c.m;
        w /= c.s;
        EXPECT_TRUE(w == M2f(fmax, fmax, fmax, fmax));
    }
    EXPECT_TRUE(M2d(1, 2, 3, 4) / 0.0 == M2d(DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX));
    float e[4];
    Entries(M2f(1, 2, 3, 4) / std::numeric_limits<float>::quiet_NaN(), e);
    for (float x : e)
        EXPECT_TRUE(std::isnan(x));
    EXPECT_TRUE(M2f(1, 2, 3, 4) / 2.0f == M2f(0.5f, 1, 1.5f, 2));
}

TEST(Matrix2, EigenDecomposition)
{
    struct Case
    {
        const char* what;
        M2d m;
        double d0, d1;
        double r[4];
    } cases[] = {
        {"diag 3, 1", M2d(3, 0, 0, 1), 1, 3, {0, 1, -1, 0}},
        {"diag 1, 3", M2d(1, 0, 0, 3), 1, 3, {-1, 0, 0, -1}},
        {"(2, 1, 1, 2)", M2d(2, 1, 1, 2), 1, 3, {0.70710678, 0.70710678, -0.70710678, 0.70710678}},
        {"m10 is not read",
         M2d(2, 1, 99, 2),
         1,
         3,
         {0.70710678, 0.70710678, -0.70710678, 0.70710678}},
        // Every direction is an eigenvector: the identity rotation.
        {"2 * identity", M2d(2, 0, 0, 2), 2, 2, {1, 0, 0, 1}},
        {"zero", M2d(0, 0, 0, 0), 0, 0, {1, 0, 0, 1}},
        {"-5 * identity", M2d(-5, 0, 0, -5), -5, -5, {1, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        M2d rot(1, 2, 3, 4), diag(5, 6, 7, 8);
        c.m.EigenDecomposition(rot, diag);
        EXPECT_TRUE(diag == M2d(c.d0, 0, 0, c.d1)) << c.what;
        ExpectNear(rot, c.r[0], c.r[1], c.r[2], c.r[3], 1e-8, c.what);
        // rot * diag * rot^T gives back the symmetric matrix.
        M2d sym = c.m;
        sym.SetRow(1, zeVector2<double>(c.m.GetRow(0)[1], c.m.GetRow(1)[1]));
        double s[4];
        Entries(sym, s);
        ExpectNear((rot * diag).TimesTranspose(rot), s[0], s[1], s[2], s[3], 1e-12, c.what);
    }

    M2f rot, diag;
    M2f(4, 0, 0, 4).EigenDecomposition(rot, diag);
    EXPECT_TRUE(rot == M2f::IDENTITY);
    EXPECT_TRUE(diag == M2f(4, 0, 0, 4));
}

TEST(Matrix2, AngleAndOrthonormalize)
{
    ExpectNear(M2d(zeMath<double>::HALF_PI), 0, -1, 1, 0, 1e-15, "FromAngle(pi/2)");
    for (double a : {-3.0, -1.0, 0.0, 0.5, 3.1})
    {
        double back = 99;
        M2d(a).ToAngle(back);
        EXPECT_NEAR(back, a, 1e-15);
    }

    M2d m(3, 1, 4, 1);
    m.Orthonormalize();
    ExpectNear(m, 0.6, 0.8, 0.8, -0.6, 1e-15, "Orthonormalize");
    M2d zero(0, 1, 0, 1);
    zero.Orthonormalize();
    double e[4];
    Entries(zero, e);
    EXPECT_FALSE(std::isfinite(e[0]));
}

TEST(Matrix2, CompareByStoredBytes)
{
    EXPECT_TRUE(M2f(0, 1, 2, 3) != M2f(-0.0f, 1, 2, 3));
    EXPECT_TRUE(M2f::IDENTITY > M2f::IDENTITY * 2.0f);
    EXPECT_TRUE(M2d::IDENTITY > M2d::IDENTITY * 2.0);
    EXPECT_TRUE(M2d::IDENTITY >= M2d(1, 0, 0, 1));
    EXPECT_FALSE(M2d::IDENTITY < M2d(1, 0, 0, 1));

    M2f a(1, 2, 3, 4);
    a.Init();
    M2f copy(a);
    EXPECT_TRUE(copy.Initialized()); // the copy carries the flag
    M2f assigned;
    assigned = a;
    EXPECT_FALSE(assigned.Initialized());
    EXPECT_TRUE(assigned == a);
}

TEST(Matrix4f, StorageAccessTransposeAndProduct)
{
    float a[16];
    for (int k = 0; k < 16; k++)
        a[k] = static_cast<float>(k * k - 7 * k + 3);
    M4f rows(a, true), cols(a, false);
    EXPECT_EQ(std::memcmp(cols.GetPointer(), rows.Transpose().GetPointer(), 64), 0);
    EXPECT_EQ(std::memcmp(rows.GetPointer(), a, 64), 0);
    for (int i = 0; i < 4; i++)
    {
        zeVector4<float> row = rows.GetRow(i);
        for (int j = 0; j < 4; j++)
        {
            EXPECT_EQ(rows.GetPointer()[4 * i + j], rows[i][j]);
            EXPECT_EQ(rows[i][j], row[j]);
        }
    }
    rows[2][1] = 100.0f;
    EXPECT_EQ(rows.GetPointer()[9], 100.0f);
    rows.SetRow(3, zeVector4<float>(9, 8, 7, 6));
    EXPECT_EQ(rows.GetPointer()[12], 9.0f);
    EXPECT_EQ(rows.GetPointer()[15], 6.0f);

    M4f prod = M4f::IDENTITY * rows;
    EXPECT_EQ(std::memcmp(prod.GetPointer(), rows.GetPointer(), 64), 0);
    M4f ab = rows * cols;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
        {
            float want = 0;
            for (int k = 0; k < 4; k++)
                want += rows[r][k] * cols[k][c];
            EXPECT_FLOAT_EQ(ab[r][c], want);
        }

    M4f flagged(false);
    flagged.Init();
    M4f copy(flagged);
    EXPECT_FALSE(copy.Initialized()); // the float 4x4 copy leaves the flag
    EXPECT_EQ(std::memcmp(copy.GetPointer(), M4f::IDENTITY.GetPointer(), 64), 0);
}

TEST(MatrixArrays, ElementsAndFallbackAreZeroMatrices)
{
    zeMatrix4fArray arr(3);
    ASSERT_EQ(arr.Count(), 3u);
    for (int i = -1; i <= 3; i++) // -1 and 3 give the fallback element
        EXPECT_EQ(std::memcmp(arr.Get(i).GetPointer(), M4f::ZERO.GetPointer(), 64), 0) << i;
    arr.Add(M4f::IDENTITY);
    EXPECT_EQ(std::memcmp(arr[3].GetPointer(), M4f::IDENTITY.GetPointer(), 64), 0);

    zeMatrix2dArray arr2(2);
    EXPECT_TRUE(arr2[1] == M2d::ZERO);
    EXPECT_TRUE(arr2.Get(5) == M2d::ZERO);
}
