/*
 * Turns lists of numbers and texts into OSC bundles and sends them by UDP to a fixed set of hosts.
 * Init fills three arrays that share one index per host (name, port, socket) and allocates one
 * packet buffer. Each frame Update rereads the parameters, gathers lists from the event list and
 * the inlets, and passes them to SendDataMessage, which encodes into the shared buffer and hands
 * the bytes to that host's socket; TellUnsent then logs losses. Every send overwrites the buffer,
 * so sends must not overlap. Finish releases everything, and Init can run again after it.
 */
#include "zeOscSender.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include <osc/OscOutboundPacketStream.h>

#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"
#include "zeOscNet.h"
#include "zeOscTransmitSocket.h"

namespace
{

// The values must stay consecutive and in the order of the name table in Init, which computes each
// number as P_HOSTS + i.
enum zeOscSenderParam
{
    P_HOSTS = 3,
    P_PORT = 4,
    P_DEVICES = 5,
    P_LATENCY = 6,
    P_MAX_EVENTS = 7,
    P_SEND_EVENTS = 8,
    P_DELETE_EVENTS = 9,
    P_SEND_API = 10,
    P_DEBUG = 11,
};

struct zeOscDeviceName
{
    const char* name;
    int id;
};

// Every id here must be below DeviceIds (21): UpdateParameters writes m_Selected[id] after
// checking only that id is not negative. Ids 13 to 19 have no name, so they can never be selected.
const zeOscDeviceName s_DeviceNames[] = {
    {"keyboard", 0},   {"mouse", 1},      {"midi", 2},        {"mixer", 3},       {"joystick", 4},
    {"net_tcp_in", 5}, {"net_udp_in", 6}, {"net_tcp_out", 7}, {"net_udp_out", 8}, {"live", 9},
    {"tracker", 10},   {"tablet", 11},    {"touch", 12},      {"console", 20},
};

} // namespace

// The null pointers let Finish run even if Init never did. The parameter values set here hold only
// until Init calls UpdateParameters.
zeOscSender::zeOscSender()
    : m_bDebug(false), m_pPacketStream(nullptr), m_pPacketBuffer(nullptr), m_iPacketBufferSize(0),
      m_SendZelvanApi(1), m_SendEvents(0), m_Port(3335), m_bDeleteEvents(false), m_fLatency(30.0f),
      m_MaxEvents(10), m_bTrackerRefused(false)
{
    SetName("oscsender");
    for (bool& selected : m_Selected)
        selected = false;
}

// A virtual call in a destructor runs this class's own Finish. After an earlier Finish it finds
// null pointers and no sockets, so the second run releases nothing twice.
zeOscSender::~zeOscSender()
{
    Finish();
}

int zeOscSender::DeviceId(const zeText0& name)
{
    for (const zeOscDeviceName& row : s_DeviceNames)
        if (name == row.name)
            return row.id;
    return -1;
}

// The range check comes first because the id is taken from an event and may lie outside the array;
// such an event counts as not selected.
bool zeOscSender::Selected(int deviceId) const
{
    return deviceId >= 0 && deviceId < DeviceIds && m_Selected[deviceId];
}

// Extends the definition of the base object and returns the pointer that came from it. A value of
// "hosts" has two sub-values, address and port, which Init reads as sub-values 0 and 1.
zeConfigDefinition* zeOscSender::GetDefinition(zeConfigDefinition* definition)
{
    definition = zeZelvanObject::GetDefinition(definition);
    definition->Add("hosts", ZE_PARAM_TEXT, P_HOSTS,
                    zeValue(zeText0("127.0.0.1"), zeText0("TXT"), zeText0("3335"), zeText0("INT")),
                    "");
    definition->Add("port", ZE_PARAM_NUM, P_PORT, zeValue(zeText0("3335"), zeText0("INT")), "");
    definition->Add("devices", ZE_PARAM_TEXT, P_DEVICES,
                    zeValue(zeText0("keyboard"), zeText0("TXT")), "");
    definition->Add("latency", ZE_PARAM_NUM, P_LATENCY, zeValue(zeText0("30"), zeText0("FLOAT")),
                    "");
    definition->Add("max_events", ZE_PARAM_NUM, P_MAX_EVENTS,
                    zeValue(zeText0("10"), zeText0("INT")), "");
    definition->Add("send_events", ZE_PARAM_NUM, P_SEND_EVENTS,
                    zeValue(zeText0("0"), zeText0("INT")), "");
    definition->Add("delete_events", ZE_PARAM_NUM, P_DELETE_EVENTS,
                    zeValue(zeText0("0"), zeText0("INT")), "");
    definition->Add("send_zelvan_api", ZE_PARAM_NUM, P_SEND_API,
                    zeValue(zeText0("1"), zeText0("INT")), "");
    definition->Add("debug", ZE_PARAM_NUM, P_DEBUG, zeValue(zeText0("0"), zeText0("INT")), "");
    return definition;
}

