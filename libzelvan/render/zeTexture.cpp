/*
 * Turns picture files and caller pixel buffers into GL textures and keeps the size, format and
 * coordinates that describe them. Load and Refresh resolve a name inside the data folder and pass
 * the path to BuildFromFile, which has the picture decoded and prepared, sizes the texture and
 * uploads the rows. BuildEmpty and BuildFromBuffer do the same for memory. Both routes share one
 * order: a GL name in m_glid, CalculateSize for m_Width and m_Height, then BuildWith for storage,
 * then SetBuffer if pixels are still to come. Init must have supplied the managers before a file
 * can be loaded.
 */
#include "render/zeTexture.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstring>
#include <vector>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureImage.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// n & (n - 1) clears the lowest set bit, so it is 0 only when at most one bit was set: 8 & 7 is 0,
// while 12 & 11 leaves 8. Zero would pass that test too, hence the separate n >= 1.
bool IsPowerOf2(unsigned int n)
{
    return n >= 1 && (n & (n - 1)) == 0;
}

} // namespace

// A GL name of 0 means "none yet": BuildEmpty and BuildFromFile test for it before generating one,
// and Finish before deleting.
zeTexture::zeTexture()
    : m_bBuildedFromFile(0), m_pSourceFile(nullptr), m_pDataManager(nullptr),
      m_pFileManager(nullptr), m_pGLManager(nullptr), m_pResourceManager(nullptr), m_pFBO(nullptr),
      m_FBOAttachPoint(0xFFFFFFFFu), m_Type(ZE_TEXTURE_PLAIN), m_ZEId(0xFFFFFFFFu), m_glid(0),
      m_Param(ZE_TEXPARAM_2D_DEFAULT), m_Width(0), m_Height(0), m_Components(0),
      m_GLInternalFormat(0), m_MaxCoordS(0.0f), m_MaxCoordT(0.0f), m_Luminance(-1), m_Contrast(-1),
      m_pBufferData(nullptr), m_BufferDataWidth(0), m_BufferDataHeight(0), m_BufferDataComponents(0)
{
    std::memset(m_Histogram, 0, sizeof(m_Histogram));
}

zeTexture::~zeTexture()
{
    // Inside a destructor the derived part is already gone, so a derived class's own Finish does
    // not run from here. A GL context must be current if m_glid is still set.
    zeTexture::Finish();
    FreeBufferData();
}

// No reference count goes with the shared GL name: Finish on one of the sharers deletes it for
// all, except where the type is multiple. The client-side pixel buffer is not taken over, because
// each destructor releases its own.
zeTexture& zeTexture::operator=(const zeTexture& other)
{
    if (&other == this)
        return *this;
    m_pGLManager = other.m_pGLManager;
    m_pFBO = other.m_pFBO;
    m_FBOAttachPoint = other.m_FBOAttachPoint;
    m_Type = other.m_Type;
    m_ZEId = other.m_ZEId;
    m_glid = other.m_glid;
    m_Name = other.m_Name;
    m_Param = other.m_Param;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_GLInternalFormat = other.m_GLInternalFormat;
    m_MaxCoordS = other.m_MaxCoordS;
    m_MaxCoordT = other.m_MaxCoordT;
    return *this;
}

bool zeTexture::Finish()
{
    if (m_Type != ZE_TEXTURE_MULTIPLE && m_glid != 0)
    {
        GLuint name = m_glid;
        glDeleteTextures(1, &name);
        // Zeroing the name makes a second Finish harmless, which matters because the destructor
        // calls it again. A multiple texture keeps its name set, since the frame that owns it does
        // the deleting.
        m_glid = 0;
    }
    m_bInitialized = false;
    return true;
}

bool zeTexture::Init(zeText0 name, unsigned int zeid, zeResourceManager* manager, zeTexParam param)
{
    m_pSourceFile = nullptr;
    m_Name = name;
    m_ZEId = zeid;
    // With a null manager the managers of an earlier Init stay in place, so the result can still
    // be true for a texture that is only being renamed.
    if (manager != nullptr)
    {
        m_pResourceManager = manager;
        m_pGLManager = manager->GetGLMan();
        m_pDataManager = manager->GetDataMan();
        m_pFileManager = manager->GetFileMan();
    }
    m_Param = param;
    m_bInitialized =
        m_pGLManager != nullptr && m_pDataManager != nullptr && m_pFileManager != nullptr;
    return m_bInitialized;
}

