// The GStreamer media graph on real pipelines: movie files made with
// gst-launch-1.0, a live test source standing in for a camera, an HTTP stream
// served on 127.0.0.1, a sound file played into a null audio output.
#include <gtest/gtest.h>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/zeDataSession.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"

#include "ze_log_util.h"
#include "ze_media_fixtures.h"

namespace
{

// The graph with its protected parts in reach.
class Probe : public zeGsGraph
{
public:
    using zeGsGraph::QueueSample;
    void SetPool(zeBucketsPool* pool) { m_pBucketsPool = pool; }
    unsigned int BusWatch() const { return m_BusWatchId; }
    void* Sink() { return m_pFakeSink; }
    int ElementCount()
    {
        return m_pGstPipeline != nullptr
                   ? static_cast<int>(GST_BIN_NUMCHILDREN(GST_BIN(m_pGstPipeline)))
                   : 0;
    }
};

// Counts the frames a sink announces, leaving them in the sink.
GstFlowReturn CountSample(GstElement* sink, gpointer count)
{
    (void)sink;
    ++*static_cast<std::atomic<int>*>(count);
    return GST_FLOW_OK;
}

// What GStreamer complains about while alive: the bus's own error lines (a
// second watch on a bus) and GLib's warnings and criticals.
class GstComplaints
{
public:
    GstComplaints()
    {
        gst_init(nullptr, nullptr);
        m_WasActive = gst_debug_is_active();
        gst_debug_set_active(TRUE);
        gst_debug_set_threshold_for_name("GST_BUS", GST_LEVEL_ERROR);
        gst_debug_add_log_function(&OnDebug, this, nullptr);
        m_Handler = g_log_set_handler(
            "GStreamer", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
            &OnLog, this);
    }
    ~GstComplaints()
    {
        g_log_remove_handler("GStreamer", m_Handler);
        gst_debug_remove_log_function_by_data(this);
        gst_debug_unset_threshold_for_name("GST_BUS");
        gst_debug_set_active(m_WasActive);
    }
    GstComplaints(const GstComplaints&) = delete;
    GstComplaints& operator=(const GstComplaints&) = delete;

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> taken;
        taken.swap(m_Lines);
        return taken;
    }

private:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.push_back(line);
    }
    static void OnDebug(GstDebugCategory* category, GstDebugLevel level, const gchar* file,
                        const gchar* function, gint line, GObject* object, GstDebugMessage* message,
                        gpointer self)
    {
        (void)file;
        (void)function;
        (void)line;
        (void)object;
        if (level <= GST_LEVEL_ERROR)
            static_cast<GstComplaints*>(self)->Add(
                std::string(gst_debug_category_get_name(category)) + ": " +
                gst_debug_message_get(message));
    }
    static void OnLog(const gchar* domain, GLogLevelFlags level, const gchar* message,
                      gpointer self)
    {
        (void)domain;
        (void)level;
        static_cast<GstComplaints*>(self)->Add(message != nullptr ? message : "");
    }

    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    gboolean m_WasActive = FALSE;
    guint m_Handler = 0;
};

template <typename T>
T Property(void* element, const char* name)
{
    T value{};
    g_object_get(element, name, &value, nullptr);
    return value;
}

class GraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeGsGraph::SetAudioSinkName("fakeaudiosink");
        zetest::TakeLog();
    }
    zetest::MediaFixtures files;
    zeBucketsPool pool;
};

