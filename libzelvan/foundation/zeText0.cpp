/*
 * Holds a text as bytes with a length and a closing NUL, in an area inside the object while it is
 * short and in a heap buffer once it is longer. Most changes go through SetBytes or CopyBytes,
 * which write in place when the result fits and otherwise fill a new buffer and hand it to
 * Install, which frees the old one last, so a source may lie in the text itself. Trimming and
 * token taking rest on Seek, the comparison operators on txtcomp. The free functions at the end
 * convert numbers to texts and back.
 */
#include "foundation/zeText0.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

const size_t kToEnd = SIZE_MAX;
// Stands for "nothing found" and, as SIZE_MAX, lies beyond the 32-bit lengths a text can have.
const size_t kNone = SIZE_MAX;
const size_t kWideArea = 1024;
const size_t kNumberArea = 100;
// The carriage return is not among the blanks: trimming a text that ends in "\r\n" takes the line
// feed and leaves the "\r".
const char kBlanks[] = " \t\n";

// Units before the first zero unit (or zero low byte), looking at most at
// `limit` units.
size_t ShortLength(const short* s, size_t limit)
{
    size_t n = 0;
    // A unit such as 0x0100 ends the text as well: its low byte, the part that is copied, would be
    // a NUL in the middle of the bytes.
    while (n < limit && (s[n] & 0xff) != 0)
        n++;
    return n;
}

