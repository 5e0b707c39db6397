// Waiting on a condition in tests. The machines that run the tests are shared
// and loaded, and run them under sanitizers that slow everything down: a test
// that waits for a window, a socket, a pipeline or a frame polls its condition
// up to a generous deadline instead of counting a fixed number of short sleeps.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zetest
{

// The deadline for anything a test waits for.
constexpr std::chrono::seconds kWaitDeadline{30};

// Calls done() until it answers true or the deadline has passed, sleeping
// `pause` between two calls; whether it answered true. done() may do a step
// of work of its own (a frame, a poll) before it looks.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = kWaitDeadline,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(5))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace zetest
