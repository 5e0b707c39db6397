// Typed data: conversions between widths and to text, type texts, message
// texts, function evaluation and the filter alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "config/zeData.h"
#include "config/zeMathExpression.h"

namespace
{

// Checks how a zeData reads back after being filled in different ways, with small local fixtures
// and no shared state, so the tests can run in any order. A table drives the number and text
// conversions: each row builds a datum, every accessor is compared with the row, and then a copy
// is compared with the datum. The later tests set up data by hand for cases the table cannot hold:
// pointers, messages, function objects, filter settings and null textures. Function data refer to
// a zeParserFunction that lives in the test body, so that object is declared before the datum.
struct ConversionCase
{
    const char* name;
    // Called once in the loop, so each row gets a fresh datum built under its own trace.
    std::function<zeData()> make;
    zeDataType type;
    int asInt;
    long long asLong;
    double asDouble;
    // Held as int and narrowed to signed char by the check, so a row may give a raw low byte such
    // as 300 & 0xff, which is 44.
    int asChar;
    // Also compared for the ZE_DATA_NUMBER row, where asDouble is not.
    double lastEval;
    const char* text;   // Text()
    const char* toText; // ToText()
};

// Lets a table row call a setter inside one expression: starts from a default datum, applies the
// setter and returns the result.
zeData With(std::function<void(zeData&)> set)
{
    zeData d;
    set(d);
    return d;
}

} // namespace

