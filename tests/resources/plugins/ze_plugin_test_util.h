// Helpers shared by the plug-in, data manager and resource manager tests: a
// temporary modules folder holding copies of the test plug-ins, and whether a
// library is loaded in the process (with the log helpers beside them).
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "resources/zeDataManager.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace zetest
{

// True when the library at path is loaded in this process (the check itself
// loads nothing).
inline bool IsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// A temporary modules folder that the plug-in loaders use while it exists.
class ModulesFolder
{
public:
    ModulesFolder() : m_Saved(zeDataManager::GetModulesDir())
    {
        zeDataManager::GetModulesDir() = m_Dir.str().c_str();
    }
    ~ModulesFolder() { zeDataManager::GetModulesDir() = m_Saved; }

    // Copies the built test plug-in <kind>/<name>.so here; returns its path.
    std::string Add(const std::string& kind, const std::string& name)
    {
        std::filesystem::create_directories(m_Dir.path() / kind);
        const std::string to = Path(kind, name);
        std::filesystem::copy_file(std::string(ZE_TEST_PLUGIN_DIR) + "/" + kind + "/" + name +
                                       ".so",
                                   to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    std::string Path(const std::string& kind, const std::string& name) const
    {
        return (m_Dir.path() / kind / (name + ".so")).string();
    }
    const TempDir& Dir() const { return m_Dir; }

private:
    TempDir m_Dir;
    zeText0 m_Saved;
};

} // namespace zetest
