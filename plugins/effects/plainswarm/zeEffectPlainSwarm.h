// zeEffectPlainSwarm: a particle system computed on the CPU and drawn with
// OpenGL. Its particles form a grid of m_cols x m_rows cells ("width" x
// "height"); every frame Draw copies the parameters into plain members
// (UpdateParameters), runs one simulation step (Regenerate: ageing and
// emission; CalculateForces, CalculateDerivatives and the integration),
// orders the particles and draws each visible one as a textured quad, handing
// it to the particle script's "RunParticle" on the way.
//
// A particle script ("particlescript", run in the object's own script table)
// may define "Init" (run once when the script is loaded), "RunSystem(count,
// dt)" (once per frame) and "RunParticle(index, dt)" (once per drawn
// particle); it reads and changes the particles through the effect's 25
// script methods ("GetDelta" ... "GetParticleIntersection").
//
// MIDI controllers (device 2) re-place the particles, take shots for the face
// construction texture mode, set control factors and step through presets.
//
// Tracking data arriving on the inlet "FEATURETRACKER" (a pointer datum of
// the tracking data's size, sent by a tracker every frame) places the
// particles of the TRACKER emitter on its features, pulls the TRACKER
// attractor towards its mirrored barycenter, moves the TRACKER2 emitter to
// the barycenter, and with "drawing_features" 1 to 3 is drawn over the
// particles: feature squares, tracked positions with their links and motion,
// the barycenter.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zeFiniteValue.h"
#include "config/zeParamIndex.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"
#include "resources/zeEffect.h"

#include "zePlainSwarm.h"

class zeTrackerSystemData;

class zeGLManager;
class zeRenderManager;
class zeResourceManager;
class zeTexture;
class zeTextureBuffer;
class zeTextureMemory;
class zeTimeManager;
class zeFont;

// Reference numbers of the effect's parameters.
enum zePlainSwarmParam : int32_t
{
    PS_INLET = 0,
    PS_OUTLET,
    PS_SCRIPT,
    PS_ALPHA,
    PS_COLOR,
    PS_SYNCRO,
    PS_PHASE,
    PS_PARTICLECOLOR,
    PS_FONT,
    PS_TEXT,
    PS_ORTHO,
    PS_TEXTURE,
    PS_FOLDERS,
    PS_TEXTURE_MODE,
    PS_BLENDING,
    PS_WIDTH,
    PS_HEIGHT,
    PS_SIZEX,
    PS_SIZEY,
    PS_SIZEZ,
    PS_GRAVITY,
    PS_VISCOSITY,
    PS_MAXAGE,
    PS_EMITIONPERIOD,
    PS_EMITIONRATE,
    PS_DEATHPERIOD,
    PS_PARTICLESCRIPT,
    PS_FADEIN,
    PS_FADEOUT,
    PS_SIZEIN,
    PS_SIZEOUT,
    PS_RANDOMMETHOD,
    PS_CREATIONMETHOD,
    PS_ORIENTATIONMODE,
    PS_RANDOMPOSITION,
    PS_RANDOMPOSITIONX,
    PS_RANDOMPOSITIONY,
    PS_RANDOMPOSITIONZ,
    PS_RANDOMVELOCITY,
    PS_RANDOMVELOCITYX,
    PS_RANDOMVELOCITYY,
    PS_RANDOMVELOCITYZ,
    PS_RANDOMMOTION,
    PS_RANDOMMOTIONX,
    PS_RANDOMMOTIONY,
    PS_RANDOMMOTIONZ,
    PS_EMITTERTYPE,
    PS_EMITTERVECTORX,
    PS_EMITTERVECTORY,
    PS_EMITTERVECTORZ,
    PS_ATTRACTORTYPE,
    PS_ATTRACTORMODE,
    PS_ATTRACTORVECTORX,
    PS_ATTRACTORVECTORY,
    PS_ATTRACTORVECTORZ,
    PS_ROTATEX_PARTICLE,
    PS_ROTATEY_PARTICLE,
    PS_ROTATEZ_PARTICLE,
    PS_SCALEX_PARTICLE,
    PS_SCALEY_PARTICLE,
    PS_SCALEZ_PARTICLE,
    PS_TIME_TO_REVELATION,
    PS_TIME_OF_REVELATION,
    PS_TIME_TO_RESTORATION,
    PS_TIME_OF_RESTORATION,
    PS_DRAWING_FEATURES,
    PS_TRANSLATEX,
    PS_TRANSLATEY,
    PS_TRANSLATEZ,
    PS_SCALEX,
    PS_SCALEY,
    PS_SCALEZ,
    PS_ROTATEX,
    PS_ROTATEY,
    PS_ROTATEZ,
    PS_EYEX,
    PS_EYEY,
    PS_EYEZ,
    PS_VIEWX,
    PS_VIEWY,
    PS_VIEWZ,
    PS_UPVIEWX,
    PS_UPVIEWY,
    PS_UPVIEWZ,
    PS_ORDERINGMODE,
    PS_LIGHTMODE,
    PS_LIGHTX,
    PS_LIGHTY,
    PS_LIGHTZ,
    PS_DELTAX_PARTICLE,
    PS_DELTAY_PARTICLE,
    PS_DELTAZ_PARTICLE,
    PS_PARAM_COUNT // 92
};

