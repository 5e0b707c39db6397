// zeEffectBranchSwarm: the fractal particle effect. Every particle is a cell
// of a square grid whose program, memory, state, colour, velocity, position,
// normal, scale and orientation live in pairs of RGBA32F textures. Every
// frame a chain of texture filters advances each pair on the GPU (one filter
// of each pair per frame, the two alternating: ping-pong), the results are
// read back into float arrays and drawn, through the render shader (one
// point per cell, shaped by the shader) or in immediate mode (points, line
// segments, triangle strips or quads with fixed-function lighting).
//
// The filter shader configurations and the render shader's GLSL files are
// data: they are read from the folder named after the object's label in the
// data folder (label/CellCode.cfg ... label/rsVertex.glsl).
//
// The effect's Lua script ("script") gets "Init" after each compile and
// "RunSystem(count, dt)" on every frame step while the effect's clock runs;
// it composes cell programs and memory through the effect's 47 script
// methods and moves them between arrays, textures and files (.cod program
// files, EXR/PNG/JPEG exports).
//
// Sizes. The textures keep the grid side S (the larger of the power-of-two
// sides of width and height) of their first build. The CPU arrays are sized
// from the current width x height (and code / memory); a change of those
// rebuilds the arrays at the next frame step, before anything reads them.
// Transfers between textures and arrays are bounded by the smaller of the
// two, so no grid value can make a transfer run past either.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zeParamIndex.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "render/zeShader.h"
#include "resources/zeEffect.h"

class zeGLManager;
class zeResourceManager;
class zeTexture;
class zeTextureBuffer;
class zeTextureFilter;
class zeTextureManager;

