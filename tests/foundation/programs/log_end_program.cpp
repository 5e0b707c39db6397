// A program that ends a log, for the log tests. Standard error says "log
// ended in N ms" once the log is gone.
// - "print": a detached thread printf's a line of some 80 bytes every 0.3 ms,
//   the log writes 2,000 lines to standard output, a second passes, and the
//   log ends; "quiet": the same without the thread.
// - "then FREE [flood]": the log writes "zeA::Op > start", which has its room
//   take standard output's descriptor (the program ends with 4 when it did
//   not), then THEN_LINES lines of some 200 bytes, which the room holds
//   together whatever the reader does; the program takes every descriptor
//   but FREE (open gets EMFILE; none taken when FREE is -1; a sanitizer's
//   runtime is left eight more of its own), the log ends, and the program
//   prints a line through the C stream; standard error then names what
//   standard output's descriptor is, "stdout after the end: X", and the
//   program ends with 0 (a write into a pipe nobody reads any more would
//   kill it with SIGPIPE first). With "flood", a child (yes) writes into
//   standard output, the room's pipe, as fast as it can from the moment the
//   room took it (a pipe's worth before the first of those lines) until
//   after the line printed after the end, and is killed then.
// - "held [STACK_KB [FREE [MODE]]]": the log writes "zeA::Op > start" (the
//   program ends with 4 when its room did not take standard output), a
//   child starts in the background and waits there for the file "hold" to
//   go before it writes "two" (sh -c "(...) &": it writes into the room's
//   pipe), the program writes the text of the file "part.txt" into standard
//   output with no line end (none when it is empty), and ends its log 50 ms
//   later (under a stack bound of STACK_KB, when not 0, as a program that
//   lowered it): the end of a line waits in the room then. With FREE (not
//   -1), the program takes every descriptor but FREE before the end, as
//   "then" does. MODE:
//   - "small": every pipe the program makes from its start on is as small
//     as the system makes them for a user past its share of pipe buffers,
//     and may not grow: the program holds pipes until a new one is so (the
//     program ends with 5 when the system has no such share), and it drops
//     the capabilities that lift that bound, when it has them;
//   - "fork": the child is a copy of the program made with fork and no
//     exec (as a script's C module that forks makes one), which holds all
//     the program held then; once "hold" has gone it writes "two", and then
//     lives on until the file "linger" goes; "forkflood": the same, and
//     after "two" it writes FLOOD_BYTES more, in lines of 64 bytes;
//   - "closed": standard input and standard error are closed after the log
//     is made and before its first line, and after that line a line is
//     written into standard error's descriptor.
//   The program ends with 0; the child writes on.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/zeDebug.h"
#include "foundation/zeLineCarry.h"

