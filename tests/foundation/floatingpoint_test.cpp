// The floating-point mode of the show's threads: subnormal numbers flush to
// zero on a thread the system starts, whatever the mode of the thread that
// starts it, and on the thread that sets it; a thread the system did not
// start and that nothing set computes them as the processor does by default.
#include <gtest/gtest.h>

#include <thread>

#include "foundation/zeFloatingPoint.h"
#include "foundation/zeThread.h"

namespace
{

// What the calling thread makes of numbers below the smallest normal float
// (about 1.2e-38) and double (about 2.2e-308).
struct Arithmetic
{
    bool flushed = false;
    // 1e-20f * 1e-20f: normal operands, a subnormal result.
    float tinyResult = -1.0f;
    // 1e-40f * 1e10f: a subnormal operand, a normal result.
    float fromTinyOperand = -1.0f;
    // 1e-300 * 1e-10 in double precision: a subnormal result.
    double tinyDouble = -1.0;
};

Arithmetic Compute()
{
    // Read at run time, so that nothing is computed by the compiler.
    volatile float small = 1e-20f;
    volatile float tiny = 1e-40f;
    volatile float large = 1e10f;
    volatile double smallDouble = 1e-300;
    volatile double tinyFactor = 1e-10;
    Arithmetic a;
    a.flushed = zeSubnormalsFlushed();
    a.tinyResult = small * small;
    a.fromTinyOperand = tiny * large;
    a.tinyDouble = smallDouble * tinyFactor;
    return a;
}

void ExpectFlushed(const Arithmetic& a, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_TRUE(a.flushed);
    EXPECT_EQ(a.tinyResult, 0.0f);
    EXPECT_EQ(a.fromTinyOperand, 0.0f);
    EXPECT_EQ(a.tinyDouble, 0.0);
}

void ExpectKept(const Arithmetic& a, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_FALSE(a.flushed);
    EXPECT_GT(a.tinyResult, 0.0f);
    EXPECT_LT(a.tinyResult, 1.2e-38f);
    EXPECT_NEAR(a.fromTinyOperand, 1e-30f, 1e-33f);
    EXPECT_GT(a.tinyDouble, 0.0);
    EXPECT_LT(a.tinyDouble, 2.2e-308);
}

class Probe : public zeThread
{
public:
    ~Probe() override { KillThread(); }
    int ThreadUserFunction() override
    {
        result = Compute();
        return 0;
    }
    Arithmetic result;
};

} // namespace

// One sequence, since the mode set on the test's own thread stays for the
// rest of the process: a plain thread started before anything set the mode
// keeps subnormal numbers, and a thread the system starts from it flushes
// them; then the test's thread sets the mode, and a thread it starts after
// that starts with it (Linux hands a new thread the mode of its creator).
TEST(FloatingPoint, ThreadsOfTheSystemFlushSubnormalNumbersToZero)
{
#if !defined(__SSE__) && !defined(__aarch64__)
    GTEST_SKIP() << "no flush-to-zero mode on this processor";
#endif
    Arithmetic control;
    Arithmetic fromControl;
    bool started = false;
    std::thread plain(
        [&]
        {
            control = Compute();
            Probe probe;
            started = probe.CreateThread();
            probe.KillThread();
            fromControl = probe.result;
        });
    plain.join();
    ExpectKept(control, "a plain thread before the mode is set");
    ASSERT_TRUE(started);
    ExpectFlushed(fromControl, "a thread the system starts from that plain thread");

    ASSERT_TRUE(zeFlushSubnormals());
    ExpectFlushed(Compute(), "the thread that set the mode");
    Probe probe;
    ASSERT_TRUE(probe.CreateThread());
    probe.KillThread();
    ExpectFlushed(probe.result, "a thread the system starts from there");
#if defined(__linux__)
    Arithmetic after;
    std::thread([&] { after = Compute(); }).join();
    ExpectFlushed(after, "a plain thread started after the mode is set");
#endif
}
