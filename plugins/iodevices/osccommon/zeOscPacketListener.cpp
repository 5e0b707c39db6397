#include "zeOscPacketListener.h"

#include <cstring>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "zeOscRequests.h"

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

// The kind of a message by its whole address; the facial expressions also
// name their expression.
struct zeOscAddressRow
{
    const char* address;
    const char* kind;
    const char* expression;
};

const zeOscAddressRow s_Addresses[] = {
    {"/1/xy", "POSITION", nullptr},
    {"/touch", "POSITION", nullptr},
    {"/emg/emg/ch1", "EMGCH1", nullptr},
    {"/emg/emg/ch2", "EMGCH2", nullptr},
    {"/emg/emg/ch3", "EMGCH3", nullptr},
    {"/emg/emg/ch4", "EMGCH4", nullptr},
    {"/spec", "SPEC", nullptr},
    {"/gyrosc/comp", "COMPASS", nullptr},
    {"/mag", "MAGNETO", nullptr},
    {"/gyrosc/mag", "MAGNETO", nullptr},
    {"/ori", "ORIENTATION", nullptr},
    {"/gir", "ORIENTATION", nullptr},
    {"/gyrosc/gyro", "ORIENTATION", nullptr},
    {"/acc", "ACCELERATION", nullptr},
    {"/gyrosc/accel", "ACCELERATION", nullptr},
    {"/accxyz", "ACCELERATION", nullptr},
    {"/beat", "BEAT", nullptr},
    {"/beathigh", "BEATHIGH", nullptr},
    {"/beatmedium", "BEATMEDIUM", nullptr},
    {"/beatlow", "BEATLOW", nullptr},
    {"/andiamo", "ANDIAMO", nullptr},
    {"/opencv", "OPENCV", nullptr},
    {"/EXP/BLINK", "EXP", "BLINK"},
    {"/EXP/HORIEYE", "EXP", "HORIEYE"},
    {"/EXP/VERTIEYE", "EXP", "VERTIEYE"},
    {"/EXP/EYEBROW", "EXP", "EYEBROW"},
    {"/EXP/FURROW", "EXP", "FURROW"},
};

// The remote-control address: every address that begins so.
const char s_ApiAddress[] = "/zelvan";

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

// A number datum of the type, without a text (the constructors' form; the
// number setters would also format the text).
template <typename Field, typename Value>
void SetNumber(zeData& datum, zeDataType type, Field zeNumber::*field, Value value)
{
    zeNumber number;
    number.l = 0;
    number.*field = static_cast<Field>(value);
    datum.SetNumber(number);
    datum.SetType(type);
    datum.SetSize(0);
}

// A text datum over whatever the datum held before: no number or size of its
// last use stays (clearing the pointer clears the whole number). A text that
// is already there (the kind, a command word sent again) is kept as it is.
void SetTextDatum(zeData& datum, const char* text)
{
    datum.SetPointer(nullptr, 0);
    if (datum.Type() == ZE_DATA_TEXT && datum.TextRef() == text)
        return;
    datum.SetText(zeText0(text));
}

