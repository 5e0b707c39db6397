#include "foundation/zeDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

int zeCopyKept(int fd, int lowest)
{
    if (fd < 0)
    {
        errno = EBADF;
        return -1;
    }
#ifdef F_DUPFD_CLOEXEC
    return ::fcntl(fd, F_DUPFD_CLOEXEC, lowest);
#else
    const int copy = ::fcntl(fd, F_DUPFD, lowest);
    if (copy >= 0 && ::fcntl(copy, F_SETFD, FD_CLOEXEC) != 0)
    {
        const int error = errno;
        ::close(copy);
        errno = error;
        return -1;
    }
    return copy;
#endif
}

int zeKeepAbove(int fd, int lowest)
{
    if (fd < 0)
        return -1;
    int kept = fd;
    if (fd < lowest)
        kept = zeCopyKept(fd, lowest);
    else if (zeMarkCloseOnExec(fd) != 0)
        kept = -1;
    if (kept != fd)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return kept;
}

int zeOpenKept(const char* path, int flags, mode_t mode)
{
    return zeKeepAbove(::open(path, flags | O_CLOEXEC, mode));
}

int zeSocketKept(int domain, int type, int protocol)
{
#ifdef SOCK_CLOEXEC
    type |= SOCK_CLOEXEC;
#endif
    return zeKeepAbove(::socket(domain, type, protocol));
}

int zePipeKept(int fds[2], int flags)
{
    int ends[2];
#if defined(__linux__)
    if (::pipe2(ends, O_CLOEXEC | flags) != 0)
        return -1;
#else
    if (::pipe(ends) != 0)
        return -1;
    for (int end : ends)
        if (flags != 0)
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | flags);
#endif
    // The read end first: the write end's number is free for neither copy.
    for (int i = 0; i < 2; i++)
    {
        ends[i] = zeKeepAbove(ends[i]);
        if (ends[i] < 0)
        {
            const int error = errno;
            ::close(ends[1 - i]);
            errno = error;
            return -1;
        }
    }
    fds[0] = ends[0];
    fds[1] = ends[1];
    return 0;
}

int zeMarkCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0)
        return -1;
    return (flags & FD_CLOEXEC) != 0 ? 0 : ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

void zeFillStandardDescriptors()
{
    for (int fd = 0; fd <= 2; fd++)
    {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one, unless another thread took
        // it meanwhile.
        const int none = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (none >= 0 && none != fd)
        {
            ::dup2(none, fd);
            ::close(none);
        }
    }
}

namespace
{

// Marks the descriptors from lowest on that the folder lists (the process's
// own, as /proc/self/fd or /dev/fd shows them); false when it cannot be read.
bool MarkListed(const char* folder, int lowest)
{
    DIR* dir = ::opendir(folder);
    if (dir == nullptr)
        return false;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
    {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd < lowest || fd == own)
            continue;
        zeMarkCloseOnExec(static_cast<int>(fd));
    }
    ::closedir(dir);
    return true;
}

} // namespace

void zeCloseOnExecAbove(int lowest)
{
    if (lowest < 0)
        lowest = 0;
    const int error = errno;
#if defined(__linux__) && defined(SYS_close_range)
#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif
    // One call, whatever the count (Linux 5.11 on).
    if (::syscall(SYS_close_range, static_cast<unsigned>(lowest), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
    {
        errno = error;
        return;
    }
#endif
    // The descriptors the system lists; with no descriptor free to read the
    // list, every number up to the process's limit.
    if (!MarkListed("/proc/self/fd", lowest) && !MarkListed("/dev/fd", lowest))
    {
        struct rlimit limit = {};
        long highest = ::sysconf(_SC_OPEN_MAX);
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            highest = static_cast<long>(limit.rlim_cur);
        for (long fd = lowest; fd < highest; fd++)
            zeMarkCloseOnExec(static_cast<int>(fd));
    }
    errno = error;
}

// ---- zeKeptFileBuf ------------------------------------------------------------------------------

const std::size_t zeKeptFileBuf::BUFFER_BYTES;

zeKeptFileBuf::zeKeptFileBuf() : m_Fd(-1)
{
    setp(nullptr, nullptr);
}

zeKeptFileBuf::~zeKeptFileBuf()
{
    if (IsOpen())
        Close();
}

bool zeKeptFileBuf::Open(const std::string& path, std::ios::openmode mode)
{
    if (IsOpen())
        return false;
    const int how = (mode & std::ios::app) != 0 ? O_APPEND : O_TRUNC;
    // As a C++ file stream creates a file: read and write for all that the
    // process's mask leaves.
    m_Fd = zeOpenKept(path.c_str(), O_WRONLY | O_CREAT | how, 0666);
    if (m_Fd < 0)
        return false;
    setp(m_Buffer, m_Buffer + BUFFER_BYTES);
    return true;
}

bool zeKeptFileBuf::Close()
{
    if (!IsOpen())
        return false;
    const bool written = WriteHeld();
    const bool closed = ::close(m_Fd) == 0 || errno == EINTR;
    m_Fd = -1;
    setp(nullptr, nullptr);
    return written && closed;
}

bool zeKeptFileBuf::WriteAll(const char* s, std::size_t n)
{
    while (n > 0)
    {
        const ssize_t written = ::write(m_Fd, s, n);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        s += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool zeKeptFileBuf::WriteHeld()
{
    const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
    const bool written = held == 0 || WriteAll(pbase(), held);
    // What could not be written is not written again with the next bytes.
    setp(m_Buffer, m_Buffer + BUFFER_BYTES);
    return written;
}

zeKeptFileBuf::int_type zeKeptFileBuf::overflow(int_type c)
{
    if (!IsOpen() || !WriteHeld())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize zeKeptFileBuf::xsputn(const char* s, std::streamsize n)
{
    if (!IsOpen() || n <= 0)
        return 0;
    const std::size_t size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr()))
    {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    // Longer than the room left: what is held goes first, then the bytes,
    // held when they fit in the buffer.
    if (!WriteHeld())
        return 0;
    if (size < BUFFER_BYTES)
    {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    return WriteAll(s, size) ? n : 0;
}

int zeKeptFileBuf::sync()
{
    // A closed file holds nothing to write.
    return !IsOpen() || WriteHeld() ? 0 : -1;
}

// ---- zeKeptFileStream ---------------------------------------------------------------------------

zeKeptFileStream::zeKeptFileStream() : std::ostream(nullptr)
{
    init(&m_Buf);
}

void zeKeptFileStream::Open(const std::string& path, std::ios::openmode mode)
{
    if (m_Buf.Open(path, mode))
        clear();
    else
        setstate(std::ios::failbit);
}

void zeKeptFileStream::Close()
{
    if (!m_Buf.Close())
        setstate(std::ios::failbit);
}
