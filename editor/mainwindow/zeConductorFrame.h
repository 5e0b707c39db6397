// The editor's main window: menus, status bar and six docking panes (the
// explorer, the files notebook with the start page and the object pages, the
// inspector notebook, the layers, the log and the preview panel), and the
// user-interface end of the action chain. Every panel's next handler is the
// main window, whose next handler is the editor core; the core calls the
// main window directly with its notices, the output and the log.
//
// The console draws into the current GL canvas: the preview panel's, or the
// separate output window's. One GL context, made once here, serves both.
#ifndef ZE_EDITOR_ZECONDUCTORFRAME_H
#define ZE_EDITOR_ZECONDUCTORFRAME_H

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "foundation/zeArrays.h"
#include "foundation/zeDirectory.h"
#include "zeConductorIds.h"
#include "zeDockManager.h"
#include "zeIConductorActions.h"

class wxAuiNotebook;
class zeConductorChildFrame;
class zeConductorCore;
class zeConductorStartFrame;
class zeExplorerNotebook;
class zeFilesbook;
class zeGLCanvas;
class zeLayersPanelCtrl;
class zeLogNotebook;
class zePreviewFrame;
class zePreviewWindow;
class zeResourceManager;
class zePanelTexture;
class zeObjectMotion;
class zeColorMotion;
class zeFunctionPanel;
class zeShadersPanel;
class ze3dModelPanel;
class zeScriptPanel;
class zeSoundPanel;

class zeConductorFrame : public wxFrame, public zeIConductorActions
{
public:
    // Builds the window, its menus, panes and the GL context, and shows it.
    // Without a GL context it tells the user and ends the program with 1.
    explicit zeConductorFrame(const wxString& title);
    ~zeConductorFrame() override;

    // Keeps the core and makes it the next action handler.
    void SetConductorCore(zeConductorCore* core);
    // Adds the start page to the files notebook; 0 without files notebook.
    int AddStartPage();
    // The core's error log entry: the log notebook's error lines.
    void LogErrorMessage(const zeText0& text);

    // ---- Inspection and output --------------------------------------------------------
    // Shows the value in the inspector page of its parameter's type; brings
    // that page to the front when `select` is true.
    void Inspect(zeValueDescriptor value, bool select);
    // Fills the inspector pages with the object's current values.
    void InspectZob(zeZobDescriptor zob);
    // The value pages let go of the values they show (their project closed).
    void ForgetInspectedValues();
    // Links both canvases to the main window.
    void InitGLCanvases();
    zeGLCanvas* GetCurrentGLCanvas() const { return m_pCurrentGLCanvas; }
    int ResetCurrentGLCanvas();
    void CopyCurrentGLContext();

    // ---- Action interface ------------------------------------------------------------
    int FullScreen(bool on) override;
    int ExternalOutput() override;
    void ViewSwapBuffers() override;
    zeWindowHandle GetHandle() override;
    int FocusOutput() override;
    int OpenZob(zeZobDescriptor zob) override;
    int EditZob(zeZobDescriptor zob) override;
    int SetZob(zeZobDescriptor zob) override;
    int CloseZob(zeZobDescriptor zob) override;
    int SaveZob(zeZobDescriptor zob) override;
    int AddChildZob(zeZobDescriptor child, zeZobDescriptor parent) override;
    int CloseAll() override;
    int SaveAll() override;
    int CloseProject() override;
    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int EditParameter(zeParameterDescriptor parameter) override;
    int EditValue(zeValueDescriptor value) override;
    int ValueUpdated(zeValueDescriptor value) override;
    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;
    void LogWarning(const zeText0& text) override;

    // Makes a page for the object in the files notebook, selected.
    zeConductorChildFrame* CreateZobPage(zeZobDescriptor zob);
    // Whether the object holds edits that no save has written yet; true when
    // there is no console to tell.
    bool IsZobChanged(const zeZobDescriptor& zob) const;

    // ---- Ending without the user -------------------------------------------------------
    // An end signal (SIGHUP, SIGINT, SIGTERM) ends the editor as closing its
    // window does, asking nothing and saving nothing: the log names the
    // signal and warns of the unsaved changes it leaves, the object pages
    // close, the project closes (its console finishes) and the window goes.
    // The caller has ended asking (zeConductorEndAsking) and is back in the
    // main loop.
    void EndBySignal(int signal);
    // The unsaved changes an end without saving leaves, as the warning names
    // them: "project P" when its list of objects changed, "project P
    // (objects A, B)" with the object pages holding unsaved edits, "objects
    // A, B of project P" with those alone; empty when there are none.
    zeText0 UnsavedChanges() const;

