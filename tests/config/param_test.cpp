// Parameters: moving between values, external data, first values by type,
// retyping and the JSON-like text.
#include <gtest/gtest.h>

#include <string>

#include "config/zeParam.h"

namespace
{

// Copies the text into a std::string, so EXPECT_EQ compares characters. Two plain char pointers
// would be compared by address.
std::string Str(const zeText0& t)
{
    return std::string(static_cast<const char*>(t));
}

// Value i holds one sub-value with the number i * 10, so a test can tell from the number which
// value it got: count 3 gives 0, 10 and 20. A count of 0 gives a parameter without values.
zeParam WithValues(int count, zeParamType type = ZE_PARAM_NUM)
{
    zeParamDefinition def("p", type);
    zeParam param(def);
    for (int i = 0; i < count; i++)
    {
        // The sub-value is INT whatever the parameter's type is. FixType below relies on this when
        // it checks that a TEXT or FUNCTION parameter kept its INT sub-value.
        zeValue v(IntToStr(i * 10), "INT");
        param.AddValue(v);
    }
    return param;
}

} // namespace

TEST(Param, MovingTheCurrentValue)
{
    // Moves stop at the ends and do not wrap: with three values NextValue from 2 stays at 2, and
    // PrevValue from 0 stays at 0. Without values the index is -1 after each of the three moves.
    struct
    {
        int count;
        int start;
        // A pointer to a member function lets one table drive all three moves. It is called on the
        // object with the .* operator below.
        void (zeParam::*move)();
        int expected;
    } cases[] = {
        {3, 2, &zeParam::NextValue, 2},  {3, 0, &zeParam::NextValue, 1},
        {3, 0, &zeParam::PrevValue, 0},  {3, 2, &zeParam::PrevValue, 1},
        {3, 2, &zeParam::FirstValue, 0}, {0, 0, &zeParam::NextValue, -1},
        {0, 0, &zeParam::PrevValue, -1}, {0, 0, &zeParam::FirstValue, -1},
    };
    for (const auto& c : cases)
    {
        zeParam param = WithValues(c.count);
        // An empty parameter has no index to select, so those rows start from the state the
        // constructor left.
        if (c.count > 0)
            param.SetIndexValue(c.start);
        (param.*c.move)();
        EXPECT_EQ(param.GetIndexValue(), c.expected) << c.count << "/" << c.start;
    }
}

TEST(Param, ValuesByIndex)
{
    zeParam two = WithValues(2);
    two.SetIndexValue(1);
    // An index outside the values falls back to the current value. Value 1 is current and holds
    // 10, so both 5 and -1 read 10, while the valid index 0 reads its own value.
    EXPECT_EQ(two.GetValue(5)[0].Int(), 10);
    EXPECT_EQ(two.GetValue(-1)[0].Int(), 10);
    EXPECT_EQ(two[0][0].Int(), 0);

    // With two values only 0 and 1 can be selected. Both calls are refused and the index stays at
    // 1, not clamped to the nearest end.
    two.SetIndexValue(-1);
    two.SetIndexValue(2);
    EXPECT_EQ(two.GetIndexValue(), 1);

    zeParam none = WithValues(0);
    none.FirstValue();
    EXPECT_EQ(none.GetValue(-1).GetSubValueCount(), 0); // the array's default element
    // With neither a value nor external data there is still a datum to return, of undefined type.
    EXPECT_EQ(none.GetData().Type(), ZE_DATA_UNDEFINED);

    zeParam three = WithValues(3);
    three.DeleteValue(7); // ignored
    // Deleting closes the gap: 0, 10, 20 becomes 10, 20, so index 0 now reads 10.
    three.DeleteValue(0);
    EXPECT_EQ(three.GetValuesCount(), 2);
    EXPECT_EQ(three.GetValue(0)[0].Int(), 10);
}

