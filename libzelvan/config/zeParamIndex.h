// The two small numbers by which an object reaches its parameters:
//   zeParamReference  the object's own number for a parameter (its enumerator:
//                     0, 1, 2 ...);
//   zeParamIndex      a position in the loaded configuration's parameter list,
//                     -1 when undefined.
// The parameter-index table (zeParamIndexes) maps reference numbers to
// positions: entry N holds the position bound to reference number N.
#ifndef ZE_CONFIG_ZEPARAMINDEX_H
#define ZE_CONFIG_ZEPARAMINDEX_H

#include <cstdint>

#include "foundation/zeArray.h"

class zeParamReference
{
public:
    zeParamReference(int reference) : m_Reference(reference) {}

    int32_t m_Reference;
};

class zeParamIndex
{
public:
    zeParamIndex() : m_Index(-1) {}
    zeParamIndex(int index) : m_Index(index) {}
    zeParamIndex(const zeParamIndex& other) : m_Index(other.m_Index) {}
    zeParamIndex& operator=(const zeParamIndex& other)
    {
        m_Index = other.m_Index;
        return *this;
    }

    int32_t m_Index;
};

// The fallback entry of a table is a default zeParamIndex: position -1.
ZE_ARRAY(zeParamIndexes, zeParamIndex);

#endif
