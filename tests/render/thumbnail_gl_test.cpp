// Thumbnails: a texture's content written to image files in every format of
// the thumbnail table and read back with FreeImage.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/zeTexture.h"

#include "texture_test_env.h"

using namespace textest;

namespace
{

// The colour at (x, y) of an image read back, y counted from the bottom row
// (FreeImage's scanline order), as 0..255 values.
RGB PixelAt(FIBITMAP* image, unsigned int x, unsigned int y)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
    const BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    auto level = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    if (type == FIT_RGBF)
    {
        const FIRGBF* p = reinterpret_cast<const FIRGBF*>(line) + x;
        return {level(p->red), level(p->green), level(p->blue)};
    }
    if (type == FIT_RGBAF)
    {
        const FIRGBAF* p = reinterpret_cast<const FIRGBAF*>(line) + x;
        return {level(p->red), level(p->green), level(p->blue)};
    }
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
    RGBQUAD c{};
    FreeImage_GetPixelColor(rgb, x, y, &c);
    FreeImage_Unload(rgb);
    return {c.rgbRed, c.rgbGreen, c.rgbBlue};
}

bool Close(RGB a, RGB b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Whether this FreeImage writes the format at all: an image of the
// thumbnails' size in a depth the writer takes. Its JPEG-XR writer is broken
// (it never writes and copies overlapping memory) and is not tried.
bool WriterWorks(FREE_IMAGE_FORMAT fif, const std::string& path)
{
    if (fif == FIF_JXR)
        return false;
    FIBITMAP* image = nullptr;
    if (!FreeImage_FIFSupportsExportType(fif, FIT_BITMAP))
        image = FreeImage_AllocateT(FIT_RGBF, 64, 32);
    else
        image = FreeImage_Allocate(64, 32, FreeImage_FIFSupportsExportBPP(fif, 24) ? 24 : 8);
    const bool saved = FreeImage_Save(fif, image, path.c_str(), 0) != FALSE;
    FreeImage_Unload(image);
    return saved;
}

class ThumbnailTest : public ::testing::Test
{
protected:
    // A 64 x 32 texture of the test pattern from a buffer whose first row
    // becomes the texture's row 0 (the bottom row of a written image).
    void MakeTexture(zeTexture& texture, Env& env)
    {
        ASSERT_TRUE(texture.Init("pattern", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
        std::vector<unsigned char> pixels(64 * 32 * 4);
        for (unsigned int y = 0; y < 32; y++)
            for (unsigned int x = 0; x < 64; x++)
            {
                // Row y of the buffer is row y from the bottom of the image.
                const RGB c = Quadrant(x >= 32, y < 16);
                unsigned char* p = &pixels[(y * 64 + x) * 4];
                p[0] = static_cast<unsigned char>(c.r);
                p[1] = static_cast<unsigned char>(c.g);
                p[2] = static_cast<unsigned char>(c.b);
                p[3] = 255;
            }
        ASSERT_TRUE(texture.BuildFromBuffer(64, 32, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE));
    }

    zetest::GLContext ctx;
};

TEST_F(ThumbnailTest, EveryFormatOfTheTableIsWritten)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    MakeTexture(texture, env);

    const struct
    {
        const char* format;
        const char* extension;
        FREE_IMAGE_FORMAT fif;
        int tolerance;
    } cases[] = {
        {"PNG", ".png", FIF_PNG, 0},         {"PNGA", ".png", FIF_PNG, 0},
        {"PNGF", ".png", FIF_PNG, 0},        {"JPG", ".jpg", FIF_JPEG, 48},
        {"JPGNORMAL", ".jpg", FIF_JPEG, 48}, {"JPGSUPERB", ".jpg", FIF_JPEG, 48},
        {"JPGBAD", ".jpg", FIF_JPEG, 80},    {"JPGAVERAGE", ".jpg", FIF_JPEG, 64},
        {"JPGGOOD", ".jpg", FIF_JPEG, 48},   {"TGA", ".tga", FIF_TARGA, 0},
        {"EXR", ".exr", FIF_EXR, 1},         {"HDR", ".hdr", FIF_HDR, 2},
        {"WEBP", ".webp", FIF_WEBP, 48},     {"GIF", ".gif", FIF_GIF, 0},
        {"TIFF", ".tif", FIF_TIFF, 0},       {"XPM", ".xpm", FIF_XPM, 0},
        {"PFM", ".pfm", FIF_PFM, 1},         {"PBM", ".pbm", FIF_PBM, 0},
        {"JXR", ".jxr", FIF_JXR, 48},        {"J2K", ".j2k", FIF_J2K, 48},
        {"BMP", ".bmp", FIF_BMP, 0},         {"jpg", "", FIF_PNG, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        const std::string base = env.path(std::string("thumb_") + c.format);
        const zeText0 written = texture.CreateThumbnail(c.format, 64, 32, base.c_str());
        if (!WriterWorks(c.fif, env.path(std::string("probe") + c.extension)))
        {
            // Nothing written: no name.
            EXPECT_EQ(0u, written.Length());
            continue;
        }
        EXPECT_EQ(base + c.extension, std::string(static_cast<const char*>(written)));
        ASSERT_TRUE(std::filesystem::exists(base + c.extension));
        FIBITMAP* image = FreeImage_Load(c.fif, (base + c.extension).c_str(), 0);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(64u, FreeImage_GetWidth(image));
        EXPECT_EQ(32u, FreeImage_GetHeight(image));
        // Quadrant centres; y from the bottom: the texture's row 0 is the
        // image's bottom row.
        EXPECT_TRUE(Close(PixelAt(image, 16, 24), kRed, c.tolerance));
        EXPECT_TRUE(Close(PixelAt(image, 48, 24), kGreen, c.tolerance));
        EXPECT_TRUE(Close(PixelAt(image, 16, 8), kBlue, c.tolerance));
        EXPECT_TRUE(Close(PixelAt(image, 48, 8), kWhite, c.tolerance));
        FreeImage_Unload(image);
    }
}

TEST_F(ThumbnailTest, RescalesAndReusesItsPixelBuffer)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    MakeTexture(texture, env);
    const std::string base = env.path("small");
    // 34 x 17 is cut to 32 x 16.
    ASSERT_STREQ((base + ".jpg").c_str(), texture.CreateThumbnail("JPGGOOD", 34, 17, base.c_str()));
    FIBITMAP* image = FreeImage_Load(FIF_JPEG, (base + ".jpg").c_str(), 0);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(32u, FreeImage_GetWidth(image));
    EXPECT_EQ(16u, FreeImage_GetHeight(image));
    EXPECT_TRUE(Close(PixelAt(image, 8, 12), kRed, 48));
    FreeImage_Unload(image);

    const unsigned char* buffer = texture.GetBufferData();
    ASSERT_NE(nullptr, buffer);
    ASSERT_STREQ((base + ".jpg").c_str(), texture.CreateThumbnail("JPGGOOD", 34, 17, base.c_str()));
    EXPECT_EQ(buffer, texture.GetBufferData());
}

TEST_F(ThumbnailTest, FailuresGiveAnEmptyName)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    zeTexture texture;
    MakeTexture(texture, env);

    // A folder that does not exist.
    const std::string missing = env.path("no/such/folder/thumb");
    EXPECT_STREQ("", texture.CreateThumbnail("PNG", 64, 32, missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing + ".png"));

    // A texture without storage.
    zeTexture empty;
    ASSERT_TRUE(empty.Init("empty", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    EXPECT_STREQ("", empty.CreateThumbnail("PNG", 64, 32, env.path("empty").c_str()));
}

TEST_F(ThumbnailTest, DefaultNameNeverReplacesTheSourceImage)
{
    ASSERT_TRUE(ctx.ok());
    Env env;
    ASSERT_TRUE(Save(Pattern(16, 16), FIF_PNG, env.path("photo.png")));
    const std::string before = zetest::ReadFile(env.path("photo.png"));

    zeTexture texture;
    ASSERT_TRUE(texture.Init("photo.png", 0, env.rm(), ZE_TEXPARAM_2D_DEFAULT));
    ASSERT_TRUE(texture.BuildFromFile(env.path("photo.png").c_str()));

    // The default name in another format lies beside the source.
    EXPECT_EQ(env.path("photo.jpg"),
              std::string(static_cast<const char*>(texture.CreateThumbnail("JPG", 16, 16, ""))));
    // In the source's own format it would be the source: another name is used.
    const zeText0 written = texture.CreateThumbnail("PNG", 16, 16, "");
    ASSERT_NE(0u, written.Length());
    EXPECT_NE(env.path("photo.png"), std::string(static_cast<const char*>(written)));
    EXPECT_TRUE(std::filesystem::exists(static_cast<const char*>(written)));
    EXPECT_EQ(before, zetest::ReadFile(env.path("photo.png")));
}

} // namespace
