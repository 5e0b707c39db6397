// The erasing pre-effect drawn into a real GL context by the core's loaders:
// it fills the whole frame with its colour, whatever was there before.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "effectplugins/ze_effect_pixels.h"
#include "effectplugins/ze_effect_rig.h"

namespace
{

using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::Param;

TEST(Erase, FillsTheFrameWithItsColour)
{
    EffectRig rig;
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(64, 64, 64, 64));
    rig.WriteConfig(
        "erase",
        ConfigFile("erase", Param("color", "COLOR",
                                  "<VAL>" + D("0.2", "FUNCTION") + D("0.4", "FUNCTION") +
                                      D("0.6", "FUNCTION") + D("1.0", "FUNCTION") + "</VAL>")));
    zeEffect* erase = rig.Load(ZE_ZOB_PREEFFECT, "erase", "erase");
    ASSERT_NE(erase, nullptr);
    rig.Clear(1.0f, 0.0f, 0.0f);
    rig.Draw(erase);
    for (int xy : {0, 31, 63})
        EXPECT_TRUE(zetest::PixelNear(rig, xy, xy, 51, 102, 153, 2));
}

} // namespace
