// The object base: identity records, objects loaded from real configuration
// files in a temporary data folder, the frame's data flow between two objects
// over a real event list, and the object's script hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeZelvanObject.h"
#include "objects/zeZobDefinition.h"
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
using zetest::Val;

// The configuration file of a "testfx" object.
std::string Config(const std::string& params)
{
    return zetest::ConfigFile("testfx", params);
}

// ---- A plug-in-like object ------------------------------------------------------------

// An effect-like object declaring one parameter of its own.
class TestEffect : public zeZelvanObject
{
public:
    // The label is what connections use to address the object, while the config name selects the
    // file that Init reads. They are separate arguments so a test can load one file under several
    // labels.
    TestEffect(const char* label, const char* config, int id)
    {
        SetName("testfx");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName(label);
        SetConfigName(config);
        SetId(id);
    }
    // Extends the base definition rather than replacing it, so parameters such as "inlet",
    // "outlet" and "script" stay defined beside "speed". The pointer the base returns is the one
    // extended and handed back.
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        definition = zeZelvanObject::GetDefinition(definition);
        definition->Add("speed", ZE_PARAM_NUM, 0, zeValue(zeText0("1"), zeText0("NUM")), "");
        return definition;
    }
    // Connectors are built from the loaded configuration, so a failed base Init skips them.
    // Because Init already calls CreateConnectors, a test that calls it again makes the second
    // call.
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }

    // The label is turned into an index and that index is passed on unchecked, so callers should
    // name an inlet that the object has.
    zeInlet* Inlet(const char* name) { return GetInlets().Get(GetInletIndex(name)); }
    zeOutlet* Outlet(const char* name) { return GetOutlets().Get(GetOutletIndex(name)); }
};

// What the console does once every object is loaded: connection labels
// become ids.
void Resolve(std::vector<TestEffect*> objects)
{
    // Compares the destination label of each connection with the label of each object given. There
    // is no break, so with duplicate labels the last match would win. A label that matches nobody
    // leaves the connection's ids untouched, which is how "nowhere" keeps its -1.
    for (TestEffect* from : objects)
        for (unsigned o = 0; o < from->GetOutlets().Count(); o++)
        {
            zeConnections& cs = from->GetOutlets().Get(static_cast<int>(o))->GetConnections();
            for (unsigned c = 0; c < cs.Count(); c++)
                for (TestEffect* to : objects)
                    if (to->GetLabelName() ==
                        cs.Get(static_cast<int>(c))->GetDestinationZelvanLabelName())
                    {
                        zeConnection* connection = cs.Get(static_cast<int>(c));
                        connection->SetDestinationZelvanId(to->GetId());
                        // The inlet's index doubles as its connector id, which holds because ids
                        // equal positions in the inlet list; InletNames checks that. The
                        // destination must already have its inlets when this runs.
                        connection->SetDestinationConnectorId(
                            to->GetInletIndex(connection->GetDestinationConnectorLabelName()));
                    }
        }
}

int CountMessages(zeEventList& events)
{
    // The walk below follows the raw next pointers, so the lock is held until the function
    // returns.
    zeEventListLock lock(&events);
    int n = 0;
    for (zeEvent* e = events.m_pFirst; e != nullptr; e = e->m_pNext)
        n += e->IsMessage() ? 1 : 0;
    return n;
}

