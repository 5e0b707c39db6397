/*
 * Draws a texture through a grid of points and lets device codes move those points while it runs.
 * Each Draw first calls UpdateParameters, which rereads the configuration and rebuilds both point
 * arrays if the size differs from the one held, then renders the grid as quad strips. Interaction
 * passes action numbers to Perform, which changes the selection, the mode or the points. The
 * arrays are the working copy and the current value of "points" is the stored one, so code that
 * moves a point must also call SavePoint. Init has to bind the parameter names before anything
 * reads a parameter by its index.
 */
#include "zeWarpMesh.h"

#include <GL/glew.h>

#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "zeEffectFrame.h"

namespace
{

// Each entry is an index into s_Names and the index under which Init binds that name, so the two
// lists must change together. The placement helpers are handed only TRANSLATEX, ROTATEX and
// SCALEX, so keep the Y and Z entries directly behind each X.
enum Ref
{
    ALPHA = 0,
    COLOR,
    SYNCRO,
    PHASE,
    TEXTURE,
    WIDTH,
    HEIGHT,
    POINTS,
    TEXCOORD_X1,
    TEXCOORD_Y1,
    TEXCOORD_X2,
    TEXCOORD_Y2,
    TRANSLATEX,
    TRANSLATEY,
    TRANSLATEZ,
    ROTATEX,
    ROTATEY,
    ROTATEZ,
    SCALEX,
    SCALEY,
    SCALEZ,
    SHOWGRID,
    CLEAR,
    PRECISION,
    MODE,
    REF_COUNT
};

// The array is sized by REF_COUNT, so a name too many does not compile, but a name too few leaves
// a null pointer at the end that Init would pass on.
const char* const s_Names[REF_COUNT] = {
    "alpha",       "color",       "syncro",     "phase",       "texture",
    "width",       "height",      "points",     "texcoord_x1", "texcoord_y1",
    "texcoord_x2", "texcoord_y2", "translatex", "translatey",  "translatez",
    "rotatex",     "rotatey",     "rotatez",    "scalex",      "scaley",
    "scalez",      "showgrid",    "clear",      "precision",   "mode"};

// The grid used when the first size asked for is refused.
const int DefaultSize = 5;

} // namespace

// Width and height 0 stand for "no grid yet". No accepted size equals them, so the first
// UpdateParameters is bound to allocate.
zeWarpMesh::zeWarpMesh()
    : m_pPoints(nullptr), m_pTexCoords(nullptr), m_Width(0), m_Height(0), m_Precision(0.01),
      m_ShowGrid(1), m_Clear(1), m_SelectorI(0), m_SelectorJ(0), m_TexCoordX1(0.0),
      m_TexCoordY1(0.0), m_TexCoordX2(1.0), m_TexCoordY2(1.0), m_pTexture(nullptr), m_Mode(0),
      m_RefusedWidth(0), m_RefusedHeight(0)
{
    SetName("warpmesh");
}

// Finish leaves the two arrays alone, so they are freed here; deleting a null pointer is harmless
// if Init never ran.
zeWarpMesh::~zeWarpMesh()
{
    Finish();
    delete[] m_pPoints;
    delete[] m_pTexCoords;
}

