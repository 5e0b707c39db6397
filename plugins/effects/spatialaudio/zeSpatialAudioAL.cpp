// The OpenAL sound source of the spatialaudio plug-in.
#include "zeSpatialAudioAL.h"

#include <AL/alut.h>

#include <cstdint>
#include <cstdlib>

#include "foundation/zeAbstract.h"
#include "foundation/zeFileManager.h"

#include "zeEffectSpatialAudio.h"

namespace
{

// Decodes a sound file through ALUT into one OpenAL buffer and drives one source that plays it.
// BuildFromFile runs in a fixed order: buffer name, decoding, stereo handling, upload, read-back
// of the layout, and the source last, so a refused file leaves a buffer but no source. The
// controls then pass straight to that source, while State and Update copy its state and byte
// offset back into members. Finish undoes the build and relies on the two names being kNoName when
// there is nothing to delete.
const char* const kEffect = "zeEffectSpatialAudio::";

} // namespace

// Both names start at kNoName, so Finish on a sound that was never built deletes nothing. State 0
// is none of the four OpenAL source states and maps to UNKNOWN.
zeSpatialAudioAL::zeSpatialAudioAL()
    : m_iSource(kNoName), m_iBuffer(kNoName), m_iSourceState(0), m_iFormat(0), m_ulDataSize(0),
      m_fFrequency(0.0f), m_iHolders(0)
{
}

zeSpatialAudioAL::~zeSpatialAudioAL()
{
    // The qualified call makes plain that this class's version runs, since overrides of derived
    // classes are out of reach during destruction.
    zeSpatialAudioAL::Finish();
}

bool zeSpatialAudioAL::Init()
{
    return zeSpatialAudio::Init();
}

bool zeSpatialAudioAL::Finish()
{
    if (m_iSource != kNoName)
    {
        alSourceStop(m_iSource);
        // The source lets go of the buffer and is deleted first, because OpenAL refuses to delete
        // a buffer that is still attached to a source.
        alSourcei(m_iSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_iSource);
        // Resetting the name makes a second Finish harmless, which matters because the destructor
        // runs it again.
        m_iSource = kNoName;
    }
    if (m_iBuffer != kNoName)
    {
        alDeleteBuffers(1, &m_iBuffer);
        m_iBuffer = kNoName;
    }
    return true;
}

bool zeSpatialAudioAL::BuildEmpty(unsigned int)
{
    zeEffectSpatialAudio::al_clear_error();
    alGenBuffers(1, &m_iBuffer);
    zeEffectSpatialAudio::al_check_error(
        static_cast<const char*>(zeText0("BuildEmpty Buffer for  ") + GetName()));
    // True even after an error: a name that was not generated stays kNoName, and BuildFromFile
    // then fails at alBufferData.
    return true;
}

bool zeSpatialAudioAL::BuildFromBuffer(unsigned int, void*)
{
    return true;
}

namespace
{

bool IsStereo(ALenum format)
{
    return format == AL_FORMAT_STEREO8 || format == AL_FORMAT_STEREO16;
}

// Averages the two channels of interleaved stereo samples in place; the
// format becomes the mono one of the same width and the size halves.
void MixDown(void* data, ALenum& format, ALsizei& size)
{
    if (format == AL_FORMAT_STEREO16)
    {
        int16_t* s = static_cast<int16_t*>(data);
        // The size is in bytes and a 16-bit stereo frame takes 4: 16 bytes are 4 frames and become
        // 8 bytes of mono.
        const ALsizei frames = size / 4;
        // Going forward in place works because index i is never ahead of the samples 2i and 2i+1
        // being read. The sum is taken as int, as 32767 + 32767 would not fit 16 bits. The samples
        // 100, 200, -50, -51 become 150, -50.
        for (ALsizei i = 0; i < frames; i++)
            s[i] = static_cast<int16_t>((static_cast<int>(s[2 * i]) + s[2 * i + 1]) / 2);
        format = AL_FORMAT_MONO16;
        size = frames * 2;
    }
    else
    {
        // 8-bit samples are unsigned, 128 the silence.
        uint8_t* s = static_cast<uint8_t*>(data);
        const ALsizei frames = size / 2;
        // The offset of 128 survives averaging: 128 and 128 give 128, so silence stays silent, and
        // 200 and 100 give 150.
        for (ALsizei i = 0; i < frames; i++)
            s[i] = static_cast<uint8_t>((static_cast<int>(s[2 * i]) + s[2 * i + 1]) / 2);
        format = AL_FORMAT_MONO8;
        size = frames;
    }
}

// OpenAL plays a buffer of several channels unplaced; this extension of
// OpenAL Soft places it as a whole at the source.
const ALenum kSourceSpatialize = 0x1214; // AL_SOURCE_SPATIALIZE_SOFT

bool CanSpatialize()
{
    // The answer belongs to the current context, so one must be open when this is asked.
    return alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
}

} // namespace

