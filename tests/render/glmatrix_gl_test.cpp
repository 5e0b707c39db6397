// zeGLMatrixf against GL's own constructions: each matrix is loaded next to
// the one glFrustum, gluPerspective, glOrtho, gluLookAt or the glTranslate /
// glRotate / glScale chain builds, and the two are read back from GL.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/zeGLMatrix.h"

#include "ze_gl_context.h"

namespace
{

struct GLCase
{
    const char* name;
    std::function<void()> reference; // builds the matrix in GL
    std::function<zeGLMatrixf()> ours;
};

// Loads what GL builds and what we build into the projection matrix and
// compares the two as GL reports them.
void ExpectSameAsGL(const GLCase& c)
{
    float want[16];
    float got[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    c.reference();
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    const zeGLMatrixf m = c.ours();
    glLoadMatrixf(m.GetPointer());
    glGetFloatv(GL_PROJECTION_MATRIX, got);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(got[i], want[i], 1e-5f * (1.0f + std::fabs(want[i])))
            << c.name << " entry " << i;
}

const float kDeg = 180.0f / 3.14159265358979f;

} // namespace

TEST(GLMatrixGL, ProjectionsAndTransformsMatchGL)
{
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());

    const GLCase cases[] = {
        {"frustum", [] { glFrustum(-2, 3, -1, 1.5, 0.5, 100); },
         [] { return zeGLMatrixf(true).MakeFrustrum(-2, 3, -1, 1.5f, 0.5f, 100); }},
        {"perspective", [] { gluPerspective(60, 1.5, 0.1, 4000); },
         []
         { return zeGLMatrixf(false).Translate(5, 5, 5).MakePerspective(60, 1.5f, 0.1f, 4000); }},
        {"perspective narrow", [] { gluPerspective(25, 0.75, 1, 50); },
         [] { return zeGLMatrixf(false).MakePerspective(25, 0.75f, 1, 50); }},
        {"ortho", [] { glOrtho(0, 640, 0, 480, -1, 1); },
         [] { return zeGLMatrixf(true).MakeOrthographic(0, 640, 0, 480, -1, 1); }},
        {"ortho off-centre", [] { glOrtho(-0.5, 0.5, -0.375, 0.375, -3, 7); },
         [] { return zeGLMatrixf(false).MakeOrthographic(-0.5f, 0.5f, -0.375f, 0.375f, -3, 7); }},
        {"look-at z", [] { gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0); },
         [] { return zeGLMatrixf(false).MakeLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0); }},
        {"look-at oblique", [] { gluLookAt(3, -2, 7, 1, 4, -5, 0.2, 1, 0.1); },
         [] { return zeGLMatrixf(false).MakeLookAt(3, -2, 7, 1, 4, -5, 0.2f, 1, 0.1f); }},
        {"perspective then look-at",
         []
         {
             gluPerspective(45, 1.25, 0.5, 200);
             gluLookAt(10, 0, 0, 0, 0, 0, 0, 1, 0);
         },
         []
         {
             zeGLMatrixf view(false);
             view.MakeLookAt(10, 0, 0, 0, 0, 0, 0, 1, 0);
             return zeGLMatrixf(view * zeGLMatrixf(false).MakePerspective(45, 1.25f, 0.5f, 200));
         }},
        // Appending acts after what the matrix already does: our
        // scale-rotate-translate chain is GL's translate-rotate-scale.
        {"scale rotate translate",
         []
         {
             glTranslatef(1, -2, 3);
             glRotatef(0.7f * kDeg, 1, 2, -0.5f);
             glScalef(2, 0.5f, 3);
         },
         [] {
             return zeGLMatrixf(false)
                 .Scale(2, 0.5f, 3)
                 .Rotate(0.7f, 1, 2, -0.5f)
                 .Translate(1, -2, 3);
         }},
        {"rotate about -z", [] { glRotatef(-30, 0, 0, 1); },
         [] { return zeGLMatrixf(false).Rotate(30 / kDeg, 0, 0, -1); }},
    };
    for (const GLCase& c : cases)
        ExpectSameAsGL(c);
}

TEST(GLMatrixGL, ConstructionAndAppendingInRowForm)
{
    zeGLMatrixf zero(true);
    zeGLMatrixf identity(false);
    zeGLMatrixf byDefault;
    for (int i = 0; i < 16; i++)
    {
        EXPECT_EQ(zero.GetPointer()[i], 0.0f);
        EXPECT_EQ(byDefault.GetPointer()[i], 0.0f);
        EXPECT_EQ(identity.GetPointer()[i], i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(zeGLMatrixf::ZERO.GetPointer()[i], 0.0f);
        EXPECT_EQ(zeGLMatrixf::IDENTITY.GetPointer()[i], i % 5 == 0 ? 1.0f : 0.0f);
    }

    // Look-at from (0, 0, 10): identity with the translation (0, 0, -10).
    zeGLMatrixf look(false);
    look.MakeLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(look.GetPointer()[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-6f);
    EXPECT_NEAR(look[3][2], -10.0f, 1e-6f);

    // Spin about y, then push back: the point (1, 0, 0) turned by 90 degrees
    // lands on (0, 0, -1) and moves to (0, 0, -6); it does not orbit.
    zeGLMatrixf model(false);
    model.Rotate(1.5707963f, 0, 1, 0).Translate(0, 0, -5);
    const float p[4] = {1, 0, 0, 1};
    float q[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; c++)
        for (int k = 0; k < 4; k++)
            q[c] += p[k] * model[k][c];
    EXPECT_NEAR(q[0], 0.0f, 1e-6f);
    EXPECT_NEAR(q[2], -6.0f, 1e-6f);

    // An axis of length 0 gives the diagonal (c, c, c, 1).
    zeGLMatrixf degenerate(false);
    degenerate.Rotate(1.0f, 0, 0, 0);
    const float c = std::cos(1.0f);
    for (int i = 0; i < 16; i++)
    {
        const float want = (i == 15) ? 1.0f : (i % 5 == 0 ? c : 0.0f);
        EXPECT_NEAR(degenerate.GetPointer()[i], want, 1e-6f);
    }
}

TEST(GLMatrixGL, JSONAndViewport)
{
    const std::string want = "[1.000000,0.000000,0.000000,0.000000\n"
                             ",0.000000,1.000000,0.000000,0.000000\n"
                             ",0.000000,0.000000,1.000000,0.000000\n"
                             ",0.000000,0.000000,0.000000,1.000000]";
    EXPECT_EQ(std::string(static_cast<char*>(zeGLMatrixf::IDENTITY.ToJSON())), want);

    struct
    {
        float w, h, proportion;
    } viewports[] = {{640, 480, 640.0f / 480.0f}, {640, 0, 1}, {0, 480, 0}, {-5, -1, 1}};
    for (const auto& v : viewports)
    {
        zeGLViewport vp(v.w, v.h);
        EXPECT_EQ(vp.X(), v.w);
        EXPECT_EQ(vp.Y(), v.h);
        EXPECT_FLOAT_EQ(vp.GetProportion(), v.proportion) << v.w << "x" << v.h;
        zeGLViewport copy(1, 1);
        copy = vp;
        EXPECT_FLOAT_EQ(copy.GetProportion(), v.proportion);
    }
}
