// The one lock of the process. Every zeLock object refers to the same
// re-entrant lock, so all locked sections of the system exclude one another
// across threads, and a thread that already holds it (through any lock object)
// may take it again. A thread releases it as often as it took it.
//
// The shared lock is created on first use and never destroyed, so lock objects
// work during static initialisation and while the process exits. A thread that
// ends while it holds the lock leaves it free for the next taker.
//
// A lock made with ZE_LOCK_OWN is a re-entrant lock of that object alone. It
// serves sections that other threads enter while they hold locks of their own
// (the log, which any thread may call; the frames and formats that media
// streaming threads hand over while GStreamer holds its locks): such a section
// must never wait for the process-wide lock, whose holder (the frame loop) may
// be waiting for those very locks. Nothing may be locked inside a section of
// an own lock but other own locks.
#pragma once

struct zeProcessMutex;

enum zeLockScope
{
    ZE_LOCK_PROCESS = 0,
    ZE_LOCK_OWN = 1
};

class zeLock
{
public:
    // The process-wide lock.
    zeLock();
    explicit zeLock(zeLockScope scope);
    // A copy of an own lock is a new own lock; a copy of the process-wide
    // lock is the process-wide lock. Assignment keeps the lock it has.
    zeLock(const zeLock& other);
    zeLock& operator=(const zeLock& other);
    ~zeLock();

    // Waits without a time limit until the calling thread owns the lock.
    // Returns false at once when the object has no lock.
    bool Lock();
    // Releases one ownership. Returns false when the object has no lock or
    // when the calling thread does not own it (nothing is released then).
    bool Unlock();

private:
    // The process-wide lock, or the object's own; null only when it could not
    // be created.
    zeProcessMutex* m_hMutex;
    bool m_bOwn;
};
