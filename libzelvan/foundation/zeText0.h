// zeText0: the system's text type, a plain owned byte string (no encoding;
// every byte is one character, positions are 0-based byte indexes), with the
// free concatenation operators and the conversions between numbers and texts.
//
// The buffer may be larger than the text: appending grows it geometrically,
// so that building a text piece by piece takes amortised constant time per
// byte, and a change that fits is made in place. A text of up to 15 bytes
// lives in the object itself and allocates nothing; so does moving one.
#ifndef ZE_FOUNDATION_ZETEXT0_H
#define ZE_FOUNDATION_ZETEXT0_H

#include <cstddef>
#include <cstdint>

// As the last position of a copy: up to the end of the source. As a keep
// count: every byte. As the result of a search: not found. Both former uses
// hold whatever the length of the text.
#define ZE_TXT_END 0xfffe

// What txtfind looks for: 1 the first byte that is not in the set, 0 the
// first byte that is in it.
enum txtpert
{
    ZE_TXT_IN = 0,
    ZE_TXT_NOT_IN = 1
};

class zeTextArray;

class zeText0
{
public:
    zeText0() : m_pText(m_Inline), m_nLength(0), m_nCapacity(kInlineBytes) { m_Inline[0] = 0; }
    zeText0(const zeText0& other);
    // Takes other's buffer; other is left empty.
    zeText0(zeText0&& other) noexcept;
    zeText0(const char* s);
    zeText0(char* s);
    zeText0(wchar_t* ws);
    zeText0(int value);
    zeText0(unsigned int value);
    zeText0(long value);
    zeText0(unsigned long value);
    zeText0(long long value);
    zeText0(unsigned long long value);
    zeText0(float value);
    zeText0(double value);
    virtual ~zeText0();

    // Primitives. txtcopy: the text becomes its first `keep` bytes followed by
    // src's bytes at positions first to last inclusive (stopping at src's NUL;
    // a last below first takes the one byte at first). src may point into the
    // text itself.
    void txtcopy(const char* src, unsigned keep, unsigned first, unsigned last);
    void txtcopy(const short* src, unsigned keep, unsigned first, unsigned last);
    // 0 when the text (from ownFirst) sorts before s (from sFirst), 1 when
    // equal, 2 when after. Bytes compare as signed 8-bit numbers.
    int txtcomp(const char* s, unsigned ownFirst, unsigned sFirst) const;
    // First position from `from` walking by +1 (step >= 1) or -1 whose byte is
    // outside (mode 1) or inside (mode 0) the set; ZE_TXT_END when none.
    unsigned txtfind(const char* set, txtpert mode, unsigned from, int step) const;
    unsigned Length() const { return m_nLength; }

    zeText0& operator=(const zeText0& other);
    // Swaps the buffers; the moved-from text holds this text's former content.
    zeText0& operator=(zeText0&& other) noexcept;
    zeText0& operator=(const char* s);
    zeText0& operator=(const short* s);
    zeText0& operator+=(const zeText0& other);
    zeText0& operator+=(const char* s);

    bool operator<(const zeText0& other) const;
    bool operator>(const zeText0& other) const;
    bool operator<=(const zeText0& other) const;
    bool operator>=(const zeText0& other) const;
    bool operator==(const zeText0& other) const;
    bool operator!=(const zeText0& other) const;
    bool operator<(const char* s) const;
    bool operator>(const char* s) const;
    bool operator<=(const char* s) const;
    bool operator>=(const char* s) const;
    bool operator==(const char* s) const;
    bool operator!=(const char* s) const;

    // The text's own buffer (never null), valid until the text changes.
    virtual operator char*() const;

    // Editing. Left(n) keeps positions 0 to n inclusive (n + 1 bytes).
    zeText0& Left(unsigned n);
    zeText0& Right(unsigned n);
    zeText0& Mid(unsigned p, unsigned n);
    zeText0& SubText(unsigned a, unsigned b);
    zeText0& Insert(const char* s, unsigned p);
    zeText0& Delete(unsigned p, unsigned n);
    zeText0& LTrim();
    zeText0& RTrim();
    zeText0& Trim();
    void ToUpper();
    void ToLower();
    void Replace(const zeText0& what, const zeText0& with);
    void ReplaceChar(const char* what, const char* with);

    // The next token; the text keeps what follows it, from the separator on.
    zeText0 Scan(const char* separators);
    // As Scan, but a token beginning with a double quote runs to the next one.
    zeText0 ScanEx(const char* separators);
    // Every token, in order; the text is unchanged.
    zeTextArray Explode(const char* separators) const;
    // Position of the first occurrence of needle, -1 when none.
    int Find(const zeText0& needle);
    // One 16-bit unit per byte (sign-extended) and a final 0; the caller
    // releases it with delete[].
    short* Short();

private:
    friend zeText0 operator+(const zeText0& a, const zeText0& b);
    friend zeText0 operator+(const zeText0& a, const char* b);
    friend zeText0 operator+(const char* a, const zeText0& b);

    static constexpr uint32_t kInlineBytes = 16;

    bool IsInline() const { return m_pText == m_Inline; }
    // The text becomes the `length` bytes of `buffer` (allocated with new[]
    // of `capacity` bytes, NUL-terminated); the former buffer is released.
    void Install(char* buffer, size_t length, size_t capacity);
    // The text becomes a followed by b (aLength and bLength bytes).
    void SetJoined(const char* a, size_t aLength, const char* b, size_t bLength);
    void SetBytes(const char* src, size_t n);
    // txtcopy in full width: keep and last of SIZE_MAX mean every byte / to
    // the end; last is clamped to src's last byte.
    void CopyBytes(const char* src, size_t keep, size_t first, size_t last);
    // txtfind answering SIZE_MAX when nothing is found.
    size_t Seek(const char* set, txtpert mode, size_t from, int step) const;

    // m_Inline or a buffer allocated with new[].
    char* m_pText;
    uint32_t m_nLength;
    // Bytes of m_pText (the NUL included).
    uint32_t m_nCapacity;
    char m_Inline[kInlineBytes];
};

zeText0 operator+(const zeText0& a, const zeText0& b);
zeText0 operator+(const zeText0& a, const char* b);
zeText0 operator+(const char* a, const zeText0& b);

// Number texts (at most 99 characters).
zeText0 IntToStr(int value);
zeText0 IntToStr(int value, int width);
zeText0 IntToStr(unsigned int value); // "%i": values above 2^31 - 1 come out negative
zeText0 IntToStr(long value);
zeText0 IntToStr(unsigned long value);
zeText0 IntToStr(long long value);
zeText0 IntToStr(unsigned long long value);
zeText0 FloatToStr(double value);
zeText0 FloatToStr(double value, int n);
zeText0 FloatToStr(double value, int width, int decimals);

// Numbers read from texts; 0 when nothing can be read.
int HexToInt(const zeText0& text);
int32_t HexToLong(const zeText0& text);
double StrToDouble(const zeText0& text);
float StrToFloat(const zeText0& text);
long StrToLong(const zeText0& text);
int StrToInt(const zeText0& text);

// The array of texts comes with the text type (Explode returns it).
#include "foundation/zeArray.h"

ZE_ARRAY(zeTextArray, zeText0);

#endif
