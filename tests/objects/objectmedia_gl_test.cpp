// Values that name media, resolved by an object loaded from its configuration
// file in a temporary data folder, through a real resource manager on a real
// GL context: an image (pixels read back through the parameter), a filter
// value with the copy shader (applied, its destination read back), a folder
// of pictures (its buffer filled frame by frame) and a model under the 3D
// model manager's root node; RefreshValue re-reads a changed image; an empty
// texture name is logged. Then every manager that opens a file named by a
// configuration or a value refuses names outside the data folder.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <FreeImage.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "media/zeSound.h"
#include "objects/zeEvent.h"
#include "objects/zeZelvanObject.h"
#include "render/zeFontManager.h"
#include "render/zeModelManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace fs = std::filesystem;

namespace
{

using zetest::Logged;
using zetest::TakeLog;

const std::string kRunData = ZE_TEST_RUN_DIR "/data";

struct Rgb
{
    unsigned char r, g, b;
};
const Rgb kRed = {255, 0, 0};
const Rgb kBlue = {0, 0, 255};
const Rgb kGreen = {0, 255, 0};

bool SolidImage(const std::string& path, unsigned int w, unsigned int h, Rgb c)
{
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned int y = 0; y < h; y++)
    {
        BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
        for (unsigned int x = 0; x < w; x++)
        {
            line[x * 3 + FI_RGBA_RED] = c.r;
            line[x * 3 + FI_RGBA_GREEN] = c.g;
            line[x * 3 + FI_RGBA_BLUE] = c.b;
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), 0) != FALSE;
    FreeImage_Unload(image);
    return saved;
}

// The centre texel of a GL texture.
Rgb Centre(unsigned int glid)
{
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, glid);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0)
        return Rgb{1, 2, 3};
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const size_t at = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + w / 2) * 4;
    return Rgb{pixels[at], pixels[at + 1], pixels[at + 2]};
}

bool Same(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class MediaObject : public zeZelvanObject
{
public:
    MediaObject()
    {
        SetName("mediafx");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("media");
        SetConfigName("media");
        SetId(1);
    }
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        definition = zeZelvanObject::GetDefinition(definition);
        definition->Add("image", ZE_PARAM_TEXTURE, 0, zeValue(), "");
        definition->Add("filtered", ZE_PARAM_FILTER, 1, zeValue(), "");
        definition->Add("pictures", ZE_PARAM_TEXTUREFOLDER, 2, zeValue(), "");
        definition->Add("model", ZE_PARAM_3DMODEL, 3, zeValue(), "");
        definition->Add("nothing", ZE_PARAM_TEXTURE, 4, zeValue(), "");
        return definition;
    }
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }

    zeData& First(const char* param, int value = 0)
    {
        return GetConfig().GetValue(param, value).GetSubValue(0);
    }
};

class ObjectMedia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.ok());
        zeDataManager::GetDataDir() = zeText0(kRunData.c_str());
        m_Data = (m_Root / "data");
        fs::create_directories(m_Data + "/shaders");
        for (const char* file : {"Copy.cfg", "Copy.frag", "Filter.vert"})
            fs::copy_file(kRunData + "/shaders/" + file, m_Data + "/shaders/" + file);
        ASSERT_TRUE(m_Manager.Init("/app", m_Data.c_str(), m_Project, 0, 256, 256, 256, 256,
                                   reinterpret_cast<void*>(m_Context.window()),
                                   m_Context.display()));
        ASSERT_NE(m_Manager.GetTextureMan(), nullptr);
        ASSERT_NE(m_Manager.GetShaderMan(), nullptr);
        ASSERT_NE(m_Manager.GetModelMan(), nullptr);
        TakeLog();
    }
    void TearDown() override { m_Manager.Finish(); }

    zetest::GLContext m_Context{256, 256};
    zetest::TempDir m_Root;
    std::string m_Data;
    zeConfig m_Project;
    zeResourceManager m_Manager;
};

