// Resources: objects that serve other objects instead of drawing. Every
// built-in manager of the resource manager (file, video, network, filter,
// time, data, texture, sound, 3D model, font, GUI, render, GL, framebuffer,
// shader, script, math, debug, decoder) is a resource, and so is every object
// of a resource plug-in. The resource manager owns them.
//
// zeResourceElement is the small base of the parts of resources (geometry,
// materials, paths, attributes) that only need to reach the resource manager.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"
#include "objects/zeZelvanObject.h"

class zeResourceManager;

// The kinds of resources, each with its built-in manager and that manager's
// label.
enum zeResourceType : int32_t
{
    ZE_RESOURCE_NONE = 0,         // a resource that has not set its type
    ZE_RESOURCE_FILE = 1,         // zeFileManager, "filemanager"
    ZE_RESOURCE_VIDEO = 2,        // zeVideoManager, "videomanager"
    ZE_RESOURCE_NET = 3,          // zeNetManager, "netmanager"
    ZE_RESOURCE_FILTER = 4,       // zeFilterManager, "filtermanager"
    ZE_RESOURCE_TIME = 5,         // zeTimeManager, "timemanager"
    ZE_RESOURCE_DATA = 6,         // zeDataManager, "datamanager"
    ZE_RESOURCE_TEXTURE = 7,      // zeTextureManager, "texturemanager"
    ZE_RESOURCE_SOUND = 8,        // zeSoundManager, "soundmanager"
    ZE_RESOURCE_3DMODEL = 9,      // ze3dModelManager, "3dmodelmanager"
    ZE_RESOURCE_FONT = 10,        // zeFontManager, "fontmanager"
    ZE_RESOURCE_GUI = 11,         // zeGUIManager, "guimanager"
    ZE_RESOURCE_RENDER = 12,      // zeRenderManager, "rendermanager"
    ZE_RESOURCE_GL = 13,          // zeGLManager, "glmanager"
    ZE_RESOURCE_FRAMEBUFFER = 14, // zeFBManager, "fbmanager"
    ZE_RESOURCE_SHADER = 15,      // zeShaderManager, "shadermanager"
    ZE_RESOURCE_SCRIPT = 16,      // zeScriptManager, "scriptmanager"
    ZE_RESOURCE_MATH = 17,        // zeMathManager, "mathmanager"
    ZE_RESOURCE_DEBUG = 18,       // zeDebugManager, "debugmanager"
    ZE_RESOURCE_DECODER = 24      // zeDecoderManager, "decodermanager"
};

class zeResource : public zeZelvanObject
{
public:
    // An object of kind resource with resource type none; each subclass sets
    // its own type, name and label.
    zeResource();
    ~zeResource() override;

    // A resource without a configuration name, or whose configuration cannot
    // be loaded, goes on without one (a message, true). Otherwise it creates
    // its connectors; false when that fails.
    bool Init() override;
    bool Finish() override;
    using zeZelvanObject::Init;

    zeResourceType GetResourceType() const { return m_ResourceType; }
    void SetResourceType(zeResourceType type) { m_ResourceType = type; }

protected:
    zeResourceType m_ResourceType;
};

class zeResourceElement : public zeAbstract
{
public:
    zeResourceElement();
    zeResourceElement(const zeResourceElement& other);
    zeResourceElement& operator=(const zeResourceElement& other);
    ~zeResourceElement() override;

    using zeAbstract::Init;
    // Sets the resource manager, then the initialized flag; true.
    virtual bool Init(zeResourceManager* manager);
    virtual void SetResourceManager(zeResourceManager* manager) { m_pResourceManager = manager; }
    virtual zeResourceManager* GetResourceManager() { return m_pResourceManager; }

protected:
    zeResourceManager* m_pResourceManager;
};
