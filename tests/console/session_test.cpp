// Sessions without a GL context: the keys' texts, the session file, and a
// console that records actions, saves them, loads them again and plays them
// back on the stepped clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "console/zeConsole.h"
#include "console/zeDataSession.h"
#include "console/zeReactionListener.h"
#include "foundation/zeDebug.h"
#include "foundation/zeFileManager.h"
#include "foundation/zeTimer.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeResourceManager.h"
#include "ze_console_rig.h"
#include "ze_heap.h"

using namespace zetest;
namespace fs = std::filesystem;

// The test plug-ins hand their calls here.
extern "C" void zeConsoleTestRecord(const char*) {}

namespace
{

// Runs the stepped clock for the test and switches it and the system's
// clock off afterwards.
class SteppedClock
{
public:
    SteppedClock() { zeResetTicksAbsoluteStep(1000); }
    ~SteppedClock()
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
};

// The session configuration of a project "console.zel" in the test's data
// folder, as the console makes it.
class ProjectSessionConfig : public zeDataSessionConfig
{
public:
    explicit ProjectSessionConfig(const TempDataFolder& folder)
        : zeDataSessionConfig("", folder.data.c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                              10000, 3600000, 0, 0)
    {
    }
};

// Sets session up to record and play keys on config.
void SetKeys(zeDataSession& session, zeDataSessionConfig& config)
{
    session.Set("session 1", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
}

// The session file's text up to the values of its "keys" parameter, for a
// project in the folder data.
std::string SessionFileHead(const std::string& data)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
           "    <DEFINITION name=\"session\" class=\"zeDataSession\" />\n"
           "    <UPDATE />\n"
           "    <CONFIGPARAMS>\n"
           "        <PARAM name=\"project\" type=\"TEXT\">\n"
           "            <VAL>\n"
           "                <D type=\"TXT\">" +
           data +
           "/console.zel</D>\n"
           "            </VAL>\n"
           "        </PARAM>\n"
           "        <PARAM name=\"resolution\" type=\"TEXT\">\n"
           "            <VAL>\n"
           "                <D type=\"TXT\">1024x768</D>\n"
           "            </VAL>\n"
           "        </PARAM>\n"
           "        <PARAM name=\"render_folder\" type=\"TEXT\">\n"
           "            <VAL>\n"
           "                <D type=\"TXT\"></D>\n"
           "            </VAL>\n"
           "        </PARAM>\n"
           "        <PARAM name=\"length\" type=\"NUM\">\n"
           "            <VAL>\n"
           "                <D type=\"NUM\">0</D>\n"
           "            </VAL>\n"
           "        </PARAM>\n"
           "        <PARAM name=\"keys\" type=\"TEXT\">\n"
           "            <VAL>\n";
}

// The session file's text after its "keys" parameter: no event keys.
std::string SessionFileTail()
{
    return "        <PARAM name=\"eventkeys\" type=\"TEXT\">\n"
           "            <VAL>\n"
           "                <D type=\"XML\">\n"
           "                    <zeDataSessionEventKey />\n"
           "                </D>\n"
           "            </VAL>\n"
           "        </PARAM>\n"
           "    </CONFIGPARAMS>\n"
           "    <PRECONFIGS />\n"
           "</ZECONFIG>\n";
}

std::string Text(const zeText0& t)
{
    return static_cast<const char*>(t);
}

} // namespace

TEST(SessionKey, XmlTextsAndReadingThemBack)
{
    zeDataSessionKey empty;
    EXPECT_EQ(Text(empty.ToXML()),
              "<zeDataSessionKey timecode='0'  actiontype='-1'  objectid='-1'  paramid='-1'  "
              "valueid='-1'  preconfid='-1' ></zeDataSessionKey>");
    zeDataSessionKey preconf(5000, ZE_ACTION_PRECONFIG_SET, 101, 2);
    EXPECT_EQ(Text(preconf.ToXML()),
              "<zeDataSessionKey timecode='5000'  actiontype='114'  objectid='101'  paramid='-1'  "
              "valueid='-1'  preconfid='2' ></zeDataSessionKey>");
    EXPECT_EQ(Text(preconf.ToJSON())
                  .rfind("{'TimeCode': '5000','ActionType': '114','ObjectId': "
                         "'101','ParamId': '-1','ValueId': '-1','PreconfId': "
                         "'2','ParamDefinition': {",
                         0),
              0u);

    // Each payload goes with its own action only, and comes back.
    zeEffectState state;
    state.alpha = 0.5f;
    zeDataSessionKey keys[] = {
        zeDataSessionKey(10, ZE_ACTION_VALUE_SET, 102, 3, 1,
                         zeValue(zeText0("0.75"), ZE_VALUE_FUNCTION)),
        zeDataSessionKey(20, ZE_ACTION_PARAM_SET, 103, 4,
                         zeParamDefinition(zeText0("alpha"), ZE_PARAM_ALPHA)),
        zeDataSessionKey(-30, ZE_ACTION_EFFECT_SETSTATE, 104, state),
        zeDataSessionKey(40, ZE_ACTION_VALUE_REFRESH, 105, 5, 6, zeValue(-1)),
    };
    for (zeDataSessionKey& key : keys)
    {
        SCOPED_TRACE(key.m_ActionType);
        const std::string xml = Text(key.ToXML());
        zeDataSessionKey read;
        ASSERT_EQ(read.Set(xml.c_str()), 0);
        EXPECT_EQ(read.m_TimeCode, key.m_TimeCode);
        EXPECT_EQ(read.m_ActionType, key.m_ActionType);
        EXPECT_EQ(read.m_ObjectId, key.m_ObjectId);
        EXPECT_EQ(read.m_ParamId, key.m_ParamId);
        EXPECT_EQ(read.m_ValueId, key.m_ValueId);
        EXPECT_EQ(read.m_PreconfId, key.m_PreconfId);
        EXPECT_EQ(Text(read.ToXML()), xml);
    }
    EXPECT_NE(Text(keys[0].ToXML()).find("preconfid='-1' ><zeValue>"), std::string::npos);
    EXPECT_EQ(Text(keys[3].ToXML()).find("zeValue"), std::string::npos);
    zeDataSessionKey read;
    read.Set(keys[0].ToXML());
    EXPECT_EQ(Text(read.m_Value.GetSubValue(0).ToText()), "0.75");
    read.Set(keys[1].ToXML());
    EXPECT_EQ(Text(read.m_ParamDefinition.GetName()), "alpha");
    read.Set(keys[2].ToXML());
    EXPECT_FLOAT_EQ(read.m_EffectState.alpha, 0.5f);

    // The default of the file's keys parameter, and texts without a key.
    zeDataSessionKey bare;
    EXPECT_EQ(bare.Set("<zeDataSessionKey></zeDataSessionKey>"), 0);
    EXPECT_EQ(bare.m_ActionType, 0);
    EXPECT_EQ(bare.m_ObjectId, 0);
    EXPECT_EQ(bare.m_PreconfId, 0);
    for (const char* text : {"<zeValue></zeValue>", "", "not xml <"})
    {
        zeDataSessionKey kept(7, ZE_ACTION_EFFECT_PLAY, 101);
        EXPECT_EQ(kept.Set(text), -1) << text;
        EXPECT_EQ(kept.m_TimeCode, 7);
        EXPECT_EQ(kept.m_ActionType, ZE_ACTION_EFFECT_PLAY);
    }

    const struct
    {
        int timecode;
        bool in;
    } windows[] = {{60, true}, {100, true}, {59, false}, {141, false}};
    for (const auto& w : windows)
        EXPECT_EQ(zeDataSessionKey(w.timecode, 104, 1).IsInTime(100, 41), w.in) << w.timecode;
}

