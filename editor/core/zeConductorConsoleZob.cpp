// The editor's console: object lookup, descriptor queries, parameter and
// value operations, and object creation and management on the running
// project (through the library console's editing operations).
#include "zeConductorConsole.h"

#include <filesystem>
#include <string>

#include <wx/msgdlg.h>
#include <wx/window.h>

#include "config/zeParam.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResource.h"
#include "resources/zeResourceManager.h"
#include "zeConductorCore.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"

namespace
{

bool IsEffectKind(int type)
{
    return type >= ZE_ZOB_EFFECT && type <= ZE_ZOB_MASTEREFFECT;
}

// The effect behind an object of an effect kind; null for any other object.
zeEffect* EffectOf(zeZelvanObject* object, int type)
{
    return object != nullptr && IsEffectKind(type) ? dynamic_cast<zeEffect*>(object) : nullptr;
}

// The descriptor's states become the effect's live state.
void TakeEffectState(zeZobDescriptor& zob, zeEffect& effect)
{
    zob.m_EffectState = effect.GetEffectState();
    zob.m_ZobState = effect.GetEffectState();
}

// Whether the index names one of the parameter's values (or, with current,
// is -1 for the current one). An index that names no value, one held since a
// deletion, would land on the current value: the refusal is logged.
bool NamesValue(zeConductorConsole& console, const char* operation, const zeParam& param, int index,
                bool current)
{
    if (index >= (current ? -1 : 0) && index < param.GetValuesCount())
        return true;
    console.LogError(zeText0("zeConductorConsole::") + operation + " > no value at index " +
                     IntToStr(index) + " of " + param.GetParamDefinition().GetName() + " (" +
                     IntToStr(param.GetValuesCount()) + " values)");
    return false;
}

// Whether two values are written alike: the same sub-values, each of the
// same type, code, attribute, range and text.
bool SameValue(const zeValue& a, const zeValue& b)
{
    if (a.GetSubValueCount() != b.GetSubValueCount())
        return false;
    for (int i = 0; i < a.GetSubValueCount(); i++)
    {
        const zeValueBase& x = a.GetSubValue(i);
        const zeValueBase& y = b.GetSubValue(i);
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        x.GetRange(&xmin, &xmax);
        y.GetRange(&ymin, &ymax);
        if (x.GetType() != y.GetType() || x.GetCodeName() != y.GetCodeName() ||
            x.GetAttribute() != y.GetAttribute() || xmin != ymin || xmax != ymax ||
            x.ToText() != y.ToText())
            return false;
    }
    return true;
}

// The library console answers 1 when it did the work.
int Status(int result)
{
    return result == 1 ? ZE_CONDUCTOR_STATUS_OK : ZE_CONDUCTOR_STATUS_ERROR;
}

} // namespace

// Stops the loop timer for the scope of an edit and starts it again after.
class zeConductorEditScope
{
public:
    explicit zeConductorEditScope(wxTimer& timer) : m_Timer(timer) { m_Timer.Stop(); }
    ~zeConductorEditScope()
    {
        if (m_Timer.GetOwner() != nullptr)
            m_Timer.Start(zeConductorConsole::TIMER_PERIOD_MS, wxTIMER_CONTINUOUS);
    }

private:
    wxTimer& m_Timer;
};

// ---- Lookup ----------------------------------------------------------------------------

