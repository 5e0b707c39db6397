// The methods every object offers its Lua script, exercised by real scripts
// on an object loaded from a real configuration in a temporary data folder:
// a script file loaded once whose hooks run every frame and call the object's
// methods, failing hooks, the data of inlets of every kind, and the methods
// that find nothing to work on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "math/zeVector.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeScript.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::CountLogged;
using zetest::D;
using zetest::Param;
using zetest::TakeLog;

// Builds one value entry holding a name and a type; entries joined with + make one parameter that
// declares several inlets.
std::string Inlet(const std::string& name, const std::string& type)
{
    return zetest::Val({name, type});
}

// The object's configuration: declared inlets of several kinds, its script
// and a parameter "speed" with three values; two preconfigs.
std::string ShowConfig(const std::string& script)
{
    // The tests look these names up again, so they must stay as spelled. The order of the speed
    // values matters too: a parameter's current value is an index, so 0 stands for 7, 1 for 8 and
    // 2 for 9.
    const std::string params =
        Param("inlet", "INLET",
              Inlet("in_f", "FLOAT") + Inlet("in_v3", "VECTOR3F") + Inlet("in_midi", "MIDI") +
                  Inlet("in_ptr", "POINTER") + Inlet("in_txt", "TEXT") +
                  Inlet("in_msgs", "MESSAGES") + Inlet("in_msg", "MESSAGE") +
                  Inlet("FEATURETRACKER", "POINTER")) +
        Param("outlet", "OUTLET", "<VAL>" + D("INVALID") + "</VAL>") +
        Param("script", "SCRIPT", "<VAL>" + D(script) + "</VAL>") +
        Param("speed", "NUM",
              "<VAL>" + D("7", "NUM") + "</VAL><VAL>" + D("8", "NUM") + "</VAL><VAL>" +
                  D("9", "NUM") + "</VAL>");
    // The numbers are value indexes, not values: "low" selects index 0 (7) and "high" index 2 (9).
    // Preconfigs count from 0, so SetPreconf(1) in the last test means "high".
    return zetest::ConfigFile("show", params,
                              "<PRE name=\"low\"><P name=\"speed\">0</P></PRE>"
                              "<PRE name=\"high\"><P name=\"speed\">2</P></PRE>");
}

// Answers the data folder only: no math manager and no screen.
class DataPathOnly : public zeObjectServices
{
public:
    explicit DataPathOnly(const std::string& data) : m_Data(data.c_str()) {}
    bool GetDataPath(zeText0& path) override
    {
        path = m_Data;
        return true;
    }
    zeText0 m_Data;
};

// The object under test. Its config name must equal the name Load passes to WriteConfig, and its
// name "show" is the start of the log lines the tests count.
class ShowObject : public zeZelvanObject
{
public:
    ShowObject()
    {
        SetName("show");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("show");
        SetConfigName("show");
        SetId(3);
    }
    // Connectors are created only when the base Init succeeded; Load asserts on the combined
    // result.
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }
    zeInlet* InletNamed(const char* name) { return GetInlets().Get(GetInletIndex(name)); }
};

// Shared setup of the tests. Load has to come first in a test: object is empty until then, and
// Frame, Lua and Results all dereference it. Results passes its answer through the Lua global
// "probe", which Global reads back.
class ObjectScript : public ::testing::Test, protected zetest::TempDataFolder
{
protected:
    // Loads the object with the given script name and script text.
    void Load(const std::string& scriptText, const std::string& scriptName = "scripts/show.lua")
    {
        std::filesystem::create_directories(data + "/scripts");
        // The configuration must be on disk before Init, which needs it for the connectors. The
        // script text is read later, in the first ScriptExeRun.
        WriteConfig("show", ShowConfig(scriptName));
        zetest::WriteFile(data + "/" + scriptName, scriptText);
        object = std::make_unique<ShowObject>();
        // Set before Init because this is what answers the data folder in which the configuration
        // lies.
        object->SetResourceManager(&folder);
        // An ASSERT macro returns without a value from the function it stands in, so Load has to
        // stay void.
        ASSERT_TRUE(object->Init());
        // Throws away what loading logged, so that the tests count the lines of their own steps.
        TakeLog();
    }

