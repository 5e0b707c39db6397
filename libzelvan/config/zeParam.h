// One parameter of an object's configuration: its definition, the values its
// file gives it, the index of the current value, and an optional external
// datum that an inlet bound to the parameter delivers.
//
// GetData prefers fresh inlet data over the stored values (until a value is
// selected again) and passes the datum through the definition's
// interpolation.
#ifndef ZE_CONFIG_ZEPARAM_H
#define ZE_CONFIG_ZEPARAM_H

#include <cstdint>
#include <vector>

#include "config/zeData.h"
#include "config/zeParamDefinition.h"
#include "config/zeValue.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"

class zeParam
{
public:
    zeParam();
    explicit zeParam(zeParamDefinition& definition);
    zeParam(const zeParam& other);
    // Copies the external-data flag and reference, the definition, the values,
    // the current value index and the empty values read.
    zeParam& operator=(const zeParam& other);
    virtual ~zeParam();

    zeValues& GetValues() { return m_Values; }
    int GetValuesCount() const { return static_cast<int>(m_Values.Count()); }
    void AddValue(zeValue& value) { m_Values.Add(value); }
    // The current value index is not adjusted.
    void DeleteValue(int i);

    // Value i; -1 or an index out of range gives the current value, and the
    // array's fallback element when that too is out of range.
    zeValue& GetValue(int i)
    {
        if (i < 0 || i >= GetValuesCount())
            i = m_ValueIndex;
        return m_Values.GetRef(i);
    }
    zeValue& operator[](int i) { return GetValue(i); }

    // Selects value i when it exists (clearing the external-data flag).
    void SetIndexValue(int i);
    int GetIndexValue() const { return m_ValueIndex; }
    void NextValue();
    void PrevValue();
    void FirstValue();

    void SetParamDefinition(zeParamDefinition& definition) { m_Definition = definition; }
    zeParamDefinition& GetParamDefinition() { return m_Definition; }
    const zeParamDefinition& GetParamDefinition() const { return m_Definition; }
    zeParam* GetPtr() { return this; }

    // The external datum is not owned (the bound inlet owns it).
    void SetExternData(zeData* data) { m_pExternData = data; }
    zeData* GetExternData() const { return m_pExternData; }
    bool IsExternDataUpdated() const { return m_bExternDataUpdated != 0; }
    // Marks the external datum fresh (when there is one).
    void Update();

    // The live datum; the caller does not own it.
    zeData& GetData();
    // The datum before interpolation: the fresh external datum, else the
    // first sub-value of the current value (GetData without interpolation).
    zeData& GetSourceData()
    {
        if (m_pExternData != nullptr && m_bExternDataUpdated != 0)
            return *m_pExternData;
        return GetValue(-1).GetSubValue(0);
    }

    // Gives a parameter without values its first value by its type.
    void SetDefaultValue();
    // Retypes a NUM parameter as FUNCTION (with all its sub-values); every
    // other combination changes nothing.
    bool FixType(zeParamType type);
    bool FixOptions(zeTextArray& options);

    zeText0& ToJSON();

    // The values a file held without sub-values (a VAL without D), which
    // are no values in memory: for each, the number of values read before
    // it, and the number of values read in all. A save writes them back
    // where they stood while the parameter still has that many values.
    void SetEmptyValues(const std::vector<int>& before, int read)
    {
        m_EmptyValues = before;
        m_ReadValues = read;
    }
    // The empty values that stand before value i (i = the value count:
    // after the last); none once the value count is not the one read.
    int EmptyValuesBefore(int i) const { return EmptyValuesBefore(i, GetValuesCount()); }
    // The same for a parameter of count values.
    int EmptyValuesBefore(int i, int count) const;

protected:
    zeParamDefinition m_Definition;
    zeValues m_Values;
    int32_t m_ValueIndex;
    zeData* m_pExternData;
    int32_t m_bExternDataUpdated;
    zeText0 m_JSON;
    std::vector<int> m_EmptyValues;
    int32_t m_ReadValues;
};

ZE_ARRAY(zeParams, zeParam);

#endif
