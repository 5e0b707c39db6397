// The spatialaudio effect object: its parameters, the start and end of
// OpenAL, the binding of the "sound" parameter and the playback logic.
#include "zeEffectSpatialAudio.h"

#include <AL/alut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTimer.h"
#include "media/zeSound.h"
#include "resources/zeResourceManager.h"
#include "zeEffectFrame.h"

#include "zeSpatialAudioAL.h"

// Plays one sound at a place in space, with its settings taken from the project's parameters at
// each update. Init opens ALUT, which all objects of this class share through a count, and binds
// the parameters; until then UpdateParameters does nothing. An update evaluates the parameters,
// finds or builds the sound named by "sound", hands it the settings and then decides whether it
// starts or stops. Objects can share a sound through the sound manager, and the last holder to
// release it deletes it. Finish has to let go of the sounds before it gives up ALUT.
bool zeEffectSpatialAudio::m_bAlutInit = false;
// The number of objects that hold ALUT open. m_bHoldsAlut makes each object count once, and ALUT
// is closed when the count returns to 0.
int zeEffectSpatialAudio::s_iAlutUsers = 0;

namespace
{

const char* const kEffect = "zeEffectSpatialAudio::";

// One row of the declaration table. GetDefinition builds the default value from text and valueType
// together, and reference is the number Eval is later called with.
struct OwnParam
{
    const char* name;
    zeParamType type;
    int reference;
    const char* text;
    const char* valueType;
};

// The effect's own parameters in declaration order. Those the effect never
// reads are declared so that project files keep them.
const OwnParam s_Params[] = {
    {"sound", ZE_PARAM_SOUND, SA_SOUND, "default", "TXT"},
    {"seekposition", ZE_PARAM_FUNCTION, SA_SEEKPOSITION, "0", "FUNCTION"},
    {"mode", ZE_PARAM_NUM, SA_MODE, "0", "INT"},
    {"loop", ZE_PARAM_FUNCTION, SA_LOOP, "0.0", "FUNCTION"},
    {"launch", ZE_PARAM_FUNCTION, SA_LAUNCH, "0.0", "FUNCTION"},
    {"speedofsound", ZE_PARAM_FUNCTION, SA_SPEEDOFSOUND, "0.0", "FUNCTION"},
    {"pitch", ZE_PARAM_FUNCTION, SA_PITCH, "1.0", "FUNCTION"},
    {"volume", ZE_PARAM_FUNCTION, SA_VOLUME, "1.0", "FUNCTION"},
    {"balance", ZE_PARAM_TRANSLATEX, SA_BALANCE, "0.0", "FUNCTION"},
    {"texture", ZE_PARAM_TEXTURE, SA_TEXTURE, "default", "TXT"},
    {"blending", ZE_PARAM_BLENDING, SA_BLENDING, "0", "NUM"},
    {"translatex", ZE_PARAM_TRANSLATEX, SA_TRANSLATEX, "0.5", "FUNCTION"},
    {"translatey", ZE_PARAM_TRANSLATEY, SA_TRANSLATEY, "0.5", "FUNCTION"},
    {"translatez", ZE_PARAM_TRANSLATEZ, SA_TRANSLATEZ, "INVALID", "UNDEFINED"},
    {"directionx", ZE_PARAM_FUNCTION, SA_DIRECTIONX, "INVALID", "UNDEFINED"},
    {"directiony", ZE_PARAM_FUNCTION, SA_DIRECTIONY, "INVALID", "UNDEFINED"},
    {"directionz", ZE_PARAM_FUNCTION, SA_DIRECTIONZ, "INVALID", "UNDEFINED"},
    {"speedx", ZE_PARAM_FUNCTION, SA_SPEEDX, "INVALID", "UNDEFINED"},
    {"speedy", ZE_PARAM_FUNCTION, SA_SPEEDY, "INVALID", "UNDEFINED"},
    {"speedz", ZE_PARAM_FUNCTION, SA_SPEEDZ, "INVALID", "UNDEFINED"},
};
// Fails the build when a row is added or dropped without this count being changed. A parameter
// that is to be read also needs a row in s_Bound.
static_assert(sizeof(s_Params) / sizeof(s_Params[0]) == 20, "20 own parameters");

// Ties a reference number to a parameter name, so that per-frame code can evaluate by number.
struct Binding
{
    const char* name;
    int reference;
};

// The parameters Init binds, in binding order.
const Binding s_Bound[] = {
    {"alpha", SA_ALPHA},
    {"color", SA_COLOR},
    {"syncro", SA_SYNCRO},
    {"phase", SA_PHASE},
    {"sound", SA_SOUND},
    {"seekposition", SA_SEEKPOSITION},
    {"mode", SA_MODE},
    {"loop", SA_LOOP},
    {"launch", SA_LAUNCH},
    {"speedofsound", SA_SPEEDOFSOUND},
    {"pitch", SA_PITCH},
    {"volume", SA_VOLUME},
    {"balance", SA_BALANCE},
    {"texture", SA_TEXTURE},
    {"blending", SA_BLENDING},
    {"translatex", SA_TRANSLATEX},
    {"translatey", SA_TRANSLATEY},
    {"translatez", SA_TRANSLATEZ},
    {"speedx", SA_SPEEDX},
    {"speedy", SA_SPEEDY},
    {"speedz", SA_SPEEDZ},
    {"directionx", SA_DIRECTIONX},
    {"directiony", SA_DIRECTIONY},
    {"directionz", SA_DIRECTIONZ},
    {"inlet", SA_INLET},
    {"outlet", SA_OUTLET},
};
// These are the 20 own parameters and six more that s_Params does not declare: alpha, color,
// syncro, phase, inlet and outlet.
static_assert(sizeof(s_Bound) / sizeof(s_Bound[0]) == 26, "26 bound references");

// The sound a datum holds; null for a datum of another type.
zeSound* DatumSound(const zeData& datum)
{
    return datum.Type() == ZE_DATA_SOUNDSAMPLE ? datum.Sound() : nullptr;
}

} // namespace

