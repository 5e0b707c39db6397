// The heap a test or a benchmark holds, as glibc's allocator counts it: the
// bytes of the blocks in use (mallinfo2's uordblks and hblkhd). Under a
// sanitizer, whose allocator takes over, there is no such figure.
#pragma once

#include <malloc.h>

namespace zetest
{

// Whether HeapInUse tells the heap in use.
constexpr bool kHeapCounted =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    false;
#else
    true;
#endif

inline double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

} // namespace zetest
