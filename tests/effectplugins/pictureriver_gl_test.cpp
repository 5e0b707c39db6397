// The pictureriver image flow on real GL: the flow step (seam advance by
// velocity and tempo delta, the wrap at the edges with the strip walked
// forwards either way, one image per frame at most, edges by screen
// proportion and flow mode), the seam splitting the frame between two solid
// pictures read back as pixels, the speed message, and an empty strip that
// draws nothing.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <FreeImage.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"
#include "effects/pictureriver/zeEffectPictureRiver.h"

namespace
{

using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::One;
using zetest::Param;

const int kSize = 64;

struct Rgb
{
    int r, g, b;
};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

class PictureRiver : public ::testing::Test
{
protected:
    // The screen size the render manager reports (the window is 64 x 64).
    void Start(int screenWidth, int screenHeight)
    {
        rig.reset();
        rig = std::make_unique<EffectRig>(kSize, kSize);
        ASSERT_TRUE(rig->ok());
        ASSERT_TRUE(rig->Start(screenWidth, screenHeight, kSize, kSize));
        images.clear();
        const char* names[] = {"red.png", "green.png", "blue.png"};
        const Rgb colours[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; i++)
        {
            Picture(names[i], colours[i]);
            images.push_back(names[i]);
        }
    }
    // data/<name>: a picture of 8 x 8 pixels of one colour.
    void Picture(const std::string& name, Rgb c)
    {
        FIBITMAP* image = FreeImage_Allocate(8, 8, 24);
        for (int y = 0; y < 8; y++)
        {
            BYTE* row = FreeImage_GetScanLine(image, y);
            for (int x = 0; x < 8; x++)
            {
                row[3 * x + FI_RGBA_RED] = static_cast<BYTE>(c.r);
                row[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
                row[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
            }
        }
        const std::string file = rig->Render().DataPath() + "/" + name;
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, file.c_str(), 0));
        FreeImage_Unload(image);
    }
    // "images" with the first n pictures, one value each.
    std::string Images(int n)
    {
        std::string values;
        for (int i = 0; i < n; i++)
            values += "<VAL>" + D(images[static_cast<size_t>(i)]) + "</VAL>";
        return Param("images", "TEXTURE", values);
    }
    zeEffectPictureRiver* Load(const std::string& config, const std::string& params)
    {
        rig->WriteConfig(config, ConfigFile("pictureriver", params));
        return static_cast<zeEffectPictureRiver*>(rig->Load(ZE_ZOB_EFFECT, "pictureriver", config));
    }
    static std::string Flow(const std::string& velocity, int mode)
    {
        return One("velocity", "FUNCTION", velocity, "FUNCTION") +
               One("flow_mode", "NUM", std::to_string(mode), "INT");
    }
    // The tempo delta of the effect (it leaves the console's tempo when it
    // changes).
    static void Delta(zeEffectPictureRiver* river, double delta)
    {
        river->TempoDelta(delta - river->GetTempoDelta());
    }
    // The GL name of the picture at that position of the effect's strip.
    static unsigned int GLIdOf(zeEffectPictureRiver* river, unsigned int position)
    {
        return river->GetConfig()
            .GetParam(zeText0("images"))
            .GetValue(static_cast<int>(position))
            .GetSubValue(0)
            .GetGLId();
    }
    ::testing::AssertionResult PixelIs(int x, int y, Rgb c)
    {
        return zetest::PixelNear(*rig, x, y, c.r, c.g, c.b, 12);
    }

