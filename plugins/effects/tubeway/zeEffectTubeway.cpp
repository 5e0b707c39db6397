/*
 * Draws a textured tunnel with immediate-mode OpenGL from a vertex grid that is rebuilt on each
 * drawn frame. Init ties each reference number to its parameter name. Draw then reads the counts,
 * checks the tunnel's position and rotation, has BuildGrid fill the grid and emits the quads band
 * by band. The counts read by UpdateParameters must be in place before the grid is built, because
 * they bound both the filling and the drawing loops.
 */
#include "zeEffectTubeway.h"

#include <GL/glew.h>

#include <cmath>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "resources/zePlugin.h"
#include "zeEffectFrame.h"

namespace
{

// Indexed by Param, so the order must match the enum: Init binds number r to s_Names[r], and Draw
// names a refused parameter through the same table. For example, ROTATE is 12 and entry 12 is
// "rotate".
const char* const s_Names[zeEffectTubeway::PARAM_COUNT] = {"inlet",
                                                           "outlet",
                                                           "script",
                                                           "alpha",
                                                           "color",
                                                           "syncro",
                                                           "phase",
                                                           "texture",
                                                           "blending",
                                                           "translatex",
                                                           "translatey",
                                                           "translatez",
                                                           "rotate",
                                                           "target_translatex",
                                                           "target_translatey",
                                                           "target_translatez",
                                                           "target_rotate",
                                                           "sides",
                                                           "segments",
                                                           "wireframe"};

// Single-precision pi, as the angles of the grid use it.
const float Pi = 3.14159265358979323846f;

} // namespace

zeEffectTubeway::zeEffectTubeway()
    : m_iSides(0), m_iSegments(0), m_bWireframe(false), m_RefusedPlace(nullptr)
{
    SetName("tubeway");
}

zeEffectTubeway::~zeEffectTubeway()
{
    // The qualified name fixes the call to this class's Finish, which is also what virtual
    // dispatch would reach from a destructor.
    zeEffectTubeway::Finish();
}

// Extends the definition that zeEffect returns. The names and numbers added here must agree with
// s_Names and Param, since Init binds by that pairing; a null from the base is handed back with
// nothing added.
zeConfigDefinition* zeEffectTubeway::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    // Shared default of the placing and target parameters: an undefined value rather than a
    // number.
    const zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    def->Add("texture", ZE_PARAM_TEXTURE, TEXTURE, zeValue("default", "TXT"), "");
    def->Add("blending", ZE_PARAM_BLENDING, BLENDING, zeValue(zeText0("0"), ZE_VALUE_NUM), "");
    def->Add("translatex", ZE_PARAM_TRANSLATEX, TRANSLATEX, invalid, "");
    def->Add("translatey", ZE_PARAM_TRANSLATEY, TRANSLATEY, invalid, "");
    def->Add("translatez", ZE_PARAM_TRANSLATEZ, TRANSLATEZ, invalid, "");
    def->Add("rotate", ZE_PARAM_ROTATEZ, ROTATE, invalid, "");
    def->Add("target_translatex", ZE_PARAM_TRANSLATEX, TARGET_TRANSLATEX, invalid, "");
    def->Add("target_translatey", ZE_PARAM_TRANSLATEY, TARGET_TRANSLATEY, invalid, "");
    def->Add("target_translatez", ZE_PARAM_TRANSLATEZ, TARGET_TRANSLATEZ, invalid, "");
    def->Add("target_rotate", ZE_PARAM_ROTATEZ, TARGET_ROTATE, invalid, "");
    def->Add("sides", ZE_PARAM_NUM, SIDES, zeValue("12", "INT"), "");
    def->Add("segments", ZE_PARAM_NUM, SEGMENTS, zeValue("32", "INT"), "");
    def->Add("wireframe", ZE_PARAM_NUM, WIREFRAME, zeValue("0", "INT"), "");
    return def;
}

