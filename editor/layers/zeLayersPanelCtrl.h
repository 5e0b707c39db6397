// The layers panel: the panel that holds the layers tree and links it to the
// main window on the action chain. Notices go down to the tree; edits come
// up from the layers.
#ifndef ZE_EDITOR_ZELAYERSPANELCTRL_H
#define ZE_EDITOR_ZELAYERSPANELCTRL_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxSplitterEvent;
class zeLayersTreeCtrl;

class zeLayersPanelCtrl : public wxPanel, public zeIConductorActions
{
public:
    zeLayersPanelCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name);
    ~zeLayersPanelCtrl() override = default;

    int ValueUpdated(zeValueDescriptor value) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int SetZob(zeZobDescriptor zob) override;

    zeLayersTreeCtrl* GetLayersTree() const { return m_pLayersTree; }

private:
    // Scroll and splitter events of the children end here.
    void OnScroll(wxScrollEvent& event);
    void OnSplitterSashPosChanging(wxSplitterEvent& event);
    void OnSplitterSashPosChanged(wxSplitterEvent& event);
    void OnSplitterDClick(wxSplitterEvent& event);

    zeLayersTreeCtrl* m_pLayersTree;

    wxDECLARE_EVENT_TABLE();
};

#endif
