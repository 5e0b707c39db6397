// The OSC receiver's listener over loopback UDP against oscpack on its own.
//
// Receive: bursts of 1k and 10k sensor messages (of the arguments a
// remote-control request has), one message a datagram, sent to 127.0.0.1 and
// counted once decoded. The listener decodes
// each message into data and queues it; the baseline is an oscpack packet
// listener on the same kind of socket that only parses the same datagrams
// and reads every argument. The sender keeps at most Window datagrams in
// flight so that neither side loses any to the socket's buffer.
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
// listener's Update routing all of it (into an outlet, or into requests for
// the console, handed on as one batch and removed again). Of a burst of
// requests the listener takes what its requests' byte bound
// (QueueRequestBytes) holds, about 2,800 of these; the rest is dropped at
// the door.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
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

// Every frame the listener's queue needs to be empty.
void DrainAll(zeOscPacketListener& listener, zeOutlets& outlets, zeEventList* events = nullptr,
              zeOscRequests* posted = nullptr)
{
    for (int frame = 0; frame < 100000; frame++)
    {
        if (posted != nullptr)
            posted->Remove();
        if (listener.Update(&outlets, false, events, posted != nullptr ? 1 : 0, 100, false,
                            posted) == 0)
            break;
    }
    if (posted != nullptr)
        posted->Remove();
}

// Sends n datagrams with at most Window not yet counted by received().
template <typename Received>
void Burst(UdpTransmitSocket& out, const std::string& datagram, long n, long base,
           Received received)
{
    for (long sent = 0; sent < n; sent++)
    {
        while (sent - (received() - base) >= Window)
            std::this_thread::yield();
        out.Send(datagram.data(), datagram.size());
    }
    while (received() - base < n)
        std::this_thread::yield();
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
    UdpListeningReceiveSocket socket(IpEndpointName("127.0.0.1", port), &listener);
    std::thread thread([&socket] { socket.Run(); });
    UdpTransmitSocket out(IpEndpointName("127.0.0.1", port));
    const std::string datagram = Request(7);
    for (auto _ : state)
    {
        const long base = listener.m_Count.load(std::memory_order_acquire);
        Burst(out, datagram, n, base,
              [&listener] { return listener.m_Count.load(std::memory_order_acquire); });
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
    UdpTransmitSocket out(IpEndpointName("127.0.0.1", port));
    const std::string datagram = Request(7);
    zeOutlets outlets;
    for (auto _ : state)
    {
        const long base = listener.Queued();
        Burst(out, datagram, n, base, [&listener] { return listener.Queued(); });
        state.PauseTiming();
        DrainAll(listener, outlets);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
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
                UdpTransmitSocket out(IpEndpointName("127.0.0.1", port));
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

} // namespace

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
    ->Unit(benchmark::kMillisecond);
