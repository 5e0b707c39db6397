// Curves: differential geometry, arc length and its inverse, sampling, and the
// multiple-segment bookkeeping, on test curves with analytic derivatives.
#include "math/zeMultipleCurve.h"
#include "math/zeSingleCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

const double kPi = 3.14159265358979323846;

// Circle of radius r about the origin, counter-clockwise for sense 1, clockwise
// for sense -1.
template <class T>
class Circle : public zeSingleCurve2<T>
{
public:
    // The time interval is one full turn for either sense, since the sense only flips the sign of
    // the angle.
    Circle(T r, T sense) : zeSingleCurve2<T>(T(0), T(2 * kPi)), m_r(r), m_s(sense) {}
    zeVector2<T> GetPosition(T t) const override
    {
        return zeVector2<T>(m_r * std::cos(m_s * t), m_r * std::sin(m_s * t));
    }
    zeVector2<T> GetFirstDerivative(T t) const override
    {
        return zeVector2<T>(-m_s * m_r * std::sin(m_s * t), m_s * m_r * std::cos(m_s * t));
    }
    // Differentiating twice brings out the factor m_s * m_s, which is 1 only for a sense of 1 or
    // -1; any other value would make this and the third derivative wrong.
    zeVector2<T> GetSecondDerivative(T t) const override { return GetPosition(t) * T(-1); }
    zeVector2<T> GetThirdDerivative(T t) const override { return GetFirstDerivative(t) * T(-1); }
    T GetVariation(T, T, const zeVector2<T>*, const zeVector2<T>*) const override { return 0; }

private:
    T m_r, m_s;
};

// A polynomial plane curve (a1 t + a2 t^2 + a3 t^3, b1 t + b2 t^2 + b3 t^3) whose
// variation comes from a function of the interval and is counted.
class Cubic2 : public zeSingleCurve2<double>
{
public:
    // Index 0 holds the coefficient of t, not a constant term, so each curve passes through the
    // origin at t = 0. The array references accept exactly three coefficients per axis.
    Cubic2(const double (&a)[3], const double (&b)[3], double t0 = 0, double t1 = 1)
        : zeSingleCurve2<double>(t0, t1), m_a{a[0], a[1], a[2]}, m_b{b[0], b[1], b[2]}
    {
    }
    zeVector2<double> GetPosition(double t) const override
    {
        return zeVector2<double>(Poly(m_a, t), Poly(m_b, t));
    }
    zeVector2<double> GetFirstDerivative(double t) const override
    {
        return zeVector2<double>(D1(m_a, t), D1(m_b, t));
    }
    zeVector2<double> GetSecondDerivative(double t) const override
    {
        return zeVector2<double>(D2(m_a, t), D2(m_b, t));
    }
    zeVector2<double> GetThirdDerivative(double) const override
    {
        return zeVector2<double>(6 * m_a[2], 6 * m_b[2]);
    }
    // Doubles as a check on the caller: the end points it passes must equal the positions at t0
    // and t1 exactly. The expectations don't stop the function, so the pointers are tested again
    // before they are dereferenced.
    double GetVariation(double t0, double t1, const zeVector2<double>* p0,
                        const zeVector2<double>* p1) const override
    {
        ++variationCalls;
        EXPECT_TRUE(p0 != nullptr && p1 != nullptr);
        if (p0 && p1)
        {
            EXPECT_EQ(*p0, GetPosition(t0));
            EXPECT_EQ(*p1, GetPosition(t1));
        }
        // Calling an empty std::function would throw, so a curve without a variation function
        // reports 0.
        return variation ? variation(t0, t1) : 0.0;
    }

    std::function<double(double, double)> variation;
    // Mutable because GetVariation is const but still has to count its calls.
    mutable int variationCalls = 0;

private:
    // Horner's form with a final factor t: for coefficients 1, 2, 3 at t = 2 it gives ((3 * 2 + 2)
    // * 2 + 1) * 2 = 34, the same as 2 + 8 + 24.
    static double Poly(const double* c, double t) { return ((c[2] * t + c[1]) * t + c[0]) * t; }
    static double D1(const double* c, double t) { return (3 * c[2] * t + 2 * c[1]) * t + c[0]; }
    static double D2(const double* c, double t) { return 6 * c[2] * t + 2 * c[1]; }
    double m_a[3], m_b[3];
};

