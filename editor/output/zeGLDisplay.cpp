#include "zeGLDisplay.h"

#include <wx/utils.h>

#if defined(__WXGTK__) && defined(__UNIX__)
// After the toolkit's headers: the X headers define names the toolkit uses.
#include <GL/glx.h>
#endif

bool zeDisplayHasGL()
{
#if defined(__WXGTK__) && defined(__UNIX__)
    const wxDisplayInfo info = wxGetDisplayInfo();
    // Only an X display can be asked; any other is left to the toolkit.
    if (info.type != wxDisplayX11 || info.dpy == nullptr)
        return true;
    int errorBase = 0;
    int eventBase = 0;
    return glXQueryExtension(static_cast<Display*>(info.dpy), &errorBase, &eventBase) != 0;
#else
    return true;
#endif
}
