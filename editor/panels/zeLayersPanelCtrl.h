// The layers panel: here in its plain form, a list of the open project's
// effects in drawing order, refreshed on every project and object notice.
// The full layer controls take its place with the same constructor and
// notices.
#ifndef ZE_EDITOR_ZELAYERSPANELCTRL_H
#define ZE_EDITOR_ZELAYERSPANELCTRL_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxListBox;

class zeLayersPanelCtrl : public wxPanel, public zeIConductorActions
{
public:
    zeLayersPanelCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name);

    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ValueUpdated(zeValueDescriptor value) override;
    int SetZob(zeZobDescriptor zob) override;

    wxListBox* GetList() const { return m_pList; }

private:
    void Refill(bool open);

    wxListBox* m_pList;
};

#endif
