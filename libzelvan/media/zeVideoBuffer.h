// Still pictures kept encoded in memory and shown as one animated texture:
// - zeVideoFrame: one picture encoded as JPEG, PNG or TGA in a FreeImage
//   memory stream, decoded only when it is shown;
// - zeVideoBuffer (texture type 3): the pictures of one folder, cropped and
//   scaled to the texture size when stored;
// - zeVideoBufferPath: walks a folder a few files per call and hands every
//   readable picture to its video buffers;
// - zeCircularVideoBuffer (creation code 6, reports type 3): a fixed ring of
//   frames recorded from a camera texture's samples.
// Everything runs on the render thread; no class takes a lock.
#pragma once

#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "render/zeTextureAnimated.h"

class zeDirectory;
class zeResourceManager;
class zeVideoSample;

// Limits on the sizes a configuration or a remote peer may ask for: a
// texture side and the number of frames of a ring. Larger requests are cut
// to them (with a warning) before anything is allocated.
const int ZE_VIDEOBUFFER_MAX_SIDE = 8192;
const int ZE_VIDEOBUFFER_MAX_FRAMES = 3000;

class zeVideoFrame : public zeAbstract
{
public:
    zeVideoFrame();
    ~zeVideoFrame() override;

    zeVideoFrame(const zeVideoFrame&) = delete;
    zeVideoFrame& operator=(const zeVideoFrame&) = delete;

    // Initialized exactly when the frame holds encoded bytes.
    bool Init() override;
    // Closes the stream: size 0, format unknown.
    bool Finish() override;
    // Encodes the FreeImage bitmap (not taken over) with the buffer format:
    // "JPG", "JPGSUPERB", "JPGGOOD", "JPGAVERAGE", "JPGBAD", "TGA" or "PNG"
    // (exact spelling); false with a logged error for another format or
    // when nothing could be written.
    virtual bool Init(zeText0 bufferformat, void* image);
    // Takes a copy of another frame's encoded bytes, format and options
    // (nothing to decode or encode); empty when the other holds none.
    bool CopyFrom(const zeVideoFrame& source);

    // The decoded picture (a FreeImage bitmap the caller frees), or null.
    void* Decode();
    int GetFormat() const { return m_nFormat; }
    int GetOptions() const { return m_nOptions; }
    int GetDataSize() const { return m_nDataSize; }
    // The stream's first bytes (up to count), for checks.
    int CopyData(unsigned char* destination, int count);

private:
    int m_nOptions;
    void* m_pMemory;
    int m_nFormat;
    int m_nDataSize;
};

// Uploads a decoded FreeImage bitmap at its own size into the texture with
// the formats of its bit depth (8: luminance, 24: BGR or RGB by the blue
// mask, 32: BGRA or RGBA); rgb24 forces 24-bit pictures to GL_RGB. False for
// another depth.
bool zeUploadFrameBitmap(zeTexture& texture, void* bitmap, bool rgb24);

class zeVideoBuffer : public zeTextureAnimated
{
public:
    // Type 3, no frames, no resource manager, source rectangle 0.
    zeVideoBuffer();
    ~zeVideoBuffer() override;

    using zeTextureAnimated::Init;
    // True when the buffer has a resource manager.
    bool Init() override;
    // Finishes and deletes every frame; the GL texture stays.
    bool Finish() override;
    // Decodes frame `frame` into the texture; nothing out of range.
    void GetFrame(unsigned int frame) override;
    // Stores the settings, builds the empty texture of width x height,
    // sets the interpolation and empties the frames.
    virtual bool Init(zeText0 videobufferpath, zeText0 bufferformat, zeResourceManager* manager,
                      unsigned int width, unsigned int height, unsigned int xsource,
                      unsigned int ysource, unsigned int sourcewidth, unsigned int sourceheight,
                      int interpolation, int interpolationjump, int interpolationtime);

    // Stores a FreeImage bitmap (not taken over) as frame `frame`: -1 or the
    // frame count appends, a smaller index re-encodes; a larger one stores
    // nothing (false).
    bool LoadImage(void* image, int frame);

