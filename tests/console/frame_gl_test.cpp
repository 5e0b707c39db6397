// The console's frame loop under a real GL context with the recording test
// plug-ins: which objects get their Interaction, Update and Draw and in what
// order, the previous frame as background, stereo passes, the frame-rate
// text, periodic screenshots, replies and requests on the event list, pause,
// the frame limiter and the start-up test screen, with pixels read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeFBOManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"
#include "ze_gl_context.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

std::vector<std::string> g_Calls;

} // namespace

// The test plug-ins hand their calls here.
extern "C" void zeConsoleTestRecord(const char* line)
{
    g_Calls.push_back(line);
}

namespace
{

// The recorded calls that begin with the prefix, without it.
std::vector<std::string> Calls(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& c : g_Calls)
        if (c.compare(0, prefix.size(), prefix) == 0)
            out.push_back(c.substr(prefix.size()));
    return out;
}

// The labels of the recorded draws, without the eye side.
std::vector<std::string> Draws()
{
    std::vector<std::string> out;
    for (const std::string& c : Calls("Draw "))
        out.push_back(c.substr(0, c.find(' ')));
    return out;
}

class SwapCountingConsole : public zeConsole
{
public:
    void GLSwapBuffers() override { swaps++; }
    int swaps = 0;
};

// One pixel of the back buffer as 0..255 channels.
std::vector<int> Pixel(int x, int y)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

class SteppedClock
{
public:
    explicit SteppedClock(int start = 1000) { zeResetTicksAbsoluteStep(start); }
    ~SteppedClock()
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    void Advance(int ms) { zeGetTicksAbsoluteStep(ms); }
};

} // namespace

class ConsoleFrame : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        for (const char* name : {"dev", "era", "pre", "dbg", "post", "fxa", "fxb", "m0", "m1", "m2",
                                 "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        WriteObject("red", Param("fill", "TEXT", Val({"1 0 0"})));
        g_Calls.clear();
    }
    void TearDown() override { TakeLog(); }

    // A project with one object of every effect kind and the given masters.
    void Project(int masters)
    {
        lists["devices"] = {{"consoletestdevice", "dev", "dev"}};
        lists["preeffect"] = {{"erase", "era", "era", "0", "1"},
                              {"consoletestpre", "pre", "pre", "0", "0"}};
        lists["posteffect"] = {{"debug", "dbg", "dbg", "0", "0"},
                               {"consoletestpost", "post", "post", "0", "1"}};
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"nil", "none", "hole"},
                           {"consoletesteffect", "fxb", "b", "0", "1"}};
        std::vector<Entry> m;
        for (int i = 0; i < masters; i++)
            m.push_back({"consoletestmaster", "m" + std::to_string(i), "m" + std::to_string(i)});
        if (!m.empty())
            lists["mastereffect"] = m;
        WriteProject();
    }

    zeEffect* Find(zeConsole& console, const char* label)
    {
        return console.GetEffectManager().GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
    }

    // One frame as the host runs it.
    void Frame(zeConsole& console)
    {
        console.Interaction();
        console.Update();
        console.Draw();
    }

    GLContext gl{320, 240};
};

