// How a datum's value reaches a Lua script: the one conversion that the
// objects' script methods and the console's script functions share.
#pragma once

#include <lua.hpp>

class zeData;

// What the callers differ in.
struct zeLuaDatumStyle
{
    // Pushed in place of the components of a vector datum that holds none.
    const char* missingVector;
    // A MIDI datum pushes its number.
    bool midiAsNumber;
    // Picture, texture-buffer, font and scene-node data push the address they
    // hold as a number.
    bool pointersAsNumbers;
};

// Pushes the value of d: a number datum (char, int, long; float and double
// as they are) as one number, a function datum's evaluation, the components
// of a vector datum, a text datum's text, and what the style adds. Returns
// the number of values pushed; 0, with nothing pushed, for every other type,
// which the caller answers itself.
int zeLuaPushDatum(lua_State* L, zeData& d, const zeLuaDatumStyle& style);
