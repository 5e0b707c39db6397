/*
 * Builds a sphere of grid points and draws textured pieces on them, sliding the points towards a
 * new arrangement when the configuration parameter changes. InitGrid computes each tile's resting
 * place; LoadConfiguration asks Targets for the displacement wanted and divides the way there into
 * MorphSteps equal steps. Draw ties these together: it rebuilds the grid if the column count
 * changed, starts a morph if the configuration did, advances a running morph by one step per
 * frame, and then draws. The grid memory belongs to the object, and its size is held in m_Columns
 * and m_Rows.
 */
#include "zePostEffectTileBlend.h"

#include <GL/glew.h>

#include <cmath>

#include "math/zeMath.h"
#include "render/zeRenderManager.h"
#include "zeEffectFrame.h"

namespace
{

// The numbers run on from CONFIGURATION = 7 to ROTATEZ = 19, with ALPHA and COLOR set apart.
// zeFramePlace receives just the X reference of each translate, rotate and scale group, so keep Y
// and Z directly behind X.
enum Ref
{
    ALPHA = 3,
    COLOR = 6,
    CONFIGURATION = 7,
    BLENDING,
    RADIUS,
    ABERRATION,
    TRANSLATEX,
    TRANSLATEY,
    TRANSLATEZ,
    SCALEX,
    SCALEY,
    SCALEZ,
    ROTATEX,
    ROTATEY,
    ROTATEZ
};

// Pairs a reference with its name because the numbers have gaps, so a loop from 0 could not serve
// as both index and reference.
struct Binding
{
    int reference;
    const char* name;
};

const Binding s_Bindings[] = {
    {ALPHA, "alpha"},           {COLOR, "color"},           {CONFIGURATION, "configuration"},
    {BLENDING, "blending"},     {RADIUS, "radius"},         {ABERRATION, "aberration"},
    {TRANSLATEX, "translatex"}, {TRANSLATEY, "translatey"}, {TRANSLATEZ, "translatez"},
    {SCALEX, "scalex"},         {SCALEY, "scaley"},         {SCALEZ, "scalez"},
    {ROTATEX, "rotatex"},       {ROTATEY, "rotatey"},       {ROTATEZ, "rotatez"}};

const float Radius = 200.0f;
const int Configurations = 17;

void Set3(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// The targets of configuration n for tile (i, j). Configurations 7 to 16
// divide by a distance that is 0 for a tile at the pole (7) or at the centre
// of the render (8 to 16): such a tile keeps no displacement (target 0).
void Targets(zeBlendTile& tile, int n, int i, int j, int hw, int hh)
{
    const float x = tile.base[0];
    const float y = tile.base[1];
    const float a = tile.axisDistance;
    const float c = tile.centreDistance;
    const float fhw = static_cast<float>(hw);
    const float fhh = static_cast<float>(hh);
    // A scale target that grows with the distance from the render's centre: with hw = 320, x = 0
    // gives -0.05 and x = 160 gives -0.025.
    const float kx = 0.05f * (x - fhw) / fhw;
    const float ky = 0.05f * (y - fhh) / fhh;
    const bool axis = a != 0.0f;
    const bool centre = c != 0.0f;
    float* s = tile.targetScale;
    float* t = tile.targetTranslation;
    // Scale targets are added to 1 when drawn, so 0.04 means 4 percent larger. Every case leaves
    // the z parts at 0, so the morph moves points in x and y alone.
    switch (n)
    {
        case 0:
            Set3(s, 0.01f, 0.0f, 0.0f);
            Set3(t, 0.01f, 0.01f, 0.0f);
            break;
        case 1:
            Set3(s, 0.01f, -0.01f, 0.0f);
            Set3(t, -0.05f, 0.05f, 0.0f);
            break;
        case 2:
            Set3(s, -0.04f, 0.04f, 0.0f);
            Set3(t, 0.0f, 0.0f, 0.0f);
            break;
        case 3:
            Set3(s, -0.04f, -0.04f, 0.0f);
            Set3(t, 0.0f, 0.0f, 0.0f);
            break;
        case 4:
            Set3(s, 0.04f, -0.04f, 0.0f);
            Set3(t, 0.0f, 0.0f, 0.0f);
            break;
        case 5:
            Set3(s, 0.001f, 0.001f, 0.0f);
            Set3(t, 0.004f * i, 0.005f * j, 0.0f);
            break;
        case 6:
            Set3(s, 0.05f, 0.05f, 0.0f);
            Set3(t, -0.05f, -0.15f, 0.0f);
            break;
        case 7:
            Set3(s, 0.001f, 0.001f, 0.0f);
            // A displacement of length 5 at right angles to the line from the z axis: x = 60, y =
            // 80 gives a = 100 and a target of (4, -3).
            if (axis)
                Set3(t, 5.0f * y / a, -5.0f * x / a, 0.0f);
            else
                Set3(t, 0.0f, 0.0f, 0.0f);
            break;
        case 8:
            Set3(s, kx, ky, 0.0f);
            // The same turn, taken about the render's centre instead of the z axis; case 9 turns
            // the opposite way.
            if (centre)
                Set3(t, 5.0f * (y - fhh) / c, -5.0f * (x - fhw) / c, 0.0f);
            else
                Set3(t, 0.0f, 0.0f, 0.0f);
            break;
        default:
        {
            // 9 to 16 share the scale target.
            Set3(s, -kx, -ky, 0.0f);
            if (!centre)
            {
                Set3(t, 0.0f, 0.0f, 0.0f);
                break;
            }
            switch (n)
            {
                case 9:
                    Set3(t, -5.0f * (y - fhh) / c, 5.0f * (x - fhw) / c, 0.0f);
                    break;
                case 10:
                    Set3(t, 5.0f * (y - fhh) / c, 5.0f * (x - fhw) / c, 0.0f);
                    break;
                case 11:
                    // From here to 16 the numerators measure from fixed coordinates while the
                    // divisor stays the distance to the render's centre, so the length is no
                    // longer fixed at 5.
                    Set3(t, 5.0f * (y - 100.0f) / c, 5.0f * (x - 200.0f) / c, 0.0f);
                    break;
                case 12:
                    Set3(t, 5.0f * (y - 200.0f) / c, 5.0f * (x - 100.0f) / c, 0.0f);
                    break;
                case 13:
                    Set3(t, -5.0f * (x - 200.0f) / c, 5.0f * (y - 100.0f) / c, 0.0f);
                    break;
                case 14:
                    Set3(t, 5.0f * (y - 200.0f) / c, -5.0f * (x - 100.0f) / c, 0.0f);
                    break;
                case 15:
                    Set3(t, -5.0f * (x - 200.0f) / c, -5.0f * (x - 100.0f) / c, 0.0f);
                    break;
                default:
                    // Reached for 16 alone, since LoadConfiguration lets no number outside 0 to 16
                    // through.
                    Set3(t, -5.0f * (x - 500.0f) / c, 5.0f * (x - 100.0f) / c, 0.0f);
                    break;
            }
        }
    }
}

} // namespace

zePostEffectTileBlend::zePostEffectTileBlend()
    : m_Configuration(0), m_PreviousConfiguration(0), m_MorphState(MorphIdle), m_StepCounter(0),
      m_StepLimit(MorphSteps), m_ppGrid(nullptr), m_Columns(0), m_Rows(0), m_TileSize(TileSize),
      m_pRenderManager(nullptr)
{
    SetName("tileblend");
}

zePostEffectTileBlend::~zePostEffectTileBlend()
{
    Finish();
}

zeConfigDefinition* zePostEffectTileBlend::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    const zeValue undefined("INVALID", ZE_VALUE_UNDEFINED);
    def->Add("configuration", ZE_PARAM_NUM, CONFIGURATION, zeValue("0", "NUM"), "");
    def->Add("blending", ZE_PARAM_BLENDING, BLENDING, undefined, "");
    def->Add("radius", ZE_PARAM_FUNCTION, RADIUS, undefined, "");
    def->Add("aberration", ZE_PARAM_FUNCTION, ABERRATION, undefined, "");
    def->Add("translatex", ZE_PARAM_TRANSLATEX, TRANSLATEX, undefined, "");
    def->Add("translatey", ZE_PARAM_TRANSLATEY, TRANSLATEY, undefined, "");
    def->Add("translatez", ZE_PARAM_TRANSLATEZ, TRANSLATEZ, undefined, "");
    def->Add("scalex", ZE_PARAM_SCALEX, SCALEX, undefined, "");
    def->Add("scaley", ZE_PARAM_SCALEY, SCALEY, undefined, "");
    def->Add("scalez", ZE_PARAM_SCALEZ, SCALEZ, undefined, "");
    def->Add("rotatex", ZE_PARAM_ROTATEX, ROTATEX, undefined, "");
    def->Add("rotatey", ZE_PARAM_ROTATEY, ROTATEY, undefined, "");
    def->Add("rotatez", ZE_PARAM_ROTATEZ, ROTATEZ, undefined, "");
    return def;
}

