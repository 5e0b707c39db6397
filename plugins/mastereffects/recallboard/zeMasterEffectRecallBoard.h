// recallboard: nine presets of the project's live state, kept in memory from
// Init to Finish. Device-code actions (value i of "codes" binds action i; the
// device value is not read):
//   0 to 8   save preset 0 to 8
//   9 to 17  load preset 0 to 8
// A preset holds the console state and, for every effect of the all-effects
// list (this master effect included, up to its first empty slot), the
// effect's state (activation, alpha, tint, tempo, ...) and the current value
// index of each of its parameters. Loading a preset never saved changes
// nothing.
//
// Every preset table belongs to one effect object, not to a place in the
// list: effects may be added, deleted and moved while the project runs (and
// the console renumbers their ids by position each time), and each keeps its
// own presets. Init makes a table for every effect there is, sized for the
// parameters it has at that moment; an effect added later gets one at the
// first save; the table of an effect that left the list is dropped. When an
// effect's configuration has changed since, loading restores only the
// parameters that are still there with a value at the saved index; every
// entry skipped is logged.
//
// Nothing fires until the console has given the effect manager and its state
// (zeMasterEffect::Set).
#ifndef ZE_PLUGINS_ZEMASTEREFFECTRECALLBOARD_H
#define ZE_PLUGINS_ZEMASTEREFFECTRECALLBOARD_H

#include <memory>
#include <vector>

#include "config/zePresets.h"
#include "console/zeConsoleState.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"

class zeMasterEffectRecallBoard : public zeMasterEffect
{
public:
    static constexpr int Presets = 9;

    zeMasterEffectRecallBoard();
    ~zeMasterEffectRecallBoard() override;

    bool Init() override;
    bool Finish() override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;

    // n from 0 to 8; any other n is logged and does nothing.
    void SavePreset(int n);
    void LoadPreset(int n);

    // The preset table of the effect at element i of the all-effects list
    // now; null for an empty element, outside the list, or an effect without
    // a table.
    zePresets* GetEffectPresets(int i) const
    {
        const zeEffect* effect =
            m_pEffectManager != nullptr ? m_pEffectManager->AllEffects().Get(i) : nullptr;
        return effect != nullptr ? TableOf(effect) : nullptr;
    }
    // The number of tables held.
    int GetEffectPresetsCount() const { return static_cast<int>(m_Tables.size()); }
    const zeConsoleState& GetPresetConsoleState(int n) const { return m_PresetConsoleStates[n]; }

private:
    // Whether n names a preset; logs the one that does not.
    bool Valid(int n, const char* operation) const;
    // Sets the configuration's current value indexes from row n of the
    // table, skipping (and logging) every entry that no longer fits the
    // effect's parameters.
    void RestoreValueIndexes(zeEffect& effect, zePresets& presets, int n);
    // Deletes every preset table; afterwards there is none.
    void ReleaseTable();
    // The table of the effect; null when it has none.
    zePresets* TableOf(const zeEffect* effect) const
    {
        for (const Table& table : m_Tables)
            if (table.effect == effect && table.config == effect->GetConfigName())
                return table.presets.get();
        return nullptr;
    }
    // Drops the tables of effects no longer in the list.
    void DropLeftEffects();

    // One effect's presets, kept for that effect object. The configuration
    // name tells a new effect made where a deleted one was from it.
    struct Table
    {
        const zeEffect* effect;
        zeText0 config;
        std::unique_ptr<zePresets> presets;
    };
    void AddTable(zeEffect& effect);

    zeConsoleState m_PresetConsoleStates[Presets];
    std::vector<Table> m_Tables;
};

#endif
