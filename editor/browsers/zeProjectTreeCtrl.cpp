/*
 * Shows the project's objects as a tree and turns clicks and keys into requests. ProjectUpdated
 * rebuilds the whole tree from GetZobDescriptors, while ZobUpdated rewrites the text and data of a
 * single item. A right click or a shortcut copies the object's descriptor into m_SelectedZob, then
 * RunLater queues the command, and its handler reads that copy; activating an object's item skips
 * this and calls OpenZob at once. The copy matters because a rebuild deletes the items with their
 * data, so neither item ids nor pointers into item data may be kept across one.
 */
#include "zeProjectTreeCtrl.h"

#include <set>
#include <vector>

#include <wx/accel.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "zeConductorPrompt.h"
#include "zeConductorText.h"

namespace
{
// The image numbers in kBranches and kObjectImage are positions in this list, so its order must
// match them.
const char* const kIcons[] = {
    "../../data/icons/server_16.png",   "../../data/icons/server_edit_16.png",
    "../../data/icons/view_16.png",     "../../data/icons/sitemap_16.png",
    "../../data/icons/settings_16.png", "../../data/icons/relevance_16.png"};

// Branch texts and images by object kind.
struct zeBranch
{
    int kind;
    const char* text;
    int image;
};
// The order here is the order on screen; kind is the index into m_BranchIds and must stay below
// ZE_BRANCH_COUNT.
const zeBranch kBranches[] = {
    {6, "Console Config", 0}, {1, "PreEffects", 2}, {0, "Effects", 2},  {2, "PostEffects", 2},
    {3, "MasterEffects", 2},  {4, "IODevices", 3},  {5, "Resources", 4}};
const int kObjectImage = 1;

zeText0 Label(const zeZobDescriptor& zob)
{
    return zob.m_ZobDefinition.GetLabelName();
}
} // namespace

