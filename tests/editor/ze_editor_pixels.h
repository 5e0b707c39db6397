// What a GL canvas of the editor shows, read from its X window (the software GL
// of the test machines gives nothing back from the front buffer of a
// double-buffered window). Another window of the test may lie over the
// canvas (the output window, a box): the canvas's window has the server keep
// its contents to itself, so what is read back is what the canvas drew, never
// a window that lies on top of it. Include it after the toolkit's headers:
// Xlib defines names they use.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace zetest
{

inline int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Has the X server draw the window into storage of its own, whatever covers
// it on the screen. The server refuses a second request for a window already
// kept (BadAccess): that refusal is let pass, and the toolkit's own error
// handler, which would end the program, is back in place afterwards.
inline void KeepContents(Display* display, Window window)
{
    XSync(display, False);
    const XErrorHandler toolkit = XSetErrorHandler(IgnoreXError);
    XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
    XSync(display, False);
    XSetErrorHandler(toolkit);
}

// The colour (0xRRGGBB) at a point of the canvas, the middle
// by default; 0xff000000 when it cannot be read.
inline uint32_t ShownColour(wxGLCanvas* window, int x = -1, int y = -1)
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    XSync(display, False);
    // The X server refuses (and the toolkit then ends the program) a point
    // outside the window as the server has it now, which may lag behind the
    // toolkit's size, or off the screen.
    XWindowAttributes attributes;
    const Window xwindow = window->GetXWindow();
    KeepContents(display, xwindow);
    if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable)
        return 0xff000000u;
    if (x < 0)
        x = attributes.width / 2;
    if (y < 0)
        y = attributes.height / 2;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, xwindow, attributes.root, x, y, &rootX, &rootY, &child);
    const Screen* screen = attributes.screen;
    if (x >= attributes.width || y >= attributes.height || rootX < 0 || rootY < 0 ||
        rootX >= WidthOfScreen(screen) || rootY >= HeightOfScreen(screen))
        return 0xff000000u;
    XImage* image = XGetImage(display, xwindow, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0xff000000u;
    const uint32_t colour = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return colour;
}

// The colours (0xRRGGBB) of a window's client area as the screen shows
// them, row by row; empty when they cannot be read.
inline std::vector<uint32_t> ShownColours(wxWindow* window)
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    XSync(display, False);
    const wxSize size = window->GetClientSize();
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    std::vector<uint32_t> colours;
    if (size.x <= 0 || size.y <= 0)
        return colours;
    XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, size.x, size.y,
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return colours;
    for (int y = 0; y < size.y; y++)
        for (int x = 0; x < size.x; x++)
            colours.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return colours;
}

} // namespace zetest
