// One file named by a local path or by a URL: the path taken apart into its
// pieces, a normalised complete path rebuilt from them, and whether something
// exists there.
//
// Local paths are rebuilt with "/" after every folder; a "\" in the given path
// (paths written on Windows, read from configuration files) is a separator as
// well, and a leading separator (an absolute path) is kept. Two file objects
// name the same file when their complete paths are equal.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

// The transfer pool of a remote file; it belongs to the media code.
class zeBucketsPool;

enum zeFileType
{
    ZE_FILE_LOCAL = 0,
    ZE_FILE_HTTP = 1,
    ZE_FILE_FTP = 2,
    ZE_FILE_HTTPS = 3
};

class zeFile : public zeAbstract
{
public:
    zeFile();
    explicit zeFile(zeText0 path);
    // A copy takes every field but the transfer pool, which is never shared.
    zeFile(const zeFile& other);
    virtual ~zeFile();

    zeFile& operator=(const zeFile& other);

    // True when the object has a transfer pool; only a remote file can have one.
    bool Init() override;
    // True when the object holds no transfer pool afterwards.
    bool Finish() override;

    // Analyses the path: scheme, pieces, normalised complete path, existence, size.
    void SetCompletePath(zeText0 path);

    zeText0 GetCompletePath() const { return m_CompletePath; }
    // Folder part ending with "/" (with a leading "/" for an absolute path); empty
    // for a file without folders.
    zeText0 GetPath() const { return m_Path; }
    zeText0 GetFileName() const { return m_FileName; }
    // With its leading ".", or empty.
    zeText0 GetExtension() const { return m_Extension; }
    zeText0 GetFullName() const { return m_FileName + m_Extension; }
    // The folder that holds the file, or an empty text.
    zeText0 GetFolderName() const;
    // The first piece of a local path.
    zeText0 GetDrive() const { return m_Drive; }
    zeText0 GetProtocol() const { return m_Protocol; }
    // The canonical absolute path of an existing file, else the complete path.
    zeText0 GetAbsolutePath();

    // Asks the file system again whether a file or a folder exists at the
    // complete path; stores and returns the flag (1 or 0).
    int Exists();

    zeFileType GetType() const { return m_Type; }
    void SetType(zeFileType type) { m_Type = type; }
    int GetStatus() const { return m_Status; }
    int IsRemote() const { return m_Remote; }
    int GetDate() const { return m_Date; }
    // Low 32 bits of the size in bytes of an existing plain file, else 0.
    uint32_t GetSize() const { return m_Size; }
    // The data of a remote file once transferred; null while nothing is ready.
    void* GetData() const;
    zeBucketsPool* GetBucketsPool() const { return m_pBucketsPool; }

    // Remote data is not transferred here, so this has no effect.
    void Update() {}

private:
    void CopyFields(const zeFile& other);

    zeFileType m_Type;
    int32_t m_Status;
    int32_t m_Date;
    uint32_t m_Size;
    zeText0 m_CompletePath;
    zeText0 m_Drive;
    zeText0 m_Path;
    zeText0 m_FileName;
    zeText0 m_Extension;
    zeText0 m_Protocol;
    int32_t m_Exists;
    int32_t m_Remote;
    zeBucketsPool* m_pBucketsPool;
    void* m_pData;
    zeTextArray m_FolderNames;
};
