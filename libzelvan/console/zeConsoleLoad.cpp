// The console's loaders and unloaders of the project's objects, and the
// remote-control devices it adds.
#include <algorithm>

#include "config/zeConfig.h"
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

namespace
{

// The log texts of one loader.
struct LoaderTexts
{
    const char* start;
    const char* count;
    const char* closing;
    const char* missing;
    const char* failure;
};

const LoaderTexts s_DeviceTexts = {nullptr, nullptr, "zeConsole::LoadIODevices > IODevices loaded.",
                                   "zeConsole::LoadIODevices > Error: Config File doesn't exist : ",
                                   "zeConsole::LoadIODevices > Couldn't create the device:"};
const LoaderTexts s_PreTexts = {"zeConsole::LoadPreEffects > Loading PreEffects configs...",
                                "zeConsole::LoadPreEffects > Pre-Effects number: ",
                                "zeConsole::LoadPreEffects > Pre-Effects loaded !",
                                "zeConsole::LoadPreEffects > Error: Config File doesn't exist : ",
                                "zeConsole::LoadPreEffects > Couldn't load specific Pre-Effect:"};
const LoaderTexts s_PostTexts = {
    "zeConsole::LoadPostEffects > Loading PostEffects configs...",
    "zeConsole::LoadPostEffects > Post Effects number: ",
    "zeConsole::LoadPostEffects > Post Effects loaded !",
    "zeConsole::LoadPostEffects > Error: Config File doesn't exist : ",
    "zeConsole::LoadPostEffects > Couldn't load specific Post Effect:"};
const LoaderTexts s_EffectTexts = {
    "zeConsole::LoadEffects > Loading Effects configs...",
    "zeConsole::LoadEffects > Effects number: ", "zeConsole::LoadEffects > Effects loaded !",
    "zeConsole::LoadEffects > Error: Config File doesn't exist : ", nullptr};
const LoaderTexts s_MasterTexts = {
    "zeConsole::LoadMasterEffects > Loading MasterEffects configs...",
    "zeConsole::LoadMasterEffects > Master Effects number: ",
    "zeConsole::LoadMasterEffects > Master-Effects loaded.",
    "zeConsole::LoadMasterEffects > Error: Config File doesn't exist : ",
    "zeConsole::LoadMasterEffects > Couldn't load specific Master-Effect:"};
const LoaderTexts s_ObjectTexts = {
    "zeConsole::LoadObjects > Loading Object configs...",
    "zeConsole::LoadObjects > Objects number: ", "zeConsole::LoadObjects > Effects loaded !",
    "zeConsole::LoadObjects > Error: Config File doesn't exist : ", nullptr};

// Which loader runs the entry loop.
enum class Loader
{
    Devices,
    Pre,
    Post,
    Effects,
    Master,
    Objects
};

const LoaderTexts& TextsOf(Loader loader)
{
    switch (loader)
    {
        case Loader::Devices:
            return s_DeviceTexts;
        case Loader::Pre:
            return s_PreTexts;
        case Loader::Post:
            return s_PostTexts;
        case Loader::Effects:
            return s_EffectTexts;
        case Loader::Master:
            return s_MasterTexts;
        default:
            return s_ObjectTexts;
    }
}

} // namespace

zeText0 zeConsole::ConfigFilePath(const zeText0& configname)
{
    zeText0 folder;
    if (m_pResources != nullptr)
        m_pResources->GetDataPath(folder);
    zeText0 path;
    if (zeFileManager::InsideFolder(folder, configname + ".cfg", path))
        return path;
    zeLogError(zeText0("zeConsole::ConfigFilePath > refused, not inside the data folder: ") +
               configname + ".cfg");
    return zeText0();
}

