// How the console test plug-ins tell a test what the console asked of them:
// each call is handed as one line ("Draw a 1", "Interaction a", "Update dev",
// "Save fxa") to the function zeConsoleTestRecord when the program that
// loaded the plug-in exports one (the frame and control tests do); elsewhere
// nothing is recorded.
#pragma once

#include <dlfcn.h>

#include "foundation/zeText0.h"

inline void ConsoleTestRecord(const zeText0& line)
{
    typedef void (*Recorder)(const char*);
    static const Recorder recorder =
        reinterpret_cast<Recorder>(dlsym(RTLD_DEFAULT, "zeConsoleTestRecord"));
    if (recorder != nullptr)
        recorder(static_cast<const char*>(line));
}
