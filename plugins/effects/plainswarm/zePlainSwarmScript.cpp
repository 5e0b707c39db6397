// The plainswarm script methods (the particles as seen from Lua) and shots
// for the face construction texture mode.
#include "zeEffectPlainSwarm.h"

#include <GL/glew.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "config/zeConfig.h"
#include "foundation/zeFileManager.h"
#include "objects/zeConnector.h"
#include "render/zeTexture.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"
#include "resources/zeResourceManager.h"
#include "zeParticleScriptMethods.h"

namespace
{

// RegisterFunctions walks the name table up to ZE_PARTICLE_SCRIPT_METHODS, while the handler table
// in ScriptCalling is sized by ScriptMethods. The two counts have to agree, since name i is served
// by handler i. This catches a wrong count but not a wrong order.
static_assert(zeEffectPlainSwarm::ScriptMethods == ZE_PARTICLE_SCRIPT_METHODS);

// Arguments are read as numbers (0 for anything else), indexes truncated.
int Arg(lua_State* L, int n)
{
    // The cast drops the fraction towards zero, so 2.9 becomes 2 and -0.5 becomes 0, which
    // addresses the first particle. A boolean is not a number to lua_tonumber, so true is read as
    // 0.
    return static_cast<int>(lua_tonumber(L, n));
}

float ArgF(lua_State* L, int n)
{
    return static_cast<float>(lua_tonumber(L, n));
}

// Lets a getter return its usual number of values when the particle does not exist, so a script
// that assigns several variables at once gets zeros and not nil. The result is passed straight on
// as the handler's return count.
int PushZeros(lua_State* L, int n)
{
    for (int i = 0; i < n; i++)
        lua_pushnumber(L, 0);
    return n;
}

// Shots taken in this process, for unique archive names.
std::atomic<unsigned int> s_ShotCount{0};

} // namespace

// ---------------------------------------------------------------- registration

void zeEffectPlainSwarm::RegisterFunctions()
{
    zeZelvanObject::RegisterFunctions();
    // The names go in by table order, the first through RegisterBaseFunction. ScriptCalling
    // depends on that order, because it takes the method number minus m_iMethodBase as the index
    // of the handler.
    RegisterBaseFunction(zeParticleScriptMethods[0]);
    for (int i = 1; i < ZE_PARTICLE_SCRIPT_METHODS; i++)
        RegisterFunction(zeParticleScriptMethods[i]);
    ResetScriptCalling();
}

// Turns the global method number into an offset from this class's first method and calls the
// handler at that offset. With a base of 10, number 13 gives offset 3 and runs
// luaGetParticlePosition. Numbers outside the range go to the parent class.
int zeEffectPlainSwarm::ScriptCalling(zeLuaVirtualMachine& vm, int n)
{
    const int d = n - m_iMethodBase;
    // Both bounds are needed: a number below the base gives a negative offset, and either kind of
    // miss would index outside the handler table.
    if (d >= 0 && d < ScriptMethods)
    {
        ResetScriptCalling();
        typedef int (zeEffectPlainSwarm::*Handler)(zeLuaVirtualMachine&);
        // The order must match zeParticleScriptMethods entry by entry. When adding a method,
        // extend both tables at the same position: an initializer that is too short still compiles
        // and leaves null pointers at the end.
        static const Handler handlers[ScriptMethods] = {
            &zeEffectPlainSwarm::luaGetDelta,
            &zeEffectPlainSwarm::luaGetParticleCount,
            &zeEffectPlainSwarm::luaGetParticle,
            &zeEffectPlainSwarm::luaGetParticlePosition,
            &zeEffectPlainSwarm::luaGetParticleSize,
            &zeEffectPlainSwarm::luaGetParticleScale,
            &zeEffectPlainSwarm::luaGetParticleVelocity,
            &zeEffectPlainSwarm::luaGetParticleRotation,
            &zeEffectPlainSwarm::luaGetParticleGraphics,
            &zeEffectPlainSwarm::luaGetParticleOpacity,
            &zeEffectPlainSwarm::luaGetParticleColor,
            &zeEffectPlainSwarm::luaUpdateParticle,
            &zeEffectPlainSwarm::luaUpdateParticlePosition,
            &zeEffectPlainSwarm::luaUpdateParticleSize,
            &zeEffectPlainSwarm::luaUpdateParticleScale,
            &zeEffectPlainSwarm::luaUpdateParticleVelocity,
            &zeEffectPlainSwarm::luaUpdateParticleRotation,
            &zeEffectPlainSwarm::luaUpdateParticleGraphics,
            &zeEffectPlainSwarm::luaUpdateParticleOpacity,
            &zeEffectPlainSwarm::luaUpdateParticleColor,
            &zeEffectPlainSwarm::luaUpdateForce,
            &zeEffectPlainSwarm::luaShot,
            &zeEffectPlainSwarm::luaReInit,
            &zeEffectPlainSwarm::luaDrawPoint,
            &zeEffectPlainSwarm::luaGetParticleIntersection,
        };
        // A handler returns how many values it pushed on the Lua stack, which is the count Lua
        // hands to the script, so pushes and return value must be changed together.
        return (this->*handlers[d])(vm);
    }
    NextScriptCalling();
    return zeZelvanObject::ScriptCalling(vm, n);
}

