// zeTextureMemory: a texture whose image is kept in main memory as an encoded
// image file (JPEG at normal quality unless another storage format is named)
// and uploaded to the GPU only while somebody holds a reference to it. Image
// folders hold hundreds of images this way without keeping hundreds of GL
// textures alive. The image's grey-level histogram, luminance and contrast
// are computed once, when it is stored.
//
// A reference works as a switch: the first GetReference decodes and uploads
// the image (count 1), later ones return 1 without counting, and the first
// ReleaseReference afterwards deletes the GL texture (count 0). Storing a new
// image deletes the GL texture and the old encoded image first.
//
// Storage formats by name (byte for byte): "JPG", "JPGSUPERB", "JPGBAD",
// "JPGAVERAGE", "JPGGOOD", "TGA", "PNG", "XPM", "RAW", "EXR", "HDR", "JXR",
// "GIF", "PSD", "PPM", "TIFF", "JP2", "BMP", "WEBP", "XBM". A name outside the
// table keeps the format of the previous store (JPEG at normal quality when
// there was none).
//
// Bitmaps are FreeImage bitmaps (FIBITMAP pointers) passed untyped; the
// caller keeps ownership of those it passes in. Everything runs on the thread
// that owns the GL context.
#ifndef ZE_RENDER_ZETEXTUREMEMORY_H
#define ZE_RENDER_ZETEXTUREMEMORY_H

#include <cstdint>

#include "render/zeTexture.h"

class zeTextureMemory : public zeTexture
{
public:
    // No image, count 0, format name "JPG", luminance and contrast -1.
    zeTextureMemory();
    // Finish (the encoded image and the GL texture go).
    ~zeTextureMemory() override;

    using zeTexture::Init;
    // zeTexture's Init.
    bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
              zeTexParam param) override;
    // Sets the storage format name, stores the bitmap when there is one, then
    // zeTexture's Init (whose result is returned).
    virtual bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager, zeText0 format,
                      void* bitmap, zeTexParam param);
    // Closes the encoded image, deletes the GL texture (count 0); true.
    bool Finish() override;

    // Decodes the stored image, builds the GL storage and uploads it; false
    // when nothing could be decoded.
    virtual bool BuildFromMemory();
    // Sets the storage format name, then LoadFromBitmap; a null bitmap is
    // logged and gives false. Creates no GL object.
    virtual bool BuildFromBitmap(void* bitmap, zeText0 format);
    // Encodes the bitmap in the storage format and computes the statistics;
    // the texture takes the bitmap's size. True when the image is stored.
    virtual bool LoadFromBitmap(void* bitmap);

    // A new bitmap decoded from the stored image (the caller unloads it with
    // Unload), its rows top row first; null when there is none.
    void* LoadFromMemory();
    // The pixels of a freshly decoded bitmap, held until the next call or
    // until Finish; null when nothing can be decoded.
    void* GetBits();
    // Unloads a FreeImage bitmap; null is ignored.
    static void Unload(void* bitmap);

    // Uploads the image when it is not on the GPU; the count afterwards (0 or
    // 1).
    int GetReference();
    // Deletes the GL texture when a reference is held; true when this call
    // dropped one.
    bool ReleaseReference();
    int GetReferenceCount() const { return m_RefCount; }

    // Statistics of the stored image (-1 before the first store).
    int GetLuminance() const { return m_MemLuminance; }
    int GetContrast() const { return m_MemContrast; }
    const uint32_t* GetMemoryHistogram() const { return m_MemHistogram; }

    bool IsStored() const { return m_bStored != 0; }
    unsigned int GetSizeInMemory() const { return m_SizeInMemory; }
    zeText0 GetFormatName() const { return m_FormatName; }
    // The FreeImage format of the stored image (-1 after Finish).
    int GetFileFormat() const { return m_FileFormat; }
    int GetSaveFlags() const { return m_SaveFlags; }
    unsigned int GetUploadFormat() const { return m_UploadFormat; }

protected:
    void CloseMemory();
    void ReleaseDecoded();

    int32_t m_RefCount;
    int32_t m_SaveFlags;
    void* m_pMemory; // FIMEMORY*
    int32_t m_FileFormat;
    uint32_t m_UploadFormat;
    uint32_t m_SizeInMemory;
    zeText0 m_FormatName;
    int32_t m_bStored;
    int32_t m_MemLuminance;
    int32_t m_MemContrast;
    uint32_t m_MemHistogram[256];

    // The component type of the decoded pixels (set with the upload format).
    uint32_t m_UploadType;
    // Whether a store ever used a format of the table.
    bool m_bFormatKnown;
    // The stored image's own size: every upload sizes the texture from it.
    uint32_t m_ImageWidth;
    uint32_t m_ImageHeight;
    // The bitmap GetBits handed out.
    void* m_pDecoded;
};

#endif
