/*
 * Owns the list of resources and brings it to life: Init fills the list from a table of makers,
 * copies names and console indexes from the project's parameter, then runs one bracketed step per
 * type. BeginStep finds and activates the resource, EndStep logs a failure, and no failure stops
 * the steps after it. Two routes lead to a manager: a search of the list, and the typed pointers,
 * which are unowned shortcuts into it. Plug-in objects join the same list through NewResource,
 * with their library records kept in a second one. Finish deletes whatever the list still holds.
 */
#include "resources/zeResourceManager.h"

#include <GL/gl.h>

#include "config/zeConfig.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeNetManager.h"
#include "foundation/zeTimeManager.h"
#include "media/zeDecoderManager.h"
#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "render/zeFBOManager.h"
#include "render/zeFontManager.h"
#include "render/zeGLManager.h"
#include "render/zeGuiManager.h"
#include "render/zeModelManager.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourcePlugin.h"
#include "scripting/zeMathManager.h"
#include "scripting/zeScriptManager.h"

namespace
{

template <class T>
zeResource* Make()
{
    return new T();
}

// The built-in managers in their order of creation. A null maker stands for
// a manager whose class the library does not have yet; its place in the
// order is kept for it.
struct BuiltIn
{
    zeResourceType type;
    zeResource* (*make)();
};

// This order fixes the places in the resource list, not the order of initialisation: the shader
// manager is made before the render manager here, yet is initialised after it. Each type appears
// once, as Init would skip a second entry when the first is already listed.
const BuiltIn s_BuiltIns[] = {
    {ZE_RESOURCE_DEBUG, Make<zeDebugManager>},     {ZE_RESOURCE_NET, Make<zeNetManager>},
    {ZE_RESOURCE_FILE, Make<zeFileManager>},       {ZE_RESOURCE_FILTER, Make<zeFilterManager>},
    {ZE_RESOURCE_TIME, Make<zeTimeManager>},       {ZE_RESOURCE_DATA, Make<zeDataManager>},
    {ZE_RESOURCE_MATH, Make<zeMathManager>},       {ZE_RESOURCE_SHADER, Make<zeShaderManager>},
    {ZE_RESOURCE_FRAMEBUFFER, Make<zeFBManager>},  {ZE_RESOURCE_GL, Make<zeGLManager>},
    {ZE_RESOURCE_DECODER, Make<zeDecoderManager>}, {ZE_RESOURCE_RENDER, Make<zeRenderManager>},
    {ZE_RESOURCE_TEXTURE, Make<zeTextureManager>}, {ZE_RESOURCE_SOUND, Make<zeSoundManager>},
    {ZE_RESOURCE_VIDEO, Make<zeVideoManager>},     {ZE_RESOURCE_3DMODEL, Make<ze3dModelManager>},
    {ZE_RESOURCE_FONT, Make<zeFontManager>},       {ZE_RESOURCE_GUI, Make<zeGUIManager>},
    {ZE_RESOURCE_SCRIPT, Make<zeScriptManager>},
};

// Whether a GL context is current on the calling thread: without one GL
// answers no version.
bool GLContextCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

} // namespace

zeResourceManager::zeResourceManager()
{
    ClearPointers();
    m_Resources.Init(0, nullptr);
    m_ResourcePlugins.Init(0, nullptr);
}

zeResourceManager::~zeResourceManager()
{
    zeReleasePluginRecords(m_ResourcePlugins);
}

// Shared by the constructor and Finish. The pointers own nothing, so clearing them frees nothing;
// a manager pointer added to the class needs its line here, or it would start undefined and
// outlive its object after Finish.
void zeResourceManager::ClearPointers()
{
    m_pFileMan = nullptr;
    m_pVideoMan = nullptr;
    m_pFilterMan = nullptr;
    m_pNetMan = nullptr;
    m_pTimeMan = nullptr;
    m_pDataMan = nullptr;
    m_pFBMan = nullptr;
    m_pGLMan = nullptr;
    m_pRenderMan = nullptr;
    m_pShaderMan = nullptr;
    m_pMathMan = nullptr;
    m_pFontMan = nullptr;
    m_pGuiMan = nullptr;
    m_pScriptMan = nullptr;
    m_pTextureMan = nullptr;
    m_pSoundMan = nullptr;
    m_pModelMan = nullptr;
    m_pDebugMan = nullptr;
    m_pDecoderMan = nullptr;
}

