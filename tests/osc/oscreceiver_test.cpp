// The OSC receiver plug-in, made by the device manager from its library and
// fed real datagrams over loopback UDP: requests for the console, events,
// outlet data, what it binds to, and its end.
#include <gtest/gtest.h>

#include <string>

#include "objects/zeConnector.h"
#include "ze_osc_test_util.h"

namespace
{

using zetest::Packet;

class ReceiverTest : public ::testing::Test
{
protected:
    // A receiver on a free loopback port with the given extra parameters.
    zeIODevice* Receiver(const std::string& extra, int id = 105)
    {
        m_Port = zetest::FreePort();
        return m_Rig.Make("oscreceiver", "oscin" + std::to_string(id),
                          zetest::Param("hosts", "TEXT", zetest::Host("127.0.0.1", m_Port)) + extra,
                          id);
    }

    void Send(const std::string& bytes) { m_Peer.SendTo(m_Port, bytes); }

    // Runs frames until the list holds n requests.
    bool UntilRequests(size_t n)
    {
        return zetest::Until([this] { m_Rig.Frame(); },
                             [this, n] { return zetest::Requests(m_Rig.Events()).size() == n; });
    }

    zetest::DeviceRig m_Rig;
    zetest::LoopbackSocket m_Peer;
    int m_Port = 0;
};

TEST_F(ReceiverTest, RequestPostedOnceAndKeptUntilTheConsoleTakesIt)
{
    zeIODevice* device = Receiver("");
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->GetName(), "oscreceiver");

    Packet p;
    *p << osc::BeginMessage("/zelvan") << "objectenable"
       << "layer1" << 2 << osc::EndMessage;
    Send(p.Bytes());
    ASSERT_TRUE(UntilRequests(1));

    zeEvent* request = zetest::Requests(m_Rig.Events())[0];
    EXPECT_EQ(request->m_iReserved0, 105);
    EXPECT_EQ(request->m_iReserved1, 0);
    EXPECT_EQ(request->m_iReserved2, 0);
    EXPECT_EQ(request->m_iReserved3, ZE_DATAMESSAGE);
    zeDatas* payload = static_cast<zeDatas*>(request->m_pPointer);
    ASSERT_NE(payload, nullptr);
    ASSERT_EQ(payload->Count(), 3u);
    EXPECT_STREQ((*payload)[0].Text(), "objectenable");
    EXPECT_STREQ((*payload)[1].Text(), "layer1");
    EXPECT_EQ((*payload)[2].Int(), 2);

    // The console's purge keeps it, and so do the device's next frames: it
    // waits on the list until the console takes it. One that comes meanwhile
    // waits in the listener, and is posted once the console has taken the
    // first (before, the device removed a request the console had not taken
    // at its next frame: it was lost).
    m_Rig.m_Manager.PurgeEvents();
    EXPECT_EQ(zetest::Requests(m_Rig.Events()).size(), 1u);
    Packet next;
    *next << osc::BeginMessage("/zelvan") << "consoleplay" << osc::EndMessage;
    Send(next.Bytes());
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0;
         frame < 20 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200);
         frame++)
    {
        m_Rig.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(zetest::Requests(m_Rig.Events()).size(), 1u);
    EXPECT_EQ(zetest::Requests(m_Rig.Events())[0], request);
    EXPECT_EQ(zetest::TakeRequests(m_Rig.Events()), std::vector<std::string>{"objectenable"});
    ASSERT_TRUE(UntilRequests(1));
    EXPECT_EQ(zetest::TakeRequests(m_Rig.Events()), std::vector<std::string>{"consoleplay"});
    m_Rig.Frame();
    EXPECT_EQ(m_Rig.Events()->Count(), 0);

    // With the API switch off, API messages other than DATA are dropped.
    device->GetConfig()
        .GetParam(zeText0("process_zelvan_api"))
        .GetValue(0)
        .GetSubValue(0)
        .SetInt(0);
    // (A marker sent after it shows it has been handled: its debug line.)
    device->GetConfig().GetParam(zeText0("debug")).GetValue(0).GetSubValue(0).SetInt(1);
    zetest::TakeLog();
    Send(p.Bytes());
    Packet marker;
    *marker << osc::BeginMessage("/zelvan") << "DATA"
            << "marker" << 1 << osc::EndMessage;
    Send(marker.Bytes());
    std::vector<std::string> log;
    ASSERT_TRUE(zetest::Until(
        [this, &log]
        {
            m_Rig.Frame();
            EXPECT_EQ(zetest::Requests(m_Rig.Events()).size(), 0u);
            for (const std::string& line : zetest::TakeLog())
                log.push_back(line);
        },
        [&log] { return zetest::Logged(log, "Label Not Found. marker"); }));
}

