#include "zeConductorApp.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <gst/gst.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/snglinst.h>
#include <wx/stdpaths.h>
#include <wx/evtloop.h>
#include <wx/settings.h>

#include "foundation/zeCommon.h"
#include "foundation/zeDescriptor.h"
#include "foundation/zeFloatingPoint.h"
#include "media/zeGsGraph.h"
#include "zeConductorCore.h"
#include "zeConductorFrame.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"

namespace
{
void Print(const wxString& text)
{
    std::cout << text.utf8_str().data() << std::endl;
}
} // namespace

wxString zeConductorApp::ProjectArgument(int argc, const wxString* argv, const wxString& program)
{
    wxString project;
    Print(wxString::Format("argc: %d", argc));
    // From the last argument back, so that the first "-zel" pair wins.
    while (argc > 1)
    {
        argc--;
        const wxString argument = argv[argc];
        const wxString previous = argc > 0 ? argv[argc - 1] : wxString();
        Print(wxString::Format("Argument id%d : ", argc) + argument);
        if (argc > 1 && previous == _("-zel"))
        {
            project = argument;
            Print("Argument -zel found! : " + project);
            argc--;
        }
        else
            Print("Usage: " + program + " [-zel]");
    }
    return project;
}

zeProjectDescriptor zeConductorApp::ProjectDescriptor(const wxString& path, const wxString& from)
{
    wxFileName file(path);
    if (!file.IsAbsolute())
        file.MakeAbsolute(from);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    zeProjectDescriptor project;
    project.Set(zeFromWx(file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)),
                zeFromWx(file.GetFullName()));
    return project;
}

const char* zeConductorApp::s_pStartFolder = nullptr;

