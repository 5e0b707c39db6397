// The sending end of TUIO 1.1 for cursors: a UDP socket connected to one host
// and port, and the cursors the caller adds, moves and removes frame by frame.
// Everything runs on the caller's thread; the server starts no thread.
//
// A frame: initFrame(time), then adds, updates and removes, then
// commitFrame(). When a cursor changed in the frame, commitFrame sends one
// OSC bundle of /tuio/2Dcur messages: "alive" with the session ids of every
// cursor, "set" (session id, x, y, x speed, y speed, acceleration) for every
// cursor that changed in the frame, and "fseq" with the frame number. No
// datagram exceeds MaxPacketSize bytes: when the sets do not fit, the frame
// goes out as several bundles, each complete with its own "alive"; all but
// the last end with fseq -1. When nothing changed, the server sends an
// "alive" (every cursor) + "fseq" bundle for /tuio/2Dcur and an empty one for
// /tuio/2Dobj at most once a second of frame time, so receivers learn that the
// sender lives.
//
// A new server sends an empty cursor bundle and an empty object bundle (fseq
// -1), and so does a server that finishes (or is destroyed). A server whose
// socket could not be made keeps working and sends nothing; one whose socket
// could not connect sends each datagram to the host's address. A send never
// waits: a datagram the system cannot take at once (its send buffer full, as
// while a slow link takes the datagrams before it) waits in the socket's room
// and goes out, in order, as the system takes it (see zeOscTransmitSocket);
// one that does not fit there, or that the system refuses, is dropped and
// counted for the owner to tell (takeUnsent), and so are those the system
// took and reported lost later (takeTold).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "TuioContainer.h"
#include "TuioNet.h"
#include "TuioTime.h"
#include "zeOscTransmitSocket.h"

namespace TUIO
{

constexpr std::size_t MaxPacketSize = 1500;

class TuioServer
{
public:
    // Sends to 127.0.0.1:3333.
    TuioServer();
    // room: the bytes of datagrams its socket holds for the host while the
    // system cannot take them (0: zeOscTransmitSocket::RoomBytes).
    TuioServer(const std::string& host, int port, std::size_t room = 0);
    ~TuioServer();

    TuioServer(const TuioServer&) = delete;
    TuioServer& operator=(const TuioServer&) = delete;

    // Whether its socket was made and connected to the host. A socket whose
    // connect failed (no route yet) sends each datagram to the host's
    // address all the same.
    bool isConnected() const;
    const std::string& getError() const { return m_Error; }

    // Starts the next frame at the given time.
    void initFrame(const TuioTime& time);
    // A new cursor at (x, y) (held to 0..1) with a new session id and the
    // lowest free cursor id; the server owns it. Null when the server holds
    // MaxContainers cursors already.
    TuioCursor* addTuioCursor(float x, float y);
    // Moves the cursor; a cursor that changed in this frame already, or one
    // this server does not hold, is left alone.
    void updateTuioCursor(TuioCursor* cursor, float x, float y);
    // Removes and deletes the cursor (nothing for one this server does not
    // hold).
    void removeTuioCursor(TuioCursor* cursor);
    // The cursors in the order they were added.
    const std::list<TuioCursor*>& getTuioCursors() const { return m_Cursors; }
    // Every cursor that did not change in this frame and still moves is
    // stopped at the frame's time.
    void stopUntouchedMovingCursors();
    void commitFrame();

    // Sends the closing bundles (an empty cursor and object bundle) and
    // drops the cursors; the destructor does it when it was not done. A
    // finished server sends nothing more.
    void finish();

    int64_t getFrameID() const { return m_FrameId; }
    const TuioTime& getFrameTime() const { return m_FrameTime; }
    // Datagrams sent so far.
    int64_t getPacketCount() const { return m_Packets; }
    // The datagrams the socket could not send since they were last taken,
    // and why, when they may be told now (at most once a second; always
    // with now); 0 when none or not yet. With now (the end), the datagrams
    // still waiting in the socket's room have up to
    // zeOscTransmitSocket::EndWait to go first; the rest count as dropped.
    long takeUnsent(bool now, std::string& why);
    // What the socket has to tell now, as the words that follow "HOST:PORT"
    // in a log line: the datagrams it could not send and those the system
    // took and reported lost later, as warnings, and that nobody listens on
    // the host's port, as a plain line (see zeOscTransmitSocket::TakeTold);
    // with now, after the same wait as takeUnsent.
    std::vector<zeOscTransmitSocket::Told> takeTold(bool now);
    // Waits until the datagrams waiting in the socket's room have gone, or
    // until the time; whether they have.
    bool drain(std::chrono::steady_clock::time_point until);

private:
    void open(const std::string& host, int port, std::size_t room);
    bool holds(TuioCursor* cursor) const;
    void sendCursorFrame();
    // An "alive" (naming every cursor, or none) and "fseq" bundle.
    void sendAlive(const char* profile, bool withCursors, int64_t fseq);
    void send(const char* data, std::size_t size);

    std::unique_ptr<zeOscTransmitSocket> m_pSocket;
    std::string m_Error;
    std::list<TuioCursor*> m_Cursors;
    TuioTime m_FrameTime;
    TuioTime m_LastSend;
    int64_t m_FrameId;
    long m_NextSessionId;
    bool m_bChanged;
    int64_t m_Packets;
    bool m_bFinished;
};

} // namespace TUIO
