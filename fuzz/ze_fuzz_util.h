// What the fuzz targets share: a working folder of their own and the check
// that stops a run on a broken invariant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zefuzz
{

// A new folder for the files a target writes, in memory where the machine
// offers it; name tells the targets' folders apart.
inline std::string WorkFolder(const char* name)
{
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zelvan-" + name + "-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        abort();
    return pattern;
}

// Ends the run (the input is kept as a finding) when condition does not hold.
inline void Check(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "broken: %s\n", what);
        abort();
    }
}

// Writes the fuzzer's input as the file at path.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        abort();
    if (size > 0 && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

} // namespace zefuzz
