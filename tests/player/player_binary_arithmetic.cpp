// The player program's arithmetic: its frame thread flushes subnormal
// numbers to zero.
#include "ze_player_program.h"

using namespace zetest;

// A console script computes, in its first frame, a product whose result is
// subnormal (1e-300 * 1e-10) and one whose operand is (1e-310 * 1e10), and
// prints both: the frame thread makes 0 of each. A thread with the
// processor's default mode prints 1e-310 and 1e-300.
TEST(PlayerProgram, FlushesSubnormalNumbersToZeroOnItsFrameThread)
{
#if !defined(__SSE__) && !defined(__aarch64__)
    GTEST_SKIP() << "no flush-to-zero mode on this processor";
#endif
    LoopbackSocket replies;
    ASSERT_TRUE(replies.Bound());
    PlayerRun run;
    ASSERT_TRUE(MoveRemoteControl(run, run.work / "data", FreePort(), replies.Port()));
    // The operands are read from text at run time, so that no product is
    // computed when the script is compiled.
    ASSERT_TRUE(GiveConsoleScript(run, "local printed = false\n"
                                       "function this:Init() return 0 end\n"
                                       "function this:Run()\n"
                                       "  if not printed then\n"
                                       "    printed = true\n"
                                       "    print(\"tiny-products\", tonumber(\"1e-300\") * "
                                       "tonumber(\"1e-10\"), tonumber(\"1e-310\") * "
                                       "tonumber(\"1e10\"))\n"
                                       "  end\n"
                                       "  return 0\n"
                                       "end\n"));
    run.outputIntoPipe = true;
    run.Start({"-zel", kProject});
    // The line whole, whatever it holds.
    std::string out;
    size_t line = std::string::npos;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            out = run.ReadOutput(1 << 20, std::chrono::milliseconds(100));
            line = out.find("tiny-products");
            return line != std::string::npos && out.find('\n', line) != std::string::npos;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)))
        << run.Err();
    EXPECT_EQ(out.substr(line, out.find('\n', line) - line), "tiny-products\t0\t0");
    kill(run.Pid(), SIGTERM);
    EXPECT_EQ(run.Wait(120), 0) << run.Err();
}
