// The effect manager: objects made by kind and plug-in name (built-in scenes
// and plug-ins that cannot be loaded), their console value indexes, removal
// by position when labels repeat, and the lookups by label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "resources/zeSceneEffect.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::CountLogged;
using zetest::TakeLog;

template <class Effect>
class Kind : public Effect
{
public:
    explicit Kind(const char* label)
    {
        // The base depends on a template parameter, so this-> is needed for the compiler to find
        // the inherited setters.
        this->SetName("kindfx");
        this->SetLabelName(label);
    }
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Draw(zeTempo*, zeEffectState*) override {}
};

class KindMaster : public Kind<zeMasterEffect>
{
public:
    using Kind<zeMasterEffect>::Kind;
    void Interaction(zeIODeviceManager*) override {}
};

// Copies the manager's combined list into a vector, so a test can compare contents and order in
// one expectation.
std::vector<zeEffect*> All(zeEffectManager& m)
{
    std::vector<zeEffect*> all;
    for (int i = 0; i < static_cast<int>(m.AllEffects().Count()); i++)
        all.push_back(m.AllEffects().Get(i));
    return all;
}

// The modules folder of these tests is an empty temporary folder: every
// plug-in name fails to load, as a missing library does.
class EffectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The modules folder is reached through a static accessor and outlives the fixture, so it
        // is saved before being overwritten; TearDown puts it back for later tests.
        m_SavedModules = zeDataManager::GetModulesDir();
        zeDataManager::GetModulesDir() = dir.str().c_str();
        manager.Init();
        // The manager acts as its own scene effect manager, so a scene it makes must point back to
        // it.
        manager.SetSceneEffectManager(&manager);
        // Taking the log also empties it, so setup messages don't enter a test's counts.
        TakeLog();
    }
    void TearDown() override { zeDataManager::GetModulesDir() = m_SavedModules; }

    // No test here reaches position 99, so an object that kept the requested value index instead
    // of its slot number would stand out.
    zeEffect* Scene(const char* label, int valueindex = 99)
    {
        return manager.NewEffect("scene", "cfg", label, "key", ZE_ZOB_EFFECT, 4, valueindex, true);
    }

    zetest::TempDir dir;
    zeEffectManager manager;
    zeText0 m_SavedModules;
};

} // namespace