namespace
{

// Under AddressSanitizer and UndefinedBehaviorSanitizer the runtime's own
// checks need descriptors (a pipe to probe memory with, a file to read):
// they are left those, beside the FREE the program is asked to leave.
#if defined(__SANITIZE_ADDRESS__)
const int SANITIZER_DESCRIPTORS = 8;
#else
const int SANITIZER_DESCRIPTORS = 0;
#endif

// The lines "then" logs: some 200 bytes each, with room to spare for any
// prefix, they fit in the room together.
const int THEN_LINES = 1000;
static_assert(THEN_LINES * 256 <= zeDebug::STDOUT_ROOM_BYTES, "the lines fit in the room");

// The bytes the process wrote so far, as the system counts them; -1 when it
// does not tell.
long long Written(pid_t pid)
{
    std::FILE* io = std::fopen(("/proc/" + std::to_string(pid) + "/io").c_str(), "r");
    if (io == nullptr)
        return -1;
    long long written = -1;
    char line[128];
    while (std::fgets(line, sizeof line, io) != nullptr)
        if (std::sscanf(line, "wchar: %lld", &written) == 1)
            break;
    std::fclose(io);
    return written;
}

void EndLog(zeDebug* log)
{
    const auto begin = std::chrono::steady_clock::now();
    delete log;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    std::fprintf(stderr, "log ended in %lld ms\n", static_cast<long long>(took.count()));
}

// A log (the one given, or a new one) that wrote "zeA::Op > start", which
// has its room take standard output's descriptor; null when the room did
// not take it.
zeDebug* StartedLog(zeDebug* log = nullptr)
{
    struct stat before;
    if (::fstat(STDOUT_FILENO, &before) != 0)
        return nullptr;
    if (log == nullptr)
        log = new zeDebug();
    log->Message("zeA::Op > start");
    struct stat caught;
    if (::fstat(STDOUT_FILENO, &caught) != 0 ||
        (caught.st_dev == before.st_dev && caught.st_ino == before.st_ino))
    {
        std::fprintf(stderr, "the log's room did not take standard output\n");
        return nullptr;
    }
    return log;
}

// Takes every descriptor but free (a small bound first, so that it is
// quick), and holds them until the program ends; false when open failed
// otherwise.
bool TakeDescriptors(int free)
{
    const rlimit limit = {256, 256};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        taken.push_back(fd);
    if (errno != EMFILE)
        return false;
    for (int i = 0; i < free + SANITIZER_DESCRIPTORS && !taken.empty(); i++)
    {
        ::close(taken.back());
        taken.pop_back();
    }
    return true;
}

// Whether a new pipe is smaller than the system's default and may not
// grow.
bool PipesAreSmall()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    const bool small = ::fcntl(ends[0], F_GETPIPE_SZ) < 65536 &&
                       ::fcntl(ends[0], F_SETPIPE_SZ, 65536) < 0 && errno == EPERM;
    ::close(ends[0]);
    ::close(ends[1]);
    return small;
}

// Makes every pipe from now on as the system makes them for a user past
// its share of pipe buffers: drops the capabilities that lift the share
// (the superuser's) from what the program may use, then holds the read
// ends of new pipes until a new one is small and may not grow (each held
// pipe keeps its buffers counted), and some more, so that the pipes of
// others of the same user that close meanwhile change nothing. False when
// the system bounds no share.
bool SmallPipes()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    if (::syscall(SYS_capget, &header, caps) == 0)
    {
        caps[0].effective &= ~((1U << CAP_SYS_RESOURCE) | (1U << CAP_SYS_ADMIN));
        ::syscall(SYS_capset, &header, caps);
    }
    const rlimit limit = {1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const auto hold = []
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return false;
        ::close(ends[1]);
        return true;
    };
    int held = 0;
    for (; held < 60000 && !(held % 64 == 0 && PipesAreSmall()); held++)
        if (!hold())
            return false;
    for (int more = 0; more < 256; more++)
        if (!hold())
            return false;
    return held < 60000 && PipesAreSmall();
}

