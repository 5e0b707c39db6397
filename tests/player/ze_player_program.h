// What the tests of the player program share: a run of the real program in a
// run tree of its own, a connection to the X server to find and read its
// windows, the default project with its remote control on ports of the
// test's own, a control surface's faders, and followers of the files the
// program writes while it runs (its log, its frame counts, its memory).
//
// Each run gets a run tree of its own (bin/zelvanplayersdl2/ as the working
// folder, a copy of the data folder with the project, the built plug-ins), as
// an installed program has; the program itself takes its data and plug-ins
// folders from beside its own file, whatever folder it is started from.
#pragma once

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

#include "player/ze_player_shell.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_osc_loopback.h"
#include "ze_test_util.h"
#include "ze_wait.h"

namespace fs = std::filesystem;

namespace zetest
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
            for (const auto& [name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (addressLimit > 0)
            {
                const struct rlimit limit = {addressLimit, addressLimit};
                setrlimit(RLIMIT_AS, &limit);
            }
            if (!frames.empty())
                setenv("ZELVAN_PLAYER_FRAMES", frames.c_str(), 1);
            std::vector<std::string> words = {ZE_TEST_PLAYER};
            words.insert(words.end(), args.begin(), args.end());
            if (!launcher.empty())
            {
                words = LauncherWords(words);
                setenv("SHELL", "/bin/sh", 1);
                signal(SIGINT, SIG_DFL);
                signal(SIGQUIT, SIG_DFL);
                const int none = open("/dev/null", O_RDONLY);
                if (none >= 0)
                    dup2(none, 0);
            }
            std::vector<char*> argv;
            for (std::string& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            if (standardClosed)
                for (int fd = 0; fd <= 2; fd++)
                    close(fd);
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
    // The test's end of the pipe (or terminal) standard output goes into,
    // -1 when none.
    int OutputReader() const { return m_OutputReader; }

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
    // The program started with standard input, output and error closed;
    // set before Start.
    bool standardClosed = false;
    // Variables set in the program's environment; set before Start.
    std::vector<std::pair<std::string, std::string>> environment;
    // A shell script (sh) that starts the program, as a launcher in a
    // terminal would: "@PLAYER@" in it stands for the program and its
    // arguments. script(1) runs it in a session of its own, a
    // pseudo-terminal its controlling terminal and its process group that
    // terminal's foreground (the script's commands run in that group, as a
    // shell without job control runs them), with interrupts and quits at
    // their default actions whatever the test's are (a test run in the
    // background has them ignored); standard output and standard error go
    // to that terminal, and what script(1) shows of it into the pipe the
    // test reads (set outputIntoPipe). Set before Start.
    std::string launcher;

private:
    // The words that run the launcher for the program's words.
    std::vector<std::string> LauncherWords(const std::vector<std::string>& words) const
    {
        std::string command;
        for (const std::string& word : words)
        {
            std::string quoted = "'";
            for (char c : word)
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            command += (command.empty() ? "" : " ") + quoted + "'";
        }
        std::string script = launcher;
        const std::size_t at = script.find("@PLAYER@");
        if (at != std::string::npos)
            script.replace(at, std::strlen("@PLAYER@"), command);
        return {"/usr/bin/script", "-q", "-f", "-c", script, "/dev/null"};
    }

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
inline std::string XWinInfo(Window window)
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

inline std::string WaitForGeometry(Window window, const std::string& expected, int seconds)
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

inline constexpr const char* kProject = "../../data/console.zel";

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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The resident memory of a process, in kilobytes; 0 when it is gone.
inline long ResidentKB(pid_t pid)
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
inline long PeakResidentKB(PlayerRun& run, Clock::time_point end, long limitKB = LONG_MAX,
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

// Moves the remote control of a project whose files lie in `folder` (the run
// tree's data folder for the default project) from its fixed ports 3334 and
// 3335 to the ports given: its receiver's and sender's files, the run tree's
// with the ports replaced, written into that folder (the console reads them
// there, and writes them with the fixed ports when they are missing).
inline ::testing::AssertionResult MoveRemoteControl(const PlayerRun& run, const fs::path& folder,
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

// Gives the default project's console the script (its text) as console.lua
// in the run tree's data folder.
inline ::testing::AssertionResult GiveConsoleScript(const PlayerRun& run, const std::string& script)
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

// The default project with its remote control on ports the system chose
// (it listens on 3334 and answers on 3335; the run tree's copy takes ports
// free of any other program's), started and answering.
// Until the remote control answers: "consolegetstate" sent every 200 ms,
// for up to two minutes.
inline bool WaitForRemoteControl(LoopbackSocket& sender, int requestPort, LoopbackSocket& replies)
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

// The run tree's log file as written lines, each as often as it was logged.
inline std::vector<std::string> LogLines(const PlayerRun& run)
{
    return zetest::LogFileLines(ReadFile(run.work / "bin/zelvanplayersdl2/zelvanlog.txt"));
}

// The values the "valueget" replies among the datagrams carry for the
// parameter, in order ("'v':'...'" of each reply's value).
inline std::vector<std::string> RepliedValues(const std::vector<std::string>& datagrams,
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

} // namespace zetest
