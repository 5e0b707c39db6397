// The console's script functions: what a project's console script can do to
// the whole performance (the console's clock, objects found by label or id,
// their preconfigs, parameters, inlets and effect states, devices, events,
// files and screenshots). Each function reads its arguments from stack index
// 1 on (the table was removed by the callback), calls a console operation
// and pushes its results; a missing object is logged and the script goes on.
#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "objects/zeScriptArgs.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "scripting/zeLuaDatum.h"

namespace
{

// A name's position here is its function's number within the console: RegisterFunctions registers
// the names in this order and ScriptCalling picks the handler at the same position. A new function
// therefore needs its name here and its handler there at the same place; a swap in one list alone
// would make a script name run another function.
const char* const kFunctions[] = {
    "Play",
    "Pause",
    "Stop",
    "State",
    "GetObjectId",
    "GetPreset",
    "SetPreset",
    "SetTicks",
    "GetTicks",
    "GetObjectPreconf",
    "SetObjectPreconf",
    "ObjectEnable",
    "ObjectDisable",
    "GetObjectParamIndex",
    "GetObjectParamValues",
    "GetObjectCurrentValue",
    "SetObjectCurrentValue",
    "GetObjectDataIndex",
    "GetObjectData",
    "SetObjectData",
    "GetEffectState",
    "SetEffectState",
    "GetDeviceCode",
    "GetDeviceCodeId",
    "AddEvent",
    "GetDirectoryFileCount",
    "Screenshot",
    "EffectPlay",
    "EffectStop",
    "EffectPause",
    "EffectTimerState",
};
constexpr int kFunctionCount = static_cast<int>(sizeof(kFunctions) / sizeof(kFunctions[0]));
// The handler table in ScriptCalling takes its size from the same count. Surplus handlers do not
// compile, but a forgotten one would leave a null entry at the end, so change this number only
// together with both lists.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 31, "31 console functions");

using zeScriptArgs::ArgInt;
using zeScriptArgs::ArgText;
using zeScriptArgs::SetVector;

// Whether the object that a script function was given exists; a missing one
// is logged under the function's name and the script goes on.
bool Found(const void* object, const char* function, int id)
{
    if (object != nullptr)
        return true;
    zeLogError(zeText0("in console script: ") + function +
               " : object not founded : id:" + IntToStr(id));
    return false;
}

// Turns a position given by a script into an inlet, or null when it is out of range. Positions
// count from 0: with three inlets, 0 to 2 are valid, while -1 and 3 give null, which the callers
// log.
zeInlet* InletAt(zeZelvanObject* object, int position)
{
    zeInlets& inlets = object->GetInlets();
    if (position < 0 || position >= static_cast<int>(inlets.Count()))
        return nullptr;
    return inlets.Get(position);
}

} // namespace

// ---- Registration and dispatch ----------------------------------------------------------

void zeConsole::RegisterFunctions()
{
    // The parent's functions are registered before the console's own, and ScriptCalling hands back
    // to the parent each number outside the console's range.
    zeZelvanObject::RegisterFunctions();
    // ScriptCalling subtracts m_iMethodBase from the number it is given, so this first name must
    // be the one that m_iMethodBase stands for, and the names in the loop must follow it without
    // gaps.
    RegisterBaseFunction(kFunctions[0]);
    for (int i = 1; i < kFunctionCount; i++)
        RegisterFunction(kFunctions[i]);
    ResetScriptCalling();
}

