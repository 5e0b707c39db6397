// The separate output window: a top-level window whose one GL canvas covers
// it whole, usually full screen on a second display. The main window creates
// it on first use, shows and hides it and moves the output between it and
// the preview panel; the window handles full screen, the Escape key, the
// resizing of its canvas and its close box (which only asks the chain to
// take the output back).
#ifndef ZE_EDITOR_ZEPREVIEWFRAME_H
#define ZE_EDITOR_ZEPREVIEWFRAME_H

#include <wx/frame.h>

#include "zeIConductorActions.h"

class wxGLContext;
class zeGLCanvas;

class zePreviewFrame : public wxFrame, public zeIConductorActions
{
public:
    // The window id is not used; the window starts hidden.
    zePreviewFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    // Links the window into the chain and recreates its canvas on `context`.
    void Init(zeIConductorActions* next, wxGLContext* context);
    // Deletes the canvas (when there is one) and makes a new one over the
    // whole window.
    void InitGLCanvas(wxGLContext* context);
    // Goes full screen when not full screen or when forced; leaves it
    // otherwise. Answers 1.
    int FullScreen(bool force) override;

    zeGLCanvas* m_pGLCanvas;

private:
    void OnSize(wxSizeEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
