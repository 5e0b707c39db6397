// The 36 script methods that every object offers its Lua script, the root of
// the method dispatch and the reading of a hook's returned error code.
//
// A script calls them on the object's table with the colon form:
//   this:PushDebugString("hello")
//   local i = self:GetParamIndex("alpha")
// The callback removes the table, so every handler reads its arguments from
// stack index 1 on and returns the number of results it pushed. Numbers given
// where an integer is needed are truncated toward zero. No handler raises a
// Lua error: bad indexes give the neutral results listed with each method.
#include "objects/zeZelvanObject.h"

#include "foundation/zeDebug.h"
#include "math/zeVector.h"
#include "objects/zeScriptArgs.h"
#include "scripting/zeLuaDatum.h"
#include "scripting/zeScriptManager.h"

namespace
{

// The script names, in registration order; method number = position + 1.
const char* const METHOD_NAMES[] = {
    "PushDebugString",
    "GetResourceManager",
    "SetPreconf",
    "GetPreconf",
    "GetParamIndex",
    "GetCurrentValue",
    "SetCurrentValue",
    "GetValuesCount",
    "GetInletIndex",
    "GetInletData",
    "SetInletData",
    "GetTuioSystem",
    "GetTuioCursorCount",
    "GetTuioCursor",
    "GetTuioObjectCount",
    "GetTuioObject",
    "GetTrackerSystemData",
    "GetTrackerFeaturesCount",
    "GetTrackerValidFeatures",
    "GetTrackerFeature",
    "GetTrackerVariance",
    "GetTrackerBarycenter",
    "GetTrackerAcceleration",
    "GetTrackerVelocity",
    "GetTrackerZone",
    "GetTrackerHistory",
    "StartTrackerHistory",
    "PauseTrackerHistory",
    "ContinueTrackerHistory",
    "StopTrackerHistory",
    "GetHistoryRecord",
    "GetHistoryBarycenter",
    "GetHistoryVariance",
    "GetHistoryBounding",
    "GetHistoryAverage",
    "GetHistoryMinMax",
};
// The count comes from the table, but the switch in ScriptCalling is numbered by hand. A name
// inserted in the middle shifts the numbers of all later names, so the case labels must move with
// it.
const int METHOD_COUNT = static_cast<int>(sizeof(METHOD_NAMES) / sizeof(METHOD_NAMES[0]));
static_assert(sizeof(METHOD_NAMES) / sizeof(METHOD_NAMES[0]) == 36, "36 object methods");

using zeScriptArgs::ArgInt;
using zeScriptArgs::ArgText;
using zeScriptArgs::SetVector;

// The largest batch pushed here is 7 values, well within the 20 free stack slots that Lua
// guarantees a C function on entry.
void PushZeros(lua_State* L, int n)
{
    for (int k = 0; k < n; ++k)
        lua_pushnumber(L, 0);
}

// The inlet at the index, null when the index is out of range or the slot
// empty.
zeInlet* InletAt(zeInlets& inlets, int index)
{
    // Both failures give null, so callers need a single test. luaGetInletData makes the two tests
    // itself because it reports them with different texts.
    if (index < 0 || index >= static_cast<int>(inlets.Count()))
        return nullptr;
    return inlets.Get(index);
}

// The tracking data that a tracker delivered on an inlet, or null when the
// inlet holds none: index out of range, empty slot, inlet not updated, no
// datum, or a datum that is not tracking data. Trackers publish their data as
// a pointer datum; a pointer datum is taken for tracking data only once the
// tracking data classes are part of the library, so until then no inlet holds
// any and every tracker method gives its "no tracker" results.
const void* TrackerOn(zeInlets& inlets, int index)
{
    // The order of the tests matters: the inlet must exist before Updated is asked, and the datum
    // must exist before its type and pointer are read.
    zeInlet* inlet = InletAt(inlets, index);
    if (inlet == nullptr || !inlet->Updated())
        return nullptr;
    zeData* datum = inlet->GetData();
    if (datum == nullptr || datum->Type() != ZE_DATA_POINTER || datum->Pointer() == nullptr)
        return nullptr;
    return nullptr;
}

} // namespace

// ---- Registration and dispatch ------------------------------------------------------

void zeZelvanObject::RegisterFunctions()
{
    // The names must be registered in table order, because the number is all that ScriptCalling
    // later receives to choose a handler.
    RegisterBaseFunction(METHOD_NAMES[0]);
    for (int i = 1; i < METHOD_COUNT; ++i)
        RegisterFunction(METHOD_NAMES[i]);
}

