// Screenshots and preview shots on a real GL context: file names from the
// process-wide counter, the default folder, the screen size of the file and
// its pixels, failures reported as such, and a timed series of preview shots.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <FreeImage.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/zeTimer.h"

#include "render/ze_render_rig.h"
#include "ze_log_util.h"

namespace
{

std::string S(const zeText0& text)
{
    return std::string(static_cast<const char*>(text), text.Length());
}

std::string Counted(int counter)
{
    char name[32];
    std::snprintf(name, sizeof name, "screen_%07d.png", counter);
    return name;
}

// The image file's size and the colour of its pixel at (x, y), origin bottom
// left: 'r', 'g', 'b' for one strong channel, '?' otherwise.
struct ImageInfo
{
    unsigned width = 0, height = 0;
    char colour = '?';
};

ImageInfo ReadImage(const std::string& path, unsigned x, unsigned y)
{
    ImageInfo info;
    FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (image == nullptr)
        return info;
    info.width = FreeImage_GetWidth(image);
    info.height = FreeImage_GetHeight(image);
    RGBQUAD p{};
    if (FreeImage_GetPixelColor(image, x, y, &p))
    {
        if (p.rgbRed > 200 && p.rgbGreen < 50 && p.rgbBlue < 50)
            info.colour = 'r';
        else if (p.rgbRed < 50 && p.rgbGreen > 200 && p.rgbBlue < 50)
            info.colour = 'g';
        else if (p.rgbRed < 50 && p.rgbGreen < 50 && p.rgbBlue > 200)
            info.colour = 'b';
    }
    FreeImage_Unload(image);
    return info;
}

void ClearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

// Empty names and the automatic name take the next counter name in the data
// folder's "zelvan_screenshots"; other names are used as given and leave the
// counter alone. The file has the screen size and the frame's pixels.
TEST(Screenshot, NamesFolderAndSize)
{
    zetest::RenderRig rig(128, 128);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 96, 64, 64, 64));
    zeRenderManager* render = rig.Render();
    const std::string folder = rig.DataPath() + "/zelvan_screenshots";
    ClearTo(0, 1, 0);

    const int first = zeRenderManager::ScreenshotCounter();
    struct Case
    {
        const char* name;
        std::string file;
        int counterAfter;
    };
    const Case cases[] = {
        {"", Counted(first), first + 1},
        {ZE_SCREENSHOT_AUTONAME, Counted(first + 1), first + 2},
        {"shot_{DATE}", "shot_{DATE}.png", first + 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeText0 output;
        ASSERT_TRUE(render->Screenshot("", output, "PNG", c.name));
        EXPECT_EQ(S(output), folder + "/" + c.file);
        EXPECT_EQ(zeRenderManager::ScreenshotCounter(), c.counterAfter);
        const ImageInfo image = ReadImage(S(output), 10, 10);
        EXPECT_EQ(image.width, 96u);
        EXPECT_EQ(image.height, 64u);
        EXPECT_EQ(image.colour, 'g');
    }

    // A folder given by the caller, with "\" from a Windows file.
    const std::string own = rig.Folder() + "/own";
    zeText0 output;
    ClearTo(1, 0, 0);
    std::string windows = own;
    windows[rig.Folder().size()] = '\\';
    ASSERT_TRUE(render->Screenshot(windows.c_str(), output, "JPG", "frame_0000001"));
    EXPECT_EQ(S(output), own + "/frame_0000001.jpg");
    EXPECT_EQ(ReadImage(S(output), 50, 30).colour, 'r');
}