bool zeOscSender::Init()
{
    if (!zeZelvanObject::Init())
        return false;
    CreateConnectors();

    // Ties each reference number to its parameter name so that UpdateParameters can read by
    // number: names[5], "send_events", gets 3 + 5 = 8, which is P_SEND_EVENTS. A new parameter
    // needs its place here, in the enum and in the loop's count.
    static const char* const names[] = {
        "hosts",       "port",          "devices",         "latency", "max_events",
        "send_events", "delete_events", "send_zelvan_api", "debug"};
    for (int i = 0; i < 9; i++)
        m_Config.DefineParamIndex(P_HOSTS + i, names[i]);

    // Must come before the name and port arrays are filled anew: the closing log lines of the old
    // sockets look up their host and port there by index.
    ReleaseSockets();
    zeParam& hosts = m_Config.GetParam(zeText0("hosts"));
    // Without a "hosts" parameter n is 0: Init still succeeds, and the device has nowhere to send.
    const int n = m_Config.GetParamIndex("hosts") >= 0 ? hosts.GetValuesCount() : 0;
    m_HostNames.Init(n, zeText0());
    m_Ports.Init(n, 0);
    // Every slot starts null and stays null for a host that is refused below. The slot is kept, so
    // the index means the same host in all three arrays.
    m_Sockets.Init(n, nullptr);
    for (int i = 0; i < n; i++)
    {
        zeValue& value = hosts.GetValue(i);
        m_HostNames.Set(i, value.GetSubValue(0).Text());
        m_Ports.Set(i, static_cast<unsigned int>(value.GetSubValue(1).Int()));
    }

    UpdateParameters();

    for (int i = 0; i < n; i++)
    {
        const zeText0 host = m_HostNames.Get(i);
        const int port = static_cast<int>(m_Ports.Get(i));
        unsigned long address = 0;
        // Ports 0, -1 and 70000 are all refused here. Only this host is skipped; the loop goes on
        // with the next.
        if (port < 1 || port > 65535)
        {
            zeLogError(zeText0("zeOscSender::Init > bad UDP port for host ") + host + ":" +
                       IntToStr(port));
            continue;
        }
        if (!zeOscResolveHost(host, address))
        {
            zeLogError(zeText0("zeOscSender::Init > unknown host, nothing is sent to it: ") + host);
            continue;
        }
        // A socket that cannot be made costs only its own host: the exception ends here, the slot
        // stays null and Init still returns true.
        try
        {
            m_Sockets.Set(i, new zeOscTransmitSocket(address, port));
            zeLogMessage(zeText0("OscSender UdptransmitSocket Created at") + host + ":" +
                         IntToStr(port));
        }
        catch (const std::exception& e)
        {
            zeLogError(zeText0("zeOscSender::Init > no UDP socket for ") + host + ":" +
                       IntToStr(port) + ": " + zeText0(e.what()).Trim());
        }
    }

    // On a repeated Init without Finish these are the old stream and buffer; otherwise they are
    // null and the deletes do nothing. The stream writes into the buffer, so both are replaced
    // together.
    delete m_pPacketStream;
    delete[] m_pPacketBuffer;
    // 60000 bytes stays below the 65507 that one UDP datagram over IPv4 can carry, so a bundle
    // that fits the buffer also fits a datagram.
    m_iPacketBufferSize = PacketBufferSize;
    m_pPacketBuffer = new char[m_iPacketBufferSize];
    m_pPacketStream = new osc::OutboundPacketStream(m_pPacketBuffer, m_iPacketBufferSize);
    return true;
}