bool zeTexture::NonPowerOf2Disabled() const
{
    if (m_pResourceManager == nullptr)
        return false;
    // The capability is asked for only once a render manager can be found by either route; until
    // then the answer is false and CalculateSize does not pad.
    if (m_pResourceManager->GetRenderMan() == nullptr &&
        m_pResourceManager->GetResourceByType(ZE_RESOURCE_RENDER) == nullptr)
        return false;
    return zeRenderCaps::IsTextureNonPowerOf2Disabled();
}

zeText0 zeTexture::DataPath() const
{
    if (m_pDataManager == nullptr)
        return zeText0();
    return m_pDataManager->GetDataPath();
}

bool zeTexture::DataFile(const zeText0& name, zeText0& path) const
{
    zeText0 why;
    // path may be used only after a true result; Load and Refresh ensure this by chaining
    // BuildFromFile behind &&.
    if (zeFileManager::CheckedPath(DataPath(), name, path, why, zeFileManager::KIND_FILE,
                                   zeFileManager::ROOT_IF_HELD))
        return true;
    zeDebugManager::Error(zeText0("zeTexture > refused, ") + why + ": " + name);
    return false;
}

unsigned int zeTexture::NextPowerOf2(unsigned int n)
{
    unsigned int p = 1;
    // The stop at 0x80000000 is needed because one more shift would give 0, which stays below n
    // and would loop forever. For 640 the loop ends at 1024. Above 0x80000000 no larger 32-bit
    // power exists, so that value is returned although it is below n.
    while (p < n && p != 0x80000000u)
        p <<= 1;
    return p < n ? 0x80000000u : p;
}

bool zeTexture::SupportedFile(zeText0 name)
{
    static const char* const extensions[] = {"tga", "jpg", "png", "gif", "bmp", "xpm",
                                             "ppm", "exr", "web", "hdr", "mng", "jp2",
                                             "tif", "j2k", "j2c", "ico", "pcx", "psd"};
    // Works on a copy, reduced in place to its last three characters: "photo.JPG" becomes "jpg"
    // and matches, "photo.jpeg" becomes "peg" and does not.
    zeText0 tail = name;
    tail.Right(3);
    tail.ToLower();
    for (const char* extension : extensions)
        if (tail == extension)
            return true;
    return false;
}

// ---- Sizing and storage --------------------------------------------------------------

void zeTexture::CalculateSize(unsigned int width, unsigned int height)
{
    // Clearing the two low bits rounds down to a multiple of 4: 1022 becomes 1020, and 3 becomes
    // 0.
    const unsigned int cutWidth = width & ~3u;
    const unsigned int cutHeight = height & ~3u;
    if (m_pGLManager != nullptr && m_pGLManager->RectTexture(m_Param.target))
    {
        // Rectangle textures are addressed in texels, so the largest coordinates are the sides
        // themselves and not fractions. GetDataWidth and GetDataHeight rely on this distinction.
        m_Width = cutWidth;
        m_Height = cutHeight;
        m_MaxCoordS = static_cast<float>(cutWidth);
        m_MaxCoordT = static_cast<float>(cutHeight);
        return;
    }
    if (NonPowerOf2Disabled())
    {
        // A 640 x 480 image gets a 1024 x 512 texture with largest coordinates 0.625 and 0.9375. A
        // cut side of 0 pads to 1, so the divisions below never divide by zero.
        m_Width = NextPowerOf2(cutWidth);
        m_Height = NextPowerOf2(cutHeight);
        m_MaxCoordS = static_cast<float>(cutWidth) / static_cast<float>(m_Width);
        m_MaxCoordT = static_cast<float>(cutHeight) / static_cast<float>(m_Height);
        zeDebugManager::Message(zeText0(" zeTexture::CalculateSize  of texture: ") + m_Name +
                                " from " + IntToStr(cutWidth) + "x" + IntToStr(cutHeight) + " to " +
                                IntToStr(m_Width) + "x" + IntToStr(m_Height));
        return;
    }
    m_Width = cutWidth;
    m_Height = cutHeight;
    m_MaxCoordS = 1.0f;
    m_MaxCoordT = 1.0f;
}

