// The tree of an object page: one top-level node per parameter, one value
// editor per value under it; and the items that tie every node and editor
// to the descriptor it was made from.
#ifndef ZE_EDITOR_ZEPARAMETERSTREE_H
#define ZE_EDITOR_ZEPARAMETERSTREE_H

#include "foundation/zeArray.h"
#include "wxTreeMultiCtrl.h"
#include "zeDescriptors.h"

class zeParametersTree : public wxTreeMultiCtrl
{
public:
    explicit zeParametersTree(wxWindow* parent);
    ~zeParametersTree() override;
};

// A value of a parameter: the descriptor it was added with (not renumbered
// when an earlier value goes), its editor (held by the tree, not by the
// item) and the tree's window item holding the editor.
struct zeValueTreeItem
{
    zeValueDescriptor m_ValueDescriptor;
    wxWindow* m_pValueCtrl = nullptr;
    wxTreeMultiItem m_TreeItem;
};

ZE_ARRAY(zeValueTreeItemList, zeValueTreeItem);

// A parameter: its values in the order they were added, the parameter as it
// was added (its current value index kept up to date) and its node.
struct zeParamTreeItem
{
    zeValueTreeItemList m_ValueTreeItemList;
    zeParameterDescriptor m_ParamDescriptor;
    wxTreeMultiItem m_TreeItem;
};

ZE_ARRAY(zeParamTreeItemList, zeParamTreeItem);

#endif
