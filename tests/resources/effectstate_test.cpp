// The effect state: its defaults, the tint through HSV, its JSON-like and XML
// texts and how much of the XML text Set carries back.
#include <gtest/gtest.h>

#include <string>

#include "foundation/zeAbstract.h"
#include "foundation/zeTimer.h"
#include "resources/zeEffectState.h"

namespace
{

std::string S(zeText0& t)
{
    return std::string(static_cast<char*>(t));
}

// The master timer stays stopped in these tests, so every tempo reads 0 ms
// and its angle is 0: the texts are fully determined.
class EffectStateTest : public ::testing::Test
{
protected:
    void SetUp() override { zeStopTimer(); }
};

TEST_F(EffectStateTest, NewStateHasItsDefaults)
{
    zeEffectState s;
    EXPECT_FALSE(s.Activated());
    EXPECT_FALSE(s.Selected());
    EXPECT_EQ(s.on, -1);
    EXPECT_EQ(s.synchronized, 1);
    EXPECT_EQ(s.enabled, 1);
    for (float v : {s.magnitude, s.amplitude, s.alpha, s.tint, s.tintr, s.tintg, s.tintb})
        EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FLOAT_EQ(s.tintc, 0.0f);
    EXPECT_FLOAT_EQ(s.tints, 0.0f);
    EXPECT_EQ(s.fulldebug, -1);
    EXPECT_EQ(s.stereo, -1);
    EXPECT_EQ(s.stereoside, 0);
    EXPECT_TRUE(s.tempo.Started());
    EXPECT_DOUBLE_EQ(s.tempo.m_Delta, 1.0);
    EXPECT_DOUBLE_EQ(s.tempo.m_Factor, 1.0);
    EXPECT_DOUBLE_EQ(s.tempo.m_Syncro, 1.0);

    // Init keeps the two object flags and resets the rest.
    s.Activate();
    s.alpha = 0.2f;
    s.Init(ZE_ON);
    EXPECT_TRUE(s.Activated());
    EXPECT_FLOAT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.fulldebug, 1);
}

