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
//   zelvancarrier TAIL_MS WAIT_MS [HEX...]
//
// TAIL_MS: how long the end of a line waits for its line end at most;
// WAIT_MS: how long the end of a line that waited in the log's room still
// waits; HEX: that end's bytes, in hexadecimal, in one or more pieces.
// Signals keep the actions the program gave them at its start (a hang-up
// ignored under nohup stays ignored, as in the child); a reader that went
// is told by the write's error, not by SIGPIPE.
#include "foundation/zeLineCarry.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

int Number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= INT_MAX ? static_cast<int>(value)
                                                                         : -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the hexadecimal pieces; false when one is not.
bool Unhex(char** pieces, int count, std::string& bytes)
{
    for (int i = 0; i < count; i++)
    {
        const std::size_t length = std::strlen(pieces[i]);
        if (length % 2 != 0)
            return false;
        for (std::size_t at = 0; at < length; at += 2)
        {
            const int high = HexDigit(pieces[i][at]);
            const int low = HexDigit(pieces[i][at + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
    }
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
    // Nothing but the pipe and the target: not standard error, nor anything
    // the program left open by mistake.
    CloseFrom(STDERR_FILENO);
    if (::chdir("/") != 0)
        return 1;
    const int tailMs = argc >= 3 ? Number(argv[1]) : -1;
    const int waitMs = argc >= 3 ? Number(argv[2]) : -1;
    std::string tail;
    if (tailMs < 0 || waitMs < 0 || !Unhex(argv + 3, argc - 3, tail) ||
        ::fcntl(STDIN_FILENO, F_GETFD) < 0 || ::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        return 2;
    std::signal(SIGPIPE, SIG_IGN);
    zeCarriedTail first;
    first.text = tail.data();
    first.length = tail.size();
    first.waitMs = std::min(waitMs, tailMs);
    zeCarryLines(STDIN_FILENO, STDOUT_FILENO, tailMs, first);
    return 0;
}
