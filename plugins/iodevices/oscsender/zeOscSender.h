// zeOscSender: the output device that sends OSC over UDP to a list of hosts.
//
// Every message leaves as one datagram per host: an OSC 1.0 bundle with the
// time tag 1 (immediately) holding one message addressed "/zelvan", whose
// arguments are the numbers and texts of a data list (int i, 64-bit h,
// double d, float f, text s; data of other types are skipped).
//
// What it sends, once per frame:
//   - the events of the devices its "devices" text selects ("keyboard",
//     "mouse", ..., "console"), as "EVENT", device id, code and the four
//     values, when "send_events" is on; with "delete_events" on, the events
//     it sent are taken off the list (no other event, never a message or a
//     data message);
//   - the console's remote-control replies (device 20, code 333 data
//     messages), when "send_zelvan_api" is on; the console deletes them;
//   - what reaches its "DATAMESSAGE" and "DATAMESSAGES" inlets;
//   - a summary of the tracking data that reaches its "FEATURETRACKER"
//     inlet: valid features, "MAX" min x, y, max x, y, "BAR" barycenter,
//     "VAR" variance x, y and length, "MP", "MM", "MA" and the position,
//     motion and acceleration counts of every zone, "VEL" and "ACC" length,
//     x and y of the barycenter's motion and acceleration. The inlet must
//     carry a pointer datum of the tracking data's size; anything else is
//     refused with a log line.
//
// Parameters (reference numbers after the object's own three):
//   3 hosts            TEXT  127.0.0.1 3335  host name or address, port
//   4 port             NUM   3335            (not used for sending)
//   5 devices          TEXT  keyboard        comma-separated device names
//   6 latency          NUM   30              (not used for sending)
//   7 max_events       NUM   10              (not used for sending)
//   8 send_events      NUM   0
//   9 delete_events    NUM   0
//  10 send_zelvan_api  NUM   1
//  11 debug            NUM   0
// Hosts and their sockets are fixed at Init; the rest is read every frame.
//
// Sending never throws into the frame loop and never waits in it: a host
// that cannot be resolved gets no socket (logged), a socket whose connect
// fails sends each datagram to its address instead, and a datagram the system
// cannot take at once (its send buffer full, as while a slow link takes the
// datagrams before it) waits in the host's room, up to
// zeOscTransmitSocket::RoomBytes, and goes out in order as the system takes
// it; what does not fit there is dropped (see zeOscTransmitSocket). A
// datagram refused for the system's answer to an earlier one (nobody listened
// on the host's port, or the host did not answer on the local network) is
// sent again; the datagrams that still could not be sent are counted per host
// and told in one warning a second at most, "zeOscSender::Update LABEL >
// HOST:PORT dropped N datagram(s) that could not be sent (WHY)", and what is
// left untold at Finish (or a new Init) as "zeOscSender::Finish LABEL >
// HOST:PORT at the end: dropped ...", after the rooms had up to a second to
// empty. The datagrams the system took and reported lost later, as for a host
// that did not answer on the local network, are told apart, in the same way
// and as often: "zeOscSender::Update LABEL > HOST:PORT not reached: N
// datagram(s) sent to it were lost after they left (WHY; the system does not
// report every loss)", and at the end "... at the end: not reached: ...".
// A port nobody listens on (the remote client not open yet) is no fault: it
// is told once while nobody listens, in a plain line, no warning,
// "zeOscSender::Update LABEL > HOST:PORT: nobody listens there (yet); what is
// sent to it is lost until someone does", and again only once someone has
// listened in between (datagrams went out to it for 2 s with no refusal back;
// a pause in sending does not count, see zeOscAbsence); at the end, when not
// told yet, "zeOscSender::Finish LABEL > HOST:PORT at the end: nobody
// listens there; what was sent to it lately was lost". A host that is not
// there (its port closed, the device switched off) loses only the datagrams
// sent to it; the other hosts get theirs in the same frame.
#pragma once

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeArrays.h"
#include "objects/zeIODevice.h"

namespace osc
{
class OutboundPacketStream;
}
class zeOscTransmitSocket;

ZE_ARRAY(zeUdpTransmitSocketArray, zeOscTransmitSocket*);

class zeTrackerSystemData;

class zeOscSender : public zeIODevice
{
public:
    static const int PacketBufferSize = 60000;
    static const int DeviceIds = 21;

    zeOscSender();
    ~zeOscSender() override;

    using zeIODevice::Init;
    bool Init() override;
    // Releases the packet stream, its buffer and the sockets.
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;

    signed char GetStatus(int code) override;
    int GetValue(int code) override;
    bool SetStatus(int code, signed char state) override;
    int GetCode(zeText0 name) override;

    void UpdateParameters();
    // One bundle of the list to host number host.
    void SendDataMessage(int host, zeDatas& data);

    // Whether the events of a device id are selected.
    bool Selected(int deviceId) const;
    // The device id of a name of the device-name table; -1 when none.
    static int DeviceId(const zeText0& name);
    int HostCount() const { return static_cast<int>(m_HostNames.Count()); }

private:
    void SendToAll(zeDatas& data);
    // The summary of the tracking data as one list.
    static void TrackingSummary(zeTrackerSystemData& tracker, zeDatas& list);
    // Tells the datagrams each host's socket could not send, at most once a
    // second a host; at the end, all that is left.
    void TellUnsent(bool atEnd);
    // Tells what is left, then releases the sockets.
    void ReleaseSockets();

    bool m_bDebug;
    zeUdpTransmitSocketArray m_Sockets;
    osc::OutboundPacketStream* m_pPacketStream;
    char* m_pPacketBuffer;
    int m_iPacketBufferSize;
    int m_SendZelvanApi;
    int m_SendEvents;
    int m_Port;
    zeText0 m_DevicesText;
    zeTextArray m_DeviceNames;
    zeTextArray m_HostNames;
    zeIntArray m_Ports;
    bool m_Selected[DeviceIds];
    bool m_bDeleteEvents;
    float m_fLatency;
    int m_MaxEvents;
    // A "FEATURETRACKER" datum that is not tracking data was reported (once
    // until tracking data arrives again).
    bool m_bTrackerRefused;
};
