// The editor program itself under the X server: started from another folder
// on the shipped default project named by a relative path, it writes its
// settings file, logs its start-up, runs console steps, and ends with 0 once
// its window is closed and the question answered; on an X server without GL
// it tells the user in a message box and ends with 1 once it is answered.
// Ended by a signal (a hang-up, an interrupt, a termination), it asks nothing,
// saves nothing, names what it leaves unsaved, and ends with 0 and its log
// whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <functional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ze_editor_program.h"
#include "ze_log_util.h"
#include "ze_osc_loopback.h"
#include "ze_own_display.h"
#include "ze_status_line.h"
#include "ze_test_util.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

bool WaitFor(const std::function<bool()>& done, int seconds = 30)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes = {};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The top-level window whose name holds `part`; 0 when none. With `viewable`,
// only a window on screen counts: the toolkit names a box before it maps it,
// and a window not yet mapped cannot take the focus.
Window FindWindow(Display* display, Window root, const std::string& part, bool viewable = false)
{
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name != nullptr)
    {
        const bool match = std::string(name).find(part) != std::string::npos;
        XFree(name);
        if (match && (!viewable || Viewable(display, root)))
            return root;
    }
    Window parent, *children = nullptr;
    Window rootReturn;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n && found == 0; i++)
            found = FindWindow(display, children[i], part, viewable);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// Every named window under `root` with its map state, for failure messages.
std::string WindowNames(Display* display, Window root, int depth = 0)
{
    std::string text;
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name != nullptr)
    {
        XWindowAttributes attributes = {};
        XGetWindowAttributes(display, root, &attributes);
        text += std::string(depth, ' ') + name +
                (attributes.map_state == IsViewable ? " (viewable)\n" : " (not viewable)\n");
        XFree(name);
    }
    Window parent, *children = nullptr;
    Window rootReturn;
    unsigned int n = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n; i++)
            text += WindowNames(display, children[i], depth + 1);
        if (children != nullptr)
            XFree(children);
    }
    return text;
}

// Waits for a viewable window whose title holds `title`; 0 when none came.
// A failed wait names the windows that were there.
Window WaitForWindow(Display* display, const std::string& title)
{
    Window found = 0;
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            found = FindWindow(display, DefaultRootWindow(display), title, true);
            return found != 0;
        }))
        << title << " not found among\n"
        << WindowNames(display, DefaultRootWindow(display));
    return found;
}

// What the window manager sends when the user closes a window.
void AskToClose(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The first child window of `frame` larger than a pixel: the preview's GL
// canvas (the toolkit's other widgets draw inside the frame's own window).
Window FindCanvas(Display* display, Window frame)
{
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, frame, &root, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n && found == 0; i++)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) && a.width > 1 && a.height > 1 &&
                a.map_state == IsViewable)
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// How many colours the window shows (a cleared or unpainted one shows one).
size_t Colours(Display* display, Window window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a))
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(a.width),
                              static_cast<unsigned int>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2)
            colours.insert(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return colours.size();
}

