// Small helpers shared by the tests: a temporary folder that cleans itself up
// and a reader for whole files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace zetest
{

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir
{
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zelvan-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        if (made != nullptr)
            m_path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The number of a process that has ended and been reaped: no process has
// it now (-1 when none could be made).
inline pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    if (child < 0 || waitpid(child, nullptr, 0) != child)
        return -1;
    return child;
}

// Copies the folder from into to, as a recursive copy does, where another
// test may write into from meanwhile (a project opened in place writes its
// session file beside its name and renames it over it): a file that goes
// between the listing and its copy is left out. Any other failure throws.
inline void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (fs::recursive_directory_iterator it(from), end; it != end; ++it)
    {
        const fs::path target = to / fs::relative(it->path(), from);
        std::error_code ec;
        if (it->is_directory(ec))
            fs::create_directories(target);
        else if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec) &&
                 ec && ec != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot copy", it->path(), target, ec);
    }
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace zetest