TEST(SessionConfig, CompletesPathsCreatesTheFileOnceAndLoadsItUnchanged)
{
    TempDataFolder folder;
    const std::string file = folder.data + "/sesion.zes";
    {
        zeDataSessionConfig config("", folder.data.c_str(), "console.zel", "sesion.zes",
                                   "sesion.mp4", 10000, 3600000, 0, 0);
        EXPECT_EQ(Text(config.GetAppPath()), Text(zeFileManager::GetWorkPath()));
        EXPECT_EQ(Text(config.GetConsoleConfigName()), folder.data + "/console.zel");
        EXPECT_EQ(Text(config.GetSessionFileName()), file);
        EXPECT_TRUE(config.IsConfigLoaded());
    }
    const std::string created = ReadFile(file);
    EXPECT_EQ(created, SessionFileHead(folder.data) +
                           "                <D type=\"XML\">\n"
                           "                    <zeDataSessionKey />\n"
                           "                </D>\n"
                           "            </VAL>\n"
                           "        </PARAM>\n" +
                           SessionFileTail());

    // A second start loads the file and leaves it alone; a project named
    // with its folder and an empty data path keep their own places.
    zeDataSessionConfig again("/app", "", (folder.data + "/p.zel").c_str(), file.c_str(), "v.mp4",
                              1, 2, 0, 0);
    EXPECT_TRUE(again.IsConfigLoaded());
    EXPECT_EQ(Text(again.GetDataPath()), "/app");
    EXPECT_EQ(Text(again.GetConsoleConfigName()), folder.data + "/p.zel");
    EXPECT_EQ(ReadFile(file), created);

    // The default key of a new file reads as one key of action 0.
    zeDataSession session;
    SetKeys(session, again);
    ASSERT_TRUE(session.LoadFromFile(""));
    ASSERT_EQ(session.GetKeyCount(), 1);
    EXPECT_EQ(session.GetKey(0)->m_ActionType, 0);
    EXPECT_FALSE(session.LoadFromFile((folder.data + "/missing.zes").c_str()));
    EXPECT_EQ(session.GetKeyCount(), 1);
}

