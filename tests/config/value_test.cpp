// Values, sub-values and value definitions: reading sub-values from texts,
// the JSON-like and XML texts, reading the XML texts back, escaping.
#include <gtest/gtest.h>

#include <string>

#include "config/zeValue.h"
#include "ze_test_util.h"

namespace
{

// Makes a std::string of the text, so that checks compare contents and show them on failure.
std::string Str(const zeText0& t)
{
    return std::string(static_cast<const char*>(t));
}

// The log file of the working folder, where Log lines go.
std::string LogFile()
{
    return zetest::ReadFile("zelvanlog.txt");
}

} // namespace

TEST(Value, AddSubValueFromTypeTexts)
{
    // Integer texts follow C notation: "0x1F" is 31, "010" is octal 8, and reading stops at the
    // first character that does not fit, so "-12abc" is -12 and "3.7" is 3. A CHAR text that is a
    // whole number gives that code, "65" is 65; otherwise the first character counts, so "6x"
    // gives 54, the code of '6'.
    struct
    {
        const char* text;
        const char* type;
        zeDataType dataType;
        zeValueType valueType;
        // What Int() makes of the stored data. The float 2.5 is rounded to 3, whereas the INT text
        // "3.7" was already cut to 3 when it was read. Text and function data give 0.
        int asInt;
        const char* toText;
    } cases[] = {
        {"0.5", "NUM", ZE_DATA_NUMBER_INT, ZE_VALUE_NUM, 0, "0"},
        {"1.0", "NUM", ZE_DATA_NUMBER_INT, ZE_VALUE_NUM, 1, "1"},
        {"0x1F", "INT", ZE_DATA_NUMBER_INT, ZE_VALUE_INT, 31, "31"},
        {"0x10", "NUM", ZE_DATA_NUMBER_INT, ZE_VALUE_NUM, 16, "16"},
        {"010", "INT", ZE_DATA_NUMBER_INT, ZE_VALUE_INT, 8, "8"},
        {"-12abc", "INT", ZE_DATA_NUMBER_INT, ZE_VALUE_INT, -12, "-12"},
        {"abc", "INT", ZE_DATA_NUMBER_INT, ZE_VALUE_INT, 0, "0"},
        {"3.7", "INT", ZE_DATA_NUMBER_INT, ZE_VALUE_INT, 3, "3"},
        {"abc", "CHAR", ZE_DATA_NUMBER_CHAR, ZE_VALUE_CHAR, 97, "97"},
        {"", "CHAR", ZE_DATA_NUMBER_CHAR, ZE_VALUE_CHAR, 0, "0"},
        {"65", "CHAR", ZE_DATA_NUMBER_CHAR, ZE_VALUE_CHAR, 65, "65"},
        {"-23", "CHAR", ZE_DATA_NUMBER_CHAR, ZE_VALUE_CHAR, -23, "-23"},
        {"6x", "CHAR", ZE_DATA_NUMBER_CHAR, ZE_VALUE_CHAR, 54, "54"},
        {"-70000", "LONG", ZE_DATA_NUMBER_LONG, ZE_VALUE_LONG, -70000, "-70000"},
        {"2.5", "FLOAT", ZE_DATA_NUMBER_FLOAT, ZE_VALUE_FLOAT, 3, "2.500000"},
        {"x", "FLOAT", ZE_DATA_NUMBER_FLOAT, ZE_VALUE_FLOAT, 0, "0.000000"},
        {"-0.125", "DOUBLE", ZE_DATA_NUMBER_DOUBLE, ZE_VALUE_DOUBLE, 0, "-0.125000"},
        {"1.0", "FUNCTION", ZE_DATA_FUNCTION, ZE_VALUE_FUNCTION, 0, "1.0"},
        {"a b", "TXT", ZE_DATA_TEXT, ZE_VALUE_TXT, 0, "a b"},
        {"x.png", "LNK", ZE_DATA_TEXT, ZE_VALUE_LNK, 0, "x.png"},
        {"<a/>", "XML", ZE_DATA_TEXT, ZE_VALUE_XML, 0, "<a/>"},
        {"1 0 0 1", "MATRIX", ZE_DATA_TEXT, ZE_VALUE_MATRIX, 0, "1 0 0 1"},
        {"abc", "num", ZE_DATA_UNDEFINED, ZE_VALUE_UNDEFINED, 0, ""},
        {"abc", "UNDEFINED", ZE_DATA_UNDEFINED, ZE_VALUE_UNDEFINED, 0, ""},
    };
    // One value collects the sub-values of all rows, so a row's place in the table is also its
    // sub-value index.
    zeValue value;
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " as " + c.type);
        value.AddSubValue(c.text, c.type);
        // A sub-value is added even when the type text is unknown. It then holds undefined data
        // and the given text is dropped.
        ASSERT_EQ(value.GetSubValueCount(), ++n);
        zeValueBase& sub = value.GetLastSubValue();
        EXPECT_EQ(sub.Type(), c.dataType);
        EXPECT_EQ(sub.GetType(), c.valueType);
        EXPECT_EQ(sub.Int(), c.asInt);
        EXPECT_EQ(Str(sub.ToText()), c.toText);
        // A sub-value of type FUNCTION stores only the text of its function here; no function
        // object is attached.
        EXPECT_EQ(sub.Fun(), nullptr);
    }
    // Index 17 is the FUNCTION row, counted from 0. It moves when rows are added or removed above
    // it.
    EXPECT_DOUBLE_EQ(value.GetSubValue(17).Eval(), 0.0); // a function without object
    EXPECT_NE(LogFile().find("zeValue::AddSubValue > unknown value type: [num]"),
              std::string::npos);
}

