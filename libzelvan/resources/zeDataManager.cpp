/*
 * Settles the folders the program works with, lists the plug-in libraries on disk and relates file
 * paths to the data folder. Init with three texts runs the whole sequence: paths first, then the
 * session built from them, then a fresh plug-in scan. The plain Init only settles default paths,
 * and only when none are settled. SettlePaths copies from the two static default folders, so
 * ResolveDefaultFolders affects an object only when it runs before that object's Init. The path
 * queries, ImportFile and Export all build on the settled members.
 */
#include "resources/zeDataManager.h"

#include "config/zeConfig.h"
#include "console/zeDataSession.h"
#include "foundation/zeFileManager.h"
#include "foundation/zePathUtil.h"
#include "resources/zePluginLibrary.h"
#include "resources/zeResourceManager.h"

// SettlePaths compares against this same literal to decide on its fallback, so the two must be
// changed together.
zeText0 zeDataManager::m_DataDir("../../data");
zeText0 zeDataManager::m_ModulesDir("../../plugins");

namespace
{

// The kind folders of the plug-ins path, in the order of a full scan.
struct PluginFolder
{
    const char* folder;
    zeZelvanObjectType type;
};

// A full reload visits just the folders in this table, so a new plug-in kind needs a row here to
// be found.
const PluginFolder s_PluginFolders[] = {
    {"preeffects", ZE_ZOB_PREEFFECT},   {"effects", ZE_ZOB_EFFECT},
    {"posteffects", ZE_ZOB_POSTEFFECT}, {"mastereffects", ZE_ZOB_MASTEREFFECT},
    {"resources", ZE_ZOB_RESOURCE},     {"iodevices", ZE_ZOB_IODEVICE},
};

// Takes its argument by value, so the caller's text keeps its backslashes.
zeText0 Slashed(zeText0 path)
{
    path.ReplaceChar("\\", "/");
    return path;
}

// Only a leading "/" counts: "/srv/data" is absolute, while "data", "C:/data" and an empty text
// are not. The length test comes first so that no character of an empty text is read.
bool IsAbsolute(const zeText0& path)
{
    return path.Length() > 0 && static_cast<const char*>(path)[0] == '/';
}

// Always inserts the separator, so an empty folder turns "a.png" into "/a.png". The path getters
// are empty before Init, which gives names built from them that form.
zeText0 Join(const zeText0& folder, const zeText0& name)
{
    return folder + "/" + name;
}

} // namespace

// ---- zePluginDefinition ---------------------------------------------------------

zePluginDefinition::zePluginDefinition() : m_Type(ZE_ZOB_UNDEFINED) {}

zePluginDefinition::zePluginDefinition(const zeText0& name, const zeText0& fullpath,
                                       zeZelvanObjectType type)
    : m_Name(name), m_FullPath(fullpath), m_Type(type)
{
}

zePluginDefinition::zePluginDefinition(const zePluginDefinition& other)
    : m_Name(other.m_Name), m_FullPath(other.m_FullPath), m_Type(other.m_Type)
{
}

// m_JSON is not assigned, so the target keeps its earlier text until ToJSON is called on it again.
zePluginDefinition& zePluginDefinition::operator=(const zePluginDefinition& other)
{
    m_Name = other.m_Name;
    m_FullPath = other.m_FullPath;
    m_Type = other.m_Type;
    return *this;
}

zePluginDefinition::~zePluginDefinition() {}

// Rebuilds the text on every call and returns a reference to the member, so a later call changes
// what an earlier caller still refers to. The kind is written as its enumerator's integer, and the
// single quotes mean a strict JSON parser will not accept the result.
zeText0& zePluginDefinition::ToJSON()
{
    m_JSON = zeText0("{") + "'name': '" + m_Name + "'," + "'path': '" + m_FullPath + "'," +
             "'type': '" + IntToStr(static_cast<int>(m_Type)) + "'" + "}";
    return m_JSON;
}

// ---- zeDataManager -----------------------------------------------------------------

zeDataManager::zeDataManager()
    : m_bPathsSettled(false), m_pDataSession(nullptr), m_pDataSessionConfig(nullptr)
{
    SetResourceType(ZE_RESOURCE_DATA);
    SetName("datamanager");
    SetLabelName("datamanager");
    m_PluginDefinitions.Init(0, zePluginDefinition());
}

zeDataManager::~zeDataManager()
{
    ReleaseSession();
}