void zeTexture::SetParam()
{
    // glTexParameteri changes whichever texture is bound to the target, so the caller must bind
    // this one first, as BuildWith does.
    glTexParameteri(m_Param.target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(m_Param.minFilter));
    glTexParameteri(m_Param.target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_Param.magFilter));
    glTexParameteri(m_Param.target, GL_TEXTURE_WRAP_S, static_cast<GLint>(m_Param.wrapS));
    glTexParameteri(m_Param.target, GL_TEXTURE_WRAP_T, static_cast<GLint>(m_Param.wrapT));
}

unsigned int zeTexture::MaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // size keeps its initial 0 when the query fails, and that is what selects the fallback.
    return size > 0 ? static_cast<unsigned int>(size) : 16384u;
}

bool zeTexture::Build()
{
    // Null pixels make BuildWith choose a pixel format and type that suit the internal format and
    // upload zeros.
    return BuildWith(nullptr, 0, 0);
}

bool zeTexture::BuildWith(const void* pixels, unsigned int pixelFormat, unsigned int pixelType)
{
    // m_glid and the sides must be set before this point. The binding is left in place on return,
    // unlike in SetBuffer, so callers that want it gone unbind themselves.
    glBindTexture(m_Param.target, m_glid);
    SetParam();

    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    size_t elementSize = 1;
    // The pixel format and type must suit the internal format: GL rejects non-integer pixel data
    // for an integer texture. elementSize sizes the zero fill, so a 256 x 256 float texture needs
    // 256 * 256 * 4 * 4 = 1048576 bytes. Pixels passed by the caller bring their own format and
    // type, which replace these.
    switch (m_Param.internalFormat)
    {
        case GL_RGBA32F:
        case GL_RGBA16F:
            type = GL_FLOAT;
            elementSize = sizeof(GLfloat);
            break;
        case GL_RGBA32I:
        case GL_RGBA16I:
            format = GL_RGBA_INTEGER;
            type = GL_INT;
            elementSize = sizeof(GLint);
            break;
        default:
            break;
    }
    // Set before ResetBufferData below, which falls back on this count when given 0 bytes per
    // pixel.
    m_Components = 4;

    // Sizes come from project files and filter texts: a side GL cannot take
    // is refused before its pixels are allocated here, and the texture is
    // left empty.
    const unsigned int largest = MaxTextureSize();
    const bool refused = m_Width == 0 || m_Height == 0 || m_Width > largest || m_Height > largest;
    if (refused)
    {
        zeLogError(zeText0("zeTexture::Build > refused size ") +
                   IntToStr(static_cast<unsigned long>(m_Width)) + "x" +
                   IntToStr(static_cast<unsigned long>(m_Height)) + " of texture " + m_Name +
                   " (sides from 1 to " + IntToStr(static_cast<unsigned long>(largest)) + ")");
        // With both sides 0 the code carries on: glTexImage2D then defines an empty level 0, so no
        // earlier image survives under this GL name.
        m_Width = 0;
        m_Height = 0;
        m_MaxCoordS = 0.0f;
        m_MaxCoordT = 0.0f;
    }

    // The pixels given, else transparent black.
    const size_t bytes = static_cast<size_t>(m_Width) * m_Height * 4 * elementSize;
    // Declared at this level because data may point into it until glTexImage2D has copied the
    // pixels. It stays empty when the caller supplies pixels.
    std::vector<unsigned char> zeros;
    const void* data = nullptr;
    if (bytes > 0 && pixels != nullptr)
    {
        data = pixels;
        format = pixelFormat;
        type = pixelType;
    }
    else if (bytes > 0)
    {
        zeros.assign(bytes, 0);
        data = zeros.data();
    }
    // Unpack settings belong to the whole context, so they are saved here and restored after the
    // upload. A row length or skip left over from other code would make GL read the wrong bytes.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(m_Param.target, 0, static_cast<GLint>(m_Param.internalFormat),
                 static_cast<GLsizei>(m_Width), static_cast<GLsizei>(m_Height), 0, format, type,
                 data);
    glPopClientAttrib();

    GLint internalFormat = 0;
    // Asks GL which format it really chose, which can differ from the one requested in
    // m_Param.internalFormat.
    glGetTexLevelParameteriv(m_Param.target, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    m_GLInternalFormat = internalFormat;

    // The sides may just have changed, so an existing client-side buffer is refitted. Unforced,
    // the call does not create one for a texture that has none.
    ResetBufferData(false, 0);
    if (m_pGLManager != nullptr)
        m_pGLManager->CheckErrors("texture build");
    return !refused;
}

