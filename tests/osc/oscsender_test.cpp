// The OSC sender plug-in, made by the device manager from its library: the
// bytes it sends to a loopback socket for events, replies and inlet data, the
// device selection, which events it deletes, and what becomes of datagrams
// that a host's port refused or that cannot be sent at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "zeOscTransmitSocket.h"
#include "ze_osc_loopback.h"
#include "ze_osc_test_util.h"

namespace
{

std::string Be32(uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string BeFloat(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Be32(bits);
}

// An OSC text argument: the bytes, a NUL, NULs up to a multiple of 4.
std::string OscText(const std::string& text)
{
    return text + std::string(4 - text.size() % 4, '\0');
}

// The bundle the sender makes around one "/zelvan" message of the type tags
// and argument bytes.
std::string Bundle(const std::string& tags, const std::string& arguments)
{
    std::string tagText = "," + tags;
    tagText += std::string(4 - tagText.size() % 4, '\0');
    const std::string message = std::string("/zelvan\0", 8) + tagText + arguments;
    return std::string("#bundle\0", 8) + Be32(0) + Be32(1) +
           Be32(static_cast<uint32_t>(message.size())) + message;
}

class SenderTest : public ::testing::Test
{
protected:
    zeIODevice* Sender(const std::string& extra, const std::string& hosts = std::string())
    {
        return m_Rig.Make(
            "oscsender", "oscout",
            zetest::Param("hosts", "TEXT",
                          hosts.empty() ? zetest::Host("127.0.0.1", m_Peer.Port()) : hosts) +
                extra,
            110);
    }
    void SetText(zeIODevice* device, const char* name, const char* text)
    {
        device->GetConfig().GetParam(zeText0(name)).GetValue(0).GetSubValue(0).SetText(text);
    }

    zetest::DeviceRig m_Rig;
    zetest::LoopbackSocket m_Peer;
};

TEST_F(SenderTest, SelectedEventGoesOutAsOneExactBundle)
{
    ASSERT_NE(Sender(zetest::Num("send_events", "1")), nullptr);
    m_Rig.Events()->Add(0, 768, 97, 1, -2, 3, nullptr); // keyboard: selected by default
    m_Rig.Events()->Add(1, 1024, 5, 6, 7, 8, nullptr);  // mouse: not selected
    m_Rig.Events()->Add(21, 1, 0, 0, 0, 0, nullptr);    // no device id of the table
    m_Rig.Frame();

    std::string arguments = std::string("EVENT\0\0\0", 8);
    for (int v : {0, 768, 97, 1, -2, 3})
        arguments += Be32(static_cast<uint32_t>(v));
    EXPECT_EQ(m_Peer.Receive(), Bundle("siiiiii", arguments));
    EXPECT_EQ(m_Peer.Receive(std::chrono::milliseconds(100)), std::string());
    // delete_events is off: the events stay for the others.
    EXPECT_EQ(m_Rig.Events()->Count(), 3);
}

TEST_F(SenderTest, DevicesTextSelectsByExactNames)
{
    zeIODevice* device = Sender("");
    ASSERT_NE(device, nullptr);
    zetest::TakeLog();
    struct Case
    {
        const char* text;
        bool keyboard;
        bool mouse;
        bool console;
        const char* error;
    };
    const Case cases[] = {
        {"keyboard,mouse", true, true, false, nullptr},
        {"mouse,,keyboard,", true, true, false, nullptr},
        {"keyboard, mouse", true, false, false, "Bad device name:  mouse"},
        {"", true, false, false, nullptr}, // empty: the selection stays
        {"console,Mouse", false, false, true, "Bad device name: Mouse"},
    };
    for (const Case& c : cases)
    {
        SetText(device, "devices", c.text);
        device->GetConfig().GetParam(zeText0("send_events")).GetValue(0).GetSubValue(0).SetInt(1);
        m_Rig.Events()->Add(0, 768, 1, 0, 0, 0, nullptr);
        m_Rig.Events()->Add(1, 1024, 2, 0, 0, 0, nullptr);
        m_Rig.Events()->Add(20, 5, 3, 0, 0, 0, nullptr);
        m_Rig.Frame();
        m_Rig.m_Manager.PurgeEvents();
        int got[3] = {0, 0, 0};
        for (std::string d = m_Peer.Receive(std::chrono::milliseconds(200)); !d.empty();
             d = m_Peer.Receive(std::chrono::milliseconds(50)))
        {
            const int id = static_cast<int>(static_cast<unsigned char>(d[51]));
            got[id == 20 ? 2 : id]++;
        }
        EXPECT_EQ(got[0], c.keyboard ? 1 : 0) << c.text;
        EXPECT_EQ(got[1], c.mouse ? 1 : 0) << c.text;
        EXPECT_EQ(got[2], c.console ? 1 : 0) << c.text;
        const std::vector<std::string> lines = zetest::TakeLog();
        if (c.error != nullptr)
            EXPECT_TRUE(zetest::LoggedExactly(lines, std::string("Error! ") + c.error)) << c.text;
        else
            EXPECT_EQ(zetest::CountLogged(lines, "Bad device name"), 0) << c.text;
    }
}

TEST_F(SenderTest, DeletesOnlyTheEventsItSent)
{
    ASSERT_NE(Sender(zetest::Num("send_events", "1") + zetest::Num("delete_events", "1") +
                     zetest::Param("devices", "TEXT",
                                   "<VAL>" + zetest::D("keyboard,console") + "</VAL>")),
              nullptr);
    zeEventList* events = m_Rig.Events();
    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("consoleget")));
    events->Add(0, 768, 1, 0, 0, 0, nullptr);
    events->Add(3, 1, 1, 0, 0, 0, nullptr);
    events->Add(new zeMessage(7, 8, zeData(1)));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                            ZE_DATAMESSAGE, reply));
    m_Rig.Frame();

    int kinds[3] = {0, 0, 0};
    {
        zeEventListLock hold(events);
        for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
            kinds[e->Kind()]++;
    }
    EXPECT_EQ(kinds[ZE_EVENT_DEVICE], 1);      // the mixer event was not selected
    EXPECT_EQ(kinds[ZE_EVENT_MESSAGE], 1);     // never deleted by the sender
    EXPECT_EQ(kinds[ZE_EVENT_DATAMESSAGE], 1); // the reply stays for the console
    // The keyboard event, then the reply.
    const std::string first = m_Peer.Receive();
    EXPECT_EQ(first.substr(28, 4), ",sii");
    const std::string second = m_Peer.Receive();
    EXPECT_EQ(second, Bundle("s", std::string("consoleget\0\0", 12)));
    events->Finish();
    delete reply;
}