// Runs every accessor on every row, so a change to one conversion shows up beside the ones that
// must stay the same.
TEST(Data, ConversionTable)
{
    // Floating values round half away from zero: 2.5 gives 3 and -2.5 gives -3. 3e9 is above the
    // largest 32-bit int, 2147483647, and is expected as 0 from Int() and from Long() too. A long
    // narrows by its low bits instead, so 2^32+1 gives Int() 1. Char() takes the low byte of 300.4
    // but gives 0 for 40000, although Int() still reads 40000.
    const ConversionCase cases[] = {
        {"default", [] { return zeData(); }, ZE_DATA_UNDEFINED, 0, 0, 0.0, 0, 0.0, "", ""},
        {"ctor int", [] { return zeData(5); }, ZE_DATA_NUMBER_INT, 5, 5, 5.0, 5, 5.0, "", "5"},
        {"SetInt", [] { return With([](zeData& d) { d.SetInt(5); }); }, ZE_DATA_NUMBER_INT, 5, 5,
         5.0, 5, 5.0, "5", "5"},
        {"SetInt neg", [] { return With([](zeData& d) { d.SetInt(-300); }); }, ZE_DATA_NUMBER_INT,
         -300, -300, -300.0, static_cast<signed char>(-300 & 0xff), -300.0, "-300", "-300"},
        {"SetFloat 0.25", [] { return With([](zeData& d) { d.SetFloat(0.25f); }); },
         ZE_DATA_NUMBER_FLOAT, 0, 0, 0.25, 0, 0.25, "0.250000", "0.250000"},
        {"SetFloat 2.5", [] { return With([](zeData& d) { d.SetFloat(2.5f); }); },
         ZE_DATA_NUMBER_FLOAT, 3, 3, 2.5, 3, 2.5, "2.500000", "2.500000"},
        {"SetDouble -2.5", [] { return With([](zeData& d) { d.SetDouble(-2.5); }); },
         ZE_DATA_NUMBER_DOUBLE, -3, -3, -2.5, -3, -2.5, "-2.500000", "-2.500000"},
        {"SetDouble 3e9", [] { return With([](zeData& d) { d.SetDouble(3e9); }); },
         ZE_DATA_NUMBER_DOUBLE, 0, 0, 3e9, 0, 3e9, "3000000000.000000", "3000000000.000000"},
        {"SetDouble 300.4", [] { return With([](zeData& d) { d.SetDouble(300.4); }); },
         ZE_DATA_NUMBER_DOUBLE, 300, 300, 300.4, 300 & 0xff, 300.4, "300.400000", "300.400000"},
        {"SetDouble 40000", [] { return With([](zeData& d) { d.SetDouble(40000.0); }); },
         ZE_DATA_NUMBER_DOUBLE, 40000, 40000, 40000.0, 0, 40000.0, "40000.000000", "40000.000000"},
        {"SetChar A", [] { return With([](zeData& d) { d.SetChar('A'); }); }, ZE_DATA_NUMBER_CHAR,
         65, 65, 65.0, 'A', 65.0, "65", "65"},
        {"SetChar E9", [] { return With([](zeData& d) { d.SetChar('\xe9'); }); },
         ZE_DATA_NUMBER_CHAR, -23, -23, -23.0, -23, -23.0, "-23", "-23"},
        {"SetLong 2^32+1", [] { return With([](zeData& d) { d.SetLong(4294967297LL); }); },
         ZE_DATA_NUMBER_LONG, 1, 4294967297LL, 4294967297.0, 1, 4294967297.0, "4294967297",
         "4294967297"},
        {"SetNumber",
         []
         {
             // l is cleared before i is written, because the row expects both Int() and Long() to
             // give 7; nothing but the 7 may be left in the number.
             zeNumber n;
             n.l = 0;
             n.i = 7;
             return With([n](zeData& d) { d.SetNumber(n); });
         },
         ZE_DATA_NUMBER, 7, 7, 0.0, 7, 0.0, "", "7"},
        {"text", [] { return zeData(zeText0("hello")); }, ZE_DATA_TEXT, 0, 0, 0.0, 0, 0.0, "hello",
         "hello"},
        {"fun text", [] { return With([](zeData& d) { d.SetFun(zeText0("x*2")); }); },
         ZE_DATA_FUNCTION, 0, 0, 0.0, 0, 0.0, "x*2", "x*2"},
    };
    for (const ConversionCase& c : cases)
    {
        // Adds the row's name to any failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.name);
        zeData d = c.make();
        EXPECT_EQ(d.Type(), c.type);
        // A default datum is the one row that counts as not valid.
        EXPECT_EQ(d.IsValid(), c.type != ZE_DATA_UNDEFINED);
        EXPECT_EQ(d.Int(), c.asInt);
        EXPECT_EQ(d.Long(), c.asLong);
        // A bare ZE_DATA_NUMBER does not say which member was written, so its floating reading is
        // not pinned; the 0.0 in that row's asDouble is never compared.
        if (c.type != ZE_DATA_NUMBER)
        {
            EXPECT_DOUBLE_EQ(d.Double(), c.asDouble);
            EXPECT_FLOAT_EQ(d.Float(), static_cast<float>(c.asDouble));
        }
        // Both sides pass through signed char, so the result does not depend on whether plain char
        // is signed: byte 0xE9 (233) compares as -23 on every platform.
        EXPECT_EQ(static_cast<int>(static_cast<signed char>(d.Char())),
                  static_cast<int>(static_cast<signed char>(c.asChar)));
        EXPECT_DOUBLE_EQ(d.LastEval(), c.lastEval);
        EXPECT_STREQ(static_cast<const char*>(d.Text()), c.text);
        EXPECT_STREQ(static_cast<const char*>(d.ToText()), c.toText);
        // Copies carry everything.
        zeData copy(d);
        EXPECT_EQ(copy.Type(), d.Type());
        EXPECT_STREQ(static_cast<const char*>(copy.ToText()), c.toText);
        EXPECT_DOUBLE_EQ(copy.LastEval(), d.LastEval());
    }
}

