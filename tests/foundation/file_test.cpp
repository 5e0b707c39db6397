// zeFile: taking paths apart, the normalised complete path, existence and size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/zeFile.h"
#include "ze_test_util.h"

namespace
{

// Copies the text by its stored length, so the result does not depend on the zeText0 it came from,
// which is often a temporary here.
std::string S(const zeText0& t)
{
    return std::string(static_cast<const char*>(t), t.Length());
}

// The string is taken by value, so the caller's path keeps its slashes.
std::string Backslashed(std::string s)
{
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

// Counts the error marks in the whole log file, which may hold some from earlier tests. Callers
// therefore take a count first and compare it with a second one at the end.
size_t ErrorLines()
{
    const std::string text = zetest::ReadFile("zelvanerrors.txt");
    size_t n = 0;
    for (size_t p = text.find("Error! "); p != std::string::npos; p = text.find("Error! ", p + 1))
        ++n;
    return n;
}

} // namespace

TEST(File, PathTable)
{
    // One row gives an input and what each getter must return for it. For local rows, path,
    // fileName and extension joined together give complete, as "a/", "b" and ".txt" give
    // "a/b.txt".
    struct Case
    {
        const char* input;
        const char* path;
        const char* fileName;
        const char* extension;
        const char* complete;
        // The first piece of the path as written, not only a drive letter: "./a/b.txt" gives "."
        // although the complete path drops it, and "/usr/share/x" gives "usr".
        const char* drive;
        // The last folder in path: "/usr/share/" gives "share". It is empty when path names no
        // folder, as for "x.png" or "/".
        const char* folderName;
        const char* protocol;
        zeFileType type;
    };
    const Case cases[] = {
        {"../../data/x.cfg", "../../data/", "x", ".cfg", "../../data/x.cfg", "..", "data",
         "file:///", ZE_FILE_LOCAL},
        {"C:\\data\\img.png", "C:/data/", "img", ".png", "C:/data/img.png", "C:", "data",
         "file:///", ZE_FILE_LOCAL},
        {"C:/data//x.png", "C:/data/", "x", ".png", "C:/data/x.png", "C:", "data", "file:///",
         ZE_FILE_LOCAL},
        {"./a/b.txt", "a/", "b", ".txt", "a/b.txt", ".", "a", "file:///", ZE_FILE_LOCAL},
        {"/usr/share/x", "/usr/share/", "x", "", "/usr/share/x", "usr", "share", "file:///",
         ZE_FILE_LOCAL},
        {"\\tmp\\dir\\y.tar.gz", "/tmp/dir/", "y.tar", ".gz", "/tmp/dir/y.tar.gz", "tmp", "dir",
         "file:///", ZE_FILE_LOCAL},
        {"//srv//clip.final.mp4", "/srv/", "clip.final", ".mp4", "/srv/clip.final.mp4", "srv",
         "srv", "file:///", ZE_FILE_LOCAL},
        {".hidden", "", "", ".hidden", ".hidden", ".hidden", "", "file:///", ZE_FILE_LOCAL},
        {"README", "", "README", "", "README", "README", "", "file:///", ZE_FILE_LOCAL},
        {"data/", "", "data", "", "data", "data", "", "file:///", ZE_FILE_LOCAL},
        {"a/..", "a/", "..", "", "a/..", "a", "a", "file:///", ZE_FILE_LOCAL},
        {"a/.", "a/", ".", "", "a/.", "a", "a", "file:///", ZE_FILE_LOCAL},
        {"x.png", "", "x", ".png", "x.png", "x.png", "", "file:///", ZE_FILE_LOCAL},
        {"/", "/", "", "", "/", "", "", "file:///", ZE_FILE_LOCAL},
        {"", "", "", "", "", "", "", "file:///", ZE_FILE_LOCAL},
        {"Http://h/x", "Http:/h/", "x", "", "Http:/h/x", "Http:", "h", "file:///", ZE_FILE_LOCAL},
        // URLs keep their text; on a new object the parts stay empty.
        {"http://host/a.png", "", "", "", "http://host/a.png", "", "", "http://", ZE_FILE_HTTP},
        {"HTTP://host/a.png", "", "", "", "HTTP://host/a.png", "", "", "http://", ZE_FILE_HTTP},
        {"HTTPS://host/b", "", "", "", "HTTPS://host/b", "", "", "https://", ZE_FILE_HTTPS},
        {"https://", "", "", "", "https://", "", "", "https://", ZE_FILE_HTTPS},
        {"ftp://h/c.txt", "", "", "", "ftp://h/c.txt", "", "", "ftp://", ZE_FILE_FTP},
    };
    const size_t errorsBefore = ErrorLines();
    for (const Case& c : cases)
    {
        // Adds the input to the message of a failed check, which otherwise would not tell the row.
        SCOPED_TRACE(c.input);
        zeFile f(c.input);
        EXPECT_EQ(S(f.GetPath()), c.path);
        EXPECT_EQ(S(f.GetFileName()), c.fileName);
        EXPECT_EQ(S(f.GetExtension()), c.extension);
        // The full name is the file name and extension joined, so the table needs no column for
        // it.
        EXPECT_EQ(S(f.GetFullName()), std::string(c.fileName) + c.extension);
        EXPECT_EQ(S(f.GetCompletePath()), c.complete);
        EXPECT_EQ(S(f.GetDrive()), c.drive);
        EXPECT_EQ(S(f.GetFolderName()), c.folderName);
        EXPECT_EQ(S(f.GetProtocol()), c.protocol);
        EXPECT_EQ(f.GetType(), c.type);
        EXPECT_EQ(f.IsRemote(), c.type == ZE_FILE_LOCAL ? 0 : 1);
        EXPECT_EQ(f.GetStatus(), 0);
        EXPECT_EQ(f.GetData(), nullptr);
        // URLs keep their text unnormalised, so the checks on rewritten separators apply to local
        // rows alone.
        if (c.type == ZE_FILE_LOCAL)
        {
            // The complete path is a fixed point, and "\" names the same file.
            EXPECT_EQ(S(zeFile(f.GetCompletePath()).GetCompletePath()), c.complete);
            // The temporary string lives until the end of this whole statement, so the pointer
            // from c_str() stays valid while the path is read back.
            EXPECT_EQ(S(zeFile(Backslashed(c.input).c_str()).GetCompletePath()), c.complete);
            // A local file never has a transfer pool.
            EXPECT_FALSE(f.Init());
            // Finish succeeds even though Init has just returned false.
            EXPECT_TRUE(f.Finish());
        }
    }
    // Missing files are no errors.
    EXPECT_EQ(ErrorLines(), errorsBefore);
}

TEST(File, ReusedObjectTakesTheNewPathWhole)
{
    // The object starts with every part filled, so a part that the empty path failed to clear
    // would show up below.
    zeFile f("dir/x.png");
    f.SetCompletePath("");
    EXPECT_EQ(S(f.GetCompletePath()), "");
    EXPECT_EQ(S(f.GetFileName()), "");
    EXPECT_EQ(S(f.GetDrive()), "");
    f.SetCompletePath("/");
    EXPECT_EQ(S(f.GetCompletePath()), "/");
}

TEST(File, ExistenceSizeAndAbsolutePath)
{
    const size_t errorsBefore = ErrorLines();
    zetest::TempDir dir;
    // Stops the test without a folder, since a path such as dir.str() + "/./sub" would then start
    // at the root of the file system.
    ASSERT_FALSE(dir.str().empty());
    zetest::WriteFile(dir / "five.bin", "12345");
    // The path with "sub//.." below can be followed by the file system only if this folder exists.
    std::filesystem::create_directory(dir / "sub");

    zeFile file((dir / "five.bin").c_str());
    EXPECT_EQ(file.Exists(), 1);
    EXPECT_EQ(file.GetSize(), 5u);
    EXPECT_EQ(S(file.GetCompletePath()), dir / "five.bin");

    // Written with "\", doubled separators and "." pieces: the same file.
    zeFile same(Backslashed(dir.str() + "/./sub//../five.bin").c_str());
    EXPECT_EQ(same.Exists(), 1);
    EXPECT_EQ(same.GetSize(), 5u);
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // with canonical as well.
    EXPECT_EQ(S(same.GetAbsolutePath()), std::filesystem::canonical(dir / "five.bin").string());

    zeFile folder((dir / "sub").c_str());
    // Exists is also 1 for a folder, so it does not promise a regular file; the size of a folder
    // is given as 0.
    EXPECT_EQ(folder.Exists(), 1);
    EXPECT_EQ(folder.GetSize(), 0u);

    zeFile missing((dir / "missing.txt").c_str());
    EXPECT_EQ(missing.Exists(), 0);
    EXPECT_EQ(missing.GetSize(), 0u);
    // A missing file keeps the path it was given. The expected value is built by hand because
    // std::filesystem::canonical throws for a path that does not exist.
    EXPECT_EQ(S(missing.GetAbsolutePath()), dir / "missing.txt");
    // Here a regular file stands where a folder is needed. The system reports this differently
    // from a missing name, yet it must also count as absent and, by the next check, log no error.
    EXPECT_EQ(zeFile((dir / "five.bin/below").c_str()).Exists(), 0);
    EXPECT_EQ(ErrorLines(), errorsBefore);

    // The flag follows the file system when asked again.
    zetest::WriteFile(dir / "missing.txt", "x");
    // The object was made while the file was absent, so this passes only if Exists looks at the
    // disk again instead of returning its earlier answer.
    EXPECT_EQ(missing.Exists(), 1);

    // Copies carry every part.
    zeFile copy(file);
    // Assignment goes to an object made without a path, so what it returns below must have come
    // from file.
    zeFile assigned;
    assigned = file;
    EXPECT_EQ(S(copy.GetCompletePath()), S(file.GetCompletePath()));
    EXPECT_EQ(S(assigned.GetExtension()), ".bin");
    EXPECT_EQ(assigned.GetSize(), 5u);
}
