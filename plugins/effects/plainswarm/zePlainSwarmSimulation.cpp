// The plainswarm simulation: the grid build and the placement of particles by
// emitter type and creation method, the life cycle (ageing, emission, fades),
// forces and integration, reveal and restore, view depth and ordering.
#include "zeEffectPlainSwarm.h"

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <climits>
#include <cstdlib>

#include "config/zeConfig.h"
#include "foundation/zeTimeManager.h"
#include "math/zeMath.h"
#include "media/zeTrackerData.h"
#include "render/zeTexture.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureMemory.h"
#include "resources/zeResourceManager.h"

namespace
{

// Checked for every particle of every step: inlined, and without a branch
// per component.
__attribute__((always_inline)) inline bool Finite(const zeVector3<float>& v)
{
    // isfinite returns a bool for each component, so the bitwise & gives the same answer as &&
    // while all three tests run.
    return std::isfinite(v.X()) & std::isfinite(v.Y()) & std::isfinite(v.Z());
}

__attribute__((always_inline)) inline bool Finite(const zePlainSwarm& p)
{
    // Position and velocity are the state carried from step to step, so they decide whether a
    // particle is still usable; the force is worked out anew from them.
    return Finite(p.Pos3d) & Finite(p.Velocity);
}

// The same for six numbers at hand: x - x is 0 for a finite x and NaN for an
// infinite or NaN one, so the sum is 0 exactly when all six are finite.
__attribute__((always_inline)) inline bool Finite(float a, float b, float c, float d, float e,
                                                  float f)
{
    // Adding zeros gives 0, while a single NaN makes the whole sum NaN, and NaN == 0.0f is false.
    // The test depends on IEEE arithmetic: a build that lets the compiler assume finite numbers
    // could fold x - x to 0 and let everything pass.
    return ((a - a) + (b - b)) + ((c - c) + (d - d)) + ((e - e) + (f - f)) == 0.0f;
}

float Rnd()
{
    // Callers that turn a draw into an index with floor(Rnd() * n) have to allow for a draw of 1,
    // which would give n; PlaceOnTracker and FolderPicture both check for it.
    return zeMath<float>::UnitRandom(0);
}

const float kTwoPi = zeMath<float>::PI + zeMath<float>::PI;

} // namespace

// ---------------------------------------------------------------- grid build

int zeEffectPlainSwarm::ClampGridSide(int side, const char* which) const
{
    // A side of 0 is accepted and leads to an empty grid. A negative side becomes 0 and one above
    // the limit becomes MaxGridSide.
    if (side >= 0 && side <= MaxGridSide)
        return side;
    const int clamped = side < 0 ? 0 : MaxGridSide;
    // Passing no name asks for the clamped value without the log entry.
    if (which == nullptr)
        return clamped;
    zeLogWarning(zeText0("zeEffectPlainSwarm::InitPlainSwarm > ") + which + " " + IntToStr(side) +
                 " out of range 0 ... " + IntToStr(MaxGridSide) + ", using " + IntToStr(clamped) +
                 " label: " + GetLabelName());
    return clamped;
}

void zeEffectPlainSwarm::StartAge(zePlainSwarm* p, int k)
{
    // The timer is tagged with this effect's id and the particle's grid index k, then handed to
    // the time manager by address. It is neither started nor stopped here: the callers do that.
    // Since the timer is a member of the particle, it has to be taken out of the manager before
    // the particle is deleted.
    m_TimerObjectId = GetId();
    p->Age.SetObjectId(GetId());
    p->Age.SetTimerId(k);
    zeResourceManager* resources = Resources();
    if (resources != nullptr && resources->GetTimeMan() != nullptr)
        resources->GetTimeMan()->AddTimer(&p->Age);
}

void zeEffectPlainSwarm::InitPlainSwarm(int cols, int rows, bool force)
{
    (void)force;
    // Both sides are clamped before their product is taken, so n cannot be negative. If either
    // side is 0 the loop body below does not run, and with it none of the divisions by cols and
    // rows.
    cols = ClampGridSide(cols, "width");
    rows = ClampGridSide(rows, "height");

    if (m_TextureMode == PARTICLES_TEXTUREMODE_MANY2PATCH)
        Shot("", 0, 0);

    // The previous set goes, with its timers; the last emitted particle is
    // remembered by index only.
    FreeParticles();

    const int n = cols * rows;
    // The vector and m_PlainSwarmArray point to the same particles. OrderParticles reorders the
    // vector, while the array stays in grid order, so a lookup by grid index has to go through the
    // array. m_PlainSwarmArrayTmp holds separate objects.
    m_PlainSwarmVector.assign(static_cast<size_t>(n), nullptr);
    m_PlainSwarmArray.Init(n, nullptr);
    m_PlainSwarmArrayTmp.Init(n, nullptr);
    // The placement reads the grid size of the set it builds.
    m_cols = cols;
    m_rows = rows;
    // Linear births go on after the last one born while it is in the grid;
    // one beyond a smaller grid would leave no particle to be born next.
    if (m_Physics.m_LastBornIndex >= n)
        m_Physics.m_LastBornIndex = -1;

    const zeVector4<double> color = m_Config.EvalColor(Ref(PS_PARTICLECOLOR));
    for (int j = 0; j < rows; j++)
    {
        for (int i = 0; i < cols; i++)
        {
            // Row by row numbering, used in the same form wherever a particle is looked up by
            // cell: with 4 columns, the cell i = 1, j = 2 is number 9.
            const int k = cols * j + i;
            zePlainSwarm* p = new zePlainSwarm();
            m_PlainSwarmVector[static_cast<size_t>(k)] = p;
            p->ViewDepth = 0.0;
            // Pos is the grid cell, not a place in the scene; the scene position is Pos3d.
            // Placement and the grid attractor both work from this cell, so it has to be set
            // before SetParticlePosition.
            p->Pos = zeVector2<float>(static_cast<float>(i), static_cast<float>(j));
            p->ImageProportion = 1.0f;
            p->Color =
                zeVector3<float>(static_cast<float>(color.X()), static_cast<float>(color.Y()),
                                 static_cast<float>(color.Z()));
            p->GLId2 = 0;
            switch (m_TextureMode)
            {
                // In these modes a particle shows a whole picture, so the texture window covers
                // the full 0 to 1 range.
                case PARTICLES_TEXTUREMODE_UNIT:
                case PARTICLES_TEXTUREMODE_MANY:
                case PARTICLES_TEXTUREMODE_MANYBYORDER:
                    p->TCoord = zeVector2<float>(0, 0);
                    p->TSize = zeVector2<float>(1, 1);
                    break;
                // The particles share one picture, each showing its own tile. In a grid of 4 by 2,
                // cell (3, 1) starts at (0.75, 0.5) and covers 0.25 by 0.5.
                case PARTICLES_TEXTUREMODE_PATCH:
                    p->TCoord = zeVector2<float>(static_cast<float>(i) / cols,
                                                 static_cast<float>(j) / rows);
                    p->TSize = zeVector2<float>(1.0f / cols, 1.0f / rows);
                    break;
                case PARTICLES_TEXTUREMODE_MANY2PATCH:
                    FaceTextures(p, i, j, false);
                    break;
                default:
                    break;
            }
            // The cell size is the emitter's size divided over the grid: a width of 8 over 4
            // columns gives 2. The GRID emitter reads it in SetParticlePosition, so it must be set
            // before that call.
            p->Size = zeVector2<float>(m_Physics.m_EmitterSize.X() / cols,
                                       m_Physics.m_EmitterSize.Y() / rows);
            p->Force = zeVector3<float>(0, 0, 0);
            SetParticlePosition(p);
            // The age counts on the effect's tempo from its start on.
            p->Age.SetRelativeTimer(&m_EffectState.tempo);
            // Without an emission period the whole grid is alive from the start. With one, the
            // particles start hidden and RegenerateParticle brings them out in batches.
            if (m_Physics.m_EmitionPeriod <= 0)
            {
                p->Age.Start();
                p->Visible = true;
            }
            else
            {
                p->Age.Stop();
                p->Visible = false;
            }
            StartAge(p, k);
            m_PlainSwarmArray.Set(k, p);
        }
    }
    // The state copies after the particles, which then lie one after the
    // other in memory for the simulation's pass.
    for (int k = 0; k < n; k++)
    {
        // The copies carry just the state that the midpoint step in UpdateParticles works on. They
        // are written after placement, so they start from the particle's real position and
        // velocity.
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        zePlainSwarm* copy = new zePlainSwarm();
        copy->Pos3d = p->Pos3d;
        copy->Velocity = p->Velocity;
        copy->Mass = p->Mass;
        copy->Force = p->Force;
        m_PlainSwarmArrayTmp.Set(k, copy);
    }
}

