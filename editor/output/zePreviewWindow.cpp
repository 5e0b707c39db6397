/*
 * Builds the button row in the constructor and the canvas later, in Init, because the canvas needs
 * the GL context that the caller hands over there. PlaceControls is the one place that works out
 * positions; it runs on a size event, after the canvas is made and when the proportion changes.
 * The click handlers do no work themselves and call the inherited action methods. ShowMirror runs
 * apart from all this: it copies the output's frame into a shared texture with the editor's
 * context, then draws that texture on the panel with a second context.
 */
#include <GL/glew.h>

#include "zePreviewWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "zeGLCanvas.h"
#include "zePagePicture.h"

const long zePreviewWindow::ID_BITMAPBUTTONPLAY = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONPAUSE = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONFULLSCREEN = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONSCREENSHOT = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONSAVEVIDEO = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONSAVESESSION = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTON1 = wxNewId();
const long zePreviewWindow::ID_BITMAPBUTTONCONTROL = wxNewId();

namespace
{
// One button of the row: its icon (none when the file cannot be read), its
// place, its tooltip and help text, and whether it becomes the default
// button of the top-level window.
wxBitmapButton* MakeButton(wxWindow* panel, long id, const char* icon, int x, const char* label,
                           const char* name, bool makeDefault)
{
    // A missing icon leaves the button without picture.
    wxBitmapButton* button =
        new wxBitmapButton(panel, id, zeLoadPagePicture(icon), wxPoint(x, 300), wxSize(32, 32),
                           wxBU_AUTODRAW, wxDefaultValidator, name);
    if (makeDefault)
        button->SetDefault();
    button->SetToolTip(wxGetTranslation(label));
    button->SetHelpText(wxGetTranslation(label));
    button->SetBackgroundColour(*wxBLACK);
    return button;
}
} // namespace

// The size handler is bound after the buttons are made, since PlaceControls reads their pointers
// and these hold nothing defined before that. The canvas pointer is null until Init, which
// PlaceControls allows for.
zePreviewWindow::zePreviewWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_pGLCanvas(nullptr)
{
    // Comes before the first button: wxImage can decode a PNG only once its handler is registered.
    wxInitAllImageHandlers();
    // The base was default-constructed, so the window exists only from here on; no child can be
    // made before this.
    Create(parent, id, wxDefaultPosition, wxSize(401, 336), wxTAB_TRAVERSAL, "id");
    SetForegroundColour(wxColour(255, 255, 255));
    SetBackgroundColour(wxColour(0, 0, 0));
    m_pPlay = MakeButton(this, ID_BITMAPBUTTONPLAY, "../../data/icons/play32.png", 0, "Play",
                         "ID_BITMAPBUTTONPLAY", true);
    m_pPause = MakeButton(this, ID_BITMAPBUTTONPAUSE, "../../data/icons/pause32.png", 32, "Pause",
                          "ID_BITMAPBUTTONPAUSE", true);
    m_pFullscreen = MakeButton(this, ID_BITMAPBUTTONFULLSCREEN, "../../data/icons/fullscreen32.png",
                               272, "Fullscreen", "ID_BITMAPBUTTONFULLSCREEN", true);
    m_pFocus = MakeButton(this, ID_BITMAPBUTTONSCREENSHOT, "../../data/icons/screenshot32.png", 312,
                          "Output - Focus", "ID_BITMAPBUTTONSCREENSHOT", true);
    m_pMovie = MakeButton(this, ID_BITMAPBUTTONSAVEVIDEO, "../../data/icons/savevideo32.png", 344,
                          "Movie", "ID_BITMAPBUTTONSAVEVIDEO", true);
    m_pRecord = MakeButton(this, ID_BITMAPBUTTONSAVESESSION, "../../data/icons/savesession32.png",
                           64, "Record", "ID_BITMAPBUTTONSAVESESSION", false);
    m_pStop = MakeButton(this, ID_BITMAPBUTTON1, "../../data/icons/stop32.png", 96, "Stop",
                         "ID_BITMAPBUTTON1", true);
    // The control button has no action yet; its tooltip says so.
    m_pControl = MakeButton(this, ID_BITMAPBUTTONCONTROL, "../../data/icons/joystick32.png", 128,
                            "Control (no action)", "ID_BITMAPBUTTONCONTROL", true);

    Bind(wxEVT_BUTTON, &zePreviewWindow::OnPlayClick, this, ID_BITMAPBUTTONPLAY);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnPauseClick, this, ID_BITMAPBUTTONPAUSE);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnFullscreenClick, this, ID_BITMAPBUTTONFULLSCREEN);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnFocusClick, this, ID_BITMAPBUTTONSCREENSHOT);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnMovieClick, this, ID_BITMAPBUTTONSAVEVIDEO);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnRecordClick, this, ID_BITMAPBUTTONSAVESESSION);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnStopClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &zePreviewWindow::OnControlClick, this, ID_BITMAPBUTTONCONTROL);

    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             // Lets the toolkit's own size handling run as well.
             event.Skip();
             PlaceControls();
         });

    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    m_pFullscreen->SetBackgroundStyle(wxBG_STYLE_COLOUR);
    m_pPlay->SetMargins(0, 0);
    m_pFullscreen->SetMargins(0, 0);
}

