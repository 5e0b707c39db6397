// The console's control operations (clock, objects, values, preconfigs),
// saving the project, the key-name table, the console modes with their
// per-frame step and the application of played session keys.
#include <strings.h>

#include <cstring>

#include "config/zeParam.h"
#include "config/zeParamDefinition.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "foundation/zeDirectory.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeTimer.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"

// ---- Keys ----------------------------------------------------------------------------

int zeConsole::ConvertKeyNameToIdx(const zeText0& keyname)
{
    static const char* const names[] = {
        "SDLK_1", "SDLK_2",         "SDLK_3",     "SDLK_4",      "SDLK_5",    "SDLK_6", "SDLK_7",
        "SDLK_8", "SDLK_9",         "SDLK_10",    "SDLK_q",      "SDLK_w",    "SDLK_e", "SDLK_r",
        "SDLK_t", "SDLK_y",         "SDLK_u",     "SDLK_i",      "SDLK_o",    "SDLK_p", "SDLK_a",
        "SDLK_s", "SDLK_d",         "SDLK_f",     "SDLK_g",      "SDLK_h",    "SDLK_j", "SDLK_k",
        "SDLK_l", "SDLK_SEMICOLON", "SDLK_z",     "SDLK_x",      "SDLK_c",    "SDLK_v", "SDLK_b",
        "SDLK_n", "SDLK_m",         "SDLK_COMMA", "SDLK_PERIOD", "SDLK_SLASH"};
    const char* text = keyname;
    for (int i = 0; i < static_cast<int>(sizeof(names) / sizeof(names[0])); i++)
        if (strcasecmp(text, names[i]) == 0)
            return i;
    return -1;
}

// ---- Saving --------------------------------------------------------------------------

bool zeConsole::UpdateEntry(zeZelvanObject* object, zeConfig& list)
{
    // An index that names no entry is left alone: writing into the
    // configuration's fallback entries would change what every missing
    // entry reads.
    const zeZobDefinition definition = object->GetZobDefinition();
    const int param = definition.GetZobIndex().GetParamIndex();
    const int value = definition.GetZobIndex().GetValueIndex();
    if (param < 0 || param >= list.GetParamsCount() || value < 0 ||
        value >= list.GetValuesCount(param))
        return false;
    zeValue& entry = list.GetParam(param).GetValue(value);
    bool changed = false;
    // Entries written without the later sub-values get them (a change of
    // form only).
    while (entry.GetSubValueCount() < 6)
    {
        const int n = entry.GetSubValueCount();
        if (n == 3 || n == 4)
            entry.AddSubValue(zeText0("0"), ZE_VALUE_INT);
        else
            entry.AddSubValue(zeText0(""), ZE_VALUE_TXT);
    }
    const auto text = [&](int sub, const zeText0& to)
    {
        if (entry.GetSubValue(sub).Text() == to)
            return;
        entry.GetSubValue(sub).SetText(to);
        changed = true;
    };
    text(1, definition.GetConfigName());
    text(2, definition.GetLabelName());
    text(0, definition.GetName());
    const int activated = object->Activated() ? 1 : 0;
    if (entry.GetSubValue(4).Int() != activated)
    {
        entry.GetSubValue(4).SetInt(activated);
        changed = true;
    }
    text(5, definition.GetKeyName());
    return changed;
}

int zeConsole::Save(const zeText0& filename)
{
    bool objectsSaved = true;
    for (int i = 0; i < static_cast<int>(m_ZelvanObjects.Count()); i++)
    {
        zeZelvanObject* object = m_ZelvanObjects.Get(i);
        if (object == nullptr || object == this)
            continue;
        // The built-in managers have no file of their own and no entry.
        if (object->GetConfig().GetName().Length() == 0)
            continue;
        UpdateEntry(object, m_Config);

        // Every object is asked, whatever the others answered.
        if (object->Save(zeText0()) != 0)
        {
            objectsSaved = false;
            zeLogError(zeText0("zeConsole::Save > could not save object ") +
                       object->GetLabelName() + " (" + object->GetConfigName() + ")");
        }
    }

    const int result = zeZelvanObject::Save(filename);
    if (result != 0)
        zeLogError(zeText0("zeConsole::Save > could not save project ") + filename);
    return result == 0 && objectsSaved ? 0 : -1;
}

