#include "foundation/zeDebug.h"

#include "foundation/zeStdoutRoom.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

namespace
{

// Holds the log's lock for one operation.
class zeLogSection
{
public:
    explicit zeLogSection(zeLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~zeLogSection() { m_Lock.Unlock(); }
    zeLogSection(const zeLogSection&) = delete;
    zeLogSection& operator=(const zeLogSection&) = delete;

private:
    zeLock& m_Lock;
};

const char* const ERROR_PREFIX = "Error! ";
const char* const WARNING_PREFIX = "Warning! ";

// A slot of the recent lines that holds none.
const int NO_LINE = -1;

// The name of a file in the working folder as a path that stays right when the
// process moves to another folder later (the file is moved aside under it).
std::string InWorkingFolder(const char* name)
{
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr)
        return name;
    return std::string(cwd) + "/" + name;
}

// How often at most the recent lines are looked over for repeats due and for
// lines that can fold no more.
const std::chrono::milliseconds SWEEP_PERIOD(100);

// The escape of a control byte, or nullptr when c is none.
const char* ControlEscape(unsigned char c, char (&buffer)[12])
{
    if (c == '\n')
        return "\\n";
    if (c == '\r')
        return "\\r";
    if ((c < 0x20 && c != '\t') || c == 0x7f)
    {
        std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c));
        return buffer;
    }
    return nullptr;
}

// The code point of a control or a line break written in UTF-8 at text[i]
// (a C1 control, the line or the paragraph separator), with the bytes it
// takes in size; 0 when there is none.
unsigned Utf8Break(const unsigned char* text, std::size_t length, std::size_t i, std::size_t& size)
{
    if (text[i] == 0xc2 && i + 1 < length && text[i + 1] >= 0x80 && text[i + 1] <= 0x9f)
    {
        size = 2;
        return text[i + 1];
    }
    if (text[i] == 0xe2 && i + 2 < length && text[i + 1] == 0x80 &&
        (text[i + 2] == 0xa8 || text[i + 2] == 0xa9))
    {
        size = 3;
        return 0x2000u + (text[i + 2] - 0x80u);
    }
    return 0;
}

// The text as the log writes it: its control characters escaped, and, when
// bound is not 0 and it comes out longer, cut to at most bound bytes (never
// within a character or an escape) followed by a note that says so. A view of
// the text itself when nothing changes; else of out.
std::string_view LineText(const char* text, std::size_t length, std::size_t bound, std::string& out)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    char buffer[12];
    bool plain = bound == 0 || length <= bound;
    for (std::size_t i = 0; plain && i < length; ++i)
    {
        // Most texts hold none of the bytes that may start an escape.
        const unsigned char c = bytes[i];
        if (c >= 0x20 && c != 0x7f && c != 0xc2 && c != 0xe2)
            continue;
        std::size_t size = 0;
        plain = ControlEscape(c, buffer) == nullptr && Utf8Break(bytes, length, i, size) == 0;
    }
    if (plain)
        return std::string_view(text, length);

    out.clear();
    bool cut = false;
    std::size_t i = 0;
    while (i < length)
    {
        const char* escape = ControlEscape(bytes[i], buffer);
        std::size_t taken = 1;
        std::size_t size = 0;
        const unsigned breaking = escape == nullptr ? Utf8Break(bytes, length, i, size) : 0;
        if (breaking != 0)
        {
            std::snprintf(buffer, sizeof buffer, "\\u%04x", breaking);
            escape = buffer;
            taken = size;
        }
        else if (escape == nullptr && bytes[i] >= 0xc0)
        {
            // A character of several bytes goes whole or not at all.
            while (taken < 4 && i + taken < length && (bytes[i + taken] & 0xc0) == 0x80)
                ++taken;
        }
        const std::size_t written = escape != nullptr ? std::strlen(escape) : taken;
        if (bound > 0 && out.size() + written > bound)
        {
            cut = true;
            break;
        }
        if (escape != nullptr)
            out += escape;
        else
            out.append(text + i, taken);
        i += taken;
    }
    if (cut)
        out += " ... (longer than " + std::to_string(bound) + " bytes, cut)";
    return out;
}

// The same file (device and node).
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The stream buffer std::cout had when the first log was made (the process's
// own, at the library's load): standard output's lines go through the room
// only while std::cout writes into it.
std::streambuf* ConsoleBuffer()
{
    static std::streambuf* const console = std::cout.rdbuf();
    return console;
}

// The line that tells how many lines standard output did not get: "(HEAD:
// N lines of the log not shown; zelvanlog.txt has them; M printed lines not
// shown)", each part when it counts any.
std::string NotShown(const char* head, long long logLines, long long printed)
{
    std::string told = std::string("(") + head + ": ";
    if (logLines > 0)
        told += std::to_string(logLines) + " lines of the log not shown; zelvanlog.txt has them";
    if (printed > 0)
        told += std::string(logLines > 0 ? "; " : "") + std::to_string(printed) +
                " printed lines not shown";
    return told + ")";
}

const char* const NOT_READ = "standard output was not read";

} // namespace

