// The remote-control dispatcher: one request (a list of data whose first
// element names the action) is performed on the console, its objects, their
// parameters, values and preconfigs, and answered with a reply list posted on
// the event list for the sender device.
//
// Every element of a request comes from a peer: texts are never trusted as
// paths (a file a request names must stay inside the data folder), indexes
// are bounded before anything grows, and every text put into a reply is
// escaped so that a label cannot break the reply's syntax.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "config/zeParam.h"
#include "config/zeParamDefinition.h"
#include "config/zePreConfig.h"
#include "config/zeTextEscape.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "foundation/zeFileManager.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"

namespace
{

const char* const s_Where = "zeConsole::ProcessZelvanAPIMessage > ";

// The largest value or preconfig index a request may create.
const int s_MaxPreconfigIndex = 63;

// Element i as text; "" beyond the end.
zeText0 Arg(const zeDatas& request, int i)
{
    return request.Get(i).ToText();
}

// Element i as integer (a text element reads as 0); 0 beyond the end.
int IntArg(const zeDatas& request, int i)
{
    return request.Get(i).Int();
}

// The leading decimal integer of a text; 0 when it does not begin with one.
// Clamped to the int range.
int LeadingInt(const zeText0& text)
{
    const char* s = text;
    errno = 0;
    const long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double LeadingDouble(const zeText0& text)
{
    const char* s = text;
    return std::strtod(s, nullptr);
}

// A hexadecimal pair of the text from position `from`: its leading hex
// digits; 0 when it has none.
int HexPair(const zeText0& text, int from)
{
    const char* s = text;
    const int length = static_cast<int>(text.Length());
    int value = 0;
    for (int i = from; i < from + 2 && i < length; i++)
    {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

zeText0 SixDecimals(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", v);
    return zeText0(buffer);
}

// A text inside a double-quoted JSON string.
zeText0 JSONQuoted(const zeText0& text)
{
    const char* s = text;
    std::string out;
    for (size_t i = 0; i < text.Length(); i++)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
            out += buffer;
        }
        else
            out += static_cast<char>(c);
    }
    return zeText0(out.c_str());
}

// A new reply list of texts.
zeDatas* NewReply(std::initializer_list<zeText0> texts)
{
    zeDatas* reply = new zeDatas();
    for (const zeText0& t : texts)
        reply->Add(zeData(t));
    return reply;
}

// Sub-value names of colour parameters: "color_2" -> "color", 2.
bool SubValueName(const zeText0& name, zeText0& param, int& sub)
{
    static const char* const bases[] = {"color", "particlecolor"};
    for (const char* base : bases)
        for (int i = 0; i < 4; i++)
            if (name == zeText0(base) + "_" + IntToStr(i))
            {
                param = base;
                sub = i;
                return true;
            }
    return false;
}

// The parameter types whose texts name a file or folder of the data folder.
bool NamesDataFile(zeParamType type)
{
    return type == ZE_PARAM_TEXTURE || type == ZE_PARAM_SOUND || type == ZE_PARAM_FILE ||
           type == ZE_PARAM_SCRIPT || type == ZE_PARAM_TEXTUREFOLDER;
}

} // namespace

// ---- Frame -------------------------------------------------------------------------------

int zeConsole::SendZelvanAPIMessage(zeDatas* reply)
{
    if (reply == nullptr)
        return -1;
    zeEventList* events = m_pIODeviceManager != nullptr ? m_pIODeviceManager->GetEvents() : nullptr;
    if (events == nullptr ||
        !events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                 ZE_DATAMESSAGE, reply)))
    {
        delete reply;
        return -1;
    }
    return 0;
}

