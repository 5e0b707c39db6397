#include "zeOscTransmitSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// What the system says when it cannot take a datagram now but may later.
bool NotNow(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS;
}

// The system's answer to an earlier datagram, pending on the socket: the
// errors it gives for an ICMP report (with IP_RECVERR every report is left
// pending, not only those of a port nobody listens on).
bool Answered(int error)
{
    switch (error)
    {
        case ECONNREFUSED:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case EHOSTDOWN:
        case ENONET:
        case ENOPROTOOPT:
        case EOPNOTSUPP:
        case EPROTO:
        case EMSGSIZE:
            return true;
        default:
            return false;
    }
}

const std::size_t Header = sizeof(uint32_t);
const std::size_t FirstRoom = 64 * 1024;

} // namespace

zeOscTransmitSocket::zeOscTransmitSocket(unsigned long address, int port, std::size_t room)
    : m_Bound(room)
{
    m_To.sin_family = AF_INET;
    m_To.sin_addr.s_addr = htonl(static_cast<uint32_t>(address));
    m_To.sin_port = htons(static_cast<uint16_t>(port));
    m_Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Fd < 0)
        throw std::runtime_error(std::strerror(errno));
    // The system reports the datagrams it took and dropped later (see
    // ReadErrors); where it refuses, they are lost untold, as before.
    const int on = 1;
    ::setsockopt(m_Fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    m_bConnected = ::connect(m_Fd, reinterpret_cast<const sockaddr*>(&m_To), sizeof m_To) == 0;
    if (!m_bConnected)
        m_ConnectError = errno;
}

zeOscTransmitSocket::~zeOscTransmitSocket()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_bStop = true;
    }
    m_Wake.notify_all();
    if (m_StopFd >= 0)
    {
        const uint64_t one = 1;
        ssize_t n = -1;
        do
            n = ::write(m_StopFd, &one, sizeof one);
        while (n < 0 && errno == EINTR);
    }
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_StopFd >= 0)
        ::close(m_StopFd);
    ::close(m_Fd);
}

bool zeOscTransmitSocket::Send(const char* data, std::size_t size)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Waiting == 0)
    {
        iovec part = {const_cast<char*>(data), size};
        const int error = SendPastAnswers(&part, 1, size);
        if (error == 0)
            return true;
        if (!NotNow(error))
        {
            Count(error);
            return false;
        }
    }
    if (!Put(data, size))
    {
        Count(EAGAIN);
        return false;
    }
    if (!m_Thread.joinable())
    {
        try
        {
            if (m_StopFd < 0)
                m_StopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (m_StopFd < 0)
                throw std::system_error(errno, std::generic_category());
            m_Thread = std::thread(&zeOscTransmitSocket::Run, this);
        }
        catch (const std::exception&)
        {
            // No thread to empty the room: what waits cannot go.
            Count(EAGAIN, m_Waiting);
            Empty();
            return false;
        }
    }
    if (m_Waiting == 1)
        m_Wake.notify_one();
    return true;
}

int zeOscTransmitSocket::SendOnce(const iovec* parts, int count, std::size_t)
{
    msghdr message = {};
    if (!m_bConnected)
    {
        message.msg_name = &m_To;
        message.msg_namelen = sizeof m_To;
    }
    message.msg_iov = const_cast<iovec*>(parts);
    message.msg_iovlen = static_cast<std::size_t>(count);
    ssize_t n = -1;
    do
        n = ::sendmsg(m_Fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno;
    Left();
    return 0;
}

int zeOscTransmitSocket::SendPastAnswers(const iovec* parts, int count, std::size_t size)
{
    // Refused for an answer, the datagram did not go: it is sent again, and
    // again while the refusals come with reports read meanwhile (the system
    // answers a host that did not answer for each datagram it held, one
    // report after the other, each leaving its error pending anew). A
    // refusal with no report read since the send before is sent again once
    // more: the system queues its report first and leaves the error pending
    // after, so a report read between the two leaves its error pending with
    // no report behind it, and the refused send took that error. Two such
    // refusals in a row are the send's own error. Every other time takes at
    // least one report, of datagrams that left before: the sends end.
    int error = SendOnce(parts, count, size);
    bool noneBefore = false;
    while (Answered(error))
    {
        const bool none = ReadErrors() == 0;
        if (none && noneBefore)
            break;
        noneBefore = none;
        error = SendOnce(parts, count, size);
    }
    return error;
}

void zeOscTransmitSocket::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // The lock is let go every few datagrams, so that a send from the frames
    // waits for a few system calls at most while the room empties.
    int sent = 0;
    while (!m_bStop)
    {
        if (m_Waiting == 0)
        {
            m_Emptied.notify_all();
            m_Wake.wait(lock, [this] { return m_bStop || m_Waiting > 0; });
            continue;
        }
        iovec parts[2];
        int count = 0;
        const std::size_t size = Front(parts, count);
        const int error = SendPastAnswers(parts, count, size);
        if (error == 0 || !NotNow(error))
        {
            if (error != 0)
                Count(error);
            Pop(size);
            if (++sent % 16 == 0)
            {
                lock.unlock();
                std::this_thread::yield();
                lock.lock();
            }
            continue;
        }
        // The system takes nothing now: wait until it takes a datagram again
        // (or has a buffer free), or until the owner stops the thread.
        lock.unlock();
        pollfd fds[2] = {{m_StopFd, POLLIN, 0}, {m_Fd, POLLOUT, 0}};
        const int ready = ::poll(fds, error == ENOBUFS ? 1 : 2, error == ENOBUFS ? 10 : 200);
        lock.lock();
        // The system's reports wake the poll at once until they are read.
        if (ready > 0 && (fds[1].revents & POLLERR) != 0)
            ReadErrors();
    }
    m_Emptied.notify_all();
}

