// Values of parameters. A value (zeValue) is an ordered list of sub-values
// (zeValueBase): a colour has four, most values one. A sub-value is a datum
// (zeData) with a description (zeValueDefinition): its value type, index,
// code name, range and attribute.
//
// A sub-value has two types: its value type (how it is written and read as
// text) and the type of its datum (what the datum holds now).
//
// Each class writes a JSON-like text (remote-control API) and an XML text
// (session files) and reads that XML text back with Set, which returns 0, or
// -1 when the text holds no element of the expected name.
#ifndef ZE_CONFIG_ZEVALUE_H
#define ZE_CONFIG_ZEVALUE_H

#include <cstdint>

#include "config/zeData.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"

enum zeValueType : int32_t
{
    ZE_VALUE_NUM = 0,
    ZE_VALUE_CHAR = 1,
    ZE_VALUE_INT = 2,
    ZE_VALUE_LONG = 3,
    ZE_VALUE_FLOAT = 4,
    ZE_VALUE_DOUBLE = 5,
    ZE_VALUE_MATRIX = 6,
    ZE_VALUE_TXT = 7,
    ZE_VALUE_LNK = 8,
    ZE_VALUE_FUNCTION = 9,
    ZE_VALUE_XML = 10,
    ZE_VALUE_UNDEFINED = 11
};

class zeValueDefinition
{
public:
    zeValueDefinition();
    zeValueDefinition(const zeValueDefinition& other);
    zeValueDefinition& operator=(const zeValueDefinition& other);
    virtual ~zeValueDefinition();

    void SetType(zeValueType type) { m_Type = type; }
    zeValueType GetType() const { return m_Type; }
    void SetIndex(int index) { m_Index = index; }
    int GetIndex() const { return m_Index; }
    void SetCodeName(zeText0 name) { m_CodeName = name; }
    zeText0 GetCodeName() const { return m_CodeName; }
    void SetAttribute(zeText0 attribute) { m_Attribute = attribute; }
    zeText0 GetAttribute() const { return m_Attribute; }
    void SetRange(float min, float max);
    // Each bound read with "%f"; a text that does not start with a number
    // leaves its bound unchanged.
    void SetRange(zeText0 min, zeText0 max);
    // Writes both bounds when both pointers are non-null.
    void GetRange(float* min, float* max) const;
    bool IsValid() const { return m_Type != ZE_VALUE_UNDEFINED; }
    zeText0 GetTypeStr() const { return TypeToStr(m_Type); }

    // "UNDEFINED" for 11 and every number outside 0..10.
    static zeText0 TypeToStr(zeValueType type);
    // The type whose text equals the argument, else UNDEFINED.
    static zeValueType ValueTypeFromStr(const zeText0& text);

    zeText0& ToJSON();
    zeText0& ToXML();
    int Set(const zeText0& xml);

protected:
    zeValueType m_Type;
    int32_t m_Index;
    zeText0 m_CodeName;
    float m_RangeMin;
    float m_RangeMax;
    zeText0 m_Attribute;
    zeText0 m_JSON;
    zeText0 m_XML;
};

class zeValueBase : public zeData
{
public:
    zeValueBase();
    zeValueBase(const zeValueBase& other);
    zeValueBase& operator=(const zeValueBase& other);
    virtual ~zeValueBase();

    // zeData's SetType sets the datum's type; these set the value type.
    using zeData::SetType;
    void SetType(zeValueType type) { m_Definition.SetType(type); }
    zeValueType GetType() const { return m_Definition.GetType(); }
    zeText0 GetTypeStr() const { return m_Definition.GetTypeStr(); }
    void SetIndex(int index) { m_Definition.SetIndex(index); }
    int GetIndex() const { return m_Definition.GetIndex(); }
    void SetCodeName(zeText0 name) { m_Definition.SetCodeName(name); }
    zeText0 GetCodeName() const { return m_Definition.GetCodeName(); }
    void SetAttribute(zeText0 attribute) { m_Definition.SetAttribute(attribute); }
    zeText0 GetAttribute() const { return m_Definition.GetAttribute(); }
    void SetRange(float min, float max) { m_Definition.SetRange(min, max); }
    void SetRange(zeText0 min, zeText0 max) { m_Definition.SetRange(min, max); }
    void GetRange(float* min, float* max) const { m_Definition.GetRange(min, max); }

