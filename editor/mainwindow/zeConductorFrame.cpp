// The main window's construction: menus, the Examples submenu, the status
// bar, the child windows with the GL context, and the docking layout.
#include "zeConductorFrame.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <wx/anybutton.h>
#include <wx/aui/auibook.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include "ze3dModelPanel.h"
#include "zeConductorChildFrame.h"
#include "zeConductorCore.h"
#include "zeConductorPrompt.h"
#include "zeConductorStartFrame.h"
#include "zeConductorText.h"
#include "zeExplorerNotebook.h"
#include "zeFilesbook.h"
#include "zeGLDisplay.h"
#include "zeGLCanvas.h"
#include "zeColorMotion.h"
#include "zeFunctionPanel.h"
#include "zePanelTexture.h"
#include "zeScriptPanel.h"
#include "zeSoundPanel.h"
#include "zeLayersPanelCtrl.h"
#include "zeLogNotebook.h"
#include "zeObjectMotion.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"
#include "zeShadersPanel.h"
#include "zeValueCtrl.h"
#include "wxZeAuiTabArt.h"

// The path is relative, so it is looked up from the current working directory and not from where
// the program's binary lies; CreateSampleMenu makes it absolute before scanning it.
const char* zeConductorFrame::SamplesFolder = "../../data/samples";
// These names are the panes' keys: LayoutPanes gives them to the docking manager, GetPane finds
// the panes by them, and a saved layout text holds them. Changing one makes RestoreLayout refuse
// the layouts saved under the old name. A name's index is also the offset of its View menu item
// from ZE_ID_VIEW_PANE_FIRST.
const char* const zeConductorFrame::PaneNames[6] = {"explorer", "filesbook", "inspector",
                                                    "layers",   "log",       "preview"};
// In the same order as PaneNames, since one index serves both arrays: index 5 is the pane
// "preview" with the menu text "Output". The labels are translated where the menu is built.
const char* const zeConductorFrame::PaneLabels[6] = {"Explorer", "Parameters", "Inspectors",
                                                     "Layers",   "Log",        "Output"};

