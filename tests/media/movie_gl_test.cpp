// Movie textures made by the texture manager from movie files in the data
// folder, drawn from real decoded frames and read back from GL.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "config/zeValue.h"
#include "media/zeGsGraph.h"
#include "media/zeMovie.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureManager.h"

#include "render/texture_test_env.h"
#include "ze_log_util.h"
#include "ze_media_fixtures.h"

using namespace textest;

namespace
{

class MovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        zeGsGraph::SetAudioSinkName("fakeaudiosink");
    }
    void TearDown() override { env.reset(); }

    // A texture manager over a data folder holding the named fixture.
    zeTextureManager* Start(bool powerOf2, const std::string& fixture)
    {
        zeTextureManager* manager = new zeTextureManager();
        env = std::make_unique<Env>(powerOf2, manager);
        std::filesystem::copy_file(fixture, env->path(std::filesystem::path(fixture).filename()));
        return manager;
    }

    // The texture's RGB pixels, rows top first.
    static std::vector<unsigned char> Pixels(zeTexture* texture)
    {
        std::vector<unsigned char> pixels(texture->GetWidth() * texture->GetHeight() * 3);
        texture->GetBuffer(pixels.data(), GL_RGB, GL_UNSIGNED_BYTE);
        return pixels;
    }

    static bool Blank(const std::vector<unsigned char>& pixels)
    {
        for (unsigned char p : pixels)
            if (p != 0)
                return false;
        return true;
    }

    // Asks the movie for frames first, first + 1, ... until one has been
    // uploaded or the time runs out; the next frame number.
    static unsigned int ShowNext(zeMovie* movie, unsigned int first, int milliseconds)
    {
        const std::vector<unsigned char> before = Pixels(movie);
        unsigned int frame = first;
        zetest::WaitFor(
            [&]
            {
                movie->GetGLId(frame++);
                return Pixels(movie) != before;
            },
            milliseconds);
        return frame;
    }

    // Frames mode: asks the movie for that frame until its picture differs
    // from the one shown before.
    static void ShowFrame(zeMovie* movie, unsigned int frame)
    {
        const std::vector<unsigned char> before = Pixels(movie);
        EXPECT_TRUE(zetest::WaitFor(
            [&]
            {
                movie->GetFrame(frame);
                return Pixels(movie) != before;
            },
            20000))
            << "frame " << frame;
    }

    zetest::GLContext ctx;
    std::unique_ptr<Env> env;
    zetest::MediaFixtures files;
};

} // namespace

TEST_F(MovieTest, PixelsChangeWhilePlayingAndStayWhilePaused)
{
    zeTextureManager* manager = Start(false, files.Snow());
    EXPECT_EQ(manager->GetTypeForFile("snow.avi"), ZE_TEXTURE_FILM);
    const int id = manager->AddTexture(zeText0("snow.avi"));
    ASSERT_GE(id, 0);
    zeMovie* movie = dynamic_cast<zeMovie*>(manager->GetTexture(static_cast<unsigned int>(id)));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetWidth(), 64u);
    EXPECT_EQ(movie->GetHeight(), 64u);
    EXPECT_FLOAT_EQ(movie->GetFramesPerSecond(), 25.0f);
    EXPECT_EQ(movie->GetFrameCount(), 100u);
    EXPECT_TRUE(movie->IsBuildedFromFile());
    EXPECT_EQ(movie->GetPlayMode(), zeTextureAnimated::ZE_PLAYMODE_STREAM);

    // Loaded, not played: nothing new is shown.
    for (unsigned int f = 1; f < 5; f++)
        movie->GetGLId(f);
    EXPECT_TRUE(Blank(Pixels(movie)));
    EXPECT_TRUE(movie->IsPaused());

    movie->Play();
    unsigned int frame = ShowNext(movie, 10, 20000);
    const std::vector<unsigned char> first = Pixels(movie);
    EXPECT_FALSE(Blank(first));
    frame = ShowNext(movie, frame, 20000);
    EXPECT_NE(Pixels(movie), first);
    EXPECT_TRUE(movie->IsPlaying());

    movie->Pause();
    EXPECT_TRUE(movie->IsPaused());
    // Frames already queued before the pause are shown, then the image stays.
    for (int i = 0; i < 15; i++)
        movie->GetGLId(frame++);
    const std::vector<unsigned char> paused = Pixels(movie);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 10; i++)
        movie->GetGLId(frame++);
    EXPECT_EQ(Pixels(movie), paused);

    // Picture settings reach the graph's balance element.
    movie->SetBrightness(0.5f);
    movie->SetContrast(0.5f);
    zeGsGraph* graph = dynamic_cast<zeGsGraph*>(movie->GetGraph());
    ASSERT_NE(graph, nullptr);
    gdouble brightness = 0, contrast = 0;
    g_object_get(graph->GetElement("videobalance"), "brightness", &brightness, "contrast",
                 &contrast, nullptr);
    EXPECT_DOUBLE_EQ(brightness, 0.5);
    EXPECT_DOUBLE_EQ(contrast, 0.5);

    // Frames mode: each new frame seeks, pauses there and shows that frame.
    movie->SetPlayMode(zeTextureAnimated::ZE_PLAYMODE_FRAMES);
    ShowFrame(movie, 40);
    gst_element_get_state(GST_ELEMENT(graph->GetPipeline()), nullptr, nullptr, 20 * GST_SECOND);
    EXPECT_EQ(movie->State(), ZE_STREAMSTATE_PAUSED);
    EXPECT_EQ(movie->GetPosition(), 40);
    const std::vector<unsigned char> at40 = Pixels(movie);
    ShowFrame(movie, 60);
    ShowFrame(movie, 40);
    EXPECT_EQ(Pixels(movie), at40);

    movie->Stop();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_FALSE(movie->IsPaused());
}

