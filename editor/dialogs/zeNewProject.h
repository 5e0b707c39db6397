// The new-project dialog: a project name and the folder to hold it. OK makes
// the project's folder inside the chosen one and fills the descriptor of the
// project file to create.
#ifndef ZE_EDITOR_ZENEWPROJECT_H
#define ZE_EDITOR_ZENEWPROJECT_H

#include <wx/dialog.h>

#include "zeDescriptors.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class zeNewProject : public wxDialog
{
public:
    static const long ID_DIRTEXTCTRL;
    static const long ID_STATICTEXT1;
    static const long ID_NEWPROJECT_BROWSE;
    static const long ID_STATICTEXT2;
    static const long ID_NAMETEXTCTRL;
    static const long ID_NEWPROJECT_OK;
    static const long ID_NEWPROJECT_CANCEL;

    zeNewProject(wxWindow* parent, wxWindowID id);

    zeProjectDescriptor m_ProjectDescriptor;

    void OnDirTextCtrlText(wxCommandEvent& event);
    void OnBrowseClick(wxCommandEvent& event);
    void OnNameTextCtrlText(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);

    wxTextCtrl* GetDirCtrl() const { return m_pDirCtrl; }
    wxTextCtrl* GetNameCtrl() const { return m_pNameCtrl; }
    wxButton* GetOkButton() const { return m_pOkButton; }

private:
    wxTextCtrl* m_pDirCtrl;
    wxStaticText* m_pNameLabel;
    wxButton* m_pBrowseButton;
    wxStaticText* m_pDirLabel;
    wxButton* m_pOkButton;
    wxTextCtrl* m_pNameCtrl;
    wxButton* m_pCancelButton;
};

#endif
