// Effect plug-ins of the console tests, one source for the four kinds. The
// kind and the plug-in name come from the build (ZE_TEST_KIND_*,
// ZE_TEST_PLUGIN_NAME): the special names "erase", "debug" and "lantern" are
// built from here too. Each object logs its Init ("consoletest Init <name>
// <label>") so that the tests can count them, and fails its Init when its
// configuration is named "fxfail". Draw, Interaction, Update and Save are
// recorded (consoletest_record.h); an object configured "savefail" fails its
// Save, and one whose configuration has a "fill" parameter ("r g b", 0 to 1)
// fills the frame with that colour when it draws; a "quad" parameter ("r g b")
// clears the frame to black and covers it with that colour at the effect
// state's alpha. Built with ZE_TEST_BARE
// ("consoletestbare") its frame calls do nothing.
#include <GL/gl.h>

#include <cstdio>

#include "consoletest_record.h"
#include "foundation/zeAbstract.h"
#include "resources/zeEffect.h"
#include "resources/zeMasterPlugin.h"
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"
#include "resources/zePostPlugin.h"
#include "resources/zePrePlugin.h"

#if defined(ZE_TEST_KIND_PRE)
#define ZE_TEST_BASE zePreEffect
#define ZE_TEST_KIND PreEffect
#elif defined(ZE_TEST_KIND_POST)
#define ZE_TEST_BASE zePostEffect
#define ZE_TEST_KIND PostEffect
#elif defined(ZE_TEST_KIND_MASTER)
#define ZE_TEST_BASE zeMasterEffect
#define ZE_TEST_KIND MasterEffect
#else
#define ZE_TEST_BASE zeEffect
#define ZE_TEST_KIND Effect
#endif

class ConsoleTestEffect : public ZE_TEST_BASE
{
public:
    ConsoleTestEffect() { SetName(ZE_TEST_PLUGIN_NAME); }
    bool Init() override
    {
        zeLogMessage(zeText0("consoletest Init ") + GetName() + " " + GetLabelName());
        if (!PreInit())
            return false;
        return GetConfigName() != "fxfail";
    }
    bool Finish() override
    {
        zeLogMessage(zeText0("consoletest Finish ") + GetName() + " " + GetLabelName());
        return PreFinish();
    }
#if defined(ZE_TEST_BARE)
    // Nothing at all: what the console costs per effect, without the effect
    // base's own per-frame work.
    void Draw(zeTempo*, zeEffectState*) override {}
    void Interaction(zeIODeviceManager*) override {}
    void Update(zeEventList*) override {}
#else
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        ConsoleTestRecord(zeText0("Draw ") + GetLabelName() + " " +
                          IntToStr(GetEffectState().stereoside));
        PreDraw(tempo, parent);
        if (m_Config.GetParamIndex("fill") >= 0)
        {
            float r = 0, g = 0, b = 0;
            const zeText0 fill = m_Config.Text(zeText0("fill"));
            if (std::sscanf(static_cast<const char*>(fill), "%f %f %f", &r, &g, &b) == 3)
            {
                glClearColor(r, g, b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        if (m_Config.GetParamIndex("quad") >= 0)
            DrawQuad(m_Config.Text(zeText0("quad")));
        EndDraw();
    }
    void DrawQuad(const zeText0& colour)
    {
        float r = 0, g = 0, b = 0;
        if (std::sscanf(static_cast<const char*>(colour), "%f %f %f", &r, &g, &b) != 3)
            return;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glColor4f(r, g, b, GetEffectState().alpha);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
    void Interaction(zeIODeviceManager* devices) override
    {
        ConsoleTestRecord(zeText0("Interaction ") + GetLabelName());
        zeEffect::Interaction(devices);
    }
    void Update(zeEventList* events) override
    {
        ConsoleTestRecord(zeText0("Update ") + GetLabelName());
        ZE_TEST_BASE::Update(events);
    }
#endif
    int Save(const zeText0& name) override
    {
        ConsoleTestRecord(zeText0("Save ") + GetLabelName());
        if (GetConfigName() == "savefail")
            return -1;
        return ZE_TEST_BASE::Save(name);
    }
};

// The kind is a macro: expand it before the factory macro pastes it.
#define ZE_TEST_FACTORY(Kind, Class) ZE_PLUGIN_FACTORY(Kind, Class)
ZE_TEST_FACTORY(ZE_TEST_KIND, ConsoleTestEffect)
