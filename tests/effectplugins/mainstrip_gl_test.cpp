// The mainstrip master effect on real GL, driven by the test key bank: every
// action's change to every effect of the project and to the console's tempo,
// with the limits of each, as a table; resynchronisation, the beat tap, the
// walk ending at the first empty slot, and nothing drawn.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "console/zeConsoleState.h"
#include "effectplugins/ze_effect_rig.h"
#include "foundation/zeTimer.h"
#include "mastereffects/mainstrip/zeMasterEffectMainStrip.h"

namespace
{

using zetest::Codes;
using zetest::ConfigFile;
using zetest::EffectRig;
using zetest::Named;

// The fields the actions change, in this order.
enum Field
{
    DELTA,
    FACTOR,
    ALPHA,
    AMPLITUDE,
    MAGNITUDE,
    HUE,
    SATURATION,
    VALUE,
    FIELDS,
    NONE = FIELDS
};

std::vector<double> Fields(zeEffect& e)
{
    const zeEffectState& s = e.GetEffectState();
    return {s.tempo.m_Delta, s.tempo.m_Factor, s.alpha, s.amplitude,
            s.magnitude,     s.tintc,          s.tints, s.tint};
}

class MainStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ok());
        ASSERT_TRUE(rig.Start(64, 64, 64, 64));
        ASSERT_NE(rig.Keys(), nullptr);
        // Action i on key i, 0 to 21.
        std::vector<std::vector<std::string>> actions;
        for (int i = 0; i <= 21; i++)
            actions.push_back({"a" + std::to_string(i), "k" + std::to_string(i)});
        rig.WriteConfig("mainstrip", ConfigFile("mainstrip", Codes(actions)));
        strip = static_cast<zeMasterEffectMainStrip*>(
            rig.Load(ZE_ZOB_MASTEREFFECT, "mainstrip", "mainstrip"));
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->GetDeviceCodesCount(), 22);
        strip->Set(&rig.Effects(), &console);
        ASSERT_TRUE(rig.Effects().AddEffect(&effect));
        ASSERT_TRUE(rig.Effects().AddEffect(&post));
        // [mainstrip, effect, post]
        ASSERT_EQ(rig.Effects().AllEffects().Count(), 3u);
    }
    void Fire(int action, int value, int times = 1)
    {
        rig.Press(action, 1, value);
        for (int i = 0; i < times; i++)
            strip->Interaction(&rig.Devices());
        rig.Press(action, 0, 0);
    }
    // Every effect and the console at delta 1, factor 1, alpha 0.5, no
    // amplitude or magnitude, hue 0.9, saturation and value 0.5, in step
    // with the console.
    void Reset()
    {
        for (zeEffect* e : Reached())
        {
            zeEffectState s = e->GetEffectState();
            s.tempo.m_Delta = 1.0;
            s.tempo.m_Factor = 1.0;
            s.alpha = 0.5f;
            s.amplitude = 0.0f;
            s.magnitude = 0.0f;
            s.SetColorCSV(0.9f, 0.5f, 0.5f);
            s.synchronized = ZE_ON;
            e->SetEffectState(s);
        }
        console.tempo.m_Delta = 1.0;
        console.tempo.m_Factor = 1.0;
    }
    std::vector<zeEffect*> Reached() { return {strip, &effect, &post}; }

    // Declared before the rig: the rig's lists point at them until it goes.
    // Effects of two kinds that only carry a state, added to the lists here.
    Named<zeEffect> effect{"effect"};
    Named<zePostEffect> post{"post"};
    zeConsoleState console;
    EffectRig rig;
    zeMasterEffectMainStrip* strip = nullptr;
};