bool zeTexture::BuildEmpty(unsigned int width, unsigned int height)
{
    // An existing name is reused, so a rebuild replaces the storage seen by everyone holding that
    // name.
    if (m_glid == 0)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_glid = name;
    }
    CalculateSize(width, height);
    return Build();
}

bool zeTexture::BuildFromBuffer(unsigned int width, unsigned int height, void const* buffer,
                                unsigned int format, unsigned int type)
{
    if (!BuildEmpty(width, height))
        return false;
    // The buffer's own size is passed on, not the cut or padded one, because SetBuffer needs the
    // true row length to step through the buffer.
    return SetBuffer(width, height, buffer, format, type);
}

// ---- Uploads ---------------------------------------------------------------------------

bool zeTexture::SetBuffer(void const* buffer, unsigned int format, unsigned int type)
{
    // The buffer must cover the full texture including any padding, not just the area reported by
    // GetDataWidth and GetDataHeight.
    return SetBuffer(m_Width, m_Height, buffer, format, type);
}

bool zeTexture::SetBuffer(unsigned int width, unsigned int height, void const* buffer,
                          unsigned int format, unsigned int type)
{
    glBindTexture(m_Param.target, m_glid);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows of the caller's buffer: width pixels, each starting on a 4-byte
    // boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stepped by the buffer's width even when fewer columns are uploaded. For 1022 RGB
    // byte pixels a row holds 3066 bytes and the next starts at 3068 because of the alignment.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(width));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // gluBuild2DMipmaps defines the levels anew and rescales sides that are not powers of two, so
    // it is used only when the buffer matches the texture exactly. Other buffers go into level 0
    // of the existing storage.
    if (buffer != nullptr && m_pGLManager != nullptr &&
        m_pGLManager->MipMapTexture(static_cast<int>(m_Param.minFilter)) && IsPowerOf2(width) &&
        IsPowerOf2(height) && width == m_Width && height == m_Height)
    {
        gluBuild2DMipmaps(m_Param.target, static_cast<GLint>(m_Param.internalFormat),
                          static_cast<GLint>(width), static_cast<GLint>(height), format, type,
                          buffer);
    }
    else
    {
        // Only the rectangle the buffer and the texture have in common: a
        // padded texture keeps its margin, a cut one drops the buffer's
        // outer columns and rows.
        const unsigned int w = width < m_Width ? width : m_Width;
        const unsigned int h = height < m_Height ? height : m_Height;
        // A null buffer or an empty texture uploads nothing, yet the result is still true.
        if (w > 0 && h > 0 && buffer != nullptr)
            glTexSubImage2D(m_Param.target, 0, 0, 0, static_cast<GLsizei>(w),
                            static_cast<GLsizei>(h), format, type, buffer);
    }
    glPopClientAttrib();
    glBindTexture(m_Param.target, 0);
    return true;
}