// Asks every socket for its report lines and logs each as a warning or a plain message. Hosts
// without a socket are passed over. The name and port arrays must still match the sockets when
// this runs.
void zeOscSender::TellUnsent(bool atEnd)
{
    const zeText0 who = atEnd ? zeText0("zeOscSender::Finish ") + GetLabelName() + " > "
                              : zeText0("zeOscSender::Update ") + GetLabelName() + " > ";
    // At the end, the datagrams still waiting for a slow host have a short
    // while to go, all hosts at once.
    const auto until = std::chrono::steady_clock::now() + zeOscTransmitSocket::EndWait;
    for (unsigned i = 0; atEnd && i < m_Sockets.Count(); i++)
        if (zeOscTransmitSocket* socket = m_Sockets.Get(static_cast<int>(i)))
            socket->Drain(until);
    for (unsigned i = 0; i < m_Sockets.Count(); i++)
        if (zeOscTransmitSocket* socket = m_Sockets.Get(static_cast<int>(i)))
            for (const zeOscTransmitSocket::Told& told : socket->TakeTold(atEnd))
            {
                // No separator is added after the port: the socket's words bring their own, since
                // some lines go on with a colon and others with a space.
                const zeText0 line = who + m_HostNames.Get(static_cast<int>(i)) + ":" +
                                     IntToStr(static_cast<int>(m_Ports.Get(static_cast<int>(i)))) +
                                     told.words.c_str();
                if (told.warning)
                    zeLogWarning(line);
                else
                    zeLogMessage(line);
            }
}

// The reports live in the sockets, so they are told before the deletes. Emptying the array
// afterwards keeps a second call from deleting the same sockets again.
void zeOscSender::ReleaseSockets()
{
    TellUnsent(true);
    for (unsigned i = 0; i < m_Sockets.Count(); i++)
        delete m_Sockets.Get(static_cast<int>(i));
    m_Sockets.Empty();
}

// The null stream also guards later sends: the host names stay, so HostCount is unchanged, but
// SendDataMessage returns before it looks into the emptied socket array.
bool zeOscSender::Finish()
{
    delete m_pPacketStream;
    m_pPacketStream = nullptr;
    delete[] m_pPacketBuffer;
    m_pPacketBuffer = nullptr;
    ReleaseSockets();
    return true;
}

void zeOscSender::UpdateParameters()
{
    m_fLatency = static_cast<float>(m_Config.Double(zeParamReference(P_LATENCY)));
    m_Port = m_Config.Int(zeParamReference(P_PORT));
    m_MaxEvents = m_Config.Int(zeParamReference(P_MAX_EVENTS));
    m_SendEvents = m_Config.Int(zeParamReference(P_SEND_EVENTS));

    const zeText0 devices = m_Config.Text(zeParamReference(P_DEVICES));
    // Parsed only when the text changes, so the names and errors are logged once and not every
    // frame. An empty text leaves the last selection in force.
    if (devices.Length() > 0 && devices != m_DevicesText)
    {
        // "keyboard,console" clears all flags, then sets m_Selected[0] and m_Selected[20]. An
        // unknown name is logged and skipped; the other names still count.
        m_DevicesText = devices;
        m_DeviceNames = devices.Explode(",");
        for (bool& selected : m_Selected)
            selected = false;
        for (unsigned i = 0; i < m_DeviceNames.Count(); i++)
        {
            const zeText0& name = m_DeviceNames.Get(static_cast<int>(i));
            const int id = DeviceId(name);
            if (id >= 0)
            {
                m_Selected[id] = true;
                zeLogMessage(name);
            }
            else
                zeLogError(zeText0("Bad device name: ") + name);
        }
    }

    m_bDeleteEvents = m_Config.Int(zeParamReference(P_DELETE_EVENTS)) != 0;
    m_SendZelvanApi = m_Config.Int(zeParamReference(P_SEND_API));
    m_bDebug = m_Config.Int(zeParamReference(P_DEBUG)) != 0;
}

// The list is encoded afresh for each host, including hosts without a socket, for which
// SendDataMessage drops the result.
void zeOscSender::SendToAll(zeDatas& data)
{
    for (int i = 0; i < HostCount(); i++)
        SendDataMessage(i, data);
}