int zeZelvanObject::ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber)
{
    m_iMethodBase = 1;
    // Number 1 gives index 0 and number 36 gives index 35. Numbers 0 and 37 give -1 and 36, which
    // are refused with a log line and no results.
    int index = iFunctionNumber - m_iMethodBase;
    if (index < 0 || index >= METHOD_COUNT)
    {
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Error(
                zeText0("zeZelvanObject::ScriptCalling > not a valid index (iFunctionNumber - "
                        "m_iMethodBase) ") +
                IntToStr(index));
        return 0;
    }
    ResetScriptCalling();
    // Adding 1 restores the method number, so the case labels count from 1 like the registration.
    switch (index + 1)
    {
        case 1:
            return luaPushDebugString(vm);
        case 2:
            return luaGetResourceManager(vm);
        case 3:
            return luaSetPreconf(vm);
        case 4:
            return luaGetPreconf(vm);
        case 5:
            return luaGetParamIndex(vm);
        case 6:
            return luaGetCurrentValue(vm);
        case 7:
            return luaSetCurrentValue(vm);
        case 8:
            return luaGetValuesCount(vm);
        case 9:
            return luaGetInletIndex(vm);
        case 10:
            return luaGetInletData(vm);
        case 11:
            return luaSetInletData(vm);
        // The five TUIO names are registered so that a script can call them without an error. They
        // push nothing, so a script that assigns the result gets nil.
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            return 0;
        case 17:
            return luaGetTrackerSystemData(vm);
        case 18:
            return luaGetTrackerFeaturesCount(vm);
        case 19:
            return luaGetTrackerValidFeatures(vm);
        case 20:
            return luaGetTrackerFeature(vm);
        case 21:
            return luaGetTrackerVariance(vm);
        case 22:
            return luaGetTrackerBarycenter(vm);
        case 23:
            return luaGetTrackerAcceleration(vm);
        case 24:
            return luaGetTrackerVelocity(vm);
        case 25:
            return luaGetTrackerZone(vm);
        case 26:
            return luaGetTrackerHistory(vm);
        case 27:
            return luaStartTrackerHistory(vm);
        case 28:
            return luaPauseTrackerHistory(vm);
        case 29:
            return luaContinueTrackerHistory(vm);
        case 30:
            return luaStopTrackerHistory(vm);
        case 31:
            return luaGetHistoryRecord(vm);
        case 32:
            return luaGetHistoryBarycenter(vm);
        case 33:
            return luaGetHistoryVariance(vm);
        case 34:
            return luaGetHistoryBounding(vm);
        case 35:
            return luaGetHistoryAverage(vm);
        // The range test above leaves only number 36 for this branch. A 37th name without its own
        // case would also end up here.
        default:
            return luaGetHistoryMinMax(vm);
    }
}

// Looks at the results a script function left on the stack and logs a non-zero error code. It pops
// nothing itself and does not stop the object; the log line is its only effect.
void zeZelvanObject::HandleReturns(zeLuaVirtualMachine& vm, const char* strFuncName)
{
    static const char* const HOOKS[] = {"Run",    "Draw",      "Init",       "Finish",
                                        "Update", "RunSystem", "RunParticle"};
    if (strFuncName == nullptr)
        return;
    bool hook = false;
    for (const char* h : HOOKS)
        if (zeText0(strFuncName) == h)
            hook = true;
    // Functions outside the hook list may return whatever they like, as their first result is not
    // taken for an error code.
    if (!hook)
        return;
    lua_State* L = vm;
    if (L == nullptr || lua_gettop(L) < 1)
        return;
    // The error code is the first result, the text the last.
    int first = lua_gettop(L) - ReturnedCount() + 1;
    // With 5 values on the stack and 2 of them returned, first is 5 - 2 + 1 = 4. A count of 0
    // would give 6, above the top, and a count of 7 would give -1; both fall back to index 1.
    if (ReturnedCount() < 1 || first < 1)
        first = 1;
    // The code is read as an integer, so a returned 0.7 becomes 0 and counts as success.
    int code = ArgInt(L, first);
    if (code == 0)
        return;
    zeText0 text;
    // The text stays empty when the last result is neither text nor number, such as nil or a
    // table. A hook that returns just the number 3 has it read twice, as the code and as the text.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        text = ArgText(L, lua_gettop(L));
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error(GetLabelName() + " function:" + strFuncName +
                                    " >> lua script returned error code: " + IntToStr(code) +
                                    " >> " + text);
}

// ---- Log, resource manager, preconfig and parameters ----------------------------------

