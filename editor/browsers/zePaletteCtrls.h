// Two empty grids that take part in the action chain: they answer the project
// notification and pass every other request on.
#ifndef ZE_EDITOR_ZEPALETTECTRLS_H
#define ZE_EDITOR_ZEPALETTECTRLS_H

#include <wx/grid.h>

#include "zeIConductorActions.h"

class zeEffectsPaletteCtrl : public zeIConductorActions, public wxGrid
{
public:
    zeEffectsPaletteCtrl(wxWindow* parent, wxWindowID id);
    int ProjectUpdated(const zeProjectDescriptor& project) override;
};

class zeVisualsPaletteCtrl : public zeIConductorActions, public wxGrid
{
public:
    zeVisualsPaletteCtrl(wxWindow* parent, wxWindowID id);
    int ProjectUpdated(const zeProjectDescriptor& project) override;
};

#endif
