/*
 * Saves and restores snapshots of the console state and of each effect's settings. An action
 * number from Interaction leads to SavePreset or LoadPreset; both check the number, drop tables
 * whose effect has left the list and then walk the all-effects list. m_Tables ties a preset table
 * to each effect, while the console states sit in a separate array under the same preset numbers.
 * Init needs the effect manager already set, because it builds the tables from the manager's list.
 * Finish discards the tables.
 */
#include "zeMasterEffectRecallBoard.h"

#include <GL/glew.h>

#include "config/zeParam.h"
#include "foundation/zeAbstract.h"
#include "resources/zeEffectManager.h"
#include "zeEffectFrame.h"

zeMasterEffectRecallBoard::zeMasterEffectRecallBoard()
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
    for (zeConsoleState& state : m_PresetConsoleStates)
        state.Init();
    // Unlike EveryEffect, this goes on past an empty slot. The table lookup keeps an effect that
    // is listed twice from getting two tables.
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* effect = all.Get(i);
        if (effect != nullptr && TableOf(effect) == nullptr)
            AddTable(*effect);
    }
    return true;
}

void zeMasterEffectRecallBoard::ReleaseTable()
{
    m_Tables.clear();
}

void zeMasterEffectRecallBoard::AddTable(zeEffect& effect)
{
    m_Tables.push_back({&effect, effect.GetConfigName(),
                        std::make_unique<zePresets>(Presets, effect.GetConfig().GetParamsCount())});
}

void zeMasterEffectRecallBoard::DropLeftEffects()
{
    if (m_pEffectManager == nullptr)
        return;
    zeEffectsArray& all = m_pEffectManager->AllEffects();
    // Runs backwards so that an erase shifts only tables already checked: removing number 1 of 0
    // to 2 moves number 2 into its place, and 0 comes next.
    for (size_t t = m_Tables.size(); t-- > 0;)
    {
        bool present = false;
        // Compares addresses before names. The stored pointer may belong to a deleted effect, so
        // it is only compared here; the name is read from the list's own element, and only after
        // the match has shown that it is not null.
        for (int i = 0; i < static_cast<int>(all.Count()) && !present; i++)
            present = all.Get(i) == m_Tables[t].effect &&
                      all.Get(i)->GetConfigName() == m_Tables[t].config;
        if (!present)
            m_Tables.erase(m_Tables.begin() + static_cast<long>(t));
    }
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

// Runs f(effect) on every element of the all-effects list from the first
// on, up to its first empty element or the end of the list.
template <class F>
void EveryEffect(zeEffectManager* manager, F&& f)
{
    if (manager == nullptr)
        return;
    zeEffectsArray& all = manager->AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* effect = all.Get(i);
        // Effects behind the first empty slot are neither saved nor loaded, even if Init made
        // tables for them.
        if (effect == nullptr)
            return;
        f(*effect);
    }
}

} // namespace

void zeMasterEffectRecallBoard::SavePreset(int n)
{
    if (!Valid(n, "SavePreset"))
        return;
    if (m_pConsoleState != nullptr)
        m_PresetConsoleStates[n] = *m_pConsoleState;
    DropLeftEffects();
    EveryEffect(m_pEffectManager,
                [this, n](zeEffect& effect)
                {
                    zePresets* presets = TableOf(&effect);
                    if (presets == nullptr)
                    {
                        // AddTable appends, so the new table is the last one. The presets live on
                        // the heap, and later growth of m_Tables does not move them.
                        AddTable(effect);
                        presets = m_Tables.back().presets.get();
                    }
                    presets->Save(n, &effect.GetConfig(), effect.GetEffectState());
                });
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
    // Goes by the saved count: with 5 saved and 3 now, parameters 3 and 4 are skipped; with 3
    // saved and 5 now, parameters 3 and 4 are not touched.
    for (int p = 0; p < saved; p++)
    {
        const int index = presets.m_pValueIndexes[n][p];
        if (p >= now)
        {
            zeLogWarning(where + "parameter " + IntToStr(p) + " no longer exists; skipped");
            continue;
        }
        const int values = config.GetValuesCount(p);
        // A saved index of 4 no longer fits a parameter with 3 values; one with no values skips
        // whatever was saved.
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
    DropLeftEffects();
    EveryEffect(m_pEffectManager,
                [this, n](zeEffect& effect)
                {
                    // A preset never saved for this effect leaves it as it is.
                    zePresets* presets = TableOf(&effect);
                    if (presets == nullptr || !presets->IsSaved(n))
                        return;
                    // Reached only for an effect that has this preset saved, so a preset never
                    // saved leaves the console alone as well. The copy is repeated for each such
                    // effect.
                    if (m_pConsoleState != nullptr)
                        *m_pConsoleState = m_PresetConsoleStates[n];
                    RestoreValueIndexes(effect, *presets, n);
                    effect.SetEffectState(presets->m_pStates[n]);
                });
}

void zeMasterEffectRecallBoard::Interaction(zeIODeviceManager* devices)
{
    if (m_pEffectManager == nullptr || m_pConsoleState == nullptr)
        return;
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_SKIP,
                           [this](int action, int)
                           {
                               // Action 4 saves preset 4, action 13 loads preset 13 - 9 = 4, and
                               // 18 on do nothing.
                               if (action < Presets)
                                   SavePreset(action);
                               else if (action < 2 * Presets)
                                   LoadPreset(action - Presets);
                           });
}

ZE_EFFECT_PLUGIN(MasterEffect, zeMasterEffectRecallBoardFactory, zeMasterEffectRecallBoard)
