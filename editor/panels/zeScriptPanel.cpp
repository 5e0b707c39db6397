#include "zeScriptPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "zeConductorPrompt.h"
#include "zeConductorText.h"
#include "zeMediaFiles.h"

namespace
{
// The file field's width where the page leaves room, and the least it gives
// up to on a narrow page; the least room of the editor.
constexpr int kFileFieldWidth = 216;
constexpr int kFileFieldMinWidth = 32;
const wxSize kEditorMinSize(120, 60);
} // namespace

const long zeScriptPanel::ID_COMPILEANDRUN = wxNewId();
const long zeScriptPanel::ID_SCRIPTEXTCTRL = wxNewId();
const long zeScriptPanel::ID_FILETEXTCTRL = wxNewId();
const long zeScriptPanel::ID_BROWSESCRIPT = wxNewId();
const long zeScriptPanel::ID_SAVEBUTTON = wxNewId();

wxBEGIN_EVENT_TABLE(zeScriptPanel, zeScrolledPage) wxEND_EVENT_TABLE()

    zeScriptPanel::zeScriptPanel(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxSize(596, 258), wxTAB_TRAVERSAL, "wxID_ANY");
    m_pCompileButton =
        new wxButton(this, ID_COMPILEANDRUN, wxControl::EscapeMnemonics(_("Compile & Run >")),
                     wxPoint(104, 0), wxDefaultSize, 0, wxDefaultValidator, "ID_COMPILEANDRUN");
    m_pScriptTextCtrl = new wxTextCtrl(
        this, ID_SCRIPTEXTCTRL, _("--here comes the script for LUA"), wxPoint(0, 24),
        wxSize(560, 368), wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxTE_MULTILINE | wxHSCROLL,
        wxDefaultValidator, "ID_SCRIPTEXTCTRL");
    m_pFileTextCtrl = new wxTextCtrl(this, ID_FILETEXTCTRL, _("file..."), wxPoint(200, 0),
                                     wxSize(216, 21), 0, wxDefaultValidator, "ID_FILETEXTCTRL");
    m_pBrowseButton = new wxButton(this, ID_BROWSESCRIPT, _("..."), wxPoint(416, 0), wxSize(24, 23),
                                   wxBU_EXACTFIT, wxDefaultValidator, "ID_BROWSESCRIPT");
    m_pSaveButton = new wxButton(this, ID_SAVEBUTTON, _("Save"), wxPoint(0, 0), wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_SAVEBUTTON");
    zeInitScrolledPage(this);
    PlaceControls();
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             PlaceControls();
             event.Skip();
         });

    Connect(ID_COMPILEANDRUN, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zeScriptPanel::OnCompileAndRunClick));
    Connect(ID_FILETEXTCTRL, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeScriptPanel::OnFileTextChanged));
    Connect(ID_BROWSESCRIPT, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zeScriptPanel::OnBrowseClick));
    Connect(ID_SAVEBUTTON, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zeScriptPanel::OnSaveClick));
}

zeScriptPanel::~zeScriptPanel() {}

void zeScriptPanel::PlaceControls()
{
    // The row of buttons and the file field keeps its places where the
    // toolkit's controls fit them; larger controls (a theme with roomier
    // buttons) push the next one to the right. On a narrow page the file
    // field gives up width so that the browse button stays beside it; the
    // page scrolls to what still does not fit. The editor takes the rest of
    // the page below the row.
    const wxSize page = GetClientSize();
    const wxSize save = m_pSaveButton->GetBestSize();
    zePlaceOnPage(this, m_pSaveButton, wxRect(wxPoint(0, 0), save));
    const wxSize compile = m_pCompileButton->GetBestSize();
    const int compileLeft = std::max(104, save.GetWidth());
    zePlaceOnPage(this, m_pCompileButton, wxRect(wxPoint(compileLeft, 0), compile));
    const wxSize browse(std::max(24, m_pBrowseButton->GetBestSize().GetWidth()),
                        std::max(23, m_pBrowseButton->GetBestSize().GetHeight()));
    const int fieldLeft = std::max(200, compileLeft + compile.GetWidth());
    const int fieldHeight = std::max(21, m_pFileTextCtrl->GetBestSize().GetHeight());
    const int fieldWidth = std::clamp(page.GetWidth() - fieldLeft - browse.GetWidth(),
                                      kFileFieldMinWidth, kFileFieldWidth);
    zePlaceOnPage(this, m_pFileTextCtrl, wxRect(fieldLeft, 0, fieldWidth, fieldHeight));
    zePlaceOnPage(this, m_pBrowseButton, wxRect(wxPoint(fieldLeft + fieldWidth, 0), browse));
    const int top =
        std::max({24, save.GetHeight(), compile.GetHeight(), browse.GetHeight(), fieldHeight});
    zePlaceOnPage(this, m_pScriptTextCtrl,
                  wxRect(0, top, std::max(kEditorMinSize.GetWidth(), page.GetWidth()),
                         std::max(kEditorMinSize.GetHeight(), page.GetHeight() - top)));
    zeFitScrolledArea(this);
}

bool zeScriptPanel::ScriptPath(const wxString& name, wxString& path, bool tell)
{
    // No project behind the page (no value inspected yet): no folder to
    // read or write in, the working folder least of all.
    if (zeProjectFile(zeProjectFolder(m_ValueDescriptor), name, path))
        return true;
    const zeText0 text = zeFromWx(name) + " is not inside the project folder";
    LogError(text);
    if (tell)
        ShowMessage(text);
    return false;
}