// ---------------------------------------------------------------- placement

void zeEffectPlainSwarm::SetParticlePosition(zePlainSwarm* p)
{
    if (p == nullptr)
        return;
    // Gives a particle its starting state, both when the grid is built and at each later birth.
    // The offset R and the velocity Q are drawn first, then the look and mass are reset, then the
    // emitter type and creation method choose the place. Cell and cell size are read from the
    // particle, so they must already be valid.
    zePlainSwarmPhysics& ph = m_Physics;
    const zeVector3<float>& S = ph.m_EmitterSize;
    const zeVector3<float>& E = ph.m_EmitterVector;
    // Half extents of the emitter. The round emitters use them as radii: hx is the radius of the
    // tube and the spiral, and hy is the other bound of a volumetric tube.
    const float hx = S.X() / 2.0f;
    const float hy = S.Y() / 2.0f;
    // The cell is kept as float, so that quotients such as i / cols below are fractions and not
    // integer divisions that would give 0.
    const float i = p->Pos.X();
    const float j = p->Pos.Y();
    const float cw = p->Size.X();
    const float ch = p->Size.Y();
    const float cols = static_cast<float>(m_cols);
    const float rows = static_cast<float>(m_rows);

    float R[3];
    float Q[3];
    for (int c = 0; c < 3; c++)
    {
        // With randomness set, the offset is not added to but replaced by a scatter around 0. For
        // a component of 3, a randomness of 2 and a draw of 0.25, the result is 3 * (0.25 * 2) =
        // 1.5. A component of 0 stays 0.
        const float v = ph.m_PositionVector[c];
        R[c] = std::fabs(ph.m_RandomPosition) > 0.0
                   ? v * static_cast<float>((0.5 - Rnd()) * ph.m_RandomPosition)
                   : v;
    }
    for (int c = 0; c < 3; c++)
    {
        // Unlike the position, the velocity is scaled by a factor starting at 0, so with a
        // positive randomness it does not turn round: a component of 2, a randomness of 1 and a
        // draw of 0.25 give 0.5. Each axis has its own draw, so the direction varies as well as
        // the speed.
        const float v = ph.m_VelocityVector[c];
        Q[c] = std::fabs(ph.m_RandomVelocity) > 0.0
                   ? v * static_cast<float>(Rnd() * ph.m_RandomVelocity)
                   : v;
    }
    const zeVector3<float> Rv(R[0], R[1], R[2]);
    const zeVector3<float> Qv(Q[0], Q[1], Q[2]);

    const zeVector4<double> color = m_Config.EvalColor(Ref(PS_PARTICLECOLOR));
    p->Color = zeVector3<float>(static_cast<float>(color.X()), static_cast<float>(color.Y()),
                                static_cast<float>(color.Z()));
    // The mass is set again at each placement. It cancels out of the attraction, which is
    // multiplied by it in ParticleForce and divided by it later, so what it really governs is how
    // strongly the drag slows the particle.
    p->Mass = 10.0;
    p->dpdt = zeVector3<float>(0, 0, 0);
    p->dvdt = zeVector3<float>(0, 0, 0);
    // With a fade in, the particle begins fully transparent and RegenerateParticle raises the
    // alpha from its age; otherwise it has the alpha of the configured colour at once.
    p->Alpha = ph.m_FadeIn > 0.0 ? 0.0 : color.W();
    p->Scale = ph.m_SizeIn > 0.0 ? 0.0 : 1.0;
    p->U = zeVector3<float>(1, 0, 0);
    p->V = zeVector3<float>(0, 1, 0);
    p->W = zeVector3<float>(0, 0, 1);

    const int method = ph.m_CreationMethod;
    const bool linear = method == PARTICLES_CREATIONMETHOD_LINEAR;
    const bool planar = method == PARTICLES_CREATIONMETHOD_PLANAR;
    const bool volumetric = method == PARTICLES_CREATIONMETHOD_VOLUMETRIC;
    // With a creation method outside these three, the GRID, SPHERE, TUBE, JET, SPIRAL and CIRCLE
    // emitters leave position and velocity as they were. POINT does not look at the method, and
    // TRACKER has its own answer for that case.
    const bool placed = linear || planar || volumetric;

    auto place = [&](const zeVector3<float>& pos)
    {
        // Position and velocity are set together, so a particle that gets a new place does not
        // keep the speed of its former life.
        p->Pos3d = pos;
        p->Velocity = Qv;
    };
    auto sphere = [&](float theta, float phi, float r)
    {
        // theta turns around the Z axis and phi is measured from the +Z pole, so phi = 0 gives R
        // plus r along Z. The emitter vector scales each axis after the offset is added; a
        // component of 0 flattens the shape along that axis.
        place(zeVector3<float>(E.X() * (R[0] + r * std::cos(theta) * std::sin(phi)),
                               E.Y() * (R[1] + r * std::sin(theta) * std::sin(phi)),
                               E.Z() * (R[2] + r * std::cos(phi))));
    };
    auto tube = [&](float theta, float r, float z0)
    {
        // The tube's axis is Z: theta and r give the point on the circle and z0 the height along
        // the axis.
        place(zeVector3<float>(E.X() * (R[0] + r * std::cos(theta)),
                               E.Y() * (R[1] + r * std::sin(theta)), E.Z() * (R[2] + z0)));
    };

    switch (ph.m_EmitterType)
    {
        case PARTICLES_EMITTERTYPE_GRID:
            // Row 0 is at the top and the offset counts in half cells. With a width of 8, 4
            // columns and E.X() = 1, column 1 and R[0] = 1 give -4 + 2 + 1 = -1, the middle of the
            // cell that spans -2 to 0.
            if (linear)
                place(zeVector3<float>(E.X() * (-hx + i * cw + cw * R[0] / 2.0f),
                                       E.Y() * (hy - j * ch - ch * R[1] / 2.0f), E.Z() * R[2]));
            else if (planar || volumetric)
            {
                // The draws go into named values first because C++ does not fix the order in which
                // function arguments are evaluated; drawn inside the call, the same random
                // sequence could give different places.
                const float x1 = Rnd();
                const float x2 = Rnd();
                place(zeVector3<float>(E.X() * (-hx + S.X() * x2 + cw * R[0] / 2.0f),
                                       E.Y() * (hy - S.Y() * x1 - ch * R[1] / 2.0f), E.Z() * R[2]));
            }
            break;
        case PARTICLES_EMITTERTYPE_SPHERE:
        {
            // The radius is half the diagonal of the emitter's width and height: 6 by 8 gives 5.
            // The depth S.Z() plays no part.
            const float r0 = std::sqrt(S.X() * S.X() + S.Y() * S.Y()) / 2.0f;
            // Columns become longitude and rows latitude. Row 0 falls on the +Z pole whatever its
            // column, and the last row stops one step short of the opposite pole.
            if (linear)
                sphere(kTwoPi * i / cols, zeMath<float>::PI * j / rows, r0);
            else if (planar)
            {
                const float x1 = Rnd();
                const float x2 = Rnd();
                sphere(kTwoPi * x1, zeMath<float>::PI * x2, r0);
            }
            else if (volumetric)
            {
                // The angles and the radius are drawn evenly, not the volume, so particles gather
                // towards the centre and towards the Z axis.
                const float x1 = Rnd();
                const float x2 = Rnd();
                const float x3 = Rnd();
                sphere(kTwoPi * x1, zeMath<float>::PI * x2, r0 * x3);
            }
            break;
        }
        case PARTICLES_EMITTERTYPE_TUBE:
            // Each row is a ring of radius hx. The rows go down from +S.Z() / 2, and the last ring
            // stays one step above -S.Z() / 2.
            if (linear)
                tube(kTwoPi * i / cols, hx, (0.5f - j / rows) * S.Z());
            else if (planar)
            {
                const float x1 = Rnd();
                const float x2 = Rnd();
                tube(kTwoPi * x1, hx, S.Z() * (0.5f - x2));
            }
            else if (volumetric)
            {
                const float x1 = Rnd();
                const float x2 = Rnd();
                const float x3 = Rnd();
                const float x4 = Rnd();
                // The radius lies between hx and hy. Because two draws are multiplied, it leans
                // towards hx: hx = 2, hy = 4 and two draws of 0.5 give 2.5 and not 3.
                tube(kTwoPi * x1, hx + x3 * (x2 * (hy - hx)), S.Z() * (0.5f - x4));
            }
            break;
        case PARTICLES_EMITTERTYPE_JET:
            if (placed)
            {
                float t = 0.0f;
                // The same t is added on all three axes, so without an offset the particles lie on
                // a line along the emitter vector. LINEAR spreads them by grid number from 0 to
                // just under 1: in a grid of 4 by 2, cell (1, 1) gets 5 / 8 = 0.625. The other
                // methods draw t up to S.Z().
                if (linear)
                    t = cols * rows > 0.0f ? (i + cols * j) / (cols * rows) : 0.0f;
                else
                    t = S.Z() * Rnd();
                place(zeVector3<float>(E.X() * (R[0] + t), E.Y() * (R[1] + t), E.Z() * (R[2] + t)));
            }
            break;
        case PARTICLES_EMITTERTYPE_POINT:
            // Here the emitter vector is itself the position, whereas for most other shapes it is
            // a scale per axis.
            place(E + Rv);
            break;
        case PARTICLES_EMITTERTYPE_TRACKER:
            PlaceOnTracker(p, placed, Rv, Qv);
            break;
        case PARTICLES_EMITTERTYPE_SPIRAL:
            // A tube whose height also falls within a row, so that the end of one row meets the
            // start of the next. With 4 columns and 2 rows, cell (3, 0) is at 0.5 - 3 / 8 = 0.125
            // and cell (0, 1) at 0, the same step of 1 / 8 as between neighbours.
            if (placed)
                tube(kTwoPi * i / cols, hx,
                     ((0.5f - j / rows) - (cols * rows > 0.0f ? i / (cols * rows) : 0.0f)) * S.Z());
            break;
        case PARTICLES_EMITTERTYPE_CIRCLE:
            if (placed)
            {
                float a;
                float d;
                // The fallback of 1 keeps the angle's division defined for an empty grid.
                const float n = cols * rows > 0.0f ? cols * rows : 1.0f;
                if (linear)
                {
                    a = kTwoPi * (i + cols * j) / n;
                    d = 0.0f;
                }
                else
                {
                    // The angle runs down the columns here, where LINEAR follows the rows, and d
                    // is added to the radius: hx = 3 and hy = 1 give 2 + 3 = 5. Neither method
                    // draws a random number of its own.
                    a = kTwoPi * (j + rows * i) / n;
                    d = hx - hy;
                }
                place(zeVector3<float>(E.X() * (R[0] + d * std::cos(a) + hx * std::cos(a)),
                                       E.Y() * (R[1] + d * std::sin(a) + hx * std::sin(a)), R[2]));
            }
            break;
        default:
            break;
    }
}

