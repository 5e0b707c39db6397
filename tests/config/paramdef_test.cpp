// Parameter types and definitions: reading a definition from PARAM texts,
// standard defaults, options, the JSON-like and XML texts and reading back.
#include <gtest/gtest.h>

#include <string>

#include "config/zeParamDefinition.h"
#include "ze_test_util.h"

namespace
{

// Gives EXPECT_EQ a std::string to compare by content and to print when a check fails.
std::string Str(const zeText0& t)
{
    return std::string(static_cast<const char*>(t));
}

// Passes the type as text, so it has to be looked up by name, unlike in the constructor that takes
// a zeParamType. Arguments left out become empty texts, which stand for attributes that are not
// set.
zeParamDefinition FromFile(const char* type, const char* interpolation = "",
                           const char* duration = "", const char* options = "")
{
    return zeParamDefinition("p", type, "", "", interpolation, duration, options);
}

} // namespace

TEST(ParamDefinition, TypeTexts)
{
    // Each number from -1 to 32 must come back from its own text. A type that is missing in one
    // direction, or two types that share a text, would break the round trip.
    for (int t = -1; t <= 32; t++)
    {
        zeText0 text = zeParamDefinition::TypeToStr(static_cast<zeParamType>(t));
        EXPECT_EQ(zeParamDefinition::ParamTypeFromStr(text), t) << Str(text);
    }
    EXPECT_EQ(Str(zeParamDefinition::TypeToStr(ZE_PARAM_3DMODEL)), "3DMODEL");
    // 33 lies just past the last type and gets the text of the undefined one.
    EXPECT_EQ(Str(zeParamDefinition::TypeToStr(static_cast<zeParamType>(33))), "UNDEFINED");
    // The lookup is case-sensitive: "num" is unknown, while "NUM" is a type. An unknown text gives
    // the undefined type and a log line.
    EXPECT_EQ(zeParamDefinition::ParamTypeFromStr("num"), ZE_PARAM_UNDEFINED);
    EXPECT_NE(zetest::ReadFile("zelvanlog.txt")
                  .find("zeParamDefinition::ParamTypeFromStr > unknown parameter type: [num]"),
              std::string::npos);
}

TEST(ParamDefinition, FileConstructor)
{
    // The type decides whether interpolation is taken up at all. NUM, ROTATEZ, PHASE and ALPHA use
    // it; FILE, COLOR and TEXT ignore the texts and stay off with no function and duration 0.
    struct
    {
        const char* type;
        const char* interpolation;
        const char* duration;
        int expectedType;
        // Follows the type and not the interpolation text: ALPHA with empty texts is on, although
        // its function is NONE.
        bool on;
        zeParamInterpolationFunction function;
        // The duration text may be a calculation: "2*50" gives 100. An empty text gives 0. With
        // the unknown function name "ease" the given 300 is dropped too, and the duration is 0.
        long ms;
    } cases[] = {
        {"FILE", "linear", "100", ZE_PARAM_FILE, false, ZE_INTERPOLATION_NONE, 0},
        {"", "", "", ZE_PARAM_UNDEFINED, false, ZE_INTERPOLATION_NONE, 0},
        {"num", "linear", "250", ZE_PARAM_UNDEFINED, false, ZE_INTERPOLATION_NONE, 0},
        {"NUM", "linear", "250", ZE_PARAM_NUM, true, ZE_INTERPOLATION_LINEAR, 250},
        {"ROTATEZ", "easeinoutquad", "2*50", ZE_PARAM_ROTATEZ, true, ZE_INTERPOLATION_EASEINOUTQUAD,
         100},
        {"PHASE", "easeinoutsin", "", ZE_PARAM_PHASE, true, ZE_INTERPOLATION_EASEINOUTSIN, 0},
        {"COLOR", "linear", "500", ZE_PARAM_COLOR, false, ZE_INTERPOLATION_NONE, 0},
        {"TEXT", "linear", "500", ZE_PARAM_TEXT, false, ZE_INTERPOLATION_NONE, 0},
        {"ALPHA", "", "", ZE_PARAM_ALPHA, true, ZE_INTERPOLATION_NONE, 0},
        {"ALPHA", "ease", "300", ZE_PARAM_ALPHA, true, ZE_INTERPOLATION_NONE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "/" + c.interpolation);
        zeParamDefinition def = FromFile(c.type, c.interpolation, c.duration);
        EXPECT_EQ(def.GetType(), c.expectedType);
        EXPECT_EQ(def.IsValid(), c.expectedType != ZE_PARAM_UNDEFINED);
        // The constructor from texts sets no index, so it is -1 until SetIndex or Set gives one.
        EXPECT_EQ(def.GetIndex(), -1);
        EXPECT_EQ(def.GetInterpolation().IsOn(), c.on);
        EXPECT_EQ(def.GetInterpolation().GetFunction(), c.function);
        EXPECT_EQ(def.GetInterpolation().GetDuration(), c.ms);
    }
}

