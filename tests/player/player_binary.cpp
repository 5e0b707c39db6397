// The player program itself under the X server: refused command lines and a
// missing project end it with a clear line and a failure code; on the shipped
// default project it opens its window, draws (spread particles and a readable
// status line), and ends with 0; Escape cycles
// its screen modes and closing its window ends it; dragging the mouse over
// the live-drawing sample draws.
//
// Each run gets a run tree of its own (bin/zelvanplayersdl2/ as the working
// folder, a copy of the data folder with the project, the built plug-ins), as
// an installed program has; the program itself takes its data and plug-ins
// folders from beside its own file, whatever folder it is started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/zeConfig.h"
#include "player/ze_player_shell.h"
#include "ze_config_util.h"
#include "ze_folder_watch.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_osc_loopback.h"
#include "ze_own_display.h"
#include "ze_picture_bomb.h"
#include "ze_sample_ports.h"
#include "ze_sleeping_host.h"
#include "ze_slow_host.h"
#include "ze_status_line.h"
#include "ze_test_util.h"
#include "ze_wait.h"
#include "tuio/ze_tuio_wire.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

using Clock = std::chrono::steady_clock;

// A run tree and one run of the program in it.
class PlayerRun
{
public:
    PlayerRun()
    {
        fs::create_directories(work / "bin/zelvanplayersdl2");
        zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data", work / "data");
        const fs::path plugins = fs::path(ZE_TEST_RUN_DIR) / "plugins";
        if (fs::exists(plugins))
            fs::create_directory_symlink(plugins, work / "plugins");
        else
            fs::create_directories(work / "plugins");
    }
    ~PlayerRun()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        CloseOutputReader();
    }

    // Starts the program in the run tree's bin/zelvanplayersdl2/, or in the
    // folder given.
    void Start(const std::vector<std::string>& args, const std::string& frames = "",
               const std::string& folder = "")
    {
        const std::string out = outputPath.empty() ? std::string(work / "out.txt") : outputPath;
        const std::string err = work / "err.txt";
        const std::string cwd = folder.empty() ? work / "bin/zelvanplayersdl2" : folder;
        int pipeEnds[2] = {-1, -1};
        if (outputIntoPipe && pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        if (outputIntoTerminal && !OpenTerminal(pipeEnds))
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            const int o = outputIntoPipe || outputIntoTerminal
                              ? pipeEnds[1]
                              : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (addressLimit > 0)
            {
                const struct rlimit limit = {addressLimit, addressLimit};
                setrlimit(RLIMIT_AS, &limit);
            }
            if (!frames.empty())
                setenv("ZELVAN_PLAYER_FRAMES", frames.c_str(), 1);
            std::vector<std::string> words = {ZE_TEST_PLAYER};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (outputIntoPipe)
            close(pipeEnds[1]);
        else if (outputIntoTerminal)
            m_TerminalSide = pipeEnds[1];
        if (outputIntoPipe || outputIntoTerminal)
            m_OutputReader = pipeEnds[0];
    }

    // With outputIntoPipe (or outputIntoTerminal): reads the program's
    // standard output from its pipe until it holds `part` or the time is over; what was read so
    // far.
    std::string ReadOutputUntil(const std::string& part, std::chrono::seconds within)
    {
        const auto end = Clock::now() + within;
        char buffer[65536];
        while (m_OutputReader >= 0 && m_PipedOut.find(part) == std::string::npos &&
               Clock::now() < end)
        {
            pollfd p{m_OutputReader, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = read(m_OutputReader, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_PipedOut.append(buffer, static_cast<size_t>(n));
        }
        return m_PipedOut;
    }
    // With outputIntoPipe (or outputIntoTerminal): reads the program's
    // standard output until `bytes` more came or the time is over; what was read so far.
    std::string ReadOutput(std::size_t bytes, std::chrono::milliseconds within)
    {
        const std::size_t until = m_PipedOut.size() + bytes;
        const auto end = Clock::now() + within;
        char buffer[65536];
        while (m_OutputReader >= 0 && m_PipedOut.size() < until && Clock::now() < end)
        {
            pollfd p{m_OutputReader, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n =
                read(m_OutputReader, buffer, std::min(sizeof buffer, until - m_PipedOut.size()));
            if (n <= 0)
                break;
            m_PipedOut.append(buffer, static_cast<size_t>(n));
        }
        return m_PipedOut;
    }
    // With outputIntoPipe: reads the program's standard output until its
    // pipe ends (every writer closed it) or the time is over; whether it
    // ended.
    bool OutputEnds(std::chrono::seconds within)
    {
        const auto end = Clock::now() + within;
        char buffer[65536];
        while (m_OutputReader >= 0 && Clock::now() < end)
        {
            pollfd p{m_OutputReader, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = read(m_OutputReader, buffer, sizeof buffer);
            if (n == 0)
                return true;
            if (n > 0)
                m_PipedOut.append(buffer, static_cast<size_t>(n));
        }
        return false;
    }
    // The reader of the program's standard output goes, as "tee" does when
    // its terminal is closed.
    void CloseOutputReader()
    {
        if (m_OutputReader >= 0)
            close(m_OutputReader);
        m_OutputReader = -1;
        if (m_TerminalSide >= 0)
            close(m_TerminalSide);
        m_TerminalSide = -1;
    }

    bool Running()
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (wait4(m_pid, &status, WNOHANG, &m_usage) == m_pid)
        {
            m_pid = -1;
            m_status = status;
            return false;
        }
        return true;
    }

    // The exit code, or -1 when it did not end in time (it is then killed)
    // or ended by a signal.
    int Wait(int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Running() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running())
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return -1;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

    std::string Out() const { return ReadFile(work / "out.txt"); }
    std::string Err() const { return ReadFile(work / "err.txt"); }
    // Whether the project has started: the start-up test screen, which
    // lights the whole window, is over.
    bool ProjectStarted() const
    {
        return Out().find("zeConsole::Init > ScriptExeInit.") != std::string::npos;
    }
    // Waits for that, generously for a loaded machine or a sanitizer build.
    bool WaitForProjectStart(std::chrono::milliseconds step = std::chrono::milliseconds(100)) const
    {
        return WaitUntil([this]() { return ProjectStarted(); }, std::chrono::seconds(120), step);
    }
    // The most memory the ended program held, in kilobytes.
    long PeakKB() const { return m_usage.ru_maxrss; }
    // The running program's process, -1 when none.
    pid_t Pid() const { return m_pid; }

    TempDir work;
    // The address space the program may take (0: as the test has it); set
    // before Start.
    rlim_t addressLimit = 0;
    // Standard output into a pipe the test reads (ReadOutputUntil) rather
    // than into out.txt; set before Start.
    bool outputIntoPipe = false;
    // Standard output into a pseudo-terminal the test reads as it reads the
    // pipe (its line ends come as a terminal writes them, "\r\n"); set
    // before Start.
    bool outputIntoTerminal = false;
    // Where standard output goes instead of out.txt (/dev/full); set before
    // Start.
    std::string outputPath;

private:
    // A pseudo-terminal: its reading side in ends[0], the program's in
    // ends[1].
    static bool OpenTerminal(int (&ends)[2])
    {
        ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (ends[0] < 0)
            return false;
        const char* name =
            grantpt(ends[0]) == 0 && unlockpt(ends[0]) == 0 ? ptsname(ends[0]) : nullptr;
        ends[1] = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        if (ends[1] >= 0)
            return true;
        close(ends[0]);
        return false;
    }

    int m_OutputReader = -1;
    // The program's side of the pseudo-terminal, kept open so that what it
    // wrote stays there to read once it has ended.
    int m_TerminalSide = -1;
    std::string m_PipedOut;
    pid_t m_pid = -1;
    int m_status = 0;
    struct rusage m_usage = {};
};

// A connection of the test's own to the X server.
class XConnection
{
public:
    XConnection()
    {
        // A window of the program may go at any moment: a request about it
        // then fails, which is no reason to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        m_display = OpenDisplay();
    }
    ~XConnection()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    Display* display() const { return m_display; }

    // The top-level window of that exact title, 0 when none.
    Window Find(const std::string& title)
    {
        Window root = DefaultRootWindow(m_display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, root, &root, &parent, &children, &count) == 0)
            return 0;
        for (unsigned i = 0; i < count && found == 0; i++)
        {
            char* name = nullptr;
            if (XFetchName(m_display, children[i], &name) != 0 && name != nullptr)
            {
                if (title == name)
                    found = children[i];
                XFree(name);
            }
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    // Looks for the window while holding the server, so that the program
    // cannot get far before it is found.
    Window WaitFor(const std::string& title, PlayerRun& run, int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        Window w = 0;
        while (w == 0 && run.Running() && Clock::now() < end)
        {
            XGrabServer(m_display);
            w = Find(title);
            XUngrabServer(m_display);
            XSync(m_display, False);
            if (w == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return w;
    }

    // Whether any pixel of the window is clearly not black; the server is
    // held while the image is taken, so a caller that asks in a loop lets
    // the program draw only a frame or so between two looks.
    bool NotBlack(Window window)
    {
        XGrabServer(m_display);
        XWindowAttributes a;
        bool lit = false;
        if (XGetWindowAttributes(m_display, window, &a) != 0 && a.map_state == IsViewable)
        {
            XImage* image =
                XGetImage(m_display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
            if (image != nullptr)
            {
                for (int y = 0; y < a.height && !lit; y += 4)
                    for (int x = 0; x < a.width && !lit; x += 4)
                    {
                        const unsigned long p = XGetPixel(image, x, y);
                        lit = ((p >> 16) & 0xFF) > 0x20 || ((p >> 8) & 0xFF) > 0x20 ||
                              (p & 0xFF) > 0x20;
                    }
                XDestroyImage(image);
            }
        }
        XUngrabServer(m_display);
        XSync(m_display, False);
        return lit;
    }

    // The window's pixels as 0xRRGGBB, top row first; empty while it is not
    // shown.
    // With top and rows, only those rows are read (height is then rows):
    // a test reading a few rows many times a second need not wait for the
    // whole window each time.
    std::vector<unsigned long> Capture(Window window, int& width, int& height, int top = 0,
                                       int rows = -1)
    {
        std::vector<unsigned long> pixels;
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, window, &a) == 0 || a.map_state != IsViewable)
            return pixels;
        if (rows < 0)
            rows = a.height - top;
        if (top < 0 || rows <= 0 || top + rows > a.height)
            return pixels;
        XImage* image = XGetImage(m_display, window, 0, top, a.width, rows, AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        width = a.width;
        height = rows;
        pixels.reserve(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    void Close(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    Display* m_display = nullptr;
};

// "W x H at (X, Y)" as xwininfo measures the window.
std::string XWinInfo(Window window)
{
    const std::string out = Shell("xwininfo -id " + std::to_string(window) + " 2>&1");
    std::smatch x, y, w, h;
    if (!std::regex_search(out, x, std::regex("Absolute upper-left X:\\s+(-?\\d+)")) ||
        !std::regex_search(out, y, std::regex("Absolute upper-left Y:\\s+(-?\\d+)")) ||
        !std::regex_search(out, w, std::regex("Width:\\s+(\\d+)")) ||
        !std::regex_search(out, h, std::regex("Height:\\s+(\\d+)")))
        return "unmeasured";
    return w[1].str() + "x" + h[1].str() + " at (" + x[1].str() + ", " + y[1].str() + ")";
}

std::string WaitForGeometry(Window window, const std::string& expected, int seconds)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::string g = XWinInfo(window);
    while (g != expected && Clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g = XWinInfo(window);
    }
    return g;
}

const char* const kProject = "../../data/console.zel";

} // namespace

TEST(PlayerProgram, RefusedCommandLinesAndMissingProjectsFail)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{}, 1, "Missing arguments!\nZelvanPlayer Manual:\n", ""},
        {{"show.zel", "-fullscreen"}, 1, "Missing arguments!\nZelvanPlayer Manual:\n", ""},
        {{"--help"}, 0, "ZelvanPlayer Manual:\nzelvanplayersdl2 -zel", ""},
        {{"-zel", "../../data/absent.zel"},
         1,
         "Argument -zel is: ../../data/absent.zel",
         "Couldn't open the project file: ../../data/absent.zel (no such file or not readable)\n"},
        {{"../../data/scene.cfg"},
         1,
         "",
         "Couldn't open the project file: ../../data/scene.cfg (not a project file)\n"},
        {{"../../data/fifo.zel"},
         1,
         "",
         "Couldn't open the project file: ../../data/fifo.zel (not a regular file)\n"},
        // A file named as if it were a folder: the file is there.
        {{"-zel", "../../data/console.zel/"},
         1,
         "",
         "Couldn't open the project file: ../../data/console.zel/ (the name ends with \"/\", but "
         "../../data/console.zel is a file, not a folder)\n"},
    };
    // Into a file and into a pipe: the lines printed before the log's
    // room exists and at the end come whole either way.
    for (const bool piped : {false, true})
        for (const Case& c : cases)
        {
            std::string line = piped ? "| " : "> ";
            for (const std::string& w : c.args)
                line += w + " ";
            SCOPED_TRACE(line);
            PlayerRun run;
            if (c.args.size() == 1 && c.args[0] == "../../data/scene.cfg")
                WriteFile(run.work / "data/scene.cfg", "not a project");
            if (c.args.size() == 1 && c.args[0] == "../../data/fifo.zel")
            {
                ASSERT_EQ(mkfifo((run.work / "data/fifo.zel").c_str(), 0644), 0);
            }
            run.outputIntoPipe = piped;
            run.Start(c.args);
            EXPECT_EQ(run.Wait(60), c.code);
            // Read to the pipe's end (the program is gone).
            const std::string out =
                piped ? run.ReadOutputUntil("\x01", std::chrono::seconds(30)) : run.Out();
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
            EXPECT_NE(run.Err().find(c.err), std::string::npos) << run.Err();
            EXPECT_EQ(out.find("screen_width:"), std::string::npos) << "a window was opened";
        }
}

TEST(PlayerProgram, DefaultProjectOpensDrawsAndEndsWithZero)
{
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    PlayerRun run;
    run.Start({"-zel", kProject}, "300");

    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    // The start-up fades and shows its test screen: some frame is lit.
    bool lit = false;
    while (!lit && run.Running())
        lit = x.NotBlack(window);
    EXPECT_TRUE(lit);
    // The project's output resolution, windowed at (40, 40).
    if (run.Running())
    {
        EXPECT_EQ(XWinInfo(window), "800x600 at (40, 40)");
    }

    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(out.find("ZelvanPlayer, compiled with SDL version 2; libzelvan version: "),
              std::string::npos);
    EXPECT_NE(out.find("screen_width:800 screen_height:600\n"), std::string::npos);
    // Setting up the windows and reading their buffers' sizes leaves no error.
    EXPECT_NE(out.find(" stencil:0\nsdl_error?:\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" X Window System\n"), std::string::npos);
    EXPECT_NE(out.find("Measured run: frames: 300 "), std::string::npos) << out;
    EXPECT_EQ(out.find("error couldnt init console"), std::string::npos);
}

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

// TUIO 1.1 cursor frames sent as OSC bundles by liblo (the library behind
// oscsend, which itself sends no bundles), loaded at run time.
class LibloTuioSender
{
public:
    LibloTuioSender(const std::string& port)
    {
        m_Lib = dlopen("liblo.so.7", RTLD_NOW);
        if (m_Lib == nullptr)
            return;
        load(m_AddressNew, "lo_address_new");
        load(m_AddressFree, "lo_address_free");
        load(m_BundleNew, "lo_bundle_new");
        load(m_BundleAdd, "lo_bundle_add_message");
        load(m_BundleFree, "lo_bundle_free_recursive");
        load(m_MessageNew, "lo_message_new");
        load(m_AddString, "lo_message_add_string");
        load(m_AddInt, "lo_message_add_int32");
        load(m_AddFloat, "lo_message_add_float");
        load(m_Send, "lo_send_bundle");
        if (m_Send != nullptr && m_AddressNew != nullptr)
            m_Address = m_AddressNew("127.0.0.1", port.c_str());
    }
    ~LibloTuioSender()
    {
        if (m_Address != nullptr)
            m_AddressFree(m_Address);
        if (m_Lib != nullptr)
            dlclose(m_Lib);
    }
    bool ok() const { return m_Address != nullptr; }

    // One frame: the cursor (session id) at (x, y), or no cursor when the
    // session id is negative.
    void Frame(int session, float x, float y)
    {
        void* bundle = m_BundleNew(TimeTag{0, 1});
        void* alive = m_MessageNew();
        m_AddString(alive, "alive");
        if (session >= 0)
            m_AddInt(alive, session);
        m_BundleAdd(bundle, "/tuio/2Dcur", alive);
        if (session >= 0)
        {
            void* set = m_MessageNew();
            m_AddString(set, "set");
            m_AddInt(set, session);
            for (float v : {x, y, 0.0f, 0.0f, 0.0f})
                m_AddFloat(set, v);
            m_BundleAdd(bundle, "/tuio/2Dcur", set);
        }
        void* fseq = m_MessageNew();
        m_AddString(fseq, "fseq");
        m_AddInt(fseq, m_Frame++);
        m_BundleAdd(bundle, "/tuio/2Dcur", fseq);
        m_Send(m_Address, bundle);
        m_BundleFree(bundle);
    }

private:
    struct TimeTag
    {
        uint32_t sec;
        uint32_t frac;
    };
    template <typename F>
    void load(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(m_Lib, name));
    }

    void* m_Lib = nullptr;
    void* m_Address = nullptr;
    int m_Frame = 1;
    void* (*m_AddressNew)(const char*, const char*) = nullptr;
    void (*m_AddressFree)(void*) = nullptr;
    void* (*m_BundleNew)(TimeTag) = nullptr;
    int (*m_BundleAdd)(void*, const char*, void*) = nullptr;
    void (*m_BundleFree)(void*) = nullptr;
    void* (*m_MessageNew)() = nullptr;
    int (*m_AddString)(void*, const char*) = nullptr;
    int (*m_AddInt)(void*, int32_t) = nullptr;
    int (*m_AddFloat)(void*, float) = nullptr;
    int (*m_Send)(void*, void*) = nullptr;
};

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

TEST(PlayerProgram, StartedFromAnotherFolderFindsItsDataAndPlugInsBesideIt)
{
    // A working folder with no data or plug-ins two levels up, and the
    // project named by its absolute path.
    PlayerRun run;
    const fs::path away = run.work.path() / "away/deeper/still";
    fs::create_directories(away);
    const std::string project = run.work / "data/console.zel";
    run.Start({project}, "20", away.string());
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(out.find("Measured run: frames: 20 "), std::string::npos) << out;

    // Both folders are those beside the program.
    const fs::path tree =
        fs::canonical(fs::path(ZE_TEST_PLAYER)).parent_path().parent_path().parent_path();
    EXPECT_NE(out.find("app data path: " + (tree / "data").string() + " "), std::string::npos)
        << out;
    EXPECT_NE(out.find("plugins path: " + (tree / "plugins").string() + "\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Directory doesn't exists:"), std::string::npos) << out;
    EXPECT_EQ(out.find("Cannot open library"), std::string::npos) << out;
    // It logs in the folder it was started from, its working folder.
    EXPECT_NE(ReadFile(away / "zelvanlog.txt").find("config: " + project), std::string::npos);
    EXPECT_FALSE(fs::exists(run.work / "bin/zelvanplayersdl2/zelvanlog.txt"));
    // The remote control, the status line, the master effect and the
    // particles are made by their plug-ins.
    for (const char* object : {"oscreceiver", "oscsender", "debug", "lantern", "plainswarm"})
        EXPECT_NE(out.find(std::string("loaded params & values for Object: ") + object + " "),
                  std::string::npos)
            << object;
}

// A feature tracker whose feature list is NaN long fails to build it and tries
// again every frame, each time with the same error line: after 3,000 frames
// the log files hold that line a few times (the movie's loops are logged
// between the attempts), the count of its repeats told after it or by name,
// every attempt accounted for (the counts untold at the end are written when
// the program ends), and stay small.
TEST(PlayerProgram, AnErrorRepeatedEveryFrameIsWrittenOnceWithItsCount)
{
    PlayerRun run;
    const fs::path tracker = run.work / "data/samples/featuretracker/tracker.cfg";
    const std::string config = ReadFile(tracker);
    const std::string nan = std::regex_replace(
        config, std::regex(R"((<PARAM name="num_feat"[^>]*>\s*<VAL><D type="NUM">)[^<]*)"),
        "$1nan");
    ASSERT_NE(nan, config);
    WriteFile(tracker, nan);
    run.Start({"-zel", "../../data/samples/featuretracker/featuretracker.zel"}, "3000");
    ASSERT_EQ(run.Wait(600), 0) << run.Err();
    EXPECT_NE(run.Out().find("Measured run: frames: 3000 "), std::string::npos) << run.Out();

    const std::string line = "Error! zeFeatureTrackerSystem::Init - Couldn't create Feature List";
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(run.work / "bin/zelvanplayersdl2") / name;
        const std::string text = ReadFile(file);
        EXPECT_LT(fs::file_size(file), 100u * 1024u);
        int written = 0;
        for (size_t at = text.find(line + "\n"); at != std::string::npos;
             at = text.find(line + "\n", at + 1))
            written++;
        const std::vector<std::string> lines = zetest::LogFileLines(text);
        const long logged = std::count(lines.begin(), lines.end(), line);
        EXPECT_GE(written, 1);
        EXPECT_LE(written, 100);
        EXPECT_GE(logged, 2999) << written << " lines written";
    }
}

// A branchswarm grid of width and height 0 refuses every texture of the
// simulation; the effect tells it once and tries again only for another size,
// so that after 3,000 frames each log file is small and names what was
// refused.
TEST(PlayerProgram, ABranchswarmGridThatCannotBeBuiltIsToldOnce)
{
    PlayerRun run;
    const fs::path swarm = run.work / "data/samples/branchswarm/branchswarm.cfg";
    const std::string config = ReadFile(swarm);
    // Both sides of the grid become 0.
    std::string empty = config;
    for (const std::string side : {"width", "height"})
    {
        const size_t param = empty.find("<PARAM name=\"" + side + "\"");
        const std::string tag = "<D type=\"FUNCTION\">";
        const size_t value = param == std::string::npos ? param : empty.find(tag, param);
        ASSERT_NE(value, std::string::npos) << side;
        const size_t start = value + tag.size();
        empty.replace(start, empty.find('<', start) - start, "0");
    }
    ASSERT_NE(empty, config);
    WriteFile(swarm, empty);
    run.Start({"-zel", "../../data/samples/branchswarm/branchswarm.zel"}, "3000");
    ASSERT_EQ(run.Wait(900), 0) << run.Err();
    EXPECT_NE(run.Out().find("Measured run: frames: 3000 "), std::string::npos) << run.Out();
    EXPECT_LT(run.Out().size(), 1024u * 1024u);
    for (const char* name : {"zelvanlog.txt", "zelvanerrors.txt"})
    {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(run.work / "bin/zelvanplayersdl2") / name;
        EXPECT_FALSE(fs::exists(file.string() + ".1"));
        EXPECT_LT(fs::file_size(file), 1024u * 1024u);
        const std::vector<std::string> lines = zetest::LogFileLines(ReadFile(file));
        EXPECT_EQ(zetest::CountLogged(lines, "zeEffectBranchSwarm::UpdateParameters > no grid of "
                                             "width 0, height 0 could be built"),
                  1);
        EXPECT_EQ(zetest::CountLogged(lines, "refused size 0x0 of texture bs_state_fx#swarm_"), 1);
    }
}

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

// A FIFO (a file that is no regular file) named by a project, as a picture,
// as a configuration and as a cell program read by a script, is refused at
// once with its name and the reason, and the project plays to its end:
// before, the player waited in its open() for ever.
TEST(PlayerProgram, NamedFilesThatAreNoRegularFilesAreRefusedAndTheProjectPlays)
{
    struct Case
    {
        const char* project;
        const char* fifo; // in the run tree's data folder
        const char* refused;
    };
    const Case cases[] = {
        {"samples/tubeway/tubeway.zel", "samples/tubeway/tunnelwall.png",
         "refused, not a regular file: tunnelwall.png"},
        {"samples/tubeway/tubeway.zel", "samples/tubeway/tubeway.cfg",
         "refused, not a regular file: tubeway.cfg"},
        {"samples/branchswarm/branchswarm.zel", "samples/branchswarm/program.cod",
         "refused, not a regular file: program.cod"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fifo);
        PlayerRun run;
        const fs::path data = run.work / "data";
        fs::remove(data / c.fifo);
        ASSERT_EQ(mkfifo((data / c.fifo).c_str(), 0644), 0);
        if (std::string(c.project).find("branchswarm") != std::string::npos)
        {
            // The effect's script loads the cell program when it starts.
            WriteFile(data / "samples/branchswarm/program.lua",
                      "function this:Init()\n  this:CellLoadProgram(\"program.cod\")\nend\n");
            const fs::path config = data / "samples/branchswarm/branchswarm.cfg";
            std::string text = ReadFile(config);
            const std::string script = "<PARAM name=\"script\" type=\"SCRIPT\">";
            const size_t at = text.find("<D type=\"TXT\"></D>", text.find(script));
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 18, "<D type=\"TXT\">program.lua</D>");
            WriteFile(config, text);
        }
        const auto start = Clock::now();
        run.Start({"-zel", std::string("../../data/") + c.project}, "30");
        EXPECT_EQ(run.Wait(120), 0) << run.Err();
        const std::string out = run.Out();
        EXPECT_NE(out.find(c.refused), std::string::npos) << out;
        EXPECT_NE(out.find("Measured run: frames: 30 "), std::string::npos) << out;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(),
                  100);
    }
}

// The default project's particles name their picture through a folder link
// of the data folder with ".." after it (deep/a/b/L/../../../secret.png, L
// a link to <outside>/x/y/media): the picture is refused as "not inside the
// data folder" and the project plays. Before, the kernel applied the ".."
// after following the link and the player read <outside>/secret.png.
TEST(PlayerProgram, APictureNamedBackOverAFolderLinkIsRefusedAndNothingOutsideIsRead)
{
    PlayerRun run;
    TempDir outside;
    const fs::path media = outside.path() / "x/y/media";
    fs::create_directories(media);
    fs::copy_file(fs::path(ZE_TEST_SOURCE_DIR) / "data/icons/folder_sans_16.png",
                  outside.path() / "secret.png");
    const fs::path data = run.work / "data";
    fs::create_directories(data / "deep/a/b");
    fs::create_directory_symlink(media, data / "deep/a/b/L");
    const std::string name = "deep/a/b/L/../../../secret.png";
    const fs::path config = data / "effects/particles.cfg";
    std::string text = ReadFile(config);
    const size_t param = text.find("<PARAM name=\"texture\" type=\"TEXTURE\">");
    ASSERT_NE(param, std::string::npos);
    const std::string old = "<D type=\"TXT\">default</D>";
    const size_t at = text.find(old, param);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, old.size(), "<D type=\"TXT\">" + name + "</D>");
    WriteFile(config, text);
    const auto before = TreeOf(outside.path());
    FolderWatch watch({outside.path(), outside.path() / "x", outside.path() / "x/y"});
    ASSERT_TRUE(watch.ok());

    run.Start({"-zel", kProject}, "30");
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    const std::string out = run.Out();
    EXPECT_NE(
        out.find("zeTextureManager::AddTexture > refused, not inside the data folder: " + name),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("Measured run: frames: 30 "), std::string::npos) << out;
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(TreeOf(outside.path()), before);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A picture of the image-flow sample replaced by a 69-byte PNG that claims
// 60000 x 60000 pixels: it is refused with its name and its size, the sample
// plays with its other pictures, and the player's memory stays near what the
// sample takes. (Without a sanitizer, the program's address space is bounded
// so that a player that decodes the picture fails instead of filling the
// machine's memory.)
TEST(PlayerProgram, APictureBombIsRefusedWithItsSizeAndTakesNoMemory)
{
    const std::string project = "../../data/samples/pictureriver/pictureriver.zel";
    PlayerRun sample;
    sample.Start({"-zel", project}, "60");
    ASSERT_EQ(sample.Wait(120), 0) << sample.Err();
    ASSERT_NE(sample.Out().find("Measured run: frames: 60 "), std::string::npos);

    PlayerRun bomb;
    WriteFile(bomb.work / "data/samples/pictureriver/sea.png", PictureBombPng());
    if (!kSanitized)
        bomb.addressLimit = static_cast<rlim_t>(8) << 30;
    bomb.Start({"-zel", project}, "60");
    EXPECT_EQ(bomb.Wait(120), 0) << bomb.Err();
    const std::string out = bomb.Out();
    EXPECT_NE(out.find("Error at image load: ../../data/samples/pictureriver/sea.png (too large "
                       "(60000 x 60000 pixels"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Measured run: frames: 60 "), std::string::npos) << out;
    EXPECT_LT(bomb.PeakKB(), sample.PeakKB() + 64 * 1024)
        << "the sample's peak: " << sample.PeakKB() << " kB";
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

namespace
{

// The resident memory of a process, in kilobytes; 0 when it is gone.
long ResidentKB(pid_t pid)
{
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    std::smatch m;
    if (!std::regex_search(status, m, std::regex(R"(VmRSS:\s+([0-9]+) kB)")))
        return 0;
    return std::stol(m[1].str());
}

// The most resident memory the running program holds until the deadline
// (or until done, when given, holds), read every 100 ms; between two reads,
// `between` runs. Past limitKB the watch stops early, so that a broken build
// does not fill the machine.
long PeakResidentKB(PlayerRun& run, Clock::time_point end, long limitKB = LONG_MAX,
                    const std::function<void()>& between = {},
                    const std::function<bool()>& done = {})
{
    long peak = 0;
    while (Clock::now() < end && run.Running() && !(done && done()))
    {
        peak = std::max(peak, ResidentKB(run.Pid()));
        if (peak > limitKB)
            break;
        if (between)
            between();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return peak;
}

// A file that grows, read in pieces of 1 MB from where the last read ended
// (one moved aside at its bound, and so smaller, from its first byte): each
// piece is added to a tail, so that a line or text cut by a piece's end is
// found with the next piece, and handed to a look, which keeps of the tail
// what it needs and returns true to stop.
class GrowingFile
{
public:
    explicit GrowingFile(fs::path path, bool fromItsEnd = false) : m_Path(std::move(path))
    {
        std::error_code ec;
        if (fromItsEnd)
            m_Offset = static_cast<size_t>(fs::file_size(m_Path, ec));
        if (ec)
            m_Offset = 0;
    }

    // At most pieces pieces; whether a look stopped the reading.
    bool ReadAdded(int pieces, const std::function<bool(std::string& tail)>& look)
    {
        std::error_code ec;
        const size_t size = static_cast<size_t>(fs::file_size(m_Path, ec));
        if (ec)
            return false;
        if (size < m_Offset)
            m_Offset = 0;
        std::ifstream in(m_Path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_Offset));
        std::vector<char> piece(1 << 20);
        for (int i = 0; i < pieces && in; i++)
        {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            const std::streamsize n = in.gcount();
            if (n <= 0)
                break;
            m_Offset += static_cast<size_t>(n);
            m_Tail.append(piece.data(), static_cast<size_t>(n));
            if (look(m_Tail))
                return true;
        }
        return false;
    }

private:
    fs::path m_Path;
    size_t m_Offset = 0;
    std::string m_Tail;
};

// Follows the lines a measured run prints once a second into a file that
// grows: the last "Measured run so far" figures, read in pieces from where
// the last look ended (the file may grow fast).
class FrameCounter
{
public:
    explicit FrameCounter(std::string path) : m_File(std::move(path)) {}

    // Reads what was added; whether a count was seen so far.
    bool Look()
    {
        static const std::string told = "Measured run so far: frames: ";
        // Bounded: at most 256 MB a look, so that a file written faster
        // than it is read does not hold the test here.
        m_File.ReadAdded(256,
                         [&](std::string& tail)
                         {
                             size_t last = std::string::npos;
                             for (size_t at = tail.find(told); at != std::string::npos;
                                  at = tail.find(told, at + 1))
                                 if (tail.find('\n', at) != std::string::npos)
                                     last = at;
                             if (last != std::string::npos)
                             {
                                 char* end = nullptr;
                                 frames = std::strtol(tail.c_str() + last + told.size(), &end, 10);
                                 const char* at = std::strstr(end, " seconds: ");
                                 seconds = at != nullptr ? std::strtod(at + 10, nullptr) : seconds;
                             }
                             const size_t keep = 128;
                             if (tail.size() > keep)
                                 tail.erase(0, tail.size() - keep);
                             return false;
                         });
        return frames >= 0;
    }

    // The frame rate of the next 5 s, while nothing else is asked of the
    // show.
    double QuietRate()
    {
        Mark();
        for (const auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Look();
        }
        return RateSinceMark();
    }

    // Marks the count a rate is measured from.
    void Mark()
    {
        m_MarkFrames = frames;
        m_MarkSeconds = seconds;
    }

    // Frames a second since the mark, reading what was added.
    double RateSinceMark()
    {
        Look();
        return seconds > m_MarkSeconds ? (frames - m_MarkFrames) / (seconds - m_MarkSeconds) : 0.0;
    }

    long frames = -1;
    double seconds = 0.0;

private:
    long m_MarkFrames = -1;
    double m_MarkSeconds = 0.0;
    GrowingFile m_File;
};

// Follows a log file that grows: whether a text was written into it since
// the follower was made, read in pieces from where the last look ended (a
// file moved aside at its bound starts again from its first byte).
class LogFollower
{
public:
    explicit LogFollower(fs::path path) : m_File(std::move(path), true) {}

    // Whether the text came so far, reading what was added.
    bool Holds(const std::string& text)
    {
        return m_File.ReadAdded(64,
                                [&](std::string& tail)
                                {
                                    if (tail.find(text) != std::string::npos)
                                        return true;
                                    if (tail.size() > text.size())
                                        tail.erase(0, tail.size() - text.size());
                                    return false;
                                });
    }

private:
    GrowingFile m_File;
};

// The bytes of the program's standard output and of its log files (those
// moved aside included).
unsigned long long OutputBytes(const PlayerRun& run, std::string* sizes = nullptr)
{
    unsigned long long bytes = 0;
    std::error_code ec;
    const fs::path folder = run.work / "bin/zelvanplayersdl2";
    for (const fs::path& file :
         {fs::path(run.work / "out.txt"), fs::path(run.work / "err.txt"), folder / "cout.txt",
          folder / "cout.txt.1", folder / "zelvanlog.txt", folder / "zelvanlog.txt.1",
          folder / "zelvanerrors.txt", folder / "zelvanerrors.txt.1"})
    {
        const auto size = fs::file_size(file, ec);
        if (!ec)
        {
            bytes += size;
            if (sizes != nullptr)
                *sizes +=
                    " " + file.filename().string() + " " + std::to_string(size / 1024) + " KB";
        }
    }
    return bytes;
}

// Moves the remote control of a project whose files lie in `folder` (the run
// tree's data folder for the default project) from its fixed ports 3334 and
// 3335 to the ports given: its receiver's and sender's files, the run tree's
// with the ports replaced, written into that folder (the console reads them
// there, and writes them with the fixed ports when they are missing).
::testing::AssertionResult MoveRemoteControl(const PlayerRun& run, const fs::path& folder,
                                             int requestPort, int replyPort)
{
    for (const auto& [file, from, to] : {std::tuple{"zelvanapioscin.cfg", "3334", requestPort},
                                         std::tuple{"zelvanapioscout.cfg", "3335", replyPort}})
    {
        const std::string text = ReadFile(run.work / (std::string("data/") + file));
        const std::string moved =
            std::regex_replace(text, std::regex(std::string("<D type=\"INT\">") + from + "</D>"),
                               "<D type=\"INT\">" + std::to_string(to) + "</D>");
        if (moved == text)
            return ::testing::AssertionFailure() << file << " names no port " << from;
        WriteFile(folder / file, moved);
    }
    return ::testing::AssertionSuccess();
}

// The default project with its remote control on ports the system chose
// (it listens on 3334 and answers on 3335; the run tree's copy takes ports
// free of any other program's), started and answering.
// Until the remote control answers: "consolegetstate" sent every 200 ms,
// for up to two minutes.
bool WaitForRemoteControl(LoopbackSocket& sender, int requestPort, LoopbackSocket& replies)
{
    const std::string state = ZelvanRequest({"consolegetstate"});
    return WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
}

struct RemotePlayer
{
    // configure, when given, changes the run tree's files before the start.
    void Start(const std::function<void()>& configure = {})
    {
        ASSERT_TRUE(replies.Bound());
        ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
        if (configure)
            configure();
        ASSERT_NE(x.display(), nullptr);
        run.Start({"-zel", kProject}, "1000000000");
        window = x.WaitFor(kProject, run, 60);
        ASSERT_NE(window, 0u) << run.Out() << run.Err();
        ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Out();
    }

    // Starts it with a second reply host after the listener in the reply
    // sender's hosts.
    void StartWithReplyHost(const std::string& address, int port)
    {
        Start(
            [&]
            {
                const fs::path file = run.work / "data/zelvanapioscout.cfg";
                std::string text = ReadFile(file);
                const size_t at = text.find("</PARAM>");
                ASSERT_NE(at, std::string::npos) << text;
                text.insert(at, "<VAL><D type=\"TXT\">" + address + "</D><D type=\"INT\">" +
                                    std::to_string(port) + "</D></VAL>");
                WriteFile(file, text);
            });
    }

    // Sends the datagram, waiting while the socket's buffer is full.
    void Send(const std::string& datagram)
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (!sender.SendTo(requestPort, datagram) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    LoopbackSocket replies;
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    XConnection x;
    Window window = 0;
};

// Eight faders of a control surface: from a thread of their own, on a 60 Hz
// clock until `end` (or Stop), each sets the default project's "gravity" to
// a number of its own, a little different every time.
class Faders
{
public:
    Faders(LoopbackSocket& sender, int port, Clock::time_point end)
        : m_Thread(
              [this, &sender, port, end]
              {
                  auto next = Clock::now();
                  for (int tick = 0; !m_Stop && Clock::now() < end; tick++)
                  {
                      for (int f = 0; f < 8; f++)
                      {
                          char number[32];
                          std::snprintf(number, sizeof(number), "%.6f",
                                        f * 0.001 + tick % 997 * 1e-6);
                          if (sender.SendTo(port, ZelvanRequest({"valueset", "particles", "gravity",
                                                                 "0", number})))
                              m_Sent++;
                      }
                      next += std::chrono::microseconds(16667);
                      std::this_thread::sleep_until(next);
                  }
              })
    {
    }
    ~Faders() { Stop(); }
    Faders(const Faders&) = delete;
    Faders& operator=(const Faders&) = delete;

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    long Sent() const { return m_Sent; }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<long> m_Sent{0};
    std::thread m_Thread;
};

// Sends the request until a reply holding `text` comes (at most a minute):
// whether one came.
bool SendUntilReplied(LoopbackSocket& sender, int port, LoopbackSocket& replies,
                      const std::string& request, const std::string& text)
{
    return WaitUntil(
        [&]
        {
            sender.SendTo(port, request);
            const auto end = Clock::now() + std::chrono::milliseconds(200);
            while (Clock::now() < end)
                if (replies.Receive(std::chrono::milliseconds(50)).find(text) != std::string::npos)
                    return true;
            return false;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(1));
}

} // namespace

// A remote client floods the default project's remote control with 64 KB
// requests, as fast as it can send them, for 20 s and on until the listener
// has told a drop at its door (its requests' bound filled; with a deadline):
// settings of parameters with long or refused names, padded console
// descriptions, objects with a 64 KB configuration name, and junk. The show
// goes on (its frame rate stays at least half the quiet one, as far as a 60 Hz
// screen shows frames: the player draws unbounded here, 100-220 frames a
// second quiet, and on a busy host the sender's and the kernel's share of the
// flood took more than half of such a figure while the show still drew 56),
// its memory stays within 256 MB of the quiet figure, and the remote control
// answers within a second after the flood. Before, the listener kept up to
// 65,536 such requests with their datagrams and the frame handled all of them
// at once: the player took gigabytes and the show stood still, its remote
// control silent for a minute after.
//
// The frames are counted from the lines a measured run prints every second;
// the memory is read from the system while the flood goes on. The flood is
// stopped early (and the test fails) should the memory grow by more than
// 1.5 GB, so that a broken build does not fill the machine.
TEST(PlayerProgram, ARequestFloodLeavesTheShowItsFrameRateMemoryAndRemoteControl)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    XConnection& x = remote.x;
    const Window window = remote.window;
    FrameCounter counter(run.work / "out.txt");
    const std::string state = ZelvanRequest({"consolegetstate"});

    // Quiet: 5 s of frames, and the memory they take.
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    counter.Mark();
    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    const double quietRate = counter.RateSinceMark();
    const unsigned long long quietBytes = OutputBytes(run);
    ASSERT_GT(quietRate, 0.0) << run.Out();

    // The flood: from a thread of its own, as fast as the socket takes them.
    const std::string pad(65000, 'x');
    const std::vector<std::string> datagrams = {
        ZelvanRequest({"valueset", "particles", pad, "0", "1"}),
        ZelvanRequest({"valueset", pad, "alpha", "0", "1"}),
        ZelvanRequest({"valueset", "particles", "texture", "0", "../../../../etc/" + pad}),
        ZelvanRequest({"consoleget", pad}),
        ZelvanRequest({"objectadd", "plainswarm", "flood", pad, "3", "", "1", "", "0"}),
        std::string(65000, '\x7f'),
    };
    for (const std::string& d : datagrams)
        ASSERT_LE(d.size(), 65507u);
    counter.Mark();
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    std::thread flood(
        [&]
        {
            for (size_t i = 0; !stop; i++)
                if (sender.SendTo(requestPort, datagrams[i % datagrams.size()]))
                    sent++;
        });
    // 20 s, and on until the listener told a drop at its door (the
    // requests' bound filled; with a deadline).
    const auto floodEnd = Clock::now() + std::chrono::seconds(20);
    bool atTheDoor = false;
    const long floodKB = PeakResidentKB(
        run, floodEnd + std::chrono::seconds(60), quietKB + 1536 * 1024,
        [&]
        {
            counter.Look();
            atTheDoor = atTheDoor || log.Holds("held their bound");
        },
        [&] { return Clock::now() >= floodEnd && atTheDoor; });
    stop = true;
    flood.join();
    const double floodRate = counter.RateSinceMark();
    ASSERT_TRUE(run.Running()) << run.Err();

    // After it: a request is answered within a second (those sent while
    // the queue was still full may be dropped; one is sent every 50 ms).
    replies.Drain();
    const auto after = Clock::now();
    bool answered = false;
    double answerSeconds = 0.0;
    for (int i = 0; i < 1800 && !answered && run.Running(); i++)
    {
        sender.SendTo(requestPort, state);
        answered = replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(50));
        answerSeconds = std::chrono::duration<double>(Clock::now() - after).count();
    }
    std::string sizes;
    const unsigned long long floodBytes = OutputBytes(run, &sizes) - quietBytes;

    const std::string figures = "quiet: " + std::to_string(quietRate) + " fps, " +
                                std::to_string(quietKB / 1024) + " MB; flood of " +
                                std::to_string(sent.load()) +
                                " datagrams: " + std::to_string(floodRate) + " fps, up to " +
                                std::to_string(floodKB / 1024) + " MB; answered " +
                                std::to_string(answerSeconds) + " s after it; output during it " +
                                std::to_string(floodBytes / 1024) + " KB (in all:" + sizes + ")";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GT(sent.load(), 1000) << figures;
    EXPECT_TRUE(atTheDoor) << "nothing dropped at the listener's door; " << figures;
    EXPECT_LE(floodKB, quietKB + 256 * 1024) << figures;
    EXPECT_GE(floodRate, std::min(quietRate, 60.0) / 2) << figures;
    EXPECT_TRUE(answered) << figures;
    EXPECT_LE(answerSeconds, 1.0) << figures;
    EXPECT_LT(floodBytes, 10ull << 20) << figures;

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

namespace
{

// How a run of the player is ended from outside.
struct Ending
{
    const char* name;
    // The signal sent once the show runs; 0: the measured run's own end.
    int signal;
};

const Ending kEndings[] = {
    {"MeasuredRun", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

class ShowEnding : public ::testing::TestWithParam<Ending>
{
};

// The endings by a signal.
class ShowSignal : public ShowEnding
{
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& info)
{
    return info.param.name;
}

// The run tree's log file as written lines, each as often as it was logged.
std::vector<std::string> LogLines(const PlayerRun& run)
{
    return zetest::LogFileLines(ReadFile(run.work / "bin/zelvanplayersdl2/zelvanlog.txt"));
}

// Gives the default project's console the script (its text) as console.lua
// in the run tree's data folder.
::testing::AssertionResult GiveConsoleScript(const PlayerRun& run, const std::string& script)
{
    const fs::path data = run.work / "data";
    const std::string project = ReadFile(data / "console.zel");
    const std::string none = "<PARAM name=\"script\" type=\"SCRIPT\">\n"
                             "            <VAL><D type=\"UNDEFINED\">INVALID</D></VAL>";
    const size_t at = project.find(none);
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << "console.zel has no empty script parameter";
    std::string with = project;
    with.replace(at, none.size(),
                 "<PARAM name=\"script\" type=\"SCRIPT\">\n"
                 "            <VAL><D type=\"TXT\">console.lua</D></VAL>");
    WriteFile(data / "console.zel", with);
    WriteFile(data / "console.lua", script);
    return ::testing::AssertionSuccess();
}

// A console script that prints a line every `printEvery` frames
// ("lua-print", the frame's number, the second it was printed and `pad`
// letters p, tab-separated) and traces one every `traceEvery` frames (0:
// never), on its line 6.
std::string PrintingScript(int printEvery, int traceEvery, int pad = 60)
{
    const std::string traced =
        traceEvery > 0 ? "frame % " + std::to_string(traceEvery) + " == 0" : std::string("false");
    return "local frame = 0\n"
           "function this:Init() return 0 end\n"
           "function this:Run()\n"
           "  frame = frame + 1\n"
           "  if frame % " +
           std::to_string(printEvery) + " == 0 then print(\"lua-print\", frame, os.time(), " +
           "string.rep(\"p\", " + std::to_string(pad) + ")) end\n" + "  if " + traced +
           " then trace(\"traced \" .. frame) end\n"
           "  return 0\n"
           "end\n";
}

// The number told right after `before` on the first line of the log that
// holds `part` too; -1 when no line does.
long LoggedCount(const std::vector<std::string>& lines, const std::string& part,
                 const std::string& before)
{
    for (const std::string& line : lines)
    {
        const size_t at = line.find(before);
        if (at != std::string::npos && line.find(part) != std::string::npos)
            return std::atol(line.c_str() + at + before.size());
    }
    return -1;
}

// The values the "valueget" replies among the datagrams carry for the
// parameter, in order ("'v':'...'" of each reply's value).
std::vector<std::string> RepliedValues(const std::vector<std::string>& datagrams,
                                       const std::string& param)
{
    std::string name;
    OscText(name, param);
    std::string word;
    OscText(word, "valueget");
    std::vector<std::string> values;
    for (const std::string& d : datagrams)
    {
        if (d.find(word) == std::string::npos || d.find(name) == std::string::npos)
            continue;
        const size_t at = d.find("'v':'");
        if (at == std::string::npos)
            continue;
        const size_t end = d.find('\'', at + 5);
        values.push_back(d.substr(at + 5, end - at - 5));
    }
    return values;
}

size_t Replies(const std::vector<std::string>& datagrams, const std::string& action)
{
    std::string word;
    OscText(word, action);
    return static_cast<size_t>(std::count_if(datagrams.begin(), datagrams.end(),
                                             [&](const std::string& d)
                                             { return d.find(word) != std::string::npos; }));
}

} // namespace

namespace
{

// A big-endian 32-bit integer, as OSC writes one.
void OscInt(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// The counts of the warnings of drops at the whole bound of the listener:
// datagrams and messages, summed over the log.
std::pair<long, long> DroppedAtTheBound(const std::vector<std::string>& lines)
{
    static const std::regex told("dropped ([0-9]+) datagram\\(s\\) with ([0-9]+) message\\(s\\): "
                                 "the messages and requests waiting held their bound");
    std::pair<long, long> sum{0, 0};
    std::smatch m;
    for (const std::string& line : lines)
        if (std::regex_search(line, m, told))
        {
            sum.first += std::atol(m[1].str().c_str());
            sum.second += std::atol(m[2].str().c_str());
        }
    return sum;
}

// An immediate bundle of the messages (each an OSC message's bytes).
std::string OscBundle(const std::vector<std::string>& messages)
{
    std::string bundle;
    OscText(bundle, "#bundle");
    OscInt(bundle, 0);
    OscInt(bundle, 1);
    for (const std::string& m : messages)
    {
        OscInt(bundle, static_cast<uint32_t>(m.size()));
        bundle += m;
    }
    return bundle;
}

// A flood: the datagrams one sender sends in turn (as fast as the
// listener's socket takes them in when paced, else as fast as it can) for
// `seconds` at least, the messages the listener counts in each, and whether
// they are requests for the console (and so may fill the requests' bound).
struct Flood
{
    const char* name;
    std::vector<std::string> (*datagrams)();
    long messages;
    bool requests;
    bool paced;
    int seconds;
    // The memory the player may take beyond its quiet figure, in MB.
    long memoryMB;
};

void PrintTo(const Flood& flood, std::ostream* out)
{
    *out << flood.name;
}

// "/a" without arguments, 5,415 times.
std::vector<std::string> TinyMessageBundles()
{
    std::string tiny;
    OscText(tiny, "/a");
    OscText(tiny, ",");
    return {OscBundle(std::vector<std::string>(5415, tiny))};
}

// 64 KB requests: settings of parameters with long or refused names, padded
// console descriptions, objects with a 64 KB configuration name, and junk.
std::vector<std::string> LargeRequests()
{
    const std::string pad(65000, 'x');
    return {
        ZelvanRequest({"valueset", "particles", pad, "0", "1"}),
        ZelvanRequest({"valueset", pad, "alpha", "0", "1"}),
        ZelvanRequest({"valueset", "particles", "texture", "0", "../../../../etc/" + pad}),
        ZelvanRequest({"consoleget", pad}),
        ZelvanRequest({"objectadd", "plainswarm", "flood", pad, "3", "", "1", "", "0"}),
        std::string(65000, '\x7f'),
    };
}

// 1,100 "/zelvan EVENT" messages with the event's seven values.
std::vector<std::string> EventMessageBundles()
{
    std::vector<std::string> events;
    for (uint32_t i = 0; i < 1100; i++)
    {
        std::string m;
        OscText(m, "/zelvan");
        OscText(m, ",siiiiii");
        OscText(m, "EVENT");
        for (uint32_t v : {7u, i, 3u, 4u, 5u, 6u})
            OscInt(m, v);
        events.push_back(m);
    }
    return {OscBundle(events)};
}

// 60 messages of a 1,000-byte text each.
std::vector<std::string> LargeMessageBundles()
{
    std::string m;
    OscText(m, "/large");
    OscText(m, ",s");
    OscText(m, std::string(1000, 'y'));
    return {OscBundle(std::vector<std::string>(60, m))};
}

const Flood kFloods[] = {
    {"TinyMessageBundlesAsTheSocketTakesThem", TinyMessageBundles, 5415, false, true, 20, 64},
    {"TinyMessageBundles", TinyMessageBundles, 5415, false, false, 10, 64},
    {"LargeRequests", LargeRequests, 1, true, false, 10, 256},
    {"EventMessageBundles", EventMessageBundles, 1100, true, false, 10, 64},
    {"LargeMessageBundles", LargeMessageBundles, 60, false, false, 10, 64},
};

class PlayerFlood : public ::testing::TestWithParam<Flood>
{
};

} // namespace

// One client floods the default project's remote control from a thread of its
// own: bundles of 5,415 tiny messages for 20 s as fast as the listener's
// socket takes them in (more messages than the frames' share hands on, and
// never more than the socket holds), and for 10 s as fast as one sender can
// send, bundles of tiny messages, 64 KB requests, bundles of EVENT messages or
// of large ones; a control surface sends a stream of 2,000 DATA datagrams a
// second beside it (each a bundle of two, so that a drop of one shows in the
// counts). Each flood goes on past its time until the listener has told a drop
// at its door (its bound filled; with a deadline), so that the show is judged
// under a flood that outruns it on any machine. The show goes on (its frame
// rate stays at least half the quiet one, as far as a 60 Hz screen shows
// frames, and its memory within bounds of the quiet figure), the listener
// drops whole datagrams only, and nothing is left unhandled at the end. Paced
// on the socket, the listener drops the flood's bundles only and the system
// drops nothing: the stream arrives whole. (That flood once came at 400
// bundles a second, a rate that a fast machine's frames might keep up with and
// a slow machine's receive thread might not.) As fast as one sender sends 64
// KB datagrams over loopback, the system drops a third of them or more before
// any reader takes them, whatever the reader does with them (one that only
// reads them takes two thirds); which ones is its draw, the stream's among
// them, and it tells how many. (Where the flood's datagrams are large, the
// room they leave at the bound holds some tens of milliseconds of the stream:
// a frame that comes later than that drops some of the stream there too.)
// Before, the frames waited for the listener's lock while the receive thread
// took a whole bundle apart under it: at full rate the show fell from 235 to
// 20 frames a second. (Before that, every frame took the whole queue, and the
// stream's datagrams were dropped with the bundles.) The remote control's
// receiver publishes every message on a DATAMESSAGES outlet here, as a show's
// receiver does for its scripts. (The frames are counted and the memory read
// as in the request flood.)
TEST_P(PlayerFlood, LeavesTheShowItsFrameRateAndDropsWholeDatagramsOnly)
{
    const Flood& kind = GetParam();
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start(
        [&]
        {
            const fs::path file = remote.run.work / "data/zelvanapioscin.cfg";
            const std::string text = ReadFile(file);
            const std::string outlet = zetest::Param("outlet", "OUTLET",
                                                     "<VAL>" + zetest::D("DATAMESSAGES") +
                                                         zetest::D("MESSAGES") + "</VAL>");
            WriteFile(file, std::regex_replace(text, std::regex("<CONFIGPARAMS>"),
                                               "<CONFIGPARAMS>" + outlet));
        }));
    PlayerRun& run = remote.run;
    const int requestPort = remote.requestPort;
    FrameCounter counter(run.work / "out.txt");
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    counter.Mark();
    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    const double quietRate = counter.RateSinceMark();
    ASSERT_GT(quietRate, 0.0) << run.Out();

    const std::vector<std::string> datagrams = kind.datagrams();
    for (const std::string& d : datagrams)
        ASSERT_LE(d.size(), 65507u);

    counter.Mark();
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::atomic<long> streamed{0};
    // What the listener tells from here on.
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    // Paced: a few datagrams at most wait in the socket's buffer.
    std::unique_ptr<SocketPacedFlood> paced;
    LoopbackSocket flooder;
    std::thread flood;
    if (kind.paced)
        paced = std::make_unique<SocketPacedFlood>(requestPort, datagrams, 512 << 10);
    else
        flood = std::thread(
            [&]
            {
                for (size_t i = 0; !stop; i++)
                    if (flooder.SendTo(requestPort, datagrams[i % datagrams.size()]))
                        sent++;
            });
    std::thread stream(
        [&]
        {
            auto next = Clock::now();
            while (!stop)
            {
                std::vector<std::string> faders;
                for (const char* fader : {"fader", "fader2"})
                {
                    std::string data;
                    OscText(data, "/zelvan");
                    OscText(data, ",ssi");
                    OscText(data, "DATA");
                    OscText(data, fader);
                    OscInt(data, static_cast<uint32_t>(streamed.load()));
                    faders.push_back(data);
                }
                if (remote.sender.SendTo(requestPort, OscBundle(faders)))
                    streamed++;
                next += std::chrono::microseconds(500);
                std::this_thread::sleep_until(next);
            }
        });
    // The flood's time, and on until the listener told a drop at its door.
    const auto floodStart = Clock::now();
    const auto floodTime = floodStart + std::chrono::seconds(kind.seconds);
    const auto floodDeadline = floodTime + std::chrono::seconds(60);
    bool atTheDoor = false;
    const long floodKB = PeakResidentKB(
        run, floodDeadline, quietKB + 1024 * 1024,
        [&]
        {
            counter.Look();
            remote.replies.Drain();
            atTheDoor = atTheDoor || log.Holds("held their bound");
        },
        [&] { return Clock::now() >= floodTime && atTheDoor; });
    const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
    stop = true;
    if (paced)
        paced->Stop();
    if (flood.joinable())
        flood.join();
    stream.join();
    if (paced)
        sent = paced->Sent();
    const double floodRate = counter.RateSinceMark();
    ASSERT_TRUE(run.Running()) << run.Err();

    // What waits is handed on within seconds; then the show ends.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const auto [dropped, messages] = DroppedAtTheBound(lines);
    const int system = CountLogged(lines, "the system dropped");
    // Of the datagrams dropped at the bound, those of the stream (two
    // messages each); a part left over would be no whole datagram.
    const long streamDropped = (kind.messages * dropped - messages) / (kind.messages - 2);
    const long partDropped = (kind.messages * dropped - messages) % (kind.messages - 2);

    const std::string figures =
        std::string(kind.name) + ": quiet: " + std::to_string(quietRate) + " fps, " +
        std::to_string(quietKB / 1024) + " MB; flood of " + std::to_string(floodSeconds) + " s, " +
        std::to_string(sent.load()) + " datagrams beside " + std::to_string(streamed.load()) +
        " DATA datagrams: " + std::to_string(floodRate) + " fps, up to " +
        std::to_string(floodKB / 1024) + " MB; dropped at the bound " + std::to_string(dropped) +
        " datagram(s) with " + std::to_string(messages) + " message(s) (" +
        std::to_string(streamDropped) + " of the stream); " + std::to_string(system) +
        " warning(s) of the system's drops";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_TRUE(atTheDoor) << "nothing dropped at the listener's door; " << figures;
    if (!kind.paced)
    {
        EXPECT_GT(sent.load(), 200 * kind.seconds) << figures;
    }
    EXPECT_GT(streamed.load(), 1000 * kind.seconds) << figures;
    EXPECT_GE(floodRate, std::min(quietRate, 60.0) / 2) << figures;
    EXPECT_LE(floodKB, quietKB + kind.memoryMB * 1024) << figures;
    // Only whole datagrams were dropped, and paced on the socket only the
    // flood's: the stream arrives whole.
    EXPECT_EQ(partDropped, 0) << figures;
    EXPECT_GE(streamDropped, 0) << figures;
    if (kind.paced)
    {
        EXPECT_EQ(streamDropped, 0) << figures;
        EXPECT_EQ(system, 0) << figures;
    }
    if (!kind.requests)
    {
        EXPECT_EQ(CountLogged(lines, "held their bound of 4 MB"), 0) << figures;
    }
    EXPECT_EQ(CountLogged(lines, "message(s) not handled"), 0) << figures;
}

INSTANTIATE_TEST_SUITE_P(Floods, PlayerFlood, ::testing::ValuesIn(kFloods),
                         [](const ::testing::TestParamInfo<Flood>& info)
                         { return std::string(info.param.name); });

// A show whose remote control is busy to its last frame ends cleanly, however
// it ends: its measured run's last frame, an interrupt, a termination or a
// hang-up (the terminal it runs in closed). A client asks it to save its
// project as fast as it can until the program is gone; the program exits
// with 0, its log counts the requests it did not run, and the project file
// is whole. Before, the requests still waiting were
// deleted after the plug-in that built them was unloaded (the program died of
// SIGSEGV in the console's destructor), and a hang-up killed it outright.
TEST_P(ShowEnding, UnderAStreamOfRequestsExitsWithZeroAndCountsWhatWasNotRun)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.Start({"-zel", kProject}, ending.signal == 0 ? "300" : "");
    const pid_t pid = run.Pid();

    // Saves of the project: each takes a frame's share or more, so that
    // requests wait in the console at every frame's end.
    const std::string request = ZelvanRequest({"consolesave"});
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread stream(
        [&]
        {
            while (!stop)
                if (sender.SendTo(requestPort, request))
                    sent++;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
    if (ending.signal != 0)
    {
        // Once it answers, it is in its frame loop with requests coming.
        const bool answered = WaitUntil(
            [&] {
                return !run.Running() ||
                       replies.ReceiveReply("consolesave", std::chrono::milliseconds(200));
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1));
        EXPECT_TRUE(answered && run.Running()) << run.Out();
        kill(pid, ending.signal);
    }
    const int code = run.Wait(300);
    stop = true;
    stream.join();

    EXPECT_EQ(code, 0) << run.Err();
    EXPECT_GT(sent.load(), 0);
    const std::vector<std::string> lines = LogLines(run);
    const long notRun = LoggedCount(lines, " request(s) not run, dropped at the end",
                                    "zeConsole::Finish > remote control: ");
    EXPECT_GT(notRun, 0) << "requests not run, of " << sent.load() << " sent";
    // The project saved last is whole.
    zeConfig project;
    EXPECT_EQ(project.LoadConfig((run.work / "data/console.zel").c_str()), 0);
    if (ending.signal == 0)
    {
        EXPECT_NE(run.Out().find("Measured run: frames: 300 "), std::string::npos);
    }
    if (ending.signal == SIGHUP)
    {
        EXPECT_EQ(CountLogged(lines, "zelvanplayer > hang-up signal (SIGHUP): the show ends"), 1);
    }
}

// Whatever ends the show, the log holds every line it was asked to write:
// 60 requests for an object the project does not have, each refused with the
// same error, come to 60 such errors in the log file, written or folded into
// a count, once the program has ended. Before, a hang-up killed the program
// with the counts of its folded lines still untold (2 of the 60 errors in
// the log).
TEST_P(ShowSignal, EveryRefusedRequestIsInTheLog)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.Start({"-zel", kProject});
    const std::string state = ZelvanRequest({"consolegetstate"});
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Out();

    // Paced, so that none waits long; the state asked after them comes
    // once they have all run.
    const std::string refused = ZelvanRequest({"valueset", "nosuchobject", "alpha", "0", "1"});
    for (int i = 0; i < 60; i++)
    {
        ASSERT_TRUE(sender.SendTo(requestPort, refused));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    replies.Drain();
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(500));
        },
        std::chrono::seconds(60), std::chrono::milliseconds(1)));
    kill(run.Pid(), ending.signal);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_EQ(CountLogged(LogLines(run), "fxObject not found for nosuchobject"), 60);
}

// A show whose standard output goes into a pipe ("zelvanplayersdl2 ... | tee
// show.txt") goes on when the pipe's reader goes (the terminal closed) and
// ends as any show does: exit code 0 and every line in the log, which says
// once, in each file, that standard output is closed. The reader goes once
// the project has started; refused requests then make the program write on.
// Before, the first line written after the reader went killed the program
// (SIGPIPE), its log cut short at "zeConsole::Init > ScriptExeInit.".
TEST_P(ShowSignal, WithItsOutputReaderGoneEndsWithZeroAndAWholeLog)
{
    const Ending ending = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = LoopbackSocket().Port();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    const std::string started = "zeConsole::Init > ScriptExeInit.";
    ASSERT_NE(run.ReadOutputUntil(started, std::chrono::seconds(120)).find(started),
              std::string::npos)
        << run.Err();
    run.CloseOutputReader();

    const std::string refused = ZelvanRequest({"valueset", "nosuchobject", "alpha", "0", "1"});
    const int requests = 20;
    for (int i = 0; i < requests; i++)
    {
        ASSERT_TRUE(sender.SendTo(requestPort, refused));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string state = ZelvanRequest({"consolegetstate"});
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return !run.Running() ||
                   replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(500));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)));
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), ending.signal);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    const std::string closed = "Warning! zeDebug > standard output is closed (Broken pipe)";
    EXPECT_EQ(CountLogged(lines, closed), 1);
    EXPECT_EQ(CountLogged(zetest::LogFileLines(
                              ReadFile(run.work / "bin/zelvanplayersdl2/zelvanerrors.txt")),
                          closed),
              1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), requests);
    EXPECT_EQ(CountLogged(lines, "zelvanplayer > hang-up signal (SIGHUP): the show ends"),
              ending.signal == SIGHUP ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(End, ShowEnding, ::testing::ValuesIn(kEndings), EndingName);
INSTANTIATE_TEST_SUITE_P(End, ShowSignal, ::testing::ValuesIn(kEndings + 1, std::end(kEndings)),
                         EndingName);

// Standard output into a pipe whose reader reads 3,000 bytes and then stops
// reading without closing it (a "| less" left on its first page, a terminal
// held with Ctrl-S), while refused requests write some 500 KB of log: every
// value set and "consoleget" is answered while the reader is stopped, and
// when it reads again it gets the count of the lines left out, which the
// log file has too with every refusal. Before, once some 64 KB had gone into
// the pipe, the frame loop waited in the write and the requests after it
// went unanswered. The same with a console script that prints a line and
// traces one every frame: before, its trace waited in the frame for the
// stopped reader, and 1 of 30 "consoleget" was answered.
class StoppedOutputReader : public ::testing::TestWithParam<bool>
{
};

TEST_P(StoppedOutputReader, HoldsUpNoRequest)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    if (GetParam())
    {
        ASSERT_TRUE(GiveConsoleScript(run, PrintingScript(1, 1)));
    }
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    ASSERT_GE(run.ReadOutput(3000, std::chrono::seconds(120)).size(), 3000u) << run.Err();
    // The reader stops here.
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Err();

    // Each refusal writes two lines of some 950 bytes (the label, then the
    // refusal naming it), none the same.
    const std::string pad(900, 'x');
    const int rounds = 30;
    const int refusals = 10;
    const std::string valueSet = ZelvanRequest({"valueset", "particles", "gravity", "0", "0.5"});
    const std::string consoleGet = ZelvanRequest({"consoleget"});
    int valueAnswers = 0;
    int consoleAnswers = 0;
    for (int r = 0; r < rounds && run.Running(); r++)
    {
        for (int i = 0; i < refusals; i++)
            sender.SendTo(
                requestPort,
                ZelvanRequest({"valueset", "nosuchobject" + std::to_string(r * refusals + i) + pad,
                               "alpha", "0", "1"}));
        const bool value = sender.SendTo(requestPort, valueSet) &&
                           replies.ReceiveReply("valueget", std::chrono::seconds(30));
        const bool console = sender.SendTo(requestPort, consoleGet) &&
                             replies.ReceiveReply("consoleget", std::chrono::seconds(30));
        valueAnswers += value ? 1 : 0;
        consoleAnswers += console ? 1 : 0;
        if (!value && !console)
            break;
    }
    EXPECT_EQ(valueAnswers, rounds);
    EXPECT_EQ(consoleAnswers, rounds);
    ASSERT_TRUE(run.Running()) << run.Err();

    // The reader reads again: the lines that waited, then, with the next
    // lines, the count of those left out.
    const std::string told = "(standard output was not read: ";
    const std::string another = ZelvanRequest({"valueset", "nosuchreader", "alpha", "0", "1"});
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, another);
            return run.ReadOutput(1 << 20, std::chrono::milliseconds(100)).find(told) !=
                   std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)));
    const std::string out = run.ReadOutput(1 << 20, std::chrono::milliseconds(100));
    const size_t at = out.find(told);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::atol(out.c_str() + at + told.size()), 0) << out.substr(at, 200);
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    EXPECT_GE(CountLogged(lines, told), 1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), rounds * refusals);
    if (GetParam())
    {
        EXPECT_NE(out.find("\nscript: traced "), std::string::npos);
    }
    // What the script printed stays out of the log.
    EXPECT_EQ(CountLogged(lines, "lua-print"), 0);
    EXPECT_EQ(CountLogged(lines, "traced "), 0);
}

