// The tuioreceiver plug-in, loaded from the modules folder, fed hand-built
// TUIO 1.1 bundles over UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "TuioClient.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "ze_tuio_devices.h"

using namespace zetest;

namespace
{

class TuioReceiverTest : public TuioDevices
{
protected:
    // Connects every outlet of the device to a sink inlet numbered after the
    // outlet, so that what the device posts can be counted per outlet.
    void Connect(zeIODevice* device)
    {
        for (unsigned i = 0; i < device->GetOutlets().Count(); i++)
        {
            zeOutlet* o = device->GetOutlets().Get(static_cast<int>(i));
            ASSERT_EQ(o->GetConnections().Count(), 1u);
            o->GetConnections().Get(0)->SetDestinationZelvanId(999);
            o->GetConnections().Get(0)->SetDestinationConnectorId(static_cast<int>(i));
        }
    }
    // How many messages the outlet posted since the last call (which takes
    // them off the list).
    int Sent(zeIODevice* device, const std::string& label)
    {
        const int index = device->GetOutletIndex(label.c_str());
        int n = 0;
        zeEventListLock hold(Events());
        for (zeEvent* e = Events()->First(); e != nullptr; e = e->m_pNext)
            if (e->IsMessage() && static_cast<zeMessage*>(e)->m_iDestinationInletId == index)
                n++;
        return n;
    }
    void DropMessages()
    {
        zeEventListLock hold(Events());
        for (zeEvent* e = Events()->First(); e != nullptr;)
        {
            zeEvent* next = e->m_pNext;
            if (e->IsMessage())
                Events()->Delete(e);
            e = next;
        }
    }
    void NextFrame()
    {
        m_Manager.PurgeEvents();
        DropMessages();
    }
};

TEST_F(TuioReceiverTest, AddUpdateRemoveGiveTouchEventsInTheNextFrame)
{
    const int port = FreePort();
    zeIODevice* device = AddReceiver("tuioin", port, "");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(WaitLogged("TUIO Listener Connected to port: " + std::to_string(port)));
    EXPECT_TRUE(Logged(Log(), "Initializing listener on port: " + std::to_string(port)));

    SendTo(port, CursorFrame({7}, {{7, 0.99999f, 0.5f, 0, 0, 0}}, 1));
    SendTo(port, CursorFrame({7}, {{7, 1.0f, 1.0f, 0, 0, 0}}, 2));
    SendTo(port, CursorFrame({}, {}, 3));
    ASSERT_TRUE(WaitLogged("Remove Cursor id: 0 session id: 7"));
    EXPECT_TRUE(Logged(Log(), "Add Cursor: id: 0 x: 0.999990 y: 0.500000"));
    EXPECT_TRUE(Logged(Log(), "Update Cursor: id: 0 x: 1.000000 y: 1.000000"));

    m_Manager.Update();
    const std::vector<zeEvent> events = TouchEvents();
    ASSERT_EQ(events.size(), 3u);
    const int expected[3][5] = {{0, 0, 7, 1279, 400}, {2, 0, 7, 1280, 800}, {1, 0, 7, 1280, 800}};
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].m_iDeviceCode, expected[i][0]);
        EXPECT_EQ(events[i].m_iReserved0, expected[i][1]);
        EXPECT_EQ(events[i].m_iReserved1, expected[i][2]);
        EXPECT_EQ(events[i].m_iReserved2, expected[i][3]);
        EXPECT_EQ(events[i].m_iReserved3, expected[i][4]);
        EXPECT_EQ(events[i].m_pPointer, nullptr);
    }
    // Taken once: the next frame has none.
    m_Manager.PurgeEvents();
    m_Manager.Update();
    EXPECT_TRUE(TouchEvents().empty());
    EXPECT_EQ(CountLogged(Log(), "Error!"), 0);
}

