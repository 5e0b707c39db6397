// The plainswarm frame: camera, model transform, lighting, the simulation
// step and one oriented, textured quad per visible particle, the debug
// overlay, and the MIDI interaction.
#include "zeEffectPlainSwarm.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "config/zeConfig.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeFont.h"
#include "render/zeGLManager.h"
#include "render/zeGLMatrix.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// A datum that already holds the value is not written again (writing one
// formats its text).
void SetInlet(zeInlet* inlet, double value)
{
    // A null inlet or an inlet without a datum is skipped, so callers need not test them first.
    if (inlet == nullptr)
        return;
    zeData* data = inlet->GetData();
    if (data == nullptr)
        return;
    // The type is compared before the number, so a datum of another type is rewritten even when
    // its number would match. A NaN never equals itself and is written every time.
    if (data->Type() != ZE_DATA_NUMBER_DOUBLE || data->Number().d != value)
        data->SetDouble(value);
    // Update runs even when the value was left alone: an unchanged value still counts as delivered
    // for this particle.
    inlet->Update(true);
}

// The twin for whole numbers. Arguments must be exactly double or long long: a plain int converts
// equally well to both, and the call would be ambiguous.
void SetInlet(zeInlet* inlet, long long value)
{
    if (inlet == nullptr)
        return;
    zeData* data = inlet->GetData();
    if (data == nullptr)
        return;
    if (data->Type() != ZE_DATA_NUMBER_LONG || data->Number().l != value)
        data->SetLong(value);
    inlet->Update(true);
}

// A particle's model transform as GL composes it from a translation, any
// number of rotations and a scale: x' = R (s x) + t.
struct zeQuadTransform
{
    explicit zeQuadTransform(const zeVector3<float>& translation)
        : R{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, s{1, 1, 1}, t(translation)
    {
    }

    // Appends a rotation by degrees about the axis; as glRotatef, an axis
    // shorter than 1e-4 turns nothing.
    void Rotate(float degrees, const zeVector3<float>& axis)
    {
        // Builds the axis-angle matrix B and multiplies it on the right of R, so the rotation
        // appended last acts first on a vertex. For 90 degrees about (0, 0, 2) the axis becomes
        // (0, 0, 1), sn = 1, c = 0, k = 1, and (1, 0, 0) turns into (0, 1, 0).
        float x = axis.X(), y = axis.Y(), z = axis.Z();
        const float length = std::sqrt(x * x + y * y + z * z);
        if (degrees == 0.0f || length <= 1.0e-4f)
            return;
        x /= length;
        y /= length;
        z /= length;
        const float radians = degrees * zeMath<float>::DEG_TO_RAD;
        const float sn = std::sin(radians), c = std::cos(radians), k = 1.0f - c;
        const float B[3][3] = {{x * x * k + c, x * y * k - z * sn, x * z * k + y * sn},
                               {y * x * k + z * sn, y * y * k + c, y * z * k - x * sn},
                               {x * z * k - y * sn, y * z * k + x * sn, z * z * k + c}};
        // The product goes to P because each entry needs a whole row of the old R; writing into R
        // directly would mix old and new values.
        float P[3][3];
        for (int r = 0; r < 3; r++)
            for (int c2 = 0; c2 < 3; c2++)
                P[r][c2] = R[r][0] * B[0][c2] + R[r][1] * B[1][c2] + R[r][2] * B[2][c2];
        std::memcpy(R, P, sizeof(R));
    }

    // Replaces the scale instead of multiplying it, and the scale acts before all rotations
    // whatever the order of calls. The result matches GL only if Scale comes after the last
    // Rotate, as in DrawParticles.
    void Scale(float x, float y, float z)
    {
        s[0] = x;
        s[1] = y;
        s[2] = z;
    }

    zeVector3<float> Apply(const zeVector3<float>& v) const
    {
        return Rotated(v.X() * s[0], v.Y() * s[1], v.Z() * s[2]) + t;
    }

    // A normal through the transform: the inverse transpose, R s^-1 (an
    // axis scaled to 0 is left as it is).
    zeVector3<float> Normal(const zeVector3<float>& v) const
    {
        // With a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is rotated.
        // The result is not of unit length; setUpLighting enables GL_NORMALIZE, which corrects
        // that.
        auto over = [](float a, float b) { return b != 0.0f ? a / b : a; };
        return Rotated(over(v.X(), s[0]), over(v.Y(), s[1]), over(v.Z(), s[2]));
    }

    // Column-major, for glMultMatrixf.
    void ToGL(GLfloat m[16]) const
    {
        // Column c of R is multiplied by s[c], which is R times the diagonal scale, and lands in
        // m[4c] to m[4c + 2]. GL therefore gets the same mapping that Apply computes on the CPU.
        for (int c = 0; c < 3; c++)
            for (int r = 0; r < 3; r++)
                m[4 * c + r] = R[r][c] * s[c];
        m[3] = m[7] = m[11] = 0.0f;
        m[12] = t.X();
        m[13] = t.Y();
        m[14] = t.Z();
        m[15] = 1.0f;
    }

    float R[3][3];
    float s[3];
    zeVector3<float> t;

private:
    zeVector3<float> Rotated(float x, float y, float z) const
    {
        return zeVector3<float>(R[0][0] * x + R[0][1] * y + R[0][2] * z,
                                R[1][0] * x + R[1][1] * y + R[1][2] * z,
                                R[2][0] * x + R[2][1] * y + R[2][2] * z);
    }
};

// Quads placed on the CPU, sent in one glBegin ... glEnd until End.
class zeQuadBatch
{
public:
    // One finished quad: the corners are already transformed by the particle's matrix. Index v
    // ties corner, tex and tex2 together, and tex2 is sent only when twoUnits is set.
    struct Quad
    {
        zeVector3<float> corner[4];
        float tex[4][2];
        float tex2[4][2];
        bool twoUnits;
        float color[4];
        zeVector3<float> normal;
    };

