/*
 * Supplies the float and double code behind the header's extern declarations.
 */
#include "math/zeIntegrate.h"

template class zeIntegrate1<float>;
template class zeIntegrate1<double>;