namespace
{
void Print(const char* text)
{
    // std::endl flushes, so the last step announced is already written out if the next one ends
    // the program.
    std::cout << "ConductorFrame() " << text << std::endl;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(zeConductorFrame, wxFrame)
    EVT_MENU(ZE_ID_ADD_EFFECT, zeConductorFrame::OnAddZob)
    EVT_MENU(ZE_ID_ADD_ZOB_SPARE1, zeConductorFrame::OnAddZob)
    EVT_MENU(ZE_ID_ADD_ZOB_SPARE2, zeConductorFrame::OnAddZob)
    EVT_MENU(ZE_ID_ADD_IODEVICE, zeConductorFrame::OnAddZob)
    EVT_MENU(ZE_ID_ADD_RESOURCE, zeConductorFrame::OnAddZob)
    EVT_MENU(ZE_ID_NEW_PROJECT, zeConductorFrame::OnNewProject)
    EVT_MENU(ZE_ID_OPEN_PROJECT, zeConductorFrame::OnOpenProject)
    EVT_MENU(ZE_ID_CLOSE_PROJECT, zeConductorFrame::OnCloseProject)
    EVT_MENU(ZE_ID_SAVE_PROJECT, zeConductorFrame::OnSaveProject)
    EVT_MENU_RANGE(ZE_ID_SAMPLE_FIRST, ZE_ID_SAMPLE_LAST, zeConductorFrame::OnOpenSampleProject)
    EVT_MENU(ZE_ID_SAVE_ZOB, zeConductorFrame::OnSaveZob)
    EVT_MENU(ZE_ID_CLOSE_ZOB, zeConductorFrame::OnCloseZob)
    EVT_MENU(ZE_ID_OPEN_ZOB_CONFIG, zeConductorFrame::OnOpenZobConfig)
    EVT_MENU(ZE_ID_IMPORT_ZOB, zeConductorFrame::OnImportZob)
    EVT_MENU(ZE_ID_SAVE_ALL, zeConductorFrame::OnSaveAll)
    EVT_MENU(ZE_ID_CLOSE_ALL, zeConductorFrame::OnCloseAll)
    EVT_MENU(wxID_EXIT, zeConductorFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, zeConductorFrame::OnAbout)
    EVT_MENU(ZE_ID_PREFERENCES, zeConductorFrame::OnPreferences)
    EVT_MENU(ZE_ID_VIEW_PREVIEW, zeConductorFrame::OnViewPreview)
    EVT_MENU(ZE_ID_TOGGLE_PREVIEW_FULLSCREEN, zeConductorFrame::OnTogglePreviewFullscreen)
    EVT_MENU(ZE_ID_INTERFACE_FULLSCREEN, zeConductorFrame::OnInterfaceFullscreen)
    EVT_MENU(ZE_ID_CONFIGURATION, zeConductorFrame::OnConfiguration)
    EVT_MENU_RANGE(ZE_ID_VIEW_PANE_FIRST, ZE_ID_VIEW_PANE_LAST, zeConductorFrame::OnViewPane)
    EVT_MENU(ZE_ID_RESET_LAYOUT, zeConductorFrame::OnResetLayout)
    EVT_AUI_PANE_CLOSE(zeConductorFrame::OnPaneClose)
    EVT_KEY_DOWN(zeConductorFrame::OnKeyDown)
    EVT_CLOSE(zeConductorFrame::OnClose)
    EVT_COMMAND(wxID_ANY, wxEVT_ZE_START_COMMAND, zeConductorFrame::OnStartPageCommand)
wxEND_EVENT_TABLE()
    // clang-format on

    zeConductorFrame::zeConductorFrame(const wxString& title)
    : m_pConductorCore(nullptr), m_pCurrentGLCanvas(nullptr), m_pGLContext(nullptr),
      m_pPreviewWindow(nullptr), m_pPreviewWindowSystemMem(nullptr), m_pPreviewFrame(nullptr),
      m_pExplorerNotebook(nullptr), m_pLayersPanel(nullptr), m_pGUINotebook(nullptr),
      m_pLogNotebook(nullptr), m_pInspectorNotebook(nullptr), m_pObjectMotion(nullptr),
      m_pPanelTexture(nullptr), m_pColorMotion(nullptr), m_pFunctionPanel(nullptr),
      m_pShadersPanel(nullptr), m_p3dModelPanel(nullptr), m_pScriptPanel(nullptr),
      m_pSoundPanel(nullptr), m_pFilesbook(nullptr), m_mgr(nullptr, wxAUI_MGR_DEFAULT),
      m_pStartFrame(nullptr), m_OutputWidth(0), m_OutputHeight(0), m_ProjectUpdates(0),
      m_ValueUpdates(0), m_OutputSwitches(0)
{
    // The native window is made here and not by the base constructor, so whatever needs a window,
    // from GetSize to the child windows, has to come after this call.
    Create(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(1024, 768), wxDEFAULT_FRAME_STYLE,
           "frame");
    // Both remembered sizes start at the created one, so that FollowWindowState has a size to
    // return to even when the window is maximised before anyone resizes it.
    m_NormalSize = m_EarlierNormalSize = GetSize();
    // Size, maximise and idle events all lead to FollowWindowState, which compares the window's
    // present state with the remembered one and so can be called any number of times. Each handler
    // skips its event so that the other handlers still get it.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             event.Skip();
             FollowWindowState();
         });
    Bind(wxEVT_MAXIMIZE,
         [this](wxMaximizeEvent& event)
         {
             event.Skip();
             FollowWindowState();
         });
    // Idle events also close a restore that ends quietly: once its watch time is over no further
    // size event need come, and the next idle call clears m_RestoringUntil.
    Bind(wxEVT_IDLE,
         [this](wxIdleEvent& event)
         {
             event.Skip();
             FollowWindowState();
         });
    m_RestoreCheck.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AskRestoredSizeAgain(); });
    m_cForeground = wxColour(255, 255, 255, 255);
    m_cBackground = wxColour(0, 0, 0, 255);
    // The manager has to know its window before LayoutPanes adds panes to it.
    m_mgr.SetManagedWindow(this);

    wxMenu* fileMenu = new wxMenu();
    wxMenu* examples = new wxMenu();
    // This also fills m_SampleProjects, whose indexes give the submenu its ids and which
    // AddStartPage reads later.
    CreateSampleMenu(examples);

    Print("Appending menus");
    // Alt and a menu title's letter open that menu (Alt-O the Options menu,
    // Alt-E the Edit menu): the commands that would share those keys take
    // Ctrl with the same letter.
    fileMenu->Append(ZE_ID_NEW_PROJECT, _("&New Project\tAlt-N"), _("Create a new project"));
    fileMenu->Append(ZE_ID_OPEN_PROJECT, _("&Open Project\tCtrl-O"), _("Open an existing project"));
    fileMenu->Append(ZE_ID_CLOSE_PROJECT, _("&Close Project"), _("Close the current project"));
    fileMenu->Append(ZE_ID_CLOSE_ZOB, _("&Close Zob"), _("Close the current zob file"));
    fileMenu->AppendSeparator();
    fileMenu->AppendSubMenu(examples, _("Examples"), _("Zelvan sample projects"));
    fileMenu->AppendSeparator();
    fileMenu->Append(ZE_ID_SAVE_PROJECT, _("Save Project\tCtrl-S"), _("Save the current project"));
    fileMenu->Append(ZE_ID_SAVE_ZOB, _("Save Object\tAlt-S"), _("Save the current object"));
    fileMenu->Append(ZE_ID_SAVE_ALL, _("Save All\tCtrl-A"), _("Save All"));
    fileMenu->AppendSeparator();
    fileMenu->Append(ZE_ID_ADD_EFFECT, _("Add &Effect\tCtrl-E"), _("Add a new effect"));
    fileMenu->Append(ZE_ID_IMPORT_ZOB, _("Import &Zelvan Object from config file\tAlt-I"),
                     _("Import Zob"));
    fileMenu->AppendSeparator();
    fileMenu->Append(ZE_ID_ADD_IODEVICE, _("Add IODevice"), _("Add IODevice"));
    fileMenu->Append(ZE_ID_ADD_RESOURCE, _("Add Resource"), _("Add Resource"));
    fileMenu->Append(wxID_EXIT, _("E&xit\tAlt-X"), _("Quit this program"));

    wxMenu* editMenu = new wxMenu();
    editMenu->AppendSeparator();
    editMenu->Append(ZE_ID_PREFERENCES, _("Prefere&nces"), _("Application preferences"));

    wxMenu* viewMenu = new wxMenu();
    viewMenu->Append(ZE_ID_INTERFACE_FULLSCREEN, _("&Interface Fullscreen\tAlt-F11"),
                     _("Interface Fullscreen"));
    viewMenu->Append(ZE_ID_VIEW_PREVIEW, _("&Preview\tAlt-P"), _("View frame preview"));
    viewMenu->Append(ZE_ID_TOGGLE_PREVIEW_FULLSCREEN, _("&Toggle Preview Fullscreen\tAlt-Return"),
                     _("Frame preview fullscreen"));
    // A pane closed with the x on its caption comes back from here.
    viewMenu->AppendSeparator();
    // An item's id is ZE_ID_VIEW_PANE_FIRST plus the pane's index, which OnViewPane subtracts
    // again: the item made with i = 3 shows or hides "layers". The second condition keeps the ids
    // inside the range the event table routes. The check marks are set at the end of LayoutPanes,
    // once there are panes to ask.
    for (int i = 0; i < 6 && ZE_ID_VIEW_PANE_FIRST + i <= ZE_ID_VIEW_PANE_LAST; i++)
        viewMenu->AppendCheckItem(
            ZE_ID_VIEW_PANE_FIRST + i, wxGetTranslation(PaneLabels[i]),
            wxString::Format(_("Show or hide the %s pane"), wxGetTranslation(PaneLabels[i])));
    viewMenu->AppendSeparator();
    viewMenu->Append(ZE_ID_RESET_LAYOUT, _("Reset layout"),
                     _("Every pane back where it was at the first start"));

    wxMenu* optionsMenu = new wxMenu();
    optionsMenu->Append(ZE_ID_CONFIGURATION, _("&Configuration..."), _("Configuration options..."));

    wxMenu* helpMenu = new wxMenu();
    helpMenu->Append(wxID_ABOUT, _("&About...\tF1"), _("Show about dialog"));

    wxMenuBar* menuBar = new wxMenuBar();
    menuBar->SetFont(wxFont(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                            wxEmptyString, wxFONTENCODING_DEFAULT));
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(editMenu, _("&Edit"));
    menuBar->Append(viewMenu, _("&View"));
    menuBar->Append(optionsMenu, _("&Options"));
    menuBar->Append(helpMenu, _("&Help"));
    // From here on the frame owns the menu bar, and the bar its menus, so none of them is deleted
    // by hand.
    SetMenuBar(menuBar);

    CreateStatusBar(2);
    SetStatusText(_("Welcome to Zelvan Conductor!"), 0);

    Print("Creating GUI notebook");
    // The GL windows come first: without GL the program ends here, before the other windows are
    // built. LayoutPanes comes last, because it adds only the windows that exist by then and
    // measures the buttons of the inspector pages.
    CreateGLWindows();
    Print("Creating explorer notebook");
    CreateExplorerNotebook();
    Print("Creating Inspector notebook");
    CreateInspectorNotebook();
    Print("Creating Layers control");
    CreateLayersControl();
    Print("Creating Files book");
    CreateFilesBook();
    Print("Creating Log book");
    CreateLogBook();
    LayoutPanes();
}