TEST(SessionKeys, SavedKeysComeBackInOrderAndEveryDueKeyIsHandedOut)
{
    TempDataFolder folder;
    ProjectSessionConfig config(folder);
    zeDataSession session;
    SetKeys(session, config);
    zeConsoleState state;
    EXPECT_TRUE(session.SessionEnded());
    EXPECT_EQ(session.NextKey(state).m_ActionType, -1);

    for (int t : {100, 110, 120, 400})
        session.AddKey(zeDataSessionKey(t, ZE_ACTION_EFFECT_PLAY, 100 + t));
    EXPECT_FALSE(session.SetKey(-1));
    EXPECT_FALSE(session.SetKey(4));
    ASSERT_TRUE(session.SaveToFile(""));
    const std::string other = folder.data + "/other.zes";
    ASSERT_TRUE(session.SaveToFile(other.c_str()));
    EXPECT_EQ(Text(config.GetSessionFileName()), folder.data + "/sesion.zes");
    EXPECT_EQ(ReadFile(other), ReadFile(folder.data + "/sesion.zes"));
    EXPECT_NE(ReadFile(other).find("<zeDataSessionEventKey />"), std::string::npos);

    session.SaveToFile("");
    zeDataSession loaded;
    SetKeys(loaded, config);
    ASSERT_TRUE(loaded.LoadFromFile(""));
    ASSERT_EQ(loaded.GetKeyCount(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Text(loaded.GetKey(i)->ToXML()), Text(session.GetKey(i)->ToXML()));

    // Played on the stepped clock: the keys at 100 and 110 and 120 are all
    // due at 164 (a late frame), one per call; the one at 400 waits.
    SteppedClock clock;
    loaded.Playback(state);
    EXPECT_EQ(state.mode, ZE_CONSOLE_PLAY_SESSION);
    zeGetTicksAbsoluteStep(82);
    EXPECT_EQ(loaded.NextKey(state).m_ActionType, -1);
    zeGetTicksAbsoluteStep(82);
    std::vector<int> handed;
    for (int i = 0; i < 5; i++)
    {
        const zeDataSessionKey& key = loaded.NextKey(state);
        if (key.m_ActionType != -1)
            handed.push_back(key.m_TimeCode);
    }
    EXPECT_EQ(handed, (std::vector<int>{100, 110, 120}));
    EXPECT_FALSE(loaded.SessionEnded());
    zeGetTicksAbsoluteStep(300);
    EXPECT_EQ(loaded.NextKey(state).m_TimeCode, 400);
    EXPECT_TRUE(loaded.SessionEnded());
}

TEST(SessionKeys, KeysThatCannotPlayAreSkippedWithALogLine)
{
    // Time codes are read in 64 bits: numbers past the session clock's range
    // no longer wrap (4294967296 would play at once, 99999999999999 would
    // hold back every later key).
    const struct
    {
        const char* timecode;
        int result;
    } times[] = {
        {"4294967296", -2}, {"99999999999999", -2}, {"-2147483649", -2}, {"abc", -2}, {"12x", -2},
        {"", -2},           {"2147483647", 0},      {"-5", 0},           {"40", 0}};
    for (const auto& t : times)
    {
        SCOPED_TRACE(t.timecode);
        zeDataSessionKey key(7, ZE_ACTION_EFFECT_PLAY, 101);
        EXPECT_EQ(key.Set((std::string("<zeDataSessionKey timecode='") + t.timecode +
                           "' actiontype='135' objectid='102' />")
                              .c_str()),
                  t.result);
        if (t.result == 0)
        {
            EXPECT_EQ(key.m_TimeCode, std::stoll(t.timecode));
        }
    }

    // A file with keys that cannot play among keys that can.
    const auto key = [](const std::string& timecode, int action, const std::string& payload)
    {
        return "<VAL><D type=\"XML\"><zeDataSessionKey timecode='" + timecode + "' actiontype='" +
               std::to_string(action) +
               "' objectid='101' paramid='-1' "
               "valueid='-1' preconfid='-1'>" +
               payload + "</zeDataSessionKey></D></VAL>";
    };
    const auto state = [](const std::string& alpha, const std::string& tint)
    { return "<zeEffectState alpha='" + alpha + "' tint='" + tint + "' />"; };
    TempDataFolder folder;
    WriteFile(folder.data + "/sesion.zes",
              "<?xml version=\"1.0\" ?><ZECONFIG><DEFINITION name=\"session\" "
              "class=\"zeDataSession\" /><CONFIGPARAMS><PARAM name=\"keys\" type=\"TEXT\">" +
                  key("100", ZE_ACTION_EFFECT_PLAY, "") +
                  key("4294967296", ZE_ACTION_EFFECT_PLAY, "") +
                  key("200", ZE_ACTION_EFFECT_STOP, "") +
                  key("99999999999999", ZE_ACTION_EFFECT_PLAY, "") +
                  key("300", ZE_ACTION_EFFECT_SETSTATE, state("5", "0.5")) +
                  key("310", ZE_ACTION_EFFECT_SETSTATE, state("-2", "0.5")) +
                  key("400", ZE_ACTION_EFFECT_SETSTATE, state("nan", "0.5")) +
                  key("500", ZE_ACTION_EFFECT_SETSTATE, state("0.5", "inf")) +
                  key("600", ZE_ACTION_EFFECT_PAUSE, "") +
                  "</PARAM></CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n");
    ProjectSessionConfig config(folder);
    zeDataSession session;
    SetKeys(session, config);
    TakeLog();
    ASSERT_TRUE(session.LoadFromFile(""));
    const std::vector<std::string> lines = TakeLog();
    std::vector<int> timecodes;
    for (int i = 0; i < session.GetKeyCount(); i++)
        timecodes.push_back(session.GetKey(i)->m_TimeCode);
    EXPECT_EQ(timecodes, (std::vector<int>{100, 200, 300, 310, 600}));
    // Alpha read from a file stays within 0..1.
    EXPECT_FLOAT_EQ(session.GetKey(2)->m_EffectState.alpha, 1.0f);
    EXPECT_FLOAT_EQ(session.GetKey(3)->m_EffectState.alpha, 0.0f);
    EXPECT_FLOAT_EQ(session.GetKey(2)->m_EffectState.tint, 0.5f);
    EXPECT_TRUE(Logged(lines, "zeDataSessionKey::Set > time code [4294967296] is not a number"));
    EXPECT_TRUE(Logged(lines, "zeDataSessionKey::Set > time code [99999999999999]"));
    EXPECT_EQ(CountLogged(lines, "zeDataSessionKey::Set > effect state with a value that is not "
                                 "finite"),
              2);
    for (int i : {1, 3, 6, 7})
        EXPECT_TRUE(
            Logged(lines, "zeDataSession::LoadFromFile > key " + std::to_string(i) + " skipped"))
            << i;
}

namespace
{

zeValueBase Sub(const char* text, zeValueType type, const char* codename)
{
    zeValueBase sub = zeValue(zeText0(text), type).GetSubValue(0);
    sub.SetCodeName(codename);
    sub.SetRange(0.0f, 1.0f);
    return sub;
}

// A take of each kind of key the console records: value sets of a function,
// a colour, a text that needs escaping and a whole number, a parameter set,
// an effect state, a preconfig, a refresh (with its marker value) and a
// play, two of them at the same time.
std::vector<zeDataSessionKey> KnownTake()
{
    zeValue alpha;
    alpha.AddSubValue(Sub("0.25", ZE_VALUE_FUNCTION, "alpha"));
    zeValue colour;
    const char* parts[][2] = {{"1", "r"}, {"0.5", "g"}, {"0", "b"}, {"0.75", "a"}};
    for (const auto& part : parts)
        colour.AddSubValue(Sub(part[0], ZE_VALUE_FUNCTION, part[1]));
    zeEffectState state;
    state.alpha = 0.5f;
    state.tint = 0.25f;
    return {
        zeDataSessionKey(0, ZE_ACTION_VALUE_SET, 102, 3, 0, alpha),
        zeDataSessionKey(41, ZE_ACTION_VALUE_SET, 102, 5, 1, colour),
        zeDataSessionKey(83, ZE_ACTION_VALUE_SET, 103, 1, 0,
                         zeValue(zeText0("a<b & 'c'"), ZE_VALUE_TXT)),
        zeDataSessionKey(120, ZE_ACTION_VALUE_SET, 103, 2, 0, zeValue(zeText0("7"), ZE_VALUE_INT)),
        zeDataSessionKey(160, ZE_ACTION_PARAM_SET, 102, 4,
                         zeParamDefinition(zeText0("alpha"), ZE_PARAM_ALPHA)),
        zeDataSessionKey(200, ZE_ACTION_EFFECT_SETSTATE, 103, state),
        zeDataSessionKey(240, ZE_ACTION_PRECONFIG_SET, 102, 2),
        zeDataSessionKey(240, ZE_ACTION_VALUE_REFRESH, 102, 3, 0, zeValue(-1)),
        zeDataSessionKey(1000, ZE_ACTION_EFFECT_PLAY, 103),
    };
}

// Whether two values are alike in all a value set hands on: each
// sub-value's value type, datum type, text, code name, attribute, index and
// range.
::testing::AssertionResult SameValue(const zeValue& a, const zeValue& b)
{
    if (a.GetSubValueCount() != b.GetSubValueCount())
        return ::testing::AssertionFailure()
               << a.GetSubValueCount() << " sub-values, not " << b.GetSubValueCount();
    for (int i = 0; i < a.GetSubValueCount(); i++)
    {
        const zeValueBase& x = a.GetSubValue(i);
        const zeValueBase& y = b.GetSubValue(i);
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        x.GetRange(&xmin, &xmax);
        y.GetRange(&ymin, &ymax);
        if (x.GetType() != y.GetType() || x.Type() != y.Type() ||
            Text(x.ToText()) != Text(y.ToText()) ||
            Text(x.GetCodeName()) != Text(y.GetCodeName()) ||
            Text(x.GetAttribute()) != Text(y.GetAttribute()) || x.GetIndex() != y.GetIndex() ||
            xmin != ymin || xmax != ymax)
            return ::testing::AssertionFailure()
                   << "sub-value " << i << ": " << Text(x.ToText()) << " " << x.GetType() << "/"
                   << x.Type() << " " << Text(x.GetCodeName()) << " against " << Text(y.ToText())
                   << " " << y.GetType() << "/" << y.Type() << " " << Text(y.GetCodeName());
    }
    return ::testing::AssertionSuccess();
}

// The keys a session hands out when played on the stepped clock, 41 ms a
// call, each with the time at which it came.
std::vector<std::pair<int, zeDataSessionKey>> Played(zeDataSession& session)
{
    std::vector<std::pair<int, zeDataSessionKey>> played;
    zeConsoleState state;
    session.Playback(state);
    for (int t = 0; t <= 1100 && !session.SessionEnded(); t += 41)
    {
        for (zeDataSessionKey* key = &session.NextKey(state); !key->IsEmpty();
             key = &session.NextKey(state))
            played.emplace_back(t, *key);
        zeGetTicksAbsoluteStep(41);
    }
    return played;
}

} // namespace

// A recorded take is written as it always was (the bytes below), each key
// played from memory hands on the very payload it was given, and the file
// read back plays the same keys at the same times with the same values.
TEST(SessionKeys, AKnownTakeSavesToTheSameBytesAndPlaysTheSameFromMemoryAndFromItsFile)
{
    TempDataFolder folder;
    ProjectSessionConfig config(folder);
    zeDataSession session;
    SetKeys(session, config);
    std::vector<zeDataSessionKey> take = KnownTake();
    for (const zeDataSessionKey& key : take)
        ASSERT_TRUE(session.AddKey(key));
    ASSERT_EQ(session.GetKeyCount(), static_cast<int>(take.size()));
    ASSERT_TRUE(session.SaveToFile(""));
    const std::string file = folder.data + "/sesion.zes";
    const std::string expected =
        SessionFileHead(folder.data) +
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"0\" actiontype=\"104\" objectid=\"102\" "
        "paramid=\"3\" valueid=\"0\" preconfid=\"-1\">\n"
        "                        <zeValue>\n"
        "                            <zeValueBase type=\"FUNCTION\" "
        "value=\"0.25\">0.25</zeValueBase>\n"
        "                        </zeValue>\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"41\" actiontype=\"104\" objectid=\"102\" "
        "paramid=\"5\" valueid=\"1\" preconfid=\"-1\">\n"
        "                        <zeValue>\n"
        "                            <zeValueBase type=\"FUNCTION\" value=\"1\">1</zeValueBase>\n"
        "                            <zeValueBase type=\"FUNCTION\" "
        "value=\"0.5\">0.5</zeValueBase>\n"
        "                            <zeValueBase type=\"FUNCTION\" value=\"0\">0</zeValueBase>\n"
        "                            <zeValueBase type=\"FUNCTION\" "
        "value=\"0.75\">0.75</zeValueBase>\n"
        "                        </zeValue>\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"83\" actiontype=\"104\" objectid=\"103\" "
        "paramid=\"1\" valueid=\"0\" preconfid=\"-1\">\n"
        "                        <zeValue>\n"
        "                            <zeValueBase type=\"TXT\" value=\"a&lt;b &amp; "
        "&apos;c&apos;\">a&lt;b &amp; &apos;c&apos;</zeValueBase>\n"
        "                        </zeValue>\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"120\" actiontype=\"104\" "
        "objectid=\"103\" paramid=\"2\" valueid=\"0\" preconfid=\"-1\">\n"
        "                        <zeValue>\n"
        "                            <zeValueBase type=\"INT\" value=\"7\">7</zeValueBase>\n"
        "                        </zeValue>\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"160\" actiontype=\"109\" "
        "objectid=\"102\" paramid=\"4\" valueid=\"-1\" preconfid=\"-1\">\n"
        "                        <zeParamDefinition name=\"alpha\" type=\"ALPHA\" index=\"-1\" "
        "property=\"\" options=\"\" group=\"\" interpolation=\"none\" duration=\"0\" />\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"200\" actiontype=\"133\" "
        "objectid=\"103\" paramid=\"-1\" valueid=\"-1\" preconfid=\"-1\">\n"
        "                        <zeEffectState Activated=\"-1\" Selected=\"-1\" on=\"-1\" "
        "synchronized=\"1\" enabled=\"1\" magnitude=\"1.000000\" amplitude=\"1.000000\" "
        "alpha=\"0.500000\" tint=\"0.250000\" tintr=\"1.000000\" tintg=\"1.000000\" "
        "tintb=\"1.000000\" tintc=\"0.000000\" tints=\"0.000000\" stereo=\"-1\" stereoside=\"0\" "
        "fulldebug=\"-1\">\n"
        "                            <zeTempo tempo=\"0.000000\" syncro=\"1.000000\" "
        "delta=\"1.000000\" duration=\"0\" state=\"playing\" started=\"1\" factor=\"1.000000\" "
        "globaltimer_state=\"stopped\" globaltimer_duration=\"0\" />\n"
        "                        </zeEffectState>\n"
        "                    </zeDataSessionKey>\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"240\" actiontype=\"114\" "
        "objectid=\"102\" paramid=\"-1\" valueid=\"-1\" preconfid=\"2\" />\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"240\" actiontype=\"103\" "
        "objectid=\"102\" paramid=\"3\" valueid=\"0\" preconfid=\"-1\" />\n"
        "                </D>\n"
        "            </VAL>\n"
        "            <VAL>\n"
        "                <D type=\"XML\">\n"
        "                    <zeDataSessionKey timecode=\"1000\" actiontype=\"135\" "
        "objectid=\"103\" paramid=\"-1\" valueid=\"-1\" preconfid=\"-1\" />\n"
        "                </D>\n"
        "            </VAL>\n"
        "        </PARAM>\n" +
        SessionFileTail();
    EXPECT_EQ(ReadFile(file), expected);

    SteppedClock clock;
    const auto check = [&](zeDataSession& played, bool fromMemory)
    {
        const std::vector<std::pair<int, zeDataSessionKey>> keys = Played(played);
        ASSERT_EQ(keys.size(), take.size());
        for (size_t i = 0; i < keys.size(); i++)
        {
            SCOPED_TRACE(i);
            zeDataSessionKey key = keys[i].second;
            zeDataSessionKey& given = take[i];
            // Due in the call at or right after its time.
            EXPECT_LE(key.m_TimeCode, keys[i].first);
            EXPECT_GT(key.m_TimeCode, keys[i].first - 41);
            EXPECT_EQ(key.m_TimeCode, given.m_TimeCode);
            EXPECT_EQ(key.m_ActionType, given.m_ActionType);
            EXPECT_EQ(key.m_ObjectId, given.m_ObjectId);
            EXPECT_EQ(key.m_ParamId, given.m_ParamId);
            EXPECT_EQ(key.m_ValueId, given.m_ValueId);
            EXPECT_EQ(key.m_PreconfId, given.m_PreconfId);
            EXPECT_EQ(Text(key.ToXML()), Text(given.ToXML()));
            // From memory the key is the one given, the definitions of the
            // value's sub-values (code names and ranges) and the refresh's
            // marker with it, which its file line does not hold; from the
            // file, the values hold the same texts.
            if (fromMemory)
            {
                EXPECT_TRUE(SameValue(key.m_Value, given.m_Value));
                EXPECT_EQ(Text(key.ToJSON()), Text(given.ToJSON()));
            }
            else if (given.m_ActionType == ZE_ACTION_VALUE_SET)
            {
                ASSERT_EQ(key.m_Value.GetSubValueCount(), given.m_Value.GetSubValueCount());
                for (int s = 0; s < key.m_Value.GetSubValueCount(); s++)
                    EXPECT_EQ(Text(key.m_Value.GetSubValue(s).ToText()),
                              Text(given.m_Value.GetSubValue(s).ToText()));
            }
            const zeDataSessionKey* kept = played.GetKey(static_cast<int>(i));
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(Text(const_cast<zeDataSessionKey*>(kept)->ToXML()), Text(given.ToXML()));
        }
        EXPECT_TRUE(played.SessionEnded());
    };
    {
        SCOPED_TRACE("from memory");
        check(session, true);
    }
    zeDataSession loaded;
    SetKeys(loaded, config);
    ASSERT_TRUE(loaded.LoadFromFile(""));
    {
        SCOPED_TRACE("from the file");
        check(loaded, false);
    }
    // Saved again, the keys read back make the same file; a key handed out
    // and changed changes no key of the session.
    zeDataSessionKey* handed = loaded.GetKey(0);
    handed->m_TimeCode = 999;
    handed->m_Value.GetSubValue(0).SetFun(zeText0("1"));
    ASSERT_TRUE(loaded.SaveToFile(""));
    EXPECT_EQ(ReadFile(file), expected);
}

namespace
{

// The keys of a session as the texts of their files.
std::vector<std::string> KeyTexts(zeDataSession& session)
{
    std::vector<std::string> texts;
    for (int i = 0; i < session.GetKeyCount(); i++)
        texts.push_back(Text(session.GetKey(i)->ToXML()));
    return texts;
}

// The keys a whole read of the session file at path gives: the document
// loaded into a configuration, each value of its "keys" parameter read as a
// key; none when the file has no "keys" parameter (the one the declaration
// then adds holds its default, no key of the file).
std::vector<std::string> WholeReadKeys(const TempDataFolder& folder, const std::string& path)
{
    ProjectSessionConfig config(folder);
    std::vector<std::string> texts;
    if (config.LoadConfig(path.c_str()) != 0)
        return texts;
    zeConfig undeclared;
    if (undeclared.LoadConfig(path.c_str()) != 0 || undeclared.GetParamIndex("keys") < 0)
        return texts;
    const int position = config.GetParamIndex("keys");
    for (int i = 0; position >= 0 && i < config.GetValuesCount(position); i++)
    {
        zeDataSessionKey key;
        if (key.Set(config.GetValue(position, i).GetSubValue(0).ToText()) == 0)
            texts.push_back(Text(key.ToXML()));
    }
    return texts;
}

// Replaces every from in text by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

} // namespace

// A session's save writes its keys one at a time, and its file is byte for
// byte the one the whole document of its configuration makes with every key
// in the "keys" parameter (none, one and many keys). A read of that file
// takes the keys one at a time and gives those of a whole read of the
// document; a file laid out otherwise by hand (line ends, indentation, a
// comment among the keys, the parameter's attributes in another order, an
// empty value) gives them too; a file broken among its keys leaves the keys
// held as they were.
TEST(SessionKeys, ASaveAndAReadGoKeyByKeyAndGiveWhatTheWholeDocumentGives)
{
    TempDataFolder folder;
    const std::string file = folder.data + "/sesion.zes";
    const std::string whole = folder.data + "/whole.zes";
    std::vector<zeDataSessionKey> take;
    for (int round = 0; round < 5; round++)
        for (zeDataSessionKey key : KnownTake())
        {
            key.m_TimeCode += round * 1000;
            take.push_back(key);
        }
    for (size_t keys : {size_t{0}, size_t{1}, take.size()})
    {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        ProjectSessionConfig config(folder);
        zeDataSession session;
        SetKeys(session, config);
        for (size_t i = 0; i < keys; i++)
            ASSERT_TRUE(session.AddKey(take[i]));
        ASSERT_TRUE(session.SaveToFile(""));
        EXPECT_EQ(config.GetValuesCount(config.GetParamIndex("keys")), 0);

        // The same configuration written whole, every key a value.
        zeParam& param = config.GetParam(zeText0("keys"));
        for (int i = 0; i < session.GetKeyCount(); i++)
        {
            zeValue value(session.GetKey(i)->ToXML(), ZE_VALUE_XML);
            param.AddValue(value);
        }
        ASSERT_EQ(config.SaveConfig(whole.c_str()), 0);
        param.GetValues().Empty();
        const std::string text = ReadFile(file);
        ASSERT_EQ(text, ReadFile(whole));

        zeDataSession read;
        SetKeys(read, config);
        ASSERT_TRUE(read.LoadFromFile(""));
        EXPECT_EQ(KeyTexts(read), KeyTexts(session));
        EXPECT_EQ(KeyTexts(read), WholeReadKeys(folder, file));
        EXPECT_FALSE(Logged(TakeLog(), "Warning! "));
    }

    const std::string text = ReadFile(file);
    const std::vector<std::string> expected = WholeReadKeys(folder, file);
    ASSERT_EQ(expected.size(), take.size());
    int params = 0;
    {
        ProjectSessionConfig config(folder);
        ASSERT_EQ(config.LoadConfig(file.c_str()), 0);
        params = config.GetParamsCount();
    }
    const std::string firstVal = "<PARAM name=\"keys\" type=\"TEXT\">\n            <VAL>";
    ASSERT_NE(text.find(firstVal), std::string::npos);
    const struct
    {
        const char* name;
        std::string text;
    } edited[] = {
        {"CR LF line ends", Replaced(text, "\n", "\r\n")},
        {"tabs and no indentation", Replaced(Replaced(text, "    ", "\t"), "\n\t", "\n")},
        {"a comment among the keys",
         Replaced(text, "</VAL>\n            <VAL>", "</VAL><!-- cut here --><VAL>")},
        {"attributes in another order", Replaced(text, "<PARAM name=\"keys\" type=\"TEXT\">",
                                                 "<PARAM type=\"TEXT\" name=\"keys\">")},
        {"an empty value first",
         Replaced(text, firstVal,
                  "<PARAM name=\"keys\" type=\"TEXT\">\n            <VAL />\n            <VAL>")},
    };
    for (const auto& edit : edited)
    {
        SCOPED_TRACE(edit.name);
        ASSERT_NE(edit.text, text);
        WriteFile(file, edit.text);
        ProjectSessionConfig config(folder);
        zeDataSession read;
        SetKeys(read, config);
        ASSERT_TRUE(read.LoadFromFile(""));
        EXPECT_EQ(KeyTexts(read), expected);
        EXPECT_EQ(config.GetValuesCount(config.GetParamIndex("keys")), 0);
        EXPECT_EQ(config.GetParamsCount(), params);
        EXPECT_EQ(Text(config.Text(zeText0("resolution"))), "1024x768");
        TakeLog();
    }

    // Broken in its last key: nothing read, the keys held stay.
    const size_t last = text.rfind("</zeDataSessionKey>");
    ASSERT_NE(last, std::string::npos);
    WriteFile(file, text.substr(0, last) + text.substr(last + 19));
    ProjectSessionConfig config(folder);
    zeDataSession read;
    SetKeys(read, config);
    ASSERT_TRUE(read.AddKey(take[0]));
    ASSERT_TRUE(read.AddKey(take[1]));
    const std::vector<std::string> held = KeyTexts(read);
    EXPECT_FALSE(read.LoadFromFile(""));
    EXPECT_EQ(KeyTexts(read), held);
    EXPECT_TRUE(Logged(TakeLog(), "zeDataSession::LoadFromFile > could not load the session config "
                                  "file at "));
}

// A session file edited by hand, or saved by an editor that starts it with a
// UTF-8 byte-order mark, reads as the whole document reads the same file
// without the edit or the mark: the keys a comment, a CDATA section or a
// processing instruction holds are no keys of the take, the real keys after
// them are all read, a file without a "keys" parameter has no keys, and the
// rest of the session configuration is what the whole read gives.
TEST(SessionKeys, AFileEditedByHandReadsAsTheWholeDocumentReadsItWithoutTheEdit)
{
    TempDataFolder folder;
    std::vector<zeDataSessionKey> take;
    for (int round = 0; round < 5; round++)
        for (zeDataSessionKey key : KnownTake())
        {
            key.m_TimeCode += round * 1000;
            take.push_back(key);
        }
    // A take saved by the session, and its "keys" parameter from its line to
    // the line of its end tag.
    const auto saved = [&](size_t keys)
    {
        ProjectSessionConfig config(folder);
        zeDataSession session;
        SetKeys(session, config);
        for (size_t i = 0; i < keys; i++)
            EXPECT_TRUE(session.AddKey(take[i]));
        EXPECT_TRUE(session.SaveToFile(""));
        return ReadFile(folder.data + "/sesion.zes");
    };
    const auto keysParam = [](const std::string& file)
    {
        const std::string end = "        </PARAM>\n";
        const size_t from = file.find("        <PARAM name=\"keys\" ");
        const size_t to = file.find(end, from);
        EXPECT_NE(to, std::string::npos);
        return file.substr(from, to + end.size() - from);
    };
    const std::string earlier = keysParam(saved(2));
    const std::string text = saved(take.size());
    const std::string param = keysParam(text);
    const std::string start = "        <PARAM name=\"keys\" type=\"TEXT\">\n";
    const std::string swapped =
        Replaced(text, start, "        <PARAM type=\"TEXT\" name=\"keys\">\n");
    const std::string withoutKeys = Replaced(text, param, "");
    const std::string mark = "\xEF\xBB\xBF";
    const struct
    {
        const char* name;
        std::string file;
        // The same file without the edit or the mark.
        std::string reference;
        bool keys;
    } cases[] = {
        {"an earlier keys parameter in a comment, then the real one with its attributes swapped",
         Replaced(swapped, "        <PARAM type=",
                  "        <!--\n" + earlier + "        -->\n        <PARAM type="),
         swapped, true},
        {"the whole keys parameter in a comment",
         Replaced(text, param, "        <!--\n" + param + "        -->\n"), withoutKeys, false},
        {"an earlier keys parameter in a CDATA section, then the real one with its attributes "
         "swapped",
         Replaced(swapped, "        <PARAM type=",
                  "        <![CDATA[\n" + earlier + "        ]]>\n        <PARAM type="),
         swapped, true},
        {"a processing instruction before the keys",
         Replaced(text, start, "        <?note the earlier take had 2 keys?>\n" + start), text,
         true},
        {"no keys parameter", withoutKeys, withoutKeys, false},
        {"a byte-order mark", mark + text, text, true},
        {"a byte-order mark on a hand-edited file", mark + swapped, swapped, true},
        {"a character reference in another parameter",
         Replaced(text, ">1024x768<", ">1024&#120;768<"), text, true},
        {"character references inside the keys",
         Replaced(text, "timecode=\"41\"", "timecode=\"&#52;&#x31;\""), text, true},
        {"a blank line between two keys",
         Replaced(text, "</VAL>\n            <VAL>", "</VAL>\n\n            <VAL>"), text, true},
    };
    const std::string edited = folder.data + "/edited.zes";
    const std::string reference = folder.data + "/reference.zes";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.file, text);
        WriteFile(edited, c.file);
        WriteFile(reference, c.reference);
        const std::vector<std::string> expected = WholeReadKeys(folder, reference);
        ASSERT_EQ(expected.size(), c.keys ? take.size() : 0u);

        ProjectSessionConfig config(folder);
        zeDataSession read;
        SetKeys(read, config);
        ASSERT_TRUE(read.AddKey(take[0]));
        ASSERT_TRUE(read.LoadFromFile(edited.c_str()));
        EXPECT_EQ(KeyTexts(read), expected);

        // The other parameters, as the whole read of the reference has them.
        ProjectSessionConfig whole(folder);
        ASSERT_EQ(whole.LoadConfig(reference.c_str()), 0);
        whole.GetParam(zeText0("keys")).GetValues().Empty();
        ASSERT_EQ(config.SaveConfig((folder.data + "/read.cfg").c_str()), 0);
        ASSERT_EQ(whole.SaveConfig((folder.data + "/whole.cfg").c_str()), 0);
        EXPECT_EQ(ReadFile(folder.data + "/read.cfg"), ReadFile(folder.data + "/whole.cfg"));
        EXPECT_FALSE(Logged(TakeLog(), "Error! "));
    }
}

