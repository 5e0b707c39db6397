// The player program's windows: refused window sizes and sizes of projects
// the player cannot use, windows placed inside the screen and, under a window
// manager, inside the work area; Escape cycles the screen modes, every mode
// starts and ends, and closing a window ends the program with 0.
#include "ze_player_program.h"

#include "ze_own_display.h"

using namespace zetest;

// A window size the player cannot use is named, with the reason and the
// size used in its place (the project's), and the window opens at that size;
// a window that would reach past the screen is placed inside it, with a line
// saying so.
TEST(PlayerProgram, ARefusedWindowSizeIsNamedAndAWindowIsPlacedInsideTheScreen)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    const int screenWidth = DisplayWidth(x.display(), DefaultScreen(x.display()));
    const int screenHeight = DisplayHeight(x.display(), DefaultScreen(x.display()));
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    const std::string fitting =
        std::to_string(screenWidth - 100) + "x" + std::to_string(screenHeight - 20);
    // The project's size, centred across 40 pixels down.
    const std::string centred = "800x600 at (" + std::to_string((screenWidth - 800) / 2) + ", 40)";
    struct Case
    {
        std::string size;
        std::string geometry;
        std::string line;
    };
    const Case cases[] = {
        {"abc", centred,
         "-window abc: the size is refused (not a size of the form WIDTHxHEIGHT); using 800x600, "
         "the project's outputresolution\n"},
        {"100000x100000", centred,
         "-window 100000x100000: the size is refused (a side above 6143 pixels, the largest a "
         "project may have); using 800x600, the project's outputresolution\n"},
        // As tall as the screen: at its top, not 40 pixels down and cut.
        {screen, screen + " at (0, 0)",
         "The " + screen + " window does not fit at its place on the " + screen +
             " screen: placed at (0, 0)\n"},
        // Centred across, and moved up just enough.
        {fitting, fitting + " at (50, 20)",
         "The " + fitting + " window does not fit at its place on the " + screen +
             " screen: placed at (50, 20)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        PlayerRun run;
        run.Start({"-zel", kProject, "-window", c.size});
        const Window window = x.WaitFor(kProject, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        EXPECT_EQ(WaitForGeometry(window, c.geometry, 30), c.geometry);
        EXPECT_NE(run.Out().find(c.line), std::string::npos) << run.Out();
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
    }
}

// The window of that exact title among those the window manager manages
// (they are no children of the root once framed), 0 when none came while
// the program ran.
Window WaitForManaged(Display* display, const std::string& title, PlayerRun& run)
{
    Window found = 0;
    WaitUntil(
        [&]
        {
            for (long client : Cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST"))
            {
                char* name = nullptr;
                if (XFetchName(display, static_cast<Window>(client), &name) != 0 && name != nullptr)
                {
                    if (title == name)
                        found = static_cast<Window>(client);
                    XFree(name);
                }
            }
            return found != 0 || !run.Running();
        },
        std::chrono::seconds(60), std::chrono::milliseconds(20));
    return found;
}

// DISPLAY set to another display while it lives.
class DisplayChosen
{
public:
    explicit DisplayChosen(const std::string& display)
    {
        if (const char* old = std::getenv("DISPLAY"))
            m_Old = old;
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayChosen()
    {
        if (m_Old.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", m_Old.c_str(), 1);
    }

private:
    std::string m_Old;
};

// Under a window manager, the window is put where its frame (the manager's
// title bar and borders) and its picture lie within the work area (here the
// screen without a margin of 60 rows at its top); a window whose frame
// cannot fit has its picture within the work area. A line says where.
TEST(PlayerProgram, UnderAWindowManagerTheWindowAndItsFrameLieInTheWorkArea)
{
    const int width = 1280;
    const int height = 1024;
    const int margin = 60;
    OwnServer server(width, height);
    ASSERT_FALSE(server.display.empty()) << "no X server of its own";
    DisplayChosen chosen(server.display);
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    TempDir home;
    WindowManager manager(server.display, home.path(), margin);
    ASSERT_TRUE(WaitUntil([&] { return manager.Running(x.display()); }, std::chrono::seconds(60)))
        << "openbox did not start";
    const Window root = DefaultRootWindow(x.display());
    std::vector<long> area;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            area = Cardinals(x.display(), root, "_NET_WORKAREA");
            return area.size() >= 4 && area[1] == margin;
        },
        std::chrono::seconds(60)));
    ASSERT_EQ(area[3], height - margin);

    struct Case
    {
        int w, h;
        bool frameFits;
    };
    // A window that fits, asked for 40 rows down (in the margin); one as
    // tall as the work area, whose title bar cannot be in it too (as a
    // 1920x1080 window on a 1080-line screen).
    const Case cases[] = {{800, 600, true}, {width, height - margin, false}};
    for (const Case& c : cases)
    {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        PlayerRun run;
        run.Start({"-zel", kProject, "-window", size});
        const Window window = WaitForManaged(x.display(), kProject, run);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        std::vector<long> frame;
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                frame = Cardinals(x.display(), window, "_NET_FRAME_EXTENTS");
                return frame.size() >= 4;
            },
            std::chrono::seconds(60)));
        const int left = static_cast<int>(frame[0]);
        const int right = static_cast<int>(frame[1]);
        const int top = static_cast<int>(frame[2]);
        const int bottom = static_cast<int>(frame[3]);
        // Across, centred as without a manager, the frame inside the screen;
        // down, the frame's top (or the picture's) at the work area's top.
        const int px = c.frameFits ? (width - c.w) / 2 + left : 0;
        const int py = margin + (c.frameFits ? top : 0);
        const std::string geometry =
            size + " at (" + std::to_string(px) + ", " + std::to_string(py) + ")";
        EXPECT_EQ(WaitForGeometry(window, geometry, 60), geometry) << run.Out();
        if (c.frameFits)
        {
            EXPECT_GE(py - top, margin);
            EXPECT_LE(py + c.h + bottom, height);
            EXPECT_LE(px + c.w + right, width);
        }
        const std::string line =
            "The " + size + " window in its frame (" + std::to_string(left + c.w + right) + "x" +
            std::to_string(top + c.h + bottom) + ") does not fit at its place in the " +
            std::to_string(width) + "x" + std::to_string(height - margin) + " work area at (0, " +
            std::to_string(margin) + "): placed at (" + std::to_string(px) + ", " +
            std::to_string(py) + ")" +
            (c.frameFits ? "" : ", its picture within the work area, its frame not") + "\n";
        // The window that fits is where it was asked to go (moved out of
        // the margin before it was made): it is not moved again.
        if (c.frameFits)
            EXPECT_EQ(run.Out().find(" window in its frame ("), std::string::npos) << run.Out();
        else
            EXPECT_NE(run.Out().find(line), std::string::npos) << line << run.Out();
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
    }
}

