// The feature tracker as the real plug-in: its parameters, the frames read
// back from a texture and tracked, the tracking data on outlet 0, the
// processing switch and sample rate, the tracking-context settings that
// follow the parameters, its systems and output textures, and what it
// leaves alone.
#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "objects/zeEvent.h"
#include "render/zeTexture.h"
#include "zeFeatureTracker.h"
#include "zeFeatureTrackerSystem.h"

#include "ze_featuretracker_rig.h"
#include "../media/ze_media_fixtures.h"

namespace
{

using namespace fttest;

const int W = 160;
const int H = 120;

// A checkered square at (ox, oy) on grey 40, RGB.
std::vector<unsigned char> Square(int ox, int oy)
{
    std::vector<unsigned char> px(W * H * 3, 40);
    for (int y = oy; y < oy + 40; y++)
        for (int x = ox; x < ox + 40; x++)
            if (x >= 0 && y >= 0 && x < W && y < H)
                for (int c = 0; c < 3; c++)
                    px[(y * W + x) * 3 + c] = (((x - ox) / 4 + (y - oy) / 4) % 2) ? 230 : 120;
    return px;
}

class FeatureTrackerTest : public Rig
{
protected:
    // The texture "frame" showing the picture.
    zeTexture* Show(const std::vector<unsigned char>& px)
    {
        int id = m_pTextures->GetTextureZEId("frame", 0, false);
        if (id < 0)
            id = m_pTextures->AddTexture("frame", W, H, const_cast<unsigned char*>(px.data()),
                                         GL_RGB, GL_UNSIGNED_BYTE, ZE_TEXPARAM_2D_DEFAULT);
        zeTexture* t = m_pTextures->GetTexture(static_cast<unsigned>(id));
        t->BuildFromBuffer(W, H, px.data(), GL_RGB, GL_UNSIGNED_BYTE);
        return t;
    }
    zeFeatureTracker* Tracker(const Params& params,
                              const std::vector<std::string>& systems = {System("main", 1, "")})
    {
        Show(Square(40, 30));
        return dynamic_cast<zeFeatureTracker*>(Make(Config("frame", params, systems)));
    }
    void Frame(zeResource* r, const std::vector<unsigned char>& px)
    {
        Show(px);
        r->Update(&m_Events);
    }
    zeEventList m_Events;
    zetest::MediaFixtures m_Fixtures;
};

TEST_F(FeatureTrackerTest, DeclaresItsParametersInOrder)
{
    zeFeatureTracker* t = Tracker({});
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> names = {"inlet",           "outlet",        "script",
                                            "texture",         "num_feat",      "replace_lost_feat",
                                            "diff_mode",       "num_samples",   "min_dist",
                                            "min_eigen",       "light_sens",    "num_frames",
                                            "sample_rate",     "borderx",       "bordery",
                                            "pyramid_levels",  "subsampling",   "max_iterations",
                                            "window_width",    "window_height", "min_displacement",
                                            "min_determinant", "max_residue",   "min_segment_len",
                                            "max_segment_len", "update_on"};
    zeConfigDefinition* def = t->GetConfig().GetConfigDefinition();
    zeParamDefinitions& defs = def->GetParamDefinitions();
    ASSERT_EQ(defs.Count(), names.size());
    for (size_t i = 0; i < names.size(); i++)
        EXPECT_EQ(std::string(defs.GetRef(static_cast<int>(i)).GetName()), names[i]);
    t->UpdateParameters();
    EXPECT_EQ(t->m_NumFeat, 100);
    EXPECT_EQ(t->m_WindowWidth, 5);
    EXPECT_FLOAT_EQ(t->m_MaxSegmentLen, 0.4f);
    EXPECT_EQ(t->m_UpdateOn, 0);
    // Without a configuration name there is nothing to initialise.
    zeResource* bare = m_Resources.NewResource("featuretracker", "", "bare", "", -1, 0, true);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->Init());
}

