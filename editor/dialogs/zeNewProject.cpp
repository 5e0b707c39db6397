/*
 * Gathers a folder and a project name, makes the project's folder on disk and leaves the result in
 * m_ProjectDescriptor. The two text handlers share the OK button's state, so a click can arrive
 * only once both fields hold text. The click then passes through Refusal, which tests the input
 * without changing the disk, before the folder is made and the descriptor filled. A refusal at
 * either stage keeps the dialog open with the fields as typed.
 */
#include "zeNewProject.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

#include "zeConductorPrompt.h"
#include "zeConductorText.h"

// The buttons use reserved ids instead of wxID_OK and wxID_CANCEL, so the handlers bound below
// must set the return code and end the dialog themselves.
const long zeNewProject::ID_DIRTEXTCTRL = wxIdManager::ReserveId();
const long zeNewProject::ID_STATICTEXT1 = wxIdManager::ReserveId();
const long zeNewProject::ID_NEWPROJECT_BROWSE = wxIdManager::ReserveId();
const long zeNewProject::ID_STATICTEXT2 = wxIdManager::ReserveId();
const long zeNewProject::ID_NAMETEXTCTRL = wxIdManager::ReserveId();
const long zeNewProject::ID_NEWPROJECT_OK = wxIdManager::ReserveId();
const long zeNewProject::ID_NEWPROJECT_CANCEL = wxIdManager::ReserveId();

