// The object script base on the shared interpreter: method registration and
// dispatch across class levels, compiling with "this", selecting and running
// the script's functions with arguments and results, a flat stack over
// failing hooks, and the refusals of the dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scripting/zeScript.h"
#include "ze_log_util.h"

namespace
{

using zetest::LoggedExactly;
using zetest::TakeLog;

// The lower class level: methods Echo, Sum and Count from its constant base 1.
class Scripted : public zeScript
{
public:
    // Numbers are handed out in registration order from 1, so Echo, Sum and Count become 1, 2 and
    // 3. ScriptCalling's switch relies on that order; a method added in the middle would shift the
    // cases below it.
    virtual void RegisterFunctions()
    {
        RegisterBaseFunction("Echo");
        RegisterFunction("Sum");
        RegisterFunction("Count");
    }

    // The arguments start at stack index 1 because the "this" table is already gone when this
    // runs: this:Sum(2, 3) finds 2 at index 1 and 3 at index 2. The return value tells Lua how
    // many values on top of the stack are results.
    int ScriptCalling(zeLuaVirtualMachine& vm, int n) override
    {
        lua_State* L = vm;
        // The base is set here, not trusted from the previous state, because a call passed down
        // from Derived arrives after the level has been moved. Number 2 then always gives index 1,
        // which is Sum.
        m_iMethodBase = 1;
        int index = n - m_iMethodBase;
        m_Calls.push_back(n);
        switch (index)
        {
            case 0: // Echo(value) -> value
                // The level is restored before returning, so the next call starts at the most
                // derived class again.
                ResetScriptCalling();
                lua_pushvalue(L, 1);
                return 1;
            case 1: // Sum(a, b) -> a + b
                ResetScriptCalling();
                lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2));
                return 1;
            case 2: // Count() -> the number of arguments
                ResetScriptCalling();
                // The top is read before the push, so the result does not count itself. A nil
                // between arguments counts too: Count(1, nil, 3) is 3.
                lua_pushnumber(L, lua_gettop(L));
                return 1;
            default:
                return 0;
        }
    }

    // Reads the two topmost results, so it fits only runs that ask for two. Both must be strings
    // or numbers, since lua_tostring gives a null pointer for nil and that cannot be added to a
    // std::string.
    void HandleReturns(zeLuaVirtualMachine& vm, const char* name) override
    {
        lua_State* L = vm;
        m_Returned = std::string(name) + ":" + lua_tostring(L, -2) + "," + lua_tostring(L, -1);
    }

    std::vector<int> m_Calls;
    std::string m_Returned;

    int Base() const { return m_iMethodBase; }
    int BaseCount() const { return m_iMethodBaseCount; }
    int BaseAt(int i) const { return m_MethodBases[i]; }
};

// The upper class level: Twice and Name, numbered after the lower level's.
class Derived : public Scripted
{
public:
    // The lower level must register first: it takes 1 to 3, and Twice and Name follow as 4 and 5.
    // The final reset makes base 4 the current one, which ScriptCalling needs for its first
    // subtraction.
    void RegisterFunctions() override
    {
        Scripted::RegisterFunctions();
        RegisterBaseFunction("Twice");
        RegisterFunction("Name");
        ResetScriptCalling();
    }

    int ScriptCalling(zeLuaVirtualMachine& vm, int n) override
    {
        lua_State* L = vm;
        // With base 4, number 5 gives index 1 and is answered here, while number 2 gives -2 and
        // falls through to the lower class.
        int index = n - m_iMethodBase;
        if (index == 0 || index == 1)
        {
            m_Calls.push_back(n);
            ResetScriptCalling();
            if (index == 0)
                lua_pushnumber(L, 2 * lua_tonumber(L, 1));
            else
                lua_pushstring(L, "derived");
            return 1;
        }
        // The level moves down before the lower class is asked. The number goes on unchanged,
        // because the lower class subtracts its own base.
        NextScriptCalling();
        return Scripted::ScriptCalling(vm, n);
    }
};

class ScriptBase : public ::testing::Test
{
protected:
    // Drops log lines left by earlier tests, so that each test judges its own.
    void SetUp() override { TakeLog(); }

    // The text is passed as bytes with an explicit length and no terminator. CompileBuffer also
    // runs the text, which is why the tests can read globals right after it.
    static bool Compile(zeScript& s, const std::string& text)
    {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        return s.CompileBuffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }

    // Booleans and nil are handled apart because lua_tostring returns a null pointer for them; a
    // table or function would do so too and must not be asked for here. The text is copied before
    // the pop, since Lua may free the string once it is off the stack.
    static std::string Global(const char* name)
    {
        lua_State* L = zeScript::mvm();
        lua_getglobal(L, name);
        std::string v = lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                        : lua_isnil(L, -1)   ? "nil"
                                             : lua_tostring(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

TEST_F(ScriptBase, MethodsReachTheirClassLevel)
{
    Derived obj;
    EXPECT_FALSE(obj.IsInitialized());
    obj.InitScript();
    ASSERT_TRUE(obj.IsInitialized());
    ASSERT_TRUE(zeScript::mvm().Ok());
    obj.RegisterFunctions();
    EXPECT_EQ(obj.methods(), 5);
    // Two levels: the first starts at 1 and holds three methods, so the second starts at 4.
    ASSERT_EQ(obj.BaseCount(), 2);
    EXPECT_EQ(obj.BaseAt(0), 1);
    EXPECT_EQ(obj.BaseAt(1), 4);
    EXPECT_EQ(obj.Base(), 4);
    std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(LoggedExactly(log, "RegisterFunction > m_iMethodBase: 1for: Echo"));
    EXPECT_TRUE(LoggedExactly(log, "RegisterFunction > m_iMethodBase: 4for: Twice"));

    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    ASSERT_TRUE(Compile(obj, "r1 = this:Twice(21)\n"
                             "r2 = this:Sum(2, 3)\n"
                             "r3 = this:Name()\n"
                             "r4 = this:Echo('hi')\n"
                             "r5 = this:Count(1, nil, 3)\n"
                             "return 1, 2, 3"));
    // The script returned three values; none of them may stay on the stack.
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Global("r1"), "42");
    EXPECT_EQ(Global("r2"), "5");
    EXPECT_EQ(Global("r3"), "derived");
    EXPECT_EQ(Global("r4"), "hi");
    EXPECT_EQ(Global("r5"), "3");
    // The numbers in call order: Twice 4, Sum 2, Name 5, Echo 1, Count 3.
    EXPECT_EQ(obj.m_Calls, (std::vector<int>{4, 2, 5, 1, 3}));
    // After each call the most derived level is current again.
    EXPECT_EQ(obj.Base(), 4);
}

// A coroutine has a stack of its own, while ScriptCalling takes its lua_State from the shared vm.
// During such a call vm must therefore stand for the coroutine's state, and afterwards for the
// caller's again, or arguments and results would go to the wrong stack.
TEST_F(ScriptBase, MethodsCalledFromCoroutinesAnswerOnTheirStack)
{
    Derived obj;
    obj.InitScript();
    obj.RegisterFunctions();
    lua_State* L = zeScript::mvm();
    const int top = lua_gettop(L);
    // Traced: co(2) yields Sum(2, 3), which is 5. co(10) resumes with b = 10 and returns Twice(10)
    // = 20, Count(1, 2) = 2 and "derived". The nested case calls a method in an inner coroutine
    // and then in the outer one, so the state has to step back one level at a time.
    ASSERT_TRUE(Compile(obj,
                        "function this:Update()\n"
                        "  local co = coroutine.wrap(function(a)\n"
                        "    local b = coroutine.yield(self:Sum(a, 3))\n"
                        "    return self:Twice(b), self:Count(1, 2), self:Name()\n"
                        "  end)\n"
                        "  first = co(2)\n"
                        "  second, count, name = co(10)\n"
                        "  nested = coroutine.wrap(function()\n"
                        "    return coroutine.wrap(function() return self:Echo('deep') end)()\n"
                        "      .. self:Echo('!')\n"
                        "  end)()\n"
                        "  after = self:Sum(1, 1)\n"
                        "end\n"
                        "atCompile = coroutine.wrap(function() return this:Echo('x') end)()"));
    EXPECT_EQ(Global("atCompile"), "x");
    ASSERT_TRUE(obj.SelectScriptFunction("Update"));
    ASSERT_TRUE(obj.RunSelectedFunction(0));
    EXPECT_EQ(Global("first"), "5");
    EXPECT_EQ(Global("second"), "20");
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(Global("name"), "derived");
    EXPECT_EQ(Global("nested"), "deep!");
    EXPECT_EQ(Global("after"), "2");
    // The main stack was not touched, and is the one scripts use again.
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(static_cast<lua_State*>(zeScript::mvm()), L);
}

TEST_F(ScriptBase, HooksRunWithArgumentsAndResults)
{
    Scripted obj;
    obj.InitScript();
    obj.RegisterFunctions();
    // Update keeps its count in self, which shows that the hook receives the object's table. Draw
    // exists only behind a metatable, for the raw lookup below.
    ASSERT_TRUE(Compile(obj, "function this:Update(i, f, s)\n"
                             "  got = tostring(i) .. ' ' .. tostring(f) .. ' ' .. s\n"
                             "  self.calls = (self.calls or 0) + 1\n"
                             "end\n"
                             "function this:Run() return 0, 'fine' end\n"
                             "setmetatable(this, {__index = {Draw = function() end}})\n"));
    EXPECT_TRUE(obj.ScriptHasFunction("Update"));
    EXPECT_TRUE(obj.ScriptHasFunction("Sum")); // a method is a function too
    EXPECT_FALSE(obj.ScriptHasFunction("Finish"));
    EXPECT_FALSE(obj.ScriptHasFunction("Draw")); // lookups are raw

    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    // A failed selection leaves nothing on the stack, so there is nothing to run or clean up.
    EXPECT_FALSE(obj.SelectScriptFunction("Finish"));
    EXPECT_EQ(lua_gettop(L), top);

    // The order is fixed: select, add the parameters from left to right, then run. The object's
    // table goes in ahead of them as self.
    ASSERT_TRUE(obj.SelectScriptFunction("Update"));
    obj.AddFunctionParam(7);
    obj.AddFunctionParam(0.5f);
    obj.AddFunctionParam("word");
    ASSERT_TRUE(obj.RunSelectedFunction(0));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Global("got"), "7 0.5 word");
    EXPECT_EQ(obj.m_Returned, ""); // no results asked: HandleReturns not called

    ASSERT_TRUE(obj.SelectScriptFunction("Run"));
    // The argument is the number of results wanted. When it is not zero, HandleReturns gets the
    // function's name while the results are still on the stack.
    ASSERT_TRUE(obj.RunSelectedFunction(2));
    EXPECT_EQ(obj.m_Returned, "Run:0,fine");
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptBase, FailingHookIsReportedAndKeepsTheStackFlat)
{
    Scripted obj;
    obj.InitScript();
    obj.RegisterFunctions();
    ASSERT_TRUE(Compile(obj, "function this:Update()\n"
                             "  error('update failed')\n"
                             "end\n"));
    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    testing::internal::CaptureStdout();
    // One value leaked per failure would leave the stack 300 higher at the end, so the single
    // comparison after the loop is enough.
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE(obj.SelectScriptFunction("Update"));
        // Two results are asked for, but a failed call has none, so HandleReturns must not run and
        // m_Returned stays empty.
        EXPECT_FALSE(obj.RunSelectedFunction(2));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(obj.m_Returned, "");
    // "Temp" is the chunk name given to compiled text, and 2 is the line of the error call within
    // it.
    EXPECT_NE(out.find("LUA_ERRRUN\nLUA Error: [string \"Temp\"]:2: update failed\n"),
              std::string::npos);
    std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(LoggedExactly(log, "Error! LUA_ERRRUN"));
    EXPECT_TRUE(LoggedExactly(log, "Error! LUA Error: [string \"Temp\"]:2: update failed"));

    // A text that does not compile is reported the same way and returns false.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Compile(obj, "function this:("));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptBase, DispatcherRefusesMisuse)
{
    Derived big;
    big.InitScript();
    big.RegisterFunctions();
    Scripted small;
    small.InitScript();
    small.RegisterFunctions();
    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);

    // Stealing the big object's closure (number 5) for the small table.
    lua_rawgeti(L, LUA_REGISTRYINDEX, big.GetThisRef());
    // A closure carries its method number, while the object is found from the table passed as
    // first argument. Number 5 exists for big, but small has just 1 to 3.
    lua_getfield(L, -1, "Name");
    lua_setglobal(L, "bigName");
    lua_pop(L, 1);

    // this.Sum with a dot passes 2 where the table belongs, so no object is found. Later is stored
    // now because small can no longer compile text once it is finished.
    ASSERT_TRUE(Compile(small, "ok1, e1 = pcall(function() return this.Sum(2, 3) end)\n"
                               "ok2, e2 = pcall(function() return bigName(this) end)\n"
                               "function this:Later() ok3, e3 = pcall(self.Sum, self, 1, 2) end"));
    EXPECT_EQ(Global("ok1"), "false");
    EXPECT_NE(Global("e1").find("LuaCallback -> Failed to call the class function"),
              std::string::npos);
    EXPECT_EQ(Global("ok2"), "false");
    EXPECT_NE(Global("e2").find("LuaCallback -> method number 5 is not a method"),
              std::string::npos);
    // Both calls were refused before ScriptCalling was reached.
    EXPECT_TRUE(small.m_Calls.empty());

    small.FinishScript();
    EXPECT_FALSE(small.IsInitialized());
    // The table stays reachable (here through its registry reference), but its
    // methods no longer reach the object.
    lua_rawgeti(L, LUA_REGISTRYINDEX, small.GetThisRef());
    lua_getfield(L, -1, "Later");
    // The stack holds table, then function; the insert turns it into function, then table, the
    // order a call with one argument needs.
    lua_insert(L, -2);
    // The call itself succeeds, because the pcall inside Later catches the refusal.
    ASSERT_TRUE(zeScript::mvm().CallFunction(1, 0));
    EXPECT_EQ(Global("ok3"), "false");
    EXPECT_NE(Global("e3").find("LuaCallback -> Failed to call the class function"),
              std::string::npos);
    EXPECT_TRUE(small.m_Calls.empty());
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptBase, RegistrationNumbersAndLimits)
{
    Scripted obj;
    EXPECT_EQ(obj.RegisterFunction("Early"), -1); // no table yet
    obj.InitScript();
    EXPECT_EQ(obj.RegisterFunction("Twice"), 1);
    // A repeated name is not an error and still uses up a number.
    EXPECT_EQ(obj.RegisterFunction("Twice"), 2); // the table keeps the later closure
    EXPECT_EQ(obj.methods(), 2);
    // Numbers start at 1, so the last one to be had is MAX_METHODS - 1. Repeating one name fills
    // the range just as well.
    for (int i = 3; i < zeScript::MAX_METHODS; ++i)
        ASSERT_EQ(obj.RegisterFunction("More"), i);
    TakeLog();
    EXPECT_EQ(obj.RegisterFunction("OneTooMany"), -1);
    EXPECT_EQ(obj.methods(), zeScript::MAX_METHODS - 1);
    EXPECT_FALSE(TakeLog().empty());
    EXPECT_FALSE(obj.ScriptHasFunction("OneTooMany"));
}

} // namespace