TEST(Value, AddSubValueFromValueTypes)
{
    struct
    {
        const char* text;
        // An int, so that the table can also hold 42, which is no value type.
        int type;
        zeDataType dataType;
        const char* toText;
    } cases[] = {
        {"0x10", ZE_VALUE_NUM, ZE_DATA_NUMBER_INT, "16"},
        {"abc", ZE_VALUE_CHAR, ZE_DATA_NUMBER_CHAR, "97"},
        {"0.5", ZE_VALUE_FLOAT, ZE_DATA_NUMBER_FLOAT, "0.500000"},
        {"7", ZE_VALUE_DOUBLE, ZE_DATA_NUMBER_DOUBLE, "7.000000"},
        {"x+1", ZE_VALUE_FUNCTION, ZE_DATA_FUNCTION, "x+1"},
        {"it stays", ZE_VALUE_TXT, ZE_DATA_TEXT, "it stays"},
        {"kept", ZE_VALUE_UNDEFINED, ZE_DATA_TEXT, "kept"},
        {"kept too", 42, ZE_DATA_TEXT, "kept too"},
    };
    for (const auto& c : cases)
    {
        // Given a type number that is undefined or unknown, the constructor keeps the text as text
        // data, where AddSubValue with an unknown type text drops it. The number itself is kept
        // too: 42 comes back from GetType.
        zeValue value(c.text, static_cast<zeValueType>(c.type));
        ASSERT_EQ(value.GetSubValueCount(), 1);
        EXPECT_EQ(value[0].Type(), c.dataType) << c.text;
        EXPECT_EQ(value[0].GetType(), c.type) << c.text;
        EXPECT_EQ(Str(value[0].ToText()), c.toText);
    }
}

