/*
 * Sets up the tree control with a simple border and default placement, still without nodes.
 */
#include "zeParametersTree.h"

zeParametersTree::zeParametersTree(wxWindow* parent)
    : wxTreeMultiCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER,
                      wxDefaultValidator, "wxTreeMultiCtrl")
{
}

zeParametersTree::~zeParametersTree() = default;
