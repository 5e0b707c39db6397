// An effect plug-in for the effect manager tests: draws nothing, named after
// its library.
#include "resources/zeEffect.h"
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

class ZeTestEffect : public zeEffect
{
public:
    ZeTestEffect() { SetName("zetesteffect"); }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
};

ZE_PLUGIN_FACTORY(Effect, ZeTestEffect)