// Serves one file over HTTP on 127.0.0.1 until destroyed. An endless server
// sends the file again and again without a length, paced at about a part
// (1/parts of the file) every 40 ms, as a network camera sends its pictures.
// No socket call waits for long: the server stops within a fraction of a
// second, whatever its clients do.
class HttpServer
{
public:
    HttpServer(const std::string& body, const std::string& type, int parts = 0)
        : m_Body(body), m_Type(type), m_Parts(parts)
    {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int yes = 1;
        setsockopt(m_Socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_Socket, 4);
        socklen_t length = sizeof address;
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~HttpServer()
    {
        m_Stop = true;
        m_Thread.join();
        for (std::thread& client : m_Clients)
            client.join();
        close(m_Socket);
    }
    int Port() const { return m_Port; }

private:
    void Serve()
    {
        while (!m_Stop)
        {
            pollfd p{m_Socket, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept(m_Socket, nullptr, nullptr);
            if (client >= 0)
                m_Clients.emplace_back([this, client] { Answer(client); });
        }
    }

    // Waits until the client socket is ready for events, in short steps so
    // that a stopping server never waits on a peer that went quiet.
    bool Ready(int client, short events)
    {
        while (!m_Stop)
        {
            pollfd p{client, events, 0};
            const int n = poll(&p, 1, 50);
            if (n < 0)
                return false;
            if (n > 0)
                return true;
        }
        return false;
    }

    bool Send(int client, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size() && Ready(client, POLLOUT))
        {
            const ssize_t n =
                send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return sent == bytes.size();
    }

    void Answer(int client)
    {
        std::string request;
        char chunk[1024];
        while (request.find("\r\n\r\n") == std::string::npos && Ready(client, POLLIN))
        {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            request.append(chunk, static_cast<size_t>(n));
        }
        if (m_Parts > 0)
        {
            if (Send(client, "HTTP/1.0 200 OK\r\nContent-Type: " + m_Type +
                                 "\r\nConnection: close\r\n\r\n"))
            {
                const size_t part = m_Body.size() / static_cast<size_t>(m_Parts) + 1;
                for (size_t at = 0; !m_Stop; at = (at + part) % m_Body.size())
                {
                    if (!Send(client, m_Body.substr(at, part)))
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
                }
            }
            close(client);
            return;
        }
        // Byte ranges ("Range: bytes=N-"), which demuxers use to seek.
        size_t from = 0;
        const size_t range = request.find("Range: bytes=");
        if (range != std::string::npos)
            from = std::stoul(request.substr(range + 13));
        if (from > m_Body.size())
            from = m_Body.size();
        std::string head =
            range != std::string::npos ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
        head += "Content-Type: " + m_Type + "\r\nAccept-Ranges: bytes\r\nContent-Length: " +
                std::to_string(m_Body.size() - from) + "\r\n";
        if (range != std::string::npos)
            head += "Content-Range: bytes " + std::to_string(from) + "-" +
                    std::to_string(m_Body.size() - 1) + "/" + std::to_string(m_Body.size()) +
                    "\r\n";
        head += "Connection: close\r\n\r\n";
        Send(client, request.compare(0, 4, "HEAD") != 0 ? head + m_Body.substr(from) : head);
        close(client);
    }

    std::string m_Body;
    std::string m_Type;
    int m_Parts = 0;
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::vector<std::thread> m_Clients;
};

} // namespace

TEST_F(GraphTest, MovieGivesSizeRateAndFramesAfterPlay)
{
    const std::string movie = files.Theora();
    ASSERT_TRUE(std::filesystem::exists(movie));
    Probe graph;
    EXPECT_FALSE(graph.FinishGraph()); // never initialised: nothing
    ASSERT_TRUE(graph.InitGraph());
    ASSERT_TRUE(graph.BuildLiveVideoGraph(movie.c_str(), &pool));
    const zeVideoFormat format = graph.GetVideoFormat();
    EXPECT_EQ(format.m_Width, 320);
    EXPECT_EQ(format.m_Height, 240);
    EXPECT_EQ(format.m_FrameRate, 2500);
    EXPECT_EQ(format.m_BitCount, 24);
    EXPECT_EQ(format.m_BufferSize, 320u * 240u * 3u);
    EXPECT_EQ(format.m_TimePerFrame, 40000000u);
    EXPECT_EQ(format.m_WaitForFormat, 0);
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PAUSED);
    for (const char* name : {"source", "decoder", "color0", "videobalance", "color", "destout"})
        EXPECT_NE(graph.GetElement(name), nullptr) << name;
    // The movie has no sound track: its audio chain was built, then left out
    // of the pipeline, and its settings change nothing audible.
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "BuildAudioFilters: link_audio_result: 1"));
    EXPECT_TRUE(zetest::Logged(log, "audio chain left out"));
    EXPECT_EQ(graph.GetElement("audioout"), nullptr);
    graph.SetVolume(0.5f);
    graph.SetBalance(1.0f);

    // Paused: no frame is pulled, and pulling does not wait.
    graph.GetFrameBuffer(nullptr);
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_EQ(graph.GetFramesLength(), 30u);
    EXPECT_EQ(graph.GetDuration(), 1200u);

    // Playing: frames reach the pool on demand, then the stream ends.
    EXPECT_TRUE(graph.Play());
    EXPECT_TRUE(zetest::WaitFor(
        [&]
        {
            graph.GetFrameBuffer(nullptr);
            return !pool.IsEmpty();
        },
        20000));
    ASSERT_NE(pool.GetActualBucket(), nullptr);
    EXPECT_EQ(pool.GetActualBucket()->GetSize(), 320 * 240 * 3);
    std::vector<unsigned char> frame(320 * 240 * 3, 0);
    EXPECT_TRUE(graph.CopyVideoFrame(frame.data(), static_cast<int>(frame.size())));
    EXPECT_NE(frame[0] + frame[1] + frame[2], 0); // the smpte pattern's white bar
    EXPECT_TRUE(zetest::WaitFor(
        [&]
        {
            graph.GetState();
            return graph.IsEOS();
        },
        20000));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "zeGsGraph:: EOS <End-of-stream> "));
    EXPECT_TRUE(graph.Stop());
    EXPECT_FALSE(graph.IsEOS());
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_STOPPED);

    // The QuickTime route builds the same graph.
    Probe again;
    ASSERT_TRUE(again.InitGraph());
    zeBucketsPool other;
    EXPECT_TRUE(again.BuildLiveQTVideoGraph(movie.c_str(), &other));
    EXPECT_EQ(again.GetVideoFormat().m_Width, 320);
}

