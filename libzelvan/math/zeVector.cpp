// The vector instances of the core library and their constants.
#include "math/zeVector.h"

// Each constant is a template definition, so it yields an object only for an instance that is
// created below. It has to stand before the explicit instantiations, which cover just the members
// already defined at that point.
template <class T>
const zeVector2<T> zeVector2<T>::ZERO(T(0), T(0));
template <class T>
const zeVector2<T> zeVector2<T>::UNIT_X(T(1), T(0));
template <class T>
const zeVector2<T> zeVector2<T>::UNIT_Y(T(0), T(1));
template <class T>
const zeVector2<T> zeVector2<T>::ONE(T(1), T(1));

// The language leaves the initialisation of these constants unordered against that of other
// globals, so the constructor of another global cannot count on them being set.
template <class T>
const zeVector3<T> zeVector3<T>::ZERO(T(0), T(0), T(0));
template <class T>
const zeVector3<T> zeVector3<T>::UNIT_X(T(1), T(0), T(0));
template <class T>
const zeVector3<T> zeVector3<T>::UNIT_Y(T(0), T(1), T(0));
template <class T>
const zeVector3<T> zeVector3<T>::UNIT_Z(T(0), T(0), T(1));
template <class T>
const zeVector3<T> zeVector3<T>::ONE(T(1), T(1), T(1));

template <class T>
const zeVector4<T> zeVector4<T>::ZERO(T(0), T(0), T(0), T(0));
template <class T>
const zeVector4<T> zeVector4<T>::UNIT_X(T(1), T(0), T(0), T(0));
template <class T>
const zeVector4<T> zeVector4<T>::UNIT_Y(T(0), T(1), T(0), T(0));
template <class T>
const zeVector4<T> zeVector4<T>::UNIT_Z(T(0), T(0), T(1), T(0));
template <class T>
const zeVector4<T> zeVector4<T>::UNIT_W(T(0), T(0), T(0), T(1));
template <class T>
const zeVector4<T> zeVector4<T>::ONE(T(1), T(1), T(1), T(1));

template class zeVector2<float>;
template class zeVector2<double>;
template class zeVector2<long>;
template class zeVector3<float>;
template class zeVector3<double>;
template class zeVector3<long>;
template class zeVector4<float>;
template class zeVector4<double>;
template class zeVector4<long>;

// The scalar-first products are free functions, so the class instantiations above do not emit
// them. Every line here pairs with an extern declaration at the end of the header.
template zeVector2<float> operator*(float, const zeVector2<float>&);
template zeVector2<double> operator*(double, const zeVector2<double>&);
template zeVector3<float> operator*(float, const zeVector3<float>&);
template zeVector3<double> operator*(double, const zeVector3<double>&);
template zeVector3<long> operator*(long, const zeVector3<long>&);