// A box shown on screen without a title (the toolkit's message box): a
// viewable top-level window with no name; 0 when none.
Window FindUntitled(Display* display)
{
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n && found == 0; i++)
        {
            XWindowAttributes a;
            char* name = nullptr;
            const bool named =
                XFetchName(display, children[i], &name) && name != nullptr && name[0] != 0;
            if (name != nullptr)
                XFree(name);
            if (!named && XGetWindowAttributes(display, children[i], &a) && a.width > 1 &&
                a.height > 1 && a.map_state == IsViewable)
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// Keys pressed in `window` once it has the focus (on `display`, or the
// test's own display when empty). Taking the focus is retried while the
// window is being mapped; the keys are sent once.
int Press(Window window, const std::string& keys, const std::string& display = "")
{
    const std::string prefix = display.empty() ? "" : "DISPLAY=" + display + " ";
    const std::string focus =
        prefix + "xdotool windowfocus --sync " + std::to_string(window) + " 2>/dev/null";
    if (!WaitFor([&]() { return std::system(focus.c_str()) == 0; }))
        return -1;
    return std::system((prefix + "xdotool key --clearmodifiers " + keys).c_str());
}

// Whether the window manager shows the window maximised both ways.
bool Maximized(Display* display, Window window)
{
    const std::vector<long> state = Cardinals(display, window, "_NET_WM_STATE", XA_ATOM);
    int found = 0;
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"})
        for (long atom : state)
            if (static_cast<Atom>(atom) == XInternAtom(display, name, False))
            {
                found++;
                break;
            }
    return found == 2;
}

// The window's size with the window manager's frame around it, as "WxH".
std::string OuterSize(Display* display, Window window)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return "none";
    // Left, right, top, bottom.
    const std::vector<long> frame = Cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (frame.size() == 4)
    {
        width += static_cast<unsigned int>(frame[0] + frame[1]);
        height += static_cast<unsigned int>(frame[2] + frame[3]);
    }
    return std::to_string(width) + "x" + std::to_string(height);
}

// What a title bar's maximise button or a window manager command asks for:
// the window maximised both ways, or restored.
void AskToMaximize(Display* display, Window window, bool maximize)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximize ? 1 : 0;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    // From a pager or a user's command.
    event.xclient.data.l[3] = 2;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The editor program in a copy of the run tree (its plug-ins and data
// beside its libraries), its output in a file.
struct ProgramFolder
{
    TempDir dir;
};
class Program : public ProgramFolder, public EditorProgram
{
public:
    Program()
        : EditorProgram(dir.path() / "tree", dir.path() / "home", dir.path() / "out.txt"),
          work(dir.path() / "tree")
    {
        fs::create_directory_symlink(fs::path(ZE_TEST_RUN_DIR) / "plugins", work / "plugins");
        zetest::CopyFolder(fs::path(ZE_TEST_RUN_DIR) / "data", work / "data");
    }

    const fs::path work;
};

// The program's windows come and go while a test walks the screen's window
// tree: a window gone between two requests is no error of the test's. Xlib's
// own handler would end the test program for it.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}
const bool s_XErrorsIgnored = (XSetErrorHandler(IgnoreXErrors), true);

// Waits, up to `seconds`, until `program` runs `project` or has ended;
// whether it did either in time.
bool WaitUntilItRuns(Program& program, const fs::path& project, int seconds = 30)
{
    return WaitFor(
        [&]()
        {
            return program.Logged("zeConductorConsole::ConsoleLoop > running " +
                                  project.string()) ||
                   program.Exited();
        },
        seconds);
}

// Starts `program` in its run tree with `project` and waits until it runs the
// project and its main window is on the screen: `display` is then the test's
// own screen, opened, and `frame` that window. A fatal failure says where it
// stopped.
void RunUntilItsWindowShows(Program& program, const fs::path& project, Display*& display,
                            Window& frame)
{
    program.Start(program.work, project.string());
    ASSERT_GT(program.pid, 0);
    EXPECT_TRUE(WaitUntilItRuns(program, project)) << program.Output();
    ASSERT_FALSE(program.Exited()) << program.Output();

    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    frame = WaitForWindow(display, "Zelvan Conductor");
    ASSERT_NE(frame, 0u);
}

} // namespace