// ---------------------------------------------------------------- zeTextHeap

zeTextHeap::zeTextHeap()
    : m_pTexts(nullptr), m_pKinds(nullptr), m_MaxHeap(0), m_Count(0), m_Bytes(0), m_MaxBytes(0)
{
    Init(4096);
}

zeTextHeap::zeTextHeap(int n)
    : m_pTexts(nullptr), m_pKinds(nullptr), m_MaxHeap(0), m_Count(0), m_Bytes(0), m_MaxBytes(0)
{
    Init(n);
}

zeTextHeap::zeTextHeap(const zeTextHeap& other)
    : m_pTexts(nullptr), m_pKinds(nullptr), m_MaxHeap(0), m_Count(0), m_Bytes(0), m_MaxBytes(0)
{
    *this = other;
}

zeTextHeap& zeTextHeap::operator=(const zeTextHeap& other)
{
    if (this == &other)
        return *this;
    m_MaxBytes = other.m_MaxBytes;
    Init(other.m_MaxHeap);
    // The queued texts sit at the end of the slots: copy them where they are,
    // so that the copy hands them out in the same order.
    for (int i = m_MaxHeap - other.m_Count; i < m_MaxHeap; ++i)
    {
        m_pTexts[i] = other.m_pTexts[i];
        m_pKinds[i] = other.m_pKinds[i];
    }
    m_Count = other.m_Count;
    m_Bytes = other.m_Bytes;
    return *this;
}

zeTextHeap::~zeTextHeap()
{
    Clean();
}

void zeTextHeap::Init(int n)
{
    Clean();
    if (n > 0)
    {
        m_pTexts = new zeText0[n];
        m_pKinds = new unsigned char[n]();
        m_MaxHeap = n;
    }
}

void zeTextHeap::Clean()
{
    delete[] m_pTexts;
    delete[] m_pKinds;
    m_pTexts = nullptr;
    m_pKinds = nullptr;
    m_MaxHeap = 0;
    m_Count = 0;
    m_Bytes = 0;
}

void zeTextHeap::Push(const zeText0& t, int kind)
{
    if (m_pTexts == nullptr || m_Count >= m_MaxHeap)
        return;
    if (m_MaxBytes > 0 && m_Bytes + t.Length() > m_MaxBytes)
        return;
    const int slot = m_MaxHeap - m_Count - 1;
    m_pTexts[slot] = t;
    m_pKinds[slot] = static_cast<unsigned char>(kind);
    m_Bytes += t.Length();
    ++m_Count;
}

zeText0 zeTextHeap::Pop(int* kind)
{
    if (kind != nullptr)
        *kind = ZE_LOG_NONE;
    if (m_pTexts == nullptr || m_Count <= 0)
        return zeText0();

    const int last = m_MaxHeap - 1;
    const int newest = m_MaxHeap - m_Count;
    zeText0 oldest(m_pTexts[last]);
    if (kind != nullptr)
        *kind = m_pKinds[last];
    // Every queued text moves one slot toward the end; the slot of the newest
    // one is free afterwards.
    for (int k = last; k > newest; --k)
    {
        m_pTexts[k] = m_pTexts[k - 1];
        m_pKinds[k] = m_pKinds[k - 1];
    }
    m_pTexts[newest] = "";
    m_pKinds[newest] = ZE_LOG_NONE;
    --m_Count;
    m_Bytes -= oldest.Length();
    return oldest;
}

const zeText0& zeTextHeap::Get(int i) const
{
    if (m_pTexts == nullptr || i < 0 || i >= m_MaxHeap)
        return m_Fallback;
    return m_pTexts[i];
}

int zeTextHeap::GetKind(int i) const
{
    if (m_pKinds == nullptr || i < 0 || i >= m_MaxHeap)
        return ZE_LOG_NONE;
    return m_pKinds[i];
}

void zeTextHeap::Set(int i, const zeText0& t)
{
    if (m_pTexts == nullptr || i < 0 || i >= m_MaxHeap)
        return;
    // A queued slot keeps the byte count true.
    if (i >= m_MaxHeap - m_Count)
        m_Bytes += static_cast<long long>(t.Length()) - m_pTexts[i].Length();
    m_pTexts[i] = t;
}

// ------------------------------------------------------------------- zeDebug