const zeText0& zeConsole::ToJSON()
{
    return zeZelvanObject::ToJSON();
}

// ---- Recording -----------------------------------------------------------------------

void zeConsole::RecordKey(zeConsoleKey key)
{
    if (m_ConsoleState.mode != ZE_CONSOLE_RECORD_SESSION)
        return;
    key.timecode = zeGetTicksAbsolute(false);
    SessionAddKey(key);
}

namespace
{

// The parameter at an index given from outside (-1: the current one), or
// null when it names none: the configuration's fallback parameter is shared
// by every missing look-up and must never be written.
zeParam* ParamAt(zeZelvanObject* object, int paramindex)
{
    zeConfig& config = object->GetConfig();
    const int position = paramindex == -1 ? config.GetCurrentParamIndex() : paramindex;
    if (position < 0 || position >= config.GetParamsCount())
        return nullptr;
    return &config.GetParam(position);
}

zeConsoleKey Key(zeZelvanActionType action, int objectid)
{
    zeConsoleKey key;
    key.action = action;
    key.objectid = objectid;
    return key;
}

} // namespace

// ---- Clock ---------------------------------------------------------------------------

void zeConsole::ConsolePlay()
{
    if (m_ConsoleState.tempo.State() != ZE_TIMER_PLAYING)
        m_ConsoleState.tempo.Start();
    if (zeIsTimerPaused())
        zeContinueTimer();
    else
        zeStartTimer();
    if (m_pResources != nullptr)
        RecordKey(Key(ZE_ACTION_CONSOLE_PLAY, -1));
}

void zeConsole::ConsolePause()
{
    zePauseTimer();
    if (m_pResources != nullptr)
        RecordKey(Key(ZE_ACTION_CONSOLE_PAUSE, -1));
}

void zeConsole::ConsoleStop()
{
    zeStopTimer();
    if (m_pResources != nullptr)
        RecordKey(Key(ZE_ACTION_CONSOLE_STOP, -1));
}

void zeConsole::SetTicks(int ticks)
{
    zeSetDuration(static_cast<uint32_t>(ticks));
}

int zeConsole::GetConsoleState() const
{
    return zeGetTimerState();
}

// ---- Objects -------------------------------------------------------------------------

zeEffect* zeConsole::EffectById(int id)
{
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
        return nullptr;
    const zeZelvanObjectType type = object->GetType();
    if (type != ZE_ZOB_EFFECT && type != ZE_ZOB_PREEFFECT && type != ZE_ZOB_POSTEFFECT &&
        type != ZE_ZOB_MASTEREFFECT)
        return nullptr;
    return dynamic_cast<zeEffect*>(object);
}

int zeConsole::SetEffectState(int id, const zeEffectState& state)
{
    zeEffect* effect = EffectById(id);
    if (effect == nullptr)
        return -1;
    effect->SetEffectState(state);
    zeConsoleKey key = Key(ZE_ACTION_EFFECT_SETSTATE, effect->GetId());
    key.effectstate = &state;
    RecordKey(key);
    return 1;
}

int zeConsole::SetParam(int id, int paramindex, const zeParamDefinition& definition)
{
    zeZelvanObject* object = GetObjectByIdx(id);
    zeParam* found = object != nullptr ? ParamAt(object, paramindex) : nullptr;
    if (found == nullptr)
        return 0;
    zeParam& param = *found;
    zeParamDefinition copy = definition;
    param.SetParamDefinition(copy);
    zeConsoleKey key = Key(ZE_ACTION_PARAM_SET, object->GetId());
    key.paramid = paramindex;
    key.paramdefinition = &param.GetParamDefinition();
    RecordKey(key);
    return 1;
}

int zeConsole::SetValue(int id, int paramindex, int valueindex, const zeValue& value)
{
    zeZelvanObject* object = GetObjectByIdx(id);
    zeParam* found = object != nullptr ? ParamAt(object, paramindex) : nullptr;
    // A parameter without values has none to set (the index would reach the
    // value list's fallback element).
    if (found == nullptr || found->GetValuesCount() == 0)
        return 0;
    zeParam& param = *found;
    param.GetValue(valueindex) = value;
    object->ResolveValue(param, valueindex, false);
    zeConsoleKey key = Key(ZE_ACTION_VALUE_SET, object->GetId());
    key.paramid = paramindex;
    key.valueid = valueindex;
    key.value = &value;
    RecordKey(key);
    return 1;
}

