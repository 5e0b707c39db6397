#include "foundation/zeStdoutRoom.h"

#include "foundation/zeDescriptor.h"
#include "foundation/zeFloatingPoint.h"
#include "foundation/zeLineCarry.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <spawn.h>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>

namespace
{

// How long the room's thread waits at most for standard output to take a
// line before it looks whether it is to end.
const int WRITE_LOOK_MS = 100;

// The line ends in the text, eight bytes at a time: a child that writes as
// fast as it can gives the room a megabyte of short lines between two lines
// of the log.
long long LineEnds(const char* text, std::size_t length)
{
    const uint64_t low = 0x7f7f7f7f7f7f7f7fULL;
    long long count = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        // The line ends become zero bytes; each zero byte gets its high bit
        // set, and no other byte does; the bits are summed in the top byte.
        word ^= 0x0a0a0a0a0a0a0a0aULL;
        const uint64_t zero = ~(((word & low) + low) | word | low);
        count += static_cast<long long>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
    }
    for (; i < length; i++)
        count += text[i] == '\n' ? 1 : 0;
    return count;
}

// The signals whose action was to be ignored when the library was loaded
// (the program's start): those stay ignored in the carrier (a hang-up under
// nohup), as they do in a child the program starts; every other goes back
// to its default there, whatever the program made of it since (but for
// interrupts and quits, which the carrier ignores itself).
struct zeStartSignals
{
    sigset_t defaults;
    zeStartSignals()
    {
        ::sigemptyset(&defaults);
        for (int sig = 1; sig < NSIG; sig++)
        {
            struct sigaction act = {};
            if (sig != SIGKILL && sig != SIGSTOP && ::sigaction(sig, nullptr, &act) == 0 &&
                act.sa_handler != SIG_IGN)
                ::sigaddset(&defaults, sig);
        }
    }
};
const zeStartSignals s_StartSignals;

// Where the carrier is: beside the library (zelvancarrier); empty when it
// is not there. One that is there but cannot be run is told so when it is
// started (EACCES).
std::string CarrierPath()
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void*>(&CarrierPath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    char* real = ::realpath(info.dli_fname, nullptr);
    if (real == nullptr)
        return std::string();
    std::string path(real);
    std::free(real);
    const std::size_t slash = path.rfind('/');
    path =
        (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/zelvancarrier";
    return ::access(path.c_str(), F_OK) == 0 ? path : std::string();
}

// The descriptor the carrier reads the end of a line that waited in the
// room from, before what comes through the room's pipe.
const int CARRIER_TAIL_FD = 3;

// A memory file for the end of a line that waits in the room when the end
// comes: numbered above CARRIER_TAIL_FD and CLOEXEC; -1 when none can be
// made. The end of a line goes to the carrier this way and never among its
// arguments or its environment: anyone on the machine may read those
// (/proc/PID/cmdline, ps) for as long as it runs, and a part line is often
// a prompt or a code; the system also bounds their size. A file, not a
// pipe: it is filled whole before the carrier starts, so that the end waits
// for no reader, and the carrier reads it to its size, so that no other
// process that holds it (a child forked without exec) keeps it from its
// end.
int TailFile()
{
    int fd = -1;
#if defined(MFD_CLOEXEC)
    fd = ::memfd_create("zelvan part line", MFD_CLOEXEC);
#endif
#if defined(O_TMPFILE)
    if (fd < 0)
        fd = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd < 0)
    {
        const char* folder = std::getenv("TMPDIR");
        std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                           "/zelvan-part-XXXXXX";
        fd = ::mkostemp(&path[0], O_CLOEXEC);
        if (fd >= 0)
            ::unlink(path.c_str());
    }
    // Numbered above CARRIER_TAIL_FD, so that the carrier's start can give
    // it that number without overwriting another.
    return fd < 0 ? -1 : zeKeepAbove(fd, CARRIER_TAIL_FD + 1);
}

