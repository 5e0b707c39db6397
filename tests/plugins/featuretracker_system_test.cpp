// The feature tracker's tracking system on synthetic RGB frames: the state
// machine (background, start, tracking, difference mode), the feature-table
// ring and the velocities it gives, the tracking data it rewrites, and its
// refusals (failed initialisation, frames of another size, oversized asks).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "media/zeBucketsPool.h"
#include "media/zeVideoFormat.h"

#include "zeFeatureTrackerSystem.h"
#include "ze_log_util.h"

namespace
{

const int W = 160;
const int H = 120;

// A bright square with a checker texture of 4-pixel cells at (ox, oy), on
// grey 40, as RGB.
std::vector<unsigned char> Square(int ox, int oy, int w = W, int h = H)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3, 40);
    for (int y = oy; y < oy + 40; y++)
        for (int x = ox; x < ox + 40; x++)
        {
            if (x < 0 || y < 0 || x >= w || y >= h)
                continue;
            const unsigned char v = (((x - ox) / 4 + (y - oy) / 4) % 2) ? 230 : 120;
            for (int c = 0; c < 3; c++)
                px[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
        }
    return px;
}

std::vector<unsigned char> Grey(unsigned char v, int w = W, int h = H)
{
    return std::vector<unsigned char>(static_cast<size_t>(w) * h * 3, v);
}

// One frame as the resource hands it over: a sample holding a bucket.
struct Sample
{
    zeBucket bucket;
    zeVideoSample sample;
    explicit Sample(const std::vector<unsigned char>& rgb, int w = W, int h = H)
    {
        bucket.BuildBucket(static_cast<long>(rgb.size()), 0);
        std::copy(rgb.begin(), rgb.end(), bucket.GetBuffer());
        sample.m_VideoFormat.m_Width = w;
        sample.m_VideoFormat.m_Height = h;
        sample.m_pSampleBuffer = &bucket;
    }
    ~Sample() { bucket.EmptyBucket(); }
};

struct System
{
    zeFeatureTrackerSystem s;
    // Initialises from the first frame as the resource does, then feeds it.
    void Feed(const std::vector<unsigned char>& rgb, int nFeatures = 20, int nFrames = 50,
              int nSamples = 1, unsigned diff = 0, unsigned replace = 1)
    {
        Sample f(rgb);
        if (s.IsInit() == 0)
            s.Init(nFeatures, &f.sample, replace, 1, diff, nFrames, nSamples, 5, 1.0f, 0);
        s.NewData(&f.sample);
    }
    int Valid() { return s.GetData()->GetValidFeatures(); }
};

TEST(FeatureTrackerSystem, BackgroundStartAndTrackingFollowOneAnother)
{
    // Two frames of grey 200 make a background of 200.
    {
        System g;
        g.Feed(Grey(200), 20, 50, 2);
        g.Feed(Grey(200));
        EXPECT_EQ(g.s.GetSampleCount(), 2);
        EXPECT_FALSE(g.s.IsStarted());
        g.Feed(Grey(10)); // starts: computes the background, itself unused
        EXPECT_TRUE(g.s.IsStarted());
        const unsigned char* bg = g.s.GetBackground();
        EXPECT_TRUE(std::all_of(bg, bg + W * H, [](unsigned char v) { return v == 200; }));
        EXPECT_EQ(g.Valid(), 0); // nothing to select on a flat background
    }

    // One background frame: the first frame fills it, the second selects on
    // it, the third is the first tracked frame.
    System t;
    t.Feed(Square(50, 40));
    EXPECT_FALSE(t.s.IsStarted());
    EXPECT_EQ(t.Valid(), 0);
    EXPECT_EQ(t.s.GetData()->GetFeaturesCount(), 20); // every entry, none valid yet
    t.Feed(Square(0, 0));                             // not used
    EXPECT_TRUE(t.s.IsStarted());
    const int selected = t.Valid();
    EXPECT_GT(selected, 5);
    std::vector<std::pair<float, float>> before;
    for (int i = 0; i < t.s.GetData()->GetFeaturesCount(); i++)
        before.emplace_back(t.s.GetData()->GetFeature(i)->x, t.s.GetData()->GetFeature(i)->y);
    const zeVector2<float> b0 = t.s.GetData()->GetBarycenter();
    t.Feed(Square(53, 42));
    EXPECT_EQ(t.s.GetFrameCount(), 1);
    int moved = 0;
    for (int i = 0; i < t.s.GetData()->GetFeaturesCount(); i++)
    {
        const zeTrackerFeature* f = t.s.GetData()->GetFeature(i);
        if (!f->valid || before[i].first < 0)
            continue;
        moved++;
        EXPECT_NEAR(f->x * W, before[i].first * W + 3, 1.0f);
        EXPECT_NEAR(f->y * H, before[i].second * H + 2, 1.0f);
    }
    EXPECT_GT(moved, selected / 2);
    const zeVector2<float> b1 = t.s.GetData()->GetBarycenter();
    EXPECT_NEAR(t.s.GetData()->GetBarycenterMotion().X(), b1.X() - b0.X(), 1e-6);
    EXPECT_GT(b1.X(), b0.X());
    // The statistics stay inside the picture.
    EXPECT_GE(t.s.GetData()->GetMin().X(), 0.0f);
    EXPECT_LE(t.s.GetData()->GetMax().X(), 1.0f);
}

