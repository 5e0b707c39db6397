// The descriptors the system keeps: opened with standard input, output and
// error closed, a file, a socket, a pipe and a log file land above them and
// are close-on-exec; the standard three closed get /dev/null; and a program
// started once every descriptor above them is close-on-exec holds none of
// the process's, where without it a descriptor a library opened reaches it.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/zeDescriptor.h"
#include "ze_test_util.h"

namespace
{

// Runs the check in a child process of its own (which may close the
// standard descriptors); its exit code: 0 when the check held, else the
// number of the step that failed.
int InChild(const std::function<int()>& check)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(check());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Kept(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    return fd > 2 && flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

bool Closed(int fd)
{
    return fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

std::string LinkOf(int fd)
{
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

} // namespace

// With 0, 1 and 2 closed, what the system opens goes above them, close-on-
// exec, and leaves them closed: a file, a socket, both ends of a pipe (with
// the status flags asked for), a descriptor moved up (its low number given
// back) and a log file, which writes, empties and appends as a C++ file
// stream does.
TEST(Descriptors, KeptOnesLandAboveTheStandardThreeAndAreCloseOnExec)
{
    zetest::TempDir dir;
    const std::string log = dir / "log.txt";
    const int code = InChild(
        [&]
        {
            for (int fd = 0; fd <= 2; fd++)
                close(fd);
            const int file = zeOpenKept("/dev/null", O_RDONLY);
            if (!Kept(file))
                return 1;
            const int socket = zeSocketKept(AF_INET, SOCK_DGRAM, 0);
            if (!Kept(socket))
                return 2;
            int ends[2] = {-1, -1};
            if (zePipeKept(ends, O_NONBLOCK) != 0 || !Kept(ends[0]) || !Kept(ends[1]) ||
                (fcntl(ends[0], F_GETFL) & O_NONBLOCK) == 0)
                return 3;
            // A descriptor that landed on 0 (opened as a library opens one).
            const int low = open("/dev/null", O_RDONLY);
            if (low != 0)
                return 4;
            const int moved = zeKeepAbove(low);
            if (!Kept(moved) || !Closed(0))
                return 5;
            // One above already: the same number, now close-on-exec.
            const int high = fcntl(file, F_DUPFD, 3);
            if (high < 3 || zeKeepAbove(high) != high || !Kept(high))
                return 6;
            if (zeKeepAbove(-1) != -1)
                return 7;

            zeKeptFileStream stream;
            stream.Open(log, std::ios::out | std::ios::trunc);
            if (!stream.IsOpen() || !Closed(0) || !Closed(1) || !Closed(2))
                return 8;
            stream << "one" << '\n' << std::string(20000, 'x') << '\n';
            stream.flush();
            stream.Close();
            stream.Open(log, std::ios::out | std::ios::app);
            stream << "two\n";
            stream.Close();
            if (!stream || zetest::ReadFile(log) != "one\n" + std::string(20000, 'x') + "\ntwo\n")
                return 9;
            stream.Open(log, std::ios::out | std::ios::trunc);
            stream << "three\n";
            stream.Close();
            if (zetest::ReadFile(log) != "three\n")
                return 10;
            // Closed, it writes nothing and says so.
            stream << "lost\n";
            stream.flush();
            if (stream.good() || zetest::ReadFile(log) != "three\n")
                return 11;
            stream.clear();
            stream.Open(dir / "no/such/folder/log.txt", std::ios::out);
            if (stream.IsOpen() || !stream.fail())
                return 12;
            for (int fd = 0; fd <= 2; fd++)
                if (!Closed(fd))
                    return 13;
            return 0;
        });
    EXPECT_EQ(code, 0);
}

// Standard input and error closed, output a pipe: 0 and 2 get /dev/null
// (inherited as the standard descriptors are, not close-on-exec), 1 stays
// the pipe, and a file opened after lands above them.
TEST(Descriptors, TheStandardThreeClosedGetDevNull)
{
    const int code = InChild(
        [&]
        {
            int ends[2];
            if (pipe(ends) != 0 || dup2(ends[1], 1) != 1)
                return 1;
            const std::string out = LinkOf(1);
            close(0);
            close(2);
            zeFillStandardDescriptors();
            for (int fd : {0, 2})
                if (LinkOf(fd) != "/dev/null" || fcntl(fd, F_GETFD) != 0)
                    return 2;
            if (LinkOf(1) != out)
                return 3;
            if ((fcntl(0, F_GETFL) & O_ACCMODE) != O_RDONLY ||
                (fcntl(2, F_GETFL) & O_ACCMODE) != O_WRONLY)
                return 4;
            const int file = open("/dev/null", O_RDONLY);
            return file > 2 ? 0 : 5;
        });
    EXPECT_EQ(code, 0);
}

// A pipe and a file opened as a library opens them (not close-on-exec), one
// of them far up: a shell started after zeCloseOnExecAbove(3) holds neither,
// and still has its standard output; started without it, it holds both.
// They stay open in the process itself.
TEST(Descriptors, AProgramStartedAfterTheMarkHoldsOnlyTheStandardThree)
{
    for (const bool marked : {true, false})
    {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        const int code = InChild(
            [&]
            {
                int ends[2];
                if (pipe(ends) != 0 || dup2(ends[1], 200) != 200)
                    return 20;
                const int file = open("/dev/null", O_RDONLY);
                if (file < 3)
                    return 21;
                if (marked)
                {
                    zeCloseOnExecAbove(3);
                    for (int fd : {0, 1, 2})
                        if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0)
                            return 22;
                    if (fcntl(200, F_GETFD) < 0 || write(200, "x", 1) != 1)
                        return 23;
                }
                const std::string command = "n=0; for fd in " + std::to_string(ends[0]) + " 200 " +
                                            std::to_string(file) +
                                            "; do [ -e /proc/$$/fd/$fd ] && n=$((n + 1)); done; "
                                            "[ -e /proc/$$/fd/1 ] || exit 9; exit $n";
                execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
                return 24;
            });
        EXPECT_EQ(code, marked ? 0 : 3);
    }
}