// ---- Life cycle ----------------------------------------------------------------------

zeEffectSpatialAudio::zeEffectSpatialAudio()
    : m_pSoundManager(nullptr), m_iTestBuffer(0), m_iTestSource(0), m_pSound(nullptr),
      m_fLaunch(0.0f), m_bLoop(false), m_fPitch(1.0f), m_fVolume(1.0f), m_fSpeedOfSound(0.0f),
      m_bLaunched(false), m_Position(0.0f, 0.0f, 0.0f), m_Direction(0.0f, 0.0f, 0.0f),
      m_Velocity(0.0f, 0.0f, 0.0f), m_bHoldsAlut(false), m_bBound(false), m_bInInteraction(false)
{
    SetName("spatialaudio");
}

zeEffectSpatialAudio::~zeEffectSpatialAudio()
{
    // After an earlier Finish the held list is empty and m_bHoldsAlut is false, so no sound is
    // released twice and the ALUT count does not drop twice.
    zeEffectSpatialAudio::Finish();
}

zeConfigDefinition* zeEffectSpatialAudio::GetDefinition(zeConfigDefinition* definition)
{
    // The base fills the definition first and the own parameters are added to it; a null result is
    // handed on untouched.
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    for (const OwnParam& p : s_Params)
        def->Add(p.name, p.type, p.reference, zeValue(p.text, zeText0(p.valueType)), "");
    return def;
}

