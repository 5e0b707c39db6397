#include "foundation/zeFileManager.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "foundation/zeDescriptor.h"
#include "foundation/zePathUtil.h"

namespace fs = boost::filesystem;
using zepath::FsPath;
using zepath::ToStd;

namespace
{

// What is at p; a missing file (or a missing folder on the way to it) is no
// error.
fs::file_status StatusOf(const fs::path& p, boost::system::error_code& ec)
{
    const fs::file_status status = fs::status(p, ec);
    if (status.type() == fs::file_not_found)
        ec.clear();
    return status;
}

// Whether inner is outer itself or lies below it, both canonical.
bool IsWithin(const std::string& inner, const std::string& outer)
{
    if (inner == outer)
        return true;
    const std::string prefix = !outer.empty() && outer.back() == '/' ? outer : outer + "/";
    return inner.compare(0, prefix.size(), prefix) == 0;
}

// Copies the tree at source into destination. ancestors holds the canonical
// paths of the source folders being copied above this one, so that a link back
// to one of them cannot make the copy endless.
bool CopyTree(const fs::path& source, const fs::path& destination,
              const std::set<std::string>& ancestors)
{
    boost::system::error_code ec;

    const bool sourceIsDir = fs::is_directory(StatusOf(source, ec));
    if (ec)
    {
        std::cerr << ec.message() << std::endl;
        return false;
    }
    if (!sourceIsDir)
    {
        std::cerr << "Source directory " << source.string()
                  << " does not exist or is not a directory." << std::endl;
        return false;
    }

    const fs::path sourceCanonical = fs::canonical(source, ec);
    if (ec)
    {
        std::cerr << ec.message() << std::endl;
        return false;
    }
    const fs::path destinationCanonical = fs::weakly_canonical(destination, ec);
    if (ec)
    {
        std::cerr << ec.message() << std::endl;
        return false;
    }
    if (IsWithin(destinationCanonical.string(), sourceCanonical.string()))
    {
        std::cerr << "Destination directory " << destination.string()
                  << " lies inside source directory " << source.string() << "." << std::endl;
        return false;
    }

    const bool destinationExists = fs::exists(StatusOf(destination, ec));
    if (ec)
    {
        std::cerr << ec.message() << std::endl;
        return false;
    }
    if (destinationExists)
        std::cerr << "Destination directory " << destination.string() << " already exists."
                  << std::endl;
    else
    {
        const bool created = fs::create_directory(destination, ec);
        if (ec)
        {
            std::cerr << ec.message() << std::endl;
            return false;
        }
        if (!created)
        {
            std::cerr << "Unable to create destination directory" << destination.string()
                      << std::endl;
            return false;
        }
    }

    std::set<std::string> seen = ancestors;
    seen.insert(sourceCanonical.string());

    bool complete = true;
    fs::directory_iterator it(source, ec);
    const fs::directory_iterator end;
    while (!ec && it != end)
    {
        const fs::path entry = it->path();
        const fs::path target = destination / entry.filename();
        boost::system::error_code entryEc;
        if (fs::is_directory(entry, entryEc))
        {
            const fs::path entryCanonical = fs::canonical(entry, entryEc);
            if (!entryEc && seen.count(entryCanonical.string()) != 0)
            {
                std::cerr << "Folder link loop left out: " << entry.string() << std::endl;
                complete = false;
            }
            else if (!CopyTree(entry, target, seen))
                complete = false; // the other entries are copied all the same
        }
        else
        {
            fs::copy_file(entry, target, entryEc); // an existing target is kept
            if (entryEc)
            {
                std::cerr << entryEc.message() << ": " << entry.string() << std::endl;
                complete = false;
            }
        }
        it.increment(ec);
    }
    if (ec)
    {
        std::cerr << ec.message() << ": " << source.string() << std::endl;
        return false;
    }
    return complete;
}

} // namespace

zeFileManager::zeFileManager()
{
    SetResourceType(ZE_RESOURCE_FILE);
    SetName("filemanager");
    SetLabelName("filemanager");
    m_Files.Init(0, nullptr);
    m_Directories.Init(0, nullptr);
}

