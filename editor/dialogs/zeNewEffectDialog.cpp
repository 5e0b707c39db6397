/*
 * Collects a label, a config file name, a plug-in, a key and an active flag, and turns them into
 * one zeZobDefinition. Init has to run after the constructor, because it fills the plug-in tree
 * that OpenKind and SetDefinition work on. Edits of the texts, the key and the tree selection all
 * end in UpdateDefinition, which rebuilds the definition from the controls and enables OK once it
 * is complete. Selecting a plug-in first proposes names that are still free. OK rebuilds the
 * definition once more, checks the file name and only then ends the dialog.
 */
#include "zeNewEffectDialog.h"

#include <filesystem>
#include <set>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

#include "foundation/zeFileManager.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"

const long zeNewEffectDialog::ID_STATICTEXT1 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_LABELNAMECTRL = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_FILENAMECTRL = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_STATICTEXT2 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_OKBUTTON = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_CANCELBUTTON = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_CHOICE1 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_TREECTRL = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_STATICTEXT3 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_STATICTEXT4 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_CHOICE2 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_STATICTEXT5 = wxIdManager::ReserveId();
const long zeNewEffectDialog::ID_COMBOBOX1 = wxIdManager::ReserveId();

// Creates the controls with an empty tree and no frame; Init supplies both. The positions given
// here are replaced by LayOut, while the sizes live on as minimums.
zeNewEffectDialog::zeNewEffectDialog(wxWindow* parent)
    : wxDialog(parent, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "wxID_ANY"),
      m_pFrame(nullptr)
{
    SetClientSize(wxSize(360, 401));
    m_pLabelNameLabel = new wxStaticText(this, ID_STATICTEXT1,
                                         _("Effect Label Name (used to reference between objects)"),
                                         wxPoint(16, 16), wxDefaultSize, 0, "ID_STATICTEXT1");
    m_pLabelNameCtrl = new wxTextCtrl(this, ID_LABELNAMECTRL, wxEmptyString, wxPoint(16, 32),
                                      wxSize(312, 21), 0, wxDefaultValidator, "ID_LABELNAMECTRL");
    m_pConfigNameCtrl = new wxTextCtrl(this, ID_FILENAMECTRL, wxEmptyString, wxPoint(16, 80),
                                       wxSize(312, 21), 0, wxDefaultValidator, "ID_FILENAMECTRL");
    m_pPluginsLabel = new wxStaticText(this, ID_STATICTEXT2, _("Effects Plugins"), wxPoint(16, 128),
                                       wxDefaultSize, 0, "ID_STATICTEXT2");
    m_pOkButton = new wxButton(this, ID_OKBUTTON, _("OK"), wxPoint(176, 368), wxDefaultSize, 0,
                               wxDefaultValidator, "ID_OKBUTTON");
    m_pCancelButton = new wxButton(this, ID_CANCELBUTTON, _("Cancel"), wxPoint(264, 368),
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_CANCELBUTTON");
    m_pKindChoice = new wxChoice(this, ID_CHOICE1, wxPoint(208, 128), wxDefaultSize, 0, nullptr, 0,
                                 wxDefaultValidator, "ID_CHOICE1");
    // These three entries must keep the order of the first three slots of m_KindItems, because the
    // selected index is passed straight to OpenKindItem. Append returns the new entry's index,
    // which makes "Effects" the starting choice.
    m_pKindChoice->Append(_("Pre-Effects"));
    m_pKindChoice->SetSelection(m_pKindChoice->Append(_("Effects")));
    m_pKindChoice->Append(_("Post-Effects"));
    m_pPluginTree =
        new wxTreeCtrl(this, ID_TREECTRL, wxPoint(16, 152), wxSize(320, 152),
                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT, wxDefaultValidator, "ID_TREECTRL");
    m_pConfigNameLabel = new wxStaticText(this, ID_STATICTEXT3, _("Config file name"),
                                          wxPoint(16, 64), wxDefaultSize, 0, "ID_STATICTEXT3");
    m_pKeyLabel = new wxStaticText(this, ID_STATICTEXT4, _("Keyboard"), wxPoint(224, 312),
                                   wxDefaultSize, 0, "ID_STATICTEXT4");
    m_pKeyChoice = new wxChoice(this, ID_CHOICE2, wxPoint(224, 328), wxSize(63, 24), 0, nullptr, 0,
                                wxDefaultValidator, "ID_CHOICE2");
    // "None" is entry 0 and the letters are 1 to 26. UpdateDefinition relies on this when it takes
    // only indexes above 0 as a key.
    m_pKeyChoice->SetSelection(m_pKeyChoice->Append(_("None")));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        m_pKeyChoice->Append(wxGetTranslation(wxString(letter)));
    m_pActiveLabel = new wxStaticText(this, ID_STATICTEXT5, _("Active"), wxPoint(24, 312),
                                      wxDefaultSize, 0, "ID_STATICTEXT5");
    m_pActiveCombo =
        new wxComboBox(this, ID_COMBOBOX1, wxEmptyString, wxPoint(24, 328), wxDefaultSize, 0,
                       nullptr, 0, wxDefaultValidator, "ID_COMBOBOX1");
    // "No" is 0 and "Yes" is 1, so the index doubles as the flag's value.
    m_pActiveCombo->Append(_("No"));
    m_pActiveCombo->SetSelection(m_pActiveCombo->Append(_("Yes")));

    // Runs after the last control is made, since it sets a minimum size on every child.
    LayOut();

    // The active list has no handler of its own: its value is read whenever UpdateDefinition runs,
    // at the latest on OK.
    Bind(wxEVT_TEXT, &zeNewEffectDialog::OnLabelNameText, this, ID_LABELNAMECTRL);
    Bind(wxEVT_TEXT, &zeNewEffectDialog::OnConfigNameText, this, ID_FILENAMECTRL);
    Bind(wxEVT_TREE_SEL_CHANGED, &zeNewEffectDialog::OnPluginSelChanged, this, ID_TREECTRL);
    Bind(wxEVT_CHOICE, &zeNewEffectDialog::OnKeyChoice, this, ID_CHOICE2);
    Bind(wxEVT_CHOICE, &zeNewEffectDialog::OnKindChoice, this, ID_CHOICE1);
    Bind(wxEVT_BUTTON, &zeNewEffectDialog::OnOK, this, ID_OKBUTTON);
    Bind(wxEVT_BUTTON, &zeNewEffectDialog::OnCancel, this, ID_CANCELBUTTON);
}

void zeNewEffectDialog::LayOut()
{
    // The places above were drawn for a smaller font and smaller fields: the
    // controls keep their order and their sizes as minimums, and the dialog
    // lays them out in rows that give every caption and list its room.
    const int gap = 8;
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(m_pLabelNameLabel, 0, wxLEFT | wxRIGHT | wxTOP, 16);
    rows->Add(m_pLabelNameCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT, 16);
    rows->Add(m_pConfigNameLabel, 0, wxLEFT | wxRIGHT | wxTOP, 16);
    rows->Add(m_pConfigNameCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT, 16);
    auto* plugins = new wxBoxSizer(wxHORIZONTAL);
    plugins->Add(m_pPluginsLabel, 0, wxALIGN_CENTER_VERTICAL);
    plugins->AddStretchSpacer();
    plugins->Add(m_pKindChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    rows->Add(plugins, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 16);
    // The only row with a proportion of 1, so the tree takes all the spare height.
    rows->Add(m_pPluginTree, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 16);
    auto* active = new wxBoxSizer(wxVERTICAL);
    active->Add(m_pActiveLabel);
    active->Add(m_pActiveCombo);
    auto* key = new wxBoxSizer(wxVERTICAL);
    key->Add(m_pKeyLabel);
    key->Add(m_pKeyChoice);
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    choices->Add(active, 0, wxLEFT, 8);
    choices->AddStretchSpacer();
    choices->Add(key, 0, wxLEFT | wxRIGHT, gap);
    rows->Add(choices, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 16);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_pOkButton, 0, wxRIGHT, gap);
    buttons->Add(m_pCancelButton);
    rows->Add(buttons, 0, wxEXPAND | wxALL, 16);
    for (wxWindow* child : GetChildren())
    {
        // A list narrower than its longest entry shows it cut ("N...").
        wxSize min = child->GetSize();
        // Takes the larger value in each direction: a list of 63 by 24 whose best size is 58 by 34
        // gets a minimum of 63 by 34.
        min.IncTo(child->GetBestSize());
        child->SetMinSize(min);
    }
    SetSizer(rows);
    // Only right once the children's minimum sizes are set above. The result may widen the dialog,
    // but never takes it below 360 by 401.
    wxSize client = rows->GetMinSize();
    client.IncTo(wxSize(360, 401));
    SetMinClientSize(client);
    SetClientSize(client);
    Layout();
}

// Runs once per dialog, since a tree takes only one root. The frame is kept and asked again for
// each name proposal, so it must stay alive as long as the dialog is used. With a null frame the
// descriptor stays as it is and names are proposed without any check.
void zeNewEffectDialog::Init(zeIConductorActions* frame)
{
    m_pFrame = frame;
    // OK stays off until UpdateDefinition has found a complete definition.
    m_pOkButton->Disable();
    if (m_pFrame)
        m_ApplicationDescriptor = m_pFrame->GetApplicationDescriptor();

    wxTreeItemId root = m_pPluginTree->AddRoot("Zelvan Objects - ZOB");
    wxTreeItemId preeffects = m_pPluginTree->AppendItem(root, "preeffects");
    wxTreeItemId effects = m_pPluginTree->AppendItem(root, "effects");
    wxTreeItemId posteffects = m_pPluginTree->AppendItem(root, "posteffects");
    wxTreeItemId iodevices = m_pPluginTree->AppendItem(root, "iodevices");
    wxTreeItemId resources = m_pPluginTree->AppendItem(root, "resources");
    // The slots follow the tree's order, not the plug-in type numbers: type 0 belongs to slot 1
    // and type 1 to slot 0. OpenKind makes the same translation for its callers.
    m_KindItems[0] = preeffects;
    m_KindItems[1] = effects;
    m_KindItems[2] = posteffects;
    m_KindItems[3] = iodevices;
    m_KindItems[4] = resources;
    const zePluginDefinitions& plugins = m_ApplicationDescriptor.m_PluginDefinitions;
    for (int i = 0; i < static_cast<int>(plugins.Count()); ++i)
    {
        const zePluginDefinition& plugin = plugins[i];
        wxTreeItemId kind;
        switch (static_cast<int>(plugin.GetType()))
        {
            case 0:
                kind = effects;
                break;
            case 1:
                kind = preeffects;
                break;
            case 2:
                kind = posteffects;
                break;
            case 4:
                kind = iodevices;
                break;
            case 5:
                kind = resources;
                break;
            default:
                // Goes on with the next plug-in: a type without a branch, such as 3, is not
                // offered.
                continue;
        }
        // The tree owns the item data and deletes it with the item. Only plug-in items carry data,
        // which is how the other methods tell them from the root and the kinds.
        m_pPluginTree->AppendItem(kind, zeToWx(plugin.GetName()), -1, -1,
                                  new zePluginItemData(plugin));
    }
    // The kind choice lists the first three kinds, in the tree's order.
    OpenKindItem(m_pKindChoice->GetSelection());
}

// Opens the branch of a kind from code, as the kind list does for the user. A type without a
// branch changes nothing.
void zeNewEffectDialog::OpenKind(zeZelvanObjectType kind)
{
    int index = -1;
    switch (static_cast<int>(kind))
    {
        case ZE_ZOB_PREEFFECT:
            index = 0;
            break;
        case ZE_ZOB_EFFECT:
            index = 1;
            break;
        case ZE_ZOB_POSTEFFECT:
            index = 2;
            break;
        case ZE_ZOB_IODEVICE:
            index = 3;
            break;
        case ZE_ZOB_RESOURCE:
            index = 4;
            break;
        default:
            return;
    }
    // The list has three entries, so for slots 3 and 4 it keeps its selection and only the tree
    // changes. SetSelection sends no event, hence the direct call below.
    if (index < static_cast<int>(m_pKindChoice->GetCount()))
        m_pKindChoice->SetSelection(index);
    OpenKindItem(index);
}

// Leaves one branch open and closes the rest. A chosen of -1, an empty selection, closes all five
// and stops there. Before Init there is no root, and the call does nothing.
void zeNewEffectDialog::OpenKindItem(int chosen)
{
    const wxTreeItemId root = m_pPluginTree->GetRootItem();
    if (!root.IsOk())
        return;
    // The root comes first, because the kinds cannot be seen while it is closed.
    m_pPluginTree->Expand(root);
    for (int k = 0; k < 5; k++)
        if (m_KindItems[k].IsOk() && k != chosen)
            m_pPluginTree->Collapse(m_KindItems[k]);
    if (chosen < 0 || chosen >= 5 || !m_KindItems[chosen].IsOk())
        return;
    const wxTreeItemId kind = m_KindItems[chosen];
    m_pPluginTree->Expand(kind);
    // Its plug-ins in view, the kind itself at the top when they fill the
    // tree.
    const wxTreeItemId last = m_pPluginTree->GetLastChild(kind);
    if (last.IsOk())
        m_pPluginTree->EnsureVisible(last);
    m_pPluginTree->ScrollTo(kind);
}

// Tries the plug-in's name, then the name with 2, 3 and so on, until neither label nor file is
// taken. Label and file get the same number: if "blur" is in use and the project has an "effects"
// folder, the results are "blur2" and "effects/blur2".
void zeNewEffectDialog::ProposeNames(const zeText0& name, const wxString& kind, wxString& label,
                                     wxString& config)
{
    namespace fs = std::filesystem;
    std::set<std::string> labels;
    std::set<std::string> configs;
    std::string folder;
    if (m_pFrame != nullptr)
    {
        zeZobDescriptors zobs = m_pFrame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        {
            const zeZobDefinition& d = zobs[i].m_ZobDefinition;
            labels.insert(static_cast<const char*>(d.GetLabelName()));
            std::string file = static_cast<const char*>(d.GetConfigName());
            // Stored names may use either slash; with one form, "effects\blur" and "effects/blur"
            // count as the same file.
            for (char& c : file)
                if (c == '\\')
                    c = '/';
            configs.insert(file);
        }
        folder = static_cast<const char*>(m_pFrame->GetProject().m_Directory);
    }
    // Without a project folder only the objects' names are asked.
    std::error_code error;
    // The checks below pass an error code, so a path that cannot be read counts as absent and does
    // not throw.
    const fs::path project(folder);
    const std::string kindFolder = static_cast<const char*>(zeFromWx(kind));
    // The kind's tree text serves as a folder name. The prefix is used only if that folder already
    // exists; otherwise the proposal lies in the project's own folder.
    const bool inKindFolder =
        !folder.empty() && !kindFolder.empty() && fs::is_directory(project / kindFolder, error);
    const std::string prefix = inKindFolder ? kindFolder + "/" : std::string();
    const std::string base = static_cast<const char*>(name);
    std::string candidate = base;
    // The bound ends the search even if every name is taken.
    for (int n = 2; n < 10000; n++)
    {
        const std::string file = prefix + candidate;
        error.clear();
        // Three separate claims on a name: an object's label, an object's config name, and a file
        // on disk that no object needs to use. Config names are held without the extension, so
        // ".cfg" is added only for the disk.
        const bool taken = labels.count(candidate) > 0 || configs.count(file) > 0 ||
                           (!folder.empty() && fs::exists(project / (file + ".cfg"), error));
        if (!taken)
            break;
        candidate = base + std::to_string(n);
    }
    label = zeToWx(zeText0(candidate.c_str()));
    config = zeToWx(zeText0((prefix + candidate).c_str()));
}

// Returns true only when both texts are filled in and a plug-in is selected. On every false return
// m_ZobDefinition keeps its last complete state.
bool zeNewEffectDialog::UpdateDefinition()
{
    // Holds the values that no control shows, to be carried over into the new definition.
    zeZobDefinition previous = m_ZobDefinition;
    if (m_pLabelNameCtrl->GetValue().empty() || m_pConfigNameCtrl->GetValue().empty())
        return false;
    wxTreeItemId selected = m_pPluginTree->GetSelection();
    if (!selected.IsOk())
        return false;
    // The root and the kinds have no data, so the cast gives null for them and they cannot be
    // confirmed as a plug-in.
    auto* data = dynamic_cast<zePluginItemData*>(m_pPluginTree->GetItemData(selected));
    if (!data)
    {
        m_pOkButton->Disable();
        return false;
    }
    // Both -1, nothing selected, and 0, "None", give an empty key name.
    int key = m_pKeyChoice->GetSelection();
    zeText0 keyName = key > 0 ? zeFromWx(m_pKeyChoice->GetString(key)) : zeText0();
    bool activate = m_pActiveCombo->GetSelection() == 1;

    const zePluginDefinition& plugin = data->m_PluginDefinition;
    // The console index starts as -1, -1 and is replaced below by the previous one.
    zeZobDefinition definition(plugin.GetName(), zeFromWx(m_pConfigNameCtrl->GetValue()),
                               plugin.GetType(), zeFromWx(m_pLabelNameCtrl->GetValue()), -1,
                               zeZobIndex(-1, -1));
    definition.SetKeyName(keyName);
    definition.SetActivate(activate);
    // Ids, father and console indexes come from the previous definition, so an edited object keeps
    // its identity and its place in the tree of objects.
    definition.SetZelvanId(previous.GetZelvanId());
    definition.SetZelvanFatherId(previous.GetZelvanFatherId());
    definition.SetFatherLabelName(previous.GetFatherLabelName());
    definition.SetConsoleParamIndex(previous.GetZobIndex().GetParamIndex());
    definition.SetConsoleValueIndex(previous.GetZobIndex().GetValueIndex());
    // Assignment keeps the description the dialog holds (an edited object's).
    m_ZobDefinition = definition;
    m_pOkButton->Enable();
    return true;
}

// Loads an existing object into the controls; Init must have filled the tree. If the object's
// plug-in is not in the tree, the definition is still held and the texts are shown, but the
// selection stays as it was.
void zeNewEffectDialog::SetDefinition(const zeZobDefinition& definition)
{
    // Comes before the controls are set: SetValue sends text events, and UpdateDefinition then
    // takes the ids from this member.
    m_ZobDefinition = definition;
    // Set separately, because plain assignment leaves the description out.
    m_ZobDefinition.SetDescription(definition.GetDescription());
    m_pLabelNameCtrl->SetValue(zeToWx(definition.GetLabelName()));
    m_pConfigNameCtrl->SetValue(zeToWx(definition.GetConfigName()));
    m_pActiveCombo->SetSelection(definition.GetActivate() ? 1 : 0);
    int key = wxNOT_FOUND;
    // Starts at 1 to pass over "None" and stops at the first match.
    for (unsigned int i = 1; i < m_pKeyChoice->GetCount() && key == wxNOT_FOUND; ++i)
        if (zeFromWx(m_pKeyChoice->GetString(i)) == definition.GetKeyName())
            key = static_cast<int>(i);
    // A key that is not one of the letters is kept as an entry of its own.
    if (key == wxNOT_FOUND && definition.GetKeyName().Length() > 0)
        key = m_pKeyChoice->Append(zeToWx(definition.GetKeyName()));
    // An object without a key leaves the list as it stands.
    if (key != wxNOT_FOUND)
        m_pKeyChoice->SetSelection(key);
    wxTreeItemId plugin = FindPlugin(m_pPluginTree->GetRootItem(), definition.GetName());
    if (plugin.IsOk())
    {
        // The selection event runs OnPluginSelChanged. The texts are already filled in, so names
        // that differ from the last proposal count as the user's own and are kept.
        m_pPluginTree->SelectItem(plugin);
        m_pPluginTree->EnsureVisible(plugin);
        // Called directly too, so the definition is rebuilt even if this plug-in was selected
        // before and no event comes.
        UpdateDefinition();
    }
}

// Searches depth first and returns the first plug-in with this name, whatever its kind. The root
// and the kinds have no data and are only passed through. An invalid item means not found.
wxTreeItemId zeNewEffectDialog::FindPlugin(const wxTreeItemId& start, const zeText0& name) const
{
    if (!start.IsOk())
        return wxTreeItemId();
    auto* data = dynamic_cast<zePluginItemData*>(m_pPluginTree->GetItemData(start));
    if (data && data->m_PluginDefinition.GetName() == name)
        return start;
    // Holds the position among the children; GetNextChild needs the same cookie that GetFirstChild
    // set. Each level of the recursion has its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_pPluginTree->GetFirstChild(start, cookie); child.IsOk();
         child = m_pPluginTree->GetNextChild(start, cookie))
    {
        wxTreeItemId hit = FindPlugin(child, name);
        if (hit.IsOk())
            return hit;
    }
    return wxTreeItemId();
}

