/*
 * Turns two pointer positions into a rotation quaternion. setBounds() fixes the pixel scale,
 * click() stores the first sphere point, and drag() stores the second and combines both. Bounds
 * must therefore be set before click(), and each drag is measured from the last click, not from
 * the previous drag.
 */
#include "math/zeArcBall.h"

#include <cmath>

namespace
{

const float kEpsilon = 1.0e-5f;

// result may be the same object as a or b.
void Vector3fCross(Tuple3f_t& result, const Tuple3f_t& a, const Tuple3f_t& b)
{
    Tuple3f_t r;
    r.x = a.y * b.z - a.z * b.y;
    r.y = a.z * b.x - a.x * b.z;
    r.z = a.x * b.y - a.y * b.x;
    result = r;
}

float Vector3fDot(const Tuple3f_t& a, const Tuple3f_t& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Vector3fLengthSquared(const Tuple3f_t& a)
{
    return a.x * a.x + a.y * a.y + a.z * a.z;
}

float Vector3fLength(const Tuple3f_t& a)
{
    return std::sqrt(Vector3fLengthSquared(a));
}

// 1 / ((size - 1) / 2), or 0 where the window has no extent on that axis.
float BoundFactor(float size)
{
    float half = (size - 1.0f) * 0.5f;
    // The negated comparison also catches NaN, which a plain half <= 0 would let through.
    if (!(half > 0.0f) || !std::isfinite(half))
        return 0.0f;
    // A width of 801 gives 1/400, so pixels 0, 400 and 800 map to -1, 0 and 1.
    return 1.0f / half;
}

} // namespace

ArcBall_t::ArcBall_t()
    : startVector{0.0f, 0.0f, 0.0f}, endVector{0.0f, 0.0f, 0.0f}, widthFactor(0.0f),
      heightFactor(0.0f)
{
}

ArcBall_t::ArcBall_t(float width, float height)
    : startVector{0.0f, 0.0f, 0.0f}, endVector{0.0f, 0.0f, 0.0f}, widthFactor(0.0f),
      heightFactor(0.0f)
{
    setBounds(width, height);
}

void ArcBall_t::setBounds(float width, float height)
{
    widthFactor = BoundFactor(width);
    heightFactor = BoundFactor(height);
}

void ArcBall_t::_mapToSphere(const Tuple2f_t& point, Tuple3f_t& result) const
{
    float x = point.x * widthFactor - 1.0f;
    float y = 1.0f - point.y * heightFactor;
    float length = x * x + y * y;
    if (length > 1.0f)
    {
        float norm = 1.0f / std::sqrt(length);
        result.x = x * norm;
        result.y = y * norm;
        result.z = 0.0f;
    }
    else
    {
        result.x = x;
        result.y = y;
        // The branch guarantees length <= 1, so the root is real and the vector has unit length.
        result.z = std::sqrt(1.0f - length);
    }
}

void ArcBall_t::click(const Tuple2f_t& point)
{
    _mapToSphere(point, startVector);
}

void ArcBall_t::drag(const Tuple2f_t& point, Tuple4f_t* rotation)
{
    _mapToSphere(point, endVector);
    if (rotation == nullptr)
        return;

    Tuple3f_t perp;
    Vector3fCross(perp, startVector, endVector);
    // For unit vectors this length is the sine of their angle; near 0 there is no usable axis.
    if (Vector3fLength(perp) > kEpsilon)
    {
        rotation->x = perp.x;
        rotation->y = perp.y;
        rotation->z = perp.z;
        // Vectors an angle A apart give (axis * sin A, cos A), a unit quaternion that turns by 2A.
        rotation->w = Vector3fDot(startVector, endVector);
    }
    else
    {
        rotation->x = 0.0f;
        rotation->y = 0.0f;
        rotation->z = 0.0f;
        rotation->w = 0.0f;
    }
}
