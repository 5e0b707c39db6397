#include "TuioClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <unordered_map>

#include "ip/IpEndpointName.h"
#include "ip/PacketListener.h"
#include "foundation/zeFloatingPoint.h"
#include "osc/OscReceivedElements.h"
#include "zeOscReceiveSocket.h"
#include "zeOscTellGate.h"
#include "zeOscWire.h"

namespace TUIO
{

namespace
{

// The socket's receive buffer: what a flood that the door drops fills while
// the receive thread is held up (the system counts some 64 KB for each large
// datagram), read off by the door in a few milliseconds.
const int SocketBufferBytes = 16 << 20;
// How often the receive thread ends silent sources and tells drops.
const int TickMilliseconds = 10;
// Nested bundles deeper than this are not read.
const int MaxBundleDepth = 8;
// A datagram with bundles nested deeper than this is no packet at all.
const int MaxWireDepth = 64;
// A frame this much older than the last one is taken as a restarted sender.
const int64_t LateFrameWindow = 100;
// After this long without a frame any frame number is taken.
const int64_t FrameGapMicroseconds = 1000000;

// A number argument as a float: int32, float, int64 and double are read.
bool ReadNumber(const osc::ReceivedMessageArgument& arg, float& value)
{
    if (arg.IsFloat())
        value = arg.AsFloatUnchecked();
    else if (arg.IsInt32())
        value = static_cast<float>(arg.AsInt32Unchecked());
    else if (arg.IsDouble())
        value = static_cast<float>(arg.AsDoubleUnchecked());
    else if (arg.IsInt64())
        value = static_cast<float>(arg.AsInt64Unchecked());
    else
        return false;
    return std::isfinite(value);
}

bool ReadId(const osc::ReceivedMessageArgument& arg, long& value)
{
    if (arg.IsInt32())
        value = arg.AsInt32Unchecked();
    else if (arg.IsInt64())
        value = static_cast<long>(arg.AsInt64Unchecked());
    else
        return false;
    return true;
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The IP address of a sender given as "address:port".
std::string SenderAddress(const std::string& from)
{
    const std::size_t colon = from.rfind(':');
    return colon == std::string::npos ? from : from.substr(0, colon);
}

// The door (see TuioClient.h): each sender's budget of datagrams and bytes,
// refilled as time passes, and what it dropped since it was last told.
// Receive thread only.
class SenderDoor
{
public:
    using Clock = std::chrono::steady_clock;

    // Whether a datagram of size bytes from the sender is let in.
    bool Admit(const IpEndpointName& from, int size, Clock::time_point now)
    {
        const uint64_t key = (static_cast<uint64_t>(from.address) << 16) ^
                             static_cast<uint64_t>(static_cast<uint16_t>(from.port));
        auto it = m_Senders.find(key);
        Budget* budget = &m_Crowd;
        if (it != m_Senders.end())
            budget = &it->second;
        else if (m_Senders.size() < MaxDoorSenders)
        {
            Budget fresh;
            fresh.sender = from;
            fresh.at = now;
            budget = &m_Senders.emplace(key, fresh).first->second;
        }
        budget->heard = now;
        const double seconds = std::chrono::duration<double>(now - budget->at).count();
        budget->at = now;
        budget->datagrams =
            std::min(BurstDatagrams, budget->datagrams + seconds * DoorDatagramsPerSecond);
        budget->bytes = std::min(BurstBytes, budget->bytes + seconds * DoorBytesPerSecond);
        if (budget->datagrams >= 1.0 && budget->bytes >= size)
        {
            budget->datagrams -= 1.0;
            budget->bytes -= size;
            return true;
        }
        budget->dropped++;
        budget->droppedBytes += size;
        m_Dropped++;
        m_DroppedBytes += size;
        return false;
    }

    // Forgets the senders silent for a second that have nothing left to
    // tell (their budget is whole again by then).
    void Forget(Clock::time_point now)
    {
        if (now - m_LastForget < std::chrono::seconds(1))
            return;
        m_LastForget = now;
        for (auto it = m_Senders.begin(); it != m_Senders.end();)
        {
            if (it->second.dropped == 0 && now - it->second.heard > std::chrono::seconds(1))
                it = m_Senders.erase(it);
            else
                ++it;
        }
    }

    // Whether something is left to tell.
    bool Pending() const { return m_Dropped > 0; }

    // The line that tells what was dropped since the last one; the counts
    // start again.
    std::string Told(int port, bool end)
    {
        const Budget* most = m_Crowd.dropped > 0 ? &m_Crowd : nullptr;
        long senders = m_Crowd.dropped > 0 ? 1 : 0;
        for (auto& entry : m_Senders)
            if (entry.second.dropped > 0)
            {
                senders++;
                if (most == nullptr || entry.second.dropped > most->dropped)
                    most = &entry.second;
            }
        std::string mostText;
        if (most == &m_Crowd)
            mostText = "senders beyond the " + std::to_string(MaxDoorSenders) + " told apart";
        else if (most != nullptr)
        {
            char address[IpEndpointName::ADDRESS_AND_PORT_STRING_LENGTH];
            most->sender.AddressAndPortAsString(address);
            mostText = address;
        }
        const std::string line =
            "TUIO client: input dropped at the door on port " + std::to_string(port) +
            (end ? " at the end: " : ": ") + std::to_string(m_Dropped) + " datagram(s) of " +
            std::to_string((m_DroppedBytes + 1023) / 1024) + " KB from " + std::to_string(senders) +
            " sender(s) sending more than " + std::to_string(DoorDatagramsPerSecond) +
            " datagrams or " + std::to_string(DoorBytesPerSecond >> 20) +
            " MB a second (most: " + mostText + ", " +
            std::to_string(most != nullptr ? most->dropped : 0) + ")";
        m_Dropped = 0;
        m_DroppedBytes = 0;
        m_Crowd.dropped = 0;
        m_Crowd.droppedBytes = 0;
        for (auto& entry : m_Senders)
        {
            entry.second.dropped = 0;
            entry.second.droppedBytes = 0;
        }
        return line;
    }

private:
    // A quarter second's worth comes at once.
    static constexpr double BurstDatagrams = DoorDatagramsPerSecond / 4.0;
    static constexpr double BurstBytes = DoorBytesPerSecond / 4.0;

    struct Budget
    {
        IpEndpointName sender;
        double datagrams = BurstDatagrams;
        double bytes = BurstBytes;
        Clock::time_point at{};
        Clock::time_point heard{};
        long dropped = 0;
        int64_t droppedBytes = 0;
    };

    std::unordered_map<uint64_t, Budget> m_Senders;
    // The senders beyond MaxDoorSenders, all together.
    Budget m_Crowd;
    long m_Dropped = 0;
    int64_t m_DroppedBytes = 0;
    Clock::time_point m_LastForget{};
};

} // namespace

// One profile's messages of the datagram being read.
namespace
{

// One "set" message of a frame.
struct TuioClient_FrameSet
{
    long id;
    int symbol;
    float x, y, angle, xSpeed, ySpeed, accel;
};

} // namespace

struct TuioClient::Frame
{
    using Set = TuioClient_FrameSet;

