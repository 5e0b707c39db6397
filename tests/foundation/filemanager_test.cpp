// zeFileManager: shared file and directory objects, folder creation, copies,
// the program's own paths, and the paths that names from outside become.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "foundation/zeFileManager.h"
#include "ze_test_util.h"

namespace fs = std::filesystem;

namespace
{

std::string S(const zeText0& t)
{
    return std::string(static_cast<const char*>(t), t.Length());
}

std::string Backslashed(std::string s)
{
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

size_t CountIn(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// Captures what is written to std::cerr while it lives.
class CerrCapture
{
public:
    CerrCapture() : m_Old(std::cerr.rdbuf(m_Buffer.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_Old); }
    std::string Text() const { return m_Buffer.str(); }

private:
    std::stringstream m_Buffer;
    std::streambuf* m_Old;
};

} // namespace

TEST(FileManager, IdentityAndOwnPaths)
{
    zeFileManager manager;
    EXPECT_EQ(manager.GetObjectType(), 5);
    EXPECT_EQ(manager.GetResourceType(), 1);
    EXPECT_EQ(S(manager.GetName()), "filemanager");
    EXPECT_EQ(S(manager.GetLabelName()), "filemanager");
    EXPECT_TRUE(manager.Init());
    EXPECT_TRUE(manager.Finish());

    EXPECT_EQ(S(zeFileManager::GetWorkPath()), fs::current_path().string());
    const zeText0 exe = zeFileManager::GetExePath();
    EXPECT_EQ(S(exe), fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(S(zeFile(exe).GetFileName()), "foundation_filemanager_test");
}

TEST(FileManager, SharesFileAndDirectoryObjects)
{
    zetest::TempDir dir;
    fs::create_directories(dir / "tex/sub");
    zetest::WriteFile(dir / "tex/a.png", "a");
    zetest::WriteFile(dir / "tex/b.png", "b");
    zetest::WriteFile(dir / "tex/sub/c.png", "c");

    zeFileManager manager;
    zeFile* a = manager.GetFile((dir / "tex/a.png").c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.GetFile((dir / "tex/a.png").c_str()), a);
    EXPECT_EQ(manager.GetFile(Backslashed(dir / "tex//a.png").c_str()), a);

    // A missing file is refused and tried again later.
    EXPECT_EQ(manager.GetFile((dir / "late.png").c_str()), nullptr);
    EXPECT_FALSE(manager.Load((dir / "late.png").c_str(), 0));
    zetest::WriteFile(dir / "late.png", "l");
    EXPECT_NE(manager.GetFile((dir / "late.png").c_str()), nullptr);

    // A URL is held at once, without a test of its existence.
    EXPECT_TRUE(manager.Load("http://host/x.png", 1));
    zeFile* remote = manager.GetFile("http://host/x.png");
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->IsRemote(), 1);

    EXPECT_EQ(manager.GetDirectory((dir / "nothing").c_str()), nullptr);
    zeDirectory* tex = manager.GetDirectory((dir / "tex").c_str());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(manager.GetDirectory((dir / "tex").c_str()), tex);
    ASSERT_EQ(tex->GetFiles()->Count(), 2u);
    EXPECT_EQ(tex->GetFiles()->Get(0), a);
    EXPECT_EQ(tex->GetFiles()->Get(1), manager.GetFile((dir / "tex/b.png").c_str()));
    ASSERT_EQ(tex->HasSubdirs(), 1);

    // The directory's files belong to the manager: opening it again, or
    // dropping a directory of its own, leaves them valid.
    EXPECT_EQ(tex->Open((dir / "tex").c_str(), "/*.*"), 1);
    {
        zeDirectory own((dir / "tex").c_str(), &manager);
        EXPECT_EQ(own.GetFiles()->Get(0), a);
    }
    EXPECT_EQ(S(a->GetFileName()), "a");
    EXPECT_EQ(tex->GetFiles()->Get(0), a);
}

TEST(FileManager, ExistenceAndCreatingFolders)
{
    zetest::TempDir dir;
    zetest::WriteFile(dir / "plain.txt", "p");
    EXPECT_TRUE(zeFileManager::FileExists((dir / "plain.txt").c_str()));
    EXPECT_TRUE(zeFileManager::FileExists(Backslashed(dir / "plain.txt").c_str()));
    EXPECT_TRUE(zeFileManager::FileExists(dir.str().c_str()));
    EXPECT_TRUE(zeFileManager::DirectoryExists((dir / "plain.txt").c_str()));
    EXPECT_FALSE(zeFileManager::FileExists((dir / "none").c_str()));
    EXPECT_FALSE(zeFileManager::FileExists(""));
    EXPECT_FALSE(zeFileManager::DirectoryExists((dir / "none").c_str()));

    EXPECT_FALSE(zeFileManager::CreateDirectory((dir / "a/b/c").c_str()));
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(zeFileManager::CreateDirectory((dir / "a").c_str()));
    EXPECT_TRUE(fs::is_directory(dir / "a"));
    EXPECT_TRUE(zeFileManager::CreateDirectory((dir / "a").c_str())); // exists already
    const zeDirectory folder(Backslashed(dir / "a/b").c_str(), nullptr);
    EXPECT_TRUE(zeFileManager::CreateDirectory(folder));
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));
}