TEST_F(MainStrip, DeltasAndClampsOfEveryAction)
{
    struct Case
    {
        int action;
        int value; // device value: v = value / 256
        int times; // interaction steps with the code active
        Field field;
        double effect;  // the field on every effect afterwards
        double console; // the console tempo's field (delta or factor)
    };
    const Case cases[] = {
        // Delta steps of 0.005: the console holds 0.005, an effect drops to 0.
        {1, 0, 1, DELTA, 1.005, 1.005},
        {1, 0, 300, DELTA, 2.0, 2.0},
        {2, 0, 300, DELTA, 0.0, 0.005},
        {3, 128, 1, DELTA, 1.5, 1.5},
        {3, -256, 1, DELTA, 0.0, 0.005},
        {3, 1024, 1, DELTA, 2.0, 2.0},
        // Factor steps of 1 within [1, 50].
        {4, 0, 1, FACTOR, 2.0, 2.0},
        {4, 0, 60, FACTOR, 50.0, 50.0},
        {5, 0, 3, FACTOR, 1.0, 1.0},
        // Alpha within [0, 1].
        {6, 0, 1, ALPHA, 0.505, 0},
        {7, 0, 200, ALPHA, 0.0, 0},
        {8, 64, 1, ALPHA, 0.75, 0},
        {8, 512, 1, ALPHA, 1.0, 0},
        // Amplitude and magnitude take v itself.
        {11, 64, 2, AMPLITUDE, 0.25, 0},
        {14, -32, 1, MAGNITUDE, -0.125, 0},
        // Tint: value and saturation clamped, the hue wraps to 0 above 1.
        {17, 128, 1, VALUE, 1.0, 0},
        {17, -64, 1, VALUE, 0.25, 0},
        {18, 64, 1, HUE, 0.0, 0},
        {18, -64, 1, HUE, 0.65, 0},
        {19, -256, 1, SATURATION, 0.0, 0},
        // Unlisted numbers change nothing.
        {9, 256, 1, NONE, 0, 0},
        {10, 256, 1, NONE, 0, 0},
        {12, 256, 1, NONE, 0, 0},
        {13, 256, 1, NONE, 0, 0},
        {15, 256, 1, NONE, 0, 0},
        {16, 256, 1, NONE, 0, 0},
        {21, 256, 1, NONE, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("action " + std::to_string(c.action) + " value " + std::to_string(c.value) +
                     " x" + std::to_string(c.times));
        Reset();
        const std::vector<double> before = Fields(effect);
        Fire(c.action, c.value, c.times);
        std::vector<double> expected = before;
        if (c.field != NONE)
            expected[c.field] = c.effect;
        for (zeEffect* e : Reached())
        {
            SCOPED_TRACE(static_cast<const char*>(e->GetName()));
            const std::vector<double> after = Fields(*e);
            for (int f = 0; f < FIELDS; f++)
                EXPECT_NEAR(after[static_cast<size_t>(f)], expected[static_cast<size_t>(f)], 1e-5)
                    << "field " << f;
            // A delta step detaches the effect from the console's tempo.
            const bool detached = c.field == DELTA;
            EXPECT_EQ(e->GetEffectState().synchronized, detached ? ZE_OFF : ZE_ON);
        }
        EXPECT_NEAR(console.tempo.m_Delta, c.field == DELTA ? c.console : 1.0, 1e-9);
        EXPECT_NEAR(console.tempo.m_Factor, c.field == FACTOR ? c.console : 1.0, 1e-9);
    }
}

TEST_F(MainStrip, ResynchronisesEveryEffectUpToTheFirstEmptySlot)
{
    Reset();
    Fire(1, 0);
    for (zeEffect* e : Reached())
        EXPECT_EQ(e->GetEffectState().synchronized, ZE_OFF);
    post.Deactivate();

    // Action 0 runs every effect's Synchronize, the mainstrip's own included
    // (which walks the list once more): all in step, nothing else changed.
    const std::vector<double> before = Fields(effect);
    Fire(0, 0);
    for (zeEffect* e : Reached())
    {
        EXPECT_EQ(e->GetEffectState().synchronized, ZE_ON);
        EXPECT_EQ(Fields(*e), before);
    }
    EXPECT_TRUE(effect.Activated());
    EXPECT_FALSE(post.Activated());
    EXPECT_FALSE(post.GetEffectState().Activated());

    // [mainstrip, effect, empty, post]: post is out of reach.
    rig.Effects().AllEffects().Insert(2, nullptr);
    Fire(1, 0);
    Fire(6, 0);
    EXPECT_EQ(effect.GetEffectState().synchronized, ZE_OFF);
    EXPECT_EQ(post.GetEffectState().synchronized, ZE_ON);
    EXPECT_NEAR(post.GetEffectState().alpha, before[ALPHA], 1e-6);
    EXPECT_NEAR(effect.GetEffectState().alpha, before[ALPHA] + 0.005, 1e-6);
    strip->Synchronize();
    EXPECT_EQ(effect.GetEffectState().synchronized, ZE_ON);
    rig.Effects().AllEffects().Remove(2);
}

TEST_F(MainStrip, TapsTheConsolesBeatOnTheAbsoluteClock)
{
    console.tempo.m_Delta = 0.5;
    zeResetTicksAbsoluteStep(1000);
    Fire(20, 0);
    zeResetTicksAbsoluteStep(5000);
    Fire(20, 0);
    EXPECT_EQ(console.tempo.m_BeatStart, 1000u);
    EXPECT_EQ(console.tempo.m_BeatEnd, 5000u);
    EXPECT_EQ(console.tempo.m_Delta, 1.0);

    // A tap more than 10 s after a pending one starts a new pair.
    zeResetTicksAbsoluteStep(6000);
    Fire(20, 0);
    zeResetTicksAbsoluteStep(17000);
    Fire(20, 0);
    zeResetTicksAbsoluteStep(19000);
    Fire(20, 0);
    zeResetTicksAbsoluteStep(0);
    EXPECT_EQ(console.tempo.m_BeatStart, 17000u);
    EXPECT_EQ(console.tempo.m_BeatEnd, 19000u);
    // The effects' own beats are not tapped.
    EXPECT_EQ(effect.GetEffectState().tempo.m_BeatEnd, 10000u);
}

TEST_F(MainStrip, DrawsNothingAndActsOnlyWhileSet)
{
    // Draw leaves the model-view matrix at the identity and the frame as it
    // was.
    rig.Clear(0.2f, 0.4f, 0.6f);
    rig.Render().Render()->BeginDrawEffect();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(3.0f, 4.0f, 5.0f);
    strip->Draw(&rig.Tempo(), nullptr);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    rig.Render().Render()->EndDrawEffect();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    unsigned char p[4];
    rig.Pixel(32, 32, p);
    EXPECT_NEAR(p[0], 51, 2);
    EXPECT_NEAR(p[1], 102, 2);
    EXPECT_NEAR(p[2], 153, 2);

    // Finish forgets the manager and the console state: no action fires
    // and Init fails until Set.
    Reset();
    EXPECT_TRUE(strip->Finish());
    EXPECT_EQ(strip->GetEffectManagerPtr(), nullptr);
    EXPECT_EQ(strip->GetConsoleState(), nullptr);
    Fire(6, 0);
    EXPECT_NEAR(effect.GetEffectState().alpha, 0.5, 1e-6);
    EXPECT_FALSE(strip->Init());
    strip->Set(&rig.Effects(), &console);
    EXPECT_TRUE(strip->Init());
}

} // namespace
