/*
 * Draws the effects texture on a flat mesh whose texture coordinates are bent by point and line
 * fields. On every frame Draw lays out regular vertices and coordinates, Calculate reads the field
 * records and displaces the coordinates in place, and the mesh is then drawn once textured and, if
 * asked, again as lines or points. Calculate adds to what the coordinate array holds, so it needs
 * the fresh layout each time. Init allocates the arrays and Finish frees them; without them Draw
 * stops early.
 */
#include "zePreEffectReflector.h"

#include <GL/glew.h>

#include <cmath>

#include "render/zeRenderManager.h"
#include "zeEffectFrame.h"

namespace
{

// The order must match s_Names, since Init binds name r to index r.
enum Ref
{
    ALPHA = 0,
    COLOR,
    SYNCRO,
    PHASE,
    BLENDING,
    ABERRATION,
    POLYGONMODE,
    GENERALX,
    GENERALY,
    DOTS,
    LINES,
    REF_COUNT
};

const char* const s_Names[REF_COUNT] = {"alpha",    "color",      "syncro",      "phase",
                                        "blending", "aberration", "polygonmode", "generalx",
                                        "generaly", "dots",       "lines"};

// Sub-values per record. A dot holds strength, law, factor, x, y, label; a line has a direction x
// and y between factor and position, which makes eight.
const int PointRecord = 6;
const int LineRecord = 8;
const int MeshSize = 30;

// Record coordinates (-0.5 to 0.5 across the view) to texture space.
float MapX(float x)
{
    // Maps -0.5 to 0, 0 to 0.390625 and 0.5 to 0.78125.
    return 0.390625f + 0.78125f * x;
}
float MapY(float y)
{
    // Maps -0.5 to 0 and 0.5 to 0.5859375.
    return 0.29296875f + 0.5859375f * y;
}

// A number field of a record at the tempo angle.
float Number(const zeValueBase& sub, double angle)
{
    return static_cast<float>(zeFrameEvalAt(sub, angle));
}

// A field's displacement of a coordinate that lies at (ax, ay) from it,
// into (dx, dy): under law 0 the strength along the unit direction plus the
// factor times the offset, under 1 that offset times the distance as well,
// under 2 the factor along the unit direction over the distance instead;
// none under any other. Returns the distance.
float Displace(int law, float strength, float factor, float ax, float ay, float& dx, float& dy)
{
    // Take strength 0.1, factor 0.5 and offset (0.3, 0.4): d is 0.5 and the unit direction (0.6,
    // 0.8). Law 0 gives (0.21, 0.28), law 1 gives (0.135, 0.18) and law 2 gives (0.66, 0.88). At
    // distance 0 the direction is set to 0 to avoid dividing by zero.
    const float d = std::sqrt(ax * ax + ay * ay);
    const float ux = d != 0.0f ? ax / d : 0.0f;
    const float uy = d != 0.0f ? ay / d : 0.0f;
    switch (law)
    {
        case 0:
            dx = strength * ux + factor * ax;
            dy = strength * uy + factor * ay;
            break;
        case 1:
            dx = strength * ux + factor * ax * d;
            dy = strength * uy + factor * ay * d;
            break;
        case 2:
            // At the field itself the inverse term has no direction: 0.
            dx = strength * ux + (d != 0.0f ? factor * ux / d : 0.0f);
            dy = strength * uy + (d != 0.0f ? factor * uy / d : 0.0f);
            break;
        default:
            dx = 0.0f;
            dy = 0.0f;
            break;
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------- fields

zePointG::zePointG()
    : m_X(0.0f), m_Y(0.0f), m_Strength(0.0f), m_Factor(0.0f), m_LawType(-1), m_DX(0.0f), m_DY(0.0f)
{
}

// The law letter is turned into its number on every call, so a changed m_Law takes effect at once;
// unknown text gives -1 and no displacement. The offset runs from the coordinate to the point, so
// a positive strength pulls the coordinate towards it.
float zePointG::SetDXDY(float s, float t)
{
    if (m_Law == "L")
        m_LawType = 0;
    else if (m_Law == "E")
        m_LawType = 1;
    else if (m_Law == "I")
        m_LawType = 2;
    else
        m_LawType = -1;
    return Displace(m_LawType, m_Strength, m_Factor, m_X - s, m_Y - t, m_DX, m_DY);
}

zeLineG::zeLineG()
    : m_DirX(0.0f), m_DirY(0.0f), m_X(0.0f), m_Y(0.0f), m_Strength(0.0f), m_Factor(0.0f),
      m_LawType(-1), m_DX(0.0f), m_DY(0.0f)
{
}

// Removes the part of the offset that runs along the line, which leaves the perpendicular from the
// line to the coordinate; a positive strength therefore pushes away. For a line through (0.5, 0.5)
// with direction (1, 0) and the coordinate (0.7, 0.8), q is 0.2 and the offset (0, 0.3). The
// direction must have length 1, or q comes out wrong.
float zeLineG::SetDXDY(float s, float t)
{
    const float q = (s - m_X) * m_DirX + (t - m_Y) * m_DirY;
    const float ax = (s - m_X) - m_DirX * q;
    const float ay = (t - m_Y) - m_DirY * q;
    // A line knows no inverse law.
    if (m_Law == "L")
        m_LawType = 0;
    else if (m_Law == "E")
        m_LawType = 1;
    else
        m_LawType = -1;
    return Displace(m_LawType, m_Strength, m_Factor, ax, ay, m_DX, m_DY);
}

// Turns (3, 4) into (0.6, 0.8). A zero direction stays zero instead of becoming NaN; SetDXDY then
// gets q = 0 and measures from the line's position as if it were a point.
void zeLineG::Normalizar()
{
    const float len = std::sqrt(m_DirX * m_DirX + m_DirY * m_DirY);
    if (len == 0.0f)
    {
        m_DirX = 0.0f;
        m_DirY = 0.0f;
        return;
    }
    m_DirX /= len;
    m_DirY /= len;
}

// ---------------------------------------------------------------- effect

zePreEffectReflector::zePreEffectReflector()
    : m_GeneralX(0.0), m_GeneralY(0.0), m_nPoints(0), m_nLines(0), m_pVertices(nullptr),
      m_pTexCoords(nullptr), m_nVertices(0), m_nRows(0), m_nColumns(0), m_RefusedPoints(0),
      m_RefusedLines(0)
{
    SetName("reflector");
}

zePreEffectReflector::~zePreEffectReflector()
{
    Finish();
}

zeConfigDefinition* zePreEffectReflector::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("blending", ZE_PARAM_BLENDING, BLENDING, zeValue("0", "NUM"), "");
    def->Add("aberration", ZE_PARAM_FUNCTION, ABERRATION, zeValue("1.02", "FUNCTION"), "");
    def->Add("polygonmode", ZE_PARAM_POLYGONMODE, POLYGONMODE, zeValue("0", "NUM"), "");
    def->Add("generalx", ZE_PARAM_FUNCTION, GENERALX, zeValue("0.0", "FUNCTION"), "");
    def->Add("generaly", ZE_PARAM_FUNCTION, GENERALY, zeValue("0.0", "FUNCTION"), "");
    def->Add("dots", ZE_PARAM_COMPOSE, DOTS, zeValue("0", "TXT"), "");
    def->Add("lines", ZE_PARAM_COMPOSE, LINES, zeValue("0", "TXT"), "");
    return def;
}

// Builds a 30 x 30 mesh: 900 vertices, so 1800 floats in each array, as x and y (or s and t) are
// interleaved. The old arrays are freed first, so a repeated call does not leak.
bool zePreEffectReflector::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    m_nRows = MeshSize;
    m_nColumns = m_nRows;
    m_nVertices = m_nRows * m_nColumns;
    delete[] m_pVertices;
    delete[] m_pTexCoords;
    m_pVertices = new float[2 * m_nVertices]();
    m_pTexCoords = new float[2 * m_nVertices]();
    m_RefusedPoints = 0;
    m_RefusedLines = 0;
    return true;
}

// The pointers are nulled so that a later Draw returns early and the call from the destructor
// frees nothing twice.
bool zePreEffectReflector::Finish()
{
    delete[] m_pVertices;
    delete[] m_pTexCoords;
    m_pVertices = nullptr;
    m_pTexCoords = nullptr;
    return PreFinish();
}

void zePreEffectReflector::Calculate()
{
    const double angle = m_EffectState.tempo.m_Angle;

    // At most MaxFields records of each kind are read; the rest is refused
    // with one log line per new count.
    zeValue& dots = m_Config[zeRef(DOTS)].GetValue(-1);
    // The integer division drops an incomplete record at the end: 14 sub-values make 2 dots and
    // the last 2 are ignored, while a single value makes none.
    int points = dots.GetSubValueCount() / PointRecord;
    if (points > MaxFields)
    {
        if (points != m_RefusedPoints)
            ZEDebug2->Error(zeText0("zePreEffectReflector::Calculate > ") + IntToStr(points) +
                            " dots records, only the first " + IntToStr(MaxFields) +
                            " are used: " + GetConfigName());
        m_RefusedPoints = points;
        // Cut before the loop, so the index into m_Points stays below MaxFields.
        points = MaxFields;
    }
    m_nPoints = points;
    for (int i = 0; i < m_nPoints; i++)
    {
        zePointG& p = m_Points[i];
        const int b = PointRecord * i;
        p.m_Strength = Number(dots.GetSubValue(b), angle);
        p.m_Law = dots.GetSubValue(b + 1).Text();
        p.m_Factor = Number(dots.GetSubValue(b + 2), angle);
        p.m_X = MapX(Number(dots.GetSubValue(b + 3), angle));
        p.m_Y = MapY(Number(dots.GetSubValue(b + 4), angle));
        p.m_Label = dots.GetSubValue(b + 5).Text();
    }

    zeValue& lines = m_Config[zeRef(LINES)].GetValue(-1);
    int count = lines.GetSubValueCount() / LineRecord;
    if (count > MaxFields)
    {
        if (count != m_RefusedLines)
            ZEDebug2->Error(zeText0("zePreEffectReflector::Calculate > ") + IntToStr(count) +
                            " lines records, only the first " + IntToStr(MaxFields) +
                            " are used: " + GetConfigName());
        m_RefusedLines = count;
        count = MaxFields;
    }
    m_nLines = count;
    for (int j = 0; j < m_nLines; j++)
    {
        zeLineG& l = m_Lines[j];
        const int b = LineRecord * j;
        l.m_Strength = Number(lines.GetSubValue(b), angle);
        l.m_Law = lines.GetSubValue(b + 1).Text();
        l.m_Factor = Number(lines.GetSubValue(b + 2), angle);
        l.m_DirX = Number(lines.GetSubValue(b + 3), angle);
        l.m_DirY = Number(lines.GetSubValue(b + 4), angle);
        // Done once per frame, after both components are read and before any SetDXDY call, which
        // relies on a unit direction.
        l.Normalizar();
        l.m_X = MapX(Number(lines.GetSubValue(b + 5), angle));
        l.m_Y = MapY(Number(lines.GetSubValue(b + 6), angle));
        l.m_Label = lines.GetSubValue(b + 7).Text();
    }

    m_GeneralX = m_Config.Eval(zeRef(GENERALX));
    m_GeneralY = m_Config.Eval(zeRef(GENERALY));

    if (m_pTexCoords == nullptr)
        return;
    for (int v = 0; v < m_nVertices; v++)
    {
        // The general shift is added before the fields act, so it also changes how far each
        // coordinate lies from them.
        float s = static_cast<float>(m_pTexCoords[2 * v] + m_GeneralX);
        float t = static_cast<float>(m_pTexCoords[2 * v + 1] + m_GeneralY);
        for (int i = 0; i < m_nPoints; i++)
        {
            // Each field sees the coordinate as already moved by those before it, points first and
            // then lines, so the order of the records affects the result.
            m_Points[i].SetDXDY(s, t);
            s += m_Points[i].m_DX;
            t += m_Points[i].m_DY;
        }
        for (int j = 0; j < m_nLines; j++)
        {
            m_Lines[j].SetDXDY(s, t);
            s += m_Lines[j].m_DX;
            t += m_Lines[j].m_DY;
        }
        m_pTexCoords[2 * v] = s;
        m_pTexCoords[2 * v + 1] = t;
    }
}

void zePreEffectReflector::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);
    // Before a successful Init there is no mesh to draw.
    if (m_pVertices == nullptr || m_pTexCoords == nullptr)
        return;

    zeRenderManager* render = zeFrameRenderManager(*this);
    const float w = render != nullptr ? static_cast<float>(render->ScreenWidth()) : 0.0f;
    const float h = render != nullptr ? static_cast<float>(render->ScreenHeight()) : 0.0f;
    // Height over width, for example 0.75 at 800 x 600. Without a render manager or with a zero
    // size it falls back to 1, which avoids the division by zero.
    const float p = (w == 0.0f || h == 0.0f) ? 1.0f : h / w;

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -0.5 * p, 0.5 * p, -1.0, 1.0);

    SetColor(m_Config[zeRef(COLOR)].GetValue(-1), m_Config[zeRef(ALPHA)].GetValue(-1),
             m_EffectState);
    const float aberration = static_cast<float>(m_Config.Eval(zeRef(ABERRATION)));
    const int blending = m_Config[zeRef(BLENDING)].GetValue(-1).GetSubValue(0).Int();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetBlending(static_cast<zeBlendingModes>(blending));
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);

    // Rebuilt on each frame because Calculate has overwritten the coordinates. The aberration
    // scales positions only: with 1.02 the outer columns lie at x = -0.51 and 0.51, just past the
    // view, while s still runs from 0 to 1.
    for (int r = 0; r < m_nRows; r++)
        for (int c = 0; c < m_nColumns; c++)
        {
            const int v = 2 * (m_nColumns * r + c);
            m_pVertices[v] =
                (static_cast<float>(c) * (1.0f / static_cast<float>(m_nColumns - 1)) - 0.5f) *
                aberration;
            m_pVertices[v + 1] =
                (static_cast<float>(r) * p / static_cast<float>(m_nRows - 1) - 0.5f * p) *
                aberration;
            m_pTexCoords[v] = static_cast<float>(c) / static_cast<float>(m_nColumns - 1);
            m_pTexCoords[v + 1] = static_cast<float>(r) / static_cast<float>(m_nRows - 1);
        }

    glShadeModel(GL_SMOOTH);
    // Has to stand between the regular layout and the first mesh call.
    Calculate();

    // Shared by both passes, so the overlay lies exactly on the textured picture. It draws 29
    // strips of 60 vertices, and upper is 60 floats beyond lower, one row further.
    auto mesh = [this]()
    {
        for (int r = 0; r < m_nRows - 1; r++)
        {
            glBegin(GL_QUAD_STRIP);
            for (int c = 0; c < m_nColumns; c++)
            {
                const int lower = 2 * (m_nColumns * r + c);
                const int upper = lower + 2 * m_nColumns;
                glTexCoord2fv(&m_pTexCoords[lower]);
                glVertex2fv(&m_pVertices[lower]);
                glTexCoord2fv(&m_pTexCoords[upper]);
                glVertex2fv(&m_pVertices[upper]);
            }
            glEnd();
        }
    };

    const int polygonmode = m_Config.Int(zeRef(POLYGONMODE));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glEnable(GL_TEXTURE_2D);
    // Without a render manager, or with an id of 0 or less, texture 0 is bound.
    const int effects = render != nullptr ? render->RenderTexGLId(2) : 0;
    glBindTexture(GL_TEXTURE_2D, effects > 0 ? static_cast<GLuint>(effects) : 0u);
    mesh();

    // The second pass adds the wire lines or dots on top of the filled mesh; any other value
    // leaves the picture alone.
    if (polygonmode == 1 || polygonmode == 2)
    {
        if (polygonmode == 1)
        {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glLineWidth(0.5f);
        }
        else
        {
            glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
            glPointSize(2.0f);
        }
        glDisable(GL_TEXTURE_2D);
        mesh();
    }
    // Back to filled polygons, so that what is drawn next does not come out as lines or points.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

ZE_EFFECT_PLUGIN(PreEffect, zePreEffectReflectorFactory, zePreEffectReflector)
