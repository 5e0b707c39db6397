/*
 * Evaluates two curves through two given end points with given end slopes, one a plain cubic, the
 * other built from two piecewise cubic basis functions. The work is split: OnParamUpdate turns the
 * parameters into coefficients, and OnFuncEval and OnDerivEval then combine these with the current
 * x. A changed parameter therefore does not reach the coefficients until OnParamUpdate runs.
 */
#include "scripting/zeMathInterpolant.h"

namespace
{

// The first argument unless the second is strictly smaller (larger): a
// first argument that is not a number is kept by Min and replaced by Max.
double Min(double a, double b)
{
    return b < a ? b : a;
}

double Max(double a, double b)
{
    return b > a ? b : a;
}

// With beta between 0 and 1 and k = 1 / (1 - beta), w is negative at u = 0 and 1 at u = 1, so
// Phi(0) = 0 and Phi(1) = 1 whatever alpha is. The coefficients in OnParamUpdate rest on these two
// values.
double Phi(double u, double alpha, double beta, double k)
{
    double w = Max(k * (u - beta), 0.0);
    return alpha * u * u * u + (1.0 - alpha) * w * w * w;
}

double DPhi(double u, double alpha, double beta, double k)
{
    double w = k * (u - beta);
    double g = w >= 0.0 ? k : 0.0;
    double p = Max(w, 0.0);
    return 3.0 * (alpha * u * u + (1.0 - alpha) * p * p * g);
}

// OnParamUpdate reads the parameters by position, so this order must match its indices; _gamma
// comes last so that the cubic can take the first six.
const char* const kParameterNames[] = {"_x0", "_y0", "_d0", "_x1", "_y1", "_d1", "_gamma"};

} // namespace

// ---- Cubic ----------------------------------------------------------------------

zeCubicInterpolant::zeCubicInterpolant() : a0(0.0), a1(0.0), a2(0.0), a3(0.0) {}

zeCubicInterpolant::~zeCubicInterpolant() {}

bool zeCubicInterpolant::Init(const zeText0& expression)
{
    if (expression != FunctionName)
        return false;
    zeMathFunction::Init(expression, nullptr);
    // Must follow the base call, which rebuilds the lists. AddFunction calls the two-argument Init
    // instead, so functions made there start without these defaults.
    SetParameters(0, 0, 0, 1, 1, 1);
    return true;
}

void zeCubicInterpolant::BuildParamList()
{
    for (int i = 0; i < 6; i++)
        AddVariable(m_Parameters, kParameterNames[i]);
}

void zeCubicInterpolant::BuildVarList()
{
    AddVariable(m_Variables, "x");
}

void zeCubicInterpolant::OnParamUpdate()
{
    double x0 = GetParameterValue(0), y0 = GetParameterValue(1), d0 = GetParameterValue(2);
    double x1 = GetParameterValue(3), y1 = GetParameterValue(4), d1 = GetParameterValue(5);
    double width = x1 - x0;
    a0 = y0;
    if (width == 0.0)
    {
        a1 = a2 = a3 = 0.0;
        return;
    }
    // With the defaults (0, 0, 0, 1, 1, 1), s = 1, a3 = -1, a2 = 2 and a1 = 0, giving 2x^2 - x^3,
    // which is 1 with slope 1 at x = 1.
    double s = (y0 - y1) / (x0 - x1);
    a3 = (d0 + d1 - 2.0 * s) / (width * width);
    a2 = (s - d0) / width - a3 * width;
    a1 = d0;
}

double zeCubicInterpolant::OnFuncEval()
{
    double dx = GetVariableValue(0) - GetParameterValue(0);
    return a0 + dx * (a1 + dx * (a2 + dx * a3));
}

double zeCubicInterpolant::OnDerivEval(int order)
{
    double dx = GetVariableValue(0) - GetParameterValue(0);
    switch (order)
    {
        case 0:
            return OnFuncEval();
        case 1:
            return a1 + dx * (2.0 * a2 + 3.0 * a3 * dx);
        case 2:
            return 2.0 * a2 + 6.0 * a3 * dx;
        case 3:
            return 6.0 * a3;
        default:
            return 0.0;
    }
}

// ---- Taut -----------------------------------------------------------------------

