// What the inspector pages share about their room: a page is a panel that
// scrolls when its pane is smaller than its controls need, so that every
// control can be reached however narrow the pane.
#ifndef ZE_EDITOR_ZESCROLLEDPAGE_H
#define ZE_EDITOR_ZESCROLLEDPAGE_H

#include <wx/panel.h>
#include <wx/scrolwin.h>

using zeScrolledPage = wxScrolled<wxPanel>;

// Pixels a page scrolls by at a time; pages call it once they are created.
void zeInitScrolledPage(zeScrolledPage* page);

// A control put at a place of the page's whole area, whatever part of it
// is scrolled into view.
void zePlaceOnPage(zeScrolledPage* page, wxWindow* control, const wxRect& place);

// The page's scrolled area made as large as its shown controls reach, for
// pages that place their controls themselves (pages with a sizer get theirs
// from the sizer).
void zeFitScrolledArea(zeScrolledPage* page);

#endif
