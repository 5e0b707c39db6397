/*
 * Fills a buffer of in-memory textures from the pictures of one folder and serves them by index,
 * by brightness level or as one GL texture array. Init resolves the folder, UpdateImages works
 * through its files in portions, and LoadImage fits each picture, registers it with the texture
 * manager and sorts it into a level. The textures belong to that manager; m_Frames and m_pLevels
 * only point to them. m_ImagesProcessed links loading with GetTextureArray, where it sets the
 * number of layers. UpdateImages needs the directory that a successful Init finds.
 */
#include "render/zeTextureBuffer.h"

#include <GL/glew.h>
#include <FreeImage.h>

#include <cmath>
#include <vector>

#include "foundation/zeDebug.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeDirectory.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeTexParam.h"
#include "render/zeTexture.h"
#include "render/zeTextureImage.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Whether textures must have power-of-two sides: only when a render manager is
// there and the driver lacks non-power-of-two textures.
bool NonPowerOf2Disabled(zeResourceManager* manager)
{
    if (manager == nullptr)
        return false;
    // Either lookup is enough to show that a render manager exists; the capability is queried only
    // after that.
    if (manager->GetRenderMan() == nullptr &&
        manager->GetResourceByType(ZE_RESOURCE_RENDER) == nullptr)
        return false;
    return zeRenderCaps::IsTextureNonPowerOf2Disabled();
}

// Replaces *work by a bicubic rescale to w x h when that succeeds; the copy
// made is kept in *made (released by the caller).
void RescaleInto(FIBITMAP*& work, FIBITMAP*& made, unsigned int w, unsigned int h)
{
    FIBITMAP* scaled =
        FreeImage_Rescale(work, static_cast<int>(w), static_cast<int>(h), FILTER_BICUBIC);
    // On failure both pointers stay as they were and the caller goes on with the unscaled picture.
    // This happens for a zero target size, which FreeImage refuses.
    if (scaled == nullptr)
        return;
    // The earlier copy can be the very bitmap that was just read through work, so it is released
    // only after the rescale. The caller's original is never stored in made and therefore never
    // released here.
    if (made != nullptr)
        FreeImage_Unload(made);
    made = scaled;
    work = scaled;
}

} // namespace

zeText0 zeTextureBufferFormatToStr(zeTextureBufferFormat format)
{
    switch (format)
    {
        case ZE_TEXTUREBUFFER_LEVELS:
            return zeText0("LEVELS");
        case ZE_TEXTUREBUFFER_PATTERNS:
            return zeText0("PATTERNS");
        case ZE_TEXTUREBUFFER_LAYERS:
            return zeText0("LAYERS");
        default:
            return zeText0();
    }
}

// The processed argument presets the layer count, so a buffer that has loaded no pictures can
// still produce a texture array, filled with plain red layers.
zeTextureBuffer::zeTextureBuffer(int processed)
    : m_TextureArrayGLId(0), m_ImagesProcessed(processed), m_bLoadCompleted(false), m_NextFile(0),
      m_pResourceManager(nullptr), m_pDirectory(nullptr), m_pLevels(nullptr)
{
    m_Frames.Init(0, nullptr);
    // One list for each pair of level and pattern, found at level * PATTERNS + pattern. The array
    // is allocated only here and Finish deletes it, so the methods that use it check the pointer
    // for null.
    m_pLevels = new zeTextureFrames[LEVELS * PATTERNS];
    for (int i = 0; i < LEVELS * PATTERNS; i++)
        m_pLevels[i].Init(0, nullptr);
}

zeTextureBuffer::~zeTextureBuffer()
{
    zeTextureBuffer::Finish();
}

zeTextureManager* zeTextureBuffer::TextureManager() const
{
    return m_pResourceManager != nullptr ? m_pResourceManager->GetTextureMan() : nullptr;
}

bool zeTextureBuffer::Init()
{
    if (m_pResourceManager == nullptr)
        return false;
    // Reports the state and sets up nothing; the flag is set by the Init that takes a folder.
    return m_bInitialized;
}