TEST(EditorProgram, RunsTheDefaultProjectAndEndsWhenItsWindowCloses)
{
    Program program;
    const fs::path caller = program.dir.path() / "shows";
    fs::create_directories(caller);
    // A relative project path: from the folder the program was started in.
    program.Start(caller, "../tree/data/console.zel");
    ASSERT_GT(program.pid, 0);
    const fs::path& work = program.work;
    const fs::path& bin = program.bin;
    const fs::path& home = program.home;
    const std::string& out = program.out;
    auto exited = [&]() { return program.Exited(); };
    int& status = program.status;

    const std::string project = (work / "data" / "console.zel").string();
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            return ReadFile(out).find("zeConductorConsole::ConsoleLoop > running " + project) !=
                       std::string::npos ||
                   exited();
        }))
        << ReadFile(out);
    const std::string text = ReadFile(out);
    for (const char* line : {"Gstreamer initialized version: ", "Conductor Frame...",
                             "m_pConductorCore:1", "Success!!! rock and roll!!", "argc: 3",
                             "Argument -zel found! : ../tree/data/console.zel"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("appdir:" + bin.string()), std::string::npos);
    // Its log files are in its own folder, the project's lines in them; the
    // folder it was started from gets none (before, all three were created
    // there, truncating what was there).
    for (const char* name : {"cout.txt", "zelvanerrors.txt", "zelvanlog.txt"})
    {
        EXPECT_FALSE(fs::exists(caller / name)) << name;
        EXPECT_TRUE(fs::exists(bin / name)) << name;
    }
    EXPECT_NE(ReadFile((bin / "zelvanlog.txt").string()).find("config: " + project),
              std::string::npos);
    bool settings = false;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        settings = settings || entry.path().filename() == "conductor.gze";
    EXPECT_TRUE(settings);

    // Closing asks first; Yes ends the program with 0.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window frame = WaitForWindow(display, "Zelvan Conductor");
    ASSERT_NE(frame, 0u);
    AskToClose(display, frame);
    const Window question = WaitForWindow(display, "Please confirm");
    XCloseDisplay(display);
    if (question != 0)
    {
        EXPECT_EQ(Press(question, "Return"), 0);
    }
    ASSERT_TRUE(WaitFor(exited)) << "still running\n" << ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
}

TEST(EditorProgram, DrawsASampleProjectInThePreviewAndAsksBeforeClosing)
{
    Program program;
    const fs::path project = program.work / "data" / "samples" / "tubeway" / "tubeway.zel";
    Display* display = nullptr;
    Window frame = 0;
    ASSERT_NO_FATAL_FAILURE(RunUntilItsWindowShows(program, project, display, frame));
    // The preview shows the project's frames: more than one colour.
    Window canvas = 0;
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            canvas = FindCanvas(display, frame);
            return canvas != 0 && Colours(display, canvas) > 1;
        }));
    // The question asked now, by its window's title.
    std::string title = "Please confirm";
    auto question = [&]()
    {
        return title.empty() ? FindUntitled(display)
                             : FindWindow(display, DefaultRootWindow(display), title, true);
    };
    auto answer = [&](const std::string& keys)
    {
        Window asked = 0;
        EXPECT_TRUE(WaitFor([&]() { return (asked = question()) != 0; })) << keys;
        if (asked == 0)
            return;
        EXPECT_EQ(Press(asked, keys), 0);
        EXPECT_TRUE(WaitFor([&]() { return question() == 0; })) << keys;
    };
    // File, Close Project: the third item of the first menu.
    auto closeProject = [&]() { EXPECT_EQ(Press(frame, "--delay 500 alt+f Down Down Return"), 0); };
    const std::string saving = "zeConfig::SaveConfig > saving file to " + project.string();
    auto saves = [&]()
    {
        const std::string text = program.Output();
        size_t n = 0;
        for (size_t at = text.find(saving); at != std::string::npos; at = text.find(saving, at + 1))
            n++;
        return n;
    };
    const size_t before = saves();

    // Close Project, Cancel: nothing saved, the program goes on.
    closeProject();
    answer("Escape");
    EXPECT_EQ(saves(), before);
    EXPECT_FALSE(program.Exited());
    // Close Project, Yes: the project is saved first.
    closeProject();
    answer("Return");
    EXPECT_TRUE(WaitFor([&]() { return saves() > before; })) << program.Output();
    // "Project saved succesfully." in an untitled box.
    title = "";
    answer("Return");
    title = "Please confirm";
    // Closing the window, No: the program goes on.
    AskToClose(display, frame);
    answer("alt+n");
    EXPECT_FALSE(program.Exited());
    EXPECT_NE(FindWindow(display, DefaultRootWindow(display), "Zelvan Conductor"), 0u);
    // Closing the window, Yes: the program ends with 0.
    AskToClose(display, frame);
    answer("Return");
    XCloseDisplay(display);
    ASSERT_TRUE(WaitFor([&]() { return program.Exited(); })) << "still running\n"
                                                             << program.Output();
    ASSERT_TRUE(WIFEXITED(program.status)) << program.Output();
    EXPECT_EQ(WEXITSTATUS(program.status), 0) << program.Output();
}

