/*
 * Translates touch events, which carry pixel positions but are matched without their ids, into
 * cursors of a TUIO server. updateServer brackets the work between initFrame and commitFrame and
 * finds the cursor for each update or removal by distance. m_pCurrentCursor remembers the last
 * added cursor as the fallback for removals that match nothing nearby. Init and the destructor
 * both go through ReleaseServer, which closes the old server and logs what it could not send.
 */
#include "zeNetTUIOServer.h"

#include <string>

#include "foundation/zeDebug.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"

namespace
{
const int s_TouchDevice = 12;
const int s_TouchAdded = 0;
const int s_TouchRemoved = 1;
const int s_TouchUpdated = 2;
const float s_TouchWidth = 1280.0f;
const float s_TouchHeight = 800.0f;
// Matching radii, in touch pixels across (divided by the width).
const float s_UpdateRadius = 300.0f;
const float s_RemoveRadius = 25.0f;
} // namespace

zeNetTUIOServer::zeNetTUIOServer(zeInlets* inlets, const zeText0& host, int port)
    : m_pInlets(nullptr), m_pServer(nullptr), m_pCurrentCursor(nullptr), m_bVerbose(true),
      m_iWidth(1280), m_Port(0)
{
    Init(inlets, host, port);
    m_iWidth = 1280;
}

zeNetTUIOServer::~zeNetTUIOServer()
{
    ReleaseServer();
}

void zeNetTUIOServer::ReleaseServer()
{
    if (m_pServer != nullptr)
    {
        // Finish comes first because it may still send; what fails then is collected by
        // TellUnsent, which needs the server alive.
        m_pServer->finish();
        TellUnsent(true);
    }
    delete m_pServer;
    m_pServer = nullptr;
}

void zeNetTUIOServer::TellUnsent(bool atEnd)
{
    if (m_pServer == nullptr)
        return;
    for (const zeOscTransmitSocket::Told& told : m_pServer->takeTold(atEnd))
    {
        const zeText0 line =
            zeText0(atEnd ? "zeNetTUIOServer::Finish > " : "zeNetTUIOServer::updateServer > ") +
            m_Host + ":" + IntToStr(m_Port) + told.words.c_str();
        if (told.warning)
            zeLogWarning(line);
        else
            zeLogMessage(line);
    }
}

bool zeNetTUIOServer::Init(zeInlets* inlets, const zeText0& host, int port)
{
    m_pInlets = inlets;
    if (inlets != nullptr)
        for (unsigned i = 0; i < inlets->Count(); i++)
        {
            zeInlet* inlet = inlets->Get(static_cast<int>(i));
            if (inlet != nullptr && inlet->GetConnectorLabelName() == "CURSORS")
                ZEDebug2->Push("CURSORS inlet ready.");
        }

    // Must run before m_Host and m_Port change, because the closing log lines name the old
    // server's address. The current cursor came from that server, so it is forgotten too.
    ReleaseServer();
    m_pCurrentCursor = nullptr;
    m_Host = host;
    m_Port = port;

    m_pServer = new TUIO::TuioServer(std::string(static_cast<const char*>(host)), port);
    if (m_pServer == nullptr || !m_pServer->isConnected())
    {
        ZEDebug2->Error(zeText0("TUIO Server Error : unable to connect to host and port: ") +
                        IntToStr(port));
        ZEDebug2->Error(zeText0("zeNetTUIOServer::Init > ") + m_pServer->getError().c_str());
    }
    else
        ZEDebug2->Message(zeText0("TUIO Server Connected to port: ") + IntToStr(port));
    return true;
}

void zeNetTUIOServer::updateServer(zeEventList* events)
{
    m_FrameTime = TUIO::TuioTime::getSessionTime();
    if (m_pServer == nullptr)
        return;
    m_pServer->initFrame(m_FrameTime);

    if (events != nullptr)
    {
        // The list stays locked for the whole walk, since the loop follows the links from event to
        // event.
        zeEventListLock hold(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
        {
            if (e->m_iDeviceId != s_TouchDevice || !e->IsDeviceEvent())
                continue;
            // Undoes the scaling of the touch event: 640 of 1280 and 200 of 800 become 0.5 and
            // 0.25.
            const float x = static_cast<float>(e->m_iReserved2) / s_TouchWidth;
            const float y = static_cast<float>(e->m_iReserved3) / s_TouchHeight;
            if (e->m_iDeviceCode == s_TouchRemoved)
                Release(x, y);
            if (e->m_iDeviceCode == s_TouchAdded)
            {
                TUIO::TuioCursor* cursor = m_pServer->addTuioCursor(x, y);
                if (cursor != nullptr)
                    m_pCurrentCursor = cursor;
                else
                    zeLogWarning("zeNetTUIOServer > cursor limit reached, touch not sent.");
            }
            if (e->m_iDeviceCode == s_TouchUpdated)
            {
                // 300 / 1280 is about 0.234. The first cursor inside that distance is taken, even
                // if a later one is nearer, and the break keeps one event from moving two cursors.
                const float radius = s_UpdateRadius / static_cast<float>(m_iWidth);
                for (TUIO::TuioCursor* cursor : m_pServer->getTuioCursors())
                    if (cursor->getDistance(x, y) < radius)
                    {
                        m_pServer->updateTuioCursor(cursor, x, y);
                        break;
                    }
            }
        }
    }

    // Only after all events is it known which cursors were not touched; stopping them before the
    // commit puts the change into this same frame.
    m_pServer->stopUntouchedMovingCursors();
    m_pServer->commitFrame();
    TellUnsent(false);
}

void zeNetTUIOServer::Release(float x, float y)
{
    // The cursor nearest to the release point within the radius, else the
    // current one.
    float nearest = s_RemoveRadius / static_cast<float>(m_iWidth);
    // Starts with the fallback; the loop replaces it when a cursor lies inside 25 / 1280, about
    // 0.0195.
    TUIO::TuioCursor* target = m_pCurrentCursor;
    for (TUIO::TuioCursor* cursor : m_pServer->getTuioCursors())
    {
        const float distance = cursor->getDistance(x, y);
        // The limit shrinks with each match: distances 0.015 and then 0.004 both pass, and the
        // second cursor is the one removed. A distance equal to the limit does not match.
        if (distance < nearest)
        {
            nearest = distance;
            target = cursor;
        }
    }
    // Without a current cursor only a cursor at the release point goes: a
    // second finger lifted after the first must not stay alive downstream.
    if (target == nullptr)
        return;
    // Removal waits until every cursor has been compared. The fallback is cleared whichever cursor
    // went, so until the next add a removal needs a cursor within the radius.
    m_pServer->removeTuioCursor(target);
    m_pCurrentCursor = nullptr;
}