bool zeEffectTubeway::Init()
{
    if (!PreInit())
        return false;
    // A missing parameter is logged by the binding; the effect goes on.
    for (int r = 0; r < PARAM_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    return true;
}

bool zeEffectTubeway::Finish()
{
    return PreFinish();
}

// The upper caps keep BuildGrid inside m_Vertices. There is no lower cap: with sides below 1 or
// segments below 2 the drawing loops simply emit no quad. Only the value 1 turns the wireframe on.
void zeEffectTubeway::UpdateParameters()
{
    m_iSides = m_Config.Int(zeRef(SIDES));
    if (m_iSides > MaxSides)
        m_iSides = MaxSides;
    m_iSegments = m_Config.Int(zeRef(SEGMENTS));
    if (m_iSegments > MaxSegments)
        m_iSegments = MaxSegments;
    m_bWireframe = m_Config.Int(zeRef(WIREFRAME)) == 1;
}

void zeEffectTubeway::BuildGrid(float t)
{
    // Without a column there is nothing to draw (and no angle step).
    if (m_iSides < 1)
        return;
    const float S = static_cast<float>(m_iSides);
    // The wobble's value at ring 0, where w equals t. Subtracting it from each ring's own value
    // pins the mouth in place while the rings behind it sway.
    const double t13 = std::cos(t / 13.0) + 2.0 * std::sin(t / 29.0);
    const double t17 = std::sin(t / 17.0) + 2.0 * std::cos(t / 33.0);
    // Runs one column past the last side, which is why the array has MaxSides + 1 columns. The
    // extra column lies a full turn from column 0 and closes the tube with a texture coordinate of
    // its own.
    for (int i = 0; i <= m_iSides; i++)
    {
        for (int j = 0; j < m_iSegments; j++)
        {
            // The radius shrinks by 1/S per ring: with 12 sides, ring 0 has radius 3 and ring 12
            // has radius 2.
            const float r = 3.0f - static_cast<float>(j) / S;
            const double w = 2.0 * j + t;
            const double X = m_Config.Eval(zeRef(TARGET_TRANSLATEX));
            const float dx =
                static_cast<float>(X * (std::cos(w / 13.0) + 2.0 * std::sin(w / 29.0) - t13));
            const double Y = m_Config.Eval(zeRef(TARGET_TRANSLATEY));
            const float dy =
                static_cast<float>(Y * (std::sin(w / 17.0) + 2.0 * std::cos(w / 33.0) - t17));
            const double R = m_Config.Eval(zeRef(TARGET_ROTATE));
            // Degrees turned into radians. With 12 sides and a target_rotate of 10, ring 12 is
            // twisted by 10 * (12 / 12) * 2 = 20 degrees.
            const float twist = static_cast<float>(R * (static_cast<float>(j) / S) * 2.0 *
                                                   static_cast<double>(Pi) / 180.0);
            const float theta = 2.0f * static_cast<float>(i) * Pi / S + twist;
            float* v = m_Vertices[i][j];
            v[0] = static_cast<float>(r * std::cos(static_cast<double>(theta)) + dx);
            v[1] = static_cast<float>(r * std::sin(static_cast<double>(theta)) + dy);
            v[2] = static_cast<float>(-j);
        }
    }
}

void zeEffectTubeway::Draw(zeTempo* tempo, zeEffectState* state)
{
    BeginDraw(tempo, state);
    UpdateParameters();

    // The tempo's own angle, without the phase BeginDraw added to it.
    const double T = m_EffectState.tempo.getTempo();
    // Half the tempo angle drives the wobble and a quarter of it scrolls the texture: an angle of
    // 100 gives t = 50 and scroll = 25.
    const float t = static_cast<float>(T / 2.0);
    const float scroll = static_cast<float>(m_EffectState.tempo.getTempo() / 2.0 * 0.5);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The saved matrix is replaced, not multiplied, so the tunnel is placed relative to the eye
    // whatever transform was current.
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Only depth is cleared, so the colours already in the framebuffer stay behind the tunnel.
    glClear(GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, m_bWireframe ? GL_LINE : GL_FILL);

    // Turned about its own axis first, then moved. A place that is not a
    // number would draw nothing: the tunnel is left out and that is said
    // once, until every value is a number again.
    const int placing[] = {TRANSLATEX, TRANSLATEY, TRANSLATEZ, ROTATE};
    double place[4];
    const char* refused = nullptr;
    for (int k = 0; k < 4; k++)
    {
        // All four values are evaluated even after one is refused; only the first bad one, in the
        // order of placing, is reported.
        place[k] = m_Config.Eval(zeRef(placing[k]));
        if (refused == nullptr && !std::isfinite(place[k]))
            refused = s_Names[placing[k]];
    }
    if (refused == nullptr)
        m_RefusedPlace = nullptr;
    else
    {
        // Comparing pointers is enough because both point into s_Names. The same parameter refused
        // frame after frame is logged once, and a different one becoming the first refused is
        // logged anew.
        if (m_RefusedPlace != refused)
            zeLogError(zeText0("zeEffectTubeway::Draw > refused ") + refused +
                       ": not a number, the tunnel is not drawn");
        m_RefusedPlace = refused;
        glPopMatrix();
        EndDraw();
        return;
    }
    glTranslatef(static_cast<float>(place[0]), static_cast<float>(place[1]),
                 static_cast<float>(place[2]));
    // OpenGL applies the transform issued last to the vertices first, so the rotation has to
    // follow the translation in the code.
    glRotatef(static_cast<float>(place[3]), 0.0f, 0.0f, 1.0f);

    glBindTexture(GL_TEXTURE_2D, m_Config.GetGLId(zeRef(TEXTURE)));
    // Repeat is needed because the coordinates leave the 0 to 1 range: u starts below zero and v
    // moves with the scroll.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    BuildGrid(t);

    // The bands from the far end to the mouth; the texture runs once around
    // the tube (three columns turned) and once along all the rings.
    const float S = static_cast<float>(m_iSides);
    const float G = static_cast<float>(m_iSegments);
    // With 12 sides u runs from -3/12 = -0.25 at column 0 to 9/12 = 0.75 at column 12, one full
    // width of the texture.
    auto u = [S](int k) { return static_cast<float>(k - 3) / S; };
    auto v = [G, scroll](int k) { return static_cast<float>(k) / G + scroll; };
    // A band joins rings j and j + 1, so the last one starts at ring m_iSegments - 2: 32 rings
    // give 31 bands. Going from far to near lets closer bands blend over those behind them.
    for (int j = m_iSegments - 2; j >= 0; j--)
    {
        SetColor(m_Config[zeRef(COLOR)], m_Config[zeRef(ALPHA)], m_EffectState);
        SetBlending(static_cast<zeBlendingModes>(m_Config.Int(zeRef(BLENDING))));
        glBegin(GL_QUADS);
        for (int i = 0; i < m_iSides; i++)
        {
            glTexCoord2f(u(i), v(j));
            glVertex3fv(m_Vertices[i][j]);
            glTexCoord2f(u(i + 1), v(j));
            glVertex3fv(m_Vertices[i + 1][j]);
            glTexCoord2f(u(i + 1), v(j + 1));
            glVertex3fv(m_Vertices[i + 1][j + 1]);
            glTexCoord2f(u(i), v(j + 1));
            glVertex3fv(m_Vertices[i][j + 1]);
        }
        glEnd();
    }

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    EndDraw();
}

ZE_EFFECT_PLUGIN(Effect, zeEffectTubewayFactory, zeEffectTubeway)