// Particle indexes in scripts start at 0, as in the loop of luaGetParticleIntersection. The index
// is handed to the array as it is, and the handlers test the result for null before using it.
zePlainSwarm* zeEffectPlainSwarm::ScriptParticle(zeLuaVirtualMachine& vm, int arg)
{
    return m_PlainSwarmArray.Get(Arg(vm, arg));
}

// ---------------------------------------------------------------- readers

int zeEffectPlainSwarm::luaGetDelta(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, m_Dt);
    return 1;
}

int zeEffectPlainSwarm::luaGetParticleCount(zeLuaVirtualMachine& vm)
{
    lua_pushnumber(vm, static_cast<lua_Number>(m_PlainSwarmArray.Count()));
    return 1;
}

// The four values come in the order that luaUpdateParticle expects as arguments 2 to 5, so a
// script can read them, change one and write them all back.
int zeEffectPlainSwarm::luaGetParticle(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 4);
    lua_pushnumber(vm, p->Age.Duration());
    lua_pushnumber(vm, p->Visible ? 1 : 0);
    lua_pushnumber(vm, p->Mass);
    lua_pushnumber(vm, p->MaxAge);
    return 4;
}

int zeEffectPlainSwarm::luaGetParticlePosition(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 3);
    lua_pushnumber(vm, p->Pos3d.X());
    lua_pushnumber(vm, p->Pos3d.Y());
    lua_pushnumber(vm, p->Pos3d.Z());
    return 3;
}

// Returns the size with scaling applied, not the stored Size that luaUpdateParticleSize sets.
// Writing the result back would therefore apply the scale factors a second time at the next read.
int zeEffectPlainSwarm::luaGetParticleSize(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 2);
    // The scale parameters may depend on the particle's time, so it is set to this particle's age
    // before they are evaluated. An age of 1500 is set as 1.5. The value is not put back
    // afterwards.
    if (m_pParticleTime != nullptr && m_pParticleTime->GetData() != nullptr)
    {
        m_pParticleTime->GetData()->SetDouble(p->Age.Duration() * 0.001);
        m_pParticleTime->Update(true);
    }
    const double sx = m_Config.Eval(Ref(PS_SCALEX_PARTICLE));
    const double sy = m_Config.Eval(Ref(PS_SCALEY_PARTICLE));
    // Only the width takes the image proportion. With Size 10 by 10, both scale parameters 2,
    // Scale 0.5 and ImageProportion 1.5, the script gets 15 and 10.
    lua_pushnumber(vm, p->Size.X() * sx * p->Scale * p->ImageProportion);
    lua_pushnumber(vm, p->Size.Y() * sy * p->Scale);
    return 2;
}

int zeEffectPlainSwarm::luaGetParticleScale(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    lua_pushnumber(vm, p == nullptr ? 0.0 : p->Scale);
    return 1;
}

int zeEffectPlainSwarm::luaGetParticleVelocity(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 3);
    lua_pushnumber(vm, p->Velocity.X());
    lua_pushnumber(vm, p->Velocity.Y());
    lua_pushnumber(vm, p->Velocity.Z());
    return 3;
}

int zeEffectPlainSwarm::luaGetParticleRotation(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 3);
    lua_pushnumber(vm, p->Rotation.X());
    lua_pushnumber(vm, p->Rotation.Y());
    lua_pushnumber(vm, p->Rotation.Z());
    return 3;
}

int zeEffectPlainSwarm::luaGetParticleGraphics(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 4);
    lua_pushnumber(vm, p->GraphicTexture);
    lua_pushnumber(vm, p->GraphicFrame);
    lua_pushnumber(vm, p->GraphicFrameCount);
    lua_pushnumber(vm, p->GraphicFPS);
    return 4;
}

