// Reading what the process's log queued: the lines taken off the queue and
// the checks the tests make on them.
#pragma once

#include <string>
#include <vector>

#include "foundation/zeAbstract.h"

namespace zetest
{

// The number of repeats a line "(the line above repeated N times)" tells; 0
// for any other line.
inline long RepeatsTold(const std::string& line)
{
    const std::string head = "(the line above repeated ";
    const std::string tail = " times)";
    if (line.size() <= head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string count = line.substr(head.size(), line.size() - head.size() - tail.size());
    return count.find_first_not_of("0123456789") == std::string::npos ? std::stol(count) : 0;
}

// Adds a line to lines; a line telling repeats adds the line before it as
// often as it was repeated.
inline void AddUnfolded(std::vector<std::string>& lines, const std::string& line)
{
    const long repeats = lines.empty() ? 0 : RepeatsTold(line);
    if (repeats == 0)
        lines.push_back(line);
    for (long i = 0; i < repeats; i++)
        lines.push_back(std::string(lines.back()));
}

// Takes every line queued on the process's log since the last call, oldest
// first, each as often as it was logged: the log writes a line that repeats
// the one before it once and tells the repeats when another line comes, so a
// line of the log file only is written first to have them told.
inline std::vector<std::string> TakeLog()
{
    zeAbstract::ZEDebug2->Log("zetest::TakeLog > the queue is read");
    std::vector<std::string> lines;
    while (zeAbstract::ZEDebug2->Count() > 0)
        AddUnfolded(lines, static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
    return lines;
}

// The lines of a log file's text, each as often as it was logged.
inline std::vector<std::string> LogFileLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        AddUnfolded(lines, text.substr(start, end - start));
        start = end + 1;
    }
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
