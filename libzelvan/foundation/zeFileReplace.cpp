// Files written whole: the new file is written beside its name and renamed
// over it, for the saves of configurations and projects, the session's
// frames and the screenshots.
#include "foundation/zeFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace
{

// The file a write must replace: path itself, or, when path is a symbolic
// link, the file at the end of its links (which need not exist yet), so that
// the link stays a link and the file it names gets the new content. False
// (errno set) for a chain of links that does not end.
bool FinalTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; hops++)
    {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(target.c_str(), &link[0], link.size());
        if (length < 0)
            return false;
        link.resize(static_cast<size_t>(length));
        if (link.empty() || link[0] != '/')
        {
            // Relative to the folder of the link.
            const size_t slash = target.find_last_of('/');
            if (slash != std::string::npos)
                link = target.substr(0, slash + 1) + link;
        }
        target = link;
    }
    errno = ELOOP;
    return false;
}

// The folder of path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Makes a rename in the folder of path durable.
void SyncFolder(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The process number of a temporary file that a write of the file named base
// leaves beside it ("<base>.tmp.<process>.<serial>"; any base when it is
// empty), 0 for any other name.
pid_t EndedWriteOwner(const std::string& entry, const std::string& base)
{
    size_t i = 0;
    if (base.empty())
    {
        const size_t at = entry.rfind(".tmp.");
        if (at == std::string::npos || at == 0)
            return 0;
        i = at + 5;
    }
    else
    {
        const std::string prefix = base + ".tmp.";
        if (entry.compare(0, prefix.size(), prefix) != 0)
            return 0;
        i = prefix.size();
    }
    long long pid = 0;
    const size_t pidStart = i;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) &&
           pid < 1LL << 40)
        pid = pid * 10 + (entry[i++] - '0');
    if (i == pidStart || i >= entry.size() || entry[i] != '.' || pid <= 0 ||
        pid > static_cast<long long>(INT_MAX))
        return 0;
    const size_t serialStart = ++i;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])))
        i++;
    if (i == serialStart || i != entry.size())
        return 0;
    return static_cast<pid_t>(pid);
}

// Whether something that is no regular file (a device, a FIFO, a folder, a
// socket) stands at path itself; a link there is not followed.
bool NoRegularFile(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
}

} // namespace

std::vector<std::string> zeFileManager::RemoveEndedWrites(const std::string& folder,
                                                          const std::string& base)
{
    std::vector<std::string> removed;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return removed;
    while (const dirent* entry = readdir(dir))
    {
        const pid_t owner = EndedWriteOwner(entry->d_name, base);
        if (owner == 0 || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const std::string leftover = folder + "/" + entry->d_name;
        if (unlink(leftover.c_str()) == 0)
            removed.push_back(leftover);
    }
    closedir(dir);
    return removed;
}

bool zeFileManager::WriteReplacing(const std::string& asked,
                                   const std::function<bool(FILE*)>& write, std::string& why,
                                   bool durable, std::vector<std::string>* removed)
{
    static const char* const kNotRegular = "not a regular file";
    auto failed = [&why](int error)
    {
        why = std::strerror(error);
        return false;
    };
    std::string path;
    if (!FinalTarget(asked, path))
        return failed(errno);
    if (NoRegularFile(path))
    {
        why = kNotRegular;
        return false;
    }
    // Replacing a file needs only the folder's permission: the file's own is
    // asked for here, so that a read-only file stays as it is.
    if (access(path.c_str(), F_OK) == 0)
    {
        const int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (probe < 0)
            return failed(errno);
        close(probe);
    }
    const size_t slash = path.find_last_of('/');
    if (removed != nullptr)
    {
        *removed = RemoveEndedWrites(FolderOf(path),
                                     slash == std::string::npos ? path : path.substr(slash + 1));
    }
    static std::atomic<unsigned int> serial{0};
    const std::string temporary =
        path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(++serial);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr)
    {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return failed(error);
    }
    errno = 0;
    bool ok = write(file);
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    if (ok && fflush(file) != 0)
    {
        ok = false;
        error = errno;
    }
    if (ok && durable && fsync(fileno(file)) != 0)
    {
        ok = false;
        error = errno;
    }
    if (fclose(file) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    struct stat old;
    if (ok && stat(path.c_str(), &old) == 0)
        chmod(temporary.c_str(), old.st_mode & 07777);
    // Asked again just before the rename: what was put in place meanwhile
    // is not replaced either.
    if (ok && NoRegularFile(path))
    {
        unlink(temporary.c_str());
        why = kNotRegular;
        return false;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        unlink(temporary.c_str());
        return failed(error);
    }
    if (durable)
        SyncFolder(path);
    why.clear();
    return true;
}
