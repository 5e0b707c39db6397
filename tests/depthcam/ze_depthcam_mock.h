// A depth camera made of OpenNI's mock generators: the device's context is
// opened with a mock depth node and a mock image node in it, which OpenNI
// then hands the device as its generators. Each wait pushes the next frame
// of a scene into its mock node and updates the context, as a camera that
// always has its next frame ready.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "zeDepthCamera.h"
#include "zeKinect.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"

namespace zetest
{

const int kCamWidth = 640;
const int kCamHeight = 480;

// The depth of every pixel of frame n.
typedef std::function<void(int n, std::vector<XnDepthPixel>& depth)> zeDepthScene;

class MockCamera : public zeDepthCamera
{
public:
    explicit MockCamera(zeDepthScene scene, bool withImage = true)
        : m_Scene(std::move(scene)), m_bWithImage(withImage)
    {
    }

    XnStatus Open() override
    {
        XnStatus status = zeDepthCamera::Open();
        if (status != XN_STATUS_OK)
            return status;
        const XnMapOutputMode mode = {kCamWidth, kCamHeight, 30};
        status = m_MockDepth.Create(m_Context, "mockdepth");
        if (status == XN_STATUS_OK)
            status = m_MockDepth.SetMapOutputMode(mode);
        if (status == XN_STATUS_OK && m_bWithImage)
        {
            status = m_MockImage.Create(m_Context, "mockimage");
            if (status == XN_STATUS_OK)
                status = m_MockImage.SetMapOutputMode(mode);
            if (status == XN_STATUS_OK)
                status = m_MockImage.SetPixelFormat(XN_PIXEL_FORMAT_RGB24);
        }
        return status;
    }
    // The mocks never report new data on their own: the next frame is pushed
    // and the context updated without waiting.
    XnStatus WaitForImage() override
    {
        std::vector<XnRGB24Pixel> rgb(kCamWidth * kCamHeight, XnRGB24Pixel{10, 20, 30});
        m_ImageFrame++;
        XnStatus status = m_MockImage.SetData(m_ImageFrame, m_ImageFrame * 33333u,
                                              static_cast<XnUInt32>(rgb.size() * 3),
                                              reinterpret_cast<const XnUInt8*>(rgb.data()));
        return status != XN_STATUS_OK ? status : m_Context.WaitNoneUpdateAll();
    }
    XnStatus WaitForDepth() override
    {
        std::vector<XnDepthPixel> depth(kCamWidth * kCamHeight, 0);
        m_Scene(m_DepthFrame, depth);
        m_DepthFrame++;
        XnStatus status =
            m_MockDepth.SetData(m_DepthFrame, m_DepthFrame * 33333u,
                                static_cast<XnUInt32>(depth.size() * 2), depth.data());
        return status != XN_STATUS_OK ? status : m_Context.WaitNoneUpdateAll();
    }
    // The mock nodes go with the context they live in.
    void Close() override
    {
        zeDepthCamera::Close();
        m_MockImage.Release();
        m_MockDepth.Release();
    }
    ~MockCamera() override { Close(); }

    int DepthFrames() const { return m_DepthFrame; }

private:
    zeDepthScene m_Scene;
    bool m_bWithImage;
    xn::MockDepthGenerator m_MockDepth;
    xn::MockImageGenerator m_MockImage;
    XnUInt32 m_ImageFrame = 0;
    int m_DepthFrame = 0;
};

inline std::string Num(const std::string& v)
{
    return "<VAL>" + D(v, "NUM") + "</VAL>";
}

inline std::string Fun(const std::string& v)
{
    return "<VAL>" + D(v, "FUNCTION") + "</VAL>";
}

// A configuration file of the device: the object's three parameters, then
// the given ones (the loader adds every other declared one).
inline std::string KinectConfig(const std::string& outlets, const std::string& params)
{
    return ConfigFile("depthcam",
                      Param("inlet", "INLET", Val({"INVALID"})) +
                          Param("outlet", "OUTLET", outlets.empty() ? Val({"INVALID"}) : outlets) +
                          Param("script", "SCRIPT", Val({"INVALID"})) + params);
}

} // namespace zetest
