/*
 * Turns a configured list of hosts into UDP listeners for OSC messages and passes what they
 * receive to the device's outlets and to the console. Init binds one socket per usable host entry
 * and gives it to a listener with a thread of its own. Update then runs once a frame: it rereads
 * the switches, empties the outlets and lets each listener deliver. The listeners share one
 * request list, which is cleared when the device is deactivated, finished or destroyed, so that
 * nothing left on it runs afterwards.
 */
#include "zeOscReceiver.h"

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"
#include "zeOscNet.h"

namespace
{

// The values are positions in the names array in Init, which ties each index to its parameter:
// names[4] is "port", so P_PORT must stay 4. A change here needs the same change there.
enum zeOscReceiverParam
{
    P_INLET = 0,
    P_OUTLET = 1,
    P_SCRIPT = 2,
    P_HOSTS = 3,
    P_PORT = 4,
    P_RECEIVE_EVENTS = 5,
    P_DEBUG = 6,
    P_PROCESS_API = 7,
};

} // namespace

zeOscReceiver::zeOscReceiver()
    : m_pEventsOutlet(nullptr), m_bDebugIsOn(false), m_ReceiveEvents(0), m_ProcessApi(1)
{
    SetName("oscreceiver");
}

zeOscReceiver::~zeOscReceiver()
{
    // The threads and the requests go before the outlets that the base's
    // destructor deletes.
    m_Requests.Remove();
    CloseListeners();
}

zeConfigDefinition* zeOscReceiver::GetDefinition(zeConfigDefinition* definition)
{
    definition = zeZelvanObject::GetDefinition(definition);
    definition->Add("hosts", ZE_PARAM_TEXT, P_HOSTS, zeValue(zeText0("127.0.0.1"), zeText0("TXT")),
                    "");
    // The fallback for a host entry that gives no port or port 0: with the defaults such an entry
    // listens on 3334.
    definition->Add("port", ZE_PARAM_NUM, P_PORT, zeValue(zeText0("3334"), zeText0("INT")), "");
    definition->Add("receive_events", ZE_PARAM_NUM, P_RECEIVE_EVENTS,
                    zeValue(zeText0("0"), zeText0("INT")), "");
    definition->Add("debug", ZE_PARAM_NUM, P_DEBUG, zeValue(zeText0("0"), zeText0("INT")), "");
    definition->Add("process_zelvan_api", ZE_PARAM_NUM, P_PROCESS_API,
                    zeValue(zeText0("1"), zeText0("INT")), "");
    return definition;
}

