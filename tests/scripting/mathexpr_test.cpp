// Expression functions: the system's functions and constants, free names as
// variables and parameters, binding to an object's parameters and inlets, the
// error lines, and a FUNCTION value of an object's configuration evaluating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeMathExpression.h"
#include "math/zeMath.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeMathManager.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

using zetest::TakeLog;

bool LogFileHas(const std::string& line)
{
    return zetest::ReadFile("zelvanlog.txt").find(line + "\n") != std::string::npos;
}

const double Pi = 3.141592653589793;

} // namespace

TEST(ParserFunction, ValuesNamesAndConstants)
{
    struct Case
    {
        const char* expression;
        double x; // given to the first variable when there is one
        double value;
        int variables;
        int parameters;
    } cases[] = {
        {"2*PI", 0, 2 * Pi, 0, 0},
        {"0.5 + 0.5*cos(4*t)", Pi / 4, 0.0, 1, 0},
        {"pi", 3, 3, 1, 0},                        // the system's constant is PI; pi is a name
        {"_pi + _e", 0, Pi + std::exp(1.0), 0, 0}, // the parser's own constants
        {"_gain*x + 1", 2, 1, 1, 1},               // _gain is 0 until set
        {"DegToRad(180) + RAD_TO_DEG*0", 0, Pi, 0, 0},
        {"TWO_PI*INV_TWO_PI + HALF_PI*INV_PI", 0, 1.5, 0, 0},
        {"LN_2*INV_LN_2 + LN_10*INV_LN_10", 0, 2, 0, 0},
        {"EPSILON + ZERO_TOLERANCE", 0, 2.220446049250313e-16 + 1e-8, 0, 0},
        {"MAX_REAL", 0, 1.7976931348623157e+308, 0, 0},
        {"FastSin0(0) + FastCos1(0) + FastNegExp3(0)", 0, 2, 0, 0},
        {"FastInvSqrt(4) + FastTan1(0.5)", 0,
         zeMath<double>::FastInvSqrt(4) + zeMath<double>::FastTan1(0.5), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        zeParserFunction f;
        ASSERT_TRUE(f.Init(zeText0(c.expression), nullptr));
        EXPECT_EQ(f.GetVariableCount(), c.variables);
        EXPECT_EQ(f.GetParameterCount(), c.parameters);
        EXPECT_EQ(f.LastEval(), 0.0); // compiling keeps no result
        double v = c.variables > 0 ? f.Eval(c.x) : f.Eval();
        EXPECT_NEAR(v, c.value, 1e-12 * std::fabs(c.value) + 1e-12);
        EXPECT_EQ(f.LastEval(), v);
    }

    // Names in the order of first use; "_" names are parameters.
    zeParserFunction f;
    ASSERT_TRUE(f.Init(zeText0("_gain*y + x*_offset + y"), nullptr));
    EXPECT_STREQ(f.GetVariableName(0), "y");
    EXPECT_STREQ(f.GetVariableName(1), "x");
    EXPECT_STREQ(f.GetParameterName(0), "_gain");
    EXPECT_STREQ(f.GetParameterName(1), "_offset");
    EXPECT_STREQ(f.GetParameterName(2), "");
    f.SetParameters(2, 10);
    EXPECT_DOUBLE_EQ(f.Eval(1, 3), 2 * 1 + 3 * 10 + 1);
    EXPECT_DOUBLE_EQ(f(5), 2 * 5 + 3 * 10 + 5); // x keeps 3
    EXPECT_DOUBLE_EQ(f.Eval(), 45);             // unbound: nothing refreshes
    EXPECT_DOUBLE_EQ(f.DEval(2, 0, 0), 2);      // no derivatives: the order

    // Never initialised (the configuration's fallback) and finished ones
    // evaluate quietly to their last value.
    zeParserFunction never;
    EXPECT_EQ(never.Eval(), 0.0);
    EXPECT_EQ(never.Eval(4.0), 0.0);
    EXPECT_FALSE(never.CheckVariables());
    f.Finish();
    EXPECT_FALSE(f.HasParser());
    EXPECT_DOUBLE_EQ(f.Eval(100), 45);
}

TEST(ParserFunction, RandomFunctionsStayInRange)
{
    struct Case
    {
        const char* expression;
        double low, high;
    } cases[] = {
        {"UnitRandom(0)", 0, 1},
        {"SymmetricRandom(0)", -1, 1},
        {"IntervalRandom(2, 3, 0)", 2, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        zeParserFunction f;
        ASSERT_TRUE(f.Init(zeText0(c.expression), nullptr));
        double low = c.high, high = c.low;
        for (int i = 0; i < 2000; i++)
        {
            double v = f.Eval(); // not folded: a new number each time
            low = std::min(low, v);
            high = std::max(high, v);
        }
        EXPECT_GE(low, c.low);
        EXPECT_LE(high, c.high);
        // The draws cover the range, not a sliver of it.
        EXPECT_LT(low, c.low + 0.1 * (c.high - c.low));
        EXPECT_GT(high, c.high - 0.1 * (c.high - c.low));
    }

    // A seed other than 0 reseeds first: the same seed, the same number.
    zeParserFunction seeded;
    ASSERT_TRUE(seeded.Init(zeText0("UnitRandom(7)"), nullptr));
    EXPECT_EQ(seeded.Eval(), seeded.Eval());
}

TEST(ParserFunction, ErrorLines)
{
    TakeLog();
    struct Case
    {
        const char* expression;
        const char* line;
    } cases[] = {
        {"sin(", "Error! undefined ZOB > sin( :Unexpected end of expression at position 5"},
        {"1+", "Error! undefined ZOB > 1+ :Unexpected end of expression at position 3"},
        {"SIN(t)", "Error! undefined ZOB > SIN(t) :Unexpected parenthesis \"(\" at position 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        zeParserFunction f;
        EXPECT_FALSE(f.Init(zeText0(c.expression), nullptr));
        EXPECT_EQ(TakeLog(), std::vector<std::string>{c.line});
        // A function that did not compile evaluates quietly to 0.
        EXPECT_EQ(f.Eval(), 0.0);
        EXPECT_TRUE(TakeLog().empty());
    }
}

// An object with a configuration in a temporary data folder, resolved by a
// real math manager.
class BoundObject : public ::testing::Test, public zeObjectServices
{
protected:
    bool GetDataPath(zeText0& path) override
    {
        path = zeText0(dir.str().c_str());
        return true;
    }
    zeMathManager* GetMathManager() override { return &manager; }

    void SetUp() override
    {
        zetest::WriteFile(dir / "fx.cfg", R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="testfx" class="zeEffect" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="inlet" type="INLET"><VAL><D type="TXT">t</D><D type="TXT">DOUBLE</D></VAL></PARAM>
        <PARAM name="outlet" type="OUTLET"><VAL /></PARAM>
        <PARAM name="script" type="SCRIPT"><VAL><D type="TXT"></D></VAL></PARAM>
        <PARAM name="speed" type="NUM"><VAL><D type="NUM">4</D></VAL></PARAM>
        <PARAM name="alpha" type="FUNCTION"><VAL><D type="FUNCTION">0.5 + 0.5*cos(4*t)</D></VAL><VAL><D type="FUNCTION">speed*2 + t</D></VAL><VAL><D type="FUNCTION">cos(</D></VAL></PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)");
        manager.Init();
        object.SetName("testfx");
        object.SetConfigName("fx");
        object.SetLabelName("pulse");
        ASSERT_TRUE(object.Init(this));
        // An inlet named like a parameter, with data of its own.
        object.AddInlet("speed", "DOUBLE");
        object.AddInlet("x", "DOUBLE");
        speedInlet = object.GetInlets()[object.GetInletIndex("speed")];
        speedInlet->GetData()->SetDouble(100.0);
        TakeLog();
        ASSERT_TRUE(object.CreateConnectors());
        tInlet = object.GetInlets()[object.GetInletIndex("t")];
        ASSERT_NE(tInlet, nullptr);
    }

    void TearDown() override
    {
        object.Finish();
        manager.Finish();
    }

    zetest::TempDir dir;
    zeMathManager manager;
    zeZelvanObject object;
    zeInlet* speedInlet = nullptr;
    zeInlet* tInlet = nullptr;
};

TEST_F(BoundObject, FunctionValuesFollowTheirInletsAndParameters)
{
    // Every FUNCTION sub-value got a function of its own, bound to the object;
    // the one that does not compile was logged with the object's label.
    std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Error! pulse > cos( :Unexpected end of expression at position 5"),
              log.end());
    zeParam& alpha = object.GetConfig().GetParam("alpha");
    zeMathFunction* pulse = alpha.GetValue(0).GetSubValue(0).Fun();
    zeMathFunction* sum = alpha.GetValue(1).GetSubValue(0).Fun();
    ASSERT_NE(pulse, nullptr);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(alpha.GetValue(2).GetSubValue(0).Fun(), nullptr);
    EXPECT_EQ(pulse->GetOwner(), &object);
    EXPECT_EQ(manager.GetFunctionCount(), 2);
    EXPECT_TRUE(LogFileHas("zeParserFunction::Init > assigning variable [t] to inlet with the "
                           "same name. Inlet index is: 6"));
    EXPECT_TRUE(LogFileHas(
        "zeParserFunction::Init > assigning variable [speed to parameter with the same name."));

    // 0.5 + 0.5*cos(4*t) follows the inlet t frame by frame.
    zeConfig& config = object.GetConfig();
    alpha.SetIndexValue(0);
    for (double t : {0.0, Pi / 4, Pi / 8, 1.3})
    {
        tInlet->GetData()->SetDouble(t);
        EXPECT_NEAR(config.Eval(zeText0("alpha")), 0.5 + 0.5 * std::cos(4 * t), 1e-12);
        EXPECT_NEAR(config.Double(zeText0("alpha")), 0.5 + 0.5 * std::cos(4 * t), 1e-12);
    }

    // speed is both a parameter (4) and an inlet (100): the parameter wins.
    alpha.SetIndexValue(1);
    tInlet->GetData()->SetDouble(0.25);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha")), 8.25);
    EXPECT_EQ(sum->GetVariable(0)->GetInlet(), speedInlet);
    EXPECT_NE(sum->GetVariable(0)->GetParam(), nullptr);
    // Eval(x) puts x into the first variable (speed); a bound one takes its source
    // again at the next refresh.
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha"), 1.0), 1.0 * 2 + 0.25);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha")), 8.25);

    // The value that did not compile reads as 0.
    alpha.SetIndexValue(2);
    EXPECT_EQ(config.Eval(zeText0("alpha")), 0.0);

    // A function compiled directly for the object: a name that is neither a
    // parameter nor an inlet stays 0 unless given.
    zeParserFunction loose;
    ASSERT_TRUE(loose.Init(zeText0("speed + nothing"), &object));
    EXPECT_DOUBLE_EQ(loose.Eval(), 4.0);
    EXPECT_EQ(loose.GetConfig(), &config);
}

TEST_F(BoundObject, InterpolantVariableFollowsItsInlet)
{
    int cubic = manager.AddFunction(zeText0("CubicInterpolant(x)"), 1, &object);
    ASSERT_GE(cubic, 0);
    EXPECT_TRUE(LogFileHas("zeMathFunction::Init > assigning variable [x] to inlet with the "
                           "same name. Inlet index is: 5"));
    zeMathFunction* f = manager.GetFunction(cubic);
    EXPECT_EQ(f->Eval(), 0.0); // no parameters yet
    f->SetParameters(0, 0, 0, 1, 1, 1);
    object.GetInlets()[object.GetInletIndex("x")]->GetData()->SetDouble(0.5);
    // The interpolant reads x through its binding, even right after Eval(x).
    EXPECT_DOUBLE_EQ(f->Eval(0.9), 0.375);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(cubic, 0.1), 0.375);
}