    // One frame: Update first, then ScriptExeRun. The order shows in the counts: the script is not
    // loaded yet at the first Update, so four frames give four Run calls but three Update calls.
    void Frame()
    {
        object->Update(&events);
        object->ScriptExeRun();
    }

    // Runs a Lua text with the object's table as "this".
    bool Lua(const std::string& text)
    {
        // CompileBuffer gets unsigned bytes and their length; the string's terminating zero is not
        // part of it.
        std::vector<unsigned char> bytes(text.begin(), text.end());
        return object->CompileBuffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }

    // Every result of the Lua expression list, as texts joined by ",".
    std::string Results(const std::string& call)
    {
        // select('#') counts nil results as well, which the length of a table with holes would not
        // do reliably. Two results 1 and nil give "1,nil", a single nil gives "nil" and no result
        // at all gives "", so the tests can tell a method that returns nothing from one that
        // returns nil.
        EXPECT_TRUE(Lua("local function pack(...) return {n = select('#', ...), ...} end\n"
                        "local r = pack(" +
                        call +
                        ")\n"
                        "local t = {}\n"
                        "for i = 1, r.n do t[i] = tostring(r[i]) end\n"
                        "probe = table.concat(t, ',')"))
            << call;
        return Global("probe");
    }

    static std::string Global(const char* name)
    {
        // lua_isstring is also true for numbers, so a number comes back as its Lua text. The
        // conversion changes the copy on the stack, not the global. Values that are neither text,
        // number nor nil give their type's name, such as "table".
        lua_State* L = zeScript::mvm();
        lua_getglobal(L, name);
        std::string v = lua_isstring(L, -1) ? lua_tostring(L, -1)
                        : lua_isnil(L, -1)  ? "nil"
                                            : lua_typename(L, lua_type(L, -1));
        // Popped only after v has copied the text: Lua's pointer is guaranteed only while the
        // value is on the stack.
        lua_pop(L, 1);
        return v;
    }

    // The base class TempDataFolder is constructed before the members, so data is already filled
    // in here.
    DataPathOnly folder{data};
    zeEventList events;
    // Declared last and therefore destroyed first, while the folder and event list it was given
    // still exist.
    std::unique_ptr<ShowObject> object;
};

} // namespace

