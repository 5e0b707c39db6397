// The offline render of a session under a real GL context: one image per
// drawn frame in the first free temp_render folder, the stepped clock at 41
// ms a frame, the pixels of the written images, and frames that are renamed
// over their names whole.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "foundation/zeTimer.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"
#include "ze_folder_watch.h"
#include "ze_gl_context.h"
#include "ze_wait.h"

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

// Every frame is written beside its name and renamed over it: no frame name
// is ever created or written to, so that a render killed at any moment
// leaves whole frames only. The folder a render takes again once every other
// one is used (the last, temp_render1001) loses the temporary files of a
// render that was killed, and keeps those of a running process.
TEST_F(SessionRender, FramesAreRenamedOverTheirNamesWhole)
{
    const fs::path reused = fs::path(data) / "temp_render1001";
    fs::create_directory(fs::path(data) / "temp_render");
    for (int n = 1; n <= zeDataSession::MaxRenderFolders; n++)
    {
        std::string number = std::to_string(n);
        number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
        fs::create_directory(fs::path(data) / ("temp_render" + number));
    }
    ASSERT_TRUE(fs::is_directory(reused));
    const pid_t ended = zetest::EndedProcess();
    ASSERT_GT(ended, 0);
    const std::string killed = "frame_0000002.jpg.tmp." + std::to_string(ended) + ".3";
    const std::string running = "frame_0000009.jpg.tmp." + std::to_string(getppid()) + ".4";
    // A frame of an earlier render, replaced whole.
    WriteFile((reused / "frame_0000000.jpg").string(), "an earlier frame");

    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
    ASSERT_NE(session, nullptr);
    // Left after the project started, so that the render's start finds them.
    WriteFile((reused / killed).string(), "half a frame");
    WriteFile((reused / running).string(), "a frame under way");
    FolderWatch watch({reused});
    ASSERT_TRUE(watch.ok());
    TakeLog();
    console.ConsoleRenderSession("JPGGOOD");
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    EXPECT_EQ(Str(session->GetRenderedFolder()), reused.string());
    const int frames = 6;
    for (int i = 0; i < frames; i++)
        Frame(console);
    console.ConsoleRenderSession("JPGGOOD");
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    EXPECT_TRUE(Logged(TakeLog(),
                       "zeDataSession::Render > removed the temporary file of an ended render: " +
                           (reused / killed).string()));

    // A frame's name is only ever changed by the rename that puts the whole
    // frame there; everything else happens to the temporary files beside it.
    // (The write of an earlier frame's name asks first whether it may.)
    std::map<std::string, std::vector<std::string>> named;
    for (const std::string& event : watch.Events())
    {
        const std::string path = event.substr(0, event.rfind(": "));
        const uint32_t mask =
            static_cast<uint32_t>(std::stoul(event.substr(event.rfind(": ") + 2)));
        const std::string name = fs::path(path).filename().string();
        // The folder's own (its listings), and the temporary files.
        if (name.empty() || name.find(".tmp.") != std::string::npos)
            continue;
        if ((mask & IN_MOVED_TO) != 0)
            named[name].push_back("renamed over");
        else if ((mask & (IN_CREATE | IN_MODIFY | IN_ATTRIB)) != 0)
            named[name].push_back(event);
    }
    ASSERT_EQ(named.size(), static_cast<size_t>(frames));
    for (const auto& [name, events] : named)
        EXPECT_EQ(events, std::vector<std::string>{"renamed over"}) << name;
    std::vector<std::string> expected;
    for (int i = 0; i < frames; i++)
        expected.push_back("frame_000000" + std::to_string(i) + ".jpg");
    expected.push_back(running);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(reused), expected);
    for (int i = 0; i < frames; i++)
    {
        const std::vector<int> centre = Centre(reused / expected[static_cast<size_t>(i)]);
        ASSERT_EQ(centre.size(), 5u) << expected[static_cast<size_t>(i)];
        EXPECT_EQ(centre[3], 320);
        EXPECT_EQ(centre[4], 240);
    }
}

