/*
 * Turns device codes into project-wide switches and draws a small status square. Interaction
 * passes each action number that the code walk reports to Perform, which changes the console state
 * or walks the effect manager's lists. Perform also sets m_bShowIndicator, which tells Draw
 * whether to paint the square. The console state and the effect manager are reached through
 * pointers set from outside, and Interaction returns early while either is null.
 */
#include "zeMasterEffectLantern.h"

#include <GL/glew.h>

#include "console/zeConsoleState.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffectManager.h"
#include "zeEffectFrame.h"

namespace
{

// A switch is 1 when on and -1 when off: negating it toggles it.
void Toggle(ZEswitch& s)
{
    // Only 1 and -1 swap; a 0 would stay 0.
    s = static_cast<ZEswitch>(-s);
}

} // namespace

zeMasterEffectLantern::zeMasterEffectLantern() : m_bShowIndicator(false)
{
    SetName("lantern");
}

zeMasterEffectLantern::~zeMasterEffectLantern()
{
    Finish();
}

zeConfigDefinition* zeMasterEffectLantern::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("codes", ZE_PARAM_TEXT, -1, zeValue("INVALID", ZE_VALUE_UNDEFINED), "");
    return def;
}

bool zeMasterEffectLantern::Init()
{
    return zeMasterEffect::PreInit();
}

bool zeMasterEffectLantern::Finish()
{
    return PreFinish();
}

void zeMasterEffectLantern::Perform(int action)
{
    // Both pointers are used untested from here on, so the caller must have checked them as
    // Interaction does.
    zeConsoleState& console = *m_pConsoleState;
    switch (action)
    {
        case 0:
            // The console's next interaction step ends the host's frame loop.
            console.quit = 1;
            break;
        case 1:
            Toggle(console.pause);
            break;
        case 2:
            Toggle(console.auxswitch1);
            break;
        case 4:
            Toggle(console.auxswitch2);
            break;
        case 5:
            Toggle(console.framelimiter);
            break;
        case 6:
            zeFrameEveryEffect(m_pEffectManager->Effects(), [](zeEffect& e) { e.Deactivate(); });
            break;
        case 7:
            zeFrameEveryEffect(m_pEffectManager->PreEffects(), [](zeEffect& e) { e.Deactivate(); });
            zeFrameEveryEffect(m_pEffectManager->PostEffects(),
                               [](zeEffect& e) { e.Deactivate(); });
            // Must follow the walk over the pre-effects above, which would otherwise switch
            // "erase" off again.
            zeFrameEveryEffect(m_pEffectManager->PreEffects(),
                               [](zeEffect& e)
                               {
                                   if (e.GetName() == "erase")
                                       e.Activate();
                               });
            break;
        case 8:
            zeFrameEveryEffect(m_pEffectManager->MasterEffects(),
                               [this](zeEffect& e)
                               {
                                   const zeText0& name = e.GetName();
                                   if (name != "lantern" && name != "mainstrip" &&
                                       name != "recallboard")
                                   {
                                       // Each effect is flipped on its own: one on and one off
                                       // become one off and one on.
                                       if (e.Activated())
                                           e.Deactivate();
                                       else
                                           e.Activate();
                                   }
                                   // Set outside the name test, so the three exempt effects count
                                   // too and the last one reached decides. With an active
                                   // mainstrip at the end the square is hidden, whatever happened
                                   // to the others; with no effect reached the flag keeps its
                                   // value.
                                   m_bShowIndicator = !e.Activated();
                               });
            break;
        default:
            // 3 and 9 on do nothing.
            break;
    }
}

void zeMasterEffectLantern::Interaction(zeIODeviceManager* devices)
{
    if (m_pEffectManager == nullptr || m_pConsoleState == nullptr)
        return;
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_READ,
                           [this](int action, int) { Perform(action); });
}

void zeMasterEffectLantern::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();

    zeRenderManager* render = zeFrameRenderManager(*this);
    // Without a render manager the size is 0 x 0, which gives an empty viewport, and nothing
    // shows.
    const float width = render != nullptr ? static_cast<float>(render->ScreenWidth()) : 0.0f;
    const float height = render != nullptr ? static_cast<float>(render->ScreenHeight()) : 0.0f;
    // The strip along the bottom tenth of the output, 800 x 60 units: the
    // indicator's 5 x 5 units make a square of 5 x 5 pixels at 800 x 600.
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height * 0.1));
    // Multiplies onto the identity loaded above; projection is still the current matrix mode. At
    // 1600 x 1200 the viewport is 1600 x 120, so a unit covers 2 x 2 pixels.
    glOrtho(0.0, 800.0, 0.0, 60.0, -1.0, 1.0);

    glPointSize(4.0f);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.0f, 0.5f, 1.0f);
    if (m_bShowIndicator)
    {
        // The quad is centred on the strip's lower left corner, so clipping leaves only its upper
        // right quarter, 0 to 5 on both axes.
        glBegin(GL_QUADS);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2i(-5, -5);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2i(5, -5);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2i(5, 5);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2i(-5, 5);
        glEnd();
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}

ZE_EFFECT_PLUGIN(MasterEffect, zeMasterEffectLanternFactory, zeMasterEffectLantern)