// Puts the text in the memory file fd, in place of what it held; false (and
// the file left empty) when it does not take all of it: the carrier is then
// given none of it.
bool FillTailFile(int fd, const std::string& text)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    if (done == text.size())
        return true;
    (void)::ftruncate(fd, 0);
    return false;
}

// Starts the carrier with from as its standard input and to as its standard
// output, and nothing else of this process: it first carries the end of a
// line it reads from tailFd, when given (which waits waitMs more for its
// line end), then what comes through from, into to. It is not waited for.
// 0 when it started, else why not.
int StartCarrier(const std::string& path, int from, int to, int tailMs, int tailFd, int waitMs)
{
    if (path.empty())
        return ENOENT;
    std::vector<std::string> args = {"zelvancarrier", std::to_string(tailMs)};
    if (tailFd >= 0)
        args.push_back(std::to_string(waitMs));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    char* envp[] = {nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return ENOMEM;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // Interrupts and quits are held until the carrier ignores them (a
    // terminal's Ctrl-C reaches its whole group, and the child whose output
    // it carries ignores them, as a shell's background job does); a pending
    // one is dropped then.
    sigset_t held;
    ::sigemptyset(&held);
    ::sigaddset(&held, SIGINT);
    ::sigaddset(&held, SIGQUIT);
    int error = ::posix_spawn_file_actions_adddup2(&actions, from, STDIN_FILENO);
    if (error == 0)
        error = ::posix_spawn_file_actions_adddup2(&actions, to, STDOUT_FILENO);
    if (error == 0 && tailFd >= 0)
        error = ::posix_spawn_file_actions_adddup2(&actions, tailFd, CARRIER_TAIL_FD);
    if (error == 0)
        error = ::posix_spawnattr_setsigmask(&attributes, &held);
    if (error == 0)
        error = ::posix_spawnattr_setsigdefault(&attributes, &s_StartSignals.defaults);
    if (error == 0)
        error =
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t carrier = -1;
    if (error == 0)
        error = ::posix_spawn(&carrier, path.c_str(), &actions, &attributes, argv.data(), envp);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace

// -------------------------------------------------------------- zeStdoutRoom

const int zeStdoutRoom::PRINTED_TAIL_MS;
const std::size_t zeStdoutRoom::PRINTED_TAIL_BYTES;
const std::size_t zeStdoutRoom::CAUGHT_PIECE;
const int zeStdoutRoom::CARRIED;

zeStdoutRoom::zeStdoutRoom(std::size_t bound)
    : m_Guard(m_RoomLock, &m_Waiting), m_CatcherGuard(m_RoomLock, nullptr), m_Bound(bound)
{
    m_Fd = zeCopyKept(STDOUT_FILENO);
    m_None = zeOpenKept("/dev/null", O_WRONLY);
    m_CarrierPath = CarrierPath();
    struct stat out;
    if (m_Fd >= 0 && ::fstat(m_Fd, &out) == 0)
    {
        m_Device = out.st_dev;
        m_Node = out.st_ino;
    }
}

zeStdoutRoom::~zeStdoutRoom()
{
    Stop();
    if (m_Catcher.joinable())
        m_Catcher.join();
    KillThread();
    CloseTailFile();
    for (int fd : {m_Fd, m_CatchRead, m_CatchWrite, m_None})
        if (fd >= 0)
            ::close(fd);
}

bool zeStdoutRoom::Start()
{
    if (m_Fd < 0 || !CreateThread())
        return false;
    Catch();
    return true;
}

bool zeStdoutRoom::Takes(const struct stat& out)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    if (m_bCatching)
        return out.st_dev == m_CatchDevice && out.st_ino == m_CatchNode;
    return out.st_dev == m_Device && out.st_ino == m_Node;
}

bool zeStdoutRoom::IsCatchPipe(int fd)
{
    struct stat out;
    std::unique_lock<zeRoomLock> guard(m_Guard);
    return m_CatchWrite >= 0 && ::fstat(fd, &out) == 0 && out.st_dev == m_CatchDevice &&
           out.st_ino == m_CatchNode;
}

void zeStdoutRoom::SetBound(std::size_t bytes)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    m_Bound = bytes;
}

