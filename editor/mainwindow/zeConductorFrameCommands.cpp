// The main window's menu commands, its close request and the start page's
// commands.
#include "zeConductorFrame.h"

#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "foundation/zeAbstract.h"
#include "foundation/zeCommon.h"
#include "zeConductorChildFrame.h"
#include "zeConductorConsole.h"
#include "zeConductorCore.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"
#include "zeConfigurationDialog.h"
#include "zeFilesbook.h"
#include "zeNewEffectDialog.h"
#include "zeNewProject.h"

namespace
{
// The project descriptor of a chosen path: its folder with the volume and a
// closing separator, and its file name with extension.
zeProjectDescriptor ProjectOf(const wxString& path)
{
    // Splits the path by its text alone, without looking at the disk. For example, "/shows/a.zel"
    // gives the folder "/shows/" and the name "a.zel".
    const wxFileName file(path);
    zeProjectDescriptor project;
    project.Set(zeFromWx(file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)),
                zeFromWx(file.GetFullName()));
    return project;
}
} // namespace

// True means that closing may go on: the user chose No, or chose Yes and the save succeeded. The
// question comes even for an unchanged project; ConfirmSaveProject is the variant that checks
// first. The handler name only serves the error line.
bool zeConductorFrame::AskToSaveProject(const char* handler)
{
    const int answer = zeConductorPrompt(wxString("Save project before close \"") +
                                             zeToWx(GetProject().m_FullPath) + "\" ?",
                                         "Please confirm", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxNO)
        return true;
    // Whatever is neither Yes nor No counts as Cancel, and the caller must leave the project open.
    if (answer != wxYES)
        return false;
    // A project whose save failed stays open: nothing of it is lost.
    if (SaveProject() == ZE_CONDUCTOR_STATUS_OK)
        return true;
    LogError(zeText0(handler) + " > the project was not saved: it stays open");
    return false;
}

// Asks only when an initialised console reports changes. In the other cases there is nothing to
// save, so the caller may go on.
bool zeConductorFrame::ConfirmSaveProject()
{
    zeConductorConsole* console =
        m_pConductorCore != nullptr ? m_pConductorCore->GetConductorConsole() : nullptr;
    if (console == nullptr || !console->Initialized() || !console->IsProjectChanged())
        return true;
    return AskToSaveProject("zeConductorFrame::ConfirmSaveProject");
}

// The order matters: CloseProject does not ask about saving the project, so the question has to
// come before it.
int zeConductorFrame::OpenAfterClosing(const zeProjectDescriptor& project)
{
    // The open project and its pages go first; a page's Cancel keeps them
    // and opens nothing.
    if (!ConfirmSaveProject() || CloseProject() != ZE_CONDUCTOR_STATUS_OK)
        return ZE_CONDUCTOR_STATUS_ERROR;
    return OpenProject(project);
}

wxString zeConductorFrame::OpenProjectFolder() const
{
    // The folder of the project open now, or of the last one, while it is
    // there; else the data folder (its samples among them). Relative
    // folders are the program's folder's.
    std::vector<wxString> folders = {zeToWx(m_ShownProject.m_Directory)};
    if (m_pConductorCore != nullptr)
        folders.push_back(zeToWx(m_pConductorCore->GetDataPath()));
    for (const wxString& folder : folders)
    {
        // An empty folder has to be skipped. Made absolute, it would become the working directory,
        // which exists and would be chosen before the data folder.
        if (folder.empty())
            continue;
        // With an empty file name as second argument the whole text is taken as a folder;
        // otherwise its last part could be read as a file name.
        wxFileName name(folder, "");
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        if (name.DirExists())
            return name.GetPath(wxPATH_GET_VOLUME);
    }
    // With no folder found, the file dialog chooses where it starts.
    return wxEmptyString;
}

void zeConductorFrame::OnNewProject(wxCommandEvent&)
{
    // The dialog comes before any closing, so a Cancel in it leaves the open project untouched.
    zeNewProject dialog(this, -1);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The open project and its pages go first, as for any other project
    // opened; a page's Cancel keeps them and makes nothing.
    if (ConfirmSaveProject() && CloseProject() == ZE_CONDUCTOR_STATUS_OK)
        NewProject(dialog.m_ProjectDescriptor);
}

// Serves two callers. An event that carries a path opens it directly, as the start page does; an
// empty string, as from the menu, brings up the file dialog.
void zeConductorFrame::OnOpenProject(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    if (!text.empty())
    {
        Log(zeText0("Direct opening..") + zeFromWx(text));
        const zeProjectDescriptor project = ProjectOf(text);
        // A Cancel that kept the open project keeps its title too.
        if (OpenAfterClosing(project) == ZE_CONDUCTOR_STATUS_OK)
            SetProjectTitle(project.m_FileName);
        return;
    }
    wxFileDialog dialog(this, _("Select a file"), OpenProjectFolder(), "", "", wxFD_OPEN);
    dialog.SetWildcard("ZEL files (*.zel)|*.zel|All files (*.*)|*.*");
    if (dialog.ShowModal() == wxID_OK)
        OpenAfterClosing(ProjectOf(dialog.GetPath()));
}