// The default project's status line in the editor's 400 x 300 preview lies
// inside the picture, clear of its edges: before, it ran out at the right
// ("...timeco") and sat on the bottom edge.
TEST(EditorProgram, ThePreviewShowsTheWholeStatusLineInsideThePicture)
{
    Program program;
    ASSERT_TRUE(PaintStatusLineMagenta(program.work / "data"));
    const fs::path project = program.work / "data" / "console.zel";
    Display* display = nullptr;
    Window frame = 0;
    ASSERT_NO_FATAL_FAILURE(RunUntilItsWindowShows(program, project, display, frame));
    // The canvas's pixels, top row first.
    int width = 0, height = 0;
    const auto look = [&]()
    {
        std::vector<unsigned long> pixels;
        const Window canvas = FindCanvas(display, frame);
        XWindowAttributes a;
        if (canvas == 0 || !XGetWindowAttributes(display, canvas, &a))
            return StatusLineBox();
        XImage* image = XGetImage(display, canvas, 0, 0, static_cast<unsigned int>(a.width),
                                  static_cast<unsigned int>(a.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return StatusLineBox();
        width = a.width;
        height = a.height;
        for (int y = 0; y < a.height; y++)
            for (int x = 0; x < a.width; x++)
                pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
        return FindStatusLine(pixels, width, height);
    };
    // The line once it shows the frame rate (a wide line), looked at until
    // then.
    StatusLineBox box;
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            box = look();
            return box.Found() && box.right - box.left > 150;
        },
        90))
        << box.Text();
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), "400x300");
    for (int i = 0; i < 5; i++)
    {
        box = look();
        EXPECT_GE(box.Clearance(), 4) << box.Text();
        EXPECT_GT(box.top, height * 3 / 4) << box.Text();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    XCloseDisplay(display);
}

// Under a window manager the editor starts maximised, and a restore (the
// title bar's button, a window manager command) gives it back its first
// size, 1024 x 768, and not its least one (the menu bar alone): on the first
// start, again after another maximise, and on the next start with the
// settings the first one kept.
TEST(EditorProgram, UnderAWindowManagerARestoreGivesBackTheFirstSize)
{
    OwnServer server(1024, 768, true);
    ASSERT_FALSE(server.display.empty()) << "no X server of its own";
    Program program;
    WindowManager manager(server.display, program.dir.path());
    Display* display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(WaitFor([&]() { return manager.Running(display); })) << "openbox did not start";
    const fs::path project = program.work / "data" / "console.zel";
    for (const char* start : {"first start", "next start"})
    {
        SCOPED_TRACE(start);
        program.exited = false;
        program.Start(program.work, project.string(), server.display);
        ASSERT_GT(program.pid, 0);
        EXPECT_TRUE(WaitUntilItRuns(program, project, 60)) << program.Output();
        ASSERT_FALSE(program.Exited()) << program.Output();
        const Window frame = WaitForWindow(display, "Zelvan Conductor");
        ASSERT_NE(frame, 0u);
        EXPECT_TRUE(WaitFor([&]() { return Maximized(display, frame); }))
            << OuterSize(display, frame);
        for (const char* restore : {"restored", "restored again"})
        {
            AskToMaximize(display, frame, false);
            std::string size;
            EXPECT_TRUE(WaitFor(
                [&]()
                {
                    size = OuterSize(display, frame);
                    return !Maximized(display, frame) && size == "1024x768";
                }))
                << restore << ": " << size;
            AskToMaximize(display, frame, true);
            EXPECT_TRUE(WaitFor([&]() { return Maximized(display, frame); }))
                << restore << ": " << OuterSize(display, frame);
        }
        // Closed and answered: the settings are kept for the next start.
        AskToClose(display, frame);
        const Window question = WaitForWindow(display, "Please confirm");
        if (question != 0)
        {
            EXPECT_EQ(Press(question, "Return", server.display), 0);
        }
        ASSERT_TRUE(WaitFor([&]() { return program.Exited(); }, 60)) << "still running\n"
                                                                     << program.Output();
        EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0)
            << program.Output();
        bool kept = false;
        for (const auto& entry : fs::recursive_directory_iterator(program.home))
            kept = kept || (entry.path().filename() == "conductor.gze" &&
                            ReadFile(entry.path().string()).find("layout") != std::string::npos);
        EXPECT_TRUE(kept);
    }
    XCloseDisplay(display);
}

