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

#include "ze_own_net.h"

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
        m_Why = NotOwnNetworkNamespace();
        if (!m_Why.empty())
            return;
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
    std::string Run(const std::string& command) { return RunShell(command, m_Ok); }

    bool m_Ok = false;
    std::string m_Why;
};

} // namespace zetest
