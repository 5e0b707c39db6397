// Remote-control requests over UDP on the loopback address: the OSC
// "/zelvan" request the remote control reads, a socket that sends them and
// reads the replies, and the system's count of datagrams nobody heard.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zetest
{

// An OSC text: its bytes, a NUL and zeros up to a multiple of four.
inline void OscText(std::string& out, const std::string& text)
{
    out += text;
    out.append(4 - text.size() % 4, '\0');
}

// A "/zelvan" request whose arguments are all texts.
inline std::string ZelvanRequest(const std::vector<std::string>& words)
{
    std::string packet;
    OscText(packet, "/zelvan");
    OscText(packet, "," + std::string(words.size(), 's'));
    for (const std::string& word : words)
        OscText(packet, word);
    return packet;
}

// A UDP socket on 127.0.0.1: bound to a port given (or one the system
// chose), sending to another.
class LoopbackSocket
{
public:
    explicit LoopbackSocket(int port = 0)
    {
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        m_Bound = m_Fd >= 0 && bind(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    ~LoopbackSocket()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool Bound() const { return m_Bound; }
    int Port() const
    {
        sockaddr_in a{};
        socklen_t n = sizeof(a);
        if (m_Fd < 0 || getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return 0;
        return ntohs(a.sin_port);
    }
    // Whether the datagram went out (a full send buffer refuses it).
    bool SendTo(int port, const std::string& bytes) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return sendto(m_Fd, bytes.data(), bytes.size(), MSG_DONTWAIT,
                      reinterpret_cast<sockaddr*>(&a), sizeof(a)) > 0;
    }
    // Whether a datagram that begins with the OSC text of `word` as its
    // first argument came within the time; any other datagrams that came
    // first are read and dropped.
    bool ReceiveReply(const std::string& word, std::chrono::milliseconds within)
    {
        std::string address;
        OscText(address, word);
        const auto end = std::chrono::steady_clock::now() + within;
        std::vector<char> buffer(65536);
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{m_Fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                return false;
            const ssize_t n = recv(m_Fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0 && std::string(buffer.data(), static_cast<size_t>(n)).find(address) !=
                             std::string::npos)
                return true;
        }
    }
    // The next datagram that comes within the time; empty when none came.
    std::string Receive(std::chrono::milliseconds within)
    {
        std::vector<char> buffer(65536);
        pollfd p{m_Fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(within.count())) <= 0)
            return std::string();
        const ssize_t n = recv(m_Fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
    }
    // The datagrams that come within the time, until done(all so far) holds.
    std::vector<std::string>
    ReceiveUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 std::chrono::seconds within)
    {
        std::vector<std::string> got;
        const auto end = std::chrono::steady_clock::now() + within;
        std::vector<char> buffer(65536);
        while (!done(got))
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{m_Fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            const ssize_t n = recv(m_Fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0)
                got.emplace_back(buffer.data(), static_cast<size_t>(n));
        }
        return got;
    }
    // Reads and drops whatever waits.
    void Drain()
    {
        std::vector<char> buffer(65536);
        while (recv(m_Fd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0)
        {
        }
    }

private:
    int m_Fd = -1;
    bool m_Bound = false;
};

// The port-unreachable answers the system (of this network namespace) has
// taken in so far, from /proc/net/snmp; -1 when it does not tell. A datagram
// sent to a port nobody listens on adds one.
inline long PortUnreachables()
{
    std::ifstream snmp("/proc/net/snmp");
    std::string names;
    std::string values;
    while (std::getline(snmp, names) && std::getline(snmp, values))
    {
        if (names.rfind("Icmp:", 0) != 0)
            continue;
        std::istringstream n(names);
        std::istringstream v(values);
        std::string name;
        std::string value;
        while (n >> name && v >> value)
            if (name == "InDestUnreachs")
                return std::atol(value.c_str());
    }
    return -1;
}

} // namespace zetest
