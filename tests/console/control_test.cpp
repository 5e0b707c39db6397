// The console's control operations without a GL context: the system's clock,
// keys recorded while a session is recorded, played keys, object look-ups,
// the project definition and key names, and saving a project whose objects
// do not all save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "objects/zeIODevice.h"
#include "resources/zeEffect.h"
#include "ze_console_rig.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

// Shared by all tests in this program, in the order the plug-ins reported. Whoever counts entries
// has to clear it first: SetUp does so for each fixture test, and the save test does so again to
// drop what loading the project added.
std::vector<std::string> g_Calls;

} // namespace

// The test plug-ins hand their calls here.
extern "C" void zeConsoleTestRecord(const char* line)
{
    // The text is copied into a std::string here, so a plug-in may reuse its buffer once the call
    // returns. The pointer must not be null.
    g_Calls.push_back(line);
}

namespace
{

// A console that keeps the keys it is asked to add to the session.
class RecordingConsole : public zeConsole
{
public:
    // A recorded key flattened to what the tests compare: the plain fields of the key and its
    // payload as text.
    struct Kept
    {
        zeConsoleKey key;
        std::string value; // the first sub-value's text of a value payload
    };
    std::vector<Kept> keys;

protected:
    // Takes the place of the base class's hook and does not call it, so a recorded change ends up
    // in keys and nowhere else. The order of keys is the order of the calls.
    void SessionAddKey(const zeConsoleKey& key) override
    {
        Kept kept{key, ""};
        // A key without a value payload keeps the empty text, which the table of expected keys
        // also uses for "no payload".
        if (key.value != nullptr)
            kept.value = static_cast<const char*>(key.value->GetSubValue(0).ToText());
        // The kept copy lives longer than this call, and nothing here says that the payloads do.
        // The text has been read by now, so the three pointers are cleared rather than left to
        // dangle.
        kept.key.value = nullptr;
        kept.key.paramdefinition = nullptr;
        kept.key.effectstate = nullptr;
        keys.push_back(kept);
    }
};

// Runs the stepped clock for the test and switches it and the system's
// clock off afterwards.
class SteppedClock
{
public:
    SteppedClock() { zeResetTicksAbsoluteStep(1000); }
    // Also runs when an ASSERT leaves a test early, so the next test does not inherit a running
    // clock. Tests declare the clock before the console, so the console is destroyed first, while
    // the stepped clock is still on.
    ~SteppedClock()
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    // Time moves only by what is asked for here, so tests can compare exact tick values instead of
    // ranges.
    void Advance(int ms) { zeGetTicksAbsoluteStep(ms); }
};

} // namespace

// The rig holds the lists that WriteProject turns into a project file and that Start then loads
// into a console. A test that changes lists must call WriteProject again before Start, or the
// console loads the older project.
class ConsoleControl : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        // The object files the entries below refer to. fxb is in no list; the save test switches
        // an effect over to it to get a save that succeeds.
        for (const char* name :
             {"fxa", "fxb", "savefail", "dev", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        lists["devices"] = {{"consoletestdevice", "dev", "dev"}};
        // Three effect slots: 0 is "a", 1 is an empty slot and 2 is "b", whose file makes its save
        // fail. An entry starts with plug-in, file and label, and its last sub-value is the active
        // flag, as the save test reads them back.
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"nil", "none", "hole"},
                           {"consoletesteffect", "savefail", "b", "0", "1"}};
        WriteProject();
        g_Calls.clear();
        // Drops the lines logged up to here, so that a test sees only its own.
        TakeLog();
    }

    // Finds an effect by its slot in the project's effect list, where the empty slot counts too:
    // "b" is 2, not 1. It needs a started console.
    zeEffect* Effect(zeConsole& console, int i)
    {
        return console.GetEffectManager().Effects().Get(i);
    }
};

