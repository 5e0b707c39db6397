/*
 * Holds parameter values and converts them between typed data and text. Each sub-value pairs a
 * datum with a definition, whose value type selects how a text is read. Text enters through
 * AddSubValue or, as XML, through Set; ToJSON and ToXML of a value join the texts of its
 * sub-values. These writers return a reference to a member text that the next call on the same
 * object rewrites, so copy it if it must last. A Set that finds no matching element logs the text
 * and changes nothing.
 */
#include "config/zeValue.h"

#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "config/zeTextEscape.h"
#include "foundation/zeAbstract.h"

namespace
{

// Indexed by zeValueType, so the order must match the enum: "TXT" stands at position 7 because
// ZE_VALUE_TXT is 7. TypeToStr and ValueTypeFromStr both rely on this. UNDEFINED (11) has no entry
// and is handled apart.
const char* const kValueTypeTexts[] = {"NUM",    "CHAR", "INT", "LONG",     "FLOAT", "DOUBLE",
                                       "MATRIX", "TXT",  "LNK", "FUNCTION", "XML"};
const int kValueTypeCount = static_cast<int>(sizeof(kValueTypeTexts) / sizeof(kValueTypeTexts[0]));

// Numbers read from a value text the way the C scanf family reads them; 0
// when the text does not start with one.
int ScanInt(const zeText0& text)
{
    int v = 0;
    // "%i" takes the base from the prefix: "0x10" gives 16, "010" gives 8 and "12.7" gives 12,
    // since reading stops at the point.
    if (std::sscanf(static_cast<const char*>(text), "%i", &v) != 1)
        return 0;
    return v;
}

int32_t ScanLong(const zeText0& text)
{
    long v = 0;
    if (std::sscanf(static_cast<const char*>(text), "%li", &v) != 1)
        return 0;
    // Narrows to 32 bits; where long has 64 bits, "4294967297" comes back as 1.
    return static_cast<int32_t>(v);
}

float ScanFloat(const zeText0& text)
{
    float v = 0.0f;
    if (std::sscanf(static_cast<const char*>(text), "%f", &v) != 1)
        return 0.0f;
    return v;
}

double ScanDouble(const zeText0& text)
{
    double v = 0.0;
    if (std::sscanf(static_cast<const char*>(text), "%lf", &v) != 1)
        return 0.0;
    return v;
}

// A character sub-value's text: its code as a whole number (as files store
// it, "65" for 'A'), else the character itself (its first byte; 0 for an
// empty text).
char CharFromText(const zeText0& text)
{
    const char* s = text;
    const size_t length = text.Length();
    size_t i = (length > 0 && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    const size_t digits = i;
    while (i < length && s[i] >= '0' && s[i] <= '9')
        i++;
    // The whole text must be digits after an optional sign to count as a code. "65" gives 'A' and
    // "7" gives the character with code 7, not the digit '7', which has to be written "55". "6x"
    // and a lone "-" fail the test and give their first byte.
    if (i > digits && i == length)
        return static_cast<char>(std::strtol(s, nullptr, 10));
    return length > 0 ? s[0] : 0;
}

void LogMissingElement(const char* name, const zeText0& text)
{
    zeAbstract::ZEDebug2->Log(zeText0("No XML ") + name + " in: " + text);
}

} // namespace

// ---------------------------------------------------------------------------
// zeValueDefinition

zeValueDefinition::zeValueDefinition()
    : m_Type(ZE_VALUE_UNDEFINED), m_Index(-1), m_RangeMin(-1.0f), m_RangeMax(-1.0f)
{
}

zeValueDefinition::zeValueDefinition(const zeValueDefinition& other) : zeValueDefinition()
{
    *this = other;
}

// The JSON and XML texts are not copied; they are rebuilt when asked for.
zeValueDefinition& zeValueDefinition::operator=(const zeValueDefinition& other)
{
    m_Type = other.m_Type;
    m_Index = other.m_Index;
    m_CodeName = other.m_CodeName;
    m_RangeMin = other.m_RangeMin;
    m_RangeMax = other.m_RangeMax;
    m_Attribute = other.m_Attribute;
    return *this;
}

zeValueDefinition::~zeValueDefinition() {}

void zeValueDefinition::SetRange(float min, float max)
{
    m_RangeMin = min;
    m_RangeMax = max;
}

// The bounds are read independently, so one can change while the other stays: "abc" and "5" set
// only the maximum. Their order is not checked.
void zeValueDefinition::SetRange(zeText0 min, zeText0 max)
{
    float v = 0.0f;
    if (std::sscanf(static_cast<const char*>(min), "%f", &v) == 1)
        m_RangeMin = v;
    if (std::sscanf(static_cast<const char*>(max), "%f", &v) == 1)
        m_RangeMax = v;
}

void zeValueDefinition::GetRange(float* min, float* max) const
{
    if (min == nullptr || max == nullptr)
        return;
    *min = m_RangeMin;
    *max = m_RangeMax;
}

zeText0 zeValueDefinition::TypeToStr(zeValueType type)
{
    int t = static_cast<int>(type);
    if (t >= 0 && t < kValueTypeCount)
        return zeText0(kValueTypeTexts[t]);
    return zeText0("UNDEFINED");
}

zeValueType zeValueDefinition::ValueTypeFromStr(const zeText0& text)
{
    for (int t = 0; t < kValueTypeCount; t++)
        if (text == kValueTypeTexts[t])
            return static_cast<zeValueType>(t);
    // "UNDEFINED" is a legitimate text that merely has no table entry, so it is not logged.
    if (text != "UNDEFINED")
        zeAbstract::ZEDebug2->Log(
            zeText0("zeValueDefinition::ValueTypeFromStr > unknown value type: [") + text + "]");
    return ZE_VALUE_UNDEFINED;
}

zeText0& zeValueDefinition::ToJSON()
{
    m_JSON = zeText0("{") + "'t': '" + GetTypeStr() + "'";
    if (m_CodeName.Length() > 0)
        m_JSON += zeText0(",") + "'cod': '" + zeJSONEscape(m_CodeName) + "'";
    // Equal bounds mean that there is no range to report. The default of -1 and -1 therefore
    // writes neither key, while 0 and 1 write both.
    if (m_RangeMin != m_RangeMax)
    {
        m_JSON += zeText0(",") + "'min': " + FloatToStr(m_RangeMin);
        m_JSON += zeText0(",") + "'max': " + FloatToStr(m_RangeMax);
    }
    m_JSON += "}";
    return m_JSON;
}

// The index and the attribute are not written, so a definition read back with Set keeps whatever
// it held for them.
zeText0& zeValueDefinition::ToXML()
{
    m_XML = zeText0("<zeValueDefinition ") + "codename='" + zeXMLEscape(m_CodeName) + "'" + " " +
            "type='" + GetTypeStr() + "'" + " " + "min='" + FloatToStr(m_RangeMin) + "'" + " " +
            "max='" + FloatToStr(m_RangeMax) + "'" + " " + ">" + "</zeValueDefinition>";
    return m_XML;
}

int zeValueDefinition::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    const TiXmlElement* element = zeXMLParse(xml, "zeValueDefinition", doc);
    if (element == nullptr)
    {
        LogMissingElement("zeValueDefinition", xml);
        return -1;
    }
    m_CodeName = zeXMLAttribute(*element, "codename");
    m_Type = ValueTypeFromStr(zeXMLAttribute(*element, "type"));
    // Unlike SetRange with texts, a missing or non-numeric bound becomes 0 here instead of leaving
    // the old one.
    m_RangeMin = static_cast<float>(std::atof(zeXMLAttribute(*element, "min")));
    m_RangeMax = static_cast<float>(std::atof(zeXMLAttribute(*element, "max")));
    return 0;
}