bool zePostEffectTileBlend::Init()
{
    if (!PreInit())
        return false;
    m_pRenderManager = zeFrameRenderManager(*this);
    for (const Binding& b : s_Bindings)
        m_Config.DefineParamIndex(b.reference, b.name);
    m_MorphState = MorphIdle;
    // Starting from 0 means that a first configuration of 0 counts as unchanged: no morph starts
    // and the tiles rest on the plain sphere.
    m_PreviousConfiguration = 0;
    m_Configuration = 0;
    m_StepCounter = 0;
    InitGrid();
    return true;
}

bool zePostEffectTileBlend::Finish()
{
    ReleaseGrid();
    return PreFinish();
}

void zePostEffectTileBlend::ReleaseGrid()
{
    if (m_ppGrid != nullptr)
    {
        // Relies on m_Columns still being the count used at allocation, so the release has to come
        // before InitGrid assigns a new one.
        for (int i = 0; i <= m_Columns; i++)
            delete[] m_ppGrid[i];
        delete[] m_ppGrid;
        m_ppGrid = nullptr;
    }
}

void zePostEffectTileBlend::InitGrid()
{
    ReleaseGrid();
    const int width = m_pRenderManager != nullptr ? m_pRenderManager->RenderWidth() : 0;
    const int height = m_pRenderManager != nullptr ? m_pRenderManager->RenderHeight() : 0;
    m_Columns = width / m_TileSize;
    m_Rows = height / m_TileSize;
    if (m_Columns <= 0 || m_Rows <= 0)
        return;
    const int hw = width / 2;
    const int hh = height / 2;

    // One extra column and row, because the connected surface in Draw reads i + 1 and j + 1. With
    // 8 columns theta steps by 45 degrees, and column 8 comes back to column 0 to close the
    // sphere.
    m_ppGrid = new zeBlendTile*[m_Columns + 1];
    const float pi = zeMath<float>::PI;
    float theta = 0.0f;
    for (int i = 0; i <= m_Columns; i++)
    {
        m_ppGrid[i] = new zeBlendTile[m_Rows + 1]();
        float phi = 0.0f;
        for (int j = 0; j <= m_Rows; j++)
        {
            zeBlendTile& tile = m_ppGrid[i][j];
            // theta runs round the z axis and phi from pole to pole. At phi = 0 both x and y are
            // 0, which puts the whole first row on one point and makes axisDistance 0.
            const float x = Radius * std::cos(theta) * std::sin(phi);
            const float y = Radius * std::sin(theta) * std::sin(phi);
            const float z = Radius * std::cos(phi);
            Set3(tile.base, x, y, z);
            tile.axisDistance = std::sqrt(x * x + y * y);
            const float dx = x - static_cast<float>(hw);
            const float dy = y - static_cast<float>(hh);
            tile.centreDistance = std::sqrt(dx * dx + dy * dy);
            phi += pi / static_cast<float>(m_Rows);
        }
        theta += 2.0f * pi / static_cast<float>(m_Columns);
    }
}

