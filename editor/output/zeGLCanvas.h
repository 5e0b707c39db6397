// The editor's OpenGL drawing surface. The preview panel and the output
// window own one each; the console draws into whichever the main window names
// as current. The canvas draws nothing itself: it tells the console the size
// of the view on its first paint and on every resize, hands key and mouse
// events to the keyboard device manager once activated, lets key events go
// on to its parent window, and copies its frame into a texture before
// swapping when asked.
//
// One GL context serves every canvas of the editor: the main window makes it
// once and hands it to each canvas, which only makes it current on itself.
// While the output is in the output window, the preview panel mirrors it
// with a second context of its own that shares the first one's textures.
#ifndef ZE_EDITOR_ZEGLCANVAS_H
#define ZE_EDITOR_ZEGLCANVAS_H

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "zeIConductorActions.h"

class zeGLCanvas : public wxGLCanvas, public zeIConductorActions
{
public:
    // The pixel format both owning windows ask for: RGBA, double-buffered,
    // 8 bits a channel with alpha, 16-bit depth and 8-bit stencil; a plainer
    // RGBA double-buffered format when the display has no such visual.
    static const int* Attributes();
    // The largest rectangle of a frame's shape inside an area, centred (y
    // counts either way); the whole area when the frame has no size.
    static wxRect FitFrame(int frameWidth, int frameHeight, int areaWidth, int areaHeight);
    // One quad over the rectangle (y up) with the whole of the bound 2D
    // texture on it.
    static void DrawTexturedRect(const wxRect& rect);

    // Without context: the canvas asks for no view until it is given one.
    zeGLCanvas(wxWindow* parent, wxWindowID id, const int* attributes, const wxPoint& pos,
               const wxSize& size, long style, const wxString& name);
    // With the editor's GL context (null: none yet).
    zeGLCanvas(wxWindow* parent, wxGLContext* context, wxWindowID id, const int* attributes,
               const wxPoint& pos, const wxSize& size, long style, const wxString& name);
    // No attribute list, the cursor unchanged.
    zeGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);
    ~zeGLCanvas() override;

    // Makes `next` the next action handler; clears the finalized, initialised
    // and activated flags (the event receiver stays).
    void Init(zeIConductorActions* next);
    // Key and mouse events go to the receiver from now on; the canvas takes
    // the focus. A null receiver only logs.
    void Activate(wxEvtHandler* receiver);
    // No view on paint, no copies, no events handed on, until Init.
    int Finalize();
    // The next paint sets the view again.
    void Reset();
    // Copies the frame into the texture (when above 0) and swaps; nothing on
    // a canvas that was never painted or is finalized.
    void CopyFrameAndSwap(int textureId);
    // The canvas's native window handle.
    zeWindowHandle GetHandle() override;

    wxGLContext* GetContext() const { return m_pContext; }
    void SetContext(wxGLContext* context) { m_pContext = context; }
    // Makes the context current on this canvas; false without context or
    // while the canvas is not on screen.
    bool MakeCurrent();
    // Shows the frame drawn in the back buffer.
    bool SwapBuffers() override;
    // Shows black until the next frame: a canvas that nothing draws into
    // (no project, or the output in another window) shows no leftover
    // picture. The context goes back to the canvas it was current on.
    void Blank();

    bool IsInitialised() const { return m_init; }
    bool IsFinalized() const { return m_finalized; }
    bool IsActivated() const { return m_activated; }

private:
    void Clear();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKey(wxKeyEvent& event, const char* handler);

    bool m_finalized;
    wxEvtHandler* m_pEventHandler;
    bool m_init;
    bool m_activated;
    // The editor's context; not owned.
    wxGLContext* m_pContext;
    // A frame was shown since the last resize or blank; until then a paint
    // blanks the canvas, whose buffers hold nothing of the editor's.
    bool m_framed;
    // The canvas the editor's context was last made current on.
    static zeGLCanvas* s_pCurrent;

    wxDECLARE_EVENT_TABLE();
};

#endif