TEST_F(ConsoleFrame, EveryObjectGetsOneInteractionAndOneUpdatePerFrame)
{
    const struct
    {
        int masters;
        std::vector<bool> on; // activation of each master effect
        std::vector<std::string> interactions;
    } cases[] = {
        // Two masters: every activated effect of every kind, masters once.
        {2, {true, false}, {"m0", "era", "post", "a", "b"}},
        // Three masters with 0 and 2 off: 0 still hears its input; the
        // effects get theirs all the same.
        {3, {false, true, false}, {"m1", "m0", "era", "post", "a", "b"}},
        {3, {true, true, true}, {"m0", "m1", "m2", "era", "post", "a", "b"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.masters);
        lists.clear();
        Project(c.masters);
        zeConsole console;
        ASSERT_TRUE(Start(console));
        for (int i = 0; i < c.masters; i++)
        {
            zeEffect* m = console.GetEffectManager().MasterEffects().Get(i);
            c.on[i] ? m->Activate() : m->Deactivate();
        }
        g_Calls.clear();
        EXPECT_EQ(console.Interaction(), 1);
        std::vector<std::string> got = Calls("Interaction ");
        EXPECT_EQ(got, c.interactions);
        // The device was updated by the device manager during Interaction.
        const std::vector<std::string> early = Calls("Update ");
        EXPECT_EQ(std::count(early.begin(), early.end(), "dev"), 1);

        g_Calls.clear();
        console.Update();
        // Every activated object but the devices, once, in the console's
        // order: pre-, post-, main and master effects.
        std::vector<std::string> updates = Calls("Update ");
        for (const char* label : {"era", "post", "a", "b"})
            EXPECT_EQ(std::count(updates.begin(), updates.end(), label), 1) << label;
        EXPECT_EQ(std::count(updates.begin(), updates.end(), "dev"), 0);
        EXPECT_EQ(std::count(updates.begin(), updates.end(), "pre"), 0);
    }
}

TEST_F(ConsoleFrame, DrawOrderAndTheErasingPreEffect)
{
    Project(2);
    const struct
    {
        bool erase, pre;
        std::vector<std::string> draws;
    } cases[] = {
        {true, true, {"pre", "a", "b", "post", "m0", "m1"}},
        {true, false, {"era", "a", "b", "post", "m0", "m1"}},
        {false, false, {"a", "b", "post", "m0", "m1"}},
        {false, true, {"pre", "a", "b", "post", "m0", "m1"}},
    };
    SwapCountingConsole console;
    ASSERT_TRUE(Start(console));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.erase) + std::to_string(c.pre));
        c.erase ? Find(console, "era")->Activate() : Find(console, "era")->Deactivate();
        c.pre ? Find(console, "pre")->Activate() : Find(console, "pre")->Deactivate();
        g_Calls.clear();
        const int swaps = console.swaps;
        console.Draw();
        EXPECT_EQ(Draws(), c.draws);
        EXPECT_EQ(console.swaps, swaps + 1);
    }
}

TEST_F(ConsoleFrame, PreviousFinalFrameIsTheBackgroundWithoutAnErasingPreEffect)
{
    // The render size differs from the screen size: the final texture is
    // drawn over the window at the end of every frame.
    lists["preeffect"] = {{"erase", "era", "era", "0", "0"}};
    lists["effect"] = {{"consoletesteffect", "red", "red", "0", "1"}};
    WriteProject();
    const struct
    {
        bool erase;
        std::vector<int> expected;
    } cases[] = {
        {false, {255, 0, 0}}, // last frame's red comes back as the background
        {true, {0, 0, 255}},  // an active pre-effect: no background
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.erase);
        zeConsole console;
        ASSERT_TRUE(
            Start(console, nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, 320, 240, 160, 120));
        zeEffect* red = Find(console, "red");
        console.Draw(); // the final texture is red now
        red->Deactivate();
        c.erase ? Find(console, "era")->Activate() : Find(console, "era")->Deactivate();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        console.Draw();
        EXPECT_EQ(Pixel(80, 60), c.expected);
        EXPECT_EQ(Pixel(300, 220), c.expected);
    }
}