// The TRACKER emitter: on a valid feature of the last frame's tracking data
// (one random try, then feature 0 and up to four more random ones), else on
// the barycenter; CENTER always on the barycenter. Without tracking data
// LINEAR, PLANAR and VOLUMETRIC go to the offset from the origin and CENTER
// leaves the particle where it is.
void zeEffectPlainSwarm::PlaceOnTracker(zePlainSwarm* p, bool placed, const zeVector3<float>& R,
                                        const zeVector3<float>& Q)
{
    zeTrackerSystemData* T = m_pTrackerData;
    const float s = m_EmitterSizeX;
    auto at = [&](float x, float y)
    {
        // Tracker coordinates have their centre at 0.5 with y pointing down; this turns them into
        // scene units around 0 with y pointing up. For s = 4, the point (0.75, 0.25) becomes (1,
        // 1, 0), and then the offset is added.
        p->Pos3d = zeVector3<float>(s * (x - 0.5f), s * (0.5f - y), 0.0f) + R;
        p->Velocity = Q;
    };
    if (T == nullptr)
    {
        if (placed)
        {
            p->Pos3d = R;
            p->Velocity = Q;
        }
        return;
    }
    if (placed)
    {
        // A feature index at or beyond the count is never looked up.
        auto feature = [&](int k) -> zeTrackerFeature*
        {
            zeTrackerFeature* f = k >= 0 && k < T->GetFeaturesCount() ? T->GetFeature(k) : nullptr;
            return f != nullptr && f->valid ? f : nullptr;
        };
        int n = T->GetFeaturesCount();
        // With no features the index is 0, which the lookup rejects, and a draw of 1 gives n,
        // which it rejects too; both cases go on to the retries.
        zeTrackerFeature* found = feature(static_cast<int>(std::floor(Rnd() * n)));
        if (found == nullptr)
        {
            int k = 0;
            for (int tries = 0;;)
            {
                found = feature(k);
                // The count is read again before each new draw, so the next index is chosen from
                // the present number of features.
                n = T->GetFeaturesCount();
                k = static_cast<int>(std::floor(Rnd() * n));
                tries++;
                // The test k >= n also ends the search when there are no features: n and k are
                // then both 0 after the first try. The limit of five keeps a list full of invalid
                // features from holding up the step.
                if (found != nullptr || k >= n || tries >= 5)
                    break;
            }
        }
        if (found != nullptr)
        {
            at(found->x, found->y);
            return;
        }
    }
    // Reached by placed particles whose search found nothing and by the remaining creation
    // methods.
    const zeVector2<float> b = T->GetBarycenter();
    at(b.X(), b.Y());
}

// ---------------------------------------------------------------- face construction

void zeEffectPlainSwarm::HoldPicture(zePlainSwarm* p, zeTextureMemory* pic)
{
    // The particle takes over a reference that the caller has already acquired; none is added
    // here. Passing null just gives the old picture back. If the new picture is the one already
    // held, the caller's extra reference is what keeps it alive through this release.
    if (p->pTextureMemory != nullptr)
        p->pTextureMemory->ReleaseReference();
    p->pTextureMemory = pic;
}

int zeEffectPlainSwarm::CellLevel(int i, int j) const
{
    if (pSubSample == nullptr || samplebuffer == nullptr)
        return 0;
    const int w = static_cast<int>(pSubSample->GetWidth());
    const int h = static_cast<int>(pSubSample->GetHeight());
    // Cells outside the sample count as level 0, so a sample that is smaller than the grid does
    // not lead to a read past its end.
    if (i < 0 || j < 0 || i >= w || j >= h)
        return 0;
    // The unsigned mean of the cell's red, green and blue.
    const unsigned char* px = samplebuffer + 3 * (static_cast<size_t>(w) * j + i);
    // The sample is read as three bytes per pixel with no padding between rows; a padded buffer
    // would shift the colours from row to row.
    const int lum = (px[0] + px[1] + px[2]) / 3;
    // Maps brightness to 0 ... 99: a mean of 128 gives 50, and the brightest, 255, gives 25500 /
    // 256 = 99.
    return std::min(99, lum * 100 / 256);
}

