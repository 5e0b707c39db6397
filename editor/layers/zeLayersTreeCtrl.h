// The layers tree: under the headings "console", "pre-fx", "fx", "post-fx"
// and "master", a node per drawable object of the open project holding its
// layer window, objects of a scene nested under the scene. It rebuilds itself
// on every project notice and hands object, parameter and value notices to
// the one layer of their object.
#ifndef ZE_EDITOR_ZELAYERSTREECTRL_H
#define ZE_EDITOR_ZELAYERSTREECTRL_H

#include <vector>

#include "wxTreeMultiCtrl.h"
#include "zeIConductorActions.h"

class zeItemLayerWindow;

class zeLayersTreeCtrl : public wxTreeMultiCtrl, public zeIConductorActions
{
public:
    zeLayersTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxValidator& validator, const wxString& name);
    ~zeLayersTreeCtrl() override = default;

    int ValueUpdated(zeValueDescriptor value) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int SetZob(zeZobDescriptor zob) override;

    // The layer window of the object, searched depth first below the node
    // (the whole tree when it is not ok); null when none.
    zeItemLayerWindow* FindObjectByZob(zeZobDescriptor zob, wxTreeMultiItem parent);
    // Adds the layers of the objects whose father is the given scene.
    void AddChildLayers(zeZobDescriptor parent, const zeZobDescriptors& zobs, int depth);

    // The heading of a kind (0 effects, 1 pre-, 2 post-, 3 master effects,
    // 6 the console); not ok for the other kinds or an empty tree.
    wxTreeMultiItem GetHeading(int kind) const;

private:
    // Creates the object's layer window, hangs it under the node and gives it
    // the object; the row colour follows the position in the console's list.
    zeItemLayerWindow* AddLayer(const zeZobDescriptor& zob, int position,
                                const wxTreeMultiItem& node, int frontSpacing);
    // Takes every item out of the tree, keeping the layer windows as spares.
    void TakeLayers();
    // Destroys the spare layer windows that no layer took.
    void DestroySpareLayers();
    // The notices of parameters and values: to the object's layer.
    template <typename Notice>
    int Route(const zeZobDescriptor& zob, Notice notice, bool silentForMasters);

    wxTreeMultiItem m_HeadingNodes[7];
    // Layer windows of the previous build, handed out in order by AddLayer.
    std::vector<zeItemLayerWindow*> m_SpareLayers;
    size_t m_NextSpare = 0;
};

#endif
