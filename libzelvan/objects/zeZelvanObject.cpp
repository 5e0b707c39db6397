/*
 * Carries one scriptable object from configuration to shutdown. Init makes the built-in inlets and
 * loads the configuration, and CreateConnectors then builds the remaining inlets and outlets and
 * binds parameter values to textures, fonts, models, sounds and math functions. In each Update,
 * messages are copied into inlets, outlet data is sent on as new messages, and the script's hook
 * runs last. Inlets, outlets and parameters refer to one another by pointer and by list position,
 * so connectors have to be detached from the parameters before they are deleted. Scripts and
 * configuration files are found through a checked data folder path.
 */
#include "objects/zeZelvanObject.h"

#include <cctype>

#include "config/zeValue.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeTimer.h"
#include "media/zeSound.h"
#include "objects/zeEvent.h"
#include "render/zeFontManager.h"
#include "render/zeModelManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeMathManager.h"

namespace
{

// The resource manager behind the services an object was given; null for
// services of another kind (a test's stand-in).
zeResourceManager* Resources(zeObjectServices* services)
{
    // A null pointer passes through dynamic_cast as null, so the binders below test only the
    // result and need no check of the services first.
    return dynamic_cast<zeResourceManager*>(services);
}

// A TEXTURE or FILTER value: sub-value 0 names the texture (refreshed first
// when forced); a value of at least 2 sub-values whose texture is not a
// multiple texture gets the filter its texts describe; the fourth sub-value
// is the filter's alpha.
void BindTexture(zeObjectServices* services, zeValue& value, const zeText0& name, bool force)
{
    // Leaves the value untouched when the manager, the texture id or the texture is missing.
    // ResolveValue does not learn of it, since nothing is returned.
    zeResourceManager* rm = Resources(services);
    zeTextureManager* textures = rm != nullptr ? rm->GetTextureMan() : nullptr;
    if (textures == nullptr)
        return;
    if (force)
        textures->GetTextureZEId(name, 0, true);
    // Found by name, else made from the value (which knows multiple
    // textures and their frames).
    int id = textures->GetTextureZEId(name, 0, false);
    // The first lookup uses the trimmed name alone. The second gets the whole value, so its other
    // sub-values can take part in making the texture.
    if (id < 0)
        id = textures->GetTextureZEId(&value, 1);
    if (id < 0)
        return;
    zeTexture* texture = textures->GetTexture(static_cast<unsigned int>(id));
    if (texture == nullptr)
        return;
    zeValueBase& first = value.GetSubValue(0);
    first.SetTexture(texture);
    // A value with only a name keeps whatever filter its first sub-value had, because nothing here
    // resets it.
    if (texture->GetType() != ZE_TEXTURE_MULTIPLE && value.GetSubValueCount() >= 2)
    {
        zeShaderManager* shaders = rm->GetShaderMan();
        zeTextureFilterIndex* filters =
            shaders != nullptr ? shaders->GetTextureFilterIndex() : nullptr;
        // LoadFilter's result counts from one and Get from zero: 3 fetches filter 2, while 0 or
        // less means no filter. With no filter index the result is ZE_FILTER_LOAD_FAILED, which
        // must not be positive, because the next step tests only the number before using the
        // index.
        const int loaded = filters != nullptr ? filters->LoadFilter(&value) : ZE_FILTER_LOAD_FAILED;
        zeTextureFilter* filter =
            loaded > 0 ? filters->Get(static_cast<unsigned int>(loaded - 1)) : nullptr;
        if (filter != nullptr)
            first.SetTextureFilter(filter);
    }
    // The count must be exactly four; with three or five sub-values the alpha is left alone. The
    // test stands outside the filter branch, so it applies to multiple textures as well.
    if (value.GetSubValueCount() == 4)
        first.SetTextureFilterAlpha(&value.GetSubValue(3));
}

// A TEXTUREFOLDER value: the texture buffer of the folder, made when missing.
bool BindTextureFolder(zeObjectServices* services, zeData& datum, const zeText0& name)
{
    // Returns true only after the datum has received a buffer, and ResolveValue passes that result
    // on to its caller.
    zeResourceManager* rm = Resources(services);
    zeTextureManager* textures = rm != nullptr ? rm->GetTextureMan() : nullptr;
    if (textures == nullptr)
        return false;
    const int index = textures->GetTextureBuffer(name, 1, "PNG");
    zeTextureBuffer* buffer = textures->GetTextureBuffer(index);
    if (index < 0 || buffer == nullptr)
        return false;
    datum.SetTextureBuffer(buffer);
    return true;
}

bool HasFontManager(zeObjectServices* services)
{
    // Lets ResolveValue stop before any font lookup, so that an object without a font manager does
    // not log its font as not found.
    return zeFontManager::FromServices(services) != nullptr;
}

// The font manager's font 0.
zeFont* DefaultFont(zeObjectServices* services)
{
    zeFontManager* fonts = zeFontManager::FromServices(services);
    return fonts != nullptr ? fonts->GetFont(0) : nullptr;
}

// The font manager's font of the name, of the type and size that sub-values
// 1 and 2 give; null when it cannot be made.
zeFont* FindFont(zeObjectServices* services, zeValue& value, const zeText0& name)
{
    zeFontManager* fonts = zeFontManager::FromServices(services);
    if (fonts == nullptr)
        return nullptr;
    // The type: a type text, or its number; the size: a whole number, 12
    // for a function.
    const zeValueBase& type = value.GetSubValue(1);
    // The number is cast as it stands, with no range check here, so a configuration has to give a
    // valid zeFontType.
    const zeFontType fontType = type.GetType() == ZE_VALUE_TXT
                                    ? zeFontManager::GetFontType(type.Text())
                                    : static_cast<zeFontType>(type.Int());
    const zeValueBase& size = value.GetSubValue(2);
    const float points =
        size.GetType() == ZE_VALUE_FUNCTION ? 12.0f : static_cast<float>(size.Int());
    return fonts->AddFont(name, fontType, points);
}

// A 3DMODEL or OBJECT value: the 3D model manager's model of that name
// (loaded when missing); a reference to nothing when there is none.
void BindModel(zeObjectServices* services, zeData& datum, const zeText0& name)
{
    zeResourceManager* rm = Resources(services);
    ze3dModelManager* models = rm != nullptr ? rm->GetModelMan() : nullptr;
    // Set even when the result is null, so a value naming an unknown model drops the model it had.
    // BindSound differs: it leaves the datum alone when it finds nothing.
    datum.SetModel(models != nullptr ? models->Get3dModel(name, true) : nullptr);
}

// A SOUND value: the sound manager's sound of that name, loaded when
// missing; bound when there is one.
bool BindSound(zeObjectServices* services, zeData& datum, const zeText0& name)
{
    zeResourceManager* rm = Resources(services);
    zeSoundManager* sounds = rm != nullptr ? rm->GetSoundMan() : nullptr;
    zeSound* sound = sounds != nullptr ? sounds->GetSound(name, true) : nullptr;
    if (sound == nullptr)
        return false;
    datum.SetSound(sound);
    return true;
}

} // namespace