    zeQuadBatch() = default;
    // A copy would carry m_bOpen with it, and both objects would then call glEnd for a single
    // glBegin.
    zeQuadBatch(const zeQuadBatch&) = delete;
    zeQuadBatch& operator=(const zeQuadBatch&) = delete;
    ~zeQuadBatch() { End(); }

    // Opens a run on the first quad and leaves it open. Until End is called GL accepts little more
    // than vertex data, so the caller must call End before binding a texture, changing a matrix or
    // enabling anything.
    void Add(const Quad& q)
    {
        if (!m_bOpen)
        {
            glBegin(GL_QUADS);
            m_bOpen = true;
        }
        // GL takes the current colour, texture coordinates and normal at the moment of glVertex,
        // so these must all be set before it. The colour holds for all four corners and is sent
        // once.
        glColor4fv(q.color);
        for (int v = 0; v < 4; v++)
        {
            if (!q.twoUnits)
                glTexCoord2fv(q.tex[v]);
            else
            {
                glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, q.tex[v]);
                glMultiTexCoord2fvARB(GL_TEXTURE1_ARB, q.tex2[v]);
            }
            glNormal3f(q.normal.X(), q.normal.Y(), q.normal.Z());
            glVertex3f(q.corner[v].X(), q.corner[v].Y(), q.corner[v].Z());
        }
    }

    // May be called at any time, also twice in a row: without an open run it does nothing. The
    // destructor relies on this.
    void End()
    {
        if (!m_bOpen)
            return;
        glEnd();
        m_bOpen = false;
    }

private:
    bool m_bOpen = false;
};

// Takes its argument by value, so the caller's vector keeps its length.
zeVector3<float> Normalized(zeVector3<float> v)
{
    v.Normalize();
    return v;
}

} // namespace

// ---------------------------------------------------------------- frame

