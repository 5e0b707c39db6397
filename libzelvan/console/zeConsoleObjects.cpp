// Object ids, connections, and the initialisation of the project's effects.
#include <utility>
#include <vector>

#include "console/zeConsole.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "resources/zeSceneEffect.h"

namespace
{

// Stores every entry of a list at its general index.
template <class List>
void Place(zeConsole& console, zeZelvanObjects& objects, List& list, zeZelvanObjectType kind)
{
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
        objects.Set(console.RelativeToGeneralIndex(i, kind), list.Get(i));
}

} // namespace

void zeConsole::UpdateZelvanIds()
{
    // 1. - 2.
    const int n = RelativeToGeneralIndex(0, ZE_ZOB_CONSOLE) + 1;
    m_ZelvanObjects.Init(n, nullptr);
    m_SceneObjects.Init(0, nullptr);

    // 3.
    if (m_pResources != nullptr)
        Place(*this, m_ZelvanObjects, m_pResources->Resources(), ZE_ZOB_RESOURCE);
    if (m_pIODeviceManager != nullptr)
        Place(*this, m_ZelvanObjects, m_pIODeviceManager->IODevices(), ZE_ZOB_IODEVICE);
    Place(*this, m_ZelvanObjects, m_EffectManager.PreEffects(), ZE_ZOB_PREEFFECT);
    Place(*this, m_ZelvanObjects, m_EffectManager.PostEffects(), ZE_ZOB_POSTEFFECT);
    Place(*this, m_ZelvanObjects, m_EffectManager.Effects(), ZE_ZOB_EFFECT);
    Place(*this, m_ZelvanObjects, m_EffectManager.MasterEffects(), ZE_ZOB_MASTEREFFECT);
    m_ZelvanObjects.Set(RelativeToGeneralIndex(0, ZE_ZOB_CONSOLE), this);

    // 4. Ids. A pending remote-control request follows its sender to the
    // sender's new id; each request is moved once, from the id it had before
    // this renumbering (moving them object by object would carry a request
    // on from one object to the next when the ids shift up).
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < static_cast<int>(m_ZelvanObjects.Count()); i++)
    {
        zeZelvanObject* object = m_ZelvanObjects.Get(i);
        if (object == nullptr)
            continue;
        const int newId = 100 + i;
        if (object->GetId() != newId)
            moves.emplace_back(object->GetId(), newId);
        object->SetId(newId);
    }
    zeEventList* events = m_pIODeviceManager != nullptr ? m_pIODeviceManager->GetEvents() : nullptr;
    if (events != nullptr && !moves.empty())
    {
        zeEventListLock lock(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        {
            if (e->m_iDeviceId != ZE_IODEVICE_CONSOLE ||
                e->m_iDeviceCode != ZE_ACTION_ZELVANAPI_EVENT_RECEIVE ||
                e->m_iReserved3 != ZE_DATAMESSAGE)
                continue;
            for (const auto& move : moves)
                if (e->m_iReserved0 == move.first)
                {
                    e->m_iReserved0 = move.second;
                    break;
                }
        }
    }

    // 5. The objects inside scenes.
    zeEffectsArray& effects = m_EffectManager.Effects();
    for (int i = 0; i < static_cast<int>(effects.Count()); i++)
    {
        zeEffect* effect = effects.Get(i);
        if (effect == nullptr || effect->GetName() != "scene")
            continue;
        zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(effect);
        if (scene != nullptr)
            scene->UpdateZelvanIds(m_SceneObjects);
    }
}

