// A master-effect plug-in for the effect manager tests: draws nothing and is
// named after its library. Built twice: as zetestmaster, and under the
// reserved name "sequence" (ZE_TEST_PLUGIN_NAME), which the effect manager
// hands its scene effect manager.
#include "resources/zeEffect.h"
#include "resources/zeMasterPlugin.h"
#include "resources/zePluginExport.h"

#ifndef ZE_TEST_PLUGIN_NAME
#define ZE_TEST_PLUGIN_NAME "zetestmaster"
#endif

class ZeTestMaster : public zeMasterEffect
{
public:
    ZeTestMaster() { SetName(ZE_TEST_PLUGIN_NAME); }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
    void Interaction(zeIODeviceManager* devices) override { zeEffect::Interaction(devices); }
};

ZE_PLUGIN_FACTORY(MasterEffect, ZeTestMaster)
