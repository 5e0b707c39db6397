#include "zeOscPacketListener.h"

#include <algorithm>
#include <cstring>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "zeOscRequests.h"
#include "zeOscWire.h"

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

// The remote-control address: every address that begins so, and the kind
// it gives, which an address of that text gives as well.
const char s_ApiAddress[] = "/zelvan";
const char s_ApiKind[] = "ZELVAN";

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
    : m_pSocket(nullptr), m_bStopping(false), m_ReusedBytes(0), m_HeldBytes(0),
      m_HeldRequestBytes(0), m_PendingLogBytes(0), m_Queued(0), m_bDebug(false),
      m_bReceiveEvents(false), m_Next(0), m_NextDatagram(0), m_NextInDatagram(0),
      m_DrainingRetained(0), m_DrainingRequests(0), m_PublishedBytes(0), m_Credit(HandOnBurst),
      m_bCreditAt(false), m_KeptBytes(0), m_PostedBytes(0), m_RefusedEvents(0)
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
        std::deque<Datagram>().swap(m_Spare);
        m_Next = 0;
        m_NextDatagram = 0;
        m_NextInDatagram = 0;
        m_DrainingRetained = 0;
        m_DrainingRequests = 0;
        m_HeldBytes = 0;
        m_HeldRequestBytes = 0;
    }
    // The receive thread has ended.
    std::deque<Datagram>().swap(m_Reused);
    m_ReusedBytes = 0;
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

// ---- Decoding --------------------------------------------------------------------------

namespace
{

// The rows of the address table by address length (none is longer than
// MaxAddress): a lookup compares only the few of the same length.
const size_t MaxAddress = 15;

struct zeOscAddressIndex
{
    std::vector<int32_t> rows[MaxAddress + 1];
    zeOscAddressIndex()
    {
        for (size_t r = 0; r < sizeof(s_Addresses) / sizeof(s_Addresses[0]); r++)
            rows[std::strlen(s_Addresses[r].address)].push_back(static_cast<int32_t>(r));
    }
};

const zeOscAddressIndex s_AddressIndex;

int32_t ToInt32(const char* p)
{
    return static_cast<int32_t>(zeOscWire::ReadBe32(p));
}

// Counts a datagram's messages (one dropped at the door).
struct zeOscMessageCounter
{
    long messages = 0;
    void Message(const char*, size_t) { messages++; }
    void Argument(char, const char*, size_t) {}
    void EndMessage() {}
};

// Reads the datagram's messages into its decoded form as the walk reaches
// them.
struct zeOscQueueWriter
{
    zeOscPacketListener::Datagram& queue;
    const char* data;
    size_t base;
    size_t counted;
    // Whether EVENT messages with the event's values become events.
    bool receiveEvents;
    long queued = 0;
    size_t retained = 0;
    size_t requestBytes = 0;
    // Whether the message being read is a request for the console: a
    // "/zelvan" message whose command word (its first text, or its second
    // after a first "ZELVAN") is not DATA, which sets an outlet in the
    // frame it arrives, and that is no event (EVENT first, with the event's
    // seven values, while events are taken).
    bool request = false;
    bool afterZelvan = false;
    bool eventWord = false;

    void Message(const char* address, size_t length)
    {
        EndMessage();
        const int32_t row = zeOscPacketListener::AddressRow(address, length);
        zeOscPacketListener::Waiting m;
        m.base = base;
        m.address = static_cast<uint32_t>(address - data);
        m.row = row;
        m.firstArgument = queue.arguments.size();
        m.arguments = 0;
        // The kind's datum (and the expression's), and the address when it
        // is the kind.
        m.bytes = static_cast<uint32_t>(
            row == zeOscPacketListener::NoRow ? zeOscPacketListener::TextBytes(length) : 0);
        m.request = false;
        queue.messages.push_back(m);
        queued++;
        request = row == zeOscPacketListener::ApiRow;
        afterZelvan = false;
        eventWord = false;
    }

