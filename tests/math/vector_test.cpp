// zeVector2/3/4: normalisation, division, byte-wise comparison, barycentric
// weights with their fallbacks, bases, and the vector arrays.
#include "math/zeMathArrays.h"
#include "math/zeVector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

// Pins down the results of the vector templates on small hand-worked inputs, in float, double and
// long, since tolerances, rounding and the value given for a zero divisor depend on the component
// type. The tests share no state: each builds its own vectors, calls one group of operations and
// compares the outcome. Many checks go through operator==, which compares stored bytes, so their
// inputs have exactly representable results; rounded results use a tolerance instead. Degenerate
// input (zero length, parallel vectors, collapsed triangles) has a defined result here, and
// callers see a change to it as changed behaviour.
typedef zeVector2<float> V2f;
typedef zeVector2<double> V2d;
typedef zeVector2<long> V2l;
typedef zeVector3<float> V3f;
typedef zeVector3<double> V3d;
typedef zeVector3<long> V3l;

namespace
{

// Equality here means identical bytes: 0 and -0 differ, and a NaN matches a NaN with the same
// bits. The check is non-fatal, so later ones still run.
template <class V>
void ExpectBits(const V& got, const V& want, const char* what)
{
    EXPECT_TRUE(got == want) << what;
}

} // namespace

