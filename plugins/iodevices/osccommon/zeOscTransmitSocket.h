// A UDP socket that sends datagrams to one host from the frame thread, shared
// by the OSC sender and the TUIO server.
//
// A send never waits: the socket is the sender's own and sends with
// MSG_DONTWAIT. A datagram the system cannot take at once (its send buffer is
// full, as while a host on a slow link takes the datagrams before it, or it
// or a network device has no buffer free) waits in a room of the socket's
// own, at most RoomBytes bytes of datagrams (each counted with 4 bytes more),
// and goes out as soon as the system takes it, in order: a small thread of
// the socket's own, started when a datagram first has to wait, polls the
// socket until the room is empty, so the room empties even when nothing more
// is sent. A send that
// finds datagrams waiting puts its own behind them. Only a datagram that does
// not fit in the room is dropped, counted and told (TakeUnsent); the room
// takes nothing from the frame's time but the copy, and each host has a
// socket and a room of its own.
//
// While the address of a host on the local network is not resolved (a device
// switched off, asleep or unplugged), the system holds the datagrams sent to
// it until the resolution times out, some seconds, and drops them (and
// reports some of them, see below); the room fills meanwhile, and the
// datagrams past it are dropped at once, while the other hosts, each with a
// socket of its own, get theirs.
//
// The socket connects to the host when it can; when the connect fails it
// stays usable and sends every datagram to the host's address instead.
// Sending never throws and never raises a signal.
//
// The socket asks the system (IP_RECVERR) to report the datagrams that it
// took and that were dropped later, as the system learns of them: those it
// held for a host whose address it asked for in vain ("host unreachable"),
// those a host answered with "port unreachable" (nobody listens), and those a
// router sent back an error for. The reports wait on the socket in a queue
// bounded by its receive buffer; the owner reads them when it takes what to
// tell (TakeUnreached, once a frame), and so does the socket's thread while it
// waits, so that the queue does not fill. Each report but a "port
// unreachable" is a datagram lost, counted by reason and told apart from
// those that could not be sent.
//
// A "port unreachable" is no fault: nobody listens on the host's port yet
// (the remote client is not open), a normal state of a stage. It is told once
// while it lasts, as a plain line rather than a warning, and not counted
// (TakeTold). It starts with the first refusal, and ends once datagrams have
// gone out for HeardAfter with no refusal back (someone listens now): from
// the first that left after the last refusal to the latest, with no pause of
// more than half a second between two (see zeOscAbsence: a pause in sending
// tells nothing and does not count, and a host limits its refusals to about
// one a second, so that a port still refused under a stream or bursts of
// datagrams never seems heard). A refusal after that is a new absence, told
// once again. While nothing is sent it lasts:
// nothing tells otherwise. A send refused for such an answer without a
// report is part of it too.
//
// The counts are never more than was lost, and often less: the system limits
// the ICMP messages it makes, drops unreported the oldest of the datagrams it
// holds for an unresolved address once they pass its bound, drops the
// reports that do not fit in the queue, and reports nothing at all for the
// datagrams it sends to a host's former hardware address while it still
// takes that for good (the first seconds of a host's absence, often all of
// a short one) nor for those lost further on without an answer. A report of
// the socket's own (a send that failed) is not counted again.
//
// The system also keeps its answer to an earlier datagram as an error pending
// on the socket, and the next send fails with that error without sending its
// datagram: a reply sent before anyone listened would take the next reply
// with it. Such a datagram is sent again (the earlier one is counted, or
// for a refusal told, from its report), and again while the refusals come
// with reports: the system answers for each datagram it held for a host that
// did not answer, one after the other, and each answer is left pending anew.
// A refusal with no report is sent once more: the report of that answer may
// have been read just before its error was left pending (see
// SendPastAnswers). One that still cannot be sent is counted, with the
// reason, for its owner to tell (a refusal without a report is told as
// above, not counted).
//
// Send, TakeUnsent, TakeUnreached, TakeTold, Unsent and Drain are for one
// thread (the owner's); the socket's own thread shares the room, the counts
// and the reports with it under a lock, which it holds for a few
// non-blocking system calls at a time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/uio.h>
#include <thread>
#include <vector>

#include <netinet/in.h>

#include "zeOscAbsence.h"
#include "zeOscTellGate.h"

class zeOscTransmitSocket
{
public:
    // The room's bound: the bytes of the datagrams waiting for the system to
    // take them, each counted with 4 bytes more. Some 6,000 replies of 160
    // bytes, or 8 s of datagrams for a host on a 1 Mbit link.
    static const std::size_t RoomBytes = 1024 * 1024;
    // How long the end (TakeUnsent with now, through Drain) waits for the
    // room to empty at most.
    static constexpr std::chrono::milliseconds EndWait{1000};
    // The reason for the datagrams still waiting when the end counts them.
    static const int LeftAtEnd = -1;
    // How long datagrams go out with no refusal back before the socket takes
    // it that someone listens on the host's port again (zeOscAbsence).
    static constexpr std::chrono::milliseconds HeardAfter = zeOscAbsence::HeardAfter;