// Reference numbers of the effect's parameters (their declaration order
// differs, see the schema table).
enum zeBranchSwarmParam : int32_t
{
    BS_INLET = 0,
    BS_OUTLET,
    BS_SCRIPT,
    BS_ALPHA,
    BS_COLOR,
    BS_SYNCRO,
    BS_PHASE,
    BS_GUIDES,
    BS_INCREMENTO_MADUREZ,
    BS_LEFT_REP_ANGLE_MIN,
    BS_LEFT_REP_ANGLE_MAX,
    BS_RIGHT_REP_ANGLE_MIN,
    BS_RIGHT_REP_ANGLE_MAX,
    BS_LEFT_MOV_ANGLE_MIN,
    BS_LEFT_MOV_ANGLE_MAX,
    BS_RIGHT_MOV_ANGLE_MIN,
    BS_RIGHT_MOV_ANGLE_MAX,
    BS_PARTICLECOLOR,
    BS_FONT,
    BS_TEXT,
    BS_ORTHO,
    BS_TEXTURE,
    BS_FOLDERS,
    BS_TEXTURE_CODE,
    BS_TEXTURE_MEMORY,
    BS_TEXTURE_MEDIUM,
    BS_TEXTURE_ALTITUDE,
    BS_TEXTURE_VARIABILITY,
    BS_TEXTURE_CONFIDENCE,
    BS_TEXTURE_MODE,
    BS_BLENDING,
    BS_WIDTH,
    BS_HEIGHT,
    BS_MEMORY,
    BS_CODE,
    BS_SIZEX,
    BS_SIZEY,
    BS_SIZEZ,
    BS_GRAVITY,
    BS_VISCOSITY,
    BS_MAXAGE,
    BS_EMITIONPERIOD,
    BS_EMITIONRATE,
    BS_DEATHPERIOD,
    BS_PARTICLESCRIPT,
    BS_FADEIN,
    BS_FADEOUT,
    BS_SIZEIN,
    BS_SIZEOUT,
    BS_RANDOMMETHOD,
    BS_CREATIONMETHOD,
    BS_ORIENTATIONMODE,
    BS_RANDOMPOSITION,
    BS_RANDOMPOSITIONX,
    BS_RANDOMPOSITIONY,
    BS_RANDOMPOSITIONZ,
    BS_RANDOMVELOCITY,
    BS_RANDOMVELOCITYX,
    BS_RANDOMVELOCITYY,
    BS_RANDOMVELOCITYZ,
    BS_FLOW_MAX_VELOCITY,
    BS_FLOW_COLUMN_X,
    BS_FLOW_COLUMN_Y,
    BS_FLOW_COLUMN_VELOCITY,
    BS_FLOW_COLUMN_ROTATION,
    BS_RANDOMMOTION,
    BS_RANDOMMOTIONX,
    BS_RANDOMMOTIONY,
    BS_RANDOMMOTIONZ,
    BS_EMITTERTYPE,
    BS_EMITTERVECTORX,
    BS_EMITTERVECTORY,
    BS_EMITTERVECTORZ,
    BS_ATTRACTORTYPE,
    BS_ATTRACTORMODE,
    BS_ATTRACTORVECTORX,
    BS_ATTRACTORVECTORY,
    BS_ATTRACTORVECTORZ,
    BS_ROTATEX_PARTICLE,
    BS_ROTATEY_PARTICLE,
    BS_ROTATEZ_PARTICLE,
    BS_SCALEX_PARTICLE,
    BS_SCALEY_PARTICLE,
    BS_SCALEZ_PARTICLE,
    BS_TIME_TO_REVELATION,
    BS_TIME_OF_REVELATION,
    BS_TIME_TO_RESTORATION,
    BS_TIME_OF_RESTORATION,
    BS_DRAWING_FEATURES,
    BS_TRANSLATEX,
    BS_TRANSLATEY,
    BS_TRANSLATEZ,
    BS_SCALEX,
    BS_SCALEY,
    BS_SCALEZ,
    BS_ROTATEX,
    BS_ROTATEY,
    BS_ROTATEZ,
    BS_EYEX,
    BS_EYEY,
    BS_EYEZ,
    BS_VIEWX,
    BS_VIEWY,
    BS_VIEWZ,
    BS_UPVIEWX,
    BS_UPVIEWY,
    BS_UPVIEWZ,
    BS_RANDOM_COLOR_FUNCTION,
    BS_PARTICLES_SEPARATION,
    BS_TEXTURE_OPACITY,
    BS_TEXTURE_OFF_X,
    BS_TEXTURE_OFF_Y,
    BS_TEXTURE_SCALE_X,
    BS_TEXTURE_SCALE_Y,
    BS_TEXTURE_ROTATION,
    BS_TEXTURE_2,
    BS_TEXTURE_2_MODE,
    BS_TEXTURE_2_OPACITY,
    BS_TEXTURE_2_OFF_X,
    BS_TEXTURE_2_OFF_Y,
    BS_TEXTURE_2_SCALE_X,
    BS_TEXTURE_2_SCALE_Y,
    BS_TEXTURE_2_ROTATION,
    BS_DIFFMAX,
    BS_GEOMETRY_MODE,
    BS_GEOMETRY_SHADER_OFF,
    BS_FEATHER_SEGMENTS,
    BS_FEATHER_LENGTH,
    BS_FEATHER_HEAD,
    BS_FEATHER_DYNAMIC,
    BS_LIGHTMODE,
    BS_LIGHTX,
    BS_LIGHTY,
    BS_LIGHTZ,
    BS_PARAM_COUNT // 134
};

// One particle as the script methods see it. Nothing in the effect makes one:
// the effect's particle list stays empty.
struct zeBranchSwarm
{
    zeVector3<float> Position;
    zeVector3<float> Velocity;
    zeVector2<float> Size;
    double Mass;
    bool Visible;
    double Scale;
    zeVector3<float> Rotation;
    zeTimer Age;
};

ZE_ARRAY(zeBranchSwarmArray, zeBranchSwarm*);

// The camera, light, emitter and script settings the frame step copies from
// the parameters for the drawing.
class zeBranchSwarmPhysics : public zeAbstract
{
public:
    zeBranchSwarmPhysics();
    ~zeBranchSwarmPhysics() override;