bool zeTextureBuffer::Init(zeText0 foldername, zeText0 bufferformat, zeResourceManager* resources)
{
    m_pResourceManager = resources;
    m_FolderName = foldername;
    zeDataManager* data = resources != nullptr ? resources->GetDataMan() : nullptr;
    // The folder lies inside the data folder: stored values name it with a
    // leading separator ("/images", or "\\images" written on Windows).
    zeText0 why;
    // The check writes the resolved path into m_FolderPath, and the directory lookup below uses
    // that path, so a refused name never reaches GetDirectory.
    if (!zeFileManager::CheckedPath(data != nullptr ? data->GetDataPath() : zeText0(), foldername,
                                    m_FolderPath, why, zeFileManager::KIND_FOLDER,
                                    zeFileManager::ROOT_DROPPED))
    {
        zeDebugManager::Error(zeText0("zeTextureBuffer::Init > refused, ") + why + ": " +
                              foldername);
        m_FolderPath = zeText0();
        return false;
    }
    m_BitmapFormat = bufferformat;

    zeFileManager* files = resources != nullptr ? resources->GetFileMan() : nullptr;
    // Without a resource or file manager there is no directory either, so those cases leave
    // through the same test below.
    m_pDirectory = files != nullptr ? files->GetDirectory(m_FolderPath) : nullptr;
    if (m_pDirectory == nullptr)
        return false;

    m_Frames.Init(0, nullptr);
    m_bInitialized = true;
    return Init();
}

bool zeTextureBuffer::Init(zeText0 foldername, zeTextureBufferFormat format, int width, int height,
                           zeResourceManager* resources)
{
    (void)width;
    (void)height;
    // The size is ignored here; the enum only supplies the text that becomes m_BitmapFormat, which
    // LoadImage passes to BuildFromBitmap.
    return Init(foldername, zeTextureBufferFormatToStr(format), resources);
}

bool zeTextureBuffer::Finish()
{
    // Every frame is a texture of the texture manager too: it goes through
    // the manager, so that no list keeps a pointer to it. A frame the manager
    // no longer holds (after its Finish) is destroyed with the manager.
    zeTextureManager* textures = TextureManager();
    for (unsigned int i = 0; i < m_Frames.Count(); i++)
    {
        zeTextureMemory* frame = m_Frames.Get(static_cast<int>(i));
        if (frame == nullptr || textures == nullptr)
            continue;
        const unsigned int id = frame->GetZEId();
        // The id alone does not prove identity, since the manager could hold a different texture
        // under it; only an entry that is this same frame is deleted.
        if (textures->GetTexture(id) == frame)
            textures->DeleteTexture(id);
    }
    m_Frames.Init(0, nullptr);
    if (m_pLevels != nullptr)
    {
        // The level lists point to textures that are also in m_Frames and have been dealt with
        // above, so only the lists themselves are ended here.
        for (int i = 0; i < LEVELS * PATTERNS; i++)
            m_pLevels[i].Finish();
        delete[] m_pLevels;
        m_pLevels = nullptr;
    }
    m_pDirectory = nullptr;
    // Cleared after the frame loop, because TextureManager() reaches the manager through this
    // pointer. With the pointers null and the frame list empty, a second Finish, such as the one
    // from the destructor, finds nothing left to do.
    m_pResourceManager = nullptr;
    m_bInitialized = false;
    return true;
}

