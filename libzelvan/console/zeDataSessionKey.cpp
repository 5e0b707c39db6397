// Session keys and event keys: their texts (JSON-like for the log, XML for
// the session file) and the reading of a key's XML back.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "config/zeTextEscape.h"
#include "console/zeDataSession.h"
#include "console/zeReactionListener.h"

namespace
{

// A decimal attribute; a missing or non-numeric one reads as 0.
int IntAttribute(const TiXmlElement* element, const char* name)
{
    // A missing id reads as 0, which differs from the -1 a new key starts with. TinyXML scans the
    // leading number, so "12abc" reads as 12 here, unlike the stricter time code below.
    int value = 0;
    if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        return 0;
    return value;
}

// The time code attribute, read in 64 bits: false when it is present but
// not a whole decimal number within the session clock's range (signed 32-bit
// milliseconds). A missing attribute reads as 0.
bool TimeCodeAttribute(const TiXmlElement* element, int32_t& timecode, zeText0& text)
{
    // The result is set to 0 before anything can fail, so a refused text leaves 0 and not a
    // partial number.
    const char* value = element->Attribute("timecode");
    timecode = 0;
    if (value == nullptr)
        return true;
    // Handed back for the caller's error line; it stays untouched when the attribute is missing.
    text = value;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look too large.
    errno = 0;
    char* end = nullptr;
    // strtoll skips leading blanks itself and the loop skips trailing ones: "4100 " is accepted,
    // while "41x" and an empty text are refused.
    const long long read = std::strtoll(value, &end, 10);
    while (end != value && end != nullptr && std::isspace(static_cast<unsigned char>(*end)))
        end++;
    // 2147483648 fits in 64 bits but is one past the 32-bit range, so it is refused here instead
    // of turning negative in the cast. ERANGE covers numbers too large even for 64 bits. Negative
    // time codes within the range pass.
    if (end == value || end == nullptr || *end != '\0' || errno == ERANGE ||
        read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
        return false;
    timecode = static_cast<int32_t>(read);
    return true;
}

// True when every number an effect state read from a file carries is finite.
bool Finite(const zeEffectState& state)
{
    // The numbers are listed by hand, so a numeric field added to the effect state is checked only
    // once it is listed here too.
    const double values[] = {state.alpha,         state.tint,           state.tintr,
                             state.tintg,         state.tintb,          state.tintc,
                             state.tints,         state.tempo.m_Angle,  state.tempo.m_Syncro,
                             state.tempo.m_Delta, state.tempo.m_Factor, state.magnitude,
                             state.amplitude};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The child element printed back as an XML text; empty when there is none.
zeText0 ChildText(const TiXmlElement* element, const char* name)
{
    // Only the first child of that name is taken; later ones are ignored.
    const TiXmlElement* child = element->FirstChildElement(name);
    if (child == nullptr)
        return zeText0();
    // The payload readers take a text and not an element, so the subtree is printed again. Indent
    // and line break are emptied because the printer would otherwise add white space of its own
    // between the elements.
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    child->Accept(&printer);
    return zeText0(printer.CStr());
}

} // namespace

// ---- zeDataSessionKey ------------------------------------------------------------------

zeDataSessionKey::zeDataSessionKey()
    : m_TimeCode(0), m_ActionType(ZE_ACTION_UNDEFINED), m_ObjectId(-1), m_ParamId(-1),
      m_ValueId(-1), m_PreconfId(-1)
{
}

// The constructors build on each other down to the empty key, so an id that a form does not take
// stays -1.
zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid) : zeDataSessionKey()
{
    m_TimeCode = timecode;
    m_ActionType = actiontype;
    m_ObjectId = objectid;
}

// The fourth number is the preconfid here but the paramid in the five-number form: (100, a, 3, 7)
// sets m_PreconfId to 7, and adding a fifth number moves that 7 to m_ParamId.
zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid, int preconfid)
    : zeDataSessionKey(timecode, actiontype, objectid)
{
    m_PreconfId = preconfid;
}

zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid,
                                   int valueid)
    : zeDataSessionKey(timecode, actiontype, objectid)
{
    m_ParamId = paramid;
    m_ValueId = valueid;
}

zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid,
                                   int valueid, const zeValue& value)
    : zeDataSessionKey(timecode, actiontype, objectid, paramid, valueid)
{
    m_Value = value;
}