class zeEffectPlainSwarm : public zeEffect
{
public:
    // Grid sides beyond this many cells are refused (clamped, with a log line).
    static constexpr int MaxGridSide = 512;
    // Number of script methods the effect adds to the object's.
    static constexpr int ScriptMethods = 25;

    zeEffectPlainSwarm();
    ~zeEffectPlainSwarm() override;

    bool Init() override;
    bool Finish() override;
    // Every value set while the effect runs (the editor's, the remote
    // "valueset") comes through here: a grid side set is checked at the
    // next frame, and warned of when out of range, as the file's is at Init.
    bool ResolveValue(zeParam& param, int value, bool force) override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void RegisterFunctions() override;
    int ScriptCalling(zeLuaVirtualMachine& vm, int iFunctionNumber) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;
    void Interaction(zeIODeviceManager* devices) override;

    // The name of the parameter with that reference number ("" when none).
    static const char* ParamName(int reference);

    // ---- Per-frame parameters and timers ---------------------------------------
    void UpdateParameters();
    void UpdateDt();
    void ResetTimers();

    // ---- Emission and placement ------------------------------------------------
    // Builds a new grid of cols x rows particles (each side clamped to
    // 0 ... MaxGridSide); the previous particles are freed.
    void InitPlainSwarm(int cols, int rows, bool force);
    void SetParticlePosition(zePlainSwarm* particle);
    void ReInit();
    void Regenerate();

    // ---- Forces and integration ------------------------------------------------
    void CalculateForces(bool temporary);
    void CalculateDerivatives(bool temporary, double step);
    // Method 0 Euler, 1 midpoint; any other does nothing.
    void UpdateParticles(double step, int method);
    double Solver1D(double h, double y, int method, double (*f)(double));
    void PlainSwarmInfluence(float, float, float, float, float) {}

    // ---- Reveal, restore, view depth, ordering --------------------------------
    void RevealingAll();
    void RestoringAll();
    double CalculateViewDepth(zePlainSwarm* particle);
    void OrderParticles();

    // ---- Diagnostics -----------------------------------------------------------
    // Pushes the state of the particle in that slot to the recent-message queue.
    void TrackParticle(int slot);

    // ---- Drawing ---------------------------------------------------------------
    // Rebuilds the grid when the size changed, runs one simulation step,
    // orders the particles and draws them.
    void DrawPlainSwarm(zeTempo* tempo, zeEffectState* state);
    // The quads of the visible particles, without a simulation step.
    void DrawParticles(zeTempo* tempo, zeEffectState* state);
    void setUpLighting();
    void PlainSwarmAnimation(zeTempo*, zeEffectState*) {}

    // ---- Shots -----------------------------------------------------------------
    void Shot(zeText0 name, int fixed, int index);

