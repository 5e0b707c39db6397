// zeOscReceiver: the input device that listens for OSC messages on UDP.
//
// One socket per value of its "hosts" parameter (sub-value 0 the local
// address to bind, loopback by default; an address that is not this
// machine's, such as the peer's, is logged and loopback is bound instead;
// sub-value 1 the port, the "port" parameter when missing or 0), each served
// by a zeOscPacketListener with its own receive thread. Once per frame the device hands every
// listener its outlets, the event list and its switches; the listeners turn what arrived into
// outlet data, events and remote-control requests for the console.
//
// Parameters (reference numbers after the object's own three):
//   3 hosts               TEXT  "127.0.0.1"  one value per socket
//   4 port                NUM   3334         port of a value without one
//   5 receive_events      NUM   0            "/zelvan" EVENT messages become events
//   6 debug               NUM   0            log every message
//   7 process_zelvan_api  NUM   1            "/zelvan" messages become requests
// The three switches are read every frame; hosts and ports at Init.
//
// The requests the device posted stay on the event list until the console
// takes them; the listeners post the next ones after that. Those still there
// when the device is deactivated or finished are removed and their count
// logged. Finish and the destructor stop every receive thread and close the
// sockets before the outlets go.
#pragma once

#include "foundation/zeArray.h"
#include "foundation/zeArrays.h"
#include "objects/zeIODevice.h"
#include "zeOscPacketListener.h"
#include "zeOscRequests.h"

ZE_ARRAY(zeOscPacketListeners, zeOscPacketListener*);

class zeOscReceiver : public zeIODevice
{
public:
    zeOscReceiver();
    ~zeOscReceiver() override;

    using zeIODevice::Init;
    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    // Deactivated, the device takes its requests off the list.
    bool SetState(const zeZobState& state) override;

    signed char GetStatus(int code) override;
    int GetValue(int code) override;
    bool SetStatus(int code, signed char state) override;
    int GetCode(zeText0 name) override;

    void UpdateParameters();
    void SendEvent(int code);

    zeOscPacketListeners& Listeners() { return m_OscPacketListeners; }

private:
    // Stops and deletes every listener.
    void CloseListeners();

    zeOscPacketListeners m_OscPacketListeners;
    zeOutlet* m_pEventsOutlet;
    zeTextArray m_Hosts;
    zeIntArray m_Ports;
    bool m_bDebugIsOn;
    int m_ReceiveEvents;
    int m_ProcessApi;
    zeOscRequests m_Requests;
};
