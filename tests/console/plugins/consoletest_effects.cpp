// Effect plug-ins of the console tests, one source for the four kinds. The
// kind and the plug-in name come from the build (ZE_TEST_KIND_*,
// ZE_TEST_PLUGIN_NAME): the special names "erase", "debug" and "lantern" are
// built from here too. Each object logs its Init ("consoletest Init <name>
// <label>") so that the tests can count them, and fails its Init when its
// configuration is named "fxfail".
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
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
#if defined(ZE_TEST_KIND_MASTER)
    void Interaction(zeIODeviceManager* devices) override
    {
        zeEffect::Interaction(devices);
    }
#endif
};

// The kind is a macro: expand it before the factory macro pastes it.
#define ZE_TEST_FACTORY(Kind, Class) ZE_PLUGIN_FACTORY(Kind, Class)
ZE_TEST_FACTORY(ZE_TEST_KIND, ConsoleTestEffect)