const long long zeDebug::DEFAULT_FILE_LIMIT;
const long long zeDebug::QUEUE_BYTES;
const unsigned zeDebug::DEFAULT_REPEAT_INTERVAL;
const int zeDebug::RECENT_LINES;
const std::size_t zeDebug::RECENT_BYTES;
const int zeDebug::WRITES_BEFORE_FOLDING;
const unsigned zeDebug::DEFAULT_QUICK_REPEAT;
const unsigned zeDebug::STDOUT_LINES_PER_SECOND;
const unsigned zeDebug::STDOUT_BURST;
const std::size_t zeDebug::STDOUT_ROOM_BYTES;
const unsigned zeDebug::STDOUT_END_WAIT;

zeDebug::zeDebug()
    : m_Heap(4096), m_pRedirectedBuf(nullptr), m_pSavedBuf(nullptr), m_SavedStdoutFd(-1),
      m_FileLimit(DEFAULT_FILE_LIMIT), m_RepeatInterval(DEFAULT_REPEAT_INTERVAL),
      m_QuickRepeat(DEFAULT_QUICK_REPEAT), m_RecentSwept(std::chrono::steady_clock::now()),
      m_pLast(nullptr), m_StdoutRate(STDOUT_LINES_PER_SECOND), m_StdoutBurst(STDOUT_BURST),
      m_StdoutCredit(STDOUT_BURST), m_StdoutFilled(std::chrono::steady_clock::now()),
      m_StdoutDropped(0), m_Lock(ZE_LOCK_OWN)
{
    m_Heap.SetMaxBytes(QUEUE_BYTES);
    m_CoutFile.Open("cout.txt", std::ios::out | std::ios::trunc);
    m_ErrorsFile.path = InWorkingFolder("zelvanerrors.txt");
    m_LogFile.path = InWorkingFolder("zelvanlog.txt");
    for (zeLogFile* file : {&m_ErrorsFile, &m_LogFile})
        file->stream.Open(file->path, std::ios::out | std::ios::trunc);
    m_pSavedBuf = std::cout.rdbuf();
    ConsoleBuffer();
    FindStdoutFile();
}

zeDebug::~zeDebug()
{
    {
        zeLogSection section(m_Lock);
        TellRepeats();
    }
    EndStdout();
    // What the C stream holds (a library that gave it a buffer) goes where
    // it goes, unless a thread keeps the stream in a write to a reader that
    // stopped: the end does not wait for it.
    const zeStdoutHold hold(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    if (hold.Held())
        std::cout.flush();
    std::cout.rdbuf(m_pSavedBuf);
    RestoreConsole(hold.Held());
    if (hold.Held())
        std::fflush(stdout);
    m_CoutFile.Close();
    m_ErrorsFile.stream.Close();
    m_LogFile.stream.Close();
}

void zeDebug::WriteLine(std::ostream& out, const char* prefix, const char* text, std::size_t length)
{
    out << prefix;
    out.write(text, static_cast<std::streamsize>(length));
    out << '\n';
    out.flush();
}

void zeDebug::WriteLine(zeLogFile& file, const char* prefix, const char* text, std::size_t length)
{
    const long long size = static_cast<long long>(std::strlen(prefix) + length + 1);
    if (m_FileLimit > 0 && file.bytes > 0 && file.bytes + size > m_FileLimit)
    {
        // The file moves aside, replacing the one moved there before, and
        // starts again empty.
        file.stream.Close();
        std::rename(file.path.c_str(), (file.path + ".1").c_str());
        file.stream.clear();
        file.stream.Open(file.path, std::ios::out | std::ios::trunc);
        file.bytes = 0;
    }
    WriteLine(file.stream, prefix, text, length);
    file.bytes += size;
}

void zeDebug::RestoreConsole(bool flush)
{
    if (m_SavedStdoutFd < 0)
        return;
    if (flush)
        std::fflush(stdout);
    ::dup2(m_SavedStdoutFd, ::fileno(stdout));
    ::close(m_SavedStdoutFd);
    m_SavedStdoutFd = -1;
}

void zeDebug::FindStdoutFile()
{
    m_StdoutPath.clear();
    struct stat out;
    m_bStdoutRegular = ::fstat(::fileno(stdout), &out) == 0 && S_ISREG(out.st_mode);
    if (!m_bStdoutRegular)
        return;
    // The name the file has now, as the system knows it; a file that has
    // none (removed) or another one under its name is not moved aside.
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(::fileno(stdout));
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0 || path[0] != '/')
        return;
    path[n] = '\0';
    struct stat named;
    if (::stat(path, &named) != 0 || !SameFile(named, out))
        return;
    m_StdoutPath = path;
    m_StdoutDevice = out.st_dev;
    m_StdoutNode = out.st_ino;
}

