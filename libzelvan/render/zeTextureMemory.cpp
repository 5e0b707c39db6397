/*
 * Keeps an image encoded in a FreeImage memory stream and turns it into a GL texture on demand.
 * LoadFromBitmap encodes a bitmap into m_pMemory and derives its size and grey-level statistics;
 * LoadFromMemory decodes that stream again and sets the upload format, which BuildFromMemory then
 * hands to SetBuffer. GetReference and ReleaseReference drive this through m_RefCount and m_glid:
 * the step from 0 to 1 creates the GL name and uploads, the step back to 0 deletes it. An image
 * must be stored and the texture initialised before GetReference can upload anything.
 */
#include "render/zeTextureMemory.h"

#include <GL/glew.h>
#include <FreeImage.h>

#include <cstring>

#include "foundation/zeDebug.h"
#include "render/zeTextureImage.h"

namespace
{

struct StorageFormat
{
    const char* name;
    FREE_IMAGE_FORMAT fif;
    int flags;
};

// LoadFromBitmap searches this from the top and stops at the first equal name. The five JPEG rows
// differ just in the quality flag passed to the encoder.
const StorageFormat kStorageFormats[] = {
    {"JPG", FIF_JPEG, JPEG_QUALITYNORMAL},
    {"JPGSUPERB", FIF_JPEG, JPEG_QUALITYSUPERB},
    {"JPGBAD", FIF_JPEG, JPEG_QUALITYBAD},
    {"JPGAVERAGE", FIF_JPEG, JPEG_QUALITYAVERAGE},
    {"JPGGOOD", FIF_JPEG, JPEG_QUALITYGOOD},
    {"TGA", FIF_TARGA, 0},
    {"PNG", FIF_PNG, 0},
    {"XPM", FIF_XPM, 0},
    {"RAW", FIF_PPMRAW, 0},
    {"EXR", FIF_EXR, 0},
    {"HDR", FIF_HDR, 0},
    {"JXR", FIF_JXR, 0},
    {"GIF", FIF_GIF, 0},
    {"PSD", FIF_PSD, 0},
    {"PPM", FIF_PPM, 0},
    {"TIFF", FIF_TIFF, 0},
    {"JP2", FIF_JP2, 0},
    {"BMP", FIF_BMP, 0},
    {"WEBP", FIF_WEBP, 0},
    {"XBM", FIF_XBM, 0},
};

} // namespace

// m_FileFormat starts at 0, which is a real FreeImage id (FIF_BMP) and not "unknown";
// m_bFormatKnown being false makes the first store choose a format before it encodes.
zeTextureMemory::zeTextureMemory()
    : m_RefCount(0), m_SaveFlags(0), m_pMemory(nullptr), m_FileFormat(0), m_UploadFormat(0),
      m_SizeInMemory(0), m_FormatName("JPG"), m_bStored(0), m_MemLuminance(-1), m_MemContrast(-1),
      m_UploadType(GL_UNSIGNED_BYTE), m_bFormatKnown(false), m_ImageWidth(0), m_ImageHeight(0),
      m_pDecoded(nullptr)
{
    std::memset(m_MemHistogram, 0, sizeof(m_MemHistogram));
}

zeTextureMemory::~zeTextureMemory()
{
    zeTextureMemory::Finish();
}

bool zeTextureMemory::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
                           zeTexParam param)
{
    return zeTexture::Init(name, zeid, manager, param);
}

bool zeTextureMemory::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
                           zeText0 format, void* bitmap, zeTexParam param)
{
    m_FormatName = format;
    // The result of this store is dropped: after a failed encode Init can still return true, and
    // IsStored tells the difference.
    if (bitmap != nullptr)
        LoadFromBitmap(bitmap);
    return zeTexture::Init(name, zeid, manager, param);
}

void zeTextureMemory::CloseMemory()
{
    if (m_pMemory != nullptr)
        FreeImage_CloseMemory(static_cast<FIMEMORY*>(m_pMemory));
    m_pMemory = nullptr;
}

void zeTextureMemory::ReleaseDecoded()
{
    Unload(m_pDecoded);
    m_pDecoded = nullptr;
}

bool zeTextureMemory::Finish()
{
    CloseMemory();
    ReleaseDecoded();
    m_SizeInMemory = 0;
    m_FileFormat = FIF_UNKNOWN;
    // The GL texture goes with the base Finish: no reference is left.
    m_RefCount = 0;
    return zeTexture::Finish();
}