TEST_F(SenderTest, ReplyAndInletDataCarryTheirNumbersAndTexts)
{
    ASSERT_NE(
        Sender(zetest::Param("inlet", "INLET",
                             "<VAL>" + zetest::D("DATAMESSAGE") + zetest::D("MESSAGE") + "</VAL>")),
        nullptr);
    zeIODevice* device = m_Rig.m_Manager.IODevices().Get(0);

    // A reply with every type: those without a tag are skipped.
    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("ok")));
    reply->Add(zeData(7));
    reply->Add(zeData(static_cast<long long>(1) << 33));
    reply->Add(zeData(0.5));
    reply->Add(zeData(0.25f));
    reply->Add(zeData('c'));
    reply->Add(zeData(reinterpret_cast<void*>(reply), 4, ZE_DATA_POINTER));
    m_Rig.Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                    ZE_DATAMESSAGE, reply));
    // A reply without its list is not sent.
    m_Rig.Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                    ZE_DATAMESSAGE, nullptr));
    m_Rig.Frame();

    const std::string half = std::string("\x3f\xe0\0\0\0\0\0\0", 8);
    EXPECT_EQ(m_Peer.Receive(), Bundle("sihdf", std::string("ok\0\0", 4) + Be32(7) + Be32(2) +
                                                    Be32(0) + half + Be32(0x3e800000)));
    EXPECT_EQ(m_Peer.Receive(std::chrono::milliseconds(100)), std::string());
    m_Rig.Events()->Finish();
    delete reply;

    // The DATAMESSAGE inlet: once per message that arrives; an absent
    // message still sends "/zelvan" with no argument.
    zeInlet* inlet = device->GetInlets().Get(device->GetInletIndex("DATAMESSAGE"));
    ASSERT_NE(inlet, nullptr);
    zeDatas message;
    message.Add(zeData(zeText0("hello")));
    inlet->GetData()->SetMessage(&message);
    inlet->Update(true);
    m_Rig.Frame();
    EXPECT_EQ(m_Peer.Receive(), Bundle("s", std::string("hello\0\0\0", 8)));
    m_Rig.Frame();
    EXPECT_EQ(m_Peer.Receive(std::chrono::milliseconds(100)), std::string());
    inlet->GetData()->SetMessage(nullptr);
    inlet->Update(true);
    m_Rig.Frame();
    EXPECT_EQ(m_Peer.Receive(), Bundle("", ""));
}

