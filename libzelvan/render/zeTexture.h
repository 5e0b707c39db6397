// zeTexture: one OpenGL texture of the system and what the rest of the system
// needs to know about it: its name, its id in the texture manager, its kind,
// its size in texels and the size of the image it holds, its GL parameters
// and, optionally, the framebuffer object it is attached to. It is the base of
// every texture kind (memory textures, animated and multiple textures, movies,
// video buffers).
//
// Sizing rule (CalculateSize): sides are cut down to multiples of 4; a
// rectangle texture keeps the cut size and addresses it in texels; otherwise,
// when the render manager reports that non-power-of-two textures are not
// supported, each side is padded up to a power of two and the largest texture
// coordinates tell how much of it the image covers; otherwise the texture has
// the cut size and coordinates up to 1.
//
// Image files are read with FreeImage. Every image is brought to a form GL
// takes as it lies in memory: palettised and other low-depth images are
// expanded to 24 or 32 bits (8-bit grey stays grey), high-depth images to
// 16-bit or float RGBA; colour bitmaps are uploaded in FreeImage's own channel
// order. Images are rescaled on the CPU only when their size breaks the
// sizing rule; images narrower or lower than 4 texels are enlarged to 4.
// Pixel rows are stored top row first: the image's top row is the texture's
// row 0.
//
// Uploads (SetBuffer) take buffers whose rows are width pixels long, each row
// starting on a 4-byte boundary (GL's default unpack alignment, and the row
// layout of FreeImage bitmaps and decoded video frames). When the texture is
// larger or smaller than the buffer, only the rectangle both have in common is
// uploaded: the buffer is never read beyond its own size.
//
// All GL calls act on the current GL context; a texture is created, built and
// drawn on the thread that owns that context. Nothing here takes a lock.
#ifndef ZE_RENDER_ZETEXTURE_H
#define ZE_RENDER_ZETEXTURE_H

#include <cstdint>
#include <string>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"
#include "render/zeTexParam.h"

struct FIBITMAP;
class zeDataManager;
class zeFBO;
class zeFile;
class zeFileManager;
class zeGLManager;
class zeParam;
class zeResourceManager;
class zeValue;
class zeZelvanObject;

class zeTexture : public zeAbstract
{
public:
    // No name, id -1, no GL texture, type 0, size 0, default parameters, no
    // framebuffer object (attach point -1), no managers, luminance and
    // contrast -1, no pixel buffer.
    zeTexture();
    // Finish, then releases the pixel buffer.
    ~zeTexture() override;

    zeTexture(const zeTexture&) = delete;
    // Copies the GL manager, framebuffer object and attach point, type, id,
    // GL name, name, parameters, sizes, GL internal format and largest
    // coordinates. The GL texture itself is shared, not copied.
    zeTexture& operator=(const zeTexture& other);