// Two objects: "src" (id 5) sends "out" to "dst" (id 7) and its parameter
// "speed" to dst's "speed"; dst declares the inlet "in_x".
class TwoObjects : public ::testing::Test, protected zetest::TempDataFolder
{
protected:
    void SetUp() override
    {
        // The files have to exist before Init reads them. The objects are members and already
        // constructed by now, but their constructors only store names. In "pair" the texts after
        // the type are read in twos: "dst" with "in_x", then "nowhere" with no inlet name.
        WriteConfig(
            "src",
            Config(Param("inlet", "INLET", Val({"speed", "NUM"}) + Val({"trigger", "FLOAT"})) +
                   Param("outlet", "OUTLET",
                         Val({"out", "FLOAT", "dst", "in_x"}) +
                             Val({"speed", "NUM", "dst", "speed"}) +
                             Val({"pair", "INT", "dst", "in_x", "nowhere"})) +
                   Param("script", "SCRIPT", Val({"INVALID"})) +
                   Param("speed", "NUM",
                         "<VAL>" + D("7", "NUM") + "</VAL><VAL>" + D("9", "NUM") + "</VAL>") +
                   Param("alpha", "ALPHA", "<VAL>" + D("0.5*2", "FUNCTION") + "</VAL>")));
        // This file has no "outlet" parameter on purpose: dst only receives, and the missing
        // parameter shows up at the end of its inlet list.
        WriteConfig("dst", Config(Param("inlet", "INLET", Val({"in_x", "FLOAT"})) +
                                  Param("script", "SCRIPT", Val({"INVALID"})) +
                                  Param("speed", "NUM", "<VAL>" + D("1", "NUM") + "</VAL>")));
        // Init fails without a resource manager, so both objects get one before Load can be
        // called.
        src.SetResourceManager(&resources);
        dst.SetResourceManager(&resources);
        // Drops whatever was logged during setup, so that the counts in a test concern its own
        // calls.
        TakeLog();
    }

    // A failed ASSERT here ends Load, not the test that called it; the test goes on with objects
    // that are not fully loaded.
    void Load()
    {
        ASSERT_TRUE(src.Init());
        ASSERT_TRUE(dst.Init());
        // Resolving comes after both Inits because it looks up inlet indexes in the destination,
        // and those inlets are made by Init.
        Resolve({&src, &dst});
    }

    // Declared before the objects so that it is destroyed after them, as they hold a pointer to
    // it. The 800 by 600 size is what the built-in screen inlets are expected to report.
    zetest::TestServices resources{data, 800.0, 600.0};
    TestEffect src{"src", "src", 5};
    TestEffect dst{"dst", "dst", 7};
    zeEventList events;
};

std::vector<std::string> InletNames(zeZelvanObject& object)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < object.GetInlets().Count(); i++)
    {
        zeInlet* inlet = object.GetInlets().Get(static_cast<int>(i));
        // Position and id must agree, since Resolve stores an index as the destination's connector
        // id.
        EXPECT_EQ(inlet->GetConnectorId(), static_cast<int>(i));
        names.push_back(static_cast<const char*>(inlet->GetConnectorLabelName()));
    }
    return names;
}

} // namespace

// ---- Identity and state -------------------------------------------------------------------

TEST(ZobDefinition, KindTextsStateAndJSON)
{
    // The match is exact and case-sensitive: "effect" is known, "Effect" is not. It is also not
    // the inverse of GetTypeToName, which gives "devices" for the I/O device kind although that
    // text is not accepted here.
    struct Case
    {
        const char* text;
        zeZelvanObjectType type;
    } cases[] = {{"effect", ZE_ZOB_EFFECT},     {"zeConsole", ZE_ZOB_CONSOLE},
                 {"iodevice", ZE_ZOB_IODEVICE}, {"devices", ZE_ZOB_UNDEFINED},
                 {"Effect", ZE_ZOB_UNDEFINED},  {"zeMasterEffect", ZE_ZOB_MASTEREFFECT},
                 {"resource", ZE_ZOB_RESOURCE}, {"", ZE_ZOB_UNDEFINED}};
    for (const Case& c : cases)
        EXPECT_EQ(zeGetStrType(c.text), c.type) << c.text;
    EXPECT_STREQ(zeZobDefinition::GetTypeToName(ZE_ZOB_IODEVICE), "devices");
    EXPECT_STREQ(zeZobDefinition::GetTypeToName(static_cast<zeZelvanObjectType>(7)), "undefined");
    EXPECT_STREQ(zeZobDefinition::GetTypeToClass(ZE_ZOB_UNDEFINED), "ZOB class undefined");
    EXPECT_STREQ(zeZobDefinition::GetTypeToClass(ZE_ZOB_PREEFFECT), "zePreEffect");

    zeZobState state;
    // A flag that was never set prints as -1, distinct from an explicit 0 or 1.
    EXPECT_STREQ(state.ToJSON(), "{'activated': -1,'selected': -1}");
    state.Activate();
    state.Select();
    state.Unselect();
    EXPECT_TRUE(state.Activated());
    EXPECT_FALSE(state.Selected());

    zeZobDefinition def("blur", "blur1", ZE_ZOB_EFFECT, "Blur", 3, zeZobIndex(2, 1));
    EXPECT_TRUE(def.IsValid());
    EXPECT_FALSE(zeZobDefinition().IsValid());
    EXPECT_STREQ(def.ToJSON(),
                 "{'zelvanid': '3','name': 'blur','labelname': 'Blur','configname': 'blur1',"
                 "'type': 'zeEffect','console_param_index': '2','console_value_index': '1',"
                 "'description': '','zelvanfatherid': '-1','fatherlabelname': '','activate': '1',"
                 "'key': ''}");
    // Copies and assignments leave descriptions behind.
    def.SetDescription("a blur");
    zeZobDefinition copy(def);
    EXPECT_STREQ(copy.GetDescription(), "");
    zeZobDefinition target;
    target.SetDescription("kept");
    target = def;
    EXPECT_STREQ(target.GetDescription(), "kept");
    EXPECT_STREQ(target.GetLabelName(), "Blur");
    EXPECT_EQ(target.GetZobIndex().GetParamIndex(), 2);
}

