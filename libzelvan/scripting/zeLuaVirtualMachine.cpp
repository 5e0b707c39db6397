#include "scripting/zeLuaVirtualMachine.h"

#include "foundation/zeDebugManager.h"
#include "foundation/zeDescriptor.h"
#include "foundation/zeFileManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// A value's text for printing: strings and numbers as Lua gives them,
// booleans and nil by name, anything else as "(<type name>)".
zeText0 ValueText(lua_State* L, int index)
{
    switch (lua_type(L, index))
    {
        case LUA_TSTRING:
        case LUA_TNUMBER:
        {
            // Converting a number in place would change the value on the
            // stack: convert a copy.
            lua_pushvalue(L, index);
            zeText0 t(lua_tostring(L, -1));
            lua_pop(L, 1);
            return t;
        }
        case LUA_TBOOLEAN:
            return zeText0(lua_toboolean(L, index) ? "true" : "false");
        case LUA_TNIL:
            return zeText0("nil");
        case LUA_TNONE:
            return zeText0("");
        default:
            return zeText0("(") + lua_typename(L, lua_type(L, index)) + ")";
    }
}

const char* NonNull(const char* s, const char* fallback)
{
    return (s != nullptr && s[0] != '\0') ? s : fallback;
}

// The function behind the global "trace": prints its message with the source
// and line of the script that called it.
int printMessage(lua_State* L)
{
    zeText0 msg = ValueText(L, 1);
    lua_Debug ar;
    std::memset(&ar, 0, sizeof(ar));
    const char* source = "?";
    int line = -1;
    if (lua_getstack(L, 1, &ar) != 0 && lua_getinfo(L, "Snl", &ar) != 0)
    {
        source = ar.short_src;
        line = ar.currentline;
    }
    const std::string text = std::string("script: ") + static_cast<const char*>(msg) + " -- at " +
                             source + "(" + std::to_string(line) + ")\n";
    zeStdoutPrint(text);
    return 0;
}

// The global "print": as Lua's own, the tostring of each argument, tabs
// between them and a line end, printed as one text in the order of
// standard output's other lines (the log's among them).
int printLine(lua_State* L)
{
    const int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= n; i++)
    {
        if (i > 1)
            luaL_addchar(&line, '\t');
        lua_pushvalue(L, n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (lua_tostring(L, -1) == nullptr)
            return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        luaL_addvalue(&line);
    }
    luaL_addchar(&line, '\n');
    luaL_pushresult(&line);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    zeStdoutPrint(text, length);
    return 0;
}

void LuaHookCall(lua_State* L, lua_Debug*)
{
    std::string text = "---- Call Stack ----\n";
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level)
    {
        lua_getinfo(L, "Snlu", &ar);
        char row[512];
        std::snprintf(row, sizeof row, "%d %s %s %d @%d %s\n", level, NonNull(ar.namewhat, "?"),
                      NonNull(ar.name, "?"), ar.nups, ar.linedefined, ar.short_src);
        text += row;
    }
    zeStdoutPrint(text);
}

void LuaHookRet(lua_State* L, lua_Debug*)
{
    printMessage(L);
}

void LuaHookLine(lua_State* L, lua_Debug*)
{
    lua_Debug ar;
    std::memset(&ar, 0, sizeof(ar));
    if (lua_getstack(L, 0, &ar) == 0)
        return;
    lua_getinfo(L, "Sl", &ar);
    zeStdoutPrint(std::string("exe ") + ar.short_src + " on line " +
                  std::to_string(ar.currentline) + "\n");
}

void LuaHookCount(lua_State* L, lua_Debug* ar)
{
    LuaHookLine(L, ar);
}

void LuaHook(lua_State* L, lua_Debug* ar)
{
    switch (ar->event)
    {
        case LUA_HOOKCALL:
            LuaHookCall(L, ar);
            break;
        case LUA_HOOKRET:
            LuaHookRet(L, ar);
            break;
        case LUA_HOOKLINE:
            LuaHookLine(L, ar);
            break;
        case LUA_HOOKCOUNT:
            LuaHookCount(L, ar);
            break;
        default:
            break;
    }
}