TEST(ParamDefinition, Options)
{
    zeParamDefinition def = FromFile("TEXT", "", "", "a,b,c");
    // The text is split at its commas. The ASSERT guards the access to element 2 that follows.
    ASSERT_EQ(def.GetOptions().Count(), 3u);
    EXPECT_EQ(Str(def.GetOptions()[2]), "c");
    EXPECT_EQ(Str(def.GetOptionsStr()), "a,b,c");

    zeParamDefinition other;
    // The options live twice, as a list and as a joined text. SetOptions with a list fills both.
    other.SetOptions(def.GetOptions());
    EXPECT_EQ(Str(other.GetOptionsStr()), "a,b,c");

    zeParamDefinition none = FromFile("TEXT");
    EXPECT_EQ(none.GetOptions().Count(), 0u);
    EXPECT_EQ(Str(none.GetOptionsStr()), "");

    zeParamDefinition listed("p", "NUM", "", "", "", "", def.GetOptions());
    EXPECT_EQ(listed.GetOptions().Count(), 3u);
    // The constructor that takes a list fills only the list. The joined text stays empty, unlike
    // after SetOptions.
    EXPECT_EQ(Str(listed.GetOptionsStr()), "");

    // Copies are deep and carry everything but the texts.
    zeParamDefinition copy(def);
    // The original shrinks to the single option "x" while the copy keeps its three, so the two do
    // not share a list.
    def.SetOptions(zeText0("x"));
    EXPECT_EQ(copy.GetOptions().Count(), 3u);
    EXPECT_EQ(Str(copy.GetName()), "p");
}

