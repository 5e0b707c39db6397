/*
 * Draws one textured quad over a cleared picture and, when showgrid is above 0, white guide lines:
 * two diagonals, the quad's outline and a rectangle half its size. Init binds the Ref numbers to
 * the names in s_Names, and Draw reads the parameters by those numbers. Draw sets up its own
 * camera and placement on saved matrix stacks and restores both at the end.
 */
#include "zeAlignLattice.h"

#include <GL/glew.h>

#include <GL/glu.h>

#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "zeEffectFrame.h"

namespace
{

// These numbers index both the configuration and s_Names, so the two lists must keep the same
// order. The placement helpers get only the X entry of each group, so Y and Z must stay right
// behind it.
enum Ref
{
    ALPHA = 0,
    COLOR,
    SYNCRO,
    PHASE,
    TEXTURE,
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
    REF_COUNT
};

const char* const s_Names[REF_COUNT] = {
    "alpha",   "color",   "syncro",  "phase",  "texture", "translatex", "translatey", "translatez",
    "rotatex", "rotatey", "rotatez", "scalex", "scaley",  "scalez",     "showgrid"};

// The quad, the inner rectangle (half the quad) and the diagonals' ends.
const float QuadX = 7.69f;
const float QuadY = 5.77f;
const float InnerX = 3.845f;
const float InnerY = 2.885f;
const float Diagonal = 3.8f;

} // namespace

zeAlignLattice::zeAlignLattice()
{
    SetName("alignlattice");
}

zeAlignLattice::~zeAlignLattice()
{
    Finish();
}

zeConfigDefinition* zeAlignLattice::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("texture", ZE_PARAM_TEXTURE, TEXTURE, zeValue("Default", "TXT"), "");
    zeFrameAddPlacement(def, TRANSLATEX, ROTATEX, SCALEX);
    def->Add("showgrid", ZE_PARAM_NUM, SHOWGRID, zeValue("1.0", "NUM"), "");
    return def;
}

bool zeAlignLattice::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    return true;
}

bool zeAlignLattice::Finish()
{
    return PreFinish();
}

void zeAlignLattice::Draw(zeTempo* tempo, zeEffectState* parent)
{
    zeRenderManager* render = zeFrameRenderManager(*this);
    const int width = render != nullptr ? render->ScreenWidth() : 0;
    const int height = render != nullptr ? render->ScreenHeight() : 0;
    const int showgrid = m_Config[zeRef(SHOWGRID)].GetValue(-1).GetSubValue(0).Int();

    PreDraw(tempo, parent);

    // What was drawn into the buffer before is wiped, colour and depth alike, so the quad does not
    // mix with it.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    zeGLManager* gl = zeFrameGLManager(*this);
    if (gl != nullptr)
        gl->SetPerspectiveView(width, height, 60.0, 1.0, 0.1, 4000.0);
    else
    {
        glViewport(0, 0, width, height);
        gluPerspective(60.0, 1.0, 0.1, 4000.0);
    }
    // The camera goes into the projection matrix, which leaves the modelview matrix to the
    // placement alone.
    gluLookAt(0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    zeFramePlace(m_Config, m_EffectState.tempo.m_Angle, TRANSLATEX, ROTATEX, SCALEX);

    SetColor(m_Config[zeRef(COLOR)].GetValue(-1), m_Config[zeRef(ALPHA)].GetValue(-1),
             m_EffectState);

    glEnable(GL_TEXTURE_2D);
    zeTexture* texture = zeFrameTexture(m_Config, zeRef(TEXTURE));
    const float s = texture != nullptr ? texture->GetMaxCoordS() : 1.0f;
    const float t = texture != nullptr ? texture->GetMaxCoordT() : 1.0f;
    glBindTexture(GL_TEXTURE_2D, m_Config.GetGLId(zeRef(TEXTURE), &m_EffectState.tempo));

    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t);
    glVertex3f(-QuadX, QuadY, 0.0f);
    glTexCoord2f(s, t);
    glVertex3f(QuadX, QuadY, 0.0f);
    glTexCoord2f(s, 0.0f);
    glVertex3f(QuadX, -QuadY, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-QuadX, -QuadY, 0.0f);
    glEnd();

    if (showgrid > 0)
    {
        // Replaces the colour from SetColor, so the lines are white with full alpha whatever the
        // color and alpha parameters say.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_TEXTURE_2D);
        glLineWidth(8.0f);
        glBegin(GL_LINES);
        glVertex3f(-Diagonal, Diagonal, 0.0f);
        glVertex3f(Diagonal, -Diagonal, 0.0f);
        glEnd();
        glBegin(GL_LINES);
        glVertex3f(Diagonal, Diagonal, 0.0f);
        glVertex3f(-Diagonal, -Diagonal, 0.0f);
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_QUADS);
        glVertex3f(-QuadX, QuadY, 0.0f);
        glVertex3f(QuadX, QuadY, 0.0f);
        glVertex3f(QuadX, -QuadY, 0.0f);
        glVertex3f(-QuadX, -QuadY, 0.0f);
        glEnd();
        glBegin(GL_QUADS);
        glVertex3f(-InnerX, InnerY, 0.0f);
        glVertex3f(InnerX, InnerY, 0.0f);
        glVertex3f(InnerX, -InnerY, 0.0f);
        glVertex3f(-InnerX, -InnerY, 0.0f);
        glEnd();
    }

    glLineWidth(1.0f);
    glEnable(GL_TEXTURE_2D);
    // Each stack is popped under its own mode, in the reverse order of the pushes; modelview is
    // left as the current mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

ZE_EFFECT_PLUGIN(PostEffect, zeAlignLatticeFactory, zeAlignLattice)