TEST(ConsoleControlClock, PlayContinuesAfterPauseAndRestartsAfterStop)
{
    SteppedClock clock;
    zeConsole console;
    console.ConsolePlay();
    EXPECT_EQ(console.GetConsoleState(), ZE_TIMER_PLAYING);
    // The state can be read in two ways, from the console and from its tempo, and both have to
    // agree.
    EXPECT_EQ(console.ConsoleState().tempo.State(), ZE_TIMER_PLAYING);
    clock.Advance(100);
    EXPECT_EQ(zeGetTicks(), 100u);

    console.ConsolePause();
    EXPECT_EQ(console.GetConsoleState(), ZE_TIMER_PAUSED);
    // These 50 ms pass while paused and must not count: the ticks stay at 100, and 10 ms after
    // playing again they read 110, not 160.
    clock.Advance(50);
    EXPECT_EQ(zeGetTicks(), 100u);
    console.ConsolePlay();
    clock.Advance(10);
    EXPECT_EQ(zeGetTicks(), 110u);

    // Moves the ticks away from the time really played, so that the stop below has something to
    // reset: afterwards 7 ms give 7, not 5007.
    console.SetTicks(5000);
    EXPECT_EQ(zeGetTicks(), 5000u);

    console.ConsoleStop();
    EXPECT_EQ(console.GetConsoleState(), ZE_TIMER_STOPPED);
    EXPECT_EQ(zeGetTicks(), 0u);
    console.ConsolePlay();
    clock.Advance(7);
    EXPECT_EQ(zeGetTicks(), 7u);
}