    // What there is to tell, as the words that follow "HOST:PORT" in a log
    // line, and whether it is a warning (datagrams lost for a fault) or a
    // plain line (nobody listens on the port).
    struct Told
    {
        std::string words;
        bool warning;
    };

    // The address in host byte order; room: the room's bound in bytes (at
    // least the largest datagram). Throws std::runtime_error when the system
    // gives no socket.
    zeOscTransmitSocket(unsigned long address, int port, std::size_t room = RoomBytes);
    // Stops the socket's thread; what still waits is dropped untold (the
    // owner tells it first, see TakeUnsent).
    ~zeOscTransmitSocket();
    zeOscTransmitSocket(const zeOscTransmitSocket&) = delete;
    zeOscTransmitSocket& operator=(const zeOscTransmitSocket&) = delete;

    // Sends the datagram now, or puts it in the room when the system cannot
    // take it now or datagrams wait before it; false when it was dropped
    // (the room full, or refused by the system).
    bool Send(const char* data, std::size_t size);

    bool Connected() const { return m_bConnected; }
    // Why the connect failed; 0 when it did not.
    int ConnectError() const { return m_ConnectError; }

    // Waits until the room is empty or until the time; whether it is empty.
    bool Drain(std::chrono::steady_clock::time_point until);
    // The datagrams waiting in the room now.
    long Waiting() const;

    // The datagrams dropped since the last telling and why (one reason, or
    // each reason with its count), when they may be told now (see
    // zeOscTellGate; always with now); 0 when none or not yet. The counts
    // start again. With now (the end), what still waits in the room is
    // dropped and counted first (LeftAtEnd): call Drain before to give it
    // its time.
    long TakeUnsent(bool now, std::string& why);
    // The datagrams dropped and not taken yet.
    long Unsent() const;
    // The datagrams the system took and reported lost later since the
    // last telling, and why, as TakeUnsent (a gate of their own); reads the
    // system's reports first.
    long TakeUnreached(bool now, std::string& why);
    // What to tell now (TakeUnsent, then TakeUnreached, as warnings; then
    // that nobody listens, as a plain line), as the words that follow
    // "HOST:PORT" in a log line: " dropped N datagram(s) that could not be
    // sent (WHY)" and " not reached: N datagram(s) sent to it were lost after
    // they left (WHY; the system does not report every loss)", each after
    // " at the end:" with now; ": nobody listens there (yet); what is sent to
    // it is lost until someone does", once while nobody listens (with now,
    // when not told yet: " at the end: nobody listens there; what was sent to
    // it lately was lost"); none when there is nothing to tell yet.
    std::vector<Told> TakeTold(bool now);

    // Why a datagram was not sent, for a log line.
    static std::string Reason(int error);

private:
    // 0 when the datagram went, else the error.
    int SendOnce(const iovec* parts, int count, std::size_t size);
    // SendOnce, and again after the system's answer to an earlier one.
    int SendPastAnswers(const iovec* parts, int count, std::size_t size);
    void Count(int error, long count = 1);
    // Counts the system's reports waiting on the socket (none waits after);
    // how many of ICMP origin it read.
    long ReadErrors();
    // Under m_Lock: a refusal came (nobody listens); a datagram left.
    void Refused();
    void Left();

    // The room: a ring of records, each a 4-byte size and the datagram.
    // Under m_Lock.
    bool Put(const char* data, std::size_t size);
    // The first record's datagram as one or two parts; its size.
    std::size_t Front(iovec parts[2], int& count) const;
    void Pop(std::size_t size);
    void Empty();
    void Copy(std::size_t at, const char* from, std::size_t size);
    void CopyOut(std::size_t at, char* to, std::size_t size) const;

    void Run();

    // Datagrams lost, by reason, told at most once a second.
    struct Tally
    {
        // The reasons kept apart; a further one counts with the last.
        static const int Reasons = 4;
        struct Dropped
        {
            int error;
            long count;
        };
        Dropped dropped[Reasons] = {};
        int kinds = 0;
        zeOscTellGate gate;

        void Count(int error, long count);
        long Total() const;
        // The total and why, when due; the counts start again.
        long Take(bool now, std::string& why);
    };

    int m_Fd = -1;
    sockaddr_in m_To = {};
    bool m_bConnected = false;
    int m_ConnectError = 0;
    const std::size_t m_Bound;

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Emptied;
    std::vector<char> m_Room;
    std::size_t m_Head = 0;
    std::size_t m_Used = 0;
    long m_Waiting = 0;
    bool m_bStop = false;
    // What could not be sent, and what the system took and dropped later.
    Tally m_Unsent;
    Tally m_Unreached;
    // Nobody listens on the host's port (see the top), judged only when the
    // reports were read just before (in TakeTold).
    zeOscAbsence m_Absence;
    // Wakes the thread from its poll to stop.
    int m_StopFd = -1;
    std::thread m_Thread;
};