TEST(Value, JSONTexts)
{
    zeValueDefinition num;
    // A code name and a range appear in the JSON-like text only when they are set, so here the
    // type stands alone.
    num.SetType(ZE_VALUE_NUM);
    EXPECT_EQ(Str(num.ToJSON()), "{'t': 'NUM'}");

    zeValueDefinition r;
    r.SetType(ZE_VALUE_FLOAT);
    r.SetCodeName("r");
    r.SetRange(0.0f, 1.0f);
    EXPECT_EQ(Str(r.ToJSON()), "{'t': 'FLOAT','cod': 'r','min': 0.000000,'max': 1.000000}");

    zeValueBase five;
    // SetInt sets the stored data and SetType the declared type. Neither implies the other, which
    // is why zeValue(7) below prints type UNDEFINED with the value 7.
    five.SetInt(5);
    five.SetType(ZE_VALUE_NUM);
    EXPECT_EQ(Str(five.ToJSON()), "{'d':{'t': 'NUM'},'v':'5'}");

    EXPECT_EQ(Str(zeValue(7).ToJSON()), "[{'d':{'t': 'UNDEFINED'},'v':'7'}]");
    EXPECT_EQ(Str(zeValue().ToJSON()), "[]");
    EXPECT_EQ(Str(zeValue("a", "TXT", "2", "INT").ToJSON()),
              "[{'d':{'t': 'TXT'},'v':'a'},{'d':{'t': 'INT'},'v':'2'}]");

    // An apostrophe cannot end a text early.
    zeValueBase quoted;
    // Only the apostrophe is escaped in this format; <, > and & are written as they are.
    quoted.SetText("it's <b> & c");
    quoted.SetType(ZE_VALUE_TXT);
    quoted.SetCodeName("o'k");
    EXPECT_EQ(Str(quoted.ToJSON()), "{'d':{'t': 'TXT','cod': 'o&apos;k'},'v':'it&apos;s <b> & c'}");
}

TEST(Value, XMLTexts)
{
    zeValueDefinition r;
    r.SetType(ZE_VALUE_FLOAT);
    r.SetCodeName("r");
    r.SetRange(0.0f, 1.0f);
    EXPECT_EQ(Str(r.ToXML()), "<zeValueDefinition codename='r' type='FLOAT' min='0.000000' "
                              "max='1.000000' ></zeValueDefinition>");

    // XML writes each attribute even when it is not set. The range of a new definition is -1 to
    // -1, which the JSON-like text leaves out.
    zeValueDefinition plain;
    EXPECT_EQ(Str(plain.ToJSON()), "{'t': 'UNDEFINED'}");
    EXPECT_EQ(Str(plain.ToXML()), "<zeValueDefinition codename='' type='UNDEFINED' "
                                  "min='-1.000000' max='-1.000000' ></zeValueDefinition>");

    zeValueBase five;
    five.SetInt(5);
    five.SetType(ZE_VALUE_NUM);
    // The value is written twice, as an attribute and as the content of the element.
    EXPECT_EQ(Str(five.ToXML()), "<zeValueBase  type='NUM' value='5' >5</zeValueBase>");

    zeValue two("5", "NUM", "0.5", "FLOAT");
    // The sub-values follow each other inside the value's element without anything between them.
    EXPECT_EQ(Str(two.ToXML()), "<zeValue><zeValueBase  type='NUM' value='5' >5</zeValueBase>"
                                "<zeValueBase  type='FLOAT' value='0.500000' >0.500000"
                                "</zeValueBase></zeValue>");

    zeValueBase quoted;
    quoted.SetText("it's <b> & c");
    quoted.SetType(ZE_VALUE_TXT);
    // XML escapes more than the JSON-like text: ' becomes &apos;, < becomes &lt; and & becomes
    // &amp;, while > stays.
    EXPECT_EQ(Str(quoted.ToXML()), "<zeValueBase  type='TXT' value='it&apos;s &lt;b> &amp; c' "
                                   ">it&apos;s &lt;b> &amp; c</zeValueBase>");
}