    void Argument(char tag, const char* p, size_t size)
    {
        zeOscPacketListener::Argument a;
        a.number.l = 0;
        a.offset = p != nullptr ? static_cast<uint32_t>(p - data) : 0;
        a.size = static_cast<uint32_t>(size);
        a.tag = tag;
        switch (tag)
        {
            case osc::TRUE_TYPE_TAG:
            case osc::INFINITUM_TYPE_TAG:
                a.number.i = 1;
                break;
            case osc::INT32_TYPE_TAG:
            case osc::RGBA_COLOR_TYPE_TAG:
            case osc::MIDI_MESSAGE_TYPE_TAG:
                a.number.i = ToInt32(p);
                break;
            case osc::CHAR_TYPE_TAG:
                a.number.c = static_cast<char>(ToInt32(p));
                break;
            case osc::INT64_TYPE_TAG:
            case osc::TIME_TAG_TYPE_TAG:
                a.number.l = static_cast<int64_t>(zeOscWire::ReadBe64(p));
                break;
            case osc::FLOAT_TYPE_TAG:
            {
                const uint32_t bits = zeOscWire::ReadBe32(p);
                std::memcpy(&a.number.f, &bits, sizeof(bits));
                break;
            }
            case osc::DOUBLE_TYPE_TAG:
            {
                const uint64_t bits = zeOscWire::ReadBe64(p);
                std::memcpy(&a.number.d, &bits, sizeof(bits));
                break;
            }
            default:
                break;
        }
        queue.arguments.push_back(a);
        zeOscPacketListener::Waiting& m = queue.messages.back();
        if (request && (m.arguments == 0 || (m.arguments == 1 && afterZelvan)))
        {
            const bool text = tag == osc::STRING_TYPE_TAG || tag == osc::SYMBOL_TYPE_TAG;
            if (text && std::strcmp(p, "DATA") == 0)
                request = false;
            eventWord = text && m.arguments == 0 && std::strcmp(p, "EVENT") == 0;
            afterZelvan = m.arguments == 0 && text && std::strcmp(p, s_ApiKind) == 0;
        }
        m.arguments++;
        // A text's bytes, a blob's as hex digits.
        if (tag == osc::STRING_TYPE_TAG || tag == osc::SYMBOL_TYPE_TAG)
            m.bytes += static_cast<uint32_t>(zeOscPacketListener::TextBytes(size));
        else if (tag == osc::BLOB_TYPE_TAG)
            m.bytes += static_cast<uint32_t>(zeOscPacketListener::TextBytes(2 * size));
    }

    // What each message becomes and whether it is a request, once it is
    // complete.
    void EndMessage()
    {
        if (counted < queue.messages.size())
        {
            zeOscPacketListener::Waiting& m = queue.messages.back();
            const uint32_t kinds = m.row >= 0 && s_Addresses[m.row].expression != nullptr ? 2 : 1;
            m.bytes +=
                static_cast<uint32_t>(zeOscPacketListener::RetainedBytes(kinds + m.arguments));
            if (request && eventWord && receiveEvents && m.arguments >= 7)
                request = false;
            m.request = request;
            retained += m.bytes;
            if (request)
                requestBytes += m.bytes;
            counted = queue.messages.size();
        }
    }
};

} // namespace

int32_t zeOscPacketListener::AddressRow(const char* address, size_t length)
{
    if (length <= MaxAddress)
        for (int32_t r : s_AddressIndex.rows[length])
            if (std::memcmp(address, s_Addresses[r].address, length) == 0)
                return r;
    if (length >= sizeof(s_ApiAddress) - 1 &&
        std::memcmp(address, s_ApiAddress, sizeof(s_ApiAddress) - 1) == 0)
        return ApiRow;
    // Its own kind: the frame takes it as the remote-control address.
    if (length == sizeof(s_ApiKind) - 1 && std::memcmp(address, s_ApiKind, length) == 0)
        return ApiRow;
    return NoRow;
}

namespace
{

// A block of the heap as the system's allocator hands it out: its bytes and
// a word of its own, rounded up to 16.
size_t HeapBlock(size_t bytes)
{
    return bytes == 0 ? 0 : std::max<size_t>(32, (bytes + sizeof(size_t) + 15) & ~size_t{15});
}

} // namespace

size_t zeOscPacketListener::RetainedBytes(size_t data)
{
    return sizeof(zeDatas) + HeapBlock(data * sizeof(zeData));
}

size_t zeOscPacketListener::TextBytes(size_t length)
{
    // A text of up to 15 bytes lives in its object.
    return length < 16 ? 0 : HeapBlock(length + 1);
}