// To be called once per object: a second call would overwrite both names, and Finish could no
// longer delete the earlier source and buffer.
bool zeSpatialAudioAL::BuildFromFile(zeText0 const& path)
{
    BuildEmpty(0);
    // Errors left by earlier calls are not this file's.
    alutGetError();
    zeEffectSpatialAudio::al_clear_error();
    void* data = alutLoadMemoryFromFile(static_cast<const char*>(path), &m_iFormat, &m_ulDataSize,
                                        &m_fFrequency);
    const ALenum error = alutGetError();
    if (data == nullptr || error != ALUT_ERROR_NO_ERROR)
    {
        // Also covers the null case, as free accepts a null pointer.
        std::free(data);
        // ALUT says only "I/O error" for a file that is not there.
        const bool missing = !zeFileManager::FileExists(path);
        zeLogError(zeText0("zeSpatialAudioAL::BuildFromFile > sound file refused: ") + path +
                   ": " + (missing ? "no such file" : alutGetErrorString(error)));
        return false;
    }
    // A stereo file would play at a fixed balance wherever its source is.
    bool spatialize = false;
    if (IsStereo(m_iFormat))
    {
        spatialize = CanSpatialize();
        // MixDown rewrites the format and size members too, so the upload and the log below work
        // with the mono values.
        if (!spatialize)
            MixDown(data, m_iFormat, m_ulDataSize);
        zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > ") + path +
                     (spatialize ? " is stereo: placed as a whole (AL_SOFT_source_spatialize)"
                                 : " is stereo: mixed down to one channel to be placed"));
    }
    const int rate = static_cast<int>(m_fFrequency);
    alBufferData(m_iBuffer, m_iFormat, data, m_ulDataSize, rate);
    // The buffer holds its own copy of the samples.
    std::free(data);
    if (zeEffectSpatialAudio::al_check_error("alBufferData") != AL_NO_ERROR)
    {
        zeLogError(zeText0("zeSpatialAudioAL::BuildFromFile > sound file refused: ") + path +
                   ": OpenAL takes no samples of format " + IntToStr(m_iFormat) + " at " +
                   IntToStr(rate) + " Hz");
        return false;
    }
    // This is the byte count handed to alBufferData, already halved if the file was mixed down.
    zeLogMessage(zeText0(kEffect) + " frames (m_ulDataSize): " + IntToStr(m_ulDataSize));
    zeLogMessage(zeText0(kEffect) + " samplerate (m_fFrequency): " + IntToStr(rate));
    zeLogMessage(zeText0(kEffect) + " format: " + IntToStr(m_iFormat));
    switch (m_iFormat)
    {
        case AL_FORMAT_MONO8:
            zeLogMessage(zeText0(kEffect) + " AL_FORMAT_MONO8");
            break;
        case AL_FORMAT_MONO16:
            zeLogMessage(zeText0(kEffect) + " AL_FORMAT_MONO16");
            break;
        case AL_FORMAT_STEREO8:
            zeLogMessage(zeText0(kEffect) + " AL_FORMAT_STEREO8");
            break;
        case AL_FORMAT_STEREO16:
            zeLogMessage(zeText0(kEffect) + " AL_FORMAT_STEREO16");
            break;
        default:
            break;
    }
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > Loaded Buffer from file: ") + path);

    zeEffectSpatialAudio::al_clear_error();
    alGetBufferi(m_iBuffer, AL_SIZE, &m_DataSize);
    zeEffectSpatialAudio::al_check_error("alGetBufferi AL_SIZE");
    ALint value = 0;
    alGetBufferi(m_iBuffer, AL_SIZE, &value);
    m_AudioFormat.m_BufferSize = value;
    alGetBufferi(m_iBuffer, AL_BITS, &value);
    m_AudioFormat.m_BitCount = value;
    // Reads 1 after a mixdown and 2 for a stereo file that the extension places.
    alGetBufferi(m_iBuffer, AL_CHANNELS, &value);
    m_AudioFormat.m_Channels = value;
    alGetBufferi(m_iBuffer, AL_FREQUENCY, &value);
    m_AudioFormat.m_SampleRate = value;
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > Audioformat.m_BufferSize: ") +
                 IntToStr(m_DataSize) +
                 " Audioformat.m_BitCount:" + IntToStr(m_AudioFormat.m_BitCount) +
                 " Audioformat.m_Channels:" + IntToStr(m_AudioFormat.m_Channels) +
                 " Audioformat.m_SampleRate:" + IntToStr(m_AudioFormat.m_SampleRate));

    zeEffectSpatialAudio::al_clear_error();
    alGenSources(1, &m_iSource);
    zeEffectSpatialAudio::al_check_error("Generating source");
    alSourcei(m_iSource, AL_BUFFER, static_cast<ALint>(m_iBuffer));
    zeEffectSpatialAudio::al_check_error("Attaching buffer to source");
    if (spatialize)
    {
        alSourcei(m_iSource, kSourceSpatialize, AL_TRUE);
        zeEffectSpatialAudio::al_check_error("Placing the stereo source");
    }
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > buffersize: ") + IntToStr(m_DataSize) +
                 " bufferid:" + IntToStr(m_iBuffer) + " Attached to source:" + IntToStr(m_iSource));
    // A source that has never played stays in AL_INITIAL here, so State answers READY, not
    // STOPPED, until it has been played.
    alSourceStop(m_iSource);
    // True means that the samples were accepted; whether a source was obtained as well is told by
    // Built().
    return true;
}