// A render killed while it wrote a frame left "NAME.tmp.PID.N" in its
// folder, which no later render takes again: the project's start and every
// render's start remove those of every render folder whose writer no longer
// runs, each with a line, and touch nothing else: not a running writer's,
// not a look-alike, not what the user keeps in a render folder under another
// name, not a leftover outside the render folders, and nothing through a
// link: a render folder that is a link to a folder outside the data folder,
// or a frame's leftover that is a link to a file there, stays with what it
// leads to. The data folder is given with a slash at its end, as the player
// gives the folder of its project; the lines name single slashes.
TEST_F(SessionRender, LeftoversOfKilledRendersGoWhenTheProjectOrARenderStarts)
{
    const fs::path root(data);
    const fs::path elsewhere = dir.path() / "elsewhere";
    const pid_t ended = zetest::EndedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getppid());
    for (const char* folder : {"temp_render", "temp_render001", "temp_render007"})
        fs::create_directory(root / folder);
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, root / "temp_render003");
    const std::vector<fs::path> removedAtStart = {
        root / "temp_render" / ("frame_0000483.jpg.tmp." + dead + ".485"),
        root / "temp_render007" / ("frame_0000012.png.tmp." + dead + ".13"),
        root / "temp_render007" / ("frame_12345678.tif.tmp." + dead + ".2"),
        // A format name the frame writer does not know: no extension.
        root / "temp_render007" / ("frame_0000013.tmp." + dead + ".14"),
    };
    const std::vector<fs::path> kept = {
        root / "temp_render" / "frame_0000482.jpg",
        root / "temp_render" / ("frame_0000484.jpg.tmp." + live + ".486"),
        root / "temp_render" / ("report.odt.tmp." + dead + ".1"),
        root / "temp_render001" / "notes.txt.tmp.1073741808.1",
        root / "temp_render001" / ("notes.txt.tmp." + dead + ".1.bak"),
        root / "temp_render001" / ("notes.txt.tmp.x" + dead + ".1"),
        root / "temp_render007" / ("frame_000012.png.tmp." + dead + ".1"),
        root / "temp_render007" / ("frame_00000012.png.tmp." + dead + ".1"),
        root / "temp_render007" / ("frame_0000012.PNG.tmp." + dead + ".1"),
        root / "temp_render007" / ("frame_0000012.odt.tmp." + dead + ".1"),
        root / "temp_render007" / ("frame_0000012.jpg.bak.tmp." + dead + ".1"),
        root / "temp_render007" / ("my_frame_0000012.jpg.tmp." + dead + ".1"),
        // Beside the project, a save's: the next save of that file takes it.
        root / ("red.cfg.tmp." + dead + ".2"),
        // Outside the data folder, through the linked render folder.
        elsewhere / ("frame_0000001.png.tmp." + dead + ".1"),
        elsewhere / ("report.odt.tmp." + dead + ".1"),
        elsewhere / "kept.jpg",
    };
    for (const fs::path& file : removedAtStart)
        WriteFile(file.string(), "half a frame");
    for (const fs::path& file : kept)
        WriteFile(file.string(), "kept");
    const fs::path linked = root / "temp_render" / ("frame_0000485.jpg.tmp." + dead + ".487");
    fs::create_symlink(elsewhere / "kept.jpg", linked);

    zeConsole console;
    ASSERT_TRUE(console.Init("", (data + "/").c_str(), project.c_str(), nullptr, nullptr,
                             RENDERMANAGER_MODE_NORMAL, 320, 240, 320, 240, nullptr, nullptr));
    std::vector<std::string> log = TakeLog();
    for (const fs::path& file : removedAtStart)
    {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_EQ(CountLogged(log, "zeDataManager::Init > removed the temporary file of an ended "
                                   "render: " +
                                       file.string()),
                  1)
            << file;
    }
    EXPECT_EQ(CountLogged(log, "removed the temporary file"),
              static_cast<int>(removedAtStart.size()));
    EXPECT_EQ(CountLogged(log, "//temp_render"), 0);
    const auto allKept = [&]
    {
        for (const fs::path& file : kept)
            EXPECT_EQ(ReadFile(file.string()), "kept") << file;
        EXPECT_TRUE(fs::is_symlink(linked));
        EXPECT_TRUE(fs::is_symlink(root / "temp_render003"));
        EXPECT_EQ(Files(elsewhere).size(), 3u);
    };
    allKept();

    // A render killed since (another program's, on the same data folder):
    // the next render goes into a folder of its own and still removes it.
    const fs::path later = root / "temp_render001" / ("frame_0000001.jpg.tmp." + dead + ".7");
    WriteFile(later.string(), "half a frame");
    console.ConsoleRenderSession("JPGGOOD");
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
    EXPECT_EQ(Str(session->GetRenderedFolder()), (root / "temp_render002").string());
    Frame(console);
    console.ConsoleRenderSession("JPGGOOD");
    log = TakeLog();
    EXPECT_FALSE(fs::exists(later));
    EXPECT_TRUE(Logged(log, "zeDataSession::Render > removed the temporary file of an ended "
                            "render: " +
                                later.string()));
    EXPECT_EQ(CountLogged(log, "removed the temporary file"), 1);
    EXPECT_EQ(CountLogged(log, "//temp_render"), 0);
    allKept();
    EXPECT_EQ(Files(root / "temp_render002"), std::vector<std::string>{"frame_0000000.jpg"});
}

