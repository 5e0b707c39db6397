// Writing a texture's content to an image file (thumbnails, screenshots).
#include <GL/glew.h>
#include <FreeImage.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/zeDebug.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureImage.h"
#include "resources/zeResourceManager.h"

namespace
{

// FreeImage's messages while thumbnails are written go to standard output.
void FreeImageErrorHandler(FREE_IMAGE_FORMAT, const char* message)
{
    std::printf("%s\n", message != nullptr ? message : "");
    std::fflush(stdout);
}

// One row of the thumbnail format table.
struct ThumbnailFormat
{
    // Compared exactly by FindFormat.
    const char* name;
    FREE_IMAGE_FORMAT fif;
    int flags;
    const char* extension;
    // Depth of the FreeImage picture before FitForWriter. ThumbnailPicture refuses a picture of
    // another depth, so this must agree with imageType: 128 for FIT_RGBAF, for example.
    unsigned int bpp;
    // Bytes per pixel of the pixels handed to FreeImage, from which the pitch is computed. For
    // PNGF these are the 4 bytes left after clamping, not the 16 read from GL.
    unsigned int bytesPerPixel;
    // Channel order and component type requested from GetBuffer; both have to be among those it
    // accepts.
    unsigned int readFormat;
    unsigned int readType;
    // GL_FLOAT together with FIT_BITMAP makes ThumbnailPicture reduce the floats to bytes; with
    // FIT_RGBAF they are kept.
    FREE_IMAGE_TYPE imageType;
};

#if FI_RGBA_RED == 2
// These follow FreeImage's channel order in memory, so pixels read from GL need no swapping. Where
// FreeImage puts red first, the same constants hold the RGB orders despite their names.
const unsigned int kBGR = GL_BGR;
const unsigned int kBGRA = GL_BGRA;
#else
const unsigned int kBGR = GL_RGB;
const unsigned int kBGRA = GL_RGBA;
#endif

// The rows describe how the pixels are read, not what the file ends up holding: HDR, PFM and GIF
// are read as 24-bit colour and converted by FitForWriter afterwards. EXR is the one row that
// stays in floats all the way, saved uncompressed in full floats instead of halves.
const ThumbnailFormat kFormats[] = {
    {"PNGA", FIF_PNG, 0, ".png", 32, 4, kBGRA, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"PNGF", FIF_PNG, 0, ".png", 32, 4, kBGRA, GL_FLOAT, FIT_BITMAP},
    {"PNG", FIF_PNG, 0, ".png", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JPG", FIF_JPEG, JPEG_QUALITYNORMAL, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JPGNORMAL", FIF_JPEG, JPEG_QUALITYNORMAL, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JPGSUPERB", FIF_JPEG, JPEG_QUALITYSUPERB, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JPGBAD", FIF_JPEG, JPEG_QUALITYBAD, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JPGAVERAGE", FIF_JPEG, JPEG_QUALITYAVERAGE, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE,
     FIT_BITMAP},
    {"JPGGOOD", FIF_JPEG, JPEG_QUALITYGOOD, ".jpg", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"TGA", FIF_TARGA, 0, ".tga", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"EXR", FIF_EXR, EXR_FLOAT | EXR_NONE, ".exr", 128, 16, GL_RGBA, GL_FLOAT, FIT_RGBAF},
    {"HDR", FIF_HDR, 0, ".hdr", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"WEBP", FIF_WEBP, 0, ".webp", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"GIF", FIF_GIF, 0, ".gif", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"TIFF", FIF_TIFF, 0, ".tif", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"XPM", FIF_XPM, 0, ".xpm", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"PFM", FIF_PFM, 0, ".pfm", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"PBM", FIF_PBM, 0, ".pbm", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"JXR", FIF_JXR, 0, ".jxr", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"J2K", FIF_J2K, 0, ".j2k", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
    {"BMP", FIF_BMP, 0, ".bmp", 24, 3, kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP},
};

// Used for a name that kFormats does not list, so FindFormat has a row to return for any name: the
// picture is then written as 24-bit PNG.
const ThumbnailFormat kOtherFormat = {"",   FIF_PNG,          0,         "", 24, 3,
                                      kBGR, GL_UNSIGNED_BYTE, FIT_BITMAP};

const ThumbnailFormat& FindFormat(const zeText0& name)
{
    for (const ThumbnailFormat& format : kFormats)
        if (name == format.name)
            return format;
    return kOtherFormat;
}

// Takes the image and returns one the format's writer accepts: colour images
// for writers of float images only (HDR, PFM) become float RGB, 24-bit images
// for writers of palettised images only (GIF) are quantised to 256 colours,
// 32-bit images for writers without alpha drop it. The image itself when it
// is accepted as it is or cannot be converted.
FIBITMAP* FitForWriter(FIBITMAP* image, FREE_IMAGE_FORMAT fif)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
    const unsigned int bpp = FreeImage_GetBPP(image);
    // The depth question is asked for standard bitmaps only; for the float types the image type
    // alone settles whether the writer takes it.
    if (FreeImage_FIFSupportsExportType(fif, type) &&
        (type != FIT_BITMAP || FreeImage_FIFSupportsExportBPP(fif, static_cast<int>(bpp))))
        return image;
    FIBITMAP* converted = nullptr;
    if (type == FIT_BITMAP && !FreeImage_FIFSupportsExportType(fif, FIT_BITMAP))
    {
        if (FreeImage_FIFSupportsExportType(fif, FIT_RGBF))
            converted = FreeImage_ConvertToRGBF(image);
        else if (FreeImage_FIFSupportsExportType(fif, FIT_RGBAF))
            converted = FreeImage_ConvertToRGBAF(image);
    }
    else if (type == FIT_BITMAP && bpp == 32 && FreeImage_FIFSupportsExportBPP(fif, 24))
    {
        // Tried before the 8-bit branch, so a writer that takes both depths keeps full colour
        // instead of a palette.
        converted = FreeImage_ConvertTo24Bits(image);
    }
    else if (type == FIT_BITMAP && FreeImage_FIFSupportsExportBPP(fif, 8))
    {
        // The quantiser is given 24-bit input. An image of that depth is used directly, any other
        // goes through a temporary, which is the only one unloaded below.
        FIBITMAP* rgb = bpp == 24 ? image : FreeImage_ConvertTo24Bits(image);
        if (rgb != nullptr)
            converted = FreeImage_ColorQuantize(rgb, FIQ_WUQUANT);
        if (rgb != nullptr && rgb != image)
            FreeImage_Unload(rgb);
    }
    if (converted == nullptr)
        return image;
    // The input is freed only once a replacement exists, so the caller must go on with the
    // returned pointer and drop its own. An unconverted image is returned too, and the writer then
    // decides in SaveThumbnailPicture.
    FreeImage_Unload(image);
    return converted;
}

// Whether two paths name the same file (an existing one).
bool SameFile(const zeText0& a, const zeText0& b)
{
    // With an error code the filesystem calls report failure instead of throwing, and a failure
    // counts as "not the same". equivalent compares the files themselves and not the spelling, so
    // a relative path or a link to the same file matches.
    std::error_code ec;
    const std::filesystem::path pa(static_cast<const char*>(a));
    const std::filesystem::path pb(static_cast<const char*>(b));
    if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec))
        return std::filesystem::equivalent(pa, pb, ec);
    return false;
}

