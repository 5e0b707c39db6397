// The files notebook: the start page and one object page per open object.
// When another page comes to the front the inspector follows that page's
// current value; closing an object page's tab asks to save it first.
#ifndef ZE_EDITOR_ZEFILESBOOK_H
#define ZE_EDITOR_ZEFILESBOOK_H

#include <wx/aui/auibook.h>

#include "zeIConductorActions.h"

class zeConductorChildFrame;

class zeFilesbook : public wxAuiNotebook, public zeIConductorActions
{
public:
    zeFilesbook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // The object page at an index, null for any other page.
    zeConductorChildFrame* GetObjectPage(size_t index) const;

    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
