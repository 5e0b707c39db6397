/*
 * Passes pictures from the calling thread to one worker thread through m_Jobs, with m_Mutex
 * guarding the queue and both flags. A single condition variable announces every change, so
 * writers waiting for room, Flush and the worker each recheck their own condition on waking. The
 * worker encodes with the mutex released, which lets callers queue more meanwhile.
 */
#include "render/zeFrameWriter.h"

#include <FreeImage.h>

#include <utility>

#include "foundation/zeFloatingPoint.h"
#include "render/zeTexture.h"

zeFrameWriter::zeFrameWriter() : m_bWriting(false), m_bStop(false) {}

zeFrameWriter::~zeFrameWriter()
{
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_bStop = true;
    }
    m_Changed.notify_all();
    // The thread starts with the first picture, so there may be none to join.
    if (m_Thread.joinable())
        m_Thread.join();
}

void zeFrameWriter::Write(FIBITMAP* picture, const zeText0& format, const zeText0& name)
{
    if (picture == nullptr)
        return;
    std::unique_lock<std::mutex> hold(m_Mutex);
    if (!m_Thread.joinable())
        m_Thread = std::thread(&zeFrameWriter::Run, this);
    m_Changed.wait(hold, [this] { return static_cast<int>(m_Jobs.size()) < MaxWaiting; });
    m_Jobs.push_back(Job{picture, format, name});
    hold.unlock();
    m_Changed.notify_all();
}

void zeFrameWriter::Flush()
{
    std::unique_lock<std::mutex> hold(m_Mutex);
    m_Changed.wait(hold, [this] { return m_Jobs.empty() && !m_bWriting; });
}

void zeFrameWriter::Run()
{
    zeFlushSubnormals();
    std::unique_lock<std::mutex> hold(m_Mutex);
    for (;;)
    {
        m_Changed.wait(hold, [this] { return m_bStop || !m_Jobs.empty(); });
        // Stopping, the pictures still waiting are written first.
        if (m_Jobs.empty())
            return;
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Set under the same lock as the pop; otherwise Flush could see an empty queue and return
        // before this picture is saved.
        m_bWriting = true;
        hold.unlock();
        m_Changed.notify_all();
        zeTexture::SaveThumbnailPicture(job.picture, job.format, job.name);
        FreeImage_Unload(job.picture);
        hold.lock();
        m_bWriting = false;
        m_Changed.notify_all();
    }
}
