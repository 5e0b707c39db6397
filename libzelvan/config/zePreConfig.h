// Preconfigs: named sets of choices "parameter P shows its value V". A
// configuration keeps a list of them; applying one sets the current value
// index of every parameter that it lists (see zeConfig).
#ifndef ZE_CONFIG_ZEPRECONFIG_H
#define ZE_CONFIG_ZEPRECONFIG_H

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeText0.h"

// One choice of a preconfig: the parameter (by name and by its position in
// the configuration) and the value index to make current.
class zePreconfigParamIndex
{
public:
    zePreconfigParamIndex() : m_ParamIndex(-1), m_ValueIndex(-1) {}
    zePreconfigParamIndex(const zeText0& name, int paramIndex, int valueIndex)
        : m_ParamName(name), m_ParamIndex(paramIndex), m_ValueIndex(valueIndex)
    {
    }
    zePreconfigParamIndex(const zePreconfigParamIndex& other)
        : m_ParamName(other.m_ParamName), m_ParamIndex(other.m_ParamIndex),
          m_ValueIndex(other.m_ValueIndex)
    {
    }
    zePreconfigParamIndex& operator=(const zePreconfigParamIndex& other)
    {
        m_ParamName = other.m_ParamName;
        m_ParamIndex = other.m_ParamIndex;
        m_ValueIndex = other.m_ValueIndex;
        return *this;
    }

    zeText0 m_ParamName;
    // Position of the parameter in the configuration; applying uses this.
    int32_t m_ParamIndex;
    // The value to make current.
    int32_t m_ValueIndex;
};

ZE_ARRAY(zePreconfigIndexes, zePreconfigParamIndex);

class zePreConfig
{
public:
    zePreConfig();
    explicit zePreConfig(zePreconfigIndexes& entries);
    zePreConfig(const zePreConfig& other);
    virtual ~zePreConfig();

    // Copies the entries and then the name; the JSON text is not copied.
    zePreConfig& operator=(const zePreConfig& other);

    virtual bool Init();
    // Empties the entries.
    virtual bool Finish();

    // A copy of entry i; a default entry (empty name, -1, -1) out of range.
    zePreconfigParamIndex operator[](int i);

    // { 'name': 'NAME','vidx': {'PARAM': {'pid': 0,'vid': 2},...}}
    zeText0& ToJSON();

    const zeText0& GetName() const { return m_Name; }
    void SetName(const zeText0& name) { m_Name = name; }
    zePreconfigIndexes& GetIndexes() { return m_Indexes; }
    const zePreconfigIndexes& GetIndexes() const { return m_Indexes; }

    zeText0 m_Name;
    zePreconfigIndexes m_Indexes;
    zeText0 m_JSON;
};

ZE_ARRAY(zePreConfigs, zePreConfig);

#endif
