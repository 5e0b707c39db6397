// The beat clock: angles, re-phasing on a change of the delta, tap tempo and
// copies. Time is driven by the stepped clock and the master timer.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/zeTempo.h"

namespace
{

const double kPi = zeTempo::TwoPi / 2.0; // the single-precision pi
const double kEps = 1e-9;

class TempoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(1000);
        zeStartTimer();
    }
    void TearDown() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
};

TEST_F(TempoTest, AngleFromElapsedTime)
{
    EXPECT_DOUBLE_EQ(zeTempo::TwoPi, 6.2831854820251465);
    struct Case
    {
        uint32_t ms;
        double syncro;
        double tempo;
        double principal;
    };
    const Case cases[] = {
        {0, 1.0, 0.0, 0.0},         {2500, 1.0, kPi / 2, kPi / 2},
        {10000, 1.0, 2 * kPi, 0.0}, {12500, 1.0, 2.5 * kPi, kPi / 2},
        {2500, 2.0, kPi, kPi},
    };
    for (const Case& c : cases)
    {
        zeTempo tempo;
        EXPECT_EQ(tempo.State(), 1); // a new tempo runs
        tempo.Init(c.syncro);
        tempo.SetDuration(c.ms);
        EXPECT_NEAR(tempo.getTempo(), c.tempo, kEps) << c.ms;
        EXPECT_NEAR(tempo.getPrincipalAngle(), c.principal, kEps) << c.ms;
        EXPECT_NEAR(tempo.m_Angle, c.principal, kEps) << c.ms;
    }
}

TEST_F(TempoTest, RunsOnMasterTimer)
{
    zeGetTicksAbsoluteStep(7000);
    zeTempo tempo; // starts at the master's elapsed time 7000
    zeGetTicksAbsoluteStep(2500);
    EXPECT_EQ(tempo.Duration(), 2500u);
    EXPECT_NEAR(tempo.getTempo(), kPi / 2, kEps);
    zePauseTimer();
    zeGetTicksAbsoluteStep(4000);
    tempo.Duration();
    EXPECT_NEAR(tempo.getTempo(), kPi / 2, kEps);
}

TEST_F(TempoTest, DeltaChangeRephasesContinuously)
{
    zeTempo tempo;
    tempo.SetDuration(2500);
    tempo.m_Delta = 2.0;
    EXPECT_NEAR(tempo.getTempo(), kPi / 2, kEps);
    EXPECT_EQ(tempo.m_BeatStart, 1250u);
    EXPECT_EQ(tempo.m_BeatEnd, 11250u);
    EXPECT_EQ(tempo.m_PreviousDelta, 2.0);
    tempo.SetDuration(3750); // twice as fast from here
    EXPECT_NEAR(tempo.getTempo(), kPi, kEps);

    // A change of the factor does not re-phase: the angle jumps.
    tempo.m_Factor = 2.0;
    EXPECT_NEAR(tempo.getTempo(), 1.5 * kPi, kEps);

    // Factor + delta - 1 = 0: the angle stands still, the beat starts at the ticks.
    zeTempo still;
    still.SetDuration(2500);
    still.m_Delta = 0.0;
    EXPECT_EQ(still.getTempo(), 0.0);
    EXPECT_EQ(still.m_BeatStart, 2500u);
    still.m_Delta = 1.0;
    still.m_Factor = 0.0;
    EXPECT_EQ(still.getPrincipalAngle(), 0.0);
    EXPECT_EQ(still.m_BeatStart, 2500u);
}

