// The inspector's motion page: the translation, scale and rotation values of
// the inspected object side by side, each a text field (a number or an
// expression of the time t) and a slider that writes a plain number into it,
// with panels of preset buttons that add ready-made motions to the fields.
// Every read and write travels up the action chain. A typed text is written
// once it builds a function; one that does not is written only with Enter
// (a preset button writes what it makes), and until then its field is red
// and the status line at the page's foot tells why (zeExpressionField.h).
#ifndef ZE_EDITOR_ZEOBJECTMOTION_H
#define ZE_EDITOR_ZEOBJECTMOTION_H

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxBitmapButton;
class wxScrollEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class zeMotionSlider;

class zeObjectMotion : public zeScrolledPage, public zeIConductorActions
{
public:
    // The motion slots, in the order of their parameter types.
    enum Slot
    {
        TRANSLATE_X,
        TRANSLATE_Y,
        TRANSLATE_Z,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        ROTATE_X,
        ROTATE_Y,
        ROTATE_Z,
        SLOT_COUNT
    };

    // id, pos and size are not used: the page has its own layout.
    zeObjectMotion(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~zeObjectMotion() override;

    // Loads the page from the object that owns the value: every motion slot
    // the object has is bound to it and shows its text; a slot it lacks is
    // cleared and disabled.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();

    const zeZobDescriptor& GetInspectedZob() const { return m_Zob; }
    const zeValueDescriptor& GetSlot(Slot slot) const { return m_Slots[slot]; }
    wxTextCtrl* GetText(Slot slot) const { return m_pTexts[slot]; }
    zeMotionSlider* GetSlider(Slot slot) const { return m_pSliders[slot]; }
    wxStaticText* GetStatus() const { return m_pStatus; }

    static const long ID_PANELTRANSLATE;
    static const long ID_PANEL5;
    static const long ID_STATICBITMAP1;
    static const long ID_SLIDERTX;
    static const long ID_SLIDERTY;
    static const long ID_SLIDERTZ;
    static const long ID_TEXTCTRLTX;
    static const long ID_TEXTCTRLTY;
    static const long ID_TEXTCTRLTZ;
    static const long ID_PANEL6;
    static const long ID_PANEL1;
    static const long ID_BITMAPBUTTONPOSCIRCULAR;
    static const long ID_BITMAPBUTTONPOSHOR;
    static const long ID_BITMAPBUTTONPOSVERT;
    static const long ID_BITMAPBUTTON8;
    static const long ID_BITMAPBUTTONPOSRAND;
    static const long ID_PANEL4;
    static const long ID_STATICBITMAP3;
    static const long ID_SLIDERSX;
    static const long ID_SLIDERSY;
    static const long ID_SLIDERSZ;
    static const long ID_TEXTCTRLSX;
    static const long ID_TEXTCTRLSY;
    static const long ID_TEXTCTRLSZ;
    static const long ID_PANEL9;
    static const long ID_PANEL10;
    static const long ID_BITMAPBUTTONSCACIRCULAR;
    static const long ID_BITMAPBUTTONSCAHOR;
    static const long ID_BITMAPBUTTONSCAVER;
    static const long ID_BITMAPBUTTONSCADIAG;
    static const long ID_BITMAPBUTTONSCARAND;
    static const long ID_PANEL7;
    static const long ID_STATICBITMAP5;
    static const long ID_SLIDERRX;
    static const long ID_SLIDERRY;
    static const long ID_SLIDERRZ;
    static const long ID_TEXTCTRLRX;
    static const long ID_TEXTCTRLRY;
    static const long ID_TEXTCTRLRZ;
    static const long ID_PANELPOSITION;
    static const long ID_PANEL2;
    static const long ID_BITMAPBUTTONROTCIRCULAR;
    static const long ID_BITMAPBUTTONROTHOR;
    static const long ID_BITMAPBUTTONROTVER;
    static const long ID_BITMAPBUTTONROTDIAG;
    static const long ID_BITMAPBUTTONROTRAND;

private:
    // One change of a preset: the slot, whether the text is appended to the
    // field's text (or replaces it), and the text.
    struct PresetChange
    {
        Slot slot;
        bool append;
        const char* text;
    };

    void OnSliderScroll(wxScrollEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    // Checks the slot's text, marks its field and updates the status line;
    // true when the text builds.
    bool CheckSlot(int slot);
    // Forgets why the slot's text was not written.
    void ClearSlotMark(int slot);
    // The status line: the message of the first slot refused.
    void ShowStatus();
    void OnBitmapButtonPosCircularClick(wxCommandEvent& event);
    void OnBitmapButtonPosHorClick(wxCommandEvent& event);
    void OnBitmapButtonPosVertClick(wxCommandEvent& event);
    void OnBitmapButtonPosDiagClick(wxCommandEvent& event);
    void OnBitmapButtonRotCircularClick(wxCommandEvent& event);
    void OnBitmapButtonRotHorClick(wxCommandEvent& event);
    void OnBitmapButtonRotVerClick(wxCommandEvent& event);
    void OnBitmapButtonRotDiagClick(wxCommandEvent& event);
    void OnBitmapButtonScaCircularClick(wxCommandEvent& event);
    void OnBitmapButtonScaHorClick(wxCommandEvent& event);
    void OnBitmapButtonScaVerClick(wxCommandEvent& event);
    void OnBitmapButtonScaDiagClick(wxCommandEvent& event);
    void OnBitmapButtonRandClick(wxCommandEvent& event);

    // Writes the changes in order, each computed from the fields as they
    // stood when the button was pressed.
    void ApplyPreset(const PresetChange* changes, int count);
    // Writes the field's text into its slot's value and sends it.
    void WriteSlot(int slot);
    // Binds the slot to a value (or clears it when the value is a default
    // descriptor) and shows it.
    void ShowSlot(int slot, const zeValueDescriptor& value);
    int SlotOfControl(int id) const;

    wxPanel* m_pPanelTranslate;
    wxPanel* m_pPanels[9];
    wxStaticBitmap* m_pIcons[3];
    zeMotionSlider* m_pSliders[SLOT_COUNT];
    wxTextCtrl* m_pTexts[SLOT_COUNT];
    wxBitmapButton* m_pButtons[15];
    wxStaticText* m_pStatus = nullptr;
    // Why each slot's text does not build (empty when it does), whether the
    // field holds a text typed and not written, and the slots' own texts as
    // last shown.
    wxString m_Refused[SLOT_COUNT];
    bool m_Unwritten[SLOT_COUNT] = {};
    wxString m_ShownTexts[SLOT_COUNT];

    zeZobDescriptor m_Zob;
    zeValueDescriptor m_Slots[SLOT_COUNT];

    wxDECLARE_EVENT_TABLE();
};

#endif
