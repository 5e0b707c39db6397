/*
 * Turns elapsed time into a beat angle, one turn per beat scaled by the speed K. Duration() stores
 * the time in the timer, getTempo() takes it into m_Ticks, and getPrincipalAngle() works on those
 * same ticks, so they are called in that order. Two taps set the beat; a changed m_Delta is met by
 * Rephase() at the next angle.
 */
#include "foundation/zeTempo.h"

#include <cmath>

namespace
{

// A tick computed in double, truncated toward zero and reduced modulo 2^32 as
// a 32-bit tick counter does.
uint32_t TruncateTick(double x)
{
    if (!std::isfinite(x))
        return 0;
    // fmod brings the value into the range the cast is defined for and keeps its sign: -1.5 is
    // truncated to -1 and becomes 4294967295.
    double t = std::fmod(std::trunc(x), 4294967296.0);
    if (t < 0.0)
        t += 4294967296.0;
    return static_cast<uint32_t>(t);
}

} // namespace

zeTempo::zeTempo()
    : m_pFromTempo(nullptr), m_Ticks(0), m_BeatStart(0), m_BeatEnd(10000), m_Delta(1.0),
      m_PreviousDelta(1.0), m_Dt(0.0), m_Factor(1.0), m_Syncro(1.0), m_Angle(0.0), m_PulseFirst(0),
      m_PulseSecond(0), m_PulseState(0)
{
    Init();
}

zeTempo::zeTempo(const zeTempo& other)
    : zeTimer(), m_pFromTempo(nullptr), m_Ticks(0), m_BeatStart(0), m_BeatEnd(10000), m_Delta(1.0),
      m_PreviousDelta(1.0), m_Dt(0.0), m_Factor(1.0), m_Syncro(1.0), m_Angle(0.0), m_PulseFirst(0),
      m_PulseSecond(0), m_PulseState(0)
{
    operator=(other);
}

zeTempo::~zeTempo()
{
    Stop();
}

zeTempo& zeTempo::operator=(const zeTempo& other)
{
    zeTimer::operator=(other);
    m_pFromTempo = other.m_pFromTempo;
    m_Ticks = other.m_Ticks;
    m_BeatStart = other.m_BeatStart;
    m_BeatEnd = other.m_BeatEnd;
    m_Syncro = other.m_Syncro;
    m_Delta = other.m_Delta;
    m_PreviousDelta = other.m_PreviousDelta;
    m_Factor = other.m_Factor;
    m_Angle = other.m_Angle;
    m_PulseState = other.m_PulseState;
    return *this;
}

bool zeTempo::Init()
{
    m_Ticks = 0;
    m_BeatStart = 0;
    m_BeatEnd = 10000;
    m_Syncro = 1.0;
    m_Delta = 1.0;
    m_PreviousDelta = 1.0;
    m_Factor = 1.0;
    m_PulseState = 0;
    m_pFromTempo = nullptr;
    Start();
    return true;
}

bool zeTempo::Init(double syncro)
{
    Init();
    m_Syncro = syncro;
    return true;
}

uint32_t zeTempo::Duration()
{
    return zeTimer::Duration();
}

uint32_t zeTempo::Period() const
{
    const uint32_t period = m_BeatEnd - m_BeatStart;
    // Two taps at the same tick leave an empty beat; a period of 1 keeps the divisions and the
    // modulo defined.
    return period == 0 ? 1 : period;
}

void zeTempo::Rephase()
{
    const uint32_t period = Period();
    m_Angle = static_cast<double>(m_Ticks - m_BeatStart) * K(m_PreviousDelta) / period;
    // The start moves so that the new speed gives the old angle: at tick 3000 of a beat from 0 to
    // 10000, a delta going from 1 to 2 (factor 1) moves it to 1500 and the end to 11500. A new
    // speed of zero cannot be divided by, so the beat then starts at the current tick.
    double x;
    if (m_Factor + m_Delta - 1.0 == 0.0)
        x = m_Ticks;
    else
        x = static_cast<double>(m_Ticks) - m_Angle * period / K(m_Delta);
    m_BeatStart = TruncateTick(x);
    m_BeatEnd = m_BeatStart + period;
    m_PreviousDelta = m_Delta;
}

double zeTempo::getTempo()
{
    if (m_PreviousDelta != m_Delta)
    {
        m_Ticks = m_Duration;
        Rephase();
    }
    m_Ticks = m_Duration;
    m_Angle = static_cast<double>(m_Ticks - m_BeatStart) * K(m_Delta) / Period();
    m_Angle = m_Angle * m_Syncro;
    return m_Angle;
}

double zeTempo::getPrincipalAngle()
{
    if (m_PreviousDelta != m_Delta)
        Rephase();
    const uint32_t period = Period();
    // Tick 12500 in a beat from 0 to 10000 gives a quarter of a turn here, where getTempo() gives
    // one and a quarter.
    const double frac = static_cast<double>((m_Ticks - m_BeatStart) % period) / period;
    m_Angle = frac == 0.0 ? 0.0 : K(m_Delta) * frac;
    m_Angle = m_Angle * m_Syncro;
    return m_Angle;
}

void zeTempo::BeatPulse()
{
    BeatPulse(Duration());
}

void zeTempo::BeatPulse(uint32_t tick)
{
    // The difference is unsigned, so a tick before the first tap counts as a huge interval and
    // starts a new pair.
    if (m_PulseState == 0 || tick - m_PulseFirst > MaxTapInterval)
    {
        m_PulseFirst = tick;
        m_PulseState = 1;
        return;
    }
    m_PulseSecond = tick;
    m_BeatStart = m_PulseFirst;
    m_BeatEnd = tick;
    m_PulseState = 0;
    // The taps define the beat outright: no re-phasing from an older delta
    // may shift it away from them.
    m_Delta = 1.0;
    m_PreviousDelta = 1.0;
}
