// What a GL canvas of the editor shows, read from its X window (the software GL
// of the test machines gives nothing back from the front buffer of a
// double-buffered window). The test programs share one X server, where the
// windows of every program running overlap: the canvas's window has the
// server keep its contents to itself, so what is read back is what the canvas
// drew, never a window that lies on top of it. Include it after the toolkit's
// headers: Xlib defines names they use.
#pragma once

#include <cstdint>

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
    KeepContents(display, window->GetXWindow());
    const wxSize size = window->GetClientSize();
    XImage* image = XGetImage(display, window->GetXWindow(), x < 0 ? size.x / 2 : x,
                              y < 0 ? size.y / 2 : y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0xff000000u;
    const uint32_t colour = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return colour;
}

} // namespace zetest