static std::string StoppedOutputReaderName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithAScriptPrintingEveryFrame" : "LogLinesOnly";
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, StoppedOutputReader, ::testing::Values(false, true),
                         StoppedOutputReaderName);

// Ends the run with a termination signal, following its output (follow
// reads what comes within the time it is given) until it has ended; its exit
// code.
int EndFollowing(PlayerRun& run, const std::function<void(std::chrono::milliseconds)>& follow)
{
    kill(run.Pid(), SIGTERM);
    WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(20));
            return !run.Running();
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
    follow(std::chrono::milliseconds(100));
    return run.Wait(120);
}

// A console script's lines: a short print every tenth frame; or a print
// every fifth frame and a trace every seventh.
struct ScriptLines
{
    const char* name;
    int printEvery;
    int traceEvery;
    int pad;
};

const ScriptLines kScriptLines[] = {{"ShortPrints", 10, 0, 10}, {"PrintsAndTraces", 5, 7, 60}};

class ScriptOutput : public ::testing::TestWithParam<ScriptLines>
{
};

static std::string ScriptLinesName(const ::testing::TestParamInfo<ScriptLines>& info)
{
    return info.param.name;
}

// A console script prints (and traces) while a control surface's faders set
// a value 480 times a second (each setting writes a line of the log),
// standard output into a pipe read at once: every printed and traced line
// comes whole, none cut by a line of the log, none lost, in order, each
// within two seconds of the second it was printed in, while the show runs.
// Before, printed lines came cut in two with log lines inside them (36-69
// of 1,000), and short ones came only when 4 KB of them had been printed,
// or at the end (the C stream held them; a trace flushed it).
TEST_P(ScriptOutput, ComesWholeInOrderAndAtOnceAmongTheLogsLines)
{
    const ScriptLines lines = GetParam();
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    ASSERT_TRUE(
        GiveConsoleScript(run, PrintingScript(lines.printEvery, lines.traceEvery, lines.pad)));
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});

    // Each line read with the second it came in.
    std::vector<std::pair<std::string, std::time_t>> arrived;
    size_t taken = 0;
    int printed = 0;
    const auto follow = [&](std::chrono::milliseconds within)
    {
        const std::string& out = run.ReadOutput(1 << 20, within);
        const std::time_t now = std::time(nullptr);
        for (size_t end = out.find('\n', taken); end != std::string::npos;
             end = out.find('\n', taken))
        {
            arrived.emplace_back(out.substr(taken, end - taken), now);
            printed += arrived.back().first.find("lua-print") != std::string::npos ||
                               arrived.back().first.find("traced") != std::string::npos
                           ? 1
                           : 0;
            taken = end + 1;
        }
    };
    const std::string started = "zeConsole::Init > ScriptExeInit.";
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(100));
            return run.ReadOutput(0, std::chrono::milliseconds(0)).find(started) !=
                   std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Err();
    {
        Faders faders(sender, requestPort, Clock::now() + std::chrono::minutes(2));
        const auto least = Clock::now() + std::chrono::seconds(3);
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                follow(std::chrono::milliseconds(20));
                return printed >= 20 && Clock::now() >= least;
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1)));
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    const int beforeTheEnd = printed;
    EXPECT_EQ(EndFollowing(run, follow), 0) << run.Err();

    EXPECT_GE(beforeTheEnd, 20);
    const std::regex print("lua-print\t([0-9]+)\t([0-9]+)\tp{" + std::to_string(lines.pad) + "}");
    const std::regex trace("script: traced ([0-9]+) -- at \\.\\./\\.\\./data/console\\.lua\\(6\\)");
    std::vector<int> prints;
    std::vector<int> traces;
    int logged = 0;
    for (const auto& [line, at] : arrived)
    {
        std::smatch match;
        if (std::regex_match(line, match, print))
        {
            prints.push_back(std::stoi(match[1]));
            EXPECT_LE(at - std::stol(match[2]), 2) << line;
        }
        else if (std::regex_match(line, match, trace))
            traces.push_back(std::stoi(match[1]));
        else
        {
            EXPECT_EQ(line.find("lua-print"), std::string::npos) << line;
            EXPECT_EQ(line.find("traced"), std::string::npos) << line;
            logged += line.find("ZE_ACTION_VALUE_SET") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GT(logged, 0);
    for (const auto& [numbers, every] :
         {std::pair{&prints, lines.printEvery}, std::pair{&traces, lines.traceEvery}})
    {
        ASSERT_EQ(numbers->empty(), every == 0);
        for (size_t i = 0; i < numbers->size(); i++)
            EXPECT_EQ((*numbers)[i], (*numbers)[0] + static_cast<int>(i) * every);
    }
    EXPECT_EQ(CountLogged(LogLines(run), "lua-print"), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptOutput, ::testing::ValuesIn(kScriptLines),
                         ScriptLinesName);

// Where standard output goes: a pipe read at once, a terminal read at once,
// a regular file.
enum class Output
{
    Pipe,
    Terminal,
    File
};

class ScriptWrites : public ::testing::TestWithParam<Output>
{
};

static std::string OutputName(const ::testing::TestParamInfo<Output>& info)
{
    return info.param == Output::Pipe       ? "IntoAPipe"
           : info.param == Output::Terminal ? "IntoATerminal"
                                            : "IntoAFile";
}

// A console script writes a line in pieces every fifth frame, the first
// pieces with io.write (the C stream) and its end with print (the log's way
// to standard output): io.write("mix ", n, " at ", os.time(), ": ")
// print(n * 10); once the test asks for it (a file the script removes), it
// writes a prompt with io.write alone, "ready> ", and nothing more. Into a
// pipe or a terminal, every line comes whole and in order while the show
// runs, within two seconds of the second it was written in, and the prompt
// within a second of being written; into a file, every line and the prompt
// are there at the end. Before, into a pipe or a terminal, what io.write
// wrote waited in the C stream's buffer and never came: only the values
// came, each on a line of its own.
TEST_P(ScriptWrites, ComeWholeAndInOrderHoweverTheyAreWritten)
{
    const Output output = GetParam();
    const bool live = output != Output::File;
    PlayerRun run;
    ASSERT_TRUE(GiveConsoleScript(run,
                                  "local frame = 0\n"
                                  "local prompted = false\n"
                                  "function this:Init() return 0 end\n"
                                  "function this:Run()\n"
                                  "  frame = frame + 1\n"
                                  "  if prompted then return 0 end\n"
                                  "  if os.remove(\"prompt-now\") then\n"
                                  "    io.write(\"ready> \")\n"
                                  "    prompted = true\n"
                                  "  elseif frame % 5 == 0 then\n"
                                  "    io.write(\"mix \", frame, \" at \", os.time(), \": \")\n"
                                  "    print(frame * 10)\n"
                                  "  end\n"
                                  "  return 0\n"
                                  "end\n"));
    run.outputIntoPipe = output == Output::Pipe;
    run.outputIntoTerminal = output == Output::Terminal;
    run.Start({"-zel", kProject});

    // What came so far, and each whole line with when it came (a
    // terminal's line ends as "\n").
    std::string out;
    std::vector<std::pair<std::string, double>> arrived;
    size_t taken = 0;
    const auto follow = [&](std::chrono::milliseconds within)
    {
        out = live ? run.ReadOutput(1 << 20, within) : run.Out();
        if (!live)
            std::this_thread::sleep_for(within);
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        for (size_t end = out.find('\n', taken); end != std::string::npos;
             end = out.find('\n', taken))
        {
            std::string line = out.substr(taken, end - taken);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            arrived.emplace_back(line, now);
            taken = end + 1;
        }
    };
    const auto mixes = [&]
    {
        return std::count_if(arrived.begin(), arrived.end(),
                             [](const auto& a) { return a.first.compare(0, 4, "mix ") == 0; });
    };
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(20));
            return mixes() >= 30;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << out << run.Err();

    // The prompt: written once the script has removed the file.
    const fs::path ask = run.work / "bin/zelvanplayersdl2/prompt-now";
    WriteFile(ask, "");
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            follow(std::chrono::milliseconds(1));
            return !fs::exists(ask);
        },
        std::chrono::seconds(120), std::chrono::milliseconds(0)));
    const auto written = Clock::now();
    const std::string prompt = "ready> ";
    if (live)
    {
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                follow(std::chrono::milliseconds(1));
                return out.find(prompt) != std::string::npos;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(0)))
            << out.substr(out.size() - std::min<size_t>(out.size(), 500));
        const double waited = std::chrono::duration<double>(Clock::now() - written).count();
        EXPECT_LE(waited, 1.0) << "the prompt came " << waited << " s after it was written";
    }
    const size_t beforeTheEnd = arrived.size();
    ASSERT_TRUE(run.Running()) << run.Err();
    EXPECT_EQ(EndFollowing(run, follow), 0) << run.Err();

    // Every line in pieces whole, in order, the value its own; none of its
    // pieces on a line of another.
    const std::regex mix("mix ([0-9]+) at ([0-9]+): ([0-9]+)");
    std::vector<int> frames;
    for (size_t i = 0; i < arrived.size(); i++)
    {
        const auto& [line, at] = arrived[i];
        std::smatch match;
        if (std::regex_match(line, match, mix))
        {
            frames.push_back(std::stoi(match[1]));
            EXPECT_EQ(std::stol(match[3]), 10L * frames.back()) << line;
            if (live)
            {
                EXPECT_LT(i, beforeTheEnd) << line << " came at the end";
                EXPECT_LE(at - std::stod(match[2]), 2.0) << line;
            }
        }
        else
        {
            EXPECT_EQ(line.find("mix "), std::string::npos) << line;
            EXPECT_FALSE(std::regex_match(line, std::regex("[0-9]+"))) << line;
        }
    }
    ASSERT_GE(frames.size(), 30u);
    for (size_t i = 1; i < frames.size(); i++)
        EXPECT_EQ(frames[i], frames[i - 1] + 5) << "after mix " << frames[i - 1];
    // The prompt once, after the last of them.
    const size_t at = out.find(prompt);
    ASSERT_NE(at, std::string::npos) << out.substr(out.size() - std::min<size_t>(out.size(), 500));
    EXPECT_EQ(out.find(prompt, at + 1), std::string::npos);
    EXPECT_GT(at, out.rfind("mix "));
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptWrites,
                         ::testing::Values(Output::Pipe, Output::Terminal, Output::File),
                         OutputName);