// On a later call `context` is ignored: the canvas stays as it is, with the context it has, and
// only its link and flags are set again. The first call places the controls itself, because
// earlier size events found no canvas to place.
void zePreviewWindow::Init(zeIConductorActions* next, wxGLContext* context)
{
    SetNextActionHandler(next);
    if (m_pGLCanvas != nullptr)
    {
        m_pGLCanvas->Init(this);
        return;
    }
    m_pGLCanvas = new zeGLCanvas(this, context, -1, zeGLCanvas::Attributes(), wxPoint(0, 0),
                                 wxSize(400, 300), 0, "zeGLCanvas");
    m_pGLCanvas->Init(this);
    PlaceControls();
}

void zePreviewWindow::SetProportion(double proportion)
{
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers. PlaceControls divides by this value, so it must stay above zero.
    if (!(proportion > 0.0) || proportion > 100.0 || proportion == m_Proportion)
        return;
    m_Proportion = proportion;
    PlaceControls();
}

// Tries the full width first and falls back to the full height when the result is too tall. At 401
// x 336 and 4 / 3 the area is 401 x 300; 401 wide would need 301 of height, so the canvas becomes
// 400 x 300 at (0, 0). At 1000 x 636 and a proportion of 2 the area is 1000 x 600 and the canvas
// is 1000 x 500 at (0, 50).
void zePreviewWindow::PlaceControls()
{
    // The first layout's panel: a 400 x 300 canvas over a 36 pixel row, 401
    // wide.
    const wxSize size = GetClientSize();
    const int areaHeight = std::max(300, size.y - 36);
    const int areaWidth = std::max(400, size.x);
    int canvasWidth = areaWidth;
    int canvasHeight = static_cast<int>(std::lround(areaWidth / m_Proportion));
    if (canvasHeight > areaHeight)
    {
        canvasHeight = areaHeight;
        canvasWidth = std::min(areaWidth, static_cast<int>(std::lround(areaHeight * m_Proportion)));
    }
    // An extreme proportion can round a side down to 0; the canvas keeps at least one pixel each
    // way.
    const wxRect canvas((areaWidth - canvasWidth) / 2, (areaHeight - canvasHeight) / 2,
                        std::max(1, canvasWidth), std::max(1, canvasHeight));
    if (m_pGLCanvas != nullptr && m_pGLCanvas->GetRect() != canvas)
        m_pGLCanvas->SetSize(canvas);
    // Whatever the panel has beyond 401 pixels moves the right-hand group: at a width of 1000 the
    // shift is 599 and the full-screen button sits at 871. A narrower panel gives 0, so the groups
    // never overlap.
    const int shift = std::max(0, size.x - 401);
    struct
    {
        wxBitmapButton* button;
        int x;
    } row[] = {{m_pPlay, 0},
               {m_pPause, 32},
               {m_pRecord, 64},
               {m_pStop, 96},
               {m_pControl, 128},
               {m_pFullscreen, 272 + shift},
               {m_pFocus, 312 + shift},
               {m_pMovie, 344 + shift}};
    for (const auto& place : row)
        if (place.button != nullptr && place.button->GetPosition() != wxPoint(place.x, areaHeight))
            place.button->Move(place.x, areaHeight);
}

// Runs before the base class destroys the child windows, so the context goes while its canvas
// still exists.
zePreviewWindow::~zePreviewWindow()
{
    // The framebuffer object goes with the editor's context.
    delete m_pMirrorContext;
    m_pMirrorContext = nullptr;
}

