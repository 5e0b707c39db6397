// The plainswarm effect object: its records, life cycle, parameter
// declaration and the per-frame copy of its parameters.
#include "zeEffectPlainSwarm.h"

#include <GL/glew.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "foundation/zeTimeManager.h"
#include "math/zeMath.h"
#include "render/zeTextureMemory.h"
#include "objects/zeConnector.h"
#include "resources/zeResourceManager.h"

// ---------------------------------------------------------------- records

zePlainSwarm::zePlainSwarm()
    : Pos3d(0, 0, 0), Velocity(0, 0, 0), Force(0, 0, 0), dpdt(0, 0, 0), dvdt(0, 0, 0), Mass(1.0),
      Visible(false), MaxAge(0), Alpha(1.0), Scale(1.0), Destination(0, 0, 0), Pos(0, 0),
      TCoord(0, 0), TCoord2(0, 0), Size(0, 0), TSize(0, 0), TSize2(0, 0), U(0, 0, 0), V(0, 0, 0),
      W(0, 0, 0), Rotation(0, 0, 0), GLId(-1), GLId2(-1), pTextureMemory(nullptr),
      GraphicFixedFrame(false), GraphicTexture(-1), GraphicFrame(0), GraphicFrameCount(0),
      GraphicFPS(0), ImageProportion(1.0f), ImageIndex(0), Color(1, 1, 1), ViewDepth(0.0)
{
    // The age clock is held from construction, so a particle does not grow old before it is
    // emitted; ResetTimers puts living particles back into this same state, stopped and invisible.
    Age.Stop();
}

// Gives nothing back for the picture in pTextureMemory: whoever deletes a particle has to call
// ReleaseReference on it first, as FreeParticles does.
zePlainSwarm::~zePlainSwarm() {}

// These zeros last until UpdateParameters copies the evaluated parameters over most of them.
// m_LastBornIndex starts at -1, the value ResetTimers also restores, because 0 is already a valid
// particle slot.
zePlainSwarmPhysics::zePlainSwarmPhysics()
    : m_MaxAge(0), m_EmitionPeriod(0), m_EmitionRate(0), m_CreationMethod(0), m_OrientationMode(0),
      m_FadeIn(0), m_FadeOut(0), m_SizeIn(0), m_SizeOut(0), m_EmitterType(0),
      m_EmitterVector(0, 0, 0), m_EmitterSize(0, 0, 0), m_AttractorType(0), m_AttractorMode(0),
      m_AttractorVector(0, 0, 0), m_EyeVector(0, 0, 0), m_ViewVector(0, 0, 0),
      m_UpViewVector(0, 1, 0), m_LightVector(0, 0, 0), m_LightMode(0), m_RandomVelocity(0),
      m_VelocityVector(0, 0, 0), m_RandomPosition(0), m_PositionVector(0, 0, 0), m_RandomMotion(0),
      m_MotionVector(0, 0, 0), m_Gravity(0), m_Viscosity(0), m_LastBornIndex(-1),
      m_LastBornImageIndex(0)
{
    m_EmitionTimer.Stop();
}

zePlainSwarmPhysics::~zePlainSwarmPhysics() {}

// ---------------------------------------------------------------- parameters

