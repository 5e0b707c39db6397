/*
 * Reads a folder tree from disk into memory and hands out its files through a cursor. Opening
 * drops the old listing, walks the folder once and builds the child of an accepted subfolder on
 * the spot, so the whole tree is read before the call returns; the file paths are then sorted and
 * turned into file objects. The exists flag gates the lookups: while it is 0 they return null,
 * even if the list still holds files. Finish, the destructor and a new listing share one release
 * step.
 */
#include "foundation/zeDirectory.h"

#include <algorithm>
#include <vector>

#include <boost/filesystem.hpp>

#include "foundation/zeFileManager.h"
#include "foundation/zePathUtil.h"

namespace fs = boost::filesystem;
using zepath::FsPath;
using zepath::Pieces;
using zepath::ToStd;

zeDirectory::zeDirectory()
    : m_Type(ZE_FILE_LOCAL), m_Status(0), m_Cursor(0), m_Exists(0), m_Remote(0),
      m_pFileManager(nullptr)
{
    m_Files.Init(0, nullptr);
    m_SubDirs.Init(0, nullptr);
    m_OwnFiles.Init(0, nullptr);
}

zeDirectory::zeDirectory(zeText0 path, zeFileManager* manager) : zeDirectory()
{
    // Set before Open, because the listing already asks the manager for its file objects.
    m_pFileManager = manager;
    m_CompletePath = path;
    Open(path, "/*.*");
}

zeDirectory::~zeDirectory()
{
    Release();
}

zeDirectory* zeDirectory::MakeChild(const std::string& path, const std::set<std::string>& ancestors)
{
    zeDirectory* child = new zeDirectory();
    child->m_CompletePath = path.c_str();
    child->OpenListing(child->m_CompletePath, ancestors);
    return child;
}

bool zeDirectory::Init()
{
    return true;
}

// Lists nothing. Files already in the list keep their owner, since m_OwnFiles records them; the
// manager serves the next Open or Update.
bool zeDirectory::Init(zeFileManager* manager)
{
    m_pFileManager = manager;
    m_Cursor = 0;
    return true;
}

bool zeDirectory::Finish()
{
    Release();
    return true;
}

void zeDirectory::Release()
{
    for (unsigned int i = 0; i < m_SubDirs.Count(); ++i)
        delete m_SubDirs.Get(static_cast<int>(i));
    m_SubDirs.Empty();
    for (unsigned int i = 0; i < m_OwnFiles.Count(); ++i)
        delete m_OwnFiles.Get(static_cast<int>(i));
    m_OwnFiles.Empty();
    // Only the pointers go: the objects were deleted through m_OwnFiles just above or belong to
    // the manager.
    m_Files.Empty();
}

int zeDirectory::Open(zeText0 path, zeText0 /*pattern*/)
{
    return OpenListing(path, std::set<std::string>());
}

int zeDirectory::OpenListing(zeText0 path, const std::set<std::string>& ancestors)
{
    m_CompletePath = path;
    const std::string text = ToStd(path);
    const std::vector<std::string> pieces = Pieces(text);
    m_FolderNames.Empty();
    for (const std::string& piece : pieces)
        m_FolderNames.Add(zeText0(piece.c_str()));
    m_DirName = pieces.empty() ? path : zeText0(pieces.back().c_str());

    Release();
    m_Exists = 0;

    const fs::path folder = FsPath(path);
    boost::system::error_code ec;
    // The old listing is gone by now, so a missing folder leaves an empty one. A path that names a
    // plain file gets past this test: the iterator then fails, the error is logged and the flag
    // stays 1.
    if (!fs::exists(folder, ec) || ec)
        return m_Exists;
    m_Exists = 1;

    // The folders above and this one, by canonical path: a link back to one of
    // them would list the same tree again and again.
    std::set<std::string> seen = ancestors;
    const fs::path self = fs::canonical(folder, ec);
    if (!ec)
        seen.insert(self.string());

    std::vector<std::string> collected;
    fs::directory_iterator it(folder, ec);
    const fs::directory_iterator end;
    while (!ec && it != end)
    {
        const std::string name = it->path().filename().string();
        const std::string entryPath = (folder / name).string();
        boost::system::error_code entryEc;
        if (fs::is_directory(it->path(), entryEc))
        {
            if (name[0] != '.')
            {
                const fs::path target = fs::canonical(it->path(), entryEc);
                // Listing /a with a link /a/b/up to /a: in /a/b the set holds /a and /a/b, the
                // link resolves to /a and is left out. Siblings are not in the set, so two links
                // to one outside folder are both listed.
                if (!entryEc && seen.count(target.string()) != 0)
                    ZEDebug2->Log(zeText0("zeDirectory::Open > folder link loop left out: ") +
                                  entryPath.c_str());
                else
                    m_SubDirs.Add(MakeChild(entryPath, seen));
            }
        }
        else if (name != "Thumbs.db")
            collected.push_back(entryPath);
        it.increment(ec);
    }
    // A failed step ends the loop; the entries found before it are still listed.
    if (ec)
        ZEDebug2->Error(zeText0("zeDirectory::Open > ") + path + ": " + ec.message().c_str());

    // The file system gives no fixed order. The sort compares characters, so "10.png" comes before
    // "2.png"; subfolders stay in the order they were found.
    std::sort(collected.begin(), collected.end());
    for (const std::string& entry : collected)
    {
        zeFile* file = ObtainFile(entry);
        if (file != nullptr)
            m_Files.Add(file);
    }
    return m_Exists;
}