void zeConsole::LoadList(zeZelvanObjectType kind, const zeText0& paramname)
{
    Loader loader = Loader::Objects;
    if (kind == ZE_ZOB_IODEVICE)
        loader = Loader::Devices;
    else if (kind == ZE_ZOB_PREEFFECT)
        loader = Loader::Pre;
    else if (kind == ZE_ZOB_POSTEFFECT)
        loader = Loader::Post;
    else if (kind == ZE_ZOB_EFFECT)
        loader = Loader::Effects;
    else if (kind == ZE_ZOB_MASTEREFFECT)
        loader = Loader::Master;
    // Any other kind: LoadObjects, every entry handed to the effect manager
    // as an effect.
    const LoaderTexts& texts = TextsOf(loader);

    // 1.
    const int index = m_Config.GetParamIndex(paramname);
    m_Config.SetCurrentParamIndex(index);
    const int count = index >= 0 ? m_Config.GetValuesCount(index) : 0;

    // 2.
    if (loader != Loader::Devices)
    {
        zeLogMessage(texts.start);
        zeLogMessage(zeText0(texts.count) + IntToStr(count));
    }

    // 3.
    bool activation = true;
    zeText0 key;
    if (count > 0)
        m_Config.FirstValue();

    // 4.
    for (int i = 0; i < count; i++)
    {
        // Draw step.
        const bool draw = loader == Loader::Effects || loader == Loader::Objects ||
                          (loader == Loader::Pre && m_iErasePreEffect != -1) ||
                          (loader == Loader::Post && m_iDebugPostEffect != -1);
        if (draw)
            Draw();

        zeValue& value = m_Config.GetParam(index).GetValue(i);
        const zeText0 name = value.GetSubValue(0).Text();
        const zeText0 configname = value.GetSubValue(1).Text();
        const zeText0 label = value.GetSubValue(2).Text();
        if (value.GetSubValueCount() > 5)
            key = value.GetSubValue(5).Text();
        if (value.GetSubValueCount() > 3)
            activation = value.GetSubValue(4).Int() > 0;

        // A refused name (logged) is taken as a missing file.
        const zeText0 path = ConfigFilePath(configname);
        if (path.Length() == 0 || !zeFile(path).Exists())
        {
            if (path.Length() > 0)
                zeLogError(zeText0(texts.missing) + path);
            // The entry keeps its slot, so that the entries after it keep
            // the positions that their console indexes name.
            switch (loader)
            {
                case Loader::Pre:
                    m_EffectManager.PreEffects().Add(nullptr);
                    m_EffectManager.AllEffects().Add(nullptr);
                    break;
                case Loader::Post:
                    m_EffectManager.PostEffects().Add(nullptr);
                    m_EffectManager.AllEffects().Add(nullptr);
                    break;
                case Loader::Effects:
                case Loader::Objects:
                    m_EffectManager.Effects().Add(nullptr);
                    m_EffectManager.AllEffects().Add(nullptr);
                    break;
                case Loader::Master:
                    m_EffectManager.MasterEffects().Add(nullptr);
                    m_EffectManager.AllEffects().Add(nullptr);
                    break;
                default:
                    break;
            }
            m_Config.NextValue();
            continue;
        }

        if (loader == Loader::Devices)
        {
            zeZelvanObject* device =
                m_pIODeviceManager != nullptr
                    ? m_pIODeviceManager->NewIODevice(name, configname, label, key, ZE_ZOB_IODEVICE,
                                                      index, i, activation)
                    : nullptr;
            if (device != nullptr)
            {
                m_ZelvanObjects.Add(device);
                device->SetResourceManager(m_pResources);
                device->Init();
                if (activation)
                    device->Activate();
            }
            else
                zeLogError(zeText0(texts.failure) + name);
            m_Config.NextValue();
            continue;
        }

        if ((loader == Loader::Effects || loader == Loader::Objects) && name == "nil")
        {
            // An empty slot.
            m_EffectManager.Effects().Add(nullptr);
            m_EffectManager.AllEffects().Add(nullptr);
            m_ZelvanObjects.Add(nullptr);
            m_Config.NextValue();
            continue;
        }

        const zeZelvanObjectType created =
            loader == Loader::Objects ? ZE_ZOB_EFFECT : static_cast<zeZelvanObjectType>(kind);
        zeEffect* effect =
            m_EffectManager.NewEffect(name, configname, label, key, created, index, i, activation);
        if (loader == Loader::Effects)
            zeLogMessage(zeText0("zeConsole::LoadingEffect > ") + path);
        else if (loader == Loader::Objects)
            zeLogMessage(zeText0("zeConsole::LoadObjects > ") + path);

        if (effect == nullptr)
        {
            if (texts.failure != nullptr)
                zeLogError(zeText0(texts.failure) + name);
            m_Config.NextValue();
            continue;
        }
        m_ZelvanObjects.Add(effect);

        const int position = effect->GetZobDefinition().GetZobIndex().GetValueIndex();
        if (loader == Loader::Pre && effect->GetName() == "erase")
        {
            m_iErasePreEffect = position;
            if (effect->Init())
            {
                zeLogMessage("zeConsole::LoadPreEffects > Erase initialized");
                ApplyProjectEntry(effect, true);
            }
        }
        else if (loader == Loader::Post && effect->GetName() == "debug")
        {
            m_iDebugPostEffect = position;
            effect->Init();
            effect->Activate();
        }
        else if (loader == Loader::Master)
        {
            effect->SetResourceManager(m_pResources);
            zeMasterEffect* master = dynamic_cast<zeMasterEffect*>(effect);
            if (master != nullptr)
                master->Set(&m_EffectManager, &m_ConsoleState);
            if (effect->GetName() == "lantern")
            {
                m_iLanternMasterEffect = position;
                effect->Init();
                effect->Activate();
            }
        }
        m_Config.NextValue();
    }

    // 5.
    zeLogMessage(texts.closing);
}

