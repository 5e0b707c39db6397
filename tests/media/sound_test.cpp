// Sounds played through their own media graph and the sound manager that
// loads them by name from the data folder; WAV fixtures made by
// gst-launch-1.0, output to a null audio sink.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include <filesystem>
#include <string>

#include "config/zeConfig.h"
#include "config/zeData.h"
#include "media/zeGsGraph.h"
#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "resources/zeResourceManager.h"

#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_media_fixtures.h"
#include "ze_test_util.h"

namespace
{

template <typename T>
T Property(void* element, const char* name)
{
    T value{};
    g_object_get(element, name, &value, nullptr);
    return value;
}

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeGsGraph::SetAudioSinkName("fakesink");
        m_Data = m_Root.str() + "/data";
        std::filesystem::create_directories(m_Data);
        ASSERT_TRUE(std::filesystem::exists(files.Tone()));
        std::filesystem::copy_file(files.Tone(), m_Data + "/bell.wav");
        ASSERT_TRUE(
            m_Manager.Init("/app", m_Data.c_str(), m_Project, 0, 64, 64, 64, 64, nullptr, nullptr));
        sounds = m_Manager.GetSoundMan();
        ASSERT_NE(sounds, nullptr);
        zetest::TakeLog();
    }
    void TearDown() override { m_Manager.Finish(); }

    zetest::MediaFixtures files;
    zetest::TempDir m_Root;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
    zeSoundManager* sounds = nullptr;
};

TEST_F(SoundTest, LoadsByNameOnceWhateverTheCase)
{
    EXPECT_TRUE(static_cast<zeAbstract*>(sounds)->Initialized());
    EXPECT_EQ(sounds->GetSound("", true), nullptr);
    EXPECT_TRUE(zetest::TakeLog().empty());

    zeSound* bell = sounds->GetSound("bell.wav", true);
    ASSERT_NE(bell, nullptr);
    EXPECT_STREQ(static_cast<const char*>(bell->GetName()), "bell.wav");
    EXPECT_EQ(std::filesystem::path(static_cast<const char*>(bell->GetFileName())),
              std::filesystem::path(m_Data + "/bell.wav"));
    // The decoded stream's format: the test tone is mono at 44.1 kHz.
    EXPECT_EQ(bell->GetAudioFormat().m_Channels, 1);
    EXPECT_EQ(bell->GetAudioFormat().m_SampleRate, 44100);
    EXPECT_EQ(sounds->GetSound("BELL.WAV", false), bell);
    EXPECT_EQ(sounds->GetSound("Bell.Wav", true), bell);
    EXPECT_EQ(sounds->GetSoundCount(), 1);
    EXPECT_EQ(sounds->GetSoundId("bell.WAV", false), 0);

    // A name the manager does not hold, without loading: nothing, quietly.
    zetest::TakeLog();
    EXPECT_EQ(sounds->GetSound("other.wav", false), nullptr);
    EXPECT_TRUE(zetest::TakeLog().empty());
    EXPECT_EQ(sounds->GetSoundCount(), 1);

    // A missing file still gives a (silent) sound, listed once.
    zeSound* missing = sounds->GetSound("missing.wav", true);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(static_cast<const char*>(missing->GetFileName()), "");
    EXPECT_EQ(sounds->GetSound("missing.wav", true), missing);
    EXPECT_EQ(sounds->GetSoundCount(), 2);

    // A name leaving the data folder is never opened.
    zeSound* outside = sounds->GetSound("../data/bell.wav", true);
    ASSERT_NE(outside, nullptr);
    EXPECT_STREQ(static_cast<const char*>(outside->GetFileName()), "");
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "not inside the data folder"));

    // Sounds a plug-in adds are listed as they come.
    zeSound own;
    EXPECT_EQ(sounds->AddSound(nullptr), -1);
    EXPECT_EQ(sounds->AddSound(&own), 4 - 1);
    EXPECT_EQ(sounds->AddSound(&own), 4);
    EXPECT_EQ(sounds->GetSound(4), &own);
    EXPECT_EQ(sounds->GetSound(5), nullptr);
    EXPECT_EQ(sounds->GetSound(-1), nullptr);
    // Taking a sound out drops each of its entries and nothing else.
    EXPECT_EQ(sounds->RemoveSound(&own), 2);
    EXPECT_EQ(sounds->RemoveSound(&own), 0);
    EXPECT_EQ(sounds->RemoveSound(nullptr), 0);
    EXPECT_EQ(sounds->GetSoundCount(), 3);
    EXPECT_EQ(sounds->GetSound(0), bell);
    sounds->Finish();
    EXPECT_EQ(sounds->GetSoundCount(), 0);
}