// The base definition comes first and a null one is handed straight back, so the Add calls have an
// object to work on. The index given with each name has to be the Ref entry that Init binds to
// that name.
zeConfigDefinition* zeWarpMesh::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("texture", ZE_PARAM_TEXTURE, TEXTURE, zeValue("Default", "TXT"), "");
    def->Add("width", ZE_PARAM_NUM, WIDTH, zeValue("5", "INT"), "");
    def->Add("height", ZE_PARAM_NUM, HEIGHT, zeValue("5", "INT"), "");
    def->Add("points", ZE_PARAM_NUM, POINTS, zeValue("INVALID", ZE_VALUE_UNDEFINED), "");
    def->Add("texcoord_x1", ZE_PARAM_FUNCTION, TEXCOORD_X1, zeValue("0.0", "FUNCTION"), "");
    def->Add("texcoord_y1", ZE_PARAM_FUNCTION, TEXCOORD_Y1, zeValue("0.0", "FUNCTION"), "");
    def->Add("texcoord_x2", ZE_PARAM_FUNCTION, TEXCOORD_X2, zeValue("1.0", "FUNCTION"), "");
    def->Add("texcoord_y2", ZE_PARAM_FUNCTION, TEXCOORD_Y2, zeValue("1.0", "FUNCTION"), "");
    zeFrameAddPlacement(def, TRANSLATEX, ROTATEX, SCALEX);
    def->Add("showgrid", ZE_PARAM_NUM, SHOWGRID, zeValue("1.0", "NUM"), "");
    def->Add("clear", ZE_PARAM_NUM, CLEAR, zeValue("1", "NUM"), "");
    def->Add("precision", ZE_PARAM_NUM, PRECISION, zeValue("0.01", "FLOAT"), "");
    def->Add("mode", ZE_PARAM_NUM, MODE, zeValue("0", "NUM"), "");
    return def;
}

// Can be run again on the same object: the old arrays are freed and the size goes back to 0, which
// makes UpdateParameters load or build the grid anew even when the configured size is unchanged.
bool zeWarpMesh::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    m_Width = 0;
    m_Height = 0;
    m_pTexture = nullptr;
    delete[] m_pPoints;
    delete[] m_pTexCoords;
    m_pPoints = nullptr;
    m_pTexCoords = nullptr;
    m_RefusedWidth = 0;
    m_RefusedHeight = 0;
    // Needs the names bound above, because it reads by index, and the size zeroed, because it
    // returns early when the size matches the one held.
    UpdateParameters();
    m_SelectorI = 0;
    m_SelectorJ = 0;
    // The mode is read here and not in UpdateParameters, which runs on every Draw and would undo a
    // mode chosen with action 0 or 1.
    m_Mode = m_Config.Int(zeRef(MODE));
    return true;
}

bool zeWarpMesh::Finish()
{
    return PreFinish();
}

// Calls zeZelvanObject's version by name. The grid is not touched here, since parameters are
// reread in Draw.
void zeWarpMesh::Update(zeEventList* events)
{
    zeZelvanObject::Update(events);
}

zeParam& zeWarpMesh::PointsParam()
{
    return m_Config[zeRef(POINTS)];
}

// Leaves m_Width and m_Height to the caller, which must set them to the same w and h, as the other
// methods index the arrays with them. The caller also fills both arrays afterwards. The factors
// are widened before multiplying so that the product is not formed in int.
void zeWarpMesh::Allocate(int w, int h)
{
    delete[] m_pPoints;
    delete[] m_pTexCoords;
    m_pPoints = new zeVector2<float>[static_cast<size_t>(w) * static_cast<size_t>(h)];
    m_pTexCoords = new zeVector2<float>[static_cast<size_t>(w) * static_cast<size_t>(h)];
}