namespace
{

// One row of the declaration table. GetDefinition turns a row into a declared parameter, ParamName
// finds a row by its reference, and DeclaredNumber takes the start value of the finite-value
// filter from it, so a changed default takes effect in both places.
struct ParamDecl
{
    const char* name;
    zeParamType type;
    int reference;
    // Up to three (text, keyword) pairs; a null text ends the list. A null
    // first text: no default of its own (the type's standard default).
    const char* texts[3];
    // Parallel to texts: keywords[n] describes texts[n]. The first keyword also decides whether
    // DeclaredNumber accepts the row, since it looks for "FUNCTION".
    const char* keywords[3];
    const char* options;
};

// A row whose default is an expression to evaluate. The type stays an argument because
// translations, rotations and scales have parameter types of their own. The "FUNCTION" keyword
// makes the default text double as the fallback number, so that text has to be something strtod
// can read.
#define PS_F(name, type, ref, text)                                                                \
    {                                                                                              \
        name, type, ref, {text, nullptr, nullptr}, {"FUNCTION", nullptr, nullptr}, ""              \
    }
// A row with a plain number, optionally with a comma-separated list of names for its values.
// DeclaredNumber skips these rows, so their fallback is 0; the ones UpdateParameters uses are read
// with Int and do not pass through m_Finite.
#define PS_N(name, ref, text, options)                                                             \
    {                                                                                              \
        name, ZE_PARAM_NUM, ref, {text, nullptr, nullptr}, {"NUM", nullptr, nullptr}, options      \
    }

// The effect's own parameters in declaration order.
const ParamDecl s_Params[] = {
    {"particlecolor", ZE_PARAM_COLOR, PS_PARTICLECOLOR, {nullptr}, {nullptr}, ""},
    {"font", ZE_PARAM_FONT, PS_FONT, {"Default", "0", "32.0"}, {"TXT", "NUM", "NUM"}, ""},
    {"text",
     ZE_PARAM_TEXT,
     PS_TEXT,
     {"Insert text in text parameter", nullptr, nullptr},
     {"TXT", nullptr, nullptr},
     ""},
    PS_N("ortho", PS_ORTHO, "0", ""),
    {"texture", ZE_PARAM_TEXTURE, PS_TEXTURE, {"default", nullptr, nullptr}, {"TXT"}, ""},
    {"folders", ZE_PARAM_TEXTUREFOLDER, PS_FOLDERS, {"", nullptr, nullptr}, {"TXT"}, ""},
    PS_N("texture_mode", PS_TEXTURE_MODE, "0", "UNIT,PATCH,MANY,MANY2PATCH,MANYBYORDER"),
    {"blending", ZE_PARAM_BLENDING, PS_BLENDING, {"0", nullptr, nullptr}, {"NUM"}, ""},
    PS_N("width", PS_WIDTH, "9", ""),
    PS_N("height", PS_HEIGHT, "9", ""),
    PS_F("sizex", ZE_PARAM_FUNCTION, PS_SIZEX, "10.0"),
    PS_F("sizey", ZE_PARAM_FUNCTION, PS_SIZEY, "10.0"),
    PS_F("sizez", ZE_PARAM_FUNCTION, PS_SIZEZ, "10.0"),
    PS_F("gravity", ZE_PARAM_FUNCTION, PS_GRAVITY, "0.0"),
    PS_F("viscosity", ZE_PARAM_FUNCTION, PS_VISCOSITY, "0.8"),
    PS_F("maxage", ZE_PARAM_FUNCTION, PS_MAXAGE, "3000"),
    PS_F("emitionperiod", ZE_PARAM_FUNCTION, PS_EMITIONPERIOD, "10"),
    PS_F("emitionrate", ZE_PARAM_FUNCTION, PS_EMITIONRATE, "1"),
    PS_N("deathperiod", PS_DEATHPERIOD, "1", ""),
    {"particlescript", ZE_PARAM_SCRIPT, PS_PARTICLESCRIPT, {nullptr}, {nullptr}, ""},
    PS_N("randommethod", PS_RANDOMMETHOD, "0", "NOISY,COLINEAR,PERPENDICULAR"),
    PS_N("creationmethod", PS_CREATIONMETHOD, "0", "LINEAR,PLANAR,VOLUMETRIC,CENTER"),
    PS_N("orientationmode", PS_ORIENTATIONMODE, "0", "FIXED,CAMERA,MOTION,ACCELERATION,NORMAL"),
    PS_F("fadein", ZE_PARAM_FUNCTION, PS_FADEIN, "0"),
    PS_F("fadeout", ZE_PARAM_FUNCTION, PS_FADEOUT, "0"),
    PS_F("sizein", ZE_PARAM_FUNCTION, PS_SIZEIN, "0"),
    PS_F("sizeout", ZE_PARAM_FUNCTION, PS_SIZEOUT, "0"),
    PS_N("attractortype", PS_ATTRACTORTYPE, "0", "POINT,GRID,SPHERE,TUBE,JET,TRACKER,VERTEX"),
    PS_N("attractormode", PS_ATTRACTORMODE, "0", "ACCELERATION,STICK,BOUNCE,BREAKS,BRAKE,LINEAR"),
    PS_F("attractorvectorx", ZE_PARAM_FUNCTION, PS_ATTRACTORVECTORX, "0"),
    PS_F("attractorvectory", ZE_PARAM_FUNCTION, PS_ATTRACTORVECTORY, "0"),
    PS_F("attractorvectorz", ZE_PARAM_FUNCTION, PS_ATTRACTORVECTORZ, "0"),
    PS_N("emittertype", PS_EMITTERTYPE, "0",
         "GRID,SPHERE,TUBE,JET,POINT,TRACKER,TRACKER2,SPIRAL,CIRCLE"),
    PS_F("emittervectorx", ZE_PARAM_FUNCTION, PS_EMITTERVECTORX, "0"),
    PS_F("emittervectory", ZE_PARAM_FUNCTION, PS_EMITTERVECTORY, "0"),
    PS_F("emittervectorz", ZE_PARAM_FUNCTION, PS_EMITTERVECTORZ, "0"),
    PS_F("randomposition", ZE_PARAM_FUNCTION, PS_RANDOMPOSITION, "0"),
    PS_F("randompositionx", ZE_PARAM_FUNCTION, PS_RANDOMPOSITIONX, "0"),
    PS_F("randompositiony", ZE_PARAM_FUNCTION, PS_RANDOMPOSITIONY, "0"),
    PS_F("randompositionz", ZE_PARAM_FUNCTION, PS_RANDOMPOSITIONZ, "0"),
    PS_F("randomvelocity", ZE_PARAM_FUNCTION, PS_RANDOMVELOCITY, "1.0"),
    PS_F("randomvelocityx", ZE_PARAM_FUNCTION, PS_RANDOMVELOCITYX, "1.0"),
    PS_F("randomvelocityy", ZE_PARAM_FUNCTION, PS_RANDOMVELOCITYY, "1.0"),
    PS_F("randomvelocityz", ZE_PARAM_FUNCTION, PS_RANDOMVELOCITYZ, "1.0"),
    PS_F("randommotion", ZE_PARAM_FUNCTION, PS_RANDOMMOTION, "0.0"),
    PS_F("randommotionx", ZE_PARAM_FUNCTION, PS_RANDOMMOTIONX, "0.0"),
    PS_F("randommotiony", ZE_PARAM_FUNCTION, PS_RANDOMMOTIONY, "0.0"),
    PS_F("randommotionz", ZE_PARAM_FUNCTION, PS_RANDOMMOTIONZ, "0.0"),
    PS_F("rotatex_particle", ZE_PARAM_ROTATEX, PS_ROTATEX_PARTICLE, "0.0"),
    PS_F("rotatey_particle", ZE_PARAM_ROTATEY, PS_ROTATEY_PARTICLE, "0.0"),
    PS_F("rotatez_particle", ZE_PARAM_ROTATEZ, PS_ROTATEZ_PARTICLE, "0.0"),
    PS_F("scalex_particle", ZE_PARAM_SCALEX, PS_SCALEX_PARTICLE, "1.0"),
    PS_F("scaley_particle", ZE_PARAM_SCALEY, PS_SCALEY_PARTICLE, "1.0"),
    PS_F("scalez_particle", ZE_PARAM_SCALEZ, PS_SCALEZ_PARTICLE, "1.0"),
    PS_N("time_to_revelation", PS_TIME_TO_REVELATION, "2000", ""),
    PS_N("time_of_revelation", PS_TIME_OF_REVELATION, "3000", ""),
    PS_N("time_to_restoration", PS_TIME_TO_RESTORATION, "2000", ""),
    PS_N("time_of_restoration", PS_TIME_OF_RESTORATION, "3000", ""),
    PS_N("drawing_features", PS_DRAWING_FEATURES, "0", "NO,YES"),
    PS_F("translatex", ZE_PARAM_TRANSLATEX, PS_TRANSLATEX, "0.0"),
    PS_F("translatey", ZE_PARAM_TRANSLATEY, PS_TRANSLATEY, "0.0"),
    PS_F("translatez", ZE_PARAM_TRANSLATEZ, PS_TRANSLATEZ, "0.0"),
    PS_F("rotatex", ZE_PARAM_ROTATEX, PS_ROTATEX, "0.0"),
    PS_F("rotatey", ZE_PARAM_ROTATEY, PS_ROTATEY, "0.0"),
    PS_F("rotatez", ZE_PARAM_ROTATEZ, PS_ROTATEZ, "0.0"),
    PS_F("scalex", ZE_PARAM_SCALEX, PS_SCALEX, "1.0"),
    PS_F("scaley", ZE_PARAM_SCALEY, PS_SCALEY, "1.0"),
    PS_F("scalez", ZE_PARAM_SCALEZ, PS_SCALEZ, "1.0"),
    PS_F("eyex", ZE_PARAM_FUNCTION, PS_EYEX, "0.0"),
    PS_F("eyey", ZE_PARAM_FUNCTION, PS_EYEY, "0.0"),
    PS_F("eyez", ZE_PARAM_FUNCTION, PS_EYEZ, "10.0"),
    PS_F("viewx", ZE_PARAM_FUNCTION, PS_VIEWX, "0.0"),
    PS_F("viewy", ZE_PARAM_FUNCTION, PS_VIEWY, "0.0"),
    PS_F("viewz", ZE_PARAM_FUNCTION, PS_VIEWZ, "0.0"),
    PS_F("upviewx", ZE_PARAM_FUNCTION, PS_UPVIEWX, "0.0"),
    PS_F("upviewy", ZE_PARAM_FUNCTION, PS_UPVIEWY, "1.0"),
    PS_F("upviewz", ZE_PARAM_FUNCTION, PS_UPVIEWZ, "0.0"),
    PS_N("orderingmode", PS_ORDERINGMODE, "0", "NONE,ZDEPTHTEST,ZPOSITION,COMPLETE"),
    PS_N("lightmode", PS_LIGHTMODE, "0", ""),
    PS_F("lightx", ZE_PARAM_FUNCTION, PS_LIGHTX, "0.0"),
    PS_F("lighty", ZE_PARAM_FUNCTION, PS_LIGHTY, "4.0"),
    PS_F("lightz", ZE_PARAM_FUNCTION, PS_LIGHTZ, "0.0"),
    PS_F("deltax_particle", ZE_PARAM_TRANSLATEX, PS_DELTAX_PARTICLE, "0.0"),
    PS_F("deltay_particle", ZE_PARAM_TRANSLATEY, PS_DELTAY_PARTICLE, "0.0"),
    PS_F("deltaz_particle", ZE_PARAM_TRANSLATEZ, PS_DELTAZ_PARTICLE, "0.0"),
};

#undef PS_F
#undef PS_N

const int s_OwnParams = static_cast<int>(sizeof(s_Params) / sizeof(s_Params[0]));
// 85 own rows plus the 7 standard names make the 92 of PS_PARAM_COUNT. A new parameter needs an
// enumerator, a row and a new number here. The check counts rows and does not notice two rows
// sharing one reference.
static_assert(sizeof(s_Params) / sizeof(s_Params[0]) == 85, "85 own parameters");

// The standard parameters that get reference numbers 0 ... 6.
const char* const s_Standard[] = {"inlet", "outlet", "script", "alpha", "color", "syncro", "phase"};

// The first null text decides how many pairs are used, so pairs have to be filled from the front.
// "font" has three texts and yields a value of three pairs ("Default", "0", "32.0"); "ortho" has
// one and yields the single pair "0", "NUM".
zeValue DefaultValue(const ParamDecl& d)
{
    // Taken by "particlecolor" and "particlescript", whose first text is null.
    if (d.texts[0] == nullptr)
        return zeValue("INVALID", ZE_VALUE_UNDEFINED);
    if (d.texts[1] == nullptr)
        return zeValue(d.texts[0], d.keywords[0]);
    if (d.texts[2] == nullptr)
        return zeValue(d.texts[0], d.keywords[0], d.texts[1], d.keywords[1]);
    return zeValue(d.texts[0], d.keywords[0], d.texts[1], d.keywords[1], d.texts[2], d.keywords[2]);
}

// The declared default of a number parameter (the start of its finite
// value); 0 for the others.
double DeclaredNumber(int reference)
{
    // These two are standard parameters without a row in s_Params, so the search below would give
    // 0. For PS_SYNCRO that would matter at once: UpdateDt multiplies by it, and a fallback of 0
    // would stop the simulation's time.
    if (reference == PS_ALPHA || reference == PS_SYNCRO)
        return 1.0;
    // "viscosity" gives 0.8 from its text "0.8", while "width" gives 0 although its default is
    // "9", because its keyword is "NUM".
    for (const ParamDecl& d : s_Params)
        if (d.reference == reference && d.texts[0] != nullptr && d.keywords[0] != nullptr &&
            std::strcmp(d.keywords[0], "FUNCTION") == 0)
            return std::strtod(d.texts[0], nullptr);
    return 0.0;
}

} // namespace

