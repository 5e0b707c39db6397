// The branchswarm effect object: its records and its life cycle.
#include "zeEffectBranchSwarm.h"

#include <GL/glew.h>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

// ---------------------------------------------------------------- records

zeBranchSwarmPhysics::zeBranchSwarmPhysics()
    : m_EmitterType(0), m_SizeVector(0, 0, 0), m_EyeVector(0, 0, 0), m_ViewVector(0, 0, 0),
      m_UpViewVector(0, 1, 0), m_LightVector(0, 0, 0), m_LightMode(0)
{
}

zeBranchSwarmPhysics::~zeBranchSwarmPhysics() {}

// ---------------------------------------------------------------- life cycle

zeEffectBranchSwarm::zeEffectBranchSwarm()
    : m_EffectColor(1, 1, 1, 1), m_dAlpha(1.0), m_bUseVBO(true), m_iWidth(0), m_iHeight(0),
      m_iMemory(0), m_iCode(0), m_iTextureMode(0), m_fTextureOpacity(1), m_fTextureOffX(0),
      m_fTextureOffY(0), m_fTextureScaleX(1), m_fTextureScaleY(1), m_fTextureRotation(0),
      m_iTexture2Mode(0), m_fTexture2Opacity(1), m_fTexture2OffX(0), m_fTexture2OffY(0),
      m_fTexture2ScaleX(1), m_fTexture2ScaleY(1), m_fTexture2Rotation(0), m_iGeometryMode(0),
      m_iGeometryShaderOff(0), m_fFeatherSegments(1), m_fFeatherLength(1), m_fFeatherHead(1),
      m_fFeatherDynamic(0), m_fDiffMax(0), m_bOrtho(false), m_LastTicks(0), m_iTextureGLId(0),
      m_fTranslateX(0), m_fTranslateY(0), m_fTranslateZ(0), m_fScaleX(1), m_fScaleY(1),
      m_fScaleZ(1), m_fRotateX(0), m_fRotateY(0), m_fRotateZ(0), m_dtFrames(0), m_dt(0),
      m_bCellCodeSwap(false), m_pCellCodeTexture(nullptr), m_pCellCodeTextureSwap(nullptr),
      m_pCellCodeTextureCurrent(nullptr), m_pTFilter_CellCodeTexture(nullptr),
      m_pTFilter_CellCodeTextureSwap(nullptr), m_bCellMemorySwap(false),
      m_pCellMemoryTexture(nullptr), m_pCellMemoryTextureSwap(nullptr),
      m_pCellMemoryTextureCurrent(nullptr), m_pTFilter_CellMemoryTexture(nullptr),
      m_pTFilter_CellMemoryTextureSwap(nullptr), m_bStateSwap(false), m_pStateTexture(nullptr),
      m_pStateTextureSwap(nullptr), m_pStateTextureCurrent(nullptr),
      m_pTFilter_StateTexture(nullptr), m_pTFilter_StateTextureSwap(nullptr), m_bColorSwap(false),
      m_pColorTexture(nullptr), m_pColorTextureSwap(nullptr), m_pColorTextureCurrent(nullptr),
      m_pTFilter_ColorTexture(nullptr), m_pTFilter_ColorTextureSwap(nullptr),
      m_bVelocitySwap(false), m_pVelocityTexture(nullptr), m_pVelocityTextureSwap(nullptr),
      m_pVelocityTextureCurrent(nullptr), m_pTFilter_VelocityTexture(nullptr),
      m_pTFilter_VelocityTextureSwap(nullptr), m_bPositionSwap(false), m_pPositionTexture(nullptr),
      m_pPositionTextureSwap(nullptr), m_pPositionTextureCurrent(nullptr),
      m_pTFilter_PositionTexture(nullptr), m_pTFilter_PositionTextureSwap(nullptr),
      m_bNormalSwap(false), m_pNormalTexture(nullptr), m_pNormalTextureSwap(nullptr),
      m_pNormalTextureCurrent(nullptr), m_pTFilter_NormalTexture(nullptr),
      m_pTFilter_NormalTextureSwap(nullptr), m_bScaleSwap(false), m_pScaleTexture(nullptr),
      m_pScaleTextureSwap(nullptr), m_pScaleTextureCurrent(nullptr),
      m_pTFilter_ScaleTexture(nullptr), m_pTFilter_ScaleTextureSwap(nullptr),
      m_bOrientationSwap(false), m_pOrientationTexture(nullptr), m_pOrientationTextureSwap(nullptr),
      m_pOrientationTextureCurrent(nullptr), m_pTFilter_OrientationTexture(nullptr),
      m_pTFilter_OrientationTextureSwap(nullptr), m_pMediumTexture(nullptr),
      m_pMediumTextureSwap(nullptr), m_pAltitudeTexture(nullptr), m_pVariabilityTexture(nullptr),
      m_iMediumSrcIndex(-1), m_iVariabilitySrcIndex(-1), m_nParticles(0), m_nQuadVertices(0),
      m_iArrayWidth(0), m_iArrayHeight(0), m_iArrayCode(0), m_iArrayMemory(0), posArray(nullptr),
      scaleArray(nullptr), orientationArray(nullptr), stateArray(nullptr), colorArray(nullptr),
      normalArray(nullptr), quadsArray(nullptr), m_pCellCodeArray(nullptr),
      m_pCellMemoryArray(nullptr), m_CellCodeFloats(0), m_CellMemoryFloats(0), m_iCellNumber(0),
      m_iCellRow(0), m_iCellColumn(0), m_iCellCursor(0), m_iCellCursorSide(0),
      m_pTextureBuffer(nullptr), m_ImagesProcessed(0), m_texture_array(0), m_iScreenWidth(0),
      m_iScreenHeight(0), m_pGLMan(nullptr), m_pTextureMan(nullptr), m_Locations{},
      m_iRenderShaderBuilds(0), m_bFolderIndexLogged(false)
{
    // The initializer list has already zeroed this array, but in OpenGL 0 is a valid location
    // while -1 is what a lookup returns for a name it cannot find. Starting at -1 keeps an entry
    // that was never looked up from passing for a real one.
    for (int& l : m_Locations)
        l = -1;
    SetName("branchswarm");
}