int zeConsole::ProcessZelvanAPIMessage(zeDatas* request)
{
    if (request == nullptr)
    {
        zeLogError("zeConsole::ProcessZelvanAPIMessage > DataMessage is NULL");
        return 1;
    }
    if (request->Count() == 0)
    {
        zeLogError("zeConsole::ProcessZelvanAPIMessage > DataMessage is empty");
        return 2;
    }
    const zeData first = request->Get(0);
    const zeText0 actiontext = first.ToText();
    const int action = zeReactionListenerManager::StrToActionType(actiontext);
    switch (action)
    {
        case ZE_ACTION_VALUE_ADD:
        case ZE_ACTION_VALUE_DELETE:
        case ZE_ACTION_VALUE_SAVE:
        case ZE_ACTION_VALUE_REFRESH:
        case ZE_ACTION_VALUE_SET:
        case ZE_ACTION_VALUE_GET:
            return ApiValue(*request, action);
        case ZE_ACTION_PARAM_GET:
        case ZE_ACTION_PARAM_SET:
            return ApiParam(*request, action, first);
        case ZE_ACTION_PRECONFIG_ADD:
        case ZE_ACTION_PRECONFIG_SET:
            return ApiPreconfig(*request, action, actiontext);
        case ZE_ACTION_OBJECT_ADD:
        case ZE_ACTION_OBJECT_SET:
        case ZE_ACTION_OBJECT_GET:
        case ZE_ACTION_OBJECT_GETSTATE:
        case ZE_ACTION_OBJECT_GETCONFIG:
        case ZE_ACTION_OBJECT_GETPRECONFIG:
        case ZE_ACTION_OBJECT_GETPRECONFIGS:
        case ZE_ACTION_OBJECT_DELETE:
        case ZE_ACTION_OBJECT_MOVE:
        case ZE_ACTION_OBJECT_ENABLE:
        case ZE_ACTION_OBJECT_DISABLE:
            return ApiObject(*request, action, first, actiontext);
        case ZE_ACTION_EFFECT_ENABLE:
        case ZE_ACTION_EFFECT_DISABLE:
        case ZE_ACTION_EFFECT_SETSTATE:
        case ZE_ACTION_EFFECT_GETSTATE:
        case ZE_ACTION_EFFECT_PLAY:
        case ZE_ACTION_EFFECT_STOP:
        case ZE_ACTION_EFFECT_PAUSE:
            return ApiEffect(*request, action, first, actiontext);
        case ZE_ACTION_CONSOLE_PLAY:
        case ZE_ACTION_CONSOLE_RECORDSESSION:
        case ZE_ACTION_CONSOLE_RENDERSESSION:
        case ZE_ACTION_CONSOLE_PAUSE:
        case ZE_ACTION_CONSOLE_STOP:
        case ZE_ACTION_CONSOLE_SAVE:
        case ZE_ACTION_CONSOLE_SAVEAS:
        case ZE_ACTION_CONSOLE_SCREENSHOT:
        case ZE_ACTION_CONSOLE_PREVIEWSHOT:
        case ZE_ACTION_CONSOLE_PRESENTATION:
        case ZE_ACTION_CONSOLE_GET:
        case ZE_ACTION_CONSOLE_GETSTATE:
        case ZE_ACTION_CONSOLE_SETSTATE:
        case ZE_ACTION_CONSOLE_GET_PLUGINS:
            return ApiConsole(*request, action);
        default:
            return -1;
    }
}

void zeConsole::ApiConsoleGetFollowUp()
{
    zeDatas followup;
    followup.Add(zeData(zeText0("consoleget")));
    ProcessZelvanAPIMessage(&followup);
}

// ---- Values and parameters -----------------------------------------------------------------