// Turns a reference number back into the declared name, for Init's binding and for the log label
// in FiniteEvalDouble. The result points to a string literal, so the caller may keep it and must
// not free it.
const char* zeEffectPlainSwarm::ParamName(int reference)
{
    if (reference >= 0 && reference < 7)
        return s_Standard[reference];
    // The table has to be searched, not indexed by reference - 7, because its order differs from
    // the enum's: "rotatex" follows "translatez" here, whereas PS_SCALEX follows PS_TRANSLATEZ
    // there.
    for (const ParamDecl& d : s_Params)
        if (d.reference == reference)
            return d.name;
    return "";
}

// The base class declares its parameters first and the effect's rows are added behind them. A null
// definition from the base is handed on unchanged.
zeConfigDefinition* zeEffectPlainSwarm::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    for (int i = 0; i < s_OwnParams; i++)
    {
        const ParamDecl& d = s_Params[i];
        def->Add(d.name, d.type, d.reference, DefaultValue(d), d.options);
    }
    return def;
}

// ---------------------------------------------------------------- life cycle

zeEffectPlainSwarm::zeEffectPlainSwarm()
    : m_pParticleTime(nullptr), m_pParticleIndex(nullptr), m_pParticleI(nullptr),
      m_pParticleJ(nullptr), m_pTrackerData(nullptr), m_bTrackerRefused(false),
      m_bTrackerActive(false), m_TrackerInletIndex(-1), m_TrackerBarycenter(0, 0), m_rows(0),
      m_cols(0), m_bSidesSet(false), m_EmitterSizeX(0), m_TimeOfRevelation(0),
      m_TimeOfRestoration(0), m_DrawingFeatures(0), m_TextureMode(0), m_bOrtho(false),
      m_RevelationStatus(PARTICLES_REVELATIONSTATUS_FULLRESTORED), m_EmittedCount(0),
      m_LastTicks(0), m_pShotTexture(nullptr), pSubSample(nullptr), samplebuffer(nullptr),
      m_ShotGLId(0), m_SubSampleGLId(0), m_DrawCount(0), m_ShotWidth(0), m_ShotHeight(0),
      m_ShotProportion(1.0f), m_RedFactor(1.0f), m_GreenFactor(1.0f), m_BlueFactor(1.0f),
      m_MaxAgeFactor(1.0f), m_EmitionPeriodFactor(1.0f), m_ControlFactorV(1.0f),
      m_ControlFactorW(1.0f), m_ControlFactorX(1.0f), m_Translate{0, 0, 0}, m_Scale{1, 1, 1},
      m_IntersectionAngle(0.0f), m_OrderingMode(0), m_DtRel(0.0), m_Dt(0.0), m_TimerObjectId(-1),
      m_bNonFiniteStep(false), m_CleanSteps(0)
{
    // Both matrices start as the identity: the comparisons convert to 1 or 0, so row 2 becomes (0,
    // 0, 1, 0). UpdateParameters replaces them with the real rotation, scale and translation.
    for (int r = 0; r < 4; r++)
    {
        m_Rot[r] = zeVector4<float>(r == 0, r == 1, r == 2, r == 3);
        m_TS[r] = m_Rot[r];
    }
    SetName("plainswarm");
}

