// The data manager: the resource that knows where the system's files are.
// It answers for the application folder, the data folder of the loaded
// project, the application-data folder, the plug-ins folder and the project
// (console configuration) file; it lists the plug-in libraries found under
// the plug-ins folder; and it resolves names against the data folder, tells
// whether a file lies inside it, makes paths relative to it and imports
// outside files into it.
//
// The class also carries the two process-wide default folders: the data
// folder "../../data" and the modules (plug-ins) folder "../../plugins". The
// plug-in loaders join the modules folder with a folder per kind.
//
// Paths are joined with "/"; a "\" in a path written on Windows counts as a
// separator too.
#pragma once

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeDirectory.h"
#include "foundation/zeFile.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"
#include "resources/zeResource.h"

class zeDataSession;
class zeDataSessionConfig;

// One plug-in library found on disk.
class zePluginDefinition
{
public:
    zePluginDefinition();
    zePluginDefinition(const zeText0& name, const zeText0& fullpath, zeZelvanObjectType type);
    // Copies name, full path and kind (not the JSON text).
    zePluginDefinition(const zePluginDefinition& other);
    zePluginDefinition& operator=(const zePluginDefinition& other);
    virtual ~zePluginDefinition();

    const zeText0& GetName() const { return m_Name; }
    const zeText0& GetFullPath() const { return m_FullPath; }
    zeZelvanObjectType GetType() const { return m_Type; }

    // {'name': 'N','path': 'P','type': 'K'}, nothing escaped.
    zeText0& ToJSON();

    // The library's file name without folder and extension.
    zeText0 m_Name;
    // The complete path of the library as the folder listing gave it.
    zeText0 m_FullPath;
    // The object kind the library implements; -1 by default.
    zeZelvanObjectType m_Type;
    zeText0 m_JSON;
};

ZE_ARRAY(zePluginDefinitions, zePluginDefinition);

class zeDataManager : public zeResource
{
public:
    // An object of kind resource, resource type data, named and labelled
    // "datamanager"; no paths until Init, an empty plug-in list.
    zeDataManager();
    ~zeDataManager() override;

    zeDataManager(const zeDataManager&) = delete;
    zeDataManager& operator=(const zeDataManager&) = delete;

    // Settles the paths from the default data folder when none are settled
    // yet; does not look for plug-ins. True.
    bool Init() override;
    bool Finish() override;
    // Settles the paths from the three texts and lists every plug-in library
    // found under the plug-ins folder (the list is rebuilt). True.
    virtual bool Init(zeText0 apppath, zeText0 datapath, zeText0 consoleconfig);
    using zeResource::Init;

    // Scans plug-in folders and adds what it finds to the list:
    //   - empty folder, type -1: every kind folder of the plug-ins path, in
    //     the order preeffects, effects, posteffects, mastereffects,
    //     resources, iodevices;
    //   - empty folder, type 0 to 5: that kind's folder only; another type
    //     scans nothing;
    //   - a folder: that folder, its libraries recorded with the given type.
    // A library already listed (same complete path) is not added again.
    void ReloadPluginDefinitions(zeText0 folder, zeZelvanObjectType type);
    zePluginDefinitions& GetPluginDefinitions() { return m_PluginDefinitions; }

    // The process-wide default folders.
    static zeText0& GetDataDir() { return m_DataDir; }
    static zeText0& GetModulesDir() { return m_ModulesDir; }
    // Makes the default folders that are relative ("../../data",
    // "../../plugins") absolute against the running program's folder, so
    // that a program finds its data and plug-ins beside it whatever folder
    // it was started from. Nothing changes when the program's path is
    // unknown.
    static void ResolveDefaultFolders();

    // The settled paths; empty texts before Init.
    zeText0 GetAppPath() const { return m_AppPath; }
    zeText0 GetDataPath() const { return m_DataPath; }
    zeText0 GetAppDataPath() const { return m_AppDataPath; }
    zeText0 GetConsoleConfigName() const { return m_ConsoleConfigName; }
    zeText0 GetPluginsPath() const { return m_PluginsPath; }

    // The folder, "/" and the name, joined as they are (an absolute name or
    // a URL gets the folder in front all the same).
    zeFile GetDataFile(const zeText0& name);
    zeDirectory GetDataDir(const zeText0& name);
    zeFile GetAppDataFile(const zeText0& name);
    zeDirectory GetAppDataDir(const zeText0& name);

    // The recorded session ("session 1") and its session file ("sesion.zes"
    // in the data folder), made anew by every Init with paths; null before.
    zeDataSession* GetSession() { return m_pDataSession; }
    zeDataSessionConfig* GetSessionConfig() { return m_pDataSessionConfig; }
    void StartRecordingSession() {}
    void StartPlayinbackSession() {}

    // Whether the file lies below the data folder, compared folder by folder
    // (the data folder itself is not inside).
    bool InData(const zeText0& path);
    // The path below the data folder with a leading "/" ("/img/a.png"), or
    // an empty text when the file is not inside it.
    zeText0 MakeRelativeToData(const zeText0& path);
    // Copies an existing file into the data folder (an existing file of the
    // same name is not replaced). False for a missing file or a failed copy.
    bool ImportFile(const zeText0& path);
    // Loads the project file (the data folder's project file when empty) and
    // reports failures; writes nothing.
    bool Export(const zeText0& exportpath, zeText0 projectfile);
    // Loads one configuration file and reports a failure; true only for an
    // empty name.
    bool IteratedExport(const zeText0& file);

private:
    // Sets the five paths from the three texts by the session rules: an empty
    // application path is the working folder; an empty data path is the
    // application path; a project file without a folder goes into the data
    // folder; the application-data path is the default data folder (made
    // absolute against the program's folder when "../../data" does not exist
    // from the working folder); the plug-ins path is the modules folder.
    void SettlePaths(const zeText0& apppath, const zeText0& datapath, const zeText0& consoleconfig);
    // The absolute path of the file and of the data folder, each split into
    // its folder names. False when there is no data folder.
    bool SplitForData(const zeText0& path, zeTextArray& file, zeTextArray& data, zeText0& fileabs,
                      zeText0& dataabs);
    // Scans one folder (the third way of ReloadPluginDefinitions).
    void ScanFolder(const zeText0& folder, zeZelvanObjectType type);
    // Deletes the session and its configuration.
    void ReleaseSession();

    // Whether paths were settled (by either Init).
    bool m_bPathsSettled;
    zeText0 m_AppPath;
    zeText0 m_DataPath;
    zeText0 m_AppDataPath;
    zeText0 m_ConsoleConfigName;
    zeText0 m_PluginsPath;
    zeDataSession* m_pDataSession;
    zeDataSessionConfig* m_pDataSessionConfig;
    zePluginDefinitions m_PluginDefinitions;

    static zeText0 m_DataDir;
    static zeText0 m_ModulesDir;
};
