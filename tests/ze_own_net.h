// For the cases that make network links of their own: whether a case runs in
// a network namespace of its own (ZE_OWN_NET, see ze_test_launcher.sh) that
// holds no interface but the loopback yet, and the shell that makes them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zetest
{

// Empty when it does; else why not, for the case to skip with.
inline std::string NotOwnNetworkNamespace()
{
    if (std::getenv("ZE_IN_OWN_NET") == nullptr)
        return "the case does not run in a network namespace of its own (ZE_OWN_NET is "
               "empty: the build found no way to make one here)";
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
            return "the network namespace holds " + name + " already: it is not the case's own";
    }
    return "";
}

// Runs the shell command; its output (and its errors), and ok whether it
// succeeded.
inline std::string RunShell(const std::string& command, bool& ok)
{
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        ok = false;
        return "no shell";
    }
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        out.append(buffer, n);
    ok = pclose(pipe) == 0;
    return out;
}

} // namespace zetest
