// The session configuration: the folders of the running project and the
// session file (".zes"), a configuration document of six parameters whose
// "keys" parameter holds one XML sub-value per recorded key.
#include <string>

#include "console/zeDataSession.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "resources/zeDataManager.h"

namespace
{

// Works on a copy whose backslashes become slashes, so a name written with either separator is
// recognised, while the caller's name keeps its own. The name has a folder when zeFile gives a
// path part that is not empty.
bool HasFolder(const zeText0& name)
{
    zeText0 slashed = name;
    slashed.ReplaceChar("\\", "/");
    return zeFile(slashed).GetPath().Length() > 0;
}

} // namespace

zeDataSessionConfig::zeDataSessionConfig() : m_Limit1(0), m_Limit2(0) {}

// The steps depend on their order: the application path is settled first, the data path may fall
// back to it, the file names are completed with the data path, and only then is the definition
// built and the session file read.
zeDataSessionConfig::zeDataSessionConfig(zeText0 apppath, zeText0 datapath, zeText0 consoleconfig,
                                         zeText0 sessionfile, zeText0 videofile, int limit1,
                                         int limit2, int port, int address)
    : m_AppPath(apppath), m_DataPath(datapath), m_ConsoleConfigName(consoleconfig),
      m_PluginsPath(zeDataManager::GetModulesDir()), m_SessionFileName(sessionfile),
      m_VideoFileName(videofile), m_Limit1(limit1), m_Limit2(limit2)
{
    // 2. - 4.
    if (m_AppPath.Length() == 0)
    {
        // Done before the data path is looked at, since an empty data path takes its value from
        // m_AppPath.
        m_AppPath = zeFileManager::GetWorkPath();
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_AppPath empty, setting to Work Path: ") +
                     m_AppPath + " p_Port: " + IntToStr(port) + " p_Address: " + IntToStr(address));
    }
    zeLogMessage(zeText0(" zeDataSessionConfig() > m_AppPath: ") + m_AppPath);
    zeLogMessage(zeText0(" zeDataSessionConfig() > m_ConsoleConfigName: ") + m_ConsoleConfigName);
    if (m_DataPath.Length() == 0 && m_AppPath.Length() > 0)
        m_DataPath = m_AppPath;

    // 5. - 6. Names without a folder go into the data path.
    if (m_ConsoleConfigName.Length() > 0 && !HasFolder(m_ConsoleConfigName))
    {
        // With the data path "/shows", "main.xml" becomes "/shows/main.xml". This has to precede
        // the definition below, which takes the completed name as the default of "project".
        m_ConsoleConfigName = m_DataPath + "/" + m_ConsoleConfigName;
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_ConsoleConfigName fixed to: ") +
                     m_ConsoleConfigName);
    }
    // An empty session name stays empty instead of becoming a bare folder, and that emptiness
    // later skips both creating and loading the file.
    if (m_SessionFileName.Length() > 0 && !HasFolder(m_SessionFileName))
    {
        m_SessionFileName = m_DataPath + "/" + m_SessionFileName;
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_SessionFileName fixed to: ") +
                     m_SessionFileName);
    }

    // 7. The session file's definition.
    Set("session", "zeDataSession");
    // Each parameter is added under its Params value, in the order of that enumeration; keep the
    // two in step when a parameter is added.
    zeConfigDefinition* definition = GetConfigDefinition();
    definition->Add("project", ZE_PARAM_TEXT, PROJECT, zeValue(m_ConsoleConfigName, ZE_VALUE_TXT),
                    "");
    definition->Add("resolution", ZE_PARAM_TEXT, RESOLUTION,
                    zeValue(zeText0("1024x768"), ZE_VALUE_TXT), "");
    definition->Add("render_folder", ZE_PARAM_TEXT, RENDER_FOLDER,
                    zeValue(zeText0(""), ZE_VALUE_TXT), "");
    definition->Add("length", ZE_PARAM_NUM, LENGTH, zeValue(zeText0("0"), ZE_VALUE_NUM), "");
    // The default is an element without attributes. zeDataSessionKey::Set reads missing numbers as
    // 0, so such an element gives action 0, not the -1 of the empty key.
    definition->Add("keys", ZE_PARAM_TEXT, KEYS,
                    zeValue(zeText0("<zeDataSessionKey></zeDataSessionKey>"), ZE_VALUE_XML), "");
    definition->Add(
        "eventkeys", ZE_PARAM_TEXT, EVENTKEYS,
        zeValue(zeText0("<zeDataSessionEventKey></zeDataSessionEventKey>"), ZE_VALUE_XML), "");

    // 8. - 9. The file: created once, then loaded as it is.
    if (m_SessionFileName.Length() > 0)
    {
        // Only the result 1 is logged as a creation; whatever the result, loading is tried next. A
        // failed load is logged and construction goes on, so the paths are still usable.
        if (CreateDefault(m_SessionFileName) == 1)
            zeLogMessage(zeText0("zeDataSessionConfig > Created ") + m_SessionFileName);
        if (LoadConfig(m_SessionFileName) == 0)
            zeLogMessage(zeText0("zeDataSessionConfig > Loaded ") + m_SessionFileName);
        else
            zeLogError(zeText0("zeDataSessionConfig > Not Loaded ") + m_SessionFileName);
    }
    else
        zeLogError(zeText0("zeDataSessionConfig > Not Loaded ") + m_SessionFileName);

    // 10. The application data folder.
    m_AppDataPath = zeDataManager::GetDataDir();
    // Only this relative default is examined, because it depends on the working folder; another
    // data folder is taken as it is.
    if (m_AppDataPath == "../../data")
    {
        const bool exists = zeFileManager::DirectoryExists(m_AppDataPath);
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_AppDataPath: ") + m_AppDataPath +
                     " Exists: " + IntToStr(exists ? 1 : 0));
        if (!exists)
        {
            const zeText0 exe = zeFileManager::GetExePath();
            zeLogMessage(zeText0(" zeDataSessionConfig() > exeFile Path: ") + exe);
            const zeText0 old = m_AppDataPath;
            // Trailing slashes go so that the join adds exactly one, and the size test keeps a
            // lone "/" from becoming empty. An executable in "/opt/app/bin/" gives
            // "/opt/app/bin/../../data", which is "/opt/data". The new path is not tested for
            // existence.
            std::string folder = static_cast<const char*>(zeFile(exe).GetPath());
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            m_AppDataPath = zeText0(folder.c_str()) + "/" + old;
            zeLogMessage(old + " doesn't exists > adding absolute path: " + m_AppDataPath);
        }
    }

    // 11.
    if (m_DataPath.Length() == 0)
    {
        m_DataPath = m_AppPath;
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_DataPath set to: ") + m_DataPath);
    }
    else
        zeLogMessage(zeText0(" zeDataSessionConfig() > m_DataPath: ") + m_DataPath);
}

zeDataSessionConfig::~zeDataSessionConfig() {}