class ScriptChild : public ::testing::TestWithParam<Output>
{
};

// A console script starts a child in the background when the show starts,
// os.execute("(echo one; ...; echo two; echo lived >&2) &"); the child
// writes "one", waits until the test has seen the show end (a file the test
// removes), then writes "two" to standard output and "lived" to standard
// error. The show ends without waiting for it; the child runs to its end,
// and what it wrote after the show reaches standard output (a pipe read at
// once, or a file), after "one"; the pipe ends when the child does. Before,
// into a pipe, the child's next write after the end met a pipe nobody read
// and killed it: "two" and "lived" never came.
TEST_P(ScriptChild, OutlivesTheShowAndWritesOnWhereStandardOutputGoes)
{
    const Output output = GetParam();
    PlayerRun run;
    const fs::path hold = run.work / "bin/zelvanplayersdl2/hold";
    WriteFile(hold, "");
    ASSERT_TRUE(GiveConsoleScript(
        run, "function this:Init()\n"
             "  os.execute(\"(echo one; while [ -e hold ]; do sleep 0.05; done; echo two; "
             "echo lived >&2) &\")\n"
             "  return 0\n"
             "end\n"
             "function this:Run() return 0 end\n"));
    run.outputIntoPipe = output == Output::Pipe;
    run.Start({"-zel", kProject});
    const auto out = [&]
    {
        return output == Output::Pipe ? run.ReadOutput(1 << 20, std::chrono::milliseconds(20))
                                      : run.Out();
    };
    ASSERT_TRUE(WaitUntil([&] { return out().find("\none\n") != std::string::npos; },
                          std::chrono::seconds(120)))
        << out() << run.Err();
    ASSERT_TRUE(run.Running()) << run.Err();

    kill(run.Pid(), SIGTERM);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            out();
            return !run.Running();
        },
        std::chrono::seconds(120)));
    EXPECT_EQ(run.Wait(1), 0) << run.Err();
    EXPECT_EQ(out().find("\ntwo\n"), std::string::npos)
        << "the child went on before the show ended";

    fs::remove(hold);
    EXPECT_TRUE(WaitUntil([&] { return out().find("\ntwo\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << out();
    EXPECT_TRUE(WaitUntil([&] { return run.Err().find("lived\n") != std::string::npos; },
                          std::chrono::seconds(60)))
        << run.Err();
    const std::string all = out();
    EXPECT_LT(all.find("\none\n"), all.find("\ntwo\n"));
    if (output == Output::Pipe)
    {
        EXPECT_TRUE(run.OutputEnds(std::chrono::seconds(60)))
            << "standard output's pipe did not end with the child";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ScriptChild, ::testing::Values(Output::Pipe, Output::File),
                         OutputName);

// Standard output into /dev/full, which refuses every write (ENOSPC) while
// refused requests write on (ten at a time, each ten in the log before
// the next, so that the listener takes them all): the log says once that standard output failed,
// and why, and keeps every line. Before, every line brought a line
// "(standard output was not read: 1 lines of the log not shown; ...)"
// (3,215 to 5,159 of them for 3,000 requests).
TEST(PlayerProgram, AStandardOutputThatRefusesWritesIsToldOnce)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    ASSERT_TRUE(GiveConsoleScript(run, PrintingScript(1, 1)));
    run.outputPath = "/dev/full";
    run.Start({"-zel", kProject});
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Err();
    const int requests = 500;
    for (int i = 0; i < requests; i++)
    {
        const std::string name = "nosuchobject" + std::to_string(i);
        ASSERT_TRUE(
            sender.SendTo(requestPort, ZelvanRequest({"valueset", name, "alpha", "0", "1"})));
        if (i % 10 == 9)
        {
            ASSERT_TRUE(WaitUntil(
                [&]
                {
                    return ReadFile(run.work / "bin/zelvanplayersdl2/zelvanlog.txt")
                               .find("for " + name + "\n") != std::string::npos;
                },
                std::chrono::seconds(60), std::chrono::milliseconds(5)));
        }
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "Warning! zeDebug > standard output failed (No space left on "
                                 "device): the log goes on in its files only"),
              1);
    EXPECT_EQ(CountLogged(lines, "standard output"), 1);
    EXPECT_EQ(CountLogged(lines, "fxObject not found for nosuchobject"), requests);
    EXPECT_EQ(CountLogged(lines, "lua-print"), 0);
}

// A show started to ignore hang-ups (nohup) goes on when its terminal closes,
// and still ends cleanly on a termination signal.
TEST(PlayerProgram, AShowStartedUnderNohupGoesOnAfterAHangUp)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    // The program takes the ignored hang-up from the test, as from nohup.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &before);
    run.Start({"-zel", kProject});
    sigaction(SIGHUP, &before, nullptr);

    const std::string state = ZelvanRequest({"consolegetstate"});
    const auto answers = [&]
    {
        return WaitUntil(
            [&]
            {
                sender.SendTo(requestPort, state);
                return !run.Running() ||
                       replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(answers() && run.Running()) << run.Out();
    kill(run.Pid(), SIGHUP);
    replies.Drain();
    EXPECT_TRUE(answers() && run.Running());
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_EQ(CountLogged(LogLines(run), "hang-up signal"), 0);
}

// Requests the player refuses, as a remote client may send them. A label
// holding a line feed, a forged line and a terminal code (sent by liblo's
// oscsend, when it is there) is written on one line, escaped, in every
// target. A cycle of refusals over 140 unknown labels (280 lines of the log,
// more than a table of a fixed 256 recent lines held) is written twice a
// line and then counted: the log grows by kilobytes, not by a line a
// request.
TEST(PlayerProgram, RefusedRequestsNeitherForgeLogLinesNorFillTheLog)
{
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", requestPort, replies.Port()));
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    run.Start({"-zel", kProject}, "1000000000");
    const Window window = x.WaitFor(kProject, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    const std::string state = ZelvanRequest({"consolegetstate"});
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort, state);
            return replies.ReceiveReply("consolegetstate", std::chrono::milliseconds(200));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Out();

    const std::string forged = "river\\nError! forged line\\x1b[2J";
    if (!Shell("command -v oscsend").empty())
        Shell("oscsend 127.0.0.1 " + std::to_string(requestPort) +
              " /zelvan sssss valueset \"$(printf 'river\\nError! forged line\\033[2J')\" images 0 "
              "x.png");
    else
        sender.SendTo(requestPort, ZelvanRequest({"valueset", "river\nError! forged line\x1b[2J",
                                                  "images", "0", "x.png"}));

    // 20 rounds at 600 requests a second; a last request marks the end.
    const int labels = 140;
    const int requests = labels * 20;
    const auto start = Clock::now();
    for (int i = 0; i < requests; i++)
    {
        sender.SendTo(requestPort,
                      ZelvanRequest({"valueset", "nosuchlabel" + std::to_string(i % labels),
                                     "alpha", "0", "1"}));
        std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / 600));
    }
    const fs::path folder = run.work / "bin/zelvanplayersdl2";
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            sender.SendTo(requestPort,
                          ZelvanRequest({"valueset", "endofcycle", "alpha", "0", "1"}));
            return ReadFile(folder / "zelvanlog.txt").find("endofcycle") != std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(500)));

    for (const fs::path& file :
         {folder / "zelvanlog.txt", folder / "zelvanerrors.txt", fs::path(run.work / "out.txt")})
    {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.find("\nError! forged line"), std::string::npos);
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
        EXPECT_NE(text.find(forged), std::string::npos);
        // Each line of the cycle is written a few times at most (a loaded
        // machine may hold a frame's requests past the second in which a
        // line comes back), never once a request (20 times a line).
        std::set<std::string> distinct;
        size_t written = 0;
        size_t from = 0;
        for (size_t end = text.find('\n'); end != std::string::npos;
             from = end + 1, end = text.find('\n', from))
        {
            const std::string line = text.substr(from, end - from);
            if (line.find("nosuchlabel") != std::string::npos)
            {
                distinct.insert(line);
                written++;
            }
        }
        // Standard output may have been left some of them (its bound).
        if (file.filename() != "out.txt")
        {
            EXPECT_GE(distinct.size(), static_cast<size_t>(labels));
        }
        EXPECT_LE(distinct.size(), static_cast<size_t>(4 * labels));
        EXPECT_LE(written, 8 * distinct.size()) << distinct.size() << " lines";
    }

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// What a performer sends from a control surface lands whole and in order on
// the real player: 40 fader moves right after a save (the save is slow), a
// cue of 1,000 small settings of 8 parameters, and 50 picture changes at
// once. Before, the console kept 32 requests waiting and dropped the rest,
// and the listener handed on 16 a frame: 32 of the 40 were applied, about
// half the cue, 33 of the pictures. The deadlines are generous (a loaded
// machine, a sanitizer); the figures (seconds from the last request sent to
// its reply) are printed, and measured in the console benchmark.
TEST(PlayerProgram, CuesFromAControlSurfaceAreAppliedWholeAndInOrder)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    remote.replies.Drain();
    std::string figures;
    const auto since = [](Clock::time_point t)
    { return std::to_string(std::chrono::duration<double>(Clock::now() - t).count()); };

    // Each burst is sent from a thread of its own while the replies are read
    // here; the deadline runs from the last request sent.
    Clock::time_point sent;

    // A save, then 40 moves of one fader: every one applied, in order.
    {
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                remote.Send(ZelvanRequest({"consolesave"}));
                for (int i = 0; i < 40; i++)
                    remote.Send(
                        ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all)
            { return RepliedValues(all, "alpha").size() >= 40; },
            std::chrono::seconds(60));
        figures += "save and 40: last after " + since(sent) + " s; ";
        EXPECT_EQ(Replies(got, "consolesave"), 1u) << remote.replies.DropNote();
        std::vector<std::string> expected;
        for (int i = 0; i < 40; i++)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(RepliedValues(got, "alpha"), expected) << remote.replies.DropNote();
    }

    // A cue of 1,000 settings of 8 parameters: all applied, in order, each
    // parameter at its cue value.
    {
        const char* const params[] = {"alpha",   "sizex",     "sizey",  "sizez",
                                      "gravity", "viscosity", "maxage", "fadein"};
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                for (int i = 0; i < 1000; i++)
                    remote.Send(ZelvanRequest(
                        {"valueset", "particles", params[i % 8], "0", std::to_string(1000 + i)}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all) { return Replies(all, "valueget") >= 1000; },
            std::chrono::seconds(60));
        figures += "cue of 1000: last after " + since(sent) + " s; ";
        EXPECT_EQ(Replies(got, "valueget"), 1000u) << remote.replies.DropNote();
        for (int p = 0; p < 8; p++)
        {
            std::vector<std::string> expected;
            for (int i = p; i < 1000; i += 8)
                expected.push_back(std::to_string(1000 + i));
            EXPECT_EQ(RepliedValues(got, params[p]), expected)
                << params[p] << "; " << remote.replies.DropNote();
        }
    }

    // 50 picture changes at once: all applied, the last one stays.
    {
        const char* const pictures[] = {"icons/play32.png", "icons/pause32.png",
                                        "icons/joystick32.png", "icons/screenshot32.png"};
        std::vector<std::string> expected;
        for (int i = 0; i < 50; i++)
            expected.push_back(pictures[i % 4]);
        const std::vector<std::string> got = remote.replies.ReceiveWhileSending(
            [&]
            {
                for (const std::string& picture : expected)
                    remote.Send(ZelvanRequest({"valueset", "particles", "texture", "0", picture}));
                sent = Clock::now();
            },
            [](const std::vector<std::string>& all)
            { return RepliedValues(all, "texture").size() >= 50; },
            std::chrono::seconds(60));
        figures += "50 pictures: last after " + since(sent) + " s";
        EXPECT_EQ(RepliedValues(got, "texture"), expected) << remote.replies.DropNote();
    }
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    const std::string log = ReadFile(remote.run.work / "bin/zelvanplayersdl2/zelvanlog.txt");
    EXPECT_EQ(log.find("held their bound"), std::string::npos);
    EXPECT_EQ(log.find("the system dropped"), std::string::npos);

    remote.x.Close(remote.window);
    EXPECT_EQ(remote.run.Wait(60), 0) << remote.run.Err();
}

