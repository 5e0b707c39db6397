// The receiving end of TUIO 1.1: a UDP socket bound to one host and port, a
// receive thread of its own, and the cursors (/tuio/2Dcur) and objects
// (/tuio/2Dobj) that the senders report.
//
// Frames. Each datagram is read on its own: its "alive" message names the
// session ids still present, its "set" messages move or add them and its
// "fseq" message closes the frame, which is then applied at once. A frame
// whose number is older than the last one taken (by up to 100, within a
// second) arrived late and is dropped; fseq -1 is always taken.
//
// Cursors get the lowest cursor id that no present cursor holds; the session
// id is the sender's. A cursor's state is TUIO_ADDED until it first moves,
// then accelerating, decelerating or stopped, and TUIO_REMOVED in the remove
// callback. Paths are bounded (TuioContainer.h); so is the number of cursors
// and objects (MaxContainers): the sessions beyond it are ignored.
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

    // Where the client reports dropped input (called on the receive thread,
    // outside every lock of the client). Set before connect.
    void setLogSink(std::function<void(const std::string&)> sink) { m_LogSink = std::move(sink); }

    // Reads one datagram as the receive thread does (for the thread and for
    // tests that feed bytes directly).
    void processPacket(const char* data, std::size_t size);

private:
    class Receiver;
    struct Frame;

    void open(const std::string& host, int port);
    void readElement(const char* data, std::size_t size, Frame& cursors, Frame& objects, int depth);
    void commitCursors(Frame& frame);
    void commitObjects(Frame& frame);
    // Whether a frame numbered fseq is taken (updates the frame counter).
    bool acceptFrame(Frame& frame);
    // Counts dropped input and reports it, at most one line a second.
    void reportDropped(const char* what);
    void flushDropped();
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
    int64_t m_CurrentFrame;
    TuioTime m_LastFrameTime;
    TuioTime m_LastReport;
    int64_t m_Dropped;
    std::string m_DroppedWhat;
};

} // namespace TUIO
