// The branchswarm drawing: the frame (projection, camera, transform,
// blending, colour, overlay), the immediate-mode drawer with its lighting and
// the render-shader drawer.
#include "zeEffectBranchSwarm.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "config/zeConfig.h"
#include "math/zeMath.h"
#include "render/zeGLManager.h"
#include "render/zeGLMatrix.h"
#include "render/zeGuiManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Values of m_iGeometryMode as DrawBranchSwarm reads them; another value draws no cells there. The
// shader drawer does not look at them and sends points.
enum
{
    MODE_POINT = 0,
    MODE_LINE_STRIP = 1,
    MODE_TRIANGLE_STRIP = 2,
    MODE_QUADS = 3
};
// The two emitter shapes whose surface closes on itself: for them the triangle strips join the
// last row to row 0.
const int EMITTER_SPHERE = 1;
const int EMITTER_TUBE = 2;

} // namespace

// ---------------------------------------------------------------- frame

void zeEffectBranchSwarm::Draw(zeTempo* tempo, zeEffectState* state)
{
    zeResourceManager* resources = Resources();
    zeRenderManager* render = resources != nullptr ? resources->GetRenderMan() : nullptr;
    // Without a render manager the sizes of the previous frame stay in use.
    if (render != nullptr)
    {
        m_iScreenWidth = render->ScreenWidth();
        m_iScreenHeight = render->ScreenHeight();
    }
    PreDraw(tempo, state);
    UpdateParameters();
    // The width is raised to at least 1 because the orthographic half-height divides by it.
    const int w = m_iScreenWidth > 0 ? m_iScreenWidth : 1;
    const int h = m_iScreenHeight;

    // Draw saves the two matrices it changes and restores them before the
    // overlay: nothing it pops was pushed by anyone else.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_bOrtho)
    {
        // The orthographic view is one unit wide and as high as the screen's proportions ask: 1920
        // by 1080 gives half = 0.28125, so y runs from -0.28125 to 0.28125.
        const double half = h * 0.5 / w;
        glOrtho(-0.5, 0.5, -half, half, -1, 1);
    }
    else if (m_pGLMan != nullptr)
        m_pGLMan->SetDefaultPerspectiveView(w, h);
    // Selected again in case the perspective helper left another matrix current: the camera has to
    // be multiplied onto the projection, and the modelview is left for the swarm's own transform.
    glMatrixMode(GL_PROJECTION);
    const zeBranchSwarmPhysics& ph = m_Physics;
    if (!m_bOrtho && m_EffectState.stereoside == 0)
        gluLookAt(ph.m_EyeVector.X(), ph.m_EyeVector.Y(), ph.m_EyeVector.Z(), ph.m_ViewVector.X(),
                  ph.m_ViewVector.Y(), ph.m_ViewVector.Z(), ph.m_UpViewVector.X(),
                  ph.m_UpViewVector.Y(), ph.m_UpViewVector.Z());

    zeTempo* clock = &m_EffectState.tempo;
    // In other texture modes m_iTextureGLId keeps its earlier value, and that is what gets bound
    // below.
    if (m_iTextureMode == 0 || m_iTextureMode == 1)
        m_iTextureGLId = static_cast<int>(m_Config.GetGLId(Ref(BS_TEXTURE), clock));
    m_Config.GetGLId(Ref(BS_TEXTURE_MEDIUM), clock);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    // Kept in members because the drawers need them again: DrawBranchSwarm subtracts the
    // translation to form its normals, and DrawBranchSwarmVBO builds its own matrix from all nine.
    m_fTranslateX = static_cast<float>(m_Config.Eval(Ref(BS_TRANSLATEX)));
    m_fTranslateY = static_cast<float>(m_Config.Eval(Ref(BS_TRANSLATEY)));
    m_fTranslateZ = static_cast<float>(m_Config.Eval(Ref(BS_TRANSLATEZ)));
    m_fRotateZ = static_cast<float>(m_Config.Eval(Ref(BS_ROTATEZ)));
    m_fRotateY = static_cast<float>(m_Config.Eval(Ref(BS_ROTATEY)));
    m_fRotateX = static_cast<float>(m_Config.Eval(Ref(BS_ROTATEX)));
    m_fScaleX = static_cast<float>(m_Config.Eval(Ref(BS_SCALEX)));
    m_fScaleY = static_cast<float>(m_Config.Eval(Ref(BS_SCALEY)));
    m_fScaleZ = static_cast<float>(m_Config.Eval(Ref(BS_SCALEZ)));
    // A vertex is scaled first, then turned about z, y and x, and moved last, since GL applies the
    // latest call first.
    glTranslatef(m_fTranslateX, m_fTranslateY, m_fTranslateZ);
    glRotatef(m_fRotateX, 1, 0, 0);
    glRotatef(m_fRotateY, 0, 1, 0);
    glRotatef(m_fRotateZ, 0, 0, 1);
    glScalef(m_fScaleX, m_fScaleY, m_fScaleZ);

    SetBlending(static_cast<zeBlendingModes>(m_Config.Int(Ref(BS_BLENDING))));
    SetColor(m_Config[Ref(BS_COLOR)], m_Config[Ref(BS_ALPHA)], m_EffectState);
    // The evaluated colour is kept for both drawers and for DrawTexture's tint, so it has to be
    // set before they run.
    m_EffectColor = m_Config.EvalColor(Ref(BS_COLOR));
    m_dAlpha = m_Config.Eval(Ref(BS_ALPHA));
    // A negative id stands for no texture; binding name 0 unbinds, where a plain cast would give a
    // huge name.
    glBindTexture(GL_TEXTURE_2D,
                  m_iTextureGLId < 0 ? 0u : static_cast<unsigned int>(m_iTextureGLId));

    // The shader drawer needs both settings; if either fails, the immediate-mode drawer takes
    // over.
    if (m_bUseVBO && m_iGeometryShaderOff == 0)
        DrawBranchSwarmVBO(tempo, state);
    else
        DrawBranchSwarm(tempo, state);

    // Runs before the two matrices are popped. The function is looked up before it is selected, so
    // a script without DrawDebug is simply passed over.
    if (IsInitialized() && ScriptHasFunction("DrawDebug") && SelectScriptFunction("DrawDebug"))
        RunSelectedFunction(0);

    // Each stack gives back the one matrix pushed at the top, so whatever is called in between has
    // to leave both stacks at the depth it found them.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    if (m_Config.Int(Ref(BS_GUIDES)) > 0)
    {
        zeGUIManager* gui = resources != nullptr ? resources->GetGuiMan() : nullptr;
        if (gui != nullptr)
        {
            zeTextArray lines;
            lines.Add("CellCode");
            gui->DisplayInfoWindow(0, 0, 200, 100, lines);
        }
        // Positions are thumbnail centres and the size is 0.1 each way: the one at (-0.45, 0.2)
        // covers x from -0.5 to -0.4 and y from 0.15 to 0.25. Textures that do not exist are left
        // out without moving the others.
        const struct
        {
            zeTexture* texture;
            float x, y;
        } thumbs[] = {
            {m_pCellCodeTextureCurrent, -0.45f, 0.2f},
            {m_pCellMemoryTextureCurrent, -0.45f, 0.1f},
            {m_pStateTextureCurrent, -0.45f, -0.1f},
            {m_pColorTextureCurrent, -0.45f, -0.2f},
            {m_pOrientationTextureCurrent, -0.35f, 0.2f},
            {m_pScaleTextureCurrent, -0.35f, 0.1f},
            {m_pVelocityTextureCurrent, -0.35f, -0.1f},
            {m_pPositionTextureCurrent, -0.35f, -0.2f},
            {m_pNormalTextureCurrent, 0.35f, 0.2f},
            {m_pMediumTexture, 0.35f, 0.1f},
            {m_pAltitudeTexture, 0.35f, -0.1f},
            {m_pVariabilityTexture, 0.35f, -0.2f},
        };
        for (const auto& t : thumbs)
            if (t.texture != nullptr)
                DrawTexture(t.texture, t.x, t.y, 0.0f, 0.1f, 0.1f);
    }
    EndDraw();
}