TEST_F(GraphTest, MissingMovieIsFalseAndSilent)
{
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    zetest::TakeLog();
    EXPECT_FALSE(graph.BuildLiveVideoGraph(files.Path("none.ogv").c_str(), &pool));
    EXPECT_TRUE(zetest::TakeLog().empty());
    EXPECT_EQ(graph.ElementCount(), 0);
    EXPECT_EQ(graph.GetBucketsPool(), &pool);
    // Nothing queued: nothing copied, the destination untouched.
    unsigned char destination[4] = {9, 9, 9, 9};
    EXPECT_FALSE(graph.CopyVideoFrame(destination, 4));
    EXPECT_EQ(destination[0], 9);
    // Placeholders.
    zeCaptureDevice device;
    EXPECT_FALSE(graph.BuildLiveStreamingGraph(&pool, "x"));
    EXPECT_TRUE(graph.BuildLiveDVGraph(&pool, device));
    EXPECT_FALSE(graph.SetCaptureDevice("x", 0));
    // A device without a name builds nothing.
    EXPECT_TRUE(graph.BuildLiveGraph(&pool, device));
    EXPECT_EQ(graph.ElementCount(), 0);
}

TEST_F(GraphTest, FrameSizeLimitsThroughAnApplicationSource)
{
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    GstElement* pipeline =
        gst_parse_launch("appsrc name=src caps=video/x-raw,format=RGB,width=320,height=240,"
                         "framerate=25/1 format=time ! appsink name=sink sync=false",
                         nullptr);
    ASSERT_NE(pipeline, nullptr);
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);

    // The sink announces each frame it holds; the graph's handler is called
    // here, after the announcement, where its result can be read.
    static std::atomic<int> announced{0};
    g_object_set(sink, "emit-signals", TRUE, nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(CountSample), &announced);

    Probe graph;
    graph.SetPool(&pool);
    auto push = [&](size_t size)
    {
        const int before = announced;
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
        gst_buffer_memset(buffer, 0, 7, size);
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
        EXPECT_TRUE(zetest::WaitFor([&] { return announced > before; }, 30000)) << size;
        return zeGsGraph::appsink_new_sample(sink, &graph);
    };
    // Before the format is known every frame is refused.
    EXPECT_EQ(push(230400), GST_FLOW_ERROR);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGB,width=320,height=240,"
                                         "framerate=25/1");
    graph.SetVideoFormat(caps, nullptr);
    gst_caps_unref(caps);

    const struct
    {
        size_t size;
        int result;
        bool queued;
    } cases[] = {
        {230400, GST_FLOW_OK, true},     // one RGB frame
        {307200, GST_FLOW_OK, true},     // width x height x 4
        {307201, GST_FLOW_ERROR, false}, // larger
        {230399, GST_FLOW_ERROR, false}, // shorter than the rows consumers upload
        {1, GST_FLOW_ERROR, false},
    };
    for (const auto& c : cases)
    {
        const int before = pool.Count();
        EXPECT_EQ(push(c.size), c.result) << c.size;
        EXPECT_EQ(pool.Count(), before + (c.queued ? 1 : 0)) << c.size;
    }
    // A full pool drops the frame: flow OK, nothing queued.
    while (!pool.IsFull())
        push(230400);
    EXPECT_EQ(push(230400), GST_FLOW_OK);
    EXPECT_EQ(pool.Count(), 10);
    // Frames keep their bytes.
    zeBucket* bucket = pool.RetreiveBucket();
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->GetSize(), 230400);
    EXPECT_EQ(bucket->GetBuffer()[230399], 7);

    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
}

