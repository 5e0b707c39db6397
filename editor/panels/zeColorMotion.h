// The inspector's colour page: edits a value of a COLOR parameter, whose four
// sub-values (red, green, blue, alpha) are each an expression giving a
// fraction 0 ... 1. It shows the colour the expressions give now in seven
// linked levels (red, green, blue, alpha, hue, saturation, value) and a
// swatch, the four expressions in text fields and the colour as an HTML
// text. Dragging a level, typing an HTML colour, picking one in the colour
// dialog or choosing one of ten colour motions writes the whole value back
// at once; so does typing an expression, once its text builds a function:
// one that does not is written only with Enter, and until then its field is
// red and the status line under the fields tells why (zeExpressionField.h).
#ifndef ZE_EDITOR_ZECOLORMOTION_H
#define ZE_EDITOR_ZECOLORMOTION_H

#include <wx/colour.h>

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxBitmapButton;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxZeColourLevelCtrl;
class wxZeColourPanel;

class zeColorMotion : public zeScrolledPage, public zeIConductorActions
{
public:
    // Id, position and size are not used: the page takes wxID_ANY and
    // 434 x 210.
    zeColorMotion(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~zeColorMotion() override;

    // Takes the value as stored (GetValue) and shows it when it is four
    // function sub-values; later writes start from it.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();
    const zeValueDescriptor& GetValueDescriptor() const { return m_ValueDescriptor; }
    const wxColour& GetShownColour() const { return m_Colour; }

    // The colour motions: names and the red, green and blue expressions.
    static const int PRESET_COUNT = 10;
    struct Preset
    {
        const char* name;
        const char* red;
        const char* green;
        const char* blue;
    };
    static const Preset PRESETS[PRESET_COUNT];

    static const long ID_SLIDERVALUE;
    static const long ID_SLIDERSATURATION;
    static const long ID_SLIDERHUE;
    static const long ID_SLIDERRED;
    static const long ID_SLIDERGREEN;
    static const long ID_SLIDERBLUE;
    static const long ID_SLIDERALPHA;
    static const long ID_BITMAPBUTTONPICKCOLOR;
    static const long ID_PANELCOLOR;
    static const long ID_TEXTCTRLRED;
    static const long ID_TEXTCTRLGREEN;
    static const long ID_TEXTCTRLBLUE;
    static const long ID_TEXTHTMLCOLOURCTRL;
    static const long ID_TEXTCTRLALPHA;
    static const long ID_COMBOBOXCOLORPRESETS;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_STATICTEXT5;
    static const long ID_STATICTEXT6;
    static const long ID_STATICTEXT7;
    static const long ID_STATICTEXT9;
    static const long ID_STATICTEXT10;
    static const long ID_STATICTEXT8;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT1;
    static const long ID_PANEL2;

    wxPanel* m_pInner;
    wxZeColourLevelCtrl* m_pValue;
    wxZeColourLevelCtrl* m_pSaturation;
    wxZeColourLevelCtrl* m_pHue;
    wxZeColourLevelCtrl* m_pRed;
    wxZeColourLevelCtrl* m_pGreen;
    wxZeColourLevelCtrl* m_pBlue;
    wxZeColourLevelCtrl* m_pAlpha;
    wxBitmapButton* m_pPickColor;
    wxZeColourPanel* m_pSwatch;
    wxTextCtrl* m_pTextRed;
    wxTextCtrl* m_pTextGreen;
    wxTextCtrl* m_pTextBlue;
    wxTextCtrl* m_pTextHtml;
    wxTextCtrl* m_pTextAlpha;
    wxComboBox* m_pPresets;
    // Under the fields: why a channel's text is not written.
    wxStaticText* m_pStatus = nullptr;

private:
    // The channel fields as wide as the page leaves room for.
    void FitFields();
    void OnColorPreset(wxCommandEvent& event);
    void OnTextRed(wxCommandEvent& event);
    void OnTextGreen(wxCommandEvent& event);
    void OnTextBlue(wxCommandEvent& event);
    void OnTextAlpha(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    // Checks the channel's field (0 red ... 3 alpha), marks it and updates
    // the status line; true when its text builds.
    bool CheckChannel(int channel);
    // The status line: the message of the first channel refused.
    void ShowStatus();
    // Writes the channel's text as it stands.
    void WriteChannel(int channel);
    // Typed into the channel's field: written when it builds.
    void OnChannelText(int channel);
    wxTextCtrl* ChannelField(int channel) const;
    void OnTextHtmlColour(wxCommandEvent& event);
    void OnPickColor(wxCommandEvent& event);
    void OnSliderRed(wxCommandEvent& event);
    void OnSliderGreen(wxCommandEvent& event);
    void OnSliderBlue(wxCommandEvent& event);
    void OnSliderAlpha(wxCommandEvent& event);
    void OnSliderHue(wxCommandEvent& event);
    void OnSliderSaturation(wxCommandEvent& event);
    void OnSliderValue(wxCommandEvent& event);
    void OnMouseEvent(wxMouseEvent& event);

    // Writes the non-empty texts that differ into sub-values 0 ... 3 of the
    // page's own copy of the value and sends it, always. The copy keeps the
    // writes, so that the next one builds on them also when the value does
    // not come back to the page (no object page open).
    void SetColorValue(zeText0 red, zeText0 green, zeText0 blue, zeText0 alpha);
    // The same with the texts in channel order.
    void WriteColorValue(const zeText0 texts[4]);
    // Writes a colour as four numbers.
    void SetColor(const wxColour& colour);
    // Writes the hue level's red, green and blue.
    void WriteHueControlColour();

    zeValueDescriptor m_ValueDescriptor;
    wxColour m_Colour;
    // Why each channel's text does not build (empty when it does), whether
    // the field holds a text typed and not written, and the value's own
    // texts as last shown.
    wxString m_Refused[4];
    bool m_Unwritten[4] = {false, false, false, false};
    wxString m_ShownTexts[4];

    wxDECLARE_EVENT_TABLE();
};

#endif