// The session goes first because it was handed the configuration pointer in Set. Nulling both
// pointers lets this run again, as it does when Finish is followed by the destructor.
void zeDataManager::ReleaseSession()
{
    delete m_pDataSession;
    m_pDataSession = nullptr;
    delete m_pDataSessionConfig;
    m_pDataSessionConfig = nullptr;
}

bool zeDataManager::Init()
{
    // Paths settled earlier by the three-text Init are kept. Otherwise the empty application path
    // makes SettlePaths use the working folder, and the project file becomes "console.zel" in the
    // default data folder.
    if (!m_bPathsSettled)
        SettlePaths(zeText0(), m_DataDir, m_DataDir + "/console.zel");
    return true;
}

bool zeDataManager::Finish()
{
    ReleaseSession();
    return true;
}

bool zeDataManager::Init(zeText0 apppath, zeText0 datapath, zeText0 consoleconfig)
{
    // Has to come first: the session configuration, the cleanup and the plug-in scan below read
    // the members it sets, not the arguments.
    SettlePaths(apppath, datapath, consoleconfig);
    // The session of these paths.
    ReleaseSession();
    m_pDataSessionConfig =
        new zeDataSessionConfig(m_AppPath, m_DataPath, m_ConsoleConfigName, "sesion.zes",
                                "sesion.mp4", 10000, 3600000, 0, 0);
    m_pDataSession = new zeDataSession();
    // The cast yields null when the resource manager is absent or of another class, and the
    // session is then set up with a null manager.
    m_pDataSession->Set("session 1", m_pDataSessionConfig, ZE_DATASESSION_MODE_DEFAULT,
                        ZE_DATASESSION_RECORD_KEYS, ZE_DATASESSION_PLAYBACK_KEYS,
                        dynamic_cast<zeResourceManager*>(GetResourceManager()));
    // What renders of this data folder that were killed left behind.
    zeDataSession::RemoveEndedRenderWrites(m_DataPath, "zeDataManager::Init");
    // The list tells what is on disk now: a new initialisation lists it anew.
    m_PluginDefinitions.Empty();
    ReloadPluginDefinitions(zeText0(), ZE_ZOB_UNDEFINED);
    return true;
}

// Works on the two static texts, so it affects every manager initialised afterwards. Folders that
// already start with "/" are skipped, so a repeated call leaves resolved folders alone.
void zeDataManager::ResolveDefaultFolders()
{
    const zeText0 exe = zeFileManager::GetExePath();
    if (exe.Length() == 0)
        return;
    const zeText0 folder = zeFile(exe).GetPath();
    for (zeText0* dir : {&m_DataDir, &m_ModulesDir})
    {
        if (IsAbsolute(Slashed(*dir)))
            continue;
        // The ".." parts are removed from the text alone, without looking at the disk or following
        // links: a program in "/opt/z/bin" turns "../../data" into "/opt/data".
        const std::string resolved =
            zepath::FsPath(Join(folder, *dir)).lexically_normal().generic_string();
        *dir = zeText0(resolved.c_str());
    }
}

void zeDataManager::SettlePaths(const zeText0& apppath, const zeText0& datapath,
                                const zeText0& consoleconfig)
{
    m_AppPath = apppath;
    m_DataPath = datapath;
    m_ConsoleConfigName = consoleconfig;
    m_PluginsPath = m_ModulesDir;

    // The order of these three steps matters, since each falls back on the one before. With all
    // texts empty, both paths become the working folder. A project "show.zel" then becomes that
    // folder plus "/show.zel", while "sub/show.zel" already has a folder and stays as it is. An
    // empty project name stays empty.
    if (m_AppPath.Length() == 0)
        m_AppPath = zeFileManager::GetWorkPath();
    if (m_DataPath.Length() == 0)
        m_DataPath = m_AppPath;
    if (m_ConsoleConfigName.Length() > 0 && zeFile(m_ConsoleConfigName).GetPath().Length() == 0)
        m_ConsoleConfigName = Join(m_DataPath, m_ConsoleConfigName);

    m_AppDataPath = m_DataDir;
    // Applies only while the default is still the relative literal. After ResolveDefaultFolders
    // has made it absolute, or a caller has set another folder, the text is used without this
    // check.
    if (m_AppDataPath == "../../data" && !zeFileManager::DirectoryExists(m_AppDataPath))
    {
        zeText0 folder = zeFile(zeFileManager::GetExePath()).GetPath();
        if (folder.Length() > 1 && static_cast<const char*>(folder)[folder.Length() - 1] == '/')
            folder.Left(folder.Length() - 2);
        m_AppDataPath = Join(folder, m_AppDataPath);
    }
    // From here on the plain Init leaves the paths alone, and Export may fall back on the stored
    // project file.
    m_bPathsSettled = true;

    ZEDebug2->Message(zeText0("zeDataManager::Init > app path: ") + m_AppPath +
                      " data path: " + m_DataPath + " app data path: " + m_AppDataPath +
                      " project: " + m_ConsoleConfigName + " plugins path: " + m_PluginsPath);
}

