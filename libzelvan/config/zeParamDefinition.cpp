/*
 * Builds, copies and serialises parameter definitions and converts parameter types to and from
 * their texts. The text constructors and Set both read the type through ParamTypeFromStr, so a
 * type text missing from the table leaves an undefined definition instead of stopping the load.
 * Options are held twice, as a list that ToJSON writes and as one comma-separated text that ToXML
 * writes. SetDefault chooses its fallback by the type held at that moment, so the type has to be
 * set before it.
 */
#include "config/zeParamDefinition.h"

#include <cstdlib>

#include <tinyxml.h>

#include "config/zeTextEscape.h"
#include "foundation/zeAbstract.h"

namespace
{

// The position of a text is its zeParamType number: TypeToStr indexes with the type and
// ParamTypeFromStr casts the position back. FONT stands at position 9, the number of
// ZE_PARAM_FONT. A text inserted in the middle without renumbering the enum would shift the
// meaning of those after it.
const char* const kParamTypeTexts[] = {
    "ALPHA",        "COLOR",      "BLENDING",      "POLYGONMODE", "SYNC",    "PHASE",
    "TEXT",         "TEXTURE",    "TEXTUREFOLDER", "FONT",        "3DMODEL", "FILE",
    "ZELVANOBJECT", "OBJECT",     "VIDEO",         "SOUND",       "NUM",     "FUNCTION",
    "TRANSLATEX",   "TRANSLATEY", "TRANSLATEZ",    "SCALEX",      "SCALEY",  "SCALEZ",
    "ROTATEX",      "ROTATEY",    "ROTATEZ",       "SCRIPT",      "FILTER",  "COMPOSE",
    "VECTOR",       "INLET",      "OUTLET"};
const int kParamTypeCount = static_cast<int>(sizeof(kParamTypeTexts) / sizeof(kParamTypeTexts[0]));

// The options a and b give "a,b", and an empty list gives an empty text. Commas inside an option
// are not escaped, so such an option comes apart when the text is split again.
zeText0 JoinOptions(const zeTextArray& options)
{
    zeText0 text;
    for (unsigned int i = 0; i < options.Count(); i++)
    {
        if (i > 0)
            text += ",";
        text += options.Get(static_cast<int>(i));
    }
    return text;
}

// The standard default of a parameter type; false for the types that keep
// the given value (OUTLET and numbers outside the table).
bool StandardDefault(zeParamType type, zeValue& value)
{
    switch (type)
    {
        case ZE_PARAM_UNDEFINED:
            value = zeValue(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
            return true;
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_SCALEX:
        case ZE_PARAM_SCALEY:
        case ZE_PARAM_SCALEZ:
            value = zeValue("1.0", "FUNCTION");
            return true;
        case ZE_PARAM_COLOR:
            value =
                zeValue("1.0", "FUNCTION", "1.0", "FUNCTION", "1.0", "FUNCTION", "1.0", "FUNCTION");
            return true;
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
            value = zeValue("0", "INT");
            return true;
        case ZE_PARAM_PHASE:
        case ZE_PARAM_FUNCTION:
        case ZE_PARAM_TRANSLATEX:
        case ZE_PARAM_TRANSLATEY:
        case ZE_PARAM_TRANSLATEZ:
        case ZE_PARAM_ROTATEX:
        case ZE_PARAM_ROTATEY:
        case ZE_PARAM_ROTATEZ:
            value = zeValue("0.0", "FUNCTION");
            return true;
        case ZE_PARAM_TEXT:
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_TEXTUREFOLDER:
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_FILE:
        case ZE_PARAM_OBJECT:
        case ZE_PARAM_VIDEO:
        case ZE_PARAM_SOUND:
        case ZE_PARAM_SCRIPT:
        case ZE_PARAM_FILTER:
            value = zeValue("", "TXT");
            return true;
        case ZE_PARAM_FONT:
            value = zeValue("", "TXT", "", "TXT", "", "TXT");
            return true;
        case ZE_PARAM_ZELVANOBJECT:
            // Emptied in place instead of assigned: this default is a value without sub-values.
            value.RemoveSubValues(true);
            return true;
        case ZE_PARAM_NUM:
            value = zeValue("0", "NUM");
            return true;
        case ZE_PARAM_COMPOSE:
            value = zeValue("composed by", "TXT", "1.0", "FUNCTION", "<nada></nada>", "XML",
                            "12345", "INT");
            return true;
        case ZE_PARAM_VECTOR:
            value =
                zeValue("1.0", "FUNCTION", "2.0", "FUNCTION", "3.0", "FUNCTION", "4.0", "FUNCTION");
            return true;
        case ZE_PARAM_INLET:
            value = zeValue("VARIABLE1", "TXT", "NUMERIC", "TXT");
            return true;
        default:
            return false;
    }
}

} // namespace

zeParamDefinition::zeParamDefinition() : m_Type(ZE_PARAM_UNDEFINED), m_Index(-1) {}

zeParamDefinition::zeParamDefinition(const zeText0& name, zeParamType type)
    : m_Name(name), m_Type(type), m_Index(-1)
{
}

zeParamDefinition::zeParamDefinition(const zeText0& name, const zeText0& type,
                                     const zeText0& property, const zeText0& group,
                                     const zeText0& interpolation, const zeText0& duration,
                                     const zeText0& options)
    : m_Name(name), m_Type(ZE_PARAM_UNDEFINED), m_Index(-1), m_Property(property), m_Group(group)
{
    m_Type = ParamTypeFromStr(type);
    // Only interpolating types get their interpolation set here, and SetInterpolation also
    // switches it on, even for none. The other types keep the default one, which is off with
    // function none. Just three function texts are accepted on this path; another one, such as
    // "expression", gives none with duration 0, although Set would read it as a function.
    if (TypeInterpolates(m_Type))
    {
        zeParamInterpolation fresh;
        if (interpolation == "linear")
            fresh.SetInterpolation(ZE_INTERPOLATION_LINEAR, duration, zeText0());
        else if (interpolation == "easeinoutquad")
            fresh.SetInterpolation(ZE_INTERPOLATION_EASEINOUTQUAD, duration, zeText0());
        else if (interpolation == "easeinoutsin")
            fresh.SetInterpolation(ZE_INTERPOLATION_EASEINOUTSIN, duration, zeText0());
        else
            fresh.SetInterpolation(ZE_INTERPOLATION_NONE, zeText0("0"), zeText0());
        m_Interpolation = fresh;
    }
    if (options.Length() > 0)
        SetOptions(options);
}

// The temporary is built with an empty options text, which skips its SetOptions call, and the list
// is then stored directly. The default constructor runs first so that type and index hold defined
// values before the assignment.
zeParamDefinition::zeParamDefinition(const zeText0& name, const zeText0& type,
                                     const zeText0& property, const zeText0& group,
                                     const zeText0& interpolation, const zeText0& duration,
                                     const zeTextArray& options)
    : zeParamDefinition()
{
    *this = zeParamDefinition(name, type, property, group, interpolation, duration, zeText0());
    m_Options = options;
}

zeParamDefinition::zeParamDefinition(const zeParamDefinition& other) : zeParamDefinition()
{
    *this = other;
}

// The copy constructor and the options-list constructor both rest on this assignment, so a new
// member that is left out here is lost in those copies too.
zeParamDefinition& zeParamDefinition::operator=(const zeParamDefinition& other)
{
    if (&other == this)
        return *this;
    m_Name = other.m_Name;
    m_Type = other.m_Type;
    m_Index = other.m_Index;
    m_DefaultValue = other.m_DefaultValue;
    m_Interpolation = other.m_Interpolation;
    m_Property = other.m_Property;
    m_Group = other.m_Group;
    m_OptionsStr = other.m_OptionsStr;
    m_Options = other.m_Options;
    return *this;
}

zeParamDefinition::~zeParamDefinition() {}

zeText0 zeParamDefinition::TypeToStr(zeParamType type)
{
    int t = static_cast<int>(type);
    // The lower bound matters because ZE_PARAM_UNDEFINED is -1 and would index before the table.
    if (t >= 0 && t < kParamTypeCount)
        return zeText0(kParamTypeTexts[t]);
    return zeText0("UNDEFINED");
}

zeParamType zeParamDefinition::ParamTypeFromStr(const zeText0& text)
{
    for (int t = 0; t < kParamTypeCount; t++)
        if (text == kParamTypeTexts[t])
            return static_cast<zeParamType>(t);
    // "UNDEFINED" is what TypeToStr writes for an undefined type, so reading it back is expected
    // and not logged.
    if (text != "UNDEFINED")
        zeAbstract::ZEDebug2->Log(
            zeText0("zeParamDefinition::ParamTypeFromStr > unknown parameter type: [") + text +
            "]");
    return ZE_PARAM_UNDEFINED;
}

// Holds for the types whose standard default is a single number, apart from BLENDING and
// POLYGONMODE. COLOR and VECTOR, with four numbers each, are not among them.
bool zeParamDefinition::TypeInterpolates(zeParamType type)
{
    switch (type)
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_PHASE:
        case ZE_PARAM_NUM:
        case ZE_PARAM_FUNCTION:
        case ZE_PARAM_TRANSLATEX:
        case ZE_PARAM_TRANSLATEY:
        case ZE_PARAM_TRANSLATEZ:
        case ZE_PARAM_SCALEX:
        case ZE_PARAM_SCALEY:
        case ZE_PARAM_SCALEZ:
        case ZE_PARAM_ROTATEX:
        case ZE_PARAM_ROTATEY:
        case ZE_PARAM_ROTATEZ:
            return true;
        default:
            return false;
    }
}