    bool hasAlive = false;
    // The alive list: ids read one by one, or (as senders send them, all
    // int32) where they stand in the datagram, read only when the commit
    // looks at them.
    std::vector<long> alive;
    const unsigned char* aliveWire = nullptr;
    std::size_t aliveWireCount = 0;
    std::vector<Set> sets;
    int64_t fseq = -1;
    // The "source" message's text; kept over the frames of one datagram.
    std::string source;

    void clear()
    {
        hasAlive = false;
        alive.clear();
        aliveWire = nullptr;
        aliveWireCount = 0;
        sets.clear();
        fseq = -1;
    }
};

namespace
{

// The cursors or objects of one source.
template <class T>
std::vector<T*> OfSource(const std::list<T*>& all, int sourceId)
{
    std::vector<T*> of;
    for (T* t : all)
        if (t->getSourceID() == sourceId)
            of.push_back(t);
    return of;
}

// What a frame's commit knows of the ids it looks at: those of its source's
// present cursors or objects and those its sets name, sorted, each with its
// container and what the frame did with it. The frame's alive list is read
// once against them (each id looked up among them, none among the others),
// so a datagram costs in step with its size, however many ids it lists.
template <class T>
class FrameIds
{
public:
    struct Entry
    {
        long id;
        T* container;
        bool alive;
        bool added;
        bool updated;
        bool beyond;
    };

