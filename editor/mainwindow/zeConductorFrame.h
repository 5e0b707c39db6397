// The editor's main window as the core sees it: a frame with the preview GL
// canvas the console draws into and a log pane with messages and errors. It
// answers the display, notification and log operations the core hands it and
// passes every other request on to the core.
#ifndef ZE_EDITOR_ZECONDUCTORFRAME_H
#define ZE_EDITOR_ZECONDUCTORFRAME_H

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "zeIConductorActions.h"

class wxTextCtrl;
class zeConductorCore;
class zeConductorGLCanvas;

class zeConductorFrame : public wxFrame, public zeIConductorActions
{
public:
    // Builds the window, its preview canvas and the GL context and shows it.
    explicit zeConductorFrame(const wxString& title);
    ~zeConductorFrame() override;

    // Keeps the core and makes it the next action handler.
    void SetConductorCore(zeConductorCore* core);
    zeConductorCore* GetConductorCore() const { return m_pCore; }
    // Gives the GL canvases the window's action interface.
    void InitGLCanvases();
    void AddStartPage();
    // Writes the text as an error line of the log.
    void LogErrorMessage(const zeText0& text);
    // Whether the GL context could be made.
    bool HasGLContext() const { return m_pContext != nullptr; }
    wxGLCanvas* GetCanvas() const;
    // The log pane's text (messages and errors, one a line).
    wxString GetLogText() const;
    wxString GetErrorText() const;

    // ---- Operations the core hands to the window --------------------------------------
    int FullScreen(bool on) override;
    void ViewSwapBuffers() override;
    zeWindowHandle GetHandle() override;
    int FocusOutput() override;
    int CloseAll() override;
    int SaveAll() override;
    int CloseProject() override;
    int ExternalOutput() override;
    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int CloseZob(zeZobDescriptor zob) override;
    int EditZob(zeZobDescriptor zob) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int EditParameter(zeParameterDescriptor parameter) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int EditValue(zeValueDescriptor value) override;
    int ValueUpdated(zeValueDescriptor value) override;
    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;

    // What the window received (the project tree and pages of the next
    // version read these).
    const zeProjectDescriptor& GetShownProject() const { return m_ShownProject; }
    int GetProjectUpdates() const { return m_ProjectUpdates; }
    int GetValueUpdates() const { return m_ValueUpdates; }
    // How often the output was asked to move between preview and output
    // window.
    int GetOutputSwitches() const { return m_OutputSwitches; }

private:
    void OnClose(wxCloseEvent& event);
    void MakeCurrent();

    zeConductorCore* m_pCore;
    zeConductorGLCanvas* m_pCanvas;
    wxGLContext* m_pContext;
    wxTextCtrl* m_pLog;
    wxString m_Errors;
    zeProjectDescriptor m_ShownProject;
    int m_ProjectUpdates;
    int m_ValueUpdates;
    int m_OutputSwitches;
};

#endif
