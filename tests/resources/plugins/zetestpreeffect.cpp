// A pre-effect plug-in for the effect manager tests: draws nothing, named
// after its library.
#include "resources/zeEffect.h"
#include "resources/zePluginExport.h"
#include "resources/zePrePlugin.h"

class ZeTestPreEffect : public zePreEffect
{
public:
    ZeTestPreEffect() { SetName("zetestpreeffect"); }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
};

ZE_PLUGIN_FACTORY(PreEffect, ZeTestPreEffect)
