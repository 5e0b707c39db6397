// The TUIO layer on real UDP over 127.0.0.1: the server's datagrams checked
// byte for byte against the tests' own encoder, the client fed hand-built
// bundles (and bad ones), and the two talking to each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "TuioClient.h"
#include "TuioServer.h"
#include "ze_tuio_wire.h"

using namespace zetest;

namespace
{

TUIO::TuioTime Ms(int64_t ms)
{
    return TUIO::TuioTime::fromMicroseconds(ms * 1000);
}

// The two bundles of a server with nothing to say, for a profile.
std::string Empty(const std::string& profile, int32_t fseq, const std::vector<int32_t>& alive = {})
{
    return EncodeBundle({Alive(profile, alive), Fseq(profile, fseq)});
}

// Records the callbacks of a client, as text lines and cursor facts.
class Recorder : public TUIO::TuioListener
{
public:
    struct Call
    {
        std::string what;
        int cursorId;
        long sessionId;
        float x, y;
        int state;
    };

    void addTuioObject(TUIO::TuioObject* o) override { Note("addobj", -1, o); }
    void updateTuioObject(TUIO::TuioObject* o) override { Note("updobj", -1, o); }
    void removeTuioObject(TUIO::TuioObject* o) override { Note("remobj", -1, o); }
    void addTuioCursor(TUIO::TuioCursor* c) override { Note("add", c->getCursorID(), c); }
    void updateTuioCursor(TUIO::TuioCursor* c) override { Note("upd", c->getCursorID(), c); }
    void removeTuioCursor(TUIO::TuioCursor* c) override { Note("rem", c->getCursorID(), c); }
    void refresh(TUIO::TuioTime) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Refreshes++;
    }

    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Calls;
    }
    int Refreshes()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Refreshes;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Calls.size();
    }

private:
    void Note(const char* what, int id, TUIO::TuioContainer* c)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Calls.push_back({what, id, c->getSessionID(), c->getX(), c->getY(), c->getTuioState()});
    }

    std::mutex m_Lock;
    std::vector<Call> m_Calls;
    int m_Refreshes = 0;
};