int zeZelvanObject::luaPushDebugString(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    zeText0 line;
    // Lua's own conversion to text covers strings and numbers only, so a boolean is spelled out
    // here.
    if (lua_isboolean(L, 1))
        line = lua_toboolean(L, 1) ? "true" : "false";
    else
        line = ArgText(L, 1);
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Message(line);
    return 0;
}

int zeZelvanObject::luaGetResourceManager(zeLuaVirtualMachine& vm)
{
    // A new table for the script manager's wrapper of the resource manager;
    // nil without a resource manager or a started script manager.
    zeScriptManager* scripts =
        m_pResourceManager != nullptr ? m_pResourceManager->GetScriptManager() : nullptr;
    // When the push succeeds the new table is already on the stack as the one result. Each other
    // case falls through to nil, so the script gets exactly one value either way.
    if (scripts != nullptr && scripts->PushLuaResourceManager(nullptr))
        return 1;
    lua_pushnil(vm);
    return 1;
}

int zeZelvanObject::luaSetPreconf(zeLuaVirtualMachine& vm)
{
    // The index is handed on as it is, and the script gets no result that would tell whether it
    // was accepted. GetPreconf can be called afterwards to find out.
    m_Config.SetCurrentPreConf(ArgInt(vm, 1));
    return 0;
}

int zeZelvanObject::luaGetPreconf(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, m_Config.GetCurrentPreConf());
    return 1;
}

int zeZelvanObject::luaGetParamIndex(zeLuaVirtualMachine& vm)
{
    // The result is meant as the first argument of GetCurrentValue, SetCurrentValue and
    // GetValuesCount, so a script can look a name up once and reuse the number.
    lua_pushnumber(vm, m_Config.GetParamIndex(ArgText(vm, 1)));
    return 1;
}

int zeZelvanObject::luaGetCurrentValue(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, m_Config.GetParam(ArgInt(vm, 1)).GetIndexValue());
    return 1;
}

int zeZelvanObject::luaSetCurrentValue(zeLuaVirtualMachine& vm)
{
    // Argument 1 chooses the parameter and argument 2 the position of the value within it, not the
    // value itself.
    m_Config.SetCurrentValueIndex(ArgInt(vm, 1), ArgInt(vm, 2));
    return 0;
}

int zeZelvanObject::luaGetValuesCount(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, m_Config.GetParam(ArgInt(vm, 1)).GetValuesCount());
    return 1;
}

// ---- Inlets ------------------------------------------------------------------------

int zeZelvanObject::luaGetInletIndex(zeLuaVirtualMachine& vm)
{
    // Inlet indexes count from 0, unlike the positions in the tables that luaGetInletData builds,
    // which count from 1.
    lua_pushnumber(vm, GetInletIndex(ArgText(vm, 1)));
    return 1;
}

int zeZelvanObject::luaGetInletData(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    int index = ArgInt(L, 1);
    // Failures come back as texts rather than nil, so a script that expects a number or a table
    // should check the type of the result first.
    if (index < 0 || index >= static_cast<int>(m_Inlets.Count()))
    {
        lua_pushstring(L, "invalid");
        return 1;
    }
    zeInlet* inlet = m_Inlets.Get(index);
    if (inlet == nullptr)
    {
        lua_pushstring(L, "inlet data not updated");
        return 1;
    }
    zeData* d = inlet->GetData();
    if (d == nullptr)
    {
        lua_pushstring(L, "bad data pointer");
        return 1;
    }
    // Numbers, functions, vectors and texts; a MIDI datum and the pointer
    // data give their type's name.
    static const zeLuaDatumStyle style = {"inlet data not updated", false, false};
    // The count of pushed values is passed straight on as the number of results. A count of 0
    // leaves the datum to the switch below, where each branch pushes exactly one value.
    const int pushed = zeLuaPushDatum(L, *d, style);
    if (pushed > 0)
        return pushed;
    switch (d->Type())
    {
        case ZE_DATA_MESSAGE:
            if (zeAbstract::ZEDebug2 != nullptr)
                zeAbstract::ZEDebug2->Message(
                    "zeZelvanObject::luaGetInletData() > ZE_DATA_MESSAGE");
            lua_pushstring(L, "NO MESSAGE");
            return 1;
        case ZE_DATA_MESSAGES:
        {
            zeDataMessages* messages = d->Messages();
            // A missing list and an empty one give the same text, so a script must rule out a
            // string before it indexes the result.
            if (messages == nullptr || messages->Count() == 0)
            {
                lua_pushstring(L, "NO MESSAGES");
                return 1;
            }
            // The result is a table of tables: two messages with the items a, b and c become {{a,
            // b}, {c}}, and the script reads b as t[1][2].
            lua_createtable(L, static_cast<int>(messages->Count()), 0);
            for (unsigned k = 0; k < messages->Count(); ++k)
            {
                const zeDatas& message = messages->Get(static_cast<int>(k));
                // The key waits on the stack under the inner table while that is filled. The
                // settable after the inner loop then takes both and stores them in the outer
                // table, which lies at -3 at that moment.
                lua_pushnumber(L, k + 1);
                lua_createtable(L, static_cast<int>(message.Count()), 0);
                for (unsigned i = 0; i < message.Count(); ++i)
                {
                    const zeData& item = message.Get(static_cast<int>(i));
                    lua_pushnumber(L, i + 1);
                    // Only float items arrive as numbers. Integer and double items arrive as text,
                    // so a script has to convert them with tonumber before comparing them with a
                    // number.
                    if (item.Type() == ZE_DATA_NUMBER_FLOAT)
                        lua_pushnumber(L, item.Float());
                    else
                        lua_pushstring(L, static_cast<const char*>(item.ToText()));
                    // The stack holds the inner table, the key and the value, so -3 is the inner
                    // table; the call pops the other two and leaves it on top for the next item.
                    lua_settable(L, -3);
                }
                lua_settable(L, -3);
            }
            return 1;
        }
        default:
            lua_pushstring(L, static_cast<const char*>(d->TypeToText()));
            return 1;
    }
}

