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
// Init makes one preset table per element of the all-effects list, sized for
// the parameters the effect has at that moment; an effect added later has
// none. When an effect's configuration has changed since, loading restores
// only the parameters that are still there with a value at the saved index;
// every entry skipped is logged.
//
// Nothing fires until the console has given the effect manager and its state
// (zeMasterEffect::Set).
#ifndef ZE_PLUGINS_ZEMASTEREFFECTRECALLBOARD_H
#define ZE_PLUGINS_ZEMASTEREFFECTRECALLBOARD_H

#include "config/zePresets.h"
#include "console/zeConsoleState.h"
#include "resources/zeEffect.h"

class zeMasterEffectRecallBoard : public zeMasterEffect
{
public:
    static const int Presets = 9;

    zeMasterEffectRecallBoard();
    ~zeMasterEffectRecallBoard() override;

    bool Init() override;
    bool Finish() override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;

    // n from 0 to 8; any other n is logged and does nothing.
    void SavePreset(int n);
    void LoadPreset(int n);

    // The preset table of element i of the all-effects list at Init; null
    // for an empty element, outside the table, or without a table.
    zePresets* GetEffectPresets(int i) const
    {
        if (m_EffectPresets == nullptr || i < 0 || i >= m_iEffectPresets)
            return nullptr;
        return m_EffectPresets[i];
    }
    int GetEffectPresetsCount() const { return m_iEffectPresets; }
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

    zeConsoleState m_PresetConsoleStates[Presets];
    zePresets** m_EffectPresets;
    int m_iEffectPresets;
};

#endif
