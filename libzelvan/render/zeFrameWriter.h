// Writes pictures to image files on a thread of its own, one after the other
// in the order they were handed over, so that the frame thread goes on with
// the next frame while the last one is encoded.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "foundation/zeText0.h"

struct FIBITMAP;

class zeFrameWriter
{
public:
    zeFrameWriter();
    // Writes every picture still waiting, then ends the thread.
    ~zeFrameWriter();

    zeFrameWriter(const zeFrameWriter&) = delete;
    zeFrameWriter& operator=(const zeFrameWriter&) = delete;

    // Takes the picture (a picture of zeTexture::ThumbnailPicture) and writes
    // it to name in the format, then unloads it. While MaxWaiting pictures
    // wait already, the caller waits for one of them to be written: frames
    // never pile up in memory faster than they are encoded.
    void Write(FIBITMAP* picture, const zeText0& format, const zeText0& name);
    // Returns once every picture handed over is written.
    void Flush();

    static const int MaxWaiting = 2;

private:
    struct Job
    {
        FIBITMAP* picture;
        zeText0 format;
        zeText0 name;
    };

    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Job> m_Jobs;
    // A picture is being written (it has left the queue).
    bool m_bWriting;
    bool m_bStop;
    std::thread m_Thread;
};
