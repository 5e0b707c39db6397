// Preconfig records, preconfig operations on a configuration and presets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zePresets.h"
#include "ze_log_util.h"

namespace
{

using zetest::TakeLog;

// A configuration of parameters "a" (four values), "b" (two), "c" (one),
// "inlet" and "outlet" (one each), built in memory.
void Build(zeConfig& config)
{
    struct
    {
        const char* name;
        zeParamType type;
        int values;
    } params[] = {{"a", ZE_PARAM_NUM, 4},
                  {"b", ZE_PARAM_NUM, 2},
                  {"c", ZE_PARAM_NUM, 1},
                  {"inlet", ZE_PARAM_INLET, 1},
                  {"outlet", ZE_PARAM_OUTLET, 1}};
    for (const auto& p : params)
    {
        zeParamDefinition definition(p.name, p.type);
        config.CreateParam(definition);
        // CreateParam appends, so the new parameter is the last one.
        int position = config.GetParamsCount() - 1;
        // Drops the value a new parameter may already hold. Otherwise "a" could end up with five
        // values in place of the four in the table.
        config.DeleteValue(position, 0);
        for (int v = 0; v < p.values; v++)
        {
            // Value v holds 10 * v, so the values of "a" are 0, 10, 20 and 30.
            zeValue value(zeText0(IntToStr(10 * v)), zeText0("NUM"));
            config.AddValue(position, value);
        }
    }
}

// Lets a test write a list of entries in braces, in the order parameter name, parameter index,
// value index.
zePreconfigIndexes Entries(std::initializer_list<zePreconfigParamIndex> list)
{
    zePreconfigIndexes entries;
    for (const zePreconfigParamIndex& e : list)
        entries.Add(e);
    return entries;
}

// A stand-in for an effect state: what the preset table needs of one.
struct State
{
    // The constructor and Init leave different marks, -5 and 0, so a test can tell whether a state
    // was only built or also initialised.
    State() : value(-5), initialised(false) {}
    bool Init()
    {
        initialised = true;
        value = 0;
        return true;
    }
    int value;
    bool initialised;
};

} // namespace

TEST(PreConfig, RecordsAndTheirJSON)
{
    zePreConfig empty;
    EXPECT_STREQ(empty.ToJSON(), "{ 'name': '','vidx': {}}");
    // The list passed in is a temporary that is destroyed at the end of this statement. The checks
    // below read the entries after that, so the record has to hold its own copy.
    zePreConfig calm(*std::make_unique<zePreconfigIndexes>(
        Entries({zePreconfigParamIndex("alpha", 0, 2), zePreconfigParamIndex("it's", 3, 1)})));
    calm.m_Name = "calm";
    // Entries are keyed by parameter name, and an apostrophe in the name is escaped because
    // apostrophes enclose the key.
    EXPECT_STREQ(calm.ToJSON(), "{ 'name': 'calm','vidx': {'alpha': {'pid': 0,'vid': 2},"
                                "'it&apos;s': {'pid': 3,'vid': 1}}}");
    // The record has entries 0 and 1; these are the nearest indexes outside. Both give an empty
    // entry with -1 for parameter and value.
    for (int i : {-1, 2})
    {
        zePreconfigParamIndex entry = calm[i];
        EXPECT_STREQ(entry.m_ParamName, "");
        EXPECT_EQ(entry.m_ParamIndex, -1);
        EXPECT_EQ(entry.m_ValueIndex, -1);
    }
    zePreConfig copy(calm);
    EXPECT_STREQ(copy.m_Name, "calm");
    EXPECT_EQ(copy[1].m_ParamIndex, 3);
    // Finish empties the entry list of the record.
    copy.Finish();
    EXPECT_EQ(copy.m_Indexes.Count(), 0u);
}

