// Loading a 1920 x 1080 24-bit PNG into a texture on the GL context of an X
// display (Xvfb and llvmpipe here):
//   - through the texture manager, as a project loads an image parameter
//     (AddTexture of a file under the data folder: file lookup, FreeImage
//     decode, channel swap, row flip, GL storage and upload), the texture
//     deleted again after each load;
//   - against FreeImage_Load and one glTexImage2D of its bits alone.
// Compare the two as a ratio. Without a display both benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <string>

#include "render/ze_render_rig.h"

namespace
{

const unsigned int kImageWidth = 1920;
const unsigned int kImageHeight = 1080;
const char* const kImageName = "bench1080.png";

// One render manager (with its texture manager) for the whole program, and
// the image written into its data folder, made on first use.
zetest::RenderRig* Rig()
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static bool started = false;
    if (started)
        return rig.get();
    started = true;
    rig = std::make_unique<zetest::RenderRig>(640, 480);
    if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, 640, 480, 640, 480))
    {
        rig.reset();
        return nullptr;
    }
    // Gradients with a little noise, so that the file compresses like a
    // photograph rather than a flat colour.
    FIBITMAP* image = FreeImage_Allocate(kImageWidth, kImageHeight, 24);
    uint32_t noise = 12345;
    for (unsigned int y = 0; y < kImageHeight; y++)
    {
        BYTE* p = FreeImage_GetScanLine(image, static_cast<int>(y));
        for (unsigned int x = 0; x < kImageWidth; x++, p += 3)
        {
            noise = noise * 1664525u + 1013904223u;
            const unsigned int n = (noise >> 24) & 15;
            p[FI_RGBA_RED] = static_cast<BYTE>((x * 255 / kImageWidth + n) & 255);
            p[FI_RGBA_GREEN] = static_cast<BYTE>((y * 255 / kImageHeight + n) & 255);
            p[FI_RGBA_BLUE] = static_cast<BYTE>(((x + y) / 12 + n) & 255);
        }
    }
    const std::string path = rig->DataPath() + "/" + kImageName;
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(image);
    if (!saved)
        rig.reset();
    return rig.get();
}

void BM_TextureManagerLoadPNG(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zeTextureManager* textures = rig->Textures();
    for (auto _ : state)
    {
        const int id = textures->AddTexture(zeText0(kImageName));
        if (id < 0)
        {
            state.SkipWithError("the image did not load");
            return;
        }
        glFinish();
        state.PauseTiming();
        textures->DeleteTexture(static_cast<unsigned int>(id));
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextureManagerLoadPNG)->Unit(benchmark::kMillisecond);

void BM_FreeImageLoadTexImage(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string path = rig->DataPath() + "/" + kImageName;
    for (auto _ : state)
    {
        FIBITMAP* image = FreeImage_Load(FIF_PNG, path.c_str(), 0);
        if (image == nullptr)
        {
            state.SkipWithError("the image did not load");
            return;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(FreeImage_GetWidth(image)),
                     static_cast<GLsizei>(FreeImage_GetHeight(image)), 0, GL_BGR, GL_UNSIGNED_BYTE,
                     FreeImage_GetBits(image));
        glBindTexture(GL_TEXTURE_2D, 0);
        FreeImage_Unload(image);
        glFinish();
        state.PauseTiming();
        glDeleteTextures(1, &name);
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreeImageLoadTexImage)->Unit(benchmark::kMillisecond);

} // namespace