// The connector pointers stay null until Init fills them, and Update tests each before use. An
// index of -1 means that no script parameter has been found.
zeZelvanObject::zeZelvanObject()
    : m_pResourceManager(nullptr), m_pScreenWidthInlet(nullptr), m_pScreenHeightInlet(nullptr),
      m_pTimeAbsInlet(nullptr), m_pPreconfigInlet(nullptr), m_bConnectorsCreated(0),
      m_ScriptParamIndex(-1), m_bFinished(false)
{
}

// An object that was never finished still gets its script's Finish hook, which runs while the
// inlets and outlets exist. After an earlier Finish the connector lists are already empty, so
// DeleteConnectors finds nothing to delete.
zeZelvanObject::~zeZelvanObject()
{
    // The base Finish steps; the script's "Finish" already ran when the
    // object was finished.
    if (!m_bFinished)
        zeZelvanObject::ScriptExeFinish();
    m_bFinished = true;
    DeleteConnectors();
}

// Starts with a space because it is appended to the end of log messages.
zeText0 zeZelvanObject::Describe() const
{
    return zeText0(" object: ") + GetName() + " config: " + GetConfigName() +
           " label:" + GetLabelName();
}

// ---- Life cycle --------------------------------------------------------------------

bool zeZelvanObject::Init(zeObjectServices* manager)
{
    // Stored before the other Init runs, which asks it for the data path. The qualified call stays
    // in this class even if a derived class has its own Init.
    m_pResourceManager = manager;
    return zeZelvanObject::Init();
}