// The qualified call names the Finish that runs, since a destructor cannot reach an override in a
// derived class anyway. Particles and the sample buffer are freed here because Finish itself
// leaves them allocated.
zeEffectPlainSwarm::~zeEffectPlainSwarm()
{
    zeEffectPlainSwarm::Finish();
    FreeParticles();
    delete[] samplebuffer;
    samplebuffer = nullptr;
}

// Gives null when there is no manager or it is of another type, so callers have to test the
// result, as FreeParticles does.
zeResourceManager* zeEffectPlainSwarm::Resources() const
{
    return dynamic_cast<zeResourceManager*>(m_pResourceManager);
}

// The order matters: inlets first, then PreInit, then the binding of names to reference numbers,
// then the start values of m_Finite. Only after these can UpdateParameters evaluate anything, and
// its results are in m_Physics before InitPlainSwarm builds the grid.
bool zeEffectPlainSwarm::Init()
{
    // Ties a member pointer to the name and type of its inlet, so one loop can create all four and
    // leave each one reachable both through its member and through m_Inlets.
    struct OwnInlet
    {
        zeInlet** slot;
        const char* name;
        zeDataType type;
    };
    const OwnInlet inlets[] = {{&m_pParticleTime, "particletime", ZE_DATA_NUMBER_DOUBLE},
                               {&m_pParticleIndex, "particleindex", ZE_DATA_NUMBER_LONG},
                               {&m_pParticleI, "particlei", ZE_DATA_NUMBER_LONG},
                               {&m_pParticleJ, "particlej", ZE_DATA_NUMBER_LONG}};
    for (const OwnInlet& o : inlets)
    {
        zeInlet* inlet = new zeInlet();
        *o.slot = inlet;
        // The count is read before Add, so the number given to the inlet equals its position in
        // m_Inlets: with three inlets already there, this one gets 3. Adding first would shift it
        // by one.
        inlet->Init(o.name, static_cast<int>(m_Inlets.Count()), o.type);
        m_Inlets.Add(inlet);
    }

    if (!PreInit())
        return false;

    // GLEW fills its function pointers in glewInit, so a null pointer here means this has not
    // happened yet or the driver lacks the extension. The call needs a current OpenGL context.
    if (glActiveTextureARB == nullptr)
        glewInit();

    // Every parameter to its reference number; the particle scales before
    // the particle rotations.
    if (m_Config.GetConfigDefinition() != nullptr)
    {
        for (int r = 0; r < PS_PARAM_COUNT; r++)
        {
            int reference = r;
            // Swaps two blocks of three in the order of the calls: at r = 55 reference 58
            // (PS_SCALEX_PARTICLE) is bound, at r = 58 reference 55 (PS_ROTATEX_PARTICLE). Each
            // name still gets its own number, and the arithmetic relies on the six enumerators
            // staying adjacent, rotations before scales.
            if (r >= PS_ROTATEX_PARTICLE && r <= PS_SCALEZ_PARTICLE)
                reference = r < PS_SCALEX_PARTICLE ? r + 3 : r - 3;
            m_Config.DefineParamIndex(reference, ParamName(reference));
        }
    }

    // Has to come before UpdateParameters, which already evaluates through m_Finite. A repeated
    // Init thereby falls back to the declared defaults and not to a value left from the previous
    // run.
    for (int r = 0; r < PS_PARAM_COUNT; r++)
        m_Finite[r].Reset(DeclaredNumber(r));
    m_bNonFiniteStep = false;
    m_CleanSteps = 0;
    // Forgetting the name makes UpdateParameters see a change, so the script is loaded and its
    // "Init" run again after a repeated Init.
    m_Physics.m_ParticleScript = zeText0();
    m_EmittedCount = 0;
    m_LastTicks = 0;
    m_DrawCount = 0;
    m_bOrtho = false;
    m_bTrackerActive = false;
    m_pTrackerData = nullptr;
    UpdateParameters();
    ResetTimers();
    // Width becomes the columns and height the rows; the defaults of 9 and 9 give 81 particles.
    InitPlainSwarm(m_Config.Int(Ref(PS_WIDTH)), m_Config.Int(Ref(PS_HEIGHT)), true);
    // The sides the file gave were checked just now.
    m_bSidesSet = false;
    m_pShotTexture = nullptr;
    pSubSample = nullptr;
    // A repeated Init may find a buffer from an earlier shot; deleting null does nothing on the
    // first one.
    delete[] samplebuffer;
    samplebuffer = nullptr;
    m_ShotGLId = 0;
    m_SubSampleGLId = 0;
    m_ShotWidth = 0;
    m_ShotHeight = 0;
    m_ShotProportion = 1.0f;
    m_RedFactor = m_GreenFactor = m_BlueFactor = 1.0f;
    m_MaxAgeFactor = m_EmitionPeriodFactor = 1.0f;
    m_ControlFactorV = m_ControlFactorW = m_ControlFactorX = 1.0f;
    // Looked up once and kept. Update takes a negative index to mean that there is no tracker
    // inlet.
    m_TrackerInletIndex = GetInletIndex("FEATURETRACKER");
    return true;
}