size_t zeOscPacketListener::RetainedBytes(const zeDatas& message)
{
    size_t bytes = RetainedBytes(message.Count());
    for (unsigned i = 0; i < message.Count(); i++)
        bytes += TextBytes(message.Get(static_cast<int>(i)).TextRef().Length());
    return bytes;
}

void zeOscPacketListener::BuildMessage(const Waiting& queued, const Argument* arguments,
                                       const char* bytes, zeDatas& message,
                                       std::vector<zeText0>* debug)
{
    const char* address = bytes + queued.address;
    if (debug != nullptr)
        debug->push_back(zeText0(address));

    const zeOscAddressRow* row = queued.row >= 0 ? &s_Addresses[queued.row] : nullptr;
    const unsigned kinds = row != nullptr && row->expression != nullptr ? 2 : 1;
    const int count = static_cast<int>(kinds + queued.arguments);
    // A message written over keeps its data, each of which is then written
    // whole below.
    if (static_cast<int>(message.Count()) != count)
        message.Init(count, zeData());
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
    else if (queued.row == ApiRow)
        SetTextDatum(message.GetRef(0), s_ApiKind);
    else
        SetTextDatum(message.GetRef(0), address);

    for (uint32_t k = 0; k < queued.arguments; k++)
    {
        const Argument& arg = arguments[k];
        zeData& datum = message.GetRef(static_cast<int>(kinds + k));
        switch (arg.tag)
        {
            case osc::TRUE_TYPE_TAG:
            case osc::INFINITUM_TYPE_TAG:
            case osc::FALSE_TYPE_TAG:
            case osc::NIL_TYPE_TAG:
            case osc::INT32_TYPE_TAG:
            case osc::RGBA_COLOR_TYPE_TAG:
            case osc::MIDI_MESSAGE_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_INT, &zeNumber::i, arg.number.i);
                break;
            case osc::CHAR_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_CHAR, &zeNumber::c, arg.number.c);
                break;
            case osc::INT64_TYPE_TAG:
            case osc::TIME_TAG_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_LONG, &zeNumber::l, arg.number.l);
                break;
            case osc::FLOAT_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_FLOAT, &zeNumber::f, arg.number.f);
                break;
            case osc::DOUBLE_TYPE_TAG:
                SetNumber(datum, ZE_DATA_NUMBER_DOUBLE, &zeNumber::d, arg.number.d);
                break;
            case osc::STRING_TYPE_TAG:
            case osc::SYMBOL_TYPE_TAG:
                SetTextDatum(datum, bytes + arg.offset);
                break;
            case osc::BLOB_TYPE_TAG:
            {
                // The bytes are copied into the datum's own text, two hex
                // digits a byte (a text cannot hold a NUL).
                static const char digits[] = "0123456789abcdef";
                const size_t n = arg.size;
                std::unique_ptr<char[]> hex(new char[2 * n + 1]);
                const unsigned char* in =
                    reinterpret_cast<const unsigned char*>(bytes + arg.offset);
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

void zeOscPacketListener::DecodeMessage(const osc::ReceivedMessage& m, zeDatas& message,
                                        std::vector<zeText0>* debug)
{
    // oscpack's reading of the arguments, in the queue's form over the
    // message's own bytes.
    const char* address = m.AddressPattern();
    std::vector<Argument> arguments;
    for (osc::ReceivedMessage::const_iterator arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd();
         ++arg)
    {
        Argument a;
        a.number.l = 0;
        a.offset = 0;
        a.size = 0;
        a.tag = arg->TypeTag();
        switch (a.tag)
        {
            case osc::TRUE_TYPE_TAG:
            case osc::INFINITUM_TYPE_TAG:
                a.number.i = 1;
                break;
            case osc::INT32_TYPE_TAG:
                a.number.i = arg->AsInt32Unchecked();
                break;
            case osc::CHAR_TYPE_TAG:
                a.number.c = arg->AsCharUnchecked();
                break;
            case osc::RGBA_COLOR_TYPE_TAG:
                a.number.i = static_cast<int32_t>(arg->AsRgbaColorUnchecked());
                break;
            case osc::MIDI_MESSAGE_TYPE_TAG:
                a.number.i = static_cast<int32_t>(arg->AsMidiMessageUnchecked());
                break;
            case osc::INT64_TYPE_TAG:
                a.number.l = static_cast<int64_t>(arg->AsInt64Unchecked());
                break;
            case osc::TIME_TAG_TYPE_TAG:
                a.number.l = static_cast<int64_t>(arg->AsTimeTagUnchecked());
                break;
            case osc::FLOAT_TYPE_TAG:
                a.number.f = arg->AsFloatUnchecked();
                break;
            case osc::DOUBLE_TYPE_TAG:
                a.number.d = arg->AsDoubleUnchecked();
                break;
            case osc::STRING_TYPE_TAG:
            case osc::SYMBOL_TYPE_TAG:
            {
                const char* text = a.tag == osc::STRING_TYPE_TAG ? arg->AsStringUnchecked()
                                                                 : arg->AsSymbolUnchecked();
                a.offset = static_cast<uint32_t>(text - address);
                a.size = static_cast<uint32_t>(std::strlen(text));
                break;
            }
            case osc::BLOB_TYPE_TAG:
            {
                const void* bytes = nullptr;
                osc::osc_bundle_element_size_t size = 0;
                arg->AsBlobUnchecked(bytes, size);
                a.offset = static_cast<uint32_t>(static_cast<const char*>(bytes) - address);
                a.size = size > 0 ? static_cast<uint32_t>(size) : 0;
                break;
            }
            default:
                break;
        }
        arguments.push_back(a);
    }
    Waiting queued;
    queued.base = 0;
    queued.address = 0;
    queued.row = AddressRow(address, std::strlen(address));
    queued.firstArgument = 0;
    queued.arguments = static_cast<uint32_t>(arguments.size());
    BuildMessage(queued, arguments.data(), address, message, debug);
}

bool zeOscPacketListener::IsWellFormed(const char* data, int size)
{
    return size > 0 && zeOscIsWellFormed(data, static_cast<size_t>(size), MaxBundleDepth);
}

namespace
{

// The storage a decoded datagram holds, in bytes.
size_t Capacity(const zeOscPacketListener::Datagram& datagram)
{
    return datagram.bytes.capacity() +
           datagram.messages.capacity() * sizeof(zeOscPacketListener::Waiting) +
           datagram.arguments.capacity() * sizeof(zeOscPacketListener::Argument);
}

} // namespace

zeOscPacketListener::Datagram zeOscPacketListener::Reused()
{
    Datagram datagram;
    if (!m_Reused.empty())
    {
        datagram = std::move(m_Reused.back());
        m_Reused.pop_back();
        m_ReusedBytes -= std::min(m_ReusedBytes, Capacity(datagram));
        datagram.bytes.clear();
        datagram.messages.clear();
        datagram.arguments.clear();
    }
    return datagram;
}

void zeOscPacketListener::ProcessPacket(const char* data, int size, const IpEndpointName&)
{
    const bool debug = m_bDebug.load(std::memory_order_relaxed);
    bool valid = data != nullptr && size > 0;
    // A datagram whose copy alone passes the byte bound is only counted. Its
    // size is weighed under the lock; it is walked outside it. The datagrams
    // the frames have handed on come back here, to be decoded into.
    if (valid)
    {
        bool door = false;
        std::deque<Datagram> spare;
        {
            std::lock_guard<std::mutex> hold(m_QueueMutex);
            door = m_Queue.Bytes() + m_HeldBytes + static_cast<size_t>(size) > QueueBytes;
            if (m_Reused.empty())
                spare.swap(m_Spare);
        }
        // As much of their storage as a busy frame needs is kept; the rest
        // is given back.
        for (Datagram& d : spare)
        {
            const size_t bytes = Capacity(d);
            if (m_ReusedBytes + bytes > KeptBytes)
                break;
            m_ReusedBytes += bytes;
            m_Reused.push_back(std::move(d));
        }
        if (door)
        {
            zeOscMessageCounter counter;
            const bool wellFormed =
                zeOscWalkPacket(data, static_cast<size_t>(size), MaxBundleDepth, counter);
            std::lock_guard<std::mutex> hold(m_QueueMutex);
            if (wellFormed)
            {
                m_Counts.dropped++;
                m_Counts.droppedMessages += counter.messages;
            }
            else
                m_Counts.malformed++;
            return;
        }
    }

    // Decoded on its own, outside the lock (and kept for the next one when
    // it is dropped).
    Datagram datagram = Reused();
    zeOscQueueWriter writer{datagram, data, 0, 0, m_bReceiveEvents.load(std::memory_order_relaxed)};
    std::vector<zeText0> lines;
    try
    {
        // Texts and blobs are read from the datagram's copy.
        if (valid)
        {
            datagram.bytes.assign(data, data + size);
            valid = zeOscWalkPacket(data, static_cast<size_t>(size), MaxBundleDepth, writer);
        }
        writer.EndMessage();
        if (valid && debug)
            for (const Waiting& m : datagram.messages)
                // A message without arguments has its first argument at the
                // end of the list: the list is read through its data, never
                // indexed there.
                BuildMessage(m, datagram.arguments.data() + m.firstArgument, datagram.bytes.data(),
                             m_DebugMessage, &lines);
    }
    catch (...)
    {
        valid = false; // out of memory: the datagram is lost, the thread lives on
    }

    bool handed = false;
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        handed =
            HandOver(datagram, valid, writer.queued, writer.retained, writer.requestBytes, lines);
    }
    const size_t bytes = handed ? 0 : Capacity(datagram);
    if (!handed && bytes > 0 && m_ReusedBytes + bytes <= KeptBytes)
    {
        try
        {
            m_Reused.push_back(std::move(datagram));
            m_ReusedBytes += bytes;
        }
        catch (...)
        {
        }
    }
}