class SessionConsole : public ::testing::Test, public ConsoleRig
{
protected:
    void SetUp() override
    {
        for (const char* name : {"fxa", "fxb", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"},
                           {"consoletesteffect", "fxb", "b", "0", "1"}};
        WriteProject();
        TakeLog();
    }
    void TearDown() override { TakeLog(); }

    static zeDataSession* Session(zeConsole& console)
    {
        return console.GetResourceMan()->GetDataMan()->GetSession();
    }
    static zeEffect* Effect(zeConsole& console, int i)
    {
        return console.GetEffectManager().Effects().Get(i);
    }
    // Play-mode frames until the session ends (at most 100).
    static int PlayToTheEnd(zeConsole& console)
    {
        int frames = 0;
        while (frames < 100 && !Session(console)->SessionEnded())
        {
            console.ConsoleModeUpdate();
            frames++;
        }
        return frames;
    }
};

TEST_F(SessionConsole, RecordedActionsAreSavedReloadedAndPlayedBack)
{
    const std::string file = data + "/sesion.zes";
    int alpha = -1;
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        ASSERT_NE(Session(console), nullptr);
        EXPECT_EQ(Text(Session(console)->GetName()), "session 1");
        zeEffect* a = Effect(console, 0);
        alpha = a->GetConfig().GetParamIndex("alpha");

        // Record: three actions, then the second Record saves and renders,
        // the third goes back to live.
        console.ConsoleRecordSession();
        EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RECORD_SESSION);
        console.ObjectDisable(a->GetId());
        console.SetValue(a->GetId(), alpha, 2, zeValue(zeText0("0.75"), ZE_VALUE_FUNCTION));
        console.SetPreconf(a->GetId(), 1);
        EXPECT_EQ(Session(console)->GetKeyCount(), 3);
        console.ConsoleRecordSession();
        EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
        console.ConsoleRecordSession();
        EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
        EXPECT_TRUE(zetest::OnTheRealClock());
    }
    const std::string saved = ReadFile(file);
    size_t values = 0;
    for (size_t p = saved.find("<zeDataSessionKey "); p != std::string::npos;
         p = saved.find("<zeDataSessionKey ", p + 1))
        values++;
    EXPECT_EQ(values, 3u);
    EXPECT_NE(saved.find("actiontype=\"128\""), std::string::npos);
    EXPECT_NE(saved.find("actiontype=\"104\""), std::string::npos);
    EXPECT_NE(saved.find("actiontype=\"114\""), std::string::npos);

    // A new start finds the file unchanged; playing loads its keys and
    // applies them.
    SteppedClock clock;
    zeConsole console;
    ASSERT_TRUE(Start(console));
    EXPECT_EQ(ReadFile(file), saved);
    zeEffect* a = Effect(console, 0);
    ASSERT_TRUE(a->Activated());
    console.ConsolePlaySession();
    EXPECT_EQ(console.GetConsoleMode(), ZE_CONSOLE_PLAY_SESSION);
    EXPECT_EQ(Session(console)->GetKeyCount(), 3);
    EXPECT_LT(PlayToTheEnd(console), 100);
    EXPECT_FALSE(a->Activated());
    EXPECT_EQ(Text(a->GetConfig().GetParam(alpha).GetValue(2).GetSubValue(0).ToText()), "0.75");
    EXPECT_EQ(a->GetConfig().GetCurrentPreConf(), 1);
    const std::vector<std::string> lines = TakeLog();
    for (const char* name :
         {"ZE_ACTION_OBJECT_DISABLE", "ZE_ACTION_VALUE_SET", "ZE_ACTION_PRECONFIG_SET"})
        EXPECT_TRUE(LoggedExactly(
            lines, std::string("zeConsole::ProcessSessionKey > Action Type processed: ") + name));
    // Playing past the end changes nothing and says so.
    console.ConsoleModeUpdate();
    EXPECT_TRUE(LoggedExactly(TakeLog(), "zeConsole::ConsoleModeUpdate > session playback ended."));
}

