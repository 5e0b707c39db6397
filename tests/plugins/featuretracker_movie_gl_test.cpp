// The feature tracker on a real movie: a clip made with gst-launch-1.0 in the
// test's data folder, played through the movie texture, read back, tracked
// and looped at its end.
#include <GL/glew.h>

#include <gst/gst.h>

#include <cstdlib>
#include <filesystem>

#include "media/zeGsGraph.h"
#include "objects/zeEvent.h"
#include "render/zeRenderCaps.h"
#include "zeFeatureTracker.h"
#include "zeFeatureTrackerSystem.h"

#include "ze_featuretracker_rig.h"
#include "../media/ze_media_fixtures.h"

namespace
{

using namespace fttest;

// The test polls a playing tracker instead of stepping it frame by frame. Each poll updates the
// tracker, collects new log lines and reads the data it publishes, until features were found,
// their barycenter moved more than five times and the loop line was logged, or 30000 ms ran out.
// SetUp has an order: the rig comes first, then GLEW, and the audio sink is replaced before a
// tracker is made.
class FeatureTrackerMovieTest : public Rig
{
protected:
    void SetUp() override
    {
        Rig::SetUp();
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        zeGsGraph::SetAudioSinkName("fakeaudiosink");
    }
    zetest::MediaFixtures m_Fixtures;
};

TEST_F(FeatureTrackerMovieTest, FollowsAMovieThroughItsTextureAndLoopsIt)
{
    // A ball moving over black, 160 x 120, two seconds.
    const std::string clip = m_Fixtures.Mjpeg();
    ASSERT_TRUE(std::filesystem::exists(clip));
    // The copy goes into the test's data folder because the configuration below names the movie as
    // plain "clip.avi".
    std::filesystem::copy_file(clip, Data() + "/clip.avi");
    zeFeatureTracker* t = dynamic_cast<zeFeatureTracker*>(
        Make(Config("clip.avi", {{"update_on", "1"}, {"num_feat", "40"}, {"min_dist", "4"}},
                    {System("main", 1, "")})));
    ASSERT_NE(t, nullptr);

    zeEventList events;
    std::vector<std::string> log;
    bool tracked = false;
    bool looped = false;
    // Negative means no barycenter yet, so the first one is a reference and not a move: 0.30,
    // 0.30, 0.32 count as one move.
    float lastX = -1;
    int moves = 0;
    zetest::WaitFor(
        [&]
        {
            t->Update(&events);
            // Taking the log empties it, so the lines of all polls are gathered here; otherwise
            // the play line would be gone when it is checked after the wait.
            for (const std::string& line : zetest::TakeLog())
                log.push_back(line);
            zeTrackerSystemData* data = Published(t);
            if (data != nullptr && data->GetValidFeatures() > 0)
            {
                tracked = true;
                const float x = data->GetBarycenter().X();
                if (lastX >= 0 && x != lastX)
                    moves++;
                lastX = x;
            }
            looped = zetest::Logged(log, "TRACKER LOOP MOVIE!!");
            return tracked && moves > 5 && looped;
        },
        30000);
    EXPECT_TRUE(zetest::Logged(log, "TRACKER PLAY MOVIE!!"));
    EXPECT_TRUE(tracked);
    EXPECT_GT(moves, 5);
    EXPECT_TRUE(looped);
    zeFeatureTrackerSystem* system = t->GetSystem(0);
    EXPECT_EQ(system->GetSizeX(), 160);
    EXPECT_EQ(system->GetSizeY(), 120);
    EXPECT_TRUE(system->IsStarted());
}

} // namespace
