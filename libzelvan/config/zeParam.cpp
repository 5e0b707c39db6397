/*
 * Keeps one parameter's list of values beside its definition, with a current position in that list
 * and a pointer to external data. The position is set by index or moved step by step, and each
 * move on a non-empty list clears the mark that Update() sets while external data is attached.
 * Readers take their datum through GetData(), which runs it through the definition's interpolation
 * when that is on. A parameter without values can receive one default value chosen by its type,
 * and the whole parameter can be written out as text.
 */
#include "config/zeParam.h"

#include "foundation/zeAbstract.h"

zeParam::zeParam()
    : m_ValueIndex(0), m_pExternData(nullptr), m_bExternDataUpdated(0), m_ReadValues(0)
{
}

zeParam::zeParam(zeParamDefinition& definition) : zeParam()
{
    m_Definition = definition;
}

// Delegating to the default constructor first gives the plain members defined values before the
// assignment runs.
zeParam::zeParam(const zeParam& other) : zeParam()
{
    *this = other;
}

// The external data pointer is copied as it is, so both parameters refer to the same data. m_JSON
// is left out because ToJSON() rebuilds it on each call.
zeParam& zeParam::operator=(const zeParam& other)
{
    if (&other == this)
        return *this;
    m_bExternDataUpdated = other.m_bExternDataUpdated;
    m_pExternData = other.m_pExternData;
    m_Definition = other.m_Definition;
    m_Values = other.m_Values;
    m_ValueIndex = other.m_ValueIndex;
    m_EmptyValues = other.m_EmptyValues;
    m_ReadValues = other.m_ReadValues;
    return *this;
}

// m_EmptyValues holds one entry per empty value, so an index may occur several times: with entries
// 1, 1, 3 the result for i = 1 is 2. The entries only count while the caller's count still equals
// m_ReadValues; with any other count the answer is 0.
int zeParam::EmptyValuesBefore(int i, int count) const
{
    if (count != m_ReadValues)
        return 0;
    int n = 0;
    for (int before : m_EmptyValues)
        if (before == i)
            n++;
    return n;
}

zeParam::~zeParam() {}

void zeParam::DeleteValue(int i)
{
    if (i < 0 || i >= GetValuesCount())
    {
        zeAbstract::ZEDebug2->Log(zeText0("zeParam::DeleteValue > ") + m_Definition.GetName() +
                                  ": no value at index " + IntToStr(i) + " of " +
                                  IntToStr(GetValuesCount()));
        return;
    }
    m_Values.Remove(i);
}

// An index outside the list is logged and leaves both the position and the external data mark as
// they were, so -1 cannot be set from here.
void zeParam::SetIndexValue(int i)
{
    if (i < 0 || i >= GetValuesCount())
    {
        zeAbstract::ZEDebug2->Log(zeText0("zeParam::SetIndexValue > ") + m_Definition.GetName() +
                                  ": no value at index " + IntToStr(i) + " of " +
                                  IntToStr(GetValuesCount()));
        return;
    }
    m_ValueIndex = i;
    m_bExternDataUpdated = 0;
}

// Stops at the last value instead of wrapping: with 3 values, index 2 stays 2, yet the external
// data mark is still cleared. An empty list gives index -1, from which the next step over a filled
// list reaches 0.
void zeParam::NextValue()
{
    int count = GetValuesCount();
    if (count == 0)
    {
        m_ValueIndex = -1;
        return;
    }
    m_bExternDataUpdated = 0;
    if (m_ValueIndex < count - 1)
        m_ValueIndex++;
}

// Stops at index 0 without wrapping. An index of -1 also stays put, since only positions above 0
// step back.
void zeParam::PrevValue()
{
    if (GetValuesCount() == 0)
    {
        m_ValueIndex = -1;
        return;
    }
    m_bExternDataUpdated = 0;
    if (m_ValueIndex > 0)
        m_ValueIndex--;
}

void zeParam::FirstValue()
{
    if (GetValuesCount() == 0)
    {
        m_ValueIndex = -1;
        return;
    }
    m_bExternDataUpdated = 0;
    m_ValueIndex = 0;
}

void zeParam::Update()
{
    if (m_pExternData != nullptr)
        m_bExternDataUpdated = 1;
}

zeData& zeParam::GetData()
{
    zeData* datum = &GetSourceData();
    zeParamInterpolation& interpolation = m_Definition.GetInterpolation();
    if (!interpolation.IsOn())
        return *datum;
    // A function datum's conversions return its last evaluated result without computing a new one,
    // so it is evaluated before the interpolation receives it.
    datum->Eval();
    return interpolation.InterpolateData(*datum);
}