TEST_F(MovieTest, FramesModeShowsTheFrameAskedInInterCodedMovies)
{
    // Movies with a single key frame: every frame asked for is decoded, not
    // replaced by the key frame before it.
    for (const std::string& fixture : {files.ColourTheora(), files.ColourH264()})
    {
        SCOPED_TRACE(fixture);
        zeTextureManager* manager = Start(false, fixture);
        const int id = manager->AddTexture(
            zeText0(std::filesystem::path(fixture).filename().string().c_str()));
        ASSERT_GE(id, 0);
        zeMovie* movie = dynamic_cast<zeMovie*>(manager->GetTexture(static_cast<unsigned int>(id)));
        ASSERT_NE(movie, nullptr);
        ASSERT_EQ(movie->GetWidth(), 160u);
        EXPECT_EQ(movie->GetFrameCount(), 32u);
        movie->SetPlayMode(zeTextureAnimated::ZE_PLAYMODE_FRAMES);
        for (unsigned int frame : {20u, 12u, 27u, 4u})
        {
            // Asked until the paused pipeline has decoded the frame.
            unsigned int colour = 0x1000000;
            EXPECT_TRUE(zetest::WaitFor(
                [&]
                {
                    movie->GetFrame(frame);
                    const std::vector<unsigned char> pixels = Pixels(movie);
                    const unsigned char* p = &pixels[(64 * 160 + 80) * 3];
                    colour = (p[0] > 127 ? 0xFF0000u : 0) | (p[1] > 127 ? 0xFF00u : 0) |
                             (p[2] > 127 ? 0xFFu : 0);
                    return colour == zetest::MediaFixtures::ColourOf(frame);
                },
                20000));
            EXPECT_EQ(colour, zetest::MediaFixtures::ColourOf(frame)) << "frame " << frame;
        }
        movie->Stop();
        env.reset();
    }
}

TEST_F(MovieTest, WideFramesAreNeitherShearedNorOverRead)
{
    // 642 pixels across: rows of 1926 bytes padded to 1928. The texture is
    // cut to 640 (or padded to 1024 where sides must be powers of two); both
    // show the frame's own rectangle, its vertical bars upright.
    for (bool powerOf2 : {false, true})
    {
        zeTextureManager* manager = Start(powerOf2, files.Wide());
        zeValue value("wide.avi", "TXT");
        const int id = manager->AddTexture(&value);
        ASSERT_GE(id, 0) << powerOf2;
        zeMovie* movie = dynamic_cast<zeMovie*>(manager->GetTexture(static_cast<unsigned int>(id)));
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->GetWidth(), powerOf2 ? 1024u : 640u);
        EXPECT_EQ(movie->GetHeight(), powerOf2 ? 128u : 96u);
        movie->Play();
        ShowNext(movie, 1, 20000);
        const std::vector<unsigned char> pixels = Pixels(movie);
        ASSERT_FALSE(Blank(pixels)) << powerOf2;
        const unsigned int width = movie->GetWidth();
        // The bars fill the upper two thirds: the same colour in rows 4 and
        // 56 of every column.
        for (unsigned int x = 20; x < 630; x += 45)
            for (int c = 0; c < 3; c++)
            {
                const int top = pixels[(4 * width + x) * 3 + c];
                const int low = pixels[(56 * width + x) * 3 + c];
                EXPECT_NEAR(top, low, 40) << "x " << x << " channel " << c << " pow2 " << powerOf2;
            }
        movie->Stop();
        env.reset();
    }
}

