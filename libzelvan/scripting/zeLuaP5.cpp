// The Lua side of the drawing interface: every method reads its numbers after
// the object table (stack index 1) and chooses the overload by how many the
// script gave.
#include <cstdint>

#include "foundation/zeText0.h"
#include "scripting/zeP5.h"

namespace
{

// The number of arguments after the object.
int Count(lua_State* L)
{
    // For p:line(0, 0, 5, 5) the stack holds five values and the count is 4. A nil the script
    // passes explicitly is counted too, so p:point(1, 2, nil) counts as 3. An empty stack would
    // give -1, which the next line turns into 0.
    const int n = lua_gettop(L) - 1;
    return n > 0 ? n : 0;
}

float F(lua_State* L, int i)
{
    // A missing argument reads as 0. Narrowing to float keeps about seven decimal digits, so
    // 16777217 arrives as 16777216.
    return static_cast<float>(lua_tonumber(L, i + 1));
}

// Truncated toward zero; NaN gives 0 and values beyond the int range the
// nearest int.
int I(lua_State* L, int i)
{
    // The range is settled before the cast because C++ leaves the conversion of NaN or an
    // out-of-range value to int undefined. 2.9 gives 2, -2.9 gives -2 and 1e10 gives 2147483647.
    const lua_Number n = lua_tonumber(L, i + 1);
    if (!(n == n))
        return 0;
    if (n >= 2147483647.0)
        return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int constant.
    if (n <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(n);
}

zeText0 Address(lua_State* L)
{
    return IntToStr(static_cast<long long>(reinterpret_cast<intptr_t>(L)));
}

} // namespace

const char zeLuaP5::className[] = "zeLuaP5";

// The script names lack the "lua" prefix; in C++ the unprefixed names are the drawing methods that
// these wrappers call. The row of nulls must stay last.
const zeLuna<zeLuaP5>::RegType zeLuaP5::Functions[] = {{"triangle", &zeLuaP5::luatriangle},
                                                       {"line", &zeLuaP5::lualine},
                                                       {"arc", &zeLuaP5::luaarc},
                                                       {"point", &zeLuaP5::luapoint},
                                                       {"quad", &zeLuaP5::luaquad},
                                                       {"ellipse", &zeLuaP5::luaellipse},
                                                       {"rect", &zeLuaP5::luarect},
                                                       {"strokeWeight", &zeLuaP5::luastrokeWeight},
                                                       {"background", &zeLuaP5::luabackground},
                                                       {"colorMode", &zeLuaP5::luacolorMode},
                                                       {"stroke", &zeLuaP5::luastroke},
                                                       {"noFill", &zeLuaP5::luanoFill},
                                                       {"noStroke", &zeLuaP5::luanoStroke},
                                                       {"fill", &zeLuaP5::luafill},
                                                       {"pushMatrix", &zeLuaP5::luapushMatrix},
                                                       {"popMatrix", &zeLuaP5::luapopMatrix},
                                                       {"resetMatrix", &zeLuaP5::luaresetMatrix},
                                                       {"scale", &zeLuaP5::luascale},
                                                       {"translate", &zeLuaP5::luatranslate},
                                                       {"rotate", &zeLuaP5::luarotate},
                                                       {"PRGB", &zeLuaP5::luaPRGB},
                                                       {"PHSB", &zeLuaP5::luaPHSB},
                                                       {"PHALF_PI", &zeLuaP5::luaPHALF_PI},
                                                       {"PTWO_PI", &zeLuaP5::luaPTWO_PI},
                                                       {"PPI", &zeLuaP5::luaPPI},
                                                       {nullptr, nullptr}};

// There are no properties, so constants such as PPI are methods and a script has to call them:
// p:PPI().
const zeLuna<zeLuaP5>::PropertyType zeLuaP5::Properties[] = {{nullptr, nullptr, nullptr}};

zeLuaP5::zeLuaP5(lua_State* L) : m_bExisting(false)
{
    zeLogMessage(zeText0("zeLuaP5 constructor > L: ") + Address(L));
}

zeLuaP5::~zeLuaP5() {}

int zeLuaP5::luatriangle(lua_State* L)
{
    // The count must match exactly: with five or seven numbers nothing is drawn and the script
    // gets no error. The other shape methods drop unmatched counts the same way.
    if (Count(L) == 6)
        triangle(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6));
    return 0;
}

