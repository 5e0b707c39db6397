/*
 * Moves a number from one datum to the next along a timed curve. SetInterpolation chooses the
 * function and duration; after that each InterpolateData call compares the incoming datum with the
 * last target, restarts the transition if it changed, and works out the number for the time
 * elapsed. The result is written into m_Current, which is both what the caller gets and where the
 * next transition starts. Calls therefore depend on those before them, and an instance can follow
 * only one stream of data.
 */
#include "config/zeParamInterpolation.h"

#include <iostream>

#include "config/zeMathExpression.h"
#include "math/zeMath.h"

namespace
{

// Positions are the zeParamInterpolationFunction numbers, so the order has to follow the enum.
const char* const kFunctionTexts[] = {
    "none",          "linear",       "ease",          "easein",     "easeout",
    "easeinout",     "stepstart",    "stepend",       "cubicbezer", "expression",
    "easeinoutquad", "easeinoutsin", "easeinoutcubic"};
const int kFunctionCount = static_cast<int>(sizeof(kFunctionTexts) / sizeof(kFunctionTexts[0]));

// A duration in milliseconds from a number, truncated toward zero.
int32_t DurationFrom(double v)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    // Converting a double outside the int32_t range would be undefined. The bounds lie one past
    // the limits because truncation brings 2147483647.9 back to 2147483647.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

} // namespace

zeParamInterpolation::zeParamInterpolation()
    : m_bOn(false), m_Duration(0), m_Function(ZE_INTERPOLATION_NONE)
{
}

zeParamInterpolation::zeParamInterpolation(const zeParamInterpolation& other)
    : zeParamInterpolation()
{
    *this = other;
}

zeParamInterpolation& zeParamInterpolation::operator=(const zeParamInterpolation& other)
{
    m_bOn = other.m_bOn;
    m_Start = other.m_Start;
    m_End = other.m_End;
    m_Current = other.m_Current;
    m_Timer = other.m_Timer;
    m_Duration = other.m_Duration;
    m_Function = other.m_Function;
    return *this;
}

zeParamInterpolation::~zeParamInterpolation() {}

zeText0 zeParamInterpolation::FunctionToText(zeParamInterpolationFunction function)
{
    int f = static_cast<int>(function);
    if (f >= 0 && f < kFunctionCount)
        return zeText0(kFunctionTexts[f]);
    return zeText0();
}

zeParamInterpolationFunction zeParamInterpolation::FunctionFromText(const zeText0& text)
{
    // Starts at 1 because "none" ends in the same result as no match.
    for (int f = 1; f < kFunctionCount; f++)
        if (f != ZE_INTERPOLATION_CUBICBEZIER && text == kFunctionTexts[f])
            return static_cast<zeParamInterpolationFunction>(f);
    return ZE_INTERPOLATION_NONE;
}

void zeParamInterpolation::SetInterpolation(zeParamInterpolationFunction function,
                                            const zeText0& duration, const zeText0& expression)
{
    if (expression.Length() > 0)
        std::cout << "p_fun_expression: " << static_cast<const char*>(expression) << std::endl;
    // An empty text keeps the duration set earlier.
    if (duration.Length() > 0)
    {
        zeParserFunction parsed;
        parsed.Init(duration, nullptr);
        m_Duration = DurationFrom(parsed.Eval());
    }
    m_Function = function;
    m_bOn = true;
}

void zeParamInterpolation::SetInterpolation(const zeText0& function, const zeText0& duration,
                                            const zeText0& expression)
{
    zeParamInterpolationFunction f = FunctionFromText(function);
    // Passes "0" and not an empty text, which would leave the old duration in place.
    if (f == ZE_INTERPOLATION_NONE)
        SetInterpolation(ZE_INTERPOLATION_NONE, zeText0("0"), expression);
    else
        SetInterpolation(f, duration, expression);
}

void zeParamInterpolation::SetInterpolationFunction(const zeText0& function)
{
    SetInterpolation(function, IntToStr(static_cast<int>(m_Duration)), zeText0());
}

void zeParamInterpolation::StartInterpolation(const zeData& from, const zeData& to)
{
    // from may be the current datum itself: keep a copy before anything moves.
    zeData start(from);
    m_Start = start;
    m_End = to;
    m_Start.Eval();
    m_End.Eval();
    m_Current = start;
    m_Timer.Start();
}

void zeParamInterpolation::StartInterpolation(const zeValue& from, const zeValue& to)
{
    zeValue start(from);
    m_StartValue = start;
    m_EndValue = to;
    m_CurrentValue = start;
    m_Timer.Start();
}

void zeParamInterpolation::StopInterpolation()
{
    m_Timer.Stop();
}