unsigned char FloatToByte(float value)
{
    // Written as a negated test so that NaN ends here too, along with zero and negatives;
    // converting NaN to an integer would be undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Adding 0.5 rounds to the nearest level: 0.5 becomes 127.5 + 0.5 = 128. Values just under 1
    // reach 255 and cannot overflow the byte.
    return static_cast<unsigned char>(value * 255.0f + 0.5f);
}

} // namespace

// Joins the two halves: ThumbnailPicture reads the texture and settles the final name,
// SaveThumbnailPicture writes the file. The result is the name with its extension, or an empty
// text when either half fails.
zeText0 zeTexture::CreateThumbnail(zeText0 format, int width, int height, zeText0 filename)
{
    // FreeImage has one message handler for the whole process, and this one stays installed after
    // the call.
    FreeImage_SetOutputMessage(FreeImageErrorHandler);
    zeText0 name;
    // buffered is true, so the pixels pass through m_pBufferData, which stays allocated for the
    // next thumbnail.
    FIBITMAP* image = ThumbnailPicture(format, width, height, filename, true, name);
    if (image == nullptr)
        return zeText0();
    const bool saved = SaveThumbnailPicture(image, format, name);
    FreeImage_Unload(image);
    return saved ? name : zeText0();
}

bool zeTexture::ThumbnailExtension(const std::string& extension)
{
    // The fallback row is not part of kFormats and has to be compared separately. The match is
    // exact, with dot and case: ".tif" is found, while ".tiff" and ".PNG" are not.
    if (extension == kOtherFormat.extension)
        return true;
    for (const ThumbnailFormat& format : kFormats)
        if (extension == format.extension)
            return true;
    return false;
}