TEST(ParamDefinition, StandardDefaults)
{
    // What SetDefault fills in by type when the given value has no sub-values. These can differ
    // from the first value zeParam::SetDefaultValue makes: FONT has three empty texts here and one
    // font path there.
    struct
    {
        int type;
        const char* json;
    } cases[] = {
        {ZE_PARAM_UNDEFINED, "[{'d':{'t': 'UNDEFINED'},'v':'INVALID'}]"},
        {ZE_PARAM_ALPHA, "[{'d':{'t': 'FUNCTION'},'v':'1.0'}]"},
        {ZE_PARAM_SCALEZ, "[{'d':{'t': 'FUNCTION'},'v':'1.0'}]"},
        {ZE_PARAM_COLOR, "[{'d':{'t': 'FUNCTION'},'v':'1.0'},{'d':{'t': 'FUNCTION'},'v':'1.0'},"
                         "{'d':{'t': 'FUNCTION'},'v':'1.0'},{'d':{'t': 'FUNCTION'},'v':'1.0'}]"},
        {ZE_PARAM_BLENDING, "[{'d':{'t': 'INT'},'v':'0'}]"},
        {ZE_PARAM_ROTATEX, "[{'d':{'t': 'FUNCTION'},'v':'0.0'}]"},
        {ZE_PARAM_FILE, "[{'d':{'t': 'TXT'},'v':''}]"},
        {ZE_PARAM_FONT, "[{'d':{'t': 'TXT'},'v':''},{'d':{'t': 'TXT'},'v':''},"
                        "{'d':{'t': 'TXT'},'v':''}]"},
        {ZE_PARAM_ZELVANOBJECT, "[]"},
        {ZE_PARAM_NUM, "[{'d':{'t': 'NUM'},'v':'0'}]"},
        {ZE_PARAM_COMPOSE, "[{'d':{'t': 'TXT'},'v':'composed by'},{'d':{'t': 'FUNCTION'},"
                           "'v':'1.0'},{'d':{'t': 'XML'},'v':'<nada></nada>'},"
                           "{'d':{'t': 'INT'},'v':'12345'}]"},
        {ZE_PARAM_VECTOR, "[{'d':{'t': 'FUNCTION'},'v':'1.0'},{'d':{'t': 'FUNCTION'},'v':'2.0'},"
                          "{'d':{'t': 'FUNCTION'},'v':'3.0'},{'d':{'t': 'FUNCTION'},'v':'4.0'}]"},
        {ZE_PARAM_INLET, "[{'d':{'t': 'TXT'},'v':'VARIABLE1'},{'d':{'t': 'TXT'},'v':'NUMERIC'}]"},
        {ZE_PARAM_OUTLET, "[]"},
    };
    for (const auto& c : cases)
    {
        zeParamDefinition def("p", static_cast<zeParamType>(c.type));
        // An empty zeValue asks for the standard default of the type.
        def.SetDefault(zeValue());
        EXPECT_EQ(Str(def.GetDefaultValue().ToJSON()), c.json) << c.type;

        // An undefined first sub-value counts as no default.
        zeParamDefinition undefined("p", static_cast<zeParamType>(c.type));
        undefined.SetDefault(zeValue("x", "UNDEFINED"));
        // The standard default of these two types is an empty list, and they are left out of this
        // check.
        if (c.type != ZE_PARAM_ZELVANOBJECT && c.type != ZE_PARAM_OUTLET)
        {
            EXPECT_EQ(Str(undefined.GetDefaultValue().ToJSON()), c.json) << c.type;
        }
    }
    // A defined default stays as given, for every type.
    for (int t = -1; t <= 32; t++)
    {
        zeParamDefinition def("p", static_cast<zeParamType>(t));
        // Two sub-values that match none of the standard defaults, so a replaced default would
        // show. The float is written with six decimals, the integer as it is.
        def.SetDefault(zeValue("0.5", "FLOAT", "2", "INT"));
        EXPECT_EQ(Str(def.GetDefaultValue().ToJSON()),
                  "[{'d':{'t': 'FLOAT'},'v':'0.500000'},{'d':{'t': 'INT'},'v':'2'}]")
            << t;
    }
}

TEST(ParamDefinition, JSONText)
{
    zeParamDefinition alpha("alpha", ZE_PARAM_ALPHA);
    alpha.SetIndex(2);
    // The duration is given as text. In the JSON-like text it is quoted, as are the index and the
    // on flag.
    alpha.GetInterpolation().SetInterpolation(ZE_INTERPOLATION_LINEAR, "500", "");
    EXPECT_EQ(Str(alpha.ToJSON()),
              "{'name': 'alpha','t': 'ALPHA','id': '2','pr': '','gr': '','it': {'interpolation': "
              "'linear','duration': '500','on': '1'},'op': []}");

    // Texts are enclosed in apostrophes, so an apostrophe inside one is written as &apos;. The
    // characters <, > and & stay as they are here, unlike in XML. Each option is escaped on its
    // own, after the split at the comma.
    zeParamDefinition quoted("it's", ZE_PARAM_TEXT);
    quoted.SetProperty("p'r");
    quoted.SetGroup("<g&>");
    quoted.SetOptions(zeText0("one,don't"));
    EXPECT_EQ(Str(quoted.ToJSON()),
              "{'name': 'it&apos;s','t': 'TEXT','id': '-1','pr': 'p&apos;r','gr': '<g&>','it': "
              "{'interpolation': 'none','duration': '0','on': '0'},'op': ['one','don&apos;t']}");
}