void zeEffectPlainSwarm::Draw(zeTempo* tempo, zeEffectState* state)
{
    PreDraw(tempo, state);
    zeResourceManager* resources = Resources();
    zeRenderManager* render = resources != nullptr ? resources->GetRenderMan() : nullptr;
    zeGLManager* gl = resources != nullptr ? resources->GetGLMan() : nullptr;
    // This exit must stay above the glPushMatrix calls below, or the matrix stacks would be left
    // one level too deep.
    if (render == nullptr || gl == nullptr)
        return;
    const int w = render->ScreenWidth();
    const int h = render->ScreenHeight();
    m_DrawCount++;
    zeFont* font = m_Config[Ref(PS_FONT)].GetValue(-1).GetSubValue(0).Font();

    // Refreshes m_Physics, which the camera, the lighting and the simulation step below read
    // through references; it has to come before them.
    UpdateParameters();

    // Both matrices are restored at the end of the frame.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    // Off by default in each frame; setUpLighting turns it on again when a light mode is active,
    // so it must run after this line.
    glDisable(GL_DEPTH_TEST);
    if (m_bOrtho)
        gl->SetDefaultOrthographicView(w, h);
    else
        gl->SetDefaultPerspectiveView(w, h);
    const zePlainSwarmPhysics& ph = m_Physics;
    // The effect's own camera is applied only in perspective and only when stereoside is 0.
    if (!m_bOrtho && m_EffectState.stereoside == 0)
        gl->LookAt(ph.m_EyeVector.X(), ph.m_EyeVector.Y(), ph.m_EyeVector.Z(), ph.m_ViewVector.X(),
                   ph.m_ViewVector.Y(), ph.m_ViewVector.Z(), ph.m_UpViewVector.X(),
                   ph.m_UpViewVector.Y(), ph.m_UpViewVector.Z());
    // Only these two modes take the shared texture from the parameter here, at the effect's tempo.
    // DrawPlainSwarm binds the id later.
    if (m_TextureMode == PARTICLES_TEXTUREMODE_UNIT || m_TextureMode == PARTICLES_TEXTUREMODE_PATCH)
        m_SubSampleGLId = static_cast<int>(m_Config.GetGLId(Ref(PS_TEXTURE), &m_EffectState.tempo));
    setUpLighting();

    m_Translate[0] = FiniteEval(PS_TRANSLATEX);
    m_Translate[1] = FiniteEval(PS_TRANSLATEY);
    m_Translate[2] = FiniteEval(PS_TRANSLATEZ);
    m_Scale[0] = FiniteEval(PS_SCALEX);
    m_Scale[1] = FiniteEval(PS_SCALEY);
    m_Scale[2] = FiniteEval(PS_SCALEZ);
    // The parameters are in degrees while the matrix takes radians. The particle's own rotations,
    // in DrawParticles, stay in degrees until zeQuadTransform converts them.
    const float rz = zeMath<float>::DegToRad(FiniteEval(PS_ROTATEZ));
    const float ry = zeMath<float>::DegToRad(FiniteEval(PS_ROTATEY));
    const float rx = zeMath<float>::DegToRad(FiniteEval(PS_ROTATEX));

    glMatrixMode(GL_MODELVIEW);
    zeGLMatrixf& M = gl->GetModelMatrix();
    M.MakeIdentity();
    M.Scale(m_Scale[0], m_Scale[1], m_Scale[2]);
    M.Rotate(rx, 1, 0, 0);
    M.Rotate(ry, 0, 1, 0);
    M.Rotate(rz, 0, 0, 1);
    M.Translate(m_Translate[0], m_Translate[1], m_Translate[2]);
    glMatrixMode(GL_MODELVIEW);
    // glLoadMatrixf replaces the modelview matrix instead of multiplying it, so from here on it
    // holds the swarm's transform alone. The light was placed in setUpLighting, before this load,
    // and so does not move with the swarm.
    glLoadMatrixf(M.GetPointer());

    SetBlending(static_cast<zeBlendingModes>(m_Config.Int(Ref(PS_BLENDING))));
    SetColor(m_Config[Ref(PS_COLOR)], m_Config[Ref(PS_ALPHA)], m_EffectState);

    // The tracker overlay follows the particles, so without a depth test it is painted over them.
    DrawPlainSwarm(tempo, state);
    DrawTracker();

    if (font != nullptr && m_DrawingFeatures > 2)
    {
        zeText0 line = "gravitational:" + FloatToStr(ph.m_Gravity) +
                       " viscosity:" + FloatToStr(ph.m_Viscosity);
        font->Draw(0.0f, 0.0f, line);
    }
    EndDraw();

    // Each stack has its own pop, made in its own matrix mode, to match the two pushes at the top.
    // The mode is left at GL_MODELVIEW.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void zeEffectPlainSwarm::setUpLighting()
{
    const zePlainSwarmPhysics& ph = m_Physics;
    // Light mode 0 or below means unlit. The state is switched off explicitly because GL keeps it
    // between frames, and a lit frame may have come before.
    if (ph.m_LightMode <= 0)
    {
        glShadeModel(GL_SMOOTH);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        return;
    }
    // Each quad has one normal, so flat shading loses nothing.
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    // The swarm's scale also acts on normals, and GL would light them too brightly or too dimly if
    // they were not brought back to unit length.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat one[] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The fourth component 0 makes this a directional light: the vector is a direction, not a
    // place. GL transforms it by the modelview matrix current at this call.
    const GLfloat position[] = {ph.m_LightVector.X(), ph.m_LightVector.Y(), ph.m_LightVector.Z(),
                                0.0f};
    const GLfloat none[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_SPECULAR, one);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    if (ph.m_LightMode == 2)
    {
        const GLfloat direction[] = {0.0f, 0.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    }
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT, GL_EMISSION, none);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, one);
    glMaterialfv(GL_FRONT, GL_SPECULAR, one);
    glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // With colour material on, the glColor of each quad replaces the ambient and diffuse values
    // set above. That is how particle colours show under lighting.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void zeEffectPlainSwarm::DrawPlainSwarm(zeTempo* tempo, zeEffectState* state)
{
    // The sizes are compared as the grid build would clamp them, so that a
    // size out of range rebuilds (and logs) once, not every frame. A side
    // set since the last frame is checked (and logged) whatever the grid is,
    // as the file's sides are at Init.
    const int width = m_Config.Int(Ref(PS_WIDTH));
    const int height = m_Config.Int(Ref(PS_HEIGHT));
    // The flag is consumed here, so a side that was set is reported by name in one frame only.
    const bool set = m_bSidesSet;
    m_bSidesSet = false;
    const int cols = ClampGridSide(width, set ? "width" : nullptr);
    const int rows = ClampGridSide(height, set ? "height" : nullptr);
    // If the sides were just set, they are already clamped and checked, and the clamped values go
    // to the build. Otherwise the raw values go, and the build clamps them itself.
    if (cols != m_cols || rows != m_rows)
        InitPlainSwarm(set ? cols : width, set ? rows : height, true);
    // Started before the simulation step, so that the step finds a running emission clock.
    if (!m_Physics.m_EmitionTimer.Started())
        m_Physics.m_EmitionTimer.Start();
    // In the two excluded modes the particles bind their own pictures. A negative id means no
    // texture and must become 0 before the cast, which would otherwise turn it into a huge number.
    if (m_TextureMode != PARTICLES_TEXTUREMODE_MANY &&
        m_TextureMode != PARTICLES_TEXTUREMODE_MANY2PATCH)
        glBindTexture(GL_TEXTURE_2D,
                      m_SubSampleGLId < 0 ? 0u : static_cast<GLuint>(m_SubSampleGLId));
    // The order matters: particles are moved first, then ordered, and drawn last, since
    // DrawParticles takes them from m_PlainSwarmVector in the ZPOSITION and COMPLETE modes.
    UpdateParticles(m_Dt, 0);
    OrderParticles();
    PlainSwarmAnimation(tempo, state);
    DrawParticles(tempo, state);
}

void zeEffectPlainSwarm::ParticleFrame(zePlainSwarm* p, zeVector3<float>& n, zeVector3<float>& r,
                                       zeVector3<float>& u)
{
    // Fills the particle's frame: r and u span the quad, n is the axis of its z rotation and the
    // source of its normal. d points from the particle to the eye and need not be of unit length.
    const zeVector3<float> d = m_Physics.m_EyeVector - p->Pos3d;
    n = Normalized(d);
    r = zeVector3<float>(1, 0, 0);
    u = zeVector3<float>(0, 1, 0);
    auto upFrom = [&](const zeVector3<float>& nn)
    {
        // Builds the up vector for a unit nn, taking z as up: it is perpendicular to nn, of unit
        // length, and leans so that its z part is never negative. For nn = (0.6, 0, 0.8), t has
        // length 0.6 and u = (-0.8, 0, 0.6).
        zeVector3<float> t(nn.X(), nn.Y(), 0.0f);
        u = zeVector3<float>(0.0f, 0.0f, t.Length());
        t.Normalize();
        u = u + t * (-nn.Z());
    };
    switch (m_Physics.m_OrientationMode)
    {
        case PARTICLES_ORIENTATIONMODE_FIXED:
            n = zeVector3<float>(0, 0, 1);
            break;
        case PARTICLES_ORIENTATIONMODE_CAMERA:
            // The horizontal vector at right angles to d. For d = (3, 0, 4) r is (0, 1, 0) and n
            // is (0.6, 0, 0.8), so the quad faces the eye while its lower edge stays level.
            r = Normalized(zeVector3<float>(-d.Y(), d.X(), 0.0f));
            upFrom(n);
            break;
        case PARTICLES_ORIENTATIONMODE_MOTION:
            // A particle at rest keeps the direction to the eye set above. Otherwise the quad
            // faces along its velocity.
            if (p->Velocity.Length() > 0.0f)
                n = p->Velocity;
            n.Normalize();
            // After Normalize a usable direction has length 1. A shorter one had no direction to
            // give, and the z axis stands in for it.
            if (n.Length() < 0.5f)
                n = Normalized(zeVector3<float>(0, 0, 1));
            r = Normalized(zeVector3<float>(-n.Y(), n.X(), 0.0f));
            upFrom(n);
            break;
        // The remaining modes keep r and u on the x and y axes. The quad lies in the xy plane, and
        // only its normal and the axis of its z rotation follow the eye.
        default:
            break;
    }
}

void zeEffectPlainSwarm::DrawParticles(zeTempo* tempo, zeEffectState* state)
{
    (void)tempo;
    (void)state;
    const bool manyModes = m_TextureMode == PARTICLES_TEXTUREMODE_MANY ||
                           m_TextureMode == PARTICLES_TEXTUREMODE_MANY2PATCH ||
                           m_TextureMode == PARTICLES_TEXTUREMODE_MANYBYORDER;
    const bool unitModes =
        m_TextureMode == PARTICLES_TEXTUREMODE_UNIT || m_TextureMode == PARTICLES_TEXTUREMODE_PATCH;
    // The script is asked once per frame, not once per particle, whether it has the function.
    const bool runParticle = IsInitialized() && ScriptHasFunction("RunParticle");
    const bool lit = m_Physics.m_LightMode > 0;
    const bool axes = m_DrawingFeatures > 2;
    zeTextureManager* textures = Resources() != nullptr ? Resources()->GetTextureMan() : nullptr;
    const zeEffectState& es = m_EffectState;
    zeValue& color = m_Config[Ref(PS_COLOR)].GetValue(-1);
    zeParam& alphaParam = m_Config[Ref(PS_ALPHA)];
    const float syncro = static_cast<float>(m_EffectState.tempo.m_Syncro);

    // The quads go to GL in runs between one glBegin and one glEnd, each
    // already placed by its particle's transform; a run ends where GL state
    // must change (a texture to bind, the script hook, the debug axes).
    zeQuadBatch batch;
    // The texture bound last by the unit modes below. It starts as unknown and is set back to
    // unknown wherever something else may have bound a texture.
    bool bound = false;
    GLuint boundId = 0;

    // k always equals m_cols * j + i. In the sorted modes it is a place in the drawing order, not
    // a grid cell.
    int k = 0;
    for (int j = 0; j < m_rows; j++)
    {
        for (int i = 0; i < m_cols; i++, k++)
        {
            zePlainSwarm* p = nullptr;
            if (m_OrderingMode == PARTICLES_ORDERINGMODE_ZPOSITION)
                p = m_PlainSwarmVector[static_cast<size_t>(k)];
            else if (m_OrderingMode == PARTICLES_ORDERINGMODE_COMPLETE)
            {
                // The depth is also computed for hidden particles, since the test for Visible
                // comes afterwards. At this point OrderParticles has already run for this frame.
                p = m_PlainSwarmVector[static_cast<size_t>(k)];
                if (p != nullptr)
                    p->ViewDepth = CalculateViewDepth(p);
            }
            else
                p = m_PlainSwarmArray.Get(m_cols * j + i);
            if (p == nullptr || !p->Visible)
                continue;

            // A particle with a picture ends the current run, even if the picture is the same as
            // before. One without any id joins the run and is drawn with whatever is bound.
            if (manyModes && (p->GLId > 0 || p->GLId2 > 0))
            {
                batch.End();
                bound = false;
                if (p->GLId > 0)
                {
                    glActiveTextureARB(GL_TEXTURE0_ARB);
                    glEnable(GL_TEXTURE_2D);
                    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(p->GLId));
                }
                if (p->GLId2 > 0)
                {
                    glActiveTextureARB(GL_TEXTURE1_ARB);
                    glEnable(GL_TEXTURE_2D);
                    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(p->GLId2));
                }
            }

            // The function must be selected before its parameters are added. If it fails, the
            // error is logged and the particle is still drawn.
            if (runParticle && SelectScriptFunction("RunParticle"))
            {
                // The script may draw or change GL state of its own.
                batch.End();
                bound = false;
                AddFunctionParam(m_cols * j + i);
                AddFunctionParam(static_cast<float>(m_Dt));
                if (!RunSelectedFunction(1))
                    zeLogError("RunParticle function not executed");
            }

            // Half extents, with the width corrected by the picture's proportion: a size of (2, 2)
            // and a proportion of 1.5 give hw = 1.5 and hh = 1.
            const float hw = p->Size.X() * p->ImageProportion / 2.0f;
            const float hh = p->Size.Y() / 2.0f;
            const zeVector2<float> ts = p->TSize;
            // The timer counts milliseconds; the inlet and the animated textures below get
            // seconds.
            const double age = p->Age.Duration() * 0.001;

            // The inlets are set before any parameter of this particle is evaluated, so that
            // formulas reading them see this particle and not the one before.
            SetInlet(m_pParticleTime, age);
            const long long ci = static_cast<long long>(p->Pos.X());
            const long long cj = static_cast<long long>(p->Pos.Y());
            // Computed from the particle's own cell, so it is the same in every drawing order.
            // With 10 columns, the cell at column 3, row 2 gives 23.
            SetInlet(m_pParticleIndex, static_cast<long long>(m_cols) * cj + ci);
            SetInlet(m_pParticleI, ci);
            SetInlet(m_pParticleJ, cj);

            zeVector3<float> n, r, u;
            ParticleFrame(p, n, r, u);

            if (unitModes)
            {
                // The particle's own GLId is the fallback: it stays when the texture manager or
                // the texture is missing, or when GraphicTexture is below -1.
                int id = p->GLId;
                const float tp = syncro * static_cast<float>(age);
                // -1 means no picture of its own: the effect's texture is used, read at the
                // particle's age, so an animated one plays separately for each particle.
                if (p->GraphicTexture == -1)
                    id = static_cast<int>(
                        m_Config.GetGLId(Ref(PS_TEXTURE), tp, 1.0f, zeTextFilterParam()));
                else if (p->GraphicTexture >= 0 && textures != nullptr)
                {
                    zeTexture* t =
                        textures->GetTexture(static_cast<unsigned int>(p->GraphicTexture));
                    if (t != nullptr)
                    {
                        const unsigned int type = t->GetType();
                        zeTextureAnimated* anim = dynamic_cast<zeTextureAnimated*>(t);
                        // Both tests are needed: the cast proves the class has the frame methods,
                        // and only the listed types are played by frame. Any other texture gives
                        // its plain id below.
                        if (anim != nullptr && (type == 1 || type == 2 || type == 3 || type == 6))
                        {
                            // The argument type picks the GetGLId overload: unsigned int asks for
                            // a frame by number, float for the frame at a time.
                            if (p->GraphicFixedFrame)
                                id = static_cast<int>(
                                    anim->GetGLId(static_cast<unsigned int>(p->GraphicFrame)));
                            else
                            {
                                id = static_cast<int>(anim->GetGLId(tp));
                                // The frame shown, the rate and the count are copied back to the
                                // particle after the frame for tp was requested, so drawing
                                // changes the particle here.
                                p->GraphicFrame = static_cast<int>(anim->GetActualFrame());
                                p->GraphicFPS = static_cast<int>(anim->GetFramesPerSecond());
                                p->GraphicFrameCount = static_cast<int>(anim->GetFrameCount());
                            }
                        }
                        else
                            id = static_cast<int>(t->GetGLId());
                    }
                }
                const GLuint glId = id < 0 ? 0u : static_cast<GLuint>(id);
                // Neighbours sharing a texture stay in one run: ids 7, 7, 9 cost two binds and two
                // runs. The run must be closed before the bind, which GL refuses inside glBegin.
                if (!bound || glId != boundId)
                {
                    batch.End();
                    glBindTexture(GL_TEXTURE_2D, glId);
                    bound = true;
                    boundId = glId;
                }
            }

            // These parameters are evaluated anew for each particle, because their formulas may
            // use the inlets set above.
            const float dz = FiniteEval(PS_DELTAZ_PARTICLE);
            const float dy = FiniteEval(PS_DELTAY_PARTICLE);
            const float dx = FiniteEval(PS_DELTAX_PARTICLE);
            const float rotz = FiniteEval(PS_ROTATEZ_PARTICLE);
            const float roty = FiniteEval(PS_ROTATEY_PARTICLE);
            const float rotx = FiniteEval(PS_ROTATEX_PARTICLE);
            const float sz = FiniteEval(PS_SCALEZ_PARTICLE);
            const float sy = FiniteEval(PS_SCALEY_PARTICLE);
            const float sx = FiniteEval(PS_SCALEX_PARTICLE);
            const float s = static_cast<float>(p->Scale);
            // The offset is part of the translation, so it is neither rotated nor scaled, and the
            // quad turns about its own centre.
            zeQuadTransform M(p->Pos3d + zeVector3<float>(dx, dy, dz));
            // The particle's angles and the parameters add up, in degrees. As later rotations act
            // first, a corner is turned about r, then u, then n.
            M.Rotate(p->Rotation.Z() + rotz, n);
            M.Rotate(p->Rotation.Y() + roty, u);
            M.Rotate(p->Rotation.X() + rotx, r);
            // The scale works along x, y and z, before the rotations. The particle's own Scale
            // multiplies all three alike.
            M.Scale(sx * s, sy * s, sz * s);

            const float cr = static_cast<float>(color.GetSubValue(0).Eval());
            const float cg = static_cast<float>(color.GetSubValue(1).Eval());
            const float cb = static_cast<float>(color.GetSubValue(2).Eval());
            const float ca = static_cast<float>(color.GetSubValue(3).Eval());
            const float a = static_cast<float>(alphaParam.GetData().Eval());

            const zeVector2<float>& T = p->TCoord;
            const zeVector2<float>& T2 = p->TCoord2;
            const zeVector2<float>& S2 = p->TSize2;
            zeQuadBatch::Quad q;
            // Each channel is the product of the parameter, the particle's colour and the effect's
            // tint: 0.8 * 0.5 * 1 gives 0.4. Alpha has four factors, and a 0 in one of them makes
            // it 0.
            q.color[0] = cr * p->Color.X() * es.tintr;
            q.color[1] = cg * p->Color.Y() * es.tintg;
            q.color[2] = cb * p->Color.Z() * es.tintb;
            q.color[3] = ca * a * es.alpha * static_cast<float>(p->Alpha);
            // Lighting reads the normal through the particle's transform.
            q.normal = lit ? M.Normal(-n) : -n;
            // The corners go round from upper left to upper right, lower right and lower left. tc
            // and tc2 below use the same order; T belongs to the upper left corner and the
            // texture's second coordinate grows downwards.
            const zeVector3<float> corners[4] = {r * -hw + u * hh, r * hw + u * hh, r * hw - u * hh,
                                                 r * -hw - u * hh};
            const float tc[4][2] = {{T.X(), T.Y()},
                                    {T.X() + ts.X(), T.Y()},
                                    {T.X() + ts.X(), T.Y() + ts.Y()},
                                    {T.X(), T.Y() + ts.Y()}};
            const float tc2[4][2] = {{T2.X(), T2.Y()},
                                     {T2.X() + S2.X(), T2.Y()},
                                     {T2.X() + S2.X(), T2.Y() + S2.Y()},
                                     {T2.X(), T2.Y() + S2.Y()}};
            // The same condition under which the second picture is bound above, so tex2 is sent
            // for a particle that has one.
            q.twoUnits = p->GLId2 >= 1;
            for (int v = 0; v < 4; v++)
            {
                q.corner[v] = M.Apply(corners[v]);
                q.tex[v][0] = tc[v][0];
                q.tex[v][1] = tc[v][1];
                q.tex2[v][0] = tc2[v][0];
                q.tex2[v][1] = tc2[v][1];
            }
            batch.Add(q);

            if (axes)
            {
                // The matrix calls and the lines need the run closed. M goes to GL as a matrix
                // here, so the axes turn and scale with the quad.
                batch.End();
                glPushMatrix();
                GLfloat m[16];
                M.ToGL(m);
                glMultMatrixf(m);
                // Textures are off so that the lines show their plain colours: n cyan, r magenta,
                // u blue.
                glDisable(GL_TEXTURE_2D);
                glLineWidth(8.0f);
                glBegin(GL_LINES);
                const struct
                {
                    const zeVector3<float>* axis;
                    float r, g, b;
                } lines[] = {{&n, 0, 1, 1}, {&r, 1, 0, 1}, {&u, 0, 0, 1}};
                for (const auto& ax : lines)
                {
                    glColor4f(ax.r, ax.g, ax.b, 1.0f);
                    glVertex3f(0.0f, 0.0f, 0.0001f);
                    glColor4f(ax.r, ax.g, ax.b, 1.0f);
                    // Only the x and y parts of an axis are drawn, slightly in front of the quad's
                    // plane. An axis along z shrinks to a point.
                    glVertex3f(ax.axis->X(), ax.axis->Y(), 0.0001f);
                }
                glEnd();
                glEnable(GL_TEXTURE_2D);
                glPopMatrix();
            }
        }
    }
    // Needed before the texts below are drawn; the destructor would close the run only at the end
    // of the function.
    batch.End();

    zeFont* font = m_Config[Ref(PS_FONT)].GetValue(-1).GetSubValue(0).Font();
    if (font != nullptr && m_DrawingFeatures > 2)
        DrawDebugTexts(font);
}