// Touches neither GL nor the texture's members, and the image stays the caller's. The format must
// be the one given to ThumbnailPicture, because FitForWriter has shaped the image for that row's
// writer.
bool zeTexture::SaveThumbnailPicture(FIBITMAP* image, const zeText0& format, const zeText0& name)
{
    const ThumbnailFormat& row = FindFormat(format);
    // Written beside the name and renamed over it: a picture file is whole
    // or absent, also when the program is killed while it writes (a render's
    // last frame). Not synced to disc: a render writes a frame per frame.
    std::string why;
    // An unusable writer ends the chain before any file is opened; why is then empty and the log
    // shows the name alone.
    const bool saved =
        zeTexWriterUsable(row.fif) &&
        zeFileManager::WriteReplacing(
            static_cast<const char*>(name),
            [&](FILE* file)
            {
                // FreeImage writes through the FILE that WriteReplacing opened, reached by way of
                // handle. Seek and tell are needed besides write because some writers, TIFF for
                // one, go back to fill in offsets.
                FreeImageIO io = {};
                io.write_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) {
                    return static_cast<unsigned>(
                        std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
                };
                io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) {
                    return static_cast<unsigned>(
                        std::fread(buffer, size, count, static_cast<FILE*>(handle)));
                };
                io.seek_proc = [](fi_handle handle, long offset, int origin)
                { return std::fseek(static_cast<FILE*>(handle), offset, origin); };
                io.tell_proc = [](fi_handle handle)
                { return std::ftell(static_cast<FILE*>(handle)); };
                // The stream's error flag is checked as well, since it stays set after a failed
                // fwrite even if the encoder reports success; either failure makes the callback
                // return false.
                return FreeImage_SaveToHandle(row.fif, image, &io, file, row.flags) != FALSE &&
                       std::ferror(file) == 0;
            },
            why, false);
    if (!saved)
        zeLogError(zeText0("zeTexture::CreateThumbnail > not saved to disc. thumbnailfilename: ") +
                   name + (why.empty() ? zeText0() : zeText0(" (") + why.c_str() + ")"));
    return saved;
}

