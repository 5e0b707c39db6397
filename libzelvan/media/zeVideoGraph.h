// The abstract bases of the media back end: a media graph (one pipeline that
// plays a file, a camera, a stream or a sound, or records) and the framework
// that enumerates capture devices. zeGsGraph and zeGsFramework are the
// GStreamer implementations.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"
#include "media/zeCaptureDevice.h"
#include "media/zeVideoFormat.h"

class zeBucketsPool;

class zeVideoGraph : public zeAbstract
{
public:
    zeVideoGraph() = default;
    ~zeVideoGraph() override = default;

    // Creates the pipeline; true on success.
    virtual bool InitGraph() = 0;
    // Stops and releases the pipeline.
    virtual bool FinishGraph() = 0;
    // A live capture pipeline for the device, delivering frames into the pool.
    virtual bool BuildLiveGraph(zeBucketsPool* pool, zeCaptureDevice device) = 0;
    // A pipeline that plays a media file; its frames reach the pool.
    virtual bool BuildLiveVideoGraph(zeText0 filename, zeBucketsPool* pool) = 0;
    virtual bool BuildLiveQTVideoGraph(zeText0 filename, zeBucketsPool* pool) = 0;
    // A pipeline that records frames into a file.
    virtual bool BuildRecordGraph(zeText0 filename, zeBucketsPool* pool) = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual void Pause() = 0;
    virtual void Seek(unsigned int frame, float rate) = 0;
    virtual bool IsRunning() = 0;
    virtual uint32_t GetFramesLength() = 0;
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetDuration() = 0;
    // Fetches the current frame into the pool.
    virtual int GetFrameBuffer(long* unused) = 0;
    virtual void SetVolume(float value) = 0;
    virtual void SetBalance(float value) = 0;
    virtual void SetBrightness(float value) = 0;
    virtual void SetContrast(float value) = 0;
    virtual void SetSaturation(float value) = 0;
    virtual void SetHue(float value) = 0;
    virtual bool IsEOS() = 0;
    virtual void SetEOS(bool eos) = 0;
    // UNKNOWN in the base.
    virtual zeStreamState GetState() { return ZE_STREAMSTATE_UNKNOWN; }

    int GetVideoMode() const { return m_VideoFormat.m_VideoMode; }
    zeVideoFormat GetVideoFormat() const { return m_VideoFormat; }
    zeAudioFormat GetAudioFormat() const { return m_AudioFormat; }
    // "UNKNOWN", "PAUSED", "PLAYING", "WAITING", "READY", "STOPPED"; "invalid
    // state" for any other value.
    static zeText0 StateToText(zeStreamState state);

protected:
    zeVideoFormat m_VideoFormat;
    zeAudioFormat m_AudioFormat;
};

class zeVideoFramework : public zeAbstract
{
public:
    zeVideoFramework() = default;
    // Empties both lists.
    ~zeVideoFramework() override;

    // The preferred list becomes copies of the devices; every capture device
    // named like a preferred device takes that device's format and label.
    virtual void SetPreferredDevices(zeCaptureDevices* devices);
    // Every capture device with the device's path takes the format and label
    // of the first preferred device of the device's name (none: unchanged).
    virtual void SetPreferredFormat(const zeCaptureDevice& device);
    virtual zeCaptureDevices* GetPreferredDevices() { return &m_PreferredDevices; }
    virtual zeCaptureDevices* GetCaptureDevices() { return &m_CaptureDevices; }
    virtual zeCaptureDevices* LoadCaptureDevices() = 0;
    virtual zeCaptureDevices* UpdateCaptureDevices() = 0;
    virtual bool CheckCaptureDevice(int index) = 0;
    virtual bool AddCaptureDevice(zeCaptureDevice& device) = 0;
    virtual void CleanCaptureDevices() { m_CaptureDevices.Empty(); }

protected:
    zeCaptureDevices m_CaptureDevices;
    zeCaptureDevices m_PreferredDevices;
};
