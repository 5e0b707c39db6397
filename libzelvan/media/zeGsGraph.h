// zeGsGraph: the system's media graph on GStreamer 1.x. Each object owns one
// pipeline, built once for one purpose:
//   - a movie file decoded into RGB frames with its sound on the audio output
//     (BuildLiveVideoGraph, BuildLiveQTVideoGraph); the movie texture pulls
//     each frame into its pool with GetFrameBuffer;
//   - a camera or a network stream (RTSP with H.264, HTTP) decoded into RGB
//     frames that the application sink's "new-sample" callback copies into
//     the live system's pool (BuildLiveGraph);
//   - a sound file played through volume, balance and speed filters
//     (BuildLiveSound);
//   - a recording of generated frames into an MPEG file (BuildRecordGraph,
//     EndRecording).
//
// Calling order: construct, InitGraph, one build operation, playback control,
// FinishGraph (the destructor runs it too). Everything but the callbacks runs
// on the owner's thread, the frame loop's. The "pad-added", "no-more-pads" and
// "new-sample" callbacks run on GStreamer's streaming threads and only link
// pads and copy frames into the pool under its lock. The bus watch runs on the
// owner's thread whenever GetState iterates GLib's default main context.
//
// Waits are bounded: a build waits for its pipeline to preroll at most
// PrerollTimeout(); a state check asks at most StateTries() times, each time
// waiting at most one second; GetState, GetFrameBuffer and IsRunning wait at
// most a frame, so the frame loop never stalls on a paused or stuck pipeline.
// An error on the bus (a file that is not a movie, a stream that broke) marks
// the graph failed: a state check waiting for it stops at once, a build
// returns false, and from then on playback control and frame pulls answer at
// once without touching the pipeline, until the graph is built again.
// A build that cannot set up its pipeline (an element that does not exist, a
// camera source description that does not parse, a link refused, a file that
// cannot be written) logs why and releases the graph as FinishGraph does:
// InitGraph readies it for the next build.
//
// Decoded frames are packed RGB, each row padded to 4 bytes (GStreamer's own
// layout, and GL's default unpack alignment): a frame holds
// RowBytes(width) * height bytes. Frames shorter than that, or longer than
// width * height * 4 bytes, are refused.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "foundation/zeLock.h"
#include "foundation/zeText0.h"
#include "media/zeVideoGraph.h"

class zeBucketsPool;

class zeGsGraph : public zeVideoGraph
{
public:
    // No pipeline, every element null.
    zeGsGraph();
    // FinishGraph.
    ~zeGsGraph() override;

    zeGsGraph(const zeGsGraph&) = delete;
    zeGsGraph& operator=(const zeGsGraph&) = delete;

    // ---- Life cycle ----------------------------------------------------------------
    // Initialises GStreamer when nobody has yet, creates the pipeline and its
    // bus watch. True when a pipeline exists.
    bool InitGraph() override;
    // Stops the graph, removes the bus watch and releases the pipeline with
    // every element. Always false.
    bool FinishGraph() override;

    // ---- Building ------------------------------------------------------------------
    // The movie pipeline, left PAUSED with its format read from the preroll
    // frame. False, silently, for a missing file.
    bool BuildLiveVideoGraph(zeText0 file, zeBucketsPool* pool) override;
    bool BuildLiveQTVideoGraph(zeText0 file, zeBucketsPool* pool) override;
    // The live pipeline of the device (BuildLiveWebcamGraph).
    bool BuildLiveGraph(zeBucketsPool* pool, zeCaptureDevice device) override;
    // An RTSP stream (label "RTSP" or a name beginning "rtsp"), an HTTP stream
    // (label "HTTP" or a name beginning "http") or a camera; left PLAYING.
    bool BuildLiveWebcamGraph(zeBucketsPool* pool, zeCaptureDevice& device);
    // The recording pipeline, left PLAYING: blank frames encoded as MPEG-1
    // into the file; false for an empty name or a failed link (logged).
    bool BuildRecordGraph(zeText0 file, zeBucketsPool* pool) override;
    // A record pipeline that plays and has not reached its end.
    bool IsRecording();
    // Ends a recording: the end of the stream runs through the encoder and
    // the multiplexer into the file (waiting at most timeout ms), then the
    // pipeline stops. True when the file was completed.
    bool EndRecording(unsigned int timeout);
    // The sound pipeline, left PAUSED; false for a missing file.
    bool BuildLiveSound(zeText0 file);
    // The movie's audio chain: converter, volume, balance, audio output.
    void BuildAudioFilters();
    // Placeholders.
    bool BuildLiveStreamingGraph(zeBucketsPool* pool, zeText0 location);
    bool BuildLiveDVGraph(zeBucketsPool* pool, zeCaptureDevice& device);
    bool SetCaptureDevice(zeText0 name, int index);
    // Walks the element's pads and reads their flags; changes nothing.
    void RetreivePads(void* element);

