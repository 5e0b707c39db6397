// The player's windows under a real X server: the windows it makes for each
// mode, the screen modes cycled by Escape (measured with xwininfo), remote
// presentation requests, resizes, closing, and the preview window's copy of
// the output. The console is started on a copy of the shipped data folder
// without plug-ins; the frame's input is polled before each player frame.
#include <gtest/gtest.h>

#include <functional>
#include <filesystem>
#include <regex>
#include <string>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include "console/zeConsole.h"
#include "objects/zeEvent.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "zePlayer.h"
#include "zeSDL_IODeviceManager.h"
#include "player/ze_player_shell.h"
#include "ze_test_util.h"
#include "ze_wait.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

struct Geometry
{
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(const Geometry& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

void PrintTo(const Geometry& g, std::ostream* os)
{
    *os << g.width << "x" << g.height << " at (" << g.x << ", " << g.y << ")";
}

// The window's geometry as xwininfo measures it.
Geometry XWinInfo(unsigned long window)
{
    const std::string out = Shell("xwininfo -id " + std::to_string(window) + " 2>&1");
    Geometry g;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Absolute upper-left X:\\s+(-?\\d+)")))
        g.x = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Absolute upper-left Y:\\s+(-?\\d+)")))
        g.y = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Width:\\s+(\\d+)")))
        g.width = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Height:\\s+(\\d+)")))
        g.height = std::stoi(m[1]);
    return g;
}

unsigned long XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

// Has the X server keep the window's contents to itself. The tests share one
// screen where every test's windows overlap; without this, the pixels of a
// window read back are those of whichever window lies on top.
void KeepContents(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    XCompositeRedirectWindow(info.info.x11.display, info.info.x11.window,
                             CompositeRedirectAutomatic);
    XSync(info.info.x11.display, False);
}

// The pixel at the window's centre as the X server holds it.
unsigned long CentrePixel(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE)
        return 0;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    XImage* image = XGetImage(display, info.info.x11.window, attributes.width / 2,
                              attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Asks the window to close, as a window manager does.
void SendClose(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
    XFlush(display);
}

// Presses and releases the key on the window alone. The tests share one X
// server: a key faked through the server's keyboard would go to whichever
// window has the focus, maybe another test's.
void SendKey(SDL_Window* window, KeySym keysym)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    Display* display = info.info.x11.display;
    for (int type : {KeyPress, KeyRelease})
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = info.info.x11.window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display, keysym);
        XSendEvent(display, info.info.x11.window, True,
                   type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

class PlayerWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        zePlayerReset();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();

        // The shipped data, a project without objects and no plug-ins.
        zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data", work / "data");
        fs::create_directories(work / "plugins");
        std::string project = ReadFile(work / "data/console.zel");
        project = std::regex_replace(project,
                                     std::regex("<PARAM name=\"effect\" type=\"ZELVANOBJECT\">"
                                                "[\\s\\S]*?</PARAM>"),
                                     "<PARAM name=\"effect\" type=\"ZELVANOBJECT\" />");
        WriteFile(work / "data/empty.zel", project);
        savedModules = zeDataManager::GetModulesDir();
        zeDataManager::GetModulesDir() = (work / "plugins").c_str();

        zePlayerState& p = zePlayer();
        p.project_file = (work / "data/empty.zel").c_str();
        p.project_folder = (work / "data/").c_str();
    }

    void TearDown() override
    {
        console.Finish();
        zePlayerState& p = zePlayer();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        if (p.preview_context != nullptr)
            SDL_GL_DeleteContext(p.preview_context);
        if (p.output_context != nullptr)
            SDL_GL_DeleteContext(p.output_context);
        if (p.preview_window != nullptr)
            SDL_DestroyWindow(p.preview_window);
        if (p.output_window != nullptr)
            SDL_DestroyWindow(p.output_window);
        delete p.devices;
        zePlayerReset();
        SDL_Quit();
        zeDataManager::GetModulesDir() = savedModules;
    }

    // The windows, the device manager and the console, as the player's
    // start-up makes them.
    void Start()
    {
        zePlayerState& p = zePlayer();
        ASSERT_TRUE(CreatePlayerWindows());
        p.devices = new zeSDL_IODeviceManager();
        p.devices->InitSDLInput(0);
        p.devices->m_OutputWindowID = p.output_window_id;
        p.devices->m_PreviewWindowID = p.preview_window_id;
        SDL_GetWindowSize(p.output_window, &p.screen_width, &p.screen_height);
        glmanager.Init();
        ASSERT_TRUE(console.Init(
            "", p.project_folder, p.project_file, p.devices, nullptr, RENDERMANAGER_MODE_NORMAL,
            p.screen_width, p.screen_height, p.render_width, p.render_height,
            reinterpret_cast<zeWindowHandle>(XWindowOf(p.output_window)), nullptr));
        console.ConsolePlay();
    }

    // One player frame with the frame's input polled first; device events
    // are gone afterwards, as after the console's update.
    bool Frame()
    {
        zePlayerState& p = zePlayer();
        p.devices->Update();
        const bool goOn = PlayerFrame(console, glmanager);
        p.devices->PurgeEvents();
        return goOn;
    }

    // Frames until done() holds after one, up to the deadline; whether it
    // held. The X server applies moves, sizes and events in its own time.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return WaitUntil(
            [&]
            {
                Frame();
                return done();
            });
    }

    // Frames until the output window measures as expected; the last measure.
    Geometry FramesUntil(const Geometry& expected)
    {
        Geometry g;
        FramesUntil(
            [&]
            {
                g = XWinInfo(XWindowOf(zePlayer().output_window));
                return g == expected;
            });
        return g;
    }

    zeRenderManager* Render() { return console.GetResourceMan()->GetRenderMan(); }

    TempDir work;
    zeText0 savedModules;
    zeConsole console;
    zeGLManager glmanager;
};

} // namespace

