// The spatialaudio effect loaded as the real plug-in, on OpenAL's null
// backend: its declaration and binding, the sound it builds from a WAV file
// of the data folder and the source's state, position, gain and pitch read
// back from OpenAL, the launch and loop logic, ALUT and sounds shared by two
// objects, sounds of another kind, names outside the data folder, replaced
// sounds, and one update a frame.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <thread>

#include "config/zeParam.h"
#include "config/zeValue.h"
#include "objects/zeIODeviceManager.h"

#include "ze_config_util.h"
#include "ze_spatialaudio_rig.h"

namespace
{

using zetest::Fun;
using zetest::SourceState;
using zetest::SpatialAudioRig;
using zetest::SpatialParam;
using zetest::Txt;
using zetest::Within;

// The null backend mixes in real time without a sound card; chosen before
// OpenAL opens its first device.
const bool s_Backend = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

using zetest::ParamNames;

class SpatialAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Backend);
        zetest::WriteTone(rig.Data() + "/long.wav", 440.0, 20.0, 0.5);
        zetest::WriteTone(rig.Data() + "/short.wav", 440.0, 0.05, 0.5);
        // Long enough to be still playing when the frame that started it
        // has been checked on a loaded machine, short enough to end soon.
        zetest::WriteTone(rig.Data() + "/once.wav", 440.0, 1.0, 0.5);
    }

    zeParam& Param(zeEffect* e, const char* name) { return e->GetConfig().GetParam(name); }
    // Makes value i of the parameter current.
    void Pick(zeEffect* e, const char* name, int i)
    {
        Param(e, name).SetIndexValue(i);
        ASSERT_EQ(Param(e, name).GetIndexValue(), i) << name;
    }

    SpatialAudioRig rig;
};

TEST_F(SpatialAudioTest, DeclaresItsTwentyEightParametersAndBindsAllWithoutAnError)
{
    zeEffectSpatialAudio* e = rig.Make("plain", {});
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetName(), "spatialaudio");
    const std::vector<std::string> log = zetest::TakeLog();
    // The one error of its own: "default" names no sound file. (Without a GL
    // context the base effect's texture "default" is refused too.)
    EXPECT_EQ(zetest::CountLogged(log, "Error!") -
                  zetest::CountLogged(log, "zeTextureManager::AddTexture > value: default"),
              1);
    EXPECT_TRUE(zetest::Logged(log, "zeSpatialAudioAL::BuildFromFile > sound file refused: "));
    EXPECT_EQ(zetest::CountLogged(log, "Warning!"), 0);
    EXPECT_EQ(zetest::CountLogged(log, "not found."), 0);
    EXPECT_TRUE(zetest::Logged(log, "zeEffectSpatialAudio::Init > ALUT Initialized!"));

    // The file the declaration writes.
    zeEffect* fresh = rig.New("fresh");
    ASSERT_NE(fresh, nullptr);
    fresh->GetDefinition(nullptr);
    fresh->GetDefinition(nullptr);
    const std::string path = rig.Data() + "/fresh.cfg";
    ASSERT_EQ(fresh->GetConfig().CreateDefault(path.c_str()), 1);
    const std::vector<std::string> expected = {
        "inlet",      "outlet",       "script",     "alpha",        "color",      "syncro",
        "phase",      "guides",       "sound",      "seekposition", "mode",       "loop",
        "launch",     "speedofsound", "pitch",      "volume",       "balance",    "texture",
        "blending",   "translatex",   "translatey", "translatez",   "directionx", "directiony",
        "directionz", "speedx",       "speedy",     "speedz"};
    EXPECT_EQ(ParamNames(zetest::ReadFile(path)), expected);
    // Reference numbers lead to their parameters.
    zeConfig& config = e->GetConfig();
    EXPECT_EQ(&config[zeParamReference(SA_SOUND)], &config.GetParam("sound"));
    EXPECT_EQ(&config[zeParamReference(SA_DIRECTIONX)], &config.GetParam("directionx"));
    EXPECT_EQ(&config[zeParamReference(SA_SPEEDZ)], &config.GetParam("speedz"));
    EXPECT_EQ(&config[zeParamReference(SA_OUTLET)], &config.GetParam("outlet"));
    // "default" names no file: a silent sound without a source.
    ASSERT_NE(e->GetSound(), nullptr);
    EXPECT_FALSE(e->GetSound()->Built());
    EXPECT_FALSE(e->GetSound()->IsPlaying());
    e->Draw(nullptr, nullptr);
}

