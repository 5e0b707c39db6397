/*
 * Connects script names to one-line methods that share one path: Arg reads the operands from the
 * Lua stack, a zeMath<double> function computes, and Push leaves the answer for the script. The
 * methods check neither the number nor the range of their arguments, so a domain error is left to
 * the math function. None of them reads or changes a field declared in the class.
 */
#include "scripting/zeLuaMath.h"

#include <cstdint>

#include "foundation/zeText0.h"

namespace
{

// Argument i after the object (the object table is stack index 1).
double Arg(lua_State* L, int i)
{
    // With m:Pow(2, 8) the object is at index 1, so Arg(L, 1) reads index 2 and gives 2, and
    // Arg(L, 2) reads index 3 and gives 8.
    return lua_tonumber(L, i + 1);
}

int Push(lua_State* L, double value)
{
    // The returned 1 tells Lua how many values on top of the stack are results, so it must match
    // the single push.
    lua_pushnumber(L, value);
    return 1;
}

} // namespace

const char zeLuaMath::className[] = "zeLuaMath";

// The row of nulls ends the list; a new method goes before it.
const zeLuna<zeLuaMath>::RegType zeLuaMath::Functions[] = {
    {"ACos", &zeLuaMath::ACos},
    {"ASin", &zeLuaMath::ASin},
    {"ATan", &zeLuaMath::ATan},
    {"ATan2", &zeLuaMath::ATan2},
    {"Ceil", &zeLuaMath::Ceil},
    {"Cos", &zeLuaMath::Cos},
    {"Exp", &zeLuaMath::Exp},
    {"FAbs", &zeLuaMath::FAbs},
    {"Floor", &zeLuaMath::Floor},
    {"FMod", &zeLuaMath::FMod},
    {"InvSqrt", &zeLuaMath::InvSqrt},
    {"Log", &zeLuaMath::Log},
    {"Log2", &zeLuaMath::Log2},
    {"Log10", &zeLuaMath::Log10},
    {"Pow", &zeLuaMath::Pow},
    {"Sin", &zeLuaMath::Sin},
    {"Sqr", &zeLuaMath::Sqr},
    {"Sqrt", &zeLuaMath::Sqrt},
    {"Tan", &zeLuaMath::Tan},
    {"UnitRandom", &zeLuaMath::UnitRandom},
    {"SymmetricRandom", &zeLuaMath::SymmetricRandom},
    {"IntervalRandom", &zeLuaMath::IntervalRandom},
    {nullptr, nullptr}};

const zeLuna<zeLuaMath>::PropertyType zeLuaMath::Properties[] = {{nullptr, nullptr, nullptr}};

zeLuaMath::zeLuaMath(lua_State* L) : m_bExisting(false)
{
    // The state is only logged, not kept: each method works on the L it is handed.
    zeLogMessage(zeText0("zeLuaMath > constructor L: ") +
                 IntToStr(static_cast<long long>(reinterpret_cast<intptr_t>(L))));
}

zeLuaMath::~zeLuaMath() {}

int zeLuaMath::ACos(lua_State* L)
{
    return Push(L, zeMath<double>::ACos(Arg(L, 1)));
}

int zeLuaMath::ASin(lua_State* L)
{
    return Push(L, zeMath<double>::ASin(Arg(L, 1)));
}

int zeLuaMath::ATan(lua_State* L)
{
    return Push(L, zeMath<double>::ATan(Arg(L, 1)));
}

int zeLuaMath::ATan2(lua_State* L)
{
    return Push(L, zeMath<double>::ATan2(Arg(L, 1), Arg(L, 2)));
}

int zeLuaMath::Ceil(lua_State* L)
{
    return Push(L, zeMath<double>::Ceil(Arg(L, 1)));
}

int zeLuaMath::Cos(lua_State* L)
{
    return Push(L, zeMath<double>::Cos(Arg(L, 1)));
}

int zeLuaMath::Exp(lua_State* L)
{
    return Push(L, zeMath<double>::Exp(Arg(L, 1)));
}

int zeLuaMath::FAbs(lua_State* L)
{
    return Push(L, zeMath<double>::FAbs(Arg(L, 1)));
}

int zeLuaMath::Floor(lua_State* L)
{
    return Push(L, zeMath<double>::Floor(Arg(L, 1)));
}

int zeLuaMath::FMod(lua_State* L)
{
    return Push(L, zeMath<double>::FMod(Arg(L, 1), Arg(L, 2)));
}

int zeLuaMath::InvSqrt(lua_State* L)
{
    return Push(L, zeMath<double>::InvSqrt(Arg(L, 1)));
}

int zeLuaMath::Log(lua_State* L)
{
    return Push(L, zeMath<double>::Log(Arg(L, 1)));
}

int zeLuaMath::Log2(lua_State* L)
{
    return Push(L, zeMath<double>::Log2(Arg(L, 1)));
}

int zeLuaMath::Log10(lua_State* L)
{
    return Push(L, zeMath<double>::Log10(Arg(L, 1)));
}

int zeLuaMath::Pow(lua_State* L)
{
    return Push(L, zeMath<double>::Pow(Arg(L, 1), Arg(L, 2)));
}

int zeLuaMath::Sin(lua_State* L)
{
    return Push(L, zeMath<double>::Sin(Arg(L, 1)));
}

int zeLuaMath::Sqr(lua_State* L)
{
    return Push(L, zeMath<double>::Sqr(Arg(L, 1)));
}

int zeLuaMath::Sqrt(lua_State* L)
{
    return Push(L, zeMath<double>::Sqrt(Arg(L, 1)));
}

int zeLuaMath::Tan(lua_State* L)
{
    return Push(L, zeMath<double>::Tan(Arg(L, 1)));
}

// The seeds are truncated toward zero; the low 32 bits are kept.
int zeLuaMath::UnitRandom(lua_State* L)
{
    return Push(L, zeMath<double>::UnitRandom(Arg(L, 1)));
}

int zeLuaMath::SymmetricRandom(lua_State* L)
{
    return Push(L, zeMath<double>::SymmetricRandom(Arg(L, 1)));
}

int zeLuaMath::IntervalRandom(lua_State* L)
{
    // The seed comes last, so leaving it out reads as 0 and the generator is not reseeded.
    return Push(L, zeMath<double>::IntervalRandom(Arg(L, 1), Arg(L, 2), Arg(L, 3)));
}
