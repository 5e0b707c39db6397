#pragma once

// A number read again and again from a parameter (each frame), kept finite.
// A reading that is not a finite number (0/0, an overflowed expression) is
// refused: the last finite reading stays, or the start value before the
// first one. The first refusal of a run is logged once, as a warning naming
// the reader and the parameter; the next finite reading ends the run.

#include <cmath>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"

class zeFiniteValue
{
public:
    explicit zeFiniteValue(double start = 0.0) : m_Value(start), m_bRefusing(false) {}

    // The reading when it is finite, otherwise the value kept. `where` is
    // called only for the log line: it names the reader and the parameter,
    // as in "zeWarpMesh mesh > \"precision\"".
    template <class Where>
    double Take(double reading, Where where)
    {
        if (std::isfinite(reading))
        {
            m_Value = reading;
            m_bRefusing = false;
            return reading;
        }
        if (!m_bRefusing)
            zeLogWarning(where() + " is " + FloatToStr(reading) +
                         ", not a finite number; keeping " + FloatToStr(m_Value));
        m_bRefusing = true;
        return m_Value;
    }

    void Reset(double start)
    {
        m_Value = start;
        m_bRefusing = false;
    }

    double Value() const { return m_Value; }
    bool Refusing() const { return m_bRefusing; }

private:
    double m_Value;
    bool m_bRefusing;
};