// GetData chooses between two sources by a flag. Update sets the flag when an external datum is
// bound, and a successful selection of a value clears it.
TEST(Param, ExternalDataWinsUntilAValueIsSelected)
{
    zeParam param = WithValues(2);
    param.FirstValue();
    param.Update(); // nothing bound: nothing changes
    EXPECT_EQ(param.GetData().Int(), 0);

    zeData inlet(77);
    param.SetExternData(&inlet);
    // Binding alone does not switch the source; that takes Update. Addresses are compared because
    // they show which object is returned, where equal contents would not.
    EXPECT_EQ(&param.GetData(), &param.GetValue(0).GetSubValue(0));
    param.Update();
    EXPECT_EQ(&param.GetData(), &inlet);

    param.SetIndexValue(-1); // out of range: the flag stays
    EXPECT_EQ(&param.GetData(), &inlet);
    // Index 0 is already current, yet selecting it again still clears the flag, so the value's 0
    // is read and not the inlet's 77.
    param.SetIndexValue(0);
    EXPECT_EQ(param.GetData().Int(), 0);
    param.Update();
    EXPECT_EQ(param.GetData().Int(), 77);
    // Moving counts as selecting: the index goes from 0 to 1 and the flag is cleared in the same
    // step.
    param.NextValue();
    EXPECT_EQ(param.GetData().Int(), 10);

    // A copy shares the external datum and copies the values.
    param.Update();
    zeParam copy(param);
    // The copy returns the inlet without an Update of its own, so the flag is copied along with
    // the binding.
    EXPECT_EQ(&copy.GetData(), &inlet);
    copy.GetValue(0)[0].SetInt(5);
    EXPECT_EQ(param.GetValue(0)[0].Int(), 0);
}

