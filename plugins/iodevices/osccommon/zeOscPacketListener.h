// zeOscPacketListener: one UDP port of the OSC receiver device.
//
// Two threads meet here. The listener's own thread runs the socket's receive
// loop; every datagram is taken apart (as oscpack reads it) and each OSC
// message in it (a bundle's messages in bundle order, nested bundles
// included) becomes one data message (zeDatas):
//   datum 0   the kind, from the address: "POSITION", "EMGCH1".."EMGCH4",
//             "SPEC", "COMPASS", "MAGNETO", "ORIENTATION", "ACCELERATION",
//             "BEAT", "BEATHIGH", "BEATMEDIUM", "BEATLOW", "ANDIAMO", "OPENCV",
//             "EXP", "ZELVAN" (every address beginning "/zelvan"), or the
//             address itself;
//   datum 1   for "/EXP/<name>" only: the expression's name;
//   then      one datum per argument: T/F/i/r/m an int (N nil as 0, I infinitum
//             as 1), c a
//             char, h/t a 64-bit integer, f a float, d a double, s/S a text,
//             b a blob, any other tag the undefined datum.
// A blob datum is of type ZE_DATA_POINTER with a null pointer: its Size()
// bytes are held in its own text as hex digits (two a byte), copied with the
// datum, so nothing in it refers to the socket's buffer.
//
// Every datagram is outside input. One that is no well-formed OSC packet
// (checked in the same pass that decodes it, zeOscWire.h: a size or text
// running past its end, an unknown type tag, bundles nested too deep) is
// dropped whole and counted; nothing escapes into the receive loop, so the
// thread lives on. Decoded messages wait in a queue guarded by a mutex of the
// listener's own; the receive thread never takes the process-wide lock, so a
// flooding sender cannot stall the frame loop. Nor does the frame thread ever
// wait for a datagram to be read: the receive thread checks, decodes and
// counts each one on its own, and holds the queue's lock only to weigh it
// against the bounds and hand it over (or count it dropped): a short time
// however many messages the datagram holds (its debug lines, when they are
// asked for, are moved in there too).
//
// The bounds and the door are described in zeOscListenerDoor.cpp, the queued
// form in zeOscListenerQueue.h, the frames' share in zeOscListenerFrame.cpp.
//
// At the end (Stop), the requests not handed on, the messages not handled
// and the drops not yet told are logged with their counts.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <ip/IpEndpointName.h>
#include <osc/OscPacketListener.h>

#include "config/zeData.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "foundation/zeThread.h"
#include "zeOscListenerQueue.h"
#include "zeOscReceiveSocket.h"
#include "zeOscTellGate.h"

class zeEventList;
class zeOscRequests;
class zeOutlet;

// What a listener counted since it was made.
struct zeOscListenerCounts
{
    // Datagrams dropped because they were no valid OSC packet.
    long malformed = 0;
    // Datagrams dropped whole because the listener held as many bytes as it
    // may, and the messages in them.
    long dropped = 0;
    long droppedMessages = 0;
    // Datagrams of requests dropped whole because as many bytes of requests
    // waited as may, and the messages in them.
    long droppedRequests = 0;
    long droppedRequestMessages = 0;
    // Datagrams the system dropped before the socket was read (its receive
    // buffer full), where it tells.
    long system = 0;
    // Debug lines not written because too many waited.
    long unlogged = 0;
    // Messages decoded and queued.
    long queued = 0;
};

class zeOscPacketListener : public osc::OscPacketListener, public zeThread, public zeAbstract
{
public:
    // At most this many bytes of datagrams, their messages and the data
    // messages they become wait; of which at most QueueRequestBytes of
    // requests, counted until the console takes them (a backlog the console
    // works off in about a second: some 2,300 small settings).
    static const size_t QueueBytes = 8 << 20;
    static const size_t QueueRequestBytes = 4 << 20;
    // The frames hand on messages for 1/HandOnShare of the time they take
    // besides it, saved up to HandOnBurst; a frame that took longer than
    // was saved leaves a debt of at most MaxHandOnDebt.
    static constexpr int HandOnShare = 4;
    static constexpr std::chrono::microseconds HandOnBurst{40000};
    static constexpr std::chrono::microseconds MaxHandOnDebt{30000};
    // Whatever its share, a frame hands on this many of the messages that
    // wait: a show's bundle (some 300 messages) or a frame's part of its
    // stream lands in its frame on a slow or busy machine too.
    static constexpr int HandOnAtLeast = 512;
    // At most this many debug lines, of at most this many bytes, wait for
    // the frame thread.
    static const size_t PendingLogLines = 65536;
    static const size_t PendingLogBytes = 1 << 20;
    // Bundles nested deeper than this make a datagram malformed.
    static const int MaxBundleDepth = 32;

