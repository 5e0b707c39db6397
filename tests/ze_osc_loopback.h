// UDP on the loopback address for the tests: the OSC "/zelvan" request the
// remote control reads, and the one socket the tests send from and receive
// on (requests and their replies, OSC and TUIO datagrams).
//
// A test that counts datagrams must not lose any at its own end. The socket
// asks for a receive buffer that holds a whole burst (past the system's
// limit when the process may, else up to that limit), and it reads with
// recvmsg so that it learns how many datagrams the system dropped at it
// (SO_RXQ_OVFL): a count that falls short tells "this socket dropped N" from
// "they were never sent". A test that sends a burst and counts the replies
// reads them while it sends (ReceiveWhileSending). PortUnreachables gives
// the system's count of datagrams nobody heard; ToldLost, what the senders
// told as lost to a host.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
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

// The receive buffer a test socket asks for: room for some ten thousand
// small datagrams (the system counts 1-2 KB for each, whatever its size).
// Memory is taken only by datagrams waiting in it.
constexpr int kBurstReceiveBuffer = 32 << 20;

// A UDP socket on 127.0.0.1 (or another loopback address given, in host
// byte order: all of 127/8 is this machine's): bound to a port given (or one
// the system chose), sending to 127.0.0.1 and receiving what comes to it.
class LoopbackSocket
{
public:
    explicit LoopbackSocket(int port = 0, int receiveBuffer = kBurstReceiveBuffer,
                            uint32_t address = INADDR_LOOPBACK)
    {
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_Fd < 0)
            return;
        // Asked before the bind, so that nothing comes before the buffer is
        // there. The system doubles what it is asked for (its bookkeeping).
        const int ask = receiveBuffer / 2;
        if (setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUFFORCE, &ask, sizeof(ask)) != 0)
            setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &ask, sizeof(ask));
        int given = 0;
        socklen_t size = sizeof(given);
        if (getsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &given, &size) == 0)
            m_ReceiveBuffer = given;
        const int on = 1;
        m_CountsDrops = setsockopt(m_Fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof(on)) == 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        a.sin_port = htons(static_cast<uint16_t>(port));
        m_Bound = bind(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    ~LoopbackSocket() { Release(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool Bound() const { return m_Bound; }
    // The port it is bound to; 0 when it is not.
    int Port() const
    {
        sockaddr_in a{};
        socklen_t n = sizeof(a);
        if (!m_Bound || m_Fd < 0 || getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return 0;
        return ntohs(a.sin_port);
    }
    // Closes the socket: its port is free for a device or another program.
    void Release()
    {
        if (m_Fd >= 0)
            close(m_Fd);
        m_Fd = -1;
        m_Bound = false;
    }
    // Whether a datagram waits to be read.
    bool Pending() const
    {
        pollfd p{m_Fd, POLLIN, 0};
        return m_Fd >= 0 && poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
    }
    // The receive buffer the system gave, in bytes.
    int ReceiveBuffer() const { return m_ReceiveBuffer; }
    // Takes only the datagrams sent from the port on 127.0.0.1 (its own
    // port: none at all): the system answers every other sender as it does
    // where nobody listens (port unreachable). It can be called again with
    // another port, and the socket keeps its own (a disconnect would give
    // up a port the system chose).
    bool HearOnly(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return m_Fd >= 0 && connect(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }

    // How many datagrams the system dropped at this socket since it was
    // made, its buffer full: as the last datagram read told it, or newer
    // where the system tells it without one; -1 when it tells neither.
    long Drops() const
    {
        long drops = m_CountsDrops ? m_Drops.load() : -1;
        uint32_t memory[SK_MEMINFO_VARS] = {};
        socklen_t size = sizeof(memory);
        if (m_Fd >= 0 && getsockopt(m_Fd, SOL_SOCKET, SO_MEMINFO, memory, &size) == 0 &&
            size > SK_MEMINFO_DROPS * sizeof(uint32_t))
            drops = std::max(drops, static_cast<long>(memory[SK_MEMINFO_DROPS]));
        return drops;
    }
    // For a failure message: what the socket's own drop counter says, so
    // that a reader tells datagrams lost at this end from datagrams the
    // program never sent.
    std::string DropNote() const
    {
        const long drops = Drops();
        const std::string buffer =
            " at this test's socket (receive buffer " + std::to_string(m_ReceiveBuffer) + " bytes)";
        if (drops < 0)
            return "the system does not tell what it dropped" + buffer;
        return "the system dropped " + std::to_string(drops) + " datagram(s)" + buffer +
               " before they were read";
    }

    // Whether the datagram went out (a full send buffer refuses it).
    bool SendTo(int port, const std::string& bytes) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return sendto(m_Fd, bytes.data(), bytes.size(), MSG_DONTWAIT,
                      reinterpret_cast<sockaddr*>(&a), sizeof(a)) >= 0;
    }

    // The next datagram that comes within the time into `out`; false when
    // none came.
    bool Receive(std::string& out,
                 std::chrono::milliseconds within = std::chrono::milliseconds(20000))
    {
        if (m_Fd < 0)
            return false;
        pollfd p{m_Fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long>(0, within.count()))) <= 0)
            return false;
        return ReadOne(out);
    }
    // The next datagram that comes within the time; empty when none came.
    std::string Receive(std::chrono::milliseconds within = std::chrono::milliseconds(20000))
    {
        std::string datagram;
        Receive(datagram, within);
        return datagram;
    }
    // Whether a datagram that holds the OSC text of `word` (a reply's
    // action) came within the time; any other datagrams that came first are
    // read and dropped.
    bool ReceiveReply(const std::string& word, std::chrono::milliseconds within)
    {
        std::string text;
        OscText(text, word);
        const auto end = std::chrono::steady_clock::now() + within;
        for (std::string d; ReceiveBefore(d, end);)
            if (d.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The datagrams that come within the time, until done(all so far) holds.
    std::vector<std::string>
    ReceiveUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 std::chrono::milliseconds within)
    {
        std::vector<std::string> got;
        const auto end = std::chrono::steady_clock::now() + within;
        for (std::string d; !done(got) && ReceiveBefore(d, end);)
            got.push_back(d);
        return got;
    }
    // Runs send() on a thread of its own and reads here meanwhile, so that
    // a burst of replies never has to wait whole in the buffer: the
    // datagrams that come until done(all so far) holds, or `within` has
    // passed since send() returned.
    std::vector<std::string>
    ReceiveWhileSending(const std::function<void()>& send,
                        const std::function<bool(const std::vector<std::string>&)>& done,
                        std::chrono::milliseconds within)
    {
        std::atomic<bool> sent{false};
        std::thread sender(
            [&]
            {
                send();
                sent = true;
            });
        std::vector<std::string> got;
        auto end = std::chrono::steady_clock::time_point::max();
        std::string d;
        while (!done(got))
        {
            if (end == std::chrono::steady_clock::time_point::max() && sent)
                end = std::chrono::steady_clock::now() + within;
            if (std::chrono::steady_clock::now() >= end)
                break;
            if (Receive(d, std::min(std::chrono::milliseconds(50), Left(end))))
                got.push_back(d);
        }
        sender.join();
        return got;
    }
    // Every datagram that comes until none has come for `quiet`.
    std::vector<std::string>
    ReceiveAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(100))
    {
        std::vector<std::string> got;
        for (std::string d; Receive(d, quiet);)
            got.push_back(d);
        return got;
    }
    // Reads and drops whatever waits.
    void Drain()
    {
        for (std::string d; Receive(d, std::chrono::milliseconds(0));)
        {
        }
    }

private:
    // The next datagram, if one comes before `end` (none once it passed,
    // however many wait).
    bool ReceiveBefore(std::string& out, std::chrono::steady_clock::time_point end)
    {
        return std::chrono::steady_clock::now() < end && Receive(out, Left(end));
    }
    static std::chrono::milliseconds Left(std::chrono::steady_clock::time_point end)
    {
        const auto now = std::chrono::steady_clock::now();
        if (end <= now)
            return std::chrono::milliseconds(0);
        return std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    }

    // One waiting datagram into `out`, and the system's drop count that
    // comes with it (a running total).
    bool ReadOne(std::string& out)
    {
        m_Buffer.resize(65536);
        iovec part = {m_Buffer.data(), m_Buffer.size()};
        union
        {
            cmsghdr header;
            char bytes[CMSG_SPACE(sizeof(uint32_t))];
        } control;
        msghdr m{};
        m.msg_iov = &part;
        m.msg_iovlen = 1;
        m.msg_control = control.bytes;
        m.msg_controllen = sizeof(control.bytes);
        const ssize_t n = recvmsg(m_Fd, &m, MSG_DONTWAIT);
        if (n < 0)
            return false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
                c->cmsg_len >= CMSG_LEN(sizeof(uint32_t)))
            {
                uint32_t total = 0;
                std::memcpy(&total, CMSG_DATA(c), sizeof(total));
                m_Drops = static_cast<long>(total);
            }
        out.assign(m_Buffer.data(), static_cast<size_t>(n));
        return true;
    }

    int m_Fd = -1;
    bool m_Bound = false;
    int m_ReceiveBuffer = 0;
    bool m_CountsDrops = false;
    std::atomic<long> m_Drops{0};
    std::vector<char> m_Buffer;
};