TEST_F(SenderTest, ItsLargestPacketAndTheLargestDatagramReachOurReceiverWhole)
{
    // A receiver, then the sender sending to it.
    const int in = zetest::FreePort();
    ASSERT_NE(m_Rig.Make("oscreceiver", "oscin",
                         zetest::Param("hosts", "TEXT", zetest::Host("127.0.0.1", in)), 111),
              nullptr);
    ASSERT_NE(Sender("", zetest::Host("127.0.0.1", in)), nullptr);
    auto untilRequest = [this]
    {
        return zetest::Until([this] { m_Rig.Frame(); },
                             [this] { return zetest::Requests(m_Rig.Events()).size() == 1; });
    };
    auto text = [this](int i)
    {
        zeDatas* payload = static_cast<zeDatas*>(zetest::Requests(m_Rig.Events())[0]->m_pPointer);
        return payload != nullptr && payload->Count() == 2u ? std::string(payload->Get(i).Text())
                                                            : std::string();
    };

    // A reply that fills the sender's 60,000-byte packet: the bundle's 36
    // bytes around the text and its NUL.
    const std::string big(60000 - 36 - 1, 'x');
    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("a")));
    reply->Add(zeData(zeText0(big.c_str())));
    zeEvent* event = new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                 ZE_DATAMESSAGE, reply);
    m_Rig.Events()->Add(event);
    m_Rig.Frame();
    m_Rig.Events()->Delete(event);
    delete reply;
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "Data too long for buffer"));
    ASSERT_TRUE(untilRequest());
    EXPECT_EQ(text(0), "a");
    EXPECT_EQ(text(1), big);
    // The console takes it; the next is posted after.
    zetest::TakeRequests(m_Rig.Events());

    // The largest OSC packet a UDP datagram carries: 65,504 bytes.
    const std::string most(65504 - 8 - 4 - 4 - 1, 'y');
    std::string datagram = std::string("/zelvan\0,ss\0", 12) + "b" + std::string(3, '\0') + most;
    datagram += std::string(4 - datagram.size() % 4, '\0');
    ASSERT_EQ(datagram.size(), 65504u);
    m_Peer.SendTo(in, datagram);
    ASSERT_TRUE(untilRequest());
    EXPECT_EQ(text(0), "b");
    EXPECT_EQ(text(1), most);
}

