#include "foundation/zeThread.h"

#include "foundation/zeAbstract.h"
#include "foundation/zeFloatingPoint.h"

#include <exception>
#include <future>

zeThread::zeThread() : m_hThread(nullptr), m_bStopRequested(false) {}

zeThread::~zeThread()
{
    if (m_hThread != nullptr)
        KillThread();
}

int zeThread::InitialThreadFunction(void* param)
{
    zeThread* self = static_cast<zeThread*>(param);
    if (self == nullptr)
        return 0;
    return self->ThreadUserFunction();
}

bool zeThread::CreateThread()
{
    if (m_hThread != nullptr)
    {
        if (m_pBodyRunning && m_pBodyRunning->load(std::memory_order_acquire))
        {
            zeAbstract::ZEDebug2->Error("zeThread::CreateThread > the thread of this object is "
                                        "still running");
            return false;
        }
        // The earlier body has returned: collect its thread before starting anew.
        KillThread();
    }

    m_bStopRequested.store(false, std::memory_order_release);
    auto running = std::make_shared<std::atomic<bool>>(true);
    // The body starts only once the handle is stored, so a body that asks
    // about or ends its own thread sees it.
    auto started = std::make_shared<std::promise<void>>();
    std::shared_future<void> handleStored = started->get_future().share();
    try
    {
        // The body may end the object's life (a detached thread), so after it
        // returns only the shared flag is touched.
        m_hThread = new std::thread(
            [this, running, handleStored]
            {
                // Whatever thread starts it, the body computes as the
                // show's threads do.
                zeFlushSubnormals();
                handleStored.wait();
                InitialThreadFunction(this);
                running->store(false, std::memory_order_release);
            });
        m_pBodyRunning = running;
        started->set_value();
    }
    catch (const std::exception& e)
    {
        started->set_value();
        m_hThread = nullptr;
        zeAbstract::ZEDebug2->Error(zeText0("zeThread::CreateThread > cannot start a thread: ") +
                                    e.what());
        return false;
    }
    return true;
}

bool zeThread::KillThread()
{
    if (m_hThread == nullptr)
        return true;

    std::thread* thread = m_hThread;
    m_hThread = nullptr;
    m_bStopRequested.store(true, std::memory_order_release);
    if (thread->joinable())
    {
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
    delete thread;
    return true;
}

bool zeThread::ThreadExists() const
{
    return m_hThread != nullptr;
}

bool zeThread::SendThreadMessage(int message)
{
    return message > 0;
}

bool zeThread::ProcessMessage()
{
    return true;
}