void zeEffectPlainSwarm::FaceTextures(zePlainSwarm* p, int i, int j, bool reinit)
{
    zeTextureBuffer* B = m_Config[Ref(PS_FOLDERS)].GetData().TextureBuffer();
    // The face is first set to the shot's tile plus the whole sub-sample picture. The returns
    // below, for a missing folder or one with nothing processed yet, leave the particle with this
    // pair.
    p->GLId = m_ShotGLId;
    p->GLId2 = m_SubSampleGLId;
    p->TCoord2 = zeVector2<float>(0, 0);
    p->TSize2 = zeVector2<float>(1, 1);
    p->TCoord = zeVector2<float>(static_cast<float>(i) / m_cols, static_cast<float>(j) / m_rows);
    p->TSize = zeVector2<float>(1.0f / m_cols, 1.0f / m_rows);

    // A missing sample is only reported. The work goes on, with CellLevel giving 0 for the cell.
    if (pSubSample == nullptr || samplebuffer == nullptr)
    {
        if (reinit)
            zeLogPush("ReInit error: no texture nor samplebuffer");
    }
    const int level = CellLevel(i, j);

    // Placing again asks for the shot and the sample buffer as well as the folder; the first build
    // goes ahead with the folder alone.
    const bool usable = reinit
                            ? (B != nullptr && m_pShotTexture != nullptr && samplebuffer != nullptr)
                            : B != nullptr;
    if (!usable)
    {
        zeLogError("particles error creating texture");
        return;
    }
    p->ImageProportion = 1.0f;
    if (B->GetImagesProcessed() < 1)
        return;
    // The cell's brightness chooses the group of pictures and a random draw chooses one within it,
    // so equally bright cells need not look alike.
    zeTextureFrames* L = B->GetBufferLevels(level, 0);
    zeTextureMemory* pic = nullptr;
    if (L != nullptr)
    {
        const int c = static_cast<int>(L->Count());
        const int k = static_cast<int>(std::floor(Rnd() * c));
        pic = L->Get(k);
    }
    if (pic != nullptr)
    {
        p->GLId = m_ShotGLId;
        // The reference is taken before HoldPicture lets go of the old picture. If both are the
        // same picture, the other order could drop the last reference to it.
        pic->GetReference();
        HoldPicture(p, pic);
        p->GLId2 = static_cast<int>(pic->GetGLId());
        // Width over height, 640 by 480 giving 1.33. A height of 0 keeps the neutral 1 set above.
        if (pic->GetHeight() != 0)
            p->ImageProportion = static_cast<float>(pic->GetWidth()) / pic->GetHeight();
    }
    else
    {
        // Without a picture for this level, both texture layers show the shot.
        p->GLId = m_ShotGLId;
        p->GLId2 = p->GLId;
    }
}

// ---------------------------------------------------------------- placing again

void zeEffectPlainSwarm::ReInit()
{
    zeLogPush("zeEffectPlainSwarm::ReInit Face construction activated!!!!");
    UpdateParameters();
    zeResourceManager* resources = Resources();
    // StartAge hands each timer to the time manager again further down, so the old entries are
    // cleared first. The particles themselves are kept and given new values, not allocated anew.
    if (resources != nullptr && resources->GetTimeMan() != nullptr)
        ClearTimers(resources->GetTimeMan());
    if (m_TextureMode == PARTICLES_TEXTUREMODE_MANY2PATCH && pSubSample != nullptr)
    {
        // A mismatch is reported but does not stop the rebuild; CellLevel gives level 0 for the
        // cells that the sample does not cover.
        if (static_cast<int>(pSubSample->GetWidth()) != m_cols)
            zeLogError("pSubSample width doesnt match m_cols");
        if (static_cast<int>(pSubSample->GetHeight()) != m_rows)
            zeLogError("pSubSample height doesnt match m_rows");
    }
    for (int i = 0; i < m_cols; i++)
    {
        for (int j = 0; j < m_rows; j++)
        {
            const int k = m_cols * j + i;
            zePlainSwarm* p = m_PlainSwarmArray.Get(k);
            if (p == nullptr)
            {
                zeLogError("PlainSwarm::ReInit::no particle pointer");
                continue;
            }
            p->Pos = zeVector2<float>(static_cast<float>(i), static_cast<float>(j));
            p->ImageProportion = 1.0f;
            p->GLId2 = 0;
            if (m_TextureMode == PARTICLES_TEXTUREMODE_MANY2PATCH)
                FaceTextures(p, i, j, true);
            // Worked out afresh from the emitter, which also undoes any shrinking that
            // RevealingAll has left in the size.
            p->Size = zeVector2<float>(m_Physics.m_EmitterSize.X() / m_cols,
                                       m_Physics.m_EmitterSize.Y() / m_rows);
            p->Force = zeVector3<float>(0, 0, 0);
            SetParticlePosition(p);
            p->Age.Stop();
            if (m_Physics.m_EmitionPeriod <= 0)
            {
                p->Age.Start();
                p->Visible = true;
            }
            else
                p->Visible = false;
            StartAge(p, k);
            // The midpoint copies follow the new placement, so that they do not hold the state
            // from before it.
            zePlainSwarm* copy = m_PlainSwarmArrayTmp.Get(k);
            if (copy != nullptr)
            {
                copy->Pos3d = p->Pos3d;
                copy->Velocity = p->Velocity;
                copy->Mass = p->Mass;
                copy->Force = p->Force;
            }
        }
    }
}

// ---------------------------------------------------------------- life cycle

zeEffectPlainSwarm::zeStep zeEffectPlainSwarm::BeginStep()
{
    // Reads once what is the same for the whole pass, so that the loop does not go back to the
    // timers and settings for each particle. The result also carries state that changes during the
    // pass: the elapsed emission time, the last picture and the folder.
    zeStep step;
    zeTempo& tempo = m_EffectState.tempo;
    step.running = tempo.Started();
    // One clock reading serves all particles, so ages compared within a step belong to the same
    // moment.
    step.clock = step.running ? tempo.Duration() : 0u;
    step.now = zeGetTicks();
    // -1 stands for no picture yet, so that the ordered mode, which adds 1, begins with picture 0.
    step.lastImage = -1;
    step.folder = nullptr;
    step.folderLooked = false;
    // Read as signed, a very large unsigned duration becomes negative, as happens when the timer's
    // start lies after the present clock. Restarting it keeps emission from seeing a false elapsed
    // time.
    if (static_cast<int32_t>(m_Physics.m_EmitionTimer.Duration()) < 0)
        m_Physics.m_EmitionTimer.Start();
    step.emitionElapsed = static_cast<int>(m_Physics.m_EmitionTimer.Duration());
    const zePlainSwarmPhysics& ph = m_Physics;
    step.maxAge = ph.m_MaxAge;
    // With no maximum age the limit is INT_MAX, so the comparison in RegenerateParticle needs no
    // extra case. A particle's own MaxAge still applies.
    step.deathAge = ph.m_MaxAge > 0 ? ph.m_MaxAge : INT_MAX;
    step.emitionRate = ph.m_EmitionRate;
    step.emitionPeriod = ph.m_EmitionPeriod;
    step.linear = ph.m_CreationMethod == PARTICLES_CREATIONMETHOD_LINEAR;
    step.folderPictures = m_TextureMode == PARTICLES_TEXTUREMODE_MANY ||
                          m_TextureMode == PARTICLES_TEXTUREMODE_MANYBYORDER;
    step.fadeIn = ph.m_FadeIn;
    step.fadeOut = ph.m_FadeOut;
    step.sizeIn = ph.m_SizeIn;
    step.sizeOut = ph.m_SizeOut;
    // Tells whether steps 5 to 9 of RegenerateParticle have anything to do. A new effect of age
    // has to be added to this condition too, or the early return there will skip it. Fade in
    // counts even without a maximum age, since it has a formula for that case.
    step.shapes =
        ph.m_FadeIn > 0.0 ||
        (ph.m_MaxAge > 0 && (ph.m_FadeOut > 0.0 || ph.m_SizeIn > 0.0 || ph.m_SizeOut > 0.0)) ||
        ph.m_RandomMotion > 0.0;
    return step;
}

