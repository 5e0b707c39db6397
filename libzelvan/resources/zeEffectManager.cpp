#include "resources/zeEffectManager.h"

#include "resources/zeEffect.h"
#include "resources/zeMasterPlugin.h"
#include "resources/zePlugin.h"
#include "resources/zePluginRecord.h"
#include "resources/zePostPlugin.h"
#include "resources/zePrePlugin.h"
#include "resources/zeSceneEffect.h"

namespace
{

// Position of the pointer in the list; -1 when it is not there.
template <class List, class T>
int FindPointer(List& list, T* pointer)
{
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
        if (list.Get(i) == pointer)
            return i;
    return -1;
}

// Sets every object's console value index to its position in the list.
template <class List>
void Renumber(List& list)
{
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
    {
        auto* object = list.Get(i);
        if (object != nullptr)
            object->SetConsoleValueIndex(i);
    }
}

} // namespace

zeEffectManager::zeEffectManager() : m_pResourceManager(nullptr), m_pSceneEffectManager(nullptr) {}

zeEffectManager::~zeEffectManager()
{
    Finish();
    // Records that hold no object (libraries that could not be opened or
    // that make nothing, and the libraries of objects already removed) are
    // released with the manager.
    zeReleasePluginRecords(m_PrePlugins);
    zeReleasePluginRecords(m_Plugins);
    zeReleasePluginRecords(m_PostPlugins);
    zeReleasePluginRecords(m_MasterPlugins);
}

bool zeEffectManager::Init()
{
    m_PreEffects.Init(0, nullptr);
    m_Effects.Init(0, nullptr);
    m_PostEffects.Init(0, nullptr);
    m_MasterEffects.Init(0, nullptr);
    m_AllEffects.Init(0, nullptr);
    // A second Init (a console restart) keeps the records whose objects are
    // still alive and releases the others; emptying the lists lost them.
    zeReleasePluginRecords(m_PrePlugins);
    zeReleasePluginRecords(m_Plugins);
    zeReleasePluginRecords(m_PostPlugins);
    zeReleasePluginRecords(m_MasterPlugins);
    return true;
}

bool zeEffectManager::Finish()
{
    m_PreEffects.Empty();
    m_Effects.Empty();
    m_PostEffects.Empty();
    m_MasterEffects.Empty();
    m_AllEffects.Empty();
    // The plug-in lists keep the records of libraries whose objects are
    // still alive; they stay loaded until those objects are removed.
    return true;
}

zeEffect* zeEffectManager::New(const zeZobDefinition& definition)
{
    return NewEffect(definition.GetName(), definition.GetConfigName(), definition.GetLabelName(),
                     definition.GetKeyName(), definition.GetType(),
                     definition.GetZobIndex().GetParamIndex(),
                     definition.GetZobIndex().GetValueIndex(), definition.GetActivate());
}

zeEffect* zeEffectManager::NewEffect(const zeText0& name, const zeText0& configname,
                                     const zeText0& labelname, const zeText0& keyname,
                                     zeZelvanObjectType type, int paramindex, int valueindex,
                                     bool activate)
{
    (void)valueindex;
    zeEffect* effect = nullptr;
    int position = -1;
    switch (type)
    {
        case ZE_ZOB_EFFECT:
            if (name == "scene")
            {
                effect = new zeSceneEffect();
                m_BuiltIn.Add(effect);
            }
            else
                effect = zeNewEffect(name, m_Plugins);
            position = static_cast<int>(m_Effects.Count());
            m_Effects.Add(effect);
            break;
        case ZE_ZOB_PREEFFECT:
        {
            zePreEffect* pre = zeNewPreEffect(name, m_PrePlugins);
            position = static_cast<int>(m_PreEffects.Count());
            m_PreEffects.Add(pre);
            effect = pre;
            break;
        }
        case ZE_ZOB_POSTEFFECT:
        {
            zePostEffect* post = zeNewPostEffect(name, m_PostPlugins);
            position = static_cast<int>(m_PostEffects.Count());
            m_PostEffects.Add(post);
            effect = post;
            break;
        }
        case ZE_ZOB_MASTEREFFECT:
        {
            zeMasterEffect* master = zeNewMasterEffect(name, m_MasterPlugins);
            position = static_cast<int>(m_MasterEffects.Count());
            m_MasterEffects.Add(master);
            effect = master;
            break;
        }
        default:
            return nullptr;
    }
    if (effect == nullptr)
        return nullptr;

    zeZobDefinition definition = effect->GetZobDefinition();
    definition.SetConfigName(configname);
    definition.SetLabelName(labelname);
    definition.SetKeyName(keyname);
    definition.SetConsoleParamIndex(paramindex);
    definition.SetConsoleValueIndex(position);
    definition.SetActivate(activate);
    effect->SetZobDefinition(definition);
    effect->SetResourceManager(m_pResourceManager);

    const zeText0& objectName = effect->GetName();
    if (objectName == "scene" || objectName == "sequence")
    {
        // Only a real master effect can take the setup; a plug-in of
        // another class that merely carries one of these names is left
        // alone.
        zeMasterEffect* master = dynamic_cast<zeMasterEffect*>(effect);
        if (master != nullptr)
            master->Set(m_pSceneEffectManager, nullptr);
        else
            ZEDebug2->Error(zeText0("zeEffectManager::NewEffect > ") + objectName +
                            " is not a master effect: " + labelname);
    }

    m_AllEffects.Add(effect);
    return effect;
}

