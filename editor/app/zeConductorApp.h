// The editor program: the toolkit application that builds the main window
// and the core, hands the core its folders and opens the project named with
// "-zel".
#ifndef ZE_EDITOR_ZECONDUCTORAPP_H
#define ZE_EDITOR_ZECONDUCTORAPP_H

#include <wx/app.h>
#include <wx/timer.h>

#include "zeDescriptors.h"

class wxSingleInstanceChecker;
class zeConductorCore;
class zeConductorFrame;

class zeConductorApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    // The project named with "-zel" (the first pair wins), as given; empty
    // when none. Every other argument only prints the usage line.
    static wxString ProjectArgument(int argc, const wxString* argv, const wxString& program);
    // The descriptor of a project path: a relative path is taken against
    // `from` (the folder the program was started from).
    static zeProjectDescriptor ProjectDescriptor(const wxString& path, const wxString& from);

    // The folder the program was started from, when the program made its
    // own folder the working folder before the libraries started (the
    // program's entry sets it); null otherwise, the working folder at
    // OnInit being that folder.
    static const char* s_pStartFolder;

    // The end signals the program takes (SIGHUP unless ignored from the
    // start, SIGINT, SIGTERM): the program's entry catches them first.
    static void CatchEndSignals();

private:
    // Looks for an end signal: once one came, nothing more is asked (the
    // boxes up now close as by Cancel), and once the main loop runs outside
    // any box and console step, the main window ends the editor.
    void WatchEndSignals();
    // Opens the project once the frame's canvas is on screen.
    void OpenWhenShown(zeConductorFrame* frame, const zeProjectDescriptor& project);

    int m_iOpenTries = 0;
    zeConductorFrame* m_pFrame = nullptr;
    wxTimer m_EndSignalWatch;
    // The end signal taken, until the main window ends the editor for it.
    int m_EndSignal = 0;
    wxSingleInstanceChecker* m_pSingleInstanceChecker = nullptr;
    zeConductorCore* m_pConductorCore = nullptr;
};

wxDECLARE_APP(zeConductorApp);

#endif