bool zeOscPacketListener::HandOver(Datagram& datagram, bool valid, long queued, size_t retained,
                                   size_t requestBytes, std::vector<zeText0>& lines)
{
    if (!valid)
    {
        m_Counts.malformed++;
        return false;
    }
    // Its messages, and the data messages they become, count too (a
    // datagram of many short arguments takes far more room decoded than as
    // bytes). It leaves room for one as large again, up to an eighth of the
    // bound.
    const size_t before = m_Queue.Bytes() + m_HeldBytes;
    const size_t after = before + datagram.Storage() + retained;
    if (after + std::min(after - before, QueueBytes / 8) > QueueBytes)
    {
        m_Counts.dropped++;
        m_Counts.droppedMessages += queued;
        return false;
    }
    if (requestBytes > 0 &&
        m_Queue.requestBytes + requestBytes + m_HeldRequestBytes > QueueRequestBytes)
    {
        m_Counts.droppedRequests++;
        m_Counts.droppedRequestMessages += queued;
        return false;
    }
    if (queued == 0)
        return false;
    try
    {
        m_Queue.Add(std::move(datagram), retained, requestBytes);
    }
    catch (...)
    {
        m_Counts.malformed++; // out of memory, as above
        return false;
    }
    m_Counts.queued += queued;
    m_Queued.fetch_add(queued, std::memory_order_release);
    for (zeText0& line : lines)
    {
        if (m_PendingLog.size() >= PendingLogLines ||
            m_PendingLogBytes + line.Length() > PendingLogBytes)
        {
            m_Counts.unlogged++;
            continue;
        }
        m_PendingLogBytes += line.Length();
        m_PendingLog.push_back(std::move(line));
    }
    return true;
}

zeOscListenerCounts zeOscPacketListener::Counts() const
{
    std::lock_guard<std::mutex> hold(m_QueueMutex);
    return m_Counts;
}

// ---- Frame thread ----------------------------------------------------------------------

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
        // The queue drained was given back at the end of the frame that
        // drained it: what changes hands here is only moved.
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
    // its datagrams go back to the receive thread (which decodes the next
    // ones into their storage and gives the rest back), unless it has not
    // taken those given back before yet.
    if (drained)
    {
        m_Draining.Forget();
        m_Next = 0;
        m_NextDatagram = 0;
        m_NextInDatagram = 0;
    }
    {
        std::lock_guard<std::mutex> hold(m_QueueMutex);
        m_PublishedBytes = published;
        Hold();
        if (drained && m_Spare.empty())
            m_Spare.swap(m_Draining.datagrams);
    }
    if (drained && !m_Draining.datagrams.empty())
        m_Draining.Clear();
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
    return false;
}
