/*
 * Decodes pictures from a file or from memory through FreeImage and brings the bitmaps to a form,
 * a size and a set of GL formats that can be uploaded. Both loaders end in LoadBounded, which sees
 * its source through a table of read, seek and tell callbacks and checks the size before it keeps
 * any pixels. The functions that take a bitmap and return one consume their argument, so a caller
 * goes on with the returned pointer alone. zeTexBitmapFormat accepts the forms zeTexPrepareBitmap
 * produces and refuses others.
 */
#include "render/zeTextureImage.h"

#include <GL/glew.h>

#include <cstdio>
#include <unistd.h>

#include "foundation/zeAbstract.h"
#include "foundation/zeFileManager.h"
#include "render/zeTexture.h"

namespace
{

// Replaces image by converted (unloading image) unless the conversion failed.
FIBITMAP* Replace(FIBITMAP* image, FIBITMAP* converted)
{
    // The unload happens for a null result too: the caller then holds null and has nothing left to
    // free. Callers pass the conversion as the argument, so it has finished reading image before
    // this line runs.
    FreeImage_Unload(image);
    return converted;
}

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}

unsigned DLL_CALLCONV WriteProc(void*, unsigned, unsigned, fi_handle)
{
    // Reports zero items written; the callback tables here serve loading, and this entry just
    // fills the slot.
    return 0;
}

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin)
{
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}

long DLL_CALLCONV TellProc(fi_handle handle)
{
    return std::ftell(static_cast<FILE*>(handle));
}

unsigned DLL_CALLCONV ReadMemoryProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return FreeImage_ReadMemory(buffer, size, count, static_cast<FIMEMORY*>(handle));
}

int DLL_CALLCONV SeekMemoryProc(fi_handle handle, long offset, int origin)
{
    // FreeImage_SeekMemory gives TRUE on success, the reverse of fseek. Turning it into 0 or -1
    // lets LoadBounded test seek_proc the same way for files and memory.
    return FreeImage_SeekMemory(static_cast<FIMEMORY*>(handle), offset, origin) ? 0 : -1;
}

long DLL_CALLCONV TellMemoryProc(fi_handle handle)
{
    return FreeImage_TellMemory(static_cast<FIMEMORY*>(handle));
}

// The header first, then, when the size is acceptable, the pixels. A format
// whose reader cannot stop after the header decodes it all the first time;
// its size is checked all the same before the bitmap is kept.
FIBITMAP* LoadBounded(FreeImageIO& io, fi_handle handle, FREE_IMAGE_FORMAT fif, zeText0& why)
{
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
    {
        why = "not a picture";
        return nullptr;
    }
    // Reading the header moves the position, so the start is kept for the second load.
    const long start = io.tell_proc(handle);
    FIBITMAP* image = nullptr;
    if (FreeImage_FIFSupportsNoPixels(fif))
    {
        FIBITMAP* header = FreeImage_LoadFromHandle(fif, &io, handle, FIF_LOAD_NOPIXELS);
        if (header == nullptr)
        {
            why = "not a picture";
            return nullptr;
        }
        why = zeTexPictureSizeRefusal(FreeImage_GetWidth(header), FreeImage_GetHeight(header));
        // A reader may deliver pixels despite the header flag. That bitmap is then kept as the
        // result, which saves a second decode; a bare header is freed at once.
        if (FreeImage_HasPixels(header))
            image = header;
        else
            FreeImage_Unload(header);
        if (why.Length() > 0)
        {
            // Non-null here means the header came with its pixels; otherwise it was already
            // unloaded above.
            if (image != nullptr)
                FreeImage_Unload(image);
            return nullptr;
        }
        if (image == nullptr && io.seek_proc(handle, start, SEEK_SET) != 0)
        {
            why = "unreadable (cannot read it again after its header)";
            return nullptr;
        }
    }
    if (image == nullptr)
        image = FreeImage_LoadFromHandle(fif, &io, handle, 0);
    if (image == nullptr)
    {
        why = "not a picture";
        return nullptr;
    }
    // Formats without header-only reading get their first size check here. For an accepted picture
    // this also leaves why empty.
    why = zeTexPictureSizeRefusal(FreeImage_GetWidth(image), FreeImage_GetHeight(image));
    if (why.Length() > 0)
    {
        FreeImage_Unload(image);
        return nullptr;
    }
    return image;
}

