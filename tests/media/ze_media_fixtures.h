// Media fixtures for the media tests: small movie and sound files written by
// gst-launch-1.0 into a temporary folder, made on first use.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "ze_test_util.h"
#include "ze_wait.h"

namespace zetest
{

class MediaFixtures
{
public:
    // 30 frames of 320 x 240 at 25 frames a second, Theora in Ogg.
    std::string Theora()
    {
        return Make("movie.ogv", "videotestsrc num-buffers=30 pattern=smpte ! "
                                 "video/x-raw,width=320,height=240,framerate=25/1 ! "
                                 "theoraenc ! oggmux");
    }
    // 50 frames of 160 x 120 at 25 frames a second, motion JPEG in AVI
    // (every frame a key frame).
    std::string Mjpeg()
    {
        return Make("clip.avi", "videotestsrc num-buffers=50 pattern=ball ! "
                                "video/x-raw,width=160,height=120,framerate=25/1 ! "
                                "jpegenc ! avimux");
    }
    // A moving pattern, 642 pixels wide (not a multiple of 4), vertical bars.
    std::string Wide()
    {
        return Make("wide.avi", "videotestsrc num-buffers=40 pattern=smpte75 ! "
                                "video/x-raw,width=642,height=96,framerate=25/1 ! "
                                "jpegenc quality=95 ! avimux");
    }
    // Noise: every frame differs.
    std::string Snow()
    {
        return Make("snow.avi", "videotestsrc num-buffers=100 pattern=snow ! "
                                "video/x-raw,width=64,height=64,framerate=25/1 ! "
                                "jpegenc ! avimux");
    }
    // 50 frames of 320 x 240 as JPEG pictures in a multipart stream, as
    // network cameras send them.
    std::string Multipart()
    {
        return Make("stream.mjpg", "videotestsrc num-buffers=50 pattern=ball ! "
                                   "video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! "
                                   "multipartmux boundary=zelvanframe");
    }
    // 32 frames of 160 x 128 at 25 frames a second in one group of pictures
    // (a single key frame): frames 0-7 red, 8-15 green, 16-23 blue, 24-31
    // white. Theora in Ogg and H.264 in MP4.
    std::string ColourTheora()
    {
        return Make("colours.ogv",
                    ColourRun() + "theoraenc keyframe-freq=64 keyframe-auto=false ! oggmux");
    }
    std::string ColourH264()
    {
        return Make("colours.mp4", ColourRun() + "openh264enc gop-size=64 ! h264parse ! mp4mux");
    }
    // The colour a frame of the two movies above shows (RGB).
    static unsigned int ColourOf(unsigned int frame)
    {
        const unsigned int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        return colours[(frame / 8) % 4];
    }
    // 40 raw RGB frames of 160 x 120 (57600 bytes each, one after the
    // other) of spokes that scroll speed pixels a frame to the left.
    std::string PanRgb(int speed)
    {
        return Make("pan" + std::to_string(speed) + ".rgb",
                    "videotestsrc num-buffers=40 pattern=spokes horizontal-speed=" +
                        std::to_string(speed) + " ! video/x-raw,format=RGB,width=160,height=120");
    }
    // A 440 Hz tone of about half a second.
    std::string Tone() { return Make("tone.wav", "audiotestsrc num-buffers=20 ! wavenc"); }

    std::string Folder() const { return m_Dir.str(); }
    std::string Path(const std::string& name) const { return m_Dir / name; }

private:
    // Four runs of eight solid frames joined into one stream, ending in the
    // encoder's input.
    static std::string ColourRun()
    {
        std::string runs;
        for (const char* colour : {"0xffff0000", "0xff00ff00", "0xff0000ff", "0xffffffff"})
            runs +=
                std::string("videotestsrc num-buffers=8 pattern=solid-color foreground-color=") +
                colour + " ! video/x-raw,width=160,height=128,framerate=25/1 ! c. ";
        return runs + "concat name=c ! videoconvert ! ";
    }

    std::string Make(const std::string& name, const std::string& pipeline)
    {
        const std::string path = m_Dir / name;
        if (!std::filesystem::exists(path))
        {
            const std::string command = "gst-launch-1.0 -q " + pipeline +
                                        " ! filesink location=" + path + " >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0)
                std::filesystem::remove(path);
        }
        return path;
    }

    TempDir m_Dir;
};

// Repeats test until it holds or the time runs out; whether it held.
inline bool WaitFor(const std::function<bool()>& test, int milliseconds)
{
    return WaitUntil(test, std::chrono::milliseconds(milliseconds));
}

// Watches a part of a test that must end: a pipeline that is built, played
// and torn down, a server that is stopped. When the part is not over by the
// deadline (something waits without end), the watchdog says which part and
// at what step it stands, and ends the test program: a bounded failure with
// a clear message instead of a hang until the test runner's limit.
class Watchdog
{
public:
    Watchdog(std::string part, std::chrono::seconds deadline)
        : m_Part(std::move(part)), m_Step("starting")
    {
        m_Thread = std::thread(
            [this, deadline]
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                if (m_Changed.wait_for(lock, deadline, [this] { return m_Over; }))
                    return;
                std::fprintf(stderr, "%s: not over after %lld s, still %s: stopping the tests\n",
                             m_Part.c_str(), static_cast<long long>(deadline.count()),
                             m_Step.c_str());
                std::fflush(stderr);
                std::abort();
            });
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Over = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // What the watched part does now, for the message.
    void Step(const std::string& step)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Step = step;
    }

private:
    std::string m_Part;
    std::string m_Step;
    bool m_Over = false;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::thread m_Thread;
};

} // namespace zetest