TEST(ZelvanObject, StateAndJSONWithoutConfiguration)
{
    TestEffect object("fx", "fx", 4);
    object.Activate();
    EXPECT_TRUE(object.Activated());
    // Selected reads false although the flag was never set: the JSON below still shows it as -1.
    EXPECT_FALSE(object.Selected());
    // The state's 'activated' is 1 while the definition's 'activate' stays 0, so activating the
    // object does not touch its definition.
    EXPECT_STREQ(object.ToJSON(),
                 "{'objectstate': {'activated': 1,'selected': -1},'objecttypeid': '-1',"
                 "'objectdefinition': {'zelvanid': '4','name': 'testfx','labelname': 'fx',"
                 "'configname': 'fx','type': 'zeEffect','console_param_index': '-1',"
                 "'console_value_index': '-1','description': '','zelvanfatherid': '-1',"
                 "'fatherlabelname': '','activate': '0','key': ''}}");
    // The type id follows the object's name: "testfx" gave -1 above, and "effect" gives 0.
    object.SetName("effect");
    EXPECT_NE(std::string(object.ToJSON()).find("'objecttypeid': '0'"), std::string::npos);
}

// ---- Loading -----------------------------------------------------------------------------

TEST_F(TwoObjects, LoadsInletsOutletsAndConnectionsFromTheirFiles)
{
    Load();
    // Built-in inlets, the declared "trigger" ("speed" names a parameter),
    // then one per parameter in the file's order.
    EXPECT_EQ(InletNames(src),
              (std::vector<std::string>{"screen_width", "screen_height", "timeabs", "preconfig",
                                        "trigger", "inlet", "outlet", "script", "speed", "alpha"}));
    // "outlet" comes last because dst's file leaves it out: parameters found in the file come
    // first, and a defined one that is missing still gets an inlet afterwards.
    EXPECT_EQ(InletNames(dst),
              (std::vector<std::string>{"screen_width", "screen_height", "timeabs", "preconfig",
                                        "in_x", "inlet", "script", "speed", "outlet"}));
    EXPECT_EQ(src.Inlet("trigger")->GetType(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_EQ(src.Inlet("trigger")->GetZelvanLabelName(), zeText0("src"));
    EXPECT_TRUE(src.Inlet("speed")->IsParameterDependent());
    // A NUM parameter seeds its inlet with the current value.
    EXPECT_EQ(src.Inlet("speed")->GetInternalData()->Long(), 7);

    ASSERT_EQ(src.GetOutlets().Count(), 3u);
    EXPECT_FALSE(src.Outlet("out")->IsParameterDependent());
    EXPECT_TRUE(src.Outlet("speed")->IsParameterDependent());
    // Outlet ids follow the order of declaration: "out" is 0, "speed" 1, "pair" 2.
    EXPECT_EQ(src.Outlet("pair")->GetConnectorId(), 2);
    zeConnections& pair = src.Outlet("pair")->GetConnections();
    ASSERT_EQ(pair.Count(), 2u);
    EXPECT_EQ(pair.Get(0)->GetDestinationZelvanId(), 7);
    EXPECT_EQ(pair.Get(0)->GetDestinationConnectorId(), dst.GetInletIndex("in_x"));
    EXPECT_EQ(pair.Get(1)->GetDestinationZelvanLabelName(), zeText0("nowhere"));
    EXPECT_EQ(pair.Get(1)->GetDestinationConnectorLabelName(), zeText0(""));
    EXPECT_EQ(pair.Get(1)->GetDestinationZelvanId(), -1);

    // Expressions become functions of the math manager.
    zeData& alpha = src.GetConfig().GetParam(zeText0("alpha")).GetValue(0).GetSubValue(0);
    ASSERT_NE(alpha.Fun(), nullptr);
    EXPECT_DOUBLE_EQ(alpha.Eval(), 1.0);

    // A second CreateConnectors is refused; UpdateConnectors keeps the ids.
    EXPECT_FALSE(src.CreateConnectors());
    EXPECT_EQ(CountLogged(TakeLog(), "Calling twice"), 1);
    EXPECT_TRUE(src.UpdateConnectors());
    // Ten is four built-in inlets, the declared "trigger" and five parameters; a rebuild that
    // appended instead of replacing would give more.
    EXPECT_EQ(src.GetInlets().Count(), 10u);
    EXPECT_EQ(src.GetOutlets().Count(), 3u);
}

TEST_F(TwoObjects, InitFailuresAreLogged)
{
    // The config name is a good one, so the absent resource manager is what makes this Init fail.
    TestEffect orphan("orphan", "src", 1);
    EXPECT_FALSE(orphan.Init());
    TestEffect missing("missing", "nothere", 2);
    missing.SetResourceManager(&resources);
    EXPECT_FALSE(missing.Init());
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "zeZelvanObject::Init > ResourceManager undefined"), 1);
    EXPECT_EQ(CountLogged(log, "zeZelvanObject::Init > Config file invalid or not found"), 1);

    // Configuration names outside the data folder are refused before any
    // file is read, even when the file exists.
    zetest::WriteFile(dir / "outside.cfg", zetest::ReadFile(data + "/src.cfg"));
    // Three ways out: a relative path, an absolute path, and one with backslashes, where the first
    // ".." cancels "a" and the second leaves the data folder. The ".cfg" ending is left off
    // because Init adds it.
    for (const std::string& name :
         {std::string("../outside"), dir / "outside", std::string("a\\..\\..\\outside")})
    {
        TestEffect object("o", name.c_str(), 3);
        object.SetResourceManager(&resources);
        EXPECT_FALSE(object.Init()) << name;
        // TakeLog also empties the log, so the expected count is 1 for each name and does not add
        // up over the loop.
        EXPECT_EQ(CountLogged(TakeLog(), "zeZelvanObject::ResolveDataFile > refused"), 1) << name;
    }
    // A folder inside the data folder, written with "\", is fine.
    std::filesystem::create_directories(data + "/fx");
    zetest::WriteFile(data + "/fx/src.cfg", zetest::ReadFile(data + "/src.cfg"));
    TestEffect nested("n", "fx\\src", 4);
    nested.SetResourceManager(&resources);
    EXPECT_TRUE(nested.Init());
}