// Lua's own function that starts a program (os.execute, io.popen), its
// first upvalue, called once every descriptor above the standard three is
// close-on-exec: the program, which may outlive the show, gets standard
// input, output and error, or what the script's command gives it, and
// nothing of the show's (its sockets would keep the next show from its
// ports), whether the system or a library it links opened them.
int StartProgram(lua_State* L)
{
    zeCloseOnExecAbove(ZE_LOWEST_KEPT);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Puts StartProgram in front of the function of that name in the table of
// that global, when it is Lua's own.
void GuardProgramStart(lua_State* L, const char* table, const char* name)
{
    lua_getglobal(L, table);
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, name);
        if (lua_iscfunction(L, -1))
        {
            lua_pushcclosure(L, StartProgram, 1);
            lua_setfield(L, -2, name);
        }
        else
            lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void ReportLine(const char* line)
{
    zeStdoutPrint(std::string(line) + "\n");
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error(line);
}

} // namespace

// ---------------------------------------------------------------- zeLuaVirtualMachine

zeLuaVirtualMachine::zeLuaVirtualMachine()
    : m_pState(nullptr), m_pCalling(nullptr), m_fIsOk(false), m_pDbg(nullptr), m_iGeneration(0)
{
}

zeLuaVirtualMachine::~zeLuaVirtualMachine()
{
    FinaliseVM();
}

bool zeLuaVirtualMachine::Ok()
{
    return m_fIsOk;
}

bool zeLuaVirtualMachine::InitialiseVM()
{
    if (Ok())
        FinaliseVM();
    m_pState = luaL_newstate();
    if (m_pState == nullptr)
        return false;
    ++m_iGeneration;
    m_fIsOk = true;
    luaL_openlibs(m_pState);
    GuardProgramStart(m_pState, "os", "execute");
    GuardProgramStart(m_pState, "io", "popen");
    lua_pushcfunction(m_pState, printMessage);
    lua_setglobal(m_pState, "trace");
    lua_pushcfunction(m_pState, printLine);
    lua_setglobal(m_pState, "print");
    lua_atpanic(m_pState, Panic);
    return true;
}

bool zeLuaVirtualMachine::FinaliseVM()
{
    if (m_pState != nullptr)
    {
        lua_close(m_pState);
        m_pState = nullptr;
        m_pCalling = nullptr;
        m_fIsOk = false;
    }
    return true;
}

void zeLuaVirtualMachine::Failed(int status)
{
    if (m_pDbg != nullptr)
        m_pDbg->ErrorRun(status);
    lua_pop(*this, 1);
}

int zeLuaVirtualMachine::ProtectedCall(int nArgs, int nResults)
{
    lua_State* const calling = m_pCalling;
    const int status = lua_pcall(*this, nArgs, nResults, 0);
    m_pCalling = calling;
    return status;
}

bool zeLuaVirtualMachine::RunFile(const char* path)
{
    if (m_pState == nullptr || path == nullptr)
        return false;
    // Read as every named file is (a FIFO in its place never holds the
    // program), then compiled under the file's name.
    std::string text;
    zeText0 why;
    if (!zeFileManager::ReadWhole(path, text, why))
    {
        // Reported as the interpreter reports a file it cannot open.
        lua_pushfstring(*this, "cannot open %s (%s)", path, static_cast<const char*>(why));
        Failed(LUA_ERRFILE);
        return false;
    }
    const std::string chunk = std::string("@") + path;
    int status = luaL_loadbuffer(*this, text.data(), text.size(), chunk.c_str());
    if (status == 0)
        status = ProtectedCall(0, LUA_MULTRET);
    if (status != 0)
    {
        Failed(status);
        return false;
    }
    return true;
}

