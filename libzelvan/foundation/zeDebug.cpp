#include "foundation/zeDebug.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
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

} // namespace

// ---------------------------------------------------------------- zeTextHeap

zeTextHeap::zeTextHeap() : m_pTexts(nullptr), m_MaxHeap(0), m_Count(0)
{
    Init(4096);
}

zeTextHeap::zeTextHeap(int n) : m_pTexts(nullptr), m_MaxHeap(0), m_Count(0)
{
    Init(n);
}

zeTextHeap::zeTextHeap(const zeTextHeap& other) : m_pTexts(nullptr), m_MaxHeap(0), m_Count(0)
{
    *this = other;
}

zeTextHeap& zeTextHeap::operator=(const zeTextHeap& other)
{
    if (this == &other)
        return *this;
    Init(other.m_MaxHeap);
    // The queued texts sit at the end of the slots: copy them where they are,
    // so that the copy hands them out in the same order.
    for (int i = m_MaxHeap - other.m_Count; i < m_MaxHeap; ++i)
        m_pTexts[i] = other.m_pTexts[i];
    m_Count = other.m_Count;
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
        m_MaxHeap = n;
    }
}

void zeTextHeap::Clean()
{
    delete[] m_pTexts;
    m_pTexts = nullptr;
    m_MaxHeap = 0;
    m_Count = 0;
}

void zeTextHeap::Push(const zeText0& t)
{
    if (m_pTexts == nullptr || m_Count >= m_MaxHeap)
        return;
    m_pTexts[m_MaxHeap - m_Count - 1] = t;
    ++m_Count;
}

zeText0 zeTextHeap::Pop()
{
    if (m_pTexts == nullptr || m_Count <= 0)
        return zeText0();

    const int last = m_MaxHeap - 1;
    const int newest = m_MaxHeap - m_Count;
    zeText0 oldest(m_pTexts[last]);
    // Every queued text moves one slot toward the end; the slot of the newest
    // one is free afterwards.
    for (int k = last; k > newest; --k)
        m_pTexts[k] = m_pTexts[k - 1];
    m_pTexts[newest] = "";
    --m_Count;
    return oldest;
}

const zeText0& zeTextHeap::Get(int i) const
{
    if (m_pTexts == nullptr || i < 0 || i >= m_MaxHeap)
        return m_Fallback;
    return m_pTexts[i];
}

void zeTextHeap::Set(int i, const zeText0& t)
{
    if (m_pTexts == nullptr || i < 0 || i >= m_MaxHeap)
        return;
    m_pTexts[i] = t;
}

// ------------------------------------------------------------------- zeDebug

zeDebug::zeDebug()
    : m_Heap(4096), m_pRedirectedBuf(nullptr), m_pSavedBuf(nullptr), m_SavedStdoutFd(-1)
{
    m_CoutFile.open("cout.txt", std::ios::out | std::ios::trunc);
    m_ErrorsFile.open("zelvanerrors.txt", std::ios::out | std::ios::trunc);
    m_LogFile.open("zelvanlog.txt", std::ios::out | std::ios::trunc);
    m_pSavedBuf = std::cout.rdbuf();
}

zeDebug::~zeDebug()
{
    std::cout.flush();
    std::cout.rdbuf(m_pSavedBuf);
    RestoreConsole();
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    m_CoutFile.close();
    m_ErrorsFile.close();
    m_LogFile.close();
}

void zeDebug::WriteLine(std::ostream& out, const char* prefix, const char* text)
{
    out << prefix << text << '\n';
    out.flush();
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

    m_pRedirectedBuf = m_CoutFile.rdbuf();
    std::cout.rdbuf(m_pRedirectedBuf);

    std::fflush(stdout);
    if (m_SavedStdoutFd < 0)
        m_SavedStdoutFd = ::dup(::fileno(stdout));
    ::dup2(fd, ::fileno(stdout));
    ::close(fd);
}

void zeDebug::Error(zeText0 t)
{
    zeLogSection section(m_Lock);
    WriteLine(std::cout, ERROR_PREFIX, t);
    WriteLine(m_ErrorsFile, ERROR_PREFIX, t);
    WriteLine(m_LogFile, ERROR_PREFIX, t);
    m_Heap.Push(ERROR_PREFIX + t);
}

void zeDebug::Warning(zeText0 t)
{
    zeLogSection section(m_Lock);
    WriteLine(std::cout, WARNING_PREFIX, t);
    WriteLine(m_ErrorsFile, WARNING_PREFIX, t);
    WriteLine(m_LogFile, WARNING_PREFIX, t);
    m_Heap.Push(WARNING_PREFIX + t);
}

void zeDebug::Message(zeText0 t)
{
    zeLogSection section(m_Lock);
    WriteLine(std::cout, "", t);
    WriteLine(m_LogFile, "", t);
    m_Heap.Push(t);
}

void zeDebug::Log(zeText0 t)
{
    zeLogSection section(m_Lock);
    WriteLine(m_LogFile, "", t);
}

void zeDebug::Push(zeText0 t)
{
    zeLogSection section(m_Lock);
    m_Heap.Push(t);
}

zeText0 zeDebug::Pop()
{
    zeLogSection section(m_Lock);
    return m_Heap.Pop();
}

int zeDebug::Count()
{
    zeLogSection section(m_Lock);
    return m_Heap.Count();
}

bool zeDebug::Lock()
{
    return m_Lock.Lock();
}

bool zeDebug::Unlock()
{
    return m_Lock.Unlock();
}