int zeLuaP5::lualine(lua_State* L)
{
    // Four numbers choose the four-value overload and six the six-value one; five match neither
    // and draw nothing.
    const int n = Count(L);
    if (n == 4)
        line(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
    else if (n == 6)
        line(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6));
    return 0;
}

int zeLuaP5::luaarc(lua_State* L)
{
    // The first six numbers are required. The seventh defaults to 24 and goes through I, so a
    // script's 12.7 becomes 12; the eighth defaults to 0.
    const int n = Count(L);
    if (n == 6)
        arc(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6), 24, 0.0f);
    else if (n == 7)
        arc(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6), I(L, 7), 0.0f);
    else if (n == 8)
        arc(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6), I(L, 7), F(L, 8));
    return 0;
}

int zeLuaP5::luapoint(lua_State* L)
{
    const int n = Count(L);
    if (n == 2)
        point(F(L, 1), F(L, 2));
    else if (n == 3)
        point(F(L, 1), F(L, 2), F(L, 3));
    return 0;
}

int zeLuaP5::luaquad(lua_State* L)
{
    if (Count(L) == 8)
        quad(F(L, 1), F(L, 2), F(L, 3), F(L, 4), F(L, 5), F(L, 6), F(L, 7), F(L, 8));
    return 0;
}

int zeLuaP5::luaellipse(lua_State* L)
{
    const int n = Count(L);
    if (n == 4)
        ellipse(F(L, 1), F(L, 2), F(L, 3), F(L, 4), 24);
    else if (n == 5)
        ellipse(F(L, 1), F(L, 2), F(L, 3), F(L, 4), I(L, 5));
    return 0;
}