    int m_EmitterType;
    zeVector3<float> m_SizeVector;
    zeVector3<float> m_EyeVector;
    zeVector3<float> m_ViewVector;
    zeVector3<float> m_UpViewVector;
    zeVector3<float> m_LightVector;
    int m_LightMode;
    // The script file the frame step compiled last.
    zeText0 m_ScriptName;
};

// One state-texture pair: the main texture and its swap twin, the filter that
// writes each, the phase flag (true: the main texture was written last, the
// swap filter runs next) and the texture written last.
struct zeBranchSwarmPair
{
    zeTexture** main;
    zeTexture** swap;
    zeTextureFilter** mainFilter;
    zeTextureFilter** swapFilter;
    bool* phase;
    zeTexture** current;
};

class zeEffectBranchSwarm : public zeEffect
{
public:
    // Number of script methods the effect adds to the object's.
    static constexpr int ScriptMethods = 47;
    // Grid sides beyond this are clamped (logged once per value).
    static constexpr int MaxGridSide = 1024;
    // Cell block sides (code, memory) are kept within 1 ... this.
    static constexpr int MaxBlockSide = 16;
    // The render shader draws nothing during the first this many ms of the
    // effect's clock.
    static constexpr uint32_t ShaderDelayMs = 8000;

    zeEffectBranchSwarm();
    ~zeEffectBranchSwarm() override;

    bool Init() override;
    bool Finish() override;
    void Interaction(zeIODeviceManager* devices) override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void RegisterFunctions() override;
    int ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;

    // The name of the parameter with that reference number ("" when none).
    static const char* ParamName(int reference);
    // Whether the reference number is bound to its name in Init.
    static bool ParamBound(int reference);

    // ---- Simulation --------------------------------------------------------------
    // The frame step: parameters, first build, render shader, one filter of
    // every pair, read-backs, time step, script hooks, drawing settings.
    void UpdateParameters();
    void UpdateDt();
    void ResetTimers() {}
    void ReInit();
    void Shot(zeText0, int, int) {}
    // Creates the twenty textures and the eighteen filters of the grid.
    void InitBranchSwarm(int width, int height, bool);
    void UpdateRenderShader();
    // The grid side of the textures for a width and height (at least 1).
    static int GridSide(int width, int height);
    // The filter definition line of a pair's filter (swap: the filter that
    // reads the main textures and writes the swap texture); empty when a
    // texture it names is missing. pair: 0 cell code ... 8 normal, in the
    // order of the filter table.
    zeText0 FilterLine(int pair, bool swap) const;

    // ---- Drawing -------------------------------------------------------------------
    void DrawTexture(zeTexture* texture, float x, float y, float z, float width, float height);
    void setUpLighting();
    void DrawBranchSwarm(zeTempo* tempo, zeEffectState* state);
    void DrawBranchSwarmVBO(zeTempo* tempo, zeEffectState* state);