    // ---- Command handlers --------------------------------------------------------------
    void OnAddZob(wxCommandEvent& event);
    void OnNewProject(wxCommandEvent& event);
    void OnOpenProject(wxCommandEvent& event);
    void OnCloseProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnOpenSampleProject(wxCommandEvent& event);
    void OnSaveZob(wxCommandEvent& event);
    void OnCloseZob(wxCommandEvent& event);
    void OnOpenZobConfig(wxCommandEvent& event);
    void OnImportZob(wxCommandEvent& event);
    void OnSaveAll(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnViewPreview(wxCommandEvent& event);
    void OnTogglePreviewFullscreen(wxCommandEvent& event);
    void OnInterfaceFullscreen(wxCommandEvent& event);
    void OnConfiguration(wxCommandEvent& event);
    void OnViewPane(wxCommandEvent& event);
    void OnResetLayout(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnStartPageCommand(wxCommandEvent& event);

    // ---- Pane layout -------------------------------------------------------------------
    // The docking manager's names of the panes the View menu lists, in its
    // order (ids from ZE_ID_VIEW_PANE_FIRST), and their item labels.
    static const char* const PaneNames[6];
    static const char* const PaneLabels[6];
    // Takes a layout the docking manager saved (the core's settings keep
    // the last one); the captions stay as they are now. An empty text
    // changes nothing; one that does not place every pane is refused with
    // a log line. True when taken.
    bool RestoreLayout(const wxString& layout);
    // The layout the window was built with, again.
    void ResetLayout();
    // Shows or hides a pane of PaneNames.
    void ShowPane(const char* name, bool show);
    // After panes were shown, hidden or moved: the View items checked as
    // their panes are shown, the layout kept in the settings.
    void PanesChanged();
    const wxString& GetFirstLayout() const { return m_FirstLayout; }

    // ---- Window size -------------------------------------------------------------------
    // The size the window had when it was last neither maximised nor full
    // screen, 1024 x 768 at first: a restore gives it back.
    const wxSize& GetNormalSize() const { return m_NormalSize; }
    // The sizes the window takes until the window manager has maximised it
    // are its steps there, not a size of the user's.
    void Maximize(bool maximize = true) override;

    // ---- What tests and the program read -------------------------------------------------
    bool HasGLContext() const { return m_pGLContext != nullptr; }
    wxGLContext* GetGLContext() const { return m_pGLContext; }
    // The canvas the console draws into (the preview's before any switch).
    wxGLCanvas* GetCanvas() const;
    zePreviewWindow* GetPreviewWindow() const { return m_pPreviewWindow; }
    zePreviewFrame* GetPreviewFrame() const { return m_pPreviewFrame; }
    zeDockManager& GetAuiManager() { return m_mgr; }
    wxAuiNotebook* GetInspectorNotebook() const { return m_pInspectorNotebook; }
    zeFilesbook* GetFilesbook() const { return m_pFilesbook; }
    zeLogNotebook* GetLogNotebook() const { return m_pLogNotebook; }
    zeExplorerNotebook* GetExplorerNotebook() const { return m_pExplorerNotebook; }
    zeLayersPanelCtrl* GetLayersPanel() const { return m_pLayersPanel; }
    zeConductorStartFrame* GetStartFrame() const { return m_pStartFrame; }
    const zeFileArray& GetSampleProjects() const { return m_SampleProjects; }
    // The log's "Log" page and its error lines.
    wxString GetLogText() const;
    wxString GetErrorText() const;
    // The last project notice and how many came; value notices; output
    // moves.
    const zeProjectDescriptor& GetShownProject() const { return m_ShownProject; }
    int GetProjectUpdates() const { return m_ProjectUpdates; }
    int GetValueUpdates() const { return m_ValueUpdates; }
    int GetOutputSwitches() const { return m_OutputSwitches; }

    // The folder the Examples menu lists, relative to the program's folder.
    static const char* SamplesFolder;

private:
    void CreateSampleMenu(wxMenu* examples);
    void CreateGLWindows();
    void CreateExplorerNotebook();
    void CreateInspectorNotebook();
    void CreateLayersControl();
    void CreateFilesBook();
    void CreateLogBook();
    void CreateGUINotebook();
    void LayoutPanes();
    // Checks the View menu's pane items as their panes are shown.
    void CheckPaneItems();
    // The object page at the notebook index; null for other pages.
    zeConductorChildFrame* ObjectPage(size_t index) const;
    // The first page that shows the object; null when none.
    zeConductorChildFrame* FindZobPage(const zeZobDescriptor& zob) const;
    // Each page takes its object's place after objects were added, moved or
    // deleted: the object at the page's place while it keeps the label or
    // the file, else the one with both.
    void FollowMovedZobs();
    void DestroyObjectPage(size_t index);
    // The resource manager of the running project (the core's before one).
    zeResourceManager* ResourceManager() const;
    // The running project's output width / height; 4 / 3 without one.
    double OutputProportion() const;
    // The preview texture's GL name; 0 when there is none.
    unsigned int PreviewTextureGLId() const;
    // The running project is closed and the given one opened.
    int OpenAfterClosing(const zeProjectDescriptor& project);
    // "Save project before close": No, and Yes when the save succeeded,
    // answer true; false on Cancel, or when the save failed (the project
    // stays open; the handler names the error line).
    bool AskToSaveProject(const char* handler);
    // Before the open project goes for another one or with the program:
    // when objects were added, moved or deleted since it was saved, asks to
    // save it as AskToSaveProject does; true without asking otherwise.
    bool ConfirmSaveProject();
    void SetProjectTitle(const zeText0& fileName);
    // Follows the window's state (on every size, maximise and idle event):
    // keeps its size while it is neither maximised nor full screen, and
    // gives that size back when it leaves either state with another one (a
    // window manager restores a window maximised before it was first drawn
    // at its least size).
    void FollowWindowState();
    // Asks for the restore's size again while the window has another one.
    void AskRestoredSizeAgain();
    // Where Open Project's file chooser starts: the open or last project's
    // folder, else the data folder; empty when none is there.
    wxString OpenProjectFolder() const;

    zeConductorCore* m_pConductorCore;
    zeDirectory m_SamplesDirectory;
    zeFileArray m_SampleProjects;
    zeGLCanvas* m_pCurrentGLCanvas;
    wxGLContext* m_pGLContext;
    zePreviewWindow* m_pPreviewWindow;
    wxWindow* m_pPreviewWindowSystemMem;
    zePreviewFrame* m_pPreviewFrame;
    zeExplorerNotebook* m_pExplorerNotebook;
    zeLayersPanelCtrl* m_pLayersPanel;
    wxAuiNotebook* m_pGUINotebook;
    zeLogNotebook* m_pLogNotebook;
    wxAuiNotebook* m_pInspectorNotebook;
    zeObjectMotion* m_pObjectMotion;
    zePanelTexture* m_pPanelTexture;
    zeColorMotion* m_pColorMotion;
    zeFunctionPanel* m_pFunctionPanel;
    zeShadersPanel* m_pShadersPanel;
    ze3dModelPanel* m_p3dModelPanel;
    zeScriptPanel* m_pScriptPanel;
    zeSoundPanel* m_pSoundPanel;
    zeFilesbook* m_pFilesbook;
    zeDockManager m_mgr;
    zeConductorStartFrame* m_pStartFrame;
    wxColour m_cForeground;
    wxColour m_cBackground;
    int m_OutputWidth;
    int m_OutputHeight;
    // The docking manager's layout as the window was built.
    wxString m_FirstLayout;
    wxSize m_NormalSize;
    // The one before it: the last size taken may have been the window
    // manager's first step toward maximising.
    wxSize m_EarlierNormalSize;
    bool m_bFillsScreen = false;
    bool m_bMaximizing = false;
    // While a restore's size is on its way: until then (milliseconds of
    // wxGetLocalTimeMillis) the sizes in between are not kept.
    wxLongLong m_RestoringUntil = 0;
    // The last size the window had meanwhile, how many times the
    // restore's size was asked, and the look at the window's size once its
    // sizes have stopped changing.
    wxSize m_RestoringSeen;
    int m_RestoringAsks = 0;
    wxTimer m_RestoreCheck;

    zeProjectDescriptor m_ShownProject;
    // The descriptor being saved, while SaveZob lasts: it may rename the
    // object at its place (label and file at once), whose page follows.
    const zeZobDescriptor* m_pSavingZob = nullptr;
    // The end signal the window closes for; 0 while the user closes it.
    int m_EndSignal = 0;
    int m_ProjectUpdates;
    int m_ValueUpdates;
    int m_OutputSwitches;

    wxDECLARE_EVENT_TABLE();
};

#endif