void zeDebug::SetStdout(const zeText0& name)
{
    zeText0 path(name);
    path.Trim();

    zeLogSection section(m_Lock);
    // The lines waiting for the target before go there first, as long as it
    // takes them.
    DrainRoom(std::chrono::steady_clock::now() + std::chrono::milliseconds(STDOUT_END_WAIT), false);
    std::cout.flush();
    // A file standard output goes into is written to; the console it comes
    // back to is written to unless its reader went.
    m_bStdoutGone = false;
    if (path.Length() == 0)
    {
        m_bStdoutGone = m_bConsoleGone;
        RestoreConsole();
        std::cout.rdbuf(m_pSavedBuf);
        FindStdoutFile();
        return;
    }

    // The file is created anew, then both writers append to it, so that lines
    // of the C++ stream and of the C stream never overwrite each other.
    m_CoutFile.Close();
    m_CoutFile.clear();
    m_CoutFile.Open(static_cast<const char*>(path), std::ios::out | std::ios::trunc);
    m_CoutFile.Close();
    m_CoutFile.clear();
    m_CoutFile.Open(static_cast<const char*>(path), std::ios::out | std::ios::app);
    const int fd = zeOpenKept(static_cast<const char*>(path), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (!m_CoutFile.IsOpen() || fd < 0)
    {
        if (fd >= 0)
            ::close(fd);
        Error(zeText0("zeDebug::SetStdout > cannot open ") + path);
        return;
    }

    m_pRedirectedBuf = m_CoutFile.rdbuf();
    std::cout.rdbuf(m_pRedirectedBuf);

    std::fflush(stdout);
    if (m_SavedStdoutFd < 0)
        m_SavedStdoutFd = zeCopyKept(::fileno(stdout));
    ::dup2(fd, ::fileno(stdout));
    ::close(fd);
    FindStdoutFile();
}

void zeDebug::BoundStdoutFile(long long size)
{
    if (m_StdoutPath.empty() || m_FileLimit <= 0)
        return;
    std::cout.flush();
    std::fflush(stdout);
    const int outFd = ::fileno(stdout);
    struct stat out;
    if (::fstat(outFd, &out) != 0)
        return;
    if (out.st_dev != m_StdoutDevice || out.st_ino != m_StdoutNode)
    {
        // Someone else gave standard output another target: its file, if it
        // is one, is kept from now on.
        FindStdoutFile();
        return;
    }
    const long long bytes = static_cast<long long>(out.st_size);
    if (bytes <= 0 || bytes + size <= m_FileLimit)
        return;

    // The file moves aside, replacing the one moved there before, and
    // standard output goes on into a file started again empty under its
    // name. When the name holds another file already (another writer of the
    // same file moved it aside) or none (it was removed), standard output
    // goes on into what is there.
    const std::string path = m_StdoutPath;
    struct stat named;
    const bool ours = ::stat(path.c_str(), &named) == 0 && SameFile(named, out);
    if (ours && std::rename(path.c_str(), (path + ".1").c_str()) != 0)
    {
        const int error = errno;
        m_StdoutPath.clear();
        const std::string told = "zeDebug::BoundStdoutFile > cannot move " + path + " aside (" +
                                 std::strerror(error) + "): it is no longer kept within its bound";
        WriteLine(m_ErrorsFile, ERROR_PREFIX, told.data(), told.size());
        WriteLine(m_LogFile, ERROR_PREFIX, told.data(), told.size());
        return;
    }
    const int fd =
        zeOpenKept(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | (ours ? O_TRUNC : 0), 0644);
    if (fd < 0)
        return;
    // Standard error follows when it went into the same file.
    struct stat err;
    const int errFd = ::fileno(stderr);
    const bool sharedErr = ::fstat(errFd, &err) == 0 && SameFile(err, out);
    if (sharedErr)
        std::fflush(stderr);
    ::dup2(fd, outFd);
    if (sharedErr)
        ::dup2(fd, errFd);
    ::close(fd);
    FindStdoutFile();
    // The C++ stream of a redirection (SetStdout) has a file of its own.
    if (m_SavedStdoutFd >= 0 && m_pRedirectedBuf != nullptr)
    {
        const bool current = std::cout.rdbuf() == m_pRedirectedBuf;
        m_CoutFile.Close();
        m_CoutFile.clear();
        m_CoutFile.Open(path, std::ios::out | std::ios::app);
        m_pRedirectedBuf = m_CoutFile.rdbuf();
        if (current)
            std::cout.rdbuf(m_pRedirectedBuf);
    }
}

void zeDebug::TellStdoutDropped()
{
    if (m_StdoutDropped <= 0 && m_TracesDropped <= 0)
        return;
    const std::string told = NotShown("standard output", m_StdoutDropped, m_TracesDropped);
    const long long logLines = m_StdoutDropped;
    const long long traces = m_TracesDropped;
    m_StdoutDropped = 0;
    m_TracesDropped = 0;
    ShowLine("", told.data(), told.size(), logLines, traces);
}

bool zeDebug::ThroughRoom() const
{
    if (m_bRoomRefused || m_bRoomEnded || m_bStdoutRegular || std::cout.rdbuf() != ConsoleBuffer())
        return false;
    // Standard output sent elsewhere for a while (into a file that captures
    // it, a pipe of another reader, or closed) is written at once.
    struct stat out;
    if (::fstat(STDOUT_FILENO, &out) != 0 || S_ISREG(out.st_mode))
        return false;
    // A forked child writes at once.
    return m_pRoom == nullptr || (m_pRoom->Ours() && m_pRoom->Takes(out));
}

zeStdoutRoom* zeDebug::Room()
{
    if (m_pRoom == nullptr && !m_bRoomRefused && !m_bRoomEnded)
    {
        // A line logged while the thread starts (it failed) is written at
        // once.
        m_bRoomRefused = true;
        zeStdoutRoom* room = new zeStdoutRoom(m_RoomBytes);
        if (room->Start())
        {
            m_pRoom = room;
            m_bRoomRefused = false;
        }
        else
            delete room;
    }
    return m_pRoom;
}

void zeDebug::ShowLine(const char* prefix, const char* text, std::size_t length, long long logLines,
                       long long traces)
{
    if (ThroughRoom() && Room() != nullptr)
    {
        TellRoomNews();
        if (m_bStdoutGone)
            return;
        std::string line;
        line.reserve(std::strlen(prefix) + length + 1);
        line.append(prefix);
        line.append(text, length);
        line.push_back('\n');
        m_pRoom->Put(std::move(line), logLines, traces, false, false);
        return;
    }
    BoundStdoutFile(static_cast<long long>(std::strlen(prefix) + length + 1));
    WriteStdoutLine(prefix, text, length);
}

void zeDebug::TellRoomNews()
{
    if (m_pRoom == nullptr || !m_pRoom->Ours() || !m_pRoom->HasNews())
        return;
    int error = 0;
    if (m_pRoom->TakeGone(error))
    {
        // The repeats of the last line are told first, into the files only:
        // what is written now comes between the line and its next repeats.
        m_bStdoutGone = true;
        m_bConsoleGone = true;
        EndRepeats();
        StdoutGone(error);
        m_pLast = nullptr;
        return;
    }
    long long logLines = 0;
    long long traces = 0;
    if (m_bStdoutGone || !m_pRoom->TakeLeftOut(logLines, traces))
        return;
    EndRepeats();
    // Said where the lines were left out, and in the file that has them.
    const std::string told = NotShown(NOT_READ, logLines, traces);
    WriteLine(m_LogFile, "", told.data(), told.size());
    m_pRoom->Put(told + "\n", logLines, traces, true, true);
    m_pLast = nullptr;
}

void zeDebug::DrainRoom(std::chrono::steady_clock::time_point deadline, bool ending)
{
    if (ending)
        m_bRoomEnded = true;
    if (m_pRoom == nullptr)
        return;
    // A forked child that ends leaves the room as it is.
    if (!m_pRoom->Ours())
    {
        if (ending)
            m_pRoom = nullptr;
        return;
    }
    if (ending)
        m_pRoom->BeginEnd();
    TellRoomNews();
    m_pRoom->WaitEmpty(deadline);
    // The count of the lines left out, once standard output took those
    // before them.
    TellRoomNews();
    bool drained = m_pRoom->WaitEmpty(deadline);
    TellRoomNews();
    bool ended = false;
    if (ending)
    {
        // Standard output's descriptor is given back, or given /dev/null
        // when the reader did not take it all: it never writes into a
        // reader that stopped again. Printers wait for the C stream
        // meanwhile (a printf into the room's pipe never waits long), so
        // that what they wrote before goes first. A child that still
        // writes into the room's pipe goes on writing where standard output
        // went.
        {
            zeStdoutHold hold(std::max(deadline, std::chrono::steady_clock::now() +
                                                     std::chrono::milliseconds(50)));
            drained = m_pRoom->EndCatch(deadline);
        }
        const int after = m_pRoom->AfterEnd(drained);
        if (m_SavedStdoutFd >= 0 && after >= 0 && m_pRoom->IsCatchPipe(m_SavedStdoutFd))
            ::dup2(after, m_SavedStdoutFd);
        const int handed = m_pRoom->HandOver(drained, deadline);
        TellRoomNews();
        if (handed > 0)
            ChildOutputLost(handed);
        m_pRoom->Stop();
        ended = m_pRoom->WaitEnded(std::chrono::steady_clock::now() + std::chrono::seconds(1));
    }
    long long logLines = 0;
    long long traces = 0;
    if (ending || !drained)
        m_pRoom->TakeAll(logLines, traces);
    if (logLines > 0 || traces > 0)
    {
        EndRepeats();
        const std::string told = NotShown(NOT_READ, logLines, traces);
        WriteLine(m_LogFile, "", told.data(), told.size());
        m_pLast = nullptr;
    }
    if (!ending)
        return;
    // A reader that took not all of them gets no more: the files have them.
    if (!drained)
        m_bStdoutGone = true;
    // A thread held in a write keeps its room until the process ends.
    if (ended)
        delete m_pRoom;
    m_pRoom = nullptr;
}

void zeDebug::EndStdout()
{
    zeLogSection section(m_Lock);
    DrainRoom(std::chrono::steady_clock::now() + std::chrono::milliseconds(STDOUT_END_WAIT), true);
}

void zeDebug::SetStdoutRoom(std::size_t bytes)
{
    zeLogSection section(m_Lock);
    m_RoomBytes = bytes;
    if (m_pRoom != nullptr)
        m_pRoom->SetBound(bytes);
}

std::size_t zeDebug::StdoutWaiting()
{
    zeLogSection section(m_Lock);
    return m_pRoom != nullptr ? m_pRoom->Bytes() : 0;
}

void zeDebug::StdoutGone(int error)
{
    m_bStdoutGone = true;
    m_bConsoleGone = m_bConsoleGone || std::cout.rdbuf() == m_pSavedBuf || ThroughRoom();
    // A reader that went, or a descriptor closed, closes it; any other
    // failure (a full device, an input/output error) leaves it as well.
    const bool closed = error == 0 || error == EPIPE || error == EBADF;
    const std::string told = std::string("zeDebug > standard output ") +
                             (closed ? "is closed (" : "failed (") +
                             (error != 0 ? std::strerror(error) : "its reader is gone") +
                             "): the log goes on in its files only";
    WriteLine(m_ErrorsFile, WARNING_PREFIX, told.data(), told.size());
    WriteLine(m_LogFile, WARNING_PREFIX, told.data(), told.size());
    m_Heap.Push(zeText0(WARNING_PREFIX) + told.c_str(), ZE_LOG_WARNING);
}

void zeDebug::ChildOutputLost(int error)
{
    EndRepeats();
    const std::string told =
        std::string("zeDebug > what a child still writes to standard output after the end is "
                    "lost: its carrier could not be started (") +
        (error == ENOENT   ? "zelvancarrier is not beside the library"
         : error == EACCES ? "zelvancarrier beside the library is not executable"
                           : std::strerror(error)) +
        ")";
    WriteLine(m_ErrorsFile, WARNING_PREFIX, told.data(), told.size());
    WriteLine(m_LogFile, WARNING_PREFIX, told.data(), told.size());
    m_pLast = nullptr;
}

void zeDebug::WriteStdoutLine(const char* prefix, const char* text, std::size_t length)
{
    if (m_bStdoutGone)
        return;
    // One write: the C stream is unbuffered.
    std::string line;
    line.reserve(std::strlen(prefix) + length + 1);
    line.append(prefix).append(text, length).push_back('\n');
    errno = 0;
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
    if (!std::cout.fail())
        return;
    // The write failed (the reader is gone, the device is full), or another
    // writer's did before (the stream then tries no more): standard output
    // is left.
    StdoutGone(errno);
}

void zeDebug::PrintText(const char* text, std::size_t length)
{
    if (length == 0)
        return;
    zeLogSection section(m_Lock);
    // The repeats of the last line are told by its name from now on: the
    // printed text came between it and them.
    m_pLast = nullptr;
    if (m_bStdoutGone)
        return;
    if (ThroughRoom() && Room() != nullptr)
    {
        TellRoomNews();
        if (!m_bStdoutGone)
            m_pRoom->Print(text, length);
        return;
    }
    BoundStdoutFile(static_cast<long long>(length));
    errno = 0;
    std::cout.write(text, static_cast<std::streamsize>(length));
    std::cout.flush();
    if (std::cout.fail())
        StdoutGone(errno);
}

void zeDebug::WriteStdout(const char* prefix, const char* text, std::size_t length, bool traced)
{
    if (m_bStdoutGone)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_StdoutSecond >= std::chrono::seconds(1))
    {
        TellStdoutDropped();
        m_StdoutSecond = now;
    }
    if (m_StdoutRate > 0 && !m_bStdoutShown)
    {
        // The lines it may take grow at the rate up to the burst.
        const double seconds = std::chrono::duration<double>(now - m_StdoutFilled).count();
        m_StdoutFilled = now;
        m_StdoutCredit =
            std::min(static_cast<double>(m_StdoutBurst), m_StdoutCredit + seconds * m_StdoutRate);
        if (m_StdoutCredit < 1.0)
        {
            ++(traced ? m_TracesDropped : m_StdoutDropped);
            return;
        }
        m_StdoutCredit -= 1.0;
    }
    ShowLine(prefix, text, length, traced ? 0 : 1, traced ? 1 : 0);
}