TEST_F(TuioReceiverTest, FiveCursorsFeedTheOutletsOfTheFirstFour)
{
    const int port = FreePort();
    auto out = [](const std::string& label, const char* type) {
        return Val({label, type, "sink", label});
    };
    std::string outlets = out("TRACKERTUIORECEIVER", "POINTER") + out("CURSORS", "INT");
    for (int n = 1; n <= 4; n++)
    {
        const std::string c = "CURSOR" + std::to_string(n);
        for (const char* s : {"TOUCHSTART", "TOUCHON", "TOUCHEND", "TOUCHOFF", "TOUCHMOVE"})
            outlets += out(c + s, "INT");
        outlets += out(c + "X", "FLOAT") + out(c + "Y", "FLOAT");
    }
    zeIODevice* device = AddReceiver("tuioin", port, outlets, 0);
    ASSERT_NE(device, nullptr);
    Connect(device);
    EXPECT_TRUE(Logged(Log(), "CURSOR1X outlet ready."));
    EXPECT_TRUE(Logged(Log(), "CURSOR2TUIOSTART outlet ready."));
    auto value = [&](const std::string& label) -> zeData*
    {
        zeOutlet* o = OutletOf(device, label.c_str());
        return o != nullptr ? o->GetData() : nullptr;
    };
    auto updated = [&](const std::string& label) { return Sent(device, label) == 1; };

    // No cursor: every cursor reads "on" 0 and "off" 1.
    m_Manager.Update();
    for (int n = 1; n <= 4; n++)
    {
        const std::string c = "CURSOR" + std::to_string(n);
        ASSERT_NE(value(c + "TOUCHON"), nullptr);
        EXPECT_EQ(value(c + "TOUCHON")->Int(), 0);
        EXPECT_EQ(value(c + "TOUCHOFF")->Int(), 1);
    }

    std::vector<int32_t> ids = {10, 11, 12, 13, 14};
    std::vector<CursorSet> sets;
    for (int i = 0; i < 5; i++)
        sets.push_back({ids[i], 0.1f * (i + 1), 0.5f, 0, 0, 0});
    SendTo(port, CursorFrame(ids, sets, 1));
    // Events for all five (the receive thread may still be queueing them
    // while a frame runs: they are counted over the frames).
    size_t added = 0;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            added += TouchEvents().size();
            return added >= 5 && value("CURSOR4X")->Float() > 0.0f;
        }));
    EXPECT_EQ(added, 5u);
    // A move of the second cursor.
    SendTo(port, CursorFrame(ids, {{11, 0.25f, 0.5f, 1.0f, 0, 1.0f}}, 2));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            return value("CURSOR2TOUCHMOVE")->Int() == 1;
        }));
    for (int n = 1; n <= 4; n++)
    {
        SCOPED_TRACE(n);
        const std::string c = "CURSOR" + std::to_string(n);
        EXPECT_FLOAT_EQ(value(c + "X")->Float(), n == 2 ? 0.25f : 0.1f * n);
        EXPECT_FLOAT_EQ(value(c + "Y")->Float(), 0.5f);
        EXPECT_EQ(value(c + "TOUCHSTART")->Int(), n == 2 ? 0 : 1);
        EXPECT_EQ(value(c + "TOUCHON")->Int(), 1);
        EXPECT_EQ(value(c + "TOUCHEND")->Int(), 0);
        EXPECT_EQ(value(c + "TOUCHOFF")->Int(), 0);
        EXPECT_EQ(value(c + "TOUCHMOVE")->Int(), n == 2 ? 1 : 0);
        EXPECT_TRUE(updated(c + "X"));
    }
    // The bound-only outlets are never written; the tracking data is
    // published every frame.
    EXPECT_FALSE(updated("CURSORS"));
    EXPECT_TRUE(updated("TRACKERTUIORECEIVER"));

    // The first cursor goes: the second one's values move to cursor 1, the
    // fifth comes into cursor 4.
    SendTo(port, CursorFrame({11, 12, 13, 14}, {}, 3));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            return value("CURSOR4X")->Float() > 0.45f;
        }));
    EXPECT_FLOAT_EQ(value("CURSOR1X")->Float(), 0.25f);
    EXPECT_FLOAT_EQ(value("CURSOR4X")->Float(), 0.5f);

    // All go: "on" 0 and "off" 1 once, re-sent only on the change.
    SendTo(port, CursorFrame({}, {}, 4));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            return value("CURSOR1TOUCHON")->Int() == 0;
        }));
    EXPECT_EQ(value("CURSOR1TOUCHOFF")->Int(), 1);
    EXPECT_TRUE(updated("CURSOR1TOUCHOFF"));
    EXPECT_FALSE(updated("CURSOR1X"));
    NextFrame();
    m_Manager.Update();
    EXPECT_FALSE(updated("CURSOR1TOUCHON"));
    EXPECT_FALSE(updated("CURSOR1TOUCHOFF"));

    // Verbose 0: no cursor lines were written.
    EXPECT_FALSE(Logged(Log(), "Add Cursor"));
    EXPECT_FALSE(Logged(Log(), "Remove Cursor"));
}

