// A live system is one running capture: a capture device, the media graph
// that captures from it, the buckets pool its streaming thread fills, the
// sample describing the frames and the texture that shows them.
// zeLiveSystems is the video manager's list of them with the framework that
// finds the devices.
#pragma once

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "media/zeCaptureDevice.h"
#include "media/zeVideoFormat.h"

class zeBucketsPool;
class zeTexture;
class zeVideoFramework;
class zeVideoGraph;

enum zeLiveSystemType : int
{
    ZE_LIVESYSTEM_DEVICEPATH = 0,
    ZE_LIVESYSTEM_DEFAULT = 1
};

class zeLiveSystem
{
public:
    // Default device, stopped, type default.
    zeLiveSystem();
    // A copy of the device, stopped; type device path when it has a path.
    explicit zeLiveSystem(zeCaptureDevice device);
    virtual ~zeLiveSystem();

    zeLiveSystem(const zeLiveSystem&) = delete;
    zeLiveSystem& operator=(const zeLiveSystem&) = delete;

    // Starts (or restarts) the capture: pool, graph built and playing,
    // sample; true when all three exist.
    bool Init();
    // Stops the capture and releases graph, pool and sample.
    void Finish();

    void SetCaptureDevice(zeCaptureDevice device) { m_CaptureDevice = device; }
    zeCaptureDevice GetCaptureDevice() { return m_CaptureDevice; }
    zeText0 GetDeviceName() { return m_CaptureDevice.GetName(); }
    zeText0 GetLabelName() { return m_CaptureDevice.GetLabelName(); }
    void SetTexture(zeTexture* texture) { m_pTexture = texture; }
    zeTexture* GetTexture() { return m_pTexture; }
    void SetType(zeLiveSystemType type) { m_Type = type; }
    zeLiveSystemType GetType() { return m_Type; }
    zeVideoGraph* GetVideoGraph() { return m_pVideoGraph; }
    zeVideoSample* GetVideoSample() { return m_pVideoSample; }
    zeBucketsPool* GetBucketsPool() { return m_pBucketsPool; }

    // The frame size the texture was last built for (0 before).
    int m_BuiltWidth = 0;
    int m_BuiltHeight = 0;

    // The frame the video manager last posted as a sample event (its buffer
    // pointer the pool's retrieved bucket), whether that bucket is still
    // held for the event, and how many frames were posted.
    zeVideoSample m_PostedSample;
    bool m_bPostedPending = false;
    int32_t m_PostedFrames = 0;

private:
    zeLiveSystemType m_Type;
    zeCaptureDevice m_CaptureDevice;
    zeBucketsPool* m_pBucketsPool;
    zeVideoGraph* m_pVideoGraph;
    zeVideoSample* m_pVideoSample;
    zeTexture* m_pTexture;
};

class zeLiveSystems : public zeLiveSystemPtrs
{
public:
    // Empty, with a new GStreamer framework.
    zeLiveSystems();
    // Deletes the framework, not the live systems.
    ~zeLiveSystems() override;

    zeLiveSystems(const zeLiveSystems&) = delete;
    zeLiveSystems& operator=(const zeLiveSystems&) = delete;

    // Hands the devices to the framework as preferred ones and loads the
    // capture devices; whether any was found.
    bool LoadLiveSystems(zeCaptureDevices* devices);
    // Stops the cameras whose device went away, restarts those that came
    // back (when the framework says they can be opened); false.
    bool UpdateLiveSystems();
    // Empties the framework's list, finishes and deletes every live system.
    bool UnloadLiveSystems();
    zeVideoFramework* GetVideoFramework() { return m_pVideoFramework; }
    // The present flag of the live system's device; false without one.
    bool GetStatus(int index);

private:
    zeVideoFramework* m_pVideoFramework;
};

// Placeholders of the same area: nothing creates them.
class zeVideoIn : public zeAbstract
{
public:
    bool Init() override { return true; }
    bool Finish() override { return true; }
};

class zeVideoOut : public zeAbstract
{
public:
    bool Init() override { return true; }
    bool Finish() override { return true; }
};
