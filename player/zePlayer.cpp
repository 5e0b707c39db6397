#include <GL/glew.h>

#include "zePlayer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <gst/gst.h>

#include "config/zeConfig.h"
#include "console/zeConsole.h"
#include "foundation/zeCommon.h"
#include "foundation/zeDescriptor.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeTimer.h"
#include "media/zeGsGraph.h"
#include "objects/zeEvent.h"
#include "render/zeDisplay.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "zeSDL_IODeviceManager.h"

const char* const zePlayerManual =
    "ZelvanPlayer Manual:\n"
    "zelvanplayersdl2 -zel zelvanprojectfilename.zel [-verbose] [-window 640x480] "
    "[-gamemode 1024x768:32] [-fullscreen] [-presentationmode]";

namespace
{

zePlayerState g_Player;

// The flags of every output window.
constexpr uint32_t kOutputFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_MOUSE_FOCUS;
// The device id of requests addressed to the host program.
constexpr int kHostObjectId = 999;
constexpr int kKeyDown = 768;
constexpr int kEscape = 27;

const char* S(const zeText0& text)
{
    return static_cast<const char*>(text);
}

void PrintManual()
{
    std::cout << zePlayerManual << std::endl;
}

// Digits only, at least one.
bool AllDigits(const zeText0& text)
{
    const char* p = S(text);
    if (*p == '\0')
        return false;
    for (; *p != '\0'; p++)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// Why a size of the two sides' texts cannot be used, or empty when it can:
// both digits, each from 1 to the largest size a project may ask for. The
// command line's sizes and the project's are judged alike.
std::string SidesRefusal(const zeText0& w, const zeText0& h, int& width, int& height)
{
    if (w.Length() == 0 || h.Length() == 0)
        return "not a size of the form WIDTHxHEIGHT";
    const auto negative = [](const zeText0& t)
    { return t.Length() > 1 && S(t)[0] == '-' && AllDigits(zeText0(S(t) + 1)); };
    if ((negative(w) && (AllDigits(h) || negative(h))) || (negative(h) && AllDigits(w)))
        return "a side below 1 pixel";
    if (!AllDigits(w) || !AllDigits(h))
        return "not a size of the form WIDTHxHEIGHT in whole pixels";
    const std::string max = std::to_string(zeConsole::MaxProjectSize);
    // More digits than the largest side has (leading zeros aside) may not
    // even fit an int.
    const auto digits = [](const zeText0& t)
    {
        const char* p = S(t);
        while (p[0] == '0' && p[1] != '\0')
            p++;
        return std::strlen(p);
    };
    if (digits(w) > max.size() || digits(h) > max.size())
        return "a side above " + max + " pixels, the largest a project may have";
    width = std::atoi(S(w));
    height = std::atoi(S(h));
    if (width < 1 || height < 1)
        return "a side below 1 pixel";
    if (width > zeConsole::MaxProjectSize || height > zeConsole::MaxProjectSize)
        return "a side above " + max + " pixels, the largest a project may have";
    return std::string();
}

// Why a size word "WxH" cannot be used, or empty when it can: one "x"
// between two sides, no more ("640x480x3", "x640x480" and "640xx480" are
// no sizes), each side as SidesRefusal takes it.
std::string SizeWordRefusal(const zeText0& word, int& width, int& height)
{
    const std::string text = S(word);
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() ||
        text.find('x', x + 1) != std::string::npos)
        return "not a size of the form WIDTHxHEIGHT";
    return SidesRefusal(text.substr(0, x).c_str(), text.substr(x + 1).c_str(), width, height);
}

// A size word of the option: sets the screen and render size, or notes why
// it was refused; the line saying so is printed once the size that is used
// instead is known (ApplyProjectOutput).
void ApplySizeWord(const char* option, const zeText0& word)
{
    zePlayerState& p = g_Player;
    int width = 0;
    int height = 0;
    const std::string refusal = SizeWordRefusal(word, width, height);
    if (!refusal.empty())
    {
        p.size_refusal =
            zeText0(option) + " " + word + ": the size is refused (" + refusal.c_str() + ")";
        return;
    }
    p.screen_width = p.render_width = width;
    p.screen_height = p.render_height = height;
    p.size_given = true;
}

// "W x H : bits": the size only in the form with ":".
void ApplyColonSizeWord(const char* option, const zeText0& word)
{
    const zeTextArray parts = word.Explode(":");
    if (parts.Count() >= 2)
        ApplySizeWord(option, parts.Get(0));
}

void SetProjectFile(const zeText0& file)
{
    g_Player.project_file = file;
    g_Player.project_folder = zeFile(file).GetPath();
    std::cout << "Argument -zel is: " << S(g_Player.project_file)
              << " in folder: " << S(g_Player.project_folder) << std::endl;
}

void RefreshWindowIds()
{
    zePlayerState& p = g_Player;
    if (p.output_window != nullptr)
        p.output_window_id = SDL_GetWindowID(p.output_window);
    if (p.preview_window != nullptr)
        p.preview_window_id = SDL_GetWindowID(p.preview_window);
}

// Finish and Init of the console's render manager at the given sizes.
void ReinitRenderManager(zeConsole* console, int sw, int sh, int rw, int rh)
{
    if (console == nullptr || console->GetResourceMan() == nullptr)
        return;
    zeRenderManager* render = console->GetResourceMan()->GetRenderMan();
    if (render == nullptr)
        return;
    render->Finish();
    render->Init(RENDERMANAGER_MODE_NORMAL, sw, sh, rw, rh);
}

// The preview window with its context, sharing the output's textures.
bool CreatePreviewWindow(const zeText0& title)
{
    zePlayerState& p = g_Player;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    p.preview_window = SDL_CreateWindow(
        S(title), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.preview_width, p.preview_height,
        p.extra_window_flags | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (p.preview_window == nullptr)
    {
        std::cout << "Couldn't create the preview window: " << SDL_GetError() << std::endl;
        return false;
    }
    p.preview_context = SDL_GL_CreateContext(p.preview_window);
    if (p.preview_context == nullptr)
        std::cout << "Couldn't create the preview GL context: " << SDL_GetError() << std::endl;
    // The output context stays the current one between frames.
    if (p.output_window != nullptr && p.output_context != nullptr)
        SDL_GL_MakeCurrent(p.output_window, p.output_context);
    return true;
}

// Keeps the GL driver modules loaded until the process ends. Quitting SDL
// closes the display connection, which would unload the driver while
// allocations and exit handlers of its own are still about.
void KeepGLDriverLoaded()
{
#if defined(__GLIBC__)
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) -> int
        {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr ||
                                    std::strstr(name, "gallium") != nullptr))
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// The GL name of the console's preview texture; 0 without one.
GLuint PreviewTextureName(zeConsole& console)
{
    zeResourceManager* resources = console.GetResourceMan();
    if (resources == nullptr || resources->GetTextureMan() == nullptr)
        return 0;
    zeTextureManager* textures = resources->GetTextureMan();
    if (textures->m_PreviewTextureId < 0)
        return 0;
    return textures->GetGLId(static_cast<unsigned>(textures->m_PreviewTextureId));
}

// The frame counter of a measured run (ZELVAN_PLAYER_FRAMES): the loop ends
// after that many frames and the timings are printed. While it runs, the
// frames so far are printed once a second ("Measured run so far: frames: N
// seconds: S"), so that a run can be watched from outside, e.g. its frame
// rate while something else goes on.
struct MeasuredRun
{
    long limit = 0;
    long frames = 0;
    double console_seconds = 0.0;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point told;
};

MeasuredRun g_Measure;

} // namespace