TEST(Value, DefinitionReadBack)
{
    zeValueDefinition source;
    source.SetType(ZE_VALUE_FLOAT);
    source.SetCodeName("it's <r> & \xe9");
    source.SetRange(-0.5f, 2.25f);
    source.SetIndex(4);
    source.SetAttribute("attr");

    zeValueDefinition read;
    // An index that differs from the source's 4, to show that reading leaves it alone.
    read.SetIndex(9);
    ASSERT_EQ(read.Set(source.ToXML()), 0);
    EXPECT_EQ(read.GetType(), ZE_VALUE_FLOAT);
    EXPECT_EQ(Str(read.GetCodeName()), "it's <r> & \xe9");
    float min = 0, max = 0;
    read.GetRange(&min, &max);
    EXPECT_FLOAT_EQ(min, -0.5f);
    EXPECT_FLOAT_EQ(max, 2.25f);
    EXPECT_EQ(read.GetIndex(), 9); // index and attribute are not carried
    EXPECT_EQ(Str(read.GetAttribute()), "");

    // Missing attributes: empty name, UNDEFINED, bounds 0.
    ASSERT_EQ(read.Set("<zeValueDefinition/>"), 0);
    read.GetRange(&min, &max);
    EXPECT_EQ(read.GetType(), ZE_VALUE_UNDEFINED);
    // The missing bound is read as 0, which is not the -1 a new definition starts with.
    EXPECT_FLOAT_EQ(min, 0.0f);

    // SetRange from texts keeps a bound that is no number.
    read.SetRange(zeText0("1.5"), zeText0("abc"));
    read.GetRange(&min, &max);
    EXPECT_FLOAT_EQ(min, 1.5f);
    EXPECT_FLOAT_EQ(max, 0.0f);
    float untouched = 7.0f;
    // With one pointer null nothing is written at all: the variable keeps its 7 although the lower
    // bound is 1.5.
    read.GetRange(&untouched, nullptr);
    EXPECT_FLOAT_EQ(untouched, 7.0f);
}

