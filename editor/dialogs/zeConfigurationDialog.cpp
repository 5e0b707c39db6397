/*
 * Lays out the notebook and sizes the dialog round it. Each page works out its own room while it
 * is constructed, so the notebook can only be sized after both exist; the sizer's hints are then
 * applied a second time.
 */
#include "zeConfigurationDialog.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/windowid.h>

#include "zeConfigurationPages.h"

const long zeConfigurationDialog::ID_TREEBOOK1 = wxIdManager::ReserveId();

zeConfigurationDialog::zeConfigurationDialog(wxWindow* parent, wxWindowID)
    : wxDialog(parent, wxID_ANY, _("Zelvan Conductor Configuration"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id")
{
    SetClientSize(wxSize(263, 232));
    wxFlexGridSizer* sizer = new wxFlexGridSizer(1, 1, 0, 0);
    m_pNotebook =
        new wxNotebook(this, ID_TREEBOOK1, wxDefaultPosition, wxSize(372, 312), 0, "ID_TREEBOOK1");
    sizer->Add(m_pNotebook, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    m_pOutput = new zeConfigurationOutput(m_pNotebook, -1);
    m_pGeneral = new zeConfigurationGeneral(m_pNotebook, -1);
    m_pNotebook->AddPage(m_pGeneral, "General", false);
    m_pNotebook->AddPage(m_pOutput, "Output", false);
    // The notebook grows to show its largest page whole, and the dialog with
    // it.
    wxSize page;
    for (wxWindow* p : {static_cast<wxWindow*>(m_pGeneral), static_cast<wxWindow*>(m_pOutput)})
        page.IncTo(p->GetBestSize());
    // Adds the tabs and borders round the page area to the larger page's width and height.
    wxSize book = m_pNotebook->CalcSizeFromPage(page);
    book.IncTo(m_pNotebook->GetSize());
    m_pNotebook->SetMinSize(book);
    // The first call measured a notebook without pages; this one takes in the new minimum size.
    sizer->SetSizeHints(this);
}