bool zeTextureMemory::LoadFromBitmap(void* bitmap)
{
    FIBITMAP* image = static_cast<FIBITMAP*>(bitmap);
    if (m_bStored && m_pMemory != nullptr)
    {
        // Forcing the count to 1 gets ReleaseReference past its early return, so a GL texture of
        // the old image is deleted whatever the count was. The count ends at 0 and the next
        // GetReference uploads the new image.
        m_RefCount = 1;
        ReleaseReference();
        CloseMemory();
    }
    if (m_pMemory == nullptr)
        m_pMemory = FreeImage_OpenMemory(nullptr, 0);
    if (m_pMemory == nullptr)
        return m_bStored != 0;

    bool found = false;
    for (const StorageFormat& format : kStorageFormats)
    {
        if (m_FormatName == format.name)
        {
            m_FileFormat = format.fif;
            m_SaveFlags = format.flags;
            m_bFormatKnown = true;
            found = true;
            break;
        }
    }
    // An unlisted name falls back to JPEG only before the first match. After a store as "PNG", a
    // store as "ABC" leaves both m_FileFormat and m_SaveFlags at their PNG values.
    if (!found && !m_bFormatKnown)
    {
        m_FileFormat = FIF_JPEG;
        m_SaveFlags = JPEG_QUALITYNORMAL;
    }

    FIMEMORY* stream = static_cast<FIMEMORY*>(m_pMemory);
    const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(m_FileFormat);
    if (image == nullptr || !zeTexWriterUsable(fif) ||
        !FreeImage_SaveToMemory(fif, image, stream, m_SaveFlags))
    {
        // Nothing half-written stays behind for the next store.
        CloseMemory();
        m_bStored = false;
        return false;
    }
    // The write position equals the encoded size because the stream was newly opened for this
    // store: an earlier one was closed above or after its failed encode.
    m_SizeInMemory = static_cast<uint32_t>(FreeImage_TellMemory(stream));
    m_bStored = true;
    m_Width = FreeImage_GetWidth(image);
    m_Height = FreeImage_GetHeight(image);
    m_ImageWidth = m_Width;
    m_ImageHeight = m_Height;

    DWORD histogram[256];
    // A failed histogram is only logged. The image still counts as stored, and the statistics keep
    // their earlier values.
    if (FreeImage_GetHistogram(image, histogram, FICC_BLACK))
    {
        for (int i = 0; i < 256; i++)
            m_MemHistogram[i] = histogram[i];
        int luminance = m_MemLuminance;
        int contrast = m_MemContrast;
        if (HistogramStatistics(m_MemHistogram, luminance, contrast))
        {
            m_MemLuminance = luminance;
            m_MemContrast = contrast;
        }
    }
    else
    {
        zeLogError("zeTextureMemory::LoadFromBitmap Histogram error");
    }
    return true;
}

bool zeTextureMemory::BuildFromBitmap(void* bitmap, zeText0 format)
{
    // Set before the null check, so even a refused call changes the format name that the next
    // store looks up.
    m_FormatName = format;
    if (bitmap != nullptr)
        return LoadFromBitmap(bitmap);
    zeLogError(zeText0("Error at image build from bitmap: [pointer is null] ") + m_Name);
    return false;
}

void* zeTextureMemory::LoadFromMemory()
{
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Message(zeText0("LoadFromMemory: size in memory: ") +
                                      IntToStr(m_SizeInMemory) + " m_glid:" + IntToStr(m_glid));
    if (m_pMemory == nullptr)
        return nullptr;
    FIMEMORY* stream = static_cast<FIMEMORY*>(m_pMemory);
    // Encoding, like an earlier decode, leaves the position away from the start, so each decode
    // has to rewind first.
    FreeImage_SeekMemory(stream, 0, SEEK_SET);
    FIBITMAP* image = zeTexPrepareBitmap(
        FreeImage_LoadFromMemory(static_cast<FREE_IMAGE_FORMAT>(m_FileFormat), stream, 0));
    zeTexImageFormat format;
    if (!zeTexBitmapFormat(image, format))
    {
        Unload(image);
        return nullptr;
    }
    m_Param.internalFormat = format.internalFormat;
    m_UploadFormat = format.format;
    m_UploadType = format.type;
    // Top row first, over the bitmap's own rows.
    FreeImage_FlipVertical(image);
    return image;
}

void* zeTextureMemory::GetBits()
{
    // The old bitmap goes before the new decode, so at most one is held and a pointer from an
    // earlier call is dead even if this decode fails. FreeImage pads rows to 4 bytes: 5 pixels at
    // 24 bits take 16 bytes, not 15.
    ReleaseDecoded();
    m_pDecoded = LoadFromMemory();
    return m_pDecoded != nullptr ? FreeImage_GetBits(static_cast<FIBITMAP*>(m_pDecoded)) : nullptr;
}

void zeTextureMemory::Unload(void* bitmap)
{
    if (bitmap != nullptr)
        FreeImage_Unload(static_cast<FIBITMAP*>(bitmap));
}

bool zeTextureMemory::BuildFromMemory()
{
    FIBITMAP* image = static_cast<FIBITMAP*>(LoadFromMemory());
    if (image == nullptr)
        return false;
    Build();
    // The bitmap's own size: SetBuffer uploads what fits the texture and
    // never reads beyond the bitmap.
    SetBuffer(FreeImage_GetWidth(image), FreeImage_GetHeight(image), FreeImage_GetBits(image),
              m_UploadFormat, m_UploadType);
    Unload(image);
    return true;
}

int zeTextureMemory::GetReference()
{
    if (!m_bInitialized)
    {
        zeLogError("zeTextureMemory::GetReference Error: object not initialized");
        return m_RefCount;
    }
    if (m_RefCount == 0)
    {
        if (m_bStored)
        {
            GLuint name = 0;
            glGenTextures(1, &name);
            m_glid = name;
            CalculateSize(m_ImageWidth, m_ImageHeight);
            if (BuildFromMemory())
            {
                m_RefCount = 1;
            }
            else
            {
                // Without a decoded image the new name is given back and the count stays 0, so a
                // later call starts again from a fresh name.
                glDeleteTextures(1, &name);
                m_glid = 0;
            }
        }
        else if (zeAbstract::ZEDebug2 != nullptr)
        {
            zeAbstract::ZEDebug2->Push("zeTextureMemory::GetReference no bitmap in memory ");
        }
    }
    return m_RefCount;
}

bool zeTextureMemory::ReleaseReference()
{
    if (m_RefCount <= 0)
        return false;
    m_RefCount--;
    if (m_RefCount == 0 && m_glid != 0)
    {
        GLuint name = m_glid;
        glDeleteTextures(1, &name);
        m_glid = 0;
    }
    return true;
}