bool zeEffectSpatialAudio::Init()
{
    // ALUT: opened by the first object, counted for every object holding it.
    if (!m_bAlutInit)
        m_bAlutInit = alutInit(nullptr, nullptr) == AL_TRUE;
    if (m_bAlutInit)
    {
        // A second Init on the same object must not count again, as Finish takes back one use per
        // object.
        if (!m_bHoldsAlut)
        {
            m_bHoldsAlut = true;
            s_iAlutUsers++;
        }
        zeLogMessage("zeEffectSpatialAudio::Init > ALUT Initialized!");
    }
    else
    {
        alutCheckError("alutInit");
        zeLogError("zeEffectSpatialAudio::Init > ALUT not initialized. Check if ALUT is installed "
                   "correctly.");
    }

    // An empty stored name makes UpdateSound treat the configured name as new, so the sound is
    // looked up again after a repeated Init.
    m_SoundName = "";
    m_bBound = false;
    m_pSoundManager = SoundManager();
    // ALUT stays counted on this early return and on the next one; Finish, which the destructor
    // also runs, gives it back.
    if (m_pSoundManager == nullptr)
        return false;
    if (!PreInit())
        return false;
    for (const Binding& b : s_Bound)
        m_Config.DefineParamIndex(b.reference, b.name);
    // Set once the references exist, because UpdateParameters and the playback part of UpdateSound
    // evaluate through them. The update that follows loads the sound within Init and may already
    // start it.
    m_bBound = true;
    UpdateParameters();
    return true;
}

bool zeEffectSpatialAudio::Finish()
{
    // The sounds first: deleting their sources needs the context.
    if (m_Config.GetParamIndex("sound") >= 0)
    {
        // The index test above is needed because the destructor runs Finish even on an object that
        // was never initialised, whose configuration may have no such parameter.
        zeParam& param = m_Config.GetParam("sound");
        for (int i = 0; i < param.GetValuesCount(); i++)
        {
            zeValue& value = param.GetValue(i);
            // The values must forget their sounds before the release below, which may delete them
            // and would leave the pointers dangling.
            if (value.GetSubValueCount() > 0 && DatumSound(value.GetSubValue(0)) != nullptr)
                value.GetSubValue(0).SetSound(nullptr);
        }
    }
    m_ValueSounds.clear();
    m_pSound = nullptr;
    m_SoundName = "";
    // Release takes the entry out of m_Held whether or not the sound is deleted, so the loop ends.
    while (!m_Held.empty())
        Release(m_Held.back());
    m_bBound = false;
    if (m_bHoldsAlut)
    {
        m_bHoldsAlut = false;
        if (--s_iAlutUsers == 0)
        {
            // ALUT refuses to close while an OpenAL error is pending (the
            // controls leave theirs unread): it is reported and cleared.
            al_check_error("alutExit");
            if (alutExit() == AL_TRUE)
                zeLogMessage("zeEffectSpatialAudio::Finish > ALUT closed");
            else
                alutCheckError("alutExit");
            // Cleared even when alutExit reports failure, so the next Init calls alutInit again.
            m_bAlutInit = false;
        }
    }
    return PreFinish();
}

int zeEffectSpatialAudio::AlutUsers()
{
    return s_iAlutUsers;
}

zeSoundManager* zeEffectSpatialAudio::SoundManager() const
{
    // The cast gives null for a missing manager as well as for one of another class, and Init then
    // returns false.
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(m_pResourceManager);
    return resources != nullptr ? resources->GetSoundMan() : nullptr;
}

// ---- Per frame -----------------------------------------------------------------------

float zeEffectSpatialAudio::Eval(int reference)
{
    return static_cast<float>(m_Config.Eval(zeParamReference(reference)));
}

void zeEffectSpatialAudio::UpdateParameters()
{
    if (!m_bBound)
        return;
    // The value is cut to an integer first: 1.0 and 1.9 switch looping on, while 0.9 and 2.0 do
    // not.
    m_bLoop = static_cast<int>(Eval(SA_LOOP)) == 1;
    m_fPitch = Eval(SA_PITCH);
    m_fVolume = Eval(SA_VOLUME);
    m_fSpeedOfSound = Eval(SA_SPEEDOFSOUND);
    Eval(SA_SEEKPOSITION);
    m_Position = zeVector3<float>(Eval(SA_TRANSLATEX), Eval(SA_TRANSLATEY), Eval(SA_TRANSLATEZ));
    m_Velocity = zeVector3<float>(Eval(SA_SPEEDX), Eval(SA_SPEEDY), Eval(SA_SPEEDZ));
    m_Direction = zeVector3<float>(Eval(SA_DIRECTIONX), Eval(SA_DIRECTIONY), Eval(SA_DIRECTIONZ));
    // The members above must be filled by now, since UpdateSound passes them on and may start the
    // sound. The launch value is missing from them because Playback evaluates it itself to notice
    // a change.
    UpdateSound(m_Config.Text(zeParamReference(SA_SOUND)));
    if (m_pSound != nullptr)
        m_pSound->Update();
}

