/*
 * Gives inactive tabs a dark grey, the active one a lighter grey.
 */
#include "wxZeAuiTabArt.h"

wxZeAuiTabArt::wxZeAuiTabArt()
{
    SetColour(wxColour(40, 40, 40));
    SetActiveColour(wxColour(90, 90, 90));
}

wxAuiTabArt* wxZeAuiTabArt::Clone()
{
    return new wxZeAuiTabArt(*this);
}