// Returns false only when the base fails. A host that cannot be used is logged and skipped, so the
// device may come up with fewer listeners than hosts, or with none.
bool zeOscReceiver::Init()
{
    if (!zeZelvanObject::Init())
        return false;
    // Comes before the search for the EVENTS outlet below, which looks through the connectors made
    // here.
    CreateConnectors();

    static const char* const names[] = {"inlet", "outlet",         "script", "hosts",
                                        "port",  "receive_events", "debug",  "process_zelvan_api"};
    // The bound is the length of names; a parameter added to the array is not registered until
    // this number grows with it.
    for (int i = 0; i < 8; i++)
        m_Config.DefineParamIndex(i, names[i]);

    m_pEventsOutlet = nullptr;
    for (unsigned i = 0; i < m_Outlets.Count(); i++)
    {
        zeOutlet* outlet = m_Outlets.Get(static_cast<int>(i));
        // The loop does not stop at a match: of several outlets labelled EVENTS the last one is
        // kept, and with none the pointer stays null.
        if (outlet != nullptr && outlet->GetConnectorLabelName() == "EVENTS")
            m_pEventsOutlet = outlet;
    }

    // The hosts: a local address and a port each.
    CloseListeners();
    zeParam& hosts = m_Config.GetParam(zeText0("hosts"));
    // Without a "hosts" parameter the count is 0, both loops are passed over and nothing listens.
    const int n = m_Config.GetParamIndex("hosts") >= 0 ? hosts.GetValuesCount() : 0;
    m_Hosts.Init(n, zeText0());
    m_Ports.Init(n, 0);
    for (int i = 0; i < n; i++)
    {
        zeValue& value = hosts.GetValue(i);
        zeText0 host = value.GetSubValue(0).Text();
        // Sub-value 0 is the host and sub-value 1 its port; a missing port reads as 0 and takes
        // the default below.
        int port = value.GetSubValueCount() > 1 ? value.GetSubValue(1).Int() : 0;
        zeLogMessage(zeText0(" OSCRECEIVER hosts: HOST NAME:") + host + " PORT:" + IntToStr(port));
        if (port == 0)
        {
            port = m_Config.Int(zeParamReference(P_PORT));
            zeLogMessage(zeText0(" OSCRECEIVER port 0: trying default port parameter") +
                         " PORT:" + IntToStr(port));
        }
        m_Hosts.Set(i, host);
        m_Ports.Set(i, static_cast<unsigned int>(port));
    }

    for (int i = 0; i < n; i++)
    {
        const zeText0 host = m_Hosts.Get(i);
        const int port = static_cast<int>(m_Ports.Get(i));
        const zeText0 where = host + " PORT:" + IntToStr(port);
        unsigned long address = 0;
        // Tested after the default was filled in, so a "port" parameter of 0 ends here too, as
        // does 70000.
        if (port < 1 || port > 65535)
        {
            zeLogError(zeText0("OSCRECEIVER bad UDP port:") + where);
            continue;
        }
        if (!zeOscResolveHost(host, address))
        {
            zeLogError(zeText0("OSCRECEIVER unknown local address:") + where);
            continue;
        }

        // The socket listens on the address when it is one of this
        // machine's; a project may name its peer there instead, and then the
        // loopback address stands in for it.
        zeOscReceiveSocket* socket = new zeOscReceiveSocket();
        zeText0 reason;
        bool notLocal = false;
        bool bound = socket->Bind(address, port, reason, &notLocal);
        // Only an address that is not this machine's gets a second try. Any other failure, such as
        // a port already in use, goes straight to the error with its reason.
        if (!bound && notLocal)
        {
            const unsigned long loopback = 0x7F000001UL;
            zeLogWarning(zeText0("OSCRECEIVER not a local address:") + where + ", listening on " +
                         zeOscAddressText(loopback) + " instead");
            address = loopback;
            bound = socket->Bind(address, port, reason);
        }
        if (!bound)
        {
            zeLogError(zeText0("could not bind to UDP port ") + IntToStr(port) + " on " +
                       zeOscAddressText(address) + ": " + reason);
            // No listener has the socket yet, so it is deleted here before the next host is tried.
            delete socket;
            continue;
        }
        // A burst waits in the system's buffer while the receive thread is
        // busy: one smaller than asked holds fewer.
        if (socket->ReceiveBufferBytes() < zeOscReceiveSocket::ReceiveBuffer)
            zeLogWarning(zeText0("OSCRECEIVER receive buffer of ") +
                         IntToStr(static_cast<long>(socket->ReceiveBufferBytes() / 1024)) +
                         " KB at " + where + ", less than the " +
                         IntToStr(static_cast<long>(zeOscReceiveSocket::ReceiveBuffer / 1024)) +
                         " KB asked (the system's limit, net.core.rmem_max): a burst larger "
                         "than it holds loses datagrams");
        if (!socket->CountsKernelDrops())
            zeLogWarning(
                zeText0("OSCRECEIVER the system does not tell the datagrams it drops at ") + where);
        zeOscPacketListener* listener = new zeOscPacketListener();
        listener->SetWhere(zeOscAddressText(address) + ":" + IntToStr(port));
        zeLogMessage(zeText0("OscReceiver listening to OSC messages on UDP port ") +
                     IntToStr(port) + " at " + zeOscAddressText(address));
        // The socket and the name are set before CreateThread, so the thread starts with both in
        // place.
        listener->Set(socket);
        // Added before the thread is started, so CloseListeners also deletes a listener whose
        // thread did not start.
        m_OscPacketListeners.Add(listener);
        zeLogMessage("Running listener...");
        if (listener->CreateThread())
            zeLogMessage(zeText0(" OSCRECEIVER OK: HOST NAME:") + where);
        else
            zeLogError(zeText0("OSCRECEIVER:") + where);
    }
    return true;
}

