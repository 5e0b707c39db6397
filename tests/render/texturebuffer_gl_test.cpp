// Texture buffers: a folder of images loaded one file per call into memory
// textures, sorted into brightness levels, frames uploaded while referenced,
// and the 2D texture array of all images, drawn or read back under a real GL
// context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/zeDebug.h"
#include "render/zeRenderCaps.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"

#include "texture_test_env.h"
#include "ze_log_util.h"
#include "ze_picture_bomb.h"

using namespace textest;

namespace
{

// Whether the recent-message queue holds a text containing needle (emptied).
bool LogHas(const std::string& needle)
{
    bool found = false;
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        const std::string text = static_cast<const char*>(zeAbstract::ZEDebug2->Pop());
        if (text.find(needle) != std::string::npos)
            found = true;
    }
    return found;
}

void SolidImage(const std::string& path, unsigned int w, unsigned int h, RGB c)
{
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned int y = 0; y < h; y++)
        for (unsigned int x = 0; x < w; x++)
            SetPixel(image, x, y, c);
    ASSERT_TRUE(Save(image, FIF_PNG, path));
}

// The pixels of every layer of a texture array, layer after layer.
std::vector<unsigned char> ReadArray(unsigned int name, int w, int h, int layers)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * layers * 4));
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return pixels;
}

const RGB kOrange = {200, 40, 0};
const RGB kGrey = {128, 128, 128};

class TextureBufferTest : public ::testing::Test
{
protected:
    zetest::GLContext ctx;
};

TEST_F(TextureBufferTest, FolderLoadsImageByImageIntoLevelsFramesAndAnArray)
{
    ASSERT_TRUE(ctx.ok());
    ASSERT_TRUE(zeRenderCaps::InitGLEW());
    zeTextureManager* textures = new zeTextureManager();
    Env env(false, textures);
    std::filesystem::create_directories(env.path("images"));
    SolidImage(env.path("images/a_dark.png"), 13, 8, RGB{0, 0, 0});
    SolidImage(env.path("images/b_orange.png"), 12, 10, kOrange);
    zetest::WriteFile(env.path("images/c_notes.txt"), "no image");
    SolidImage(env.path("images/d_white.png"), 8, 8, kWhite);
    SolidImage(env.path("images/e_grey.png"), 8, 8, kGrey);

    auto buffer = std::make_unique<zeTextureBuffer>(0);
    EXPECT_FALSE(buffer->Init("/nowhere", "PNG", env.rm()));
    // The folder is named inside the data folder, with or without a leading
    // separator.
    ASSERT_TRUE(buffer->Init("/images", ZE_TEXTUREBUFFER_LEVELS, 0, 0, env.rm()));
    EXPECT_TRUE(buffer->Initialized());

    // One file per call; the call after the last finds none left.
    for (int call = 1; call <= 5; call++)
    {
        EXPECT_TRUE(buffer->UpdateImages(1));
        EXPECT_EQ(buffer->GetNextFileIndex(), call);
        EXPECT_FALSE(buffer->LoadCompleted());
    }
    EXPECT_TRUE(buffer->UpdateImages(1));
    EXPECT_TRUE(buffer->LoadCompleted());
    EXPECT_EQ(buffer->GetImagesProcessed(), 4);
    ASSERT_EQ(buffer->GetFramesCount(), 4u);

    // Frames: cut to multiples of 4, named after their files.
    zeTextureMemory* dark = buffer->GetTexture(0);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(dark->GetName())), "/images/a_dark");
    EXPECT_EQ(dark->GetWidth(), 12u);
    EXPECT_EQ(buffer->GetTexture(1)->GetHeight(), 8u);
    EXPECT_EQ(buffer->GetTexture(4), nullptr);

    // Levels: luminance / 2.56 - 1; the darkest images are in none.
    EXPECT_EQ(buffer->GetBufferLevels(98, 0)->Get(0), buffer->GetTexture(2));
    EXPECT_EQ(buffer->GetBufferLevels(49, 0)->Get(0), buffer->GetTexture(3));
    unsigned int listed = 0;
    for (int level = 0; level < 100; level++)
    {
        listed += buffer->GetBufferLevels(level, 0)->Count();
        EXPECT_EQ(buffer->GetBufferLevels(level, 3)->Count(), 0u);
    }
    EXPECT_EQ(listed, 3u);
    EXPECT_EQ(buffer->GetBufferLevels(100, 0), buffer->GetBufferLevels(99, 0));
    EXPECT_EQ(buffer->GetBufferLevels(5, 10), buffer->GetBufferLevels(99, 0));
    EXPECT_EQ(buffer->GetBufferLevels(99, 0)->Count(), 0u);

    // A frame is on the GPU while referenced. (Images cut by a bicubic
    // rescale may come out a few levels off their colour.)
    const int glid = buffer->GetFrame(1);
    ASSERT_GT(glid, 0);
    Draw(*buffer->GetTexture(1));
    unsigned char rgba[4];
    ctx.ReadPixel(128, 128, rgba);
    EXPECT_TRUE(Near(rgba, kOrange, 4))
        << int(rgba[0]) << "," << int(rgba[1]) << "," << int(rgba[2]);
    EXPECT_TRUE(buffer->ReleaseFrame(1));
    EXPECT_FALSE(buffer->ReleaseFrame(1));
    EXPECT_EQ(buffer->GetTexture(1)->GetGLId(), 0u);
    LogHas("");
    EXPECT_EQ(buffer->GetFrame(7), -1);
    EXPECT_TRUE(LogHas("zeTextureBuffer::GetFrame Error: p_i out of range: p_i:7 count:4"));
    EXPECT_FALSE(buffer->ReleaseFrame(7));

    // The texture array: every image (24-bit ones too) in its layer, colours
    // in their order.
    const unsigned int array = buffer->GetTextureArray(8, 8, 2, false);
    ASSERT_NE(array, 0u);
    EXPECT_EQ(buffer->GetTextureArray(8, 8, 2, false), array);
    GLint levels = 0;
    glBindTexture(GL_TEXTURE_2D_ARRAY, array);
    glGetTexParameteriv(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    EXPECT_EQ(levels, 2);
    const std::vector<unsigned char> layers = ReadArray(array, 8, 8, 4);
    const RGB want[4] = {RGB{0, 0, 0}, kOrange, kWhite, kGrey};
    for (int p = 0; p < 4; p++)
        for (int i : {0, 27, 63})
            EXPECT_TRUE(Near(&layers[static_cast<size_t>((p * 64 + i) * 4)], want[p], 4))
                << "layer " << p << " pixel " << i;
    const unsigned int rebuilt = buffer->GetTextureArray(8, 8, 2, true);
    EXPECT_NE(rebuilt, array);
    GLuint names[2] = {array, rebuilt};
    glDeleteTextures(2, names);

    // Finishing the buffer destroys its frames and takes them out of the
    // texture manager's list.
    const unsigned int firstId = dark->GetZEId();
    ASSERT_EQ(textures->GetTexture(firstId), dark);
    buffer.reset();
    EXPECT_EQ(textures->GetTexture(firstId), nullptr);
}

