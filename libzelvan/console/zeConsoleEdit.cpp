// Project editing while the project runs: objects are added, changed, moved,
// duplicated and removed, keeping three things in step: the live objects in
// their managers, the project's object lists (one entry per object) and each
// object's definition with its console index. Every operation ends by
// reloading the connections, which renumbers the object ids by position.
#include <algorithm>
#include <cstdint>
#include <string>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResource.h"
#include "resources/zeResourceManager.h"
#include "resources/zeResourcePlugin.h"
#include "resources/zeSceneEffect.h"

namespace
{

// The project list of each kind, and the configuration class of its objects.
const char* const s_KindParams[] = {"effect",       "preeffect", "posteffect",
                                    "mastereffect", "devices",   "resources"};
// Runs parallel to the table above. Both are indexed directly with the zob kind, so their order
// must follow the numeric order from effect to resource. The two differ for devices ("devices"
// against "iodevice") and resources ("resources" against "resource"), so they can't be swapped.
const char* const s_KindClasses[] = {"effect",       "preeffect", "posteffect",
                                     "mastereffect", "iodevice",  "resource"};

// A range test, so it holds only while the four effect kinds stay next to each other, with the
// effect first and the master effect last.
bool IsEffectKind(int kind)
{
    return kind >= ZE_ZOB_EFFECT && kind <= ZE_ZOB_MASTEREFFECT;
}

// The count doubles as the position the next new effect will take. Devices and resources live in
// other managers and give 0 here.
int KindCount(zeEffectManager& effects, int kind)
{
    switch (kind)
    {
        case ZE_ZOB_EFFECT:
            return static_cast<int>(effects.Effects().Count());
        case ZE_ZOB_PREEFFECT:
            return static_cast<int>(effects.PreEffects().Count());
        case ZE_ZOB_POSTEFFECT:
            return static_cast<int>(effects.PostEffects().Count());
        case ZE_ZOB_MASTEREFFECT:
            return static_cast<int>(effects.MasterEffects().Count());
        default:
            return 0;
    }
}

// Takes the last entry of the kind's list out (the empty slot a failed
// creation leaves).
void DropLastSlot(zeEffectManager& effects, int kind)
{
    // For a kind that is no effect this is -1, but the switch below then does nothing. The caller
    // first checks that the list has grown, so an older entry is not dropped by mistake.
    const int last = KindCount(effects, kind) - 1;
    switch (kind)
    {
        case ZE_ZOB_EFFECT:
            effects.Effects().Remove(last);
            break;
        case ZE_ZOB_PREEFFECT:
            effects.PreEffects().Remove(last);
            break;
        case ZE_ZOB_POSTEFFECT:
            effects.PostEffects().Remove(last);
            break;
        case ZE_ZOB_MASTEREFFECT:
            effects.MasterEffects().Remove(last);
            break;
        default:
            break;
    }
}

// A plug-in name only names a library of the modules folder: no folders, no
// "..", and one the data manager found for that kind ("scene" is built in).
bool PluginKnown(zeResourceManager* resources, const zeText0& name, int kind)
{
    const std::string text = static_cast<const char*>(name);
    // Both slash forms are refused whatever the platform, and an empty name counts as unknown.
    if (text.empty() || text.find('/') != std::string::npos ||
        text.find('\\') != std::string::npos || text.find("..") != std::string::npos)
        return false;
    // The built-in name passes only for the plain effect kind. A "scene" asked for as a
    // pre-effect, for instance, must be found among the plug-in definitions like any other name.
    if (kind == ZE_ZOB_EFFECT && name == "scene")
        return true;
    zeDataManager* data = resources != nullptr ? resources->GetDataMan() : nullptr;
    if (data == nullptr)
        return false;
    zePluginDefinitions& plugins = data->GetPluginDefinitions();
    // Name and kind must match in the same definition. A plug-in known as a post-effect doesn't
    // make the same name valid as a device.
    for (int i = 0; i < static_cast<int>(plugins.Count()); i++)
        if (plugins.GetRef(i).GetName() == name && plugins.GetRef(i).GetType() == kind)
            return true;
    return false;
}

// An object's project entry: plug-in, configuration, label, preconfig,
// activation, key.
zeValue ProjectEntry(const zeText0& name, const zeText0& configname, const zeText0& label,
                     int preconfig, bool activate, const zeText0& key)
{
    // The order of the sub-values is a fixed layout that other code reads by number: EntryOf
    // compares the label at 2, and MoveZob reads the preconfig at 3, the activation at 4 and the
    // key at 5. Adding a field in the middle would shift them all.
    zeValue value;
    value.AddSubValue(name, ZE_VALUE_TXT);
    value.AddSubValue(configname, ZE_VALUE_TXT);
    value.AddSubValue(label, ZE_VALUE_TXT);
    value.AddSubValue(IntToStr(preconfig), ZE_VALUE_NUM);
    value.AddSubValue(zeText0(activate ? "1" : "0"), ZE_VALUE_NUM);
    value.AddSubValue(key, ZE_VALUE_TXT);
    return value;
}

// The list index is tested before it is used to ask for the number of values, so callers can pass
// -1 for "no list" or "no position" without checking first.
bool HasEntry(zeConfig& config, int param, int value)
{
    return param >= 0 && param < config.GetParamsCount() && value >= 0 &&
           value < config.GetValuesCount(param);
}

// The position of an object's entry in a project list: its value index when
// the entry there carries its label, else the first entry of that label; -1
// when none.
int EntryOf(zeConfig& config, int param, int value, const zeText0& label)
{
    if (param < 0 || param >= config.GetParamsCount())
        return -1;
    // The stored index is only a hint, as it can drift from the list. If an object says 3 but
    // entry 3 carries another label and entry 2 carries its own, the loop below returns 2.
    if (HasEntry(config, param, value) &&
        config.GetValue(param, value).GetSubValue(2).Text() == label)
        return value;
    for (int i = 0; i < config.GetValuesCount(param); i++)
        if (config.GetValue(param, i).GetSubValue(2).Text() == label)
            return i;
    return -1;
}

} // namespace

