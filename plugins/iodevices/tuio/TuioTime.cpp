/*
 * Measures session time in microseconds on the steady clock, from a start point fixed at first
 * use, so changes to the wall clock do not shift it.
 */
#include "TuioTime.h"

#include <chrono>

namespace TUIO
{

namespace
{
std::chrono::steady_clock::time_point SessionStart()
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
} // namespace

void TuioTime::initSession()
{
    SessionStart();
}

TuioTime TuioTime::getSessionTime()
{
    const auto elapsed = std::chrono::steady_clock::now() - SessionStart();
    return fromMicroseconds(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

} // namespace TUIO