std::size_t zeStdoutRoom::Bytes()
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    return m_Bytes;
}

void zeStdoutRoom::Put(std::string line, long long logLines, long long printed, bool told,
                       bool forced)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    TakeCaught(m_PipeBytes);
    Add(std::move(line), logLines, printed, told, forced);
}

void zeStdoutRoom::Print(const char* text, std::size_t length)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    TakeCaught(m_PipeBytes);
    AddPrinted(text, length);
}

bool zeStdoutRoom::TakeGone(int& error)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    if (!m_bGoneNews)
        return false;
    m_bGoneNews = false;
    error = m_GoneError;
    m_LeftLog = 0;
    m_LeftPrinted = 0;
    m_News.store(false, std::memory_order_release);
    return true;
}

bool zeStdoutRoom::TakeLeftOut(long long& logLines, long long& printed)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    if (m_bGoneNews || (m_LeftLog <= 0 && m_LeftPrinted <= 0) || m_Bytes > m_Bound / 2)
        return false;
    logLines = m_LeftLog;
    printed = m_LeftPrinted;
    m_LeftLog = 0;
    m_LeftPrinted = 0;
    m_News.store(false, std::memory_order_release);
    return true;
}

bool zeStdoutRoom::WaitEmpty(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    return m_Changed.wait_until(guard, deadline, [this] { return m_Lines.empty() && !m_bWriting; });
}

void zeStdoutRoom::BeginEnd()
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    m_bEnding.store(true, std::memory_order_release);
}

bool zeStdoutRoom::EndCatch(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    m_bEnding.store(true, std::memory_order_release);
    const auto written = [this] { return m_Lines.empty() && !m_bWriting; };
    bool drained = m_Changed.wait_until(guard, deadline, written);
    struct stat out;
    const bool looked = ::fstat(STDOUT_FILENO, &out) == 0;
    if (m_bCatching)
    {
        // What was written into the pipe before the end goes out first, as
        // much as the room holds, if the reader takes it. The rest, what
        // comes after it (a child that goes on writing) and the end of a
        // line, which may have its rest among that, are carried on by
        // HandOver: the room's count of what it did not show stays true
        // whatever the writer does.
        if (drained)
        {
            TakeCaught(std::min(m_PipeBytes, m_Bound > m_Bytes ? m_Bound - m_Bytes : 0), true);
            drained = m_Changed.wait_until(guard, deadline, written);
        }
        if (looked && out.st_dev == m_CatchDevice && out.st_ino == m_CatchNode &&
            AfterEnd(drained) >= 0)
            ::dup2(AfterEnd(drained), STDOUT_FILENO);
        m_bCatching = false;
        // What the reader that took not all did not get is counted.
        if (!drained)
        {
            TakeCaught(m_PipeBytes, true);
            if (!m_Tail.empty())
                AddTail();
        }
    }
    else if (!drained && m_None >= 0 && looked && out.st_dev == m_Device && out.st_ino == m_Node)
        ::dup2(m_None, STDOUT_FILENO);
    m_bHandedOver = true;
    m_Changed.notify_all();
    return drained;
}

