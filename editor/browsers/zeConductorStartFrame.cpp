#include "zeConductorStartFrame.h"

#include <wx/html/htmlwin.h>
#include <wx/utils.h>

wxDEFINE_EVENT(wxEVT_ZE_START_COMMAND, wxCommandEvent);

namespace
{
const wxString kCommandPrefix = "ZE_CMD_";
}

wxBEGIN_EVENT_TABLE(zeConductorStartFrame, wxScrolledWindow) EVT_SIZE(zeConductorStartFrame::OnSize)
    EVT_HTML_LINK_CLICKED(wxID_ANY, zeConductorStartFrame::OnLinkClicked) wxEND_EVENT_TABLE()

        zeConductorStartFrame::zeConductorStartFrame(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                       "panel")
{
    m_pHtmlWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxHW_SCROLLBAR_AUTO, "htmlWindow");
}

bool zeConductorStartFrame::Init(zeIConductorActions* next)
{
    SetNextActionHandler(next);
    return true;
}

void zeConductorStartFrame::OnSize(wxSizeEvent& event)
{
    if (wxWindow* parent = GetParent())
    {
        wxSize size = parent->GetClientSize();
        m_pHtmlWindow->SetSize(-1, -1, size.GetWidth(), size.GetHeight());
    }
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
        wxLaunchDefaultBrowser(target);
}
