// The effect base: its built-in inlets and standard parameters loaded from a
// real configuration file, the state operations and their limits, the tempo
// of BeginDraw on a stepped clock, the mouse handling over a real event list,
// the device codes, and the effect's script methods run by the Lua
// interpreter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "objects/zeZelvanObject.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "scripting/zeScript.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::D;
using zetest::Logged;
using zetest::Param;
using zetest::TakeLog;

// The smallest effect plug-in: it draws nothing between the two brackets.
class TestFx : public zeEffect
{
public:
    // The config name selects the file that PreInit loads, so it has to match the name given to
    // Write. The label appears beside it in the log line that PreInit leaves.
    TestFx(const char* label, const char* config)
    {
        SetName("testfx");
        SetLabelName(label);
        SetConfigName(config);
        SetId(3);
    }
    bool Init() override { return PreInit(); }
    // PreFinish releases what the effect base holds before the object base finishes. It has to
    // bear being called twice, because the device code test calls it directly and then calls
    // Finish.
    bool Finish() override
    {
        PreFinish();
        return zeZelvanObject::Finish();
    }
    // BeginDraw derives the frame's tempo and fills the time inlets, so In() shows a frame's
    // values only after Draw has run.
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        BeginDraw(tempo, parent);
        EndDraw();
    }

    // Reads an inlet by name. A missing inlet or one without data gives -999.0, a value none of
    // the tests expects, so it cannot pass for a real 0.0.
    double In(const char* name)
    {
        zeInlet* inlet = GetInlets().Get(GetInletIndex(name));
        return inlet != nullptr && inlet->GetData() != nullptr ? inlet->GetData()->Double()
                                                               : -999.0;
    }
    // Opens the parameter index that the base remembers from PreInit; it is -1 when the
    // configuration has no such parameter.
    int SyncroParam() const { return m_iSyncroParam; }
    int PhaseParam() const { return m_iPhaseParam; }
};

// An effect whose declaration leaves out the standard parameters.
class BareFx : public TestFx
{
public:
    using TestFx::TestFx;
    // Calls the object base directly and so skips the declaration in zeEffect, which is where
    // syncro and phase come from when the file lacks them.
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        return zeZelvanObject::GetDefinition(definition);
    }
};

// Overrides just enough to be created. What is tested is PreInit, which for a master effect also
// requires an effect manager.
class TestMaster : public zeMasterEffect
{
public:
    TestMaster()
    {
        SetName("testmaster");
        SetConfigName("fx");
    }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo*, zeEffectState*) override {}
    void Interaction(zeIODeviceManager*) override {}
};

// A device that knows the code names "A" (65) and "B" (66).
class TestDevice : public zeIODevice
{
public:
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Update(zeEventList*) override {}
    signed char GetStatus(int) override { return ZE_OFF; }
    int GetValue(int) override { return 0; }
    bool SetStatus(int, signed char) override { return false; }
    // Knows the names exactly as written and answers -1 for others. The configuration entry " B "
    // can therefore match only if the caller trims it first.
    int GetCode(zeText0 name) override
    {
        if (name == "A")
            return 65;
        if (name == "B")
            return 66;
        return -1;
    }
};

// TempDataFolder is a base class, so its data member is constructed before resources, whose
// initialiser uses it. As a member declared after resources it would be read too early.
class EffectTest : public ::testing::Test, protected zetest::TempDataFolder
{
protected:
    void SetUp() override
    {
        // The stepped clock and the timer are shared by the whole program. They are reset before
        // and after each test, so that neither an earlier test nor a later one sees a shifted
        // time.
        zeResetTicksAbsoluteStep(0);
        zeStopTimer();
        TakeLog();
    }
    void TearDown() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }

    // Must be called before the effect's Init, which reads the file. The first argument of
    // ConfigFile is the name that TestFx gives itself.
    void Write(const std::string& name, const std::string& params)
    {
        WriteConfig(name, zetest::ConfigFile("testfx", params));
    }

    // The data folder, a real math manager and an 800 x 600 screen.
    zetest::TestServices resources{data, 800.0, 600.0};
};