// ---- The frame ---------------------------------------------------------------------------

TEST_F(TwoObjects, MessageIsSeenOnceWhicheverObjectUpdatesFirstAndDeletedBySender)
{
    Load();
    // When the receiver updates first, it meets a message one frame after it was sent, so the
    // sender must keep it long enough for both orders.
    for (bool senderFirst : {true, false})
    {
        zeEventList list;
        zeInlet* in = dst.Inlet("in_x");
        // Clears a flag left from loading or from the previous pass, which would otherwise be
        // counted as a delivery.
        in->Update(false);
        zeOutlet* out = src.Outlet("out");
        out->GetInternalData()->SetFloat(0.25f);
        // Marks the value as new. The next src.Update sends it and clears the mark, which is why
        // "out" is sent once although the loop runs three frames.
        out->Update(true);

        int seen = 0;
        // With the receiver first, the message sent in frame 0 arrives in frame 1; frame 2 is
        // there to catch a second delivery.
        for (int frame = 0; frame < 3; frame++)
        {
            if (senderFirst)
            {
                src.Update(&list);
                dst.Update(&list);
            }
            else
            {
                dst.Update(&list);
                src.Update(&list);
            }
            if (in->Updated())
            {
                seen++;
                EXPECT_FLOAT_EQ(in->GetInternalData()->Float(), 0.25f);
                // Reset by hand so that a repeated delivery would raise the flag again and push
                // the count to 2.
                in->Update(false);
            }
            // The speed outlet sends every frame while connected; "out" once.
            EXPECT_FALSE(out->Updated());
        }
        EXPECT_EQ(seen, 1) << "sender first: " << senderFirst;
        // Only this frame's messages of the parameter outlet are left.
        src.Update(&list);
        // The sender removes its message of the previous frame before adding a new one, so the
        // count stays at 1 instead of growing.
        EXPECT_EQ(CountMessages(list), 1);
        dst.Update(&list);
        src.Update(&list);
        EXPECT_EQ(CountMessages(list), 1);
    }
    // The built-in inlets follow the screen, the time and the preconfig.
    EXPECT_DOUBLE_EQ(dst.Inlet("screen_width")->GetInternalData()->Double(), 800.0);
    EXPECT_DOUBLE_EQ(dst.Inlet("screen_height")->GetInternalData()->Double(), 600.0);
    EXPECT_EQ(dst.Inlet("preconfig")->GetType(), ZE_DATA_NUMBER_INT);
}