TEST_F(ReceiverTest, EventMessagesBecomeEventsButNeverForgedOnes)
{
    ASSERT_NE(Receiver(zetest::Num("receive_events", "1")), nullptr);
    zetest::TakeLog();

    // A plain event, one posing as a data message, one as a message, one as
    // the console, and one too short to be an event (C = 7): a request.
    const int forged[][6] = {{1, 2, 3, 4, 5, 6},
                             {1, 2, 3, 4, 5, ZE_DATAMESSAGE},
                             {1, 2, 3, 4, 5, ZE_MESSAGE},
                             {ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0, 7}};
    Packet bundle;
    *bundle << osc::BeginBundleImmediate;
    for (const auto& e : forged)
    {
        *bundle << osc::BeginMessage("/zelvan") << "EVENT";
        for (int v : e)
            *bundle << v;
        *bundle << osc::EndMessage;
    }
    *bundle << osc::BeginMessage("/zelvan") << "EVENT" << 1 << 2 << 3 << 4 << 5 << osc::EndMessage;
    *bundle << osc::EndBundle;
    Send(bundle.Bytes());
    ASSERT_TRUE(UntilRequests(1));

    int plain = 0;
    {
        zeEventListLock hold(m_Rig.Events());
        for (zeEvent* e = m_Rig.Events()->First(); e != nullptr; e = e->m_pNext)
        {
            if (!e->IsDeviceEvent())
                continue;
            plain++;
            EXPECT_EQ(e->m_iDeviceId, 1);
            EXPECT_EQ(e->m_iDeviceCode, 2);
            EXPECT_EQ(e->m_iReserved0, 3);
            EXPECT_EQ(e->m_iReserved3, 6);
            EXPECT_EQ(e->m_pPointer, nullptr);
        }
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(m_Rig.Events()->Count(), 2);
    zeDatas* payload = static_cast<zeDatas*>(zetest::Requests(m_Rig.Events())[0]->m_pPointer);
    EXPECT_EQ(payload->Count(), 6u);
    EXPECT_STREQ((*payload)[0].Text(), "EVENT");
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "refused an EVENT message"), 3);
}

