// One-dimensional numerical integration by Romberg's method.
#pragma once

#include "foundation/zeAbstract.h"

#include <cstdint>

template <class T>
class zeIntegrate1 : public zeAbstract
{
public:
    // The integrand: the abscissa and an opaque pointer handed through unchanged.
    typedef T (*Function)(T, void*);

    zeIntegrate1() {}
    virtual ~zeIntegrate1() {}

    // Romberg estimate of the integral of f from a to b. order is the number of
    // trapezoid levels (1 is the plain trapezoid rule); each further level halves
    // the step and adds one column of Richardson extrapolation. The integrand is
    // evaluated 2^(order-1) + 1 times. An order below 1 integrates nothing and
    // gives 0.
    static T RombergIntegral(int order, T a, T b, Function f, void* userData);
};

template <class T>
T zeIntegrate1<T>::RombergIntegral(int order, T a, T b, Function f, void* userData)
{
    if (order < 1)
        return T(0);

    // Only two rows of the triangle live at once: the previous level and the
    // one being computed.
    T* r0 = new T[order];
    T* r1 = new T[order];

    T h = b - a;
    T fa = f(a, userData);
    T fb = f(b, userData);
    r0[0] = T(0.5) * h * (fa + fb);

    int64_t m = 1;
    for (int i = 2; i <= order; ++i)
    {
        T sum = T(0);
        for (int64_t k = 1; k <= m; ++k)
            sum += f(a + h * (T(k) - T(0.5)), userData);

        r1[0] = T(0.5) * (r0[0] + h * sum);
        // The factor 4^j is a power of two and exact in T, so it is kept in T
        // and cannot overflow for high orders.
        T p = T(1);
        for (int j = 1; j < i; ++j)
        {
            p *= T(4);
            r1[j] = (p * r1[j - 1] - r0[j - 1]) / (p - T(1));
        }
        for (int j = 0; j < i; ++j)
            r0[j] = r1[j];

        m *= 2;
        h *= T(0.5);
    }

    T result = r0[order - 1];
    delete[] r0;
    delete[] r1;
    return result;
}

extern template class zeIntegrate1<float>;
extern template class zeIntegrate1<double>;