// Turns a father id into the configuration and the effect manager to work on: -1 is the project
// itself, any other id must belong to a scene. On failure both outputs are null and must not be
// used. The pointers refer to members of the console or of the scene, so they last no longer than
// their owner.
bool zeConsole::ZobPlace(int fatherid, zeConfig*& config, zeEffectManager*& effects)
{
    config = nullptr;
    effects = nullptr;
    if (fatherid == -1)
    {
        config = &m_Config;
        effects = &m_EffectManager;
        return true;
    }
    // Negative ids other than -1 are not looked up at all. The object found must both be named
    // "scene" and really be of the scene type, as the cast result is used for its own
    // configuration and manager.
    zeZelvanObject* father = fatherid >= 0 ? GetObjectByIdx(fatherid) : nullptr;
    zeSceneEffect* scene = father != nullptr && father->GetName() == "scene"
                               ? dynamic_cast<zeSceneEffect*>(father)
                               : nullptr;
    if (scene == nullptr)
        return false;
    config = &scene->GetConfig();
    effects = scene->GetEffectManager();
    return true;
}

// ---- Adding ----------------------------------------------------------------------------

int zeConsole::NewZob(zeZobDefinition& definition)
{
    // Work goes on in a copy, because the console indices are written into it below and the
    // caller's definition should stay as it was.
    zeZobDefinition d(definition);
    const int kind = d.GetType();

    // 1. The place.
    zeConfig* place = nullptr;
    zeEffectManager* effects = nullptr;
    // This must come before the kind is used as an index into the tables at the top, which have no
    // entry outside this range.
    if (kind < ZE_ZOB_EFFECT || kind > ZE_ZOB_RESOURCE)
    {
        Error("zeConsole::NewZob: No zob type defined.");
        return -1;
    }
    if (!ZobPlace(d.GetZelvanFatherId(), place, effects))
    {
        Error(zeText0("zeConsole::NewZob > no scene with the father id ") +
              IntToStr(d.GetZelvanFatherId()));
        return -1;
    }

    // Names from outside: a known plug-in, a configuration of the data folder.
    if (!PluginKnown(m_pResources, d.GetName(), kind))
    {
        Error(zeText0("zeConsole::NewZob Couldn't create effect: ") + d.GetName() +
              " (no such plug-in of kind " + IntToStr(kind) + ")");
        return -1;
    }
    if (d.GetConfigName().Length() == 0)
    {
        Error("zeConsole::NewZob Config filename undefined");
        return -1;
    }
    zeText0 datapath;
    zeText0 file;
    if (m_pResources != nullptr)
        m_pResources->GetDataPath(datapath);
    // On success the full path lands in "file", which the later steps use to look for the
    // configuration and to create it.
    if (!zeFileManager::InsideFolder(datapath, d.GetConfigName() + ".cfg", file))
    {
        Error(zeText0(
                  "zeConsole::NewZob > refused configuration name, not inside the data folder: ") +
              d.GetConfigName());
        return -1;
    }
    // The new resource is fetched back by its label further down. With a label already in use,
    // that lookup could return the older resource instead.
    if (kind == ZE_ZOB_RESOURCE && m_pResources != nullptr &&
        m_pResources->GetResourceIndex(d.GetLabelName()) >= 0)
    {
        Error(zeText0("Resource already loaded: ") + d.GetLabelName());
        return -1;
    }

    // 2. The object.
    zeZelvanObject* object = nullptr;
    int paramindex = -1;
    if (IsEffectKind(kind))
    {
        // A missing list gives a negative index here. The object is still made, and step 7 then
        // reports the missing list and rolls everything back.
        paramindex = place->GetParamIndex(s_KindParams[kind]);
        d.SetConsoleParamIndex(paramindex);
        // Taken before the creation for two uses: it is the value index of the new effect (with
        // three effects in the list, the new one gets 3), and it shows afterwards whether a failed
        // creation left a slot behind.
        const int before = KindCount(*effects, kind);
        d.SetConsoleValueIndex(before);
        zeEffect* effect = effects->New(d);
        if (effect == nullptr)
        {
            // Only a list that has grown holds an empty slot. Without this test a creation that
            // failed early would cost the last existing effect its place.
            if (KindCount(*effects, kind) > before)
                DropLastSlot(*effects, kind);
        }
        else if (kind == ZE_ZOB_MASTEREFFECT)
        {
            zeMasterEffect* master = dynamic_cast<zeMasterEffect*>(effect);
            // A master effect is handed the console's own effect manager and state, even when it
            // is placed inside a scene.
            if (master != nullptr)
                master->Set(&m_EffectManager, &m_ConsoleState);
        }
        object = effect;
    }
    else if (kind == ZE_ZOB_IODEVICE)
    {
        if (m_pIODeviceManager != nullptr)
        {
            // Its value index names the entry appended below (the device
            // count does not: devices without an entry, or entries whose
            // device failed to load, make the two differ).
            paramindex = place->GetParamIndex("devices");
            // With four entries in the project list the device gets value index 4, the position
            // AddValue will fill later. Without a list the device count serves as a stand-by until
            // step 7 refuses the object.
            object = m_pIODeviceManager->NewIODevice(
                d.GetName(), d.GetConfigName(), d.GetLabelName(), d.GetKeyName(), ZE_ZOB_IODEVICE,
                paramindex,
                paramindex >= 0 ? place->GetValuesCount(paramindex)
                                : static_cast<int>(m_pIODeviceManager->IODevices().Count()),
                true);
        }
    }
    else if (m_pResources != nullptr)
    {
        // Resources always belong to the console.
        paramindex = m_Config.GetParamIndex("resources");
        // The indices go into the copy only, since NewResource is called with -1 for both. The
        // object receives them through SetZobDefinition once it has been found.
        d.SetConsoleParamIndex(paramindex);
        d.SetConsoleValueIndex(paramindex >= 0 ? m_Config.GetValuesCount(paramindex) : 0);
        m_pResources->NewResource(d.GetName(), d.GetConfigName(), d.GetLabelName(), d.GetKeyName(),
                                  -1, -1, true);
        // NewResource's own result is not used. Whether the resource exists is decided by looking
        // it up by its label, and a null object leads to the error in step 3.
        object = m_pResources->GetResource(m_pResources->GetResourceIndex(d.GetLabelName()));
        if (object != nullptr)
            object->SetZobDefinition(d);
    }

    // 3.
    if (object == nullptr)
    {
        Error(zeText0("zeConsole::NewZob Couldn't create effect: ") + d.GetName());
        return -1;
    }

    // What a failure takes back: the object (finished and destroyed) and its
    // project entry.
    bool entryAdded = false;
    // Captures by reference, so it sees entryAdded and the lists as they are when it runs, not as
    // they are here. It may only be called once the object is known to exist. It returns -1 so
    // that a failing step can simply return its result.
    auto rollback = [&]()
    {
        // The entry was appended, so it is the last value of the list. It goes first, while the
        // indices still describe the state after the addition.
        if (entryAdded && HasEntry(*place, paramindex, place->GetValuesCount(paramindex) - 1))
            place->DeleteValue(paramindex, place->GetValuesCount(paramindex) - 1);
        object->Finish();
        if (IsEffectKind(kind))
            effects->RemoveEffect(object->GetZobDefinition().GetZobIndex().GetValueIndex(),
                                  static_cast<zeZelvanObjectType>(kind));
        else if (kind == ZE_ZOB_IODEVICE)
        {
            // The device is looked up by pointer because its value index counts project entries,
            // not positions in this list. The search runs from the end, where a new device is
            // expected.
            zeIODevicesArray& list = m_pIODeviceManager->IODevices();
            for (int i = static_cast<int>(list.Count()) - 1; i >= 0; i--)
                if (list.Get(i) == object)
                {
                    // If the manager declines the removal, the slot is taken out of the list
                    // directly, so the finished object doesn't stay listed.
                    if (!m_pIODeviceManager->RemoveIODevice(i))
                        list.Remove(i);
                    break;
                }
        }
        else
        {
            zeResources& list = m_pResources->Resources();
            for (int i = static_cast<int>(list.Count()) - 1; i >= 0; i--)
                if (list.Get(i) == object)
                {
                    if (!m_pResources->RemoveResource(i))
                        list.Remove(i);
                    break;
                }
        }
        // The reload is needed after a failure too, since the lists may have changed and object
        // ids follow from positions.
        LoadConnections();
        return -1;
    };

    // 4. - 5. The configuration file: created from the object's defaults
    // when missing.
    object->GetConfig().Set(object->GetName(), s_KindClasses[kind]);
    // The object describes its parameters into the configuration's definition. This has to happen
    // before CreateDefault, which writes the defaults from it.
    object->GetDefinition(object->GetConfig().GetConfigDefinition());
    if (!zeFile(file).Exists())
    {
        object->GetConfig().CreateDefault(file);
        // Success is judged by the file being there afterwards, not by a return value.
        if (!zeFile(file).Exists())
        {
            Error("zeConsole::NewZob Couldn't create default configuration");
            return rollback();
        }
    }

    // 6.
    object->GetConfig().UnloadConfig();
    // Handed over before Init, so that the object can reach resources while it initializes.
    object->SetResourceManager(m_pResources);
    // Read once before Init and kept, so the activation done here and the flag written to the
    // project entry agree.
    const bool activate = object->GetZobDefinition().GetActivate();
    // A failed Init is logged but doesn't undo the creation: the object stays, is not activated
    // here, and still gets its project entry. LoadCodes and Activate run only after a successful
    // Init.
    if (object->Init())
    {
        object->GetConfig().Set(object->GetName(), s_KindClasses[kind]);
        if (IsEffectKind(kind))
            static_cast<zeEffect*>(object)->LoadCodes(m_pIODeviceManager);
        if (activate)
            object->Activate();
    }
    else
        Error("zeConsole::NewZob Couldn't initialized effect");

    // 7.
    if (paramindex < 0)
    {
        Error(zeText0("zeConsole::NewZob > the project has no list \"") + s_KindParams[kind] +
              "\"");
        return rollback();
    }
    // The names come from the live object rather than from the definition passed in. A new object
    // starts with preconfig 0.
    zeValue entry = ProjectEntry(object->GetName(), object->GetConfigName(), object->GetLabelName(),
                                 0, activate, object->GetKeyName());
    entryAdded = place->AddValue(paramindex, entry);
    if (entryAdded && kind == ZE_ZOB_IODEVICE)
    {
        // The devices without an entry (the remote-control devices) stay
        // past every entry, so that saving never writes them over this one.
        const int added = place->GetValuesCount(paramindex) - 1;
        zeIODevicesArray& list = m_pIODeviceManager->IODevices();
        for (int i = 0; i < static_cast<int>(list.Count()); i++)
        {
            zeIODevice* device = list.Get(i);
            // The new device already has the index of its own entry. Without this exception it
            // would match the test below and be pushed one past it.
            if (device == nullptr || device == object)
                continue;
            const zeZobIndex index = device->GetZobDefinition().GetZobIndex();
            // Example: with three entries and a remote-control device at index 3, the new entry
            // takes 3 and the remote-control device moves to 4. Devices with a lower index or
            // another list are left alone.
            if (index.GetParamIndex() == paramindex && index.GetValueIndex() >= added)
                device->SetConsoleValueIndex(index.GetValueIndex() + 1);
        }
    }

    // 8. - 9.
    LoadConnections();
    // Read only after the reload, because that is what gives the object its final id. An object
    // whose definition is still invalid then is taken back like any other failure.
    zeZobDefinition result = object->GetZobDefinition();
    if (!result.IsValid())
    {
        Error("zeConsole::NewZob:: Source > ZobDefinition Invalid");
        return rollback();
    }
    zeLogMessage(zeText0("NewZob OK:") + result.ToJSON());
    return 1;
}