TEST_F(GraphTest, CapsGiveTheFormat)
{
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    const struct
    {
        const char* caps;
        guint64 duration;
        size_t size;
        int width, height, rate, bits;
        uint32_t perframe, mode;
    } cases[] = {
        {"video/x-raw,format=RGB,width=640,height=480,framerate=30/1", 33333333, 921600, 640, 480,
         3000, 24, 33333333, 921600},
        {"video/x-raw,format=RGB,width=320,height=240,framerate=30000/1001", 33366666, 230400, 320,
         240, 2997, 24, 33366666, 230400},
        {"video/x-raw,format=RGB,width=320,height=240,framerate=25/1", GST_CLOCK_TIME_NONE, 230400,
         320, 240, 2500, 24, 40000000, 230400},
        {"video/x-raw,format=RGB,width=16,height=16,framerate=0/1", GST_CLOCK_TIME_NONE, 768, 16,
         16, 0, 24, 0, ZE_VIDEOMODE_CUSTOM},
        {"video/x-raw,format=RGBx,width=16,height=16", 1000, 1024, 16, 16, 0, 24, 1000,
         ZE_VIDEOMODE_CUSTOM},
        {"video/x-raw-rgb,width=8,height=8,bpp=32,red_mask=255,green_mask=65280,"
         "blue_mask=16711680,framerate=10/1",
         100000000, 256, 8, 8, 1000, 32, 100000000, ZE_VIDEOMODE_CUSTOM},
    };
    for (const auto& c : cases)
    {
        Probe graph;
        GstCaps* caps = gst_caps_from_string(c.caps);
        ASSERT_NE(caps, nullptr) << c.caps;
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, c.size, nullptr);
        GST_BUFFER_DURATION(buffer) = c.duration;
        graph.SetVideoFormat(caps, buffer);
        const zeVideoFormat f = graph.GetVideoFormat();
        EXPECT_EQ(f.m_Width, c.width) << c.caps;
        EXPECT_EQ(f.m_Height, c.height) << c.caps;
        EXPECT_EQ(f.m_FrameRate, c.rate) << c.caps;
        EXPECT_EQ(f.m_BitCount, c.bits) << c.caps;
        EXPECT_EQ(f.m_TimePerFrame, c.perframe) << c.caps;
        EXPECT_EQ(f.m_BufferSize, c.size) << c.caps;
        EXPECT_EQ(static_cast<uint32_t>(f.m_VideoMode), c.mode) << c.caps;
        EXPECT_EQ(f.m_WaitForFormat, 0) << c.caps;
        gst_buffer_unref(buffer);
        gst_caps_unref(caps);
    }
    {
        Probe graph;
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGB,width=640,height=480,"
                                             "framerate=30/1");
        graph.SetVideoFormat(caps, nullptr);
        gst_caps_unref(caps);
        const zeVideoFormat f = graph.GetVideoFormat();
        EXPECT_EQ(f.m_RedMask, 0xFF0000);
        EXPECT_EQ(f.m_BlueMask, 0x0000FF);
        EXPECT_EQ(f.m_BufferSize, 0u); // no buffer: left as it was
        EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                                   "SetVideoFormat: we have a format!!640 X 480 m_BitCount: 24"));
        // Known: no wait, no log.
        graph.WaitForFormatDefinition(500);
        EXPECT_TRUE(zetest::TakeLog().empty());
    }

    // Caps that are not fixed change nothing and log nothing.
    Probe open;
    GstCaps* unfixed = gst_caps_from_string("video/x-raw,width=[1,100],height=10");
    open.SetVideoFormat(unfixed, nullptr);
    open.SetAudioFormat(unfixed, nullptr);
    gst_caps_unref(unfixed);
    EXPECT_EQ(open.GetVideoFormat().m_WaitForFormat, 1);
    EXPECT_TRUE(zetest::TakeLog().empty());
    // Still unknown: the wait times out with its error.
    const auto start = std::chrono::steady_clock::now();
    open.WaitForFormatDefinition(200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_TRUE(zetest::LoggedExactly(
        zetest::TakeLog(),
        "Error! zeGsGraph::WaitForFormatDefinition > time out !!! 200 ms elapsed!"));

    // Audio: sample format from raw-audio caps; caps without channels only
    // log the summary.
    Probe sound;
    GstCaps* nochannels = gst_caps_from_string("audio/x-raw,format=S16LE,rate=44100");
    sound.SetAudioFormat(nochannels, nullptr);
    gst_caps_unref(nochannels);
    EXPECT_EQ(sound.GetAudioFormat().m_WaitForFormat, 1);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "SetAudioFormat: we have a format!! 0 Channels"));
    GstCaps* audio =
        gst_caps_from_string("audio/x-raw,format=S16LE,channels=2,rate=44100,layout=interleaved");
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 4096, nullptr);
    GST_BUFFER_DURATION(buffer) = 23219954;
    sound.SetAudioFormat(audio, buffer);
    gst_buffer_unref(buffer);
    gst_caps_unref(audio);
    const zeAudioFormat a = sound.GetAudioFormat();
    EXPECT_EQ(a.m_Channels, 2);
    EXPECT_EQ(a.m_SampleRate, 44100);
    EXPECT_EQ(a.m_SampleWidth, 16);
    EXPECT_EQ(a.m_BitCount, 16);
    EXPECT_EQ(a.m_SampleTime, 23219954);
    EXPECT_EQ(a.m_BufferSize, 4096);
    EXPECT_EQ(a.m_WaitForFormat, 0);
}

TEST_F(GraphTest, PausedSeekLandsOnTheFrame)
{
    const std::string clip = files.Mjpeg();
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    ASSERT_TRUE(graph.BuildLiveVideoGraph(clip.c_str(), &pool));
    EXPECT_EQ(graph.GetFramesLength(), 50u);
    graph.Pause();
    auto settle = [&]
    { gst_element_get_state(GST_ELEMENT(graph.GetPipeline()), nullptr, nullptr, 20 * GST_SECOND); };
    graph.Seek(10, 1.0f);
    settle();
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PAUSED);
    EXPECT_EQ(graph.GetPosition(), 10u);
    EXPECT_EQ(graph.GetPositionMS(), 400u);
    // Beyond the end, while paused: the last frame.
    graph.Seek(1000, 1.0f);
    settle();
    EXPECT_EQ(graph.GetPosition(), 49u);
    // The picture settings reach the balance element.
    graph.SetBrightness(0.5f);
    graph.SetContrast(1.5f);
    graph.SetHue(-0.25f);
    graph.SetSaturation(0.0f);
    void* balance = graph.GetElement("videobalance");
    EXPECT_DOUBLE_EQ(Property<gdouble>(balance, "brightness"), 0.5);
    EXPECT_DOUBLE_EQ(Property<gdouble>(balance, "contrast"), 1.5);
    EXPECT_DOUBLE_EQ(Property<gdouble>(balance, "hue"), -0.25);
    EXPECT_DOUBLE_EQ(Property<gdouble>(balance, "saturation"), 0.0);
}

