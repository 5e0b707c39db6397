// The branchswarm script methods: the particle records (the list stays
// empty), the cell programs and the cell memory with their files.
//
// Cell addressing: cell n of a width x height grid lies in cell row
// n / height and column n % height; with a block side B (code or memory) its
// block starts at float 4·B·column + row·B·R of the array, R = 4·height·B
// floats to a block row. Every write and read is checked against the
// selected cell's block and the array: a cell outside the grid, an address
// outside the block or a block side too small for an instruction changes
// nothing.
#include "zeEffectBranchSwarm.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "config/zeConfig.h"
#include "foundation/zeFileManager.h"
#include "render/zeTexture.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "zeBranchSwarmCod.h"
#include "zeParticleScriptMethods.h"

namespace
{

// Its own methods, after the particle effects' ones.
const char* const s_CellMethods[] = {
    "CellBeginProgram", "CellAge",        "CellDuplicate",   "CellMutate",  "CellCrossover",
    "CellDie",          "CellEndProgram", "CellDumpProgram", "WriteMemory", "ReadMemory",
    "DumpMemory",       "LoadMemory",     "CellRotate",      "CellGrow",    "CellUpdateProgram",
    "CellLink",         "CellUnlink",     "CellElongate",    "CellBranch",  "CellLoadProgram",
    "CellSaveProgram",  "GetMemory",
};

// Counts names only: the particle methods plus the 22 above must fill ScriptMethods exactly. A
// name added to either list without raising ScriptMethods stops the build here.
static_assert(ZE_PARTICLE_SCRIPT_METHODS + std::size(s_CellMethods) ==
              zeEffectBranchSwarm::ScriptMethods);

// A pointer to a member function, which has to be called on an object; ScriptCalling does so
// through this.
typedef int (zeEffectBranchSwarm::*Handler)(zeLuaVirtualMachine&);
// Entry k serves the k-th registered name, so this table must follow the order of
// zeParticleScriptMethods and then s_CellMethods. A name inserted in the middle needs its handler
// at the same place, or later names call the wrong method. Too many entries fail to compile, but
// too few leave null pointers at the end. Several names may share one handler.
const Handler s_Handlers[zeEffectBranchSwarm::ScriptMethods] = {
    &zeEffectBranchSwarm::luaGetParticleCount,
    &zeEffectBranchSwarm::luaGetParticleCount,
    &zeEffectBranchSwarm::luaGetParticle,
    &zeEffectBranchSwarm::luaGetParticlePosition,
    &zeEffectBranchSwarm::luaGetParticleSize,
    &zeEffectBranchSwarm::luaGetParticleScale,
    &zeEffectBranchSwarm::luaGetParticleVelocity,
    &zeEffectBranchSwarm::luaGetParticleRotation,
    &zeEffectBranchSwarm::luaUpdateParticle,
    &zeEffectBranchSwarm::luaUpdateParticle,
    &zeEffectBranchSwarm::luaUpdateParticle,
    &zeEffectBranchSwarm::luaUpdateParticle,
    &zeEffectBranchSwarm::luaUpdateParticlePosition,
    &zeEffectBranchSwarm::luaUpdateParticleSize,
    &zeEffectBranchSwarm::luaUpdateParticleScale,
    &zeEffectBranchSwarm::luaUpdateParticleVelocity,
    &zeEffectBranchSwarm::luaUpdateParticleRotation,
    &zeEffectBranchSwarm::luaUpdateForce,
    &zeEffectBranchSwarm::luaUpdateForce,
    &zeEffectBranchSwarm::luaUpdateForce,
    &zeEffectBranchSwarm::luaUpdateForce,
    &zeEffectBranchSwarm::luaShot,
    &zeEffectBranchSwarm::luaReInit,
    &zeEffectBranchSwarm::luaDrawPoint,
    &zeEffectBranchSwarm::luaGetParticleIntersection,
    &zeEffectBranchSwarm::luaCellBeginProgram,
    &zeEffectBranchSwarm::luaCellAge,
    &zeEffectBranchSwarm::luaCellDuplicate,
    &zeEffectBranchSwarm::luaCellMutate,
    &zeEffectBranchSwarm::luaCellCrossover,
    &zeEffectBranchSwarm::luaCellDie,
    &zeEffectBranchSwarm::luaCellEndProgram,
    &zeEffectBranchSwarm::luaCellDumpProgram,
    &zeEffectBranchSwarm::luaWriteMemory,
    &zeEffectBranchSwarm::luaDumpMemory,
    &zeEffectBranchSwarm::luaDumpMemory,
    &zeEffectBranchSwarm::luaLoadMemory,
    &zeEffectBranchSwarm::luaCellRotate,
    &zeEffectBranchSwarm::luaCellGrow,
    &zeEffectBranchSwarm::luaCellUpdateProgram,
    &zeEffectBranchSwarm::luaCellLink,
    &zeEffectBranchSwarm::luaCellElongate,
    &zeEffectBranchSwarm::luaCellElongate,
    &zeEffectBranchSwarm::luaCellBranch,
    &zeEffectBranchSwarm::luaCellLoadProgram,
    &zeEffectBranchSwarm::luaCellSaveProgram,
    &zeEffectBranchSwarm::luaGetMemory,
};

// Reads script argument n as a whole number, cutting the fraction: 2.9 gives 2 and -2.9 gives -2.
// A missing or non-numeric argument reads as 0, which is also a valid cell or particle number, so
// handlers cannot tell the two apart. The range is tested before the cast because converting a
// double that does not fit an int is undefined in C++.
int Arg(lua_State* L, int n)
{
    const double v = lua_tonumber(L, n);
    // Out-of-range numbers read as 0 rather than overflowing.
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : 0;
}

// The float counterpart of Arg: missing arguments also read as 0, but infinities and NaN are
// passed on unchanged.
float ArgF(lua_State* L, int n)
{
    return static_cast<float>(lua_tonumber(L, n));
}

// Reads argument n as text. Numbers are accepted too, as Lua converts them; nil, booleans, tables
// and missing arguments give an empty text, which callers treat as "no name given".
zeText0 ArgText(lua_State* L, int n)
{
    // The type is tested first because lua_tolstring returns null for other types.
    const int type = lua_type(L, n);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return zeText0();
    size_t length = 0;
    // Lua owns this string, and for a number it replaces the stack slot with the converted string.
    // The pointer is used at once, while the argument is still on the stack.
    const char* s = lua_tolstring(L, n, &length);
    return zeText0(s);
}

// Pushes n zeros and returns n, so a handler can return the call directly. A script then gets the
// same number of results for a missing particle as for an existing one.
int PushZeros(lua_State* L, int n)
{
    for (int i = 0; i < n; i++)
        lua_pushnumber(L, 0);
    return n;
}

// Compares the exact bytes, so ".COD" does not match ".cod". The length test must come first: with
// a text shorter than the ending, the unsigned subtraction would wrap around.
bool EndsWith(const zeText0& text, const char* end)
{
    const std::string s(static_cast<const char*>(text));
    const std::string e(end);
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// Returns the extension with its dot, taken from the last dot: "cells.old.png" gives ".png". Both
// slash styles count as separators.
std::string Extension(const zeText0& name)
{
    const std::string s(static_cast<const char*>(name));
    const size_t slash = s.find_last_of("/\\");
    const size_t dot = s.find_last_of('.');
    // A dot in front of the last separator belongs to a folder, so "run.1/cells" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return s.substr(dot);
}

// Cuts exactly what Extension found, so "save/cells.png" becomes "save/cells" and a path without
// an extension comes back unchanged.
std::string WithoutExtension(const zeText0& path)
{
    const std::string s(static_cast<const char*>(path));
    const std::string e = Extension(path);
    return s.substr(0, s.size() - e.size());
}

} // namespace

// ---------------------------------------------------------------- registration

void zeEffectBranchSwarm::RegisterFunctions()
{
    // The inherited methods are registered before this effect's own. The own names then follow in
    // one unbroken run, because ScriptCalling finds a handler from the distance to m_iMethodBase.
    // Registering anything else inside that run would shift the later handlers.
    zeZelvanObject::RegisterFunctions();
    RegisterBaseFunction(zeParticleScriptMethods[0]);
    for (int i = 1; i < ZE_PARTICLE_SCRIPT_METHODS; i++)
        RegisterFunction(zeParticleScriptMethods[i]);
    // These follow the particle names, so "CellBeginProgram" has the distance
    // ZE_PARTICLE_SCRIPT_METHODS, the same place its handler has in s_Handlers.
    for (const char* name : s_CellMethods)
        RegisterFunction(name);
    ResetScriptCalling();
}

// Dispatches a script call by number. The number is turned into an index relative to this effect's
// first method; whatever falls outside goes to the base class with its original number, as the
// base does its own counting.
int zeEffectBranchSwarm::ScriptCalling(zeLuaVirtualMachine& vm, int n)
{
    const int k = n - m_iMethodBase;
    // Numbers of inherited methods can lie below the base and give a negative k, so both ends are
    // tested before the table is indexed.
    if (k >= 0 && k < ScriptMethods)
    {
        ResetScriptCalling();
        return (this->*s_Handlers[k])(vm);
    }
    NextScriptCalling();
    return zeZelvanObject::ScriptCalling(vm, n);
}

// ---------------------------------------------------------------- particles

int zeEffectBranchSwarm::luaGetParticleCount(zeLuaVirtualMachine& vm)
{
    // The factors are widened before multiplying, so a large grid cannot overflow an int: 65536 x
    // 65536 is exact as a double. The figure comes from the width and height, not from the number
    // of records in the list.
    lua_pushnumber(vm, static_cast<double>(m_iWidth) * static_cast<double>(m_iHeight));
    return 1;
}

// Gives age, visibility as 1 or 0, and mass, in the order luaUpdateParticle takes them back. A
// particle that is not found gives three zeros.
int zeEffectBranchSwarm::luaGetParticle(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    if (p == nullptr)
        return PushZeros(vm, 3);
    lua_pushnumber(vm, p->Age.Duration());
    lua_pushnumber(vm, p->Visible ? 1 : 0);
    lua_pushnumber(vm, p->Mass);
    return 3;
}

namespace
{
// Accepts null on purpose: the getters pass it for a particle that is not found, and the script
// still receives three numbers.
int PushVector(lua_State* L, const zeVector3<float>* v)
{
    if (v == nullptr)
        return PushZeros(L, 3);
    lua_pushnumber(L, v->X());
    lua_pushnumber(L, v->Y());
    lua_pushnumber(L, v->Z());
    return 3;
}
// Components are arguments 2 to 4, since argument 1 is the particle number. The whole vector is
// replaced, so a component the script leaves out becomes 0 instead of keeping its old value. Null
// means no particle, and nothing is written.
void SetVector(lua_State* L, zeVector3<float>* v)
{
    if (v != nullptr)
        *v = zeVector3<float>(ArgF(L, 2), ArgF(L, 3), ArgF(L, 4));
}
} // namespace

// The address of the field is taken only when the particle exists; PushVector turns the null into
// zeros.
int zeEffectBranchSwarm::luaGetParticlePosition(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    return PushVector(vm, p != nullptr ? &p->Position : nullptr);
}

// Returns two values, X and Y, also when the particle is missing.
int zeEffectBranchSwarm::luaGetParticleSize(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    if (p == nullptr)
        return PushZeros(vm, 2);
    lua_pushnumber(vm, p->Size.X());
    lua_pushnumber(vm, p->Size.Y());
    return 2;
}

int zeEffectBranchSwarm::luaGetParticleScale(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    lua_pushnumber(vm, p != nullptr ? p->Scale : 0.0);
    return 1;
}

int zeEffectBranchSwarm::luaGetParticleVelocity(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    return PushVector(vm, p != nullptr ? &p->Velocity : nullptr);
}

int zeEffectBranchSwarm::luaGetParticleRotation(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    return PushVector(vm, p != nullptr ? &p->Rotation : nullptr);
}

// Serves four of the registered names. Arguments 2 to 4 are age, visibility and mass, and all
// three are written on each call, so one that is left out is reset to 0. Mass goes through Arg and
// loses its fraction: 2.7 is stored as 2.
int zeEffectBranchSwarm::luaUpdateParticle(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    if (p != nullptr)
    {
        p->Age.SetDuration(static_cast<uint32_t>(Arg(vm, 2)));
        p->Visible = Arg(vm, 3) != 0;
        p->Mass = Arg(vm, 4);
    }
    return 0;
}

int zeEffectBranchSwarm::luaUpdateParticlePosition(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    SetVector(vm, p != nullptr ? &p->Position : nullptr);
    return 0;
}

// Both sides are replaced together; an omitted one becomes 0.
int zeEffectBranchSwarm::luaUpdateParticleSize(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    if (p != nullptr)
        p->Size = zeVector2<float>(ArgF(vm, 2), ArgF(vm, 3));
    return 0;
}

int zeEffectBranchSwarm::luaUpdateParticleScale(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    if (p != nullptr)
        p->Scale = ArgF(vm, 2);
    return 0;
}

int zeEffectBranchSwarm::luaUpdateParticleVelocity(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    SetVector(vm, p != nullptr ? &p->Velocity : nullptr);
    return 0;
}

int zeEffectBranchSwarm::luaUpdateParticleRotation(zeLuaVirtualMachine& vm)
{
    zeBranchSwarm* p = m_BranchSwarmArray.Get(Arg(vm, 1));
    SetVector(vm, p != nullptr ? &p->Rotation : nullptr);
    return 0;
}

int zeEffectBranchSwarm::luaUpdateForce(zeLuaVirtualMachine&)
{
    return 0;
}

int zeEffectBranchSwarm::luaShot(zeLuaVirtualMachine& vm)
{
    // A boolean first argument only logs its value and fires nothing. It has to be caught here, as
    // ArgText would turn it into an empty name and the call would go on to Shot.
    if (lua_type(vm, 1) == LUA_TBOOLEAN)
    {
        zeLogPush(lua_toboolean(vm, 1) ? "true" : "false");
        return 0;
    }
    Shot(ArgText(vm, 1), Arg(vm, 2), Arg(vm, 3));
    return 0;
}

int zeEffectBranchSwarm::luaReInit(zeLuaVirtualMachine&)
{
    ReInit();
    return 0;
}

int zeEffectBranchSwarm::luaDrawPoint(zeLuaVirtualMachine&)
{
    return 0;
}

int zeEffectBranchSwarm::luaGetParticleIntersection(zeLuaVirtualMachine& vm)
{
    const float x = ArgF(vm, 1);
    const float y = ArgF(vm, 2);
    // Stays -1 when no particle matches, because 0 is a valid index. The loop does not stop at a
    // match, so of several matching particles the one with the highest index is reported.
    int result = -1;
    const float a = m_fRotateZ;
    for (int k = 0; k < static_cast<int>(m_BranchSwarmArray.Count()); k++)
    {
        zeBranchSwarm* p = m_BranchSwarmArray.Get(k);
        // Hidden particles can never be the result.
        if (p == nullptr || !p->Visible)
            continue;
        const zeVector3<float>& q = p->Position;
        const zeVector2<float>& s = p->Size;
        const float cx = q.X() * m_fScaleX * std::cos(a / 180.0f) + m_fTranslateX;
        const float cy = q.Y() * m_fScaleY * std::sin(a / 180.0f) + m_fTranslateY;
        const float ux = (q.X() - s.X() / 2) * m_fScaleX + m_fTranslateX - cx;
        const float uy = (q.Y() - s.Y() / 2) * m_fScaleY + m_fTranslateY - cy;
        const float vx = (q.X() + s.X() / 2) * m_fScaleX + m_fTranslateX - cx;
        const float vy = (q.Y() + s.Y() / 2) * m_fScaleY + m_fTranslateY - cy;
        if (std::fabs(x * ux + y * uy) < s.X() / 2 * m_fScaleX &&
            std::fabs(x * vx + y * vy) < s.Y() / 2 * m_fScaleX)
            result = k;
    }
    lua_pushnumber(vm, result);
    return 1;
}

// ---------------------------------------------------------------- cell programs

bool zeEffectBranchSwarm::SelectCell(int n, int side)
{
    // The number is recorded even if it is then rejected. Row, column, cursor and side change only
    // on success, so after a refusal they still describe the cell selected before.
    m_iCellNumber = n;
    const int H = m_iArrayHeight;
    const int W = m_iArrayWidth;
    // The height is tested first because it divides below; n must lie in 0 ... W * H - 1.
    if (H <= 0 || n < 0 || n >= W * H)
    {
        zeLogError("zeEffectBranchSwarm > cell " + IntToStr(n) + " outside the grid of " +
                   IntToStr(W * H) + " cells");
        return false;
    }
    // The height serves as the number of cells in a row. With W = 3 and H = 4, cell 6 lies in row
    // 1, column 2.
    m_iCellRow = n / H;
    m_iCellColumn = n - m_iCellRow * H;
    // The offset of the block's first float. For that cell and a side of 4 it is 4 * 4 * 2 = 32
    // floats across plus 4 * 16 * 4 = 256 floats down, so 288.
    m_iCellCursor = 4 * side * m_iCellColumn + H * (4 * side * m_iCellRow) * side;
    // Remembered because code and memory share one cursor. The offset depends only on the grid and
    // the side, so a cursor set for one array fits the other exactly when both sides are equal;
    // WriteCode tests for that.
    m_iCellCursorSide = side;
    return true;
}

// Writes one float at a block row and float position relative to the cursor. It is the single
// place where the code array receives instructions, so its limits hold for all of them. A write
// that does not fit is dropped silently.
void zeEffectBranchSwarm::WriteCode(int row, int k, float value)
{
    if (m_pCellCodeArray == nullptr || m_iCellCursorSide != m_iArrayCode)
        return;
    const int C = m_iArrayCode;
    const int R = 4 * m_iArrayHeight * C;
    const int origin = 4 * C * m_iCellColumn + m_iArrayHeight * (4 * C * m_iCellRow) * C;
    // How many block rows the cursor already stands below the block's start: 0 after
    // CellBeginProgram, 2 after CellUpdateProgram. With a side of 4, row 1 after an update is 2 +
    // 1 = 3 and still fits; with a side of 3 it would not. The test on R avoids a division by
    // zero.
    const int cursorRow = R > 0 ? (m_iCellCursor - origin) / R : 0;
    // Only inside the selected cell's block.
    if (cursorRow + row >= C || k >= 4 * C)
        return;
    const size_t at = static_cast<size_t>(m_iCellCursor) + static_cast<size_t>(row * R + k);
    // The last guard, against the real length of the array, in case it is smaller than the grid
    // and side suggest.
    if (at < m_CellCodeFloats)
        m_pCellCodeArray[at] = value;
}

// Selects the cell that the following instruction calls write to, and puts the start flag 1 in its
// first float. Earlier instructions in the block are not cleared. The script gets 1 whether or not
// the cell could be selected.
int zeEffectBranchSwarm::luaCellBeginProgram(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    zeLogMessage("CellBeginProgram: " + IntToStr(n));
    if (m_pCellCodeArray != nullptr && SelectCell(n, m_iArrayCode))
        WriteCode(0, 0, 1.0f);
    else
        m_iCellNumber = n;
    lua_pushnumber(vm, 1);
    return 1;
}

// Selects a cell for the second half of its block, so that the instruction methods, unchanged,
// write two block rows further down than after CellBeginProgram.
int zeEffectBranchSwarm::luaCellUpdateProgram(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    zeLogMessage("CellUpdateProgram: " + IntToStr(n));
    // A side of at least 3 is needed, since the cursor moves down two rows and must still be
    // inside the block.
    if (m_pCellCodeArray != nullptr && SelectCell(n, m_iArrayCode) && m_iArrayCode > 2)
    {
        // Two block rows of 4 * height * side floats each: with both at 4 that is 128. The flag 2
        // written next sits where the start flag would be, relative to the moved cursor.
        m_iCellCursor += 2 * 4 * m_iArrayHeight * m_iArrayCode;
        WriteCode(0, 0, 2.0f);
    }
    else
        m_iCellNumber = n;
    return 0;
}

// Shared body of the instruction methods. Script arguments 1 to operands are stored right behind
// the opcode, and arguments left out are stored as 0. The local array holds four values, so an
// instruction with more operands needs a larger one. Only the array changes; the textures follow
// when CellLoadProgram is called without a name.
int zeEffectBranchSwarm::WriteInstruction(zeLuaVirtualMachine& vm, float opcode, int row, int k,
                                          int operands)
{
    // The operands are read first, all of them, before anything is written.
    float values[4] = {0, 0, 0, 0};
    for (int i = 0; i < operands; i++)
        values[i] = ArgF(vm, i + 1);
    WriteCode(row, k, opcode);
    for (int i = 0; i < operands; i++)
        WriteCode(row, k + 1 + i, values[i]);
    return 0;
}

// An instruction: its opcode, the place of the opcode (block row, float) and
// the number of operands that follow it.
#define ZE_BS_INSTRUCTION(method, code, atRow, atFloat, count)                                     \
    int zeEffectBranchSwarm::method(zeLuaVirtualMachine& vm)                                       \
    {                                                                                              \
        return WriteInstruction(vm, code, atRow, atFloat, count);                                  \
    }

// Places must not overlap unless meant to. Block row 0 holds the flag at 0, then age at 1-2, the
// shared place at 3-7, mutate at 8-10, crossover at 11-13 and die at 14-15: 16 floats, just the
// width of a block of side 4. Duplicate, elongate and branch share one place, so the last one
// called replaces the others and the opcode tells which it was. Row 1 has grow at 0-3 and rotate
// at 4-7.
ZE_BS_INSTRUCTION(luaCellAge, 0.11f, 0, 1, 1)
ZE_BS_INSTRUCTION(luaCellDuplicate, 0.12f, 0, 3, 4)
ZE_BS_INSTRUCTION(luaCellElongate, 0.121f, 0, 3, 4)
ZE_BS_INSTRUCTION(luaCellBranch, 0.122f, 0, 3, 4)
ZE_BS_INSTRUCTION(luaCellMutate, 0.13f, 0, 8, 2)
ZE_BS_INSTRUCTION(luaCellCrossover, 0.14f, 0, 11, 2)
ZE_BS_INSTRUCTION(luaCellDie, 0.15f, 0, 14, 1)
ZE_BS_INSTRUCTION(luaCellGrow, 0.21f, 1, 0, 3)
ZE_BS_INSTRUCTION(luaCellRotate, 0.22f, 1, 4, 3)

#undef ZE_BS_INSTRUCTION

int zeEffectBranchSwarm::luaCellLink(zeLuaVirtualMachine& vm)
{
    // The operand is stored as a whole number, 3.7 as 3. It is cut as a float and not through Arg,
    // so large values are not turned into 0. Floats 8 and 9 follow directly after the rotate
    // instruction.
    const float operand = std::trunc(ArgF(vm, 1));
    WriteCode(1, 8, 0.43f);
    WriteCode(1, 9, operand);
    return 0;
}

int zeEffectBranchSwarm::luaCellEndProgram(zeLuaVirtualMachine&)
{
    // The end flag is the last float of the selected cell's block, also
    // after "CellUpdateProgram" moved the cursor.
    if (m_pCellCodeArray == nullptr || m_iCellCursorSide != m_iArrayCode)
        return 0;
    const int C = m_iArrayCode;
    const int saved = m_iCellCursor;
    // WriteCode counts from the cursor, so the cursor goes back to the block's start for this one
    // write. Left two rows down in a block of side 4, the last row would come out as 2 + 3 = 5 and
    // be refused.
    m_iCellCursor = 4 * C * m_iCellColumn + m_iArrayHeight * (4 * C * m_iCellRow) * C;
    WriteCode(C - 1, 4 * C - 1, -1.0f);
    // Put back so that later instructions still land where the script had positioned them.
    m_iCellCursor = saved;
    return 0;
}

// ---------------------------------------------------------------- files and memory

zeText0 zeEffectBranchSwarm::DataFile(const zeText0& name) const
{
    // A name that cannot be resolved gives an empty path, which the callers test by its length.
    zeText0 path;
    if (!ResolveDataFile(name, path))
        return zeText0();
    return path;
}

// Formats block rows first to last, both included, of the selected cell. The array's side must be
// the one SelectCell was last called with, because the cursor is used as it stands. The printed
// index counts within the block: with a side of 4, row 1 starts at 16.
zeText0 zeEffectBranchSwarm::DumpText(const float* array, size_t floats, int side, int first,
                                      int last) const
{
    const int R = 4 * m_iArrayHeight * side;
    zeText0 text;
    for (int j = first; j <= last; j++)
    {
        if (j > first)
            text = text + "\n";
        for (int k = 0; k < 4 * side; k++)
        {
            const size_t at = static_cast<size_t>(m_iCellCursor) + static_cast<size_t>(j * R + k);
            // Places past the end of the array print as 0 and are not read.
            const float v = at < floats ? array[at] : 0.0f;
            const zeText0 index = IntToStr(4 * side * j + k, 2);
            // Has to come before the test for multiples of four, which 0 would also pass; the line
            // would then open with a separator.
            if (k == 0)
                text = text + "[" + index + "] ";
            else if (k % 4 == 0)
                text = text + " | [" + index + "] ";
            else
                text = text + "  ";
            text = text + FloatToStr(v, 2, 4);
        }
    }
    return text;
}

// Brings a program into the textures in one of three ways: without a name from the array the
// instruction methods filled, from a .cod file by way of that array, or from an image file
// directly. In each case both textures of the pair are addressed, so they start from the same
// program.
int zeEffectBranchSwarm::luaCellLoadProgram(zeLuaVirtualMachine& vm)
{
    const zeText0 name = ArgText(vm, 1);
    zeLogMessage("CellLoadProgram:" + name);
    if (m_pCellCodeArray == nullptr)
        return 0;
    // This is the step that publishes a program written by script. Until then the instruction
    // calls have changed only the array in main memory.
    if (name.Length() == 0)
    {
        UploadTexture(m_pCellCodeTexture, m_pCellCodeArray, m_CellCodeFloats);
        UploadTexture(m_pCellCodeTextureSwap, m_pCellCodeArray, m_CellCodeFloats);
        return 0;
    }
    zeLogMessage("CellLoadProgram: trying to open " + name);
    const zeText0 path = DataFile(name);
    if (path.Length() == 0 || !zeFileManager::FileExists(path))
        return 0;
    zeLogMessage("CellLoadProgram: opening " + path);
    if (EndsWith(name, ".cod"))
    {
        zeLogMessage("CellLoadProgram: reading binary " + path);
        zeTexture* current = m_pCellCodeTextureCurrent;
        // Four floats per texel, so a 64 x 64 texture takes 16384. The smaller of this and the
        // array's length limits the read, which protects the array; without a current texture the
        // limit is 0.
        const size_t texture =
            current != nullptr ? 4 * static_cast<size_t>(current->GetWidth()) * current->GetHeight()
                               : 0;
        std::string why;
        const long read = zeCodReadFile(static_cast<const char*>(path), m_pCellCodeArray,
                                        std::min(texture, m_CellCodeFloats), &why);
        // On failure the upload is skipped and the textures keep their program.
        if (read < 0)
        {
            zeLogError(zeText0("CellLoadProgram: cannot read, ") + why.c_str() + ": " + path);
            return 0;
        }
        UploadTexture(m_pCellCodeTexture, m_pCellCodeArray, m_CellCodeFloats);
        UploadTexture(m_pCellCodeTextureSwap, m_pCellCodeArray, m_CellCodeFloats);
        return 0;
    }
    // The image goes straight into the textures and the array keeps its old content. A later call
    // without a name would therefore upload the old array over the image; CellDumpProgram first
    // reads the current texture back into the array.
    if (m_pCellCodeTexture != nullptr)
        m_pCellCodeTexture->BuildFromFile(path);
    if (m_pCellCodeTextureSwap != nullptr)
        m_pCellCodeTextureSwap->BuildFromFile(path);
    return 0;
}

// The ending picks the source as well as the format: .cod writes the array, an image is made from
// the current texture. Instructions that have not been uploaded yet therefore appear only in a
// .cod file.
int zeEffectBranchSwarm::luaCellSaveProgram(zeLuaVirtualMachine& vm)
{
    zeText0 name = ArgText(vm, 1);
    const int force = Arg(vm, 2);
    if (Guides() > 1)
        zeLogMessage("CellSaveProgram: " + name + " force rewrite:" + IntToStr(force));
    if (m_pCellCodeArray == nullptr)
        return 0;
    // The default name carries none of the endings tested below, so saving without a name produces
    // a PNG.
    if (name.Length() == 0)
        name = GetLabelName() + "_cellcode";
    const zeText0 path = DataFile(name);
    if (path.Length() == 0)
        return 0;
    if (Guides() > 1)
        zeLogMessage("CellSaveProgram: trying to save to " + path);
    // Only the value 1 allows overwriting; any other number, and a missing second argument,
    // refuses.
    if (zeFileManager::FileExists(path) && force != 1)
    {
        zeLogError("CellSaveProgram: File already exists. Must use 1 as second parameter to force "
                   "oerwriting.");
        return 0;
    }
    zeTexture* current = m_pCellCodeTextureCurrent;
    if (EndsWith(name, ".cod"))
    {
        const size_t texture =
            current != nullptr ? 4 * static_cast<size_t>(current->GetWidth()) * current->GetHeight()
                               : 0;
        if (!zeCodWriteFile(static_cast<const char*>(path), m_pCellCodeArray,
                            std::min(texture, m_CellCodeFloats)))
            zeLogError("CellSaveProgram: cannot write " + path);
        return 0;
    }
    // Both are needed: the current texture supplies the picture, the first of the pair its size.
    if (current == nullptr || m_pCellCodeTexture == nullptr)
        return 0;
    const int w = static_cast<int>(m_pCellCodeTexture->GetWidth());
    const int h = static_cast<int>(m_pCellCodeTexture->GetHeight());
    // The format is passed separately, so the path is given without its extension.
    const zeText0 base = WithoutExtension(path).c_str();
    if (EndsWith(name, ".exr"))
    {
        zeLogMessage("CellSaveProgram: trying to save EXR FORMAT to " + path);
        current->CreateThumbnail("EXR", w, h, base);
        return 0;
    }
    const std::string ext = Extension(name);
    zeLogMessage("CellSaveProgram: trying to save program to extension format: " +
                 zeText0(ext.c_str()));
    // Only an exact ".jpg" selects JPEG. Any other ending that gets here, ".jpeg" and ".JPG"
    // included, and a name without one, become PNG.
    current->CreateThumbnail(ext == ".jpg" ? "JPGNORMAL" : "PNG", w, h, base);
    return 0;
}

// Logs the selected cell's code as the current texture holds it. The logging level governs only
// the heading; the dump itself is written at any level.
int zeEffectBranchSwarm::luaCellDumpProgram(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    const bool selected = SelectCell(n, m_iArrayCode);
    if (Guides() > 1)
        zeLogMessage("CellDumpProgram: " + IntToStr(n) + "(" + IntToStr(m_iCellColumn) + "," +
                     IntToStr(m_iCellRow) + ")");
    if (selected && m_pCellCodeArray != nullptr && m_pCellCodeTextureCurrent != nullptr)
    {
        // Refreshes the whole array, not just this cell, so instructions not yet uploaded are
        // replaced by what the texture holds.
        ReadTexture(m_pCellCodeTextureCurrent, m_pCellCodeArray, m_CellCodeFloats);
        // Leaves no cell texture bound, so later OpenGL calls on the 2D target cannot change it by
        // accident.
        glBindTexture(GL_TEXTURE_2D, 0);
        zeLogMessage(
            DumpText(m_pCellCodeArray, m_CellCodeFloats, m_iArrayCode, 0, m_iArrayCode - 1));
    }
    return 0;
}

// Stores one float in a cell's memory block, in the array only; LoadMemory brings it to the
// textures. With a side and height of 4, address 21 splits into row 1, float 5, and lands 5 + 64 =
// 69 floats after the cursor.
int zeEffectBranchSwarm::luaWriteMemory(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    const int a = Arg(vm, 2);
    const float v = ArgF(vm, 3);
    m_iCellNumber = n;
    if (m_pCellMemoryArray != nullptr && m_pCellMemoryTexture != nullptr &&
        m_pCellMemoryTextureSwap != nullptr && SelectCell(n, m_iArrayMemory))
    {
        const int M = m_iArrayMemory;
        // An address row is 16 floats whatever the side, which equals the width of a block row
        // when the side is 4.
        const int q = a / 16;
        const int p = a - 16 * q;
        // Negative addresses need their own test: -1 gives q = 0 and p = -1, which pass the other
        // two.
        if (a < 0 || q >= M || p >= 4 * M)
            zeLogError("WriteMemory: address " + IntToStr(a) + " outside the cell's memory");
        else
        {
            const size_t at = static_cast<size_t>(m_iCellCursor) +
                              static_cast<size_t>(p + q * 4 * m_iArrayHeight * M);
            if (at < m_CellMemoryFloats)
                m_pCellMemoryArray[at] = v;
        }
    }
    // The script gets 1 even when the write was refused, so it is no sign of success; the log is.
    lua_pushnumber(vm, 1);
    return 1;
}

// Publishes what WriteMemory collected, to both textures of the pair. Many writes can share one
// upload, so a script calls this once at the end.
int zeEffectBranchSwarm::luaLoadMemory(zeLuaVirtualMachine&)
{
    if (m_pCellMemoryArray != nullptr && m_pCellMemoryTexture != nullptr &&
        m_pCellMemoryTextureSwap != nullptr)
    {
        UploadTexture(m_pCellMemoryTexture, m_pCellMemoryArray, m_CellMemoryFloats);
        UploadTexture(m_pCellMemoryTextureSwap, m_pCellMemoryArray, m_CellMemoryFloats);
    }
    return 0;
}

// Reads the memory back from the current texture, saves that texture as an image and logs the
// cell's block. The script receives no values; GetMemory is the call for that. Reading back
// replaces the whole array, so writes not yet uploaded with LoadMemory are lost.
int zeEffectBranchSwarm::luaDumpMemory(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    const bool selected = SelectCell(n, m_iArrayMemory);
    const bool verbose = Guides() > 1;
    if (verbose)
        zeLogMessage("DumpMemory: " + IntToStr(n) + " (" + IntToStr(m_iCellColumn) + "," +
                     IntToStr(m_iCellRow) + ")");
    if (m_pCellMemoryArray == nullptr || m_pCellMemoryTextureCurrent == nullptr)
    {
        if (verbose)
            zeLogWarning("CellMemory array not ready!");
        return 0;
    }
    if (!selected)
        return 0;
    zeResourceManager* resources = Resources();
    zeDataManager* data = resources != nullptr ? resources->GetDataMan() : nullptr;
    // The image shows the whole texture and has the same name for each cell, so the cell number
    // does not tell dumps apart. If the data manager is missing, only the image is skipped.
    if (data != nullptr && m_pCellMemoryTexture != nullptr)
        m_pCellMemoryTextureCurrent->CreateThumbnail(
            "PNGA", static_cast<int>(m_pCellMemoryTexture->GetWidth()),
            static_cast<int>(m_pCellMemoryTexture->GetHeight()), data->GetDataPath() + "/cellmem");
    ReadTexture(m_pCellMemoryTextureCurrent, m_pCellMemoryArray, m_CellMemoryFloats);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (verbose)
        zeLogMessage(DumpText(m_pCellMemoryArray, m_CellMemoryFloats, m_iArrayMemory, 0,
                              m_iArrayMemory - 1));
    return 0;
}

// Returns the floats of the requested block rows as separate results, after refreshing the array
// from the current texture. With a side of 4, rows 1 to 2 give 2 * 16 = 32 values. When nothing
// can be read the script gets no results at all, not zeros.
int zeEffectBranchSwarm::luaGetMemory(zeLuaVirtualMachine& vm)
{
    const int n = Arg(vm, 1);
    const int M = m_iArrayMemory;
    // Rows outside the cell's block are left out.
    const int first = std::max(Arg(vm, 2), 0);
    // Clamped to the block: rows 0 to 9 with a side of 4 become 0 to 3. A missing last row reads
    // as 0.
    const int last = std::min(Arg(vm, 3), M - 1);
    const bool selected = SelectCell(n, M);
    const bool verbose = Guides() > 1;
    if (verbose)
        zeLogMessage("GetMemory: " + IntToStr(n) + " (" + IntToStr(m_iCellColumn) + "," +
                     IntToStr(m_iCellRow) + ")");
    // The clamping can leave an empty range, such as rows 5 to 9 with a side of 4, where last
    // becomes 3. Stopping here keeps the count below positive.
    if (!selected || m_pCellMemoryArray == nullptr || m_pCellMemoryTextureCurrent == nullptr ||
        last < first)
        return 0;
    ReadTexture(m_pCellMemoryTextureCurrent, m_pCellMemoryArray, m_CellMemoryFloats);
    glBindTexture(GL_TEXTURE_2D, 0);
    const int count = 4 * M * (last - first + 1);
    // Lua guarantees a C function only 20 free stack slots, fewer than a single pair of rows needs
    // at a side of 4. The room is asked for before the first push, and if it cannot be had nothing
    // is returned.
    if (!lua_checkstack(vm, count))
        return 0;
    const int R = 4 * m_iArrayHeight * M;
    for (int j = first; j <= last; j++)
        for (int k = 0; k < 4 * M; k++)
        {
            const size_t at = static_cast<size_t>(m_iCellCursor) + static_cast<size_t>(j * R + k);
            // Each place in the range pushes exactly one number, with 0 for places beyond the
            // array, so the pushes match the count returned to Lua.
            lua_pushnumber(vm, at < m_CellMemoryFloats ? m_pCellMemoryArray[at] : 0.0f);
        }
    if (verbose)
    {
        zeLogMessage(IntToStr(count));
        zeLogMessage(DumpText(m_pCellMemoryArray, m_CellMemoryFloats, M, first, last));
    }
    return count;
}