TEST_F(SpatialAudioTest, TheSourceFollowsTheParametersAndReportsItsStates)
{
    zeEffectSpatialAudio* e = rig.Make("placed", {{"sound", "SOUND", Txt("long.wav")},
                                                  {"translatex", "TRANSLATEX", Fun("1.5")},
                                                  {"translatey", "TRANSLATEY", Fun("-2")},
                                                  {"translatez", "TRANSLATEZ", Fun("3")},
                                                  {"directionx", "FUNCTION", Fun("0")},
                                                  {"directiony", "FUNCTION", Fun("1")},
                                                  {"directionz", "FUNCTION", Fun("0")},
                                                  {"speedx", "FUNCTION", Fun("4")},
                                                  {"speedy", "FUNCTION", Fun("5")},
                                                  {"speedz", "FUNCTION", Fun("6")},
                                                  {"volume", "FUNCTION", Fun("0.25")},
                                                  {"pitch", "FUNCTION", Fun("1.5")},
                                                  {"loop", "FUNCTION", Fun("1") + Fun("0")}});
    ASSERT_NE(e, nullptr);
    zeSpatialAudioAL* sound = e->GetSound();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Built());
    EXPECT_EQ(rig.Sounds()->GetSound("LONG.WAV", false), sound);
    EXPECT_EQ(sound->GetAudioFormat().m_Channels, 1);
    EXPECT_EQ(sound->GetAudioFormat().m_BitCount, 16);
    EXPECT_EQ(sound->GetAudioFormat().m_SampleRate, 44100);
    EXPECT_EQ(sound->GetAudioFormat().m_BufferSize, 20 * 44100 * 2);
    const ALuint source = sound->GetSource();

    ALfloat v[3];
    alGetSourcefv(source, AL_POSITION, v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{1.5f, -2.0f, 3.0f}));
    alGetSourcefv(source, AL_DIRECTION, v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    alGetSourcefv(source, AL_VELOCITY, v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{4.0f, 5.0f, 6.0f}));
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->GetPitch(), 1.5f);
    ALint looping = 0;
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    ALfloat listener[6];
    alGetListenerfv(AL_POSITION, listener);
    EXPECT_EQ(std::vector<float>(listener, listener + 3), (std::vector<float>{0, 0, 0}));
    alGetListenerfv(AL_ORIENTATION, listener);
    EXPECT_EQ(std::vector<float>(listener, listener + 6), (std::vector<float>{0, 0, -1, 0, 1, 0}));

    // States as OpenAL holds them, and as the sound reports them.
    EXPECT_EQ(SourceState(source), AL_INITIAL);
    EXPECT_EQ(sound->State(), ZE_STREAMSTATE_READY);
    sound->Play();
    EXPECT_EQ(SourceState(source), AL_PLAYING);
    EXPECT_EQ(sound->State(), ZE_STREAMSTATE_PLAYING);
    sound->Pause();
    EXPECT_EQ(SourceState(source), AL_PAUSED);
    EXPECT_EQ(sound->State(), ZE_STREAMSTATE_PAUSED);
    sound->Rewind();
    EXPECT_EQ(sound->State(), ZE_STREAMSTATE_READY);
    // PlaySample: 0 never starts; an offset starts a source that is not
    // playing there.
    sound->PlaySample(0);
    EXPECT_FALSE(sound->IsPlaying());
    sound->PlaySample(4000);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
    EXPECT_EQ(SourceState(source), AL_STOPPED);
    EXPECT_EQ(sound->State(), ZE_STREAMSTATE_STOPPED);

    // Balance places the source on the x axis; the next frame's position
    // replaces it.
    sound->SetBalance(-1.0f);
    alGetSourcefv(source, AL_POSITION, v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{-10.0f, 0.0f, 0.0f}));
    sound->Repeat(2);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
    SpatialAudioRig::Frame(e);
    alGetSourcefv(source, AL_POSITION, v);
    EXPECT_EQ(v[0], 1.5f);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);

    // "loop" 0: OpenAL's looping goes off with the next frame.
    Pick(e, "loop", 1);
    SpatialAudioRig::Frame(e);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_FLOAT_EQ(sound->GetActualSampleVolume(), 0.0f);
}