TEST_F(SenderTest, TrackingDataGoesOutAsItsSummary)
{
    ASSERT_NE(Sender(zetest::Param("inlet", "INLET",
                                   "<VAL>" + zetest::D("FEATURETRACKER") + zetest::D("POINTER") +
                                       "</VAL>")),
              nullptr);
    zeIODevice* device = m_Rig.m_Manager.IODevices().Get(0);
    zeInlet* inlet = device->GetInlets().Get(device->GetInletIndex("FEATURETRACKER"));
    ASSERT_NE(inlet, nullptr);

    zeTrackerSystemData tracker; // zones 4 x 4
    tracker.SetValidFeatures(3);
    tracker.SetMin(0.1f, 0.2f);
    tracker.SetMax(0.7f, 0.9f);
    tracker.SetBarycenter(0.4f, 0.5f);
    tracker.SetVariance(0.03f, 0.04f);
    tracker.SetPositionMatrix(0.1f, 0.1f, 2);     // zone 0
    tracker.SetPositionMatrix(0.9f, 0.9f, 1);     // zone 15
    tracker.SetMotionMatrix(0.6f, 0.1f, 5);       // zone 2
    tracker.SetAccelerationMatrix(0.1f, 0.9f, 7); // zone 12
    tracker.SetBarycenterMotion(0.3f, 0.4f);
    tracker.SetBarycenterAcceleration(-0.6f, 0.8f);
    inlet->GetData()->SetPointer(&tracker, sizeof(tracker));
    inlet->Update(true);
    m_Rig.Frame();

    std::string tags = "isffffsffsfffs";
    std::string args = Be32(3) + OscText("MAX") + BeFloat(0.1f) + BeFloat(0.2f) + BeFloat(0.7f) +
                       BeFloat(0.9f) + OscText("BAR") + BeFloat(0.4f) + BeFloat(0.5f) +
                       OscText("VAR") + BeFloat(0.03f) + BeFloat(0.04f) +
                       BeFloat(std::sqrt(0.03f * 0.03f + 0.04f * 0.04f)) + OscText("MP");
    const char* labels[3] = {"MM", "MA", "VEL"};
    const int counted[3] = {0, 2, 12}; // the zone of each grid that holds a count
    const int counts[3][2] = {{2, 1}, {5, 0}, {7, 0}};
    for (int grid = 0; grid < 3; grid++)
    {
        for (int z = 0; z < 16; z++)
        {
            int n = z == counted[grid] ? counts[grid][0] : 0;
            if (grid == 0 && z == 15)
                n = counts[0][1];
            tags += "i";
            args += Be32(static_cast<uint32_t>(n));
        }
        tags += "s";
        args += OscText(labels[grid]);
    }
    tags += "fffsfff";
    args += BeFloat(0.5f) + BeFloat(0.3f) + BeFloat(0.4f) + OscText("ACC") + BeFloat(1.0f) +
            BeFloat(-0.6f) + BeFloat(0.8f);
    const std::string sent = m_Peer.Receive();
    ASSERT_EQ(sent.size(), Bundle(tags, args).size());
    EXPECT_EQ(sent, Bundle(tags, args));

    // Sent once per arrival.
    m_Rig.Frame();
    EXPECT_EQ(m_Peer.Receive(std::chrono::milliseconds(100)), std::string());

    // A datum that is not tracking data is refused with one line.
    zetest::TakeLog();
    for (int frame = 0; frame < 2; frame++)
    {
        *inlet->GetData() = zeData(5);
        inlet->Update(true);
        m_Rig.Frame();
    }
    EXPECT_EQ(m_Peer.Receive(std::chrono::milliseconds(100)), std::string());
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "FEATURETRACKER carries no tracking data"), 1);
}