int zeEffectPlainSwarm::luaGetParticleOpacity(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    lua_pushnumber(vm, p == nullptr ? 0.0 : static_cast<float>(p->Alpha));
    return 1;
}

int zeEffectPlainSwarm::luaGetParticleColor(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return PushZeros(vm, 3);
    lua_pushnumber(vm, p->Color.X());
    lua_pushnumber(vm, p->Color.Y());
    lua_pushnumber(vm, p->Color.Z());
    return 3;
}

// ---------------------------------------------------------------- writers

int zeEffectPlainSwarm::luaUpdateParticle(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return 0;
    // A negative age is raised to 0 because the unsigned conversion would wrap it: -1 would become
    // 4294967295.
    const int age = Arg(vm, 2);
    p->Age.SetDuration(static_cast<uint32_t>(age < 0 ? 0 : age));
    // Visibility has to come as a number, the way luaGetParticle returns it. A Lua true is read as
    // 0 here and hides the particle.
    p->Visible = Arg(vm, 3) != 0;
    p->Mass = Arg(vm, 4);
    p->MaxAge = Arg(vm, 5);
    return 0;
}

// Replaces all three components. An argument the script leaves out is read as 0 and does not keep
// the old value; the other vector writers work the same way.
int zeEffectPlainSwarm::luaUpdateParticlePosition(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Pos3d = zeVector3<float>(ArgF(vm, 2), ArgF(vm, 3), ArgF(vm, 4));
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleSize(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Size = zeVector2<float>(ArgF(vm, 2), ArgF(vm, 3));
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleScale(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Scale = ArgF(vm, 2);
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleVelocity(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Velocity = zeVector3<float>(ArgF(vm, 2), ArgF(vm, 3), ArgF(vm, 4));
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleRotation(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Rotation = zeVector3<float>(ArgF(vm, 2), ArgF(vm, 3), ArgF(vm, 4));
    return 0;
}

// The arguments do not mirror luaGetParticleGraphics: the getter returns the frame count as its
// third value, while here the rate follows the frame directly and a fixed-frame flag comes last.
// Handing the getter's results straight back would put the frame count into GraphicFPS.
int zeEffectPlainSwarm::luaUpdateParticleGraphics(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p == nullptr)
        return 0;
    p->GraphicTexture = Arg(vm, 2);
    p->GraphicFrame = Arg(vm, 3);
    p->GraphicFPS = Arg(vm, 4);
    p->GraphicFixedFrame = Arg(vm, 5) != 0;
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleOpacity(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Alpha = ArgF(vm, 2);
    return 0;
}

int zeEffectPlainSwarm::luaUpdateParticleColor(zeLuaVirtualMachine& vm)
{
    zePlainSwarm* p = ScriptParticle(vm, 1);
    if (p != nullptr)
        p->Color = zeVector3<float>(ArgF(vm, 2), ArgF(vm, 3), ArgF(vm, 4));
    return 0;
}

int zeEffectPlainSwarm::luaUpdateForce(zeLuaVirtualMachine&)
{
    return 0;
}

// ---------------------------------------------------------------- actions

int zeEffectPlainSwarm::luaShot(zeLuaVirtualMachine& vm)
{
    lua_State* L = vm;
    // A boolean first argument is only logged and takes no shot. It must be tested before
    // lua_tostring, which returns null for a boolean and would make the call look like a shot
    // without a name.
    if (lua_isboolean(L, 1))
    {
        zeLogPush(lua_toboolean(L, 1) ? "true" : "false");
        return 0;
    }
    const char* name = lua_tostring(L, 1);
    // A missing name becomes the empty text, which makes Shot use the effect's own texture.
    // Left-out second and third arguments are 0, which means a random frame for a named buffer.
    Shot(name != nullptr ? zeText0(name) : zeText0(), Arg(L, 2), Arg(L, 3));
    return 0;
}

int zeEffectPlainSwarm::luaReInit(zeLuaVirtualMachine&)
{
    ReInit();
    return 0;
}

int zeEffectPlainSwarm::luaDrawPoint(zeLuaVirtualMachine& vm)
{
    const float x = ArgF(vm, 1);
    const float y = ArgF(vm, 2);
    // Texturing is switched off so that the point comes out plain white. The texture switch,
    // colour and point size set here stay in force after the call, and a current GL context is
    // required.
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glVertex2f(x, y);
    glEnd();
    return 0;
}

int zeEffectPlainSwarm::luaGetParticleIntersection(zeLuaVirtualMachine& vm)
{
    const float x = ArgF(vm, 1);
    const float y = ArgF(vm, 2);
    const float tx = m_Translate[0], ty = m_Translate[1];
    const float sx = m_Scale[0], sy = m_Scale[1];
    const double theta = m_IntersectionAngle / 180.0;
    const float cosT = static_cast<float>(std::cos(theta));
    const float sinT = static_cast<float>(std::sin(theta));
    // Stays -1 when nothing is hit. The loop does not stop at a hit, so with several matches the
    // script gets the highest index; invisible particles are skipped.
    int found = -1;
    const int n = static_cast<int>(m_PlainSwarmArray.Count());
    for (int i = 0; i < n; i++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(i);
        if (p == nullptr || !p->Visible)
            continue;
        const zeVector3<float>& P = p->Pos3d;
        const zeVector2<float>& S = p->Size;
        const float cx = cosT * (P.X() * sx) + tx;
        const float cy = sinT * (P.Y() * sy) + ty;
        // The edges are taken in particle units first, then scaled and moved. With P.X 10, S.X 4,
        // scale 2 and translation 5, left is 21 and right is 29.
        const float left = (P.X() - S.X() / 2.0f) * sx + tx;
        const float right = (P.X() + S.X() / 2.0f) * sx + tx;
        const float bottom = (P.Y() - S.Y() / 2.0f) * sy + ty;
        const float top = (P.Y() + S.Y() / 2.0f) * sy + ty;
        const float ax = left - cx, ay = bottom - cy;
        const float bx = right - cx, by = top - cy;
        const float hw = S.X() / 2.0f * sx;
        const float hh = S.Y() / 2.0f * sx;
        if (hw > std::fabs(x * ax + y * ay) && hh > std::fabs(x * bx + y * by))
            found = i;
    }
    lua_pushnumber(vm, found);
    return 1;
}

// ---------------------------------------------------------------- shots

void zeEffectPlainSwarm::Shot(zeText0 name, int fixed, int index)
{
    zeLogPush("zeEffectPlainSwarm::Shot: Shot activated!!!!" + name);
    // The results of the previous shot are dropped before any early return. From here on a null
    // m_pShotTexture means that no source image was found.
    m_pShotTexture = nullptr;
    if (pSubSample != nullptr && samplebuffer != nullptr)
    {
        // The sample buffer belongs to this object and is freed here, while pSubSample belongs to
        // the texture manager and is only forgotten.
        delete[] samplebuffer;
        samplebuffer = nullptr;
        pSubSample = nullptr;
    }
    m_SubSampleGLId = 0;
    m_ShotGLId = 0;
    // In the other texture modes a shot does no more than clear the earlier one.
    if (m_TextureMode != PARTICLES_TEXTUREMODE_MANY2PATCH)
        return;

    zeResourceManager* resources = Resources();
    zeTextureManager* textures = resources != nullptr ? resources->GetTextureMan() : nullptr;
    if (textures == nullptr)
        return;

    // A name selects a frame of that texture buffer; without a name the picture comes from the
    // effect's own texture parameter.
    if (name.Length() > 0)
    {
        zeTextureBuffer* B = nullptr;
        const int i = textures->GetTextureBuffer(name, 1, "JPGAVERAGE");
        if (i >= 0)
        {
            B = textures->GetTextureBuffer(i);
            if (B != nullptr)
                B->UpdateImages(1);
        }
        if (B != nullptr)
        {
            B->UpdateImages(1);
            // The number of processed images is the range from which a frame is chosen, so with
            // none there is nothing to pick and the shot ends at the null test below.
            const int n = B->GetImagesProcessed();
            if (n < 1)
                zeLogError("no images processed yet");
            else
            {
                int x;
                // With 8 images, a fixed shot takes frame 7 for index -1 and frame 3 for index 3.
                // Otherwise the index is ignored, and a random value of 0.4 gives floor(3.2),
                // frame 3.
                if (fixed != 0)
                    x = index < 0 ? n - 1 : index;
                else
                    x = static_cast<int>(std::floor(zeMath<float>::UnitRandom(0) * n));
                // Both ids point at the source frame for now and are replaced once the stored
                // copies are loaded. An id of 0 leaves the texture pointer null.
                m_ShotGLId = m_SubSampleGLId = B->GetFrame(static_cast<unsigned int>(x));
                if (m_ShotGLId > 0)
                    m_pShotTexture = B->GetTexture(static_cast<unsigned int>(x));
            }
        }
    }
    else
    {
        m_ShotGLId = m_SubSampleGLId =
            static_cast<int>(m_Config.GetGLId(Ref(PS_TEXTURE), &m_EffectState.tempo));
        if (m_ShotGLId > 0)
            m_pShotTexture = m_Config[Ref(PS_TEXTURE)].GetData().Texture();
    }
    if (m_pShotTexture == nullptr)
        return;

    // A name of its own for every archived shot: the second and a counter,
    // without touching the random sequence of the placement.
    char stamp[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H-%M-%S-", &local);
    // The atomic increment gives each shot its own number, even for several within one second or
    // on different threads. The count restarts with the process, where the time stamp keeps names
    // apart.
    const unsigned int count = ++s_ShotCount;

    m_ShotWidth = static_cast<int>(m_pShotTexture->GetWidth());
    m_ShotHeight = static_cast<int>(m_pShotTexture->GetHeight());
    // The casts keep the fraction: 640 by 480 gives 1.33, where integer division would give 1. A
    // height below 1 falls back to 1.0 and avoids dividing by zero.
    m_ShotProportion = m_ShotHeight < 1
                           ? 1.0f
                           : static_cast<float>(m_ShotWidth) / static_cast<float>(m_ShotHeight);

    zeText0 data;
    GetDataPath(data);
    // The length is tested first because an empty path has no last character to look at. An empty
    // path stays empty, which makes the file names relative.
    if (data.Length() > 0 && data[data.Length() - 1] != '/' && data[data.Length() - 1] != '\\')
        data += "/";
    // The names carry no extension here; the code below adds ".png" when it copies or loads the
    // files that CreateThumbnail wrote. Each new shot reuses the same two names for a given label.
    const zeText0 high = GetLabelName() + "ALTA";
    const zeText0 low = GetLabelName() + "BAJA";
    const zeText0 highPath = data + high;
    const zeText0 lowPath = data + low;
    const zeText0 archivePath = data + "cams/" + stamp + IntToStr(count) + "-" + high;

    m_pShotTexture->CreateThumbnail("PNG", m_ShotWidth, m_ShotHeight, highPath);
    // The small picture is requested at m_cols by m_rows, so its pixels, read into samplebuffer at
    // the end, correspond to columns and rows.
    m_pShotTexture->CreateThumbnail("PNG", m_cols, m_rows, lowPath);
    // Only shots of the effect's own texture are archived, not frames taken from a named buffer.
    if (name.Length() == 0)
    {
        // With an error code the call does not throw, and a folder that already exists is no
        // error. The code is not looked at, so a failure here does not stop the shot.
        std::error_code ec;
        std::filesystem::create_directories(std::string(data + "cams"), ec);
        zeFileManager::CopyFile(highPath + ".png", archivePath + ".png");
    }

    // Returns the manager's id for a picture, negative if it could not be had. A texture known
    // from an earlier shot is rebuilt from its file, because the name is the same but the contents
    // have just been overwritten. This must run after both pictures are written.
    auto load = [&](const zeText0& file, const zeText0& path) -> int
    {
        int id = textures->GetTextureZEId(file, 0, false);
        if (id < 0)
            id = textures->AddTexture(file);
        else if (zeTexture* t = textures->GetTexture(static_cast<unsigned int>(id)))
            t->BuildFromFile(path);
        return id;
    };
    const int h = load(high + ".png", highPath + ".png");
    const int l = load(low + ".png", lowPath + ".png");
    // From here the shot id refers to the stored copy. If that did not load, the id of the source
    // texture is kept.
    if (h >= 0 && textures->GetTexture(static_cast<unsigned int>(h)) != nullptr)
        m_ShotGLId =
            static_cast<int>(textures->GetTexture(static_cast<unsigned int>(h))->GetGLId());
    if (l >= 0)
    {
        pSubSample = textures->GetTexture(static_cast<unsigned int>(l));
        if (pSubSample != nullptr)
        {
            m_SubSampleGLId = static_cast<int>(pSubSample->GetGLId());
            // Covers a buffer that is still allocated although pSubSample was null at the start;
            // deleting null does nothing.
            delete[] samplebuffer;
            // Three bytes per pixel, red, green and blue: 64 by 48 needs 9216. The cast comes
            // first so that the product is computed as size_t.
            const size_t size =
                static_cast<size_t>(pSubSample->GetWidth()) * pSubSample->GetHeight() * 3;
            // At least one byte is allocated, and the empty parentheses set the buffer to zero, so
            // its contents are defined before the pixels are read in.
            samplebuffer = new unsigned char[size > 0 ? size : 1]();
            pSubSample->GetBuffer(samplebuffer, GL_RGB, GL_UNSIGNED_BYTE);
        }
    }
}
