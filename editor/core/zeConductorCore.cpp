// The core: start-up, editor settings, plug-in scan and the routing of every
// request that reaches the end of the action chain.
#include "zeConductorCore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "foundation/zeFileManager.h"
#include "resources/zeResourceManager.h"
#include "zeConductorConsole.h"
#include "zeConductorFrame.h"
#include "zeConductorIODeviceManager.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"

namespace
{

// Start-up progress goes to standard output, one line each.
void Print(const zeText0& text)
{
    // std::endl flushes every line, so the last step reached can be read even if the process ends
    // right after it.
    std::cout << static_cast<const char*>(text) << std::endl;
}

// The position in this table is the setting's reference number and must match both s_SettingTypes
// and the Params enum: "layout" is entry 9 here, its type is entry 9 below, and LAYOUT is 9. Init
// binds names to numbers by this order.
const char* const s_SettingNames[] = {
    "installationpath", "configurationpath", "pluginspath",  "lastprojects", "openfiles",
    "autosave",         "executions",        "splashscreen", "3dlogo",       "layout"};
const zeParamType s_SettingTypes[] = {
    ZE_PARAM_TEXT, ZE_PARAM_TEXT, ZE_PARAM_TEXT,    ZE_PARAM_TEXT,   ZE_PARAM_TEXT,
    ZE_PARAM_TEXT, ZE_PARAM_NUM,  ZE_PARAM_TEXTURE, ZE_PARAM_OBJECT, ZE_PARAM_TEXT};
// These stop the build when a setting is added to the enum but not to both tables. They compare
// lengths only, so two swapped entries would still compile.
static_assert(sizeof(s_SettingNames) / sizeof(s_SettingNames[0]) == zeConductorCore::PARAMS_COUNT);
static_assert(sizeof(s_SettingTypes) / sizeof(s_SettingTypes[0]) == zeConductorCore::PARAMS_COUNT);

} // namespace

// Null pointers mark what is not there yet: SetUserInterface creates only what is null, and the
// routing methods fall back to a default answer until then.
zeConductorCore::zeConductorCore()
    : m_pConductorConsole(nullptr), m_pUserInterface(nullptr), m_pIODeviceManager(nullptr),
      m_pResourceManager(nullptr)
{
}

// Deletes the three objects the core created. The main window is only forgotten, because the core
// never owned it.
zeConductorCore::~zeConductorCore()
{
    // The console goes first because SetUserInterface handed it the device manager and the
    // resource manager; it must not outlive them.
    delete m_pConductorConsole;
    m_pConductorConsole = nullptr;
    delete m_pIODeviceManager;
    m_pIODeviceManager = nullptr;
    delete m_pResourceManager;
    m_pResourceManager = nullptr;
    m_pUserInterface = nullptr;
}

// ---- Start-up --------------------------------------------------------------------------

void zeConductorCore::SetUserInterface(zeConductorFrame* frame)
{
    // Stored before anything is created, since Log and LogErrorMessage below write through this
    // pointer.
    m_pUserInterface = frame;
    // Each of the three objects is created only if missing, so a second call with another window
    // keeps the existing ones and just wires them again.
    if (m_pConductorConsole == nullptr)
    {
        // With std::nothrow a failed allocation gives null instead of an exception, which is what
        // makes the error branch reachable.
        m_pConductorConsole = new (std::nothrow) zeConductorConsole();
        if (m_pConductorConsole != nullptr)
            Log("Conductor console created.");
        else
            LogErrorMessage("Conductor console couldn't be created.");
    }
    if (m_pIODeviceManager == nullptr)
    {
        m_pIODeviceManager = new (std::nothrow) zeConductorIODeviceManager();
        if (m_pIODeviceManager != nullptr)
            Log("Conductor IODeviceManager created.");
        else
            LogErrorMessage("Conductor IODeviceManager couldn't be created.");
    }
    if (m_pResourceManager == nullptr)
    {
        m_pResourceManager = new (std::nothrow) zeResourceManager();
        if (m_pResourceManager != nullptr)
            Log("Conductor Resource Manager created.");
        else
            LogErrorMessage("Conductor Resource Manager couldn't be created.");
    }
    // A missing device manager is not a reason to stop: the run goes on and the console is handed
    // a null pointer for it.
    if (m_pUserInterface == nullptr || m_pResourceManager == nullptr ||
        m_pConductorConsole == nullptr)
    {
        LogErrorMessage("Couldn't initialize resources modules correctly, maybe more memory is "
                        "needed.");
        // The message box does not go through m_pUserInterface, so it can appear even when the
        // missing part is the window itself and the log line above went nowhere.
        ErrorMessage("The program will close");
        std::exit(1);
    }
    // From here on the window and the console are used without further null tests, so this wiring
    // has to stay below the check that ends the process.
    m_pUserInterface->SetConductorCore(this);
    m_pUserInterface->InitGLCanvases();
    m_pConductorConsole->SetResourceManager(m_pResourceManager);
    m_pConductorConsole->SetIODeviceManager(m_pIODeviceManager);
    m_pConductorConsole->SetConductorCore(this);
    Log("Resources initialized.");
}