TEST_F(ReceiverTest, MessagesReachTheirOutlets)
{
    ASSERT_NE(Receiver(zetest::Outlets({{"DATAMESSAGES", "MESSAGES"},
                                        {"speed", "DOUBLE"},
                                        {"BEATFREQ", "DOUBLE"},
                                        {"BEATVAL", "DOUBLE"},
                                        {"ORIENTATIONX", "DOUBLE"},
                                        {"ORIENTATIONY", "DOUBLE"},
                                        {"a", "DOUBLE"},
                                        {"b", "DOUBLE"},
                                        {"NOTE", "INT"},
                                        {"NOTEVEL", "INT"},
                                        {"EMGCH2", "DOUBLE"}})),
              nullptr);
    zeIODevice* device = m_Rig.m_Manager.IODevices().Get(0);
    auto outlet = [device](const char* label)
    { return device->GetOutlets().Get(device->GetOutletIndex(label)); };
    outlet("ORIENTATIONX")->GetData()->SetDouble(-1.0);

    const unsigned char blob[] = {1, 2};
    Packet p;
    *p << osc::BeginBundleImmediate;
    *p << osc::BeginMessage("/zelvan") << "DATA"
       << "speed" << 0.5f << osc::EndMessage;
    *p << osc::BeginMessage("/beat") << 120.0f << osc::EndMessage;
    *p << osc::BeginMessage("/ori") << 1.0f << 2.0f << 3.0f << osc::EndMessage;
    *p << osc::BeginMessage("/anything") << "opencv"
       << "a" << 1 << "b" << 2.5 << "b" << osc::Blob(blob, 2) << osc::EndMessage;
    // Notes come under the address "NOTE" (or "note") itself.
    *p << osc::BeginMessage("NOTE") << 60 << 0 << 100 << osc::EndMessage;
    *p << osc::BeginMessage("/emg/emg/ch2") << 0.75 << osc::EndMessage;
    *p << osc::EndBundle;
    Send(p.Bytes());

    zeOutlet* all = outlet("DATAMESSAGES");
    ASSERT_TRUE(zetest::Until([this] { m_Rig.Frame(); },
                              [all] { return all->GetMessages().Count() == 6; }));

    // A DATA message sets the outlet of its label, type included.
    EXPECT_EQ(outlet("speed")->GetData()->Type(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(outlet("speed")->GetData()->Float(), 0.5f);
    // A beat with one argument: its value reads 0.
    EXPECT_DOUBLE_EQ(outlet("BEATFREQ")->GetData()->Double(), 120.0);
    EXPECT_DOUBLE_EQ(outlet("BEATVAL")->GetData()->Double(), 0.0);
    // Orientation needs its three outlets: none changes without Z.
    EXPECT_DOUBLE_EQ(outlet("ORIENTATIONX")->GetData()->Double(), -1.0);
    // Label/value pairs; a blob never reaches an outlet.
    EXPECT_EQ(outlet("a")->GetData()->Int(), 1);
    EXPECT_EQ(outlet("b")->GetData()->Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(outlet("b")->GetData()->Double(), 2.5);
    EXPECT_EQ(outlet("NOTE")->GetData()->Int(), 60);
    EXPECT_EQ(outlet("NOTEVEL")->GetData()->Int(), 100);
    EXPECT_DOUBLE_EQ(outlet("EMGCH2")->GetData()->Double(), 0.75);
    // Every message in arrival order, published through the outlet's datum.
    EXPECT_STREQ(all->GetMessages().Get(0).Get(0).Text(), "ZELVAN");
    EXPECT_STREQ(all->GetMessages().Get(5).Get(0).Text(), "EMGCH2");
    EXPECT_EQ(all->GetData()->Messages(), &all->GetMessages());
    EXPECT_EQ(zetest::Requests(m_Rig.Events()).size(), 0u);

    // An empty queue empties the list.
    m_Rig.Frame();
    EXPECT_EQ(all->GetMessages().Count(), 0u);
}

// A burst of 5,000 DATA datagrams sent as fast as the socket takes them
// arrives whole: the receive buffer holds what the receive thread has not
// read yet, and the frames hand on all that came. Before, the socket kept
// the system's default buffer (a few hundred datagrams of it) and the
// system dropped some of the burst unseen; the listener then kept at most
// 256 of them.
TEST_F(ReceiverTest, ABurstOf5000DataMessagesArrivesWhole)
{
    zeIODevice* device =
        Receiver(zetest::Outlets({{"DATAMESSAGES", "MESSAGES"}, {"fader", "DOUBLE"}}));
    ASSERT_NE(device, nullptr);
    const std::vector<std::string> start = zetest::TakeLog();
    if (zetest::Logged(start, "OSCRECEIVER receive buffer of "))
        GTEST_SKIP() << "the system gives the socket less than the buffer it asks for";
    zeOutlet* all = device->GetOutlets().Get(device->GetOutletIndex("DATAMESSAGES"));
    zeOutlet* fader = device->GetOutlets().Get(device->GetOutletIndex("fader"));
    for (int i = 0; i < 5000; i++)
    {
        Packet p;
        *p << osc::BeginMessage("/zelvan") << "DATA"
           << "fader" << static_cast<float>(i) << osc::EndMessage;
        Send(p.Bytes());
    }
    size_t arrived = 0;
    std::vector<std::string> log;
    EXPECT_TRUE(zetest::Until(
        [&]
        {
            m_Rig.Frame();
            arrived += all->GetMessages().Count();
            for (const std::string& line : zetest::TakeLog())
                log.push_back(line);
        },
        [&] { return arrived >= 5000; }));
    EXPECT_EQ(arrived, 5000u);
    EXPECT_FLOAT_EQ(fader->GetData()->Float(), 4999.0f);
    EXPECT_FALSE(zetest::Logged(log, "dropped"));
}

TEST_F(ReceiverTest, GarbageThenAValidMessageTheThreadLives)
{
    ASSERT_NE(Receiver(""), nullptr);
    zetest::TakeLog();
    Send("not an OSC packet");
    Send(std::string("/foo\0\0\0\0,x\0\0", 12));
    Packet p;
    *p << osc::BeginMessage("/zelvan") << "consoleget" << osc::EndMessage;
    Send(p.Bytes());
    ASSERT_TRUE(UntilRequests(1));
    // Told at once, then at most once a second: the two may fall in two
    // frames, and then the second is told a second later.
    int dropped = 0;
    EXPECT_TRUE(zetest::Until([this] { m_Rig.Frame(); },
                              [&dropped]
                              {
                                  for (const std::string& line : zetest::TakeLog())
                                  {
                                      const size_t at = line.find(" dropped ");
                                      if (at != std::string::npos &&
                                          line.find("no valid OSC packet") != std::string::npos)
                                          dropped += std::stoi(line.substr(at + 9));
                                  }
                                  return dropped >= 2;
                              }));
    EXPECT_EQ(dropped, 2);
    // And the next one too, once the console has taken the first.
    zetest::TakeRequests(m_Rig.Events());
    Send(p.Bytes());
    ASSERT_TRUE(UntilRequests(1));
    EXPECT_EQ(m_Rig.Events()->Count(), 1);
}

TEST_F(ReceiverTest, BindsTheAddressItNamesLoopbackByDefault)
{
    // The default binds 127.0.0.1 only: another loopback address may still
    // take the port.
    const int port = zetest::FreePort();
    ASSERT_NE(m_Rig.Make("oscreceiver", "defaults",
                         zetest::Num("port", std::to_string(port)) +
                             zetest::Param("hosts", "TEXT",
                                           "<VAL>" + zetest::D("127.0.0.1") + "</VAL>" +
                                               zetest::Host("127.0.0.1", port)),
                         101),
              nullptr);
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(lines, " OSCRECEIVER port 0: trying default port parameter PORT:" +
                                          std::to_string(port)));
    EXPECT_EQ(zetest::CountLogged(lines, "could not bind to UDP port " + std::to_string(port)), 1);

    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(0x7F000002);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    close(fd);
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    close(fd);

    // An address the project names that is no address: no socket.
    ASSERT_NE(m_Rig.Make("oscreceiver", "badhost",
                         zetest::Param("hosts", "TEXT", zetest::Host("no such host!", port)), 102),
              nullptr);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "OSCRECEIVER unknown local address:"));
}

