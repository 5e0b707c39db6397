/*
 * Builds a page of fixed-position controls, a text field and a picture button, and routes their
 * events to the page's own handlers.
 */
#include "zeFontPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "zePagePicture.h"

// Drawn from the toolkit during start-up, so these numbers are set at run time and cannot serve as
// case labels.
const long zeFontPanel::ID_TEXTCTRL1 = wxNewId();
const long zeFontPanel::ID_BITMAPBUTTONIMPORT = wxNewId();

zeFontPanel::zeFontPanel(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxSize(246, 257), wxTAB_TRAVERSAL, "id");
    zeInitScrolledPage(this);
    m_pTextCtrl1 = new wxTextCtrl(this, ID_TEXTCTRL1, wxGetTranslation("sample"), wxPoint(8, 8),
                                  wxSize(144, 21), 0, wxDefaultValidator, "ID_TEXTCTRL1");
    m_pTextCtrl1->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                 false, wxEmptyString, wxFONTENCODING_DEFAULT));
    m_pBitmapButtonImport = new wxBitmapButton(
        this, ID_BITMAPBUTTONIMPORT, zeLoadPagePicture("../../data/icons/import.png"),
        wxPoint(160, 16), wxSize(13, 13), wxBU_AUTODRAW | wxBORDER_NONE, wxDefaultValidator,
        "ID_BITMAPBUTTONIMPORT");
    m_pBitmapButtonImport->SetDefault();
    zeFitScrolledArea(this);
    // Both are command events, which climb from a control to its parent, so the page can catch
    // them here by the control's id.
    Bind(wxEVT_TEXT, &zeFontPanel::OnTextChanged, this, ID_TEXTCTRL1);
    Bind(wxEVT_BUTTON, &zeFontPanel::OnImport, this, ID_BITMAPBUTTONIMPORT);
}

// Which font the sample shows and what an import brings in are not settled.
void zeFontPanel::OnTextChanged(wxCommandEvent&) {}

void zeFontPanel::OnImport(wxCommandEvent&) {}
