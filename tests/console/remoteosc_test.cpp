// The remote API end to end: a console with the real OSC receiver and sender
// plug-ins of the run tree on ephemeral loopback ports, an independent OSC
// tool (liblo's oscsend) sending a request and another (oscdump) capturing
// the replies the sender transmits.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "console/zeConsole.h"
#include "resources/zeDataManager.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"
#include "ze_wait.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

// A UDP port of the loopback address that is free right now.
int FreeUdpPort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool ToolAvailable(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// oscdump on a port, writing what it receives to a file; stopped (by its
// own process id) when the object goes.
class Dump
{
public:
    Dump(int port, const std::string& file)
    {
        m_Pid = fork();
        if (m_Pid == 0)
        {
            // Gone with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (freopen(file.c_str(), "w", stdout) == nullptr)
                _exit(127);
            execlp("oscdump", "oscdump", "-L", std::to_string(port).c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Dump()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }

private:
    pid_t m_Pid = -1;
};

// Whether some socket of this machine is bound to the UDP port, as the
// kernel's socket tables tell it (asking does not disturb the socket).
bool UdpPortBound(int port)
{
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), ":%04X", port);
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"})
    {
        std::istringstream lines(ReadFile(table));
        std::string line;
        std::getline(lines, line); // the column names
        while (std::getline(lines, line))
        {
            // "sl local_address ...": the local address ends with ":PORT".
            std::istringstream fields(line);
            std::string slot, local;
            fields >> slot >> local;
            if (local.size() > 5 && local.compare(local.size() - 5, 5, suffix) == 0)
                return true;
        }
    }
    return false;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

} // namespace

TEST(RemoteOsc, ConsoleGetOverUdpIsAnsweredWithTheDescription)
{
    if (!ToolAvailable("oscsend") || !ToolAvailable("oscdump"))
        GTEST_SKIP() << "liblo-tools (oscsend, oscdump) not installed";

    TempDataFolder project;
    TempDir modules;
    fs::create_directories(modules.path() / "iodevices");
    for (const char* name : {"oscreceiver", "oscsender"})
        fs::copy_file(std::string(ZE_TEST_RUN_DIR) + "/plugins/iodevices/" + name + ".so",
                      modules.path() / "iodevices" / (std::string(name) + ".so"));
    const zeText0 savedModules = zeDataManager::GetModulesDir();
    zeDataManager::GetModulesDir() = modules.str().c_str();

    const int in = FreeUdpPort();
    const int out = FreeUdpPort();
    ASSERT_GT(in, 0);
    ASSERT_GT(out, 0);
    ASSERT_NE(in, out);
    project.WriteConfig(
        "zelvanapioscin",
        ConfigFile("oscreceiver",
                   Param("hosts", "TEXT", Val({"127.0.0.1"})) +
                       Param("port", "NUM", "<VAL>" + D(std::to_string(in), "INT") + "</VAL>") +
                       Param("process_zelvan_api", "NUM", "<VAL>" + D("1", "INT") + "</VAL>")));
    project.WriteConfig(
        "zelvanapioscout",
        ConfigFile("oscsender",
                   Param("hosts", "TEXT",
                         "<VAL>" + D("127.0.0.1") + D(std::to_string(out), "INT") + "</VAL>") +
                       Param("port", "NUM", "<VAL>" + D(std::to_string(out), "INT") + "</VAL>") +
                       Param("send_zelvan_api", "NUM", "<VAL>" + D("1", "INT") + "</VAL>")));
    const std::string zel = project.data + "/project.zel";
    WriteFile(zel, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                   "<ZECONFIG majorversion=\"2\" minorversion=\"7\">"
                   "<DEFINITION name=\"console\" class=\"zeConsole\" /><UPDATE /><CONFIGPARAMS>" +
                       Param("devices", "ZELVANOBJECT",
                             "<VAL>" + D("oscreceiver") + D("zelvanapioscin") +
                                 D("zelvanapioscin") + "</VAL><VAL>" + D("oscsender") +
                                 D("zelvanapioscout") + D("zelvanapioscout") + "</VAL>") +
                       "</CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n");

    const std::string dumped = (project.dir.path() / "dump.txt").string();
    {
        Dump dump(out, dumped);
        // oscdump listens before anything is sent to it.
        ASSERT_TRUE(WaitUntil([&] { return UdpPortBound(out); })) << "oscdump is not listening";

        zeConsole console;
        ASSERT_TRUE(console.Init("", project.data.c_str(), zel.c_str(), nullptr, nullptr,
                                 RENDERMANAGER_MODE_NORMAL, 320, 240, 320, 240, nullptr, nullptr));
        // Frames until the output holds `n` descriptions.
        auto framesUntil = [&](int n)
        {
            return WaitUntil(
                [&]
                {
                    console.Interaction();
                    console.Update();
                    return Count(ReadFile(dumped), "\"consoleget\"") >= n;
                },
                kWaitDeadline, std::chrono::milliseconds(20));
        };
        // The description the console publishes once it has started.
        ASSERT_TRUE(framesUntil(1)) << ReadFile(dumped);

        const std::string send =
            "oscsend 127.0.0.1 " + std::to_string(in) + " /zelvan s consoleget";
        ASSERT_EQ(std::system(send.c_str()), 0);
        ASSERT_TRUE(framesUntil(2)) << ReadFile(dumped);
        console.Finish();
    }
    zeDataManager::GetModulesDir() = savedModules;
    TakeLog();

    // oscdump: address, type tags, then each argument quoted.
    const std::string text = ReadFile(dumped);
    const size_t line = text.rfind("/zelvan sss \"consoleget\" \"__console__\" \"{'datapath': '");
    ASSERT_NE(line, std::string::npos) << text;
    const std::string reply = text.substr(line, text.find('\n', line) - line);
    EXPECT_NE(reply.find("'MapObjects':  {"), std::string::npos) << reply;
    EXPECT_NE(reply.find("'zelvanapioscin': {'lbl': 'zelvanapioscin','name': 'oscreceiver'"),
              std::string::npos)
        << reply;
    EXPECT_NE(reply.find("'__console__': {'lbl': '__console__'"), std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 4), "}}}\"") << reply;
}
