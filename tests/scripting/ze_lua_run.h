// Running a test's Lua text on the process's interpreter.
#pragma once

#include <string>

#include "scripting/zeScript.h"

namespace zetest
{

// Runs the text as the chunk named chunk and leaves the stack as it found it;
// false (reported by the interpreter) when the text fails.
inline bool RunLua(const std::string& text, const char* chunk)
{
    lua_State* L = zeScript::mvm();
    const int top = lua_gettop(L);
    const bool ok = zeScript::mvm().RunBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                              static_cast<unsigned int>(text.size()), chunk);
    lua_settop(L, top);
    return ok;
}

} // namespace zetest
