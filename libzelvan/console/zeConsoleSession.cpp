// Where the console meets its recorded session (the data manager's): keys
// recorded by the control operations, the keys played back, the frames of a
// render and the switches between the modes.
#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "foundation/zeTimer.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

zeDataSession* SessionOf(zeResourceManager* resources)
{
    if (resources == nullptr || resources->GetDataMan() == nullptr)
        return nullptr;
    return resources->GetDataMan()->GetSession();
}

// The played key as the control operations take it; the payloads point into
// the key.
zeConsoleKey ToConsoleKey(zeDataSessionKey& key)
{
    zeConsoleKey k;
    k.timecode = static_cast<uint32_t>(key.m_TimeCode);
    k.action = key.m_ActionType;
    k.objectid = key.m_ObjectId;
    k.paramid = key.m_ParamId;
    k.valueid = key.m_ValueId;
    k.preconfid = key.m_PreconfId;
    k.value = &key.m_Value;
    k.paramdefinition = &key.m_ParamDefinition;
    k.effectstate = &key.m_EffectState;
    return k;
}

// The session key of a console key, timed at timecode.
zeDataSessionKey ToSessionKey(const zeConsoleKey& key, int timecode)
{
    zeDataSessionKey recorded(timecode, key.action, key.objectid);
    recorded.m_ParamId = key.paramid;
    recorded.m_ValueId = key.valueid;
    recorded.m_PreconfId = key.preconfid;
    if (key.value != nullptr)
        recorded.m_Value = *key.value;
    if (key.paramdefinition != nullptr)
        recorded.m_ParamDefinition = *key.paramdefinition;
    if (key.effectstate != nullptr)
        recorded.m_EffectState = *key.effectstate;
    return recorded;
}

} // namespace

zeText0 zeConsoleKey::ToJSON() const
{
    // A played key's time code came from a session key.
    return ToSessionKey(*this, static_cast<int32_t>(timecode)).ToJSON();
}

bool zeConsole::SessionAvailable()
{
    return SessionOf(m_pResources) != nullptr;
}

void zeConsole::SessionAddKey(const zeConsoleKey& key)
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
        return;
    // Keys are timed from the start of the recording.
    session->AddKey(ToSessionKey(key, session->RecordingTime()));
}

bool zeConsole::SessionLoad()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
        return false;
    return session->Loaded() || session->LoadSession();
}

bool zeConsole::SessionEnded()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
        return true;
    if (!session->SessionEnded())
        return false;
    // Past the last key the play step no longer runs: the stepped clock goes
    // on at the play rate, so that the effects keep moving.
    if (m_ConsoleState.mode == ZE_CONSOLE_PLAY_SESSION && session->SteppedClock())
        zeGetTicksAbsoluteStep(41);
    return true;
}

void zeConsole::SessionApplyNextKey()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
        return;
    // Every key that is due is applied in this frame, in order: two keys
    // within one frame, or the keys of frames that were missed.
    const int count = session->GetKeyCount();
    for (int applied = 0; applied <= count; applied++)
    {
        const int before = session->GetActualKeyIndex();
        zeDataSessionKey key = session->NextKey(m_ConsoleState);
        if (session->GetActualKeyIndex() == before)
            break;
        ProcessSessionKey(ToConsoleKey(key));
    }
}

void zeConsole::SessionStepRender()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session != nullptr)
        session->StepRender(m_ConsoleState);
}

void zeConsole::SessionPlayback()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
    {
        zeLogError("zeConsole::ConsolePlaySession > no session");
        return;
    }
    session->Playback(m_ConsoleState);
}

void zeConsole::SessionRecord()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
    {
        zeLogError("zeConsole::ConsoleRecordSession > no session");
        return;
    }
    session->Record(m_ConsoleState);
}

void zeConsole::SessionRender()
{
    zeDataSession* session = SessionOf(m_pResources);
    if (session == nullptr)
    {
        zeLogError("zeConsole::ConsoleRenderSession > no session");
        return;
    }
    session->Render(m_ConsoleState);
}

zeText0 zeConsole::SessionRenderedFolder()
{
    zeDataSession* session = SessionOf(m_pResources);
    return session != nullptr ? session->GetRenderedFolder() : zeText0();
}

zeText0 zeConsole::SessionToJSON()
{
    zeDataSession* session = SessionOf(m_pResources);
    return session != nullptr ? session->ToJSON() : zeText0("{}");
}
