// The configuration definition, parameter binding and reading a configuration
// through references, names and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeMathExpression.h"
#include "render/zeSceneNode.h"
#include "render/zeTexture.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::LoggedExactly;
using zetest::TakeLog;

// An object's own parameter numbers.
enum
{
    SPEED = 0,
    LABEL,
    SIZE,
    TINT,
};

const char* const File = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="dbg" class="fx" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="inlet" type="INLET"><VAL><D type="TXT">in</D><D type="TXT">NUMERIC</D></VAL></PARAM>
        <PARAM name="label" type="TEXT"><VAL><D type="TXT" code="wrong">first</D></VAL><VAL><D type="TXT">second</D></VAL></PARAM>
        <PARAM name="speed" type="NUM"><VAL><D type="NUM">4</D></VAL><VAL><D type="NUM">5</D></VAL><VAL><D type="NUM">6</D></VAL></PARAM>
        <PARAM name="tint" type="COLOR"><VAL><D type="FLOAT">0.5</D><D type="FLOAT">0.25</D><D type="FLOAT">1</D></VAL></PARAM>
        <PARAM name="outlet" type="OUTLET"><VAL /></PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)";

// Declares and loads like an object's Init does, then binds its numbers.
class ConfigAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeConfigDefinition* d = config.GetConfigDefinition();
        d->Add("speed", ZE_PARAM_NUM, SPEED, zeValue(), "");
        d->Add("label", ZE_PARAM_TEXT, LABEL, zeValue(zeText0("x"), zeText0("TXT")), "");
        d->Add("size", ZE_PARAM_FUNCTION, SIZE, zeValue(zeText0("2.5"), zeText0("FUNCTION")), "");
        d->Add("tint", ZE_PARAM_COLOR, TINT, zeValue(), "");
        zetest::WriteFile(dir / "dbg.cfg", File);
        ASSERT_EQ(config.LoadConfig(zeText0((dir / "dbg.cfg").c_str())), 0);
        TakeLog();
    }

    zetest::TempDir dir;
    zeConfig config;
};

} // namespace