void zeConductorFrame::OnCloseProject(wxCommandEvent&)
{
    if (AskToSaveProject("zeConductorFrame::OnCloseProject"))
        CloseProject();
}

void zeConductorFrame::OnSaveProject(wxCommandEvent&)
{
    SaveProject();
}

void zeConductorFrame::OnOpenSampleProject(wxCommandEvent& event)
{
    // Menu ids count up from ZE_ID_SAMPLE_FIRST. With three samples, offsets 0 to 2 are valid; -1
    // or 3 gives null and the command does nothing.
    const int index = event.GetId() - ZE_ID_SAMPLE_FIRST;
    zeFile* file = index >= 0 && index < static_cast<int>(m_SampleProjects.Count())
                       ? m_SampleProjects.GetRef(index)
                       : nullptr;
    if (file == nullptr)
        return;
    if (!ConfirmSaveProject() || CloseProject() != ZE_CONDUCTOR_STATUS_OK)
        return;
    zeProjectDescriptor project;
    project.Set(file->GetPath(), file->GetFullName());
    OpenProject(project);
}

void zeConductorFrame::OnSaveZob(wxCommandEvent&)
{
    // Having no selection is wxNOT_FOUND, which is -1. It is tested before the cast, as it would
    // otherwise become a huge page index.
    if (m_pFilesbook == nullptr || m_pFilesbook->GetSelection() == wxNOT_FOUND)
        return;
    if (zeConductorChildFrame* page = ObjectPage(static_cast<size_t>(m_pFilesbook->GetSelection())))
        page->SaveZob();
}

void zeConductorFrame::OnCloseZob(wxCommandEvent&)
{
    if (m_pFilesbook == nullptr || m_pFilesbook->GetSelection() == wxNOT_FOUND)
        return;
    const size_t index = static_cast<size_t>(m_pFilesbook->GetSelection());
    zeConductorChildFrame* page = ObjectPage(index);
    // ConfirmClose comes first because destroying the page takes its edits with it. If the user
    // declines, the page stays.
    if (page != nullptr && page->ConfirmClose())
        DestroyObjectPage(index);
}

void zeConductorFrame::OnOpenZobConfig(wxCommandEvent&) {}

void zeConductorFrame::OnImportZob(wxCommandEvent& event)
{
    wxString path = event.GetString();
    if (!path.empty())
        Log(zeText0("Direct importing..") + zeFromWx(path));
    else
    {
        wxFileDialog dialog(this, _("Select a file"), "", "", "", wxFD_OPEN);
        dialog.SetWildcard("Config files (*.cfg)|*.cfg|All files (*.*)|*.*");
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = dialog.GetPath();
    }
    // A relative path is completed from the working directory and its dots are resolved. In
    // "/work", the path "fx/../a.cfg" becomes "/work/a.cfg", so the import does not depend on a
    // later change of directory.
    wxFileName file(path);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    ImportZob(zeFromWx(file.GetFullPath()));
}

void zeConductorFrame::OnSaveAll(wxCommandEvent&)
{
    SaveAll();
}

void zeConductorFrame::OnCloseAll(wxCommandEvent&)
{
    CloseAll();
}

void zeConductorFrame::OnAddZob(wxCommandEvent& event)
{
    zeNewEffectDialog dialog(this);
    dialog.Init(this);
    // Add IODevice and Add Resource open the tree on their kind.
    if (event.GetId() == ZE_ID_ADD_IODEVICE)
        dialog.OpenKind(ZE_ZOB_IODEVICE);
    else if (event.GetId() == ZE_ID_ADD_RESOURCE)
        dialog.OpenKind(ZE_ZOB_RESOURCE);
    if (dialog.ShowModal() == wxID_OK)
    {
        // Only the definition comes from the dialog; the rest of the descriptor keeps its default
        // values.
        zeZobDescriptor zob;
        zob.m_ZobDefinition = dialog.GetDefinition();
        NewZob(zob);
    }
}

void zeConductorFrame::OnQuit(wxCommandEvent&)
{
    // True means that the close cannot be vetoed, but OnClose still runs and asks. The window is
    // destroyed only if the event is skipped there, so a No keeps it.
    Close(true);
}

// Names what would be lost, or gives an empty text if nothing would. With project a.zel and
// changed objects X and Y it reads "project a.zel (objects X, Y)", or "objects X, Y of project
// a.zel" if the project itself is unchanged. Only objects with an open page are looked at.
zeText0 zeConductorFrame::UnsavedChanges() const
{
    zeConductorConsole* console =
        m_pConductorCore != nullptr ? m_pConductorCore->GetConductorConsole() : nullptr;
    if (console == nullptr || !console->Initialized())
        return zeText0();
    zeText0 objects;
    if (m_pFilesbook != nullptr)
        for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
        {
            const zeConductorChildFrame* page = ObjectPage(i);
            if (page == nullptr || !console->IsZobChanged(page->GetZobDescriptor()))
                continue;
            if (objects.Length() > 0)
                objects += ", ";
            objects += page->GetZobDescriptor().m_ZobDefinition.GetLabelName();
        }
    const zeText0 project = zeText0("project ") + console->GetProject().m_FileName;
    if (console->IsProjectChanged())
        return objects.Length() > 0 ? project + " (objects " + objects + ")" : project;
    return objects.Length() > 0 ? zeText0("objects ") + objects + " of " + project : zeText0();
}