TEST(ParamDefinition, XMLTextAndReadBack)
{
    zeParamDefinition file = FromFile("FILE", "", "", "a,b");
    file.SetIndex(4);
    file.SetProperty("prop");
    EXPECT_EQ(Str(file.ToXML()),
              "<zeParamDefinition name='p' type='FILE' index='4' property='prop' options='a,b' "
              "group='' interpolation='none' duration='0' ></zeParamDefinition>");
    zeParamDefinition read;
    // Set returns 0 when the element was read and -1 when it was not.
    ASSERT_EQ(read.Set(file.ToXML()), 0);
    EXPECT_EQ(read.GetType(), ZE_PARAM_FILE);
    EXPECT_EQ(read.GetIndex(), 4);
    EXPECT_EQ(Str(read.GetOptionsStr()), "a,b");
    EXPECT_EQ(read.GetOptions().Count(), 0u); // the list is left as it was
    // The XML text has no attribute for the on flag. Reading switches interpolation on even for
    // FILE, where the constructor leaves it off.
    EXPECT_TRUE(read.GetInterpolation().IsOn());

    // The name holds the characters that have a meaning in XML and a byte outside ASCII. All of
    // them must survive being written and read back.
    zeParamDefinition odd("a'b<c>&d \xe9", ZE_PARAM_NUM);
    odd.SetGroup("g'");
    odd.GetInterpolation().SetInterpolation(ZE_INTERPOLATION_EASEIN, "120", "");
    zeParamDefinition back;
    ASSERT_EQ(back.Set(odd.ToXML()), 0);
    EXPECT_EQ(Str(back.GetName()), "a'b<c>&d \xe9");
    EXPECT_EQ(Str(back.GetGroup()), "g'");
    EXPECT_EQ(back.GetInterpolation().GetFunction(), ZE_INTERPOLATION_EASEIN);
    EXPECT_EQ(back.GetInterpolation().GetDuration(), 120);

    zeParamDefinition vector;
    // Gives the definition an option beforehand, to show what a missing attribute does: the joined
    // text is emptied, but the list keeps its one entry.
    vector.SetOptions(zeText0("keep"));
    ASSERT_EQ(vector.Set("<zeParamDefinition name='x' type='VECTOR' index='3' />"), 0);
    EXPECT_EQ(Str(vector.GetName()), "x");
    EXPECT_EQ(vector.GetType(), ZE_PARAM_VECTOR);
    EXPECT_EQ(vector.GetIndex(), 3);
    EXPECT_EQ(Str(vector.GetProperty()), "");
    EXPECT_EQ(Str(vector.GetOptionsStr()), "");
    EXPECT_EQ(vector.GetOptions().Count(), 1u);
    // Without interpolation attributes the flag is still switched on, with function NONE and
    // duration 0.
    EXPECT_TRUE(vector.GetInterpolation().IsOn());
    EXPECT_EQ(vector.GetInterpolation().GetFunction(), ZE_INTERPOLATION_NONE);
    EXPECT_EQ(vector.GetInterpolation().GetDuration(), 0);

    // The element name must match. A foreign element is refused before anything is assigned, so
    // the name is still "x", and the refused text goes to the log.
    EXPECT_EQ(vector.Set("<PARAM name='y' type='NUM'/>"), -1);
    EXPECT_EQ(Str(vector.GetName()), "x");
    EXPECT_NE(zetest::ReadFile("zelvanlog.txt")
                  .find("No XML zeParamDefinition in: <PARAM name='y' type='NUM'/>"),
              std::string::npos);
}