TEST(Value, SubValueReadBackUsesItsOwnType)
{
    zeValueBase sub;
    sub.SetInt(3);
    sub.SetType(ZE_VALUE_INT);
    // Set converts the text by the type the sub-value had before the call and only then takes over
    // the type from the XML. So the first read stores the integer 12 under the declared type
    // FLOAT.
    ASSERT_EQ(sub.Set("<zeValueBase type='FLOAT' value='12' >12</zeValueBase>"), 0);
    EXPECT_EQ(sub.Type(), ZE_DATA_NUMBER_INT);
    EXPECT_EQ(sub.Int(), 12);
    EXPECT_EQ(sub.GetType(), ZE_VALUE_FLOAT);
    // The same text once more: the declared type is now FLOAT, so the data becomes a float as
    // well.
    ASSERT_EQ(sub.Set("<zeValueBase type='FLOAT' value='12' >12</zeValueBase>"), 0);
    EXPECT_EQ(sub.Type(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(sub.Float(), 12.0f);

    // Round trips into itself, by type.
    struct
    {
        const char* text;
        const char* type;
    } cases[] = {{"-42", "INT"},         {"0.25", "FLOAT"},       {"A", "CHAR"},
                 {"sin(t)", "FUNCTION"}, {"a'b<c>&d\xe9", "TXT"}, {"<x a='1'/>", "XML"}};
    for (const auto& c : cases)
    {
        zeValue v(c.text, c.type);
        zeValueBase& original = v[0];
        // The copy starts with the original's declared type, which the conversion needs. A new
        // zeValueBase would not know how to read the text.
        zeValueBase copy = original;
        ASSERT_EQ(copy.Set(original.ToXML()), 0) << c.text;
        EXPECT_EQ(copy.Type(), original.Type()) << c.text;
        EXPECT_EQ(Str(copy.ToText()), Str(original.ToText())) << c.text;
    }
}

TEST(Value, ValueReadBack)
{
    zeValue source("5", "NUM", "it's <&>", "TXT", "0.5", "FLOAT");
    zeValue read;
    // The children are read into new sub-values, which have no declared type yet. Their data
    // therefore stays text, even for NUM and FLOAT, and only the declared type is taken from the
    // XML.
    ASSERT_EQ(read.Set(source.ToXML()), 0);
    ASSERT_EQ(read.GetSubValueCount(), 3);
    const char* texts[] = {"5", "it's <&>", "0.500000"};
    zeValueType types[] = {ZE_VALUE_NUM, ZE_VALUE_TXT, ZE_VALUE_FLOAT};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(read[i].Type(), ZE_DATA_TEXT);
        EXPECT_EQ(read[i].GetType(), types[i]);
        EXPECT_EQ(Str(read[i].ToText()), texts[i]);
        // The text "5" was not converted, so the numeric part of the data is still 0.
        EXPECT_EQ(read[i].Number().l, 0);
    }

    // Fewer children than sub-values: the first is replaced, the rest kept.
    zeValue three("1", "INT", "2", "INT", "3", "INT");
    // The foreign element <other/> is not counted as a sub-value, so the one at index 1 keeps its
    // 2.
    ASSERT_EQ(three.Set("<zeValue><zeValueBase type='TXT' value='x'/><other/></zeValue>"), 0);
    ASSERT_EQ(three.GetSubValueCount(), 3);
    EXPECT_EQ(Str(three[0].ToText()), "x");
    EXPECT_EQ(three[0].GetType(), ZE_VALUE_TXT);
    EXPECT_EQ(three[1].Int(), 2);
    EXPECT_EQ(three[2].Int(), 3);
}

TEST(Value, BadXMLIsLoggedAndChangesNothing)
{
    // The text must be complete XML with zeValue as its outermost element: an unclosed element
    // fails, and so does a zeValue inside another one. The line column holds only the start of the
    // log line.
    struct
    {
        const char* text;
        const char* line;
    } cases[] = {
        {"no xml here", "No XML zeValue in: no xml here"},
        {"<zeValue><zeValueBase type='INT' value='1'>", "No XML zeValue in: <zeValue><zeValueBase"},
        {"<other><zeValue/></other>", "No XML zeValue in: <other>"},
        {"", "No XML zeValue in: "},
    };
    for (const auto& c : cases)
    {
        // Holds a known sub-value, so that a read which failed halfway would show.
        zeValue value("1", "INT");
        EXPECT_EQ(value.Set(c.text), -1) << c.text;
        EXPECT_EQ(value.GetSubValueCount(), 1);
        EXPECT_EQ(value[0].Int(), 1);
        EXPECT_NE(LogFile().find(c.line), std::string::npos) << c.line;
    }
    zeValueBase sub;
    // Each class accepts only its own element name, so a sub-value refuses an element that zeValue
    // would look for.
    EXPECT_EQ(sub.Set("<zeValue/>"), -1);
    EXPECT_NE(LogFile().find("No XML zeValueBase in: <zeValue/>"), std::string::npos);
    zeValueDefinition def;
    EXPECT_EQ(def.Set("<zeValueDefinition"), -1);
    EXPECT_NE(LogFile().find("No XML zeValueDefinition in: <zeValueDefinition"), std::string::npos);
}

TEST(Value, SubValueAccessAndRemoval)
{
    zeValue two("1", "INT", "2", "INT");
    // The two accessors treat a bad index differently: GetSubValue returns an undefined element,
    // while operator[] with -1 returns the first sub-value.
    EXPECT_EQ(two.GetSubValue(5).Type(), ZE_DATA_UNDEFINED); // fallback element
    EXPECT_EQ(two.GetSubValue(-1).Type(), ZE_DATA_UNDEFINED);
    EXPECT_EQ(two[-1].Int(), 1);
    EXPECT_EQ(two.GetLastSubValue().Int(), 2);
    EXPECT_EQ(&two.Ref(), &two);

    two.RemoveSubValue(7); // ignored (and logged)
    EXPECT_EQ(two.GetSubValueCount(), 2);
    // The later sub-values move down, so index 0 now holds 2.
    two.RemoveSubValue(0);
    ASSERT_EQ(two.GetSubValueCount(), 1);
    EXPECT_EQ(two[0].Int(), 2);

    zeValue empty;
    // The argument true keeps the first sub-value and removes the rest; false removes them all. On
    // an empty value there is nothing to keep, and none is created.
    empty.RemoveSubValues(true);
    EXPECT_EQ(empty.GetSubValueCount(), 0);
    EXPECT_EQ(empty.GetLastSubValue().Type(), ZE_DATA_UNDEFINED);

    zeValue three("1", "INT", "2", "INT", "3", "INT");
    zeValue copy(three);
    three.RemoveSubValues(true);
    ASSERT_EQ(three.GetSubValueCount(), 1);
    EXPECT_EQ(three[0].Int(), 1);
    three.RemoveSubValues(false);
    EXPECT_EQ(three.GetSubValueCount(), 0);
    EXPECT_EQ(copy.GetSubValueCount(), 3); // copies are deep

    // The type of the literal picks the constructor: 9L is a long, 0.5f a float, 0.25 a double. It
    // sets the stored type only, and the declared type stays UNDEFINED.
    zeValue numbers[] = {zeValue('A'), zeValue(7), zeValue(9L), zeValue(0.5f), zeValue(0.25)};
    zeDataType types[] = {ZE_DATA_NUMBER_CHAR, ZE_DATA_NUMBER_INT, ZE_DATA_NUMBER_LONG,
                          ZE_DATA_NUMBER_FLOAT, ZE_DATA_NUMBER_DOUBLE};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(numbers[i][0].Type(), types[i]);
        EXPECT_EQ(numbers[i][0].GetType(), ZE_VALUE_UNDEFINED);
    }
}