zePlayerState& zePlayer()
{
    return g_Player;
}

void zePlayerReset()
{
    g_Player = zePlayerState();
}

bool ProcessArguments(int argc, char** argv)
{
    zePlayerState& p = g_Player;
    if (argc < 2)
    {
        std::cout << "Missing arguments!" << std::endl;
        PrintManual();
        return false;
    }
    if (argc == 2)
    {
        std::cout << "Argument [0] exe: " << argv[0] << std::endl;
        std::cout << "Argument [1] zel: " << argv[1] << std::endl;
        if (zeText0(argv[1]) == "--help")
        {
            PrintManual();
            p.help_shown = true;
            return false;
        }
        SetProjectFile(argv[1]);
        return true;
    }

    int i = argc - 1;
    while (i >= 1)
    {
        const zeText0 current(argv[i]);
        const zeText0 option(argv[i - 1]);
        std::cout << "Argument [" << i << "] : " << argv[i] << std::endl;
        if (option == "-zel" || zeFile(current).GetExtension() == ".zel")
        {
            SetProjectFile(current);
            i -= option == "-zel" ? 2 : 1;
        }
        else if (option == "-window")
        {
            p.window_option = current;
            std::cout << "Windowed mode -window found! : " << argv[i] << std::endl;
            ApplySizeWord("-window", current);
            i -= 2;
        }
        else if (option == "-gamemode")
        {
            p.gamemode_option = current;
            std::cout << "Game mode -gamemode found! : " << argv[i] << std::endl;
            ApplyColonSizeWord("-gamemode", current);
            i -= 2;
        }
        else if (option == "-fullscreen")
        {
            p.fullscreen_option = current;
            std::cout << "Fullscreen mode -fullscreen found! : " << argv[i] << std::endl;
            const zeTextArray parts = current.Explode(":");
            ApplySizeWord("-fullscreen", parts.Count() >= 2 ? parts.Get(0) : current);
            i -= 2;
        }
        else if (option == "-presentationmode")
        {
            p.presentation_option = current;
            std::cout << "Presentation mode -presentationmode found! : " << argv[i] << std::endl;
            ApplyColonSizeWord("-presentationmode", current);
            i -= 2;
        }
        else if (current == "-noresize")
        {
            p.extra_window_flags = 0;
            i -= 1;
        }
        else if (current == "--help")
        {
            PrintManual();
            p.help_shown = true;
            return false;
        }
        else
        {
            std::cout << "Missing arguments!" << std::endl;
            PrintManual();
            return false;
        }
    }
    return true;
}

