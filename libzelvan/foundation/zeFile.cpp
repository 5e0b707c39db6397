/*
 * Splits a path or URL into its parts and keeps them with a cached existence flag and size.
 * SetCompletePath drives the work: a recognised URL is only marked remote, while a local path is
 * split, rebuilt with forward slashes and then looked up through Exists. GetAbsolutePath relies on
 * the flag left by the last lookup, so a caller that needs fresh state calls Exists first. The
 * transfer pool pointer stays outside copying and is never freed here.
 */
#include "foundation/zeFile.h"

#include <cstring>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "foundation/zePathUtil.h"

namespace fs = boost::filesystem;
using zepath::ToStd;

namespace
{

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

zeFile::zeFile()
    : m_Type(ZE_FILE_LOCAL), m_Status(0), m_Date(0), m_Size(0), m_Exists(0), m_Remote(0),
      m_pBucketsPool(nullptr), m_pData(nullptr)
{
}

// Delegating first gives status, date and data defined values, which SetCompletePath does not set.
zeFile::zeFile(zeText0 path) : zeFile()
{
    SetCompletePath(path);
}

zeFile::zeFile(const zeFile& other) : zeAbstract(other), m_pBucketsPool(nullptr)
{
    CopyFields(other);
}

zeFile::~zeFile()
{
    // Inside a destructor this call resolves to zeFile's own Finish, even for a derived object.
    Finish();
}

// The target keeps its own pool pointer, because CopyFields leaves that member alone.
zeFile& zeFile::operator=(const zeFile& other)
{
    if (this != &other)
    {
        zeAbstract::operator=(other);
        CopyFields(other);
    }
    return *this;
}

void zeFile::CopyFields(const zeFile& other)
{
    m_Type = other.m_Type;
    m_Status = other.m_Status;
    m_Date = other.m_Date;
    m_Size = other.m_Size;
    m_CompletePath = other.m_CompletePath;
    m_Drive = other.m_Drive;
    m_Path = other.m_Path;
    m_FileName = other.m_FileName;
    m_Extension = other.m_Extension;
    m_Protocol = other.m_Protocol;
    m_Exists = other.m_Exists;
    m_Remote = other.m_Remote;
    // Only the pointer is copied, so both objects then refer to the same data; the destructor does
    // not free it.
    m_pData = other.m_pData;
    m_FolderNames = other.m_FolderNames;
}

bool zeFile::Init()
{
    // The pool of a remote file is made by the media code, which owns its type;
    // a local file never has one.
    return m_pBucketsPool != nullptr;
}

// Only reports the state; it releases nothing.
bool zeFile::Finish()
{
    return m_pBucketsPool == nullptr;
}

void zeFile::SetCompletePath(zeText0 path)
{
    const std::string text = ToStd(path);
    m_CompletePath = path;

    struct Scheme
    {
        const char* lower;
        const char* upper;
        zeFileType type;
    };
    static const Scheme schemes[] = {{"http://", "HTTP://", ZE_FILE_HTTP},
                                     {"https://", "HTTPS://", ZE_FILE_HTTPS},
                                     {"ftp://", "FTP://", ZE_FILE_FTP}};
    for (const Scheme& scheme : schemes)
    {
        // Only the all-lower and all-upper spellings match; any other text is treated as a local
        // path.
        if (StartsWith(text, scheme.lower) || StartsWith(text, scheme.upper))
        {
            m_Protocol = scheme.lower;
            m_Type = scheme.type;
            m_Remote = 1;
            // No lookup is made for a URL, and a zero flag makes GetAbsolutePath return the text
            // as given.
            m_Exists = 0;
            return;
        }
    }

    m_Protocol = "file:///";

    // The final name is what follows the last separator; its extension runs from
    // its last "." to its end.
    const size_t lastSep = text.find_last_of("/\\");
    const std::string finalName = lastSep == std::string::npos ? text : text.substr(lastSep + 1);
    std::string extension;
    if (!finalName.empty() && finalName != "." && finalName != "..")
    {
        // "a.tar.gz" gives ".gz" and leaves "a.tar" as the name; ".profile" is all extension, with
        // an empty name.
        const size_t dot = finalName.rfind('.');
        if (dot != std::string::npos)
            extension = finalName.substr(dot);
    }
    m_Extension = extension.c_str();

    const std::vector<std::string> pieces = zepath::Pieces(text);

    // Without this, a second call on the same object would append to the earlier folders.
    m_FolderNames.Empty();
    std::string folders = !text.empty() && IsSeparator(text[0]) ? "/" : "";
    std::string fileName;
    if (!pieces.empty())
    {
        m_Drive = pieces.front().c_str();
        const std::string& last = pieces.back();
        fileName = last.substr(0, last.size() - extension.size());
        for (size_t i = 0; i + 1 < pieces.size(); ++i)
        {
            m_FolderNames.Add(zeText0(pieces[i].c_str()));
            // "./a/b.txt" stores the folders "." and "a" but builds the path "a/"; a ".." piece is
            // kept in both.
            if (pieces[i] != ".")
                folders += pieces[i] + "/";
        }
    }
    else
        m_Drive = "";
    m_FileName = fileName.c_str();
    m_Path = folders.c_str();

    m_Type = ZE_FILE_LOCAL;
    m_Remote = 0;
    // Must be rebuilt before Exists, which reads this member.
    m_CompletePath = m_Path + m_FileName + m_Extension;

    m_Size = 0;
    if (Exists() == 1)
    {
        boost::system::error_code ec;
        const fs::path p(ToStd(m_CompletePath));
        const bool isDir = fs::is_directory(p, ec);
        if (!ec && !isDir)
        {
            const boost::uintmax_t size = fs::file_size(p, ec);
            // The cast wraps at 4 GiB: a file of 5368709120 bytes is stored as 1073741824.
            if (!ec)
                m_Size = static_cast<uint32_t>(size);
        }
        // Catches a failure of either query above; the size then stays 0.
        if (ec)
            ZEDebug2->Error(zeText0("zeFile::zeFile > error: ") + ec.message().c_str());
    }
}

zeText0 zeFile::GetFolderName() const
{
    if (m_FolderNames.Count() == 0)
        return zeText0();
    return m_FolderNames.Get(static_cast<int>(m_FolderNames.Count()) - 1);
}

zeText0 zeFile::GetAbsolutePath()
{
    if (m_Exists == 0)
        return m_CompletePath;
    boost::system::error_code ec;
    const fs::path canonical = fs::canonical(fs::path(ToStd(m_CompletePath)), ec);
    if (ec)
    {
        ZEDebug2->Error(zeText0("zeFile::GetAbsolutePath failed for ") + m_CompletePath +
                        " boost::filesystem error: " + ec.message().c_str());
        return m_CompletePath;
    }
    return zeText0(canonical.string().c_str());
}

int zeFile::Exists()
{
    boost::system::error_code ec;
    const fs::file_status status = fs::status(fs::path(ToStd(m_CompletePath)), ec);
    // A missing file (or a missing folder on the way to it) is no error.
    if (status.type() == fs::file_not_found)
        ec.clear();
    // Tests the status already fetched, so the file system is not asked twice.
    const bool found = fs::exists(status);
    if (ec)
    {
        ZEDebug2->Error(zeText0("zeFile::Exists > m_CompletePath:") + m_CompletePath + " failed.");
        m_Exists = 0;
        return 0;
    }
    m_Exists = found ? 1 : 0;
    return m_Exists;
}

void* zeFile::GetData() const
{
    return m_Status == 0 ? m_pData : nullptr;
}