TEST_F(SessionConsole, KeysWithinOneFrameAreAllAppliedAndTheClockGoesOn)
{
    SteppedClock clock;
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeEffect* a = Effect(console, 0);
        zeEffect* b = Effect(console, 1);
        zeDataSession* session = Session(console);
        session->AddKey(zeDataSessionKey(100, ZE_ACTION_OBJECT_DISABLE, a->GetId()));
        session->AddKey(zeDataSessionKey(120, ZE_ACTION_OBJECT_DISABLE, b->GetId()));
        console.ConsolePlaySession();
        console.ConsoleModeUpdate(); // 41
        console.ConsoleModeUpdate(); // 82
        EXPECT_TRUE(a->Activated());
        EXPECT_TRUE(b->Activated());
        console.ConsoleModeUpdate(); // 123: both are due
        EXPECT_FALSE(a->Activated());
        EXPECT_FALSE(b->Activated());
        EXPECT_TRUE(session->SessionEnded());

        // Past the end the clock keeps the play rate.
        const uint32_t end = zeGetTicksAbsolute(false);
        console.ConsoleModeUpdate();
        EXPECT_EQ(zeGetTicksAbsolute(false), end + 41);
    }
    // The console gone, the real clock is back.
    EXPECT_TRUE(zetest::OnTheRealClock());
}

