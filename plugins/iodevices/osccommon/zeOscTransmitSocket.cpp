#include "zeOscTransmitSocket.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

zeOscTransmitSocket::zeOscTransmitSocket(unsigned long address, int port)
{
    m_To.sin_family = AF_INET;
    m_To.sin_addr.s_addr = htonl(static_cast<uint32_t>(address));
    m_To.sin_port = htons(static_cast<uint16_t>(port));
    m_Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Fd < 0)
        throw std::runtime_error(std::strerror(errno));
    m_bConnected = ::connect(m_Fd, reinterpret_cast<const sockaddr*>(&m_To), sizeof m_To) == 0;
    if (!m_bConnected)
        m_ConnectError = errno;
}

zeOscTransmitSocket::~zeOscTransmitSocket()
{
    ::close(m_Fd);
}

bool zeOscTransmitSocket::Send(const char* data, std::size_t size)
{
    int error = SendOnce(data, size);
    if (error == ECONNREFUSED || error == EHOSTUNREACH || error == ENETUNREACH)
        error = SendOnce(data, size);
    if (error != 0)
        Count(error);
    return error == 0;
}

int zeOscTransmitSocket::SendOnce(const char* data, std::size_t size)
{
    ssize_t n = -1;
    do
    {
        n = m_bConnected ? ::send(m_Fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                         : ::sendto(m_Fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&m_To), sizeof m_To);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? errno : 0;
}

void zeOscTransmitSocket::Count(int error)
{
    for (int i = 0; i < m_Kinds; i++)
        if (m_Dropped[i].error == error)
        {
            m_Dropped[i].count++;
            return;
        }
    if (m_Kinds < Reasons)
        m_Dropped[m_Kinds++] = {error, 1};
    else
        m_Dropped[Reasons - 1].count++;
}

long zeOscTransmitSocket::Unsent() const
{
    long unsent = 0;
    for (int i = 0; i < m_Kinds; i++)
        unsent += m_Dropped[i].count;
    return unsent;
}

long zeOscTransmitSocket::TakeUnsent(bool now, std::string& why)
{
    const long unsent = Unsent();
    if (unsent == 0 || !m_Gate.Due(now))
        return 0;
    why.clear();
    if (m_Kinds == 1)
        why = Reason(m_Dropped[0].error);
    else
        for (int i = 0; i < m_Kinds; i++)
            why += (i > 0 ? "; " : "") + std::to_string(m_Dropped[i].count) + ": " +
                   Reason(m_Dropped[i].error);
    m_Kinds = 0;
    return unsent;
}

std::string zeOscTransmitSocket::Reason(int error)
{
    switch (error)
    {
        case EAGAIN:
            return "the system's send buffer is full: the datagrams before them still wait to "
                   "leave, as they do while a host on the local network does not answer";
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
