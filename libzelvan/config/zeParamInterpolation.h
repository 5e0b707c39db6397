// The smoothing of a parameter's numeric datum between successive values.
//
// While the interpolation is on and its function is not none, every datum a
// parameter delivers passes through InterpolateData: a datum whose text
// differs from the last target starts a transition from the number shown last
// to the new number, over the duration in milliseconds, along the function's
// curve. The transition is timed by a relative timer on the process-wide
// timer (so the stepped clock drives it during offline rendering).
#ifndef ZE_CONFIG_ZEPARAMINTERPOLATION_H
#define ZE_CONFIG_ZEPARAMINTERPOLATION_H

#include <cstdint>

#include "config/zeData.h"
#include "config/zeValue.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"

enum zeParamInterpolationFunction : int32_t
{
    ZE_INTERPOLATION_NONE = 0,
    ZE_INTERPOLATION_LINEAR = 1,
    ZE_INTERPOLATION_EASE = 2,
    ZE_INTERPOLATION_EASEIN = 3,
    ZE_INTERPOLATION_EASEOUT = 4,
    ZE_INTERPOLATION_EASEINOUT = 5,
    ZE_INTERPOLATION_STEPSTART = 6,
    ZE_INTERPOLATION_STEPEND = 7,
    ZE_INTERPOLATION_CUBICBEZIER = 8,
    ZE_INTERPOLATION_EXPRESSION = 9,
    ZE_INTERPOLATION_EASEINOUTQUAD = 10,
    ZE_INTERPOLATION_EASEINOUTSIN = 11,
    ZE_INTERPOLATION_EASEINOUTCUBIC = 12
};

class zeParamInterpolation
{
public:
    zeParamInterpolation();
    zeParamInterpolation(const zeParamInterpolation& other);
    // Copies the on flag, the start, end and current data, the timer, the
    // duration and the function.
    zeParamInterpolation& operator=(const zeParamInterpolation& other);
    virtual ~zeParamInterpolation();

    void SetDuration(long duration) { m_Duration = static_cast<int32_t>(duration); }
    long GetDuration() const { return m_Duration; }

    // The duration text (when not empty) is evaluated as a math expression
    // and truncated; the function is set and the interpolation switched on.
    void SetInterpolation(zeParamInterpolationFunction function, const zeText0& duration,
                          const zeText0& expression);
    // A function text that names no readable function gives none with the
    // duration "0".
    void SetInterpolation(const zeText0& function, const zeText0& duration,
                          const zeText0& expression);
    // Changes only the function (none also resets the duration to 0).
    void SetInterpolationFunction(const zeText0& function);
    zeParamInterpolationFunction GetFunction() const { return m_Function; }
    zeText0 GetFunctionToText() const { return FunctionToText(m_Function); }
    // "" for numbers outside 0..12.
    static zeText0 FunctionToText(zeParamInterpolationFunction function);
    // The function that SetInterpolation reads from a text; none for texts it
    // does not read.
    static zeParamInterpolationFunction FunctionFromText(const zeText0& text);

    bool IsOn() const { return m_bOn; }
    void Activate() { m_bOn = true; }
    const zeTimer& GetTimer() const { return m_Timer; }

    void StartInterpolation(const zeData& from, const zeData& to);
    void StartInterpolation(const zeValue& from, const zeValue& to);
    void StopInterpolation();

    // The live datum: the datum itself when the function is none, else the
    // interpolation's current datum.
    zeData& InterpolateData(zeData& datum);
    // The current value when the function is not none, else the value.
    zeValue& InterpolateValue(zeValue& value);

    // The cubic Bezier timing curve from (0, 0) to (1, 1).
    static double bezier_x(double t, double a, double b, double c);
    static double bezier_y(double t, double a, double b, double c);
    static double bezier_x_der(double t, double a, double b, double c);
    static double find_x_for(double x, double a, double b, double c);
    static double cubic_bezier(double x, double p1x, double p1y, double p2x, double p2y);

    zeText0& ToJSON();

    const zeData& GetStartData() const { return m_Start; }
    const zeData& GetEndData() const { return m_End; }
    const zeData& GetCurrentData() const { return m_Current; }

protected:
    bool m_bOn;
    zeTimer m_Timer;
    int32_t m_Duration;
    zeParamInterpolationFunction m_Function;
    zeData m_Start;
    zeData m_End;
    zeData m_Current;
    zeValue m_StartValue;
    zeValue m_EndValue;
    zeValue m_CurrentValue;
    zeText0 m_JSON;
};

#endif