// Draws one texture as a flat rectangle centred on (x, y), in an orthographic view of its own;
// both matrices are saved and restored around it, so the caller's view survives. Without a GL
// manager the rectangle is placed in the projection already current.
void zeEffectBranchSwarm::DrawTexture(zeTexture* texture, float x, float y, float z, float width,
                                      float height)
{
    if (texture == nullptr)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (m_pGLMan != nullptr)
        m_pGLMan->SetDefaultOrthographicView(m_iScreenWidth, m_iScreenHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->GetGLId());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The tint follows the effect's colour, but alpha is fixed at 1 so that a faded effect still
    // shows readable thumbnails.
    glColor4f(static_cast<float>(m_EffectColor.X()), static_cast<float>(m_EffectColor.Y()),
              static_cast<float>(m_EffectColor.Z()), 1.0f);
    glTranslatef(x, y, z);
    glScalef(width, height, 1);
    glBegin(GL_QUADS);
    // The texture's t axis runs against y: the bottom corners take t = 1, which puts the first row
    // of texels at the top.
    glTexCoord2f(0, 1);
    glVertex2f(-0.5f, -0.5f);
    glTexCoord2f(1, 1);
    glVertex2f(0.5f, -0.5f);
    glTexCoord2f(1, 0);
    glVertex2f(0.5f, 0.5f);
    glTexCoord2f(0, 0);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------- immediate mode

void zeEffectBranchSwarm::setUpLighting()
{
    const zeBranchSwarmPhysics& ph = m_Physics;
    glShadeModel(GL_SMOOTH);
    // Lighting state outlives a frame in GL, so the unlit case has to switch it off explicitly.
    // Culling goes off as well, which leaves both sides of the strips visible.
    if (ph.m_LightMode <= 0)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    // The normals passed in are not unit vectors and the swarm's scale changes them further;
    // without this the brightness would vary with their length.
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glFrontFace(GL_CCW);
    const GLfloat ambient[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    // The fourth component 0 makes this a directional light: the vector tells where the light
    // comes from, not a place.
    const GLfloat position[] = {ph.m_LightVector.X(), ph.m_LightVector.Y(), ph.m_LightVector.Z(),
                                0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // GL transforms this vector by the modelview matrix current at the call. Draw has loaded the
    // swarm's transform by then, so the light turns with the swarm.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.5f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.5f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.2f);
    // Mode 2 narrows the light to a cone. The cutoff is measured from the axis, so 45 gives a cone
    // 90 degrees across.
    if (ph.m_LightMode == 2)
    {
        const GLfloat direction[] = {-1, -1, -1};
        glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45.0f);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2.0f);
    }
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    // Lets the glColor4f of each cell drive the material; without it the lit cells would keep the
    // white set above and lose their colours.
    glEnable(GL_COLOR_MATERIAL);
}

// Chooses the folder image for cell (i, j). The green value gives a first index, the cell's memory
// replaces it when it holds a usable number, and the result is then forced into the loaded range.
// It returns -1 when no image is loaded, which the caller turns into no texture.
int zeEffectBranchSwarm::FolderFrameIndex(float green, int i, int j)
{
    // Green 0 to 1 is spread over the images and rounded down: with 10 images, 0.5 gives 4.5 and
    // so image 4.
    int index = static_cast<int>((m_ImagesProcessed - 1) * green);
    if (m_pCellMemoryArray != nullptr)
    {
        const size_t M = static_cast<size_t>(m_iArrayMemory);
        // Each cell owns a block of M by M texels in an image m_iArrayHeight * M texels wide, and
        // this is the first float of its first texel. With M = 2 and height 4, cell (1, 1) starts
        // at 4 * (2 + 16) = 72.
        const size_t at =
            4 * (static_cast<size_t>(i) * M +
                 static_cast<size_t>(j) * M * static_cast<size_t>(m_iArrayHeight) * M);
        if (at < m_CellMemoryFloats)
        {
            const float v = m_pCellMemoryArray[at];
            // Tested as a float before the cast, because converting an out-of-range float to int
            // is undefined. A NaN fails the test and leaves the green index in place; -0.5
            // truncates to zero and picks image 0.
            if (v < m_ImagesProcessed && std::trunc(v) >= 0)
                index = static_cast<int>(v);
        }
    }
    // An index outside the folder's images takes the nearest one that is
    // loaded; the first such frame is logged.
    const int last = m_ImagesProcessed - 1;
    if (index >= 0 && index <= last)
        return index;
    if (!m_bFolderIndexLogged)
    {
        m_bFolderIndexLogged = true;
        zeLogWarning("zeBS::DrawBranchSwarm > folder image " + IntToStr(index) + " outside 0 ... " +
                     IntToStr(last) + ", clamped");
    }
    // With 10 images, -3 becomes 0 and 12 becomes 9.
    return last < 0 ? -1 : (index < 0 ? 0 : last);
}

// Draws the cells one at a time from the CPU arrays, which hold four floats per cell. It relies on
// Draw having set the matrices, the blending, the effect colour and the bound texture. Position,
// state, colour and orientation arrays are required; the scale array is optional.
void zeEffectBranchSwarm::DrawBranchSwarm(zeTempo*, zeEffectState*)
{
    glPointSize(4);
    const float sx = static_cast<float>(m_Config.Eval(Ref(BS_SCALEX_PARTICLE)));
    const float sy = static_cast<float>(m_Config.Eval(Ref(BS_SCALEY_PARTICLE)));
    const int W = m_iArrayWidth;
    const int H = m_iArrayHeight;
    // Half the width of a quad at scale 1, which is drawn from -hx to hx: size 10 and W = 4 give
    // 2, so 4 units across. The added 1 keeps the divisor above zero for an empty grid.
    const float hx = m_Physics.m_SizeVector.X() / static_cast<float>(std::abs(W) + 1);
    const float hy = m_Physics.m_SizeVector.Y() / static_cast<float>(std::abs(H) + 1);
    setUpLighting();
    // Has to follow setUpLighting, which turns the depth test on in each case. Strips keep it,
    // while quads are blended in drawing order whatever their depth.
    if (m_iGeometryMode == MODE_TRIANGLE_STRIP || m_iGeometryMode == MODE_QUADS)
    {
        if (m_iGeometryMode == MODE_TRIANGLE_STRIP)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
    }
    if (posArray == nullptr || stateArray == nullptr || colorArray == nullptr ||
        orientationArray == nullptr)
    {
        zeLogError("zeBS::DrawBranchSwarm > posArray, stateArray, colorArray and "
                   "orientationArray are required");
        // The normal exit leaves texturing enabled too, so both ways out agree.
        glEnable(GL_TEXTURE_2D);
        return;
    }
    const bool closed =
        m_Physics.m_EmitterType == EMITTER_SPHERE || m_Physics.m_EmitterType == EMITTER_TUBE;
    const auto at = [&](int k)
    { return zeVector3<float>(posArray[4 * k], posArray[4 * k + 1], posArray[4 * k + 2]); };
    const float stateAlpha = m_EffectState.alpha;
    for (int i = 0; i < H; i++)
    {
        for (int j = 0; j < W; j++)
        {
            // The index i runs fastest, so the next cell along i is k + 1 and the next along j is
            // k + H. With H = 4, cell (1, 2) is 9 and its neighbours are 10 and 13.
            const int k = i + j * H;
            // The fourth position value decides whether the cell is drawn. Written as a negated
            // test so that a NaN is skipped along with zero and negative values.
            if (!(posArray[4 * k + 3] > 0))
                continue;
            const zeVector3<float> p = at(k);
            // The neighbours start as copies of the cell and are replaced where they exist; the
            // bounds tests keep the reads inside the arrays at the last column and row.
            zeVector3<float> p1 = p, p2 = p, p3 = p;
            if (j < W - 1)
            {
                p1 = at(k + H);
                if (i < H - 1)
                {
                    p2 = at(k + 1);
                    p3 = at(k + 1 + H);
                }
                else if (m_iGeometryMode == MODE_TRIANGLE_STRIP && closed)
                {
                    // The last row wraps to row 0 of the same two columns: with H = 4 and j = 2,
                    // cell 11 is joined to cells 8 and 12.
                    p2 = at(j * H);
                    p3 = at(j * H + H);
                }
            }
            const float r = static_cast<float>(m_EffectColor.X() * colorArray[4 * k]);
            const float g = static_cast<float>(m_EffectColor.Y() * colorArray[4 * k + 1]);
            const float b = static_cast<float>(m_EffectColor.Z() * colorArray[4 * k + 2]);
            // Four factors multiply: the state's alpha, the effect colour's fourth value, the
            // cell's alpha and the alpha parameter. If one of them is 0 the cell is invisible.
            const float a = static_cast<float>(
                stateAlpha * static_cast<float>(m_EffectColor.W() * colorArray[4 * k + 3]) *
                m_dAlpha);
            glColor4f(r, g, b, a);
            // Quad mode moves and turns the modelview matrix for its cell; the push and pop keep
            // that from adding up over the cells.
            glPushMatrix();
            const float px = scaleArray != nullptr ? scaleArray[4 * k] * sx : sx;
            const float py = scaleArray != nullptr ? scaleArray[4 * k + 1] * sy : sy;
            if (m_pTextureBuffer != nullptr)
            {
                // Takes g, the green already multiplied by the effect's colour, so that colour
                // also shifts the image. With 11 images, cell green 0.5 alone would give 5, but an
                // effect green of 0.5 makes g 0.25 and picks 2.
                const int frame = FolderFrameIndex(g, i, j);
                const int name =
                    frame >= 0 ? m_pTextureBuffer->GetFrame(static_cast<unsigned int>(frame)) : -1;
                glBindTexture(GL_TEXTURE_2D, name < 0 ? 0u : static_cast<unsigned int>(name));
            }
            // The normal is the vertex minus the effect's translation, at whatever length that
            // has; GL_NORMALIZE, which setUpLighting enables for the lit modes, brings it to unit
            // length.
            const auto vertex = [&](float s, float t, const zeVector3<float>& v)
            {
                glTexCoord2f(s, t);
                glNormal3f(v.X() - m_fTranslateX, v.Y() - m_fTranslateY, v.Z() - m_fTranslateZ);
                glVertex3f(v.X(), v.Y(), v.Z());
            };
            switch (m_iGeometryMode)
            {
                case MODE_POINT:
                    // Points and lines are drawn untextured, so an image bound above does not tint
                    // them.
                    glBindTexture(GL_TEXTURE_2D, 0);
                    // The size has to be set before glBegin, as GL refuses such changes inside a
                    // primitive. A scale of 1.5 gives a point 3 pixels wide.
                    glPointSize(2 * px);
                    glBegin(GL_POINTS);
                    glTexCoord2f(0, 0);
                    glVertex3f(p.X(), p.Y(), p.Z());
                    glEnd();
                    break;
                case MODE_LINE_STRIP:
                    // The last column has no next cell, so W columns give at most W - 1 segments
                    // per row.
                    if (j < W - 1)
                    {
                        glBindTexture(GL_TEXTURE_2D, 0);
                        glLineWidth(2 * px);
                        glBegin(GL_LINES);
                        glTexCoord2f(0, 0);
                        glVertex3f(p.X(), p.Y(), p.Z());
                        glTexCoord2f(0, 1);
                        glVertex3f(p1.X(), p1.Y(), p1.Z());
                        glEnd();
                    }
                    break;
                case MODE_TRIANGLE_STRIP:
                    // An open surface has at most (W - 1) * (H - 1) patches; a closed one has a
                    // further row of them, made from the wrapped neighbours.
                    if (j < W - 1 && (i < H - 1 || closed))
                    {
                        glBegin(GL_TRIANGLE_STRIP);
                        // In this order the strip forms two triangles that share the edge from p1
                        // to p2; swapping the last two vertices would make the patch fold over
                        // itself.
                        vertex(0, 0, p);
                        vertex(0, 1, p1);
                        vertex(1, 0, p2);
                        vertex(1, 1, p3);
                        glEnd();
                    }
                    break;
                case MODE_QUADS:
                {
                    glTranslatef(p.X(), p.Y(), p.Z());
                    // The orientation is in degrees, stored as x, y, z. The corners are turned
                    // about y first, then x, then z, and moved to the cell last.
                    glRotatef(orientationArray[4 * k + 2], 0, 0, 1);
                    glRotatef(orientationArray[4 * k], 1, 0, 0);
                    glRotatef(orientationArray[4 * k + 1], 0, 1, 0);
                    const float pz = p.Z();
                    glBegin(GL_QUADS);
                    glTexCoord2f(0, 0);
                    glVertex3f(-hx * px, -hy * py, pz);
                    glTexCoord2f(1, 0);
                    glVertex3f(hx * px, -hy * py, pz);
                    glTexCoord2f(1, 1);
                    glVertex3f(hx * px, hy * py, pz);
                    glTexCoord2f(0, 1);
                    glVertex3f(-hx * px, hy * py, pz);
                    glEnd();
                    break;
                }
                default:
                    break;
            }
            glPopMatrix();
        }
    }
    glEnable(GL_TEXTURE_2D);
}

// ---------------------------------------------------------------- render shader

void zeEffectBranchSwarm::DrawBranchSwarmVBO(zeTempo*, zeEffectState*)
{
    // Draws the grid with one call: a point per cell goes to the render shader, which gets its
    // per-cell data as vertex attributes and textures and the rest as uniforms. The early returns
    // come before StartShader, so they have no shader to stop.
    const float sx = static_cast<float>(m_Config.Eval(Ref(BS_SCALEX_PARTICLE)));
    const float sy = static_cast<float>(m_Config.Eval(Ref(BS_SCALEY_PARTICLE)));
    const float sz = static_cast<float>(m_Config.Eval(Ref(BS_SCALEZ_PARTICLE)));
    const int W = m_iArrayWidth;
    const int H = m_iArrayHeight;
    const float hx = m_Physics.m_SizeVector.X() / static_cast<float>(std::abs(W) + 1);
    const float hy = m_Physics.m_SizeVector.Y() / static_cast<float>(std::abs(H) + 1);
    const float hz = 0.08f;
    const float opacity = static_cast<float>(m_Config.Eval(Ref(BS_ALPHA)) * m_EffectState.alpha);
    if (quadsArray == nullptr || posArray == nullptr)
    {
        zeLogError("zeBS::no quadsArray or posArray");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);

    zeTempo* clock = &m_EffectState.tempo;
    // Turns a texture parameter into a GL name, with 0 for none. The texture is fetched again by
    // id from the texture manager, so one the manager does not hold counts as none. An animated
    // texture gives the frame that fits the effect's clock.
    const auto image = [&](int reference) -> unsigned int
    {
        zeTexture* t = m_Config.Texture(Ref(reference));
        if (t == nullptr || m_pTextureMan == nullptr || static_cast<int>(t->GetZEId()) < 0)
            return 0;
        zeTexture* held = m_pTextureMan->GetTexture(t->GetZEId());
        if (held == nullptr)
            return 0;
        if (held->GetType() == 2)
        {
            zeTextureAnimated* movie = dynamic_cast<zeTextureAnimated*>(held);
            if (movie != nullptr)
                return movie->GetGLId(clock);
        }
        return held->GetGLId();
    };
    const unsigned int image1 = image(BS_TEXTURE);
    const unsigned int image2 = image(BS_TEXTURE_2);

    zeGLMatrixf M(false);
    const float pi = zeMath<float>::PI;
    // This matrix class is given radians, where glRotatef in Draw takes degrees: 90 becomes about
    // 1.571.
    M.Rotate(m_fRotateZ * pi / 180.0f, 0, 0, 1);
    M.Rotate(m_fRotateY * pi / 180.0f, 0, 1, 0);
    M.Rotate(m_fRotateX * pi / 180.0f, 1, 0, 0);
    M.Scale(m_fScaleX, m_fScaleY, m_fScaleZ);
    M.Translate(m_fTranslateX, m_fTranslateY, m_fTranslateZ);
    if (m_pGLMan == nullptr)
        return;
    const zeBranchSwarmPhysics& ph = m_Physics;
    // The perspective and the camera have to be set before the projection matrix is fetched,
    // because C must contain both.
    m_pGLMan->SetDefaultPerspectiveView(m_iScreenWidth, m_iScreenHeight);
    m_pGLMan->LookAt(ph.m_EyeVector.X(), ph.m_EyeVector.Y(), ph.m_EyeVector.Z(),
                     ph.m_ViewVector.X(), ph.m_ViewVector.Y(), ph.m_ViewVector.Z(),
                     ph.m_UpViewVector.X(), ph.m_UpViewVector.Y(), ph.m_UpViewVector.Z());
    const zeGLMatrixf& C = m_pGLMan->GetProjectionMatrix();

    const uint32_t t = clock->Duration();
    if (t < ShaderDelayMs)
        zeLogMessage("Time:" + IntToStr(static_cast<long>(t)));
    // The shader draws once the clock is past the delay. At exactly ShaderDelayMs the message
    // above has stopped and nothing is drawn yet.
    if (!m_RenderShader.Initialized() || clock->Duration() <= ShaderDelayMs)
        return;

    // glUniform calls act on the program in use, so they have to come between this call and
    // StopShader.
    m_RenderShader.StartShader();
    glLineWidth(2);
    zeMatrix4<float> P = M * C;
    if (image1 != 0)
    {
        glPointSize(3);
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, image1);
    }
    // Indices into m_Locations, whose entries must be filled in this same order; inserting a name
    // in the middle shifts those after it.
    enum
    {
        LOC_COLOR = 0,
        LOC_OPACITY,
        LOC_COLORS,
        LOC_T_CELLMEM,
        LOC_T_CELLSTATE,
        LOC_T_POSITION,
        LOC_T_SCALE,
        LOC_T_ORIENTATION,
        LOC_SCALE,
        LOC_SCALEV,
        LOC_POSITION,
        LOC_ORIENTATION,
        LOC_T_IMAGE,
        LOC_TEXTURE_MODE,
        LOC_TEXTURE_OPACITY,
        // The opacity entry is the first of six consecutive ones, 14 to 19, filled by the loop
        // over first below; the second texture therefore starts at 20.
        LOC_TEXTURE_2 = LOC_TEXTURE_OPACITY + 6,
        LOC_TEXTURE_2_MODE,
        LOC_TEXTURE_2_OPACITY,
        // The second texture reserves six entries in the same way, 22 to 27, which puts this one
        // at 28.
        LOC_DIFFMAX = LOC_TEXTURE_2_OPACITY + 6,
        LOC_T_NORMAL,
        LOC_T_ARRAY,
        LOC_NORMAL,
        LOC_PROJMATRIX,
        LOC_A_LIGHT,
        LOC_EYE,
        LOC_FEATHER_SEGMENTS,
        LOC_FEATHER_HEAD,
        LOC_FEATHER_LENGTH,
        LOC_FEATHER_DYNAMIC,
        LOC_MCOLS,
        LOC_MROWS
    };
    const int* loc = m_Locations;
    glUniformMatrix4fv(loc[LOC_PROJMATRIX], 1, GL_FALSE, P.GetPointer());
    // Binds both targets of the unit, with 0 for the one not needed, so that nothing from an
    // earlier draw stays there. The uniform receives the unit number, not the texture's name.
    const auto sampler = [&](int unit, unsigned int texture2d, unsigned int array, int location)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture2d);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array);
        glUniform1i(location, unit);
    };
    const auto name = [](zeTexture* t) { return t != nullptr ? t->GetGLId() : 0u; };
    // Units 1 to 9 are used once each; two samplers sharing a unit would read the same texture.
    sampler(2, image1, 0, loc[LOC_T_IMAGE]);
    sampler(3, image2, 0, loc[LOC_TEXTURE_2]);
    sampler(5, 0, m_texture_array, loc[LOC_T_ARRAY]);
    sampler(6, name(m_pCellMemoryTextureCurrent), 0, loc[LOC_T_CELLMEM]);
    sampler(7, name(m_pStateTextureCurrent), 0, loc[LOC_T_CELLSTATE]);
    sampler(1, name(m_pPositionTextureCurrent), 0, loc[LOC_T_POSITION]);
    sampler(4, name(m_pNormalTextureCurrent), 0, loc[LOC_T_NORMAL]);
    sampler(8, name(m_pScaleTextureCurrent), 0, loc[LOC_T_SCALE]);
    sampler(9, name(m_pOrientationTextureCurrent), 0, loc[LOC_T_ORIENTATION]);
    // The last sampler left unit 9 active; later binds that do not choose a unit would otherwise
    // land there.
    glActiveTexture(GL_TEXTURE0);

    glUniform3f(loc[LOC_COLOR], static_cast<float>(m_EffectColor.X()),
                static_cast<float>(m_EffectColor.Y()), static_cast<float>(m_EffectColor.Z()));
    glUniform3f(loc[LOC_A_LIGHT], ph.m_LightVector.X(), ph.m_LightVector.Y(), ph.m_LightVector.Z());
    glUniform3f(loc[LOC_EYE], ph.m_EyeVector.X(), ph.m_EyeVector.Y(), ph.m_EyeVector.Z());
    glUniform1f(loc[LOC_OPACITY], opacity);
    glUniform1i(loc[LOC_TEXTURE_MODE], m_iTextureMode);
    // The order has to match the six entries from LOC_TEXTURE_OPACITY on: opacity, offset x and y,
    // scale x and y, rotation. The second list follows the same order.
    const float first[] = {m_fTextureOpacity, m_fTextureOffX,   m_fTextureOffY,
                           m_fTextureScaleX,  m_fTextureScaleY, m_fTextureRotation};
    const float second[] = {m_fTexture2Opacity, m_fTexture2OffX,   m_fTexture2OffY,
                            m_fTexture2ScaleX,  m_fTexture2ScaleY, m_fTexture2Rotation};
    for (int k = 0; k < 6; k++)
        glUniform1f(loc[LOC_TEXTURE_OPACITY + k], first[k]);
    glUniform1i(loc[LOC_TEXTURE_2_MODE], m_iTexture2Mode);
    for (int k = 0; k < 6; k++)
        glUniform1f(loc[LOC_TEXTURE_2_OPACITY + k], second[k]);
    glUniform1f(loc[LOC_DIFFMAX], m_fDiffMax);
    // The arrays run along i first, so one row holds H cells: the column count is H and the row
    // count W.
    glUniform1i(loc[LOC_MCOLS], H);
    glUniform1i(loc[LOC_MROWS], W);
    glUniform3f(loc[LOC_SCALEV], sx * hx, sy * hy, sz * hz);
    glUniform1f(loc[LOC_FEATHER_SEGMENTS], m_fFeatherSegments);
    glUniform1f(loc[LOC_FEATHER_LENGTH], m_fFeatherLength);
    glUniform1f(loc[LOC_FEATHER_HEAD], m_fFeatherHead);
    glUniform1f(loc[LOC_FEATHER_DYNAMIC], m_fFeatherDynamic);

    // The per-cell inputs of the shader. An input with location -1, which GL gives for one the
    // program does not use, or without an array is left out.
    const struct
    {
        int location;
        const float* array;
    } attributes[] = {{loc[LOC_POSITION], posArray},
                      {loc[LOC_COLORS], colorArray},
                      {loc[LOC_SCALE], scaleArray},
                      {loc[LOC_NORMAL], normalArray},
                      {loc[LOC_ORIENTATION], orientationArray}};
    for (const auto& a : attributes)
        if (a.location >= 0 && a.array != nullptr)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(a.location));
            // Stride 0 means tightly packed, four floats per cell. With no array buffer bound, GL
            // reads these arrays during glDrawArrays, so they must not be freed or resized before
            // it.
            glVertexAttribPointer(static_cast<GLuint>(a.location), 4, GL_FLOAT, GL_FALSE, 0,
                                  a.array);
        }
    // Sends W * H points, including the cells that DrawBranchSwarm would skip, so each enabled
    // array must hold at least 4 * W * H floats.
    glDrawArrays(GL_POINTS, 0, W * H);
    // The same test as for enabling, so exactly those inputs are switched off; one left on would
    // be read by the next draw call.
    for (const auto& a : attributes)
        if (a.location >= 0 && a.array != nullptr)
            glDisableVertexAttribArray(static_cast<GLuint>(a.location));
    // The thumbnails that Draw may show afterwards are drawn in immediate mode and set no shader
    // of their own.
    m_RenderShader.StopShader();
}
