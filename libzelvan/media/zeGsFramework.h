// zeGsFramework: the capture devices of the machine, found with GStreamer's
// device monitor ("Video/Source" devices offering raw video) and merged with
// the devices the project prefers. Every listed device gets the label name
// "LIVEIN" + its position in the list, the name of its live texture.
//
// Calling order: SetPreferredDevices, LoadCaptureDevices (again to refresh),
// UpdateCaptureDevices and CheckCaptureDevice while running,
// CleanCaptureDevices before deletion. Runs on the frame loop's thread.
#pragma once

#include "media/zeVideoGraph.h"

class zeGsFramework : public zeVideoFramework
{
public:
    zeGsFramework() = default;
    ~zeGsFramework() override = default;

    // Rebuilds the capture-device list: the preferred devices first (a
    // "default" device when there is none), then the devices the monitor
    // finds take their places in order; those beyond are appended.
    zeCaptureDevices* LoadCaptureDevices() override;
    // The list as it is.
    zeCaptureDevices* UpdateCaptureDevices() override { return &m_CaptureDevices; }
    // Always false.
    bool CheckCaptureDevice(int index) override
    {
        (void)index;
        return false;
    }
    // Appends a copy unless a listed device has the same name (with case).
    bool AddCaptureDevice(zeCaptureDevice& device) override;
};
