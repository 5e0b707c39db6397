// The receiving end of TUIO 1.1: a UDP socket bound to one host and port, a
// receive thread of its own, and the cursors (/tuio/2Dcur) and objects
// (/tuio/2Dobj) that the senders report.
//
// Datagrams are read whole, up to the largest UDP over IPv4 carries (65,507
// bytes, the OSC receiver's socket): a bundle of many cursors is not cut. A
// longer one (cut by the system's read) is dropped and told as "datagram too
// large".
//
// Frames. Each datagram is read on its own: its "alive" message names the
// session ids still present, its "set" messages move or add them and its
// "fseq" message closes the frame, which is then applied at once. A frame
// whose number is older than the last one taken from its source (by up to
// 100, within a second) arrived late and is dropped; fseq -1 is always taken.
//
// Sources. Several senders may talk to one client. A frame that a "source"
// message names belongs to that name as sent from the IP address the
// datagram came from: two trackers of one kind on two machines may both say
// "tracker" and stay apart, and the "name@address" form (the address the
// sender gives for itself) is a name like any other. A frame without a
// "source" message belongs to the address and port it came from. A source's
// "alive" and "fseq" govern only its own cursors and objects, and a session
// id is the sender's own: cursors are told apart by source and session id.
// A source that has said nothing for SourceTimeoutMicroseconds (a running
// sender says "alive" every frame, and about once a second when idle) has
// its cursors and objects removed, with the usual remove callbacks, and is
// forgotten; so is a silent source that has none.
//
// Cursors get the lowest cursor id that no present cursor of any source
// holds. A cursor's state is TUIO_ADDED until it first moves, then
// accelerating, decelerating or stopped, and TUIO_REMOVED in the remove
// callback. Paths are bounded (TuioContainer.h); so is the number of cursors
// and objects (MaxContainers) and of sources (MaxSources): the sessions and
// sources beyond them are dropped and counted (a session once a frame).
//
// The door. Each sender (address and port) may send DoorDatagramsPerSecond
// datagrams and DoorBytesPerSecond bytes a second (and a quarter second's
// worth at once): about what a tracker's frames come to at 60 frames a
// second with every cursor and object the limits hold (some 35 KB a frame
// in 23 datagrams of 1,500 bytes), over ten times ten fingers' at 200
// frames a second. What a sender sends beyond that is dropped before it is
// read (its sender and length are peeked at; the datagram is neither copied
// nor decoded), so that one sender's flood costs the others little: what
// they send waits only while the door takes off what came before it, a few
// microseconds a datagram. The door keeps MaxDoorSenders senders at once
// (one silent for a second is forgotten); those beyond them share one such
// budget. What the door dropped, and what the system dropped before the
// socket was read (its receive buffer full), is told at most once a second,
// and at disconnect what was not told yet.
//
// Cost. Reading a datagram costs in step with its size: a frame's ids are
// looked up in a sorted table of those it touches (its sets' and its
// source's present ones), and its alive list is read once against it.
//
// Bad input: a datagram that is no valid OSC packet, a message with missing
// or mistyped arguments, or positions that are not finite numbers are
// dropped and reported through the log sink (at most one line a second, with
// the count of what was dropped), and the thread goes on. Positions are held
// to 0..1.
//
// Threads and locks. The receive thread changes cursors and objects only
// while it holds the list's lock, and runs the callbacks and the log sink
// after releasing it, so a thread that reads cursors under lockCursorList()
// never waits on a listener and the two never nest. Listeners are added
// before connect.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TuioContainer.h"
#include "TuioListener.h"
#include "TuioNet.h"
#include "TuioTime.h"

namespace TUIO
{

// The most cursors, and the most objects, a client or server holds at once.
constexpr std::size_t MaxContainers = 128;
// The most senders a client tells apart at once.
constexpr std::size_t MaxSources = 128;
// A source silent for this long has its cursors and objects removed.
constexpr int64_t SourceTimeoutMicroseconds = 2000000;
// What one sender may send a second before the door drops the rest, and the
// most senders it tells apart.
constexpr int DoorDatagramsPerSecond = 4000;
constexpr int64_t DoorBytesPerSecond = 2 << 20;
constexpr std::size_t MaxDoorSenders = 4 * MaxSources;

class TuioClient
{
public:
    // Binds the port on the loopback address.
    explicit TuioClient(int port = DefaultPort);
    // Binds the port on the given host ("0.0.0.0" for every local address).
    TuioClient(const std::string& host, int port);
    // Disconnects; the port is closed.
    ~TuioClient();