// Comes from typing and from SetValue, but not from ChangeValue, which OnPluginSelChanged uses for
// its proposals.
void zeNewEffectDialog::OnLabelNameText(wxCommandEvent&)
{
    UpdateDefinition();
}

void zeNewEffectDialog::OnConfigNameText(wxCommandEvent&)
{
    UpdateDefinition();
}

void zeNewEffectDialog::OnPluginSelChanged(wxTreeEvent&)
{
    const wxTreeItemId selected = m_pPluginTree->GetSelection();
    auto* data = selected.IsOk()
                     ? dynamic_cast<zePluginItemData*>(m_pPluginTree->GetItemData(selected))
                     : nullptr;
    // A field the user wrote in keeps what he wrote; an empty one, or one
    // that still holds the dialog's proposal, takes the plug-in's.
    const wxString typedLabel = m_pLabelNameCtrl->GetValue();
    const wxString typedConfig = m_pConfigNameCtrl->GetValue();
    // After "blur" was proposed, choosing "glow" replaces it, because the field still equals the
    // proposal. A typed "sky" differs from it and stays. Label and file name are judged
    // separately.
    const bool ownLabel = !typedLabel.empty() && typedLabel != m_ProposedLabel;
    const bool ownConfig = !typedConfig.empty() && typedConfig != m_ProposedConfig;
    if (data != nullptr && !(ownLabel && ownConfig))
    {
        wxString label;
        wxString config;
        // The parent item's text is the kind, for example "effects", which ProposeNames tries as a
        // folder.
        ProposeNames(data->m_PluginDefinition.GetName(),
                     m_pPluginTree->GetItemText(m_pPluginTree->GetItemParent(selected)), label,
                     config);
        if (!ownLabel)
        {
            m_ProposedLabel = label;
            // ChangeValue sends no text event, so the definition is rebuilt once, at the end, with
            // both fields in place.
            m_pLabelNameCtrl->ChangeValue(label);
        }
        if (!ownConfig)
        {
            m_ProposedConfig = config;
            m_pConfigNameCtrl->ChangeValue(config);
        }
    }
    // Also runs for a root or kind item, where it turns OK off if both texts are filled in.
    UpdateDefinition();
}