    FrameIds(const std::vector<long>& alive, const unsigned char* aliveWire,
             std::size_t aliveWireCount, bool hasAlive, const std::vector<T*>& present,
             const std::vector<TuioClient_FrameSet>& sets)
    {
        m_Entries.reserve(present.size() + sets.size());
        for (T* c : present)
            m_Entries.push_back({c->getSessionID(), c, false, false, false, false});
        for (const TuioClient_FrameSet& set : sets)
            m_Entries.push_back({set.id, nullptr, false, false, false, false});
        // One entry an id, the present container's where there is one.
        std::sort(m_Entries.begin(), m_Entries.end(),
                  [](const Entry& a, const Entry& b) {
                      return a.id != b.id ? a.id < b.id
                                          : a.container != nullptr && b.container == nullptr;
                  });
        m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end(),
                                    [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                        m_Entries.end());
        if (!hasAlive)
            for (Entry& e : m_Entries)
                e.alive = true;
        else if (!m_Entries.empty())
        {
            for (long id : alive)
                if (Entry* e = find(id))
                    e->alive = true;
            for (std::size_t i = 0; i < aliveWireCount; i++)
            {
                const unsigned char* b = aliveWire + 4 * i;
                const long id =
                    static_cast<int32_t>((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) |
                                         (uint32_t{b[2]} << 8) | uint32_t{b[3]});
                if (Entry* e = find(id))
                    e->alive = true;
            }
        }
    }

    Entry* find(long id)
    {
        auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), id,
                                   [](const Entry& e, long v) { return e.id < v; });
        return it != m_Entries.end() && it->id == id ? &*it : nullptr;
    }

private:
    std::vector<Entry> m_Entries;
};

} // namespace

// The socket and its receive loop: the door, whole datagrams up to the
// largest UDP over IPv4 carries, a longer one told as too large, and a tick
// that ends silent sources and tells what was dropped.
class TuioClient::Receiver : public PacketListener
{
public:
    explicit Receiver(TuioClient& client) : m_Client(client)
    {
        m_Socket.SetTooLarge([this](const IpEndpointName&)
                             { m_Client.reportDropped("datagram too large"); });
        m_Socket.SetDoor([this](const IpEndpointName& from, int size)
                         { return m_Door.Admit(from, size, SenderDoor::Clock::now()); });
        m_Socket.SetTick(TickMilliseconds,
                         [this]()
                         {
                             m_Client.expireSilentSources(TuioTime::getSessionTime());
                             m_Door.Forget(SenderDoor::Clock::now());
                             m_Client.flushDropped();
                         });
    }

    // The lines that tell what the door and the system dropped since the
    // last ones (a second ago at least, but at the end).
    void Tell(bool end)
    {
        const long system = m_Socket.KernelDrops();
        if (!m_Door.Pending() && system <= m_ToldSystem)
            return;
        if (!m_Gate.Due(end) || !m_Client.m_LogSink)
            return;
        if (m_Door.Pending())
            m_Client.m_LogSink(m_Door.Told(m_Port, end));
        if (system > m_ToldSystem)
            m_Client.m_LogSink(
                "TUIO client: the system dropped " + std::to_string(system - m_ToldSystem) +
                " datagram(s) on port " + std::to_string(m_Port) + (end ? " at the end" : "") +
                " before they were read: the socket's receive buffer of " +
                std::to_string(m_Socket.ReceiveBufferBytes() / 1024) + " KB was full");
        m_ToldSystem = system;
    }