void zeSpatialAudioAL::Play()
{
    // A paused source resumes where it was; one that is already playing starts again from the
    // beginning.
    alSourcePlay(m_iSource);
}

void zeSpatialAudioAL::Stop()
{
    alSourceStop(m_iSource);
}

void zeSpatialAudioAL::Pause()
{
    alSourcePause(m_iSource);
}

void zeSpatialAudioAL::Rewind()
{
    // Unlike Stop, this returns the source to AL_INITIAL, which State reports as READY.
    alSourceRewind(m_iSource);
}

zeStreamState zeSpatialAudioAL::State()
{
    // With an invalid source name the query writes nothing, so a sound that was not built keeps
    // the 0 of the constructor and yields UNKNOWN.
    alGetSourcei(m_iSource, AL_SOURCE_STATE, &m_iSourceState);
    switch (m_iSourceState)
    {
        case AL_INITIAL:
            return ZE_STREAMSTATE_READY;
        case AL_PLAYING:
            return ZE_STREAMSTATE_PLAYING;
        case AL_PAUSED:
            return ZE_STREAMSTATE_PAUSED;
        case AL_STOPPED:
            return ZE_STREAMSTATE_STOPPED;
        default:
            return ZE_STREAMSTATE_UNKNOWN;
    }
}

bool zeSpatialAudioAL::IsPlaying()
{
    return State() == ZE_STREAMSTATE_PLAYING;
}

