#include "resources/zePluginLibrary.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

#include <dlfcn.h>

#include "resources/zeDataManager.h"

const char* const ZE_PLUGIN_SUFFIX = ".so";

namespace
{

thread_local std::string t_LastError;

// The records using each library's factory, by the loader's handle (the
// loader gives one handle per library, whatever path reached it).
std::mutex& FactoryUsersLock()
{
    static std::mutex lock;
    return lock;
}

std::map<zePluginHandle, int>& FactoryUsers()
{
    static std::map<zePluginHandle, int>* users = new std::map<zePluginHandle, int>();
    return *users;
}

} // namespace

zePluginHandle zeLoadPlugin(zeText0 path)
{
    const char* file = static_cast<const char*>(path);
    zePluginHandle handle = dlopen(file != nullptr ? file : "", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* error = dlerror();
        t_LastError = error != nullptr ? error : "unknown error";
    }
    return handle;
}

void zeUnloadPlugin(zePluginHandle& handle)
{
    if (handle != nullptr)
        dlclose(handle);
    handle = nullptr;
}

void* zePluginSymbol(zePluginHandle handle, const char* name)
{
    if (handle == nullptr || name == nullptr)
        return nullptr;
    dlerror();
    void* symbol = dlsym(handle, name);
    dlerror();
    return symbol;
}

zeText0 zePluginLastError()
{
    return zeText0(t_LastError.c_str());
}

bool zePluginIsNil(const zeText0& name)
{
    return name.Length() == 3 && strncasecmp(static_cast<const char*>(name), "nil", 3) == 0;
}

bool zePluginNameIsPlain(const zeText0& name)
{
    const char* text = static_cast<const char*>(name);
    if (text == nullptr)
        return true;
    const std::string s(text, name.Length());
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
           s.find("..") == std::string::npos;
}

zeText0 zePluginPath(const char* kindFolder, const zeText0& name)
{
    return zeDataManager::GetModulesDir() + kindFolder + name + ZE_PLUGIN_SUFFIX;
}

bool zePluginSameName(const zeText0& a, const zeText0& b)
{
    if (a.Length() != b.Length())
        return false;
    if (a.Length() == 0)
        return true;
    return strncasecmp(static_cast<const char*>(a), static_cast<const char*>(b), a.Length()) == 0;
}

void zePluginShareFactory(zePluginHandle library)
{
    if (library == nullptr)
        return;
    std::lock_guard<std::mutex> hold(FactoryUsersLock());
    FactoryUsers()[library]++;
}

bool zePluginReleaseFactory(zePluginHandle library)
{
    if (library == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(FactoryUsersLock());
    auto found = FactoryUsers().find(library);
    if (found == FactoryUsers().end())
        return true;
    if (--found->second > 0)
        return false;
    FactoryUsers().erase(found);
    return true;
}

bool zePluginFactoryInUse(zePluginHandle library)
{
    if (library == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(FactoryUsersLock());
    return FactoryUsers().count(library) != 0;
}