int ThenPrint(int free, bool flood)
{
    zeDebug* log = StartedLog();
    if (log == nullptr)
        return 4;
    pid_t child = -1;
    if (flood)
    {
        // A group of its own, killed whole.
        char program[] = "yes";
        char* argv[] = {program, nullptr};
        posix_spawnattr_t group;
        posix_spawnattr_init(&group);
        posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&group, 0);
        if (::posix_spawnp(&child, program, nullptr, &group, argv, environ) != 0)
            return 3;
        posix_spawnattr_destroy(&group);
        // It writes before the first of the lines: a pipe's worth, waited
        // for a minute at most (a machine that gives it no core for long).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (long long written = 0;
             written >= 0 && written < 65536 && std::chrono::steady_clock::now() < until;
             written = Written(child))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string pad(180, 'n');
    for (int i = 0; i < THEN_LINES; i++)
        log->Message(("zeA::Op > line " + std::to_string(i) + " " + pad).c_str());
    if (free >= 0 && !TakeDescriptors(free))
        return 2;
    EndLog(log);
    // One write (a printf of a line is a puts, which writes the line end
    // apart into an unbuffered stream).
    const char printed[] = "printed after the end\n";
    std::fwrite(printed, 1, sizeof printed - 1, stdout);
    std::fflush(stdout);
    char target[256] = {0};
    const ssize_t n = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
    std::fprintf(stderr, "stdout after the end: %s\n", n > 0 ? target : "(none)");
    if (child > 0)
    {
        ::kill(-child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return 0;
}

// What "forkflood" writes after "two".
const std::size_t FLOOD_BYTES = 3 * 1024 * 1024;

// The copy of the program that "fork" makes: it writes what it was to
// write once "hold" has gone, and lives on until "linger" goes.
[[noreturn]] void ForkedChild(bool flood)
{
    while (::access("hold", F_OK) == 0)
        ::usleep(50 * 1000);
    std::string text = "two\n";
    if (flood)
    {
        std::string line(63, 'f');
        line.push_back('\n');
        for (std::size_t i = 0; i < FLOOD_BYTES / line.size(); i++)
            text += line;
    }
    zeWriteWhole(STDOUT_FILENO, text.data(), text.size());
    while (::access("linger", F_OK) == 0)
        ::usleep(50 * 1000);
    ::_exit(0);
}

int HeldPart(long stackKb, int free, const std::string& mode)
{
    if (mode == "small" && !SmallPipes())
        return 5;
    std::string part;
    if (std::FILE* file = std::fopen("part.txt", "rb"))
    {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            part.append(buffer, n);
        std::fclose(file);
    }
    zeDebug* log = nullptr;
    if (mode == "closed")
    {
        // The room is made with the log's first line.
        log = new zeDebug();
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
    }
    log = StartedLog(log);
    if (log == nullptr)
        return 4;
    if (mode == "fork" || mode == "forkflood")
    {
        const pid_t forked = ::fork();
        if (forked < 0)
            return 3;
        if (forked == 0)
            ForkedChild(mode == "forkflood");
    }
    else
    {
        char shell[] = "sh";
        char command[] = "-c";
        char child[] = "(while [ -e hold ]; do sleep 0.05; done; echo two) &";
        char* argv[] = {shell, command, child, nullptr};
        pid_t started = -1;
        if (::posix_spawnp(&started, shell, nullptr, nullptr, argv, environ) != 0)
            return 3;
        ::waitpid(started, nullptr, 0);
    }
    if (mode == "closed")
    {
        // Whatever takes the number standard error had, it is none of the
        // log's: the line goes nowhere.
        const char line[] = "into standard error\n";
        (void)!::write(STDERR_FILENO, line, sizeof line - 1);
    }
    if (!zeWriteWhole(STDOUT_FILENO, part.data(), part.size()))
        return 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (free >= 0 && !TakeDescriptors(free))
        return 2;
    rlimit stack = {};
    if (stackKb > 0 && ::getrlimit(RLIMIT_STACK, &stack) == 0)
    {
        stack.rlim_cur = static_cast<rlim_t>(stackKb) * 1024;
        if (::setrlimit(RLIMIT_STACK, &stack) != 0)
            return 2;
    }
    EndLog(log);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "quiet";
    if (std::strcmp(mode, "then") == 0)
        return ThenPrint(argc > 2 ? std::atoi(argv[2]) : 0,
                         argc > 3 && std::strcmp(argv[3], "flood") == 0);
    if (std::strcmp(mode, "held") == 0)
        return HeldPart(argc > 2 ? std::atol(argv[2]) : 0, argc > 3 ? std::atoi(argv[3]) : -1,
                        argc > 4 ? argv[4] : "");
    if (std::strcmp(mode, "print") == 0)
        std::thread(
            []
            {
                for (long i = 0;; i++)
                {
                    std::printf("printed %ld %s\n", i, std::string(64, 'p').c_str());
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            })
            .detach();
    auto* log = new zeDebug();
    for (int i = 0; i < 2000; i++)
        log->Message(("zeA::Op > line " + std::to_string(i)).c_str());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EndLog(log);
    return 0;
}
