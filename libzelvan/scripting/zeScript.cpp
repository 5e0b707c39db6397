/*
 * Gives an object its own Lua table in the shared interpreter and carries calls both ways.
 * InitScript makes the table and stores the object's address under key 0; registering adds
 * closures that each hold a method number, and LuaCallback combines the two to reach
 * ScriptCalling. In the other direction SelectScriptFunction, AddFunctionParam and
 * RunSelectedFunction must follow one another in that order, because the pending function and its
 * arguments wait on the Lua stack. A table reference is used only while the interpreter generation
 * that issued it still runs.
 */
#include "scripting/zeScript.h"

#include "foundation/zeDebugManager.h"

#include <cstring>

// The interpreter first, then its debugger: destroyed in the reverse order.
zeLuaVirtualMachine zeScript::m_vm;
zeLuaDebugger zeScript::m_dbg(zeScript::m_vm);

// Constant-initialised, so it is null before any dynamic initialiser runs; a starter installed by
// another source file's static initialiser is not overwritten later.
zeScript::zeVMStarter zeScript::s_VMStarter = nullptr;

namespace
{

const char* const CALLBACK_FAILED = "LuaCallback -> Failed to call the class function";

} // namespace

zeScript::zeScript()
    : m_bScriptReady(false), m_iMethods(0), m_iThisRef(0), m_iParams(0), m_strFunctionName(nullptr),
      m_iMethodBase(-1), m_iMethodBaseIterator(0), m_iMethodBaseCount(0), m_iReturned(0),
      m_iVMGeneration(0)
{
    for (int i = 0; i < MAX_METHODS; ++i)
        m_Methods[i] = nullptr;
    for (int i = 0; i < MAX_METHOD_BASES; ++i)
        m_MethodBases[i] = -1;
}

zeScript::~zeScript()
{
    // The address under key 0 goes before the reference does: a script may still hold the table,
    // and its methods would otherwise reach a destroyed object.
    if (m_bScriptReady)
        FinishScript();
    if (OwnsTable())
        luaL_unref(m_vm, LUA_REGISTRYINDEX, m_iThisRef);
    m_iThisRef = 0;
}

bool zeScript::OwnsTable() const
{
    // Reference numbers are per interpreter: after a restart the same number may name another
    // object's table, so the generation must match too.
    return m_iThisRef > 0 && m_vm.Ok() && m_iVMGeneration == m_vm.Generation();
}

// ---------------------------------------------------------------- interpreter start

void zeScript::SetVMStarter(zeVMStarter starter)
{
    s_VMStarter = starter;
}

bool zeScript::StartVM()
{
    if (!m_vm.InitialiseVM())
        return false;
    m_dbg.InitaliseDBG();
    return true;
}

// ---------------------------------------------------------------- life

void zeScript::InitScript()
{
    if (!m_vm.Ok())
    {
        if (s_VMStarter != nullptr)
            s_VMStarter();
        else
            StartVM();
    }
    // The starter's result is not used; the state of the interpreter itself decides.
    if (!m_vm.Ok())
    {
        zeLogError("zeScript::InitScript > the Lua interpreter could not be started");
        return;
    }
    // A second set-up (the object loaded again) starts over with a new table:
    // the old one is cut off and its methods are numbered anew.
    if (m_bScriptReady)
        FinishScript();
    if (OwnsTable())
        luaL_unref(m_vm, LUA_REGISTRYINDEX, m_iThisRef);
    m_iMethods = 0;
    m_iMethodBase = -1;
    m_iMethodBaseIterator = 0;
    m_iMethodBaseCount = 0;
    for (int i = 0; i < MAX_METHODS; ++i)
        m_Methods[i] = nullptr;
    for (int i = 0; i < MAX_METHOD_BASES; ++i)
        m_MethodBases[i] = -1;

    zeLuaRestoreStack guard(m_vm);
    lua_State* L = m_vm;
    lua_newtable(L);
    // luaL_ref pops the value it stores, so a copy is pushed to keep the table on the stack for
    // the key 0 entry.
    lua_pushvalue(L, -1);
    m_iThisRef = luaL_ref(L, LUA_REGISTRYINDEX);
    m_iVMGeneration = m_vm.Generation();
    lua_pushnumber(L, 0);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, -3);
    m_bScriptReady = true;
}

