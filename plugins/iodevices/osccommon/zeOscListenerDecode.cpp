// Decoding: the address table, a datagram's walk into its queued form, and
// the data message a queued message becomes.
#include "zeOscPacketListener.h"

#include <algorithm>
#include <cstring>

#include "zeOscWire.h"

namespace
{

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

} // namespace

// A datum as a debug text: a blob by its size, not its bytes.
zeText0 zeOscPacketListener::DatumText(const zeData& datum)
{
    if (datum.Type() == ZE_DATA_POINTER && datum.Pointer() == nullptr)
        return zeText0("blob of ") + IntToStr(static_cast<int>(datum.Size())) + " bytes";
    return datum.ToText();
}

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
        // Written where it is kept: one built aside and copied in costs a
        // stall on every argument (its copy reads what was just written in
        // parts).
        queue.arguments.emplace_back();
        zeOscPacketListener::Argument& a = queue.arguments.back();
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

bool zeOscPacketListener::CountPacket(const char* data, int size, long& messages)
{
    zeOscMessageCounter counter;
    const bool wellFormed =
        zeOscWalkPacket(data, static_cast<size_t>(size), MaxBundleDepth, counter);
    messages = counter.messages;
    return wellFormed;
}

bool zeOscPacketListener::DecodePacket(const char* data, int size, bool receiveEvents,
                                       Datagram& datagram, Decoded& decoded)
{
    zeOscQueueWriter writer{datagram, data, 0, 0, receiveEvents};
    const bool valid = zeOscWalkPacket(data, static_cast<size_t>(size), MaxBundleDepth, writer);
    writer.EndMessage();
    decoded.queued = writer.queued;
    decoded.retained = writer.retained;
    decoded.requestBytes = writer.requestBytes;
    return valid;
}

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