void zeParamDefinition::SetDefault(const zeValue& value)
{
    // Stored first because StandardDefault leaves some types, such as OUTLET, untouched; those
    // keep the value as given.
    m_DefaultValue = value;
    // The count is tested before sub-value 0 is read. For a NUM parameter an empty value becomes
    // "0" of type NUM, while a value with a typed first sub-value stays as it is. A later SetType
    // does not choose the default again.
    if (value.GetSubValueCount() == 0 || value.GetSubValue(0).GetType() == ZE_VALUE_UNDEFINED)
        StandardDefault(m_Type, m_DefaultValue);
}

void zeParamDefinition::SetOptions(const zeTextArray& options)
{
    m_Options = options;
    m_OptionsStr = JoinOptions(options);
}

void zeParamDefinition::SetOptions(const zeText0& options)
{
    m_OptionsStr = options;
    m_Options = options.Explode(",");
}

zeText0& zeParamDefinition::ToJSON()
{
    zeText0 options;
    for (unsigned int i = 0; i < m_Options.Count(); i++)
    {
        if (i > 0)
            options += ",";
        options += zeText0("'") + zeJSONEscape(m_Options.Get(static_cast<int>(i))) + "'";
    }
    // The interpolation goes in without quotes because its ToJSON already gives a whole object.
    // The type text needs no escaping, as it comes from the fixed table or is "UNDEFINED". The
    // result lives in m_JSON, so the returned reference shows the new text after the next call.
    m_JSON = zeText0("{") + "'name': '" + zeJSONEscape(m_Name) + "'" + "," + "'t': '" +
             GetTypeStr() + "'" + "," + "'id': '" + IntToStr(static_cast<int>(m_Index)) + "'" +
             "," + "'pr': '" + zeJSONEscape(m_Property) + "'" + "," + "'gr': '" +
             zeJSONEscape(m_Group) + "'" + "," + "'it': " + m_Interpolation.ToJSON() + "," +
             "'op': [" + options + "]" + "}";
    return m_JSON;
}