// Must run before Init and before a plug-in scan, as both take their folders from m_AppDescriptor.
// The whole descriptor is replaced, not just its four paths.
void zeConductorCore::SetPaths(const zeText0& installationPath, const zeText0& configurationPath,
                               const zeText0& pluginsPath, const zeText0& dataPath)
{
    m_AppDescriptor =
        zeApplicationDescriptor(installationPath, configurationPath, pluginsPath, dataPath);
}

zeText0 zeConductorCore::GetSettingsFile() const
{
    // Built anew on each call, so it follows a later SetPaths. A configuration folder
    // "/home/user/conf" gives "/home/user/conf/conductor.gze".
    return m_AppDescriptor.m_ConfigurationPath + "/conductor.gze";
}

// The caller gets back the definition that was filled: its own, or the one inside m_Config when it
// passed null.
zeConfigDefinition* zeConductorCore::GetDefinition(zeConfigDefinition* definition)
{
    if (definition == nullptr)
        definition = m_Config.GetConfigDefinition();
    definition->Set("zelvanconductor", "zelvanguicore");
    // The text "INVALID" marks a setting that was never given a value. GetLayout compares with
    // exactly this text, so the two must change together.
    const zeValue invalid("INVALID", ZE_VALUE_UNDEFINED);
    for (int i = 0; i < PARAMS_COUNT; i++)
        definition->Add(s_SettingNames[i], s_SettingTypes[i], -1, invalid, "");
    return definition;
}

// Looks positions up by name, so it is only useful once m_Config has been created or loaded; Init
// calls it after that step.
void zeConductorCore::LoadDefinition()
{
    // Held by reference so that SetIndex changes the definitions inside m_Config and not a copy.
    zeParamDefinitions& definitions = m_Config.GetConfigDefinition()->GetParamDefinitions();
    for (int i = 0; i < static_cast<int>(definitions.Count()); i++)
        definitions[i].SetIndex(m_Config.GetParamIndex(definitions[i].GetName()));
}