void zeTexture::FlipBufferVert(unsigned char* buffer, int bytesPerPixel)
{
    if (buffer == nullptr || bytesPerPixel <= 0)
        return;
    // Rows are taken as tightly packed at the texture's own width, with no alignment padding
    // between them.
    const size_t row = static_cast<size_t>(bytesPerPixel) * m_Width;
    std::vector<unsigned char> scratch(row);
    // Swaps rows from the outside in, so an odd middle row stays put: with height 5, rows 0 and 4
    // then 1 and 3 change places. Height 0 skips the loop before m_Height - 1 could wrap.
    for (unsigned int i = 0; i < m_Height / 2; i++)
    {
        unsigned char* a = buffer + row * i;
        unsigned char* b = buffer + row * (m_Height - 1 - i);
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

bool zeTexture::UploadBitmap(void* bitmap)
{
    FIBITMAP* image = static_cast<FIBITMAP*>(bitmap);
    zeTexImageFormat format;
    // Checked before the flip, so a bitmap of an unsupported kind is returned unchanged. After
    // success the caller's bitmap stays flipped, and a second call would upload it upside down.
    // Unloading it is the caller's task.
    if (!zeTexBitmapFormat(image, format))
        return false;
    // FreeImage keeps rows bottom-up: the flip puts the image's top row first,
    // and that row becomes the texture's row 0.
    FreeImage_FlipVertical(image);
    return SetBuffer(FreeImage_GetWidth(image), FreeImage_GetHeight(image),
                     FreeImage_GetBits(image), format.format, format.type);
}

// ---- Image files -----------------------------------------------------------------------

bool zeTexture::BuildFromFile(zeText0 path)
{
    if (m_pFileManager == nullptr)
        return false;
    zeFile* file = m_pFileManager->Load(path, 0) ? m_pFileManager->GetFile(path) : nullptr;
    if (file == nullptr)
    {
        // A missing file is no error here: whoever asked for it tells.
        m_LoadFailure = "missing";
        m_bBuildedFromFile = false;
        return false;
    }
    // Recorded before decoding, so GetSourceFile returns this file even when the picture turns out
    // to be unreadable.
    m_pSourceFile = file;

    const zeText0 complete = file->GetCompletePath();
    FIBITMAP* image = nullptr;
    zeText0 why("missing");
    // Local files are decoded from disk, fetched ones from memory with the format guessed from the
    // name's extension. If neither case applies, image stays null and the reason remains
    // "missing".
    if (file->GetType() == ZE_FILE_LOCAL && file->Exists() != 0)
        image = zeTexLoadPicture(complete, why);
    else if (file->IsRemote() && file->GetStatus() == 0)
        image = zeTexLoadPictureFromMemory(static_cast<FIMEMORY*>(file->GetData()),
                                           FreeImage_GetFIFFromFilename(complete), why);

    if (image != nullptr)
    {
        image = zeTexPrepareBitmap(image);
        // Set before the outcome is known, but read only if image is null. The reason reported is
        // therefore that of the last step attempted.
        why = "its pixels have no form a texture takes";
    }
    if (image != nullptr)
    {
        unsigned int w = FreeImage_GetWidth(image);
        unsigned int h = FreeImage_GetHeight(image);
        zeTexImageSize(w, h, NonPowerOf2Disabled());
        image = zeTexResizeBitmap(image, w, h);
        why = "it cannot be resized";
    }
    if (image == nullptr)
    {
        zeLogError(zeText0("Error at image load: ") + path + " (" + why + ")");
        m_LoadFailure = why;
        m_bBuildedFromFile = false;
        return false;
    }

    // Read again from the bitmap, since the resize may have changed its size.
    const unsigned int w = FreeImage_GetWidth(image);
    const unsigned int h = FreeImage_GetHeight(image);
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Log(
            m_Name + " bpp: " + IntToStr(FreeImage_GetBPP(image)) +
            " colortype:" + IntToStr(static_cast<int>(FreeImage_GetColorType(image))) +
            " image_type:" + IntToStr(static_cast<int>(FreeImage_GetImageType(image))) +
            " pitch:" + IntToStr(FreeImage_GetPitch(image)) +
            " > blue_mask: " + IntToStr(FreeImage_GetBlueMask(image)) +
            " green_mask:" + IntToStr(FreeImage_GetGreenMask(image)) +
            " red_mask:" + IntToStr(FreeImage_GetRedMask(image)));

    zeTexImageFormat format;
    zeTexBitmapFormat(image, format);
    // Overrides any target given to Init. It must precede CalculateSize, which treats rectangle
    // targets differently, and the internal format must precede the storage build.
    m_Param.target = GL_TEXTURE_2D;
    m_Param.internalFormat = format.internalFormat;
    if (m_glid == 0)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_glid = name;
    }
    CalculateSize(w, h);
    const bool mipmapped = m_pGLManager != nullptr &&
                           m_pGLManager->MipMapTexture(static_cast<int>(m_Param.minFilter)) &&
                           IsPowerOf2(w) && IsPowerOf2(h);
    bool uploaded = false;
    // A 640 x 480 image without mipmaps or padding takes this direct route. If it is padded to
    // 1024 x 512, the margin must be cleared first, and if it is mipmapped, SetBuffer must build
    // the chain; both go through Build and UploadBitmap.
    if (m_Width == w && m_Height == h && !mipmapped)
    {
        // The image fills the texture: its storage is made from the image's
        // own rows (top row first) in one upload, with no cleared storage
        // uploaded before it.
        FreeImage_FlipVertical(image);
        uploaded = BuildWith(FreeImage_GetBits(image), format.format, format.type);
        // Leaves no texture bound, matching what SetBuffer does at the end of the other route.
        glBindTexture(m_Param.target, 0);
    }
    else if (Build())
        uploaded = UploadBitmap(image);
    // GL has copied the pixels by now, so the bitmap is released whether or not the upload worked.
    FreeImage_Unload(image);
    m_bBuildedFromFile = uploaded;
    m_LoadFailure = uploaded ? zeText0() : zeText0("its texture could not be made");
    return uploaded;
}

bool zeTexture::Load(zeParam* param)
{
    if (param == nullptr)
        return false;
    return Load(&param->GetValue(-1));
}

bool zeTexture::Load(zeValue* value)
{
    if (value == nullptr)
        return false;
    // The name is stored even if loading then fails, and a later Refresh tries that same name.
    m_Name = value->GetSubValue(0).Text();
    zeText0 path;
    return DataFile(m_Name, path) && BuildFromFile(path);
}

bool zeTexture::Refresh()
{
    // The zero makes BuildFromFile generate a fresh name; otherwise it would overwrite the texture
    // that others still use. If the path is refused or the picture cannot be decoded, the object
    // is left without a GL name.
    m_glid = 0;
    zeText0 path;
    return DataFile(m_Name, path) && BuildFromFile(path);
}

// ---- Descriptions ----------------------------------------------------------------------

void zeTexture::CopyFromTex(zeTexture* source, unsigned int copyGLId, unsigned int copyZEId,
                            unsigned int copyType, unsigned int copyName)
{
    if (source == nullptr)
        return;
    m_pGLManager = source->m_pGLManager;
    m_pFBO = source->m_pFBO;
    m_FBOAttachPoint = source->m_FBOAttachPoint;
    m_Param = source->m_Param;
    m_Width = source->m_Width;
    m_Height = source->m_Height;
    m_GLInternalFormat = source->m_GLInternalFormat;
    m_MaxCoordS = source->m_MaxCoordS;
    m_MaxCoordT = source->m_MaxCoordT;
    // Without this flag the copied sizes and format describe the source while the GL name remains
    // this object's own. With it, both objects refer to one GL texture.
    if (copyGLId != 0)
        m_glid = source->m_glid;
    if (copyZEId != 0)
        m_ZEId = source->m_ZEId;
    // The type also decides whether Finish deletes the GL texture.
    if (copyType != 0)
        m_Type = source->m_Type;
    if (copyName != 0)
        m_Name = source->m_Name;
}

unsigned int zeTexture::GetDataWidth() const
{
    // Rectangle coordinates are already texels, so multiplying them by the width would square it.
    if (m_pGLManager != nullptr && m_pGLManager->RectTexture(m_Param.target))
        return m_Width;
    // Undoes the padding: 0.625 * 1024 gives 640. Dividing by a power of two is exact in a float
    // for sides below 2^24, so the cast drops no fraction.
    return static_cast<unsigned int>(m_MaxCoordS * static_cast<float>(m_Width));
}

unsigned int zeTexture::GetDataHeight() const
{
    if (m_pGLManager != nullptr && m_pGLManager->RectTexture(m_Param.target))
        return m_Height;
    // For the same padded image, 0.9375 * 512 gives 480. A texture whose size was refused gives 0.
    return static_cast<unsigned int>(m_MaxCoordT * static_cast<float>(m_Height));
}