zeTautInterpolant::zeTautInterpolant()
    : c0(0.0), c1(0.0), c2(0.0), c3(0.0), h(0.0), alpha1(0.0), z(0.0), beta1(0.0), invh(0.0),
      k1(0.0), alpha2(0.0), beta2(0.0), k2(0.0)
{
}

zeTautInterpolant::~zeTautInterpolant() {}

bool zeTautInterpolant::Init(const zeText0& expression)
{
    if (expression != FunctionName)
        return false;
    zeMathFunction::Init(expression, nullptr);
    SetParameters(0, 0, 0, 1, 1, 1, 1.5);
    return true;
}

void zeTautInterpolant::BuildParamList()
{
    for (int i = 0; i < 7; i++)
        AddVariable(m_Parameters, kParameterNames[i]);
}

void zeTautInterpolant::BuildVarList()
{
    AddVariable(m_Variables, "x");
}

double zeTautInterpolant::PhiFunc1(double u) const
{
    return Phi(u, alpha1, beta1, k1);
}

double zeTautInterpolant::DPhiFunc1(double u) const
{
    return DPhi(u, alpha1, beta1, k1);
}

double zeTautInterpolant::PhiFunc2(double u) const
{
    return Phi(u, alpha2, beta2, k2);
}

double zeTautInterpolant::DPhiFunc2(double u) const
{
    return DPhi(u, alpha2, beta2, k2);
}

void zeTautInterpolant::OnParamUpdate()
{
    double x0 = GetParameterValue(0), y0 = GetParameterValue(1), d0 = GetParameterValue(2);
    double x1 = GetParameterValue(3), y1 = GetParameterValue(4), d1 = GetParameterValue(5);
    double gamma = GetParameterValue(6);

    h = x1 - x0;
    if (h == 0.0)
    {
        // No segment: the start value everywhere.
        invh = z = 0.0;
        alpha1 = beta1 = k1 = alpha2 = beta2 = k2 = 0.0;
        c1 = c2 = c3 = 0.0;
        c0 = y0;
        return;
    }
    invh = 1.0 / h;
    double dy = y1 - y0;
    double b0 = h * d0 - dy;
    double b1 = h * d1 - dy;
    // Equal end slopes make the divisor 0 and z infinite or not a number; the limits on beta1 and
    // beta2 absorb that.
    z = b1 / (b1 - b0);

    beta1 = 1.0 - gamma * Min(1.0 - z, 1.0 / 3.0);
    // The limit has to be Max's first argument: a beta1 that is not a number then becomes 1e-10,
    // while swapped it would survive into the coefficients. The upper limit keeps 1 - beta1 above
    // 0 for the next division.
    beta1 = Min(0.9999999999, Max(1e-10, beta1));
    k1 = 1.0 / (1.0 - beta1);
    alpha1 = (1.0 - gamma / 3.0) / beta1;

    beta2 = 1.0 - gamma * Min(z, 1.0 / 3.0);
    beta2 = Min(0.9999999999, Max(1e-10, beta2));
    k2 = 1.0 / (1.0 - beta2);
    alpha2 = (1.0 - gamma / 3.0) / beta2;

    double e1 = DPhiFunc1(1.0) - 1.0;
    double e2 = 1.0 - DPhiFunc2(1.0);
    double m = e1 * e2;
    // Solves the end conditions: c0 + c3 = y0, c0 + c1 + c2 = y1, and slopes in t of h * d0 at t =
    // 0 and h * d1 at t = 1. The test avoids a zero divisor.
    c3 = m == -1.0 ? 0.0 : (e1 * b0 + b1) / (m + 1.0);
    c2 = c3 * e2 - b0;
    c1 = c3 + dy - c2;
    c0 = y0 - c3;
}

double zeTautInterpolant::OnFuncEval()
{
    double t = invh * (GetVariableValue(0) - GetParameterValue(0));
    return c0 + c1 * t + c2 * PhiFunc1(t) + c3 * PhiFunc2(1.0 - t);
}

double zeTautInterpolant::OnDerivEval(int order)
{
    double t = invh * (GetVariableValue(0) - GetParameterValue(0));
    switch (order)
    {
        case 0:
            return OnFuncEval();
        case 1:
            // The minus sign comes from the inner 1 - t, and invh converts a slope in t into a
            // slope in x.
            return (c1 + c2 * DPhiFunc1(t) - c3 * DPhiFunc2(1.0 - t)) * invh;
        default:
            return 0.0;
    }
}
