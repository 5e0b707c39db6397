// The tracking data's debug drawing on a real GL context: the frame, the
// features and the statistics drawn where their positions say.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>

#include "media/zeTrackerData.h"

#include "ze_gl_context.h"

TEST(TrackerDrawing, FrameAndFeaturesWhereTheySay)
{
    zetest::GLContext ctx(256, 256);
    ASSERT_TRUE(ctx.ok());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-128, 128, -128, 128, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    zeTrackerSystemData data;
    zeTrackerFeature first, second;
    first.x = 0.25f;
    first.y = 0.25f;
    first.px = 0.25f;
    first.py = 0.0f;
    second.x = -0.3f;
    second.y = -0.3f;
    second.val = -1; // lost: not drawn
    data.GetFeatures()->Add(&first);
    data.GetFeatures()->Add(&second);
    data.SetBarycenter(0.1f, 0.1f);
    data.SetMin(0, 0);
    data.SetMax(0.25f, 0.25f);
    data.SetValidFeatures(1);
    data.SetPositionMatrix(0.25f, 0.25f, 1);
    data.SetPositionMatrixC(0.25f, 0.25f, 1);
    data.DrawFeatures(200, 200, 0, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    unsigned char rgba[4];
    // The frame's red outline at x = 0.5 * 200.
    ctx.ReadPixel(128 + 100, 128 + 20, rgba);
    EXPECT_GT(rgba[0], 200);
    EXPECT_LT(rgba[1], 60);
    // The first feature's red box, 0.024 across each way (4.8 pixels here),
    // around its position.
    unsigned char left[4], right[4];
    ctx.ReadPixel(128 + 44, 128 + 50, left);
    ctx.ReadPixel(128 + 45, 128 + 50, right);
    EXPECT_GT(std::max(left[0], right[0]), 200);
    EXPECT_LT(std::min(left[1], right[1]), 60);
    // Nothing where the lost feature is.
    ctx.ReadPixel(128 - 60, 128 - 60, rgba);
    EXPECT_LT(rgba[0], 60);
    // Polygon mode is back to filled.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
}
