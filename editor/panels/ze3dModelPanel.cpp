/*
 * Builds a scrolled page of four controls at fixed places, with no event handlers bound here, and
 * writes a log line when asked to inspect a value.
 */
#include "ze3dModelPanel.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

const long ze3dModelPanel::ID_TEXTCTRL3DMODEL = wxNewId();
const long ze3dModelPanel::ID_BUTTONIMPORT = wxNewId();
const long ze3dModelPanel::ID_PANEL3DMODEL = wxNewId();
const long ze3dModelPanel::ID_LISTCTRL3DMODEL = wxNewId();

// The table is empty, so table lookups go on to the one of zeScrolledPage.
wxBEGIN_EVENT_TABLE(ze3dModelPanel, zeScrolledPage) wxEND_EVENT_TABLE()

    ze3dModelPanel::ze3dModelPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The window has to exist before the controls below can take it as their parent.
    Create(parent, id, wxDefaultPosition, wxSize(240, 303), wxTAB_TRAVERSAL, "id");
    zeInitScrolledPage(this);
    SetBackgroundColour(wxColour(0, 0, 0));
    m_pTextCtrl3dModel =
        new wxTextCtrl(this, ID_TEXTCTRL3DMODEL, wxEmptyString, wxPoint(88, 48), wxSize(144, 21), 0,
                       wxDefaultValidator, "ID_TEXTCTRL3DMODEL");
    m_pButtonImport =
        new wxButton(this, ID_BUTTONIMPORT, wxGetTranslation("Import"), wxPoint(88, 8),
                     wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTONIMPORT");
    m_pPanel3dModel = new wxPanel(this, ID_PANEL3DMODEL, wxPoint(0, 8), wxSize(80, 64),
                                  wxTAB_TRAVERSAL, "ID_PANEL3DMODEL");
    m_pPanel3dModel->SetBackgroundColour(wxColour(0, 0, 255));
    // A list needs a mode: the plain one.
    m_pListCtrl3dModel = new wxListCtrl(this, ID_LISTCTRL3DMODEL, wxPoint(0, 80), wxSize(232, 200),
                                        wxLC_LIST, wxDefaultValidator, "ID_LISTCTRL3DMODEL");
    // Stays last, once all the controls are in place.
    zeFitScrolledArea(this);
}

// The controls are child windows, which the toolkit destroys with the page.
ze3dModelPanel::~ze3dModelPanel() = default;

// The descriptor is not read, and the controls keep what they show.
void ze3dModelPanel::Inspect(zeValueDescriptor)
{
    Log("3d model inspect");
}