TEST(PreConfig, ApplyingAndStepping)
{
    zeConfig config;
    Build(config);
    zePreconfigIndexes first = Entries({zePreconfigParamIndex("a", 0, 1)});
    // One usable entry and two that are not: "b" has two values, so value 9 does not exist, and
    // there is no parameter 42. The usable entry must still be applied.
    zePreconfigIndexes second =
        Entries({zePreconfigParamIndex("a", 0, 3), zePreconfigParamIndex("b", 1, 9),
                 zePreconfigParamIndex("gone", 42, 0)});
    config.AddPreconfig(first);
    config.AddPreconfig(second);

    // Nothing moves while no preconfig is current.
    config.PreConfNext();
    config.PreConfPrev();
    EXPECT_EQ(config.GetCurrentPreConf(), -1);
    // Selecting a preconfig also applies it: "a" moves to value 1, as the first list says.
    config.PreConfFirst();
    EXPECT_EQ(config.GetCurrentPreConf(), 0);
    EXPECT_EQ(config.GetCurrentValueIndex(0), 1);

    // An inlet's fresh datum is dropped for the parameters a preconfig sets;
    // a value index beyond a parameter's values leaves that parameter alone.
    zeData inletData(zeText0("from inlet"));
    config.GetParam(0).SetExternData(&inletData);
    config.GetParam(0).Update();
    config.GetParam(1).SetExternData(&inletData);
    config.GetParam(1).Update();
    config.PreConfNext();
    EXPECT_EQ(config.GetCurrentPreConf(), 1);
    EXPECT_EQ(config.GetCurrentValueIndex(0), 3);
    // Selecting a value cleared the flag of "a". The entry for "b" selected nothing, so its flag
    // is still set below.
    EXPECT_FALSE(config.GetParam(0).IsExternDataUpdated());
    EXPECT_EQ(config.GetCurrentValueIndex(1), 0);
    EXPECT_TRUE(config.GetParam(1).IsExternDataUpdated());
    // Already at the last preconfig, so this stays at 1 and does not wrap round to 0.
    config.PreConfNext();
    EXPECT_EQ(config.GetCurrentPreConf(), 1);
    config.PreConfPrev();
    EXPECT_EQ(config.GetCurrentPreConf(), 0);
    // Only 0 and 1 exist. Both calls are refused and the current preconfig stays at 0.
    config.SetCurrentPreConf(2);
    config.SetCurrentPreConf(-1);
    EXPECT_EQ(config.GetCurrentPreConf(), 0);
    // An index out of range gives a record without entries.
    EXPECT_EQ(config.GetPreconfig(5).m_Indexes.Count(), 0u);
    // The datum is declared after config, so it is destroyed first. Unbinding it keeps the
    // parameters from holding a pointer to a datum that is gone.
    config.GetParam(0).SetExternData(nullptr);
    config.GetParam(1).SetExternData(nullptr);
}