// A datum as a debug text: a blob by its size, not its bytes.
zeText0 DatumText(const zeData& datum)
{
    if (datum.Type() == ZE_DATA_POINTER && datum.Pointer() == nullptr)
        return zeText0("blob of ") + IntToStr(static_cast<int>(datum.Size())) + " bytes";
    return datum.ToText();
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

const char* zeOscPacketListener::BindingLabel(int binding)
{
    return binding >= 0 && binding < BindingCount ? s_BindingLabels[binding] : "";
}

zeOscPacketListener::zeOscPacketListener()
    : m_pSocket(nullptr), m_bStopping(false), m_Depth(0), m_Queued(0), m_bDebug(false),
      m_RefusedEvents(0)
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

// ---- Receive thread: decoding ------------------------------------------------------------

void zeOscPacketListener::DecodeMessage(const osc::ReceivedMessage& m, zeDatas& message,
                                        std::vector<zeText0>* debug)
{
    const char* address = m.AddressPattern();
    if (debug != nullptr)
        debug->push_back(zeText0(address));

    const zeOscAddressRow* row = nullptr;
    for (const zeOscAddressRow& r : s_Addresses)
        if (std::strcmp(address, r.address) == 0)
        {
            row = &r;
            break;
        }

    const unsigned kinds = row != nullptr && row->expression != nullptr ? 2 : 1;
    const int count = static_cast<int>(kinds + m.ArgumentCount());
    // A message written over keeps its data, each of which is then written
    // whole below.
    if (static_cast<int>(message.Count()) != count)
        message = zeDatas(count);
    if (row != nullptr)
    {
        SetTextDatum(message.GetRef(0), row->kind);
        if (row->expression != nullptr)
        {
            if (debug != nullptr)
                debug->push_back(zeText0(" ============") + address);
            SetTextDatum(message.GetRef(1), row->expression);
        }
    }
    else if (std::strncmp(address, s_ApiAddress, sizeof(s_ApiAddress) - 1) == 0)
        SetTextDatum(message.GetRef(0), "ZELVAN");
    else
        SetTextDatum(message.GetRef(0), address);

    int i = static_cast<int>(kinds);
    for (osc::ReceivedMessage::const_iterator arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd();
         ++arg, ++i)
    {
        zeData& datum = message.GetRef(i);
        switch (arg->TypeTag())
        {
            case osc::TRUE_TYPE_TAG:
            case osc::INFINITUM_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i, 1);
                break;
            case osc::FALSE_TYPE_TAG:
            case osc::NIL_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i, 0);
                break;
            case osc::INT32_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i, arg->AsInt32Unchecked());
                break;
            case osc::CHAR_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_CHAR, &zeNumber::c, arg->AsCharUnchecked());
                break;
            case osc::RGBA_COLOR_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i,
                          static_cast<int32_t>(arg->AsRgbaColorUnchecked()));
                break;
            case osc::MIDI_MESSAGE_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i,
                          static_cast<int32_t>(arg->AsMidiMessageUnchecked()));
                break;
            case osc::INT64_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_LONG, &zeNumber::l,
                          static_cast<int64_t>(arg->AsInt64Unchecked()));
                break;
            case osc::TIME_TAG_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_LONG, &zeNumber::l,
                          static_cast<int64_t>(arg->AsTimeTagUnchecked()));
                break;
            case osc::FLOAT_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_FLOAT, &zeNumber::f, arg->AsFloatUnchecked());
                break;
            case osc::DOUBLE_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_DOUBLE, &zeNumber::d, arg->AsDoubleUnchecked());
                break;
            case osc::STRING_TYPE_TAG:
                SetTextDatum(datum, arg->AsStringUnchecked());
                break;
            case osc::SYMBOL_TYPE_TAG:
                SetTextDatum(datum, arg->AsSymbolUnchecked());
                break;
            case osc::BLOB_TYPE_TAG:
            {
                // The bytes are copied into the datum's own text, two hex
                // digits a byte (a text cannot hold a NUL).
                const void* bytes = nullptr;
                osc::osc_bundle_element_size_t size = 0;
                arg->AsBlobUnchecked(bytes, size);
                static const char digits[] = "0123456789abcdef";
                const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
                std::unique_ptr<char[]> hex(new char[2 * n + 1]);
                const unsigned char* in = static_cast<const unsigned char*>(bytes);
                for (size_t k = 0; k < n; k++)
                {
                    hex[2 * k] = digits[in[k] >> 4];
                    hex[2 * k + 1] = digits[in[k] & 15];
                }
                hex[2 * n] = 0;
                datum = zeData(zeText0(hex.get()));
                datum.SetType(ZE_DATA_POINTER);
                datum.SetSize(static_cast<unsigned long>(n));
                break;
            }
            default:
                datum = zeData();
                break;
        }
        if (debug != nullptr)
            debug->push_back(zeText0(" > Data type:") + datum.TypeToText() + ": " +
                             DatumText(datum));
    }
}

