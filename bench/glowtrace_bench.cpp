// The glowtrace effect's cost per live frame at 640 x 480 and 1280 x 720:
// the frame step (the trail folded with the frame, then uploaded into
// LIGHTTEXTURE) against the least a frame costs to show, a memcpy of the
// frame into a buffer of its own and the upload of that buffer into a
// texture of the same size. The frames are mostly dark with a bright
// streak (about 7 % of the pixels lit) and some dim noise. The frame step
// runs with fade 0 (only the lit pixels are written) and with fade 0.1
// (every pixel of the trail is rewritten), the third argument being the
// fade in hundredths. Both sides end
// with glFinish; they run on the GL context of an X display (Xvfb and
// llvmpipe here) and are skipped without one.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "foundation/zeTimer.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "render/ze_render_rig.h"
#include "zeEffectGlowTrace.h"

namespace
{

zetest::RenderRig* Rig()
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static bool started = false;
    if (!started)
    {
        started = true;
        rig = std::make_unique<zetest::RenderRig>(64, 64);
        if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64))
            rig.reset();
        if (zeIsTimerStopped())
            zeStartTimer();
    }
    return rig.get();
}

std::vector<unsigned char> MakeFrame(int w, int h)
{
    std::vector<unsigned char> frame(static_cast<size_t>(w * h * 3));
    std::mt19937 random(7);
    for (unsigned char& b : frame)
        b = static_cast<unsigned char>(random() % 64);
    for (int y = h / 2 - h / 30; y < h / 2 + h / 30; y++)
        for (int x = 0; x < w; x++)
            for (int k = 0; k < 3; k++)
                frame[static_cast<size_t>((y * w + x) * 3 + k)] = 250;
    return frame;
}

void BM_GlowTraceFrame(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL display");
        return;
    }
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const std::vector<unsigned char> frame = MakeFrame(w, h);
    zeEffectGlowTrace effect;
    effect.SetResourceManager(&rig->Resources());
    effect.SetFade(static_cast<float>(state.range(2)) / 100.0f);
    effect.FrameStep(w, h, frame.data(), static_cast<long>(frame.size()), true);
    for (auto _ : state)
    {
        effect.FrameStep(w, h, frame.data(), static_cast<long>(frame.size()), true);
        glFinish();
    }
    benchmark::DoNotOptimize(effect.GetLightBuffer());
    effect.Finish();
}

void BM_CopyAndUpload(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL display");
        return;
    }
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const std::vector<unsigned char> frame = MakeFrame(w, h);
    std::vector<unsigned char> copy(frame.size());
    zeTextureManager* textures = rig->Textures();
    const int id = textures->AddTexture("baseline", static_cast<unsigned int>(w),
                                        static_cast<unsigned int>(h), ZE_TEXPARAM_2D_DEFAULT);
    zeTexture* texture = textures->GetTexture(static_cast<unsigned int>(id));
    for (auto _ : state)
    {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::ClobberMemory();
        texture->SetBuffer(static_cast<unsigned int>(w), static_cast<unsigned int>(h), copy.data(),
                           GL_RGB, GL_UNSIGNED_BYTE);
        glFinish();
    }
    textures->DeleteTexture(static_cast<unsigned int>(id));
}

} // namespace

BENCHMARK(BM_GlowTraceFrame)
    ->Args({640, 480, 0})
    ->Args({1280, 720, 0})
    ->Args({640, 480, 10})
    ->Args({1280, 720, 10})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyAndUpload)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