    void ProcessPacket(const char* data, int size, const IpEndpointName& from) override
    {
        if (size <= 0)
            return;
        char address[IpEndpointName::ADDRESS_AND_PORT_STRING_LENGTH];
        from.AddressAndPortAsString(address);
        m_Client.processPacket(data, static_cast<std::size_t>(size), address);
    }

    TuioClient& m_Client;
    zeOscReceiveSocket m_Socket{zeOscReceiveSocket::MaxDatagram, SocketBufferBytes};
    SenderDoor m_Door;
    zeOscTellGate m_Gate;
    long m_ToldSystem = 0;
    int m_Port = -1;
};

TuioClient::TuioClient(int port) : m_bConnected(false), m_NextSourceId(1), m_Dropped(0)
{
    open(DefaultHost, port);
}

TuioClient::TuioClient(const std::string& host, int port)
    : m_bConnected(false), m_NextSourceId(1), m_Dropped(0)
{
    open(host, port);
}

TuioClient::~TuioClient()
{
    disconnect();
    m_pReceiver.reset();
}

void TuioClient::open(const std::string& host, int port)
{
    TuioTime::initSession();
    m_LastReport = TuioTime::getSessionTime() - TuioTime(1, 0);
    if (!validPort(port))
    {
        m_Error = "invalid port " + std::to_string(port);
        return;
    }
    unsigned long address = 0;
    if (!resolveHost(host, address, m_Error))
        return;
    std::unique_ptr<Receiver> receiver(new Receiver(*this));
    zeText0 error;
    if (!receiver->m_Socket.Bind(address, port, error))
    {
        m_Error = host + ":" + std::to_string(port) + ": " + static_cast<const char*>(error);
        return;
    }
    receiver->m_Port = port;
    m_pReceiver = std::move(receiver);
}

bool TuioClient::isBound() const
{
    return m_pReceiver != nullptr;
}

int TuioClient::getPort() const
{
    return m_pReceiver != nullptr ? m_pReceiver->m_Port : -1;
}

void TuioClient::addTuioListener(TuioListener* listener)
{
    if (listener == nullptr)
        return;
    std::lock_guard<std::mutex> hold(m_ListenerLock);
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void TuioClient::removeTuioListener(TuioListener* listener)
{
    std::lock_guard<std::mutex> hold(m_ListenerLock);
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener),
                      m_Listeners.end());
}

void TuioClient::removeAllTuioListeners()
{
    std::lock_guard<std::mutex> hold(m_ListenerLock);
    m_Listeners.clear();
}

std::vector<TuioListener*> TuioClient::listeners()
{
    std::lock_guard<std::mutex> hold(m_ListenerLock);
    return m_Listeners;
}

void TuioClient::connect(bool)
{
    if (m_pReceiver == nullptr || m_bConnected.load())
        return;
    Receiver* receiver = m_pReceiver.get();
    m_Thread = std::thread(
        [this, receiver]()
        {
            zeFlushSubnormals();
            try
            {
                receiver->m_Socket.Run(receiver);
            }
            catch (const std::exception& e)
            {
                if (m_LogSink)
                    m_LogSink(std::string("TUIO client: receiving stopped: ") + e.what());
            }
        });
    m_bConnected.store(true);
}

void TuioClient::disconnect()
{
    if (m_Thread.joinable())
    {
        m_pReceiver->m_Socket.Break();
        m_Thread.join();
        // What was dropped and not told yet.
        flushDropped(true);
    }
    m_bConnected.store(false);
    {
        std::lock_guard<std::recursive_mutex> hold(m_CursorLock);
        for (TuioCursor* cursor : m_Cursors)
            delete cursor;
        m_Cursors.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> hold(m_ObjectLock);
        for (TuioObject* object : m_Objects)
            delete object;
        m_Objects.clear();
    }
    m_Sources.clear();
}

std::list<TuioCursor*> TuioClient::getTuioCursors()
{
    std::lock_guard<std::recursive_mutex> hold(m_CursorLock);
    return m_Cursors;
}

