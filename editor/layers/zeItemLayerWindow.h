// One layer of the layers tree: a panel that holds the effect row and stands
// between it and the tree on the action chain. It stores the object's
// descriptor and hands notifications to the row.
#ifndef ZE_EDITOR_ZEITEMLAYERWINDOW_H
#define ZE_EDITOR_ZEITEMLAYERWINDOW_H

#include <wx/panel.h>

#include "wxTreeMultiCtrl.h"
#include "zeItemLayerCtrl.h"

class zeLayerEffectCtrl;

class zeItemLayerWindow : public zeItemLayerCtrl, public wxPanel
{
public:
    zeItemLayerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name);
    ~zeItemLayerWindow() override = default;

    int SetZob(zeZobDescriptor zob) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ValueUpdated(zeValueDescriptor value) override;
    void Init(zeZobDescriptor zob) override;

    // Forgets the object, its tree item and what the row showed, as a new
    // window is before Init; the layers tree keeps its windows from one
    // rebuild to the next this way.
    void Reset();

    zeLayerEffectCtrl* GetLayerEffectCtrl() const { return m_pLayerEffectCtrl; }

    zeLayerEffectCtrl* m_pLayerEffectCtrl;
    // The tree's node under which the window hangs; the layers tree's alone.
    wxTreeMultiItem m_TreeItem;

    wxDECLARE_EVENT_TABLE();
};

#endif