void zeEffectSpatialAudio::ApplySettings()
{
    if (m_pSound == nullptr)
        return;
    // Handed over at every update, changed or not, so a sound that has just been switched to gets
    // this object's values. Objects sharing a sound each pass their own.
    m_pSound->SetLoop(m_bLoop);
    m_pSound->SetPitch(m_fPitch);
    m_pSound->SetVolume(m_fVolume);
    m_pSound->SetSpeedOfSound(m_fSpeedOfSound);
    m_pSound->SetDirection(m_Direction);
    m_pSound->SetVelocity(m_Velocity);
    m_pSound->SetPosition(m_Position);
}

zeSpatialAudioAL* zeEffectSpatialAudio::FindOwnSound(const zeText0& name, bool& foreign) const
{
    foreign = false;
    zeSoundManager* sounds = m_pSoundManager;
    if (sounds == nullptr || name.Length() == 0)
        return nullptr;
    for (int i = 0; i < sounds->GetSoundCount(); i++)
    {
        zeSound* sound = sounds->GetSound(i);
        // The comparison ignores case, so two names that differ in case alone lead to the same
        // sound.
        if (sound == nullptr || strcasecmp(sound->GetName(), name) != 0)
            continue;
        zeSpatialAudioAL* own = dynamic_cast<zeSpatialAudioAL*>(sound);
        if (own != nullptr)
            return own;
        // The search goes on, as a positional sound of the same name may stand later in the list.
        // The flag matters to the caller when the result is null.
        foreign = true;
    }
    // A sound of this object whose file did not load is not listed, but is
    // not built again either.
    for (zeSpatialAudioAL* held : m_Held)
        if (strcasecmp(held->GetName(), name) == 0)
            return held;
    return nullptr;
}

zeSpatialAudioAL* zeEffectSpatialAudio::BuildSound()
{
    zeText0 path;
    const bool inside = ResolveDataFile(m_SoundName, path);
    m_SoundFilePath = inside ? path : zeText0("");
    zeSpatialAudioAL* sound = new zeSpatialAudioAL();
    sound->Init();
    sound->SetName(m_SoundName);
    sound->SetFileName(m_SoundFilePath);
    // Held before the file is read, so a sound that fails to load is still found by FindOwnSound
    // and deleted by Release, and no new attempt is made at each update.
    Hold(sound);
    zeLogMessage(zeText0("zeEffectSpatialAudio::UpdateSound > New audio building from file: ") +
                 sound->GetName());
    // A name that leaves the data folder is never opened (ResolveDataFile
    // logged it): the sound stays silent like one whose file is missing.
    if (inside && sound->BuildFromFile(sound->GetFileName()))
    {
        zeLogMessage(zeText0(kEffect) + "Adding sound to SoundManager!");
        m_pSoundManager->AddSound(sound);
    }
    return sound;
}

