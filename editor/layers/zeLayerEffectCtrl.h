// One effect's row in the layers panel: activation, alpha and tint (hue,
// saturation, value), the tempo of the effect's own clock with play, pause
// and stop, and a small picture of the effect's "color" or "texture". Every
// edit leaves as a SetZob of the stored descriptor with the effect's current
// state, one field changed; the controls follow the ZobUpdated the console
// sends back, never the edit.
#ifndef ZE_EDITOR_ZELAYEREFFECTCTRL_H
#define ZE_EDITOR_ZELAYEREFFECTCTRL_H

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "zeItemLayerCtrl.h"

class wxBitmapButton;
class wxCheckBox;
class wxTextCtrl;
class wxZeColourLevelCtrl;
class wxZeColourPanel;
class wxZeRotaryCtrl;

class zeLayerEffectCtrl : public wxPanel, public zeItemLayerCtrl
{
public:
    // Only the parent is used: the row is at (0,0), 44 high and at least
    // 388 wide (as wide as its clock buttons need).
    zeLayerEffectCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~zeLayerEffectCtrl() override = default;

    void Init(zeZobDescriptor zob) override;
    int ValueUpdated(zeValueDescriptor value) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int SetZob(zeZobDescriptor zob) override;

    // Forgets the object and the colour or picture shown, as a new row is
    // before Init: a row kept for another object starts from nothing.
    void Reset();

    // Sends the state as an edit of the stored object; the stored descriptor
    // changes only with the ZobUpdated that answers it.
    void SetEffectState(const zeEffectState& state);

    static const long ID_COLOURPANEL;
    static const long ID_COLOURPANELFINAL;
    static const long ID_SLIDERTEMPO;
    static const long ID_CHECKBOXONOFF;
    static const long ID_BITMAPBUTTONVIEW;
    static const long ID_SLIDERALPHA;
    static const long ID_BITMAPBUTTON_FXPLAY;
    static const long ID_TEXTCTRL_LABEL;
    static const long ID_BITMAPBUTTON_FXSTOP;
    static const long ID_SLIDERHUE;
    static const long ID_BITMAPBUTTON_FXPAUSE;
    static const long ID_TEXTCTRL_TIMECODE;
    static const long ID_SLIDERTINT;
    static const long ID_SLIDERSATURATION;

private:
    void OnMouseEvent(wxMouseEvent& event);
    void OnSliderHueChange(wxCommandEvent& event);
    void OnSliderSaturationChange(wxCommandEvent& event);
    void OnSliderAlphaChange(wxCommandEvent& event);
    void OnSliderTintChange(wxCommandEvent& event);
    void OnSliderTempoChange(wxCommandEvent& event);
    void OnCheckBoxOnOffClick(wxCommandEvent& event);
    void OnBitmapButtonViewClick(wxCommandEvent& event);
    void OnBitmapButtonFxPlayClick(wxCommandEvent& event);
    void OnBitmapButtonFxPauseClick(wxCommandEvent& event);
    void OnBitmapButtonFxStopClick(wxCommandEvent& event);

    // The picture of the effect's "color" or "texture" value.
    void ShowFinalColour(const wxColour& colour);
    void ShowFinalBitmap(const wxBitmap& bitmap);
    // The effect's state as the console has it now, asked for with GetZob:
    // keys, remote control and scripts change it without a notice, and an
    // edit of one field must not put back the others as the row last heard
    // of them. The stored state when nobody answers for the object.
    zeEffectState CurrentState();
    // Sends the current effect state with one level field changed.
    void SetLevel(float zeEffectState::*field, double fraction);
    // The current effect state with the activation the opposite of what
    // the row shows.
    zeEffectState Toggled();
    // The current effect state on the effect's own clock.
    zeEffectState OwnClock();

    wxZeColourPanel* m_pColourPanel = nullptr;
    wxZeColourPanel* m_pColourPanelFinal = nullptr;
    wxZeRotaryCtrl* m_pSliderTempo = nullptr;
    wxCheckBox* m_pCheckBoxOnOff = nullptr;
    wxBitmapButton* m_pBitmapButtonView = nullptr;
    wxZeColourLevelCtrl* m_pSliderAlpha = nullptr;
    wxBitmapButton* m_pBitmapButtonFxPlay = nullptr;
    wxTextCtrl* m_pTextCtrlLabel = nullptr;
    wxBitmapButton* m_pBitmapButtonFxStop = nullptr;
    wxZeColourLevelCtrl* m_pSliderHue = nullptr;
    wxBitmapButton* m_pBitmapButtonFxPause = nullptr;
    wxTextCtrl* m_pTextCtrlTimecode = nullptr;
    wxZeColourLevelCtrl* m_pSliderTint = nullptr;
    wxZeColourLevelCtrl* m_pSliderSaturation = nullptr;
    wxBitmap m_BitmapViewOn;
    wxBitmap m_BitmapViewOff;
    zeValueDescriptor m_ValueDescriptor;
    zeTextureDescriptor m_TextureDescriptor;

    wxDECLARE_EVENT_TABLE();
};

#endif