TEST(ConfigDefinition, DeclaresBindsAndReports)
{
    zeConfigDefinition d;
    d.Set("dbg", "fx");
    TakeLog();
    d.Add("alpha", ZE_PARAM_ALPHA, -1, zeValue(), "");
    d.Add("alpha", ZE_PARAM_NUM, 3, zeValue(), "");
    EXPECT_TRUE(LoggedExactly(TakeLog(), "Error! alpha already defined in dbg"));
    EXPECT_EQ(d.GetParamDefinitions().Count(), 1u);
    EXPECT_EQ(d.ParamIndexes().Count(), 1u);
    EXPECT_EQ(d.GetParamDefinition("alpha").GetType(), ZE_PARAM_ALPHA);
    EXPECT_FALSE(d.GetParamDefinition("nothing").IsValid());

    // A colour's four defaults get the colour code names and keep their types.
    zeValue rgba(zeText0("1"), zeText0("FLOAT"), zeText0("0"), zeText0("INT"), zeText0("0"),
                 zeText0("FLOAT"), zeText0("1"), zeText0("FUNCTION"));
    d.Add("color", ZE_PARAM_COLOR, 0, rgba, "");
    zeValue& def = d.GetParamDefinition("color").GetDefaultValue();
    const char* codes[] = {"RED", "GREEN", "BLUE", "ALPHA"};
    const zeValueType types[] = {ZE_VALUE_FLOAT, ZE_VALUE_INT, ZE_VALUE_FLOAT, ZE_VALUE_FUNCTION};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(def.GetSubValue(i).GetCodeName(), codes[i]);
        EXPECT_EQ(def.GetSubValue(i).GetType(), types[i]);
    }
    d.Add("speed", ZE_PARAM_NUM, 1, zeValue(), "a,b");
    EXPECT_EQ(d.GetParamDefinition("speed").GetOptions().Count(), 2u);

    EXPECT_FALSE(d.SetIndex("nothing", 4));
    EXPECT_EQ(d.ParamIndexes().Count(), 3u);
    EXPECT_TRUE(d.SetIndex("speed", 7));
    EXPECT_EQ(d.GetParamDefinition("speed").GetIndex(), 7);
    EXPECT_EQ(d.ParamIndexes().Count(), 4u);
    EXPECT_EQ(d.ParamIndexes()[3].m_Index, 7);

    struct Case
    {
        int reference;
        int position;
        bool bound;
        const char* logged;
    };
    const Case cases[] = {
        {-1, 2, false,
         "Error! zeConfigDefinition::SetParamIndex in [dbg] > defined array entry "
         "index is -1 (undefined)."},
        {4, 2, false,
         "Warning! Extra parameters must be defined at the end of config file. \"dbg\""},
        {-2, 2, false,
         "Warning! Extra parameters must be defined at the end of config file. \"dbg\""},
        {1, -1, false,
         "Error! zeConfigDefinition::SetParamIndex[dbg] > zeParamIndex undefined : -1"},
        {3, 2, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(d.SetParamIndex(c.reference, zeParamIndex(c.position)), c.bound);
        std::vector<std::string> log = TakeLog();
        if (c.logged != nullptr)
            EXPECT_TRUE(LoggedExactly(log, c.logged));
        else
            EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(d.ParamIndexes()[3].m_Index, 2);
    // The warning is followed by the definition's JSON.
    d.SetParamIndex(9, zeParamIndex(0));
    EXPECT_TRUE(LoggedExactly(TakeLog(), "{'objectname': 'dbg','objectclass': 'fx'}"));
    EXPECT_STREQ(d.ToJSON(), "{'objectname': 'dbg','objectclass': 'fx'}");
    d.Set("it's", "fx");
    EXPECT_STREQ(d.ToJSON(), "{'objectname': 'it&apos;s','objectclass': 'fx'}");
}

TEST_F(ConfigAccess, LoadingAlignsTheDeclarationWithTheFile)
{
    // The declared "size" was missing: created last with its default.
    ASSERT_EQ(config.GetParamsCount(), 6);
    EXPECT_EQ(config.GetParamIndex("size"), 5);
    EXPECT_EQ(config.GetParamIndex("nothing"), -1);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("size")), 0.0); // no function object bound yet
    EXPECT_STREQ(config.Text(zeText0("size")), "2.5");
    // Declared indexes are the positions.
    EXPECT_EQ(config.GetConfigDefinition()->GetParamDefinition("speed").GetIndex(), 2);
    EXPECT_EQ(config.GetParam(2).GetParamDefinition().GetIndex(), 2);
    // Code names come from the declaration: "label" declares none.
    EXPECT_STREQ(config.GetValue("label", 0).GetSubValue(0).GetCodeName(), "");
    EXPECT_STREQ(config.GetValue("tint", 0).GetSubValue(2).GetCodeName(), "BLUE");
}

TEST_F(ConfigAccess, ReferencesReadTheBoundParameters)
{
    // Before binding, the table holds the declared numbers as placeholders.
    EXPECT_TRUE(config.DefineParamIndex(SPEED, "speed"));
    EXPECT_TRUE(config.DefineParamIndex(LABEL, "label"));
    EXPECT_TRUE(config.DefineParamIndex(TINT, "tint"));
    EXPECT_EQ(config.Int(zeParamReference(SPEED)), 4);
    EXPECT_DOUBLE_EQ(config.Double(zeParamReference(SPEED)), 4.0);
    EXPECT_STREQ(config.Text(zeParamReference(LABEL)), "first");
    EXPECT_STREQ(config.Text(1), "first");
    EXPECT_EQ(config.Int(zeText0("speed")), 4);
    EXPECT_EQ(&config[zeParamReference(SPEED)], &config.GetParam("speed"));

    // Binding a name the file lacks logs and keeps the placeholder.
    EXPECT_FALSE(config.DefineParamIndex(SIZE, "missing"));
    EXPECT_TRUE(LoggedExactly(TakeLog(), "Error! fx: dbg parameter \"missing\" not found."));
    EXPECT_EQ(config.GetConfigDefinition()->ParamIndexes()[SIZE].m_Index, SIZE);
    EXPECT_FALSE(config.DefineParamIndex(17, "speed"));
    EXPECT_TRUE(LoggedExactly(TakeLog(),
                              "Warning! <fx>[dbg]::Init()_zeDefineParamIndex > Config parameter "
                              "\"speed\"  warning. Bad indexation could cause errors."));

    // Unbound numbers and numbers beyond the table read the current parameter.
    config.GetConfigDefinition()->SetIndex("speed", -1);
    int unbound = static_cast<int>(config.GetConfigDefinition()->ParamIndexes().Count()) - 1;
    ASSERT_TRUE(config.SetCurrentParam("speed"));
    EXPECT_EQ(config.Int(zeParamReference(unbound)), 4);
    EXPECT_EQ(config.Int(zeParamReference(99)), 4);
    ASSERT_TRUE(config.SetCurrentParamIndex(0));
    EXPECT_STREQ(config.Text(zeParamReference(99)), "in");

    // Indexation binds every declared parameter by its own index, which the
    // load made its position: "size" at 5 lies beyond the table.
    TakeLog();
    config.Indexation();
    EXPECT_EQ(config.GetConfigDefinition()->ParamIndexes()[3].m_Index, 3);
    EXPECT_TRUE(LoggedExactly(TakeLog(), "zeConfig::Indexation > <zefx::dbg> Parameter \"size\"  "
                                         "warning. Bad indexation could cause errors."));
}