zeConductorFrame::~zeConductorFrame()
{
    m_pCurrentGLCanvas = nullptr;
    // The docking manager has hooked itself into this frame's event handling and must be detached
    // while the frame still exists.
    m_mgr.UnInit();
    // The canvases only borrow the context; they go with the child windows
    // and never use it on the way.
    delete m_pGLContext;
    m_pGLContext = nullptr;
}

// Fills the Examples submenu, looking exactly one level down: a .zel file counts when it lies
// directly in a subfolder of the samples folder, and is shown under that folder's name with its
// file name as help text. When the samples folder cannot be opened the user gets a message, and
// both the submenu and m_SampleProjects stay empty.
void zeConductorFrame::CreateSampleMenu(wxMenu* examples)
{
    // Opened only to learn whether the folder is there; the listing itself is done by
    // m_SamplesDirectory.
    wxDir dir(SamplesFolder);
    wxFileName folder(SamplesFolder, "");
    if (!dir.IsOpened())
    {
        zeConductorPrompt("zeConductorFrame constructor > Warning: samples directory not found! " +
                              folder.GetFullPath(),
                          "Message", wxOK | wxCENTRE);
        return;
    }
    // Done after the check, so the warning above shows the relative path as it is written, while
    // the scan gets an absolute one.
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, "");
    m_SamplesDirectory.Open(zeFromWx(folder.GetFullPath()), "/*.*");
    if (m_SamplesDirectory.HasSubdirs())
    {
        zeDirectoryArray* subdirs = m_SamplesDirectory.GetSubDirs();
        for (int i = 0; i < static_cast<int>(subdirs->Count()); i++)
        {
            zeDirectory* sub = subdirs->GetRef(i);
            if (sub == nullptr || !sub->Exists())
                continue;
            for (zeFile* file = sub->FindFirst(); file != nullptr; file = sub->FindNext())
                if (file->GetExtension() == ".zel")
                    m_SampleProjects.Add(file);
        }
    }
    // Ids past the command table's range would open nothing: the list stops
    // there.
    const int count = static_cast<int>(m_SampleProjects.Count());
    // The id follows the index and not the number of items appended: if entry 2 were null, entry 3
    // would still get ZE_ID_SAMPLE_FIRST + 3, so an id always leads back to its own entry of
    // m_SampleProjects.
    for (int i = 0; i < count && ZE_ID_SAMPLE_FIRST + i <= ZE_ID_SAMPLE_LAST; i++)
    {
        zeFile* file = m_SampleProjects.GetRef(i);
        if (file != nullptr)
            examples->Append(ZE_ID_SAMPLE_FIRST + i, zeToWx(file->GetFolderName()),
                             zeToWx(file->GetFileName()));
    }
}