TEST_F(FeatureTrackerTest, TracksTheTextureAndPublishesOnOutletZero)
{
    zeFeatureTracker* t = Tracker({{"update_on", "1"}, {"num_feat", "30"}, {"min_dist", "5"}});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetSystemCount(), 1);
    Frame(t, Square(40, 30)); // background
    Frame(t, Square(40, 30)); // start: selection
    zeTrackerSystemData* data = Published(t);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, t->GetSystem(0)->GetData());
    const int selected = data->GetValidFeatures();
    EXPECT_GT(selected, 5);
    const float bx = data->GetBarycenter().X();
    for (int step = 1; step <= 4; step++)
        Frame(t, Square(40 + 2 * step, 30 + step));
    EXPECT_GT(data->GetValidFeatures(), selected / 2);
    EXPECT_NEAR((data->GetBarycenter().X() - bx) * W, 8.0f, 1.5f);
    EXPECT_EQ(data->GetVideoFormat().m_Width, W);
    EXPECT_EQ(data->GetMaxFeatures(), 30);
    EXPECT_EQ(t->GetUpdateCounter(), 6);
}

TEST_F(FeatureTrackerTest, ProcessingSwitchAndSampleRate)
{
    // Off: only the parameters are read; no frame, no data, no counting.
    zeFeatureTracker* off = Tracker({}, {System("main", 1, "")});
    ASSERT_NE(off, nullptr);
    for (int i = 0; i < 3; i++)
        Frame(off, Square(40, 30));
    EXPECT_EQ(off->GetUpdateCounter(), 0);
    EXPECT_EQ(off->GetSystem(0)->IsInit(), 0);
    EXPECT_EQ(Published(off), nullptr);

    // Every third update is tracked: 3 and 6 of seven.
    zeFeatureTracker* thin = dynamic_cast<zeFeatureTracker*>(
        Make(Config("frame", {{"update_on", "1"}, {"sample_rate", "3"}, {"num_samples", "100"}},
                    {System("main", 1, "")}),
             "thin"));
    ASSERT_NE(thin, nullptr);
    for (int i = 0; i < 7; i++)
        Frame(thin, Square(40, 30));
    EXPECT_EQ(thin->GetSystem(0)->GetSampleCount(), 2);

    // An inactive first system is never given a frame.
    zeFeatureTracker* idle = dynamic_cast<zeFeatureTracker*>(Make(
        Config("frame", {{"update_on", "1"}}, {System("a", 0, ""), System("b", 1, "")}), "idle"));
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->GetSystemCount(), 2);
    Frame(idle, Square(40, 30));
    EXPECT_EQ(idle->GetSystem(0)->IsInit(), 0);
    EXPECT_EQ(idle->GetSystem(1)->IsInit(), 0);

    // Other objects' events stay on the shared list.
    m_Events.Add(10, 5, 1, 2, 3, 0, nullptr);
    Frame(thin, Square(40, 30));
    EXPECT_NE(m_Events.First(), nullptr);
}

TEST_F(FeatureTrackerTest, TheTrackingContextFollowsTheParameters)
{
    zeFeatureTracker* t = Tracker({{"update_on", "1"}});
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 3; i++)
        Frame(t, Square(40, 30));
    std::vector<std::string> log = zetest::TakeLog();
    KLT_TrackingContext tc = t->GetSystem(0)->GetTrackingContext();
    ASSERT_NE(tc, nullptr);
    // 9 x 9 became 5 x 5 once; the pyramid group already agreed.
    EXPECT_EQ(zetest::CountLogged(log, "zeFeatureTracker::Update > Updating tracking context"), 1);
    EXPECT_TRUE(zetest::Logged(log, "zeFeatureTracker::Update > TC->window_width : 5"));
    EXPECT_TRUE(zetest::Logged(log, "zeFeatureTracker::Update > TC->max_residue : 1.000000"));
    EXPECT_EQ(tc->window_width, 5);
    EXPECT_EQ(tc->nPyramidLevels, 2);
    EXPECT_EQ(tc->subsampling, 4);

    // Three levels: applied and recomputed from the 5 x 5 window (2 levels
    // of 8), which then differs on every processed frame.
    zeFeatureTracker* p = dynamic_cast<zeFeatureTracker*>(Make(Config("frame",
                                                                      {{"update_on", "1"},
                                                                       {"pyramid_levels", "3"},
                                                                       {"min_eigen", "7.9"},
                                                                       {"subsampling", "5"}},
                                                                      {System("main", 1, "")}),
                                                               "pyr"));
    ASSERT_NE(p, nullptr);
    Frame(p, Square(40, 30));
    Frame(p, Square(40, 30));
    tc = p->GetSystem(0)->GetTrackingContext();
    EXPECT_EQ(tc->nPyramidLevels, 2);
    EXPECT_EQ(tc->subsampling, 8);
    EXPECT_EQ(tc->min_eigenvalue, 7);
    // subsampling 5 is refused once, logged.
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "subsampling 5 refused"), 1);
}