TEST_F(GraphTest, PausedSeekShowsTheFrameAskedInInterCodedMovies)
{
    // One key frame, then frames that only say what changed: the frame asked
    // for is decoded from the key frame on, not replaced by it.
    for (const std::string& movie : {files.ColourTheora(), files.ColourH264()})
    {
        SCOPED_TRACE(movie);
        ASSERT_TRUE(std::filesystem::exists(movie));
        Probe graph;
        ASSERT_TRUE(graph.InitGraph());
        ASSERT_TRUE(graph.BuildLiveVideoGraph(movie.c_str(), &pool));
        ASSERT_EQ(graph.GetVideoFormat().m_Width, 160);
        EXPECT_EQ(graph.GetFramesLength(), 32u);
        graph.Pause();
        for (unsigned int frame : {20u, 12u, 27u, 5u, 31u})
        {
            graph.Seek(frame, 1.0f);
            unsigned int colour = 0x1000000;
            EXPECT_TRUE(zetest::WaitFor(
                [&]
                {
                    return graph.PullPausedFrame(
                        [&](const unsigned char* data, long)
                        {
                            // The middle pixel, each channel rounded to on or off.
                            const unsigned char* p = data + 64 * zeGsGraph::RowBytes(160) + 80 * 3;
                            colour = (p[0] > 127 ? 0xFF0000u : 0) | (p[1] > 127 ? 0xFF00u : 0) |
                                     (p[2] > 127 ? 0xFFu : 0);
                        },
                        100);
                },
                20000));
            EXPECT_EQ(colour, zetest::MediaFixtures::ColourOf(frame)) << "frame " << frame;
            EXPECT_EQ(graph.GetPosition(), frame);
        }
    }
}

TEST_F(GraphTest, FileThatIsNotAMovieFailsAtOnce)
{
    const std::string path = files.Path("notes.avi");
    zetest::WriteFile(path, "These are my notes for the show, not a movie.\n");
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    zetest::TakeLog();
    // The decoder's error is read from the bus as soon as it is there: no
    // wait for a state change that will never come, nor for a first frame.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(graph.BuildLiveVideoGraph(path.c_str(), &pool));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "zeGsGraph:: gst message error: "));
    EXPECT_TRUE(zetest::Logged(log, "zeGsGraph:: the graph failed"));
    EXPECT_TRUE(graph.HasFailed());
    EXPECT_EQ(graph.GetVideoFormat().m_WaitForFormat, 1);

    // What the frame loop asks of such a graph is answered at once.
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(graph.Play());
    graph.Pause();
    graph.Seek(3, 1.0f);
    graph.GetState();
    EXPECT_EQ(graph.GetFrameBuffer(nullptr), 0);
    EXPECT_FALSE(graph.PullPausedFrame([](const unsigned char*, long) {}, 40));
    EXPECT_FALSE(graph.IsRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(pool.IsEmpty());
    // A new graph starts afresh.
    graph.FinishGraph();
    EXPECT_FALSE(graph.HasFailed());
}

TEST_F(GraphTest, SoundStatesAndFilters)
{
    const std::string tone = files.Tone();
    Probe graph;
    // Not initialised: the setters do nothing.
    graph.SetVolume(0.5f);
    graph.SetPitch(2.0f);
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_UNKNOWN);
    ASSERT_TRUE(graph.InitGraph());
    zetest::TakeLog();
    EXPECT_FALSE(graph.BuildLiveSound(files.Path("none.wav").c_str()));
    EXPECT_FALSE(graph.BuildLiveSound(""));
    // Only the recent-message queue hears of it.
    for (const std::string& line : zetest::TakeLog())
        EXPECT_EQ(line.rfind("Building live sound:", 0), 0u) << line;

    ASSERT_TRUE(graph.BuildLiveSound(tone.c_str()));
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PAUSED);
    for (const char* name :
         {"source", "decoder", "resample", "speed", "audioconvert2", "audiopanorama",
          "audioconvert3", "volume", "audioconvert4", "audioout"})
        EXPECT_NE(graph.GetElement(name), nullptr) << name;
    graph.SetVolume(0.5f);
    graph.SetBalance(-0.5f);
    graph.SetPitch(2.0f);
    graph.SetEchoDelay(1000.0f); // no echo element: nothing
    EXPECT_DOUBLE_EQ(Property<gdouble>(graph.GetElement("volume"), "volume"), 0.5);
    EXPECT_FLOAT_EQ(Property<gfloat>(graph.GetElement("audiopanorama"), "panorama"), -0.5f);
    EXPECT_FLOAT_EQ(Property<gfloat>(graph.GetElement("speed"), "speed"), 2.0f);
    EXPECT_GT(graph.GetDuration(), 200u);
    EXPECT_EQ(graph.GetSamplesLength(), 0u); // the audio format is not read by the build

    // Played to its end: the bus reports the end of the stream through
    // GetState.
    EXPECT_TRUE(graph.Play());
    EXPECT_TRUE(zetest::WaitFor(
        [&]
        {
            graph.GetState();
            return graph.IsEOS();
        },
        20000));
    EXPECT_TRUE(graph.Stop());
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_STOPPED);

    // Other extensions (in other letter cases too) take the converter.
    const std::string upper = files.Path("tone.WAV");
    std::filesystem::copy_file(tone, upper);
    Probe second;
    ASSERT_TRUE(second.InitGraph());
    ASSERT_TRUE(second.BuildLiveSound(upper.c_str()));
    EXPECT_NE(second.GetElement("converter"), nullptr);
    EXPECT_EQ(second.GetElement("resample"), nullptr);
    // Without a time per frame a seek counts milliseconds.
    second.Seek(200, 1.0f);
    gst_element_get_state(GST_ELEMENT(second.GetPipeline()), nullptr, nullptr, 20 * GST_SECOND);
    EXPECT_NEAR(static_cast<double>(second.GetPositionMS()), 200.0, 30.0);
}

