// The dynamic symbols a plug-in library defines, as nm lists them: what the
// effect plug-in tests of the core and of the shipped plug-ins check each
// library's exports against.
#pragma once

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace zetest
{

// The dynamic symbols that the library at path defines; a single entry
// "nm failed: <output>" when nm cannot read it.
inline std::set<std::string> DefinedSymbols(const std::string& path)
{
    std::set<std::string> symbols;
    FILE* pipe = popen(("nm -D --defined-only '" + path + "' 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return symbols;
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    if (pclose(pipe) != 0)
    {
        symbols.insert("nm failed: " + output);
        return symbols;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::string::size_type space = line.find_last_of(' ');
        if (!line.empty())
            symbols.insert(line.substr(space == std::string::npos ? 0 : space + 1));
    }
    return symbols;
}

} // namespace zetest