// A value set again and again (a fader on the remote control) builds its text
// into the function its former text had: the manager's list stays as long,
// however often the value is set, and the value reads its last text. A
// function that something else still holds is never built again under it.
TEST_F(BoundObject, AValueSetAgainAndAgainBuildsIntoItsOwnFunction)
{
    zeConfig& config = object.GetConfig();
    zeParam& alpha = config.GetParam("alpha");
    zeMathFunction* pulse = alpha.GetValue(0).GetSubValue(0).Fun();
    ASSERT_NE(pulse, nullptr);
    ASSERT_EQ(manager.GetFunctionCount(), 2);
    auto set = [&](int value, const std::string& text)
    {
        alpha.GetValue(value).GetSubValue(0).SetFun(zeText0(text.c_str()));
        object.ResolveValue(alpha, value, false);
        return alpha.GetValue(value).GetSubValue(0).Fun();
    };
    alpha.SetIndexValue(0);
    tInlet->GetData()->SetDouble(0.5);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(set(0, std::to_string(i) + " + t"), pulse) << i;
    EXPECT_EQ(manager.GetFunctionCount(), 2);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha")), 999.5);
    // Its variables are the new text's, bound anew.
    EXPECT_EQ(set(0, "speed*t"), pulse);
    ASSERT_EQ(pulse->GetVariableCount(), 2);
    EXPECT_EQ(pulse->GetVariable(1)->GetInlet(), tInlet);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha")), 2.0);

    // A text that does not build reads 0 and is logged; the next one builds
    // into the same function again.
    TakeLog();
    EXPECT_EQ(set(0, "1+"), nullptr);
    EXPECT_EQ(config.Eval(zeText0("alpha")), 0.0);
    std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Error! zeZelvanObject::CreateConnectors > function couldn't be "
                        "defined: 1+ object: testfx config: fx label:pulse"),
              log.end())
        << ::testing::PrintToString(log);
    EXPECT_EQ(manager.GetFunctionIdx(zeText0("1+")), -1);
    EXPECT_EQ(set(0, "3*t"), pulse);
    EXPECT_DOUBLE_EQ(config.Eval(zeText0("alpha")), 1.5);
    EXPECT_EQ(manager.GetFunctionCount(), 2);

    // A copy of the value (as "valueadd" makes one) holds the function: the
    // value set next gets a new one, the copy goes on reading its text.
    zeValue held = alpha.GetValue(0);
    alpha.AddValue(held);
    const int copy = alpha.GetValuesCount() - 1;
    zeMathFunction* next = set(0, "4*t");
    EXPECT_NE(next, pulse);
    EXPECT_EQ(alpha.GetValue(copy).GetSubValue(0).Fun(), pulse);
    EXPECT_DOUBLE_EQ(pulse->Eval(), 1.5);
    EXPECT_DOUBLE_EQ(next->Eval(), 2.0);
    EXPECT_EQ(manager.GetFunctionCount(), 3);
    // Both set again and again: one function more at most, for the copy's
    // first text of its own.
    for (int i = 0; i < 100; i++)
    {
        zeMathFunction* mine = set(0, std::to_string(i) + "*t");
        zeMathFunction* theirs = set(copy, std::to_string(i) + "+t");
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        ASSERT_NE(mine, theirs);
        ASSERT_LE(manager.GetFunctionCount(), 4) << i;
    }
    EXPECT_DOUBLE_EQ(alpha.GetValue(0).GetSubValue(0).Eval(), 99 * 0.5);
    EXPECT_DOUBLE_EQ(alpha.GetValue(copy).GetSubValue(0).Eval(), 99.5);

    // A function handed out by an unforced addition of its text is shared:
    // the value set next gets a new one, the sharer keeps its text.
    zeMathFunction* sum = alpha.GetValue(1).GetSubValue(0).Fun();
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(manager.GetFunction(manager.AddFunction(zeText0("speed*2 + t"), 0, nullptr)), sum);
    zeMathFunction* own = set(1, "t");
    EXPECT_NE(own, sum);
    EXPECT_STREQ(sum->GetExpression(), "speed*2 + t");
    EXPECT_EQ(set(1, "2*t"), own);
    EXPECT_EQ(manager.GetFunctionCount(), 5);

    // A built-in function's name builds into a built-in function of the
    // value's own, which a new start leaves at 0 like a new one.
    zeMathFunction* cubic = set(1, "CubicInterpolant(x)");
    ASSERT_NE(cubic, nullptr);
    EXPECT_NE(cubic, own);
    cubic->SetParameters(0, 1, 0, 1, 1, 0);
    object.GetInlets()[object.GetInletIndex("x")]->GetData()->SetDouble(0.5);
    EXPECT_DOUBLE_EQ(cubic->Eval(), 1.0);
    EXPECT_EQ(set(1, "t + 1"), own);
    EXPECT_EQ(set(1, "CubicInterpolant(x)"), cubic);
    EXPECT_EQ(cubic->Eval(), 0.0);
    EXPECT_EQ(manager.GetFunctionCount(), 6);
}