// The steps build on one another: built-in inlets, parameter definition, configuration file,
// script. A false result can come after the built-in inlets were made; they stay in the list until
// DeleteConnectors. CreateConnectors is a separate, later call because it needs the loaded
// parameters.
bool zeZelvanObject::Init()
{
    m_bFinished = false;

    struct BuiltIn
    {
        const char* name;
        zeDataType type;
        zeInlet** slot;
    };
    // Each slot is the address of a member pointer, so the loop can both create the inlet and
    // remember it for Update, which writes these four without searching by name.
    const BuiltIn builtIns[] = {
        {"screen_width", ZE_DATA_NUMBER_DOUBLE, &m_pScreenWidthInlet},
        {"screen_height", ZE_DATA_NUMBER_DOUBLE, &m_pScreenHeightInlet},
        {"timeabs", ZE_DATA_NUMBER_DOUBLE, &m_pTimeAbsInlet},
        {"preconfig", ZE_DATA_NUMBER_INT, &m_pPreconfigInlet},
    };
    for (const BuiltIn& b : builtIns)
    {
        zeInlet* inlet = new zeInlet();
        // The count is taken before the inlet is added, so the number equals its position in the
        // list. Starting from an empty list, the built-ins get 0 to 3. Update uses a message's
        // inlet id directly as such a position, so inlets must not be reordered or removed singly.
        inlet->Init(b.name, static_cast<int>(m_Inlets.Count()), b.type);
        m_Inlets.Add(inlet);
        *b.slot = inlet;
    }

    // Null selects the configuration's own definition, which is filled before LoadConfig reads the
    // file.
    GetDefinition(nullptr);

    zeText0 path;
    // The console's configuration name is used as a path just as it is. For other objects it is a
    // name within the data folder: "clock" becomes "clock.cfg" and goes through ResolveDataFile.
    if (GetType() == ZE_ZOB_CONSOLE)
        path = GetConfigName();
    else
    {
        zeText0 who = zeText0("> object: ") + GetName() + " config: " + GetConfigName() +
                      " label:" + GetLabelName();
        zeText0 dataPath;
        if (m_pResourceManager == nullptr)
        {
            zeLogError("zeZelvanObject::Init > ResourceManager undefined " + who);
            return false;
        }
        // Asked only to stop early with a log entry of its own; ResolveDataFile fetches the folder
        // again for itself.
        if (!m_pResourceManager->GetDataPath(dataPath))
        {
            zeLogError("zeZelvanObject::Init > DataManager undefined " + who);
            return false;
        }
        if (!ResolveDataFile(GetConfigName() + ".cfg", path))
            return false;
    }

    zeLogMessage(zeText0("*****Initializing ") + GetName() + " *****");

    // Zero is success here, unlike the bool results around it.
    if (m_Config.LoadConfig(path) != 0)
    {
        zeLogError(zeText0("zeZelvanObject::Init > Config file invalid or not found > object: ") +
                   GetName() + " config:" + path + " label: " + GetLabelName());
        return false;
    }

    m_ScriptParamIndex = m_Config.GetParamIndex("script");
    // Logged but not fatal: the object is still initialized and can run without a script.
    if (m_ScriptParamIndex == -1)
        zeLogError(zeText0("zeZelvanObject::Init > config: ") + GetConfigName() + " config: " +
                   GetConfigName() + " label: " + GetLabelName() + " script parameter missing");

    InitScript();
    RegisterFunctions();

    zeLogMessage(zeText0("*****zeZelvanObject::Init > for plugin: ") + GetName() +
                 " config: " + GetConfigName() + " label: " + GetLabelName() + " is OK!");
    return true;
}

// The hook runs first, while the script can still reach the inlets and outlets. The flag then
// keeps the destructor from running the hook a second time.
bool zeZelvanObject::Finish()
{
    ScriptExeFinish();
    m_bFinished = true;
    DeleteConnectors();
    return true;
}

// The object owns its inlets and outlets and deletes them here. Calling it again is harmless to
// the lists, because they are emptied and the built-in pointers reset.
void zeZelvanObject::DeleteConnectors()
{
    // Parameters fed by the inlets forget their external data before the
    // inlets (and the data) go.
    zeParams& params = m_Config.GetParams();
    for (unsigned p = 0; p < params.Count(); p++)
    {
        zeParam& param = params.GetRef(static_cast<int>(p));
        zeData* extern_ = param.GetExternData();
        if (extern_ == nullptr)
            continue;
        for (unsigned i = 0; i < m_Inlets.Count(); i++)
        {
            zeInlet* inlet = m_Inlets.Get(static_cast<int>(i));
            // Compared by address, so only data belonging to this object's own inlets is detached.
            // External data from elsewhere stays connected.
            if (inlet != nullptr && inlet->GetInternalData() == extern_)
            {
                param.SetExternData(nullptr);
                break;
            }
        }
    }

    for (unsigned i = 0; i < m_Inlets.Count(); i++)
        delete m_Inlets.Get(static_cast<int>(i));
    m_Inlets.Empty();
    for (unsigned i = 0; i < m_Outlets.Count(); i++)
        delete m_Outlets.Get(static_cast<int>(i));
    m_Outlets.Empty();

    // These point at inlets just deleted with the list. Once null, they make Update skip the
    // built-in values instead of writing to freed memory.
    m_pScreenWidthInlet = nullptr;
    m_pScreenHeightInlet = nullptr;
    m_pTimeAbsInlet = nullptr;
    m_pPreconfigInlet = nullptr;
}

// ---- Declaration and configuration -------------------------------------------------

zeConfigDefinition* zeZelvanObject::GetDefinition(zeConfigDefinition* definition)
{
    // A caller may pass a definition of its own to be filled; null means the one inside the
    // configuration. The same pointer is returned, so a caller can go on adding parameters to it.
    if (definition == nullptr)
        definition = m_Config.GetConfigDefinition();

    // Emptied first because the method runs more than once, from Init and again from
    // LoadDefinition; otherwise the three entries would pile up.
    definition->GetParamDefinitions().Empty();
    definition->ParamIndexes().Empty();
    definition->Set(GetName(), m_ZobDefinition.GetTypeStr());

    zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    definition->Add("inlet", ZE_PARAM_INLET, -1, invalid, "");
    definition->Add("outlet", ZE_PARAM_OUTLET, -1, invalid, "");
    definition->Add("script", ZE_PARAM_SCRIPT, -1, invalid, "");
    return definition;
}

