// The OSC receiver's listener over loopback UDP against oscpack on its own.
//
// Receive: bursts of 1k and 10k sensor messages (of the arguments a
// remote-control request has), one message a datagram, sent to 127.0.0.1 and
// counted once decoded. The listener decodes
// each message into data and queues it; the baseline is an oscpack packet
// listener on the same kind of socket that only parses the same datagrams
// and reads every argument. The sender keeps at most Window datagrams in
// flight so that neither side loses any to the socket's buffer. A 10k burst
// of these holds more than the listener's bound (QueueBytes) while nothing
// hands it on: the listener drops the rest at its door, and a datagram
// counts as taken once it is queued or dropped there ("door_dropped", the
// share of the burst). (Once only the queued ones counted: the 10k burst
// waited for ever.) A burst whose receiver takes nothing more for 10 s ends
// the case with an error.
//
// Decode: the same 10k burst handed to the listener (and to oscpack's parse)
// in the benchmark's own thread, no socket. DecodeAndDrain also times the
// frame's drain of it (no outlets: every message built into data and routed
// nowhere; as many frames as the drain takes), the whole way from datagram to
// data message.
//
// Stream: a sensor or fader stream of 2,000 "/zelvan DATA" datagrams a
// second for 30 s (one iteration), paced, to a listener on its own socket
// whose frames run at 60 a second: the share delivered ("delivered", 1 when
// none is lost) and the delay from a datagram's sending to the frame that
// handed it on, in frames ("p50_frames", "p95_frames").
//
// Frame: what one frame costs the frame thread when a 10k burst came: the
// listener's Update routing what its share of time takes of it (into an
// outlet, or into requests for the console, handed on as one batch and
// removed again). Of a burst of requests the listener takes what its
// requests' bound (QueueRequestBytes) holds, about 2,300 of these; the rest
// is dropped at the door.
//
// FullBound: the heap (mallinfo2) a bound full of small messages (seven
// values each) takes while it waits and, at most, while the frames hand it
// on ("waiting_MB", "peak_MB"), and the messages it holds.
//
// BundleFlood: bundles of 5,415 tiny messages, 400 a second (argument 0) or
// as fast as one sender sends them (argument 1), to a listener's socket for
// 5 s, with 2,000 DATA datagrams a second beside them and frames at 60 a
// second: the share of the time the frames spend in the listener
// ("frame_share"), its longest frame ("max_frame_ms"), the frame thread's
// longest wait for the listener's lock (its queue's count, read every
// millisecond between the frames: "max_lock_wait_ms"), the bundles sent, the
// messages handed on a second and the share of the stream delivered.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>
#include <osc/OscPacketListener.h>

#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "zeOscPacketListener.h"
#include "zeOscRequests.h"

