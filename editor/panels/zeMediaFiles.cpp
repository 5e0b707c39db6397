#include "zeMediaFiles.h"

#include <filesystem>
#include <system_error>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "foundation/zeFileManager.h"
#include "zeConductorText.h"

namespace
{

// An absolute path with "." and ".." resolved (symbolic links kept).
wxFileName Absolute(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name;
}

// The path of file relative to folder when it lies in folder or below it.
bool RelativeInside(const wxString& folder, const wxString& file, wxString& relative)
{
    wxFileName name = Absolute(file);
    if (!name.MakeRelativeTo(Absolute(folder + wxFILE_SEP_PATH).GetPath()))
        return false;
    if (name.IsAbsolute())
        return false;
    for (const wxString& step : name.GetDirs())
        if (step == "..")
            return false;
    relative = name.GetFullPath(wxPATH_UNIX);
    return !relative.empty();
}

// Without a project a file brought in would land in the working folder: the
// import is refused, reported.
bool NoProject(zeIConductorActions& actions, const wxString& folder)
{
    if (!folder.empty())
        return false;
    actions.ErrorMessage(zeText0("no project to import into"));
    return true;
}

} // namespace

wxString zeProjectFolder(const zeValueDescriptor& value)
{
    wxString directory =
        zeToWx(value.m_ParameterDescriptor.m_ZobDescriptor.m_ProjectDescriptor.m_Directory);
    if (directory.empty())
        return wxString();
    // Folders written on Windows keep their backslashes.
    directory.Replace("\\", "/");
    if (!directory.EndsWith("/"))
        directory += "/";
    return Absolute(directory).GetPath();
}

bool zeProjectFile(const wxString& folder, const wxString& name, wxString& path)
{
    zeText0 inside;
    if (folder.empty() || !zeFileManager::InsideFolder(zeFromWx(folder), zeFromWx(name), inside))
        return false;
    path = zeToWx(inside);
    return true;
}

bool zeImportPathIntoProject(zeIConductorActions& actions, const wxString& folder,
                             const wxString& path, wxString& name)
{
    if (NoProject(actions, folder))
        return false;
    if (RelativeInside(folder, path, name))
        return true;
    // Outside: a copy under the file's own name, which never replaces a file.
    // A refused copy says why ("File exists").
    const wxString source = Absolute(path).GetFullPath();
    const wxString destination = folder + wxFILE_SEP_PATH + wxFileName(source).GetFullName();
    if (wxFileName(source).GetFullName().empty())
    {
        actions.ErrorMessage(zeText0("Copy error: no file named"));
        return false;
    }
    std::error_code error;
    std::filesystem::copy_file(static_cast<const char*>(zeFromWx(source)),
                               static_cast<const char*>(zeFromWx(destination)), error);
    if (error)
    {
        actions.ErrorMessage(zeText0("Copy error: ") + error.message().c_str());
        return false;
    }
    return RelativeInside(folder, destination, name);
}

bool zeImportIntoProject(wxWindow* parent, zeIConductorActions& actions, const wxString& folder,
                         const wxString& wildcard, wxString& name)
{
    if (NoProject(actions, folder))
        return false;
    wxFileDialog dialog(parent, _("Select a file"), folder, wxEmptyString, wildcard,
                        wxFD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // A path set while the native dialog was not on screen is known by its
    // folder and file name only.
    wxString path = dialog.GetPath();
    if (path.empty() && !dialog.GetFilename().empty())
        path = dialog.GetDirectory() + wxFILE_SEP_PATH + dialog.GetFilename();
    if (path.empty())
        return false;
    return zeImportPathIntoProject(actions, folder, path, name);
}