    TuioClient(const TuioClient&) = delete;
    TuioClient& operator=(const TuioClient&) = delete;

    void addTuioListener(TuioListener* listener);
    void removeTuioListener(TuioListener* listener);
    void removeAllTuioListeners();

    // Starts the receive thread when the socket is bound (lock is accepted
    // for compatibility; the client always receives on its own thread).
    void connect(bool lock = false);
    // Stops and joins the receive thread and deletes every cursor and object;
    // no callback runs after it returns. The socket stays bound until the
    // client is destroyed.
    void disconnect();
    bool isConnected() const { return m_bConnected.load(); }
    // Whether the socket was bound, and why not.
    bool isBound() const;
    const std::string& getError() const { return m_Error; }
    // The bound port (useful with port 0 in tests); -1 when not bound.
    int getPort() const;

    // Snapshots of the present cursors / objects, in the order they appeared.
    // Read them while holding the list's lock.
    std::list<TuioCursor*> getTuioCursors();
    std::list<TuioObject*> getTuioObjects();
    void lockCursorList() { m_CursorLock.lock(); }
    void unlockCursorList() { m_CursorLock.unlock(); }
    void lockObjectList() { m_ObjectLock.lock(); }
    void unlockObjectList() { m_ObjectLock.unlock(); }

    // Where the client reports dropped input and sources that fell silent
    // (called on the receive thread, outside every lock of the client). Set
    // before connect.
    void setLogSink(std::function<void(const std::string&)> sink) { m_LogSink = std::move(sink); }

    // Reads one datagram as the receive thread does (for the thread and for
    // tests that feed bytes directly); from is the sender's address and port
    // ("127.0.0.1:4000"): the source of frames that name none, and the
    // address that tells apart the senders that give one name.
    void processPacket(const char* data, std::size_t size, const std::string& from = std::string());
    // Removes the cursors and objects of every source silent for longer than
    // SourceTimeoutMicroseconds at time now, and forgets the source (run by
    // the receive thread; for tests that feed bytes directly).
    void expireSilentSources(const TuioTime& now);

private:
    class Receiver;
    struct Frame;
    // What the client keeps of one sender (receive thread only).
    struct Source
    {
        int id;
        std::string name;
        int64_t currentFrame;
        TuioTime lastFrameTime;
        TuioTime lastHeard;
    };

    void open(const std::string& host, int port);
    void readElement(const char* data, std::size_t size, const std::string& from, Frame& cursors,
                     Frame& objects, int depth);
    // The source of a frame, noted as heard from now; null beyond MaxSources.
    Source* sourceOf(const Frame& frame, const std::string& from, const TuioTime& now);
    void commitCursors(Frame& frame, Source& source);
    void commitObjects(Frame& frame, Source& source);
    // Whether a frame numbered fseq is taken (updates the source's frame
    // counter).
    bool acceptFrame(const Frame& frame, Source& source, const TuioTime& now);
    // Counts dropped input and reports it, at most one line a second.
    void reportDropped(const char* what, std::size_t count = 1);
    // Tells the drops not told yet: at most once a second, or now at the end.
    void flushDropped(bool end = false);
    std::vector<TuioListener*> listeners();

    std::unique_ptr<Receiver> m_pReceiver;
    std::thread m_Thread;
    std::atomic<bool> m_bConnected;
    std::string m_Error;
    std::function<void(const std::string&)> m_LogSink;

    std::mutex m_ListenerLock;
    std::vector<TuioListener*> m_Listeners;

    std::recursive_mutex m_CursorLock;
    std::list<TuioCursor*> m_Cursors;
    std::recursive_mutex m_ObjectLock;
    std::list<TuioObject*> m_Objects;

    // Receive thread only.
    std::map<std::string, Source> m_Sources;
    int m_NextSourceId;
    TuioTime m_LastReport;
    int64_t m_Dropped;
    std::string m_DroppedWhat;
};

} // namespace TUIO