TEST_F(ObjectScript, ScriptFileRunsEveryFrameAndDrivesTheObject)
{
    // Counters start from nil, hence the "or 0". Init looks up the index that Run then uses, and
    // Run moves the speed one value on, wrapping at the number of values.
    Load("speedIndex = -1\n"
         "function this:Init()\n"
         "  inits = (inits or 0) + 1\n"
         "  speedIndex = self:GetParamIndex('speed')\n"
         "  self:PushDebugString('init speed at ' .. speedIndex)\n"
         "end\n"
         "function this:Run()\n"
         "  runs = (runs or 0) + 1\n"
         "  local n = self:GetValuesCount(speedIndex)\n"
         "  self:SetCurrentValue(speedIndex, (self:GetCurrentValue(speedIndex) + 1) % n)\n"
         "  local f = self:GetInletIndex('in_f')\n"
         "  self:SetInletData(f, runs * 0.5)\n"
         "  lastF = self:GetInletData(f)\n"
         "end\n"
         "function this:Update() updates = (updates or 0) + 1 end\n"
         "function this:Finish() finishes = (finishes or 0) + 1 end\n");
    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    int speed = object->GetConfig().GetParamIndex("speed");
    ASSERT_GE(speed, 0);

    // The speed index goes 0, 1, 2, 0, 1 over these four frames, and the last value written to
    // in_f is 4 * 0.5 = 2.
    for (int frame = 1; frame <= 4; ++frame)
        Frame();

    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "show script loading : " + data + "/scripts/show.lua"), 1);
    EXPECT_EQ(CountLogged(log, "show script loaded : "), 1);
    EXPECT_EQ(CountLogged(log, "init speed at " + std::to_string(speed)), 1);
    EXPECT_EQ(Global("inits"), "1");
    EXPECT_EQ(Global("runs"), "4");
    // The script is loaded in the first frame's ScriptExeRun, after its Update.
    EXPECT_EQ(Global("updates"), "3");
    EXPECT_EQ(Global("lastF"), "2");
    EXPECT_EQ(object->GetConfig().GetParam(speed).GetIndexValue(), 4 % 3);
    zeInlet* f = object->InletNamed("in_f");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Updated());
    // The inlet is declared FLOAT, but a write from Lua turns its datum into a double.
    EXPECT_EQ(f->GetInternalData()->Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(f->GetInternalData()->Double(), 2.0);
    EXPECT_EQ(lua_gettop(L), top);

    // Finished, then destroyed: the script's Finish runs once.
    object->Finish();
    // The Lua state belongs to zeScript, not to the object, so globals and stack can still be read
    // after this.
    object.reset();
    EXPECT_EQ(Global("finishes"), "1");
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ObjectScript, FailingHooksAreLoggedAndKeepTheStackFlat)
{
    // The error must stay on the second line of this text: the expected message contains ":2: bad
    // frame".
    Load("function this:Run()\n"
         "  error('bad frame')\n"
         "end\n"
         "function this:Update() return 3, 'broken' end\n"
         "function this:Draw() return 0, 'fine' end\n"
         "function this:draw() return 3, 'ignored' end\n");
    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    // What the failing frames print is captured and discarded; the checks read the log instead.
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 200; ++frame)
        Frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lua_gettop(L), top);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "Error! LUA_ERRRUN"), 200);
    EXPECT_EQ(CountLogged(log, "Error! LUA Error: " + data + "/scripts/show.lua:2: bad frame"),
              200);

    // A hook's returned error code and text are logged for the hooks only.
    struct Case
    {
        const char* hook;
        bool logged;
    };
    // Draw returns code 0, which is no error; draw returns 3, but under a name that is not a
    // hook's. Neither may log.
    for (const Case& c : {Case{"Update", true}, Case{"Draw", false}, Case{"draw", false}})
    {
        lua_pushstring(L, "below"); // results are read from the top
        ASSERT_TRUE(object->SelectScriptFunction(c.hook));
        ASSERT_TRUE(object->RunSelectedFunction(2));
        // Removes the "below" marker. The function's two results are gone by then, which the stack
        // check after the loop confirms.
        lua_pop(L, 1);
        log = TakeLog();
        EXPECT_EQ(CountLogged(log, "Error! show function:Update >> lua script returned error "
                                   "code: 3 >> broken"),
                  c.logged ? 1 : 0)
            << c.hook;
        // The text searched above names Update in all three cases, so this count is what catches
        // an error logged under another hook's name.
        EXPECT_EQ(log.size(), c.logged ? 1u : 0u) << c.hook;
    }
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ObjectScript, InletDataOfEveryKind)
{
    Load("");
    // The inlet will point at this vector, not copy it: setting 4, 5.5, 6 from Lua changes v3
    // itself, as checked further down.
    zeVector3<double> v3(1.5, 2, 3);
    zeDatas first;
    first.Add(zeData(0.25f));
    first.Add(zeData(zeText0("word")));
    zeDatas second;
    second.Add(zeData(5));
    zeDataMessages messages;
    messages.Add(first);
    messages.Add(second);
    zeDataMessages none;
    int word = 42;

    struct Get
    {
        std::string call;
        std::string expected;
    };
    auto index = [&](const char* name) { return std::to_string(object->GetInletIndex(name)); };
    // Before anything is set, each kind answers with its own text. "speed" is a parameter that can
    // be read as an inlet too and gives its current value, 7. Inlet names are case sensitive, so
    // 'IN_F' is not found.
    const std::vector<Get> gets = {
        {"this:GetInletData(-1)", "invalid"},
        {"this:GetInletData(999)", "invalid"},
        {"this:GetInletData(" + index("in_v3") + ")", "inlet data not updated"},
        {"this:GetInletData(" + index("in_midi") + ")", "ZE_DATA_NUMBER_MIDI"},
        {"this:GetInletData(" + index("in_ptr") + ")", "ZE_DATA_POINTER"},
        {"this:GetInletData(" + index("speed") + ")", "7"},
        {"this:GetInletData(" + index("in_msgs") + ")", "NO MESSAGES"},
        {"this:GetInletData(" + index("in_msg") + ")", "NO MESSAGE"},
        {"this:GetInletIndex('IN_F')", "-1"},
    };
    for (const Get& g : gets)
        EXPECT_EQ(Results(g.call), g.expected) << g.call;
    EXPECT_EQ(CountLogged(TakeLog(), "zeZelvanObject::luaGetInletData() > ZE_DATA_MESSAGE"), 1);

    object->InletNamed("in_v3")->GetInternalData()->SetVector(&v3);
    object->InletNamed("in_msgs")->GetInternalData()->SetMessages(&messages);
    EXPECT_EQ(Results("this:GetInletData(" + index("in_v3") + ")"), "1.5,2,3");
    // Messages arrive as a table of tables, both counted from 1, with texts and numbers keeping
    // their Lua types. 0.25 is exact in a float, so it prints unchanged.
    ASSERT_TRUE(Lua("local m = this:GetInletData(" + index("in_msgs") +
                    ")\n"
                    "probe = #m .. ':' .. m[1][1] .. ',' .. m[1][2] .. ';' .. m[2][1] .. "
                    "':' .. type(m[1][1]) .. type(m[2][1])"));
    EXPECT_EQ(Global("probe"), "2:0.25,word;5:numberstring");
    // A list that is set but empty reads the same as no list.
    object->InletNamed("in_msgs")->GetInternalData()->SetMessages(&none);
    EXPECT_EQ(Results("this:GetInletData(" + index("in_msgs") + ")"), "NO MESSAGES");

    // Setting: the results, the datum afterwards and the updated flag.
    struct Set
    {
        const char* inlet;
        std::string args;
        std::string results;
    };
    // 300.9 is cut to 300 for MIDI. The pointer's refusal is one joined text, not two results, or
    // a comma would stand between them.
    const Set sets[] = {
        {"in_f", "0.25", ""},
        {"in_v3", "4, 5.5, 6", ""},
        {"in_txt", "'hello'", ""},
        {"in_midi", "300.9", ""},
        {"in_ptr", "1", "data type invalidZE_DATA_POINTER"},
        {"in_msgs", "1", ""},
    };
    for (const Set& s : sets)
    {
        zeInlet* inlet = object->InletNamed(s.inlet);
        ASSERT_NE(inlet, nullptr) << s.inlet;
        // Clears the flag so that the check below sees this call alone. The flag is expected even
        // for the pointer inlet, whose value was refused.
        inlet->Update(false);
        EXPECT_EQ(Results("this:SetInletData(" + index(s.inlet) + ", " + s.args + ")"), s.results)
            << s.inlet;
        EXPECT_TRUE(inlet->Updated()) << s.inlet;
    }
    zeData* f = object->InletNamed("in_f")->GetInternalData();
    EXPECT_EQ(f->Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(f->Double(), 0.25);
    EXPECT_DOUBLE_EQ(v3.X(), 4.0);
    EXPECT_DOUBLE_EQ(v3.Y(), 5.5);
    EXPECT_DOUBLE_EQ(v3.Z(), 6.0);
    EXPECT_STREQ(object->InletNamed("in_txt")->GetInternalData()->Text(), "hello");
    EXPECT_EQ(object->InletNamed("in_midi")->GetInternalData()->Long(), 300);
    EXPECT_EQ(Results("this:SetInletData(-1, 1)"), "invalid");
    EXPECT_EQ(messages.Count(), 2u);

    // A pointer inlet that holds something other than tracking data is never
    // read as tracking data.
    zeInlet* tracker = object->InletNamed("FEATURETRACKER");
    tracker->GetInternalData()->SetPointer(&word, sizeof(word));
    // Marked as updated so that the -1 below cannot come from an inlet without new data.
    tracker->Update(true);
    EXPECT_EQ(Results("this:GetTrackerFeaturesCount(this:GetTrackerSystemData())"), "-1");
    EXPECT_EQ(word, 42);
}

TEST_F(ObjectScript, MethodsThatFindNothing)
{
    Load("");
    lua_State* L = zeScript::mvm();
    int top = lua_gettop(L);
    std::string tracker = std::to_string(object->GetInletIndex("FEATURETRACKER"));
    ASSERT_NE(tracker, "-1");

    struct Case
    {
        std::string call;
        std::string expected;
    };
    // With no tracking data the getters still return their full number of results, so a script can
    // unpack them: seven zeros for a feature, five values for a history record, the last being -1.
    // For the out-of-range parameter 999 the expected value is asked of the configuration itself.
    const std::vector<Case> cases = {
        {"this:GetTuioCursorCount()", ""},
        {"this:GetTuioObject()", ""},
        {"this:GetResourceManager()", "nil"},
        {"this:GetTrackerSystemData()", tracker},
        {"this:GetTrackerFeaturesCount(" + tracker + ")", "-1"},
        {"this:GetTrackerValidFeatures(" + tracker + ")", "0"},
        {"this:GetTrackerFeature(" + tracker + ", 0)", "0,0,0,0,0,0,0"},
        {"this:GetTrackerVariance(99)", "0,0,0"},
        {"this:GetTrackerBarycenter(-1)", "0,0"},
        {"this:GetTrackerAcceleration(" + tracker + ")", "0,0,0"},
        {"this:GetTrackerVelocity(" + tracker + ")", "0,0,0"},
        {"this:GetTrackerZone(" + tracker + ", 3)", "0"},
        {"this:GetTrackerHistory(" + tracker + ")", "0"},
        {"this:StartTrackerHistory(" + tracker + ", 1000, 33)", ""},
        {"this:StopTrackerHistory(" + tracker + ")", ""},
        {"this:GetHistoryRecord(" + tracker + ", -1)", "0,0,0,0,-1"},
        {"this:GetHistoryBarycenter(" + tracker + ", 0)", "0,0,0,0,0,0"},
        {"this:GetHistoryBounding(" + tracker + ", 0)", "0,0,0,0,0,0"},
        {"this:GetHistoryAverage(" + tracker + ", 0)", "0,0,0"},
        {"this:GetHistoryMinMax(" + tracker + ", 0)", "0,0,0,0"},
        {"this:GetCurrentValue(999)",
         std::to_string(object->GetConfig().GetParam(999).GetIndexValue())},
        {"this:GetParamIndex('nothing')", "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Results(c.call), c.expected) << c.call;
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(
        CountLogged(log, "Error! luaGetHistoryRecord:: no tracker index or inlet not updated"), 1);

    // Logging.
    ASSERT_TRUE(Lua("this:PushDebugString(true) this:PushDebugString(12) "
                    "this:PushDebugString(nil) this:PushDebugString('text')"));
    // nil is logged as an empty line, not skipped.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"true", "12", "", "text"}));

    // Preconfigs select parameter values.
    int speed = object->GetConfig().GetParamIndex("speed");
    EXPECT_EQ(Results("this:SetPreconf(1)"), "");
    EXPECT_EQ(Results("this:GetPreconf(), this:GetCurrentValue(" + std::to_string(speed) + ")"),
              "1,2");
    // There are two preconfigs, so 7 is out of range and the selection stays at 1.
    EXPECT_EQ(Results("this:SetPreconf(7)"), "");
    EXPECT_EQ(Results("this:GetPreconf()"), "1");

    // A number that no level knows is logged by the root and gives nothing.
    EXPECT_EQ(object->ScriptCalling(zeScript::mvm(), 37), 0);
    // 37 less the method base of 1 gives 36, the first offset past the 36 methods numbered from 0.
    // A new script method shifts these numbers.
    EXPECT_EQ(CountLogged(TakeLog(), "Error! zeZelvanObject::ScriptCalling > not a valid index "
                                     "(iFunctionNumber - m_iMethodBase) 36"),
              1);
    EXPECT_EQ(object->methods(), 36);
    EXPECT_EQ(lua_gettop(L), top);
}
