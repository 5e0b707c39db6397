// zelvancarrier: carries what a child of a program still writes to standard
// output once that program's log has ended (a process a script started that
// outlives the show), from the log's pipe to where standard output went, a
// whole line at a time, until the last writer closes the pipe. The log
// starts it at its end (see zeStdoutRoom::HandOver) and does not wait for
// it; it is small on purpose: it holds the pipe's read end (descriptor 0)
// and standard output's target (descriptor 1) and nothing else, no memory
// of the program that started it, and "/" as its folder, so that nothing of
// that program lives on in it.
//
//   zelvancarrier TAIL_MS [WAIT_MS]
//
// TAIL_MS: how long the end of a line waits for its line end at most. With
// WAIT_MS, descriptor 3 holds the end of a line that waited in the log's
// room (a memory file the log filled whole before the start, read to its
// size from its beginning, whoever else holds it, and closed before
// anything else is carried), which waits WAIT_MS more; its text is never
// among the arguments, which anyone on the machine may read.
// Signals keep the actions the program gave them at its start (a hang-up
// ignored under nohup stays ignored, as in the child); interrupts and quits
// are ignored besides, as the child ignores them (a shell starts a
// background job so): a Ctrl-C in the terminal the show ran in ends
// neither. A reader that went is told by the write's error, not by
// SIGPIPE.
#include "foundation/zeLineCarry.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Where the end of a line that waited in the log's room comes from.
const int TAIL_FD = 3;

int Number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= INT_MAX ? static_cast<int>(value)
                                                                         : -1;
}

// The whole text of the file fd, from its beginning to its size as it is
// now; false when it is not a file or cannot be read.
bool ReadAll(int fd, std::string& text)
{
    struct stat file;
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_size < 0)
        return false;
    text.resize(static_cast<std::size_t>(file.st_size));
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::pread(fd, &text[done], text.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            return false;
    }
    text.resize(done);
    return true;
}

// Closes every descriptor from first on.
void CloseFrom(int first)
{
#if defined(SYS_close_range)
    if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0)
        return;
#endif
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (long fd = first; fd < (most > 0 ? most : 1024); fd++)
        ::close(static_cast<int>(fd));
}

} // namespace

int main(int argc, char** argv)
{
    // The program started it with interrupts and quits held: a pending one
    // is dropped here.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int tailMs = argc == 2 || argc == 3 ? Number(argv[1]) : -1;
    const int waitMs = argc == 3 ? Number(argv[2]) : 0;
    std::string tail;
    if (tailMs < 0 || waitMs < 0 || (argc == 3 && !ReadAll(TAIL_FD, tail)))
        return 2;
    // Nothing but the pipe and the target: not the tail's descriptor, not
    // standard error, nor anything the program left open by mistake.
    CloseFrom(STDERR_FILENO);
    if (::chdir("/") != 0 || ::fcntl(STDIN_FILENO, F_GETFD) < 0 ||
        ::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        return 2;
    zeCarriedTail first;
    first.text = tail.data();
    first.length = tail.size();
    first.waitMs = std::min(waitMs, tailMs);
    zeCarryLines(STDIN_FILENO, STDOUT_FILENO, tailMs, first);
    return 0;
}