// Handles at most n files per call and remembers the position in m_NextFile, so loading can be
// spread over many calls; -1 takes all remaining files. An n of 0 still handles one file, because
// the limit is tested after the work. The result is false only without a directory; pictures that
// fail to load do not change it.
bool zeTextureBuffer::UpdateImages(int n)
{
    if (m_pDirectory == nullptr)
        return false;
    const int count = static_cast<int>(m_pDirectory->GetFiles()->Count());
    // Completion is noticed only by a call that starts past the last file. With 10 files and n =
    // 4, three calls handle 4, 4 and 2 files and the fourth sets m_bLoadCompleted.
    if (m_NextFile >= count)
    {
        m_bLoadCompleted = true;
        return true;
    }

    int tried = 0;
    zeFile* file = m_pDirectory->Find(m_NextFile);
    while (file != nullptr)
    {
        if (file->GetType() == ZE_FILE_LOCAL && file->Exists() != 0)
        {
            const zeText0 complete = file->GetCompletePath();
            FIBITMAP* bitmap = zeTexLoadFolderPicture(complete, "zeTextureBuffer::UpdateImages");
            if (bitmap != nullptr)
            {
                zeLogPush(zeText0("zeTextureBuffer::UpdateImages > Trying to load image:") +
                          complete);
                // The texture is named after the folder as given to Init, not after the resolved
                // path in m_FolderPath.
                if (LoadImage(m_FolderName + "/" + file->GetFileName(), bitmap, m_NextFile))
                {
                    // Counted only on success, in step with the frame LoadImage has just appended,
                    // because GetTextureArray uses this number as its layer count.
                    m_ImagesProcessed++;
                    if (count == m_NextFile + 2)
                        LogHistogram();
                }
                // LoadImage only borrows the bitmap and frees nothing but its own copies, so the
                // picture is released here whether or not it was accepted.
                FreeImage_Unload(bitmap);
            }
        }
        m_NextFile++;
        // Skipped and unreadable files count too, which keeps the work of one call bounded even in
        // a folder with few usable pictures.
        tried++;
        if (n != -1 && tried >= n)
            break;
        file = m_pDirectory->Find(m_NextFile);
    }
    return true;
}

void zeTextureBuffer::LogHistogram()
{
    if (zeAbstract::ZEDebug2 == nullptr || m_pLevels == nullptr)
        return;
    zeAbstract::ZEDebug2->Log(" ####TEXTUREBUFFER LEVEL HISTOGRAM####");
    for (int j = 0; j < LEVELS; j++)
    {
        zeText0 bar("###################################################################"
                    "################");
        // Reads the list of pattern 0 for each level, the one LoadImage fills.
        bar.Left(m_pLevels[j * PATTERNS].Count());
        zeAbstract::ZEDebug2->Log(zeText0(" level:") + IntToStr(j) + bar);
    }
}

bool zeTextureBuffer::LoadImage(zeText0 name, void* bitmap, int index)
{
    // The index is only checked, not used as a position: frames are appended, so after a failed
    // file the later pictures get lower frame numbers than their file numbers.
    if (index < 0)
    {
        zeLogError(zeText0("zeTextureBuffer::LoadImage > indeximage invalid or unused for: ") +
                   name);
        return false;
    }
    FIBITMAP* work = static_cast<FIBITMAP*>(bitmap);
    if (work == nullptr)
        return false;
    FIBITMAP* made = nullptr;

    const unsigned int w = FreeImage_GetWidth(work);
    const unsigned int h = FreeImage_GetHeight(work);
    // Cuts both sides down to multiples of 4: 1023 x 770 becomes 1020 x 768. A side below 4 would
    // become 0; the rescale then fails and the picture keeps its size.
    if (w % 4 != 0 || h % 4 != 0)
        RescaleInto(work, made, w / 4 * 4, h / 4 * 4);
    if (NonPowerOf2Disabled(m_pResourceManager))
    {
        // Works on the result of the previous step. Each side is rounded and capped at 512
        // separately, so the proportions can change: 1020 x 768 ends as 512 x 512.
        unsigned int pw = zeTexture::NextPowerOf2(FreeImage_GetWidth(work));
        unsigned int ph = zeTexture::NextPowerOf2(FreeImage_GetHeight(work));
        pw = pw > 512 ? 512 : pw;
        ph = ph > 512 ? 512 : ph;
        RescaleInto(work, made, pw, ph);
    }

    bool result = false;
    zeTextureManager* textures = TextureManager();
    const int id = textures != nullptr
                       ? textures->AddTexture(ZE_TEXTURE_MEMORY, name, ZE_TEXPARAM_2D_DEFAULT)
                       : -1;
    // Null when there is no manager, when adding failed or when the id belongs to a texture of
    // another class; all of these end in the error branch below.
    zeTextureMemory* texture =
        id >= 0
            ? dynamic_cast<zeTextureMemory*>(textures->GetTexture(static_cast<unsigned int>(id)))
            : nullptr;
    if (texture != nullptr && texture->BuildFromBitmap(work, m_BitmapFormat))
    {
        m_Frames.Add(texture);
        // Maps luminance to a level, truncating before 1 is subtracted: 200 / 2.56 is 78.1, which
        // gives level 77. Very dark pictures fall out, as luminance 2 gives -1; they stay in
        // m_Frames but appear in no level list.
        const int level = static_cast<int>(static_cast<float>(texture->GetLuminance()) / 2.56f) - 1;
        zeLogPush(zeText0("zeTextureBuffer::LoadImage success : ") + texture->GetName());
        if (level >= 0 && level < LEVELS && m_pLevels != nullptr)
            m_pLevels[level * PATTERNS].Add(texture);
        result = true;
    }
    else
        zeLogError(zeText0("zeTextureBuffer::LoadImage Error loading image:") +
                   (texture != nullptr ? texture->GetName() : name));

    // work may point to this copy, so it has to live until BuildFromBitmap has read it.
    if (made != nullptr)
        FreeImage_Unload(made);
    return result;
}

