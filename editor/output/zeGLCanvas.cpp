#include "zeGLCanvas.h"

#include <GL/gl.h>

#include <wx/dcclient.h>
#include <wx/timer.h>

#include "foundation/zeText0.h"

namespace
{
// Id of the timer entry of the event table (no timer of the editor uses it).
const int TIMER_ID = 111;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(zeGLCanvas, wxGLCanvas)
    EVT_SIZE(zeGLCanvas::OnSize)
    EVT_PAINT(zeGLCanvas::OnPaint)
    EVT_ERASE_BACKGROUND(zeGLCanvas::OnEraseBackground)
    EVT_CLOSE(zeGLCanvas::OnClose)
    EVT_TIMER(TIMER_ID, zeGLCanvas::OnTimer)
    EVT_MOUSE_EVENTS(zeGLCanvas::OnMouseEvent)
    EVT_KEY_DOWN(zeGLCanvas::OnKeyDown)
    EVT_KEY_UP(zeGLCanvas::OnKeyUp)
wxEND_EVENT_TABLE()
    // clang-format on

    const int* zeGLCanvas::Attributes()
{
    static const int full[] = {WX_GL_RGBA,
                               WX_GL_DOUBLEBUFFER,
                               WX_GL_MIN_RED,
                               8,
                               WX_GL_MIN_GREEN,
                               8,
                               WX_GL_MIN_BLUE,
                               8,
                               WX_GL_MIN_ALPHA,
                               8,
                               WX_GL_DEPTH_SIZE,
                               16,
                               WX_GL_STENCIL_SIZE,
                               8,
                               0};
    static const int plain[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, 0};
    static const int* chosen = wxGLCanvas::IsDisplaySupported(full) ? full : plain;
    return chosen;
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxWindowID id, const int* attributes, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : zeGLCanvas(parent, nullptr, id, attributes, pos, size, style, name)
{
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxGLContext* context, wxWindowID id, const int* attributes,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxGLCanvas(parent, id, attributes, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name),
      m_pContext(context)
{
    Clear();
    SetCursor(wxCursor(wxCURSOR_BLANK));
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxGLCanvas(parent, id, nullptr, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name),
      m_pContext(nullptr)
{
    Clear();
}

void zeGLCanvas::Clear()
{
    m_finalized = false;
    m_pEventHandler = nullptr;
    m_init = false;
    m_activated = false;
}

void zeGLCanvas::Init(zeIConductorActions* next)
{
    SetNextActionHandler(next);
    m_finalized = false;
    m_init = false;
    m_activated = false;
}

void zeGLCanvas::Activate(wxEvtHandler* receiver)
{
    Log("GL Canvas Activating...");
    if (receiver == nullptr)
        return;
    m_pEventHandler = receiver;
    m_activated = true;
    SetFocus();
    Log("zeGLCanvas::Activate > ...Activated");
}

int zeGLCanvas::Finalize()
{
    m_pEventHandler = nullptr;
    m_finalized = true;
    m_init = false;
    m_activated = false;
    Log("zeGLCanvas::Activate > GL Canvas Finalized");
    return 1;
}

void zeGLCanvas::Reset()
{
    Log("zeGLCanvas::Reset > m_init set to false...");
    m_init = false;
}

bool zeGLCanvas::MakeCurrent()
{
    return m_pContext != nullptr && IsShownOnScreen() && SetCurrent(*m_pContext);
}

void zeGLCanvas::CopyFrameAndSwap(int textureId)
{
    MakeCurrent();
    if (!m_init || m_finalized)
        return;
    if (textureId > 0)
    {
        const wxSize size = GetSize();
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureId));
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size.x, size.y, 0);
        // Only the first level is defined: the texture is drawn unfiltered
        // by mipmaps, else it would be incomplete and show black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    SwapBuffers();
}

zeWindowHandle zeGLCanvas::GetHandle()
{
    return reinterpret_cast<zeWindowHandle>(wxGLCanvas::GetHandle());
}

void zeGLCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_pContext != nullptr && !m_init && !m_finalized)
    {
        Log("zeGLCanvas::OnPaint > GL Canvas SetView called...");
        SetView(0, 0, size.x, size.y);
        m_init = true;
    }
}

void zeGLCanvas::OnSize(wxSizeEvent&)
{
    const wxSize size = GetClientSize();
    Log(zeText0("zeGLCanvas::OnSize > ") + IntToStr(size.x) + "X" + IntToStr(size.y));
    if (m_pContext != nullptr)
        SetView(0, 0, size.x, size.y);
}

void zeGLCanvas::OnEraseBackground(wxEraseEvent&) {}

void zeGLCanvas::OnClose(wxCloseEvent&) {}

void zeGLCanvas::OnTimer(wxTimerEvent&) {}

void zeGLCanvas::OnMouseEvent(wxMouseEvent& event)
{
    if (m_activated && m_pEventHandler != nullptr)
        m_pEventHandler->ProcessEvent(event);
    event.Skip();
}

void zeGLCanvas::OnKeyDown(wxKeyEvent& event)
{
    OnKey(event, "zeGLCanvas::OnKeyDown");
}

void zeGLCanvas::OnKeyUp(wxKeyEvent& event)
{
    OnKey(event, "zeGLCanvas::OnKeyUp");
}

void zeGLCanvas::OnKey(wxKeyEvent& event, const char* handler)
{
    if (m_activated && m_pEventHandler != nullptr)
        m_pEventHandler->ProcessEvent(event);
    if (event.ShouldPropagate())
        Log(zeText0(handler) + " > ShouldPropagate()");
    else
    {
        event.ResumePropagation(1);
        Log(zeText0(handler) + " > should not propagate");
    }
    event.Skip();
}
