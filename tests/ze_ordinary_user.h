// Running a piece of a test as an ordinary user: root may open any file for
// writing, so what a file's permissions refuse is only seen without root
// rights.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace zetest
{

// The user and group "nobody" (any root may take them, listed or not).
constexpr uid_t kNobody = 65534;

// Runs body as the user "nobody" in a forked child when the tests run as
// root, else in this process (whose user is an ordinary one); its result.
// groups: the child's supplementary groups (none by default). 100: the
// child could not give up root, 101: it did not end by itself.
inline int AsOrdinaryUser(const std::function<int()>& body, const std::vector<gid_t>& groups = {})
{
    if (geteuid() != 0)
        return body();
    const pid_t child = fork();
    if (child == 0)
    {
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(kNobody) != 0 ||
            setuid(kNobody) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 101;
    return WEXITSTATUS(status);
}

} // namespace zetest
