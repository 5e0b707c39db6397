// The console's frame loop: Interaction (frame rate, devices, effects'
// input), Update (screenshots, objects, events, remote control) and Draw (the
// layers of the frame, the frame limiter and the final texture).
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"

namespace
{

// Key codes the console names in its log.
constexpr int kKeyDownEvent = 0x300;
constexpr int kKeyDownLegacy = 2;
constexpr int kKeyEscape = 27;
constexpr int kKeyF12 = 0x40000045;

// Shots closer together than this are not taken.
constexpr int kMinScreenshotInterval = 30;

// The render manager's brackets save and restore GL state: only with a
// context the render manager was set up in.
bool GLReady(zeRenderManager* render)
{
    return render != nullptr && render->Initialized();
}

} // namespace

// ---- Interaction ---------------------------------------------------------------------

int zeConsole::Interaction()
{
    // 1.
    if (m_pResources == nullptr)
        return -1;
    zeRenderManager* render = m_pResources->GetRenderMan();
    if (render == nullptr)
    {
        std::cout << "no renderman!" << std::endl;
        return -1;
    }
    const bool gl = GLReady(render);

    // 2. The frame rate; a frame of 0 ms counts as 1 ms.
    m_PreviousFrameTicks = m_FrameTicks;
    m_FrameTicks = zeGetTicksAbsolute(false);
    m_FrameDuration = m_FrameTicks - m_PreviousFrameTicks;
    m_dFPS = 1000.0 / static_cast<double>(m_FrameDuration > 0 ? m_FrameDuration : 1);
    m_dFPSSum += m_dFPS;
    m_iFPSFrames++;
    if (m_iFPSFrames % 10 == 0)
    {
        m_dFPSSum = m_dFPSSum / 10.0;
        m_FPSText = zeText0("FPS = ") + FloatToStr(m_dFPSSum);
        m_dFPSSum = 0.0;
        m_iFPSFrames = 0;
    }

    // 3. The devices.
    render->BeginUpdate();
    if (m_pIODeviceManager != nullptr)
    {
        if (gl)
            render->BeginUpdateDevice();
        m_pIODeviceManager->Update();
        zeEventList* events = m_pIODeviceManager->GetEvents();
        if (events != nullptr)
        {
            zeEventListLock lock(events);
            for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
            {
                if (e->m_iDeviceId != 0 ||
                    (e->m_iDeviceCode != kKeyDownLegacy && e->m_iDeviceCode != kKeyDownEvent))
                    continue;
                zeLogMessage("zeConsole::Interaction > KEY DOWN (SDL_KEYDOWN)");
                if (e->m_iReserved0 == kKeyEscape)
                    zeLogMessage("zeConsole::Interaction > ESCAPE pressed");
                else if (e->m_iReserved0 == kKeyF12)
                    zeLogMessage("zeConsole::Interaction > F12 pressed");
            }
        }
        if (gl)
            render->EndUpdateDevice();
    }
    render->EndUpdate();

    // 4. Master effects first.
    zeMasterEffectsArray& masters = m_EffectManager.MasterEffects();
    const int masterCount = static_cast<int>(masters.Count());
    for (int i = 0; i < masterCount; i++)
    {
        zeMasterEffect* master = masters.Get(i);
        if (master != nullptr && master->Activated())
            master->Interaction(m_pIODeviceManager);
    }
    // A switching master effect (position 0) that is off still hears its
    // keys while the one at position 2 is off too, so that it can come back.
    if (masterCount >= 3)
    {
        zeMasterEffect* first = masters.Get(0);
        zeMasterEffect* third = masters.Get(2);
        if (first != nullptr && third != nullptr && !first->Activated() && !third->Activated())
            first->Interaction(m_pIODeviceManager);
    }

    // 5. Every other effect, once.
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* effect = all.Get(i);
        if (effect != nullptr && effect->GetType() != ZE_ZOB_MASTEREFFECT && effect->Activated())
            effect->Interaction(m_pIODeviceManager);
    }

    // 6. A restart repeats the host's last start.
    if (m_ConsoleState.reinit != 0)
    {
        Restart();
        m_ConsoleState.reinit = 0;
    }

    // 7.
    return m_ConsoleState.quit != 0 ? 0 : 1;
}

// ---- Update --------------------------------------------------------------------------

