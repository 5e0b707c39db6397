// Files written whole (zeFileManager::WriteReplacing) on real files: a file
// without any write permission is refused for every user, root too, a
// replaced file keeps its owner, group, mode, ACL and extended attributes,
// and the temporary files that ended writes left are removed while
// everything that only looks like one, and those of running writers, stay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/zeFileManager.h"
#include "ze_file_acl.h"
#include "ze_log_util.h"
#include "ze_ordinary_user.h"
#include "ze_test_util.h"

namespace
{

bool Write(const std::string& path, const std::string& content, std::string& why)
{
    return zeFileManager::WriteReplacing(
        path,
        [&](FILE* file)
        { return std::fwrite(content.data(), 1, content.size(), file) == content.size(); },
        why, false);
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long long PidMax()
{
    long long value = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> value;
    return value;
}

// The write over file (made with old bytes and then given mode) fails with
// "Permission denied" and leaves the same file (inode, mode, size, time of
// its last write, and its bytes where they may be read) and nothing beside
// it. 0, or the number of the check that failed. Runs as any user.
int RefusedOver(const std::string& file, mode_t mode)
{
    const std::string old = "the old bytes";
    zetest::WriteFile(file, old);
    if (chmod(file.c_str(), mode) != 0)
        return 1;
    struct stat before;
    if (stat(file.c_str(), &before) != 0)
        return 2;
    std::string why;
    if (Write(file, "new bytes", why))
        return 3;
    if (why != "Permission denied")
        return 4;
    struct stat after;
    if (stat(file.c_str(), &after) != 0 || after.st_ino != before.st_ino ||
        after.st_mode != before.st_mode || after.st_size != before.st_size ||
        after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
        return 5;
    if (access(file.c_str(), R_OK) == 0 && zetest::ReadFile(file) != old)
        return 6;
    for (const std::string& name : Names(std::filesystem::path(file).parent_path()))
        if (name.find(".tmp.") != std::string::npos)
            return 7;
    return 0;
}

// What a save keeps of a file: owner, group, mode, access ACL (as getfacl
// tells it) and the extended attribute user.zelvan.note.
struct Kept
{
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::string acl;
    std::string note;
    bool operator==(const Kept& other) const
    {
        return owner == other.owner && group == other.group && mode == other.mode &&
               acl == other.acl && note == other.note;
    }
};

void PrintTo(const Kept& kept, std::ostream* out)
{
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(kept.mode));
    *out << kept.owner << ":" << kept.group << " " << mode << " note \"" << kept.note << "\"\n"
         << kept.acl;
}

const char* const kNote = "user.zelvan.note";

Kept KeptOf(const std::string& path)
{
    Kept kept;
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
    {
        kept.owner = st.st_uid;
        kept.group = st.st_gid;
        kept.mode = st.st_mode & 07777;
    }
    kept.acl = zetest::AclOf(path);
    char value[128];
    const ssize_t size = getxattr(path.c_str(), kNote, value, sizeof value);
    if (size >= 0)
        kept.note.assign(value, static_cast<size_t>(size));
    return kept;
}

// Whether files in folder take extended attributes of users.
bool NotesUsable(const std::string& folder)
{
    const std::string probe = folder + "/note-probe";
    zetest::WriteFile(probe, "");
    const bool usable = setxattr(probe.c_str(), kNote, "x", 1, 0) == 0;
    unlink(probe.c_str());
    return usable;
}

// The warnings queued on the log since the last call that tell what a
// save did not keep of a file.
std::vector<std::string> NotKeptWarnings()
{
    std::vector<std::string> found;
    for (const std::string& line : zetest::TakeLog())
        if (line.find("were not kept") != std::string::npos)
            found.push_back(line);
    return found;
}

bool NoTemporaryFiles(const std::filesystem::path& folder)
{
    for (const std::string& name : Names(folder))
        if (name.find(".tmp.") != std::string::npos)
            return false;
    return true;
}

} // namespace

// "Read-only files are never replaced": root may open any file for writing,
// so a file without any write permission bit is refused by its mode, for
// root as for an ordinary user, with the reason an ordinary user gets. A
// file with a write bit keeps the system's rule: root replaces it whoever
// owns it, an ordinary user only the files the user may write.
TEST(WriteReplacing, AFileWithoutAnyWritePermissionIsReplacedForNoUser)
{
    zetest::TempDir dir;
    ASSERT_EQ(chmod(dir.str().c_str(), 0777), 0);
    const mode_t modes[] = {0444, 0400, 0440, 0555, 0000, 04555};
    for (const bool ordinary : {false, true})
        for (const mode_t mode : modes)
        {
            char name[32];
            std::snprintf(name, sizeof name, "%s_%04o.cfg", ordinary ? "theirs" : "mine",
                          static_cast<unsigned>(mode));
            const std::string file = dir / name;
            SCOPED_TRACE(file + (ordinary ? " as an ordinary user" : " as this user"));
            const int result =
                ordinary ? zetest::AsOrdinaryUser([&]() { return RefusedOver(file, mode); })
                         : RefusedOver(file, mode);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(zetest::ReadFile(file), "the old bytes");
        }

    // Through a symbolic link, the file at its end decides.
    const std::string target = dir / "target.cfg";
    zetest::WriteFile(target, "kept");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    std::filesystem::create_symlink("target.cfg", dir / "link.cfg");
    std::string why;
    EXPECT_FALSE(Write(dir / "link.cfg", "new", why));
    EXPECT_EQ(why, "Permission denied");
    EXPECT_EQ(zetest::ReadFile(target), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.cfg"));

    // Given a write bit back, the file is replaced, its mode kept.
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    EXPECT_TRUE(Write(dir / "link.cfg", "new", why)) << why;
    EXPECT_EQ(zetest::ReadFile(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // A file of another user that its owner may write (0644): root replaces
    // it, as before; an ordinary user may not.
    const std::string others = dir / "others.cfg";
    zetest::WriteFile(others, "the owner's");
    ASSERT_EQ(chmod(others.c_str(), 0644), 0);
    if (geteuid() == 0)
    {
        ASSERT_EQ(chown(others.c_str(), zetest::kNobody, zetest::kNobody), 0);
        EXPECT_TRUE(Write(others, "root's", why)) << why;
        EXPECT_EQ(zetest::ReadFile(others), "root's");
        ASSERT_EQ(chown(others.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(others.c_str(), 0644), 0);
        EXPECT_EQ(zetest::AsOrdinaryUser(
                      [&]()
                      {
                          std::string reason;
                          return Write(others, "nobody's", reason) ? 1
                                 : reason != "Permission denied"   ? 2
                                                                   : 0;
                      }),
                  0);
        EXPECT_EQ(zetest::ReadFile(others), "root's");
    }
    else
    {
        GTEST_LOG_(INFO) << "not run as root: another user's file is not tried";
    }
    for (const std::string& name : Names(dir.path()))
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

// "A save as root keeps the file its owner's": root's save of another
// user's file keeps its owner and group, its mode with the set-ID bits (a
// change of owner clears them), its access ACL (a mask narrower than an
// entry too) and its other extended attributes, and tells of nothing lost;
// a file without an ACL in a folder whose default ACL gives one stays
// without; the owner saves the file again, and it is still as it was. A
// new file takes what the umask or its folder's default ACL gives.
TEST(WriteReplacing, AReplacedFileKeepsItsOwnerGroupModeAclAndAttributes)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "not run as root: no file of another user can be made";
    }
    zetest::TempDir dir;
    std::string why;
    if (!zetest::AclsUsable(dir.str(), why))
    {
        GTEST_SKIP() << why;
    }
    const bool notes = NotesUsable(dir.str());
    if (!notes)
    {
        GTEST_LOG_(INFO) << "the file system of " << dir.str()
                         << " takes no user attributes: they are not tried";
    }
    const std::string inherit = dir / "inherit";
    std::filesystem::create_directory(inherit);
    ASSERT_TRUE(zetest::SetAcl(inherit, "-d -m group:users:rwx"));
    for (const std::string& folder : {dir.str(), inherit})
    {
        ASSERT_EQ(chown(folder.c_str(), zetest::kNobody, zetest::kNobody), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    zetest::TakeLog();

    struct Case
    {
        const char* name;
        mode_t mode;
        const char* acl; // setfacl's options, none when empty
    };
    const Case cases[] = {
        {"swarm.cfg", 0664, "-m group:users:rw-"},       {"setid.cfg", 06754, ""},
        {"mask.cfg", 0640, "-m user:0:rwx,mask::r--"},   {"inherit/plain.cfg", 0644, "-b"},
        {"inherit/own.cfg", 0660, "-m user:nobody:r--"},
    };
    for (const Case& c : cases)
    {
        const std::string file = dir / c.name;
        SCOPED_TRACE(file);
        zetest::WriteFile(file, "the owner's");
        ASSERT_EQ(chown(file.c_str(), zetest::kNobody, zetest::kNobody), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.acl[0] != '\0')
        {
            ASSERT_TRUE(zetest::SetAcl(file, c.acl));
        }
        if (notes)
        {
            ASSERT_EQ(setxattr(file.c_str(), kNote, c.name, std::strlen(c.name), 0), 0);
        }
        const Kept before = KeptOf(file);
        ASSERT_FALSE(before.acl.empty());
        ASSERT_EQ(before.owner, zetest::kNobody);

        EXPECT_TRUE(Write(file, "root's", why)) << why;
        EXPECT_EQ(zetest::ReadFile(file), "root's");
        EXPECT_EQ(KeptOf(file), before);
        EXPECT_EQ(NotKeptWarnings(), std::vector<std::string>{});

        EXPECT_EQ(zetest::AsOrdinaryUser(
                      [&]()
                      {
                          std::string reason;
                          if (!Write(file, "nobody's", reason))
                          {
                              std::fprintf(stderr, "nobody's save: %s\n", reason.c_str());
                              return 1;
                          }
                          return NotKeptWarnings().empty() ? 0 : 2;
                      }),
                  0);
        EXPECT_EQ(zetest::ReadFile(file), "nobody's");
        EXPECT_EQ(KeptOf(file), before);
    }
    EXPECT_EQ(KeptOf(dir / "inherit/plain.cfg").acl.find("group:100:"), std::string::npos);
    EXPECT_NE(KeptOf(dir / "mask.cfg").acl.find("mask::r--"), std::string::npos);

    // New files.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_TRUE(Write(dir / "new.cfg", "new", why)) << why;
    EXPECT_EQ(KeptOf(dir / "new.cfg").mode, 0666 & ~mask);
    EXPECT_EQ(KeptOf(dir / "new.cfg").owner, 0u);
    EXPECT_TRUE(Write(inherit + "/new.cfg", "new", why)) << why;
    EXPECT_NE(KeptOf(inherit + "/new.cfg").acl.find("group:100:rwx"), std::string::npos)
        << KeptOf(inherit + "/new.cfg").acl;
    EXPECT_TRUE(NoTemporaryFiles(dir.path()));
    EXPECT_TRUE(NoTemporaryFiles(inherit));
}

// A user who is not root may not give the new file another owner, nor a
// group the user is not in (one the user is in, the file keeps), nor read
// an attribute of a file the user may only write: the save still succeeds,
// keeps the rest (mode, ACL, the attributes it could read) and leaves one
// warning that names the file and each thing not kept with the system's
// reason.
TEST(WriteReplacing, WhatAUserCannotKeepIsToldOnceAndTheSaveStillSucceeds)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "not run as root: no file of another user can be made";
    }
    zetest::TempDir dir;
    std::string why;
    if (!zetest::AclsUsable(dir.str(), why))
    {
        GTEST_SKIP() << why;
    }
    if (!NotesUsable(dir.str()))
    {
        GTEST_SKIP() << "the file system of " << dir.str() << " takes no user attributes";
    }
    ASSERT_EQ(chmod(dir.str().c_str(), 0777), 0);

    // Files of root for nobody to save; nobody is in the group users
    // (100) alone of the groups here.
    const std::string denied = "Operation not permitted";
    struct Case
    {
        const char* name;
        mode_t mode;
        gid_t group;
        const char* acl;
        gid_t groupAfter;
        std::string lost; // the end of the warning
    };
    const Case cases[] = {
        {"shared.cfg", 0664, 0, "-m user:nobody:rw-", zetest::kNobody,
         "owner 0 (" + denied + "), group 0 (" + denied + ")"},
        {"team.cfg", 0664, 100, "-m group:nogroup:r--", 100, "owner 0 (" + denied + ")"},
        {"writeonly.cfg", 0660, 0, "-m user:nobody:-w-", zetest::kNobody,
         "owner 0 (" + denied + "), group 0 (" + denied +
             "), attribute user.zelvan.note (Permission denied)"},
    };
    for (const Case& c : cases)
    {
        const std::string file = dir / c.name;
        SCOPED_TRACE(file);
        zetest::WriteFile(file, "root's");
        ASSERT_EQ(chown(file.c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        ASSERT_TRUE(zetest::SetAcl(file, c.acl));
        ASSERT_EQ(setxattr(file.c_str(), kNote, "root's note", 11, 0), 0);
        const Kept before = KeptOf(file);
        zetest::TakeLog();

        const int result = zetest::AsOrdinaryUser(
            [&]()
            {
                std::string reason;
                if (!Write(file, "nobody's", reason))
                {
                    std::fprintf(stderr, "nobody's save: %s\n", reason.c_str());
                    return 1;
                }
                const std::vector<std::string> warnings = NotKeptWarnings();
                for (const std::string& line : warnings)
                    std::fprintf(stderr, "warned: %s\n", line.c_str());
                if (warnings.size() != 1)
                    return 2;
                const std::string& line = warnings[0];
                const std::string end = file + " is saved, but these were not kept: " + c.lost;
                if (line.size() < end.size() ||
                    line.compare(line.size() - end.size(), end.size(), end) != 0)
                    return 3;
                return 0;
            },
            {100});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(zetest::ReadFile(file), "nobody's");
        Kept expected = before;
        expected.owner = zetest::kNobody;
        expected.group = c.groupAfter;
        if (c.lost.find(kNote) != std::string::npos)
            expected.note.clear();
        EXPECT_EQ(KeptOf(file), expected);
    }
    EXPECT_TRUE(NoTemporaryFiles(dir.path()));
}

// Only regular files named exactly "NAME.tmp.PID.N" (NAME not empty, PID a
// whole number below pid_max, N from 1 to 4294967295, no leading zeros)
// whose writer no longer runs are removed: no process has the number, or
// the one that has it now started after the file was last written. Those of
// running writers and every look-alike stay.
TEST(WriteReplacing, OnlyTheTemporaryFilesOfEndedWritersAreRemoved)
{
    zetest::TempDir dir;
    const pid_t ended = zetest::EndedProcess();
    ASSERT_GT(ended, 0);
    ASSERT_NE(kill(ended, 0), 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getpid());
    const long long pidMax = PidMax();
    ASSERT_GT(pidMax, 1);

    const std::vector<std::string> removed = {
        "frame_0000002.jpg.tmp." + dead + ".3", "frame_0000002.jpg.tmp." + dead + ".4294967295",
        "a.tmp.b.tmp." + dead + ".1",    // a name holding ".tmp." itself
        "reused.cfg.tmp." + live + ".1", // this process's number, an older file (below)
    };
    const std::vector<std::string> kept = {
        "frame_0000003.jpg.tmp." + live + ".2", // a write under way
        "init.cfg.tmp.1.1",                     // the first process, running since boot
        "notes.txt.tmp.1073741808.1",           // above any pid_max
        "n.tmp." + std::to_string(pidMax) + ".1",
        "n.tmp.0.1",
        "n.tmp.0" + dead + ".1",
        "n.tmp.+" + dead + ".1",
        "n.tmp.-" + dead + ".1",
        "n.tmp." + dead + ".0",
        "n.tmp." + dead + ".01",
        "n.tmp." + dead + ".4294967296",
        "n.tmp." + dead + ".99999999999999999999",
        "n.tmp." + dead + ".1.keep",
        "n.tmp." + dead + ".1 ",
        "n.tmp." + dead,
        "n.tmp." + dead + ".",
        "n.tmp.x.1",
        "n.tmp." + dead + ".x",
        "n.tmp." + dead + "x.1",
        "n.TMP." + dead + ".1",
        ".tmp." + dead + ".1", // no name
        "n.tmp.." + dead + ".1",
    };
    for (const std::string& name : removed)
        zetest::WriteFile(dir / name, "half");
    for (const std::string& name : kept)
        zetest::WriteFile(dir / name, "half");
    // Last written long before this process started: the number was given
    // to this process again.
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / ("reused.cfg.tmp." + live + ".1")).c_str(), old, 0), 0);
    // What is no regular file stays, whatever its name.
    std::filesystem::create_directory(dir / ("folder.tmp." + dead + ".1"));
    zetest::WriteFile(dir / "linked", "linked");
    std::filesystem::create_symlink("linked", dir / ("link.tmp." + dead + ".1"));

    // Those of one file's name only.
    std::vector<std::string> got = zeFileManager::RemoveEndedWrites(dir.str(), "frame_0000002.jpg");
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{dir / removed[0], dir / removed[1]}));

    // Those of every name.
    got = zeFileManager::RemoveEndedWrites(dir.str(), "");
    EXPECT_EQ(got.size(), 2u);
    for (size_t i = 2; i < removed.size(); i++)
        EXPECT_NE(std::find(got.begin(), got.end(), dir / removed[i]), got.end()) << removed[i];
    std::vector<std::string> left = kept;
    left.push_back("folder.tmp." + dead + ".1");
    left.push_back("linked");
    left.push_back("link.tmp." + dead + ".1");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(dir.path()), left);
    for (const std::string& name : kept)
        EXPECT_EQ(zetest::ReadFile(dir / name), "half") << name;
    EXPECT_EQ(zetest::ReadFile(dir / "linked"), "linked");
}