// The grid and the sample buffer survive this call; the destructor frees them.
bool zeEffectPlainSwarm::Finish()
{
    return PreFinish();
}

void zeEffectPlainSwarm::Update(zeEventList* events)
{
    // The tracker inlet reads "updated" only in a frame whose messages
    // brought it data: the sender's data is not read once it stops sending.
    zeInlet* tracker = m_TrackerInletIndex >= 0 ? m_Inlets.Get(m_TrackerInletIndex) : nullptr;
    // Has to precede the base update, which handles this frame's events: clearing the flag
    // afterwards would wipe out the mark of data that has just arrived.
    if (tracker != nullptr)
        tracker->Update(false);
    zeZelvanObject::Update(events);
}

// Empties the grid completely. The ages leave the time manager first, because they are members of
// the particles deleted below and must not stay registered once those are gone.
void zeEffectPlainSwarm::FreeParticles()
{
    zeResourceManager* resources = Resources();
    if (resources != nullptr && resources->GetTimeMan() != nullptr)
        ClearTimers(resources->GetTimeMan());
    for (int k = 0; k < static_cast<int>(m_PlainSwarmArray.Count()); k++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        // The particle holds a counted reference to its picture, which has to be given back while
        // the particle still exists.
        if (p != nullptr && p->pTextureMemory != nullptr)
            p->pTextureMemory->ReleaseReference();
        delete p;
    }
    // These records are deleted without releasing a picture. Both arrays delete what they hold, so
    // no record may be in both, or it would be deleted twice.
    for (int k = 0; k < static_cast<int>(m_PlainSwarmArrayTmp.Count()); k++)
        delete m_PlainSwarmArrayTmp.Get(k);
    m_PlainSwarmArray.Empty();
    m_PlainSwarmArrayTmp.Empty();
    // Just the pointers are dropped here; nothing is deleted through this vector.
    m_PlainSwarmVector.clear();
}