void zeConsole::Update()
{
    // 1.
    if (m_pResources == nullptr)
        return;
    zeRenderManager* render = m_pResources->GetRenderMan();
    const bool gl = GLReady(render);

    // 2. Periodic screenshots, timed on the system's clock.
    const int screenshots = m_Config.GetConfigDefinition()->ParamIndexes().Get(SCREENSHOTS).m_Index;
    m_iScreenshotInterval = screenshots >= 0 ? m_Config.Int(zeParamReference(SCREENSHOTS)) : 0;
    if (m_iScreenshotInterval > kMinScreenshotInterval)
    {
        if (!m_ScreenshotTimer.Started())
            m_ScreenshotTimer.Start();
        else if (m_ScreenshotTimer.Duration() > static_cast<uint32_t>(m_iScreenshotInterval))
        {
            if (gl)
                render->Screenshot("", m_LastScreenshot, "PNG", ZE_SCREENSHOT_AUTONAME);
            m_ScreenshotTimer.Stop();
            m_ScreenshotTimer.Start();
        }
    }
    else if (m_ScreenshotTimer.Started())
        m_ScreenshotTimer.Stop();

    zeEventList* events = m_pIODeviceManager != nullptr ? m_pIODeviceManager->GetEvents() : nullptr;

    // 3. The objects (devices were updated in Interaction), then the purge.
    if (render != nullptr)
        render->BeginUpdate();
    if (m_pIODeviceManager != nullptr)
    {
        const int mainCount = static_cast<int>(m_ZelvanObjects.Count());
        const int total = mainCount + static_cast<int>(m_SceneObjects.Count());
        for (int i = 0; i < total; i++)
        {
            if (gl)
                render->BeginUpdateObject();
            zeZelvanObject* object =
                i < mainCount ? m_ZelvanObjects.Get(i) : m_SceneObjects.Get(i - mainCount);
            if (object != nullptr && object != this && object->GetType() != ZE_ZOB_IODEVICE &&
                object->Activated())
                object->Update(events);
            if (gl)
                render->EndUpdateObject();
        }
        m_pIODeviceManager->PurgeEvents();
    }
    if (render != nullptr)
        render->EndUpdate();

    if (events != nullptr)
    {
        // 4. Under the list's lock: the replies of the previous frame are
        // gone (the sender device sent them during this frame's device
        // update); console messages are logged.
        {
            zeEventListLock lock(events);
            zeEvent* next = nullptr;
            for (zeEvent* e = events->First(); e != nullptr; e = next)
            {
                next = e->m_pNext;
                if (e->m_iDeviceId != ZE_IODEVICE_CONSOLE)
                    continue;
                if (e->IsDataMessage() && e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_SEND)
                {
                    delete static_cast<zeDatas*>(e->m_pPointer);
                    e->m_pPointer = nullptr;
                    events->Delete(e);
                }
                else if (e->IsMessage())
                    ProcessConsoleMessage(static_cast<zeMessage*>(e));
            }
        }
        // 5. The requests, for the frame's share of time.
        RunWaitingRequests(events);
    }

    // 6. The console's own connectors.
    zeZelvanObject::Update(events);
}

size_t zeConsole::TakeRequests(zeEventList* events)
{
    // Every request is taken off the list before it runs, so that it runs
    // exactly once even when its receiver is off or gone, and nothing the
    // action does to the list can reach it.
    size_t taken = 0;
    zeEventListLock lock(events);
    zeEvent* next = nullptr;
    for (zeEvent* e = events->First(); e != nullptr && taken < MaxTakenRequests; e = next)
    {
        next = e->m_pNext;
        if (e->m_iDeviceId == ZE_IODEVICE_CONSOLE && e->IsDataMessage() &&
            e->m_iDeviceCode == ZE_ACTION_ZELVANAPI_EVENT_RECEIVE)
        {
            m_WaitingRequests.push_back(static_cast<zeDatas*>(e->m_pPointer));
            e->m_pPointer = nullptr;
            events->Delete(e);
            taken++;
        }
    }
    return taken;
}