// ---------------------------------------------------------------------------
// zeValueBase

zeValueBase::zeValueBase() {}

// Starts from a default datum; the assignment then copies both the definition and the datum.
zeValueBase::zeValueBase(const zeValueBase& other) : zeData()
{
    *this = other;
}

zeValueBase& zeValueBase::operator=(const zeValueBase& other)
{
    m_Definition = other.m_Definition;
    zeData::operator=(other);
    return *this;
}

zeValueBase::~zeValueBase() {}

bool zeValueBase::FixType(zeValueType type)
{
    if (type != ZE_VALUE_FUNCTION)
        return true;
    zeValueType current = GetType();
    // Relies on the enum order: NUM to DOUBLE are 0 to 5, which includes CHAR.
    if (current >= ZE_VALUE_NUM && current <= ZE_VALUE_DOUBLE)
    {
        // The number must be turned into text before SetFun stores the function over it. The value
        // type follows, so that later reads treat the text as a function.
        SetFun(ToText());
        SetType(ZE_VALUE_FUNCTION);
        return true;
    }
    return current == ZE_VALUE_FUNCTION;
}

zeText0& zeValueBase::ToJSON()
{
    m_JSON = zeText0("{") + "'d':" + m_Definition.ToJSON() + "," + "'v':" + "'" +
             zeJSONEscape(ToText()) + "'" + "}";
    return m_JSON;
}

