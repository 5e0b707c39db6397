// The new-effect dialog: the user picks a plug-in from those the editor found
// and gives the object its label, configuration name, key and activation. The
// dialog builds the object's definition; the caller makes the object.
// The tree opens on the kind the kind choice names; a plug-in picked proposes
// a label and a configuration name the project does not use yet, which the
// user may change.
#ifndef ZE_EDITOR_ZENEWEFFECTDIALOG_H
#define ZE_EDITOR_ZENEWEFFECTDIALOG_H

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include "zeIConductorActions.h"

class wxButton;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// A plug-in item's data.
class zePluginItemData : public wxTreeItemData
{
public:
    explicit zePluginItemData(const zePluginDefinition& plugin) : m_PluginDefinition(plugin) {}
    zePluginDefinition m_PluginDefinition;
};

class zeNewEffectDialog : public wxDialog
{
public:
    static const long ID_STATICTEXT1;
    static const long ID_LABELNAMECTRL;
    static const long ID_FILENAMECTRL;
    static const long ID_STATICTEXT2;
    static const long ID_OKBUTTON;
    static const long ID_CANCELBUTTON;
    static const long ID_CHOICE1;
    static const long ID_TREECTRL;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_CHOICE2;
    static const long ID_STATICTEXT5;
    static const long ID_COMBOBOX1;

    explicit zeNewEffectDialog(wxWindow* parent);

    // The main window (any link of the action chain): disables OK, asks for
    // the plug-ins, fills the tree and opens it on the chosen kind.
    void Init(zeIConductorActions* frame);
    // Edit mode: shows an existing object's names, key, activation and
    // plug-in; its object id, father, console indexes and description stay.
    void SetDefinition(const zeZobDefinition& definition);
    zeZobDefinition& GetDefinition() { return m_ZobDefinition; }
    // Opens the tree on the plug-ins of a kind (after Init); a kind the kind
    // choice lists becomes its choice.
    void OpenKind(zeZelvanObjectType kind);

    // The check: true when the dialog holds a complete definition.
    bool UpdateDefinition();

    // The first of name, name2, name3, ... that is neither the label of one
    // of the project's objects nor a configuration the project has (an
    // object's, or a .cfg file in the project's folder); the configuration
    // name lies in the folder of the kind (e.g. "effects/") when the
    // project's folder has one.
    void ProposeNames(const zeText0& name, const wxString& kind, wxString& label, wxString& config);

private:
    // Lays the controls out in rows that show every caption and list whole.
    void LayOut();
    void OnLabelNameText(wxCommandEvent& event);
    void OnConfigNameText(wxCommandEvent& event);
    void OnPluginSelChanged(wxTreeEvent& event);
    void OnKindChoice(wxCommandEvent& event);
    // Expands the kind item at the index (the others collapsed) and brings
    // its plug-ins into view.
    void OpenKindItem(int index);
    void OnKeyChoice(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    wxTreeItemId FindPlugin(const wxTreeItemId& start, const zeText0& name) const;

    wxStaticText* m_pPluginsLabel;
    wxTextCtrl* m_pLabelNameCtrl;
    wxComboBox* m_pActiveCombo;
    wxStaticText* m_pLabelNameLabel;
    wxStaticText* m_pKeyLabel;
    wxButton* m_pOkButton;
    wxStaticText* m_pConfigNameLabel;
    wxTextCtrl* m_pConfigNameCtrl;
    wxChoice* m_pKeyChoice;
    wxStaticText* m_pActiveLabel;
    wxButton* m_pCancelButton;
    wxChoice* m_pKindChoice;
    wxTreeCtrl* m_pPluginTree;
    zeIConductorActions* m_pFrame;
    zeZobDefinition m_ZobDefinition;
    zeApplicationDescriptor m_ApplicationDescriptor;
    // The kind items, in the order of the tree.
    wxTreeItemId m_KindItems[5];
    // The names last proposed: a field that still holds its proposal
    // follows the plug-in picked; one the user typed into keeps its text.
    wxString m_ProposedLabel;
    wxString m_ProposedConfig;
};

#endif