namespace
{

// How many of the datagrams that come within the time carry the OSC text of
// `word` (a reply's action).
int CountReplies(LoopbackSocket& socket, const std::string& word, std::chrono::milliseconds within)
{
    std::string text;
    OscText(text, word);
    int count = 0;
    const auto end = Clock::now() + within;
    for (;;)
    {
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
        const std::string datagram = socket.Receive(left);
        if (datagram.empty() && Clock::now() >= end)
            return count;
        if (datagram.find(text) != std::string::npos)
            count++;
    }
}

} // namespace

// Eight faders of a control surface set the default project's "gravity" (a
// FUNCTION parameter of its particles) 60 times a second each for 30 s: the
// player's memory stays within 16 MB of its quiet figure, and the last value
// set arrives. Before, every value set kept the function built for its text
// until the project ended, some 9 KB a request: over 130 MB in these 30 s.
// Requests beyond the console's queue may be dropped; that does not matter
// here.
TEST(PlayerProgram, FadersOnAFunctionParameterLeaveTheMemoryFlat)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    XConnection& x = remote.x;
    const Window window = remote.window;
    const pid_t pid = run.Pid();

    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));

    const auto fadersEnd = Clock::now() + std::chrono::seconds(30);
    Faders faders(sender, requestPort, fadersEnd);
    // The replies are not looked at: they are read so that none waits.
    const long fadersKB =
        PeakResidentKB(run, fadersEnd, quietKB + 1024 * 1024, [&] { replies.Drain(); });
    faders.Stop();
    const long sent = faders.Sent();
    ASSERT_TRUE(run.Running()) << run.Err();

    // The last value set arrives: sent until its reply comes.
    replies.Drain();
    const std::string last = "0.054321";
    const bool arrived = SendUntilReplied(
        sender, requestPort, replies,
        ZelvanRequest({"valueset", "particles", "gravity", "0", last}), "'v':'" + last + "'");
    const long afterKB = ResidentKB(pid);

    const std::string figures = "quiet: " + std::to_string(quietKB / 1024) + " MB; " +
                                std::to_string(sent) + " requests in 30 s: up to " +
                                std::to_string(fadersKB / 1024) + " MB; after them " +
                                std::to_string(afterKB / 1024) + " MB";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GT(sent, 8 * 60 * 25) << figures;
    EXPECT_LE(fadersKB, quietKB + 16 * 1024) << figures;
    EXPECT_LE(afterKB, quietKB + 16 * 1024) << figures;
    EXPECT_TRUE(arrived) << figures;

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The same eight faders for 20 s while the console records a session: each
// value set is a key. The player's memory grows by at most 32 MB while it
// records, and stays so once the take is stopped (which saves it and renders
// it) and back to live; the saved take holds a key for each value set that
// arrived. Before, a key took some 12.5 KB and kept it: 20 s took 120 MB and
// more, and the save added its own copy of the keys.
TEST(PlayerProgram, FadersRecordedIntoASessionTakeLittleMemory)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    LoopbackSocket& replies = remote.replies;
    LoopbackSocket& sender = remote.sender;
    const int requestPort = remote.requestPort;
    const std::string record = ZelvanRequest({"consolerecordsession"});
    const std::string file = run.work / "data/sesion.zes";

    const long quietKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(SendUntilReplied(sender, requestPort, replies, record, "consolerecordsession"));

    const auto fadersEnd = Clock::now() + std::chrono::seconds(20);
    Faders faders(sender, requestPort, fadersEnd);
    const long recordingKB =
        PeakResidentKB(run, fadersEnd, quietKB + 1024 * 1024, [&] { replies.Drain(); });
    faders.Stop();
    const long sent = faders.Sent();
    ASSERT_TRUE(run.Running()) << run.Err();

    // Stopped: the take is saved, then rendered until the render is stopped
    // in its turn.
    replies.Drain();
    ASSERT_TRUE(SendUntilReplied(sender, requestPort, replies, record, "consolerecordsession"));
    int keys = 0;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            const std::string text = ReadFile(file);
            keys = 0;
            for (size_t p = text.find("<zeDataSessionKey "); p != std::string::npos;
                 p = text.find("<zeDataSessionKey ", p + 1))
                keys++;
            return keys > 8 * 60 * 10;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(200)));
    const long savedKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(3));
    replies.Drain();
    ASSERT_TRUE(SendUntilReplied(sender, requestPort, replies, record, "consolerecordsession"));
    const long afterKB = PeakResidentKB(run, Clock::now() + std::chrono::seconds(2));

    const std::string figures =
        "quiet: " + std::to_string(quietKB / 1024) + " MB; " + std::to_string(sent) +
        " requests in 20 s, " + std::to_string(keys) + " keys: up to " +
        std::to_string(recordingKB / 1024) + " MB recording, " + std::to_string(savedKB / 1024) +
        " MB saved and rendering, " + std::to_string(afterKB / 1024) + " MB after";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_LE(keys, sent) << figures;
    EXPECT_LE(recordingKB, quietKB + 32 * 1024) << figures;
    EXPECT_LE(savedKB, quietKB + 32 * 1024) << figures;
    EXPECT_LE(afterKB, quietKB + 32 * 1024) << figures;

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