TEST_F(MovieTest, ARecordingPlaysBackThroughTheMovieTexture)
{
    zeTextureManager* manager = new zeTextureManager();
    env = std::make_unique<Env>(false, manager);
    const std::string file = env->path("record.mpg");
    {
        zeGsGraph graph;
        ASSERT_TRUE(graph.InitGraph());
        ASSERT_TRUE(graph.BuildRecordGraph(file.c_str(), nullptr));
        EXPECT_TRUE(graph.IsRecording());
        // A second of frames, then the end: what the encoder holds reaches
        // the file.
        EXPECT_TRUE(zetest::WaitFor([&] { return graph.GetPositionMS() >= 1000; }, 30000));
        EXPECT_TRUE(graph.EndRecording(30000));
        EXPECT_FALSE(graph.IsRecording());
        graph.FinishGraph();
    }
    const int id = manager->AddTexture(zeText0("record.mpg"));
    ASSERT_GE(id, 0);
    zeMovie* movie = dynamic_cast<zeMovie*>(manager->GetTexture(static_cast<unsigned int>(id)));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetWidth(), 400u);
    EXPECT_EQ(movie->GetHeight(), 300u);
    EXPECT_FLOAT_EQ(movie->GetFramesPerSecond(), 25.0f);
    EXPECT_GT(movie->GetFrameCount(), 5u);
    // The recorded frames are black: they replace a red picture.
    const std::vector<unsigned char> red = []
    {
        std::vector<unsigned char> p(400 * 300 * 3, 0);
        for (size_t i = 0; i < p.size(); i += 3)
            p[i] = 255;
        return p;
    }();
    movie->SetBuffer(400, 300, red.data(), GL_RGB, GL_UNSIGNED_BYTE);
    movie->Play();
    ShowNext(movie, 1, 10000);
    const std::vector<unsigned char> shown = Pixels(movie);
    int brightest = 0;
    for (unsigned char p : shown)
        brightest = std::max(brightest, static_cast<int>(p));
    EXPECT_LE(brightest, 24);
    movie->Stop();

    // A file that cannot be written is refused.
    zeGsGraph nowhere;
    ASSERT_TRUE(nowhere.InitGraph());
    zetest::TakeLog();
    EXPECT_FALSE(nowhere.BuildRecordGraph(env->path("none/record.mpg").c_str(), nullptr));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "cannot write"));
    EXPECT_FALSE(nowhere.IsRecording());
}

TEST_F(MovieTest, MissingMovieIsRefused)
{
    zeTextureManager* manager = Start(false, files.Snow());
    zetest::TakeLog();
    EXPECT_EQ(manager->AddTexture(zeText0("none.avi")), -1);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "failed BuildFromFile()/LoadMovieFile()"));
    // A file that is not a movie is refused as soon as the decoder says so.
    zetest::WriteFile(env->path("notes.avi"), "Notes for the show, not a movie.\n");
    EXPECT_EQ(manager->AddTexture(zeText0("notes.avi")), -1);
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "zeGsGraph:: the graph failed: "));
    EXPECT_TRUE(zetest::Logged(log, "failed BuildFromFile()/LoadMovieFile()"));
    // Without a graph a movie does nothing and says so when asked for frames.
    zeMovie movie;
    EXPECT_EQ(movie.State(), -1);
    EXPECT_EQ(movie.GetPosition(), 0);
    EXPECT_FALSE(movie.IsEOS());
    EXPECT_FALSE(movie.LoadMovieFile("x.avi"));
    movie.Play();
    EXPECT_FALSE(movie.IsPlaying());
    movie.GetFrame(3);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "zeMovie::GetFrame() m_pGraph is NULL !!!"));
    const struct
    {
        const char* name;
        bool movie;
    } names[] = {{"a.avi", true},  {"b.MOV", true}, {"c.webm", true}, {"d.m2v", true},
                 {"e.png", false}, {"f", false},    {"g.m2ts", false}};
    for (const auto& n : names)
        EXPECT_EQ(zeMovie::SupportedFile(n.name), n.movie) << n.name;
}