bool zeConductorApp::OnInit()
{
    // Nothing the editor opens lands on a standard descriptor it was started
    // without (done already where the program entered its own folder first).
    zeFillStandardDescriptors();
    // Subnormal numbers flush to zero in the frames computed on this thread
    // (done already where the program entered its own folder first).
    zeFlushSubnormals();
    // A closed standard output ends no show (done already where the program
    // entered its own folder first).
    zeKeepOnBrokenPipe();
    CatchEndSignals();
    zeConductorFollowBoxes();
    // The toolkit's scroll bars show only while the pointer moves over them:
    // a layer row wider than its pane, or a long log line, would give no sign
    // that there is more to scroll to. Every scrolled window made from here
    // on keeps its bars in view, unless the user's environment says otherwise.
#ifdef __WXGTK__
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
#endif
    wxInitAllImageHandlers();
    Print("Gstreamer initializing...");
    gst_init(nullptr, nullptr);
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    Print(
        wxString::Format("Gstreamer initialized version: %u.%u.%u.%u", major, minor, micro, nano));
    // As in the player: a GStreamer source description in
    // ZELVAN_CAMERA_SOURCE stands in for the capture devices.
    if (const char* source = std::getenv("ZELVAN_CAMERA_SOURCE"))
        if (*source != '\0')
        {
            Print(wxString("Camera source: ") + wxString::FromUTF8(source));
            zeGsGraph::SetCameraSourceName(source);
        }

    // A relative project path is taken from the folder the program was
    // started from, whatever the working folder is now.
    const wxString startFolder =
        s_pStartFolder != nullptr ? wxString(s_pStartFolder, *wxConvFileName) : wxGetCwd();
    std::vector<wxString> args;
    for (int i = 0; i < argc; i++)
        args.push_back(argv[i]);
    const wxString program = argc > 0 ? argv[0] : wxString();

    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    exe.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, "");
    const wxString programFolder = exe.GetPath(wxPATH_GET_VOLUME);
    wxSetWorkingDirectory(programFolder);
    const wxString name = _("Zelvan Conductor ") + zeToWx(zeGetVersionStr());
    SetAppName(name);
    m_pSingleInstanceChecker = nullptr;

    Print("Image Handlers...");
    wxInitAllImageHandlers();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        Print("Warning: PNG Image handler not loaded...");
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        Print("Warning: JPEG Image handler not loaded...");
    if (wxImage::FindHandler(wxBITMAP_TYPE_TGA) == nullptr)
        Print("Warning: TGA Image handler not loaded...");

    Print("Conductor Frame...");
    // Without a GL context the frame tells the user and ends the program.
    zeConductorFrame* frame = new zeConductorFrame(name);
    m_pFrame = frame;
    const wxString icon = "../../data/icons/zelvanlogo.png";
    if (wxFileExists(icon))
        frame->SetIcon(wxIcon(icon, wxBITMAP_TYPE_PNG));
    frame->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    frame->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));

    Print("m_pConductorFrame:1");
    Print("Conductor Core...");
    m_pConductorCore = new zeConductorCore();
    Print(wxString::Format("m_pConductorCore:%d", m_pConductorCore != nullptr ? 1 : 0));
    Print("Conductor Frame UI to Core...");
    m_pConductorCore->SetUserInterface(frame);

    // The per-user data folder of the application name.
    const wxString userFolder = wxStandardPaths::Get().GetUserDataDir();
    m_pConductorCore->SetPaths(zeFromWx(programFolder), zeFromWx(userFolder), "../../plugins",
                               "../../data");
    m_pConductorCore->Init();

    Print("appdir:" + wxGetCwd());
    Print("userdir:" + userFolder);
    Print("datadir:" + _("../../data"));
    Print("modulesdir:" + _("../../plugins"));
    Print("Showing Frame...");
    frame->Show(true);
    Print("Setting Top Window...");
    SetTopWindow(frame);
    frame->Maximize(true);
    frame->AddStartPage();
    Print("Success!!! rock and roll!!");
    // A signal that came while the editor started is taken from the first
    // look on.
    m_EndSignalWatch.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { WatchEndSignals(); }, m_EndSignalWatch.GetId());
    m_EndSignalWatch.Start(50);

    const wxString project = ProjectArgument(static_cast<int>(args.size()), args.data(), program);
    if (!project.empty())
    {
        // Opened from the event loop once the preview canvas is on screen:
        // only then can its GL context be made current for the project's
        // textures and buffers.
        OpenWhenShown(frame, ProjectDescriptor(project, startFolder));
    }
    return true;
}

void zeConductorApp::CatchEndSignals()
{
    for (const int signal : {SIGHUP, SIGINT, SIGTERM})
        zeCatchEndSignal(signal);
}

void zeConductorApp::WatchEndSignals()
{
    if (m_EndSignal == 0)
        m_EndSignal = zeTakeEndSignal();
    if (m_EndSignal == 0)
        return;
    if (!zeConductorAskingEnded())
        zeConductorEndAsking();
    // Under a box, a yield or a console step the window cannot go yet: the
    // box closes, the step ends, and a later look ends the editor.
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (zeConductorBoxesUp() > 0 || loop == nullptr || !loop->IsMain() || loop->IsYielding())
        return;
    m_EndSignalWatch.Stop();
    if (m_pFrame != nullptr)
        m_pFrame->EndBySignal(m_EndSignal);
}

void zeConductorApp::OpenWhenShown(zeConductorFrame* frame, const zeProjectDescriptor& project)
{
    CallAfter(
        [this, frame, project]()
        {
            if ((frame->GetCanvas() != nullptr && frame->GetCanvas()->IsShownOnScreen()) ||
                m_iOpenTries++ > 500)
                frame->OpenProject(project);
            else
            {
                wxMilliSleep(10);
                OpenWhenShown(frame, project);
            }
        });
}

int zeConductorApp::OnExit()
{
    m_EndSignalWatch.Stop();
    m_pFrame = nullptr;
    delete m_pSingleInstanceChecker;
    m_pSingleInstanceChecker = nullptr;
    // The window is gone; the core's console and managers go with it.
    delete m_pConductorCore;
    m_pConductorCore = nullptr;
    return 0;
}
