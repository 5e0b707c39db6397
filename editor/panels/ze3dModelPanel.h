// The inspector's page for 3D model and object values: a picture area, an
// "Import" button, a text field and a list. Inspecting a value only notes it
// in the log; the controls have no behaviour of their own yet.
#ifndef ZE_EDITOR_ZE3DMODELPANEL_H
#define ZE_EDITOR_ZE3DMODELPANEL_H

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxButton;
class wxListCtrl;
class wxTextCtrl;

class ze3dModelPanel : public zeScrolledPage, public zeIConductorActions
{
public:
    // pos and size are not used: the page has its own layout.
    ze3dModelPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~ze3dModelPanel() override;

    // Writes "3d model inspect" to the log.
    void Inspect(zeValueDescriptor value);

    static const long ID_TEXTCTRL3DMODEL;
    static const long ID_BUTTONIMPORT;
    static const long ID_PANEL3DMODEL;
    static const long ID_LISTCTRL3DMODEL;

    wxListCtrl* m_pListCtrl3dModel;
    wxButton* m_pButtonImport;
    wxPanel* m_pPanel3dModel;
    wxTextCtrl* m_pTextCtrl3dModel;

    wxDECLARE_EVENT_TABLE();
};

#endif
