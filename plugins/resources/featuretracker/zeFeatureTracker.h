// The feature tracker: a resource that draws nothing. Every enabled frame it
// reads the picture of its `texture` parameter back from the GPU, hands it
// to its first tracking system (zeFeatureTrackerSystem) and publishes that
// system's tracking data on outlet 0, from where the connected inlets (the
// particle effects' tracker emitters, for one) read it. A movie that feeds it
// is kept playing in step with the process-wide timer and looped at its end.
//
// The tracking systems come from the configuration's `trackersystems` list
// (name, live source, active flag, output texture); only the first one is
// given frames.
#pragma once

#include <cstdint>

#include "foundation/zeArray.h"
#include "resources/zeResource.h"

class zeConfigDefinition;
class zeEventList;
class zeFeatureTrackerSystem;
class zeTexture;

class zeFeatureTracker : public zeResource
{
public:
    // The parameters' reference numbers.
    enum Param
    {
        TEXTURE = 0,
        NUM_FEAT,
        REPLACE_LOST_FEAT,
        DIFF_MODE,
        NUM_SAMPLES,
        MIN_DIST,
        MIN_EIGEN,
        LIGHT_SENS,
        NUM_FRAMES,
        SAMPLE_RATE,
        BORDERX,
        BORDERY,
        PYRAMID_LEVELS,
        SUBSAMPLING,
        MAX_ITERATIONS,
        WINDOW_WIDTH,
        WINDOW_HEIGHT,
        MIN_DISPLACEMENT,
        MIN_DETERMINANT,
        MAX_RESIDUE,
        MIN_SEGMENT_LEN,
        MAX_SEGMENT_LEN,
        UPDATE_ON,
        PARAM_COUNT
    };

    zeFeatureTracker();
    ~zeFeatureTracker() override;

    using zeResource::Init;
    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;

    // Reads every numeric parameter into its field.
    void UpdateParameters();

    int GetUpdateCounter() const { return m_UpdateCounter; }
    int GetSystemCount() const { return static_cast<int>(m_TrackerSystems.Count()); }
    zeFeatureTrackerSystem* GetSystem(int i) { return m_TrackerSystems.Get(i); }

    int32_t m_NumFeat;
    int32_t m_ReplaceLostFeat;
    int32_t m_DiffMode;
    int32_t m_NumSamples;
    float m_MinDist;
    float m_MinEigen;
    int32_t m_LightSens;
    int32_t m_NumFrames;
    int32_t m_SampleRate;
    int32_t m_BorderX;
    int32_t m_BorderY;
    int32_t m_PyramidLevels;
    int32_t m_Subsampling;
    int32_t m_MaxIterations;
    int32_t m_WindowWidth;
    int32_t m_WindowHeight;
    float m_MinDisplacement;
    float m_MinDeterminant;
    float m_MaxResidue;
    float m_MinSegmentLen;
    float m_MaxSegmentLen;
    int32_t m_UpdateOn;

private:
    // Keeps a movie in play mode stream playing while the timer plays,
    // paused or stopped with it, and looped at its end.
    void ControlMovie(zeTexture* texture);
    // The context's settings from the parameters.
    void SyncContext(zeFeatureTrackerSystem* system);

    int32_t m_UpdateCounter;
    zeDynamicArray<zeFeatureTrackerSystem*> m_TrackerSystems;
    // The last refused values, logged once each.
    int32_t m_RefusedSubsampling;
    int32_t m_RefusedSampleRate;
};
