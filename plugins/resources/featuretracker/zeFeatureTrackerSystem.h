// One feature-tracking pipeline of the feature tracker: RGB frames become
// grey images, the first frames are averaged into a background image, good
// features are selected and then tracked from frame to frame, and every frame
// rewrites the tracking data (features with normalised positions and their
// motion, barycenter, variance, extent, averages and zone counts).
//
// States: created -> initialised (sizes and tracking objects made from the
// first frame) -> accumulating (the background's frames) -> started ->
// tracking. In difference mode the features are selected and tracked on
// |frame - background| instead of on the frame.
//
// The feature table is a ring of frames: once full, one frame is skipped and
// storing restarts at frame 0; the velocity of a feature comes from the two
// newest stored frames.
//
// Everything runs on the frame loop's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"
#include "media/zeTrackerData.h"

#include "zeKLT.h"

class zeFBO;
class zeResourceManager;
class zeTexture;
class zeVideoSample;

class zeFeatureTrackerSystem : public zeAbstract
{
public:
    // The limits of what a configuration may ask for: more features or
    // frames are cut to these (logged).
    static constexpr int kMaxFeatures = 10000;
    static constexpr int kMaxFrames = 1000;

    zeFeatureTrackerSystem();
    ~zeFeatureTrackerSystem() override;

    using zeAbstract::Init;
    // From the sample's format: false without a sample or tracking data, or
    // for a zero width or height.
    bool Init(int nFeatures, zeVideoSample* sample, unsigned replaceLost, unsigned sequentialMode,
              unsigned diffMode, int nFrames, int nSamples, int minDist, float minEigen,
              unsigned lightingInsensitive);
    bool Init(int nFeatures, int width, int height, unsigned replaceLost, unsigned sequentialMode,
              unsigned diffMode, int nFrames, int nSamples, int minDist, float minEigen,
              unsigned lightingInsensitive);
    // Builds the output texture at the frame size and attaches it to a new
    // framebuffer object. False without an output texture or an FBO.
    bool InitTextureOutput(zeResourceManager* manager);
    // The output texture, when its name is `name`; otherwise logged.
    void SetLiveOut(zeText0 name, zeTexture* texture);
    // Frees the tracking data, the tracking objects and the images; a second
    // call finds nothing left.
    bool Finish() override;

    // One frame of the state machine on an RGB (GL_RGB) or RGBA buffer of the
    // system's size.
    void Track(unsigned char* buffer, unsigned format);
    void StartTracking(unsigned char* buffer, unsigned format);
    void StartTrackingDiffMode();
    void ContinueTracking(unsigned char* buffer, unsigned format);
    // Tracks the sample's frame and rewrites the tracking data.
    void NewData(zeVideoSample* sample);

    // Image steps.
    void CopyBufferToImg(const unsigned char* buffer, unsigned char* image, unsigned format);
    void AddBufferToImg(const unsigned char* buffer, unsigned format);
    void CalcImg1Average();
    void CalcImgDiff0(const unsigned char* a, const unsigned char* b);
    void CalcImgDiff(const unsigned char* a, const unsigned char* b);

    int GetNFeatures() const { return m_pFeatureList != nullptr ? m_pFeatureList->nFeatures : 0; }
    zeTexture* GetTextureOut() { return m_pTextureOut; }
    KLT_TrackingContext GetTrackingContext() { return m_pTC; }
    KLT_FeatureList GetFeatureList() { return m_pFeatureList; }
    KLT_FeatureTable GetFeatureTable() { return m_pFeatureTable; }
    int IsInit() const { return m_bInit; }
    zeTrackerSystemData* GetData() { return m_pData; }
    zeText0 GetLive() const { return m_Live; }
    zeText0 GetName() const { return m_Name; }
    void SetLive(zeText0 live) { m_Live = live; }
    void SetName(zeText0 name) { m_Name = name; }
    int IsActive() const { return m_bActive; }
    void SetActive(unsigned active) { m_bActive = static_cast<int32_t>(active); }
    bool IsStarted() const { return m_bStarted; }
    int GetSampleCount() const { return m_SampleCount; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetNFrames() const { return m_NFrames; }
    int GetSizeX() const { return m_SizeX; }
    int GetSizeY() const { return m_SizeY; }
    const unsigned char* GetBackground() const { return m_pImg1; }

    float m_MinSegmentLen;
    float m_MaxSegmentLen;

private:
    // Frees the tracking objects and images (not the tracking data).
    void Release();
    // Deletes the tracking data's feature records and empties its list.
    void ClearFeatures();
    bool Pixels(unsigned format, int& bytes) const;

    zeText0 m_Name;
    zeText0 m_Live;
    int32_t m_bActive;
    zeText0 m_LiveOutName;
    zeTexture* m_pLiveTexture;
    zeTexture* m_pTextureOut;
    zeFBO* m_pFBO;
    int32_t m_FBOId;
    uint32_t m_AttachPoint;
    int32_t m_bInit;
    zeTrackerSystemData* m_pData;
    int32_t m_BufferSize;
    unsigned char* m_pBuffer;
    int32_t m_SampleCount;
    int32_t m_NSamples;
    bool m_bStarted;
    bool m_bFirstDiffFrame;
    bool m_bDiffMode;
    bool m_bReplaceLost;
    bool m_bSizeRefused;
    int32_t m_SizeX;
    int32_t m_SizeY;
    int32_t m_NFrames;
    int32_t m_FrameCount;
    unsigned char* m_pImg1;
    unsigned char* m_pImg2;
    float* m_pImgSum;
    unsigned char* m_pImgDiff0;
    unsigned char* m_pImgDiff;
    KLT_TrackingContext m_pTC;
    KLT_FeatureList m_pFeatureList;
    KLT_FeatureTable m_pFeatureTable;
    KLT_FeatureHistory m_pFeatureHistory;
};