// Works in two stages. The plain settings are reread on every call; the grid is loaded or created
// only when the accepted size differs from the one held, so edits made between two frames survive.
void zeWarpMesh::UpdateParameters()
{
    const int oldWidth = m_Width;
    const int oldHeight = m_Height;
    int width = m_Config.Int(zeRef(WIDTH));
    int height = m_Config.Int(zeRef(HEIGHT));
    // Every edit moves points by the step and the lattice is built from the
    // texture coordinates, all written to the saved grid: a value that is
    // not a finite number is refused, the last finite one stays.
    auto where = [this](const char* name)
    {
        // The message prefix is wrapped in a function, so the text is put together only if it is
        // called and not on every frame.
        return [this, name]
        { return zeText0("zeWarpMesh ") + GetLabelName() + " > \"" + name + "\""; };
    };
    m_Precision = m_FinitePrecision.Take(m_Config.Double(zeRef(PRECISION)), where("precision"));
    m_ShowGrid = m_Config.Int(zeRef(SHOWGRID));
    m_Clear = m_Config.Int(zeRef(CLEAR));
    m_pTexture = zeFrameTexture(m_Config, zeRef(TEXTURE));

    const double angle = m_EffectState.tempo.m_Angle;
    // These four corners are used only by ResetPuntos. A change in them therefore shows in the
    // grid when the lattice is next laid out, not at once.
    m_TexCoordX1 = m_FiniteTexCoord[0].Take(zeFrameEvalAt(m_Config, zeRef(TEXCOORD_X1), angle),
                                            where("texcoord_x1"));
    // The texture's factor is applied outside Take, so the remembered finite value stays unscaled
    // and is not multiplied again on the next frame. With x2 at 1.0 and GetMaxCoordS at 0.75 the
    // lattice ends at s = 0.75.
    m_TexCoordX2 = m_FiniteTexCoord[1].Take(zeFrameEvalAt(m_Config, zeRef(TEXCOORD_X2), angle),
                                            where("texcoord_x2")) *
                   (m_pTexture != nullptr ? m_pTexture->GetMaxCoordS() : 1.0);
    m_TexCoordY1 = m_FiniteTexCoord[2].Take(zeFrameEvalAt(m_Config, zeRef(TEXCOORD_Y1), angle),
                                            where("texcoord_y1"));
    m_TexCoordY2 = m_FiniteTexCoord[3].Take(zeFrameEvalAt(m_Config, zeRef(TEXCOORD_Y2), angle),
                                            where("texcoord_y2")) *
                   (m_pTexture != nullptr ? m_pTexture->GetMaxCoordT() : 1.0);

    // A grid needs two points each way (the lattice divides by W - 1 and
    // H - 1) and is kept to a size the frame can draw.
    const bool fits =
        width >= 2 && height >= 2 && static_cast<long long>(width) * height <= MaxPoints;
    // The product is taken in long long, so huge sizes cannot overflow int and slip under the
    // limit. 32 x 32 and 2 x 512 both give 1024 and pass; 33 x 32 gives 1056 and is refused, as is
    // 1 x 100 for its width.
    if (!fits)
    {
        // This runs on every frame, so the refused size is remembered and the error comes out only
        // when a different size is refused.
        if (width != m_RefusedWidth || height != m_RefusedHeight)
            ZEDebug2->Error(zeText0("zeWarpMesh::UpdateParameters > grid of ") + IntToStr(width) +
                            " x " + IntToStr(height) + " points refused (at least 2 x 2, at most " +
                            IntToStr(MaxPoints) + " points): " + GetConfigName());
        m_RefusedWidth = width;
        m_RefusedHeight = height;
        // Both old sizes are 0 before the first grid, which selects 5 x 5; after that both belong
        // to an accepted grid, so the pair kept is a valid one.
        width = oldWidth > 0 ? oldWidth : DefaultSize;
        height = oldHeight > 0 ? oldHeight : DefaultSize;
    }
    // The usual way out on each frame. Past this point the arrays are replaced, so "points" is
    // read back only for a new size or after Init.
    if (width == oldWidth && height == oldHeight)
        return;

    // Set before the lattice is built, because ResetPuntos and SavePoint take their loops and
    // indices from these members.
    m_Width = width;
    m_Height = height;
    const int count = width * height;
    zeParam& points = PointsParam();

    // The stored grid: the current value when it fits the size, else the
    // last value of the parameter that does (a grid saved after a new set of
    // points was appended is found again when the file is read back).
    int stored = -1;
    // A grid fits when it holds four numbers per point: 5 x 5 needs 100 sub-values, 3 x 2 needs
    // 24. When the current value does not fit, the others are tried from the newest back to the
    // first.
    if (points.GetValue(-1).GetSubValueCount() == 4 * count)
        stored = points.GetIndexValue();
    else
        for (int v = points.GetValuesCount() - 1; v >= 0 && stored < 0; v--)
            if (points.GetValue(v).GetSubValueCount() == 4 * count)
                stored = v;

    Allocate(width, height);
    if (stored >= 0)
    {
        ZEDebug2->Log(zeText0("zeWarpMesh::UpdateParameters ") +
                      " loading points from config file: " + IntToStr(count));
        // The value found becomes the current one before it is read through GetValue(-1). Later
        // edits then go to this same value, since SavePoint writes to the current one.
        points.SetIndexValue(stored);
        zeValue& value = points.GetValue(-1);
        for (int k = 0; k < count; k++)
        {
            // The order x, y, s, t must agree with SavePoint and with the new-grid branch below.
            m_pPoints[k] = zeVector2<float>(value.GetSubValue(4 * k).Float(),
                                            value.GetSubValue(4 * k + 1).Float());
            m_pTexCoords[k] = zeVector2<float>(value.GetSubValue(4 * k + 2).Float(),
                                               value.GetSubValue(4 * k + 3).Float());
        }
    }
    else
    {
        ZEDebug2->Log(zeText0("zeWarpMesh::UpdateParameters ") + " craeting new set of points" +
                      IntToStr(count));
        // The lattice, stored as a new value that becomes the current one;
        // a previous value is left as it was.
        zeValue value;
        points.AddValue(value);
        // Must come before ResetPuntos. SavePoint writes to the current value, so with an older
        // one still selected the new lattice could overwrite that grid.
        points.SetIndexValue(points.GetValuesCount() - 1);
        ResetPuntos();
        // Built at its full length at once, then stored.
        zeValueBases numbers(4 * count);
        for (int k = 0; k < count; k++)
        {
            const float xyst[4] = {m_pPoints[k].X(), m_pPoints[k].Y(), m_pTexCoords[k].X(),
                                   m_pTexCoords[k].Y()};
            for (int n = 0; n < 4; n++)
            {
                // Point k fills slots 4k to 4k + 3, so the last point of a 5 x 5 grid, k = 24,
                // takes 96 to 99. Each slot gets its type along with its number.
                zeValueBase& sub = numbers.GetRef(4 * k + n);
                sub.SetType(ZE_VALUE_FLOAT);
                sub.SetFloat(xyst[n]);
            }
        }
        points.GetValue(-1).GetSubValues() = numbers;
    }

    // The selection stays where it was unless the grid has shrunk past it.
    if (m_SelectorI > m_Width - 1)
        m_SelectorI = m_Width - 1;
    if (m_SelectorJ > m_Height - 1)
        m_SelectorJ = m_Height - 1;
}

