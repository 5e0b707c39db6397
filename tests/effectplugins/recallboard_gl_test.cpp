// The recallboard master effect on real GL with real effect plug-ins, driven
// by the test key bank: nine presets of the console state and of every
// effect's state and parameter value indexes, saved and loaded by actions
// 0 to 17; a preset never saved changes nothing; the walk ends at the first
// empty slot; and an effect whose configuration changed since the save gets
// back only what still fits, each skipped entry logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/zeConsoleState.h"
#include "effectplugins/ze_effect_rig.h"
#include "mastereffects/recallboard/zeMasterEffectRecallBoard.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::EffectRig;

class RecallBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        ASSERT_NE(rig.Keys(), nullptr);
        // Two flatfinish post-effects whose "alpha" has three values.
        const std::string alpha = zetest::Param(
            "alpha", "ALPHA",
            "<VAL>" + zetest::D("1.0", "FUNCTION") + "</VAL><VAL>" + zetest::D("0.5", "FUNCTION") +
                "</VAL><VAL>" + zetest::D("0.25", "FUNCTION") + "</VAL>");
        rig.WriteConfig("flat", ConfigFile("flatfinish", alpha));
        a = rig.Load(ZE_ZOB_POSTEFFECT, "flatfinish", "flat");
        b = rig.Load(ZE_ZOB_POSTEFFECT, "flatfinish", "flat");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        a->Activate();
        b->Activate();
        // Action i on key i, 0 to 18.
        std::vector<std::vector<std::string>> actions;
        for (int i = 0; i <= 18; i++)
            actions.push_back({"a" + std::to_string(i), "k" + std::to_string(i)});
        rig.WriteConfig("recallboard", ConfigFile("recallboard", Codes(actions)));
        board = static_cast<zeMasterEffectRecallBoard*>(
            rig.Make(ZE_ZOB_MASTEREFFECT, "recallboard", "recallboard"));
        ASSERT_NE(board, nullptr);
        board->Set(&rig.Effects(), &console);
    }
    // Init and the codes bound, as the console does it.
    void Start()
    {
        ASSERT_TRUE(board->Init());
        board->LoadCodes(&rig.Devices());
        ASSERT_EQ(board->GetDeviceCodesCount(), 19);
        board->Activate();
    }
    void Fire(int action, int value = 0)
    {
        rig.Press(action, 1, value);
        board->Interaction(&rig.Devices());
        rig.Press(action, 0, 0);
    }
    static int AlphaIndex(zeEffect* e)
    {
        zeConfig& c = e->GetConfig();
        return c.GetCurrentValueIndex(c.GetParamIndex("alpha"));
    }
    static void SetAlphaIndex(zeEffect* e, int index)
    {
        zeConfig& c = e->GetConfig();
        c.SetCurrentValueIndex(c.GetParamIndex("alpha"), index);
    }

    zeConsoleState console;
    EffectRig rig;
    zeEffect* a = nullptr;
    zeEffect* b = nullptr;
    zeMasterEffectRecallBoard* board = nullptr;
};