void zeScript::FinishScript()
{
    if (!m_vm.Ok())
    {
        m_bScriptReady = false;
        return;
    }
    zeLuaRestoreStack guard(m_vm);
    lua_State* L = m_vm;
    if (OwnsTable())
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_iThisRef);
        if (lua_istable(L, -1))
        {
            lua_pushnumber(L, 0);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    // The reference stays, so PushThis still finds the table and the destructor or the next
    // InitScript can release it.
    m_bScriptReady = false;
}

void zeScript::PushThis() const
{
    lua_State* L = m_vm;
    if (L == nullptr)
        return;
    // With an interpreter running, exactly one value is pushed in either case, so the caller can
    // pop one without asking.
    if (OwnsTable())
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_iThisRef);
    else
        lua_pushnil(L);
}

// ---------------------------------------------------------------- compiling

bool zeScript::CompileFile(const char* strFilename)
{
    if (strFilename == nullptr || !m_bScriptReady || !OwnsTable())
    {
        zeLogError("zeScript::CompileFile > no file name, no interpreter or no script table");
        return false;
    }
    zeLuaRestoreStack guard(m_vm);
    zeLuaThis self(m_vm, m_iThisRef);
    return m_vm.RunFile(strFilename);
}

bool zeScript::CompileBuffer(unsigned char* pbBuffer, unsigned int szLen)
{
    if (pbBuffer == nullptr || szLen == 0 || !m_bScriptReady || !OwnsTable())
    {
        zeLogError("zeScript::CompileBuffer > no text, no interpreter or no script table");
        return false;
    }
    zeLuaRestoreStack guard(m_vm);
    zeLuaThis self(m_vm, m_iThisRef);
    return m_vm.RunBuffer(pbBuffer, szLen, nullptr);
}

// ---------------------------------------------------------------- registering

int zeScript::RegisterFunction(const char* strFuncName)
{
    if (strFuncName == nullptr || !OwnsTable())
        return -1;
    // Numbers index m_Methods directly and slot 0 stays unused. With 253 methods the next gets
    // 254, the last slot; with 254 the test is 255 >= 255 and the method is refused.
    if (m_iMethods + 1 >= MAX_METHODS)
    {
        zeLogError(zeText0("zeScript::RegisterFunction > too many methods, refused: ") +
                   strFuncName);
        return -1;
    }
    zeLuaRestoreStack guard(m_vm);
    lua_State* L = m_vm;
    int number = ++m_iMethods;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iThisRef);
    lua_pushstring(L, strFuncName);
    lua_pushnumber(L, number);
    // Takes the number off the stack as upvalue 1, leaving name and closure as key and value for
    // the rawset.
    lua_pushcclosure(L, LuaCallback, 1);
    lua_rawset(L, -3);
    return number;
}

int zeScript::RegisterFunction(const char* strFuncName, zeScriptHandler handler)
{
    int number = RegisterFunction(strFuncName);
    if (number > 0)
        m_Methods[number] = handler;
    return number;
}

int zeScript::RegisterBaseFunction(const char* strFuncName)
{
    int previous = m_iMethodBase;
    int base = RegisterFunction(strFuncName);
    m_iMethodBase = base;
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Message(zeText0("RegisterFunction > m_iMethodBase: ") +
                                      IntToStr(base) +
                                      "for: " + (strFuncName != nullptr ? strFuncName : ""));
    // A refused method (-1) adds no class level. If a parent registers 1 to 3 and the derived
    // class starts at 4, the stack holds 1, 4.
    if (base != previous && base != -1)
    {
        if (m_iMethodBaseCount < MAX_METHOD_BASES)
            m_MethodBases[m_iMethodBaseCount++] = base;
        else
            zeLogError("zeScript::RegisterBaseFunction > too many class levels, base not kept");
    }
    return base;
}

// ---------------------------------------------------------------- running

bool zeScript::ScriptHasFunction(const char* name)
{
    if (name == nullptr || !OwnsTable())
        return false;
    zeLuaRestoreStack guard(m_vm);
    lua_State* L = m_vm;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iThisRef);
    if (!lua_istable(L, -1))
        return false;
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    // The result is worked out before the guard's destructor restores the stack, so the looked-up
    // value is still on top here.
    return lua_isfunction(L, -1);
}