struct Step
{
    const char* what;
    int launch;     // value index of "launch": 0 is 0, 1 is 1, 2 is 2
    int active;     // 1 on; 0 turned off (the console no longer updates it);
                    // 2 the effect state switched off, the object still on
    bool timer;     // the process-wide timer plays (else stopped)
    bool playing;   // expected after the frame
    int waitMs = 0; // time let pass before the frame
};

struct PlaybackCase
{
    const char* name;
    const char* sound;
    bool loop;
    std::vector<Step> steps;
};

TEST_F(SpatialAudioTest, LaunchLoopActivationAndTimersDecidePlayback)
{
    const std::vector<PlaybackCase> cases = {
        {"launch 0 plays nothing",
         "long.wav",
         false,
         {{"start", 0, 1, true, false}, {"again", 0, 1, true, false}}},
        {"a launch change plays even while switched off",
         "long.wav",
         false,
         {{"off", 0, 2, true, false}, {"launch 1", 1, 2, true, true}}},
        {"no launch while the timer is stopped",
         "long.wav",
         false,
         {{"launch 1", 1, 1, false, false}, {"timer on", 1, 1, true, true}}},
        {"loop mode: off stops, on starts again",
         "long.wav",
         true,
         {{"launch", 1, 1, true, true},
          {"off", 1, 0, true, false},
          {"on", 1, 1, true, true},
          {"effect state off", 1, 2, true, false},
          {"on again", 1, 1, true, true},
          {"timer stopped", 1, 1, false, false}}},
        {"loop mode keeps a short sound going",
         "short.wav",
         true,
         {{"launch", 1, 1, true, true}, {"later", 1, 1, true, true, 300}}},
        {"launched mode plays once, a stopped timer re-arms it",
         "once.wav",
         false,
         {{"launch", 1, 1, true, true},
          {"ended", 1, 1, true, false},
          {"timer stopped", 1, 1, false, false},
          {"timer on", 1, 1, true, true},
          {"ended again", 1, 1, true, false},
          {"turned off and on", 1, 0, true, false},
          {"on", 1, 1, true, true}}},
    };
    int n = 0;
    for (const PlaybackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeStartTimer();
        zeEffectSpatialAudio* e = rig.Make(
            "case" + std::to_string(n++), {{"sound", "SOUND", Txt(c.sound)},
                                           {"loop", "FUNCTION", Fun(c.loop ? "1" : "0")},
                                           {"launch", "FUNCTION", Fun("0") + Fun("1") + Fun("2")}});
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->GetSound(), nullptr);
        const ALuint source = e->GetSound()->GetSource();
        // The loop flag reaches the playback logic one frame after the
        // parameter.
        e->TurnOn();
        SpatialAudioRig::Frame(e);
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(s.what);
            if (s.timer && !zeIsTimerPlaying())
                zeStartTimer();
            if (!s.timer && !zeIsTimerStopped())
                zeStopTimer();
            if (s.active == 0)
                e->TurnOff();
            else
                e->TurnOn();
            if (s.active == 2)
                e->SwitchOn();
            Pick(e, "launch", s.launch);
            std::this_thread::sleep_for(std::chrono::milliseconds(s.waitMs));
            auto frame = [&]
            {
                if (s.active != 0)
                    SpatialAudioRig::Frame(e);
            };
            frame();
            if (s.playing)
            {
                EXPECT_EQ(SourceState(source), AL_PLAYING);
                continue;
            }
            // A sound that ends by itself is waited for; one that was never
            // started or was stopped is at rest already.
            EXPECT_TRUE(Within(
                [&]
                {
                    frame();
                    return SourceState(source) != AL_PLAYING;
                }));
            if (std::string(s.what).rfind("ended", 0) == 0)
            {
                // It does not start again by itself.
                frame();
                EXPECT_NE(SourceState(source), AL_PLAYING);
                EXPECT_TRUE(e->GetLaunched());
            }
        }
        rig.Remove(e);
    }
    zeStartTimer();
}

