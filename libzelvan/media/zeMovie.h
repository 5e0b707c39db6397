// zeMovie: the animated texture that shows a movie file. A media graph
// (zeGsGraph) decodes the file on GStreamer's threads; whenever a drawing
// object asks for a frame it has not shown yet, the movie takes the next
// decoded frame into its buckets pool and uploads the oldest waiting one into
// its GL texture. It forwards the playback controls (play, pause, stop, seek)
// and the picture and sound controls to the graph.
//
// Frames are uploaded as their own rectangle (their width as the row length,
// rows padded to 4 bytes): a frame whose width is not a multiple of 4, or a
// texture padded to a power of two, is neither sheared nor read past the
// frame's end.
//
// Play modes: stream (0, the default for movies) shows frames as the graph
// delivers them while it plays; frames (1) seeks the graph to each requested
// frame and pauses it there.
//
// Everything runs on the thread that owns the GL context; only the frames
// cross from the streaming threads, through the pool's lock.
#pragma once

#include "media/zeBucketsPool.h"
#include "render/zeTextureAnimated.h"

class zeParam;
class zeValue;
class zeVideoGraph;

class zeMovie : public zeTextureAnimated
{
public:
    // Type movie (2), play mode stream, no graph.
    zeMovie();
    // Finish.
    ~zeMovie() override;

    using zeTextureAnimated::Init;
    // zeTextureAnimated's Init, a graph when there is none yet, play mode
    // stream. True.
    bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
              zeTexParam param) override;
    // Destroys the graph; the frames still queued go with the pool. True.
    bool Finish() override;

    // Whether the extension (".avi", ".mov", ".mpg", ".mp4", ".ogg", ".ogm",
    // ".ogv", ".webm", ".web", ".mpv", ".mkv", ".m2v") is a movie's, in any
    // letter case.
    static bool SupportedFile(zeText0 name);
    // Builds the decoding pipeline for the file, paused; sizes the texture
    // after the movie's frames and takes its frame rate and length. False
    // when the graph cannot be built (the file is missing, for one).
    bool LoadMovieFile(zeText0 path);
    // The name becomes the value's first text; LoadMovieFile of that file in
    // the data folder.
    bool Load(zeValue* value);
    bool Load(zeParam* param);
    bool Reload(bool) { return true; }
    void EnableVideo(int) {}
    void EnableAudio(int) {}
    bool HasVideo() { return true; }
    bool HasAudio() { return true; }
    zeText0 GetMoviePath() const { return m_MoviePath; }

    // ---- Playback (nothing without a graph) ----------------------------------------
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    virtual void Pause();
    virtual void Continue();
    virtual void Seek(long frame, float rate);
    virtual bool IsPaused();
    virtual long GetPosition();
    // The graph's state (-1 without one); the playing and paused flags follow
    // it.
    virtual int State();
    bool IsEOS();

    virtual void SetBrightness(float value);
    virtual void SetContrast(float value);
    virtual void SetSaturation(float value);
    virtual void SetHue(float value);
    virtual void SetVolume(float value);
    virtual void SetBalance(float value);

    // Loads the next frame: in stream mode, while the graph plays, the
    // oldest frame waiting in the pool or else the graph's next decoded frame
    // (uploaded in place, without a copy); in frames mode, seeks to the frame,
    // pauses and shows the frame sought once decoded (waiting at most 40 ms).
    // Without a frame the image stays.
    void GetFrame(unsigned int frame) override;

    zeVideoGraph* GetGraph() { return m_pGraph; }
    zeBucketsPool& GetPool() { return m_Pool; }

private:
    // Uploads the oldest queued frame; true when one was uploaded.
    bool UploadOldestFrame();
    // Uploads a frame of the movie's size as its own rectangle; false (nothing
    // uploaded) for a frame shorter than that.
    bool Upload(const unsigned char* data, long size);

    zeText0 m_MoviePath;
    zeBucketsPool m_Pool;
    zeVideoGraph* m_pGraph;
    // The size of the decoded frames.
    int m_FrameWidth;
    int m_FrameHeight;
};