TEST_F(ConsoleControl, RecordModeRecordsEveryChangeWithItsFields)
{
    SteppedClock clock;
    RecordingConsole console;
    ASSERT_TRUE(Start(console));
    zeEffect* a = Effect(console, 0);
    ASSERT_NE(a, nullptr);
    // The console is an object of its own project and has an id like the others, which lets the
    // calls below aim at an object that is not an effect.
    const int consoleId = console.GetObjectId("__console__");

    // Live: nothing is recorded.
    console.ConsolePlay();
    EXPECT_EQ(console.ObjectDisable(a->GetId()), 1);
    EXPECT_TRUE(console.keys.empty());
    // Switches the effect on again, so that the recorded disable below finds an active effect to
    // change.
    EXPECT_EQ(console.ObjectEnable(a->GetId()), 1);

    // Recording depends on this mode alone here. The play, disable and enable above came before it
    // and must therefore be absent from the expected keys.
    console.ConsoleState().mode = ZE_CONSOLE_RECORD_SESSION;
    clock.Advance(5);
    // The clock is not advanced again in this test, so every key recorded from here on must carry
    // this one time.
    const uint32_t now = zeGetTicksAbsolute(false);

    console.ConsolePause();
    console.ConsolePlay();
    // Answers 0 and is still recorded: the third expected row is this call. The return value does
    // not tell whether a key was written.
    EXPECT_EQ(console.ObjectEnable(consoleId), 0);
    EXPECT_EQ(console.ObjectDisable(a->GetId()), 1);
    EXPECT_FALSE(a->Activated());
    // No object has the id 9999, yet this call is recorded with that id and preconf 2.
    console.SetPreconf(9999, 2);
    // A refresh is recorded with a value payload too, whose text is "-1", although the caller
    // passes no value.
    EXPECT_EQ(console.RefreshValue(a->GetId(), 0, 1, false), 1);
    const int alpha = a->GetConfig().GetParamIndex("alpha");
    EXPECT_EQ(console.SetValue(a->GetId(), alpha, 2, zeValue(zeText0("0.75"), ZE_VALUE_FUNCTION)),
              1);
    EXPECT_TRUE(a->GetConfig().GetParam(alpha).GetValue(2).GetSubValue(0).ToText() == "0.75");
    EXPECT_EQ(console.EffectPlay(a->GetId()), 1);
    console.SetPreconf(a->GetId(), 1);
    EXPECT_EQ(a->GetConfig().GetCurrentPreConf(), 1);
    console.ConsoleStop();

    // Failures record nothing (but SetPreconf, above).
    EXPECT_EQ(console.ObjectEnable(99), -1);
    EXPECT_EQ(console.SetValue(99, 0, 0, zeValue()), 0);
    EXPECT_EQ(console.EffectPlay(consoleId), 0);
    EXPECT_EQ(console.SetEffectState(consoleId, zeEffectState()), -1);

    struct Expected
    {
        int action, object, param, value, preconf;
        std::string payload;
    };
    // One row for each recorded call above, in call order. A field the action does not use must be
    // -1, so a key that carries a leftover parameter or value index fails.
    const Expected expected[] = {
        {ZE_ACTION_CONSOLE_PAUSE, -1, -1, -1, -1, ""},
        {ZE_ACTION_CONSOLE_PLAY, -1, -1, -1, -1, ""},
        {ZE_ACTION_OBJECT_ENABLE, consoleId, -1, -1, -1, ""},
        {ZE_ACTION_OBJECT_DISABLE, a->GetId(), -1, -1, -1, ""},
        {ZE_ACTION_PRECONFIG_SET, 9999, -1, -1, 2, ""},
        {ZE_ACTION_VALUE_REFRESH, a->GetId(), 0, 1, -1, "-1"},
        {ZE_ACTION_VALUE_SET, a->GetId(), alpha, 2, -1, "0.75"},
        {ZE_ACTION_EFFECT_PLAY, a->GetId(), -1, -1, -1, ""},
        {ZE_ACTION_PRECONFIG_SET, a->GetId(), -1, -1, 1, ""},
        {ZE_ACTION_CONSOLE_STOP, -1, -1, -1, -1, ""},
    };
    // Has to stop the test on a mismatch, because the loop runs over the recorded keys and reads
    // expected with the same index.
    ASSERT_EQ(console.keys.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < console.keys.size(); i++)
    {
        SCOPED_TRACE(i);
        const zeConsoleKey& k = console.keys[i].key;
        EXPECT_EQ(k.action, expected[i].action);
        EXPECT_EQ(k.objectid, expected[i].object);
        EXPECT_EQ(k.paramid, expected[i].param);
        EXPECT_EQ(k.valueid, expected[i].value);
        EXPECT_EQ(k.preconfid, expected[i].preconf);
        EXPECT_EQ(console.keys[i].value, expected[i].payload);
        EXPECT_EQ(k.timecode, now);
    }
}