// RunLater sends its commands through this table too, so a menu command without an entry here
// would do nothing from the menu or from its key.
wxBEGIN_EVENT_TABLE(zeProjectTreeCtrl,
                    wxTreeCtrl) EVT_TREE_ITEM_ACTIVATED(wxID_ANY, zeProjectTreeCtrl::OnActivate)
    EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, zeProjectTreeCtrl::OnPopMenu)
        EVT_MENU(zeProjectTreeCtrl::ID_OPEN_ZOB, zeProjectTreeCtrl::OnOpenZob)
            EVT_MENU(zeProjectTreeCtrl::ID_EDIT_ZOB, zeProjectTreeCtrl::OnEditZob)
                EVT_MENU(zeProjectTreeCtrl::ID_DELETE_ZOB, zeProjectTreeCtrl::OnDeleteZob)
                    EVT_MENU(zeProjectTreeCtrl::ID_DUPLICATE_ZOB, zeProjectTreeCtrl::OnDuplicateZob)
                        EVT_MENU(zeProjectTreeCtrl::ID_MOVE_UP_ZOB, zeProjectTreeCtrl::OnMoveUpZob)
                            EVT_MENU(zeProjectTreeCtrl::ID_MOVE_DOWN_ZOB,
                                     zeProjectTreeCtrl::OnMoveDownZob)
                                EVT_MENU(zeProjectTreeCtrl::ID_ADD_CHILD_ZOB,
                                         zeProjectTreeCtrl::OnAddChildZob)
                                    EVT_MENU_RANGE(zeProjectTreeCtrl::ID_KEY_FIRST,
                                                   zeProjectTreeCtrl::ID_KEY_LAST,
                                                   zeProjectTreeCtrl::OnShortcut)
                                        wxEND_EVENT_TABLE()

                                            zeProjectTreeCtrl::zeProjectTreeCtrl(wxWindow* parent,
                                                                                 wxWindowID id,
                                                                                 const wxPoint& pos,
                                                                                 const wxSize& size,
                                                                                 long style)
    : zeIConductorActions(),
      wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl"),
      m_PopMenu(new wxMenu())
{
    wxImageList* images = new wxImageList(16, 16, true, 6);
    for (const char* icon : kIcons)
    {
        wxImage image;
        wxLogNull quiet;
        // An icon that fails to load is replaced by a blank one, since a skipped entry would shift
        // the index of the icons after it.
        if (!image.LoadFile(icon, wxBITMAP_TYPE_ANY) || !image.IsOk())
            image = wxImage(16, 16, true);
        images->Add(wxBitmap(image, -1), wxNullBitmap);
    }
    AssignImageList(images);

    // Every key the menu names works on the selected object while the tree
    // has the focus. Opening is Enter, as activating an item: Alt-O opens
    // the window's Options menu.
    struct
    {
        int id;
        const char* label;
        const char* help;
        int key;
    } const entries[] = {
        {ID_OPEN_ZOB, "&Open configuration\tEnter", "Open this object configuration file", 0},
        {ID_EDIT_ZOB, "&Modify properties\tAlt-M", "Modify this object properties", 'M'},
        {ID_DUPLICATE_ZOB, "&Duplicate object\tAlt-D", "Duplicate this object", 'D'},
        {ID_MOVE_UP_ZOB, "&Move Up Layer\tAlt-U", "Move up this object", 'U'},
        {ID_MOVE_DOWN_ZOB, "&Move Down Layer\tAlt-J", "Move down this object", 'J'},
        {ID_ADD_CHILD_ZOB, "&Add Child Effect\tAlt-C", "Add Child Effect", 'C'},
        {ID_DELETE_ZOB, "&Delete object\tAlt-R", "Delete this object", 'R'}};
    std::vector<wxAcceleratorEntry> keys;
    for (const auto& entry : entries)
    {
        m_PopMenu->Append(entry.id, wxGetTranslation(entry.label), wxGetTranslation(entry.help),
                          wxITEM_NORMAL);
        // Keys get ids of their own, apart from the menu's, so that OnShortcut can first take the
        // object from the tree's current selection instead of the last right-clicked one. The six
        // entries with a key fill 9953 to 9958: 9953 stands for ID_EDIT_ZOB and 9958 for
        // ID_DELETE_ZOB. A seventh key needs a higher ID_KEY_LAST, or the write to m_KeyCommands
        // runs past its end.
        if (entry.key != 0)
        {
            const int id = ID_KEY_FIRST + static_cast<int>(keys.size());
            m_KeyCommands[id - ID_KEY_FIRST] = entry.id;
            keys.emplace_back(wxACCEL_ALT, entry.key, id);
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

zeProjectTreeCtrl::~zeProjectTreeCtrl()
{
    delete m_PopMenu;
}

wxTreeItemId zeProjectTreeCtrl::GetBranchId(int kind) const
{
    if (kind < 0 || kind >= ZE_BRANCH_COUNT)
        return wxTreeItemId();
    return m_BranchIds[kind];
}

// Label Fade, config fade1, name scene, key intro and active gives "Fade (fade1.cfg [class
// scene]->intro) [1]"; the last figure is 0 for an inactive object.
wxString zeProjectTreeCtrl::GetZobItemText(const zeZobDefinition& definition)
{
    zeText0 text = definition.GetLabelName() + " (" + definition.GetConfigName() + ".cfg [class " +
                   definition.GetName() + "]->" + definition.GetKeyName() + ")" + " [" +
                   IntToStr(definition.GetActivate() ? 1 : 0) + "]";
    return zeToWx(text);
}

void zeProjectTreeCtrl::InitBranches(const wxString& rootText)
{
    // Deleting the items makes the stored branch ids stale, so they are cleared as well; if the
    // root cannot be added, every branch then stays invalid.
    DeleteAllItems();
    for (wxTreeItemId& branch : m_BranchIds)
        branch = wxTreeItemId();
    m_RootId = AddRoot(rootText);
    if (!m_RootId.IsOk())
        return;
    for (const zeBranch& branch : kBranches)
        m_BranchIds[branch.kind] =
            AppendItem(m_RootId, wxGetTranslation(branch.text), branch.image);
}

// Gives keys such as "kind 3" or "zob Fade/fade1". Item ids cannot serve, as a rebuild makes new
// ones. Two objects with the same label and file share a key.
wxString zeProjectTreeCtrl::ItemKey(const wxTreeItemId& item) const
{
    for (int kind = 0; kind < ZE_BRANCH_COUNT; kind++)
        if (m_BranchIds[kind].IsOk() && m_BranchIds[kind] == item)
            return wxString::Format("kind %d", kind);
    if (auto* data = dynamic_cast<zeZobItemData*>(GetItemData(item)))
        return "zob " + zeToWx(data->m_ZobDescriptor.m_ZobDefinition.GetLabelName()) + "/" +
               zeToWx(data->m_ZobDescriptor.m_ZobDefinition.GetConfigName());
    return wxString();
}

// Visits a parent before its children and reads the children only after the visit, so visit may
// expand or select items but must not delete them.
void zeProjectTreeCtrl::Walk(const wxTreeItemId& start,
                             const std::function<void(const wxTreeItemId&)>& visit)
{
    if (!start.IsOk())
        return;
    visit(start);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(start, cookie); child.IsOk();
         child = GetNextChild(start, cookie))
        Walk(child, visit);
}

// Rebuilds in fixed steps: note the open and selected items, clear the tree, add the branches, add
// the objects without a father, add the children, then restore what was noted. For a project state
// of none, closed or closing it stops after clearing and leaves the tree empty.
int zeProjectTreeCtrl::ProjectUpdated(const zeProjectDescriptor& project)
{
    // A rebuild of the same project keeps what the user opened and chose.
    std::set<wxString> expanded;
    wxString selected;
    const wxString rootText = "Project: " + zeToWx(project.m_FileName);
    // The root's text carries the project's file name, so an equal text is taken as the same
    // project; for another one nothing is noted.
    if (m_RootId.IsOk() && GetItemText(m_RootId) == rootText)
    {
        Walk(m_RootId,
             [&](const wxTreeItemId& item)
             {
                 if (item != m_RootId && IsExpanded(item))
                     expanded.insert(ItemKey(item));
             });
        const wxTreeItemId selection = GetSelection();
        if (selection.IsOk())
            selected = ItemKey(selection);
    }
    // The items under a tooltip go.
    UnsetToolTip();
    DeleteAllItems();
    m_RootId = wxTreeItemId();
    for (wxTreeItemId& branch : m_BranchIds)
        branch = wxTreeItemId();
    if (project.m_State == ZE_PROJECT_NONE || project.m_State == ZE_PROJECT_CLOSED ||
        project.m_State == ZE_PROJECT_CLOSING)
        return 1;

    zeZobDescriptors zobs = GetZobDescriptors();
    InitBranches(rootText);

    for (int i = 0; i < static_cast<int>(zobs.Count()); ++i)
    {
        zeZobDescriptor zob = zobs[i];
        // A father id of -1 marks a top-level object. The others wait for the second pass, when
        // the top-level items exist whatever the order of the list.
        if (zob.m_ZobDefinition.GetZelvanFatherId() != -1)
            continue;
        wxTreeItemId branch = GetBranchId(zob.m_ZobDefinition.GetType());
        if (!branch.IsOk())
        {
            LogError("zeProjectTreeCtrl::ProjectUpdated Object of unknown kind left out: " +
                     zob.m_ZobDefinition.GetLabelName());
            continue;
        }
        wxTreeItemId item = AppendItem(branch, GetZobItemText(zob.m_ZobDefinition), kObjectImage);
        if (!item.IsOk())
            continue;
        // The item id is stored in the descriptor before both copies are made: AddChildItem looks
        // it up in zobs, and the item data keeps it too.
        zob.m_TreeItem = reinterpret_cast<intptr_t>(item.GetID());
        zobs.Set(i, zob);
        // The tree owns item data and deletes it with the item.
        SetItemData(item, new zeZobItemData(zob));
    }
    for (int i = 0; i < static_cast<int>(zobs.Count()); ++i)
    {
        zeZobDescriptor zob = zobs[i];
        if (zob.m_ZobDefinition.GetZelvanFatherId() == -1)
            continue;
        AddChildItem(zob, zobs);
        // Written back so that a child can itself be the father of one later in the list.
        zobs.Set(i, zob);
    }
    if (m_RootId.IsOk())
        Expand(m_RootId);
    // Runs last, since an item can be expanded only once it has children.
    Walk(m_RootId,
         [&](const wxTreeItemId& item)
         {
             if (item == m_RootId)
                 return;
             const wxString key = ItemKey(item);
             if (expanded.count(key) > 0)
                 Expand(item);
             // An empty key stands for no selection or for the root, and neither is restored.
             if (!selected.empty() && key == selected)
                 SelectItem(item);
         });
    return 1;
}

// Looks for the father by object id and takes only one that has an item already, which a nonzero
// m_TreeItem shows. Without such a father the child gets no item and its m_TreeItem is left as it
// was.
void zeProjectTreeCtrl::AddChildItem(zeZobDescriptor& child, const zeZobDescriptors& zobs)
{
    for (int i = 0; i < static_cast<int>(zobs.Count()); ++i)
    {
        const zeZobDescriptor& father = zobs[i];
        if (father.m_ZobDefinition.GetZelvanId() != child.m_ZobDefinition.GetZelvanFatherId() ||
            father.m_TreeItem == 0)
            continue;
        wxTreeItemId fatherItem(reinterpret_cast<void*>(father.m_TreeItem));
        wxTreeItemId item =
            AppendItem(fatherItem, GetZobItemText(child.m_ZobDefinition), kObjectImage);
        if (!item.IsOk())
            continue;
        child.m_TreeItem = reinterpret_cast<intptr_t>(item.GetID());
        SetItemData(item, new zeZobItemData(child));
    }
}

wxTreeItemId zeProjectTreeCtrl::FindZob(const zeZobDescriptor& zob) const
{
    return FindZobItem(m_RootId, zob);
}

// Depth-first search that returns the first match. The root and the branches carry no data, so the
// cast gives null and the search moves on to their children.
wxTreeItemId zeProjectTreeCtrl::FindZobItem(const wxTreeItemId& start,
                                            const zeZobDescriptor& zob) const
{
    if (!start.IsOk())
        return wxTreeItemId();
    auto* data = dynamic_cast<zeZobItemData*>(GetItemData(start));
    if (data &&
        data->m_ZobDescriptor.m_ZobDefinition.GetZelvanId() == zob.m_ZobDefinition.GetZelvanId())
        return start;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(start, cookie); child.IsOk();
         child = GetNextChild(start, cookie))
    {
        wxTreeItemId hit = FindZobItem(child, zob);
        if (hit.IsOk())
            return hit;
    }
    return wxTreeItemId();
}

int zeProjectTreeCtrl::ZobUpdated(zeZobDescriptor zob)
{
    wxTreeItemId item = FindZob(zob);
    if (!item.IsOk())
        return 1;
    auto* data = dynamic_cast<zeZobItemData*>(GetItemData(item));
    if (!data)
        return 1;
    // Only the definition is replaced: m_TreeItem must go on naming this item. The item also keeps
    // its place, so a new kind or father shows only after a ProjectUpdated.
    data->m_ZobDescriptor.m_ZobDefinition = zob.m_ZobDefinition;
    SetItemText(item, GetZobItemText(zob.m_ZobDefinition));
    return 1;
}

int zeProjectTreeCtrl::ValueUpdated(zeValueDescriptor)
{
    return 1;
}

// The pointer leads into the item's own data and is valid only while the item exists, which is why
// OnPopMenu copies from it before showing the menu.
const zeZobDescriptor* zeProjectTreeCtrl::ItemZob(const wxTreeItemId& item, const char* handler)
{
    zeText0 prefix = zeText0("zeProjectTreeCtrl::") + handler;
    if (!item.IsOk())
    {
        LogError(prefix + " Item id is invalid");
        LogError(prefix + " No item data available");
        return nullptr;
    }
    auto* data = dynamic_cast<zeZobItemData*>(GetItemData(item));
    if (!data)
    {
        LogError(prefix + " No item data available");
        return nullptr;
    }
    return &data->m_ZobDescriptor;
}

void zeProjectTreeCtrl::OnPopMenu(wxTreeEvent& event)
{
    const zeZobDescriptor* zob = ItemZob(event.GetItem(), "OnPopMenu");
    if (!zob)
        return;
    m_SelectedZob = *zob;
    if (!m_SelectedZob.IsValid())
    {
        LogError("zeProjectTreeCtrl::OnPopMenu Object Descriptor is invalid");
        return;
    }
    // The item's tooltip would cover the menu's first entries.
    UnsetToolTip();
    // The chosen command runs once the click is handled: its request may
    // rebuild the tree, and until then the tree is still at work on the
    // clicked item.
    const int command = PopupChoice();
    if (command == wxID_NONE)
        return;
    RunLater(command);
}

void zeProjectTreeCtrl::RunLater(int command)
{
    // CallAfter queues the call for the event loop. The event it then sends looks like a menu
    // choice, so menu and keys share the same handlers.
    CallAfter(
        [this, command]()
        {
            wxCommandEvent chosen(wxEVT_MENU, command);
            chosen.SetEventObject(this);
            ProcessWindowEvent(chosen);
        });
}

void zeProjectTreeCtrl::OnActivate(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    // The root and the kinds' headings open or close.
    if (item.IsOk() && GetItemData(item) == nullptr)
    {
        UnsetToolTip();
        if (ItemHasChildren(item))
            Toggle(item);
        return;
    }
    const zeZobDescriptor* zob = ItemZob(item, "OnActivate");
    if (zob)
        OpenZob(*zob);
}

void zeProjectTreeCtrl::OnShortcut(wxCommandEvent& event)
{
    // No object selected: the key does nothing.
    const wxTreeItemId item = GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<zeZobItemData*>(GetItemData(item)) : nullptr;
    if (data == nullptr || event.GetId() < ID_KEY_FIRST || event.GetId() > ID_KEY_LAST)
        return;
    // As a choice from the item's menu, once the key is handled.
    m_SelectedZob = data->m_ZobDescriptor;
    RunLater(m_KeyCommands[event.GetId() - ID_KEY_FIRST]);
}

int zeProjectTreeCtrl::PopupChoice()
{
    // Returns the choice instead of sending a menu event, which would run the handler inside the
    // click.
    return GetPopupMenuSelectionFromUser(*m_PopMenu, wxDefaultPosition);
}

bool zeProjectTreeCtrl::SelectedIsValid(const char* handler)
{
    if (m_SelectedZob.IsValid())
        return true;
    LogError(zeText0("zeProjectTreeCtrl::") + handler + " Object Descriptor is invalid");
    return false;
}

bool zeProjectTreeCtrl::Confirm(const wxString& question)
{
    return zeConductorPrompt(question, "Please confirm", wxYES_NO | wxICON_QUESTION) == wxYES;
}

void zeProjectTreeCtrl::OnOpenZob(wxCommandEvent&)
{
    if (SelectedIsValid("OnOpenZob"))
        OpenZob(m_SelectedZob);
}

void zeProjectTreeCtrl::OnEditZob(wxCommandEvent&)
{
    if (SelectedIsValid("OnEditZob"))
        EditZob(m_SelectedZob);
}

void zeProjectTreeCtrl::OnDuplicateZob(wxCommandEvent&)
{
    if (!SelectedIsValid("OnDuplicateZob"))
        return;
    // The local copy keeps the object named in the question the one duplicated, whatever happens
    // to m_SelectedZob meanwhile.
    zeZobDescriptor zob = m_SelectedZob;
    if (!Confirm("Really duplicate this object from the project ?" + zeToWx(Label(zob))))
        return;
    Log("duplicating zob: " + Label(zob));
    DuplicateZob(zob);
}

// Asks for the neighbouring position: an object at index 3 is to move to 2, and OnMoveDownZob
// would ask for 4. The item itself stays where it is until a notification rebuilds the tree.
void zeProjectTreeCtrl::OnMoveUpZob(wxCommandEvent&)
{
    if (!SelectedIsValid("OnMoveUpZob"))
        return;
    zeZobDescriptor zob = m_SelectedZob;
    Log("Moving up zob: " + Label(zob));
    MoveZob(zob, zob.m_ZobDefinition.GetZobIndex().GetValueIndex() - 1);
}

void zeProjectTreeCtrl::OnMoveDownZob(wxCommandEvent&)
{
    if (!SelectedIsValid("OnMoveDownZob"))
        return;
    zeZobDescriptor zob = m_SelectedZob;
    Log("Moving down zob: " + Label(zob));
    MoveZob(zob, zob.m_ZobDefinition.GetZobIndex().GetValueIndex() + 1);
}

void zeProjectTreeCtrl::OnAddChildZob(wxCommandEvent&)
{
    zeZobDescriptor parent = m_SelectedZob;
    // The test is on the definition's name, not on the label. The descriptor sent below for the
    // child is empty; only the parent is filled in.
    if (!(parent.m_ZobDefinition.GetName() == "scene"))
    {
        LogError("zeProjectTreeCtrl::OnAddChildZob Object Descriptor is NOT A SCENE. You can add "
                 "child Effects only in Scene Effects");
        return;
    }
    Log("Add child zob: " + Label(parent));
    AddChildZob(zeZobDescriptor(), parent);
}

// Sends a request only after a Yes and leaves the item in place; it goes with the next rebuild.
void zeProjectTreeCtrl::OnDeleteZob(wxCommandEvent&)
{
    if (!SelectedIsValid("OnDeleteZob"))
        return;
    zeZobDescriptor zob = m_SelectedZob;
    if (!Confirm("Really remove this object from the project?" + zeToWx(Label(zob))))
        return;
    Log("removing zob: " + Label(zob));
    DeleteZob(zob);
}