// Runs the function that a script called by number. With m_iMethodBase at 40, number 42 gives
// index 2 and runs luaStop, 70 gives 30 and runs luaEffectTimerState, and 71 gives 31, which is
// past the table and goes to the parent, as does any number below 40.
int zeConsole::ScriptCalling(zeLuaVirtualMachine& vm, int number)
{
    const int index = number - m_iMethodBase;
    if (index >= 0 && index < kFunctionCount)
    {
        ResetScriptCalling();
        typedef int (zeConsole::*Handler)(zeLuaVirtualMachine&);
        // The order must match kFunctions entry by entry; the compiler checks only that there are
        // not too many, since all handlers have the same signature.
        static const Handler handlers[kFunctionCount] = {
            &zeConsole::luaPlay,
            &zeConsole::luaPause,
            &zeConsole::luaStop,
            &zeConsole::luaState,
            &zeConsole::luaGetObjectId,
            &zeConsole::luaGetPreset,
            &zeConsole::luaSetPreset,
            &zeConsole::luaSetTicks,
            &zeConsole::luaGetTicks,
            &zeConsole::luaGetObjectPreconf,
            &zeConsole::luaSetObjectPreconf,
            &zeConsole::luaObjectEnable,
            &zeConsole::luaObjectDisable,
            &zeConsole::luaGetObjectParamIndex,
            &zeConsole::luaGetObjectParamValues,
            &zeConsole::luaGetObjectCurrentValue,
            &zeConsole::luaSetObjectCurrentValue,
            &zeConsole::luaGetObjectDataIndex,
            &zeConsole::luaGetObjectData,
            &zeConsole::luaSetObjectData,
            &zeConsole::luaGetEffectState,
            &zeConsole::luaSetEffectState,
            &zeConsole::luaGetDeviceCode,
            &zeConsole::luaGetDeviceCodeId,
            &zeConsole::luaAddEvent,
            &zeConsole::luaGetDirectoryFileCount,
            &zeConsole::luaScreenshot,
            &zeConsole::luaEffectPlay,
            &zeConsole::luaEffectStop,
            &zeConsole::luaEffectPause,
            &zeConsole::luaEffectTimerState,
        };
        // Each handler returns how many values it pushed, which is how a Lua C function tells the
        // script its number of results.
        return (this->*handlers[index])(vm);
    }
    // A number that is not the console's own calls NextScriptCalling before the parent tries it,
    // where the branch above calls ResetScriptCalling instead.
    NextScriptCalling();
    return zeZelvanObject::ScriptCalling(vm, number);
}

// ---- Clock and preset ---------------------------------------------------------------------

int zeConsole::luaPlay(zeLuaVirtualMachine&)
{
    ConsolePlay();
    return 0;
}

int zeConsole::luaPause(zeLuaVirtualMachine&)
{
    ConsolePause();
    return 0;
}

int zeConsole::luaStop(zeLuaVirtualMachine&)
{
    ConsoleStop();
    return 0;
}

int zeConsole::luaState(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, GetConsoleState());
    return 1;
}

int zeConsole::luaGetObjectId(zeLuaVirtualMachine& vm)
{
    const zeText0 label = ArgText(vm, 1);
    const int id = GetObjectId(label);
    // An unknown label is logged, but the -1 is still pushed, so the script can test the answer
    // before using it as an id.
    if (id == -1)
        zeLogError(zeText0("Object doesnt exists: ") + label);
    lua_pushnumber(vm, id);
    return 1;
}

int zeConsole::luaGetPreset(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, GetPreset());
    return 1;
}

int zeConsole::luaSetPreset(zeLuaVirtualMachine& vm)
{
    SetPreset(ArgInt(vm, 1));
    return 0;
}

int zeConsole::luaSetTicks(zeLuaVirtualMachine& vm)
{
    SetTicks(ArgInt(vm, 1));
    return 0;
}

int zeConsole::luaGetTicks(zeLuaVirtualMachine& vm)
{
    // The ticks come from the timer's global zeGetTicks, not from a field of the console state.
    lua_pushnumber(vm, static_cast<lua_Number>(zeGetTicks()));
    return 1;
}

// ---- Objects: preconfigs, activation, parameters -------------------------------------------

int zeConsole::luaGetObjectPreconf(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(zeText0("in zeConsole script: GetObjectPreconf : object not founded : id:") +
                   IntToStr(id));
        // Pushing -1 keeps the result count at one, so a script always gets a number to compare.
        lua_pushnumber(vm, -1);
        return 1;
    }
    lua_pushnumber(vm, object->GetConfig().GetCurrentPreConf());
    return 1;
}

