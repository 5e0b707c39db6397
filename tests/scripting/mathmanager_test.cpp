// The math manager (adding, sharing, evaluating and releasing functions) and
// the function index of a parameter's values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeMathExpression.h"
#include "scripting/zeMathInterpolant.h"
#include "scripting/zeMathManager.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

using zetest::TakeLog;

TEST(MathManager, AddsSharesEvaluatesAndReleases)
{
    zeMathManager manager;
    EXPECT_EQ(manager.GetObjectType(), 5);
    EXPECT_EQ(manager.GetResourceType(), 17);
    EXPECT_STREQ(manager.GetName(), "mathmanager");
    EXPECT_STREQ(manager.GetLabelName(), "mathmanager");
    ASSERT_NE(zeMathManager::mathfd, nullptr);
    ASSERT_TRUE(manager.Init());
    TakeLog();

    struct Case
    {
        const char* expression;
        unsigned force;
        int index; // expected index
    } cases[] = {
        {"sin(t)", 0, 0},
        {"sin(t)", 0, 0},  // unforced: the same text shares
        {"sin(T)", 0, 1},  // another text (T is another name): its own
        {"sin(t) ", 0, 2}, // texts compare exactly
        {"sin(t)", 1, 3},  // forced: always a new one
        {"", 0, -1},       // no text
        {"", 1, -1},
        {"sin(", 0, -1}, // does not build: nothing added
        {"CubicInterpolant(x)", 0, 4},
        {"CubicInterpolant(x)", 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.AddFunction(zeText0(c.expression), c.force, nullptr), c.index)
            << c.expression;
    EXPECT_EQ(manager.GetFunctionCount(), 5);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Error! undefined ZOB > sin( :Unexpected end of expression at "
                             "position 5"});
    EXPECT_NE(dynamic_cast<zeCubicInterpolant*>(manager.GetFunction(4)), nullptr);
    EXPECT_EQ(manager.GetFunctionIdx(zeText0("SIN(T)")), -1);
    EXPECT_EQ(manager.GetFunctionIdx(zeText0("sin(T)")), 1);

    EXPECT_DOUBLE_EQ(manager.EvalFunction(0, 0.5), std::sin(0.5));
    EXPECT_DOUBLE_EQ(manager.EvalFunction(1, 0.5, 9.0), std::sin(0.5)); // extra value ignored
    EXPECT_EQ(manager.EvalFunction(5, 0.5), 0.0);
    EXPECT_EQ(manager.GetFunction(5), nullptr);
    EXPECT_FALSE(manager.ValidFunction(5));

    int xyz = manager.AddFunction(zeText0("x + 10*y + 100*z + _a + 2*_b + 4*_c"), 0, nullptr);
    ASSERT_EQ(xyz, 5);
    manager.SetFunctionParam(xyz, 1000, 2000, 4000);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(xyz, 1, 2, 3), 321 + 1000 + 4000 + 16000);
    manager.SetFunctionParam(xyz, 0);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(xyz, 1, 2), 21 + 300 + 4000 + 16000);
    manager.SetFunctionParam(99, 1.0); // nothing there: nothing happens

    // Finishing releases every function; the list is empty afterwards.
    ASSERT_TRUE(manager.Finish());
    EXPECT_EQ(manager.GetFunctionCount(), 0);
    EXPECT_EQ(manager.GetFunction(0), nullptr);
    EXPECT_EQ(manager.EvalFunction(0, 1.0), 0.0);
    EXPECT_EQ(manager.AddFunction(zeText0("1+1"), 0, nullptr), 0);
}

// A parameter whose values hold expressions and numbers, one of which does
// not build.
// Whether a text would build tells the editor's fields, while the user
// types, without building a function or logging: the same texts build as
// with AddFunction, and a refused one gives the parser's words.
TEST(MathManager, TellsWhetherATextBuildsWithoutLogging)
{
    const struct
    {
        const char* text;
        bool builds;
        const char* message;
    } cases[] = {
        {"0.5+0.5*sin(t)", true, ""},
        {" 0.5 + 0.5*cos(4*t+PI/2) ", true, ""},
        {"CubicInterpolant(x)", true, ""},
        {"UnitRandom(t)*TWO_PI", true, ""},
        {"", false, ""},
        {"0.5+", false, "Unexpected end of expression at position 5"},
        {"sin(t", false, "Missing parenthesis"},
        {"*t", false, "Unexpected operator \"*\" found at position 0"},
    };
    zeMathManager manager;
    ASSERT_TRUE(manager.Init());
    TakeLog();
    for (const auto& c : cases)
    {
        zeText0 message("before");
        EXPECT_EQ(zeMathManager::Builds(zeText0(c.text), &message), c.builds) << c.text;
        EXPECT_STREQ(static_cast<const char*>(message), c.message) << c.text;
        EXPECT_EQ(zeMathManager::Builds(zeText0(c.text), nullptr), c.builds) << c.text;
        EXPECT_TRUE(TakeLog().empty()) << c.text;
        EXPECT_EQ(manager.GetFunctionCount(), 0) << c.text;
    }
    // The manager agrees.
    for (const auto& c : cases)
        EXPECT_EQ(manager.AddFunction(zeText0(c.text), 1, nullptr) >= 0, c.builds) << c.text;
}

