/*
 * Holds a set of cursors and sends their changes as OSC bundles, one frame at a time. Each cursor
 * carries the number of the frame it last changed in; comparing that stamp with m_FrameId decides
 * which cursors are sent, which may still move and which count as untouched. m_bChanged records
 * whether the frame has anything to send, removals included. The bundles pass through one send
 * step, which does nothing without a socket or after the server has finished.
 */
#include "TuioServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <unordered_set>
#include <vector>

#include "TuioClient.h"
#include "osc/OscOutboundPacketStream.h"
#include "zeOscTransmitSocket.h"

namespace TUIO
{

namespace
{

const char* const CursorProfile = "/tuio/2Dcur";
const char* const ObjectProfile = "/tuio/2Dobj";

// Sizes on the wire, each with its 4-byte element size: a cursor "set"
// (address 12, type tags ",sifffff" 12, "set" 4, id 4, five floats 20) and
// an "fseq" (address 12, ",si" 4, "fseq" 8, number 4).
const std::size_t SetElementSize = 4 + 52;
const std::size_t FseqElementSize = 4 + 28;

float Clamp01(float v)
{
    // Comparisons with NaN are false, so the negated test catches it where v < 0 would not.
    if (!(v >= 0.0f))
        return 0.0f; // also for NaN
    return v > 1.0f ? 1.0f : v;
}

} // namespace

TuioServer::TuioServer()
    : m_FrameId(0), m_NextSessionId(0), m_bChanged(false), m_Packets(0), m_bFinished(false)
{
    open(DefaultHost, DefaultPort, 0);
}

TuioServer::TuioServer(const std::string& host, int port, std::size_t room)
    : m_FrameId(0), m_NextSessionId(0), m_bChanged(false), m_Packets(0), m_bFinished(false)
{
    open(host, port, room);
}

TuioServer::~TuioServer()
{
    finish();
}

// Deletes the cursors, so pointers handed out earlier are dead afterwards. The flag is set last
// because send() refuses once it is set, and the closing bundles would be lost.
void TuioServer::finish()
{
    if (m_bFinished)
        return;
    for (TuioCursor* cursor : m_Cursors)
        delete cursor;
    m_Cursors.clear();
    sendAlive(CursorProfile, false, -1);
    sendAlive(ObjectProfile, false, -1);
    m_bFinished = true;
}

bool TuioServer::isConnected() const
{
    return m_pSocket != nullptr && m_pSocket->Connected();
}

long TuioServer::takeUnsent(bool now, std::string& why)
{
    if (m_pSocket == nullptr)
        return 0;
    // Waiting first gives queued datagrams the chance to go before they are counted as unsent.
    if (now)
        drain(std::chrono::steady_clock::now() + zeOscTransmitSocket::EndWait);
    return m_pSocket->TakeUnsent(now, why);
}

std::vector<zeOscTransmitSocket::Told> TuioServer::takeTold(bool now)
{
    if (m_pSocket == nullptr)
        return {};
    if (now)
        drain(std::chrono::steady_clock::now() + zeOscTransmitSocket::EndWait);
    return m_pSocket->TakeTold(now);
}

// Without a socket nothing can be waiting, so the answer is true at once.
bool TuioServer::drain(std::chrono::steady_clock::time_point until)
{
    return m_pSocket == nullptr || m_pSocket->Drain(until);
}

// Shared by both constructors. A bad port, an unresolved host or a failed socket leaves the reason
// in m_Error and m_pSocket null; a failed connect also sets m_Error but keeps the socket.
void TuioServer::open(const std::string& host, int port, std::size_t room)
{
    TuioTime::initSession();
    m_FrameTime = TuioTime::getSessionTime();
    // The one-second idle interval counts from here, as the opening bundles go out below.
    m_LastSend = m_FrameTime;
    if (!validPort(port))
        m_Error = "invalid port " + std::to_string(port);
    else
    {
        unsigned long address = 0;
        if (resolveHost(host, address, m_Error))
        {
            try
            {
                m_pSocket.reset(new zeOscTransmitSocket(
                    address, port, room > 0 ? room : zeOscTransmitSocket::RoomBytes));
                if (!m_pSocket->Connected())
                    m_Error = host + ":" + std::to_string(port) + ": cannot connect (" +
                              std::strerror(m_pSocket->ConnectError()) +
                              "); datagrams are sent to the address all the same";
            }
            catch (const std::exception& e)
            {
                m_Error = host + ":" + std::to_string(port) + ": " + e.what();
                m_pSocket.reset();
            }
        }
    }
    sendAlive(CursorProfile, false, -1);
    sendAlive(ObjectProfile, false, -1);
}

bool TuioServer::holds(TuioCursor* cursor) const
{
    // Compares addresses without reading through the pointer, so a pointer to an already deleted
    // cursor can be tested.
    return cursor != nullptr &&
           std::find(m_Cursors.begin(), m_Cursors.end(), cursor) != m_Cursors.end();
}

void TuioServer::initFrame(const TuioTime& time)
{
    m_FrameTime = time;
    // A new number makes the stamps of earlier frames stale, so each cursor may move once again.
    m_FrameId++;
    m_bChanged = false;
}

TuioCursor* TuioServer::addTuioCursor(float x, float y)
{
    if (m_Cursors.size() >= MaxContainers)
        return nullptr;
    std::unordered_set<int> used;
    for (TuioCursor* c : m_Cursors)
        used.insert(c->getCursorID());
    int id = 0;
    // With ids 0, 1 and 3 in use the new cursor gets 2. Cursor ids are reused after a removal,
    // whereas session ids keep counting up.
    while (used.count(id) != 0)
        id++;
    TuioCursor* cursor = new TuioCursor(m_FrameTime, m_NextSessionId++, id, Clamp01(x), Clamp01(y));
    // The stamp puts the new cursor among this frame's sets, and also makes an update within the
    // same frame do nothing.
    cursor->setFrame(m_FrameId);
    m_Cursors.push_back(cursor);
    m_bChanged = true;
    return cursor;
}

void TuioServer::updateTuioCursor(TuioCursor* cursor, float x, float y)
{
    // A second move in one frame would have no time between the two positions, and moveTo would
    // then zero the speeds.
    if (!holds(cursor) || cursor->getFrame() == m_FrameId)
        return;
    cursor->moveTo(m_FrameTime, Clamp01(x), Clamp01(y));
    cursor->setFrame(m_FrameId);
    m_bChanged = true;
}

void TuioServer::removeTuioCursor(TuioCursor* cursor)
{
    if (!holds(cursor))
        return;
    m_Cursors.remove(cursor);
    delete cursor;
    // The removed cursor has no message of its own: receivers notice that its session id is absent
    // from the next "alive", so the frame must be sent.
    m_bChanged = true;
}

void TuioServer::stopUntouchedMovingCursors()
{
    for (TuioCursor* cursor : m_Cursors)
    {
        // Relies on the stamps, so it belongs after the frame's updates and before commitFrame. A
        // cursor that was only added, or already stopped, is not moving and is left alone.
        if (cursor->getFrame() != m_FrameId && cursor->isMoving())
        {
            cursor->stop(m_FrameTime);
            // Stamping it sends the zero speed in this frame's sets.
            cursor->setFrame(m_FrameId);
            m_bChanged = true;
        }
    }
}

void TuioServer::commitFrame()
{
    if (m_bChanged)
    {
        sendCursorFrame();
        m_LastSend = m_FrameTime;
        return;
    }
    if (m_FrameTime < m_LastSend)
        m_LastSend = m_FrameTime; // the clock went back: count from now
    // With the last send at 10.0 s, an unchanged frame at 10.9 s sends nothing and one at 11.0 s
    // sends both bundles. A changed frame restarts the interval too.
    if ((m_FrameTime - m_LastSend).getTotalMicroseconds() >= 1000000)
    {
        sendAlive(CursorProfile, true, m_FrameId);
        sendAlive(ObjectProfile, false, m_FrameId);
        m_LastSend = m_FrameTime;
    }
}

void TuioServer::sendCursorFrame()
{
    std::vector<TuioCursor*> changed;
    for (TuioCursor* cursor : m_Cursors)
        if (cursor->getFrame() == m_FrameId)
            changed.push_back(cursor);

    char buffer[MaxPacketSize];
    // Index of the first changed cursor not yet sent; it carries over from one bundle to the next.
    std::size_t next = 0;
    // Runs at least once, because a frame with only removals has no sets but must still send its
    // "alive".
    do
    {
        try
        {
            osc::OutboundPacketStream p(buffer, sizeof(buffer));
            p << osc::BeginBundleImmediate;
            // Every bundle names all cursors: at most MaxContainers, which
            // leaves room for sets within one packet.
            p << osc::BeginMessage(CursorProfile) << "alive";
            for (TuioCursor* cursor : m_Cursors)
                p << static_cast<osc::int32>(cursor->getSessionID());
            p << osc::EndMessage;
            // A set takes 56 bytes and the closing "fseq" 32, so another set goes in only while
            // the size is at most 1412. The outer loop ends only if each bundle takes at least one
            // set, which depends on MaxContainers keeping "alive" small enough.
            while (next < changed.size() &&
                   p.Size() + SetElementSize + FseqElementSize <= MaxPacketSize)
            {
                const TuioCursor* c = changed[next++];
                p << osc::BeginMessage(CursorProfile) << "set"
                  << static_cast<osc::int32>(c->getSessionID()) << c->getX() << c->getY()
                  << c->getXSpeed() << c->getYSpeed() << c->getMotionAccel() << osc::EndMessage;
            }
            const bool last = next >= changed.size();
            // If 30 cursors changed and 20 fit, the first bundle ends with -1 and the second, with
            // the other 10, carries the frame number.
            p << osc::BeginMessage(CursorProfile) << "fseq"
              << static_cast<osc::int32>(last ? m_FrameId : -1) << osc::EndMessage;
            p << osc::EndBundle;
            send(p.Data(), p.Size());
        }
        catch (const std::exception&)
        {
            return; // cannot happen within the limits above; send nothing more
        }
    } while (next < changed.size());
}

// The bundle is sent only once it is complete, so an exception while building it means nothing
// goes out.
void TuioServer::sendAlive(const char* profile, bool withCursors, int64_t fseq)
{
    char buffer[MaxPacketSize];
    try
    {
        osc::OutboundPacketStream p(buffer, sizeof(buffer));
        p << osc::BeginBundleImmediate << osc::BeginMessage(profile) << "alive";
        if (withCursors)
            for (TuioCursor* cursor : m_Cursors)
                p << static_cast<osc::int32>(cursor->getSessionID());
        p << osc::EndMessage << osc::BeginMessage(profile) << "fseq"
          << static_cast<osc::int32>(fseq) << osc::EndMessage << osc::EndBundle;
        send(p.Data(), p.Size());
    }
    catch (const std::exception&)
    {
    }
}

void TuioServer::send(const char* data, std::size_t size)
{
    // Only datagrams for which Send returns true are counted.
    if (m_pSocket != nullptr && !m_bFinished && m_pSocket->Send(data, size))
        m_Packets++;
}

} // namespace TUIO