void zeScriptPanel::Report(const zeText0& text)
{
    LogError(text);
    ShowMessage(text);
}

bool zeScriptPanel::Modified() const
{
    return !m_LoadedPath.empty() && m_pScriptTextCtrl->GetValue() != m_LoadedText;
}

void zeScriptPanel::Loaded(const wxString& path)
{
    m_LoadedPath = path;
    m_LoadedText = m_pScriptTextCtrl->GetValue();
}

void zeScriptPanel::OfferToSave()
{
    if (!Modified())
        return;
    const wxString question = "Save the changes to the script \"" + m_LoadedPath + "\"?";
    if (zeConductorPrompt(question, "Please confirm", wxYES_NO | wxICON_QUESTION, this) == wxYES)
        WriteScript(m_LoadedPath);
}

void zeScriptPanel::Inspect(zeValueDescriptor value)
{
    m_ValueDescriptor = value;
    // The page's own value coming back (a name typed, "Compile & Run >"):
    // the page goes on showing what the user has in it.
    if (m_bSending || m_ValueDescriptor.m_Value.GetSubValueCount() != 1)
        return;
    Enable();
    const wxString name = zeToWx(m_ValueDescriptor.m_Value.GetSubValue(0).Text());
    m_pFileTextCtrl->ChangeValue(name);
    if (name.empty())
    {
        // No script: nothing of the one shown before stays in the editor.
        OfferToSave();
        m_pScriptTextCtrl->ChangeValue(wxEmptyString);
        m_LoadedPath.clear();
        Log(zeText0("script filename is empty"));
        return;
    }
    wxString path;
    if (!ScriptPath(name, path, false))
        return;
    // The script being edited, inspected again: the edits stay.
    if (path == m_LoadedPath && Modified())
        return;
    if (!wxFileName::FileExists(path))
    {
        LogError(zeFromWx(path) + " doesn't exists");
        return;
    }
    // UTF-8, or what a leading signature names; bytes that are no UTF-8 are
    // read as Latin-1 rather than lost.
    wxString text;
    bool read = false;
    {
        wxLogNull quiet;
        wxFFile file(path, "rb");
        read = file.IsOpened() && file.ReadAll(&text, wxConvAuto());
    }
    if (!read)
    {
        LogError(zeFromWx(path) + " couldn't be read");
        return;
    }
    OfferToSave();
    m_pScriptTextCtrl->ChangeValue(text);
    Loaded(path);
}

void zeScriptPanel::Forget()
{
    // Edits not yet saved are offered for saving; then nothing of the closed
    // project's script stays on the page.
    OfferToSave();
    m_pFileTextCtrl->ChangeValue(wxEmptyString);
    m_pScriptTextCtrl->ChangeValue(wxEmptyString);
    m_LoadedPath.clear();
    m_LoadedText.clear();
    m_ValueDescriptor = zeValueDescriptor();
    Disable();
}

bool zeScriptPanel::WriteScript(const wxString& path)
{
    // Written beside the script and put in its place when complete: a
    // failed write leaves the script as it was.
    bool written = false;
    {
        wxLogNull quiet;
        wxTempFile file(path);
        written = file.IsOpened() && file.Write(m_pScriptTextCtrl->GetValue(), wxConvUTF8) &&
                  file.Commit();
    }
    if (!written)
        Report(zeFromWx(path) + " couldn't be written");
    else
        Loaded(path);
    return written;
}

bool zeScriptPanel::SaveScript()
{
    const wxString name = m_pFileTextCtrl->GetValue();
    if (name.empty())
    {
        Report(zeText0("no filename is defined"));
        return false;
    }
    wxString path;
    if (!ScriptPath(name, path, true))
        return false;
    // The page edits scripts, it never creates one.
    if (!wxFileName::FileExists(path))
    {
        Report(zeFromWx(path) + " doesn't exists");
        return false;
    }
    return WriteScript(path);
}

void zeScriptPanel::SendValue(const wxString& name)
{
    if (m_ValueDescriptor.m_Value.GetSubValueCount() > 0)
        m_ValueDescriptor.m_Value.GetSubValue(0).SetText(zeFromWx(name));
    const bool sending = m_bSending;
    m_bSending = true;
    SetValue(m_ValueDescriptor);
    m_bSending = sending;
}

void zeScriptPanel::OnCompileAndRunClick(wxCommandEvent&)
{
    if (!SaveScript())
        return;
    // Another name, then the script's own: the object reads its script again.
    SendValue("__compiling__.lua");
    SendValue(m_pFileTextCtrl->GetValue());
}

void zeScriptPanel::OnFileTextChanged(wxCommandEvent&)
{
    SendValue(m_pFileTextCtrl->GetValue());
}

void zeScriptPanel::OnBrowseClick(wxCommandEvent&)
{
    // A script of the project, or one brought into it; the field sends the
    // name and the editor shows the file.
    wxString name;
    if (!zeImportIntoProject(this, *this, zeProjectFolder(m_ValueDescriptor),
                             _("Script files (*.lua)|*.lua;*.LUA|All files (*.*)|*.*"), name))
        return;
    m_pFileTextCtrl->SetValue(name);
    if (m_ValueDescriptor.m_Value.GetSubValueCount() == 1)
        Inspect(m_ValueDescriptor);
}

void zeScriptPanel::OnSaveClick(wxCommandEvent&)
{
    SaveScript();
}
