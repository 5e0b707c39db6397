// A program that ends a log while a thread of its own may print on, for the
// log tests: a detached thread printf's a line of some 80 bytes every 0.3 ms
// (with "print"; without it, the thread prints nothing), the log writes
// 2,000 lines to standard output, a second passes, and the log ends.
// Standard error says "log ended in N ms" once the log is gone.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/zeDebug.h"

int main(int argc, char** argv)
{
    const bool printing = argc > 1 && std::strcmp(argv[1], "print") == 0;
    if (printing)
        std::thread(
            []
            {
                for (long i = 0;; i++)
                {
                    std::printf("printed %ld %s\n", i, std::string(64, 'p').c_str());
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            })
            .detach();
    auto* log = new zeDebug();
    for (int i = 0; i < 2000; i++)
        log->Message(("zeA::Op > line " + std::to_string(i)).c_str());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto begin = std::chrono::steady_clock::now();
    delete log;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    std::fprintf(stderr, "log ended in %lld ms\n", static_cast<long long>(took.count()));
    return 0;
}
