/*
 * Creates the float and double instances of both curve classes.
 */
#include "math/zeSingleCurve.h"

template class zeSingleCurve2<float>;
template class zeSingleCurve2<double>;
template class zeSingleCurve3<float>;
template class zeSingleCurve3<double>;