TEST_F(ConsoleFrame, FramebufferModeDrawsIntoTheRenderTargetAndShowsTheFinalFrame)
{
    lists["effect"] = {{"consoletesteffect", "red", "red", "0", "1"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(
        Start(console, nullptr, nullptr, RENDERMANAGER_MODE_FRAMEBUFFER, 320, 240, 160, 120));
    zeRenderManager* render = console.GetResourceMan()->GetRenderMan();
    if (!render->IsRenderToFBOEnabled())
        GTEST_SKIP() << "no framebuffer objects";
    for (int i = 0; i < 15; i++)
    {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        console.Draw();
        // The frame went to the render target and comes back to the window
        // through the final texture; no bind is left behind.
        ASSERT_EQ(render->GetFBManager()->GetStackDepth(), 0) << i;
        ASSERT_EQ(render->GetFBManager()->GetCurrentIndex(), -1) << i;
        ASSERT_EQ(Pixel(300, 220), (std::vector<int>{255, 0, 0})) << i;
    }
}

TEST_F(ConsoleFrame, StereoDrawsOnlyStereoEffectsOncePerEye)
{
    Project(0);
    zeConsole console;
    ASSERT_TRUE(Start(console));
    Find(console, "a")->GetEffectState().stereo = 1;
    Find(console, "b")->GetEffectState().stereo = 0;
    console.ConsoleState().stereodraw = ZE_ON;
    g_Calls.clear();
    console.Draw();
    const std::vector<std::string> expected = {"Draw era 0", "Draw a 1", "Draw a 2", "Draw post 0"};
    std::vector<std::string> draws;
    for (const std::string& c : g_Calls)
        if (c.compare(0, 5, "Draw ") == 0)
            draws.push_back(c);
    EXPECT_EQ(draws, expected);
    EXPECT_EQ(Find(console, "a")->GetEffectState().stereoside, 2);
}

TEST_F(ConsoleFrame, FrameRateTextEveryTenthFrame)
{
    Project(0);
    SteppedClock clock;
    zeConsole console;
    ASSERT_TRUE(Start(console));
    // Up to a report, whatever the frames took.
    for (int i = 0; i < 10; i++)
    {
        clock.Advance(i == 3 ? 0 : 5);
        console.Interaction();
    }
    EXPECT_EQ(std::string(console.GetFPSText()).substr(0, 6), "FPS = ");
    EXPECT_NE(std::string(console.GetFPSText()), "FPS = inf");
    for (int i = 0; i < 9; i++)
    {
        clock.Advance(20);
        console.Interaction();
    }
    const std::string before = static_cast<const char*>(console.GetFPSText());
    EXPECT_NE(before, "FPS = 50.000000");
    clock.Advance(20);
    console.Interaction();
    EXPECT_EQ(std::string(console.GetFPSText()), "FPS = 50.000000");
    EXPECT_DOUBLE_EQ(console.GetFPS(), 50.0);
}

TEST_F(ConsoleFrame, ScreenshotsWhenTheIntervalIsAboveThirty)
{
    for (int interval : {30, 31})
    {
        SCOPED_TRACE(interval);
        Project(0);
        // The parameter as the editor writes it: a number.
        std::string text = ReadFile(project);
        const std::string param =
            Param("screenshots", "NUM", "<VAL>" + D(std::to_string(interval), "INT") + "</VAL>");
        text.replace(text.find("<CONFIGPARAMS>"), 14, "<CONFIGPARAMS>" + param);
        WriteFile(project, text);
        const fs::path folder = fs::path(data) / "zelvan_screenshots";
        fs::remove_all(folder);
        SteppedClock clock;
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeStartTimer();
        for (int i = 0; i < 4; i++)
        {
            clock.Advance(32);
            console.Update();
        }
        // The first frame starts the timer; each later one is 32 ms on.
        const size_t shots =
            fs::exists(folder) ? std::distance(fs::directory_iterator(folder), {}) : 0;
        EXPECT_EQ(shots, interval == 31 ? 3u : 0u);
    }
}

TEST_F(ConsoleFrame, RepliesGoNextUpdateAndRequestsRunOnce)
{
    Project(0);
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    ASSERT_NE(events, nullptr);
    console.Update(); // the start-up reply, if any, is gone
    ASSERT_EQ(events->Count(), 0);

    // A reply, a request from a receiver that is off (its own update would
    // never remove it) and a message to the console.
    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("consoleget")));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, 0, 0, 0,
                            ZE_DATAMESSAGE, reply));
    zeDatas* request = new zeDatas();
    request->Add(zeData(zeText0("objectenable")));
    request->Add(zeData(zeText0("a")));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 12345, 0, 0,
                            ZE_DATAMESSAGE, request));
    events->Add(new zeMessage(ZE_IODEVICE_CONSOLE, 0, 5, zeData(zeText0("hello"))));
    // A device event goes with the purge.
    events->Add(0, 768, 27, nullptr);
    ASSERT_EQ(events->Count(), 4);
    TakeLog();

    console.Update();
    // The reply and the request are gone (their lists with them); the
    // message stays for its sender, and the request's own reply waits for
    // the next frame.
    ASSERT_EQ(events->Count(), 2);
    EXPECT_TRUE(events->First()->IsMessage());
    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(LoggedExactly(lines, "zeConsole::ProcessConsoleMessage > Actions:  hello"));

    console.Update();
    EXPECT_EQ(events->Count(), 1);
    EXPECT_TRUE(events->First()->IsMessage());
    events->Delete(events->First());
}

