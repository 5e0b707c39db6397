#include "foundation/zeAbstract.h"

#include <cstdio>
#include <ios>

zeTextHeap* zeAbstract::ZEDebug = nullptr;
zeDebug* zeAbstract::ZEDebug2 = nullptr;

bool zeAbstract::Init()
{
    m_bInitialized = true;
    return true;
}

bool zeAbstract::Finish()
{
    m_bInitialized = false;
    return true;
}

namespace
{

// Creates the log objects when the library loads, before the other static
// objects of the library (which may log), once the standard streams exist.
// They are never destroyed: every line was flushed when it was written, and
// the repeat counts not told yet are written when the program ends, with the
// lines still waiting for standard output (other static objects may still
// log after this one is gone).
struct zeLogObjects
{
    ~zeLogObjects()
    {
        if (zeAbstract::ZEDebug2 != nullptr)
        {
            zeAbstract::ZEDebug2->TellRepeats();
            zeAbstract::ZEDebug2->EndStdout();
        }
    }

    std::ios_base::Init m_Streams;

    zeLogObjects()
    {
        // The C stream is unbuffered wherever it goes (into a pipe or a file
        // it would keep 4 KB until it is full, and even a line at a time it
        // would keep an io.write without a line end, a prompt): what is
        // printed goes out as it comes, in order with the log's lines, which
        // are written in one piece each. Set here, before any other thread
        // can print.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        if (zeAbstract::ZEDebug == nullptr)
            zeAbstract::ZEDebug = new zeTextHeap(4096);
        if (zeAbstract::ZEDebug2 == nullptr)
            zeAbstract::ZEDebug2 = new zeDebug();
    }
};

zeLogObjects s_LogObjects __attribute__((init_priority(101)));

} // namespace