    std::unique_ptr<EffectRig> rig;
    std::vector<std::string> images;
};

TEST_F(PictureRiver, FlowStepMovesTheSeamAndAdvancesTheStripAtTheEdges)
{
    struct Case
    {
        const char* velocity;
        double delta;
        int mode;
        int width, height;
        int images;
        int frames;
        float seam;
        unsigned int a, b;
    };
    const Case cases[] = {
        // Speed = velocity x delta up to 1, ten times as steep above.
        {"0.001", 1.0, 0, 64, 64, 3, 1, -0.499f, 1, 0},
        {"0.1", 0.5, 0, 64, 64, 3, 1, -0.45f, 1, 0},
        {"0.1", 1.5, 0, 64, 64, 3, 1, 0.1f, 1, 0},
        // 1.1 past the low edge: one wrap, the seam back at the low edge.
        {"0.1", 2.0, 0, 64, 64, 3, 1, -0.5f, 2, 1},
        // A seam exactly on the edge stays; one step further it wraps.
        {"0.5", 1.0, 0, 64, 64, 3, 2, 0.5f, 1, 0},
        {"0.5", 1.0, 0, 64, 64, 3, 3, -0.5f, 2, 1},
        // Three wraps walk the strip back to its start.
        {"0.5", 1.0, 0, 64, 64, 3, 9, -0.5f, 1, 0},
        // Backwards: the next image enters from the high edge, the strip
        // still walks forwards.
        {"-0.25", 1.0, 0, 64, 64, 3, 4, -0.5f, 0, 1},
        {"-0.25", 1.0, 0, 64, 64, 3, 5, 0.5f, 1, 2},
        // Far beyond the frame: still one image in that frame.
        {"5", 1.0, 0, 64, 64, 3, 1, -0.5f, 2, 1},
        {"0", 1.0, 0, 64, 64, 3, 10, -0.5f, 1, 0},
        // One image is joined to itself.
        {"0.5", 1.0, 0, 64, 64, 1, 3, -0.5f, 0, 0},
        // Vertical on a 4:3 screen: the frame is 0.75 high.
        {"0.25", 1.0, 1, 640, 480, 3, 3, 0.375f, 1, 0},
        {"0.25", 1.0, 1, 640, 480, 3, 4, -0.375f, 2, 1},
        // Horizontal on the same screen keeps the unit width.
        {"0.25", 1.0, 0, 640, 480, 3, 4, 0.5f, 1, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("case " + std::to_string(n) + ": velocity " + c.velocity + ", delta " +
                     std::to_string(c.delta) + ", " + std::to_string(c.frames) + " frames");
        // A new screen size needs a rig of its own.
        if (n == 0 || c.width != cases[n - 1].width)
            Start(c.width, c.height);
        zeEffectPictureRiver* river =
            Load("flow" + std::to_string(n), Images(c.images) + Flow(c.velocity, c.mode));
        ASSERT_NE(river, nullptr);
        Delta(river, c.delta);
        for (int f = 0; f < c.frames; f++)
            rig->Draw(river);
        EXPECT_NEAR(river->Seam(), c.seam, 1e-5);
        EXPECT_EQ(river->ImageA(), c.a);
        EXPECT_EQ(river->ImageB(), c.b);
        EXPECT_EQ(river->GLIdA(), GLIdOf(river, c.a));
        EXPECT_EQ(river->GLIdB(), GLIdOf(river, c.b));
        EXPECT_NE(river->GLIdA(), 0u);
        n++;
    }
}

TEST_F(PictureRiver, TheSeamSplitsTheFrameBetweenTwoPictures)
{
    Start(kSize, kSize);
    // The frame, one unit wide at distance 1 under a 45 degree view, overfills
    // the window: x = -0.25 falls on pixel column 12.7 (row, vertically).
    for (int mode : {0, 1})
    {
        SCOPED_TRACE("flow mode " + std::to_string(mode));
        zeEffectPictureRiver* river =
            Load("split" + std::to_string(mode), Images(3) + Flow("0.25", mode));
        ASSERT_NE(river, nullptr);
        rig->Clear(0.0f, 0.0f, 0.0f);
        rig->Draw(river);
        ASSERT_NEAR(river->Seam(), -0.25f, 1e-6);
        // Green (position 1) on the low side, red (position 0) on the high
        // side.
        for (int along : {2, 8})
            EXPECT_TRUE(mode == 0 ? PixelIs(along, 32, kGreen) : PixelIs(32, along, kGreen));
        for (int along : {17, 32, 61})
            EXPECT_TRUE(mode == 0 ? PixelIs(along, 32, kRed) : PixelIs(32, along, kRed));
        for (int across : {2, 61})
            EXPECT_TRUE(mode == 0 ? PixelIs(5, across, kGreen) : PixelIs(across, 5, kGreen));
    }

    // Still: the first picture fills the frame.
    zeEffectPictureRiver* still = Load("still", Images(3) + Flow("0", 0));
    ASSERT_NE(still, nullptr);
    rig->Clear(0.0f, 0.0f, 0.0f);
    rig->Draw(still);
    for (int x : {1, 32, 62})
        EXPECT_TRUE(PixelIs(x, 32, kRed));
}

TEST_F(PictureRiver, PushesTheSpeedOnlyWhenItChanges)
{
    Start(kSize, kSize);
    zeEffectPictureRiver* river = Load("speed", Images(2) + Flow("0.1", 0));
    ASSERT_NE(river, nullptr);
    zetest::TakeLog();
    rig->Draw(river);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "Flow velocity: "), 0);
    Delta(river, 0.5);
    rig->Draw(river);
    rig->Draw(river);
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(lines, "Flow velocity: "), 1);
    EXPECT_TRUE(zetest::LoggedExactly(lines, "Flow velocity: 0.050000"));
    EXPECT_FLOAT_EQ(river->Speed(), 0.05f);
}

TEST_F(PictureRiver, AnEmptyStripDrawsNothing)
{
    Start(kSize, kSize);
    zetest::TakeLog();
    zeEffectPictureRiver* river = Load("empty", Param("images", "TEXTURE", "") + Flow("0.3", 0));
    ASSERT_NE(river, nullptr);
    ASSERT_EQ(river->GetConfig().GetParam(zeText0("images")).GetValuesCount(), 0);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "\"images\" holds no image"));
    rig->Clear(0.0f, 0.0f, 0.0f);
    for (int f = 0; f < 5; f++)
        rig->Draw(river);
    EXPECT_EQ(river->GLIdA(), 0u);
    EXPECT_EQ(river->GLIdB(), 0u);
    for (int x : {1, 32, 62})
        EXPECT_TRUE(PixelIs(x, 32, Rgb{0, 0, 0}));
}

TEST_F(PictureRiver, TheSampleProjectBindsEveryParameterAndShowsItsPictures)
{
    Start(kSize, kSize);
    const std::string sample = std::string(ZE_TEST_SOURCE_DIR) + "/data/samples/pictureriver/";
    std::filesystem::copy(sample, rig->Render().DataPath(),
                          std::filesystem::copy_options::recursive);
    zetest::TakeLog();
    zeEffectPictureRiver* river = static_cast<zeEffectPictureRiver*>(
        rig->Load(ZE_ZOB_EFFECT, "pictureriver", "pictureriver"));
    ASSERT_NE(river, nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "not found"), 0);
    for (unsigned int i = 0; i < 3; i++)
        EXPECT_NE(GLIdOf(river, i), 0u);
    rig->Clear(0.0f, 0.0f, 0.0f);
    rig->Draw(river);
    unsigned char p[4];
    rig->Pixel(kSize / 2, kSize / 2, p);
    EXPECT_GT(p[0] + p[1] + p[2], 60);
}

} // namespace