// Fetches a global from the Lua state that the scripts run in. A value that is not a number, such
// as nil for an unset name, gives -1.0.
double Global(const char* name)
{
    lua_State* L = zeScript::mvm();
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    // lua_getglobal pushed one value; removing it leaves the shared stack as it was found.
    lua_pop(L, 1);
    return value;
}

} // namespace

TEST_F(EffectTest, BuiltInInletsComeFirstInCreationOrder)
{
    // A file without "syncro" and "phase" gets both from the declaration.
    Write("fx", Param("guides", "NUM", "<VAL>" + D("1", "NUM") + "</VAL>"));
    TestFx fx("fx1", "fx");
    fx.SetResourceManager(&resources);
    ASSERT_TRUE(fx.Init());
    const std::vector<std::string> log = TakeLog();
    // The file holds only guides, so the absence of this message shows that the declaration
    // supplied syncro.
    EXPECT_FALSE(Logged(log, "syncro parameter missing."));
    EXPECT_TRUE(Logged(log, "zeEffect::PreInit > OK! for object: testfx config: fx label: fx1"));

    // An inlet's place in this list is also its connector id, so inserting one in the middle
    // shifts the ids of those after it.
    const char* const expected[] = {"timems",
                                    "times",
                                    "time",
                                    "tempo",
                                    "t",
                                    "milliseconds",
                                    "seconds",
                                    "mousex",
                                    "mousey",
                                    "mousefactor",
                                    "mousebuttonleft",
                                    "mousebuttonright",
                                    "mousebuttonmiddle",
                                    "mousexbuttonleft",
                                    "mousexbuttonright",
                                    "mousexbuttonmiddle",
                                    "mouseybuttonleft",
                                    "mouseybuttonright",
                                    "mouseybuttonmiddle",
                                    "screen_width",
                                    "screen_height",
                                    "timeabs",
                                    "preconfig"};
    const int builtIn = static_cast<int>(sizeof(expected) / sizeof(expected[0]));
    zeInlets& inlets = fx.GetInlets();
    // Strictly more than the built-in ones, otherwise no configuration inlet would be there for
    // the second loop to find.
    ASSERT_GT(static_cast<int>(inlets.Count()), builtIn);
    for (int i = 0; i < static_cast<int>(inlets.Count()); i++)
    {
        zeInlet* inlet = inlets.Get(i);
        EXPECT_EQ(inlet->GetConnectorId(), i);
        if (i < builtIn)
        {
            EXPECT_STREQ(inlet->GetConnectorLabelName(), expected[i]) << i;
        }
    }
    // The configuration's inlets follow, one per parameter in its order.
    int previous = builtIn - 1;
    // Each parameter's inlet must lie beyond the one before. The search starts from the last
    // built-in index, 22, so the first parameter can be at 23 at the earliest.
    for (int p = 0; p < fx.GetConfig().GetParamsCount(); p++)
    {
        const int index =
            fx.GetInletIndex(fx.GetConfig().GetParam(p).GetParamDefinition().GetName());
        EXPECT_GT(index, previous) << p;
        previous = index;
    }
    for (const char* p : {"inlet", "outlet", "script", "alpha", "color", "syncro", "phase"})
        EXPECT_GE(fx.GetConfig().GetParamIndex(p), 0) << p;
    EXPECT_EQ(fx.SyncroParam(), fx.GetConfig().GetParamIndex("syncro"));
    EXPECT_EQ(fx.GetConfig().Int("guides"), 1);
    fx.Finish();

    // Without the standard declaration both are reported; the effect still
    // initialises and draws on its tempo alone.
    BareFx bare("bare", "fx");
    bare.SetResourceManager(&resources);
    // Rewritten without parameters, so that with the bare declaration neither the file nor the
    // defaults provide syncro or phase.
    Write("fx", "");
    ASSERT_TRUE(bare.Init());
    const std::vector<std::string> log2 = TakeLog();
    EXPECT_TRUE(Logged(log2, "syncro parameter missing."));
    EXPECT_TRUE(Logged(log2, "phase parameter missing."));
    EXPECT_EQ(bare.SyncroParam(), -1);
    zeTempo console;
    // Both parameter indices are -1 here, so BeginDraw has to manage without them. The clock
    // stands at 0 and the console has not been advanced, which leaves time at 0.
    bare.Draw(&console, nullptr);
    EXPECT_DOUBLE_EQ(bare.In("time"), 0.0);
    bare.Finish();

    // No resource manager, or a master effect without an effect manager:
    // PreInit fails.
    TestFx lost("lost", "fx");
    EXPECT_FALSE(lost.Init());
    TestMaster master;
    master.SetResourceManager(&resources);
    // The resource manager alone is not enough for a master effect. The same object initialises
    // once Set has given it an effect manager, so a failed Init can be repeated.
    EXPECT_FALSE(master.Init());
    zeEffectManager effects;
    master.Set(&effects, nullptr);
    EXPECT_EQ(master.GetEffectManagerPtr(), &effects);
    EXPECT_TRUE(master.Init());
}