TEST_F(ConsoleControl, ParameterIndexesThatNameNoParameterChangeNothing)
{
    SteppedClock clock;
    RecordingConsole console;
    ASSERT_TRUE(Start(console));
    zeEffect* a = Effect(console, 0);
    ASSERT_NE(a, nullptr);
    zeConfig& config = a->GetConfig();
    console.ConsoleState().mode = ZE_CONSOLE_RECORD_SESSION;
    // Asking for a name that does not exist still gives a text. It is kept here to notice a
    // refused write that changes what later look-ups of missing names return.
    const std::string missingBefore = static_cast<const char*>(config.Text(zeText0("nosuch")));
    const zeValue written(zeText0("written"), ZE_VALUE_TXT);
    zeParamDefinition renamed;
    renamed.SetName("renamed");

    // The count itself is the first index past the end; the others lie far beyond it or below
    // zero.
    for (const int index : {config.GetParamsCount(), 99, -2, -1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(console.SetValue(a->GetId(), index, 0, written), 0);
        EXPECT_EQ(console.SetValue(a->GetId(), index, -1, written), 0);
        EXPECT_EQ(console.SetParam(a->GetId(), index, renamed), 0);
        EXPECT_EQ(console.RefreshValue(a->GetId(), index, 0, true), 0);
        // A missing parameter still reads as it did.
        EXPECT_EQ(static_cast<const char*>(config.Text(zeText0("nosuch"))), missingBefore);
        // Looking up a missing name returns a parameter object that can be read. If SetParam wrote
        // to that object for a bad index, its name would now be "renamed".
        EXPECT_TRUE(config.GetParam(zeText0("nosuch")).GetParamDefinition().GetName() != "renamed");
        EXPECT_EQ(config.GetParamIndex("renamed"), -1);
    }
    // Recording is on, so this shows that refused changes leave no key either. The single key at
    // the end proves that the recorder was working.
    EXPECT_TRUE(console.keys.empty());

    // An index that names a parameter still works.
    const int alpha = config.GetParamIndex("alpha");
    EXPECT_EQ(console.SetValue(a->GetId(), alpha, 0, zeValue(zeText0("0.5"), ZE_VALUE_FUNCTION)),
              1);
    EXPECT_EQ(console.keys.size(), 1u);
}

TEST_F(ConsoleControl, PlayedKeysDriveTheControlOperations)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEffect* a = Effect(console, 0);
    // Starts from an inactive effect, so that the enable key has a visible result. The log is
    // emptied after it because the number of lines is counted at the end.
    a->Deactivate();
    TakeLog();

    zeConsoleKey enable;
    enable.action = ZE_ACTION_EFFECT_ENABLE;
    enable.objectid = a->GetId();
    EXPECT_EQ(console.ProcessSessionKey(enable), 0);
    EXPECT_TRUE(a->Activated());

    // The recorded forms (object enable and disable, effect state) are
    // applied too.
    a->Deactivate();
    // Copies the first key to keep its object id; from here only the action is changed.
    zeConsoleKey recorded = enable;
    recorded.action = ZE_ACTION_OBJECT_ENABLE;
    console.ProcessSessionKey(recorded);
    EXPECT_TRUE(a->Activated());
    recorded.action = ZE_ACTION_OBJECT_DISABLE;
    console.ProcessSessionKey(recorded);
    EXPECT_FALSE(a->Activated());
    // Starts from the effect's current state and changes alpha only. The key just points to this
    // local, so it has to stay alive until the key has been processed.
    zeEffectState state = a->GetEffectState();
    state.alpha = 0.25f;
    recorded.action = ZE_ACTION_EFFECT_SETSTATE;
    recorded.effectstate = &state;
    console.ProcessSessionKey(recorded);
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 0.25f);

    // An action that is no control operation is reported.
    zeConsoleKey other = enable;
    other.action = ZE_ACTION_VALUE_REFRESH;
    console.ProcessSessionKey(other);

    // A key as constructed, with no action set. It must be passed over without a log line, which
    // the count at the end relies on.
    zeConsoleKey empty;
    console.ProcessSessionKey(empty);

    const std::vector<std::string> lines = TakeLog();
    EXPECT_TRUE(LoggedExactly(
        lines, "zeConsole::ProcessSessionKey > Action Type processed: ZE_ACTION_EFFECT_ENABLE"));
    for (const char* name :
         {"ZE_ACTION_OBJECT_ENABLE", "ZE_ACTION_OBJECT_DISABLE", "ZE_ACTION_EFFECT_SETSTATE"})
        EXPECT_TRUE(LoggedExactly(
            lines, std::string("zeConsole::ProcessSessionKey > Action Type processed: ") + name));
    // The key as its own JSON text shows it.
    EXPECT_TRUE(Logged(lines, "zeConsole::ProcessSessionKey > Action Type not processed: "
                              "{'TimeCode': '0','ActionType': '103','ObjectId': '" +
                                  std::to_string(a->GetId()) +
                                  "','ParamId': '-1','ValueId': '-1','PreconfId': "
                                  "'-1','ParamDefinition': {"));
    // Four processed actions and one unprocessed make five. A sixth line would mean that the empty
    // key was reported as well.
    EXPECT_EQ(CountLogged(lines, "zeConsole::ProcessSessionKey"), 5);
}