int zeConsole::ApiValue(zeDatas& request, int action)
{
    // 1. - 2.
    const zeText0 label = Arg(request, 1);
    zeLogMessage(label);
    zeZelvanObject* object = GetObjectByIdx(GetObjectId(label));
    if (object == nullptr)
    {
        zeLogError(zeText0(s_Where) + "fxObject not found for " + label);
        return -1;
    }

    // 3. - 4.
    zeConfig& config = object->GetConfig();
    zeText0 paramname = Arg(request, 2);
    if (action == ZE_ACTION_VALUE_SAVE)
    {
        if (config.SaveConfig() != 0)
            zeLogError(zeText0(s_Where) + "could not save the configuration of " + label);
        return -1;
    }

    // 5. - 7.
    const zeText0 indextext = action == ZE_ACTION_VALUE_GET ? zeText0() : Arg(request, 3);
    int sub = 0;
    zeText0 mapped;
    const bool subname = SubValueName(paramname, mapped, sub);
    if (subname)
        paramname = mapped;
    const int position = config.GetParamIndex(paramname);
    if (position < 0)
    {
        // Nothing of another parameter may change.
        zeLogError(zeText0(s_Where) + "parameter [" + paramname + "] not found in " + label);
        return -1;
    }
    zeParam& param = config.GetParam(position);
    int valueindex = LeadingInt(indextext);
    if (param.GetValuesCount() == 0)
    {
        zeLogError(zeText0(s_Where) + "parameter [" + paramname + "] of " + label +
                   " has no value");
        return -1;
    }

    // 8. Growing.
    bool setting = action == ZE_ACTION_VALUE_SET;
    if (action == ZE_ACTION_VALUE_ADD && valueindex >= param.GetValuesCount())
    {
        if (valueindex > s_MaxPreconfigIndex)
        {
            zeLogError(zeText0("Too many preconfigs! Warning or Error: ") + IntToStr(valueindex));
            return -1;
        }
        zeLogMessage(zeText0("zeConsole::ProcessZelvanAPIMessage Adding > value for ") +
                     object->GetLabelName() + " preconfig: " + indextext);
        const int count = param.GetValuesCount();
        zeValue copy = param.GetValue(count - 1);
        for (int k = 0; k < valueindex - count + 1; k++)
        {
            zeLogMessage(zeText0(s_Where) + "Adding Value at index:" +
                         IntToStr(param.GetValuesCount()) + " newvalue: " + copy.ToJSON());
            param.AddValue(copy);
            SetValue(object->GetId(), position, param.GetValuesCount() - 1, copy);
        }
        if (config.GetPreConfCount() > valueindex)
        {
            for (int p = 0; p < config.GetPreConfCount(); p++)
            {
                zePreconfigIndexes entries = config.GetPreconfig(p).GetIndexes();
                for (int q = 0; q < config.GetParamsCount(); q++)
                {
                    zeParam& other = config.GetParam(q);
                    if (other.GetValuesCount() <= 1)
                        continue;
                    const zeText0 name = other.GetParamDefinition().GetName();
                    bool found = false;
                    for (int e = 0; e < static_cast<int>(entries.Count()); e++)
                        if (entries.GetRef(e).m_ParamName == name)
                        {
                            entries.GetRef(e).m_ValueIndex = p;
                            found = true;
                        }
                    if (!found)
                    {
                        const int last = other.GetValuesCount() - 1;
                        entries.Add(zePreconfigParamIndex(name, q, p < last ? p : last));
                    }
                }
                config.SetPreconfig(p, entries);
            }
        }
        else
        {
            zeLogMessage(zeText0(s_Where) + "Adding Value > a new value");
            config.AddPreconfig(valueindex);
        }
        setting = true;
    }

    // 9. - 10.
    zeValue& value = param.GetValue(valueindex);
    if (action == ZE_ACTION_VALUE_DELETE)
    {
        if (valueindex >= 0 && valueindex < param.GetValuesCount())
            param.DeleteValue(valueindex);
        return 0;
    }

    // 11. - 13.
    const bool hasSub = sub < value.GetSubValueCount();
    zeValueBase& subvalue = value.GetSubValue(sub);
    const zeText0 newtext =
        setting && request.Count() > 4 ? Arg(request, 4) : (hasSub ? subvalue.ToText() : zeText0());
    zeLogMessage(zeText0("ZE_ACTION_VALUE_SET settings: arg1Text (param):") + paramname +
                 " arg2Text (preconf): [" + indextext + "] arg2Int: " + IntToStr(valueindex) +
                 " arg3Text (val): " + newtext + " VB( subvalue: " + IntToStr(sub) +
                 " ): " + (hasSub ? subvalue.TypeToText() : zeText0("")) + ")");

    // 14. Applying the text.
    const zeParamType ptype = param.GetParamDefinition().GetType();
    if (!hasSub)
        zeLogWarning(zeText0(s_Where) + "value of [" + paramname + "] has no sub-value " +
                     IntToStr(sub));
    else if (ptype == ZE_PARAM_COLOR && !subname)
    {
        zeLogMessage("color");
        const char* s = newtext;
        if (newtext.Length() > 0 && s[0] == '#')
        {
            const int rgb[3] = {HexPair(newtext, 1), HexPair(newtext, 3), HexPair(newtext, 5)};
            for (int c = 0; c < 3 && c < value.GetSubValueCount(); c++)
                value.GetSubValue(c).SetFun(SixDecimals(rgb[c] / 255.0));
        }
    }
    else
    {
        switch (subvalue.Type())
        {
            case ZE_DATA_FUNCTION:
                subvalue.SetFun(newtext);
                break;
            case ZE_DATA_NUMBER:
            case ZE_DATA_NUMBER_INT:
                subvalue.SetInt(LeadingInt(newtext));
                break;
            case ZE_DATA_NUMBER_CHAR:
                subvalue.SetInt(static_cast<signed char>(LeadingInt(newtext)));
                break;
            case ZE_DATA_NUMBER_LONG:
                subvalue.SetLong(static_cast<long long>(LeadingInt(newtext)));
                break;
            case ZE_DATA_NUMBER_FLOAT:
                subvalue.SetFloat(static_cast<float>(LeadingDouble(newtext)));
                break;
            case ZE_DATA_NUMBER_DOUBLE:
                subvalue.SetDouble(LeadingDouble(newtext));
                break;
            case ZE_DATA_TEXT:
            case ZE_DATA_IMAGESAMPLE:
            case ZE_DATA_IMAGESAMPLE_FILTERED:
            case ZE_DATA_TEXTURE_BUFFER:
            case ZE_DATA_SOUNDSAMPLE:
                if (ptype == ZE_PARAM_TEXT)
                    subvalue.SetText(newtext);
                else if (NamesDataFile(ptype))
                {
                    // A file of the data folder, named relative to it; an
                    // empty text clears the value.
                    zeText0 datapath;
                    zeText0 path;
                    if (m_pResources != nullptr)
                        m_pResources->GetDataPath(datapath);
                    // Folders are stored with a leading separator ("\\images").
                    const bool folder = ptype == ZE_PARAM_TEXTUREFOLDER;
                    zeText0 why;
                    const bool inside = zeFileManager::CheckedPath(
                        datapath, newtext, path, why,
                        folder ? zeFileManager::KIND_FOLDER : zeFileManager::KIND_FILE,
                        folder ? zeFileManager::ROOT_DROPPED : zeFileManager::ROOT_REFUSED);
                    if (newtext.Length() > 0 && !inside)
                    {
                        zeLogError(zeText0(s_Where) + "refused file name [" + newtext + "] for " +
                                   label + " " + paramname + ": " + why);
                        return -1;
                    }
                    subvalue.SetText(newtext);
                }
                else
                    zeLogWarning(zeText0("no param type implemented:") +
                                 param.GetParamDefinition().GetTypeStr());
                break;
            default:
                break;
        }
    }

    // 15. - 16.
    if (action == ZE_ACTION_VALUE_REFRESH)
        RefreshValue(object->GetId(), position, valueindex, true);
    else
        SetValue(object->GetId(), position, valueindex, zeValue(value));
    zeValue& reported = param.GetValue(valueindex);
    const zeText0 json = reported.ToJSON();
    zeLogMessage(zeText0("valueget ") + json);
    SendZelvanAPIMessage(NewReply({"valueget", label, paramname, indextext, json}));
    return 0;
}