// Works in a fixed order: declare the settings, make sure the folder exists, create or load the
// file, then bind positions and reference numbers, and last hand the layout to the window. It
// returns false only when the default file cannot be created or first saved.
bool zeConductorCore::Init()
{
    Print("Getting ConductorCore Definition Config ...");
    // Declaring only into an empty definition keeps a second Init from adding the ten settings
    // again.
    if (m_Config.GetConfigDefinition()->GetParamDefinitions().Count() == 0)
        GetDefinition(nullptr);
    const zeText0 folder = m_AppDescriptor.m_ConfigurationPath;
    const zeText0 file = GetSettingsFile();

    if (!zeFileManager::DirectoryExists(folder))
    {
        Print(zeText0("directory doesn't exists") + folder);
        // Missing parents too (a fresh account may lack them).
        std::error_code error;
        // The error_code form does not throw. Its result is not read; the DirectoryExists test
        // that follows decides whether the creation worked.
        std::filesystem::create_directories(static_cast<const char*>(folder), error);
        if (zeFileManager::DirectoryExists(folder))
            Print("directory creation success.");
        else
        {
            // Not fatal at this point: the run continues to the settings file, and that step
            // decides what Init returns.
            LogErrorMessage(zeText0("zeConductorCore::Init > Error Creating user directory ") +
                            folder);
            Print("directory creation error.");
        }
    }

    if (!zeFileManager::FileExists(file))
    {
        Log("zeConductorCore::Init > Creating default config for conductor core");
        Print(zeText0("zeConductorCore > ") + file +
              " doesn't exists, creating default config for conductor core ");
        // Mind the different conventions: CreateDefault reports success with 1, while SaveConfig
        // and LoadConfig report it with 0.
        if (m_Config.CreateDefault(file) != 1)
        {
            LogErrorMessage(zeText0("zeConductorCore::Init > Error CreateDefault ") + file);
            Print(zeText0("zeConductorCore > Error CreateDefault ") + file);
            return false;
        }
        Print("zeConductorCore > Setting installation path ");
        // Of the new file's settings only the installation path gets a real value here; it has to
        // be set before SaveConfig to end up in the file.
        m_Config.GetValue("installationpath", 0)
            .GetSubValue(0)
            .SetText(m_AppDescriptor.m_InstallationPath);
        Print("zeConductorCore > Saving config ");
        if (m_Config.SaveConfig() != 0)
            return false;
    }
    else
    {
        Print("zeConductorCore > Loading Config ...");
        if (m_Config.LoadConfig(file) != 0)
        {
            // A file that cannot be loaded is reported but does not stop the start; the binding
            // steps below still run and Init still returns true.
            LogErrorMessage("zeConductorCore::Init > LoadConfig failed");
            Print(zeText0("zeConductorCore > LoadConfig failed ") + file);
        }
        else
            Log("zeConductorCore::Init > LoadConfig OK");
    }

    Print("zeConductorCore > Loading Definition ... ");
    // Has to follow the create or load step, because the positions depend on what m_Config now
    // holds.
    LoadDefinition();
    Print("zeConductorCore > Defining Params ... ");
    // Ties each enum number to its name, for example 9 to "layout", so a setting can be addressed
    // by number wherever it stands in the file.
    for (int i = 0; i < PARAMS_COUNT; i++)
        m_Config.DefineParamIndex(i, s_SettingNames[i]);
    // The main window takes the pane layout of the last run.
    if (m_pUserInterface != nullptr)
        m_pUserInterface->RestoreLayout(zeToWx(GetLayout()));
    return true;
}

zeText0 zeConductorCore::GetLayout()
{
    // A settings file without a layout entry gives a negative index. Testing it first avoids
    // asking GetValue for a parameter that is not there.
    if (m_Config.GetParamIndex("layout") < 0)
        return zeText0();
    const zeText0 layout = m_Config.GetValue("layout", 0).GetSubValue(0).Text();
    // The placeholder is turned into empty text, so callers have a single sign for "no layout
    // kept".
    return layout == "INVALID" ? zeText0() : layout;
}

// Makes sure the setting exists, changes it in memory, then writes the whole settings file. Each
// failure leaves an error line and returns false.
bool zeConductorCore::KeepLayout(const zeText0& layout)
{
    // When the loaded file has no layout entry, one is created from the declaration that
    // GetDefinition made, so the layout can still be kept.
    if (m_Config.GetParamIndex("layout") < 0)
    {
        zeParamDefinitions& definitions = m_Config.GetConfigDefinition()->GetParamDefinitions();
        for (int i = 0; i < static_cast<int>(definitions.Count()); i++)
            if (definitions[i].GetName() == "layout")
                m_Config.CreateParam(definitions[i]);
    }
    // Checked again because CreateParam's outcome is not looked at, and because value 0 is
    // accessed below, which needs at least one value. The index test comes first so that a
    // negative index never reaches GetValuesCount.
    if (m_Config.GetParamIndex("layout") < 0 ||
        m_Config.GetValuesCount(m_Config.GetParamIndex("layout")) < 1)
    {
        LogErrorMessage(
            "zeConductorCore::KeepLayout > no \"layout\" setting to keep the pane layout in");
        return false;
    }
    // The value in memory changes before the save. If writing fails, GetLayout still returns the
    // new layout for the rest of this run.
    m_Config.GetValue("layout", 0).GetSubValue(0).SetText(layout);
    if (m_Config.SaveConfig(GetSettingsFile()) != 0)
    {
        LogErrorMessage(
            zeText0("zeConductorCore::KeepLayout > the pane layout could not be written to ") +
            GetSettingsFile());
        return false;
    }
    return true;
}

