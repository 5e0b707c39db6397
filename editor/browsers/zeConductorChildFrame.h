// The object page: one page of the files notebook per open object. It lists
// the object's parameters, saves the object through its next handler (the
// main window) and tells it, when destroyed, that the object is closed.
#ifndef ZE_EDITOR_ZECONDUCTORCHILDFRAME_H
#define ZE_EDITOR_ZECONDUCTORCHILDFRAME_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxListBox;
class wxStaticText;

class zeConductorChildFrame : public wxPanel, public zeIConductorActions
{
public:
    // The text is not used (the object comes with Init).
    zeConductorChildFrame(wxWindow* parent, const wxString& text);
    ~zeConductorChildFrame() override;

    // Links the page to its next handler (the main window) and shows the
    // object; answers 1.
    int Init(zeIConductorActions* next, zeZobDescriptor zob);
    // Same object id and father object id.
    bool IsZob(zeZobDescriptor zob) const;
    const zeZobDescriptor& GetZobDescriptor() const { return m_ZobDescriptor; }
    // Saves through the next handler and tells the user how it went.
    void SaveZob();
    // "Save before close" question: Yes saves, Yes and No answer true.
    bool ConfirmClose();
    // Hands the page's current value to the inspector when it has one.
    void InspectCurrentValue();

    int ZobUpdated(zeZobDescriptor zob) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ValueUpdated(zeValueDescriptor value) override;
    int EditParameter(zeParameterDescriptor parameter) override;
    int EditValue(zeValueDescriptor value) override;

private:
    void ShowZob();

    zeZobDescriptor m_ZobDescriptor;
    zeParameterDescriptor m_CurrentParameter;
    wxStaticText* m_pTitle;
    wxListBox* m_pParameters;
};

#endif
