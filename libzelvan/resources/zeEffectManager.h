// The drawable objects of a console (or of a scene): four lists by kind
// (pre-effects, effects, post-effects, master effects), one list of every
// object in creation order, and the loaded effect plug-in libraries of the
// four kinds.
//
// A position in a kind list is the object's console value index: the n-th
// value of the project parameter that lists a kind is the n-th entry of its
// list. An entry may be null (an empty slot, or an object whose plug-in could
// not be loaded); null entries keep the positions of the later objects.
//
// The manager creates objects by plug-in name (NewEffect, or the built-in
// scene effect for an effect named "scene"), gives them their definition and
// the resource manager, destroys them again (RemoveEffect) and finds them by
// label. Its lists never delete what they hold on their own: the owner
// removes every object before Finish. Frame-loop thread only.
#ifndef ZE_RESOURCES_ZEEFFECTMANAGER_H
#define ZE_RESOURCES_ZEEFFECTMANAGER_H

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"

class zeEffect;
class zeObjectServices;
class zeZelvanObject;

class zeEffectManager : public zeAbstract
{
public:
    // Nine empty lists, no resource manager, no scene effect manager.
    zeEffectManager();
    // Finish; records of libraries that hold no object are released.
    ~zeEffectManager() override;

    zeEffectManager(const zeEffectManager&) = delete;
    zeEffectManager& operator=(const zeEffectManager&) = delete;

    // Every list empty, with a null fallback element.
    bool Init() override;
    // Empties every list; deletes no object and unloads no library.
    bool Finish() override;

    // NewEffect with the definition's fields.
    zeEffect* New(const zeZobDefinition& definition);
    // Creates an object of the kind by plug-in name and appends it (also a
    // null result) to its kind list; its console value index is its position
    // there, whatever valueindex says. The object gets its definition and the
    // resource manager; a master effect named "scene" or "sequence" is also
    // given the scene effect manager. Not initialised here. Null for a failed
    // plug-in or a kind other than the four effect kinds.
    zeEffect* NewEffect(const zeText0& name, const zeText0& configname, const zeText0& labelname,
                        const zeText0& keyname, zeZelvanObjectType type, int paramindex,
                        int valueindex, bool activate);
    // Appends an existing object to its kind list and to the list of all
    // objects; false for null or another kind.
    bool AddEffect(zeEffect* effect);
    // Destroys the object at index of the kind's list (a scene effect that
    // this manager constructed is deleted by it), removes it from both lists and
    // renumbers the kind list. Nothing for an empty slot or another kind.
    // Always true.
    bool RemoveEffect(int index, zeZelvanObjectType type);
    // Position in the list of all objects of the first object with that
    // label; -1 when none.
    int GetEffectId(const zeText0& label);
    // "" for an empty slot or a position outside the list.
    zeText0 GetEffectLabelName(int position);
    // The first object with that label and kind (any kind for -1); null
    // entries are logged.
    zeEffect* GetEffectByLabel(const zeText0& label, zeZelvanObjectType type);
    // Overwrites the entry at index of the object's kind list; false for null
    // or another kind.
    bool Set(int index, zeZelvanObject* object);

    zeEffectsArray& AllEffects() { return m_AllEffects; }
    zePreEffectsArray& PreEffects() { return m_PreEffects; }
    zeEffectsArray& Effects() { return m_Effects; }
    zePostEffectsArray& PostEffects() { return m_PostEffects; }
    zeMasterEffectsArray& MasterEffects() { return m_MasterEffects; }

    zePrePluginsArray& PrePlugins() { return m_PrePlugins; }
    zePluginsArray& Plugins() { return m_Plugins; }
    zePostPluginsArray& PostPlugins() { return m_PostPlugins; }
    zeMasterPluginsArray& MasterPlugins() { return m_MasterPlugins; }

    // Not owned.
    void SetResourceManager(zeObjectServices* manager) { m_pResourceManager = manager; }
    zeObjectServices* GetResourceManager() const { return m_pResourceManager; }
    // The manager handed to the scenes this manager creates; not owned.
    void SetSceneEffectManager(zeEffectManager* manager) { m_pSceneEffectManager = manager; }
    zeEffectManager* GetSceneEffectManager() const { return m_pSceneEffectManager; }

protected:
    // Deletes the object through the record of the plug-in that made it; a
    // scene effect this manager constructed is deleted directly.
    void Destroy(zeEffect* effect, zeZelvanObjectType type);

    zeObjectServices* m_pResourceManager;
    zeEffectManager* m_pSceneEffectManager;
    zePreEffectsArray m_PreEffects;
    zeEffectsArray m_Effects;
    zePostEffectsArray m_PostEffects;
    zeMasterEffectsArray m_MasterEffects;
    zePrePluginsArray m_PrePlugins;
    zePluginsArray m_Plugins;
    zePostPluginsArray m_PostPlugins;
    zeMasterPluginsArray m_MasterPlugins;
    zeEffectsArray m_AllEffects;

private:
    // The built-in objects (scene effects) this manager constructed itself
    // and therefore deletes when they are removed.
    zeEffectsArray m_BuiltIn;
};

#endif
