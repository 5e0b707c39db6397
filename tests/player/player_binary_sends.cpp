// Where a project sends, in the player program: nobody listening is told once
// and never warned, the first request after a listener starts is answered,
// and the samples' own senders neither answer their own receivers nor
// forward a finger twice.
#include "ze_player_program.h"

#include "ze_sample_ports.h"
#include "tuio/ze_tuio_wire.h"

using namespace zetest;

namespace
{

// How many of the datagrams that come within the time carry the OSC text of
// `word` (a reply's action).
int CountReplies(LoopbackSocket& socket, const std::string& word, std::chrono::milliseconds within)
{
    std::string text;
    OscText(text, word);
    int count = 0;
    const auto end = Clock::now() + within;
    for (;;)
    {
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
        const std::string datagram = socket.Receive(left);
        if (datagram.empty() && Clock::now() >= end)
            return count;
        if (datagram.find(text) != std::string::npos)
            count++;
    }
}

} // namespace

// The TUIO devices sample under one finger of an outside sender (liblo, on
// the sample's port 7773): the receiver keeps one cursor from the finger's
// touch to its lift, and the sample's sender forwards the touches to another
// address (3333), one cursor there too. Before, the sample's sender sent
// them back to its own receiver, which took them for a second sender's
// cursors and forwarded them again: 128 cursors added in 3 s of one finger.
TEST(PlayerProgram, TheTuioDevicesSampleKeepsOneCursorForAFingerAndForwardsIt)
{
    LibloTuioSender tuio("7773");
    if (!tuio.ok())
        GTEST_SKIP() << "liblo not installed";
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    LoopbackSocket forwarded(3333);
    ASSERT_TRUE(forwarded.Bound());
    PlayerRun run;
    // The receiver's lines name every cursor it adds and removes.
    const fs::path receiver = run.work / "data/samples/tuiodevices/tuioin.cfg";
    WriteFile(receiver,
              std::regex_replace(ReadFile(receiver),
                                 std::regex("(<PARAM name=\"verbose\" type=\"NUM\">\\s*<VAL><D "
                                            "type=\"INT\">)0"),
                                 "$011"));
    run.Start({"-zel", "../../data/samples/tuiodevices/tuiodevices.zel"});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();

    std::set<int32_t> sessions;
    int frames = 0;
    const auto take = [&]
    {
        for (std::string d = forwarded.Receive(std::chrono::milliseconds(0)); !d.empty();
             d = forwarded.Receive(std::chrono::milliseconds(0)))
        {
            std::vector<zetest::OscMessage> messages;
            if (!zetest::DecodeBundle(d, messages))
                continue;
            frames++;
            for (const zetest::OscMessage& m : messages)
                if (m.address == "/tuio/2Dcur" && m.args.size() > 1 && m.args[0].s == "set")
                    sessions.insert(m.args[1].i);
        }
    };
    for (int i = 0; i < 180; i++)
    {
        tuio.Frame(700, 0.2f + 0.001f * static_cast<float>(i), 0.3f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        take();
    }
    const auto lifted = [&]
    {
        take();
        return CountLogged(LogLines(run), "Remove Cursor id: ") > 0;
    };
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            tuio.Frame(-1, 0, 0);
            return lifted();
        },
        std::chrono::seconds(60), std::chrono::milliseconds(50)));
    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "Add Cursor: "), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, "Remove Cursor id: 0 session id: 700"), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, "sends its touches to"), 0);
    EXPECT_GT(frames, 0) << "nothing was forwarded to 3333";
    EXPECT_EQ(sessions.size(), 1u) << "cursors forwarded: " << sessions.size();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
}