namespace
{
void TellTouchLoops(zeIODevicesArray& devices);
} // namespace

void zeConsole::LoadIODevices()
{
    if (m_pIODeviceManager != nullptr)
        m_pIODeviceManager->Init();
    LoadList(ZE_ZOB_IODEVICE, "devices");
    AddZelvanAPIDevices();
    if (m_pIODeviceManager != nullptr)
        TellTouchLoops(m_pIODeviceManager->IODevices());
}

void zeConsole::LoadPreEffects()
{
    LoadList(ZE_ZOB_PREEFFECT, "preeffect");
}

void zeConsole::LoadPostEffects()
{
    LoadList(ZE_ZOB_POSTEFFECT, "posteffect");
}

void zeConsole::LoadEffects()
{
    LoadList(ZE_ZOB_EFFECT, "effect");
}

void zeConsole::LoadMasterEffects()
{
    LoadList(ZE_ZOB_MASTEREFFECT, "mastereffect");
}

void zeConsole::LoadObjects(zeZelvanObjectType type)
{
    if (static_cast<int>(type) == -1)
    {
        for (int k = 0; k <= 6; k++)
            LoadObjects(static_cast<zeZelvanObjectType>(k));
        return;
    }
    // Run as the effect loader on the list named for the kind.
    LoadList(ZE_ZOB_UNDEFINED, zeZobDefinition::GetTypeToName(type));
}

void zeConsole::LoadResources()
{
    zeParam& param = m_Config.GetParam(zeText0("resources"));
    const int index = m_Config.GetParamIndex("resources");
    bool activation = true;
    zeText0 key;
    if (m_pResources != nullptr && index >= 0)
    {
        param.FirstValue();
        for (int i = 0; i < param.GetValuesCount(); i++)
        {
            zeValue& value = param.GetValue(i);
            const zeText0 name = value.GetSubValue(0).Text();
            const zeText0 configname = value.GetSubValue(1).Text();
            const zeText0 label = value.GetSubValue(2).Text();
            if (value.GetSubValueCount() > 5)
                key = value.GetSubValue(5).Text();
            if (value.GetSubValueCount() > 3)
                activation = value.GetSubValue(4).Int() > 0;

            const int existing = m_pResources->GetResourceIndex(label);
            if (existing >= 0 && m_pResources->GetResource(existing) != nullptr)
            {
                zeLogMessage(
                    zeText0("zeConsole::LoadResources > Already loaded plugin resource: ") + name);
                param.NextValue();
                continue;
            }
            zeResource* resource =
                m_pResources->NewResource(name, configname, label, key, index, i, activation);
            if (resource != nullptr)
            {
                resource->SetConfigName(configname);
                resource->SetLabelName(label);
                resource->SetResourceManager(m_pResources);
                if (resource->Init())
                {
                    if (activation)
                        resource->Activate();
                    else
                        resource->Deactivate();
                    zeLogMessage(zeText0("zeConsole::LoadResources > Loaded plugin resource: ") +
                                 name);
                }
                else
                    zeLogError(
                        zeText0("zeConsole::LoadResources > Error: Loading plugin resource: ") +
                        name);
            }
            param.NextValue();
        }
    }

    if (m_pResources != nullptr)
    {
        zeResources& list = m_pResources->Resources();
        for (int i = 0; i < static_cast<int>(list.Count()); i++)
            if (list.Get(i) != nullptr)
                m_ZelvanObjects.Add(list.Get(i));
    }
    zeLogMessage("zeConsole::LoadResources > Resources Plugin loaded !");
}