TEST(TuioServerWire, FramesAliveSetFseqAndIdleOncePerSecond)
{
    LoopbackSocket port;
    std::vector<std::string> got;
    {
        TUIO::TuioServer server("127.0.0.1", port.Port());
        ASSERT_TRUE(server.isConnected());
        // A new server announces itself with empty cursor and object bundles.
        got = port.ReceiveAll();
        ASSERT_EQ(got.size(), 2u) << port.DropNote();
        EXPECT_EQ(got[0], Empty("/tuio/2Dcur", -1));
        EXPECT_EQ(got[1], Empty("/tuio/2Dobj", -1));

        server.initFrame(Ms(10000));
        TUIO::TuioCursor* a = server.addTuioCursor(0.5f, 0.25f);
        ASSERT_NE(a, nullptr);
        server.stopUntouchedMovingCursors();
        server.commitFrame();
        ASSERT_TRUE(port.Receive(got.emplace_back()));
        EXPECT_EQ(got.back(),
                  EncodeBundle({Alive("/tuio/2Dcur", {0}), SetCur({0, 0.5f, 0.25f, 0, 0, 0}),
                                Fseq("/tuio/2Dcur", 1)}));

        // A second add and a move in the next frame: only changed cursors
        // get a "set"; speeds follow from the frame times (0.1 s).
        server.initFrame(Ms(10100));
        server.updateTuioCursor(a, 0.6f, 0.25f);
        server.updateTuioCursor(a, 0.9f, 0.9f); // already moved this frame
        TUIO::TuioCursor* b = server.addTuioCursor(0.1f, 0.1f);
        server.stopUntouchedMovingCursors();
        server.commitFrame();
        std::string frame2;
        ASSERT_TRUE(port.Receive(frame2));
        std::vector<OscMessage> ms;
        ASSERT_TRUE(DecodeBundle(frame2, ms));
        ASSERT_EQ(ms.size(), 4u);
        EXPECT_EQ(ms[0].args, Alive("/tuio/2Dcur", {0, 1}).args);
        ASSERT_EQ(ms[1].args.size(), 7u);
        EXPECT_EQ(ms[1].args[1].i, 0);
        EXPECT_FLOAT_EQ(ms[1].args[2].f, 0.6f);
        EXPECT_NEAR(ms[1].args[4].f, 1.0f, 1e-4); // x speed
        EXPECT_NEAR(ms[1].args[5].f, 0.0f, 1e-6);
        EXPECT_NEAR(ms[1].args[6].f, 10.0f, 1e-2); // from rest to 1 in 0.1 s
        EXPECT_EQ(ms[2].args, SetCur({1, 0.1f, 0.1f, 0, 0, 0}).args);
        EXPECT_EQ(ms[3].args, Fseq("/tuio/2Dcur", 2).args);

        // Untouched, the moving cursor is stopped: a "set" with zero speed.
        server.initFrame(Ms(10200));
        server.stopUntouchedMovingCursors();
        server.commitFrame();
        std::string frame3;
        ASSERT_TRUE(port.Receive(frame3));
        EXPECT_EQ(frame3,
                  EncodeBundle({Alive("/tuio/2Dcur", {0, 1}), SetCur({0, 0.6f, 0.25f, 0, 0, 0}),
                                Fseq("/tuio/2Dcur", 3)}));

        // Nothing changes: silence until a second has passed since the last
        // datagram, then one alive + fseq bundle per profile, once.
        for (int64_t t : {10300, 10900, 11199})
        {
            server.initFrame(Ms(t));
            server.stopUntouchedMovingCursors();
            server.commitFrame();
        }
        EXPECT_TRUE(port.ReceiveAll(std::chrono::milliseconds(50)).empty());
        server.initFrame(Ms(11200));
        server.commitFrame();
        server.initFrame(Ms(11300));
        server.commitFrame();
        got = port.ReceiveAll();
        ASSERT_EQ(got.size(), 2u) << port.DropNote();
        EXPECT_EQ(got[0], Empty("/tuio/2Dcur", 7, {0, 1}));
        EXPECT_EQ(got[1], Empty("/tuio/2Dobj", 7));

        server.initFrame(Ms(11400));
        server.removeTuioCursor(a);
        server.removeTuioCursor(a); // no longer held: nothing
        server.commitFrame();
        std::string frame9;
        ASSERT_TRUE(port.Receive(frame9));
        EXPECT_EQ(frame9, Empty("/tuio/2Dcur", 9, {1}));
        EXPECT_EQ(server.getFrameID(), 9);
        (void)b;
    }
    // Destroyed, the server closes both profiles.
    got = port.ReceiveAll();
    ASSERT_EQ(got.size(), 2u) << port.DropNote();
    EXPECT_EQ(got[0], Empty("/tuio/2Dcur", -1));
    EXPECT_EQ(got[1], Empty("/tuio/2Dobj", -1));
}

TEST(TuioServerWire, LargeFramesSplitAt1500BytesEachWithTheFullAliveList)
{
    LoopbackSocket port;
    TUIO::TuioServer server("127.0.0.1", port.Port());
    port.ReceiveAll();
    server.initFrame(Ms(1000));
    for (size_t i = 0; i < TUIO::MaxContainers; i++)
        ASSERT_NE(server.addTuioCursor(static_cast<float>(i) / 200.0f, 0.5f), nullptr);
    EXPECT_EQ(server.addTuioCursor(0.5f, 0.5f), nullptr); // bounded
    server.commitFrame();

    const std::vector<std::string> got = port.ReceiveAll();
    ASSERT_GE(got.size(), 2u) << port.DropNote();
    std::vector<int32_t> all;
    for (size_t i = 0; i < TUIO::MaxContainers; i++)
        all.push_back(static_cast<int32_t>(i));
    std::vector<int32_t> setIds;
    for (size_t p = 0; p < got.size(); p++)
    {
        EXPECT_LE(got[p].size(), 1500u);
        std::vector<OscMessage> ms;
        ASSERT_TRUE(DecodeBundle(got[p], ms));
        EXPECT_EQ(ms.front().args, Alive("/tuio/2Dcur", all).args);
        EXPECT_EQ(ms.back().args, Fseq("/tuio/2Dcur", p + 1 == got.size() ? 1 : -1).args);
        for (size_t m = 1; m + 1 < ms.size(); m++)
            setIds.push_back(ms[m].args[1].i);
        // Only a full packet is split.
        if (p + 1 < got.size())
        {
            EXPECT_GT(got[p].size() + 56, 1500u - 32);
        }
    }
    EXPECT_EQ(setIds, all) << port.DropNote();
}

