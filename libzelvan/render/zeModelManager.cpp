/*
 * Finds 3D model files by name and looks up nodes already held under the root node. Get3dModel
 * searches the root node first and turns to Load3dModel only on a miss; Init goes straight to
 * Load3dModel for the logo. Both managers used here come through the resource manager, so it has
 * to be set before Init for the texture manager to be found.
 */
#include "render/zeModelManager.h"

#include <cstdio>

#include "foundation/zeDebug.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

ze3dModelManager::ze3dModelManager() : m_pTextureManager(nullptr), m_pLogoModel(nullptr)
{
    SetResourceType(ZE_RESOURCE_3DMODEL);
    SetName("3dmodelmanager");
    SetLabelName("3dmodelmanager");
}

ze3dModelManager::~ze3dModelManager()
{
    ze3dModelManager::Finish();
}

bool ze3dModelManager::Init()
{
    m_pLogoModel = nullptr;
    // The cast gives null when no resource manager is set or it has another type; the texture
    // manager pointer then keeps its previous value.
    zeResourceManager* manager = dynamic_cast<zeResourceManager*>(GetResourceManager());
    if (manager != nullptr)
        m_pTextureManager = manager->GetTextureMan();
    m_pLogoModel = Load3dModel("zelvanlogo.3ds");
    zeAbstract::m_bInitialized = true;
    return true;
}

bool ze3dModelManager::Finish()
{
    // Clears only the flag, so an explicit call followed by the destructor's is harmless.
    zeAbstract::m_bInitialized = false;
    return true;
}

zeSceneNode* ze3dModelManager::Load3dModel(const zeText0& name)
{
    zeResourceManager* manager = dynamic_cast<zeResourceManager*>(GetResourceManager());
    zeDataManager* data = manager != nullptr ? manager->GetDataMan() : nullptr;
    // Without a data manager this file only supplies the name for the log line.
    zeFile file(name);
    if (data != nullptr)
    {
        // Only files inside the data folder or the application's data folder.
        zeText0 path;
        zeText0 why;
        if (!zeFileManager::CheckedPath(data->GetDataPath(), name, path, why,
                                        zeFileManager::KIND_FILE, zeFileManager::ROOT_DROPPED))
        {
            zeDebugManager::Error(zeText0("ze3dModelManager::Load3dModel > refused, ") + why +
                                  ": " + name);
            return nullptr;
        }
        file = zeFile(path);
        // The second folder is tried only after a miss in the first. If its check rejects the
        // name, file keeps the data folder path, which the error then shows.
        if (file.Exists() == 0 &&
            zeFileManager::InsideFolderFromRoot(data->GetAppDataPath(), name, path))
            file = zeFile(path);
    }
    if (data == nullptr || file.Exists() == 0)
    {
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Error(
                zeText0("ze3dModelManager::Load3dModel > file not found! ") + file.GetFullName());
    }
    return nullptr;
}

zeSceneNode* ze3dModelManager::Get3dModel(const zeText0& name, bool load)
{
    // With load false, a miss ends here with null, without a disk search or log line.
    zeSceneNode* node = m_RootNode.GetObjectByName(name);
    if (node == nullptr && load)
        node = Load3dModel(name);
    return node;
}

void ze3dModelManager::ZelvanLogo(long ticks)
{
    std::printf("ze3dModelManager::ZelvanLogo > ticks: %ld\n", ticks);
    std::fflush(stdout);
}