std::list<TuioObject*> TuioClient::getTuioObjects()
{
    std::lock_guard<std::recursive_mutex> hold(m_ObjectLock);
    return m_Objects;
}

// ---- Reading ----------------------------------------------------------------------------

void TuioClient::processPacket(const char* data, std::size_t size, const std::string& from)
{
    // oscpack takes a bundle element's or a blob's size on trust (a negative
    // one walks backwards for ever): the whole datagram is checked first.
    if (!zeOscIsWellFormed(data, size, MaxWireDepth))
    {
        reportDropped("malformed packet");
        return;
    }
    Frame cursors;
    Frame objects;
    try
    {
        readElement(data, size, from, cursors, objects, 0);
    }
    catch (const std::exception&)
    {
        // What was read up to the bad element stays unapplied unless its
        // frame was already closed.
        reportDropped("malformed packet");
    }
}

void TuioClient::readElement(const char* data, std::size_t size, const std::string& from,
                             Frame& cursors, Frame& objects, int depth)
{
    osc::ReceivedPacket packet(data, size);
    if (packet.IsBundle())
    {
        if (depth >= MaxBundleDepth)
        {
            reportDropped("too deeply nested bundle");
            return;
        }
        osc::ReceivedBundle bundle(packet);
        for (auto it = bundle.ElementsBegin(); it != bundle.ElementsEnd(); ++it)
            readElement(it->Contents(), static_cast<std::size_t>(it->Size()), from, cursors,
                        objects, depth + 1);
        return;
    }

    osc::ReceivedMessage message(packet);
    const bool isCursor = std::strcmp(message.AddressPattern(), "/tuio/2Dcur") == 0;
    const bool isObject = std::strcmp(message.AddressPattern(), "/tuio/2Dobj") == 0;
    if (!isCursor && !isObject)
        return;
    Frame& frame = isCursor ? cursors : objects;

    auto arg = message.ArgumentsBegin();
    const auto end = message.ArgumentsEnd();
    if (arg == end || !arg->IsString())
    {
        reportDropped("TUIO message without command");
        return;
    }
    const char* command = arg->AsStringUnchecked();
    ++arg;

    if (std::strcmp(command, "alive") == 0)
    {
        frame.hasAlive = true;
        frame.alive.clear();
        frame.aliveWire = nullptr;
        frame.aliveWireCount = 0;
        // Ids are int32 as senders send them: left where they stand (the
        // datagram was checked whole before), read by the commit when it
        // has ids to look up, not walked argument by argument.
        const char* tags = message.TypeTags();
        const std::size_t count = tags != nullptr ? std::strlen(tags) : 0;
        if (count > 0 && tags[-1] == ',' && std::strspn(tags + 1, "i") == count - 1)
        {
            // The ids follow the command's text (padded to four bytes).
            frame.aliveWire = reinterpret_cast<const unsigned char*>(
                command + ((std::strlen(command) + 4) & ~std::size_t(3)));
            frame.aliveWireCount = count - 1;
            return;
        }
        frame.alive.reserve(message.ArgumentCount());
        for (; arg != end; ++arg)
        {
            long id = 0;
            if (!ReadId(*arg, id))
            {
                reportDropped("bad alive message");
                frame.clear();
                return;
            }
            // Listed twice is listed: the commit only asks whether an id is
            // there.
            frame.alive.push_back(id);
        }
    }
    else if (std::strcmp(command, "set") == 0)
    {
        // 2Dcur: s x y X Y m. 2Dobj: s i x y a X Y A m r.
        const std::size_t wanted = isCursor ? 6 : 10;
        if (message.ArgumentCount() < wanted)
        {
            reportDropped("short set message");
            return;
        }
        Frame::Set set{};
        long symbol = 0;
        float values[9] = {};
        bool ok = ReadId(*arg++, set.id);
        if (isObject)
            ok = ok && ReadId(*arg++, symbol);
        const int numbers = isCursor ? 5 : 8;
        for (int i = 0; ok && i < numbers; i++)
            ok = ReadNumber(*arg++, values[i]);
        if (!ok)
        {
            reportDropped("bad set message");
            return;
        }
        set.symbol = static_cast<int>(symbol);
        set.x = Clamp01(values[0]);
        set.y = Clamp01(values[1]);
        if (isCursor)
        {
            set.xSpeed = values[2];
            set.ySpeed = values[3];
            set.accel = values[4];
        }
        else
        {
            set.angle = values[2];
            set.xSpeed = values[3];
            set.ySpeed = values[4];
            set.accel = values[6];
        }
        // Every set is kept until the frame is committed (as many as the
        // datagram holds): each one past the limits is told there.
        frame.sets.push_back(set);
    }
    else if (std::strcmp(command, "fseq") == 0)
    {
        long fseq = 0;
        if (arg == end || !ReadId(*arg, fseq))
        {
            reportDropped("bad fseq message");
            frame.clear();
            return;
        }
        frame.fseq = fseq;
        Source* source = sourceOf(frame, from, TuioTime::getSessionTime());
        if (source == nullptr)
            reportDropped("source beyond the limit");
        else if (isCursor)
            commitCursors(frame, *source);
        else
            commitObjects(frame, *source);
        frame.clear();
    }
    else if (std::strcmp(command, "source") == 0)
    {
        if (arg == end || !arg->IsString() || *arg->AsStringUnchecked() == '\0')
        {
            // The frame is still read, as the sender address's.
            reportDropped("bad source message");
            return;
        }
        frame.source = arg->AsStringUnchecked();
    }
    // Unknown commands change nothing.
}

