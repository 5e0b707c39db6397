#include "zeMasterEffectRecallBoard.h"

#include <GL/glew.h>

#include "config/zeParam.h"
#include "foundation/zeAbstract.h"
#include "resources/zeEffectManager.h"
#include "zeEffectFrame.h"

zeMasterEffectRecallBoard::zeMasterEffectRecallBoard()
    : m_EffectPresets(nullptr), m_iEffectPresets(0)
{
    m_pEffectManager = nullptr;
    m_pConsoleState = nullptr;
    SetName("recallboard");
}

zeMasterEffectRecallBoard::~zeMasterEffectRecallBoard()
{
    Finish();
}

bool zeMasterEffectRecallBoard::Init()
{
    if (!zeMasterEffect::PreInit())
        return false;
    // A second Init starts again from nine unsaved presets.
    ReleaseTable();
    zeEffectsArray& all = m_pEffectManager->AllEffects();
    m_iEffectPresets = static_cast<int>(all.Count());
    m_EffectPresets = new zePresets*[m_iEffectPresets > 0 ? m_iEffectPresets : 1];
    for (zeConsoleState& state : m_PresetConsoleStates)
        state.Init();
    for (int i = 0; i < m_iEffectPresets; i++)
    {
        zeEffect* effect = all.Get(i);
        m_EffectPresets[i] = effect != nullptr
                                 ? new zePresets(Presets, effect->GetConfig().GetParamsCount())
                                 : nullptr;
    }
    return true;
}

void zeMasterEffectRecallBoard::ReleaseTable()
{
    if (m_EffectPresets != nullptr)
    {
        for (int i = 0; i < m_iEffectPresets; i++)
            delete m_EffectPresets[i];
        delete[] m_EffectPresets;
        m_EffectPresets = nullptr;
    }
    m_iEffectPresets = 0;
}

bool zeMasterEffectRecallBoard::Finish()
{
    ReleaseTable();
    return PreFinish();
}

void zeMasterEffectRecallBoard::Draw(zeTempo* tempo, zeEffectState* parent)
{
    PreDraw(tempo, parent);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool zeMasterEffectRecallBoard::Valid(int n, const char* operation) const
{
    if (n >= 0 && n < Presets)
        return true;
    zeLogError(zeText0("zeMasterEffectRecallBoard::") + operation + " > no preset " + IntToStr(n) +
               " (0 to " + IntToStr(Presets - 1) + ")");
    return false;
}

namespace
{

// Runs f(effect, table) on every element of the all-effects list from the
// first on, up to its first empty element, the end of the list or the end of
// the table; elements without a table are passed over.
template <class F>
void EveryEffect(zeEffectManager* manager, zePresets** table, int count, F&& f)
{
    if (manager == nullptr || table == nullptr)
        return;
    zeEffectsArray& all = manager->AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()) && i < count; i++)
    {
        zeEffect* effect = all.Get(i);
        if (effect == nullptr)
            return;
        if (table[i] != nullptr)
            f(*effect, *table[i]);
    }
}

} // namespace

void zeMasterEffectRecallBoard::SavePreset(int n)
{
    if (!Valid(n, "SavePreset"))
        return;
    if (m_pConsoleState != nullptr)
        m_PresetConsoleStates[n] = *m_pConsoleState;
    EveryEffect(m_pEffectManager, m_EffectPresets, m_iEffectPresets,
                [n](zeEffect& effect, zePresets& presets)
                { presets.Save(n, &effect.GetConfig(), effect.GetEffectState()); });
}

void zeMasterEffectRecallBoard::RestoreValueIndexes(zeEffect& effect, zePresets& presets, int n)
{
    zeConfig& config = effect.GetConfig();
    const int saved = presets.GetParams();
    const int now = config.GetParamsCount();
    const zeText0 where = zeText0("zeMasterEffectRecallBoard::LoadPreset > preset ") + IntToStr(n) +
                          ", " + effect.GetLabelName() + " (" + effect.GetConfigName() + "): ";
    if (saved != now)
        zeLogWarning(where + "saved for " + IntToStr(saved) + " parameters, the effect has " +
                     IntToStr(now) + " now");
    for (int p = 0; p < saved; p++)
    {
        const int index = presets.m_pValueIndexes[n][p];
        if (p >= now)
        {
            zeLogWarning(where + "parameter " + IntToStr(p) + " no longer exists; skipped");
            continue;
        }
        const int values = config.GetValuesCount(p);
        if (index < 0 || index >= values)
        {
            zeLogWarning(where + "parameter " + IntToStr(p) + " \"" +
                         config.GetParam(p).GetParamDefinition().GetName() + "\" has no value " +
                         IntToStr(index) + " now (" + IntToStr(values) + " values); skipped");
            continue;
        }
        config.SetCurrentValueIndex(p, index);
    }
}

void zeMasterEffectRecallBoard::LoadPreset(int n)
{
    if (!Valid(n, "LoadPreset"))
        return;
    EveryEffect(m_pEffectManager, m_EffectPresets, m_iEffectPresets,
                [this, n](zeEffect& effect, zePresets& presets)
                {
                    // A preset never saved for this effect leaves it as it is.
                    if (!presets.IsSaved(n))
                        return;
                    if (m_pConsoleState != nullptr)
                        *m_pConsoleState = m_PresetConsoleStates[n];
                    RestoreValueIndexes(effect, presets, n);
                    effect.SetEffectState(presets.m_pStates[n]);
                });
}

void zeMasterEffectRecallBoard::Interaction(zeIODeviceManager* devices)
{
    if (m_pEffectManager == nullptr || m_pConsoleState == nullptr)
        return;
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_SKIP,
                           [this](int action, int)
                           {
                               if (action < Presets)
                                   SavePreset(action);
                               else if (action < 2 * Presets)
                                   LoadPreset(action - Presets);
                           });
}

ZE_EFFECT_PLUGIN(MasterEffect, zeMasterEffectRecallBoardFactory, zeMasterEffectRecallBoard)
