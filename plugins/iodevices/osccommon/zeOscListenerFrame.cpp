// The frame side (frame thread): the queue taken and handed on, for the
// frame's share of time, into outlet data, events and requests; the
// warnings of what was dropped.
//
// The frame thread takes the whole queue in Update once it has handed on the
// one taken before (the receive thread fills a fresh one meanwhile) and
// turns its messages, in arrival order, into outlet data, events and
// remote-control requests, for a share of the frame's time as the console
// runs requests: a quarter of the time the frames take besides it, saved up
// to HandOnBurst while little comes, so that a show's burst or stream lands
// in its frame; however slow the machine, a frame hands on HandOnAtLeast
// messages of what waits. What the share leaves waits, in order, for the
// next frames.
// Data and events take effect in the frame that hands them on. Requests
// ("/zelvan", most of them for the console) are kept, in order, and handed
// on to the console as one batch when it has taken the batch before
// (zeOscRequests::Accepting): the console runs them in its time share, and
// those that wait meanwhile wait here, within the bound.
#include "zeOscPacketListener.h"

#include <algorithm>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "zeOscRequests.h"

namespace
{

// Numbers and texts: what outside input may put into an outlet.
bool IsPlainDatum(const zeData& datum)
{
    switch (datum.Type())
    {
        case ZE_DATA_NUMBER:
        case ZE_DATA_NUMBER_CHAR:
        case ZE_DATA_NUMBER_INT:
        case ZE_DATA_NUMBER_LONG:
        case ZE_DATA_NUMBER_DOUBLE:
        case ZE_DATA_NUMBER_FLOAT:
        case ZE_DATA_TEXT:
            return true;
        default:
            return false;
    }
}

// A datum as text (zeData::ToText), without a copy when it holds its text.
const zeText0& AsText(const zeData& datum, zeText0& number)
{
    switch (datum.Type())
    {
        case ZE_DATA_TEXT:
        case ZE_DATA_POINTER:
        case ZE_DATA_UNDEFINED:
            return datum.TextRef();
        default:
            number = datum.ToText();
            return number;
    }
}
void WriteDouble(zeOutlet* outlet, double value)
{
    if (outlet == nullptr)
        return;
    zeData* data = outlet->GetData();
    if (data == nullptr)
        return;
    data->SetDouble(value);
    outlet->Update(true);
}

void WriteInt(zeOutlet* outlet, int value)
{
    if (outlet == nullptr)
        return;
    zeData* data = outlet->GetData();
    if (data == nullptr)
        return;
    data->SetInt(value);
    outlet->Update(true);
}

// Puts a datum that arrived from the network into an outlet, type included;
// only numbers and texts are taken.
bool WriteDatum(zeOutlet* outlet, const zeData& value)
{
    if (outlet == nullptr || !IsPlainDatum(value))
        return false;
    zeData* data = outlet->GetData();
    if (data == nullptr)
        return false;
    *data = value;
    outlet->Update(true);
    return true;
}

} // namespace
size_t zeOscPacketListener::Pending() const
{
    std::lock_guard<std::mutex> hold(m_QueueMutex);
    return m_Queue.messages + m_Draining.messages - m_Next;
}

void zeOscPacketListener::Hold()
{
    m_HeldRequestBytes = m_DrainingRequests + m_KeptBytes + m_PostedBytes;
    m_HeldBytes =
        m_Draining.Storage() + m_DrainingRetained + m_PublishedBytes + m_KeptBytes + m_PostedBytes;
    m_DoorBytes.store(m_Queue.Bytes() + m_HeldBytes, std::memory_order_release);
}