// Inlined into the simulation's one pass over the particles.
__attribute__((always_inline)) inline void
zeEffectPlainSwarm::RegenerateParticle(zePlainSwarm* p, int index, zeStep& step)
{
    // The order of the steps matters: a particle that dies in step 2 may be born again in step 3
    // of the same call, and the shaping from step 5 on then sees age 0. The emission state is
    // shared by all particles, so they have to come here in rising grid order.
    zePlainSwarmPhysics& ph = m_Physics;
    uint32_t age = p->Age.DurationAt(step.running, step.clock);
    // 1. Clock check: an age beyond the process's clock belongs to a tempo
    // that was restarted.
    if (age > step.now)
    {
        p->Age.Stop();
        p->Visible = false;
        p->GraphicTexture = -1;
        age = 0;
    }
    // 2. Death by age.
    if (p->Visible)
    {
        const int a = static_cast<int>(age);
        // The age must pass the limit, not just reach it. Either the common limit or the
        // particle's own can end its life.
        if (a > step.deathAge || (p->MaxAge > 0 && a > p->MaxAge))
        {
            p->Age.Stop();
            age = 0;
            p->Visible = false;
            p->GraphicTexture = -1;
            // A folder picture goes back with its particle; the next
            // emission picks a new one.
            if (step.folderPictures)
                HoldPicture(p, nullptr);
            // A death frees a place in the current batch. The count returns to 0 at the end of
            // each period while earlier particles live on, so without the guard their deaths would
            // push it below 0 and enlarge the next batch.
            if (m_EmittedCount > 0)
                m_EmittedCount--;
        }
    }
    // 3. Emission.
    if (!p->Visible && m_EmittedCount < step.emitionRate &&
        step.emitionElapsed > step.emitionPeriod)
    {
        // Up to this point the particle is hidden, the batch has room and the period has run out.
        // With a rate of 5 and a period of 100, the first pass after 100 brings out up to five
        // particles, and then the wait begins again.
        bool qualifies = true;
        if (step.linear)
        {
            const int last = ph.m_LastBornIndex;
            const int count = m_cols * m_rows;
            // Births follow the grid order and wrap round: in a grid of 12, number 0 comes after
            // number 11. Starting from -1, number 0 is first. One pass can bear several neighbours
            // in a row, but if the next in line is still alive, the others wait for it.
            qualifies = last + 1 == index || (last == count - 1 && index == 0);
        }
        if (qualifies)
        {
            p->Visible = true;
            p->Age.Start();
            age = 0;
            // Takes up the picture of the previous birth, which may have been in an earlier step.
            // It has to be read before this birth is recorded; with no earlier birth the -1 from
            // BeginStep stays.
            if (ph.m_LastBornIndex >= 0)
                step.lastImage = ph.m_LastBornImageIndex;
            ph.m_LastBornIndex = index;
            m_EmittedCount++;
            // A birth draws a new place and velocity and also resets alpha, scale and mass.
            SetParticlePosition(p);
            if (step.folderPictures)
                FolderPicture(p, step);
            ph.m_LastBornImageIndex = p->ImageIndex;
        }
    }
    // 4. End of period.
    if (m_EmittedCount >= step.emitionRate)
    {
        // The full batch restarts the wait. Clearing the step's own copy of the elapsed time as
        // well closes emission for the rest of this pass when the period is 0 or more; the timer
        // alone would be noticed only in the next step.
        ph.m_EmitionTimer.Start();
        step.emitionElapsed = 0;
        m_EmittedCount = 0;
    }
    if (!p->Visible || !step.shapes)
        return;

    const double t = static_cast<double>(age);
    // The fade and size settings are fractions of half the life. With a life of 1000 and a fade
    // out of 0.5, the fade covers the last 250, so at age 900 the alpha is 100 / 250 = 0.4. Fade
    // out runs after fade in and overwrites its alpha, but only in the second half of life.
    const double maxAge = static_cast<double>(step.maxAge);
    // 5. Fade in.
    if (step.fadeIn > 0.0)
    {
        // With a life of 1000 and a fade in of 0.5, the alpha reaches 1 at age 250 and is 0.5 at
        // age 125. With a maximum age of 0 there is no life to measure by, so the setting becomes
        // alpha gained per 1000 of age.
        if (step.maxAge > 0 && t < maxAge)
            p->Alpha = t < step.fadeIn * maxAge / 2.0 ? 2.0 * t / (step.fadeIn * maxAge) : 1.0;
        else if (step.maxAge == 0)
            p->Alpha = t * step.fadeIn / 1000.0;
    }
    // 6. Fade out.
    if (step.fadeOut > 0.0 && step.maxAge > 0 && maxAge / 2.0 < t && t < maxAge &&
        step.fadeOut * maxAge / 2.0 > maxAge - t)
        p->Alpha = (maxAge - t) / (step.fadeOut * maxAge / 2.0);
    // 7. Size in.
    if (step.sizeIn > 0.0 && step.maxAge > 0 && t < maxAge)
        p->Scale = t < step.sizeIn * maxAge / 2.0 ? 2.0 * t / (step.sizeIn * maxAge) : 1.0;
    // 8. Size out.
    if (step.sizeOut > 0.0 && step.maxAge > 0 && maxAge / 2.0 < t && t < maxAge &&
        step.sizeOut * maxAge / 2.0 > maxAge - t)
        p->Scale = (maxAge - t) / (step.sizeOut * maxAge / 2.0);
    // 9. Random motion; the motion vector is used as a unit vector after the
    // first living particle of the step (without random motion the vector
    // is not used, nor normalised).
    if (ph.m_RandomMotion > 0.0)
    {
        // Each axis gets its own factor around 0, so the pushes go both ways and cancel out on
        // average. The push is added once per call and is not scaled by the length of the step.
        float D[3];
        for (int c = 0; c < 3; c++)
            D[c] = ph.m_MotionVector[c] * (0.5f - Rnd());
        // A motion vector of length 0 has no direction and gives no push.
        if (ph.m_MotionVector.Normalize() > 0.0f)
            p->Velocity +=
                zeVector3<float>(D[0], D[1], D[2]) * static_cast<float>(ph.m_RandomMotion);
    }
}

void zeEffectPlainSwarm::Regenerate()
{
    // The life cycle on its own, used by the midpoint method; the Euler pass calls
    // RegenerateParticle itself. Rows are the outer loop so that the index rises steadily, which
    // linear births rely on.
    zeStep step = BeginStep();
    for (int j = 0; j < m_rows; j++)
        for (int i = 0; i < m_cols; i++)
        {
            const int index = m_cols * j + i;
            zePlainSwarm* p = m_PlainSwarmArray.Get(index);
            if (p != nullptr)
                RegenerateParticle(p, index, step);
        }
}

void zeEffectPlainSwarm::FolderPicture(zePlainSwarm* p, zeStep& step)
{
    // The folder is looked up at the first birth of a step and not at all in a step without
    // births. The separate flag also remembers a lookup that found nothing, so it is not repeated.
    if (!step.folderLooked)
    {
        step.folder = m_Config[Ref(PS_FOLDERS)].GetData().TextureBuffer();
        step.folderLooked = true;
    }
    zeTextureBuffer* folder = step.folder;
    if (folder == nullptr)
    {
        zeLogError("PARTICLES_TEXTUREMODE_MANY particles error creating texture");
        return;
    }
    p->ImageProportion = 1.0f;
    const int n = folder->GetImagesProcessed();
    if (n > 0)
    {
        int x;
        if (m_TextureMode == PARTICLES_TEXTUREMODE_MANYBYORDER)
        {
            // Continues after the last picture given out: with 3 pictures, 2 is followed by 0. The
            // test with >= also catches a remembered number that lies beyond a folder that now
            // holds fewer pictures.
            x = step.lastImage + 1;
            if (x >= n)
                x = 0;
        }
        else
        {
            x = static_cast<int>(std::floor(Rnd() * n));
            // A draw of exactly 1 would give n, one past the last picture.
            if (x >= n)
                x = n - 1;
        }
        // Passes the choice on to the next birth in this step. RegenerateParticle stores the
        // particle's ImageIndex for the steps after it.
        step.lastImage = x;
        p->ImageIndex = x;
        p->GLId = folder->GetFrame(static_cast<unsigned int>(x));
        zeTextureMemory* pic = folder->GetTexture(static_cast<unsigned int>(x));
        if (pic != nullptr)
        {
            // GetFrame took the particle's reference.
            HoldPicture(p, pic);
            if (pic->GetHeight() != 0)
                p->ImageProportion = static_cast<float>(pic->GetWidth()) / pic->GetHeight();
        }
    }
    p->TCoord = zeVector2<float>(0, 0);
    p->TSize = zeVector2<float>(1, 1);
}