TEST(FileManager, CopyFileKeepsAnExistingTarget)
{
    zetest::TempDir dir;
    zetest::WriteFile(dir / "src.txt", "source");
    zetest::WriteFile(dir / "taken.txt", "kept");

    EXPECT_TRUE(zeFileManager::CopyFile((dir / "src.txt").c_str(), (dir / "copy.txt").c_str()));
    EXPECT_EQ(zetest::ReadFile(dir / "copy.txt"), "source");

    const size_t errorsBefore = CountIn(zetest::ReadFile("zelvanerrors.txt"), "Error! ");
    EXPECT_FALSE(zeFileManager::CopyFile((dir / "src.txt").c_str(), (dir / "taken.txt").c_str()));
    EXPECT_EQ(zetest::ReadFile(dir / "taken.txt"), "kept");
    EXPECT_FALSE(zeFileManager::CopyFile((dir / "none.txt").c_str(), (dir / "x.txt").c_str()));
    EXPECT_EQ(CountIn(zetest::ReadFile("zelvanerrors.txt"), "Error! ") - errorsBefore, 2u);
}

TEST(FileManager, CopyDirectory)
{
    zetest::TempDir dir;
    fs::create_directories(dir / "src/sub/deep");
    zetest::WriteFile(dir / "src/one.txt", "1");
    zetest::WriteFile(dir / "src/.hidden", "h");
    zetest::WriteFile(dir / "src/Thumbs.db", "t");
    zetest::WriteFile(dir / "src/sub/two.txt", "2");
    zetest::WriteFile(dir / "src/sub/deep/three.txt", "3");

    // A whole tree into a new folder; nothing is skipped.
    EXPECT_TRUE(zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "dst").c_str()));
    for (const char* name :
         {"one.txt", ".hidden", "Thumbs.db", "sub/two.txt", "sub/deep/three.txt"})
        EXPECT_EQ(zetest::ReadFile(dir / ("dst/" + std::string(name))),
                  zetest::ReadFile(dir / ("src/" + std::string(name))))
            << name;

    // Into an existing folder where one file exists already: the others are
    // copied, the existing one is kept, and the copy reports failure.
    fs::create_directories(dir / "partial/sub");
    zetest::WriteFile(dir / "partial/sub/two.txt", "mine");
    {
        CerrCapture cerr;
        EXPECT_FALSE(
            zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "partial").c_str()));
        EXPECT_NE(
            cerr.Text().find("Destination directory " + (dir / "partial") + " already exists."),
            std::string::npos);
    }
    EXPECT_EQ(zetest::ReadFile(dir / "partial/sub/two.txt"), "mine");
    EXPECT_EQ(zetest::ReadFile(dir / "partial/one.txt"), "1");
    EXPECT_EQ(zetest::ReadFile(dir / "partial/sub/deep/three.txt"), "3");

    // A subfolder that cannot be copied (a file stands at its destination)
    // fails the copy, but every other entry, whatever the listing order, is
    // still copied.
    fs::create_directories(dir / "blocked");
    zetest::WriteFile(dir / "blocked/sub", "a file");
    {
        CerrCapture cerr;
        EXPECT_FALSE(
            zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "blocked").c_str()));
    }
    EXPECT_EQ(zetest::ReadFile(dir / "blocked/sub"), "a file");
    for (const char* name : {"one.txt", ".hidden", "Thumbs.db"})
        EXPECT_EQ(zetest::ReadFile(dir / ("blocked/" + std::string(name))),
                  zetest::ReadFile(dir / ("src/" + std::string(name))))
            << name;

    {
        CerrCapture cerr;
        EXPECT_FALSE(zeFileManager::CopyDirectory((dir / "none").c_str(), (dir / "d2").c_str()));
        EXPECT_EQ(cerr.Text(), "Source directory " + (dir / "none") +
                                   " does not exist or is not a directory.\n");
    }
    EXPECT_FALSE(fs::exists(dir / "d2"));

    // A destination inside the source is refused before anything is made.
    EXPECT_FALSE(
        zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "src/sub/copy").c_str()));
    EXPECT_FALSE(fs::exists(dir / "src/sub/copy"));
    EXPECT_FALSE(zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "src").c_str()));

    // A link back to an ancestor of the source does not make the copy endless.
    fs::create_directory_symlink(dir / "src", dir / "src/sub/loop");
    EXPECT_FALSE(zeFileManager::CopyDirectory((dir / "src").c_str(), (dir / "looped").c_str()));
    EXPECT_EQ(zetest::ReadFile(dir / "looped/sub/deep/three.txt"), "3");
    EXPECT_FALSE(fs::exists(dir / "looped/sub/loop/one.txt"));
}