bool UseLastDisplay(int which)
{
    if (which != -1)
        return false;
    const int displays = SDL_GetNumVideoDisplays();
    if (displays <= 1)
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(displays - 1, &bounds) != 0)
        return false;
    zePlayerState& p = g_Player;
    const bool result = bounds.w != p.screen_width && bounds.h != p.screen_height;
    p.screen_left = bounds.x;
    p.screen_top = bounds.y;
    p.screen_width = p.render_width = bounds.w;
    p.screen_height = p.render_height = bounds.h;
    std::cout << " screen_left:" << p.screen_left << " screen_top:" << p.screen_top
              << " screen_width:" << p.screen_width << " screen_height:" << p.screen_height
              << " render_width:" << p.render_width << " render_height:" << p.render_height
              << std::endl;
    return result;
}

void ApplyProjectOutput(const zeText0& width, const zeText0& height, const zeText0& mode)
{
    zePlayerState& p = g_Player;
    // The project's size is judged as a size of the command line is; one
    // the player cannot use leaves the player's own 640x480.
    std::string projectRefusal;
    bool projectUsed = false;
    if ((width.Length() > 0 || height.Length() > 0) && !p.size_given)
    {
        int w = 0;
        int h = 0;
        projectRefusal = SidesRefusal(width, height, w, h);
        if (projectRefusal.empty())
        {
            projectUsed = true;
            p.screen_width = p.render_width = w;
            p.screen_height = p.render_height = h;
            p.preview_width = std::max(w / 2, 400);
            // At least a row: a 6143x1 output still has a preview window.
            p.preview_height = std::max({p.preview_width * h / w, h / 2, 1});
        }
        else
            p.project_size_refused = true;
    }
    if (mode == "AUTOPLAY")
        p.presentation_option = "AUTOPLAY";
    const char* source = p.size_given  ? "given on the command line"
                         : projectUsed ? "the project's outputresolution"
                                       : "the player's default";
    if (p.size_refusal.Length() > 0)
        std::cout << S(p.size_refusal) << "; using " << p.screen_width << "x" << p.screen_height
                  << ", " << source << std::endl;
    if (!projectRefusal.empty())
        std::cout << "The project's outputresolution " << S(width) << "x" << S(height)
                  << ": the size is refused (" << projectRefusal << "); using " << p.screen_width
                  << "x" << p.screen_height << ", " << source << std::endl;
}

const char* WindowSystemName(SDL_SYSWM_TYPE type)
{
    switch (type)
    {
        case SDL_SYSWM_WINDOWS:
            return "Microsoft Windows(TM)";
        case SDL_SYSWM_X11:
            return "X Window System";
        case SDL_SYSWM_DIRECTFB:
            return "DirectFB";
        case SDL_SYSWM_COCOA:
            return "Apple macOS";
        case SDL_SYSWM_UIKIT:
            return "UIKit";
        case SDL_SYSWM_WAYLAND:
            return "Wayland";
        case SDL_SYSWM_MIR:
            return "Mir";
        case SDL_SYSWM_WINRT:
            return "WinRT";
        case SDL_SYSWM_ANDROID:
            return "Android";
        case SDL_SYSWM_VIVANTE:
            return "Vivante";
        case SDL_SYSWM_OS2:
            return "OS/2";
        case SDL_SYSWM_HAIKU:
            return "Haiku";
        case SDL_SYSWM_KMSDRM:
            return "KMS/DRM";
        case SDL_SYSWM_RISCOS:
            return "RISC OS";
        default:
            return "an unknown system!";
    }
}

// Where a window of the size goes on the first display: at (x, y) when it
// fits there (SDL_WINDOWPOS_CENTERED centres it across), otherwise moved
// inside the display, and to its top left corner when it is larger than the
// display. A window that is moved is said so.
void PlaceOnDisplay(int& x, int& y, int width, int height)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w < 1 || bounds.h < 1)
    {
        if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w < 1 || bounds.h < 1)
            return;
    }
    const bool centred = x == static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int askedX = centred ? bounds.x + (bounds.w - width) / 2 : x;
    const auto inside = [](int at, int size, int start, int room)
    { return std::max(start, std::min(at, start + room - size)); };
    const int placedX = inside(askedX, width, bounds.x, bounds.w);
    const int placedY = inside(y, height, bounds.y, bounds.h);
    if (placedX == askedX && placedY == y)
        return;
    std::cout << "The " << width << "x" << height << " window does not fit at its place on the "
              << bounds.w << "x" << bounds.h << " screen: placed at (" << placedX << ", " << placedY
              << ")" << std::endl;
    x = placedX;
    y = placedY;
}