// A project whose outputresolution the player cannot use opens the player's
// own 640x480 window, and the console is drawn at that size, with lines
// saying which size was refused, why and which one is used.
TEST(PlayerProgram, AProjectSizeThePlayerCannotUseGivesA640x480Window)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    const int screenWidth = DisplayWidth(x.display(), DefaultScreen(x.display()));
    const std::string centred = "640x480 at (" + std::to_string((screenWidth - 640) / 2) + ", 40)";
    const std::string deflt = "; using 640x480, the player's default\n";
    struct Case
    {
        const char* width;
        const char* height;
        std::vector<std::string> window; // the -window option, if any
        std::string geometry;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"0",
         "0",
         {"-window", "0x0"},
         centred,
         {"-window 0x0: the size is refused (a side below 1 pixel)" + deflt,
          "The project's outputresolution 0x0: the size is refused (a side below 1 pixel)" +
              deflt}},
        {"9000",
         "9000",
         {},
         "640x480 at (40, 40)",
         {"The project's outputresolution 9000x9000: the size is refused (a side above 6143 "
          "pixels, the largest a project may have)" +
          deflt}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        PlayerRun run;
        const std::string project = "../../data/sized.zel";
        const std::string text = ReadFile(run.work / "data/console.zel");
        const std::string size = "<D type=\"TXT\">800</D><D type=\"TXT\">600</D>";
        const size_t output = text.find("name=\"outputresolution\"");
        ASSERT_NE(output, std::string::npos);
        const size_t at = text.find(size, output);
        ASSERT_NE(at, std::string::npos);
        WriteFile(run.work / "data/sized.zel", text.substr(0, at) + "<D type=\"TXT\">" + c.width +
                                                   "</D><D type=\"TXT\">" + c.height + "</D>" +
                                                   text.substr(at + size.size()));
        std::vector<std::string> args = {"-zel", project};
        args.insert(args.end(), c.window.begin(), c.window.end());
        run.Start(args);
        const Window window = x.WaitFor(project, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        EXPECT_EQ(WaitForGeometry(window, c.geometry, 30), c.geometry);
        for (const std::string& line : c.lines)
            EXPECT_NE(run.Out().find(line), std::string::npos) << line << run.Out();
        // The console does not take the sides it could use one by one.
        const std::string sizes = "screen size: 640x480 render size: 640x480";
        EXPECT_TRUE(WaitUntil([&]
                              { return (run.Out() + run.Err()).find(sizes) != std::string::npos; },
                              std::chrono::seconds(60)))
            << run.Out();
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
    }
}