// A loopback port that was free a moment ago.
inline int FreePort()
{
    return LoopbackSocket().Port();
}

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

// The datagrams the senders' log lines tell as lost to the host (HOST:PORT),
// in the words that follow it there (" dropped " for those that could not be
// sent, " not reached: " for those the system reported lost after they
// left), in the frames and at the end (" at the end:" before the words),
// added up.
inline long ToldLost(const std::vector<std::string>& lines, const std::string& host,
                     const std::string& words)
{
    long told = 0;
    for (const std::string& line : lines)
        for (const std::string& at : {host + words, host + " at the end:" + words})
        {
            const size_t k = line.find(at);
            if (k != std::string::npos)
                told += std::atol(line.c_str() + k + at.size());
        }
    return told;
}

// The bytes that wait in the receive buffer of the UDP socket bound to the
// port (of this network namespace), as the system counts them (each datagram
// with its bookkeeping), read from its socket tables: asking does not disturb
// the socket. -1 when no socket is bound there.
inline long UdpWaitingBytes(int port)
{
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), ":%04X", port);
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"})
    {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the column names
        while (std::getline(in, line))
        {
            // "sl local_address rem_address st tx_queue:rx_queue ...": the
            // local address ends with ":PORT", the queues are hexadecimal.
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            const size_t colon = queues.find(':');
            if (local.size() > 5 && local.compare(local.size() - 5, 5, suffix) == 0 &&
                colon != std::string::npos)
                return std::strtol(queues.c_str() + colon + 1, nullptr, 16);
        }
    }
    return -1;
}

