// Motion values evaluated at a few beat angles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/zeParam.h"
#include "foundation/zeTempo.h"
#include "math/zeMotion.h"

namespace
{

const double Pi = 3.14159265358979323846;

struct Term
{
    const char* kind;
    double A;
    double w;
    double phaseDegrees;
};

// A parameter whose current value is the base offset followed by the terms.
zeParam Motion(double base, std::vector<Term> terms)
{
    zeParamDefinition definition("motion", ZE_PARAM_VECTOR);
    zeParam param(definition);
    zeValue value(zeText0(FloatToStr(base)), zeText0("FLOAT"));
    for (const Term& t : terms)
    {
        value.AddSubValue(zeText0(t.kind), zeText0("CHAR"));
        value.AddSubValue(FloatToStr(t.A), zeText0("FLOAT"));
        value.AddSubValue(FloatToStr(t.w), zeText0("FLOAT"));
        value.AddSubValue(FloatToStr(t.phaseDegrees), zeText0("FLOAT"));
    }
    param.AddValue(value);
    return param;
}

} // namespace

TEST(Motion, BaseOffsetAlone)
{
    zeMotion motion;
    zeParam param = Motion(2.5, {});
    for (double t : {0.0, 1.0, -7.0})
    {
        EXPECT_FLOAT_EQ(motion.movx(param, t), 2.5f);
        EXPECT_FLOAT_EQ(motion.movy(param, t), 2.5f);
        EXPECT_FLOAT_EQ(motion.movz(param, t), 2.5f);
    }
    zeParam nothing;
    EXPECT_EQ(motion.movx(nothing, 1.0), 0.0f);
}

TEST(Motion, TermsByKindAndAxis)
{
    zeMotion motion;
    const double t = Pi / 2;
    struct Case
    {
        std::vector<Term> terms;
        double x, y, z;
    };
    const Case cases[] = {
        // An ellipse term: cos on x and sin on y for even terms, swapped for odd.
        {{{"E", 1, 1, 0}}, 0, 1, 1},
        {{{"e", 1, 1, 0}}, 0, 1, 1},
        {{{"Q", 1, 1, 0}, {"E", 1, 1, 0}}, 1, 0, 1},
        {{{"7", 5, 1, 0}}, 0, 0, 0},
        // Sawtooth on y only, pulse adds nothing.
        {{{"G", 2, 1, 0}}, 0, 0.5, 0},
        {{{"P", 2, 1, 0}}, 0, 0, 0},
        // A square path at 90 degrees is in its second sector.
        {{{"C", 1, 1, 0}}, 0, 1, 1},
        // Line, spiral, and a phase of 90 degrees bringing the ellipse to 0.
        {{{"L", 2, 1, 0}}, 2, 2, 2},
        {{{"F", 1, 1, 0}}, 1 + Pi / 2, 1 + Pi / 2, 1 + Pi / 2},
        {{{"E", 1, 1, 90}}, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.terms.front().kind);
        zeParam param = Motion(0.0, c.terms);
        EXPECT_NEAR(motion.movx(param, t), c.x, 1e-5);
        EXPECT_NEAR(motion.movy(param, t), c.y, 1e-5);
        EXPECT_NEAR(motion.movz(param, t), c.z, 1e-5);
    }
}

TEST(Motion, TermFunctions)
{
    zeMotion m;
    // Square path: at theta 0 the x side, at 90 degrees the y side.
    EXPECT_DOUBLE_EQ(m.movCub('x', 0, 0.0, 1, 1, 0), 1.0);
    EXPECT_NEAR(m.movCub('y', 0, 0.0, 1, 1, 0), 0.0, 1e-12);
    EXPECT_NEAR(m.movCub('X', 0, Pi / 2, 1, 1, 0), 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(m.movCub('y', 0, Pi / 2, 1, 1, 0), 1.0);
    // Negative angles use the first sector, the sawtooth goes negative.
    EXPECT_DOUBLE_EQ(m.movCub('x', 0, -Pi / 2, 1, 1, 0), 1.0);
    double saw = m.movGan('y', 0, -Pi / 2, 1, 1, 0);
    EXPECT_LE(saw, 0.0);
    EXPECT_GT(saw, -1.0);
    EXPECT_DOUBLE_EQ(m.movGan('y', 0, Pi, 1, 1, 0), 0.5);
    // Negative odd term numbers and unknown axes contribute nothing.
    EXPECT_EQ(m.movEsf('x', -1, 1.0, 1, 1, 0), 0.0);
    EXPECT_EQ(m.movBuc('w', 0, 1.0, 1, 1, 0), 0.0);
    EXPECT_NEAR(m.movBuc('x', 0, Pi / 2, 1, 1, 0), 0.0, 1e-12);
    EXPECT_NEAR(m.movBuc('y', 0, Pi / 2, 1, 1, 0), 0.0, 1e-12);
    EXPECT_NEAR(m.movSEs('x', 0, Pi, 2, 1, 0), 2.0, 1e-12);
    // Random steps: within [-A, A] near multiples of w degrees, 0 between.
    for (double degrees : {0.0, 90.0, 180.5})
    {
        double r = m.movRan('x', 0, degrees * Pi / 180, 3, 90, 0);
        EXPECT_GE(r, -3.0);
        EXPECT_LE(r, 3.0);
    }
    EXPECT_EQ(m.movRan('x', 0, 45 * Pi / 180, 3, 90, 0), 0.0);
    EXPECT_EQ(m.movRan('x', 0, 1.0, 3, 0, 0), 0.0);
    EXPECT_EQ(m.movPul('y', 0, 1.0, 3, 1, 0), 0.0);
}

TEST(Motion, ByTempo)
{
    zeMotion motion;
    zeParam param = Motion(0.5, {{"E", 1, 1, 0}});
    zeTempo tempo;
    float x = motion.movx(param, tempo);
    EXPECT_FLOAT_EQ(x, motion.movx(param, tempo.m_Angle));
}
