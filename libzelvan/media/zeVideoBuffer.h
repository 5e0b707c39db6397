// The two video-buffer textures, as far as the texture manager needs them to
// make textures of the type codes 3 (zeVideoBuffer, the pictures of a folder)
// and 6 (zeCircularVideoBuffer, a ring of recorded live frames). Both report
// the texture type 3. Loading pictures and recording frames into them are the
// video manager's: until it fills them they hold no frames, and a frame
// request out of range is ignored.
#pragma once

#include "foundation/zeTimer.h"
#include "render/zeTextureAnimated.h"

class zeVideoBuffer : public zeTextureAnimated
{
public:
    // Type 3, no frames.
    zeVideoBuffer();
    ~zeVideoBuffer() override = default;

    using zeTextureAnimated::Init;
    unsigned int GetFrameCount() override { return m_FrameCount; }
    // Nothing to show yet; frames out of range are ignored.
    void GetFrame(unsigned int frame) override;
};

class zeCircularVideoBuffer : public zeTextureAnimated
{
public:
    // Type 3, an empty ring, not recording.
    zeCircularVideoBuffer();
    ~zeCircularVideoBuffer() override = default;

    using zeTextureAnimated::Init;
    // Keeps the position only when it lies within the ring, then starts the
    // recording clock, or lets it run on.
    virtual void StartRecording(long position);
    virtual void PauseRecording();
    virtual void ContinueRecording();
    virtual void StopRecording();
    virtual int GetRecordPosition() { return m_RecordPosition; }
    // The recording clock runs (paused or not).
    virtual bool IsRecording() { return m_RecordTimer.Started(); }
    unsigned int GetFrameCount() override { return m_FrameCount; }
    void GetFrame(unsigned int frame) override;

protected:
    zeTimer m_RecordTimer;
    int m_RecordPosition;
};
