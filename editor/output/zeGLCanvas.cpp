/*
 * Shows finished GL frames in a window and hands its mouse and key events to a receiver. Init
 * comes before Activate, since it clears the activation; the first paint with a context then sets
 * the view and m_init, without which CopyFrameAndSwap shows nothing. Finalize stops both until
 * Init and Activate are called again. s_pCurrent holds the canvas that last became current through
 * MakeCurrent, and m_framed tells a paint whether the window must be blanked. GLEW's header has to
 * precede other GL headers.
 */
#include <GL/glew.h>

#include "zeGLCanvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/timer.h>

#include "foundation/zeText0.h"

namespace
{
// Id of the timer entry of the event table (no timer of the editor uses it).
const int TIMER_ID = 111;
} // namespace

zeGLCanvas* zeGLCanvas::s_pCurrent = nullptr;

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
    // Asked on the first call only. Both lists are static, so the returned pointer stays valid,
    // and each ends with the 0 that wxGLCanvas looks for.
    static const int* chosen = wxGLCanvas::IsDisplaySupported(full) ? full : plain;
    return chosen;
}

// Example: 1920 x 1080 in 800 x 600 allows a width of min(800, 1066) = 800, so the height is 450
// and the rectangle starts at (0, 75). A frame without a size fills the area, and neither side
// goes below 1.
wxRect zeGLCanvas::FitFrame(int frameWidth, int frameHeight, int areaWidth, int areaHeight)
{
    areaWidth = std::max(areaWidth, 1);
    areaHeight = std::max(areaHeight, 1);
    if (frameWidth <= 0 || frameHeight <= 0)
        return wxRect(0, 0, areaWidth, areaHeight);
    // Products of two sizes can pass the range of int.
    const long long fw = frameWidth;
    const long long fh = frameHeight;
    const long long w = std::max(1LL, std::min<long long>(areaWidth, areaHeight * fw / fh));
    const long long h = std::max(1LL, std::min<long long>(areaHeight, w * fh / fw));
    return wxRect((areaWidth - static_cast<int>(w)) / 2, (areaHeight - static_cast<int>(h)) / 2,
                  static_cast<int>(w), static_cast<int>(h));
}

// The texture's lower edge goes to rect.y, so y is taken to grow upward. Binding the texture and
// setting the projection are left to the caller.
void zeGLCanvas::DrawTexturedRect(const wxRect& rect)
{
    const float left = static_cast<float>(rect.x);
    const float bottom = static_cast<float>(rect.y);
    const float right = static_cast<float>(rect.x + rect.width);
    const float top = static_cast<float>(rect.y + rect.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glEnd();
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxWindowID id, const int* attributes, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : zeGLCanvas(parent, nullptr, id, attributes, pos, size, style, name)
{
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxGLContext* context, wxWindowID id, const int* attributes,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxGLCanvas(parent, id, attributes, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name),
      m_pContext(context), m_framed(false)
{
    Clear();
    SetCursor(wxCursor(wxCURSOR_BLANK));
}

zeGLCanvas::zeGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxGLCanvas(parent, id, nullptr, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name),
      m_pContext(nullptr), m_framed(false)
{
    Clear();
}

zeGLCanvas::~zeGLCanvas()
{
    // Blank would otherwise call MakeCurrent on a destroyed canvas.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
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
    // Without a receiver nothing changes: an earlier one stays in use.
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
    // Keeps later paints from setting m_init again.
    m_finalized = true;
    m_init = false;
    m_activated = false;
    Log("zeGLCanvas::Activate > GL Canvas Finalized");
    return 1;
}

void zeGLCanvas::Reset()
{
    Log("zeGLCanvas::Reset > m_init set to false...");
    // The next paint sets the view again, unless the canvas is finalized; until then
    // CopyFrameAndSwap returns without a swap.
    m_init = false;
}

bool zeGLCanvas::MakeCurrent()
{
    // A window that is not on screen is refused first, since on some platforms a context cannot be
    // made current before its window is shown. s_pCurrent changes only on success.
    if (m_pContext == nullptr || !IsShownOnScreen() || !SetCurrent(*m_pContext))
        return false;
    s_pCurrent = this;
    return true;
}

bool zeGLCanvas::SwapBuffers()
{
    // Marks a real frame. Blank calls the toolkit's swap directly so that its black one does not
    // count.
    m_framed = true;
    return wxGLCanvas::SwapBuffers();
}

void zeGLCanvas::Blank()
{
    // Stays false even if the canvas cannot become current, so a later paint tries again.
    m_framed = false;
    zeGLCanvas* previous = s_pCurrent;
    if (!MakeCurrent())
        return;
    // The frame the console may be drawing keeps its clear colour and
    // scissor; the clear goes to the window, not to an offscreen target.
    GLint framebuffer = 0;
    // GLEW leaves this pointer null until it is initialised, or where the driver lacks framebuffer
    // objects.
    if (glBindFramebuffer != nullptr)
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer != 0)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The colour bit also saves the colour mask, which is opened below so the clear reaches all
    // channels.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    wxGLCanvas::SwapBuffers();
    if (framebuffer != 0)
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // The console draws its next frame where the context was.
    if (previous != nullptr && previous != this)
        previous->MakeCurrent();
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
        // Copied before the swap, as the back buffer is undefined afterwards. The call gives the
        // texture the window's size each time, so it follows a resize.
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
    // Needed even though nothing is drawn through it: on Windows the area otherwise stays invalid
    // and paint events repeat.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_pContext != nullptr && !m_init && !m_finalized)
    {
        Log("zeGLCanvas::OnPaint > GL Canvas SetView called...");
        SetView(0, 0, size.x, size.y);
        m_init = true;
    }
    // Until the console shows a frame here, black rather than whatever the
    // window held.
    if (!m_framed)
        Blank();
}

void zeGLCanvas::OnSize(wxSizeEvent&)
{
    // The old frame no longer matches the window, so paints show black until the next swap.
    m_framed = false;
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
    // The receiver has had the event by now; skipping lets the toolkit's own handling run as well.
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
        // Key events do not climb to parents by themselves; one level lets the skipped event reach
        // the direct parent.
        event.ResumePropagation(1);
        Log(zeText0(handler) + " > should not propagate");
    }
    event.Skip();
}