TEST_F(TwoObjects, OutletBoundToParameterKeepsCarryingItsCurrentValue)
{
    Load();
    zeConfig& config = src.GetConfig();
    int speed = config.GetParamIndex("speed");
    src.Update(&events);
    dst.Update(&events);
    // The value arrives within the same frame because the sender updates first.
    EXPECT_EQ(dst.GetConfig().GetParam(zeText0("speed")).GetData().Long(), 7);

    // Selecting the second value: every later frame carries 9, on both sides.
    config.SetCurrentValueIndex(speed, 1);
    for (int frame = 0; frame < 4; frame++)
    {
        src.Update(&events);
        dst.Update(&events);
        // The source is checked too: its "speed" inlet was seeded with 7 at load, and that old
        // value must not overwrite the selected 9.
        EXPECT_EQ(config.GetParam(speed).GetData().Long(), 9) << frame;
        EXPECT_EQ(dst.GetConfig().GetParam(zeText0("speed")).GetData().Long(), 9) << frame;
    }
}

TEST_F(TwoObjects, MessagesToItselfDoNotPileUp)
{
    WriteConfig("loop", Config(Param("inlet", "INLET", Val({"back", "FLOAT"})) +
                               Param("outlet", "OUTLET", Val({"again", "FLOAT", "loop", "back"}))));
    TestEffect loop("loop", "loop", 9);
    loop.SetResourceManager(&resources);
    ASSERT_TRUE(loop.Init());
    Resolve({&loop});
    for (int frame = 1; frame <= 5; frame++)
    {
        // The frame number is the payload, so a late or repeated datum can be told from the right
        // one.
        loop.Outlet("again")->GetInternalData()->SetFloat(static_cast<float>(frame));
        loop.Outlet("again")->Update(true);
        loop.Update(&events);
        EXPECT_EQ(CountMessages(events), 1) << frame;
        // In frame 1 nothing has been sent before, so there is no arrival to check. In frame 3,
        // for example, the inlet holds 2.
        if (frame > 1)
        {
            // The previous frame's datum arrived.
            EXPECT_TRUE(loop.Inlet("back")->Updated());
            EXPECT_FLOAT_EQ(loop.Inlet("back")->GetInternalData()->Float(),
                            static_cast<float>(frame - 1));
        }
    }
}

