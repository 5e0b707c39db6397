// The texture index: slots built from a parameter through the texture
// manager (a missing file keeps an empty slot), lookups by position and by
// exact name, and GL names chosen by frame, cycle and tempo for animated
// textures, under a real GL context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <string>

#include "config/zeConfig.h"
#include "foundation/zeTempo.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureIndex.h"
#include "render/zeTextureManager.h"

#include "texture_test_env.h"

using namespace textest;

namespace
{

const char* const kConfig = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<ZECONFIG majorversion="1" minorversion="0">
    <DEFINITION name="indexed" class="zeTest" />
    <UPDATE />
    <CONFIGPARAMS>
        <PARAM name="width" type="NUM">
            <VAL><D type="NUM">800</D></VAL>
        </PARAM>
        <PARAM name="textures" type="TEXTURE">
            <VAL><D type="TXT">logo.png</D></VAL>
            <VAL><D type="TXT">missing.png</D></VAL>
            <VAL><D type="TXT">b.png</D></VAL>
        </PARAM>
    </CONFIGPARAMS>
    <PRECONFIGS />
</ZECONFIG>
)";

TEST(TextureIndexTest, SlotsFromAParameterAndGLNamesByKind)
{
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());
    zeTextureManager* textures = new zeTextureManager();
    Env env(false, textures);
    ASSERT_TRUE(Save(Pattern(8, 8), FIF_PNG, env.path("logo.png")));
    ASSERT_TRUE(Save(Pattern(8, 8), FIF_PNG, env.path("b.png")));
    zetest::WriteFile(env.path("indexed.cfg"), kConfig);
    zeConfig config;
    ASSERT_EQ(config.LoadConfig(env.path("indexed.cfg").c_str()), 0);
    // Reference 0 stands for the parameter at position 1.
    config.GetConfigDefinition()->ParamIndexes().Add(zeParamIndex(1));

    zeTextureIndex index;
    ASSERT_TRUE(index.Init(&config, zeParamReference(0), textures));
    ASSERT_EQ(index.Count(), 3u);
    const int logo = textures->GetTextureZEId("logo.png", 0, false);
    ASSERT_GE(logo, 0);
    EXPECT_EQ(index.GetTexture(0), textures->GetTexture(static_cast<unsigned int>(logo)));
    EXPECT_EQ(index.GetGLId(0u), static_cast<int>(index.GetTexture(0)->GetGLId()));
    EXPECT_NE(index.GetTexture(0)->GetGLId(), 0u);
    EXPECT_EQ(index[2u]->GetName(), zeText0("b.png"));

    // The missing file: an empty slot, read like an invalid index.
    for (unsigned int i : {1u, 9u})
    {
        EXPECT_EQ(index.GetTexture(i), nullptr) << i;
        EXPECT_EQ(index.GetType(i), -1) << i;
        EXPECT_EQ(index.GetGLId(i), -1) << i;
        EXPECT_EQ(index.GetGLId(i, 0), 0u) << i;
        EXPECT_EQ(index.GetGLId(i, 0.5f), 0u) << i;
        EXPECT_EQ(index.GetGLId(i, static_cast<zeTempo*>(nullptr)), 0u) << i;
        EXPECT_EQ(index.GetGLId(i, static_cast<zeZelvanObject*>(nullptr)), 0u) << i;
    }

    // Names are matched exactly, unlike the texture manager's lookup.
    EXPECT_EQ(index.GetTextureIdByName("logo.png"), 0);
    EXPECT_EQ(index.GetTextureIdByName("LOGO.PNG"), -1);
    EXPECT_EQ(textures->GetTextureZEId("LOGO.PNG", 0, false), logo);
    EXPECT_EQ(index.GetTextureByName("b.png"), index.GetTexture(2));

    // Animated textures choose their frame; other textures give their name.
    zeTextureMultiple multiple;
    multiple.Init("multiple ab", 99, env.rm(), ZE_TEXPARAM_2D_DEFAULT);
    multiple.AddFrame(index.GetTexture(0));
    multiple.AddFrame(index.GetTexture(2));
    const unsigned int a = index.GetTexture(0)->GetGLId();
    const unsigned int b = index.GetTexture(2)->GetGLId();
    const int m = index.Add(&multiple);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(index.GetType(3), static_cast<int>(ZE_TEXTURE_MULTIPLE));
    zeTempo tempo;
    tempo.m_Angle = 3.0; // past half a beat: frame 1
    const struct
    {
        unsigned int slot;
        unsigned int got;
        unsigned int want;
    } cases[] = {
        {3, index.GetGLId(3u, 1), b},
        {3, index.GetGLId(3u, -1), b}, // no frame: the name as it is
        {3, index.GetGLId(3u, 0.2f), a},
        {3, index.GetGLId(3u, -0.2f), a},
        {3, index.GetGLId(3u, &tempo), b},
        {3, index.GetGLId(3u, static_cast<zeTempo*>(nullptr)), b},
        {0, index.GetGLId(0u, 1), a},
        {0, index.GetGLId(0u, 0.7f), a},
        {0, index.GetGLId(0u, &tempo), a},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << "slot " << c.slot;

    // Slots by hand.
    EXPECT_FALSE(index.SetTexture(0, nullptr));
    EXPECT_EQ(index.GetTexture(0), nullptr);
    EXPECT_FALSE(index.SetTexture(10, &multiple));
    EXPECT_EQ(index.Add("missing.png", textures), -1);
    EXPECT_EQ(index.Add("b.png", textures), 4);

    // Building again appends.
    EXPECT_TRUE(index.Init(&config, 1u, textures));
    EXPECT_EQ(index.Count(), 8u);
    EXPECT_EQ(index.GetTexture(7), index.GetTexture(2));
    index.Finish();
    EXPECT_EQ(index.Count(), 0u);
}

} // namespace
