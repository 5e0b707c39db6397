// What the texture page reads of a 1920 x 1080 texture on the GL context of an
// X display (Xvfb and llvmpipe here) to show its preview:
//   BM_WholeTextureRead   the whole texture read back (GetBuffer, RGBA) and
//                         made a picture: the cost of a preview read at full
//                         size
//   BM_ThumbnailRead      the page's read: the texture drawn at thumbnail size
//                         and only that read back; once per inspection, none
//                         per keystroke in the name field
// Without a display both benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

// The toolkit's headers first: FreeImage's header, which the rig brings in,
// defines the name by which they recognise Windows.
#include <wx/image.h>

#include "zePanelTexture.h"

#include <memory>
#include <vector>

#include "render/zeTexture.h"
#include "render/ze_render_rig.h"

namespace
{

const unsigned int kWidth = 1920;
const unsigned int kHeight = 1080;

// One render manager for the program and a texture of gradients in it.
zeTexture* Texture()
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static zeTexture* texture = nullptr;
    if (rig != nullptr)
        return texture;
    rig = std::make_unique<zetest::RenderRig>(640, 480);
    if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, 640, 480, 640, 480))
        return nullptr;
    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    for (unsigned int y = 0; y < kHeight; y++)
        for (unsigned int x = 0; x < kWidth; x++)
        {
            unsigned char* p = &pixels[(y * kWidth + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / kWidth);
            p[1] = static_cast<unsigned char>(y * 255 / kHeight);
            p[2] = static_cast<unsigned char>((x + y) / 12);
            p[3] = 255;
        }
    const int id = rig->Textures()->AddTexture(zeText0("bench"), kWidth, kHeight, pixels.data(),
                                               GL_RGBA, GL_UNSIGNED_BYTE, zeTexParam());
    texture = id < 0 ? nullptr : rig->Textures()->GetTexture(static_cast<unsigned int>(id));
    return texture;
}

void BM_WholeTextureRead(benchmark::State& state)
{
    zeTexture* texture = Texture();
    if (texture == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int w = static_cast<int>(texture->GetWidth());
    const int h = static_cast<int>(texture->GetHeight());
    for (auto _ : state)
    {
        std::vector<unsigned char> buffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        texture->GetBuffer(buffer.data(), GL_RGBA, GL_UNSIGNED_BYTE);
        wxImage image(w, h, false);
        image.InitAlpha();
        for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); i++)
        {
            image.GetData()[i * 3] = buffer[i * 4];
            image.GetData()[i * 3 + 1] = buffer[i * 4 + 1];
            image.GetData()[i * 3 + 2] = buffer[i * 4 + 2];
            image.GetAlpha()[i] = buffer[i * 4 + 3];
        }
        benchmark::DoNotOptimize(image.GetData());
    }
}
BENCHMARK(BM_WholeTextureRead)->Unit(benchmark::kMillisecond);

void BM_ThumbnailRead(benchmark::State& state)
{
    zeTexture* texture = Texture();
    if (texture == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        wxImage image = zePanelTexture::Thumbnail(*texture);
        if (!image.IsOk())
        {
            state.SkipWithError("no thumbnail");
            return;
        }
        benchmark::DoNotOptimize(image.GetData());
    }
}
BENCHMARK(BM_ThumbnailRead)->Unit(benchmark::kMillisecond);

} // namespace