int zeConsole::ApiParam(zeDatas& request, int action, const zeData& first)
{
    if (action == ZE_ACTION_PARAM_SET && request.Count() <= 3)
        return -1;
    const zeText0 label = Arg(request, 1);
    if (action == ZE_ACTION_PARAM_GET)
        zeLogMessage(label);
    zeZelvanObject* object = GetObjectByIdx(GetObjectId(label));
    if (object == nullptr)
        return -1;
    zeConfig& config = object->GetConfig();
    const zeText0 paramname = Arg(request, 2);
    const int position = config.GetParamIndex(paramname);
    if (position < 0)
    {
        zeLogError(zeText0(s_Where) + "parameter [" + paramname + "] not found in " + label);
        return -1;
    }
    zeParam& param = config.GetParam(position);

    if (action == ZE_ACTION_PARAM_GET)
    {
        const zeText0 json = param.ToJSON();
        zeLogMessage(json);
        SendZelvanAPIMessage(NewReply({"paramget", label, json}));
        return -1;
    }

    const zeText0 property = Arg(request, 3);
    const zeText0 text = Arg(request, 4);
    zeParamDefinition definition = param.GetParamDefinition();
    if (property == "property")
        definition.SetProperty(text);
    else if (property == "interpolation")
    {
        const long duration = definition.GetInterpolation().GetDuration();
        definition.GetInterpolation().SetInterpolationFunction(text);
        definition.GetInterpolation().SetDuration(duration);
    }
    else if (property == "duration")
        definition.GetInterpolation().SetDuration(LeadingInt(text));
    SetParam(object->GetId(), position, definition);

    zeData name = first;
    name.SetText("paramget");
    const zeText0 values[] = {label, paramname, zeText0(), zeText0()};
    request.Set(0, name);
    for (int i = 1; i <= 4; i++)
        request.Set(i, zeData(values[i - 1]));
    ProcessZelvanAPIMessage(&request);
    return -1;
}

// ---- Preconfigs --------------------------------------------------------------------------

int zeConsole::ApiPreconfig(zeDatas& request, int action, const zeText0& actiontext)
{
    const zeText0 label = Arg(request, 1);
    const int index = IntArg(request, 2);
    zeZelvanObject* object = GetObjectByIdx(GetObjectId(label));
    zeConfig* config = object != nullptr ? &object->GetConfig() : nullptr;

    if (action == ZE_ACTION_PRECONFIG_SET)
    {
        if (object == nullptr)
        {
            zeLogError(zeText0(s_Where) + "ZE_ACTION_PRECONFIG_SET > Zelvan Object [" + label +
                       "] not found!");
            return -1;
        }
        if (index >= 0 && index < config->GetPreConfCount())
            SetPreconf(object->GetId(), index);
        else
            zeLogError(zeText0(s_Where) + "ZE_ACTION_PRECONFIG_SET > preconfig index [" +
                       IntToStr(index) + "] not found!");
        return 0;
    }

    if (object == nullptr)
    {
        zeLogError(zeText0(s_Where) + actiontext + " > ZE_ACTION_PRECONFIG_ADD > [" + label +
                   "] not found!");
        return -1;
    }
    if (index >= 0 && index < config->GetPreConfCount())
        return 0;
    if (index > s_MaxPreconfigIndex)
    {
        zeLogError(zeText0("Too many preconfigs! Warning or Error: ") + IntToStr(index));
        return -1;
    }
    if (index >= 0)
        config->AddPreconfig(index);
    const zeText0 json = object->ToJSON();
    zeLogMessage(json);
    SendZelvanAPIMessage(NewReply({"objectget", label, json}));
    return 0;
}

