// mainstrip: the master channel of the project. Device-code actions (value i
// of "codes" binds action i; v is the firing code's device value / 256) act
// on every effect of the project at once (the all-effects list, this master
// effect included, up to its first empty slot), through each effect's own
// operations:
//   0  Synchronize: every effect follows the console's tempo again
//   1  TempoDelta(+0.005)   2  TempoDelta(-0.005)   3  TempoDelta(v)
//   4  TempoFactor(+1)      5  TempoFactor(-1)
//   6  Alpha(+0.005)        7  Alpha(-0.005)        8  Alpha(v)
//   11 Amplitude(v)         14 Magnitude(v)
//   17 TintCSV(0, 0, v) (value)  18 TintCSV(v, 0, 0) (hue)
//   19 TintCSV(0, v, 0) (saturation)
//   20 a tap of the console's beat (two taps at most 10 s apart set it)
// Actions 1 to 5 move the console tempo's delta and factor by the same step,
// the delta kept in [0.005, 2] and the factor in [1, 50]; an effect's own
// delta stops at 0 below 0.005, and a non-zero delta step unsynchronises it.
// The other action numbers do nothing. Nothing fires until the console has
// given the effect manager and its state (zeMasterEffect::Set); Finish
// forgets both.
#ifndef ZE_PLUGINS_ZEMASTEREFFECTMAINSTRIP_H
#define ZE_PLUGINS_ZEMASTEREFFECTMAINSTRIP_H

#include "resources/zeEffect.h"

class zeMasterEffectMainStrip : public zeMasterEffect
{
public:
    zeMasterEffectMainStrip();
    ~zeMasterEffectMainStrip() override;

    bool Init() override;
    bool Finish() override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;
    // Sets the synchronised switch of every effect reached, through a copy
    // of its state given back with SetEffectState; nothing else changes.
    void Synchronize() override;

    // The steps and limits of the actions.
    static constexpr double DeltaStep = 0.005;
    static constexpr double AlphaStep = 0.005;
    static constexpr double DeltaMin = 0.005;
    static constexpr double DeltaMax = 2.0;
    static constexpr double FactorStep = 1.0;
    static constexpr double FactorMin = 1.0;
    static constexpr double FactorMax = 50.0;
    static constexpr float ValueDivisor = 256.0f;

private:
    // Action number with the scaled device value.
    void Perform(int action, float v);
};

#endif