bool zeOscTransmitSocket::Drain(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Emptied.wait_until(lock, until, [this] { return m_Waiting == 0 || m_bStop; }) &&
           m_Waiting == 0;
}

long zeOscTransmitSocket::Waiting() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Waiting;
}

bool zeOscTransmitSocket::Put(const char* data, std::size_t size)
{
    const std::size_t need = Header + size;
    if (m_Used + need > m_Bound)
        return false;
    if (m_Used + need > m_Room.size())
    {
        std::size_t grown = std::max(m_Room.size() * 2, FirstRoom);
        while (grown < m_Used + need)
            grown *= 2;
        std::vector<char> room(std::min(grown, m_Bound));
        CopyOut(m_Head, room.data(), m_Used);
        m_Room.swap(room);
        m_Head = 0;
    }
    const std::size_t tail = (m_Head + m_Used) % m_Room.size();
    const uint32_t header = static_cast<uint32_t>(size);
    Copy(tail, reinterpret_cast<const char*>(&header), Header);
    Copy((tail + Header) % m_Room.size(), data, size);
    m_Used += need;
    m_Waiting++;
    return true;
}

std::size_t zeOscTransmitSocket::Front(iovec parts[2], int& count) const
{
    uint32_t header = 0;
    CopyOut(m_Head, reinterpret_cast<char*>(&header), Header);
    const std::size_t size = header;
    const std::size_t at = (m_Head + Header) % m_Room.size();
    const std::size_t first = std::min(size, m_Room.size() - at);
    char* room = const_cast<char*>(m_Room.data());
    parts[0] = {room + at, first};
    parts[1] = {room, size - first};
    count = size > first ? 2 : 1;
    return size;
}

void zeOscTransmitSocket::Pop(std::size_t size)
{
    m_Head = (m_Head + Header + size) % m_Room.size();
    m_Used -= Header + size;
    if (--m_Waiting == 0)
        Empty();
}

void zeOscTransmitSocket::Empty()
{
    m_Head = 0;
    m_Used = 0;
    m_Waiting = 0;
}

void zeOscTransmitSocket::Copy(std::size_t at, const char* from, std::size_t size)
{
    const std::size_t first = std::min(size, m_Room.size() - at);
    std::memcpy(m_Room.data() + at, from, first);
    if (size > first)
        std::memcpy(m_Room.data(), from + first, size - first);
}

void zeOscTransmitSocket::CopyOut(std::size_t at, char* to, std::size_t size) const
{
    if (size == 0)
        return;
    const std::size_t first = std::min(size, m_Room.size() - at);
    std::memcpy(to, m_Room.data() + at, first);
    if (size > first)
        std::memcpy(to + first, m_Room.data(), size - first);
}

void zeOscTransmitSocket::Count(int error, long count)
{
    // Refused without a report: nobody listens, no fault to count.
    if (error == ECONNREFUSED)
        Refused();
    else
        m_Unsent.Count(error, count);
}

void zeOscTransmitSocket::Refused()
{
    m_Absence.Refused();
}