bool zeScript::SelectScriptFunction(const char* strFuncName)
{
    if (strFuncName == nullptr || !OwnsTable())
        return false;
    // No stack guard here: on success the function and table must stay for RunSelectedFunction, so
    // each failure path pops what it pushed.
    lua_State* L = m_vm;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iThisRef);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return false;
    }
    lua_pushstring(L, strFuncName);
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 2);
        return false;
    }
    // function, then the table as the first argument
    lua_insert(L, -2);
    m_iParams = 0;
    // Only the pointer is kept; the text must outlive RunSelectedFunction, which hands it to
    // HandleReturns.
    m_strFunctionName = strFuncName;
    return true;
}

void zeScript::AddFunctionParam(int value)
{
    if (!m_vm.Ok())
        return;
    lua_pushnumber(m_vm, value);
    ++m_iParams;
}

void zeScript::AddFunctionParam(float value)
{
    if (!m_vm.Ok())
        return;
    lua_pushnumber(m_vm, value);
    ++m_iParams;
}

void zeScript::AddFunctionParam(const char* value)
{
    // A null text pushes nothing and is not counted, so later arguments move up one place.
    if (!m_vm.Ok() || value == nullptr)
        return;
    lua_pushstring(m_vm, value);
    ++m_iParams;
}

bool zeScript::RunSelectedFunction(int nResults)
{
    if (!m_vm.Ok())
        return false;
    // Lua's "all results" count is negative; here it becomes 0, since the pop below needs an exact
    // number.
    if (nResults < 0)
        nResults = 0;
    // The extra argument is the table: two added parameters make three arguments.
    if (!m_vm.CallFunction(m_iParams + 1, nResults))
        return false;
    if (nResults > 0)
    {
        m_iReturned = nResults;
        HandleReturns(m_vm, m_strFunctionName);
        m_iReturned = 0;
        // Takes the top nResults values, so HandleReturns must leave the stack at the height it
        // found.
        lua_pop(static_cast<lua_State*>(m_vm), nResults);
    }
    return true;
}

// ---------------------------------------------------------------- method bases

int zeScript::ResetScriptCalling()
{
    // With bases 1, 4, 9 this selects 9 and leaves the iterator at 1; NextScriptCalling then gives
    // 4, then 1, and stays at 1. Without bases the result is -1.
    m_iMethodBaseIterator = m_iMethodBaseCount - 1;
    m_iMethodBase = m_iMethodBaseIterator >= 0 ? m_MethodBases[m_iMethodBaseIterator] : -1;
    --m_iMethodBaseIterator;
    return m_iMethodBase;
}

int zeScript::NextScriptCalling()
{
    if (m_iMethodBaseIterator >= 0)
    {
        m_iMethodBase = m_MethodBases[m_iMethodBaseIterator];
        --m_iMethodBaseIterator;
    }
    return m_iMethodBase;
}

// ---------------------------------------------------------------- dispatcher

int zeScript::LuaCallback(lua_State* L)
{
    // Calling with a dot instead of a colon, as in this.Name(5), puts 5 at index 1 and ends here.
    if (!lua_istable(L, 1))
    {
        lua_pushstring(L, CALLBACK_FAILED);
        return lua_error(L);
    }
    lua_pushnumber(L, 0);
    lua_rawget(L, 1);
    // Key 0 is nil once FinishScript has run, so a kept table fails here.
    if (!lua_islightuserdata(L, -1))
    {
        lua_pushstring(L, CALLBACK_FAILED);
        return lua_error(L);
    }
    zeScript* script = static_cast<zeScript*>(lua_touserdata(L, -1));
    int number = static_cast<int>(lua_tonumber(L, lua_upvalueindex(1)));
    // A script can pass a closure another object's table, so the number is checked against the
    // object actually found.
    if (script == nullptr || number < 1 || number > script->methods())
    {
        // No C++ object may be alive here: lua_error does not unwind them.
        lua_pushfstring(L, "LuaCallback -> method number %d is not a method of this object",
                        number);
        return lua_error(L);
    }
    // For this:Move(3, 4) the stack is table, 3, 4, address; dropping both ends leaves 3 at index
    // 1 and 4 at index 2.
    lua_pop(L, 1);
    lua_remove(L, 1);
    // The handler reads its arguments from, and pushes its results onto, the
    // stack of the thread that called: a coroutine has a stack of its own.
    lua_State* const before = m_vm.SetCallingThread(L);
    const int results = script->ScriptCalling(m_vm, number);
    // Puts back the earlier thread instead of clearing it, because a handler may run a script
    // function that calls another method.
    m_vm.SetCallingThread(before);
    return results;
}