TEST_F(FeatureTrackerTest, SystemsGetTheirOutputTextures)
{
    zeFeatureTracker* t =
        Tracker({{"update_on", "1"}}, {System("a", 1, "trackout_a"), System("b", 1, "trackout_b")});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetSystemCount(), 2);
    EXPECT_GE(m_pTextures->GetTextureZEId("trackout_a", 0, false), 0);
    EXPECT_GE(m_pTextures->GetTextureZEId("trackout_b", 0, false), 0);
    Frame(t, Square(40, 30));
    zeTexture* out = t->GetSystem(0)->GetTextureOut();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), static_cast<unsigned>(W));
    EXPECT_EQ(t->GetSystem(1)->IsInit(), 0); // only the first is given frames
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "zeFeatureTracker::Update > initializing featuretrackera"));
}

} // namespace

namespace
{

// The feature tracker sample's own configuration, its movie replaced by the
// texture "frame".
std::string SampleTracker()
{
    std::string text =
        zetest::ReadFile(ZE_TEST_SOURCE_DIR "/data/samples/featuretracker/tracker.cfg");
    const std::string movie = "<D type=\"TXT\">ball.avi</D>";
    const size_t at = text.find(movie);
    if (at != std::string::npos)
        text.replace(at, movie.size(), "<D type=\"TXT\">frame</D>");
    return text;
}

} // namespace

// The sample on spokes drawn by videotestsrc, still and scrolling 2 pixels a
// frame to the left: its features stay tracked from frame to frame (none is
// lost and selected again), and they publish the pan as their velocity.
TEST_F(FeatureTrackerTest, TheSampleKeepsItsFeaturesAndFollowsAPan)
{
    for (int speed : {0, 2})
    {
        SCOPED_TRACE("speed " + std::to_string(speed));
        const std::string frames = zetest::ReadFile(m_Fixtures.PanRgb(speed));
        const size_t size = static_cast<size_t>(W) * H * 3;
        ASSERT_EQ(frames.size(), 40 * size);
        auto frame = [&](int i)
        {
            const unsigned char* at =
                reinterpret_cast<const unsigned char*>(frames.data()) + i * size;
            return std::vector<unsigned char>(at, at + size);
        };
        Show(frame(0));
        zeFeatureTracker* t = dynamic_cast<zeFeatureTracker*>(
            Make(SampleTracker(), "tracker" + std::to_string(speed)));
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "has a fraction"));
        Frame(t, frame(0)); // background
        Frame(t, frame(0)); // selection
        zeTrackerSystemData* data = Published(t);
        ASSERT_NE(data, nullptr);
        int kept = 0, seen = 0, moving = 0;
        double velocity = 0;
        for (int i = 1; i <= 20; i++)
        {
            Frame(t, frame(i));
            for (int f = 0; f < data->GetFeaturesCount(); f++, seen++)
            {
                const zeTrackerFeature* feature = data->GetFeature(f);
                if (feature->val != 0)
                    continue; // lost, or selected in this frame
                kept++;
                // A feature's velocity spans its two newest frames.
                if (i >= 2)
                {
                    velocity += feature->vx * W;
                    moving++;
                }
            }
        }
        ASSERT_GT(seen, 0);
        EXPECT_GT(static_cast<double>(kept) / seen, 0.95);
        ASSERT_GT(moving, 0);
        EXPECT_NEAR(velocity / moving, -speed, 0.1);
    }
}
