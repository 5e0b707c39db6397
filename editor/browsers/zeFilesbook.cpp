/*
 * Reacts to tab events for the object pages and leaves other pages to the notebook's default
 * handling. Both handlers turn the event's selection into a page through GetObjectPage, whose null
 * result means there is nothing to inspect or ask.
 */
#include "zeFilesbook.h"

#include "zeConductorChildFrame.h"

wxBEGIN_EVENT_TABLE(zeFilesbook, wxAuiNotebook)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, zeFilesbook::OnPageChanged)
        EVT_AUINOTEBOOK_PAGE_CLOSE(wxID_ANY, zeFilesbook::OnPageClose) wxEND_EVENT_TABLE()

            zeFilesbook::zeFilesbook(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxAuiNotebook(parent, id, pos, size, style), zeIConductorActions()
{
}

zeConductorChildFrame* zeFilesbook::GetObjectPage(size_t index) const
{
    if (index >= GetPageCount())
        return nullptr;
    return dynamic_cast<zeConductorChildFrame*>(GetPage(index));
}

void zeFilesbook::OnPageChanged(wxAuiNotebookEvent& event)
{
    int selection = event.GetSelection();
    // A missing selection is -1 and is caught before the cast to size_t makes it a huge index.
    if (selection >= 0)
        if (zeConductorChildFrame* page = GetObjectPage(static_cast<size_t>(selection)))
            page->InspectCurrentValue();
    event.Skip();
}

void zeFilesbook::OnPageClose(wxAuiNotebookEvent& event)
{
    // An object page's tab asks before it goes, as every other way of
    // closing an object does; Cancel keeps the page.
    int selection = event.GetSelection();
    zeConductorChildFrame* page =
        selection >= 0 ? GetObjectPage(static_cast<size_t>(selection)) : nullptr;
    if (page && !page->ConfirmClose())
    {
        // The veto makes the notebook keep the tab; without it the page would be closed once the
        // handler returns.
        event.Veto();
        return;
    }
    event.Skip();
}