// A folder that cannot be created and an image that cannot be written are
// failures: false, logged; the output names no file.
TEST(Screenshot, FailuresAreReported)
{
    zetest::RenderRig rig(64, 64);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    zeRenderManager* render = rig.Render();
    const std::string plain = rig.Folder() + "/plain.txt";
    zetest::WriteFile(plain, "not a folder");
    const std::string taken = rig.Folder() + "/taken";
    std::filesystem::create_directories(taken + "/busy.png");

    struct Case
    {
        std::string folder, name, output;
    };
    const Case cases[] = {
        {plain + "/shots", "a", "unchanged"}, // under a regular file
        {plain, "b", "unchanged"},            // a regular file
        {taken, "busy", ""},                  // the file's name is a folder
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder + " " + c.name);
        zeText0 output("unchanged");
        EXPECT_FALSE(render->Screenshot(c.folder.c_str(), output, "PNG", c.name.c_str()));
        EXPECT_EQ(S(output), c.output);
    }
    EXPECT_FALSE(std::filesystem::exists(plain + "/shots"));

    // A picture without any write permission is not replaced, whoever the
    // user (root too): the same file stays, and the reason is told.
    const std::string locked = rig.Folder() + "/locked.png";
    zetest::WriteFile(locked, "an earlier picture");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    struct stat before;
    ASSERT_EQ(stat(locked.c_str(), &before), 0);
    zetest::TakeLog();
    zeText0 output("unchanged");
    EXPECT_FALSE(render->Screenshot(rig.Folder().c_str(), output, "PNG", "locked"));
    EXPECT_EQ(S(output), "");
    EXPECT_TRUE(zetest::Logged(
        zetest::TakeLog(), "zeTexture::CreateThumbnail > not saved to disc. thumbnailfilename: " +
                               locked + " (Permission denied)"));
    struct stat after;
    ASSERT_EQ(stat(locked.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(zetest::ReadFile(locked), "an earlier picture");
    for (const auto& entry : std::filesystem::directory_iterator(rig.Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
            << entry.path();

    // Without a screen texture nothing is captured and nothing is wrong.
    zeRenderManager bare;
    output = "unchanged";
    EXPECT_TRUE(bare.Screenshot("", output, "PNG", ""));
    EXPECT_EQ(S(output), "unchanged");
}

// One start yields four JPEG preview shots, each on the first call more than
// 999 ms after the previous one, then the series stops; a new start
// overwrites the same four names. Driven by the stepped clock.
TEST(Screenshot, PreviewShotSeries)
{
    zetest::RenderRig rig(64, 64);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    zeRenderManager* render = rig.Render();
    const std::string folder = rig.DataPath() + "/previewshots";
    auto shots = [&folder]
    {
        int n = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            n += entry.path().extension() == ".jpg" ? 1 : 0;
        return n;
    };
    ClearTo(0, 0, 1);

    zeResetTicksAbsoluteStep(1000);
    EXPECT_TRUE(render->PreviewShot(false));
    EXPECT_EQ(shots(), 0);
    EXPECT_TRUE(render->PreviewShot(true));
    zeGetTicksAbsoluteStep(999);
    render->PreviewShot(true); // a start while running changes nothing
    EXPECT_EQ(shots(), 0);
    for (int i = 1; i <= 4; i++)
    {
        zeGetTicksAbsoluteStep(i == 1 ? 1 : 1000);
        render->PreviewShot(false);
        EXPECT_EQ(shots(), i);
        zeGetTicksAbsoluteStep(16);
        render->PreviewShot(false);
        EXPECT_EQ(shots(), i);
    }
    zeGetTicksAbsoluteStep(5000);
    render->PreviewShot(false);
    EXPECT_EQ(shots(), 4);
    for (int i = 0; i < 4; i++)
    {
        char name[64];
        std::snprintf(name, sizeof name, "/preview_shot_%07d.jpg", i);
        EXPECT_EQ(ReadImage(folder + name, 5, 5).colour, 'b') << name;
    }

    render->PreviewShot(true);
    zeGetTicksAbsoluteStep(1000);
    render->PreviewShot(false);
    EXPECT_EQ(shots(), 4);
    zeResetTicksAbsoluteStep(0);
}