TEST(TuioServerWire, UnresolvableHostOrBadPortSendsNothingAndRaisesNothing)
{
    TUIO::TuioServer bad("", 3333); // no host: nothing is looked up
    EXPECT_FALSE(bad.isConnected());
    EXPECT_FALSE(bad.getError().empty());
    bad.initFrame(Ms(1));
    EXPECT_NE(bad.addTuioCursor(0.5f, 0.5f), nullptr);
    bad.commitFrame();
    EXPECT_EQ(bad.getPacketCount(), 0);
    TUIO::TuioServer port0("127.0.0.1", 0);
    EXPECT_FALSE(port0.isConnected());
}

// ---- Client ----------------------------------------------------------------------------------

class TuioClientTest : public ::testing::Test
{
protected:
    void Feed(const std::string& bytes) { client.processPacket(bytes.data(), bytes.size()); }

    TUIO::TuioClient client{"127.0.0.1", FreePort()};
    Recorder recorder;
    std::vector<std::string> log;
    void SetUp() override
    {
        ASSERT_TRUE(client.isBound()) << client.getError();
        client.addTuioListener(&recorder);
        client.setLogSink([this](const std::string& line) { log.push_back(line); });
    }
};

TEST_F(TuioClientTest, CursorsGetLowestFreeIdsSessionIdsStatesAndRemovals)
{
    Feed(CursorFrame({7, 9}, {{7, 0.1f, 0.2f, 0, 0, 0}, {9, 0.3f, 0.4f, 0, 0, 0}}, 1));
    Feed(CursorFrame({7, 9}, {{9, 0.35f, 0.4f, 0.5f, 0, 2.0f}}, 2));
    Feed(CursorFrame({9}, {}, 3));                                  // 7 goes
    Feed(CursorFrame({9, 11}, {{11, 0.9f, 0.9f, 0, 0, 0}}, 4));     // takes id 0 again
    Feed(CursorFrame({9, 11}, {{9, 0.35f, 0.4f, 0, 0, -1.0f}}, 5)); // decelerating
    Feed(CursorFrame({9, 11}, {{9, 0.35f, 0.4f, 0, 0, 0}}, 6));     // stopped

    const std::vector<Recorder::Call> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 7u);
    auto expect = [&](size_t i, const char* what, int id, long session, int state)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].what, what);
        EXPECT_EQ(calls[i].cursorId, id);
        EXPECT_EQ(calls[i].sessionId, session);
        EXPECT_EQ(calls[i].state, state);
    };
    expect(0, "add", 0, 7, TUIO::TUIO_ADDED);
    expect(1, "add", 1, 9, TUIO::TUIO_ADDED);
    expect(2, "upd", 1, 9, TUIO::TUIO_ACCELERATING);
    expect(3, "rem", 0, 7, TUIO::TUIO_REMOVED);
    EXPECT_FLOAT_EQ(calls[3].x, 0.1f); // removed at its last position
    expect(4, "add", 0, 11, TUIO::TUIO_ADDED);
    expect(5, "upd", 1, 9, TUIO::TUIO_DECELERATING);
    expect(6, "upd", 1, 9, TUIO::TUIO_STOPPED);
    EXPECT_EQ(recorder.Refreshes(), 6);

    // The list keeps the order of appearance.
    client.lockCursorList();
    std::vector<long> sessions;
    for (TUIO::TuioCursor* c : client.getTuioCursors())
        sessions.push_back(c->getSessionID());
    client.unlockCursorList();
    EXPECT_EQ(sessions, (std::vector<long>{9, 11}));
    EXPECT_TRUE(log.empty());
}