zeFileManager::~zeFileManager()
{
    for (unsigned int i = 0; i < m_Directories.Count(); ++i)
        delete m_Directories.Get(static_cast<int>(i));
    m_Directories.Empty();
    for (unsigned int i = 0; i < m_Files.Count(); ++i)
        delete m_Files.Get(static_cast<int>(i));
    m_Files.Empty();
}

bool zeFileManager::Init()
{
    return true;
}

bool zeFileManager::Finish()
{
    return true;
}

bool zeFileManager::Load(zeText0 path, unsigned int wait)
{
    const zeText0 key = zeFile(path).GetCompletePath();
    for (unsigned int i = 0; i < m_Files.Count(); ++i)
    {
        const zeFile* held = m_Files.Get(static_cast<int>(i));
        if (held != nullptr && held->GetCompletePath() == key)
            return true;
    }

    zeFile* file = new zeFile(key);
    if (file->GetType() == ZE_FILE_LOCAL && file->Exists() == 0)
    {
        delete file;
        return false;
    }
    if (wait != 0 && file->IsRemote())
    {
        while (file->GetStatus() != 0)
            file->Update();
    }
    m_Files.Add(file);
    return true;
}

zeFile* zeFileManager::GetFile(zeText0 path)
{
    const zeText0 key = zeFile(path).GetCompletePath();
    if (!Load(key, 0))
        return nullptr;
    for (unsigned int i = 0; i < m_Files.Count(); ++i)
    {
        zeFile* held = m_Files.Get(static_cast<int>(i));
        if (held != nullptr && held->GetCompletePath() == key)
            return held;
    }
    return nullptr;
}

bool zeFileManager::Open(zeText0 path, unsigned int wait)
{
    for (unsigned int i = 0; i < m_Directories.Count(); ++i)
    {
        const zeDirectory* held = m_Directories.Get(static_cast<int>(i));
        if (held != nullptr && held->GetCompletePath() == path)
            return true;
    }

    zeDirectory* directory = new zeDirectory(path, this);
    if (!directory->IsRemote() && directory->Exists() == 0)
    {
        delete directory;
        return false;
    }
    if (wait != 0 && directory->IsRemote())
    {
        while (directory->GetStatus() != 0)
            directory->Update();
    }
    m_Directories.Add(directory);
    return true;
}

zeDirectory* zeFileManager::GetDirectory(zeText0 path)
{
    if (!Open(path, 0))
        return nullptr;
    for (unsigned int i = 0; i < m_Directories.Count(); ++i)
    {
        zeDirectory* held = m_Directories.Get(static_cast<int>(i));
        if (held != nullptr && held->GetCompletePath() == path)
            return held;
    }
    return nullptr;
}

zeText0 zeFileManager::GetExePath()
{
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return zeText0();
    buffer[length] = '\0';
    return zeFile(zeText0(buffer)).GetCompletePath();
}

zeText0 zeFileManager::GetWorkPath()
{
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return zeText0();
    return zeText0(buffer);
}

bool zeFileManager::CreateDirectory(const zeText0& path)
{
    const fs::path folder = FsPath(path);
    boost::system::error_code ec;
    fs::create_directory(folder, ec);
    ec.clear();
    const bool exists = fs::exists(folder, ec);
    return exists && !ec;
}

bool zeFileManager::CreateDirectory(const zeDirectory& directory)
{
    return CreateDirectory(directory.GetCompletePath());
}

bool zeFileManager::FileExists(zeText0 path)
{
    return zeFile(path).Exists() == 1;
}

bool zeFileManager::DirectoryExists(zeText0 path)
{
    boost::system::error_code ec;
    const bool exists = fs::exists(FsPath(path), ec);
    return exists && !ec;
}

bool zeFileManager::CopyFile(zeText0 source, zeText0 destination)
{
    boost::system::error_code ec;
    fs::copy_file(FsPath(source), FsPath(destination), ec); // an existing target is kept
    if (ec)
    {
        ZEDebug2->Error(zeText0("zeFileManager::CopyFile > ") + source + " to " + destination +
                        ": " + ec.message().c_str());
        return false;
    }
    return true;
}

bool zeFileManager::CopyDirectory(const zeText0& source, const zeText0& destination)
{
    return CopyTree(FsPath(source), FsPath(destination), std::set<std::string>());
}

// ---- Names inside a folder ----------------------------------------------------------

