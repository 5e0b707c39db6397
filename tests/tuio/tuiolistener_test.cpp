// The TUIO receiver's listener on its own (built from the plug-in's source):
// the path points it collects for the tracking data, the bound on touch
// events waiting for a frame, and the frame thread reading cursors while the
// receive thread changes them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "ze_log_util.h"
#include "ze_tuio_wire.h"
#include "zeNetTUIOListener.h"

using namespace zetest;

namespace
{

class TuioListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        x = new zeOutlet();
        x->Init("CURSOR1X", 0, ZE_DATA_NUMBER_FLOAT);
        outlets.Add(x);
        listener = new zeNetTUIOListener(&outlets, port);
        ASSERT_TRUE(listener->GetClient()->isConnected());
        listener->SetVerbose(false);
        TakeLog();
    }
    void TearDown() override
    {
        delete listener;
        delete x;
    }

    int Pending()
    {
        zeEventList events;
        listener->updateEvents(&events);
        return events.Count();
    }

    const int port = FreePort();
    zeOutlets outlets;
    zeOutlet* x = nullptr;
    zeNetTUIOListener* listener = nullptr;
};

TEST_F(TuioListenerTest, EveryPathPointOfEveryCursorIsCollected)
{
    // Cursor 1 moves twice (3 points), cursor 2 stays (1 point).
    SendTo(port, CursorFrame({1, 2}, {{1, 0.1f, 0.2f, 0, 0, 0}, {2, 0.9f, 0.8f, 0, 0, 0}}, 1));
    SendTo(port, CursorFrame({1, 2}, {{1, 0.2f, 0.2f, 0, 0, 0}}, 2));
    SendTo(port, CursorFrame({1, 2}, {{1, 0.3f, 0.4f, 0, 0, 0}}, 3));
    int events = 0;
    ASSERT_TRUE(WaitFor([&] { return (events += Pending()) >= 4; }));

    zeTuioPathFrame frame;
    listener->CollectPaths(frame);
    ASSERT_EQ(frame.points.size(), 4u);
    const float xs[] = {0.1f, 0.2f, 0.3f, 0.9f};
    for (int i = 0; i < 4; i++)
        EXPECT_FLOAT_EQ(frame.points[i].x, xs[i]);
    // The barycenter is over the points, not over the cursors.
    EXPECT_FLOAT_EQ(frame.sumX / 4.0f, (0.1f + 0.2f + 0.3f + 0.9f) / 4.0f);
    EXPECT_FLOAT_EQ(frame.minX, 0.1f);
    EXPECT_FLOAT_EQ(frame.maxY, 0.8f);
    EXPECT_FLOAT_EQ(frame.minY, 0.2f);

    // A long-lived cursor contributes only its recent trail. (Paced on what
    // the listener took in, one move event a frame, so that the socket's
    // buffer drops nothing however slow the receive thread runs.)
    int moved = 0;
    for (int i = 0; i < 300; i++)
    {
        SendTo(port, CursorFrame({1, 2}, {{1, i / 1000.0f, 0.5f, 0, 0, 0}}, 4 + i));
        if ((i + 1) % 50 == 0)
        {
            ASSERT_TRUE(WaitFor([&] { return (moved += Pending()) >= i + 1; })) << i;
        }
    }
    ASSERT_TRUE(WaitFor(
        [&]
        {
            listener->CollectPaths(frame);
            return !frame.points.empty() && frame.points[TUIO::MaxPathPoints - 1].x == 0.299f;
        }));
    EXPECT_EQ(frame.points.size(), TUIO::MaxPathPoints + 1);
}

TEST_F(TuioListenerTest, TouchEventsWaitingForAFrameAreBounded)
{
    // Nobody takes the events: a busy sender cannot grow the queue forever.
    // (Paced, so that the socket's buffer does not drop what is sent; sent
    // until the bound is reached, as the client's door lets in a share of
    // what a sender sends a second.)
    std::vector<std::string> log;
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Logged(log, "further events are dropped") &&
           std::chrono::steady_clock::now() < deadline)
    {
        SendTo(port, CursorFrame({1}, {{1, (frames % 1000) / 1000.0f, 0.5f, 0, 0, 0}}, frames + 1));
        if (++frames % 50 == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (const std::string& l : TakeLog())
                log.push_back(l);
        }
    }
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const std::string& l : TakeLog())
                log.push_back(l);
            return Logged(log, "further events are dropped");
        }));
    EXPECT_EQ(CountLogged(log, "further events are dropped"), 1);
    EXPECT_EQ(Pending(), zeNetTUIOListener::MaxPendingEvents);
    // Taken, the queue accepts events again.
    SendTo(port, CursorFrame({}, {}, frames + 1));
    bool removed = false;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            zeEventList events;
            listener->updateEvents(&events);
            zeEventListLock hold(&events);
            for (zeEvent* e = events.First(); e != nullptr; e = e->m_pNext)
                removed = removed || e->m_iDeviceCode == 1;
            return removed;
        }));
}

TEST_F(TuioListenerTest, FrameThreadReadsWhileCursorsChange)
{
    std::atomic<bool> done(false);
    std::thread sender(
        [&]
        {
            for (int i = 0; i < 2000; i++)
            {
                std::vector<int32_t> alive;
                std::vector<CursorSet> sets;
                for (int c = 0; c < 6; c++)
                    if ((i + c) % 7 != 0) // cursors come and go
                    {
                        alive.push_back(c);
                        sets.push_back({c, (i % 100) / 100.0f, c / 10.0f, 0, 0, 0});
                    }
                SendTo(port, CursorFrame(alive, sets, i + 1));
            }
            done = true;
        });
    zeEventList events;
    zeTuioPathFrame frame;
    int seen = 0;
    while (!done.load())
    {
        listener->CollectPaths(frame);
        listener->updateOutlets();
        listener->updateEvents(&events);
        seen += events.Count();
        events.Finish();
    }
    sender.join();
    // On a loaded machine the sender may finish before the receive thread has
    // taken in anything: what it sent still arrives.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            listener->CollectPaths(frame);
            listener->updateEvents(&events);
            seen += events.Count();
            events.Finish();
            return seen > 0;
        }));
}

} // namespace
