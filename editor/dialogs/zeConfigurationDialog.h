// The configuration dialog (modeless): a notebook with the "General" and
// "Output" pages. It holds no settings yet.
#ifndef ZE_EDITOR_ZECONFIGURATIONDIALOG_H
#define ZE_EDITOR_ZECONFIGURATIONDIALOG_H

#include <wx/dialog.h>

class wxNotebook;
class zeConfigurationGeneral;
class zeConfigurationOutput;

class zeConfigurationDialog : public wxDialog
{
public:
    static const long ID_TREEBOOK1;

    zeConfigurationDialog(wxWindow* parent, wxWindowID id);

    wxNotebook* GetNotebook() const { return m_pNotebook; }

private:
    wxNotebook* m_pNotebook;
    zeConfigurationOutput* m_pOutput;
    zeConfigurationGeneral* m_pGeneral;
};

#endif