int zeConsole::luaSetObjectPreconf(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    const int preconf = ArgInt(vm, 2);
    // Checked here rather than with Found so that the log line can also name the preconfig that
    // was asked for.
    if (GetObjectByIdx(id) == nullptr)
    {
        zeLogError(zeText0("in console script: SetObjectPreconf : object not founded : id:") +
                   IntToStr(id) + " preconfid:" + IntToStr(preconf));
        return 0;
    }
    SetPreconf(id, preconf);
    return 0;
}

int zeConsole::luaObjectEnable(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    // The object is looked up only to check that it exists; the switch itself goes through the
    // console's own operation by id, as in ObjectDisable.
    if (Found(GetObjectByIdx(id), "ObjectEnable", id))
        ObjectEnable(id);
    return 0;
}

int zeConsole::luaObjectDisable(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    if (Found(GetObjectByIdx(id), "ObjectDisable", id))
        ObjectDisable(id);
    return 0;
}

int zeConsole::luaGetObjectParamIndex(zeLuaVirtualMachine& vm)
{
    zeZelvanObject* object = GetObjectByIdx(ArgInt(vm, 1));
    const zeText0 name = ArgText(vm, 2);
    // The script gets -1 without a log line when the object is missing, while an unknown parameter
    // name is logged and the negative index is pushed.
    int index = -1;
    if (object != nullptr)
    {
        index = object->GetConfig().GetParamIndex(name);
        if (index < 0)
            zeLogError(zeText0("zeConsole::luaGetObjectParamIndex > param not found: ") + name);
    }
    lua_pushnumber(vm, index);
    return 1;
}

int zeConsole::luaGetObjectParamValues(zeLuaVirtualMachine& vm)
{
    zeZelvanObject* object = GetObjectByIdx(ArgInt(vm, 1));
    const zeText0 name = ArgText(vm, 2);
    // A count of 0 stands for a missing object as well as for an unknown parameter; only the
    // second is logged.
    int count = 0;
    if (object != nullptr)
    {
        const int index = object->GetConfig().GetParamIndex(name);
        if (index < 0)
            zeLogError(zeText0("zeConsole::luaGetObjectParamValues > param not found: ") + name);
        else
            count = object->GetConfig().GetValuesCount(index);
    }
    lua_pushnumber(vm, count);
    return 1;
}

int zeConsole::luaGetObjectCurrentValue(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(
            zeText0("in lua console script: GetObjectCurrentValue : object not founded : id:") +
            IntToStr(id));
        // No result is pushed here, so a script that assigns the answer gets nil, unlike
        // GetObjectPreconf, which answers -1.
        return 0;
    }
    // What the script gets is the index of the parameter's current value, not the value itself.
    // The second argument is the parameter's index, as GetObjectParamIndex returns it.
    lua_pushnumber(vm, object->GetConfig().GetParam(ArgInt(vm, 2)).GetIndexValue());
    zeLogMessage(zeText0("in lua console script: GetObjectCurrentValue") + object->GetLabelName());
    return 1;
}

int zeConsole::luaSetObjectCurrentValue(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (!Found(object, "SetObjectCurrentValue", id))
        return 0;
    // Takes the parameter index and then the index of the value to select. This writes straight
    // into the object's config, whereas SetObjectPreconf goes through a console operation.
    object->GetConfig().SetCurrentValueIndex(ArgInt(vm, 2), ArgInt(vm, 3));
    return 0;
}

// ---- Inlets --------------------------------------------------------------------------------

int zeConsole::luaGetObjectDataIndex(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    const zeText0 name = ArgText(vm, 2);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(zeText0("in console script: GetObjectDataIndex : object not founded : id:") +
                   IntToStr(id) + " for param:" + name);
        lua_pushnumber(vm, -1);
        return 1;
    }
    // Gives scripts the position that GetObjectData and SetObjectData expect as their second
    // argument, so they can look an inlet up by name once and reuse the number.
    lua_pushnumber(vm, object->GetInletIndex(name));
    return 1;
}

