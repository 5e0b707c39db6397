// The root base class of most classes of the system and the home of the two
// process-wide log objects through which every class reports:
//   zeAbstract::ZEDebug2->Error("zeClass::Operation > text");
#pragma once

#include "foundation/zeDebug.h"

class zeAbstract
{
public:
    zeAbstract() : m_bInitialized(false) {}
    zeAbstract(const zeAbstract& other) : m_bInitialized(other.m_bInitialized) {}
    zeAbstract& operator=(const zeAbstract& other)
    {
        m_bInitialized = other.m_bInitialized;
        return *this;
    }
    virtual ~zeAbstract() {}

    // Sets the initialized flag; derived classes override to do their work.
    virtual bool Init();
    // Clears the initialized flag.
    virtual bool Finish();
    bool Initialized() const { return m_bInitialized; }

    // A process-wide text store of 4096 slots.
    static zeTextHeap* ZEDebug;
    // The log of the process.
    static zeDebug* ZEDebug2;

protected:
    bool m_bInitialized;
};