// Spreads the points evenly from edge to edge. Five columns give dx = 0.25 and x = -0.5, -0.25, 0,
// 0.25, 0.5; with a proportion of 0.75, five rows give dy = 0.1875 and y from -0.375 to 0.375. The
// size check keeps the divisions by W - 1 and H - 1 away from zero.
void zeWarpMesh::ResetPuntos()
{
    if (m_pPoints == nullptr || m_Width < 2 || m_Height < 2)
        return;
    zeRenderManager* render = zeFrameRenderManager(*this);
    const float r = render != nullptr ? render->ScreenProportion() : 1.0f;
    const float dS = static_cast<float>(m_TexCoordX2 - m_TexCoordX1) / (m_Width - 1);
    const float dT = static_cast<float>(m_TexCoordY2 - m_TexCoordY1) / (m_Height - 1);
    const float dx = 1.0f / (m_Width - 1);
    const float dy = r / (m_Height - 1);
    // Decided once for the whole grid. A reset by action 12 finds a filled value and updates it
    // point by point; for a new grid UpdateParameters stores the numbers itself afterwards.
    const bool save = PointsParam().GetValue(-1).GetSubValueCount() > 0;
    for (int j = 0; j < m_Height; j++)
        for (int i = 0; i < m_Width; i++)
        {
            const int k = j * m_Width + i;
            m_pPoints[k] = zeVector2<float>(i * dx - 0.5f, j * dy - r / 2.0f);
            m_pTexCoords[k] = zeVector2<float>(static_cast<float>(m_TexCoordX1) + i * dS,
                                               static_cast<float>(m_TexCoordY1) + j * dT);
            if (save)
                SavePoint(i, j);
        }
}

