// lantern: the master effect through which a performer controls the project
// from input devices (device-code actions, value i of "codes" binds action i):
//   0  ends the program: the console's next interaction step returns 0
//   1  toggles the drawing pause (nothing is drawn while it is on)
//   2  toggles the console's first auxiliary switch
//   4  toggles the console's second auxiliary switch
//   5  toggles the frame-rate limiter
//   6  switches every effect (of the effects list) off
//   7  switches every pre- and post-effect off, then the pre-effects named
//      "erase" on again
//   8  toggles every master effect but lantern, mainstrip and recallboard,
//      and shows a small magenta square at the bottom left of the output (5 x
//      5 pixels at 800 x 600) while the last master effect reached is off
// Every walk over a list ends at its first empty slot. 3 and 9 on do
// nothing. Nothing fires until the console has given the effect manager and
// its state (zeMasterEffect::Set).
#ifndef ZE_PLUGINS_ZEMASTEREFFECTLANTERN_H
#define ZE_PLUGINS_ZEMASTEREFFECTLANTERN_H

#include "resources/zeEffect.h"

class zeMasterEffectLantern : public zeMasterEffect
{
public:
    zeMasterEffectLantern();
    ~zeMasterEffectLantern() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;

    bool ShowsIndicator() const { return m_bShowIndicator; }

private:
    void Perform(int action);

    bool m_bShowIndicator;
};

#endif