    // ---- Script methods ----------------------------------------------------------
    int luaGetDelta(zeLuaVirtualMachine& vm);
    int luaGetParticleCount(zeLuaVirtualMachine& vm);
    int luaGetParticle(zeLuaVirtualMachine& vm);
    int luaGetParticlePosition(zeLuaVirtualMachine& vm);
    int luaGetParticleSize(zeLuaVirtualMachine& vm);
    int luaGetParticleScale(zeLuaVirtualMachine& vm);
    int luaGetParticleVelocity(zeLuaVirtualMachine& vm);
    int luaGetParticleRotation(zeLuaVirtualMachine& vm);
    int luaGetParticleGraphics(zeLuaVirtualMachine& vm);
    int luaGetParticleOpacity(zeLuaVirtualMachine& vm);
    int luaGetParticleColor(zeLuaVirtualMachine& vm);
    int luaUpdateParticle(zeLuaVirtualMachine& vm);
    int luaUpdateParticlePosition(zeLuaVirtualMachine& vm);
    int luaUpdateParticleSize(zeLuaVirtualMachine& vm);
    int luaUpdateParticleScale(zeLuaVirtualMachine& vm);
    int luaUpdateParticleVelocity(zeLuaVirtualMachine& vm);
    int luaUpdateParticleRotation(zeLuaVirtualMachine& vm);
    int luaUpdateParticleGraphics(zeLuaVirtualMachine& vm);
    int luaUpdateParticleOpacity(zeLuaVirtualMachine& vm);
    int luaUpdateParticleColor(zeLuaVirtualMachine& vm);
    int luaUpdateForce(zeLuaVirtualMachine& vm);
    int luaShot(zeLuaVirtualMachine& vm);
    int luaReInit(zeLuaVirtualMachine& vm);
    int luaDrawPoint(zeLuaVirtualMachine& vm);
    int luaGetParticleIntersection(zeLuaVirtualMachine& vm);

    // ---- Read access for hosts and tests -------------------------------------------
    int GetCols() const { return m_cols; }
    int GetRows() const { return m_rows; }
    double GetDt() const { return m_Dt; }
    zePlainSwarm* GetParticle(int index) { return m_PlainSwarmArray.Get(index); }
    zePlainSwarmPhysics& GetPhysics() { return m_Physics; }
    int GetRevelationStatus() const { return m_RevelationStatus; }
    float GetControlFactor(int n) const;

private:
    // What one life-cycle pass reads once: the tempo's clock, the process's
    // clock, the emission clock, the folder of pictures and the last picture
    // given.
    struct zeStep
    {
        bool running;
        uint32_t clock;
        uint32_t now;
        int emitionElapsed;
        int lastImage;
        zeTextureBuffer* folder;
        bool folderLooked;
        // The physics' life settings (no particle of a step changes them).
        int maxAge;
        // The age beyond which the maximum age ends a life (INT_MAX: none).
        int deathAge;
        int emitionRate;
        int emitionPeriod;
        bool linear;
        bool folderPictures;
        double fadeIn;
        double fadeOut;
        double sizeIn;
        double sizeOut;
        // Whether the fades, sizes or random motion can change a living
        // particle at all.
        bool shapes;
    };
    // What one force pass reads once.
    struct zeForceField
    {
        // The TRACKER attractor's target, when there is tracking data.
        bool tracked;
        zeVector3<float> trackerTarget;
        float halfX;
        float halfY;
        zeVector3<float> A;
        float aLength;
        double gravity;
        float viscosity;
        int type;
        int mode;
    };
    zeStep BeginStep();
    void RegenerateParticle(zePlainSwarm* p, int index, zeStep& step);
    void FolderPicture(zePlainSwarm* p, zeStep& step);
    zeForceField BeginForces() const;
    void PlaceOnTracker(zePlainSwarm* p, bool placed, const zeVector3<float>& R,
                        const zeVector3<float>& Q);
    void ParticleForce(zePlainSwarm* p, const zeForceField& f);