TEST_F(TuioClientTest, PathsKeepOnlyTheRecentPointsOldestFirst)
{
    Feed(CursorFrame({1}, {{1, 0.0f, 0.5f, 0, 0, 0}}, 1));
    for (int i = 1; i <= 200; i++)
        Feed(CursorFrame({1}, {{1, i / 1000.0f, 0.5f, 1, 0, 0}}, 1 + i));
    client.lockCursorList();
    const std::list<TUIO::TuioCursor*> cursors = client.getTuioCursors();
    ASSERT_EQ(cursors.size(), 1u);
    const std::list<TUIO::TuioPoint> path = cursors.front()->getPath();
    client.unlockCursorList();
    ASSERT_EQ(path.size(), TUIO::MaxPathPoints);
    EXPECT_FLOAT_EQ(path.back().getX(), 0.2f);
    EXPECT_FLOAT_EQ(path.front().getX(), (200 - TUIO::MaxPathPoints + 1) / 1000.0f);
}

TEST_F(TuioClientTest, LateFramesAreDroppedAndFseqMinusOneIsTaken)
{
    Feed(CursorFrame({1}, {{1, 0.5f, 0.5f, 0, 0, 0}}, 50));
    Feed(CursorFrame({}, {}, 40)); // late: the cursor stays
    EXPECT_EQ(recorder.Count(), 1u);
    Feed(CursorFrame({1}, {{1, 0.6f, 0.5f, 0, 0, 0}}, -1));
    EXPECT_EQ(recorder.Count(), 2u);
    Feed(CursorFrame({}, {}, 50)); // the same number again is taken
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Calls()[2].what, "rem");
}

TEST_F(TuioClientTest, EachSourceGovernsItsOwnCursorsAndFrames)
{
    auto feed = [&](const std::string& from, const std::string& bytes)
    { client.processPacket(bytes.data(), bytes.size(), from); };
    const std::string a = "127.0.0.1:4001", b = "127.0.0.1:4002", c = "127.0.0.1:4003";
    // Two senders by address with the same session id and frame counters
    // far apart, and two more from one address told apart by name only.
    feed(a, CursorFrame({700}, {{700, 0.2f, 0.3f, 0, 0, 0}}, 50));
    feed(b, CursorFrame({700}, {{700, 0.7f, 0.6f, 0, 0, 0}}, 10));
    feed(c, CursorFrame({1}, {{1, 0.1f, 0.1f, 0, 0, 0}}, 5, "left@stage"));
    feed(c, CursorFrame({1}, {{1, 0.9f, 0.9f, 0, 0, 0}}, 5, "right@stage"));
    // Each one's alive names only its own cursor; b's frames are its own
    // count, not late against a's.
    feed(a, CursorFrame({700}, {{700, 0.25f, 0.3f, 1, 0, 0}}, 51));
    feed(b, CursorFrame({700}, {{700, 0.75f, 0.6f, 1, 0, 0}}, 11));
    feed(c, CursorFrame({1}, {{1, 0.15f, 0.1f, 1, 0, 0}}, 6, "left@stage"));
    feed(a, CursorFrame({}, {}, 52)); // a lifts
    feed(b, CursorFrame({}, {}, 3));  // late for b: dropped
    // A new sender with b's session id gets a cursor of its own (a's id,
    // free again), b's stays where it was.
    feed("127.0.0.1:4004", CursorFrame({700}, {{700, 0.5f, 0.5f, 0, 0, 0}}, 1));

    const std::vector<Recorder::Call> calls = recorder.Calls();
    const struct
    {
        const char* what;
        int id;
        long session;
        float x;
    } expected[] = {{"add", 0, 700, 0.2f}, {"add", 1, 700, 0.7f},  {"add", 2, 1, 0.1f},
                    {"add", 3, 1, 0.9f},   {"upd", 0, 700, 0.25f}, {"upd", 1, 700, 0.75f},
                    {"upd", 2, 1, 0.15f},  {"rem", 0, 700, 0.25f}, {"add", 0, 700, 0.5f}};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].what, expected[i].what);
        EXPECT_EQ(calls[i].cursorId, expected[i].id);
        EXPECT_EQ(calls[i].sessionId, expected[i].session);
        EXPECT_FLOAT_EQ(calls[i].x, expected[i].x);
    }
    client.lockCursorList();
    std::vector<int> ids;
    std::vector<size_t> pathPoints;
    for (TUIO::TuioCursor* cursor : client.getTuioCursors())
    {
        ids.push_back(cursor->getCursorID());
        pathPoints.push_back(cursor->path().size());
    }
    client.unlockCursorList();
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(pathPoints, (std::vector<size_t>{2, 2, 1, 1}));

    // Nothing is silent yet; long after, every source is: each one's
    // cursors are removed, at their last positions, with a line per source
    // that had any, and the sources are forgotten (b's old frame count no
    // longer holds its next frame back).
    client.expireSilentSources(TUIO::TuioTime::getSessionTime());
    EXPECT_EQ(recorder.Count(), calls.size());
    const int refreshes = recorder.Refreshes();
    client.expireSilentSources(
        TUIO::TuioTime::getSessionTime() +
        TUIO::TuioTime::fromMicroseconds(TUIO::SourceTimeoutMicroseconds + 1));
    const std::vector<Recorder::Call> after = recorder.Calls();
    ASSERT_EQ(after.size(), calls.size() + 4);
    for (size_t i = calls.size(); i < after.size(); i++)
    {
        EXPECT_EQ(after[i].what, "rem");
        EXPECT_EQ(after[i].state, TUIO::TUIO_REMOVED);
    }
    EXPECT_FLOAT_EQ(after[calls.size()].x, 0.75f);
    EXPECT_EQ(recorder.Refreshes(), refreshes + 1);
    EXPECT_TRUE(client.getTuioCursors().empty());
    ASSERT_EQ(log.size(), 4u);
    for (const char* name : {"127.0.0.1:4002", "left@stage from 127.0.0.1",
                             "right@stage from 127.0.0.1", "127.0.0.1:4004"})
    {
        bool found = false;
        for (const std::string& line : log)
            found = found || line == "TUIO client: source " + std::string(name) + " on port " +
                                         std::to_string(client.getPort()) +
                                         " silent for 2000 ms: 1 cursor(s) and 0 object(s) "
                                         "removed";
        EXPECT_TRUE(found) << name;
    }
    feed(b, CursorFrame({700}, {{700, 0.4f, 0.4f, 0, 0, 0}}, 3));
    ASSERT_EQ(recorder.Count(), after.size() + 1);
    EXPECT_EQ(recorder.Calls().back().what, "add");
    EXPECT_EQ(recorder.Calls().back().cursorId, 0);
}