TuioClient::Source* TuioClient::sourceOf(const Frame& frame, const std::string& from,
                                         const TuioTime& now)
{
    // A named source is its name from the sender's IP address (two trackers
    // of one kind on two machines give one name); one without a name is its
    // sender's address and port. The two never share a key: an address holds
    // no space.
    const std::string address = SenderAddress(from);
    const bool named = !frame.source.empty();
    const std::string key = named ? "=" + address + " " + frame.source : "@" + from;
    auto it = m_Sources.find(key);
    if (it == m_Sources.end())
    {
        if (m_Sources.size() >= MaxSources)
            return nullptr;
        std::string name = named ? frame.source : from;
        if (named && !address.empty())
            name += " from " + address;
        Source source{m_NextSourceId, name, -1, TuioTime(), now};
        // Numbers are taken afresh for each source; 0 is a server's own.
        m_NextSourceId = m_NextSourceId == std::numeric_limits<int>::max() ? 1 : m_NextSourceId + 1;
        it = m_Sources.emplace(key, source).first;
    }
    it->second.lastHeard = now;
    return &it->second;
}

bool TuioClient::acceptFrame(const Frame& frame, Source& source, const TuioTime& now)
{
    const bool gap = (now - source.lastFrameTime).getTotalMicroseconds() > FrameGapMicroseconds;
    if (frame.fseq == -1)
        return true;
    if (frame.fseq >= source.currentFrame || source.currentFrame - frame.fseq > LateFrameWindow ||
        gap || source.currentFrame < 0)
    {
        source.currentFrame = frame.fseq;
        source.lastFrameTime = now;
        return true;
    }
    return false;
}

