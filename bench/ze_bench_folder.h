// The working folder of a benchmark that writes files (the log's): a fresh
// temporary folder for the run, left and removed at its end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zebench
{

class WorkFolder
{
public:
    WorkFolder()
    {
        std::string folder =
            (std::filesystem::temp_directory_path() / "zelvan-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            return;
        m_Folder = folder;
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder);
    }
    ~WorkFolder()
    {
        if (m_Folder.empty())
            return;
        std::error_code ec;
        std::filesystem::current_path(m_Old, ec);
        std::filesystem::remove_all(m_Folder, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool Ready() const { return !m_Folder.empty(); }

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Old;
};

} // namespace zebench