void zeEffectPlainSwarm::DrawDebugTexts(zeFont* font)
{
    // Cuts the text to n characters to keep the labels short; it does not round. 12.3456 cut to 5
    // reads 12.34.
    auto F = [](double x, int n)
    {
        zeText0 t = FloatToStr(x);
        return t.Left(n);
    };
    for (int i = 0; i < m_cols; i++)
    {
        for (int j = 0; j < m_rows; j++)
        {
            const int index = m_cols * j + i;
            // Every tenth grid index gets a label. With 10 columns that is column 0 of each row.
            // Hidden particles are labelled too.
            if (index % 10 != 0)
                continue;
            zePlainSwarm* p = m_PlainSwarmArray.Get(index);
            if (p == nullptr)
                continue;
            zeText0 label = IntToStr(index);
            label = label.Left(5);
            label = label + "F:" + F(p->Force.X(), 5) + "," + F(p->Force.Y(), 5) + "," +
                    F(p->Force.Z(), 5) + "V:" + F(p->Velocity.X(), 5) + "," +
                    F(p->Velocity.Y(), 5) + "," + F(p->Velocity.Z(), 5);
            const float x = p->Pos3d.X();
            const float y = p->Pos3d.Y();
            font->Draw(x, y, label);
            const float hw = p->Size.X() * p->ImageProportion / 2.0f;
            const float hh = p->Size.Y() / 2.0f;
            const zeVector2<float>& T = p->TCoord;
            const zeVector2<float>& ts = p->TSize;
            // The texture coordinates of each corner, written near that corner and shifted inwards
            // to fit. The places ignore the particle's Scale and rotation.
            const struct
            {
                float s, t, x, y;
            } labels[] = {{T.X(), T.Y(), x - hw, y + hh - 2},
                          {T.X() + ts.X(), T.Y(), x + hw - 12, y + hh - 5},
                          {T.X() + ts.X(), T.Y() + ts.Y(), x + hw - 12, y - hh + 2},
                          {T.X(), T.Y() + ts.Y(), x - hw, y - hh + 5}};
            for (const auto& l : labels)
            {
                zeText0 text = "(" + F(l.s, 4) + "," + F(l.t, 4) + ")";
                font->Draw(l.x, l.y, text);
            }
        }
    }
    // Indexed by m_RevelationStatus, so the order must follow zePlainSwarmRevelationStatus. The
    // range is tested below before the table is read.
    static const char* const status[] = {"Full Restored", "Revealing", "Revealing",
                                         "Full Revealed", "Restoring", "Restoring All"};
    zeText0 lines[5] = {"T2 Rest.:" + IntToStr(m_RestorationTimer2.Duration()),
                        "T2 Revel.:" + IntToStr(m_RevelationTimer2.Duration()),
                        "T Revel.:" + IntToStr(m_RevelationTimer.Duration()) +
                            " rev: " + IntToStr(m_TimeOfRevelation),
                        "T Rest.:" + IntToStr(m_RestorationTimer.Duration()) +
                            " res: " + IntToStr(m_TimeOfRestoration),
                        zeText0("Status: ") + (m_RevelationStatus >= 0 && m_RevelationStatus <= 5
                                                   ? status[m_RevelationStatus]
                                                   : "")};
    const float ys[5] = {0, 3, 6, 9, 13};
    for (int l = 0; l < 5; l++)
        font->Draw(-10.0f, ys[l], lines[l]);
}