class FunctionIndex : public ::testing::Test
{
protected:
    enum
    {
        WAVE = 0,
    };

    void SetUp() override
    {
        zetest::WriteFile(dir / "fx.cfg", R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="fx" class="fx" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="size" type="NUM"><VAL><D type="NUM">1</D></VAL><VAL><D type="NUM">2</D></VAL></PARAM>
        <PARAM name="wave" type="FUNCTION">
            <VAL><D type="FUNCTION">x*2</D><D type="FUNCTION">x*3</D></VAL>
            <VAL><D type="FUNCTION">cos(</D><D type="FUNCTION">x+1</D></VAL>
            <VAL><D type="FUNCTION">2*PI</D><D type="FUNCTION">x*3</D></VAL>
            <VAL><D type="FLOAT">0.5</D><D type="FUNCTION">0.5</D></VAL>
        </PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)");
        config.GetConfigDefinition()->Add("wave", ZE_PARAM_FUNCTION, WAVE, zeValue(), "");
        ASSERT_EQ(config.LoadConfig(zeText0((dir / "fx.cfg").c_str())), 0);
        ASSERT_TRUE(config.DefineParamIndex(WAVE, "wave"));
        manager.Init();
        TakeLog();
    }

    zetest::TempDir dir;
    zeConfig config;
    zeMathManager manager;
};

TEST_F(FunctionIndex, EntriesAnswerForTheirValues)
{
    // A function of the same text made earlier is shared.
    int early = manager.AddFunction(zeText0("2*PI"), 0, nullptr);
    zeMathFunctionIndex index;
    ASSERT_TRUE(index.Init(&config, &manager, zeParamReference(WAVE), 0));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Error! undefined ZOB > cos( :Unexpected end of expression at "
                             "position 5"});

    // The value that does not build keeps a null entry: value 2 is still
    // answered by entry 2.
    ASSERT_EQ(index.Count(), 4);
    EXPECT_EQ(index.Fun(1), nullptr);
    EXPECT_DOUBLE_EQ(index.Fun(0)->Eval(5.0), 10.0);
    EXPECT_EQ(index.Fun(2), manager.GetFunction(early));
    EXPECT_DOUBLE_EQ(index.Fun(2)->Eval(), 2 * 3.141592653589793);
    // A number sub-value is compiled from its six-decimal text.
    EXPECT_STREQ(index.Fun(3)->GetExpression(), "0.500000");

    // The parameter is now the current one, at its last value.
    EXPECT_EQ(config.GetCurrentParamIndex(), config.GetParamIndex("wave"));
    EXPECT_EQ(config.GetParam("wave").GetIndexValue(), 3);
    EXPECT_EQ(index.Fun(), index.Fun(3));
    config.GetParam("wave").SetIndexValue(0);
    EXPECT_EQ(index.Fun(-1), index.Fun(0));

    // Outside the index: null and an error line.
    EXPECT_EQ(index.Fun(4), nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Error! Error(zeMathFunctionIndex): the index: 4 does not exists."});

    // Sub-value 1 of every value, loaded by position into the same index:
    // appended after the first load, the texts shared with it.
    EXPECT_EQ(index.LoadFunctions(&config, &manager, config.GetParamIndex("wave"), 1), 8);
    EXPECT_EQ(index.Fun(6), index.Fun(4)); // both x*3
    EXPECT_DOUBLE_EQ(index.Fun(5)->Eval(1.0), 2.0);
    // "0.5" is another text than "0.500000".
    EXPECT_NE(index.Fun(7), index.Fun(3));
    EXPECT_DOUBLE_EQ(index.Fun(7)->Eval(), 0.5);
    EXPECT_DOUBLE_EQ(index.Fun(3)->Eval(), 0.5);
}

TEST_F(FunctionIndex, NullConfigurationAndExplicitAdds)
{
    zeMathFunctionIndex index;
    EXPECT_EQ(index.LoadFunctions(nullptr, &manager, 0, 0), 65535);
    EXPECT_TRUE(index.Init(nullptr, &manager, zeParamReference(WAVE), 0));
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(index.Fun(), nullptr); // no configuration

    EXPECT_EQ(index.Add(zeText0("x+1"), &manager), 0);
    EXPECT_EQ(index.Add(zeText0("x+"), &manager), -1);
    EXPECT_EQ(index.Add(zeText0("x+1"), nullptr), -1);
    EXPECT_EQ(index.Count(), 1);
    zeTautInterpolant taut;
    EXPECT_EQ(index.Add(&taut), 1);
    EXPECT_EQ(index.GetFunction(1), &taut);

    // A position that names no parameter loads nothing and leaves the current
    // parameter alone.
    config.SetCurrentParamIndex(0);
    config.GetParam(0).SetIndexValue(1);
    EXPECT_EQ(index.LoadFunctions(&config, &manager, 17, 0), 2);
    EXPECT_EQ(config.GetCurrentParamIndex(), 0);
    EXPECT_EQ(config.GetParam(0).GetIndexValue(), 1);

    index.Finish();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(0, 2.0), 3.0); // still the manager's
}
