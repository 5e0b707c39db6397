// The records of the plainswarm particle effect: one particle (zePlainSwarm),
// the per-frame copy of the effect's physics and emission settings
// (zePlainSwarmPhysics), the array of particle pointers (zePlainSwarmArray)
// and the option lists of the effect's parameters.
//
// Particles are created by the effect when it builds its grid and are owned
// by the effect; the arrays only point at them.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "math/zeVector.h"

class zeTextureMemory;

// "texture_mode"
enum zePlainSwarmTextureMode : int32_t
{
    PARTICLES_TEXTUREMODE_UNIT = 0,
    PARTICLES_TEXTUREMODE_PATCH = 1,
    PARTICLES_TEXTUREMODE_MANY = 2,
    PARTICLES_TEXTUREMODE_MANY2PATCH = 3,
    PARTICLES_TEXTUREMODE_MANYBYORDER = 4
};

// "creationmethod"
enum zePlainSwarmCreationMethod : int32_t
{
    PARTICLES_CREATIONMETHOD_LINEAR = 0,
    PARTICLES_CREATIONMETHOD_PLANAR = 1,
    PARTICLES_CREATIONMETHOD_VOLUMETRIC = 2,
    PARTICLES_CREATIONMETHOD_CENTER = 3
};

// "orientationmode"
enum zePlainSwarmOrientationMode : int32_t
{
    PARTICLES_ORIENTATIONMODE_FIXED = 0,
    PARTICLES_ORIENTATIONMODE_CAMERA = 1,
    PARTICLES_ORIENTATIONMODE_MOTION = 2,
    PARTICLES_ORIENTATIONMODE_ACCELERATION = 3,
    PARTICLES_ORIENTATIONMODE_NORMAL = 4
};

// "attractortype"
enum zePlainSwarmAttractorType : int32_t
{
    PARTICLES_ATTRACTORTYPE_POINT = 0,
    PARTICLES_ATTRACTORTYPE_GRID = 1,
    PARTICLES_ATTRACTORTYPE_SPHERE = 2,
    PARTICLES_ATTRACTORTYPE_TUBE = 3,
    PARTICLES_ATTRACTORTYPE_JET = 4,
    PARTICLES_ATTRACTORTYPE_TRACKER = 5,
    PARTICLES_ATTRACTORTYPE_VERTEX = 6
};

// "attractormode"
enum zePlainSwarmAttractorMode : int32_t
{
    PARTICLES_ATTRACTORMODE_ACCELERATION = 0,
    PARTICLES_ATTRACTORMODE_STICK = 1,
    PARTICLES_ATTRACTORMODE_BOUNCE = 2,
    PARTICLES_ATTRACTORMODE_BREAKS = 3,
    PARTICLES_ATTRACTORMODE_BRAKE = 4,
    PARTICLES_ATTRACTORMODE_LINEAR = 5
};

// "emittertype"
enum zePlainSwarmEmitterType : int32_t
{
    PARTICLES_EMITTERTYPE_GRID = 0,
    PARTICLES_EMITTERTYPE_SPHERE = 1,
    PARTICLES_EMITTERTYPE_TUBE = 2,
    PARTICLES_EMITTERTYPE_JET = 3,
    PARTICLES_EMITTERTYPE_POINT = 4,
    PARTICLES_EMITTERTYPE_TRACKER = 5,
    PARTICLES_EMITTERTYPE_TRACKER2 = 6,
    PARTICLES_EMITTERTYPE_SPIRAL = 7,
    PARTICLES_EMITTERTYPE_CIRCLE = 8
};

// "orderingmode"
enum zePlainSwarmOrderingMode : int32_t
{
    PARTICLES_ORDERINGMODE_NONE = 0,
    PARTICLES_ORDERINGMODE_ZDEPTHTEST = 1,
    PARTICLES_ORDERINGMODE_ZPOSITION = 2,
    PARTICLES_ORDERINGMODE_COMPLETE = 3
};

// The state of a reveal or restore of the whole grid.
enum zePlainSwarmRevelationStatus : int32_t
{
    PARTICLES_REVELATIONSTATUS_FULLRESTORED = 0,
    PARTICLES_REVELATIONSTATUS_REVEALING = 1,
    PARTICLES_REVELATIONSTATUS_REVEALINGALL = 2,
    PARTICLES_REVELATIONSTATUS_FULLREVEALED = 3,
    PARTICLES_REVELATIONSTATUS_RESTORING = 4,
    PARTICLES_REVELATIONSTATUS_RESTORINGALL = 5
};