// Looks the resource up by type, so the first one in the list takes the step, be it the host's or
// the built-in one. Activation comes before the caller's Init call. On null the caller skips both
// Init and EndStep, so a missing manager gives one creation error and no initialisation error.
zeResource* zeResourceManager::BeginStep(zeResourceType type, const char* logname)
{
    zeResource* resource = GetResourceByType(type);
    if (resource == nullptr)
    {
        zeLogError(zeText0("zeResourceManager:: ") + logname + " Creation Error.");
        return nullptr;
    }
    resource->Activate();
    zeLogMessage(zeText0("zeResourceManager::Init > Initializing ") + logname + " Resource.");
    return resource;
}

void zeResourceManager::EndStep(bool initialised, const char* logname)
{
    if (!initialised)
        zeLogError(zeText0("zeResourceManager:: ") + logname + " Initialization Error.");
}

// Runs four stages whose order matters: the list must be full before labels can be matched, and
// configuration names must be set before the Init calls that read them. On a second call the type
// test finds the managers already listed, so none is made twice, but every step runs again.
bool zeResourceManager::Init(const zeText0& apppath, const zeText0& datapath, zeConfig& config,
                             int rendermode, int screenwidth, int screenheight, int renderwidth,
                             int renderheight, void* window, void* display)
{
    // 1. Creation: a manager the host added before is kept.
    for (const BuiltIn& builtin : s_BuiltIns)
        if (builtin.make != nullptr && GetResourceByType(builtin.type) == nullptr)
            AddResource(builtin.make());

    // 2. The project's "resources" parameter: (plug-in name, configuration
    // name, label) per value. Labels of existing resources configure them;
    // the others are plug-in resources that the console creates.
    zeParam& resources = config.GetParam("resources");
    const int paramindex = resources.GetParamDefinition().GetIndex();
    for (int v = 0; v < resources.GetValuesCount(); v++)
    {
        // Only sub-values 1 and 2 are read here. If the parameter has three values and only the
        // middle label matches a listed resource, that resource gets console value index 1 and the
        // other two values are passed over.
        zeValue& value = resources.GetValue(v);
        const zeText0 configname = value.GetSubValue(1).Text();
        const zeText0 label = value.GetSubValue(2).Text();
        const int index = GetResourceIndex(label);
        if (index < 0)
            continue;
        zeResource* resource = GetResource(index);
        // zeResource::Init tests the configuration name, so it has to be in place before the
        // initialisation stage below.
        resource->SetConfigName(configname);
        resource->SetLabelName(label);
        resource->SetConsoleParamIndex(paramindex);
        resource->SetConsoleValueIndex(v);
    }

    zeLogMessage("zeResourceManager::Init > Initializing Embedded Resources.");

    // 3. Initialisation, in its own order. A resource of a built-in type
    // that is not of the manager's class gets its plain Init.
    zeResource* r = nullptr;

    // The cast gives null when a host's resource of another class holds this type. The pointer is
    // stored before Init runs, so code called from that Init can already reach the manager through
    // it; the steps below follow the same pattern.
    m_pDebugMan = dynamic_cast<zeDebugManager*>(GetResourceByType(ZE_RESOURCE_DEBUG));
    if ((r = BeginStep(ZE_RESOURCE_DEBUG, "Debug Man.")) != nullptr)
        EndStep(r->Init(), "Debug Man.");

    m_pNetMan = dynamic_cast<zeNetManager*>(GetResourceByType(ZE_RESOURCE_NET));
    if ((r = BeginStep(ZE_RESOURCE_NET, "Net Man.")) != nullptr)
        EndStep(r->Init(), "Net Man.");

    m_pFileMan = dynamic_cast<zeFileManager*>(GetResourceByType(ZE_RESOURCE_FILE));
    if ((r = BeginStep(ZE_RESOURCE_FILE, "File Man")) != nullptr)
        EndStep(r->Init(), "File Man");

    m_pDataMan = dynamic_cast<zeDataManager*>(GetResourceByType(ZE_RESOURCE_DATA));
    if ((r = BeginStep(ZE_RESOURCE_DATA, "Data Man")) != nullptr)
        EndStep(m_pDataMan != nullptr ? m_pDataMan->Init(apppath, datapath, config.GetName())
                                      : r->Init(),
                "Data Man");

    m_pFilterMan = dynamic_cast<zeFilterManager*>(GetResourceByType(ZE_RESOURCE_FILTER));
    if ((r = BeginStep(ZE_RESOURCE_FILTER, "Filter Man")) != nullptr)
        EndStep(r->Init(), "Filter Man");

    m_pTimeMan = dynamic_cast<zeTimeManager*>(GetResourceByType(ZE_RESOURCE_TIME));
    if ((r = BeginStep(ZE_RESOURCE_TIME, "Time Man")) != nullptr)
        EndStep(r->Init(), "Time Man");

    // The GL, framebuffer, texture, render and shader managers talk to GL
    // while they initialise. Without a current context (a host that has not
    // made one yet, a program that draws nothing) they are not initialised:
    // their steps report an initialisation error and the others go on. A
    // host's own resource in their place is initialised all the same.
    const bool gl = GLContextCurrent();
    if (!gl)
        zeLogError("zeResourceManager::Init > No GL context is current: the GL, FrameBuffer, "
                   "Texture, Render and Shader managers are not initialised.");
    // True when the step may call Init. A null argument means the cast failed, so the resource is
    // the host's own and may start without GL. With no context and a built-in GL manager the
    // answer is false, and the && in the step then leaves Init uncalled and hands EndStep a
    // failure.
    auto usable = [gl](const void* manager) { return gl || manager == nullptr; };

    m_pGLMan = dynamic_cast<zeGLManager*>(GetResourceByType(ZE_RESOURCE_GL));
    if ((r = BeginStep(ZE_RESOURCE_GL, "GL Man")) != nullptr)
        EndStep(usable(m_pGLMan) && r->Init(), "GL Man");

    m_pFBMan = dynamic_cast<zeFBManager*>(GetResourceByType(ZE_RESOURCE_FRAMEBUFFER));
    if ((r = BeginStep(ZE_RESOURCE_FRAMEBUFFER, "FrameBuffer Man")) != nullptr)
        EndStep(usable(m_pFBMan) && r->Init(), "FrameBuffer Man");

    m_pTextureMan = dynamic_cast<zeTextureManager*>(GetResourceByType(ZE_RESOURCE_TEXTURE));
    if ((r = BeginStep(ZE_RESOURCE_TEXTURE, "Texture Man")) != nullptr)
        EndStep(usable(m_pTextureMan) && r->Init(), "Texture Man");

    m_pDecoderMan = dynamic_cast<zeDecoderManager*>(GetResourceByType(ZE_RESOURCE_DECODER));
    if ((r = BeginStep(ZE_RESOURCE_DECODER, "Decoder Manager")) != nullptr)
        EndStep(r->Init(), "Decoder Manager");

    // The shader manager's pointer is stored here, before the render manager
    // is initialised (it asks for the GL, framebuffer, texture and shader
    // managers); the shader manager itself is initialised after it.
    m_pShaderMan = dynamic_cast<zeShaderManager*>(GetResourceByType(ZE_RESOURCE_SHADER));

    m_pRenderMan = dynamic_cast<zeRenderManager*>(GetResourceByType(ZE_RESOURCE_RENDER));
    // Only the manager's own class takes the mode and both sizes. The context test comes first, so
    // without a context the built-in manager is reported as failed and never receives them.
    if ((r = BeginStep(ZE_RESOURCE_RENDER, "Render Man")) != nullptr)
        EndStep(usable(m_pRenderMan) &&
                    (m_pRenderMan != nullptr
                         ? m_pRenderMan->Init(static_cast<zeRenderManagerMode>(rendermode),
                                              screenwidth, screenheight, renderwidth, renderheight)
                         : r->Init()),
                "Render Man");

    if ((r = BeginStep(ZE_RESOURCE_SHADER, "Shader Man")) != nullptr)
        EndStep(usable(m_pShaderMan) && r->Init(), "Shader Man");

    m_pMathMan = dynamic_cast<zeMathManager*>(GetResourceByType(ZE_RESOURCE_MATH));
    if ((r = BeginStep(ZE_RESOURCE_MATH, "Math Man")) != nullptr)
        EndStep(r->Init(), "Math Man");

    m_pFontMan = dynamic_cast<zeFontManager*>(GetResourceByType(ZE_RESOURCE_FONT));
    if ((r = BeginStep(ZE_RESOURCE_FONT, "Font Man")) != nullptr)
        EndStep(r->Init(), "Font Man");

    m_pGuiMan = dynamic_cast<zeGUIManager*>(GetResourceByType(ZE_RESOURCE_GUI));
    if ((r = BeginStep(ZE_RESOURCE_GUI, "GUI Man")) != nullptr)
        EndStep(m_pGuiMan != nullptr ? m_pGuiMan->Init(window, display) : r->Init(), "GUI Man");

    m_pSoundMan = dynamic_cast<zeSoundManager*>(GetResourceByType(ZE_RESOURCE_SOUND));
    if ((r = BeginStep(ZE_RESOURCE_SOUND, "Sound Man")) != nullptr)
        EndStep(r->Init(), "Sound Man");

    m_pVideoMan = dynamic_cast<zeVideoManager*>(GetResourceByType(ZE_RESOURCE_VIDEO));
    if ((r = BeginStep(ZE_RESOURCE_VIDEO, "Video Man")) != nullptr)
        EndStep(r->Init(), "Video Man");

    m_pModelMan = dynamic_cast<ze3dModelManager*>(GetResourceByType(ZE_RESOURCE_3DMODEL));
    if ((r = BeginStep(ZE_RESOURCE_3DMODEL, "Model Man")) != nullptr)
        EndStep(r->Init(), "Model Man");

    m_pScriptMan = dynamic_cast<zeScriptManager*>(GetResourceByType(ZE_RESOURCE_SCRIPT));
    if ((r = BeginStep(ZE_RESOURCE_SCRIPT, "Script Man")) != nullptr)
        EndStep(r->Init(), "Script Man");

    // 4. Records of libraries that made nothing are dropped; those whose
    // objects are alive are kept so that the objects can still be removed.
    zeReleasePluginRecords(m_ResourcePlugins);
    // Set whether or not the steps succeeded, and the result is true as well, so the return value
    // does not tell a caller that a manager failed.
    m_bInitialized = true;
    zeLogMessage("zeResourceManager:: Embedded Resources Ready.");
    return true;
}