TEST_F(TuioClientTest, ABadSourceMessageIsReportedAndTheFrameKeptAsTheAddresss)
{
    std::vector<OscMessage> ms{OscMessage{"/tuio/2Dcur", {OscArg::Str("source"), OscArg::Int(3)}},
                               Alive("/tuio/2Dcur", {4}), SetCur({4, 0.5f, 0.5f, 0, 0, 0}),
                               Fseq("/tuio/2Dcur", 1)};
    const std::string bytes = EncodeBundle(ms);
    client.processPacket(bytes.data(), bytes.size(), "127.0.0.1:4001");
    const std::string next = CursorFrame({4}, {{4, 0.6f, 0.5f, 0, 0, 0}}, 2);
    client.processPacket(next.data(), next.size(), "127.0.0.1:4001");
    const std::vector<Recorder::Call> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "add");
    EXPECT_EQ(calls[1].what, "upd");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("bad source message"), std::string::npos) << log[0];
}

TEST_F(TuioClientTest, ObjectsAreReportedAndCountsAreBounded)
{
    auto objSet = [](int32_t id, float x)
    {
        return OscMessage{"/tuio/2Dobj",
                          {OscArg::Str("set"), OscArg::Int(id), OscArg::Int(4), OscArg::Float(x),
                           OscArg::Float(0.5f), OscArg::Float(0.0f), OscArg::Float(0),
                           OscArg::Float(0), OscArg::Float(0), OscArg::Float(0), OscArg::Float(0)}};
    };
    Feed(EncodeBundle({Alive("/tuio/2Dobj", {3}), objSet(3, 0.2f), Fseq("/tuio/2Dobj", 1)}));
    Feed(EncodeBundle({Alive("/tuio/2Dobj", {3}), objSet(3, 0.3f), Fseq("/tuio/2Dobj", 2)}));
    Feed(EncodeBundle({Alive("/tuio/2Dobj", {}), Fseq("/tuio/2Dobj", 3)}));
    std::vector<std::string> whats;
    for (const Recorder::Call& c : recorder.Calls())
        whats.push_back(c.what);
    EXPECT_EQ(whats, (std::vector<std::string>{"addobj", "updobj", "remobj"}));

    // A sender naming far more cursors than the limit gets the limit.
    std::vector<int32_t> ids;
    std::vector<CursorSet> sets;
    for (int32_t i = 0; i < 300; i++)
    {
        ids.push_back(i);
        sets.push_back({i, 0.5f, 0.5f, 0, 0, 0});
    }
    std::vector<OscMessage> ms{Alive("/tuio/2Dcur", ids)};
    for (const CursorSet& s : sets)
        ms.push_back(SetCur(s));
    ms.push_back(Fseq("/tuio/2Dcur", 1));
    Feed(EncodeBundle(ms));
    EXPECT_EQ(client.getTuioCursors().size(), TUIO::MaxContainers);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("input dropped"), std::string::npos);
}