// ---- Objects -------------------------------------------------------------------------------

int zeConsole::ApiObject(zeDatas& request, int action, const zeData& first,
                         const zeText0& actiontext)
{
    const zeText0 label = Arg(request, 1);
    auto notFound = [&](const char* middle)
    {
        zeLogError(zeText0(s_Where) + actiontext + middle + label + "] not found!");
        return -1;
    };

    switch (action)
    {
        case ZE_ACTION_OBJECT_ADD:
        case ZE_ACTION_OBJECT_SET:
        {
            zeZobDefinition definition;
            definition.SetName(Arg(request, 1));
            definition.SetLabelName(Arg(request, 2));
            definition.SetConfigName(Arg(request, 3));
            definition.SetType(static_cast<zeZelvanObjectType>(IntArg(request, 4)));
            definition.SetKeyName(Arg(request, 5));
            definition.SetActivate(IntArg(request, 6) != 0);
            definition.SetFatherLabelName(Arg(request, 7));
            definition.SetZelvanId(IntArg(request, 8));

            if (action == ZE_ACTION_OBJECT_ADD)
                zeLogMessage("objectadd");
            zeLogMessage("from:");
            for (int i = 0; i < static_cast<int>(request.Count()); i++)
                zeLogMessage(Arg(request, i));
            zeLogMessage("to:");
            zeLogMessage(definition.ToJSON());

            int result = -1;
            try
            {
                result = action == ZE_ACTION_OBJECT_ADD ? NewZob(definition) : SetZob(definition);
            }
            catch (...)
            {
                Error("ZE_ACTION_OBJECT_ADD or ZE_ACTION_OBJECT_SET error");
                result = -1;
            }
            if (result != -1)
                ApiConsoleGetFollowUp();
            else
                SendZelvanAPIMessage(
                    NewReply({"consoleerror", "Error adding or saving new zob.", "-1"}));
            return 0;
        }
        case ZE_ACTION_OBJECT_GET:
        {
            zeText0 json;
            bool found = false;
            zeEffect* effect = m_EffectManager.GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
            if (effect != nullptr)
            {
                json = effect->ToJSON();
                found = true;
            }
            else if (zeZelvanObject* object = GetObjectByIdx(GetObjectId(label)))
            {
                json = zeText0("{ 'object': ") + object->ToJSON() + "}";
                found = true;
            }
            zeLogMessage(json);
            if (!found)
                return notFound(" > ZE_ACTION_OBJECT_GET > [");
            SendZelvanAPIMessage(NewReply({"objectget", label, json}));
            return 0;
        }
        case ZE_ACTION_OBJECT_DELETE:
        case ZE_ACTION_OBJECT_MOVE:
        {
            const int position = IntArg(request, 2);
            const int flag = IntArg(request, 3);
            if (action == ZE_ACTION_OBJECT_MOVE)
                zeLogMessage(zeText0(" ZE_ACTION_OBJECT_MOVE: ") + label + "," +
                             IntToStr(position) + "," + IntToStr(flag));
            zeZelvanObject* target = m_EffectManager.GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
            bool found = target != nullptr;
            if (target == nullptr)
            {
                target = GetObjectByIdx(GetObjectId(label));
                found = target != nullptr;
                // Devices and resources are left alone here.
                if (target != nullptr && (target->GetType() == ZE_ZOB_IODEVICE ||
                                          target->GetType() == ZE_ZOB_RESOURCE || target == this))
                    target = nullptr;
            }
            if (!found)
            {
                if (action == ZE_ACTION_OBJECT_MOVE)
                    zeLogError(zeText0(s_Where) + actiontext + " > ZE_ACTION_OBJECT_MOVE > [" +
                               label + "] not found!");
                return -1;
            }
            if (target != nullptr)
            {
                zeZobDefinition definition = target->GetZobDefinition();
                definition.SetZelvanId(target->GetId());
                if (action == ZE_ACTION_OBJECT_DELETE)
                    DeleteZob(definition);
                else
                    MoveZob(definition, position, flag == 1 ? 1u : 0u);
            }
            ApiConsoleGetFollowUp();
            return 0;
        }
        default:
            break;
    }

    // The actions that look for any object by label.
    zeZelvanObject* object = GetObjectByIdx(GetObjectId(label));
    switch (action)
    {
        case ZE_ACTION_OBJECT_GETSTATE:
        {
            if (object == nullptr)
                return notFound(" > ZE_ACTION_OBJECT_GETSTATE > [");
            zeZobState state = object->GetState();
            SendZelvanAPIMessage(NewReply({"objectgetstate", label, state.ToJSON()}));
            return 0;
        }
        case ZE_ACTION_OBJECT_GETCONFIG:
        {
            if (object == nullptr)
                return notFound(" > ZE_ACTION_OBJECT_GETCONFIG > [");
            const zeText0 json = zeText0("{ 'objectconfig': ") + object->GetConfig().ToJSON() + "}";
            zeLogMessage(json);
            SendZelvanAPIMessage(NewReply({"objectgetconfig", label, json}));
            return 0;
        }
        case ZE_ACTION_OBJECT_GETPRECONFIG:
        case ZE_ACTION_OBJECT_GETPRECONFIGS:
        {
            if (object == nullptr)
                return notFound(action == ZE_ACTION_OBJECT_GETPRECONFIG
                                    ? " > ZE_ACTION_OBJECT_GETPRECONFIG > ["
                                    : " > ZE_ACTION_OBJECT_GETPRECONFIGS > [");
            const int index = IntArg(request, 2);
            zeConfig& config = object->GetConfig();
            zePreConfig preconfig;
            if (index >= 0 && index < config.GetPreConfCount())
                preconfig = config.GetPreconfig(index);
            const zeText0 json = zeText0("{ 'preconfig': ") + preconfig.ToJSON() +
                                 ", 'position': " + IntToStr(index) + " }";
            zeLogMessage(json);
            SendZelvanAPIMessage(
                NewReply({action == ZE_ACTION_OBJECT_GETPRECONFIG ? "objectgetpreconfig"
                                                                  : "objectgetpreconfigs",
                          label, json}));
            return 0;
        }
        case ZE_ACTION_OBJECT_ENABLE:
        case ZE_ACTION_OBJECT_DISABLE:
        {
            if (object == nullptr)
                return notFound(action == ZE_ACTION_OBJECT_ENABLE
                                    ? " > ZE_ACTION_OBJECT_ENABLE > ["
                                    : " > ZE_ACTION_OBJECT_DISABLE > [");
            if (action == ZE_ACTION_OBJECT_ENABLE)
                ObjectEnable(object->GetId());
            else
                ObjectDisable(object->GetId());
            zeData name = first;
            name.SetText("objectgetstate");
            request.Set(0, name);
            request.Set(2, zeData(zeText0()));
            ProcessZelvanAPIMessage(&request);
            return 0;
        }
        default:
            return -1;
    }
}