int zeStdoutRoom::HandOver(bool drained, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    if (m_CatchWrite < 0)
        return 0;
    ::close(m_CatchWrite);
    m_CatchWrite = -1;
    const int to = AfterEnd(drained);
    // With no writer left the pipe says so (POLLHUP), once it is empty;
    // with one, it says nothing until it writes.
    pollfd in = {m_CatchRead, POLLIN, 0};
    int ready = -1;
    do
        ready = ::poll(&in, 1, 0);
    while (ready < 0 && errno == EINTR);
    const bool more =
        ready == 0 || (ready > 0 && ((in.revents & POLLHUP) == 0 || (in.revents & POLLIN) != 0));
    int result = 0;
    // The end of a line that goes out as the room writes it (with no memory
    // file for it, or no carrier) waits for standard output until the
    // deadline, or a moment after it.
    const auto moment = std::max(deadline, std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(WRITE_LOOK_MS));
    if (more && to >= 0)
    {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_TailSince);
        const int waitMs = m_Tail.empty()
                               ? 0
                               : static_cast<int>(std::max<long long>(
                                     0, PRINTED_TAIL_MS - static_cast<long long>(waited.count())));
        // The end of a line goes to the carrier whole through the memory file
        // held for it since the start (or one made now), before the carrier
        // starts. With no file for it, it goes out first, and the carrier
        // carries what follows it.
        bool throughFile = false;
        if (!m_Tail.empty())
        {
            if (m_TailFile < 0)
                m_TailFile = TailFile();
            throughFile = m_TailFile >= 0 && FillTailFile(m_TailFile, m_Tail);
            if (!throughFile)
            {
                AddTail();
                WaitWritten(guard, moment);
            }
        }
        const int error = StartCarrier(m_CarrierPath, m_CatchRead, to, PRINTED_TAIL_MS,
                                       throughFile ? m_TailFile : -1, waitMs);
        CloseTailFile();
        if (error == 0)
        {
            m_Tail.clear();
            return CARRIED;
        }
        result = error;
    }
    CloseTailFile();
    // The end of a line that nothing follows goes as it is.
    if (!m_Tail.empty())
    {
        AddTail();
        WaitWritten(guard, moment);
    }
    return result;
}

void zeStdoutRoom::WaitWritten(std::unique_lock<zeRoomLock>& guard,
                               std::chrono::steady_clock::time_point until)
{
    m_Changed.wait_until(guard, until, [this] { return m_Lines.empty() && !m_bWriting; });
}

void zeStdoutRoom::CloseTailFile()
{
    if (m_TailFile >= 0)
    {
        ::close(m_TailFile);
        m_TailFile = -1;
    }
}

void zeStdoutRoom::TakeAll(long long& logLines, long long& printed)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    logLines = m_LeftLog;
    printed = m_LeftPrinted + (m_Tail.empty() ? 0 : 1);
    for (const zeEntry& entry : m_Lines)
    {
        logLines += entry.logLines;
        printed += entry.printed;
    }
    if (m_bWriting)
    {
        logLines += m_Writing.logLines;
        printed += NotWritten(m_Writing, m_WritingDone.load(std::memory_order_acquire));
        m_Writing = zeEntry();
        m_bWritingTaken = true;
    }
    m_Lines.clear();
    m_Tail.clear();
    m_Bytes = 0;
    m_LeftLog = 0;
    m_LeftPrinted = 0;
    m_News.store(m_bGoneNews, std::memory_order_release);
    m_Changed.notify_all();
}

void zeStdoutRoom::Stop()
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    m_bStopping.store(true, std::memory_order_release);
    m_Changed.notify_all();
}

bool zeStdoutRoom::WaitEnded(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    return m_Changed.wait_until(guard, deadline, [this] { return !m_bRunning; });
}