int zeOscPacketListener::Update(zeOutlets* outlets, bool debug, zeEventList* events, int api,
                                int objectId, bool receiveEvents, zeOscRequests* requests)
{
    using Clock = std::chrono::steady_clock;
    // All the frame spends here counts in its share.
    auto start = Clock::now();
    m_bDebug = debug;
    m_bReceiveEvents = receiveEvents;
    if (m_Bindings[EVENTS] == nullptr)
        Init(outlets);

    // Once the queue taken before is handed on, the whole queue changes
    // hands: the receive thread goes on in the storage drained. What the
    // messages published last frame take counts until they are written over.
    std::vector<zeText0> log;
    zeOscListenerCounts counts;
    size_t queuedRequests = 0;
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        // The queue drained (its spares trimmed at the end of the frame
        // that drained it) goes to the receive thread: what changes hands
        // here is only moved.
        if (m_Next >= m_Draining.messages)
        {
            m_Draining.Swap(m_Queue);
            m_Next = 0;
            m_NextDatagram = 0;
            m_NextInDatagram = 0;
            m_DrainingRetained = m_Draining.retained;
            m_DrainingRequests = m_Draining.requestBytes;
            Hold();
        }
        queuedRequests = m_Queue.requestBytes;
        log.swap(m_PendingLog);
        m_PendingLogBytes = 0;
        counts = m_Counts;
    }
    if (m_pSocket != nullptr)
        counts.system = m_pSocket->KernelDrops();
    // Those handed on before have all been taken.
    if (requests != nullptr && requests->Accepting())
        m_PostedBytes = 0;

    for (const zeText0& line : log)
        zeLogMessage(line);
    Report(counts);

    // The share saved since the last frame, up to the burst; in debt, the
    // frame hands on no more than HandOnAtLeast.
    if (m_bCreditAt)
        m_Credit += (start - m_CreditAt) / HandOnShare;
    m_Credit = std::min<Clock::duration>(m_Credit, HandOnBurst);
    m_bCreditAt = true;

    // Each message is built where it is kept: in the DATAMESSAGES outlet's
    // list (the last frame's messages written over), or else in one message
    // written over by the next. The clock is read every few messages.
    static const size_t Step = 32;
    const size_t count = m_Draining.messages;
    zeOutlet* all = m_Bindings[DATAMESSAGES];
    zeDataMessages* list = all != nullptr ? &all->GetMessages() : nullptr;
    const unsigned listed = list != nullptr ? list->Count() : 0;
    size_t published = 0;
    int handled = 0;
    while (m_Next < count && (m_Credit > Clock::duration::zero() || handled < HandOnAtLeast))
    {
        const size_t end = std::min(count, m_Next + Step);
        for (; m_Next < end; m_Next++, handled++)
        {
            // Every datagram queued holds a message at least.
            const Datagram& datagram = m_Draining.datagrams[m_NextDatagram];
            const Waiting& queued = datagram.messages[m_NextInDatagram];
            if (++m_NextInDatagram >= datagram.messages.size())
            {
                m_NextDatagram++;
                m_NextInDatagram = 0;
            }
            if (list != nullptr && static_cast<unsigned>(handled) >= list->Count())
                list->Add(zeDatas());
            zeDatas& message = list != nullptr ? list->GetRef(handled) : m_Message;
            BuildMessage(queued, datagram.arguments.data() + queued.firstArgument,
                         datagram.bytes.data() + queued.base, message, nullptr);
            m_DrainingRetained -= queued.bytes;
            if (queued.request)
                m_DrainingRequests -= queued.bytes;
            if (list != nullptr)
                published += queued.bytes;
            if (!Route(message, outlets, debug, events, api, objectId, receiveEvents, requests))
                continue;
            // A request the door took for an event (events were switched off
            // since) has room only when the requests leave it some.
            const size_t bytes = RetainedBytes(*m_Kept.back());
            if (!queued.request &&
                queuedRequests + m_DrainingRequests + m_KeptBytes + m_PostedBytes + bytes >
                    QueueRequestBytes)
            {
                delete m_Kept.back();
                m_Kept.pop_back();
                std::lock_guard<std::mutex> hold(m_QueueMutex);
                m_Counts.droppedRequests++;
                m_Counts.droppedRequestMessages++;
                continue;
            }
            m_KeptBytes += bytes;
        }
        const auto now = Clock::now();
        // Handing on never costs nothing: the loop ends however fine the
        // clock.
        m_Credit -= std::max<Clock::duration>(now - start, Clock::duration(1));
        start = now;
    }
    const bool drained = m_Next >= count;

    // The list holds this frame's messages only; storage left by a busier
    // frame is given back.
    if (list != nullptr && listed > static_cast<unsigned>(handled))
    {
        if (handled == 0)
            list->Empty();
        else if (list->Count() > 2 * static_cast<unsigned>(handled))
            list->Copy(*list, 0, handled - 1);
        else
            while (list->Count() > static_cast<unsigned>(handled))
                list->Remove(static_cast<int>(list->Count()) - 1);
    }
    if (all != nullptr)
    {
        zeData* data = all->GetData();
        if (all->GetType() == ZE_DATA_MESSAGES && data != nullptr)
        {
            data->SetMessages(list);
            all->Update(true);
        }
    }

    // The requests go to the console as one batch once it has taken the one
    // before; until then they wait here, in order.
    if (!m_Kept.empty() && requests != nullptr && events != nullptr && requests->Accepting())
    {
        for (zeDatas* request : m_Kept)
            requests->Post(events, objectId, request);
        m_Kept.clear();
        m_PostedBytes = m_KeptBytes;
        m_KeptBytes = 0;
    }
    // A queue handed on counts no more from now, not from the next frame:
    // its datagrams become spares, which go back to the receive thread with
    // the queue when the next one changes hands (it decodes the next
    // datagrams into their storage); beyond what a busy frame needs, their
    // storage is given back here, outside the lock.
    if (drained)
    {
        m_Draining.Forget();
        m_Draining.Trim(KeptBytes);
        m_Next = 0;
        m_NextDatagram = 0;
        m_NextInDatagram = 0;
    }
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        m_PublishedBytes = published;
        Hold();
    }
    // Only a backlog pays the debt. The time spent here is no time for the
    // share to grow; a frame that handed on nothing spent none of it.
    const auto now = Clock::now();
    if (handled > 0)
        m_Credit -= now - start;
    m_Credit = drained ? std::max(m_Credit, Clock::duration::zero())
                       : std::max<Clock::duration>(m_Credit, -Clock::duration(MaxHandOnDebt));
    m_CreditAt = now;
    return handled;
}