TEST_F(ConfigAccess, GettersNeverFail)
{
    config.DefineParamIndex(TINT, "tint");
    config.DefineParamIndex(SPEED, "speed");
    // A colour whose current value does not have four sub-values.
    zeVector4<double> c = config.EvalColor(zeParamReference(TINT));
    EXPECT_EQ(c.X(), 0.0);
    EXPECT_EQ(c.W(), 1.0);
    zeValue rgba(zeText0("0.5"), zeText0("FLOAT"), zeText0("0.25"), zeText0("FLOAT"), zeText0("1"),
                 zeText0("FLOAT"), zeText0("0.75"), zeText0("FLOAT"));
    ASSERT_TRUE(config.AddValue(config.GetParamIndex("tint"), rgba));
    config.SetCurrentValueIndex(config.GetParamIndex("tint"), 1);
    c = config.EvalColor(zeParamReference(TINT), 0.3);
    EXPECT_FLOAT_EQ(c.X(), 0.5);
    EXPECT_FLOAT_EQ(c.Y(), 0.25);
    EXPECT_FLOAT_EQ(c.W(), 0.75);

    // Unknown names give the fallback parameter, not the current one.
    EXPECT_STREQ(config.GetParam("nothing").GetParamDefinition().GetName(), "");
    EXPECT_EQ(config.GetParam("nothing").GetValuesCount(), 0);
    EXPECT_EQ(config.Int(zeText0("nothing")), 0);

    // Object getters give the shared fallbacks when the datum holds no such
    // object (a number datum's raw field is never taken for one).
    zeParamReference speed(SPEED);
    EXPECT_EQ(config.Vector2d(speed), zeConfig::m_pVector2d);
    EXPECT_EQ(config.Vector3i(speed), zeConfig::m_pVector3i);
    EXPECT_EQ(config.Vector4d(speed), zeConfig::m_pVector4d);
    EXPECT_EQ(config.Message(speed), zeConfig::m_pMessage);
    EXPECT_EQ(config.Messages(speed), zeConfig::m_pMessages);
    EXPECT_EQ(config.Font(speed), zeConfig::m_pFont);
    EXPECT_EQ(config.Texture(speed), zeConfig::m_pTexture);
    EXPECT_EQ(config.Fun(speed), zeConfig::m_pFun);
    EXPECT_EQ(config.Fun(zeParamReference(-1)), zeConfig::m_pFun);
    EXPECT_NE(zeConfig::m_pVector2d, nullptr);
    EXPECT_EQ(zeConfig::m_pVector2d->X(), 0.0);
    EXPECT_NE(zeConfig::m_pFun, nullptr);
    // The object fallbacks are objects, never null: a texture without a GL
    // name, an empty buffer and model, a font of no face.
    EXPECT_EQ(config.TextureBuffer(speed), zeConfig::m_pTextureBuffer);
    EXPECT_EQ(config.Model(speed), zeConfig::m_pModel);
    for (const void* fallback : {static_cast<const void*>(config.Font(speed)),
                                 static_cast<const void*>(config.Texture(speed)),
                                 static_cast<const void*>(config.TextureBuffer(speed)),
                                 static_cast<const void*>(config.Model(speed))})
        EXPECT_NE(fallback, nullptr);
    EXPECT_EQ(config.Texture(speed)->GetGLId(), 0u);
    EXPECT_EQ(config.Model(speed)->GetChilds().Count(), 0u);
    EXPECT_EQ(config.GetGLId(speed), 0u);
    EXPECT_EQ(config.GetGLId(speed, 0.5f), 0u);
    EXPECT_EQ(config.GetGLId(speed, static_cast<zeTempo*>(nullptr)), 0u);

    // A datum that holds a vector hands it out.
    zeVector2<double> v(1.0, 2.0);
    zeData held;
    held.SetVector(&v);
    config.GetParam("speed").SetExternData(&held);
    config.GetParam("speed").Update();
    EXPECT_EQ(config.Vector2d(speed), &v);
    EXPECT_EQ(config.Vector3d(speed), zeConfig::m_pVector3d);
    config.GetParam("speed").SetExternData(nullptr);

    EXPECT_STREQ(config.GetFullText(), "unloaded");
}