// A space curve (a1 t + a2 t^2 + a3 t^3, ...) per axis, or the helix
// (cos t, sin t, b t).
class Space3 : public zeSingleCurve3<double>
{
public:
    // The coefficients stay empty here because Eval returns from its helix branch before it reads
    // them.
    static Space3 Helix(double b) { return Space3(true, b, {}); }
    // Needs nine coefficients, three in a row for each axis; Eval indexes them without a size
    // check.
    static Space3 Poly(std::vector<double> coeffs) { return Space3(false, 0, coeffs); }

    zeVector3<double> GetPosition(double t) const override { return Eval(t, 0); }
    zeVector3<double> GetFirstDerivative(double t) const override { return Eval(t, 1); }
    zeVector3<double> GetSecondDerivative(double t) const override { return Eval(t, 2); }
    zeVector3<double> GetThirdDerivative(double t) const override { return Eval(t, 3); }
    // The variation is the width of the interval whatever the end points, so the number of splits
    // can be worked out by hand.
    double GetVariation(double t0, double t1, const zeVector3<double>*,
                        const zeVector3<double>*) const override
    {
        return t1 - t0;
    }

private:
    // Both kinds share the interval 0 to 4 pi, which is two turns of the helix.
    Space3(bool helix, double b, std::vector<double> coeffs)
        : zeSingleCurve3<double>(0, 4 * kPi), m_helix(helix), m_b(b), m_c(coeffs)
    {
    }
    // The order selects the derivative, with 0 for the position itself, and must lie between 0 and
    // 3.
    zeVector3<double> Eval(double t, int order) const
    {
        if (m_helix)
        {
            // The derivatives of cos and sin cycle with period 4.
            const double c[4] = {std::cos(t), -std::sin(t), -std::cos(t), std::sin(t)};
            const double s[4] = {std::sin(t), std::cos(t), -std::sin(t), -std::cos(t)};
            // The height rises linearly, so its first derivative is m_b and the higher ones
            // vanish.
            const double z[4] = {m_b * t, m_b, 0, 0};
            return zeVector3<double>(c[order], s[order], z[order]);
        }
        double v[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // Steps to the three coefficients of this axis: for {1, 0, 0, -2, 0, 0, 3, 0, 0}, axis
            // 1 starts at index 3 and gives -2t.
            const double* k = &m_c[3 * axis];
            // One row per derivative order and one column per coefficient; each row is the
            // derivative of the row above it, so summing the chosen row gives the value.
            const double terms[4][3] = {{k[0] * t, k[1] * t * t, k[2] * t * t * t},
                                        {k[0], 2 * k[1] * t, 3 * k[2] * t * t},
                                        {0, 2 * k[1], 6 * k[2] * t},
                                        {0, 0, 6 * k[2]}};
            v[axis] = terms[order][0] + terms[order][1] + terms[order][2];
        }
        return zeVector3<double>(v[0], v[1], v[2]);
    }
    bool m_helix;
    double m_b;
    std::vector<double> m_c;
};

// A tolerance of 0 demands exact equality, which the tests use where a zero vector is expected.
void ExpectVector(const zeVector2<double>& v, double x, double y, double tol = 1e-12)
{
    EXPECT_NEAR(v.X(), x, tol);
    EXPECT_NEAR(v.Y(), y, tol);
}

void ExpectVector(const zeVector3<double>& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.X(), x, tol);
    EXPECT_NEAR(v.Y(), y, tol);
    EXPECT_NEAR(v.Z(), z, tol);
}

} // namespace