// The OSC devices sample has a remote control of its own besides the
// console's: its receiver takes requests on port 7774 and its sender sends
// the replies to port 7775. One "valueset" is answered once on each reply
// port, and then all is quiet for 20 s, the memory flat; a request to the
// sample's own receiver is answered the same way. Before, the sample's
// sender sent the replies to its own receiver, which ran each as a request:
// one "valueset" set off replies without end, its memory growing. (The
// memory is not judged under a sanitizer.)
TEST(PlayerProgram, TheOscDevicesSampleAnswersARequestOnceAndThenIsQuiet)
{
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    const std::string project = "../../data/samples/oscdevices/oscdevices.zel";
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    LoopbackSocket sampleReplies(7775);
    ASSERT_TRUE(sampleReplies.Bound());
    LoopbackSocket sender;
    const int requestPort = FreePort();
    PlayerRun run;
    ASSERT_TRUE(
        MoveRemoteControl(run, run.work / "data/samples/oscdevices", requestPort, replies.Port()));
    XConnection x;
    ASSERT_NE(x.display(), nullptr);
    run.Start({"-zel", project});
    const Window window = x.WaitFor(project, run, 60);
    ASSERT_NE(window, 0u) << run.Out() << run.Err();
    const pid_t pid = run.Pid();
    ASSERT_TRUE(WaitForRemoteControl(sender, requestPort, replies)) << run.Out();

    for (const int port : {requestPort, 7774})
    {
        SCOPED_TRACE(port);
        replies.Drain();
        sampleReplies.Drain();
        sender.SendTo(port, ZelvanRequest({"valueset", "swarm", "gravity", "0", "0.5"}));
        ASSERT_TRUE(replies.ReceiveReply("valueget", std::chrono::seconds(30))) << run.Out();
        const long startKB = ResidentKB(pid);
        // The reply to the sample's port left in the same frame.
        int apiReplies = 0;
        int sampleCount = CountReplies(sampleReplies, "valueget", std::chrono::seconds(2));
        long mostKB = startKB;
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end && run.Running())
        {
            apiReplies += CountReplies(replies, "valueget", std::chrono::milliseconds(100));
            sampleCount += CountReplies(sampleReplies, "valueget", std::chrono::milliseconds(0));
            mostKB = std::max(mostKB, ResidentKB(pid));
        }
        const std::string figures = "after the reply: " + std::to_string(startKB / 1024) +
                                    " MB, up to " + std::to_string(mostKB / 1024) +
                                    " MB in 20 s; further replies: " + std::to_string(apiReplies) +
                                    "; replies to 7775: " + std::to_string(sampleCount);
        std::cout << figures << std::endl;
        EXPECT_EQ(apiReplies, 0) << figures;
        EXPECT_EQ(sampleCount, 1) << figures << "; " << sampleReplies.DropNote();
        // A sanitizer's allocator keeps what is freed for a while: its
        // figure grows with the show.
        if (!kSanitized)
        {
            EXPECT_LE(mostKB, startKB + 16 * 1024) << figures;
        }
    }

    x.Close(window);
    EXPECT_EQ(run.Wait(60), 0) << run.Err();
}

