// The editor's notebook tab art: the toolkit's default tabs drawn in the
// editor's colours (white text on black).
#ifndef ZE_EDITOR_WXZEAUITABART_H
#define ZE_EDITOR_WXZEAUITABART_H

#include <wx/aui/auibook.h>

class wxZeAuiTabArt : public wxAuiDefaultTabArt
{
public:
    wxZeAuiTabArt();
    wxAuiTabArt* Clone() override;
};

#endif