int zeConsole::AddChildZob(zeZobDefinition& child, zeZobDefinition& parent)
{
    // The copy keeps the child's definition unchanged for the caller. The parent's id becomes the
    // father id, so NewZob returns -1 unless the parent is a scene or has the id -1.
    zeZobDefinition copy(child);
    copy.SetZelvanFatherId(parent.GetZelvanId());
    return NewZob(copy);
}

// ---- Changing ---------------------------------------------------------------------------

int zeConsole::SetZob(zeZobDefinition& definition)
{
    // 1. - 3.
    zeLogMessage("SetZob");
    // The label is tried first, then the id. A rename brings a label that no object has yet, so it
    // is the id that finds the object in that case.
    zeZelvanObject* object = GetObjectByIdx(GetObjectId(definition.GetLabelName()));
    if (object == nullptr)
        object = GetObjectByIdx(definition.GetZelvanId());
    if (object == nullptr)
    {
        Error("Set Zob, Zob not found, check label name and zelvan id.");
        return -1;
    }
    zeText0 datapath;
    zeText0 file;
    if (m_pResources != nullptr)
        m_pResources->GetDataPath(datapath);
    const zeText0 configname = definition.GetConfigName();
    // An empty name is let through: it skips this check and also step 6, so no file is looked for
    // or written.
    if (configname.Length() > 0 &&
        !zeFileManager::InsideFolder(datapath, configname + ".cfg", file))
    {
        Error(zeText0(
                  "zeConsole::SetZob > refused configuration name, not inside the data folder: ") +
              configname);
        return -1;
    }

    // 4.
    zeZobDefinition changed = object->GetZobDefinition();
    // Starting from the object's current definition keeps its ids, type and console index. Only
    // the label, configuration name, key and activation are taken from the caller.
    changed.SetLabelName(definition.GetLabelName());
    changed.SetConfigName(configname);
    changed.SetKeyName(definition.GetKeyName());
    changed.SetActivate(definition.GetActivate());
    object->SetZobDefinition(changed);

    // 5.
    zeConfig* place = nullptr;
    zeEffectManager* effects = nullptr;
    if (ZobPlace(definition.GetZelvanFatherId(), place, effects))
    {
        const int param = changed.GetZobIndex().GetParamIndex();
        const int value = changed.GetZobIndex().GetValueIndex();
        // An object without a valid position in the list is still changed, but no entry is written
        // for it, as SetValue needs an existing one.
        if (HasEntry(*place, param, value))
        {
            zeValue entry = ProjectEntry(object->GetName(), configname, changed.GetLabelName(), 0,
                                         changed.GetActivate(), changed.GetKeyName());
            place->SetValue(param, value, entry);
        }
    }

    // 6.
    if (configname.Length() > 0)
    {
        // An existing file is left as it is, so naming another object's configuration doesn't
        // replace that file. Only a name without a file gets the object's present settings.
        // SaveConfig reports success with 0, and a failed save is logged without failing the call.
        if (zeFile(file).Exists())
            zeLogMessage("Config exists, overwriting? No is default. Yes not implemented");
        else if (object->GetConfig().SaveConfig(file) != 0)
            Error(zeText0("zeConsole::SetZob > could not save ") + file);
    }

    // 7.
    LoadConnections();
    zeLogMessage("Set Zob ok");
    return 1;
}