TEST(Value, FixType)
{
    zeValue v("0.25", "FLOAT", "3", "INT", "abc", "TXT", "x", "FUNCTION");
    // The number is replaced by its own text, so the float reads "0.250000" and the integer below
    // reads "3".
    EXPECT_TRUE(v[0].FixType(ZE_VALUE_FUNCTION));
    EXPECT_EQ(v[0].Type(), ZE_DATA_FUNCTION);
    EXPECT_EQ(v[0].GetType(), ZE_VALUE_FUNCTION);
    EXPECT_EQ(Str(v[0].ToText()), "0.250000");
    EXPECT_TRUE(v[1].FixType(ZE_VALUE_FUNCTION));
    EXPECT_EQ(Str(v[1].ToText()), "3");
    // Text is not turned into a function, and the refused sub-value keeps both its declared and
    // its stored type.
    EXPECT_FALSE(v[2].FixType(ZE_VALUE_FUNCTION));
    EXPECT_EQ(v[2].GetType(), ZE_VALUE_TXT);
    EXPECT_EQ(v[2].Type(), ZE_DATA_TEXT);
    // It is a FUNCTION already, so there is nothing to do and the result is true.
    EXPECT_TRUE(v[3].FixType(ZE_VALUE_FUNCTION));
    EXPECT_TRUE(v[2].FixType(ZE_VALUE_INT)); // only FUNCTION converts
    EXPECT_EQ(v[2].GetType(), ZE_VALUE_TXT);
}

TEST(Value, TypeTexts)
{
    // Each value type must come back from its own text. 12 and -1 lie just outside this range and
    // get the text UNDEFINED.
    for (int t = 0; t <= 11; t++)
        EXPECT_EQ(zeValueDefinition::ValueTypeFromStr(
                      zeValueDefinition::TypeToStr(static_cast<zeValueType>(t))),
                  t);
    EXPECT_EQ(Str(zeValueDefinition::TypeToStr(static_cast<zeValueType>(12))), "UNDEFINED");
    EXPECT_EQ(Str(zeValueDefinition::TypeToStr(static_cast<zeValueType>(-1))), "UNDEFINED");
    // Value type texts are case-sensitive, like those of parameter types.
    EXPECT_EQ(zeValueDefinition::ValueTypeFromStr("float"), ZE_VALUE_UNDEFINED);
}
