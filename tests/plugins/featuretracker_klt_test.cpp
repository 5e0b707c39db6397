// The feature tracker's tracking layer on synthetic frames: a textured
// square on a flat background, moved by known offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "zeKLT.h"

namespace
{

// Each picture is one grey byte per pixel, stored row by row, so pixel (x, y) sits at y * W + x.
// The tracking calls take a bare pointer plus W and H, so a buffer must hold exactly W * H bytes.
const int W = 320;
const int H = 240;

struct Frame
{
    std::vector<unsigned char> px;
    Frame() : px(W * H, 40) {}
    const unsigned char* data() const { return px.data(); }
};

// A smooth random field: values of a grid of 5-pixel cells, blended with
// smoothstep weights. Not periodic, so a window matches in one place only.
float Field(float u, float v)
{
    // A grid point's value depends on its indices alone, so the same (u, v) gives the same grey in
    // every frame. That lets a moved square carry an identical texture. The multiplications are
    // unsigned so that they wrap instead of overflowing.
    auto cell = [](int i, int j)
    {
        unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h >> 8) & 0xFF);
    };
    const float gu = u / 5.0f, gv = v / 5.0f;
    const int i = static_cast<int>(std::floor(gu)), j = static_cast<int>(std::floor(gv));
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float a = smooth(gu - i), b = smooth(gv - j);
    return (1 - a) * (1 - b) * cell(i, j) + a * (1 - b) * cell(i + 1, j) +
           (1 - a) * b * cell(i, j + 1) + a * b * cell(i + 1, j + 1);
}

// A square of side `side` with its top left corner at (ox, oy) (fractions
// allowed), textured by the field that moves with it, brightened by `light`
// (the field scaled to 30..210), on grey 40.
Frame Square(float ox, float oy, int side = 80, int light = 0)
{
    // Edge pixels blend by how much of them the square covers, so that the
    // edges move by fractions too.
    auto cover = [side](int p, float o)
    { return std::clamp(std::min(p + 0.5f, o + side) - std::max(p - 0.5f, o), 0.0f, 1.0f); };
    Frame f;
    // Walking the image rather than the square clips whatever lies outside: a square of side 80 at
    // ox = -70 shows just its right end, up to x = 10.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
        {
            const float c = cover(x, ox) * cover(y, oy);
            if (c <= 0.0f)
                continue;
            // A partly covered edge pixel can lie just outside the square, such as x = 100 with ox
            // = 100.25, where u would be -0.25. Clamping gives it the texture of the border.
            const float u = std::clamp(x - ox, 0.0f, side - 0.01f);
            const float v = std::clamp(y - oy, 0.0f, side - 0.01f);
            // The field reaches at most 255, so t peaks at 30 + 178.5 = 208.5 plus light. Keep
            // light at 46 or less, or the rounded value no longer fits the byte.
            const float t = 30 + Field(u, v) * 0.7f + light;
            f.px[y * W + x] = static_cast<unsigned char>(40 * (1 - c) + t * c + 0.5f);
        }
    return f;
}

// Owns a context and a feature list for one scope, so a failing ASSERT that returns early still
// frees both. Pass it by reference: a copy would free the same handles again.
struct Klt
{
    KLT_TrackingContext tc = KLTCreateTrackingContext();
    KLT_FeatureList fl;
    explicit Klt(int n) : fl(KLTCreateFeatureList(n)) {}
    ~Klt()
    {
        KLTFreeFeatureList(fl);
        KLTFreeTrackingContext(tc);
    }
};