TEST_F(SpatialAudioTest, TwoObjectsShareOneAlutAndOneSoundUntilTheLastFinishes)
{
    zeEffectSpatialAudio* a = rig.Make("a", {{"sound", "SOUND", Txt("long.wav")}});
    zeEffectSpatialAudio* b = rig.Make("b", {{"sound", "SOUND", Txt("Long.WAV")}});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zetest::CountLogged(zetest::TakeLog(), "ALUT Initialized!"), 2);
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    // The second finds the first's sound by name, case ignored.
    zeSpatialAudioAL* sound = a->GetSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(b->GetSound(), sound);
    EXPECT_EQ(sound->Holders(), 2);
    EXPECT_EQ(rig.Sounds()->GetSoundCount(), 1);
    const ALuint source = sound->GetSource();

    // The first to finish leaves OpenAL and the sound to the other.
    rig.Remove(a);
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_EQ(sound->Holders(), 1);
    EXPECT_TRUE(alIsSource(source));
    sound->Play();
    EXPECT_EQ(SourceState(source), AL_PLAYING);
    EXPECT_EQ(rig.Sounds()->GetSound("long.wav", false), sound);

    // The last deletes the sound, takes it out of the manager and closes
    // OpenAL.
    rig.Remove(b);
    EXPECT_EQ(rig.Sounds()->GetSoundCount(), 0);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // A later object opens it again.
    zeEffectSpatialAudio* c = rig.Make("c", {{"sound", "SOUND", Txt("long.wav")}});
    ASSERT_NE(c, nullptr);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    ASSERT_NE(c->GetSound(), nullptr);
    EXPECT_TRUE(c->GetSound()->Built());
}

TEST_F(SpatialAudioTest, ASoundOfAnotherKindUnderTheNameIsNotUsed)
{
    zeSound foreign;
    foreign.SetName("long.wav");
    rig.Sounds()->AddSound(&foreign);
    zeEffectSpatialAudio* e = rig.Make("own", {{"sound", "SOUND", Txt("long.wav")}});
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetSound(), nullptr);
    EXPECT_NE(static_cast<zeSound*>(e->GetSound()), &foreign);
    EXPECT_TRUE(e->GetSound()->Built());
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "long.wav is not a positional sound"));
    // A second object finds the positional one, not the foreign one.
    zeEffectSpatialAudio* f = rig.Make("other", {{"sound", "SOUND", Txt("LONG.wav")}});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetSound(), e->GetSound());
    rig.Remove(f);
    rig.Remove(e);
    EXPECT_EQ(rig.Sounds()->GetSoundCount(), 1);
    EXPECT_EQ(rig.Sounds()->GetSound(0), &foreign);
    rig.Sounds()->RemoveSound(&foreign);
}