// Walks from object to inlet to data and pushes the value. Each step that fails logs its own
// message and pushes the text "invalid", so a script must check for that text before it calculates
// with the answer.
int zeConsole::luaGetObjectData(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    const int id = ArgInt(L, 1);
    const int position = ArgInt(L, 2);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(zeText0("in console script: GetObjectData : object not found : id:") +
                   IntToStr(id));
        lua_pushstring(L, "invalid");
        return 1;
    }
    zeInlet* inlet = InletAt(object, position);
    if (inlet == nullptr)
    {
        zeLogError(zeText0("in console script: GetObjectData : inlet not found : id:") +
                   IntToStr(position));
        lua_pushstring(L, "invalid");
        return 1;
    }
    zeData* d = inlet->GetData();
    if (d == nullptr)
    {
        zeLogError("in console script: GetObjectData : inlet found but data is null!!!");
        lua_pushstring(L, "invalid");
        return 1;
    }
    // Numbers, functions, vectors, texts and pointers as numbers; messages as
    // their text.
    static const zeLuaDatumStyle style = {"invalid", true, true};
    // The count is returned as it is, because one datum can push several values, such as the
    // components of a vector. Zero means that nothing was pushed for this type, so the code below
    // can still push its own single answer.
    const int pushed = zeLuaPushDatum(L, *d, style);
    if (pushed > 0)
        return pushed;
    if (d->Type() == ZE_DATA_MESSAGE || d->Type() == ZE_DATA_MESSAGES)
    {
        // Lua copies the string during the push, so the text does not have to outlive this call.
        lua_pushstring(L, static_cast<const char*>(d->ToText()));
        return 1;
    }
    zeLogError("in console script: GetObjectData : inlet found but type not available ");
    lua_pushstring(L, "invalid");
    return 1;
}

// Writes the arguments from the third on into an inlet's data, converted to the type the data
// already has; the script cannot change that type. Nothing is returned, so failures show at most
// in the log.
int zeConsole::luaSetObjectData(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    const int id = ArgInt(L, 1);
    const int position = ArgInt(L, 2);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(zeText0("in console script: SetObjectData : object not found : id:") +
                   IntToStr(id));
        return 0;
    }
    zeInlet* inlet = InletAt(object, position);
    if (inlet == nullptr)
    {
        zeLogError(zeText0("in console script: SetObjectData : inlet id not found : id:") +
                   IntToStr(position));
        return 0;
    }
    // Writing takes GetInternalData where GetObjectData reads through GetData, so do not assume
    // that both give the same datum.
    zeData* d = inlet->GetInternalData();
    if (d == nullptr)
        return 0;
    // Component k is read from stack index 3 + k, after the id and the position: k = 0 reads index
    // 3 and k = 2 reads index 5. One reader serves the integer vectors, the other the floating
    // ones.
    auto whole = [L](int k) { return static_cast<long>(ArgInt(L, 3 + k)); };
    auto real = [L](int k) { return static_cast<double>(lua_tonumber(L, 3 + k)); };
    // Stays true for numbers and texts, takes SetVector's answer for vectors and turns false for
    // types without a case.
    bool written = true;
    switch (d->Type())
    {
        case ZE_DATA_NUMBER:
        case ZE_DATA_NUMBER_CHAR:
        case ZE_DATA_NUMBER_INT:
        case ZE_DATA_NUMBER_LONG:
        case ZE_DATA_NUMBER_MIDI:
            d->SetLong(ArgInt(L, 3));
            break;
        case ZE_DATA_NUMBER_DOUBLE:
        case ZE_DATA_NUMBER_FLOAT:
            // lua_tonumber gives 0 for an argument that is missing or not a number, so such a call
            // writes 0.
            d->SetDouble(lua_tonumber(L, 3));
            break;
        case ZE_DATA_VECTOR2I:
            written = SetVector(d->Vector2i(), whole);
            break;
        case ZE_DATA_VECTOR3I:
            written = SetVector(d->Vector3i(), whole);
            break;
        case ZE_DATA_VECTOR4I:
            written = SetVector(d->Vector4i(), whole);
            break;
        case ZE_DATA_VECTOR2F:
            written = SetVector(d->Vector2d(), real);
            break;
        case ZE_DATA_VECTOR3F:
            written = SetVector(d->Vector3d(), real);
            break;
        case ZE_DATA_VECTOR4F:
            written = SetVector(d->Vector4d(), real);
            break;
        case ZE_DATA_TEXT:
            d->SetText(ArgText(L, 3));
            break;
        // Types without a case are left alone and not logged. Messages are among them:
        // GetObjectData can read them as text, but a script cannot set them.
        default:
            written = false;
            break;
    }
    // The inlet is updated only after a successful write, so a refused value does not trigger an
    // update.
    if (written)
        inlet->Update(true);
    return 0;
}

