#include "foundation/zeText0.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Every array allocation of the process is counted: texts take their buffers
// with new[].
namespace
{
std::atomic<long> g_ArrayNews{0};
}

void* operator new[](std::size_t n)
{
    g_ArrayNews++;
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

std::string S(const zeText0& t)
{
    return std::string(static_cast<char*>(t), t.Length());
}

struct EditCase
{
    const char* name;
    const char* input;
    std::function<void(zeText0&)> edit;
    const char* expected;
};

TEST(Text, EditingTable)
{
    const EditCase cases[] = {
        {"Left(0)", "abc", [](zeText0& t) { t.Left(0); }, "a"},
        {"Left(1)", "abc", [](zeText0& t) { t.Left(1); }, "ab"},
        {"Left(3)", "abc", [](zeText0& t) { t.Left(3); }, "abc"},
        {"Left(7)", "abc", [](zeText0& t) { t.Left(7); }, "abc"},
        {"Left(0) empty", "", [](zeText0& t) { t.Left(0); }, ""},
        {"Right(0)", "abc", [](zeText0& t) { t.Right(0); }, ""},
        {"Right(2)", "abc", [](zeText0& t) { t.Right(2); }, "bc"},
        {"Right(3)", "abc", [](zeText0& t) { t.Right(3); }, "abc"},
        {"Mid(1,2)", "#a1b2c3", [](zeText0& t) { t.Mid(1, 2); }, "a1"},
        {"Mid(2,0)", "abc", [](zeText0& t) { t.Mid(2, 0); }, "c"},
        {"Mid(0,0)", "abc", [](zeText0& t) { t.Mid(0, 0); }, "a"},
        {"Mid(3,0) at the end", "abc", [](zeText0& t) { t.Mid(3, 0); }, ""},
        {"Mid(0,0) empty", "", [](zeText0& t) { t.Mid(0, 0); }, ""},
        {"Mid past end", "abc", [](zeText0& t) { t.Mid(1, 100); }, "bc"},
        {"Mid huge n", "abc", [](zeText0& t) { t.Mid(1, 0xffffffffu); }, "bc"},
        {"Mid start past end", "abc", [](zeText0& t) { t.Mid(10, 2); }, ""},
        {"SubText(1,2)", "abcd", [](zeText0& t) { t.SubText(1, 2); }, "bc"},
        {"SubText(1,-1)", "abcd", [](zeText0& t) { t.SubText(1, (unsigned)-1); }, "bcd"},
        {"SubText(0,-1) empty", "", [](zeText0& t) { t.SubText(0, (unsigned)-1); }, ""},
        {"SubText(2,1)", "abcd", [](zeText0& t) { t.SubText(2, 1); }, "c"},
        {"Insert at 1", "abc", [](zeText0& t) { t.Insert("XY", 1); }, "aXYbc"},
        {"Insert at end", "abc", [](zeText0& t) { t.Insert("XY", 3); }, "abcXY"},
        {"Insert past end", "abc", [](zeText0& t) { t.Insert("XY", 9); }, "abcXY"},
        {"Insert null", "abc", [](zeText0& t) { t.Insert(nullptr, 1); }, "abc"},
        {"Insert own", "abc", [](zeText0& t) { t.Insert(static_cast<char*>(t), 1); }, "aabcbc"},
        {"Delete(1,2)", "abcd", [](zeText0& t) { t.Delete(1, 2); }, "ad"},
        {"Delete past end", "abcd", [](zeText0& t) { t.Delete(2, 10); }, "ab"},
        {"Trim", " \t a b \n", [](zeText0& t) { t.Trim(); }, "a b"},
        {"Trim keeps CR", "ab\r\n", [](zeText0& t) { t.Trim(); }, "ab\r"},
        {"Trim blanks", "   ", [](zeText0& t) { t.Trim(); }, ""},
        {"Trim empty", "", [](zeText0& t) { t.Trim(); }, ""},
        {"LTrim", "  x ", [](zeText0& t) { t.LTrim(); }, "x "},
        {"RTrim", "  x ", [](zeText0& t) { t.RTrim(); }, "  x"},
        {"ToUpper", "abc-\xe9", [](zeText0& t) { t.ToUpper(); }, "ABC-\xe9"},
        {"ToLower", "AbC-\xc9", [](zeText0& t) { t.ToLower(); }, "abc-\xc9"},
        {"Replace", "abcab", [](zeText0& t) { t.Replace("ab", "x"); }, "xcx"},
        {"Replace grows", "aa", [](zeText0& t) { t.Replace("a", "aa"); }, "aaaa"},
        {"Replace none", "abc", [](zeText0& t) { t.Replace("z", "y"); }, "abc"},
        {"Replace remove", "a-b-c", [](zeText0& t) { t.Replace("-", ""); }, "abc"},
        {"Replace empty what", "ab", [](zeText0& t) { t.Replace("", "-"); }, "-a-b-"},
        {"Replace both empty", "ab", [](zeText0& t) { t.Replace("", ""); }, "ab"},
        {"Replace with self", "ab", [](zeText0& t) { t.Replace(t, "x"); }, "x"},
        {"ReplaceChar", "1,5", [](zeText0& t) { t.ReplaceChar(",", "."); }, "1.5"},
        {"ReplaceChar long", "1,5", [](zeText0& t) { t.ReplaceChar("ab", "."); }, "1,5"},
        {"ReplaceChar null", "1,5", [](zeText0& t) { t.ReplaceChar(nullptr, "."); }, "1,5"},
        {"assign self", "ab", [](zeText0& t) { t = t; }, "ab"},
        {"append self", "ab", [](zeText0& t) { t += t; }, "abab"},
        {"append own chars", "ab", [](zeText0& t) { t += static_cast<char*>(t); }, "abab"},
        {"append null", "ab", [](zeText0& t) { t += static_cast<const char*>(nullptr); }, "ab"},
        {"assign null", "ab", [](zeText0& t) { t = static_cast<const char*>(nullptr); }, ""},
        {"txtcopy keep+range", "abcdef", [](zeText0& t) { t.txtcopy("xyz", 2, 1, 1); }, "aby"},
        {"txtcopy to end", "ab", [](zeText0& t) { t.txtcopy("xyz", ZE_TXT_END, 1, ZE_TXT_END); },
         "abyz"},
        {"txtcopy first past NUL", "ab", [](zeText0& t) { t.txtcopy("x", 0, 5, 9); }, ""},
    };
    for (const EditCase& c : cases)
    {
        zeText0 t(c.input);
        c.edit(t);
        EXPECT_EQ(S(t), c.expected) << c.name;
        EXPECT_EQ(t.Length(), std::strlen(c.expected)) << c.name;
        EXPECT_EQ(static_cast<char*>(t)[t.Length()], 0) << c.name;
    }
}

TEST(Text, ConstructionAndConversion)
{
    zeText0 empty;
    ASSERT_NE(static_cast<char*>(empty), nullptr);
    EXPECT_EQ(static_cast<char*>(empty)[0], 0);
    EXPECT_EQ(zeText0(static_cast<const char*>(nullptr)).Length(), 0u);
    EXPECT_EQ(zeText0(static_cast<wchar_t*>(nullptr)).Length(), 0u);
    EXPECT_EQ(S(zeText0(42)), "42");
    EXPECT_EQ(S(zeText0(-3L)), "-3");
    EXPECT_EQ(S(zeText0(7ULL)), "7");
    EXPECT_EQ(S(zeText0(0.5f)), "0.500000");
    EXPECT_EQ(S(zeText0(2.25)), "2.250000");

    wchar_t wide[] = L"hello";
    EXPECT_EQ(S(zeText0(wide)), "hello");

    short units[] = {'a', 0x1062, 'c', 0};
    zeText0 fromShort;
    fromShort = units;
    EXPECT_EQ(S(fromShort), "abc");

    EXPECT_EQ(S(zeText0("ab") + zeText0("cd")), "abcd");
    EXPECT_EQ(S(zeText0("ab") + "cd"), "abcd");
    EXPECT_EQ(S("ab" + zeText0("cd")), "abcd");
}

TEST(Text, WideTextIsCutAndTerminated)
{
    std::wstring longWide(3000, L'w');
    zeText0 t(longWide.data());
    EXPECT_EQ(t.Length(), 1024u);
    EXPECT_EQ(std::strlen(static_cast<char*>(t)), 1024u);
    EXPECT_EQ(S(t), std::string(1024, 'w'));
}

TEST(Text, LongTextsSurviveAppendsAndEdits)
{
    std::string big(70000, 'x');
    big[65534] = 'M';
    big[69999] = 'E';
    zeText0 t(big.c_str());
    ASSERT_EQ(t.Length(), 70000u);

    zeText0 copy;
    copy += t;
    EXPECT_EQ(copy.Length(), 70000u);
    copy += "!";
    EXPECT_EQ(S(copy), big + "!");

    EXPECT_EQ(S(zeText0("<") + t + ">"), "<" + big + ">");

    zeText0 assigned;
    assigned = t;
    EXPECT_EQ(S(assigned), big);

    zeText0 right(t);
    right.Right(69000);
    EXPECT_EQ(right.Length(), 69000u);
    zeText0 mid(t);
    mid.Mid(1, 65535);
    EXPECT_EQ(mid.Length(), 65535u);
    zeText0 tail(t);
    tail.Delete(0, 10);
    EXPECT_EQ(tail.Length(), 69990u);
    EXPECT_EQ(t.Find("M"), 65534);

    zeText0 scanned(t);
    scanned.Insert(",", 65534);
    zeText0 first = scanned.Scan(",");
    EXPECT_EQ(first.Length(), 65534u);
    EXPECT_EQ(S(scanned), "," + big.substr(65534));
}

TEST(Text, AppendingGrowsTheBufferGeometrically)
{
    zeText0 t;
    std::string expected;
    const long before = g_ArrayNews;
    for (int i = 0; i < 1000; i++)
    {
        t += "token,";
        expected += "token,";
    }
    EXPECT_LE(g_ArrayNews - before, 20) << "1,000 appends, a few buffers";
    EXPECT_EQ(S(t), expected);

    // With room to spare, the text and a tail of its own buffer are still
    // read whole before they are written.
    t.Left(5);
    t += t;
    EXPECT_EQ(S(t), "token,token,");
    t += static_cast<char*>(t) + 6;
    EXPECT_EQ(S(t), "token,token,token,");
    t.txtcopy(static_cast<char*>(t) + 12, 6, 0, ZE_TXT_END);
    EXPECT_EQ(S(t), "token,token,");
    EXPECT_EQ(static_cast<char*>(t)[t.Length()], 0);

    // Short texts are copied and moved without an allocation.
    zeText0 shortText("short");
    const long held = g_ArrayNews;
    zeText0 copy(shortText);
    zeText0 moved(std::move(copy));
    copy = shortText;
    EXPECT_EQ(g_ArrayNews - held, 0);
    EXPECT_EQ(S(moved), "short");
    EXPECT_EQ(S(copy), "short");
    // The source of a move construction is left empty, short or long.
    zeText0 source("fifteen bytes!!");
    ASSERT_EQ(source.Length(), 15u);
    zeText0 target(std::move(source));
    EXPECT_EQ(S(target), "fifteen bytes!!");
    EXPECT_EQ(source.Length(), 0u);
    EXPECT_EQ(static_cast<char*>(source)[0], 0);
    source += "again";
    EXPECT_EQ(S(source), "again");

    // A move assignment swaps the contents, whichever of them is short.
    zeText0 longText(std::string(100, 'L').c_str());
    shortText = std::move(longText);
    EXPECT_EQ(S(shortText), std::string(100, 'L'));
    EXPECT_EQ(S(longText), "short");
    longText = std::move(shortText);
    EXPECT_EQ(S(longText), std::string(100, 'L'));
    EXPECT_EQ(S(shortText), "short");
    zeText0 other("other");
    shortText = std::move(other);
    EXPECT_EQ(S(shortText), "other");
    EXPECT_EQ(S(other), "short");
    zeText0 taken(std::move(longText));
    EXPECT_EQ(S(taken), std::string(100, 'L'));
    EXPECT_EQ(longText.Length(), 0u);
    EXPECT_EQ(static_cast<char*>(longText)[0], 0);
    longText += "again";
    EXPECT_EQ(S(longText), "again");
}

TEST(Text, Tokens)
{
    zeText0 t("  one two");
    EXPECT_EQ(S(t.Scan(" ")), "one");
    EXPECT_EQ(S(t), " two");
    t = "a   ";
    EXPECT_EQ(S(t.Scan(" ")), "a");
    EXPECT_EQ(S(t.Scan(" ")), "");
    EXPECT_EQ(S(t), "   ");
    t = "a,b";
    EXPECT_EQ(S(t.Scan(",")), "a");
    EXPECT_EQ(S(t), ",b");
    EXPECT_EQ(S(t.Scan(",")), "b");
    EXPECT_EQ(S(t), "");
    EXPECT_EQ(S(t.Scan(",")), "");

    struct
    {
        const char* input;
        const char* token;
        const char* rest;
    } const quoted[] = {
        {"\"two words\" rest", "two words", " rest"},
        {"x y", "x", " y"},
        {"\"open end", "open", " end"},
        {"  \"\" z", "", " z"},
        {"\"last\"", "last", ""},
        {"\"", "", ""},
    };
    for (const auto& c : quoted)
    {
        zeText0 q(c.input);
        EXPECT_EQ(S(q.ScanEx(" ")), c.token) << c.input;
        EXPECT_EQ(S(q), c.rest) << c.input;
    }

    struct
    {
        const char* input;
        const char* separators;
        std::vector<std::string> tokens;
    } const explode[] = {
        {"a,,b,", ",", {"a", "b"}}, {"a, b", ", ", {"a", "b"}}, {"", ",", {}},
        {",,,", ",", {}},           {"one", ",", {"one"}},
    };
    for (const auto& c : explode)
    {
        zeText0 source(c.input);
        zeTextArray tokens = source.Explode(c.separators);
        EXPECT_EQ(S(source), c.input);
        ASSERT_EQ(tokens.Count(), c.tokens.size()) << c.input;
        for (size_t i = 0; i < c.tokens.size(); i++)
            EXPECT_EQ(S(tokens.Get(static_cast<int>(i))), c.tokens[i]) << c.input;
    }
}

TEST(Text, SearchAndCompare)
{
    zeText0 hello("hello");
    EXPECT_EQ(hello.Find("lo"), 3);
    EXPECT_EQ(hello.Find("xyz"), -1);
    EXPECT_EQ(hello.Find(""), -1);
    EXPECT_EQ(zeText0().Find("a"), -1);
    EXPECT_EQ(hello.txtfind("l", ZE_TXT_IN, 0, 1), 2u);
    EXPECT_EQ(hello.txtfind("l", ZE_TXT_IN, 5, -1), 3u);
    EXPECT_EQ(hello.txtfind("helo", ZE_TXT_NOT_IN, 0, 1), (unsigned)ZE_TXT_END);
    EXPECT_EQ(hello.txtfind("", ZE_TXT_NOT_IN, 2, 1), 2u);
    EXPECT_EQ(zeText0().txtfind("a", ZE_TXT_NOT_IN, 0, 1), (unsigned)ZE_TXT_END);

    // (left, right, txtcomp result)
    struct
    {
        const char* a;
        const char* b;
        int result;
    } const cmp[] = {
        {"abc", "abc", 1}, {"ab", "abc", 0}, {"abd", "abc", 2}, {"", "a", 0},
        {"", "", 1},       {"\xe9", "a", 0}, {"a", "\xe9", 2},
    };
    for (const auto& c : cmp)
    {
        zeText0 a(c.a);
        zeText0 b(c.b);
        EXPECT_EQ(a.txtcomp(c.b, 0, 0), c.result) << c.a << " ? " << c.b;
        EXPECT_EQ(a == b, c.result == 1);
        EXPECT_EQ(a != c.b, c.result != 1);
        EXPECT_EQ(a < b, c.result == 0);
        EXPECT_EQ(a > c.b, c.result == 2);
        EXPECT_EQ(a <= b, c.result != 2);
        EXPECT_EQ(a >= c.b, c.result != 0);
    }
    EXPECT_EQ(zeText0().txtcomp("a", 5, 0), 0);
    EXPECT_EQ(hello.txtcomp(nullptr, 0, 0), 2);
}

TEST(Text, Short)
{
    zeText0 t("a\xe9");
    short* units = t.Short();
    EXPECT_EQ(units[0], 'a');
    EXPECT_EQ(static_cast<unsigned short>(units[1]), 0xFFE9);
    EXPECT_EQ(units[2], 0);
    delete[] units;
}

TEST(Text, NumberTexts)
{
    struct
    {
        zeText0 text;
        const char* expected;
    } const cases[] = {
        {IntToStr(-12), "-12"},
        {IntToStr(7, 3), "007"},
        {IntToStr(-7, 3), "-07"},
        {IntToStr(4294967295u), "-1"},
        {IntToStr(2147483647u), "2147483647"},
        {IntToStr(-5L), "-5"},
        {IntToStr(5UL), "5"},
        {IntToStr(-9000000000LL), "-9000000000"},
        {IntToStr(18446744073709551615ULL), "18446744073709551615"},
        {FloatToStr(0.5), "0.500000"},
        {FloatToStr(3.14159, 8, 2), "00003.14"},
        {FloatToStr(3.14159, 4), "3.14"},
        {FloatToStr(3.14159, 0), ""},
        {FloatToStr(3.14159, 200), "3.141590"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(c.text), c.expected);
    // Number texts are cut to 99 characters.
    EXPECT_EQ(FloatToStr(1e300).Length(), 99u);

    EXPECT_EQ(HexToInt("ff"), 255);
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("  1aZ"), 26);
    EXPECT_EQ(HexToInt("zz"), 0);
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt("ffffffff"), -1);
    EXPECT_EQ(HexToInt("1ffffffff"), 0);
    EXPECT_EQ(HexToLong("7fffffff"), 2147483647);
    EXPECT_EQ(HexToLong("zz"), 0);
    EXPECT_EQ(StrToInt("abc"), 0);
    EXPECT_EQ(StrToInt("12abc"), 12);
    EXPECT_EQ(StrToLong(" -40"), -40);
    EXPECT_FLOAT_EQ(StrToFloat("2.5"), 2.5f);
    EXPECT_DOUBLE_EQ(StrToDouble("1e3"), 1000.0);
}

} // namespace