int zeStdoutRoom::ThreadUserFunction()
{
    std::unique_lock<zeRoomLock> guard(m_Guard);
    m_bRunning = true;
    while (!m_bStopping.load(std::memory_order_acquire))
    {
        // The end of a printed line that waited long enough goes as it
        // is.
        if (!m_bEnding.load(std::memory_order_acquire) && !m_Tail.empty() &&
            std::chrono::steady_clock::now() - m_TailSince >=
                std::chrono::milliseconds(PRINTED_TAIL_MS))
            AddTail();
        if (m_Lines.empty())
        {
            m_Changed.wait_for(guard, std::chrono::milliseconds(
                                          m_Tail.empty() ? WRITE_LOOK_MS : PRINTED_TAIL_MS / 4));
            continue;
        }
        m_Writing = std::move(m_Lines.front());
        m_Lines.pop_front();
        m_bWriting = true;
        m_WritingDone.store(0, std::memory_order_release);
        const std::string line = m_Writing.line;
        guard.unlock();
        const int result = WriteOut(line);
        guard.lock();
        // The room and its line may have been taken out meanwhile.
        if (!m_bWritingTaken)
            m_Bytes -= line.size();
        m_bWritingTaken = false;
        m_bWriting = false;
        if (result > 0 && !m_bGone)
        {
            // The files keep every line: those waiting are let go.
            m_bGone = true;
            m_bGoneNews = true;
            m_GoneError = result;
            m_Lines.clear();
            m_Tail.clear();
            m_Bytes = 0;
            m_News.store(true, std::memory_order_release);
        }
        else if (result < 0)
        {
            m_LeftLog += m_Writing.logLines;
            m_LeftPrinted += NotWritten(m_Writing, m_WritingDone.load(std::memory_order_acquire));
            m_News.store(true, std::memory_order_release);
        }
        m_Writing = zeEntry();
        m_Changed.notify_all();
    }
    m_bRunning = false;
    m_Changed.notify_all();
    return 0;
}