// Of the definition only the type is written. The value appears twice, as attribute and as element
// content; Set reads the attribute.
zeText0& zeValueBase::ToXML()
{
    zeText0 value = zeXMLEscape(ToText());
    m_XML = zeText0("<zeValueBase ") + " " + "type='" + GetTypeStr() + "'" + " " + "value='" +
            value + "'" + " " + ">" + value + "</zeValueBase>";
    return m_XML;
}

int zeValueBase::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    const TiXmlElement* element = zeXMLParse(xml, "zeValueBase", doc);
    if (element == nullptr)
    {
        LogMissingElement("zeValueBase", xml);
        return -1;
    }
    zeText0 value = zeXMLAttribute(*element, "value");
    // Chooses by the type held before this call, not by the one in the XML. A fresh sub-value is
    // UNDEFINED, so it takes the default branch and keeps the value as a text datum.
    switch (GetType())
    {
        case ZE_VALUE_NUM:
        case ZE_VALUE_INT:
            SetInt(std::atoi(value));
            break;
        case ZE_VALUE_CHAR:
            // Expects the character's code: "65" gives 'A', while a letter gives 0.
            SetChar(static_cast<char>(std::atoi(value)));
            break;
        case ZE_VALUE_LONG:
            SetLong(std::atoi(value));
            break;
        case ZE_VALUE_FLOAT:
            SetFloat(static_cast<float>(std::atof(value)));
            break;
        case ZE_VALUE_DOUBLE:
            SetDouble(std::atof(value));
            break;
        case ZE_VALUE_FUNCTION:
            SetFun(value);
            break;
        default:
            SetText(value);
            break;
    }
    // Must stay after the switch, which still needs the previous type.
    SetType(zeValueDefinition::ValueTypeFromStr(zeXMLAttribute(*element, "type")));
    return 0;
}

// ---------------------------------------------------------------------------
// zeValue

zeValue::zeValue() {}

zeValue::zeValue(const zeValue& other)
{
    *this = other;
}

// Copies only the list; the JSON and XML texts stay as they were.
zeValue& zeValue::operator=(const zeValue& other)
{
    if (&other != this)
        m_SubValues = other.m_SubValues;
    return *this;
}

zeValue::zeValue(const zeText0& text, zeValueType type)
{
    AddSubValue(text, type);
}

zeValue::zeValue(const zeText0& text, const zeText0& type)
{
    AddSubValue(text, type);
}

zeValue::zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2)
{
    AddSubValue(t1, type1);
    AddSubValue(t2, type2);
}

zeValue::zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2,
                 const zeText0& t3, const zeText0& type3)
{
    AddSubValue(t1, type1);
    AddSubValue(t2, type2);
    AddSubValue(t3, type3);
}

zeValue::zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2,
                 const zeText0& t3, const zeText0& type3, const zeText0& t4, const zeText0& type4)
{
    AddSubValue(t1, type1);
    AddSubValue(t2, type2);
    AddSubValue(t3, type3);
    AddSubValue(t4, type4);
}

zeValue::zeValue(char c)
{
    zeValueBase sub;
    sub.SetChar(c);
    m_SubValues.Add(sub);
}

zeValue::zeValue(int i)
{
    zeValueBase sub;
    sub.SetInt(i);
    m_SubValues.Add(sub);
}

zeValue::zeValue(long l)
{
    zeValueBase sub;
    sub.SetLong(l);
    m_SubValues.Add(sub);
}

zeValue::zeValue(float f)
{
    zeValueBase sub;
    sub.SetFloat(f);
    m_SubValues.Add(sub);
}

zeValue::zeValue(double d)
{
    zeValueBase sub;
    sub.SetDouble(d);
    m_SubValues.Add(sub);
}

zeValue::~zeValue() {}

void zeValue::AddSubValue(const zeValueBase& sub)
{
    m_SubValues.Add(sub);
}

void zeValue::AddSubValue(const zeText0& text, const zeText0& type)
{
    zeValueBase sub;
    // These four types have no parsed form here, so their text is stored as it is; a matrix too
    // stays text.
    if (type == "TXT" || type == "LNK" || type == "XML" || type == "MATRIX")
    {
        sub.SetText(text);
        sub.SetType(zeValueDefinition::ValueTypeFromStr(type));
    }
    else if (type == "NUM" || type == "INT")
    {
        sub.SetInt(ScanInt(text));
        sub.SetType(type == "NUM" ? ZE_VALUE_NUM : ZE_VALUE_INT);
    }
    else if (type == "CHAR")
    {
        sub.SetChar(CharFromText(text));
        sub.SetType(ZE_VALUE_CHAR);
    }
    else if (type == "LONG")
    {
        sub.SetLong(ScanLong(text));
        sub.SetType(ZE_VALUE_LONG);
    }
    else if (type == "FLOAT")
    {
        sub.SetFloat(ScanFloat(text));
        sub.SetType(ZE_VALUE_FLOAT);
    }
    else if (type == "DOUBLE")
    {
        sub.SetDouble(ScanDouble(text));
        sub.SetType(ZE_VALUE_DOUBLE);
    }
    else if (type == "FUNCTION")
    {
        sub.SetFun(text);
        sub.SetType(ZE_VALUE_FUNCTION);
    }
    else if (type != "UNDEFINED")
    {
        zeAbstract::ZEDebug2->Log(zeText0("zeValue::AddSubValue > unknown value type: [") + type +
                                  "], value dropped: [" + text + "]");
    }
    // Also reached for an unknown type, so that each call appends exactly one sub-value and the
    // positions of later ones do not shift.
    m_SubValues.Add(sub);
}