// A fader on a FUNCTION value recorded for 30,000 keys (8 faders at 60 Hz for
// a minute) holds well under 2 KB a key, saved as well as while recording,
// and a new take gives it all back. The file holds every key.
TEST_F(SessionConsole, AFaderTakeHoldsLittleMemoryAndANewTakeGivesItBack)
{
    // Under a sanitizer the heap is not counted: the take is shorter and only
    // its keys are looked at.
    const int keys = kHeapCounted ? 30000 : 3000;
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeDataSession* session = Session(console);
    ASSERT_NE(session, nullptr);
    const auto fader = [&](int i)
    {
        const std::string number = "0." + std::to_string(100000 + i % 100000).substr(1);
        PostRequest(console, {"valueset", "a", "alpha", "0", number});
    };
    // A first take and its save: what they allocate for good, and the log's
    // memory of its recent lines (some thousands), are not counted.
    console.ConsoleRecordSession();
    for (int i = 0; i < 6000 && kHeapCounted; i++)
        fader(i);
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();

    console.ConsoleRecordSession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RECORD_SESSION);
    TakeLog();
    const double before = HeapInUse();
    for (int i = 0; i < keys; i++)
        fader(i);
    TakeLog();
    const double recorded = HeapInUse();
    ASSERT_EQ(session->GetKeyCount(), keys);

    // Stopped: saved, and rendered (nothing is drawn here), then live.
    console.ConsoleRecordSession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RENDER_SESSION);
    console.ConsoleRecordSession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    TakeLog();
    const double saved = HeapInUse();
    EXPECT_EQ(session->GetKeyCount(), keys);
    {
        // The file's text goes before the heap is counted again.
        const std::string file = ReadFile(data + "/sesion.zes");
        int written = 0;
        for (size_t p = file.find("<zeDataSessionKey "); p != std::string::npos;
             p = file.find("<zeDataSessionKey ", p + 1))
            written++;
        EXPECT_EQ(written, keys);
        EXPECT_NE(file.find("<zeValueBase type=\"FUNCTION\" value=\"0." +
                            std::to_string(100000 + keys - 1).substr(1) + "\">"),
                  std::string::npos);
    }

    // A new take replaces the keys.
    console.ConsoleRecordSession();
    TakeLog();
    const double replaced = HeapInUse();
    EXPECT_EQ(session->GetKeyCount(), 0);
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();

    if (!kHeapCounted)
        return;
    const std::string figures = "heap a key: " + std::to_string((recorded - before) / keys) +
                                " B recording, " + std::to_string((saved - before) / keys) +
                                " B saved, " + std::to_string((replaced - before) / keys) +
                                " B replaced";
    RecordProperty("figures", figures);
    EXPECT_LT((recorded - before) / keys, 2048) << figures;
    EXPECT_LT((saved - before) / keys, 2048) << figures;
    EXPECT_LT((replaced - before) / keys, 256) << figures;
}