    zeResourceManager* Resources() const;
    zeParamReference Ref(int reference) const { return zeParamReference(reference); }
    // The side within 0 ... MaxGridSide; a side out of range is logged with
    // the name `which` (nothing logged for null).
    int ClampGridSide(int side, const char* which) const;
    void FreeParticles();
    // Takes the particle ages out of the time manager.
    void ClearTimers(zeTimeManager* timers);
    // The brightness level 0 ... 99 of grid cell (i, j) of the shot's sample.
    int CellLevel(int i, int j) const;
    // The face construction textures of one particle from the sample.
    void FaceTextures(zePlainSwarm* p, int i, int j, bool reinit);
    void StartAge(zePlainSwarm* p, int k);
    // The particle keeps pic (whose reference the caller took) and releases
    // the picture it held.
    void HoldPicture(zePlainSwarm* p, zeTextureMemory* pic);
    void ParticleFrame(zePlainSwarm* p, zeVector3<float>& n, zeVector3<float>& r,
                       zeVector3<float>& u);
    void DrawDebugTexts(zeFont* font);
    // Takes this frame's tracking data from the tracker inlet, keeps its
    // barycenter, runs the tracker timers and draws the features.
    void DrawTracker();
    // The tracking data the tracker inlet received in this frame, or null.
    zeTrackerSystemData* TrackerInletData();
    zePlainSwarm* ScriptParticle(zeLuaVirtualMachine& vm, int arg);
    // The parameter's value, a value that is not a finite number refused
    // (see m_Finite).
    float FiniteEval(int reference);
    double FiniteEvalDouble(int reference);
    zeVector3<float> Vec3(int x, int y, int z);
    // Particles whose step left the finite numbers are placed again.
    void PlaceNonFinite(zePlainSwarm* p);
    void EndNonFiniteRun(bool placed);

    zeInlet* m_pParticleTime;
    zeInlet* m_pParticleIndex;
    zeInlet* m_pParticleI;
    zeInlet* m_pParticleJ;
    std::vector<zePlainSwarm*> m_PlainSwarmVector;
    zePlainSwarmArray m_PlainSwarmArray;
    zePlainSwarmArray m_PlainSwarmArrayTmp;
    zePlainSwarmPhysics m_Physics;
    // Tracking data from the inlet "FEATURETRACKER". DrawTracker, the last
    // step of Draw, takes the data that arrived in this frame (null when none
    // did), so the TRACKER emitters and attractor of the next frame's step
    // use it; the sender owns it. m_bTrackerActive turns true with the first
    // data and stays true; m_TrackerBarycenter is the barycenter in effect
    // units (x - 0.5, (0.5 - y) * h / w), unscaled.
    zeTrackerSystemData* m_pTrackerData;
    // A datum on the inlet that is not tracking data was reported.
    bool m_bTrackerRefused;
    bool m_bTrackerActive;
    int m_TrackerInletIndex;
    zeVector2<float> m_TrackerBarycenter;
    int m_rows;
    int m_cols;
    // A grid side was set since the last frame.
    bool m_bSidesSet;
    float m_EmitterSizeX;
    int m_TimeOfRevelation;
    int m_TimeOfRestoration;
    int m_DrawingFeatures;
    int m_TextureMode;
    bool m_bOrtho;
    zeTimer m_RevelationTimer2;
    zeTimer m_RestorationTimer2;
    zeTimer m_RevelationTimer;
    zeTimer m_RestorationTimer;
    zeTimer m_TrackerTimer;
    zeTimer m_MotionTimer;
    int m_RevelationStatus;
    int m_EmittedCount;
    uint32_t m_LastTicks;
    zeTexture* m_pShotTexture;
    zeTexture* pSubSample;
    unsigned char* samplebuffer;
    int m_ShotGLId;
    int m_SubSampleGLId;
    int m_DrawCount;
    int m_ShotWidth;
    int m_ShotHeight;
    float m_ShotProportion;
    float m_RedFactor;
    float m_GreenFactor;
    float m_BlueFactor;
    float m_MaxAgeFactor;
    float m_EmitionPeriodFactor;
    float m_ControlFactorV;
    float m_ControlFactorW;
    float m_ControlFactorX;
    float m_Translate[3];
    float m_Scale[3];
    float m_IntersectionAngle;
    zeVector4<float> m_Rot[4];
    zeVector4<float> m_TS[4];
    int m_OrderingMode;
    double m_DtRel;
    double m_Dt;
    // The object id the particle ages are registered under in the time
    // manager.
    int m_TimerObjectId;
    // The last finite value of each number parameter, by reference number:
    // NaN or an infinity from a parameter is refused (one log line) and the
    // last finite value, or the declared default, is used instead.
    zeFiniteValue m_Finite[PS_PARAM_COUNT];
    // A step left some particle outside the finite numbers: logged once,
    // and again only after m_CleanSteps reached a second's worth.
    bool m_bNonFiniteStep;
    int m_CleanSteps;
};
