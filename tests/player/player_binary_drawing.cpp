// What the player program draws: the default project's spread particles and
// a readable status line inside the window at every size, the light-drawing
// effect without a camera, the live-drawing sample under the mouse and under
// a TUIO finger, and the branch-swarm sample's picture at once.
#include "ze_player_program.h"

#include "ze_sample_ports.h"
#include "ze_status_line.h"

using namespace zetest;

// What a look at the default project's window shows.
struct DefaultLook
{
    int dominant = 100;    // share of the commonest colour, in percent
    int cellsWithLogo = 0; // of the 3 x 3 parts of the window, those with badge green
    int lineWidth = 0;     // width of the status line at the bottom, in pixels
    int lineInk = 100;     // share of its box the line's lit pixels cover, in percent

    bool Good() const
    {
        return dominant < 90 && cellsWithLogo >= 7 && lineWidth > 300 && lineInk < 40;
    }
    std::string Text() const
    {
        return "commonest colour " + std::to_string(dominant) + "%, parts with particles " +
               std::to_string(cellsWithLogo) + " of 9, status line " + std::to_string(lineWidth) +
               " pixels wide covering " + std::to_string(lineInk) + "% of its box";
    }
};

DefaultLook Look(const std::vector<unsigned long>& pixels, int width, int height)
{
    DefaultLook look;
    if (pixels.empty())
        return look;
    std::map<unsigned long, int> counts;
    bool cells[9] = {};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const unsigned long p = pixels[static_cast<size_t>(y) * width + x];
            counts[p]++;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (g > r + 60 && g > b + 30)
                cells[(y * 3 / height) * 3 + x * 3 / width] = true;
        }
    int most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    look.dominant = static_cast<int>(100LL * most / (static_cast<long long>(width) * height));
    look.cellsWithLogo = static_cast<int>(std::count(cells, cells + 9, true));

    // The status line: the lit pixels of the bottom 24 rows.
    int left = width, right = -1, lit = 0;
    for (int y = height - 24; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const unsigned long p = pixels[static_cast<size_t>(y) * width + x];
            if (((p >> 16) & 0xFF) > 100 && ((p >> 8) & 0xFF) > 100)
            {
                lit++;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    if (right >= left)
    {
        look.lineWidth = right - left + 1;
        look.lineInk = 100 * lit / (look.lineWidth * 24);
    }
    return look;
}

// The shipped project as a user first sees it, a few seconds after start:
// particles spread over the window on a cleared background, and a status
// line that reads as text, not as a row of blocks.
TEST(PlayerProgram, DefaultProjectShowsSpreadParticlesAndAReadableStatusLine)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    run.Start({"-zel", kProject});
    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();

    // The start-up screens first, then the project: look until it shows
    // (generous, for loaded machines), then a few seconds more.
    DefaultLook look;
    const auto end = Clock::now() + std::chrono::seconds(90);
    while (!look.Good() && run.Running() && Clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int w = 0, h = 0;
        const std::vector<unsigned long> pixels = x.Capture(window, w, h);
        look = Look(pixels, w, h);
    }
    ASSERT_TRUE(look.Good()) << look.Text();
    // A few seconds later it still does. The particles wander: one look may
    // find a part of the window empty for a moment (a slow frame rate under
    // a sanitizer holds such a moment longer), so the window is looked at
    // until it shows them spread again, for some seconds at most.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto again = Clock::now() + std::chrono::seconds(10);
    do
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> pixels = x.Capture(window, w, h);
        look = Look(pixels, w, h);
        if (!look.Good())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (!look.Good() && run.Running() && Clock::now() < again);
    EXPECT_LT(look.dominant, 90) << look.Text();
    EXPECT_GE(look.cellsWithLogo, 7) << look.Text();
    EXPECT_GT(look.lineWidth, 300) << look.Text();
    EXPECT_LT(look.lineInk, 40) << look.Text();

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The share of the window's pixels that are white (all channels above 240),
// in percent.
int WhiteShare(const std::vector<unsigned long>& pixels)
{
    if (pixels.empty())
        return 100;
    long long white = 0;
    for (unsigned long p : pixels)
        white += ((p >> 16) & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && (p & 0xFF) > 240;
    return static_cast<int>(100 * white / static_cast<long long>(pixels.size()));
}

// The light-drawing effect where no camera sends it frames: added to the
// default project (which opens no camera), as a new user first tries it, and
// in its own sample on a machine whose camera does not start. The effect
// covers nothing (it used to draw a white quad over the whole picture): the
// default project's particles and status line stay in view, and neither
// window turns white. The player says once, not every frame, which camera
// is missing and what stands in.
TEST(PlayerProgram, GlowtraceWithoutACameraLeavesThePictureAndSaysSoOnce)
{
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    const struct
    {
        const char* name;
        const char* project;
        // A camera source that cannot start; null: the player's own.
        const char* source;
        const char* told;
        bool particles;
    } cases[] = {
        {"default project with glowtrace", "../../data/glowdefault.zel", nullptr,
         "Warning! glowtrace \"glow2\": no camera LIVEIN0 (the project opens no camera): nothing "
         "is drawn in its place until a camera sends frames (ZELVAN_CAMERA_SOURCE can stand in "
         "for the cameras)",
         true},
        {"glowtrace sample", "../../data/samples/glowtrace/glowtrace.zel",
         "v4l2src device=/dev/zelvan-no-such-camera",
         "Warning! glowtrace \"lightdrawing\": no camera LIVEIN0 (it failed to start): nothing "
         "is drawn in its place until a camera sends frames (ZELVAN_CAMERA_SOURCE can stand in "
         "for the cameras)",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        // The default project with glowtrace added to its effects, its
        // settings those of the sample.
        const std::string project = ReadFile(run.work / "data/console.zel");
        const std::string effects = "<PARAM name=\"posteffect\"";
        const size_t at = project.find(effects);
        ASSERT_NE(at, std::string::npos);
        const size_t end = project.rfind("</PARAM>", at);
        ASSERT_NE(end, std::string::npos);
        WriteFile(run.work / "data/glowdefault.zel",
                  project.substr(0, end) +
                      "<VAL><D type=\"TXT\">glowtrace</D><D type=\"TXT\">effects/glow2</D>"
                      "<D type=\"TXT\">glow2</D><D type=\"INT\">0</D><D type=\"INT\">1</D>"
                      "<D type=\"TXT\"></D></VAL>\n        " +
                      project.substr(end));
        WriteFile(run.work / "data/effects/glow2.cfg",
                  ReadFile(run.work / "data/samples/glowtrace/effects/glowtrace.cfg"));
        if (c.source != nullptr)
            setenv("ZELVAN_CAMERA_SOURCE", c.source, 1);
        else
            unsetenv("ZELVAN_CAMERA_SOURCE");
        run.Start({"-zel", c.project});
        unsetenv("ZELVAN_CAMERA_SOURCE");
        const Window window = x.WaitFor(c.project, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();

        // The project is started (the test screen is over); the picture is
        // looked at until it shows, then a few seconds more.
        ASSERT_TRUE(run.WaitForProjectStart()) << run.Out();
        DefaultLook look;
        int white = 100;
        const auto lookEnd = Clock::now() + std::chrono::seconds(60);
        // The particles' letters are white; a white frame is all white.
        while (run.Running() && Clock::now() < lookEnd &&
               (white >= 10 || (c.particles && !look.Good())))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            int w = 0, h = 0;
            const std::vector<unsigned long> pixels = x.Capture(window, w, h);
            look = Look(pixels, w, h);
            white = WhiteShare(pixels);
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        // The particles wander: one picture may find a part of it empty (a
        // slow machine, few particles), so it is looked at again for some
        // seconds before it is judged.
        int w = 0, h = 0;
        std::vector<unsigned long> pixels;
        const auto judgeEnd = Clock::now() + std::chrono::seconds(10);
        do
        {
            pixels = x.Capture(window, w, h);
            look = Look(pixels, w, h);
            if (WhiteShare(pixels) < 10 && (!c.particles || look.Good()))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (Clock::now() < judgeEnd);
        EXPECT_LT(WhiteShare(pixels), 10);
        if (c.particles)
        {
            EXPECT_TRUE(look.Good()) << look.Text();
        }
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
        // Once over hundreds of frames (a repeat would be told after it).
        const std::vector<std::string> lines = LogFileLines(run.Out());
        std::string cameraLines;
        for (const std::string& line : lines)
            if (line.find("camera") != std::string::npos)
                cameraLines += line + "\n";
        EXPECT_EQ(CountLogged(lines, c.told), 1) << cameraLines;
        EXPECT_EQ(CountLogged(lines, "no camera"), 1) << cameraLines;
    }
}

// The default project's status line lies inside the window, clear of its
// edges, with its descenders, at a small and a large window size: before, it
// sat on the bottom edge at x = 0 with its descenders cut.
TEST(PlayerProgram, TheStatusLineLiesInsideTheWindowAtEverySize)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    for (const std::string size : {"640x360", "1280x720"})
    {
        SCOPED_TRACE(size);
        PlayerRun run;
        ASSERT_TRUE(PaintStatusLineMagenta(run.work / "data"));
        run.Start({"-zel", kProject, "-window", size});
        const Window window = x.WaitFor(kProject, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        // The line once it reads in full (it starts without the frame rate):
        // looked at until then, generously for loaded machines.
        StatusLineBox box;
        int w = 0, h = 0;
        const auto end = Clock::now() + std::chrono::seconds(90);
        while (run.Running() && Clock::now() < end &&
               !(box.Found() && box.right - box.left > 200 && run.ProjectStarted()))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            box = FindStatusLine(x.Capture(window, w, h), w, h);
        }
        ASSERT_TRUE(box.Found()) << box.Text();
        EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), size);
        // A few looks more: every one inside, a few pixels clear of the
        // edges, in the lower part of the window.
        for (int look = 0; look < 5 && run.Running(); look++)
        {
            box = FindStatusLine(x.Capture(window, w, h), w, h);
            EXPECT_GE(box.Clearance(), 4) << box.Text();
            EXPECT_GT(box.top, h * 3 / 4) << box.Text();
            EXPECT_GT(box.right - box.left, 200) << box.Text();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
    }
}

// Whether a window pixel shows the sketch's colour (1.0, 0.8, 0.3).
bool Sketched(unsigned long p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 200 && g > 150 && g < 240 && b < 140;
}

// The live-drawing sample started in its 800 x 600 window at (40, 40), once
// the project has started (a drag over the start-up test screen draws
// nothing, and its light is no stroke); 0 when the window did not come.
Window StartSketchSample(XConnection& x, PlayerRun& run)
{
    const std::string project = "../../data/samples/quicksketch2/quicksketch2.zel";
    run.Start({"-zel", project});
    const Window window = x.WaitFor(project, run, 60);
    if (window == 0 ||
        WaitForGeometry(window, "800x600 at (40, 40)", 30) != "800x600 at (40, 40)" ||
        !run.WaitForProjectStart())
        return 0;
    return window;
}

// The live-drawing sample as a performer meets it: dragging the mouse over
// the window draws a stroke in the sketch's colour along the drag.
TEST(PlayerProgram, DraggingTheMouseOverTheSketchSampleDraws)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    const Window window = StartSketchSample(x, run);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();

    // Left to right along the window's row 300 (screen row 340), the button
    // held while the window is read: the stroke under the pen stays put. A
    // slow player (a sanitizer build on a loaded machine) draws few frames a
    // second: the pen moves in short steps, and the window is read until the
    // whole stroke shows or a few seconds pass.
    const auto move = [](int sx) { Shell("xdotool mousemove " + std::to_string(sx) + " 340"); };
    int along = 0;
    bool beside = false;
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (along < 5 && run.Running() && Clock::now() < end)
    {
        move(240);
        Shell("xdotool mousedown 1");
        for (int sx = 250; sx <= 640; sx += 10)
        {
            move(sx);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        // How many of five points along the drag the stroke covers, and
        // whether it shows above or below it.
        const auto look = [&]()
        {
            int w = 0, h = 0;
            const std::vector<unsigned long> pixels = x.Capture(window, w, h);
            if (w != 800 || h != 600)
                return;
            along = 0;
            for (int wx = 300; wx <= 500; wx += 50)
            {
                bool hit = false;
                for (int wy = 292; wy <= 308 && !hit; wy++)
                    hit = Sketched(pixels[static_cast<size_t>(wy) * w + wx]);
                along += hit ? 1 : 0;
            }
            beside = Sketched(pixels[100 * static_cast<size_t>(w) + 400]) ||
                     Sketched(pixels[500 * static_cast<size_t>(w) + 400]);
        };
        const auto shown = Clock::now() + std::chrono::seconds(6);
        for (look(); along < 5 && Clock::now() < shown; look())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Shell("xdotool mouseup 1");
    }
    EXPECT_EQ(along, 5) << "the stroke shows at " << along << " of 5 points along the drag";
    EXPECT_FALSE(beside);

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The live-drawing sample's stroke, as its README says, fades out over
// seconds once it is drawn: the brightest red along its row (it drifts
// right) goes from full through the shades between to black, not at once.
TEST(PlayerProgram, TheSketchSampleStrokeFadesGradually)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    const Window window = StartSketchSample(x, run);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();

    // The brightest red of the rows 280 to 320 of the window, but for the
    // pen's square where the drag ended (x 360), -1 while it cannot be read.
    // Only those rows are read, so that a slow machine still reads the fade
    // many times.
    const auto brightest = [&]()
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> pixels = x.Capture(window, w, h, 280, 41);
        if (w != 800 || h != 41)
            return -1;
        int red = 0;
        for (int wy = 0; wy < h; wy++)
            for (int wx = 0; wx < w; wx++)
                if (wx < 350 || wx > 370)
                    red = std::max(
                        red,
                        static_cast<int>((pixels[static_cast<size_t>(wy) * w + wx] >> 16) & 0xFF));
        return red;
    };
    const auto move = [](int sx, int sy)
    { Shell("xdotool mousemove " + std::to_string(sx) + " " + std::to_string(sy)); };
    // A short drag along the window's row 300; again until the stroke shows (the project starts
    // after the player's start-up screens).
    const auto end = Clock::now() + std::chrono::seconds(120);
    int red = -1;
    while (red < 240 && run.Running() && Clock::now() < end)
    {
        move(240, 340);
        Shell("xdotool mousedown 1");
        for (int sx = 250; sx <= 400; sx += 10)
        {
            move(sx, 340);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        Shell("xdotool mouseup 1");
        const auto shown = Clock::now() + std::chrono::seconds(2);
        for (red = brightest(); red < 240 && Clock::now() < shown; red = brightest())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(red, 240) << "the stroke never showed at full brightness";
    // Read until it is gone: the shades seen on the way.
    std::vector<int> seen;
    while ((red > 20 || red < 0) && run.Running() && Clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        red = brightest();
        if (red >= 0)
            seen.push_back(red);
    }
    EXPECT_LE(red, 20) << "the stroke did not fade out";
    const int between = static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [](int r) { return r > 40 && r < 215; }));
    // Six seconds of fading, read ten times a second even on a slow
    // machine: many shades between full and black.
    EXPECT_GE(between, 5) << "shades between full and black seen " << between << " times";

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The live-drawing sample drawn with a finger on a TUIO surface (its
// receiver listens on port 3333): the stroke lies under the finger's path
// and ends where the finger left; a second touch elsewhere starts a stroke
// of its own.
TEST(PlayerProgram, ATuioStrokeOnTheSketchSampleIsDrawnUnderTheCursor)
{
    LibloTuioSender tuio("3333");
    if (!tuio.ok())
        GTEST_SKIP() << "liblo not installed";
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    const Window window = StartSketchSample(x, run);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();

    std::vector<unsigned long> pixels;
    // Whether the stroke colour shows within 8 pixels of the window's
    // column wx, row wy (up or down).
    const auto near = [&](int wx, int wy)
    {
        for (int y = wy - 8; y <= wy + 8; y++)
            if (y >= 0 && y < 600 && Sketched(pixels[static_cast<size_t>(y) * 800 + wx]))
                return true;
        return false;
    };
    const auto look = [&]()
    {
        int w = 0, h = 0;
        pixels = x.Capture(window, w, h);
        return w == 800 && h == 600;
    };
    // A finger from 0.25 to 0.6 across at height y, 30 ms a frame, then
    // lifted; first near the top (window row 90), again (a new session)
    // until the stroke shows: the project starts after the player's
    // start-up screens.
    // The window is read while the finger rests at the end, before it
    // lifts (a finished stroke drifts right).
    int session = 10;
    const auto stroke = [&](float y)
    {
        session++;
        for (int i = 0; i <= 70; i++)
        {
            tuio.Frame(session, 0.25f + 0.005f * static_cast<float>(i), y);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        for (int i = 0; i < 10; i++)
        {
            tuio.Frame(session, 0.6f, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const bool read = look();
        for (int i = 0; i < 10; i++)
        {
            tuio.Frame(-1, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return read;
    };
    const auto end = Clock::now() + std::chrono::seconds(120);
    bool shown = false;
    while (!shown && run.Running() && Clock::now() < end)
    {
        shown = stroke(0.15f) && near(300, 90);
    }
    ASSERT_TRUE(shown) << "no stroke under the finger";
    // The project runs: the stroke that is looked at, half way down.
    ASSERT_TRUE(stroke(0.5f));
    // Under the whole path, from its start to where the finger rests (x 0.6
    // is window column 480), and nowhere past it or beside it.
    int along = 0;
    std::string missing;
    for (int wx = 230; wx <= 470; wx += 30)
    {
        along += near(wx, 300) ? 1 : 0;
        if (!near(wx, 300))
            missing += " " + std::to_string(wx);
    }
    EXPECT_EQ(along, 9) << "the stroke covers " << along
                        << " of 9 points of the finger's path, not at" << missing;
    EXPECT_FALSE(near(520, 300));
    EXPECT_FALSE(near(350, 200));

    // A second touch lower down (window row 420): a stroke of its own, not
    // joined to the first one.
    ASSERT_TRUE(stroke(0.7f));
    EXPECT_TRUE(near(300, 420));
    for (int wy = 320; wy <= 400; wy += 20)
        for (int wx = 200; wx <= 480; wx += 10)
            EXPECT_FALSE(Sketched(pixels[static_cast<size_t>(wy) * 800 + wx]))
                << "a line between the strokes at " << wx << ", " << wy;

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The branch-swarm sample shows its picture within its first seconds: before,
// it stayed black for 8 s (its render shader waits that long on the effect's
// clock) and looked broken to a user who had just opened it.
TEST(PlayerProgram, TheBranchSwarmSampleShowsItsPictureAtOnce)
{
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    const std::string project = "../../data/samples/branchswarm/branchswarm.zel";
    run.Start({"-zel", project});
    const Window window = x.WaitFor(project, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    // From the project's start (the start-up test screen is over).
    ASSERT_TRUE(run.WaitForProjectStart(std::chrono::milliseconds(20))) << run.Out();
    const auto started = Clock::now();
    bool lit = false;
    while (!lit && run.Running() && Clock::now() < started + std::chrono::seconds(60))
        lit = x.NotBlack(window);
    const auto shown =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    EXPECT_TRUE(lit) << run.Out();
    // Well before the 8 s of the shader's wait (frames are slow under a
    // sanitizer, where only the picture itself is asked for).
    if (!kSanitized)
    {
        EXPECT_LT(shown, 4000) << "ms until the picture showed";
    }
    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}