int zeTextureBuffer::GetFrame(unsigned int i)
{
    if (i >= m_Frames.Count())
    {
        zeLogError(zeText0("zeTextureBuffer::GetFrame Error: p_i out of range: p_i:") +
                   IntToStr(i) + " count:" + IntToStr(m_Frames.Count()));
        return -1;
    }
    zeTextureMemory* frame = m_Frames.Get(static_cast<int>(i));
    if (frame == nullptr)
        return -1;
    // Each successful call takes a reference that the caller gives back with ReleaseFrame for the
    // same index. The -1 results take none.
    frame->GetReference();
    return static_cast<int>(frame->GetGLId());
}

bool zeTextureBuffer::ReleaseFrame(unsigned int i)
{
    zeTextureMemory* frame = GetTexture(i);
    // False for an index without a frame; otherwise the answer is that of ReleaseReference.
    return frame != nullptr && frame->ReleaseReference();
}

zeTextureMemory* zeTextureBuffer::GetTexture(unsigned int i)
{
    if (i >= m_Frames.Count())
        return nullptr;
    return m_Frames.Get(static_cast<int>(i));
}

zeTextureFrames* zeTextureBuffer::GetBufferLevels(int level, int pattern)
{
    if (m_pLevels == nullptr)
        return nullptr;
    // If either index is out of range, both are replaced: a valid level with an invalid pattern
    // also gives the last level's pattern 0 list. Null is returned only once Finish has deleted
    // the lists.
    if (level < 0 || level >= LEVELS || pattern < 0 || pattern >= PATTERNS)
    {
        level = LEVELS - 1;
        pattern = 0;
    }
    return &m_pLevels[level * PATTERNS + pattern];
}