void zeDebug::Emit(int op, const char* text, std::size_t length, bool prefixed)
{
    const char* prefix = !prefixed              ? ""
                         : op == ZE_LOG_ERROR   ? ERROR_PREFIX
                         : op == ZE_LOG_WARNING ? WARNING_PREFIX
                                                : "";
    // Whatever is written now comes between the last line and its repeats.
    m_pLast = nullptr;
    if (op == PRINT_ONLY)
    {
        WriteStdout("", text, length, true);
        return;
    }
    if (op != ZE_LOG_NONE)
        WriteStdout(prefix, text, length);
    if (op == ZE_LOG_ERROR || op == ZE_LOG_WARNING)
        WriteLine(m_ErrorsFile, prefix, text, length);
    WriteLine(m_LogFile, prefix, text, length);
    // The text ends at its length: it is a whole text, or one the log made.
    if (op != ZE_LOG_NONE)
        m_Heap.Push(*prefix != '\0' ? zeText0(prefix) + text : zeText0(text), op);
}

void zeDebug::TellRepeats(zeRecentLine& line)
{
    if (line.repeats <= 0)
        return;
    const long long repeats = line.repeats;
    line.repeats = 0;
    if (repeats == 1)
    {
        // One repeat: the line written once more says it in fewer words.
        Emit(line.op, line.text.data(), line.text.size(), true);
        return;
    }
    std::string summary;
    if (&line == m_pLast)
        summary = "(the line above repeated " + std::to_string(repeats) + " times)";
    else
    {
        // The line is named as it was written, prefix and all.
        const char* prefix = line.op == ZE_LOG_ERROR     ? ERROR_PREFIX
                             : line.op == ZE_LOG_WARNING ? WARNING_PREFIX
                                                         : "";
        summary = "(the line \"" + std::string(prefix) + line.text + "\" repeated " +
                  std::to_string(repeats) + " times)";
    }
    // The summary goes where the line went, without a prefix; it repeats
    // nothing itself.
    Emit(line.op, summary.data(), summary.size(), false);
}