    // ---- Script methods ------------------------------------------------------------
    int luaGetParticleCount(zeLuaVirtualMachine& vm);
    int luaGetParticle(zeLuaVirtualMachine& vm);
    int luaGetParticlePosition(zeLuaVirtualMachine& vm);
    int luaGetParticleSize(zeLuaVirtualMachine& vm);
    int luaGetParticleScale(zeLuaVirtualMachine& vm);
    int luaGetParticleVelocity(zeLuaVirtualMachine& vm);
    int luaGetParticleRotation(zeLuaVirtualMachine& vm);
    int luaUpdateParticle(zeLuaVirtualMachine& vm);
    int luaUpdateParticlePosition(zeLuaVirtualMachine& vm);
    int luaUpdateParticleSize(zeLuaVirtualMachine& vm);
    int luaUpdateParticleScale(zeLuaVirtualMachine& vm);
    int luaUpdateParticleVelocity(zeLuaVirtualMachine& vm);
    int luaUpdateParticleRotation(zeLuaVirtualMachine& vm);
    int luaUpdateForce(zeLuaVirtualMachine& vm);
    int luaShot(zeLuaVirtualMachine& vm);
    int luaReInit(zeLuaVirtualMachine& vm);
    int luaDrawPoint(zeLuaVirtualMachine& vm);
    int luaGetParticleIntersection(zeLuaVirtualMachine& vm);
    int luaCellBeginProgram(zeLuaVirtualMachine& vm);
    int luaCellAge(zeLuaVirtualMachine& vm);
    int luaCellDuplicate(zeLuaVirtualMachine& vm);
    int luaCellMutate(zeLuaVirtualMachine& vm);
    int luaCellCrossover(zeLuaVirtualMachine& vm);
    int luaCellDie(zeLuaVirtualMachine& vm);
    int luaCellEndProgram(zeLuaVirtualMachine& vm);
    int luaCellDumpProgram(zeLuaVirtualMachine& vm);
    int luaWriteMemory(zeLuaVirtualMachine& vm);
    int luaDumpMemory(zeLuaVirtualMachine& vm);
    int luaLoadMemory(zeLuaVirtualMachine& vm);
    int luaCellRotate(zeLuaVirtualMachine& vm);
    int luaCellGrow(zeLuaVirtualMachine& vm);
    int luaCellUpdateProgram(zeLuaVirtualMachine& vm);
    int luaCellLink(zeLuaVirtualMachine& vm);
    int luaCellElongate(zeLuaVirtualMachine& vm);
    int luaCellBranch(zeLuaVirtualMachine& vm);
    int luaCellLoadProgram(zeLuaVirtualMachine& vm);
    int luaCellSaveProgram(zeLuaVirtualMachine& vm);
    int luaGetMemory(zeLuaVirtualMachine& vm);

    // ---- Read access for hosts, tests and benchmarks -----------------------------
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // The grid the arrays were made for (what the drawers draw).
    int GetArrayWidth() const { return m_iArrayWidth; }
    int GetArrayHeight() const { return m_iArrayHeight; }
    double GetDt() const { return m_dt; }
    double GetDtFrames() const { return m_dtFrames; }
    zeBranchSwarmPhysics& GetPhysics() { return m_Physics; }
    zeBranchSwarmArray& GetParticles() { return m_BranchSwarmArray; }
    zeShaderGLSL& GetRenderShader() { return m_RenderShader; }
    // The nine pairs in the order of the frame step (cell code, cell memory,
    // state, colour, velocity, position, normal, scale, orientation).
    zeBranchSwarmPair Pair(int k);
    zeTexture* MediumTexture() const { return m_pMediumTexture; }
    int MediumSrcIndex() const { return m_iMediumSrcIndex; }
    int VariabilitySrcIndex() const { return m_iVariabilitySrcIndex; }
    float* PositionArray() { return posArray; }
    float* ColorArray() { return colorArray; }
    float* ScaleArray() { return scaleArray; }
    float* OrientationArray() { return orientationArray; }
    float* StateArray() { return stateArray; }
    float* NormalArray() { return normalArray; }
    float* CellCodeArray() { return m_pCellCodeArray; }
    float* CellMemoryArray() { return m_pCellMemoryArray; }
    size_t CellCodeFloats() const { return m_CellCodeFloats; }
    size_t CellMemoryFloats() const { return m_CellMemoryFloats; }
    int CellCursor() const { return m_iCellCursor; }
    int GeometryMode() const { return m_iGeometryMode; }
    int RenderShaderBuilds() const { return m_iRenderShaderBuilds; }
    bool Ortho() const { return m_bOrtho; }
    zeGLManager* GLManager() const { return m_pGLMan; }
    zeTextureManager* TextureManager() const { return m_pTextureMan; }
    // The location of render-shader input k (the order of the location table).
    int Location(int k) const { return k >= 0 && k < LocationCount ? m_Locations[k] : -1; }
    static constexpr int LocationCount = 41;

private:
    zeResourceManager* Resources() const;
    zeParamReference Ref(int reference) const { return zeParamReference(reference); }
    // Creates one texture of the grid (logged); null when it failed.
    zeTexture* CreateSimTexture(const char* prefix, int w, int h, const zeText0& sizeText);
    // Builds the filter of a pair's line unless it exists; true when set.
    bool LoadPairFilter(int pair, bool swap, const char* heading, const char* confirmation,
                        bool dashes);
    // Sizes the CPU arrays for the current grid (frees and remakes them when
    // it changed).
    void MakeArrays();
    void FreeArrays();
    // A grid side within 0 ... MaxGridSide (logged once per refused value).
    int ClampGridValue(double value, const char* which);
    int ClampBlockValue(int value, const char* which);
    void StepPairs();
    void ReadBacks();
    void RunScript();
    void StoreDrawingSettings();
    void FolderTextureArray();
    // Reads the texture into the array, at most `floats` floats of it.
    static void ReadTexture(zeTexture* texture, float* array, size_t floats);
    // Uploads the array (its `floats` floats; the texture's rest zero) into the
    // texture at the texture's own size.
    static void UploadTexture(zeTexture* texture, const float* array, size_t floats);
    // The folder image index of the immediate drawer, clamped (logged once).
    int FolderFrameIndex(float green, int i, int j);
    // ---- script helpers
    // Selects cell n for a block of side `side` (row, column, cursor); false
    // when the cell lies outside the grid.
    bool SelectCell(int n, int side);
    // Writes value at float `offset` past the cursor in the program array,
    // when that lies inside the selected cell's block.
    void WriteCode(int row, int k, float value);
    int WriteInstruction(zeLuaVirtualMachine& vm, float opcode, int row, int k, int operands);
    zeText0 DumpText(const float* array, size_t floats, int side, int first, int last) const;
    zeText0 DataFile(const zeText0& name) const;
    int Guides() { return m_Config.Int(Ref(BS_GUIDES)); }

public:
    // ---- Members shared by the object side and the simulation ------------------
    zeVector4<double> m_EffectColor;
    double m_dAlpha;
    bool m_bUseVBO;
    zeBranchSwarmArray m_BranchSwarmArray;
    zeBranchSwarmPhysics m_Physics;