void zeOscSender::Update(zeEventList* events)
{
    UpdateParameters();
    const zeText0 who = zeText0("zeOscSender::Update ") + GetLabelName() + " > ";

    if (events != nullptr && m_SendEvents != 0)
    {
        // Held for the whole walk, sending and deleting included, so the links followed here stay
        // under the list's lock.
        zeEventListLock hold(events);
        zeEvent* event = events->First();
        while (event != nullptr)
        {
            // Read before the event may be deleted below; afterwards its own link could no longer
            // be followed.
            zeEvent* next = event->m_pNext;
            if (event->IsDeviceEvent() && Selected(event->m_iDeviceId))
            {
                zeDatas list(7);
                list.GetRef(0) = zeData(zeText0("EVENT"));
                list.GetRef(1) = zeData(static_cast<int>(event->m_iDeviceId));
                list.GetRef(2) = zeData(static_cast<int>(event->m_iDeviceCode));
                list.GetRef(3) = zeData(static_cast<int>(event->m_iReserved0));
                list.GetRef(4) = zeData(static_cast<int>(event->m_iReserved1));
                list.GetRef(5) = zeData(static_cast<int>(event->m_iReserved2));
                list.GetRef(6) = zeData(static_cast<int>(event->m_iReserved3));
                SendToAll(list);
                // Only what was selected and sent: messages and data
                // messages belong to others.
                if (m_bDeleteEvents)
                    events->Delete(event);
            }
            event = next;
        }
    }

    if (events != nullptr && m_SendZelvanApi != 0)
    {
        zeEventListLock hold(events);
        for (zeEvent* event = events->First(); event != nullptr; event = event->m_pNext)
        {
            // The device id and code are the only sign that the pointer leads to a zeDatas, so all
            // these tests must pass before the cast.
            if (!event->IsDataMessage() || event->m_iDeviceId != ZE_IODEVICE_CONSOLE ||
                event->m_iDeviceCode != ZE_ACTION_ZELVANAPI_EVENT_SEND ||
                event->m_pPointer == nullptr)
                continue;
            zeDatas* reply = static_cast<zeDatas*>(event->m_pPointer);
            if (m_bDebug)
                zeLogMessage(who + "Sending Zelvan API Message!");
            // Does the work of SendToAll, written out so that debug can log a line for each host.
            // The reply is only read here, not deleted.
            for (int i = 0; i < HostCount(); i++)
            {
                if (m_bDebug)
                    zeLogMessage(who + "SendDataMessage to host: I:" + IntToStr(i) +
                                 m_HostNames.Get(i));
                SendDataMessage(i, *reply);
            }
        }
    }

    zeZelvanObject::Update(events);

    // Inlets are found by name, and a negative index means there is none, so it must not reach
    // m_Inlets.Get.
    const int single = GetInletIndex("DATAMESSAGE");
    zeInlet* inlet = single >= 0 ? m_Inlets.Get(single) : nullptr;
    if (inlet != nullptr && inlet->Updated() && inlet->GetData() != nullptr &&
        inlet->GetData()->Type() == ZE_DATA_MESSAGE)
    {
        // Copied because SendToAll takes a list that is not const. A null message leaves the list
        // empty, which still goes out as a "/zelvan" message without arguments.
        zeDatas list;
        const zeDatas* message = inlet->GetData()->Message();
        if (message != nullptr)
            list = *message;
        SendToAll(list);
        // Lowers the flag so that the same datum is not sent again next frame.
        inlet->Update(false);
    }

    const int many = GetInletIndex("DATAMESSAGES");
    inlet = many >= 0 ? m_Inlets.Get(many) : nullptr;
    if (inlet != nullptr && inlet->Updated() && inlet->GetData() != nullptr &&
        inlet->GetData()->Type() == ZE_DATA_MESSAGES && inlet->GetData()->Messages() != nullptr)
    {
        const zeDataMessages* messages = inlet->GetData()->Messages();
        // Each list becomes a message of its own, in order: 3 lists and 2 hosts with sockets make
        // 6 datagrams handed over.
        for (unsigned k = 0; k < messages->Count(); k++)
        {
            zeDatas list = messages->Get(static_cast<int>(k));
            if (m_bDebug)
                for (unsigned l = 0; l < list.Count(); l++)
                    zeLogMessage(who + "Receiving DATAMESSAGES Message" +
                                 IntToStr(static_cast<int>(k)) +
                                 " Data: " + IntToStr(static_cast<int>(l)) +
                                 " Val: " + list.Get(static_cast<int>(l)).ToText());
            SendToAll(list);
        }
        inlet->Update(false);
    }

    const int tracking = GetInletIndex("FEATURETRACKER");
    inlet = tracking >= 0 ? m_Inlets.Get(tracking) : nullptr;
    if (inlet != nullptr && inlet->Updated() && inlet->GetData() != nullptr)
    {
        const zeData& datum = *inlet->GetData();
        // A pointer datum does not name its type, so its size is the only check before the cast in
        // this branch. A null pointer of the right size sends nothing and is not reported.
        if (datum.Type() == ZE_DATA_POINTER && datum.Size() == sizeof(zeTrackerSystemData))
        {
            m_bTrackerRefused = false;
            if (datum.Pointer() != nullptr)
            {
                zeDatas list;
                TrackingSummary(*static_cast<zeTrackerSystemData*>(datum.Pointer()), list);
                SendToAll(list);
            }
        }
        else if (!m_bTrackerRefused)
        {
            // Keeps a wrongly connected inlet from filling the log: one line, then silence until a
            // datum of the right type and size resets the flag.
            m_bTrackerRefused = true;
            zeLogError(who + "FEATURETRACKER carries no tracking data (" + datum.TypeToText() +
                       ", " + IntToStr(static_cast<int>(datum.Size())) + " bytes); not sent.");
        }
        inlet->Update(false);
    }

    // Comes after all sends of the frame, so that what they lost can be told in the same frame.
    TellUnsent(false);
}

