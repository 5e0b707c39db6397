/*
 * Measures elapsed milliseconds in layers: a tick source (stepped counter or steady clock), a
 * stopwatch that subtracts a start tick from it, and a relative stopwatch whose ticks are another
 * stopwatch's elapsed time. The free functions below the stopwatch forward to one shared master,
 * the default clock of relative timers. Elapsed time is worked out on reading, so Duration() also
 * updates the timer's fields, and pausing relies on such a read.
 */
#include "foundation/zeTimer.h"

#include <chrono>

// The stepped clock: while above 0 it replaces the real clock.
static int32_t virtual_total_milliseconds = 0;

zeTimerAbsolute* GlobalZelvanTimer = new zeTimerAbsolute();

uint32_t zeGetTicksAbsolute(bool force_real)
{
    // A stepped value of 0 or below, including one that wrapped negative, falls back to the real
    // clock.
    if (!force_real && virtual_total_milliseconds > 0)
        return static_cast<uint32_t>(virtual_total_milliseconds);

    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Keeps the low 32 bits, so the count wraps about every 49.7 days; unsigned subtraction still
    // works across the wrap: 5 - 4294967290 gives 11.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

int32_t zeResetTicksAbsoluteStep(int32_t value)
{
    virtual_total_milliseconds = value;
    return virtual_total_milliseconds;
}

// From 0, a step of 40 already switches unforced reads to the stepped clock, at tick 40.
int32_t zeGetTicksAbsoluteStep(int32_t step)
{
    // Wraps like the 32-bit counter it is instead of overflowing.
    virtual_total_milliseconds = static_cast<int32_t>(
        static_cast<uint32_t>(virtual_total_milliseconds) + static_cast<uint32_t>(step));
    return virtual_total_milliseconds;
}

// ---------------------------------------------------------------------------
// zeTimerAbsolute

zeTimerAbsolute::zeTimerAbsolute()
    : m_bStarted(false), m_bPaused(false), m_StartTick(0), m_LastTick(0), m_Duration(0),
      m_LastDuration(0)
{
}

// m_StateText is not copied; StateToStr() rewrites it before returning it.
zeTimerAbsolute::zeTimerAbsolute(const zeTimerAbsolute& other)
    : m_bStarted(other.m_bStarted), m_bPaused(other.m_bPaused), m_StartTick(other.m_StartTick),
      m_LastTick(other.m_LastTick), m_Duration(other.m_Duration),
      m_LastDuration(other.m_LastDuration)
{
}

zeTimerAbsolute& zeTimerAbsolute::operator=(const zeTimerAbsolute& other)
{
    m_bStarted = other.m_bStarted;
    m_bPaused = other.m_bPaused;
    m_StartTick = other.m_StartTick;
    m_LastTick = other.m_LastTick;
    m_Duration = other.m_Duration;
    m_LastDuration = other.m_LastDuration;
    return *this;
}

zeTimerAbsolute::~zeTimerAbsolute() {}

void zeTimerAbsolute::Start()
{
    m_bStarted = true;
    m_bPaused = false;
    // m_Duration may still hold an old value; with the pause flag clear, the next Duration()
    // overwrites it.
    m_StartTick = zeGetTicksAbsolute(false);
}

void zeTimerAbsolute::Stop()
{
    m_bStarted = false;
    m_bPaused = false;
    m_StartTick = 0;
    m_LastTick = 0;
    m_Duration = 0;
}

// Not virtual itself, but it calls the virtual Duration(), so a zeTimer freezes against its own
// reference clock.
void zeTimerAbsolute::Pause()
{
    // Freeze the elapsed time at the moment of the pause, so that the pause
    // is not counted even when nobody reads the timer while it lasts.
    if (m_bStarted && !m_bPaused)
        Duration();
    // Also set on a stopped timer, where Paused() stays false and Start() clears it again.
    m_bPaused = true;
}

void zeTimerAbsolute::Continue()
{
    // A read while still paused moves the start past the pause; the timer
    // then goes on from the value it had when it was paused.
    if (Paused())
        Duration();
    // Must follow the read above, which needs the flag to take the paused branch of Duration().
    m_bPaused = false;
}

uint32_t zeTimerAbsolute::Duration()
{
    if (!m_bStarted)
    {
        m_Duration = 0;
        return 0;
    }
    m_LastTick = zeGetTicksAbsolute(false);
    m_LastDuration = m_Duration;
    // Started at 1000 and paused at 1500, the timer holds 500; a read at 1800 moves the start to
    // 1300 and still returns 500.
    if (!m_bPaused)
        m_Duration = m_LastTick - m_StartTick;
    else
        m_StartTick = m_LastTick - m_LastDuration;
    return m_Duration;
}

void zeTimerAbsolute::SetDuration(uint32_t d)
{
    // May wrap below 0 harmlessly: at tick 1000 with d = 3000 the start is 4294965296, and 1000
    // minus that is 3000 again.
    m_StartTick = zeGetTicksAbsolute(false) - d;
    m_LastTick = zeGetTicksAbsolute(false);
    m_Duration = d;
    m_LastDuration = d;
}

int zeTimerAbsolute::State() const
{
    // Tested first because Started() is also true for a paused timer.
    if (Paused())
        return ZE_TIMER_PAUSED;
    if (Started())
        return ZE_TIMER_PLAYING;
    return ZE_TIMER_STOPPED;
}

zeText0& zeTimerAbsolute::StateToStr()
{
    m_StateText = "unknown";
    switch (State())
    {
        case ZE_TIMER_STOPPED:
            m_StateText = "stopped";
            break;
        case ZE_TIMER_PLAYING:
            m_StateText = "playing";
            break;
        case ZE_TIMER_PAUSED:
            m_StateText = "paused";
            break;
        default:
            break;
    }
    // The reference is to a member that the next call on this timer overwrites.
    return m_StateText;
}

// ---------------------------------------------------------------------------
// The master timer

void zeStartTimer()
{
    GlobalZelvanTimer->Start();
}

void zePauseTimer()
{
    GlobalZelvanTimer->Pause();
}

void zeContinueTimer()
{
    GlobalZelvanTimer->Continue();
}

void zeStopTimer()
{
    GlobalZelvanTimer->Stop();
}

void zeSetDuration(uint32_t ms)
{
    GlobalZelvanTimer->SetDuration(ms);
}

uint32_t zeGetDuration()
{
    return GlobalZelvanTimer->Duration();
}

uint32_t zeGetTicks()
{
    return GlobalZelvanTimer->Duration();
}

int zeGetTimerState()
{
    return GlobalZelvanTimer->State();
}

zeText0 zeGetTimerStateStr()
{
    return zeText0(GlobalZelvanTimer->StateToStr());
}

bool zeIsTimerPaused()
{
    return zeGetTimerState() == ZE_TIMER_PAUSED;
}

bool zeIsTimerStopped()
{
    return zeGetTimerState() == ZE_TIMER_STOPPED;
}

// True while paused too, so relative timers keep reading a paused master instead of dropping to 0.
bool zeIsTimerStarted()
{
    return zeGetTimerState() != ZE_TIMER_STOPPED;
}

bool zeIsTimerPlaying()
{
    return zeGetTimerState() == ZE_TIMER_PLAYING;
}

// ---------------------------------------------------------------------------
// zeTimer

zeTimer::zeTimer() : m_TimerId(-1), m_ObjectId(-1), m_pRelativeTimer(nullptr) {}

zeTimer::zeTimer(const zeTimer& other)
    : zeTimerAbsolute(other), m_TimerId(other.m_TimerId), m_ObjectId(other.m_ObjectId),
      m_pRelativeTimer(other.m_pRelativeTimer)
{
}

zeTimer& zeTimer::operator=(const zeTimer& other)
{
    zeTimerAbsolute::operator=(other);
    m_TimerId = other.m_TimerId;
    m_ObjectId = other.m_ObjectId;
    m_pRelativeTimer = other.m_pRelativeTimer;
    return *this;
}

zeTimer::~zeTimer() {}

// Reading the reference updates it as well, and chains resolve recursively, so they must not form
// a loop.
uint32_t zeTimer::ReferenceTicks()
{
    if (m_pRelativeTimer != nullptr)
        return m_pRelativeTimer->Duration();
    return zeGetTicks();
}

void zeTimer::Start()
{
    m_bStarted = true;
    m_bPaused = false;
    m_Duration = 0;
    m_LastDuration = 0;
    m_StartTick = ReferenceTicks();
}

void zeTimer::SetDuration(uint32_t d)
{
    m_StartTick = ReferenceTicks() - d;
    m_LastTick = ReferenceTicks();
    m_Duration = d;
    m_LastDuration = d;
}

// A paused timer keeps its value, since its next Duration() derives the start again from the held
// time.
void zeTimer::Fix()
{
    m_StartTick = ReferenceTicks();
}

uint32_t zeTimer::Duration()
{
    if (!m_bStarted)
    {
        m_Duration = 0;
        return 0;
    }
    m_LastDuration = m_Duration;

    const bool clock_running =
        m_pRelativeTimer != nullptr ? m_pRelativeTimer->Started() : zeIsTimerStarted();
    if (clock_running)
    {
        m_LastTick = ReferenceTicks();
    }
    else
    {
        // With its clock stopped, the timer loses its offset: once the clock runs again from 0 and
        // reads 250, an unpaused timer also reads 250.
        m_LastTick = 0;
        m_StartTick = 0;
        m_Duration = 0;
        m_LastDuration = 0;
    }

    if (!m_bPaused)
        m_Duration = m_LastTick - m_StartTick;
    else
        m_StartTick = m_LastTick - m_LastDuration;
    return m_Duration;
}