TEST(VectorNormalize, TolerancePerTypeAndLongRules)
{
    V3f a(3.0f, 0.0f, 4.0f);
    // Normalize returns the length from before scaling: sqrt(9 + 16) = 5, exact in float. The
    // scaled 0.6 and 0.8 are rounded, hence the looser comparison below.
    EXPECT_EQ(a.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(a.X(), 0.6f);
    EXPECT_EQ(a.Y(), 0.0f);
    EXPECT_FLOAT_EQ(a.Z(), 0.8f);

    // 1e-7 is below the float tolerance (1e-6) but above the double one.
    V3f small(1e-7f, 0.0f, 0.0f);
    EXPECT_EQ(small.Normalize(), 0.0f);
    ExpectBits(small, V3f::ZERO, "float tiny -> zero");
    V3d smalld(1e-7, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(smalld.Normalize(), 1e-7);
    EXPECT_DOUBLE_EQ(smalld.X(), 1.0);

    V2f nan(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    // NaN fails every ordered comparison, so a guard written as length <= tolerance would let it
    // through to the scaling.
    EXPECT_EQ(nan.Normalize(), 0.0f);
    ExpectBits(nan, V2f::ZERO, "NaN -> zero");

    // Integer reciprocals: 1/5 is 0.
    V2l l(3, 4);
    // The returned length is still 5 although the vector becomes (3 * 0, 4 * 0), so a zero long
    // vector after Normalize does not mean it had no length.
    EXPECT_EQ(l.Normalize(), 5);
    ExpectBits(l, V2l(0, 0), "long (3, 4)");
    V2l unit(0, 1);
    EXPECT_EQ(unit.Normalize(), 1);
    ExpectBits(unit, V2l(0, 1), "long (0, 1)");

    EXPECT_TRUE(V3f(0, 0, 0).UnitCross(V3f(1, 2, 3)) == V3f::ZERO);
    // Parallel vectors have a zero cross product, here (12 - 12, 6 - 6, 4 - 4), which has no
    // direction to normalise.
    EXPECT_TRUE(V3f(1, 2, 3).UnitCross(V3f(2, 4, 6)) == V3f::ZERO);
    EXPECT_TRUE(V3f::UNIT_X.Cross(V3f::UNIT_Y) == V3f::UNIT_Z);
    EXPECT_TRUE(V2f(3, 0).UnitPerp() == V2f(0, -1));
}

TEST(VectorDivide, ZeroGivesMaxRealAndLongDividesByIntegerReciprocal)
{
    // The result is the positive maximum whatever the signs or a zero component; -0.0f compares
    // equal to 0 and counts as a zero divisor too.
    struct Case
    {
        V2f v;
        float s;
    } cases[] = {{V2f(1, 2), 0.0f}, {V2f(-1, -2), 0.0f}, {V2f(0, -5), -0.0f}};
    for (const Case& c : cases)
    {
        ExpectBits(c.v / c.s, V2f(FLT_MAX, FLT_MAX), "operator/");
        V2f w = c.v;
        w /= c.s;
        ExpectBits(w, V2f(FLT_MAX, FLT_MAX), "operator/=");
    }
    ExpectBits(V3d(1, -2, 0) / 0.0, V3d(DBL_MAX, DBL_MAX, DBL_MAX), "double");
    // For long the expected value is the 32-bit signed maximum, even where long has 64 bits.
    ExpectBits(V2l(1, -2) / 0L, V2l(2147483647, 2147483647), "long");

    // NaN is not equal to 0, so it misses the zero-divisor case and spreads to both components.
    V2f nan = V2f(1, 2) / std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(nan.X()) && std::isnan(nan.Y()));

    // The reciprocal 1 / 2 truncates to 0 and wipes out both components; 1 and -1 are their own
    // reciprocals and keep them.
    ExpectBits(V2l(10, 20) / 2L, V2l(0, 0), "long / 2");
    ExpectBits(V2l(10, 20) / 1L, V2l(10, 20), "long / 1");
    ExpectBits(V2l(10, 20) / -1L, V2l(-10, -20), "long / -1");
    ExpectBits(V2f(1, 2) / 4.0f, V2f(0.25f, 0.5f), "float / 4");
    ExpectBits(2.0f * V3f(1, 2, 3), V3f(2, 4, 6), "scalar on the left");
}

TEST(VectorCompare, FollowsStoredBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order is not numeric: 1 is stored as 01 00 ... and 256 as 00 01 ..., so the first byte
    // already makes 1 the greater.
    EXPECT_TRUE(V2l(1, 0) > V2l(256, 0)); // little-endian low byte first
    EXPECT_TRUE(V2f(1, 0) > V2f(2, 0));   // 0x3F800000 vs 0x40000000, byte 2 decides
    // Both checks are the reverse of ordinary float comparison: the sign bit separates 0 from -0,
    // and equal NaN bits compare equal.
    EXPECT_TRUE(V2f(0, 0) != V2f(-0.0f, 0));
    EXPECT_TRUE(V2f(nan, 1) == V2f(nan, 1));
    EXPECT_TRUE(V3d(1, 2, 3) == V3d(1, 2, 3));

    // All six operators agree with the sign of CompareArrays.
    V2f pairs[][2] = {{V2f(1, 0), V2f(2, 0)}, {V2f(2, 0), V2f(1, 0)}, {V2f(5, 5), V2f(5, 5)}};
    for (auto& p : pairs)
    {
        int c = p[0].CompareArrays(p[1]);
        EXPECT_EQ(p[0] == p[1], c == 0);
        EXPECT_EQ(p[0] != p[1], c != 0);
        EXPECT_EQ(p[0] < p[1], c < 0);
        EXPECT_EQ(p[0] <= p[1], c <= 0);
        EXPECT_EQ(p[0] > p[1], c > 0);
        EXPECT_EQ(p[0] >= p[1], c >= 0);
    }
}

TEST(VectorBarycentrics, TriangleWithFallbacks)
{
    // Weights on a line are not unique: the fallback uses one edge and gives the third vertex 0.
    // "on a line" uses V0 and V2 (0.75 * 0 + 0.25 * 1 = 0.25), "line scaled by 4" uses V0 and V1
    // (0.5 * 0 + 0.5 * 2 = 1).
    struct Case
    {
        const char* what;
        V2d p, v0, v1, v2;
        double w[3];
    } cases[] = {
        {"inside", V2d(0.25, 0.25), V2d(0, 0), V2d(1, 0), V2d(0, 1), {0.5, 0.25, 0.25}},
        {"at V0", V2d(0, 0), V2d(0, 0), V2d(1, 0), V2d(0, 1), {1, 0, 0}},
        {"large, scaled", V2d(256, 256), V2d(0, 0), V2d(1024, 0), V2d(0, 1024), {0.5, 0.25, 0.25}},
        {"on a line", V2d(0.25, 0), V2d(0, 0), V2d(0.5, 0), V2d(1, 0), {0.75, 0, 0.25}},
        {"line scaled by 4", V2d(1, 0), V2d(0, 0), V2d(2, 0), V2d(4, 0), {0.5, 0.5, 0}},
        {"a point", V2d(3, 3), V2d(1, 1), V2d(1, 1), V2d(1, 1), {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    };
    for (const Case& c : cases)
    {
        // Each true weight lies between 0 and 1, so an entry left unwritten shows up as -9.
        double w[3] = {-9, -9, -9};
        c.p.GetBarycentrics(c.v0, c.v1, c.v2, w);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(w[i], c.w[i], 1e-12) << c.what << " weight " << i;
    }

    float wf[3];
    V2f(5, 5).GetBarycentrics(V2f(1, 1), V2f(1, 1), V2f(1, 1), wf);
    EXPECT_EQ(wf[0], 1.0f / 3.0f);
    long wl[3] = {9, 9, 9};
    V2l(5, 5).GetBarycentrics(V2l(1, 1), V2l(1, 1), V2l(1, 1), wl);
    // 1 / 3 is 0 in integers, so these weights sum to 0 and not to 1.
    EXPECT_EQ(wl[0], 0);
    EXPECT_EQ(wl[1], 0);
    EXPECT_EQ(wl[2], 0);
}

TEST(VectorBarycentrics, TetrahedronWithFallbacks)
{
    // No weights are listed, because several sets can rebuild a point from flat or collinear
    // vertices. A new degenerate row must keep p in the plane or on the line of its vertices, as
    // "flat, large" does with z = 5 throughout, or the rebuilt point cannot match.
    struct Case
    {
        const char* what;
        V3d p, v0, v1, v2, v3;
    } cases[] = {
        {"inside", V3d(0.25, 0.25, 0.25), V3d(1, 0, 0), V3d(0, 1, 0), V3d(0, 0, 1), V3d(0, 0, 0)},
        {"large", V3d(10, 20, 30), V3d(100, 0, 0), V3d(0, 100, 0), V3d(0, 0, 100), V3d(0, 0, 0)},
        {"flat, face 3", V3d(0.2, 0.3, 0), V3d(1, 0, 0), V3d(0, 1, 0), V3d(0, 0, 0),
         V3d(0.25, 0.25, 0)},
        {"flat, face 0", V3d(0.2, 0.3, 0), V3d(0, 0, 0), V3d(1, 0, 0), V3d(0.1, 0.1, 0),
         V3d(0, 1, 0)},
        {"flat, large", V3d(20, 30, 5), V3d(0, 0, 5), V3d(100, 0, 5), V3d(0, 100, 5),
         V3d(30, 30, 5)},
        {"on a line", V3d(0.3, 0, 0), V3d(0, 0, 0), V3d(0.5, 0, 0), V3d(1, 0, 0), V3d(0.2, 0, 0)},
        {"line, V3 at the end", V3d(0.3, 0, 0), V3d(0, 0, 0), V3d(0.5, 0, 0), V3d(0.2, 0, 0),
         V3d(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        double w[4] = {-9, -9, -9, -9};
        c.p.GetBarycentrics(c.v0, c.v1, c.v2, c.v3, w);
        // The weights sum to 1 and rebuild the point from the vertices.
        EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0, 1e-12) << c.what;
        V3d back = c.v0 * w[0] + c.v1 * w[1] + c.v2 * w[2] + c.v3 * w[3];
        EXPECT_NEAR((back - c.p).Length(), 0.0, 1e-9) << c.what;
    }

    double w[4];
    V3d(0.25, 0.25, 0.25)
        .GetBarycentrics(V3d(1, 0, 0), V3d(0, 1, 0), V3d(0, 0, 1), V3d(0, 0, 0), w);
    for (double x : w)
        EXPECT_NEAR(x, 0.25, 1e-15);
    // Flat: the vertex off the chosen face gets weight 0.
    V3d(0.2, 0.3, 0)
        .GetBarycentrics(V3d(1, 0, 0), V3d(0, 1, 0), V3d(0, 0, 0), V3d(0.25, 0.25, 0), w);
    // V3 lies inside the triangle of the other three, which alone give (0.2, 0.3) with weights
    // 0.2, 0.3 and 0.5.
    EXPECT_EQ(w[3], 0.0);

    // Four equal vertices: equal weights, which are 0 in integers.
    float wf[4];
    V3f(1, 2, 3).GetBarycentrics(V3f::ONE, V3f::ONE, V3f::ONE, V3f::ONE, wf);
    for (float x : wf)
        EXPECT_EQ(x, 0.25f);
    long wl[4] = {9, 9, 9, 9};
    V3l one(1, 1, 1);
    V3l(1, 2, 3).GetBarycentrics(one, one, one, one, wl);
    for (long x : wl)
        EXPECT_EQ(x, 0);
}

TEST(VectorBasis, OrthonormalizeAndComplementBases)
{
    // Order matters: u keeps its direction, v loses its part along u, (1, 1, 0) - (1, 0, 0), and w
    // loses its parts along both, leaving (0, 0, 1).
    V3f u(2, 0, 0), v(1, 1, 0), w(1, 1, 1);
    V3f::Orthonormalize(u, v, w);
    EXPECT_TRUE(u == V3f::UNIT_X && v == V3f::UNIT_Y && w == V3f::UNIT_Z);

    V3d basis[3] = {V3d(1, 1, 0), V3d(0, 1, 1), V3d(1, 0, 1)};
    V3d::Orthonormalize(basis);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(basis[i].Dot(basis[j]), i == j ? 1.0 : 0.0, 1e-12);

    // |w.X| >= |w.Y| takes the first branch, also for 0 and 0.
    V3f cu, cv;
    // The branch avoids a zero divisor: for (0, 1, 0) the length taken from X and Z would be 0, so
    // Y and Z are used. In both results cv is w cross cu.
    V3f::GenerateComplementBasis(cu, cv, V3f(0, 0, 1));
    EXPECT_TRUE(cu == V3f(-1, 0, 0) && cv == V3f(0, -1, 0));
    V3f::GenerateComplementBasis(cu, cv, V3f(0, 1, 0));
    EXPECT_TRUE(cu == V3f(0, 0, -1) && cv == V3f(-1, 0, 0));

    V3d gu, gv, gw(1, 2, 3);
    // gw is input and output: it is normalised in place, then gu and gv are built around it.
    V3d::GenerateOrthonormalBasis(gu, gv, gw);
    EXPECT_NEAR(gw.Length(), 1.0, 1e-15);
    EXPECT_NEAR(gu.Dot(gw), 0.0, 1e-15);
    EXPECT_NEAR((gv - gw.Cross(gu)).Length(), 0.0, 1e-15);

    V2f pu, pv(2, 0);
    V2f::GenerateOrthonormalBasis(pu, pv);
    // Here too the second argument is normalised in place, and the first receives its Perp, (x, y)
    // -> (y, -x).
    EXPECT_TRUE(pv == V2f(1, 0) && pu == V2f(0, -1));
    EXPECT_TRUE(V2f(1, 0).Perp() == V2f(0, -1));
    EXPECT_EQ(V2f(1, 0).DotPerp(V2f(0, 1)), 1.0f);
    V2d ou(3, 4), ov(1, 1);
    // ou becomes (0.6, 0.8); ov loses 1.4 times that, leaving (0.16, -0.12), which scales to (0.8,
    // -0.6).
    V2d::Orthonormalize(ou, ov);
    EXPECT_NEAR(ou.Dot(ov), 0.0, 1e-15);
    EXPECT_NEAR(ov.Length(), 1.0, 1e-15);
}

TEST(VectorMeasure, AnglesAndExtremes)
{
    V2f x(1, 0);
    // A zero vector has no direction; its cosine is defined as 0, which makes the angle below a
    // right angle.
    EXPECT_EQ(x.Cosine(V2f(0, 0)), 0.0f);
    EXPECT_EQ(x.Angle(V2f(0, 0)), zeMath<float>::HALF_PI);
    EXPECT_EQ(x.Angle(V2f(-2, 0)), zeMath<float>::PI);
    EXPECT_NEAR(V3d(1, 0, 0).Angle(V3d(1, 1, 0)), zeMath<double>::PI / 4, 1e-15);

    V2f pts[] = {V2f(1, 5), V2f(3, 2), V2f(2, 9)};
    // The starting values lie below every point, so a minimum that took them into account would
    // stay at -1. Extremes are per component: (1, 2) is not one of the points.
    V2f lo(-1, -1), hi(-1, -1);
    V2f::ComputeExtremes(3, pts, lo, hi);
    EXPECT_TRUE(lo == V2f(1, 2) && hi == V2f(3, 9));
    V2f keepLo(7, 7), keepHi(8, 8);
    // With no points or a null array the outputs keep their previous values.
    V2f::ComputeExtremes(0, pts, keepLo, keepHi);
    V2f::ComputeExtremes(3, nullptr, keepLo, keepHi);
    EXPECT_TRUE(keepLo == V2f(7, 7) && keepHi == V2f(8, 8));
}

TEST(VectorObject, CopiesAndStorage)
{
    V2f a(1, 2);
    a.Init();
    V2f b(a);
    EXPECT_TRUE(b.Initialized()); // the 2- and 3-component copies carry the flag
    V2f c(5, 6);
    c = a;
    EXPECT_FALSE(c.Initialized()); // assignment copies components only
    // Equality looks at the components and not at the flag, which differs between these two.
    EXPECT_TRUE(c == a);

    zeVector4<float> q(1, 2, 3, 4);
    q.Init();
    zeVector4<float> r(q);
    // Unlike the smaller vectors, a copied zeVector4 starts without the flag.
    EXPECT_FALSE(r.Initialized());
    EXPECT_EQ(r[3], 4.0f);
    EXPECT_EQ(q.Dot(zeVector4<float>::ONE), 10.0f);

    V3f p(1, 2, 3);
    const float* t = p;
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[2], 3.0f);
    // The conversion points into the vector's own storage, so writing through it changes Y, and
    // the pointer must not outlive p.
    static_cast<float*>(p)[1] = 9.0f;
    EXPECT_EQ(p.Y(), 9.0f);
}

TEST(VectorArrays, KeepAddedComponents)
{
    zeVector3fArray arr;
    arr.Add(V3f(1, 2, 3));
    arr.Add(V3f(4, 5, 6));
    arr.Add(V3f(-7, 8.5f, 0));
    ASSERT_EQ(arr.Count(), 3u);
    EXPECT_TRUE(arr[0] == V3f(1, 2, 3));
    EXPECT_TRUE(arr[1] == V3f(4, 5, 6));
    EXPECT_TRUE(arr[2] == V3f(-7, 8.5f, 0));
    // Removal closes the gap, so the element at index 2 moves to 1 and indices held past the
    // removed one go stale.
    arr.Remove(1);
    EXPECT_TRUE(arr[1] == V3f(-7, 8.5f, 0));

    zeVector3iArray faces;
    faces.Add(V3l(0, 1, 2));
    zeVector3iArray copy(faces);
    EXPECT_TRUE(copy[0] == V3l(0, 1, 2));
}