// ---- Effect states ---------------------------------------------------------------------------

int zeConsole::luaGetEffectState(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (object == nullptr)
    {
        zeLogError(zeText0("in console script: GetEffectState : object or config not founded > "
                           "id: ") +
                   IntToStr(id) + " label name: ");
        return 0;
    }
    // The object is looked up first and the effect second, so that the log can tell an unknown id
    // from an object that is not an effect.
    zeEffect* effect = EffectById(id);
    if (effect == nullptr)
    {
        zeLogError(zeText0("in console script: GetEffectState : not an Effect! ") +
                   object->GetLabelName());
        return 0;
    }
    zeEffectState& state = effect->GetEffectState();
    // The order of these six results is the order in which SetEffectState takes them after the id,
    // so a script can read them, change one and pass them all back. Both functions must change
    // together.
    lua_pushnumber(vm, state.alpha);
    lua_pushnumber(vm, state.tint);
    lua_pushnumber(vm, state.tintr);
    lua_pushnumber(vm, state.tintg);
    lua_pushnumber(vm, state.tintb);
    lua_pushnumber(vm, state.tempo.m_Angle);
    return 6;
}

int zeConsole::luaSetEffectState(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    const int id = ArgInt(L, 1);
    zeZelvanObject* object = GetObjectByIdx(id);
    if (!Found(object, "SetEffectState", id))
        return 0;
    zeEffect* effect = EffectById(id);
    if (effect == nullptr)
        return 0;
    // A copy, not a reference: the fields that a script cannot set keep their present values, and
    // the effect changes only through the console's SetEffectState below.
    zeEffectState state = effect->GetEffectState();
    // All six values are overwritten on each call, and a missing argument reads as 0.
    // SetEffectState(5, 1) thus sets alpha to 1 and tint, its three colour parts and the tempo
    // angle to 0.
    state.alpha = static_cast<float>(lua_tonumber(L, 2));
    state.tint = static_cast<float>(lua_tonumber(L, 3));
    state.tintr = static_cast<float>(lua_tonumber(L, 4));
    state.tintg = static_cast<float>(lua_tonumber(L, 5));
    state.tintb = static_cast<float>(lua_tonumber(L, 6));
    state.tempo.m_Angle = static_cast<float>(lua_tonumber(L, 7));
    SetEffectState(effect->GetId(), state);
    return 0;
}

// ---- Devices and events -----------------------------------------------------------------------

int zeConsole::luaGetDeviceCode(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    const int code = ArgInt(vm, 2);
    int answer = -1;
    zeZelvanObject* object = GetObjectByIdx(id);
    // Found must come first, because it stops the test before GetType is called on a null object.
    // An object of another type is not logged and leaves the answer at -1.
    if (Found(object, "GetDeviceCode", id) && object->GetType() == ZE_ZOB_IODEVICE)
    {
        zeIODevice* device = dynamic_cast<zeIODevice*>(object);
        // A code whose status is 0 also answers -1, so the device's value is passed on only while
        // the status is set.
        if (device != nullptr && device->GetStatus(code) != 0)
            answer = device->GetValue(code);
    }
    lua_pushnumber(vm, answer);
    return 1;
}