// Changes the parameter in memory; the file is written only by action 11. A point outside the grid
// is ignored, and so is one whose four numbers would not all fit: point 24 needs at least 100
// sub-values.
void zeWarpMesh::SavePoint(int i, int j)
{
    if (!Inside(i, j) || m_pPoints == nullptr)
        return;
    const int k = j * m_Width + i;
    zeValue& value = PointsParam().GetValue(-1);
    if (value.GetSubValueCount() < 4 * k + 4)
        return;
    value.GetSubValue(4 * k).SetFloat(m_pPoints[k].X());
    value.GetSubValue(4 * k + 1).SetFloat(m_pPoints[k].Y());
    value.GetSubValue(4 * k + 2).SetFloat(m_pTexCoords[k].X());
    value.GetSubValue(4 * k + 3).SetFloat(m_pTexCoords[k].Y());
}

// Moves only x along a row, or only y along a column, so the line of points is stretched without
// being shifted. For x = 0.0, 0.1, 0.5 the mean is 0.2, and a factor of 1.5 gives -0.1, 0.05,
// 0.65, whose mean is still 0.2.
void zeWarpMesh::EscalarPuntos(bool horizontal, float factor)
{
    if (m_pPoints == nullptr || !Inside(m_SelectorI, m_SelectorJ))
        return;
    if (horizontal)
    {
        float sum = 0.0f;
        for (int i = 0; i < m_Width; i++)
            sum += m_pPoints[m_SelectorJ * m_Width + i].X();
        // The mean is fixed before any point moves; taking it while points change would make the
        // result depend on their order.
        const float mean = sum / m_Width;
        for (int i = 0; i < m_Width; i++)
        {
            float& x = m_pPoints[m_SelectorJ * m_Width + i].X();
            x = mean + factor * (x - mean);
            SavePoint(i, m_SelectorJ);
        }
    }
    else
    {
        float sum = 0.0f;
        for (int j = 0; j < m_Height; j++)
            sum += m_pPoints[j * m_Width + m_SelectorI].Y();
        const float mean = sum / m_Height;
        for (int j = 0; j < m_Height; j++)
        {
            // Points of one column lie m_Width elements apart, where those of a row are adjacent.
            float& y = m_pPoints[j * m_Width + m_SelectorI].Y();
            y = mean + factor * (y - mean);
            SavePoint(m_SelectorI, j);
        }
    }
}