namespace
{

#if defined(SDL_VIDEO_DRIVER_X11)
// The 32-bit items of an X window's property; none when it has none.
std::vector<long> WindowCardinals(Display* display, Window window, const char* name)
{
    std::vector<long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32)
    {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// Where the window's picture is on the screen.
bool PicturePosition(Display* display, Window window, int& x, int& y)
{
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                 &child) != 0;
}
#endif

// Where a picture of the size goes along one side of the work area (from
// start, room long) with the frame's parts before and after it: the frame
// within the area when it fits, else the picture, else the picture's start
// at the area's start.
int WithinWorkArea(int at, int size, int before, int after, int start, int room)
{
    if (before + size + after <= room)
        return std::max(start + before, std::min(at, start + room - size - after));
    if (size <= room)
        return std::max(start, std::min(at, start + room - size));
    return start;
}

} // namespace

void PlaceWithinWorkArea(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Window root = DefaultRootWindow(display);
    // Only under a window manager: it names its check window on the root.
    const std::vector<long> check = WindowCardinals(display, root, "_NET_SUPPORTING_WM_CHECK");
    if (check.empty() || check[0] == 0)
        return;
    // The frame's parts (left, right, top, bottom) come once the manager
    // has taken the window.
    std::vector<long> extents;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((extents = WindowCardinals(display, xwindow, "_NET_FRAME_EXTENTS")).size() < 4 &&
           std::chrono::steady_clock::now() < end)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    if (extents.size() < 4)
    {
        std::cout << "The window manager tells no frame of the window; it stays where the "
                     "manager put it"
                  << std::endl;
        return;
    }
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    SDL_Rect area;
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(index, &area) != 0 || area.w < 1 || area.h < 1)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    int x = 0;
    int y = 0;
    if (!PicturePosition(display, xwindow, x, y))
        return;
    const int placedX = WithinWorkArea(x, width, left, right, area.x, area.w);
    const int placedY = WithinWorkArea(y, height, top, bottom, area.y, area.h);
    if (placedX == x && placedY == y)
        return;
    const bool frameFits = left + width + right <= area.w && top + height + bottom <= area.h;
    std::cout << "The " << width << "x" << height << " window in its frame ("
              << left + width + right << "x" << top + height + bottom
              << ") does not fit at its place in the " << area.w << "x" << area.h
              << " work area at (" << area.x << ", " << area.y << "): placed at (" << placedX
              << ", " << placedY << ")"
              << (frameFits ? "" : ", its picture within the work area, its frame not")
              << std::endl;
    // Asked of the manager with the frame's own corner (north-west gravity),
    // as a program's request.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = NorthWestGravity | (1 << 8) | (1 << 9) | (1 << 12);
    event.xclient.data.l[1] = placedX - left;
    event.xclient.data.l[2] = placedY - top;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    // The move is the manager's: waited for a while, so that what follows
    // (the first frames, the window's size) sees the window in its place.
    const auto moved = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PicturePosition(display, xwindow, x, y) && (x != placedX || y != placedY) &&
           std::chrono::steady_clock::now() < moved)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
#else
    (void)window;
#endif
}