TEST(FeatureTrackerSystem, TheFeatureTableIsARingAndGivesTheVelocity)
{
    System t;
    t.Feed(Square(20, 30), 20, 3);
    t.Feed(Square(20, 30));
    std::vector<int> counts;
    std::vector<float> speeds;
    for (int step = 1; step <= 8; step++)
    {
        t.Feed(Square(20 + 3 * step, 30));
        counts.push_back(t.s.GetFrameCount());
        // The largest velocity across of the valid features.
        float vx = 0;
        for (int i = 0; i < t.s.GetData()->GetFeaturesCount(); i++)
        {
            const zeTrackerFeature* f = t.s.GetData()->GetFeature(i);
            if (f->valid)
                vx = std::max(vx, f->vx);
        }
        speeds.push_back(vx * W);
    }
    // Three stored frames, one skipped, again from frame 0.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
    for (size_t i = 0; i < counts.size(); i++)
    {
        if (counts[i] >= 2) // two stored frames: one frame's motion
            EXPECT_NEAR(speeds[i], 3.0f, 1.0f) << i;
        else // right after a restart: none
            EXPECT_EQ(speeds[i], 0.0f) << i;
    }
}

TEST(FeatureTrackerSystem, DifferenceModeSelectsOnTheChangeFromTheBackground)
{
    System d;
    d.Feed(Grey(40), 20, 50, 1, 1);
    d.Feed(Grey(40)); // start: nothing selected in difference mode
    EXPECT_TRUE(d.s.IsStarted());
    EXPECT_EQ(d.Valid(), 0);
    d.Feed(Square(60, 40)); // selects on |frame - background|, tracks nothing
    EXPECT_GT(d.Valid(), 5);
    EXPECT_EQ(d.s.GetFrameCount(), 0);
    for (int i = 0; i < d.s.GetData()->GetFeaturesCount(); i++)
    {
        const zeTrackerFeature* f = d.s.GetData()->GetFeature(i);
        if (!f->valid)
            continue;
        // On the square, where the frame differs from the background.
        EXPECT_GE(f->x * W, 58);
        EXPECT_LE(f->x * W, 101);
        EXPECT_EQ(f->val > 0, true);
    }
    d.Feed(Square(62, 41)); // tracked on the difference images
    EXPECT_EQ(d.s.GetFrameCount(), 1);
    EXPECT_GT(d.Valid(), 5);
}

TEST(FeatureTrackerSystem, LostFeaturesAreReplacedWhenAsked)
{
    for (unsigned replace : {0u, 1u})
    {
        System t;
        t.Feed(Square(20, 30), 20, 50, 1, 0, replace);
        t.Feed(Square(0, 0));
        t.Feed(Square(20, 30)); // frame count 0 before: replaced either way
        t.Feed(Grey(40));       // everything lost
        EXPECT_EQ(t.Valid(), 0);
        t.Feed(Square(90, 60)); // the square is back elsewhere
        if (replace != 0)
            EXPECT_GT(t.Valid(), 5);
        else
            EXPECT_EQ(t.Valid(), 0);
    }
}

TEST(FeatureTrackerSystem, RefusalsAreLoggedAndNothingIsReadPastAFrame)
{
    zetest::TakeLog();
    // No table frames: the initialisation fails, and keeps failing, without
    // tracking; a later one with frames succeeds.
    zeFeatureTrackerSystem s;
    Sample f(Square(20, 30));
    EXPECT_FALSE(s.Init(20, &f.sample, 1, 1, 0, 0, 1, 5, 1.0f, 0));
    EXPECT_FALSE(s.Init(20, &f.sample, 1, 1, 0, 0, 1, 5, 1.0f, 0));
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(),
                                  "zeFeatureTrackerSystem::Init - Couldn't create Feature Table"),
              2);
    s.NewData(&f.sample);
    EXPECT_EQ(s.GetData()->GetValidFeatures(), 0);
    EXPECT_TRUE(s.Init(20, &f.sample, 1, 1, 0, 10, 1, 5, 1.0f, 0));
    EXPECT_EQ(s.IsInit(), 1);

    // A frame of another size is not tracked (logged once).
    s.NewData(&f.sample);
    Sample small(Square(5, 5, 80, 60), 80, 60);
    s.NewData(&small.sample);
    s.NewData(&small.sample);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "is not tracked: the system tracks 160 x 120"),
              1);
    EXPECT_EQ(s.GetSampleCount(), 1);
    EXPECT_EQ(s.GetData()->GetVideoFormat().m_Width, W);

    // Oversized asks are cut to the limits.
    zeFeatureTrackerSystem big;
    EXPECT_TRUE(big.Init(50000, W, H, 1, 1, 0, 1000000, 1, 5, 1.0f, 0));
    EXPECT_EQ(big.GetNFeatures(), zeFeatureTrackerSystem::kMaxFeatures);
    EXPECT_LE(static_cast<long>(big.GetNFrames()) * big.GetNFeatures(), KLT_MAX_TABLE_ENTRIES);
    EXPECT_GT(big.GetNFrames(), 1);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "zeFeatureTrackerSystem::Init > "), 2);

    // Finish frees everything, twice without harm.
    EXPECT_TRUE(big.Finish());
    EXPECT_TRUE(big.Finish());
    EXPECT_EQ(big.GetData(), nullptr);
}

} // namespace
