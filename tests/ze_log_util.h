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

// The line a summary "(the line "TEXT" repeated N times)" names, and N in
// repeats; an empty text and 0 for any other line.
inline std::string NamedRepeats(const std::string& line, long& repeats)
{
    repeats = 0;
    const std::string head = "(the line \"";
    const std::string middle = "\" repeated ";
    const std::string tail = " times)";
    if (line.compare(0, head.size(), head) != 0 || line.size() < head.size() + tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return std::string();
    const size_t at = line.rfind(middle);
    if (at == std::string::npos || at < head.size())
        return std::string();
    const std::string count =
        line.substr(at + middle.size(), line.size() - tail.size() - at - middle.size());
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
        return std::string();
    repeats = std::stol(count);
    return line.substr(head.size(), at - head.size());
}

// Adds a line to lines; a line telling repeats adds the line it tells of as
// often as it was repeated.
inline void AddUnfolded(std::vector<std::string>& lines, const std::string& line)
{
    long named = 0;
    const std::string text = NamedRepeats(line, named);
    if (named > 0)
    {
        for (long i = 0; i < named; i++)
            lines.push_back(text);
        return;
    }
    const long repeats = lines.empty() ? 0 : RepeatsTold(line);
    if (repeats == 0)
        lines.push_back(line);
    for (long i = 0; i < repeats; i++)
        lines.push_back(std::string(lines.back()));
}

// Takes every line queued on the process's log since the last call, oldest
// first, each as often as it was logged: the log folds a line that repeats a
// recent one and tells the repeats later, so the log is first asked to tell
// every repeat not told yet.
inline std::vector<std::string> TakeLog()
{
    zeAbstract::ZEDebug2->TellRepeats();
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
