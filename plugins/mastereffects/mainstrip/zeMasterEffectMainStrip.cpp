/*
 * Applies device actions to the project's effects all at once and moves the console's tempo along
 * with them. Interaction scales the firing code's device value and passes it with the action
 * number to Perform, which calls one operation on each effect the walk reaches; the delta and
 * factor actions then change the console's tempo too, within fixed limits. Finish clears the two
 * pointers that Interaction tests, so actions stop until they are set again.
 */
#include "zeMasterEffectMainStrip.h"

#include <GL/glew.h>

#include "console/zeConsoleState.h"
#include "foundation/zeTimer.h"
#include "resources/zeEffectManager.h"
#include "zeEffectFrame.h"

namespace
{

double Limit(double x, double low, double high)
{
    if (x > high)
        return high;
    if (x < low)
        return low;
    return x;
}

} // namespace

zeMasterEffectMainStrip::zeMasterEffectMainStrip()
{
    SetName("mainstrip");
    m_pEffectManager = nullptr;
    m_pConsoleState = nullptr;
}

zeMasterEffectMainStrip::~zeMasterEffectMainStrip()
{
    Finish();
}

bool zeMasterEffectMainStrip::Init()
{
    return zeMasterEffect::PreInit();
}

bool zeMasterEffectMainStrip::Finish()
{
    m_pEffectManager = nullptr;
    m_pConsoleState = nullptr;
    return PreFinish();
}

void zeMasterEffectMainStrip::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void zeMasterEffectMainStrip::Synchronize()
{
    if (m_pEffectManager == nullptr)
        return;
    zeFrameEveryEffect(m_pEffectManager->AllEffects(),
                       [](zeEffect& e)
                       {
                           // Goes through the state and not through e.Synchronize(): the list
                           // holds this effect too, which would then call itself without end.
                           zeEffectState state = e.GetEffectState();
                           state.synchronized = ZE_ON;
                           e.SetEffectState(state);
                       });
}

void zeMasterEffectMainStrip::Perform(int action, float v)
{
    zeEffectsArray& all = m_pEffectManager->AllEffects();
    zeTempo& console = m_pConsoleState->tempo;
    auto delta = [&](double d)
    {
        zeFrameEveryEffect(all, [d](zeEffect& e) { e.TempoDelta(d); });
        // The limits apply to the sum: 1.998 + 0.005 is held at 2, and 0.005 - 0.005 comes back to
        // 0.005.
        console.m_Delta = Limit(console.m_Delta + d, DeltaMin, DeltaMax);
    };
    auto factor = [&](double f)
    {
        zeFrameEveryEffect(all, [f](zeEffect& e) { e.TempoFactor(f); });
        // The factor is added, not multiplied: 4 with a step of 1 gives 5, and 1 - 1 comes back to
        // 1.
        console.m_Factor = Limit(console.m_Factor + f, FactorMin, FactorMax);
    };
    auto alpha = [&](double a) { zeFrameEveryEffect(all, [a](zeEffect& e) { e.Alpha(a); }); };
    auto tint = [&](double c, double s, double val)
    { zeFrameEveryEffect(all, [=](zeEffect& e) { e.TintCSV(c, s, val); }); };

    switch (action)
    {
        case 0:
            // When the walk reaches this effect, its own override runs and sets the switch on the
            // whole list in a nested walk.
            zeFrameEveryEffect(all, [](zeEffect& e) { e.Synchronize(); });
            break;
        case 1:
            delta(DeltaStep);
            break;
        case 2:
            delta(-DeltaStep);
            break;
        case 3:
            // v is a step added at each firing, not a new setting: a device value of 128 moves the
            // delta by 0.5.
            delta(v);
            break;
        case 4:
            factor(FactorStep);
            break;
        case 5:
            factor(-FactorStep);
            break;
        case 6:
            alpha(AlphaStep);
            break;
        case 7:
            alpha(-AlphaStep);
            break;
        case 8:
            alpha(v);
            break;
        case 11:
            zeFrameEveryEffect(all, [v](zeEffect& e) { e.Amplitude(v); });
            break;
        case 14:
            zeFrameEveryEffect(all, [v](zeEffect& e) { e.Magnitude(v); });
            break;
        case 17:
            tint(0.0, 0.0, v);
            break;
        case 18:
            tint(v, 0.0, 0.0);
            break;
        case 19:
            tint(0.0, v, 0.0);
            break;
        case 20:
            // A tap goes to the console's tempo alone; no effect is called here.
            console.BeatPulse(zeGetTicksAbsolute(false));
            break;
        default:
            // 9, 10, 12, 13, 15, 16 and 21 on do nothing.
            break;
    }
}

void zeMasterEffectMainStrip::Interaction(zeIODeviceManager* devices)
{
    if (m_pEffectManager == nullptr || m_pConsoleState == nullptr)
        return;
    // Dividing as float keeps the fraction: a device value of 64 gives 0.25.
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_READ,
                           [this](int action, int value)
                           { Perform(action, static_cast<float>(value) / ValueDivisor); });
}

ZE_EFFECT_PLUGIN(MasterEffect, zeMasterEffectMainStripFactory, zeMasterEffectMainStrip)
