// Parameter interpolation driven by the stepped clock: the process-wide
// timer runs on the stepped absolute clock, so every step moves every
// transition by exactly that many milliseconds.
#include <gtest/gtest.h>

#include <string>

#include "config/zeMathExpression.h"
#include "config/zeParam.h"
#include "config/zeParamInterpolation.h"
#include "foundation/zeTimer.h"

namespace
{

// Checks how a value travels from its old setting to a new one over a duration, at exact times.
// The fixture restarts the timer on a stepped clock, and Run primes an interpolation, changes its
// target and samples it while stepping forward. A transition begins at the InterpolateData call
// that first sees the new target, so the tests make that call before they step. Tests that need no
// exact time use plain TEST and cover function names, duration texts, JSON and the Bezier helpers.
std::string Str(const zeText0& t)
{
    return std::string(static_cast<const char*>(t));
}

// The clock and timer are shared by the whole process, so they are set up and put back around each
// test.
class SteppedClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is set before the timer is restarted, so the timer starts from 1000 and
        // carries nothing over from an earlier test.
        zeResetTicksAbsoluteStep(1000);
        zeStopTimer();
        zeStartTimer();
    }
    void TearDown() override
    {
        // Stops the timer before its clock jumps back to 0.
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    // Moves the clock forward by ms; the tick value returned is not needed.
    static void Step(int ms) { zeGetTicksAbsoluteStep(ms); }

    // Primes the interpolation with `from`, then hands it `to` and returns the
    // number shown at each of the given times (ms since the change).
    static std::vector<double> Run(zeParamInterpolation& it, double from, double to,
                                   const std::vector<int>& times)
    {
        zeData a;
        a.SetDouble(from);
        // The first datum has nothing to move from; it only becomes the starting point.
        it.InterpolateData(a);
        zeData b;
        b.SetDouble(to);
        it.InterpolateData(b); // the change, at time 0
        std::vector<double> shown;
        int now = 0;
        for (int t : times)
        {
            Step(t - now);
            now = t;
            // Passing the same b again is not a change, so the running transition continues.
            shown.push_back(it.InterpolateData(b).Double());
        }
        return shown;
    }
};

} // namespace

// Halfway through 1000 ms the value is 0 + 100 * 500 / 1000 = 50; from 1000 ms on it stays at the
// target and does not overshoot.
TEST_F(SteppedClock, LinearHalfwayAndSettled)
{
    zeParamInterpolation it;
    it.SetInterpolation(ZE_INTERPOLATION_LINEAR, "1000", "");
    std::vector<double> shown = Run(it, 0.0, 100.0, {0, 500, 1000, 1500, 4000});
    std::vector<double> expected = {0.0, 50.0, 100.0, 100.0, 100.0};
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_DOUBLE_EQ(shown[i], expected[i]) << i;
}

// Samples the curves at fixed times. The sine case at a quarter is (1 - cos(45°)) / 2 = 0.1464.
// The quad case there is 0.1289, not the 0.125 that 2*t*t would give, and the tolerance is tight
// enough to tell them apart.
TEST_F(SteppedClock, EasingsAtTheirPoints)
{
    struct
    {
        zeParamInterpolationFunction function;
        int at;
        double fraction;
    } cases[] = {
        {ZE_INTERPOLATION_EASEINOUTQUAD, 250, 0.1289}, {ZE_INTERPOLATION_EASEINOUTQUAD, 500, 0.5},
        {ZE_INTERPOLATION_EASEINOUTQUAD, 750, 0.8711}, {ZE_INTERPOLATION_EASEINOUTSIN, 250, 0.1464},
        {ZE_INTERPOLATION_EASEINOUTSIN, 500, 0.5},     {ZE_INTERPOLATION_EASEINOUTSIN, 1000, 1.0},
    };
    for (const auto& c : cases)
    {
        zeParamInterpolation it;
        it.SetInterpolation(c.function, "1000", "");
        // Running from 20 to 120 instead of from 0 also catches a lost start offset: a fraction of
        // 0.1464 shows as 34.64 and is scaled back below.
        double shown = Run(it, 20.0, 120.0, {c.at})[0];
        EXPECT_NEAR((shown - 20.0) / 100.0, c.fraction, 0.00005) << c.function << " at " << c.at;
    }
}

// A target that changes midway starts a new transition of full length from the value last shown,
// so there is no jump.
TEST_F(SteppedClock, NewTargetRestartsFromTheLastOutput)
{
    zeParamInterpolation it;
    it.SetInterpolation(ZE_INTERPOLATION_LINEAR, "1000", "");
    EXPECT_DOUBLE_EQ(Run(it, 0.0, 100.0, {500})[0], 50.0);
    zeData back;
    back.SetDouble(0.0);
    // This call only registers the new target, so it still shows 50. Half the duration later the
    // value is 25, and after the full 1000 ms it is 0.
    EXPECT_DOUBLE_EQ(it.InterpolateData(back).Double(), 50.0);
    Step(500);
    EXPECT_DOUBLE_EQ(it.InterpolateData(back).Double(), 25.0);
    Step(500);
    EXPECT_DOUBLE_EQ(it.InterpolateData(back).Double(), 0.0);
}

