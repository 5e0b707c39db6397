// The one lock of the process. Every zeLock object refers to the same
// re-entrant lock, so all locked sections of the system exclude one another
// across threads, and a thread that already holds it (through any lock object)
// may take it again. A thread releases it as often as it took it.
//
// The shared lock is created on first use and never destroyed, so lock objects
// work during static initialisation and while the process exits. A thread that
// ends while it holds the lock leaves it free for the next taker.
#pragma once

struct zeProcessMutex;

class zeLock
{
public:
    zeLock();
    ~zeLock();

    // Waits without a time limit until the calling thread owns the lock.
    // Returns false at once when the object has no lock.
    bool Lock();
    // Releases one ownership. Returns false when the object has no lock or
    // when the calling thread does not own it (nothing is released then).
    bool Unlock();

private:
    // The process-wide lock; null only when it could not be created.
    zeProcessMutex* m_hMutex;
};