TEST_F(GraphTest, LiveSourcePausedNeverBlocks)
{
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true");
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    // The default camera, flipped horizontally.
    zeCaptureDevice device("default", "", "", 0, 0, 0, 0, 1, 0);
    ASSERT_TRUE(graph.BuildLiveGraph(&pool, device));
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "filesrc created! > devicename: default"));
    EXPECT_TRUE(zetest::Logged(log, "GST_STATE_PLAYING > OK."));
    EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PLAYING);
    EXPECT_EQ(graph.GetVideoFormat().m_Width, 320);
    EXPECT_EQ(graph.GetVideoFormat().m_WaitForFormat, 0);
    ASSERT_NE(graph.GetElement("flip"), nullptr);
    EXPECT_EQ(Property<gint>(graph.GetElement("flip"), "method"), 4);
    // Frames arrive by themselves.
    EXPECT_TRUE(zetest::WaitFor([&] { return pool.Count() >= 2; }, 20000));

    const auto start = std::chrono::steady_clock::now();
    graph.Pause();
    const auto paused = std::chrono::steady_clock::now();
    EXPECT_LT(paused - start, std::chrono::milliseconds(900));
    for (int i = 0; i < 5; i++)
    {
        graph.GetFrameBuffer(nullptr);
        EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PAUSED);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - paused, std::chrono::milliseconds(500));
    EXPECT_TRUE(graph.Play());
    zeGsGraph::SetCameraSourceName("v4l2src");
}

// The sink announces each frame it holds, and the frame loop takes frames
// from the same sink without waiting: a frame the loop took before the
// announcement was answered is gone. The answer then finds nothing and
// returns at once; had it waited, the streaming thread would have stopped
// with it: no more frames, and a graph that could never be stopped.
TEST_F(GraphTest, FrameLoopAndSinkShareTheFrames)
{
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true ! capsfilter "
                                   "caps=video/x-raw,width=64,height=48,framerate=200/1");
    zetest::Watchdog watchdog("FrameLoopAndSinkShareTheFrames", std::chrono::seconds(150));
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    zeCaptureDevice device("default", "", "", 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(graph.BuildLiveGraph(&pool, device));
    zeGsGraph::SetCameraSourceName("v4l2src");
    ASSERT_EQ(graph.GetVideoFormat().m_Width, 64);
    auto drain = [&]
    {
        while (pool.RetreiveBucket() != nullptr)
            pool.DestroyRetreivedBucket();
    };

    // The frame loop and the announcements race for the frames, two hundred a
    // second; the announcements keep filling the pool when the loop stops.
    watchdog.Step("racing the frame loop with the sink's announcements");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
    {
        graph.GetFrameBuffer(nullptr);
        drain();
    }
    EXPECT_TRUE(zetest::WaitFor([&] { return pool.Count() >= 2; }, 30000));

    // Paused, with every frame taken: an announcement that comes now finds
    // nothing, and returns.
    watchdog.Step("pausing the graph");
    graph.Pause();
    while (GstSample* taken = gst_app_sink_try_pull_sample(GST_APP_SINK(graph.Sink()), 0))
        gst_sample_unref(taken);
    std::atomic<bool> answered{false};
    std::thread late(
        [&]
        {
            EXPECT_EQ(Probe::appsink_new_sample(graph.Sink(), &graph), GST_FLOW_OK);
            answered = true;
        });
    watchdog.Step("announcing a frame that is gone");
    EXPECT_TRUE(zetest::WaitFor([&] { return answered.load(); }, 30000))
        << "the sink's announcement waits for a frame that another reader took";
    watchdog.Step("tearing down the graph");
    graph.FinishGraph(); // also wakes an announcement that still waits
    late.join();
}

