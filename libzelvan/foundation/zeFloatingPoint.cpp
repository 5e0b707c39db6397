/*
 * Switches the calling thread's floating-point control register to flush subnormals and reads it
 * back for the answer, through SSE or AArch64 code chosen at compile time; other builds report
 * false.
 */
#include "foundation/zeFloatingPoint.h"

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define ZE_FP_SSE 1
#include <pmmintrin.h>
#include <xmmintrin.h>
#elif defined(__aarch64__)
#define ZE_FP_AARCH64 1
#include <cstdint>
#endif

namespace
{

#if defined(ZE_FP_AARCH64)
// FPCR.FZ flushes subnormal operands and results of single and double
// precision to zero.
const std::uint64_t kFlushToZero = std::uint64_t(1) << 24;

std::uint64_t ReadFpcr()
{
    std::uint64_t fpcr;
    // Volatile keeps the compiler from reusing an earlier read, so the check after a write sees
    // the new value.
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
}
#endif

} // namespace

bool zeFlushSubnormals()
{
#if defined(ZE_FP_SSE)
    _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
    _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);
#elif defined(ZE_FP_AARCH64)
    // Or-ing into the current value keeps the register's other settings, such as the rounding
    // mode.
    const std::uint64_t fpcr = ReadFpcr() | kFlushToZero;
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#endif
    return zeSubnormalsFlushed();
}

bool zeSubnormalsFlushed()
{
#if defined(ZE_FP_SSE)
    // One mode without the other counts as not flushed.
    return _MM_GET_FLUSH_ZERO_MODE() == _MM_FLUSH_ZERO_ON &&
           _MM_GET_DENORMALS_ZERO_MODE() == _MM_DENORMALS_ZERO_ON;
#elif defined(ZE_FP_AARCH64)
    return (ReadFpcr() & kFlushToZero) != 0;
#else
    return false;
#endif
}