// ---------------------------------------------------------------- interaction

void zeEffectPlainSwarm::Interaction(zeIODeviceManager* devices)
{
    zeEffect::Interaction(devices);
    if (devices == nullptr)
        return;

    if (m_pDeviceCodes != nullptr)
    {
        zeIODevicesArray& list = devices->IODevices();
        for (int a = 0; a < m_nDeviceCodes; a++)
        {
            // Each entry holds a linked list of device codes. A code whose device is not present
            // is skipped.
            for (zeDeviceCode* c = m_pDeviceCodes[a].m_pFirst; c != nullptr; c = c->m_pNext)
            {
                zeIODevice* device = list.Get(c->m_iDevice);
                if (device == nullptr)
                    continue;
                const signed char s = device->GetStatus(c->m_iCode);
                const int v = device->GetValue(c->m_iCode);
                // Only the first four lists are logged, and only while the status is not zero.
                if (s != 0 && a >= 0 && a <= 3)
                    zeLogPush(IntToStr(v));
            }
        }
    }

    zeEventList* events = devices->GetEvents();
    if (events == nullptr)
        return;
    // Taken before the first event is read and held until the function returns, so the handlers
    // below, ReInit included, run under the lock.
    zeEventListLock lock(events);
    for (zeEvent* e = events->First(); e != nullptr; e = e->m_pNext)
    {
        if (e->m_iDeviceId != 2)
            continue;
        const int n = e->m_iReserved1;
        const int v = e->m_iReserved2;
        // Maps the controller range 0 ... 127 to 0 ... 1; 64 gives about 0.504.
        const float x = static_cast<float>(v) / 127.0f;
        switch (n)
        {
            case 45:
                // Both branches rebuild through ReInit; only MANY2PATCH takes a shot first.
                if (m_TextureMode == PARTICLES_TEXTUREMODE_MANY2PATCH)
                {
                    Shot("FOTOS", 1, 0);
                    ReInit();
                    zeLogMessage("## Midi Shot Triggered ##");
                }
                else
                    ReInit();
                break;
            case 81:
                m_RedFactor = x;
                zeLogMessage("Red:" + FloatToStr(x));
                break;
            case 82:
                m_GreenFactor = x;
                zeLogMessage("Green:" + FloatToStr(x));
                break;
            case 83:
                m_BlueFactor = x;
                zeLogMessage("Blue:" + FloatToStr(x));
                break;
            case 84:
                m_MaxAgeFactor = x;
                zeLogMessage("Maxage:" + FloatToStr(x));
                break;
            case 85:
                m_EmitionPeriodFactor = x;
                zeLogMessage("Emition Period:" + FloatToStr(x));
                break;
            case 86:
                m_ControlFactorV = x;
                break;
            case 87:
                m_ControlFactorW = x;
                break;
            case 88:
                m_ControlFactorX = x;
                break;
            case 107:
                // Only the two end values change the preset; values in between are ignored. 108
                // below works the same way.
                if (v == 0 || v == 127)
                    m_Config.PreConfPrev();
                break;
            case 108:
                if (v == 0 || v == 127)
                    m_Config.PreConfNext();
                break;
            default:
                zeLogPush("device in pswarm!!!");
                zeLogPush(IntToStr(v));
                break;
        }
    }
}