TEST(PlayerProgram, EscapeCyclesTheModesAndClosingTheWindowEndsWithZero)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    run.Start({"-zel", kProject});
    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    EXPECT_EQ(WaitForGeometry(window, "800x600 at (40, 40)", 30), "800x600 at (40, 40)");

    const std::string key = "xdotool key --window " + std::to_string(window) + " Escape";
    // Desktop full screen, then presentation with its preview window.
    ASSERT_EQ(std::system(key.c_str()), 0);
    ASSERT_EQ(std::system(key.c_str()), 0);
    EXPECT_NE(x.WaitFor(std::string("Preview ") + kProject, run, 30), 0u);
    ASSERT_EQ(std::system(key.c_str()), 0);
    ASSERT_EQ(std::system(key.c_str()), 0);
    EXPECT_EQ(WaitForGeometry(window, "640x360 at (40, 40)", 30), "640x360 at (40, 40)");

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

TEST(PlayerProgram, PresentationStartOpensThePreviewWindowAndClosingItEndsWithZero)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    run.Start({"-zel", kProject, "-presentationmode", "on"});
    // The preview window made at start-up has the fixed title " Preview".
    const Window preview = x.WaitFor(" Preview", run, 60);
    ASSERT_NE(preview, 0u) << run.Out() << run.Err();
    EXPECT_EQ(x.Find(std::string(kProject) + " Preview"), 0u);
    x.Close(preview);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

TEST(PlayerProgram, EveryModeStartsAndEnds)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* size; // the output window's size after creation
    };
    const Case cases[] = {
        {{"-window", "1024x576", "-noresize"}, "screen_width:1024 screen_height:576\n"},
        {{"-gamemode", "1024x768:32"}, "screen_width:1280 screen_height:1024\n"},
        {{"-fullscreen", "1024x768"}, "screen_width:1280 screen_height:1024\n"},
        {{"-presentationmode", "on"}, "screen_width:800 screen_height:600\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options[0]);
        PlayerRun run;
        std::vector<std::string> args = {"-zel", kProject};
        args.insert(args.end(), c.options.begin(), c.options.end());
        run.Start(args, "20");
        EXPECT_EQ(run.Wait(120), 0) << run.Err();
        EXPECT_NE(run.Out().find(c.size), std::string::npos) << run.Out();
        EXPECT_NE(run.Out().find("Measured run: frames: 20 "), std::string::npos);
        EXPECT_NE(run.Out().find("\nsdl_error?:\n"), std::string::npos) << run.Out();
    }
}