// The index k is taken from the selection on entry. That holds because an action either moves the
// selection or edits points, never both.
void zeWarpMesh::Perform(int action)
{
    const bool have = m_pPoints != nullptr && Inside(m_SelectorI, m_SelectorJ);
    const int k = have ? m_SelectorJ * m_Width + m_SelectorI : 0;
    // Moves the selected point by (dx, dy) steps in mode 0, scales its row
    // (horizontal) or column by 1 + sign * step in mode 1.
    auto edit = [&](int dx, int dy, bool horizontal, int sign)
    {
        if (!have)
            return;
        // Mode 0 uses dx and dy and ignores the other two arguments; mode 1 does the reverse. In
        // any other mode the edit does nothing.
        if (m_Mode == 0)
        {
            zeVector2<float>& p = m_pPoints[k];
            p.X() = static_cast<float>(p.X() + dx * m_Precision);
            p.Y() = static_cast<float>(p.Y() + dy * m_Precision);
            SavePoint(m_SelectorI, m_SelectorJ);
        }
        else if (m_Mode == 1)
            EscalarPuntos(horizontal, static_cast<float>(1.0 + sign * m_Precision));
    };
    // Read when called, after the edit, so the message shows the new coordinate, or 0 when there
    // is no grid.
    auto x = [&]() { return have ? m_pPoints[k].X() : 0.0f; };
    auto y = [&]() { return have ? m_pPoints[k].Y() : 0.0f; };

    switch (action)
    {
        case 0:
            m_Mode = 0;
            ZEDebug2->Push("WARPMESH MODO 1");
            break;
        case 1:
            m_Mode = 1;
            ZEDebug2->Push("WARPMESH MODO 2");
            break;
        // Only the message is pushed; the mode in force stays.
        case 2:
            ZEDebug2->Push("WARPMESH MODO 3");
            break;
        case 3:
            // The selection stops at the edges of the grid and does not wrap round; the message is
            // pushed either way.
            if (m_SelectorI > 0)
                m_SelectorI--;
            ZEDebug2->Push(zeText0("Selector Izquierda I: ") + IntToStr(m_SelectorI));
            break;
        case 4:
            if (m_SelectorI < m_Width - 1)
                m_SelectorI++;
            ZEDebug2->Push(zeText0("Selector Derecha I: ") + IntToStr(m_SelectorI));
            break;
        case 5:
            if (m_SelectorJ < m_Height - 1)
                m_SelectorJ++;
            ZEDebug2->Push(zeText0("Selector Arriba J: ") + IntToStr(m_SelectorJ));
            break;
        case 6:
            if (m_SelectorJ > 0)
                m_SelectorJ--;
            ZEDebug2->Push(zeText0("Selector Abajo J: ") + IntToStr(m_SelectorJ));
            break;
        case 7:
            edit(-1, 0, true, -1);
            ZEDebug2->Push(zeText0("Cursor Izquierda: ") + FloatToStr(x()));
            break;
        case 8:
            edit(1, 0, true, 1);
            ZEDebug2->Push(zeText0("Cursor Derecha: ") + FloatToStr(x()));
            break;
        case 9:
            // In mode 1 up shrinks the column and down widens it, so the sign is the opposite of
            // dy. With a precision of 0.01 the point moves by +0.01 in mode 0, while the column is
            // scaled by 0.99 in mode 1.
            edit(0, 1, false, -1);
            ZEDebug2->Push(zeText0("Cursor Arriba: ") + FloatToStr(y()));
            break;
        case 10:
            edit(0, -1, false, 1);
            ZEDebug2->Push(zeText0("Cursor Abajo: ") + FloatToStr(y()));
            break;
        case 11:
            // A result of 0 counts as success. Nothing has to be copied first, because each edit
            // has already gone into "points".
            if (m_Config.SaveConfig(zeText0()) == 0)
                ZEDebug2->Push("Guardose exitosamente la configuracion");
            else
                ZEDebug2->Error("Hubo un problema al cargar el salvar el config");
            break;
        case 12:
            // Overwrites the stored points in place, using the texture corners from the latest
            // UpdateParameters; the file keeps the old grid until action 11.
            ResetPuntos();
            ZEDebug2->Push("Reset Puntos: ");
            break;
        default:
            break;
    }
}

// The helper calls back with an action number, and the callback's second argument is not used.
void zeWarpMesh::Interaction(zeIODeviceManager* devices)
{
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_READ,
                           [this](int action, int) { Perform(action); });
}