void zeEffectPlainSwarm::ClearTimers(zeTimeManager* timers)
{
    // The ages were registered under the object id of their time, which the
    // console may have changed since.
    timers->ClearByObjectId(GetId());
    // If the ages were registered under id 12 and the object now has id 30, the call above clears
    // 30, this one clears 12, and 30 is remembered for the next registration.
    if (m_TimerObjectId != GetId())
        timers->ClearByObjectId(m_TimerObjectId);
    m_TimerObjectId = GetId();
}

float zeEffectPlainSwarm::GetControlFactor(int n) const
{
    const float factors[] = {m_RedFactor,      m_GreenFactor,         m_BlueFactor,
                             m_MaxAgeFactor,   m_EmitionPeriodFactor, m_ControlFactorV,
                             m_ControlFactorW, m_ControlFactorX};
    // The index follows the order of the array: 0 to 2 are red, green and blue, 3 the maximum age,
    // 4 the emission period. An index outside 0 ... 7 gives 0, not the neutral-looking 1 the
    // factors start with.
    return n >= 0 && n < 8 ? factors[n] : 0.0f;
}

// ---------------------------------------------------------------- per-frame parameters

void zeEffectPlainSwarm::UpdateDt()
{
    const zeTempo& tempo = m_EffectState.tempo;
    // The ticks are unsigned, which is why they are compared before subtracting: going from 5000
    // back to 20 would otherwise wrap round to more than four billion elapsed ticks.
    const uint32_t ticks = tempo.m_Ticks;
    // A clock that went back (the tempo was restarted) counts as no time.
    const uint32_t elapsed = ticks >= m_LastTicks ? ticks - m_LastTicks : 0u;
    // m_DtRel is the elapsed time alone, while m_Dt adds the object's "syncro" and the tempo's
    // delta as a percentage. With 50 ticks elapsed m_DtRel is about 3; with syncro 0.5 and delta
    // 100, m_Dt is about 1.5.
    m_DtRel = static_cast<double>(elapsed) / 16.666666;
    m_Dt = FiniteEvalDouble(PS_SYNCRO) * m_DtRel * tempo.m_Delta / 100.0;
    m_LastTicks = ticks;
}

// Just notes that a side was touched; the grid is not rebuilt in the middle of setting a value.
// The flag is set before the base resolves the value, so it is raised whatever the base returns.
bool zeEffectPlainSwarm::ResolveValue(zeParam& param, int value, bool force)
{
    const zeText0& name = param.GetParamDefinition().GetName();
    if (name == "width" || name == "height")
        m_bSidesSet = true;
    return zeEffect::ResolveValue(param, value, force);
}

// Puts the swarm back to the state before the first emission without freeing anything: every timer
// stopped, every particle hidden. UpdateParameters calls it on each pass while time stands still,
// so it has to stay harmless when repeated.
void zeEffectPlainSwarm::ResetTimers()
{
    m_RevelationTimer2.Stop();
    m_RestorationTimer2.Stop();
    m_RevelationTimer.Stop();
    m_RestorationTimer.Stop();
    m_TrackerTimer.Stop();
    m_MotionTimer.Stop();
    m_Physics.m_EmitionTimer.Stop();
    for (int k = 0; k < static_cast<int>(m_PlainSwarmArray.Count()); k++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        if (p == nullptr)
            continue;
        p->Age.Stop();
        // The age is measured against the effect's own tempo, not the global clock. The timer is
        // given the address of a member of this object, so the particles must not outlive the
        // effect.
        p->Age.SetRelativeTimer(&m_EffectState.tempo);
        p->Visible = false;
    }
    m_Physics.m_LastBornIndex = -1;
    // The next time step starts from the restarted tempo.
    m_LastTicks = 0;
}