TEST_F(ConfigAccess, StepsThroughParametersAndValues)
{
    config.FirstParam();
    EXPECT_EQ(config.GetCurrentParamIndex(), 0);
    config.PrevParam();
    EXPECT_EQ(config.GetCurrentParamIndex(), 0);
    for (int i = 0; i < 10; i++)
        config.NextParam();
    EXPECT_EQ(config.GetCurrentParamIndex(), 5);
    EXPECT_FALSE(config.SetCurrentParamIndex(6));
    EXPECT_EQ(config.GetCurrentParamIndex(), 5);

    ASSERT_TRUE(config.SetCurrentParam("speed"));
    EXPECT_TRUE(config.FirstValue());
    EXPECT_TRUE(config.NextValue());
    EXPECT_TRUE(config.NextValue());
    EXPECT_FALSE(config.NextValue());
    EXPECT_EQ(config.GetCurrentValueIndex(2), 2);
    EXPECT_EQ(config.GetCurrentValue().GetSubValue(0).Int(), 6);
    EXPECT_TRUE(config.PreviousValue());
    EXPECT_TRUE(config.PreviousValue());
    EXPECT_FALSE(config.PreviousValue());
    ASSERT_TRUE(config.SetCurrentParam("outlet"));
    EXPECT_FALSE(config.FirstValue());

    zeConfig empty;
    empty.FirstParam();
    EXPECT_EQ(empty.GetCurrentParamIndex(), -1);
    empty.NextParam();
    EXPECT_EQ(empty.GetCurrentParamIndex(), -1);
    EXPECT_FALSE(empty.NextValue());
}

TEST_F(ConfigAccess, EditsValuesAndRefusesPositionsThatNameNoParameter)
{
    int speed = config.GetParamIndex("speed");
    zeValue seven(zeText0("7"), zeText0("NUM"));
    zeValue three(zeText0("3"), zeText0("NUM"));
    EXPECT_TRUE(config.InsertValue(speed, 0, three));
    EXPECT_TRUE(config.SetValue(speed, 1, seven));
    EXPECT_TRUE(config.DeleteValue(speed, 3));
    ASSERT_EQ(config.GetValuesCount(speed), 3);
    EXPECT_EQ(config.GetValue(speed, 0).GetSubValue(0).Int(), 3);
    EXPECT_EQ(config.GetValue(speed, 1).GetSubValue(0).Int(), 7);
    EXPECT_EQ(config.GetValue(speed, 2).GetSubValue(0).Int(), 5);

    TakeLog();
    EXPECT_FALSE(config.AddValue(6, seven));
    EXPECT_FALSE(config.SetValue(-7, 0, seven));
    EXPECT_FALSE(config.DeleteValue(100, 0));
    EXPECT_TRUE(LoggedExactly(TakeLog(), "Error! zeConfig::AddValue > parameter 6 out of range (6 "
                                         "parameters) in dbg"));
    // The fallback parameter stays empty for every later miss.
    EXPECT_EQ(config.GetParam(6).GetValuesCount(), 0);
    config.SetCurrentValueIndex(99, 0);
    EXPECT_EQ(config.GetCurrentValueIndex(99), 0);
}

TEST_F(ConfigAccess, SummarisesItselfInJSON)
{
    zePreconfigIndexes none;
    config.AddPreconfig(none);
    config.GetPreconfig(0).m_Name = "o'clock";
    EXPECT_STREQ(config.ToJSON(),
                 "{'configdefinition': {'objectname': 'dbg','objectclass': 'fx'},"
                 "'currentpreconfig':-1,'parameters': {'label': {},'speed': {},'tint': {},"
                 "'size': {}},'preconfigs': [{'n': 'o&apos;clock'}]}");
    config.UnloadConfig();
    EXPECT_FALSE(config.IsConfigLoaded());
    EXPECT_EQ(config.GetParamsCount(), 0);
    EXPECT_EQ(config.GetPreConfCount(), 1);
}