void zeStdoutRoom::Catch()
{
    int ends[2];
    if (zePipeKept(ends) != 0)
        return;
    // A burst printed while the thread that empties it waits for its
    // turn fits in it whole.
    ::fcntl(ends[0], F_SETPIPE_SZ, 1024 * 1024);
    const int size = ::fcntl(ends[0], F_GETPIPE_SZ);
    if (size > 0)
        m_PipeBytes = static_cast<std::size_t>(size);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    struct stat pipe;
    if (::fstat(ends[1], &pipe) != 0)
    {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    m_CatchRead = ends[0];
    m_CatchWrite = ends[1];
    m_CatchDevice = pipe.st_dev;
    m_CatchNode = pipe.st_ino;
    // The end of a line that waits in the room when the end comes goes to
    // the carrier through this one: the end needs no descriptor for it.
    m_TailFile = TailFile();
    try
    {
        m_Catcher = std::thread(
            [this]
            {
                // (The room may start as the library loads, before the
                // program set its threads' mode.)
                zeFlushSubnormals();
                CatchLoop();
            });
    }
    catch (const std::system_error&)
    {
        return;
    }
    // What the C stream holds (a library that gave it a buffer) goes
    // where it went; the stream is unbuffered (see zeAbstract.cpp): what
    // it is given goes into the pipe at once, and the room's thread
    // waits for the rest of a line. A printer held in a write to a
    // reader that stopped keeps the stream: it is not waited for.
    const zeStdoutHold hold(std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(WRITE_LOOK_MS));
    if (hold.Held())
    {
        std::cout.flush();
        std::fflush(stdout);
    }
    std::unique_lock<zeRoomLock> guard(m_Guard);
    if (::dup2(m_CatchWrite, STDOUT_FILENO) >= 0)
        m_bCatching = true;
}

void zeStdoutRoom::CatchLoop()
{
    while (!m_bStopping.load(std::memory_order_acquire))
    {
        // Once the end has begun, it takes what it takes itself.
        if (m_bEnding.load(std::memory_order_acquire))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd in = {m_CatchRead, POLLIN, 0};
        if (::poll(&in, 1, WRITE_LOOK_MS) <= 0)
            continue;
        // One piece at a time: the log's callers take the lock between
        // two, however fast a child writes; those that wait for it have
        // it first.
        {
            std::unique_lock<zeRoomLock> guard(m_CatcherGuard);
            TakeCaught(CAUGHT_PIECE);
        }
        for (int turn = 0; turn < CALLER_TURNS && m_Waiting.load(std::memory_order_acquire) > 0;
             turn++)
            std::this_thread::yield();
    }
}

std::size_t zeStdoutRoom::TakeCaught(std::size_t most, bool atEnd)
{
    if (m_CatchRead < 0 || m_bHandedOver || (m_bEnding.load(std::memory_order_acquire) && !atEnd))
        return 0;
    // The room's own buffer: any thread that logs takes what came, and
    // some have little stack.
    m_Caught.resize(CAUGHT_PIECE);
    std::size_t taken = 0;
    while (taken < most)
    {
        const ssize_t n =
            ::read(m_CatchRead, m_Caught.data(), std::min(m_Caught.size(), most - taken));
        if (n > 0)
        {
            AddPrinted(m_Caught.data(), static_cast<std::size_t>(n));
            taken += static_cast<std::size_t>(n);
        }
        else if (n == 0 || errno != EINTR)
            break;
    }
    return taken;
}

void zeStdoutRoom::AddPrinted(const char* text, std::size_t length)
{
    if (length == 0)
        return;
    std::size_t from = 0;
    if (!m_Tail.empty())
    {
        const void* found = std::memchr(text, '\n', length);
        from = found == nullptr ? length : static_cast<const char*>(found) - text + 1;
        m_Tail.append(text, from);
        if (found != nullptr || m_Tail.size() >= PRINTED_TAIL_BYTES)
            AddTail();
    }
    std::size_t end = length;
    while (end > from && text[end - 1] != '\n')
        end--;
    AddLines(text + from, end - from);
    if (end < length)
    {
        if (m_Tail.empty())
            m_TailSince = std::chrono::steady_clock::now();
        m_Tail.append(text + end, length - end);
        if (m_Tail.size() >= PRINTED_TAIL_BYTES)
            AddTail();
    }
    m_Changed.notify_all();
}

void zeStdoutRoom::AddLines(const char* text, std::size_t length)
{
    if (length == 0 || m_bGone)
        return;
    std::size_t fit = length;
    if (m_Bytes + length > m_Bound)
    {
        const std::size_t room = m_Bound > m_Bytes ? m_Bound - m_Bytes : 0;
        fit = room;
        while (fit > 0 && text[fit - 1] != '\n')
            fit--;
        m_LeftPrinted += LineEnds(text + fit, length - fit);
        m_News.store(true, std::memory_order_release);
    }
    if (fit > 0)
        Add(std::string(text, fit), 0, LineEnds(text, fit), false, false);
}

long long zeStdoutRoom::NotWritten(const zeEntry& entry, std::size_t done)
{
    if (entry.printed <= 1 || done == 0)
        return entry.printed;
    return entry.printed - LineEnds(entry.line.data(), std::min(done, entry.line.size()));
}

void zeStdoutRoom::AddTail()
{
    std::string tail;
    tail.swap(m_Tail);
    Add(std::move(tail), 0, 1, false, false);
}

void zeStdoutRoom::Add(std::string line, long long logLines, long long printed, bool told,
                       bool forced)
{
    if (m_bGone)
        return;
    if (!forced && m_Bytes + line.size() > m_Bound)
    {
        m_LeftLog += logLines;
        m_LeftPrinted += printed;
        m_News.store(true, std::memory_order_release);
        return;
    }
    m_Bytes += line.size();
    m_Lines.push_back(zeEntry{std::move(line), told ? 0 : logLines, told ? 0 : printed});
    m_Changed.notify_all();
}

int zeStdoutRoom::WriteOut(const std::string& line)
{
    const int fd = m_Fd;
    std::size_t done = 0;
    while (done < line.size())
    {
        const std::size_t piece = zeWholePiece(line.data() + done, line.size() - done);
        pollfd out = {fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, WRITE_LOOK_MS);
        if (ready == 0)
        {
            if (m_bStopping.load(std::memory_order_acquire))
                return -1;
            continue;
        }
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready < 0)
            continue;
        const ssize_t n = ::write(fd, line.data() + done, piece);
        if (n > 0)
        {
            done += static_cast<std::size_t>(n);
            m_WritingDone.store(done, std::memory_order_release);
            continue;
        }
        const int error = n < 0 ? errno : EIO;
        if (error == EINTR || error == EAGAIN)
            continue;
        return error;
    }
    return 0;
}