// A change is recognised by the datum's text, not by its number. A function whose variable moves
// keeps the text "v", so its current value passes straight through.
TEST_F(SteppedClock, SameTextDoesNotRestart)
{
    zeParserFunction f;
    ASSERT_TRUE(f.Init("v", nullptr));
    // Sets v to 10; later evaluations without an argument reuse the last value given.
    f.Eval(10.0);
    zeData moving;
    moving.SetFun(&f);

    zeParamInterpolation it;
    it.SetInterpolation(ZE_INTERPOLATION_LINEAR, "1000", "");
    it.InterpolateData(moving); // primed at 10
    Step(100);
    f.Eval(20.0); // the function's value moves, its text stays
    // Had the new number counted as a change, a transition would begin here and still show 10.
    EXPECT_DOUBLE_EQ(it.InterpolateData(moving).Double(), 20.0);
    Step(100);
    f.Eval(30.0);
    EXPECT_DOUBLE_EQ(it.InterpolateData(moving).Double(), 30.0);
}

// With a zero or negative duration the target shows at time 0, with no division by the duration to
// go wrong.
TEST_F(SteppedClock, NegativeDurationAndNoneFunction)
{
    zeParamInterpolation negative;
    negative.SetInterpolation(ZE_INTERPOLATION_LINEAR, "-5", "");
    EXPECT_EQ(negative.GetDuration(), -5);
    EXPECT_DOUBLE_EQ(Run(negative, 0.0, 100.0, {0})[0], 100.0);

    zeParamInterpolation zero;
    zero.SetInterpolation(ZE_INTERPOLATION_LINEAR, "0", "");
    EXPECT_DOUBLE_EQ(Run(zero, 0.0, 100.0, {0, 1})[0], 100.0);

    zeParamInterpolation none;
    none.SetInterpolation(ZE_INTERPOLATION_NONE, "1000", "");
    zeData d(3);
    // Compares addresses: without a function the caller gets its own datum back, not an equal one.
    EXPECT_EQ(&none.InterpolateData(d), &d);
}

// The same behaviour seen through a parameter, whose definition supplies the function and
// duration.
TEST_F(SteppedClock, ParameterInterpolatesItsValues)
{
    zeParamDefinition def("level", "NUM", "", "", "linear", "1000", "");
    zeParam param(def);
    zeValue v0("0", "NUM"), v1("100", "NUM");
    param.AddValue(v0);
    param.AddValue(v1);
    param.FirstValue();
    // Primes the transition with the first value; it has to be read before the index changes.
    EXPECT_DOUBLE_EQ(param.GetData().Double(), 0.0);
    param.SetIndexValue(1);
    // Starts the transition at the current time. Without this read, the one after the 250 ms step
    // would be the first to see the new value and would show 0, not 25.
    EXPECT_DOUBLE_EQ(param.GetData().Double(), 0.0);
    Step(250);
    EXPECT_DOUBLE_EQ(param.GetData().Double(), 25.0);
    Step(750);
    EXPECT_DOUBLE_EQ(param.GetData().Double(), 100.0);
}

// A COLOR definition leaves interpolation off even when it is given a function and a duration.
TEST_F(SteppedClock, ColorNeverInterpolates)
{
    zeParamDefinition def("color", "COLOR", "", "", "linear", "1000", "");
    EXPECT_FALSE(def.GetInterpolation().IsOn());
    zeParam param(def);
    zeValue red("1.0", "FLOAT", "0", "FLOAT", "0", "FLOAT", "1", "FLOAT");
    zeValue blue("0", "FLOAT", "0", "FLOAT", "1.0", "FLOAT", "1", "FLOAT");
    param.AddValue(red);
    param.AddValue(blue);
    param.FirstValue();
    EXPECT_FLOAT_EQ(param.GetData().Float(), 1.0f);
    param.SetIndexValue(1);
    // The datum returned is the stored one of the new value, so the switch from 1 to 0 is
    // immediate.
    EXPECT_EQ(&param.GetData(), &param.GetValue(1).GetSubValue(0));
    EXPECT_FLOAT_EQ(param.GetData().Float(), 0.0f);
}

