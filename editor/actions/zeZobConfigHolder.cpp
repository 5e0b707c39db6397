#include "zeZobConfigHolder.h"

#include "foundation/zeFileManager.h"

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
    // Read as the configuration reader reads it: a FIFO put in its place
    // never holds the editor.
    std::string text;
    zeText0 why;
    if (!zeFileManager::ReadWhole(ConfigPath(), text, why))
        return zeText0();
    return zeText0(text.c_str());
}