bool CreatePlayerWindows()
{
    zePlayerState& p = g_Player;
    const char* failure = "Couldn't set SDL_SetVideoMode to window mode (resizable) ";
    if (p.window_option.Length() > 0)
    {
        int x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        int y = 40;
        PlaceOnDisplay(x, y, p.screen_width, p.screen_height);
        p.output_window = SDL_CreateWindow(S(p.project_file), x, y, p.screen_width, p.screen_height,
                                           kOutputFlags | p.extra_window_flags);
        p.screen_mode = 0;
    }
    else if (p.fullscreen_option.Length() > 0)
    {
        p.output_window = SDL_CreateWindow(
            S(p.project_file), SDL_WINDOWPOS_CENTERED, 40, p.screen_width, p.screen_height,
            kOutputFlags | p.extra_window_flags | SDL_WINDOW_FULLSCREEN);
        p.screen_mode = 3;
    }
    else if (p.gamemode_option.Length() > 0)
    {
        failure = "Couldn't set SDL_SetVideoMode to gamemode (fullscreen) ";
        p.output_window = SDL_CreateWindow(S(p.project_file), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, p.screen_width, p.screen_height,
                                           kOutputFlags | SDL_WINDOW_FULLSCREEN_DESKTOP);
        p.screen_mode = 1;
    }
    else if (p.presentation_option.Length() > 0)
    {
        failure = "Couldn't set SDL_SetVideoMode to gamemode (fullscreen) ";
        UseLastDisplay(-1);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        p.output_window =
            SDL_CreateWindow(S(p.project_file), p.screen_left, p.screen_top, p.screen_width,
                             p.screen_height, kOutputFlags | SDL_WINDOW_BORDERLESS);
        p.screen_mode = 2;
    }
    else
    {
        int x = 40;
        int y = 40;
        PlaceOnDisplay(x, y, p.screen_width, p.screen_height);
        p.output_window = SDL_CreateWindow(S(p.project_file), x, y, p.screen_width, p.screen_height,
                                           kOutputFlags | p.extra_window_flags);
        p.screen_mode = 0;
    }
    if (p.output_window == nullptr)
    {
        std::cout << failure << p.screen_width << "x" << p.screen_height << " in 32 bits mode "
                  << SDL_GetError() << std::endl;
        return false;
    }
    p.output_context = SDL_GL_CreateContext(p.output_window);
    if (p.output_context == nullptr)
    {
        std::cout << "Couldn't create the GL context: " << SDL_GetError() << std::endl;
        SDL_DestroyWindow(p.output_window);
        p.output_window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(p.output_window, p.output_context);
    KeepGLDriverLoaded();
    // A window manager's frame around a window: the window is put where
    // both are seen.
    if (p.screen_mode == 0)
        PlaceWithinWorkArea(p.output_window);
    if (p.screen_mode == 2)
        CreatePreviewWindow(p.preview_title);
    RefreshWindowIds();
    return true;
}

void CycleScreenMode(zeConsole* console)
{
    zePlayerState& p = g_Player;
    switch (p.screen_mode)
    {
        case 0:
            SDL_SetWindowBordered(p.output_window, SDL_FALSE);
            SDL_SetWindowPosition(p.output_window, 0, 0);
            SDL_SetWindowSize(p.output_window, p.screen_width, p.screen_height);
            SDL_SetWindowFullscreen(p.output_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_ShowCursor(SDL_DISABLE);
            p.screen_mode = 1;
            break;
        case 1:
            if (p.preview_window != nullptr)
                SDL_ShowWindow(p.preview_window);
            else
                CreatePreviewWindow(zeText0("Preview ") + p.project_file);
            SDL_ShowCursor(SDL_DISABLE);
            if (UseLastDisplay(-1))
                ReinitRenderManager(console, p.screen_width, p.screen_height, p.render_width,
                                    p.render_height);
            SDL_SetWindowFullscreen(p.output_window, 0);
            SDL_SetWindowBordered(p.output_window, SDL_FALSE);
            SDL_SetWindowPosition(p.output_window, p.screen_left, p.screen_top);
            SDL_SetWindowSize(p.output_window, p.screen_width, p.screen_height);
            p.screen_mode = 2;
            break;
        case 2:
            SDL_SetWindowFullscreen(p.output_window, SDL_WINDOW_FULLSCREEN);
            SDL_ShowCursor(SDL_DISABLE);
            p.screen_mode = 3;
            break;
        case 3:
            SDL_SetWindowFullscreen(p.output_window, 0);
            SDL_SetWindowBordered(p.output_window, SDL_TRUE);
            SDL_SetWindowPosition(p.output_window, 40, 40);
            p.screen_width = p.render_width = 640;
            p.screen_height = p.render_height = 360;
            if (p.preview_window != nullptr)
                SDL_MinimizeWindow(p.preview_window);
            SDL_SetWindowSize(p.output_window, 640, 360);
            SDL_ShowCursor(SDL_ENABLE);
            ReinitRenderManager(console, 640, 360, 640, 360);
            p.screen_mode = 0;
            break;
        default:
            break;
    }
    RefreshWindowIds();
}

int HandleScreenModeRequests(zeEventList* events, const std::function<void()>& cycle)
{
    if (events == nullptr)
        return 0;
    int cycles = 0;
    bool presentation = false;
    {
        zeEventListLock lock(events);
        zeEvent* event = events->First();
        while (event != nullptr)
        {
            zeEvent* next = event->m_pNext;
            const int device = event->m_iDeviceId;
            const int code = event->m_iDeviceCode;
            const bool request = (device == 0 || device == kHostObjectId) &&
                                 (code == kKeyDown || code == 0) &&
                                 (event->m_iReserved0 == kEscape || event->IsMessage());
            if (device == kHostObjectId)
            {
                // Requests to the host are answered here and nowhere else:
                // each is deleted once seen, and all of a frame count as one.
                presentation = presentation || request;
                events->Delete(event);
            }
            else if (request)
            {
                cycles++;
            }
            event = next;
        }
    }
    if (presentation)
        cycles++;
    // The windows change outside the list's lock.
    for (int i = 0; i < cycles; i++)
        cycle();
    return cycles;
}

bool PlayerFrame(zeConsole& console, zeGLManager& glmanager)
{
    zePlayerState& p = g_Player;
    zeSDL_IODeviceManager* devices = p.devices;

    // A restart of the console starts it again at the sizes of the first
    // start: its new render manager then takes the window as it is now.
    const bool restart = console.ConsoleState().reinit != 0;
    const auto consoleStart = std::chrono::steady_clock::now();
    const int interaction = console.Interaction();
    double consoleSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - consoleStart).count();
    if (interaction == 0)
        return false;
    if (devices == nullptr || devices->m_bOutputClose || devices->m_bPreviewClose)
        return false;
    // SDL turns SIGINT and SIGTERM into a quit event; a hang-up is the core
    // library's to catch.
    if (const int signal = zeTakeEndSignal())
    {
        zeLogMessage(zeText0("zelvanplayer > ") + zeEndSignalName(signal) + ": the show ends");
        return false;
    }

    zeResourceManager* resources = console.GetResourceMan();
    if (restart && console.ConsoleState().reinit == 0)
        devices->m_bOutputResized = true;

    if (devices->m_bOutputResized)
    {
        devices->m_bOutputResized = false;
        if (resources != nullptr && p.output_window != nullptr)
        {
            SDL_GetWindowSize(p.output_window, &p.screen_width, &p.screen_height);
            p.render_width = p.screen_width;
            p.render_height = p.screen_height;
            ReinitRenderManager(&console, p.screen_width, p.screen_height, p.render_width,
                                p.render_height);
        }
    }

    HandleScreenModeRequests(devices->GetEvents(),
                             [&]()
                             {
                                 CycleScreenMode(&console);
                                 devices->m_OutputWindowID = p.output_window_id;
                                 devices->m_PreviewWindowID = p.preview_window_id;
                             });

    const GLuint preview = PreviewTextureName(console);
    if (p.output_window != nullptr)
    {
        const auto drawStart = std::chrono::steady_clock::now();
        console.Update();
        console.Draw();
        consoleSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
        if (p.preview_window != nullptr && preview != 0)
        {
            glBindTexture(GL_TEXTURE_2D, preview);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            if (zeRenderCaps::IsTextureNonPowerOf2Disabled())
                glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 512, 512, 0);
            else
                glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, p.screen_width, p.screen_height,
                                 0);
        }
        SDL_GL_SwapWindow(p.output_window);
    }

    if (p.preview_window != nullptr && p.preview_context != nullptr)
    {
        SDL_GL_MakeCurrent(p.preview_window, p.preview_context);
        if (devices->m_bPreviewResized)
        {
            devices->m_bPreviewResized = false;
            if (resources != nullptr)
                SDL_GetWindowSize(p.preview_window, &p.preview_width, &p.preview_height);
        }
        glClearColor(0.5f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        zeGLManager* gl = resources != nullptr && resources->GetGLMan() != nullptr
                              ? resources->GetGLMan()
                              : &glmanager;
        const float pw = static_cast<float>(p.preview_width);
        const float ph = static_cast<float>(p.preview_height);
        gl->SetOrthographicView(p.preview_width, p.preview_height, 0.0f, pw, 0.0f, ph, -1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, preview);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(pw, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(pw, ph);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, ph);
        glEnd();
        SDL_GL_SwapWindow(p.preview_window);
        SDL_GL_MakeCurrent(p.output_window, p.output_context);
    }

    g_Measure.console_seconds += consoleSeconds;
    g_Measure.frames++;
    if (g_Measure.limit > 0)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - g_Measure.told >= std::chrono::seconds(1))
        {
            g_Measure.told = now;
            std::cout << "Measured run so far: frames: " << g_Measure.frames << " seconds: "
                      << std::chrono::duration<double>(now - g_Measure.start).count() << std::endl;
        }
    }
    return g_Measure.limit <= 0 || g_Measure.frames < g_Measure.limit;
}