TEST_F(SpatialAudioTest, NamesOutsideTheDataFolderAreNeverOpened)
{
    zetest::WriteTone(rig.Data() + "/../outside.wav", 440.0, 0.1, 0.5);
    for (const std::string& name :
         {std::string("../outside.wav"), rig.Data() + "/long.wav", std::string("..\\outside.wav")})
    {
        SCOPED_TRACE(name);
        zeEffectSpatialAudio* e = rig.Make("far", {{"sound", "SOUND", Txt(name)}});
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->GetSound(), nullptr);
        EXPECT_FALSE(e->GetSound()->Built());
        EXPECT_FALSE(zetest::Logged(zetest::TakeLog(), "Loaded Buffer from file"));
        EXPECT_EQ(rig.Sounds()->GetSoundCount(), 0);
        rig.Remove(e);
    }
    // A subfolder of the data folder is fine, written either way.
    std::filesystem::create_directories(rig.Data() + "/sub");
    zetest::WriteTone(rig.Data() + "/sub/t.wav", 440.0, 0.1, 0.5);
    zeEffectSpatialAudio* e = rig.Make("near", {{"sound", "SOUND", Txt("sub\\t.wav")}});
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->GetSound()->Built());
}

// A sound file that makes no sound is refused with its name and the reason
// in words; an OpenAL error left over by earlier calls is blamed on nobody.
TEST_F(SpatialAudioTest, ARefusedSoundSaysWhichFileAndWhy)
{
    const std::string tone = zetest::ReadFile(rig.Data() + "/short.wav");
    zetest::WriteFile(rig.Data() + "/notes.wav", "these are words, not a sound\n");
    zetest::WriteFile(rig.Data() + "/empty.wav", "");
    zetest::WriteFile(rig.Data() + "/cut.wav", tone.substr(0, 20));
    zetest::WriteFile(rig.Data() + "/words.au", "these are words, not a sound\n");
    struct Case
    {
        const char* file;
        const char* reason; // null: the sound is built
    };
    const Case cases[] = {
        {"missing.wav", "no such file"},
        {"notes.wav", "Unsupported file type"},
        {"empty.wav", "The sound data was corrupt or truncated"},
        {"cut.wav", "The sound data was corrupt or truncated"},
        {"words.au", "Unsupported file type"},
        {"short.wav", nullptr},
    };
    // An object that keeps OpenAL open meanwhile.
    zeEffectSpatialAudio* holder = rig.Make("holder", {{"sound", "SOUND", Txt("long.wav")}});
    ASSERT_NE(holder, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Something earlier left an OpenAL error behind.
        alSourcei(0xDEAD, AL_LOOPING, AL_TRUE);
        testing::internal::CaptureStdout();
        zeEffectSpatialAudio* e =
            rig.Make(std::string("case_") + c.file, {{"sound", "SOUND", Txt(c.file)}});
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->GetSound(), nullptr);
        const std::vector<std::string> log = zetest::TakeLog();
        EXPECT_EQ(out.find("OPENAL ERROR"), std::string::npos) << out;
        EXPECT_EQ(e->GetSound()->Built(), c.reason == nullptr);
        if (c.reason != nullptr)
        {
            EXPECT_TRUE(zetest::Logged(log, "Error! zeSpatialAudioAL::BuildFromFile > sound file "
                                            "refused: " +
                                                rig.Data() + "/" + c.file + ": " + c.reason));
        }
        else
        {
            EXPECT_FALSE(zetest::Logged(log, "refused"));
        }
        rig.Remove(e);
    }
    rig.Remove(holder);
}

