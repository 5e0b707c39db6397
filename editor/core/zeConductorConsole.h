// The editor's console: the core library's console run from a 16 ms toolkit
// timer instead of a host frame loop. It draws into the editor's canvas
// through the core, forwards the library's log lines to the editor's log
// panes, and answers the project, object, parameter and value operations of
// the action interface on the running project. Project edits are the
// library console's own (NewZob, MoveZob, DuplicateZob, DeleteZob, Save).
#ifndef ZE_EDITOR_ZECONDUCTORCONSOLE_H
#define ZE_EDITOR_ZECONDUCTORCONSOLE_H

#include <set>

#include <wx/event.h>
#include <wx/timer.h>

#include "console/zeConsole.h"
#include "zeIConductorActions.h"

class zeConductorCore;

class zeConductorConsole : public wxEvtHandler, public zeConsole, public zeIConductorActions
{
public:
    enum
    {
        TIMER_ID = 333,
        TIMER_PERIOD_MS = 16
    };

    zeConductorConsole();
    ~zeConductorConsole() override;

    // Keeps the core, makes it the next action handler and starts the timer.
    void SetConductorCore(zeConductorCore* core);
    void OnTimer(wxTimerEvent& event);
    bool IsTimerRunning() const { return m_Timer.IsRunning(); }
    // Whether the project, or a scene in it, holds changes to its list of
    // objects (added, moved, deleted, renamed) that no save has written yet.
    bool IsProjectChanged() const { return !m_ChangedLists.empty(); }
    // Whether the object's own file lags behind the editor's edits: values
    // set to something else, added or deleted, presets added since the
    // project was opened or the file last written. False for an object the
    // descriptor does not name.
    bool IsZobChanged(const zeZobDescriptor& zob);

    // The live object a descriptor names; null (logged) when none, or when
    // the descriptor comes from another project.
    zeZelvanObject* GetObject(const zeZobDescriptor& zob);

    // ---- Overrides of the library console ---------------------------------------------
    using zeConsole::Init;
    bool Finish() override;
    void Draw() override;
    zeZelvanObject* GetObjectByIdx(int id) override;
    // The console's own errors go to the editor's error log at once (and to
    // the log file).
    void Error(const zeText0& text) override;
    long GetTicks() override;
    void GLSwapBuffers() override;
    void GUIYield() override;

    // ---- View and playback -----------------------------------------------------------
    int ConsoleLoop() override;
    int SetView(int x, int y, int width, int height) override;
    int Play() override;
    int Stop() override;
    int Pause() override;
    int Seek(int position) override;
    int SaveSession() override;
    int Render() override;

    // ---- Project ---------------------------------------------------------------------
    int NewProject(const zeProjectDescriptor& project) override;
    int OpenProject(const zeProjectDescriptor& project) override;
    int CloseProject() override;
    int SaveProject() override;
    int SaveAsProject(zeText0 directory, zeText0 fileName) override;
    int SetProject(const zeProjectDescriptor& project) override;
    const zeProjectDescriptor& GetProject() override;
    int ReloadProject() override;

    // ---- Lookups ---------------------------------------------------------------------
    zeZobDescriptors GetZobDescriptors() override;
    zeResourceDescriptor GetResourceDescriptor(zeResourceDescriptor resource) override;
    zeResourceDescriptors GetResourceDescriptors(int resourceType) override;

    // ---- Objects ---------------------------------------------------------------------
    int ImportZob(zeText0 configFile) override;
    int OpenZob(zeZobDescriptor zob) override;
    int CloseZob(zeZobDescriptor zob) override;
    int ReloadZob(zeZobDescriptor zob) override;
    int NewZob(zeZobDescriptor zob) override;
    int EditZob(zeZobDescriptor zob) override;
    int SaveZob(zeZobDescriptor zob) override;
    int DeleteZob(zeZobDescriptor zob) override;
    int MoveZob(zeZobDescriptor zob, int position) override;
    int AddChildZob(zeZobDescriptor child, zeZobDescriptor parent) override;
    int DuplicateZob(zeZobDescriptor zob) override;
    zeZobDescriptor GetZob(zeZobDescriptor zob) override;
    int SetZob(zeZobDescriptor zob) override;

    // ---- Parameters, values, preconfigurations -----------------------------------------
    zeParameterDescriptors GetParameterDescriptors(zeZobDescriptor zob) override;
    int SetParameter(zeParameterDescriptor parameter) override;
    zeValueDescriptors GetValueDescriptors(zeParameterDescriptor parameter) override;
    int InsertValue(zeValueDescriptor value) override;
    int DeleteValue(zeValueDescriptor value) override;
    int SaveValue(zeValueDescriptor value) override;
    int SetValue(zeValueDescriptor value) override;
    zeValueDescriptor GetValue(zeValueDescriptor value) override;
    int AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig) override;

private:
    // GetObject; with renaming, a descriptor whose label and file both
    // differ from the object's still names the object at its place.
    zeZelvanObject* LookUp(const zeZobDescriptor& zob, bool renaming);
    // The object at the descriptor's place while it keeps the descriptor's
    // label or file, else the object of both; null when none is.
    zeZelvanObject* FindObject(const zeZobDescriptor& zob, bool renaming);
    // A scene keeps its children's list in its own file: every scene's file
    // (nested scenes included) is written with the project, or what was added,
    // moved or deleted inside a scene would be lost. False when one could not
    // be written.
    bool SaveScenes();
    // Marks the list of objects of the father (-1: the project) changed.
    void ListChanged(int fatherid);
    // Marks the object's own configuration edited.
    void ZobChanged(zeZelvanObject* object);
    // Forwards the log lines queued so far; answers the error lines among
    // them, one a line.
    zeText0 ForwardLog();
    void StartTimer();
    // The parameter a parameter descriptor names on the object.
    static zeParam& ParamOf(zeZelvanObject* object, const zeParameterDescriptor& parameter);
    // The parameter a descriptor names on the live object; null (logged)
    // when the object is not found.
    zeParam* FindParam(const zeParameterDescriptor& parameter);
    // A texture descriptor of the texture manager's entry; null when empty.
    bool DescribeTexture(int index, bool withSize, zeResourceDescriptor& out);
    // Everything the console shows, counted (to tell whether a delete took).
    int ObjectCount();

    unsigned long m_Ticks;
    bool m_bAutoplayFirstStep;
    bool m_bAutoplaySecondStep;
    // Whether the open project's first loop step was reported.
    bool m_bFirstStepReported;
    // The lists of objects (the project's configuration, or a scene's) that
    // changed since they were last written: objects added, duplicated,
    // moved, deleted or renamed. Only compared, never followed.
    std::set<const zeConfig*> m_ChangedLists;
    // The objects' own configurations the editor edited since they were
    // last written (or the project opened). Only compared, never followed.
    std::set<const zeConfig*> m_ChangedZobs;
    // The size of the output canvas as last given by SetView; 0 until then.
    // A project opening sizes the render to its own resolution, which this
    // size replaces, so that the canvas shows the whole frame.
    int m_ViewWidth;
    int m_ViewHeight;
    zeConductorCore* m_pConductorCore;
    zeProjectDescriptor m_ProjectDescriptor;
    wxTimer m_Timer;
    // The resource manager the core lent; it serves the first project only.
    zeResourceManager* m_pLentResources;

    wxDECLARE_EVENT_TABLE();
};

#endif
