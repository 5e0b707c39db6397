// The one-line editor of one value of an object's parameter: a radio button
// that tells whether the value is the parameter's current one, one to four
// widgets chosen by the parameter's type, and the buttons "..." (inspect),
// "+" (add a value) and "x" (delete this value). Every edit is written into
// the control's copy of the value and sent up the action chain as SetValue;
// the object page hands the stored result back through Set. A field of an
// expression (a sub-value of function type) is sent as it is typed only
// once its text builds a function: until then it is red, its tooltip says
// why, and Enter sends it as it stands (see zeExpressionField.h).
#ifndef ZE_EDITOR_ZEVALUECTRL_H
#define ZE_EDITOR_ZEVALUECTRL_H

#include <unordered_map>
#include <vector>

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxButton;
class wxComboBox;
class wxRadioButton;
class wxTextCtrl;
class zeConductorChildFrame;

class zeValueCtrl : public wxPanel, public zeIConductorActions
{
public:
    // The width of the widest row the control builds on its own (a radio
    // button, a 300-pixel field or a colour's four channels showing six
    // decimals, and the three buttons), measured with controls made for the
    // moment under parent.
    static int WidestRowWidth(wxWindow* parent);

    // The style is not used: the control has no border.
    zeValueCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    // Links the control to its page (its next handler) and builds the
    // widgets for the value's parameter type. Called once.
    void Init(zeConductorChildFrame* page, zeValueDescriptor value);
    // Takes the stored value and shows it without sending edits, then lets
    // the page inspect it.
    void Set(zeValueDescriptor value);
    // The radio button on / off, silently.
    void Select();
    void Unselect();

    // While the control handles a click of its own "x" button, its
    // destruction waits until that event has returned.
    bool Destroy() override;

    wxComboBox* GetBlendingCombo() const { return m_pBlendingCombo; }
    wxComboBox* GetPolygonModeCombo() const { return m_pPolygonModeCombo; }
    wxComboBox* GetFontTypeCombo() const { return m_pFontTypeCombo; }
    wxComboBox* GetOptionsCombo() const { return m_pOptionsCombo; }
    // Field 1 is the main field, 2 to 4 the further ones.
    wxTextCtrl* GetText(int field) const;
    wxRadioButton* GetCurrentRadio() const { return m_pCurrentRadio; }
    wxButton* GetInspectButton() const { return m_pInspectButton; }
    wxButton* GetAddButton() const { return m_pAddButton; }
    wxButton* GetDeleteButton() const { return m_pDeleteButton; }

    // The edited value; the page renumbers it after a deletion.
    zeValueDescriptor m_ValueDescriptor;

private:
    // Widens the fields whose values need more room, moving what follows,
    // as far as the page shows the row whole.
    void FitFields();
    // The width each field was built with: the least it gets.
    std::unordered_map<const wxWindow*, int> m_FieldWidths;
    static const int kBlendingCount = 9;
    static const int kPolygonModeCount = 3;
    static const int kFontTypeCount = 8;
    static const int kOptionCapacity = 1024;

    int Type() const;
    int SubValueCount() const;
    wxTextCtrl* NewText(int& x, int width, const zeText0& text);
    wxComboBox* NewCombo(int& x, const wxString* names, int count);
    wxButton* NewButton(int& x, const wxString& label);
    void BuildFourTexts(int& x, int first);
    void PlaceButtons(int x);
    void WidenTo(int right);
    void ShowText(wxTextCtrl* text, const zeText0& value);
    void ShowSelection(wxComboBox* combo, int index, int count);
    // Writes into the stored value's sub-value i when the value has it.
    void WriteText(int i, wxTextCtrl* field);
    void WriteText(int i, const wxString& text);
    void WriteInt(int i, int value);
    void WriteFloat(int i, float value);
    void WriteDouble(int i, double value);
    // A blending or polygon mode value: the list's choice, as its index.
    void WriteModeChoice();
    void Send();

    void OnSetFocus(wxFocusEvent& event);
    void OnRadioSelected(wxCommandEvent& event);
    void OnComboUpdated(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    // Writes the fields into the value and sends it; unless forced, not
    // while an expression field's text does not build.
    void WriteFields(bool force);
    // The field that shows sub-value i; null when none does.
    wxTextCtrl* FieldOf(int i) const;
    // Marks every expression field whose text does not build; true when
    // all build.
    bool CheckExpressions();
    void OnInspectClick(wxCommandEvent& event);
    void OnAddClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);

    wxComboBox* m_pBlendingCombo = nullptr;
    wxComboBox* m_pPolygonModeCombo = nullptr;
    wxComboBox* m_pFontTypeCombo = nullptr;
    wxComboBox* m_pOptionsCombo = nullptr;
    wxTextCtrl* m_pValueText = nullptr;
    wxTextCtrl* m_pValueText2 = nullptr;
    wxTextCtrl* m_pValueText3 = nullptr;
    wxTextCtrl* m_pValueText4 = nullptr;
    wxRadioButton* m_pCurrentRadio = nullptr;
    // Hidden, in the same group: selected while this value is not current.
    wxRadioButton* m_pOffRadio = nullptr;
    wxButton* m_pInspectButton = nullptr;
    wxButton* m_pAddButton = nullptr;
    wxButton* m_pDeleteButton = nullptr;
    zeConductorChildFrame* m_pChildFrame = nullptr;
    wxString m_BlendingNames[kBlendingCount];
    wxString m_PolygonModeNames[kPolygonModeCount];
    wxString m_FontTypeNames[kFontTypeCount];
    // The parameter's options shown by the options list (1024 at most).
    std::vector<wxString> m_OptionNames;
    bool m_bInitialized = false;
    // Inside the "x" button's handler; a Destroy then waits.
    bool m_bDeleting = false;
    bool m_bDestroyPending = false;
    // Edit events of the control's own widgets in progress: widgets that Set
    // replaces meanwhile are destroyed once they have returned.
    int m_nEventDepth = 0;
};

#endif
