// The quaternion instances of the core library and their constants, created in
// this order when the library loads.
#include "math/zeQuaternion.h"

template <>
const zeQuaternion<float> zeQuaternion<float>::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
template <>
const zeQuaternion<float> zeQuaternion<float>::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
template <>
const zeQuaternion<double> zeQuaternion<double>::IDENTITY(1.0, 0.0, 0.0, 0.0);
template <>
const zeQuaternion<double> zeQuaternion<double>::ZERO(0.0, 0.0, 0.0, 0.0);
template <>
const int32_t zeQuaternion<float>::ms_iNext[3] = {1, 2, 0};
template <>
const int32_t zeQuaternion<double>::ms_iNext[3] = {1, 2, 0};

template class zeQuaternion<float>;
template class zeQuaternion<double>;