TEST_F(TuioClientTest, SpeedsNearTheFloatLimitGiveAFiniteMotionSpeed)
{
    // Finite speeds whose squares overflow a float.
    const float big = 3e38f;
    Feed(CursorFrame({1}, {{1, 0.5f, 0.5f, 0, 0, 0}}, 1));
    Feed(CursorFrame({1}, {{1, 0.6f, 0.5f, big, big, big}}, 2));
    Feed(CursorFrame({1}, {{1, 0.6f, 0.5f, 1.1e21f, 0, 0}}, 3));
    client.lockCursorList();
    const std::list<TUIO::TuioCursor*> cursors = client.getTuioCursors();
    ASSERT_EQ(cursors.size(), 1u);
    const TUIO::TuioCursor* c = cursors.front();
    const float speed = c->getMotionSpeed();
    client.unlockCursorList();
    EXPECT_FLOAT_EQ(speed, 1.1e21f);

    TUIO::TuioCursor moved(Ms(0), 1, 0, 0.0f, 0.0f);
    moved.update(Ms(0), 0.0f, 0.0f, big, big, 0);
    EXPECT_TRUE(std::isfinite(moved.getMotionSpeed()));
    moved.moveTo(Ms(1), 1.0f, 1.0f); // from a speed at the limit to 1414 a second
    EXPECT_TRUE(std::isfinite(moved.getMotionAccel()));
    EXPECT_NEAR(moved.getMotionSpeed(), 1414.2f, 0.1f);
}

TEST_F(TuioClientTest, BadInputIsDroppedAndTheThreadGoesOn)
{
    client.connect(false);
    ASSERT_TRUE(client.isConnected());
    const int port = client.getPort();

    std::string deep = EncodeBundle({Alive("/tuio/2Dcur", {})});
    for (int i = 0; i < 20; i++)
    {
        std::string outer;
        PutString(outer, "#bundle");
        PutInt(outer, 0);
        PutInt(outer, 1);
        PutInt(outer, static_cast<uint32_t>(deep.size()));
        deep = outer + deep;
    }
    std::string truncated = CursorFrame({1}, {{1, 0.5f, 0.5f, 0, 0, 0}}, 1);
    truncated.resize(truncated.size() - 8);
    std::string lying = CursorFrame({1}, {}, 1);
    lying[19] = 0x7F; // first element claims a huge size
    // An element claiming -4 bytes: read on trust it steps back for ever.
    const std::string backwards =
        EncodeBundle({Fseq("/tuio/2Dcur", 1)}) + std::string("\xff\xff\xff\xfc\0\0\0\0", 8);
    const float nan = std::nanf("");
    const std::vector<std::string> bad = {
        std::string("abc"),
        std::string(7, '\xff'),
        truncated,
        lying,
        backwards,
        deep,
        EncodeBundle({OscMessage{"/tuio/2Dcur", {OscArg::Int(3)}}}),
        EncodeBundle({OscMessage{"/tuio/2Dcur", {OscArg::Str("set"), OscArg::Int(1)}},
                      Fseq("/tuio/2Dcur", 1)}),
        CursorFrame({1}, {{1, nan, 0.5f, 0, 0, 0}}, 1),
        EncodeBundle({OscMessage{"/tuio/2Dcur", {OscArg::Str("fseq"), OscArg::Str("x")}}}),
    };
    for (const std::string& b : bad)
        SendTo(port, b);
    // A position out of range is held to the edge.
    SendTo(port, CursorFrame({5}, {{5, 1.5f, -0.5f, 0, 0, 0}}, 2));
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 1; }));
    client.disconnect();
    const std::vector<Recorder::Call> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sessionId, 5);
    EXPECT_EQ(calls[0].x, 1.0f);
    EXPECT_EQ(calls[0].y, 0.0f);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("input dropped"), std::string::npos);
}