// Only opens a branch of the tree; the definition depends on the plug-in selected there, not on
// this list.
void zeNewEffectDialog::OnKindChoice(wxCommandEvent&)
{
    OpenKindItem(m_pKindChoice->GetSelection());
}

void zeNewEffectDialog::OnKeyChoice(wxCommandEvent&)
{
    UpdateDefinition();
}

// Why the configuration name cannot name the object's file, or empty when it
// can: the file must lie in the project's folder, as the console asks.
static wxString Refusal(const wxString& configName)
{
    zeText0 inside;
    // Tested first, so the folder check below only sees plain ASCII.
    if (!configName.IsAscii())
        return "The config file name must be written in ASCII characters: " + configName;
    // Checks the name with the extension the file will carry. Only the yes or no counts; the path
    // handed back is not used.
    if (!zeFileManager::InsideFolder("", zeFromWx(configName) + ".cfg", inside))
        return "The config file name must name a file inside the project's folder (neither an "
               "absolute path nor one climbing out with \"..\"): " +
               configName;
    return wxString();
}

void zeNewEffectDialog::OnOK(wxCommandEvent& event)
{
    // Rebuilds from the controls, which also picks up the active list. If a text or the plug-in is
    // lacking, the dialog is not ended.
    if (!UpdateDefinition())
    {
        event.Skip();
        return;
    }
    // A name the console would refuse is refused here, and the dialog stays
    // open for the user to mend it.
    const wxString refusal = Refusal(m_pConfigNameCtrl->GetValue());
    if (!refusal.empty())
    {
        // Goes through the shared prompt, so a test's answerer can take the place of the box. With
        // OK alone there is no answer to look at.
        zeConductorPrompt(refusal, "Error!", wxOK | wxICON_ERROR, this);
        return;
    }
    // The answer is kept also when the dialog runs without a modal loop.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

// The definition follows the controls while the user edits, so after a Cancel it may already hold
// changes. Callers must go by the return code.
void zeNewEffectDialog::OnCancel(wxCommandEvent&)
{
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}
