// The OpenAL sound source of the spatialaudio plug-in.
#include "zeSpatialAudioAL.h"

#include <AL/alut.h>

#include <cstdlib>

#include "foundation/zeAbstract.h"

#include "zeEffectSpatialAudio.h"

namespace
{

const char* const kEffect = "zeEffectSpatialAudio::";

} // namespace

zeSpatialAudioAL::zeSpatialAudioAL()
    : m_iSource(kNoName), m_iBuffer(kNoName), m_iSourceState(0), m_iFormat(0), m_ulDataSize(0),
      m_fFrequency(0.0f), m_iHolders(0)
{
}

zeSpatialAudioAL::~zeSpatialAudioAL()
{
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
        alSourcei(m_iSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_iSource);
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
    alGenBuffers(1, &m_iBuffer);
    zeEffectSpatialAudio::al_check_error(
        static_cast<const char*>(zeText0("BuildEmpty Buffer for  ") + GetName()));
    return true;
}

bool zeSpatialAudioAL::BuildFromBuffer(unsigned int, void*)
{
    return true;
}

bool zeSpatialAudioAL::BuildFromFile(zeText0 const& path)
{
    BuildEmpty(0);
    void* data = alutLoadMemoryFromFile(static_cast<const char*>(path), &m_iFormat, &m_ulDataSize,
                                        &m_fFrequency);
    if (data != nullptr)
    {
        const int rate = static_cast<int>(m_fFrequency);
        alBufferData(m_iBuffer, m_iFormat, data, m_ulDataSize, rate);
        // The buffer holds its own copy of the samples.
        std::free(data);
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
    }
    const ALenum error = alutGetError();
    if (error != ALUT_ERROR_NO_ERROR || data == nullptr)
    {
        zeLogError(zeText0("zeSpatialAudioAL::BuildFromFile > alutCreateBufferFromFile failed: ") +
                   IntToStr(error));
        return false;
    }
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > Loaded Buffer from file: ") + path);

    alGetBufferi(m_iBuffer, AL_SIZE, &m_DataSize);
    zeEffectSpatialAudio::al_check_error("alGetBufferi AL_SIZE");
    ALint value = 0;
    alGetBufferi(m_iBuffer, AL_SIZE, &value);
    m_AudioFormat.m_BufferSize = value;
    alGetBufferi(m_iBuffer, AL_BITS, &value);
    m_AudioFormat.m_BitCount = value;
    alGetBufferi(m_iBuffer, AL_CHANNELS, &value);
    m_AudioFormat.m_Channels = value;
    alGetBufferi(m_iBuffer, AL_FREQUENCY, &value);
    m_AudioFormat.m_SampleRate = value;
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > Audioformat.m_BufferSize: ") +
                 IntToStr(m_DataSize) +
                 " Audioformat.m_BitCount:" + IntToStr(m_AudioFormat.m_BitCount) +
                 " Audioformat.m_Channels:" + IntToStr(m_AudioFormat.m_Channels) +
                 " Audioformat.m_SampleRate:" + IntToStr(m_AudioFormat.m_SampleRate));

    alGenSources(1, &m_iSource);
    zeEffectSpatialAudio::al_check_error("Generating source");
    alSourcei(m_iSource, AL_BUFFER, static_cast<ALint>(m_iBuffer));
    zeEffectSpatialAudio::al_check_error("Attaching buffer to source");
    zeLogMessage(zeText0("zeSpatialAudioAL::BuildFromFile > buffersize: ") + IntToStr(m_DataSize) +
                 " bufferid:" + IntToStr(m_iBuffer) + " Attached to source:" + IntToStr(m_iSource));
    alSourceStop(m_iSource);
    return true;
}

void zeSpatialAudioAL::Play()
{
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
    alSourceRewind(m_iSource);
}

zeStreamState zeSpatialAudioAL::State()
{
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
    const ALfloat position[3] = {value * 10.0f, 0.0f, 0.0f};
    alSourcefv(m_iSource, AL_POSITION, position);
    m_Balance = value;
}

void zeSpatialAudioAL::SetSpeedOfSound(float speed)
{
    alSpeedOfSound(speed);
}

float zeSpatialAudioAL::GetActualSampleVolume()
{
    return 0.0f;
}

void zeSpatialAudioAL::PlaySample(int sample)
{
    Update();
    if (sample != m_ActualSample && sample != 0 && State() != ZE_STREAMSTATE_PLAYING)
    {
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
    alSource3f(m_iSource, AL_VELOCITY, x, y, z);
}

void zeSpatialAudioAL::SetDirection(float x, float y, float z)
{
    alSource3f(m_iSource, AL_DIRECTION, x, y, z);
}

void zeSpatialAudioAL::SetListenerPose()
{
    const ALfloat origin[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, origin);
    alListenerfv(AL_VELOCITY, origin);
    alListenerfv(AL_ORIENTATION, orientation);
}
