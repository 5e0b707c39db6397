// Presets: an in-memory table of saved looks of one object, not stored in
// files. Each row records the current value index of every parameter of the
// object's configuration and a copy of the object's state; recalling a row
// sets the value indexes back and hands the saved state to the caller, who
// installs it.
//
// zePresets records effect states (zeEffectState). The table is written once
// for any state class with a default constructor, Init() and assignment
// (zePresetsT), so that it can be built and tested before the effect code
// that provides the state class.
#ifndef ZE_CONFIG_ZEPRESETS_H
#define ZE_CONFIG_ZEPRESETS_H

#include <cstdint>

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"

template <class State>
class zePresetsT : public zeAbstract
{
public:
    zePresetsT()
        : m_Rows(0), m_Params(0), m_pValueIndexes(nullptr), m_pStates(nullptr), m_pSaved(nullptr)
    {
    }
    zePresetsT(int rows, int parameters)
        : m_Rows(0), m_Params(0), m_pValueIndexes(nullptr), m_pStates(nullptr), m_pSaved(nullptr)
    {
        Init(rows, parameters);
    }
    zePresetsT(const zePresetsT&) = delete;
    zePresetsT& operator=(const zePresetsT&) = delete;
    ~zePresetsT() override { Finish(); }

    using zeAbstract::Init;
    // A table of `rows` unsaved rows of `parameters` value indexes each (a
    // negative count counts as 0). Replaces any table held before.
    bool Init(int rows, int parameters)
    {
        Finish();
        m_Rows = rows > 0 ? rows : 0;
        m_Params = parameters > 0 ? parameters : 0;
        if (m_Rows > 0)
        {
            m_pValueIndexes = new int32_t*[m_Rows];
            m_pStates = new State[m_Rows];
            m_pSaved = new int32_t[m_Rows];
            for (int r = 0; r < m_Rows; r++)
            {
                m_pValueIndexes[r] = new int32_t[m_Params > 0 ? m_Params : 1]();
                m_pStates[r].Init();
                m_pSaved[r] = 0;
            }
        }
        return true;
    }

    // Releases the table; afterwards it has no rows.
    bool Finish() override
    {
        if (m_pValueIndexes != nullptr)
        {
            for (int r = 0; r < m_Rows; r++)
                delete[] m_pValueIndexes[r];
            delete[] m_pValueIndexes;
        }
        delete[] m_pStates;
        delete[] m_pSaved;
        m_pValueIndexes = nullptr;
        m_pStates = nullptr;
        m_pSaved = nullptr;
        m_Rows = 0;
        m_Params = 0;
        return true;
    }

    // Records the configuration's current value indexes of parameters
    // 0 ... parameters - 1 and a copy of the state in the row. A row outside
    // the table or a missing configuration is logged and changes nothing.
    bool Save(int row, zeConfig* config, const State& state)
    {
        if (config == nullptr || !Check(row, "Save"))
        {
            if (config == nullptr)
                NoConfig("Save");
            return false;
        }
        for (int p = 0; p < m_Params; p++)
            m_pValueIndexes[row][p] = config->GetCurrentValueIndex(p);
        m_pStates[row] = state;
        m_pSaved[row] = 1;
        return true;
    }

    // Sets the row's value indexes back and returns the row's saved state;
    // returns the given state unchanged (and changes nothing) for a row that
    // was never saved, a row outside the table or a missing configuration.
    const State& Load(int row, zeConfig* config, const State& state)
    {
        if (config == nullptr || !Check(row, "Load"))
        {
            if (config == nullptr)
                NoConfig("Load");
            return state;
        }
        if (m_pSaved[row] == 0)
            return state;
        for (int p = 0; p < m_Params; p++)
            config->SetCurrentValueIndex(p, m_pValueIndexes[row][p]);
        return m_pStates[row];
    }

    int GetRows() const { return m_Rows; }
    int GetParams() const { return m_Params; }
    bool IsSaved(int row) const { return row >= 0 && row < m_Rows && m_pSaved[row] != 0; }

    int32_t m_Rows;
    int32_t m_Params;
    int32_t** m_pValueIndexes;
    State* m_pStates;
    int32_t* m_pSaved;

private:
    bool Check(int row, const char* operation) const
    {
        if (row >= 0 && row < m_Rows)
            return true;
        ZEDebug2->Error(zeText0("zePresets::") + operation + " > row " + IntToStr(row) +
                        " out of range (" + IntToStr(static_cast<int>(m_Rows)) + " rows)");
        return false;
    }

    static void NoConfig(const char* operation)
    {
        ZEDebug2->Error(zeText0("zePresets::") + operation + " > no configuration");
    }
};

class zeEffectState;
typedef zePresetsT<zeEffectState> zePresets;

#endif