void zeConsole::RunWaitingRequests(zeEventList* events)
{
    using Clock = std::chrono::steady_clock;
    // The share saved since the last frame, up to the burst.
    const auto now = Clock::now();
    if (m_bRequestCreditAt)
        m_RequestCredit += (now - m_RequestCreditAt) / RequestShare;
    m_RequestCredit = std::min<Clock::duration>(m_RequestCredit, RequestBurst);
    m_RequestCreditAt = now;
    m_bRequestCreditAt = true;
    if (m_RequestCredit <= Clock::duration::zero())
        return;

    // The requests taken before first, then, while time is left, those on
    // the list (a null payload is no request).
    auto start = now;
    bool drained = false;
    while (m_RequestCredit > Clock::duration::zero())
    {
        if (m_WaitingRequests.empty() && (events == nullptr || TakeRequests(events) == 0))
        {
            drained = true;
            break;
        }
        zeDatas* request = m_WaitingRequests.front();
        m_WaitingRequests.pop_front();
        if (request != nullptr)
            ProcessZelvanAPIMessage(request);
        delete request;
        const auto end = Clock::now();
        // A request never costs nothing: the loop ends however fine the
        // clock.
        m_RequestCredit -= std::max<Clock::duration>(end - start, Clock::duration(1));
        start = end;
    }
    // Only a backlog pays the debt: with nothing left, the next request
    // finds the frame's share. (The batch on the list, if any, is taken: it
    // waits here for the next frames while its receiver posts no more.)
    if (!drained && m_WaitingRequests.empty())
        drained = events == nullptr || TakeRequests(events) == 0;
    m_RequestCredit =
        drained ? std::max(m_RequestCredit, Clock::duration::zero())
                : std::max<Clock::duration>(m_RequestCredit, -Clock::duration(MaxRequestDebt));
    // The time spent here is no time for the share to grow.
    m_RequestCreditAt = start;
}

void zeConsole::ProcessConsoleMessage(zeMessage* message)
{
    if (message == nullptr)
        return;
    zeLogMessage(zeText0("zeConsole::ProcessConsoleMessage > Actions:  ") +
                 message->m_Data.ToText());
}

// ---- Draw ----------------------------------------------------------------------------

void zeConsole::DrawEffect(zeRenderManager* render, zeEffect* effect)
{
    render->BeginDrawEffect();
    effect->Draw(&m_ConsoleState.tempo, nullptr);
    render->EndDrawEffect();
}