// ---------------------------------------------------------------- forces

zeEffectPlainSwarm::zeForceField zeEffectPlainSwarm::BeginForces() const
{
    // Collects what the force needs that does not depend on the particle, including the barycenter
    // and the attractor's length, so that these are worked out once per pass.
    const zePlainSwarmPhysics& ph = m_Physics;
    zeForceField f;
    f.tracked = m_pTrackerData != nullptr;
    f.trackerTarget = zeVector3<float>(0, 0, 0);
    if (f.tracked)
    {
        const zeVector2<float> b = m_pTrackerData->GetBarycenter();
        // For a barycenter of (0.7, 0.3) the target is (-0.2, 0.2): x is mirrored, while y is
        // turned to point up. It is not scaled by the emitter size, unlike the places given by
        // PlaceOnTracker.
        f.trackerTarget = zeVector3<float>(0.5f - b.X(), 0.5f - b.Y(), 0.0f);
    }
    // The left and top edges of the emitter, hence the opposite signs; the grid attractor counts
    // its cells from this corner.
    f.halfX = -ph.m_EmitterSize.X() / 2.0f;
    f.halfY = ph.m_EmitterSize.Y() / 2.0f;
    f.A = ph.m_AttractorVector;
    f.aLength = f.A.Length();
    f.gravity = ph.m_Gravity;
    // The drag is this factor times the velocity, pointing backwards: a viscosity of 0.5 at a
    // speed of 4 gives a force of -2.
    f.viscosity = static_cast<float>(ph.m_Viscosity);
    f.type = ph.m_AttractorType;
    f.mode = ph.m_AttractorMode;
    return f;
}

// Inlined into the simulation's one pass over the particles.
__attribute__((always_inline)) inline void zeEffectPlainSwarm::ParticleForce(zePlainSwarm* p,
                                                                             const zeForceField& f)
{
    // The attraction is worked out in registers and the force is stored once.
    float fx = 0.0f;
    float fy = 0.0f;
    float fz = 0.0f;
    // The pull grows in proportion to the distance, like a spring. A gravity of 2, a mass of 10
    // and a distance of 3 give a force of 60 and, after division by the mass, an acceleration of
    // 6.
    const float gm = static_cast<float>(f.gravity * p->Mass);
    // The point first: the attractor of most shows.
    if (f.type == PARTICLES_ATTRACTORTYPE_POINT)
    {
        fx = (f.A.X() - p->Pos3d.X()) * gm;
        fy = (f.A.Y() - p->Pos3d.Y()) * gm;
        fz = (f.A.Z() - p->Pos3d.Z()) * gm;
    }
    else
        switch (f.type)
        {
            case PARTICLES_ATTRACTORTYPE_GRID:
                if (f.mode == PARTICLES_ATTRACTORMODE_ACCELERATION ||
                    f.mode == PARTICLES_ATTRACTORMODE_STICK ||
                    f.mode == PARTICLES_ATTRACTORMODE_LINEAR)
                {
                    const double c = p->Pos.X();
                    const double r = p->Pos.Y();
                    const double sx = p->Size.X();
                    const double sy = p->Size.Y();
                    // The centre of the particle's own cell, so that the swarm settles into the
                    // full picture. With a width of 8, a cell width of 2 and A.X() = 1, column 1
                    // goes to 2 - 4 + 1 = -1.
                    p->Destination = zeVector3<float>(
                        static_cast<float>(f.A.X() * (c * sx + f.halfX + sx / 2.0)),
                        static_cast<float>(f.A.Y() * (f.halfY - r * sy - sy / 2.0)), f.A.Z());
                    const zeVector3<float> d = p->Destination - p->Pos3d;
                    // LINEAR moves the position directly, by the fraction given by gravity and
                    // whatever the step's length: a gravity of 0.25 at a distance of 8 moves it 2
                    // and leaves 6. The force then holds just the drag.
                    if (f.mode == PARTICLES_ATTRACTORMODE_LINEAR)
                        p->Pos3d = p->Pos3d + d * static_cast<float>(f.gravity);
                    else if (f.mode == PARTICLES_ATTRACTORMODE_STICK && d.Length() < 0.1f)
                    {
                        // Stuck: no attraction, and no motion to brake.
                        p->Pos3d = p->Destination;
                        // Without this the remaining velocity would carry the particle off its
                        // cell again in the same step.
                        p->Velocity = zeVector3<float>(0, 0, 0);
                    }
                    else
                    {
                        // ACCELERATION, and STICK while the particle is still 0.1 or more away,
                        // pull it like the point attractor does, but towards its own cell.
                        const zeVector3<float> g = d * gm;
                        fx = g.X();
                        fy = g.Y();
                        fz = g.Z();
                    }
                }
                break;
            case PARTICLES_ATTRACTORTYPE_JET:
            {
                // Pulls towards the line through the origin along A. For A = (1, 0, 0) and a
                // particle at (3, 4, 0), t is 3 and the pull points along (0, -4, 0), so movement
                // along the line is left alone. A vector of length 0 gives t = 0 and a pull to the
                // origin.
                const float t = f.aLength > 0.0f ? f.A.Dot(p->Pos3d) / f.aLength : 0.0f;
                const zeVector3<float> g = (f.A * t - p->Pos3d) * gm;
                fx = g.X();
                fy = g.Y();
                fz = g.Z();
                break;
            }
            case PARTICLES_ATTRACTORTYPE_TRACKER:
                // Towards the barycenter mirrored about the centre; no
                // attraction without tracking data.
                if (f.tracked)
                {
                    fx = (f.trackerTarget.X() - p->Pos3d.X()) * gm;
                    fy = (f.trackerTarget.Y() - p->Pos3d.Y()) * gm;
                    fz = (f.trackerTarget.Z() - p->Pos3d.Z()) * gm;
                }
                break;
            default:
                // SPHERE, TUBE, VERTEX: no attraction.
                break;
        }
    // The drag.
    p->Force.X() = fx - p->Velocity.X() * f.viscosity;
    p->Force.Y() = fy - p->Velocity.Y() * f.viscosity;
    p->Force.Z() = fz - p->Velocity.Z() * f.viscosity;
}

void zeEffectPlainSwarm::CalculateForces(bool temporary)
{
    (void)temporary; // the forces are always computed on the particles themselves
    // This does more than fill in forces: with the grid attractor, LINEAR and STICK also move
    // particles. It should therefore run once per step.
    const zeForceField f = BeginForces();
    const int n = static_cast<int>(m_PlainSwarmArray.Count());
    for (int k = 0; k < n; k++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        if (p != nullptr)
            ParticleForce(p, f);
    }
}

void zeEffectPlainSwarm::CalculateDerivatives(bool temporary, double step)
{
    // With a step of 0 or less the derivatives of the previous step stay in place.
    if (step <= 0.0)
        return;
    // The same formulas serve the particles at the start of a step and the copies at its middle.
    zePlainSwarmArray& array = temporary ? m_PlainSwarmArrayTmp : m_PlainSwarmArray;
    const int n = static_cast<int>(array.Count());
    for (int k = 0; k < n; k++)
    {
        zePlainSwarm* p = array.Get(k);
        if (p == nullptr)
            continue;
        p->dpdt = p->Velocity;
        p->dvdt = p->Force / static_cast<float>(p->Mass);
    }
}