void zeConsole::LoadConnections()
{
    UpdateZelvanIds();

    const int mainCount = static_cast<int>(m_ZelvanObjects.Count());
    const int total = mainCount + static_cast<int>(m_SceneObjects.Count());
    auto at = [&](int k) -> zeZelvanObject*
    { return k < mainCount ? m_ZelvanObjects.Get(k) : m_SceneObjects.Get(k - mainCount); };

    for (int x = 0; x < total; x++)
    {
        zeZelvanObject* source = at(x);
        if (source == nullptr)
            continue;
        zeOutlets& outlets = source->GetOutlets();
        for (int o = 0; o < static_cast<int>(outlets.Count()); o++)
        {
            zeOutlet* outlet = outlets.Get(o);
            if (outlet == nullptr)
                continue;
            zeConnections& connections = outlet->GetConnections();
            for (int c = 0; c < static_cast<int>(connections.Count()); c++)
            {
                zeConnection* connection = connections.Get(c);
                if (connection == nullptr)
                    continue;
                const zeText0 label = connection->GetDestinationZelvanLabelName();
                const zeText0 inletLabel = connection->GetDestinationConnectorLabelName();
                bool objectFound = false;
                bool inletFound = false;
                for (int y = 0; y < total; y++)
                {
                    zeZelvanObject* destination = at(y);
                    if (destination == nullptr || destination->GetLabelName() != label)
                        continue;
                    objectFound = true;
                    connection->SetDestinationZelvanId(destination->GetId());
                    zeInlets& inlets = destination->GetInlets();
                    for (int n = 0; n < static_cast<int>(inlets.Count()); n++)
                    {
                        zeInlet* inlet = inlets.Get(n);
                        if (inlet == nullptr || inlet->GetConnectorLabelName() != inletLabel)
                            continue;
                        inletFound = true;
                        connection->SetDestinationConnectorId(inlet->GetConnectorId());
                        zeLogLog(zeText0("zeConsole::LoadConnections > Object <") +
                                 source->GetLabelName() + "> Outlet <" +
                                 outlet->GetConnectorLabelName() + "> connected succesfully to" +
                                 " Object <" + destination->GetLabelName() + "> Inlet <" +
                                 inlet->GetConnectorLabelName() + ">");
                    }
                }
                if (!objectFound)
                    zeLogError(zeText0("zeConsole::LoadConnections > From Object <") +
                               source->GetLabelName() + "> to Object <" + label +
                               "> object label not found");
                else if (!inletFound)
                    zeLogError(zeText0("zeConsole::LoadConnections > From Object <") +
                               source->GetLabelName() + "> to Object <" + label + "> Inlet <" +
                               inletLabel + "> connector label not found");
            }
        }
    }
}

// ---- Effects -------------------------------------------------------------------------

void zeConsole::ApplyProjectEntry(zeEffect* effect, bool activateOnly)
{
    // The entry at the effect's console index; an index that names no entry
    // reads as an entry without sub-values (never as a neighbour's).
    static const zeValue s_NoEntry;
    const zeZobIndex index = effect->GetZobDefinition().GetZobIndex();
    const int param = index.GetParamIndex();
    const int value = index.GetValueIndex();
    const zeValue* entry = &s_NoEntry;
    if (param >= 0 && param < m_Config.GetParamsCount() && value >= 0 &&
        value < m_Config.GetValuesCount(param))
        entry = &m_Config.GetParam(param).GetValue(value);

    const int preconfig = entry->GetSubValue(3).Int();
    if (preconfig >= 0)
        effect->GetConfig().SetCurrentPreConf(preconfig);
    if (entry->GetSubValue(4).Int() < 1)
    {
        if (!activateOnly)
            effect->Deactivate();
    }
    else
        effect->Activate();
}

void zeConsole::InitializeAllEffects()
{
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* effect = all.Get(i);
        if (effect == nullptr)
            continue;
        const zeZobDefinition definition = effect->GetZobDefinition();
        Draw();
        const zeText0& name = effect->GetName();
        if (name == "debug" || name == "erase" || name == "lantern")
            ApplyProjectEntry(effect, false);
        else if (effect->Init())
            ApplyProjectEntry(effect, false);
        else
            zeLogError(zeText0("Error Initializing Effect: ") + definition.GetName() + " Label: " +
                       definition.GetLabelName() + " Cfg: " + definition.GetConfigName());
        effect->LoadCodes(m_pIODeviceManager);
    }
}

void zeConsole::FinalizeAllEffects()
{
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
        if (all.Get(i) != nullptr)
            all.Get(i)->Finish();
}

void zeConsole::StartMasterEffects()
{
    zeLogPush("Turning on MasterEffects...");
    zeMasterEffectsArray& masters = m_EffectManager.MasterEffects();
    for (int i = 0; i < static_cast<int>(masters.Count()); i++)
    {
        if (masters.Get(i) == nullptr)
            continue;
        Draw();
        masters.Get(i)->Activate();
    }
    zeLogPush("zeConsole::StartMasterEffects > Master effects on.");
}

void zeConsole::StopMasterEffects()
{
    zeLogPush("zeConsole::StartMasterEffects > turning off MasterEffects.");
    zeMasterEffectsArray& masters = m_EffectManager.MasterEffects();
    // The first two go off before any frame is drawn.
    for (int i = 0; i < 2 && i < static_cast<int>(masters.Count()); i++)
        if (masters.Get(i) != nullptr)
            masters.Get(i)->Deactivate();
    for (int i = 0; i < static_cast<int>(masters.Count()); i++)
    {
        if (masters.Get(i) == nullptr)
            continue;
        Draw();
        masters.Get(i)->Deactivate();
    }
    zeLogPush("zeConsole::StartMasterEffects > MasterEffects turned OFF.");
}