// The core is held twice: as the next handler for actions that pass through the frame, and as the
// pointer PanesChanged uses to keep the layout. Until this is called pane changes still show in
// the menu but are not kept.
void zeConductorFrame::SetConductorCore(zeConductorCore* core)
{
    m_pConductorCore = core;
    SetNextActionHandler(core);
}

// Adds the welcome page to the files book and gives it the sample list. Returns 1, or 0 when there
// is no files book to hold the page. It relies on CreateSampleMenu having run, which the
// constructor sees to.
int zeConductorFrame::AddStartPage()
{
    if (m_pFilesbook == nullptr)
        return 0;
    m_pStartFrame = new zeConductorStartFrame(m_pFilesbook);
    m_pFilesbook->AddPage(m_pStartFrame, _("Welcome to Zelvan Conductor"), false, wxNullBitmap);
    m_pStartFrame->Init(this);
    // The page offers the sample projects of the Examples menu, each named
    // by its folder (and its file, where a folder holds another one).
    std::vector<zeConductorStartFrame::Project> samples;
    // Unlike the Examples menu this list is not cut off at ZE_ID_SAMPLE_LAST, as the page is given
    // paths and not command ids.
    for (int i = 0; i < static_cast<int>(m_SampleProjects.Count()); i++)
        if (zeFile* file = m_SampleProjects.GetRef(i))
        {
            // For example, a folder "waves" with the files "waves" and "intro" gives the two names
            // "waves" and "waves/intro", so that they can be told apart.
            wxString name = zeToWx(file->GetFolderName());
            if (zeToWx(file->GetFileName()) != name)
                name += "/" + zeToWx(file->GetFileName());
            samples.emplace_back(name, zeToWx(file->GetPath() + file->GetFullName()));
        }
    m_pStartFrame->ShowProjects(samples);
    return 1;
}

// ---- Child windows ---------------------------------------------------------------------

// The editor cannot work without GL: the user sees why it ends, with status 1.
[[noreturn]] static void EndForWantOfGL()
{
    const char* text = "CreateGLWindows() > Fatal Error: Couldn't create GL Context!";
    Print(text);
    zeConductorPrompt(text, "Error!", wxOK | wxICON_ERROR);
    // std::exit does not unwind the stack, so the frame under construction is never returned to
    // and its destructor does not run.
    std::exit(1);
}

// Makes the preview window with its canvas and settles which GL context the editor uses: the one
// the canvas already has, or else a new one made for it. When neither can be had the program ends,
// so code after this call can count on m_pGLContext wherever there is a canvas.
void zeConductorFrame::CreateGLWindows()
{
    m_pGLContext = nullptr;
    if (!zeDisplayHasGL())
        EndForWantOfGL();
    m_pPreviewWindow = new zePreviewWindow(this, wxID_ANY);
    Print("CreateGLWindows() > creating GL Canvas...");
    // The context passed here is still null; the canvas gets its context further down, once it has
    // been chosen.
    m_pPreviewWindow->Init(this, m_pGLContext);
    m_pCurrentGLCanvas = m_pPreviewWindow->m_pGLCanvas;
    if (m_pCurrentGLCanvas != nullptr)
    {
        Print("CreateGLWindows() > showing frame...");
        // A GL context can be made current only on a window that is on screen, so the frame is
        // shown now, long before its panes are laid out.
        Show(true);
        Print("CreateGLWindows() > getting implicit GL Context...");
        m_pGLContext = m_pCurrentGLCanvas->GetContext();
        if (m_pGLContext == nullptr)
        {
            Print("CreateGLWindows() > Trying to create explicit GLContext...");
            m_pGLContext = new wxGLContext(m_pCurrentGLCanvas);
            // A context object may exist and still be unusable. Dropping it back to null lets the
            // one check below handle both failures.
            if (!m_pGLContext->IsOK())
            {
                delete m_pGLContext;
                m_pGLContext = nullptr;
            }
        }
        if (m_pGLContext == nullptr)
            EndForWantOfGL();
        // The context is handed over before MakeCurrent, so that the canvas has the chosen one to
        // make current.
        m_pCurrentGLCanvas->SetContext(m_pGLContext);
        m_pCurrentGLCanvas->MakeCurrent();
    }
    m_pPreviewFrame = nullptr;
}

