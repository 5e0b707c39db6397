/*
 * Supplies random numbers, a colour conversion and the signal handling of a program. zeRand scales
 * what zerand returns. For the end signals, the handler and the program's loop share two atomics:
 * the handler records the first signal, zeTakeEndSignal hands it over and marks the program as
 * ending, and from then on the handler acts by itself. The handler must be installed with
 * zeCatchEndSignal before there is anything to take.
 */
#include "foundation/zeCommon.h"

#include <csignal>
#include <atomic>
#include <cstdlib>

#include <unistd.h>

float zerand()
{
    // Scaled by the generator's real range so the result stays below 1 even
    // after rounding to float.
    const float belowOne = 0.99999994f;
    // Adding 1.0 as a double avoids the integer overflow that RAND_MAX + 1 can give.
    float value = static_cast<float>(std::rand() / (static_cast<double>(RAND_MAX) + 1.0));
    return value < belowOne ? value : belowOne;
}

int zeRand(int n)
{
    // The product is formed in double so that it cannot round up to n: for n 6 the largest value
    // gives 5.9999996, cut to 5.
    return static_cast<int>(static_cast<double>(zerand()) * n);
}

void HSVtoRGB(short h, short s, short v, float* r, float* g, float* b)
{
    // Without saturation the hue does not matter, so grey is written for any h.
    if (s == 0)
    {
        float grey = v / 255.0f;
        *r = grey;
        *g = grey;
        *b = grey;
        return;
    }
    // 360 is the same red as 0; left alone it would give sector 6, which has no case.
    if (h == 360)
        h = 0;
    // The hue splits into a sector of 60 degrees and the fraction f within it. Hue 200 with s and
    // v 255 gives sector 3 and f 0.33, so red 0, green 0.67, blue 1.
    float H = h / 60.0f;
    int i = static_cast<int>(H);
    float f = H - static_cast<float>(i);
    float V = v / 255.0f;
    float S = s / 255.0f;
    float p = V * (1.0f - S);
    float q = V * (1.0f - S * f);
    float t = V * (1.0f - S * (1.0f - f));
    switch (i)
    {
        case 0:
            *r = V, *g = t, *b = p;
            break;
        case 1:
            *r = q, *g = V, *b = p;
            break;
        case 2:
            *r = p, *g = V, *b = t;
            break;
        case 3:
            *r = p, *g = q, *b = V;
            break;
        case 4:
            *r = t, *g = p, *b = V;
            break;
        case 5:
            *r = V, *g = p, *b = q;
            break;
        default:
            break;
    }
}

zeText0 zeGetVersionStr()
{
    return zeText0("0.9.1.0");
}

void zeColor4f(float, float, float, float) {}

void zeNormal3f(float, float, float) {}

void zeColor3f(float, float, float) {}

namespace
{
void OnBrokenPipe(int) {}
} // namespace

void zeKeepOnBrokenPipe()
{
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

namespace
{
// The end signal caught and not taken yet (0: none), and whether one was
// taken. Lock-free: the handler only loads and stores them.
std::atomic<int> s_EndSignal{0};
// Never set back to false: an ending, once begun, stays.
std::atomic<bool> s_Ending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the end signals' marks are set from a signal handler");

void OnEndSignal(int signal)
{
    if (s_Ending.load())
    {
        // _exit may be called in a signal handler; exit may not, as it runs destructors and
        // flushes streams.
        if (signal != SIGHUP)
            _exit(0);
        return;
    }
    int none = 0;
    // Stores only over 0, so a SIGTERM after an untaken SIGINT leaves SIGINT in place.
    s_EndSignal.compare_exchange_strong(none, signal);
}
} // namespace

void zeCatchEndSignal(int signal)
{
    struct sigaction current = {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume instead of failing with EINTR; poll still returns early.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

int zeTakeEndSignal()
{
    // Reading and clearing in one step loses no signal that lands in between.
    const int signal = s_EndSignal.exchange(0);
    if (signal != 0)
        s_Ending.store(true);
    return signal;
}

zeText0 zeEndSignalShortName(int signal)
{
    switch (signal)
    {
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return zeText0("signal ") + IntToStr(signal);
    }
}

zeText0 zeEndSignalName(int signal)
{
    const char* kind = signal == SIGHUP    ? "hang-up"
                       : signal == SIGINT  ? "interrupt"
                       : signal == SIGTERM ? "termination"
                                           : nullptr;
    if (kind == nullptr)
        return zeEndSignalShortName(signal);
    // The first operand must be a zeText0, as two plain C strings cannot be added.
    return zeText0(kind) + " signal (" + zeEndSignalShortName(signal) + ")";
}