// A camera that cannot be built (a source description that does not parse,
// names no element, or gives no picture) leaves the graph as if never built:
// its bus watch removed once, its pipeline released, nothing failed. The next
// build on the same graph, with or without finishing it first, plays.
TEST_F(GraphTest, FailedCameraBuildLeavesTheGraphClean)
{
    struct Case
    {
        const char* source;
        const char* reason; // what the log says
    };
    const Case cases[] = {
        {"videotestsrc is-live=true ! nosuchfilter", "no element \"nosuchfilter\""},
        {"nosuchcamerasource", "no element \"nosuchcamerasource\""},
        {"videotestsrc is-live=true !", "syntax error"},
        {"fakesink", "src and decodebin linkage failed"},
    };
    struct CameraBack
    {
        ~CameraBack() { zeGsGraph::SetCameraSourceName("v4l2src"); }
    } back;
    const char* good = "videotestsrc is-live=true ! capsfilter "
                       "caps=video/x-raw,width=64,height=48,framerate=50/1";
    zetest::Watchdog watchdog("FailedCameraBuildLeavesTheGraphClean", std::chrono::seconds(240));
    GstComplaints complaints;
    zeCaptureDevice device("default", "", "", 0, 0, 0, 0, 0, 0);
    Probe graph;
    for (bool finish : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.source) + (finish ? ", finished after" : ""));
            watchdog.Step(std::string("failing to build ") + c.source);
            ASSERT_TRUE(graph.InitGraph());
            zetest::TakeLog();
            zeGsGraph::SetCameraSourceName(c.source);
            EXPECT_FALSE(graph.BuildLiveGraph(&pool, device));
            const std::vector<std::string> log = zetest::TakeLog();
            EXPECT_TRUE(zetest::Logged(log, c.reason));
            EXPECT_TRUE(zetest::Logged(log, "build failed: the graph was released"));
            EXPECT_EQ(graph.GetPipeline(), nullptr);
            EXPECT_EQ(graph.BusWatch(), 0u);
            EXPECT_FALSE(graph.HasFailed());
            if (finish)
            {
                EXPECT_FALSE(graph.FinishGraph());
            }

            watchdog.Step(std::string("building after ") + c.source);
            ASSERT_TRUE(graph.InitGraph());
            zeGsGraph::SetCameraSourceName(good);
            ASSERT_TRUE(graph.BuildLiveGraph(&pool, device));
            EXPECT_EQ(graph.GetVideoFormat().m_Width, 64);
            EXPECT_TRUE(zetest::WaitFor([&] { return pool.Count() >= 2; }, 30000));
            graph.FinishGraph();
            while (pool.RetreiveBucket() != nullptr)
                pool.DestroyRetreivedBucket();
            for (const std::string& line : complaints.Take())
                ADD_FAILURE() << "GStreamer: " << line;
        }
}

TEST_F(GraphTest, HttpStreamOnTheLoopback)
{
    // A camera's motion-JPEG stream: a file with its length, and an endless
    // stream of pictures, as cameras send it.
    for (int parts : {0, 50})
    {
        const char* kind = parts > 0 ? "endless" : "finite";
        SCOPED_TRACE(kind);
        // Building, playing and tearing down end, whatever the stream does.
        zetest::Watchdog watchdog(std::string("HttpStreamOnTheLoopback, ") + kind + " stream",
                                  std::chrono::seconds(150));
        HttpServer server(zetest::ReadFile(files.Multipart()),
                          "multipart/x-mixed-replace; boundary=zelvanframe", parts);
        const std::string url =
            "http://127.0.0.1:" + std::to_string(server.Port()) + "/stream.mjpg";
        zeBucketsPool pool;
        Probe graph;
        ASSERT_TRUE(graph.InitGraph());
        zeCaptureDevice device(url.c_str(), "", "", 0, 0, 0, 0, 0, 0);
        watchdog.Step("building the graph");
        ASSERT_TRUE(graph.BuildLiveGraph(&pool, device));
        EXPECT_NE(graph.GetElement("source"), nullptr);
        EXPECT_EQ(graph.GetElement("flip"), nullptr);
        EXPECT_EQ(graph.GetVideoFormat().m_Width, 320);
        EXPECT_EQ(graph.GetState(), ZE_STREAMSTATE_PLAYING);
        watchdog.Step("waiting for frames");
        EXPECT_TRUE(zetest::WaitFor([&] { return pool.Count() >= 2; }, 40000));
        zeBucket* bucket = pool.RetreiveBucket();
        ASSERT_NE(bucket, nullptr);
        EXPECT_EQ(bucket->GetSize(), 320 * 240 * 3);
        if (parts == 0)
        {
            // The file plays to its end, and says so.
            watchdog.Step("waiting for the end of the stream");
            EXPECT_TRUE(zetest::WaitFor(
                [&]
                {
                    graph.GetState();
                    return graph.IsEOS();
                },
                40000));
        }
        watchdog.Step("tearing down the graph and the server");
        graph.FinishGraph();
    }
    // An RTSP address with nothing behind it: built, not playing, no wait
    // without end.
    Probe rtsp;
    ASSERT_TRUE(rtsp.InitGraph());
    zeCaptureDevice device("rtsp://127.0.0.1:1/none", "", "", 0, 0, 0, 0, 0, 0);
    zetest::TakeLog();
    EXPECT_TRUE(rtsp.BuildLiveGraph(&pool, device));
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_TRUE(zetest::Logged(log, "NO sample from gst_app_sink_pull_preroll!"));
    EXPECT_NE(rtsp.GetElement("depay"), nullptr);
    EXPECT_NE(rtsp.GetElement("parse"), nullptr);
}

TEST_F(GraphTest, RecordGraphLinksOnThisPlatform)
{
    Probe graph;
    ASSERT_TRUE(graph.InitGraph());
    EXPECT_FALSE(graph.BuildRecordGraph("", &pool));
    EXPECT_EQ(graph.ElementCount(), 0);
    EXPECT_TRUE(graph.BuildRecordGraph(files.Path("record.mpg").c_str(), &pool));
    for (const char* name : {"source", "filtsource", "color", "encoder", "multiplexer", "filesink"})
        EXPECT_NE(graph.GetElement(name), nullptr) << name;
    graph.FinishGraph();
    EXPECT_EQ(graph.GetPipeline(), nullptr);
}