void zeOscPacketListener::Report(const zeOscListenerCounts& counts, bool now)
{
    const long malformed = counts.malformed - m_Reported.malformed;
    const long dropped = counts.dropped - m_Reported.dropped;
    const long droppedMessages = counts.droppedMessages - m_Reported.droppedMessages;
    const long droppedRequests = counts.droppedRequests - m_Reported.droppedRequests;
    const long droppedRequestMessages =
        counts.droppedRequestMessages - m_Reported.droppedRequestMessages;
    const long system = counts.system - m_Reported.system;
    const long unlogged = counts.unlogged - m_Reported.unlogged;
    if (malformed <= 0 && dropped <= 0 && droppedRequests <= 0 && system <= 0 && unlogged <= 0)
        return;
    // At most once a second: what came since is told with the next.
    if (!m_ReportGate.Due(now))
        return;
    m_Reported = counts;

    // The last report, at the end, tells all that was not told yet.
    const zeText0 who = now ? zeText0("zeOscPacketListener::Stop > ") + m_Where + " at the end:"
                            : zeText0("zeOscPacketListener::Update > ") + m_Where;
    if (malformed > 0)
        zeLogWarning(who + " dropped " + IntToStr(malformed) +
                     " datagram(s) that are no valid OSC packet");
    // A bound in MB when it is whole MB, else in KB.
    const auto bound = [](size_t bytes)
    {
        return bytes % (1 << 20) == 0 ? IntToStr(static_cast<long>(bytes >> 20)) + " MB"
                                      : IntToStr(static_cast<long>(bytes >> 10)) + " KB";
    };
    if (dropped > 0)
        zeLogWarning(who + " dropped " + IntToStr(dropped) + " datagram(s) with " +
                     IntToStr(droppedMessages) +
                     " message(s): the messages and requests waiting held their bound of " +
                     bound(QueueBytes));
    if (droppedRequests > 0)
        zeLogWarning(who + " dropped " + IntToStr(droppedRequests) + " datagram(s) with " +
                     IntToStr(droppedRequestMessages) +
                     " message(s): the requests waiting for the console held their bound of " +
                     bound(QueueRequestBytes));
    if (system > 0)
        zeLogWarning(who + " the system dropped " + IntToStr(system) +
                     " datagram(s) before they were read: the socket's receive buffer of " +
                     IntToStr(static_cast<long>(
                         m_pSocket != nullptr ? m_pSocket->ReceiveBufferBytes() / 1024 : 0)) +
                     " KB was full");
    if (unlogged > 0)
        zeLogWarning(who + " left " + IntToStr(unlogged) +
                     " debug line(s) unwritten: too many waited");
}