    void SetValueDefinition(zeValueDefinition& definition) { m_Definition = definition; }
    zeValueDefinition& GetValueDefinition() { return m_Definition; }
    const zeValueDefinition& GetValueDefinition() const { return m_Definition; }

    // Makes a number sub-value (value type NUM..DOUBLE) a function of its own
    // text when type is FUNCTION. False when a FUNCTION is asked of a sub-value
    // that is neither a number nor a function; true otherwise.
    bool FixType(zeValueType type);

    zeText0& ToJSON();
    zeText0& ToXML();
    int Set(const zeText0& xml);

protected:
    zeValueDefinition m_Definition;
    zeText0 m_JSON;
    zeText0 m_XML;
};

ZE_ARRAY(zeValueBases, zeValueBase);

class zeValue
{
public:
    zeValue();
    zeValue(const zeValue& other);
    zeValue& operator=(const zeValue& other);
    // One sub-value read from a value text and a value type, or a type text.
    zeValue(const zeText0& text, zeValueType type);
    zeValue(const zeText0& text, const zeText0& type);
    // Two, three or four sub-values from (value text, type text) pairs.
    zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2);
    zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2,
            const zeText0& t3, const zeText0& type3);
    zeValue(const zeText0& t1, const zeText0& type1, const zeText0& t2, const zeText0& type2,
            const zeText0& t3, const zeText0& type3, const zeText0& t4, const zeText0& type4);
    // One number sub-value; its value type stays UNDEFINED.
    explicit zeValue(char c);
    explicit zeValue(int i);
    explicit zeValue(long l);
    explicit zeValue(float f);
    explicit zeValue(double d);
    virtual ~zeValue();

    void AddSubValue(const zeValueBase& sub);
    // Type texts "TXT", "LNK", "XML", "NUM", "INT", "CHAR", "LONG", "FLOAT",
    // "DOUBLE", "FUNCTION", "MATRIX"; any other text appends an undefined
    // sub-value and drops the value text.
    void AddSubValue(const zeText0& text, const zeText0& type);
    // Numbers and functions are read by the type; every other type keeps the
    // value text as a text datum.
    void AddSubValue(const zeText0& text, zeValueType type);
    void RemoveSubValue(int i);
    // false: removes every sub-value; true: every sub-value but the first.
    void RemoveSubValues(bool keep_first);

    // Sub-value i; out of range, the list's fallback element.
    zeValueBase& GetSubValue(int i) { return m_SubValues.GetRef(i); }
    const zeValueBase& GetSubValue(int i) const { return m_SubValues.Get(i); }
    // GetSubValue(i), where -1 means 0.
    zeValueBase& operator[](int i);
    zeValueBase& GetLastSubValue();
    int GetSubValueCount() const { return static_cast<int>(m_SubValues.Count()); }
    zeValue& Ref() { return *this; }
    zeValueBases& GetSubValues() { return m_SubValues; }

    zeText0& ToJSON();
    zeText0& ToXML();
    int Set(const zeText0& xml);

protected:
    zeValueBases m_SubValues;
    zeText0 m_JSON;
    zeText0 m_XML;
};

ZE_ARRAY(zeValues, zeValue);

// A plain pair of positions: a parameter and one of its values.
struct zeValueIndex
{
    int32_t paramindex;
    int32_t valueindex;
};

ZE_ARRAY(zeValueIndexes, zeValueIndex);

#endif