TEST(EditorProgram, WithoutGLItTellsTheUserAndEndsWithOne)
{
    OwnServer server(1024, 768, false);
    ASSERT_FALSE(server.display.empty()) << "no X server of its own";
    Program program;
    program.Start(program.work, (program.work / "data" / "console.zel").string(), server.display);
    ASSERT_GT(program.pid, 0);
    Display* display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr);
    // The message box, and the program waiting for the user's answer.
    Window box = 0;
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            box = FindWindow(display, DefaultRootWindow(display), "Error!", true);
            return box != 0 || program.Exited();
        }));
    XCloseDisplay(display);
    ASSERT_NE(box, 0u) << program.Output();
    EXPECT_FALSE(program.Exited());
    EXPECT_TRUE(program.Logged("CreateGLWindows() > Fatal Error: Couldn't create GL Context!"))
        << program.Output();
    EXPECT_EQ(Press(box, "Return", server.display), 0);
    ASSERT_TRUE(WaitFor([&]() { return program.Exited(); })) << "still running\n"
                                                             << program.Output();
    ASSERT_TRUE(WIFEXITED(program.status)) << program.Output();
    EXPECT_EQ(WEXITSTATUS(program.status), 1) << program.Output();
}

namespace
{

// The remote control of the run tree's default project on the given ports
// (it listens on 3334 and answers on 3335).
::testing::AssertionResult MoveRemoteControl(const Program& program, int requestPort, int replyPort)
{
    for (const auto& [file, from, to] : {std::tuple{"zelvanapioscin.cfg", "3334", requestPort},
                                         std::tuple{"zelvanapioscout.cfg", "3335", replyPort}})
    {
        const std::string path = (program.work / "data" / file).string();
        const std::string text = ReadFile(path);
        const std::string moved =
            std::regex_replace(text, std::regex(std::string("<D type=\"INT\">") + from + "</D>"),
                               "<D type=\"INT\">" + std::to_string(to) + "</D>");
        if (moved == text)
            return ::testing::AssertionFailure() << file << " names no port " << from;
        WriteFile(path, moved);
    }
    return ::testing::AssertionSuccess();
}

// Until the remote control answers "consolegetstate" (asked every 200 ms);
// false when the program ended or a minute went by first.
bool Answers(Program& program, LoopbackSocket& sender, int requestPort, LoopbackSocket& replies)
{
    const std::string state = ZelvanRequest({"consolegetstate"});
    return WaitFor(
               [&]()
               {
                   sender.SendTo(requestPort, state);
                   return program.Exited() ||
                          replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
               },
               60) &&
           !program.Exited();
}

std::vector<std::string> LogLines(const Program& program)
{
    return LogFileLines(ReadFile((program.bin / "zelvanlog.txt").string()));
}

// How the editor is ended from outside: the signal, and whether the user
// had the window's close question up then, unanswered.
struct Ending
{
    const char* name;
    int signal;
    bool questionUp;
};

const Ending kEndings[] = {
    {"SIGHUP", SIGHUP, false}, {"SIGTERM", SIGTERM, false}, {"SIGINT", SIGINT, true}};

class EditorSignal : public ::testing::TestWithParam<Ending>
{
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name << (ending.questionUp ? " under the close question" : "");
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& info)
{
    return std::string(info.param.name) + (info.param.questionUp ? "UnderTheCloseQuestion" : "");
}

} // namespace