TEST(FeatureTrackerKlt, GoodFeaturesSitOnCornersAndNeverOnAFlatImage)
{
    Klt k(4);
    // The temporary frame lives until the end of this statement, so its pointer is good for this
    // one call.
    KLTSelectGoodFeatures(k.tc, Frame().data(), W, H, k.fl);
    EXPECT_EQ(KLTCountRemainingFeatures(k.fl), 0);
    for (const zeKLTFeature& f : k.fl->feature)
    {
        EXPECT_EQ(f.val, KLT_NOT_FOUND);
        EXPECT_EQ(f.x, -1.0f);
    }

    // A plain bright rectangle: only its four corners have two gradient
    // directions.
    Frame rect;
    for (int y = 60; y < 160; y++)
        for (int x = 100; x < 220; x++)
            rect.px[y * W + x] = 220;
    KLTSelectGoodFeatures(k.tc, rect.data(), W, H, k.fl);
    ASSERT_EQ(KLTCountRemainingFeatures(k.fl), 4);
    // The rectangle fills columns 100 to 219 and rows 60 to 159, hence 219 and 159 for the far
    // corners. Along a straight edge the gradient has one direction, which leaves the smaller
    // eigenvalue near zero.
    const float corners[4][2] = {{100, 60}, {219, 60}, {100, 159}, {219, 159}};
    for (const auto& c : corners)
    {
        bool near = false;
        for (const zeKLTFeature& f : k.fl->feature)
            near = near || (std::fabs(f.x - c[0]) <= 3 && std::fabs(f.y - c[1]) <= 3);
        EXPECT_TRUE(near) << "no feature at corner " << c[0] << ", " << c[1];
    }

    // Features keep mindist apart on a busy texture.
    Klt many(200);
    many.tc->mindist = 12;
    KLTSelectGoodFeatures(many.tc, Square(60, 40, 160).data(), W, H, many.fl);
    const int n = KLTCountRemainingFeatures(many.fl);
    EXPECT_GT(n, 20);
    // Comparing the first n entries relies on selection filling the list from the front. Unfilled
    // entries all sit at (-1, -1) and would be at distance 0 from each other.
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
        {
            const zeKLTFeature& a = many.fl->feature[i];
            const zeKLTFeature& b = many.fl->feature[j];
            EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 11.0f);
        }
}

TEST(FeatureTrackerKlt, ATexturedSquareIsTrackedWithinAPixel)
{
    struct Case
    {
        float dx, dy;
        int levels, subsampling, window;
    };
    // The long moves need the coarse level: 12 pixels exceed the 3-pixel reach of a 7-pixel window
    // on either side of its centre, but at subsampling 4 they shrink to 3. The single-level case
    // therefore moves by 1.5 pixels at most.
    const Case cases[] = {{3, 2, 2, 4, 7},         {-4, 1.5f, 2, 4, 7},   {7.25f, -5.5f, 2, 4, 7},
                          {12, 9, 2, 4, 7},        {1.5f, 0.5f, 1, 4, 7}, {-10, 6, 2, 8, 5},
                          {0.25f, -0.75f, 2, 2, 9}};
    const Frame first = Square(100, 80);
    for (const Case& c : cases)
    {
        Klt k(60);
        k.tc->nPyramidLevels = c.levels;
        k.tc->subsampling = c.subsampling;
        k.tc->window_width = k.tc->window_height = c.window;
        KLTSelectGoodFeatures(k.tc, first.data(), W, H, k.fl);
        // Tracking overwrites the list in place, so the starting positions have to be copied
        // first.
        const std::vector<zeKLTFeature> before = k.fl->feature;
        const int selected = KLTCountRemainingFeatures(k.fl);
        ASSERT_GT(selected, 20);
        KLTTrackFeatures(k.tc, first.data(), Square(100 + c.dx, 80 + c.dy).data(), W, H, k.fl);
        int tracked = 0;
        for (size_t i = 0; i < before.size(); i++)
        {
            const zeKLTFeature& f = k.fl->feature[i];
            if (before[i].val < 0 || f.val != KLT_TRACKED)
                continue;
            tracked++;
            EXPECT_NEAR(f.x, before[i].x + c.dx, 1.0f) << c.dx << "," << c.dy;
            EXPECT_NEAR(f.y, before[i].y + c.dy, 1.0f) << c.dx << "," << c.dy;
        }
        // Some losses are allowed, but four fifths must survive: of 60 selected features, at least
        // 48.
        EXPECT_GE(tracked, selected * 8 / 10) << c.dx << "," << c.dy;
    }
}

TEST(FeatureTrackerKlt, SequentialModeFollowsAMovingSquareFrameAfterFrame)
{
    Klt k(40);
    k.tc->sequentialMode = 1;
    KLTSelectGoodFeatures(k.tc, Square(60, 50).data(), W, H, k.fl);
    const std::vector<zeKLTFeature> start = k.fl->feature;
    // The first image argument matters only on the first call.
    const Frame unused;
    for (int step = 1; step <= 10; step++)
        KLTTrackFeatures(k.tc, step == 1 ? Square(60, 50).data() : unused.data(),
                         Square(60 + 3.0f * step, 50 + 2.0f * step).data(), W, H, k.fl);
    int tracked = 0;
    for (size_t i = 0; i < start.size(); i++)
    {
        const zeKLTFeature& f = k.fl->feature[i];
        if (start[i].val < 0 || f.val != KLT_TRACKED)
            continue;
        tracked++;
        // Ten steps of (3, 2) add up to (30, 20). The tolerance is still one pixel, so errors may
        // not pile up from step to step.
        EXPECT_NEAR(f.x, start[i].x + 30, 1.0f);
        EXPECT_NEAR(f.y, start[i].y + 20, 1.0f);
    }
    EXPECT_GE(tracked, KLTCountRemainingFeatures(k.fl));
    EXPECT_GT(tracked, 20);
}

