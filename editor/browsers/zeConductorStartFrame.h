// The start page, first page of the files notebook: an HTML view whose links
// are commands. A link "ZE_CMD_" followed by a project file posts a
// wxEVT_ZE_START_COMMAND event with that path to the main window; a link
// beginning with "http" opens in the web browser; any other does nothing.
#ifndef ZE_EDITOR_ZECONDUCTORSTARTFRAME_H
#define ZE_EDITOR_ZECONDUCTORSTARTFRAME_H

#include <utility>
#include <vector>

#include <wx/scrolwin.h>

#include "zeIConductorActions.h"

class wxHtmlWindow;
class wxHtmlLinkEvent;

// The editor's command event for start-page links; its text is the link's
// target after the "ZE_CMD_" prefix.
wxDECLARE_EVENT(wxEVT_ZE_START_COMMAND, wxCommandEvent);

class zeConductorStartFrame : public wxScrolledWindow, public zeIConductorActions
{
public:
    // A project the page offers: the name shown and the project file's path.
    using Project = std::pair<wxString, wxString>;

    explicit zeConductorStartFrame(wxWindow* parent);

    bool Init(zeIConductorActions* next);
    wxHtmlWindow* GetHtmlWindow() const { return m_pHtmlWindow; }

    // Shows the welcome text with a link to open each of the projects, in
    // name order.
    void ShowProjects(std::vector<Project> projects);

    // What a click on a link with this target does (the link handler's work).
    void FollowLink(const wxString& target);

private:
    void OnSize(wxSizeEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);

    wxHtmlWindow* m_pHtmlWindow;

    wxDECLARE_EVENT_TABLE();
};

#endif
