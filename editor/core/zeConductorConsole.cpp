// The editor's console: timer loop, view, playback and project operations.
#include "zeConductorConsole.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <wx/app.h>
#include <wx/filefn.h>

#include "config/zeParam.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTimer.h"
#include "render/zeModelManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"
#include "resources/zeSceneEffect.h"
#include "zeConductorCore.h"
#include "zeConductorText.h"

wxBEGIN_EVENT_TABLE(zeConductorConsole, wxEvtHandler)
    EVT_TIMER(zeConductorConsole::TIMER_ID, zeConductorConsole::OnTimer) wxEND_EVENT_TABLE()

        namespace
{
    // True while a loop step runs: a step never starts inside another (a yield
    // during loading, a modal box).
    bool s_InLoop = false;

    // What a project freed goes back to the system. The allocator keeps
    // freed memory for later allocations, in the main heap under what stays
    // allocated above it and in the heaps of the loaders' and players'
    // threads: without this the second open of a sample left the editor
    // 13-14 MB larger than the first, and switching between samples grew it
    // by some 40 MB, though every object, texture and GL object of a closed
    // project was freed.
    void ReturnFreedMemory()
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

    // The header of the default project (data/console.zel), which every new
    // project file gets.
    const int NewProjectMajorVersion = 2;
    const int NewProjectMinorVersion = 7;
    const char* const NewProjectName = "console";
    const char* const NewProjectClass = "zeConsole";
} // namespace

zeConductorConsole::zeConductorConsole()
    : m_Ticks(0), m_bAutoplayFirstStep(false), m_bAutoplaySecondStep(false),
      m_bFirstStepReported(false), m_ViewWidth(0), m_ViewHeight(0), m_pConductorCore(nullptr),
      m_pLentResources(nullptr)
{
}

zeConductorConsole::~zeConductorConsole()
{
    Finish();
}

void zeConductorConsole::SetConductorCore(zeConductorCore* core)
{
    m_pConductorCore = core;
    SetNextActionHandler(core);
    m_pLentResources = dynamic_cast<zeResourceManager*>(zeZelvanObject::GetResourceManager());
    m_Timer.SetOwner(this, TIMER_ID);
    StartTimer();
}

void zeConductorConsole::StartTimer()
{
    if (m_Timer.GetOwner() != nullptr)
        m_Timer.Start(TIMER_PERIOD_MS, wxTIMER_CONTINUOUS);
}

void zeConductorConsole::OnTimer(wxTimerEvent&)
{
    m_Ticks = zeGetTicks();
    // A box raised inside a step holds that step (s_InLoop): no other may
    // start under it. A box raised by a menu, a dialog or a page leaves the
    // show running.
    if (m_Timer.IsRunning() && Initialized() && !s_InLoop)
        ConsoleLoop();
}

// ---- Library console overrides ---------------------------------------------------------

bool zeConductorConsole::Finish()
{
    m_bInitialized = false;
    m_Timer.Stop();
    return zeConsole::Finish();
}

void zeConductorConsole::Draw()
{
    if (Initialized())
        zeConsole::Draw();
}

zeZelvanObject* zeConductorConsole::GetObjectByIdx(int id)
{
    return zeConsole::GetObjectByIdx(id);
}

void zeConductorConsole::Error(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Log(zeText0("Error! ") + text);
    LogError(text);
}

long zeConductorConsole::GetTicks()
{
    return static_cast<long>(m_Ticks);
}

void zeConductorConsole::GLSwapBuffers()
{
    if (m_pConductorCore != nullptr)
        m_pConductorCore->ViewSwapBuffers();
}

void zeConductorConsole::GUIYield()
{
    // Never in the middle of a loop step: a window event handled there (the
    // window closing, a project opened) would finish the project under the
    // frame being drawn. The step returns to the event loop within 16 ms.
    if (wxTheApp != nullptr && !s_InLoop)
        wxTheApp->Yield(true);
}

// ---- Loop ------------------------------------------------------------------------------