namespace
{

// The number the i-th fader request sets: six digits, each key its own.
std::string FaderNumber(int i)
{
    return "0." + std::to_string(1000000 + i % 1000000).substr(1);
}

// Standard output into a text, and the log's bound there set, while it
// lives.
class StandardOutput
{
public:
    StandardOutput(unsigned linesPerSecond, unsigned burst) : m_Old(std::cout.rdbuf(m_Text.rdbuf()))
    {
        zeAbstract::ZEDebug2->SetStdoutBound(linesPerSecond, burst);
    }
    ~StandardOutput()
    {
        zeAbstract::ZEDebug2->SetStdoutBound(zeDebug::STDOUT_LINES_PER_SECOND,
                                             zeDebug::STDOUT_BURST);
        std::cout.rdbuf(m_Old);
    }
    std::string Text() const { return m_Text.str(); }

private:
    std::ostringstream m_Text;
    std::streambuf* m_Old;
};

// The numbers of the value sets of a session file, in file order.
std::vector<std::string> FileNumbers(const std::string& file)
{
    std::vector<std::string> numbers;
    const std::string head = "<zeValueBase type=\"FUNCTION\" value=\"";
    for (size_t p = file.find(head); p != std::string::npos; p = file.find(head, p + 1))
    {
        const size_t start = p + head.size();
        numbers.push_back(file.substr(start, file.find('"', start) - start));
    }
    return numbers;
}

} // namespace

