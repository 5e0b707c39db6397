// What the media pages (script, sound, texture) and the filter control share
// about the project folder: where it is, the full path of a name a value
// holds, and the import of a file chosen by the user into it.
#ifndef ZE_EDITOR_ZEMEDIAFILES_H
#define ZE_EDITOR_ZEMEDIAFILES_H

#include <wx/string.h>

#include "zeIConductorActions.h"

class wxWindow;

// The project folder of a value: the directory of its object's project made
// absolute against the working folder, "." and ".." resolved, without a
// trailing separator; empty when the value names no project (none inspected
// yet), never the working folder.
wxString zeProjectFolder(const zeValueDescriptor& value);

// The full path of a name relative to the project folder. False when there
// is no folder (no project), or the name is empty, absolute or climbs out of
// the folder with "..".
bool zeProjectFile(const wxString& folder, const wxString& name, wxString& path);

// Lets the user choose a file (dialog "Select a file" in the project folder
// with the given wildcard) and brings it into the project: a file inside
// the folder is named by its path relative to it, a file outside is copied
// into it under its own name, never over an existing file. True with the
// name to store; false when the dialog was cancelled or the copy failed
// (reported through actions' ErrorMessage as "Copy error: " and the reason). An empty folder
// (no project) refuses at once, reported, without the dialog.
bool zeImportIntoProject(wxWindow* parent, zeIConductorActions& actions, const wxString& folder,
                         const wxString& wildcard, wxString& name);

// The name a chosen path gets in the project folder, without the dialog:
// as zeImportIntoProject after the user chose path.
bool zeImportPathIntoProject(zeIConductorActions& actions, const wxString& folder,
                             const wxString& path, wxString& name);

#endif