void zeEffectPlainSwarm::UpdateParticles(double step, int method)
{
    // An unknown method does nothing at all: no ageing and no emission either.
    if (method != 0 && method != 1)
        return;
    const float s = static_cast<float>(step);
    if (method == 0)
    {
        // Life cycle, force, derivatives and the Euler step of one particle
        // depend on that particle alone (and the emission state, which only
        // the life cycle touches, in grid order): one pass does all four.
        zeStep life = BeginStep();
        const zeForceField f = BeginForces();
        // The smaller of the two counts is taken, so the pass stays inside the array even if it
        // and the grid size should differ.
        const int n = std::min(m_cols * m_rows, static_cast<int>(m_PlainSwarmArray.Count()));
        // The pointers lie in one block.
        zePlainSwarm* const* particles = n > 0 ? &m_PlainSwarmArray.Get(0) : nullptr;
        bool placed = false;
        for (int k = 0; k < n; k++)
        {
            zePlainSwarm* p = particles[k];
            if (p == nullptr)
                continue;
            // The life cycle comes before the force, so that a particle born in this step is
            // pulled from its new place and not from where it died.
            RegenerateParticle(p, k, life);
            ParticleForce(p, f);
            // Position, velocity and their derivatives in registers; each
            // field is stored once.
            float px = p->Pos3d.X(), py = p->Pos3d.Y(), pz = p->Pos3d.Z();
            float vx = p->Velocity.X(), vy = p->Velocity.Y(), vz = p->Velocity.Z();
            // Derivatives are renewed only for a step forwards, as in CalculateDerivatives. The
            // integration below also accepts a negative step, which then uses the stored ones.
            if (step > 0.0)
            {
                // Force / mass, as the vector division does it: times the
                // reciprocal, the largest float for a mass of 0.
                const float m = static_cast<float>(p->Mass);
                const float fx = p->Force.X(), fy = p->Force.Y(), fz = p->Force.Z();
                p->dpdt.X() = vx;
                p->dpdt.Y() = vy;
                p->dpdt.Z() = vz;
                if (m != 0.0f)
                {
                    const float inv = 1.0f / m;
                    p->dvdt.X() = fx * inv;
                    p->dvdt.Y() = fy * inv;
                    p->dvdt.Z() = fz * inv;
                }
                else
                    p->dvdt.X() = p->dvdt.Y() = p->dvdt.Z() = FLT_MAX;
            }
            if (step != 0.0)
            {
                const float dpx = p->dpdt.X(), dpy = p->dpdt.Y(), dpz = p->dpdt.Z();
                const float dvx = p->dvdt.X(), dvy = p->dvdt.Y(), dvz = p->dvdt.Z();
                // The position moves with the velocity from before this step. With a velocity of
                // 2, an acceleration of 4 and a step of 0.5, the position gains 1 and the velocity
                // becomes 4.
                px = px + dpx * s;
                py = py + dpy * s;
                pz = pz + dpz * s;
                vx = vx + dvx * s;
                vy = vy + dvy * s;
                vz = vz + dvz * s;
                p->Pos3d.X() = px;
                p->Pos3d.Y() = py;
                p->Pos3d.Z() = pz;
                p->Velocity.X() = vx;
                p->Velocity.Y() = vy;
                p->Velocity.Z() = vz;
            }
            // Checked straight after integration, so a bad value is replaced before the next pass
            // can work with it. The check also runs for a step of 0.
            if (!Finite(px, py, pz, vx, vy, vz))
            {
                PlaceNonFinite(p);
                placed = true;
            }
        }
        EndNonFiniteRun(placed);
        return;
    }
    // The midpoint method needs whole passes: forces and derivatives at the start of the step, a
    // half step into the copies, then the full step with the derivatives found there.
    Regenerate();
    CalculateForces(false);
    CalculateDerivatives(false, step);
    // The life cycle and the forces have been brought up to date, but nothing moves and the count
    // of clean steps is left alone.
    if (step == 0.0)
        return;
    const int n = static_cast<int>(m_PlainSwarmArray.Count());
    for (int k = 0; k < n; k++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        zePlainSwarm* q = m_PlainSwarmArrayTmp.Get(k);
        if (p == nullptr || q == nullptr)
            continue;
        // From velocity 2 and acceleration 4 with a step of 1, the copy reaches velocity 4 at the
        // middle. Moving the particle at that speed covers 4, exact for a constant acceleration,
        // where the Euler step covers 2.
        q->Pos3d = p->Pos3d + p->dpdt * s / 2.0f;
        q->Velocity = p->Velocity + p->dvdt * s / 2.0f;
        q->Mass = p->Mass;
        // The midpoint force: the attraction of the step's start with the
        // drag at the half-step velocity.
        q->Force =
            p->Force + (p->Velocity - q->Velocity) * static_cast<float>(m_Physics.m_Viscosity);
    }
    // Works on the copies, whose position derivative is now the velocity at the half step.
    CalculateDerivatives(true, step);
    bool placed = false;
    for (int k = 0; k < n; k++)
    {
        zePlainSwarm* p = m_PlainSwarmArray.Get(k);
        zePlainSwarm* q = m_PlainSwarmArrayTmp.Get(k);
        if (p == nullptr || q == nullptr)
            continue;
        // Both lines read the derivatives of the copy and not the particle's own velocity, so
        // neither depends on the other having run.
        p->Pos3d += q->dpdt * s;
        p->Velocity += q->dvdt * s;
        if (!Finite(*p))
        {
            PlaceNonFinite(p);
            placed = true;
        }
    }
    EndNonFiniteRun(placed);
}

void zeEffectPlainSwarm::EndNonFiniteRun(bool placed)
{
    // Runaway particles come back every few steps while the cause lasts: the
    // report is made again only after a second's worth of clean steps.
    m_CleanSteps = placed ? 0 : m_CleanSteps + 1;
    // Clearing the flag lets PlaceNonFinite write its warning again.
    if (m_CleanSteps >= 60)
        m_bNonFiniteStep = false;
}

void zeEffectPlainSwarm::PlaceNonFinite(zePlainSwarm* p)
{
    // Too strong a pull for the step (a huge gravity, a mass of 0) throws
    // particles beyond the float range, and drag and attraction then only
    // keep them there: such a particle starts again from the emitter.
    if (!m_bNonFiniteStep)
        zeLogWarning(zeText0("zeEffectPlainSwarm ") + GetLabelName() +
                     " > particles left the range of finite numbers and are placed again");
    // Set after the test above, so that a run of bad steps, or many particles in one step, leads
    // to a single log entry.
    m_bNonFiniteStep = true;
    SetParticlePosition(p);
    const zeVector3<float> zero(0.0f, 0.0f, 0.0f);
    // Placement clears the derivatives but not the force, and an infinite force left here would
    // still be in the particle for anything that reads it before the next calculation.
    p->Force = zero;
    p->dpdt = zero;
    p->dvdt = zero;
    // Not every placement writes a position: some emitter types and creation methods leave it
    // alone, and then the bad values would still be there. The origin at rest is the last resort.
    if (!Finite(*p))
    {
        // The emitter itself gives no finite place.
        p->Pos3d = zero;
        p->Velocity = zero;
    }
}

double zeEffectPlainSwarm::Solver1D(double h, double y, int method, double (*f)(double))
{
    if (f == nullptr)
        return y;
    // Advances y by one step h of y' = f(y). The k values are already multiplied by h, so they are
    // increments of y and not slopes. As a check, f(y) = y with y = 1 and h = 1 has the exact
    // answer 2.71828.
    const double k1 = h * f(y);
    switch (method)
    {
        // Euler's method, using the slope at the start alone; the example gives 2.
        case 0:
            return y + k1;
        // Heun's method, the mean of the slopes at the start and at the predicted end: k1 = 1 and
        // k2 = 2 give 2.5.
        case 1:
        {
            const double k2 = h * f(y + k1);
            return y + (k1 + k2) / 2.0;
        }
        // Ralston's method, with the second slope taken two thirds of the way and weighted 3 to 1:
        // 1 + 0.25 + 1.25 = 2.5.
        case 2:
        {
            const double k2 = h * f(y + 2.0 * k1 / 3.0);
            return y + k1 / 4.0 + 3.0 * k2 / 4.0;
        }
        // The midpoint method: just the slope at the half step counts, again 2.5 in the example.
        case 3:
            return y + h * f(y + k1 / 2.0);
        // The classic fourth-order Runge-Kutta method: increments 1, 1.5, 1.75 and 2.75 give
        // 2.7083.
        case 4:
        {
            const double k2 = h * f(y + k1 / 2.0);
            const double k3 = h * f(y + k2 / 2.0);
            const double k4 = h * f(y + k3);
            return y + k1 / 6.0 + k2 / 3.0 + k3 / 3.0 + k4 / 6.0;
        }
        // Another method with four evaluations. k2 has no weight in the sum but is needed for k3
        // and k4; the example gives 1, 1.5, 1.625 and 2.75, and again 2.7083.
        case 5:
        {
            const double k2 = h * f(y + k1 / 2.0);
            const double k3 = h * f(y + (k1 + k2) / 4.0);
            const double k4 = h * f(y - k2 + 2.0 * k3);
            return y + (k1 + 4.0 * k3 + k4) / 6.0;
        }
        // An unknown method leaves y unchanged.
        default:
            return y;
    }
}

