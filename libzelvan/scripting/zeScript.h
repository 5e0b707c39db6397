// The script part of every object: the object's own table in the shared Lua
// interpreter, the object's script methods in that table, compilation of the
// object's script with the table as the global "this", and the calls of the
// functions that the script defines in the table ("Init", "Run", "Update"...).
//
// A script calls a method with the colon form on the table (this:Name(...) or
// self:Name(...)). Every method is a closure of LuaCallback holding the
// method's number; the callback finds the object from key 0 of the table,
// removes the table from the stack and hands the number to the object's
// ScriptCalling, whose handlers read their arguments from stack index 1 on and
// return how many results they pushed.
//
// Each class level of an object registers its methods after its parent's and
// declares its first one as its base (RegisterBaseFunction). The bases form a
// stack; ScriptCalling of a level subtracts its base from the number and hands
// numbers that are not its own to its parent after NextScriptCalling.
//
// Running a hook:
//   if (IsInitialized() && ScriptHasFunction("Update") && SelectScriptFunction("Update"))
//       RunSelectedFunction(0);
#pragma once

#include "scripting/zeLuaVirtualMachine.h"

#include <cstdint>

class zeScript
{
public:
    // A script method handler: reads its arguments from the stack of the VM
    // and returns the number of results it pushed.
    typedef int (*zeScriptHandler)(zeLuaVirtualMachine& vm);

    // Method numbers run from 1 to MAX_METHODS - 1.
    static constexpr int MAX_METHODS = 255;
    static constexpr int MAX_METHOD_BASES = 256;

    zeScript();
    // Finishes the script part when it is still set up and releases the
    // table (a script that kept it finds its methods failing).
    virtual ~zeScript();

    zeScript(const zeScript&) = delete;
    zeScript& operator=(const zeScript&) = delete;

    // Performs script method number iFunctionNumber; returns the number of
    // results pushed on the stack.
    virtual int ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber) = 0;
    // Makes the most derived class level's base the current one.
    virtual int ResetScriptCalling();
    // Steps the current base one class level down.
    virtual int NextScriptCalling();
    // Reads the results of the script function just run (on top of the stack).
    virtual void HandleReturns(zeLuaVirtualMachine& vm, const char* strFuncName) = 0;

    // Starts the interpreter when it does not run, then creates the object's
    // table. Leaves the object unset when no interpreter could be started.
    void InitScript();
    // Cuts the table off from the object: its methods fail from now on. The
    // table itself stays until the object is destroyed.
    void FinishScript();
    bool IsInitialized() const { return m_bScriptReady; }

    static zeLuaVirtualMachine& mvm() { return m_vm; }
    // The number of methods registered so far.
    int methods() const { return m_iMethods; }
    // The registry reference of the object's table (0 before InitScript).
    int GetThisRef() const { return m_iThisRef; }
    // Pushes the object's table (nil when there is none) on the stack.
    void PushThis() const;

    // Runs a Lua file, or a text named "Temp", with the object's table as the
    // global "this". False when it does not load or fails.
    bool CompileFile(const char* strFilename);
    bool CompileBuffer(unsigned char* pbBuffer, unsigned int szLen);

    // Adds a method to the table; returns its number, -1 when refused (no VM,
    // no name, table full).
    int RegisterFunction(const char* strFuncName);
    int RegisterFunction(const char* strFuncName, zeScriptHandler handler);
    // RegisterFunction, and the number becomes the base of the calling class
    // level.
    int RegisterBaseFunction(const char* strFuncName);

    // Whether the table holds a function of that name (raw lookup).
    bool ScriptHasFunction(const char* name);
    // Leaves the function and, as its first argument, the table on the stack.
    // False (stack and selection unchanged) when the name is not a function.
    bool SelectScriptFunction(const char* strFuncName);
    // Further arguments of the selected function.
    void AddFunctionParam(int value);
    void AddFunctionParam(float value);
    void AddFunctionParam(const char* value);
    // Calls the selected function. On success with results asked for, hands
    // them to HandleReturns and pops them. A failure is reported by the VM and
    // leaves the stack as it was before the selection.
    bool RunSelectedFunction(int nResults);
    // While HandleReturns runs: how many results lie on top of the stack (the
    // first of them at lua_gettop - ReturnedCount() + 1).
    int ReturnedCount() const { return m_iReturned; }

    // The C function behind every registered method.
    static int LuaCallback(lua_State* L);

    // How InitScript starts the interpreter when it does not run; the script
    // manager puts its own start here. The default starts the VM and attaches
    // the debugger.
    typedef bool (*zeVMStarter)();
    static void SetVMStarter(zeVMStarter starter);
    static bool StartVM();

    // The interpreter and its debugger, shared by every object.
    static zeLuaVirtualMachine m_vm;
    static zeLuaDebugger m_dbg;

protected:
    zeScriptHandler m_Methods[MAX_METHODS];
    bool m_bScriptReady;
    int32_t m_iMethods;
    int32_t m_iThisRef;
    int32_t m_iParams;
    const char* m_strFunctionName;
    int32_t m_iMethodBase;
    int32_t m_iMethodBaseIterator;
    int32_t m_iMethodBaseCount;
    int32_t m_MethodBases[MAX_METHOD_BASES];
    int32_t m_iReturned;

private:
    // Whether the table lives in the running interpreter (it is lost when the
    // interpreter is restarted).
    bool OwnsTable() const;

    uint32_t m_iVMGeneration;

    static zeVMStarter s_VMStarter;
};