bool zeLuaVirtualMachine::RunBuffer(const unsigned char* data, unsigned int length,
                                    const char* name)
{
    if (m_pState == nullptr || data == nullptr)
        return false;
    int status = luaL_loadbuffer(*this, reinterpret_cast<const char*>(data), length,
                                 name != nullptr ? name : "Temp");
    if (status == 0)
        status = ProtectedCall(0, LUA_MULTRET);
    if (status != 0)
    {
        Failed(status);
        return false;
    }
    return true;
}

bool zeLuaVirtualMachine::CallFunction(int nArgs, int nResults)
{
    lua_State* L = *this;
    if (L == nullptr || nArgs < 0 || lua_gettop(L) < nArgs + 1)
        return false;
    if (!lua_isfunction(L, -(nArgs + 1)))
        return false;
    int status = ProtectedCall(nArgs, nResults);
    if (status != 0)
    {
        Failed(status);
        return false;
    }
    return true;
}

int zeLuaVirtualMachine::Panic(lua_State*)
{
    zeDebugManager::Error("zeLuaVirtualMachine::Panic > ");
    return 0;
}

// ---------------------------------------------------------------- zeLuaDebugger

zeLuaDebugger::zeLuaDebugger(zeLuaVirtualMachine& vm) : m_iCountMask(10), m_LuaVM(vm) {}

zeLuaDebugger::~zeLuaDebugger()
{
    FinaliseDBG();
}

void zeLuaDebugger::InitaliseDBG()
{
    if (!m_LuaVM.Ok())
        return;
    m_LuaVM.AttachDebugger(this);
    lua_sethook(m_LuaVM, LuaHook, 0, m_iCountMask);
}

void zeLuaDebugger::FinaliseDBG()
{
    if (!m_LuaVM.Ok())
        return;
    lua_sethook(m_LuaVM, LuaHook, 0, m_iCountMask);
}

void zeLuaDebugger::SetHooksFlag(int mask)
{
    if (static_cast<lua_State*>(m_LuaVM) == nullptr)
        return;
    lua_sethook(m_LuaVM, LuaHook, mask, m_iCountMask);
}

void zeLuaDebugger::ErrorRun(int status)
{
    lua_State* L = m_LuaVM;
    if (L == nullptr)
        return;
    switch (status)
    {
        case LUA_ERRMEM:
            ReportLine("LUA_ERRMEM");
            break;
        case LUA_ERRERR:
            ReportLine("LUA_ERRERR");
            break;
        case LUA_ERRRUN:
            ReportLine("LUA_ERRRUN");
            break;
        default:
            break;
    }
    zeText0 msg = lua_gettop(L) > 0 ? ValueText(L, -1) : zeText0("");
    zeStdoutPrint(std::string("LUA Error: ") + static_cast<const char*>(msg) + "\n");
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error(zeText0("LUA Error: ") + msg);
}

// ---------------------------------------------------------------- scope guards

zeLuaRestoreStack::zeLuaRestoreStack(zeLuaVirtualMachine& vm) : m_pState(vm), m_iTop(0)
{
    if (vm.Ok() && m_pState != nullptr)
        m_iTop = lua_gettop(m_pState);
    else
        m_pState = nullptr;
}

zeLuaRestoreStack::~zeLuaRestoreStack()
{
    if (m_pState != nullptr)
        lua_settop(m_pState, m_iTop);
}

zeLuaThis::zeLuaThis(zeLuaVirtualMachine& vm, int ref) : m_iOldRef(LUA_REFNIL), m_vm(vm)
{
    if (!m_vm.Ok())
        return;
    lua_State* L = m_vm;
    lua_getglobal(L, "this");
    m_iOldRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_setglobal(L, "this");
}

zeLuaThis::~zeLuaThis()
{
    if (m_iOldRef <= 0 || !m_vm.Ok())
        return;
    lua_State* L = m_vm;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iOldRef);
    lua_setglobal(L, "this");
    luaL_unref(L, LUA_REGISTRYINDEX, m_iOldRef);
}
