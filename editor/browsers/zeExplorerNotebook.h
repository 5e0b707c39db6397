// The explorer pane: the project tree ("Project") and a directory tree of
// the project's folder ("Files"). It passes the tree's requests up the action
// chain unchanged and hands the project and object notifications down.
#ifndef ZE_EDITOR_ZEEXPLORERNOTEBOOK_H
#define ZE_EDITOR_ZEEXPLORERNOTEBOOK_H

#include <wx/aui/auibook.h>

#include "zeIConductorActions.h"

class zeProjectTreeCtrl;
class wxVirtualDirTreeCtrl;

class zeExplorerNotebook : public wxAuiNotebook, public zeIConductorActions
{
public:
    // Position, size and style are not used.
    zeExplorerNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ValueUpdated(zeValueDescriptor value) override;

    zeProjectTreeCtrl* GetProjectTree() const { return m_pProjectTree; }
    wxVirtualDirTreeCtrl* GetFilesTree() const { return m_pFilesTree; }

private:
    // Adds the page and, when added, its icon.
    void AddPageWithIcon(wxWindow* page, const wxString& caption, const char* icon);

    zeProjectTreeCtrl* m_pProjectTree;
    wxVirtualDirTreeCtrl* m_pFilesTree;
};

#endif