TEST_F(PlayerWindows, WindowedByDefaultAtFortyFortyWithTheProjectSize)
{
    zePlayer().screen_width = zePlayer().render_width = 800;
    zePlayer().screen_height = zePlayer().render_height = 600;
    Start();
    const zePlayerState& p = zePlayer();
    EXPECT_EQ(p.screen_mode, 0);
    EXPECT_EQ(p.preview_window, nullptr);
    EXPECT_EQ(p.output_window_id, SDL_GetWindowID(p.output_window));
    EXPECT_EQ(FramesUntil({40, 40, 800, 600}), (Geometry{40, 40, 800, 600}));
    EXPECT_TRUE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_BORDERLESS);
    EXPECT_STREQ(SDL_GetWindowTitle(p.output_window), static_cast<const char*>(p.project_file));
}

TEST_F(PlayerWindows, EscapeCyclesTheFourScreenModesBackToWindowed)
{
    Start();
    zePlayerState& p = zePlayer();
    ASSERT_NE(XWindowOf(p.output_window), 0u);
    EXPECT_EQ(FramesUntil({40, 40, 640, 480}), (Geometry{40, 40, 640, 480}));

    auto press = [&](int expectedMode)
    {
        SendKey(p.output_window, XK_Escape);
        FramesUntil([&] { return p.screen_mode == expectedMode; });
        ASSERT_EQ(p.screen_mode, expectedMode);
    };

    // Releasing a key changes nothing.
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&up);
    Frame();
    EXPECT_EQ(p.screen_mode, 0);

    press(1);
    EXPECT_TRUE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    press(2);
    // One display: the output stays at (screen left, screen top) with the
    // current size (the desktop's, which the full-screen mode gave it), and a
    // preview window appears.
    ASSERT_NE(p.preview_window, nullptr);
    EXPECT_EQ(p.devices->m_PreviewWindowID, SDL_GetWindowID(p.preview_window));
    const Geometry presentation{0, 0, p.screen_width, p.screen_height};
    EXPECT_EQ(FramesUntil(presentation), presentation);
    EXPECT_FALSE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(Render()->RenderWidth(), p.screen_width);

    press(3);
    EXPECT_TRUE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_FULLSCREEN);

    press(0);
    EXPECT_EQ(FramesUntil({40, 40, 640, 360}), (Geometry{40, 40, 640, 360}));
    EXPECT_FALSE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(p.screen_width, 640);
    EXPECT_EQ(p.screen_height, 360);
    EXPECT_EQ(Render()->ScreenWidth(), 640);
    EXPECT_EQ(Render()->ScreenHeight(), 360);
    EXPECT_EQ(Render()->RenderWidth(), 640);
    EXPECT_EQ(Render()->RenderHeight(), 360);
    // The preview window is kept (minimised where a window manager runs).
    EXPECT_NE(p.preview_window, nullptr);
}