// ---- Effects -------------------------------------------------------------------------------

int zeConsole::ApiEffect(zeDatas& request, int action, const zeData& first,
                         const zeText0& actiontext)
{
    if (action == ZE_ACTION_EFFECT_SETSTATE && request.Count() <= 3)
        return -1;
    const zeText0 label = Arg(request, 1);
    zeEffect* effect = m_EffectManager.GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
    if (effect == nullptr)
    {
        static const char* const middles[] = {
            " > ZE_ACTION_EFFECT_ENABLE > [",   " > ZE_ACTION_EFFECT_DISABLE > [",
            " > ZE_ACTION_EFFECT_SETSTATE > [", " > ZE_ACTION_EFFECT_GETSTATE > [",
            " > ZE_ACTION_EFFECT_PLAY > [",     " > ZE_ACTION_EFFECT_STOP > [",
            " > ZE_ACTION_EFFECT_PAUSE > ["};
        zeLogError(zeText0(s_Where) + actiontext + middles[action - ZE_ACTION_EFFECT_ENABLE] +
                   label + "] not found!");
        return -1;
    }

    switch (action)
    {
        case ZE_ACTION_EFFECT_GETSTATE:
        {
            zeEffectState state = effect->GetEffectState();
            SendZelvanAPIMessage(NewReply({"effectgetstate", label, state.ToJSON()}));
            return 0;
        }
        case ZE_ACTION_EFFECT_PLAY:
            EffectPlay(effect->GetId());
            return 0;
        case ZE_ACTION_EFFECT_STOP:
            EffectStop(effect->GetId());
            return 0;
        case ZE_ACTION_EFFECT_PAUSE:
            EffectPause(effect->GetId());
            return 0;
        case ZE_ACTION_EFFECT_ENABLE:
            ObjectEnable(effect->GetId());
            break;
        case ZE_ACTION_EFFECT_DISABLE:
            ObjectDisable(effect->GetId());
            break;
        case ZE_ACTION_EFFECT_SETSTATE:
        {
            const zeText0 field = Arg(request, 2);
            const zeText0 word = Arg(request, 3);
            const zeData datum = request.Get(3);
            const bool number = datum.Type() != ZE_DATA_TEXT;
            if (field == "alpha")
            {
                if (word == "increment")
                    effect->Alpha(0.01);
                else if (word == "decrement")
                    effect->Alpha(-0.01);
                else if (number)
                {
                    zeEffectState state = effect->GetEffectState();
                    state.alpha = datum.Float();
                    effect->SetEffectState(state);
                }
            }
            else if (field == "tempo")
            {
                if (word == "increment")
                    effect->TempoDelta(0.01);
                else if (word == "decrement")
                    effect->TempoDelta(-0.01);
                else if (word == "beatpulse")
                    effect->BeatPulse();
                else if (number)
                    effect->SetTempoDelta(static_cast<double>(datum.Float()));
            }
            const zeEffectState state = effect->GetEffectState();
            SetEffectState(effect->GetId(), state);
            break;
        }
        default:
            return -1;
    }

    // Answered with the state through the same request, rewritten.
    zeData name = first;
    name.SetText("effectgetstate");
    request.Set(0, name);
    request.Set(2, zeData(zeText0()));
    ProcessZelvanAPIMessage(&request);
    return 0;
}