TEST_F(TuioReceiverTest, PathPointsBecomeFeatures)
{
    const int port = FreePort();
    zeIODevice* device =
        AddReceiver("tuioin", port, Val({"TRACKERTUIORECEIVER", "POINTER", "sink", "tracker"}), 0);
    ASSERT_NE(device, nullptr);
    Connect(device);
    zeOutlet* outlet = OutletOf(device, "TRACKERTUIORECEIVER");
    ASSERT_NE(outlet, nullptr);

    // Before any cursor: published, empty.
    m_Manager.Update();
    EXPECT_TRUE(
        Logged(Log(), "zeTuioReceiver::UpdateParameters > zeTrackerSystemData() Object OK."));
    EXPECT_EQ(Sent(device, "TRACKERTUIORECEIVER"), 1);
    ASSERT_EQ(outlet->GetData()->Type(), ZE_DATA_POINTER);
    EXPECT_EQ(outlet->GetData()->Size(), sizeof(zeTrackerSystemData));
    auto* data = static_cast<zeTrackerSystemData*>(outlet->GetData()->Pointer());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetFeaturesCount(), 0);
    EXPECT_EQ(data->GetValidFeatures(), 0);

    // Cursor 1 moves twice (3 path points), cursor 2 stays (1 point).
    SendTo(port, CursorFrame({1, 2}, {{1, 0.1f, 0.2f, 0, 0, 0}, {2, 0.9f, 0.8f, 0, 0, 0}}, 1));
    SendTo(port, CursorFrame({1, 2}, {{1, 0.2f, 0.2f, 0, 0, 0}}, 2));
    SendTo(port, CursorFrame({1, 2}, {{1, 0.3f, 0.4f, 0, 0, 0}}, 3));
    // The first frame with features follows frames without: the barycenter
    // moved from (0, 0), the motion from (0, 0).
    bool first = true;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            if (first && data->GetFeaturesCount() > 0)
            {
                first = false;
                EXPECT_EQ(data->GetDeltaValidFeatures(), -data->GetValidFeatures());
                EXPECT_FLOAT_EQ(data->GetBarycenterMotion().X(), data->GetBarycenter().X());
                EXPECT_FLOAT_EQ(data->GetBarycenterAcceleration().Y(), data->GetBarycenter().Y());
            }
            return data->GetFeaturesCount() == 4;
        }));
    // The same object every frame, refilled in place.
    EXPECT_EQ(outlet->GetData()->Pointer(), data);
    NextFrame();
    m_Manager.Update();
    NextFrame();
    m_Manager.Update();
    EXPECT_EQ(Sent(device, "TRACKERTUIORECEIVER"), 1);

    // Each path point, oldest first per cursor, valid, tracked and at rest.
    const float points[4][2] = {{0.1f, 0.2f}, {0.2f, 0.2f}, {0.3f, 0.4f}, {0.9f, 0.8f}};
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        const zeTrackerFeature* f = data->GetFeature(i);
        ASSERT_NE(f, nullptr);
        EXPECT_FLOAT_EQ(f->x, points[i][0]);
        EXPECT_FLOAT_EQ(f->y, points[i][1]);
        EXPECT_FLOAT_EQ(f->px, points[i][0]);
        EXPECT_FLOAT_EQ(f->py, points[i][1]);
        EXPECT_EQ(f->vx + f->vy + f->ax + f->ay + f->tx + f->ty, 0.0f);
        EXPECT_TRUE(f->valid);
        EXPECT_EQ(f->val, 0);
    }
    // Statistics over the points, not over the cursors.
    const float bx = (0.1f + 0.2f + 0.3f + 0.9f) / 4, by = (0.2f + 0.2f + 0.4f + 0.8f) / 4;
    EXPECT_EQ(data->GetValidFeatures(), 4);
    EXPECT_EQ(data->GetDeltaValidFeatures(), 0);
    EXPECT_NEAR(data->GetBarycenter().X(), bx, 1e-6);
    EXPECT_NEAR(data->GetBarycenter().Y(), by, 1e-6);
    EXPECT_FLOAT_EQ(data->GetBarycenterMotion().X(), 0.0f);
    EXPECT_FLOAT_EQ(data->GetBarycenterAcceleration().Y(), 0.0f);
    EXPECT_FLOAT_EQ(data->GetMin().X(), 0.1f);
    EXPECT_FLOAT_EQ(data->GetMin().Y(), 0.2f);
    EXPECT_FLOAT_EQ(data->GetMax().X(), 0.9f);
    EXPECT_FLOAT_EQ(data->GetMax().Y(), 0.8f);
    float varX = 0, varY = 0;
    for (const auto& p : points)
    {
        varX += (p[0] - bx) * (p[0] - bx) / 4;
        varY += (p[1] - by) * (p[1] - by) / 4;
    }
    EXPECT_NEAR(data->GetVariance().X(), varX, 1e-6);
    EXPECT_NEAR(data->GetVariance().Y(), varY, 1e-6);
    // Zone counts of the 4 x 4 grid: two points in the first zone.
    EXPECT_EQ(data->GetPositionMatrix(0.1f, 0.1f), 2);
    EXPECT_EQ(data->GetPositionMatrix(0.3f, 0.3f), 1);
    EXPECT_EQ(data->GetPositionMatrix(0.9f, 0.9f), 1);
    EXPECT_EQ(data->GetPositionMatrix(0.6f, 0.1f), 0);
    // Around the barycenter: every point within the outer ring is counted.
    const float unit = 0.5f * std::sqrt(0.8f * 0.8f + 0.6f * 0.6f);
    int inside = 0, counted = 0;
    for (const auto& p : points)
        inside += std::hypot(p[0] - bx, p[1] - by) < unit ? 1 : 0;
    for (int z = 0; z < data->GetCircularZoneCount(); z++)
        counted += data->GetPositionMatrixC(z);
    EXPECT_EQ(counted, inside);
    EXPECT_GT(counted, 0);

    // All cursors go: no feature, zeroed position statistics, the loss in the
    // delta, the variance of the last frame with features kept.
    SendTo(port, CursorFrame({}, {}, 4));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            return data->GetFeaturesCount() == 0;
        }));
    EXPECT_EQ(data->GetValidFeatures(), 0);
    EXPECT_EQ(data->GetDeltaValidFeatures(), 4);
    for (const zeVector2<float>& v :
         {data->GetBarycenter(), data->GetBarycenterMotion(), data->GetBarycenterAcceleration(),
          data->GetMin(), data->GetMax()})
    {
        EXPECT_EQ(v.X(), 0.0f);
        EXPECT_EQ(v.Y(), 0.0f);
    }
    EXPECT_NEAR(data->GetVariance().X(), varX, 1e-6);
    EXPECT_EQ(data->GetPositionMatrix(0.1f, 0.1f), 0);
    EXPECT_EQ(CountLogged(Log(), "Error!"), 0);
}