// A flood that outruns whatever reads a socket after it, and never the
// socket itself: from a thread of its own, the datagrams in turn to the port
// as fast as the socket bound there takes them in, each sent once fewer
// than `waiting` bytes wait in that socket's receive buffer. However fast or
// slow the reader, the buffer then never overflows (the system drops none of
// the flood's datagrams nor of any other sender's beside it) while the
// reader always finds the next one waiting. A test that needs the flood to
// fill a bound behind the socket runs it until it has (with a deadline),
// rather than at a rate guessed for the machine.
class SocketPacedFlood
{
public:
    SocketPacedFlood(int port, std::vector<std::string> datagrams, long waiting)
        : m_Datagrams(std::move(datagrams)),
          m_Thread(
              [this, port, waiting]
              {
                  for (size_t i = 0; !m_Stop;)
                  {
                      const long now = UdpWaitingBytes(port);
                      if (now < 0 || now >= waiting)
                      {
                          std::this_thread::sleep_for(std::chrono::microseconds(50));
                          continue;
                      }
                      if (m_Socket.SendTo(port, m_Datagrams[i % m_Datagrams.size()]))
                      {
                          m_Sent++;
                          i++;
                      }
                      else
                          std::this_thread::yield();
                  }
              })
    {
    }
    ~SocketPacedFlood() { Stop(); }
    SocketPacedFlood(const SocketPacedFlood&) = delete;
    SocketPacedFlood& operator=(const SocketPacedFlood&) = delete;

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // The datagrams sent so far.
    long Sent() const { return m_Sent; }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<long> m_Sent{0};
    LoopbackSocket m_Socket;
    std::vector<std::string> m_Datagrams;
    std::thread m_Thread;
};

} // namespace zetest