// ---- Remote-control devices ------------------------------------------------------

namespace
{

const char* const s_Loopback = "127.0.0.1";
const int s_ApiInPort = 3334;
const int s_ApiOutPort = 3335;

// Writes the configuration file of a remote-control device that the console
// adds: the parameters the device declares with their defaults, its host on
// the loopback address (the receiver listens there, the sender replies
// there) and the channel's port. Nothing when the file cannot be written.
void WriteApiDeviceConfig(zeZelvanObject* device, const zeText0& path, bool receiver)
{
    zeConfig defaults;
    zeConfigDefinition* definition = device->GetDefinition(defaults.GetConfigDefinition());
    const zeText0 port = IntToStr(receiver ? s_ApiInPort : s_ApiOutPort);

    zeValue hosts(zeText0(s_Loopback), ZE_VALUE_TXT);
    if (!receiver)
        hosts = zeValue(zeText0(s_Loopback), zeText0("TXT"), port, zeText0("INT"));
    if (!definition->Exists("hosts"))
        definition->Add("hosts", ZE_PARAM_TEXT, -1, hosts, "");
    else
    {
        zeValue& declared = definition->GetParamDefinition("hosts").GetDefaultValue();
        if (declared.GetSubValueCount() == 0)
            declared = hosts;
        else
            declared.GetSubValue(0).SetText(s_Loopback);
    }
    if (!definition->Exists("port"))
        definition->Add("port", ZE_PARAM_NUM, -1, zeValue(port, ZE_VALUE_INT), "");

    defaults.CreateDefault(path);
}

// Whether a receiver listening on the address `listens` hears datagrams sent
// to `to`: the same address, a receiver on every address, or both names of
// this machine's loopback.
bool Hears(zeText0 listens, zeText0 to)
{
    listens.Trim();
    to.Trim();
    const auto local = [](const zeText0& host)
    { return host == s_Loopback || host == "localhost"; };
    return listens == to || listens == "0.0.0.0" || (local(listens) && local(to));
}

// Tells every sender of remote-control replies that sends them where a
// receiver runs requests: a reply is also a request ("valueget" among them),
// so each would be run and answered again without end.
void TellReplyLoops(zeIODevicesArray& devices)
{
    for (int r = 0; r < static_cast<int>(devices.Count()); r++)
    {
        zeIODevice* receiver = devices.Get(r);
        if (receiver == nullptr || receiver->GetName() != "oscreceiver" ||
            receiver->GetConfig().Int(zeText0("process_zelvan_api")) == 0)
            continue;
        const zeText0 listens = receiver->GetConfig().Text(zeText0("hosts"));
        const int port = receiver->GetConfig().Int(zeText0("port"));
        for (int s = 0; s < static_cast<int>(devices.Count()); s++)
        {
            zeIODevice* sender = devices.Get(s);
            if (sender == nullptr || sender->GetName() != "oscsender" ||
                sender->GetConfig().Int(zeText0("send_zelvan_api")) == 0)
                continue;
            zeConfig& config = sender->GetConfig();
            const int hostsParam = config.GetParamIndex("hosts");
            if (hostsParam < 0)
                continue;
            zeParam& hosts = config.GetParam(hostsParam);
            for (int v = 0; v < hosts.GetValuesCount(); v++)
            {
                zeValue& host = hosts.GetValue(v);
                if (host.GetSubValueCount() < 2 || host.GetSubValue(1).Int() != port ||
                    !Hears(listens, host.GetSubValue(0).Text()))
                    continue;
                zeLogWarning(zeText0("zeConsole::AddZelvanAPIDevices > ") + sender->GetLabelName() +
                             " sends the remote-control replies to " + host.GetSubValue(0).Text() +
                             ":" + IntToStr(port) + ", where " + receiver->GetLabelName() +
                             " runs requests: every reply would come back as a request and be "
                             "answered again without end");
            }
        }
    }
}

// Tells every TUIO sender that sends where a TUIO receiver of the same
// project listens: the sender forwards the touches the receiver makes, which
// would come back as another sender's cursors, be forwarded again and
// multiply every frame.
void TellTouchLoops(zeIODevicesArray& devices)
{
    for (int r = 0; r < static_cast<int>(devices.Count()); r++)
    {
        zeIODevice* receiver = devices.Get(r);
        if (receiver == nullptr || receiver->GetName() != "tuioreceiver")
            continue;
        // The receiver listens on loopback unless its host is set.
        zeText0 listens = receiver->GetConfig().Text(zeText0("host"));
        listens.Trim();
        if (listens.Length() == 0 || listens == "INVALID")
            listens = s_Loopback;
        const int port = receiver->GetConfig().Int(zeText0("port"));
        for (int s = 0; s < static_cast<int>(devices.Count()); s++)
        {
            zeIODevice* sender = devices.Get(s);
            if (sender == nullptr || sender->GetName() != "tuiosender" ||
                sender->GetConfig().Int(zeText0("port")) != port)
                continue;
            const zeText0 to = sender->GetConfig().Text(zeText0("host"));
            if (!Hears(listens, to))
                continue;
            zeLogWarning(zeText0("zeConsole::LoadIODevices > ") + sender->GetLabelName() +
                         " sends its touches to " + to + ":" + IntToStr(port) + ", where " +
                         receiver->GetLabelName() +
                         " receives TUIO: every touch would come back as another sender's "
                         "and be sent again, more every frame");
        }
    }
}

} // namespace

