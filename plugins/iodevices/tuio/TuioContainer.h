// What the TUIO layer tracks: points in time, and the cursors (touch points,
// /tuio/2Dcur) and objects (tagged fiducials, /tuio/2Dobj) that move through
// them. Positions are normalised to 0..1 across and down.
//
// A container keeps the path it travelled, oldest point first and its current
// position last, bounded to MaxPathPoints: a cursor that lives for hours keeps
// only its recent trail, so memory and the cost of walking paths stay flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>

#include "TuioTime.h"

namespace TUIO
{

// The states of a cursor or object.
enum
{
    TUIO_ADDED = 0,
    TUIO_ACCELERATING = 1,
    TUIO_DECELERATING = 2,
    TUIO_STOPPED = 3,
    TUIO_REMOVED = 4
};

// The most points a path keeps (the oldest go first).
constexpr std::size_t MaxPathPoints = 64;

class TuioPoint
{
public:
    TuioPoint() : m_X(0.0f), m_Y(0.0f) {}
    TuioPoint(const TuioTime& time, float x, float y) : m_Time(time), m_X(x), m_Y(y) {}

    float getX() const { return m_X; }
    float getY() const { return m_Y; }
    const TuioTime& getTuioTime() const { return m_Time; }
    // Euclidean distance from this point to (x, y).
    float getDistance(float x, float y) const;

protected:
    TuioTime m_Time;
    float m_X;
    float m_Y;
};

class TuioContainer : public TuioPoint
{
public:
    TuioContainer(const TuioTime& time, long sessionId, float x, float y);
    virtual ~TuioContainer() {}

    long getSessionID() const { return m_SessionId; }
    float getXSpeed() const { return m_XSpeed; }
    float getYSpeed() const { return m_YSpeed; }
    float getMotionSpeed() const { return m_MotionSpeed; }
    float getMotionAccel() const { return m_MotionAccel; }
    int getTuioState() const { return m_State; }
    // A copy of the path, oldest point first, the current position last.
    std::list<TuioPoint> getPath() const;
    // The path itself, for walks that must not copy it.
    const std::deque<TuioPoint>& path() const { return m_Path; }
    // The frame in which the container last changed (set by its owner).
    int64_t getFrame() const { return m_Frame; }
    void setFrame(int64_t frame) { m_Frame = frame; }
    // The sender the container came from, as its client numbers senders (0
    // for a server's own containers). A session id is unique only within it.
    int getSourceID() const { return m_SourceId; }
    void setSourceID(int source) { m_SourceId = source; }

    // Moves to (x, y) with the speeds and acceleration a sender reported.
    void update(const TuioTime& time, float x, float y, float xSpeed, float ySpeed,
                float motionAccel);
    // Moves to (x, y) and derives speeds and acceleration from the time since
    // the last move.
    void moveTo(const TuioTime& time, float x, float y);
    // Stays where it is with zero speed.
    void stop(const TuioTime& time);
    void remove(const TuioTime& time);
    bool isMoving() const { return m_State == TUIO_ACCELERATING || m_State == TUIO_DECELERATING; }

protected:
    void addPathPoint(const TuioTime& time, float x, float y);
    // The state after a move: by the sign of the acceleration, and for an
    // even pace still moving when the position or speed says so.
    void settleState(bool moved);

    long m_SessionId;
    float m_XSpeed;
    float m_YSpeed;
    float m_MotionSpeed;
    float m_MotionAccel;
    int m_State;
    int64_t m_Frame;
    int m_SourceId;
    std::deque<TuioPoint> m_Path;
};

class TuioCursor : public TuioContainer
{
public:
    TuioCursor(const TuioTime& time, long sessionId, int cursorId, float x, float y)
        : TuioContainer(time, sessionId, x, y), m_CursorId(cursorId)
    {
    }
    int getCursorID() const { return m_CursorId; }

private:
    int m_CursorId;
};

class TuioObject : public TuioContainer
{
public:
    TuioObject(const TuioTime& time, long sessionId, int symbolId, float x, float y, float angle)
        : TuioContainer(time, sessionId, x, y), m_SymbolId(symbolId), m_Angle(angle)
    {
    }
    int getSymbolID() const { return m_SymbolId; }
    float getAngle() const { return m_Angle; }
    void setAngle(float angle) { m_Angle = angle; }

private:
    int m_SymbolId;
    float m_Angle;
};

} // namespace TUIO