void zePostEffectTileBlend::LoadConfiguration()
{
    const int width = m_pRenderManager != nullptr ? m_pRenderManager->RenderWidth() : 0;
    const int height = m_pRenderManager != nullptr ? m_pRenderManager->RenderHeight() : 0;
    if (m_ppGrid != nullptr)
    {
        for (int i = 0; i <= m_Columns; i++)
            for (int j = 0; j <= m_Rows; j++)
            {
                zeBlendTile& tile = m_ppGrid[i][j];
                // For a number outside the range the targets keep their earlier values, and the
                // steps below lead towards those.
                if (m_Configuration >= 0 && m_Configuration < Configurations)
                    Targets(tile, m_Configuration, i, j, width / 2, height / 2);
                for (int k = 0; k < 3; k++)
                {
                    // Measured from the current displacement, not from the old target, so a change
                    // in mid-morph goes on from where the tile is, without a jump. If MorphSteps
                    // were 50, a way of 5 would give 0.1 per frame.
                    tile.translationStep[k] =
                        (tile.targetTranslation[k] - tile.translation[k]) / MorphSteps;
                    tile.scaleStep[k] = (tile.targetScale[k] - tile.scale[k]) / MorphSteps;
                }
            }
    }
    m_StepCounter = 0;
    m_StepLimit = MorphSteps;
    m_MorphState = Morphing;
}

