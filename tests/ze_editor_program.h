// The editor program in a run tree, for the tests that run it whole: its own
// copy in the tree's bin/zelvanconductor folder, as an installed editor lies,
// the run tree's libraries beside it, a home folder of its own, and its
// standard output and error in a file. ZE_TEST_EDITOR names the built
// program and ZE_TEST_RUN_DIR the run tree.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ze_test_util.h"
#include "ze_wait.h"

namespace zetest
{

class EditorProgram
{
public:
    EditorProgram(const std::filesystem::path& tree, const std::filesystem::path& homeFolder,
                  const std::filesystem::path& output)
        : bin(tree / "bin" / "zelvanconductor"), home(homeFolder), out(output.string())
    {
        std::filesystem::create_directories(bin);
        std::filesystem::copy_file(ZE_TEST_EDITOR, bin / "zelvanconductor");
        std::filesystem::create_directory_symlink(std::filesystem::path(ZE_TEST_RUN_DIR) / "lib",
                                                  tree / "lib");
        std::filesystem::create_directories(home);
    }
    ~EditorProgram()
    {
        if (pid > 0 && !Exited())
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    // Started in `folder` with the project `zel`, on `display` (the test's
    // own when empty), with the variables given set besides.
    void Start(const std::filesystem::path& folder, const std::string& zel,
               const std::string& display = "",
               const std::vector<std::pair<std::string, std::string>>& variables = {})
    {
        pid = fork();
        if (pid == 0)
        {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(o, 2);
            setenv("HOME", home.c_str(), 1);
            if (!display.empty())
                setenv("DISPLAY", display.c_str(), 1);
            for (const auto& [name, value] : variables)
                setenv(name.c_str(), value.c_str(), 1);
            const std::string exe = (bin / "zelvanconductor").string();
            execl(exe.c_str(), exe.c_str(), "-zel", zel.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool Exited()
    {
        if (!exited && pid > 0)
            exited = waitpid(pid, &status, WNOHANG) == pid;
        return exited;
    }
    // Its exit code once it ended within the time, else -1.
    int Wait(std::chrono::seconds within)
    {
        if (!WaitUntil([this] { return Exited(); }, within) || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    std::string Output() const { return ReadFile(out); }
    bool Logged(const std::string& line) const { return Output().find(line) != std::string::npos; }

    const std::filesystem::path bin;
    const std::filesystem::path home;
    const std::string out;
    pid_t pid = -1;
    int status = -1;
    bool exited = false;
};

} // namespace zetest