// One datagram of 200 cursors (some 12 KB, past what a 4 KB read holds):
// the first 128 become touches, the other 72 are told in the warnings as
// past the limit, and nothing is told as malformed or too large.
TEST_F(TuioReceiverTest, ADatagramOf200CursorsGivesTheFirst128AndTellsTheRest)
{
    const int port = FreePort();
    ASSERT_NE(AddReceiver("tuioin", port, "", 0), nullptr);
    ASSERT_TRUE(WaitLogged("TUIO Listener Connected to port: " + std::to_string(port)));
    std::vector<int32_t> ids;
    std::vector<CursorSet> sets;
    for (int32_t i = 0; i < 200; i++)
    {
        ids.push_back(i);
        sets.push_back({i, i / 200.0f, 0.5f, 0, 0, 0});
    }
    SendTo(port, CursorFrame(ids, sets, 1));

    const std::string told =
        "Warning! TUIO client: input dropped on port " + std::to_string(port) + ": ";
    auto past = [&]
    {
        long n = 0;
        for (const std::string& line : Log())
            if (line.rfind(told, 0) == 0 &&
                line.find("(last: cursor beyond the limit)") != std::string::npos)
                n += std::atol(line.c_str() + told.size());
        return n;
    };
    std::vector<zeEvent> touches;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            NextFrame();
            m_Manager.Update();
            for (const zeEvent& e : TouchEvents())
                touches.push_back(e);
            return touches.size() >= TUIO::MaxContainers && past() >= 72;
        }))
        << touches.size() << " touches; " << past() << " told";
    ASSERT_EQ(touches.size(), TUIO::MaxContainers);
    for (size_t i = 0; i < touches.size(); i++)
    {
        EXPECT_EQ(touches[i].m_iDeviceCode, 0);
        EXPECT_EQ(touches[i].m_iReserved1, static_cast<int>(i));
    }
    EXPECT_EQ(past(), 72);
    EXPECT_FALSE(Logged(Log(), "malformed"));
    EXPECT_FALSE(Logged(Log(), "too large"));
}