// ---- Scripts -------------------------------------------------------------------------------

namespace
{

// Returns -1 when the global is missing or not a number, which no counter in these scripts can
// reach. The pop leaves the Lua stack as it was found.
double LuaGlobal(const char* name)
{
    lua_State* L = zeScript::mvm();
    lua_getglobal(L, name);
    double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_pop(L, 1);
    return value;
}

// Replaces the first value of the script parameter, so the next ScriptExeRun works with the new
// name.
void SetScriptName(zeZelvanObject& object, const std::string& name)
{
    zeValue value(zeText0(name.c_str()), ZE_VALUE_TXT);
    object.GetConfig().SetValue(object.GetScriptParamIndex(), 0, value);
}

} // namespace

TEST_F(TwoObjects, ScriptsLoadFromTheDataFolderOnly)
{
    Load();
    ASSERT_TRUE(src.zeScript::IsInitialized());
    std::filesystem::create_directories(data + "/scripts");
    // The hooks count in Lua globals, which C++ can read back; "or 0" covers the first call, when
    // the global is still nil.
    zetest::WriteFile(data + "/scripts/ok.lua",
                      "this.Init = function(self) okInit = (okInit or 0) + 1 end\n"
                      "this.Run = function(self) okRun = (okRun or 0) + 1 end\n");
    zetest::WriteFile(dir / "evil.lua", "evil = 1\n");

    // A name that is not there is reported once.
    src.ScriptExeRun();
    src.ScriptExeRun();
    EXPECT_EQ(CountLogged(TakeLog(), "Script file not present. "), 1);

    for (const std::string& name :
         {std::string("../evil.lua"), dir / "evil.lua", std::string("scripts\\..\\..\\evil.lua")})
    {
        SetScriptName(src, name);
        src.ScriptExeRun();
        EXPECT_EQ(CountLogged(TakeLog(), "zeZelvanObject::ResolveDataFile > refused"), 1) << name;
        // Had the file been run, the global would be 1; -1 shows it was never set.
        EXPECT_EQ(LuaGlobal("evil"), -1.0) << name;
    }

    SetScriptName(src, "scripts\\ok.lua");
    src.ScriptExeRun();
    src.ScriptExeRun();
    // Two runs give Init once and Run twice: the script is loaded and initialised on the first run
    // and reused on the second.
    EXPECT_EQ(LuaGlobal("okInit"), 1.0);
    EXPECT_EQ(LuaGlobal("okRun"), 2.0);
}

TEST_F(TwoObjects, ScriptFinishRunsOnceInAnObjectsLife)
{
    zetest::WriteFile(data + "/fin.lua",
                      "this.Finish = function(self) finished = (finished or 0) + 1 end\n");
    // One pass calls Finish and then destroys the object, the other only destroys it; the hook
    // must run exactly once either way.
    for (bool finishFirst : {true, false})
    {
        auto object = std::make_unique<TestEffect>("fin", "dst", 11);
        object->SetResourceManager(&resources);
        ASSERT_TRUE(object->Init());
        SetScriptName(*object, "fin.lua");
        // Loads the script, so that its Finish hook exists before the object ends.
        object->ScriptExeRun();
        lua_State* L = zeScript::mvm();
        // The Lua state is shared and outlives the object, so without this reset the second pass
        // would read 2.
        lua_pushnumber(L, 0);
        lua_setglobal(L, "finished");
        if (finishFirst)
            object->Finish();
        // Destroys the object here rather than at the end of the scope, so the count can be read
        // afterwards.
        object.reset();
        EXPECT_EQ(LuaGlobal("finished"), 1.0) << "finished first: " << finishFirst;
    }
}
