// The remote-control road checked by independent OSC programs (liblo's
// oscsend and oscdump): a request sent by oscsend reaches the event list
// through the receiver plug-in; the reply, posted as the console posts it,
// leaves through the sender plug-in and oscdump shows it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ze_osc_test_util.h"

extern char** environ;

namespace
{

bool HasProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A program whose standard output the test reads.
class Program
{
public:
    explicit Program(const std::vector<std::string>& argv)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawnp(&m_Pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_Out = fds[0];
    }
    ~Program()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0)
            close(m_Out);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads the output until it holds the text or the time is up.
    bool WaitFor(const std::string& text, int milliseconds = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (m_Output.find(text) == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_Out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[4096];
            ssize_t n = read(m_Out, buffer, sizeof(buffer));
            if (n <= 0)
                return false;
            m_Output.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    const std::string& Output() const { return m_Output; }
    bool Running() const { return m_Pid > 0; }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    std::string m_Output;
};

TEST(OscPeers, RequestFromOscsendReplySeenByOscdump)
{
    if (!HasProgram("oscsend") || !HasProgram("oscdump"))
        GTEST_SKIP() << "liblo-tools (oscsend, oscdump) not installed";

    zetest::DeviceRig rig;
    const int in = zetest::FreePort();
    const int out = zetest::FreePort();
    zeIODevice* receiver =
        rig.Make("oscreceiver", "zelvanapioscin",
                 zetest::Param("hosts", "TEXT", zetest::Host("127.0.0.1", in)), 101);
    zeIODevice* sender =
        rig.Make("oscsender", "zelvanapioscout",
                 zetest::Param("hosts", "TEXT", zetest::Host("127.0.0.1", out)), 102);
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(sender, nullptr);

    // oscdump is ready once it shows a probe (it may be slow to start on a
    // loaded machine).
    Program dump({"oscdump", "-L", std::to_string(out)});
    ASSERT_TRUE(dump.Running());
    zetest::LoopbackSocket probe;
    bool ready = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready && std::chrono::steady_clock::now() < deadline)
    {
        zetest::Packet p;
        *p << osc::BeginMessage("/probe") << osc::EndMessage;
        probe.SendTo(out, p.Bytes());
        ready = dump.WaitFor("/probe", 50);
    }
    ASSERT_TRUE(ready) << dump.Output();

    ASSERT_EQ(
        std::system(
            ("oscsend 127.0.0.1 " + std::to_string(in) + " /zelvan ss consoleget layer1").c_str()),
        0);
    ASSERT_TRUE(zetest::Until([&rig] { rig.Frame(); },
                              [&rig] { return zetest::Requests(rig.Events()).size() == 1; }));
    zeEvent* request = zetest::Requests(rig.Events())[0];
    EXPECT_EQ(request->m_iReserved0, 101);
    zeDatas* asked = static_cast<zeDatas*>(request->m_pPointer);
    ASSERT_EQ(asked->Count(), 2u);
    EXPECT_STREQ((*asked)[0].Text(), "consoleget");
    EXPECT_STREQ((*asked)[1].Text(), "layer1");
    // The console takes it; the next is posted after.
    zetest::TakeRequests(rig.Events());

    // One of some kilobytes arrives whole too.
    const std::string label(20000, 'q');
    ASSERT_EQ(
        std::system(("oscsend 127.0.0.1 " + std::to_string(in) + " /zelvan ss consoleget " + label)
                        .c_str()),
        0);
    ASSERT_TRUE(zetest::Until(
        [&rig] { rig.Frame(); },
        [&rig, &label]
        {
            const std::vector<zeEvent*> requests = zetest::Requests(rig.Events());
            const zeDatas* got =
                requests.size() == 1 ? static_cast<zeDatas*>(requests[0]->m_pPointer) : nullptr;
            return got != nullptr && got->Count() == 2u && got->Get(1).TextRef() == label.c_str();
        }));

    // What the console does in its update: it takes the request, and leaves
    // a reply for the next frame.
    EXPECT_EQ(zetest::TakeRequests(rig.Events()).size(), 1u);
    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("consoleget")));
    reply->Add(zeData(zeText0("playing")));
    reply->Add(zeData(1));
    reply->Add(zeData(0.5f));
    rig.Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                  ZE_DATAMESSAGE, reply));
    rig.Frame();
    EXPECT_TRUE(dump.WaitFor("/zelvan ssif \"consoleget\" \"playing\" 1 0.500000"))
        << dump.Output();
    // No request is posted twice.
    EXPECT_EQ(zetest::Requests(rig.Events()).size(), 0u);
    rig.Events()->Finish();
    delete reply;
}

} // namespace

namespace
{

// A receiver with debug on, fed by oscsend: a message without arguments
// ("/ping", as a peer checks the road) and one whose arguments end the
// datagram are decoded, told in debug lines and published. The debug
// decoding read past the argument list on the first of them (a build with
// the standard library's checks aborted).
TEST(OscPeers, DebugOnAMessageWithoutArgumentsFromOscsend)
{
    if (!HasProgram("oscsend"))
        GTEST_SKIP() << "liblo-tools (oscsend) not installed";

    zetest::DeviceRig rig;
    const int in = zetest::FreePort();
    zeIODevice* receiver =
        rig.Make("oscreceiver", "debugin",
                 zetest::Param("hosts", "TEXT", zetest::Host("127.0.0.1", in)) +
                     zetest::Num("debug", "1") + zetest::Outlets({{"DATAMESSAGES", "MESSAGES"}}),
                 103);
    ASSERT_NE(receiver, nullptr);
    zetest::TakeLog();
    // The first frame switches the listener's debug on for what comes.
    rig.Frame();
    for (const char* args : {" /ping", " /beat ff 1.5 2.5", " /ping"})
        ASSERT_EQ(std::system(("oscsend 127.0.0.1 " + std::to_string(in) + args).c_str()), 0)
            << args;

    std::vector<std::string> lines;
    std::vector<std::string> kinds;
    ASSERT_TRUE(zetest::Until(
        [&]
        {
            rig.Frame();
            for (const std::string& line : zetest::TakeLog())
                lines.push_back(line);
            zeOutlet* all = receiver->GetOutlets().Get(receiver->GetOutletIndex("DATAMESSAGES"));
            for (unsigned i = 0; all != nullptr && i < all->GetMessages().Count(); i++)
                kinds.push_back(static_cast<const char*>(
                    all->GetMessages().Get(static_cast<int>(i)).Get(0).TextRef()));
        },
        [&] { return kinds.size() >= 3; }))
        << kinds.size();
    EXPECT_EQ(kinds, (std::vector<std::string>{"/ping", "BEAT", "/ping"}));
    // Each told as it was decoded and as it was handled.
    EXPECT_GE(zetest::CountLogged(lines, "/ping"), 4);
    EXPECT_EQ(zetest::CountLogged(lines, " > Data type:"), 2);
}

} // namespace
