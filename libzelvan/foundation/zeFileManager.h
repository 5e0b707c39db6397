// The file resource: keeps the file and directory objects asked of it, each
// once, so that their users share them, and offers static helpers for paths,
// existence tests, creating folders and copying files and folder trees.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeDirectory.h"
#include "foundation/zeFile.h"
#include "foundation/zeText0.h"
#include "resources/zeResource.h"

class zeFileManager : public zeResource
{
public:
    // An object of kind resource, of resource type file, named and labelled
    // "filemanager".
    zeFileManager();
    // Deletes the file and directory objects it holds.
    virtual ~zeFileManager();

    zeFileManager(const zeFileManager&) = delete;
    zeFileManager& operator=(const zeFileManager&) = delete;

    bool Init() override;
    bool Finish() override;

    // The object kind (GetType).
    int32_t GetObjectType() const { return GetType(); }

    // True when a file object for the path is held afterwards; a local file that
    // does not exist is refused.
    bool Load(zeText0 path, unsigned int wait);
    // The held file object for the path, loaded first; null when it cannot be.
    // The manager keeps the object.
    zeFile* GetFile(zeText0 path);
    // True when a directory object for the path is held afterwards; a folder
    // that does not exist is refused. Directories are keyed by the path as written.
    bool Open(zeText0 path, unsigned int wait);
    // The held directory object for the path, opened first; null when the folder
    // does not exist. The manager keeps the object.
    zeDirectory* GetDirectory(zeText0 path);

    // The complete path of the running program's file.
    static zeText0 GetExePath();
    // The current working folder, or an empty text.
    static zeText0 GetWorkPath();
    // Creates the folder (one level) and tells whether it exists afterwards.
    static bool CreateDirectory(const zeText0& path);
    static bool CreateDirectory(const zeDirectory& directory);
    // Whether a file or folder exists at the normalised path.
    static bool FileExists(zeText0 path);
    // Whether a file or folder exists at the path as written.
    static bool DirectoryExists(zeText0 path);
    // Copies one file; an existing destination is not replaced.
    static bool CopyFile(zeText0 source, zeText0 destination);
    // Copies a folder tree into destination (created when missing, filled when it
    // exists). False when any entry failed or destination lies inside source.
    static bool CopyDirectory(const zeText0& source, const zeText0& destination);

    // The one check for every file that a configuration or a value names: the
    // path of name (relative, "\" read as "/") inside folder, with the
    // name's "." and ".." resolved on its text ("a/./b/../c" becomes
    // folder + "/a/c"), so that no ".." reaches the kernel, which would apply
    // it after following a link. False, path untouched, for an empty name,
    // an absolute name ("/...", "C:..."), a name whose ".." ever leaves
    // folder and one whose ".." steps back over a link ("L/../x", L a link
    // to a folder elsewhere); callers log the refusal as "not inside the
    // data folder". A link inside folder is followed for what lies below it.
    static bool InsideFolder(const zeText0& folder, const zeText0& name, zeText0& path);
    // The same for names that stored files write with a leading separator
    // ("\images" for a folder of the data folder): the separators at the
    // start are dropped before the check.
    static bool InsideFolderFromRoot(const zeText0& folder, const zeText0& name, zeText0& path);

