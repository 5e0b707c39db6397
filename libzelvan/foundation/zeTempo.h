// The beat clock every effect is drawn with: a relative timer whose elapsed
// time is turned into a beat angle in radians, one full turn per beat period,
// scaled by a speed factor, a speed delta and a synchronisation multiplier.
#pragma once

#include <cstdint>

#include "foundation/zeTimer.h"

class zeTempo : public zeTimer
{
public:
    // A new tempo is running (Init starts it).
    zeTempo();
    zeTempo(const zeTempo& other);
    ~zeTempo() override;

    // Copies the timer, the beat and the pending-tap state; m_Dt and the tap
    // ticks are not copied.
    zeTempo& operator=(const zeTempo& other);

    // Default beat (10 s period), unit delta, factor and syncro; restarts the
    // timer.
    bool Init();
    bool Init(double syncro);

    uint32_t Duration() override;

    // The beat angle at the elapsed time stored by the last Duration().
    double getTempo();
    // The angle within the current beat, at the ticks of the last getTempo().
    double getPrincipalAngle();

    // One tap at the tempo's current elapsed time. Two taps at most 10 s
    // apart set the beat: it starts at the first and lasts until the second.
    void BeatPulse();
    // One tap at tick, given in the tempo's own time base (its Duration()).
    void BeatPulse(uint32_t tick);

    zeTempo* getFromTempo() const { return m_pFromTempo; }
    void SetFromTempo(zeTempo* tempo) { m_pFromTempo = tempo; }

    void getInterpolatedTempo(float) {}

    // Twice the single-precision pi: one full turn.
    static constexpr double TwoPi = 2.0 * static_cast<double>(3.14159265358979323846f);
    // Longest time between two taps of one pair, in ms.
    static constexpr uint32_t MaxTapInterval = 10000;

    zeTempo* m_pFromTempo;
    uint32_t m_Ticks;
    uint32_t m_BeatStart;
    uint32_t m_BeatEnd;
    double m_Delta;
    double m_PreviousDelta;
    double m_Dt;
    double m_Factor;
    double m_Syncro;
    double m_Angle;
    uint32_t m_PulseFirst;
    uint32_t m_PulseSecond;
    int32_t m_PulseState;

private:
    double K(double delta) const { return TwoPi * (m_Factor + delta - 1.0); }
    uint32_t Period() const;
    // Moves the beat so that the angle stays continuous across a change of
    // the delta.
    void Rephase();
};
