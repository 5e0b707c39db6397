// The tuiosender plug-in, loaded from the modules folder: touch events of the
// frame become TUIO 1.1 cursor frames, checked on the wire by the tests' own
// decoder, and forwarded end to end from a tuioreceiver in the same project.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ze_tuio_devices.h"

using namespace zetest;

namespace
{

class TuioSenderTest : public TuioDevices
{
protected:
    void SetUp() override
    {
        sender = AddSender("tuioout", port.Port());
        ASSERT_NE(sender, nullptr);
        // The server announces itself with an empty cursor and object bundle.
        const std::vector<std::string> hello = port.ReceiveAll();
        ASSERT_EQ(hello.size(), 2u) << port.DropNote();
        EXPECT_EQ(hello[0], EncodeBundle({Alive("/tuio/2Dcur", {}), Fseq("/tuio/2Dcur", -1)}));
        EXPECT_TRUE(Logged(Log(), "Initializing server on port: " + std::to_string(port.Port())));
        EXPECT_TRUE(Logged(Log(), "TUIO Server Connected to port: " + std::to_string(port.Port())));
    }

    // One frame with the given touch events (code, x, y in touch pixels).
    void Frame(const std::vector<std::array<int, 3>>& touches)
    {
        for (const auto& t : touches)
            Events()->Add(12, t[0], 0, 0, t[1], t[2], nullptr);
        m_Manager.Update();
        m_Manager.PurgeEvents();
    }

    // The cursor bundle the sender sent for the last frame, decoded.
    std::vector<OscMessage> Sent()
    {
        std::string bytes;
        std::vector<OscMessage> ms;
        EXPECT_TRUE(port.Receive(bytes));
        EXPECT_TRUE(DecodeBundle(bytes, ms));
        last = bytes;
        return ms;
    }

    LoopbackSocket port;
    zeIODevice* sender = nullptr;
    std::string last;
};

TEST_F(TuioSenderTest, TouchEventsBecomeCursorFramesWithAdvancingFseq)
{
    // Added at (640, 400): the centre; an update in the same frame is held.
    Frame({{0, 640, 400}, {2, 768, 400}});
    Sent();
    EXPECT_EQ(last, EncodeBundle({Alive("/tuio/2Dcur", {0}), SetCur({0, 0.5f, 0.5f, 0, 0, 0}),
                                  Fseq("/tuio/2Dcur", 1)}));

    // The next frame's update moves it; another add at the far corner.
    Frame({{2, 768, 400}, {0, 1280, 800}});
    std::vector<OscMessage> ms = Sent();
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_EQ(ms[0].args, Alive("/tuio/2Dcur", {0, 1}).args);
    EXPECT_FLOAT_EQ(ms[1].args[2].f, 0.6f);
    EXPECT_GT(ms[1].args[4].f, 0.0f); // moving right
    EXPECT_EQ(ms[2].args, SetCur({1, 1.0f, 1.0f, 0, 0, 0}).args);
    EXPECT_EQ(ms[3].args, Fseq("/tuio/2Dcur", 2).args);

    // An update 0.3 away from both cursors moves nothing; the moving cursor
    // is stopped.
    Frame({{2, 768 + 384, 0}});
    ms = Sent();
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[1].args, SetCur({0, 0.6f, 0.5f, 0, 0, 0}).args);
    EXPECT_EQ(ms[2].args, Fseq("/tuio/2Dcur", 3).args);

    // Quiet frames: nothing within the second, but the frame number runs on.
    Frame({});
    Frame({});
    EXPECT_TRUE(port.ReceiveAll(std::chrono::milliseconds(50)).empty());
    Frame({{1, 1280, 800}});
    ms = Sent();
    EXPECT_EQ(ms.front().args, Alive("/tuio/2Dcur", {0}).args);
    EXPECT_EQ(ms.back().args, Fseq("/tuio/2Dcur", 6).args);

    // Touch events of other devices are not touches.
    Events()->Add(13, 0, 0, 0, 640, 400, nullptr);
    m_Manager.Update();
    m_Manager.PurgeEvents();
    EXPECT_TRUE(port.ReceiveAll(std::chrono::milliseconds(50)).empty());
}

TEST_F(TuioSenderTest, RemovalsMatchTheNearbyCursorOrElseTheLastAdded)
{
    // A at 0.2, B at 0.6; a removal near A removes A.
    Frame({{0, 256, 400}, {0, 768, 400}});
    Sent();
    Frame({{1, 260, 400}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {1}).args);
    // No cursor added since: a removal far from every cursor removes none...
    Frame({{1, 100, 100}});
    EXPECT_TRUE(port.ReceiveAll(std::chrono::milliseconds(50)).empty());
    // ...but one right at B removes B, so the second finger does not stay
    // alive downstream.
    Frame({{1, 768, 400}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {}).args);

    // After an add, a removal far from every cursor removes the one added.
    Frame({{0, 640, 400}});
    Sent();
    Frame({{1, 200, 700}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {}).args);

    // Two cursors 0.1 apart: an update near both moves the first one.
    Frame({{0, 512, 400}, {0, 640, 400}});
    Sent();
    Frame({{2, 620, 400}});
    const std::vector<OscMessage> ms = Sent();
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[1].args[1].i, 3);
    EXPECT_FLOAT_EQ(ms[1].args[2].f, 620.0f / 1280.0f);
}