// One sender floods valid 60 KB bundles (a source of its own, an "alive" of
// 12,000 ids, fseq -1) as fast as it can, beside a tracker that moves one
// finger at 60 frames a second for 6 s: the door drops the flood unread and
// tells so, naming it alone, and the finger keeps at least 90% of its moves
// and is never lifted.
TEST_F(TuioReceiverTest, AFloodOfLargeAliveBundlesLeavesAnotherTrackersFingerItsMoves)
{
    using Clock = std::chrono::steady_clock;
    const int port = FreePort();
    ASSERT_NE(AddReceiver("tuioin", port, "", 0), nullptr);
    ASSERT_TRUE(WaitLogged("TUIO Listener Connected to port: " + std::to_string(port)));

    std::vector<int32_t> ids(12000);
    std::iota(ids.begin(), ids.end(), 0);
    const std::string flood = CursorFrame(ids, {}, -1, "flood");
    ASSERT_EQ(flood.size(), 60112u);
    LoopbackSocket floodSocket(0, 1 << 16), trackerSocket;
    ASSERT_TRUE(floodSocket.Bound() && trackerSocket.Bound());
    const std::string door =
        "TUIO client: input dropped at the door on port " + std::to_string(port) + ": ";

    // The flood goes on until the test ends (or fails).
    struct Flood
    {
        std::atomic<bool> stop{false};
        std::atomic<long> sent{0};
        std::thread thread;
        ~Flood()
        {
            stop.store(true);
            if (thread.joinable())
                thread.join();
        }
    } flooding;
    flooding.thread = std::thread(
        [&]
        {
            while (!flooding.stop.load())
                if (floodSocket.SendTo(port, flood))
                    flooding.sent++;
        });

    std::vector<zeEvent> seen;
    auto frame = [&]
    {
        NextFrame();
        m_Manager.Update();
        for (const zeEvent& e : TouchEvents())
            if (e.m_iReserved1 == 1)
                seen.push_back(e);
    };
    auto count = [&](int code, int x = -1)
    {
        int n = 0;
        for (const zeEvent& e : seen)
            n += e.m_iDeviceCode == code && (x < 0 || e.m_iReserved2 == x) ? 1 : 0;
        return n;
    };
    // The flood has outrun what the door lets in.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            frame();
            return Logged(Log(), door);
        },
        60000))
        << flooding.sent.load() << " flood datagrams sent";

    // The finger: down, then 359 moves at 60 Hz, while the flood goes on.
    const int moves = 359;
    std::atomic<bool> tracked(false);
    std::thread tracker(
        [&]
        {
            const Clock::time_point start = Clock::now();
            for (int k = 0; k <= moves; k++)
            {
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667) * k);
                trackerSocket.SendTo(port, CursorFrame({1}, {{1, 0.1f + 0.002f * k, 0.5f, 0, 0, 0}},
                                                       k + 1, "finger"));
            }
            tracked.store(true);
        });
    while (!tracked.load())
        frame();
    tracker.join();
    const long floodSent = flooding.sent.load();
    flooding.stop.store(true);
    flooding.thread.join();

    // A last move, far from the others, closes the count (sent again until
    // it comes: the flood may have left the socket's buffer full).
    const int last = static_cast<int>(0.95f * 1280);
    Clock::time_point resent{};
    ASSERT_TRUE(WaitFor(
        [&]
        {
            if (Clock::now() - resent > std::chrono::milliseconds(100))
            {
                trackerSocket.SendTo(
                    port, CursorFrame({1}, {{1, 0.95f, 0.5f, 0, 0, 0}}, moves + 2, "finger"));
                resent = Clock::now();
            }
            frame();
            return count(2, last) >= 1;
        }))
        << count(2) << " moves seen";
    const int kept = count(2) - count(2, last);
    EXPECT_EQ(count(0), 1);
    EXPECT_GE(kept, (moves * 9 + 9) / 10)
        << "of " << moves << " moves; " << floodSent << " flood datagrams sent";
    EXPECT_EQ(count(1), 0) << "the finger was lifted";
    EXPECT_FALSE(Logged(Log(), "silent for"));

    // Told: the flood, and it alone.
    const std::string floodSender = "127.0.0.1:" + std::to_string(floodSocket.Port());
    int told = 0;
    for (const std::string& line : Log())
        if (line.find(door) != std::string::npos)
        {
            told++;
            EXPECT_NE(line.find(" from 1 sender(s) "), std::string::npos) << line;
            EXPECT_NE(line.find("(most: " + floodSender + ", "), std::string::npos) << line;
        }
    EXPECT_GE(told, 1);
}

// How the senders of TuioTwoSendersTest differ: sockets of their own (no
// "source" message), names of their own from one socket, or one name
// ("tracker", as two trackers of one kind give) from addresses of their own.
enum class Apart
{
    BySocket,
    BySourceName,
    ByAddress
};

// Two senders on one stage at once, told apart by their sockets' ports, by
// the names their "source" messages give, or, giving one name, by the
// addresses they send from: each one's "alive" and frame numbers govern its
// own cursors only, a session id is the sender's own, and a sender that
// vanishes mid-stroke loses its cursor after the silence that ends a
// source, the other's untouched.
class TuioTwoSendersTest : public TuioReceiverTest, public ::testing::WithParamInterface<Apart>
{
protected:
    using Clock = std::chrono::steady_clock;
    // The touch events' codes.
    static constexpr int ZE_TOUCH_ADDED = 0, ZE_TOUCH_REMOVED = 1, ZE_TOUCH_UPDATED = 2;

