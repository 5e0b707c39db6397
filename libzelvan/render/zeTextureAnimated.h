// zeTextureAnimated: a texture whose content is one frame out of a sequence.
// Callers ask for its GL name for a frame number, for a position in the
// sequence given as a fraction (0 to 1 runs once through the frames), for a
// tempo (one beat runs once through the frames) or, without a tempo, for the
// frame that plays at the texture's frame rate; the texture loads the chosen
// frame through the virtual GetFrame, which each kind implements:
//   zeTextureMultiple  copies the frame texture's description (below);
//   movies             decode video;
//   video buffers      decode stored frames.
// A frame is loaded only when the choice changes. With interpolation switched
// on, a jump between two distant frames is cross-faded instead of shown at
// once (zeTextureInterpolation.h).
//
// zeTextureMultiple is the animated texture whose frames are other textures:
// usually a parameter value whose first item begins with "multiple" and whose
// further items name image files. Its GL name is always the GL name of its
// current frame, so finishing it never deletes a GL texture of its own.
//
// Everything runs on the thread that owns the GL context; nothing here locks.
#ifndef ZE_RENDER_ZETEXTUREANIMATED_H
#define ZE_RENDER_ZETEXTUREANIMATED_H

#include <cstdint>

#include "foundation/zeArrays.h"
#include "render/zeTexture.h"

class zeParam;
class zeTempo;
class zeTextureFilter;
class zeValue;

class zeTextureAnimated : public zeTexture
{
public:
    enum zePlayMode : int32_t
    {
        // A movie shows frames as its media graph delivers them.
        ZE_PLAYMODE_STREAM = 0,
        // A movie seeks its media graph to each requested frame; every
        // animated texture starts in this mode.
        ZE_PLAYMODE_FRAMES = 1
    };

    // Play mode frames, no frames, every frame number 0, flags false, no
    // interpolation filters, jump, duration and start 0.
    zeTextureAnimated();
    ~zeTextureAnimated() override;

    using zeTexture::Init;
    // Resets the frame count, the frame numbers, the interpolation state and
    // filters, sets play mode frames and the frame clock back; zeTexture's
    // Init.
    bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
              zeTexParam param) override;
    bool Finish() override;

    virtual void Play() { m_bPlaying = true; }
    virtual void Stop() { m_bPlaying = false; }
    virtual bool IsPlaying() { return m_bPlaying != 0; }

    // The GL name after choosing and loading a frame.
    //   tempo:  the frame at the tempo's beat angle (one beat runs once
    //           through all frames); without a tempo, the frame that plays
    //           at the texture's frame rate on the master clock since the
    //           first such request (GetFramesPerSecond frames a second,
    //           wrapping at the end; without a frame rate the frame stays).
    //   frame:  that frame; one at or above the frame count gives frame 0.
    //   cycle:  the frame at the fraction fmod(cycle, 1) of the sequence.
    // GetGLId() without argument (zeTexture's) gives the GL name as it is.
    using zeTexture::GetGLId;
    virtual unsigned int GetGLId(zeTempo* tempo);
    virtual unsigned int GetGLId(unsigned int frame);
    virtual unsigned int GetGLId(float cycle);

    virtual unsigned int GetFrameCount() { return m_FrameCount; }
    virtual void SetFrameCount(unsigned int count) { m_FrameCount = count; }
    virtual float GetFramesPerSecond() { return m_FramesPerSecond; }
    virtual void SetFramesPerSecond(float fps) { m_FramesPerSecond = fps; }
    virtual void SetPlayMode(zePlayMode mode) { m_PlayMode = mode; }
    virtual zePlayMode GetPlayMode() { return m_PlayMode; }
    // Loads the frame into the texture; nothing here, each kind does it.
    virtual void GetFrame(unsigned int frame);
    // The frame the kind loaded last.
    virtual unsigned int GetActualFrame() { return m_ActualFrame; }

    // Cross-fades between distant frames (zeTextureInterpolation.cpp).
    // Stores the jump threshold (frames) and the duration (ms) and loads the
    // three filters once the texture has a size; does not switch
    // interpolation on.
    virtual void SetInterpolation(unsigned int jump, unsigned int duration);
    virtual bool IsInterpolating() { return m_bInterpolating != 0; }
    virtual bool IsInterpolationActive() { return m_bInterpolationActive != 0; }
    // On (non-zero) only when all three filters exist; off also stops a
    // running cross-fade. Returns the new active state.
    virtual int ActivateInterpolation(unsigned int on);
    // Whether the current request is (or starts) a cross-fade; starting one
    // takes the copies of its start and end frames.
    virtual bool NeedsInterpolation();
    // Renders the blend of the running cross-fade into this texture.
    virtual bool Interpolate();

    // The progress 0..1 of the running cross-fade.
    float GetInterpolationPosition() const { return m_InterpolationPosition; }
    unsigned int GetInterpolationJump() const { return m_InterpolationJump; }
    unsigned int GetInterpolationDuration() const { return m_InterpolationDuration; }
    unsigned int GetFrameNext() const { return m_FrameNext; }
    unsigned int GetFramePrevious() const { return m_FramePrevious; }
    zeTextureFilter* GetCopyStartFilter() const { return m_pCopyStart; }
    zeTextureFilter* GetCopyEndFilter() const { return m_pCopyEnd; }
    zeTextureFilter* GetInterpolatorFilter() const { return m_pInterpolator; }