void zeConductorFrame::CreateExplorerNotebook()
{
    m_pExplorerNotebook =
        new zeExplorerNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pExplorerNotebook->SetForegroundColour(m_cForeground);
    m_pExplorerNotebook->SetBackgroundColour(m_cBackground);
    // The child windows all name the frame as their next handler, and SetConductorCore names the
    // core as the frame's: an action climbs from a child through the frame to the core.
    m_pExplorerNotebook->SetNextActionHandler(this);
}

void zeConductorFrame::CreateInspectorNotebook()
{
    m_pInspectorNotebook = new wxAuiNotebook(this, wxID_ANY, wxPoint(0, 0), wxSize(400, 100),
                                             wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                                 wxAUI_NB_SCROLL_BUTTONS | wxNO_BORDER);
    // The notebook takes ownership of its art provider and deletes it, so every notebook needs an
    // instance of its own.
    m_pInspectorNotebook->SetArtProvider(new wxZeAuiTabArt());
    m_pInspectorNotebook->SetForegroundColour(m_cForeground);
    m_pInspectorNotebook->SetBackgroundColour(m_cBackground);
    // The inspector pages stay for later values: their tabs show no close
    // box (the style above has none).

    m_pPanelTexture = new zePanelTexture(m_pInspectorNotebook, wxID_ANY);
    m_pPanelTexture->SetNextActionHandler(this);
    m_pObjectMotion = new zeObjectMotion(m_pInspectorNotebook, wxID_ANY);
    m_pObjectMotion->SetNextActionHandler(this);
    m_pColorMotion = new zeColorMotion(m_pInspectorNotebook, wxID_ANY);
    m_pColorMotion->SetNextActionHandler(this);
    m_pFunctionPanel = new zeFunctionPanel(m_pInspectorNotebook, wxID_ANY);
    m_pFunctionPanel->SetNextActionHandler(this);
    m_pShadersPanel = new zeShadersPanel(m_pInspectorNotebook, wxID_ANY);
    m_pShadersPanel->SetNextActionHandler(this);
    m_p3dModelPanel = new ze3dModelPanel(m_pInspectorNotebook, wxID_ANY);
    m_p3dModelPanel->SetNextActionHandler(this);
    m_pScriptPanel = new zeScriptPanel(m_pInspectorNotebook, wxID_ANY);
    m_pScriptPanel->SetNextActionHandler(this);
    m_pSoundPanel = new zeSoundPanel(m_pInspectorNotebook, wxID_ANY);
    m_pSoundPanel->SetNextActionHandler(this);

    // The tabs stand in the order of these calls, not in the order the pages were made above. No
    // page asks to be selected, which leaves the first one added, "Script", as the page shown.
    m_pInspectorNotebook->AddPage(m_pScriptPanel, _("Script"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pPanelTexture, _("Texture"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pColorMotion, _("Color"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pObjectMotion, _("Motion"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pSoundPanel, _("Sound"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pFunctionPanel, _("Function"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_p3dModelPanel, _("3d Model"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(m_pShadersPanel, _("Shader"), false, wxNullBitmap);
    wxPanel* fontPage = new wxPanel(m_pInspectorNotebook, wxID_ANY, wxDefaultPosition,
                                    wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    // Empty, but dark like the pages around it.
    fontPage->SetBackgroundColour(m_cBackground);
    m_pInspectorNotebook->AddPage(fontPage, _("Font"), false, wxNullBitmap);
    m_pInspectorNotebook->AddPage(new wxTextCtrl(m_pInspectorNotebook, wxID_ANY, "",
                                                 wxDefaultPosition, wxDefaultSize, 0,
                                                 wxDefaultValidator, "text"),
                                  _("Text"), false, wxNullBitmap);
}

void zeConductorFrame::CreateLayersControl()
{
    m_pLayersPanel = new zeLayersPanelCtrl(this, wxID_ANY, wxPoint(0, 0), wxSize(440, 1220),
                                           wxNO_BORDER, _("LayersPanel"));
    m_pLayersPanel->SetNextActionHandler(this);
}

void zeConductorFrame::CreateFilesBook()
{
    // In contrast to the inspector, every tab here has a close box, and a button lists the open
    // pages.
    m_pFilesbook =
        new zeFilesbook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                            wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ALL_TABS | wxNO_BORDER);
    m_pFilesbook->SetNextActionHandler(this);
    m_pFilesbook->SetTabCtrlHeight(20);
    m_pFilesbook->SetArtProvider(new wxZeAuiTabArt());
}

void zeConductorFrame::CreateLogBook()
{
    m_pLogNotebook = new zeLogNotebook(this, wxID_ANY);
    wxZeAuiTabArt* art = new wxZeAuiTabArt();
    m_pLogNotebook->SetForegroundColour(m_cForeground);
    m_pLogNotebook->SetBackgroundColour(m_cBackground);
    m_pLogNotebook->SetNextActionHandler(this);
    m_pLogNotebook->SetArtProvider(art);
}

void zeConductorFrame::CreateGUINotebook()
{
    // Not used: the preview panel is docked directly.
}

// Works in two passes: every window is first registered under its pane name, hidden, and then each
// pane gets its place and sizes and is shown. Nothing moves on screen until the single Update near
// the end. The result is saved as the first layout, the one ResetLayout goes back to.
void zeConductorFrame::LayoutPanes()
{
    Print("Adding panes");
    Print("Adding EXPLORER");
    if (m_pExplorerNotebook != nullptr)
        m_mgr.AddPane(
            m_pExplorerNotebook,
            wxAuiPaneInfo().Name("explorer").Caption(_("EXPLORER")).DefaultPane().Left().Hide());
    Print("Adding PARAMETERS");
    if (m_pFilesbook != nullptr)
        m_mgr.AddPane(
            m_pFilesbook,
            wxAuiPaneInfo().Name("filesbook").Caption(_("PARAMETERS")).DefaultPane().Left().Hide());
    Print("Adding INSPECTORS");
    if (m_pInspectorNotebook != nullptr)
        m_mgr.AddPane(m_pInspectorNotebook, wxAuiPaneInfo()
                                                .Name("inspector")
                                                .Caption(_("INSPECTORS"))
                                                .DefaultPane()
                                                .Right()
                                                .Hide());
    Print("Adding LAYERS");
    // CenterPane clears the flags set so far and leaves the pane without a caption, so Hide, the
    // caption and the docking flags have to follow it. The second pass moves this pane from the
    // centre to the top.
    if (m_pLayersPanel != nullptr)
        m_mgr.AddPane(m_pLayersPanel, wxAuiPaneInfo()
                                          .Name("layers")
                                          .CenterPane()
                                          .Hide()
                                          .Caption(_("LAYERS"))
                                          .CaptionVisible(true)
                                          .Dockable(true)
                                          .Floatable(true)
                                          .Movable(true));
    Print("Adding LOG");
    if (m_pLogNotebook != nullptr)
        m_mgr.AddPane(m_pLogNotebook, wxAuiPaneInfo()
                                          .Name("log")
                                          .CenterPane()
                                          .Hide()
                                          .Caption(_("LOG"))
                                          .CaptionVisible(true)
                                          .Dockable(true)
                                          .Floatable(true)
                                          .Movable(true));
    // One description for whichever window shows the output. CreateGUINotebook makes no notebook,
    // so it goes to the preview window; the Left set here gives way to Right in the second pass.
    const wxAuiPaneInfo output = wxAuiPaneInfo()
                                     .Name("preview")
                                     .Caption(_("OUTPUT"))
                                     .DefaultPane()
                                     .MaximizeButton(true)
                                     .MinimizeButton(true)
                                     .Left();
    if (m_pGUINotebook != nullptr)
    {
        Print("Adding OUTPUT (GUI NOTEBOOK)");
        m_mgr.AddPane(m_pGUINotebook, output);
    }
    else if (m_pPreviewWindow != nullptr)
    {
        Print("Adding OUTPUT WINDOW");
        m_mgr.AddPane(m_pPreviewWindow, output);
    }

    Print("Adjusting left pane");
    // The left dock (the explorer above the parameters pane) starts wide
    // enough for an object page's widest row of a value, its buttons in
    // view, beside the page's indent and scroll bar, where the window has
    // room for it (the docking manager's Update).
    const int rowsWidth =
        zeValueCtrl::WidestRowWidth(this) + 24 + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // A higher layer lies further from the centre. The side docks on layer 1 therefore run the
    // full height of the window, with layers and log, both on layer 0, between them. Within a side
    // dock the position gives the order from top to bottom: explorer 0 above filesbook 1.
    m_mgr.GetPane("explorer")
        .Show()
        .Left()
        .Layer(1)
        .Row(0)
        .Position(0)
        .MinSize(150, 170)
        .BestSize(300, 370);
    m_mgr.GetPane("filesbook").Show().Left().Layer(1).Row(0).Position(1).MinSize(150, 100);
    Print("Adjusting center pane");
    // Layers is docked at the top and log takes the centre below it, so log is the pane that gains
    // or loses when the window changes height.
    m_mgr.GetPane("layers").Show().Top().Layer(0).Row(0).Position(0).MinSize(200, 270).BestSize(
        200, 470);
    m_mgr.GetPane("log").Show().Center().Layer(0).Row(1).Position(0).MinSize(200, 80).BestSize(200,
                                                                                               100);
    Print("Adjusting right pane");
    m_mgr.GetPane("preview").Show().Right().Layer(1).Row(0).Position(0).MinSize(400, 350);
    // The inspector asks for the width its pages' buttons need (the right
    // dock grows to it where the window leaves room).
    int inspectorWidth = 400;
    // Only buttons that are direct children of a page are measured. GetRight is the last pixel
    // inside the button, hence the + 1, and 8 pixels of margin follow: a button at x = 380, 90
    // wide, has its right edge at 469 and asks for 478, more than the 400 started with.
    if (m_pInspectorNotebook != nullptr)
        for (size_t i = 0; i < m_pInspectorNotebook->GetPageCount(); i++)
            for (wxWindow* child : m_pInspectorNotebook->GetPage(i)->GetChildren())
                if (dynamic_cast<wxAnyButton*>(child) != nullptr)
                    inspectorWidth = std::max(inspectorWidth, child->GetRect().GetRight() + 1 + 8);
    m_mgr.GetPane("inspector")
        .Show()
        .Right()
        .Layer(1)
        .Row(0)
        .Position(1)
        .MinSize(240, 150)
        .BestSize(inspectorWidth, 300);
    Print("Adjusting dock art");
    Print("Framemanager update");
    // Set before Update, which is where the width is put to use.
    m_mgr.SetWantedLeftWidth(rowsWidth);
    m_mgr.Update();
    // Saved after Update and before any kept layout can be loaded, so this text describes the
    // built-in arrangement.
    m_FirstLayout = m_mgr.SavePerspective();
    CheckPaneItems();
    // A new window size gives the left dock its width again.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             event.Skip();
             // Deferred, so that the docking manager lays out the panes after the size event has
             // been dealt with, not in the middle of it.
             CallAfter([this]() { m_mgr.Update(); });
         });
}

// ---- Window size -------------------------------------------------------------------------

namespace
{
// How long a restore is watched after each ask (milliseconds), how long the
// window's size must stay the same before it is looked at, and how many
// times the restore's size is asked.
const int kRestoreWatch = 2000;
const int kRestoreSettle = 200;
// With the first ask made at once on restoring, at most five more follow before the size the
// window manager insists on is accepted.
const int kRestoreAsks = 6;
} // namespace

// Notes that a maximise is on its way before the toolkit is asked for it, because size events may
// arrive during the call. Until FollowWindowState sees the window maximised, sizes are then not
// taken for the user's. The flag stays off when the window is maximised already, and
// Maximize(false) clears it.
void zeConductorFrame::Maximize(bool maximize)
{
    m_bMaximizing = maximize && !IsMaximized();
    wxFrame::Maximize(maximize);
}

// Keeps m_NormalSize at the size the user gave the window while it is neither maximised nor full
// screen. The window is in one of three states: filling the screen, being restored
// (m_RestoringUntil not 0), or normal; only in the normal state is a new size recorded.
void zeConductorFrame::FollowWindowState()
{
    // A hidden or minimised window says nothing about the size wanted, so the remembered state is
    // left as it is.
    if (!IsShown() || IsIconized())
        return;
    const wxSize size = GetSize();
    // Example: the window is 1024x768 and the window manager sends 1920x1080 before it reports the
    // maximised state. The first call records 1920x1080 as normal and 1024x768 as earlier; the
    // next one sees the window maximised at that very size and puts 1024x768 back. After Maximize
    // no such size was recorded, so nothing is put back.
    if (IsMaximized() || IsFullScreen())
    {
        // A window manager may give the window its new size before it
        // tells its new state: that size was not the user's.
        if (!m_bFillsScreen && !m_bMaximizing && size == m_NormalSize)
            m_NormalSize = m_EarlierNormalSize;
        m_bFillsScreen = true;
        m_bMaximizing = false;
        // Filling the screen again ends a restore still being watched; a check already on the
        // timer then returns without doing anything.
        m_RestoringUntil = 0;
        return;
    }
    // The maximise has been asked for but is not in force yet, so this size is a passing one.
    if (m_bMaximizing)
        return;
    const wxLongLong now = wxGetLocalTimeMillis();
    if (m_bFillsScreen)
    {
        // Restored: the window manager gives back the size it knew before,
        // which for a window maximised before it was first drawn is its
        // least one (the menu bar alone).
        m_bFillsScreen = false;
        // The restore's fields are all set before the ask below: AskRestoredSizeAgain does nothing
        // while the deadline is 0, and its SetSize may bring a size event back into this method,
        // which must then find the restore already running.
        m_RestoringUntil = now + kRestoreWatch;
        m_RestoringSeen = size;
        m_RestoringAsks = 0;
        AskRestoredSizeAgain();
        m_RestoreCheck.StartOnce(kRestoreSettle);
        return;
    }
    if (m_RestoringUntil != 0)
    {
        // The size asked shows at once (the toolkit's own record), before
        // the window manager has answered, and the window manager's word
        // on its restore may come after it (a busy machine): until the
        // restore's time is up, the sizes in between are not kept, and the
        // window's size is looked at again once they have stopped changing.
        if (now < m_RestoringUntil)
        {
            if (size != m_RestoringSeen)
            {
                m_RestoringSeen = size;
                // Starting the timer again replaces the wait in progress, so the check comes 200
                // ms after the last change: with changes at 0, 150 and 300 ms it runs at 500.
                m_RestoreCheck.StartOnce(kRestoreSettle);
            }
            return;
        }
        // The watch is over and the code falls through, so whatever size the window has now counts
        // as normal.
        m_RestoringUntil = 0;
    }
    if (size != m_NormalSize)
    {
        // The size before is kept one step back, for the case above where the new one turns out to
        // belong to a maximised window.
        m_EarlierNormalSize = m_NormalSize;
        m_NormalSize = size;
    }
}

// Asks for the normal size once more if the window manager has restored the window to another one.
// It does not start the timer itself: the SetSize leads to a size event, FollowWindowState notices
// the change and starts the timer, and the timer comes back here.
void zeConductorFrame::AskRestoredSizeAgain()
{
    if (m_RestoringUntil == 0 || IsMaximized() || IsFullScreen() || GetSize() == m_NormalSize)
        return;
    // A window manager that gives the window other room than asked, time
    // after time, has the last word.
    if (m_RestoringAsks >= kRestoreAsks)
    {
        // The deadline has to be cleared first; otherwise FollowWindowState would still be
        // watching and would not record the present size as the normal one.
        m_RestoringUntil = 0;
        FollowWindowState();
        return;
    }
    m_RestoringAsks++;
    // Each ask gets a full watch time of its own, set before SetSize because the size event may
    // come during that call.
    m_RestoringUntil = wxGetLocalTimeMillis() + kRestoreWatch;
    SetSize(m_NormalSize);
}

// The preview's canvas, which belongs to its window: callers must not delete it. Null until
// CreateGLWindows has run and again once the destructor starts.
wxGLCanvas* zeConductorFrame::GetCanvas() const
{
    return m_pCurrentGLCanvas;
}

// ---- Pane layout -------------------------------------------------------------------------

void zeConductorFrame::CheckPaneItems()
{
    // The marks are read from the docking manager each time, so they also follow panes closed by
    // their caption or moved by a loaded layout. A missing menu bar or item is passed over.
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    for (int i = 0; i < 6; i++)
        if (wxMenuItem* item = bar->FindItem(ZE_ID_VIEW_PANE_FIRST + i))
            item->Check(m_mgr.GetPane(PaneNames[i]).IsOk() &&
                        m_mgr.GetPane(PaneNames[i]).IsShown());
}

// To be called after every change the user makes to the panes, once the manager has applied it:
// the text handed to the core is the arrangement at that moment.
void zeConductorFrame::PanesChanged()
{
    CheckPaneItems();
    if (m_pConductorCore != nullptr)
        m_pConductorCore->KeepLayout(zeFromWx(m_mgr.SavePerspective()));
}

// Takes over a saved layout and returns whether it was accepted. An empty text, or one that lacks
// a pane the window has, is refused before anything is touched. The core is not told, so loading a
// layout does not by itself store it again.
bool zeConductorFrame::RestoreLayout(const wxString& layout)
{
    if (layout.empty())
        return false;
    // Every pane must have its place in the text: the docking manager
    // hides the panes a layout leaves out.
    for (const char* name : PaneNames)
        if (m_mgr.GetPane(name).IsOk() && !layout.Contains(wxString("name=") + name + ";"))
        {
            // The text searched for ends in a semicolon, so that "name=log;" is not found in a
            // longer name that merely starts with "log".
            Log(zeFromWx(
                wxString("zeConductorFrame::RestoreLayout > the kept layout does not place "
                         "the pane \"") +
                name + "\"; the first layout stays"));
            return false;
        }
    // The captions are the window's now (the explorer names the project).
    std::vector<wxString> captions;
    // A layout text carries the captions of the time it was saved and loading puts them back, so
    // the present ones are set aside here and written over them afterwards, matched by index.
    for (const char* name : PaneNames)
        captions.push_back(m_mgr.GetPane(name).caption);
    // The false holds back the manager's own update, so the panes are drawn once, below, with the
    // right captions.
    const bool taken = m_mgr.LoadPerspective(layout, false);
    for (size_t i = 0; i < captions.size(); i++)
        if (m_mgr.GetPane(PaneNames[i]).IsOk())
            m_mgr.GetPane(PaneNames[i]).Caption(captions[i]);
    m_mgr.Update();
    CheckPaneItems();
    if (!taken)
        Log("zeConductorFrame::RestoreLayout > the kept layout could not be read; the first layout "
            "stays");
    return taken;
}

// The sash moves are forgotten first because RestoreLayout already lays out the panes.
// PanesChanged then gives the core the first layout, which replaces the one kept before.
void zeConductorFrame::ResetLayout()
{
    m_mgr.ForgetSashMoves();
    RestoreLayout(m_FirstLayout);
    PanesChanged();
}

void zeConductorFrame::ShowPane(const char* name, bool show)
{
    // Taken by reference, since Show has to change the manager's own record; on a copy it would
    // have no effect. Show only sets a flag, and Update is what moves the windows.
    wxAuiPaneInfo& pane = m_mgr.GetPane(name);
    if (!pane.IsOk())
        return;
    pane.Show(show);
    m_mgr.Update();
    PanesChanged();
}

void zeConductorFrame::OnViewPane(wxCommandEvent& event)
{
    // The event table routes a whole range of ids here, so an id beyond the six names is turned
    // away before it is used as an index.
    const int i = event.GetId() - ZE_ID_VIEW_PANE_FIRST;
    if (i < 0 || i >= 6)
        return;
    // The pane itself decides which way to switch, not the menu item, whose check mark the toolkit
    // has already flipped by now; PanesChanged then sets the mark from the pane.
    ShowPane(PaneNames[i], !m_mgr.GetPane(PaneNames[i]).IsShown());
}

void zeConductorFrame::OnResetLayout(wxCommandEvent&)
{
    ResetLayout();
}

void zeConductorFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // The manager hides the pane after this handler.
    event.Skip();
    // Called directly, this would still find the pane shown: the menu would keep its check mark,
    // and the layout given to the core would bring the pane back.
    CallAfter([this]() { PanesChanged(); });
}