TEST_F(ConsoleControl, ObjectsAreFoundByIdWithinBothListsOnly)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeZelvanObjects& objects = console.GetZelvanObjects();
    const int count = static_cast<int>(objects.Count());
    ASSERT_GT(count, 3);

    // An id is 100 plus the object's general index. The console is the last object, so with 8
    // objects it would have the id 107, and 108 would already find nothing.
    EXPECT_EQ(console.GetObjectByIdx(100), objects.Get(0));
    EXPECT_EQ(console.GetObjectByIdx(100 + count - 1), &console);
    // Covers the ids right beside the valid range, 99 and 100 + count, as well as ids far from it.
    for (int id : {-1, 0, 99, 100 + count, 9999, 10000, 10001})
        EXPECT_EQ(console.GetObjectByIdx(id), nullptr) << id;

    // The empty slot of the project keeps its id and answers null.
    const int hole = console.RelativeToGeneralIndex(1, ZE_ZOB_EFFECT);
    // GetObjectByIdx takes an id, hence the 100, while GetPreconf below takes the general index
    // itself. Mixing the two up would address another object.
    EXPECT_EQ(console.GetObjectByIdx(100 + hole), nullptr);
    EXPECT_EQ(console.GetPreconf(hole), -1);
    EXPECT_EQ(console.GetPreconf(count), -1);
    EXPECT_EQ(console.GetPreconf(-1), -1);
    // The index before the hole holds a real object, whose preconf is 0. That is why "no object"
    // has to be -1 and not 0.
    EXPECT_EQ(console.GetPreconf(hole - 1), 0);
}

TEST_F(ConsoleControl, SaveAsksEveryObjectAndReportsOneThatFailed)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEffect* a = Effect(console, 0);
    // Changes the running effect without touching the project file, so that the saved entry shows
    // whether Save wrote live values or those it had loaded.
    a->SetLabelName("renamed");
    a->Deactivate();
    g_Calls.clear();

    const std::string saved = data + "/saved.zel";
    // The answer -1 reports the object that failed; it does not mean that nothing was written, as
    // the checks below show.
    EXPECT_EQ(console.Save(saved.c_str()), -1);
    // Every object was asked, the failing one did not stop the others.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "Save renamed"), 1);
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "Save b"), 1);
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "Save dev"), 1);
    EXPECT_TRUE(Logged(TakeLog(), "zeConsole::Save > could not save object b (savefail)"));

    // The project was written with the live entries.
    zeConfig project;
    // The local config hides the rig's project path of the same name for the rest of this test,
    // which is why both saves use the saved path.
    ASSERT_EQ(project.LoadConfig(saved.c_str()), 0);
    zeValue& entry = project.GetParam(zeText0("effect")).GetValue(0);
    EXPECT_TRUE(entry.GetSubValue(0).ToText() == "consoletesteffect");
    EXPECT_TRUE(entry.GetSubValue(1).ToText() == "fxa");
    EXPECT_TRUE(entry.GetSubValue(2).ToText() == "renamed");
    // The project was loaded with "1" here; 0 is the effect's state after Deactivate.
    EXPECT_EQ(entry.GetSubValue(4).Int(), 0);

    // Without the failing object the save succeeds.
    console.GetEffectManager().Effects().Get(2)->SetConfigName("fxb");
    EXPECT_EQ(console.Save(saved.c_str()), 0);
}