// Does nothing once a value exists. The default is a single value whose components are sub-values:
// a colour gets one value with four "1.0" sub-values, not four values.
void zeParam::SetDefaultValue()
{
    if (GetValuesCount() > 0)
        return;

    zeValue value;
    auto addText = [&value](const char* text, zeValueType type, int count)
    {
        for (int i = 0; i < count; i++)
        {
            zeValueBase sub;
            sub.SetText(text);
            sub.SetType(type);
            value.AddSubValue(sub);
        }
    };

    switch (m_Definition.GetType())
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_SCALEX:
        case ZE_PARAM_SCALEY:
        case ZE_PARAM_SCALEZ:
            addText("1.0", ZE_VALUE_FUNCTION, 1);
            break;
        case ZE_PARAM_COLOR:
            addText("1.0", ZE_VALUE_FUNCTION, 4);
            break;
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
        case ZE_PARAM_NUM:
        {
            zeValueBase sub;
            sub.SetInt(0);
            sub.SetType(ZE_VALUE_NUM);
            value.AddSubValue(sub);
            break;
        }
        case ZE_PARAM_PHASE:
        case ZE_PARAM_FUNCTION:
        case ZE_PARAM_TRANSLATEX:
        case ZE_PARAM_TRANSLATEY:
        case ZE_PARAM_TRANSLATEZ:
        case ZE_PARAM_ROTATEX:
        case ZE_PARAM_ROTATEY:
        case ZE_PARAM_ROTATEZ:
            addText("0.0", ZE_VALUE_FUNCTION, 1);
            break;
        case ZE_PARAM_TEXT:
        case ZE_PARAM_TEXTUREFOLDER:
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_OBJECT:
        case ZE_PARAM_VIDEO:
        case ZE_PARAM_SOUND:
        case ZE_PARAM_SCRIPT:
        {
            // The lists of a project's objects start without a value.
            zeText0 name = m_Definition.GetName();
            if (name == "effect" || name == "preeffect" || name == "posteffect" ||
                name == "mastereffect" || name == "devices" || name == "resources")
                return;
            addText("", ZE_VALUE_TXT, 1);
            break;
        }
        case ZE_PARAM_TEXTURE:
            addText("default", ZE_VALUE_TXT, 1);
            break;
        case ZE_PARAM_FONT:
            addText("fonts/Tuffy.ttf", ZE_VALUE_TXT, 1);
            break;
        case ZE_PARAM_ZELVANOBJECT:
            return;
        case ZE_PARAM_FILTER:
            addText("", ZE_VALUE_TXT, 4);
            break;
        case ZE_PARAM_COMPOSE:
            addText("", ZE_VALUE_TXT, 3);
            break;
        case ZE_PARAM_VECTOR:
            addText("0.0", ZE_VALUE_FLOAT, 2);
            break;
        default:
            // FILE, INLET, OUTLET and untyped parameters: one empty value.
            break;
    }
    // Cases that break end here, those that return leave the list empty. For types without a case
    // of their own, the added value has no sub-values.
    m_Values.Add(value);
}

// The one conversion made is from number to function; any other request returns true and changes
// nothing. The definition changes first, then the sub-values in order, and the first refusal ends
// the loop with the earlier changes kept.
bool zeParam::FixType(zeParamType type)
{
    if (type != ZE_PARAM_FUNCTION || m_Definition.GetType() != ZE_PARAM_NUM)
        return true;
    m_Definition.SetType(ZE_PARAM_FUNCTION);
    for (int v = 0; v < GetValuesCount(); v++)
    {
        zeValue& value = m_Values.GetRef(v);
        for (int s = 0; s < value.GetSubValueCount(); s++)
            if (!value.GetSubValue(s).FixType(ZE_VALUE_FUNCTION))
                return false;
    }
    return true;
}

// Success is judged by the number of options the definition holds afterwards, not by comparing
// their texts.
bool zeParam::FixOptions(zeTextArray& options)
{
    m_Definition.SetOptions(options);
    return m_Definition.GetOptions().Count() == options.Count();
}

// The result refers to m_JSON, which the next call on this parameter overwrites, so a caller that
// needs the text longer must copy it.
zeText0& zeParam::ToJSON()
{
    // Keys stand in single quotes, and 'pid' is the current position, which is -1 after stepping
    // through an empty list.
    m_JSON = zeText0("{") + "'pdef': " + m_Definition.ToJSON() + "," +
             "'pid': " + IntToStr(static_cast<int>(m_ValueIndex)) + "," + "'pvals': [";
    for (int v = 0; v < GetValuesCount(); v++)
    {
        if (v > 0)
            m_JSON += ",";
        m_JSON += m_Values.GetRef(v).ToJSON();
    }
    m_JSON += zeText0("]") + "}";
    return m_JSON;
}