// A name from a project, a value or a remote request becomes a path with its
// "." and ".." resolved on the text: the kernel applies ".." after following
// a link, so "L/../../x" with L a link to a folder elsewhere would have named
// a file above that folder. A ".." stepping back over a link is refused; the
// link itself serves what lies below it.
TEST(FileManager, NamesAreResolvedOnTheirTextAndNeverClimbBackOverALink)
{
    zetest::TempDir root;
    const fs::path data = root.path() / "data";
    const fs::path media = root.path() / "out/x/y/media"; // three below out
    fs::create_directories(data / "deep/a/b");
    fs::create_directories(data / "real/sub");
    fs::create_directories(media / "sub");
    zetest::WriteFile((data / "a.png").string(), "inside");
    zetest::WriteFile((media / "pic.png").string(), "media");
    zetest::WriteFile((root.path() / "out/secret.png").string(), "secret");
    fs::create_directory_symlink(media, data / "deep/a/b/L");
    fs::create_directory_symlink("real", data / "cur"); // a link inside

    const struct
    {
        const char* name;
        const char* path; // below data; null: refused
    } cases[] = {
        {"a.png", "a.png"},
        {"./real/./sub/../../a.png", "a.png"},
        {"real//sub/..", "real"},
        {"real/sub/../..", ""},
        {"missing/../a.png", "a.png"},
        {"deep/a/b/L/pic.png", "deep/a/b/L/pic.png"},
        {"deep/a/b/L/./sub/../pic.png", "deep/a/b/L/pic.png"},
        {"deep\\a\\b\\L\\sub\\..\\pic.png", "deep/a/b/L/pic.png"},
        {"cur/sub", "cur/sub"},
        {"deep/a/b/L/../../../secret.png", nullptr},
        {"deep/a/b/L/sub/../../../../secret.png", nullptr},
        {"deep\\a\\b\\L\\..\\..\\..\\secret.png", nullptr},
        {"deep/a/b/L/..", nullptr},
        {"cur/../a.png", nullptr}, // even to a folder inside
        {"../data/a.png", nullptr},
        {"real/../../x", nullptr},
        {"/etc/passwd", nullptr},
        {"C:x", nullptr},
    };
    const zeText0 folder = data.string().c_str();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeText0 path("untouched");
        const bool inside = zeFileManager::InsideFolder(folder, c.name, path);
        EXPECT_EQ(inside, c.path != nullptr);
        EXPECT_EQ(S(path), c.path == nullptr ? "untouched"
                           : *c.path == 0    ? data.string() + "/"
                                             : (data / c.path).string());

        // The check of every opener refuses the same names, for the same
        // reason, and hands the same path on.
        zeText0 why;
        zeText0 checked("untouched");
        const zeFileManager::Kind kind = c.path != nullptr && fs::is_directory(S(path))
                                             ? zeFileManager::KIND_FOLDER
                                             : zeFileManager::KIND_FILE;
        const bool accepted = zeFileManager::CheckedPath(folder, c.name, checked, why, kind);
        EXPECT_EQ(accepted, inside);
        EXPECT_EQ(S(checked), inside ? S(path) : "untouched");
        EXPECT_EQ(S(why), inside ? "" : "not inside the data folder");
    }

    // Stored folder names with a leading separator read the same way.
    zeText0 path;
    EXPECT_FALSE(zeFileManager::InsideFolderFromRoot(folder, "\\deep\\a\\b\\L\\..\\..\\..", path));
    ASSERT_TRUE(zeFileManager::InsideFolderFromRoot(folder, "\\deep\\a\\b\\L\\sub\\..", path));
    EXPECT_EQ(S(path), (data / "deep/a/b/L").string());
    std::string content;
    zeText0 why;
    ASSERT_TRUE(zeFileManager::ReadWhole(path + "/pic.png", content, why));
    EXPECT_EQ(content, "media");
}