TEST_F(ConsoleControl, SaveKeepsEveryDeviceEntryWhenADeviceFailsToLoad)
{
    // One entry without its file, one without its plug-in: the remote-control
    // devices the console adds must not take over the entries after them.
    WriteObject("touch");
    WriteObject("noplugin");
    // Entry 1 has no object file and entry 2 names a plug-in that does not exist. The good entry 3
    // comes after them on purpose: it is the one that would be overwritten if the failed slots
    // were counted as free.
    const std::vector<Entry> entries = {{"consoletestdevice", "dev", "dev", "0", "1"},
                                        {"consoletestdevice", "gone", "gone", "0", "1"},
                                        {"nosuchdevice", "noplugin", "noplugin", "0", "1"},
                                        {"consoletestdevice", "touch", "touch", "0", "1"}};
    lists["devices"] = entries;
    // Leaves out the effects, as the failing one among them would make Save answer -1 for a reason
    // that has nothing to do with devices.
    lists.erase("effect");
    WriteProject();

    // The second round loads the file the first one saved over the project, so an entry lost or
    // moved by saving also shows up after loading again.
    for (int round = 0; round < 2; round++)
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeIODevicesArray& devices = console.GetIODeviceManager()->IODevices();
        ASSERT_EQ(devices.Count(), 4u);
        // Entries 0 and 3 load and take the first two places; places 2 and 3 are the devices the
        // console adds. Their value index must be 4 or more, past the project's entries 0 to 3, or
        // saving would write them over entries 2 and 3.
        for (int i = 2; i < 4; i++)
            EXPECT_GE(devices.Get(i)->GetZobDefinition().GetZobIndex().GetValueIndex(), 4)
                << devices.Get(i)->GetLabelName();
        ASSERT_EQ(console.Save(project.c_str()), 0) << "round " << round;

        zeConfig saved;
        ASSERT_EQ(saved.LoadConfig(project.c_str()), 0);
        zeParam& param = saved.GetParam(zeText0("devices"));
        // Still four: the failed entries are kept, and the added devices are not written as
        // entries of their own.
        ASSERT_EQ(param.GetValuesCount(), 4) << "round " << round;
        for (int i = 0; i < 4; i++)
            for (int sub = 0; sub < 3; sub++)
                EXPECT_TRUE(param.GetValue(i).GetSubValue(sub).ToText() ==
                            entries[static_cast<size_t>(i)][static_cast<size_t>(sub)].c_str())
                    << "round " << round << " entry " << i << " sub-value " << sub;
    }
}

TEST(ConsoleProject, DefinitionAndKeyNames)
{
    zeConsole console;
    zeConfigDefinition definition;
    console.GetDefinition(&definition);
    zeParamDefinitions& params = definition.GetParamDefinitions();
    ASSERT_EQ(params.Count(), 20u);
    const char* names[] = {
        "devices",     "preeffect",        "effect",    "posteffect", "mastereffect",
        "resources",   "mastereffects_on", "fulldebug", "outputmode", "outputresolution",
        "rendermode",  "renderresolution", "clip1",     "clip2",      "clip3",
        "screenshots", "videoshots"};
    // The index is not simply the position: it follows it from 3 to 17 (clip3), then 18 is left
    // out, so "screenshots" at position 18 has 19 and "videoshots" at 19 has 20.
    const int references[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20};
    // The 17 names start at position 3; the first three of the 20 definitions are not checked
    // here.
    for (int i = 0; i < 17; i++)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(params.Get(3 + i).GetName() == names[i]);
        EXPECT_EQ(params.Get(3 + i).GetIndex(), references[i]);
    }

    const struct
    {
        const char* name;
        int index;
    } keys[] = {{"sdlk_Q", 10},         {"SDLK_10", 9}, {"SDLK_1", 0}, {"SDLK_SLASH", 39},
                {"sdlk_semicolon", 29}, {"SDLK_0", -1}, {"", -1},      {"SDLK_q ", -1}};
    // Case does not matter, but the whole name has to match: a trailing space gives -1. The number
    // keys come first, with 1 to 10 as 0 to 9, so Q follows at 10 and "SDLK_0" has no index.
    for (const auto& k : keys)
        EXPECT_EQ(zeConsole::ConvertKeyNameToIdx(k.name), k.index) << k.name;
}

