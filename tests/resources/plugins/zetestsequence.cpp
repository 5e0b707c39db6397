// A plain effect plug-in that carries the name "sequence", which is reserved
// for master effects: the effect manager must not give it the master-effect
// setup.
#include "resources/zeEffect.h"
#include "resources/zePlugin.h"
#include "resources/zePluginExport.h"

class ZeTestSequence : public zeEffect
{
public:
    ZeTestSequence() { SetName("sequence"); }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        EndDraw();
    }
};

ZE_PLUGIN_FACTORY(Effect, ZeTestSequence)
