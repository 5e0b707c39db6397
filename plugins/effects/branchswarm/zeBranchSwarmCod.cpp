// Reading and writing cell-program files, with every count checked against
// both the file and the array.
#include "zeBranchSwarmCod.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "foundation/zeDescriptor.h"
#include "foundation/zeFileManager.h"

size_t zeCodRead(const uint8_t* data, size_t size, float* array, size_t floats)
{
    if (data == nullptr || array == nullptr)
        return 0;
    // Integer division drops a trailing partial float: 10 bytes give 2 floats and the last 2 bytes
    // are ignored.
    const size_t whole = size / 4;
    const size_t count = whole < floats ? whole : floats;
    for (size_t k = 0; k < count; k++)
    {
        const uint8_t* b = data + 4 * k;
        // Built by shifts, so the result does not depend on the machine's byte order: the bytes 00
        // 00 80 3F give 0x3F800000, which is 1.0.
        const uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) |
                              (static_cast<uint32_t>(b[3]) << 24);
        // Copying the bits avoids reading an integer through a float pointer, which the language
        // does not allow.
        std::memcpy(&array[k], &bits, 4);
    }
    return count;
}

long zeCodReadFile(const std::string& path, float* array, size_t floats, std::string* why)
{
    zeText0 reason;
    const int fd = zeFileManager::OpenForReading(path.c_str(), reason);
    if (fd < 0)
    {
        if (why != nullptr)
            *why = static_cast<const char*>(reason);
        return -1;
    }
    // Only the bytes that fit the array are read.
    std::vector<uint8_t> bytes(floats * 4);
    // One read may return fewer bytes than asked for, so the loop goes on from got until the
    // buffer is full or the file ends.
    size_t got = 0;
    while (got < bytes.size())
    {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        // The end of the file is not an error: a short file fills the front of the array and the
        // smaller count is returned.
        if (n == 0)
            break;
        // A signal interrupted the call before it read anything; the same offset is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            // The error text is taken before close, which may change errno.
            if (why != nullptr)
                *why = std::string("unreadable (") + std::strerror(errno) + ")";
            close(fd);
            return -1;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    return static_cast<long>(zeCodRead(bytes.data(), got, array, floats));
}

bool zeCodWriteFile(const std::string& path, const float* array, size_t floats)
{
    zeKeptFileStream out;
    out.Open(path, std::ios::binary | std::ios::trunc);
    if (!out || array == nullptr)
        return false;
    std::vector<uint8_t> bytes(floats * 4);
    for (size_t k = 0; k < floats; k++)
    {
        // Mirrors zeCodRead: the lowest byte goes out first, and the bits are copied unchanged, so
        // NaN patterns survive a round trip.
        uint32_t bits;
        std::memcpy(&bits, &array[k], 4);
        for (int i = 0; i < 4; i++)
            bytes[4 * k + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.Close();
    // Tested after Close, so that a failure while the last buffered bytes are written out also
    // counts.
    return static_cast<bool>(out);
}