// Two passes: every resource is finished while all the others still exist, and deletion starts
// only afterwards, so a Finish can still reach another resource's object. The typed pointers and
// the list are cleared once nothing is left to delete.
bool zeResourceManager::Finish()
{
    for (int i = 0; i < static_cast<int>(m_Resources.Count()); i++)
    {
        zeResource* resource = m_Resources.Get(i);
        if (resource != nullptr)
            resource->Finish();
    }
    // Each slot is emptied as its resource goes, so that a lookup made from a
    // later resource's destructor never reaches a deleted one.
    for (int i = 0; i < static_cast<int>(m_Resources.Count()); i++)
    {
        delete m_Resources.Get(i);
        m_Resources.Set(i, nullptr);
    }
    ClearPointers();
    m_Resources.Empty();
    m_bInitialized = false;
    return true;
}

zeResource* zeResourceManager::NewResource(const zeText0& name, const zeText0& configname,
                                           const zeText0& labelname, const zeText0& keyname,
                                           int paramindex, int valueindex, bool activate)
{
    zeResource* resource = zeNewResource(name, m_ResourcePlugins);
    if (resource == nullptr)
    {
        zeLogError(zeText0("zeResourceManager::NewResource Error creating resource ") + name);
        return nullptr;
    }
    // Edits a local copy of the definition, which takes effect only when it is set back. Starting
    // from the resource's own definition keeps the fields that are not replaced here.
    zeZobDefinition definition = resource->GetZobDefinition();
    definition.SetConsoleParamIndex(paramindex);
    definition.SetConsoleValueIndex(valueindex);
    definition.SetConfigName(configname);
    definition.SetLabelName(labelname);
    definition.SetActivate(activate);
    definition.SetKeyName(keyname);
    resource->SetZobDefinition(definition);
    AddResource(resource);
    return resource;
}