// ---- Moving -----------------------------------------------------------------------------

int zeConsole::MoveZob(zeZobDefinition& definition, int position, unsigned relative)
{
    // 1. - 2.
    const int kind = definition.GetType();
    const int from = definition.GetZobIndex().GetValueIndex();
    // Stays 0 when the kind has no list here or there is no device manager. The range test in step
    // 5 then fails, so the helpers below are not reached with a missing manager.
    int n = 0;
    if (kind == ZE_ZOB_RESOURCE)
    {
        Error("Sorry. Changing order of resources is not allowed yet.");
        return -1;
    }
    // The lists below are the project's own: an object inside a scene would
    // move the project's object at its position and leave the scene as it was.
    if (definition.GetZelvanFatherId() != -1 || definition.GetZelvanId() >= 10000)
    {
        Error(zeText0("Sorry. Changing order of objects inside a scene is not allowed yet (") +
              definition.GetLabelName() + ").");
        return -1;
    }
    if (IsEffectKind(kind))
        n = KindCount(m_EffectManager, kind);
    else if (kind == ZE_ZOB_IODEVICE && m_pIODeviceManager != nullptr)
        n = static_cast<int>(m_pIODeviceManager->IODevices().Count());

    // 3. - 4.
    if (relative != 0)
    {
        // Added in 64 bits: an offset from outside may be any int.
        const int64_t target = static_cast<int64_t>(from) + position;
        // With n = 4 and from = 2, an offset of 5 gives 7 and is cut to 3, and an offset of -9
        // gives -7 and is cut to 0. An absolute position is not cut; outside the list it simply
        // moves nothing.
        position = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(target, n - 1)));
    }
    zeLogMessage(zeText0("Moving from ") + IntToStr(from) + " to " + IntToStr(position) + "/" +
                 IntToStr(n));

    // The default branch means devices: any other kind has left the method or has n = 0.
    auto at = [&](int i) -> zeZelvanObject*
    {
        switch (kind)
        {
            case ZE_ZOB_EFFECT:
                return m_EffectManager.Effects().Get(i);
            case ZE_ZOB_PREEFFECT:
                return m_EffectManager.PreEffects().Get(i);
            case ZE_ZOB_POSTEFFECT:
                return m_EffectManager.PostEffects().Get(i);
            case ZE_ZOB_MASTEREFFECT:
                return m_EffectManager.MasterEffects().Get(i);
            default:
                return m_pIODeviceManager->IODevices().Get(i);
        }
    };
    // Puts an object at a position everywhere it is recorded: the manager's list, the console's
    // general object list and the object's own value index. Leaving one out would make later
    // lookups by id or index hit the wrong object. A null object is stored as an empty slot.
    auto store = [&](int i, zeZelvanObject* o)
    {
        switch (kind)
        {
            case ZE_ZOB_EFFECT:
                m_EffectManager.Effects().Set(i, dynamic_cast<zeEffect*>(o));
                break;
            case ZE_ZOB_PREEFFECT:
                m_EffectManager.PreEffects().Set(i, dynamic_cast<zePreEffect*>(o));
                break;
            case ZE_ZOB_POSTEFFECT:
                m_EffectManager.PostEffects().Set(i, dynamic_cast<zePostEffect*>(o));
                break;
            case ZE_ZOB_MASTEREFFECT:
                m_EffectManager.MasterEffects().Set(i, dynamic_cast<zeMasterEffect*>(o));
                break;
            default:
                m_pIODeviceManager->IODevices().Set(i, dynamic_cast<zeIODevice*>(o));
                break;
        }
        m_ZelvanObjects.Set(RelativeToGeneralIndex(i, static_cast<zeZelvanObjectType>(kind)), o);
        if (o != nullptr)
            o->SetConsoleValueIndex(i);
    };

    // 5. - 6.
    if (from >= 0 && from < n && position >= 0 && position < n && position != from)
    {
        const int p = definition.GetZobIndex().GetParamIndex();
        // Held aside before the loop, since the first shift overwrites its slot. Its entry values
        // are copied out just below for the same reason.
        zeZelvanObject* moved = at(from);
        // Without an entry the values fall back to preconfig 0, active and no key. If the list
        // index itself is invalid, only the live objects move.
        const bool movedEntry = HasEntry(m_Config, p, from);
        const int movedPreconfig = movedEntry ? m_Config.GetValue(p, from).GetSubValue(3).Int() : 0;
        const int movedActivate = movedEntry ? m_Config.GetValue(p, from).GetSubValue(4).Int() : 1;
        const zeText0 movedKey =
            movedEntry ? m_Config.GetValue(p, from).GetSubValue(5).Text() : zeText0();

        // Rewrites the entry at i: the object's names, preconfig, activation
        // and key all travel with it.
        auto rewrite = [&](int i, zeZelvanObject* o, const zeText0& name, const zeText0& config,
                           const zeText0& label, int preconfig, int activate, const zeText0& key)
        {
            (void)o;
            if (!HasEntry(m_Config, p, i))
                return;
            zeValue& entry = m_Config.GetValue(p, i);
            // Entries may have fewer than six sub-values, and all six are written below. An entry
            // with three gets "0", "0" and an empty text, so numbers and texts land in the
            // positions ProjectEntry uses.
            while (entry.GetSubValueCount() < 6)
            {
                const int c = entry.GetSubValueCount();
                entry.AddSubValue(zeText0(c == 3 || c == 4 ? "0" : ""),
                                  c == 3 || c == 4 ? ZE_VALUE_NUM : ZE_VALUE_TXT);
            }
            entry.GetSubValue(0).SetText(name);
            entry.GetSubValue(1).SetText(config);
            entry.GetSubValue(2).SetText(label);
            entry.GetSubValue(3).SetInt(preconfig);
            entry.GetSubValue(4).SetInt(activate);
            entry.GetSubValue(5).SetText(key);
        };
        auto shift = [&](int i, int source)
        {
            // Must be read from the source slot before anything is stored, while that slot still
            // holds the neighbour to be moved.
            zeZelvanObject* o = at(source);
            zeText0 name;
            zeText0 config;
            zeText0 label;
            int preconfig = 0;
            int activate = 1;
            zeText0 key;
            if (HasEntry(m_Config, p, source))
            {
                zeValue& old = m_Config.GetValue(p, source);
                name = old.GetSubValue(0).Text();
                config = old.GetSubValue(1).Text();
                label = old.GetSubValue(2).Text();
                preconfig = old.GetSubValue(3).Int();
                activate = old.GetSubValue(4).Int();
                key = old.GetSubValue(5).Text();
            }
            // The live object's names win over those in the entry, which serve only for an empty
            // slot. Preconfig, activation and key come from the entry, so they survive the move.
            if (o != nullptr)
            {
                name = o->GetName();
                config = o->GetConfigName();
                label = o->GetLabelName();
            }
            store(i, o);
            rewrite(i, o, name, config, label, preconfig, activate, key);
        };
        // Each step fills the gap from its neighbour, walking towards the target, so no slot is
        // overwritten before it has been read. Moving 1 to 3 in A B C D gives A C C D, then A C D
        // D, and storing B last gives A C D B. Moving 3 to 1 runs the other way and gives A D B C.
        if (position > from)
            for (int i = from; i < position; i++)
                shift(i, i + 1);
        else
            for (int i = from; i > position; i--)
                shift(i, i - 1);
        // Comes after the loop, when the target slot's old object already has its new place.
        store(position, moved);
        if (moved != nullptr)
            rewrite(position, moved, moved->GetName(), moved->GetConfigName(),
                    moved->GetLabelName(), movedPreconfig, movedActivate, movedKey);
    }

    // 7.
    LoadConnections();
    // Also the result when the position was out of range or unchanged and nothing moved. Only the
    // refusals at the top return -1.
    return 1;
}

