// Textures from image files and pixel buffers, the sizing rule, read-back and
// brightness statistics, and memory textures, drawn and read back under a
// real GL context.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <string>
#include <vector>

#include "config/zeData.h"
#include "foundation/zeDebug.h"
#include "render/zeTexture.h"
#include "render/zeTextureMemory.h"

#include "texture_test_env.h"

using namespace textest;

namespace
{

// Whether the recent-message queue holds a text containing needle (the queue
// is emptied).
bool LogHas(const std::string& needle)
{
    // The loop goes on after a match so that the queue always ends up empty. Two texts from the
    // same batch therefore can't be checked with two calls: the second would find nothing.
    bool found = false;
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        const zeText0 text = zeAbstract::ZEDebug2->Pop();
        if (std::string(static_cast<const char*>(text)).find(needle) != std::string::npos)
            found = true;
    }
    return found;
}

// Only the emptying matters here; the result is ignored. Call it before the step whose messages
// are to be checked.
void ClearLog()
{
    LogHas("");
}

// Checks the four quadrants of the drawn test pattern.
void ExpectPattern(const zetest::GLContext& ctx, int tolerance, const std::string& what)
{
    // Window rows count from the bottom, so y = 192 lies in the upper half and is marked as not
    // bottom. The spots are the centres of the quadrants, away from the edges where filtering
    // could mix two colours.
    const struct
    {
        int x, y;
        bool right, bottom;
    } spots[] = {{64, 192, false, false},
                 {192, 192, true, false},
                 {64, 64, false, true},
                 {192, 64, true, true}};
    for (const auto& spot : spots)
    {
        unsigned char rgba[4];
        ctx.ReadPixel(spot.x, spot.y, rgba);
        const RGB want = Quadrant(spot.right, spot.bottom);
        EXPECT_TRUE(Near(rgba, want, tolerance))
            << what << " at (" << spot.x << "," << spot.y << "): got " << int(rgba[0]) << ","
            << int(rgba[1]) << "," << int(rgba[2]) << " want " << want.r << "," << want.g << ","
            << want.b;
    }
}

// Holds only the context. Each test builds its own Env, since some need the power-of-two setting,
// and textures local to a test are destroyed while the context still exists.
class TextureTest : public ::testing::Test
{
protected:
    zetest::GLContext ctx;
};