    int m_iWidth;
    int m_iHeight;
    int m_iMemory;
    int m_iCode;
    int m_iTextureMode;
    float m_fTextureOpacity, m_fTextureOffX, m_fTextureOffY, m_fTextureScaleX, m_fTextureScaleY,
        m_fTextureRotation;
    int m_iTexture2Mode;
    float m_fTexture2Opacity, m_fTexture2OffX, m_fTexture2OffY, m_fTexture2ScaleX,
        m_fTexture2ScaleY, m_fTexture2Rotation;
    int m_iGeometryMode;
    int m_iGeometryShaderOff;
    float m_fFeatherSegments, m_fFeatherLength, m_fFeatherHead, m_fFeatherDynamic;
    float m_fDiffMax;
    bool m_bOrtho;
    uint32_t m_LastTicks;
    int m_iTextureGLId;
    float m_fTranslateX, m_fTranslateY, m_fTranslateZ;
    float m_fScaleX, m_fScaleY, m_fScaleZ;
    float m_fRotateX, m_fRotateY, m_fRotateZ;
    double m_dtFrames;
    double m_dt;

    // State-texture pairs.
    bool m_bCellCodeSwap;
    zeTexture *m_pCellCodeTexture, *m_pCellCodeTextureSwap, *m_pCellCodeTextureCurrent;
    zeTextureFilter *m_pTFilter_CellCodeTexture, *m_pTFilter_CellCodeTextureSwap;
    bool m_bCellMemorySwap;
    zeTexture *m_pCellMemoryTexture, *m_pCellMemoryTextureSwap, *m_pCellMemoryTextureCurrent;
    zeTextureFilter *m_pTFilter_CellMemoryTexture, *m_pTFilter_CellMemoryTextureSwap;
    bool m_bStateSwap;
    zeTexture *m_pStateTexture, *m_pStateTextureSwap, *m_pStateTextureCurrent;
    zeTextureFilter *m_pTFilter_StateTexture, *m_pTFilter_StateTextureSwap;
    bool m_bColorSwap;
    zeTexture *m_pColorTexture, *m_pColorTextureSwap, *m_pColorTextureCurrent;
    zeTextureFilter *m_pTFilter_ColorTexture, *m_pTFilter_ColorTextureSwap;
    bool m_bVelocitySwap;
    zeTexture *m_pVelocityTexture, *m_pVelocityTextureSwap, *m_pVelocityTextureCurrent;
    zeTextureFilter *m_pTFilter_VelocityTexture, *m_pTFilter_VelocityTextureSwap;
    bool m_bPositionSwap;
    zeTexture *m_pPositionTexture, *m_pPositionTextureSwap, *m_pPositionTextureCurrent;
    zeTextureFilter *m_pTFilter_PositionTexture, *m_pTFilter_PositionTextureSwap;
    bool m_bNormalSwap;
    zeTexture *m_pNormalTexture, *m_pNormalTextureSwap, *m_pNormalTextureCurrent;
    zeTextureFilter *m_pTFilter_NormalTexture, *m_pTFilter_NormalTextureSwap;
    bool m_bScaleSwap;
    zeTexture *m_pScaleTexture, *m_pScaleTextureSwap, *m_pScaleTextureCurrent;
    zeTextureFilter *m_pTFilter_ScaleTexture, *m_pTFilter_ScaleTextureSwap;
    bool m_bOrientationSwap;
    zeTexture *m_pOrientationTexture, *m_pOrientationTextureSwap, *m_pOrientationTextureCurrent;
    zeTextureFilter *m_pTFilter_OrientationTexture, *m_pTFilter_OrientationTextureSwap;