bool zeResourceManager::AddResource(zeResource* resource)
{
    if (resource == nullptr)
        return false;
    // From here on the list owns the resource: Finish deletes every slot, so an object must not be
    // added twice nor live on the stack.
    resource->SetResourceManager(this);
    m_Resources.Add(resource);
    // Reads the last slot back, so a list that did not take the pointer gives false.
    return m_Resources.Get(static_cast<int>(m_Resources.Count()) - 1) == resource;
}

bool zeResourceManager::RemoveResource(int index)
{
    zeResource* resource = GetResource(index);
    if (resource == nullptr)
        return false;
    // Deletion is tried first and the slot goes only after it succeeded; a refused resource
    // therefore stays listed and is left for Finish to delete.
    if (!zeDeleteResource(resource, m_ResourcePlugins))
        return false;
    m_Resources.Remove(index);
    return true;
}

bool zeResourceManager::GetDataPath(zeText0& path)
{
    // Tests the stored pointer instead of calling GetDataMan, so the answer is false until the
    // data manager's step of Init, even if one is already listed. On false the caller's path is
    // left as it was.
    if (m_pDataMan == nullptr)
        return false;
    path = m_pDataMan->GetDataPath();
    return true;
}

bool zeResourceManager::GetScreenSize(double& width, double& height)
{
    if (m_pRenderMan == nullptr)
        return false;
    width = m_pRenderMan->ScreenWidth();
    height = m_pRenderMan->ScreenHeight();
    return true;
}