void zeConsole::AddZelvanAPIDevices()
{
    bool receiverFound = false;
    bool senderFound = false;
    if (m_pIODeviceManager != nullptr)
    {
        zeIODevicesArray& devices = m_pIODeviceManager->IODevices();
        for (int i = 0; i < static_cast<int>(devices.Count()) && !(receiverFound && senderFound);
             i++)
        {
            zeIODevice* device = devices.Get(i);
            if (device == nullptr)
                continue;
            zeConfig& config = device->GetConfig();
            if (device->GetName() == "oscreceiver")
            {
                if (config.Text(zeText0("hosts")) == s_Loopback &&
                    config.Int(zeText0("port")) == s_ApiInPort)
                    receiverFound = true;
                else if (device->GetLabelName() == "zelvanapioscin")
                    receiverFound = true;
            }
            else if (device->GetName() == "oscsender")
            {
                if (config.Text(zeText0("hosts")) == s_Loopback &&
                    config.GetValue(zeText0("hosts"), -1).GetSubValue(1).Int() == s_ApiOutPort)
                    senderFound = true;
                else if (device->GetLabelName() == "zelvanapioscout")
                    senderFound = true;
            }
        }
    }
    if (m_pIODeviceManager == nullptr)
        return;

    struct ApiDevice
    {
        bool found;
        const char* name;
        const char* configname;
        bool receiver;
    };
    const ApiDevice wanted[] = {{receiverFound, "oscreceiver", "zelvanapioscin", true},
                                {senderFound, "oscsender", "zelvanapioscout", false}};
    // The devices made here have no project entry: their value indexes start
    // past every entry of "devices". A project device that failed to load
    // leaves the list shorter than the entries, so the device count alone
    // would name an entry that Save then writes over.
    const int devicesParam = m_Config.GetParamIndex("devices");
    int nextValueIndex = static_cast<int>(m_pIODeviceManager->IODevices().Count());
    if (devicesParam >= 0)
        nextValueIndex = std::max(nextValueIndex, m_Config.GetValuesCount(devicesParam));
    zeZobDefinition definition;
    for (const ApiDevice& api : wanted)
    {
        if (api.found)
            continue;
        definition.SetConfigName(api.configname);
        definition.SetLabelName(api.configname);
        definition.SetName(api.name);
        definition.SetConsoleParamIndex(devicesParam);
        definition.SetConsoleValueIndex(nextValueIndex);
        zeZelvanObject* device = m_pIODeviceManager->NewIODevice(
            definition.GetName(), definition.GetConfigName(), definition.GetLabelName(),
            definition.GetKeyName(), ZE_ZOB_IODEVICE, definition.GetZobIndex().GetParamIndex(),
            definition.GetZobIndex().GetValueIndex(), true);
        if (device == nullptr)
        {
            zeLogError(zeText0("zeConsole::LoadIODevices > Couldn't create the device:") +
                       api.configname);
            continue;
        }
        nextValueIndex++;
        m_ZelvanObjects.Add(device);
        zeFile file(ConfigFilePath(api.configname));
        if (!file.Exists())
            WriteApiDeviceConfig(device, file.GetCompletePath(), api.receiver);
        device->SetResourceManager(m_pResources);
        device->Init();
        device->Activate();
    }
    TellReplyLoops(m_pIODeviceManager->IODevices());
}