TEST_F(ObjectMedia, ValuesBindTexturesFiltersFoldersAndModels)
{
    using zetest::D;
    using zetest::Param;
    ASSERT_TRUE(SolidImage(m_Data + "/red.png", 16, 16, kRed));
    ASSERT_TRUE(SolidImage(m_Data + "/green.png", 16, 16, kGreen));
    fs::create_directories(m_Data + "/pictures");
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(SolidImage(m_Data + "/pictures/" + name, 8, 8, kBlue));
    zeSceneNode cube("cube");
    m_Manager.GetModelMan()->GetRootNode().AddChild(&cube);

    zetest::WriteFile(
        m_Data + "/media.cfg",
        zetest::ConfigFile(
            "media", Param("image", "TEXTURE", "<VAL>" + D("red.png") + "</VAL>") +
                         Param("filtered", "FILTER",
                               "<VAL>" + D("green.png") + D("shaders/Copy.cfg") + D("greencopy") +
                                   D("0.5", "FLOAT") + "</VAL>") +
                         Param("pictures", "TEXTUREFOLDER", "<VAL>" + D("\\pictures") + "</VAL>") +
                         Param("model", "3DMODEL",
                               "<VAL>" + D("cube") + "</VAL><VAL>" + D("none") + "</VAL>") +
                         Param("nothing", "TEXTURE", "<VAL>" + D(" ") + "</VAL>")));

    MediaObject object;
    object.SetResourceManager(&m_Manager);
    ASSERT_TRUE(object.Init());
    const std::vector<std::string> log = TakeLog();

    // The image: its pixels through the parameter's datum.
    zeData& image = object.First("image");
    ASSERT_EQ(image.Type(), ZE_DATA_IMAGESAMPLE);
    ASSERT_NE(image.GetGLId(), 0u);
    EXPECT_TRUE(Same(Centre(image.GetGLId()), kRed));

    // The filter: applied when its GL name is asked for, the copy of the
    // source in its destination; its alpha from the fourth sub-value.
    zeData& filtered = object.First("filtered");
    ASSERT_EQ(filtered.Type(), ZE_DATA_IMAGESAMPLE_FILTERED);
    EXPECT_TRUE(filtered.FilteredAlpha());
    EXPECT_FLOAT_EQ(filtered.FilterAlpha(), 0.5f);
    const unsigned int copy = filtered.GetGLId();
    ASSERT_NE(copy, 0u);
    zeTextureManager* textures = m_Manager.GetTextureMan();
    const int destination = textures->GetTextureZEId("greencopy", 0, false);
    ASSERT_GE(destination, 0);
    EXPECT_EQ(copy, textures->GetGLId(static_cast<unsigned int>(destination)));
    EXPECT_TRUE(Same(Centre(copy), kGreen));

    // The folder: a buffer that the texture manager fills, one picture a frame.
    zeData& pictures = object.First("pictures");
    ASSERT_EQ(pictures.Type(), ZE_DATA_TEXTURE_BUFFER);
    zeTextureBuffer* buffer = pictures.TextureBuffer();
    ASSERT_NE(buffer, nullptr);
    zeEventList events;
    for (int frame = 0; frame < 5; frame++)
        textures->Update(&events);
    EXPECT_TRUE(buffer->LoadCompleted());
    EXPECT_EQ(buffer->GetFramesCount(), 3u);

    // The model under the manager's root node; a name it does not know gives
    // a reference to nothing.
    EXPECT_EQ(object.First("model").Type(), ZE_DATA_SCENENODE);
    EXPECT_EQ(object.First("model").Model(), &cube);
    EXPECT_EQ(object.First("model", 1).Model(), nullptr);
    object.GetConfig().DefineParamIndex(3, "model");
    EXPECT_EQ(object.GetConfig().Model(zeParamReference(3)), &cube);

    // An empty name: the line, and the datum as it was.
    EXPECT_TRUE(Logged(log, "zeZelvanObject::UpdateValue > VALUE BASE EMPTY: "));
    EXPECT_NE(object.First("nothing").Type(), ZE_DATA_IMAGESAMPLE);

    // A changed image: a plain resolve keeps the texture as it was loaded,
    // RefreshValue reads it again.
    ASSERT_TRUE(SolidImage(m_Data + "/red.png", 16, 16, kBlue));
    zeParam& param = object.GetConfig().GetParam("image");
    object.ResolveValue(param, 0, false);
    EXPECT_TRUE(Same(Centre(object.First("image").GetGLId()), kRed));
    object.RefreshValue(param, 0);
    EXPECT_TRUE(Same(Centre(object.First("image").GetGLId()), kBlue));
    // Still the one texture of that name.
    EXPECT_EQ(object.First("image").Texture(), textures->GetTexture(static_cast<unsigned int>(
                                                   textures->GetTextureZEId("red.png", 0, false))));

    m_Manager.GetModelMan()->GetRootNode().RemoveChild(&cube);
    object.Finish();
}

// An object whose one parameter is a sound.
class SoundObject : public zeZelvanObject
{
public:
    SoundObject()
    {
        SetName("soundfx");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName("sound");
        SetConfigName("sound");
        SetId(2);
    }
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        definition = zeZelvanObject::GetDefinition(definition);
        definition->Add("bell", ZE_PARAM_SOUND, 0, zeValue(), "");
        return definition;
    }
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }
};

