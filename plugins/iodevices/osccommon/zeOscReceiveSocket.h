// zeOscReceiveSocket: the UDP socket an OSC listener receives on.
//
// Datagrams are read whole, up to the largest a UDP datagram over IPv4 can
// be (65,507 bytes): a bundle of many messages is not cut at some buffer
// size. The receive loop hands each datagram to a packet listener on the
// thread that runs it, and drains every datagram that is waiting before it
// sleeps again. A datagram longer than the largest taken (one the system's
// read cut) is never handed on: it goes to the too-large handler, when one
// is set. A tick, when set, runs on the same thread about every period while
// the loop runs, also while datagrams keep coming. Break ends the loop from
// any thread, also one that has not started yet (that loop ends as soon as
// it starts); a loop that ended may be run again. The socket is closed when
// the object is deleted.
//
// A door, when set, is asked for each datagram before it is read: its sender
// and its length are peeked at (a few bytes copied, whatever its size), and
// a datagram the door refuses is taken off the socket unread. A flood the
// door refuses costs the loop two short system calls a datagram, so what
// comes after it waits little. Without a door each datagram is read at once.
//
// Bind asks the system for a receive buffer of ReceiveBuffer bytes (or what
// the owner gives), so that a burst of datagrams waits in the system while
// the receive thread is busy (the default of a few hundred KB holds a few
// hundred small ones); the system may give less (ReceiveBufferBytes says
// what it gave). Where the system counts the datagrams it dropped for a full
// buffer, the receive loop reads that count with every datagram
// (KernelDrops).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <ip/PacketListener.h>

#include "foundation/zeText0.h"

class zeOscReceiveSocket
{
public:
    // The largest UDP payload over IPv4.
    static const int MaxDatagram = 65507;
    // The receive buffer Bind asks for.
    static const int ReceiveBuffer = 8 << 20;

    // largest: the longest datagram taken (MaxDatagram at most); a longer
    // one goes to the too-large handler. receiveBuffer: the receive buffer
    // Bind asks for.
    explicit zeOscReceiveSocket(int largest = MaxDatagram, int receiveBuffer = ReceiveBuffer);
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

    // The receive buffer the system gave, in bytes (0 before Bind); the
    // system counts its own bookkeeping in it, about half of it holds data.
    int ReceiveBufferBytes() const { return m_ReceiveBuffer; }
    // Whether the system tells the datagrams it dropped (SO_RXQ_OVFL).
    bool CountsKernelDrops() const { return m_bCountsDrops; }
    // Datagrams the system dropped since Bind because the receive buffer was
    // full, as far as the receive loop has read it (any thread).
    long KernelDrops() const { return m_KernelDrops.load(std::memory_order_acquire); }

    // The longest datagram taken, in bytes.
    int Largest() const { return m_Largest; }

    // Set before Run: what Run's thread calls for a datagram longer than
    // Largest() (with its sender), and the tick it runs about every
    // periodMilliseconds (0: none).
    void SetTooLarge(std::function<void(const IpEndpointName& from)> tooLarge);
    void SetTick(int periodMilliseconds, std::function<void()> tick);
    // Set before Run: the door, asked with the sender and the length of each
    // datagram (the whole length, also of one longer than Largest()) before
    // it is read; false takes it off the socket unread.
    void SetDoor(std::function<bool(const IpEndpointName& from, int size)> door);

    // Hands every datagram to the listener until Break.
    void Run(PacketListener* listener);
    // Ends Run now or, when it has not started, as soon as it does.
    void Break();

private:
    void DrainWake();
    // Reads the system's count of dropped datagrams from a read's control
    // data.
    void NoteKernelDrops(const void* message);

    int m_Largest;
    int m_AskBuffer;
    int m_Fd;
    int m_Wake[2];
    std::atomic<bool> m_bBreak;
    std::unique_ptr<char[]> m_Buffer;
    int m_ReceiveBuffer;
    bool m_bCountsDrops;
    std::atomic<long> m_KernelDrops;
    std::function<void(const IpEndpointName&)> m_TooLarge;
    int m_TickMilliseconds;
    std::function<void()> m_Tick;
    std::function<bool(const IpEndpointName&, int)> m_Door;
};