// ---- Console -------------------------------------------------------------------------------

zeText0 zeConsole::ConsoleDescription()
{
    zeDataManager* data = m_pResources != nullptr ? m_pResources->GetDataMan() : nullptr;
    zeText0 text = "{";
    text += zeText0("'datapath': '") +
            zeJSONEscape(data != nullptr ? data->GetDataPath() : zeText0()) + "'";
    text += zeText0(",") + "'apppath': '" +
            zeJSONEscape(data != nullptr ? data->GetAppPath() : zeText0()) + "'";
    text += zeText0(",") + "'appdatapath': '" +
            zeJSONEscape(data != nullptr ? data->GetAppDataPath() : zeText0()) + "'";
    text += zeText0(",") + "'configname': '" +
            zeJSONEscape(data != nullptr ? data->GetConsoleConfigName() : zeText0()) + "'";
    text += zeText0(",") + "'MapObjects':  {";
    bool firstEntry = true;
    for (int i = 0; i < static_cast<int>(m_ZelvanObjects.Count()); i++)
    {
        zeZelvanObject* object = m_ZelvanObjects.Get(i);
        if (object == nullptr)
            continue;
        if (!firstEntry)
            text += ",";
        firstEntry = false;
        const zeZobDefinition& definition = object->GetZobDefinition();
        const zeText0 label = zeJSONEscape(object->GetLabelName());
        text += zeText0("'") + label + "': {";
        text += zeText0("'lbl': '") + label + "',";
        text += zeText0("'name': '") + zeJSONEscape(object->GetName()) + "',";
        text += zeText0("'cfg': '") + zeJSONEscape(object->GetConfigName()) + "',";
        text += zeText0("'key': '") + zeJSONEscape(object->GetKeyName()) + "',";
        text += zeText0("'cla': '") + zeZobDefinition::GetTypeToClass(definition.GetType()) + "',";
        text += zeText0("'pari': '") + IntToStr(definition.GetZobIndex().GetParamIndex()) + "',";
        text += zeText0("'vali': '") + IntToStr(definition.GetZobIndex().GetValueIndex()) + "',";
        text += zeText0("'acti': '") + (definition.GetActivate() ? "1" : "0") + "',";
        text += zeText0("'ix': '") + IntToStr(i) + "',";
        text += zeText0("'id': '") + IntToStr(object->GetId()) + "'";
        text += "}";
    }
    text += "}";
    text += "}";
    return text;
}

