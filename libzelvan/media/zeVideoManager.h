// The video resource ("videomanager", resource type 2): the cameras (one
// live system per capture device or network stream, each shown in a camera
// texture named after its label, LIVEIN0, LIVEIN1, ...), the circular video
// buffers that record camera textures and the video buffer paths that load
// folders of pictures. Init builds them from the manager's configuration;
// Update, once per frame, moves the oldest queued frame of every camera into
// its texture and its circular buffers, posts it on the event list as a
// sample event (device id the manager's id, code the camera's index, value 0
// -1, value 1 the camera's frame count, pointer the camera's posted
// zeVideoSample whose buffer pointer is the frame's zeBucket; the bucket is
// held until the next Update) and advances the folder loads.
#pragma once

#include "foundation/zeArrays.h"
#include "media/zeCaptureDevice.h"
#include "media/zeVideoBuffer.h"
#include "resources/zeResource.h"

class zeEventList;
class zeLiveSystem;
class zeLiveSystems;
class zeResourceManager;

class zeVideoManager : public zeResource
{
public:
    zeVideoManager();
    ~zeVideoManager() override;

    zeVideoManager(const zeVideoManager&) = delete;
    zeVideoManager& operator=(const zeVideoManager&) = delete;

    using zeResource::Init;
    // Cameras and buffers from "preferreddevices", "autoreconnect",
    // "circularbuffer" and "videobuffer"; false without a resource manager.
    bool Init() override;
    // Releases the cameras and the buffer paths; the textures stay.
    bool Finish() override;
    void Update(zeEventList* events) override;

    // ---- Cameras by index ----------------------------------------------------------
    // Code 0 with state 1 reloads the capture devices; true.
    bool SetStatus(int code, signed char state);
    bool GetStatus(int code);
    // The camera's frame size in bytes; -1 without one.
    int GetValue(int code);
    // Index of the first camera with that label, -1 when none.
    int GetCode(zeText0 name);
    // The camera's own sample set to its graph's format and the bytes of
    // the frame retrieved now; null otherwise.
    void* GetPointer(int code);

    // ---- Cameras -------------------------------------------------------------------
    zeLiveSystem* CreateCamera(const zeCaptureDevice& device);
    zeLiveSystem* GetCameraByName(const zeText0& name, bool load, zeCaptureDevice customCD);
    zeLiveSystem* GetCamera(int index);
    int GetCameraCount();
    zeTextArray& GetCameraNames() { return m_CameraNames; }
    zeCaptureDevices& GetCaptureDevices(bool reload);
    zeLiveSystems* GetLiveSystems() { return m_pLiveSystems; }
    bool IsAutoReconnect() const { return m_bAutoReconnect; }

    // ---- Buffers -------------------------------------------------------------------
    zeCircularVideoBuffer* GetCircularVideoBuffer(int i) { return m_CircularVideoBuffers.Get(i); }
    int GetCircularVideoBufferCount() { return static_cast<int>(m_CircularVideoBuffers.Count()); }
    zeVideoBufferPath* GetVideoBufferPath(int i) { return m_VideoBufferPaths.Get(i); }
    int GetVideoBufferPathCount() { return static_cast<int>(m_VideoBufferPaths.Count()); }
    // The first buffer of path i.
    zeVideoBuffer* GetVideoBuffer(int i);
    int GetVideoBufferCount() { return static_cast<int>(m_VideoBufferPaths.Count()); }

    // ---- Timecodes -----------------------------------------------------------------
    // [Y years ][D days ]HH:MM:SS.CC
    static zeText0 NanosecondsToTimecode(unsigned long long nanoseconds);
    // [Y years ][D days ]H:MM:SS:FF.000; the text of 0 frames for a rate
    // that is not a positive number.
    static zeText0 FramesToTimecode(unsigned long long frames, double framesPerSecond);

private:
    zeResourceManager* Manager() const;

    zeTextArray m_CameraNames;
    zeLiveSystems* m_pLiveSystems;
    zeCaptureDevices m_CaptureDevices;
    zeCircularVideoBuffers m_CircularVideoBuffers;
    zeVideoBufferPaths m_VideoBufferPaths;
    bool m_bAutoReconnect;
};
