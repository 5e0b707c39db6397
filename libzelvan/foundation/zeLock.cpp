#include "foundation/zeLock.h"

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

// The one re-entrant lock of the process, with its owning thread and how often
// that thread took it. Only the owner changes the depth; other threads read the
// owner to learn that they do not hold the lock.
struct zeProcessMutex
{
    std::recursive_mutex mutex;
    std::atomic<std::thread::id> owner{std::thread::id()};
    unsigned depth = 0;

    void Acquire();
    bool Release();
    // Frees the lock when the calling thread still holds it (its thread ends).
    void Abandon();
};

namespace
{

// Created on first use and never destroyed: lock objects keep working while
// other static objects are constructed or destroyed.
zeProcessMutex* ProcessMutex()
{
    static zeProcessMutex* mutex = new (std::nothrow) zeProcessMutex();
    return mutex;
}

// One per thread that ever took the lock: when the thread ends while it still
// holds the lock, the lock is released for the next taker.
struct zeThreadExitGuard
{
    zeProcessMutex* mutex = nullptr;
    ~zeThreadExitGuard()
    {
        if (mutex != nullptr)
            mutex->Abandon();
    }
};

thread_local zeThreadExitGuard t_exitGuard;

} // namespace

void zeProcessMutex::Acquire()
{
    mutex.lock();
    if (depth++ == 0)
        owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool zeProcessMutex::Release()
{
    if (owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return false;
    if (--depth == 0)
        owner.store(std::thread::id(), std::memory_order_relaxed);
    mutex.unlock();
    return true;
}

void zeProcessMutex::Abandon()
{
    while (owner.load(std::memory_order_relaxed) == std::this_thread::get_id())
        Release();
}

zeLock::zeLock() : m_hMutex(ProcessMutex()), m_bOwn(false) {}

zeLock::zeLock(zeLockScope scope)
    : m_hMutex(scope == ZE_LOCK_OWN ? new (std::nothrow) zeProcessMutex() : ProcessMutex()),
      m_bOwn(scope == ZE_LOCK_OWN)
{
}

zeLock::zeLock(const zeLock& other) : zeLock(other.m_bOwn ? ZE_LOCK_OWN : ZE_LOCK_PROCESS) {}

zeLock& zeLock::operator=(const zeLock&)
{
    return *this;
}

zeLock::~zeLock()
{
    // The process-wide lock outlives every lock object; an own lock goes with
    // its object.
    if (m_bOwn)
        delete m_hMutex;
    m_hMutex = nullptr;
}

bool zeLock::Lock()
{
    if (m_hMutex == nullptr)
        return false;
    m_hMutex->Acquire();
    // Own locks are held for one scoped section: only the process-wide lock
    // is freed for the next taker when its holder ends.
    if (!m_bOwn)
        t_exitGuard.mutex = m_hMutex;
    return true;
}

bool zeLock::Unlock()
{
    if (m_hMutex == nullptr)
        return false;
    return m_hMutex->Release();
}