// What the "input dropped" lines of a log tell of one reason: the dropped
// counted in them, and the lines that gave another reason.
struct Told
{
    long count = 0;
    std::vector<std::string> others;
};

Told DroppedAs(const std::vector<std::string>& lines, const std::string& why)
{
    Told told;
    for (const std::string& line : lines)
    {
        const std::string mark = "input dropped on port ";
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t colon = line.find(": ", at + mark.size());
        if (line.find("(last: " + why + ")") == std::string::npos || colon == std::string::npos)
        {
            told.others.push_back(line);
            continue;
        }
        told.count += std::atol(line.c_str() + colon + 2);
    }
    return told;
}

TEST_F(TuioClientTest, DatagramsUpTo64KBAreTakenWholeAndCursorsPastTheLimitTold)
{
    std::mutex lock;
    std::vector<std::string> lines;
    client.setLogSink(
        [&](const std::string& line)
        {
            std::lock_guard<std::mutex> hold(lock);
            lines.push_back(line);
        });
    auto logged = [&]
    {
        std::lock_guard<std::mutex> hold(lock);
        return lines;
    };
    // The client tells no more into these lines once the test has left.
    struct Ending
    {
        TUIO::TuioClient& client;
        ~Ending() { client.disconnect(); }
    } ending{client};
    client.connect(false);
    ASSERT_TRUE(client.isConnected());
    const int port = client.getPort();

    // Frames of more cursors than the limit, each in one datagram, sent
    // `times` times: 200 cursors (some 12 KB, about three times what a 4 KB
    // read would hold) and 1,072 (65,504 bytes, the largest datagram, named
    // by a source). The first 128 are kept (cursor ids 0-127, added once and
    // moved by the frames after), each of the others is told as past the
    // limit once a frame, and nothing as malformed.
    struct PastTheLimit
    {
        int32_t cursors;
        int32_t firstId;
        int times;
        std::string source;
        size_t bytes;
    };
    const PastTheLimit cases[] = {{200, 1000, 1, "", 0}, {1072, 5000, 3, "tracker", 65504}};
    long past = 0;
    size_t callbacks = 0;
    std::vector<int32_t> ids;
    int32_t fseq = 1;
    for (const PastTheLimit& c : cases)
    {
        SCOPED_TRACE(c.cursors);
        if (!ids.empty())
        {
            // The cursors kept before are lifted first.
            SendTo(port, CursorFrame({}, {}, fseq++));
            callbacks += TUIO::MaxContainers;
            ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= callbacks; }));
        }
        ids.clear();
        std::vector<CursorSet> sets;
        for (int32_t i = 0; i < c.cursors; i++)
        {
            ids.push_back(c.firstId + i);
            sets.push_back({c.firstId + i, static_cast<float>(i) / c.cursors, 0.5f, 0, 0, 0});
        }
        const size_t first = callbacks;
        for (int t = 0; t < c.times; t++)
        {
            const std::string many = CursorFrame(ids, sets, fseq++, c.source);
            ASSERT_GT(many.size(), 2 * 4096u);
            if (c.bytes != 0)
            {
                ASSERT_EQ(many.size(), c.bytes);
            }
            SendTo(port, many);
        }
        past += static_cast<long>(c.times) * (c.cursors - static_cast<long>(TUIO::MaxContainers));
        callbacks += static_cast<size_t>(c.times) * TUIO::MaxContainers;
        ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= callbacks; }))
            << recorder.Count() << " callbacks; log: " << ::testing::PrintToString(logged());
        EXPECT_EQ(recorder.Count(), callbacks);
        const std::vector<Recorder::Call> calls = recorder.Calls();
        for (size_t i = first; i < calls.size(); i++)
        {
            const size_t k = (i - first) % TUIO::MaxContainers;
            EXPECT_EQ(calls[i].what, i - first < TUIO::MaxContainers ? "add" : "upd");
            EXPECT_EQ(calls[i].sessionId, c.firstId + static_cast<long>(k));
            EXPECT_EQ(calls[i].cursorId, static_cast<int>(k));
        }
    }

    // The largest OSC datagram UDP over IPv4 carries (65,504 bytes, the
    // last multiple of four): the kept cursors' next frame, led by a message
    // of a command nobody knows that fills it up, is taken whole.
    std::vector<CursorSet> moved;
    for (size_t i = 0; i < TUIO::MaxContainers; i++)
        moved.push_back({ids[i], 0.75f, 0.25f, 0, 0, 0});
    auto filled = [&](size_t textBytes)
    {
        std::vector<OscMessage> ms{OscMessage{
            "/tuio/2Dcur", {OscArg::Str("padding"), OscArg::Str(std::string(textBytes, 'x'))}}};
        std::vector<OscMessage> frame;
        EXPECT_TRUE(DecodeBundle(CursorFrame(ids, moved, fseq, cases[1].source), frame));
        ms.insert(ms.end(), frame.begin(), frame.end());
        return EncodeBundle(ms);
    };
    const std::string largest = filled(65504 - 1 - (filled(0).size() - 4));
    ASSERT_EQ(largest.size(), 65504u);
    SendTo(port, largest);
    callbacks += TUIO::MaxContainers;
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= callbacks; }))
        << recorder.Count() << " callbacks; log: " << ::testing::PrintToString(logged());
    client.disconnect();
    const std::vector<Recorder::Call> after = recorder.Calls();
    ASSERT_EQ(after.size(), callbacks);
    for (size_t i = callbacks - TUIO::MaxContainers; i < after.size(); i++)
    {
        EXPECT_EQ(after[i].what, "upd");
        EXPECT_FLOAT_EQ(after[i].x, 0.75f);
    }
    // Told by the end (what the last second held, at disconnect): every
    // cursor past the limit of every frame, and nothing else (the padded
    // frame adds nobody).
    const Told told = DroppedAs(logged(), "cursor beyond the limit");
    EXPECT_EQ(told.count, past);
    EXPECT_TRUE(told.others.empty()) << ::testing::PrintToString(told.others);
}