// Live recording: into the configuration's video file in the data folder,
// one recording at a time, completed when the session goes; the file plays
// as a movie.
TEST(MediaRecords, ASessionRecordsItsVideoFileUntilItGoes)
{
    zeGsGraph::SetAudioSinkName("fakeaudiosink");
    zetest::TempDir folder;
    const std::string data = folder.str();
    const std::string file = data + "/sesion.mp4";
    {
        zeDataSessionConfig config("", data.c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                                   10000, 3600000, 0, 0);
        zeDataSession session;
        EXPECT_TRUE(session.RecordLive(nullptr));
        EXPECT_EQ(session.GetVideoGraph(), nullptr);
        session.Set("session 1", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                    ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
        EXPECT_TRUE(session.RecordLive(nullptr));
        zeGsGraph* graph = dynamic_cast<zeGsGraph*>(session.GetVideoGraph());
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(zetest::WaitFor([&] { return graph->GetPositionMS() >= 1000; }, 30000));
        // A second request keeps the recording under way.
        zetest::TakeLog();
        EXPECT_TRUE(session.RecordLive(nullptr));
        EXPECT_EQ(session.GetVideoGraph(), graph);
        EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                                   "zeDataSession::RecordLive > recording already into " + file));
    }
    {
        zeBucketsPool pool;
        zeGsGraph movie;
        ASSERT_TRUE(movie.InitGraph());
        ASSERT_TRUE(movie.BuildLiveVideoGraph(file.c_str(), &pool));
        EXPECT_EQ(movie.GetVideoFormat().m_Width, 400);
        EXPECT_EQ(movie.GetVideoFormat().m_Height, 300);
        EXPECT_GE(movie.GetFramesLength(), 20u);
    }

    // A file that cannot be written: said so, nothing records.
    zeDataSessionConfig nowhere("", data.c_str(), "console.zel", "sesion.zes",
                                (data + "/none/live.mpg").c_str(), 10000, 3600000, 0, 0);
    zeDataSession session;
    session.Set("session 1", &nowhere, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    zetest::TakeLog();
    EXPECT_TRUE(session.RecordLive(nullptr));
    EXPECT_EQ(session.GetVideoGraph(), nullptr);
    EXPECT_TRUE(
        zetest::Logged(zetest::TakeLog(), "zeDataSession::RecordLive > cannot record into"));

    // A recording that an error stops is over: the next request records anew.
    zeDataSessionConfig full("", data.c_str(), "console.zel", "sesion.zes", "/dev/full", 10000,
                             3600000, 0, 0);
    zeDataSession failing;
    failing.Set("session 1", &full, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    EXPECT_TRUE(failing.RecordLive(nullptr));
    zeGsGraph* dead = dynamic_cast<zeGsGraph*>(failing.GetVideoGraph());
    ASSERT_NE(dead, nullptr);
    // The device refuses the first write, which comes only once the file
    // sink's buffer is full: slow on a loaded machine.
    EXPECT_TRUE(zetest::WaitFor([&] { return !dead->IsRecording(); }, 120000));
    zetest::TakeLog();
    EXPECT_TRUE(failing.RecordLive(nullptr));
    EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "recording already into"));
}

TEST(MediaRecords, StatesModesAndDevices)
{
    const struct
    {
        int state;
        const char* text;
    } states[] = {{-1, "UNKNOWN"}, {0, "PAUSED"},  {1, "PLAYING"},       {2, "WAITING"},
                  {3, "READY"},    {4, "STOPPED"}, {5, "invalid state"}, {-2, "invalid state"}};
    for (const auto& s : states)
        EXPECT_STREQ(static_cast<const char*>(
                         zeVideoGraph::StateToText(static_cast<zeStreamState>(s.state))),
                     s.text);
    const struct
    {
        uint32_t size;
        int mode;
    } modes[] = {
        {307200, 307200}, {202725, 202725}, {202752, 64001}, {0, 64001}, {2073600, 2073600}};
    for (const auto& m : modes)
    {
        zeVideoFormat format;
        EXPECT_EQ(format.m_VideoMode, ZE_VIDEOMODE_CUSTOM);
        EXPECT_EQ(format.m_WaitForFormat, 1);
        format.m_BufferSize = m.size;
        format.SetVideoMode();
        EXPECT_EQ(format.m_VideoMode, m.mode) << m.size;
    }
    zeCaptureDevice device("cam", "desc", "/dev/video7", 1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(device.IsPresent());
    EXPECT_FALSE(device.IsPreferred());
    EXPECT_STREQ(static_cast<const char*>(device.GetLabelName()), "cam");
    device.SetPreffered(true);
    device.GetVideoFormat().m_Width = 640;
    zeCaptureDevice copy(device);
    EXPECT_TRUE(copy.IsPreferred());
    EXPECT_EQ(copy.GetVideoFormat().m_Width, 640);
    EXPECT_EQ(copy.GetSourceFlipV(), 6);
}
