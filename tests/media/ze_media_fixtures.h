// Media fixtures for the media tests: small movie and sound files written by
// gst-launch-1.0 into a temporary folder, made on first use.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

} // namespace zetest