// ---- Unloaders ---------------------------------------------------------------------

namespace
{

// Takes every entry of one effect kind's list out: objects through the
// effect manager, empty slots directly.
template <class List>
void UnloadKind(zeEffectManager& manager, List& list, zeZelvanObjectType kind)
{
    while (list.Count() > 0)
    {
        if (list.Get(0) != nullptr)
            manager.RemoveEffect(0, kind);
        else
            list.Remove(0);
    }
}

} // namespace

void zeConsole::UnloadEffects()
{
    UnloadKind(m_EffectManager, m_EffectManager.Effects(), ZE_ZOB_EFFECT);
}

void zeConsole::UnloadPreEffects()
{
    UnloadKind(m_EffectManager, m_EffectManager.PreEffects(), ZE_ZOB_PREEFFECT);
}

void zeConsole::UnloadPostEffects()
{
    UnloadKind(m_EffectManager, m_EffectManager.PostEffects(), ZE_ZOB_POSTEFFECT);
}

void zeConsole::UnloadMasterEffects()
{
    UnloadKind(m_EffectManager, m_EffectManager.MasterEffects(), ZE_ZOB_MASTEREFFECT);
}

void zeConsole::UnloadIODevices()
{
    if (m_pIODeviceManager == nullptr)
        return;
    zeIODevicesArray& list = m_pIODeviceManager->IODevices();
    while (list.Count() > 0)
    {
        zeIODevice* device = list.Get(0);
        if (device == nullptr)
        {
            list.Remove(0);
            continue;
        }
        // The device stops its work (threads, sockets) before it goes.
        device->Finish();
        if (!m_pIODeviceManager->RemoveIODevice(0))
            list.Remove(0);
    }
}

void zeConsole::UnloadResources()
{
    if (m_pResources == nullptr)
        return;
    zeResources& list = m_pResources->Resources();
    for (int i = static_cast<int>(list.Count()) - 1; i >= 0; i--)
    {
        zeResource* resource = list.Get(i);
        if (resource == nullptr)
            continue;
        // Only what a plug-in made leaves here; its work stops first. The
        // built-in managers stay for the resource manager's own Finish.
        bool fromPlugin = false;
        zeResourcePluginsArray& plugins = m_pResources->ResourcePlugins();
        for (int p = 0; p < static_cast<int>(plugins.Count()) && !fromPlugin; p++)
            fromPlugin = plugins.Get(p) != nullptr && plugins.Get(p)->Holds(resource);
        if (fromPlugin)
            resource->Finish();
        m_pResources->RemoveResource(i);
    }
}