    // The outlets a listener writes, by label.
    enum Binding
    {
        BEATFREQ,
        BEATVAL,
        BEATHIGHFREQ,
        BEATHIGHVAL,
        BEATLOWFREQ,
        BEATLOWVAL,
        BEATMEDIUMFREQ,
        BEATMEDIUMVAL,
        BLINK,
        EYEBROW,
        FURROW,
        HORIEYE,
        VERTIEYE,
        EVENTS,
        DATAMESSAGES,
        NOTE,
        NOTEVEL,
        ACCELERATIONX,
        ACCELERATIONY,
        ACCELERATIONZ,
        ORIENTATIONX,
        ORIENTATIONY,
        ORIENTATIONZ,
        MAGNETOX,
        MAGNETOY,
        MAGNETOZ,
        COMPASS,
        ANDIAMOX,
        ANDIAMOY,
        EMGCH1,
        EMGCH2,
        EMGCH3,
        EMGCH4,
        BindingCount
    };
    static const char* BindingLabel(int binding);

    zeOscPacketListener();
    // Stops the thread and deletes the socket.
    ~zeOscPacketListener() override;

    zeOscPacketListener(const zeOscPacketListener&) = delete;
    zeOscPacketListener& operator=(const zeOscPacketListener&) = delete;

    // The bound socket whose receive loop the thread runs; the listener owns
    // it from now on. Set before the thread starts.
    void Set(zeOscReceiveSocket* socket);
    zeOscReceiveSocket* GetSocket() const { return m_pSocket; }
    // Where the listener listens ("127.0.0.1:3334"), for its log lines.
    void SetWhere(const zeText0& where) { m_Where = where; }
    const zeText0& GetWhere() const { return m_Where; }
    // The thread's body: the socket's receive loop until Stop.
    int ThreadUserFunction() override;
    // Breaks the receive loop, waits for the thread and deletes the socket;
    // logs what was left (frame thread).
    void Stop();

    // Binds every outlet whose label is one of the binding labels (exact
    // text); a later outlet of one label wins; a binding is never cleared.
    using zeAbstract::Init;
    void Init(zeOutlets* outlets);
    // Position of the first outlet of that label; -1 when none or no list.
    int GetOutletIndex(zeOutlets* outlets, const zeText0& label) const;
    zeOutlet* GetBinding(int binding) const;

    // The frame side (frame thread only): turns the queued messages, for the
    // frame's share of time, into outlet data, events and requests,
    // publishes them on the DATAMESSAGES outlet and takes them off the
    // queue. The requests kept are posted
    // through requests when it is Accepting (the device refreshes it before).
    // Returns the number of messages handled. debug and receiveEvents also
    // hold for the datagrams decoded from now on.
    int Update(zeOutlets* outlets, bool debug, zeEventList* events, int api, int objectId,
               bool receiveEvents, zeOscRequests* requests);

    // Whether the datagrams decoded from now on give their debug lines
    // (Update sets it every frame).
    void SetDebug(bool debug) { m_bDebug = debug; }

    // Takes one datagram apart and queues its messages (the receive loop
    // calls it; tests and the fuzzer call it directly). Never throws.
    void ProcessPacket(const char* data, int size, const IpEndpointName& from) override;

    // Whether a datagram is an OSC packet whose every size, text and
    // argument lies within it (bundles nested at most MaxBundleDepth deep).
    static bool IsWellFormed(const char* data, int size);

    // Decodes one message as oscpack reads it into message (written over).
    // debug, when given, receives the decoding's debug lines. The listener
    // reads datagrams itself; this is the same decoding over oscpack's
    // reading, for checks.
    static void DecodeMessage(const osc::ReceivedMessage& m, zeDatas& message,
                              std::vector<zeText0>* debug);

    // The queued form (zeOscListenerQueue.h).
    using Argument = zeOscListenerArgument;
    using Waiting = zeOscListenerWaiting;
    using Datagram = zeOscListenerDatagram;
    using Queue = zeOscListenerQueue;
    // The storage of the spares (datagrams handed on, to decode the next
    // ones into) each of the two queues keeps, at most, once it is drained
    // (what a busy frame needs; a flood's is given back).
    static const size_t KeptBytes = 1 << 22;
    static const int32_t NoRow = -1;
    static const int32_t ApiRow = -2;
    // The row of the address table an address of length bytes matches.
    static int32_t AddressRow(const char* address, size_t length);
    // What a data message of that many data takes in memory besides the
    // bytes of its texts, and what a text of that length takes besides its
    // datum (nothing for a short one, held in the datum itself).
    static size_t RetainedBytes(size_t data);
    static size_t TextBytes(size_t length);
    // What a data message takes in memory, its texts included.
    static size_t RetainedBytes(const zeDatas& message);
    // Builds the data message of a queued message whose datagram begins at
    // bytes, as DecodeMessage does.
    static void BuildMessage(const Waiting& queued, const Argument* arguments, const char* bytes,
                             zeDatas& message, std::vector<zeText0>* debug);

