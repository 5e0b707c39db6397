// The spatialaudio effect heard through OpenAL's wave-writer backend: the
// tone of the sound file comes out of the mixer at its own frequency, with
// the gain that "volume" asks and the distance attenuation of its position.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ze_spatialaudio_rig.h"

namespace
{

using zetest::Fun;
using zetest::SpatialAudioRig;
using zetest::Txt;

const double kAmplitude = 0.8;
const double kFrequency = 440.0;

// The mixer writes 16-bit mono at 44.1 kHz into a file of its own; chosen
// before OpenAL opens its first device.
zetest::TempDir s_Output;
const std::string s_Rendered = s_Output / "rendered.wav";
const bool s_Backend = zetest::UseWaveDevice(s_Rendered, "channels = mono\n");

// The samples of the rendered file's data chunk.
std::vector<int16_t> Samples(const std::string& text)
{
    std::vector<int16_t> out;
    const size_t at = text.find("data");
    if (at == std::string::npos || at + 8 > text.size())
        return out;
    uint32_t size = 0;
    std::memcpy(&size, text.data() + at + 4, 4);
    size = std::min<uint32_t>(size, static_cast<uint32_t>(text.size() - at - 8));
    out.resize(size / 2);
    std::memcpy(out.data(), text.data() + at + 8, out.size() * 2);
    return out;
}

struct Heard
{
    double peak = 0.0;      // of full scale
    double frequency = 0.0; // from the rising zero crossings
};

Heard Listen(const std::vector<int16_t>& s)
{
    Heard h;
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); i++)
    {
        h.peak = std::max(h.peak, std::abs(static_cast<double>(s[i])) / 32767.0);
        if (std::abs(s[i]) > 200)
        {
            first = std::min(first, i);
            last = i;
        }
    }
    int rising = 0;
    size_t from = 0, to = 0;
    for (size_t i = first + 1; i <= last && i < s.size(); i++)
        if (s[i - 1] < 0 && s[i] >= 0)
        {
            if (rising == 0)
                from = i;
            to = i;
            rising++;
        }
    if (rising > 1)
        h.frequency = (rising - 1) * 44100.0 / static_cast<double>(to - from);
    return h;
}

class SpatialAudioWaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Backend);
        zetest::WriteTone(rig.Data() + "/tone.wav", kFrequency, 0.5, kAmplitude);
    }

    // Plays the tone once with the given parameters, to its end, and closes
    // OpenAL: what the mixer wrote.
    Heard Render(const std::string& label, const std::vector<zetest::SpatialParam>& extra)
    {
        std::vector<zetest::SpatialParam> params = {{"sound", "SOUND", Txt("tone.wav")},
                                                    {"launch", "FUNCTION", Fun("1")}};
        params.insert(params.end(), extra.begin(), extra.end());
        zeEffectSpatialAudio* e = rig.Make(label, params);
        EXPECT_NE(e, nullptr);
        if (e == nullptr || e->GetSound() == nullptr)
            return Heard();
        EXPECT_TRUE(zetest::PlayToEnd(e));
        rig.Remove(e);
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
        return Listen(Samples(zetest::ReadFile(s_Rendered)));
    }

    SpatialAudioRig rig;
};

TEST_F(SpatialAudioWaveTest, TheToneIsHeardWithTheGainAndDistanceTheParametersAsk)
{
    const struct
    {
        const char* name;
        std::vector<zetest::SpatialParam> params;
        double gain;
    } cases[] = {
        {"at the listener, full volume",
         {{"translatex", "TRANSLATEX", Fun("0")}, {"translatey", "TRANSLATEY", Fun("0")}},
         1.0},
        {"at the listener, half volume",
         {{"translatex", "TRANSLATEX", Fun("0")},
          {"translatey", "TRANSLATEY", Fun("0")},
          {"volume", "FUNCTION", Fun("0.5")}},
         0.5},
        // Inverse distance, clamped at the reference distance 1: 1 / 4.
        {"four units in front",
         {{"translatex", "TRANSLATEX", Fun("0")},
          {"translatey", "TRANSLATEY", Fun("0")},
          {"translatez", "TRANSLATEZ", Fun("-4")}},
         0.25},
        {"four units in front, half volume",
         {{"translatex", "TRANSLATEX", Fun("0")},
          {"translatey", "TRANSLATEY", Fun("0")},
          {"translatez", "TRANSLATEZ", Fun("-4")},
          {"volume", "FUNCTION", Fun("0.5")}},
         0.125},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Heard heard = Render("r" + std::to_string(n++), c.params);
        EXPECT_NEAR(heard.peak, kAmplitude * c.gain, 0.02 * kAmplitude * c.gain + 0.002);
        EXPECT_NEAR(heard.frequency, kFrequency, 2.0);
    }
}

} // namespace