TEST_F(EffectStateTest, TintFromHueSaturationValue)
{
    struct Case
    {
        float c, s, v;
        float r, g, b;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f},  // cyan
        {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},  // a hue of 360 is 0: red
        {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},  // red
        {0.3f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // no saturation: white for any hue
        {0.7f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // no value: black
        {2.0f, 3.0f, 1.5f, 1.0f, 0.0f, 0.0f},  // clamped to 360, 255, 255
        {-0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, // a negative hue is 0
    };
    for (const Case& k : cases)
    {
        zeEffectState s;
        s.SetColorCSV(k.c, k.s, k.v);
        EXPECT_NEAR(s.tintr, k.r, 1e-6) << k.c << " " << k.s << " " << k.v;
        EXPECT_NEAR(s.tintg, k.g, 1e-6) << k.c << " " << k.s << " " << k.v;
        EXPECT_NEAR(s.tintb, k.b, 1e-6) << k.c << " " << k.s << " " << k.v;
        EXPECT_FLOAT_EQ(s.tintc, k.c);
    }

    // RGB alone leaves hue, saturation and value; the next CSV2RGB overwrites it.
    zeEffectState s;
    s.SetColorCSV(0.5f, 1.0f, 1.0f);
    s.SetColorRGB(0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(s.tintc, 0.5f);
    EXPECT_FLOAT_EQ(s.tint, 1.0f);
    s.CSV2RGB();
    EXPECT_FLOAT_EQ(s.tintr, 0.0f);
    EXPECT_FLOAT_EQ(s.tintg, 1.0f);
}

TEST_F(EffectStateTest, JsonAndXmlTexts)
{
    zeEffectState s;
    s.Activate();
    s.alpha = 0.5f;
    s.stereoside = 2;
    s.mousex = 0.25f;
    s.tempo.m_Delta = 1.5;
    EXPECT_EQ(S(s.ToJSON()),
              "{'activated': '1','selected': '-1','tempo': {'tempo': '0.000000',"
              "'syncro': '1.000000','delta': '1.500000','duration': '0','state': 'playing',"
              "'started': '1','factor': '1.000000','globaltimer_state': 'stopped',"
              "'globaltimer_duration': '0'},'on': '-1','synchronized': '1','enabled': '1',"
              "'magnitude': '1.000000','amplitude': '1.000000','alpha': '0.500000',"
              "'tint': '1.000000','tintr': '1.000000','tintg': '1.000000','tintb': '1.000000',"
              "'tintc': '0.000000','tints': '0.000000','stereo': '-1','stereoside': '2',"
              "'fulldebug': '-1','mousex': '0.250000','mousey': '0.000000',"
              "'mousefactor': '0.000000'}");
    EXPECT_EQ(S(s.ToXML()),
              "<zeEffectState Activated='1' Selected='-1' on='-1' synchronized='1' "
              "enabled='1' magnitude='1.000000' amplitude='1.000000' alpha='0.500000' "
              "tint='1.000000' tintr='1.000000' tintg='1.000000' tintb='1.000000' "
              "tintc='0.000000' tints='0.000000' stereo='-1' stereoside='2' fulldebug='-1' > "
              "<zeTempo tempo='0.000000' syncro='1.000000' delta='1.500000' duration='0' "
              "state='playing' started='1' factor='1.000000' globaltimer_state='stopped' "
              "globaltimer_duration='0' ></zeTempo></zeEffectState>");

    // A copy does not take the source's texts.
    zeEffectState copy(s);
    zeEffectState assigned;
    assigned = s;
    EXPECT_TRUE(copy.Activated());
    EXPECT_FLOAT_EQ(assigned.alpha, 0.5f);
}

TEST_F(EffectStateTest, SetCarriesBackWhatItReads)
{
    zeEffectState src;
    src.Activate();
    src.Select();
    src.on = 1;
    src.synchronized = -1;
    src.enabled = -1;
    src.magnitude = 3.0f;
    src.amplitude = 4.0f;
    src.stereo = 1;
    src.alpha = 0.25f;
    src.SetColorCSV(0.5f, 0.5f, 0.75f);
    src.tempo.m_Syncro = 2.0;
    src.tempo.m_Delta = 0.5;
    src.tempo.m_Factor = 3.0;
    const zeText0 xml = src.ToXML();

    zeEffectState dst;
    dst.tempo.Stop();
    ASSERT_EQ(dst.Set(xml), 0);
    EXPECT_TRUE(dst.Activated());
    EXPECT_TRUE(dst.Selected());
    EXPECT_EQ(dst.on, 1);
    EXPECT_EQ(dst.synchronized, -1);
    EXPECT_FLOAT_EQ(dst.alpha, 0.25f);
    EXPECT_FLOAT_EQ(dst.tintc, 0.5f);
    EXPECT_FLOAT_EQ(dst.tints, 0.5f);
    EXPECT_FLOAT_EQ(dst.tint, 0.75f);
    EXPECT_NEAR(dst.tintr, src.tintr, 1e-6);
    EXPECT_NEAR(dst.tintg, src.tintg, 1e-6);
    EXPECT_NEAR(dst.tintb, src.tintb, 1e-6);
    EXPECT_DOUBLE_EQ(dst.tempo.m_Syncro, 2.0);
    EXPECT_DOUBLE_EQ(dst.tempo.m_Delta, 0.5);
    EXPECT_DOUBLE_EQ(dst.tempo.m_Factor, 3.0);
    EXPECT_TRUE(dst.tempo.Started()); // the source's timer was started
    // Not read back.
    EXPECT_EQ(dst.enabled, 1);
    EXPECT_FLOAT_EQ(dst.magnitude, 1.0f);
    EXPECT_FLOAT_EQ(dst.amplitude, 1.0f);
    EXPECT_EQ(dst.stereo, -1);

    // Without a zeTempo element the tempo stays; started 0 never stops it.
    zeEffectState noTempo;
    noTempo.tempo.m_Delta = 0.7;
    ASSERT_EQ(noTempo.Set("<zeEffectState Activated='1' alpha='0.1' />"), 0);
    EXPECT_FLOAT_EQ(noTempo.alpha, 0.1f);
    EXPECT_FLOAT_EQ(noTempo.tint, 0.0f); // a missing attribute reads as 0
    EXPECT_DOUBLE_EQ(noTempo.tempo.m_Delta, 0.7);
    ASSERT_EQ(noTempo.Set("<zeEffectState><zeTempo started='0' delta='1'/></zeEffectState>"), 0);
    EXPECT_TRUE(noTempo.tempo.Started());

    // No state element: -1 and nothing changes.
    zeEffectState keep;
    keep.alpha = 0.3f;
    EXPECT_EQ(keep.Set("<zeTempo delta='2'/>"), -1);
    EXPECT_EQ(keep.Set("not xml at all"), -1);
    EXPECT_FLOAT_EQ(keep.alpha, 0.3f);
}

} // namespace