// ---- Duplicating ------------------------------------------------------------------------

int zeConsole::DuplicateZob(zeZobDefinition& definition)
{
    if (m_pResources == nullptr)
        return -1;
    zeText0 folder;
    m_pResources->GetDataPath(folder);
    const zeText0 base = definition.GetConfigName();
    zeText0 source;
    if (!zeFileManager::InsideFolder(folder, base + ".cfg", source))
    {
        Error(zeText0("zeConsole::DuplicateZob > refused configuration name, not inside the data "
                      "folder: ") +
              base);
        return -1;
    }

    // The first free name base1, base2, ...
    zeText0 configname;
    zeText0 target;
    // Names are tried in order until one has no file: with fire1.cfg present, a copy of "fire"
    // becomes "fire2".
    for (int n = 1;; n++)
    {
        configname = base + IntToStr(n);
        zeFileManager::InsideFolder(folder, configname + ".cfg", target);
        if (!zeFile(target).Exists())
            break;
    }
    // The copy must exist before NewZob runs, which would otherwise find no file and create one
    // with the plug-in's defaults instead of the source's settings.
    zeFileManager::CopyFile(source, target);

    zeText0 label = definition.GetLabelName();
    // A free label is kept as it is. Otherwise numbers are added to the original label, so "Fire"
    // with "Fire1" also taken becomes "Fire2". This count is separate from the one for the file
    // name, so the two numbers may differ.
    if (LabelNameExists(label))
        for (int n = 1;; n++)
            if (!LabelNameExists(definition.GetLabelName() + IntToStr(n)))
            {
                label = definition.GetLabelName() + IntToStr(n);
                break;
            }

    // Kind, plug-in, key and father id carry over, so the duplicate lands in the same project or
    // scene as its source. The console index in the copy doesn't matter for an effect, as NewZob
    // sets it anew.
    zeZobDefinition copy(definition);
    copy.SetConfigName(configname);
    copy.SetLabelName(label);
    return NewZob(copy);
}

