// The offline render of a session under a real GL context: one image per
// drawn frame in the first free temp_render folder, the stepped clock at 41
// ms a frame, and the pixels of the written images.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "foundation/zeTimer.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"
#include "ze_gl_context.h"

using namespace zetest;
namespace fs = std::filesystem;

// The test plug-ins hand their calls here.
extern "C" void zeConsoleTestRecord(const char*) {}

namespace
{

std::string Str(const zeText0& t)
{
    return static_cast<const char*>(t);
}

std::vector<std::string> Files(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The red, green and blue of the image's centre.
std::vector<int> Centre(const fs::path& file)
{
    const std::string path = file.string();
    FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (image == nullptr)
        return {};
    RGBQUAD p{};
    FreeImage_GetPixelColor(image, FreeImage_GetWidth(image) / 2, FreeImage_GetHeight(image) / 2,
                            &p);
    std::vector<int> rgb = {p.rgbRed, p.rgbGreen, p.rgbBlue,
                            static_cast<int>(FreeImage_GetWidth(image)),
                            static_cast<int>(FreeImage_GetHeight(image))};
    FreeImage_Unload(image);
    return rgb;
}

} // namespace

class SessionRender : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        for (const char* name : {"zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        WriteObject("red", Param("fill", "TEXT", Val({"1 0 0"})));
        WriteObject("blue", Param("fill", "TEXT", Val({"0 0 1"})));
        lists["preeffect"] = {{"erase", "blue", "blue", "0", "1"}};
        lists["effect"] = {{"consoletesteffect", "red", "red", "0", "1"}};
        WriteProject();
    }
    void TearDown() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
        TakeLog();
    }
    void Frame(zeConsole& console)
    {
        console.Interaction();
        console.Update();
        console.Draw();
    }

    GLContext gl{320, 240};
};

TEST_F(SessionRender, FramesGoIntoTheFirstFreeRenderFolder)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
    ASSERT_NE(session, nullptr);
    // A key in the middle of the render turns the red effect off.
    zeEffect* red = console.GetEffectManager().Effects().Get(0);
    session->AddKey(zeDataSessionKey(100, ZE_ACTION_OBJECT_DISABLE, red->GetId()));

    console.ConsoleRenderSession("JPGGOOD");
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    EXPECT_EQ(static_cast<int32_t>(zeGetTicksAbsolute(false)), 41);
    for (int i = 0; i < 4; i++)
        Frame(console);
    EXPECT_EQ(static_cast<int32_t>(zeGetTicksAbsolute(false)), 41 + 4 * 41);
    EXPECT_EQ(session->GetRenderedFrames(), 4);
    EXPECT_FALSE(red->Activated());
    const fs::path first = fs::path(data) / "temp_render";
    EXPECT_EQ(Str(session->GetRenderedFolder()), first.string());
    EXPECT_EQ(Files(first), (std::vector<std::string>{"frame_0000000.jpg", "frame_0000001.jpg",
                                                      "frame_0000002.jpg", "frame_0000003.jpg"}));
    // Each image is the frame drawn before it: red over blue until the key at 100 ms
    // (applied in the third frame, at 123) is drawn.
    const std::vector<int> early = Centre(first / "frame_0000001.jpg");
    ASSERT_EQ(early.size(), 5u);
    EXPECT_GT(early[0], 200);
    EXPECT_LT(early[1], 60);
    EXPECT_EQ(early[3], 320);
    EXPECT_EQ(early[4], 240);
    const std::vector<int> late = Centre(first / "frame_0000003.jpg");
    ASSERT_EQ(late.size(), 5u);
    EXPECT_LT(late[0], 60);
    EXPECT_GT(late[2], 200);

    // Stopping gives the real clock back; the next render takes the next
    // folder and writes the format it is given.
    console.ConsoleRenderSession("PNG");
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    EXPECT_TRUE(zetest::OnTheRealClock());
    EXPECT_EQ(Str(session->GetRenderedFolder()), first.string());
    console.ConsoleRenderSession("PNG");
    Frame(console);
    EXPECT_EQ(Files(fs::path(data) / "temp_render001"),
              (std::vector<std::string>{"frame_0000000.png"}));
    EXPECT_EQ(Str(session->ToJSON()),
              "{'rendered_folder': '" + (fs::path(data) / "temp_render001").string() + "'}");
    console.ConsoleRenderSession("PNG");
}

// A render whose folder cannot be made (a link to nothing where the first
// render folder goes) is told once and does not start; a folder that goes
// away during a render stops it at the first frame that cannot be written.
TEST_F(SessionRender, ARenderWithoutAFolderStopsAndIsToldOnce)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
    ASSERT_NE(session, nullptr);
    TakeLog();
    const fs::path first = fs::path(data) / "temp_render";
    fs::create_symlink(fs::path(data) / "gone", first);

    console.ConsoleRenderSession("PNG");
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    EXPECT_TRUE(zetest::OnTheRealClock());
    for (int i = 0; i < 5; i++)
        Frame(console);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "Error! zeDataSession::Render > could not create directory: " +
                                   first.string() + " ("),
              1);
    EXPECT_EQ(CountLogged(log, "could not create directory"), 1);
    EXPECT_EQ(Str(session->GetRenderError()).find("could not create directory: "), 0u);

    // Once the folder can be made, the render starts; when it goes away,
    // the render stops.
    fs::remove(first);
    console.ConsoleRenderSession("PNG");
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    EXPECT_EQ(Str(session->GetRenderError()), "");
    Frame(console);
    fs::remove_all(first);
    fs::create_symlink(fs::path(data) / "gone", first);
    for (int i = 0; i < 5; i++)
        Frame(console);
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    EXPECT_TRUE(zetest::OnTheRealClock());
    log = TakeLog();
    EXPECT_EQ(CountLogged(log, "could not create directory"), 1);
    EXPECT_TRUE(Logged(log, "zeDataSession::StepRender > frame_0000001 not written into " +
                                first.string() + ", the render stops"));
}