void zeDebug::EndRepeats()
{
    if (m_pLast != nullptr)
        TellRepeats(*m_pLast);
}

void zeDebug::TellDue(std::chrono::steady_clock::time_point now)
{
    TellRoomNews();
    if (now - m_StdoutSecond >= std::chrono::seconds(1))
    {
        TellStdoutDropped();
        m_StdoutSecond = now;
        // Others write into standard output too: its file is kept within
        // its bound at least once a second while the log is used.
        BoundStdoutFile(0);
    }
    // The last line first: its repeats are told as those of the line above.
    if (m_pLast != nullptr && m_pLast->repeats > 0 && now - m_pLast->start >= m_RepeatInterval)
        TellRepeats(*m_pLast);
    if (now - m_RecentSwept < SWEEP_PERIOD)
        return;
    m_RecentSwept = now;
    // The least recent first. A line that did not come within the quick
    // time, with no repeats untold, can fold no more: a line that comes back
    // later is written (its next coming is a new one).
    for (auto next = m_Recent.end(); next != m_Recent.begin();)
    {
        const auto it = std::prev(next);
        zeRecentLine& line = *it;
        if (line.repeats > 0 && now - line.start >= m_RepeatInterval)
        {
            // The last line's repeats, not due yet, are told first where
            // they belong: under it.
            EndRepeats();
            TellRepeats(line);
        }
        if (line.repeats == 0 && &line != m_pLast && now - line.last >= m_QuickRepeat)
            ForgetRecent(it);
        else
            next = it;
    }
}

