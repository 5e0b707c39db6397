/*
 * Emits the single explicit instantiation that the header's extern template declarations rely on.
 */
#include "math/zeMultipleCurve.h"

template class zeMultipleCurve2<float>;
template class zeMultipleCurve2<double>;
template class zeMultipleCurve3<float>;
template class zeMultipleCurve3<double>;