void zeEffectSpatialAudio::UpdateSound(zeText0 const& name)
{
    // The search and any loading happen when the name changes. With the same name the call goes
    // straight on to settings and playback.
    if (name != m_SoundName)
    {
        m_SoundName = name;
        zeSpatialAudioAL* previous = m_pSound;
        bool foreign = false;
        m_pSound = FindOwnSound(m_SoundName, foreign);
        if (m_pSound != nullptr)
        {
            // The sound may have been built by another object; holding it keeps that object's
            // release from deleting it.
            Hold(m_pSound);
            if (previous != nullptr && previous != m_pSound)
                previous->Stop();
        }
        else if (m_SoundName.Length() > 0 && m_pSoundManager != nullptr)
        {
            if (foreign)
                zeLogMessage(zeText0("zeEffectSpatialAudio::UpdateSound > ") + m_SoundName +
                             " is not a positional sound: building one of its own");
            m_pSound = BuildSound();
        }
        // Runs after m_pSound has been switched, because ReleaseIfUnused spares the current sound.
        // An empty name ends here too, with m_pSound null and the old sound given up.
        if (previous != m_pSound)
            ReleaseIfUnused(previous);
    }
    if (m_bBound)
    {
        // Its place and settings before it may start: a sound started first
        // and placed after is heard from the listener's own place, and at
        // full loudness, for as long as the mixer takes to see the move.
        ApplySettings();
        Playback();
    }
}

bool zeEffectSpatialAudio::Allowed()
{
    // Not the opposite of Halted: while the timer is neither playing nor stopped, a sound is not
    // started, and the timer is no reason to stop it either.
    return zeIsTimerPlaying() && m_EffectState.tempo.Started();
}

bool zeEffectSpatialAudio::Halted()
{
    return zeIsTimerStopped() || !m_EffectState.tempo.Started() || !Activated() ||
           !m_EffectState.Activated();
}

bool zeEffectSpatialAudio::Wanted()
{
    // Uses the launch value stored by Playback, so that has to be brought up to date first.
    return m_fLaunch >= 1.0f && Activated() && m_EffectState.Activated();
}

void zeEffectSpatialAudio::Playback()
{
    const float launch = Eval(SA_LAUNCH);
    if (launch != m_fLaunch)
    {
        if (m_pSound != nullptr)
            zeLogMessage(zeText0(kEffect) + "Launching sound!" + m_pSound->GetName());
        // Stored even when the sound may not start yet; the branches below then start it once
        // Allowed holds. Another value of 1 or more, such as 1 to 2, counts as a new launch, while
        // a fall below 1 stops nothing.
        m_fLaunch = launch;
        if (m_fLaunch >= 1.0f && Allowed() && m_pSound != nullptr)
        {
            m_pSound->Play();
            // In launched mode this start is the activation's one start:
            // the sound is not started a second time when it ends.
            if (!m_bLoop && Wanted())
                m_bLaunched = true;
        }
    }
    if (m_pSound == nullptr)
        return;
    if (m_bLoop)
    {
        if (Halted() && m_pSound->IsPlaying())
            m_pSound->Stop();
        // A looping sound that is found silent while still wanted is started again, without regard
        // to m_bLaunched.
        if (Wanted() && !m_pSound->IsPlaying() && Allowed())
            m_pSound->Play();
    }
    else if (!m_bLaunched)
    {
        // One start per activation. With launch held at 1 the sound plays once and m_bLaunched
        // keeps it from starting over when it ends; a halt clears the flag, and the next
        // activation plays it again.
        if (Wanted() && !m_pSound->IsPlaying() && Allowed())
        {
            m_pSound->Play();
            m_bLaunched = true;
        }
    }
    else if (Halted())
    {
        if (m_pSound->IsPlaying())
            m_pSound->Stop();
        m_bLaunched = false;
    }
}