zeEffectBranchSwarm::~zeEffectBranchSwarm()
{
    // The class name is spelled out because a virtual call made in a destructor cannot reach a
    // derived override anyway. If Finish() was called earlier, the array part of this second run
    // does nothing, since those pointers are null by then.
    zeEffectBranchSwarm::Finish();
}

zeResourceManager* zeEffectBranchSwarm::Resources() const
{
    // The cast gives null both when no manager is set and when it is of another type, so callers
    // have to test the result, as Init() does.
    return dynamic_cast<zeResourceManager*>(m_pResourceManager);
}

bool zeEffectBranchSwarm::Init()
{
    // A failed PreInit() ends the call before any of the fields below are touched.
    if (!PreInit())
        return false;
    // GLEW's entry points stay null until they are loaded, so a null pointer here means glewInit()
    // has not filled them yet. Loading needs a current OpenGL context, so Init() must be called
    // with one in place.
    if (glActiveTextureARB == nullptr)
        glewInit();

    // The parameter number r is used directly as the config index. Unbound numbers are skipped
    // without closing the gap: if 3 is unbound, 4 is still defined as 4.
    for (int r = 0; r < BS_PARAM_COUNT; r++)
        if (ParamBound(r))
            m_Config.DefineParamIndex(r, ParamName(r));

    m_Physics.m_ScriptName = zeText0();
    m_bToldMissingPrograms = false;
    // These repeat the constructor's values so that an Init() after an earlier run does not carry
    // over the old tick count or projection flag.
    m_LastTicks = 0;
    m_bOrtho = false;
    zeResourceManager* resources = Resources();
    // Without a resource manager both pointers keep their previous value, which is null on a fresh
    // object, and Init() still returns true. Success here therefore does not prove that they are
    // set.
    if (resources != nullptr)
    {
        // Both managers are borrowed: Finish() neither deletes them nor clears these pointers.
        m_pGLMan = resources->GetGLMan();
        m_pTextureMan = resources->GetTextureMan();
    }
    ResetTimers();
    // Comes last, when the parameter indexes are defined and the manager pointers have been
    // stored.
    UpdateParameters();
    return true;
}

bool zeEffectBranchSwarm::Finish()
{
    // The arrays, the render program and the texture-array name are the
    // effect's own. The simulation textures stay registered in the texture
    // manager and the filters in the filter index (both keep them for the
    // rest of the run, and an effect of the same label made again finds and
    // reuses them); the effect lets go of them here.
    FreeArrays();
    if (m_RenderShader.Initialized())
        m_RenderShader.Finish();
    // The folder's texture array belongs to the folder.
    m_texture_array = 0;
    m_pTextureBuffer = nullptr;
    // Nine matches the pairs Pair() knows, 0 to 7 by case and 8 by its default. A tenth pair needs
    // a new case there as well as a higher bound here; with the bound alone, k = 9 would just
    // clear the orientation pair again.
    for (int k = 0; k < 9; k++)
    {
        // The record is a local copy, but it holds addresses of the effect's own members, so the
        // writes through it below change the effect itself.
        zeBranchSwarmPair p = Pair(k);
        *p.main = *p.swap = *p.current = nullptr;
        *p.mainFilter = *p.swapFilter = nullptr;
        *p.phase = false;
    }
    // These textures are not covered by Pair(), so the loop above misses them and they are cleared
    // by hand.
    m_pMediumTexture = m_pMediumTextureSwap = nullptr;
    m_pAltitudeTexture = m_pVariabilityTexture = nullptr;
    // Back to the constructor's -1, not 0, so that no source index outlives the textures dropped
    // above.
    m_iMediumSrcIndex = m_iVariabilitySrcIndex = -1;
    // The base class part runs after this class has let go of its own state, and its result
    // becomes the result of Finish().
    return PreFinish();
}