// Builds one flat list in a fixed order; the labels let a receiver find each group although the
// zone groups vary in length. It holds 24 + 3 * zones entries, so 9 zones give 51.
void zeOscSender::TrackingSummary(zeTrackerSystemData& tracker, zeDatas& list)
{
    auto text = [&](const char* label) { list.Add(zeData(zeText0(label))); };
    auto pair = [&](const zeVector2<float>& v)
    {
        list.Add(zeData(v.X()));
        list.Add(zeData(v.Y()));
    };
    // Euclidean length, so (3, 4) gives 5. The cast to float keeps it the same type as the
    // coordinates beside it.
    auto length = [](const zeVector2<float>& v)
    { return static_cast<float>(std::sqrt(v.X() * v.X() + v.Y() * v.Y())); };

    list.Add(zeData(tracker.GetValidFeatures()));
    text("MAX");
    pair(tracker.GetMin());
    pair(tracker.GetMax());
    text("BAR");
    pair(tracker.GetBarycenter());
    text("VAR");
    const zeVector2<float> variance = tracker.GetVariance();
    pair(variance);
    // Here the length follows x and y, whereas in "VEL" and "ACC" below it comes before them.
    // Receivers read by position, so neither order may change.
    list.Add(zeData(length(variance)));

    const int zones = tracker.GetZoneCount();
    text("MP");
    // The matrices are read by position, not by zone number, so each zone is converted first. All
    // three groups run through the zones in the same order.
    for (int z = 0; z < zones; z++)
        list.Add(zeData(tracker.GetPositionMatrix(tracker.ZoneToPosition(z))));
    text("MM");
    for (int z = 0; z < zones; z++)
        list.Add(zeData(tracker.GetMotionMatrix(tracker.ZoneToPosition(z))));
    text("MA");
    for (int z = 0; z < zones; z++)
        list.Add(zeData(tracker.GetAccelerationMatrix(tracker.ZoneToPosition(z))));

    text("VEL");
    const zeVector2<float> motion = tracker.GetBarycenterMotion();
    list.Add(zeData(length(motion)));
    pair(motion);
    text("ACC");
    const zeVector2<float> acceleration = tracker.GetBarycenterAcceleration();
    list.Add(zeData(length(acceleration)));
    pair(acceleration);
}

