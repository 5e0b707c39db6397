// Files written whole: the new file is written beside its name and renamed
// over it, for the saves of configurations and projects, the session's
// frames and the screenshots.
#include "foundation/zeFileManager.h"

#include "foundation/zeDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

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
    const int fd = zeOpenKept(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The highest process number plus one (the system's pid_max): a number
// from there on is no process of this system. The kernel's own limit when
// it cannot be read.
long long ProcessNumberLimit()
{
    static const long long limit = []()
    {
        long long read = 0;
        if (FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re"))
        {
            if (std::fscanf(file, "%lld", &read) != 1)
                read = 0;
            std::fclose(file);
        }
        return read > 1 ? read : 4194304LL;
    }();
    return limit;
}

// The whole decimal number at text[i...] up to the first character that is
// no digit (i is left there), as the writer writes it: no sign, no leading
// zero; -1 for none or one beyond limit.
long long WholeNumber(const std::string& text, size_t& i, long long limit)
{
    const size_t start = i;
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    {
        value = value * 10 + (text[i++] - '0');
        if (value > limit)
            return -1;
    }
    if (i == start || (text[start] == '0' && i - start > 1))
        return -1;
    return value;
}

// The process number of a temporary file that a write leaves beside the file
// it writes ("<name>.tmp.<process>.<serial>", name not empty), with that
// file's name in name: a process number of this system and the serial of a
// write (1 and above), each a whole decimal number. 0 for any other entry.
pid_t LeftoverWriter(const std::string& entry, std::string& name)
{
    const size_t at = entry.rfind(".tmp.");
    if (at == std::string::npos || at == 0)
        return 0;
    size_t i = at + 5;
    const long long pid = WholeNumber(entry, i, ProcessNumberLimit() - 1);
    if (pid < 1 || i >= entry.size() || entry[i] != '.')
        return 0;
    i++;
    const long long serial = WholeNumber(entry, i, static_cast<long long>(UINT_MAX));
    if (serial < 1 || i != entry.size())
        return 0;
    name = entry.substr(0, at);
    return static_cast<pid_t>(pid);
}

// When the process numbered pid started, in seconds of the system clock;
// false when it cannot be told. The boot time the system gives is whole
// seconds, cut down: the time found is never later than the true one.
bool ProcessStart(pid_t pid, double& started)
{
    static const long ticks = sysconf(_SC_CLK_TCK);
    static const long long booted = []()
    {
        long long seconds = -1;
        if (FILE* file = std::fopen("/proc/stat", "re"))
        {
            char line[256];
            while (std::fgets(line, sizeof line, file) != nullptr)
                if (std::sscanf(line, "btime %lld", &seconds) == 1)
                    break;
            std::fclose(file);
        }
        return seconds;
    }();
    if (ticks <= 0 || booted < 0)
        return false;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr)
        return false;
    char buffer[1024];
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    // The name in parentheses may hold spaces and parentheses: the fields
    // are counted from the last ')' on; the start is field 22, the 20th
    // after it.
    const char* p = std::strrchr(buffer, ')');
    if (p == nullptr)
        return false;
    for (int field = 0; field < 20 && p != nullptr; field++)
        p = std::strchr(p + 1, ' ');
    unsigned long long start = 0;
    if (p == nullptr || std::sscanf(p + 1, "%llu", &start) != 1)
        return false;
    started = static_cast<double>(booted) + static_cast<double>(start) / ticks;
    return true;
}

// Whether the process numbered pid that wrote the file whose status is
// given no longer runs: no process has the number, or the one that has it
// now started after the file was last written (process numbers are used
// again, and a write only ever makes its file newer than its process).
// A second apart at least: file times come from a coarser clock than the
// start of a process. False when that cannot be told: a write under way is
// never cut short.
bool WriterEnded(pid_t pid, const struct stat& file)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    double started = 0;
    if (!ProcessStart(pid, started))
        return false;
    const double written =
        static_cast<double>(file.st_mtim.tv_sec) + static_cast<double>(file.st_mtim.tv_nsec) / 1e9;
    return written < started - 1.0;
}

// A file without any write permission: read-only for every user, also for
// root, whom the system lets open any file for writing.
bool ReadOnly(const struct stat& file)
{
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether something that is no regular file (a device, a FIFO, a folder, a
// socket) stands at path itself; a link there is not followed.
bool NoRegularFile(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
}

// Removes from the open folder dir (closed here) the temporary files of
// ended writes of the files whose name ours accepts: regular files only, a
// link of any name is neither followed nor removed. The paths removed,
// shown + "/" + entry.
std::vector<std::string> RemoveEndedIn(DIR* dir, const std::string& shown,
                                       const std::function<bool(const std::string&)>& ours)
{
    std::vector<std::string> removed;
    if (dir == nullptr)
        return removed;
    while (const dirent* entry = readdir(dir))
    {
        std::string name;
        const pid_t writer = LeftoverWriter(entry->d_name, name);
        struct stat info;
        if (writer == 0 || !ours(name) ||
            fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || !WriterEnded(writer, info))
            continue;
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0)
            removed.push_back(shown + "/" + entry->d_name);
    }
    closedir(dir);
    return removed;
}

// The access ACL as the system keeps it among the extended attributes.
const char* const kAccessAcl = "system.posix_acl_access";

// The names in a list of extended attributes as the system gives it (each
// ended by a zero byte).
std::vector<std::string> AttributeNames(const std::vector<char>& list, ssize_t length)
{
    std::vector<std::string> names;
    for (ssize_t at = 0; at < length;)
    {
        const std::string name(&list[static_cast<size_t>(at)]);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The extended attributes of a file, by name: those of the file at path
// itself (fd < 0; a link there is not followed) or of the open file fd. A
// file system that has none gives none. False (errno set) when they cannot
// be listed; an attribute that cannot be read is named in unread with the
// system's reason.
bool Attributes(const std::string& path, int fd, std::map<std::string, std::string>& attributes,
                std::vector<std::string>& unread)
{
    attributes.clear();
    std::vector<char> list(1024);
    ssize_t length = 0;
    for (;;)
    {
        length = fd < 0 ? llistxattr(path.c_str(), list.data(), list.size())
                        : flistxattr(fd, list.data(), list.size());
        if (length >= 0)
            break;
        if (errno == ENOTSUP)
            return true;
        if (errno != ERANGE)
            return false;
        const ssize_t needed =
            fd < 0 ? llistxattr(path.c_str(), nullptr, 0) : flistxattr(fd, nullptr, 0);
        if (needed < 0)
            return false;
        list.resize(static_cast<size_t>(needed) + 1024);
    }
    for (const std::string& name : AttributeNames(list, length))
    {
        std::string value(256, '\0');
        ssize_t size = -1;
        for (int tries = 0; tries < 8; tries++)
        {
            size = fd < 0 ? lgetxattr(path.c_str(), name.c_str(), &value[0], value.size())
                          : fgetxattr(fd, name.c_str(), &value[0], value.size());
            if (size >= 0 || errno != ERANGE)
                break;
            const ssize_t needed = fd < 0 ? lgetxattr(path.c_str(), name.c_str(), nullptr, 0)
                                          : fgetxattr(fd, name.c_str(), nullptr, 0);
            if (needed < 0)
                break;
            value.resize(static_cast<size_t>(needed) + 256);
        }
        if (size >= 0)
        {
            value.resize(static_cast<size_t>(size));
            attributes[name] = value;
        }
        else if (errno != ENODATA)
        {
            unread.push_back(name + " (" + std::strerror(errno) + ")");
        }
    }
    return true;
}

// What a file's extended attribute is to the user: the access ACL, or the
// attribute by its name.
std::string AttributeName(const std::string& name)
{
    return name == kAccessAcl ? std::string("access ACL") : "attribute " + name;
}

// Gives the new file fd, written to replace the file at path whose status
// is old, old's owner, group, extended attributes (its access ACL among
// them) and mode, as far as the system lets this user: root may give any
// owner, another user only a group of the user's own. The owner first
// (a change of owner clears the set-user-ID and set-group-ID bits), then
// the attributes, then the mode: the ACL's mask is the mode's group part,
// the same in old, so that no step gives anyone more than the file will
// finally give. What could not be kept is named in lost, each with the
// system's reason.
void KeepWhatTheFileHad(int fd, const std::string& path, const struct stat& old,
                        std::vector<std::string>& lost)
{
    struct stat now;
    if (fstat(fd, &now) != 0)
    {
        lost.push_back(std::string("owner, group, mode and attributes (") + std::strerror(errno) +
                       ")");
        return;
    }
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
    {
        const int error = errno;
        if (now.st_uid != old.st_uid)
            lost.push_back("owner " + std::to_string(old.st_uid) + " (" + std::strerror(error) +
                           ")");
        if (now.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            lost.push_back("group " + std::to_string(old.st_gid) + " (" + std::strerror(errno) +
                           ")");
    }

    std::map<std::string, std::string> had;
    std::map<std::string, std::string> has;
    std::vector<std::string> unread;
    std::vector<std::string> ignored;
    if (!Attributes(path, -1, had, unread))
        lost.push_back(std::string("extended attributes (") + std::strerror(errno) + ")");
    for (const std::string& name : unread)
        lost.push_back("attribute " + name);
    if (Attributes(std::string(), fd, has, ignored))
    {
        // What the new file was given by its folder (an ACL inherited from
        // the folder's default ACL) and the old file had not.
        for (const auto& attribute : has)
            if (had.find(attribute.first) == had.end() &&
                fremovexattr(fd, attribute.first.c_str()) != 0 && errno != ENODATA)
                lost.push_back("no " + AttributeName(attribute.first) + " (" +
                               std::strerror(errno) + ")");
    }
    for (const auto& attribute : had)
    {
        const auto same = has.find(attribute.first);
        if (same != has.end() && same->second == attribute.second)
            continue;
        if (fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(),
                      0) != 0)
            lost.push_back(AttributeName(attribute.first) + " (" + std::strerror(errno) + ")");
    }

    const mode_t mode = old.st_mode & 07777;
    if (fchmod(fd, mode) != 0)
    {
        lost.push_back(std::string("mode (") + std::strerror(errno) + ")");
        return;
    }
    // The system drops the set-group-ID bit of a file whose group is none
    // of the user's.
    if (fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode)
    {
        char text[64];
        std::snprintf(text, sizeof text, "mode %04o (%04o given)", static_cast<unsigned>(mode),
                      static_cast<unsigned>(now.st_mode & 07777));
        lost.push_back(text);
    }
}

} // namespace

std::vector<std::string> zeFileManager::RemoveEndedWrites(const std::string& folder,
                                                          const std::string& base)
{
    return RemoveEndedIn(opendir(folder.c_str()), folder,
                         [&base](const std::string& name) { return base.empty() || name == base; });
}

std::vector<std::string>
zeFileManager::RemoveEndedWritesIn(const std::string& folder, const std::string& sub,
                                   const std::function<bool(const std::string&)>& ours)
{
    if (sub.empty() || sub == "." || sub == ".." || sub.find('/') != std::string::npos)
        return {};
    const int parent = zeOpenKept(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (parent < 0)
        return {};
    // The entry itself, never what a link there names.
    const int fd = openat(parent, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(parent);
    if (fd < 0)
        return {};
    DIR* dir = fdopendir(fd);
    if (dir == nullptr)
    {
        close(fd);
        return {};
    }
    size_t end = folder.size();
    while (end > 1 && folder[end - 1] == '/')
        end--;
    const std::string shown = folder.substr(0, end);
    return RemoveEndedIn(dir, (shown == "/" ? std::string() : shown) + "/" + sub, ours);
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
    // asked for here, so that a read-only file stays as it is. A file
    // without any write permission is refused before it is opened, which
    // root could.
    struct stat existing;
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists)
    {
        if (ReadOnly(existing))
            return failed(EACCES);
        const int probe = zeOpenKept(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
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
    // A new file gets the mode that the user's umask or the folder's default
    // ACL gives; one that replaces a file is for its writer alone until it
    // is given the old file's owner, attributes and mode.
    const int fd = zeOpenKept(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, exists ? 0600 : 0666);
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
    struct stat old;
    const bool replacing = ok && stat(path.c_str(), &old) == 0;
    std::vector<std::string> lost;
    if (replacing)
        KeepWhatTheFileHad(fileno(file), path, old, lost);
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
    // Asked again just before the rename: what was put in place meanwhile,
    // or made read-only, is not replaced either.
    if (ok && NoRegularFile(path))
    {
        unlink(temporary.c_str());
        why = kNotRegular;
        return false;
    }
    if (replacing && ReadOnly(old))
    {
        unlink(temporary.c_str());
        return failed(EACCES);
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
    if (!lost.empty())
    {
        std::string text =
            "zeFileManager::WriteReplacing > " + path + " is saved, but these were not kept: ";
        for (size_t i = 0; i < lost.size(); i++)
            text += (i > 0 ? ", " : "") + lost[i];
        zeLogWarning(text.c_str());
    }
    why.clear();
    return true;
}
