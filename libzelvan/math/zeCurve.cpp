/*
 * Emits the float and double curve code that zeCurve.h declares extern.
 */
#include "math/zeCurve.h"

template class zeCurve2<float>;
template class zeCurve2<double>;
template class zeCurve3<float>;
template class zeCurve3<double>;