protected:
    // The common tail of the GetGLId variants: interpolation, or loading
    // m_FrameNext when it changed. logInterpolation writes the by-number
    // variant's message.
    unsigned int ChooseFrame(bool logInterpolation);
    // The frame that plays now at the frame rate (see GetGLId(zeTempo*)).
    unsigned int FrameAtTime();

    zePlayMode m_PlayMode;
    int32_t m_bPlaying;
    int32_t m_bPaused;
    uint32_t m_FrameCount;
    float m_FramesPerSecond;
    uint32_t m_FrameNext;
    uint32_t m_FramePrevious;
    // The master-clock tick (ms) at which the frame clock started.
    int32_t m_TimeReference;
    uint32_t m_ActualFrame;
    int32_t m_bInterpolationActive;
    int32_t m_bInterpolating;
    zeTextureFilter* m_pCopyStart;
    zeTextureFilter* m_pCopyEnd;
    zeTextureFilter* m_pInterpolator;
    uint32_t m_InterpolationJump;
    uint32_t m_InterpolationDuration;
    uint32_t m_InterpolationStart;
    uint32_t m_FrameStart;
    uint32_t m_FrameEnd;
    float m_InterpolationPosition;

    // The frame clock: whether it runs, and the frame shown when it started.
    bool m_bTimeReferenceSet;
    uint32_t m_TimeBaseFrame;
};

class zeTextureMultiple : public zeTextureAnimated
{
public:
    // Type multiple (1), no frames.
    zeTextureMultiple();
    ~zeTextureMultiple() override;

    using zeTextureAnimated::Init;
    // zeTextureAnimated's Init, then no frames at 24 frames a second; true in
    // every case.
    bool Init(zeText0 name, unsigned int zeid, zeResourceManager* manager,
              zeTexParam param) override;
    // Forgets the frames (destroying only those Load(zeValue*) made); true.
    bool Finish() override;

    // Whether the name begins with "multiple", in any letter case.
    static bool SupportedFile(zeText0 name);

    // Load of the parameter's current value.
    bool Load(zeParam* param);
    // The name becomes the text of the first sub-value; every further
    // sub-value names an image file in the data folder, loaded as a frame
    // of its own (a plain texture this texture owns). True when at least one
    // frame was loaded.
    bool Load(zeValue* value);
    // The frames become the textures at positions first to last of frames
    // (not owned); true when there is at least one.
    bool Load(zeText0 name, zeTextureArray& frames, unsigned int first, unsigned int last);

    // n empty slots.
    void SetTextureCount(unsigned int n);
    // Appends a frame (not owned).
    void AddFrame(zeTexture* texture);
    // For a slot below the count and a texture: an occupied slot's texture
    // takes the given texture's description (GL name, id, type and name
    // included); an empty slot takes the pointer.
    void SetFrame(unsigned int n, zeTexture* texture);
    bool ValidTexture(unsigned int n);
    unsigned int GetTextureCount() { return m_Frames.Count(); }
    zeTexture* GetTexture(unsigned int n) { return m_Frames.Get(static_cast<int>(n)); }

    // This texture takes the frame's description (its GL name included) and
    // the actual frame becomes n; an empty or missing slot leaves GL name 0.
    void GetFrame(unsigned int n) override;

protected:
    zeTextureArray m_Frames;
    // The frames Load(zeValue*) made; destroyed by Finish.
    zeTextureArray m_OwnFrames;
};

#endif
