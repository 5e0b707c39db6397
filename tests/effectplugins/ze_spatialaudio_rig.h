// What the spatialaudio tests run on: tone files written here (16-bit mono
// PCM WAV), a resource manager with a data folder of the test's own and its
// sound manager, and an effect manager that makes objects of the real
// plug-in from the run tree. OpenAL runs on the backend that the test
// program chooses before its first OpenAL call (ALSOFT_DRIVERS).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeTimer.h"
#include "media/zeSound.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "resources/zeResourceManager.h"
#include "ze_log_util.h"
#include "ze_test_util.h"
#include "ze_wait.h"

#include "effects/spatialaudio/zeEffectSpatialAudio.h"
#include "effects/spatialaudio/zeSpatialAudioAL.h"

namespace zetest
{

// Chooses OpenAL Soft's wave device, writing 16-bit samples at 44.1 kHz
// into rendered, with the [general] settings given (e.g. "channels = mono\n");
// its configuration file is written beside rendered. Call before OpenAL
// opens its first device; false when the environment could not be set.
inline bool UseWaveDevice(const std::string& rendered, const std::string& general)
{
    const std::string conf =
        (std::filesystem::path(rendered).parent_path() / "alsoft.conf").string();
    WriteFile(conf, "[general]\nfrequency = 44100\n" + general +
                        "sample-type = int16\n[wave]\nfile = " + rendered + "\n");
    return setenv("ALSOFT_DRIVERS", "wave", 1) == 0 && setenv("ALSOFT_CONF", conf.c_str(), 1) == 0;
}

// A sine tone as a 16-bit PCM WAV file, mono or with the same tone in
// each of several channels.
inline void WriteTone(const std::string& path, double frequency, double seconds, double amplitude,
                      int rate = 44100, int channels = 1)
{
    const uint32_t count = static_cast<uint32_t>(seconds * rate);
    const uint32_t bytes = count * 2 * static_cast<uint32_t>(channels);
    std::string out;
    auto u32 = [&out](uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint32_t v)
    {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2 * static_cast<uint32_t>(channels));
    u16(2 * static_cast<uint32_t>(channels));
    u16(16);
    out += "data";
    u32(bytes);
    for (uint32_t i = 0; i < count; i++)
    {
        const double v = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate);
        for (int c = 0; c < channels; c++)
            u16(static_cast<uint32_t>(static_cast<int16_t>(std::lround(v))) & 0xFFFF);
    }
    WriteFile(path, out);
}

// Repeats test every few milliseconds until it holds or the time runs out.
inline bool Within(const std::function<bool()>& test, int milliseconds = 30000)
{
    return WaitUntil(test, std::chrono::milliseconds(milliseconds));
}

inline std::string Fun(const std::string& v)
{
    return "<VAL><D type=\"FUNCTION\">" + v + "</D></VAL>";
}

inline std::string Txt(const std::string& v)
{
    return "<VAL><D type=\"TXT\">" + v + "</D></VAL>";
}

// One parameter of an effect file: name, type and its values (whole <VAL>
// elements).
struct SpatialParam
{
    std::string name;
    std::string type;
    std::string values;
};

inline std::string SpatialConfig(const std::string& label, const std::vector<SpatialParam>& params)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                       "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
                       "<DEFINITION name=\"" +
                       label + "\" class=\"zeEffect\" />\n<UPDATE />\n<CONFIGPARAMS>\n";
    for (const SpatialParam& p : params)
        text += "<PARAM name=\"" + p.name + "\" type=\"" + p.type + "\">" + p.values + "</PARAM>\n";
    return text + "</CONFIGPARAMS>\n<PRECONFIGS />\n</ZECONFIG>\n";
}

class SpatialAudioRig
{
public:
    SpatialAudioRig()
    {
        m_Saved = zeDataManager::GetModulesDir();
        zeDataManager::GetModulesDir() = ZE_TEST_RUN_PLUGIN_DIR;
        std::filesystem::create_directories(Data());
        m_Resources.Init("/app", (Data() + "/").c_str(), m_Project, 0, 64, 64, 64, 64, nullptr,
                         nullptr);
        m_Effects.Init();
        m_Effects.SetResourceManager(&m_Resources);
        if (zeIsTimerStopped())
            zeStartTimer();
        TakeLog();
    }
    ~SpatialAudioRig()
    {
        while (m_Effects.Effects().Count() > 0)
            m_Effects.RemoveEffect(0, ZE_ZOB_EFFECT);
        m_Effects.Finish();
        m_Resources.Finish();
        zeDataManager::GetModulesDir() = m_Saved;
    }
    SpatialAudioRig(const SpatialAudioRig&) = delete;
    SpatialAudioRig& operator=(const SpatialAudioRig&) = delete;

    std::string Data() const { return m_Dir.str() + "/data"; }
    zeSoundManager* Sounds() { return m_Resources.GetSoundMan(); }

    // A new object, not initialised, configured by <config>.cfg of the data
    // folder (by default named after its label).
    zeEffect* New(const std::string& label, const std::string& config = "")
    {
        const std::string file = config.empty() ? label : config;
        return m_Effects.NewEffect("spatialaudio", file.c_str(), label.c_str(), "", ZE_ZOB_EFFECT,
                                   0, static_cast<int>(m_Effects.Effects().Count()), true);
    }

    // Writes <label>.cfg and creates and initialises a spatialaudio object;
    // null when Init fails.
    zeEffectSpatialAudio* Make(const std::string& label, const std::vector<SpatialParam>& params)
    {
        WriteFile(Data() + "/" + label + ".cfg", SpatialConfig(label, params));
        zeEffect* e = New(label);
        if (e == nullptr || !e->Init())
            return nullptr;
        return static_cast<zeEffectSpatialAudio*>(e);
    }

    // Finishes and deletes the object through its plug-in.
    void Remove(zeEffect* e)
    {
        for (int i = 0; i < static_cast<int>(m_Effects.Effects().Count()); i++)
            if (m_Effects.Effects().Get(i) == e)
            {
                e->Finish();
                m_Effects.RemoveEffect(i, ZE_ZOB_EFFECT);
                return;
            }
    }

    // One frame as the console runs it.
    static void Frame(zeEffect* e)
    {
        e->Interaction(nullptr);
        e->Update(nullptr);
    }

private:
    TempDir m_Dir;
    zeText0 m_Saved;
    zeConfig m_Project;
    zeResourceManager m_Resources;
    zeEffectManager m_Effects;
};

inline ALint SourceState(ALuint source)
{
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Runs frames of e, whose sound must be playing, until its sound has played
// to its end; false when it did not end in time.
inline bool PlayToEnd(zeEffectSpatialAudio* e)
{
    const ALuint source = e->GetSound()->GetSource();
    if (SourceState(source) != AL_PLAYING)
        return false;
    return Within(
        [&]
        {
            SpatialAudioRig::Frame(e);
            return SourceState(source) != AL_PLAYING;
        });
}

} // namespace zetest