TEST_F(ConsoleFrame, KeyDownsAreLoggedDuringInteraction)
{
    Project(0);
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    events->Add(0, 768, 27, nullptr);
    events->Add(0, 768, 0x40000045, nullptr);
    TakeLog();
    console.Interaction();
    const std::vector<std::string> lines = TakeLog();
    EXPECT_EQ(CountLogged(lines, "zeConsole::Interaction > KEY DOWN (SDL_KEYDOWN)"), 2);
    EXPECT_TRUE(LoggedExactly(lines, "zeConsole::Interaction > ESCAPE pressed"));
    EXPECT_TRUE(LoggedExactly(lines, "zeConsole::Interaction > F12 pressed"));
}

TEST_F(ConsoleFrame, PauseDrawsNothingButFollowsTheClock)
{
    Project(2);
    SteppedClock clock;
    SwapCountingConsole console;
    ASSERT_TRUE(Start(console));
    zeStartTimer();
    clock.Advance(123);
    console.ConsoleState().pause = ZE_ON;
    console.swaps = 0;
    g_Calls.clear();
    console.Draw();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(console.swaps, 0);
    EXPECT_EQ(console.ConsoleState().lastframeticks, 123u);
}

TEST_F(ConsoleFrame, FrameLimiterHoldsTheRateButNeverWaitsForEver)
{
    Project(0);
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeConsoleState& state = console.ConsoleState();
    state.framelimiter = ZE_ON;
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::duration d)
    { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };

    // The system's clock is stopped: the console's ticks stand still, and
    // the wait ends after one interval of real time.
    zeStopTimer();
    state.fps = 20;
    console.Draw();
    auto start = clock::now();
    console.Draw();
    const auto frozen = ms(clock::now() - start);
    EXPECT_GE(frozen, 45);
    EXPECT_LT(frozen, 1000);

    // Running: one frame every 50 ms.
    zeStartTimer();
    console.Draw();
    start = clock::now();
    for (int i = 0; i < 4; i++)
        console.Draw();
    const auto running = ms(clock::now() - start);
    EXPECT_GE(running, 195);
    EXPECT_LT(running, 1000);
    zeStopTimer();

    // 0 frames per second: no limit (a frozen clock would otherwise hold
    // the frame for a whole second or more).
    state.fps = 0;
    start = clock::now();
    console.Draw();
    EXPECT_LT(ms(clock::now() - start), 500);
}

TEST_F(ConsoleFrame, TestScreenFadesToBlackOnTheSteppedClock)
{
    SteppedClock clock(0);
    {
        zeConsole console;
        const zeDisplay display(320, 240);
        EXPECT_TRUE(console.TestScreen(display));
        zeResourceManager* first = console.GetResourceMan();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->GetRenderMan(), nullptr);
        EXPECT_EQ(first->GetRenderMan()->RenderWidth(), 320);
        EXPECT_EQ(first->GetRenderMan()->RenderHeight(), 240);
        EXPECT_FALSE(console.ExternalResources());
        EXPECT_EQ(console.ConsoleState().stepinterval, 40);
        // 119/120 grey in the corner, the scene in the middle.
        const std::vector<int> corner = Pixel(1, 1);
        for (int channel : corner)
            EXPECT_NEAR(channel, 253, 1);
        EXPECT_NE(Pixel(160, 120), corner);

        for (int i = 2; i <= 120; i++)
            console.TestScreen(display);
        EXPECT_EQ(console.GetResourceMan(), first);
        EXPECT_EQ(zeGetTicksAbsolute(false), 120u * 40u);
        EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 0, 0}));

        // The project then starts with managers of its own.
        Project(0);
        ASSERT_TRUE(Start(console));
        EXPECT_NE(console.GetResourceMan(), nullptr);
        console.Draw();
    }
}