void zeDebug::ForgetRecent(zeRecentList::iterator it)
{
    if (&*it == m_pLast)
        m_pLast = nullptr;
    m_RecentIndex.erase(zeRecentKey{it->op, it->text});
    m_RecentBytes -= it->text.size();
    m_Recent.erase(it);
}

zeDebug::zeRecentLine* zeDebug::FindRecent(int op, std::string_view text)
{
    const auto found = m_RecentIndex.find(zeRecentKey{op, text});
    if (found == m_RecentIndex.end())
        return nullptr;
    m_Recent.splice(m_Recent.begin(), m_Recent, found->second);
    return &*found->second;
}

zeDebug::zeRecentLine* zeDebug::AddRecent(int op, std::string_view text,
                                          std::chrono::steady_clock::time_point now)
{
    // The least recent lines make room, their repeats told first.
    while (!m_Recent.empty() && (m_Recent.size() >= static_cast<std::size_t>(RECENT_LINES) ||
                                 m_RecentBytes + text.size() > RECENT_BYTES))
    {
        TellRepeats(m_Recent.back());
        ForgetRecent(std::prev(m_Recent.end()));
    }
    m_Recent.emplace_front();
    zeRecentLine& line = m_Recent.front();
    line.op = op;
    line.text.assign(text.data(), text.size());
    line.start = now;
    line.last = now;
    m_RecentBytes += line.text.size();
    m_RecentIndex.emplace(zeRecentKey{op, line.text}, m_Recent.begin());
    return &line;
}