TEST_F(ReceiverTest, AnAddressNotOfThisMachineListensOnLoopbackAndSaysSo)
{
    // A project may name its peer in "hosts": 192.0.2.1 is no address of
    // this machine (a documentation network).
    m_Port = zetest::FreePort();
    ASSERT_NE(m_Rig.Make("oscreceiver", "peerhost",
                         zetest::Param("hosts", "TEXT", zetest::Host("192.0.2.1", m_Port)), 104),
              nullptr);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "OSCRECEIVER not a local address:192.0.2.1 PORT:" +
                                   std::to_string(m_Port) + ", listening on 127.0.0.1 instead"));
    Packet p;
    *p << osc::BeginMessage("/zelvan") << "consoleplay" << osc::EndMessage;
    Send(p.Bytes());
    ASSERT_TRUE(UntilRequests(1));
}

TEST_F(ReceiverTest, DeactivatedOrFinishedItTakesItsRequestsAway)
{
    zeIODevice* first = Receiver("", 105);
    const int firstPort = m_Port;
    zeIODevice* second = Receiver("", 105);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    Packet p;
    *p << osc::BeginMessage("/zelvan") << "consoleplay" << osc::EndMessage;
    // Both arrive before one frame (retried until they do: delivery to the
    // receive threads is not timed).
    ASSERT_TRUE(zetest::Until(
        [this, firstPort, &p]
        {
            m_Rig.Frame();
            m_Rig.Frame();
            m_Peer.SendTo(firstPort, p.Bytes());
            Send(p.Bytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_Rig.Frame();
        },
        [this] { return zetest::Requests(m_Rig.Events()).size() == 2; }));

    // Same object id, yet each removes only its own; a state set off counts
    // as a deactivation.
    zeZobState off = first->GetState();
    off.Deactivate();
    first->SetState(off);
    ASSERT_EQ(zetest::Requests(m_Rig.Events()).size(), 1u);
    // The other's waits for the console.
    m_Rig.Frame();
    EXPECT_EQ(zetest::Requests(m_Rig.Events()).size(), 1u);
    zetest::TakeRequests(m_Rig.Events());

    Send(p.Bytes());
    ASSERT_TRUE(UntilRequests(1));
    zetest::TakeLog();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(second->Finish());
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "at the end: 1 request(s) the console had not taken yet were not "
                               "run"));
    // Promptly, not after some receive timeout (generous for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(zetest::Requests(m_Rig.Events()).size(), 0u);
    // Its port is free again.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(m_Port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    close(fd);
}

} // namespace

namespace
{

TEST_F(ReceiverTest, NoHostsNoSocketYetItsFramesRun)
{
    zeIODevice* device = m_Rig.Make(
        "oscreceiver", "nohosts",
        zetest::Param("hosts", "TEXT", "") + zetest::Outlets({{"DATAMESSAGES", "MESSAGES"}}), 103);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "Running listener..."));
    zeOutlet* all = device->GetOutlets().Get(device->GetOutletIndex("DATAMESSAGES"));
    all->GetMessages().Add(zeDatas());
    m_Rig.Frame();
    EXPECT_EQ(all->GetMessages().Count(), 0u);
    EXPECT_EQ(device->GetCode("anything"), -1);
    EXPECT_EQ(device->GetStatus(0), -1);
    EXPECT_EQ(device->GetValue(0), -1);
}

} // namespace