// Checks that type names and type values map to each other, including the numbers in the range
// that have no type.
TEST(Data, TypeTexts)
{
    EXPECT_STREQ(zeData::TypeToText(ZE_DATA_TEXT), "ZE_DATA_TEXT");
    EXPECT_STREQ(zeData::TypeToText(ZE_DATA_MESSAGES), "ZE_DATA_MESSAGES");
    EXPECT_STREQ(zeData::TypeToText(ZE_DATA_NUMBER), "ZE_DATA_NUMBER");
    // 17, 20 and 21 are gaps inside the range; the others lie below it or past 24.
    for (int t : {-1, 17, 20, 21, 25, 99, -7})
        EXPECT_STREQ(zeData::TypeToText(static_cast<zeDataType>(t)), "ZE_DATA_UNDEFINED") << t;
    // Round trip from value to name and back. The -1 step also fixes ZE_DATA_UNDEFINED at -1,
    // because its name has to come back as t itself.
    for (int t = -1; t <= 24; t++)
    {
        zeText0 text = zeData::TypeToText(static_cast<zeDataType>(t));
        zeDataType back = zeData::TextToType(text);
        // The gaps are written as ZE_DATA_UNDEFINED, so they come back as that type and not as
        // their own number.
        if (t == 17 || t == 20 || t == 21)
            EXPECT_EQ(back, ZE_DATA_UNDEFINED) << t;
        else
            EXPECT_EQ(back, t) << t;
    }
    // Matching is case-sensitive: the lower-case spelling of a valid name is not found.
    EXPECT_EQ(zeData::TextToType("ze_data_text"), ZE_DATA_UNDEFINED);
    EXPECT_EQ(zeData::TextToType(""), ZE_DATA_UNDEFINED);
    EXPECT_STREQ(zeData(ZE_DATA_SOUNDSAMPLE).TypeToText(), "ZE_DATA_SOUNDSAMPLE");
}

// SetPointer makes an untyped datum a ZE_DATA_POINTER, but leaves a type chosen beforehand alone
// and only fills in address and size.
TEST(Data, PointerKeepsAGivenType)
{
    int block[4] = {0, 0, 0, 0};
    zeData plain;
    plain.SetPointer(block, sizeof(block));
    EXPECT_EQ(plain.Type(), ZE_DATA_POINTER);
    EXPECT_EQ(plain.Size(), sizeof(block));
    EXPECT_EQ(plain.Pointer(), static_cast<void*>(block));

    zeData typed(ZE_DATA_VECTOR3F);
    typed.SetPointer(block, 12);
    EXPECT_EQ(typed.Type(), ZE_DATA_VECTOR3F);
    EXPECT_EQ(typed.Size(), 12u);
}

// Each datum is written with a leading semicolon, and each message in a list ends with a newline,
// so {1, 2} and {3} become ";1;2\n;3\n".
TEST(Data, MessageTexts)
{
    zeDatas first;
    first.Add(zeData(1));
    zeData f;
    f.SetFloat(2.5f);
    first.Add(f);
    zeData message;
    message.SetMessage(&first);
    EXPECT_STREQ(message.ToText(), ";1;2.500000");

    zeDatas a, b;
    a.Add(zeData(1));
    a.Add(zeData(2));
    b.Add(zeData(3));
    zeDataMessages list;
    list.Add(a);
    list.Add(b);
    zeData messages;
    messages.SetMessages(&list);
    EXPECT_STREQ(messages.ToText(), ";1;2\n;3\n");

    zeData none;
    none.SetMessage(nullptr);
    EXPECT_STREQ(none.ToText(), "");

    // A copy of a message list holds copies of the data.
    zeDataMessages copy(list);
    // Writing 42 into the copy must leave the original's 1 in place; shared data would change
    // both.
    copy[0][0].SetInt(42);
    EXPECT_EQ(list[0][0].Int(), 1);
    EXPECT_EQ(copy.Count(), 2u);
}

// The datum hands back the address of f itself, so f must stay alive as long as d is evaluated.
TEST(Data, FunctionDatumEvaluates)
{
    zeParserFunction f;
    ASSERT_TRUE(f.Init("sin(0) + 2*x + 0.7", nullptr));
    EXPECT_EQ(f.GetVariableCount(), 1);

    zeData d;
    d.SetFun(&f);
    EXPECT_EQ(d.Type(), ZE_DATA_FUNCTION);
    EXPECT_EQ(d.Fun(), &f);
    EXPECT_STREQ(d.Text(), "sin(0) + 2*x + 0.7");
    // sin(0) is 0, so with x = 1 the sum is 0 + 2 + 0.7 = 2.7.
    EXPECT_DOUBLE_EQ(d.Eval(1.0), 2.7);
    EXPECT_EQ(d.Int(), 2); // truncated, not rounded
    EXPECT_DOUBLE_EQ(d.Double(), 2.7);
    EXPECT_DOUBLE_EQ(d.Eval(), 2.7); // the variable keeps its value
    EXPECT_STREQ(d.ToText(), "sin(0) + 2*x + 0.7");

    // Only the expression: no object, evaluates to 0.
    zeData text;
    text.SetFun(zeText0("1+1"));
    EXPECT_EQ(text.Fun(), nullptr);
    EXPECT_DOUBLE_EQ(text.Eval(), 0.0);
    EXPECT_EQ(text.Int(), 0);

    // A function object is only a function's: another type hides it.
    zeData retyped(d);
    retyped.SetType(ZE_DATA_TEXT);
    EXPECT_EQ(retyped.Fun(), nullptr);
}

