// The editor program itself under the X server: started from another folder
// on the shipped default project named by a relative path, it writes its
// settings file, logs its start-up, runs console steps, and ends with 0 once
// its window is closed and the question answered.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The top-level window whose name holds `part`; 0 when none.
Window FindWindow(Display* display, Window root, const std::string& part)
{
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name != nullptr)
    {
        const bool match = std::string(name).find(part) != std::string::npos;
        XFree(name);
        if (match)
            return root;
    }
    Window parent, *children = nullptr;
    Window rootReturn;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n && found == 0; i++)
            found = FindWindow(display, children[i], part);
        if (children != nullptr)
            XFree(children);
    }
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

} // namespace

TEST(EditorProgram, RunsTheDefaultProjectAndEndsWhenItsWindowCloses)
{
    TempDir dir;
    const fs::path work = dir.path() / "tree";
    const fs::path bin = work / "bin" / "zelvanconductor";
    fs::create_directories(bin);
    fs::copy_file(ZE_TEST_EDITOR, bin / "zelvanconductor");
    fs::create_directory_symlink(fs::path(ZE_TEST_RUN_DIR) / "lib", work / "lib");
    fs::create_directory_symlink(fs::path(ZE_TEST_RUN_DIR) / "plugins", work / "plugins");
    fs::copy(fs::path(ZE_TEST_RUN_DIR) / "data", work / "data", fs::copy_options::recursive);
    const fs::path home = dir.path() / "home";
    const fs::path caller = dir.path() / "shows";
    fs::create_directories(home);
    fs::create_directories(caller);
    const std::string out = (dir.path() / "out.txt").string();

    const pid_t pid = fork();
    if (pid == 0)
    {
        if (chdir(caller.c_str()) != 0)
            _exit(126);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(o, 2);
        setenv("HOME", home.c_str(), 1);
        // A relative project path: from the folder the program was started in.
        const std::string exe = (bin / "zelvanconductor").string();
        execl(exe.c_str(), exe.c_str(), "-zel", "../tree/data/console.zel",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = -1;
    auto exited = [&]() { return waitpid(pid, &status, WNOHANG) == pid; };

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
    bool settings = false;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        settings = settings || entry.path().filename() == "conductor.gze";
    EXPECT_TRUE(settings);

    // Closing asks first; Yes ends the program with 0.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window frame = FindWindow(display, DefaultRootWindow(display), "Zelvan Conductor");
    ASSERT_NE(frame, 0u);
    AskToClose(display, frame);
    Window question = 0;
    EXPECT_TRUE(WaitFor(
        [&]()
        {
            question = FindWindow(display, DefaultRootWindow(display), "Please confirm");
            return question != 0;
        }));
    XCloseDisplay(display);
    if (question != 0)
    {
        const std::string press = "xdotool windowfocus --sync " + std::to_string(question) +
                                  " key --clearmodifiers Return";
        EXPECT_EQ(std::system(press.c_str()), 0);
    }
    if (!WaitFor(exited))
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running\n" << ReadFile(out);
    }
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
}