// The type the datum already has decides how the arguments are read; the script cannot choose
// another. On success nothing is returned, so any result is an error text.
int zeZelvanObject::luaSetInletData(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    zeInlet* inlet = InletAt(m_Inlets, ArgInt(L, 1));
    if (inlet == nullptr)
    {
        lua_pushstring(L, "invalid");
        return 1;
    }
    // The write goes to the datum from GetInternalData, while luaGetInletData reads the one from
    // GetData. Keep the two apart when changing either method.
    zeData* d = inlet->GetInternalData();
    if (d == nullptr)
    {
        lua_pushstring(L, "data si null");
        return 1;
    }
    // Argument 1 is the inlet index, so component k sits at 2 + k. SetInletData(0, 7.9, 8) on a
    // two-integer vector reads 7 for component 0 and 8 for component 1.
    auto whole = [L](int k) { return static_cast<long>(ArgInt(L, 2 + k)); };
    auto real = [L](int k) { return static_cast<double>(lua_tonumber(L, 2 + k)); };
    int results = 0;
    switch (d->Type())
    {
        case ZE_DATA_NUMBER:
        case ZE_DATA_NUMBER_CHAR:
        case ZE_DATA_NUMBER_INT:
        case ZE_DATA_NUMBER_LONG:
        case ZE_DATA_NUMBER_MIDI:
            // The integer kinds and the plain ZE_DATA_NUMBER share this road, so a fraction is
            // lost: 2.9 is stored as 2.
            d->SetLong(ArgInt(L, 2));
            break;
        case ZE_DATA_NUMBER_DOUBLE:
        case ZE_DATA_NUMBER_FLOAT:
            // lua_tonumber gives 0 for a missing argument or one that is not a number, so such a
            // call stores 0 instead of failing.
            d->SetDouble(lua_tonumber(L, 2));
            break;
        case ZE_DATA_VECTOR2I:
            SetVector(d->Vector2i(), whole);
            break;
        case ZE_DATA_VECTOR3I:
            SetVector(d->Vector3i(), whole);
            break;
        case ZE_DATA_VECTOR4I:
            SetVector(d->Vector4i(), whole);
            break;
        case ZE_DATA_VECTOR2F:
            SetVector(d->Vector2d(), real);
            break;
        case ZE_DATA_VECTOR3F:
            SetVector(d->Vector3d(), real);
            break;
        case ZE_DATA_VECTOR4F:
            SetVector(d->Vector4d(), real);
            break;
        case ZE_DATA_TEXT:
            d->SetText(ArgText(L, 2));
            break;
        // These kinds cannot be written from a script. The value is ignored without an error text,
        // yet the inlet is still marked below.
        case ZE_DATA_IMAGESAMPLE:
        case ZE_DATA_IMAGESAMPLE_FILTERED:
        case ZE_DATA_TEXTURE_BUFFER:
        case ZE_DATA_FONT:
        case ZE_DATA_SCENENODE:
        case ZE_DATA_MESSAGE:
        case ZE_DATA_MESSAGES:
            break;
        default:
            // The joined text is a temporary that dies at the end of the statement, which is long
            // enough because lua_pushstring makes its own copy.
            lua_pushstring(
                L, static_cast<const char*>(zeText0("data type invalid") + d->TypeToText()));
            results = 1;
            break;
    }
    // Every branch of the switch arrives here, the refused type included. Only the two early
    // returns above leave the inlet's update state alone.
    inlet->Update(true);
    return results;
}