TEST_F(EffectManagerTest, NewEffectFillsSlotsByKind)
{
    zeEffect* a = Scene("A", 42);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<zeSceneEffect*>(a), nullptr);
    EXPECT_STREQ(a->GetName(), "scene");
    EXPECT_STREQ(a->GetConfigName(), "cfg");
    EXPECT_STREQ(a->GetLabelName(), "A");
    EXPECT_STREQ(a->GetKeyName(), "key");
    EXPECT_EQ(a->GetZobDefinition().GetZobIndex().GetParamIndex(), 4);
    // 42 was requested, but the index is the object's position in its kind list: 0.
    EXPECT_EQ(a->GetZobDefinition().GetZobIndex().GetValueIndex(), 0);
    EXPECT_TRUE(a->GetZobDefinition().GetActivate());
    EXPECT_EQ(static_cast<zeMasterEffect*>(a)->GetEffectManagerPtr(), &manager);

    // A plug-in that cannot be loaded holds its slot with null.
    EXPECT_EQ(manager.NewEffect("nosuchfx", "", "B", "", ZE_ZOB_EFFECT, 4, 0, true), nullptr);
    // This name also yields null and takes a slot, but logs no library error: the count below is 1
    // after two null results.
    EXPECT_EQ(manager.NewEffect("NiL", "", "N", "", ZE_ZOB_EFFECT, 4, 0, true), nullptr);
    zeEffect* c = Scene("C", 0);
    ASSERT_NE(c, nullptr);
    // A is in slot 0 and the two nulls are in 1 and 2, so C gets 3 although 0 was passed.
    EXPECT_EQ(c->GetZobDefinition().GetZobIndex().GetValueIndex(), 3);
    EXPECT_EQ(manager.Effects().Count(), 4u);
    EXPECT_EQ(manager.Effects().Get(1), nullptr);
    // The combined list holds only real objects, so it has two entries where the kind list has
    // four.
    EXPECT_EQ(All(manager), (std::vector<zeEffect*>{a, c}));
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(CountLogged(log, "zePlugin::Load > Cannot open library: "), 1);

    // "scene" is a plug-in name like any other for the other kinds.
    EXPECT_EQ(manager.NewEffect("scene", "", "P", "", ZE_ZOB_PREEFFECT, 1, 0, true), nullptr);
    EXPECT_EQ(manager.NewEffect("post", "", "Q", "", ZE_ZOB_POSTEFFECT, 2, 0, true), nullptr);
    EXPECT_EQ(manager.NewEffect("master", "", "M", "", ZE_ZOB_MASTEREFFECT, 3, 0, true), nullptr);
    EXPECT_EQ(manager.PreEffects().Count(), 1u);
    EXPECT_EQ(manager.PostEffects().Count(), 1u);
    EXPECT_EQ(manager.MasterEffects().Count(), 1u);
    EXPECT_EQ(CountLogged(TakeLog(), "Cannot open library: "), 3);

    // Another kind creates nothing anywhere.
    zeZobDefinition device("scene", "", ZE_ZOB_IODEVICE, "D", -1, zeZobIndex());
    // Unlike a failed load, an unsupported kind doesn't even leave a null slot.
    EXPECT_EQ(manager.New(device), nullptr);
    EXPECT_EQ(manager.Effects().Count(), 4u);
    EXPECT_EQ(manager.AllEffects().Count(), 2u);

    // The higher position goes first, because removing slot 0 would shift C from 3 to 2.
    manager.RemoveEffect(3, ZE_ZOB_EFFECT);
    manager.RemoveEffect(0, ZE_ZOB_EFFECT);
    EXPECT_TRUE(All(manager).empty());
}

