#include "zeConductorStartFrame.h"

#include <algorithm>

#include <wx/html/htmlwin.h>
#include <wx/utils.h>

#include "foundation/zeDescriptor.h"

wxDEFINE_EVENT(wxEVT_ZE_START_COMMAND, wxCommandEvent);

namespace
{
const wxString kCommandPrefix = "ZE_CMD_";

// A text as HTML shows it, in a paragraph or in an attribute's quotes.
wxString Escaped(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    return out;
}
} // namespace

wxBEGIN_EVENT_TABLE(zeConductorStartFrame, wxScrolledWindow) EVT_SIZE(zeConductorStartFrame::OnSize)
    EVT_HTML_LINK_CLICKED(wxID_ANY, zeConductorStartFrame::OnLinkClicked) wxEND_EVENT_TABLE()

        zeConductorStartFrame::zeConductorStartFrame(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                       "panel")
{
    m_pHtmlWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxHW_SCROLLBAR_AUTO, "htmlWindow");
}

void zeConductorStartFrame::ShowProjects(std::vector<Project> projects)
{
    // Dark like the panes around it. The page sits in a narrow column: the
    // links run on as words and wrap, so they all show in a small window.
    wxString page = "<html><body bgcolor=\"#000000\" text=\"#ffffff\" link=\"#80c0ff\">"
                    "<p><font size=\"+1\"><b>Welcome to Zelvan Conductor</b></font></p>"
                    "<p>Open a project with File &gt; Open Project (Ctrl-O), or make one with "
                    "File &gt; New Project (Alt-N).</p>";
    if (projects.empty())
        page += "<p>No sample projects were found.</p>";
    else
    {
        std::sort(projects.begin(), projects.end());
        page += "<p><b>Sample projects</b><br>";
        for (size_t i = 0; i < projects.size(); i++)
            page += wxString(i > 0 ? " &middot; " : "") + "<a href=\"" +
                    Escaped(kCommandPrefix + projects[i].second) + "\">" +
                    Escaped(projects[i].first) + "</a>";
        page += "</p>";
    }
    page += "</body></html>";
    m_pHtmlWindow->SetPage(page);
}

bool zeConductorStartFrame::Init(zeIConductorActions* next)
{
    SetNextActionHandler(next);
    return true;
}

void zeConductorStartFrame::OnSize(wxSizeEvent& event)
{
    // The page's own area: the notebook's is taller by its tab row, which
    // would hide the foot of the view and its scroll bar.
    const wxSize size = GetClientSize();
    m_pHtmlWindow->SetSize(-1, -1, size.GetWidth(), size.GetHeight());
    event.Skip();
}

void zeConductorStartFrame::OnLinkClicked(wxHtmlLinkEvent& event)
{
    FollowLink(event.GetLinkInfo().GetHref());
}

void zeConductorStartFrame::FollowLink(const wxString& target)
{
    if (target.StartsWith(kCommandPrefix))
    {
        wxCommandEvent command(wxEVT_ZE_START_COMMAND, GetId());
        command.SetString(target.Mid(kCommandPrefix.length()));
        command.SetEventObject(GetParent());
        if (GetParent())
            GetParent()->GetEventHandler()->AddPendingEvent(command);
    }
    else if (target.StartsWith("http"))
    {
        // The browser, which outlives the editor, holds nothing of it.
        zeCloseOnExecAbove(ZE_LOWEST_KEPT);
        wxLaunchDefaultBrowser(target);
    }
}