// ---- Tracking data --------------------------------------------------------------------

int zeZelvanObject::luaGetTrackerSystemData(zeLuaVirtualMachine& vm)
{
    // Takes no argument from the script: the inlet is found by its fixed name. The result serves
    // as the first argument of the other tracker methods.
    lua_pushnumber(vm, GetInletIndex("FEATURETRACKER"));
    return 1;
}

int zeZelvanObject::luaGetTrackerFeaturesCount(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // A count can never be -1, so a script can tell a missing tracker from one that follows no
    // features.
    lua_pushnumber(vm, -1);
    return 1;
}

int zeZelvanObject::luaGetTrackerValidFeatures(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Unlike the features count, this gives 0 without a tracker, so the value alone does not show
    // whether one is there.
    lua_pushnumber(vm, 0);
    return 1;
}

int zeZelvanObject::luaGetTrackerFeature(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Seven zeros rather than nothing: a script that unpacks the results gets numbers it can
    // calculate with, not nil.
    PushZeros(vm, 7);
    return 7;
}

int zeZelvanObject::luaGetTrackerVariance(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // The number pushed and the number returned must agree, since Lua hands the script that many
    // values from the top of the stack.
    PushZeros(vm, 3);
    return 3;
}

int zeZelvanObject::luaGetTrackerBarycenter(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Two values here, where the variance, acceleration and velocity methods give three; scripts
    // rely on the position of each result.
    PushZeros(vm, 2);
    return 2;
}

int zeZelvanObject::luaGetTrackerAcceleration(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    PushZeros(vm, 3);
    return 3;
}

int zeZelvanObject::luaGetTrackerVelocity(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    PushZeros(vm, 3);
    return 3;
}

int zeZelvanObject::luaGetTrackerZone(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    PushZeros(vm, 1);
    return 1;
}

int zeZelvanObject::luaGetTrackerHistory(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // One number comes back here, whereas the four methods that start, pause, continue and stop a
    // history return nothing.
    PushZeros(vm, 1);
    return 1;
}

int zeZelvanObject::luaStartTrackerHistory(zeLuaVirtualMachine& vm)
{
    // The inlet is looked up but nothing is started or stored, and the script is not told. The
    // pause, continue and stop methods below behave the same way.
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    return 0;
}

int zeZelvanObject::luaPauseTrackerHistory(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    return 0;
}

int zeZelvanObject::luaContinueTrackerHistory(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    return 0;
}

int zeZelvanObject::luaStopTrackerHistory(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    return 0;
}

// History samples: an empty sample (every statistic 0, time -1) stands in for
// a sample that cannot be read.

int zeZelvanObject::luaGetHistoryRecord(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    const void* tracker = TrackerOn(m_Inlets, ArgInt(L, 1));
    // This is the one history method that reports a missing tracker in the log; the others return
    // their zeros silently.
    if (tracker == nullptr && zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error("luaGetHistoryRecord:: no tracker index or inlet not updated");
    // valid features, delta valid features, maximum features, the second real
    // statistic, time
    PushZeros(L, 4);
    // The script receives 0, 0, 0, 0, -1. The time of -1 marks the sample as empty, which the
    // zeros alone could not do.
    lua_pushnumber(L, -1);
    return 5;
}

int zeZelvanObject::luaGetHistoryBarycenter(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Six values here against two from luaGetTrackerBarycenter, so a script cannot swap one call
    // for the other without changing how it unpacks them.
    PushZeros(vm, 6);
    return 6;
}

int zeZelvanObject::luaGetHistoryVariance(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Twice as many values as luaGetTrackerVariance gives. Only argument 1 is read; further
    // arguments have no effect.
    PushZeros(vm, 6);
    return 6;
}

int zeZelvanObject::luaGetHistoryBounding(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    PushZeros(vm, 6);
    return 6;
}

int zeZelvanObject::luaGetHistoryAverage(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    PushZeros(vm, 3);
    return 3;
}

int zeZelvanObject::luaGetHistoryMinMax(zeLuaVirtualMachine& vm)
{
    const void* tracker = TrackerOn(m_Inlets, ArgInt(vm, 1));
    (void)tracker;
    // Four zeros, so a script that computes a range from them gets 0 and must not divide by it.
    PushZeros(vm, 4);
    return 4;
}
