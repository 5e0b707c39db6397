// Display sizes and proportions, and the render output record.
#include <gtest/gtest.h>

#include "render/zeDisplay.h"

// The expected values pin the zero cases: height 0 gives 1 with width 0 or 800, and width 0 over
// height 600 gives -1, not the quotient 0. Otherwise the sign of the width carries through, so
// -800 by 600 gives about -1.333.
TEST(Display, ProportionFollowsWidthOverHeight)
{
    struct
    {
        int w, h;
        float proportion;
    } cases[] = {{0, 0, 1.0f},      {0, 600, -1.0f},
                 {800, 0, 1.0f},    {800, 600, 800.0f / 600.0f},
                 {600, 800, 0.75f}, {-800, 600, -800.0f / 600.0f}};
    for (const auto& c : cases)
    {
        zeDisplay d(c.w, c.h);
        EXPECT_FLOAT_EQ(d.Proportion(), c.proportion) << c.w << "x" << c.h;
        EXPECT_EQ(d.Resolution().Width(), c.w);
        EXPECT_EQ(d.Resolution().Height(), c.h);
        EXPECT_FLOAT_EQ(d.Resolution().Aspect(), c.proportion);

        zeDisplay copy(d);
        zeDisplay assigned;
        assigned = d;
        EXPECT_EQ(copy.Resolution().Width(), c.w);
        EXPECT_EQ(assigned.Resolution().Height(), c.h);
        EXPECT_FLOAT_EQ(assigned.Proportion(), c.proportion);
    }

    zeDisplay none;
    EXPECT_EQ(none.Resolution().Width(), 0);
    EXPECT_FLOAT_EQ(none.Proportion(), 1.0f);

    // The argument is a width and the result the matching height: 400 / (800 / 600) = 300. The
    // tolerance absorbs the rounding of 4/3.
    zeDisplay screen(800, 600);
    EXPECT_NEAR(screen.HeightToProportion(400.0f), 300.0f, 1e-4f);
}

TEST(Display, OutputConfigurationSharesClipsAndDisplays)
{
    // Both displays are declared before the configurations that point to them, so they are
    // destroyed after them.
    zeDisplay left(1024, 768);
    zeDisplay right(1280, 720);

    zeRenderOutputConfiguration a;
    EXPECT_EQ(a.m_RenderClips.Count(), 0u);
    EXPECT_EQ(a.m_Displays.Count(), 0u);
    a.m_OutputMode = 2;
    a.m_RenderResolution = {800, 600, 800.0f / 600.0f};
    a.m_OutputResolution = {1920, 1080, 16.0f / 9.0f};
    a.m_Displays.Add(&left);
    a.m_Displays.Add(&right);

    zeRenderOutputConfiguration b;
    b = a;
    EXPECT_EQ(b.m_OutputMode, 2);
    EXPECT_EQ(b.m_RenderResolution.Width(), 800);
    EXPECT_EQ(b.m_OutputResolution.Height(), 1080);
    EXPECT_FLOAT_EQ(b.m_OutputResolution.Aspect(), 16.0f / 9.0f);
    // The count is asserted first, because the next lines index the list.
    ASSERT_EQ(b.m_Displays.Count(), 2u);
    EXPECT_EQ(b.m_Displays[0], &left);
    EXPECT_EQ(b.m_Displays[1], &right);
}