void zeDebug::TellRepeats()
{
    zeLogSection section(m_Lock);
    EndRepeats();
    // The least recent first.
    for (auto it = m_Recent.rbegin(); it != m_Recent.rend(); ++it)
        TellRepeats(*it);
    // Every line starts afresh: the next of each is written.
    m_RecentIndex.clear();
    m_Recent.clear();
    m_RecentBytes = 0;
    m_pLast = nullptr;
    TellStdoutDropped();
    TellRoomNews();
}

void zeDebug::Write(int op, const zeText0& t, bool shown)
{
    // The line as it is written is the one that is folded: two texts that
    // differ only past the cut, or only in a control character against its
    // written escape, are one line.
    std::string cleaned;
    const std::string_view text =
        LineText(static_cast<const char*>(t), t.Length(), MAX_LINE_BYTES, cleaned);
    zeLogSection section(m_Lock);
    const auto now = std::chrono::steady_clock::now();
    TellDue(now);

    zeRecentLine* line = FindRecent(op, text);
    if (line != nullptr)
    {
        const bool quick = now - line->last < m_QuickRepeat;
        line->last = now;
        if (now - line->start < m_RepeatInterval)
        {
            if (line == m_pLast || (quick && line->written >= WRITES_BEFORE_FOLDING))
            {
                ++line->repeats;
                return;
            }
        }
        else
        {
            // A new interval begins; the repeats of the one over are told
            // first (when the look over the recent lines has not told them
            // yet), after those of the last line.
            EndRepeats();
            TellRepeats(*line);
            line->start = now;
            line->written = 0;
        }
    }
    EndRepeats();
    if (line == nullptr)
        line = AddRecent(op, text, now);
    m_bStdoutShown = shown;
    Emit(op, text.data(), text.size(), true);
    m_bStdoutShown = false;
    ++line->written;
    m_pLast = line;
}

void zeDebug::Error(zeText0 t)
{
    Write(ZE_LOG_ERROR, t);
}

void zeDebug::Warning(zeText0 t)
{
    Write(ZE_LOG_WARNING, t);
}

void zeDebug::WarningShown(zeText0 t)
{
    Write(ZE_LOG_WARNING, t, true);
}

void zeDebug::Message(zeText0 t)
{
    Write(ZE_LOG_MESSAGE, t);
}

void zeDebug::Log(zeText0 t)
{
    Write(ZE_LOG_NONE, t);
}

void zeDebug::Print(zeText0 t)
{
    Write(PRINT_ONLY, t);
}

void zeDebug::Push(zeText0 t)
{
    std::string cleaned;
    const std::string_view text = LineText(static_cast<const char*>(t), t.Length(), 0, cleaned);
    zeLogSection section(m_Lock);
    // A line of the log file only keeps its run: the pushed text comes
    // between it and its repeats nowhere.
    if (m_pLast != nullptr && m_pLast->op != ZE_LOG_NONE)
    {
        EndRepeats();
        m_pLast = nullptr;
    }
    if (text.data() == static_cast<const char*>(t))
        m_Heap.Push(t);
    else
        m_Heap.Push(zeText0(cleaned.c_str()));
}

zeText0 zeDebug::Pop(int* kind)
{
    zeLogSection section(m_Lock);
    return m_Heap.Pop(kind);
}

int zeDebug::Count()
{
    zeLogSection section(m_Lock);
    return m_Heap.Count();
}

void zeDebug::SetFileLimit(long long bytes)
{
    zeLogSection section(m_Lock);
    m_FileLimit = bytes;
}

void zeDebug::SetRepeatInterval(unsigned ms)
{
    zeLogSection section(m_Lock);
    m_RepeatInterval = std::chrono::milliseconds(ms);
}

void zeDebug::SetQuickRepeat(unsigned ms)
{
    zeLogSection section(m_Lock);
    m_QuickRepeat = std::chrono::milliseconds(ms);
}

void zeDebug::SetStdoutBound(unsigned linesPerSecond, unsigned burst)
{
    zeLogSection section(m_Lock);
    m_StdoutRate = linesPerSecond;
    m_StdoutBurst = burst;
    m_StdoutCredit = burst;
    m_StdoutFilled = std::chrono::steady_clock::now();
}

bool zeDebug::Lock()
{
    return m_Lock.Lock();
}

bool zeDebug::Unlock()
{
    return m_Lock.Unlock();
}