TEST_F(EffectManagerTest, RemoveEffectTakesTheObjectNotItsLabel)
{
    zeEffect* a = Scene("twin");
    zeEffect* b = Scene("twin");
    zeEffect* c = Scene("other");
    manager.Effects().Add(nullptr);

    EXPECT_TRUE(manager.RemoveEffect(1, ZE_ZOB_EFFECT)); // b, the second "twin"
    EXPECT_EQ(All(manager), (std::vector<zeEffect*>{a, c}));
    EXPECT_EQ(manager.Effects().Get(0), a);
    EXPECT_EQ(manager.Effects().Get(1), c);
    // Removal closes the gap and renumbers what follows: c moves from 2 to 1.
    EXPECT_EQ(c->GetZobDefinition().GetZobIndex().GetValueIndex(), 1);
    EXPECT_EQ(manager.GetEffectByLabel("twin", ZE_ZOB_UNDEFINED), a);
    EXPECT_STREQ(manager.GetEffectLabelName(manager.GetEffectId("other")), "other");
    (void)b;

    // Empty slots, positions past the end and other kinds change nothing.
    EXPECT_TRUE(manager.RemoveEffect(2, ZE_ZOB_EFFECT));
    // The result is true even when nothing is removed, so it can't tell a caller whether an object
    // went.
    EXPECT_TRUE(manager.RemoveEffect(9, ZE_ZOB_EFFECT));
    EXPECT_TRUE(manager.RemoveEffect(0, ZE_ZOB_IODEVICE));
    EXPECT_TRUE(manager.RemoveEffect(0, ZE_ZOB_PREEFFECT));
    EXPECT_EQ(manager.Effects().Count(), 3u);
    EXPECT_EQ(All(manager), (std::vector<zeEffect*>{a, c}));

    EXPECT_TRUE(manager.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_EQ(All(manager), (std::vector<zeEffect*>{c}));
    EXPECT_EQ(c->GetZobDefinition().GetZobIndex().GetValueIndex(), 0);
    EXPECT_TRUE(manager.RemoveEffect(0, ZE_ZOB_EFFECT));
    EXPECT_TRUE(All(manager).empty());
    EXPECT_EQ(manager.Effects().Count(), 1u); // the empty slot
}

TEST_F(EffectManagerTest, ObjectsAddedByTheOwnerAndLookups)
{
    // These objects belong to the test and are destroyed before the fixture's manager, so Finish
    // below empties the lists while the pointers are still valid.
    Kind<zeEffect> fx("x");
    Kind<zePreEffect> pre("x");
    Kind<zePostEffect> post("y");
    KindMaster master("x");
    EXPECT_EQ(pre.GetType(), ZE_ZOB_PREEFFECT);
    EXPECT_EQ(post.GetType(), ZE_ZOB_POSTEFFECT);
    EXPECT_EQ(master.GetType(), ZE_ZOB_MASTEREFFECT);

    // The order of adding sets the combined positions: pre 0, fx 1, post 2, master 3. The lookups
    // below depend on it.
    EXPECT_TRUE(manager.AddEffect(&pre));
    EXPECT_TRUE(manager.AddEffect(&fx));
    EXPECT_TRUE(manager.AddEffect(&post));
    EXPECT_TRUE(manager.AddEffect(&master));
    EXPECT_FALSE(manager.AddEffect(nullptr));
    Kind<zeEffect> odd("odd");
    // The list is chosen by the stored type, not the C++ class, so this zeEffect is refused.
    odd.SetType(ZE_ZOB_RESOURCE);
    EXPECT_FALSE(manager.AddEffect(&odd));
    EXPECT_EQ(manager.AllEffects().Count(), 4u);

    // The undefined kind matches every kind, so the first "x" added wins.
    EXPECT_EQ(manager.GetEffectByLabel("x", ZE_ZOB_UNDEFINED), &pre);
    EXPECT_EQ(manager.GetEffectByLabel("x", ZE_ZOB_EFFECT), &fx);
    EXPECT_EQ(manager.GetEffectByLabel("x", ZE_ZOB_MASTEREFFECT), &master);
    EXPECT_EQ(manager.GetEffectByLabel("X", ZE_ZOB_UNDEFINED), nullptr);
    EXPECT_EQ(manager.GetEffectId("y"), 2);
    EXPECT_EQ(manager.GetEffectId("nobody"), -1);
    EXPECT_STREQ(manager.GetEffectLabelName(7), "");

    // Set overwrites a slot of the object's kind list only.
    Kind<zeEffect> other("z");
    EXPECT_TRUE(manager.Set(0, &other));
    EXPECT_EQ(manager.Effects().Get(0), &other);
    EXPECT_FALSE(manager.Set(0, &odd));
    EXPECT_FALSE(manager.Set(0, nullptr));
    EXPECT_EQ(manager.AllEffects().Get(1), &fx);

    // A null entry is reported once per lookup.
    manager.AllEffects().Insert(0, nullptr);
    TakeLog();
    // The inserted null moves post from 2 to 3; the search logs the null and carries on.
    EXPECT_EQ(manager.GetEffectByLabel("y", ZE_ZOB_UNDEFINED), &post);
    EXPECT_EQ(CountLogged(TakeLog(), "zeEffectManager::GetEffectByLabel >> Effect is null."), 1);
    EXPECT_STREQ(manager.GetEffectLabelName(0), "");

    // An object that no plug-in made leaves the lists but stays alive.
    EXPECT_TRUE(manager.RemoveEffect(0, ZE_ZOB_PREEFFECT));
    EXPECT_EQ(manager.PreEffects().Count(), 0u);
    EXPECT_EQ(manager.GetEffectByLabel("x", ZE_ZOB_PREEFFECT), nullptr);
    EXPECT_STREQ(pre.GetLabelName(), "x");

    TakeLog();
    EXPECT_TRUE(manager.Finish());
    EXPECT_EQ(manager.AllEffects().Count(), 0u);
    EXPECT_EQ(manager.Effects().Count(), 0u);
    EXPECT_EQ(manager.GetEffectByLabel("x", ZE_ZOB_UNDEFINED), nullptr);
    // Finish also dropped the null entry, so this lookup has nothing to report.
    EXPECT_EQ(CountLogged(TakeLog(), "Effect is null"), 0);
}