// Every false return comes before the output's swap, so the caller still has the frame to show.
// Once the output has swapped the answer is true, even if drawing the panel fails. Keep this order
// when adding a new way out.
bool zePreviewWindow::ShowMirror(zeGLCanvas* output, unsigned int texture)
{
    // GLEW leaves an entry point null when the driver does not offer it, so these are tested
    // before any is called.
    if (output == nullptr || m_pGLCanvas == nullptr || texture == 0 ||
        output->GetContext() == nullptr || glBlitFramebuffer == nullptr ||
        glGenFramebuffers == nullptr || glGetFramebufferAttachmentParameteriv == nullptr)
        return false;
    // A panel that is not on screen is not drawn: the output only swaps.
    if (!m_pGLCanvas->IsShownOnScreen())
    {
        if (!output->MakeCurrent())
            return false;
        output->SwapBuffers();
        return true;
    }
    if (m_pMirrorContext == nullptr)
    {
        m_pMirrorContext = new wxGLContext(m_pGLCanvas, output->GetContext());
        if (!m_pMirrorContext->IsOK())
        {
            // A context that failed is dropped, so the next call tries again.
            delete m_pMirrorContext;
            m_pMirrorContext = nullptr;
        }
    }
    if (m_pMirrorContext == nullptr)
        return false;

    const wxSize area = m_pGLCanvas->GetClientSize();
    // At least 1, since glOrtho below refuses an empty range.
    const int width = std::max(area.x, 1);
    const int height = std::max(area.y, 1);
    const wxSize frame = output->GetClientSize();
    const wxRect shown = zeGLCanvas::FitFrame(frame.x, frame.y, width, height);

    // With the editor's context on the output: the frame, scaled down into
    // the texture at the size it is shown. The texture is given that size
    // again whenever it has another (a new project's texture may carry the
    // name of the one before).
    if (!output->MakeCurrent())
        return false;
    // The console draws with this same context, so the bindings changed below are noted here and
    // put back before the swap.
    GLint drawn = 0, read = 0, bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (m_MirrorFramebuffer == 0)
        glGenFramebuffers(1, &m_MirrorFramebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint textureWidth = 0, textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    // A texture without storage reports 0 x 0 and so counts as resized. A 1920 x 1080 frame in a
    // 400 x 300 canvas needs a 400 x 225 texture.
    const bool resized = textureWidth != shown.width || textureHeight != shown.height;
    if (resized)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, shown.width, shown.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        // Only the first level is defined: drawn unfiltered by mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_MirrorFramebuffer);
    GLint attached = 0;
    // The attachment is asked of GL rather than remembered, so a call with another texture
    // attaches that one.
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    if (resized || static_cast<unsigned int>(attached) != texture)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                               0);
    // Framebuffer 0 is the output window itself. It has to be read before the swap, which leaves
    // the back buffer undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so a scissor left on would cut the copy. The push keeps the
    // console's scissor and colour mask for the pop.
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The copy starts at the texture's corner; the centring offset in `shown` is applied only when
    // the panel draws it.
    glBlitFramebuffer(0, 0, frame.x, frame.y, 0, 0, shown.width, shown.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glPopAttrib();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    output->SwapBuffers();

    // The panel's own context on the panel: the texture, black around it.
    if (m_pGLCanvas->SetCurrent(*m_pMirrorContext))
    {
        // The canvas's own MakeCurrent would bring the editor's context here, hence the direct
        // SetCurrent with the mirror's.
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit per pixel with y up, so `shown` can be drawn with its numbers unchanged.
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        // Bound anew for each frame: GL promises that a context sees what another wrote to a
        // shared texture only after it binds it again.
        glBindTexture(GL_TEXTURE_2D, texture);
        // White, as the default texture mode multiplies the texture by the current colour.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        zeGLCanvas::DrawTexturedRect(shown);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_pGLCanvas->SwapBuffers();
    }
    // The console draws its next frame on the output.
    output->MakeCurrent();
    return true;
}

void zePreviewWindow::OnPlayClick(wxCommandEvent&)
{
    Play();
}

void zePreviewWindow::OnPauseClick(wxCommandEvent&)
{
    Pause();
}

void zePreviewWindow::OnFullscreenClick(wxCommandEvent&)
{
    // False works as a switch in zePreviewFrame: full screen when it is not, back to a window when
    // it is.
    FullScreen(false);
}

void zePreviewWindow::OnFocusClick(wxCommandEvent&)
{
    FocusOutput();
}

void zePreviewWindow::OnMovieClick(wxCommandEvent&)
{
    Render();
}

void zePreviewWindow::OnRecordClick(wxCommandEvent&)
{
    SaveSession();
}

void zePreviewWindow::OnStopClick(wxCommandEvent&)
{
    Stop();
}

// The event is not skipped, so the click ends here instead of travelling up to the parent windows.
void zePreviewWindow::OnControlClick(wxCommandEvent&) {}
