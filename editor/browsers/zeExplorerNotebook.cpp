/*
 * Builds the two trees as pages of one notebook and keeps them in step with the project.
 * ProjectUpdated gives the descriptor to the project tree and the project's directory to the files
 * tree, while ZobUpdated concerns the project tree alone. Both trees are child windows of the
 * notebook, so wxWidgets destroys them with it.
 */
#include "zeExplorerNotebook.h"

#include <wx/log.h>

#include "wxVirtualDirTreeCtrl.h"
#include "wxZeAuiTabArt.h"
#include "zeConductorText.h"
#include "zeProjectTreeCtrl.h"

zeExplorerNotebook::zeExplorerNotebook(wxWindow* parent, wxWindowID id, const wxPoint&,
                                       const wxSize&, long)
    : wxAuiNotebook(parent, id, wxPoint(0, 0), wxSize(100, 100),
                    wxAUI_NB_SCROLL_BUTTONS | wxBORDER_NONE),
      zeIConductorActions(), m_pProjectTree(nullptr), m_pFilesTree(nullptr)
{
    // The notebook takes ownership of the art provider and deletes it.
    SetArtProvider(new wxZeAuiTabArt());
    const wxColour white(255, 255, 255, 255);
    const wxColour black(0, 0, 0, 255);
    const long treeStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_NONE;

    m_pProjectTree = new zeProjectTreeCtrl(this, -1, wxPoint(0, 0), wxSize(300, 377), treeStyle);
    m_pProjectTree->SetNextActionHandler(this);
    m_pProjectTree->SetForegroundColour(white);
    m_pProjectTree->SetBackgroundColour(black);
    AddPageWithIcon(m_pProjectTree, "Project", "../../data/icons/ontology_16.png");

    m_pFilesTree = new wxVirtualDirTreeCtrl(this, -1, wxPoint(0, 0), wxSize(300, 377), treeStyle,
                                            wxDefaultValidator, "wxVirtualDirTreeCtrl");
    m_pFilesTree->SetForegroundColour(white);
    m_pFilesTree->SetBackgroundColour(black);
    AddPageWithIcon(m_pFilesTree, "Files", "../../data/icons/folder_sans_16.png");
}

void zeExplorerNotebook::AddPageWithIcon(wxWindow* page, const wxString& caption, const char* icon)
{
    if (!AddPage(page, caption, false))
        return;
    wxImage image;
    // Silences wxWidgets' own log message for an icon that cannot be loaded; the page then stays
    // without one.
    wxLogNull quiet;
    if (image.LoadFile(icon, wxBITMAP_TYPE_ANY) && image.IsOk())
        SetPageBitmap(GetPageIndex(page), wxBitmap(image));
}

int zeExplorerNotebook::ProjectUpdated(const zeProjectDescriptor& project)
{
    wxString directory = zeToWx(project.m_Directory);
    int answer = m_pProjectTree ? m_pProjectTree->ProjectUpdated(project) : 0;
    // The files tree is set whatever the project tree answered, and the result is nonzero when
    // either of them reports success: 0 and then true gives 1.
    if (m_pFilesTree)
        answer |= m_pFilesTree->SetRootPath(directory, 0) ? 1 : 0;
    return answer;
}

int zeExplorerNotebook::ZobUpdated(zeZobDescriptor zob)
{
    if (m_pProjectTree)
        m_pProjectTree->ZobUpdated(zob);
    return 1;
}

int zeExplorerNotebook::ValueUpdated(zeValueDescriptor)
{
    return 1;
}