TEST(ConsoleModes, ModesThatNeedASessionSayOnceThatThereIsNone)
{
    zeConsole console;
    TakeLog();
    console.ConsoleModeUpdate(); // live: nothing to say
    console.ConsoleState().mode = ZE_CONSOLE_PLAY_SESSION;
    console.ConsoleModeUpdate();
    console.ConsoleModeUpdate();
    console.ConsoleState().mode = ZE_CONSOLE_RENDER_SESSION;
    console.ConsoleModeUpdate();
    // Three updates but two messages: the second update in play mode stays silent, and changing to
    // render mode lets the message appear once more.
    EXPECT_EQ(CountLogged(TakeLog(), "zeConsole::ConsoleModeUpdate > no session"), 2);

    // Without a resource manager the session operations only log.
    console.ConsoleRenderSession("PNG");
    // The requested "PNG" is not taken over in this case; the format reads "JPGGOOD" after the
    // call.
    EXPECT_TRUE(console.ConsoleState().renderformat == "JPGGOOD");
    EXPECT_TRUE(LoggedExactly(TakeLog(), "zeConsole::ConsoleRenderSession"));
}

namespace
{

// A console whose session hooks answer as a session would and count calls.
class SessionConsole : public zeConsole
{
public:
    // The test sets loaded and ended to choose what the console is told about its session; applied
    // and rendered count what it does in return.
    bool loaded = true;
    bool ended = false;
    int applied = 0;
    int rendered = 0;

protected:
    // Gets ConsoleModeUpdate past its "no session" answer, so that the other hooks are reached.
    bool SessionAvailable() override { return true; }
    bool SessionLoad() override { return loaded; }
    bool SessionEnded() override { return ended; }
    void SessionApplyNextKey() override { applied++; }
    void SessionStepRender() override { rendered++; }
};

} // namespace

TEST(ConsoleModes, PlayAndRenderStepTheClockAndTheSession)
{
    SteppedClock clock;
    SessionConsole console;
    TakeLog();

    // Rendering: 41 ms per frame, a key and an image each frame.
    console.ConsoleState().mode = ZE_CONSOLE_RENDER_SESSION;
    // The times below are compared with this one, so they do not depend on where the stepped clock
    // begins.
    const int32_t start = static_cast<int32_t>(zeGetTicksAbsolute(false));
    for (int i = 0; i < 3; i++)
        console.ConsoleModeUpdate();
    EXPECT_EQ(static_cast<int32_t>(zeGetTicksAbsolute(false)), start + 3 * 41);
    EXPECT_EQ(console.ConsoleState().stepinterval, 41);
    EXPECT_EQ(console.applied, 3);
    EXPECT_EQ(console.rendered, 3);
    // The line carries the time after the step: the first frame is logged as start + 41, not as
    // start.
    EXPECT_TRUE(LoggedExactly(TakeLog(), "zeConsole::ConsoleModeUpdate > render session: " +
                                             std::to_string(start + 41)));

    // Playing: a key per frame until the end; then only the message.
    console.ConsoleState().mode = ZE_CONSOLE_PLAY_SESSION;
    // Playing moves the clock by the same 41 ms, which makes four steps in all, but renders no
    // image: rendered stays at 3.
    console.ConsoleModeUpdate();
    EXPECT_EQ(console.applied, 4);
    console.ended = true;
    console.ConsoleModeUpdate();
    // A second update after the end logs again, unlike the message for a missing session. Neither
    // update applies a key or moves the clock, which stays at start + 4 * 41.
    console.ConsoleModeUpdate();
    EXPECT_EQ(console.applied, 4);
    EXPECT_EQ(console.rendered, 3);
    EXPECT_EQ(static_cast<int32_t>(zeGetTicksAbsolute(false)), start + 4 * 41);
    std::vector<std::string> lines = TakeLog();
    EXPECT_EQ(CountLogged(lines, "zeConsole::ConsoleModeUpdate > session playback ended."), 2);

    // The session is also still marked as ended here, so this shows that a missing load is
    // reported even then.
    console.loaded = false;
    console.ConsoleModeUpdate();
    EXPECT_TRUE(Logged(TakeLog(), "zeConsole::ConsoleModeUpdate > no loaded session"));
}