zeText0& zeParamDefinition::ToXML()
{
    // Writes the same eight attributes that Set reads. The default value has no attribute and so
    // does not travel with the XML.
    m_XML = zeText0("<zeParamDefinition ") + "name='" + zeXMLEscape(m_Name) + "' " + "type='" +
            GetTypeStr() + "' " + "index='" + IntToStr(static_cast<int>(m_Index)) + "' " +
            "property='" + zeXMLEscape(m_Property) + "' " + "options='" +
            zeXMLEscape(m_OptionsStr) + "' " + "group='" + zeXMLEscape(m_Group) + "' " +
            "interpolation='" + m_Interpolation.GetFunctionToText() + "' " + "duration='" +
            IntToStr(static_cast<int>(m_Interpolation.GetDuration())) + "' >" +
            "</zeParamDefinition>";
    return m_XML;
}

int zeParamDefinition::Set(const zeText0& xml)
{
    // The document owns the parsed nodes, so it has to live until the last attribute has been
    // read.
    TiXmlDocument doc;
    const TiXmlElement* element = zeXMLParse(xml, "zeParamDefinition", doc);
    if (element == nullptr)
    {
        zeAbstract::ZEDebug2->Log(
            zeText0("zeParamDefinition::Set > No XML zeParamDefinition in: ") + xml);
        // Nothing has been assigned yet, so a failed parse leaves the definition as it was.
        return -1;
    }
    m_Name = zeXMLAttribute(*element, "name");
    m_Type = ParamTypeFromStr(zeXMLAttribute(*element, "type"));
    // atoi gives 0 for a text that does not start with a number, not the -1 of a fresh definition.
    m_Index = std::atoi(zeXMLAttribute(*element, "index"));
    m_Property = zeXMLAttribute(*element, "property");
    m_OptionsStr = zeXMLAttribute(*element, "options");
    m_Group = zeXMLAttribute(*element, "group");
    // Unlike the text constructor, this sets and switches on the interpolation whatever the type
    // is. "linear" with "500" gives a linear transition of 500 milliseconds, and an unreadable
    // function text gives none with duration 0.
    m_Interpolation.SetInterpolation(zeXMLAttribute(*element, "interpolation"),
                                     zeXMLAttribute(*element, "duration"), zeText0());
    return 0;
}