TEST_F(PlayerWindows, PresentationRequestsChangeTheModeOnceAndAreConsumed)
{
    Start();
    zePlayerState& p = zePlayer();
    zeEventList* events = p.devices->GetEvents();
    events->Add(new zeMessage(999, 999, -1, zeData(zeText0("PRESENTATION"))));
    events->Add(new zeMessage(999, 999, -1, zeData(zeText0("PRESENTATION"))));
    EXPECT_TRUE(Frame());
    EXPECT_EQ(p.screen_mode, 1);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        EXPECT_NE(e->m_iDeviceId, 999);
    Frame();
    Frame();
    EXPECT_EQ(p.screen_mode, 1);
}

TEST_F(PlayerWindows, ResizeReachesTheRenderManager)
{
    Start();
    zePlayerState& p = zePlayer();
    const unsigned long output = XWindowOf(p.output_window);
    ASSERT_EQ(std::system(("xdotool windowsize " + std::to_string(output) + " 1024 576").c_str()),
              0);
    FramesUntil([&] { return p.screen_width == 1024; });
    EXPECT_EQ(p.screen_width, 1024);
    EXPECT_EQ(p.screen_height, 576);
    EXPECT_EQ(p.render_width, 1024);
    EXPECT_EQ(p.render_height, 576);
    EXPECT_EQ(Render()->ScreenWidth(), 1024);
    EXPECT_EQ(Render()->RenderHeight(), 576);
    EXPECT_FALSE(p.devices->m_bOutputResized);
}

TEST_F(PlayerWindows, PresentationStartShowsTheOutputInThePreview)
{
    zePlayer().presentation_option = "AUTOPLAY";
    zePlayer().preview_title = "preview of the test";
    Start();
    zePlayerState& p = zePlayer();
    EXPECT_EQ(p.screen_mode, 2);
    ASSERT_NE(p.preview_window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(p.output_window) & SDL_WINDOW_BORDERLESS);
    EXPECT_STREQ(SDL_GetWindowTitle(p.preview_window), "preview of the test");
    int pw = 0, ph = 0;
    SDL_GetWindowSize(p.preview_window, &pw, &ph);
    EXPECT_EQ(pw, 400);
    EXPECT_EQ(ph, 220);
    EXPECT_EQ(FramesUntil({0, 0, 640, 480}), (Geometry{0, 0, 640, 480}));

    // Whatever the output holds is copied into the preview each frame.
    KeepContents(p.preview_window);
    KeepContents(p.output_window);
    unsigned long preview = 0;
    unsigned long output = 0;
    WaitUntil(
        [&]
        {
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            Frame();
            preview = CentrePixel(p.preview_window);
            output = CentrePixel(p.output_window);
            return preview == 0x00FF00 && output == 0x00FF00;
        });
    EXPECT_EQ(preview, 0x00FF00u);
    EXPECT_EQ(output, 0x00FF00u);
}

TEST_F(PlayerWindows, ClosingEitherWindowEndsTheLoop)
{
    zePlayer().presentation_option = "AUTOPLAY";
    Start();
    zePlayerState& p = zePlayer();
    EXPECT_TRUE(Frame());
    SendClose(p.preview_window);
    bool goOn = true;
    WaitUntil([&] { return !(goOn = Frame()); });
    EXPECT_FALSE(goOn);
    EXPECT_TRUE(p.devices->m_bPreviewClose);
    EXPECT_FALSE(p.devices->m_bOutputClose);

    p.devices->m_bPreviewClose = false;
    EXPECT_TRUE(Frame());
    SendClose(p.output_window);
    goOn = true;
    WaitUntil([&] { return !(goOn = Frame()); });
    EXPECT_FALSE(goOn);
    EXPECT_TRUE(p.devices->m_bOutputClose);
}

TEST_F(PlayerWindows, RestartKeepsTheWindowItsSizeAndTheInput)
{
    Start();
    zePlayerState& p = zePlayer();
    SDL_Window* window = p.output_window;
    zeSDL_IODeviceManager* devices = p.devices;
    ASSERT_EQ(
        std::system(
            ("xdotool windowsize " + std::to_string(XWindowOf(window)) + " 1024 576").c_str()),
        0);
    FramesUntil([&] { return p.screen_width == 1024; });
    ASSERT_EQ(p.screen_width, 1024);

    console.ConsoleState().reinit = 1;
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame());
    ASSERT_TRUE(console.Initialized());
    EXPECT_EQ(p.output_window, window);
    EXPECT_EQ(console.GetIODeviceManager(), devices);
    EXPECT_EQ(Render()->ScreenWidth(), 1024);
    EXPECT_EQ(Render()->ScreenHeight(), 576);
    EXPECT_EQ(Render()->RenderWidth(), 1024);

    // Input still arrives through the same manager.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_EQ(p.screen_mode, 1);
}
