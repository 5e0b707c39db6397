/*
 * Composes projection, view and model transforms for GL on top of a general 4x4 matrix base. The
 * projections and the rotation are written in the usual column-vector form and transposed before
 * they are appended, while the look-at basis, translation and scale are written directly in the
 * stored row-vector form. All of them go through Append and return the matrix itself, so chained
 * calls act in the order written. A small viewport class keeps a size together with the proportion
 * taken from it.
 */
#include "render/zeGLMatrix.h"

#include <cmath>

#include "math/zeMath.h"

// Built during static initialization, whose order between source files is not fixed, so another
// file's global must not read these two from its own constructor.
const zeGLMatrixf zeGLMatrixf::ZERO(true);
const zeGLMatrixf zeGLMatrixf::IDENTITY(false);

zeGLMatrixf::zeGLMatrixf(bool zero) : zeMatrix4<float>(zero) {}

zeGLMatrixf::zeGLMatrixf(const zeMatrix4<float>& m) : zeMatrix4<float>(m) {}

zeGLMatrixf::zeGLMatrixf(const zeGLMatrixf& m) : zeMatrix4<float>(m) {}

zeGLMatrixf::~zeGLMatrixf() {}

zeGLMatrixf& zeGLMatrixf::operator=(const zeGLMatrixf& m)
{
    zeMatrix4<float>::operator=(m);
    return *this;
}

zeGLMatrixf& zeGLMatrixf::operator=(const zeMatrix4<float>& m)
{
    zeMatrix4<float>::operator=(m);
    return *this;
}

zeGLMatrixf& zeGLMatrixf::MakeIdentity()
{
    zeMatrix4<float>::MakeIdentity();
    return *this;
}

zeGLMatrixf& zeGLMatrixf::MakeZero()
{
    zeMatrix4<float>::MakeZero();
    return *this;
}

void zeGLMatrixf::Append(const zeMatrix4<float>& t)
{
    zeMatrix4<float>::operator=(zeMatrix4<float>::operator*(t));
}

zeGLMatrixf& zeGLMatrixf::MakeFrustrum(float left, float right, float bottom, float top,
                                       float znear, float zfar)
{
    const float rl = right - left;
    const float tb = top - bottom;
    // With bounds of -1 and 1, znear 1 and zfar 3, the third row is (0, 0, -2, -3): z = -1 gives
    // -1 / 1 = -1 and z = -3 gives 3 / 3 = 1 after the divide by w = -z.
    const float fn = zfar - znear;
    // F as glFrustum builds it, row by row; its transpose is appended.
    zeMatrix4<float> f(2.0f * znear / rl, 0.0f, (right + left) / rl, 0.0f,            //
                       0.0f, 2.0f * znear / tb, (top + bottom) / tb, 0.0f,            //
                       0.0f, 0.0f, -(zfar + znear) / fn, zfar * znear * (-2.0f) / fn, //
                       0.0f, 0.0f, -1.0f, 0.0f);
    MakeIdentity();
    Append(f.Transpose());
    return *this;
}

zeGLMatrixf& zeGLMatrixf::MakePerspective(float fovy, float aspect, float znear, float zfar)
{
    // fovy spans the whole vertical angle, so half of it gives the top edge: 90 degrees at znear 1
    // yields ymax 1, and an aspect of 2 then yields xmax 2.
    const float ymax = znear * std::tan(fovy * 0.5f * zeMath<float>::DEG_TO_RAD);
    const float xmax = ymax * aspect;
    return MakeFrustrum(-xmax, xmax, -ymax, ymax, znear, zfar);
}

zeGLMatrixf& zeGLMatrixf::MakeOrthographic(float left, float right, float bottom, float top,
                                           float znear, float zfar)
{
    const float rl = right - left;
    const float tb = top - bottom;
    const float fn = zfar - znear;
    // The last row keeps w at 1, so depth does not change size. With left 0 and right 800, x = 0
    // maps to -1 and x = 800 to 2 - 1 = 1.
    zeMatrix4<float> o(2.0f / rl, 0.0f, 0.0f, -(right + left) / rl,  //
                       0.0f, 2.0f / tb, 0.0f, -(top + bottom) / tb,  //
                       0.0f, 0.0f, -2.0f / fn, -(zfar + znear) / fn, //
                       0.0f, 0.0f, 0.0f, 1.0f);
    MakeIdentity();
    Append(o.Transpose());
    return *this;
}

