// What the objects' script methods and the console's script functions share:
// reading an argument by its stack index (the callback has removed the
// object's table, so the first argument is at 1) and writing vector data
// from the Lua stack into an inlet (zeLuaPushDatum pushes a datum's value).
#ifndef ZE_OBJECTS_ZESCRIPTARGS_H
#define ZE_OBJECTS_ZESCRIPTARGS_H

#include <cmath>
#include <limits>

#include "foundation/zeText0.h"
#include "math/zeVector.h"
#include "scripting/zeLuaVirtualMachine.h"

namespace zeScriptArgs
{

// Argument i as an integer, truncated toward zero; NaN gives 0 and values
// beyond the 32-bit range the nearest end of it.
inline int ArgInt(lua_State* L, int i)
{
    const double d = lua_tonumber(L, i);
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// Argument i as text; an empty text when it is neither a string nor a number
// (nil, a table, a boolean).
inline zeText0 ArgText(lua_State* L, int i)
{
    if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER)
        return zeText0("");
    lua_pushvalue(L, i);
    zeText0 t(lua_tostring(L, -1));
    lua_pop(L, 1);
    return t;
}

// The components of a vector from read(0), read(1), ...; false without a
// vector.
template <class T, class Read>
bool SetVector(zeVector2<T>* v, Read read)
{
    if (v == nullptr)
        return false;
    v->X() = read(0);
    v->Y() = read(1);
    return true;
}
template <class T, class Read>
bool SetVector(zeVector3<T>* v, Read read)
{
    if (v == nullptr)
        return false;
    v->X() = read(0);
    v->Y() = read(1);
    v->Z() = read(2);
    return true;
}
template <class T, class Read>
bool SetVector(zeVector4<T>* v, Read read)
{
    if (v == nullptr)
        return false;
    v->X() = read(0);
    v->Y() = read(1);
    v->Z() = read(2);
    v->W() = read(3);
    return true;
}

} // namespace zeScriptArgs

#endif
