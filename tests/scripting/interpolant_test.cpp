// The built-in interpolants: values and slopes at a few points, the state
// before parameters are given, and the factory's exact names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scripting/zeMathInterpolant.h"
#include "scripting/zeMathManager.h"

TEST(Interpolant, ValuesAndSlopes)
{
    struct Case
    {
        const char* what;
        bool taut;
        double p[7];
        double x;
        double value;
        double slope;
    } cases[] = {
        // Cubic (0,0,0)-(1,1,1): 2x^2 - x^3.
        {"cubic start", false, {0, 0, 0, 1, 1, 1}, 0.0, 0.0, 0.0},
        {"cubic middle", false, {0, 0, 0, 1, 1, 1}, 0.5, 0.375, 1.25},
        {"cubic end", false, {0, 0, 0, 1, 1, 1}, 1.0, 1.0, 1.0},
        // Shifted and scaled segment: end points and slopes are met.
        {"cubic wide start", false, {2, 1, -1, 6, 3, 2}, 2.0, 1.0, -1.0},
        {"cubic wide end", false, {2, 1, -1, 6, 3, 2}, 6.0, 3.0, 2.0},
        // Taut with end slopes of a straight line: the line itself.
        {"taut line", true, {0, 0, 1, 1, 1, 1, 1.5}, 0.3, 0.3, 1.0},
        // Taut (0,0,0)-(1,1,3): x^3, like the cubic with those slopes.
        {"taut cube", true, {0, 0, 0, 1, 1, 3, 1.5}, 0.5, 0.125, 0.75},
        {"taut cube end", true, {0, 0, 0, 1, 1, 3, 1.5}, 1.0, 1.0, 3.0},
        // A general taut segment meets both end values.
        {"taut start", true, {1, 2, 0, 3, -1, 0, 1.0}, 1.0, 2.0, NAN},
        {"taut end", true, {1, 2, 0, 3, -1, 0, 1.0}, 3.0, -1.0, NAN},
        // A segment of no width: the start value, flat.
        {"cubic no width", false, {1, 4, 2, 1, 5, 2}, 7.0, 4.0, 0.0},
        {"taut no width", true, {1, 4, 2, 1, 5, 2, 1.5}, 7.0, 4.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<zeMathFunction> f;
        if (c.taut)
        {
            f.reset(new zeTautInterpolant());
            f->Init(zeText0("TautInterpolant(x)"), nullptr);
            f->SetParameters(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6]);
        }
        else
        {
            f.reset(new zeCubicInterpolant());
            f->Init(zeText0("CubicInterpolant(x)"), nullptr);
            f->SetParameters(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        }
        EXPECT_NEAR(f->Eval(c.x), c.value, 1e-9);
        EXPECT_NEAR(f->DEval(0, c.x), c.value, 1e-9);
        if (!std::isnan(c.slope))
        {
            EXPECT_NEAR(f->DEval(1, c.x), c.slope, 1e-6);
        }
        EXPECT_EQ(f->LastEval(), 0.0); // interpolants store no result
    }
}

TEST(Interpolant, HigherOrdersAndLists)
{
    zeCubicInterpolant cubic;
    ASSERT_TRUE(cubic.Init(zeText0("CubicInterpolant(x)"))); // (0,0,0)-(1,1,1)
    EXPECT_DOUBLE_EQ(cubic.DEval(2, 0.5), 1.0);              // 4 - 6x
    EXPECT_DOUBLE_EQ(cubic.DEval(3, 0.5), -6.0);
    EXPECT_DOUBLE_EQ(cubic.DEval(4, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(cubic.DEval(-1, 0.5), 0.0);
    ASSERT_EQ(cubic.GetParameterCount(), 6);
    ASSERT_EQ(cubic.GetVariableCount(), 1);
    EXPECT_STREQ(cubic.GetParameterName(3), "_x1");
    EXPECT_STREQ(cubic.GetVariableName(0), "x");
    EXPECT_STREQ(cubic.GetVariableName(1), "");
    EXPECT_DOUBLE_EQ(cubic.GetParameterValue(5), 1.0);
    EXPECT_DOUBLE_EQ(cubic.GetParameterValue(6), 0.0);

    zeTautInterpolant taut;
    ASSERT_TRUE(taut.Init(zeText0("TautInterpolant(x)"))); // gamma 1.5
    EXPECT_STREQ(taut.GetParameterName(6), "_gamma");
    EXPECT_DOUBLE_EQ(taut.GetParameterValue(6), 1.5);
    EXPECT_DOUBLE_EQ(taut.DEval(2, 0.5), 0.0);
    EXPECT_NEAR(taut.Eval(0.0), 0.0, 1e-12);
    EXPECT_NEAR(taut.Eval(1.0), 1.0, 1e-12);

    // Fewer values than parameters leave the others as they are.
    cubic.SetParameters(0, 0, 0, 1, 2); // _d1 stays 1
    EXPECT_DOUBLE_EQ(cubic.GetParameterValue(5), 1.0);
    EXPECT_NEAR(cubic.Eval(1.0), 2.0, 1e-12);

    // Only the exact name initialises.
    zeCubicInterpolant other;
    EXPECT_FALSE(other.Init(zeText0("cubicinterpolant(x)")));
    EXPECT_EQ(other.GetParameterCount(), 0);
}

TEST(Interpolant, FactoryAndManagerZeroUntilParameters)
{
    const char* none[] = {"cubicinterpolant(x)", "CubicInterpolant(t)", "CubicInterpolant(x) ",
                          "TautInterpolant", ""};
    for (const char* name : none)
        EXPECT_EQ(BuiltInMathFunctionFactory(zeText0(name)), nullptr) << name;
    std::unique_ptr<zeMathFunction> made(BuiltInMathFunctionFactory(zeText0("TautInterpolant(x)")));
    ASSERT_NE(dynamic_cast<zeTautInterpolant*>(made.get()), nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<zeTautInterpolant*>(made.get())->c2, 0.0);

    zeMathManager manager;
    manager.Init();
    int cubic = manager.AddFunction(zeText0("CubicInterpolant(x)"), 1, nullptr);
    int taut = manager.AddFunction(zeText0("TautInterpolant(x)"), 1, nullptr);
    ASSERT_GE(cubic, 0);
    ASSERT_GE(taut, 0);
    for (double x : {0.0, 0.5, 3.0})
    {
        EXPECT_DOUBLE_EQ(manager.EvalFunction(cubic, x), 0.0);
        EXPECT_DOUBLE_EQ(manager.EvalFunction(taut, x), 0.0);
    }
    // Three values set the first three parameters: (x0, y0, d0) = (0, 2, 0)
    // with the end still at (0, 0, 0) is a segment of no width: y0.
    manager.SetFunctionParam(cubic, 0.0, 2.0, 0.0);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(cubic, 0.5), 2.0);
    manager.GetFunction(cubic)->SetParameters(0, 0, 0, 1, 1, 1);
    EXPECT_DOUBLE_EQ(manager.EvalFunction(cubic, 0.5), 0.375);
}