int zeConsole::RefreshValue(int id, int paramindex, int valueindex, bool refresh)
{
    zeZelvanObject* object = GetObjectByIdx(id);
    zeParam* param = object != nullptr ? ParamAt(object, paramindex) : nullptr;
    if (param == nullptr)
        return 0;
    if (refresh)
        object->RefreshValue(*param, valueindex);
    const zeValue marker(-1);
    zeConsoleKey key = Key(ZE_ACTION_VALUE_REFRESH, object->GetId());
    key.paramid = paramindex;
    key.valueid = valueindex;
    key.value = &marker;
    RecordKey(key);
    return 1;
}

int zeConsole::EffectTransport(int id, zeZelvanActionType action, void (zeEffect::*operation)())
{
    zeEffect* effect = EffectById(id);
    if (effect == nullptr)
        return 0;
    (effect->*operation)();
    RecordKey(Key(action, effect->GetId()));
    return 1;
}

int zeConsole::EffectPlay(int id)
{
    return EffectTransport(id, ZE_ACTION_EFFECT_PLAY, &zeEffect::Play);
}

int zeConsole::EffectPause(int id)
{
    return EffectTransport(id, ZE_ACTION_EFFECT_PAUSE, &zeEffect::Pause);
}

int zeConsole::EffectStop(int id)
{
    return EffectTransport(id, ZE_ACTION_EFFECT_STOP, &zeEffect::Stop);
}

int zeConsole::SetObjectEnabled(int id, bool on)
{
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
        return -1;
    RecordKey(Key(on ? ZE_ACTION_OBJECT_ENABLE : ZE_ACTION_OBJECT_DISABLE, object->GetId()));
    switch (object->GetType())
    {
        case ZE_ZOB_EFFECT:
        case ZE_ZOB_PREEFFECT:
        case ZE_ZOB_POSTEFFECT:
        case ZE_ZOB_MASTEREFFECT:
        {
            zeEffect* effect = dynamic_cast<zeEffect*>(object);
            if (effect == nullptr)
                return 0;
            if (on)
                effect->TurnOn();
            else
                effect->TurnOff();
            return 1;
        }
        case ZE_ZOB_IODEVICE:
        case ZE_ZOB_RESOURCE:
            if (on)
                object->Activate();
            else
                object->Deactivate();
            return 1;
        default:
            return 0;
    }
}

int zeConsole::ObjectEnable(int id)
{
    return SetObjectEnabled(id, true);
}

int zeConsole::ObjectDisable(int id)
{
    return SetObjectEnabled(id, false);
}

void zeConsole::SetPreconf(int id, int preconf)
{
    zeConsoleKey key = Key(ZE_ACTION_PRECONFIG_SET, id);
    key.preconfid = preconf;
    RecordKey(key);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object != nullptr)
        object->GetConfig().SetCurrentPreConf(preconf);
}

int zeConsole::GetPreconf(int position)
{
    if (position < 0 || position >= static_cast<int>(m_ZelvanObjects.Count()))
        return -1;
    zeZelvanObject* object = m_ZelvanObjects.Get(position);
    if (object == nullptr)
        return -1;
    return object->GetConfig().GetCurrentPreConf();
}