// A signal ends the editor as closing its window does, without a question:
// with a project changed and unsaved (an object duplicated in the explorer),
// 60 refused remote requests run and others streaming in, the program ends
// with 0; the log has every refused request (the repeats' counts still
// pending are written), the console finished the project (its remote
// control telling the requests it did not run), a line names the signal
// and a warning the unsaved project, whose file is as it was. Before, a
// hang-up ended the program with 129, a termination with 143, the log cut.
TEST_P(EditorSignal, EndsWithZeroAWholeLogAndTheUnsavedChangesNamed)
{
    const Ending ending = GetParam();
    Program program;
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    ASSERT_TRUE(MoveRemoteControl(program, requestPort, replies.Port()));
    const fs::path project = program.work / "data" / "console.zel";
    const std::string saved = ReadFile(project.string());
    Display* display = nullptr;
    Window frame = 0;
    ASSERT_NO_FATAL_FAILURE(RunUntilItsWindowShows(program, project, display, frame));
    ASSERT_TRUE(Answers(program, sender, requestPort, replies)) << program.Output();

    // The explorer's first effect (the scene), duplicated and confirmed.
    const std::string click =
        "xdotool mousemove --window " + std::to_string(frame) + " 60 120 click 1 2>/dev/null";
    EXPECT_EQ(std::system(click.c_str()), 0);
    EXPECT_EQ(Press(frame, "--delay 100 Home Right Down Down Right Down alt+d"), 0);
    const Window question = WaitForWindow(display, "Please confirm");
    ASSERT_NE(question, 0u) << program.Output();
    EXPECT_EQ(Press(question, "Return"), 0);
    EXPECT_TRUE(WaitFor(
        [&]()
        { return FindWindow(display, DefaultRootWindow(display), "Please confirm", true) == 0; }));

    // Refused requests, paced; once the state asked after them is answered,
    // they have all run.
    const std::string refused = ZelvanRequest({"valueset", "nosuchobject", "alpha", "0", "1"});
    for (int i = 0; i < 60; i++)
    {
        ASSERT_TRUE(sender.SendTo(requestPort, refused));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    replies.Drain();
    ASSERT_TRUE(Answers(program, sender, requestPort, replies)) << program.Output();
    if (ending.questionUp)
    {
        AskToClose(display, frame);
        ASSERT_NE(WaitForWindow(display, "Please confirm"), 0u) << program.Output();
    }
    XCloseDisplay(display);

    // Requests stream in while the program ends: more than it runs at once,
    // some answered before the signal.
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread stream(
        [&]()
        {
            const std::string request = ZelvanRequest({"consolegetstate"});
            while (!stop)
                if (sender.SendTo(requestPort, request))
                    sent++;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
    replies.Drain();
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            return program.Exited() ||
                   (replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200)) &&
                    sent.load() > 2000);
        }));
    kill(program.pid, ending.signal);
    const bool exited = WaitFor([&]() { return program.Exited(); }, 120);
    stop = true;
    stream.join();
    ASSERT_TRUE(exited) << "still running\n" << program.Output();
    ASSERT_TRUE(WIFEXITED(program.status)) << program.Output();
    EXPECT_EQ(WEXITSTATUS(program.status), 0) << program.Output();

    const std::vector<std::string> lines = LogLines(program);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), 60);
    // The project closed: its remote control tells what it had not run, at
    // the console or still at its receiver.
    EXPECT_TRUE(Logged(lines, "zeConsole::Finish > remote control: ") ||
                Logged(lines, "zeOscPacketListener::Stop > "))
        << program.Output();
    const std::string name = ending.signal == SIGHUP   ? "hang-up signal (SIGHUP)"
                             : ending.signal == SIGINT ? "interrupt signal (SIGINT)"
                                                       : "termination signal (SIGTERM)";
    EXPECT_EQ(CountLogged(lines, "zelvanconductor > " + name + ": the editor ends"), 1);
    EXPECT_EQ(CountLogged(lines, std::string("Warning! zelvanconductor > ended by ") + ending.name +
                                     " with unsaved changes, not saved: project console.zel"),
              1)
        << program.Output();
    EXPECT_EQ(ReadFile(project.string()), saved);
}

