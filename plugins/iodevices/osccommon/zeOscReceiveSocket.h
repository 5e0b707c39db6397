// zeOscReceiveSocket: the UDP socket an OSC listener receives on.
//
// Datagrams are read whole, up to the largest a UDP datagram over IPv4 can
// be (65,507 bytes): a bundle of many messages is not cut at some buffer
// size. The receive loop hands each datagram to a packet listener on the
// thread that runs it, and drains every datagram that is waiting before it
// sleeps again. Break ends the loop from any thread, also one that has not
// started yet; the socket is closed when the object is deleted.
#pragma once

#include <atomic>
#include <memory>

#include <ip/PacketListener.h>

#include "foundation/zeText0.h"

class zeOscReceiveSocket
{
public:
    // The largest UDP payload over IPv4.
    static const int MaxDatagram = 65507;

    zeOscReceiveSocket();
    ~zeOscReceiveSocket();
    zeOscReceiveSocket(const zeOscReceiveSocket&) = delete;
    zeOscReceiveSocket& operator=(const zeOscReceiveSocket&) = delete;

    // Binds to the address (host byte order, 0 for every interface) and port
    // (0: one the system chooses). False with the system's reason in error;
    // notLocal tells an address that belongs to no interface of this machine.
    bool Bind(unsigned long address, int port, zeText0& error, bool* notLocal = nullptr);
    bool IsBound() const { return m_Fd >= 0; }
    // The bound port.
    int Port() const;

    // Hands every datagram to the listener until Break.
    void Run(PacketListener* listener);
    // Ends Run now or, when it has not started, as soon as it does.
    void Break();

private:
    int m_Fd;
    int m_Wake[2];
    std::atomic<bool> m_bBreak;
    std::unique_ptr<char[]> m_Buffer;
};
