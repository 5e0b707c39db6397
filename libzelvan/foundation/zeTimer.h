// The time base of the system: the absolute clock with its stepped variant,
// stopwatches over it, the process-wide master timer and relative timers.
//
// All times are milliseconds in unsigned 32-bit integers; differences of
// ticks are taken modulo 2^32, so a clock that wraps around does not disturb
// elapsed times.
#pragma once

#include <cstdint>

#include "foundation/zeText0.h"

// The absolute clock. While the stepped clock is above 0 (offline rendering,
// test screen) and force_real is false, it returns the stepped clock;
// otherwise a monotonic millisecond count (it never jumps at midnight or at a
// daylight-saving change), truncated to 32 bits.
uint32_t zeGetTicksAbsolute(bool force_real = false);

// Sets the stepped clock to value and returns it; 0 switches it off.
int32_t zeResetTicksAbsoluteStep(int32_t value);

// Advances the stepped clock by step and returns the new value.
int32_t zeGetTicksAbsoluteStep(int32_t step);

// Timer states as reported by State().
enum zeTimerState
{
    ZE_TIMER_STOPPED = 0,
    ZE_TIMER_PLAYING = 1,
    ZE_TIMER_PAUSED = 2
};

// A stopwatch over the absolute clock.
class zeTimerAbsolute
{
public:
    zeTimerAbsolute();
    zeTimerAbsolute(const zeTimerAbsolute& other);
    zeTimerAbsolute& operator=(const zeTimerAbsolute& other);
    virtual ~zeTimerAbsolute();

    // Starts (or restarts) the timer from 0.
    virtual void Start();
    // Moves the elapsed time to d; the play state does not change.
    virtual void SetDuration(uint32_t d);
    // The elapsed time in ms; 0 while stopped.
    virtual uint32_t Duration();
    virtual int State() const;
    virtual zeText0& StateToStr();

    void Stop();
    // Freezes the elapsed time until Continue; the pause is never counted.
    void Pause();
    void Continue();

    bool Started() const { return m_bStarted; }
    bool Paused() const { return m_bStarted && m_bPaused; }

protected:
    bool m_bStarted;
    bool m_bPaused;
    uint32_t m_StartTick;
    uint32_t m_LastTick;
    uint32_t m_Duration;
    uint32_t m_LastDuration;
    zeText0 m_StateText;
};

// The process-wide master timer: created stopped when the library loads and
// never deleted. The console's play, pause, stop and seek drive it.
extern zeTimerAbsolute* GlobalZelvanTimer;

void zeStartTimer();
void zePauseTimer();
void zeContinueTimer();
void zeStopTimer();
void zeSetDuration(uint32_t ms);
uint32_t zeGetDuration();
// The elapsed time of the master timer: the clock of every relative timer
// that has no reference timer.
uint32_t zeGetTicks();
int zeGetTimerState();
zeText0 zeGetTimerStateStr();
bool zeIsTimerPaused();
bool zeIsTimerStopped();
bool zeIsTimerStarted();
bool zeIsTimerPlaying();

// A stopwatch whose clock is the elapsed time of a reference timer or, when it
// has none, of the master timer. It stays at 0 while that clock is stopped.
class zeTimer : public zeTimerAbsolute
{
public:
    zeTimer();
    zeTimer(const zeTimer& other);
    zeTimer& operator=(const zeTimer& other);
    ~zeTimer() override;

    void Start() override;
    void SetDuration(uint32_t d) override;
    uint32_t Duration() override;

    // Re-bases the timer on the current value of its clock: a playing timer
    // counts again from 0.
    void Fix();

    int32_t GetTimerId() const { return m_TimerId; }
    int32_t GetObjectId() const { return m_ObjectId; }
    void SetTimerId(int32_t id) { m_TimerId = id; }
    void SetObjectId(int32_t id) { m_ObjectId = id; }
    // The reference timer is not owned and must outlive this timer.
    void SetRelativeTimer(zeTimerAbsolute* timer) { m_pRelativeTimer = timer; }
    zeTimerAbsolute* GetRelativeTimer() const { return m_pRelativeTimer; }

protected:
    // The current value of this timer's clock.
    uint32_t ReferenceTicks();

    int32_t m_TimerId;
    int32_t m_ObjectId;
    zeTimerAbsolute* m_pRelativeTimer;
};