void zeConductorFrame::EndBySignal(int signal)
{
    zeLogMessage(zeText0("zelvanconductor > ") + zeEndSignalName(signal) + ": the editor ends");
    // Collected before Close, which destroys the pages the list is made from.
    const zeText0 unsaved = UnsavedChanges();
    if (unsaved.Length() > 0)
        zeLogWarning(zeText0("zelvanconductor > ended by ") + zeEndSignalShortName(signal) +
                     " with unsaved changes, not saved: " + unsaved);
    // Has to be set before Close: a value other than zero is what makes OnClose skip its
    // questions.
    m_EndSignal = signal;
    Close(true);
}

void zeConductorFrame::OnClose(wxCloseEvent& event)
{
    // The pages are deleted from the last to the first, so the ones still to be visited keep their
    // index. With three tabs the loop sees 2, 1 and 0; the test comes before the decrement takes
    // effect, so the unsigned index ends the loop correctly.
    if (m_EndSignal != 0)
    {
        // Nothing asked, nothing saved: the pages go with their edits, the
        // project closes as on Close Project.
        if (m_pFilesbook != nullptr)
            for (size_t i = m_pFilesbook->GetPageCount(); i-- > 0;)
                if (ObjectPage(i) != nullptr)
                    DestroyObjectPage(i);
        // No object page is left by now, so CloseAll within it has nobody to ask. The results of
        // this call and the next are not looked at: the window goes in either case.
        CloseProject();
        CloseApp();
        PanesChanged();
        SetNextActionHandler(nullptr);
        m_pConductorCore = nullptr;
        // Passes the event on to the toolkit's own close handling, which destroys the window.
        event.Skip();
        return;
    }
    // Each step runs only if the one before it succeeded, so the first No, Cancel or failure ends
    // the chain and keeps the window. Steps already done are not undone: if CloseApp fails, the
    // project is closed all the same.
    if (zeConductorPrompt("Really close Zelvan Conductor?", "Please confirm",
                          wxYES_NO | wxICON_QUESTION) == wxYES &&
        ConfirmSaveProject() && CloseProject() == ZE_CONDUCTOR_STATUS_OK &&
        CloseApp() == ZE_CONDUCTOR_STATUS_OK)
    {
        // The next start finds the panes as they are now.
        PanesChanged();
        // The core has let go of the window; the toolkit destroys it.
        SetNextActionHandler(nullptr);
        m_pConductorCore = nullptr;
        event.Skip();
        return;
    }
    // The toolkit accepts a veto only if the event allows one, which a forced close does not.
    if (event.CanVeto())
        event.Veto();
}

void zeConductorFrame::OnAbout(wxCommandEvent&)
{
    const wxString text =
        wxString("This is the About dialog of Zelvan Conductor.\n\n\nWelcome to ") +
        wxVERSION_STRING + "\n\nZelvan Conductor Version: " + "0.9.1.0" +
        " \n\nZelvan Core Version: " + zeToWx(zeGetVersionStr());
    zeConductorPrompt(text, "About Zelvan Conductor", wxOK | wxICON_INFORMATION, this);
}

void zeConductorFrame::OnPreferences(wxCommandEvent&)
{
    zeConductorPrompt("On Edit Preferences - Functionality to be implemented", "Zelvan Conductor",
                      wxOK | wxCENTRE);
}

void zeConductorFrame::OnViewPreview(wxCommandEvent&)
{
    ExternalOutput();
}

void zeConductorFrame::OnTogglePreviewFullscreen(wxCommandEvent&)
{
    FullScreen(false);
}

void zeConductorFrame::OnInterfaceFullscreen(wxCommandEvent&)
{
    // Going full screen hides only the border and the caption. The menu, tool and status bars have
    // flags of their own, which are not set, so they stay in view.
    if (IsFullScreen())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
    else
        ShowFullScreen(true, wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}

void zeConductorFrame::OnConfiguration(wxCommandEvent&)
{
    // Shown without waiting, so the dialog has to outlive this method and is made on the heap. As
    // a child of this window it is destroyed with it at the latest.
    zeConfigurationDialog* dialog = new zeConfigurationDialog(this, -1);
    dialog->Show(true);
}

void zeConductorFrame::OnKeyDown(wxKeyEvent& event)
{
    // Passes the key on, so that other handlers still get it.
    event.Skip();
}

void zeConductorFrame::OnStartPageCommand(wxCommandEvent& event)
{
    zeConductorPrompt(event.GetString(), "Message", wxOK | wxCENTRE);
    // The same event goes on, so the text just shown is the path that is opened. An empty text
    // leads to the file dialog instead.
    OnOpenProject(event);
}
