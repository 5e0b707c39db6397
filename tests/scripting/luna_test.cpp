// Native classes bound to Lua, exercised by real scripts on the process's
// interpreter: the object tables, values kept in them, objects handed over
// from native code, the collection of the objects that scripts make, the
// refusal of misused methods, and the math class with its random functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scripting/zeLuaMath.h"
#include "scripting/zeLuna.h"
#include "scripting/zeP5.h"
#include "scripting/zeScript.h"
#include "scripting/zeScriptManager.h"
#include "scripting/ze_lua_run.h"
#include "ze_log_util.h"

namespace
{

using zetest::CountLogged;
using zetest::TakeLog;

// The tests share one process-wide interpreter, so globals set by one script outlive its test.
// That is why scripts here use locals or set their objects to nil when done: an object still
// reachable from a global would survive the collections in the next SetUp.
class Luna : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zeScriptManager::InitVM());
        L = zeScript::mvm();
        m_Top = lua_gettop(L);
        // What earlier tests left is collected now, not while a test watches.
        lua_gc(L, LUA_GCCOLLECT, 0);
        // A userdata with a finaliser takes two full collections: the first runs __gc, the second
        // frees the memory and whatever became unreachable meanwhile.
        lua_gc(L, LUA_GCCOLLECT, 0);
        // Empties the log, so lines counted later come from the test's own scripts.
        TakeLog();
    }
    // Whatever a test or helper pushes it must also pop, or this check fails.
    void TearDown() override { EXPECT_EQ(lua_gettop(L), m_Top); }

    // Runs a Lua text; false (reported by the interpreter) when it fails.
    bool Run(const std::string& text) { return zetest::RunLua(text, "luna"); }

    // Tells the type before converting, because lua_tostring would also accept a number. Numbers
    // come back with six decimals (1 gives "1.000000"), and other values as their type name, so
    // true and false both read "boolean". The text is copied into a std::string before the pop, as
    // Lua's pointer is only good while the value is on the stack.
    std::string Global(const char* name)
    {
        lua_getglobal(L, name);
        std::string v = lua_type(L, -1) == LUA_TSTRING   ? lua_tostring(L, -1)
                        : lua_type(L, -1) == LUA_TNUMBER ? std::to_string(lua_tonumber(L, -1))
                                                         : lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return v;
    }

    // Follows lua_tonumber: a numeric string is converted, while nil or another non-number reads
    // as 0.
    double Number(const char* name)
    {
        lua_getglobal(L, name);
        double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }

    lua_State* L = nullptr;
    int m_Top = 0;
};

TEST_F(Luna, ObjectTablesMethodsAndKeptValues)
{
    // The constructors are globals; arguments are ignored.
    ASSERT_TRUE(Run("m = zeLuaMath(1, 2, 'x')\n"
                    "kinds = type(zeLuaMath) .. type(zeLuaP5) .. type(zeLuaResourceManager)\n"
                    "is_table = type(m)\n"
                    "ud = type(m[0])\n"
                    "missing = m.nothing\n"
                    "m.extra = 5; m.extra = m.extra + 1\n"
                    "m.__gc = 'mine'\n"
                    "gc_raw = rawget(m, '__gc')\n"
                    "extra_raw = rawget(m, 'extra')\n"
                    "same_mt = getmetatable(m) == getmetatable(m[0])\n"
                    "cos0 = m:Cos(0)\n"
                    "m = nil"));
    EXPECT_EQ(Global("kinds"), "functionfunctionfunction");
    EXPECT_EQ(Global("is_table"), "table");
    EXPECT_EQ(Global("ud"), "userdata");
    EXPECT_EQ(Global("missing"), "nil");
    // rawget bypasses the metatable, so 5 + 1 = 6 shows that the assigned value lives in the
    // object's own table.
    EXPECT_EQ(Number("extra_raw"), 6.0);
    // Assigning __gc from a script lands in the object's table as an ordinary value too.
    EXPECT_EQ(Global("gc_raw"), "mine");
    EXPECT_EQ(Global("same_mt"), "boolean");
    EXPECT_EQ(Number("cos0"), 1.0);
    const auto lines = TakeLog();
    // The constructor logs the interpreter's address as a decimal number; one object made gives
    // exactly one line.
    EXPECT_EQ(CountLogged(lines, "zeLuaMath > constructor L: " +
                                     std::to_string(reinterpret_cast<intptr_t>(L))),
              1);
}