zeNewProject::zeNewProject(wxWindow* parent, wxWindowID)
    : wxDialog(parent, wxID_ANY, _("New Project"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "id")
{
    SetClientSize(wxSize(364, 181));
    m_pDirCtrl = new wxTextCtrl(this, ID_DIRTEXTCTRL, wxEmptyString, wxPoint(8, 32),
                                wxSize(256, 21), 0, wxDefaultValidator, "ID_DIRTEXTCTRL");
    m_pDirLabel = new wxStaticText(this, ID_STATICTEXT1, _("Directory"), wxPoint(8, 8),
                                   wxDefaultSize, 0, "ID_STATICTEXT1");
    m_pBrowseButton = new wxButton(this, ID_NEWPROJECT_BROWSE, _("Browse..."), wxPoint(272, 32),
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_NEWPROJECT_BROWSE");
    m_pNameLabel = new wxStaticText(this, ID_STATICTEXT2, _("Project Name"), wxPoint(8, 72),
                                    wxDefaultSize, 0, "ID_STATICTEXT2");
    m_pNameCtrl = new wxTextCtrl(this, ID_NAMETEXTCTRL, wxEmptyString, wxPoint(8, 96),
                                 wxSize(168, 21), 0, wxDefaultValidator, "ID_NAMETEXTCTRL");
    m_pOkButton = new wxButton(this, ID_NEWPROJECT_OK, _("OK"), wxPoint(184, 144), wxDefaultSize, 0,
                               wxDefaultValidator, "ID_NEWPROJECT_OK");
    m_pCancelButton = new wxButton(this, ID_NEWPROJECT_CANCEL, _("Cancel"), wxPoint(272, 144),
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_NEWPROJECT_CANCEL");

    // Bound after the controls exist, because each text handler reads both fields and changes the
    // OK button.
    Bind(wxEVT_TEXT, &zeNewProject::OnDirTextCtrlText, this, ID_DIRTEXTCTRL);
    Bind(wxEVT_BUTTON, &zeNewProject::OnBrowseClick, this, ID_NEWPROJECT_BROWSE);
    Bind(wxEVT_TEXT, &zeNewProject::OnNameTextCtrlText, this, ID_NAMETEXTCTRL);
    Bind(wxEVT_BUTTON, &zeNewProject::OnOkClick, this, ID_NEWPROJECT_OK);
    Bind(wxEVT_BUTTON, &zeNewProject::OnCancelClick, this, ID_NEWPROJECT_CANCEL);
    // Both fields start empty, so OK waits for the text handlers to enable it.
    m_pOkButton->Disable();
}

// With the name "demo" and no folder neither branch acts: the button is already disabled, from the
// start or since the folder was cleared.
void zeNewProject::OnNameTextCtrlText(wxCommandEvent&)
{
    if (m_pNameCtrl->GetValue().empty())
        m_pOkButton->Disable();
    else if (!m_pDirCtrl->GetValue().empty())
        m_pOkButton->Enable();
}

// The mirror of the name handler. It also runs after a browse, because SetValue sends a text event
// just as typing does.
void zeNewProject::OnDirTextCtrlText(wxCommandEvent&)
{
    if (m_pDirCtrl->GetValue().empty())
        m_pOkButton->Disable();
    else if (!m_pNameCtrl->GetValue().empty())
        m_pOkButton->Enable();
}

void zeNewProject::OnBrowseClick(wxCommandEvent&)
{
    wxDirDialog chooser(this, "Choose a directory or create one", wxEmptyString,
                        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "wxDirCtrl");
    // A cancelled chooser leaves the folder field and the OK button as they were.
    if (chooser.ShowModal() == wxID_OK)
        m_pDirCtrl->SetValue(chooser.GetPath());
}

// Why the folder and name cannot make a new project, or empty when they can.
static wxString Refusal(const wxString& folder, const wxString& name)
{
    // The project's texts are 8-bit: any other character would name a
    // folder other than the one made.
    if (!(folder + name).IsAscii())
        return "The folder and the project name must be written in ASCII characters.";
    // The name becomes a single path step below the folder: "a/b" would lead two levels down and
    // ".." back up to the folder's parent.
    if (name.find_first_of("/\\") != wxString::npos || name == "." || name == "..")
        return "The project name must not contain \"/\" or \"\\\" nor be \".\" or \"..\": " + name;
    // The chosen folder must already be there, since wxMkdir makes one level and not the parents
    // above it.
    if (!wxDirExists(folder))
        return "The folder does not exist: " + folder;
    // For "/work" and "demo" the test looks for "/work/demo/demo.zel". A folder "/work/demo"
    // without that file is accepted and used as it is.
    const wxString projectFolder = folder + "/" + name;
    if (wxFileExists(projectFolder + "/" + name + ".zel"))
        return "A project of this name already exists: " + projectFolder + "/" + name + ".zel";
    return wxString();
}

void zeNewProject::OnOkClick(wxCommandEvent&)
{
    wxString folder = m_pDirCtrl->GetValue();
    wxString name = m_pNameCtrl->GetValue();
    // A name or folder that cannot make the project is refused here, and the
    // dialog stays open: the project open meanwhile is not closed for a
    // project that would not be made.
    wxString refusal = Refusal(folder, name);
    wxString projectFolder = folder + "/" + name;
    // Reached with a refusal already set, this makes nothing, so refused input leaves no folder
    // behind.
    if (refusal.empty() && !wxDirExists(projectFolder))
    {
        // Silences the library's own log message for a failed wxMkdir until the block ends; the
        // prompt below reports the failure instead.
        wxLogNull quiet;
        if (!wxMkdir(projectFolder, 0777))
            refusal = "The project folder could not be made: " + projectFolder;
    }
    if (!refusal.empty())
    {
        zeConductorPrompt(refusal, "Error!", wxOK | wxICON_ERROR, this);
        return;
    }
    // The directory keeps its closing slash: "/work" and "demo" give "/work/demo/", with
    // "demo.zel" as the file name.
    zeText0 directory = zeFromWx(folder) + "/" + zeFromWx(name) + "/";
    zeProjectDescriptor project;
    project.Set(directory, zeFromWx(name) + ".zel");
    m_ProjectDescriptor = project;
    // The answer is kept also when the dialog runs without a modal loop.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void zeNewProject::OnCancelClick(wxCommandEvent&)
{
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}