TEST_F(SoundTest, FileTypes)
{
    const struct
    {
        const char* name;
        int type;
    } types[] = {{"a.MP3", 1}, {"a.mpeg", 1}, {"a.mpg", 1}, {"a.wav", 2}, {"a.ogg", 3},
                 {"a.m4a", 4}, {"a.flac", 0}, {"", 0},      {"ab", 0}};
    for (const auto& t : types)
        EXPECT_EQ(sounds->GetTypeForFile(t.name), t.type) << t.name;
    zeSound sound;
    const struct
    {
        const char* path;
        bool supported;
    } files[] = {{"x/a.mp3", true}, {"a.ogg", true},  {"a.wav", true},
                 {"a.m4a", true},   {"a.MP3", false}, {"a.mpg", false}};
    for (const auto& f : files)
        EXPECT_EQ(sound.SupportedFile(f.path), f.supported) << f.path;
}

TEST_F(SoundTest, StatesAndSettingsReachTheGraph)
{
    zeSound* bell = sounds->GetSound("bell.wav", true);
    ASSERT_NE(bell, nullptr);
    zeGsGraph* graph = bell->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(bell->State(), ZE_STREAMSTATE_PAUSED);
    EXPECT_FALSE(bell->IsPlaying());

    bell->SetVolume(0.5f);
    bell->SetPitch(2.0f);
    bell->SetBalance(-0.5f);
    bell->SetEchoDelay(3.0f);
    EXPECT_FLOAT_EQ(bell->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(bell->GetPitch(), 2.0f);
    EXPECT_FLOAT_EQ(bell->GetBalance(), -0.5f);
    EXPECT_FLOAT_EQ(bell->GetEchoDelay(), 3.0f);
    EXPECT_DOUBLE_EQ(Property<gdouble>(graph->GetElement("volume"), "volume"), 0.5);
    void* speed = graph->GetElement("speed");
    if (speed != nullptr)
    {
        EXPECT_FLOAT_EQ(Property<gfloat>(speed, "speed"), 2.0f);
    }
    EXPECT_FLOAT_EQ(Property<gfloat>(graph->GetElement("audiopanorama"), "panorama"), -0.5f);

    bell->Play();
    EXPECT_TRUE(zetest::WaitFor([&] { return bell->State() == ZE_STREAMSTATE_PLAYING; }, 20000));
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_GT(bell->GetDuration(), 0);
    bell->Rewind();
    EXPECT_EQ(bell->State(), ZE_STREAMSTATE_STOPPED);
    EXPECT_FALSE(bell->IsPlaying());

    // Without its graph a sound keeps only its volume.
    bell->Finish();
    bell->SetPitch(4.0f);
    bell->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(bell->GetPitch(), 2.0f);
    EXPECT_FLOAT_EQ(bell->GetVolume(), 0.25f);
    EXPECT_EQ(bell->GetPosition(), 0);
    EXPECT_EQ(bell->State(), ZE_STREAMSTATE_UNKNOWN);
    EXPECT_FALSE(bell->IsEOS());
    EXPECT_FALSE(bell->LoadFromFile((m_Data + "/bell.wav").c_str()));

    // A sound whose graph was never initialised refuses to load.
    zeSound fresh;
    EXPECT_FALSE(fresh.LoadFromFile((m_Data + "/bell.wav").c_str()));
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(),
                               "zeSound::LoadFromFile >  Error: AudioGraph not initialized."));
    fresh.PlaySample(1);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "Not implemented in zeSound"));
}

// The same resource manager has no GL context: the video manager makes no
// buffer (they would build GL textures at once) and says so.
TEST_F(SoundTest, WithoutGLTheVideoManagerMakesNoBuffers)
{
    zetest::WriteFile(
        m_Data + "/video.cfg",
        zetest::ConfigFile("videomanager",
                           zetest::Param("circularbuffer", "TEXT",
                                         "<VAL>" + zetest::D("LIVEIN0") + zetest::D("ring") +
                                             zetest::D("JPG") + zetest::D("3", "NUM") + "</VAL>")));
    zeVideoManager* video = m_Manager.GetVideoMan();
    ASSERT_NE(video, nullptr);
    video->SetConfigName("video");
    EXPECT_TRUE(video->Init());
    EXPECT_EQ(video->GetCircularVideoBufferCount(), 0);
    EXPECT_EQ(video->GetCameraCount(), 0);
    EXPECT_TRUE(zetest::Logged(zetest::TakeLog(), "no circular or video buffers are made"));
}

} // namespace