namespace
{

uint32_t ReadBe32(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// Steps over a NUL-terminated text padded with NULs to four bytes; false when
// it runs past the end or its padding holds anything else (oscpack would read
// such a text to another length).
bool SkipText(const char*& p, const char* end)
{
    const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
    if (nul == nullptr)
        return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(nul) - p) + 1;
    const size_t padded = (length + 3) & ~static_cast<size_t>(3);
    if (padded > static_cast<size_t>(end - p))
        return false;
    for (size_t k = length; k < padded; k++)
        if (p[k] != 0)
            return false;
    p += padded;
    return true;
}

bool SkipBytes(const char*& p, const char* end, size_t n)
{
    if (n > static_cast<size_t>(end - p))
        return false;
    p += n;
    return true;
}

bool IsWellFormedMessage(const char* p, const char* end)
{
    if (!SkipText(p, end))
        return false;
    if (p == end)
        return true; // no type tags: no arguments
    if (*p != ',')
        return false;
    const char* tags = p + 1;
    if (!SkipText(p, end))
        return false;
    for (const char* tag = tags; *tag != 0; tag++)
    {
        bool ok = true;
        switch (*tag)
        {
            case osc::INT32_TYPE_TAG:
            case osc::FLOAT_TYPE_TAG:
            case osc::CHAR_TYPE_TAG:
            case osc::RGBA_COLOR_TYPE_TAG:
            case osc::MIDI_MESSAGE_TYPE_TAG:
                ok = SkipBytes(p, end, 4);
                break;
            case osc::INT64_TYPE_TAG:
            case osc::TIME_TAG_TYPE_TAG:
            case osc::DOUBLE_TYPE_TAG:
                ok = SkipBytes(p, end, 8);
                break;
            case osc::STRING_TYPE_TAG:
            case osc::SYMBOL_TYPE_TAG:
                ok = SkipText(p, end);
                break;
            case osc::BLOB_TYPE_TAG:
            {
                if (!SkipBytes(p, end, 4))
                    return false;
                const size_t size = ReadBe32(p - 4);
                ok = size <= static_cast<size_t>(end - p) &&
                     SkipBytes(p, end, (size + 3) & ~static_cast<size_t>(3));
                break;
            }
            case osc::TRUE_TYPE_TAG:
            case osc::FALSE_TYPE_TAG:
            case osc::NIL_TYPE_TAG:
            case osc::INFINITUM_TYPE_TAG:
            case osc::ARRAY_BEGIN_TYPE_TAG:
            case osc::ARRAY_END_TYPE_TAG:
                break;
            default:
                return false;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool IsWellFormedPacket(const char* p, size_t size, int depth)
{
    if (size == 0 || size % 4 != 0 || depth > zeOscPacketListener::MaxBundleDepth)
        return false;
    const char* end = p + size;
    if (size >= 8 && std::memcmp(p, "#bundle", 8) == 0)
    {
        if (size < 16)
            return false;
        p += 16;
        while (p < end)
        {
            if (!SkipBytes(p, end, 4))
                return false;
            const size_t element = ReadBe32(p - 4);
            if (element > static_cast<size_t>(end - p) ||
                !IsWellFormedPacket(p, element, depth + 1))
                return false;
            p += element;
        }
        return true;
    }
    return IsWellFormedMessage(p, end);
}

} // namespace

bool zeOscPacketListener::IsWellFormed(const char* data, int size)
{
    return data != nullptr && size > 0 && IsWellFormedPacket(data, static_cast<size_t>(size), 0);
}

void zeOscPacketListener::ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName&)
{
    const bool debug = m_bDebug.load(std::memory_order_relaxed);
    // A message the frame thread is done with, when there is one: its data
    // are written over.
    std::unique_ptr<zeDatas> message;
    if (!m_Reuse.empty())
    {
        message = std::move(m_Reuse.back());
        m_Reuse.pop_back();
    }
    else
        message.reset(new zeDatas(static_cast<int>(
            (std::strncmp(m.AddressPattern(), "/EXP/", 5) == 0 ? 2 : 1) + m.ArgumentCount())));
    std::vector<zeText0> lines;
    DecodeMessage(m, *message, debug ? &lines : nullptr);
    m_Batch.push_back(std::move(message));
    for (zeText0& line : lines)
        m_BatchLog.push_back(line);
}

void zeOscPacketListener::ProcessBundle(const osc::ReceivedBundle& b, const IpEndpointName& from)
{
    if (++m_Depth > MaxBundleDepth)
        throw osc::MalformedBundleException("bundles nested too deep");
    osc::OscPacketListener::ProcessBundle(b, from);
    --m_Depth;
}

void zeOscPacketListener::ProcessPacket(const char* data, int size, const IpEndpointName& from)
{
    m_Batch.clear();
    m_BatchLog.clear();
    m_Depth = 0;
    // Messages beyond what the next datagrams are likely to need go now,
    // outside the lock.
    if (m_Reuse.size() > QueueLimit)
        m_Reuse.resize(QueueLimit);
    // Every size and text is checked before oscpack reads the datagram:
    // its parser takes a blob's size on trust.
    bool valid = IsWellFormed(data, size);
    if (valid)
    {
        try
        {
            osc::OscPacketListener::ProcessPacket(data, size, from);
        }
        catch (...)
        {
            valid = false;
        }
    }

    std::lock_guard<std::mutex> hold(m_QueueMutex);
    if (!valid)
    {
        m_Counts.malformed++;
        m_Batch.clear();
        m_BatchLog.clear();
        return;
    }
    for (std::unique_ptr<zeDatas>& message : m_Batch)
    {
        if (m_Queue.size() >= QueueLimit)
        {
            m_Counts.overflow++;
            continue;
        }
        m_Queue.push_back(std::move(message));
        m_Counts.queued++;
        m_Queued.fetch_add(1, std::memory_order_release);
    }
    m_Batch.clear();
    for (zeText0& line : m_BatchLog)
        if (m_PendingLog.size() < QueueLimit)
            m_PendingLog.push_back(line);
    m_BatchLog.clear();
    if (m_Reuse.empty())
        m_Reuse.swap(m_Returned);
}

zeOscListenerCounts zeOscPacketListener::Counts() const
{
    std::lock_guard<std::mutex> hold(m_QueueMutex);
    return m_Counts;
}

// ---- Frame thread ----------------------------------------------------------------------

int zeOscPacketListener::Update(zeOutlets* outlets, bool debug, zeEventList* events, int api,
                                int objectId, bool receiveEvents, zeOscRequests* requests)
{
    m_bDebug = debug;
    if (m_Bindings[EVENTS] == nullptr)
        Init(outlets);

    std::vector<zeText0> log;
    zeOscListenerCounts counts;
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        m_Draining.swap(m_Queue);
        log.swap(m_PendingLog);
        counts = m_Counts;
    }

    for (const zeText0& line : log)
        zeLogMessage(line);
    const long malformed = counts.malformed - m_Reported.malformed;
    const long overflow = counts.overflow - m_Reported.overflow;
    if (malformed > 0 || overflow > 0)
    {
        if (malformed > 0)
            zeLogWarning(zeText0("zeOscPacketListener::Update > ") + m_Where + " dropped " +
                         IntToStr(static_cast<int>(malformed)) +
                         " datagram(s) that are no valid OSC packet");
        if (overflow > 0)
            zeLogWarning(zeText0("zeOscPacketListener::Update > ") + m_Where +
                         " queue full: dropped " + IntToStr(static_cast<int>(overflow)) +
                         " message(s)");
    }
    m_Reported = counts;

    for (std::unique_ptr<zeDatas>& message : m_Draining)
        Route(*message, outlets, debug, events, api, objectId, receiveEvents, requests);

    zeOutlet* all = m_Bindings[DATAMESSAGES];
    if (all != nullptr)
    {
        zeDataMessages& list = all->GetMessages();
        list.Init(static_cast<int>(m_Draining.size()), zeDatas());
        for (size_t i = 0; i < m_Draining.size(); i++)
            list.GetRef(static_cast<int>(i)) = *m_Draining[i];
        zeData* data = all->GetData();
        if (all->GetType() == ZE_DATA_MESSAGES && data != nullptr)
        {
            data->SetMessages(&list);
            all->Update(true);
        }
    }

    // The messages go back to the receive thread, which writes the next ones
    // over them: the frame neither frees nor allocates them.
    const int handled = static_cast<int>(m_Draining.size());
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        if (m_Returned.empty())
            m_Returned.swap(m_Draining);
        else
            for (std::unique_ptr<zeDatas>& message : m_Draining)
                if (m_Returned.size() < QueueLimit)
                    m_Returned.push_back(std::move(message));
    }
    m_Draining.clear();
    return handled;
}

