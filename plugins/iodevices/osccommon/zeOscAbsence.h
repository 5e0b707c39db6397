// Whether anyone listens on a host's port, as its refusals ("port
// unreachable") tell: a rule of time points only, judged by the socket that
// sends to the host (see zeOscTransmitSocket) under its lock.
//
// An absence starts with a refusal. It ends once datagrams have gone out for
// HeardAfter with no refusal back: from the first datagram that left after
// the last refusal to the latest, the datagrams left over a span of at least
// HeardAfter, none more than Pause after the one before. A refusal starts the
// count again, and so does a datagram that leaves more than Pause after the
// one before: a pause in sending tells nothing, and while nothing is sent the
// absence lasts.
//
// A host other than this one limits its refusals to about one a second after
// the first few (only loopback answers each datagram), and after a pause it
// answers the first datagram again. So while its port stays closed, a
// refusal comes within every HeardAfter of sending: once a second has passed
// since the last one, the next datagram, at most Pause later, is refused, and
// the refusal comes back before HeardAfter is over (on the local network
// within milliseconds). A sender that sends less often than every Pause never
// ends an absence: it lasts, told once, and a later one is not told again.
#pragma once

#include <chrono>

class zeOscAbsence
{
public:
    using Clock = std::chrono::steady_clock;

    // How long datagrams go out with no refusal back before someone listens.
    static constexpr std::chrono::milliseconds HeardAfter{2000};
    // The longest time between two datagrams that still counts as sending.
    static constexpr std::chrono::milliseconds Pause{500};

    // A refusal came back: an absence starts, or its count starts again.
    void Refused()
    {
        if (!m_bAbsent)
        {
            m_bAbsent = true;
            m_bTold = false;
        }
        m_bCounting = false;
    }

    // A datagram left at the time (the times in order).
    void Left(Clock::time_point at)
    {
        if (!m_bAbsent)
            return;
        if (!m_bCounting || at - m_Latest > Pause)
        {
            m_bCounting = true;
            m_First = at;
        }
        m_Latest = at;
    }

    // Ends the absence when heard (the refusals that came were given first);
    // whether it ended now.
    bool Over()
    {
        if (!m_bAbsent || !m_bCounting || m_Latest - m_First < HeardAfter)
            return false;
        m_bAbsent = false;
        return true;
    }

    // Whether nobody listens.
    bool Lasts() const { return m_bAbsent; }

    // Whether the absence is to be told now: once while it lasts.
    bool Tell()
    {
        if (!m_bAbsent || m_bTold)
            return false;
        m_bTold = true;
        return true;
    }

private:
    bool m_bAbsent = false;
    bool m_bTold = false;
    // Whether a datagram left since the last refusal, and when the first and
    // the latest of the sending since left.
    bool m_bCounting = false;
    Clock::time_point m_First;
    Clock::time_point m_Latest;
};
