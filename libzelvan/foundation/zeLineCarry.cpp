#include "foundation/zeLineCarry.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <limits.h>
#include <poll.h>
#include <unistd.h>

namespace
{

// The most bytes of a line without its line end that wait for the rest.
const std::size_t CARRIED_TAIL_BYTES = 64 * 1024;

long long NowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

std::size_t zeWholePiece(const char* text, std::size_t length)
{
    if (length <= PIPE_BUF)
        return length;
    std::size_t cut = PIPE_BUF;
    while (cut > 0 && text[cut - 1] != '\n')
        cut--;
    if (cut > 0)
        return cut;
    const void* end = std::memchr(text + PIPE_BUF, '\n', length - PIPE_BUF);
    return end == nullptr ? length : static_cast<const char*>(end) - text + 1;
}

bool zeWriteWhole(int fd, const char* text, std::size_t length)
{
    for (std::size_t done = 0; done < length;)
    {
        const ssize_t w = ::write(fd, text + done, zeWholePiece(text + done, length - done));
        if (w > 0)
            done += static_cast<std::size_t>(w);
        else if (w < 0 && errno == EAGAIN)
        {
            pollfd out = {fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
        }
        else if (w == 0 || errno != EINTR)
            return false;
    }
    return true;
}

void zeCarryLines(int from, int to, int tailMs, const zeCarriedTail& tail)
{
    // A line of its end may be read twice the tail's bound at once.
    static char buffer[2 * CARRIED_TAIL_BYTES];
    // An end of a line as long as the bound goes as it is.
    std::size_t held = 0;
    if (tail.length >= CARRIED_TAIL_BYTES)
    {
        if (!zeWriteWhole(to, tail.text, tail.length))
            return;
    }
    else
    {
        held = tail.length;
        std::memcpy(buffer, tail.text, held);
    }
    // When the end of the line held (if any) goes as it is.
    long long due = NowMs() + (tail.waitMs > 0 ? tail.waitMs : 0);
    for (;;)
    {
        int wait = -1;
        if (held > 0)
        {
            const long long left = due - NowMs();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd in = {from, POLLIN, 0};
        const int ready = ::poll(&in, 1, wait);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready == 0)
        {
            // The end of a line that waited long enough goes as it is.
            if (!zeWriteWhole(to, buffer, held))
                return;
            held = 0;
            continue;
        }
        if (ready < 0)
            continue;
        // The pipe's read end may not wait (its flags are those of the
        // descriptor it was given as): poll says when there is more.
        const ssize_t n = ::read(from, buffer + held, sizeof buffer - held);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            break;
        if (n < 0)
            continue;
        const bool waited = held > 0;
        held += static_cast<std::size_t>(n);
        std::size_t end = held;
        while (end > 0 && buffer[end - 1] != '\n')
            end--;
        // An end of a line as long as the bound goes as it is: the buffer
        // keeps room for the next read.
        if (held - end >= CARRIED_TAIL_BYTES)
            end = held;
        if (!zeWriteWhole(to, buffer, end))
            return;
        std::memmove(buffer, buffer + end, held - end);
        held -= end;
        // A line begun in this read waits from now; one that waited before
        // keeps its time.
        if (held > 0 && (end > 0 || !waited))
            due = NowMs() + tailMs;
    }
    zeWriteWhole(to, buffer, held);
}