namespace
{

// Shut-down: the console, the windows and SDL.
void ShutDown(zeConsole& console)
{
    zePlayerState& p = g_Player;
    console.Finish();
    SDL_GL_MakeCurrent(nullptr, nullptr);
    if (p.preview_context != nullptr)
        SDL_GL_DeleteContext(p.preview_context);
    if (p.output_context != nullptr)
        SDL_GL_DeleteContext(p.output_context);
    if (p.output_window != nullptr)
        SDL_DestroyWindow(p.output_window);
    p.output_window = nullptr;
    p.preview_window = nullptr;
    p.output_context = nullptr;
    p.preview_context = nullptr;
    SDL_Quit();
}

// The depth or stencil size of the current context's window framebuffer. SDL
// reads it from GL 3 on as a size of that attachment, which is an invalid GL
// operation when the framebuffer has no such buffer: ask first whether it
// has one.
int AttachmentBits(SDL_GLattr attribute, GLenum attachment)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto query = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
        SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    if (version != nullptr && std::atoi(version) >= 3 && query != nullptr)
    {
        GLint type = GL_NONE;
        query(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_NONE)
            return 0;
    }
    int bits = 0;
    SDL_GL_GetAttribute(attribute, &bits);
    return bits;
}

void PrintMeasuredRun()
{
    if (g_Measure.limit <= 0)
        return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g_Measure.start).count();
    const double frames = static_cast<double>(g_Measure.frames);
    std::cout << "Measured run: frames: " << g_Measure.frames << " seconds: " << seconds
              << " fps: " << (seconds > 0.0 ? frames / seconds : 0.0) << " console share: "
              << (seconds > 0.0 ? 100.0 * g_Measure.console_seconds / seconds : 0.0) << "%"
              << std::endl;
}