// ---- Plug-in scan ------------------------------------------------------------------------

zeApplicationDescriptor zeConductorCore::GetApplicationDescriptor()
{
    // Each call scans the plug-in folders again, so modules added while the editor runs are found
    // by the next request.
    const zeText0 root = m_AppDescriptor.m_PluginsPath;
    Log("Checking plugins");
    Print(root);
    zePluginDefinitions& list = m_AppDescriptor.m_PluginDefinitions;
    // ReloadPluginDefinitions only appends; without emptying the list first, every scan would
    // repeat all entries.
    list.Empty();
    // The order of these five calls is the order of the kinds in the list; inside a kind the
    // entries are sorted by path.
    ReloadPluginDefinitions(list, root + "/preeffects", ZE_ZOB_PREEFFECT);
    ReloadPluginDefinitions(list, root + "/effects", ZE_ZOB_EFFECT);
    ReloadPluginDefinitions(list, root + "/posteffects", ZE_ZOB_POSTEFFECT);
    ReloadPluginDefinitions(list, root + "/iodevices", ZE_ZOB_IODEVICE);
    ReloadPluginDefinitions(list, root + "/resources", ZE_ZOB_RESOURCE);
    // The caller gets a new descriptor made of the four folders and the fresh list, not a
    // reference to the core's own.
    zeApplicationDescriptor answer(m_AppDescriptor.m_InstallationPath,
                                   m_AppDescriptor.m_ConfigurationPath,
                                   m_AppDescriptor.m_PluginsPath, m_AppDescriptor.m_DataPath);
    answer.m_PluginDefinitions = list;
    return answer;
}

void zeConductorCore::ReloadPluginDefinitions(zePluginDefinitions& list, const zeText0& folder,
                                              int type)
{
    namespace fs = std::filesystem;
    const zeZelvanObjectType kind = static_cast<zeZelvanObjectType>(type);
    // These two effects have no module file, hence the empty path. They are added before the
    // folder is tested, so they are listed even when the effects folder is missing.
    if (kind == ZE_ZOB_EFFECT)
    {
        list.Add(zePluginDefinition("scene", "", ZE_ZOB_EFFECT));
        list.Add(zePluginDefinition("sequence", "", ZE_ZOB_EFFECT));
    }
    // All file system calls below report through this variable instead of throwing, so an
    // unreadable folder cannot break off the scan of the others.
    std::error_code error;
    const fs::path dir(static_cast<const char*>(folder));
    if (!fs::is_directory(dir, error))
    {
        LogErrorMessage(zeText0("Directory doesn\xC2\xB4t exists:") + folder);
        return;
    }
    // Only the folder's own files, in the order of their complete paths.
    std::vector<fs::path> files;
    // On failure the iterator becomes the end iterator and the loop stops with the files found so
    // far. Subfolders are skipped by the regular file test.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path());
    // A directory iterator promises no order; sorting keeps the plug-in list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    if (!files.empty())
        Log("File founded");
    for (const fs::path& file : files)
    {
        // A module is <name>.so, named without "lib"; "_d" names are debug
        // builds. Letter case matters.
        const std::string name = file.stem().string();
        // The size test comes first because size() - 2 would wrap around for a shorter name.
        // "blur_d.so" has the stem "blur_d" and is skipped, while "blur.so" goes on as "blur".
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, "_d") == 0)
            continue;
        // Only the last extension counts: "blur.so.1" has ".1" and "blur.SO" differs in case, so
        // both are passed over.
        if (file.extension().string() != ".so" || name.empty())
            continue;
        list.Add(zePluginDefinition(name.c_str(), file.string().c_str(), kind));
        Log(name.c_str());
    }
}

