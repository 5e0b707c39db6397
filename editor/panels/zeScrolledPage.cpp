/*
 * Converts between page and window coordinates, so that controls are placed and measured alike
 * however far the page is scrolled.
 */
#include "zeScrolledPage.h"

void zeInitScrolledPage(zeScrolledPage* page)
{
    page->SetScrollRate(8, 8);
}

void zePlaceOnPage(zeScrolledPage* page, wxWindow* control, const wxRect& place)
{
    // Scrolled down 16 pixels, y 40 becomes 24.
    const wxPoint at = page->CalcScrolledPosition(place.GetPosition());
    control->SetSize(at.x, at.y, place.width, place.height);
}

void zeFitScrolledArea(zeScrolledPage* page)
{
    wxSize reach(0, 0);
    for (wxWindow* control : page->GetChildren())
    {
        if (!control->IsShown() || control->IsTopLevel())
            continue;
        const wxRect place = control->GetRect();
        const wxPoint end = page->CalcUnscrolledPosition(place.GetBottomRight());
        // The corner is the last pixel inside: left 8, width 208 ends at 215, reaching 216.
        reach.IncTo(wxSize(end.x + 1, end.y + 1));
    }
    page->SetVirtualSize(reach);
}