zeGLMatrixf& zeGLMatrixf::MakeLookAt(float eyeX, float eyeY, float eyeZ, float centerX,
                                     float centerY, float centerZ, float upX, float upY, float upZ)
{
    zeVector3<float> f(centerX - eyeX, centerY - eyeY, centerZ - eyeZ);
    f.Normalize();
    const zeVector3<float> up(upX, upY, upZ);
    // up need be neither of unit length nor perpendicular to f, but it must not be parallel to it,
    // or there is no sideways direction to derive.
    const zeVector3<float> s = f.UnitCross(up);
    const zeVector3<float> u = s.Cross(f);

    zeMatrix4<float> v(false);
    // Row vectors are multiplied by columns, so s, u and -f become the columns of v.
    for (int i = 0; i < 3; i++)
    {
        v[i][0] = s[i];
        v[i][1] = u[i];
        v[i][2] = -f[i];
        v[i][3] = 0.0f;
    }
    // The move must be appended before the turn; otherwise the turn would be about the world
    // origin and the eye would not end at the origin.
    Translate(-eyeX, -eyeY, -eyeZ);
    Append(v);
    return *this;
}

zeGLMatrixf& zeGLMatrixf::Translate(float x, float y, float z)
{
    zeMatrix4<float> t(false);
    t.SetRow(3, zeVector4<float>(x, y, z, 1.0f));
    Append(t);
    return *this;
}

zeGLMatrixf& zeGLMatrixf::Rotate(float angle, float x, float y, float z)
{
    // The formula below holds for a unit axis only. A quarter turn about z has c = 0, s = 1, k = 1
    // and takes +x to +y.
    zeVector3<float> axis(x, y, z);
    axis.Normalize();
    x = axis[0];
    y = axis[1];
    z = axis[2];
    const float c = zeMath<float>::Cos(angle);
    const float s = zeMath<float>::Sin(angle);
    const float k = 1.0f - c;
    zeMatrix4<float> r(c + x * x * k, x * y * k - z * s, x * z * k + y * s, 0.0f, //
                       x * y * k + z * s, c + y * y * k, y * z * k - x * s, 0.0f, //
                       x * z * k - y * s, y * z * k + x * s, c + z * z * k, 0.0f, //
                       0.0f, 0.0f, 0.0f, 1.0f);
    Append(r.Transpose());
    return *this;
}

zeGLMatrixf& zeGLMatrixf::Scale(float x, float y, float z)
{
    zeMatrix4<float> d(false);
    d[0][0] = x;
    d[1][1] = y;
    d[2][2] = z;
    // Acts on the translation already stored as well: after Translate(1, 0, 0), a scale of 2
    // leaves the offset at 2.
    Append(d);
    return *this;
}

zeText0 zeGLMatrixf::ToJSON() const
{
    zeText0 json("[");
    const char* separator = "";
    for (int r = 0; r < 4; r++)
    {
        if (r > 0)
            json += "\n";
        for (int c = 0; c < 4; c++)
        {
            json += separator;
            json += FloatToStr(static_cast<double>(m_Entries[4 * r + c]));
            separator = ",";
        }
    }
    json += "]";
    return json;
}

zeGLMatrixd::~zeGLMatrixd() {}

zeGLViewport::zeGLViewport(float width, float height)
    : zeVector2<float>(width, height), m_Proportion(height > 0.0f ? width / height : 1.0f)
{
}

zeGLViewport::zeGLViewport(const zeGLViewport& v)
    : zeVector2<float>(v), m_Proportion(v.m_Proportion)
{
}

zeGLViewport::~zeGLViewport() {}

zeGLViewport& zeGLViewport::operator=(const zeGLViewport& v)
{
    zeVector2<float>::operator=(v);
    // Copied rather than derived again, so the fallback of 1 for a height of 0 carries over.
    m_Proportion = v.m_Proportion;
    return *this;
}