int zeConsole::ApiConsole(zeDatas& request, int action)
{
    zeRenderManager* render = m_pResources != nullptr ? m_pResources->GetRenderMan() : nullptr;
    switch (action)
    {
        case ZE_ACTION_CONSOLE_PLAY:
        case ZE_ACTION_CONSOLE_PAUSE:
        case ZE_ACTION_CONSOLE_STOP:
        case ZE_ACTION_CONSOLE_GETSTATE:
            if (action == ZE_ACTION_CONSOLE_PLAY)
                ConsolePlay();
            else if (action == ZE_ACTION_CONSOLE_PAUSE)
                ConsolePause();
            else if (action == ZE_ACTION_CONSOLE_STOP)
                ConsoleStop();
            SendZelvanAPIMessage(
                NewReply({"consolegetstate", "__console__", m_ConsoleState.ToJSON()}));
            return 0;
        case ZE_ACTION_CONSOLE_RECORDSESSION:
            zeLogMessage("zeConsole::Processing > Console Record Session");
            ConsoleRecordSession();
            SendZelvanAPIMessage(
                NewReply({"consolerecordsession", "__console__", m_ConsoleState.ToJSON()}));
            return 0;
        case ZE_ACTION_CONSOLE_RENDERSESSION:
        {
            const zeText0 quality = Arg(request, 1);
            const bool starting = m_ConsoleState.mode != ZE_CONSOLE_RENDER_SESSION;
            ConsoleRenderSession(quality);
            // A render asked to start that did not tells the peer why.
            zeText0 failure;
            if (starting && m_ConsoleState.mode != ZE_CONSOLE_RENDER_SESSION)
            {
                zeDataManager* data =
                    m_pResources != nullptr ? m_pResources->GetDataMan() : nullptr;
                zeDataSession* session = data != nullptr ? data->GetSession() : nullptr;
                failure = session != nullptr && session->GetRenderError().Length() > 0
                              ? session->GetRenderError()
                              : zeText0("no session");
            }
            const zeText0 folder = SessionRenderedFolder();
            zeLogMessage(zeText0("zeConsole::Processing > Console Render Session (quality): ") +
                         quality);
            zeLogMessage(
                zeText0("zeConsole::Processing > Console Render Session (rendered_folder): ") +
                folder);
            const zeText0 text =
                zeText0("{") + "'consolestate': " + m_ConsoleState.ToJSON() + "," +
                "'session': " + SessionToJSON() +
                (failure.Length() > 0 ? zeText0(",'failed': '") + zeJSONEscape(failure) + "'"
                                      : zeText0()) +
                "}";
            zeLogMessage(zeText0("zeConsole::Processing > Console Render Session: ") + text);
            SendZelvanAPIMessage(NewReply({"consolerendersession", "__console__", text}));
            return 0;
        }
        case ZE_ACTION_CONSOLE_SAVE:
        {
            zeLogMessage("zeConsole::Processing > Saving ALL");
            bool saved = true;
            for (int i = 0; i < static_cast<int>(m_ZelvanObjects.Count()); i++)
            {
                zeZelvanObject* object = m_ZelvanObjects.Get(i);
                // The built-in managers have no file of their own.
                if (object == nullptr || object->GetConfig().GetName().Length() == 0)
                    continue;
                if (object->GetConfig().SaveConfig() != 0)
                {
                    saved = false;
                    zeLogError(zeText0("zeConsole::Processing > could not save ") +
                               object->GetLabelName() + " (" + object->GetConfig().GetName() + ")");
                }
            }
            SendZelvanAPIMessage(NewReply({"consolesave", saved ? "success" : "failed"}));
            return 0;
        }
        case ZE_ACTION_CONSOLE_SAVEAS:
            return ApiConsoleSaveAs(request);
        case ZE_ACTION_CONSOLE_SCREENSHOT:
            if (render != nullptr &&
                render->Screenshot("", m_LastScreenshot, "PNG", "image_{DATETIME}_{####}.png"))
                SendZelvanAPIMessage(NewReply(
                    {"consolescreenshot", "success",
                     zeText0("{\"lastscreenshot\" : \"") + JSONQuoted(m_LastScreenshot) + "\"}"}));
            return 0;
        case ZE_ACTION_CONSOLE_PREVIEWSHOT:
            if (render != nullptr && render->PreviewShot(true))
                SendZelvanAPIMessage(NewReply({"consolepreviewshot", "success"}));
            return 0;
        case ZE_ACTION_CONSOLE_PRESENTATION:
        {
            zeEventList* events =
                m_pIODeviceManager != nullptr ? m_pIODeviceManager->GetEvents() : nullptr;
            if (events != nullptr)
                events->Add(new zeMessage(999, 999, -1, zeData(zeText0("PRESENTATION"))));
            zeLogMessage("ZE_ACTION_CONSOLE_PRESENTATION");
            return 0;
        }
        case ZE_ACTION_CONSOLE_GET:
            SendZelvanAPIMessage(NewReply({"consoleget", "__console__", ConsoleDescription()}));
            return 0;
        case ZE_ACTION_CONSOLE_SETSTATE:
            return 0;
        case ZE_ACTION_CONSOLE_GET_PLUGINS:
        {
            zeDataManager* data = m_pResources != nullptr ? m_pResources->GetDataMan() : nullptr;
            const int count =
                data != nullptr ? static_cast<int>(data->GetPluginDefinitions().Count()) : 0;
            zeLogMessage("ZE_ACTION_CONSOLE_GET_PLUGINS");
            zeLogMessage(IntToStr(count));
            zeText0 list = "[";
            for (int i = 0; i < count; i++)
            {
                const zePluginDefinition& p = data->GetPluginDefinitions().GetRef(i);
                if (i > 0)
                    list += ",";
                list += zeText0("{'name': '") + zeJSONEscape(p.GetName()) + "','path': '" +
                        zeJSONEscape(p.GetFullPath()) + "','type': '" +
                        IntToStr(static_cast<int>(p.GetType())) + "'}";
            }
            list += "]";
            SendZelvanAPIMessage(NewReply({"consolegetplugins", "__console__", list}));
            return 0;
        }
        default:
            return -1;
    }
}
