#include "zeOscReceiveSocket.h"

#include "foundation/zeDescriptor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>

#include <ip/IpEndpointName.h>

zeOscReceiveSocket::zeOscReceiveSocket(int largest, int receiveBuffer)
    : m_Largest(std::max(1, std::min(largest, static_cast<int>(MaxDatagram)))),
      m_AskBuffer(std::max(4096, receiveBuffer)), m_Fd(-1), m_Wake{-1, -1}, m_bBreak(false),
      m_ReceiveBuffer(0), m_bCountsDrops(false), m_KernelDrops(0), m_TickMilliseconds(0)
{
}

void zeOscReceiveSocket::SetTooLarge(std::function<void(const IpEndpointName&)> tooLarge)
{
    m_TooLarge = std::move(tooLarge);
}

void zeOscReceiveSocket::SetTick(int periodMilliseconds, std::function<void()> tick)
{
    m_TickMilliseconds = tick ? std::max(0, periodMilliseconds) : 0;
    m_Tick = m_TickMilliseconds > 0 ? std::move(tick) : std::function<void()>();
}

void zeOscReceiveSocket::SetDoor(std::function<bool(const IpEndpointName&, int)> door)
{
    m_Door = std::move(door);
}

zeOscReceiveSocket::~zeOscReceiveSocket()
{
    if (m_Fd >= 0)
        close(m_Fd);
    for (int fd : m_Wake)
        if (fd >= 0)
            close(fd);
}

bool zeOscReceiveSocket::Bind(unsigned long address, int port, zeText0& error, bool* notLocal)
{
    if (notLocal != nullptr)
        *notLocal = false;
    if (m_Fd >= 0)
    {
        error = "already bound";
        return false;
    }
    if (m_Wake[0] < 0 && zePipeKept(m_Wake, O_NONBLOCK) != 0)
    {
        error = zeText0(std::strerror(errno));
        m_Wake[0] = m_Wake[1] = -1;
        return false;
    }

    const int fd = zeSocketKept(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
    {
        error = zeText0(std::strerror(errno));
        return false;
    }
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(static_cast<uint32_t>(address));
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)
    {
        const int reason = errno;
        error = zeText0(std::strerror(reason));
        if (notLocal != nullptr)
            *notLocal = reason == EADDRNOTAVAIL;
        close(fd);
        return false;
    }
    m_Fd = fd;

    // The buffer: past the system's limit for everyone when the process may
    // (SO_RCVBUFFORCE), else as far as that limit goes. The system doubles
    // what it is asked for, for its own bookkeeping.
    const int ask = m_AskBuffer / 2;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &ask, sizeof(ask)) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ask, sizeof(ask));
    int given = 0;
    socklen_t size = sizeof(given);
    m_ReceiveBuffer = getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &given, &size) == 0 ? given : 0;
#ifdef SO_RXQ_OVFL
    const int on = 1;
    m_bCountsDrops = setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof(on)) == 0;
#endif
    return true;
}

int zeOscReceiveSocket::Port() const
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    socklen_t n = sizeof(a);
    if (m_Fd < 0 || getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return 0;
    return ntohs(a.sin_port);
}