TEST(PreConfig, BuildingAndEditing)
{
    zeConfig config;
    Build(config);
    // Starting with none, this builds preconfigs 0, 1 and 2. Preconfig p takes value p of "a". "b"
    // has only two values, so it stays at its last one, 1. "c", "inlet" and "outlet", with one
    // value each, are left out.
    config.AddPreconfig(2);
    ASSERT_EQ(config.GetPreConfCount(), 3);
    const int expectA[] = {0, 1, 2};
    const int expectB[] = {0, 1, 1};
    for (int p = 0; p < 3; p++)
    {
        zePreConfig& pre = config.GetPreconfig(p);
        ASSERT_EQ(pre.m_Indexes.Count(), 2u);
        EXPECT_STREQ(pre[0].m_ParamName, "a");
        EXPECT_EQ(pre[0].m_ValueIndex, expectA[p]);
        EXPECT_STREQ(pre[1].m_ParamName, "b");
        EXPECT_EQ(pre[1].m_ParamIndex, 1);
        EXPECT_EQ(pre[1].m_ValueIndex, expectB[p]);
    }
    // Preconfig 0 exists already, so nothing is added.
    config.AddPreconfig(0);
    EXPECT_EQ(config.GetPreConfCount(), 3);

    zeConfig fresh;
    Build(fresh);
    // Without any preconfig the same call makes one. "c" takes part this time, while "inlet" and
    // "outlet" are still left out.
    fresh.AddPreconfig(0);
    ASSERT_EQ(fresh.GetPreConfCount(), 1);
    zePreConfig& all = fresh.GetPreconfig(0);
    ASSERT_EQ(all.m_Indexes.Count(), 3u);
    EXPECT_STREQ(all[2].m_ParamName, "c");
    EXPECT_EQ(all[2].m_ValueIndex, 0);

    // Replacing keeps the position and the name.
    config.GetPreconfig(1).m_Name = "bright";
    zePreconfigIndexes one = Entries({zePreconfigParamIndex("c", 2, 0)});
    EXPECT_TRUE(config.SetPreconfig(1, one));
    EXPECT_STREQ(config.GetPreconfig(1).m_Name, "bright");
    EXPECT_EQ(config.GetPreconfig(1).m_Indexes.Count(), 1u);
    // Inserting at 0 moves the later records up, "bright" from 1 to 2. Deleting at 0 moves it back
    // to 1.
    EXPECT_TRUE(config.InsertPreconfig(0, one));
    EXPECT_EQ(config.GetPreConfCount(), 4);
    EXPECT_STREQ(config.GetPreconfig(2).m_Name, "bright");
    EXPECT_TRUE(config.DeletePreconfig(0));
    EXPECT_STREQ(config.GetPreconfig(1).m_Name, "bright");

    // Takes away the lines logged so far, so the next call returns only those of the three
    // refusals.
    TakeLog();
    EXPECT_FALSE(config.SetPreconfig(3, one));
    // Position 3 is one past the last of three records. It is refused too, so InsertPreconfig
    // cannot append at the end.
    EXPECT_FALSE(config.InsertPreconfig(3, one));
    EXPECT_FALSE(config.DeletePreconfig(-1));
    std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0],
              "Error! zeConfig::SetPreconfig > preconfig 3 out of range (3 preconfigs) in ");
    EXPECT_EQ(config.GetPreConfCount(), 3);
}

TEST(Presets, SaveAndRecallRows)
{
    zeConfig config;
    Build(config);
    zePresetsT<State> presets(9, 2);
    EXPECT_EQ(presets.GetRows(), 9);
    // The table initialises its states itself. Row 8 is the last of the nine.
    EXPECT_TRUE(presets.m_pStates[8].initialised);

    State current;
    current.value = 42;
    // An unsaved row gives the caller's state back and changes nothing.
    config.SetCurrentValueIndex(0, 2);
    // Compares addresses: Load returns a reference to the very object passed in, not to a copy of
    // it.
    EXPECT_EQ(&presets.Load(3, &config, current), &current);
    EXPECT_EQ(config.GetCurrentValueIndex(0), 2);

    config.SetCurrentValueIndex(1, 1);
    // Saving keeps the state and the current value index of the parameters, here 2 for "a" and 1
    // for "b".
    EXPECT_TRUE(presets.Save(3, &config, current));
    EXPECT_TRUE(presets.IsSaved(3));
    // Both parameters are moved away, so the indexes found after Load can only come from the saved
    // row.
    config.SetCurrentValueIndex(0, 0);
    config.SetCurrentValueIndex(1, 0);
    State other;
    // Returns the saved state with its 42, not the fallback, whose value is -5.
    const State& recalled = presets.Load(3, &config, other);
    EXPECT_EQ(recalled.value, 42);
    EXPECT_EQ(config.GetCurrentValueIndex(0), 2);
    EXPECT_EQ(config.GetCurrentValueIndex(1), 1);

    // Rows outside the table are refused with a log line.
    TakeLog();
    // One row below the table, the first one past its end and one far beyond it.
    for (int row : {-1, 9, 1000})
    {
        EXPECT_FALSE(presets.Save(row, &config, current));
        EXPECT_EQ(&presets.Load(row, &config, other), &other);
    }
    EXPECT_FALSE(presets.Save(0, nullptr, current));
    std::vector<std::string> log = TakeLog();
    // Three rows with a refused Save and a refused Load each make six lines; the Save without a
    // configuration adds the seventh.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "Error! zePresets::Save > row -1 out of range (9 rows)");

    presets.Finish();
    EXPECT_EQ(presets.GetRows(), 0);
    // After Finish the table has no rows, so even row 0 is out of range. A second Finish on the
    // emptied table is allowed.
    EXPECT_FALSE(presets.Save(0, &config, current));
    presets.Finish();
}