void zeOscTransmitSocket::Left()
{
    if (m_Absence.Lasts())
        m_Absence.Left(std::chrono::steady_clock::now());
}

void zeOscTransmitSocket::Tally::Count(int error, long count)
{
    if (count <= 0)
        return;
    for (int i = 0; i < kinds; i++)
        if (dropped[i].error == error)
        {
            dropped[i].count += count;
            return;
        }
    if (kinds < Reasons)
        dropped[kinds++] = {error, count};
    else
        dropped[Reasons - 1].count += count;
}

long zeOscTransmitSocket::Tally::Total() const
{
    long total = 0;
    for (int i = 0; i < kinds; i++)
        total += dropped[i].count;
    return total;
}

long zeOscTransmitSocket::Tally::Take(bool now, std::string& why)
{
    const long total = Total();
    if (total == 0 || !gate.Due(now))
        return 0;
    why.clear();
    if (kinds == 1)
        why = Reason(dropped[0].error);
    else
        for (int i = 0; i < kinds; i++)
            why += (i > 0 ? "; " : "") + std::to_string(dropped[i].count) + ": " +
                   Reason(dropped[i].error);
    kinds = 0;
    return total;
}

long zeOscTransmitSocket::Unsent() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Unsent.Total();
}

long zeOscTransmitSocket::TakeUnsent(bool now, std::string& why)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (now && m_Waiting > 0)
    {
        Count(LeftAtEnd, m_Waiting);
        Empty();
    }
    return m_Unsent.Take(now, why);
}

long zeOscTransmitSocket::ReadErrors()
{
    long reports = 0;
    for (;;)
    {
        union
        {
            cmsghdr header;
            char bytes[256];
        } control;
        msghdr message = {};
        message.msg_control = control.bytes;
        message.msg_controllen = sizeof control.bytes;
        ssize_t n = -1;
        do
            n = ::recvmsg(m_Fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return reports;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
        {
            if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR ||
                c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err)))
                continue;
            sock_extended_err report;
            std::memcpy(&report, CMSG_DATA(c), sizeof report);
            // A report of local origin is a send that failed, counted when it
            // did; one of ICMP origin, a datagram that left and was dropped
            // (nobody listening on the port is no fault, see Refused).
            if (report.ee_origin == SO_EE_ORIGIN_ICMP)
            {
                if (report.ee_errno == ECONNREFUSED)
                    Refused();
                else
                    m_Unreached.Count(static_cast<int>(report.ee_errno), 1);
                reports++;
            }
        }
    }
}

long zeOscTransmitSocket::TakeUnreached(bool now, std::string& why)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    ReadErrors();
    return m_Unreached.Take(now, why);
}

std::vector<zeOscTransmitSocket::Told> zeOscTransmitSocket::TakeTold(bool now)
{
    std::vector<Told> told;
    const std::string end = now ? " at the end:" : "";
    std::string why;
    if (const long unsent = TakeUnsent(now, why))
        told.push_back({end + " dropped " + std::to_string(unsent) +
                            " datagram(s) that could not be sent (" + why + ")",
                        true});
    if (const long unreached = TakeUnreached(now, why))
        told.push_back({end + " not reached: " + std::to_string(unreached) +
                            " datagram(s) sent to it were lost after they left (" + why +
                            "; the system does not report every loss)",
                        true});
    // TakeUnreached has just read every report that came, so that the
    // sending since the last refusal is judged by what the system answered,
    // however long the frames took since the last telling.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Absence.Over();
    if (m_Absence.Tell())
    {
        told.push_back({now ? " at the end: nobody listens there; what was sent to it lately was "
                              "lost"
                            : ": nobody listens there (yet); what is sent to it is lost until "
                              "someone does",
                        false});
    }
    return told;
}

std::string zeOscTransmitSocket::Reason(int error)
{
    switch (error)
    {
        case LeftAtEnd:
            return "they still waited for the host at the end: it took them more slowly than "
                   "they came";
        case EAGAIN:
            return "the system's send buffer is full, and so is the sender's room for the host: "
                   "the datagrams before them still wait to leave, as they do while a host on "
                   "the local network does not answer or a slow link takes them";
        case ENOBUFS:
            return "the system had no buffer free for them";
        case EHOSTUNREACH:
            return "the host cannot be reached: no route to it, or it did not answer on the local "
                   "network";
        case ENETUNREACH:
            return "no network reaches the host";
        case ECONNREFUSED:
            return "nobody listens on the host's port";
        default:
            return std::strerror(error);
    }
}