// In a folder of a folder: only a folder that is an entry of it, never one
// a link in its place names, nor one reached by "..", a longer path or the
// folder itself; there, only the temporary files of the names asked for.
TEST(WriteReplacing, EndedWritesGoInAFolderOfAFolderOnly)
{
    zetest::TempDir dir;
    const pid_t ended = zetest::EndedProcess();
    ASSERT_GT(ended, 0);
    const std::string leftover = "frame_0000001.png.tmp." + std::to_string(ended) + ".1";
    const std::string foreign = "report.odt.tmp." + std::to_string(ended) + ".1";
    const std::filesystem::path data = dir.path() / "data";
    const std::filesystem::path outside = dir.path() / "outside";
    for (const std::filesystem::path& folder : {data / "own", data / "own" / "inner", outside})
    {
        std::filesystem::create_directories(folder);
        zetest::WriteFile((folder / leftover).string(), "half");
        zetest::WriteFile((folder / foreign).string(), "kept");
    }
    std::filesystem::create_directory_symlink(outside, data / "linked");
    std::filesystem::create_directory_symlink("../outside", data / "relative");
    zetest::WriteFile((data / leftover).string(), "half");
    const auto frame = [](const std::string& name) { return name == "frame_0000001.png"; };

    for (const char* sub :
         {"linked", "relative", "..", ".", "", "own/inner", "../outside", "missing"})
        EXPECT_TRUE(zeFileManager::RemoveEndedWritesIn(data.string(), sub, frame).empty()) << sub;
    EXPECT_EQ(Names(outside), (std::vector<std::string>{leftover, foreign}));
    EXPECT_EQ(Names(data / "own" / "inner"), (std::vector<std::string>{leftover, foreign}));
    EXPECT_TRUE(std::filesystem::exists(data / leftover));

    // The folder named as given, without the slashes it ends in.
    EXPECT_EQ(zeFileManager::RemoveEndedWritesIn(data.string() + "//", "own", frame),
              std::vector<std::string>{data.string() + "/own/" + leftover});
    EXPECT_EQ(Names(data / "own"), (std::vector<std::string>{"inner", foreign}));
    EXPECT_EQ(Names(data / "own" / "inner"), (std::vector<std::string>{leftover, foreign}));
}

