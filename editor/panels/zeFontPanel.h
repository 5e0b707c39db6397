// A page of the inspector's kind for fonts: a sample text shown in a set font
// and an import button. Neither does anything yet, and no window of the
// editor shows the page (the inspector's "Font" tab is a plain panel).
#ifndef ZE_EDITOR_ZEFONTPANEL_H
#define ZE_EDITOR_ZEFONTPANEL_H

#include "zeScrolledPage.h"

class wxBitmapButton;
class wxTextCtrl;

class zeFontPanel : public zeScrolledPage
{
public:
    zeFontPanel(wxWindow* parent, wxWindowID id);

    static const long ID_TEXTCTRL1;
    static const long ID_BITMAPBUTTONIMPORT;

    wxTextCtrl* m_pTextCtrl1;
    wxBitmapButton* m_pBitmapButtonImport;

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
};

#endif
