// Reading what the process's log queued: the lines taken off the queue and
// the checks the tests make on them.
#pragma once

#include <string>
#include <vector>

#include "foundation/zeAbstract.h"

namespace zetest
{

// Takes every line queued on the process's log since the last call, oldest
// first.
inline std::vector<std::string> TakeLog()
{
    std::vector<std::string> lines;
    while (zeAbstract::ZEDebug2->Count() > 0)
        lines.push_back(static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
    return lines;
}

// How many of the lines hold `part`.
inline int CountLogged(const std::vector<std::string>& lines, const std::string& part)
{
    int n = 0;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            n++;
    return n;
}

// True when one of the lines holds `part`.
inline bool Logged(const std::vector<std::string>& lines, const std::string& part)
{
    return CountLogged(lines, part) > 0;
}

// True when one of the lines is `line` to the letter.
inline bool LoggedExactly(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

} // namespace zetest