void TuioClient::commitCursors(Frame& frame, Source& source)
{
    // Objects take every frame (see commitObjects).
    const TuioTime now = TuioTime::getSessionTime();
    if (!acceptFrame(frame, source, now))
        return;
    const int sourceId = source.id;
    std::vector<TuioCursor*> removed, added, updated;
    std::size_t overflow = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_CursorLock);
        FrameIds<TuioCursor> ids(frame.alive, frame.aliveWire, frame.aliveWireCount, frame.hasAlive,
                                 OfSource(m_Cursors, sourceId), frame.sets);
        if (frame.hasAlive)
        {
            for (auto it = m_Cursors.begin(); it != m_Cursors.end();)
            {
                if ((*it)->getSourceID() == sourceId && !ids.find((*it)->getSessionID())->alive)
                {
                    (*it)->remove(now);
                    removed.push_back(*it);
                    it = m_Cursors.erase(it);
                }
                else
                    ++it;
            }
        }
        // The cursor ids held; a new cursor takes the lowest free one (with
        // at most MaxContainers present, one below MaxContainers).
        std::vector<bool> used(MaxContainers, false);
        for (TuioCursor* c : m_Cursors)
            if (c->getCursorID() >= 0 && static_cast<std::size_t>(c->getCursorID()) < used.size())
                used[static_cast<std::size_t>(c->getCursorID())] = true;
        for (const Frame::Set& set : frame.sets)
        {
            auto* entry = ids.find(set.id);
            if (!entry->alive || entry->beyond)
                continue;
            TuioCursor* cursor = entry->container;
            if (cursor == nullptr)
            {
                if (m_Cursors.size() >= MaxContainers)
                {
                    // Counted once a frame, however many sets it has.
                    entry->beyond = true;
                    overflow++;
                    continue;
                }
                const auto free = std::find(used.begin(), used.end(), false);
                const int id = static_cast<int>(free - used.begin());
                if (free != used.end())
                    *free = true;
                cursor = new TuioCursor(now, set.id, id, set.x, set.y);
                cursor->setSourceID(sourceId);
                m_Cursors.push_back(cursor);
                added.push_back(cursor);
                entry->container = cursor;
                entry->added = true;
                continue;
            }
            if (entry->added)
                continue; // added in this frame: the first set holds
            cursor->update(now, set.x, set.y, set.xSpeed, set.ySpeed, set.accel);
            if (!entry->updated)
                updated.push_back(cursor);
            entry->updated = true;
        }
    }

    const std::vector<TuioListener*> targets = listeners();
    for (TuioCursor* cursor : removed)
    {
        for (TuioListener* l : targets)
            l->removeTuioCursor(cursor);
        delete cursor;
    }
    for (TuioCursor* cursor : added)
        for (TuioListener* l : targets)
            l->addTuioCursor(cursor);
    for (TuioCursor* cursor : updated)
        for (TuioListener* l : targets)
            l->updateTuioCursor(cursor);
    for (TuioListener* l : targets)
        l->refresh(now);
    if (overflow > 0)
        reportDropped("cursor beyond the limit", overflow);
}

void TuioClient::commitObjects(Frame& frame, Source& source)
{
    const TuioTime now = TuioTime::getSessionTime();
    const int sourceId = source.id;
    std::vector<TuioObject*> removed, added, updated;
    std::size_t overflow = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_ObjectLock);
        FrameIds<TuioObject> ids(frame.alive, frame.aliveWire, frame.aliveWireCount, frame.hasAlive,
                                 OfSource(m_Objects, sourceId), frame.sets);
        if (frame.hasAlive)
        {
            for (auto it = m_Objects.begin(); it != m_Objects.end();)
            {
                if ((*it)->getSourceID() == sourceId && !ids.find((*it)->getSessionID())->alive)
                {
                    (*it)->remove(now);
                    removed.push_back(*it);
                    it = m_Objects.erase(it);
                }
                else
                    ++it;
            }
        }
        for (const Frame::Set& set : frame.sets)
        {
            auto* entry = ids.find(set.id);
            if (!entry->alive || entry->beyond)
                continue;
            TuioObject* object = entry->container;
            if (object == nullptr)
            {
                if (m_Objects.size() >= MaxContainers)
                {
                    entry->beyond = true;
                    overflow++;
                    continue;
                }
                object = new TuioObject(now, set.id, set.symbol, set.x, set.y, set.angle);
                object->setSourceID(sourceId);
                m_Objects.push_back(object);
                added.push_back(object);
                entry->container = object;
                entry->added = true;
                continue;
            }
            if (entry->added)
                continue;
            object->update(now, set.x, set.y, set.xSpeed, set.ySpeed, set.accel);
            object->setAngle(set.angle);
            if (!entry->updated)
                updated.push_back(object);
            entry->updated = true;
        }
    }

    const std::vector<TuioListener*> targets = listeners();
    for (TuioObject* object : removed)
    {
        for (TuioListener* l : targets)
            l->removeTuioObject(object);
        delete object;
    }
    for (TuioObject* object : added)
        for (TuioListener* l : targets)
            l->addTuioObject(object);
    for (TuioObject* object : updated)
        for (TuioListener* l : targets)
            l->updateTuioObject(object);
    if (overflow > 0)
        reportDropped("object beyond the limit", overflow);
}