zeResource* zeResourceManager::GetResource(int index)
{
    return m_Resources.Get(index);
}

int zeResourceManager::GetResourceIndex(zeText0 label)
{
    for (int i = 0; i < static_cast<int>(m_Resources.Count()); i++)
    {
        zeResource* resource = m_Resources.Get(i);
        if (resource != nullptr && resource->GetLabelName() == label)
            return i;
    }
    return -1;
}

zeText0 zeResourceManager::GetResourceName(int index)
{
    zeResource* resource = GetResource(index);
    return resource != nullptr ? resource->GetName() : zeText0("");
}

zeText0 zeResourceManager::GetResourceLabelName(int index)
{
    zeResource* resource = GetResource(index);
    return resource != nullptr ? resource->GetLabelName() : zeText0("");
}

zeResourceType zeResourceManager::GetResourceType(int index)
{
    zeResource* resource = GetResource(index);
    return resource != nullptr ? resource->GetResourceType() : ZE_RESOURCE_NONE;
}

// List order decides between resources of the same type. A host's resource added before Init
// stands ahead of anything made later and so takes the built-in place.
zeResource* zeResourceManager::GetResourceByType(zeResourceType type)
{
    for (int i = 0; i < static_cast<int>(m_Resources.Count()); i++)
    {
        zeResource* resource = m_Resources.Get(i);
        if (resource != nullptr && resource->GetResourceType() == type)
            return resource;
    }
    return nullptr;
}

// The stored manager, else the first resource of the type when it is of the
// manager's class.
template <class T>
T* zeResourceManager::Typed(T* stored, zeResourceType type)
{
    // The cast result is returned but not stored, so the search is repeated on each call until
    // Init sets the pointer. Only the first resource of the type is tried: if it is of another
    // class the answer is null, even when a fitting one stands later in the list.
    return stored != nullptr ? stored : dynamic_cast<T*>(GetResourceByType(type));
}

zeFileManager* zeResourceManager::GetFileMan()
{
    // Shows why the fallback matters: a first Init runs the net manager's step before the file
    // manager's pointer is stored, yet a call made during that step already gets the file manager,
    // because stage 1 has listed it.
    return Typed(m_pFileMan, ZE_RESOURCE_FILE);
}

zeTimeManager* zeResourceManager::GetTimeMan()
{
    return Typed(m_pTimeMan, ZE_RESOURCE_TIME);
}

zeDataManager* zeResourceManager::GetDataMan()
{
    return Typed(m_pDataMan, ZE_RESOURCE_DATA);
}

zeFBManager* zeResourceManager::GetFBMan()
{
    return Typed(m_pFBMan, ZE_RESOURCE_FRAMEBUFFER);
}

zeGLManager* zeResourceManager::GetGLMan()
{
    return Typed(m_pGLMan, ZE_RESOURCE_GL);
}

zeRenderManager* zeResourceManager::GetRenderMan()
{
    return Typed(m_pRenderMan, ZE_RESOURCE_RENDER);
}

zeShaderManager* zeResourceManager::GetShaderMan()
{
    return Typed(m_pShaderMan, ZE_RESOURCE_SHADER);
}

zeMathManager* zeResourceManager::GetMathMan()
{
    return Typed(m_pMathMan, ZE_RESOURCE_MATH);
}

zeFontManager* zeResourceManager::GetFontMan()
{
    return Typed(m_pFontMan, ZE_RESOURCE_FONT);
}

zeGUIManager* zeResourceManager::GetGuiMan()
{
    return Typed(m_pGuiMan, ZE_RESOURCE_GUI);
}

zeTextureManager* zeResourceManager::GetTextureMan()
{
    return Typed(m_pTextureMan, ZE_RESOURCE_TEXTURE);
}

zeDecoderManager* zeResourceManager::GetDecoderMan()
{
    return Typed(m_pDecoderMan, ZE_RESOURCE_DECODER);
}

ze3dModelManager* zeResourceManager::GetModelMan()
{
    return Typed(m_pModelMan, ZE_RESOURCE_3DMODEL);
}