zeText0 zeConductorConsole::ForwardLog()
{
    zeText0 errors;
    zeDebug* log = zeAbstract::ZEDebug2;
    if (log == nullptr)
        return errors;
    const zeText0 tag = zeFromWx(wxGetTranslation("ERROR"));
    for (int n = log->Count(); n > 0; n--)
    {
        int kind = ZE_LOG_NONE;
        zeText0 line = log->Pop(&kind);
        line.Trim();
        if (line.Length() == 0)
            continue;
        // Each line is shown as the kind the library gave it; a line queued
        // without a kind is an error when it says so.
        const bool error = kind == ZE_LOG_ERROR || (kind == ZE_LOG_NONE && line.Find(tag) >= 0);
        if (error)
            LogError(line);
        else if (kind == ZE_LOG_WARNING)
            LogWarning(line);
        else
            Log(line);
        // The log marks the library's errors "Error! ".
        if (error || line.Find("Error!") == 0)
            errors += (errors.Length() > 0 ? "\n" : "") + line;
    }
    return errors;
}

int zeConductorConsole::ConsoleLoop()
{
    if (!Initialized())
    {
        zeResourceManager* resources = m_pLentResources;
        if (resources != nullptr && !resources->Initialized())
        {
            zeConfig empty;
            resources->Init("", "../../data/test", empty, 0, 800, 600, 800, 600, nullptr, nullptr);
        }
        if (resources != nullptr && resources->GetModelMan() != nullptr)
        {
            resources->GetModelMan()->ZelvanLogo(static_cast<long>(m_Ticks));
            GLSwapBuffers();
        }
        return ZE_CONDUCTOR_STATUS_OK;
    }
    s_InLoop = true;
    Interaction();
    Update();
    Draw();
    ForwardLog();
    if (!m_bFirstStepReported)
    {
        m_bFirstStepReported = true;
        const zeText0 line =
            zeText0("zeConductorConsole::ConsoleLoop > running ") + m_ProjectDescriptor.m_FullPath;
        std::cout << static_cast<const char*>(line) << std::endl;
        Log(line);
    }
    if (m_bAutoplaySecondStep && zeGetTicks() > 2999)
    {
        if (m_pConductorCore != nullptr)
            m_pConductorCore->ExternalOutput();
        zeStopTimer();
        zeStartTimer();
        m_bAutoplaySecondStep = false;
    }
    if (m_bAutoplayFirstStep && zeGetTicks() > 1999)
    {
        if (m_pConductorCore != nullptr)
            m_pConductorCore->ExternalOutput();
        m_bAutoplayFirstStep = false;
        m_bAutoplaySecondStep = true;
    }
    s_InLoop = false;
    return ZE_CONDUCTOR_STATUS_OK;
}

namespace
{

// Black colour and the farthest depth over the whole output, as the player
// starts its window: a canvas's buffers are new when it is made or resized and
// hold no defined values, and a project without an erasing layer that draws
// with the depth test would find every point behind what is there.
void ClearOutput()
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

} // namespace

