// Preloaded into a program by the player's tests: the system refuses to
// start zelvancarrier (as at the process limit, EAGAIN), and starts every
// other program as it would.
#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <spawn.h>

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[],
                           char* const envp[])
{
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(slash != nullptr ? slash + 1 : path, "zelvancarrier") == 0)
        return EAGAIN;
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                          const posix_spawnattr_t*, char* const[], char* const[]);
    static const Spawn next = reinterpret_cast<Spawn>(::dlsym(RTLD_NEXT, "posix_spawn"));
    return next != nullptr ? next(pid, path, actions, attributes, argv, envp) : ENOSYS;
}
