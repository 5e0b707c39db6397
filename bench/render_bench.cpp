// The render manager's per-frame costs on the GL context of an X display
// (Xvfb and llvmpipe here), at 640 x 480:
//   - a frame of 100 empty effect brackets (BeginDrawEffect / EndDrawEffect:
//     lock, GL state saved and restored, perspective view) against a bare
//     clear-and-swap frame;
//   - the per-frame copies of the frame into the effects and final textures
//     (CopyRenderToTexture) against the two glCopyTexSubImage2D calls alone.
// Compare the pairs as ratios. Without a display every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <memory>

#include "render/ze_render_rig.h"

namespace
{

const int kWidth = 640;
const int kHeight = 480;

// One render manager for the whole program, started on first use.
zetest::RenderRig* Rig()
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static bool started = false;
    if (!started)
    {
        started = true;
        rig = std::make_unique<zetest::RenderRig>(kWidth, kHeight);
        if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth, kHeight))
            rig.reset();
    }
    return rig.get();
}

void ClearAndSwap(zetest::RenderRig* rig)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(rig->Context().display(), rig->Context().window());
}

void BM_FrameClearSwap(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
        ClearAndSwap(rig);
}
BENCHMARK(BM_FrameClearSwap)->Unit(benchmark::kMicrosecond);

void BM_FrameWith100EffectBrackets(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zeRenderManager* render = rig->Render();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < 100; i++)
        {
            render->BeginDrawEffect();
            render->EndDrawEffect();
        }
        glXSwapBuffers(rig->Context().display(), rig->Context().window());
    }
}
BENCHMARK(BM_FrameWith100EffectBrackets)->Unit(benchmark::kMicrosecond);

void BM_FrameCopies(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zeRenderManager* render = rig->Render();
    for (auto _ : state)
    {
        render->CopyRenderToTexture(ZE_EFFECTS_TEXTURE);
        render->CopyRenderToTexture(ZE_FINAL_TEXTURE);
        glFinish();
    }
}
BENCHMARK(BM_FrameCopies)->Unit(benchmark::kMicrosecond);

void BM_RawCopies(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint effects = rig->Texture(ZE_EFFECTS_TEXTURE)->GetGLId();
    const GLuint final = rig->Texture(ZE_FINAL_TEXTURE)->GetGLId();
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, effects);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight);
        glBindTexture(GL_TEXTURE_2D, final);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
    }
}
BENCHMARK(BM_RawCopies)->Unit(benchmark::kMicrosecond);

} // namespace
