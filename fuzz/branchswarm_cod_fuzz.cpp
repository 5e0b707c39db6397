// Fuzzes the reader of cell-program files: any bytes, read into arrays of
// several sizes, must never read or write past the file or the array, and
// must read exactly the whole floats that both hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zeBranchSwarmCod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the array's size; the rest is the file.
    const size_t floats = size > 0 ? data[0] : 0;
    const uint8_t* file = size > 0 ? data + 1 : data;
    const size_t bytes = size > 0 ? size - 1 : 0;
    // The array sits between guards that must keep their values.
    std::vector<float> array(floats + 2, -7.0f);
    const size_t read = zeCodRead(file, bytes, array.data() + 1, floats);
    const size_t expected = bytes / 4 < floats ? bytes / 4 : floats;
    if (read != expected || array[0] != -7.0f || array[floats + 1] != -7.0f)
        std::abort();
    return 0;
}
