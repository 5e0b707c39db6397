// The remote API end to end: a console with the real OSC receiver and sender
// plug-ins of the run tree on ephemeral loopback ports, an independent OSC
// tool (liblo's oscsend) sending a request and another (oscdump) capturing
// the replies the sender transmits. Requests naming files through a folder
// link of the data folder, and saves over what is no regular file, are
// refused without touching anything outside.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/zeConfig.h"
#include "console/zeConsole.h"
#include "resources/zeDataManager.h"
#include "ze_console_rig.h"
#include "ze_folder_watch.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_osc_loopback.h"
#include "ze_test_util.h"
#include "ze_wait.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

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

// The remote-control receiver (requests on port in) and sender (replies to
// port out) of the project, both on the loopback address.
void WriteApiDevices(const TempDataFolder& project, int in, int out)
{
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

    const int in = FreePort();
    const int out = FreePort();
    ASSERT_GT(in, 0);
    ASSERT_GT(out, 0);
    ASSERT_NE(in, out);
    WriteApiDevices(project, in, out);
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

namespace
{

// A project of the console test plug-ins whose remote-control devices are
// the real OSC plug-ins of the run tree, on ephemeral loopback ports: oscsend
// sends the requests, oscdump captures the replies.
class RemoteOscRig : public ConsoleRig
{
public:
    RemoteOscRig() : in(FreePort()), out(FreePort())
    {
        for (const char* name : {"oscreceiver", "oscsender"})
            fs::copy_file(std::string(ZE_TEST_RUN_DIR) + "/plugins/iodevices/" + name + ".so",
                          modules.Path("iodevices", name), fs::copy_options::overwrite_existing);
        WriteApiDevices(*this, in, out);
        lists["devices"] = {{"oscreceiver", "zelvanapioscin", "zelvanapioscin"},
                            {"oscsender", "zelvanapioscout", "zelvanapioscout"}};
        dumped = (dir.path() / "dump.txt").string();
    }
    ~RemoteOscRig() { Stop(); }

    // oscdump listening, then the console started on the project written,
    // until it has published its description.
    ::testing::AssertionResult Run()
    {
        if (in <= 0 || out <= 0 || in == out)
            return ::testing::AssertionFailure() << "no free ports";
        m_Dump = std::make_unique<Dump>(out, dumped);
        if (!WaitUntil([&] { return UdpPortBound(out); }))
            return ::testing::AssertionFailure() << "oscdump is not listening";
        if (!Start(console))
            return ::testing::AssertionFailure() << "the console did not start";
        m_Started = true;
        if (!FramesUntil("\"consoleget\""))
            return ::testing::AssertionFailure() << "no description: " << ReadFile(dumped);
        return ::testing::AssertionSuccess();
    }

    // One request by oscsend: the OSC type tags, one argument each.
    bool Send(const std::string& types, const std::vector<std::string>& args) const
    {
        std::string command = "oscsend 127.0.0.1 " + std::to_string(in) + " /zelvan " + types;
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        return std::system(command.c_str()) == 0;
    }

    // Frames until the replies hold part n times; the log lines go to log.
    bool FramesUntil(const std::string& part, int n = 1)
    {
        return WaitUntil(
            [&]
            {
                console.Interaction();
                console.Update();
                for (const std::string& line : TakeLog())
                    log.push_back(line);
                return Count(ReadFile(dumped), part) >= n;
            },
            kWaitDeadline, std::chrono::milliseconds(20));
    }

    void Stop()
    {
        if (m_Started)
            console.Finish();
        m_Started = false;
        m_Dump.reset();
        for (const std::string& line : TakeLog())
            log.push_back(line);
    }

    const int in;
    const int out;
    std::string dumped;
    std::vector<std::string> log;
    zeConsole console;

private:
    std::unique_ptr<Dump> m_Dump;
    bool m_Started = false;
};

} // namespace

// A folder link of the data folder leads to a media folder elsewhere
// (deep/a/b/L -> <outside>/x/y/media). Names that step back over the link
// with ".." are refused with "not inside the data folder" (the kernel would
// have applied the ".." after following the link, three levels above the
// media folder): a remote valueset of a texture, a remote objectadd of a
// configuration and a project entry naming a configuration there. Nothing
// in the folders above the media folder is opened, created or changed, the
// save that follows included; the link still serves what lies below it.
TEST(RemoteOsc, NamesThatStepBackOverAFolderLinkAreRefusedAndNothingOutsideIsTouched)
{
    if (!ToolAvailable("oscsend") || !ToolAvailable("oscdump"))
        GTEST_SKIP() << "liblo-tools (oscsend, oscdump) not installed";

    RemoteOscRig rig;
    TempDir outside;
    const fs::path media = outside.path() / "x/y/media";
    fs::create_directories(media);
    WriteFile((media / "pic.png").string(), "media");
    WriteFile(outside / "secret.png", "secret");
    WriteFile(
        outside / "victim.cfg",
        ConfigFile("victim", Param("alpha", "ALPHA", "<VAL>" + D("1", "FUNCTION") + "</VAL>")));
    fs::create_directories(rig.data + "/deep/a/b");
    fs::create_directory_symlink(media, rig.data + "/deep/a/b/L");
    rig.WriteObject("fx", Param("texture", "TEXTURE", Val({"deep/a/b/L/pic.png"})));
    rig.lists["effect"] = {{"consoletesteffect", "fx", "fx", "0", "1"},
                           {"consoletesteffect", "deep/a/b/L/../../../victim", "victim", "0", "1"}};
    rig.WriteProject();
    const auto before = TreeOf(outside.path());
    FolderWatch watch({outside.path(), outside.path() / "x", outside.path() / "x/y"});
    ASSERT_TRUE(watch.ok());

    ASSERT_TRUE(rig.Run());
    const std::string secret = "deep/a/b/L/../../../secret.png";
    const std::string pwn = "deep/a/b/L/../../../pwn";
    ASSERT_TRUE(rig.Send("sssss", {"valueset", "fx", "texture", "0", secret}));
    ASSERT_TRUE(rig.Send("ssssisisi", {"objectadd", "erase", "pwn", pwn, "1", "", "1", "", "0"}));
    ASSERT_TRUE(rig.FramesUntil("\"consoleerror\"")) << ReadFile(rig.dumped);
    const std::string below = "deep/a/b/L/./pic.png";
    ASSERT_TRUE(rig.Send("sssss", {"valueset", "fx", "texture", "0", below}));
    ASSERT_TRUE(rig.FramesUntil("\"valueget\" \"fx\" \"texture\"")) << ReadFile(rig.dumped);
    ASSERT_TRUE(rig.Send("s", {"consolesave"}));
    ASSERT_TRUE(rig.FramesUntil("\"consolesave\"")) << ReadFile(rig.dumped);
    rig.Stop();

    EXPECT_TRUE(Logged(rig.log, "refused file name [" + secret +
                                    "] for fx texture: not inside the data folder"));
    EXPECT_TRUE(Logged(rig.log, "zeConsole::NewZob > refused configuration name, not inside the "
                                "data folder: " +
                                    pwn));
    EXPECT_TRUE(Logged(rig.log, "zeConsole::ConfigFilePath > refused, not inside the data folder: "
                                "deep/a/b/L/../../../victim.cfg"));
    EXPECT_NE(ReadFile(rig.dumped).find("\"consolesave\" \"success\""), std::string::npos)
        << ReadFile(rig.dumped);
    const std::string saved = ReadFile(rig.data + "/fx.cfg");
    EXPECT_NE(saved.find(D(below)), std::string::npos) << saved;
    EXPECT_EQ(saved.find("secret"), std::string::npos) << saved;
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(TreeOf(outside.path()), before);
    EXPECT_EQ(ReadFile((media / "pic.png").string()), "media");
}

// A configuration of the data folder that is a link to a device node (made
// like /dev/null), to a FIFO or to a folder is not replaced by the remote
// save: the reply says the save failed, the log names the file and "not a
// regular file", the node stays what it was, and the other objects are saved.
TEST(RemoteOsc, ASaveOverAConfigurationThatIsNoRegularFileFailsAndReplacesNothing)
{
    if (!ToolAvailable("oscsend") || !ToolAvailable("oscdump"))
        GTEST_SKIP() << "liblo-tools (oscsend, oscdump) not installed";

    RemoteOscRig rig;
    rig.WriteObject("fx1");
    rig.WriteObject("fx2");
    rig.lists["effect"] = {{"consoletesteffect", "fx1", "fx1", "0", "1"},
                           {"consoletesteffect", "fx2", "fx2", "0", "1"}};
    rig.WriteProject();
    IrregularFiles irregular;
    ASSERT_TRUE(irregular.Made());

    ASSERT_TRUE(rig.Run());
    const std::string file = rig.data + "/fx2.cfg";
    int saves = 0;
    for (const auto& [target, type] : irregular.targets)
    {
        SCOPED_TRACE(target);
        fs::remove(file);
        fs::create_symlink(target, file);
        ASSERT_TRUE(rig.Send("s", {"consolesave"}));
        ASSERT_TRUE(rig.FramesUntil("\"consolesave\" \"failed\"", ++saves)) << ReadFile(rig.dumped);
        struct stat st;
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, type);
        EXPECT_EQ(fs::read_symlink(file), target);
    }
    rig.Stop();

    EXPECT_EQ(CountLogged(rig.log,
                          "zeConfig::SaveConfig > Error writing " + file + ": not a regular file"),
              saves);
    EXPECT_EQ(Count(ReadFile(rig.dumped), "\"consolesave\" \"success\""), 0);
    EXPECT_TRUE(fs::is_empty(irregular.nodes / "folder"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(irregular.nodes.path()), fs::directory_iterator()),
        static_cast<long>(irregular.targets.size()));
    zeConfig fx1;
    EXPECT_EQ(fx1.LoadConfig((rig.data + "/fx1.cfg").c_str()), 0);
}