TEST_F(SpatialAudioTest, ReplacedSoundsAreReleased)
{
    zeEffectSpatialAudio* e =
        rig.Make("swap", {{"sound", "SOUND", Txt("long.wav") + Txt("missing.wav")}});
    ASSERT_NE(e, nullptr);
    zeSpatialAudioAL* first = e->GetSound();
    ASSERT_NE(first, nullptr);
    // Every value's sound is prepared; the missing file's is not listed.
    EXPECT_EQ(rig.Sounds()->GetSoundCount(), 1);
    zetest::TakeLog();
    Pick(e, "sound", 1);
    SpatialAudioRig::Frame(e);
    zeSpatialAudioAL* missing = e->GetSound();
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing, first);
    EXPECT_FALSE(missing->Built());
    // Switching values keeps the prepared sounds.
    Pick(e, "sound", 0);
    SpatialAudioRig::Frame(e);
    EXPECT_EQ(e->GetSound(), first);

    // A name set from outside replaces the value's sound, which goes.
    zetest::WriteTone(rig.Data() + "/other.wav", 660.0, 1.0, 0.5);
    zeParam& param = e->GetConfig().GetParam("sound");
    param.GetValue(0).GetSubValue(0).SetText("other.wav");
    const ALuint oldBuffer = first->GetBuffer();
    ASSERT_TRUE(e->RefreshValue(param, 0));
    zeSpatialAudioAL* other = e->GetSound();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_TRUE(other->Built());
    EXPECT_FALSE(alIsBuffer(oldBuffer));
    EXPECT_EQ(rig.Sounds()->GetSound("long.wav", false), nullptr);
    EXPECT_EQ(rig.Sounds()->GetSound("other.wav", false), other);

    // The failed sound of a value that is replaced goes too.
    const ALuint missingBuffer = missing->GetBuffer();
    EXPECT_TRUE(alIsBuffer(missingBuffer));
    param.GetValue(1).GetSubValue(0).SetText("long.wav");
    ASSERT_TRUE(e->RefreshValue(param, 1));
    EXPECT_FALSE(alIsBuffer(missingBuffer));
    EXPECT_EQ(rig.Sounds()->GetSoundCount(), 2);
}

TEST_F(SpatialAudioTest, TheSampleProjectCirclesTheListener)
{
    std::filesystem::copy(ZE_TEST_SOURCE_DIR "/data/samples/spatialaudio", rig.Data(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    zeEffect* e = rig.New("orbit", "effects/spatialaudio");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->Init());
    e->TurnOn();
    SpatialAudioRig::Frame(e);
    zeSpatialAudioAL* sound = static_cast<zeEffectSpatialAudio*>(e)->GetSound();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Built());
    EXPECT_EQ(SourceState(sound->GetSource()), AL_PLAYING);
    // The rig has no GL context: the base effect's texture is refused, and
    // that refusal is the only error.
    const std::vector<std::string> log = zetest::TakeLog();
    EXPECT_EQ(zetest::CountLogged(log, "Error!"),
              zetest::CountLogged(log, "zeTextureManager::AddTexture > value: default"));
    // Three units from the listener wherever it is on its way round.
    ALfloat first[3];
    alGetSourcefv(sound->GetSource(), AL_POSITION, first);
    EXPECT_NEAR(std::hypot(first[0], first[1], first[2]), 3.0, 1e-4);
    ALfloat now[3] = {first[0], first[1], first[2]};
    EXPECT_TRUE(Within(
        [&]
        {
            SpatialAudioRig::Frame(e);
            alGetSourcefv(sound->GetSource(), AL_POSITION, now);
            return std::abs(now[0] - first[0]) > 0.01f;
        }));
    EXPECT_NEAR(std::hypot(now[0], now[1], now[2]), 3.0, 1e-4);
    EXPECT_EQ(SourceState(sound->GetSource()), AL_PLAYING);
}

TEST_F(SpatialAudioTest, OneUpdateAFrame)
{
    zeEffectSpatialAudio* e = rig.Make("frame", {{"sound", "SOUND", Txt("long.wav")},
                                                 {"volume", "FUNCTION", Fun("1") + Fun("0.5")}});
    ASSERT_NE(e, nullptr);
    zeIODeviceManager devices;
    ASSERT_TRUE(devices.Init());
    Pick(e, "volume", 1);
    // Interaction leaves the frame's update to the console's update stage.
    e->Interaction(&devices);
    EXPECT_FLOAT_EQ(e->GetSound()->GetVolume(), 1.0f);
    e->Update(devices.GetEvents());
    EXPECT_FLOAT_EQ(e->GetSound()->GetVolume(), 0.5f);
}

} // namespace
