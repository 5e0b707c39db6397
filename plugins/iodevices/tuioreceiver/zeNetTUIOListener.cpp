/*
 * Carries cursor changes from the TUIO client to the project by two routes. The cursor callbacks
 * copy each change into a pending queue, up to MaxPendingEvents, and updateEvents empties it into
 * the frame's event list, so several changes between two frames all arrive in order. updateOutlets
 * and CollectPaths bypass the queue and sample the client's cursor list under its lock, so they
 * see only the state at the moment of the call. Init has to run first: it binds the outlets by
 * label and connects the client that both routes depend on.
 */
#include "zeNetTUIOListener.h"

#include <cstdio>
#include <string>

#include "foundation/zeDebug.h"
#include "objects/zeConnector.h"

namespace
{

// Indexed by CursorOutlet, so the order must follow that enum. The empty first entry stands for
// the bare label, such as CURSOR1.
const char* const s_CursorSuffixes[zeNetTUIOListener::OUT_COUNT] = {
    "", "TOUCHSTART", "TOUCHON", "TOUCHEND", "TOUCHOFF", "TOUCHMOVE", "X", "Y", "VX", "VY"};

// Writes an int to a bound outlet and flags it.
void WriteInt(zeOutlet* outlet, int value)
{
    // An outlet the project did not declare stays null in the table, so callers can write every
    // slot without checking it first.
    if (outlet == nullptr || outlet->GetData() == nullptr)
        return;
    outlet->GetData()->SetInt(value);
    outlet->Update(true);
}

void WriteFloat(zeOutlet* outlet, float value)
{
    if (outlet == nullptr || outlet->GetData() == nullptr)
        return;
    outlet->GetData()->SetFloat(value);
    outlet->Update(true);
}

zeText0 Host(const zeText0& host)
{
    return host.Length() == 0 ? zeText0(TUIO::DefaultHost) : host;
}

} // namespace

zeNetTUIOListener::zeNetTUIOListener(zeOutlets* outlets, int port)
    : zeNetTUIOListener(outlets, zeText0(), port)
{
}

zeNetTUIOListener::zeNetTUIOListener(zeOutlets* outlets, const zeText0& host, int port)
    : m_pTuioClient(nullptr), m_pTrackerOutlet(nullptr), m_pOutlets(nullptr),
      m_pCursorsOutlet(nullptr), m_bVerbose(true), m_iDropped(0)
{
    // BindOutlets fills only the slots whose labels it finds; the rest must already be null for
    // the writers to skip them.
    for (int n = 0; n < CursorOutletSets; n++)
        for (int k = 0; k < OUT_COUNT; k++)
            m_CursorOutlets[n][k] = nullptr;
    Init(outlets, host, port);
}

zeNetTUIOListener::~zeNetTUIOListener()
{
    if (m_pTuioClient != nullptr)
    {
        // The callbacks use this object's queue and lock, so the client is stopped while those
        // members still exist.
        m_pTuioClient->disconnect();
        delete m_pTuioClient;
        m_pTuioClient = nullptr;
    }
}

bool zeNetTUIOListener::Init(zeOutlets* outlets, int port)
{
    return Init(outlets, zeText0(), port);
}

bool zeNetTUIOListener::Init(zeOutlets* outlets, const zeText0& host, int port)
{
    BindOutlets(outlets);

    if (m_pTuioClient != nullptr)
    {
        // The old client goes before the new one is created, so that Init can be called again for
        // the same port.
        m_pTuioClient->disconnect();
        delete m_pTuioClient;
        m_pTuioClient = nullptr;
    }

    const zeText0 address = Host(host);
    m_pTuioClient = new TUIO::TuioClient(std::string(static_cast<const char*>(address)), port);
    // The log sink and the listener are set before connect, so both are in place when the first
    // datagram is handled.
    m_pTuioClient->setLogSink([](const std::string& line) { zeLogWarning(line.c_str()); });
    m_pTuioClient->addTuioListener(this);
    m_pTuioClient->connect(false);

    // A client that failed to connect is kept, so the frame calls still run against it and the
    // failure shows only in the log.
    if (!m_pTuioClient->isConnected())
    {
        ZEDebug2->Error(zeText0("TUIO Listener Error : unable to connect to port: ") +
                        IntToStr(port));
        ZEDebug2->Error(zeText0("zeNetTUIOListener::Init > ") + m_pTuioClient->getError().c_str());
    }
    else
        ZEDebug2->Message(zeText0("TUIO Listener Connected to port: ") + IntToStr(port));
    return true;
}

