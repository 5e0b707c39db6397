// A UDP socket that sends datagrams to one host from the frame thread, shared
// by the OSC sender and the TUIO server.
//
// A send never waits: the socket is the sender's own and sends with
// MSG_DONTWAIT, so a datagram the system cannot take at once (its send buffer
// is full, or it has no buffer free) is dropped there and counted. While the
// address of a host on the local network is not resolved (a device switched
// off, asleep or unplugged), the system holds the datagrams sent to it until
// the resolution times out, some seconds; the socket's buffer fills with them
// and every datagram after that is dropped at once, while the other hosts,
// each with a socket of its own, get theirs.
//
// The socket connects to the host when it can; when the connect fails it
// stays usable and sends every datagram to the host's address instead.
// Sending never throws and never raises a signal.
//
// A connected socket keeps the system's answer to an earlier datagram (a
// port nobody listens on answers "port unreachable", a host that did not
// answer on the local network "host unreachable") as an error pending on it,
// and the next send fails with that error without sending its datagram: a
// reply sent before anyone listened would take the next reply with it. Such
// a datagram is sent again once. One that still cannot be sent is counted,
// with the reason, for its owner to tell (TakeUnsent).
#pragma once

#include <cstddef>
#include <string>

#include <netinet/in.h>

#include "zeOscTellGate.h"

class zeOscTransmitSocket
{
public:
    // The address in host byte order. Throws std::runtime_error when the
    // system gives no socket.
    zeOscTransmitSocket(unsigned long address, int port);
    ~zeOscTransmitSocket();
    zeOscTransmitSocket(const zeOscTransmitSocket&) = delete;
    zeOscTransmitSocket& operator=(const zeOscTransmitSocket&) = delete;

    // Sends the datagram now or not at all; whether the system took it.
    bool Send(const char* data, std::size_t size);

    bool Connected() const { return m_bConnected; }
    // Why the connect failed; 0 when it did not.
    int ConnectError() const { return m_ConnectError; }

    // The datagrams not sent since the last telling and why (one reason, or
    // each reason with its count), when they may be told now (see
    // zeOscTellGate; always with now); 0 when none or not yet. The counts
    // start again.
    long TakeUnsent(bool now, std::string& why);
    // The datagrams not sent and not taken yet.
    long Unsent() const;

    // Why a datagram was not sent, for a log line.
    static std::string Reason(int error);

private:
    // 0 when the datagram went, else the error.
    int SendOnce(const char* data, std::size_t size);
    void Count(int error);

    // The reasons kept apart; a further one counts with the last.
    static const int Reasons = 4;
    struct Dropped
    {
        int error;
        long count;
    };

    int m_Fd = -1;
    sockaddr_in m_To = {};
    bool m_bConnected = false;
    int m_ConnectError = 0;
    Dropped m_Dropped[Reasons] = {};
    int m_Kinds = 0;
    zeOscTellGate m_Gate;
};
