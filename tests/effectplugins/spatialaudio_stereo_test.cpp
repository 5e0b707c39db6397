// A stereo sound file placed by the spatialaudio effect, heard through
// OpenAL's wave-writer backend mixing to two channels: the file's balance
// follows where its source stands, as a mono file's does.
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

// The mixer writes 16-bit stereo at 44.1 kHz into a file of its own; chosen
// before OpenAL opens its first device.
zetest::TempDir s_Output;
const std::string s_Rendered = s_Output / "rendered.wav";
const bool s_Backend =
    zetest::UseWaveDevice(s_Rendered, "channels = stereo\nstereo-mode = speakers\n");

// The loudness (root mean square) of the left and the right channel of
// the rendered file's data chunk.
struct Balance
{
    double left = 0.0;
    double right = 0.0;
};

Balance Heard(const std::string& text)
{
    Balance b;
    const size_t at = text.find("data");
    if (at == std::string::npos || at + 8 > text.size())
        return b;
    uint32_t size = 0;
    std::memcpy(&size, text.data() + at + 4, 4);
    size = std::min<uint32_t>(size, static_cast<uint32_t>(text.size() - at - 8));
    std::vector<int16_t> s(size / 2);
    std::memcpy(s.data(), text.data() + at + 8, s.size() * 2);
    for (size_t i = 0; i + 1 < s.size(); i += 2)
    {
        b.left += static_cast<double>(s[i]) * s[i];
        b.right += static_cast<double>(s[i + 1]) * s[i + 1];
    }
    b.left = std::sqrt(b.left / (s.size() / 2 + 1));
    b.right = std::sqrt(b.right / (s.size() / 2 + 1));
    return b;
}

class SpatialAudioStereoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Backend);
        zetest::WriteTone(rig.Data() + "/stereo.wav", 440.0, 0.5, 0.8, 44100, 2);
    }

    // Plays the stereo file once from (x, 0, z), to its end, and closes
    // OpenAL: what the mixer wrote to each side.
    Balance Render(const std::string& label, const std::string& x, const std::string& z)
    {
        zeEffectSpatialAudio* e = rig.Make(label, {{"sound", "SOUND", Txt("stereo.wav")},
                                                   {"launch", "FUNCTION", Fun("1")},
                                                   {"translatex", "TRANSLATEX", Fun(x)},
                                                   {"translatey", "TRANSLATEY", Fun("0")},
                                                   {"translatez", "TRANSLATEZ", Fun(z)}});
        EXPECT_NE(e, nullptr);
        if (e == nullptr || e->GetSound() == nullptr)
            return Balance();
        m_Log = zetest::TakeLog();
        EXPECT_TRUE(zetest::PlayToEnd(e));
        rig.Remove(e);
        return Heard(zetest::ReadFile(s_Rendered));
    }

    SpatialAudioRig rig;
    std::vector<std::string> m_Log;
};

TEST_F(SpatialAudioStereoTest, TheBalanceOfAStereoFileFollowsItsSourceRoundTheListener)
{
    // Round the listener at three units: to its left, in front, to its
    // right (the listener looks along -z).
    const Balance left = Render("left", "-3", "0");
    EXPECT_TRUE(zetest::Logged(m_Log, "stereo.wav is stereo: "));
    const Balance front = Render("front", "0", "-3");
    const Balance right = Render("right", "3", "0");
    for (const Balance* b : {&left, &front, &right})
        ASSERT_GT(b->left + b->right, 100.0);
    EXPECT_GT(left.left, 2.0 * left.right);
    EXPECT_GT(right.right, 2.0 * right.left);
    EXPECT_NEAR(front.left / front.right, 1.0, 0.2);
}

} // namespace