void zeEffectBranchSwarm::Interaction(zeIODeviceManager* devices)
{
    zeEffect::Interaction(devices);
}

void zeEffectBranchSwarm::Update(zeEventList* events)
{
    // Goes straight to zeZelvanObject, unlike Interaction(), which calls zeEffect. An Update()
    // defined in zeEffect would not run from here.
    zeZelvanObject::Update(events);
}

// Maps a number to the addresses of one texture pair's six members, so that code can loop over the
// pairs. The braces fill the record by position: main, swap, their two filters, phase, current.
// Exchanging two entries of the same type would still compile and mix up the textures. The
// addresses are valid only as long as the effect exists.
zeBranchSwarmPair zeEffectBranchSwarm::Pair(int k)
{
    switch (k)
    {
        case 0:
            return {&m_pCellCodeTexture,
                    &m_pCellCodeTextureSwap,
                    &m_pTFilter_CellCodeTexture,
                    &m_pTFilter_CellCodeTextureSwap,
                    &m_bCellCodeSwap,
                    &m_pCellCodeTextureCurrent};
        case 1:
            return {&m_pCellMemoryTexture,
                    &m_pCellMemoryTextureSwap,
                    &m_pTFilter_CellMemoryTexture,
                    &m_pTFilter_CellMemoryTextureSwap,
                    &m_bCellMemorySwap,
                    &m_pCellMemoryTextureCurrent};
        case 2:
            return {&m_pStateTexture,
                    &m_pStateTextureSwap,
                    &m_pTFilter_StateTexture,
                    &m_pTFilter_StateTextureSwap,
                    &m_bStateSwap,
                    &m_pStateTextureCurrent};
        case 3:
            return {&m_pColorTexture,
                    &m_pColorTextureSwap,
                    &m_pTFilter_ColorTexture,
                    &m_pTFilter_ColorTextureSwap,
                    &m_bColorSwap,
                    &m_pColorTextureCurrent};
        case 4:
            return {&m_pVelocityTexture,
                    &m_pVelocityTextureSwap,
                    &m_pTFilter_VelocityTexture,
                    &m_pTFilter_VelocityTextureSwap,
                    &m_bVelocitySwap,
                    &m_pVelocityTextureCurrent};
        case 5:
            return {&m_pPositionTexture,
                    &m_pPositionTextureSwap,
                    &m_pTFilter_PositionTexture,
                    &m_pTFilter_PositionTextureSwap,
                    &m_bPositionSwap,
                    &m_pPositionTextureCurrent};
        case 6:
            return {&m_pNormalTexture,
                    &m_pNormalTextureSwap,
                    &m_pTFilter_NormalTexture,
                    &m_pTFilter_NormalTextureSwap,
                    &m_bNormalSwap,
                    &m_pNormalTextureCurrent};
        case 7:
            return {&m_pScaleTexture,
                    &m_pScaleTextureSwap,
                    &m_pTFilter_ScaleTexture,
                    &m_pTFilter_ScaleTextureSwap,
                    &m_bScaleSwap,
                    &m_pScaleTextureCurrent};
        // Serves 8, the orientation pair, but also any number out of range: Pair(-1) returns this
        // record too, with no error.
        default:
            return {&m_pOrientationTexture,
                    &m_pOrientationTextureSwap,
                    &m_pTFilter_OrientationTexture,
                    &m_pTFilter_OrientationTextureSwap,
                    &m_bOrientationSwap,
                    &m_pOrientationTextureCurrent};
    }
}

// Returns the arrays and their sizes to the constructor's empty state. It can be called
// repeatedly, or before anything has been allocated.
void zeEffectBranchSwarm::FreeArrays()
{
    // The list holds the addresses of the members, not their values, so the loop can null each
    // member after freeing it. A new float array owned by the effect has to be added here.
    for (float** a : {&posArray, &scaleArray, &orientationArray, &stateArray, &colorArray,
                      &normalArray, &quadsArray, &m_pCellCodeArray, &m_pCellMemoryArray})
    {
        // delete[] accepts null, so arrays that were never allocated need no test. The others must
        // come from new[].
        delete[] * a;
        *a = nullptr;
    }
    // The counts and dimensions go to zero together with the arrays, so that a loop bounded by
    // them makes no pass over a null pointer.
    m_nParticles = m_nQuadVertices = 0;
    m_iArrayWidth = m_iArrayHeight = m_iArrayCode = m_iArrayMemory = 0;
    m_CellCodeFloats = m_CellMemoryFloats = 0;
}