    // ---- Frames --------------------------------------------------------------------
    // Pulls the next decoded frame without waiting and queues a copy in the
    // pool. 0 in every case.
    int GetFrameBuffer(long* unused) override;
    // Pulls the next decoded frame without waiting and hands its bytes to
    // use, in place (no copy), while the frame is mapped; the same checks as
    // GetFrameBuffer. False when no frame was waiting or it was refused.
    bool PullFrame(const std::function<void(const unsigned char* data, long size)>& use);
    // The same for the frame a paused pipeline shows (after a seek), waiting
    // for it at most timeout ms.
    bool PullPausedFrame(const std::function<void(const unsigned char* data, long size)>& use,
                         unsigned int timeout);
    // Copies the oldest queued frame (at most length bytes, never more than
    // the frame holds) to destination and destroys it. False without a pool
    // or a frame.
    bool CopyVideoFrame(void* destination, int length);
    // Bytes of one packed RGB row of that width, padded to 4 bytes.
    static long RowBytes(long width) { return (width * 3 + 3) & ~3L; }

    // ---- Formats -------------------------------------------------------------------
    // caps: a GstCaps; buffer: a GstBuffer or null.
    void SetVideoFormat(void* caps, void* buffer);
    void SetAudioFormat(void* caps, void* buffer);
    // The audio format as the streaming thread that found it last wrote it.
    zeAudioFormat GetStreamAudioFormat();
    // Waits at most timeout ms (real time) for the video format.
    void WaitForFormatDefinition(unsigned long timeout);

    // ---- Playback ------------------------------------------------------------------
    bool Play() override;
    bool Stop() override;
    void Pause() override;
    void Seek(unsigned int frame, float rate) override;
    bool IsRunning() override;
    uint32_t GetFramesLength() override;
    uint32_t GetPosition() override;
    uint32_t GetDuration() override;
    virtual uint32_t GetPositionMS();
    uint32_t GetSamplesLength();
    zeStreamState GetState() override;
    // result: a GstStateChangeReturn (0 failure, 1 success, 2 async, 3 no
    // preroll). Without waiting: true for success and async. With waiting:
    // asks the pipeline until the change is done, at most StateTries() times.
    bool CheckState(int result, bool waitforsync);
    // Whether an error reached the bus since the graph was initialised.
    bool HasFailed() const { return m_bFailed; }
    // Marks the graph failed (once, with one log line naming the reason).
    void SetFailed(const char* reason);
    bool IsEOS() override { return m_bEOS; }
    void SetEOS(bool eos) override { m_bEOS = eos; }

    // ---- Live settings -------------------------------------------------------------
    void SetVolume(float value) override;
    void SetBalance(float value) override;
    void SetBrightness(float value) override;
    void SetContrast(float value) override;
    void SetSaturation(float value) override;
    void SetHue(float value) override;
    void SetPitch(float value);
    void SetEchoDelay(float value);
    void SetEchoIntensity(float value);
    void SetEchoFeedback(float value);

    // ---- Callbacks (GStreamer's threads) -------------------------------------------
    static void cb_pad_added_new(void* element, void* pad, void* data);
    static int appsink_new_sample(void* sink, void* data);
    // The decoder has offered all its pads: an audio chain that no pad
    // joined leaves the pipeline, so that the stream's end is reported.
    static void cb_no_more_pads(void* element, void* data);