void zeOscPacketListener::Route(zeDatas& message, zeOutlets* outlets, bool debug,
                                zeEventList* events, int api, int objectId, bool receiveEvents,
                                zeOscRequests* requests)
{
    const int count = static_cast<int>(message.Count());
    zeText0 kind = count > 0 ? message[0].Text() : zeText0();
    // Datum 1 as text: the command word, "EVENT" or "opencv".
    const zeText0 first = count > 1 ? message[1].ToText() : zeText0();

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
            kind = "EVENT";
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
    if (kind == "ZELVAN")
    {
        static const char who[] = "zeOscReceiver::zeOscPacketListener::Update > ";
        if (debug)
            zeLogMessage(zeText0(who) + " ZELVAN COMMAND received Count:" + IntToStr(count));
        int p = 1;
        zeText0 word = first;
        if (debug)
            zeLogMessage(zeText0(who) + " ZELVAN COMMAND next code is:" + word);
        if (word == "ZELVAN")
        {
            p = 2;
            word = message[2].ToText();
        }
        if (word == "DATA")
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
            zeDatas* payload = new zeDatas(count > 1 ? count - 1 : 0);
            for (int i = 1; i < count; i++)
                payload->GetRef(i - 1) = message[i];
            requests->Post(events, objectId, payload);
        }
    }

    // Facial expressions.
    if (kind == "EXP")
    {
        const zeText0& name = first;
        const double value = message[2].Double();
        static const Binding expressions[] = {BLINK, EYEBROW, FURROW, HORIEYE, VERTIEYE};
        for (Binding b : expressions)
            if (name == s_BindingLabels[b])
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
            if (kind != s_BindingLabels[channels[c]])
                continue;
            const double value = message[1].Double();
            WriteDouble(m_Bindings[channels[c]], value);
            if (debug)
                zeLogPush(zeText0(texts[c]) + " Val:" + FloatToStr(value));
        }
    }
}