namespace
{

// liblo's oscdump listening on a port, its lines in a file.
class OscDump
{
public:
    OscDump(int port, const fs::path& out) : m_Port(port), m_Out(out)
    {
        m_Pid = fork();
        if (m_Pid == 0)
        {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            const std::string word = std::to_string(port);
            execlp("oscdump", "oscdump", "-L", word.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~OscDump() { Stop(); }
    OscDump(const OscDump&) = delete;
    OscDump& operator=(const OscDump&) = delete;

    // Whether it holds its port (a socket of ours can take it no more).
    bool Listening() const { return m_Pid > 0 && !LoopbackSocket(m_Port).Bound(); }
    // The lines it printed that hold `word`.
    int Lines(const std::string& word) const
    {
        std::istringstream lines(ReadFile(m_Out));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(word) != std::string::npos ? 1 : 0;
        return count;
    }
    // Ends it: its port is closed again.
    void Stop()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    int m_Port;
    fs::path m_Out;
    pid_t m_Pid = -1;
};

// Sends "valueset" requests to the default project's remote control, one at a
// time, until the reply to one came back unheard: nobody listened on the
// reply port, and its answer is pending on the reply sender's socket.
bool ReplyUnheard(LoopbackSocket& sender)
{
    const std::string set = ZelvanRequest({"valueset", "particles", "alpha", "0", "0.5"});
    return WaitUntil(
        [&]
        {
            const long before = PortUnreachables();
            sender.SendTo(3334, set);
            return WaitUntil([&] { return PortUnreachables() > before; }, std::chrono::seconds(5),
                             std::chrono::milliseconds(10));
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1));
}

} // namespace

// The README's own example, in its order: the player running, then
// "oscdump 3335 &", then "oscsend 127.0.0.1 3334 /zelvan s consoleget". The
// reply to a request before anyone listened came back unheard; the first
// "consoleget" is still answered, once. Then, after another reply nobody
// heard, a "consolesave" is answered to another listener. That nobody
// listened is told in a plain line, never in a warning; nothing is told as
// not reached nor as not sent. Before, the reply
// sender's socket kept the unheard reply's answer as a pending error and the
// next send failed with it: the first consoleget got no reply (replies after
// the 1st, 2nd and 3rd request: 0, 1, 2), nor the consolesave after an
// unheard valueset.
TEST(PlayerProgram, TheFirstRequestAfterAListenerStartsIsAnswered)
{
    if (Shell("command -v oscdump").empty() || Shell("command -v oscsend").empty())
        GTEST_SKIP() << "liblo's oscdump and oscsend are not installed";
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    ASSERT_GE(PortUnreachables(), 0);
    PlayerRun run;
    run.Start({"-zel", kProject});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();
    LoopbackSocket sender;
    ASSERT_TRUE(ReplyUnheard(sender)) << run.Out();

    {
        OscDump dump(3335, run.work / "oscdump.txt");
        ASSERT_TRUE(WaitUntil([&] { return dump.Listening(); }, std::chrono::seconds(30)));
        Shell("oscsend 127.0.0.1 3334 /zelvan s consoleget");
        EXPECT_TRUE(
            WaitUntil([&] { return dump.Lines("consoleget") > 0; }, std::chrono::seconds(30)))
            << ReadFile(run.work / "oscdump.txt");
        EXPECT_EQ(dump.Lines("consoleget"), 1);
    }

    ASSERT_TRUE(ReplyUnheard(sender)) << run.Out();
    LoopbackSocket listener(3335);
    ASSERT_TRUE(listener.Bound());
    sender.SendTo(3334, ZelvanRequest({"consolesave"}));
    EXPECT_TRUE(listener.ReceiveReply("consolesave", std::chrono::seconds(30)));

    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
    // Nothing was dropped unsent: each datagram refused for an earlier one's
    // answer went when sent again. The replies nobody heard were lost, and
    // that nobody listened is told (once, or once more when the dump had
    // listened long enough in between), in a plain line.
    const std::vector<std::string> lines = LogLines(run);
    EXPECT_EQ(CountLogged(lines, "could not be sent"), 0);
    EXPECT_EQ(CountLogged(lines, "127.0.0.1:3335 not reached: "), 0);
    const std::string nobody = "zeOscSender::Update zelvanapioscout > 127.0.0.1:3335: nobody "
                               "listens there (yet); what is sent to it is lost until someone does";
    EXPECT_TRUE(LoggedExactly(lines, nobody));
    EXPECT_GE(CountLogged(lines, "> 127.0.0.1:3335"), 1);
    EXPECT_LE(CountLogged(lines, "> 127.0.0.1:3335"), 2);
    EXPECT_EQ(CountLogged(lines, "> 127.0.0.1:3335"), CountLogged(lines, nobody));
}

// ---- Nobody listening where a project sends ----------------------------------------------------

namespace
{

// A project and the port on this machine it sends to, with a listener bound
// there for the run or not.
struct Listening
{
    const char* name;
    const char* project;
    int port;
    bool listener;
};

const char* const kTuioDevices = "../../data/samples/tuiodevices/tuiodevices.zel";

// The default project sends its console's description to 3335 when it
// starts; the tuiodevices sample sends TUIO frames to 3333 while it runs.
const Listening kListenings[] = {
    {"DefaultProjectAlone", kProject, 3335, false},
    {"DefaultProjectHeard", kProject, 3335, true},
    {"TuioDevicesAlone", kTuioDevices, 3333, false},
    {"TuioDevicesHeard", kTuioDevices, 3333, true},
};

void PrintTo(const Listening& listening, std::ostream* out)
{
    *out << listening.name;
}

class WhereAProjectSends : public ::testing::TestWithParam<Listening>
{
};

} // namespace

// A project runs for 10 s from its start, nothing listening where it sends:
// the sender tells that nobody listens there once, in a plain line, and the
// log holds no warning nor error at all. With a listener there, which gets
// the project's datagrams, no line of the sender names the port. (A line of
// a sender about a host names it as "> HOST:PORT".) Before, the default
// project warned at every start that its description was not reached, and
// the tuiodevices sample warned again and again, two or three times in 10 s.
TEST_P(WhereAProjectSends, NobodyListeningIsToldOnceAndNeverWarned)
{
    const Listening& c = GetParam();
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    std::optional<LoopbackSocket> listener;
    if (c.listener)
    {
        listener.emplace(c.port);
        ASSERT_TRUE(listener->Bound()) << c.port;
    }
    const long unreachables = PortUnreachables();
    PlayerRun run;
    run.Start({"-zel", c.project});
    ASSERT_TRUE(run.WaitForProjectStart()) << run.Out() << run.Err();
    long received = 0;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && run.Running())
    {
        std::string d;
        if (!listener)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        else if (listener->Receive(d, std::chrono::milliseconds(100)))
            received++;
    }
    ASSERT_TRUE(run.Running()) << run.Err();
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    const std::vector<std::string> lines = LogLines(run);
    for (const std::string& line : lines)
        if (line.find("Warning!") != std::string::npos || line.find("Error!") != std::string::npos)
            ADD_FAILURE() << line;
    const std::string host = "> 127.0.0.1:" + std::to_string(c.port);
    if (c.listener)
    {
        EXPECT_GT(received, 0) << "nothing came to " << c.port;
        EXPECT_EQ(CountLogged(lines, host), 0);
        return;
    }
    // The system did refuse what came to the port.
    EXPECT_GT(PortUnreachables(), unreachables);
    EXPECT_EQ(CountLogged(lines, host), 1) << run.Out();
    EXPECT_EQ(CountLogged(lines, host + ": nobody listens there (yet); what is sent to it is lost "
                                        "until someone does"),
              1);
}

INSTANTIATE_TEST_SUITE_P(PlayerProgram, WhereAProjectSends, ::testing::ValuesIn(kListenings),
                         [](const ::testing::TestParamInfo<Listening>& info)
                         { return std::string(info.param.name); });
