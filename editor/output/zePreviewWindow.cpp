#include "zePreviewWindow.h"

#include <wx/bmpbuttn.h>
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

zePreviewWindow::zePreviewWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_pGLCanvas(nullptr)
{
    wxInitAllImageHandlers();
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

    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    m_pFullscreen->SetBackgroundStyle(wxBG_STYLE_COLOUR);
    m_pPlay->SetMargins(0, 0);
    m_pFullscreen->SetMargins(0, 0);
}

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

void zePreviewWindow::OnControlClick(wxCommandEvent&) {}