TEST_F(Luna, OnlyObjectsMadeByScriptsAreCollected)
{
    // A native object handed over twice: two tables, one object, never
    // deleted by the interpreter.
    zeLuaP5 native(L);
    // Leaves the new object table on the stack, where lua_setglobal takes it off again. Since
    // native lives on the C++ stack, both globals must be dropped before the test returns, or
    // scripts could reach a dead object.
    zeLuna<zeLuaP5>::createFromExisting(L, &native);
    lua_setglobal(L, "a");
    zeLuna<zeLuaP5>::createFromExisting(L, &native);
    lua_setglobal(L, "b");
    EXPECT_TRUE(native.m_bExisting);
    ASSERT_TRUE(Run("distinct = a ~= b\n"
                    "a:stroke(0.5, 0.25)\n"
                    "b:colorMode(1)"));
    // The stroke was set through a and the colour mode through b, yet both arrive in native. With
    // two arguments the first goes to component 0 and the second to component 3, the alpha.
    EXPECT_EQ(native.GetStrokeColor()[0], 0.5f);
    EXPECT_EQ(native.GetStrokeColor()[3], 0.25f);
    EXPECT_EQ(native.GetColorMode(), 1);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(Run("a = nil; b = nil; collectgarbage(); collectgarbage()"));
    // Deleting an object prints a line, so empty output means the collector left native alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(native.GetColorMode(), 1);

    // A script's own object is deleted when collected, with one line.
    ASSERT_TRUE(Run("own = zeLuaP5(); own:fill(0.2)"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Run("own = nil; collectgarbage(); collectgarbage()"));
    // Comparing the whole output also shows that the second collection does not delete the object
    // again.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cleaning up a zeLuaP5.\n");
}

TEST_F(Luna, MisusedMethodsRaiseErrorsInTheScript)
{
    // Every misuse ends as a Lua error caught by the script; nothing reaches
    // a native object of the wrong class or one already deleted.
    ASSERT_TRUE(Run("local m = zeLuaMath()\n"
                    "local p = zeLuaP5()\n"
                    "local results = {}\n"
                    "local function try(f) local ok, e = pcall(f); results[#results + 1] = "
                    "ok and 'ok' or tostring(e) end\n"
                    "try(function() return m.Cos(0) end)\n"
                    "try(function() return m.Cos({}) end)\n"
                    "try(function() return m.Cos(p) end)\n"
                    "try(function() local t = {}; t[0] = p[0]; return m.Cos(t) end)\n"
                    "try(function() return p.PPI(m) end)\n"
                    "try(function() getmetatable(m[0]).__newindex(m[0], 'x', 1) end)\n"
                    "local ud = p[0]\n"
                    "getmetatable(ud).__gc(ud)\n"
                    "getmetatable(ud).__gc(ud)\n"
                    "try(function() return p:PPI() end)\n"
                    "try(function() return getmetatable(m).__gc(m) end)\n"
                    "outcome = table.concat(results, '|')\n"
                    "count = #results"));
    const std::string outcome = Global("outcome");
    // Eight calls go through try. The two finaliser calls made by hand do not, so an error from
    // the repeated one would fail the whole script. After them p:PPI() must be refused, as its
    // object is gone.
    EXPECT_EQ(Number("count"), 8.0);
    EXPECT_EQ(outcome.find("ok"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("zeLuaMath: a method was called without its object"), std::string::npos)
        << outcome;
    EXPECT_NE(outcome.find("zeLuaP5: a method was called without its object"), std::string::npos)
        << outcome;
    // m and p were locals of the finished script, so they are collected here, including the
    // userdata whose finaliser has already been run by hand.
    ASSERT_TRUE(Run("collectgarbage(); collectgarbage()"));
}

TEST_F(Luna, MathMethodsFollowTheMathFunctions)
{
    const double pi = 3.14159265358979323846;
    // Arguments outside [-1, 1] are clamped for ACos and ASin, so ACos(2) is acos(1) = 0. A
    // missing or non-numeric argument counts as 0, hence Cos({}) = 1, while the string '16'
    // converts to a number. ATan2 takes y first: (1, -1) lies in the second quadrant, 3 * pi / 4.
    const struct
    {
        const char* call;
        double expected;
    } cases[] = {
        {"ACos(2)", 0.0},      {"ACos(-2)", pi},     {"ASin(2)", pi / 2},
        {"ASin(-2)", -pi / 2}, {"ATan(1)", pi / 4},  {"ATan2(1, -1)", 3 * pi / 4},
        {"Ceil(1.2)", 2.0},    {"Cos()", 1.0},       {"Cos({})", 1.0},
        {"Exp(0)", 1.0},       {"FAbs(-3)", 3.0},    {"Floor(-1.5)", -2.0},
        {"FMod(7, 3)", 1.0},   {"InvSqrt(4)", 0.5},  {"Log(1)", 0.0},
        {"Log2(8)", 3.0},      {"Log10(1000)", 3.0}, {"Pow(2, 10)", 1024.0},
        {"Sin(0)", 0.0},       {"Sqr(-3)", 9.0},     {"Sqrt('16')", 4.0},
        {"Tan(0)", 0.0},
    };
    ASSERT_TRUE(Run("mathobj = zeLuaMath()"));
    for (const auto& c : cases)
    {
        // Stops at a failing call, since result would otherwise still hold the previous case's
        // value.
        ASSERT_TRUE(Run(std::string("result = mathobj:") + c.call)) << c.call;
        EXPECT_NEAR(Number("result"), c.expected, 1e-12) << c.call;
    }
    ASSERT_TRUE(Run("mathobj = nil"));
}

// Seed 0 draws the next value of the running sequence, and another seed restarts it, so equal
// seeds give equal values. Seeds are cut to an integer and its low 32 bits: 7.9 acts as 7, and
// 2^32 + 7 = 4294967303 also as 7. The range checks accept both end points.
TEST_F(Luna, RandomValuesStayInRangeAndFollowTheirSeeds)
{
    ASSERT_TRUE(Run("local m = zeLuaMath()\n"
                    "bad = 0\n"
                    "for i = 1, 2000 do\n"
                    "  local u = m:UnitRandom(0)\n"
                    "  local s = m:SymmetricRandom(0)\n"
                    "  local v = m:IntervalRandom(10, 20, 0)\n"
                    "  if u < 0 or u > 1 or s < -1 or s > 1 or v < 10 or v > 20 then bad = bad + 1 "
                    "end\n"
                    "end\n"
                    "same = m:UnitRandom(77) == m:UnitRandom(77)\n"
                    "low32 = m:UnitRandom(2^32 + 7) == m:UnitRandom(7)\n"
                    "truncated = m:SymmetricRandom(7.9) == m:SymmetricRandom(7)\n"
                    "interval_seeded = m:IntervalRandom(10, 20, 5) == m:IntervalRandom(10, 20, 5)\n"
                    "local a = m:UnitRandom(3)\n"
                    "local b = m:UnitRandom(0)\n"
                    "continues = a ~= b"));
    EXPECT_EQ(Number("bad"), 0.0);
    lua_getglobal(L, "same");
    lua_getglobal(L, "low32");
    lua_getglobal(L, "truncated");
    lua_getglobal(L, "interval_seeded");
    lua_getglobal(L, "continues");
    // Index -5 is same, the first one pushed, and -1 is continues; the index printed on failure
    // tells which check it was.
    for (int i = -5; i <= -1; i++)
        EXPECT_TRUE(lua_toboolean(L, i)) << i;
    lua_pop(L, 5);
}

} // namespace