zeData& zeParamInterpolation::InterpolateData(zeData& datum)
{
    if (m_Function == ZE_INTERPOLATION_NONE)
        return datum;

    // The first datum becomes both start and end, so it is shown at once instead of moving in from
    // an unset start.
    if (!m_Start.IsValid() || !m_End.IsValid())
    {
        StopInterpolation();
        StartInterpolation(datum, datum);
        return m_Current;
    }

    // Texts are compared, not numbers, so a different text with an equal number also restarts the
    // timer.
    if (datum.ToText() != m_End.ToText())
    {
        // A new target: the transition starts from what was shown last.
        StopInterpolation();
        // Halfway from 10 to 20 the current number is 15, so a new target of 0 runs from 15 to 0
        // over the full duration.
        StartInterpolation(m_Current, datum);
    }

    double s = m_Start.Eval();
    double e = m_End.Eval();
    double delta = e - s;
    double t = static_cast<double>(m_Timer.Duration());
    double d = static_cast<double>(m_Duration);

    // The end number stands whenever no formula below replaces it, as it does once the duration
    // has passed.
    double r = e;
    // With no duration and no time elapsed the curve has no point to give:
    // the transition is over at once.
    if (d > 0.0 && t <= d)
    {
        switch (m_Function)
        {
            case ZE_INTERPOLATION_LINEAR:
                // From 10 to 20 over 1000 ms, t = 250 gives 10 * 250 / 1000 + 10 = 12.5.
                r = delta * t / d + s;
                break;
            case ZE_INTERPOLATION_EASEINOUTQUAD:
                r = cubic_bezier(t / d, 0.42, 0.0, 0.58, 1.0) * delta + s;
                break;
            case ZE_INTERPOLATION_EASEINOUTSIN:
                // The cosine falls from 1 to -1 over the duration, so the result is s at t = 0 and
                // s + delta, the end number, at t = d.
                r = (-delta / 2.0) * (zeMath<double>::Cos(zeMath<double>::PI * t / d) - 1.0) + s;
                break;
            case ZE_INTERPOLATION_EXPRESSION:
                break;
            default:
                // No formula: the number jumps to the new value.
                std::cout << "zeParamInterpolation::InterpolateData > nterpolation function "
                             "doesn't exists for "
                          << static_cast<int>(m_Function) << std::endl;
                break;
        }
    }
    m_Current.SetDouble(r);
    return m_Current;
}

zeValue& zeParamInterpolation::InterpolateValue(zeValue& value)
{
    return m_Function != ZE_INTERPOLATION_NONE ? m_CurrentValue : value;
}

// The cubic a*t^3 + b*t^2 + c*t in nested form; there is no constant term because the curve starts
// at 0.
double zeParamInterpolation::bezier_x(double t, double a, double b, double c)
{
    return ((a * t + b) * t + c) * t;
}

double zeParamInterpolation::bezier_y(double t, double a, double b, double c)
{
    return ((a * t + b) * t + c) * t;
}

double zeParamInterpolation::bezier_x_der(double t, double a, double b, double c)
{
    return 3.0 * a * t * t + 2.0 * b * t + c;
}

// Solves bezier_x(t) = x by Newton's method from t = x, stopping within 0.001 or after five steps.
// The slope must not be 0, since it divides; for the control points used by easeinoutquad it never
// drops below 0.87. With them, x = 0.25 gives t of about 0.225 after one step.
double zeParamInterpolation::find_x_for(double x, double a, double b, double c)
{
    double t = x;
    for (int i = 0; i < 5; i++)
    {
        double z = bezier_x(t, a, b, c) - x;
        if (z < 0.001 && z > -0.001)
            break;
        t = t - z / bezier_x_der(t, a, b, c);
    }
    return t;
}

// Turns the control points into polynomial coefficients. Each set a, b, c sums to 1, which makes
// the curve end at (1, 1). For easeinoutquad x = 0.25 gives about 0.129, a slow start.
double zeParamInterpolation::cubic_bezier(double x, double p1x, double p1y, double p2x, double p2y)
{
    double cx = 3.0 * p1x;
    double bx = 3.0 * (p2x - p1x) - cx;
    double ax = 1.0 - cx - bx;
    double t = find_x_for(x, ax, bx, cx);
    double cy = 3.0 * p1y;
    double by = 3.0 * (p2y - p1y) - cy;
    double ay = 1.0 - cy - by;
    return bezier_y(t, ay, by, cy);
}

zeText0& zeParamInterpolation::ToJSON()
{
    m_JSON = zeText0("{") + "'interpolation': '" + GetFunctionToText() + "'" + "," +
             "'duration': '" + IntToStr(static_cast<int>(m_Duration)) + "'" + "," + "'on': '" +
             (m_bOn ? "1" : "0") + "'" + "}";
    return m_JSON;
}