TEST_F(TempoTest, TapPairs)
{
    struct Case
    {
        uint32_t first, second;
        bool completes;
    };
    const Case cases[] = {
        {1000, 1500, true},   // 500 ms beat
        {1000, 11000, true},  // 10000 ms still pairs
        {1000, 11001, false}, // too late: a new first tap
        {5000, 4000, false},  // earlier than the pending tap: a new first tap
        {3000, 3000, true},   // same tick: a beat of 0 counts as 1 ms
    };
    for (const Case& c : cases)
    {
        zeTempo tempo;
        tempo.m_Delta = 3.0;
        tempo.BeatPulse(c.first);
        EXPECT_EQ(tempo.m_PulseState, 1);
        tempo.BeatPulse(c.second);
        if (c.completes)
        {
            EXPECT_EQ(tempo.m_PulseState, 0) << c.second;
            EXPECT_EQ(tempo.m_BeatStart, c.first);
            EXPECT_EQ(tempo.m_BeatEnd, c.second);
            EXPECT_EQ(tempo.m_Delta, 1.0);
        }
        else
        {
            EXPECT_EQ(tempo.m_PulseState, 1) << c.second;
            EXPECT_EQ(tempo.m_PulseFirst, c.second);
            EXPECT_EQ(tempo.m_BeatStart, 0u);
            EXPECT_EQ(tempo.m_BeatEnd, 10000u);
        }
    }
    zeTempo zero;
    zero.BeatPulse(3000);
    zero.BeatPulse(3000);
    zero.SetDuration(3002);
    EXPECT_NEAR(zero.getTempo(), 2 * zeTempo::TwoPi, kEps);
}

// Taps are taken on the tempo's own time base, so the beat falls on the taps
// whatever the absolute clock and the master timer read, and whatever delta
// was in use before.
TEST_F(TempoTest, BeatPhaseFollowsTaps)
{
    zeResetTicksAbsoluteStep(500000);
    zeStartTimer();
    zeGetTicksAbsoluteStep(7000);
    for (double deltaBefore : {1.0, 2.0})
    {
        zeTempo tempo;
        tempo.m_Delta = deltaBefore;
        zeGetTicksAbsoluteStep(1234);
        tempo.Duration();
        tempo.getTempo();

        tempo.BeatPulse();
        zeGetTicksAbsoluteStep(500);
        tempo.BeatPulse();
        EXPECT_EQ(tempo.m_BeatEnd - tempo.m_BeatStart, 500u);

        struct Case
        {
            int32_t step;
            double principal;
        };
        const Case cases[] = {{125, kPi / 2}, {125, kPi}, {250, 0.0}, {1375, 1.5 * kPi}};
        for (const Case& c : cases)
        {
            zeGetTicksAbsoluteStep(c.step);
            tempo.Duration();
            tempo.getTempo();
            EXPECT_NEAR(tempo.getPrincipalAngle(), c.principal, 1e-6) << deltaBefore;
        }
    }
}

TEST_F(TempoTest, CopyTakesBeatAndPendingTapButNotTapTicks)
{
    zeTempo source;
    source.SetTimerId(3);
    source.SetObjectId(8);
    source.m_Factor = 1.5;
    source.m_Syncro = 0.5;
    source.m_Dt = 0.25;
    source.BeatPulse(100);
    source.BeatPulse(600);
    source.BeatPulse(900); // pending
    source.SetDuration(725);
    const double angle = source.getTempo();
    source.SetFromTempo(&source);

    zeTempo copy(source);
    zeTempo assigned;
    assigned.m_Dt = 0.75;
    assigned.m_PulseFirst = 42;
    assigned = source;
    for (zeTempo* t : {&copy, &assigned})
    {
        EXPECT_EQ(t->m_Angle, angle);
        EXPECT_EQ(t->m_BeatStart, 100u);
        EXPECT_EQ(t->m_BeatEnd, 600u);
        EXPECT_EQ(t->m_PulseState, 1);
        EXPECT_EQ(t->m_Factor, 1.5);
        EXPECT_EQ(t->m_Syncro, 0.5);
        EXPECT_EQ(t->GetTimerId(), 3);
        EXPECT_EQ(t->GetObjectId(), 8);
        EXPECT_EQ(t->getFromTempo(), &source);
        EXPECT_NEAR(t->getTempo(), angle, kEps);
    }
    EXPECT_EQ(assigned.m_Dt, 0.75);
    EXPECT_EQ(assigned.m_PulseFirst, 42u);

    assigned.Init();
    EXPECT_EQ(assigned.m_BeatEnd, 10000u);
    EXPECT_EQ(assigned.getFromTempo(), nullptr);
    EXPECT_EQ(assigned.m_PulseState, 0);
}

} // namespace
