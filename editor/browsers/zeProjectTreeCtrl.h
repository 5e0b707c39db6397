// The project tree: the open project's objects, one branch per object kind,
// scene children under their scene. Activating an object opens it; a right
// click pops up a menu that opens, modifies, duplicates, moves, adds a child
// to or deletes it. Every request goes up the action chain; the tree changes
// only when a ProjectUpdated or ZobUpdated notification comes back down.
#ifndef ZE_EDITOR_ZEPROJECTTREECTRL_H
#define ZE_EDITOR_ZEPROJECTTREECTRL_H

#include <functional>

#include <wx/treectrl.h>

#include "zeIConductorActions.h"

class wxMenu;

// An object item's data: a copy of the object's descriptor whose m_TreeItem
// holds the item.
class zeZobItemData : public wxTreeItemData
{
public:
    explicit zeZobItemData(const zeZobDescriptor& zob) : m_ZobDescriptor(zob) {}
    zeZobDescriptor m_ZobDescriptor;
};

class zeProjectTreeCtrl : public zeIConductorActions, public wxTreeCtrl
{
public:
    // The popup menu's command ids.
    enum
    {
        ID_OPEN_ZOB = 9944,
        ID_DELETE_ZOB = 9946,
        ID_DUPLICATE_ZOB = 9947,
        ID_MOVE_UP_ZOB = 9949,
        ID_MOVE_DOWN_ZOB = 9950,
        ID_ADD_CHILD_ZOB = 9951,
        ID_EDIT_ZOB = 9952
    };
    static const int ZE_BRANCH_COUNT = 7;
    // The ids of the keys the menu names, acting on the selected object.
    enum
    {
        ID_KEY_FIRST = 9953,
        ID_KEY_LAST = ID_KEY_FIRST + 5
    };

    zeProjectTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style);
    ~zeProjectTreeCtrl() override;

    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ValueUpdated(zeValueDescriptor value) override;

    wxTreeItemId GetRootId() const { return m_RootId; }
    // The branch of an object kind (0 to 6), invalid outside.
    wxTreeItemId GetBranchId(int kind) const;
    // The object's item (searched by object id), invalid when not shown.
    wxTreeItemId FindZob(const zeZobDescriptor& zob) const;
    const zeZobDescriptor& GetSelectedZob() const { return m_SelectedZob; }
    wxMenu* GetPopMenu() const { return m_PopMenu; }
    // The text of an object's item.
    static wxString GetZobItemText(const zeZobDefinition& definition);

    // The handlers (public so the editor's tests can drive them).
    void OnActivate(wxTreeEvent& event);
    void OnPopMenu(wxTreeEvent& event);
    void OnOpenZob(wxCommandEvent& event);
    void OnEditZob(wxCommandEvent& event);
    void OnDuplicateZob(wxCommandEvent& event);
    void OnMoveUpZob(wxCommandEvent& event);
    void OnMoveDownZob(wxCommandEvent& event);
    void OnAddChildZob(wxCommandEvent& event);
    void OnDeleteZob(wxCommandEvent& event);
    // A key of the menu's: the menu's command on the selected object.
    void OnShortcut(wxCommandEvent& event);

protected:
    // Shows the popup menu and answers the command the user picked from it,
    // wxID_NONE when none.
    virtual int PopupChoice();

private:
    void InitBranches(const wxString& rootText);
    void AddChildItem(zeZobDescriptor& child, const zeZobDescriptors& zobs);
    wxTreeItemId FindZobItem(const wxTreeItemId& start, const zeZobDescriptor& zob) const;
    // The item's descriptor, or null after reporting why there is none.
    const zeZobDescriptor* ItemZob(const wxTreeItemId& item, const char* handler);
    bool SelectedIsValid(const char* handler);
    bool Confirm(const wxString& question);
    // Runs a menu command once the event at hand is handled (its request
    // may rebuild the tree under that event).
    void RunLater(int command);
    // What names an item across a rebuild: its kind for a branch, its label
    // and file for an object; empty for the root.
    wxString ItemKey(const wxTreeItemId& item) const;
    // Every item under start (start too), depth first.
    void Walk(const wxTreeItemId& start, const std::function<void(const wxTreeItemId&)>& visit);

    wxTreeItemId m_RootId;
    wxTreeItemId m_BranchIds[ZE_BRANCH_COUNT];
    wxMenu* m_PopMenu;
    zeZobDescriptor m_SelectedZob;
    // The menu command of each key id.
    int m_KeyCommands[ID_KEY_LAST - ID_KEY_FIRST + 1] = {};

    wxDECLARE_EVENT_TABLE();
};

#endif