namespace
{

// Truncated toward zero, held inside the range of int.
int ToInt(double v)
{
    // Converting a double outside the range of int is undefined in C++, hence the limits are
    // tested first: 1e12 becomes INT_MAX and 3000.9 becomes 3000. NaN would fail both tests and
    // reach the cast, so callers pass values that FiniteEvalDouble has already filtered.
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

float DegToRad(float degrees)
{
    return degrees * zeMath<float>::DEG_TO_RAD;
}

} // namespace

// Evaluates the parameter and hands the result to its slot in m_Finite, which remembers the last
// finite value; a call can therefore change state. The reference indexes that array unchecked and
// has to lie within 0 ... PS_PARAM_COUNT - 1. The label for the log is passed as a function, so
// its text is not put together on each evaluation.
double zeEffectPlainSwarm::FiniteEvalDouble(int reference)
{
    return m_Finite[reference].Take(m_Config.Eval(Ref(reference)),
                                    [this, reference]
                                    {
                                        return zeText0("zeEffectPlainSwarm ") + GetLabelName() +
                                               " > \"" + ParamName(reference) + "\"";
                                    });
}

float zeEffectPlainSwarm::FiniteEval(int reference)
{
    return static_cast<float>(FiniteEvalDouble(reference));
}

// The arguments are reference numbers of parameters, not coordinates. C++ does not fix the order
// in which the three are evaluated.
zeVector3<float> zeEffectPlainSwarm::Vec3(int x, int y, int z)
{
    return zeVector3<float>(FiniteEval(x), FiniteEval(y), FiniteEval(z));
}

void zeEffectPlainSwarm::UpdateParameters()
{
    zeConfig& c = m_Config;
    // First, because "RunSystem" further down is given m_Dt, and because a ResetTimers call below
    // sets m_LastTicks to 0, which this would overwrite if it came later.
    UpdateDt();
    m_TimeOfRestoration = c.Int(Ref(PS_TIME_OF_RESTORATION));
    m_TimeOfRevelation = c.Int(Ref(PS_TIME_OF_REVELATION));
    m_bOrtho = c.Int(Ref(PS_ORTHO)) != 0;

    // While the timer is stopped or the tempo has not started, this happens on every pass, so
    // particles stay hidden and no age advances.
    if (zeIsTimerStopped() || !m_EffectState.tempo.Started())
        ResetTimers();

    const zeText0 script = c.Text(Ref(PS_PARTICLESCRIPT));
    if (script != m_Physics.m_ParticleScript)
    {
        // Stored before loading is attempted, so a script that is refused or does not compile is
        // reported once and not again on every frame. It is tried again when the name changes.
        m_Physics.m_ParticleScript = script;
        zeText0 path;
        // An emptied name loads nothing; a name that leaves the data folder
        // is refused (and logged) by ResolveDataFile.
        if (script.Length() > 0 && ResolveDataFile(script, path))
        {
            if (CompileFile(path))
            {
                zeLogMessage("PlainSwarm script loaded " + path);
                // The script's "Init" runs straight after compiling, before the parameters below
                // are copied; in a first load m_Physics still holds its constructor values at this
                // point.
                if (SelectScriptFunction("Init"))
                    RunSelectedFunction(0);
            }
            else
                zeLogError("PlainSwarm couldnt compile lua script " + path);
        }
    }

    // UpdateParameters is also called from Init before the grid is built, and the IsInitialized
    // test holds "RunSystem" back until the object is ready. The function sees this frame's time
    // step but the physics settings of the previous pass, since those are copied further down.
    if (IsInitialized() && ScriptHasFunction("RunSystem") && SelectScriptFunction("RunSystem"))
    {
        // Arguments go in between selecting and running the function, in the order the script
        // receives them: first the number of cells, 81 for a 9 x 9 grid, then the time step.
        AddFunctionParam(m_rows * m_cols);
        AddFunctionParam(static_cast<float>(m_Dt));
        RunSelectedFunction(1);
    }

    m_DrawingFeatures = c.Int(Ref(PS_DRAWING_FEATURES));
    m_TextureMode = c.Int(Ref(PS_TEXTURE_MODE));

    zePlainSwarmPhysics& ph = m_Physics;
    ph.m_EyeVector = Vec3(PS_EYEX, PS_EYEY, PS_EYEZ);
    ph.m_ViewVector = Vec3(PS_VIEWX, PS_VIEWY, PS_VIEWZ);
    ph.m_UpViewVector = Vec3(PS_UPVIEWX, PS_UPVIEWY, PS_UPVIEWZ);
    ph.m_LightMode = c.Int(Ref(PS_LIGHTMODE));
    ph.m_LightVector = Vec3(PS_LIGHTX, PS_LIGHTY, PS_LIGHTZ);
    ph.m_Gravity = FiniteEvalDouble(PS_GRAVITY);
    ph.m_Viscosity = FiniteEvalDouble(PS_VISCOSITY);
    // These settings are expressions and may give fractions or huge numbers, so they are filtered
    // for finiteness first and then brought into the range of int.
    ph.m_MaxAge = ToInt(FiniteEvalDouble(PS_MAXAGE));
    ph.m_EmitionPeriod = ToInt(FiniteEvalDouble(PS_EMITIONPERIOD));
    ph.m_EmitionRate = ToInt(FiniteEvalDouble(PS_EMITIONRATE));
    ph.m_CreationMethod = c.Int(Ref(PS_CREATIONMETHOD));
    ph.m_OrientationMode = c.Int(Ref(PS_ORIENTATIONMODE));
    ph.m_FadeIn = FiniteEvalDouble(PS_FADEIN);
    ph.m_FadeOut = FiniteEvalDouble(PS_FADEOUT);
    ph.m_SizeIn = FiniteEvalDouble(PS_SIZEIN);
    ph.m_SizeOut = FiniteEvalDouble(PS_SIZEOUT);
    ph.m_RandomPosition = FiniteEvalDouble(PS_RANDOMPOSITION);
    ph.m_RandomVelocity = FiniteEvalDouble(PS_RANDOMVELOCITY);
    ph.m_RandomMotion = FiniteEvalDouble(PS_RANDOMMOTION);
    ph.m_EmitterType = c.Int(Ref(PS_EMITTERTYPE));
    ph.m_AttractorType = c.Int(Ref(PS_ATTRACTORTYPE));
    ph.m_PositionVector = Vec3(PS_RANDOMPOSITIONX, PS_RANDOMPOSITIONY, PS_RANDOMPOSITIONZ);
    ph.m_EmitterSize = Vec3(PS_SIZEX, PS_SIZEY, PS_SIZEZ);
    ph.m_VelocityVector = Vec3(PS_RANDOMVELOCITYX, PS_RANDOMVELOCITYY, PS_RANDOMVELOCITYZ);
    ph.m_MotionVector = Vec3(PS_RANDOMMOTIONX, PS_RANDOMMOTIONY, PS_RANDOMMOTIONZ);
    ph.m_EmitterVector = Vec3(PS_EMITTERVECTORX, PS_EMITTERVECTORY, PS_EMITTERVECTORZ);
    // Has to follow the assignment above, which it replaces once tracking data has been seen. The
    // barycenter is unscaled, so 0.25 with an emitter width of 10 places the emitter at 2.5;
    // m_EmitterSizeX is the width from the previous pass, as it is renewed further down.
    if (m_bTrackerActive && ph.m_EmitterType == PARTICLES_EMITTERTYPE_TRACKER2)
        ph.m_EmitterVector = zeVector3<float>(m_TrackerBarycenter.X() * m_EmitterSizeX,
                                              m_TrackerBarycenter.Y() * m_EmitterSizeX, 0.0f);
    ph.m_AttractorMode = c.Int(Ref(PS_ATTRACTORMODE));
    ph.m_AttractorVector = Vec3(PS_ATTRACTORVECTORX, PS_ATTRACTORVECTORY, PS_ATTRACTORVECTORZ);
    // Fits the attractor to the shape of the last shot by shrinking one axis: at a proportion of 2
    // a y of 4 becomes 2, at 0.5 an x of 4 becomes 2. The vector has just been read afresh, so the
    // correction does not build up from frame to frame.
    if (m_ShotProportion != 1.0f)
    {
        if (m_ShotProportion > 1.0f)
            ph.m_AttractorVector.Y() = ph.m_AttractorVector.Y() / m_ShotProportion;
        else
            ph.m_AttractorVector.X() = ph.m_AttractorVector.X() * m_ShotProportion;
    }
    m_EmitterSizeX = ph.m_EmitterSize.X();
    m_OrderingMode = c.Int(Ref(PS_ORDERINGMODE));

    // The angles are in degrees and turn about x, y and z. The sines and cosines are kept in
    // double and narrowed to float when the matrix rows are filled.
    const double a = DegToRad(static_cast<float>(FiniteEvalDouble(PS_ROTATEX)));
    const double b = DegToRad(static_cast<float>(FiniteEvalDouble(PS_ROTATEY)));
    const double cc = DegToRad(static_cast<float>(FiniteEvalDouble(PS_ROTATEZ)));
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(cc), ccs = std::cos(cc);
    auto f = [](double v) { return static_cast<float>(v); };
    // The rows of Rz * Ry * Rx for column vectors: a point is turned about x first, then y, then
    // z. With "rotatez" 90 and the others 0, row 0 is about (0, -1, 0) and row 1 about (1, 0, 0),
    // which takes the x axis to the y axis. Changing the order of the factors changes the result
    // as soon as two angles are set.
    m_Rot[0] =
        zeVector4<float>(f(cb * ccs), f(sa * sb * ccs - ca * sc), f(ca * sb * ccs + sa * sc), 0.0f);
    m_Rot[1] =
        zeVector4<float>(f(cb * sc), f(sa * sb * sc + ca * ccs), f(ca * sb * sc - sa * ccs), 0.0f);
    m_Rot[2] = zeVector4<float>(f(-sb), f(sa * cb), f(ca * cb), 0.0f);
    m_Rot[3] = zeVector4<float>(0.0f, 0.0f, 0.0f, 1.0f);

    // Scale on the diagonal and translation in the fourth column, so a point is scaled before it
    // is moved: with "scalex" 2 and "translatex" 3, x = 1 becomes 5. Like m_Rot the matrix is
    // stored by rows, whereas OpenGL's fixed-function matrix calls read columns, so it needs
    // transposing before it is passed to them.
    m_TS[0] = zeVector4<float>(f(FiniteEvalDouble(PS_SCALEX)), 0.0f, 0.0f,
                               f(FiniteEvalDouble(PS_TRANSLATEX)));
    m_TS[1] = zeVector4<float>(0.0f, f(FiniteEvalDouble(PS_SCALEY)), 0.0f,
                               f(FiniteEvalDouble(PS_TRANSLATEY)));
    m_TS[2] = zeVector4<float>(0.0f, 0.0f, f(FiniteEvalDouble(PS_SCALEZ)),
                               f(FiniteEvalDouble(PS_TRANSLATEZ)));
    m_TS[3] = zeVector4<float>(0.0f, 0.0f, 0.0f, 1.0f);
}
