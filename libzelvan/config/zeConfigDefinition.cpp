/*
 * Keeps an object's declared parameters beside the table that turns its reference numbers into
 * loaded positions. Add grows both lists, and SetParamIndex later overwrites table slots that
 * already exist, so every declaration has to precede the binding. Lookups by name walk the
 * definitions in order of declaration.
 */
#include "config/zeConfigDefinition.h"

#include "config/zeTextEscape.h"

zeConfigDefinition::zeConfigDefinition()
{
    m_ParamIndexes.Init(0, zeParamIndex());
}

zeConfigDefinition::zeConfigDefinition(const zeConfigDefinition& other) : zeAbstract(other)
{
    m_ParamIndexes.Init(0, zeParamIndex());
    *this = other;
}

// zeConfig::LoadConfigStreamed copies a declaration this way into its probe configuration, so a
// member added to the class must be copied here too.
zeConfigDefinition& zeConfigDefinition::operator=(const zeConfigDefinition& other)
{
    if (this == &other)
        return *this;
    zeAbstract::operator=(other);
    m_ParamDefinitions = other.m_ParamDefinitions;
    m_ParamIndexes = other.m_ParamIndexes;
    m_ObjectName = other.m_ObjectName;
    m_ObjectClass = other.m_ObjectClass;
    m_JSON = other.m_JSON;
    return *this;
}

zeConfigDefinition::~zeConfigDefinition() {}

bool zeConfigDefinition::Init()
{
    return zeAbstract::Init();
}

bool zeConfigDefinition::Finish()
{
    return zeAbstract::Finish();
}

void zeConfigDefinition::Add(const zeText0& name, zeParamType type, int index, const zeValue& value,
                             const zeText0& options)
{
    // A repeated name returns before either list grows, so the first declaration stands and the
    // repeat takes no table slot.
    if (Exists(name))
    {
        ZEDebug2->Error(name + " already defined in " + m_ObjectName);
        return;
    }
    zeParamDefinition definition(name, type);
    definition.SetIndex(index);
    if (type != ZE_PARAM_ZELVANOBJECT)
        definition.SetDefault(value);
    definition.SetOptions(options);
    if (type == ZE_PARAM_COLOR)
    {
        // Names go by position and stop at the shorter of the two lists: a colour default with
        // three sub-values gets RED, GREEN and BLUE but no ALPHA.
        static const char* const codes[4] = {"RED", "GREEN", "BLUE", "ALPHA"};
        zeValue& def = definition.GetDefaultValue();
        for (int i = 0; i < 4 && i < def.GetSubValueCount(); i++)
        {
            zeValueDefinition vdef = def.GetSubValue(i).GetValueDefinition();
            vdef.SetCodeName(codes[i]);
            def.GetSubValue(i).SetValueDefinition(vdef);
        }
    }
    m_ParamDefinitions.Add(definition);
    // The slot is the table's next free one, whatever index says; index is only the value held
    // there until binding.
    m_ParamIndexes.Add(zeParamIndex(index));
}

bool zeConfigDefinition::Exists(zeText0 name) const
{
    for (unsigned int i = 0; i < m_ParamDefinitions.Count(); i++)
        if (m_ParamDefinitions.Get(static_cast<int>(i)).GetName() == name)
            return true;
    return false;
}

zeParamDefinition& zeConfigDefinition::GetParamDefinition(const zeText0& name)
{
    for (unsigned int i = 0; i < m_ParamDefinitions.Count(); i++)
    {
        zeParamDefinition& definition = m_ParamDefinitions.GetRef(static_cast<int>(i));
        if (definition.GetName() == name)
            return definition;
    }
    return m_ParamDefinitions.GetRef(-1);
}

bool zeConfigDefinition::SetIndex(zeText0 name, int index)
{
    for (unsigned int i = 0; i < m_ParamDefinitions.Count(); i++)
    {
        zeParamDefinition& definition = m_ParamDefinitions.GetRef(static_cast<int>(i));
        if (definition.GetName() == name)
        {
            definition.SetIndex(index);
            // This lengthens the table by one slot and leaves the slot Add made for the parameter
            // as it was.
            m_ParamIndexes.Add(zeParamIndex(index));
            return true;
        }
    }
    return false;
}

bool zeConfigDefinition::SetParamIndex(int reference, zeParamIndex index)
{
    if (reference == -1)
    {
        ZEDebug2->Error("zeConfigDefinition::SetParamIndex in [" + m_ObjectName +
                        "] > defined array entry index is -1 (undefined).");
        return false;
    }
    // Slots exist only for what was appended: after three calls of Add that succeed, references 0
    // to 2 can be bound and 3 is refused.
    if (reference < 0 || reference >= static_cast<int>(m_ParamIndexes.Count()))
    {
        ZEDebug2->Warning("Extra parameters must be defined at the end of config file. \"" +
                          m_ObjectName + "\"");
        ZEDebug2->Message(ToJSON());
        return false;
    }
    // A position of -1 is what a failed name lookup gives. Stored here, it would make
    // zeConfig::Resolve read the current parameter, so the slot keeps its earlier value.
    if (index.m_Index == -1)
    {
        ZEDebug2->Error(
            "zeConfigDefinition::SetParamIndex[" + m_ObjectName +
            "] > zeParamIndex undefined : " + IntToStr(static_cast<int>(index.m_Index)));
        return false;
    }
    m_ParamIndexes.Set(reference, index);
    return true;
}

zeText0& zeConfigDefinition::ToJSON()
{
    // The text is rebuilt in the member on each call, so a reference kept from an earlier call
    // shows the new text.
    m_JSON = zeText0("{'objectname': '") + zeJSONEscape(m_ObjectName) + "','objectclass': '" +
             zeJSONEscape(m_ObjectClass) + "'}";
    return m_JSON;
}

void zeConfigDefinition::Set(zeText0 name, zeText0 objectclass)
{
    m_ObjectName = name;
    m_ObjectClass = objectclass;
}