INSTANTIATE_TEST_SUITE_P(End, EditorSignal, ::testing::ValuesIn(kEndings), EndingName);

// Started to ignore hang-ups (nohup), the editor goes on when its terminal
// closes, and still ends cleanly on a termination signal.
TEST(EditorProgram, StartedUnderNohupItGoesOnAfterAHangUp)
{
    Program program;
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    ASSERT_TRUE(MoveRemoteControl(program, requestPort, replies.Port()));
    const fs::path project = program.work / "data" / "console.zel";
    // The program takes the ignored hang-up from the test, as from nohup.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &before);
    program.Start(program.work, project.string());
    sigaction(SIGHUP, &before, nullptr);
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(Answers(program, sender, requestPort, replies)) << program.Output();

    kill(program.pid, SIGHUP);
    replies.Drain();
    EXPECT_TRUE(Answers(program, sender, requestPort, replies)) << program.Output();
    kill(program.pid, SIGTERM);
    ASSERT_TRUE(WaitFor([&]() { return program.Exited(); }, 120)) << "still running\n"
                                                                  << program.Output();
    ASSERT_TRUE(WIFEXITED(program.status)) << program.Output();
    EXPECT_EQ(WEXITSTATUS(program.status), 0) << program.Output();
    const std::vector<std::string> lines = LogLines(program);
    EXPECT_EQ(CountLogged(lines, "hang-up signal"), 0);
    EXPECT_EQ(CountLogged(lines, "zelvanconductor > termination signal (SIGTERM): the editor ends"),
              1);
}

// Two signals in a row (a closed terminal's hang-ups, a second Ctrl-C while
// the editor ends) end it with 0 all the same: a second hang-up changes
// nothing, the editor ending as for one; any other ends it at once.
TEST(EditorProgram, TwoSignalsInARowEndItWithZero)
{
    const std::pair<int, int> pairs[] = {{SIGHUP, SIGHUP}, {SIGTERM, SIGINT}};
    for (const auto& [first, second] : pairs)
    {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        Program program;
        LoopbackSocket replies;
        ASSERT_TRUE(replies.Bound());
        LoopbackSocket sender;
        const int requestPort = FreePort();
        ASSERT_TRUE(MoveRemoteControl(program, requestPort, replies.Port()));
        program.Start(program.work, (program.work / "data" / "console.zel").string());
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(Answers(program, sender, requestPort, replies)) << program.Output();
        kill(program.pid, first);
        kill(program.pid, second);
        ASSERT_TRUE(WaitFor([&]() { return program.Exited(); }, 120)) << "still running\n"
                                                                      << program.Output();
        ASSERT_TRUE(WIFEXITED(program.status)) << program.Output();
        EXPECT_EQ(WEXITSTATUS(program.status), 0) << program.Output();
        if (second == SIGHUP)
        {
            EXPECT_EQ(CountLogged(LogLines(program),
                                  "zelvanconductor > hang-up signal (SIGHUP): the editor ends"),
                      1);
        }
    }
}
