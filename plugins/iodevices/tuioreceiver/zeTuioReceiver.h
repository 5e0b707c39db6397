// The TUIO receiver device (plug-in "tuioreceiver"): listens for TUIO 1.1
// cursors on a UDP port and gives the project
//   - touch events (device 12) on the frame's event list, one per cursor
//     added, moved or removed (see zeNetTUIOListener.h);
//   - the outlets of the first four cursors: CURSORnTOUCHSTART, TOUCHON,
//     TOUCHEND, TOUCHOFF, TOUCHMOVE (ints) and CURSORnX, CURSORnY (floats);
//   - the TRACKERTUIORECEIVER outlet: tracking data (zeTrackerSystemData)
//     rebuilt every frame, one feature per path point of every cursor, with
//     the barycenter, its motion and acceleration, minimum, maximum,
//     variance and zone counts of those points.
//
// The tracking data is created by the first Update and lives as long as the
// device: readers keep its address from frame to frame. Its features live
// from one Update to the next.
//
// Parameters: "port" (3333), "host" (the address the port is bound on;
// loopback unless set, "0.0.0.0" for every network), "verbose" (1: a log
// line per cursor change).
#ifndef ZE_TUIORECEIVER_ZETUIORECEIVER_H
#define ZE_TUIORECEIVER_ZETUIORECEIVER_H

#include "media/zeTrackerData.h"
#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "zeNetTUIOListener.h"

class zeTuioReceiver : public zeIODevice
{
public:
    enum Params
    {
        PARAM_INLET = 0,
        PARAM_OUTLET = 1,
        PARAM_SCRIPT = 2,
        PARAM_PORT = 3,
        PARAM_HOST = 4,
        PARAM_VERBOSE = 5
    };

    zeTuioReceiver();
    ~zeTuioReceiver() override;

    bool Init() override;
    // Deletes the listener: the receive thread is stopped and joined and the
    // port closed, so a receiver can listen on the same port again.
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    signed char GetStatus(int code) override;
    int GetValue(int code) override;
    using zeIODevice::GetValue;
    bool SetStatus(int code, signed char state) override;
    int GetCode(zeText0 name) override;

    zeNetTUIOListener* GetListener() { return m_pTuioListener; }
    // The path points of this frame's cursors (rebuilt by Update).
    const zeTuioPathFrame& GetPathFrame() const { return m_PathFrame; }
    // The published tracking data; null before the first Update.
    zeTrackerSystemData* GetTrackerSystemData() { return m_pTrackerSystemData; }

private:
    // Deletes the features of the previous frame and empties the list.
    void ClearFeatures();
    // Refills the tracking data from this frame's path points.
    void RebuildTrackingData();

    zeNetTUIOListener* m_pTuioListener;
    zeTrackerSystemData* m_pTrackerSystemData;
    zeTuioPathFrame m_PathFrame;
};

#endif