TEST_F(RecallBoard, SavesAndLoadsAPresetOfTheWholeProject)
{
    Start();
    // [a, b, recallboard], one table each, for every parameter.
    ASSERT_EQ(board->GetEffectPresetsCount(), 3);
    for (int i = 0; i < 3; i++)
    {
        ASSERT_NE(board->GetEffectPresets(i), nullptr);
        EXPECT_EQ(board->GetEffectPresets(i)->GetRows(), 9);
    }
    EXPECT_EQ(board->GetEffectPresets(0)->GetParams(), a->GetConfig().GetParamsCount());

    // The look saved as preset 4 (action 4).
    SetAlphaIndex(a, 2);
    a->GetEffectState().alpha = 0.7f;
    b->GetEffectState().tempo.m_Factor = 3.0;
    console.pause = ZE_ON;
    console.fps = 25;
    console.tempo.m_Delta = 1.5;
    const int reads = rig.Keys()->GetNValues(-1);
    Fire(4, 999);
    EXPECT_TRUE(board->GetEffectPresets(0)->IsSaved(4));
    EXPECT_FALSE(board->GetEffectPresets(0)->IsSaved(3));
    // The device value is never read.
    EXPECT_EQ(rig.Keys()->GetNValues(-1), reads);

    // Everything changes; loading a preset never saved (action 10, preset
    // 1) and actions beyond 17 leave it so.
    auto change = [&]
    {
        SetAlphaIndex(a, 0);
        a->Deactivate();
        a->GetEffectState().alpha = 0.1f;
        b->GetEffectState().tempo.m_Factor = 7.0;
        console.pause = ZE_OFF;
        console.fps = 30;
        console.tempo.m_Delta = 1.0;
    };
    change();
    Fire(10);
    Fire(18);
    EXPECT_EQ(AlphaIndex(a), 0);
    EXPECT_FALSE(a->Activated());
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 0.1f);
    EXPECT_EQ(b->GetEffectState().tempo.m_Factor, 7.0);
    EXPECT_EQ(console.pause, ZE_OFF);
    EXPECT_EQ(console.fps, 30u);

    // Action 13 loads preset 4: the value index, the activation and the
    // whole effect state of each effect, and the console state.
    Fire(13);
    EXPECT_EQ(AlphaIndex(a), 2);
    EXPECT_TRUE(a->Activated());
    EXPECT_TRUE(a->GetEffectState().Activated());
    EXPECT_FLOAT_EQ(a->GetEffectState().alpha, 0.7f);
    EXPECT_EQ(b->GetEffectState().tempo.m_Factor, 3.0);
    EXPECT_EQ(console.pause, ZE_ON);
    EXPECT_EQ(console.fps, 25u);
    EXPECT_EQ(console.tempo.m_Delta, 1.5);
    EXPECT_TRUE(board->Activated());

    // Saving again replaces the preset.
    change();
    Fire(4);
    SetAlphaIndex(a, 1);
    Fire(13);
    EXPECT_EQ(AlphaIndex(a), 0);
    EXPECT_EQ(console.fps, 30u);

    // Finish frees the presets; a new Init starts with none saved.
    EXPECT_TRUE(board->Finish());
    EXPECT_EQ(board->GetEffectPresets(0), nullptr);
    // After Finish nothing fires.
    Fire(2);
    SetAlphaIndex(a, 2);
    Fire(11);
    EXPECT_EQ(AlphaIndex(a), 2);
    Start();
    SetAlphaIndex(a, 1);
    Fire(13);
    EXPECT_EQ(AlphaIndex(a), 1);
}

TEST_F(RecallBoard, LoadingSkipsWhatNoLongerFitsTheEffect)
{
    Start();
    zeConfig& config = a->GetConfig();
    const int alpha = config.GetParamIndex("alpha");
    const int count = config.GetParamsCount();
    ASSERT_GT(count, alpha + 1);
    // The last parameter at its second value, alpha at its third.
    zeValue extra(zeText0("2"), ZE_VALUE_NUM);
    ASSERT_TRUE(config.AddValue(count - 1, extra));
    config.SetCurrentValueIndex(count - 1, 1);
    SetAlphaIndex(a, 2);
    SetAlphaIndex(b, 2);
    Fire(0);

    // Since the save, a lost its last parameter and two values of alpha.
    config.GetParams().Remove(static_cast<unsigned>(count - 1));
    ASSERT_TRUE(config.DeleteValue(alpha, 2));
    ASSERT_TRUE(config.DeleteValue(alpha, 1));
    ASSERT_EQ(config.GetParamsCount(), count - 1);
    SetAlphaIndex(a, 0);
    SetAlphaIndex(b, 0);
    a->Deactivate();
    zetest::TakeLog();
    Fire(9);
    const std::vector<std::string> log = zetest::TakeLog();

    // What fits is restored; a's alpha and its lost parameter are skipped,
    // each with a line; b is restored whole.
    EXPECT_EQ(AlphaIndex(a), 0);
    EXPECT_EQ(config.GetValuesCount(alpha), 1);
    EXPECT_TRUE(a->Activated());
    EXPECT_EQ(AlphaIndex(b), 2);
    EXPECT_EQ(zetest::CountLogged(log, "skipped"), 2);
    EXPECT_TRUE(zetest::Logged(log, "\"alpha\" has no value 2 now (1 values); skipped"));
    EXPECT_TRUE(zetest::Logged(log, "parameter " + std::to_string(count - 1) +
                                        " no longer exists; skipped"));
    EXPECT_TRUE(zetest::Logged(log, "saved for " + std::to_string(count) +
                                        " parameters, the effect has " + std::to_string(count - 1) +
                                        " now"));
}