bool zeEffectSpatialAudio::ResolveValue(zeParam& param, int valueIndex, bool refresh)
{
    zeValue& value = param.GetValue(valueIndex);
    if (value.GetSubValueCount() == 0)
        return false;
    // Values of other parameter types and empty sound names are left to the base class.
    if (param.GetParamDefinition().GetType() != ZE_PARAM_SOUND ||
        value.GetSubValue(0).Text().Length() == 0)
        return zeZelvanObject::ResolveValue(param, valueIndex, refresh);
    UpdateSound(value.GetSubValue(0).Text());
    if (m_pSound == nullptr)
        return false;
    // The sound this value had: its datum's, or the one remembered for it
    // when a new text has replaced the datum.
    const size_t slot = static_cast<size_t>(valueIndex < 0 ? param.GetIndexValue() : valueIndex);
    // A negative valueIndex means the parameter's current value. The list grows as needed, with
    // null for values that have had no sound yet.
    if (m_ValueSounds.size() <= slot)
        m_ValueSounds.resize(slot + 1, nullptr);
    zeData& datum = value.GetSubValue(0);
    zeSound* old = DatumSound(datum);
    // The remembered sound still exists even if UpdateSound has just switched away from it,
    // because ReleaseIfUnused spares what m_ValueSounds lists.
    if (old == nullptr)
        old = m_ValueSounds[slot];
    if (old != nullptr)
        old->Stop();
    datum.SetSound(m_pSound);
    // Overwritten before the release below, as InValues would otherwise still find the old sound
    // in this slot and keep it.
    m_ValueSounds[slot] = m_pSound;
    // The old sound may be of another class. The cast gives null then, which ReleaseIfUnused
    // ignores.
    if (old != nullptr && old != m_pSound)
        ReleaseIfUnused(dynamic_cast<zeSpatialAudioAL*>(old));
    return true;
}

void zeEffectSpatialAudio::Update(zeEventList* events)
{
    // The base's Interaction runs Update too: the frame's events are taken
    // once, in the console's update stage.
    if (m_bInInteraction)
        return;
    UpdateParameters();
    zeZelvanObject::Update(events);
}

void zeEffectSpatialAudio::Draw(zeTempo* tempo, zeEffectState* state)
{
    PreDraw(tempo, state);
}

void zeEffectSpatialAudio::Interaction(zeIODeviceManager* devices)
{
    m_bInInteraction = true;
    zeEffect::Interaction(devices);
    m_bInInteraction = false;
    zeFrameWalkDeviceCodes(*this, devices, ZE_FRAME_VALUE_READ,
                           [](int action, int value)
                           {
                               // Values of actions 0 to 3 are pushed as text to the debug output,
                               // if there is one.
                               if (action >= 0 && action <= 3 && zeAbstract::ZEDebug2 != nullptr)
                                   zeAbstract::ZEDebug2->Push(IntToStr(value));
                           });
}

void zeEffectSpatialAudio::TurnOff()
{
    // The base goes first, since Playback asks Activated() through Halted and Wanted.
    zeEffect::TurnOff();
    // The console no longer updates an object that is off: its sound is
    // halted here.
    if (m_bBound)
        Playback();
}

// ---- Sounds held ---------------------------------------------------------------------

void zeEffectSpatialAudio::Hold(zeSpatialAudioAL* sound)
{
    // An object counts as one holder of a sound however many of its values use it, which matches
    // the single DropHolder in Release.
    if (sound == nullptr || std::find(m_Held.begin(), m_Held.end(), sound) != m_Held.end())
        return;
    m_Held.push_back(sound);
    sound->AddHolder();
}

bool zeEffectSpatialAudio::InValues(const zeSpatialAudioAL* sound) const
{
    return std::find(m_ValueSounds.begin(), m_ValueSounds.end(), sound) != m_ValueSounds.end();
}

void zeEffectSpatialAudio::ReleaseIfUnused(zeSpatialAudioAL* sound)
{
    // A sound has two possible uses in this object, as the current one and in a parameter value.
    // Either is enough to keep it.
    if (sound == nullptr || sound == m_pSound || InValues(sound))
        return;
    Release(sound);
}

void zeEffectSpatialAudio::Release(zeSpatialAudioAL* sound)
{
    auto it = std::find(m_Held.begin(), m_Held.end(), sound);
    // A sound this object does not hold is left alone, so its holder count drops once for each
    // Hold that raised it.
    if (it == m_Held.end())
        return;
    m_Held.erase(it);
    if (sound->DropHolder() > 0)
        return;
    zeSoundManager* sounds = SoundManager();
    // Taken off the manager's list before the delete, so that FindOwnSound in another object
    // cannot meet a dangling pointer.
    if (sounds != nullptr)
        sounds->RemoveSound(sound);
    delete sound;
}

