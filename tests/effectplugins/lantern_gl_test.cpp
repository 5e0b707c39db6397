// The lantern master effect on real GL: its actions on the project's lists
// (effects off, pre- and post-effects cleared down to "erase", the other
// master effects toggled), each walk ending at the list's first empty slot,
// and the indicator square at the bottom left while the last master effect
// reached is off.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>

#include "effectplugins/ze_effect_rig.h"
#include "mastereffects/lantern/zeMasterEffectLantern.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::EffectRig;

// Objects of each kind that only carry a name, added to the lists by the test.
template <class Base>
class Named : public Base
{
public:
    explicit Named(const char* name)
    {
        this->SetName(name);
        this->Activate();
    }
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Draw(zeTempo*, zeEffectState*) override {}
};

class NamedMaster : public Named<zeMasterEffect>
{
public:
    explicit NamedMaster(const char* name) : Named<zeMasterEffect>(name) {}
    void Interaction(zeIODeviceManager*) override {}
};

class Lantern : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(256, 256, 256, 256));
        ASSERT_NE(rig.Keys(), nullptr);
        // Actions 6, 7 and 8 on keys 6, 7 and 8; 0 to 5 on keys 0 to 5.
        rig.WriteConfig("lantern", ConfigFile("lantern", Codes({{"quit", "k0"},
                                                                {"pause", "k1"},
                                                                {"second", "k2"},
                                                                {"none", "k3"},
                                                                {"further", "k4"},
                                                                {"limiter", "k5"},
                                                                {"effectsoff", "k6"},
                                                                {"clear", "k7"},
                                                                {"masters", "k8"}})));
        lantern = static_cast<zeMasterEffectLantern*>(
            rig.Load(ZE_ZOB_MASTEREFFECT, "lantern", "lantern"));
        ASSERT_NE(lantern, nullptr);
        ASSERT_EQ(lantern->GetDeviceCodesCount(), 9);
        // The console activates the lantern as soon as it is made.
        lantern->Activate();
    }
    void Tap(int n)
    {
        rig.Press(n, 1);
        lantern->Interaction(&rig.Devices());
        rig.Press(n, 0);
    }
    bool Indicator()
    {
        unsigned char p[4];
        rig.Pixel(0, 0, p);
        return p[0] > 200 && p[1] < 60 && p[2] > 100 && p[2] < 160;
    }

    // Declared before the rig: the rig's lists point at them until it goes.
    Named<zePreEffect> erase{"erase"};
    Named<zePreEffect> upper{"Erase"};
    Named<zePreEffect> other{"reflector"};
    Named<zePostEffect> post{"debug"};
    Named<zeEffect> first{"first"};
    Named<zeEffect> last{"last"};
    NamedMaster a{"A"};
    NamedMaster b{"B"};
    NamedMaster board{"recallboard"};
    EffectRig rig;
    zeMasterEffectLantern* lantern = nullptr;
};

TEST_F(Lantern, TogglesTheOtherMasterEffectsAndShowsTheIndicator)
{
    zeEffectManager& m = rig.Effects();
    ASSERT_TRUE(m.AddEffect(&a));
    ASSERT_TRUE(m.AddEffect(&b));
    ASSERT_TRUE(m.AddEffect(&board));
    ASSERT_TRUE(lantern->Activated());

    // [lantern, A, B, recallboard]: A and B go off; the last one reached,
    // recallboard, is on: no indicator.
    Tap(8);
    EXPECT_FALSE(a.Activated());
    EXPECT_FALSE(b.Activated());
    EXPECT_TRUE(board.Activated());
    EXPECT_TRUE(lantern->Activated());
    EXPECT_FALSE(lantern->ShowsIndicator());
    rig.Clear(0.0f, 0.0f, 0.0f);
    rig.Draw(lantern);
    EXPECT_FALSE(Indicator());

    // With recallboard off, the walk ends on it: the indicator shows.
    board.Deactivate();
    Tap(8);
    EXPECT_TRUE(a.Activated());
    EXPECT_TRUE(b.Activated());
    EXPECT_FALSE(board.Activated());
    EXPECT_TRUE(lantern->ShowsIndicator());
    rig.Clear(0.0f, 0.0f, 0.0f);
    rig.Draw(lantern);
    EXPECT_TRUE(Indicator());
    unsigned char p[4];
    rig.Pixel(20, 20, p);
    EXPECT_EQ(p[0], 0);

    // An empty slot ends the walk: what follows it stays as it was.
    m.MasterEffects().Insert(1, nullptr);
    Tap(8);
    EXPECT_TRUE(a.Activated());
    EXPECT_TRUE(b.Activated());
    EXPECT_FALSE(lantern->ShowsIndicator());
    m.MasterEffects().Remove(1);
}

TEST_F(Lantern, ClearsDownToEraseAndSwitchesEffectsOffUpToAnEmptySlot)
{
    zeEffectManager& m = rig.Effects();
    for (zeEffect* e : {static_cast<zeEffect*>(&erase), static_cast<zeEffect*>(&upper),
                        static_cast<zeEffect*>(&other), static_cast<zeEffect*>(&post)})
        ASSERT_TRUE(m.AddEffect(e));

    // Only the exact name "erase" comes back on.
    Tap(7);
    EXPECT_TRUE(erase.Activated());
    EXPECT_FALSE(upper.Activated());
    EXPECT_FALSE(other.Activated());
    EXPECT_FALSE(post.Activated());

    // [first, empty, last]: the walk stops at the empty slot.
    ASSERT_TRUE(m.AddEffect(&first));
    m.Effects().Add(nullptr);
    ASSERT_TRUE(m.AddEffect(&last));
    Tap(6);
    EXPECT_FALSE(first.Activated());
    EXPECT_TRUE(last.Activated());

    // The console's actions and the unused ones change no list.
    for (int k : {0, 1, 2, 3, 4, 5})
        Tap(k);
    EXPECT_TRUE(last.Activated());
    EXPECT_TRUE(erase.Activated());
}

TEST(LanternAlone, DoesNothingWithoutAnEffectManager)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    rig.WriteConfig("lantern", ConfigFile("lantern", Codes({{"a"}, {"b"}})));
    zeEffect* e = rig.Make(ZE_ZOB_MASTEREFFECT, "lantern", "lantern");
    ASSERT_NE(e, nullptr);
    static_cast<zeMasterEffect*>(e)->Set(nullptr, nullptr);
    EXPECT_FALSE(e->Init());
    e->Interaction(&rig.Devices());
    // Its definition declares "codes", so a file without one still loads.
    static_cast<zeMasterEffect*>(e)->Set(&rig.Effects(), nullptr);
    rig.WriteConfig("bare", ConfigFile("lantern", ""));
    zeEffect* bare = rig.Make(ZE_ZOB_MASTEREFFECT, "lantern", "bare");
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->Init());
    EXPECT_GE(bare->GetConfig().GetParamIndex("codes"), 0);
    bare->LoadCodes(&rig.Devices());
    bare->Interaction(&rig.Devices());
}

} // namespace