// The age of a particle: a timer on the effect's tempo that can also be read
// against a clock value read once for the whole grid.
class zePlainSwarmAge : public zeTimer
{
public:
    // What Duration() answers when its clock reads `clock` (and runs or not):
    // one clock reading serves every particle of a step.
    uint32_t DurationAt(bool running, uint32_t clock)
    {
        if (!m_bStarted)
        {
            m_Duration = 0;
            return 0;
        }
        m_LastDuration = m_Duration;
        if (running)
            m_LastTick = clock;
        else
        {
            m_LastTick = 0;
            m_StartTick = 0;
            m_Duration = 0;
            m_LastDuration = 0;
        }
        if (!m_bPaused)
            m_Duration = m_LastTick - m_StartTick;
        else
            m_StartTick = m_LastTick - m_LastDuration;
        return m_Duration;
    }
};

// One particle. Alive means Visible with Age running on the effect's tempo;
// hidden means not Visible with Age stopped.
class zePlainSwarm : public zeAbstract
{
public:
    zePlainSwarm();
    // Releases nothing: a folder picture the particle still references is
    // released by the effect.
    ~zePlainSwarm() override;

    zePlainSwarm(const zePlainSwarm&) = delete;
    zePlainSwarm& operator=(const zePlainSwarm&) = delete;

    // The fields every simulation step reads and writes come first, so that
    // a step touches as few cache lines of a particle as it can.
    zeVector3<float> Pos3d;
    zeVector3<float> Velocity;
    zeVector3<float> Force;
    zeVector3<float> dpdt;
    zeVector3<float> dvdt;
    double Mass;
    bool Visible;
    int MaxAge; // ms; 0: only the effect's maximum age applies
    double Alpha;
    double Scale;
    zePlainSwarmAge Age;
    zeVector3<float> Destination; // home point of the GRID attractor
    zeVector2<float> Pos;         // grid cell: column, row
    zeVector2<float> TCoord;
    zeVector2<float> TCoord2;
    zeVector2<float> Size;
    zeVector2<float> TSize;
    zeVector2<float> TSize2;
    zeVector3<float> U;
    zeVector3<float> V;
    zeVector3<float> W;
    zeVector3<float> Rotation; // degrees about x, y, z
    int GLId;
    int GLId2;
    zeTextureMemory* pTextureMemory;
    bool GraphicFixedFrame;
    int GraphicTexture; // texture manager index, -1 none
    int GraphicFrame;
    int GraphicFrameCount;
    int GraphicFPS;
    float ImageProportion;
    int ImageIndex;
    zeVector3<float> Color;
    double ViewDepth;
};

ZE_ARRAY(zePlainSwarmArray, zePlainSwarm*);

// The effect's parameters as plain values, refreshed every frame, with the
// emission clock and the particle script name.
class zePlainSwarmPhysics : public zeAbstract
{
public:
    zePlainSwarmPhysics();
    ~zePlainSwarmPhysics() override;

    int m_MaxAge;
    int m_EmitionPeriod;
    int m_EmitionRate;
    int m_CreationMethod;
    int m_OrientationMode;
    double m_FadeIn;
    double m_FadeOut;
    double m_SizeIn;
    double m_SizeOut;
    int m_EmitterType;
    zeVector3<float> m_EmitterVector;
    zeVector3<float> m_EmitterSize;
    int m_AttractorType;
    int m_AttractorMode;
    zeVector3<float> m_AttractorVector;
    zeVector3<float> m_EyeVector;
    zeVector3<float> m_ViewVector;
    zeVector3<float> m_UpViewVector;
    zeVector3<float> m_LightVector;
    int m_LightMode;
    double m_RandomVelocity;
    zeVector3<float> m_VelocityVector;
    double m_RandomPosition;
    zeVector3<float> m_PositionVector;
    double m_RandomMotion;
    zeVector3<float> m_MotionVector;
    double m_Gravity;
    double m_Viscosity;
    zeTimer m_EmitionTimer;
    zeText0 m_ParticleScript;
    // The particle emitted last, kept as its grid index and picture index so
    // that it survives a rebuild of the grid: -1 when none.
    int m_LastBornIndex;
    int m_LastBornImageIndex;
};