    zeOscListenerCounts Counts() const;
    // Counts().queued, read without the queue's lock.
    long Queued() const { return m_Queued.load(std::memory_order_acquire); }
    // Forged EVENT messages refused by Update since the listener was made.
    long RefusedEvents() const { return m_RefusedEvents; }
    // Requests kept for the console, not yet handed on (frame thread), and
    // the bytes the bound counts for them and for those handed on that the
    // console has not taken yet.
    size_t KeptRequests() const { return m_Kept.size(); }
    size_t KeptRequestBytes() const { return m_KeptBytes + m_PostedBytes; }
    // Messages taken and not handed on yet (frame thread).
    size_t Pending() const;

protected:
    // Not called: ProcessPacket reads datagrams itself.
    void ProcessMessage(const osc::ReceivedMessage&, const IpEndpointName&) override {}

private:
    // Frame side: warns of what was dropped since the last warnings, at
    // most once a second (or now, when told to).
    void Report(const zeOscListenerCounts& counts, bool now = false);
    // Frame side: what it holds, as the door counts it, and what the door
    // reads (under the queue's lock).
    void Hold();
    // Receive side, under the queue's lock: takes the decoded datagram into
    // the queue, trading it for a spare, or counts it dropped (then false).
    bool HandOver(Datagram& datagram, bool valid, long queued, size_t retained, size_t requestBytes,
                  std::vector<zeText0>& lines);
    // Receive side: what a datagram's walk found (its messages, and what they
    // become, all of them and the requests).
    struct Decoded
    {
        long queued = 0;
        size_t retained = 0;
        size_t requestBytes = 0;
    };
    // Counts a datagram's messages (one dropped at the door); false when it
    // is malformed.
    static bool CountPacket(const char* data, int size, long& messages);
    // Reads a datagram's messages into its queued form; false when it is
    // malformed.
    static bool DecodePacket(const char* data, int size, bool receiveEvents, Datagram& datagram,
                             Decoded& decoded);
    // A datum as a debug text: a blob by its size, not its bytes.
    static zeText0 DatumText(const zeData& datum);
    // Frame side, per message; true when it kept a request.
    bool Route(const zeDatas& message, zeOutlets* outlets, bool debug, zeEventList* events, int api,
               int objectId, bool receiveEvents, zeOscRequests* requests);

    zeOscReceiveSocket* m_pSocket;
    zeText0 m_Where;
    std::atomic<bool> m_bStopping;

    // Receive thread only: a message built for its debug lines; the
    // datagram being decoded, in the storage of one handed on.
    zeDatas m_DebugMessage;
    Datagram m_Decoding;

    // Guarded by m_QueueMutex.
    mutable std::mutex m_QueueMutex;
    Queue m_Queue;
    // What the frame side holds that counts against the bounds, all of it
    // and its requests.
    size_t m_HeldBytes;
    size_t m_HeldRequestBytes;
    std::vector<zeText0> m_PendingLog;
    size_t m_PendingLogBytes;
    zeOscListenerCounts m_Counts;
    std::atomic<long> m_Queued;
    // What the queue and the frame side hold (m_Queue.Bytes() plus
    // m_HeldBytes) as last left under the lock, for the door to read
    // without it.
    std::atomic<size_t> m_DoorBytes;

    std::atomic<bool> m_bDebug;
    std::atomic<bool> m_bReceiveEvents;

    // Frame thread only: the queue being drained (given back once it is
    // handed on), its next message to hand on (in all, and as its datagram
    // and its place there) and what those from there on become, all of them
    // and the requests;
    // what the messages published this frame take; the message each queued
    // one is built into when no DATAMESSAGES outlet keeps them; the requests
    // kept for the console with their bytes; the time share.
    Queue m_Draining;
    size_t m_Next;
    size_t m_NextDatagram;
    size_t m_NextInDatagram;
    size_t m_DrainingRetained;
    size_t m_DrainingRequests;
    size_t m_PublishedBytes;
    std::chrono::steady_clock::duration m_Credit;
    std::chrono::steady_clock::time_point m_CreditAt;
    bool m_bCreditAt;
    zeDatas m_Message;
    std::deque<zeDatas*> m_Kept;
    size_t m_KeptBytes;
    size_t m_PostedBytes;
    zeOutlet* m_Bindings[BindingCount];
    // The counts told in the last warnings, and when.
    zeOscListenerCounts m_Reported;
    zeOscTellGate m_ReportGate;
    long m_RefusedEvents;
};
