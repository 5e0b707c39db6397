/*
 * Draws one blended, textured quad in a flat view. Draw combines two sources of placement: the
 * parameter functions evaluated for the frame, and the offsets and scales that Perform has
 * gathered from input devices. Interaction feeds Perform, so a device change shows in the Draw
 * that follows it. Draw works on pushed projection and modelview matrices and pops both at the
 * end, so the placement does not reach what is drawn later.
 */
#include "zePostEffectFlatFinish.h"

#include <GL/glew.h>

#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "zeEffectFrame.h"

namespace
{

// The plug-in's own numbers for its parameters.
enum Ref
{
    INLET = 0,
    OUTLET,
    SCRIPT,
    ALPHA,
    COLOR,
    SYNCRO,
    PHASE,
    TEXTURE,
    BLENDING,
    TRANSLATEX,
    TRANSLATEY,
    ROTATE,
    SCALEX,
    SCALEY,
    REF_COUNT
};

// Init pairs s_Names[r] with reference r, so the order here has to match Ref entry for entry; a
// shifted name would make Draw read the wrong parameter.
const char* const s_Names[REF_COUNT] = {"inlet",      "outlet", "script",  "alpha",    "color",
                                        "syncro",     "phase",  "texture", "blending", "translatex",
                                        "translatey", "rotate", "scalex",  "scaley"};

} // namespace

zePostEffectFlatFinish::zePostEffectFlatFinish()
    : m_OffsetX(0), m_OffsetY(0), m_ScaleX(1.0f), m_ScaleY(1.0f)
{
    SetName("flatfinish");
}

zePostEffectFlatFinish::~zePostEffectFlatFinish()
{
    Finish();
}

zeConfigDefinition* zePostEffectFlatFinish::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("texture", ZE_PARAM_TEXTURE, TEXTURE, zeValue("default", "TXT"), "");
    def->Add("blending", ZE_PARAM_BLENDING, BLENDING, zeValue("0", "NUM"), "");
    def->Add("translatex", ZE_PARAM_TRANSLATEX, TRANSLATEX, zeValue("0.0", "FUNCTION"), "");
    def->Add("translatey", ZE_PARAM_TRANSLATEY, TRANSLATEY, zeValue("0.0", "FUNCTION"), "");
    def->Add("rotate", ZE_PARAM_ROTATEZ, ROTATE, zeValue("INVALID", ZE_VALUE_UNDEFINED), "");
    def->Add("scalex", ZE_PARAM_SCALEX, SCALEX, zeValue("INVALID", ZE_VALUE_UNDEFINED), "");
    def->Add("scaley", ZE_PARAM_SCALEY, SCALEY, zeValue("INVALID", ZE_VALUE_UNDEFINED), "");
    return def;
}

bool zePostEffectFlatFinish::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    m_OffsetX = 0;
    m_OffsetY = 0;
    m_ScaleX = 1.0f;
    m_ScaleY = 1.0f;
    return true;
}

bool zePostEffectFlatFinish::Finish()
{
    return PreFinish();
}

void zePostEffectFlatFinish::Update(zeEventList* events)
{
    zeZelvanObject::Update(events);
}

// Applies one device action to the object's state. Actions 0 and 1 replace an offset, while 2 and
// 3 add to a scale, so repeated codes accumulate: two values of 64 take a scale from 1 to 1.5. An
// unknown action returns before the value is pushed to the debug output.
void zePostEffectFlatFinish::Perform(int action, int value)
{
    switch (action)
    {
        case 0:
            m_OffsetX = value;
            break;
        case 1:
        {
            zeRenderManager* render = zeFrameRenderManager(*this);
            // Subtracting from the height turns the vertical direction round: at height 480 a
            // value of 100 gives 380. Without a render manager the result is -value.
            m_OffsetY = (render != nullptr ? render->RenderHeight() : 0) - value;
            break;
        }
        case 2:
            m_ScaleX += static_cast<float>(value) / 256.0f;
            break;
        case 3:
            m_ScaleY += static_cast<float>(value) / 256.0f;
            break;
        default:
            return;
    }
    ZEDebug2->Push(IntToStr(value));
}

void zePostEffectFlatFinish::Interaction(zeIODeviceManager* devices)
{
    zeEffect::Interaction(devices);
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_READ,
                           [this](int action, int value) { Perform(action, value); });
}

void zePostEffectFlatFinish::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    zeGLManager* gl = zeFrameGLManager(*this);
    if (gl != nullptr)
        gl->SetDefaultOrthographicView(0, 0);
    else
    {
        glOrtho(-0.5, 0.5, -0.5, 0.5, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    zeRenderManager* render = zeFrameRenderManager(*this);
    // ScreenProportion sets the half height against a half width of 0.5: a proportion of 0.75
    // gives 0.375.
    const float h = 0.5f * (render != nullptr ? render->ScreenProportion() : 1.0f);

    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    // OpenGL applies the last call first: the quad is scaled, then turned about its own centre,
    // then moved. So neither scale nor rotation alters the translation.
    glTranslatef(static_cast<float>(m_Config.Eval(zeRef(TRANSLATEX)) + m_OffsetX),
                 static_cast<float>(m_Config.Eval(zeRef(TRANSLATEY)) + m_OffsetY), 0.0f);
    glRotatef(static_cast<float>(m_Config.Eval(zeRef(ROTATE))), 0.0f, 0.0f, 1.0f);
    glScalef(static_cast<float>(m_Config.Eval(zeRef(SCALEX)) * m_ScaleX),
             static_cast<float>(m_Config.Eval(zeRef(SCALEY)) * m_ScaleY), 1.0f);

    SetColor(m_Config[zeRef(COLOR)], m_Config[zeRef(ALPHA)], m_EffectState);
    glBindTexture(GL_TEXTURE_2D, m_Config.GetGLId(zeRef(TEXTURE), &m_EffectState.tempo));
    SetBlending(static_cast<zeBlendingModes>(m_Config.Int(zeRef(BLENDING))));

    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-0.5f, -h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(0.5f, -h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(0.5f, h);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-0.5f, h);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

ZE_EFFECT_PLUGIN(PostEffect, zePostEffectFlatFinishFactory, zePostEffectFlatFinish)