// The TUIO devices sample under one finger of an outside sender (liblo, on
// the sample's port 7773): the receiver keeps one cursor from the finger's
// touch to its lift, and the sample's sender forwards the touches to another
// address (3333), one cursor there too. Before, the sample's sender sent
// them back to its own receiver, which took them for a second sender's
// cursors and forwarded them again: 128 cursors added in 3 s of one finger.
TEST(PlayerProgram, TheTuioDevicesSampleKeepsOneCursorForAFingerAndForwardsIt)
{
    LibloTuioSender tuio("7773");
    if (!tuio.ok())
        GTEST_SKIP() << "liblo not installed";
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    LoopbackSocket forwarded(3333);
    ASSERT_TRUE(forwarded.Bound());
    PlayerRun run;
    // The receiver's lines name every cursor it adds and removes.
    const fs::path receiver = run.work / "data/samples/tuiodevices/tuioin.cfg";
    WriteFile(receiver,
              std::regex_replace(ReadFile(receiver),
                                 std::regex("(<PARAM name=\"verbose\" type=\"NUM\">\\s*<VAL><D "
                                            "type=\"INT\">)0"),
                                 "$011"));
    run.Start({"-zel", "../../data/samples/tuiodevices/tuiodevices.zel"});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();

    std::set<int32_t> sessions;
    int frames = 0;
    const auto take = [&]
    {
        for (std::string d = forwarded.Receive(std::chrono::milliseconds(0)); !d.empty();
             d = forwarded.Receive(std::chrono::milliseconds(0)))
        {
            std::vector<zetest::OscMessage> messages;
            if (!zetest::DecodeBundle(d, messages))
                continue;
            frames++;
            for (const zetest::OscMessage& m : messages)
                if (m.address == "/tuio/2Dcur" && m.args.size() > 1 && m.args[0].s == "set")
                    sessions.insert(m.args[1].i);
        }
    };
    for (int i = 0; i < 180; i++)
    {
        tuio.Frame(700, 0.2f + 0.001f * static_cast<float>(i), 0.3f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        take();
    }
    const auto lifted = [&]
    {
        take();
        return CountLogged(LogLines(run), "Remove Cursor id: ") > 0;
    };
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            tuio.Frame(-1, 0, 0);
            return lifted();
        },
        std::chrono::seconds(60), std::chrono::milliseconds(50)));
    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "Add Cursor: "), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, "Remove Cursor id: 0 session id: 700"), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, "sends its touches to"), 0);
    EXPECT_GT(frames, 0) << "nothing was forwarded to 3333";
    EXPECT_EQ(sessions.size(), 1u) << "cursors forwarded: " << sessions.size();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
}