// Unlike the other notifications this one looks at the window's answer: OK is returned at once,
// anything else is logged with the object, the parameter and the first subvalue, then passed on to
// the caller.
int zeConductorCore::ValueUpdated(zeValueDescriptor value)
{
    // This is the answer when there is no main window; the error line below is then dropped as
    // well, so the status is the only sign.
    int status = ZE_CONDUCTOR_STATUS_ERROR;
    if (m_pUserInterface != nullptr)
    {
        status = m_pUserInterface->ValueUpdated(value);
        if (status == ZE_CONDUCTOR_STATUS_OK)
            return status;
    }
    LogErrorMessage(zeText0("zeConductorCore::ValueUpdated() Couldn't set the value: zob: ") +
                    value.m_ParameterDescriptor.m_ZobDescriptor.m_ZobDefinition.GetLabelName() +
                    " param: " + value.m_ParameterDescriptor.m_ParamDefinition.GetName() +
                    " subvalue 0:" + value.m_Value.GetSubValue(0).ToText());
    return status;
}

void zeConductorCore::LogErrorMessage(const zeText0& text)
{
    if (m_pUserInterface != nullptr)
        m_pUserInterface->LogErrorMessage(text);
}

// ---- Routing ---------------------------------------------------------------------------

// To the console, or 2 without one.
#define ZE_TO_CONSOLE(call)                                                                        \
    return m_pConductorConsole != nullptr ? m_pConductorConsole->call : ZE_CONDUCTOR_STATUS_ERROR
// To the console, or the core's default answer.
#define ZE_TO_CONSOLE_OR(call, fallback)                                                           \
    return m_pConductorConsole != nullptr ? m_pConductorConsole->call : fallback
// To the main window, or 2 without one.
#define ZE_TO_WINDOW(call)                                                                         \
    return m_pUserInterface != nullptr ? m_pUserInterface->call : ZE_CONDUCTOR_STATUS_ERROR

