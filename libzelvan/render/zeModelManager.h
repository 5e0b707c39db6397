// ze3dModelManager: the built-in resource for 3D models (resource type 9,
// "3dmodelmanager"). It keeps a root scene node under which models are
// looked up by name; parameters naming 3D models are resolved through
// Get3dModel(name, true). Its loader only locates a model file (in the data
// folder, then in the application's data folder): it attaches no model, so
// every lookup of a name not already under the root node gives null. Models
// read from 3DS files are built with CLoad3DS and drawn by
// ze3DSModelSceneNode (zeModel3DS.h).
#ifndef ZE_RENDER_ZEMODELMANAGER_H
#define ZE_RENDER_ZEMODELMANAGER_H

#include "foundation/zeText0.h"
#include "render/zeSceneNode.h"
#include "resources/zeResource.h"

class zeTextureManager;

class ze3dModelManager : public zeResource
{
public:
    // Resource type 9, name and label "3dmodelmanager"; no texture manager,
    // no logo model, an empty root node.
    ze3dModelManager();
    // Finish; the root node goes with the manager.
    ~ze3dModelManager() override;

    ze3dModelManager(const ze3dModelManager&) = delete;
    ze3dModelManager& operator=(const ze3dModelManager&) = delete;

    using zeResource::Init;
    // Takes the texture manager from the resource manager when there is one
    // and looks for the logo model "zelvanlogo.3ds"; true.
    bool Init() override;
    bool Finish() override;

    // Looks for the file in the data folder, then in the application's data
    // folder; logs an error when it is in neither. Loads nothing: null.
    zeSceneNode* Load3dModel(const zeText0& name);
    // The node of that name under the root node; when none and load is set,
    // Load3dModel(name).
    zeSceneNode* Get3dModel(const zeText0& name, bool load);
    // Writes the ticks to standard output (the editor calls it).
    void ZelvanLogo(long ticks);

    zeSceneNode& GetRootNode() { return m_RootNode; }
    zeTextureManager* GetTextureManager() const { return m_pTextureManager; }
    zeSceneNode* GetLogoModel() const { return m_pLogoModel; }

protected:
    zeTextureManager* m_pTextureManager;
    zeSceneNode* m_pLogoModel;
    zeSceneNode m_RootNode;
};

#endif