// Reads the texture into a new FreeImage image, crops or rescales it, and converts it for the
// writer. The caller owns the result and unloads it; null means failure, already logged. name is
// an output and may be set even then. It needs the GL context, as GetBuffer does.
FIBITMAP* zeTexture::ThumbnailPicture(const zeText0& format, int width, int height,
                                      const zeText0& filename, bool buffered, zeText0& name)
{
    const bool defaultName = filename.Length() == 0;
    name = defaultName ? DataPath() + "/" + zeFile(m_Name).GetFileName() : filename;

    if (m_Width == 0 || m_Height == 0)
    {
        zeLogError("zeTexture::CreateThumbnail > no width or height, texture surface is 0.");
        return nullptr;
    }

    const ThumbnailFormat& row = FindFormat(format);
    // The default name is the texture's own file name: for an image loaded
    // from the data folder itself in the same format that is the source
    // image, which the thumbnail must not replace.
    if (defaultName && m_pSourceFile != nullptr &&
        SameFile(name + row.extension, m_pSourceFile->GetCompletePath()))
        name += "_thumbnail";
    // Added to a caller's filename as well, so that has to come without one: "shot" with "JPG"
    // gives "shot.jpg", but "shot.jpg" gives "shot.jpg.jpg".
    name += row.extension;

    // Row length of the packed buffers, which GetBuffer fills at alignment 1: 640 pixels at 3
    // bytes give 1920. The direct path below uses FreeImage's own row length instead.
    const int pitch = static_cast<int>(m_Width * row.bytesPerPixel);
    // Declared out here because bits may point into it until the image has been made, after the
    // branch that fills it has ended.
    std::vector<unsigned char> converted;
    BYTE* bits = nullptr;
    FIBITMAP* image = nullptr;
    // Only byte formats can be read directly; PNGF and EXR take the float branch whatever buffered
    // says.
    if (row.readType == GL_UNSIGNED_BYTE && !buffered)
    {
        // Read back once, straight into the picture: GL's rows at 4-byte
        // alignment are FreeImage's scan lines, bottom row first for both.
        image = FreeImage_AllocateT(row.imageType, static_cast<int>(m_Width),
                                    static_cast<int>(m_Height), static_cast<int>(row.bpp),
                                    FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        if (image == nullptr)
        {
            zeLogError("zeTexture::CreateThumbnail > no memory for buffer data allocation or "
                       "invalid component type.");
            return nullptr;
        }
        // FreeImage keeps scan lines at multiples of 4 bytes. At 3 bytes a pixel a width of 5
        // fills 15 of 16, and reading at alignment 1 would shift each further row by another byte.
        if (!GetBuffer(FreeImage_GetBits(image), row.readFormat, GL_UNSIGNED_BYTE, 4))
        {
            FreeImage_Unload(image);
            zeLogError(zeText0("zeTexture::CreateThumbnail > GetBuffer from texture ") + m_Name +
                       " failed.");
            return nullptr;
        }
    }
    else if (row.readType == GL_UNSIGNED_BYTE)
    {
        // The result is not tested, since false also means that the existing buffer fits; the
        // pointer tells whether there is one.
        ResetBufferData(true, static_cast<int>(row.bytesPerPixel));
        if (m_pBufferData == nullptr)
        {
            zeLogError("zeTexture::CreateThumbnail > no memory for buffer data allocation or "
                       "invalid component type.");
            return nullptr;
        }
        if (!GetBuffer(m_pBufferData, row.readFormat, GL_UNSIGNED_BYTE))
        {
            zeLogError(zeText0("zeTexture::CreateThumbnail > GetBuffer from texture ") + m_Name +
                       " failed.");
            return nullptr;
        }
        bits = m_pBufferData;
    }
    else
    {
        // Four floats a pixel.
        ResetBufferData(true, 16);
        if (m_pBufferData == nullptr || !GetBuffer(m_pBufferData, row.readFormat, GL_FLOAT))
        {
            zeLogError(zeText0("zeTexture::CreateThumbnail > GetBuffer from texture ") + m_Name +
                       " failed.");
            return nullptr;
        }
        bits = m_pBufferData;
        // PNGF comes this way. EXR skips it and passes its floats on unchanged, 16 bytes a pixel
        // as its row states.
        if (row.imageType == FIT_BITMAP)
        {
            // Float pixels written to an 8-bit file: each channel clamped to
            // 0..1 and scaled to 0..255.
            const size_t count = static_cast<size_t>(m_Width) * m_Height * 4;
            converted.resize(count);
            const float* values = reinterpret_cast<const float*>(m_pBufferData);
            for (size_t i = 0; i < count; i++)
                converted[i] = FloatToByte(values[i]);
            bits = converted.data();
        }
    }

    // Still null on both buffered paths. TRUE makes FreeImage copy the pixels, so the image does
    // not depend on m_pBufferData or converted afterwards.
    if (image == nullptr)
        image = FreeImage_ConvertFromRawBitsEx(
            TRUE, bits, row.imageType, static_cast<int>(m_Width), static_cast<int>(m_Height), pitch,
            row.bpp, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (image == nullptr)
    {
        zeLogError(
            zeText0("zeTexture::CreateThumbnail > FreeImage_ConvertFromRawBits failed from: ") +
            m_Name + " width:" + IntToStr(m_Width) + " height:" + IntToStr(m_Height));
        return nullptr;
    }

    const unsigned int fwidth = FreeImage_GetWidth(image);
    const unsigned int fheight = FreeImage_GetHeight(image);
    const unsigned int fpitch = FreeImage_GetPitch(image);
    const unsigned int fbpp = FreeImage_GetBPP(image);
    if (fwidth != m_Width && fheight != m_Height)
    {
        zeLogError(zeText0("zeTexture::CreateThumbnail > freeimage width and height does not match "
                           "texture wxh > fwidth:") +
                   IntToStr(fwidth) + " fheight:" + IntToStr(fheight));
        FreeImage_Unload(image);
        return nullptr;
    }
    if (fbpp != row.bpp)
    {
        zeLogError(zeText0("zeTexture::CreateThumbnail > freeimage bpp and pitch does not match "
                           "texture > fpitch:") +
                   IntToStr(fpitch) + " vs pitch:" + IntToStr(pitch) +
                   " fbpp (bits per pixel):" + IntToStr(fbpp) + " vs bpp:" + IntToStr(row.bpp));
        FreeImage_Unload(image);
        return nullptr;
    }

    // Decides how width and height are used: here they can only select the screen region, in the
    // other branch they are the size to scale to.
    if (NonPowerOf2Disabled())
    {
        // A padded screen texture holds the screen in its first rows (the
        // bottom rows of the FreeImage image): only that region is written
        // when the screen size is asked for.
        double screenWidth = 0.0;
        double screenHeight = 0.0;
        // Unless the screen size is known, equals the requested size and fits inside the texture,
        // the whole texture is written at its own size.
        if (m_pResourceManager != nullptr &&
            m_pResourceManager->GetScreenSize(screenWidth, screenHeight) && width > 0 &&
            height > 0 && width == static_cast<int>(screenWidth) &&
            height == static_cast<int>(screenHeight) &&
            m_Width >= static_cast<unsigned int>(width) &&
            m_Height >= static_cast<unsigned int>(height))
        {
            // FreeImage_Copy counts rows from the top, so the bottom rows start at texture height
            // minus screen height. A 1024x768 screen in a 1024x1024 texture is the box from row
            // 256 to row 1024.
            FIBITMAP* part = FreeImage_Copy(image, 0, static_cast<int>(m_Height) - height, width,
                                            static_cast<int>(m_Height));
            if (part != nullptr)
            {
                FreeImage_Unload(image);
                image = part;
            }
        }
    }
    else
    {
        // Rounded down to multiples of 4: a request for 130x98 gives 128x96, and one for 642x481
        // on a 640x480 texture needs no scaling at all.
        const int w4 = width / 4 * 4;
        const int h4 = height / 4 * 4;
        if (w4 != static_cast<int>(m_Width) || h4 != static_cast<int>(m_Height))
        {
            // A side below 4 rounds to 0 and is not scaled, so asking for 0x0 writes the texture
            // at its own size. A failed rescale keeps the unscaled image in the same way.
            FIBITMAP* scaled =
                (w4 > 0 && h4 > 0) ? FreeImage_Rescale(image, w4, h4, FILTER_BICUBIC) : nullptr;
            if (scaled != nullptr)
            {
                FreeImage_Unload(image);
                image = scaled;
            }
        }
    }

    // Comes last, so that cropping and scaling work on the full colours and a GIF palette is
    // chosen from the final pixels. The depth check above also relies on the image still being
    // unconverted.
    return FitForWriter(image, row.fif);
}
