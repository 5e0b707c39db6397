/*
 * Thin layer over one OpenNI context and its two generators. Open comes first, then the generators
 * are created in that context, and generation is started before the waits and map reads can
 * deliver frames. Close undoes all of it.
 */
#include "zeDepthCamera.h"

zeDepthCamera::zeDepthCamera() : m_bOpen(false) {}

zeDepthCamera::~zeDepthCamera()
{
    // Inside a destructor this reaches zeDepthCamera's own Close, not an override in a derived
    // class.
    Close();
}

XnStatus zeDepthCamera::Open()
{
    const XnStatus status = m_Context.Init();
    // Stays false when Init fails, so that Close does not try to stop a context that never opened.
    m_bOpen = status == XN_STATUS_OK;
    return status;
}

XnStatus zeDepthCamera::CreateDepth()
{
    return m_DepthGenerator.Create(m_Context);
}

XnDepthPixel zeDepthCamera::GetDeviceMaxDepth()
{
    // Without a generator the answer is 0.
    return m_DepthGenerator.IsValid() ? m_DepthGenerator.GetDeviceMaxDepth() : 0;
}

XnStatus zeDepthCamera::SetDepthOutputMode(const XnMapOutputMode& mode)
{
    if (!m_DepthGenerator.IsValid())
        return XN_STATUS_INVALID_OPERATION;
    return m_DepthGenerator.SetMapOutputMode(mode);
}

XnStatus zeDepthCamera::CreateImage()
{
    return m_ImageGenerator.Create(m_Context);
}

XnStatus zeDepthCamera::StartGeneratingAll()
{
    return m_Context.StartGeneratingAll();
}

XnStatus zeDepthCamera::WaitForImage()
{
    return m_Context.WaitOneUpdateAll(m_ImageGenerator);
}

XnStatus zeDepthCamera::WaitForDepth()
{
    return m_Context.WaitOneUpdateAll(m_DepthGenerator);
}

// The maps are read with their generator's output mode for their size
// (OpenNI's meta data classes bind misaligned references to its own packed
// records).
const XnRGB24Pixel* zeDepthCamera::GetImageMap(unsigned int& width, unsigned int& height)
{
    // Zeroed before the checks, so each early return leaves an empty size beside the null map.
    width = height = 0;
    // The returned pixel type holds only for RGB24, so any other format counts as no map.
    if (!m_ImageGenerator.IsValid() || m_ImageGenerator.GetPixelFormat() != XN_PIXEL_FORMAT_RGB24)
        return nullptr;
    const XnRGB24Pixel* map = m_ImageGenerator.GetRGB24ImageMap();
    XnMapOutputMode mode;
    if (map == nullptr || m_ImageGenerator.GetMapOutputMode(mode) != XN_STATUS_OK)
        return nullptr;
    width = mode.nXRes;
    height = mode.nYRes;
    return map;
}

const XnDepthPixel* zeDepthCamera::GetDepthMap(unsigned int& width, unsigned int& height)
{
    width = height = 0;
    if (!m_DepthGenerator.IsValid())
        return nullptr;
    const XnDepthPixel* map = m_DepthGenerator.GetDepthMap();
    XnMapOutputMode mode;
    if (map == nullptr || m_DepthGenerator.GetMapOutputMode(mode) != XN_STATUS_OK)
        return nullptr;
    width = mode.nXRes;
    height = mode.nYRes;
    return map;
}

void zeDepthCamera::Close()
{
    if (m_bOpen)
        m_Context.StopGeneratingAll();
    // The generators live in the context and are released before it.
    m_ImageGenerator.Release();
    m_DepthGenerator.Release();
    m_Context.Release();
    m_bOpen = false;
}
