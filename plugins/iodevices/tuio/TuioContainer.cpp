/*
 * Keeps the motion state of one tracked cursor or object: position, speeds, acceleration, state
 * and recent path. Both move methods follow one order: compare with the old position, store the
 * new values, settle the state from them, then extend the path if the position changed. They
 * differ in where the speeds come from: one is given them, the other works them out from the time
 * between calls.
 */
#include "TuioContainer.h"

#include <cmath>
#include <limits>

namespace TUIO
{

namespace
{

// A speed or acceleration worked out in double and held to the float range:
// a sender's finite speeds near the float limit must not become infinite.
float Bounded(double v)
{
    const double limit = std::numeric_limits<float>::max();
    // Two speeds of 3e38 give a hypot of about 4.2e38, beyond the float maximum of about 3.4e38,
    // so the limit is returned. NaN fails both tests and passes through.
    return static_cast<float>(v > limit ? limit : (v < -limit ? -limit : v));
}

} // namespace

float TuioPoint::getDistance(float x, float y) const
{
    const float dx = m_X - x;
    const float dy = m_Y - y;
    return std::sqrt(dx * dx + dy * dy);
}

TuioContainer::TuioContainer(const TuioTime& time, long sessionId, float x, float y)
    : TuioPoint(time, x, y), m_SessionId(sessionId), m_XSpeed(0.0f), m_YSpeed(0.0f),
      m_MotionSpeed(0.0f), m_MotionAccel(0.0f), m_State(TUIO_ADDED), m_Frame(0), m_SourceId(0)
{
    // The path starts with the first position, so it is not empty even before a move.
    m_Path.push_back(TuioPoint(time, x, y));
}

std::list<TuioPoint> TuioContainer::getPath() const
{
    return std::list<TuioPoint>(m_Path.begin(), m_Path.end());
}

void TuioContainer::addPathPoint(const TuioTime& time, float x, float y)
{
    if (m_Path.size() >= MaxPathPoints)
        m_Path.pop_front();
    m_Path.push_back(TuioPoint(time, x, y));
}

// Reads the speed and acceleration just stored, and the previous state: at an even pace a
// decelerating container stays decelerating, while one that was added or stopped becomes
// accelerating.
void TuioContainer::settleState(bool moved)
{
    if (m_MotionAccel > 0.0f)
        m_State = TUIO_ACCELERATING;
    else if (m_MotionAccel < 0.0f)
        m_State = TUIO_DECELERATING;
    else if (moved || m_MotionSpeed > 0.0f)
        m_State = isMoving() ? m_State : TUIO_ACCELERATING;
    else
        m_State = TUIO_STOPPED;
}

void TuioContainer::update(const TuioTime& time, float x, float y, float xSpeed, float ySpeed,
                           float motionAccel)
{
    // Must come before m_X and m_Y are overwritten, or no move would be seen.
    const bool moved = x != m_X || y != m_Y;
    m_Time = time;
    m_X = x;
    m_Y = y;
    m_XSpeed = xSpeed;
    m_YSpeed = ySpeed;
    m_MotionSpeed = Bounded(std::hypot(static_cast<double>(xSpeed), ySpeed));
    m_MotionAccel = motionAccel;
    settleState(moved);
    if (moved)
        addPathPoint(time, x, y);
}

void TuioContainer::moveTo(const TuioTime& time, float x, float y)
{
    // From rest at x 0.2 to 0.5 with dt 0.5, the x speed is 0.6 and the acceleration 1.2.
    const double dt = (time - m_Time).getTotalSeconds();
    const bool moved = x != m_X || y != m_Y;
    const float lastSpeed = m_MotionSpeed;
    if (dt > 0.0)
    {
        m_XSpeed = Bounded((x - m_X) / dt);
        m_YSpeed = Bounded((y - m_Y) / dt);
        m_MotionSpeed = Bounded(std::hypot(static_cast<double>(m_XSpeed), m_YSpeed));
        m_MotionAccel = Bounded((m_MotionSpeed - lastSpeed) / dt);
    }
    else
    {
        // Without elapsed time there is nothing to divide by; the position is still taken over.
        m_XSpeed = m_YSpeed = m_MotionSpeed = m_MotionAccel = 0.0f;
    }
    m_Time = time;
    m_X = x;
    m_Y = y;
    settleState(moved);
    if (moved)
        addPathPoint(time, x, y);
}

void TuioContainer::stop(const TuioTime& time)
{
    m_XSpeed = m_YSpeed = m_MotionSpeed = m_MotionAccel = 0.0f;
    m_Time = time;
    m_State = TUIO_STOPPED;
}

void TuioContainer::remove(const TuioTime& time)
{
    m_Time = time;
    m_State = TUIO_REMOVED;
}

} // namespace TUIO
