// The Lua interpreter: "trace", running files and texts, failure reports on
// standard output and in the log, a flat stack after failures, the debugger's
// hooks, the two stack guards, and what the programs a script starts hold of
// the process.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scripting/zeLuaVirtualMachine.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::TakeLog;

class LuaVM : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_vm.InitialiseVM());
        m_dbg.InitaliseDBG();
        TakeLog();
    }

    bool Run(const std::string& text, const char* name = nullptr)
    {
        return m_vm.RunBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<unsigned int>(text.size()), name);
    }

    zeLuaVirtualMachine m_vm;
    zeLuaDebugger m_dbg{m_vm};
};

TEST(LuaVMLife, NeverStartedAndRestarted)
{
    zeLuaVirtualMachine vm;
    EXPECT_FALSE(vm.Ok());
    EXPECT_TRUE(vm.FinaliseVM());
    EXPECT_EQ(static_cast<lua_State*>(vm), nullptr);

    ASSERT_TRUE(vm.InitialiseVM());
    lua_State* L = vm;
    lua_pushnumber(L, 5);
    lua_setglobal(L, "kept");
    // A second start closes the first interpreter and everything in it.
    ASSERT_TRUE(vm.InitialiseVM());
    L = vm;
    lua_getglobal(L, "kept");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    // Every standard library is open, and "trace" is there.
    for (const char* lib : {"package", "table", "io", "os", "string", "math", "debug", "trace"})
    {
        lua_getglobal(L, lib);
        EXPECT_FALSE(lua_isnil(L, -1)) << lib;
        lua_pop(L, 1);
    }
    EXPECT_TRUE(vm.FinaliseVM());
    EXPECT_FALSE(vm.Ok());
}

TEST_F(LuaVM, TracePrintsMessageSourceAndLine)
{
    zetest::TempDir dir;
    std::string path = dir / "traced.lua";
    std::string text;
    for (int i = 1; i < 12; ++i)
        text += "-- line " + std::to_string(i) + "\n";
    text += "trace('x')\ntrace(true) trace(nil) trace(3)\n";
    zetest::WriteFile(path, text);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_vm.RunFile(path.c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "script: x -- at " + path + "(12)\n" + "script: true -- at " + path + "(13)\n" +
                       "script: nil -- at " + path + "(13)\n" + "script: 3 -- at " + path +
                       "(13)\n");
}

// A script's print writes as Lua's own does, through the log's way to
// standard output (whole lines in order with the log's): the tostring of
// each argument (a table's __tostring, nil, booleans, numbers as Lua writes
// them), tabs between them, a line end; a tostring that gives no string is
// the script's error, as in Lua.
TEST_F(LuaVM, PrintWritesAsLuasOwnDoes)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Run("print('a', 1, 2.5, nil, true, setmetatable({}, {__tostring = function() "
                    "return 'T' end}))\nprint()\nprint('x\\0y', 'tab\\there')",
                    "printing"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("a\t1\t2.5\tnil\ttrue\tT\n\nx\0y\ttab\there\n", 33));
    EXPECT_TRUE(TakeLog().empty());

    testing::internal::CaptureStdout();
    EXPECT_FALSE(Run("tostring = function() return {} end print(1)", "refused"));
    const std::string refused = testing::internal::GetCapturedStdout();
    const std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("'tostring' must return a string to 'print'"), std::string::npos)
        << log.back();
    EXPECT_EQ(refused.find("\t"), std::string::npos) << refused;
}

