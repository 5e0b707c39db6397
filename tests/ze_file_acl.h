// Access control lists of real files, set and read with the system's own
// tools (setfacl and getfacl), for the tests of what a save keeps of a file.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zetest
{

// What the shell command prints on standard output; status: its exit
// status (-1 when it could not be run).
inline std::string CommandOutput(const std::string& command, int& status)
{
    std::string output;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[512];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int ended = pclose(pipe);
    status = ended >= 0 && WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return output;
}

// The path quoted for the shell.
inline std::string ShellQuoted(const std::string& path)
{
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Changes the access ACL of path (setfacl's "-m" entries, e.g.
// "group:users:rw-"; "-d -m ..." for a folder's default ACL, "-b" to
// remove every named entry). True when setfacl did.
inline bool SetAcl(const std::string& path, const std::string& options)
{
    int status = -1;
    CommandOutput("setfacl " + options + " -- " + ShellQuoted(path) + " 2>&1", status);
    return status == 0;
}

// The access ACL of path as getfacl writes it, by number, without its
// header; an empty text when getfacl fails.
inline std::string AclOf(const std::string& path)
{
    int status = -1;
    const std::string acl = CommandOutput(
        "getfacl -n -p --omit-header -- " + ShellQuoted(path) + " 2>/dev/null", status);
    return status == 0 ? acl : std::string();
}

// Whether files in folder take an ACL that setfacl and getfacl set and read
// (setfacl is in the Debian package acl); else why not.
inline bool AclsUsable(const std::string& folder, std::string& why)
{
    const std::string probe = folder + "/acl-probe";
    int status = -1;
    CommandOutput("command -v setfacl >/dev/null && command -v getfacl >/dev/null", status);
    if (status != 0)
    {
        why = "setfacl and getfacl are not installed (Debian package acl)";
        return false;
    }
    if (FILE* file = std::fopen(probe.c_str(), "w"))
        std::fclose(file);
    const bool set = SetAcl(probe, "-m group:users:rw-");
    const bool read = set && AclOf(probe).find("group:100:rw-") != std::string::npos;
    std::remove(probe.c_str());
    if (!read)
        why = "the file system of " + folder + " takes no ACL";
    return read;
}

} // namespace zetest