TEST(Param, FirstValueByType)
{
    // The name matters as well as the type: a TEXT parameter called "caption" gets a first value,
    // one called "effect" gets none. Where values is 0 the json column is not read.
    struct
    {
        int type;
        const char* name;
        int values;
        const char* json; // of the first value
    } cases[] = {
        {ZE_PARAM_ALPHA, "alpha", 1, "[{'d':{'t': 'FUNCTION'},'v':'1.0'}]"},
        {ZE_PARAM_COLOR, "color", 1,
         "[{'d':{'t': 'FUNCTION'},'v':'1.0'},{'d':{'t': 'FUNCTION'},'v':'1.0'},"
         "{'d':{'t': 'FUNCTION'},'v':'1.0'},{'d':{'t': 'FUNCTION'},'v':'1.0'}]"},
        {ZE_PARAM_BLENDING, "blending", 1, "[{'d':{'t': 'NUM'},'v':'0'}]"},
        {ZE_PARAM_NUM, "n", 1, "[{'d':{'t': 'NUM'},'v':'0'}]"},
        {ZE_PARAM_TRANSLATEY, "ty", 1, "[{'d':{'t': 'FUNCTION'},'v':'0.0'}]"},
        {ZE_PARAM_TEXT, "caption", 1, "[{'d':{'t': 'TXT'},'v':''}]"},
        {ZE_PARAM_TEXT, "effect", 0, ""},
        {ZE_PARAM_SCRIPT, "devices", 0, ""},
        {ZE_PARAM_OBJECT, "resources", 0, ""},
        {ZE_PARAM_TEXTURE, "texture", 1, "[{'d':{'t': 'TXT'},'v':'default'}]"},
        {ZE_PARAM_FONT, "font", 1, "[{'d':{'t': 'TXT'},'v':'fonts/Tuffy.ttf'}]"},
        {ZE_PARAM_ZELVANOBJECT, "objects", 0, ""},
        {ZE_PARAM_FILTER, "filter", 1,
         "[{'d':{'t': 'TXT'},'v':''},{'d':{'t': 'TXT'},'v':''},{'d':{'t': 'TXT'},'v':''},"
         "{'d':{'t': 'TXT'},'v':''}]"},
        {ZE_PARAM_COMPOSE, "compose", 1,
         "[{'d':{'t': 'TXT'},'v':''},{'d':{'t': 'TXT'},'v':''},{'d':{'t': 'TXT'},'v':''}]"},
        {ZE_PARAM_VECTOR, "vector", 1,
         "[{'d':{'t': 'FLOAT'},'v':'0.0'},{'d':{'t': 'FLOAT'},'v':'0.0'}]"},
        {ZE_PARAM_FILE, "file", 1, "[]"},
        {ZE_PARAM_INLET, "inlet", 1, "[]"},
        {ZE_PARAM_OUTLET, "outlet", 1, "[]"},
        {ZE_PARAM_UNDEFINED, "x", 1, "[]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeParamDefinition def(c.name, static_cast<zeParamType>(c.type));
        zeParam param(def);
        param.SetDefaultValue();
        // An ASSERT ends the whole test, so the rows after a wrong count are not run.
        ASSERT_EQ(param.GetValuesCount(), c.values);
        if (c.values > 0)
        {
            EXPECT_EQ(Str(param.GetValue(0).ToJSON()), c.json);
        }
    }
    // The text sub-values hold text data, the integer one an int.
    zeParam n = WithValues(0, ZE_PARAM_NUM);
    n.SetDefaultValue();
    EXPECT_EQ(n.GetValue(0)[0].Type(), ZE_DATA_NUMBER_INT);
    zeParam alpha = WithValues(0, ZE_PARAM_ALPHA);
    alpha.SetDefaultValue();
    // The JSON above declares this sub-value as FUNCTION, but what it stores is the text "1.0".
    // Declared type and stored type are separate things.
    EXPECT_EQ(alpha.GetValue(0)[0].Type(), ZE_DATA_TEXT);

    zeParam full = WithValues(1);
    // A parameter that already has a value is left alone: no second value is added and the first
    // keeps its 0.
    full.SetDefaultValue();
    EXPECT_EQ(full.GetValuesCount(), 1);
    EXPECT_EQ(full.GetValue(0)[0].Int(), 0);
}

TEST(Param, FixType)
{
    zeParam numbers = WithValues(2);
    zeValue f("0.5", "FLOAT");
    numbers.AddValue(f);
    // Retyping to FUNCTION goes through each value and turns its number into text: the FLOAT 0.5
    // becomes "0.500000", with six decimals.
    EXPECT_TRUE(numbers.FixType(ZE_PARAM_FUNCTION));
    EXPECT_EQ(numbers.GetParamDefinition().GetType(), ZE_PARAM_FUNCTION);
    for (int v = 0; v < 3; v++)
    {
        EXPECT_EQ(numbers.GetValue(v)[0].GetType(), ZE_VALUE_FUNCTION);
        EXPECT_EQ(numbers.GetValue(v)[0].Type(), ZE_DATA_FUNCTION);
    }
    EXPECT_EQ(Str(numbers.GetValue(2)[0].ToText()), "0.500000");

    zeParam mixed = WithValues(0);
    zeValue m("1", "INT", "t", "TXT", "2", "INT");
    mixed.AddValue(m);
    // Sub-values are converted in order until one cannot be. The INT at 0 is already a FUNCTION
    // when the text at 1 stops the work, so a false result leaves the value partly converted.
    EXPECT_FALSE(mixed.FixType(ZE_PARAM_FUNCTION));
    EXPECT_EQ(mixed.GetValue(0)[0].GetType(), ZE_VALUE_FUNCTION);
    EXPECT_EQ(mixed.GetValue(0)[2].GetType(), ZE_VALUE_INT); // stopped at the text

    // These pairs ask for nothing that can be converted. FixType still returns true, so true does
    // not mean that the type has changed.
    struct
    {
        int from;
        int to;
    } unchanged[] = {{ZE_PARAM_TEXT, ZE_PARAM_FUNCTION},
                     {ZE_PARAM_FUNCTION, ZE_PARAM_NUM},
                     {ZE_PARAM_NUM, ZE_PARAM_UNDEFINED}};
    for (const auto& c : unchanged)
    {
        zeParam p = WithValues(1, static_cast<zeParamType>(c.from));
        EXPECT_TRUE(p.FixType(static_cast<zeParamType>(c.to)));
        EXPECT_EQ(p.GetParamDefinition().GetType(), c.from);
        EXPECT_EQ(p.GetValue(0)[0].GetType(), ZE_VALUE_INT);
    }

    zeTextArray options = zeText0("a,b").Explode(",");
    // Replacing the options also renews the joined text that GetOptionsStr returns.
    EXPECT_TRUE(numbers.FixOptions(options));
    EXPECT_EQ(Str(numbers.GetParamDefinition().GetOptionsStr()), "a,b");
}

TEST(Param, JSONText)
{
    zeParam empty = WithValues(0);
    // There is nothing to select, so the index stays at -1 and shows up as 'pid': -1 in the text.
    empty.FirstValue();
    EXPECT_EQ(Str(empty.ToJSON()),
              "{'pdef': {'name': 'p','t': 'NUM','id': '-1','pr': '','gr': '','it': "
              "{'interpolation': 'none','duration': '0','on': '0'},'op': []},'pid': -1,"
              "'pvals': []}");
    zeParam two = WithValues(2);
    std::string json = Str(two.ToJSON());
    // No value was selected here, yet pid is 0: a parameter filled by AddValue alone has its first
    // value current. Only the end of the text is searched for, as the definition part is checked
    // above.
    EXPECT_NE(json.find(",'pid': 0,'pvals': [[{'d':{'t': 'INT'},'v':'0'}],"
                        "[{'d':{'t': 'INT'},'v':'10'}]]}"),
              std::string::npos)
        << json;
}