// ---- Diagnostics ---------------------------------------------------------------------

int zeEffectSpatialAudio::al_check_error(const char* context)
{
    // alGetError returns the recorded error and clears it. The error may stem from a call earlier
    // than the one named in context if nothing read it in between.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return 0;
    const ALchar* text = alGetString(error);
    std::printf("OPENAL ERROR - %s  (%s)\n", text != nullptr ? text : "", context);
    return error;
}

void zeEffectSpatialAudio::al_clear_error()
{
    alGetError();
}

int zeEffectSpatialAudio::alutCheckError(char const* context)
{
    const ALenum error = alutGetError();
    if (error == ALUT_ERROR_NO_ERROR)
        return 0;
    std::printf("ALUT ERROR - %s  (%s)\n", alutGetErrorString(error), context);
    return error;
}

void zeEffectSpatialAudio::ShowBufferInfo(int buffer)
{
    const ALuint name = static_cast<ALuint>(buffer);
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    // Drops an error left by earlier calls, which would otherwise be reported against the first
    // query.
    al_clear_error();
    alGetBufferi(name, AL_SIZE, &size);
    al_check_error("failed call to alGetBufferi AL_SIZE");
    alGetBufferi(name, AL_BITS, &bits);
    al_check_error("failed call to alGetBufferi AL_BITS");
    alGetBufferi(name, AL_CHANNELS, &channels);
    al_check_error("failed call to alGetBufferi AL_CHANNELS");
    alGetBufferi(name, AL_FREQUENCY, &frequency);
    al_check_error("failed call to alGetBufferi AL_FREQUENCY");
    zeLogMessage(zeText0(kEffect) + "ShowBufferInfo > size: " + IntToStr(size) +
                 " bitcount:" + IntToStr(bits) + " channels:" + IntToStr(channels) +
                 " frequency:" + IntToStr(frequency));
}

void zeEffectSpatialAudio::MM_render_one_buffer()
{
    const int rate = 44100;
    const int channels = 2;
    // Counts single samples, not stereo pairs: 4 * 44100 * 2 = 352800, which is four seconds of
    // sound.
    const int count = 4 * rate * channels;
    al_clear_error();
    alGenBuffers(1, &m_iTestBuffer);
    al_check_error("failed call to alGenBuffers");
    float frequency = 100.0f;
    float step = 0.1f;
    std::printf("\nhere is freq %f\n", static_cast<double>(frequency));
    std::vector<short> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
    {
        // The amplitude stays just under 32767, the largest value a short can hold, so the cast
        // does not overflow.
        samples[static_cast<size_t>(i)] = static_cast<short>(
            32760.0 * std::sin(2.0 * 3.14159 * static_cast<double>(frequency) * i / rate));
        frequency += step;
        // The tone climbs by 0.1 per sample from 100 to 5000, which takes about 49000 samples, and
        // then turns round.
        if (frequency < 10.0f || frequency > 5000.0f)
            step = -step;
    }
    alBufferData(m_iTestBuffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(short)), rate);
    al_check_error("populating alBufferData");
    // The samples can go at once, because alBufferData has copied them into the buffer.
    samples.clear();
    alGenSources(1, &m_iTestSource);
    al_check_error("failed call to alGenSources");
    alSourcei(m_iTestSource, AL_BUFFER, static_cast<ALint>(m_iTestBuffer));
    alSourcePlay(m_iTestSource);
    ALint state = AL_PLAYING;
    // Asks for the state without pausing, so the caller is blocked until the source has played to
    // its end.
    do
    {
        alGetSourcei(m_iTestSource, AL_SOURCE_STATE, &state);
        al_check_error("alGetSourcei AL_SOURCE_STATE");
    } while (state == AL_PLAYING);
    std::printf("end of playing\n");
}