void zePostEffectTileBlend::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);
    if (m_pRenderManager == nullptr)
        m_pRenderManager = zeFrameRenderManager(*this);
    const int width = m_pRenderManager != nullptr ? m_pRenderManager->RenderWidth() : 0;
    // Also builds the grid when Init had no render manager: the column count was 0 then and
    // differs once a large enough width is known.
    if (width / m_TileSize != m_Columns)
        InitGrid();

    // Every tile shows the same square of the texture, 0.35 to 0.55 both ways, a fifth of its
    // width.
    const float s0 = 0.35f;
    const float t0 = 0.35f;
    const float s1 = 0.55f;
    const float t1 = 0.55f;

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetColor(m_Config[zeRef(COLOR)], m_Config[zeRef(ALPHA)], m_EffectState);

    m_Configuration = m_Config[zeRef(CONFIGURATION)].GetValue(-1).GetSubValue(0).Int();
    if (m_Configuration != m_PreviousConfiguration)
        LoadConfiguration();
    m_PreviousConfiguration = m_Configuration;

    const int effects = m_pRenderManager != nullptr ? m_pRenderManager->RenderTexGLId(2) : 0;
    glBindTexture(GL_TEXTURE_2D, effects > 0 ? static_cast<GLuint>(effects) : 0u);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears depth but not colour: tiles hide one another by their own depth while the picture so
    // far stays underneath.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);

    const double angle = m_EffectState.tempo.m_Angle;
    zeFramePlace(m_Config, angle, TRANSLATEX, ROTATEX, SCALEX);

    SetColor(m_Config[zeRef(COLOR)].GetValue(-1), m_Config[zeRef(ALPHA)].GetValue(-1),
             m_EffectState);
    SetBlending(static_cast<zeBlendingModes>(m_Config[zeRef(BLENDING)].GetData().Int()));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // One step per frame, so the morph's duration follows the frame rate. After the last step the
    // next frame takes the else branch and goes idle; the tiles keep the displacement they
    // reached.
    if (m_MorphState == Morphing && m_StepCounter < m_StepLimit)
    {
        m_StepCounter++;
        if (m_ppGrid != nullptr)
            for (int i = 0; i <= m_Columns; i++)
                for (int j = 0; j <= m_Rows; j++)
                {
                    zeBlendTile& tile = m_ppGrid[i][j];
                    for (int k = 0; k < 3; k++)
                    {
                        tile.translation[k] += tile.translationStep[k];
                        tile.scale[k] += tile.scaleStep[k];
                    }
                }
    }
    else
    {
        m_MorphState = MorphIdle;
        m_StepCounter = 0;
    }

    if (m_ppGrid != nullptr)
    {
        for (int i = 0; i <= m_Columns; i++)
            for (int j = 0; j <= m_Rows; j++)
            {
                zeBlendTile& tile = m_ppGrid[i][j];
                // With configuration 2 fully reached, a base of (100, 100) and scales of -0.04 and
                // 0.04 are drawn at (96, 104).
                for (int k = 0; k < 3; k++)
                    tile.drawn[k] = tile.translation[k] + (1.0f + tile.scale[k]) * tile.base[k];
            }

        const float a = static_cast<float>(angle);
        if (m_Configuration == 0)
        {
            // The wave divided by 20 swings by 0.05 either way, so both factors lie between 0.873
            // and 0.97. Using cosine here and sine for blue sets them a quarter period apart,
            // which slowly shifts the tint.
            const float pulse = 0.97f * (0.95f + std::cos(a / 8.0f) / 20.0f);
            const float blue = 0.97f * (0.95f + std::sin(a / 8.0f) / 20.0f);
            for (int i = 0; i < m_Columns; i++)
                for (int j = 0; j < m_Rows; j++)
                {
                    glColor4f(pulse, pulse, blue, m_EffectState.alpha);
                    glBegin(GL_TRIANGLE_STRIP);
                    glTexCoord2f(s0, t0);
                    glVertex3fv(m_ppGrid[i][j].drawn);
                    glTexCoord2f(s0, t1);
                    glVertex3fv(m_ppGrid[i][j + 1].drawn);
                    glTexCoord2f(s1, t0);
                    glVertex3fv(m_ppGrid[i + 1][j].drawn);
                    glTexCoord2f(s1, t1);
                    glVertex3fv(m_ppGrid[i + 1][j + 1].drawn);
                    glEnd();
                }
        }
        else
        {
            const float pi = zeMath<float>::PI;
            // Runs between 0.98 and 1.02 and multiplies the position alone, so the squares move in
            // and out from the origin while their size stays 30.
            const float breath = 1.0f + std::cos(a) / 50.0f;
            float theta = 0.0f;
            for (int i = 0; i < m_Columns; i++)
            {
                float phi = 0.0f;
                for (int j = 0; j < m_Rows; j++)
                {
                    const float* p = m_ppGrid[i][j].drawn;
                    glPushMatrix();
                    glTranslatef(p[0] * breath, p[1] * breath, p[2] * breath);
                    // The angles step as in InitGrid, so each square is turned according to its
                    // place on the sphere; glRotatef takes degrees, hence the factor 180 / pi.
                    glRotatef(theta * 180.0f / pi, 0.0f, 1.0f, 0.0f);
                    glRotatef(phi * 180.0f / pi, 1.0f, 0.0f, 0.0f);
                    glScalef(30.0f, 30.0f, 30.0f);
                    glBegin(GL_TRIANGLE_STRIP);
                    glTexCoord2f(s0, t0);
                    glVertex2f(0.0f, 0.0f);
                    glTexCoord2f(s0, t1);
                    glVertex2f(0.0f, 1.0f);
                    glTexCoord2f(s1, t0);
                    glVertex2f(1.0f, 0.0f);
                    glTexCoord2f(s1, t1);
                    glVertex2f(1.0f, 1.0f);
                    glEnd();
                    glPopMatrix();
                    phi += pi / static_cast<float>(m_Rows);
                }
                theta += 2.0f * pi / static_cast<float>(m_Columns);
            }
        }
    }

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_MODELVIEW);
}

ZE_EFFECT_PLUGIN(PostEffect, zePostEffectTileBlendFactory, zePostEffectTileBlend)