bool zeFileManager::InsideFolder(const zeText0& folder, const zeText0& name, zeText0& path)
{
    const std::string relative = ToStd(name);
    if (relative.empty())
        return false;
    // Absolute: "/...", "\..." or a drive such as "C:...".
    if (relative[0] == '/' || relative[0] == '\\' ||
        (relative.size() > 1 && std::isalpha(static_cast<unsigned char>(relative[0])) != 0 &&
         relative[1] == ':'))
        return false;
    std::string joined = ToStd(folder);
    std::replace(joined.begin(), joined.end(), '\\', '/');
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    // The name's "." and ".." are resolved here, on its text, and the path
    // handed on has none left: the kernel applies a ".." after following a
    // link, so that "L/../x", with L a link to a folder elsewhere, would
    // name a file beside that folder, outside this one. A ".." that steps
    // back over a link is refused, as the kernel would have left the folder
    // with it; one over a real folder (or over nothing yet) means the same
    // in both readings. A link is followed for what lies below it.
    std::string kept;
    std::vector<size_t> starts; // the length of kept before each of its pieces
    for (const std::string& piece : zepath::Pieces(relative))
    {
        if (piece == ".")
            continue;
        if (piece != "..")
        {
            starts.push_back(kept.size());
            kept += kept.empty() ? piece : "/" + piece;
            continue;
        }
        if (starts.empty())
            return false;
        struct stat info;
        if (lstat((joined + kept).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return false;
        kept.resize(starts.back());
        starts.pop_back();
    }
    if (kept.empty())
        path = joined.empty() ? zeText0(".") : zeText0(joined.c_str());
    else
        path = (joined + kept).c_str();
    return true;
}

bool zeFileManager::InsideFolderFromRoot(const zeText0& folder, const zeText0& name, zeText0& path)
{
    const std::string text = ToStd(name);
    const size_t start = text.find_first_not_of("/\\");
    if (start == std::string::npos)
        return false;
    return InsideFolder(folder, text.substr(start).c_str(), path);
}

// ---- Files that names from outside stand for ------------------------------------------

zeText0 zeFileManager::KindRefusal(const zeText0& path, Kind kind)
{
    std::string p = ToStd(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    struct stat info;
    if (p.empty() || stat(p.c_str(), &info) != 0)
        return zeText0();
    if (kind == KIND_FOLDER)
        return S_ISDIR(info.st_mode) ? zeText0() : zeText0("not a folder");
    return S_ISREG(info.st_mode) ? zeText0() : zeText0("not a regular file");
}

bool zeFileManager::CheckedPath(const zeText0& folder, const zeText0& name, zeText0& path,
                                zeText0& why, Kind kind, Root root)
{
    zeText0 checked;
    const bool inside = root != ROOT_REFUSED ? InsideFolderFromRoot(folder, name, checked)
                                             : InsideFolder(folder, name, checked);
    if (!inside)
    {
        why = "not inside the data folder";
        return false;
    }
    // A file named with a leading separator is a file of the folder as
    // stored files write it ("\\textures\\a.png"); when the folder holds no
    // such file, the name is an absolute one ("/home/me/a.png") and refused.
    const char* text = name;
    if (root == ROOT_IF_HELD && (text[0] == '/' || text[0] == '\\') && !DirectoryExists(checked))
    {
        why = "not inside the data folder";
        return false;
    }
    why = KindRefusal(checked, kind);
    if (why.Length() > 0)
        return false;
    path = checked;
    return true;
}

int zeFileManager::OpenForReading(const zeText0& path, zeText0& why)
{
    std::string p = ToStd(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    const int fd = zeOpenKept(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        why = errno == ENOENT || errno == ENOTDIR
                  ? zeText0("missing")
                  : zeText0("unreadable (") + std::strerror(errno) + ")";
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        why = "not a regular file";
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    why = zeText0();
    return fd;
}

bool zeFileManager::ReadWhole(const zeText0& path, std::string& content, zeText0& why)
{
    const int fd = OpenForReading(path, why);
    if (fd < 0)
        return false;
    content.clear();
    // Room for the whole file at once: growing by steps would hold the text
    // twice over for a while.
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n > 0)
            content.append(buffer, static_cast<size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR)
        {
            why = zeText0("unreadable (") + std::strerror(errno) + ")";
            ok = false;
            break;
        }
    }
    close(fd);
    return ok;
}