// Accepts the request without doing anything. OK from the other stubs, such as SetProject or
// NewParameter, likewise means only that the request ended here, not that something changed.
int zeConductorCore::Reserved2()
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::FullScreen(bool on)
{
    ZE_TO_WINDOW(FullScreen(on));
}
int zeConductorCore::ConsoleLoop()
{
    ZE_TO_CONSOLE(ConsoleLoop());
}
int zeConductorCore::SetView(int x, int y, int width, int height)
{
    ZE_TO_CONSOLE(SetView(x, y, width, height));
}
void zeConductorCore::ViewSwapBuffers()
{
    if (m_pUserInterface != nullptr)
        m_pUserInterface->ViewSwapBuffers();
}
// Null without a main window, so callers have to test the handle before using it.
zeWindowHandle zeConductorCore::GetHandle()
{
    return m_pUserInterface != nullptr ? m_pUserInterface->GetHandle() : nullptr;
}
int zeConductorCore::FocusOutput()
{
    ZE_TO_WINDOW(FocusOutput());
}
int zeConductorCore::Play()
{
    ZE_TO_CONSOLE(Play());
}
int zeConductorCore::Stop()
{
    ZE_TO_CONSOLE(Stop());
}
int zeConductorCore::Pause()
{
    ZE_TO_CONSOLE(Pause());
}
int zeConductorCore::SaveSession()
{
    ZE_TO_CONSOLE(SaveSession());
}
// The preview's render button reaches the console this way.
int zeConductorCore::Render()
{
    ZE_TO_CONSOLE(Render());
}
int zeConductorCore::Seek(int position)
{
    ZE_TO_CONSOLE(Seek(position));
}
// The main window saves its own pages; nothing else would take the request
// without handing it back here.
int zeConductorCore::SaveAll()
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::CloseAll()
{
    ZE_TO_WINDOW(CloseAll());
}
int zeConductorCore::CloseApp()
{
    // Only forgets the window. From now on requests for the window answer with an error status and
    // log lines are dropped, while the console and the other owned objects stay until the
    // destructor.
    m_pUserInterface = nullptr;
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorCore::NewProject(const zeProjectDescriptor& project)
{
    // Logged before the console is asked, so the line shows an attempt and not a success.
    Log(zeText0("Creating project:") + project.m_FullPath);
    ZE_TO_CONSOLE(NewProject(project));
}
int zeConductorCore::OpenProject(const zeProjectDescriptor& project)
{
    ZE_TO_CONSOLE(OpenProject(project));
}
int zeConductorCore::CloseProject()
{
    ZE_TO_CONSOLE(CloseProject());
}
int zeConductorCore::SaveProject()
{
    ZE_TO_CONSOLE(SaveProject());
}
int zeConductorCore::SaveAsProject(zeText0, zeText0)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::ProjectUpdated(const zeProjectDescriptor& project)
{
    ZE_TO_WINDOW(ProjectUpdated(project));
}
int zeConductorCore::SetProject(const zeProjectDescriptor&)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
// Returns a reference, so with a console the result is tied to the console's own project and must
// not be kept beyond the console's life.
const zeProjectDescriptor& zeConductorCore::GetProject()
{
    if (m_pConductorConsole != nullptr)
        return m_pConductorConsole->GetProject();
    return m_DefaultProjectDescriptor;
}
int zeConductorCore::ReloadProject()
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::ExternalOutput()
{
    ZE_TO_WINDOW(ExternalOutput());
}
int zeConductorCore::ExportProject()
{
    return ZE_CONDUCTOR_STATUS_OK;
}
zeZobDescriptors zeConductorCore::GetZobDescriptors()
{
    ZE_TO_CONSOLE_OR(GetZobDescriptors(), m_DefaultZobDescriptors);
}
zeResourceDescriptor zeConductorCore::GetResourceDescriptor(zeResourceDescriptor resource)
{
    ZE_TO_CONSOLE_OR(GetResourceDescriptor(resource), m_DefaultResourceDescriptor);
}
zeResourceDescriptors zeConductorCore::GetResourceDescriptors(int resourceType)
{
    ZE_TO_CONSOLE_OR(GetResourceDescriptors(resourceType), m_DefaultResourceDescriptors);
}

int zeConductorCore::ImportZob(zeText0 configFile)
{
    ZE_TO_CONSOLE(ImportZob(configFile));
}
int zeConductorCore::OpenZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(OpenZob(zob));
}
int zeConductorCore::CloseZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(CloseZob(zob));
}
int zeConductorCore::ReloadZob(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::NewZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(NewZob(zob));
}
// Edit requests go to the window, which shows the object, while opening, saving and changing it is
// the console's work. Parameters and values are split the same way.
int zeConductorCore::EditZob(zeZobDescriptor zob)
{
    Log(zeText0("Opening ZOB object") + zob.m_ZobDefinition.GetConfigName());
    ZE_TO_WINDOW(EditZob(zob));
}
int zeConductorCore::SaveZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(SaveZob(zob));
}
int zeConductorCore::DeleteZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(DeleteZob(zob));
}
int zeConductorCore::DuplicateZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(DuplicateZob(zob));
}
int zeConductorCore::MoveZob(zeZobDescriptor zob, int position)
{
    ZE_TO_CONSOLE(MoveZob(zob, position));
}
int zeConductorCore::AddChildZob(zeZobDescriptor child, zeZobDescriptor parent)
{
    ZE_TO_CONSOLE(AddChildZob(child, parent));
}
zeZobDescriptor zeConductorCore::GetZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE_OR(GetZob(zob), m_DefaultZobDescriptor);
}
int zeConductorCore::SetZob(zeZobDescriptor zob)
{
    ZE_TO_CONSOLE(SetZob(zob));
}
// Notifications travel towards the window; the change itself is requested through SetZob, which
// goes to the console.
int zeConductorCore::ZobUpdated(zeZobDescriptor zob)
{
    ZE_TO_WINDOW(ZobUpdated(zob));
}

