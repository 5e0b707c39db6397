// The inspector page of FILTER parameters: every value of the inspected
// parameter as a filter control in a tree under the node "filters". Each
// control edits its own value and sends it up the chain through this page.
//
// A control's edit may come back as a new inspection of the same parameter
// while the control's own event still runs: the page then refreshes the
// controls it has when the parameter and the number of its values are the
// same, and otherwise rebuilds them only once that event has returned.
#ifndef ZE_EDITOR_ZESHADERSPANEL_H
#define ZE_EDITOR_ZESHADERSPANEL_H

#include <vector>

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxListCtrl;
class wxTreeMultiCtrl;
class zeShaderCtrl;

class zeShadersPanel : public zeScrolledPage, public zeIConductorActions
{
public:
    zeShadersPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    // Shows every value of the descriptor's parameter (the value itself is
    // not kept).
    void Inspect(zeValueDescriptor value);
    void Inspect(zeParameterDescriptor parameter);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();
    // Deletes the controls and makes one per value of the parameter.
    void RebuildFilters();

    wxTreeMultiCtrl* GetTree() const { return m_pTreeMultiCtrl; }
    // The controls of the last rebuild, in value order.
    const std::vector<zeShaderCtrl*>& GetControls() const { return m_Controls; }
    const zeValueDescriptors& GetShownValues() const { return m_ValueDescriptors; }
    bool IsRebuildPending() const { return m_bRebuildPending; }

    static const long ID_LISTCTRL1;
    static const long ID_LISTCTRLFILTERS;

private:
    // Whether one of the controls is sending an edit now.
    bool IsEditing() const;

    zeParameterDescriptor m_ParameterDescriptor;
    wxListCtrl* m_pListCtrl1;
    wxListCtrl* m_pListCtrlFilters;
    wxTreeMultiCtrl* m_pTreeMultiCtrl;
    zeValueDescriptors m_ValueDescriptors;
    std::vector<zeShaderCtrl*> m_Controls;
    // The parameter the controls show (none before the first rebuild).
    bool m_bBuilt;
    zeParameterDescriptor m_Shown;
    bool m_bRebuildPending;

    wxDECLARE_EVENT_TABLE();
};

#endif