bool zeOscPacketListener::Route(const zeDatas& message, zeOutlets* outlets, bool debug,
                                zeEventList* events, int api, int objectId, bool receiveEvents,
                                zeOscRequests* requests)
{
    const int count = static_cast<int>(message.Count());
    static const zeText0 none;
    const zeText0& kind = count > 0 ? message[0].TextRef() : none;
    // Datum 1 as text: the command word, "EVENT" or "opencv".
    zeText0 number;
    const zeText0& first = count > 1 ? AsText(message[1], number) : none;
    // An event message is not taken as a request as well.
    bool event = false;

    if (debug && count > 0)
    {
        zeText0 line = zeText0(" > Message:") + kind + " Arguments:" + IntToStr(count - 1) + " > ";
        for (int i = 1; i < count; i++)
            line += zeText0(" Arg ") + IntToStr(i) + ": " + DatumText(message[i]);
        zeLogPush(line);
    }

    // Beat and position pairs.
    if (count > 1)
    {
        struct Pair
        {
            const char* kind;
            Binding first;
            Binding second;
            const char* text;
            const char* between;
        };
        static const Pair pairs[] = {
            {"BEAT", BEATFREQ, BEATVAL, " > Message Beat Freq: ", " Val:"},
            {"BEATHIGH", BEATHIGHFREQ, BEATHIGHVAL, " > Message Beat High Freq: ", " Val:"},
            {"BEATMEDIUM", BEATMEDIUMFREQ, BEATMEDIUMVAL, " > Message Beat Medium Freq: ", " Val:"},
            {"BEATLOW", BEATLOWFREQ, BEATLOWVAL, " > Message Beat Low Freq: ", " Val:"},
            {"ANDIAMO", ANDIAMOX, ANDIAMOY, " > Message Andiamo X,Y, Cx: ", ", Cy: "},
        };
        for (const Pair& pair : pairs)
        {
            if (kind != pair.kind)
                continue;
            const double first = message[1].Double();
            const double second = message[2].Double();
            WriteDouble(m_Bindings[pair.first], first);
            WriteDouble(m_Bindings[pair.second], second);
            if (debug)
                zeLogPush(zeText0(pair.text) + FloatToStr(first) + pair.between +
                          FloatToStr(second));
        }
    }

    // Events and motion sensors.
    if (kind == "ZELVAN" && count > 7 && receiveEvents)
    {
        if (first == "EVENT")
        {
            event = true;
            const int device = message[2].Int();
            const int code = message[3].Int();
            const int v0 = message[4].Int();
            const int v1 = message[5].Int();
            const int v2 = message[6].Int();
            const int v3 = message[7].Int();
            if (debug)
                zeLogMessage(zeText0("Receiving events: ") + " did:" + IntToStr(device) + " cid:" +
                             IntToStr(code) + " val0:" + IntToStr(v0) + " val1:" + IntToStr(v1) +
                             " val2:" + IntToStr(v2) + " val3:" + IntToStr(v3));
            if (events != nullptr)
            {
                // Outside input never speaks for the console, and the plain
                // form of Add refuses the message and request tags.
                if (device == ZE_IODEVICE_CONSOLE ||
                    !events->Add(device, code, v0, v1, v2, v3, nullptr))
                {
                    m_RefusedEvents++;
                    zeLogWarning(zeText0("zeOscPacketListener::Update > refused an EVENT "
                                         "message posing as the console or a message: did:") +
                                 IntToStr(device) + " cid:" + IntToStr(code) +
                                 " val3:" + IntToStr(v3));
                }
            }
        }
    }
    else if (kind == "ORIENTATION" || kind == "ACCELERATION" || kind == "MAGNETO")
    {
        const Binding first = kind == "ORIENTATION"    ? ORIENTATIONX
                              : kind == "ACCELERATION" ? ACCELERATIONX
                                                       : MAGNETOX;
        zeOutlet* x = m_Bindings[first];
        zeOutlet* y = m_Bindings[first + 1];
        zeOutlet* z = m_Bindings[first + 2];
        if (count > 3 && x != nullptr && y != nullptr && z != nullptr)
        {
            WriteDouble(x, message[1].Double());
            WriteDouble(y, message[2].Double());
            WriteDouble(z, message[3].Double());
        }
    }
    else if (kind == "COMPASS" && count > 1)
        WriteDouble(m_Bindings[COMPASS], message[1].Double());

    // The remote-control address.
    if (!event && kind == "ZELVAN")
    {
        static const char who[] = "zeOscReceiver::zeOscPacketListener::Update > ";
        if (debug)
            zeLogMessage(zeText0(who) + " ZELVAN COMMAND received Count:" + IntToStr(count));
        int p = 1;
        zeText0 second;
        const zeText0* word = &first;
        if (debug)
            zeLogMessage(zeText0(who) + " ZELVAN COMMAND next code is:" + *word);
        if (*word == "ZELVAN")
        {
            p = 2;
            word = &AsText(message[2], second);
        }
        if (*word == "DATA")
        {
            static const zeData none;
            const zeData& label = p + 1 < count ? message[p + 1] : none;
            const zeData& value = p + 2 < count ? message[p + 2] : none;
            if (debug)
            {
                zeLogMessage(zeText0(who) + " its DATA, checking outlets for next text (label)");
                zeLogMessage(zeText0(who) + " Label:" + label.ToText() +
                             " Val:" + DatumText(value) + " Type:" + value.TypeToText());
            }
            if (outlets != nullptr)
            {
                const int index = GetOutletIndex(outlets, label.ToText());
                zeOutlet* outlet = index >= 0 ? outlets->Get(index) : nullptr;
                if (outlet != nullptr)
                {
                    if (debug)
                        zeLogMessage(
                            zeText0("zeOscReceiver::zeOscPacketListener::Update Outlet > ") +
                            label.ToText());
                    if (!WriteDatum(outlet, value) && debug)
                        zeLogWarning(
                            zeText0("zeOscReceiver::zeOscPacketListener::Update Outlet > ") +
                            label.ToText() + " takes numbers and texts only, not " +
                            value.TypeToText());
                }
                else if (debug)
                    zeLogError(zeText0("zeOscReceiver::zeOscPacketListener::Update Outlet > Label "
                                       "Not Found. ") +
                               label.ToText());
            }
        }
        else if (api != 0 && events != nullptr && requests != nullptr)
        {
            // Kept in order for the console (Update hands them on).
            (void)objectId;
            zeDatas* payload = new zeDatas(count > 1 ? count - 1 : 0);
            for (int i = 1; i < count; i++)
                payload->GetRef(i - 1) = message[i];
            m_Kept.push_back(payload);
            return true;
        }
    }

    // Facial expressions.
    if (kind == "EXP")
    {
        const zeText0& name = first;
        const double value = message[2].Double();
        static const Binding expressions[] = {BLINK, EYEBROW, FURROW, HORIEYE, VERTIEYE};
        for (Binding b : expressions)
            if (name == BindingLabel(b))
                WriteDouble(m_Bindings[b], value);
        if (debug)
            zeLogMessage(zeText0(" > Message EXP Value: ") + name + " Val:" + FloatToStr(value));
    }

    // Label/value lists.
    if (count > 2 && first == "opencv")
    {
        if (debug)
            zeLogPush(" > OscReceiver > OPENCV Received");
        for (int i = 2; i + 1 < count; i += 2)
        {
            const zeText0 label = message[i].ToText();
            const int index = GetOutletIndex(outlets, label);
            zeOutlet* outlet = index >= 0 ? outlets->Get(index) : nullptr;
            if (outlet != nullptr)
            {
                WriteDatum(outlet, message[i + 1]);
                if (debug)
                    zeLogPush(zeText0("OscReceiver  > OPENCV, outlet for:") + label +
                              " outletValue:" + DatumText(message[i + 1]));
            }
            else if (debug)
                zeLogPush(zeText0("OscReceiver > OPENCV, no outlet for:") + label);
        }
    }

    // Notes.
    if ((kind == "note" || kind == "NOTE") && count > 3 && m_Bindings[NOTE] != nullptr &&
        m_Bindings[NOTEVEL] != nullptr)
    {
        WriteInt(m_Bindings[NOTE], message[1].Int());
        WriteInt(m_Bindings[NOTEVEL], message[3].Int());
    }

    // Muscle sensors.
    if (count > 1)
    {
        static const Binding channels[] = {EMGCH1, EMGCH2, EMGCH3, EMGCH4};
        static const char* const texts[] = {" > Message Emg Ch1: ", " > Message Emg Ch2: ",
                                            " > Message Emg Ch3: ", " > Message Emg Ch4: "};
        for (int c = 0; c < 4; c++)
        {
            if (kind != BindingLabel(channels[c]))
                continue;
            const double value = message[1].Double();
            WriteDouble(m_Bindings[channels[c]], value);
            if (debug)
                zeLogPush(zeText0(texts[c]) + " Val:" + FloatToStr(value));
        }
    }
    return false;
}
