// A host at the far end of a link of the test's own: in the test's own
// network namespace, a veth link whose near end has 10.93.0.1/24 and whose
// far end, 10.93.0.2, lies in a second namespace made for it, where a socket
// bound to it reads everything that comes. The far namespace lives as long
// as the host; the link goes with it.
//
// SlowHost: a host that is alive but on a slow link, as a tablet on a busy
// wireless network: the near end sends through a token bucket of the given
// rate (tc tbf, a 32 KB burst and 20 MB of queue, so the link delays but does
// not drop).
//
// FarHost with an unknown hardware address: a host on the local network that
// can be switched off for a while and on again (Away), as a tablet on the
// stage's network: this end asks for its hardware address as for any host,
// and nothing tells it when the host goes.
//
// Like SleepingHost, only a case that runs in a network namespace of its own
// (ZE_OWN_NET) makes the link, and only where no interface but the loopback
// is there yet; elsewhere, or where the system refuses, Ready() is false and
// Why() says why, for the case to skip with.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ze_own_net.h"

namespace zetest
{

// Reads every datagram that comes to a socket, on a thread of its own, into
// a list, so that a burst never waits in the socket's buffer for the test.
// Takes the socket.
class DatagramReader
{
public:
    explicit DatagramReader(int fd) : m_Fd(fd)
    {
        if (m_Fd >= 0)
            m_Thread = std::thread([this] { Run(); });
    }
    ~DatagramReader()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    DatagramReader(const DatagramReader&) = delete;
    DatagramReader& operator=(const DatagramReader&) = delete;

