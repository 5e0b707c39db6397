/*
 * Keeps both grids out of project handling: each ProjectUpdated answers 1 without reading the
 * descriptor or touching a cell, and the constructors create no rows or columns.
 */
#include "zePaletteCtrls.h"

zeEffectsPaletteCtrl::zeEffectsPaletteCtrl(wxWindow* parent, wxWindowID id)
    : zeIConductorActions(),
      wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid")
{
}

int zeEffectsPaletteCtrl::ProjectUpdated(const zeProjectDescriptor&)
{
    return 1;
}

zeVisualsPaletteCtrl::zeVisualsPaletteCtrl(wxWindow* parent, wxWindowID id)
    : zeIConductorActions(),
      wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid")
{
}

int zeVisualsPaletteCtrl::ProjectUpdated(const zeProjectDescriptor&)
{
    return 1;
}