// The OSC devices sample has a remote control of its own besides the
// console's: its receiver takes requests on port 7774 and its sender sends
// the replies to port 7775. One "valueset" is answered once on each reply
// port, and then all is quiet for 20 s, the memory flat; a request to the
// sample's own receiver is answered the same way. Before, the sample's
// sender sent the replies to its own receiver, which ran each as a request:
// one "valueset" set off replies without end, its memory growing. (The
// memory is not judged under a sanitizer.)
TEST(PlayerProgram, TheOscDevicesSampleAnswersARequestOnceAndThenIsQuiet)
{
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    const std::string project = "../../data/samples/oscdevices/oscdevices.zel";
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sampleReplies(7775);
    ASSERT_TRUE(sampleReplies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(
        MoveRemoteControl(run, run.work / "data/samples/oscdevices", requestPort, replies.Port()));
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    run.Start({"-zel", project});
    const Window window = x.WaitFor(project, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    const pid_t pid = run.Pid();
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Out();

    for (const int port : {requestPort, 7774})
    {
        SCOPED_TRACE(port);
        replies.Drain();
        sampleReplies.Drain();
        sender.SendTo(port, ZelvanRequest({"valueset", "swarm", "gravity", "0", "0.5"}));
        ASSERT_TRUE(replies.ReceiveReply("valueget", std::chrono::seconds(30))) << run.Out();
        const long startKB = ResidentKB(pid);
        // The reply to the sample's port left in the same frame.
        int apiReplies = 0;
        int sampleCount = CountReplies(sampleReplies, "valueget", std::chrono::seconds(2));
        long mostKB = startKB;
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end && run.Running())
        {
            apiReplies += CountReplies(replies, "valueget", std::chrono::milliseconds(100));
            sampleCount += CountReplies(sampleReplies, "valueget", std::chrono::milliseconds(0));
            mostKB = std::max(mostKB, ResidentKB(pid));
        }
        const std::string figures = "after the reply: " + std::to_string(startKB / 1024) +
                                    " MB, up to " + std::to_string(mostKB / 1024) +
                                    " MB in 20 s; further replies: " + std::to_string(apiReplies) +
                                    "; replies to 7775: " + std::to_string(sampleCount);
        std::cout << figures << std::endl;
        EXPECT_EQ(apiReplies, 0) << figures;
        EXPECT_EQ(sampleCount, 1) << figures << "; " << sampleReplies.DropNote();
        // A sanitizer's allocator keeps what is freed for a while: its
        // figure grows with the show.
        if (!kSanitized)
        {
            EXPECT_LE(mostKB, startKB + 16 * 1024) << figures;
        }
    }

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

namespace
{

// Whether the file holds a whole JPEG picture: its first and its last marker.
bool WholeJpeg(const fs::path& file)
{
    const std::string bytes = ReadFile(file);
    return bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 &&
           bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

// The names in the folder that hold part, sorted.
std::vector<std::string> NamesWith(const fs::path& folder, const std::string& part)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.find(part) != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

char ProcessState(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

// liblo's oscdump listening on a port, its lines in a file.
class OscDump
{
public:
    OscDump(int port, const fs::path& out) : m_Port(port), m_Out(out)
    {
        m_Pid = fork();
        if (m_Pid == 0)
        {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            const std::string word = std::to_string(port);
            execlp("oscdump", "oscdump", "-L", word.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~OscDump() { Stop(); }
    OscDump(const OscDump&) = delete;
    OscDump& operator=(const OscDump&) = delete;

    // Whether it holds its port (a socket of ours can take it no more).
    bool Listening() const { return m_Pid > 0 && !LoopbackSocket(m_Port).Bound(); }
    // The lines it printed that hold `word`.
    int Lines(const std::string& word) const
    {
        std::istringstream lines(ReadFile(m_Out));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(word) != std::string::npos ? 1 : 0;
        return count;
    }
    // Ends it: its port is closed again.
    void Stop()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    int m_Port;
    fs::path m_Out;
    pid_t m_Pid = -1;
};

// Sends "valueset" requests to the default project's remote control, one at a
// time, until the reply to one came back unheard: nobody listened on the
// reply port, and its answer is pending on the reply sender's socket.
bool ReplyUnheard(LoopbackSocket& sender)
{
    const std::string set = ZelvanRequest({"valueset", "particles", "alpha", "0", "0.5"});
    return WaitUntil(
        [&]
        {
            const long before = PortUnreachables();
            sender.SendTo(3334, set);
            return WaitUntil([&] { return PortUnreachables() > before; }, std::chrono::seconds(5),
                             std::chrono::milliseconds(10));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
}

} // namespace

// A render killed (SIGKILL) while it writes a frame leaves every frame whole
// and the frame it was writing as "NAME.tmp.PID.N" beside them; the next
// start of the project removes that file, with a line, and nothing else.
// Before, it stayed for ever: only a render into the same folder removed
// it, and each render takes the next free folder. The player is stopped
// whenever a temporary frame shows, and killed when it is still there.
TEST(PlayerProgram, TheNextStartRemovesTheFrameAKilledRenderWasWriting)
{
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.Start());
    PlayerRun& run = remote.run;
    const pid_t pid = run.Pid();
    const fs::path folder = run.work / "data/temp_render";
    remote.Send(ZelvanRequest({"consolerendersession", "JPGGOOD"}));

    std::string leftover;
    const bool caught = WaitUntil(
        [&]
        {
            if (!run.Running())
                return true;
            // A few frames first, then the next one under way.
            const std::vector<std::string> named = NamesWith(folder, "frame_");
            if (named.size() < 4 || NamesWith(folder, ".tmp.").empty())
                return false;
            kill(pid, SIGSTOP);
            if (!WaitUntil([&] { return ProcessState(pid) == 'T'; }, std::chrono::seconds(30),
                           std::chrono::milliseconds(1)))
                return false;
            const std::vector<std::string> writing = NamesWith(folder, ".tmp.");
            if (writing.size() == 1)
            {
                leftover = writing[0];
                kill(pid, SIGKILL);
                return true;
            }
            kill(pid, SIGCONT);
            return false;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
    ASSERT_TRUE(caught && !leftover.empty()) << run.Out();
    EXPECT_EQ(run.Wait(60), -1);
    const std::string prefix = ".jpg.tmp." + std::to_string(pid) + ".";
    EXPECT_NE(leftover.find(prefix), std::string::npos) << leftover;
    const std::vector<std::string> frames = NamesWith(folder, "frame_");
    ASSERT_GE(frames.size(), 2u);
    for (const std::string& name : frames)
        if (name != leftover)
        {
            EXPECT_TRUE(WholeJpeg(folder / name)) << name;
        }

    // The project starts again and plays a few frames: the killed render's
    // file goes, with a line, and every frame stays.
    run.Start({"-zel", kProject}, "30");
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    EXPECT_TRUE(Logged(LogLines(run),
                       "zeDataManager::Init > removed the temporary file of an ended render: "))
        << run.Out();
    EXPECT_TRUE(Logged(LogLines(run), "/temp_render/" + leftover));
    // The player's data folder is its project's folder, which ends in a
    // slash: the line names it once.
    EXPECT_FALSE(Logged(LogLines(run), "//temp_render/"));
    EXPECT_TRUE(NamesWith(folder, ".tmp.").empty());
    std::vector<std::string> whole = frames;
    whole.erase(std::remove(whole.begin(), whole.end(), leftover), whole.end());
    EXPECT_EQ(NamesWith(folder, "frame_"), whole);
}

// The README's own example, in its order: the player running, then
// "oscdump 3335 &", then "oscsend 127.0.0.1 3334 /zelvan s consoleget". The
// reply to a request before anyone listened came back unheard; the first
// "consoleget" is still answered, once. Then, after another reply nobody
// heard, a "consolesave" is answered to another listener. That nobody
// listened is told in a plain line, never in a warning; nothing is told as
// not reached nor as not sent. Before, the reply
// sender's socket kept the unheard reply's answer as a pending error and the
// next send failed with it: the first consoleget got no reply (replies after
// the 1st, 2nd and 3rd request: 0, 1, 2), nor the consolesave after an
// unheard valueset.
TEST(PlayerProgram, TheFirstRequestAfterAListenerStartsIsAnswered)
{
    if (Shell("command -v oscdump").empty() || Shell("command -v oscsend").empty())
        GTEST_SKIP() << "liblo's oscdump and oscsend are not installed";
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    ASSERT_GE(PortUnreachables(), 0);
    PlayerRun run;
    run.Start({"-zel", kProject});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();
    LoopbackSocket sender;
    ASSERT_TRUE(ReplyUnheard(sender)) << run.Out();

    {
        OscDump dump(3335, run.work / "oscdump.txt");
        ASSERT_TRUE(WaitUntil([&] { return dump.Listening(); }, std::chrono::seconds(30)));
        Shell("oscsend 127.0.0.1 3334 /zelvan s consoleget");
        EXPECT_TRUE(
            WaitUntil([&] { return dump.Lines("consoleget") > 0; }, std::chrono::seconds(30)))
            << ReadFile(run.work / "oscdump.txt");
        EXPECT_EQ(dump.Lines("consoleget"), 1);
    }

    ASSERT_TRUE(ReplyUnheard(sender)) << run.Out();
    LoopbackSocket listener(3335);
    ASSERT_TRUE(listener.Bound());
    sender.SendTo(3334, ZelvanRequest({"consolesave"}));
    EXPECT_TRUE(listener.ReceiveReply("consolesave", std::chrono::seconds(30)));

    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    // Nothing was dropped unsent: each datagram refused for an earlier one's
    // answer went when sent again. The replies nobody heard were lost, and
    // that nobody listened is told (once, or once more when the dump had
    // listened long enough in between), in a plain line.
    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "could not be sent"), 0);
    EXPECT_EQ(CountLogged(lines, "127.0.0.1:3335 not reached: "), 0);
    const std::string nobody = "zeOscSender::Update zelvanapioscout > 127.0.0.1:3335: nobody "
                               "listens there (yet); what is sent to it is lost until someone does";
    EXPECT_TRUE(LoggedExactly(lines, nobody));
    EXPECT_GE(CountLogged(lines, "> 127.0.0.1:3335"), 1);
    EXPECT_LE(CountLogged(lines, "> 127.0.0.1:3335"), 2);
    EXPECT_EQ(CountLogged(lines, "> 127.0.0.1:3335"), CountLogged(lines, nobody));
}

// ---- Nobody listening where a project sends ----------------------------------------------------

namespace
{

// A project and the port on this machine it sends to, with a listener bound
// there for the run or not.
struct Listening
{
    const char* name;
    const char* project;
    int port;
    bool listener;
};

const char* const kTuioDevices = "../../data/samples/tuiodevices/tuiodevices.zel";

// The default project sends its console's description to 3335 when it
// starts; the tuiodevices sample sends TUIO frames to 3333 while it runs.
const Listening kListenings[] = {
    {"DefaultProjectAlone", kProject, 3335, false},
    {"DefaultProjectHeard", kProject, 3335, true},
    {"TuioDevicesAlone", kTuioDevices, 3333, false},
    {"TuioDevicesHeard", kTuioDevices, 3333, true},
};

void PrintTo(const Listening& listening, std::ostream* out)
{
    *out << listening.name;
}

class WhereAProjectSends : public ::testing::TestWithParam<Listening>
{
};

} // namespace

// A project runs for 10 s from its start, nothing listening where it sends:
// the sender tells that nobody listens there once, in a plain line, and the
// log holds no warning nor error at all. With a listener there, which gets
// the project's datagrams, no line of the sender names the port. (A line of
// a sender about a host names it as "> HOST:PORT".) Before, the default
// project warned at every start that its description was not reached, and
// the tuiodevices sample warned again and again, two or three times in 10 s.
TEST_P(WhereAProjectSends, NobodyListeningIsToldOnceAndNeverWarned)
{
    const Listening& c = GetParam();
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    std::optional<LoopbackSocket> listener;
    if (c.listener)
    {
        listener.emplace(c.port);
        ASSERT_TRUE(listener->Bound()) << c.port;
    }
    const long unreachables = PortUnreachables();
    PlayerRun run;
    run.Start({"-zel", c.project});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();
    long received = 0;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && run.Running())
    {
        std::string d;
        if (!listener)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        else if (listener->Receive(d, std::chrono::milliseconds(100)))
            received++;
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    for (const std::string& line : lines)
        if (line.find("Warning!") != std::string::npos || line.find("Error!") != std::string::npos)
            ADD_FAILURE() << line;
    const std::string host = "> 127.0.0.1:" + std::to_string(c.port);
    if (c.listener)
    {
        EXPECT_GT(received, 0) << "nothing came to " << c.port;
        EXPECT_EQ(CountLogged(lines, host), 0);
        return;
    }
    // The system did refuse what came to the port.
    EXPECT_GT(PortUnreachables(), unreachables);
    EXPECT_EQ(CountLogged(lines, host), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, host + ": nobody listens there (yet); what is sent to it is lost "
                                        "until someone does"),
              1);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, WhereAProjectSends, ::testing::ValuesIn(kListenings),
                         [](const ::testing::TestParamInfo<Listening>& info)
                         { return std::string(info.param.name); });

// ---- A reply host switched off on the local network ------------------------------------------

// The default project answers two hosts: the test's listener on the loopback
// and 10.77.0.9, a tablet on the stage's network that went to sleep (nobody
// answers the system's ARP requests for it, see ze_sleeping_host.h). A
// control surface sends 200 "valueset" requests a second for 10 s, then 1,000
// a second until the sleeping host's room is full and what it lost is told
// (the room holds the first 10 s and more). The show keeps at least half its
// quiet frame rate (the lower of the figures before and after the requests);
// the listener gets every reply, in order, and never waits more than 100 ms
// for a reply to one of the first 2,000 requests; what the sleeping host lost
// is told in the log with its address; no request is left unrun. Before, the reply sender waited in
// a blocking send once its socket's buffer was full of replies waiting for the sleeping host's
// address, for the resolution to time out: the frame rate fell from 235 to 58 fps, the listener got
// half the replies with silences of 3 s, and nothing was told about the sleeping host. (The frames
// are counted as in the request flood.)
TEST(PlayerProgram, ARequestFloodWhileAReplyHostIsSwitchedOffKeepsTheShowAndEveryReply)
{
    SleepingHost asleep;
    if (!asleep.Ready())
        GTEST_SKIP() << asleep.Why();
    const std::string asleepHost = std::string(SleepingHost::kAddress) + ":9";
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(SleepingHost::kAddress, 9));
    PlayerRun& run = remote.run;
    FrameCounter counter(run.work / "out.txt");

    // Quiet: 5 s of frames, before the requests and after them (the lower
    // figure counts: a machine that got busier meanwhile slows both).
    const auto quiet = [&] { return counter.QuietRate(); };
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    const double quietBefore = quiet();
    ASSERT_GT(quietBefore, 0.0) << run.Out();

    // 200 requests a second for 10 s, then 1,000 a second (5 every 5 ms)
    // until the sleeping host's drops are told (a minute at most), from a
    // thread of their own; the replies are read here as they come.
    const int paced = 2000;
    const int most = paced + 60 * 1000;
    const std::string toldInFrames =
        "zeOscSender::Update zelvanapioscout > " + asleepHost + " dropped ";
    std::vector<Clock::time_point> sentAt(most);
    std::atomic<bool> sending{true};
    std::atomic<bool> told{false};
    std::atomic<int> requests{0};
    remote.replies.Drain();
    counter.Mark();
    const auto begin = Clock::now();
    std::thread surface(
        [&]
        {
            for (int i = 0; i < most && (i < paced || !told); i++)
            {
                std::this_thread::sleep_until(begin +
                                              std::chrono::microseconds(5000) *
                                                  (i < paced ? i : paced + (i - paced) / 5));
                sentAt[static_cast<size_t>(i)] = Clock::now();
                remote.Send(
                    ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
                requests = i + 1;
            }
            sending = false;
        });
    std::vector<std::pair<int, Clock::time_point>> replies;
    double floodRate = -1.0;
    auto lastLook = Clock::now();
    auto lastRead = Clock::now();
    Clock::time_point sendingEnded;
    for (std::string d;;)
    {
        if (floodRate < 0.0 && !sending)
        {
            floodRate = counter.RateSinceMark();
            sendingEnded = Clock::now();
        }
        if ((floodRate >= 0.0 && replies.size() >= static_cast<size_t>(requests.load())) ||
            (floodRate >= 0.0 && Clock::now() - sendingEnded > std::chrono::seconds(30)))
            break;
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                replies.emplace_back(std::atoi(v.c_str()), Clock::now());
        if (Clock::now() - lastLook > std::chrono::milliseconds(250))
        {
            counter.Look();
            lastLook = Clock::now();
        }
        if (!told && requests >= paced && Clock::now() - lastRead > std::chrono::milliseconds(500))
        {
            told = Logged(LogLines(run), toldInFrames);
            lastRead = Clock::now();
        }
    }
    surface.join();
    ASSERT_TRUE(run.Running()) << run.Err();
    const double quietAfter = quiet();
    const double quietRate = std::min(quietBefore, quietAfter);

    // In order, and the longest wait for a reply whose request was sent.
    std::vector<int> values;
    double longestWait = 0.0;
    double longestGap = 0.0;
    for (size_t k = 0; k < replies.size(); k++)
    {
        values.push_back(replies[k].first);
        if (k == 0 || replies[k].first < 0 || replies[k].first >= paced)
            continue;
        const Clock::time_point waitedFrom =
            std::max(replies[k - 1].second, sentAt[static_cast<size_t>(replies[k].first)]);
        longestWait = std::max(
            longestWait, std::chrono::duration<double>(replies[k].second - waitedFrom).count());
        longestGap = std::max(
            longestGap,
            std::chrono::duration<double>(replies[k].second - replies[k - 1].second).count());
    }
    std::vector<int> expected(static_cast<size_t>(requests.load()));
    for (int i = 0; i < requests; i++)
        expected[static_cast<size_t>(i)] = i;

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const std::string figures =
        "quiet: " + std::to_string(quietBefore) + " fps before, " + std::to_string(quietAfter) +
        " fps after; 200 requests a second for 10 s, then 1,000 a second until told: " +
        std::to_string(floodRate) + " fps, " + std::to_string(replies.size()) + " of " +
        std::to_string(requests.load()) + " replies, longest wait for one " +
        std::to_string(longestWait) + " s, longest gap between two " + std::to_string(longestGap) +
        " s; the sleeping host's drops told in " +
        std::to_string(CountLogged(lines, asleepHost + " dropped ")) + " line(s)";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_GE(floodRate, quietRate / 2) << figures;
    EXPECT_EQ(values, expected) << figures << "; " << remote.replies.DropNote();
    EXPECT_LE(longestWait, 0.1) << figures;
    EXPECT_TRUE(Logged(lines, "zeOscSender::Update zelvanapioscout > " + asleepHost + " dropped "))
        << figures;
    EXPECT_TRUE(Logged(lines, "OscSender UdptransmitSocket Created at" + asleepHost));
    EXPECT_FALSE(Logged(lines, "127.0.0.1:" + std::to_string(remote.replies.Port()) + " dropped "))
        << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
}

// ---- A reply host on a slow link -------------------------------------------------------------

// The default project answers two hosts: the test's listener on the loopback
// and 10.93.0.2, a tablet on a busy wireless network (a link of 1 Mbit, see
// ze_slow_host.h), whose reader reads everything. A control surface sends a
// cue of 2,200 "valueset" requests at once. Both hosts get all 2,200 replies
// in order, and the show keeps at least half its quiet frame rate (the lower
// of the figures before and after the cue) while the replies go out. Before,
// what the reply socket's buffer could not take at once was dropped: the slow
// host got some 850 of the 2,200. (The frames are counted as in the request
// flood.)
TEST(PlayerProgram, ARequestFloodAnsweredToAReplyHostOnASlowLinkReachesItWhole)
{
    SlowHost slow("1mbit");
    if (!slow.Ready())
        GTEST_SKIP() << slow.Why();
    const std::string slowHost =
        std::string(SlowHost::kAddress) + ":" + std::to_string(slow.Port());
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(SlowHost::kAddress, slow.Port()));
    PlayerRun& run = remote.run;
    // The player's replies leave from one processor, as through a network
    // device (see KeepOnOneProcessor).
    ASSERT_TRUE(KeepOnOneProcessor(run.Pid()));
    FrameCounter counter(run.work / "out.txt");
    const auto quiet = [&] { return counter.QuietRate(); };
    ASSERT_TRUE(WaitUntil([&] { return counter.Look(); }, std::chrono::seconds(30)));
    const double quietBefore = quiet();
    ASSERT_GT(quietBefore, 0.0) << run.Out();

    const int requests = 2200;
    const auto farValues = [&] { return RepliedValues(slow.Reader().Got(), "alpha"); };
    remote.replies.Drain();
    counter.Mark();
    const auto begin = Clock::now();
    for (int i = 0; i < requests; i++)
        remote.Send(ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
    std::vector<std::string> near;
    size_t far = 0;
    auto lastLook = Clock::now();
    for (std::string d;
         (near.size() < static_cast<size_t>(requests) || far < static_cast<size_t>(requests)) &&
         Clock::now() - begin < std::chrono::seconds(60);)
    {
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                near.push_back(v);
        if (Clock::now() - lastLook > std::chrono::milliseconds(250))
        {
            counter.Look();
            far = farValues().size();
            lastLook = Clock::now();
        }
    }
    const double floodRate = counter.RateSinceMark();
    const double took = std::chrono::duration<double>(Clock::now() - begin).count();
    ASSERT_TRUE(run.Running()) << run.Err();
    const double quietAfter = quiet();
    const double quietRate = std::min(quietBefore, quietAfter);

    std::vector<std::string> expected;
    for (int i = 0; i < requests; i++)
        expected.push_back(std::to_string(i));
    const std::vector<std::string> farGot = farValues();

    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);
    const std::string figures =
        "quiet: " + std::to_string(quietBefore) + " fps before, " + std::to_string(quietAfter) +
        " fps after; a cue of 2,200: " + std::to_string(floodRate) + " fps for " +
        std::to_string(took) + " s; replies: " + std::to_string(near.size()) +
        " on the loopback, " + std::to_string(farGot.size()) + " on the slow link";
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);
    EXPECT_EQ(near, expected) << figures << "; " << remote.replies.DropNote();
    EXPECT_EQ(farGot, expected) << figures;
    EXPECT_GE(floodRate, quietRate / 2) << figures;
    EXPECT_FALSE(Logged(lines, slowHost + " dropped ")) << figures;
    EXPECT_FALSE(Logged(lines, slowHost + " at the end: dropped ")) << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
}

// ---- A reply host switched off for a few seconds ---------------------------------------------

namespace
{

struct Absence
{
    const char* name;
    // Whether the tablet is switched off from 3 s to 9 s of the 14.
    bool away;
};

const Absence kAbsences[] = {{"Awake", false}, {"SwitchedOffFrom3To9s", true}};

void PrintTo(const Absence& absence, std::ostream* out)
{
    *out << absence.name;
}

class ReplyHostAbsence : public ::testing::TestWithParam<Absence>
{
};

} // namespace

// The default project answers two hosts: the test's listener on the loopback
// and 10.93.0.2, a tablet on the stage's network whose hardware address the
// system asks for as for any host (see FarHost in ze_slow_host.h), with a
// reader that reads everything. A control surface sends 200 "valueset"
// requests a second for 14 s. Switched off, the tablet's address is taken
// away at 3 s, its neighbour entry on this side left as it is (it goes
// stale: the system sends to the old hardware address for a while, losing
// that without a word, then asks for the address in vain and drops what it
// held), and given back at 9 s. The datagrams the system reported lost are
// told with the tablet's host and port as not reached, while it is away,
// never more than it lost (sent less what its reader got); none is told as
// not sent (its room holds far more than the absence); it gets none twice,
// and every reply of the last 3 s (the socket goes on once it is back). The
// listener gets every reply, in order, and nothing is told lost for it.
// Awake, the tablet gets every reply and nothing is told lost for either
// host. Before, the system's
// reports were not asked for: the tablet lost some 1,100 of the 2,800
// replies and not one was told.
TEST_P(ReplyHostAbsence, WhatTheSystemReportsLostIsToldAsNotReached)
{
    const bool away = GetParam().away;
    FarHost tablet("", false);
    if (!tablet.Ready())
        GTEST_SKIP() << tablet.Why();
    const std::string farHost =
        std::string(FarHost::kAddress) + ":" + std::to_string(tablet.Port());
    RemotePlayer remote;
    ASSERT_NO_FATAL_FAILURE(remote.StartWithReplyHost(FarHost::kAddress, tablet.Port()));
    PlayerRun& run = remote.run;
    const std::string liveHost = "127.0.0.1:" + std::to_string(remote.replies.Port());
    const std::string notReached =
        "zeOscSender::Update zelvanapioscout > " + farHost + " not reached: ";
    LogFollower log(run.work / "bin/zelvanplayersdl2/zelvanlog.txt");

    // One request every 5 ms, from a thread of their own; the replies are
    // read here as they come, and the log is followed.
    const int requests = 2800;
    const auto farValues = [&]
    {
        std::vector<int> values;
        for (const std::string& v : RepliedValues(tablet.Reader().Got(), "alpha"))
            values.push_back(std::atoi(v.c_str()));
        return values;
    };
    remote.replies.Drain();
    const size_t farBefore = farValues().size();
    const auto begin = Clock::now();
    std::thread surface(
        [&]
        {
            for (int i = 0; i < requests; i++)
            {
                std::this_thread::sleep_until(begin + std::chrono::microseconds(5000) * i);
                remote.Send(
                    ZelvanRequest({"valueset", "particles", "alpha", "0", std::to_string(i)}));
            }
        });
    const auto seconds = [&](Clock::time_point t)
    { return std::chrono::duration<double>(t - begin).count(); };
    std::string switched;
    Clock::time_point wentAt;
    Clock::time_point backAt;
    Clock::time_point toldAt;
    bool gone = false;
    bool back = false;
    bool told = false;
    std::vector<int> near;
    auto lastLook = Clock::now();
    for (std::string d; Clock::now() - begin < std::chrono::seconds(14) ||
                        (near.size() < static_cast<size_t>(requests) &&
                         Clock::now() - begin < std::chrono::seconds(60));)
    {
        if (away && !gone && Clock::now() - begin >= std::chrono::seconds(3))
        {
            switched += tablet.Away(true);
            wentAt = Clock::now();
            gone = true;
        }
        if (away && !back && Clock::now() - begin >= std::chrono::seconds(9))
        {
            switched += tablet.Away(false);
            backAt = Clock::now();
            back = true;
        }
        if (remote.replies.Receive(d, std::chrono::milliseconds(20)))
            for (const std::string& v : RepliedValues({d}, "alpha"))
                near.push_back(std::atoi(v.c_str()));
        if (!told && Clock::now() - lastLook > std::chrono::milliseconds(100))
        {
            if (log.Holds(notReached))
            {
                told = true;
                toldAt = Clock::now();
            }
            lastLook = Clock::now();
        }
    }
    surface.join();
    ASSERT_TRUE(switched.empty()) << switched;
    // The tablet's last reply, then nothing more.
    WaitUntil(
        [&]
        {
            const std::vector<int> got = farValues();
            return std::find(got.begin(), got.end(), requests - 1) != got.end();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(50));
    tablet.Reader().WaitQuiet(std::chrono::milliseconds(500), std::chrono::seconds(30));
    std::vector<int> far = farValues();
    far.erase(far.begin(), far.begin() + static_cast<long>(farBefore));
    ASSERT_TRUE(run.Running()) << run.Err();
    remote.x.Close(remote.window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
    const std::vector<std::string> lines = LogLines(run);

    std::vector<int> all(static_cast<size_t>(requests));
    for (int i = 0; i < requests; i++)
        all[static_cast<size_t>(i)] = i;
    const std::set<int> farGot(far.begin(), far.end());
    const long lost = requests - static_cast<long>(farGot.size());
    const long toldNotReached = ToldLost(lines, farHost, " not reached: ");
    const long toldUnsent = ToldLost(lines, farHost, " dropped ");
    const std::string figures =
        std::string(GetParam().name) + ": the tablet got " + std::to_string(far.size()) + " of " +
        std::to_string(requests) + " replies (" + std::to_string(lost) + " lost), " +
        std::to_string(toldNotReached) + " told as not reached" +
        (told ? " (first at " + std::to_string(seconds(toldAt)) + " s)" : "") + ", " +
        std::to_string(toldUnsent) + " as not sent; the listener got " +
        std::to_string(near.size());
    std::cout << figures << std::endl;
    ::testing::Test::RecordProperty("figures", figures);

    EXPECT_EQ(near, all) << figures << "; " << remote.replies.DropNote();
    EXPECT_EQ(far.size(), farGot.size()) << "a reply came twice; " << figures;
    EXPECT_EQ(ToldLost(lines, liveHost, " not reached: "), 0) << figures;
    EXPECT_EQ(ToldLost(lines, liveHost, " dropped "), 0) << figures;
    EXPECT_FALSE(Logged(lines, "request(s) not run")) << figures;
    // The room holds far more than the absence: every reply was sent.
    EXPECT_EQ(toldUnsent, 0) << figures;
    if (!away)
    {
        EXPECT_EQ(std::vector<int>(farGot.begin(), farGot.end()), all) << figures;
        EXPECT_FALSE(told) << figures;
        EXPECT_EQ(toldNotReached, 0) << figures;
        return;
    }
    EXPECT_TRUE(told && toldAt > wentAt && toldAt < backAt)
        << figures << "; away from " << seconds(wentAt) << " s to " << seconds(backAt) << " s";
    EXPECT_TRUE(Logged(lines, "datagram(s) sent to it were lost after they left (the host cannot "
                              "be reached: no route to it, or it did not answer on the local "
                              "network; the system does not report every loss)"))
        << figures;
    EXPECT_GT(toldNotReached, 0) << figures;
    EXPECT_LE(toldNotReached, lost) << figures;
    std::vector<int> lastMissing;
    for (int i = requests - 600; i < requests; i++)
        if (farGot.count(i) == 0)
            lastMissing.push_back(i);
    EXPECT_EQ(lastMissing, std::vector<int>()) << "replies of the last 3 s lost; " << figures;
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, ReplyHostAbsence, ::testing::ValuesIn(kAbsences),
                         [](const ::testing::TestParamInfo<Absence>& info)
                         { return std::string(info.param.name); });