TEST(FeatureTrackerKlt, LostFeaturesCarryTheirLossCode)
{
    const Frame first = Square(100, 80);
    struct Case
    {
        const char* what;
        int code;
    };
    // The expected code also selects the setup in the switch below, so a new case needs both a row
    // here and a branch there.
    const Case cases[] = {{"flat window", KLT_SMALL_DET},
                          {"one iteration for a long way", KLT_MAX_ITERATIONS},
                          {"pushed out of the image", KLT_OOB},
                          {"brighter", KLT_LARGE_RESIDUE},
                          {"brighter, lighting insensitive", KLT_TRACKED}};
    for (const Case& c : cases)
    {
        Klt k(1);
        k.tc->nPyramidLevels = 1;
        Frame from = first;
        Frame to = first;
        // This is (50, 40) inside the 80-pixel square, far enough from its edges for the window to
        // see texture alone.
        k.fl->feature[0] = {150, 120, 0}; // inside the texture
        switch (c.code)
        {
            case KLT_SMALL_DET:
                // Without any gradient the determinant is zero, so no displacement can be solved
                // for.
                k.fl->feature[0] = {30, 30, 0}; // on the flat background
                break;
            case KLT_MAX_ITERATIONS:
                k.tc->max_iterations = 1;
                // The tiny threshold keeps the single step from counting as converged, so the
                // iteration limit is what ends the search.
                k.tc->min_displacement = 0.0001f;
                to = Square(102, 81);
                break;
            case KLT_OOB:
                // A feature of a square at the left edge, which then moves
                // past the border.
                k.tc->borderx = 6;
                // The square's right edge is at x = 10 and moves to 5. A feature selected at x =
                // 10 or less thus ends at about 5 or less, inside the 6-pixel border. Selection
                // replaces the hand-placed feature.
                from = Square(-70, 80);
                KLTSelectGoodFeatures(k.tc, from.data(), W, H, k.fl);
                ASSERT_GE(k.fl->feature[0].val, 0);
                ASSERT_LE(k.fl->feature[0].x, 10.0f);
                to = Square(-75, 80);
                break;
            // Both cases use the same picture, 8 grey levels brighter against a residue limit of
            // 1. Just the lighting switch differs: with it on, the uniform offset must be
            // cancelled and the feature stay where it was.
            case KLT_LARGE_RESIDUE:
            case KLT_TRACKED:
                k.tc->max_residue = 1.0f;
                k.tc->lighting_insensitive = c.code == KLT_TRACKED;
                to = Square(100, 80, 80, 8);
                break;
        }
        KLTTrackFeatures(k.tc, from.data(), to.data(), W, H, k.fl);
        EXPECT_EQ(k.fl->feature[0].val, c.code) << c.what;
        if (c.code == KLT_TRACKED)
        {
            EXPECT_NEAR(k.fl->feature[0].x, 150, 0.5f);
            EXPECT_NEAR(k.fl->feature[0].y, 120, 0.5f);
            continue;
        }
        EXPECT_EQ(k.fl->feature[0].x, -1.0f) << c.what;
        EXPECT_EQ(k.fl->feature[0].y, -1.0f) << c.what;
    }
}

