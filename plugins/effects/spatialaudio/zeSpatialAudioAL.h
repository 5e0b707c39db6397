// zeSpatialAudioAL: a positional sound on exactly one OpenAL buffer and one
// OpenAL source. The whole sound file is decoded by ALUT into the buffer;
// the source plays it, pauses, loops and takes a position, direction,
// velocity, gain and pitch. Every operation expects an OpenAL context to be
// current (the spatialaudio effect opens it through ALUT).
//
// The listener belongs to the context, not to a sound: every SetPosition
// and SetBalance puts it back at the origin, still, looking along -z with y
// up, so the coordinates of a source are relative to it.
//
// Calling order: construct, Init, SetName, SetFileName, BuildFromFile once,
// controls every frame, Finish (also run by the destructor). A sound whose
// build failed has no source: its controls raise OpenAL's invalid-name
// error and change nothing, and it never plays.
//
// The effects that use a sound count themselves as its holders; the last
// one to let go deletes it (see zeEffectSpatialAudio).
#pragma once

#include <AL/al.h>

#include "foundation/zeText0.h"
#include "math/zeVector.h"
#include "media/zeSound.h"
#include "media/zeVideoFormat.h"

class zeSpatialAudioAL : public zeSpatialAudio
{
public:
    // No buffer and no source yet (both names -1).
    zeSpatialAudioAL();
    ~zeSpatialAudioAL() override;

    zeSpatialAudioAL(const zeSpatialAudioAL&) = delete;
    zeSpatialAudioAL& operator=(const zeSpatialAudioAL&) = delete;

    // Clears the sample counters; the base's media graph is not used.
    bool Init() override;
    // Stops the source, detaches and deletes it and deletes the buffer; a
    // second call finds nothing left. True.
    bool Finish() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Rewind() override;
    // The source's state as a stream state: initial READY, playing PLAYING,
    // paused PAUSED, stopped STOPPED, anything else (no source) UNKNOWN.
    zeStreamState State() override;
    bool IsPlaying() override;
    // Reads the state and the playback offset in bytes.
    void Update() override;
    // The gain is passed to OpenAL as given; GetVolume reads it back.
    void SetVolume(float value) override;
    float GetVolume() override;
    void SetPitch(float value) override;
    float GetPitch() override;
    // Places the source at (balance x 10, 0, 0).
    void SetBalance(float value) override;
    // Plays from a byte offset, unless it is 0, the current offset, or the
    // source already plays.
    void PlaySample(int sample) override;

    // Generates the buffer; the size is not used.
    bool BuildEmpty(unsigned int size) override;
    bool BuildFromBuffer(unsigned int size, void* data) override;
    // Decodes the file into the buffer and attaches it to a new, stopped
    // source. False, logged, when ALUT cannot decode the file.
    bool BuildFromFile(zeText0 const& path) override;
    void Final() override;
    void Frame(int frame) override;
    // Looping on for 1, off for anything else.
    void Repeat(int repeat) override;

    virtual float GetActualSampleVolume();
    virtual void SetLoop(bool loop);
    // The speed of sound of the whole context.
    virtual void SetSpeedOfSound(float speed);

    // The position also resets the listener's pose.
    void SetPosition(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    void SetDirection(float x, float y, float z);
    void SetPosition(zeVector3<float> const& v) { SetPosition(v.X(), v.Y(), v.Z()); }
    void SetVelocity(zeVector3<float> const& v) { SetVelocity(v.X(), v.Y(), v.Z()); }
    void SetDirection(zeVector3<float> const& v) { SetDirection(v.X(), v.Y(), v.Z()); }

    // The layout of the decoded samples, read back from the buffer.
    const zeAudioFormat& GetAudioFormat() const { return m_AudioFormat; }
    ALuint GetSource() const { return m_iSource; }
    ALuint GetBuffer() const { return m_iBuffer; }
    // Whether the build gave the sound a source.
    bool Built() const { return m_iSource != kNoName; }

    // The number of effects using this sound.
    int AddHolder() { return ++m_iHolders; }
    int DropHolder() { return m_iHolders > 0 ? --m_iHolders : 0; }
    int Holders() const { return m_iHolders; }

    static const ALuint kNoName = static_cast<ALuint>(-1);

private:
    static void SetListenerPose();

    ALuint m_iSource;
    ALuint m_iBuffer;
    ALint m_iSourceState;
    ALenum m_iFormat;
    ALsizei m_ulDataSize;
    ALfloat m_fFrequency;
    int m_iHolders;
    zeAudioFormat m_AudioFormat;
};