void zeNetTUIOListener::BindOutlets(zeOutlets* outlets)
{
    m_pOutlets = outlets;
    if (outlets == nullptr)
        return;
    for (unsigned i = 0; i < outlets->Count(); i++)
    {
        zeOutlet* outlet = outlets->Get(static_cast<int>(i));
        if (outlet == nullptr)
            continue;
        const zeText0& label = outlet->GetConnectorLabelName();
        if (label == "TRACKERTUIORECEIVER")
        {
            m_pTrackerOutlet = outlet;
            continue;
        }
        if (label == "CURSORS")
        {
            m_pCursorsOutlet = outlet;
            ZEDebug2->Push("CURSORS outlet ready.");
            continue;
        }
        // Tries the label against all 4 x 10 names. CURSOR2TOUCHMOVE matches at n = 1, k = 5 and
        // lands in m_CursorOutlets[1][OUT_TOUCHMOVE]. When two outlets carry the same label, the
        // later one takes the slot.
        for (int n = 0; n < CursorOutletSets; n++)
        {
            for (int k = 0; k < OUT_COUNT; k++)
            {
                const std::string name = "CURSOR" + std::to_string(n + 1) + s_CursorSuffixes[k];
                if (label != name.c_str())
                    continue;
                m_CursorOutlets[n][k] = outlet;
                switch (k)
                {
                    case OUT_CURSOR:
                    case OUT_TOUCHMOVE:
                    case OUT_X:
                    case OUT_Y:
                    case OUT_VX:
                    case OUT_VY:
                        ZEDebug2->Push(zeText0(name.c_str()) + " outlet ready.");
                        break;
                    case OUT_TOUCHSTART:
                        if (n == 1)
                            ZEDebug2->Push("CURSOR2TUIOSTART outlet ready.");
                        break;
                    case OUT_TOUCHEND:
                        if (n == 1)
                            ZEDebug2->Push("CURSOR2TOUCHEND outlet ready.");
                        break;
                    default:
                        break;
                }
            }
        }
    }
}

// ---- Receive thread ------------------------------------------------------------------------

void zeNetTUIOListener::PostTouch(int code, TUIO::TuioCursor* cursor)
{
    {
        // The ids and the scaled position are copied here, so the queue does not depend on how
        // long the cursor lives. A cursor at 0.5, 0.25 is queued as 640, 200.
        std::lock_guard<std::mutex> hold(m_PendingLock);
        if (m_Pending.size() < static_cast<std::size_t>(MaxPendingEvents))
        {
            // Positions are 0..1, so the products fit an int; truncation
            // toward zero.
            m_Pending.push_back({code, cursor->getCursorID(),
                                 static_cast<int>(cursor->getSessionID()),
                                 static_cast<int>(cursor->getX() * ZE_TOUCH_WIDTH),
                                 static_cast<int>(cursor->getY() * ZE_TOUCH_HEIGHT)});
            // Ends a run of drops. With 4096 touches waiting, the next three events count 0, 1, 2
            // and only the first is logged; once one fits again, a later run gets its own warning.
            m_iDropped = 0;
            return;
        }
    }
    // Reported once per run of drops; the next frame that takes the pending
    // touches lets events through again.
    if (m_iDropped++ == 0)
        zeLogWarning("zeNetTUIOListener > touch events waiting for the frame exceed " +
                     IntToStr(MaxPendingEvents) + "; further events are dropped.");
}

void zeNetTUIOListener::addTuioCursor(TUIO::TuioCursor* cursor)
{
    PostTouch(ZE_TOUCH_ADDED, cursor);
    if (m_bVerbose.load())
        ZEDebug2->Message(zeText0("Add Cursor: id: ") + IntToStr(cursor->getCursorID()) + " x: " +
                          FloatToStr(cursor->getX()) + " y: " + FloatToStr(cursor->getY()));
}

void zeNetTUIOListener::updateTuioCursor(TUIO::TuioCursor* cursor)
{
    PostTouch(ZE_TOUCH_UPDATED, cursor);
    if (m_bVerbose.load())
        ZEDebug2->Message(zeText0("Update Cursor: id: ") + IntToStr(cursor->getCursorID()) +
                          " x: " + FloatToStr(cursor->getX()) +
                          " y: " + FloatToStr(cursor->getY()));
}

void zeNetTUIOListener::removeTuioCursor(TUIO::TuioCursor* cursor)
{
    PostTouch(ZE_TOUCH_REMOVED, cursor);
    if (m_bVerbose.load())
        ZEDebug2->Message(zeText0("Remove Cursor id: ") + IntToStr(cursor->getCursorID()) +
                          " session id: " + IntToStr(cursor->getSessionID()));
}

// Objects queue no touch event and write no outlet; only cursors reach the project.
void zeNetTUIOListener::addTuioObject(TUIO::TuioObject*)
{
    std::printf("addTuioObject cursor\n");
    std::fflush(stdout);
    if (m_bVerbose.load())
        ZEDebug2->Push("Add Object");
}

