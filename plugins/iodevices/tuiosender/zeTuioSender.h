// The TUIO sender device (plug-in "tuiosender"): publishes the frame's touch
// events (device 12, as the TUIO receiver posts them) as TUIO 1.1 cursors
// to another program, one TUIO frame per frame. A producer of touch events
// must come before the sender in the project's device list.
//
// Parameters: "port" (3333) and "host" ("127.0.0.1") to send to; "cursors",
// "cursor1", "cursor2" and "verbose" are declared for the project files and
// change nothing.
#ifndef ZE_TUIOSENDER_ZETUIOSENDER_H
#define ZE_TUIOSENDER_ZETUIOSENDER_H

#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "zeNetTUIOServer.h"

class zeTuioSender : public zeIODevice
{
public:
    enum Params
    {
        PARAM_INLET = 0,
        PARAM_OUTLET = 1,
        PARAM_SCRIPT = 2,
        PARAM_PORT = 3,
        PARAM_HOST = 4,
        PARAM_CURSORS = 5,
        PARAM_CURSOR1 = 6,
        PARAM_CURSOR2 = 7,
        PARAM_VERBOSE = 8
    };

    zeTuioSender();
    ~zeTuioSender() override;

    bool Init() override;
    // Deletes the server: it sends empty closing bundles and its socket is
    // closed.
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    signed char GetStatus(int code) override;
    int GetValue(int code) override;
    using zeIODevice::GetValue;
    bool SetStatus(int code, signed char state) override;
    int GetCode(zeText0 name) override;

    zeNetTUIOServer* GetServer() { return m_pTuioServer; }

private:
    zeNetTUIOServer* m_pTuioServer;
};

#endif