unsigned int zeTextureBuffer::GetTextureArray(int width, int height, int maxlevels, bool force)
{
    // The cached array is returned whatever size is asked for; a different size, or pictures
    // loaded since, take effect only with force.
    if (!force && m_TextureArrayGLId != 0)
        return m_TextureArrayGLId;

    // Unit 5 is still the active unit on return; only its array binding is reset at the end.
    // Callers that rely on another unit must select it again.
    glActiveTexture(GL_TEXTURE5);
    GLuint name = 0;
    glGenTextures(1, &name);
    m_TextureArrayGLId = name;
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);

    const double log2w = width > 0 ? std::log2(static_cast<double>(width)) : 0.0;
    // The level count follows from the width alone: 300 gives 8, or 4 when maxlevels is 4. It
    // never exceeds what glTexStorage3D accepts for that width.
    int levels = log2w > maxlevels ? maxlevels : static_cast<int>(log2w);
    // A texture has at least its base level.
    if (levels < 1)
        levels = 1;
    zeLogMessage(zeText0("Creating Texture Array, levels: ") + IntToStr(levels));
    // This storage is immutable: its size and number of layers cannot change afterwards, so a new
    // layer count needs a new texture name.
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, width, height, m_ImagesProcessed);

    const int layers = m_ImagesProcessed;
    if (layers > 0 && m_Frames.Count() > 0)
    {
        for (int p = 0; p < layers; p++)
        {
            // Layer p takes frame p. A frame that is missing or cannot be read leaves its layer
            // unwritten, so the other layers keep their numbers.
            zeTextureMemory* frame = GetTexture(static_cast<unsigned int>(p));
            if (frame == nullptr)
                continue;
            FIBITMAP* image = static_cast<FIBITMAP*>(frame->LoadFromMemory());
            if (image == nullptr)
            {
                zeLogError(zeText0("Error adding texture 2d array image (loadfrommemory failed):") +
                           IntToStr(p));
                continue;
            }
            FIBITMAP* scaled = FreeImage_Rescale(image, width, height, FILTER_BICUBIC);
            // Every layer takes 4-byte pixels: images of other depths are
            // converted first.
            FIBITMAP* pixels = scaled != nullptr ? FreeImage_ConvertTo32Bits(scaled) : nullptr;
            BYTE* bits = pixels != nullptr ? FreeImage_GetBits(pixels) : nullptr;
            if (bits != nullptr && FreeImage_GetWidth(pixels) == static_cast<unsigned int>(width) &&
                FreeImage_GetHeight(pixels) == static_cast<unsigned int>(height))
            {
                // Rows of 4-byte pixels always end on a 4-byte boundary (5 pixels are 20 bytes),
                // so this setting matches FreeImage's rows whatever alignment was set before.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                // FreeImage keeps its 32-bit pixels in blue, green, red, alpha
                // order.
                glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, p, width, height, 1, GL_BGRA,
                                GL_UNSIGNED_BYTE, bits);
                zeLogMessage(zeText0("Adding texture 2d array image:") + IntToStr(p));
            }
            else
                zeLogError(zeText0("Error adding texture 2d array image (conversion failed):") +
                           IntToStr(p));
            // The decoded image, the rescaled one and the 32-bit one are three separate bitmaps,
            // as the conversion returns a new one even for 32-bit input. Each must be released,
            // also when a later step failed.
            if (pixels != nullptr)
                FreeImage_Unload(pixels);
            if (scaled != nullptr)
                FreeImage_Unload(scaled);
            FreeImage_Unload(image);
        }
    }
    else if (layers > 0 && width > 0 && height > 0)
    {
        // Used when layers are expected but no frame was loaded: one opaque red picture is
        // uploaded to each layer. The sides are widened before multiplying because 32768 x 32768 x
        // 4 bytes no longer fits an int.
        std::vector<unsigned char> red(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                       4);
        for (size_t i = 0; i < red.size(); i += 4)
        {
            red[i] = 255;
            red[i + 1] = 0;
            red[i + 2] = 0;
            red[i + 3] = 255;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (int p = 0; p < layers; p++)
        {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, p, width, height, 1, GL_RGBA,
                            GL_UNSIGNED_BYTE, red.data());
            zeLogMessage(zeText0("Adding texture 2d array image:") + IntToStr(p));
        }
    }

    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels);
    // Has to follow the uploads, since the smaller levels are computed from level 0. With a single
    // level there is nothing to compute.
    if (levels > 1)
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);

    zeGLManager* gl = m_pResourceManager != nullptr ? m_pResourceManager->GetGLMan() : nullptr;
    if (gl != nullptr)
        gl->CheckErrors("GetTextureArray");
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return m_TextureArrayGLId;
}

void* zeTextureBuffer::GetBufferPatterns(zeTexture* texture, int x, int y, int width, int height)
{
    (void)texture;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    return nullptr;
}

void* zeTextureBuffer::GetBufferPatterns(const zeTexture& texture, int x, int y, int width,
                                         int height)
{
    // Dropping const has no effect on the texture, because the overload above does not use its
    // arguments.
    return GetBufferPatterns(const_cast<zeTexture*>(&texture), x, y, width, height);
}