TEST(FeatureTrackerKlt, LostFeaturesAreReplacedAwayFromTheKeptOnes)
{
    Klt k(30);
    const Frame frame = Square(60, 40, 160);
    KLTSelectGoodFeatures(k.tc, frame.data(), W, H, k.fl);
    ASSERT_EQ(KLTCountRemainingFeatures(k.fl), 30);
    std::vector<zeKLTFeature> kept = k.fl->feature;
    // Marks entries 0, 3, 6 up to 27 as lost, ten of the thirty.
    for (int i = 0; i < 30; i += 3)
        k.fl->feature[i] = {-1, -1, KLT_LARGE_RESIDUE};
    KLTReplaceLostFeatures(k.tc, frame.data(), W, H, k.fl);
    EXPECT_EQ(KLTCountRemainingFeatures(k.fl), 30);
    for (int i = 0; i < 30; i++)
    {
        const zeKLTFeature& f = k.fl->feature[i];
        if (i % 3 != 0)
        {
            EXPECT_EQ(f.x, kept[i].x); // kept as they were
            EXPECT_EQ(f.y, kept[i].y);
            continue;
        }
        // A fresh selection carries a positive value, which tells it apart from a tracked
        // feature's 0.
        EXPECT_GT(f.val, 0);
        // The stride visits 1, 2, 4, 5, 7, 8 and so on, skipping the multiples of 3, whose old
        // positions were given up.
        for (int j = 1; j < 30; j += (j % 3 == 2) ? 2 : 1)
            EXPECT_GE(std::hypot(f.x - kept[j].x, f.y - kept[j].y), 9.0f) << i << " vs " << j;
    }

    // Nothing to find: the lost entries stay lost with their code.
    k.fl->feature[4] = {-1, -1, KLT_OOB};
    KLTReplaceLostFeatures(k.tc, Frame().data(), W, H, k.fl);
    EXPECT_EQ(k.fl->feature[4].val, KLT_OOB);
}

TEST(FeatureTrackerKlt, PyramidFollowsTheWindowForASearchRange)
{
    struct Case
    {
        int window, levels, subsampling, windowAfter;
    };
    // subsampling 16 before: kept only when the window is too large.
    const Case cases[] = {{5, 2, 8, 5},   {9, 2, 4, 9},    {7, 2, 4, 7}, {4, 2, 8, 5},
                          {30, 2, 2, 31}, {31, 1, 16, 31}, {1, 3, 8, 3}};
    for (const Case& c : cases)
    {
        Klt k(1);
        k.tc->subsampling = 16;
        k.tc->window_width = c.window;
        // The height stays the larger side, so the width governs the pyramid. Even widths 4 and 30
        // also give even heights 14 and 40, which must come out odd.
        k.tc->window_height = c.window + 10;
        KLTChangeTCPyramid(k.tc, 15);
        EXPECT_EQ(k.tc->nPyramidLevels, c.levels) << c.window;
        EXPECT_EQ(k.tc->subsampling, c.subsampling) << c.window;
        EXPECT_EQ(k.tc->window_width, c.windowAfter) << c.window;
        EXPECT_EQ(k.tc->window_height % 2, 1) << c.window;
    }
}

TEST(FeatureTrackerKlt, TablesAndListsAreBounded)
{
    EXPECT_EQ(KLTCreateFeatureList(0), nullptr);
    EXPECT_EQ(KLTCreateFeatureList(KLT_MAX_FEATURES + 1), nullptr);
    EXPECT_EQ(KLTCreateFeatureTable(0, 10), nullptr);
    EXPECT_EQ(KLTCreateFeatureTable(10, -1), nullptr);
    // Each dimension is modest here, but the product is 16777216 entries, so the limit has to
    // apply to the total.
    EXPECT_EQ(KLTCreateFeatureTable(1 << 12, 1 << 12), nullptr);
    EXPECT_EQ(KLTCreateFeatureHistory(0), nullptr);

    KLT_FeatureList fl = KLTCreateFeatureList(3);
    KLT_FeatureTable ft = KLTCreateFeatureTable(2, 2);
    ASSERT_NE(ft, nullptr);
    // Three features go into a table with room for two, so the third must be dropped without
    // growing the storage.
    fl->feature = {{1, 2, 5}, {3, 4, 0}, {5, 6, 7}};
    KLTStoreFeatureList(fl, ft, 1);
    KLTStoreFeatureList(fl, ft, 2);  // outside: nothing
    KLTStoreFeatureList(fl, ft, -1); // outside: nothing
    // At takes the feature first and the frame second: feature 0 of frame 1 holds the first entry,
    // while frame 0 was not stored and keeps its initial value.
    EXPECT_EQ(ft->At(0, 1).x, 1);
    EXPECT_EQ(ft->At(1, 1).val, 0);
    EXPECT_EQ(ft->At(0, 0).val, KLT_NOT_FOUND);
    EXPECT_EQ(ft->entries.size(), 4u);
    KLTFreeFeatureTable(ft);
    KLTFreeFeatureList(fl);
}

} // namespace