zeZelvanObject* zeConductorConsole::FindObject(const zeZobDescriptor& zob, bool renaming)
{
    const zeZobDefinition& d = zob.m_ZobDefinition;
    const int valueIndex = d.GetZobIndex().GetValueIndex();
    int id = d.GetZelvanId();
    if (id == -1)
        id = GetObjectId(d.GetLabelName());
    zeZelvanObject* object = nullptr;
    bool placed = false;
    switch (d.GetType())
    {
        case ZE_ZOB_IODEVICE:
            placed = valueIndex >= 0;
            if (placed && GetIODeviceManager() != nullptr)
                object = GetIODeviceManager()->IODevices().Get(valueIndex);
            break;
        case ZE_ZOB_RESOURCE:
            if (GetResourceMan() != nullptr)
                object = GetResourceMan()->GetResource(
                    GetResourceMan()->GetResourceIndex(d.GetLabelName()));
            break;
        case ZE_ZOB_CONSOLE:
            object = this;
            break;
        case ZE_ZOB_EFFECT:
        case ZE_ZOB_PREEFFECT:
        case ZE_ZOB_POSTEFFECT:
        case ZE_ZOB_MASTEREFFECT:
            placed = id != 0;
            if (placed)
                object = GetObjectByIdx(id);
            break;
        default:
            break;
    }
    // Ids and device positions follow the objects' places: another object
    // added, deleted or moved before this one gives it another. The object
    // at the place is this one while it keeps the label or the
    // configuration file; else this one is the object of both the label and
    // the file, wherever it is now. A label alone never binds another
    // object that took it over. A descriptor without a place (a negative
    // position, id 0) names nothing.
    if (!placed || (object != nullptr && (object->GetLabelName() == d.GetLabelName() ||
                                          object->GetConfigName() == d.GetConfigName())))
        return object;
    for (zeZelvanObjects* list : {&m_ZelvanObjects, &m_SceneObjects})
        for (int i = 0; i < static_cast<int>(list->Count()); i++)
        {
            zeZelvanObject* moved = list->Get(i);
            if (moved != nullptr && moved->GetZobDefinition().GetType() == d.GetType() &&
                moved->GetLabelName() == d.GetLabelName() &&
                moved->GetConfigName() == d.GetConfigName())
                return moved;
        }
    // A descriptor that renames the object (label and file at once) names
    // it by its place alone.
    return renaming ? object : nullptr;
}

zeZelvanObject* zeConductorConsole::GetObject(const zeZobDescriptor& zob)
{
    return LookUp(zob, false);
}

zeZelvanObject* zeConductorConsole::LookUp(const zeZobDescriptor& zob, bool renaming)
{
    const zeZobDefinition& d = zob.m_ZobDefinition;
    // A descriptor kept from another project names none of this one's
    // objects, whatever its ids and positions are here. One that names no
    // project (a dialog's) is looked up as it is.
    const zeText0& from = zob.m_ProjectDescriptor.m_FullPath;
    if (from.Length() > 0 && from != m_ProjectDescriptor.m_FullPath)
    {
        LogError(zeText0("zeConductorConsole::GetObject > ") + d.GetLabelName() +
                 " belongs to another project: " + from);
        return nullptr;
    }
    zeZelvanObject* object = FindObject(zob, renaming);
    if (object == nullptr)
        LogError(zeText0("zeConductorConsole::GetObject pZOB is NULL > idx = ") +
                 IntToStr(d.GetZobIndex().GetValueIndex()) + " Label:" + d.GetLabelName() +
                 " Config:" + d.GetConfigName());
    return object;
}

zeZobDescriptors zeConductorConsole::GetZobDescriptors()
{
    zeZobDescriptors zobs;
    for (zeZelvanObjects* list : {&m_ZelvanObjects, &m_SceneObjects})
        for (int i = 0; i < static_cast<int>(list->Count()); i++)
        {
            zeZelvanObject* object = list->Get(i);
            if (object == nullptr)
                continue;
            zeZobDescriptor zob(m_ProjectDescriptor, object->GetZobDefinition());
            zeEffect* effect = EffectOf(object, object->GetType());
            if (effect != nullptr)
                TakeEffectState(zob, *effect);
            zobs.Add(zob);
        }
    return zobs;
}

