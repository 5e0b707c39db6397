/*
 * Turns one datum into Lua stack values by switching on its type and reading it through the
 * matching accessor. Vectors go through one shared helper that pushes a value per component. The
 * returned count tells the caller how many results reached the stack, and 0 leaves the answer to
 * the caller.
 */
#include "scripting/zeLuaDatum.h"

#include <cstdint>

#include "config/zeData.h"
#include "math/zeVector.h"

namespace
{

// The n components of the vector; the style's text without a vector.
template <class V>
int PushVector(lua_State* L, const V* v, int n, const char* missing)
{
    // A missing vector gives a single value whatever n is, so callers must go by the returned
    // count, not by the width of the type.
    if (v == nullptr)
    {
        lua_pushstring(L, missing);
        return 1;
    }
    // Components go up in index order: a two-component vector (3, 4) reaches the script as two
    // results, 3 and then 4.
    for (int k = 0; k < n; k++)
        lua_pushnumber(L, static_cast<lua_Number>((*v)[k]));
    return n;
}

} // namespace

int zeLuaPushDatum(lua_State* L, zeData& d, const zeLuaDatumStyle& style)
{
    switch (d.Type())
    {
        case ZE_DATA_NUMBER_MIDI:
            // Refusing here looks to the caller exactly like an unknown type.
            if (!style.midiAsNumber)
                return 0;
            lua_pushnumber(L, static_cast<lua_Number>(d.Long()));
            return 1;
        case ZE_DATA_NUMBER:
        case ZE_DATA_NUMBER_CHAR:
        case ZE_DATA_NUMBER_INT:
        case ZE_DATA_NUMBER_LONG:
            lua_pushnumber(L, static_cast<lua_Number>(d.Long()));
            return 1;
        case ZE_DATA_NUMBER_DOUBLE:
        case ZE_DATA_NUMBER_FLOAT:
            lua_pushnumber(L, d.Double());
            return 1;
        case ZE_DATA_FUNCTION:
            lua_pushnumber(L, d.Eval());
            return 1;
        case ZE_DATA_VECTOR2I:
            return PushVector(L, d.Vector2i(), 2, style.missingVector);
        case ZE_DATA_VECTOR3I:
            return PushVector(L, d.Vector3i(), 3, style.missingVector);
        case ZE_DATA_VECTOR4I:
            return PushVector(L, d.Vector4i(), 4, style.missingVector);
        case ZE_DATA_VECTOR2F:
            return PushVector(L, d.Vector2d(), 2, style.missingVector);
        case ZE_DATA_VECTOR3F:
            return PushVector(L, d.Vector3d(), 3, style.missingVector);
        case ZE_DATA_VECTOR4F:
            return PushVector(L, d.Vector4d(), 4, style.missingVector);
        case ZE_DATA_IMAGESAMPLE:
        case ZE_DATA_IMAGESAMPLE_FILTERED:
        case ZE_DATA_TEXTURE_BUFFER:
        case ZE_DATA_FONT:
        case ZE_DATA_SCENENODE:
            if (!style.pointersAsNumbers)
                return 0;
            // The number is only the address; it keeps nothing alive.
            lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<uintptr_t>(d.Pointer())));
            return 1;
        case ZE_DATA_TEXT:
            lua_pushstring(L, static_cast<const char*>(d.Text()));
            return 1;
        default:
            return 0;
    }
}