    zeTexture* m_pMediumTexture;
    zeTexture* m_pMediumTextureSwap;
    zeTexture* m_pAltitudeTexture;
    zeTexture* m_pVariabilityTexture;
    zeText0 m_MediumTextureName;
    zeText0 m_AltitudeTextureName;
    zeText0 m_VariabilityTextureName;
    zeText0 m_ConfidenceTextureName;
    int m_iMediumSrcIndex;
    int m_iVariabilitySrcIndex;

    // CPU arrays (owned), 4 floats per texel.
    int m_nParticles;
    int m_nQuadVertices;
    int m_iArrayWidth;
    int m_iArrayHeight;
    int m_iArrayCode;
    int m_iArrayMemory;
    float* posArray;
    float* scaleArray;
    float* orientationArray;
    float* stateArray;
    float* colorArray;
    float* normalArray;
    float* quadsArray;
    float* m_pCellCodeArray;
    float* m_pCellMemoryArray;
    size_t m_CellCodeFloats;
    size_t m_CellMemoryFloats;

    // Cell selection of the script methods.
    int m_iCellNumber;
    int m_iCellRow;
    int m_iCellColumn;
    int m_iCellCursor;
    // The side of the block the cursor points into (code or memory).
    int m_iCellCursorSide;

    zeTextureBuffer* m_pTextureBuffer;
    int m_ImagesProcessed;
    unsigned int m_texture_array;
    int m_iScreenWidth;
    int m_iScreenHeight;
    zeGLManager* m_pGLMan;
    zeTextureManager* m_pTextureMan;
    zeShaderGLSL m_RenderShader;
    int m_Locations[LocationCount];
    int m_iRenderShaderBuilds;

private:
    // Values already refused by the clamps (logged once each).
    std::vector<long long> m_RefusedValues;
    // The grid (width, height, code, memory) whose textures could not be
    // made: it is not tried again every frame, only once one of them changes.
    int m_RefusedGrid[4] = {-1, -1, -1, -1};
    bool m_bFolderIndexLogged;
    // Whether, since the last Init, the missing cell programs were told.
    bool m_bToldMissingPrograms = false;
};
