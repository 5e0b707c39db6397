// The TUIO receiver's link to its TUIO client: it owns the client, hears its
// callbacks on the client's receive thread and turns them into touch events,
// and on the frame thread writes the cursor outlets and hands the queued
// touch events to the frame's event list.
//
// Touch events: device 12 (ZE_IODEVICE_TOUCH); code 0 added, 2 updated, 1
// removed; values: cursor id, session id, x * 1280, y * 800 (truncated).
// With several senders the session id is only unique within its sender; the
// cursor id is unique over all present cursors.
//
// Threads. The callbacks touch only the pending touches (under a lock of
// their own: the receive thread never waits for the process-wide lock, so a
// long frame holds up no datagram), the verbose flag and the log; they run
// outside the client's cursor lock. The frame thread reads cursors only while
// it holds the cursor lock and never takes the pending touches' lock while
// holding it. Destroying the listener waits for the receive thread, which may
// be writing the log in a callback.
#ifndef ZE_TUIORECEIVER_ZENETTUIOLISTENER_H
#define ZE_TUIORECEIVER_ZENETTUIOLISTENER_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "TuioClient.h"
#include "TuioListener.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "objects/zeEvent.h"

class zeOutlet;

constexpr int ZE_IODEVICE_TOUCH = 12;
constexpr int ZE_TOUCH_ADDED = 0;
constexpr int ZE_TOUCH_REMOVED = 1;
constexpr int ZE_TOUCH_UPDATED = 2;
// The fixed scale of the touch events' positions.
constexpr int ZE_TOUCH_WIDTH = 1280;
constexpr int ZE_TOUCH_HEIGHT = 800;

// The path points of every cursor of one frame, with their sums and bounds:
// what the tracking data is built from. Normalised coordinates.
struct zeTuioPathFrame
{
    struct Point
    {
        float x, y;
    };
    std::vector<Point> points;
    float sumX = 0.0f, sumY = 0.0f;
    float maxX = 0.0f, maxY = 0.0f;
    float minX = 1.0f, minY = 1.0f;

    void Clear()
    {
        points.clear();
        sumX = sumY = 0.0f;
        maxX = maxY = 0.0f;
        minX = minY = 1.0f;
    }
};

class zeNetTUIOListener : public TUIO::TuioListener, public zeAbstract
{
public:
    // The cursor outlets of one cursor, in the order of their labels.
    enum CursorOutlet
    {
        OUT_CURSOR = 0,
        OUT_TOUCHSTART,
        OUT_TOUCHON,
        OUT_TOUCHEND,
        OUT_TOUCHOFF,
        OUT_TOUCHMOVE,
        OUT_X,
        OUT_Y,
        OUT_VX,
        OUT_VY,
        OUT_COUNT
    };
    static constexpr int CursorOutletSets = 4;
    // Touch events waiting for the frame beyond this many are dropped (a
    // device that is not updated must not grow without limit).
    static constexpr int MaxPendingEvents = 4096;

    // Listens on the port on the loopback address.
    zeNetTUIOListener(zeOutlets* outlets, int port);
    // Listens on the port on the given host (empty: loopback).
    zeNetTUIOListener(zeOutlets* outlets, const zeText0& host, int port);
    // Disconnects and deletes the client (its port is closed), then deletes
    // the pending touch events.
    ~zeNetTUIOListener() override;

    void addTuioObject(TUIO::TuioObject* object) override;
    void updateTuioObject(TUIO::TuioObject* object) override;
    void removeTuioObject(TUIO::TuioObject* object) override;
    void addTuioCursor(TUIO::TuioCursor* cursor) override;
    void updateTuioCursor(TUIO::TuioCursor* cursor) override;
    void removeTuioCursor(TUIO::TuioCursor* cursor) override;
    void refresh(TUIO::TuioTime frameTime) override;

    using zeAbstract::Init;
    // Finds the outlets by label and (re)creates the client on the port.
    // Always true; a port that cannot be bound is logged.
    bool Init(zeOutlets* outlets, int port);
    bool Init(zeOutlets* outlets, const zeText0& host, int port);

    void SetVerbose(bool verbose) { m_bVerbose.store(verbose); }
    // Frame thread: the outlets of the first four cursors.
    void updateOutlets();
    // Frame thread: moves the pending touch events to the frame's list.
    void updateEvents(zeEventList* events);
    // Frame thread: the path points of every cursor, oldest first per cursor.
    void CollectPaths(zeTuioPathFrame& frame);

    TUIO::TuioClient* GetClient() { return m_pTuioClient; }
    zeOutlet* GetTrackerOutlet() { return m_pTrackerOutlet; }
    zeOutlet* GetCursorOutlet(int cursor, int which)
    {
        return cursor >= 0 && cursor < CursorOutletSets && which >= 0 && which < OUT_COUNT
                   ? m_CursorOutlets[cursor][which]
                   : nullptr;
    }

private:
    void BindOutlets(zeOutlets* outlets);
    void PostTouch(int code, TUIO::TuioCursor* cursor);

    TUIO::TuioClient* m_pTuioClient;
    zeOutlet* m_pTrackerOutlet;
    zeOutlets* m_pOutlets;
    zeOutlet* m_pCursorsOutlet;
    zeOutlet* m_CursorOutlets[CursorOutletSets][OUT_COUNT];
    std::atomic<bool> m_bVerbose;
    // Touch events waiting for the frame.
    struct PendingTouch
    {
        int code, cursorId, sessionId, x, y;
    };
    std::mutex m_PendingLock;
    std::vector<PendingTouch> m_Pending;
    // Receive thread: touch events dropped since the last report.
    int m_iDropped;
};

#endif
