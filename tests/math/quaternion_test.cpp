// Quaternion constants and rotations; the dense matrix and vector.
#include "math/zeDenseMatrix.h"
#include "math/zeQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

const double kPi = 3.14159265358979323846;

void ExpectQuaternion(const zeQuaternion<double>& q, double w, double x, double y, double z,
                      double tolerance = 1e-12)
{
    EXPECT_NEAR(q.W(), w, tolerance);
    EXPECT_NEAR(q.X(), x, tolerance);
    EXPECT_NEAR(q.Y(), y, tolerance);
    EXPECT_NEAR(q.Z(), z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const zeQuaternion<double>& a, const zeQuaternion<double>& b)
{
    double sign = a.Dot(b) < 0.0 ? -1.0 : 1.0;
    ExpectQuaternion(a, sign * b.W(), sign * b.X(), sign * b.Y(), sign * b.Z());
}

zeVector3<double> Unit(double x, double y, double z)
{
    zeVector3<double> v(x, y, z);
    v.Normalize();
    return v;
}

} // namespace

TEST(Quaternion, Constants)
{
    ExpectQuaternion(zeQuaternion<double>::IDENTITY, 1, 0, 0, 0, 0);
    ExpectQuaternion(zeQuaternion<double>::ZERO, 0, 0, 0, 0, 0);
    EXPECT_EQ(zeQuaternion<float>::IDENTITY[0], 1.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(zeQuaternion<float>::IDENTITY[i], 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zeQuaternion<float>::ZERO[i], 0.0f);
    const int next[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(zeQuaternion<float>::ms_iNext[i], next[i]);
        EXPECT_EQ(zeQuaternion<double>::ms_iNext[i], next[i]);
    }
}

TEST(Quaternion, RotationMatrixRoundTrip)
{
    // Small turns take the trace branch; half turns about each axis take the
    // branch of the largest diagonal entry, one per axis.
    struct Case
    {
        const char* name;
        zeVector3<double> axis;
        double angle;
    };
    const Case cases[] = {
        {"none", Unit(0, 0, 1), 0.0},
        {"small", Unit(1, 2, 3), 0.3},
        {"half turn x", Unit(1, 0, 0), kPi},
        {"half turn y", Unit(0, 1, 0), kPi},
        {"half turn z", Unit(0, 0, 1), kPi},
        {"large, x dominant", Unit(3, 1, -1), 2.9},
        {"large, y dominant", Unit(-0.5, 2, 0.3), 3.0},
        {"large, z dominant", Unit(0.2, -0.4, -3), 2.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeQuaternion<double> q;
        q.FromAxisAngle(c.axis, c.angle);
        double m[9];
        q.ToRotationMatrix(m);
        zeQuaternion<double> back;
        back.FromRotationMatrix(m);
        ExpectSameRotation(back, q);
        EXPECT_NEAR(back.Length(), 1.0, 1e-12);

        // The matrix is a rotation about the axis: it keeps the axis.
        zeVector3<double> kept = q.Rotate(c.axis);
        EXPECT_NEAR((kept - c.axis).Length(), 0.0, 1e-12);
    }

    // A quarter turn about z takes x to y (counter-clockwise, column vectors).
    zeQuaternion<double> quarter;
    quarter.FromAxisAngle(zeVector3<double>(0, 0, 1), 0.5 * kPi);
    zeVector3<double> y = quarter.Rotate(zeVector3<double>(1, 0, 0));
    EXPECT_NEAR(y.X(), 0.0, 1e-12);
    EXPECT_NEAR(y.Y(), 1.0, 1e-12);
    EXPECT_NEAR(y.Z(), 0.0, 1e-12);

    zeVector3<double> axis;
    double angle = 0;
    quarter.ToAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 0.5 * kPi, 1e-12);
    EXPECT_NEAR(axis.Z(), 1.0, 1e-12);
}

TEST(Quaternion, SlerpEnds)
{
    zeQuaternion<double> p, q, r;
    p.FromAxisAngle(Unit(1, 1, 0), 0.4);
    q.FromAxisAngle(Unit(0, 1, 2), 2.0);

    ExpectQuaternion(r.Slerp(0.0, p, q), p.W(), p.X(), p.Y(), p.Z());
    ExpectQuaternion(r.Slerp(1.0, p, q), q.W(), q.X(), q.Y(), q.Z());

    // Halfway between no turn and a quarter turn about z is an eighth turn.
    zeQuaternion<double> quarter, eighth;
    quarter.FromAxisAngle(zeVector3<double>(0, 0, 1), 0.5 * kPi);
    eighth.FromAxisAngle(zeVector3<double>(0, 0, 1), 0.25 * kPi);
    ExpectSameRotation(r.Slerp(0.5, zeQuaternion<double>::IDENTITY, quarter), eighth);

    // -q is the same rotation as q: the shorter arc is taken, the ends hold.
    ExpectSameRotation(r.Slerp(1.0, p, -q), q);
    ExpectSameRotation(r.Slerp(0.5, zeQuaternion<double>::IDENTITY, -quarter), eighth);

    // Nearly equal ends, and ends that are the same rotation with opposite signs.
    zeQuaternion<double> near;
    near.FromAxisAngle(Unit(1, 1, 0), 0.4 + 1e-10);
    ExpectSameRotation(r.Slerp(1.0, p, near), near);
    ExpectSameRotation(r.Slerp(0.5, p, -p), p);

    // Degenerate input stays defined.
    ExpectQuaternion(zeQuaternion<double>::ZERO.Inverse(), 0, 0, 0, 0, 0);
    zeQuaternion<double> zero = zeQuaternion<double>::ZERO;
    EXPECT_EQ(zero.Normalize(), 0.0);
    ExpectQuaternion(zero, 0, 0, 0, 0, 0);
}

TEST(DenseMatrix, OwnsItsStorage)
{
    // Objects without storage release nothing.
    {
        zeDVector<double> v;
        zeDMatrix<float> m;
        EXPECT_EQ(v.GetSize(), 0);
        EXPECT_EQ(m.GetQuantity(), 0);
    }

    zeDMatrix<double> m(2, 3);
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetColumns(), 3);
    EXPECT_EQ(m(1, 2), 0.0);
    m[1][2] = 5.0;
    m(0, 1) = 2.0;
    zeDMatrix<double> copy(m);
    m(1, 2) = 7.0;
    EXPECT_EQ(copy[1][2], 5.0);
    EXPECT_EQ(copy(0, 1), 2.0);

    zeDMatrix<double> assigned(4, 4);
    assigned = copy;
    EXPECT_EQ(assigned.GetRows(), 2);
    EXPECT_EQ(assigned(1, 2), 5.0);

    m.Deallocate();
    m.Deallocate(); // a second release finds nothing
    EXPECT_EQ(m.GetQuantity(), 0);
    zeDMatrix<double> negative(-2, 3);
    EXPECT_EQ(negative.GetQuantity(), 0);

    zeDVector<float> v(3);
    v[2] = 1.5f;
    zeDVector<float> w;
    w = v;
    v.SetSize(1);
    EXPECT_EQ(w.GetSize(), 3);
    EXPECT_EQ(w[2], 1.5f);
    EXPECT_EQ(v[0], 0.0f);
}
