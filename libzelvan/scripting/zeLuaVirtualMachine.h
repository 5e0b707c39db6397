// The one Lua 5.1 interpreter of the process, its debugger and two scope
// guards over its stack.
//
// zeLuaVirtualMachine owns the interpreter: it opens every standard library
// plus the global "trace" (its text with the script's source and line), and
// gives "print" one that prints its line whole, in order with the log's lines
// (zeStdoutPrint); it runs files and texts and calls functions in protected
// mode. Every failure goes to the attached zeLuaDebugger, which
// prints it to standard output and logs it as an error. The error value is
// then removed, so that a call that fails every frame leaves the stack as it
// was before the function was pushed.
//
// The process's interpreter and debugger are zeScript::m_vm and
// zeScript::m_dbg (see zeScript.h). Everything runs on the frame-loop thread.
#pragma once

#include "foundation/zeAbstract.h"

#include <cstdint>

#include <lua.hpp>

class zeLuaDebugger;
class zeScript;

class zeLuaVirtualMachine
{
public:
    zeLuaVirtualMachine();
    // Closes the interpreter when it still runs.
    virtual ~zeLuaVirtualMachine();

    zeLuaVirtualMachine(const zeLuaVirtualMachine&) = delete;
    zeLuaVirtualMachine& operator=(const zeLuaVirtualMachine&) = delete;

    // True from a successful InitialiseVM until FinaliseVM.
    virtual bool Ok();
    // The Lua thread scripts run on: while a script method is called from a
    // coroutine, that coroutine's state (its arguments and results are on
    // its stack), otherwise the interpreter's main state; null when the
    // interpreter does not run.
    operator lua_State*() const { return m_pCalling != nullptr ? m_pCalling : m_pState; }
    // Makes L the calling thread for the time of a method call and returns
    // the one it replaces, to be put back afterwards.
    lua_State* SetCallingThread(lua_State* L)
    {
        lua_State* before = m_pCalling;
        m_pCalling = L;
        return before;
    }

    // The debugger that reports failures; not owned.
    void AttachDebugger(zeLuaDebugger* dbg) { m_pDbg = dbg; }
    zeLuaDebugger* GetDebugger() const { return m_pDbg; }
    // Counts the interpreters created so far: registry references taken from
    // an interpreter are valid only while the generation has not changed.
    uint32_t Generation() const { return m_iGeneration; }

    // Creates a new interpreter with the standard libraries and "trace"; a
    // running one is closed first (every table and method in it is lost).
    // False when no interpreter could be created.
    bool InitialiseVM();
    // Closes the interpreter when there is one. Always true.
    bool FinaliseVM();

    // Loads and runs a Lua file, keeping the chunk's results on the stack.
    // False when it does not load or fails while running; the failure is
    // reported and its error value removed.
    bool RunFile(const char* path);
    // The same for a text in memory; the chunk is named "Temp" without a name.
    bool RunBuffer(const unsigned char* data, unsigned int length, const char* name = nullptr);
    // Calls the function lying below its nArgs arguments on top of the stack,
    // leaving nResults results there. When that value is no function: false,
    // nothing reported, stack untouched. When the call fails: false, the
    // failure reported, function, arguments and error value gone.
    bool CallFunction(int nArgs, int nResults);

    // The interpreter's panic function: logs and lets Lua end the process.
    static int Panic(lua_State* L);

private:
    // Reports a failure whose error value lies on top of the stack, then
    // removes that value.
    void Failed(int status);
    // Runs the function below its nArgs arguments in protected mode on the
    // calling thread. The calling thread is put back afterwards, also when
    // an error ended a method call before it could put it back itself.
    int ProtectedCall(int nArgs, int nResults);

    lua_State* m_pState;
    // The coroutine calling a method, or null (the main state is calling).
    lua_State* m_pCalling;
    bool m_fIsOk;
    zeLuaDebugger* m_pDbg;
    uint32_t m_iGeneration;
};

// Prints and logs the interpreter's failures; can install hooks that print
// every call, return or executed line to standard output.
class zeLuaDebugger : public zeAbstract
{
public:
    explicit zeLuaDebugger(zeLuaVirtualMachine& vm);
    ~zeLuaDebugger() override;

    zeLuaDebugger(const zeLuaDebugger&) = delete;
    zeLuaDebugger& operator=(const zeLuaDebugger&) = delete;

    // Attaches itself to a running VM and installs the hook with no event.
    void InitaliseDBG();
    // Clears the hook's events on a running VM.
    void FinaliseDBG();
    // Installs the hook for Lua's mask bits (LUA_MASKCALL, LUA_MASKRET,
    // LUA_MASKLINE, LUA_MASKCOUNT); 0 stops all hooks.
    void SetHooksFlag(int mask);
    // Prints "LUA Error: <message>" (after "LUA_ERRRUN", "LUA_ERRMEM" or
    // "LUA_ERRERR" for those statuses) and logs it as an error. The error
    // value on top of the stack is read, not removed.
    void ErrorRun(int status);

protected:
    int32_t m_iCountMask;
    zeLuaVirtualMachine& m_LuaVM;
};

// Puts the Lua stack back to the height it had when the guard was made.
class zeLuaRestoreStack
{
public:
    explicit zeLuaRestoreStack(zeLuaVirtualMachine& vm);
    virtual ~zeLuaRestoreStack();

    zeLuaRestoreStack(const zeLuaRestoreStack&) = delete;
    zeLuaRestoreStack& operator=(const zeLuaRestoreStack&) = delete;

private:
    lua_State* m_pState;
    int32_t m_iTop;
};

// Makes the global "this" the registry entry ref (an object's table) while
// the guard lives. A previous value of "this" is put back afterwards; when
// there was none, "this" keeps the table.
class zeLuaThis
{
public:
    zeLuaThis(zeLuaVirtualMachine& vm, int ref);
    virtual ~zeLuaThis();

    zeLuaThis(const zeLuaThis&) = delete;
    zeLuaThis& operator=(const zeLuaThis&) = delete;

private:
    int32_t m_iOldRef;
    zeLuaVirtualMachine& m_vm;
};