bool zeConductorConsole::DescribeTexture(int index, bool withSize, zeResourceDescriptor& out)
{
    zeResourceManager* resources = GetResourceMan();
    zeTextureManager* textures = resources != nullptr ? resources->GetTextureMan() : nullptr;
    zeTexture* texture = textures != nullptr && index >= 0
                             ? textures->GetTexture(static_cast<unsigned>(index))
                             : nullptr;
    if (texture == nullptr)
        return false;
    zeText0 datapath;
    resources->GetDataPath(datapath);
    const int width = static_cast<int>(texture->GetWidth());
    const int height = static_cast<int>(texture->GetHeight());
    zeTextureDescriptor d(texture->GetName(), datapath + "/" + texture->GetName(),
                          withSize ? width * height * texture->GetComponents() : 0,
                          static_cast<int>(texture->GetType()), datapath);
    d.SetDetails(width, height, texture->GetComponents(), static_cast<int>(texture->GetZEId()),
                 static_cast<int>(texture->GetGLId()), texture->GetTexParam(),
                 texture->IsBuildedFromFile());
    out = d;
    return true;
}

zeResourceDescriptors zeConductorConsole::GetResourceDescriptors(int resourceType)
{
    zeResourceDescriptors list;
    zeResourceManager* resources = GetResourceMan();
    zeTextureManager* textures = resources != nullptr ? resources->GetTextureMan() : nullptr;
    if (resourceType != ZE_RESOURCE_TEXTURE || textures == nullptr)
        return list;
    for (int i = 0; i < static_cast<int>(textures->GetTextureCount()); i++)
    {
        zeResourceDescriptor d;
        if (DescribeTexture(i, true, d))
            list.Add(d);
    }
    return list;
}

zeResourceDescriptor zeConductorConsole::GetResourceDescriptor(zeResourceDescriptor resource)
{
    zeResourceDescriptor answer;
    zeResourceManager* resources = GetResourceMan();
    if (resources == nullptr)
    {
        LogError("Resource manager unavailable...");
        return answer;
    }
    zeTextureManager* textures = resources->GetTextureMan();
    if (resource.m_ResourceDefinition.m_Type == ZE_RESOURCE_TEXTURE && textures != nullptr)
        DescribeTexture(textures->GetTextureZEId(resource.m_ResourceDefinition.m_Name, 0, false),
                        false, answer);
    return answer;
}

// ---- Parameters and values -------------------------------------------------------------

zeParam& zeConductorConsole::ParamOf(zeZelvanObject* object, const zeParameterDescriptor& parameter)
{
    return object->GetConfig().GetParam(parameter.m_ParamDefinition.GetIndex());
}

zeParam* zeConductorConsole::FindParam(const zeParameterDescriptor& parameter)
{
    zeZelvanObject* object = GetObject(parameter.m_ZobDescriptor);
    return object != nullptr ? &ParamOf(object, parameter) : nullptr;
}

zeParameterDescriptors zeConductorConsole::GetParameterDescriptors(zeZobDescriptor zob)
{
    zeParameterDescriptors list;
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr || !object->GetConfig().IsConfigLoaded())
        return list;
    zeConfig& config = object->GetConfig();
    for (int i = 0; i < config.GetParamsCount(); i++)
    {
        zeParamDefinition definition = config.GetParam(i).GetParamDefinition();
        definition.SetIndex(i);
        list.Add(zeParameterDescriptor(zob, definition, config.GetParam(i).GetIndexValue()));
    }
    return list;
}

zeValueDescriptors zeConductorConsole::GetValueDescriptors(zeParameterDescriptor parameter)
{
    zeValueDescriptors list;
    zeParam* param = FindParam(parameter);
    // Each with its value as stored: a page shows (and edits) what it gets.
    for (int i = 0; param != nullptr && i < param->GetValuesCount(); i++)
    {
        zeValueDescriptor value(parameter, param->GetParamDefinition().GetIndex(), i);
        value.m_Value = param->GetValue(i);
        list.Add(value);
    }
    return list;
}