// The action type is not checked against the payload. ToXML picks the payload by action, so an
// effect state given with another action stays in memory but is not written.
zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid,
                                   const zeEffectState& effectstate)
    : zeDataSessionKey(timecode, actiontype, objectid)
{
    m_EffectState = effectstate;
}

zeDataSessionKey::zeDataSessionKey(int timecode, int actiontype, int objectid, int paramid,
                                   const zeParamDefinition& paramdefinition)
    : zeDataSessionKey(timecode, actiontype, objectid)
{
    m_ParamId = paramid;
    m_ParamDefinition = paramdefinition;
}

// Goes through the assignment so that both copy the same fields; the two texts start empty.
zeDataSessionKey::zeDataSessionKey(const zeDataSessionKey& other) : zeDataSessionKey()
{
    *this = other;
}

// A new field has to be added here, or copies of a key lose it. The target's own m_JSON and m_XML
// stay as they were until its next ToJSON or ToXML.
zeDataSessionKey& zeDataSessionKey::operator=(const zeDataSessionKey& other)
{
    if (this == &other)
        return *this;
    m_TimeCode = other.m_TimeCode;
    m_ActionType = other.m_ActionType;
    m_Value = other.m_Value;
    m_ObjectId = other.m_ObjectId;
    m_ParamId = other.m_ParamId;
    m_ValueId = other.m_ValueId;
    m_PreconfId = other.m_PreconfId;
    m_ParamDefinition = other.m_ParamDefinition;
    m_EffectState = other.m_EffectState;
    return *this;
}

zeDataSessionKey::~zeDataSessionKey() {}

bool zeDataSessionKey::IsInTime(int t, int interval) const
{
    // Computed in 64 bits because a time code near the 32-bit maximum plus the interval would
    // overflow. With time code 100 and interval 41, t from 100 to 140 is in time and 141 is not,
    // so a clock stepping by 41 meets the key once. An interval of 0 matches nothing.
    const int64_t start = m_TimeCode;
    return start <= t && static_cast<int64_t>(t) < start + interval;
}

zeText0& zeDataSessionKey::ToJSON()
{
    // The text is rebuilt on each call and returned by reference to the member, so a later call
    // changes what an earlier caller still refers to. All three payloads are written whatever the
    // action is.
    m_JSON = zeText0("{") + "'TimeCode': '" + IntToStr(m_TimeCode) + "'," + "'ActionType': '" +
             IntToStr(m_ActionType) + "'," + "'ObjectId': '" + IntToStr(m_ObjectId) + "'," +
             "'ParamId': '" + IntToStr(m_ParamId) + "'," + "'ValueId': '" + IntToStr(m_ValueId) +
             "'," + "'PreconfId': '" + IntToStr(m_PreconfId) + "',";
    m_JSON += zeText0("'ParamDefinition': ") + m_ParamDefinition.ToJSON() + ",";
    m_JSON += zeText0("'EffectState': ") + m_EffectState.ToJSON() + ",";
    m_JSON += zeText0("'Value': ") + m_Value.ToJSON() + ",";
    m_JSON += "}";
    return m_JSON;
}

zeText0& zeDataSessionKey::ToXML()
{
    // The attributes are plain numbers and need no escaping. As with ToJSON, the returned
    // reference is to a member that the next call overwrites.
    m_XML = zeText0("<zeDataSessionKey timecode='") + IntToStr(m_TimeCode) + "' ";
    m_XML += zeText0(" actiontype='") + IntToStr(m_ActionType) + "' ";
    m_XML += zeText0(" objectid='") + IntToStr(m_ObjectId) + "' ";
    m_XML += zeText0(" paramid='") + IntToStr(m_ParamId) + "' ";
    m_XML += zeText0(" valueid='") + IntToStr(m_ValueId) + "' ";
    m_XML += zeText0(" preconfid='") + IntToStr(m_PreconfId) + "' >";
    // These cases must match those in Set: a payload written for an action that Set does not
    // handle would be lost when the file is read.
    switch (m_ActionType)
    {
        case ZE_ACTION_PARAM_SET:
            m_XML += m_ParamDefinition.ToXML();
            break;
        case ZE_ACTION_EFFECT_SETSTATE:
            m_XML += m_EffectState.ToXML();
            break;
        case ZE_ACTION_VALUE_SET:
            m_XML += m_Value.ToXML();
            break;
        default:
            break;
    }
    m_XML += "</zeDataSessionKey>";
    return m_XML;
}