    zeVideoFrame* GetVideoFrame(int i) { return m_Frames.Get(i); }
    int GetVideoFrameCount() const { return static_cast<int>(m_Frames.Count()); }
    zeText0 GetVideoBufferPath() const { return m_VideoBufferPath; }
    zeText0 GetBufferFormat() const { return m_BufferFormat; }

private:
    zeText0 m_VideoBufferPath;
    zeText0 m_BufferFormat;
    zeResourceManager* m_pResourceManager;
    zeVideoFrames m_Frames;
    unsigned int m_XSource;
    unsigned int m_YSource;
    unsigned int m_SourceWidth;
    unsigned int m_SourceHeight;
};

class zeVideoBufferPath : public zeAbstract
{
public:
    zeVideoBufferPath();
    ~zeVideoBufferPath() override;

    zeVideoBufferPath(const zeVideoBufferPath&) = delete;
    zeVideoBufferPath& operator=(const zeVideoBufferPath&) = delete;

    bool Init() override;
    // Empties the buffer list (the buffers stay with the texture manager).
    bool Finish() override;
    // Opens the folder (relative to the data folder; a name leaving it is
    // refused with a logged error). False only without a manager.
    virtual bool Init(zeResourceManager* manager, zeText0 path);

    // Visits up to maxfiles more entries (all of them for 0 or less), handing
    // each readable picture to every buffer; false without a folder.
    bool UpdateImages(int maxfiles);
    bool LoadCompleted() const { return m_bLoadCompleted != 0; }

    zeVideoBuffers& GetVideoBuffers() { return m_VideoBuffers; }
    zeText0 GetPath() const { return m_Path; }
    zeText0 GetCompletePath() const { return m_CompletePath; }
    int GetTotalFiles() const { return m_TotalFiles; }
    int GetImagesProcessed() const { return m_ImagesProcessed; }
    int GetActualImage() const { return m_ActualImage; }

    zeVideoBuffers m_VideoBuffers;

private:
    zeResourceManager* m_pResourceManager;
    zeText0 m_Path;
    zeText0 m_CompletePath;
    zeDirectory* m_pDirectory;
    int m_ImagesProcessed;
    int m_TotalFiles;
    int m_bLoadCompleted;
    int m_ActualImage;
};

class zeCircularVideoBuffer : public zeTextureAnimated
{
public:
    // Type 3, an empty ring, not recording.
    zeCircularVideoBuffer();
    ~zeCircularVideoBuffer() override;

    using zeTextureAnimated::Init;
    // True when the buffer has a resource manager.
    bool Init() override;
    // Deletes the ring; the recording clock keeps its state.
    bool Finish() override;
    // Shows the frame recorded `back` samples before the newest.
    void GetFrame(unsigned int back) override;

    // Builds the texture and a ring of `frames` blank cells: the blank
    // picture is encoded once and its bytes copied into every cell.
    virtual bool Init(zeText0 videoinput, zeText0 bufferformat, zeResourceManager* manager,
                      int frames, int width, int height, int xsource, int ysource, int sourcewidth,
                      int sourceheight);
    // Keeps the position only when it lies within the ring, then starts the
    // recording clock, or lets it run on.
    virtual void StartRecording(long position);
    virtual void PauseRecording();
    virtual void ContinueRecording();
    virtual void JumpRecording(long position);
    virtual void StopRecording();
    virtual long GetRecordPosition() { return m_RecordPosition; }
    // The recording clock runs (paused or not).
    virtual bool IsRecording() { return m_RecordTimer.Started(); }
    // Writes the sample (its pointer a zeBucket of RGB rows padded to 4
    // bytes) into the next cell; false without pixels.
    virtual bool LoadSample(zeVideoSample* sample);
    virtual int GetXSource() { return m_XSource; }
    virtual int GetYSource() { return m_YSource; }
    virtual int GetSourceWidth() { return m_SourceWidth; }
    virtual int GetSourceHeight() { return m_SourceHeight; }
    virtual zeText0 GetVideoInput() { return m_VideoInput; }
    virtual zeText0 GetBufferFormat() { return m_BufferFormat; }

    int GetNewestFrame() const { return m_NewestFrame; }
    zeVideoFrame* GetVideoFrame(int i) { return m_Frames.Get(i); }
    int GetVideoFrameCount() const { return static_cast<int>(m_Frames.Count()); }

protected:
    zeTimer m_RecordTimer;
    int m_RecordPosition;
    int m_NewestFrame;
    zeText0 m_VideoInput;
    zeText0 m_BufferFormat;
    zeResourceManager* m_pResourceManager;
    zeVideoFrames m_Frames;
    int m_XSource;
    int m_YSource;
    int m_SourceWidth;
    int m_SourceHeight;
};
