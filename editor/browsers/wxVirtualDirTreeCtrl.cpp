/*
 * Fills a directory tree one level at a time. SetRootPath lists the root folder at once; each
 * folder below is read when its expanding event reaches OnExpanding, which calls ListFolder. The
 * data on each item holds its path and a listed mark, so a folder is read once and later changes
 * on disk show only after SetRootPath rebuilds the tree.
 */
#include "wxVirtualDirTreeCtrl.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/filename.h>

namespace
{
// An item's data: the full path of its folder or file, and whether a folder
// has been listed.
class zeDirItemData : public wxTreeItemData
{
public:
    zeDirItemData(const wxString& path, bool folder) : m_Path(path), m_bFolder(folder) {}
    wxString m_Path;
    bool m_bFolder;
    bool m_bListed = false;
};

wxArrayString Names(const wxString& path, int flags)
{
    // A folder that cannot be opened gives an empty list. Sorting is case-sensitive: "Zoo" comes
    // before "apple".
    wxArrayString names;
    wxDir dir(path);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, flags); more; more = dir.GetNext(&name))
        names.Add(name);
    names.Sort();
    return names;
}
} // namespace

wxVirtualDirTreeCtrl::wxVirtualDirTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, validator, name)
{
    Bind(wxEVT_TREE_ITEM_EXPANDING, &wxVirtualDirTreeCtrl::OnExpanding, this);
}

bool wxVirtualDirTreeCtrl::SetRootPath(const wxString& root, int)
{
    DeleteAllItems();
    // Cleared before the checks, so a refused root leaves both the tree and the stored path empty.
    m_RootPath.clear();
    wxString path = root;
    path.Replace("\\", "/");
    if (path.empty() || !wxDirExists(path))
        return false;
    m_RootPath = path;
    // "/home/show" is shown as "show"; "/" has no folder names to take, so the path itself is
    // shown.
    wxString shown = wxFileName::DirName(path).GetDirs().empty()
                         ? path
                         : wxFileName::DirName(path).GetDirs().Last();
    wxTreeItemId rootItem = AddRoot(shown, -1, -1, new zeDirItemData(path, true));
    ListFolder(rootItem, path);
    Expand(rootItem);
    return true;
}

wxString wxVirtualDirTreeCtrl::GetFullPath(const wxTreeItemId& item) const
{
    auto* data = item.IsOk() ? dynamic_cast<zeDirItemData*>(GetItemData(item)) : nullptr;
    return data ? data->m_Path : wxString();
}

void wxVirtualDirTreeCtrl::ListFolder(const wxTreeItemId& item, const wxString& path)
{
    auto* data = dynamic_cast<zeDirItemData*>(GetItemData(item));
    if (!data || data->m_bListed)
        return;
    // Marked before reading, so an unreadable folder also counts as listed and is not tried again.
    data->m_bListed = true;
    DeleteChildren(item);
    for (const wxString& name : Names(path, wxDIR_DIRS | wxDIR_HIDDEN))
    {
        wxString full = wxFileName(path, name).GetFullPath();
        wxTreeItemId folder = AppendItem(item, name, -1, -1, new zeDirItemData(full, true));
        // Without this mark a folder that has no child items yet could not be expanded, and so
        // would never be listed.
        SetItemHasChildren(folder, true);
    }
    for (const wxString& name : Names(path, wxDIR_FILES | wxDIR_HIDDEN))
        AppendItem(item, name, -1, -1,
                   new zeDirItemData(wxFileName(path, name).GetFullPath(), false));
}

void wxVirtualDirTreeCtrl::OnExpanding(wxTreeEvent& event)
{
    auto* data = dynamic_cast<zeDirItemData*>(GetItemData(event.GetItem()));
    if (data && data->m_bFolder)
        ListFolder(event.GetItem(), data->m_Path);
    event.Skip();
}
