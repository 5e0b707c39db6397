// The editor's action interface: every request a user can make in the editor
// and every notification its windows exchange is one operation of it. It is a
// chain of responsibility: an operation a class does not override goes on,
// unchanged, to the next handler; without one it answers "unhandled" (128),
// a default descriptor, or nothing. Panels pass to their containers, the
// containers to the main window, the main window and the console to the core,
// which ends every chain.
#ifndef ZE_EDITOR_ZEICONDUCTORACTIONS_H
#define ZE_EDITOR_ZEICONDUCTORACTIONS_H

#include "render/zePlatform.h"
#include "zeDescriptors.h"

// Results of the status operations (plain ints).
enum zeConductorStatus : int
{
    ZE_CONDUCTOR_STATUS_OK = 1,
    ZE_CONDUCTOR_STATUS_ERROR = 2,
    // ImportZob: the configuration file to import is missing or unreadable.
    ZE_CONDUCTOR_STATUS_MISSING = 32,
    ZE_CONDUCTOR_STATUS_UNHANDLED = 128,
    ZE_CONDUCTOR_STATUS_NOT_FOUND = 256
};

class zeIConductorActions
{
public:
    zeIConductorActions();
    virtual ~zeIConductorActions();

    zeIConductorActions(const zeIConductorActions&) = delete;
    zeIConductorActions& operator=(const zeIConductorActions&) = delete;

    // Not owned; null ends the chain here.
    void SetNextActionHandler(zeIConductorActions* next) { m_pNextActionHandler = next; }
    zeIConductorActions* GetNextActionHandler() const { return m_pNextActionHandler; }

    // ---- View and playback -----------------------------------------------------------
    virtual int Reserved2();
    // The flag is not passed on: the next handler always gets false.
    virtual int FullScreen(bool on = false);
    virtual int Reserved4();
    virtual int Reserved5();
    virtual int ConsoleLoop();
    virtual int SetView(int x, int y, int width, int height);
    virtual void ViewSwapBuffers();
    virtual zeWindowHandle GetHandle();
    virtual int FocusOutput();
    virtual int Play();
    virtual int Stop();
    virtual int Pause();
    virtual int SaveSession();
    virtual int Render();
    virtual int Seek(int position);
    virtual int SaveAll();
    virtual int CloseAll();
    virtual int CloseApp();
    virtual zeApplicationDescriptor GetApplicationDescriptor();

    // ---- Project ---------------------------------------------------------------------
    virtual int NewProject(const zeProjectDescriptor& project);
    virtual int OpenProject(const zeProjectDescriptor& project);
    virtual int CloseProject();
    virtual int SaveProject();
    virtual int SaveAsProject(zeText0 directory, zeText0 fileName);
    virtual int ProjectUpdated(const zeProjectDescriptor& project);
    virtual int SetProject(const zeProjectDescriptor& project);
    virtual const zeProjectDescriptor& GetProject();
    virtual int ReloadProject();
    virtual int ExternalOutput();
    virtual int ExportProject();
    virtual zeZobDescriptors GetZobDescriptors();
    virtual zeResourceDescriptor GetResourceDescriptor(zeResourceDescriptor resource);
    virtual zeResourceDescriptors GetResourceDescriptors(int resourceType);

    // ---- Objects ---------------------------------------------------------------------
    virtual int ImportZob(zeText0 configFile);
    virtual int OpenZob(zeZobDescriptor zob);
    virtual int CloseZob(zeZobDescriptor zob);
    virtual int ReloadZob(zeZobDescriptor zob);
    virtual int NewZob(zeZobDescriptor zob);
    virtual int EditZob(zeZobDescriptor zob);
    virtual int SaveZob(zeZobDescriptor zob);
    virtual int DeleteZob(zeZobDescriptor zob);
    virtual int DuplicateZob(zeZobDescriptor zob);
    virtual int MoveZob(zeZobDescriptor zob, int position);
    virtual int AddChildZob(zeZobDescriptor child, zeZobDescriptor parent);
    virtual int ZobSelected(zeZobDescriptor zob);
    virtual zeZobDescriptor GetZob(zeZobDescriptor zob);
    virtual int SetZob(zeZobDescriptor zob);
    virtual int ZobUpdated(zeZobDescriptor zob);

    // ---- Parameters ------------------------------------------------------------------
    virtual zeParameterDescriptors GetParameterDescriptors(zeZobDescriptor zob);
    virtual int NewParameter(zeParameterDescriptor parameter);
    virtual int InsertParameter(zeParameterDescriptor parameter);
    virtual int MoveParameter(zeParameterDescriptor parameter);
    virtual int EditParameter(zeParameterDescriptor parameter);
    virtual int SaveParameter(zeParameterDescriptor parameter);
    virtual int SetParameter(zeParameterDescriptor parameter);
    virtual zeParameterDescriptor GetParameter(zeParameterDescriptor parameter);
    virtual int DeleteParameter(zeParameterDescriptor parameter);
    virtual int ParameterUpdated(zeParameterDescriptor parameter);
    virtual int ReloadParameter(zeParameterDescriptor parameter);

    // ---- Values ----------------------------------------------------------------------
    virtual int NewValue(zeValueDescriptor value);
    virtual int InsertValue(zeValueDescriptor value);
    virtual int EditValue(zeValueDescriptor value);
    virtual int SaveValue(zeValueDescriptor value);
    virtual zeValueDescriptor GetValue(zeValueDescriptor value);
    virtual int SetValue(zeValueDescriptor value);
    virtual int DeleteValue(zeValueDescriptor value);
    virtual int ValueUpdated(zeValueDescriptor value);
    virtual int ReloadValue(zeValueDescriptor value);
    virtual zeValueDescriptors GetValueDescriptors(zeParameterDescriptor parameter);

    // ---- Preconfigurations and presets -------------------------------------------------
    virtual int AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig);
    virtual int DeletePreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig);
    virtual int SavePreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig);
    virtual int SetPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig);
    virtual int AddPreset(zePresetDescriptor preset);
    virtual int DeletePreset(zePresetDescriptor preset);
    virtual int SavePreset(zePresetDescriptor preset);
    virtual int SetPreset(zePresetDescriptor preset);

    // ---- Log and message boxes ---------------------------------------------------------
    virtual void Log(zeText0 text);
    virtual void LogError(const zeText0& text);
    virtual void LogWarning(const zeText0& text);
    virtual void ShowMessage(zeText0 text);
    // False here, never passed on: only a class that asks the user answers.
    virtual bool ConfirmMessage(zeText0 text);
    virtual void AlertMessage(zeText0 text);
    virtual void ErrorMessage(zeText0 text);

protected:
    zeIConductorActions* m_pNextActionHandler;
    zeApplicationDescriptor m_DefaultApplicationDescriptor;
    zeProjectDescriptor m_DefaultProjectDescriptor;
    zeZobDefinition m_DefaultZobDefinition;
    zeZobDescriptor m_DefaultZobDescriptor;
    zeZobDescriptors m_DefaultZobDescriptors;
    zeParamDefinition m_DefaultParamDefinition;
    zeParameterDescriptor m_DefaultParameterDescriptor;
    zeParameterDescriptors m_DefaultParameterDescriptors;
    zeValueDefinition m_DefaultValueDefinition;
    zeValueDescriptor m_DefaultValueDescriptor;
    zeValueDescriptors m_DefaultValueDescriptors;
    zeResourceDefinition m_DefaultResourceDefinition;
    zeResourceDescriptor m_DefaultResourceDescriptor;
    zeResourceDescriptors m_DefaultResourceDescriptors;
    zeValue m_DefaultValue;
};

#endif