// ---------------------------------------------------------------- reveal and restore

void zeEffectPlainSwarm::RevealingAll()
{
    // Shrinks the tiles to nothing, a little with each call, so that what lies behind them shows.
    // The size follows from the time passed and not from the number of calls.
    double f = 1.0;
    const float W = m_EmitterSizeX;
    const zeVector2<float> tile(m_cols > 0 ? W / m_cols : 0.0f, m_rows > 0 ? W / m_rows : 0.0f);
    // The first call starts the timer and later calls find it running.
    if (!m_RevelationTimer.Started())
        m_RevelationTimer.Start();
    const int d = static_cast<int>(m_RevelationTimer.Duration());
    // With a duration of 2000 and 500 passed, the factor is 0.75. A duration of 0 goes straight to
    // the end, so there is no division by 0.
    if (d < m_TimeOfRevelation)
        f = static_cast<double>(m_TimeOfRevelation - d) / m_TimeOfRevelation;
    else
    {
        f = 0.0;
        m_RevelationTimer.Stop();
    }
    for (int c = 0; c < m_cols; c++)
        for (int r = 0; r < m_rows; r++)
        {
            zePlainSwarm* p = m_PlainSwarmArray.Get(m_cols * r + c);
            if (p != nullptr && p->Size.X() > 0.1f)
                p->Size = tile * static_cast<float>(f);
        }
    // The timer was stopped above when the time ran out, so a stopped timer here means that this
    // call was the last one of the reveal.
    if (!m_RevelationTimer.Started())
        m_RevelationStatus = PARTICLES_REVELATIONSTATUS_FULLREVEALED;
}

void zeEffectPlainSwarm::RestoringAll()
{
    // The reverse of RevealingAll: the factor grows from 0 to 1, for example to 0.25 after 500 of
    // 2000, and the particles are also put back on their grid.
    double f = 1.0;
    const float W = m_EmitterSizeX;
    const float tw = m_cols > 0 ? W / m_cols : 0.0f;
    const float th = m_rows > 0 ? W / m_rows : 0.0f;
    if (!m_RestorationTimer.Started())
        m_RestorationTimer.Start();
    const int d = static_cast<int>(m_RestorationTimer.Duration());
    if (d < m_TimeOfRestoration)
        f = 1.0 - static_cast<double>(m_TimeOfRestoration - d) / m_TimeOfRestoration;
    else
    {
        f = 1.0;
        m_RestorationTimer.Stop();
    }
    for (int c = 0; c < m_cols; c++)
        for (int r = 0; r < m_rows; r++)
        {
            zePlainSwarm* p = m_PlainSwarmArray.Get(m_cols * r + c);
            if (p == nullptr)
                continue;
            p->Size = zeVector2<float>(tw, th) * static_cast<float>(f);
            // The place is the cell's centre at full tile size, not at the size reached so far, so
            // the tiles grow where they stand. With W = 8 and 4 columns, column 1 is at 2 - 4 + 1
            // = -1. The velocity is not touched.
            p->Pos3d = zeVector3<float>(c * tw - W / 2.0f + tw / 2.0f,
                                        W / 2.0f - r * th - th / 2.0f, 0.0f);
        }
    if (!m_RestorationTimer.Started())
        m_RevelationStatus = PARTICLES_REVELATIONSTATUS_FULLRESTORED;
}

// ---------------------------------------------------------------- depth and order

double zeEffectPlainSwarm::CalculateViewDepth(zePlainSwarm* p)
{
    if (p == nullptr)
        return 0.0;
    const zeVector4<float> q(p->Pos3d.X(), p->Pos3d.Y(), p->Pos3d.Z(), 1.0f);
    // The rows of m_Rot are applied first and those of m_TS to the result. The fourth component is
    // set to 1 again in between, so that the fourth column of m_TS counts as a shift.
    const zeVector4<float> v(m_Rot[0].Dot(q), m_Rot[1].Dot(q), m_Rot[2].Dot(q), 1.0f);
    const zeVector3<float> w(m_TS[0].Dot(v), m_TS[1].Dot(v), m_TS[2].Dot(v));
    // The axis points from the viewed point to the eye, so a larger result means nearer to the
    // eye. It is not brought to unit length: the values serve for comparing particles and are not
    // distances. The caller has to store the result in ViewDepth.
    const zeVector3<float> axis = m_Physics.m_EyeVector - m_Physics.m_ViewVector;
    return static_cast<double>(axis.Dot(w));
}

namespace
{

bool sortParticlesByZCoord(zePlainSwarm* a, zePlainSwarm* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Ascending order puts the smallest Z first in the list.
    return a->Pos3d.Z() < b->Pos3d.Z();
}

bool sortParticlesByComplete(zePlainSwarm* a, zePlainSwarm* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Compares stored depths and computes none, so ViewDepth has to be brought up to date before
    // sorting; InitPlainSwarm starts it at 0. The farthest particle comes first.
    return a->ViewDepth < b->ViewDepth;
}

} // namespace

void zeEffectPlainSwarm::OrderParticles()
{
    // Sorts the list of pointers and not m_PlainSwarmArray, whose grid order the life cycle and
    // the cell lookups need. Other ordering modes keep the list as it is. std::sort is not stable,
    // so particles of equal depth may change places between calls.
    if (m_OrderingMode == PARTICLES_ORDERINGMODE_ZPOSITION)
        std::sort(m_PlainSwarmVector.begin(), m_PlainSwarmVector.end(), sortParticlesByZCoord);
    else if (m_OrderingMode == PARTICLES_ORDERINGMODE_COMPLETE)
        std::sort(m_PlainSwarmVector.begin(), m_PlainSwarmVector.end(), sortParticlesByComplete);
}

// ---------------------------------------------------------------- trace

void zeEffectPlainSwarm::TrackParticle(int slot)
{
    // Writes one particle's state to the log and changes nothing. The slot is the grid index, cols
    // * j + i, so it names the same particle whatever OrderParticles has done.
    zePlainSwarm* p = m_PlainSwarmArray.Get(slot);
    if (p == nullptr)
        return;
    zeLogPush("Pos X:" + FloatToStr(p->Pos.X()) + " Pos Y:" + FloatToStr(p->Pos.Y()) +
              " glid:" + IntToStr(p->GLId) + " glid2:" + IntToStr(p->GLId2));
    zeLogPush("X:" + FloatToStr(p->Pos3d.X()) + " Y:" + FloatToStr(p->Pos3d.Y()) +
              " Z:" + FloatToStr(p->Pos3d.Z()));
    zeLogPush("VX:" + FloatToStr(p->Velocity.X()) + " VY:" + FloatToStr(p->Velocity.Y()) +
              " VZ:" + FloatToStr(p->Velocity.Z()));
    zeLogPush("FX:" + FloatToStr(p->Force.X()) + " FY:" + FloatToStr(p->Force.Y()) +
              " FZ:" + FloatToStr(p->Force.Z()));
    zeLogPush("Size X:" + FloatToStr(p->Size.X()) + " Size Y:" + FloatToStr(p->Size.Y()));
    zeLogPush("TCoord X:" + FloatToStr(p->TCoord.X()) + " TCoord Y:" + FloatToStr(p->TCoord.Y()));
    zeLogPush("TCoord2 X:" + FloatToStr(p->TCoord2.X()) +
              " TCoord2 Y:" + FloatToStr(p->TCoord2.Y()));
    zeLogPush("Visible:" + IntToStr(p->Visible ? 1 : 0));
    // The age is read from the timer at this moment, so it can differ slightly from the one used
    // in the last step.
    zeLogPush("Age:" + IntToStr(p->Age.Duration()));
}