// A fader take on the red effect's fill, recorded from remote requests on
// the real clock, renders each value from the frame after its time on: the
// render that follows the recording (the keys in memory) and a render of the
// keys read back from the session file draw the same frames.
TEST_F(SessionRender, AFaderTakeRendersTheSameFromMemoryAndFromItsFile)
{
    const char* fills[] = {"0 1 0", "0 0 0", "1 1 0", "1 0 1", "0 1 1"};
    // The colour of a fill as the centre of a frame shows it, each channel
    // 0 or 1.
    const auto colour = [](const std::vector<int>& centre)
    {
        if (centre.size() != 5)
            return std::string("none");
        return std::to_string(centre[0] > 127) + " " + std::to_string(centre[1] > 127) + " " +
               std::to_string(centre[2] > 127);
    };
    // The centres of a render's frames from image `first` on: the images
    // before show the frames drawn before the first key is due, with what
    // the console holds then.
    int first = 0;
    const auto render = [&](zeConsole& console, zeDataSession* session, int frames)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; i++)
            Frame(console);
        if (console.GetConsoleMode() == ZE_CONSOLE_RENDER_SESSION)
            console.ConsoleRenderSession("JPGGOOD");
        EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
        const fs::path folder = Str(session->GetRenderedFolder());
        for (int i = first; i < frames; i++)
        {
            std::string name = std::to_string(i);
            name = "frame_" + std::string(7 - name.size(), '0') + name + ".jpg";
            shown.push_back(colour(Centre(folder / name)));
        }
        return shown;
    };

    std::vector<int> times;
    std::vector<std::string> expected;
    int frames = 0;
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeDataSession* session = console.GetResourceMan()->GetDataMan()->GetSession();
        ASSERT_NE(session, nullptr);
        Frame(console);
        console.ConsoleRecordSession();
        ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RECORD_SESSION);
        // A value about every 100 ms of the recording.
        for (int k = 0; k < 5; k++)
        {
            ASSERT_TRUE(WaitUntil([&] { return session->RecordingTime() >= 60 + 100 * k; },
                                  std::chrono::seconds(10), std::chrono::milliseconds(1)));
            PostRequest(console, {"valueset", "red", "fill", "0", fills[k]});
        }
        ASSERT_EQ(session->GetKeyCount(), 5);
        for (int k = 0; k < 5; k++)
        {
            const zeDataSessionKey* key = session->GetKey(k);
            EXPECT_EQ(key->m_ActionType, ZE_ACTION_VALUE_SET);
            EXPECT_EQ(Str(const_cast<zeDataSessionKey*>(key)->m_Value.GetSubValue(0).ToText()),
                      fills[k]);
            times.push_back(key->m_TimeCode);
        }
        // Image i shows the frame drawn at 41 * i ms of the render: the last
        // value due by then.
        frames = times.back() / 41 + 4;
        first = (times.front() + 40) / 41;
        for (int i = first; i < frames; i++)
        {
            std::string shown;
            for (int k = 0; k < 5; k++)
                if (times[static_cast<size_t>(k)] <= 41 * i)
                    shown = fills[k];
            expected.push_back(shown);
        }

        // Stopping the recording saves it and renders it.
        console.ConsoleRecordSession();
        ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
        EXPECT_EQ(render(console, session, frames), expected);

        // The keys read back from the file, rendered again.
        ASSERT_TRUE(session->LoadFromFile(zeText0()));
        ASSERT_EQ(session->GetKeyCount(), 5);
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(session->GetKey(k)->m_TimeCode, times[static_cast<size_t>(k)]);
        Frame(console);
        console.ConsoleRenderSession("JPGGOOD");
        ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
        EXPECT_EQ(render(console, session, frames), expected);
    }
}
