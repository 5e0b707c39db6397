// zeLuaMath: the system's double-precision math functions for scripts.
//
//   local m = zeLuaMath()
//   local y = m:Sin(angle) + m:IntervalRandom(10, 20, 0)
//
// Every method reads its numbers from the script's arguments (a missing one,
// or one that is neither a number nor a numeric text, counts as 0), calls the
// zeMath<double> function of the same name and returns one number. The
// random methods share the C library's generator with the rest of the
// process; a non-zero seed reseeds it first.
#pragma once

#include "foundation/zeAbstract.h"
#include "math/zeMath.h"
#include "scripting/zeLuna.h"

class zeLuaMath : public zeAbstract, public zeMath<double>
{
public:
    explicit zeLuaMath(lua_State* L);
    ~zeLuaMath() override;

    int ACos(lua_State* L);
    int ASin(lua_State* L);
    int ATan(lua_State* L);
    int ATan2(lua_State* L);
    int Ceil(lua_State* L);
    int Cos(lua_State* L);
    int Exp(lua_State* L);
    int FAbs(lua_State* L);
    int Floor(lua_State* L);
    int FMod(lua_State* L);
    int InvSqrt(lua_State* L);
    int Log(lua_State* L);
    int Log2(lua_State* L);
    int Log10(lua_State* L);
    int Pow(lua_State* L);
    int Sin(lua_State* L);
    int Sqr(lua_State* L);
    int Sqrt(lua_State* L);
    int Tan(lua_State* L);
    int UnitRandom(lua_State* L);
    int SymmetricRandom(lua_State* L);
    int IntervalRandom(lua_State* L);

    static const char className[];
    static const zeLuna<zeLuaMath>::RegType Functions[];
    static const zeLuna<zeLuaMath>::PropertyType Properties[];
    bool m_bExisting;
};
