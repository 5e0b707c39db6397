// Sounds: a sound file played through its own media graph (zeSound), the
// abstract positional sound of the spatial-audio plug-in (zeSpatialAudio),
// two empty helpers, and the sound resource ("soundmanager", resource type
// 8) that keeps the sounds by name and loads a file of the data folder on
// first request.
#pragma once

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "media/zeVideoFormat.h"
#include "resources/zeResource.h"

class zeGsGraph;
class zeResourceManager;

class zeSound : public zeAbstract
{
public:
    // Empty names, a media graph made (not initialised), not playing; volume
    // and pitch 1, balance and echo 0.
    zeSound();
    ~zeSound() override;

    zeSound(const zeSound&) = delete;
    zeSound& operator=(const zeSound&) = delete;

    // Initialises the graph; its result.
    bool Init() override;
    // Deletes the graph; every operation needing it then does nothing.
    bool Finish() override;
    virtual zeText0 GetName() { return m_SoundName; }
    virtual void SetName(zeText0 name) { m_SoundName = name; }
    virtual zeText0 GetFileName() { return m_FileName; }
    virtual void SetFileName(zeText0 name) { m_FileName = name; }
    virtual void Play();
    virtual void Stop();
    virtual void Pause();
    // The same as Stop.
    virtual void Rewind();
    // The graph's state (UNKNOWN without one); records the playing flag.
    virtual zeStreamState State();
    // The playing flag as the last State() recorded it.
    virtual bool IsPlaying();
    virtual void Update() {}
    // Milliseconds.
    virtual int GetPosition();
    virtual int GetDuration();
    virtual int GetSampleCount();
    // Position in milliseconds.
    virtual void Seek(int position, float rate);
    virtual bool IsEOS();
    // Stored also without a graph.
    virtual void SetVolume(float value);
    virtual float GetVolume() { return m_Volume; }
    // These store only when there is a graph.
    virtual void SetPitch(float value);
    virtual float GetPitch() { return m_Pitch; }
    virtual void SetBalance(float value);
    virtual float GetBalance() { return m_Balance; }
    virtual void SetEchoDelay(float value);
    virtual float GetEchoDelay() { return m_EchoDelay; }
    virtual void SetEchoIntensity(float value);
    virtual float GetEchoIntensity() { return m_EchoIntensity; }
    virtual void SetEchoFeedback(float value);
    virtual float GetEchoFeedback() { return m_EchoFeedback; }
    // Logs that a plain sound plays no samples.
    virtual void PlaySample(int sample);

    // Builds the paused pipeline for the file; false without an initialised
    // graph or for a file the graph cannot play.
    bool LoadFromFile(zeText0 path);
    // ".mp3", ".wav", ".m4a" or ".ogg", as written.
    bool SupportedFile(zeText0 path);
    zeGsGraph* GetGraph() { return m_pAudioGraph; }
    // The decoded stream's format (channels, sample rate) once the file's
    // sound track was found; zeroes before, and without a graph.
    zeAudioFormat GetAudioFormat();

protected:
    zeText0 m_SoundName;
    zeText0 m_FileName;
    zeGsGraph* m_pAudioGraph;
    float m_Volume;
    float m_Pitch;
    float m_Balance;
    float m_EchoDelay;
    float m_EchoIntensity;
    float m_EchoFeedback;
    bool m_bIsPlaying;
    int m_DataSize;
    int m_ActualSample;
    int m_PreviousSample;
};

// The positional sound a plug-in implements with its own audio library.
class zeSpatialAudio : public zeSound
{
public:
    zeSpatialAudio() = default;
    ~zeSpatialAudio() override = default;

    // Clears the sample bookkeeping; the media graph is not used.
    bool Init() override;
    bool Finish() override { return true; }
    void Play() override = 0;
    void Stop() override = 0;
    void Pause() override = 0;
    void Rewind() override = 0;
    zeStreamState State() override = 0;
    void Update() override = 0;
    void SetVolume(float value) override = 0;
    float GetVolume() override = 0;
    void SetPitch(float value) override = 0;
    float GetPitch() override = 0;
    virtual bool BuildEmpty(unsigned int size) = 0;
    virtual bool BuildFromBuffer(unsigned int size, void* data) = 0;
    virtual bool BuildFromFile(zeText0 const& path) = 0;
    virtual void Final() = 0;
    virtual void Frame(int frame) = 0;
    virtual void Repeat(int repeat) = 0;

    void SetPosition(float, float, float) {}
    void SetVelocity(float, float, float) {}
    void SetDirection(float, float, float) {}
};

class zeSoundEffect : public zeAbstract
{
public:
    void SetParameterF(int, float) {}
    void GetParameterF(int, float*) {}
};

class zeSoundBuffer : public zeAbstract
{
};

class zeSoundManager : public zeResource
{
public:
    // Resource type sound, name and label "soundmanager".
    zeSoundManager();
    ~zeSoundManager() override;

    zeSoundManager(const zeSoundManager&) = delete;
    zeSoundManager& operator=(const zeSoundManager&) = delete;

    using zeResource::Init;
    // False without a resource manager.
    bool Init() override;
    // Empties the lists; the sounds it loaded itself are deleted.
    bool Finish() override;

    int GetSoundCount() { return static_cast<int>(m_Sounds.Count()); }
    zeSound* GetSound(int index) { return m_Sounds.Get(index); }
    // The sound of that name (ASCII case ignored); loaded from the data
    // folder when missing and load is set.
    zeSound* GetSound(zeText0 name, bool load);
    int GetSoundId(zeText0 name, bool load);
    // Appends (no duplicate check); its index, -1 for null.
    int AddSound(zeSound* sound);
    // Takes every entry of that sound out of the list (the sound itself is
    // left to its owner); how many there were.
    int RemoveSound(zeSound* sound);
    // A new sound of that name with its graph initialised, not listed.
    zeSound* CreateSound(zeText0 name);
    // 1 mp3/mpg/peg, 2 wav, 3 ogg, 4 m4a, 0 other (last three letters,
    // case ignored).
    int GetTypeForFile(zeText0 name);
    zeSoundEffectArray& GetEffects() { return m_SoundEffects; }

private:
    zeResourceManager* Manager() const;

    zeSoundArray m_Sounds;
    zeSoundEffectArray m_SoundEffects;
    // The sounds this manager made (and deletes at Finish).
    zeSoundArray m_Owned;
};
