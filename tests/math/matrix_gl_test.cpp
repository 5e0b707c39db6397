// zeMatrix4<float> handed to OpenGL unchanged: GL reads the stored rows as its
// columns, so a translation lives in stored row 3 and a product a * b applies
// a first, then b.
#include <gtest/gtest.h>

#include <cstring>

#include "math/zeMatrix.h"

// Last: the X11 headers define macros (None, Bool) that clash with others.
#include "ze_gl_context.h"

typedef zeMatrix4<float> M4f;

namespace
{

M4f Translation(float x, float y, float z)
{
    M4f m(false);
    m.SetRow(3, zeVector4<float>(x, y, z, 1.0f));
    return m;
}

M4f Scale(float s)
{
    M4f m(false);
    m[0][0] = s;
    m[1][1] = s;
    m[2][2] = s;
    return m;
}

// Draws a red point at (px, py, 0) through the modelview matrix m and tells
// whether the pixel at (x, y) came out red.
bool DrawsRedAt(const zetest::GLContext& ctx, const M4f& m, float px, float py, int x, int y)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.GetPointer());
    glPointSize(5.0f);
    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    glVertex3f(px, py, 0.0f);
    glEnd();
    glFinish();
    unsigned char rgba[4];
    ctx.ReadPixel(x, y, rgba);
    return rgba[0] > 200 && rgba[1] < 50 && rgba[2] < 50;
}

} // namespace

TEST(MatrixGL, StorageIsReadAsColumns)
{
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());

    float a[16];
    for (int k = 0; k < 16; k++)
        a[k] = static_cast<float>(k + 1) * 0.25f;
    M4f m(a, true);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.GetPointer());
    float back[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, back);
    EXPECT_EQ(std::memcmp(back, m.GetPointer(), sizeof(back)), 0);

    // glMultMatrixf composes in the reverse order of operator*: loading a and
    // multiplying by b gives GL the stored b * a.
    M4f b = Translation(1, 2, 3) * Scale(2);
    glLoadMatrixf(m.GetPointer());
    glMultMatrixf(b.GetPointer());
    glGetFloatv(GL_MODELVIEW_MATRIX, back);
    M4f ba = b * m;
    for (int k = 0; k < 16; k++)
        EXPECT_NEAR(back[k], ba.GetPointer()[k], 1e-5f) << k;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(MatrixGL, TranslationRowAndProductOrderShowInPixels)
{
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());
    const int cx = ctx.width() / 2, cy = ctx.height() / 2;
    const int quarter = ctx.width() / 4, eighth = ctx.width() / 8;

    // Stored row 3 is GL's column 3, the translation: the origin moves right.
    EXPECT_TRUE(DrawsRedAt(ctx, Translation(0.5f, 0, 0), 0, 0, cx + quarter, cy));
    EXPECT_FALSE(DrawsRedAt(ctx, Translation(0.5f, 0, 0), 0, 0, cx, cy));
    EXPECT_TRUE(DrawsRedAt(ctx, Translation(0, -0.5f, 0), 0, 0, cx, cy - quarter));

    // scale * translate: scale first (0.5 -> 0.25), then move by 0.5 -> 0.75.
    M4f st = Scale(0.5f) * Translation(0.5f, 0, 0);
    EXPECT_TRUE(DrawsRedAt(ctx, st, 0.5f, 0, cx + quarter + eighth, cy));
    // translate * scale: move first (0.5 -> 1.0), then scale -> 0.5.
    M4f ts = Translation(0.5f, 0, 0) * Scale(0.5f);
    EXPECT_TRUE(DrawsRedAt(ctx, ts, 0.5f, 0, cx + quarter, cy));
    EXPECT_FALSE(DrawsRedAt(ctx, ts, 0.5f, 0, cx + quarter + eighth, cy));
}