void zeOscReceiver::CloseListeners()
{
    for (unsigned i = 0; i < m_OscPacketListeners.Count(); i++)
        delete m_OscPacketListeners.Get(static_cast<int>(i));
    // The pointers are dangling after the loop; emptying the list lets Init, Finish and the
    // destructor each call this without deleting twice.
    m_OscPacketListeners.Empty();
}

bool zeOscReceiver::Finish()
{
    const int removed = m_Requests.Remove();
    if (removed > 0)
        zeLogWarning(zeText0("zeOscReceiver::Finish > ") + GetLabelName() + " at the end: " +
                     IntToStr(removed) + " request(s) the console had not taken yet were not run");
    CloseListeners();
    m_pEventsOutlet = nullptr;
    return zeZelvanObject::Finish();
}

bool zeOscReceiver::SetState(const zeZobState& state)
{
    // Taken before the base changes the state, so that only a step from active to inactive clears
    // the requests, not a repeated deactivation.
    const bool was = Activated();
    const bool result = zeIODevice::SetState(state);
    // A deactivated device gets no Update: its requests do not stay on the
    // list for the console to run once it is off. (Deactivate comes here
    // too.)
    if (was && !Activated())
    {
        const int removed = m_Requests.Remove();
        if (removed > 0)
            zeLogWarning(zeText0("zeOscReceiver::SetState > ") + GetLabelName() +
                         " deactivated: " + IntToStr(removed) +
                         " request(s) the console had not taken yet were not run");
    }
    return result;
}

// Called every frame, so these three switches take effect at the next Update. The hosts and the
// default port are read in Init only.
void zeOscReceiver::UpdateParameters()
{
    m_ReceiveEvents = m_Config.Int(zeParamReference(P_RECEIVE_EVENTS));
    m_bDebugIsOn = m_Config.Int(zeParamReference(P_DEBUG)) != 0;
    m_ProcessApi = m_Config.Int(zeParamReference(P_PROCESS_API));
}

void zeOscReceiver::Update(zeEventList* events)
{
    UpdateParameters();
    // The listeners hand on their requests once the console has taken
    // those posted before.
    m_Requests.Refresh();

    for (unsigned i = 0; i < m_Outlets.Count(); i++)
    {
        zeOutlet* outlet = m_Outlets.Get(static_cast<int>(i));
        if (outlet == nullptr)
            continue;
        // Last frame's messages are removed before the listeners are given the outlets below;
        // otherwise they would stand there again beside the new ones.
        outlet->GetMessages().Empty();
        outlet->Update(false);
    }

    const int id = GetZobDefinition().GetZelvanId();
    for (unsigned i = 0; i < m_OscPacketListeners.Count(); i++)
    {
        zeOscPacketListener* listener = m_OscPacketListeners.Get(static_cast<int>(i));
        if (listener != nullptr)
            listener->Update(&m_Outlets, m_bDebugIsOn, events, m_ProcessApi, id,
                             m_ReceiveEvents != 0, &m_Requests);
    }

    // The base comes last, once the listeners have had the outlets and the event list.
    zeZelvanObject::Update(events);
}

// This and the four methods below are fixed answers that ignore their arguments: the getters
// return -1, SetStatus returns true but stores nothing, and SendEvent does nothing.
signed char zeOscReceiver::GetStatus(int)
{
    return -1;
}

int zeOscReceiver::GetValue(int)
{
    return -1;
}

bool zeOscReceiver::SetStatus(int, signed char)
{
    return true;
}

int zeOscReceiver::GetCode(zeText0)
{
    return -1;
}

void zeOscReceiver::SendEvent(int) {}

ZE_PLUGIN_FACTORY(IODevice, zeOscReceiver)