// ---- Both ends -------------------------------------------------------------------------------

TEST(TuioRoundTrip, ServerCursorsReachTheClientAndPortsAreReleased)
{
    const int port = FreePort();
    Recorder recorder;
    {
        TUIO::TuioClient client("127.0.0.1", port);
        client.addTuioListener(&recorder);
        client.connect(false);
        ASSERT_TRUE(client.isConnected());

        // The port is taken while the client lives.
        TUIO::TuioClient second("127.0.0.1", port);
        EXPECT_FALSE(second.isBound());
        second.connect(false);
        EXPECT_FALSE(second.isConnected());
        EXPECT_FALSE(second.getError().empty());

        TUIO::TuioServer server("127.0.0.1", port);
        TUIO::TuioTime t = TUIO::TuioTime::getSessionTime();
        server.initFrame(t);
        TUIO::TuioCursor* a = server.addTuioCursor(0.25f, 0.75f);
        server.commitFrame();
        server.initFrame(t + Ms(16));
        server.updateTuioCursor(a, 0.3f, 0.75f);
        server.commitFrame();
        server.initFrame(t + Ms(32));
        server.removeTuioCursor(a);
        server.commitFrame();
        ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 3; }));
        client.disconnect();
        EXPECT_FALSE(client.isConnected());
    }
    const std::vector<Recorder::Call> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "add");
    EXPECT_FLOAT_EQ(calls[0].x, 0.25f);
    EXPECT_EQ(calls[1].what, "upd");
    EXPECT_FLOAT_EQ(calls[1].x, 0.3f);
    EXPECT_EQ(calls[1].state, TUIO::TUIO_ACCELERATING);
    EXPECT_EQ(calls[2].what, "rem");
    for (const Recorder::Call& c : calls)
        EXPECT_EQ(c.sessionId, 0);

    // Gone with its client, the port can be bound again.
    LoopbackSocket again(port);
    EXPECT_EQ(again.Port(), port);
}

} // namespace
