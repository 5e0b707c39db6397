// zeOscWalkPacket: one pass over an OSC 1.0 datagram that checks it in full
// and hands its messages to a visitor, in the order they stand (a bundle's
// elements in order, nested bundles included; time tags are skipped).
//
// A datagram is well formed when every size, text and argument lies within
// it: sizes are multiples of four, texts end in a NUL and are padded with
// NULs to four bytes, every type tag is one of OSC 1.0's (with the extended
// types, and arrays that close as they open), a blob's size fits, a packet that begins with '#' is
// a bundle ("#bundle" and a time tag) and bundles nest at most maxDepth deep. oscpack's own parser
// takes some of these on trust (a blob's or a bundle element's size): what passes here it reads
// safely.
//
// The visitor is called while the walk goes on, so a datagram found malformed
// further on has already shown it the messages before: it must be able to
// drop them. Its members:
//   void Message(const char* address, size_t length)   a message begins
//   void Argument(char tag, const char* data, size_t size)
//       one per type tag, in order; data is where the argument's bytes begin
//       (for a text its characters, NUL-terminated, size its length; for a
//       blob its bytes after the size, size their count; for numbers their
//       big-endian bytes; tags without bytes: data null, size 0)
//   void EndMessage()
// Header only, so that the TUIO layer checks datagrams the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zeOscWire
{

inline uint32_t ReadBe32(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

inline uint64_t ReadBe64(const char* p)
{
    return (uint64_t(ReadBe32(p)) << 32) | ReadBe32(p + 4);
}

// Steps over a NUL-terminated text padded with NULs to four bytes; false when
// it runs past the end or its padding holds anything else. length is the
// text's own length.
inline bool SkipText(const char*& p, const char* end, size_t& length)
{
    const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
    if (nul == nullptr)
        return false;
    length = static_cast<size_t>(static_cast<const char*>(nul) - p);
    const size_t padded = (length + 4) & ~static_cast<size_t>(3);
    if (padded > static_cast<size_t>(end - p))
        return false;
    for (size_t k = length + 1; k < padded; k++)
        if (p[k] != 0)
            return false;
    p += padded;
    return true;
}

struct zeNoVisitor
{
    void Message(const char*, size_t) {}
    void Argument(char, const char*, size_t) {}
    void EndMessage() {}
};

template <typename Visitor>
bool WalkMessage(const char* p, const char* end, Visitor& visitor)
{
    const char* address = p;
    size_t length = 0;
    if (!SkipText(p, end, length))
        return false;
    visitor.Message(address, length);
    if (p == end)
    {
        visitor.EndMessage(); // no type tags: no arguments
        return true;
    }
    if (*p != ',')
        return false;
    const char* tags = p + 1;
    size_t tagCount = 0;
    if (!SkipText(p, end, tagCount))
        return false;
    tagCount--; // the comma
    size_t arrays = 0;
    for (size_t t = 0; t < tagCount; t++)
    {
        const char tag = tags[t];
        size_t need = 0;
        switch (tag)
        {
            case 'i':
            case 'f':
            case 'c':
            case 'r':
            case 'm':
                need = 4;
                break;
            case 'h':
            case 't':
            case 'd':
                need = 8;
                break;
            case 's':
            case 'S':
            {
                const char* text = p;
                size_t n = 0;
                if (!SkipText(p, end, n))
                    return false;
                visitor.Argument(tag, text, n);
                continue;
            }
            case 'b':
            {
                if (end - p < 4)
                    return false;
                const size_t size = ReadBe32(p);
                const size_t padded = (size + 3) & ~static_cast<size_t>(3);
                if (padded > static_cast<size_t>(end - p - 4))
                    return false;
                visitor.Argument(tag, p + 4, size);
                p += 4 + padded;
                continue;
            }
            case '[':
            case ']':
                // Arrays nest, and every one that opens closes.
                if (tag == ']' && arrays == 0)
                    return false;
                if (tag == '[')
                    arrays++;
                else
                    arrays--;
                visitor.Argument(tag, nullptr, 0);
                continue;
            case 'T':
            case 'F':
            case 'N':
            case 'I':
                visitor.Argument(tag, nullptr, 0);
                continue;
            default:
                return false;
        }
        if (static_cast<size_t>(end - p) < need)
            return false;
        visitor.Argument(tag, p, need);
        p += need;
    }
    if (arrays != 0)
        return false;
    visitor.EndMessage();
    return true;
}

template <typename Visitor>
bool WalkPacket(const char* p, size_t size, int depth, int maxDepth, Visitor& visitor)
{
    if (size == 0 || size % 4 != 0 || depth > maxDepth)
        return false;
    const char* end = p + size;
    if (*p != '#')
        return WalkMessage(p, end, visitor);
    if (size < 16 || std::memcmp(p, "#bundle", 8) != 0)
        return false;
    p += 16;
    while (p < end)
    {
        if (end - p < 4)
            return false;
        const size_t element = ReadBe32(p);
        p += 4;
        if (element > static_cast<size_t>(end - p) ||
            !WalkPacket(p, element, depth + 1, maxDepth, visitor))
            return false;
        p += element;
    }
    return true;
}

} // namespace zeOscWire

// Walks a whole datagram; false when it is malformed.
template <typename Visitor>
bool zeOscWalkPacket(const char* data, size_t size, int maxDepth, Visitor& visitor)
{
    return data != nullptr && zeOscWire::WalkPacket(data, size, 0, maxDepth, visitor);
}

inline bool zeOscIsWellFormed(const char* data, size_t size, int maxDepth)
{
    zeOscWire::zeNoVisitor none;
    return zeOscWalkPacket(data, size, maxDepth, none);
}
