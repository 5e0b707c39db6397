// A host on the local network that does not answer, as a tablet on the
// stage's network that went to sleep: in the test's own network namespace, a
// veth link whose near end has 10.77.0.1/24 and whose far end, up, has no
// address, so that nobody answers the system's ARP requests for 10.77.0.9.
// Datagrams sent to it wait in the system while it asks for the address (some
// seconds), then are dropped; all of it stays inside the namespace.
//
// Only a case that runs in a network namespace of its own (ZE_OWN_NET, see
// ze_test_launcher.sh) makes the link, and only where no interface but the
// loopback is there yet; elsewhere, or where the system refuses (no rights),
// Ready() is false and Why() says why, for the case to skip with.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zetest
{

class SleepingHost
{
public:
    // The host that does not answer, and the address of this end of the link.
    static constexpr const char* kAddress = "10.77.0.9";
    static constexpr const char* kLocalAddress = "10.77.0.1";

    SleepingHost()
    {
        if (std::getenv("ZE_IN_OWN_NET") == nullptr)
        {
            m_Why = "the case does not run in a network namespace of its own (ZE_OWN_NET is "
                    "empty: the build found no way to make one here)";
            return;
        }
        // The interfaces of this namespace (/proc/net is the process's own;
        // /sys/class/net may still show the namespace it was mounted in).
        std::ifstream devices("/proc/net/dev");
        std::string line;
        for (int n = 0; std::getline(devices, line); n++)
        {
            const size_t colon = line.find(':');
            if (n < 2 || colon == std::string::npos)
                continue;
            const size_t start = line.find_first_not_of(' ');
            const std::string name = line.substr(start, colon - start);
            if (name != "lo")
            {
                m_Why =
                    "the network namespace holds " + name + " already: it is not the case's own";
                return;
            }
        }
        const std::string ip = "PATH=\"$PATH:/usr/sbin:/sbin\" ip ";
        const std::string made = Run(ip + "link add zesleep0 type veth peer name zesleep1 && " +
                                     ip + "addr add " + kLocalAddress + "/24 dev zesleep0 && " +
                                     ip + "link set zesleep0 up && " + ip + "link set zesleep1 up");
        if (!m_Ok)
            m_Why = "cannot make the link to a host that does not answer: " + made;
    }

    bool Ready() const { return m_Why.empty(); }
    const std::string& Why() const { return m_Why; }

private:
    // Runs the shell command; its output, and m_Ok whether it succeeded.
    std::string Run(const std::string& command)
    {
        std::string out;
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr)
        {
            m_Ok = false;
            return "no shell";
        }
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
            out.append(buffer, n);
        m_Ok = pclose(pipe) == 0;
        return out;
    }

    bool m_Ok = false;
    std::string m_Why;
};

} // namespace zetest
