// The matrix instances of the core library and their constants.
#include "math/zeMatrix.h"

// The constructors are not constexpr, so static initializers in other files must not count on
// these constants being ready.
template <class T>
const zeMatrix2<T> zeMatrix2<T>::ZERO(T(0), T(0), T(0), T(0));
template <class T>
const zeMatrix2<T> zeMatrix2<T>::IDENTITY(T(1), T(0), T(0), T(1));

template <class T>
const zeMatrix3<T> zeMatrix3<T>::ZERO(T(0), T(0), T(0), T(0), T(0), T(0), T(0), T(0), T(0));
template <class T>
const zeMatrix3<T> zeMatrix3<T>::IDENTITY(T(1), T(0), T(0), T(0), T(1), T(0), T(0), T(0), T(1));

template <class T>
const zeMatrix4<T> zeMatrix4<T>::ZERO(T(0), T(0), T(0), T(0), T(0), T(0), T(0), T(0), T(0), T(0),
                                      T(0), T(0), T(0), T(0), T(0), T(0));
// Entry (r, r) is element 5r, so the ones land at elements 0, 5, 10 and 15.
template <class T>
const zeMatrix4<T> zeMatrix4<T>::IDENTITY(T(1), T(0), T(0), T(0), T(0), T(1), T(0), T(0), T(0),
                                          T(0), T(1), T(0), T(0), T(0), T(0), T(1));

// The float specialization is a class of its own, which the template definitions above do not
// reach, so its constants are defined separately.
const zeMatrix4<float> zeMatrix4<float>::ZERO(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
const zeMatrix4<float> zeMatrix4<float>::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                                  0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

template class zeMatrix2<float>;
template class zeMatrix2<double>;
template class zeMatrix3<float>;
template class zeMatrix3<double>;
// zeMatrix4<float> needs no line here: it is already a concrete class with its functions inline in
// the header.
template class zeMatrix4<double>;