// A take of 120,000 fader keys (eight faders at 60 Hz for over four minutes,
// past what a count of keys once kept) is recorded through the console's
// remote requests, saved whole, read back and played whole: every frame of
// the playback leaves the value of the last key due.
TEST_F(SessionConsole, ATakeOf120000FaderKeysIsRecordedSavedAndPlayedWhole)
{
    // Under a sanitizer (each request several times slower) a tenth of the
    // take runs the same paths.
    const int keys = kHeapCounted ? 120000 : 12000;
    const std::string file = data + "/sesion.zes";
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeDataSession* session = Session(console);
    ASSERT_NE(session, nullptr);
    zeEffect* a = Effect(console, 0);
    const int alpha = a->GetConfig().GetParamIndex("alpha");
    ASSERT_GE(alpha, 0);

    console.ConsoleRecordSession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_RECORD_SESSION);
    // The log's queue is left to fill (and then drop): taking its lines
    // costs more than the take.
    for (int i = 0; i < keys; i++)
        PostRequest(console, {"valueset", "a", "alpha", "0", FaderNumber(i)});
    TakeLog();
    ASSERT_EQ(session->GetKeyCount(), keys);
    EXPECT_EQ(session->GetDroppedKeys(), 0);
    // Saved, rendered (nothing is drawn here), then live.
    console.ConsoleRecordSession();
    console.ConsoleRecordSession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_LIVE);
    TakeLog();
    {
        const std::vector<std::string> numbers = FileNumbers(ReadFile(file));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(keys));
        for (int i = 0; i < keys; i++)
            ASSERT_EQ(numbers[static_cast<size_t>(i)], FaderNumber(i)) << i;
    }

    // Read back from the file, every key as recorded, in time order.
    ASSERT_TRUE(session->LoadFromFile(""));
    ASSERT_EQ(session->GetKeyCount(), keys);
    int last = 0;
    for (int i = 0; i < keys; i++)
    {
        const zeDataSessionKey* key = session->GetKey(i);
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(key->m_ActionType, ZE_ACTION_VALUE_SET) << i;
        ASSERT_EQ(key->m_ObjectId, a->GetId()) << i;
        ASSERT_EQ(key->m_ParamId, alpha) << i;
        ASSERT_EQ(key->m_ValueId, 0) << i;
        ASSERT_GE(key->m_TimeCode, last) << i;
        last = key->m_TimeCode;
        ASSERT_EQ(Text(const_cast<zeDataSessionKey*>(key)->m_Value.GetSubValue(0).ToText()),
                  FaderNumber(i))
            << i;
    }

    // Played on the stepped clock, 41 ms a frame, to the last key.
    SteppedClock clock;
    console.ConsolePlaySession();
    ASSERT_EQ(console.GetConsoleMode(), ZE_CONSOLE_PLAY_SESSION);
    ASSERT_EQ(session->GetKeyCount(), keys);
    const int frames = last / 41 + 100;
    int frame = 0;
    for (; frame < frames && !session->SessionEnded(); frame++)
    {
        console.ConsoleModeUpdate();
        const int applied = session->GetActualKeyIndex();
        if (applied > 0)
        {
            ASSERT_EQ(Text(a->GetConfig().GetParam(alpha).GetValue(0).GetSubValue(0).ToText()),
                      FaderNumber(applied - 1))
                << "frame " << frame;
        }
    }
    TakeLog();
    EXPECT_TRUE(session->SessionEnded()) << frame << " frames";
    EXPECT_EQ(session->GetActualKeyIndex(), keys);
    EXPECT_EQ(Text(a->GetConfig().GetParam(alpha).GetValue(0).GetSubValue(0).ToText()),
              FaderNumber(keys - 1));
}

// A take that reaches the memory bound of the session's keys (lowered here)
// keeps every key before it, tells the bound once, as a warning with how long
// the take ran and how many keys it kept, drops the later keys without a
// line and tells their count when it stops. The saved file holds the keys
// kept; a file read under a lower bound keeps its first keys and says so.
TEST_F(SessionConsole, ATakeThatReachesTheMemoryBoundIsToldOnceAndKeepsTheKeysBeforeIt)
{
    const std::string file = data + "/sesion.zes";
    const size_t bound = 20000;
    const int sent = 2000;
    int kept = 0;
    {
        zeConsole console;
        ASSERT_TRUE(Start(console));
        zeDataSession* session = Session(console);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->GetKeyMemory(), zeDataSession::DefaultKeyMemory);
        session->SetKeyMemory(bound);

        console.ConsoleRecordSession();
        std::vector<std::string> lines = TakeLog();
        // Standard output takes one line a second here, as a flood leaves it:
        // the warning is shown all the same.
        std::string shown;
        {
            StandardOutput out(1, 1);
            for (int i = 0; i < sent; i++)
            {
                PostRequest(console, {"valueset", "a", "alpha", "0", FaderNumber(i)});
                if (i % 500 == 499)
                    for (const std::string& line : TakeLog())
                        lines.push_back(line);
            }
            shown = out.Text();
        }
        for (const std::string& line : TakeLog())
            lines.push_back(line);
        kept = session->GetKeyCount();
        ASSERT_GT(kept, 10);
        ASSERT_LT(kept, sent);
        EXPECT_LE(session->GetKeyBytes(), bound);
        EXPECT_EQ(session->GetDroppedKeys(), sent - kept);
        EXPECT_EQ(CountLogged(lines, "zeDataSession::AddKey > {"), kept);
        const std::string told = "Warning! zeDataSession::AddKey > the session's keys reached "
                                 "their memory bound (20000 B): the recording ran ";
        ASSERT_EQ(CountLogged(lines, told), 1);
        EXPECT_EQ(CountLogged(lines, "Warning! "), 1);
        EXPECT_EQ(CountLogged({shown}, told), 1) << shown.substr(0, 2000);
        for (const std::string& line : lines)
            if (line.find(told) != std::string::npos)
            {
                EXPECT_NE(line.find(" s) and kept " + std::to_string(kept) +
                                    " keys, later keys are dropped"),
                          std::string::npos)
                    << line;
            }

        // Stopped: the dropped keys are counted, the kept ones saved.
        console.ConsoleRecordSession();
        console.ConsoleRecordSession();
        lines = TakeLog();
        EXPECT_EQ(CountLogged(lines, "Warning! zeDataSession::StopRecord > " +
                                         std::to_string(sent - kept) +
                                         " keys dropped past the memory bound of the session's "
                                         "keys, " +
                                         std::to_string(kept) + " keys kept in "),
                  1);
        // A new take starts with room again.
        console.ConsoleRecordSession();
        PostRequest(console, {"valueset", "a", "alpha", "0", "0.5"});
        EXPECT_EQ(session->GetKeyCount(), 1);
        EXPECT_EQ(session->GetDroppedKeys(), 0);
        EXPECT_FALSE(Logged(TakeLog(), "Warning! "));
        console.Finish();
        TakeLog();
    }
    // The first take's file (the second one was never stopped).
    const std::vector<std::string> numbers = FileNumbers(ReadFile(file));
    ASSERT_EQ(numbers.size(), static_cast<size_t>(kept));
    for (int i = 0; i < kept; i++)
        EXPECT_EQ(numbers[static_cast<size_t>(i)], FaderNumber(i)) << i;

    ProjectSessionConfig config(*this);
    zeDataSession whole;
    SetKeys(whole, config);
    ASSERT_TRUE(whole.LoadFromFile(""));
    EXPECT_EQ(whole.GetKeyCount(), kept);
    EXPECT_FALSE(Logged(TakeLog(), "Warning! "));

    zeDataSession part;
    SetKeys(part, config);
    part.SetKeyMemory(bound / 2);
    ASSERT_TRUE(part.LoadFromFile(""));
    const std::vector<std::string> lines = TakeLog();
    ASSERT_GT(part.GetKeyCount(), 0);
    ASSERT_LT(part.GetKeyCount(), kept);
    EXPECT_LE(part.GetKeyBytes(), bound / 2);
    EXPECT_EQ(part.GetDroppedKeys(), kept - part.GetKeyCount());
    EXPECT_EQ(CountLogged(lines, "Warning! zeDataSession::LoadFromFile > the session's keys "
                                 "reached their memory bound (10000 B): the first " +
                                     std::to_string(part.GetKeyCount()) + " keys are kept"),
              1);
    for (int i = 0; i < part.GetKeyCount(); i++)
        EXPECT_EQ(Text(part.GetKey(i)->m_Value.GetSubValue(0).ToText()), FaderNumber(i)) << i;
}
