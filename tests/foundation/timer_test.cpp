// The absolute clock, the stepped clock, stopwatches, the master timer and
// relative timers. Time is driven by the stepped clock throughout, so no test
// depends on how fast the machine runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/zeTimer.h"

namespace
{

// The cast keeps the low 32 bits, so the count wraps about every 49.7 days; only differences
// between two readings mean anything.
uint32_t MonotonicMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// True when zeGetTicksAbsolute(force_real) reads the monotonic clock.
bool ReadsRealClock(bool force_real)
{
    // The value is bracketed by two monotonic readings. Unsigned subtraction keeps the check right
    // across a wrap: before 0xFFFFFFFE, value 1 and after 3 give 3 <= 5. A stepped value such as
    // 41 after a reading of 5000 wraps to a huge difference and fails.
    const uint32_t before = MonotonicMs();
    const uint32_t value = zeGetTicksAbsolute(force_real);
    const uint32_t after = MonotonicMs();
    return value - before <= after - before;
}

// Adds ms to the stepped clock and drops the new value. Timers see the step because the fixture
// starts that clock above zero.
void Step(int32_t ms)
{
    zeGetTicksAbsoluteStep(ms);
}

// Takes a non-const reference, so a state text returned by value needs a named variable first. The
// copy makes the comparisons go by characters, not by pointers.
std::string Str(zeText0& t)
{
    return std::string(static_cast<char*>(t));
}

// The master timer and the stepped clock are global, so both are reset before and after each test
// to keep one test's time out of the next.
class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeStopTimer();
        // The start must be above zero, or the timers would read the real clock until the first
        // step.
        zeResetTicksAbsoluteStep(1000);
    }
    void TearDown() override
    {
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
};

TEST_F(TimerTest, SteppedClockReplacesRealClockWhileAboveZero)
{
    // The reset returns the value it set, and 0 puts the real clock in charge.
    EXPECT_EQ(zeResetTicksAbsoluteStep(0), 0);
    EXPECT_TRUE(ReadsRealClock(false));

    EXPECT_EQ(zeGetTicksAbsoluteStep(41), 41);
    EXPECT_EQ(zeGetTicksAbsolute(false), 41u);
    // The step adds rather than sets: a second 41 gives 82.
    EXPECT_EQ(zeGetTicksAbsoluteStep(41), 82);
    EXPECT_EQ(zeGetTicksAbsolute(false), 82u);
    EXPECT_TRUE(ReadsRealClock(true));

    zeResetTicksAbsoluteStep(-5);
    EXPECT_TRUE(ReadsRealClock(false));
    zeResetTicksAbsoluteStep(0);
    EXPECT_TRUE(ReadsRealClock(false));
}

