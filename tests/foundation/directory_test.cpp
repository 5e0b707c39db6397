// zeDirectory: sorted listing, children, the cursor, Update and link loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/zeDirectory.h"
#include "ze_test_util.h"

namespace fs = std::filesystem;

namespace
{

// The length is taken from the object instead of a terminating zero, and the result is a copy, so
// it stays usable after a temporary zeText0 returned by a getter is gone.
std::string S(const zeText0& t)
{
    return std::string(static_cast<const char*>(t), t.Length());
}

// Names are read by index and not sorted here, so a comparison with the result also checks the
// order of the listing.
std::vector<std::string> Names(zeDirectory& d)
{
    std::vector<std::string> names;
    zeFileArray* files = d.GetFiles();
    for (unsigned int i = 0; i < files->Count(); ++i)
        names.push_back(S(files->Get(static_cast<int>(i))->GetFullName()));
    return names;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t CountIn(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(Directory, SortedListingChildrenAndCursor)
{
    zetest::TempDir dir;
    // The names are written out of order, and two of them differ in case alone, so that both the
    // sorting and the exact-case skip of "Thumbs.db" show in the listing.
    for (const char* name : {"b.png", "A.png", "a.png", "Thumbs.db", "thumbs.db", "x.png", "x.jpg"})
        zetest::WriteFile(dir / name, name);
    fs::create_directories(dir / ".svn/inner");
    fs::create_directories(dir / "img/deeper");
    zetest::WriteFile(dir / "img/i.png", "i");
    zetest::WriteFile(dir / "img/deeper/d.png", "d");

    zeDirectory d(dir.str().c_str(), nullptr);
    EXPECT_EQ(d.Exists(), 1);
    // Seven files were written and six are listed: "Thumbs.db" is left out while "thumbs.db"
    // stays. "A.png" comes before "a.png", and "x.jpg" before "x.png" because j sorts before p.
    EXPECT_EQ(Names(d),
              (std::vector<std::string>{"A.png", "a.png", "b.png", "thumbs.db", "x.jpg", "x.png"}));
    EXPECT_EQ(S(d.GetFiles()->Get(0)->GetCompletePath()), dir / "A.png");

    // One child (img); hidden folders are left out; the whole tree is read.
    ASSERT_EQ(d.HasSubdirs(), 1);
    zeDirectory* img = d.GetSubDirs()->Get(0);
    EXPECT_EQ(S(img->GetDirName()), "img");
    EXPECT_EQ(Names(*img), std::vector<std::string>{"i.png"});
    ASSERT_EQ(img->HasSubdirs(), 1);
    EXPECT_EQ(Names(*img->GetSubDirs()->Get(0)), std::vector<std::string>{"d.png"});

    // The cursor.
    std::vector<std::string> walked;
    // FindNext returns null after the last file, which is what ends this walk.
    for (zeFile* f = d.FindFirst(); f != nullptr; f = d.FindNext())
        walked.push_back(S(f->GetFullName()));
    EXPECT_EQ(walked, Names(d));
    EXPECT_EQ(S(d.FindLast()->GetFullName()), "x.png");
    EXPECT_EQ(S(d.Find(1)->GetFullName()), "a.png");
    // Six files have the indexes 0 to 5, so -1 and 6 are the nearest values outside the range.
    // Neither lookup may move the cursor, or the FindNext after them would not give index 2.
    EXPECT_EQ(d.Find(-1), nullptr);
    EXPECT_EQ(d.Find(6), nullptr);
    EXPECT_EQ(S(d.FindNext()->GetFullName()), "b.png"); // cursor stayed on 1
    // Two names contain "x", "x.jpg" at index 4 and "x.png" at index 5. The first in list order is
    // returned and the cursor moves to it, so the next step gives the other.
    EXPECT_EQ(S(d.Find("x")->GetFullName()), "x.jpg");
    EXPECT_EQ(S(d.FindNext()->GetFullName()), "x.png");
    EXPECT_EQ(d.Find("nothing"), nullptr);
    EXPECT_EQ(d.FindNext(), nullptr);

    // Opening again replaces the listing; Finish releases it.
    EXPECT_EQ(d.Open(dir.str().c_str(), "/*.png"), 1);
    // The count stays six although four names end in ".png": the pattern does not filter the
    // listing. Twelve would mean that the second Open had appended to the first.
    EXPECT_EQ(Names(d).size(), 6u);
    EXPECT_TRUE(d.Finish());
    // GetFiles still returns a list after Finish, an empty one, so it can be asked for its count.
    EXPECT_EQ(d.GetFiles()->Count(), 0u);
    EXPECT_EQ(d.HasSubdirs(), 0);
}

TEST(Directory, MissingFolderAndBackslashPath)
{
    zetest::TempDir dir;
    zeDirectory missing((dir.str() + "/images/").c_str(), nullptr);
    EXPECT_EQ(missing.Exists(), 0);
    EXPECT_EQ(missing.FindFirst(), nullptr);
    EXPECT_EQ(missing.Find("x"), nullptr);
    // The name comes from the text of the path, without its trailing slash, so it is known even
    // for a folder that does not exist.
    EXPECT_EQ(S(missing.GetDirName()), "images");

    // A path written on Windows reaches the same folder; it is kept as written.
    fs::create_directory(dir / "images");
    zetest::WriteFile(dir / "images/p.png", "p");
    std::string windows = dir.str() + "\\images\\";
    zeDirectory d(windows.c_str(), nullptr);
    EXPECT_EQ(S(d.GetCompletePath()), windows);
    EXPECT_EQ(Names(d), std::vector<std::string>{"p.png"});
    // The directory keeps its backslashes, but the path of a file in it is built with "/".
    EXPECT_EQ(S(d.GetFiles()->Get(0)->GetCompletePath()), dir / "images/p.png");
}

TEST(Directory, UpdateAppendsNewFilesOnly)
{
    zetest::TempDir dir;
    fs::create_directories(dir / "frames");
    // This folder has to exist for the file system to resolve "other/.." in the path below.
    fs::create_directories(dir / "other");
    zetest::WriteFile(dir / "frames/b.png", "b");
    zetest::WriteFile(dir / "frames/c.png", "c");

    // A path with ".." in it.
    zeDirectory d((dir.str() + "/other/../frames").c_str(), nullptr);
    ASSERT_EQ(Names(d), (std::vector<std::string>{"b.png", "c.png"}));
    // The log may already hold lines from earlier work, so the test compares counts before and
    // after instead of expecting a total.
    const std::string before = zetest::ReadFile("zelvanlog.txt");
    // Nothing has changed on disk, so neither call may add b.png or c.png a second time, even
    // though the path holds "..".
    d.Update();
    d.Update();
    EXPECT_EQ(Names(d).size(), 2u);

    zetest::WriteFile(dir / "frames/a.png", "a");
    fs::create_directory(dir / "frames/newfolder");
    d.Update();
    d.Update();
    // a.png would sort first but stands last: Update appends and does not sort again, so the
    // indexes of the earlier files stay as they were.
    EXPECT_EQ(Names(d), (std::vector<std::string>{"b.png", "c.png", "a.png"}));
    EXPECT_EQ(d.HasSubdirs(), 0);
    const std::string after = zetest::ReadFile("zelvanlog.txt");
    // Four updates ran between the two readings of the log, and one file was new, so exactly one
    // line is expected.
    EXPECT_EQ(CountIn(after, "zeFileManager::zeDirectory::Update file added:") -
                  CountIn(before, "zeFileManager::zeDirectory::Update file added:"),
              1u);
}

TEST(Directory, FolderLinksAreFollowedButLoopsEnd)
{
    zetest::TempDir dir;
    fs::create_directories(dir / "root/a");
    fs::create_directories(dir / "elsewhere");
    zetest::WriteFile(dir / "root/a/f.txt", "f");
    zetest::WriteFile(dir / "elsewhere/e.txt", "e");
    fs::create_directory_symlink(dir / "root", dir / "root/a/up");   // back to an ancestor
    fs::create_directory_symlink(dir / "root/a", dir / "root/a/me"); // to itself
    // This target lies outside root and is no ancestor of the link, so it is read like an ordinary
    // child.
    fs::create_directory_symlink(dir / "elsewhere", dir / "root/ext");

    zeDirectory d((dir / "root").c_str(), nullptr);
    ASSERT_EQ(d.HasSubdirs(), 2); // a and ext
    std::vector<std::string> children;
    for (unsigned int i = 0; i < d.GetSubDirs()->Count(); ++i)
        children.push_back(S(d.GetSubDirs()->Get(static_cast<int>(i))->GetDirName()));
    // The order of the children is not part of what is checked, so they are sorted before the
    // comparison.
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{"a", "ext"}));
    for (unsigned int i = 0; i < d.GetSubDirs()->Count(); ++i)
    {
        zeDirectory* child = d.GetSubDirs()->Get(static_cast<int>(i));
        // Folder a holds the links "up" and "me", and both are dropped because they lead back into
        // the chain being read. What remains is f.txt in a and e.txt in ext, one file each.
        EXPECT_EQ(child->HasSubdirs(), 0);
        EXPECT_EQ(Names(*child).size(), 1u);
    }
}
