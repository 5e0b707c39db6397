// An X display of a test's own, and a window manager on it: for tests that
// look at how a window manager frames and places a program's window (a window
// manager on the display that the other tests share would frame their windows
// too).
//
// Include this header after gtest: X11 defines the macros None and Bool.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ze_test_util.h"

namespace zetest
{

// An X server of the test's own on a display it chose, at the size given,
// with or without the GL extension; `display` stays empty when it did not
// start.
class OwnServer
{
public:
    explicit OwnServer(int width = 1024, int height = 768, bool withGL = true)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   withGL ? "+extension" : "-extension", "GLX", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes clients.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        pollfd p = {fds[0], POLLIN, 0};
        while (std::chrono::steady_clock::now() < end && poll(&p, 1, 100) >= 0)
        {
            char c = 0;
            if ((p.revents & (POLLIN | POLLHUP)) == 0)
                continue;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~OwnServer()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    pid_t pid = -1;
    std::string display;
};

// The 32-bit items of a window's property (of that type, or of any type);
// none when it has no such property.
inline std::vector<long> Cardinals(Display* display, Window window, const char* name,
                                   Atom type = AnyPropertyType)
{
    std::vector<long> items;
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type,
                           &actual, &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32)
    {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + n);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// Openbox, a small window manager, on the display, with HOME set to folder.
// Given a top margin, its settings are written to folder: a margin of that
// many rows at the top of the screen, which the work area leaves out;
// otherwise it keeps the settings it finds there or its own.
class WindowManager
{
public:
    WindowManager(const std::string& display, const std::filesystem::path& folder,
                  std::optional<int> topMargin = std::nullopt)
    {
        const std::string config = (folder / "rc.xml").string();
        if (topMargin)
            WriteFile(config, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                              "<margins><top>" +
                                  std::to_string(*topMargin) +
                                  "</top><bottom>0</bottom><left>0</left><right>0</right></margins>"
                                  "</openbox_config>\n");
        pid = fork();
        if (pid == 0)
        {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", folder.c_str(), 1);
            if (topMargin)
                execlp("openbox", "openbox", "--sm-disable", "--config-file", config.c_str(),
                       static_cast<char*>(nullptr));
            else
                execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowManager()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it manages the screen: the root window names its check window.
    bool Running(Display* display) const
    {
        if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0)
            return false;
        const std::vector<long> check =
            Cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return !check.empty() && check[0] != 0;
    }

    pid_t pid = -1;
};

} // namespace zetest