// Why the project file could not be opened, for the line that says so.
std::string ProjectFileRefusal(const zeText0& file)
{
    const zeText0 kind = zeFileManager::KindRefusal(file, zeFileManager::KIND_FILE);
    if (kind.Length() > 0)
        return S(kind);
    if (access(S(file), R_OK) == 0)
        return "not a project file";
    if (errno == ENOTDIR)
    {
        // "show.zel/": the name asks for a folder where a file stands.
        std::string name = S(file);
        const bool slashed = !name.empty() && name.back() == '/';
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        struct stat info;
        if (slashed && stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            return "the name ends with \"/\", but " + name + " is a file, not a folder";
        return "a part of its path is a file, not a folder";
    }
    return "no such file or not readable";
}

} // namespace

int PlayerMain(int argc, char** argv)
{
    // A standard descriptor the show was started without gets /dev/null:
    // nothing the show opens is taken for one of them.
    zeFillStandardDescriptors();
    zePlayerState& p = g_Player;

    // Standard output may go into a pipe whose reader goes before the show
    // ends ("| tee show.txt" in a terminal that is closed): the show goes
    // on to its end and the log keeps its files.
    zeKeepOnBrokenPipe();

    // 1.
    gst_init(nullptr, nullptr);
    guint gmajor = 0, gminor = 0, gmicro = 0, gnano = 0;
    gst_version(&gmajor, &gminor, &gmicro, &gnano);

    // 2. The data and plug-ins folders lie beside the program, whatever
    // folder it was started from.
    zeDataManager::ResolveDefaultFolders();
    zeConsole console;
    p.screen_width = p.render_width = 640;
    p.screen_height = p.render_height = 480;

    // 3. Everything SDL offers; a machine without sound, haptics or game
    // controllers still gets its windows and input.
    if (SDL_Init(SDL_INIT_EVERYTHING) != 0)
    {
        std::cout << "SDL could not start every subsystem (" << SDL_GetError()
                  << "); going on with video, events and timers" << std::endl;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        {
            std::cout << "Couldn't init SDL " << SDL_GetError() << std::endl;
            return 1;
        }
    }

    // A hang-up (the terminal the show runs in was closed) ends the show as
    // a termination signal does: the frame loop ends, the console finishes
    // and the log writes what it still holds. SDL leaves SIGHUP to its
    // default, which kills the program; under nohup it stays ignored.
    zeCatchEndSignal(SIGHUP);

    // 4.
    std::cout << "ZelvanPlayer, compiled with SDL version " << SDL_MAJOR_VERSION
              << "; libzelvan version: " << S(zeGetVersionStr()) << "; Gstreamer version " << gmajor
              << "." << gminor << "." << gmicro << "." << gnano << std::endl;
    std::cout << "Processing arguments. n: " << argc << std::endl;

    // 5. A refused command line ends here; "--help" is no failure.
    p.arguments_accepted = ProcessArguments(argc, argv);
    if (!p.arguments_accepted)
    {
        SDL_Quit();
        return p.help_shown ? 0 : 1;
    }

    // 6.
    zeConfig* config = new zeConfig();
    if (config->LoadConfig(p.project_file) != 0)
    {
        std::cerr << "Couldn't open the project file: " << S(p.project_file) << " ("
                  << ProjectFileRefusal(p.project_file) << ")" << std::endl;
        delete config;
        SDL_Quit();
        return 1;
    }
    {
        zeText0 width;
        zeText0 height;
        zeText0 mode;
        if (config->GetParamIndex("outputresolution") >= 0)
        {
            zeValue& value = config->GetParam(zeText0("outputresolution")).GetValue(0);
            width = value.GetSubValue(0).ToText();
            height = value.GetSubValue(1).ToText();
        }
        if (config->GetParamIndex("outputmode") >= 0)
            mode = config->GetParam(zeText0("outputmode")).GetValue(0).GetSubValue(0).ToText();
        ApplyProjectOutput(width, height, mode);
    }

    // 7.
    char cwd[1000];
    zeText0 apppath;
    if (getcwd(cwd, sizeof(cwd)) == nullptr)
        std::cerr << "Cannot retreive working path!" << std::endl;
    else
        apppath = cwd;

    // 8.
    if (!CreatePlayerWindows())
    {
        delete config;
        SDL_Quit();
        return 1;
    }

    // 9.
    p.devices = new zeSDL_IODeviceManager();
    p.devices->InitSDLInput(0);
    p.devices->m_OutputWindowID = SDL_GetWindowID(p.output_window);
    if (p.preview_window != nullptr)
        p.devices->m_PreviewWindowID = SDL_GetWindowID(p.preview_window);

    // 10.
    int r = 0, g = 0, b = 0, a = 0, buffer = 0, doublebuf = 0, depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    SDL_GL_GetAttribute(SDL_GL_BUFFER_SIZE, &buffer);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doublebuf);
    depth = AttachmentBits(SDL_GL_DEPTH_SIZE, GL_DEPTH);
    stencil = AttachmentBits(SDL_GL_STENCIL_SIZE, GL_STENCIL);
    std::cout << "r:" << r << " g:" << g << " b:" << b << " a:" << a << " buffer size:" << buffer
              << " double buf:" << doublebuf << " depth:" << depth << " stencil:" << stencil
              << std::endl;
    std::cout << "sdl_error?:" << SDL_GetError() << std::endl;

    // 11.
    SDL_GetWindowSize(p.output_window, &p.screen_width, &p.screen_height);
    std::cout << "screen_width:" << p.screen_width << " screen_height:" << p.screen_height
              << std::endl;

    // 12.
    zeDisplay* display = new zeDisplay(p.screen_width, p.screen_height);
    zeGLManager* glmanager = new zeGLManager();
    glmanager->Init();

    // 13. Fade in from black to dark blue and back.
    for (int n = 19; n >= 0; n--)
    {
        glClearColor(0.0f, 0.0f, static_cast<float>(n) / 20.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(p.output_window);
    }

    // 14.
    for (int n = 0; n < 120; n++)
    {
        console.TestScreen(*display);
        SDL_GL_SwapWindow(p.output_window);
    }
    zeResetTicksAbsoluteStep(0);
    for (int n = 0; n < 2; n++)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(p.output_window);
    }

    // 15. The native handles: on X11 the window and the display connection,
    // on Wayland the surface and the display.
    zeWindowHandle window = nullptr;
    void* device = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(p.output_window, &info) != SDL_TRUE)
    {
        std::cout << "SDL ERROR: Couldn't get window information: " << SDL_GetError() << std::endl;
    }
    else
    {
        std::cout << "This program is running SDL version " << static_cast<int>(info.version.major)
                  << "." << static_cast<int>(info.version.minor) << "."
                  << static_cast<int>(info.version.patch) << " " << WindowSystemName(info.subsystem)
                  << std::endl;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11)
        {
            window = reinterpret_cast<zeWindowHandle>(info.info.x11.window);
            device = info.info.x11.display;
        }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
        if (info.subsystem == SDL_SYSWM_WAYLAND)
        {
            window = info.info.wl.surface;
            device = info.info.wl.display;
        }