void zeOscReceiveSocket::Run(PacketListener* listener)
{
    if (m_Fd < 0 || listener == nullptr)
        return;
    // One byte more than the longest datagram taken: a longer one shows as
    // cut (the system also flags it).
    const size_t bufferSize = static_cast<size_t>(m_Largest) + 1;
    if (!m_Buffer)
        m_Buffer.reset(new char[bufferSize]);
    char* buffer = m_Buffer.get();
    pollfd waits[2] = {{m_Fd, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
    // The system's count of dropped datagrams comes with a datagram that
    // follows them, as a running total.
    union
    {
        cmsghdr header;
        char bytes[CMSG_SPACE(sizeof(uint32_t))];
    } control;
    using Clock = std::chrono::steady_clock;
    const Clock::duration period = std::chrono::milliseconds(m_TickMilliseconds);
    Clock::time_point nextTick = Clock::now() + period;
    while (!m_bBreak.load(std::memory_order_acquire))
    {
        if (m_Tick && Clock::now() >= nextTick)
        {
            m_Tick();
            nextTick = Clock::now() + period;
        }
        // Every datagram already waiting, then sleep.
        sockaddr_in from;
        iovec piece = {buffer, bufferSize};
        msghdr m;
        std::memset(&m, 0, sizeof(m));
        m.msg_name = &from;
        m.msg_namelen = sizeof(from);
        m.msg_iov = &piece;
        m.msg_iovlen = 1;
        m.msg_control = control.bytes;
        m.msg_controllen = sizeof(control.bytes);
        if (m_Door)
        {
            // The sender and the whole length first (MSG_TRUNC: the length
            // of the datagram, not of what was copied), then the door.
            char head[16];
            piece = {head, sizeof(head)};
            const ssize_t size = recvmsg(m_Fd, &m, MSG_DONTWAIT | MSG_PEEK | MSG_TRUNC);
            if (size >= 0)
            {
                NoteKernelDrops(&m);
                const IpEndpointName sender(ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
                const int length =
                    static_cast<int>(std::min<ssize_t>(size, std::numeric_limits<int>::max()));
                if (!m_Door(sender, length) || length > m_Largest)
                {
                    // Taken off unread: a read of no bytes ends the datagram.
                    while (recv(m_Fd, nullptr, 0, MSG_DONTWAIT) < 0 && errno == EINTR)
                    {
                    }
                    if (length > m_Largest && m_TooLarge)
                        m_TooLarge(sender);
                    continue;
                }
                piece = {buffer, bufferSize};
                m.msg_control = nullptr;
                m.msg_controllen = 0;
                m.msg_namelen = sizeof(from);
            }
            else if (errno == EINTR)
                continue;
            else if (errno == EBADF || errno == ENOTSOCK)
                return;
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                continue; // an error the system held for the socket, now cleared
        }
        // With a door, nothing waits when the peek found nothing.
        const ssize_t n = piece.iov_base != buffer ? -1 : recvmsg(m_Fd, &m, MSG_DONTWAIT);
        if (n >= 0)
        {
            NoteKernelDrops(&m);
            const IpEndpointName sender(ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
            if ((m.msg_flags & MSG_TRUNC) == 0 && n <= m_Largest)
                listener->ProcessPacket(buffer, static_cast<int>(n), sender);
            else if (m_TooLarge)
                m_TooLarge(sender);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EBADF || errno == ENOTSOCK)
            return;
        // Nothing waiting (or an error the system held for the socket, which
        // reading it has cleared): sleep until a datagram, the tick or Break
        // comes.
        int timeout = -1;
        if (m_Tick)
        {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(nextTick - Clock::now()).count();
            timeout = static_cast<int>(std::max<long long>(0, left));
        }
        if (poll(waits, 2, timeout) < 0 && errno != EINTR)
            return;
        // A wake without a break pending is left from one already spent.
        if (waits[1].revents != 0)
            DrainWake();
    }
    // The break is spent: a later Run runs.
    DrainWake();
    m_bBreak.store(false, std::memory_order_release);
}

void zeOscReceiveSocket::NoteKernelDrops(const void* message)
{
#ifdef SO_RXQ_OVFL
    msghdr* m = const_cast<msghdr*>(static_cast<const msghdr*>(message));
    if (m->msg_control == nullptr)
        return;
    for (cmsghdr* c = CMSG_FIRSTHDR(m); c != nullptr; c = CMSG_NXTHDR(m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
            c->cmsg_len >= CMSG_LEN(sizeof(uint32_t)))
        {
            uint32_t total = 0;
            std::memcpy(&total, CMSG_DATA(c), sizeof(total));
            m_KernelDrops.store(static_cast<long>(total), std::memory_order_release);
        }
#else
    (void)message;
#endif
}

void zeOscReceiveSocket::DrainWake()
{
    char bytes[16];
    while (m_Wake[0] >= 0 && read(m_Wake[0], bytes, sizeof(bytes)) > 0)
    {
    }
}

void zeOscReceiveSocket::Break()
{
    m_bBreak.store(true, std::memory_order_release);
    if (m_Wake[1] >= 0)
    {
        const char byte = 1;
        ssize_t written = write(m_Wake[1], &byte, 1);
        (void)written;
    }
}
