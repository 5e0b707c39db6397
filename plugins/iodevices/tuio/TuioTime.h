// Time in the TUIO layer: a span or a point in time in microseconds. Session
// time runs from the first time anything in the process asked for it, so all
// clients and servers of the process share one clock.
#pragma once

#include <cstdint>

namespace TUIO
{

class TuioTime
{
public:
    TuioTime() : m_Micros(0) {}
    TuioTime(int64_t seconds, int64_t microseconds) : m_Micros(seconds * 1000000 + microseconds) {}

    static TuioTime fromMicroseconds(int64_t micros)
    {
        TuioTime t;
        t.m_Micros = micros;
        return t;
    }

    // Time since the session started (monotonic).
    static TuioTime getSessionTime();
    // Starts the session clock now, when it has not started yet.
    static void initSession();

    int64_t getSeconds() const { return m_Micros / 1000000; }
    int64_t getMicroseconds() const { return m_Micros % 1000000; }
    int64_t getTotalMicroseconds() const { return m_Micros; }
    int64_t getTotalMilliseconds() const { return m_Micros / 1000; }
    double getTotalSeconds() const { return static_cast<double>(m_Micros) / 1e6; }

    TuioTime operator+(const TuioTime& other) const
    {
        return fromMicroseconds(m_Micros + other.m_Micros);
    }
    TuioTime operator-(const TuioTime& other) const
    {
        return fromMicroseconds(m_Micros - other.m_Micros);
    }
    bool operator==(const TuioTime& other) const { return m_Micros == other.m_Micros; }
    bool operator!=(const TuioTime& other) const { return m_Micros != other.m_Micros; }
    bool operator<(const TuioTime& other) const { return m_Micros < other.m_Micros; }

private:
    int64_t m_Micros;
};

} // namespace TUIO