#endif
    }

    // The cameras' source: a GStreamer source description in
    // ZELVAN_CAMERA_SOURCE (e.g. "videotestsrc is-live=true pattern=ball")
    // stands in for the capture devices, for trying a project without one.
    if (const char* source = std::getenv("ZELVAN_CAMERA_SOURCE"))
        if (*source != '\0')
        {
            std::cout << "Camera source: " << source << std::endl;
            zeGsGraph::SetCameraSourceName(source);
        }

    // 16, 17. A size on the command line is the one the output is drawn
    // at: the project's resolutions do not replace it.
    int result = 0;
    // Nor do they when the player refused the project's outputresolution:
    // the console would take the sides it can use one by one.
    console.SetHostSizesKept(p.size_given || p.project_size_refused);
    if (console.Init(zeText0(apppath), p.project_folder, p.project_file, p.devices, nullptr,
                     RENDERMANAGER_MODE_NORMAL, p.screen_width, p.screen_height, p.render_width,
                     p.render_height, window, device))
    {
        if (p.presentation_option.Length() > 0)
            p.devices->m_bOutputResized = true;
        console.ConsolePlay();

        const char* limit = std::getenv("ZELVAN_PLAYER_FRAMES");
        g_Measure = MeasuredRun();
        g_Measure.limit = limit != nullptr ? std::atol(limit) : 0;
        g_Measure.start = std::chrono::steady_clock::now();
        g_Measure.told = g_Measure.start;
        while (p.output_window != nullptr && PlayerFrame(console, *glmanager))
        {
        }
        PrintMeasuredRun();
    }
    else
    {
        std::cout << "error couldnt init console" << std::endl;
        result = 1;
    }

    ShutDown(console);
    delete glmanager;
    delete display;
    delete config;
    // The console is finished and holds no reference to the device manager.
    delete p.devices;
    p.devices = nullptr;
    return result;
}
