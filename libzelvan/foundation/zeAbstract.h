// The root base class of most classes of the system and the home of the two
// process-wide log objects through which every class reports:
//   zeAbstract::ZEDebug2->Error("zeClass::Operation > text");
#pragma once

#include "foundation/zeDebug.h"

#include <iostream>
#include <string>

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

// Free forwarders to the process log for code outside the classes. Each does
// nothing while there is no log: it is created when the library loads, and a
// caller may run during static initialisation before that.
inline void zeLogError(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error(text);
}

inline void zeLogWarning(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Warning(text);
}

// A warning that standard output shows whatever its bound (zeDebug::WarningShown).
inline void zeLogWarningShown(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->WarningShown(text);
}

inline void zeLogMessage(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Message(text);
}

inline void zeLogLog(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Log(text);
}

// Standard output alone, bounded as the log's lines there; straight to it
// while there is no log.
inline void zePrint(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Print(text);
    else
        std::cout << static_cast<const char*>(text) << std::endl;
}

// Text printed on standard output as it is (a script's print, the programs'
// own lines), through the log's way there (zeDebug::PrintText); straight to
// it while there is no log.
inline void zeStdoutPrint(const char* text, std::size_t length)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->PrintText(text, length);
    else
    {
        std::cout.write(text, static_cast<std::streamsize>(length));
        std::cout.flush();
    }
}

inline void zeStdoutPrint(const std::string& text)
{
    zeStdoutPrint(text.data(), text.size());
}

inline void zeLogPush(const zeText0& text)
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Push(text);
}