// ---------------------------------------------------------------- tracker overlay

zeTrackerSystemData* zeEffectPlainSwarm::TrackerInletData()
{
    // A negative index means there is no tracker inlet.
    zeInlet* inlet = m_TrackerInletIndex >= 0 ? m_Inlets.Get(m_TrackerInletIndex) : nullptr;
    // Data counts only while the inlet is marked as updated, so old tracking data is not used
    // again.
    if (inlet == nullptr || !inlet->Updated() || inlet->GetData() == nullptr)
        return nullptr;
    const zeData& datum = *inlet->GetData();
    // The pointer is cast without further checks below, so type and size are compared first. The
    // sender must use the same zeTrackerSystemData layout.
    if (datum.Type() != ZE_DATA_POINTER || datum.Size() != sizeof(zeTrackerSystemData))
    {
        // Logged once, not every frame. The flag is cleared by the next good datum, after which a
        // new refusal is logged again.
        if (!m_bTrackerRefused)
            zeLogError(zeText0("zeEffectPlainSwarm::DrawTracker > ") + GetLabelName() +
                       " > FEATURETRACKER carries no tracking data (" + datum.TypeToText() + ", " +
                       IntToStr(static_cast<int>(datum.Size())) + " bytes); ignored.");
        m_bTrackerRefused = true;
        return nullptr;
    }
    m_bTrackerRefused = false;
    // May still be null; DrawTracker tests for it.
    return static_cast<zeTrackerSystemData*>(datum.Pointer());
}

