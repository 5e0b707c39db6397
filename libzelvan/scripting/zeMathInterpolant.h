// The two built-in math functions: interpolants that join a start point
// (x0, y0) with slope d0 to an end point (x1, y1) with slope d1.
//
// Both have one variable, x, and the parameters, in SetParameters order,
//   _x0, _y0, _d0, _x1, _y1, _d1           (cubic)
//   _x0, _y0, _d0, _x1, _y1, _d1, _gamma   (taut; gamma shapes the curve).
// Their coefficients are recomputed by every SetParameters; before the first
// one they are 0 and the interpolant evaluates to 0 everywhere. A segment of
// zero width (x0 equal to x1) evaluates to y0 everywhere, with derivatives 0.
// A negative derivative order gives 0.
//
// x and _x0 are read through zeMathVariable::GetValue, so an x bound to a
// parameter or inlet of the owner takes its bound value.
#ifndef ZE_SCRIPTING_ZEMATHINTERPOLANT_H
#define ZE_SCRIPTING_ZEMATHINTERPOLANT_H

#include "scripting/zeMathFunction.h"

// The cubic Hermite interpolant a0 + a1 dx + a2 dx^2 + a3 dx^3, dx = x - x0.
class zeCubicInterpolant : public zeMathFunction
{
public:
    static constexpr const char* FunctionName = "CubicInterpolant(x)";

    zeCubicInterpolant();
    ~zeCubicInterpolant() override;

    using zeMathFunction::Init;
    // False unless the text is exactly FunctionName; otherwise initialises
    // without owner and sets the parameters (0, 0, 0, 1, 1, 1).
    bool Init(const zeText0& expression);

    void OnParamUpdate() override;
    double OnFuncEval() override;
    // Order 0 the value, 1 to 3 the derivatives; any other order 0.
    double OnDerivEval(int order) override;
    void BuildParamList() override;
    void BuildVarList() override;

    double a0, a1, a2, a3;
};

// The taut interpolant c0 + c1 t + c2 Phi1(t) + c3 Phi2(1 - t), t = (x - x0)/h.
class zeTautInterpolant : public zeMathFunction
{
public:
    static constexpr const char* FunctionName = "TautInterpolant(x)";

    zeTautInterpolant();
    ~zeTautInterpolant() override;

    using zeMathFunction::Init;
    // False unless the text is exactly FunctionName; otherwise initialises
    // without owner and sets the parameters (0, 0, 0, 1, 1, 1, 1.5).
    bool Init(const zeText0& expression);

    void OnParamUpdate() override;
    double OnFuncEval() override;
    // Order 0 the value, 1 the slope; any other order 0.
    double OnDerivEval(int order) override;
    void BuildParamList() override;
    void BuildVarList() override;

    // The basis functions: Phi(u) = alpha u^3 + (1 - alpha) max(w, 0)^3 with
    // w = k (u - beta), and its derivative; 1 uses (alpha1, beta1, k1), 2 uses
    // (alpha2, beta2, k2).
    double PhiFunc1(double u) const;
    double DPhiFunc1(double u) const;
    double PhiFunc2(double u) const;
    double DPhiFunc2(double u) const;

    double c0, c1, c2, c3, h, alpha1, z, beta1, invh, k1, alpha2, beta2, k2;
};

#endif