int zeConductorConsole::SetView(int, int, int width, int height)
{
    const zeText0 size = IntToStr(width) + "X" + IntToStr(height);
    Log(zeText0("zeConductorConsole::SetView Changing View: ") + size);
    m_ViewWidth = width;
    m_ViewHeight = height;
    if (Initialized())
    {
        Log("zeConductorConsole::SetView WITH CONSOLE");
        zeResourceManager* resources = GetResourceMan();
        zeRenderManager* render =
            resources != nullptr && resources->Initialized() ? resources->GetRenderMan() : nullptr;
        if (render != nullptr)
        {
            render->Finish();
            render->Init(RENDERMANAGER_MODE_NORMAL, width, height, width, height);
            Log(zeText0("zeConductorConsole::SetView Render Manager Resized > ") + size);
        }
        ClearOutput();
        return ZE_CONDUCTOR_STATUS_OK;
    }
    Log(zeText0("zeConductorConsole::SetView NO CONSOLE YET > size:") + size);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, height != 0 ? static_cast<double>(width) / height : 1.0, 0.0, 1024.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ClearOutput();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::Play()
{
    ConsolePlay();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::Stop()
{
    ConsoleStop();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::Pause()
{
    ConsolePause();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::Seek(int position)
{
    zeSetDuration(static_cast<uint32_t>(position));
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::SaveSession()
{
    ConsoleRecordSession();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::Render()
{
    zeLogMessage("Render");
    ConsoleRenderSession("JPGGOOD");
    return ZE_CONDUCTOR_STATUS_OK;
}

// ---- Project ---------------------------------------------------------------------------

int zeConductorConsole::OpenProject(const zeProjectDescriptor& project)
{
    CloseProject();
    zeResourceManager* resources = GetResourceMan();
    if (resources != nullptr)
        resources->Finish();
    if (Initialized())
    {
        m_ProjectDescriptor.m_State = ZE_PROJECT_CLOSING;
        if (Finish())
            m_ProjectDescriptor.m_State = ZE_PROJECT_CLOSED;
    }
    // Paths keep every byte (UTF-8).
    const zeText0 apppath = zeFromWx(wxGetCwd());
    zeWindowHandle window = GetHandle();
    m_ProjectDescriptor.m_State = ZE_PROJECT_OPENING;

    // The core's resource manager serves the first project; the console
    // makes its own for every later one.
    zeResourceManager* lent = m_pLentResources;
    m_pLentResources = nullptr;
    // What was queued before belongs to the project before: only what the
    // opening itself reports is its reason.
    ForwardLog();
    if (!zeConsole::Init(apppath, project.m_Directory, project.m_FullPath, GetIODeviceManager(),
                         lent, RENDERMANAGER_MODE_NORMAL, 400, 300, 400, 300, window, nullptr))
    {
        // No loop step runs without a project to forward the reasons later:
        // they go to the log now, and the user is told at once.
        const zeText0 reasons = ForwardLog();
        LogError("Couldn't init Console with current project");
        ErrorMessage(zeText0("Couldn't open the project ") + project.m_FullPath +
                     (reasons.Length() > 0 ? zeText0(":\n") + reasons : zeText0(".")));
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    // The project's own resolution replaced the size above; the canvas,
    // which told its size before the project was there, would show only a
    // corner of a larger frame until it is resized.
    if (m_ViewWidth > 0 && m_ViewHeight > 0)
        SetView(0, 0, m_ViewWidth, m_ViewHeight);
    else
        ClearOutput();

    m_ProjectDescriptor.m_FileName = project.m_FileName;
    m_ProjectDescriptor.m_Directory = project.m_Directory;
    m_ProjectDescriptor.m_FullPath = project.m_Directory + project.m_FileName;
    m_ProjectDescriptor.m_State = ZE_PROJECT_OPEN;
    m_ChangedLists.clear();
    m_ChangedZobs.clear();
    if (m_pConductorCore != nullptr)
        m_pConductorCore->ProjectUpdated(m_ProjectDescriptor);

    // Every current value of the effects, for the windows that show them:
    // one descriptor per object, refilled for each of its parameters.
    zeZobDescriptors zobs = GetZobDescriptors();
    for (int z = 0; z < static_cast<int>(zobs.Count()); z++)
    {
        const zeZelvanObjectType type = zobs[z].m_ZobDefinition.GetType();
        if (type == ZE_ZOB_IODEVICE || type == ZE_ZOB_RESOURCE || type == ZE_ZOB_CONSOLE)
            continue;
        zeZelvanObject* object = GetObject(zobs[z]);
        if (object == nullptr || !object->GetConfig().IsConfigLoaded())
            continue;
        zeConfig& config = object->GetConfig();
        zeValueDescriptor value;
        value.m_ParameterDescriptor.m_ZobDescriptor = zobs[z];
        for (int i = 0; i < config.GetParamsCount(); i++)
        {
            zeParam& param = config.GetParam(i);
            zeParameterDescriptor& parameter = value.m_ParameterDescriptor;
            parameter.m_ParamDefinition = param.GetParamDefinition();
            parameter.m_ParamDefinition.SetIndex(i);
            parameter.m_ValueIndex = param.GetIndexValue();
            value.m_ParamIndex = i;
            value.m_ValueIndex = parameter.m_ValueIndex;
            value.m_Value = param.GetValue(value.m_ValueIndex);
            ValueUpdated(value);
        }
    }

    m_bAutoplayFirstStep = false;
    m_bFirstStepReported = false;
    const zeText0 mode = m_Config.GetParam("outputmode").GetValue(-1).GetSubValue(0).Text();
    if (mode == "AUTOPLAY")
    {
        Play();
        if (m_pConductorCore != nullptr)
        {
            m_pConductorCore->ExternalOutput();
            m_pConductorCore->FocusOutput();
            m_pConductorCore->FocusOutput();
        }
        m_bAutoplayFirstStep = true;
    }
    // What loading took for a while (files read, pictures decoded before
    // their textures were made, the project before) is free now.
    ReturnFreedMemory();
    StartTimer();
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::CloseProject()
{
    if (!Initialized())
        return ZE_CONDUCTOR_STATUS_OK;
    m_ProjectDescriptor.m_State = ZE_PROJECT_CLOSING;
    if (!Finish())
        return ZE_CONDUCTOR_STATUS_ERROR;
    ReturnFreedMemory();
    m_ProjectDescriptor.m_State = ZE_PROJECT_CLOSED;
    // The closed project's objects are gone: what was noted of them goes too.
    m_ChangedLists.clear();
    m_ChangedZobs.clear();
    return m_pConductorCore != nullptr ? m_pConductorCore->ProjectUpdated(m_ProjectDescriptor)
                                       : ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::NewProject(const zeProjectDescriptor& project)
{
    if (m_Config.GetConfigDefinition()->GetParamDefinitions().Count() == 0)
        zeConsole::GetDefinition(nullptr);
    // Every new project has the header of the default project, whatever
    // project the configuration read before (or none).
    m_Config.SetVersion(NewProjectMajorVersion, NewProjectMinorVersion);
    m_Config.Set(NewProjectName, NewProjectClass);
    if (m_Config.CreateDefault(project.m_FullPath) != 1)
    {
        if (m_pConductorCore != nullptr)
            m_pConductorCore->LogErrorMessage("An error ocurred while creating zel file");
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    if (zeConsole::Save(project.m_FullPath) != 0)
    {
        LogError("Couldn't update zel file");
        if (m_pConductorCore != nullptr)
            m_pConductorCore->LogErrorMessage("An error ocurred while creating zel file");
        return ZE_CONDUCTOR_STATUS_ERROR;
    }
    m_Config.UnloadConfig();
    Log(".zel default project file created");
    return OpenProject(project);
}

void zeConductorConsole::ListChanged(int fatherid)
{
    zeConfig* config = nullptr;
    zeEffectManager* effects = nullptr;
    if (ZobPlace(fatherid, config, effects))
        m_ChangedLists.insert(config);
}

void zeConductorConsole::ZobChanged(zeZelvanObject* object)
{
    if (object != nullptr)
        m_ChangedZobs.insert(&object->GetConfig());
}

bool zeConductorConsole::IsZobChanged(const zeZobDescriptor& zob)
{
    const zeText0& from = zob.m_ProjectDescriptor.m_FullPath;
    if (from.Length() > 0 && from != m_ProjectDescriptor.m_FullPath)
        return false;
    zeZelvanObject* object = FindObject(zob, false);
    return object != nullptr && m_ChangedZobs.count(&object->GetConfig()) > 0;
}

bool zeConductorConsole::SaveScenes()
{
    bool saved = true;
    for (zeZelvanObjects* list : {&m_ZelvanObjects, &m_SceneObjects})
        for (int i = 0; i < static_cast<int>(list->Count()); i++)
        {
            zeZelvanObject* object = list->Get(i);
            if (dynamic_cast<zeSceneEffect*>(object) == nullptr)
                continue;
            if (object->Save(zeText0()) != 0)
            {
                saved = false;
                LogError(zeText0("zeConductorConsole::SaveScenes > could not save scene ") +
                         object->GetLabelName() + " (" + object->GetConfigName() + ")");
            }
            else
                m_ChangedZobs.erase(&object->GetConfig());
        }
    return saved;
}

int zeConductorConsole::SaveProject()
{
    const bool scenesSaved = SaveScenes();
    const bool projectSaved = m_Config.SaveConfig() == 0;
    // The project file is the console's own: its values are written with it.
    if (projectSaved)
        m_ChangedZobs.erase(&m_Config);
    if (projectSaved && scenesSaved)
    {
        m_ChangedLists.clear();
        ShowMessage("Project saved succesfully.");
        return ZE_CONDUCTOR_STATUS_OK;
    }
    ErrorMessage("Failed to save project! Retry later.");
    return ZE_CONDUCTOR_STATUS_ERROR;
}

int zeConductorConsole::SaveAsProject(zeText0, zeText0)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeConductorConsole::SetProject(const zeProjectDescriptor&)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

const zeProjectDescriptor& zeConductorConsole::GetProject()
{
    return m_ProjectDescriptor;
}

int zeConductorConsole::ReloadProject()
{
    return ZE_CONDUCTOR_STATUS_OK;
}