    // ---- Life cycle ----------------------------------------------------------------
    using zeAbstract::Init;
    // Deletes the GL texture (not for multiple textures, whose GL name belongs
    // to one of their frames) and clears the initialized flag; true.
    bool Finish() override;
    // Forgets the source file, sets the name and the id; with a resource
    // manager takes its GL, data and file managers; stores the parameters.
    // True (also stored as the initialized flag) only when all three
    // managers are there. Creates no GL object.
    virtual bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
                      zeTexParam param);

    // ---- Building ------------------------------------------------------------------
    // A GL name when there is none, the sizing rule, then Build; Build's
    // result.
    bool BuildEmpty(unsigned int width, unsigned int height);
    // BuildEmpty, then SetBuffer with the buffer's own size; SetBuffer's
    // result, or false (nothing uploaded) when BuildEmpty refused the size.
    bool BuildFromBuffer(unsigned int width, unsigned int height, void const* buffer,
                         unsigned int format, unsigned int type);
    // Loads an image file (a local path or a URL the file manager has
    // fetched). False, silently, when the file manager refuses the path;
    // false with "Error at image load: " + path when no image can be decoded;
    // false when Build refuses the image's size.
    bool BuildFromFile(zeText0 path);
    // Whether the last three characters of the name (the whole name when it
    // is shorter), in any letter case, are an image extension the loader
    // takes ("tga", "jpg", "png", "gif", "bmp", "xpm", "ppm", "exr", "web",
    // "hdr", "mng", "jp2", "tif", "j2k", "j2c", "ico", "pcx", "psd").
    static bool SupportedFile(zeText0 name);
    // Load of the parameter's current value.
    bool Load(zeParam* param);
    // The name becomes the text of the value's first sub-value; then
    // BuildFromFile of that name in the data folder.
    bool Load(zeValue* value);
    // Forgets the GL name without deleting the texture (whoever copied the
    // name keeps a valid texture) and loads the image file again under a
    // new GL name.
    bool Refresh();
    // The sizing rule (see the top of this file): sets width, height and the
    // largest coordinates.
    void CalculateSize(unsigned int width, unsigned int height);
    // (Re)allocates the GL storage at the current size and internal format,
    // filled with transparent black; the texture stays bound. True. A side of
    // 0 or above MaxTextureSize() is refused before anything is allocated:
    // logged as an error, the texture is left empty (0 x 0) and the result is
    // false.
    bool Build();
    // Build with the texture's first pixels: pixels of the current size in
    // that format and type, rows aligned to 4 bytes (transparent black for
    // null).
    bool BuildWith(const void* pixels, unsigned int pixelFormat, unsigned int pixelType);
    // The largest texture side the current GL context takes
    // (GL_MAX_TEXTURE_SIZE); 16384 when no context answers.
    static unsigned int MaxTextureSize();
    // Filters and wraps of the bound texture from the parameters.
    void SetParam();
    // The smallest power of two not below n (0 and 1 give 1).
    static unsigned int NextPowerOf2(unsigned int n);

    // ---- Pixels --------------------------------------------------------------------
    // SetBuffer with the texture's own size.
    bool SetBuffer(void const* buffer, unsigned int format, unsigned int type);
    // Uploads a buffer of width x height pixels into level 0 (the whole
    // mipmap chain when the minification filter wants mipmaps and the buffer
    // has the texture's own power-of-two size). Only the part that fits the
    // texture is uploaded. True.
    bool SetBuffer(unsigned int width, unsigned int height, void const* buffer, unsigned int format,
                   unsigned int type);
    // Reads level 0 into the caller's buffer (width x height pixels of that
    // format and type, rows without padding). The format must be
    // GL_RGB, GL_RGBA, GL_BGR or GL_BGRA and the type GL_BYTE,
    // GL_UNSIGNED_BYTE or GL_FLOAT; false, logged, otherwise or for a null
    // buffer.
    bool GetBuffer(void* buffer, unsigned int format, unsigned int type);
    // The same with rows aligned to `alignment` bytes (1, 2, 4 or 8).
    bool GetBuffer(void* buffer, unsigned int format, unsigned int type, int alignment);
    // Reverses the order of the texture's height rows of width pixels of
    // bytesPerPixel bytes in place.
    void FlipBufferVert(unsigned char* buffer, int bytesPerPixel);
    // Keeps the client-side pixel buffer matched to the texture's size and to
    // bytesPerPixel (the texture's components when 0). A buffer of the wrong
    // shape is replaced when it exists or when the call is forced; true when
    // this call allocated a new one.
    bool ResetBufferData(bool force, int bytesPerPixel);
    // Grey-level histogram, luminance (mean grey level) and contrast of the
    // whole texture (all four 0) or of a rectangle in FreeImage's
    // coordinates. True when the texture could be read.
    bool CalculateLuminanceAndConstrast(int left, int top, int right, int bottom);

    // ---- Framebuffer object ----------------------------------------------------
    void SetFBO(zeFBO* fbo) { m_pFBO = fbo; }
    zeFBO* GetFBO() const { return m_pFBO; }
    void SetFBOAttachPoint(unsigned int slot) { m_FBOAttachPoint = slot; }
    unsigned int GetFBOAttachPoint() const { return m_FBOAttachPoint; }
    // Stores the object, attaches the texture to it in its next free slot and
    // stores that slot (-1 when the object refused the texture); returns it.
    unsigned int SetFBOandAttachPoint(zeFBO* fbo);

    // ---- Descriptions ----------------------------------------------------------------
    // Copies the GL manager, framebuffer object and attach point, parameters,
    // sizes, GL internal format and largest coordinates of the source; the GL
    // name, id, type and name only when their flag is not 0. Nothing for null.
    void CopyFromTex(zeTexture* source, unsigned int copyGLId, unsigned int copyZEId,
                     unsigned int copyType, unsigned int copyName);

    // ---- Thumbnails ----------------------------------------------------------------
    // Writes the texture's content to an image file in one of the formats of
    // the thumbnail table ("PNG", "PNGA", "PNGF", "JPG", "JPGNORMAL",
    // "JPGSUPERB", "JPGBAD", "JPGAVERAGE", "JPGGOOD", "TGA", "EXR", "HDR",
    // "WEBP", "GIF", "TIFF", "XPM", "PFM", "PBM", "JXR", "J2K", "BMP"; any
    // other text writes a PNG without extension), rescaled to width x height
    // (cut to multiples of 4). The file name is filename plus the format's
    // extension; an empty filename means the texture's own file name in the
    // data folder, never the texture's source image itself. Returns the name
    // of the file written, or an empty text when nothing was written.
    zeText0 CreateThumbnail(zeText0 format, int width, int height, zeText0 filename);
    // What CreateThumbnail writes, as a picture ready for the format's writer
    // (the caller unloads it), with the file's name in name; null, logged,
    // when there is none. buffered reads the pixels through the texture's
    // pixel buffer as CreateThumbnail does; otherwise the 8-bit formats are
    // read back straight into the picture.
    FIBITMAP* ThumbnailPicture(const zeText0& format, int width, int height,
                               const zeText0& filename, bool buffered, zeText0& name);
    // Writes such a picture to name in the format; false, logged, when it
    // could not be written. Any thread may call it.
    static bool SaveThumbnailPicture(FIBITMAP* picture, const zeText0& format, const zeText0& name);
    // Whether a picture that CreateThumbnail or SaveThumbnailPicture writes
    // may end in extension: that of a format they know (".png", ".jpg", ...,
    // lower case, with the dot), or none, as for a format name they do not
    // know (written as PNG under the bare name).
    static bool ThumbnailExtension(const std::string& extension);

    // ---- Accessors -----------------------------------------------------------------
    unsigned int GetGLId() const { return m_glid; }
    // The GL name when no object is given; 0 for an object.
    unsigned int GetGLId(zeZelvanObject* object) const { return object == nullptr ? m_glid : 0; }
    unsigned int GetZEId() const { return m_ZEId; }
    void SetZEId(unsigned int id) { m_ZEId = id; }
    zeText0 GetName() const { return m_Name; }
    void SetName(zeText0 name) { m_Name = name; }
    unsigned int GetType() const { return m_Type; }
    unsigned int GetWidth() const { return m_Width; }
    unsigned int GetHeight() const { return m_Height; }
    float GetMaxCoordS() const { return m_MaxCoordS; }
    float GetMaxCoordT() const { return m_MaxCoordT; }
    zeTexParam GetTexParam() const { return m_Param; }
    // The internal format mipmaps are built with.
    void SetInternalFormat(unsigned int format) { m_Param.internalFormat = format; }
    unsigned int GetTexTarget() const { return m_Param.target; }
    bool IsBuildedFromFile() const { return m_bBuildedFromFile; }
    // Why the last BuildFromFile made no texture, in words ("missing", "not
    // a picture", "too large (...)"); empty after one that did.
    const zeText0& GetLoadFailure() const { return m_LoadFailure; }
    int GetComponents() const { return m_Components; }
    int GetGLInternalFormat() const { return m_GLInternalFormat; }
    // The size of the image the texture holds, before padding.
    unsigned int GetDataWidth() const;
    unsigned int GetDataHeight() const;

    // The file object of the last image loaded (owned by the file manager).
    zeFile* GetSourceFile() const { return m_pSourceFile; }
    zeResourceManager* GetResourceManager() const { return m_pResourceManager; }
    zeGLManager* GetGLManager() const { return m_pGLManager; }

    // Results of the last CalculateLuminanceAndConstrast (-1 before).
    int GetTextureLuminance() const { return m_Luminance; }
    int GetTextureContrast() const { return m_Contrast; }
    const uint32_t* GetHistogram() const { return m_Histogram; }

    // The client-side pixel buffer and its shape; null when there is none.
    unsigned char* GetBufferData() const { return m_pBufferData; }
    int GetBufferDataWidth() const { return m_BufferDataWidth; }
    int GetBufferDataHeight() const { return m_BufferDataHeight; }
    int GetBufferDataComponents() const { return m_BufferDataComponents; }

    // Luminance and contrast of a 256-level grey histogram: luminance is the
    // mean level; contrast is the mean, over the five bands of levels
    // (level / 52) that hold pixels, of each band's mean squared distance to
    // the luminance, divided by 5. Integer divisions, exact sums. False (both
    // left alone) for an empty histogram.
    static bool HistogramStatistics(const uint32_t histogram[256], int& luminance, int& contrast);