int zeConsole::GetDirectoryFileCount(const zeText0& folder)
{
    if (m_pResources == nullptr || m_pResources->GetDataMan() == nullptr ||
        m_pResources->GetFileMan() == nullptr)
        return -1;
    // The data path followed directly by the folder, no separator put
    // between: "\\images" (or "images" after a data path that ends with a
    // separator, as the player's does) names the data folder's images.
    // Without a separator on either side the two run together and name a
    // folder beside the data folder ("data" + "images"), which a script
    // may not reach, like every name outside the data folder. A folder of
    // separators alone is the data folder itself.
    const zeText0 data = m_pResources->GetDataMan()->GetDataPath();
    const char* text = folder;
    const char* dataText = data;
    const size_t dataLength = std::strlen(dataText);
    const bool joinedAtSeparator =
        text[0] == '/' || text[0] == '\\' ||
        (dataLength > 0 && (dataText[dataLength - 1] == '/' || dataText[dataLength - 1] == '\\'));
    zeText0 path;
    zeText0 why = "not inside the data folder";
    if (!joinedAtSeparator || !zeFileManager::CheckedPath(data, zeText0("./") + folder, path, why,
                                                          zeFileManager::KIND_FOLDER))
    {
        if (why != "not a folder")
            zeLogError(zeText0("zeConsole::GetDirectoryFileCount > refused, ") + why + ": " +
                       folder);
        return -1;
    }
    zeDirectory* directory = m_pResources->GetFileMan()->GetDirectory(path);
    if (directory == nullptr)
        return -1;
    directory->Update();
    return static_cast<int>(directory->GetFiles()->Count());
}

// ---- Presets -------------------------------------------------------------------------

void zeConsole::SetPreset(int preset)
{
    (void)m_PresetParams.Get(preset);
}

int zeConsole::GetPreset()
{
    return 0;
}

// ---- Modes ---------------------------------------------------------------------------

void zeConsole::ConsolePlaySession()
{
    zeLogMessage("zeConsole::ConsolePlaySession");
    if (m_pResources != nullptr)
        SessionPlayback();
}

void zeConsole::ConsoleRecordSession()
{
    zeLogMessage("zeConsole::ConsoleRecordSession ");
    if (m_pResources != nullptr)
        SessionRecord();
}

void zeConsole::ConsoleRenderSession(const zeText0& format)
{
    zeLogMessage("zeConsole::ConsoleRenderSession");
    if (m_pResources == nullptr)
        return;
    m_ConsoleState.renderformat = format;
    SessionRender();
}

void zeConsole::ConsoleSaveSessionAs()
{
    zeLogMessage("zeConsole::ConsoleSaveSessionAs");
}

void zeConsole::ConsoleModeUpdate()
{
    const int mode = m_ConsoleState.mode;

    // Live and recording: the console tempo's duration and beat follow the
    // clock; nothing here needs the session.
    if (mode == ZE_CONSOLE_LIVE || mode == ZE_CONSOLE_RECORD_SESSION)
    {
        m_ConsoleState.tempo.Duration();
        m_ConsoleState.tempo.getTempo();
        if (mode == ZE_CONSOLE_LIVE || SessionAvailable())
            m_iNoSessionReported = -1;
        else if (m_iNoSessionReported != mode)
        {
            zeLogError("zeConsole::ConsoleModeUpdate > no session");
            m_iNoSessionReported = mode;
        }
        return;
    }
    if (mode != ZE_CONSOLE_PLAY_SESSION && mode != ZE_CONSOLE_RENDER_SESSION)
        return;

    // Playing and rendering need the session: said once per mode.
    if (!SessionAvailable())
    {
        if (m_iNoSessionReported != mode)
        {
            zeLogError("zeConsole::ConsoleModeUpdate > no session");
            m_iNoSessionReported = mode;
        }
        return;
    }
    m_iNoSessionReported = -1;

    if (mode == ZE_CONSOLE_PLAY_SESSION)
    {
        if (!SessionLoad())
        {
            zeLogError("zeConsole::ConsoleModeUpdate > no loaded session");
            return;
        }
        if (SessionEnded())
        {
            zeLogMessage("zeConsole::ConsoleModeUpdate > session playback ended.");
            return;
        }
        m_ConsoleState.stepinterval = 41;
        zeGetTicksAbsoluteStep(m_ConsoleState.stepinterval);
        SessionApplyNextKey();
        return;
    }

    // Rendering: one step of 41 ms per frame, whatever the real time.
    m_ConsoleState.stepinterval = 41;
    const int32_t now = zeGetTicksAbsoluteStep(m_ConsoleState.stepinterval);
    zeLogMessage(zeText0("zeConsole::ConsoleModeUpdate > render session: ") + IntToStr(now));
    const uint32_t duration = m_ConsoleState.tempo.Duration();
    if (duration == 0)
    {
        m_ConsoleState.tempo.Fix();
        m_ConsoleState.tempo.Stop();
        m_ConsoleState.tempo.Start();
    }
    m_ConsoleState.tempo.getTempo();
    zeLogMessage(
        zeText0("zeConsole::ConsoleModeUpdate > render session: m_ConsoleState.tempo.Duration: ") +
        IntToStr(static_cast<long>(duration)));
    SessionApplyNextKey();
    SessionStepRender();
}

