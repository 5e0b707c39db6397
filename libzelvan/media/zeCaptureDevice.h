// A capture source (a camera or a network stream) with the settings the
// project asks for it, and the list type of such devices.
#pragma once

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "media/zeVideoFormat.h"

// A plain value describing one source: identity texts, two flags, a video format and the requested
// source settings. Only the name, label, path, format and flags have setters; the description,
// port, size, bpp and flips come from the constructor or from a copy of another device.
class zeCaptureDevice
{
public:
    // Nothing present, nothing preferred, empty texts, default format.
    zeCaptureDevice();
    // Present, not preferred; the label name is the name.
    zeCaptureDevice(const zeText0& name, const zeText0& description, const zeText0& path, int port,
                    int sourceWidth, int sourceHeight, int sourceBpp, int sourceFlipH,
                    int sourceFlipV);
    // LoadCaptureDevices depends on copying: it changes a copy of a listed device and puts that
    // back with Set, so a new member must copy correctly too.
    zeCaptureDevice(const zeCaptureDevice& other) = default;
    zeCaptureDevice& operator=(const zeCaptureDevice& other) = default;
    virtual ~zeCaptureDevice() = default;

    const zeText0& GetName() const { return m_Name; }
    const zeText0& GetDescription() const { return m_Description; }
    const zeText0& GetPath() const { return m_Path; }
    const zeText0& GetLabelName() const { return m_LabelName; }
    int GetPort() const { return m_Port; }
    int GetSourceWidth() const { return m_SourceWidth; }
    int GetSourceHeight() const { return m_SourceHeight; }
    int GetSourceBpp() const { return m_SourceBpp; }
    int GetSourceFlipH() const { return m_SourceFlipH; }
    int GetSourceFlipV() const { return m_SourceFlipV; }
    bool IsPresent() const { return m_bPresent; }
    bool IsPreferred() { return m_bPreferred; }
    // Hands out the member itself, so the caller can change the format in place; a const device
    // cannot be asked.
    zeVideoFormat& GetVideoFormat() { return m_VideoFormat; }

    // Leaves the label alone, even where the constructor made it equal to the name.
    void SetName(const zeText0& name) { m_Name = name; }
    void SetLabelName(const zeText0& label) { m_LabelName = label; }
    void SetPath(const zeText0& path) { m_Path = path; }
    void SetVideoFormat(const zeVideoFormat& format) { m_VideoFormat = format; }
    void Present(bool present) { m_bPresent = present; }
    void SetPreffered(bool preferred) { m_bPreferred = preferred; }

private:
    bool m_bPresent;
    bool m_bPreferred;
    // Compared by AddCaptureDevice to refuse duplicates.
    zeText0 m_Name;
    zeText0 m_Description;
    zeText0 m_Path;
    zeVideoFormat m_VideoFormat;
    int32_t m_Port;
    int32_t m_SourceWidth;
    int32_t m_SourceHeight;
    int32_t m_SourceBpp;
    int32_t m_SourceFlipH;
    int32_t m_SourceFlipV;
    zeText0 m_LabelName;
};

ZE_ARRAY(zeCaptureDevices, zeCaptureDevice);