// A writer killed (SIGKILL) in the middle of its write leaves the file it
// replaces whole and its temporary file beside it; once the writer is gone,
// the temporary file is removed and the file is still the old one.
TEST(WriteReplacing, AWriterKilledInTheMiddleLeavesTheOldFileAndATemporaryThatGoes)
{
    zetest::TempDir dir;
    const std::string file = dir / "frame_0000483.jpg";
    zetest::WriteFile(file, "the whole earlier frame");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
    {
        close(ready[0]);
        std::string why;
        zeFileManager::WriteReplacing(
            file,
            [&](FILE* out)
            {
                std::fputs("half a fr", out);
                std::fflush(out);
                if (::write(ready[1], "w", 1) != 1)
                    _exit(2);
                for (;;)
                    pause();
                return true;
            },
            why, false);
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer ended before it wrote";

    // While the writer lives (here stopped in its write), its file stays.
    const std::string prefix = "frame_0000483.jpg.tmp." + std::to_string(writer) + ".";
    std::vector<std::string> names = Names(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].compare(0, prefix.size(), prefix), 0) << names[1];
    EXPECT_TRUE(zeFileManager::RemoveEndedWrites(dir.str(), "").empty());

    ASSERT_EQ(kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(zetest::ReadFile(dir / names[1]), "half a fr");
    EXPECT_EQ(zeFileManager::RemoveEndedWrites(dir.str(), ""),
              std::vector<std::string>{dir / names[1]});
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"frame_0000483.jpg"});
    EXPECT_EQ(zetest::ReadFile(file), "the whole earlier frame");
}