TEST_F(TextureBufferTest, PowerOfTwoSizesAndAnArrayWithoutFrames)
{
    ASSERT_TRUE(ctx.ok());
    ASSERT_TRUE(zeRenderCaps::InitGLEW());
    zeTextureManager* textures = new zeTextureManager();
    Env env(true, textures);
    std::filesystem::create_directories(env.path("pics"));
    SolidImage(env.path("pics/wide.png"), 1000, 300, kGrey);
    SolidImage(env.path("pics/small.png"), 20, 12, kGrey);

    zeTextureBuffer buffer(0);
    ASSERT_TRUE(buffer.Init("/pics", "PNG", env.rm()));
    EXPECT_TRUE(buffer.UpdateImages(-1));
    EXPECT_FALSE(buffer.LoadCompleted());
    EXPECT_TRUE(buffer.UpdateImages(-1));
    EXPECT_TRUE(buffer.LoadCompleted());
    ASSERT_EQ(buffer.GetFramesCount(), 2u);
    // Sorted by name: small.png, then wide.png (1024 capped to 512).
    EXPECT_EQ(buffer.GetTexture(0)->GetWidth(), 32u);
    EXPECT_EQ(buffer.GetTexture(0)->GetHeight(), 16u);
    EXPECT_EQ(buffer.GetTexture(1)->GetWidth(), 512u);
    EXPECT_EQ(buffer.GetTexture(1)->GetHeight(), 512u);

    // Images counted but no frames: every layer opaque red.
    std::filesystem::create_directories(env.path("empty"));
    zeTextureBuffer counted(2);
    ASSERT_TRUE(counted.Init("/empty", "PNG", env.rm()));
    const unsigned int array = counted.GetTextureArray(4, 4, 1, false);
    const std::vector<unsigned char> layers = ReadArray(array, 4, 4, 2);
    EXPECT_TRUE(Near(&layers[0], kRed, 0));
    EXPECT_TRUE(Near(&layers[(16 + 5) * 4], kRed, 0));
    EXPECT_EQ(layers[(16 + 5) * 4 + 3], 255);
    GLuint name = array;
    glDeleteTextures(1, &name);
}

} // namespace

// A picture folder holding a FIFO, a picture bomb and a folder beside its
// pictures: the three are passed over at once, each logged with its file and
// why, and the pictures load.
TEST_F(TextureBufferTest, AFolderSkipsWhatIsNoPictureItCanHoldAndSaysWhy)
{
    ASSERT_TRUE(ctx.ok());
    ASSERT_TRUE(zeRenderCaps::InitGLEW());
    zeTextureManager* textures = new zeTextureManager();
    Env env(false, textures);
    std::filesystem::create_directories(env.path("images/c_folder.png"));
    SolidImage(env.path("images/a_orange.png"), 8, 8, kOrange);
    zetest::WriteFile(env.path("images/b_bomb.png"), zetest::PictureBombPng());
    ASSERT_EQ(mkfifo(env.path("images/d_fifo.png").c_str(), 0644), 0);
    SolidImage(env.path("images/e_grey.png"), 8, 8, kGrey);
    // A FIFO in place of the folder itself.
    ASSERT_EQ(mkfifo(env.path("fifo").c_str(), 0644), 0);
    zetest::TakeLog();
    auto refused = std::make_unique<zeTextureBuffer>(0);
    EXPECT_FALSE(refused->Init("/fifo", "PNG", env.rm()));
    EXPECT_TRUE(
        zetest::Logged(zetest::TakeLog(), "zeTextureBuffer::Init > refused, not a folder: /fifo"));

    auto buffer = std::make_unique<zeTextureBuffer>(0);
    ASSERT_TRUE(buffer->Init("/images", "PNG", env.rm()));
    while (!buffer->LoadCompleted())
        ASSERT_TRUE(buffer->UpdateImages(1));
    EXPECT_EQ(buffer->GetImagesProcessed(), 2);
    const std::vector<std::string> log = zetest::TakeLog();
    const std::string why = "zeTextureBuffer::UpdateImages > picture not loaded, ";
    EXPECT_TRUE(zetest::Logged(log, why + "too large (60000 x 60000 pixels"));
    EXPECT_TRUE(zetest::Logged(log, why + "not a regular file: " + env.path("images/d_fifo.png")));
}