void zeSpatialAudioAL::Update()
{
    State();
    // The old offset has to be saved before the query overwrites it. When the source loops, the
    // new offset can be smaller than the previous one.
    m_PreviousSample = m_ActualSample;
    alGetSourcei(m_iSource, AL_BYTE_OFFSET, &m_ActualSample);
}

void zeSpatialAudioAL::Final()
{
    Update();
}

void zeSpatialAudioAL::Frame(int)
{
    Update();
}

void zeSpatialAudioAL::Repeat(int repeat)
{
    alSourcei(m_iSource, AL_LOOPING, repeat == 1 ? AL_TRUE : AL_FALSE);
}

void zeSpatialAudioAL::SetLoop(bool loop)
{
    alSourcei(m_iSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void zeSpatialAudioAL::SetVolume(float value)
{
    alSourcef(m_iSource, AL_GAIN, value);
}

float zeSpatialAudioAL::GetVolume()
{
    alGetSourcef(m_iSource, AL_GAIN, &m_Volume);
    return m_Volume;
}

void zeSpatialAudioAL::SetPitch(float value)
{
    m_Pitch = value;
    alSourcef(m_iSource, AL_PITCH, value);
}

float zeSpatialAudioAL::GetPitch()
{
    alGetSourcef(m_iSource, AL_PITCH, &m_Pitch);
    return m_Pitch;
}

void zeSpatialAudioAL::SetBalance(float value)
{
    SetListenerPose();
    // With the listener at the origin facing -z, negative x is left: -1 gives x = -10, and 0.5
    // gives x = 5. This replaces any place set by SetPosition, and the later of the two calls
    // counts.
    const ALfloat position[3] = {value * 10.0f, 0.0f, 0.0f};
    alSourcefv(m_iSource, AL_POSITION, position);
    m_Balance = value;
}

void zeSpatialAudioAL::SetSpeedOfSound(float speed)
{
    // No source is named: the value holds for the context, so the last sound to set it decides for
    // all of them.
    alSpeedOfSound(speed);
}

float zeSpatialAudioAL::GetActualSampleVolume()
{
    return 0.0f;
}

void zeSpatialAudioAL::PlaySample(int sample)
{
    Update();
    // Update has just refreshed m_ActualSample, so the comparison is with the source's present
    // offset.
    if (sample != m_ActualSample && sample != 0 && State() != ZE_STREAMSTATE_PLAYING)
    {
        // The offset is set before playing so that playback begins there. It counts bytes: in
        // 16-bit mono at 44100 Hz, 8820 is 4410 samples, or 0.1 seconds in.
        alSourcei(m_iSource, AL_BYTE_OFFSET, sample);
        alSourcePlay(m_iSource);
        m_ActualSample = sample;
    }
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        zeLogError(zeText0("zeSpatialAudioAL::PlaySample > playing sample id: ") +
                   IntToStr(sample) + " error:" + IntToStr(error));
}

void zeSpatialAudioAL::SetPosition(float x, float y, float z)
{
    alSource3f(m_iSource, AL_POSITION, x, y, z);
    SetListenerPose();
}

void zeSpatialAudioAL::SetVelocity(float x, float y, float z)
{
    // OpenAL uses the velocity for the Doppler shift and does not move the source by it; the place
    // changes through SetPosition or SetBalance.
    alSource3f(m_iSource, AL_VELOCITY, x, y, z);
}

void zeSpatialAudioAL::SetDirection(float x, float y, float z)
{
    // A zero vector makes the source non-directional.
    alSource3f(m_iSource, AL_DIRECTION, x, y, z);
}

void zeSpatialAudioAL::SetListenerPose()
{
    const ALfloat origin[3] = {0.0f, 0.0f, 0.0f};
    // The first three numbers are the viewing direction, the last three the up vector.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, origin);
    alListenerfv(AL_VELOCITY, origin);
    alListenerfv(AL_ORIENTATION, orientation);
}