bool zeEffectManager::AddEffect(zeEffect* effect)
{
    if (effect == nullptr)
        return false;
    switch (effect->GetType())
    {
        case ZE_ZOB_EFFECT:
            m_Effects.Add(effect);
            break;
        case ZE_ZOB_PREEFFECT:
        {
            zePreEffect* pre = dynamic_cast<zePreEffect*>(effect);
            if (pre == nullptr)
                return false;
            m_PreEffects.Add(pre);
            break;
        }
        case ZE_ZOB_POSTEFFECT:
        {
            zePostEffect* post = dynamic_cast<zePostEffect*>(effect);
            if (post == nullptr)
                return false;
            m_PostEffects.Add(post);
            break;
        }
        case ZE_ZOB_MASTEREFFECT:
        {
            zeMasterEffect* master = dynamic_cast<zeMasterEffect*>(effect);
            if (master == nullptr)
                return false;
            m_MasterEffects.Add(master);
            break;
        }
        default:
            return false;
    }
    m_AllEffects.Add(effect);
    return true;
}

void zeEffectManager::Destroy(zeEffect* effect, zeZelvanObjectType type)
{
    const int builtIn = FindPointer(m_BuiltIn, effect);
    if (builtIn >= 0)
    {
        m_BuiltIn.Remove(builtIn);
        delete effect;
        return;
    }
    switch (type)
    {
        case ZE_ZOB_EFFECT:
            zeDeleteEffect(effect, m_Plugins);
            break;
        case ZE_ZOB_PREEFFECT:
            zeDeletePreEffect(static_cast<zePreEffect*>(effect), m_PrePlugins);
            break;
        case ZE_ZOB_POSTEFFECT:
            zeDeletePostEffect(static_cast<zePostEffect*>(effect), m_PostPlugins);
            break;
        case ZE_ZOB_MASTEREFFECT:
            zeDeleteMasterEffect(static_cast<zeMasterEffect*>(effect), m_MasterPlugins);
            break;
        default:
            break;
    }
}

bool zeEffectManager::RemoveEffect(int index, zeZelvanObjectType type)
{
    zeEffect* effect = nullptr;
    switch (type)
    {
        case ZE_ZOB_EFFECT:
            effect = m_Effects.Get(index);
            break;
        case ZE_ZOB_PREEFFECT:
            effect = m_PreEffects.Get(index);
            break;
        case ZE_ZOB_POSTEFFECT:
            effect = m_PostEffects.Get(index);
            break;
        case ZE_ZOB_MASTEREFFECT:
            effect = m_MasterEffects.Get(index);
            break;
        default:
            return true;
    }
    if (effect == nullptr)
        return true;

    // The entry of this very object, whatever labels other objects share.
    const int position = FindPointer(m_AllEffects, effect);
    Destroy(effect, type);

    switch (type)
    {
        case ZE_ZOB_EFFECT:
            m_Effects.Remove(index);
            Renumber(m_Effects);
            break;
        case ZE_ZOB_PREEFFECT:
            m_PreEffects.Remove(index);
            Renumber(m_PreEffects);
            break;
        case ZE_ZOB_POSTEFFECT:
            m_PostEffects.Remove(index);
            Renumber(m_PostEffects);
            break;
        case ZE_ZOB_MASTEREFFECT:
            m_MasterEffects.Remove(index);
            Renumber(m_MasterEffects);
            break;
        default:
            break;
    }
    if (position >= 0)
        m_AllEffects.Remove(position);
    return true;
}

int zeEffectManager::GetEffectId(const zeText0& label)
{
    for (int i = 0; i < static_cast<int>(m_AllEffects.Count()); i++)
    {
        zeEffect* effect = m_AllEffects.Get(i);
        if (effect != nullptr && effect->GetLabelName() == label)
            return i;
    }
    return -1;
}

zeText0 zeEffectManager::GetEffectLabelName(int position)
{
    zeEffect* effect = m_AllEffects.Get(position);
    if (effect == nullptr)
        return zeText0("");
    return effect->GetLabelName();
}

zeEffect* zeEffectManager::GetEffectByLabel(const zeText0& label, zeZelvanObjectType type)
{
    for (int i = 0; i < static_cast<int>(m_AllEffects.Count()); i++)
    {
        zeEffect* effect = m_AllEffects.Get(i);
        if (effect == nullptr)
        {
            ZEDebug2->Error("zeEffectManager::GetEffectByLabel >> Effect is null.");
            continue;
        }
        if (effect->GetLabelName() == label &&
            (type == ZE_ZOB_UNDEFINED || effect->GetType() == type))
            return effect;
    }
    return nullptr;
}

bool zeEffectManager::Set(int index, zeZelvanObject* object)
{
    zeEffect* effect = dynamic_cast<zeEffect*>(object);
    if (effect == nullptr)
        return false;
    switch (effect->GetType())
    {
        case ZE_ZOB_EFFECT:
            m_Effects.Set(index, effect);
            return true;
        case ZE_ZOB_PREEFFECT:
        {
            zePreEffect* pre = dynamic_cast<zePreEffect*>(effect);
            if (pre == nullptr)
                return false;
            m_PreEffects.Set(index, pre);
            return true;
        }
        case ZE_ZOB_POSTEFFECT:
        {
            zePostEffect* post = dynamic_cast<zePostEffect*>(effect);
            if (post == nullptr)
                return false;
            m_PostEffects.Set(index, post);
            return true;
        }
        case ZE_ZOB_MASTEREFFECT:
        {
            zeMasterEffect* master = dynamic_cast<zeMasterEffect*>(effect);
            if (master == nullptr)
                return false;
            m_MasterEffects.Set(index, master);
            return true;
        }
        default:
            return false;
    }
}