namespace
{

const int Window = 128;

// A loopback port that was free a moment ago.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// The loopback address with the port, built from its numbers: oscpack looks
// a name up with gethostbyname, whose result two threads that start their
// senders at once (the bundle flood's) write over for each other.
IpEndpointName Loopback(int port)
{
    return IpEndpointName(127, 0, 0, 1, port);
}

// The datagram every burst is made of.
std::string Request(int i)
{
    char buffer[256];
    osc::OutboundPacketStream p(buffer, sizeof(buffer));
    p << osc::BeginMessage("/accxyz") << "valueset"
      << "layer1"
      << "alpha" << i << 0.5f << osc::EndMessage;
    return std::string(p.Data(), p.Size());
}

// Every frame the listener's queue needs to be empty, a millisecond apart
// (the frames' share of time grows between them).
void DrainAll(zeOscPacketListener& listener, zeOutlets& outlets, zeEventList* events = nullptr,
              zeOscRequests* posted = nullptr)
{
    while (listener.Pending() > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (posted != nullptr)
            posted->Remove();
        listener.Update(&outlets, false, events, posted != nullptr ? 1 : 0, 100, false, posted);
    }
    if (posted != nullptr)
        posted->Remove();
}

// How long a burst waits for the receiver to take one more datagram before
// it gives up.
const std::chrono::seconds Stall{10};

// Sends n datagrams with at most Window not yet counted by taken() (a count
// from base on: each datagram the receiver took, whatever became of it);
// false when the receiver took none for Stall (a datagram lost on the way),
// so that a burst never waits for datagrams that will not come.
template <typename Taken>
bool Burst(UdpTransmitSocket& out, const std::string& datagram, long n, long base, Taken taken)
{
    using Clock = std::chrono::steady_clock;
    long last = taken();
    auto progress = Clock::now();
    const auto until = [&](long count)
    {
        for (long now = taken(); now - base < count; now = taken())
        {
            if (now != last)
            {
                last = now;
                progress = Clock::now();
            }
            else if (Clock::now() - progress > Stall)
                return false;
            std::this_thread::yield();
        }
        return true;
    };
    for (long sent = 0; sent < n; sent++)
    {
        if (!until(sent - Window + 1))
            return false;
        out.Send(datagram.data(), datagram.size());
    }
    return until(n);
}

class ParseOnly : public osc::OscPacketListener
{
public:
    std::atomic<long> m_Count{0};
    std::atomic<long> m_Sink{0};

protected:
    void ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName&) override
    {
        long sink = static_cast<long>(std::strlen(m.AddressPattern()));
        for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg)
        {
            switch (arg->TypeTag())
            {
                case osc::INT32_TYPE_TAG:
                    sink += arg->AsInt32();
                    break;
                case osc::FLOAT_TYPE_TAG:
                    sink += static_cast<long>(arg->AsFloat());
                    break;
                case osc::STRING_TYPE_TAG:
                    sink += static_cast<long>(std::strlen(arg->AsString()));
                    break;
                default:
                    break;
            }
        }
        m_Sink.fetch_add(sink, std::memory_order_relaxed);
        m_Count.fetch_add(1, std::memory_order_release);
    }
};

