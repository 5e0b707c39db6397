// The TUIO sender's link to its TUIO server: each frame it starts a TUIO
// frame, turns the frame's touch events (device 12) into added, moved and
// removed cursors, stops the cursors that no longer move and commits the
// frame. Frame thread only; the server sends from the caller's thread.
//
// Matching: an update moves the first cursor (in the order cursors were
// added) closer than 300 / 1280 to the event's position; a removal removes
// the nearest cursor closer than 25 / 1280, or else the cursor of the last
// add (while that one was not removed yet).
//
// The server's sends never wait (what the system cannot take at once waits in
// the socket's room, see TuioServer); the datagrams its socket could not send
// are told with the host, in a warning once a second at most
// ("zeNetTUIOServer::updateServer > HOST:PORT dropped N datagram(s) that
// could not be sent (WHY)"), and so are those the system took and reported
// lost later, as for a host that did not answer on the local network ("... >
// HOST:PORT not reached: N datagram(s) sent to it were lost after they left
// (WHY; the system does not report every loss)"); what is left when the
// server goes is told as "zeNetTUIOServer::Finish > HOST:PORT at the end:
// dropped ..." (or "at the end: not reached: ..."). A port nobody listens on
// (the TUIO client not open yet) is no fault: it is told once while nobody
// listens, in a plain line, no warning ("zeNetTUIOServer::updateServer >
// HOST:PORT: nobody listens there (yet); what is sent to it is lost until
// someone does"), and again only once someone has listened in between
// (datagrams went out to it for 2 s with no refusal back; a pause in sending
// does not count, see zeOscAbsence); at the end, when not told yet, as
// "zeNetTUIOServer::Finish > HOST:PORT at the end: nobody listens there; what
// was sent to it lately was lost".
#ifndef ZE_TUIOSENDER_ZENETTUIOSERVER_H
#define ZE_TUIOSENDER_ZENETTUIOSERVER_H

#include "TuioServer.h"
#include "TuioTime.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeEventList;

class zeNetTUIOServer : public zeAbstract
{
public:
    zeNetTUIOServer(zeInlets* inlets, const zeText0& host, int port);
    // Finishes the TUIO server (its closing bundles), tells what it could
    // not send and deletes it.
    ~zeNetTUIOServer() override;

    using zeAbstract::Init;
    // (Re)creates the TUIO server to host:port. Always true; a server that
    // cannot send is logged.
    bool Init(zeInlets* inlets, const zeText0& host, int port);
    void SetVerbose(bool verbose) { m_bVerbose = verbose; }
    // One TUIO frame from the frame's touch events.
    void updateServer(zeEventList* events);

    TUIO::TuioServer* GetServer() { return m_pServer; }

private:
    void Release(float x, float y);
    // Tells the datagrams the server could not send: at most once a second,
    // or all that is left at the end (the server is finished first).
    void TellUnsent(bool atEnd);
    void ReleaseServer();

    zeInlets* m_pInlets;
    TUIO::TuioServer* m_pServer;
    TUIO::TuioCursor* m_pCurrentCursor;
    TUIO::TuioTime m_FrameTime;
    bool m_bVerbose;
    int m_iWidth;
    // Where the server sends, for the log.
    zeText0 m_Host;
    int m_Port;
};

#endif