void zeDataManager::ReloadPluginDefinitions(zeText0 folder, zeZelvanObjectType type)
{
    if (folder.Length() > 0)
    {
        // A named folder is scanned exactly as given, without the plug-ins path in front, and the
        // type serves only as the label stored with each entry.
        ScanFolder(folder, type);
        return;
    }
    for (const PluginFolder& kind : s_PluginFolders)
        if (type == ZE_ZOB_UNDEFINED || type == kind.type)
            ScanFolder(Join(m_PluginsPath, kind.folder), kind.type);
}

void zeDataManager::ScanFolder(const zeText0& folder, zeZelvanObjectType type)
{
    zeDirectory directory(folder, nullptr);
    if (directory.Exists() == 0)
    {
        ZEDebug2->Error(zeText0("Directory doesn't exists:") + folder);
        return;
    }
    zeFile* file = directory.FindFirst();
    if (file != nullptr)
        ZEDebug2->Message("File founded");
    for (; file != nullptr; file = directory.FindNext())
    {
        const zeText0 name = file->GetFileName();
        // Libraries whose name ends in "_d" are passed over: "blur_d" is skipped and "blur" is
        // kept. The length test guards the index two from the end.
        if (name.Length() >= 2 && static_cast<const char*>(name)[name.Length() - 2] == '_' &&
            static_cast<const char*>(name)[name.Length() - 1] == 'd')
            continue;
        if (file->GetExtension() != ZE_PLUGIN_SUFFIX)
            continue;
        const zeText0 path = file->GetCompletePath();
        bool listed = false;
        // Entries are matched by the text of their complete path. Two libraries of the same name
        // in different folders are both listed, and so is one library reached through two
        // spellings of its path.
        for (int i = 0; i < static_cast<int>(m_PluginDefinitions.Count()) && !listed; i++)
            listed = m_PluginDefinitions.Get(i).m_FullPath == path;
        if (listed)
            continue;
        m_PluginDefinitions.Add(zePluginDefinition(name, path, type));
        ZEDebug2->Message(name);
    }
}

zeFile zeDataManager::GetDataFile(const zeText0& name)
{
    return zeFile(Join(GetDataPath(), name));
}

zeDirectory zeDataManager::GetDataDir(const zeText0& name)
{
    return zeDirectory(Join(GetDataPath(), name), nullptr);
}

zeFile zeDataManager::GetAppDataFile(const zeText0& name)
{
    return zeFile(Join(GetAppDataPath(), name));
}

zeDirectory zeDataManager::GetAppDataDir(const zeText0& name)
{
    return zeDirectory(Join(GetAppDataPath(), name), nullptr);
}

// All four outputs are filled even when the result is false. An empty data path is kept empty
// instead of being made absolute, and that emptiness is what the return value reports.
bool zeDataManager::SplitForData(const zeText0& path, zeTextArray& file, zeTextArray& data,
                                 zeText0& fileabs, zeText0& dataabs)
{
    fileabs = Slashed(zeFile(path).GetAbsolutePath());
    dataabs = Slashed(m_DataPath.Length() > 0 ? zeFile(m_DataPath).GetAbsolutePath() : zeText0());
    file = fileabs.Explode("/");
    data = dataabs.Explode("/");
    return dataabs.Length() > 0;
}

bool zeDataManager::InData(const zeText0& path)
{
    zeTextArray file;
    zeTextArray data;
    zeText0 fileabs;
    zeText0 dataabs;
    const bool hasData = SplitForData(path, file, data, fileabs, dataabs);
    ZEDebug2->Message(zeText0("zeDataManager::InData > fileabs: ") + fileabs +
                      " datapath:" + dataabs);

    // The file needs more parts than the data folder, which rules out the folder itself and keeps
    // the index in the next loop within both arrays.
    bool inside =
        hasData && IsAbsolute(fileabs) == IsAbsolute(dataabs) && data.Count() < file.Count();
    // Whole names are compared, not text prefixes: with data folder "/u/show", "/u/show/img/a.png"
    // matches but "/u/show2/a.png" does not.
    for (int i = 0; inside && i < static_cast<int>(data.Count()); i++)
        inside = file.Get(i) == data.Get(i);
    // A path that climbs out again below the data folder is not inside it.
    for (int i = static_cast<int>(data.Count()); inside && i < static_cast<int>(file.Count()); i++)
        inside = file.Get(i) != "..";
    if (inside)
    {
        ZEDebug2->Message(zeText0("zeDataManager::InData > fileabs_Data:") + dataabs);
        return true;
    }
    ZEDebug2->Message("zeDataManager::InData > not InData! Copy file please!");
    return false;
}