TEST_F(EffectTest, StateOperationsKeepTheirLimits)
{
    TestFx fx("fx", "fx");
    // The argument is a step added to the current value, which starts at 1.0; the result is kept
    // within 0 and 2. The calls build on each other: 1 - 1 = 0, 0 + 0.004 snaps back to 0, 0 + 0.5
    // = 0.5, and 0.5 + 5 = 5.5 is cut to 2.
    EXPECT_DOUBLE_EQ(fx.TempoDelta(0.0), 1.0);
    EXPECT_TRUE(fx.Synchronized()); // a zero step keeps the synchronisation
    EXPECT_DOUBLE_EQ(fx.TempoDelta(-1.0), 0.0);
    EXPECT_FALSE(fx.Synchronized());
    EXPECT_DOUBLE_EQ(fx.TempoDelta(0.004), 0.0); // below 0.005 snaps to 0
    EXPECT_DOUBLE_EQ(fx.TempoDelta(0.5), 0.5);
    EXPECT_DOUBLE_EQ(fx.TempoDelta(5.0), 2.0);
    fx.Synchronize();
    // Sets the value instead of adding to it, with the same snap to 0 for small values, and also
    // ends the synchronisation requested just before.
    EXPECT_DOUBLE_EQ(fx.SetTempoDelta(0.001), 0.0);
    EXPECT_FALSE(fx.Synchronized());
    // The factor is held between 1 and 50, so it cannot reach zero or turn negative.
    EXPECT_DOUBLE_EQ(fx.TempoFactor(100.0), 50.0);
    EXPECT_DOUBLE_EQ(fx.TempoFactor(-100.0), 1.0);
    // Also a step, held within 0 and 1: the value is already 1 and stays there, then 1 - 0.25 =
    // 0.75, then 0.75 - 2 is cut to 0.
    EXPECT_DOUBLE_EQ(fx.Alpha(0.5), 1.0);
    EXPECT_DOUBLE_EQ(fx.Alpha(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(fx.Alpha(-2.0), 0.0);
    // Amplitude and magnitude are not held to that range: 7.5 and -3 come back unchanged.
    EXPECT_DOUBLE_EQ(fx.Amplitude(7.5), 7.5);
    EXPECT_DOUBLE_EQ(fx.Magnitude(-3.0), -3.0);

    // The hue wraps to the other end; saturation and value are clamped; the
    // RGB tint follows every step.
    fx.GetEffectState().SetColorCSV(0.75f, 1.0f, 1.0f);
    // The hue goes from 0.75 to 1.25, past the end, and lands on 0 rather than on the remainder
    // 0.25. Hue 0 at full saturation and value is pure red, hence 1 and 0 in the RGB tint.
    fx.TintCSV(0.5, 0.0, 0.0);
    EXPECT_FLOAT_EQ(fx.GetTintCSV().X(), 0.0f);
    EXPECT_FLOAT_EQ(fx.GetTintRGB().X(), 1.0f);
    EXPECT_FLOAT_EQ(fx.GetTintRGB().Y(), 0.0f);
    // Stepping below 0 lands on 1, the other end. Saturation and value would reach 3 and are cut
    // to 1.
    fx.TintCSV(-0.25, 2.0, 2.0);
    EXPECT_FLOAT_EQ(fx.GetTintCSV().X(), 1.0f);
    EXPECT_FLOAT_EQ(fx.GetTintCSV().Y(), 1.0f);
    EXPECT_FLOAT_EQ(fx.GetTintCSV().Z(), 1.0f);
    fx.TintCSV(0.0, 0.0, -5.0);
    EXPECT_FLOAT_EQ(fx.GetTintRGB().Z(), 0.0f);

    // TurnOn/TurnOff switch both activations; SwitchOn only the state's.
    fx.TurnOn();
    EXPECT_TRUE(fx.Activated());
    EXPECT_TRUE(fx.GetEffectState().Activated());
    // A toggle: TurnOn left the state's flag set, so this clears it, while the object's own flag
    // stays on.
    fx.SwitchOn();
    EXPECT_TRUE(fx.Activated());
    EXPECT_FALSE(fx.GetEffectState().Activated());
    fx.TurnOff();
    EXPECT_FALSE(fx.Activated());
    fx.Select();
    EXPECT_TRUE(fx.GetEffectState().Selected());
    fx.Disable();
    // Flips the flag that Disable has just cleared, so it ends at 1.
    fx.SwitchEnabled();
    EXPECT_EQ(fx.GetEffectState().enabled, 1);

    // SetEffectState takes the flags into the object's own state too.
    zeEffectState s;
    s.Activate();
    s.alpha = 0.4f;
    EXPECT_TRUE(fx.SetEffectState(s));
    EXPECT_TRUE(fx.Activated());
    EXPECT_FLOAT_EQ(fx.GetState().alpha, 0.4f);

    // Synchronises first, so that the following check shows Pause ending the synchronisation and
    // not a flag that was already off.
    fx.Synchronize();
    fx.Pause();
    EXPECT_FALSE(fx.Synchronized());
    // The play states are 0 for stopped, 1 for playing and 2 for paused.
    EXPECT_EQ(fx.State(), 2);
    fx.Continue();
    EXPECT_EQ(fx.State(), 1);
    fx.Stop();
    EXPECT_EQ(fx.State(), 0);
    fx.Play();
    EXPECT_EQ(fx.State(), 1);
    fx.Synchronize();
    fx.BeatPulse();
    EXPECT_FALSE(fx.Synchronized());

    const std::string json = static_cast<const char*>(fx.ToJSON());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(json.rfind("{'effectstate': {'activated': '1'", 0), 0u) << json;
    EXPECT_NE(json.find("},'object': {'objectstate': "), std::string::npos) << json;
    EXPECT_EQ(json.back(), '}');
}

TEST_F(EffectTest, BeginDrawDerivesTheTempo)
{
    // Both values are formulas, so they have to be evaluated: syncro is 1+1 = 2 and phase is 0.5.
    Write("fx", Param("syncro", "SYNC", "<VAL>" + D("1+1", "FUNCTION") + "</VAL>") +
                    Param("phase", "PHASE", "<VAL>" + D("0.5", "FUNCTION") + "</VAL>"));
    // The clock starts at 100000 and not at 0, so the 2500 expected below shows that time is
    // counted from zeStartTimer and not from the absolute ticks.
    zeResetTicksAbsoluteStep(100000);
    zeStartTimer();
    TestFx fx("fx", "fx");
    fx.SetResourceManager(&resources);
    ASSERT_TRUE(fx.Init());
    zeTempo console;

    // The clock has to move before Duration, which turns the elapsed time into the console's
    // angle.
    zeGetTicksAbsoluteStep(2500);
    console.Duration();
    const double consoleAngle = console.getTempo();
    // 2500 ms make a quarter turn, so a full turn takes 10000 ms.
    EXPECT_NEAR(consoleAngle, zeTempo::TwoPi / 4.0, 1e-9);

    // Synchronised: the console's angle times syncro, plus phase.
    fx.Draw(&console, nullptr);
    // A quarter turn is about 1.571, so this is 1.571 * 2 + 0.5, about 3.642.
    const double synced = consoleAngle * 2.0 + 0.5;
    EXPECT_NEAR(fx.In("time"), synced, 1e-9);
    EXPECT_NEAR(fx.In("t"), synced, 1e-9);
    // The tempo inlet is the time wrapped into one turn. At 3.642, below 6.283, both are the same.
    EXPECT_NEAR(fx.In("tempo"), std::fmod(synced, 6.283185307179586), 1e-9);
    EXPECT_DOUBLE_EQ(fx.In("timems"), 2500.0);
    EXPECT_DOUBLE_EQ(fx.In("milliseconds"), 2500.0);
    EXPECT_DOUBLE_EQ(fx.In("times"), 2.5);
    EXPECT_DOUBLE_EQ(fx.In("seconds"), 2.5);

    // Play: the effect's own clock from now on, still times syncro.
    fx.Play();
    zeGetTicksAbsoluteStep(1000);
    fx.Draw(&console, nullptr);
    // 1000 ms are a tenth of a turn: 0.628 * 2 + 0.5, about 1.757. The console's angle was not
    // advanced and would still give 3.642, so the result must come from the effect's own clock.
    EXPECT_NEAR(fx.In("time"), zeTempo::TwoPi * 0.1 * 2.0 + 0.5, 1e-9);
    // Counts from Play, not from the start of the timer, which would give 3500.
    EXPECT_DOUBLE_EQ(fx.In("timems"), 1000.0);

    // A parent state replaces the effect's state and tempo for the frame.
    zeEffectState parent;
    parent.alpha = 0.3f;
    parent.tempo.m_Angle = 1.25;
    fx.Draw(&console, &parent);
    // The parent's angle is taken as it is. With syncro and phase applied again it would be 1.25 *
    // 2 + 0.5 = 3.0.
    EXPECT_DOUBLE_EQ(fx.In("time"), 1.25);
    EXPECT_FLOAT_EQ(fx.GetEffectState().alpha, 0.3f);
    fx.Finish();
}

TEST_F(EffectTest, InteractionFollowsTheMouse)
{
    Write("fx", "");
    TestFx fx("fx", "fx");
    fx.SetResourceManager(&resources);
    ASSERT_TRUE(fx.Init());
    zeIODeviceManager devices;
    devices.Init();
    zeEventList* events = devices.GetEvents();

    // An event code with its four values. For a move, v0 and v1 are the distance in pixels and v2
    // and v3 the position on the screen.
    struct Step
    {
        int code, v0, v1, v2, v3;
    };
    auto run = [&](std::vector<Step> steps)
    {
        for (const Step& s : steps)
            events->Add(1, s.code, s.v0, s.v1, s.v2, s.v3, nullptr);
        // Interaction reads the events but leaves them in the list. Purging afterwards keeps a
        // step from being counted again in the next run.
        fx.Interaction(&devices);
        devices.PurgeEvents();
    };

    // The order matters: a move counts for a button only while that button is down, so the press
    // must come first.
    run({{5, 1, 0, 0, 0}, {1024, 10, 0, 400, 300}}); // left down, move 10 px right
    // Positions are fractions of the 800 x 600 screen: 400 / 800 and 300 / 600.
    EXPECT_DOUBLE_EQ(fx.In("mousex"), 0.5);
    EXPECT_DOUBLE_EQ(fx.In("mousey"), 0.5);
    EXPECT_DOUBLE_EQ(fx.In("mousebuttonleft"), 1.0);
    // The distance dragged is scaled in the same way: 10 / 800 = 0.0125.
    EXPECT_NEAR(fx.In("mousexbuttonleft"), 0.0125, 1e-6);
    EXPECT_DOUBLE_EQ(fx.In("mousexbuttonright"), 0.0);

    run({{6, 1, 0, 0, 0}, {4, 10, 0, 410, 300}}); // left up, move again
    EXPECT_DOUBLE_EQ(fx.In("mousebuttonleft"), 0.0);
    // The button was released before the move, so these 10 px are not added and the earlier
    // distance stays.
    EXPECT_NEAR(fx.In("mousexbuttonleft"), 0.0125, 1e-6);

    run({{1025, 3, 0, 0, 0}, {1025, 2, 0, 0, 0}, {1025, 7, 0, 0, 0}, {1024, 0, 6, 410, 306}});
    EXPECT_DOUBLE_EQ(fx.In("mousebuttonright"), 1.0);
    EXPECT_DOUBLE_EQ(fx.In("mousebuttonmiddle"), 1.0);
    // Both buttons are down, so the same 6 px count for each: 6 / 600 = 0.01.
    EXPECT_NEAR(fx.In("mouseybuttonright"), 0.01, 1e-6);
    EXPECT_NEAR(fx.In("mouseybuttonmiddle"), 0.01, 1e-6);
    EXPECT_DOUBLE_EQ(fx.In("mouseybuttonleft"), 0.0);

    // Other devices are not the mouse.
    events->Add(0, 1024, 50, 50, 0, 0, nullptr);
    fx.Interaction(&devices);
    // The event of device 0 carried position 0, 0. The inlet still shows 410 / 800, so that event
    // was passed over.
    EXPECT_NEAR(fx.In("mousex"), 410.0 / 800.0, 1e-6);
    // A null device manager has to be accepted without a crash.
    fx.Interaction(nullptr);
    fx.Finish();
}

TEST_F(EffectTest, LoadCodesBindsActionsToDeviceCodes)
{
    // Each value holds an action name followed by the names of its device codes. The second action
    // mixes a known name, an unknown one and one with blanks around it.
    Write("fx", Param("codes", "TEXT",
                      "<VAL>" + D("first") + D("A") + "</VAL><VAL>" + D("second") + D("A") +
                          D("ZZ") + D(" B ") + "</VAL>"));
    TestFx fx("fx", "fx");
    fx.SetResourceManager(&resources);
    ASSERT_TRUE(fx.Init());
    zeIODeviceManager devices;
    devices.Init();
    TestDevice device;
    // The null entry takes index 0, which puts the test device at index 1, the device number
    // expected in the lists below. It also makes LoadCodes step over an empty slot.
    devices.IODevices().Add(nullptr);
    devices.IODevices().Add(&device);
    TakeLog();

    fx.LoadCodes(&devices);
    ASSERT_EQ(fx.GetDeviceCodesCount(), 2);
    struct Entry
    {
        int device, code;
    };
    // One list per action, in the order of the file. ZZ leaves no entry, and " B " is found as 66
    // once its blanks are gone.
    const std::vector<std::vector<Entry>> expected = {{{1, 65}}, {{1, 65}, {1, 66}}};
    for (int i = 0; i < 2; i++)
    {
        std::vector<Entry> got;
        for (zeDeviceCode* c = fx.GetDeviceCodes()[i].m_pFirst; c != nullptr; c = c->m_pNext)
            got.push_back({c->m_iDevice, c->m_iCode});
        // Stops on a wrong length, since the loop below uses the same index for both lists.
        ASSERT_EQ(got.size(), expected[i].size()) << i;
        for (size_t k = 0; k < got.size(); k++)
        {
            EXPECT_EQ(got[k].device, expected[i][k].device);
            EXPECT_EQ(got[k].code, expected[i][k].code);
        }
    }
    const std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(Logged(log, "Device id:0 is null."));
    // The message holds an accented o as the single Latin-1 byte f3, not as UTF-8. The blank after
    // the escape is needed to end it, since a hexadecimal escape takes in every hex digit that
    // follows.
    EXPECT_TRUE(Logged(log, "fx.cfg: no se encontr\xf3 en ningun dispositivo el codigo de "
                            "dispositivo correspondiente a: ZZ"));
    EXPECT_FALSE(Logged(log, "correspondiente a: A"));

    // Loading again replaces the lists; PreFinish releases them.
    fx.LoadCodes(&devices);
    // Still 2 and not 4: the second load does not append to the first.
    EXPECT_EQ(fx.GetDeviceCodesCount(), 2);
    fx.PreFinish();
    EXPECT_EQ(fx.GetDeviceCodes(), nullptr);
    // The list holds the address of a local device, which is destroyed before devices is, so it is
    // emptied while the pointer is still valid.
    devices.IODevices().Empty();
    fx.Finish();
}

TEST_F(EffectTest, ScriptMethodsReachTheEffect)
{
    // The script leaves its results in globals, which is how Global() can read them afterwards.
    // SetEffectState takes seven values but GetEffectState returns six: alpha, tint, the three
    // colour parts and the angle. The 99 is not among them.
    zetest::WriteFile(data + "/fx.lua",
                      "this.Run = function(self)\n"
                      "  self:SetEffectState(0.25, 0.5, 0.1, 0.2, 0.3, 99, 1.5)\n"
                      "  self:Pause()\n"
                      "  st = self:State()\n"
                      "  a, v, r, g, b, ang = self:GetEffectState()\n"
                      "  alphaIndex = self:GetParamIndex('alpha')\n"
                      "  ticks = self:GetTicks()\n"
                      "  self:Enable()\n"
                      "end\n"
                      "this.Draw = function(self) drawn = (drawn or 0) + 1 end\n");
    Write("fx", Param("script", "SCRIPT", "<VAL>" + D("fx.lua") + "</VAL>"));
    TestFx fx("fx", "fx");
    fx.SetResourceManager(&resources);
    ASSERT_TRUE(fx.Init());
    zeTempo console;
    fx.Draw(&console, nullptr);

    EXPECT_FLOAT_EQ(fx.GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(fx.GetEffectState().tint, 0.5f);
    EXPECT_FLOAT_EQ(fx.GetEffectState().tintb, 0.3f);
    // The angle set by the script outlasts the frame, although Draw was given a console tempo.
    EXPECT_DOUBLE_EQ(fx.GetEffectState().tempo.m_Angle, 1.5);
    EXPECT_EQ(fx.State(), 2);
    EXPECT_DOUBLE_EQ(Global("st"), 2.0);
    EXPECT_DOUBLE_EQ(Global("a"), 0.25);
    EXPECT_DOUBLE_EQ(Global("ang"), 1.5);
    EXPECT_DOUBLE_EQ(Global("alphaIndex"), fx.GetConfig().GetParamIndex("alpha"));
    // The clock stands still during this test, so the ticks the script saw equal the ticks read
    // now.
    EXPECT_DOUBLE_EQ(Global("ticks"), static_cast<double>(zeGetTicks()));
    EXPECT_TRUE(fx.Activated());
    // The script counts its own calls, so 1 means that a single Draw of the effect ran the
    // script's Draw once. The counter lives in the shared Lua state, so another script using the
    // name drawn would disturb it.
    EXPECT_DOUBLE_EQ(Global("drawn"), 1.0);
    fx.Finish();
}