int zeConsole::luaGetDeviceCodeId(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    const zeText0 name = ArgText(vm, 2);
    int answer = -1;
    zeZelvanObject* object = GetObjectByIdx(id);
    if (Found(object, "GetDeviceCodeId", id) && object->GetType() == ZE_ZOB_IODEVICE)
    {
        zeIODevice* device = dynamic_cast<zeIODevice*>(object);
        // Translates a code's name into the number that GetDeviceCode takes as its second
        // argument.
        if (device != nullptr)
            answer = device->GetCode(name);
    }
    lua_pushnumber(vm, answer);
    return 1;
}

int zeConsole::luaAddEvent(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    // Without a device manager or its event list the call does nothing, and the script is not
    // told.
    zeEventList* events = m_pIODeviceManager != nullptr ? m_pIODeviceManager->GetEvents() : nullptr;
    if (events == nullptr)
        return 0;
    // A plain event: a script can never pose as a message between objects or
    // as a remote-control request, whatever its fourth value.
    const int tag = ArgInt(L, 6);
    if (!events->Add(ArgInt(L, 1), ArgInt(L, 2), ArgInt(L, 3), ArgInt(L, 4), ArgInt(L, 5), tag,
                     nullptr))
        zeLogError(zeText0("in console script: AddEvent : reserved tag refused: ") + IntToStr(tag));
    return 0;
}

// ---- Files and screenshots --------------------------------------------------------------------

int zeConsole::luaGetDirectoryFileCount(zeLuaVirtualMachine& vm)
{
    const int count = GetDirectoryFileCount(ArgText(vm, 1));
    // The -1 is logged and pushed as well, so the script can tell a missing directory from a
    // count.
    if (count == -1)
        zeLogError("console lua script: GetDirectoryFileCount > Directory doesn't exist");
    lua_pushnumber(vm, count);
    return 1;
}

int zeConsole::luaScreenshot(zeLuaVirtualMachine& vm)
{
    zeRenderManager* render = m_pResources != nullptr ? m_pResources->GetRenderMan() : nullptr;
    bool written = false;
    // With no render manager, or one not yet initialized, no picture is tried and the script gets
    // 0.
    if (render != nullptr && render->Initialized())
        written = render->Screenshot(ArgText(vm, 1), m_LastScreenshot, "PNG",
                                     "image_{DATETIME}_{####}.png");
    // The answer is a number, not a Lua boolean. Lua treats 0 as true in a condition, so scripts
    // have to compare the result with 1.
    lua_pushnumber(vm, written ? 1 : 0);
    return 1;
}

// ---- Effects -----------------------------------------------------------------------------------

int zeConsole::luaEffectPlay(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    // The effect lookup is tested here, not GetObjectByIdx, so an object that exists but is not an
    // effect is also logged as not found and left alone. EffectStop and EffectPause do the same.
    if (Found(EffectById(id), "EffectPlay", id))
        EffectPlay(id);
    return 0;
}

int zeConsole::luaEffectStop(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    if (Found(EffectById(id), "EffectStop", id))
        EffectStop(id);
    return 0;
}

int zeConsole::luaEffectPause(zeLuaVirtualMachine& vm)
{
    const int id = ArgInt(vm, 1);
    if (Found(EffectById(id), "EffectPause", id))
        EffectPause(id);
    return 0;
}

int zeConsole::luaEffectTimerState(zeLuaVirtualMachine& vm)
{
    zeEffect* effect = EffectById(ArgInt(vm, 1));
    // An id without an effect answers "none" and is not logged, so a script can use this call to
    // ask whether an effect exists.
    if (effect == nullptr)
    {
        lua_pushstring(vm, "none");
        return 1;
    }
    lua_pushstring(vm, static_cast<const char*>(effect->GetEffectState().tempo.StateToStr()));
    return 1;
}