TEST_F(LuaVM, FailuresArePrintedLoggedAndLeaveTheStackFlat)
{
    struct Case
    {
        const char* text;
        const char* name;
        std::string status;  // the status line, or "" for none
        std::string message; // part of the "LUA Error: " line
    };
    const Case cases[] = {
        {"x = = 1", nullptr, "", "[string \"Temp\"]:1:"},
        {"local a = nil\nreturn a.b", nullptr, "LUA_ERRRUN", "[string \"Temp\"]:2:"},
        {"error('boom')", "chunky", "LUA_ERRRUN", "[string \"chunky\"]:1: boom"},
        {"error({})", nullptr, "LUA_ERRRUN", "(table)"},
    };
    lua_State* L = m_vm;
    int top = lua_gettop(L);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Run(c.text, c.name));
        std::string out = testing::internal::GetCapturedStdout();
        std::vector<std::string> log = TakeLog();

        ASSERT_EQ(log.size(), c.status.empty() ? 1u : 2u);
        if (!c.status.empty())
        {
            EXPECT_EQ(log[0], "Error! " + c.status);
            EXPECT_EQ(out.rfind(c.status + "\n", 0), 0u) << out;
        }
        else
        {
            EXPECT_EQ(out.find("LUA_ERR"), std::string::npos) << out;
        }
        EXPECT_EQ(log.back().rfind("Error! LUA Error: ", 0), 0u) << log.back();
        EXPECT_NE(log.back().find(c.message), std::string::npos) << log.back();
        EXPECT_NE(out.find("LUA Error: "), std::string::npos);
        EXPECT_EQ(lua_gettop(L), top);
    }

    // A file that cannot be opened: no status line of its own.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_vm.RunFile("/nonexistent/folder/none.lua"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("LUA Error: cannot open", 0), 0u) << out;
    TakeLog();
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaVM, CallFunctionRunsAndRefusesNonFunctions)
{
    lua_State* L = m_vm;
    ASSERT_TRUE(Run("function add(a, b) return a + b end\n"
                    "function bad() error('bad') end"));
    int top = lua_gettop(L);

    lua_getglobal(L, "add");
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    ASSERT_TRUE(m_vm.CallFunction(2, 1));
    EXPECT_EQ(lua_tonumber(L, -1), 5);
    lua_pop(L, 1);

    // A number below the two arguments: false, nothing printed, stack untouched.
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_vm.CallFunction(2, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(lua_gettop(L), top + 3);
    lua_settop(L, top);

    // A function that fails, many times over: the stack never grows.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 500; ++i)
    {
        lua_getglobal(L, "bad");
        EXPECT_FALSE(m_vm.CallFunction(0, 0));
    }
    testing::internal::GetCapturedStdout();
    TakeLog();
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaVM, LineAndCallHooksPrintUntilCleared)
{
    ASSERT_TRUE(Run("function f()\n  local a = 1\n  return a\nend", "hooked"));
    lua_State* L = m_vm;

    m_dbg.SetHooksFlag(LUA_MASKLINE);
    testing::internal::CaptureStdout();
    lua_getglobal(L, "f");
    ASSERT_TRUE(m_vm.CallFunction(0, 0));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "exe [string \"hooked\"] on line 2\n"
                   "exe [string \"hooked\"] on line 3\n");

    m_dbg.SetHooksFlag(LUA_MASKCALL);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Run("f()", "caller"));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("---- Call Stack ----\n0 global f 0 @1 [string \"hooked\"]\n"
                       "1 ? ? 0 @0 [string \"caller\"]\n"),
              std::string::npos)
        << out;

    m_dbg.SetHooksFlag(0);
    testing::internal::CaptureStdout();
    lua_getglobal(L, "f");
    ASSERT_TRUE(m_vm.CallFunction(0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A program a script starts (os.execute, io.popen) holds its standard
// descriptors and none of the process's others, which a library opened
// without close-on-exec (a pipe, one end far up, and a socket): a shell
// that looks for them finds only its standard output and error. They stay
// open in the process, and both functions give what Lua's own give: the
// command's status, and a file whose close waits for its program (no child
// is left to reap).
TEST_F(LuaVM, ProgramsAScriptStartsHoldOnlyTheStandardDescriptors)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(dup2(ends[1], 230), 230);
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 3);
    std::string look = "for fd in 1 2";
    for (int fd : {ends[0], ends[1], 230, socket})
        look += " " + std::to_string(fd);
    look += "; do if [ -e /proc/$$/fd/$fd ]; then printf '%s ' $fd; fi; done";
    zetest::TempDir dir;
    const std::string out = dir / "out.txt";
    const std::string script = "executed = os.execute([[{ " + look + "; } > " + out +
                               "]])\n"
                               "failed = os.execute('exit 3')\n"
                               "local f = io.popen([[" +
                               look +
                               "]])\n"
                               "popened = f:read('*a')\n"
                               "closed = f:close()\n";
    ASSERT_TRUE(Run(script, "starts"));
    EXPECT_EQ(zetest::ReadFile(out), "1 2 ");
    lua_State* L = m_vm;
    for (auto [name, value] : {std::pair<const char*, const char*>{"executed", "0"},
                               {"failed", "768"},
                               {"popened", "1 2 "},
                               {"closed", nullptr}})
    {
        lua_getglobal(L, name);
        if (value != nullptr)
        {
            EXPECT_STREQ(lua_tostring(L, -1), value) << name;
        }
        else
        {
            EXPECT_TRUE(lua_toboolean(L, -1)) << name;
        }
        lua_pop(L, 1);
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(write(230, "x", 1), 1);
    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    for (int fd : {ends[0], ends[1], 230, socket})
        close(fd);
}

TEST_F(LuaVM, GuardsRestoreStackAndThis)
{
    lua_State* L = m_vm;
    int top = lua_gettop(L);
    {
        zeLuaRestoreStack guard(m_vm);
        for (int i = 0; i < 10; ++i)
            lua_pushnumber(L, i);
    }
    EXPECT_EQ(lua_gettop(L), top);

    lua_newtable(L);
    lua_pushstring(L, "A");
    lua_setfield(L, -2, "name");
    int a = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    lua_pushstring(L, "B");
    lua_setfield(L, -2, "name");
    int b = luaL_ref(L, LUA_REGISTRYINDEX);

    // No "this" before A's compilation: "this" keeps A's table afterwards.
    {
        zeLuaThis self(m_vm, a);
        ASSERT_TRUE(Run("seenA = this.name"));
    }
    {
        zeLuaThis self(m_vm, b);
        ASSERT_TRUE(Run("seenB = this.name"));
    }
    ASSERT_TRUE(Run("after = this.name"));
    for (auto [name, value] :
         {std::pair<const char*, const char*>{"seenA", "A"}, {"seenB", "B"}, {"after", "A"}})
    {
        lua_getglobal(L, name);
        EXPECT_STREQ(lua_tostring(L, -1), value) << name;
        lua_pop(L, 1);
    }
    EXPECT_EQ(lua_gettop(L), top);

    // Guards made while the interpreter does not run do nothing.
    zeLuaVirtualMachine stopped;
    zeLuaRestoreStack idle(stopped);
    zeLuaThis idleThis(stopped, a);
}

} // namespace