TEST_F(SenderTest, TouchesOfATuioReceiverReachTheWireAsTheirSummary)
{
    // A TUIO receiver whose tracking data outlet feeds the sender's tracker
    // inlet; the receiver comes first in the device list, so its data reach
    // the sender in the same frame.
    const int tuioPort = zetest::FreePort();
    zeIODevice* receiver =
        m_Rig.Make("tuioreceiver", "tuioin",
                   zetest::Param("outlet", "OUTLET",
                                 "<VAL>" + zetest::D("TRACKERTUIORECEIVER") + zetest::D("POINTER") +
                                     zetest::D("oscout") + zetest::D("FEATURETRACKER") + "</VAL>") +
                       zetest::Num("port", std::to_string(tuioPort)) + zetest::Num("verbose", "0"),
                   120);
    ASSERT_NE(receiver, nullptr);
    zeIODevice* sender = Sender(zetest::Param(
        "inlet", "INLET", "<VAL>" + zetest::D("FEATURETRACKER") + zetest::D("POINTER") + "</VAL>"));
    ASSERT_NE(sender, nullptr);
    zeOutlet* out = receiver->GetOutlets().Get(receiver->GetOutletIndex("TRACKERTUIORECEIVER"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetConnections().Count(), 1u);
    out->GetConnections().Get(0)->SetDestinationZelvanId(sender->GetId());
    out->GetConnections().Get(0)->SetDestinationConnectorId(
        sender->GetInletIndex("FEATURETRACKER"));

    // One cursor at (0.25, 0.75), in a TUIO 1.1 bundle.
    zetest::Packet touch;
    *touch << osc::BeginBundleImmediate << osc::BeginMessage("/tuio/2Dcur") << "alive"
           << static_cast<osc::int32>(5) << osc::EndMessage << osc::BeginMessage("/tuio/2Dcur")
           << "set" << static_cast<osc::int32>(5) << 0.25f << 0.75f << 0.0f << 0.0f << 0.0f
           << osc::EndMessage << osc::BeginMessage("/tuio/2Dcur") << "fseq"
           << static_cast<osc::int32>(1) << osc::EndMessage << osc::EndBundle;
    m_Peer.SendTo(tuioPort, touch.Bytes());

    // Every frame sends a summary (its first argument, the valid-feature
    // count, ends at byte 107); the first that counts the cursor shows it
    // arrive from nowhere: motion and acceleration both (0.25, 0.75).
    std::string sent;
    ASSERT_TRUE(zetest::Until([&] { m_Rig.Frame(); },
                              [&]
                              {
                                  for (std::string d =
                                           m_Peer.Receive(std::chrono::milliseconds(50));
                                       !d.empty(); d = m_Peer.Receive(std::chrono::milliseconds(0)))
                                      if (sent.empty() && d.size() > 107 && d[107] == 1)
                                          sent = d;
                                  return !sent.empty();
                              }));
    const float length = std::sqrt(0.25f * 0.25f + 0.75f * 0.75f);
    std::string tags = "isffffsffsfffs";
    std::string args = Be32(1) + OscText("MAX") + BeFloat(0.25f) + BeFloat(0.75f) + BeFloat(0.25f) +
                       BeFloat(0.75f) + OscText("BAR") + BeFloat(0.25f) + BeFloat(0.75f) +
                       OscText("VAR") + BeFloat(0) + BeFloat(0) + BeFloat(0) + OscText("MP");
    for (const char* label : {"MM", "MA", "VEL"})
    {
        for (int z = 0; z < 16; z++)
        {
            tags += "i";
            args += Be32(label[1] == 'M' && z == 8 ? 1 : 0); // the zone of (0.25, 0.75)
        }
        tags += "s";
        args += OscText(label);
    }
    tags += "fffsfff";
    args += BeFloat(length) + BeFloat(0.25f) + BeFloat(0.75f) + OscText("ACC") + BeFloat(length) +
            BeFloat(0.25f) + BeFloat(0.75f);
    EXPECT_EQ(sent, Bundle(tags, args));
}

TEST_F(SenderTest, TooLongTextAndBadHostsAreReportedNotThrown)
{
    zeIODevice* device =
        Sender("", zetest::Host("127.0.0.1", m_Peer.Port()) + zetest::Host("no such host!", 3335) +
                       zetest::Host("127.0.0.1", 0));
    ASSERT_NE(device, nullptr);
    const std::vector<std::string> lines = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(lines, "unknown host, nothing is sent to it: no such host!"));
    EXPECT_TRUE(zetest::Logged(lines, "bad UDP port for host 127.0.0.1:0"));

    zeDatas* reply = new zeDatas();
    reply->Add(zeData(1));
    reply->Add(zeData(zeText0(std::string(70000, 'x').c_str())));
    reply->Add(zeData(2));
    m_Rig.Events()->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                                    ZE_DATAMESSAGE, reply));
    m_Rig.Frame();
    EXPECT_EQ(m_Peer.Receive(), Bundle("i", Be32(1)));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "Data too long for buffer: (max OUTPUT_BUFFER_SIZE:60000)"));
    m_Rig.Events()->Finish();
    delete reply;

    // Finished, it sends nothing.
    device->Finish();
    EXPECT_EQ(device->GetCode("keyboard"), -1);
    EXPECT_EQ(device->GetStatus(0), -1);
}

