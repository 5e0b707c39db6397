// The one-line editor of the filter a texture value carries: the shader
// configuration file (sub-value 1), the destination texture (sub-value 2) and
// the alpha of the pass (sub-value 3, a FUNCTION text). Sub-value 0, the
// source texture, is never changed. Every edit sends the whole value up the
// action chain with SetValue; the control keeps the edited value, so the next
// edit builds on it. The owner makes itself the next action handler.
#ifndef ZE_EDITOR_ZESHADERCTRL_H
#define ZE_EDITOR_ZESHADERCTRL_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxBitmapButton;
class wxCheckBox;
class wxCommandEvent;
class wxSlider;
class wxTextCtrl;
class wxZeLevelCtrl;

class zeShaderCtrl : public wxPanel, public zeIConductorActions
{
public:
    zeShaderCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    // Keeps the descriptor and shows its filter; sends nothing up but the
    // note of an alpha function that is not compiled.
    void Inspect(zeValueDescriptor value);
    // The texture the kept value names, typed on the texture page: the
    // control's next write carries it; what the control shows stays.
    void SetTextureName(const zeText0& name);
    // Rebuilds the kept value from the fields and the alpha level and sends it.
    void UpdateValue();

    // The value as last inspected and edited since.
    const zeValueDescriptor& GetValueDescriptor() const { return m_ValueDescriptor; }
    // True while an edit of this control is on its way up the chain: whoever
    // answers it must not destroy the control before the edit returns.
    bool IsUpdating() const { return m_iUpdating > 0; }

    wxTextCtrl* GetShaderCfgCtrl() const { return m_pTextCtrlShaderCfg; }
    wxTextCtrl* GetDestinationCtrl() const { return m_pTextCtrlDestination; }
    wxZeLevelCtrl* GetAlphaCtrl() const { return m_pLevelShaderAlpha; }
    // The alpha level, 0 to 100; setting it sends nothing.
    int GetAlphaLevel() const;
    void SetAlphaLevel(int level);

    static const long ID_TEXTCTRLSHADERCFG;
    static const long ID_TEXTCTRLDESTINATION;
    static const long ID_CHECKBOXSHADERONOFF;
    static const long ID_BITMAPBUTTONSHADERSELECT;
    static const long ID_BITMAPBUTTONSHADERIMPORT;
    static const long ID_SLIDERSHADERALPHA;
    static const long ID_LEVELSHADERALPHA;

private:
    void OnTextCtrlShaderCfgText(wxCommandEvent& event);
    void OnTextCtrlDestinationText(wxCommandEvent& event);
    void OnLevelShaderAlpha(wxCommandEvent& event);
    void OnBitmapButtonShaderImportClick(wxCommandEvent& event);
    void OnBitmapButtonShaderSelectClick(wxCommandEvent& event);
    void OnCheckBoxShaderOnOffClick(wxCommandEvent& event);

    wxBitmapButton* m_pBitmapButtonShaderImport;
    wxCheckBox* m_pCheckBoxShaderOnOff;
    wxSlider* m_pSliderShaderAlpha;
    wxBitmapButton* m_pBitmapButtonShaderSelect;
    wxTextCtrl* m_pTextCtrlDestination;
    wxTextCtrl* m_pTextCtrlShaderCfg;
    zeValueDescriptor m_ValueDescriptor;
    wxZeLevelCtrl* m_pLevelShaderAlpha;
    int m_iUpdating;

    wxDECLARE_EVENT_TABLE();
};

#endif
