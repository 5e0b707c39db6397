// The resource manager: owns the resources of a console. It creates one
// built-in manager of each resource type in a fixed order, gives those that
// the project names their configuration names, labels and console indexes,
// initialises them in a second fixed order, creates resource plug-in objects
// by name, offers typed access to every built-in manager and finishes and
// deletes all of them at the end.
//
// Calling order: construct; Init once; NewResource for each resource plug-in
// of the project; lookups; RemoveResource for plug-in resources; Finish;
// destroy. Every resource added receives a pointer to this manager.
//
// Built-in managers whose classes are not part of the library yet (filter,
// decoder, sound, video) are not created: Init reports each one as a
// creation error. A host may add its own resource of any built-in type before
// Init; it is then initialised in its place in the order, and its typed
// getter finds it from the moment it is added. A resource that is not of the
// manager's class gets its plain Init and is found by GetResourceByType,
// though its typed getter stays null.
//
// The GL, framebuffer, texture, render and shader managers need the host's
// GL context current on the calling thread during Init. Without one they are
// created all the same, but not initialised: each of their steps logs its
// initialisation error, and they stay unusable until a later Init with a
// context. A host's own resource in their place is initialised regardless.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeZelvanObject.h"
#include "resources/zeResource.h"

class zeConfig;
class zeDataManager;
class zeDebugManager;
class zeFileManager;
class zeMathManager;
class zeNetManager;
class zeTimeManager;
class zeVideoManager;
class zeFilterManager;
class zeFBManager;
class zeGLManager;
class zeRenderManager;
class zeShaderManager;
class zeFontManager;
class zeGUIManager;
class zeScriptManager;
class zeTextureManager;
class zeSoundManager;
class ze3dModelManager;
class zeDecoderManager;

class zeResourceManager : public zeAbstract, public zeObjectServices
{
public:
    // No managers, empty lists, not initialised.
    zeResourceManager();
    // Releases the two lists only: resources are neither finished nor deleted
    // (the owner calls Finish first). Plug-in records that hold no object are
    // deleted.
    ~zeResourceManager() override;

    zeResourceManager(const zeResourceManager&) = delete;
    zeResourceManager& operator=(const zeResourceManager&) = delete;

    using zeAbstract::Init;
    // Creates every built-in manager that no resource of its type stands
    // for yet, configures those the project's "resources" parameter names and
    // initialises all of them in their fixed order. True; failures are logged.
    virtual bool Init(const zeText0& apppath, const zeText0& datapath, zeConfig& config,
                      int rendermode, int screenwidth, int screenheight, int renderwidth,
                      int renderheight, void* window, void* display);
    // Finishes and deletes every resource; the typed pointers become null.
    bool Finish() override;

    // A resource plug-in object with the given identity, added to the list
    // but not initialised (the caller calls its Init). Null, logged, when the
    // plug-in cannot make one.
    zeResource* NewResource(const zeText0& name, const zeText0& configname,
                            const zeText0& labelname, const zeText0& keyname, int paramindex,
                            int valueindex, bool activate);
    // Gives the resource this manager and appends it. False for null.
    bool AddResource(zeResource* resource);
    // Deletes a plug-in resource through its plug-in and takes it out of the
    // list. False (the list unchanged) for an empty slot or a resource that
    // no plug-in record made, such as a built-in manager.
    bool RemoveResource(int index);

    zeResources& Resources() { return m_Resources; }
    zeResourcePluginsArray& ResourcePlugins() { return m_ResourcePlugins; }
    // Null outside the list.
    zeResource* GetResource(int index);
    // The first resource with that label name; -1 when none.
    int GetResourceIndex(zeText0 label);
    // "", "" and 0 for an empty slot or an index outside the list.
    zeText0 GetResourceName(int index);
    zeText0 GetResourceLabelName(int index);
    zeResourceType GetResourceType(int index);
    // The first resource of that type; null when none.
    zeResource* GetResourceByType(zeResourceType type);

    // The built-in managers: the one stored at the manager's initialisation
    // step, else the first resource of its type when that is of the manager's
    // class (a host's own, or one added by hand without Init). Null when there
    // is none, after Finish and while the manager's class is not part of the
    // library. The network, filter and debug managers are found with
    // GetResourceByType.
    zeFileManager* GetFileMan();
    zeVideoManager* GetVideoMan() { return m_pVideoMan; }
    zeTimeManager* GetTimeMan();
    zeDataManager* GetDataMan();
    zeFBManager* GetFBMan();
    zeGLManager* GetGLMan();
    zeRenderManager* GetRenderMan();
    zeShaderManager* GetShaderMan();
    zeMathManager* GetMathMan();
    zeFontManager* GetFontMan();
    zeGUIManager* GetGuiMan();
    zeScriptManager* GetScriptMan() { return m_pScriptMan; }
    zeTextureManager* GetTextureMan();
    zeSoundManager* GetSoundMan() { return m_pSoundMan; }
    ze3dModelManager* GetModelMan();
    zeDecoderManager* GetDecoderMan();

    // What objects ask of their resource manager.
    // The data manager's data path; false without a data manager.
    bool GetDataPath(zeText0& path) override;
    zeMathManager* GetMathManager() override { return m_pMathMan; }
    // The render manager's screen size; false without a render manager.
    bool GetScreenSize(double& width, double& height) override;
    // Null until Init stores the script manager.
    zeScriptManager* GetScriptManager() override { return m_pScriptMan; }

private:
    // The manager of that type for one initialisation step: activated and
    // announced; null (a creation error logged) when there is none.
    zeResource* BeginStep(zeResourceType type, const char* logname);
    // Logs the initialisation error of a step that failed.
    void EndStep(bool initialised, const char* logname);
    void ClearPointers();
    template <class T>
    T* Typed(T* stored, zeResourceType type);

    zeFileManager* m_pFileMan;
    zeVideoManager* m_pVideoMan;
    zeFilterManager* m_pFilterMan;
    zeNetManager* m_pNetMan;
    zeTimeManager* m_pTimeMan;
    zeDataManager* m_pDataMan;
    zeFBManager* m_pFBMan;
    zeGLManager* m_pGLMan;
    zeRenderManager* m_pRenderMan;
    zeShaderManager* m_pShaderMan;
    zeMathManager* m_pMathMan;
    zeFontManager* m_pFontMan;
    zeGUIManager* m_pGuiMan;
    zeScriptManager* m_pScriptMan;
    zeTextureManager* m_pTextureMan;
    zeSoundManager* m_pSoundMan;
    ze3dModelManager* m_pModelMan;
    zeDebugManager* m_pDebugMan;
    zeDecoderManager* m_pDecoderMan;
    zeResources m_Resources;
    zeResourcePluginsArray m_ResourcePlugins;
};