    // What a name from outside is asked to stand for.
    enum Kind
    {
        KIND_FILE,   // a regular file (or a link to one)
        KIND_FOLDER, // a folder (or a link to one)
    };
    // Why what lies at path cannot be opened as kind: "not a regular file"
    // (a FIFO, a device, a socket or a folder, whose open may block for
    // ever or read nothing), "not a folder"; empty when it can, and when
    // nothing is there (the opener tells that the file is missing).
    static zeText0 KindRefusal(const zeText0& path, Kind kind);
    // How a name with a leading separator is read.
    enum Root
    {
        ROOT_REFUSED, // as an absolute name (InsideFolder)
        ROOT_DROPPED, // as a name of the folder (InsideFolderFromRoot)
        ROOT_IF_HELD, // as a name of the folder when the folder holds it,
                      // else as an absolute name ("/home/me/a.png")
    };
    // Where a name that a project, a configuration, a value, a script or a
    // remote request gives becomes a path: the confinement to folder and
    // KindRefusal in one. False with why set to "not inside the data folder"
    // or KindRefusal's reason; callers log "refused, " + why + ": " + name.
    static bool CheckedPath(const zeText0& folder, const zeText0& name, zeText0& path, zeText0& why,
                            Kind kind = KIND_FILE, Root root = ROOT_REFUSED);
    // Opens a regular file for reading in a way that cannot block: the open
    // does not wait for a writer (a FIFO put in place after the check) and
    // what was opened is checked before it is read. The descriptor (blocking
    // again, closed on exec), or -1 with why: "missing", "not a regular file"
    // or "unreadable (<system reason>)".
    static int OpenForReading(const zeText0& path, zeText0& why);
    // The whole regular file, read as OpenForReading opens it.
    static bool ReadWhole(const zeText0& path, std::string& content, zeText0& why);

    // ---- Files written whole (zeFileReplace.cpp) -----------------------------------
    // Writes a file whole or not at all, as every save and every picture is
    // written: write fills a new file beside path, "<name>.tmp.<process>.
    // <serial>", which is renamed over path once it is complete, so that
    // path holds the old file or the whole new one and a process killed
    // while it writes leaves at most its temporary file. The new file keeps
    // the owner, group, mode, access ACL and other extended attributes of
    // the file it replaces, as far as the user may give them (root any
    // owner, another user a group of the user's own); what it cannot keep is
    // named, with the system's reason, in one warning on the log, and the
    // save still succeeds. A path that is a
    // symbolic link writes the file the link names, and the link stays. An
    // existing file the user may not write is not replaced ("Permission
    // denied"), nor one without any write permission, whoever the user
    // (root too), nor what is no regular file (renamed over a link to
    // /dev/null, the write would make the device a file). durable: the file and the rename are
    // synced to disc before the call returns. removed: when given, the temporary files beside the
    // file that ended writes left (RemoveEndedWrites) are removed first and named there. False with
    // why set: "not a regular file" or the system's reason (that of an input/output error when
    // write fails without one).
    static bool WriteReplacing(const std::string& path, const std::function<bool(FILE*)>& write,
                               std::string& why, bool durable = true,
                               std::vector<std::string>* removed = nullptr);
    // Removes the temporary files that writes of WriteReplacing whose process
    // no longer runs left in folder (killed between their write and their
    // rename): those of the file named base, or of every file when base is
    // empty. Only regular files named exactly "<name>.tmp.<process>.<serial>"
    // go: name not empty, process a whole decimal number below the system's
    // pid_max, serial one from 1 to 4294967295, neither with a leading zero.
    // The process no longer runs when no process has its number, or when the
    // one that has it now started after the file was last written (the
    // number was given again). Those of running processes (a write under
    // way in another program) and everything else stay. The paths removed.
    static std::vector<std::string> RemoveEndedWrites(const std::string& folder,
                                                      const std::string& base);
    // The same in the folder named sub (one name, no "/", "." or "..") of
    // folder, when that entry is itself a folder there: a link in its place,
    // to a folder or anything else, is not followed and nothing is removed
    // through it. Only the temporary files of the files whose name ours
    // accepts go ("frame_0000001.jpg" for "frame_0000001.jpg.tmp.4242.7").
    // The paths removed, folder (without the slashes it ends in) + "/" + sub
    // + "/" + the entry.
    static std::vector<std::string>
    RemoveEndedWritesIn(const std::string& folder, const std::string& sub,
                        const std::function<bool(const std::string&)>& ours);

private:
    zeFileArray m_Files;
    zeDirectoryArray m_Directories;
};
