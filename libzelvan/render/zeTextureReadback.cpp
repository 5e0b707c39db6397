// Reading a texture's pixels back from the GPU: into a caller's buffer, into
// the texture's own client-side pixel buffer, and into a grey-level histogram
// with the luminance and contrast derived from it.
#include <GL/glew.h>
#include <FreeImage.h>

#include <cstdint>
#include <new>
#include <vector>

#include "foundation/zeDebug.h"
#include "render/zeGLManager.h"
#include "render/zeTexture.h"

namespace
{

zeText0 PointerText(const void* pointer)
{
    return IntToStr(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
}

} // namespace

bool zeTexture::GetBuffer(void* buffer, unsigned int format, unsigned int type)
{
    return GetBuffer(buffer, format, type, 1);
}

// No buffer size is passed, so the caller must provide enough room for level 0 in the given
// format, type and alignment. A row of 5 GL_BGR byte pixels takes 15 bytes at alignment 1 and 16
// at alignment 4.
bool zeTexture::GetBuffer(void* buffer, unsigned int format, unsigned int type, int alignment)
{
    glBindTexture(m_Param.target, m_glid);
    if (buffer == nullptr)
    {
        zeLogError(zeText0("zeTexture::GetBuffer > p_buffer: ") + PointerText(buffer));
        return false;
    }
    if (format != GL_RGB && format != GL_RGBA && format != GL_BGR && format != GL_BGRA)
    {
        zeLogError(zeText0("zeTexture::GetBuffer > p_format: ") + IntToStr(format));
        return false;
    }
    if (type != GL_BYTE && type != GL_UNSIGNED_BYTE && type != GL_FLOAT)
    {
        zeLogError(zeText0("zeTexture::GetBuffer >  p_type: ") + IntToStr(type));
        return false;
    }
    // Rows aligned as asked; at 1, without padding: the caller's buffer
    // holds exactly width x height pixels (texture widths are multiples of 4,
    // so for them this is also GL's default layout).
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // Row length and skips set elsewhere would shift or spread the rows written to the buffer. The
    // attribute push above lets the pop below restore those settings.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glGetTexImage(m_Param.target, 0, format, type, buffer);
    glPopClientAttrib();
    glBindTexture(m_Param.target, 0);
    if (m_pGLManager != nullptr)
        m_pGLManager->CheckErrors("copying texture to buffer");
    return true;
}

void zeTexture::FreeBufferData()
{
    delete[] m_pBufferData;
    m_pBufferData = nullptr;
}

// Returns true only when a new buffer was allocated; false can also mean that a fitting one is
// still there, so callers test m_pBufferData instead. For 640x480 at 3 bytes a forced call
// allocates 921600 bytes, the same call again keeps them, and one at 4 bytes frees them and
// allocates 1228800.
bool zeTexture::ResetBufferData(bool force, int bytesPerPixel)
{
    const int components = bytesPerPixel > 0 ? bytesPerPixel : m_Components;
    const bool outOfDate = m_BufferDataWidth != static_cast<int32_t>(m_Width) ||
                           m_BufferDataHeight != static_cast<int32_t>(m_Height) ||
                           m_BufferDataComponents != components;
    if (!outOfDate && !force)
        return false;
    if (m_pBufferData != nullptr && outOfDate)
    {
        FreeBufferData();
        // An outdated buffer is replaced even without force; when there was no buffer, only force
        // creates one.
        force = true;
    }
    if (!force || m_pBufferData != nullptr)
        return false;

    // The size is recorded before the allocation. If that fails, an unforced call sees nothing out
    // of date, while a forced one tries again because the pointer is null.
    m_BufferDataWidth = static_cast<int32_t>(m_Width);
    m_BufferDataHeight = static_cast<int32_t>(m_Height);
    m_BufferDataComponents = bytesPerPixel != 0 ? bytesPerPixel : m_Components;
    if (m_BufferDataWidth > 0 && m_BufferDataHeight > 0 && m_BufferDataComponents > 0)
    {
        const size_t bytes = static_cast<size_t>(m_BufferDataWidth) * m_BufferDataHeight *
                             static_cast<size_t>(m_BufferDataComponents);
        m_pBufferData = new (std::nothrow) unsigned char[bytes];
    }
    return m_pBufferData != nullptr;
}

// Luminance is the mean level; contrast is the mean squared distance from it, taken per band of
// levels and averaged over five bands. With 10 pixels at level 0 and 10 at 255 the mean is 2550 /
// 20 = 127, the bands give 16129 and 16384, and contrast is 32513 / 5 = 6502.
bool zeTexture::HistogramStatistics(const uint32_t histogram[256], int& luminance, int& contrast)
{
    uint64_t count = 0;
    uint64_t weighted = 0;
    for (int i = 0; i < 256; i++)
    {
        count += histogram[i];
        weighted += static_cast<uint64_t>(histogram[i]) * static_cast<uint64_t>(i);
    }
    // Returns before the outputs are written, so the callers keep their previous values for an
    // empty histogram.
    if (count == 0)
        return false;
    const int64_t mean = static_cast<int64_t>(weighted / count);

    uint64_t bandCount[5] = {0, 0, 0, 0, 0};
    uint64_t bandSum[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 256; i++)
    {
        // Bands are 52 levels wide except the last, 208 to 255, which has 48; 255 / 52 = 4 stays
        // inside the arrays.
        const int band = i / 52;
        const int64_t d = static_cast<int64_t>(i) - mean;
        bandCount[band] += histogram[i];
        bandSum[band] += static_cast<uint64_t>(histogram[i]) * static_cast<uint64_t>(d * d);
    }
    uint64_t spread = 0;
    for (int b = 0; b < 5; b++)
        if (bandCount[b] > 0)
            spread += bandSum[b] / bandCount[b];

    luminance = static_cast<int>(mean);
    // Divided by five even when bands are empty, so an image confined to one band gets a fifth of
    // that band's value.
    contrast = static_cast<int>(spread / 5);
    return true;
}

bool zeTexture::CalculateLuminanceAndConstrast(int left, int top, int right, int bottom)
{
    if (m_Width == 0 || m_Height == 0)
        return false;
    // Four zeros stand for the whole texture. FreeImage_Copy excludes right and bottom, and the
    // test below needs two pixels each way: left 10 with right 11 is refused, right 12 passes.
    const bool rectangle = left != 0 || top != 0 || right != 0 || bottom != 0;
    if (rectangle && (right - left - 1 < 1 || bottom - top - 1 < 1))
    {
        zeLogError("zeTexture::CalculateLuminanceAndConstrast freeimage problem");
        return false;
    }

    // Read in FreeImage's own channel order, so that its grey levels weigh
    // red, green and blue as they are.
#if FI_RGBA_RED == 2
    const unsigned int order = GL_BGRA;
#else
    const unsigned int order = GL_RGBA;
#endif
    // Four bytes a pixel keep each row a multiple of 4, so the packed read matches the pitch given
    // to FreeImage below.
    std::vector<unsigned char> block(static_cast<size_t>(m_Width) * m_Height * 4);
    if (!GetBuffer(block.data(), order, GL_UNSIGNED_BYTE))
        return false;

    FIBITMAP* image = FreeImage_ConvertFromRawBits(
        block.data(), static_cast<int>(m_Width), static_cast<int>(m_Height),
        static_cast<int>(m_Width * 4), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
        FALSE);
    if (image != nullptr && rectangle)
    {
        // The copy counts top from the image's upper edge, which is the last row GL delivered. The
        // full image is unloaded even if the copy fails; the null part then takes the error branch
        // and the old statistics stay.
        FIBITMAP* part = FreeImage_Copy(image, left, top, right, bottom);
        FreeImage_Unload(image);
        image = part;
    }

    DWORD histogram[256];
    if (image != nullptr && FreeImage_GetHistogram(image, histogram, FICC_BLACK))
    {
        for (int i = 0; i < 256; i++)
            m_Histogram[i] = histogram[i];
        int luminance = m_Luminance;
        int contrast = m_Contrast;
        if (HistogramStatistics(m_Histogram, luminance, contrast))
        {
            m_Luminance = luminance;
            m_Contrast = contrast;
        }
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Push("zeTexture::CalculateLuminanceAndConstrast Histogram OK");
    }
    else
    {
        zeLogError("zeTexture::CalculateLuminanceAndConstrast Histogram error");
    }
    if (image != nullptr)
        FreeImage_Unload(image);
    return true;
}
