#include "objects/zeZobDefinition.h"

#include "config/zeTextEscape.h"

namespace
{

struct TypeText
{
    const char* name;
    const char* className;
    zeZelvanObjectType type;
};

// The order in which texts are matched to kinds.
const TypeText kTypeTexts[] = {
    {"effect", "zeEffect", ZE_ZOB_EFFECT},
    {"mastereffect", "zeMasterEffect", ZE_ZOB_MASTEREFFECT},
    {"posteffect", "zePostEffect", ZE_ZOB_POSTEFFECT},
    {"preeffect", "zePreEffect", ZE_ZOB_PREEFFECT},
    {"iodevice", "zeIODevice", ZE_ZOB_IODEVICE},
    {"resource", "zeResource", ZE_ZOB_RESOURCE},
    {"console", "zeConsole", ZE_ZOB_CONSOLE},
};

zeText0 Quoted(const char* key, const zeText0& value)
{
    // Labels and names may come from a remote peer: escaped so that they
    // cannot break the text.
    return zeText0("'") + key + "': '" + zeJSONEscape(value) + "'";
}

} // namespace

zeZelvanObjectType zeGetStrType(const zeText0& text)
{
    for (const TypeText& entry : kTypeTexts)
        if (text == entry.name || text == entry.className)
            return entry.type;
    return ZE_ZOB_UNDEFINED;
}

// ---- zeZobIndex ------------------------------------------------------------------

zeZobIndex::zeZobIndex() : m_ParamIndex(-1), m_ValueIndex(-1) {}

zeZobIndex::zeZobIndex(int paramIndex, int valueIndex)
    : m_ParamIndex(paramIndex), m_ValueIndex(valueIndex)
{
}

zeZobIndex::zeZobIndex(const zeZobIndex& other)
    : zeAbstract(other), m_ParamIndex(other.m_ParamIndex), m_ValueIndex(other.m_ValueIndex)
{
}

zeZobIndex& zeZobIndex::operator=(const zeZobIndex& other)
{
    m_ParamIndex = other.m_ParamIndex;
    m_ValueIndex = other.m_ValueIndex;
    return *this;
}

zeZobIndex::~zeZobIndex() {}

// ---- zeZobState ------------------------------------------------------------------

zeZobState::zeZobState() : m_Activated(ZE_OFF), m_Selected(ZE_OFF) {}

zeZobState::zeZobState(const zeZobState& other)
    : zeAbstract(other), m_Activated(other.m_Activated), m_Selected(other.m_Selected)
{
}

zeZobState& zeZobState::operator=(const zeZobState& other)
{
    m_Activated = other.m_Activated;
    m_Selected = other.m_Selected;
    return *this;
}

zeZobState::~zeZobState() {}

zeText0& zeZobState::ToJSON()
{
    m_JSON = zeText0("{") + "'activated': " + IntToStr(static_cast<int>(m_Activated)) + "," +
             "'selected': " + IntToStr(static_cast<int>(m_Selected)) + "}";
    return m_JSON;
}

// ---- zeZobDefinition -------------------------------------------------------------

zeZobDefinition::zeZobDefinition()
    : m_ZelvanFatherId(-1), m_ZelvanId(-1), m_Type(ZE_ZOB_UNDEFINED), m_bActivate(false)
{
}

zeZobDefinition::zeZobDefinition(const zeText0& name, const zeText0& configName,
                                 zeZelvanObjectType type, const zeText0& labelName, int id,
                                 const zeZobIndex& index)
    : m_ZelvanFatherId(-1), m_ZelvanId(id), m_LabelName(labelName), m_Type(type), m_Name(name),
      m_ConfigName(configName), m_Index(index), m_bActivate(true)
{
}

zeZobDefinition::zeZobDefinition(const zeZobDefinition& other) : zeZobDefinition()
{
    *this = other;
}

zeZobDefinition& zeZobDefinition::operator=(const zeZobDefinition& other)
{
    m_Name = other.m_Name;
    m_ConfigName = other.m_ConfigName;
    m_Type = other.m_Type;
    m_LabelName = other.m_LabelName;
    m_ZelvanId = other.m_ZelvanId;
    m_Index = other.m_Index;
    m_ZelvanFatherId = other.m_ZelvanFatherId;
    m_FatherLabelName = other.m_FatherLabelName;
    m_KeyName = other.m_KeyName;
    m_bActivate = other.m_bActivate;
    return *this;
}

zeZobDefinition::~zeZobDefinition() {}

bool zeZobDefinition::IsValid() const
{
    return m_Type != ZE_ZOB_UNDEFINED && m_ZelvanId != -1;
}

zeText0 zeZobDefinition::GetTypeStr() const
{
    return GetTypeToClass(m_Type);
}

zeZelvanObjectType zeZobDefinition::GetStrToType(const zeText0& text) const
{
    return zeGetStrType(text);
}

zeText0 zeZobDefinition::GetTypeToClass(zeZelvanObjectType type)
{
    switch (type)
    {
        case ZE_ZOB_EFFECT:
            return "zeEffect";
        case ZE_ZOB_PREEFFECT:
            return "zePreEffect";
        case ZE_ZOB_POSTEFFECT:
            return "zePostEffect";
        case ZE_ZOB_MASTEREFFECT:
            return "zeMasterEffect";
        case ZE_ZOB_IODEVICE:
            return "zeIODevice";
        case ZE_ZOB_RESOURCE:
            return "zeResource";
        case ZE_ZOB_CONSOLE:
            return "zeConsole";
        default:
            return "ZOB class undefined";
    }
}

zeText0 zeZobDefinition::GetTypeToName(zeZelvanObjectType type)
{
    switch (type)
    {
        case ZE_ZOB_EFFECT:
            return "effect";
        case ZE_ZOB_PREEFFECT:
            return "preeffect";
        case ZE_ZOB_POSTEFFECT:
            return "posteffect";
        case ZE_ZOB_MASTEREFFECT:
            return "mastereffect";
        case ZE_ZOB_IODEVICE:
            return "devices";
        case ZE_ZOB_RESOURCE:
            return "resources";
        case ZE_ZOB_CONSOLE:
            return "console";
        default:
            return "undefined";
    }
}

zeText0& zeZobDefinition::ToJSON()
{
    m_JSON = zeText0("{") + Quoted("zelvanid", IntToStr(m_ZelvanId)) + "," +
             Quoted("name", m_Name) + "," + Quoted("labelname", m_LabelName) + "," +
             Quoted("configname", m_ConfigName) + "," + Quoted("type", GetTypeStr()) + "," +
             Quoted("console_param_index", IntToStr(m_Index.GetParamIndex())) + "," +
             Quoted("console_value_index", IntToStr(m_Index.GetValueIndex())) + "," +
             Quoted("description", m_Description) + "," +
             Quoted("zelvanfatherid", IntToStr(m_ZelvanFatherId)) + "," +
             Quoted("fatherlabelname", m_FatherLabelName) + "," +
             Quoted("activate", m_bActivate ? "1" : "0") + "," + Quoted("key", m_KeyName) + "}";
    return m_JSON;
}
