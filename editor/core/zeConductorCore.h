// The editor's core: the end of every action chain. It owns the editor's
// console, its keyboard and mouse bridge and a resource manager, keeps the
// editor settings ("conductor.gze" in the per-user folder), scans the
// plug-in folders, and routes each request to the console (project, object,
// parameter and value work, playback) or to the main window (display,
// notifications, log); message boxes and stubs it answers itself.
#ifndef ZE_EDITOR_ZECONDUCTORCORE_H
#define ZE_EDITOR_ZECONDUCTORCORE_H

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "zeIConductorActions.h"

class zeConductorConsole;
class zeConductorFrame;
class zeConductorIODeviceManager;
class zeResourceManager;

class zeConductorCore : public zeIConductorActions, public zeAbstract
{
public:
    // The settings' reference numbers.
    enum Params
    {
        INSTALLATIONPATH = 0,
        CONFIGURATIONPATH,
        PLUGINSPATH,
        LASTPROJECTS,
        OPENFILES,
        AUTOSAVE,
        EXECUTIONS,
        SPLASHSCREEN,
        LOGO3D,
        LAYOUT,
        PARAMS_COUNT
    };

    zeConductorCore();
    ~zeConductorCore() override;

    // Wires the core to the main window and creates what it owns (console,
    // device manager, resource manager); ends the process with status 1 when
    // the window, the console or the resource manager is missing.
    void SetUserInterface(zeConductorFrame* frame);
    // Installation, configuration, plug-ins and data folders.
    void SetPaths(const zeText0& installationPath, const zeText0& configurationPath,
                  const zeText0& pluginsPath, const zeText0& dataPath);
    // Declares, creates or loads and binds the editor settings.
    bool Init() override;
    using zeAbstract::Finish;
    // Declares the settings into the definition (m_Config's when null).
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition);
    // Gives every declared parameter its loaded position (-1 when missing).
    virtual void LoadDefinition();
    // Appends the plug-in modules of one kind folder.
    void ReloadPluginDefinitions(zePluginDefinitions& list, const zeText0& folder, int type);
    // The main window's error log; nothing without a main window.
    void LogErrorMessage(const zeText0& text);

    zeResourceManager* GetResourceManager() const { return m_pResourceManager; }
    zeConductorConsole* GetConductorConsole() const { return m_pConductorConsole; }
    zeConductorIODeviceManager* GetIODeviceManager() const { return m_pIODeviceManager; }
    zeConductorFrame* GetUserInterface() const { return m_pUserInterface; }
    zeConfig& GetConfig() { return m_Config; }
    // The data folder given to SetPaths (the samples are in it).
    const zeText0& GetDataPath() const { return m_AppDescriptor.m_DataPath; }
    // <configuration folder>/conductor.gze
    zeText0 GetSettingsFile() const;
    // The main window's pane layout kept in the settings ("layout"); empty
    // when none was kept yet.
    zeText0 GetLayout();
    // Keeps the pane layout in the settings and writes the settings file;
    // false (with an error line) when the file could not be written.
    bool KeepLayout(const zeText0& layout);

    // ---- Routing ---------------------------------------------------------------------
    int Reserved2() override;
    int FullScreen(bool on) override;
    int ConsoleLoop() override;
    int SetView(int x, int y, int width, int height) override;
    void ViewSwapBuffers() override;
    zeWindowHandle GetHandle() override;
    int FocusOutput() override;
    int Play() override;
    int Stop() override;
    int Pause() override;
    int SaveSession() override;
    int Render() override;
    int Seek(int position) override;
    int SaveAll() override;
    int CloseAll() override;
    int CloseApp() override;
    zeApplicationDescriptor GetApplicationDescriptor() override;
    int NewProject(const zeProjectDescriptor& project) override;
    int OpenProject(const zeProjectDescriptor& project) override;
    int CloseProject() override;
    int SaveProject() override;
    int SaveAsProject(zeText0 directory, zeText0 fileName) override;
    int ProjectUpdated(const zeProjectDescriptor& project) override;
    int SetProject(const zeProjectDescriptor& project) override;
    const zeProjectDescriptor& GetProject() override;
    int ReloadProject() override;
    int ExternalOutput() override;
    int ExportProject() override;
    zeZobDescriptors GetZobDescriptors() override;
    zeResourceDescriptor GetResourceDescriptor(zeResourceDescriptor resource) override;
    zeResourceDescriptors GetResourceDescriptors(int resourceType) override;
    int ImportZob(zeText0 configFile) override;
    int OpenZob(zeZobDescriptor zob) override;
    int CloseZob(zeZobDescriptor zob) override;
    int ReloadZob(zeZobDescriptor zob) override;
    int NewZob(zeZobDescriptor zob) override;
    int EditZob(zeZobDescriptor zob) override;
    int SaveZob(zeZobDescriptor zob) override;
    int DeleteZob(zeZobDescriptor zob) override;
    int DuplicateZob(zeZobDescriptor zob) override;
    int MoveZob(zeZobDescriptor zob, int position) override;
    int AddChildZob(zeZobDescriptor child, zeZobDescriptor parent) override;
    zeZobDescriptor GetZob(zeZobDescriptor zob) override;
    int SetZob(zeZobDescriptor zob) override;
    int ZobUpdated(zeZobDescriptor zob) override;
    zeParameterDescriptors GetParameterDescriptors(zeZobDescriptor zob) override;
    int NewParameter(zeParameterDescriptor parameter) override;
    int InsertParameter(zeParameterDescriptor parameter) override;
    int MoveParameter(zeParameterDescriptor parameter) override;
    int EditParameter(zeParameterDescriptor parameter) override;
    int SaveParameter(zeParameterDescriptor parameter) override;
    int SetParameter(zeParameterDescriptor parameter) override;
    zeParameterDescriptor GetParameter(zeParameterDescriptor parameter) override;
    int DeleteParameter(zeParameterDescriptor parameter) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int ReloadParameter(zeParameterDescriptor parameter) override;
    int NewValue(zeValueDescriptor value) override;
    int InsertValue(zeValueDescriptor value) override;
    int EditValue(zeValueDescriptor value) override;
    int SaveValue(zeValueDescriptor value) override;
    zeValueDescriptor GetValue(zeValueDescriptor value) override;
    int SetValue(zeValueDescriptor value) override;
    int DeleteValue(zeValueDescriptor value) override;
    int ValueUpdated(zeValueDescriptor value) override;
    int ReloadValue(zeValueDescriptor value) override;
    zeValueDescriptors GetValueDescriptors(zeParameterDescriptor parameter) override;
    int AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig) override;
    void Log(zeText0 text) override;
    void LogError(const zeText0& text) override;
    void LogWarning(const zeText0& text) override;
    void ShowMessage(zeText0 text) override;
    bool ConfirmMessage(zeText0 text) override;
    void AlertMessage(zeText0 text) override;
    void ErrorMessage(zeText0 text) override;

private:
    zeConductorConsole* m_pConductorConsole;
    zeConductorFrame* m_pUserInterface;
    zeConductorIODeviceManager* m_pIODeviceManager;
    zeApplicationDescriptor m_AppDescriptor;
    zeResourceManager* m_pResourceManager;
    zeConfig m_Config;
};

#endif