bool InSet(const char* set, size_t setLength, char c)
{
    // The callers measure the set with strlen, so its closing NUL does not count as a member.
    return setLength > 0 && std::memchr(set, c, setLength) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

zeText0::zeText0(const zeText0& other) : zeText0()
{
    SetBytes(other.m_pText, other.m_nLength);
}

zeText0::zeText0(zeText0&& other) noexcept : zeText0()
{
    // An inline text cannot be taken over by its pointer, which leads into the other object, so
    // its bytes are copied, the NUL included.
    if (other.IsInline())
    {
        std::memcpy(m_Inline, other.m_Inline, other.m_nLength + 1);
        m_nLength = other.m_nLength;
        other.m_nLength = 0;
        other.m_Inline[0] = 0;
        return;
    }
    m_pText = other.m_pText;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    // The heap buffer has changed owner. The other text goes back to its inline area, empty, so
    // that its destructor does not free the buffer and it can be used again.
    other.m_pText = other.m_Inline;
    other.m_nLength = 0;
    other.m_nCapacity = kInlineBytes;
    other.m_Inline[0] = 0;
}

zeText0::zeText0(const char* s) : zeText0()
{
    // One buffer, of the text's own size.
    if (s != nullptr)
        SetBytes(s, std::strlen(s));
}

zeText0::zeText0(char* s) : zeText0(static_cast<const char*>(s)) {}

zeText0::zeText0(wchar_t* ws) : zeText0()
{
    if (ws == nullptr)
        return;
    // Converted in the current locale into at most kWideArea bytes; a
    // character the locale cannot write becomes '?'.
    char area[kWideArea + 1];
    size_t used = 0;
    std::mbstate_t state = std::mbstate_t();
    char one[MB_LEN_MAX];
    for (const wchar_t* w = ws; *w != 0; w++)
    {
        size_t n = std::wcrtomb(one, *w, &state);
        if (n == static_cast<size_t>(-1))
        {
            // After a failed conversion the state is unspecified, so it starts afresh for the next
            // character.
            state = std::mbstate_t();
            one[0] = '?';
            n = 1;
        }
        // Stops before a character that does not fit whole: with 1023 bytes used, one of two bytes
        // is left out and not cut in half.
        if (used + n > kWideArea)
            break;
        std::memcpy(area + used, one, n);
        used += n;
    }
    area[used] = 0;
    SetBytes(area, std::strlen(area));
}

// The object is first made empty because the move assignment swaps contents: the temporary that
// holds the digits must get a valid text to destroy. The other constructors from numbers work the
// same way.
zeText0::zeText0(int value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(unsigned int value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(long value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(unsigned long value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(long long value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(unsigned long long value) : zeText0()
{
    *this = IntToStr(value);
}

zeText0::zeText0(float value) : zeText0()
{
    *this = FloatToStr(static_cast<double>(value));
}

zeText0::zeText0(double value) : zeText0()
{
    *this = FloatToStr(value);
}

zeText0::~zeText0()
{
    if (!IsInline())
        delete[] m_pText;
}

// ---------------------------------------------------------------------------
// Primitives

void zeText0::Install(char* buffer, size_t length, size_t capacity)
{
    char* old = m_pText;
    // Asked before m_pText changes, because it is about the buffer being replaced. The new buffer
    // must come from new[], as this text frees it with delete[] from now on, and the caller must
    // have copied what it needs out of the old one.
    const bool owned = !IsInline();
    m_pText = buffer;
    m_nLength = static_cast<uint32_t>(length);
    m_nCapacity = static_cast<uint32_t>(capacity);
    if (owned)
        delete[] old;
}

void zeText0::SetBytes(const char* src, size_t n)
{
    // The capacity counts the NUL too, hence the strict comparison: a buffer of 100 bytes takes a
    // text of 99. A text that gets shorter keeps its buffer.
    if (n < m_nCapacity)
    {
        // Fits: in place (src may lie in the buffer itself).
        if (n > 0)
            std::memmove(m_pText, src, n);
        m_pText[n] = 0;
        m_nLength = static_cast<uint32_t>(n);
        return;
    }
    char* buffer = new char[n + 1];
    // The old buffer is still there at this point, so src may point into it; Install frees it
    // afterwards.
    std::memcpy(buffer, src, n);
    buffer[n] = 0;
    Install(buffer, n, n + 1);
}

void zeText0::SetJoined(const char* a, size_t aLength, const char* b, size_t bLength)
{
    // Only for a text that is not yet filled: neither part lies in it.
    const size_t n = aLength + bLength;
    char* buffer = n < m_nCapacity ? m_pText : new char[n + 1];
    // A part of length 0 may come with a null pointer (operator+ with a null string), which memcpy
    // must not be given.
    if (aLength > 0)
        std::memcpy(buffer, a, aLength);
    if (bLength > 0)
        std::memcpy(buffer + aLength, b, bLength);
    buffer[n] = 0;
    if (buffer == m_pText)
        m_nLength = static_cast<uint32_t>(n);
    else
        Install(buffer, n, n + 1);
}

// Keeps the first `keep` bytes of this text and puts src's bytes from `first` to `last`, both
// included, after them; the rest of the old text is dropped. On "abcdef", src "xyz12" with keep 2,
// first 1 and last 3 gives "abyz1". Appending, assigning, cutting out and deleting are all this
// one step with different arguments.
void zeText0::CopyBytes(const char* src, size_t keep, size_t first, size_t last)
{
    if (src == nullptr)
        src = "";
    if (keep > m_nLength)
        keep = m_nLength;
    // A reversed range still takes one byte, the one at `first`.
    if (last < first)
        last = first;
    // Bytes of src up to `last`, never past its NUL.
    size_t limit = (last == kToEnd) ? kToEnd : last + 1;
    size_t available = strnlen(src, limit);
    // A `first` at or past the end of src yields nothing, and the text is just cut to `keep`
    // bytes.
    size_t count = available > first ? available - first : 0;
    const size_t length = keep + count;

    if (length < m_nCapacity)
    {
        // Fits: in place; the first `keep` bytes stay where they are and src
        // (which may lie in the buffer itself) is moved in after them.
        if (count > 0)
            std::memmove(m_pText + keep, src + first, count);
        m_pText[length] = 0;
        m_nLength = static_cast<uint32_t>(length);
        return;
    }
    // An append to a text that holds bytes at least doubles the buffer, so
    // that a text built by appending allocates a logarithmic number of times.
    size_t capacity = length + 1;
    // With 90 bytes in a buffer of 100, appending 20 needs 111 and gets 200. A text that is
    // replaced or shortened gets the exact size.
    if (keep == m_nLength && keep > 0 && capacity < 2 * static_cast<size_t>(m_nCapacity))
        capacity = 2 * static_cast<size_t>(m_nCapacity);
    // The capacity is stored in 32 bits; where doubling would overflow that, the exact size is
    // used.
    if (capacity > UINT32_MAX)
        capacity = length + 1;
    char* buffer = new char[capacity];
    if (keep > 0)
        std::memcpy(buffer, m_pText, keep);
    if (count > 0)
        std::memcpy(buffer + keep, src + first, count);
    buffer[length] = 0;
    Install(buffer, length, capacity);
}

void zeText0::txtcopy(const char* src, unsigned keep, unsigned first, unsigned last)
{
    // ZE_TXT_END is an unsigned value, and widening it to a larger size_t would make it an
    // ordinary position, so it is translated to kToEnd.
    CopyBytes(src, keep == ZE_TXT_END ? kToEnd : keep, first, last == ZE_TXT_END ? kToEnd : last);
}

// Follows the same rules for keep, first and last as the char version, but builds a new buffer
// each time, since the units have to be narrowed one by one.
void zeText0::txtcopy(const short* src, unsigned keep, unsigned first, unsigned last)
{
    static const short empty[1] = {0};
    if (src == nullptr)
        src = empty;
    size_t k = (keep == ZE_TXT_END || keep > m_nLength) ? m_nLength : keep;
    size_t l = (last == ZE_TXT_END) ? kToEnd : last;
    if (l < first)
        l = first;
    size_t limit = (l == kToEnd) ? kToEnd : l + 1;
    size_t available = ShortLength(src, limit);
    size_t count = available > first ? available - first : 0;

    char* buffer = new char[k + count + 1];
    if (k > 0)
        std::memcpy(buffer, m_pText, k);
    // Just the low byte of a unit is kept: 0x0141 becomes 'A' (0x41).
    for (size_t i = 0; i < count; i++)
        buffer[k + i] = static_cast<char>(src[first + i] & 0xff);
    buffer[k + count] = 0;
    Install(buffer, k + count, k + count + 1);
}

// Compares from the two offsets up to the first NUL: 0 when this text is less, 1 when equal, 2
// when greater. sFirst is used as given, so it must lie within s; a null s counts as empty.
int zeText0::txtcomp(const char* s, unsigned ownFirst, unsigned sFirst) const
{
    if (s == nullptr)
    {
        s = "";
        sFirst = 0;
    }
    // An offset past the end falls back to the last byte: 5 in a text of 3 bytes becomes 2. An
    // offset equal to the length stays and compares as an empty text.
    if (m_nLength < ownFirst)
        ownFirst = m_nLength > 0 ? m_nLength - 1 : 0;
    // The bytes compare as signed char, whatever the platform's char is: 0xE9 is -23 here and
    // sorts before 'A'.
    const signed char* a = reinterpret_cast<const signed char*>(m_pText) + ownFirst;
    const signed char* b = reinterpret_cast<const signed char*>(s) + sFirst;
    while (*a != 0 && *b != 0)
    {
        if (*a < *b)
            return 0;
        if (*a > *b)
            return 2;
        a++;
        b++;
    }
    // One text has run out, so the shorter one is the lesser: "ab" against "abc" gives 0.
    if (*a == 0 && *b != 0)
        return 0;
    if (*a != 0 && *b == 0)
        return 2;
    return 1;
}

// Position of the nearest byte that is in the set, or outside it for the other mode, starting with
// the byte at `from` itself. Of step just the direction counts: 1 or more searches forward,
// anything else backward, one byte at a time. With an empty set, ZE_TXT_IN finds nothing and the
// other mode matches at once.
size_t zeText0::Seek(const char* set, txtpert mode, size_t from, int step) const
{
    if (set == nullptr)
        set = "";
    size_t setLength = std::strlen(set);
    if (m_nLength == 0)
        return kNone;
    // A start past the end means the last byte, which RTrim uses by passing the length; ScanEx has
    // to guard against it.
    if (from >= m_nLength)
        from = m_nLength - 1;
    bool wantIn = (mode == ZE_TXT_IN);
    if (step >= 1)
    {
        for (size_t i = from; i < m_nLength; i++)
            if (InSet(set, setLength, m_pText[i]) == wantIn)
                return i;
    }
    else
    {
        // The test comes before the decrement takes effect in the body, so from 2 it visits 2, 1
        // and 0 and ends without wrapping the unsigned index.
        for (size_t i = from + 1; i-- > 0;)
            if (InSet(set, setLength, m_pText[i]) == wantIn)
                return i;
    }
    return kNone;
}

unsigned zeText0::txtfind(const char* set, txtpert mode, unsigned from, int step) const
{
    size_t at = Seek(set, mode, from, step);
    return at == kNone ? ZE_TXT_END : static_cast<unsigned>(at);
}

// ---------------------------------------------------------------------------
// Assignment, appending, comparison

zeText0& zeText0::operator=(const zeText0& other)
{
    if (&other != this)
        SetBytes(other.m_pText, other.m_nLength);
    return *this;
}

zeText0& zeText0::operator=(zeText0&& other) noexcept
{
    if (&other == this)
        return *this;
    // The two contents change places; a text held in the object itself is
    // carried with the inline areas, which change places as well.
    const bool ownInline = IsInline();
    const bool otherInline = other.IsInline();
    if (ownInline || otherInline)
    {
        char area[kInlineBytes];
        std::memcpy(area, m_Inline, kInlineBytes);
        std::memcpy(m_Inline, other.m_Inline, kInlineBytes);
        std::memcpy(other.m_Inline, area, kInlineBytes);
    }
    std::swap(m_pText, other.m_pText);
    std::swap(m_nLength, other.m_nLength);
    std::swap(m_nCapacity, other.m_nCapacity);
    // The swap brought over a pointer into the other object's inline area; the bytes are in this
    // object's area now, so the pointer must follow them. The same holds the other way round
    // below.
    if (otherInline)
        m_pText = m_Inline;
    if (ownInline)
        other.m_pText = other.m_Inline;
    return *this;
}

zeText0& zeText0::operator=(const char* s)
{
    // A null s empties the text, and s may point into this text.
    CopyBytes(s, 0, 0, kToEnd);
    return *this;
}

zeText0& zeText0::operator=(const short* s)
{
    txtcopy(s, 0, 0, ZE_TXT_END);
    return *this;
}

zeText0& zeText0::operator+=(const zeText0& other)
{
    // Appending a text to itself works: the bytes are counted before anything is written, and a
    // larger buffer is filled before the old one is freed.
    CopyBytes(other.m_pText, kToEnd, 0, kToEnd);
    return *this;
}

zeText0& zeText0::operator+=(const char* s)
{
    CopyBytes(s, kToEnd, 0, kToEnd);
    return *this;
}

bool zeText0::operator<(const zeText0& other) const
{
    return txtcomp(other.m_pText, 0, 0) == 0;
}

bool zeText0::operator>(const zeText0& other) const
{
    return txtcomp(other.m_pText, 0, 0) == 2;
}

bool zeText0::operator<=(const zeText0& other) const
{
    // "Not greater" covers both 0 (less) and 1 (equal).
    return txtcomp(other.m_pText, 0, 0) != 2;
}

bool zeText0::operator>=(const zeText0& other) const
{
    return txtcomp(other.m_pText, 0, 0) != 0;
}

bool zeText0::operator==(const zeText0& other) const
{
    return txtcomp(other.m_pText, 0, 0) == 1;
}

bool zeText0::operator!=(const zeText0& other) const
{
    return txtcomp(other.m_pText, 0, 0) != 1;
}

bool zeText0::operator<(const char* s) const
{
    return txtcomp(s, 0, 0) == 0;
}

bool zeText0::operator>(const char* s) const
{
    return txtcomp(s, 0, 0) == 2;
}

bool zeText0::operator<=(const char* s) const
{
    return txtcomp(s, 0, 0) != 2;
}

bool zeText0::operator>=(const char* s) const
{
    return txtcomp(s, 0, 0) != 0;
}

bool zeText0::operator==(const char* s) const
{
    return txtcomp(s, 0, 0) == 1;
}

bool zeText0::operator!=(const char* s) const
{
    return txtcomp(s, 0, 0) != 1;
}

zeText0::operator char*() const
{
    // This is the live buffer, not a copy: the pointer can go stale with the next change of the
    // text, and writing a NUL through it does not alter m_nLength.
    return m_pText;
}

// ---------------------------------------------------------------------------
// Editing

zeText0& zeText0::Left(unsigned n)
{
    // n is the last position kept, not a count: Left(2) on "abcdef" gives "abc", and Left(0) keeps
    // one byte. FloatToStr relies on this.
    if (n < m_nLength)
        SetBytes(m_pText, static_cast<size_t>(n) + 1);
    return *this;
}

zeText0& zeText0::Right(unsigned n)
{
    // Here n is a count: Right(2) on "abcdef" gives "ef", and Right(0) empties the text.
    if (n < m_nLength)
        SetBytes(m_pText + (m_nLength - n), n);
    return *this;
}

zeText0& zeText0::Mid(unsigned p, unsigned n)
{
    // A last position below the first is raised to it: n = 0 keeps the one
    // byte at p (computed wide, so that p = 0 does not wrap to the end).
    const size_t last = n == 0 ? static_cast<size_t>(p) : static_cast<size_t>(p) + n - 1;
    // Mid(1, 3) on "abcdef" has last position 3 and gives "bcd"; a p at or past the end gives an
    // empty text.
    CopyBytes(m_pText, 0, p, last);
    return *this;
}

zeText0& zeText0::SubText(unsigned a, unsigned b)
{
    // Both positions are included: SubText(1, 3) on "abcdef" gives "bcd". A b below a keeps the
    // one byte at a.
    CopyBytes(m_pText, 0, a, b);
    return *this;
}

zeText0& zeText0::Insert(const char* s, unsigned p)
{
    if (s == nullptr)
        s = "";
    // A position past the end appends.
    size_t at = p < m_nLength ? p : m_nLength;
    size_t sLength = std::strlen(s);
    size_t tail = m_nLength - at;
    if (sLength == 0)
        return *this;
    // A new buffer is built even if the old one has room, so s may point into this text.
    char* buffer = new char[m_nLength + sLength + 1];
    std::memcpy(buffer, m_pText, at);
    std::memcpy(buffer + at, s, sLength);
    std::memcpy(buffer + at + sLength, m_pText + at, tail);
    buffer[at + sLength + tail] = 0;
    Install(buffer, at + sLength + tail, at + sLength + tail + 1);
    return *this;
}

zeText0& zeText0::Delete(unsigned p, unsigned n)
{
    // Keeps what is before p and appends what starts at p + n: Delete(1, 2) on "abcdef" gives
    // "adef". The sum is made in size_t so that a large n does not wrap where that type is wider,
    // and a p past the end changes nothing.
    CopyBytes(m_pText, p, static_cast<size_t>(p) + n, kToEnd);
    return *this;
}

zeText0& zeText0::LTrim()
{
    size_t at = Seek(kBlanks, ZE_TXT_NOT_IN, 0, 1);
    // Nothing but blanks, or an empty text.
    if (at == kNone)
        SetBytes("", 0);
    else if (at > 0)
        SetBytes(m_pText + at, m_nLength - at);
    return *this;
}

zeText0& zeText0::RTrim()
{
    size_t at = Seek(kBlanks, ZE_TXT_NOT_IN, m_nLength, -1);
    if (at == kNone)
        SetBytes("", 0);
    else if (at + 1 < m_nLength)
        SetBytes(m_pText, at + 1);
    return *this;
}

zeText0& zeText0::Trim()
{
    LTrim();
    return RTrim();
}

void zeText0::ToUpper()
{
    // Changes the ASCII letters alone, whatever the locale; the bytes of accented letters stay as
    // they are.
    for (uint32_t i = 0; i < m_nLength; i++)
        if (m_pText[i] >= 'a' && m_pText[i] <= 'z')
            m_pText[i] = static_cast<char>(m_pText[i] - 'a' + 'A');
}

void zeText0::ToLower()
{
    for (uint32_t i = 0; i < m_nLength; i++)
        if (m_pText[i] >= 'A' && m_pText[i] <= 'Z')
            m_pText[i] = static_cast<char>(m_pText[i] - 'A' + 'a');
}

void zeText0::Replace(const zeText0& what, const zeText0& with)
{
    // Copies first: `what` or `with` may be this text.
    const char* own = static_cast<char*>(*this);
    std::string work(own, std::strlen(own));
    std::string needle(what.m_pText, what.m_nLength);
    std::string replacement(with.m_pText, with.m_nLength);
    std::string result;
    if (needle.empty())
    {
        // An empty needle matches before every byte and after the last.
        if (replacement.empty())
            return;
        // The final size: "ab" with "-" takes 2 * 2 + 1 = 5 bytes, "-a-b-".
        result.reserve(work.size() * (replacement.size() + 1) + replacement.size());
        for (char c : work)
        {
            result += replacement;
            result += c;
        }
        result += replacement;
    }
    else
    {
        size_t pos = 0;
        for (;;)
        {
            size_t at = work.find(needle, pos);
            if (at == std::string::npos)
            {
                result.append(work, pos, std::string::npos);
                break;
            }
            result.append(work, pos, at - pos);
            result += replacement;
            // The search goes on behind the match in the original, so inserted text is not
            // searched again: "a" replaced by "aa" comes to an end, and "aaa" with "aa" replaced
            // by "b" gives "ba".
            pos = at + needle.size();
        }
    }
    SetBytes(result.data(), result.size());
}

void zeText0::ReplaceChar(const char* what, const char* with)
{
    // Both must be exactly one byte long, otherwise nothing is done; the length therefore stays
    // the same.
    if (what == nullptr || with == nullptr || std::strlen(what) != 1 || std::strlen(with) != 1)
        return;
    for (uint32_t i = 0; i < m_nLength; i++)
        if (m_pText[i] == what[0])
            m_pText[i] = with[0];
}

// ---------------------------------------------------------------------------
// Tokens and searches

zeText0 zeText0::Scan(const char* separators)
{
    zeText0 token;
    // Takes the first token off the front and leaves the rest with its separator: "a, b" with ", "
    // gives "a" and leaves ", b"; the next call gives "b" and leaves nothing.
    size_t a = Seek(separators, ZE_TXT_NOT_IN, 0, 1);
    // With just separators left, the token is empty and the text stays as it is, so a loop has to
    // end on the empty token and not on an empty text.
    if (a == kNone)
        return token;
    size_t b = Seek(separators, ZE_TXT_IN, a, 1);
    if (b == kNone)
        b = m_nLength;
    // The token is copied out before the next line moves the remainder over it.
    token.SetBytes(m_pText + a, b - a);
    SetBytes(m_pText + b, m_nLength - b);
    return token;
}

zeText0 zeText0::ScanEx(const char* separators)
{
    zeText0 token;
    size_t a = Seek(separators, ZE_TXT_NOT_IN, 0, 1);
    if (a == kNone)
        return token;
    if (m_pText[a] == '"')
    {
        // When the opening quote is the last byte, Seek would pull a + 1 back onto that quote and
        // take it for the closing one; the position past the end gives an empty token instead.
        size_t q = (a + 1 >= m_nLength) ? a + 1 : Seek("\"", ZE_TXT_IN, a + 1, 1);
        if (q != kNone)
        {
            // The text between the quotes, separators included: "a b" in quotes followed by " c"
            // gives the token a b and leaves " c". Both quotes are dropped.
            token.SetBytes(m_pText + a + 1, q - a - 1);
            if (q + 1 >= m_nLength)
                SetBytes("", 0);
            else
                SetBytes(m_pText + q + 1, m_nLength - q - 1);
            return token;
        }
        // No closing quote: the opening one is skipped and the token ends at the next separator,
        // as in Scan.
        a++;
    }
    size_t b = Seek(separators, ZE_TXT_IN, a, 1);
    if (b == kNone)
        b = m_nLength;
    token.SetBytes(m_pText + a, b - a);
    SetBytes(m_pText + b, m_nLength - b);
    return token;
}

zeTextArray zeText0::Explode(const char* separators) const
{
    // The tokens are the runs of bytes outside the separators, as repeated
    // Scan calls give them; the array is built in one allocation.
    if (separators == nullptr)
        separators = "";
    size_t setLength = std::strlen(separators);
    std::vector<std::pair<size_t, size_t>> runs;
    size_t i = 0;
    while (i < m_nLength)
    {
        while (i < m_nLength && InSet(separators, setLength, m_pText[i]))
            i++;
        size_t start = i;
        while (i < m_nLength && !InSet(separators, setLength, m_pText[i]))
            i++;
        // Separators at the end of the text leave an empty run, which is no token: "a,,b," with
        // "," gives "a" and "b".
        if (i > start)
            runs.emplace_back(start, i - start);
    }
    zeTextArray tokens(static_cast<int>(runs.size()));
    for (size_t k = 0; k < runs.size(); k++)
        tokens.GetRef(static_cast<int>(k)).SetBytes(m_pText + runs[k].first, runs[k].second);
    return tokens;
}

int zeText0::Find(const zeText0& needle)
{
    // An empty needle is not found, whereas string_view would report it at 0.
    if (needle.m_nLength == 0 || m_nLength == 0)
        return -1;
    std::string_view hay(m_pText, m_nLength);
    size_t at = hay.find(std::string_view(needle.m_pText, needle.m_nLength));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

short* zeText0::Short()
{
    // The caller owns the array and must free it with delete[].
    short* units = new short[static_cast<size_t>(m_nLength) + 1];
    // Bytes from 0x80 up become negative units (0xE9 becomes 0xFFE9); txtcopy takes the low byte
    // and so gets the original back.
    for (uint32_t i = 0; i < m_nLength; i++)
        units[i] = static_cast<short>(static_cast<signed char>(m_pText[i]));
    units[m_nLength] = 0;
    return units;
}

// ---------------------------------------------------------------------------
// Free operators and conversions

// Each sum is built in one buffer of its own size.
zeText0 operator+(const zeText0& a, const zeText0& b)
{
    zeText0 sum;
    sum.SetJoined(a.m_pText, a.m_nLength, b.m_pText, b.m_nLength);
    return sum;
}

zeText0 operator+(const zeText0& a, const char* b)
{
    zeText0 sum;
    sum.SetJoined(a.m_pText, a.m_nLength, b, b != nullptr ? std::strlen(b) : 0);
    return sum;
}

zeText0 operator+(const char* a, const zeText0& b)
{
    zeText0 sum;
    sum.SetJoined(a, a != nullptr ? std::strlen(a) : 0, b.m_pText, b.m_nLength);
    return sum;
}

namespace
{

// Lets the compiler check the arguments against the format string; GCC accepts the attribute in
// this place on a declaration, not on a definition.
zeText0 Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

zeText0 Format(const char* format, ...)
{
    char area[kNumberArea];
    va_list args;
    va_start(args, format);
    // At most 99 characters and the NUL are written, so longer output is cut there; a negative n
    // is a failure and gives an empty text.
    int n = std::vsnprintf(area, sizeof(area), format, args);
    va_end(args);
    if (n < 0)
        area[0] = 0;
    return zeText0(static_cast<const char*>(area));
}

zeText0 WithPoint(zeText0 text)
{
    // printf writes the decimal separator of the current locale: "1,500000" becomes "1.500000".
    text.ReplaceChar(",", ".");
    return text;
}

// One hexadecimal number as the stream reads it; 0 when nothing can be read
// or the value does not fit in 32 bits (values up to 0xffffffff wrap).
int32_t ReadHex(const zeText0& text)
{
    std::istringstream in(std::string(static_cast<char*>(text), text.Length()));
    long long value = 0;
    in >> std::hex >> value;
    if (in.fail() || value < INT32_MIN || value > static_cast<long long>(UINT32_MAX))
        return 0;
    // Going through uint32_t keeps the bit pattern: "ffffffff" gives -1 and "80000000" gives
    // INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

zeText0 IntToStr(int value)
{
    return Format("%i", value);
}

zeText0 IntToStr(int value, int width)
{
    // Fills with zeros after the sign: 7 at width 3 gives "007", -7 gives "-07".
    return Format("%0*d", width, value);
}

zeText0 IntToStr(unsigned int value)
{
    return Format("%i", static_cast<int>(value));
}

zeText0 IntToStr(long value)
{
    return Format("%ld", value);
}

zeText0 IntToStr(unsigned long value)
{
    return Format("%lu", value);
}

zeText0 IntToStr(long long value)
{
    return Format("%lld", value);
}

zeText0 IntToStr(unsigned long long value)
{
    return Format("%llu", value);
}

zeText0 FloatToStr(double value)
{
    return WithPoint(Format("%f", value));
}

zeText0 FloatToStr(double value, int n)
{
    if (n <= 0)
        return zeText0();
    zeText0 text = Format("%f", value);
    // n counts characters, not decimals: 3.14159 is written as "3.141590", and n = 4 keeps "3.14".
    // Left takes the last position, hence n - 1.
    if (static_cast<unsigned>(n) < text.Length())
        text.Left(static_cast<unsigned>(n) - 1);
    return WithPoint(text);
}

zeText0 FloatToStr(double value, int width, int decimals)
{
    // The width includes the point and the sign: 3.14159 with width 6 and 2 decimals gives
    // "003.14".
    return WithPoint(Format("%0*.*f", width, decimals, value));
}

int HexToInt(const zeText0& text)
{
    return ReadHex(text);
}

int32_t HexToLong(const zeText0& text)
{
    return ReadHex(text);
}

double StrToDouble(const zeText0& text)
{
    // Reads the number at the start and ignores what follows: "12px" gives 12, and a text without
    // a number gives 0. The conversions below do the same.
    return std::atof(text);
}

float StrToFloat(const zeText0& text)
{
    return static_cast<float>(std::atof(text));
}

long StrToLong(const zeText0& text)
{
    return std::atol(text);
}

int StrToInt(const zeText0& text)
{
    // The number must fit in an int; atoi leaves the result undefined otherwise.
    return std::atoi(text);
}