TEST_F(TextureTest, ImageFilesOfEveryFormatDrawWithTheirColours)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    const struct
    {
        const char* file;
        FREE_IMAGE_FORMAT fif;
        int bpp; // 8: palettised
        int flags;
        // Largest difference allowed per channel: 0 where the format stores pixels exactly, 40 for
        // JPEG, which is lossy even at its best quality.
        int tolerance;
    } cases[] = {
        {"rgb.png", FIF_PNG, 24, 0, 0},    {"rgba.png", FIF_PNG, 32, 0, 0},
        {"palette.png", FIF_PNG, 8, 0, 0}, {"rgb.jpg", FIF_JPEG, 24, JPEG_QUALITYSUPERB, 40},
        {"rgb.bmp", FIF_BMP, 24, 0, 0},    {"palette.bmp", FIF_BMP, 8, 0, 0},
        {"rgb.tga", FIF_TARGA, 24, 0, 0},  {"rgba.tga", FIF_TARGA, 32, 0, 0},
        {"rgb.tif", FIF_TIFF, 24, 0, 0},   {"palette.gif", FIF_GIF, 8, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The pattern starts as 8-bit palettised or 24-bit; the 32-bit cases are converted from
        // the latter.
        FIBITMAP* image = c.bpp == 8 ? PalettePattern(16, 16) : Pattern(16, 16);
        if (c.bpp == 32)
        {
            FIBITMAP* rgba = FreeImage_ConvertTo32Bits(image);
            // FreeImage's conversion returns a new bitmap and leaves its source to the caller, so
            // the first one has to be unloaded here.
            FreeImage_Unload(image);
            image = rgba;
        }
        ASSERT_TRUE(Save(image, c.fif, env.path(c.file), c.flags)) << c.file;

        zeTexture texture;
        // Init receives the short name and the managers, and the build the full path. Init has to
        // come first: without it a build loads nothing.
        ASSERT_TRUE(texture.Init(c.file, 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        ASSERT_TRUE(texture.BuildFromFile(env.path(c.file).c_str())) << c.file;
        EXPECT_TRUE(texture.IsBuildedFromFile());
        EXPECT_EQ(16u, texture.GetWidth());
        EXPECT_EQ(16u, texture.GetHeight());
        EXPECT_NE(0u, texture.GetGLId());
        Draw(texture);
        ExpectPattern(ctx, c.tolerance, c.file);
    }
}

TEST_F(TextureTest, MipmappedTexturesGetTheirWholeChain)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    ASSERT_TRUE(Save(Pattern(16, 16), FIF_PNG, env.path("pattern.png")));
    zeTexParam param = ZE_TEXPARAM_2D_DEFAULT;
    // A minifying filter that reads mipmaps is what asks the build for the smaller levels.
    param.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    zeTexture texture;
    ASSERT_TRUE(texture.Init("pattern.png", 0, env.rm(), param));
    ASSERT_TRUE(texture.BuildFromFile(env.path("pattern.png").c_str()));
    // Drawn smaller than the texture, so the smaller levels are sampled too:
    // without them the texture would be incomplete and draw black.
    glBindTexture(GL_TEXTURE_2D, texture.GetGLId());
    GLint levelWidth = 0;
    // Level 4 is the last of a 16-texel chain: 16, 8, 4, 2, 1. A width of 1 shows that the chain
    // reaches its end, while a missing level would report 0. The query reads the bound texture.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &levelWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(1, levelWidth);
    Draw(texture);
    ExpectPattern(ctx, 0, "mipmapped");
}

TEST_F(TextureTest, BadImageFilesFail)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    // The name has a supported extension but the content is text, so the failure has to come from
    // decoding the file.
    zetest::WriteFile(env.path("notes.png"), "not an image");
    zeTexture texture;
    ASSERT_TRUE(texture.Init("notes.png", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ClearLog();
    EXPECT_FALSE(texture.BuildFromFile(env.path("notes.png").c_str()));
    EXPECT_TRUE(LogHas("Error at image load: "));
    EXPECT_FALSE(texture.IsBuildedFromFile());
    // A missing file fails silently.
    EXPECT_FALSE(texture.BuildFromFile(env.path("missing.png").c_str()));
    // The LogHas above emptied the queue, so this sees only what the second build logged.
    EXPECT_FALSE(LogHas("Error at image load: "));

    // Without managers the texture is not initialised and loads nothing.
    zeTexture bare;
    // With no resource manager Init reports failure, and the object stays unusable for building.
    EXPECT_FALSE(bare.Init("x", 0, nullptr, ZE_TEXPARAM_2D_DEFAULT));
    EXPECT_FALSE(bare.BuildFromFile(env.path("missing.png").c_str()));
}

// Sides are first cut to a multiple of 4 and then, if the setting asks for it, raised to a power
// of two. Files are rescaled to fill the result; buffers are copied unscaled, so the padding stays
// empty and the maximum coordinates tell how much of the texture is used.
TEST_F(TextureTest, SizingRuleCutsAndPadsImagesAndBuffers)
{
    ASSERT_TRUE(ctx.ok());
    for (bool powerOf2 : {false, true})
    {
        SCOPED_TRACE(powerOf2 ? "power of two" : "any size");
        Env env(powerOf2);
        ASSERT_TRUE(Save(Pattern(18, 10), FIF_PNG, env.path("odd.png")));

        // 18 x 10: cut to 16 x 8, or grown to 32 x 16 (the image is rescaled
        // to fill the texture either way).
        zeTexture image;
        ASSERT_TRUE(image.Init("odd.png", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        ASSERT_TRUE(image.BuildFromFile(env.path("odd.png").c_str()));
        EXPECT_EQ(powerOf2 ? 32u : 16u, image.GetWidth());
        EXPECT_EQ(powerOf2 ? 16u : 8u, image.GetHeight());
        EXPECT_FLOAT_EQ(1.0f, image.GetMaxCoordS());
        EXPECT_FLOAT_EQ(1.0f, image.GetMaxCoordT());
        EXPECT_EQ(image.GetWidth(), image.GetDataWidth());
        Draw(image);
        // Rescaling from 18 x 10 blends neighbouring pixels, hence a tolerance of 8 although PNG
        // itself is exact.
        ExpectPattern(ctx, 8, "odd.png");

        // The sizing rule itself.
        zeTexture sized;
        ASSERT_TRUE(sized.Init("sized", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        ClearLog();
        // 642 x 481 is cut to 640 x 480. With powers of two that grows to 1024 x 512, and the used
        // part is 640 / 1024 = 0.625 by 480 / 512 = 0.9375.
        sized.CalculateSize(642, 481);
        EXPECT_EQ(powerOf2 ? 1024u : 640u, sized.GetWidth());
        EXPECT_EQ(powerOf2 ? 512u : 480u, sized.GetHeight());
        EXPECT_FLOAT_EQ(powerOf2 ? 0.625f : 1.0f, sized.GetMaxCoordS());
        EXPECT_FLOAT_EQ(powerOf2 ? 0.9375f : 1.0f, sized.GetMaxCoordT());
        // LogHas is compared with the setting itself: the message must appear when the size is
        // raised and must be absent when it is only cut.
        EXPECT_EQ(powerOf2, LogHas(" zeTexture::CalculateSize  of texture: sized from 640x480 to "
                                   "1024x512"));
        // The data width stays at the cut size in both modes, even where the texture itself is
        // 1024 wide.
        EXPECT_EQ(640u, sized.GetDataWidth());

        // A buffer of 14 x 4 RGB pixels (rows of 44 bytes, the last one ending
        // on an inaccessible page): the texture is 12 x 4, or 16 x 4 padded,
        // and only the part both share is uploaded.
        const unsigned int bw = 14, bh = 4, pitch = 44;
        // A row holds 14 * 3 = 42 bytes and is padded to 44, GL's default 4-byte row alignment.
        // The last row has no padding, so the buffer is 3 * 44 + 42 = 174 bytes, and reading even
        // one byte more hits the inaccessible page.
        GuardedBuffer buffer(pitch * (bh - 1) + bw * 3);
        for (unsigned int y = 0; y < bh; y++)
            for (unsigned int x = 0; x < bw; x++)
            {
                unsigned char* p = buffer.data() + y * pitch + x * 3;
                // Red encodes the column and green the row, so a shifted or skewed upload shows up
                // at the exact texel. The largest values, 130 and 60, fit in a byte.
                p[0] = static_cast<unsigned char>(10 * x);
                p[1] = static_cast<unsigned char>(20 * y);
                p[2] = 7;
            }
        zeTexture fromBuffer;
        ASSERT_TRUE(fromBuffer.Init("buffer", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        ASSERT_TRUE(fromBuffer.BuildFromBuffer(bw, bh, buffer.data(), GL_RGB, GL_UNSIGNED_BYTE));
        const unsigned int tw = powerOf2 ? 16u : 12u;
        ASSERT_EQ(tw, fromBuffer.GetWidth());
        ASSERT_EQ(4u, fromBuffer.GetHeight());
        // The maximum coordinate follows the cut width, 12 / 16 = 0.75, even though all 14 columns
        // of the buffer are uploaded.
        EXPECT_FLOAT_EQ(powerOf2 ? 0.75f : 1.0f, fromBuffer.GetMaxCoordS());
        std::vector<unsigned char> back(tw * 4 * 4);
        ASSERT_TRUE(fromBuffer.GetBuffer(back.data(), GL_RGBA, GL_UNSIGNED_BYTE));
        for (unsigned int y = 0; y < 4; y++)
            for (unsigned int x = 0; x < tw; x++)
            {
                const unsigned char* p = &back[(y * tw + x) * 4];
                // When padded, columns 0 to 13 hold the buffer and 14 and 15 must read zero. When
                // cut, the texture has 12 columns and all of them come from the buffer.
                const bool inside = x < (powerOf2 ? bw : tw);
                EXPECT_EQ(inside ? 10 * x : 0u, p[0]) << x << "," << y;
                EXPECT_EQ(inside ? 20 * y : 0u, p[1]) << x << "," << y;
                EXPECT_EQ(inside ? 7u : 0u, p[2]) << x << "," << y;
            }
    }
    // Zero gives 1 and an exact power is kept; anything else goes up to the next power.
    EXPECT_EQ(1u, zeTexture::NextPowerOf2(0));
    EXPECT_EQ(1u, zeTexture::NextPowerOf2(1));
    EXPECT_EQ(4u, zeTexture::NextPowerOf2(3));
    EXPECT_EQ(1024u, zeTexture::NextPowerOf2(1024));
    EXPECT_EQ(2048u, zeTexture::NextPowerOf2(1025));
}

TEST_F(TextureTest, TinyImagesLoadWithTheirContent)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    FIBITMAP* one = FreeImage_Allocate(1, 1, 24);
    SetPixel(one, 0, 0, kGreen);
    ASSERT_TRUE(Save(one, FIF_PNG, env.path("one.png")));
    ASSERT_TRUE(Save(Pattern(2, 2), FIF_PNG, env.path("two.png")));

    zeTexture texture;
    ASSERT_TRUE(texture.Init("one.png", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ASSERT_TRUE(texture.BuildFromFile(env.path("one.png").c_str()));
    // Cutting 1 to a multiple of 4 would leave no texel, so a tiny image file is enlarged to 4 x 4
    // instead. An empty texture or a buffer asked for at such a size is refused.
    EXPECT_EQ(4u, texture.GetWidth());
    EXPECT_EQ(4u, texture.GetHeight());
    Draw(texture);
    // Reads the middle and places near all four edges, to show that the single pixel fills the
    // whole texture and not just one corner.
    for (int x : {10, 128, 245})
        for (int y : {10, 128, 245})
        {
            unsigned char rgba[4];
            ctx.ReadPixel(x, y, rgba);
            EXPECT_TRUE(Near(rgba, kGreen, 0)) << x << "," << y;
        }

    // The same object is built again without another Init and takes on the new file's content.
    ASSERT_TRUE(texture.BuildFromFile(env.path("two.png").c_str()));
    EXPECT_EQ(4u, texture.GetWidth());
    EXPECT_EQ(4u, texture.GetHeight());
    Draw(texture);
    ExpectPattern(ctx, 0, "two.png");
}

TEST_F(TextureTest, ReadBackAndBrightnessStatistics)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    ASSERT_TRUE(texture.Init("grey", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    // -1 marks a luminance that has not been calculated, distinct from 0, which is black.
    EXPECT_EQ(-1, texture.GetTextureLuminance());
    EXPECT_FALSE(texture.CalculateLuminanceAndConstrast(0, 0, 0, 0)); // no size yet

    // Uniform grey 128.
    std::vector<unsigned char> pixels(64 * 64 * 4, 128);
    ASSERT_TRUE(texture.BuildFromBuffer(64, 64, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
    // Four zeros select the whole texture, as the histogram count of 64 * 64 pixels below
    // confirms.
    ASSERT_TRUE(texture.CalculateLuminanceAndConstrast(0, 0, 0, 0));
    EXPECT_EQ(128, texture.GetTextureLuminance());
    EXPECT_EQ(0, texture.GetTextureContrast());
    EXPECT_EQ(64u * 64u, texture.GetHistogram()[128]);

    // Half black, half white: luminance 127, contrast (127^2 + 128^2) / 5.
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // The index counts bytes, 4 to a pixel, so the first half of the buffer is the first 32
        // rows.
        const unsigned char level = i < pixels.size() / 2 ? 0 : 255;
        pixels[i] = pixels[i + 1] = pixels[i + 2] = level;
        pixels[i + 3] = 255;
    }
    ASSERT_TRUE(texture.SetBuffer(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
    ASSERT_TRUE(texture.CalculateLuminanceAndConstrast(0, 0, 0, 0));
    // The mean is 127.5, cut to 127. The squared distances are 127 * 127 = 16129 and 128 * 128 =
    // 16384; their sum 32513 divided by 5 is 6502.6, cut to 6502.
    EXPECT_EQ(127, texture.GetTextureLuminance());
    EXPECT_EQ(6502, texture.GetTextureContrast());
    // A rectangle inside the white half.
    ASSERT_TRUE(texture.CalculateLuminanceAndConstrast(0, 0, 32, 16));
    // The white rows are the second half of the buffer, yet the rectangle starts at 0: its rows
    // are counted from the end of the buffer.
    EXPECT_EQ(255, texture.GetTextureLuminance());
    EXPECT_EQ(0, texture.GetTextureContrast());
    ClearLog();
    EXPECT_FALSE(texture.CalculateLuminanceAndConstrast(10, 10, 11, 20));
    EXPECT_TRUE(LogHas("zeTexture::CalculateLuminanceAndConstrast freeimage problem"));

    // Colours weigh as they are: pure red is brighter than pure blue.
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = 255;
        pixels[i + 1] = pixels[i + 2] = 0;
    }
    ASSERT_TRUE(texture.SetBuffer(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
    ASSERT_TRUE(texture.CalculateLuminanceAndConstrast(0, 0, 0, 0));
    // Kept in a variable because the next calculation overwrites the texture's luminance.
    const int red = texture.GetTextureLuminance();
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = 0;
        pixels[i + 2] = 255;
    }
    ASSERT_TRUE(texture.SetBuffer(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
    ASSERT_TRUE(texture.CalculateLuminanceAndConstrast(0, 0, 0, 0));
    // FreeImage turns colour to grey with the Rec. 709 weights: red gives 0.2126 * 255 = 54.2 and
    // blue 0.0722 * 255 = 18.4.
    EXPECT_NEAR(54, red, 1);
    EXPECT_NEAR(18, texture.GetTextureLuminance(), 1);

    // Read-back argument checks.
    ClearLog();
    // One argument is wrong in each of the three calls, so each message can be tied to its own
    // check. The numbers in the expected texts are the GL constants in decimal: GL_LUMINANCE is
    // 6409 and GL_SHORT 5122.
    EXPECT_FALSE(texture.GetBuffer(pixels.data(), GL_LUMINANCE, GL_UNSIGNED_BYTE));
    EXPECT_TRUE(LogHas("zeTexture::GetBuffer > p_format: 6409"));
    EXPECT_FALSE(texture.GetBuffer(pixels.data(), GL_RGBA, GL_SHORT));
    EXPECT_TRUE(LogHas("zeTexture::GetBuffer >  p_type: 5122"));
    EXPECT_FALSE(texture.GetBuffer(nullptr, GL_RGBA, GL_UNSIGNED_BYTE));
    EXPECT_TRUE(LogHas("zeTexture::GetBuffer > p_buffer: 0"));
}

TEST_F(TextureTest, PixelBufferFollowsTheTexture)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    ASSERT_TRUE(texture.Init("buffer", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ASSERT_TRUE(texture.BuildEmpty(64, 64));
    EXPECT_FALSE(texture.ResetBufferData(false, 0)); // never created unforced
    EXPECT_EQ(nullptr, texture.GetBufferData());
    EXPECT_TRUE(texture.ResetBufferData(true, 3));
    ASSERT_NE(nullptr, texture.GetBufferData());
    EXPECT_EQ(3, texture.GetBufferDataComponents());
    const unsigned char* first = texture.GetBufferData();
    // The result tells whether a buffer was made, not whether one exists: with the same size and
    // components the present buffer is kept, so the call returns false and the pointer does not
    // change.
    EXPECT_FALSE(texture.ResetBufferData(true, 3));
    EXPECT_EQ(first, texture.GetBufferData());
    // A rebuild at another size reshapes an existing buffer to the texture's
    // components.
    ASSERT_TRUE(texture.BuildEmpty(128, 128));
    ASSERT_NE(nullptr, texture.GetBufferData());
    EXPECT_EQ(128, texture.GetBufferDataWidth());
    EXPECT_EQ(128, texture.GetBufferDataHeight());
    EXPECT_EQ(4, texture.GetBufferDataComponents());
}

// Sizes come from project files and filter texts: a side GL cannot take, or
// a side of no texel after the sizing rule, is refused before any pixel is
// allocated, and the texture is left empty rather than at a size it lacks.
TEST_F(TextureTest, SizesGLCannotTakeAreRefused)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    const unsigned int largest = zeTexture::MaxTextureSize();
    GLint reported = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
    EXPECT_EQ(static_cast<unsigned int>(reported), largest);
    const struct
    {
        // Adding 4 rather than 1 keeps the side too large after the cut to a multiple of 4. The 3
        // x 3 size passes GL's limit but is cut to 0 x 0.
        unsigned int width, height;
    } sizes[] = {{largest + 4, 8}, {8, largest + 4}, {100000, 100000}, {0, 8}, {3, 3}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        zeTexture texture;
        ASSERT_TRUE(texture.Init("huge", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        // Gives the texture a real size and a pixel buffer first, so that the refusal has
        // something to clear.
        ASSERT_TRUE(texture.BuildEmpty(32, 16));
        ASSERT_TRUE(texture.ResetBufferData(true, 4));
        ClearLog();
        EXPECT_FALSE(texture.BuildEmpty(size.width, size.height));
        EXPECT_TRUE(LogHas("zeTexture::Build > refused size "));
        EXPECT_EQ(0u, texture.GetWidth());
        EXPECT_EQ(0u, texture.GetHeight());
        EXPECT_EQ(nullptr, texture.GetBufferData());
        std::vector<unsigned char> pixels(32 * 16 * 4, 9);
        // The array holds only 32 x 16 pixels, far fewer than the large sizes claim, so the
        // refusal has to come before any pixel is read.
        EXPECT_FALSE(texture.BuildFromBuffer(size.width, size.height, pixels.data(), GL_RGBA,
                                             GL_UNSIGNED_BYTE));
        // The same texture takes a size GL can hold again.
        EXPECT_TRUE(texture.BuildFromBuffer(32, 16, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
        EXPECT_EQ(32u, texture.GetWidth());
        std::vector<unsigned char> back(pixels.size());
        ASSERT_TRUE(texture.GetBuffer(back.data(), GL_RGBA, GL_UNSIGNED_BYTE));
        // A full round trip: the earlier refusals must not affect what a later valid build stores.
        EXPECT_EQ(pixels, back);
    }
}

TEST_F(TextureTest, DescriptionsAndLifeCycle)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    // All bits set marks a texture without an id, since 0 is an ordinary id that other tests here
    // pass to Init.
    EXPECT_EQ(0xFFFFFFFFu, texture.GetZEId());
    EXPECT_EQ(ZE_TEXPARAM_2D_DEFAULT, texture.GetTexParam());
    ASSERT_TRUE(texture.Init("source", 3, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ASSERT_TRUE(texture.BuildEmpty(32, 16));
    const unsigned int glid = texture.GetGLId();
    EXPECT_TRUE(glIsTexture(glid));
    // A texture that is itself the asking object gets 0, even though it has a GL name.
    EXPECT_EQ(0u, texture.GetGLId(reinterpret_cast<zeZelvanObject*>(&texture)));

    zeTexture copy;
    copy.SetName("copy");
    // The first flag takes over the GL name and the size, and no new GL texture is made: both
    // objects then hold the same name. The copy's own name and id stay as they were until the
    // second call asks for them.
    copy.CopyFromTex(&texture, 1, 0, 0, 0);
    EXPECT_EQ(glid, copy.GetGLId());
    EXPECT_EQ(32u, copy.GetWidth());
    EXPECT_EQ(16u, copy.GetHeight());
    EXPECT_STREQ("copy", copy.GetName());
    EXPECT_EQ(0xFFFFFFFFu, copy.GetZEId());
    copy.CopyFromTex(&texture, 0, 1, 1, 1);
    EXPECT_EQ(3u, copy.GetZEId());
    EXPECT_STREQ("source", copy.GetName());

    // A texture datum resolves to the texture's GL name.
    zeData datum;
    datum.SetTexture(&texture);
    EXPECT_EQ(glid, datum.GetGLId());
    EXPECT_EQ(glid, datum.GetGLId(0.5f));

    EXPECT_TRUE(texture.Finish());
    EXPECT_EQ(0u, texture.GetGLId());
    // Checked through the saved number, because the object itself reports 0 after Finish.
    EXPECT_FALSE(glIsTexture(glid));
    EXPECT_FALSE(texture.Initialized());

    // Judged by the name alone, as none of these files exists. Letter case is ignored but the
    // extension must match whole: "JPG" passes, "jpeg" does not.
    EXPECT_TRUE(zeTexture::SupportedFile("photo.JPG"));
    EXPECT_TRUE(zeTexture::SupportedFile("clip.web"));
    EXPECT_FALSE(zeTexture::SupportedFile("photo.jpeg"));
    EXPECT_FALSE(zeTexture::SupportedFile("photo.webp"));
    EXPECT_FALSE(zeTexture::SupportedFile("photo.tiff"));
}

TEST_F(TextureTest, RefreshGivesANewGLNameAndKeepsTheOld)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    ASSERT_TRUE(Save(Pattern(16, 16), FIF_PNG, env.path("pattern.png")));
    zeTexture texture;
    ASSERT_TRUE(texture.Init("pattern.png", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ASSERT_TRUE(texture.BuildFromFile(env.path("pattern.png").c_str()));
    const unsigned int old = texture.GetGLId();
    ASSERT_TRUE(texture.Refresh());
    EXPECT_NE(old, texture.GetGLId());
    EXPECT_TRUE(glIsTexture(old));
    // Refresh leaves the former name alive and the object no longer knows it, so whoever refreshes
    // has to keep the old name and delete it.
    GLuint name = old;
    glDeleteTextures(1, &name);
}

TEST_F(TextureTest, MemoryTextureUploadsWhileReferenced)
{
    ASSERT_TRUE(ctx.ok());
    Env env;

    zeTextureMemory never;
    ClearLog();
    // 0 means that no GL texture could be provided; the log tells an uninitialised object from one
    // with nothing stored.
    EXPECT_EQ(0, never.GetReference());
    EXPECT_TRUE(LogHas("zeTextureMemory::GetReference Error: object not initialized"));

    zeTextureMemory memory;
    ASSERT_TRUE(memory.Init("memory", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    EXPECT_EQ(0, memory.GetReference()); // nothing stored
    EXPECT_TRUE(LogHas("zeTextureMemory::GetReference no bitmap in memory"));

    EXPECT_FALSE(memory.BuildFromBitmap(nullptr, "PNG"));
    EXPECT_TRUE(LogHas("Error at image build from bitmap: [pointer is null] memory"));
    // The format name is taken before the bitmap is checked, so it is set even though the build
    // failed.
    EXPECT_STREQ("PNG", memory.GetFormatName());

    FIBITMAP* pattern = Pattern(16, 16);
    ASSERT_TRUE(memory.BuildFromBitmap(pattern, "JPGGOOD"));
    // The bitmap stays the caller's: the memory texture keeps its own encoded copy and still loads
    // after this unload.
    FreeImage_Unload(pattern);
    EXPECT_TRUE(memory.IsStored());
    EXPECT_EQ(FIF_JPEG, memory.GetFileFormat());
    EXPECT_EQ(JPEG_QUALITYGOOD, memory.GetSaveFlags());
    EXPECT_GT(memory.GetSizeInMemory(), 0u);
    EXPECT_EQ(16u, memory.GetWidth());
    EXPECT_GE(memory.GetLuminance(), 0);
    EXPECT_GT(memory.GetContrast(), 0);
    // Storing makes no GL texture. Size, luminance and contrast are known already, but the upload
    // waits for GetReference.
    EXPECT_EQ(0u, memory.GetGLId());
    EXPECT_EQ(0u, memory.GetType());

    EXPECT_EQ(1, memory.GetReference());
    const unsigned int glid = memory.GetGLId();
    ASSERT_NE(0u, glid);
    // The result is a yes or no and not a count: a second call keeps the same GL texture, and the
    // single release below deletes it despite the two calls.
    EXPECT_EQ(1, memory.GetReference());
    EXPECT_EQ(glid, memory.GetGLId());
    Draw(memory);
    ExpectPattern(ctx, 40, "memory JPEG");

    EXPECT_TRUE(memory.ReleaseReference());
    EXPECT_EQ(0u, memory.GetGLId());
    EXPECT_FALSE(glIsTexture(glid));
    // Nothing is resident any more, so a further release reports false.
    EXPECT_FALSE(memory.ReleaseReference());

    // A palettised bitmap stored as GIF comes back in colour; storing while
    // resident deletes the GL texture first.
    EXPECT_EQ(1, memory.GetReference());
    const unsigned int resident = memory.GetGLId();
    FIBITMAP* palette = PalettePattern(16, 16);
    ASSERT_TRUE(memory.BuildFromBitmap(palette, "GIF"));
    FreeImage_Unload(palette);
    EXPECT_EQ(0u, memory.GetGLId());
    EXPECT_FALSE(glIsTexture(resident));
    EXPECT_EQ(1, memory.GetReference());
    Draw(memory);
    ExpectPattern(ctx, 0, "memory GIF");

    // A name outside the table keeps the previous format.
    FIBITMAP* again = Pattern(16, 16);
    ASSERT_TRUE(memory.BuildFromBitmap(again, "BMP"));
    // The call still succeeds: the lower-case name is not recognised, and the bitmap is stored in
    // the BMP format set by the call before.
    ASSERT_TRUE(memory.BuildFromBitmap(again, "jpg"));
    FreeImage_Unload(again);
    EXPECT_EQ(FIF_BMP, memory.GetFileFormat());

    EXPECT_TRUE(memory.Finish());
    EXPECT_EQ(-1, memory.GetFileFormat());
    EXPECT_EQ(0u, memory.GetGLId());
}

TEST_F(TextureTest, MemoryTextureKeepsItsCoordinatesWhenPadded)
{
    ASSERT_TRUE(ctx.ok());
    Env env(true);
    zeTextureMemory memory;
    ASSERT_TRUE(memory.Init("memory", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    FIBITMAP* pattern = Pattern(24, 12);
    ASSERT_TRUE(memory.BuildFromBitmap(pattern, "PNG"));
    FreeImage_Unload(pattern);
    // The second round loads again from the stored image after a release. The coordinates must
    // again come from the image size, 24 / 32 and 12 / 16, both 0.75; taken from the padded size
    // they would become 1.
    for (int round = 0; round < 2; round++)
    {
        ASSERT_EQ(1, memory.GetReference());
        EXPECT_EQ(32u, memory.GetWidth());
        EXPECT_EQ(16u, memory.GetHeight());
        EXPECT_FLOAT_EQ(0.75f, memory.GetMaxCoordS());
        EXPECT_FLOAT_EQ(0.75f, memory.GetMaxCoordT());
        Draw(memory);
        // No tolerance is needed: PNG is lossless, and the image is padded to 32 x 16 rather than
        // rescaled.
        ExpectPattern(ctx, 0, "padded memory texture");
        EXPECT_TRUE(memory.ReleaseReference());
    }
}

} // namespace
