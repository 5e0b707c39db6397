// zeTextureBuffer: a folder of image files turned into a set of memory
// textures (zeTextureMemory: encoded in main memory, uploaded to GL only while
// referenced), loaded progressively, one image per call of UpdateImages(1),
// which the texture manager makes once per frame, and sorted by brightness
// into 100 levels. Effects use a buffer three ways:
//   GetBufferLevels(level, 0)   the frames of a brightness level;
//   GetFrame / ReleaseFrame     a frame's GL texture, uploaded while held;
//   GetTextureArray             one GL 2D texture array, a layer per image.
//
// Images whose sides are not multiples of 4 are rescaled down to multiples of
// 4, and to powers of two of at most 512 where non-power-of-two textures are
// disabled. Brightness level = luminance / 2.56 - 1: levels -1 (the darkest
// images, in no level list) to 98.
//
// The frames are textures of the texture manager's list as well: the buffer
// destroys them through the manager when it finishes. Everything runs on the
// frame-loop thread with the GL context current; nothing here locks.
#ifndef ZE_RENDER_ZETEXTUREBUFFER_H
#define ZE_RENDER_ZETEXTUREBUFFER_H

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeDirectory;
class zeResourceManager;
class zeTexture;
class zeTextureManager;
class zeTextureMemory;

enum zeTextureBufferFormat : int32_t
{
    ZE_TEXTUREBUFFER_LEVELS = 0,
    ZE_TEXTUREBUFFER_PATTERNS = 1,
    ZE_TEXTUREBUFFER_LAYERS = 2
};

// "LEVELS", "PATTERNS", "LAYERS"; the empty text for another value.
zeText0 zeTextureBufferFormatToStr(zeTextureBufferFormat format);

class zeTextureBuffer : public zeAbstract
{
public:
    static const int LEVELS = 100;
    static const int PATTERNS = 10;

    // processed: the initial processed-image count (the texture manager
    // passes 0). Not initialised, no frames, the level table empty.
    explicit zeTextureBuffer(int processed = 0);
    ~zeTextureBuffer() override;

    zeTextureBuffer(const zeTextureBuffer&) = delete;
    zeTextureBuffer& operator=(const zeTextureBuffer&) = delete;

    // The initialized flag when a resource manager is set, else false.
    bool Init() override;
    // Destroys the frames (taking them out of the texture manager's list),
    // empties the level table and forgets the resource manager; true.
    bool Finish() override;
    // Opens the folder (data path immediately followed by the folder name)
    // through the file manager; false when it cannot be opened. bufferformat
    // is the encoding the frames are kept in ("PNG", "JPG", ...).
    virtual bool Init(zeText0 foldername, zeText0 bufferformat, zeResourceManager* resources);
    // Init with the format's text; the size is not used.
    virtual bool Init(zeText0 foldername, zeTextureBufferFormat format, int width, int height,
                      zeResourceManager* resources);
    // Takes a reference on frame i (uploading it on the first) and returns
    // its GL name; -1, logged, for an index out of range.
    virtual int GetFrame(unsigned int i);
    // Drops the reference on frame i (deleting its GL copy); false for an
    // index out of range or when no reference was held.
    virtual bool ReleaseFrame(unsigned int i);
    // Frame i; null out of range.
    virtual zeTextureMemory* GetTexture(unsigned int i);

    // Tries up to n more files of the folder (-1: all that remain). The call
    // that finds no file left sets the completed flag. False only without a
    // folder.
    bool UpdateImages(int n);
    // Turns one FreeImage bitmap (left to the caller) into a frame named
    // name; false when index is negative or the frame could not be made.
    bool LoadImage(zeText0 name, void* bitmap, int index);

    bool LoadCompleted() const { return m_bLoadCompleted; }
    int GetImagesProcessed() const { return m_ImagesProcessed; }
    zeText0 GetName() const { return m_FolderName; }
    zeText0 GetFolderPath() const { return m_FolderPath; }
    unsigned int GetFramesCount() const { return m_Frames.Count(); }
    int GetNextFileIndex() const { return m_NextFile; }

    // The frames of a brightness level (0 to 99) and pattern (0 to 9); level
    // 99, pattern 0 when either is out of range. Every frame is in pattern 0.
    zeTextureFrames* GetBufferLevels(int level, int pattern);

    // A GL 2D texture array of width x height layers, one per processed image
    // (frame p in layer p, opaque red for every layer when there are no
    // frames), with min(log2(width), maxlevels) mipmap levels. Built on the
    // first call or when forced (a new GL name each time); returns its GL
    // name. Selects texture unit 5.
    unsigned int GetTextureArray(int width, int height, int maxlevels, bool force);
    unsigned int GetTextureArrayGLId() const { return m_TextureArrayGLId; }

    // No table of patterns is kept: null.
    void* GetBufferPatterns(zeTexture* texture, int x, int y, int width, int height);
    void* GetBufferPatterns(const zeTexture& texture, int x, int y, int width, int height);

protected:
    zeTextureManager* TextureManager() const;
    // The level histogram, to the log file.
    void LogHistogram();

    uint32_t m_TextureArrayGLId;
    int32_t m_ImagesProcessed;
    bool m_bLoadCompleted;
    int32_t m_NextFile;
    zeText0 m_FolderName;
    zeText0 m_FolderPath;
    zeText0 m_BitmapFormat;
    zeResourceManager* m_pResourceManager;
    zeTextureFrames m_Frames;
    zeDirectory* m_pDirectory;
    // LEVELS x PATTERNS lists, level-major.
    zeTextureFrames* m_pLevels;
};

#endif
