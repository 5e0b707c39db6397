// What the tests ask of folders that nothing may touch: what a tree holds,
// and what the kernel tells of it (opens, creations, changes, removals)
// while a watch lives.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ze_test_util.h"

namespace zetest
{

// What a folder tree holds: each entry below it with its type and, for a
// file, its bytes (links are not followed).
inline std::map<std::string, std::string> TreeOf(const std::filesystem::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            tree[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            tree[name] = "file " + ReadFile(entry.path().string());
        else
            tree[name] = entry.is_directory() ? "folder" : "other";
    }
    return tree;
}

// What the kernel tells of the folders while the watch lives: every open,
// creation, change and removal of them or of what they hold.
class FolderWatch
{
public:
    explicit FolderWatch(const std::vector<std::filesystem::path>& folders)
        : m_Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const std::filesystem::path& folder : folders)
        {
            const int wd = m_Fd < 0
                               ? -1
                               : inotify_add_watch(m_Fd, folder.c_str(),
                                                   IN_OPEN | IN_CREATE | IN_MODIFY | IN_ATTRIB |
                                                       IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
            if (wd >= 0)
                m_Folders[wd] = folder;
        }
        m_Ok = m_Folders.size() == folders.size();
    }
    ~FolderWatch()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool ok() const { return m_Ok; }

    // What happened so far: "<path>: <event mask>" each.
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = read(m_Fd, buffer, sizeof(buffer))) > 0)
            for (ssize_t at = 0; at < n;)
            {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
                events.push_back((m_Folders[e->wd] / (e->len > 0 ? e->name : "")).string() + ": " +
                                 std::to_string(e->mask));
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return events;
    }

private:
    int m_Fd;
    std::map<int, std::filesystem::path> m_Folders;
    bool m_Ok = false;
};

} // namespace zetest