bool IsGrey8(FIBITMAP* image)
{
    // An 8-bit bitmap may also hold palette indices or grey with white at 0; both fail the colour
    // type test, since their bytes are not brightness values.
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
            // zeTexBitmapFormat has no case for three-channel 16-bit or float pixels, so both gain
            // an alpha channel.
            return Replace(image, FreeImage_ConvertToRGBA16(image));
        case FIT_RGBF:
            return Replace(image, FreeImage_ConvertToRGBAF(image));
        default:
        {
            // Single-channel numbers and complex values: scaled to 8-bit grey.
            FIBITMAP* grey = Replace(image, FreeImage_ConvertToStandardType(image, TRUE));
            if (grey == nullptr)
                return nullptr;
            // The scaled result is tested again, because 8 bits alone do not prove a plain grey
            // ramp; anything else becomes 24-bit colour.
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
    // This order concerns 8-bit channels. FreeImage keeps its 16-bit and float RGBA pixels red
    // first on all machines, so those cases below use GL_RGBA directly.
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
                    // One byte per pixel goes in as luminance, which GL copies to red, green and
                    // blue of the RGB storage.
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
    // Example: 3 x 10 becomes 4 x 10 here and ends as 4 x 8; with powerOf2 it ends as 4 x 16.
    if (width < 4)
        width = 4;
    if (height < 4)
        height = 4;
    if (powerOf2)
    {
        width = zeTexture::NextPowerOf2(width);
        height = zeTexture::NextPowerOf2(height);
    }
    // Clears the two low bits. The minimum of 4 set above keeps a side from becoming 0. With
    // widths that are multiples of 4, rows of 1- or 3-byte pixels fill whole 4-byte units, so
    // FreeImage's rows carry no padding.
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

zeText0 zeTexPictureSizeRefusal(unsigned int width, unsigned int height)
{
    GLint largest = 0;
    // Without a current context the query leaves the value as it is.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const zeText0 size = IntToStr(width) + " x " + IntToStr(height) + " pixels";
    // A largest of 0 means that no limit is known, and then the pixel budget below is the one
    // bound.
    if (largest > 0 &&
        (width > static_cast<unsigned int>(largest) || height > static_cast<unsigned int>(largest)))
        return zeText0("too large (") + size + ", more than the " + IntToStr(largest) +
               " pixels a texture side may have)";
    // The product is widened to 64 bits first: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    // A 10000 x 10000 picture has 100000000 pixels, above the budget of 67108864, and is refused.
    if (static_cast<unsigned long long>(width) * height > ZE_PICTURE_PIXEL_BUDGET)
        return zeText0("too large (") + size + ", more than the " +
               IntToStr(static_cast<unsigned int>(ZE_PICTURE_PIXEL_BUDGET)) +
               " pixels a picture may have)";
    return zeText0();
}

FIBITMAP* zeTexLoadPicture(const zeText0& path, zeText0& why)
{
    const int fd = zeFileManager::OpenForReading(path, why);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
    {
        // A failed fdopen leaves the descriptor open, so it is closed here; after a success fclose
        // releases both.
        close(fd);
        why = "unreadable";
        return nullptr;
    }
    FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&io, file, 0);
    // Detecting the type reads from the file, and LoadBounded takes the current position as the
    // start of the picture.
    std::rewind(file);
    // The file name's extension decides when the content is not recognised; content comes first,
    // so a misnamed file is still read by its real format.
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(path);
    FIBITMAP* image = LoadBounded(io, file, fif, why);
    // The bitmap holds its own memory, so the file can be closed before the result is used.
    std::fclose(file);
    return image;
}

FIBITMAP* zeTexLoadFolderPicture(const zeText0& path, const char* who)
{
    zeText0 why;
    FIBITMAP* image = zeTexLoadPicture(path, why);
    if (image == nullptr)
        zeLogError(zeText0(who) + " > picture not loaded, " + why + ": " + path);
    return image;
}

FIBITMAP* zeTexLoadPictureFromMemory(FIMEMORY* data, FREE_IMAGE_FORMAT fif, zeText0& why)
{
    if (data == nullptr)
    {
        why = "unreadable (no data)";
        return nullptr;
    }
    FreeImageIO io{ReadMemoryProc, WriteProc, SeekMemoryProc, TellMemoryProc};
    // Decoding starts at the beginning wherever the caller left the position. The memory stream
    // stays open and remains the caller's to close.
    FreeImage_SeekMemory(data, 0, SEEK_SET);
    return LoadBounded(io, data, fif, why);
}