void TuioClient::expireSilentSources(const TuioTime& now)
{
    std::vector<Source> silent;
    for (auto it = m_Sources.begin(); it != m_Sources.end();)
    {
        if ((now - it->second.lastHeard).getTotalMicroseconds() > SourceTimeoutMicroseconds)
        {
            silent.push_back(it->second);
            it = m_Sources.erase(it);
        }
        else
            ++it;
    }
    if (silent.empty())
        return;

    auto isSilent = [&silent](const TuioContainer* c)
    {
        for (const Source& s : silent)
            if (s.id == c->getSourceID())
                return true;
        return false;
    };
    std::vector<TuioCursor*> cursors;
    std::vector<TuioObject*> objects;
    {
        std::lock_guard<std::recursive_mutex> hold(m_CursorLock);
        for (auto it = m_Cursors.begin(); it != m_Cursors.end();)
        {
            if (isSilent(*it))
            {
                (*it)->remove(now);
                cursors.push_back(*it);
                it = m_Cursors.erase(it);
            }
            else
                ++it;
        }
    }
    {
        std::lock_guard<std::recursive_mutex> hold(m_ObjectLock);
        for (auto it = m_Objects.begin(); it != m_Objects.end();)
        {
            if (isSilent(*it))
            {
                (*it)->remove(now);
                objects.push_back(*it);
                it = m_Objects.erase(it);
            }
            else
                ++it;
        }
    }
    if (cursors.empty() && objects.empty())
        return;

    // What each source lost, for the log.
    std::vector<std::string> lines;
    for (const Source& s : silent)
    {
        std::size_t c = 0, o = 0;
        for (const TuioCursor* cursor : cursors)
            c += cursor->getSourceID() == s.id ? 1 : 0;
        for (const TuioObject* object : objects)
            o += object->getSourceID() == s.id ? 1 : 0;
        if (c + o > 0)
            lines.push_back(
                "TUIO client: source " + (s.name.empty() ? std::string("(unnamed)") : s.name) +
                " on port " + std::to_string(getPort()) + " silent for " +
                std::to_string(SourceTimeoutMicroseconds / 1000) + " ms: " + std::to_string(c) +
                " cursor(s) and " + std::to_string(o) + " object(s) removed");
    }

    const std::vector<TuioListener*> targets = listeners();
    for (TuioCursor* cursor : cursors)
    {
        for (TuioListener* l : targets)
            l->removeTuioCursor(cursor);
        delete cursor;
    }
    for (TuioObject* object : objects)
    {
        for (TuioListener* l : targets)
            l->removeTuioObject(object);
        delete object;
    }
    for (TuioListener* l : targets)
        l->refresh(now);
    if (m_LogSink)
        for (const std::string& line : lines)
            m_LogSink(line);
}

void TuioClient::reportDropped(const char* what, std::size_t count)
{
    m_Dropped += static_cast<int64_t>(count);
    m_DroppedWhat = what;
    flushDropped();
}

void TuioClient::flushDropped(bool end)
{
    if (m_pReceiver != nullptr)
        m_pReceiver->Tell(end);
    if (m_Dropped == 0)
        return;
    const TuioTime now = TuioTime::getSessionTime();
    if (!end && (now - m_LastReport).getTotalMicroseconds() < 1000000)
        return;
    if (m_LogSink)
        m_LogSink("TUIO client: input dropped on port " + std::to_string(getPort()) + ": " +
                  std::to_string(m_Dropped) + " (last: " + m_DroppedWhat + ")");
    m_Dropped = 0;
    m_LastReport = now;
}

} // namespace TUIO
