// Every shipped project (the default one and each sample) in the player
// program at window sizes of other shapes than its own: the window's size is
// the size it is drawn at.
#include "ze_player_program.h"

#include "ze_sample_ports.h"

using namespace zetest;

namespace
{

// The default project and every sample under data/samples, as the player is
// given them from its folder.
std::vector<std::string> ShippedProjects()
{
    std::vector<std::string> projects = {kProject};
    std::vector<std::string> samples;
    for (const auto& entry : fs::directory_iterator(fs::path(ZE_TEST_SOURCE_DIR) / "data/samples"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && fs::exists(entry.path() / (name + ".zel")))
            samples.push_back("../../data/samples/" + name + "/" + name + ".zel");
    }
    std::sort(samples.begin(), samples.end());
    projects.insert(projects.end(), samples.begin(), samples.end());
    return projects;
}

// The share of each cell of a 5 x 5 grid over the window, row by row from
// the top, that is clearly not black, in tenths of a percent.
std::vector<int> LitShares(const std::vector<unsigned long>& pixels, int width, int height)
{
    std::vector<int> shares(25, 0);
    if (pixels.empty() || width < 5 || height < 5)
        return shares;
    std::vector<long long> counts(25, 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const unsigned long p = pixels[static_cast<size_t>(y) * width + x];
            if (((p >> 16) & 0xFF) > 0x20 || ((p >> 8) & 0xFF) > 0x20 || (p & 0xFF) > 0x20)
                counts[static_cast<size_t>((y * 5 / height) * 5 + x * 5 / width)]++;
        }
    const long long cell = static_cast<long long>(width / 5) * (height / 5);
    for (size_t i = 0; i < 25; i++)
        shares[i] = static_cast<int>(1000 * counts[i] / cell);
    return shares;
}

// Where the lit part of the picture is centred, as a share of the window's
// width and height from its top left corner (each cell weighed by its lit
// share); (-1, -1) for a dark picture.
std::pair<double, double> LitCentre(const std::vector<int>& shares)
{
    double sum = 0.0, x = 0.0, y = 0.0;
    for (size_t i = 0; i < shares.size(); i++)
    {
        sum += shares[i];
        x += shares[i] * (static_cast<double>(i % 5) + 0.5) / 5.0;
        y += shares[i] * (static_cast<double>(i / 5) + 0.5) / 5.0;
    }
    if (sum <= 0.0)
        return {-1.0, -1.0};
    return {x / sum, y / sum};
}

std::string Grid(const std::vector<int>& shares)
{
    std::string grid;
    for (size_t i = 0; i < shares.size(); i++)
        grid += (i % 5 == 0 ? "\n" : " ") + std::to_string(shares[i]);
    return grid;
}

class ShippedProject : public ::testing::TestWithParam<std::string>
{
};

} // namespace

// A window size on the command line is the size the project is drawn at,
// whatever its own output resolution: every shipped project at two window
// sizes of other shapes and sizes than its own logs the window's size as its
// screen and render size, and its picture (what a 5 x 5 grid over the window
// shows lit in any of many looks while it runs) is centred alike in both
// windows, not drawn into a corner of one.
TEST_P(ShippedProject, WindowSizeOnTheCommandLineIsTheDrawingSize)
{
    const std::string project = GetParam();
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    // The camera samples draw from a test source: there is no camera here;
    // the sound sample plays on OpenAL's silent device (there is no sound
    // card either).
    setenv("ZELVAN_CAMERA_SOURCE", "videotestsrc is-live=true pattern=ball", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    XConnection x;
    ASSERT_NE(x.display(), nullptr);

    std::map<std::string, std::vector<int>> lit;
    for (const std::string size : {"640x360", "800x600"})
    {
        SCOPED_TRACE(size);
        PlayerRun run;
        run.Start({"-zel", project, "-window", size});
        const Window window = x.WaitFor(project, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        ASSERT_TRUE(WaitUntil([&]() { return XWinInfo(window).rfind(size + " at ", 0) == 0; }))
            << XWinInfo(window);
        // The project is started (the test screen is over) and has run a
        // while.
        ASSERT_TRUE(run.WaitForProjectStart()) << run.Out();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // A sample may start dark: while nothing has been lit, looking goes
        // on for up to 20 s (a sample that stays dark, as a blank sketch
        // does, costs that much).
        std::vector<int> most(25, 0);
        const auto lookEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto anyLit = [&]()
        { return std::any_of(most.begin(), most.end(), [](int share) { return share > 0; }); };
        for (int look = 0; run.Running() &&
                           (look < 30 || (!anyLit() && std::chrono::steady_clock::now() < lookEnd));
             look++)
        {
            int w = 0, h = 0;
            const std::vector<unsigned long> pixels = x.Capture(window, w, h);
            EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), size);
            const std::vector<int> now = LitShares(pixels, w, h);
            for (size_t i = 0; i < most.size(); i++)
                most[i] = std::max(most[i], now[i]);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        lit[size] = most;
        const std::string out = run.Out();
        EXPECT_NE(out.find("screen size: " + size + " render size: " + size + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("Setting Render Manager for Render: " + size + " for Screen: " + size),
                  std::string::npos);
        x.Close(window);
        EXPECT_EQ(run.Wait(60), 0) << run.Err();
    }
    // The samples keep their own proportions (a wider window shows more of
    // a scene, a strip of pictures fits its height): the two pictures need
    // not light the very same cells, but each is centred where the other
    // is. A picture drawn at the project's size from the window's lower left
    // corner is centred a tenth of the window or more away.
    const auto small = LitCentre(lit["640x360"]);
    const auto large = LitCentre(lit["800x600"]);
    const std::string shown =
        "lit share of each cell in tenths of a percent, at 640x360:" + Grid(lit["640x360"]) +
        "\nat 800x600:" + Grid(lit["800x600"]);
    EXPECT_NEAR(small.first, large.first, 0.08) << shown;
    EXPECT_NEAR(small.second, large.second, 0.08) << shown;
    unsetenv("ZELVAN_CAMERA_SOURCE");
    unsetenv("ALSOFT_DRIVERS");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProject, ::testing::ValuesIn(ShippedProjects()),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         { return fs::path(info.param).stem().string(); });
