// zeEffectSpatialAudio: the spatialaudio effect plays one sound file from a
// point in 3D space through OpenAL. Nothing is drawn.
//
// The "sound" parameter names the sound: a positional sound of this plug-in
// that the sound manager already lists under that name (case ignored) is
// shared; otherwise the effect builds one from the file of that name in the
// data folder and lists it in the sound manager. A sound of another kind
// under the same name (one the core loaded for another object) is never
// used as a positional sound: the effect builds its own.
//
// Every frame the parameters set the sound's loop flag, pitch, gain, the
// context's speed of sound, and the source's direction, velocity and
// position. Playback: a change of "launch" to 1 or more starts the sound
// (while the timers run); in loop mode ("loop" 1) it plays on while the
// object is active and the timers run; otherwise it plays once per
// activation, re-armed by a halt (timer stopped, tempo not started, object
// switched off).
//
// OpenAL is opened through ALUT by the first object that initialises and
// closed when the last object holding it finishes. Each sound counts the
// effects that use it; the last one to let go stops and deletes it (its
// source and buffer) and takes it out of the sound manager. A sound that no
// value and no current binding of an effect names any more is let go at
// once.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zeParamIndex.h"
#include "foundation/zeText0.h"
#include "math/zeVector.h"
#include "resources/zeEffect.h"

class zeSoundManager;
class zeSpatialAudioAL;

// Reference numbers of the parameters the effect reads.
enum zeSpatialAudioParam : int32_t
{
    SA_ALPHA = 0,
    SA_COLOR,
    SA_SYNCRO,
    SA_PHASE,
    SA_SOUND,
    SA_SEEKPOSITION,
    SA_MODE,
    SA_LOOP,
    SA_LAUNCH,
    SA_SPEEDOFSOUND,
    SA_PITCH,
    SA_VOLUME,
    SA_BALANCE,
    SA_TEXTURE,
    SA_BLENDING,
    SA_TRANSLATEX,
    SA_TRANSLATEY,
    SA_TRANSLATEZ,
    SA_DIRECTIONX,
    SA_DIRECTIONY,
    SA_DIRECTIONZ,
    SA_SPEEDX,
    SA_SPEEDY,
    SA_SPEEDZ,
    SA_INLET,
    SA_OUTLET
};

class zeEffectSpatialAudio : public zeEffect
{
public:
    // Named "spatialaudio"; no OpenAL state yet.
    zeEffectSpatialAudio();
    // Runs Finish once more.
    ~zeEffectSpatialAudio() override;

    zeEffectSpatialAudio(const zeEffectSpatialAudio&) = delete;
    zeEffectSpatialAudio& operator=(const zeEffectSpatialAudio&) = delete;

    // Opens ALUT (once for the library), loads the configuration, prepares
    // the sound of every "sound" value and applies the parameters. False
    // without a sound manager or when the configuration does not load.
    bool Init() override;
    // Lets go of the sounds, then of ALUT (closed by the last holder).
    bool Finish() override;
    bool ResolveValue(zeParam& param, int valueIndex, bool refresh) override;
    // The parameters and the playback, then the object's data flow: once a
    // frame, in the console's update stage.
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    // The tempo only: nothing is drawn.
    void Draw(zeTempo* tempo, zeEffectState* state) override;
    void Interaction(zeIODeviceManager* devices) override;
    // Switching the object off also halts its sound.
    void TurnOff() override;

    void UpdateParameters();
    void UpdateSound(zeText0 const& name);

    // Prints a pending OpenAL error with its context to standard output;
    // the error, 0 when there was none.
    static int al_check_error(const char* context);
    // Reads and drops a pending OpenAL error, so that the check after the
    // next call sees that call's error only.
    static void al_clear_error();
    // The same for ALUT.
    int alutCheckError(char const* context);
    // Logs the size, bits, channels and frequency of an OpenAL buffer.
    void ShowBufferInfo(int buffer);
    // A four-second sweeping test tone, played to its end (blocks).
    void MM_render_one_buffer();

    zeSpatialAudioAL* GetSound() const { return m_pSound; }
    const zeText0& GetSoundName() const { return m_SoundName; }
    bool GetLoop() const { return m_bLoop; }
    bool GetLaunched() const { return m_bLaunched; }
    float GetLaunch() const { return m_fLaunch; }
    // How many objects of the library hold ALUT open.
    static int AlutUsers();

private:
    zeSoundManager* SoundManager() const;
    // The first positional sound of this plug-in listed under name (case
    // ignored), else one of this object's own of that name; foreign is set
    // when a sound of another kind has that name.
    zeSpatialAudioAL* FindOwnSound(const zeText0& name, bool& foreign) const;
    zeSpatialAudioAL* BuildSound();
    void Hold(zeSpatialAudioAL* sound);
    // Lets go of the sound when it is neither the current one nor in a
    // value of "sound".
    void ReleaseIfUnused(zeSpatialAudioAL* sound);
    void Release(zeSpatialAudioAL* sound);
    bool InValues(const zeSpatialAudioAL* sound) const;
    // Gives the current sound this frame's loop, pitch, volume, speed of
    // sound, direction, velocity and place.
    void ApplySettings();
    void Playback();
    bool Allowed();
    bool Halted();
    bool Wanted();
    float Eval(int reference);

    zeSoundManager* m_pSoundManager;
    unsigned int m_iTestBuffer;
    unsigned int m_iTestSource;
    zeSpatialAudioAL* m_pSound;
    zeText0 m_SoundName;
    zeText0 m_SoundFilePath;
    float m_fLaunch;
    bool m_bLoop;
    float m_fPitch;
    float m_fVolume;
    float m_fSpeedOfSound;
    bool m_bLaunched;
    zeVector3<float> m_Position;
    zeVector3<float> m_Direction;
    zeVector3<float> m_Velocity;

    // The sounds this object holds (each counted once in its holders).
    std::vector<zeSpatialAudioAL*> m_Held;
    // The sound prepared for each value of "sound", by value index.
    std::vector<zeSpatialAudioAL*> m_ValueSounds;
    bool m_bHoldsAlut;
    bool m_bBound;
    bool m_bInInteraction;

    static bool m_bAlutInit;
    static int s_iAlutUsers;
};
