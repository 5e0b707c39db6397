// The array classes over vectors and matrices. Their elements are vector and
// matrix objects (not packed numbers). Matrix elements, and the fallback
// element of a matrix array, are built with the zero flag set: the zero
// matrix. Vector elements are default-constructed (components unset).
#pragma once

#include "foundation/zeArray.h"
#include "math/zeMatrix.h"
#include "math/zeVector.h"

ZE_ARRAY(zeVector2iArray, zeVector2<long>);
ZE_ARRAY(zeVector2fArray, zeVector2<float>);
ZE_ARRAY(zeVector2dArray, zeVector2<double>);
ZE_ARRAY(zeVector3iArray, zeVector3<long>);
ZE_ARRAY(zeVector3fArray, zeVector3<float>);
ZE_ARRAY(zeVector3dArray, zeVector3<double>);
ZE_ARRAY(zeVector4iArray, zeVector4<long>);
ZE_ARRAY(zeVector4fArray, zeVector4<float>);
ZE_ARRAY(zeVector4dArray, zeVector4<double>);

ZE_ARRAY_ARGS(zeMatrix2fArray, zeMatrix2<float>, (true));
ZE_ARRAY_ARGS(zeMatrix2dArray, zeMatrix2<double>, (true));
ZE_ARRAY_ARGS(zeMatrix3fArray, zeMatrix3<float>, (true));
ZE_ARRAY_ARGS(zeMatrix3dArray, zeMatrix3<double>, (true));
ZE_ARRAY_ARGS(zeMatrix4fArray, zeMatrix4<float>, (true));
ZE_ARRAY_ARGS(zeMatrix4dArray, zeMatrix4<double>, (true));
