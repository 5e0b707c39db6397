// The base of objects that own one thread. A derived class supplies the thread
// body ThreadUserFunction; CreateThread runs it on a new thread, which
// flushes subnormal numbers to zero (see zeFloatingPoint.h) before the body
// starts.
//
// Ending a thread: the body is the derived class's own code, so it must return
// by itself. A body that loops checks StopRequested() (or a flag of its own)
// and returns when it is set. KillThread() sets that request and then waits
// for the body to return, so a thread never outlives its object.
//
// The destructor calls KillThread() too, but by then the derived part of the
// object is gone: a derived class whose body uses the derived class's own
// members calls KillThread() in its own destructor, before those members go.
#pragma once

#include "foundation/zeLock.h"

#include <atomic>
#include <memory>
#include <thread>

class zeThread
{
public:
    zeThread();
    virtual ~zeThread();

    zeThread(const zeThread&) = delete;
    zeThread& operator=(const zeThread&) = delete;

    // The thread body; its result is the thread's exit code.
    virtual int ThreadUserFunction() = 0;

    // Starts a thread that runs the body. Returns whether a thread was
    // started. An object runs one thread at a time: while the body of an
    // earlier thread still runs, no second thread is started and the result
    // is false.
    bool CreateThread();
    // Asks the body to stop (StopRequested() becomes true) and waits until it
    // has returned; called from the body itself it waits for nothing. The
    // object then holds no thread. Always returns true.
    bool KillThread();
    // True from a successful CreateThread until KillThread or destruction,
    // even when the body has already returned.
    bool ThreadExists() const;
    // Returns true for a message above 0, false otherwise; nothing is
    // delivered.
    bool SendThreadMessage(int message);
    // Returns true; no other effect.
    bool ProcessMessage();
    // True once KillThread (or the destructor) asked the running body to end;
    // cleared by CreateThread.
    bool StopRequested() const { return m_bStopRequested.load(std::memory_order_acquire); }

    // The thread entry: runs the body of the zeThread that param points to and
    // returns its result.
    static int InitialThreadFunction(void* param);

protected:
    // A lock for derived classes; the thread operations do not take it.
    zeLock m_Lock;

private:
    std::thread* m_hThread;
    std::atomic<bool> m_bStopRequested;
    // Whether the body of the current thread still runs; shared with that
    // thread, which may outlive the object once detached.
    std::shared_ptr<std::atomic<bool>> m_pBodyRunning;
};
