// A directory tree: a tree control showing a root folder with its
// sub-folders and files, sub-folders listed when first expanded.
#ifndef ZE_EDITOR_WXVIRTUALDIRTREECTRL_H
#define ZE_EDITOR_WXVIRTUALDIRTREECTRL_H

#include <wx/treectrl.h>

class wxVirtualDirTreeCtrl : public wxTreeCtrl
{
public:
    wxVirtualDirTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = "wxVirtualDirTreeCtrl");

    // Clears the tree; when the folder exists it becomes the shown and
    // expanded root. Answers whether the folder exists. No flags are known
    // yet; any value is accepted.
    bool SetRootPath(const wxString& root, int flags = 0);
    // The root's folder, empty while there is none.
    const wxString& GetRootPath() const { return m_RootPath; }
    // The full path of an item.
    wxString GetFullPath(const wxTreeItemId& item) const;

private:
    void OnExpanding(wxTreeEvent& event);
    // Lists one folder under its item: sub-folders first, then files, each
    // sorted by name; a sub-folder gets a placeholder child until expanded.
    void ListFolder(const wxTreeItemId& item, const wxString& path);

    wxString m_RootPath;
};

#endif
