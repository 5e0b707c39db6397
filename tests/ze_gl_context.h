// A GL compatibility context for tests that draw, on the X display the tests
// run under (Xvfb in CI). One context per test program, made current on the
// calling thread; tests read pixels back to check what was drawn.
//
// Include this header after gtest: X11 defines the macros None and Bool.
#pragma once

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <dlfcn.h>
#include <link.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "ze_wait.h"

namespace zetest
{

// Keeps the GL driver modules loaded for the life of the process. The driver
// is unloaded when the display closes, and the leak checker of the sanitizer
// build then reports its allocations from an unknown module, which no
// suppression can name.
inline void PinGLDrivers()
{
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
}

// A connection to the X display of the tests. A busy X server now and then
// refuses a connection for a moment (EAGAIN): it is tried again up to the
// deadline. Null at once without a display to connect to.
inline Display* OpenDisplay()
{
    Display* display = nullptr;
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    WaitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }, kWaitDeadline,
              std::chrono::milliseconds(20));
    return display;
}

class GLContext
{
public:
    // Makes a width x height window with an RGBA, double-buffered, depth-
    // buffered visual and a current GL context. ok() tells whether it worked.
    explicit GLContext(int width = 256, int height = 256) : m_width(width), m_height(height)
    {
        m_display = OpenDisplay();
        if (m_display == nullptr)
            return;
        int attrs[] = {GLX_RGBA,
                       GLX_DOUBLEBUFFER,
                       GLX_RED_SIZE,
                       8,
                       GLX_GREEN_SIZE,
                       8,
                       GLX_BLUE_SIZE,
                       8,
                       GLX_ALPHA_SIZE,
                       8,
                       GLX_DEPTH_SIZE,
                       24,
                       None};
        XVisualInfo* vi = glXChooseVisual(m_display, DefaultScreen(m_display), attrs);
        if (vi == nullptr)
            return;
        Window root = RootWindow(m_display, vi->screen);
        XSetWindowAttributes swa{};
        swa.colormap = XCreateColormap(m_display, root, vi->visual, AllocNone);
        m_colormap = swa.colormap;
        m_window = XCreateWindow(m_display, root, 0, 0, width, height, 0, vi->depth, InputOutput,
                                 vi->visual, CWColormap, &swa);
        m_context = glXCreateContext(m_display, vi, nullptr, True);
        XFree(vi);
        if (m_context == nullptr)
            return;
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        m_ok = glXMakeCurrent(m_display, m_window, m_context) == True;
        if (m_ok)
        {
            PinGLDrivers();
            glViewport(0, 0, width, height);
        }
    }
    ~GLContext()
    {
        if (m_display == nullptr)
            return;
        if (m_context != nullptr)
        {
            glXMakeCurrent(m_display, None, nullptr);
            glXDestroyContext(m_display, m_context);
        }
        if (m_window != 0)
            XDestroyWindow(m_display, m_window);
        if (m_colormap != 0)
            XFreeColormap(m_display, m_colormap);
        XCloseDisplay(m_display);
    }
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool ok() const { return m_ok; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Display* display() const { return m_display; }
    Window window() const { return m_window; }

    // Reads the RGBA pixel at (x, y), origin bottom left, from the back buffer.
    void ReadPixel(int x, int y, unsigned char rgba[4]) const
    {
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
    Colormap m_colormap = 0;
    GLXContext m_context = nullptr;
    int m_width;
    int m_height;
    bool m_ok = false;
};

// A context of that size, tried again up to the deadline while the X server
// is too busy to give one; check ok() on the result.
inline std::unique_ptr<GLContext> MakeGLContext(int width = 256, int height = 256)
{
    std::unique_ptr<GLContext> context;
    WaitUntil(
        [&]
        {
            context = std::make_unique<GLContext>(width, height);
            return context->ok() || std::getenv("DISPLAY") == nullptr;
        },
        kWaitDeadline, std::chrono::milliseconds(10));
    return context;
}

// The program's one context, made at the first call with that size (later
// sizes are ignored) and kept to the end; nullptr when there is none.
inline GLContext* SharedGLContext(int width, int height)
{
    static std::unique_ptr<GLContext> context;
    static bool made = false;
    if (!made)
    {
        made = true;
        context = std::make_unique<GLContext>(width, height);
        if (!context->ok())
            context.reset();
    }
    return context.get();
}

} // namespace zetest