// Encodes the list into the shared buffer and passes it to one host's socket. OSC exceptions are
// caught and logged here, so a list that cannot be encoded does not stop the frame.
void zeOscSender::SendDataMessage(int host, zeDatas& data)
{
    if (m_pPacketStream == nullptr)
    {
        zePrint("zeOscSender::SendDataMessage > error: packetStream is NULL");
        return;
    }
    osc::OutboundPacketStream& p = *m_pPacketStream;
    try
    {
        // Drops the previous bundle, and also a message left open when an earlier send failed
        // halfway.
        p.Clear();
        p << osc::BeginBundleImmediate;
        zePrint("zeOscSender::SendDataMessage > BeginBundleImmediate ok.");
        p << osc::BeginMessage("/zelvan");
    }
    catch (const osc::Exception& e)
    {
        zeLogError(zeText0("zeOscSender > Exception: ") + e.what());
        return;
    }

    for (unsigned l = 0; l < data.Count(); l++)
    {
        const zeData& datum = data.Get(static_cast<int>(l));
        if (m_bDebug)
            zeLogMessage(zeText0("zeOscSender::SendDataMessage ") + GetLabelName() +
                         " > data:" + IntToStr(static_cast<int>(l)) + ":" + datum.ToText());
        try
        {
            switch (datum.Type())
            {
                case ZE_DATA_NUMBER_INT:
                    // The cast picks the stream's overload, and with it the type tag the receiver
                    // sees: i here, h for the 64-bit case below.
                    p << static_cast<osc::int32>(datum.Int());
                    break;
                case ZE_DATA_NUMBER_LONG:
                    p << static_cast<osc::int64>(datum.Long());
                    break;
                case ZE_DATA_NUMBER_DOUBLE:
                    p << datum.Double();
                    break;
                case ZE_DATA_NUMBER_FLOAT:
                    p << datum.Float();
                    break;
                case ZE_DATA_TEXT:
                {
                    // The local copy keeps the characters alive while the stream copies them into
                    // the buffer.
                    const zeText0 text = datum.Text();
                    p << static_cast<const char*>(text);
                    break;
                }
                default:
                    // Nothing is written in its place, so later arguments move up: a number, a
                    // pointer and a text arrive as a number and a text.
                    break;
            }
        }
        catch (const osc::Exception& e)
        {
            // The sizes logged below measure the datum's text form; for a number that is not its
            // encoded size.
            const zeText0 text = datum.ToText();
            const int size = static_cast<int>(p.Size());
            zeLogError(zeText0("zeOscSender > Exception: ") + e.what() + " packet actual size: (" +
                       IntToStr(size) + ") " +
                       " Data too long for buffer: (max OUTPUT_BUFFER_SIZE:" +
                       IntToStr(m_iPacketBufferSize) + ") " + text +
                       " (size:" + IntToStr(static_cast<int>(text.Length())) + " )" +
                       " (total size:" + IntToStr(static_cast<int>(text.Length()) + size) + ")");
            // Leaves the loop over the data, unlike the breaks in the switch. The arguments
            // already written stay, and the message is closed and sent with them.
            break;
        }
    }

    try
    {
        // An "EVENT" list with six int32 values takes 16 bytes of bundle header, 4 of element
        // size, 8 of address, 12 of type tags, 8 of text and 24 of numbers: 72 bytes.
        p << osc::EndMessage << osc::EndBundle;
    }
    catch (const osc::Exception& e)
    {
        zeLogError(zeText0("zeOscSender > Exception: ") + e.what());
        return;
    }
    // Null for a host that Init refused. The bytes handed over are valid only until the next Clear
    // of the shared stream.
    zeOscTransmitSocket* socket = m_Sockets.Get(host);
    if (socket != nullptr)
        socket->Send(p.Data(), p.Size());
}

// The sender keeps no state that can be asked for by code: the queries here answer -1 whatever the
// code or name, and SetStatus accepts any value and changes nothing.
signed char zeOscSender::GetStatus(int)
{
    return -1;
}

int zeOscSender::GetValue(int)
{
    return -1;
}

bool zeOscSender::SetStatus(int, signed char)
{
    return true;
}

int zeOscSender::GetCode(zeText0)
{
    return -1;
}

ZE_PLUGIN_FACTORY(IODevice, zeOscSender)
