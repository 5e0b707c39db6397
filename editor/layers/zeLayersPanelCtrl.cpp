/*
 * Builds a panel filled by one layers tree and places it between that tree and the main window on
 * the action chain. Value, parameter, object and project notices are passed down to the tree, and
 * the tree's status is handed back to the caller. Edits travel the other way: the panel is the
 * tree's next handler and sends them on through the inherited SetZob.
 */
#include "zeLayersPanelCtrl.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

#include "zeLayersTreeCtrl.h"

zeLayersPanelCtrl::zeLayersPanelCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_pLayersTree(nullptr)
{
    // A single cell whose row and column both grow, so the tree takes all the room the panel gets
    // from the docking layout.
    wxFlexGridSizer* sizer = new wxFlexGridSizer(1, 1, 0, 0);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableRow(0);
    // The tree is a child window of the panel, which destroys it; the destructor therefore has
    // nothing to delete.
    m_pLayersTree = new zeLayersTreeCtrl(this, -1, wxPoint(0, 0), size, wxSIMPLE_BORDER,
                                         wxDefaultValidator, "wxTreeMultiCtrl");
    m_pLayersTree->SetForegroundColour(wxColour(200, 200, 200));
    m_pLayersTree->SetBackgroundColour(wxColour(0, 0, 0));
    // Without this link an edit made in a layer would stop at the tree.
    m_pLayersTree->SetNextActionHandler(this);
    sizer->Add(m_pLayersTree, 1, wxALL | wxEXPAND, 0);
    SetSizer(sizer);
    sizer->Layout();
}

int zeLayersPanelCtrl::ValueUpdated(zeValueDescriptor value)
{
    return m_pLayersTree != nullptr ? m_pLayersTree->ValueUpdated(value)
                                    : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeLayersPanelCtrl::ParameterUpdated(zeParameterDescriptor parameter)
{
    return m_pLayersTree != nullptr ? m_pLayersTree->ParameterUpdated(parameter)
                                    : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeLayersPanelCtrl::ZobUpdated(zeZobDescriptor zob)
{
    return m_pLayersTree != nullptr ? m_pLayersTree->ZobUpdated(zob) : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeLayersPanelCtrl::ProjectUpdated(const zeProjectDescriptor& project)
{
    return m_pLayersTree != nullptr ? m_pLayersTree->ProjectUpdated(project)
                                    : ZE_CONDUCTOR_STATUS_ERROR;
}

int zeLayersPanelCtrl::SetZob(zeZobDescriptor zob)
{
    return zeIConductorActions::SetZob(zob);
}

// The handlers below do not skip their events, so these go no further up.
void zeLayersPanelCtrl::OnScroll(wxScrollEvent&) {}

void zeLayersPanelCtrl::OnSplitterSashPosChanging(wxSplitterEvent&) {}

void zeLayersPanelCtrl::OnSplitterSashPosChanged(wxSplitterEvent&) {}

void zeLayersPanelCtrl::OnSplitterDClick(wxSplitterEvent&) {}

// clang-format off
wxBEGIN_EVENT_TABLE(zeLayersPanelCtrl, wxPanel)
    EVT_SCROLL(zeLayersPanelCtrl::OnScroll)
    EVT_SPLITTER_SASH_POS_CHANGING(wxID_ANY, zeLayersPanelCtrl::OnSplitterSashPosChanging)
    EVT_SPLITTER_SASH_POS_CHANGED(wxID_ANY, zeLayersPanelCtrl::OnSplitterSashPosChanged)
    EVT_SPLITTER_DCLICK(wxID_ANY, zeLayersPanelCtrl::OnSplitterDClick)
wxEND_EVENT_TABLE()
