/*
 * Holds a named list of entries, each with a parameter name, a parameter index and a value index,
 * and writes it as JSON. Finish empties the list but keeps the name, and the destructor calls it
 * too.
 */
#include "config/zePreConfig.h"

#include "config/zeTextEscape.h"

zePreConfig::zePreConfig() {}

zePreConfig::zePreConfig(zePreconfigIndexes& entries) : m_Indexes(entries) {}

zePreConfig::zePreConfig(const zePreConfig& other)
{
    *this = other;
}

zePreConfig::~zePreConfig()
{
    Finish();
}

zePreConfig& zePreConfig::operator=(const zePreConfig& other)
{
    m_Indexes = other.m_Indexes;
    m_Name = other.m_Name;
    return *this;
}

bool zePreConfig::Init()
{
    return true;
}

bool zePreConfig::Finish()
{
    m_Indexes.Empty();
    return true;
}

// Returns a copy, so changing it leaves the list alone; an index out of range gives a default
// entry.
zePreconfigParamIndex zePreConfig::operator[](int i)
{
    if (i < 0 || i >= static_cast<int>(m_Indexes.Count()))
        return zePreconfigParamIndex();
    return m_Indexes.Get(i);
}

zeText0& zePreConfig::ToJSON()
{
    zeText0 json = zeText0("{ 'name': '") + zeJSONEscape(m_Name) + "','vidx': {";
    for (unsigned int k = 0; k < m_Indexes.Count(); k++)
    {
        const zePreconfigParamIndex& entry = m_Indexes.Get(static_cast<int>(k));
        if (k > 0)
            json += ",";
        // An entry named size with indexes 2 and 0 gives 'size': {'pid': 2,'vid': 0}.
        json += zeText0("'") + zeJSONEscape(entry.m_ParamName) +
                "': {'pid': " + IntToStr(static_cast<int>(entry.m_ParamIndex)) +
                ",'vid': " + IntToStr(static_cast<int>(entry.m_ValueIndex)) + "}";
    }
    json += "}}";
    m_JSON = json;
    return m_JSON;
}