TEST_F(ConsoleControl, DirectoryFileCountJoinsTheFolderToTheDataPathAsItIs)
{
    zeConsole console;
    ASSERT_TRUE(Start(console));
    // The file in "sub" must not be counted: "images" gives 2, for a.png and b.png, and neither
    // the folder nor c.png adds to it.
    fs::create_directories(fs::path(data) / "images" / "sub");
    WriteFile(data + "/images/a.png", "a");
    WriteFile(data + "/images/b.png", "b");
    WriteFile(data + "/images/sub/c.png", "c");
    EXPECT_EQ(console.GetDirectoryFileCount("\\images"), 2);
    EXPECT_EQ(console.GetDirectoryFileCount("/images"), 2);
    EXPECT_EQ(console.GetDirectoryFileCount("/missing"), -1);
    // Without a separator on either side the folder runs into the data
    // path's last name ("data" + "images"), a folder beside the data folder.
    fs::create_directories(dir.path() / "dataimages");
    // The folder really exists and holds a file. Without a refusal the call below would find it
    // and answer 1, so its -1 cannot come from a missing folder.
    WriteFile(dir / "dataimages/x.png", "x");
    TakeLog();
    EXPECT_EQ(console.GetDirectoryFileCount("images"), -1);
    EXPECT_TRUE(
        Logged(TakeLog(),
               "zeConsole::GetDirectoryFileCount > refused, not inside the data folder: images"));
    // The player's data path ends with a separator: "images" is the data
    // folder's, and a folder of separators alone the data folder itself.
    {
        // Set up by calling Init directly, because the data path has to end with a separator here.
        // It uses the same project file as the first console.
        zeConsole slashed;
        ASSERT_TRUE(slashed.Init("", (data + "/").c_str(), project.c_str(), nullptr, nullptr,
                                 RENDERMANAGER_MODE_NORMAL, 320, 240, 320, 240, nullptr, nullptr));
        EXPECT_EQ(slashed.GetDirectoryFileCount("images"), 2);
        EXPECT_EQ(slashed.GetDirectoryFileCount("images/sub"), 1);
        EXPECT_EQ(slashed.GetDirectoryFileCount("/images"), 2);
        EXPECT_EQ(slashed.GetDirectoryFileCount("missing"), -1);
        EXPECT_EQ(slashed.GetDirectoryFileCount("../dataimages"), -1);
        // Counted on the spot rather than written as a number, since the rig decides which files
        // lie in the data folder. Folders such as "images" are left out, as GetDirectoryFileCount
        // must leave them out.
        int files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(slashed.GetDirectoryFileCount("/"), files);
    }
    // Never outside the data folder, nor back over a folder link.
    TempDir outside;
    WriteFile(outside / "x.png", "x");
    // This overload throws when the link cannot be created, so the test fails on such a system
    // instead of passing without having tested the link.
    fs::create_directory_symlink(outside.path(), fs::path(data) / "images" / "link");
    // Going into a linked folder is allowed and counts the one file there; only the way back over
    // it is refused below.
    EXPECT_EQ(console.GetDirectoryFileCount("/images/link"), 1);
    TakeLog();
    // Several of these lead back to a folder inside the data folder when read as plain text:
    // "/images/link/.." looks like "/images", but the link's parent on disk is elsewhere. They
    // must be refused all the same, and the log has to repeat the name just as it was given,
    // backslashes included.
    for (const char* name : {"/../data/images", "/images/../../data/images", "/images/link/..",
                             "\\images\\link\\..\\.."})
    {
        EXPECT_EQ(console.GetDirectoryFileCount(name), -1) << name;
        EXPECT_TRUE(
            Logged(TakeLog(),
                   std::string(
                       "zeConsole::GetDirectoryFileCount > refused, not inside the data folder: ") +
                       name))
            << name;
    }
}
