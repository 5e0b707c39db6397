// The listener's socket, thread and outlet bindings; the door and the
// hand-over are in zeOscListenerDoor.cpp, the decoding in
// zeOscListenerDecode.cpp, the frame side in zeOscListenerFrame.cpp.
#include "zeOscPacketListener.h"

#include "objects/zeConnector.h"

namespace
{

const char* const s_BindingLabels[zeOscPacketListener::BindingCount] = {
    "BEATFREQ",     "BEATVAL",        "BEATHIGHFREQ",  "BEATHIGHVAL",   "BEATLOWFREQ",
    "BEATLOWVAL",   "BEATMEDIUMFREQ", "BEATMEDIUMVAL", "BLINK",         "EYEBROW",
    "FURROW",       "HORIEYE",        "VERTIEYE",      "EVENTS",        "DATAMESSAGES",
    "NOTE",         "NOTEVEL",        "ACCELERATIONX", "ACCELERATIONY", "ACCELERATIONZ",
    "ORIENTATIONX", "ORIENTATIONY",   "ORIENTATIONZ",  "MAGNETOX",      "MAGNETOY",
    "MAGNETOZ",     "COMPASS",        "ANDIAMOX",      "ANDIAMOY",      "EMGCH1",
    "EMGCH2",       "EMGCH3",         "EMGCH4"};

} // namespace

const char* zeOscPacketListener::BindingLabel(int binding)
{
    return binding >= 0 && binding < BindingCount ? s_BindingLabels[binding] : "";
}

zeOscPacketListener::zeOscPacketListener()
    : m_pSocket(nullptr), m_bStopping(false), m_HeldBytes(0), m_HeldRequestBytes(0),
      m_PendingLogBytes(0), m_Queued(0), m_DoorBytes(0), m_bDebug(false), m_bReceiveEvents(false),
      m_Next(0), m_NextDatagram(0), m_NextInDatagram(0), m_DrainingRetained(0),
      m_DrainingRequests(0), m_PublishedBytes(0), m_Credit(HandOnBurst), m_bCreditAt(false),
      m_KeptBytes(0), m_PostedBytes(0), m_RefusedEvents(0)
{
    for (zeOutlet*& binding : m_Bindings)
        binding = nullptr;
}

zeOscPacketListener::~zeOscPacketListener()
{
    Stop();
}

// ---- Socket and thread ---------------------------------------------------------------

void zeOscPacketListener::Set(zeOscReceiveSocket* socket)
{
    zeLogMessage("Set listener");
    m_pSocket = socket;
}

int zeOscPacketListener::ThreadUserFunction()
{
    // Nothing here writes to the process's log: this thread stays clear of
    // the process-wide lock and of the log's own state. Stop's break is kept
    // by the socket, so one that comes before the loop still ends it.
    if (m_pSocket != nullptr && !m_bStopping)
        m_pSocket->Run(this);
    return 0;
}

void zeOscPacketListener::Stop()
{
    m_bStopping = true;
    if (m_pSocket != nullptr)
        m_pSocket->Break();
    if (ThreadExists())
        KillThread();

    // What is left: the requests kept for the console, the messages the
    // frames have not handled, and the drops not told yet.
    zeOscListenerCounts counts;
    size_t messages = 0;
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        counts = m_Counts;
        messages = m_Queue.messages + m_Draining.messages - m_Next;
        m_Queue.Clear();
        m_Draining.Clear();
        m_Next = 0;
        m_NextDatagram = 0;
        m_NextInDatagram = 0;
        m_DrainingRetained = 0;
        m_DrainingRequests = 0;
        m_HeldBytes = 0;
        m_DoorBytes = 0;
        m_HeldRequestBytes = 0;
    }
    // The receive thread has ended.
    m_Decoding = Datagram();
    if (m_pSocket != nullptr)
        counts.system = m_pSocket->KernelDrops();
    const size_t kept = m_Kept.size();
    for (zeDatas* request : m_Kept)
        delete request;
    m_Kept.clear();
    m_KeptBytes = 0;
    m_PostedBytes = 0;
    if (kept > 0 || messages > 0)
        zeLogWarning(zeText0("zeOscPacketListener::Stop > ") + m_Where +
                     " at the end: " + IntToStr(static_cast<long>(kept)) +
                     " request(s) not handed on to the console and " +
                     IntToStr(static_cast<long>(messages)) + " message(s) not handled");
    Report(counts, true);
    delete m_pSocket;
    m_pSocket = nullptr;
}

// ---- Outlet bindings -------------------------------------------------------------------

void zeOscPacketListener::Init(zeOutlets* outlets)
{
    if (outlets == nullptr)
        return;
    for (unsigned i = 0; i < outlets->Count(); i++)
    {
        zeOutlet* outlet = outlets->Get(static_cast<int>(i));
        if (outlet == nullptr)
            continue;
        const zeText0& label = outlet->GetConnectorLabelName();
        for (int b = 0; b < BindingCount; b++)
            if (label == s_BindingLabels[b])
                m_Bindings[b] = outlet;
    }
}

int zeOscPacketListener::GetOutletIndex(zeOutlets* outlets, const zeText0& label) const
{
    if (outlets == nullptr)
        return -1;
    for (unsigned i = 0; i < outlets->Count(); i++)
    {
        zeOutlet* outlet = outlets->Get(static_cast<int>(i));
        if (outlet != nullptr && outlet->GetConnectorLabelName() == label)
            return static_cast<int>(i);
    }
    return -1;
}

zeOutlet* zeOscPacketListener::GetBinding(int binding) const
{
    return binding >= 0 && binding < BindingCount ? m_Bindings[binding] : nullptr;
}