void zeConsole::Draw()
{
    // 1.
    if (m_pResources == nullptr)
        return;
    zeRenderManager* render = m_pResources->GetRenderMan();
    if (!GLReady(render))
        return;

    // 2.
    if (m_bInitialized)
        ScriptExeRun();

    // 3.
    bool preDrawn = false;
    bool preActive = false;

    // 4.
    if (m_ConsoleState.pause != ZE_ON)
    {
        // 4.1
        ConsoleModeUpdate();
        const bool fbo = render->BeginDraw();

        // 4.2 Pre-effects from 1 on.
        zePreEffectsArray& pres = m_EffectManager.PreEffects();
        for (int i = 1; i < static_cast<int>(pres.Count()); i++)
        {
            zePreEffect* pre = pres.Get(i);
            if (pre == nullptr || !pre->Activated())
                continue;
            preActive = true;
            DrawEffect(render, pre);
            preDrawn = true;
        }

        // 4.3 The erasing pre-effect, or the previous frame as background.
        if (!preDrawn && pres.Count() > 0 && pres.Get(0) != nullptr)
        {
            zePreEffect* erase = pres.Get(0);
            if (erase->Activated())
                DrawEffect(render, erase);
            else if (!preActive && !render->IsRenderToFBOEnabled() &&
                     !render->RenderResEqualScreenRes())
                render->DrawTexture(0, ZE_FINAL_TEXTURE);
        }

        // 4.4 Effects: one pass per eye in stereo, for the effects that take
        // part in it.
        zeEffectsArray& effects = m_EffectManager.Effects();
        const int effectCount = static_cast<int>(effects.Count());
        if (m_ConsoleState.stereodraw == ZE_ON)
        {
            for (int side = 1; side <= 2; side++)
            {
                for (int i = 0; i < effectCount; i++)
                {
                    zeEffect* effect = effects.Get(i);
                    if (effect == nullptr)
                        continue;
                    zeEffectState state = effect->GetEffectState();
                    if (state.stereo != 1)
                        continue;
                    state.stereoside = side;
                    effect->SetEffectState(state);
                    if (effect->Activated())
                        DrawEffect(render, effect);
                }
                render->CopyRenderToTexture(side == 1 ? ZE_LEFT_TEXTURE : ZE_RIGHT_TEXTURE);
            }
        }
        else
        {
            for (int i = 0; i < effectCount; i++)
            {
                zeEffect* effect = effects.Get(i);
                if (effect != nullptr && effect->Activated())
                    DrawEffect(render, effect);
            }
            render->CopyRenderToTexture(ZE_EFFECTS_TEXTURE);
        }

        // 4.5
        zePostEffectsArray& posts = m_EffectManager.PostEffects();
        for (int i = 0; i < static_cast<int>(posts.Count()); i++)
        {
            zePostEffect* post = posts.Get(i);
            if (post != nullptr && post->Activated())
                DrawEffect(render, post);
        }
        render->CopyRenderToTexture(ZE_FINAL_TEXTURE);

        // 4.6 - 4.7
        DrawMasterEffects(render->RenderWidth(), render->RenderHeight());
        if (m_bInitialized)
            ScriptExeDraw();

        // 4.8 The frame limiter.
        if (m_ConsoleState.framelimiter == ZE_ON && m_ConsoleState.fps > 0)
        {
            const uint32_t interval = 1000u / m_ConsoleState.fps;
            // The console's clock stands still while the system's clock is
            // stopped or paused: the wait never lasts longer than one
            // interval of real time.
            const auto start = std::chrono::steady_clock::now();
            const auto limit = start + std::chrono::milliseconds(interval);
            m_ConsoleState.frameticks = static_cast<uint32_t>(GetTicks());
            while (m_ConsoleState.frameticks - m_ConsoleState.lastframeticks < interval)
            {
                const auto now = std::chrono::steady_clock::now();
                if (now >= limit)
                    break;
                // Sleep through all but the last millisecond, then poll.
                const uint32_t left =
                    interval - (m_ConsoleState.frameticks - m_ConsoleState.lastframeticks);
                if (left > 1)
                {
                    auto until = now + std::chrono::milliseconds(left - 1);
                    if (until > limit)
                        until = limit;
                    std::this_thread::sleep_until(until);
                }
                m_ConsoleState.frameticks = static_cast<uint32_t>(GetTicks());
            }
        }

        // 4.9 The frame to the window. A render framebuffer bound by
        // BeginDraw is released first, so that the final texture reaches the
        // window.
        render->EndDraw();
        if (fbo && render->GetFBManager() != nullptr)
            render->GetFBManager()->UnbindFBO();
        if (render->IsRenderToFBOEnabled() || !render->RenderResEqualScreenRes())
            render->DrawTexture(1, ZE_FINAL_TEXTURE);

        // 4.10
        GLSwapBuffers();
        render->PreviewShot(false);

        // A rendered session's frame, read back at the start of this frame,
        // was encoded while this frame was drawn: it is complete on disk
        // before the frame ends.
        render->FlushScreenshots();
    }

    // 5.
    m_ConsoleState.lastframeticks = static_cast<uint32_t>(GetTicks());
}

void zeConsole::DrawMasterEffects(int width, int height)
{
    zeRenderManager* render = m_pResources != nullptr ? m_pResources->GetRenderMan() : nullptr;
    GUIYield();
    if (!GLReady(render))
        return;
    if (width != 0 && height != 0)
        render->SetInterfaceView(width, height);
    zeMasterEffectsArray& masters = m_EffectManager.MasterEffects();
    for (int i = 0; i < static_cast<int>(masters.Count()); i++)
    {
        zeMasterEffect* master = masters.Get(i);
        if (master != nullptr && master->Activated())
            DrawEffect(render, master);
    }
}

void zeConsole::ScriptExeDraw()
{
    if (!zeScript::IsInitialized() || !ScriptHasFunction("Draw"))
        return;
    zeGLManager* gl = m_pResources != nullptr ? m_pResources->GetGLMan() : nullptr;
    if (gl == nullptr)
        return;
    gl->SaveGLState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gl->SetOrthographicView(0, 0, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    gl->SetZelvanGLState();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (SelectScriptFunction("Draw"))
        RunSelectedFunction(0);
    gl->RestoreGLState();
}