TEST(CurveGeometry, CircleCurvatureIsSignedInverseRadius)
{
    const double times[] = {0.0, 0.7, 2.0, 4.5};
    for (double sense : {1.0, -1.0})
    {
        Circle<double> circle(2.0, sense);
        // The float instance checks the same template in single precision, hence the wider
        // tolerance.
        Circle<float> circlef(2.0f, float(sense));
        for (double t : times)
        {
            SCOPED_TRACE(testing::Message() << "sense " << sense << ", t " << t);
            // For radius 2 the curvature is 1/2, and the direction of travel gives its sign.
            EXPECT_NEAR(circle.GetCurvature(t), 0.5 * sense, 1e-12);
            EXPECT_NEAR(circlef.GetCurvature(float(t)), 0.5f * float(sense), 1e-6f);
            EXPECT_NEAR(circle.GetSpeed(t), 2.0, 1e-12);

            // The normal is the tangent turned clockwise: outward for a
            // counter-clockwise circle, inward for a clockwise one.
            zeVector2<double> outward = circle.GetPosition(t) * 0.5;
            zeVector2<double> normal = circle.GetNormal(t);
            ExpectVector(normal, sense * outward.X(), sense * outward.Y());

            zeVector2<double> p, tangent, n;
            circle.GetFrame(t, p, tangent, n);
            EXPECT_EQ(p, circle.GetPosition(t));
            // The tangent is the outward direction turned a quarter turn counter-clockwise, times
            // the sense. At t = 0 it is (0, 1) for sense 1 and (0, -1) for sense -1.
            ExpectVector(tangent, -sense * outward.Y(), sense * outward.X());
            EXPECT_EQ(n, normal);
        }
        EXPECT_NEAR(circle.GetTotalLength(), 4 * kPi, 1e-12);
    }
}

TEST(CurveGeometry, HelixCurvatureTorsionAndFrame)
{
    // A negative b makes the helix left-handed, which flips the sign of the torsion but not of the
    // curvature. For b = 2 they are 2/5 and 1/5.
    for (double b : {0.5, 2.0, -1.0})
    {
        SCOPED_TRACE(b);
        Space3 helix = Space3::Helix(b);
        // The helix's constant speed, the length of (-sin t, cos t, b). It normalises the tangent
        // and, times the interval 4 pi, gives the total length.
        const double k = std::sqrt(1 + b * b);
        for (double t : {0.0, 1.0, 5.5})
        {
            EXPECT_NEAR(helix.GetCurvature(t), 1 / (1 + b * b), 1e-12);
            EXPECT_NEAR(helix.GetTorsion(t), b / (1 + b * b), 1e-12);
        }
        zeVector3<double> p, tangent, normal, binormal;
        helix.GetFrame(0.0, p, tangent, normal, binormal);
        ExpectVector(p, 1, 0, 0);
        ExpectVector(tangent, 0, 1 / k, b / k);
        ExpectVector(normal, -1, 0, 0); // towards the axis
        // The binormal is tangent cross normal: (0, 1/k, b/k) x (-1, 0, 0) = (0, -b/k, 1/k).
        ExpectVector(binormal, 0, -b / k, 1 / k);
        // The single getters must agree exactly with the vectors from GetFrame, not just within a
        // tolerance.
        EXPECT_EQ(helix.GetTangent(0.0), tangent);
        EXPECT_EQ(helix.GetNormal(0.0), normal);
        EXPECT_EQ(helix.GetBinormal(0.0), binormal);
        EXPECT_NEAR(helix.GetTotalLength(), 4 * kPi * k, 1e-10);
    }
}