TEST_F(RecallBoard, ReachesTheEffectsUpToTheFirstEmptySlotOnly)
{
    // An empty slot first: saving copies only the console state, loading
    // changes nothing.
    rig.Effects().AllEffects().Insert(0, nullptr);
    Start();
    ASSERT_EQ(board->GetEffectPresetsCount(), 3);
    EXPECT_EQ(board->GetEffectPresets(0), nullptr);
    console.fps = 12;
    SetAlphaIndex(a, 2);
    Fire(7);
    EXPECT_EQ(board->GetPresetConsoleState(7).fps, 12u);
    EXPECT_FALSE(board->GetEffectPresets(1)->IsSaved(7));
    console.fps = 30;
    SetAlphaIndex(a, 1);
    Fire(16);
    EXPECT_EQ(console.fps, 30u);
    EXPECT_EQ(AlphaIndex(a), 1);
    rig.Effects().AllEffects().Remove(0);

    // An effect made after Init gets its table at the next save.
    zeEffect* late = rig.Load(ZE_ZOB_POSTEFFECT, "flatfinish", "flat");
    ASSERT_NE(late, nullptr);
    board->Finish();
    board->Set(&rig.Effects(), &console);
    Start();
    zeEffect* later = rig.Load(ZE_ZOB_POSTEFFECT, "flatfinish", "flat");
    ASSERT_NE(later, nullptr);
    SetAlphaIndex(later, 2);
    SetAlphaIndex(late, 2);
    Fire(1);
    SetAlphaIndex(later, 0);
    SetAlphaIndex(late, 0);
    Fire(10);
    EXPECT_EQ(AlphaIndex(late), 2);
    EXPECT_EQ(AlphaIndex(later), 2);

    // Without the manager or the console state nothing fires; Init fails
    // without the manager.
    board->Set(&rig.Effects(), nullptr);
    SetAlphaIndex(later, 0);
    SetAlphaIndex(late, 1);
    Fire(10);
    EXPECT_EQ(AlphaIndex(late), 1);
    board->Set(nullptr, nullptr);
    EXPECT_FALSE(board->Init());
}

TEST_F(RecallBoard, PresetsFollowTheirEffectsWhenTheListChanges)
{
    Start();
    SetAlphaIndex(a, 2);
    SetAlphaIndex(b, 1);
    a->GetEffectState().alpha = 0.3f;
    Fire(5);

    // b moves to the front and a leaves the list (as a move and a delete
    // in the editor do): b still gets its own preset back.
    zeEffectsArray& all = rig.Effects().AllEffects();
    ASSERT_EQ(all.Get(0), a);
    all.Set(0, b);
    all.Set(1, a);
    all.Remove(1);
    SetAlphaIndex(b, 0);
    b->GetEffectState().alpha = 0.9f;
    Fire(14);
    EXPECT_EQ(AlphaIndex(b), 1);
    EXPECT_FLOAT_EQ(b->GetEffectState().alpha, 1.0f);
    EXPECT_EQ(board->GetEffectPresetsCount(), 2);

    // a back in the list is a stranger now: its old presets are gone.
    all.Insert(0, a);
    SetAlphaIndex(a, 0);
    Fire(14);
    EXPECT_EQ(AlphaIndex(a), 0);
}

} // namespace