TEST_F(ObjectMedia, SoundValuesBindTheSoundManagersSounds)
{
    using zetest::D;
    using zetest::Param;
    zetest::WriteFile(m_Data + "/sound.cfg",
                      zetest::ConfigFile("sound", Param("bell", "SOUND",
                                                        "<VAL>" + D("sounds/Bell.wav") +
                                                            "</VAL><VAL>" + D("") + "</VAL>")));
    SoundObject object;
    object.SetResourceManager(&m_Manager);
    ASSERT_TRUE(object.Init());
    zeSoundManager* sounds = m_Manager.GetSoundMan();
    ASSERT_NE(sounds, nullptr);
    // The file is missing: the sound is made all the same, silent, once.
    zeData& bell = object.GetConfig().GetValue("bell", 0).GetSubValue(0);
    EXPECT_EQ(bell.Type(), ZE_DATA_SOUNDSAMPLE);
    ASSERT_NE(bell.Sound(), nullptr);
    EXPECT_EQ(bell.Sound(), sounds->GetSound("SOUNDS/BELL.WAV", false));
    EXPECT_EQ(sounds->GetSoundCount(), 1);
    EXPECT_NE(object.GetConfig().GetValue("bell", 1).GetSubValue(0).Type(), ZE_DATA_SOUNDSAMPLE);
    object.Finish();
}

TEST_F(ObjectMedia, EveryManagerKeepsToTheDataFolder)
{
    // The same files inside the data folder and beside it: what is inside
    // loads, what a name reaches outside never does.
    const std::string outside = m_Root / "outside";
    fs::create_directories(outside);
    fs::create_directories(m_Data + "/inside");
    for (const std::string& folder : {outside, m_Data + "/inside"})
    {
        ASSERT_TRUE(SolidImage(folder + "/pic.png", 8, 8, kRed));
        fs::copy_file(kRunData + "/shaders/Copy.cfg", folder + "/copy.cfg");
        fs::copy_file(kRunData + "/shaders/Copy.frag", folder + "/Copy.frag");
        fs::copy_file(kRunData + "/shaders/Filter.vert", folder + "/Filter.vert");
        fs::copy_file(kRunData + "/fonts/Tuffy.ttf", folder + "/font.ttf");
    }
    // A shader configuration inside whose source lies outside.
    std::string sneaky = zetest::ReadFile(m_Data + "/inside/copy.cfg");
    sneaky.replace(sneaky.find("Copy.frag"), 9, "../../outside/Copy.frag");
    zetest::WriteFile(m_Data + "/inside/sneaky.cfg", sneaky);

    zeTextureManager* textures = m_Manager.GetTextureMan();
    zeShaderManager* shaders = m_Manager.GetShaderMan();
    zeFontManager* fonts = m_Manager.GetFontMan();
    ze3dModelManager* models = m_Manager.GetModelMan();
    ASSERT_NE(fonts, nullptr);
    zeValue outsideValue("../outside/pic.png", "TXT");
    zeValue insideValue("inside/pic.png", "TXT");

    struct Row
    {
        const char* what;
        std::function<bool()> loadsInside;
        std::function<bool()> loadsOutside;
    } rows[] = {
        {"texture by file name",
         [&] { return textures->AddTexture(zeText0("inside/pic.png")) >= 0; },
         [&] { return textures->AddTexture(zeText0("../outside/pic.png")) >= 0; }},
        {"texture by name, made when missing",
         [&] { return textures->GetTextureZEId("/inside/pic.png", 1, false) >= 0; },
         [&] { return textures->GetTextureZEId("\\..\\outside\\pic.png", 1, false) >= 0; }},
        {"texture from a value", [&] { return textures->AddTexture(&insideValue) >= 0; },
         [&] { return textures->AddTexture(&outsideValue) >= 0; }},
        {"texture buffer", [&] { return textures->GetTextureBuffer("/inside", 1, "PNG") >= 0; },
         [&] { return textures->GetTextureBuffer("/../outside", 1, "PNG") >= 0; }},
        {"shader configuration", [&] { return shaders->AddShader("inside/copy.cfg") >= 0; },
         [&] { return shaders->AddShader("../outside/copy.cfg") >= 0; }},
        {"shader sources named by a configuration",
         [&] { return shaders->AddShader("inside/copy.cfg") >= 0; },
         [&] { return shaders->AddShader("inside/sneaky.cfg") >= 0; }},
        {"font",
         [&] { return fonts->AddFont("inside/font.ttf", ZE_FONT_OUTLINE, 12.0f) != nullptr; },
         [&] { return fonts->AddFont("../outside/font.ttf", ZE_FONT_OUTLINE, 12.0f) != nullptr; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TakeLog();
        EXPECT_TRUE(row.loadsInside());
        EXPECT_FALSE(row.loadsOutside());
        EXPECT_TRUE(Logged(TakeLog(), "not inside the data folder"));
    }

    // The 3D model manager loads nothing, but never looks outside either.
    TakeLog();
    EXPECT_EQ(models->Get3dModel("../outside/pic.png", true), nullptr);
    EXPECT_TRUE(Logged(TakeLog(), "ze3dModelManager::Load3dModel > refused, not inside the data "
                                  "folder: ../outside/pic.png"));
}

} // namespace
