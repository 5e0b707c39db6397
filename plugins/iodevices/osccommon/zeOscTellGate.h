// How the OSC devices tell what they dropped: the counts since the last
// telling, in one warning a second at most (a flood of drops writes one line
// a second, not one a datagram), and whatever is left when the device ends.
#pragma once

#include <chrono>

class zeOscTellGate
{
public:
    // Whether counts may be told now: the first time, once a second has
    // passed since the last telling, or always when now (at the end). When
    // it answers yes, the telling counts as done.
    bool Due(bool now = false)
    {
        const auto steady = std::chrono::steady_clock::now();
        if (!now && m_bTold && steady - m_At < std::chrono::seconds(1))
            return false;
        m_bTold = true;
        m_At = steady;
        return true;
    }

private:
    std::chrono::steady_clock::time_point m_At;
    bool m_bTold = false;
};
