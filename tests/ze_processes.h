// The processes of the machine as /proc shows them: their files, their
// descriptors, and which of them hold a pipe, for the tests that look at
// what a program leaves running once it has ended.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zetest
{

// A file of /proc as it reads (its size says 0).
inline std::string ReadProcFile(pid_t pid, const char* name)
{
    std::ifstream in(std::filesystem::path("/proc") / std::to_string(pid) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ProcLink(pid_t pid, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(
        std::filesystem::path("/proc") / std::to_string(pid) / name, error);
    return error ? std::string() : target.string();
}

inline std::vector<pid_t> Processes()
{
    std::vector<pid_t> pids;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// The descriptors of a process, each with what it is.
inline std::map<int, std::string> Descriptors(pid_t pid)
{
    std::map<int, std::string> fds;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::path("/proc") / std::to_string(pid) / "fd";
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder, error))
        fds[std::stoi(entry.path().filename().string())] =
            ProcLink(pid, "fd/" + entry.path().filename().string());
    return fds;
}

// The processes but this one that hold the pipe whose end the test reads.
inline std::vector<pid_t> HoldersOf(int reader)
{
    struct stat pipe = {};
    if (::fstat(reader, &pipe) != 0)
        return {};
    const std::string name = "pipe:[" + std::to_string(pipe.st_ino) + "]";
    std::vector<pid_t> holders;
    for (pid_t pid : Processes())
    {
        if (pid == ::getpid())
            continue;
        for (const auto& [fd, what] : Descriptors(pid))
            if (what == name)
            {
                holders.push_back(pid);
                break;
            }
    }
    return holders;
}

// What /proc/PID/stat says of a process: its state (R, S, Z, ...), its
// parent and its process group; state 0 when there is no such process.
struct ProcessState
{
    char state = 0;
    pid_t parent = -1;
    pid_t group = -1;
};

inline ProcessState StateOf(pid_t pid)
{
    ProcessState state;
    const std::string stat = ReadProcFile(pid, "stat");
    // Its name, in parentheses, may hold anything: the rest follows the
    // last one.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return state;
    std::istringstream rest(stat.substr(name + 1));
    char what = 0;
    long parent = -1;
    long group = -1;
    if (rest >> what >> parent >> group)
    {
        state.state = what;
        state.parent = static_cast<pid_t>(parent);
        state.group = static_cast<pid_t>(group);
    }
    return state;
}

// The words of a process's command line.
inline std::vector<std::string> CommandLine(pid_t pid)
{
    std::vector<std::string> words;
    const std::string line = ReadProcFile(pid, "cmdline");
    for (std::size_t at = 0; at < line.size();)
    {
        const std::size_t end = line.find('\0', at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

} // namespace zetest
