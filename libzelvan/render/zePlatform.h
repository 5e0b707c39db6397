// Native handles of the host's window system, passed through the rendering
// managers without being looked into: the output window, its device or
// display connection and the GL context. On X11 a host stores its Window, its
// Display* and its GLXContext in them; the core only keeps and returns them.
#ifndef ZE_RENDER_ZEPLATFORM_H
#define ZE_RENDER_ZEPLATFORM_H

// The output window (X11 Window, or any handle the host uses).
typedef void* zeWindowHandle;
// The display connection or device context the window is drawn through.
typedef void* zeDisplayHandle;
// A GL context.
typedef void* zeContextHandle;

#endif
