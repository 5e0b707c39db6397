// A post-effect plug-in for the effect manager tests: draws nothing, named
// after its library.
#include "resources/zeEffect.h"
#include "resources/zePluginExport.h"
#include "resources/zePostPlugin.h"

class ZeTestPostEffect : public zePostEffect
{
public:
    ZeTestPostEffect() { SetName("zetestposteffect"); }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
};

ZE_PLUGIN_FACTORY(PostEffect, ZeTestPostEffect)