// A failed Init leaves an object that can still be attached and evaluated; it gives 0 with or
// without an argument, as does one that never saw Init.
TEST(Data, BadExpressionFailsQuietly)
{
    zeParserFunction f;
    EXPECT_FALSE(f.Init("sin(", nullptr));
    zeData d;
    d.SetFun(&f);
    EXPECT_DOUBLE_EQ(d.Eval(), 0.0);
    EXPECT_DOUBLE_EQ(d.Eval(3.0), 0.0);

    zeParserFunction never; // never initialised
    EXPECT_DOUBLE_EQ(never.Eval(), 0.0);
}

// The alpha is itself a datum, and its type decides how it is read: a float directly, a function
// by evaluating it, plain text not at all.
TEST(Data, FilterAlpha)
{
    zeParserFunction quarter;
    ASSERT_TRUE(quarter.Init("x + 0.25", nullptr));
    zeData fun;
    fun.SetFun(&quarter);
    zeData funText;
    funText.SetFun(zeText0("0.5"));
    zeData flt;
    flt.SetFloat(0.3f);

    // quarter gives 0.25 because its x is never set and counts as 0. funText gives 0 and not 0.5,
    // since it has only the expression text and no function object to evaluate.
    struct
    {
        zeData* alpha;
        float expected;
    } cases[] = {{&flt, 0.3f}, {&fun, 0.25f}, {&funText, 0.0f}};
    for (auto& c : cases)
    {
        zeData d;
        d.SetTextureFilterAlpha(c.alpha);
        EXPECT_TRUE(d.FilteredAlpha());
        EXPECT_FLOAT_EQ(d.FilterAlpha(), c.expected);
    }
    zeData text(zeText0("abc"));
    zeData d;
    d.SetTextureFilterAlpha(&text);
    // Plain text offers no number, so alpha falls back to 1, the same value a datum without a
    // filter alpha reports.
    EXPECT_FLOAT_EQ(d.FilterAlpha(), 1.0f);

    zeData untouched;
    // Passing null does not mark the alpha as filtered.
    untouched.SetTextureFilterAlpha(nullptr);
    EXPECT_FALSE(untouched.FilteredAlpha());
    EXPECT_FLOAT_EQ(untouched.FilterAlpha(), 1.0f);

    zeTextFilterParam param;
    param.m_par_flt2 = 4.0f;
    untouched.SetTextureFilterParam(param);
    EXPECT_TRUE(untouched.FilteredParam());
    // Read through a temporary copy, so this also checks that copying keeps the filter parameters.
    EXPECT_FLOAT_EQ(zeData(untouched).FilterParam().m_par_flt2, 4.0f);
}

// Null textures must give id 0 and null pointers from each accessor tried here, without being
// dereferenced.
TEST(Data, TexturesWithoutTexturesGiveNothing)
{
    zeData none;
    EXPECT_EQ(none.GetGLId(), 0u);
    EXPECT_EQ(none.Texture(), nullptr);

    zeData filter;
    filter.SetTextureFilter(nullptr);
    // The type is set even though the filter is null, so the type alone does not prove that a
    // texture is present.
    EXPECT_EQ(filter.Type(), ZE_DATA_IMAGESAMPLE_FILTERED);
    EXPECT_EQ(filter.GetGLId(0.5f), 0u);
    EXPECT_EQ(filter.Texture(), nullptr);
    EXPECT_EQ(filter.TextureDestination(), nullptr);
    EXPECT_EQ(filter.Pointer(), nullptr);

    zeData buffer;
    buffer.SetTextureBuffer(nullptr);
    EXPECT_EQ(buffer.Texture(), nullptr);
    EXPECT_EQ(buffer.GetGLId(3u), 0u);
}