zeParameterDescriptors zeConductorCore::GetParameterDescriptors(zeZobDescriptor zob)
{
    // Without a console the caller still receives a list object, built here, and no error status;
    // GetValueDescriptors does the same.
    if (m_pConductorConsole != nullptr)
        return m_pConductorConsole->GetParameterDescriptors(zob);
    zeParameterDescriptors two(2);
    return two;
}
int zeConductorCore::NewParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::InsertParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::MoveParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::EditParameter(zeParameterDescriptor parameter)
{
    ZE_TO_WINDOW(EditParameter(parameter));
}
int zeConductorCore::SaveParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::SetParameter(zeParameterDescriptor parameter)
{
    ZE_TO_CONSOLE(SetParameter(parameter));
}
zeParameterDescriptor zeConductorCore::GetParameter(zeParameterDescriptor)
{
    return zeParameterDescriptor();
}
int zeConductorCore::DeleteParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::ParameterUpdated(zeParameterDescriptor parameter)
{
    ZE_TO_WINDOW(ParameterUpdated(parameter));
}
int zeConductorCore::ReloadParameter(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorCore::NewValue(zeValueDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
int zeConductorCore::InsertValue(zeValueDescriptor value)
{
    ZE_TO_CONSOLE(InsertValue(value));
}
int zeConductorCore::EditValue(zeValueDescriptor value)
{
    ZE_TO_WINDOW(EditValue(value));
}
int zeConductorCore::SaveValue(zeValueDescriptor value)
{
    ZE_TO_CONSOLE(SaveValue(value));
}
zeValueDescriptor zeConductorCore::GetValue(zeValueDescriptor value)
{
    // The fallback is a default descriptor, so a caller cannot tell from a status that no console
    // was there.
    ZE_TO_CONSOLE_OR(GetValue(value), m_DefaultValueDescriptor);
}
int zeConductorCore::SetValue(zeValueDescriptor value)
{
    ZE_TO_CONSOLE(SetValue(value));
}
int zeConductorCore::DeleteValue(zeValueDescriptor value)
{
    ZE_TO_CONSOLE(DeleteValue(value));
}
int zeConductorCore::ReloadValue(zeValueDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}
zeValueDescriptors zeConductorCore::GetValueDescriptors(zeParameterDescriptor parameter)
{
    if (m_pConductorConsole != nullptr)
        return m_pConductorConsole->GetValueDescriptors(parameter);
    zeValueDescriptors two(2);
    return two;
}
// A window's request to add a preconfiguration reaches the console this way.
int zeConductorCore::AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    ZE_TO_CONSOLE(AddPreconfig(zob, preconfig));
}

// Lines logged before SetUserInterface or after CloseApp are lost. That is why Init also prints
// its progress to standard output.
void zeConductorCore::Log(zeText0 text)
{
    if (m_pUserInterface != nullptr)
        m_pUserInterface->Log(text);
}

// The interface's name for the error log; it ends in the same place as LogErrorMessage, which the
// core calls itself.
void zeConductorCore::LogError(const zeText0& text)
{
    LogErrorMessage(text);
}

void zeConductorCore::LogWarning(const zeText0& text)
{
    if (m_pUserInterface != nullptr)
        m_pUserInterface->LogWarning(text);
}

void zeConductorCore::ShowMessage(zeText0 text)
{
    zeConductorPrompt(zeToWx(text), "Message", wxOK | wxCENTRE);
}

// Only Yes gives true. No and Cancel both give false, so a caller cannot tell them apart.
bool zeConductorCore::ConfirmMessage(zeText0 text)
{
    return zeConductorPrompt(zeToWx(text), "Confirm", wxYES_NO | wxCANCEL | wxICON_QUESTION) ==
           wxYES;
}

void zeConductorCore::AlertMessage(zeText0 text)
{
    zeConductorPrompt(zeToWx(text), "Alert!", wxOK | wxICON_EXCLAMATION);
}

// Needs no main window, which SetUserInterface relies on when it has to announce the end of the
// program.
void zeConductorCore::ErrorMessage(zeText0 text)
{
    zeConductorPrompt(zeToWx(text), "Error!", wxOK | wxICON_ERROR);
}