int zeConsole::ProcessSessionKey(const zeConsoleKey& key)
{
    const zeText0 processed = "zeConsole::ProcessSessionKey > Action Type processed: ";
    switch (key.action)
    {
        case ZE_ACTION_UNDEFINED:
            break;
        case ZE_ACTION_VALUE_ADD:
        case ZE_ACTION_VALUE_DELETE:
        case ZE_ACTION_VALUE_SAVE:
        case ZE_ACTION_VALUE_GET:
            zeLogMessage(processed + "ZE_ACTION_VALUE_###");
            break;
        case ZE_ACTION_VALUE_SET:
            zeLogMessage(processed + "ZE_ACTION_VALUE_SET");
            if (key.value != nullptr)
                SetValue(key.objectid, key.paramid, key.valueid, *key.value);
            break;
        case ZE_ACTION_PARAM_SET:
            zeLogMessage(processed + "ZE_ACTION_PARAM_SET");
            if (key.paramdefinition != nullptr)
                SetParam(key.objectid, key.paramid, *key.paramdefinition);
            break;
        case ZE_ACTION_PRECONFIG_SET:
            zeLogMessage(processed + "ZE_ACTION_PRECONFIG_SET");
            SetPreconf(key.objectid, key.preconfid);
            break;
        case ZE_ACTION_OBJECT_ENABLE:
            zeLogMessage(processed + "ZE_ACTION_OBJECT_ENABLE");
            ObjectEnable(key.objectid);
            break;
        case ZE_ACTION_OBJECT_DISABLE:
            zeLogMessage(processed + "ZE_ACTION_OBJECT_DISABLE");
            ObjectDisable(key.objectid);
            break;
        case ZE_ACTION_EFFECT_SETSTATE:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_SETSTATE");
            if (key.effectstate != nullptr)
            {
                // The recorded state without its clock: the effect keeps
                // running on its own tempo.
                zeEffect* effect = EffectById(key.objectid);
                if (effect != nullptr)
                {
                    zeEffectState state = *key.effectstate;
                    state.tempo = effect->GetEffectState().tempo;
                    SetEffectState(key.objectid, state);
                }
            }
            break;
        case ZE_ACTION_EFFECT_ENABLE:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_ENABLE");
            ObjectEnable(key.objectid);
            break;
        case ZE_ACTION_EFFECT_DISABLE:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_DISABLE");
            ObjectDisable(key.objectid);
            break;
        case ZE_ACTION_EFFECT_PLAY:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_PLAY");
            EffectPlay(key.objectid);
            break;
        case ZE_ACTION_EFFECT_STOP:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_STOP");
            EffectStop(key.objectid);
            break;
        case ZE_ACTION_EFFECT_PAUSE:
            zeLogMessage(processed + "ZE_ACTION_EFFECT_PAUSE");
            EffectPause(key.objectid);
            break;
        case ZE_ACTION_CONSOLE_PLAY:
            zeLogMessage(processed + "ZE_ACTION_CONSOLE_PLAY");
            ConsolePlay();
            break;
        case ZE_ACTION_CONSOLE_PAUSE:
            zeLogMessage(processed + "ZE_ACTION_CONSOLE_PAUSE");
            ConsolePause();
            break;
        case ZE_ACTION_CONSOLE_STOP:
            zeLogMessage(processed + "ZE_ACTION_CONSOLE_STOP");
            ConsoleStop();
            break;
        case ZE_ACTION_CONSOLE_PRESET_ADD:
        case ZE_ACTION_CONSOLE_PRESET_DELETE:
        case ZE_ACTION_CONSOLE_PRESET_SAVE:
        case ZE_ACTION_CONSOLE_PRESET_SET:
            zeLogMessage(processed + "ZE_ACTION_CONSOLE_PRESET_###");
            break;
        default:
            zeLogMessage(zeText0("zeConsole::ProcessSessionKey > Action Type not processed: ") +
                         key.ToJSON());
            break;
    }
    return 0;
}
