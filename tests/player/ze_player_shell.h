// Shell commands for the player's tests, which ask the desktop's own tools
// (xwininfo) where the output window stands.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace zetest
{

// The standard output of the shell command; empty when it cannot be started.
inline std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    pclose(pipe);
    return out;
}

} // namespace zetest