void zeValue::AddSubValue(const zeText0& text, zeValueType type)
{
    zeValueBase sub;
    // Stored first as the fallback for types without a case below. UNDEFINED therefore keeps its
    // text here, whereas the overload taking the type text "UNDEFINED" drops it.
    sub.SetText(text);
    switch (type)
    {
        case ZE_VALUE_NUM:
        case ZE_VALUE_INT:
            sub.SetInt(ScanInt(text));
            break;
        case ZE_VALUE_CHAR:
            sub.SetChar(CharFromText(text));
            break;
        case ZE_VALUE_LONG:
            sub.SetLong(ScanLong(text));
            break;
        case ZE_VALUE_FLOAT:
            sub.SetFloat(ScanFloat(text));
            break;
        case ZE_VALUE_DOUBLE:
            sub.SetDouble(ScanDouble(text));
            break;
        case ZE_VALUE_FUNCTION:
            sub.SetFun(text);
            break;
        default:
            break;
    }
    sub.SetType(type);
    m_SubValues.Add(sub);
}

void zeValue::RemoveSubValue(int i)
{
    if (i < 0 || i >= GetSubValueCount())
    {
        zeAbstract::ZEDebug2->Log(zeText0("zeValue::RemoveSubValue > no sub-value at index ") +
                                  IntToStr(i) + " of " + IntToStr(GetSubValueCount()));
        return;
    }
    m_SubValues.Remove(i);
}

void zeValue::RemoveSubValues(bool keep_first)
{
    if (!keep_first || m_SubValues.Count() == 0)
    {
        m_SubValues.Empty();
        return;
    }
    // Must be a copy, because the list is emptied before the element is added again.
    zeValueBase first = m_SubValues.Get(0);
    m_SubValues.Empty();
    m_SubValues.Add(first);
}

zeValueBase& zeValue::operator[](int i)
{
    return GetSubValue(i == -1 ? 0 : i);
}

zeValueBase& zeValue::GetLastSubValue()
{
    // For an empty list the index is -1, which GetSubValue answers with the list's fallback
    // element.
    return GetSubValue(GetSubValueCount() - 1);
}

zeText0& zeValue::ToJSON()
{
    m_JSON = "[";
    for (int i = 0; i < GetSubValueCount(); i++)
    {
        if (i > 0)
            m_JSON += ",";
        m_JSON += m_SubValues.GetRef(i).ToJSON();
    }
    m_JSON += "]";
    return m_JSON;
}

zeText0& zeValue::ToXML()
{
    m_XML = "<zeValue>";
    for (int i = 0; i < GetSubValueCount(); i++)
        m_XML += m_SubValues.GetRef(i).ToXML();
    m_XML += "</zeValue>";
    return m_XML;
}

int zeValue::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    const TiXmlElement* element = zeXMLParse(xml, "zeValue", doc);
    if (element == nullptr)
    {
        LogMissingElement("zeValue", xml);
        return -1;
    }
    int i = 0;
    for (const TiXmlElement* child = element->FirstChildElement("zeValueBase"); child != nullptr;
         child = child->NextSiblingElement("zeValueBase"), i++)
    {
        // zeValueBase::Set takes text, so each child element is printed back to XML and parsed a
        // second time.
        TiXmlPrinter printer;
        child->Accept(&printer);
        zeValueBase sub;
        sub.Set(zeText0(printer.CStr()));
        // Overwrites by position and appends beyond the end. With one sub-value held and three
        // elements read, the first replaces it and the other two are added. With fewer elements
        // than sub-values, the remaining ones stay. A replaced sub-value also loses its index,
        // code name, range and attribute, as the new one has defaults for them.
        if (i < GetSubValueCount())
            m_SubValues.Set(i, sub);
        else
            m_SubValues.Add(sub);
    }
    return 0;
}