// ---- Removing ---------------------------------------------------------------------------

int zeConsole::DeleteZob(zeZobDefinition& definition)
{
    // 1. - 3.
    zeZelvanObject* object = GetObjectByIdx(definition.GetZelvanId());
    zeConfig* place = nullptr;
    zeEffectManager* effects = nullptr;
    // Nothing is removed when the object is unknown, is the console itself, has an id up to 99 or
    // has no valid place. The null test stands first because the others use the object. The result
    // is 1 here as well, so it doesn't tell the caller whether something was deleted.
    if (object == nullptr || object == this || object->GetId() <= 99 ||
        !ZobPlace(definition.GetZelvanFatherId(), place, effects))
        return 1;
    // The position comes from the live object, while the list index is taken from the caller's
    // definition first and from the object only if that is negative.
    const int valueindex = object->GetZobDefinition().GetZobIndex().GetValueIndex();
    int paramindex = definition.GetZobIndex().GetParamIndex();
    if (paramindex < 0)
        paramindex = object->GetZobDefinition().GetZobIndex().GetParamIndex();
    // A scene's children carry no list index: their entry is in the scene's
    // list of their kind.
    if (paramindex < 0 && IsEffectKind(object->GetType()))
        paramindex = place->GetParamIndex(s_KindParams[object->GetType()]);
    // Lets EntryOf check that the entry at the value index belongs to this object before it is
    // deleted.
    const zeText0 label = object->GetLabelName();

    // 4.
    const bool initialized = m_bInitialized;
    // Cleared while objects and lists are out of step. The earlier value is put back before the
    // reload rather than a plain true, so a console that was not initialized stays that way.
    m_bInitialized = false;

    // 5.
    const int kind = object->GetType();
    // An object without a position is not removed; only the connections are reloaded.
    if (valueindex >= 0)
    {
        if (IsEffectKind(kind))
        {
            // The entry is located first, but deleted only once the manager has really removed the
            // effect. Otherwise the project would lose the entry of an effect that still exists.
            const int entry = EntryOf(*place, paramindex, valueindex, label);
            object->Finish();
            if (effects->RemoveEffect(valueindex, static_cast<zeZelvanObjectType>(kind)) &&
                entry >= 0)
                place->DeleteValue(paramindex, entry);
        }
        else if (kind == ZE_ZOB_IODEVICE && m_pIODeviceManager != nullptr)
        {
            zeIODevicesArray& list = m_pIODeviceManager->IODevices();
            int at = -1;
            // Searched by pointer, since the list position and the value index can differ when
            // some devices have no entry.
            for (int i = 0; i < static_cast<int>(list.Count()) && at < 0; i++)
                if (list.Get(i) == object)
                    at = i;
            if (at >= 0)
            {
                const int entry = EntryOf(m_Config, paramindex, valueindex, label);
                // Its threads and sockets stop before it goes.
                object->Finish();
                if (!m_pIODeviceManager->RemoveIODevice(at))
                    list.Remove(at);
                if (entry >= 0)
                    m_Config.DeleteValue(paramindex, entry);
                // Closes the gap in the indices, the reverse of the shift in NewZob. After
                // removing index 2, devices at 3 and 4 become 2 and 3, and one at 1 stays. Devices
                // without an entry move down too, so they remain just past the last entry.
                for (int i = 0; i < static_cast<int>(list.Count()); i++)
                {
                    zeIODevice* device = list.Get(i);
                    if (device == nullptr)
                        continue;
                    const int v = device->GetZobDefinition().GetZobIndex().GetValueIndex();
                    if (v > valueindex)
                        device->SetConsoleValueIndex(v - 1);
                }
            }
        }
        else if (kind == ZE_ZOB_RESOURCE && m_pResources != nullptr)
        {
            // The resource itself, wherever the managers put it in the list.
            zeResources& list = m_pResources->Resources();
            int at = -1;
            for (int i = 0; i < static_cast<int>(list.Count()) && at < 0; i++)
                if (list.Get(i) == object)
                    at = i;
            const int entry = EntryOf(m_Config, paramindex, valueindex, label);
            // Only what a plug-in made goes; the built-in managers stay.
            bool fromPlugin = false;
            zeResourcePluginsArray& plugins = m_pResources->ResourcePlugins();
            for (int p = 0; p < static_cast<int>(plugins.Count()) && !fromPlugin; p++)
                fromPlugin = plugins.Get(p) != nullptr && plugins.Get(p)->Holds(list.Get(at));
            if (at >= 0 && fromPlugin)
            {
                object->Finish();
                // The entry and the other indices are touched only if the removal succeeded, so a
                // resource that stays keeps its entry.
                if (m_pResources->RemoveResource(at))
                {
                    if (entry >= 0)
                        m_Config.DeleteValue(paramindex, entry);
                    for (int i = 0; i < static_cast<int>(list.Count()); i++)
                    {
                        zeResource* resource = list.Get(i);
                        if (resource == nullptr)
                            continue;
                        // Only resources of the same project list move down by one. One that
                        // carries another list index is not counted in this list and keeps its
                        // value.
                        const zeZobIndex index = resource->GetZobDefinition().GetZobIndex();
                        if (index.GetParamIndex() == paramindex &&
                            index.GetValueIndex() > valueindex)
                            resource->SetConsoleValueIndex(index.GetValueIndex() - 1);
                    }
                }
            }
        }
    }

    // 6.
    m_bInitialized = initialized;
    // Runs for every object that passed the checks at the top, even if it was not removed, and
    // only after the initialized flag is back.
    LoadConnections();
    return 1;
}