    // A sender: its socket and the address it is bound to, the name it gives
    // (none: known by its port), the session of its finger (-1 when lifted)
    // and its own frame count.
    struct Sender
    {
        const LoopbackSocket* socket;
        std::string name;
        std::string address;
        int session = -1;
        float x = 0, y = 0;
        int fseq = 1;
        bool running = true;
        Clock::time_point last{};

        std::string Source() const
        {
            return name.empty() ? address + ":" + std::to_string(socket->Port())
                                : name + " from " + address;
        }
    };

    // Sends the sender's frame: its finger where it is now (moved: with a
    // "set").
    void Send(Sender& s, bool moved)
    {
        std::vector<int32_t> alive;
        std::vector<CursorSet> sets;
        if (s.session >= 0)
        {
            alive.push_back(s.session);
            if (moved)
                sets.push_back({s.session, s.x, s.y, 0, 0, 0});
        }
        ASSERT_TRUE(s.socket->SendTo(m_Port, CursorFrame(alive, sets, s.fseq++, s.name)));
        s.last = Clock::now();
    }
    void Down(Sender& s, int session, float x, float y)
    {
        s.session = session;
        s.x = x;
        s.y = y;
        Send(s, true);
    }
    void Lift(Sender& s)
    {
        s.session = -1;
        Send(s, false);
    }

    // One frame of the device, with the running senders saying "alive" as
    // real ones do; its touch events are kept.
    void Frame()
    {
        for (Sender* s : m_Senders)
            if (s->running && Clock::now() - s->last > std::chrono::milliseconds(50))
                Send(*s, false);
        NextFrame();
        m_Manager.Update();
        for (const zeEvent& e : TouchEvents())
            m_Seen.push_back(e);
    }
    // Frames until the condition holds.
    bool FramesUntil(const std::function<bool()>& condition)
    {
        return WaitFor(
            [&]
            {
                Frame();
                return condition();
            });
    }
    int Count(int code, int cursor = -1, int session = -1)
    {
        int n = 0;
        for (const zeEvent& e : m_Seen)
            n += e.m_iDeviceCode == code && (cursor < 0 || e.m_iReserved0 == cursor) &&
                         (session < 0 || e.m_iReserved1 == session)
                     ? 1
                     : 0;
        return n;
    }
    zeData* Value(const std::string& label)
    {
        zeOutlet* o = OutletOf(m_Device, label.c_str());
        return o != nullptr ? o->GetData() : nullptr;
    }

    int m_Port = FreePort();
    zeIODevice* m_Device = nullptr;
    std::vector<Sender*> m_Senders;
    std::vector<zeEvent> m_Seen;
};

