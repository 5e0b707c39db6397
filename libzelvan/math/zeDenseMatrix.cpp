/*
 * Emits the float and double instances that the header declares extern.
 */
#include "math/zeDenseMatrix.h"

template class zeDVector<float>;
template class zeDVector<double>;
template class zeDMatrix<float>;
template class zeDMatrix<double>;
