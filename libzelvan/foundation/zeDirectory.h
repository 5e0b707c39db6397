// The listing of one folder: a file object for each file in it, sorted by
// path, and a child directory for each subfolder, which lists itself in turn.
// A cursor walks the file list; Update appends files that appeared since.
//
// A directory that belongs to a file manager takes its file objects from the
// manager, which keeps them; every other file object, and every child, is the
// directory's own. Links to folders are followed, but a link that leads back
// to a folder being listed above it is left out, so a loop of links ends.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeFile.h"
#include "foundation/zeText0.h"

class zeFileManager;

class zeDirectory : public zeAbstract
{
public:
    zeDirectory();
    // Lists the folder at once; the path is kept as written.
    zeDirectory(zeText0 path, zeFileManager* manager);
    virtual ~zeDirectory();

    zeDirectory(const zeDirectory&) = delete;
    zeDirectory& operator=(const zeDirectory&) = delete;

    bool Init() override;
    // Deletes the children and the file objects the directory made; the exists
    // flag stays.
    bool Finish() override;
    virtual bool Init(zeFileManager* manager);

    // Lists the folder, replacing the current listing. The pattern filters
    // nothing. Returns the exists flag.
    int Open(zeText0 path, zeText0 pattern);
    // Appends the files that appeared since the listing, at the end of the list.
    void Update();
    // Asks the file system whether something exists at the complete path.
    int Exists();
    int HasSubdirs() const { return static_cast<int>(m_SubDirs.Count()); }

    zeFile* FindFirst();
    zeFile* FindNext();
    zeFile* FindLast();
    zeFile* Find(int i);
    // The first file whose name without extension equals name.
    zeFile* Find(zeText0 name);

    zeFileArray* GetFiles() { return &m_Files; }
    zeDirectoryArray* GetSubDirs() { return &m_SubDirs; }
    zeText0 GetCompletePath() const { return m_CompletePath; }
    zeText0 GetDirName() const { return m_DirName; }
    zeText0 GetProtocol() const { return m_Protocol; }
    zeFileType GetType() const { return m_Type; }
    int GetStatus() const { return m_Status; }
    int IsRemote() const { return m_Remote; }

private:
    // A child without file manager, listed with the canonical paths of the
    // folders above it.
    static zeDirectory* MakeChild(const std::string& path, const std::set<std::string>& ancestors);

    int OpenListing(zeText0 path, const std::set<std::string>& ancestors);
    zeFile* ObtainFile(const std::string& path);
    void Release();

    zeFileType m_Type;
    int32_t m_Status;
    int32_t m_Cursor;
    zeText0 m_DirName;
    zeTextArray m_FolderNames;
    zeText0 m_CompletePath;
    zeText0 m_Protocol;
    int32_t m_Exists;
    int32_t m_Remote;
    zeFileManager* m_pFileManager;
    zeFileArray m_Files;
    zeDirectoryArray m_SubDirs;
    // The file objects of m_Files that this directory made and deletes.
    zeFileArray m_OwnFiles;
};