TEST_P(TuioTwoSendersTest, EachKeepsItsOwnCursorsAndOneThatVanishesLosesItsOwn)
{
    const bool byName = GetParam() == Apart::BySourceName;
    const bool byAddress = GetParam() == Apart::ByAddress;
    std::string outlets = Val({"TRACKERTUIORECEIVER", "POINTER", "sink", "tracker"});
    for (int n = 1; n <= 3; n++)
        for (const char* s : {"TOUCHON", "TOUCHOFF", "X", "Y"})
        {
            const std::string label = "CURSOR" + std::to_string(n) + s;
            outlets += Val({label, s[0] == 'T' ? "INT" : "FLOAT", "sink", label});
        }
    m_Device = AddReceiver("tuioin", m_Port, outlets);
    ASSERT_NE(m_Device, nullptr);
    Connect(m_Device);
    ASSERT_TRUE(WaitLogged("TUIO Listener Connected to port: " + std::to_string(m_Port)));
    Frame();
    auto* data = static_cast<zeTrackerSystemData*>(
        OutletOf(m_Device, "TRACKERTUIORECEIVER")->GetData()->Pointer());
    ASSERT_NE(data, nullptr);

    // By port: three sockets, the same session id everywhere. By name: one
    // socket, three names (of the "name@address" form). By address: three
    // sockets on 127.0.0.1, .2 and .3, one name, the same session id.
    const uint32_t addressB = byAddress ? 0x7F000002 : INADDR_LOOPBACK;
    const uint32_t addressC = byAddress ? 0x7F000003 : INADDR_LOOPBACK;
    LoopbackSocket socketA, socketB(0, kBurstReceiveBuffer, addressB),
        socketC(0, kBurstReceiveBuffer, addressC);
    ASSERT_TRUE(socketA.Bound() && socketB.Bound() && socketC.Bound());
    auto name = [&](const char* own) { return byName ? own : byAddress ? "tracker" : ""; };
    Sender a{&socketA, name("left@stage"), "127.0.0.1"};
    Sender b{byName ? &socketA : &socketB, name("right@stage"),
             byAddress ? "127.0.0.2" : "127.0.0.1"};
    Sender c{byName ? &socketA : &socketC, name("late@stage"),
             byAddress ? "127.0.0.3" : "127.0.0.1"};
    const int sa = 700, sb = byName ? 800 : 700;
    m_Senders = {&a, &b};

    // Fingers down: cursor ids 0 and 1, in the order they came.
    Down(a, sa, 0.2f, 0.3f);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_ADDED) == 1; }));
    // b counts frames of its own, far below a's: none of them is late.
    a.fseq = 500;
    Down(b, sb, 0.7f, 0.6f);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_ADDED) == 2; }));
    EXPECT_EQ(Count(ZE_TOUCH_ADDED, 0, sa), 1);
    EXPECT_EQ(Count(ZE_TOUCH_ADDED, 1, sb), 1);

    // Both move, frame by frame in turn: twenty moves each, none removed.
    for (int k = 1; k <= 20; k++)
    {
        a.x = 0.2f + 0.01f * k;
        Send(a, true);
        b.x = 0.7f - 0.01f * k;
        Send(b, true);
    }
    // The tracking data is taken at a frame: the frame that sees the last
    // move's event may have taken it before that move came.
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            return Count(ZE_TOUCH_UPDATED, 0) + Count(ZE_TOUCH_UPDATED, 1) == 40 &&
                   data->GetFeaturesCount() == 42;
        }));
    EXPECT_EQ(Count(ZE_TOUCH_UPDATED, 0, sa), 20);
    EXPECT_EQ(Count(ZE_TOUCH_UPDATED, 1, sb), 20);
    EXPECT_EQ(Count(ZE_TOUCH_REMOVED), 0);
    EXPECT_FLOAT_EQ(Value("CURSOR1X")->Float(), a.x);
    EXPECT_FLOAT_EQ(Value("CURSOR1Y")->Float(), 0.3f);
    EXPECT_FLOAT_EQ(Value("CURSOR2X")->Float(), b.x);
    EXPECT_EQ(Value("CURSOR2TOUCHON")->Int(), 1);
    EXPECT_EQ(Value("CURSOR3TOUCHON")->Int(), 0);
    // Every point of both paths, each a clean line of its own.
    ASSERT_EQ(data->GetFeaturesCount(), 42);
    for (int i = 0; i < 21; i++)
    {
        EXPECT_FLOAT_EQ(data->GetFeature(i)->x, 0.2f + 0.01f * i) << i;
        EXPECT_FLOAT_EQ(data->GetFeature(21 + i)->x, 0.7f - 0.01f * i) << i;
        EXPECT_FLOAT_EQ(data->GetFeature(21 + i)->y, 0.6f) << i;
    }

    // a lifts: its cursor alone ends, b's moves up to cursor 1.
    Lift(a);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_REMOVED) == 1; }));
    EXPECT_EQ(Count(ZE_TOUCH_REMOVED, 0, sa), 1);
    ASSERT_TRUE(FramesUntil([&] { return Value("CURSOR2TOUCHON")->Int() == 0; }));
    EXPECT_EQ(Value("CURSOR2TOUCHOFF")->Int(), 1);
    EXPECT_FLOAT_EQ(Value("CURSOR1X")->Float(), b.x);
    EXPECT_EQ(data->GetFeaturesCount(), 21);

    // a touches again (cursor 0 once more); then b vanishes mid-stroke and a
    // new sender takes up b's session id: a cursor of its own, b's left
    // where it was.
    Down(a, sa + 1, 0.3f, 0.8f);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_ADDED, 0, sa + 1) == 1; }));
    b.running = false;
    const Clock::time_point vanished = b.last;
    m_Senders.push_back(&c);
    Down(c, sb, 0.5f, 0.1f);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_ADDED, 2, sb) == 1; }));
    EXPECT_EQ(Count(ZE_TOUCH_UPDATED, 1), 20);
    ASSERT_TRUE(FramesUntil([&] { return Value("CURSOR3TOUCHON")->Int() == 1; }));
    EXPECT_FLOAT_EQ(Value("CURSOR1X")->Float(), b.x);
    EXPECT_FLOAT_EQ(Value("CURSOR3X")->Float(), 0.5f);
    EXPECT_EQ(data->GetFeaturesCount(), 23);

    // b's silence ends its cursor, not before the time a silent source is
    // given, and only its own: a and the newcomer carry on.
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_REMOVED) == 2; }));
    const auto silence = Clock::now() - vanished;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(silence).count(),
              TUIO::SourceTimeoutMicroseconds);
    EXPECT_EQ(Count(ZE_TOUCH_REMOVED, 1, sb), 1);
    EXPECT_TRUE(WaitLogged("TUIO client: source " + b.Source() + " on port " +
                           std::to_string(m_Port) + " silent for "));
    ASSERT_TRUE(FramesUntil([&] { return Value("CURSOR3TOUCHON")->Int() == 0; }));
    EXPECT_FLOAT_EQ(Value("CURSOR1X")->Float(), 0.3f);
    EXPECT_FLOAT_EQ(Value("CURSOR2X")->Float(), 0.5f);
    EXPECT_EQ(Value("CURSOR1TOUCHON")->Int(), 1);
    EXPECT_EQ(Value("CURSOR2TOUCHON")->Int(), 1);
    EXPECT_EQ(data->GetFeaturesCount(), 2);

    // Both lift: nothing is left down.
    Lift(a);
    Lift(c);
    ASSERT_TRUE(FramesUntil([&] { return Count(ZE_TOUCH_REMOVED) == 4; }));
    EXPECT_EQ(Count(ZE_TOUCH_REMOVED, 0, sa + 1), 1);
    EXPECT_EQ(Count(ZE_TOUCH_REMOVED, 2, sb), 1);
    ASSERT_TRUE(FramesUntil([&] { return Value("CURSOR1TOUCHON")->Int() == 0; }));
    EXPECT_EQ(Value("CURSOR2TOUCHON")->Int(), 0);
    EXPECT_EQ(data->GetFeaturesCount(), 0);
    EXPECT_EQ(Count(ZE_TOUCH_ADDED), 4);
    EXPECT_EQ(CountLogged(Log(), "Add Cursor: id: "), 4);
    EXPECT_EQ(CountLogged(Log(), "Remove Cursor id: "), 4);
    EXPECT_EQ(CountLogged(Log(), "Error!"), 0);
}