// Names are matched case-sensitively, and one that is not recognised gives the none function with
// duration 0, dropping the 500 passed in.
TEST(Interpolation, FunctionTexts)
{
    struct
    {
        const char* text;
        zeParamInterpolationFunction function;
        const char* written;
        long duration;
    } cases[] = {
        {"linear", ZE_INTERPOLATION_LINEAR, "linear", 500},
        {"easein", ZE_INTERPOLATION_EASEIN, "easein", 500},
        {"easeout", ZE_INTERPOLATION_EASEOUT, "easeout", 500},
        {"expression", ZE_INTERPOLATION_EXPRESSION, "expression", 500},
        {"easeinoutcubic", ZE_INTERPOLATION_EASEINOUTCUBIC, "easeinoutcubic", 500},
        {"cubicbezer", ZE_INTERPOLATION_NONE, "none", 0},
        {"none", ZE_INTERPOLATION_NONE, "none", 0},
        {"Linear", ZE_INTERPOLATION_NONE, "none", 0},
    };
    for (const auto& c : cases)
    {
        zeParamInterpolation it;
        it.SetInterpolation(c.text, "500", "");
        // Setting an interpolation switches it on even when the function turns out to be none.
        EXPECT_TRUE(it.IsOn());
        EXPECT_EQ(it.GetFunction(), c.function) << c.text;
        EXPECT_EQ(Str(it.GetFunctionToText()), c.written);
        EXPECT_EQ(it.GetDuration(), c.duration) << c.text;
    }
    EXPECT_EQ(Str(zeParamInterpolation::FunctionToText(ZE_INTERPOLATION_CUBICBEZIER)),
              "cubicbezer");
    // 13 has no name, and the conversion must cope with it.
    EXPECT_EQ(
        Str(zeParamInterpolation::FunctionToText(static_cast<zeParamInterpolationFunction>(13))),
        "");
}

// Duration texts are evaluated as expressions and cut toward zero: "2*100" gives 200, "99.9" gives
// 99 and "-7.5" gives -7.
TEST(Interpolation, DurationsAndFunctionChanges)
{
    struct
    {
        const char* text;
        long ms;
    } durations[] = {{"250", 250}, {"99.9", 99}, {"2*100", 200}, {"-7.5", -7}, {"1+", 0}};
    for (const auto& d : durations)
    {
        zeParamInterpolation it;
        // A starting value other than any expected result shows that the text replaces it; the
        // broken "1+" must give 0, not leave 33.
        it.SetDuration(33);
        it.SetInterpolation(ZE_INTERPOLATION_LINEAR, d.text, "");
        EXPECT_EQ(it.GetDuration(), d.ms) << d.text;
    }
    zeParamInterpolation keep;
    keep.SetDuration(300);
    keep.SetInterpolation(ZE_INTERPOLATION_EASEIN, "", "");
    EXPECT_EQ(keep.GetDuration(), 300);
    // Changing just the function keeps the 300 ms, except that switching to none clears the
    // duration as well.
    keep.SetInterpolationFunction("linear");
    EXPECT_EQ(keep.GetFunction(), ZE_INTERPOLATION_LINEAR);
    EXPECT_EQ(keep.GetDuration(), 300);
    keep.SetInterpolationFunction("none");
    EXPECT_EQ(keep.GetDuration(), 0);
}

// The output uses single quotes and writes numbers and the on flag as quoted text, so the whole
// string is compared.
TEST(Interpolation, JSONAndCopies)
{
    zeParamInterpolation it;
    EXPECT_FALSE(it.IsOn());
    EXPECT_EQ(Str(it.ToJSON()), "{'interpolation': 'none','duration': '0','on': '0'}");
    it.SetInterpolation(ZE_INTERPOLATION_EASEINOUTSIN, "750", "");
    EXPECT_EQ(Str(it.ToJSON()), "{'interpolation': 'easeinoutsin','duration': '750','on': '1'}");
    zeParamInterpolation copy(it);
    EXPECT_EQ(Str(copy.ToJSON()), Str(it.ToJSON()));

    zeParamInterpolation activated;
    // Activate switches the flag on without a function or duration being set.
    activated.Activate();
    EXPECT_TRUE(activated.IsOn());
}

// The coefficients come from control points 0.42 and 0.58: c = 3 * 0.42 = 1.26, b = 3 * (0.58 -
// 0.42) - c = -0.78, a = 1 - b - c = 0.52.
TEST(Interpolation, BezierHelpers)
{
    EXPECT_DOUBLE_EQ(zeParamInterpolation::cubic_bezier(0.0, 0.42, 0.0, 0.58, 1.0), 0.0);
    EXPECT_NEAR(zeParamInterpolation::cubic_bezier(1.0, 0.42, 0.0, 0.58, 1.0), 1.0, 1e-9);
    // 0.5 * (1.26 + 0.5 * (-0.78 + 0.5 * 0.52)) = 0.5 * 1.0 = 0.5.
    EXPECT_DOUBLE_EQ(zeParamInterpolation::bezier_x(0.5, 0.52, -0.78, 1.26), 0.5);
    // At 0 the terms with a and b vanish, leaving the slope c.
    EXPECT_DOUBLE_EQ(zeParamInterpolation::bezier_x_der(0.0, 0.52, -0.78, 1.26), 1.26);
}

// While switched off, InterpolateValue returns the very object passed in.
TEST(Interpolation, ValueForm)
{
    zeParamInterpolation it;
    zeValue given("7", "INT");
    EXPECT_EQ(&it.InterpolateValue(given), &given);
    it.SetInterpolation(ZE_INTERPOLATION_LINEAR, "100", "");
    it.StartInterpolation(zeValue("1", "INT"), zeValue("2", "INT"));
    // Read just after the start, so it shows the start value 1, not the 7 passed in.
    EXPECT_EQ(it.InterpolateValue(given)[0].Int(), 1);
}