void BM_ReceiveOscpackOnly(benchmark::State& state)
{
    const long n = state.range(0);
    const int port = FreePort();
    ParseOnly listener;
    UdpListeningReceiveSocket socket(Loopback(port), &listener);
    std::thread thread([&socket] { socket.Run(); });
    UdpTransmitSocket out(Loopback(port));
    const std::string datagram = Request(7);
    for (auto _ : state)
    {
        const long base = listener.m_Count.load(std::memory_order_acquire);
        if (!Burst(out, datagram, n, base,
                   [&listener] { return listener.m_Count.load(std::memory_order_acquire); }))
        {
            state.SkipWithError("a datagram of the burst never came");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    socket.AsynchronousBreak();
    thread.join();
}

// Binds a receive socket to the loopback port for the listener and starts
// the listener's thread; false, with the benchmark skipped, when the socket
// cannot be bound.
bool Listen(benchmark::State& state, zeOscPacketListener& listener, int port)
{
    zeOscReceiveSocket* socket = new zeOscReceiveSocket();
    zeText0 error;
    if (!socket->Bind(0x7F000001UL, port, error))
    {
        state.SkipWithError(static_cast<const char*>(error));
        delete socket;
        return false;
    }
    listener.Set(socket);
    listener.CreateThread();
    return true;
}

void BM_ReceiveListener(benchmark::State& state)
{
    const long n = state.range(0);
    const int port = FreePort();
    zeOscPacketListener listener;
    if (!Listen(state, listener, port))
        return;
    UdpTransmitSocket out(Loopback(port));
    const std::string datagram = Request(7);
    zeOutlets outlets;
    // What the listener took: each datagram queued, or dropped at its door
    // (one message each). The drops are read under the listener's lock, so
    // only while the queued count stands still (the door drops those past
    // the bound).
    using Clock = std::chrono::steady_clock;
    long queued = -1;
    long dropped = 0;
    auto stood = Clock::now();
    const auto taken = [&]
    {
        const long now = listener.Queued();
        if (now != queued)
        {
            queued = now;
            stood = Clock::now();
        }
        else if (Clock::now() - stood > std::chrono::microseconds(20))
        {
            dropped = listener.Counts().dropped;
            stood = Clock::now();
        }
        return queued + dropped;
    };
    const long droppedBefore = listener.Counts().dropped;
    for (auto _ : state)
    {
        const long base = taken();
        if (!Burst(out, datagram, n, base, taken))
        {
            state.SkipWithError("a datagram of the burst never came");
            break;
        }
        state.PauseTiming();
        DrainAll(listener, outlets);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["door_dropped"] = benchmark::Counter(
        static_cast<double>(listener.Counts().dropped - droppedBefore) / static_cast<double>(n),
        benchmark::Counter::kAvgIterations);
    listener.Stop();
}

// The decoding alone, without the socket: a 10k burst handed straight to
// ProcessPacket, against oscpack parsing the same datagrams and reading every
// argument. What the listener does per message beyond the parse shows here
// without the scheduling noise of the loopback runs. (The listener's queue is
// handed back to it between bursts, as the frame does, untimed.)
void BM_DecodeOscpackOnly(benchmark::State& state)
{
    const long n = state.range(0);
    ParseOnly listener;
    const std::string datagram = Request(7);
    for (auto _ : state)
        for (long i = 0; i < n; i++)
            listener.ProcessPacket(datagram.data(), static_cast<int>(datagram.size()),
                                   IpEndpointName());
    state.SetItemsProcessed(state.iterations() * n);
}

// Decodes n copies of one datagram into the listener's queue, then drains it
// with the frame thread's Update; the drain is timed only when asked.
void DecodeThenDrain(benchmark::State& state, bool timeDrain)
{
    const long n = state.range(0);
    zeOscPacketListener listener;
    const std::string datagram = Request(7);
    zeOutlets outlets;
    for (auto _ : state)
    {
        for (long i = 0; i < n; i++)
            listener.ProcessPacket(datagram.data(), static_cast<int>(datagram.size()),
                                   IpEndpointName());
        if (!timeDrain)
            state.PauseTiming();
        DrainAll(listener, outlets);
        if (!timeDrain)
            state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DecodeListener(benchmark::State& state)
{
    DecodeThenDrain(state, false);
}

void BM_DecodeAndDrainListener(benchmark::State& state)
{
    DecodeThenDrain(state, true);
}

// One frame with a 10k burst waiting: range(0) 0 routes every message into
// an outlet ("DATA"), 1 turns every message into a request for the console;
// range(1) 1 also publishes every message on a DATAMESSAGES outlet.
void BM_FrameWith10kBurst(benchmark::State& state)
{
    const bool requests = state.range(0) == 1;
    const long n = 10000;
    char buffer[256];
    osc::OutboundPacketStream p(buffer, sizeof(buffer));
    if (requests)
        p << osc::BeginMessage("/zelvan") << "valueset"
          << "layer1"
          << "alpha" << 3 << 0.5f << osc::EndMessage;
    else
        p << osc::BeginMessage("/zelvan") << "DATA"
          << "speed" << 0.5f << osc::EndMessage;

    zeOscPacketListener listener;
    zeOutlet speed;
    speed.Init("speed", 0, zeText0("DOUBLE"));
    zeOutlet all;
    all.Init("DATAMESSAGES", 1, zeText0("MESSAGES"));
    zeOutlets outlets;
    outlets.Add(&speed);
    if (state.range(1) == 1)
        outlets.Add(&all);
    zeEventList events;
    zeOscRequests posted;
    long handled = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        posted.Remove();
        for (long i = 0; i < n; i++)
            listener.ProcessPacket(p.Data(), static_cast<int>(p.Size()), IpEndpointName());
        state.ResumeTiming();
        handled += listener.Update(&outlets, false, &events, 1, 100, false, &posted);
        state.PauseTiming();
        DrainAll(listener, outlets, &events, &posted);
        state.ResumeTiming();
    }
    // The messages the frame handled (its share of the burst).
    state.SetItemsProcessed(handled);
}

void BM_Stream(benchmark::State& state)
{
    const int perSecond = 2000;
    const int seconds = static_cast<int>(state.range(0));
    const int port = FreePort();
    zeOscPacketListener listener;
    if (!Listen(state, listener, port))
        return;
    zeOutlet fader;
    fader.Init("fader", 0, zeText0("DOUBLE"));
    zeOutlet all;
    all.Init("DATAMESSAGES", 1, zeText0("MESSAGES"));
    zeOutlets outlets;
    outlets.Add(&fader);
    outlets.Add(&all);
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    for (auto _ : state)
    {
        const long total = static_cast<long>(perSecond) * seconds;
        const auto begin = Clock::now();
        std::thread sender(
            [&]
            {
                UdpTransmitSocket out(Loopback(port));
                char buffer[256];
                for (long i = 0; i < total; i++)
                {
                    std::this_thread::sleep_until(begin + i * std::chrono::microseconds(1000000) /
                                                              perSecond);
                    osc::OutboundPacketStream p(buffer, sizeof(buffer));
                    p << osc::BeginMessage("/zelvan") << "DATA"
                      << "fader" << static_cast<osc::int64>(i) << osc::EndMessage;
                    out.Send(p.Data(), p.Size());
                }
            });
        std::vector<double> delays;
        delays.reserve(static_cast<size_t>(total));
        const auto end = begin + std::chrono::seconds(seconds) + std::chrono::seconds(1);
        for (long n = 1; Clock::now() < end; n++)
        {
            std::this_thread::sleep_until(begin + n * frame);
            const auto now = Clock::now();
            listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
            const zeDataMessages& got = all.GetMessages();
            for (unsigned m = 0; m < got.Count(); m++)
            {
                const zeDatas& message = got.Get(static_cast<int>(m));
                if (message.Count() < 4)
                    continue;
                const auto sent =
                    begin + message.Get(3).Long() * std::chrono::microseconds(1000000) / perSecond;
                delays.push_back(std::chrono::duration<double>(now - sent) / frame);
            }
        }
        sender.join();
        std::sort(delays.begin(), delays.end());
        state.counters["delivered"] = static_cast<double>(delays.size()) / total;
        state.counters["p50_frames"] = delays.empty() ? 0 : delays[delays.size() / 2];
        state.counters["p95_frames"] = delays.empty() ? 0 : delays[delays.size() * 95 / 100];
    }
    listener.Stop();
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_FullBound(benchmark::State& state)
{
    for (auto _ : state)
    {
        const size_t before = HeapInUse();
        size_t waiting = 0;
        size_t peak = 0;
        long taken = 0;
        {
            zeOscPacketListener listener;
            zeOutlet all;
            all.Init("DATAMESSAGES", 0, zeText0("MESSAGES"));
            zeOutlets outlets;
            outlets.Add(&all);
            char buffer[256];
            for (int i = 0; i < 200000 && listener.Counts().dropped == 0; i++)
            {
                osc::OutboundPacketStream p(buffer, sizeof(buffer));
                p << osc::BeginMessage("/sensor") << i << 0.5f << 1.5f << 2.5f << 3.5f << 4.5f
                  << 5.5f << osc::EndMessage;
                listener.ProcessPacket(p.Data(), static_cast<int>(p.Size()), IpEndpointName());
            }
            taken = listener.Queued();
            waiting = HeapInUse() - before;
            while (listener.Pending() > 0)
            {
                listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
                peak = std::max(peak, HeapInUse() - before);
            }
        }
        state.counters["messages"] = static_cast<double>(taken);
        state.counters["waiting_MB"] = static_cast<double>(waiting) / (1 << 20);
        state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    }
}

void BM_BundleFlood(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int port = FreePort();
    zeOscPacketListener listener;
    if (!Listen(state, listener, port))
        return;
    zeOutlet all;
    all.Init("DATAMESSAGES", 1, zeText0("MESSAGES"));
    zeOutlets outlets;
    outlets.Add(&all);
    static char buffer[65536];
    osc::OutboundPacketStream bundle(buffer, sizeof(buffer));
    bundle << osc::BeginBundleImmediate;
    for (int i = 0; i < 5415; i++)
        bundle << osc::BeginMessage("/a") << osc::EndMessage;
    bundle << osc::EndBundle;
    const std::string flood(bundle.Data(), bundle.Size());
    for (auto _ : state)
    {
        const bool fullRate = state.range(0) != 0;
        const auto begin = Clock::now();
        const auto end = begin + std::chrono::seconds(5);
        std::atomic<long> bundles{0};
        std::thread flooding(
            [&]
            {
                UdpTransmitSocket out(Loopback(port));
                for (auto next = begin; Clock::now() < end; next += std::chrono::microseconds(2500))
                {
                    out.Send(flood.data(), flood.size());
                    bundles++;
                    if (!fullRate)
                        std::this_thread::sleep_until(next);
                }
            });
        const long streamed = 10000;
        std::thread stream(
            [&]
            {
                UdpTransmitSocket out(Loopback(port));
                char data[256];
                for (long i = 0; i < streamed; i++)
                {
                    std::this_thread::sleep_until(begin + i * std::chrono::microseconds(500));
                    osc::OutboundPacketStream p(data, sizeof(data));
                    p << osc::BeginMessage("/zelvan") << "DATA"
                      << "fader" << static_cast<osc::int64>(i) << osc::EndMessage;
                    out.Send(p.Data(), p.Size());
                }
            });
        Clock::duration inFrames{};
        Clock::duration longest{};
        Clock::duration longestWait{};
        long handed = 0;
        long delivered = 0;
        const auto frame = std::chrono::microseconds(16667);
        for (long n = 1; Clock::now() < end; n++)
        {
            // Between the frames, the lock is taken every millisecond.
            while (Clock::now() + std::chrono::milliseconds(1) < begin + n * frame)
            {
                const auto asked = Clock::now();
                benchmark::DoNotOptimize(listener.Pending());
                longestWait = std::max(longestWait, Clock::now() - asked);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::this_thread::sleep_until(begin + n * frame);
            const auto t0 = Clock::now();
            handed += listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
            const auto spent = Clock::now() - t0;
            inFrames += spent;
            longest = std::max(longest, spent);
            const zeDataMessages& got = all.GetMessages();
            for (unsigned m = 0; m < got.Count(); m++)
                if (got.Get(static_cast<int>(m)).Count() == 4)
                    delivered++;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        flooding.join();
        stream.join();
        while (listener.Pending() > 0)
        {
            listener.Update(&outlets, false, nullptr, 0, 100, false, nullptr);
            const zeDataMessages& got = all.GetMessages();
            for (unsigned m = 0; m < got.Count(); m++)
                if (got.Get(static_cast<int>(m)).Count() == 4)
                    delivered++;
        }
        state.counters["frame_share"] = std::chrono::duration<double>(inFrames).count() / seconds;
        state.counters["max_frame_ms"] = std::chrono::duration<double, std::milli>(longest).count();
        state.counters["max_lock_wait_ms"] =
            std::chrono::duration<double, std::milli>(longestWait).count();
        state.counters["bundles"] = static_cast<double>(bundles.load());
        state.counters["handed_per_s"] = handed / seconds;
        state.counters["delivered"] = static_cast<double>(delivered) / streamed;
    }
    listener.Stop();
}

} // namespace

BENCHMARK(BM_FullBound)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundleFlood)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Stream)->Arg(30)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReceiveOscpackOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveListener)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOscpackOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeListener)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndDrainListener)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWith10kBurst)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
