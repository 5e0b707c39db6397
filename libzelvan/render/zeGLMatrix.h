// The matrices and the viewport record with which the rendering code builds
// projection, view and model transforms for OpenGL and for shader uniforms.
//
// zeGLMatrixf stores its sixteen floats row by row and is handed to GL
// unchanged (glLoadMatrixf, glUniformMatrix4fv without transposing). GL reads
// the array column by column, so the stored matrix M is the transpose of the
// one GL applies: M transforms row vectors, p' = p * M, and its translation
// sits in row 3 (entries 12, 13, 14).
//
// Every operation that appends a transform T does M = M * T, so T acts after
// everything M already did. Building a model matrix as
//     zeGLMatrixf m(false);
//     m.Scale(...).Rotate(...).Translate(...);
// scales the object, turns it about its own origin and then moves it.
//
// The three projections replace the matrix; MakeLookAt, Translate, Rotate and
// Scale append to it. Equal bounds in a projection divide by zero and give
// infinities or NaN; nothing is checked.
#ifndef ZE_RENDER_ZEGLMATRIX_H
#define ZE_RENDER_ZEGLMATRIX_H

#include "foundation/zeText0.h"
#include "math/zeMatrix.h"
#include "math/zeVector.h"

class zeGLMatrixf : public zeMatrix4<float>
{
public:
    // The zero matrix when zero is true (the default), else the identity.
    zeGLMatrixf(bool zero = true);
    zeGLMatrixf(const zeMatrix4<float>& m);
    zeGLMatrixf(const zeGLMatrixf& m);
    virtual ~zeGLMatrixf();

    zeGLMatrixf& operator=(const zeGLMatrixf& m);
    zeGLMatrixf& operator=(const zeMatrix4<float>& m);

    zeGLMatrixf& MakeIdentity();
    zeGLMatrixf& MakeZero();

    // The glFrustum projection (so spelled).
    zeGLMatrixf& MakeFrustrum(float left, float right, float bottom, float top, float znear,
                              float zfar);
    // The gluPerspective projection; fovy in degrees.
    zeGLMatrixf& MakePerspective(float fovy, float aspect, float znear, float zfar);
    // The glOrtho projection.
    zeGLMatrixf& MakeOrthographic(float left, float right, float bottom, float top, float znear,
                                  float zfar);
    // Appends the gluLookAt view: the eye moves to the origin and the centre
    // onto the negative z axis.
    zeGLMatrixf& MakeLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                            float centerZ, float upX, float upY, float upZ);

    zeGLMatrixf& Translate(float x, float y, float z);
    // Counter-clockwise about the axis (x, y, z) for a positive angle, in
    // radians. An axis of length 0 gives the diagonal (cos, cos, cos, 1).
    zeGLMatrixf& Rotate(float angle, float x, float y, float z);
    zeGLMatrixf& Scale(float x, float y, float z);

    // "[" then the entries row by row with six decimals, separated by ",";
    // every row after the first starts with a line feed and a ","; then "]".
    zeText0 ToJSON() const;

    static const zeGLMatrixf ZERO;
    static const zeGLMatrixf IDENTITY;

private:
    // M = M * T.
    void Append(const zeMatrix4<float>& t);
};

class zeGLMatrixd : public zeMatrix4<double>
{
public:
    zeGLMatrixd(bool zero = true) : zeMatrix4<double>(zero) {}
    virtual ~zeGLMatrixd();
};

// A viewport's size (X the width, Y the height) and its proportion, width /
// height when the height is above 0, else 1, computed at construction.
class zeGLViewport : public zeVector2<float>
{
public:
    zeGLViewport(float width, float height);
    zeGLViewport(const zeGLViewport& v);
    virtual ~zeGLViewport();
    zeGLViewport& operator=(const zeGLViewport& v);

    float GetProportion() const { return m_Proportion; }

private:
    float m_Proportion;
};

#endif