// A reply as the console posts it for the sender: one text. The test takes
// it off the list after the frame, as the console does.
void PostReply(zeEventList* events, zeDatas& reply, const char* text)
{
    reply.Empty();
    reply.Add(zeData(zeText0(text)));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_SEND, -1, 0, 0,
                            ZE_DATAMESSAGE, &reply));
}

// The datagrams told as not sent in the lines, added up.
long Unsent(const std::vector<std::string>& lines)
{
    long unsent = 0;
    for (const std::string& line : lines)
    {
        const size_t at = line.find(" dropped ");
        if (at != std::string::npos && line.find("could not be sent (") != std::string::npos)
            unsent += std::atol(line.c_str() + at + 9);
    }
    return unsent;
}

// The plain line that tells nobody listens on the host's port, as the queue
// holds it (a warning would come with "Warning! " before it).
std::string NobodyListens(const std::string& host)
{
    return "zeOscSender::Update oscout > " + host +
           ": nobody listens there (yet); what is sent to it is lost until someone does";
}

// The lines that are warnings or errors.
std::vector<std::string> Faults(const std::vector<std::string>& lines)
{
    std::vector<std::string> faults;
    for (const std::string& line : lines)
        if (line.rfind("Warning! ", 0) == 0 || line.rfind("Error! ", 0) == 0)
            faults.push_back(line);
    return faults;
}

// A reply sent while nobody listened on the host's port comes back as
// "port unreachable", which the system keeps as an error pending on the
// connected socket. The replies after it, once a listener has come, all
// arrive; nothing is told as dropped or as not reached, and that nobody
// listened is told once, in a plain line. Before, the next send failed with
// the pending error and its reply was lost without a word, and so was the
// unheard one; then the unheard one was told in a warning.
TEST_F(SenderTest, RepliesAfterOneNobodyHeardAllArriveOnceAListenerComes)
{
    const int port = zetest::FreePort();
    ASSERT_NE(Sender("", zetest::Host("127.0.0.1", port)), nullptr);
    zeEventList* events = m_Rig.Events();
    zeDatas reply;
    const long unreachables = zetest::PortUnreachables();
    PostReply(events, reply, "unheard");
    m_Rig.Frame();
    events->Finish();
    // The system's answer has come (where the system counts it).
    zetest::WaitUntil([&] { return zetest::PortUnreachables() != unreachables; },
                      std::chrono::seconds(10));
    std::vector<std::string> lines = zetest::TakeLog();

    zetest::LoopbackSocket listener(port);
    ASSERT_TRUE(listener.Bound());
    for (const char* text : {"first", "second", "third"})
    {
        PostReply(events, reply, text);
        m_Rig.Frame();
        events->Finish();
        EXPECT_EQ(listener.Receive(std::chrono::seconds(20)), Bundle("s", OscText(text))) << text;
    }
    for (const std::string& line : zetest::TakeLog())
        lines.push_back(line);
    EXPECT_EQ(Unsent(lines), 0);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(zetest::ToldLost(lines, host, " not reached: "), 0);
    EXPECT_EQ(zetest::CountLogged(lines, "> " + host), 1);
    EXPECT_TRUE(zetest::LoggedExactly(lines, NobodyListens(host)));
    EXPECT_EQ(Faults(lines), std::vector<std::string>());
}