protected:
    // Whether the render manager reports non-power-of-two textures as
    // unsupported (false without a render manager).
    bool NonPowerOf2Disabled() const;
    // The data manager's data folder; empty without one.
    zeText0 DataPath() const;
    // The path of a file the texture reads, named relative to the data folder
    // (a leading separator allowed); false, logged, for a name that is not
    // inside it.
    bool DataFile(const zeText0& name, zeText0& path) const;
    // Uploads the top-left part of a w x h buffer whose rows hold rowLength
    // pixels and start on alignment-byte boundaries, into level 0 at (0, 0);
    // the part is clipped to the texture's size.
    void UploadRect(unsigned int w, unsigned int h, unsigned int rowLength, int alignment,
                    void const* buffer, unsigned int format, unsigned int type);
    // Uploads a FreeImage bitmap prepared by the loaders (see zeTexture.cpp):
    // builds the storage at the texture's current size with the internal
    // format of the bitmap's kind and uploads the bitmap's own rectangle.
    bool UploadBitmap(void* bitmap);
    void FreeBufferData();

    int32_t m_bBuildedFromFile;
    zeText0 m_LoadFailure;
    zeFile* m_pSourceFile;
    zeDataManager* m_pDataManager;
    zeFileManager* m_pFileManager;
    zeGLManager* m_pGLManager;
    zeResourceManager* m_pResourceManager;
    zeFBO* m_pFBO;
    uint32_t m_FBOAttachPoint;
    uint32_t m_Type;
    uint32_t m_ZEId;
    uint32_t m_glid;
    zeText0 m_Name;
    zeTexParam m_Param;
    uint32_t m_Width;
    uint32_t m_Height;
    int32_t m_Components;
    int32_t m_GLInternalFormat;
    float m_MaxCoordS;
    float m_MaxCoordT;
    int32_t m_Luminance;
    int32_t m_Contrast;
    uint32_t m_Histogram[256];
    unsigned char* m_pBufferData;
    int32_t m_BufferDataWidth;
    int32_t m_BufferDataHeight;
    int32_t m_BufferDataComponents;
};

#endif