void zeWarpMesh::Draw(zeTempo* tempo, zeEffectState* parent)
{
    zeRenderManager* render = zeFrameRenderManager(*this);
    const double r = render != nullptr ? render->ScreenProportion() : 1.0;

    // Comes before any drawing, so that the arrays and the sizes used in the loops below belong to
    // the same grid.
    UpdateParameters();
    PreDraw(tempo, parent);

    if (m_Clear != 0)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is one unit wide and r high, the same range ResetPuntos covers, so an unedited
    // lattice fills it exactly when the placement changes nothing.
    glOrtho(-0.5, 0.5, -0.5 * r, 0.5 * r, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    // Paired with the glPopMatrix at the end. The placement and the scaling of the border both act
    // on this copy, so a return added in between would leave the stack one level too deep.
    glPushMatrix();
    glLoadIdentity();

    // Moves the whole picture, grid marks included, through the matrix; the stored points keep
    // their own coordinates.
    zeFramePlace(m_Config, m_EffectState.tempo.m_Angle, TRANSLATEX, ROTATEX, SCALEX);

    SetColor(m_Config[zeRef(COLOR)].GetValue(-1), m_Config[zeRef(ALPHA)].GetValue(-1),
             m_EffectState);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_Config.GetGLId(zeRef(TEXTURE), &m_EffectState.tempo));

    if (m_pPoints != nullptr && m_pTexCoords != nullptr)
    {
        // One strip for each pair of neighbouring rows. A 5 x 5 grid gives 4 strips of 10
        // vertices, 16 quads in all.
        for (int j = 0; j < m_Height - 1; j++)
        {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i < m_Width; i++)
            {
                const int lower = j * m_Width + i;
                // Adding m_Width gives the same column one row up; the outer loop stops at H - 2,
                // so this stays inside the arrays.
                const int upper = lower + m_Width;
                glTexCoord2f(m_pTexCoords[lower].X(), m_pTexCoords[lower].Y());
                glVertex2f(m_pPoints[lower].X(), m_pPoints[lower].Y());
                glTexCoord2f(m_pTexCoords[upper].X(), m_pTexCoords[upper].Y());
                glVertex2f(m_pPoints[upper].X(), m_pPoints[upper].Y());
            }
            glEnd();
        }
    }

    // The marks are drawn after the picture and untextured, so they lie on top in their plain
    // colours. Line mode makes the squares and the border show as outlines.
    if (m_ShowGrid > 0)
    {
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        auto square = [](float x, float y, float half)
        {
            glBegin(GL_QUADS);
            glVertex2f(x - half, y + half);
            glVertex2f(x + half, y + half);
            glVertex2f(x + half, y - half);
            glVertex2f(x - half, y - half);
            glEnd();
        };
        if (m_pPoints != nullptr)
            for (int j = 0; j < m_Height; j++)
                for (int i = 0; i < m_Width; i++)
                {
                    const zeVector2<float>& p = m_pPoints[j * m_Width + i];
                    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
                    square(p.X(), p.Y(), 0.002f);
                    // The selected point gets a second, yellow square of side 0.02 around its
                    // green one of side 0.004.
                    if (i == m_SelectorI && j == m_SelectorJ)
                    {
                        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
                        square(p.X(), p.Y(), 0.01f);
                    }
                }
        glEnable(GL_TEXTURE_2D);

        const float q = static_cast<float>(r / 4.0);
        const float half = static_cast<float>(r / 2.0);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_TEXTURE_2D);
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        glVertex3f(-0.25f, q, 0.0f);
        glVertex3f(0.25f, -q, 0.0f);
        glVertex3f(q, q, 0.0f);
        glVertex3f(-q, -q, 0.0f);
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        auto border = [half]()
        {
            glBegin(GL_QUADS);
            glVertex3f(-0.5f, half, 0.0f);
            glVertex3f(0.5f, half, 0.0f);
            glVertex3f(0.5f, -half, 0.0f);
            glVertex3f(-0.5f, -half, 0.0f);
            glEnd();
        };
        border();
        // Scales the matrix, so the second outline lies at x = -0.6 and 0.6, outside the view
        // unless the placement shrinks or shifts it. The zero for z does no harm to vertices that
        // all lie at z = 0.
        glScalef(1.2f, 1.2f, 0.0f);
        border();
    }

    glLineWidth(1.0f);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

ZE_EFFECT_PLUGIN(PostEffect, zeWarpMeshFactory, zeWarpMesh)