    // ---- Process-wide settings -----------------------------------------------------
    // The audio output element of every graph built afterwards: a factory
    // name ("autoaudiosink" by default; "fakeaudiosink" for no sound).
    static void SetAudioSinkName(const zeText0& factory);
    static zeText0 GetAudioSinkName();
    // The camera source of every live graph built afterwards: a factory
    // name ("v4l2src" by default) or a source description
    // ("videotestsrc is-live=true").
    static void SetCameraSourceName(const zeText0& description);
    static zeText0 GetCameraSourceName();
    // Longest wait for a pipeline to preroll while building (ms, 5000).
    static void SetPrerollTimeout(unsigned int ms);
    static unsigned int PrerollTimeout();
    // How many one-second waits a state check makes at most (3).
    static void SetStateTries(unsigned int tries);
    static unsigned int StateTries();

    // ---- Inspection ----------------------------------------------------------------
    // The pipeline's element of that name (not referenced); null when none.
    void* GetElement(const char* name);
    void* GetPipeline() { return m_pGstPipeline; }
    zeBucketsPool* GetBucketsPool() { return m_pBucketsPool; }

protected:
    // The copy shared by the sink callback and the pull: a GstSample, its
    // frame checked against the format and queued. 0 queued or dropped on a
    // full pool, -5 refused.
    int QueueSample(void* sample, const zeVideoFormat& format);
    // Whether a frame of size bytes fits the format (see the top).
    static bool FrameFits(long long size, const zeVideoFormat& format);
    // Hands a pulled sample's bytes to use when they fit; releases it.
    bool UseSample(void* sample, const std::function<void(const unsigned char*, long)>& use);
    // The audio chain waits out of the pipeline's state changes until the
    // decoder offers an audio pad, so a file without sound still prerolls.
    void HoldAudioChain(bool hold);
    // Takes a held audio chain out of the pipeline; its elements stay alive
    // (the graph keeps a reference) until FinishGraph.
    void DropAudioChain();
    // Ends a build that set up part of its pipeline and cannot go on: logs
    // the error, releases what was set up and FinishGraph's the graph, which
    // InitGraph then readies for another build.
    void FailBuild(const zeText0& error);
    // Takes the errors on the bus to the bus watch, waiting at most wait ms
    // for the first. True when the graph has failed.
    bool TakeBusErrors(unsigned int wait = 0);
    // An element made by factory name and added to the pipeline.
    void* MakeElement(const char* factory, const char* name);

    unsigned long m_DecoderPadAddedId;
    unsigned int m_BusWatchId;
    zeBucketsPool* m_pBucketsPool;
    void* m_pGstPipeline;
    void* m_pFileSource;
    void* m_pRTSPSource;
    void* m_pRTSPDepay;
    void* m_pHTTPSource;
    void* m_pH264Parse;
    void* m_pFinalSource;
    void* m_pColorSpace;
    void* m_pCapsFilter;
    void* m_pVideoFlip;
    void* m_pVideoBalance;
    void* m_pColorSpaceInterlace;
    void* m_pDecoderBin;
    void* m_pFakeSink;
    void* m_pFakeSource;
    void* m_pEncoder;
    void* m_pMultiplexer;
    void* m_pFileSink;
    void* m_pAudioSink;
    void* m_pAudioConverter;
    void* m_pAudioConverter2;
    void* m_pAudioConverter3;
    void* m_pAudioConverter4;
    void* m_pAudioPanorama;
    void* m_pAudioEcho;
    void* m_pAudioSpeed;
    void* m_pAudioVolume;
    void* m_pVideoPad;
    void* m_pAudioPad;
    void* m_pRTSPDepaySink;
    void* m_pGMainContext;
    uint32_t m_Duration;
    uint32_t m_FramesLength;
    uint32_t m_SamplesLength;
    bool m_bEOS;
    std::atomic<bool> m_bFailed;
    // The audio chain held out of state changes (HoldAudioChain), and taken
    // out of the pipeline (DropAudioChain).
    bool m_bAudioHeld;
    bool m_bAudioDropped;
    // Guards what the streaming threads' callbacks write (the audio format
    // and the audio chain's flags). Its own lock, not the process-wide one:
    // the callbacks run while GStreamer holds its locks, which the frame loop
    // takes (through state changes) while it holds the process-wide lock.
    zeLock m_StreamLock;
};