namespace
{

TEST_F(ScriptBase, SetUpAgainAndInterpreterRestarts)
{
    Scripted obj;
    obj.InitScript();
    obj.RegisterFunctions();
    // The global keeps the first table alive after the object has moved on to a new one.
    ASSERT_TRUE(Compile(obj, "old = this"));
    // Loaded again: a new table, methods numbered from 1 again.
    obj.InitScript();
    obj.RegisterFunctions();
    EXPECT_EQ(obj.methods(), 3);
    EXPECT_EQ(obj.BaseCount(), 1);
    // The old table still has its Sum closure, but the object answers for its new table alone.
    ASSERT_TRUE(Compile(obj, "r = this:Sum(1, 2)\n"
                             "okOld, eOld = pcall(old.Sum, old, 1, 2)"));
    EXPECT_EQ(Global("r"), "3");
    EXPECT_EQ(Global("okOld"), "false");

    // An object whose interpreter was replaced never touches the new one,
    // even where its registry reference has the same number as another's.
    ASSERT_TRUE(zeScript::mvm().InitialiseVM());
    // Held by pointer so that it can be destroyed in the middle of the test, while fresh is still
    // in use.
    auto stale = std::make_unique<Scripted>();
    stale->InitScript();
    stale->RegisterFunctions();
    ASSERT_TRUE(zeScript::mvm().InitialiseVM());
    Scripted fresh;
    fresh.InitScript();
    fresh.RegisterFunctions();
    // Each is the first object of a new interpreter, so the numbers agree. Without that the checks
    // below would prove nothing, as a lookup by number alone could not find fresh's table.
    ASSERT_EQ(fresh.GetThisRef(), stale->GetThisRef());
    ASSERT_TRUE(Compile(fresh, "function this:Update() updated = self:Sum(2, 2) end"));

    EXPECT_FALSE(stale->ScriptHasFunction("Update"));
    EXPECT_FALSE(stale->SelectScriptFunction("Update"));
    EXPECT_FALSE(Compile(*stale, "x = 1"));
    // Neither finishing nor destroying stale may release the reference number, which now belongs
    // to fresh. The run of Update afterwards would fail if it did.
    stale->FinishScript();
    stale.reset();

    ASSERT_TRUE(fresh.SelectScriptFunction("Update"));
    ASSERT_TRUE(fresh.RunSelectedFunction(0));
    EXPECT_EQ(Global("updated"), "4");
    TakeLog();
}

} // namespace
