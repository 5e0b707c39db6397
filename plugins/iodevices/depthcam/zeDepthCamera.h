// zeDepthCamera: the depth camera as the device sees it, one OpenNI context
// with a depth generator and an image generator. Every OpenNI call of the
// device goes through this class, so that a test can open the same context
// with OpenNI's mock generators in it and feed them frames of its own
// (override Open and the two waits).
//
// Statuses are OpenNI statuses: 0 is success.
//
// OpenNI reads a real camera on threads of its own while the generators run;
// Close stops generation and releases the generators and the context, which
// stops and joins those threads. After Close the maps are null until the
// camera is opened again. Frame-loop thread only.
#pragma once

#include <cstdint>

#include <XnCppWrapper.h>

class zeDepthCamera
{
public:
    zeDepthCamera();
    // Close.
    virtual ~zeDepthCamera();

    zeDepthCamera(const zeDepthCamera&) = delete;
    zeDepthCamera& operator=(const zeDepthCamera&) = delete;

    // Opens the context, without a configuration file.
    virtual XnStatus Open();
    // A depth generator on the camera that OpenNI chooses.
    XnStatus CreateDepth();
    XnDepthPixel GetDeviceMaxDepth();
    XnStatus SetDepthOutputMode(const XnMapOutputMode& mode);
    XnStatus CreateImage();
    XnStatus StartGeneratingAll();
    // Block until the generator has a new frame, then update every generator.
    virtual XnStatus WaitForImage();
    virtual XnStatus WaitForDepth();
    // Whether the generator exists (it may have no frame yet).
    bool HasImage() const { return m_ImageGenerator.IsValid(); }
    bool HasDepth() const { return m_DepthGenerator.IsValid(); }
    // The newest frames with their size; null (size 0) while the generator
    // does not exist or has no frame.
    const XnRGB24Pixel* GetImageMap(unsigned int& width, unsigned int& height);
    const XnDepthPixel* GetDepthMap(unsigned int& width, unsigned int& height);
    // Stops generation and releases the generators and the context.
    virtual void Close();

    bool IsOpen() const { return m_bOpen; }
    static const char* StatusText(XnStatus status) { return xnGetStatusString(status); }

protected:
    xn::Context m_Context;
    xn::DepthGenerator m_DepthGenerator;
    xn::ImageGenerator m_ImageGenerator;
    bool m_bOpen;
};
