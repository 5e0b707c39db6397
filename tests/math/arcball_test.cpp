// Arc-ball: window positions onto the sphere and drags into rotations.
#include "math/zeArcBall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

const float kHalfSqrt2 = 0.70710678f;

void ExpectTuple(const Tuple3f_t& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

void ExpectTuple(const Tuple4f_t& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-6f);
    EXPECT_NEAR(q.y, y, 1e-6f);
    EXPECT_NEAR(q.z, z, 1e-6f);
    EXPECT_NEAR(q.w, w, 1e-6f);
}

} // namespace

TEST(ArcBall, MapsWindowOntoUnitSphere)
{
    const ArcBall_t ball(101.0f, 101.0f);
    struct Case
    {
        float px, py;
        float x, y, z;
    };
    const Case cases[] = {
        {50, 50, 0, 0, 1},                      // centre: front of the sphere
        {0, 50, -1, 0, 0},                      // left edge
        {100, 50, 1, 0, 0},                     // right edge
        {50, 0, 0, 1, 0},                       // top: y points up
        {75, 50, 0.5f, 0, 0.8660254f},          // inside the circle
        {0, 0, -kHalfSqrt2, kHalfSqrt2, 0},     // corner: outside, onto the rim
        {100, 100, kHalfSqrt2, -kHalfSqrt2, 0}, // opposite corner
        {-100, 50, -1, 0, 0},                   // outside the window
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pixel " << c.px << ", " << c.py);
        Tuple3f_t r;
        ball._mapToSphere(Tuple2f_t{c.px, c.py}, r);
        ExpectTuple(r, c.x, c.y, c.z);
        EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z, 1.0f, 1e-6f);
    }
}

TEST(ArcBall, DragGivesRotationFromClickPosition)
{
    ArcBall_t ball(101.0f, 101.0f);
    Tuple4f_t q{9, 9, 9, 9};

    // Before any click the start vector is zero: no rotation.
    ball.drag(Tuple2f_t{100, 50}, &q);
    ExpectTuple(q, 0, 0, 0, 0);

    // From the front to the right edge is a quarter turn about y; the quaternion
    // turns by twice that, half a turn.
    ball.click(Tuple2f_t{50, 50});
    ball.drag(Tuple2f_t{100, 50}, &q);
    ExpectTuple(q, 0, 1, 0, 0);

    // Each drag is measured from the click, not from the previous drag.
    ball.drag(Tuple2f_t{75, 50}, &q);
    ExpectTuple(q, 0, 0.5f, 0, 0.8660254f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);

    // Back at the click position: the zero quaternion, not the identity.
    ball.drag(Tuple2f_t{50, 50}, &q);
    ExpectTuple(q, 0, 0, 0, 0);

    // Without a rotation only the end vector moves.
    q = Tuple4f_t{7, 7, 7, 7};
    ball.drag(Tuple2f_t{0, 50}, nullptr);
    ExpectTuple(ball.endVector, -1, 0, 0);
    ExpectTuple(ball.startVector, 0, 0, 1);
    ExpectTuple(q, 7, 7, 7, 7);

    // Opposite points on the rim have no common perpendicular.
    ball.click(Tuple2f_t{0, 50});
    ball.drag(Tuple2f_t{100, 50}, &q);
    ExpectTuple(q, 0, 0, 0, 0);
}

TEST(ArcBall, DegenerateWindowSizesStayFinite)
{
    const float sizes[] = {1.0f, 0.5f, 0.0f, -10.0f};
    for (float size : sizes)
    {
        SCOPED_TRACE(size);
        ArcBall_t ball(size, size);
        EXPECT_TRUE(std::isfinite(ball.widthFactor));
        EXPECT_TRUE(std::isfinite(ball.heightFactor));
        Tuple4f_t q;
        ball.click(Tuple2f_t{0, 0});
        ball.drag(Tuple2f_t{3, 4}, &q);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                    std::isfinite(q.w));
    }
    const ArcBall_t empty;
    EXPECT_EQ(empty.widthFactor, 0.0f);
    EXPECT_EQ(empty.heightFactor, 0.0f);
    ExpectTuple(empty.startVector, 0, 0, 0);
    ExpectTuple(empty.endVector, 0, 0, 0);
}