// Builds the definition list afresh, then links each entry by name to its place in the loaded
// configuration. A parameter that the configuration lacks gets -1.
void zeZelvanObject::LoadDefinition()
{
    GetDefinition(nullptr);
    zeParamDefinitions& definitions = m_Config.GetConfigDefinition()->GetParamDefinitions();
    for (unsigned i = 0; i < definitions.Count(); i++)
    {
        zeParamDefinition& definition = definitions.GetRef(static_cast<int>(i));
        definition.SetIndex(m_Config.GetParamIndex(definition.GetName()));
    }
}

int zeZelvanObject::Save(const zeText0& name)
{
    // Has to come before SaveConfig, or changes it makes to the configuration would miss the file.
    SyncConnections();
    return m_Config.SaveConfig(name);
}

// ---- Connectors ----------------------------------------------------------------------

int zeZelvanObject::GetInletIndex(zeText0 name) const
{
    // The first match wins, so of two inlets with the same name only the earlier can be found. The
    // result is also the id that messages use.
    for (unsigned i = 0; i < m_Inlets.Count(); i++)
    {
        zeInlet* inlet = m_Inlets.Get(static_cast<int>(i));
        if (inlet != nullptr && inlet->GetConnectorLabelName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

int zeZelvanObject::GetOutletIndex(const zeText0& name) const
{
    for (unsigned i = 0; i < m_Outlets.Count(); i++)
    {
        zeOutlet* outlet = m_Outlets.Get(static_cast<int>(i));
        if (outlet != nullptr && outlet->GetConnectorLabelName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns 0, not the new position; GetInletIndex gives that. The name is not compared with
// existing inlets, so a caller that needs it unique has to ask first.
int zeZelvanObject::AddInlet(zeText0 name, zeText0 typeText)
{
    zeInlet* inlet = new zeInlet();
    inlet->Init(name, static_cast<int>(m_Inlets.Count()), typeText);
    m_Inlets.Add(inlet);
    return 0;
}

// Runs once per object unless UpdateConnectors clears the flag. Inlets come before outlets, and
// the script's Init comes last, when there is a full set of connectors to work with. A value that
// cannot be resolved does not make the result false.
bool zeZelvanObject::CreateConnectors()
{
    if (m_pResourceManager == nullptr)
    {
        zeLogError(zeText0("zeZelvanObject::CreateConnectors > ResourceManager is NULL!!! Can't "
                           "continue. Sorry for object: ") +
                   GetName() + " config: " + GetConfigName() + " label:" + GetLabelName());
        return false;
    }
    // Keeps a second call from resolving all values and running the script's Init again by
    // accident.
    if (m_bConnectorsCreated != 0)
    {
        zeLogError(
            zeText0("zeZelvanObject::CreateConnectors > Calling twice. Can't continue. Sorry "
                    "for object: ") +
            GetName() + " config: " + GetConfigName() + " label:" + GetLabelName());
        return false;
    }
    zeLogMessage(zeText0("zeZelvanObject::CreateConnectors > Calling once. object: ") + GetName() +
                 " config: " + GetConfigName() + " label:" + GetLabelName());

    // Declared inlets; a name that is an inlet already or names a parameter
    // is served by that inlet.
    int inletParam = m_Config.GetParamIndex("inlet");
    if (inletParam >= 0)
    {
        zeParam& param = m_Config.GetParam(inletParam);
        for (int v = 0; v < param.GetValuesCount(); v++)
        {
            zeValue& value = param.GetValue(v);
            zeText0 name = value.GetSubValue(0).Text();
            if (GetInletIndex(name) != -1 || m_Config.GetParamIndex(name) != -1)
                continue;
            zeInlet* inlet = new zeInlet();
            inlet->SetZelvanLabelName(GetLabelName());
            // Sub-value 0 is the inlet's name and sub-value 1 its type text.
            inlet->Init(name, static_cast<int>(m_Inlets.Count()), value.GetSubValue(1).Text());
            m_Inlets.Add(inlet);
        }
    }

    // One inlet per parameter; every value resolved.
    for (int p = 0; p < m_Config.GetParamsCount(); p++)
    {
        zeParam& param = m_Config.GetParam(p);
        zeParamDefinition& definition = param.GetParamDefinition();
        zeLogLog(zeText0("zeZelvanObject::CreateConnectors > Init param type ") +
                 definition.GetTypeStr() + " name: " + definition.GetName());
        // A parameter named like an existing inlet, such as "timeabs", gets no inlet of its own.
        if (GetInletIndex(definition.GetName()) == -1)
        {
            zeInlet* inlet = new zeInlet();
            // The inlet is tied to the parameter itself, not to a type text. Such ties are why
            // DeleteConnectors clears external data first.
            inlet->Init(definition.GetName(), static_cast<int>(m_Inlets.Count()), &param);
            m_Inlets.Add(inlet);
        }
        // Every value is resolved, not just the current one, so the parameter can later switch to
        // another whose resources are already bound.
        for (int v = 0; v < param.GetValuesCount(); v++)
            ResolveValue(param, v, false);
    }

    zeLogMessage(zeText0("zeZelvanObject::CreateConnectors > loaded params & values for Object: ") +
                 GetName() + " config:" + GetConfigName() + " label:" + GetLabelName());

    // Declared outlets and their connections (ids resolved by the console).
    int outletParam = m_Config.GetParamIndex("outlet");
    if (outletParam >= 0)
    {
        zeParam& param = m_Config.GetParam(outletParam);
        for (int k = 0; k < param.GetValuesCount(); k++)
        {
            zeValue& value = param.GetValue(k);
            zeText0 name = value.GetSubValue(0).Text();
            // An outlet that already exists keeps its connections; none are added from a repeated
            // name.
            if (GetOutletIndex(name) != -1)
                continue;
            zeOutlet* outlet = new zeOutlet();
            outlet->SetZelvanLabelName(GetLabelName());
            int bound = m_Config.GetParamIndex(name);
            if (bound >= 0)
            {
                zeLogLog(zeText0("zeZelvanObject::CreateConnectors > ") + GetLabelName() +
                         " creating Outlet as parameter: \"" + name + "\"");
                // The number k is the place among the declared values, not in m_Outlets. With
                // names A, A, B the second A is skipped, so B has number 2 but sits at position 1.
                outlet->Init(name, k, &m_Config.GetParam(bound));
            }
            else
            {
                zeLogLog(zeText0("zeZelvanObject::CreateConnectors > ") + GetLabelName() +
                         " Init > creating outlet not as param: \"" + name + "\"");
                outlet->Init(name, k, value.GetSubValue(1).Text());
            }
            m_Outlets.Add(outlet);
            // After name and type the sub-values come in pairs, one connection each: six
            // sub-values give connections from 2 and 3 and from 4 and 5.
            for (int s = 2; s < value.GetSubValueCount(); s += 2)
                outlet->GetConnections().Add(new zeConnection(
                    value.GetSubValue(s).Text(), value.GetSubValue(s + 1).Text(), -1, -1));
        }
    }

    // Set before the script runs, so a call back into this method from the script's Init would be
    // refused. If no script has been compiled yet the hook does nothing, and ScriptExeRun calls
    // Init after loading one.
    m_bConnectorsCreated = 1;
    ScriptExeInit();
    zeLogMessage(zeText0("zeZelvanObject::CreateConnectors > OK! Object: ") + GetName() +
                 " config:" + GetConfigName() + " label: " + GetLabelName());
    return true;
}

// Clears the guard and builds again over what exists. Inlets and outlets already present are found
// by name and kept, while newly declared ones are added. Values are resolved again without forcing
// a texture refresh, and the script's Init hook runs once more.
bool zeZelvanObject::UpdateConnectors()
{
    m_bConnectorsCreated = 0;
    return zeZelvanObject::CreateConnectors();
}

bool zeZelvanObject::RefreshValue(zeParam& param, int value)
{
    return ResolveValue(param, value, true);
}

// Compiles the value's expressions, then binds the resource its parameter type calls for. True
// means that a texture folder, font or sound was bound. Textures, filters and models give false
// even when bound, so false alone is no sign of failure.
bool zeZelvanObject::ResolveValue(zeParam& param, int index, bool force)
{
    zeValue& value = param.GetValue(index);
    zeText0 paramName = param.GetParamDefinition().GetName();

    // Expressions: each compiled anew, into a function of its own.
    int position = -1;
    // The parameter is found by address. One that is not part of this configuration leaves -1, and
    // BuildValueFunction then keeps no record of its functions.
    for (int p = 0; p < m_Config.GetParamsCount() && position < 0; p++)
        if (&m_Config.GetParam(p) == &param)
            position = p;
    // Any sub-value may be an expression, not just the first, for example the alpha of a texture.
    // One that cannot be built is logged and the others are still tried.
    for (int s = 0; s < value.GetSubValueCount(); s++)
    {
        zeValueBase& sub = value.GetSubValue(s);
        if (sub.GetType() != ZE_VALUE_FUNCTION)
            continue;
        zeMathManager* math =
            m_pResourceManager != nullptr ? m_pResourceManager->GetMathManager() : nullptr;
        zeMathFunction* function =
            math != nullptr ? BuildValueFunction(*math, position, index, s, sub) : nullptr;
        if (function != nullptr)
            sub.SetFun(function);
        else
            zeLogError(
                zeText0("zeZelvanObject::CreateConnectors > function couldn't be defined: ") +
                sub.Text() + Describe());
    }

    // Needed before sub-value 0 is read below.
    if (value.GetSubValueCount() == 0)
        return false;

    zeValueBase& first = value.GetSubValue(0);
    zeText0 name = first.Text();
    zeText0 trimmed = name;
    // Textures, folders and fonts are looked up by the trimmed text. Models and sounds use the
    // text with its spaces, so a blank around their names matters.
    trimmed.Trim();

    switch (param.GetParamDefinition().GetType())
    {
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_FILTER:
            if (trimmed.Length() == 0)
            {
                zeLogError(zeText0("zeZelvanObject::UpdateValue > VALUE BASE EMPTY: ") + name +
                           "(parameter \"" + paramName + "\" names no texture)" + Describe());
                return false;
            }
            BindTexture(m_pResourceManager, value, trimmed, force);
            return false;
        case ZE_PARAM_TEXTUREFOLDER:
            if (trimmed.Length() == 0)
                return false;
            return BindTextureFolder(m_pResourceManager, first, trimmed);
        case ZE_PARAM_FONT:
        {
            // Name, type and size must all be there, because FindFont reads sub-values 1 and 2
            // without checking the count.
            if (value.GetSubValueCount() != 3)
            {
                zeLogError(zeText0("zeZelvanObject::UpdateValue > MISSING VALUES: ") + name +
                           " Param name:" + paramName);
                return false;
            }
            if (trimmed.Length() == 0)
                zeLogError(
                    zeText0("zeZelvanObject::CreateConnectors > VALUE BASE EMPTY: Using Default") +
                    name + " Param name:" + paramName);
            if (!HasFontManager(m_pResourceManager))
                return false;
            zeFont* font = nullptr;
            // An empty name was logged above but still gets the default font, so text can be
            // drawn.
            if (trimmed.Length() == 0 || trimmed == "Default")
                font = DefaultFont(m_pResourceManager);
            else
            {
                font = FindFont(m_pResourceManager, value, trimmed);
                if (font == nullptr)
                {
                    zeLogError(zeText0("zeZelvanObject::CreateConnectors > FONT NOT FOUND: Using "
                                       "Default") +
                               name + " Param name:" + paramName);
                    font = DefaultFont(m_pResourceManager);
                }
            }
            // The default font may be missing too; the value then keeps what it had.
            if (font == nullptr)
                return false;
            first.SetFont(font);
            return true;
        }
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_OBJECT:
            BindModel(m_pResourceManager, first, name);
            return false;
        case ZE_PARAM_SOUND:
            if (name.Length() == 0)
                return false;
            return BindSound(m_pResourceManager, first, name);
        default:
            return false;
    }
}

// Returns the function for one sub-value, reusing an earlier one where possible. For a fader, the
// first text might add function 7, which is recorded under its parameter, value and sub-value; the
// next text is built into 7 again. If 7 is still held elsewhere, a new function 8 is added and
// recorded beside it, and later calls may reuse either.
zeMathFunction* zeZelvanObject::BuildValueFunction(zeMathManager& math, int param, int value,
                                                   int sub, zeValueBase& datum)
{
    // A copy, because the datum is changed further down while this text is still needed.
    const zeText0 text = datum.Text();
    if (param >= 0)
    {
        // A value set again and again (a fader) builds into the function its
        // former text had, so that the manager's list stays as it is.
        std::vector<int>& built = m_ValueFunctions[{param, value, sub}];
        for (int index : built)
        {
            const unsigned at = static_cast<unsigned>(index);
            zeMathFunction* function = math.GetFunction(at);
            // A recorded function is passed over when the manager no longer has it, when it cannot
            // take this text, or when another datum still evaluates it. Rebuilding it in that last
            // case would change that other datum's result as well.
            if (function == nullptr || !math.Rebuildable(at, text, this) ||
                FunctionInUse(function, param, value, sub))
                continue;
            // A failure ends the search at once; the remaining recorded functions are not tried
            // with a text that does not build.
            if (math.RebuildFunction(at, text, this))
                return function;
            // The text does not build: the datum holds no function, as a new
            // one that fails leaves it.
            if (datum.Fun() == function)
                datum.SetFun(text);
            return nullptr;
        }
        const int index = math.AddFunction(text, 1, this);
        if (index < 0)
            return nullptr;
        // Recorded only after success, so the list never holds a negative index.
        built.push_back(index);
        return math.GetFunction(static_cast<unsigned>(index));
    }
    // Without a parameter position there is no key to record under, so each call adds a new
    // function.
    const int index = math.AddFunction(text, 1, this);
    return index >= 0 ? math.GetFunction(static_cast<unsigned>(index)) : nullptr;
}

// Searches the whole configuration for another holder of the function, leaving out the sub-value
// being rebuilt. It compares addresses, so equal texts in separate functions do not count.
bool zeZelvanObject::FunctionInUse(const zeMathFunction* function, int param, int value, int sub)
{
    for (int p = 0; p < m_Config.GetParamsCount(); p++)
    {
        zeParam& other = m_Config.GetParam(p);
        for (int v = 0; v < other.GetValuesCount(); v++)
        {
            zeValue& held = other.GetValue(v);
            for (int s = 0; s < held.GetSubValueCount(); s++)
                if (held.GetSubValue(s).Fun() == function && (p != param || v != value || s != sub))
                    return true;
        }
        // An interpolation keeps the data of its parameter's current value:
        // built again in place, that value's function goes on serving it.
        const zeParamInterpolation& interpolation = other.GetParamDefinition().GetInterpolation();
        // Only the current value of the same parameter is exempt. If value 0 is current,
        // rebuilding value 0 ignores the interpolation, while rebuilding value 1 still checks it.
        if (p == param && other.GetIndexValue() == value)
            continue;
        if (interpolation.GetStartData().Fun() == function ||
            interpolation.GetEndData().Fun() == function ||
            interpolation.GetCurrentData().Fun() == function)
            return true;
    }
    return false;
}

// ---- The frame -----------------------------------------------------------------------

void zeZelvanObject::Update(zeEventList* events)
{
    // The order sets what the script sees: its Update hook runs last, with this frame's built-in
    // values and messages already in the inlets. Outlet data that the hook changes is therefore
    // sent in the next Update.
    double width = 0.0;
    double height = 0.0;
    // Without a screen size both inlets keep their last values instead of dropping to zero.
    if (m_pResourceManager != nullptr && m_pResourceManager->GetScreenSize(width, height))
    {
        if (m_pScreenWidthInlet != nullptr && m_pScreenWidthInlet->GetInternalData() != nullptr)
            m_pScreenWidthInlet->GetInternalData()->SetDouble(width);
        if (m_pScreenHeightInlet != nullptr && m_pScreenHeightInlet->GetInternalData() != nullptr)
            m_pScreenHeightInlet->GetInternalData()->SetDouble(height);
    }
    if (m_pTimeAbsInlet != nullptr && m_pTimeAbsInlet->GetInternalData() != nullptr)
        m_pTimeAbsInlet->GetInternalData()->SetDouble(static_cast<double>(zeGetDuration()));
    if (m_pPreconfigInlet != nullptr && m_pPreconfigInlet->GetInternalData() != nullptr)
        m_pPreconfigInlet->GetInternalData()->SetInt(m_Config.GetCurrentPreConf());

    // Without an event list no messages are read or sent, but the script's hook still runs.
    if (events != nullptr)
    {
        // Messages to this object go into their inlets; the messages this
        // object sent in its previous Update (to itself too) are deleted.
        events->ProcessMessages(GetId(),
                                [this](zeMessage& message)
                                {
                                    int id = message.m_iDestinationInletId;
                                    // The id comes from the sender's connection and may still be
                                    // -1 or no longer fit; such a message is dropped.
                                    if (id < 0 || id >= static_cast<int>(m_Inlets.Count()))
                                        return;
                                    zeInlet* inlet = m_Inlets.Get(id);
                                    if (inlet == nullptr)
                                        return;
                                    // An inlet may have no data yet, and the assignment below
                                    // needs an object to copy into.
                                    if (inlet->GetInternalData() == nullptr)
                                        inlet->NewData();
                                    *inlet->GetInternalData() = message.m_Data;
                                    // Marks the inlet as updated even when the message carries the
                                    // value it already had.
                                    inlet->Update(true);
                                });

        // One message per connection of every outlet with new data, and of
        // every connected outlet that carries a parameter.
        for (unsigned o = 0; o < m_Outlets.Count(); o++)
        {
            zeOutlet* outlet = m_Outlets.Get(static_cast<int>(o));
            if (outlet == nullptr)
                continue;
            zeConnections& connections = outlet->GetConnections();
            // An outlet tied to a parameter is sent in every frame while connected. Others are
            // sent only after a change.
            bool sends =
                outlet->Updated() || (outlet->IsParameterDependent() && connections.Count() > 0);
            zeData* datum = outlet->GetData();
            if (!sends || datum == nullptr)
                continue;
            // Taken once, so all connections of the outlet carry the same value.
            zeData copy = *datum;
            for (unsigned c = 0; c < connections.Count(); c++)
            {
                zeConnection* connection = connections.Get(static_cast<int>(c));
                if (connection == nullptr)
                    continue;
                // The list keeps the message until this object's next Update, when ProcessMessages
                // deletes it; nothing is deleted here.
                events->Add(new zeMessage(connection->GetDestinationZelvanId(),
                                          connection->GetDestinationConnectorId(), GetId(), copy));
            }
            // Cleared after sending, and also when a changed outlet has no connections, so
            // connecting it later does not send the old change. An outlet without data skips this
            // and keeps its flag.
            outlet->Update(false);
        }
    }

    ScriptExeUpdate();
}

// ---- State -------------------------------------------------------------------------

const zeZobState& zeZelvanObject::GetState() const
{
    return m_ZobState;
}

bool zeZelvanObject::SetState(const zeZobState& state)
{
    m_ZobState = state;
    return true;
}

// Changes a copy and hands it to SetState, as the three methods like it do, so that code placed in
// SetState sees the whole new state at once.
void zeZelvanObject::Activate()
{
    zeZobState state = GetState();
    state.Activate();
    SetState(state);
}

void zeZelvanObject::Deactivate()
{
    zeZobState state = GetState();
    state.Deactivate();
    SetState(state);
}

bool zeZelvanObject::Activated() const
{
    return GetState().Activated();
}

void zeZelvanObject::Select()
{
    zeZobState state = GetState();
    state.Select();
    SetState(state);
}

void zeZelvanObject::Unselect()
{
    zeZobState state = GetState();
    state.Unselect();
    SetState(state);
}

bool zeZelvanObject::Selected() const
{
    return GetState().Selected();
}

void zeZelvanObject::SetConsoleParamIndex(int index)
{
    m_ZobDefinition.SetConsoleParamIndex(index);
}

void zeZelvanObject::SetConsoleValueIndex(int index)
{
    m_ZobDefinition.SetConsoleValueIndex(index);
}

// The text is kept in m_JSON and returned by reference, so it changes with the next call; copy it
// to keep it. The type id is derived from the object's name and written as quoted text, so 3
// appears as '3'.
const zeText0& zeZelvanObject::ToJSON()
{
    zeZobState state = GetState();
    zeZobDefinition definition(m_ZobDefinition);
    m_JSON = zeText0("{") + "'objectstate': " + state.ToJSON() + "," + "'objecttypeid': '" +
             IntToStr(static_cast<int>(zeGetStrType(GetName()))) + "'" + "," +
             "'objectdefinition': " + definition.ToJSON() + "}";
    return m_JSON;
}

// ---- Files ---------------------------------------------------------------------------

bool zeZelvanObject::GetDataPath(zeText0& path) const
{
    if (m_pResourceManager == nullptr || !m_pResourceManager->GetDataPath(path))
        return false;
    // Gives forward slashes whatever the platform, so "data\sets" becomes "data/sets" before names
    // are joined to it.
    path.ReplaceChar("\\", "/");
    return true;
}

// Turns a name from the configuration into a file path that CheckedPath has accepted. Use the path
// only when the result is true. An empty name fails without a log entry; the other failures are
// logged with the object's description.
bool zeZelvanObject::ResolveDataFile(const zeText0& name, zeText0& path) const
{
    if (name.Length() == 0)
        return false;
    // Judged against the data folder itself, whose folder links a ".." of
    // the name may step back over.
    zeText0 folder;
    if (!GetDataPath(folder))
    {
        zeLogError(zeText0("zeZelvanObject::ResolveDataFile > DataManager undefined > file: ") +
                   name + Describe());
        return false;
    }
    zeText0 why;
    if (zeFileManager::CheckedPath(folder, name, path, why))
        return true;
    zeLogError(zeText0("zeZelvanObject::ResolveDataFile > refused, ") + why + ": " + name +
               Describe());
    return false;
}

// ---- Script hooks ----------------------------------------------------------------------

bool zeZelvanObject::RunScriptHook(const char* name)
{
    // The tests run from left to right and stop at the first failure: there must be a Lua state
    // before it can be searched, and the function must exist before it is selected. A script
    // without the hook is therefore passed over without an error.
    if (!zeScript::IsInitialized() || !ScriptHasFunction(name) || !SelectScriptFunction(name))
        return false;
    return RunSelectedFunction(0);
}

bool zeZelvanObject::ScriptExeInit()
{
    return RunScriptHook("Init");
}

bool zeZelvanObject::ScriptExeUpdate()
{
    return RunScriptHook("Update");
}

bool zeZelvanObject::ScriptExeFinish()
{
    return RunScriptHook("Finish");
}

// Loads the script when the name in the configuration changes, then runs its Run hook. Changing
// the parameter while the program runs is enough to load another script.
void zeZelvanObject::ScriptExeRun()
{
    zeText0 name = m_Config.Text(m_ScriptParamIndex);
    if (name != m_ScriptName && zeScript::IsInitialized())
    {
        // Remembered before loading, so a missing, refused or faulty file is tried and logged
        // once, not on each call. If scripting is not initialized yet the name is not stored, and
        // loading is tried again later.
        m_ScriptName = name;
        zeText0 path;
        if (name.Length() == 0)
        {
            // No script.
        }
        else if (!ResolveDataFile(name, path))
        {
            // Refused and logged.
        }
        else if (zeFileManager::FileExists(path))
        {
            zeLogMessage(GetLabelName() + " script loading : " + path);
            if (CompileFile(path))
            {
                zeLogMessage(GetLabelName() + " script loaded : " + path);
                // The Init call from CreateConnectors may have come before this script was
                // compiled, so a newly loaded script gets its own here, ahead of its first Run.
                RunScriptHook("Init");
            }
            else
                zeLogError(zeText0("Couldn't compile lua script ") + path +
                           " config:" + GetConfigName() + " label: " + GetLabelName());
        }
        else
            zeLogMessage(zeText0("Script file not present. ") + path +
                         " config: " + GetConfigName() + " label:" + GetLabelName());
    }
    // Runs on every call, whether or not a script was loaded just now.
    RunScriptHook("Run");
}
