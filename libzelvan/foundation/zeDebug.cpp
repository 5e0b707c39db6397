#include "foundation/zeDebug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string_view>

#include <fcntl.h>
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

// The size of the file behind the C-level standard output; -1 when it is no
// regular file.
long long StdoutFileSize()
{
    struct stat st;
    if (::fstat(::fileno(stdout), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_size);
}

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
const int zeDebug::WRITES_BEFORE_FOLDING;
const unsigned zeDebug::DEFAULT_QUICK_REPEAT;
const unsigned zeDebug::STDOUT_LINES_PER_SECOND;
const unsigned zeDebug::STDOUT_BURST;

zeDebug::zeDebug()
    : m_Heap(4096), m_pRedirectedBuf(nullptr), m_pSavedBuf(nullptr), m_SavedStdoutFd(-1),
      m_FileLimit(DEFAULT_FILE_LIMIT), m_RepeatInterval(DEFAULT_REPEAT_INTERVAL),
      m_QuickRepeat(DEFAULT_QUICK_REPEAT), m_pLast(nullptr), m_Seen(0),
      m_StdoutRate(STDOUT_LINES_PER_SECOND), m_StdoutBurst(STDOUT_BURST),
      m_StdoutCredit(STDOUT_BURST), m_StdoutFilled(std::chrono::steady_clock::now()),
      m_StdoutDropped(0), m_Lock(ZE_LOCK_OWN)
{
    m_Heap.SetMaxBytes(QUEUE_BYTES);
    m_CoutFile.open("cout.txt", std::ios::out | std::ios::trunc);
    m_ErrorsFile.path = InWorkingFolder("zelvanerrors.txt");
    m_LogFile.path = InWorkingFolder("zelvanlog.txt");
    for (zeLogFile* file : {&m_ErrorsFile, &m_LogFile})
        file->stream.open(file->path, std::ios::out | std::ios::trunc);
    m_pSavedBuf = std::cout.rdbuf();
}

zeDebug::~zeDebug()
{
    {
        zeLogSection section(m_Lock);
        TellRepeats();
    }
    std::cout.flush();
    std::cout.rdbuf(m_pSavedBuf);
    RestoreConsole();
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    m_CoutFile.close();
    m_ErrorsFile.stream.close();
    m_LogFile.stream.close();
}

void zeDebug::WriteLine(std::ostream& out, const char* prefix, const char* text)
{
    out << prefix << text << '\n';
    out.flush();
}

void zeDebug::WriteLine(zeLogFile& file, const char* prefix, const char* text, std::size_t length)
{
    const long long size = static_cast<long long>(std::strlen(prefix) + length + 1);
    if (m_FileLimit > 0 && file.bytes > 0 && file.bytes + size > m_FileLimit)
    {
        // The file moves aside, replacing the one moved there before, and
        // starts again empty.
        file.stream.close();
        std::rename(file.path.c_str(), (file.path + ".1").c_str());
        file.stream.clear();
        file.stream.open(file.path, std::ios::out | std::ios::trunc);
        file.bytes = 0;
    }
    WriteLine(file.stream, prefix, text);
    file.bytes += size;
}

void zeDebug::RestoreConsole()
{
    if (m_SavedStdoutFd < 0)
        return;
    std::fflush(stdout);
    ::dup2(m_SavedStdoutFd, ::fileno(stdout));
    ::close(m_SavedStdoutFd);
    m_SavedStdoutFd = -1;
}

void zeDebug::SetStdout(const zeText0& name)
{
    zeText0 path(name);
    path.Trim();

    zeLogSection section(m_Lock);
    std::cout.flush();
    if (path.Length() == 0)
    {
        RestoreConsole();
        std::cout.rdbuf(m_pSavedBuf);
        m_CoutPath.clear();
        return;
    }

    // The file is created anew, then both writers append to it, so that lines
    // of the C++ stream and of the C stream never overwrite each other.
    m_CoutFile.close();
    m_CoutFile.clear();
    m_CoutFile.open(static_cast<const char*>(path), std::ios::out | std::ios::trunc);
    m_CoutFile.close();
    m_CoutFile.clear();
    m_CoutFile.open(static_cast<const char*>(path), std::ios::out | std::ios::app);
    const int fd = ::open(static_cast<const char*>(path), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (!m_CoutFile.is_open() || fd < 0)
    {
        if (fd >= 0)
            ::close(fd);
        Error(zeText0("zeDebug::SetStdout > cannot open ") + path);
        return;
    }
    const char* given = path;
    m_CoutPath = given[0] == '/' ? std::string(given) : InWorkingFolder(given);

    m_pRedirectedBuf = m_CoutFile.rdbuf();
    std::cout.rdbuf(m_pRedirectedBuf);

    std::fflush(stdout);
    if (m_SavedStdoutFd < 0)
        m_SavedStdoutFd = ::dup(::fileno(stdout));
    ::dup2(fd, ::fileno(stdout));
    ::close(fd);
}

void zeDebug::BoundStdoutFile(long long size)
{
    if (m_CoutPath.empty() || m_FileLimit <= 0)
        return;
    std::cout.flush();
    std::fflush(stdout);
    const long long bytes = StdoutFileSize();
    if (bytes <= 0 || bytes + size <= m_FileLimit)
        return;
    // The file moves aside, replacing the one moved there before, and both
    // writers go on into a file started again empty.
    std::rename(m_CoutPath.c_str(), (m_CoutPath + ".1").c_str());
    const int fd = ::open(m_CoutPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
    {
        ::dup2(fd, ::fileno(stdout));
        ::close(fd);
    }
    m_CoutFile.close();
    m_CoutFile.clear();
    m_CoutFile.open(m_CoutPath, std::ios::out | std::ios::app);
    m_pRedirectedBuf = m_CoutFile.rdbuf();
    if (std::cout.rdbuf() != m_pRedirectedBuf)
        std::cout.rdbuf(m_pRedirectedBuf);
}

void zeDebug::TellStdoutDropped()
{
    if (m_StdoutDropped <= 0 && m_TracesDropped <= 0)
        return;
    std::string told = "(standard output: ";
    if (m_StdoutDropped > 0)
        told +=
            std::to_string(m_StdoutDropped) + " lines of the log not shown; zelvanlog.txt has them";
    if (m_TracesDropped > 0)
        told += std::string(m_StdoutDropped > 0 ? "; " : "") + std::to_string(m_TracesDropped) +
                " trace lines not shown";
    told += ")";
    m_StdoutDropped = 0;
    m_TracesDropped = 0;
    BoundStdoutFile(static_cast<long long>(told.size() + 1));
    WriteLine(std::cout, "", told.c_str());
}

void zeDebug::WriteStdout(const char* prefix, const char* text, std::size_t length, bool traced)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_StdoutSecond >= std::chrono::seconds(1))
    {
        TellStdoutDropped();
        m_StdoutSecond = now;
    }
    if (m_StdoutRate > 0)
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
    BoundStdoutFile(static_cast<long long>(std::strlen(prefix) + length + 1));
    WriteLine(std::cout, prefix, text);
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
    if (op != ZE_LOG_NONE)
        m_Heap.Push(*prefix != '\0' ? zeText0(prefix) + text : zeText0(text), op);
}

void zeDebug::TellRepeats(zeRecentLine& line)
{
    if (line.repeats <= 0)
        return;
    std::string summary;
    if (&line == m_pLast)
        summary = "(the line above repeated " + std::to_string(line.repeats) + " times)";
    else
    {
        // The line is named as it was written, prefix and all.
        const char* prefix = line.op == ZE_LOG_ERROR     ? ERROR_PREFIX
                             : line.op == ZE_LOG_WARNING ? WARNING_PREFIX
                                                         : "";
        summary = "(the line \"" + std::string(prefix) + line.text + "\" repeated " +
                  std::to_string(line.repeats) + " times)";
    }
    line.repeats = 0;
    // The summary goes where the line went, without a prefix; it repeats
    // nothing itself.
    Emit(line.op, summary.c_str(), summary.size(), false);
}

void zeDebug::EndRepeats()
{
    if (m_pLast != nullptr)
        TellRepeats(*m_pLast);
}

void zeDebug::TellDue(std::chrono::steady_clock::time_point now)
{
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
    for (zeRecentLine& line : m_Recent)
        if (line.repeats > 0 && now - line.start >= m_RepeatInterval)
            TellRepeats(line);
}

zeDebug::zeRecentLine* zeDebug::FindRecent(int op, std::size_t hash, const char* text,
                                           std::size_t length)
{
    for (zeRecentLine& line : m_Recent)
        if (line.hash == hash && line.op == op && line.text.size() == length &&
            std::memcmp(line.text.data(), text, length) == 0)
            return &line;
    return nullptr;
}

void zeDebug::TellRepeats()
{
    zeLogSection section(m_Lock);
    EndRepeats();
    for (zeRecentLine& line : m_Recent)
    {
        TellRepeats(line);
        // Every line starts afresh: the next of each is written.
        line = zeRecentLine();
    }
    m_pLast = nullptr;
    TellStdoutDropped();
}

void zeDebug::Write(int op, const zeText0& t)
{
    const char* text = t;
    std::size_t length = t.Length();
    // A text past the bound keeps its start, cut before a character that
    // continues a multi-byte one, and says that it was cut; cut texts that
    // differ only further on fold as one line.
    std::string cut;
    if (length > MAX_LINE_BYTES)
    {
        std::size_t kept = MAX_LINE_BYTES;
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xc0) == 0x80)
            --kept;
        cut.assign(text, kept);
        cut += " ... (longer than " + std::to_string(MAX_LINE_BYTES) + " bytes, cut)";
        text = cut.c_str();
        length = cut.size();
    }
    zeLogSection section(m_Lock);
    const auto now = std::chrono::steady_clock::now();
    TellDue(now);

    const std::size_t hash = std::hash<std::string_view>()(std::string_view(text, length));
    zeRecentLine* line = FindRecent(op, hash, text, length);
    if (line != nullptr)
    {
        line->seen = ++m_Seen;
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
            // Its repeats were told (TellDue): a new interval begins.
            line->start = now;
            line->written = 0;
        }
    }
    EndRepeats();
    if (line == nullptr)
    {
        // The least recent line makes room, its repeats told first.
        line = &m_Recent[0];
        for (zeRecentLine& other : m_Recent)
            if (other.seen < line->seen)
                line = &other;
        TellRepeats(*line);
        line->op = op;
        line->hash = hash;
        line->text.assign(text, length);
        line->start = now;
        line->written = 0;
        line->repeats = 0;
        line->last = now;
        line->seen = ++m_Seen;
    }
    Emit(op, text, length, true);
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
    zeLogSection section(m_Lock);
    // A line of the log file only keeps its run: the pushed text comes
    // between it and its repeats nowhere.
    if (m_pLast != nullptr && m_pLast->op != ZE_LOG_NONE)
    {
        EndRepeats();
        m_pLast = nullptr;
    }
    m_Heap.Push(t);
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