TEST(CurveGeometry, StraightAndStationaryPoints)
{
    // A straight line has no bend and no twist; only its tangent is defined.
    Space3 line = Space3::Poly({1, 0, 0, -2, 0, 0, 3, 0, 0});
    EXPECT_EQ(line.GetCurvature(0.3), 0.0);
    EXPECT_EQ(line.GetTorsion(0.3), 0.0);
    // The tolerance of 0 rules out a NaN or a rounding remainder from normalising a vector without
    // length.
    ExpectVector(line.GetNormal(0.3), 0, 0, 0, 0);
    ExpectVector(line.GetBinormal(0.3), 0, 0, 0, 0);
    // Speeding up along a line keeps the acceleration parallel to the velocity.
    Space3 faster = Space3::Poly({1, 1, 0, 1, 1, 0, 0, 0, 0});
    // At t = 0.5 velocity and acceleration are both (2, 2, 0), so their cross product vanishes
    // although the curve accelerates.
    EXPECT_NEAR(faster.GetCurvature(0.5), 0.0, 1e-12);
    ExpectVector(faster.GetNormal(0.5), 0, 0, 0, 0);

    Cubic2 line2({1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line2.GetCurvature(0.5), 0.0);
    const double h = std::sqrt(0.5);
    // In the plane the normal follows from the tangent alone, so unlike in space it exists without
    // any bend: (h, h) turned clockwise is (h, -h).
    ExpectVector(line2.GetNormal(0.5), h, -h); // still the tangent turned clockwise

    // (t^3, t^2) stops at t = 0: zero speed, zero tangent, curvature 0.
    Cubic2 cusp({0, 0, 1}, {0, 1, 0});
    // The first derivative (3t^2, 2t) is zero at t = 0, so neither the tangent nor the curvature
    // can be had by dividing by the speed.
    EXPECT_EQ(cusp.GetSpeed(0.0), 0.0);
    ExpectVector(cusp.GetTangent(0.0), 0, 0, 0);
    ExpectVector(cusp.GetNormal(0.0), 0, 0, 0);
    EXPECT_EQ(cusp.GetCurvature(0.0), 0.0);
    Space3 cusp3 = Space3::Poly({0, 0, 1, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(cusp3.GetCurvature(0.0), 0.0);
    EXPECT_EQ(cusp3.GetTorsion(0.0), 0.0);
}

TEST(SingleCurve, ArcLengthAndTimeForLength)
{
    // The parabola (t, t^2) on [0, 1]; its x is its time.
    Cubic2 parabola({1, 0, 0}, {0, 1, 0});
    // Closed form of the integral of sqrt(1 + 4t^2) from 0 to 1, about 1.479.
    const double total = (2 * std::sqrt(5.0) + std::asinh(2.0)) / 4;
    EXPECT_NEAR(parabola.GetTotalLength(), total, 1e-10);
    EXPECT_EQ(parabola.GetLength(0.4, 0.4), 0.0);

    // Lengths at or beyond either end must give the end time exactly; the checks allow no
    // tolerance, whatever the iteration would reach.
    EXPECT_EQ(parabola.GetTime(0.0, 32, 1e-9), 0.0);
    EXPECT_EQ(parabola.GetTime(-1.0, 32, 1e-9), 0.0);
    EXPECT_EQ(parabola.GetTime(total + 1, 32, 1e-9), 1.0);
    EXPECT_EQ(parabola.GetTime(parabola.GetTotalLength(), 32, 1e-9), 1.0);
    for (double t : {0.1, 0.5, 0.93})
    {
        SCOPED_TRACE(t);
        // A round trip: the length up to t is turned back into a time, which must be t again.
        EXPECT_NEAR(parabola.GetTime(parabola.GetLength(0, t), 32, 1e-12), t, 1e-10);
    }
    // Without iterations the guess is the time in proportion to the length.
    parabola.SetTimeInterval(0.0, 1.0);
    // The parabola starts slowly, so a converged search for a quarter of the length would end near
    // 0.34; the plain 0.25 shows that no iteration ran.
    EXPECT_NEAR(parabola.GetTime(0.25 * total, 0, 1e-9), 0.25, 1e-12);

    // A curve that stops (the cusp of (t^3, t^2) at 0 on [-1, 1]) still yields a
    // finite time.
    Cubic2 cusp({0, 0, 1}, {0, 1, 0}, -1.0, 1.0);
    // The curve is symmetric about t = 0, so half its length ends exactly at the cusp. The
    // proportional guess also lands there, where the speed is zero.
    double half = cusp.GetTotalLength() * 0.5;
    double t = cusp.GetTime(half, 32, 1e-9);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_NEAR(t, 0.0, 1e-6);

    Space3 helix = Space3::Helix(1.0);
    // With b = 1 the speed is sqrt(2) throughout, so a length of 3 * sqrt(2) is reached at t = 3.
    EXPECT_NEAR(helix.GetTime(std::sqrt(2.0) * 3.0, 32, 1e-12), 3.0, 1e-10);
}

TEST(CurveSampling, ByTimeAndByLength)
{
    Cubic2 parabola({1, 0, 0}, {0, 1, 0});

    // Each sampling call puts a new array in this pointer. The test owns it and must release it
    // with delete[] before the next call overwrites the pointer.
    zeVector2<double>* points = nullptr;
    parabola.SubdivideByTime(2, points);
    ExpectVector(points[0], 0, 0);
    ExpectVector(points[1], 1, 1);
    delete[] points;

    // Five points leave four gaps of 0.25 in time; point 2 is (0.5, 0.25).
    parabola.SubdivideByTime(5, points);
    for (int i = 0; i < 5; ++i)
        ExpectVector(points[i], 0.25 * i, 0.0625 * i * i);
    delete[] points;

    // Equal arc-length steps; the x of each point is its time.
    const int quantity = 6;
    // The points include both ends, so there is one gap fewer than points: about 1.479 / 5 = 0.296
    // each.
    const double step = parabola.GetTotalLength() / (quantity - 1);
    parabola.SubdivideByLength(quantity, points);
    for (int i = 0; i < quantity; ++i)
        EXPECT_NEAR(parabola.GetLength(0, points[i].X()), i * step, 1e-6) << i;
    delete[] points;

    // A single point lies at the start; no points give an empty array.
    parabola.SubdivideByTime(1, points);
    ExpectVector(points[0], 0, 0);
    delete[] points;
    parabola.SubdivideByLength(1, points);
    ExpectVector(points[0], 0, 0);
    delete[] points;
    parabola.SubdivideByTime(0, points);
    delete[] points;
    // A negative count behaves like 0; passed on as an array size it would make new[] throw.
    parabola.SubdivideByTime(-4, points);
    delete[] points;

    // An empty interval repeats its one point.
    parabola.SetTimeInterval(0.5, 0.5);
    parabola.SubdivideByTime(3, points);
    for (int i = 0; i < 3; ++i)
        ExpectVector(points[i], 0.5, 0.25);
    delete[] points;

    Space3 helix = Space3::Helix(1.0);
    zeVector3<double>* points3 = nullptr;
    helix.SubdivideByTime(3, points3);
    // After two full turns the point is above the start again, at height 4 pi.
    ExpectVector(points3[2], 1, 0, 4 * kPi);
    delete[] points3;
    helix.SubdivideByLength(3, points3);
    // The speed is constant, so the middle by length is also the middle by time, one turn up at t
    // = 2 pi.
    ExpectVector(points3[1], 1, 0, 2 * kPi, 1e-6);
    delete[] points3;
}

TEST(CurveSampling, ByVariationPointCounts)
{
    struct Case
    {
        const char* name;
        std::function<double(double, double)> variation;
        double minVariation;
        int maxLevel;
        std::vector<double> times; // of the points, in order
        int variationCalls;
    };
    auto always = [](double, double) { return 1.0; };
    auto width = [](double t0, double t1) { return t1 - t0; };
    // Only the intervals around t = 0.1 vary.
    auto around = [](double t0, double t1) { return t0 < 0.1 && 0.1 < t1 ? 1.0 : 0.0; };
    // Intervals at the deepest level are not measured. With level 3 and constant variation, 1 + 2
    // + 4 = 7 intervals are measured and 8 remain, giving 9 points. In the uneven row only the
    // halves containing 0.1 split, so 5 are measured: three that split and two that don't.
    const Case cases[] = {
        {"level 0: only the ends", always, 0.5, 0, {0, 1}, 0},
        {"negative level", always, 0.5, -2, {0, 1}, 0},
        {"always varies", always, 0.5, 3, {0, .125, .25, .375, .5, .625, .75, .875, 1}, 7},
        {"equal to the minimum: no split", always, 1.0, 5, {0, 1}, 1},
        {"by width", width, 0.3, 10, {0, .25, .5, .75, 1}, 7},
        {"uneven", around, 0.5, 3, {0, .125, .25, .5, 1}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A straight line with x = t, so the x of each sampled point shows the time it was taken
        // at.
        Cubic2 line({1, 0, 0}, {0, 0, 0});
        line.variation = c.variation;
        int quantity = -1;
        zeVector2<double>* points = nullptr;
        line.SubdivideByVariation(c.minVariation, c.maxLevel, quantity, points);
        // Stops the test on a wrong count, because the loop below indexes the expected times by
        // quantity.
        ASSERT_EQ(quantity, int(c.times.size()));
        for (int i = 0; i < quantity; ++i)
            ExpectVector(points[i], c.times[i], 0);
        // Pins the number of evaluations too, so measuring an interval twice or measuring at the
        // last level would show.
        EXPECT_EQ(line.variationCalls, c.variationCalls);
        delete[] points;
    }

    // The three-dimensional form; this curve's variation is the interval's width.
    Space3 helix = Space3::Helix(0.0);
    int quantity = 0;
    zeVector3<double>* points = nullptr;
    helix.SubdivideByVariation(kPi, 4, quantity, points);
    ASSERT_EQ(quantity, 5);
    for (int i = 0; i < quantity; ++i)
        ExpectVector(points[i], std::cos(i * kPi), 0, 0);
    delete[] points;
}

namespace
{

// Three straight keys over the key times 0, 1, 3, 4: key i runs from its start
// point along direction d[i], with local arc length c[i] (s + s^2 / 2).
class Keys : public zeMultipleCurve2<double>
{
public:
    struct Call
    {
        int key;
        double s0, s1;
        zeVector2<double> A, B;
    };

    // The array must hold one more time than there are segments.
    explicit Keys(double* times, int segments = 3) : zeMultipleCurve2<double>(segments, times) {}

    // Adds up the full lengths of the earlier keys, then the part of the current one. At t = 3.5
    // that is (1.5, 0) + (0, 8) + (-0.3125, 0) = (1.1875, 8).
    zeVector2<double> GetPosition(double t) const override
    {
        int key;
        double s;
        GetKeyInfo(t, key, s);
        zeVector2<double> p(0, 0);
        for (int i = 0; i < key; ++i)
            p += Dir(i) * Arc(i, m_afTime[i + 1] - m_afTime[i]);
        return p + Dir(key) * Arc(key, s);
    }
    zeVector2<double> GetFirstDerivative(double t) const override
    {
        int key;
        double s;
        GetKeyInfo(t, key, s);
        return Dir(key) * GetKeySpeed(key, s);
    }
    zeVector2<double> GetSecondDerivative(double t) const override
    {
        int key;
        double s;
        GetKeyInfo(t, key, s);
        return Dir(key) * kC[key];
    }
    zeVector2<double> GetThirdDerivative(double) const override { return zeVector2<double>(0, 0); }

    // The derivative of Arc with respect to s. Speed, length and position have to stay consistent,
    // because the tests compare integrated speeds with these lengths.
    double GetKeySpeed(int key, double s) const override { return kC[key] * (1 + s); }
    double GetKeyLength(int key, double s0, double s1) const override
    {
        return Arc(key, s1) - Arc(key, s0);
    }
    // Records its arguments so that a test can check the order, local times and chord of each
    // call. The result differs per key: 1, 2 and 3.
    double GetKeyVariation(int key, double s0, double s1, const zeVector2<double>& A,
                           const zeVector2<double>& B) const override
    {
        calls.push_back(Call{key, s0, s1, A, B});
        return 1.0 + key;
    }

    double Arc(int key, double s) const { return kC[key] * (s + 0.5 * s * s); }
    // Unit vectors, so arc lengths along a key equal distances. There are entries for keys 0 to 2
    // only, as in kC, which limits a curve to three segments.
    static zeVector2<double> Dir(int key)
    {
        const double d[3][2] = {{1, 0}, {0, 1}, {-1, 0}};
        return zeVector2<double>(d[key][0], d[key][1]);
    }

    static constexpr double kC[3] = {1.0, 2.0, 0.5};
    mutable std::vector<Call> calls;
};

// The keys are 1, 2 and 1 wide, so mixing up a key's index with its start time, or assuming equal
// widths, gives wrong results.
double* NewTimes()
{
    return new double[4]{0.0, 1.0, 3.0, 4.0};
}

} // namespace

TEST(MultipleCurve, KeyLookup)
{
    Keys curve(NewTimes());
    EXPECT_EQ(curve.GetSegments(), 3);
    EXPECT_EQ(curve.GetMinTime(), 0.0);
    EXPECT_EQ(curve.GetMaxTime(), 4.0);
    struct Case
    {
        double t;
        int key;
        double dt;
    };
    // Times outside the range are clamped to the ends. The last key time has no later key, so 4
    // stays in key 2 with the full local time 1.
    const Case cases[] = {
        {-1, 0, 0}, {0, 0, 0}, {0.5, 0, 0.5}, {1, 1, 0}, // inner key time: the later key
        {2, 1, 1},  {3, 2, 0}, {3.5, 2, 0.5}, {4, 2, 1}, {9, 2, 1},
    };
    for (const Case& c : cases)
    {
        int key = -1;
        double dt = -1;
        curve.GetKeyInfo(c.t, key, dt);
        EXPECT_EQ(key, c.key) << c.t;
        EXPECT_EQ(dt, c.dt) << c.t;
    }

    // A single key that doesn't start at time 0: local time is t - 2, so the local 1.5 used below
    // corresponds to the global time 3.5.
    Keys one(new double[2]{2.0, 5.0}, 1);
    for (double t : {0.0, 2.0, 3.5, 5.0, 6.0})
    {
        int key = -1;
        double dt;
        one.GetKeyInfo(t, key, dt);
        EXPECT_EQ(key, 0);
    }
    EXPECT_NEAR(one.GetTotalLength(), one.Arc(0, 3.0), 1e-12);
    EXPECT_NEAR(one.GetTime(one.Arc(0, 1.5), 32, 1e-12), 3.5, 1e-10);
}

TEST(MultipleCurve, LengthAndTimeForLength)
{
    Keys curve(NewTimes());
    // From kC * (w + w^2 / 2) with widths 1, 2, 1: 1 * 1.5, 2 * 4 and 0.5 * 1.5, together 10.25.
    const double keyLength[3] = {1.5, 8.0, 0.75};
    const double total = 10.25;
    EXPECT_NEAR(curve.GetTotalLength(), total, 1e-12);
    EXPECT_NEAR(curve.GetLength(0, 4), keyLength[0] + keyLength[1] + keyLength[2], 1e-12);
    // Tail of key 0, key 1 whole, head of key 2.
    EXPECT_NEAR(curve.GetLength(0.5, 3.5),
                curve.GetKeyLength(0, 0.5, 1) + keyLength[1] + curve.GetKeyLength(2, 0, 0.5),
                1e-12);
    // Both times lie in key 1, which starts at 1, so they become local 0.5 and 1.5 and no other
    // key contributes.
    EXPECT_NEAR(curve.GetLength(1.5, 2.5), curve.GetKeyLength(1, 0.5, 1.5), 1e-12);
    EXPECT_EQ(curve.GetLength(2, 2), 0.0);
    curve.InitializeLength(); // building the caches again keeps the same values
    EXPECT_NEAR(curve.GetTotalLength(), total, 1e-12);

    struct Case
    {
        double length;
        double time;
    };
    // The sums 1.5 and 9.5 are exact in binary, so the boundary cases can be compared without a
    // tolerance.
    const Case ends[] = {
        {0, 0},
        {-3, 0},
        {total, 4},
        {total + 1, 4},
        {keyLength[0], 1.0}, // exactly at a key's end: the next key's start
        {keyLength[0] + keyLength[1], 3.0},
    };
    for (const Case& c : ends)
        EXPECT_EQ(curve.GetTime(c.length, 32, 1e-9), c.time) << c.length;
    // Covers all three keys, with 0.999, 2.9 and 3.95 close to a key's end, where picking the
    // wrong key would show.
    for (double t : {0.25, 0.999, 1.7, 2.9, 3.95})
        EXPECT_NEAR(curve.GetTime(curve.GetLength(0, t), 32, 1e-12), t, 1e-10) << t;

    // The integrand record hands the key to the curve.
    Keys::SpeedData data{&curve, 1};
    EXPECT_EQ(Keys::GetSpeedWithData(0.5, &data), curve.GetKeySpeed(1, 0.5));
    data.Key = 2;
    EXPECT_EQ(Keys::GetSpeedWithData(0.5, &data), 0.75);
    // A concrete kind can measure a key with it.
    EXPECT_NEAR(zeIntegrate1<double>::RombergIntegral(8, 0.0, 2.0, Keys::GetSpeedWithData,
                                                      &(data = Keys::SpeedData{&curve, 1})),
                keyLength[1], 1e-12);
}

TEST(MultipleCurve, VariationAlongTheChord)
{
    Keys curve(NewTimes());
    const zeVector2<double> p0 = curve.GetPosition(0.5);
    const zeVector2<double> p1 = curve.GetPosition(3.5);
    // The chord's slope per unit of time: its end points are 3.5 - 0.5 = 3 apart.
    const zeVector2<double> B = (p1 - p0) * (1.0 / 3.0);
    // Each key gets the chord as A + B * s in its own local time s, so A belongs to the key's
    // start. Key 0 starts before 0.5, which puts its A at p0 - 0.5 * B, beyond the chord's end.
    const double keyTimes[3] = {0, 1, 3};

    // Whole key 1 first, then the tail of key 0 and the head of key 2.
    EXPECT_EQ(curve.GetVariation(0.5, 3.5, nullptr, nullptr), 2.0 + 1.0 + 3.0);
    const struct
    {
        int key;
        double s0, s1;
    } expected[] = {{1, 0, 2}, {0, 0.5, 1}, {2, 0, 0.5}};
    ASSERT_EQ(curve.calls.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const Keys::Call& call = curve.calls[i];
        EXPECT_EQ(call.key, expected[i].key);
        EXPECT_EQ(call.s0, expected[i].s0);
        EXPECT_EQ(call.s1, expected[i].s1);
        // The chord's point at the key's start, and its slope.
        zeVector2<double> A = p0 + B * (keyTimes[call.key] - 0.5);
        ExpectVector(call.A, A.X(), A.Y());
        ExpectVector(call.B, B.X(), B.Y());
    }

    // Given end points are used as they are.
    curve.calls.clear();
    // These points are not on the curve, so the chord shows whether they were used. The slope is
    // (0, 6) over a time of 1, and key 1 starts 0.5 before 1.5, so A is (10, 0) - 0.5 * (0, 6) =
    // (10, -3).
    zeVector2<double> q0(10, 0), q1(10, 6);
    EXPECT_EQ(curve.GetVariation(1.5, 2.5, &q0, &q1), 2.0);
    ASSERT_EQ(curve.calls.size(), 1u);
    ExpectVector(curve.calls[0].A, 10, -3);
    ExpectVector(curve.calls[0].B, 0, 6);

    // An empty interval has a chord that stands still.
    curve.calls.clear();
    // The slope would divide by a time of zero here, so it is 0 instead. The key is still measured
    // once, with A at the curve's own point (1.5, 3).
    curve.GetVariation(2.0, 2.0, nullptr, nullptr);
    ASSERT_EQ(curve.calls.size(), 1u);
    ExpectVector(curve.calls[0].B, 0, 0, 0);
    ExpectVector(curve.calls[0].A, curve.GetPosition(2.0).X(), curve.GetPosition(2.0).Y());
}