void zeEffectPlainSwarm::DrawTracker()
{
    zeResourceManager* resources = Resources();
    zeRenderManager* render = resources != nullptr ? resources->GetRenderMan() : nullptr;
    const float w = render != nullptr ? static_cast<float>(render->ScreenWidth()) : 0.0f;
    const float h = render != nullptr ? static_cast<float>(render->ScreenHeight()) : 0.0f;
    // Without a screen width the aspect falls back to 1, which avoids a division by zero.
    const float aspect = w > 0.0f ? h / w : 1.0f;
    bool anyValid = false;
    bool anyMoving = false;

    // Overwritten in every frame, with null when nothing usable arrived, so the member does not
    // keep an old pointer.
    m_pTrackerData = TrackerInletData();
    zeTrackerSystemData* T = m_pTrackerData;
    if (T == nullptr)
        return;

    glDisable(GL_TEXTURE_2D);
    m_bTrackerActive = true;

    // Tracker points (0 ... 1, y down) in effect units, unscaled.
    auto Q = [aspect](float x, float y) { return zeVector2<float>(x - 0.5f, (0.5f - y) * aspect); };
    // The overlay is as wide as the emitter. On a 1600 x 900 screen the aspect is 0.5625, so the
    // point (0.75, 0.25) becomes (0.25, 0.1406), and with W = 100 it is drawn at (25, 14.06).
    const float W = m_EmitterSizeX;
    // d is half the side of the square, in units before scaling: 0.02 with W = 100 gives a square
    // 4 wide.
    auto quad = [W](const zeVector2<float>& c, float d)
    {
        glBegin(GL_QUADS);
        glVertex2f((c.X() - d) * W, (c.Y() - d) * W);
        glVertex2f((c.X() - d) * W, (c.Y() + d) * W);
        glVertex2f((c.X() + d) * W, (c.Y() + d) * W);
        glVertex2f((c.X() + d) * W, (c.Y() - d) * W);
        glEnd();
    };
    auto line = [W](const zeVector2<float>& a, const zeVector2<float>& b)
    {
        glBegin(GL_LINES);
        glVertex2f(a.X() * W, a.Y() * W);
        glVertex2f(b.X() * W, b.Y() * W);
        glEnd();
    };

    const int count = T->GetFeaturesCount();
    // Without features the barycenter and both timers keep their last state.
    if (count > 0)
    {
        const zeVector2<float> B = T->GetBarycenter();
        // Stored without the factor W, which the drawing helpers apply.
        m_TrackerBarycenter = Q(B.X(), B.Y());
        if (m_DrawingFeatures > 2)
        {
            glBindTexture(GL_TEXTURE_2D, 0);
            glColor4f(0.3f, 1.0f, 1.0f, 1.0f);
            quad(m_TrackerBarycenter, 0.02f);
        }
        for (int i = 0; i < count; i++)
        {
            const zeTrackerFeature* f = T->GetFeature(i);
            if (f == nullptr || !f->valid)
                continue;
            const zeVector2<float> p = Q(f->x, f->y);
            const zeVector2<float> t = Q(f->tr_x, f->tr_y);
            // The tracker's y points down, so the vertical speed changes sign.
            const zeVector2<float> v(f->vx, -f->vy);
            const float speed = std::sqrt(v.X() * v.X() + v.Y() * v.Y());
            glBindTexture(GL_TEXTURE_2D, 0);
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
            if (f->val >= 0)
                glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
            else if (f->val >= -5)
                glColor4f(1.0f, 0.0f, 1.0f, 1.0f);
            // A feature with a negative val is not drawn and counts neither as valid nor as
            // moving.
            if (f->val < 0)
                continue;
            anyValid = true;
            if (m_DrawingFeatures > 0)
            {
                glPointSize(4.0f);
                glLineWidth(4.0f);
                // The tracking data carries no links between features: no
                // neighbour lines.
                quad(p, 0.008f);
            }
            if (m_DrawingFeatures > 1)
            {
                quad(t, 0.008f);
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                line(p, t);
            }
            // Only speeds strictly between 0.01 and 0.1 count as motion; slower and faster
            // features do not keep the motion timer running.
            if (speed > 0.01f && speed < 0.1f)
            {
                anyMoving = true;
                if (m_DrawingFeatures > 1)
                {
                    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
                    glLineWidth(2.0f);
                    line(p, zeVector2<float>(p.X() + v.X(), p.Y() + v.Y()));
                }
            }
        }
        // The timer starts with the first frame that has motion and is not restarted while motion
        // goes on, so it measures an unbroken stretch. One frame without motion stops it. The
        // tracker timer does the same for valid features.
        if (!anyMoving)
            m_MotionTimer.Stop();
        else if (!m_MotionTimer.Started())
            m_MotionTimer.Start();
        if (!anyValid)
            m_TrackerTimer.Stop();
        else if (!m_TrackerTimer.Started())
            m_TrackerTimer.Start();
    }
    // Undoes the glDisable above; the early return for missing data comes before both.
    glEnable(GL_TEXTURE_2D);
}