int zeLuaP5::luarect(lua_State* L)
{
    if (Count(L) == 4)
        rect(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
    return 0;
}

int zeLuaP5::luastrokeWeight(lua_State* L)
{
    // The count is not checked here: a call without a number passes 0, and extra arguments are
    // ignored.
    strokeWeight(F(L, 1));
    return 0;
}

int zeLuaP5::luabackground(lua_State* L)
{
    // One to four numbers go unchanged to the overload of that size. Any other count, none or five
    // for example, uses 1 for all four values instead of being ignored as in the shape methods.
    switch (Count(L))
    {
        case 1:
            background(F(L, 1));
            break;
        case 2:
            background(F(L, 1), F(L, 2));
            break;
        case 3:
            background(F(L, 1), F(L, 2), F(L, 3));
            break;
        case 4:
            background(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
            break;
        default:
            background(1.0f, 1.0f, 1.0f, 1.0f);
            break;
    }
    return 0;
}

int zeLuaP5::luacolorMode(lua_State* L)
{
    // Takes the number that PRGB (0) or PHSB (1) returns, as in p:colorMode(p:PHSB()). Without an
    // argument it reads 0, the same as PRGB.
    colorMode(I(L, 1));
    return 0;
}

int zeLuaP5::luastroke(lua_State* L)
{
    switch (Count(L))
    {
        case 1:
            stroke(F(L, 1));
            break;
        case 2:
            stroke(F(L, 1), F(L, 2));
            break;
        case 3:
            stroke(F(L, 1), F(L, 2), F(L, 3));
            break;
        case 4:
            stroke(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
            break;
        default:
            stroke(1.0f, 1.0f, 1.0f, 1.0f);
            break;
    }
    return 0;
}

// The switches and matrix operations are called from every frame's drawing:
// their lines go to the log file only.
int zeLuaP5::luanoFill(lua_State* L)
{
    zeLogLog(zeText0("zeLuaP5::noFill > L: ") + Address(L));
    noFill();
    return 0;
}

int zeLuaP5::luanoStroke(lua_State* L)
{
    zeLogLog(zeText0("zeLuaP5::noStroke > L: ") + Address(L));
    noStroke();
    return 0;
}

int zeLuaP5::luafill(lua_State* L)
{
    // Short forms are widened here to the four-value call: the first number is repeated for the
    // first three values and a missing last value becomes 1. fill(0.5) passes 0.5, 0.5, 0.5, 1 and
    // fill(0.5, 0.2) passes 0.5, 0.5, 0.5, 0.2.
    switch (Count(L))
    {
        case 1:
            fill(F(L, 1), F(L, 1), F(L, 1), 1.0f);
            break;
        case 2:
            fill(F(L, 1), F(L, 1), F(L, 1), F(L, 2));
            break;
        case 3:
            fill(F(L, 1), F(L, 2), F(L, 3), 1.0f);
            break;
        case 4:
            fill(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
            break;
        default:
            fill(1.0f, 1.0f, 1.0f, 1.0f);
            break;
    }
    return 0;
}

int zeLuaP5::luapushMatrix(lua_State* L)
{
    // Nothing in these wrappers counts pushes against pops, so a script has to pair each
    // pushMatrix with a popMatrix itself.
    zeLogLog(zeText0("zeLuaP5::pushMatrix > L: ") + Address(L));
    pushMatrix();
    return 0;
}

int zeLuaP5::luapopMatrix(lua_State* L)
{
    zeLogLog(zeText0("zeLuaP5::popMatrix > L: ") + Address(L));
    popMatrix();
    return 0;
}

int zeLuaP5::luaresetMatrix(lua_State* L)
{
    zeLogLog(zeText0("zeLuaP5::resetMatrix > L: ") + Address(L));
    resetMatrix();
    return 0;
}

int zeLuaP5::luascale(lua_State* L)
{
    // Factors left out are 1, so scale(2) passes 2, 1, 1 and changes the first axis only. No
    // argument, or more than three, passes 1 for all three.
    switch (Count(L))
    {
        case 1:
            scale(F(L, 1), 1.0f, 1.0f);
            break;
        case 2:
            scale(F(L, 1), F(L, 2), 1.0f);
            break;
        case 3:
            scale(F(L, 1), F(L, 2), F(L, 3));
            break;
        default:
            scale(1.0f, 1.0f, 1.0f);
            break;
    }
    return 0;
}

int zeLuaP5::luatranslate(lua_State* L)
{
    // Offsets left out are 0, where scale uses 1, as these are the values that leave an axis
    // unchanged. No argument, or more than three, moves by nothing.
    switch (Count(L))
    {
        case 1:
            translate(F(L, 1), 0.0f, 0.0f);
            break;
        case 2:
            translate(F(L, 1), F(L, 2), 0.0f);
            break;
        case 3:
            translate(F(L, 1), F(L, 2), F(L, 3));
            break;
        default:
            translate(0.0f, 0.0f, 0.0f);
            break;
    }
    return 0;
}

int zeLuaP5::luarotate(lua_State* L)
{
    // A single number is the angle, with 0, 0, 1 supplied as the axis; four numbers give the angle
    // and then the axis. Any other count passes a zero angle but keeps a non-zero axis.
    const int n = Count(L);
    if (n == 1)
        rotate(F(L, 1), 0.0f, 0.0f, 1.0f);
    else if (n == 4)
        rotate(F(L, 1), F(L, 2), F(L, 3), F(L, 4));
    else
        rotate(0.0f, 0.0f, 0.0f, 1.0f);
    return 0;
}

int zeLuaP5::luaPRGB(lua_State* L)
{
    // This value and the 1 in PHSB are what scripts hand to colorMode, so they have to agree with
    // the modes it accepts.
    lua_pushnumber(L, 0);
    return 1;
}

int zeLuaP5::luaPHSB(lua_State* L)
{
    lua_pushnumber(L, 1);
    return 1;
}

int zeLuaP5::luaPHALF_PI(lua_State* L)
{
    lua_pushnumber(L, static_cast<double>(ZE_P5_HALF_PI));
    return 1;
}

int zeLuaP5::luaPTWO_PI(lua_State* L)
{
    lua_pushnumber(L, static_cast<double>(ZE_P5_TWO_PI));
    return 1;
}

int zeLuaP5::luaPPI(lua_State* L)
{
    lua_pushnumber(L, static_cast<double>(ZE_P5_PI));
    return 1;
}