// A port nobody listens on, under a reply every frame: told once, in a plain
// line, however long it lasts (past the quiet that would end it). A listener
// comes and takes the replies for longer than that quiet, with nothing told,
// then goes: told once again. The end tells nothing more. Before, every
// second of refusals was a warning.
TEST_F(SenderTest, APortNobodyListensOnIsToldOnceWhileItLastsAndAgainAfterAListenerWent)
{
    const int port = zetest::FreePort();
    const std::string host = "127.0.0.1:" + std::to_string(port);
    zeIODevice* device = Sender("", zetest::Host("127.0.0.1", port));
    ASSERT_NE(device, nullptr);
    zeEventList* events = m_Rig.Events();
    zeDatas reply;
    zetest::TakeLog();
    std::vector<std::string> lines;
    const auto frame = [&]
    {
        PostReply(events, reply, "reply");
        m_Rig.Frame();
        events->Finish();
        for (const std::string& line : zetest::TakeLog())
            lines.push_back(line);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    const auto framesFor = [&](std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end)
            frame();
    };
    const auto told = [&]
    {
        frame();
        return zetest::Logged(lines, NobodyListens(host));
    };
    // Frames for the span, unbroken: a frame that begins more than half a
    // pause after the one before (a loaded machine held the test up) begins
    // the span again, as a pause in sending begins the sender's count again.
    const auto unbrokenFramesFor = [&](std::chrono::milliseconds span)
    {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        const auto giveUp = start + std::chrono::seconds(60);
        for (auto now = start; now - start < span && now < giveUp;
             now = std::chrono::steady_clock::now())
        {
            if (now - last > zeOscAbsence::Pause / 2)
                start = now;
            last = now;
            frame();
        }
    };
    const std::chrono::milliseconds quiet = zeOscTransmitSocket::HeardAfter;

    ASSERT_TRUE(zetest::WaitUntil(told, std::chrono::seconds(30), std::chrono::milliseconds(0)));
    framesFor(quiet * 2);
    EXPECT_EQ(zetest::CountLogged(lines, "> " + host), 1);

    {
        zetest::LoopbackSocket listener(port);
        ASSERT_TRUE(listener.Bound());
        ASSERT_TRUE(zetest::WaitUntil(
            [&]
            {
                frame();
                return listener.Pending();
            },
            std::chrono::seconds(30), std::chrono::milliseconds(0)));
        unbrokenFramesFor(quiet + std::chrono::milliseconds(500));
        // One frame more, which begins after the span whatever a frame took:
        // it judges the quiet past it.
        frame();
        EXPECT_EQ(zetest::CountLogged(lines, "> " + host), 1);
    }

    EXPECT_TRUE(zetest::WaitUntil([&]
                                  { return told() && zetest::CountLogged(lines, "> " + host) > 1; },
                                  std::chrono::seconds(30), std::chrono::milliseconds(0)));
    framesFor(quiet);
    device->Finish();
    for (const std::string& line : zetest::TakeLog())
        lines.push_back(line);
    EXPECT_EQ(zetest::CountLogged(lines, "> " + host), 2);
    EXPECT_EQ(zetest::CountLogged(lines, NobodyListens(host)), 2);
    EXPECT_EQ(Faults(lines), std::vector<std::string>());
}

// A host no datagram can reach (the broadcast address, which a socket may
// not send to unless it asks to) loses every datagram: each is counted and
// the count told with the host at once, then at most once a second, and
// what is left when the device ends. The other host gets every datagram.
TEST_F(SenderTest, DatagramsThatCannotBeSentAreCountedAndToldWithTheirHost)
{
    zeIODevice* device =
        Sender("", zetest::Host("255.255.255.255", 9) + zetest::Host("127.0.0.1", m_Peer.Port()));
    ASSERT_NE(device, nullptr);
    zeEventList* events = m_Rig.Events();
    zeDatas reply;
    zetest::TakeLog();
    const int frames = 5;
    long told = 0;
    for (int i = 0; i < frames; i++)
    {
        PostReply(events, reply, "lost");
        m_Rig.Frame();
        events->Finish();
        EXPECT_EQ(m_Peer.Receive(), Bundle("s", OscText("lost"))) << i;
        const std::vector<std::string> lines = zetest::TakeLog();
        if (i == 0)
        {
            EXPECT_TRUE(zetest::Logged(
                lines, "zeOscSender::Update oscout > 255.255.255.255:9 dropped 1 datagram(s) "
                       "that could not be sent ("))
                << (lines.empty() ? "" : lines.back());
        }
        told += Unsent(lines);
    }
    device->Finish();
    const std::vector<std::string> end = zetest::TakeLog();
    told += Unsent(end);
    EXPECT_EQ(told, frames);
    // Within the second after the first telling, the rest waited for the
    // end (a slow machine may have told some of them in between).
    EXPECT_TRUE(zetest::Logged(end, "zeOscSender::Finish oscout > 255.255.255.255:9 at the end: "
                                    "dropped ") ||
                told - Unsent(end) == frames);
}

} // namespace