zeValueDescriptor zeConductorConsole::GetValue(zeValueDescriptor value)
{
    zeParam* param = FindParam(value.m_ParameterDescriptor);
    if (param != nullptr)
        value.m_Value = param->GetValue(value.m_ValueIndex);
    return value;
}

int zeConductorConsole::SetValue(zeValueDescriptor value)
{
    zeZelvanObject* object = GetObject(value.m_ParameterDescriptor.m_ZobDescriptor);
    if (object == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    zeParam& param = ParamOf(object, value.m_ParameterDescriptor);
    // -1 writes the current value.
    if (!NamesValue(*this, "SetValue", param, value.m_ValueIndex, true))
        return ZE_CONDUCTOR_STATUS_ERROR;
    const zeValue before = param.GetValue(value.m_ValueIndex);
    param.GetValue(value.m_ValueIndex) = value.m_Value;
    object->ResolveValue(param, value.m_ValueIndex, false);
    // A script set from the editor is read again at the object's next frame,
    // also under its old name: its file was edited.
    if (param.GetParamDefinition().GetType() == ZE_PARAM_SCRIPT)
        object->SetScript(zeText0());
    value.m_Value = param.GetValue(value.m_ValueIndex);
    // An editor that writes back what it was shown changes nothing.
    if (!SameValue(before, value.m_Value))
        ZobChanged(object);
    ValueUpdated(value);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::InsertValue(zeValueDescriptor value)
{
    zeZelvanObject* object = GetObject(value.m_ParameterDescriptor.m_ZobDescriptor);
    if (object == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    zeParam* param = &ParamOf(object, value.m_ParameterDescriptor);
    zeValue copy(value.m_Value);
    param->AddValue(copy);
    ZobChanged(object);
    const int n = param->GetValuesCount() - 1;
    value.m_ValueDefinition.SetIndex(n);
    value.m_ValueIndex = n;
    EditValue(value);
    value.m_ParameterDescriptor.m_ValueIndex = n;
    param->SetIndexValue(n);
    ParameterUpdated(value.m_ParameterDescriptor);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::DeleteValue(zeValueDescriptor value)
{
    zeZelvanObject* object = GetObject(value.m_ParameterDescriptor.m_ZobDescriptor);
    zeParam* param = object != nullptr ? &ParamOf(object, value.m_ParameterDescriptor) : nullptr;
    // A parameter's last value is never deleted.
    if (param == nullptr || param->GetValuesCount() < 2)
        return ZE_CONDUCTOR_STATUS_ERROR;
    if (!NamesValue(*this, "DeleteValue", *param, value.m_ValueIndex, false))
        return ZE_CONDUCTOR_STATUS_ERROR;
    param->DeleteValue(value.m_ValueIndex);
    ZobChanged(object);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::SaveValue(zeValueDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::SetParameter(zeParameterDescriptor parameter)
{
    zeParam* param = FindParam(parameter);
    if (param == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    param->SetIndexValue(parameter.m_ValueIndex);
    ParameterUpdated(parameter);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    zeZelvanObject* object = GetObject(zob);
    if (object != nullptr)
    {
        object->GetConfig().AddPreconfig(preconfig.m_PreconfigIndexes);
        ZobChanged(object);
    }
    return ZE_CONDUCTOR_STATUS_OK;
}

// ---- Objects ---------------------------------------------------------------------------

int zeConductorConsole::ObjectCount()
{
    int n = static_cast<int>(m_ZelvanObjects.Count() + m_SceneObjects.Count());
    if (GetIODeviceManager() != nullptr)
        n += static_cast<int>(GetIODeviceManager()->IODevices().Count());
    return n;
}

int zeConductorConsole::NewZob(zeZobDescriptor zob)
{
    zeConductorEditScope edit(m_Timer);
    zeZobDefinition d = zob.m_ZobDefinition;
    const int father = d.GetZelvanFatherId();
    const int status = Status(zeConsole::NewZob(d));
    if (status == ZE_CONDUCTOR_STATUS_OK)
    {
        ListChanged(father);
        ProjectUpdated(m_ProjectDescriptor);
    }
    return status;
}

int zeConductorConsole::DuplicateZob(zeZobDescriptor zob)
{
    if (GetResourceMan() == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    zeConductorEditScope edit(m_Timer);
    zeZobDefinition d = zob.m_ZobDefinition;
    // The copy joins the original's list.
    zeZelvanObject* original = GetObject(zob);
    const int father = original != nullptr ? original->GetZobDefinition().GetZelvanFatherId()
                                           : d.GetZelvanFatherId();
    const int status = Status(zeConsole::DuplicateZob(d));
    if (status == ZE_CONDUCTOR_STATUS_OK)
    {
        ListChanged(father);
        ProjectUpdated(m_ProjectDescriptor);
    }
    return status;
}

int zeConductorConsole::MoveZob(zeZobDescriptor zob, int position)
{
    zeConductorEditScope edit(m_Timer);
    zeZobDefinition d = zob.m_ZobDefinition;
    if (zeConsole::MoveZob(d, position, 0) != 1)
        return ZE_CONDUCTOR_STATUS_ERROR;
    ListChanged(d.GetZelvanFatherId());
    return ProjectUpdated(m_ProjectDescriptor);
}

int zeConductorConsole::AddChildZob(zeZobDescriptor child, zeZobDescriptor parent)
{
    zeZelvanObject* father = GetObject(parent);
    if (father == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    child.m_ZobDefinition.SetZelvanFatherId(father->GetId());
    return NewZob(child);
}

int zeConductorConsole::DeleteZob(zeZobDescriptor zob)
{
    zeConductorEditScope edit(m_Timer);
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr || object == this)
        return ZE_CONDUCTOR_STATUS_ERROR;
    zeZobDefinition d = zob.m_ZobDefinition;
    d.SetZelvanId(object->GetId());
    const int father = object->GetZobDefinition().GetZelvanFatherId();
    const zeConfig* own = &object->GetConfig();
    const int before = ObjectCount();
    zeConsole::DeleteZob(d);
    if (ObjectCount() == before)
        return ZE_CONDUCTOR_STATUS_ERROR;
    // A scene that went has no list left to write, an object no file.
    m_ChangedLists.erase(own);
    m_ChangedZobs.erase(own);
    ListChanged(father);
    ProjectUpdated(m_ProjectDescriptor);
    return ZE_CONDUCTOR_STATUS_OK;
}

zeZobDescriptor zeConductorConsole::GetZob(zeZobDescriptor zob)
{
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr)
        return zob;
    zeEffect* effect = EffectOf(object, zob.m_ZobDefinition.GetType());
    if (effect != nullptr)
        TakeEffectState(zob, *effect);
    else
        zob.m_ZobState = object->GetState();
    return zob;
}

int zeConductorConsole::SetZob(zeZobDescriptor zob)
{
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    zeEffect* effect = EffectOf(object, zob.m_ZobDefinition.GetType());
    if (effect == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    zeEffectState s = zob.m_EffectState;
    const double before = effect->GetTempoDelta();
    s.CSV2RGB();
    effect->SetEffectState(s);
    if (s.tempo.m_Delta != before)
        effect->Unsynchronize();
    switch (effect->State())
    {
        case 1:
            effect->Continue();
            break;
        case 2:
            effect->Pause();
            break;
        default:
            effect->Stop();
            break;
    }
    TakeEffectState(zob, *effect);
    ZobUpdated(zob);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::SaveZob(zeZobDescriptor zob)
{
    const zeZobDefinition d = zob.m_ZobDefinition;
    // The descriptor may carry the object's new label and file.
    zeZelvanObject* object = LookUp(zob, true);
    if (object == nullptr)
    {
        LogError(zeText0("Object not founded, maybe valueindex doesn't match. index =>") +
                 IntToStr(d.GetZobIndex().GetValueIndex()));
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    const zeZobDefinition old = object->GetZobDefinition();
    zeText0 datapath;
    if (GetResourceMan() != nullptr)
        GetResourceMan()->GetDataPath(datapath);
    zeText0 file;
    if (d.GetConfigName() != old.GetConfigName() &&
        !zeFileManager::InsideFolder(datapath, d.GetConfigName() + ".cfg", file))
    {
        LogError(zeText0("zeConductorConsole::SaveZob > refused configuration name: ") +
                 d.GetConfigName());
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    // The plug-in and the kind stay what they are; a descriptor only renames.
    zeZobDefinition changed = d;
    changed.SetName(old.GetName());
    changed.SetType(old.GetType());
    object->SetZobDefinition(changed);
    if (d.GetConfigName() != old.GetConfigName())
    {
        // The file keeps naming its plug-in and class.
        object->GetConfig().Set(old.GetName(), object->GetConfig().GetObjectClass());
        object->GetConfig().SaveConfig(file);
    }
    // Only the object's own file is written (a scene's holds its list of
    // children). New names change the object's entry in the project, which
    // then waits for the project's save like any other change of its list.
    zeConfig* list = nullptr;
    zeEffectManager* effects = nullptr;
    if (object != this && ZobPlace(old.GetZelvanFatherId(), list, effects) &&
        UpdateEntry(object, *list))
        m_ChangedLists.insert(list);
    // Announced with the object's live state: the layers keep showing it.
    zeZobDescriptor saved(m_ProjectDescriptor, object->GetZobDefinition());
    zeEffect* effect = EffectOf(object, object->GetType());
    if (effect != nullptr)
        TakeEffectState(saved, *effect);
    ZobUpdated(saved);
    // The console's own file is the project's (its Save would write every
    // object's).
    const int written = object == this ? m_Config.SaveConfig() : object->Save(zeText0());
    if (written != 0)
        return ZE_CONDUCTOR_STATUS_ERROR;
    m_ChangedLists.erase(&object->GetConfig());
    m_ChangedZobs.erase(&object->GetConfig());
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::EditZob(zeZobDescriptor zob)
{
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr)
        return ZE_CONDUCTOR_STATUS_ERROR;
    zeConfig& config = object->GetConfig();
    for (int i = 0; i < config.GetParamsCount(); i++)
    {
        zeParam& param = config.GetParam(i);
        param.GetParamDefinition().SetIndex(i);
        zeParameterDescriptor parameter(zob, param.GetParamDefinition(), param.GetIndexValue());
        EditParameter(parameter);
        for (int j = 0; j < param.GetValuesCount(); j++)
        {
            zeValueDescriptor value(parameter, i, j);
            value.m_Value = param.GetValue(j);
            EditValue(value);
        }
        ParameterUpdated(parameter);
    }
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::OpenZob(zeZobDescriptor zob)
{
    zeZelvanObject* object = GetObject(zob);
    if (object == nullptr)
    {
        LogError(zeText0("zeConductorConsole::OpenZob Object not founded. Name: ") +
                 zob.m_ZobDefinition.GetName() + " Config Name:" +
                 zob.m_ZobDefinition.GetConfigName() + " Type:" + zob.m_ZobDefinition.GetTypeStr());
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    if (!object->GetConfig().IsConfigLoaded())
    {
        LogError("zeConductorConsole::OpenZob Config file isn't loaded.");
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    return EditZob(zeZobDescriptor(m_ProjectDescriptor, object->GetZobDefinition()));
}

int zeConductorConsole::CloseZob(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_ERROR;
}

int zeConductorConsole::ReloadZob(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::ImportZob(zeText0 configFile)
{
    zeConfig imported;
    const int loaded = imported.LoadConfig(configFile);
    if (loaded == -1)
    {
        LogError(zeText0("Config filename ") + configFile + " not found or corrupt.");
        return ZE_CONDUCTOR_STATUS_MISSING;
    }
    if (loaded != 0)
        return ZE_CONDUCTOR_STATUS_ERROR;
    const zeText0 name = imported.GetObjectName();
    const zeText0 objectClass = imported.GetObjectClass();
    const zeText0 confname = zeFile(configFile).GetFileName();
    Log(zeText0("importing:") + " name:" + name + " class:" + objectClass +
        " confname:" + confname);

    // The class is a kind ("zeEffect") or the plug-in's own class
    // ("zePreEffectErase"); the plug-in the file names tells its kind.
    zeZelvanObjectType type = zeGetStrType(objectClass);
    zeDataManager* plugins = GetResourceMan() != nullptr ? GetResourceMan()->GetDataMan() : nullptr;
    if (plugins != nullptr)
    {
        zePluginDefinitions& found = plugins->GetPluginDefinitions();
        zeZelvanObjectType pluginType = ZE_ZOB_UNDEFINED;
        for (int i = 0; i < static_cast<int>(found.Count()); i++)
            if (found.GetRef(i).GetName() == name &&
                (pluginType == ZE_ZOB_UNDEFINED || found.GetRef(i).GetType() == type))
                pluginType = found.GetRef(i).GetType();
        if (pluginType != ZE_ZOB_UNDEFINED)
            type = pluginType;
        else if (!(type == ZE_ZOB_EFFECT && name == "scene"))
            type = ZE_ZOB_UNDEFINED;
    }
    else
        type = ZE_ZOB_UNDEFINED;

    zeZobDefinition d;
    d.SetName(name);
    d.SetConfigName(confname);
    d.SetType(type);
    d.SetLabelName(confname);
    d.SetActivate(true);
    zeZobDescriptor zob(m_ProjectDescriptor, d);

    // The plug-in must be a bare module name (the console checks it is one
    // it found) before anything is copied into the project.
    const std::string plugin = static_cast<const char*>(name);
    if (plugin.empty() || plugin.find_first_of("/\\") != std::string::npos ||
        plugin.find("..") != std::string::npos)
    {
        LogError(zeText0("zeConductorConsole::ImportZob > refused plug-in name: ") + name);
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    // An object that cannot be made must not replace the project's file of
    // the same name (another object's configuration) on its way.
    if (type == ZE_ZOB_UNDEFINED)
    {
        LogError(zeText0("zeConductorConsole::ImportZob > no plug-in ") + name + " (class " +
                 objectClass + "): nothing imported");
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    zeText0 datapath;
    zeText0 dest;
    if (GetResourceMan() != nullptr)
        GetResourceMan()->GetDataPath(datapath);
    if (!zeFileManager::InsideFolder(datapath, confname + ".cfg", dest))
    {
        LogError(zeText0("zeConductorConsole::ImportZob > refused configuration name: ") +
                 confname);
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    std::error_code error;
    const std::filesystem::path from(static_cast<const char*>(configFile));
    const std::filesystem::path to(static_cast<const char*>(dest));
    const bool same = std::filesystem::equivalent(from, to, error);
    if (zeFileManager::FileExists(dest))
    {
        const int answer = zeConductorPrompt(
            "Zelvan Object Config File already exists in your project, overwrite it ?", "Warning!",
            wxOK | wxCANCEL | wxCENTRE, wxWindow::FindFocus());
        if (answer == wxOK && !same)
        {
            error.clear();
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (!error)
                Log(dest + " copied.");
            else
                LogError(zeText0("zeConductorConsole::ImportZob > ") + dest + ": " +
                         error.message().c_str());
        }
        ShowMessage(dest + " exists already, just importing.");
    }
    else if (zeFileManager::CopyFile(configFile, dest))
        Log(dest + " copied.");
    return NewZob(zob);
}
