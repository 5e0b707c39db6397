#include "zeZobConfigHolder.h"

#include <cstdio>
#include <string>

bool zeZobConfigHolder::Init(const zeZobDescriptor& zob)
{
    m_ZobDescriptor = zob;
    return true;
}

zeText0 zeZobConfigHolder::ConfigPath() const
{
    std::string folder = static_cast<const char*>(m_ZobDescriptor.m_ProjectDescriptor.m_Directory);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    // The configuration name does not carry ".cfg" in project entries.
    std::string name = static_cast<const char*>(m_ZobDescriptor.m_ZobDefinition.GetConfigName());
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".cfg") != 0)
        name += ".cfg";
    return zeText0((folder + name).c_str());
}

bool zeZobConfigHolder::LoadConfig()
{
    return m_Config.LoadConfig(ConfigPath()) == 0;
}

bool zeZobConfigHolder::UnloadConfig()
{
    if (m_Config.IsConfigLoaded())
        m_Config.DeleteConfig();
    return true;
}

zeText0 zeZobConfigHolder::GetConfigText() const
{
    if (!m_Config.IsConfigLoaded())
        return zeText0();
    FILE* file = std::fopen(static_cast<const char*>(ConfigPath()), "rb");
    if (file == nullptr)
        return zeText0();
    std::string text;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return zeText0(text.c_str());
}