zeFile* zeDirectory::ObtainFile(const std::string& path)
{
    if (m_pFileManager != nullptr)
        return m_pFileManager->GetFile(zeText0(path.c_str()));
    zeFile* file = new zeFile(zeText0(path.c_str()));
    m_OwnFiles.Add(file);
    return file;
}

void zeDirectory::Update()
{
    const fs::path folder = FsPath(m_CompletePath);
    boost::system::error_code ec;
    if (!fs::exists(folder, ec) || ec)
        return;
    m_Exists = 1;

    fs::directory_iterator it(folder, ec);
    const fs::directory_iterator end;
    while (!ec && it != end)
    {
        const std::string name = it->path().filename().string();
        boost::system::error_code entryEc;
        if (!fs::is_directory(it->path(), entryEc) && name != "Thumbs.db")
        {
            const std::string entryPath = (folder / name).string();
            // Built through a temporary zeFile so that both sides of the comparison have the form
            // that class gives a path.
            const zeText0 key = zeFile(zeText0(entryPath.c_str())).GetCompletePath();
            bool listed = false;
            for (unsigned int i = 0; i < m_Files.Count() && !listed; ++i)
            {
                const zeFile* held = m_Files.Get(static_cast<int>(i));
                listed = held != nullptr && held->GetCompletePath() == key;
            }
            if (!listed)
            {
                zeFile* file = ObtainFile(entryPath);
                if (file != nullptr)
                {
                    ZEDebug2->Message(zeText0("zeFileManager::zeDirectory::Update file added:") +
                                      entryPath.c_str());
                    // Added unsorted at the end, so the indexes and the cursor stay valid: with a
                    // and c listed, a new b gives a, c, b.
                    m_Files.Add(file);
                }
            }
        }
        it.increment(ec);
    }
    if (ec)
        ZEDebug2->Error(zeText0("zeDirectory::Update > ") + m_CompletePath + ": " +
                        ec.message().c_str());
}

int zeDirectory::Exists()
{
    boost::system::error_code ec;
    const bool found = fs::exists(FsPath(m_CompletePath), ec);
    m_Exists = (found && !ec) ? 1 : 0;
    return m_Exists;
}

zeFile* zeDirectory::FindFirst()
{
    if (m_Exists == 0 || m_Files.Count() == 0)
        return nullptr;
    m_Cursor = 0;
    return m_Files.Get(0);
}

zeFile* zeDirectory::FindNext()
{
    if (m_Exists == 0 || m_Files.Count() == 0)
        return nullptr;
    // At the last file the cursor stays put, so further calls keep returning null.
    if (m_Cursor + 1 >= static_cast<int>(m_Files.Count()))
        return nullptr;
    ++m_Cursor;
    return m_Files.Get(m_Cursor);
}

zeFile* zeDirectory::FindLast()
{
    if (m_Exists == 0 || m_Files.Count() == 0)
        return nullptr;
    m_Cursor = static_cast<int>(m_Files.Count()) - 1;
    return m_Files.Get(m_Cursor);
}

zeFile* zeDirectory::Find(int i)
{
    if (m_Exists == 0 || i < 0 || i >= static_cast<int>(m_Files.Count()))
        return nullptr;
    m_Cursor = i;
    return m_Files.Get(i);
}

zeFile* zeDirectory::Find(zeText0 name)
{
    if (m_Exists == 0)
        return nullptr;
    // The cursor itself is the loop counter: after a hit FindNext goes on from that file, after a
    // miss it stands past the end and FindNext returns null.
    for (m_Cursor = 0; m_Cursor < static_cast<int>(m_Files.Count()); ++m_Cursor)
    {
        zeFile* file = m_Files.Get(m_Cursor);
        if (file != nullptr && file->GetFileName() == name)
            return file;
    }
    return nullptr;
}