void zeNetTUIOListener::updateTuioObject(TUIO::TuioObject*)
{
    if (m_bVerbose.load())
        ZEDebug2->Push("Update Object");
}

void zeNetTUIOListener::removeTuioObject(TUIO::TuioObject*)
{
    if (m_bVerbose.load())
        ZEDebug2->Push("Remove Object");
}

void zeNetTUIOListener::refresh(TUIO::TuioTime) {}

// ---- Frame thread --------------------------------------------------------------------------

void zeNetTUIOListener::updateOutlets()
{
    if (m_pOutlets == nullptr || m_pTuioClient == nullptr)
        return;

    // A cursor that is gone reads "off"; re-sent only on the change.
    for (int n = 0; n < CursorOutletSets; n++)
    {
        // Runs over all four sets before the cursors are read, so a set left without a cursor ends
        // up off. Sets that still have one are switched on again further down in the same call.
        zeOutlet* on = m_CursorOutlets[n][OUT_TOUCHON];
        if (on != nullptr && on->GetData() != nullptr && on->GetData()->Int() != 0)
            WriteInt(on, 0);
        zeOutlet* off = m_CursorOutlets[n][OUT_TOUCHOFF];
        if (off != nullptr && off->GetData() != nullptr && off->GetData()->Int() != 1)
            WriteInt(off, 1);
    }

    // Copying the list copies only pointers. The cursors still belong to the client, so the lock
    // is held until the last one has been read.
    m_pTuioClient->lockCursorList();
    const std::list<TUIO::TuioCursor*> cursors = m_pTuioClient->getTuioCursors();
    int n = 0;
    // The outlet set is the cursor's place in the list, not its cursor id; cursors after the
    // fourth get no outlets.
    for (auto it = cursors.begin(); it != cursors.end() && n < CursorOutletSets; ++it, ++n)
    {
        const TUIO::TuioCursor* cursor = *it;
        const int state = cursor->getTuioState();
        zeOutlet** out = m_CursorOutlets[n];
        WriteInt(out[OUT_TOUCHSTART], state == TUIO::TUIO_ADDED ? 1 : 0);
        WriteInt(out[OUT_TOUCHON], state != TUIO::TUIO_REMOVED ? 1 : 0);
        WriteInt(out[OUT_TOUCHEND], state == TUIO::TUIO_REMOVED ? 1 : 0);
        WriteInt(out[OUT_TOUCHOFF], state == TUIO::TUIO_REMOVED ? 1 : 0);
        // Movement is read from the state alone: a cursor just added gives start 1, on 1, end 0,
        // off 0, move 0.
        WriteInt(out[OUT_TOUCHMOVE],
                 state == TUIO::TUIO_ACCELERATING || state == TUIO::TUIO_DECELERATING ? 1 : 0);
        WriteFloat(out[OUT_X], cursor->getX());
        WriteFloat(out[OUT_Y], cursor->getY());
    }
    m_pTuioClient->unlockCursorList();
}

void zeNetTUIOListener::updateEvents(zeEventList* events)
{
    std::vector<PendingTouch> taken;
    {
        std::lock_guard<std::mutex> hold(m_PendingLock);
        // Swapping keeps the lock for a moment only, and the events are added after it is
        // released, so the receive thread never waits for the event list.
        taken.swap(m_Pending);
    }
    // Without an event list the touches taken are discarded, not kept for the next frame.
    if (events != nullptr)
        for (const PendingTouch& t : taken)
            events->Add(ZE_IODEVICE_TOUCH, t.code, t.cursorId, t.sessionId, t.x, t.y, nullptr);
}

void zeNetTUIOListener::CollectPaths(zeTuioPathFrame& frame)
{
    // Clear starts the maxima at 0 and the minima at 1, so the first normalised point can replace
    // both. Points (0.2, 0.7) and (0.6, 0.3) give sums 0.8 and 1.0, maxima 0.6 and 0.7, minima 0.2
    // and 0.3. With no points the minima stay above the maxima.
    frame.Clear();
    if (m_pTuioClient == nullptr)
        return;
    m_pTuioClient->lockCursorList();
    const std::list<TUIO::TuioCursor*> cursors = m_pTuioClient->getTuioCursors();
    for (const TUIO::TuioCursor* cursor : cursors)
    {
        for (const TUIO::TuioPoint& p : cursor->path())
        {
            const float x = p.getX();
            const float y = p.getY();
            frame.points.push_back({x, y});
            frame.sumX += x;
            frame.sumY += y;
            if (x > frame.maxX)
                frame.maxX = x;
            if (y > frame.maxY)
                frame.maxY = y;
            if (x < frame.minX)
                frame.minX = x;
            if (y < frame.minY)
                frame.minY = y;
        }
    }
    m_pTuioClient->unlockCursorList();
}