zeText0 zeDataManager::MakeRelativeToData(const zeText0& path)
{
    if (!InData(path))
        return zeText0();
    zeTextArray file;
    zeTextArray data;
    zeText0 fileabs;
    zeText0 dataabs;
    SplitForData(path, file, data, fileabs, dataabs);
    zeText0 relative;
    // Starts at the first part after the data folder. InData has already required at least one
    // such part, so an accepted path gives a text that is not empty.
    for (int i = static_cast<int>(data.Count()); i < static_cast<int>(file.Count()); i++)
        relative += zeText0("/") + file.Get(i);
    ZEDebug2->Message(zeText0("zeDataManager::MakeRelativeToData > fileabs: ") + fileabs +
                      " datapath:" + dataabs + " filerelative_Data: " + relative);
    return relative;
}

bool zeDataManager::ImportFile(const zeText0& path)
{
    zeFile file(path);
    if (file.Exists() == 0)
        return false;
    // KindRefusal returns the reason as text, and an empty text means the path is accepted as a
    // file.
    const zeText0 why = zeFileManager::KindRefusal(path, zeFileManager::KIND_FILE);
    if (why.Length() > 0)
    {
        ZEDebug2->Error(zeText0("zeDataManager::ImportFile > refused, ") + why + ": " + path);
        return false;
    }
    // Only the file's own name is kept, so "/x/img/a.png" lands directly in the data folder. Files
    // of the same name from different folders therefore share one destination.
    const zeText0 destination = Join(GetDataPath(), file.GetFullName());
    ZEDebug2->Message(zeText0("zeDataManager::ImportFile > p_import_file_full_path: ") + path +
                      " to " + destination);
    return zeFileManager::CopyFile(path, destination);
}

bool zeDataManager::Export(const zeText0& exportpath, zeText0 projectfile)
{
    ZEDebug2->Message(zeText0("zeDataManager::Export > p_export_path_: ") + exportpath);
    // The project file name was settled with its folder (the data folder
    // when it came without one), so it is taken as it is.
    if (m_bPathsSettled && projectfile.Length() == 0)
        projectfile = GetConsoleConfigName();
    if (projectfile.Length() == 0)
    {
        ZEDebug2->Error("zeDataManager::Export > Couldn't load config from no console config "
                        "file, please define one or load a project.");
        return false;
    }
    zeConfig project;
    // LoadConfig reports success with 0.
    if (project.LoadConfig(projectfile) != 0)
    {
        ZEDebug2->Error(zeText0("zeDataManager::Export > Couldn't load config from ") +
                        projectfile);
        return false;
    }
    ZEDebug2->Push(zeText0("zeDataManager::Export > Exporting zelvan console project: ") +
                   projectfile);
    bool result = IteratedExport(projectfile);
    // Every object list of the project, by the class name of its kind.
    for (int kind = ZE_ZOB_EFFECT; kind <= ZE_ZOB_CONSOLE; kind++)
    {
        const zeText0 list = zeZobDefinition::GetTypeToClass(static_cast<zeZelvanObjectType>(kind));
        const int position = project.GetParamIndex(list);
        // A project need not contain a list for every kind; a missing one is passed over without
        // affecting the result.
        if (position < 0)
            continue;
        for (int v = 0; v < project.GetValuesCount(position); v++)
        {
            zeValue& value = project.GetValue(position, v);
            // The call stands left of && so that every listed file is still loaded and its failure
            // logged after an earlier one has failed. Sub-value 1 of an entry holds the
            // configuration file's name.
            result = IteratedExport(value.GetSubValue(1).Text()) && result;
        }
    }
    return result;
}

bool zeDataManager::IteratedExport(const zeText0& file)
{
    if (file.Length() == 0)
        return true;
    zeConfig config;
    if (config.LoadConfig(file) != 0)
        ZEDebug2->Error(zeText0("zeDataManager::IteratedExport > error loading config file ") +
                        file);
    return false;
}
