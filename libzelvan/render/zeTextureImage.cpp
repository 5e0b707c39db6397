#include "render/zeTextureImage.h"

#include <GL/glew.h>

#include "render/zeTexture.h"

namespace
{

// Replaces image by converted (unloading image) unless the conversion failed.
FIBITMAP* Replace(FIBITMAP* image, FIBITMAP* converted)
{
    FreeImage_Unload(image);
    return converted;
}

bool IsGrey8(FIBITMAP* image)
{
    return FreeImage_GetBPP(image) == 8 && FreeImage_GetColorType(image) == FIC_MINISBLACK;
}

} // namespace

FIBITMAP* zeTexPrepareBitmap(FIBITMAP* image)
{
    if (image == nullptr)
        return nullptr;
    switch (FreeImage_GetImageType(image))
    {
        case FIT_BITMAP:
        {
            const unsigned int bpp = FreeImage_GetBPP(image);
            if (bpp == 24 || bpp == 32 || IsGrey8(image))
                return image;
            // Palette indices, 1- and 4-bit images, 16-bit colour and inverted grey:
            // expanded to colour, keeping transparency when the image has any.
            if (FreeImage_IsTransparent(image))
                return Replace(image, FreeImage_ConvertTo32Bits(image));
            return Replace(image, FreeImage_ConvertTo24Bits(image));
        }
        case FIT_RGBA16:
        case FIT_RGBAF:
            return image;
        case FIT_RGB16:
            return Replace(image, FreeImage_ConvertToRGBA16(image));
        case FIT_RGBF:
            return Replace(image, FreeImage_ConvertToRGBAF(image));
        default:
        {
            // Single-channel numbers and complex values: scaled to 8-bit grey.
            FIBITMAP* grey = Replace(image, FreeImage_ConvertToStandardType(image, TRUE));
            if (grey == nullptr)
                return nullptr;
            if (FreeImage_GetImageType(grey) == FIT_BITMAP && (FreeImage_GetBPP(grey) == 8) &&
                !IsGrey8(grey))
                return Replace(grey, FreeImage_ConvertTo24Bits(grey));
            return grey;
        }
    }
}

bool zeTexBitmapFormat(FIBITMAP* image, zeTexImageFormat& format)
{
    if (image == nullptr)
        return false;
#if FI_RGBA_RED == 2
    const unsigned int rgb = GL_BGR;
    const unsigned int rgba = GL_BGRA;
#else
    const unsigned int rgb = GL_RGB;
    const unsigned int rgba = GL_RGBA;
#endif
    switch (FreeImage_GetImageType(image))
    {
        case FIT_BITMAP:
            switch (FreeImage_GetBPP(image))
            {
                case 8:
                    if (!IsGrey8(image))
                        return false;
                    format = {GL_RGB, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1};
                    return true;
                case 24:
                    format = {GL_RGB, rgb, GL_UNSIGNED_BYTE, 3};
                    return true;
                case 32:
                    format = {GL_RGBA, rgba, GL_UNSIGNED_BYTE, 4};
                    return true;
                default:
                    return false;
            }
        case FIT_RGBA16:
            format = {GL_RGBA16F, GL_RGBA, GL_UNSIGNED_SHORT, 8};
            return true;
        case FIT_RGBAF:
            format = {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16};
            return true;
        default:
            return false;
    }
}

void zeTexImageSize(unsigned int& width, unsigned int& height, bool powerOf2)
{
    if (width < 4)
        width = 4;
    if (height < 4)
        height = 4;
    if (powerOf2)
    {
        width = zeTexture::NextPowerOf2(width);
        height = zeTexture::NextPowerOf2(height);
    }
    width &= ~3u;
    height &= ~3u;
}

FIBITMAP* zeTexResizeBitmap(FIBITMAP* image, unsigned int width, unsigned int height)
{
    if (image == nullptr)
        return nullptr;
    const unsigned int w = FreeImage_GetWidth(image);
    const unsigned int h = FreeImage_GetHeight(image);
    if (w == width && h == height)
        return image;
    // A box filter enlarging a tiny image repeats its pixels, so a 1 x 1 image
    // stays one colour and a 2 x 2 image four blocks.
    const FREE_IMAGE_FILTER filter = (w < 4 || h < 4) ? FILTER_BOX : FILTER_BICUBIC;
    return Replace(
        image, FreeImage_Rescale(image, static_cast<int>(width), static_cast<int>(height), filter));
}

bool zeTexWriterUsable(FREE_IMAGE_FORMAT fif)
{
    return fif != FIF_JXR && FreeImage_FIFSupportsWriting(fif);
}
