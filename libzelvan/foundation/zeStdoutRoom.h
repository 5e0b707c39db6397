// Standard output's room: the lines that wait for a standard output that is
// a pipe or a terminal, the pipe that catches whatever is written into
// standard output's descriptor meanwhile, the threads that empty both, and
// the room's end. The log (zeDebug) makes it and puts its lines in.
#pragma once

#include "foundation/zeLock.h"
#include "foundation/zeThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Standard output's C stream held by this thread for a while (its lock,
// which every printf, std::cout line and a script's io.write takes), when it
// can be had before the deadline: a thread held in a write to a reader that
// stopped keeps it for good, and nothing waits for that.
class zeStdoutHold
{
public:
    explicit zeStdoutHold(std::chrono::steady_clock::time_point deadline)
    {
        while (!(m_bHeld = ::ftrylockfile(stdout) == 0) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~zeStdoutHold()
    {
        if (m_bHeld)
            ::funlockfile(stdout);
    }
    zeStdoutHold(const zeStdoutHold&) = delete;
    zeStdoutHold& operator=(const zeStdoutHold&) = delete;

    bool Held() const { return m_bHeld; }

private:
    bool m_bHeld = false;
};

// The zeLock of the room as a lock std::condition_variable_any can wait with;
// waiting: counts the threads waiting for it through this one, if given.
class zeRoomLock
{
public:
    zeRoomLock(zeLock& lock, std::atomic<int>* waiting) : m_Lock(lock), m_pWaiting(waiting) {}
    void lock()
    {
        if (m_pWaiting != nullptr)
            m_pWaiting->fetch_add(1, std::memory_order_acq_rel);
        m_Lock.Lock();
        if (m_pWaiting != nullptr)
            m_pWaiting->fetch_sub(1, std::memory_order_acq_rel);
    }
    void unlock() { m_Lock.Unlock(); }

private:
    zeLock& m_Lock;
    std::atomic<int>* m_pWaiting;
};

// The lines that wait for a standard output that is a pipe or a terminal, and
// the thread that writes them there, one at a time, in order, each whole in
// one write. The log puts its lines in, under its own lock; what is printed
// comes in beside them (Print), and so does whatever anyone writes into
// standard output's descriptor (printf, std::cout, a library's own lines):
// the room gives the descriptor a pipe of its own, which a second thread of
// the room empties as it fills. The C stream writes into that pipe unbuffered
// (whatever it is given goes in at once, an io.write without a line end as
// well: see zeAbstract.cpp), so the room has everything in the order it was
// written. Printed text goes out whole lines at a time (the lines that came
// together in one write, however many and however short), in the order it
// came among the log's lines; the end of a line not written yet waits for
// its line end (or PRINTED_TAIL_MS, or PRINTED_TAIL_BYTES). The room holds
// no reference to the log: when its thread is held in a write at the log's
// end, the room is left to live until the process ends.
class zeStdoutRoom : public zeThread
{
public:
    // How long the end of a printed line without its line end waits before
    // it is written as it is (a prompt), and the most bytes it waits with.
    static const int PRINTED_TAIL_MS = 200;
    static const std::size_t PRINTED_TAIL_BYTES = 64 * 1024;

    // The room writes into what standard output is now (a descriptor of its
    // own onto it), wherever standard output goes later.
    explicit zeStdoutRoom(std::size_t bound);
    ~zeStdoutRoom() override;

    // Starts the thread and gives standard output's descriptor the room's
    // pipe; false when no thread can be started. Without a pipe (none could
    // be made, or no thread to empty it) the others who write into standard
    // output write there directly.
    bool Start();
    // Whether standard output's descriptor is what the room takes: its pipe
    // while it catches standard output, else what the room writes into.
    bool Takes(const struct stat& out);
    // The room's pipe, when the descriptor fd is its write end.
    bool IsCatchPipe(int fd);
    // The descriptor the room writes into.
    int Target() const { return m_Fd; }

    void SetBound(std::size_t bytes);
    std::size_t Bytes();

    // Puts a line (its line end included) in the room, after what was
    // written into standard output's descriptor before. It stands for
    // logLines lines of the log and printed printed lines; told: their count
    // was written in the log file already (a count of lines left out). A line
    // that does not fit is left out and counted, unless forced in. A reader
    // that is gone takes nothing: the line is let go.
    void Put(std::string line, long long logLines, long long printed, bool told, bool forced);

    // Printed text, as it is: it goes out a whole line at a time after what
    // was written into standard output's descriptor before.
    void Print(const char* text, std::size_t length);

    // Whether the calling process made the room. A child forked from it
    // (while another of its threads may have held the room's locks) has
    // the room's memory but not its threads: it leaves the room alone.
    bool Ours() const { return m_Owner == ::getpid(); }

    // Whether there may be news: lines left out, or a reader that went.
    bool HasNews() const { return m_News.load(std::memory_order_acquire); }

    // The reader went (error: the failure that said so): true once.
    bool TakeGone(int& error);

    // The counts of the lines left out, once standard output has taken the
    // room down to half its bound; false (and nothing taken) before.
    bool TakeLeftOut(long long& logLines, long long& printed);

    // Waits until deadline for the room to be empty with no line being
    // written; whether it is.
    bool WaitEmpty(std::chrono::steady_clock::time_point deadline);

    // The end begins: from now on the room takes from its pipe only what
    // EndCatch takes, so that the lines it leaves out for want of room are
    // those of the show, told before the end (a child that goes on writing
    // fills the pipe, and what it writes then is carried on by HandOver).
    void BeginEnd();
    // Gives standard output's descriptor back what it was before the room
    // took it (unless someone gave it another target since), once the room
    // has written what was written there before the end, as much of it as
    // the room holds: others write there directly from now on, and the rest
    // (the end of a line among it) is for HandOver. When the reader has not
    // taken it all by the deadline it gets nothing more, then or later: the
    // descriptor goes to none (/dev/null, held since the room's start, so
    // that the end needs no descriptor it may not get) instead, straight
    // from the room's pipe, and what the pipe still held is counted as not
    // shown. Whether the reader took it all. The caller holds the C stream
    // (zeStdoutHold), so that what a printf wrote into the pipe goes out
    // before what the next one writes directly. From then on the room takes
    // nothing more from its pipe.
    bool EndCatch(std::chrono::steady_clock::time_point deadline);
    // Where the descriptors that wrote into the room's pipe go after the
    // end: what the room wrote into when the reader took it all (Target),
    // else none.
    int AfterEnd(bool drained) const { return drained ? m_Fd : m_None; }
    // After EndCatch, once no descriptor of this process writes into the
    // room's pipe any more: when another process still does (a child that a
    // script started and that outlives the show) or something waits there,
    // the room starts zelvancarrier, a small program of its own beside the
    // library, which goes on carrying what comes through the pipe to where
    // standard output went (AfterEnd), the end of a line that waited in the
    // room first, in the order it was written, a whole line at a time, until
    // the last writer closes it. It is started, not forked: it holds the
    // pipe and the target and nothing of this process (its memory, its
    // files, its folder); signals that were ignored at the program's start
    // stay ignored in it, as in the child, and it ignores interrupts and
    // quits, as the child does (a shell starts its background jobs so). The
    // end of a line reaches it whole through a memory file of its own, never
    // among its arguments, which anyone may read: the file is held from the
    // room's start, so that the end needs no free descriptor for it (one is
    // made now when none could be then), and is filled before the carrier
    // starts, which reads it to its size, so that neither a carrier slow to
    // read, nor a pipe the system does not let grow, nor a child forked
    // without exec that holds the file too, holds up or cuts the line. With
    // no file for it (none could be made, or it does not take the whole
    // line), the end of the line goes out first, as the room writes it, by
    // the deadline (or a moment after it), and none of it goes through the
    // file. The end does not wait for the carrier, and the writer goes on
    // as if standard output were its own. Without a carrier, the end of a
    // line that waited goes out as it is, by the deadline (or a moment after
    // it). The room's own
    // write end is closed. CARRIED when the carrier was started; 0 when
    // nothing was left to carry; else why it could not be started (an errno
    // value: ENOENT when it is not beside the library, EACCES when it is
    // there but cannot be run, EAGAIN when the system refuses a process),
    // and what the child writes from now on is lost.
    static const int CARRIED = -1;
    int HandOver(bool drained, std::chrono::steady_clock::time_point deadline);

    // Takes every line out of the room: the counts they stand for, those of
    // the line being written (when it is) and of the lines left out, not
    // written in the log file yet.
    void TakeAll(long long& logLines, long long& printed);

    // Asks the threads to end: a line being written is given up once
    // standard output has taken none for a while.
    void Stop();

    // Waits until deadline for the thread to end; whether it did (or never
    // ran).
    bool WaitEnded(std::chrono::steady_clock::time_point deadline);

    int ThreadUserFunction() override;

private:
    struct zeEntry
    {
        std::string line;
        long long logLines = 0;
        long long printed = 0;
    };

    // Gives standard output's descriptor the write end of a pipe of the
    // room's, which a thread of its own empties into the room; standard
    // output's stream is flushed first (what it holds goes where it went)
    // and writes a line at a time from then on.
    void Catch();

    // The room's second thread: takes what comes into the room's pipe.
    void CatchLoop();

    // Takes what came into the room's pipe so far (under the room's lock), at
    // most `most` bytes; the bytes it took. The pipe holds m_PipeBytes at
    // most, so those are all that was written before: the log's callers
    // take them first, and one that writes on meanwhile holds them up no
    // longer.
    std::size_t TakeCaught(std::size_t most, bool atEnd = false);

    // Printed text into the room (under its lock): the end of the line that
    // waited, then the whole lines that came with it, as one; the end of a
    // line waits for the rest.
    void AddPrinted(const char* text, std::size_t length);

    // Whole printed lines (each with its line end) into the room (under its
    // lock) as one entry, written at once: those that fit, in order; from
    // the first that does not, the rest are left out and counted.
    void AddLines(const char* text, std::size_t length);

    // The printed lines of the entry that were not written whole when done
    // bytes of it were: those that went out before it was given up were
    // shown.
    static long long NotWritten(const zeEntry& entry, std::size_t done);

    // The end of a printed line goes into the room as it is.
    void AddTail();

    // Waits, at most until the deadline until, for the room to be empty
    // with no line being written (guard holds the room's lock).
    void WaitWritten(std::unique_lock<zeRoomLock>& guard,
                     std::chrono::steady_clock::time_point until);
    // Closes the memory file held for the end of a line at the end.
    void CloseTailFile();

    // A line into the room (under its lock).
    void Add(std::string line, long long logLines, long long printed, bool told, bool forced);

    // Writes the entry (a line, or printed lines) whole to standard output's
    // descriptor, waiting as long as its reader takes nothing unless the
    // thread is to end; m_WritingDone follows the bytes written. 0 when it
    // is written; the error when standard output fails (its reader is gone,
    // or the device refuses what is written: /dev/full); -1 when the rest is
    // lost (given up at the end). An entry goes out PIPE_BUF bytes of whole
    // lines at a time at most (a longer line as it is), a write that a pipe
    // takes whole or not at all once it has room: a reader that stops never
    // gets a line cut short.
    int WriteOut(const std::string& line);

    const pid_t m_Owner = ::getpid();
    int m_Fd = -1;
    dev_t m_Device = 0;
    ino_t m_Node = 0;
    // The room's pipe standard output's descriptor writes into, while it
    // does (m_bCatching), and the thread that empties it.
    int m_CatchRead = -1;
    int m_CatchWrite = -1;
    // /dev/null, for the descriptors whose reader stopped at the end.
    int m_None = -1;
    // The memory file the end of a line that waits at the end reaches the
    // carrier through.
    int m_TailFile = -1;
    // The carrier's path (empty when it is not beside the library).
    std::string m_CarrierPath;
    // The end has begun (BeginEnd): the end of a line waits for what follows
    // it, and only the end takes from the pipe. The end took the last of the
    // pipe: it takes nothing more.
    std::atomic<bool> m_bEnding{false};
    bool m_bHandedOver = false;
    dev_t m_CatchDevice = 0;
    ino_t m_CatchNode = 0;
    bool m_bCatching = false;
    std::thread m_Catcher;
    // What the room's pipe holds at most, and the most its thread takes at
    // once.
    static const std::size_t CAUGHT_PIECE = 64 * 1024;
    // How many times at most the thread that empties the pipe gives its
    // turn to the threads waiting for the room's lock before the next piece.
    static const int CALLER_TURNS = 1000;
    std::size_t m_PipeBytes = CAUGHT_PIECE;
    std::vector<char> m_Caught;
    zeLock m_RoomLock{ZE_LOCK_OWN};
    // The room's lock for every thread but the one that empties the pipe,
    // which lets those that wait for it (m_Waiting) have it first, and the
    // lock for that thread.
    std::atomic<int> m_Waiting{0};
    zeRoomLock m_Guard;
    zeRoomLock m_CatcherGuard;
    std::condition_variable_any m_Changed;
    std::deque<zeEntry> m_Lines;
    // The end of a printed line that waits for the rest, since when.
    std::string m_Tail;
    std::chrono::steady_clock::time_point m_TailSince;
    // The line being written, taken out of the room, and how much of it was.
    zeEntry m_Writing;
    std::atomic<std::size_t> m_WritingDone{0};
    bool m_bWriting = false;
    bool m_bWritingTaken = false;
    std::size_t m_Bytes = 0;
    std::size_t m_Bound;
    long long m_LeftLog = 0;
    long long m_LeftPrinted = 0;
    bool m_bGone = false;
    bool m_bGoneNews = false;
    int m_GoneError = 0;
    bool m_bRunning = false;
    std::atomic<bool> m_bStopping{false};
    std::atomic<bool> m_News{false};
};
