#include "math/zeMotion.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "config/zeParam.h"
#include "foundation/zeTempo.h"

namespace
{

// Single-precision values of pi / 180, 180 / pi and the square root of 1/2.
const double DegToRad = 0.01745329238474369;
const double RadToDeg = 57.295780181884766;
const double Sqrt1_2 = 0.7071067690849304;

// The axis in lower case: 0 for x, 1 for y, 2 for z, -1 for anything else.
int AxisOf(char axis)
{
    switch (axis)
    {
        case 'x':
        case 'X':
            return 0;
        case 'y':
        case 'Y':
            return 1;
        case 'z':
        case 'Z':
            return 2;
        default:
            return -1;
    }
}

// The remainder of n / 2 with the sign of n: 0 even, 1 odd, -1 negative odd.
int Parity(int n)
{
    return n % 2;
}

// The signed whole degrees of an angle in radians, modulo 360 (-359 ... 359).
// Angles beyond the 32-bit range are reduced in floating point first; a value
// that is not a number gives 0.
int32_t WholeDegrees(double theta)
{
    double degrees = theta * RadToDeg;
    if (!std::isfinite(degrees))
        return 0;
    if (degrees >= 2147483648.0 || degrees <= -2147483649.0)
        return static_cast<int32_t>(std::fmod(std::trunc(degrees), 360.0));
    return static_cast<int32_t>(degrees) % 360;
}

// The ellipse term shared by movEsf and movSEs: cosine on x for even terms
// and on y for odd ones, sine on the other axes; folded to its absolute value
// for the half ellipse.
double EllipseTerm(int a, int p, double theta, double A, bool folded)
{
    bool useCos = (p == 0) ? (a == 0) : (a == 1);
    double v = useCos ? std::cos(theta) : std::sin(theta);
    return A * (folded ? std::fabs(v) : v);
}

} // namespace

float zeMotion::movx(zeParam& param, zeTempo& tempo)
{
    return movx(param, tempo.getTempo());
}

float zeMotion::movy(zeParam& param, zeTempo& tempo)
{
    return movy(param, tempo.getTempo());
}

float zeMotion::movz(zeParam& param, zeTempo& tempo)
{
    return movz(param, tempo.getTempo());
}

float zeMotion::movx(zeParam& param, double t)
{
    return Evaluate('x', param, t);
}

float zeMotion::movy(zeParam& param, double t)
{
    return Evaluate('y', param, t);
}

float zeMotion::movz(zeParam& param, double t)
{
    return Evaluate('z', param, t);
}

float zeMotion::Evaluate(char axis, zeParam& param, double t)
{
    zeValue& value = param.GetValue(-1);
    int count = static_cast<int>(value.GetSubValueCount());
    double sum = 0.0;
    if (count >= 1)
        sum = value.GetSubValue(0).Float();
    for (int i = 0; 4 * i + 1 < count; i++)
    {
        char kind = value.GetSubValue(4 * i + 1).Char();
        double A = value.GetSubValue(4 * i + 2).Float();
        double w = value.GetSubValue(4 * i + 3).Float();
        double ph = value.GetSubValue(4 * i + 4).Float();
        double phase = ph * DegToRad;
        if (kind >= 'a' && kind <= 'z')
            kind = static_cast<char>(kind - 'a' + 'A');
        switch (kind)
        {
            case 'B':
                sum += movBuc(axis, i, t, A, w, phase);
                break;
            case 'C':
                sum += movCub(axis, i, t, A, w, phase);
                break;
            case 'E':
                sum += movEsf(axis, i, t, A, w, phase);
                break;
            case 'F':
                sum += movFij(axis, i, t, A, w, phase);
                break;
            case 'G':
                if (axis == 'y')
                    sum += movGan(axis, i, t, A, w, phase);
                break;
            case 'L':
                sum += movLin(axis, i, t, A, w, phase);
                break;
            case 'P':
                if (axis == 'y' || axis == 'z')
                    sum += movPul(axis, i, t, A, w, phase);
                break;
            case 'R':
                sum += movRan(axis, i, t, A, w, phase);
                break;
            case 'S':
                sum += movSEs(axis, i, t, A, w, phase);
                break;
            default:
                break;
        }
    }
    return static_cast<float>(sum);
}

double zeMotion::movEsf(char axis, int n, double t, double A, double w, double phase)
{
    int a = AxisOf(axis);
    int p = Parity(n);
    if (a < 0 || p < 0)
        return 0.0;
    return EllipseTerm(a, p, (t - phase) * w, A, false);
}

double zeMotion::movLin(char axis, int n, double t, double A, double w, double phase)
{
    if (AxisOf(axis) < 0 || Parity(n) < 0)
        return 0.0;
    return A * std::sin((t - phase) * w);
}

double zeMotion::movSEs(char axis, int n, double t, double A, double w, double phase)
{
    int a = AxisOf(axis);
    int p = Parity(n);
    if (a < 0 || p < 0)
        return 0.0;
    return EllipseTerm(a, p, (t - phase) * w, A, true);
}

double zeMotion::movCub(char axis, int n, double t, double A, double w, double phase)
{
    int a = AxisOf(axis);
    int p = Parity(n);
    if (a < 0 || p < 0)
        return 0.0;
    double theta = (t - phase) * w;
    int32_t m = WholeDegrees(theta);
    int sector = 0;
    if (m >= 45 && m < 135)
        sector = 1;
    else if (m >= 135 && m < 225)
        sector = 2;
    else if (m >= 225 && m < 315)
        sector = 3;
    double Kc = A * std::cos(theta) / Sqrt1_2;
    double Ks = A * std::sin(theta) / Sqrt1_2;
    if (p == 0)
    {
        if (a == 0)
        {
            const double r[4] = {A, Kc, -A, Kc};
            return r[sector];
        }
        const double r[4] = {Ks, A, Ks, -A}; // y and z
        return r[sector];
    }
    if (a == 1)
    {
        const double r[4] = {Kc, A, Kc, -A};
        return r[sector];
    }
    const double r[4] = {-A, Ks, A, Ks}; // x and z
    return r[sector];
}

double zeMotion::movFij(char, int, double t, double A, double w, double phase)
{
    double theta = (t - phase) * w;
    return A * std::sin(theta) + theta;
}

double zeMotion::movBuc(char axis, int n, double t, double A, double w, double phase)
{
    int a = AxisOf(axis);
    int p = Parity(n);
    if (a < 0 || p < 0)
        return 0.0;
    double s = t - phase;
    double theta = s * w;
    bool cosSin = (p == 0) ? (a == 0) : (a == 1);
    return cosSin ? A * std::cos(theta) * std::sin(s) : A * std::sin(theta) * std::cos(s);
}

double zeMotion::movRan(char, int, double t, double A, double w, double phase)
{
    double u = t * RadToDeg - phase;
    double q = u / w + 0.5;
    // A quotient beyond the 32-bit range (w of 0 among them) makes no step.
    if (!std::isfinite(q) || q >= 2147483648.0 || q <= -2147483649.0)
        return 0.0;
    int32_t k = static_cast<int32_t>(q);
    if (std::fabs(u - k * w) < 1.0)
    {
        // The C library's rand() of 0 ... 32767.
        int r = std::rand() & 0x7FFF;
        return (A + A) * (r / 32767.0) - A;
    }
    return 0.0;
}

double zeMotion::movGan(char, int, double t, double A, double w, double phase)
{
    double theta = (t - phase) * w;
    return A * WholeDegrees(theta) / 360.0;
}

double zeMotion::movPul(char, int, double, double, double, double)
{
    return 0.0;
}