    int Port() const
    {
        sockaddr_in a = {};
        socklen_t n = sizeof a;
        return ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &n) == 0 ? ntohs(a.sin_port)
                                                                             : 0;
    }
    size_t Count() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Got.size();
    }
    std::vector<std::string> Got() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Got;
    }
    // Waits until at least n datagrams came, or the time passed.
    bool WaitFor(size_t n, std::chrono::steady_clock::duration within) const
    {
        const auto end = std::chrono::steady_clock::now() + within;
        while (Count() < n && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Count() >= n;
    }
    // Waits until nothing came for the quiet time (or the time passed).
    void WaitQuiet(std::chrono::milliseconds quiet,
                   std::chrono::steady_clock::duration within) const
    {
        const auto end = std::chrono::steady_clock::now() + within;
        size_t last = Count();
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end &&
               std::chrono::steady_clock::now() - since < quiet)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (Count() != last)
            {
                last = Count();
                since = std::chrono::steady_clock::now();
            }
        }
    }

    // A UDP socket bound to the address (dotted) on an ephemeral port, with a
    // receive buffer of 32 MB (forced where the system lets it); -1 when none.
    static int Bind(const char* address)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        const int size = 32 * 1024 * 1024;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        if (::inet_pton(AF_INET, address, &a.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    void Run()
    {
        std::vector<char> buffer(65536);
        while (!m_bStop)
        {
            pollfd p = {m_Fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            for (;;)
            {
                const ssize_t n = ::recv(m_Fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (n < 0)
                    break;
                std::lock_guard<std::mutex> hold(m_Lock);
                m_Got.emplace_back(buffer.data(), static_cast<size_t>(n));
            }
        }
    }

    int m_Fd;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Got;
    std::thread m_Thread;
};

// Keeps the threads of the process (pid; 0: the calling thread), and those
// they start from now on, on the processor the caller runs on. Datagrams that
// two processors hand to the test's link at once can overtake each other in
// the system's queues for each processor, which no cable does: a sender kept
// on one processor sends them as a network device would. Whether it could.
inline bool KeepOnOneProcessor(pid_t pid)
{
    const int cpu = ::sched_getcpu();
    if (cpu < 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (pid == 0)
        return ::sched_setaffinity(0, sizeof one, &one) == 0;
    bool all = true;
    DIR* tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (tasks == nullptr)
        return false;
    while (const dirent* task = ::readdir(tasks))
        if (task->d_name[0] != '.')
            all = ::sched_setaffinity(std::atoi(task->d_name), sizeof one, &one) == 0 && all;
    ::closedir(tasks);
    return all;
}

class FarHost
{
public:
    static constexpr const char* kAddress = "10.93.0.2";
    static constexpr const char* kLocalAddress = "10.93.0.1";
    static constexpr const char* kHardwareAddress = "02:00:0a:5d:00:02";

    // rate: as tc says it ("1mbit", "64kbit") for a slow link; empty for a
    // link at full speed. known: this end knows the far end's hardware
    // address from the start and for good; else it asks for it, and checks
    // it again soon after it last heard from the host (see below).
    FarHost(const std::string& rate, bool known)
    {
        m_Why = NotOwnNetworkNamespace();
        if (!m_Why.empty())
            return;
        // The case's threads (its senders among them) and the reader, for a
        // slow link, whose cases count on the order.
        if (!rate.empty() && !KeepOnOneProcessor(0))
        {
            m_Why = "cannot keep the case on one processor";
            return;
        }
        const std::string path = "PATH=\"$PATH:/usr/sbin:/sbin\" ";
        const std::string ip = path + "ip ";
        // Only the case's datagrams go through the link. The system's own
        // (IPv6's address checks, router solicitations and reports, sent
        // from timers on any processor in the first seconds after the link
        // is up) would take the case's datagrams queued behind them out
        // onto the link from that processor, where they can overtake the
        // ones before them. Links made from now on in the case's namespace
        // have no IPv6 (where the system has it at all).
        std::string out = Run("f=/proc/sys/net/ipv6/conf/default/disable_ipv6; "
                              "[ ! -e $f ] || echo 1 >$f");
        if (!m_Ok)
        {
            m_Why = "cannot keep IPv6 off the link: " + out;
            return;
        }
        out = Run(ip + "link add zeslow0 type veth peer name zeslow1 address " + kHardwareAddress +
                  " && " + ip + "addr add " + kLocalAddress + "/24 dev zeslow0 && " + ip +
                  "link set zeslow0 up");
        // The far end's hardware address is known from the start: datagrams
        // sent while the system first asked for it would wait in its own
        // queue and, once answered, could be overtaken by the next ones.
        if (m_Ok && known)
            out = Run(ip + "neigh replace " + kAddress + " lladdr " + kHardwareAddress +
                      " dev zeslow0 nud permanent");
        // Asked for, the address holds for a second after the host last
        // answered (usually 15 to 45 s), is checked a second after it was
        // used past that (usually 5 s), and each question waits a quarter
        // second for the answer (usually one): so that the system, which
        // sends to the address it holds without a word while it checks it,
        // asks for it in vain within the first seconds of the host's
        // absence, as it would within the first half minute or so.
        if (m_Ok && !known)
        {
            const std::string neigh = "/proc/sys/net/ipv4/neigh/zeslow0/";
            out = Run("echo 1000 >" + neigh + "base_reachable_time_ms && echo 1 >" + neigh +
                      "delay_first_probe_time && echo 250 >" + neigh + "retrans_time_ms");
        }
        if (m_Ok && !rate.empty())
            out = Run(path + "tc qdisc add dev zeslow0 root tbf rate " + rate +
                      " burst 32kb limit 20mb");
        if (!m_Ok)
        {
            m_Why = "cannot make the link: " + out;
            return;
        }
        // The far end's namespace: a thread of this process moves into a new
        // one (a namespace of a thread's own), the link's far end is moved
        // there, and the thread binds the reader's socket in it. The
        // namespace is kept open for Away.
        std::promise<long> made;
        std::promise<void> linked;
        std::promise<int> bound;
        std::thread far(
            [&]
            {
                if (::unshare(CLONE_NEWNET) != 0)
                {
                    made.set_value(-1);
                    return;
                }
                m_Namespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
                made.set_value(static_cast<long>(::syscall(SYS_gettid)));
                linked.get_future().wait();
                bound.set_value(DatagramReader::Bind(kAddress));
            });
        const long tid = made.get_future().get();
        if (tid < 0 || m_Namespace < 0)
        {
            linked.set_value();
            far.join();
            m_Why = "cannot make a second network namespace";
            return;
        }
        m_Enter = path + "nsenter --net=/proc/" + std::to_string(::getpid()) + "/fd/" +
                  std::to_string(m_Namespace) + " ";
        out = Run(ip + "link set zeslow1 netns " + std::to_string(tid) + " && " + m_Enter +
                  "ip link set lo up && " + m_Enter + "ip addr add " + kAddress +
                  "/24 dev zeslow1 && " + m_Enter + "ip link set zeslow1 up");
        linked.set_value();
        const int fd = bound.get_future().get();
        far.join();
        if (!m_Ok || fd < 0)
        {
            if (fd >= 0)
                ::close(fd);
            m_Why = "cannot set up the far end of the link: " + out;
            return;
        }
        // The link carries datagrams once the system has seen both ends up
        // (some time after they are): one sent before that is dropped.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((out = Run(ip + "-o link show dev zeslow0")).find(" state UP ") ==
                   std::string::npos &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (out.find(" state UP ") == std::string::npos)
        {
            ::close(fd);
            m_Why = "the link did not come up: " + out;
            return;
        }
        m_pReader.reset(new DatagramReader(fd));
    }
    ~FarHost()
    {
        m_pReader.reset();
        if (m_Namespace >= 0)
            ::close(m_Namespace);
    }
    FarHost(const FarHost&) = delete;
    FarHost& operator=(const FarHost&) = delete;

    bool Ready() const { return m_Why.empty(); }
    const std::string& Why() const { return m_Why; }
    // What the far host read.
    DatagramReader& Reader() { return *m_pReader; }
    int Port() const { return m_pReader->Port(); }

    // Switches the host off, as far as the network sees: its address is
    // taken away (it answers nothing for it, and what comes for it is dropped
    // without a word; the reader's socket stays), or given back. What the
    // system said, empty when it did it.
    std::string Away(bool away)
    {
        const std::string out =
            Run(m_Enter + "ip addr " + (away ? "del " : "add ") + kAddress + "/24 dev zeslow1");
        return m_Ok ? "" : out.empty() ? "failed" : out;
    }

private:
    // Runs the shell command; its output, and m_Ok whether it succeeded.
    std::string Run(const std::string& command) { return RunShell(command, m_Ok); }

    bool m_Ok = false;
    std::string m_Why;
    int m_Namespace = -1;
    // The command's start that runs what follows in the far namespace.
    std::string m_Enter;
    std::unique_ptr<DatagramReader> m_pReader;
};

class SlowHost : public FarHost
{
public:
    // rate: as tc says it ("1mbit", "64kbit").
    explicit SlowHost(const std::string& rate) : FarHost(rate, true) {}
};

} // namespace zetest