int zeDataSessionKey::Set(const zeText0& xml)
{
    // The document owns the element found in it, so it has to live until the last read from the
    // element.
    TiXmlDocument doc;
    const TiXmlElement* element = zeXMLParse(xml, "zeDataSessionKey", doc);
    if (element == nullptr)
    {
        zeLogLog(zeText0("No XML zeDataSessionKey in: ") + xml);
        return -1;
    }
    zeText0 timetext;
    int32_t timecode = 0;
    // The time code is checked before any field is written, so a refusal here leaves the key
    // unchanged. A refusal of the effect state further down comes after the numbers have been
    // replaced.
    if (!TimeCodeAttribute(element, timecode, timetext))
    {
        zeLogError(zeText0("zeDataSessionKey::Set > time code [") + timetext +
                   "] is not a number from " +
                   IntToStr(static_cast<int>(std::numeric_limits<int32_t>::min())) + " to " +
                   IntToStr(static_cast<int>(std::numeric_limits<int32_t>::max())) + ": " + xml);
        return -2;
    }
    m_TimeCode = timecode;
    m_ActionType = IntAttribute(element, "actiontype");
    m_ObjectId = IntAttribute(element, "objectid");
    m_ParamId = IntAttribute(element, "paramid");
    m_ValueId = IntAttribute(element, "valueid");
    m_PreconfId = IntAttribute(element, "preconfid");

    // A payload that its own reader refuses leaves the payload as it was.
    switch (m_ActionType)
    {
        case ZE_ACTION_PARAM_SET:
            if (element->FirstChildElement("zeParamDefinition") != nullptr)
            {
                // Read into a copy and taken over only on success, so a half-read definition never
                // reaches the key.
                zeParamDefinition read = m_ParamDefinition;
                if (read.Set(ChildText(element, "zeParamDefinition")) == 0)
                    m_ParamDefinition = read;
            }
            break;
        case ZE_ACTION_EFFECT_SETSTATE:
            if (element->FirstChildElement("zeEffectState") != nullptr)
            {
                zeEffectState read = m_EffectState;
                if (read.Set(ChildText(element, "zeEffectState")) == 0)
                {
                    // This must come before the clamp, which would hide a bad alpha: infinity
                    // would become 1, and a NaN would become 0 because its comparisons are false.
                    if (!Finite(read))
                    {
                        zeLogError(zeText0("zeDataSessionKey::Set > effect state with a value "
                                           "that is not finite: ") +
                                   xml);
                        return -2;
                    }
                    // An alpha of 1.7 becomes 1 and -0.2 becomes 0; the other numbers keep the
                    // values read.
                    read.alpha = std::min(1.0f, std::max(0.0f, read.alpha));
                    m_EffectState = read;
                }
            }
            break;
        case ZE_ACTION_VALUE_SET:
            if (element->FirstChildElement("zeValue") != nullptr)
            {
                // Starts from a new value and not from a copy of m_Value, unlike the two payloads
                // above.
                zeValue read;
                if (read.Set(ChildText(element, "zeValue")) == 0)
                    m_Value = read;
            }
            break;
        default:
            break;
    }
    // Also the result when the payload is missing or refused, so 0 vouches for the element and its
    // time code but not for a payload having been read.
    return 0;
}

// ---- zeDataSessionEventKey ---------------------------------------------------------------

zeDataSessionEventKey::zeDataSessionEventKey() : m_TimeCode(0) {}

// Only this constructor logs; copying an event key, as storing it in a list does, adds no line.
zeDataSessionEventKey::zeDataSessionEventKey(int timecode, const zeMessage& message)
    : m_TimeCode(timecode), m_Message(message)
{
    zeLogMessage(zeText0(" Message Id:") + IntToStr(static_cast<int>(m_Message.m_iDeviceId)));
}

zeDataSessionEventKey::zeDataSessionEventKey(const zeDataSessionEventKey& other)
    : m_TimeCode(other.m_TimeCode), m_Message(other.m_Message)
{
}

zeDataSessionEventKey& zeDataSessionEventKey::operator=(const zeDataSessionEventKey& other)
{
    m_TimeCode = other.m_TimeCode;
    m_Message = other.m_Message;
    return *this;
}

zeDataSessionEventKey::~zeDataSessionEventKey() {}