TEST_F(TuioSenderTest, ARemovalTakesTheNearestCursorWithinItsRadius)
{
    // A and B 16 touch pixels apart, C far away; C's removal leaves no
    // current cursor.
    Frame({{0, 256, 400}, {0, 272, 400}, {0, 1000, 400}});
    Sent();
    Frame({{1, 1000, 400}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {0, 1}).args);
    // Within reach of both, nearer B: B goes, A stays alive.
    Frame({{1, 268, 400}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {0}).args);

    // With a current cursor (F) too: of D and E, both within reach, the
    // nearer E goes.
    Frame({{0, 600, 400}, {0, 616, 400}, {0, 1000, 400}});
    Sent();
    Frame({{1, 613, 400}});
    EXPECT_EQ(Sent().front().args, Alive("/tuio/2Dcur", {0, 3, 5}).args);
}

TEST_F(TuioSenderTest, AReceiverBeforeTheSenderForwardsItsTouches)
{
    // The project: a receiver listening on one port, then the sender (made by
    // the fixture) - producers come first in the device list.
    m_Manager.RemoveIODevice(0);
    port.ReceiveAll();
    const int in = FreePort();
    ASSERT_NE(AddReceiver("tuioin", in, "", 0), nullptr);
    sender = AddSender("tuioout", port.Port());
    port.ReceiveAll();

    SendTo(in, CursorFrame({42}, {{42, 0.25f, 0.75f, 0, 0, 0}}, 1));
    std::string bytes;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            m_Manager.Update();
            m_Manager.PurgeEvents();
            std::string d;
            while (port.Receive(d, std::chrono::milliseconds(0)))
                bytes = d;
            return !bytes.empty();
        }));
    // The sender's own session id; the position as the touch scale carries it.
    std::vector<OscMessage> ms;
    ASSERT_TRUE(DecodeBundle(bytes, ms));
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[0].args, Alive("/tuio/2Dcur", {0}).args);
    EXPECT_EQ(ms[1].args, SetCur({0, 320.0f / 1280.0f, 600.0f / 800.0f, 0, 0, 0}).args);
}

TEST_F(TuioSenderTest, FramesReachATuioReceiver)
{
    // A receiver on the port the sender sends to, in the same project and
    // after the sender: it gets the sender's cursors with their session ids.
    m_Manager.RemoveIODevice(0);
    const int chain = FreePort();
    sender = AddSender("tuioout", chain);
    ASSERT_NE(AddReceiver("tuioin", chain, "", 1), nullptr);

    Frame({{0, 640, 400}});
    ASSERT_TRUE(WaitLogged("Add Cursor: id: 0 x: 0.500000 y: 0.500000"));
    Frame({{1, 640, 400}});
    ASSERT_TRUE(WaitLogged("Remove Cursor id: 0 session id: 0"));
}

TEST_F(TuioSenderTest, TwoSendersToOneReceiverAreToldApartByTheirSockets)
{
    // Two senders of one project send the same touch to one receiver, each
    // from a socket of its own and without naming a source: the receiver
    // holds a cursor for each although both have session id 0.
    m_Manager.RemoveIODevice(0);
    const int chain = FreePort();
    ASSERT_NE(AddSender("left", chain), nullptr);
    ASSERT_NE(AddSender("right", chain), nullptr);
    ASSERT_NE(AddReceiver("tuioin", chain, "", 1), nullptr);

    Frame({{0, 640, 400}});
    ASSERT_TRUE(WaitLogged("Add Cursor: id: 1 x: 0.500000 y: 0.500000"));
    EXPECT_TRUE(Logged(Log(), "Add Cursor: id: 0 x: 0.500000 y: 0.500000"));
    Frame({{1, 640, 400}});
    ASSERT_TRUE(WaitLogged("Remove Cursor id: ", 2));
    EXPECT_TRUE(Logged(Log(), "Remove Cursor id: 0 session id: 0"));
    EXPECT_TRUE(Logged(Log(), "Remove Cursor id: 1 session id: 0"));
}

} // namespace

namespace
{

class TuioSenderErrors : public TuioDevices
{
};

TEST_F(TuioSenderErrors, AServerThatCannotSendIsReportedAndFramesGoOn)
{
    zeIODevice* sender = AddSender("tuioout", 0);
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(
        LoggedExactly(Log(), "Error! TUIO Server Error : unable to connect to host and port: 0"));
    Events()->Add(12, 0, 0, 0, 640, 400, nullptr);
    m_Manager.Update();
    m_Manager.PurgeEvents();
    m_Manager.Update();
}

} // namespace