INSTANTIATE_TEST_SUITE_P(BySocketNameOrAddress, TuioTwoSendersTest,
                         ::testing::Values(Apart::BySocket, Apart::BySourceName, Apart::ByAddress),
                         [](const ::testing::TestParamInfo<Apart>& info)
                         {
                             return info.param == Apart::BySourceName ? "BySourceName"
                                    : info.param == Apart::ByAddress  ? "ByAddressUnderOneName"
                                                                      : "BySocket";
                         });

TEST_F(TuioReceiverTest, ATakenPortIsReportedAndTheDeviceRunsWithoutInput)
{
    LoopbackSocket taken;
    zeIODevice* device = AddReceiver("tuioin", taken.Port(), Out("CURSOR1X", "FLOAT"));
    ASSERT_NE(device, nullptr);
    const std::vector<std::string>& log = Log();
    EXPECT_TRUE(LoggedExactly(log, "Error! TUIO Listener Error : unable to connect to port: " +
                                       std::to_string(taken.Port())));
    SendTo(taken.Port(), CursorFrame({1}, {{1, 0.5f, 0.5f, 0, 0, 0}}, 1));
    m_Manager.Update();
    EXPECT_TRUE(TouchEvents().empty());
}

TEST_F(TuioReceiverTest, FinishedReceiverFreesItsPortForTheNextOne)
{
    const int port = FreePort();
    ASSERT_NE(AddReceiver("first", port, ""), nullptr);
    ASSERT_TRUE(m_Manager.RemoveIODevice(0));
    // Nothing listens any more: the port binds.
    {
        LoopbackSocket probe(port);
        EXPECT_EQ(probe.Port(), port);
    }
    ASSERT_NE(AddReceiver("second", port, ""), nullptr);
    EXPECT_EQ(CountLogged(Log(), "TUIO Listener Connected to port: " + std::to_string(port)), 2);
    EXPECT_FALSE(Logged(Log(), "unable to connect"));
    SendTo(port, CursorFrame({3}, {{3, 0.5f, 0.5f, 0, 0, 0}}, 1));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            m_Manager.Update();
            return !TouchEvents().empty();
        }));
}

TEST_F(TuioReceiverTest, ObjectsOnlyWriteTheirLine)
{
    const int port = FreePort();
    ASSERT_NE(AddReceiver("tuioin", port, ""), nullptr);
    testing::internal::CaptureStdout();
    SendTo(port, EncodeBundle({Alive("/tuio/2Dobj", {1}),
                               OscMessage{"/tuio/2Dobj",
                                          {OscArg::Str("set"), OscArg::Int(1), OscArg::Int(2),
                                           OscArg::Float(0.5f), OscArg::Float(0.5f),
                                           OscArg::Float(0), OscArg::Float(0), OscArg::Float(0),
                                           OscArg::Float(0), OscArg::Float(0), OscArg::Float(0)}},
                               Fseq("/tuio/2Dobj", 1)}));
    const bool pushed = WaitLogged("Add Object");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(pushed);
    EXPECT_NE(out.find("addTuioObject cursor\n"), std::string::npos);
    m_Manager.Update();
    EXPECT_TRUE(TouchEvents().empty());
}

} // namespace