TEST_F(TimerTest, StatesFollowStartStopPauseContinue)
{
    // One timer runs through the whole table, so each row starts from the state the row before it
    // left; the order matters.
    zeTimerAbsolute timer;
    struct Case
    {
        void (*op)(zeTimerAbsolute&);
        int state;
        const char* text;
    };
    const Case cases[] = {
        {[](zeTimerAbsolute&) {}, 0, "stopped"},
        {[](zeTimerAbsolute& t) { t.Pause(); }, 0, "stopped"},
        {[](zeTimerAbsolute& t) { t.Start(); }, 1, "playing"},
        {[](zeTimerAbsolute& t) { t.Pause(); }, 2, "paused"},
        {[](zeTimerAbsolute& t) { t.SetDuration(300); }, 2, "paused"},
        {[](zeTimerAbsolute& t) { t.Continue(); }, 1, "playing"},
        {[](zeTimerAbsolute& t) { t.Stop(); }, 0, "stopped"},
        {[](zeTimerAbsolute& t) { t.Continue(); }, 0, "stopped"},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
    {
        cases[i].op(timer);
        EXPECT_EQ(timer.State(), cases[i].state) << "step " << i;
        EXPECT_EQ(Str(timer.StateToStr()), cases[i].text) << "step " << i;
        // A paused timer still counts as started, so state 2 satisfies both checks.
        EXPECT_EQ(timer.Started(), cases[i].state != 0) << "step " << i;
        EXPECT_EQ(timer.Paused(), cases[i].state == 2) << "step " << i;
    }
}

TEST_F(TimerTest, ElapsedTimeStartSeekStop)
{
    zeTimerAbsolute timer;
    EXPECT_EQ(timer.Duration(), 0u);
    timer.SetDuration(500); // lost on a stopped timer
    EXPECT_EQ(timer.Duration(), 0u);
    EXPECT_FALSE(timer.Started());

    timer.Start();
    Step(100);
    EXPECT_EQ(timer.Duration(), 100u);
    // The clock stands at 1100, so a start 5000 ms back is -3900, or 4294963396 as an unsigned
    // value; 1100 minus that wraps round to 5000.
    timer.SetDuration(5000); // seek behind the clock's own value: modulo 2^32
    EXPECT_EQ(timer.Duration(), 5000u);
    Step(41);
    EXPECT_EQ(timer.Duration(), 5041u);
    timer.Start(); // restart from 0
    Step(7);
    EXPECT_EQ(timer.Duration(), 7u);
    timer.Stop();
    Step(7);
    EXPECT_EQ(timer.Duration(), 0u);

    // Copied while stopped, so starting the source later must leave this one at 0.
    zeTimerAbsolute copy(timer);
    timer.Start();
    Step(10);
    zeTimerAbsolute assigned;
    // The assignment carries over the 10 ms already run, and the target then counts on by itself:
    // 10 + 5 = 15.
    assigned = timer;
    Step(5);
    EXPECT_EQ(assigned.Duration(), 15u);
    EXPECT_EQ(copy.Duration(), 0u);
}

// A paused timer does not count the pause, whether it is read during the
// pause or not, and whatever clock it runs on.
TEST_F(TimerTest, PauseIsNeverCounted)
{
    // The master and the reference must both be running, or the two relative timers would stay at
    // 0.
    zeStartTimer();
    zeTimerAbsolute reference;
    reference.Start();

    zeTimerAbsolute absolute;
    zeTimer onMaster;
    zeTimer onReference;
    onReference.SetRelativeTimer(&reference);
    zeTimerAbsolute* timers[] = {&absolute, &onMaster, &onReference};

    // All three time sources advance by the same steps, so one set of expected numbers fits every
    // timer.
    for (zeTimerAbsolute* timer : timers)
    {
        for (bool readDuringPause : {false, true})
        {
            SCOPED_TRACE(readDuringPause ? "read during pause" : "not read during pause");
            // Start counts from 0 again, which drops the 2025 ms left by the previous pass.
            timer->Start();
            Step(100);
            timer->Pause();
            Step(200);
            if (readDuringPause)
            {
                EXPECT_EQ(timer->Duration(), 100u);
            }
            Step(200);
            if (readDuringPause)
            {
                EXPECT_EQ(timer->Duration(), 100u);
            }
            Step(200);
            timer->Continue();
            Step(50);
            // 100 ms before the pause plus 50 after it; the 600 ms in between are left out.
            EXPECT_EQ(timer->Duration(), 150u);

            // A seek during a pause holds until Continue, then counts on.
            timer->Pause();
            timer->SetDuration(2000);
            Step(300);
            EXPECT_EQ(timer->Duration(), 2000u);
            timer->Continue();
            Step(25);
            EXPECT_EQ(timer->Duration(), 2025u);
        }
    }
}

TEST_F(TimerTest, MasterTimerFunctions)
{
    struct Case
    {
        void (*op)();
        int state;
        const char* text;
        uint32_t ticks;
    };
    // The rows build on each other: 250 ms is held through the paused step of 500, then 50 more
    // gives 300.
    const Case cases[] = {
        {[] {}, 0, "stopped", 0},
        {[] { zeStartTimer(); }, 1, "playing", 0},
        {[] { Step(250); }, 1, "playing", 250},
        {[] { zePauseTimer(); }, 2, "paused", 250},
        {[] { Step(500); }, 2, "paused", 250},
        {[] { zeContinueTimer(); }, 1, "playing", 250},
        {[] { Step(50); }, 1, "playing", 300},
        {[] { zeSetDuration(9000); }, 1, "playing", 9000},
        {[] { zeStopTimer(); }, 0, "stopped", 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
    {
        const Case& c = cases[i];
        c.op();
        EXPECT_EQ(zeGetTimerState(), c.state) << "step " << i;
        zeText0 text = zeGetTimerStateStr();
        EXPECT_EQ(Str(text), c.text) << "step " << i;
        EXPECT_EQ(zeIsTimerStopped(), c.state == 0) << "step " << i;
        EXPECT_EQ(zeIsTimerPlaying(), c.state == 1) << "step " << i;
        EXPECT_EQ(zeIsTimerPaused(), c.state == 2) << "step " << i;
        EXPECT_EQ(zeIsTimerStarted(), c.state != 0) << "step " << i;
        EXPECT_EQ(zeGetTicks(), c.ticks) << "step " << i;
        EXPECT_EQ(zeGetDuration(), c.ticks) << "step " << i;
    }
}

TEST_F(TimerTest, RelativeTimerRunsOnMasterTimer)
{
    zeTimer timer;
    EXPECT_EQ(timer.GetTimerId(), -1);
    EXPECT_EQ(timer.GetObjectId(), -1);
    // The timer's own state changes at once, but its time comes from the master, which is still
    // stopped.
    timer.Start();
    Step(100);
    EXPECT_EQ(timer.Duration(), 0u); // master stopped: stays at 0, stays started
    EXPECT_TRUE(timer.Started());

    zeStartTimer();
    Step(100);
    EXPECT_EQ(timer.Duration(), 100u); // counts from the master's elapsed time

    zePauseTimer(); // the master's pause freezes its relative timers
    Step(200);
    EXPECT_EQ(timer.Duration(), 100u);
    zeContinueTimer();
    Step(10);
    EXPECT_EQ(timer.Duration(), 110u);

    zeSetDuration(5000); // a seek of the master moves the relative timer...
    EXPECT_EQ(timer.Duration(), 5000u);
    // Fix takes the master's current 5000 as the new zero, so 5020 reads as 20.
    timer.Fix(); // ...until it is re-based
    Step(20);
    EXPECT_EQ(timer.Duration(), 20u);

    timer.SetDuration(700);
    Step(3);
    EXPECT_EQ(timer.Duration(), 703u);

    zeStopTimer();
    EXPECT_EQ(timer.Duration(), 0u);
    EXPECT_TRUE(timer.Started());
}

TEST_F(TimerTest, RelativeTimerRunsOnReferenceTimer)
{
    // Declared before the timers that point at it, so it is destroyed after them.
    zeTimerAbsolute reference;
    zeTimer timer;
    timer.SetRelativeTimer(&reference);
    timer.SetTimerId(4);
    timer.SetObjectId(9);
    timer.Start();
    Step(100);
    EXPECT_EQ(timer.Duration(), 0u); // reference stopped
    EXPECT_EQ(timer.State(), 1);

    reference.Start();
    Step(30);
    EXPECT_EQ(timer.Duration(), 30u);
    reference.SetDuration(1000);
    EXPECT_EQ(timer.Duration(), 1000u);
    // The seek moves only this timer: with the reference at 1000 its zero lies at 960, and 1002
    // reads as 42.
    timer.SetDuration(40);
    Step(2);
    EXPECT_EQ(timer.Duration(), 42u);

    // Copying and assigning keep the pointer to the same reference, so the copies go on counting
    // with it.
    zeTimer copy(timer);
    zeTimer assigned;
    assigned = timer;
    for (zeTimer* t : {&copy, &assigned})
    {
        EXPECT_EQ(t->GetRelativeTimer(), &reference);
        EXPECT_EQ(t->GetTimerId(), 4);
        EXPECT_EQ(t->GetObjectId(), 9);
    }
    Step(8);
    EXPECT_EQ(copy.Duration(), 50u);

    reference.Stop();
    EXPECT_EQ(timer.Duration(), 0u);
    EXPECT_TRUE(timer.Started());
}

} // namespace
