// One texture filter pass against the plainest way to do the same work, on
// the GL context of an X display (Xvfb and llvmpipe here), at 640 x 480:
//   - BM_CopyFilterPass: the copy filter (shaders/Copy.cfg) from a 640 x 480
//     source into a 640 x 480 destination: GL state saved and restored,
//     framebuffer object bound, every uniform set, sources bound, the grid
//     drawn;
//   - BM_TexturedQuad: the same source drawn as one fixed-function textured
//     quad into the same framebuffer object.
// Each iteration ends with glFinish and is timed on the wall clock (the work
// is the driver's). Compare the pair as a ratio. Without a display every
// benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "config/zeConfig.h"
#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"

namespace
{

const int kWidth = 640;
const int kHeight = 480;

// The managers of a running system over the shipped data folder, with the
// copy filter made from "benchSource shaders/Copy.cfg benchDest".
struct Setup
{
    Setup() : ctx(kWidth, kHeight)
    {
        if (!ctx.ok() || !zeRenderCaps::InitGLEW())
            return;
        textures = new zeTextureManager();
        render = new zeRenderManager();
        shaders = new zeShaderManager();
        resources.AddResource(new zeGLManager());
        resources.AddResource(new zeFBManager());
        resources.AddResource(textures);
        resources.AddResource(render);
        resources.AddResource(shaders);
        started = true;
        resources.Init(ZE_BENCH_RUN_DIR, ZE_BENCH_RUN_DIR "/data", project, 0, kWidth, kHeight,
                       kWidth, kHeight, nullptr, nullptr);
        if (!render->Init(RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth, kHeight) ||
            shaders->GetTextureFilterIndex() == nullptr)
            return;
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); i++)
            pixels[i] = static_cast<unsigned char>(i * 7);
        const int id = textures->AddTexture("benchSource", kWidth, kHeight, pixels.data(), GL_RGBA,
                                            GL_UNSIGNED_BYTE, ZE_TEXPARAM_2D_DEFAULT);
        if (id < 0)
            return;
        source = textures->GetTexture(static_cast<unsigned int>(id));
        filter = shaders->GetTextureFilterIndex()->LoadFilterLine(
            "benchSource shaders/Copy.cfg benchDest");
        if (filter != nullptr && filter->GetDestTex()->GetTexture(0)->GetFBO() == nullptr)
            filter = nullptr;
    }
    ~Setup()
    {
        if (started)
            resources.Finish();
    }
    bool ok() const { return filter != nullptr; }

    zetest::GLContext ctx;
    zeConfig project;
    zeResourceManager resources;
    zeTextureManager* textures = nullptr;
    zeRenderManager* render = nullptr;
    zeShaderManager* shaders = nullptr;
    zeTexture* source = nullptr;
    zeTextureFilter* filter = nullptr;
    bool started = false;
};

Setup* Get()
{
    static std::unique_ptr<Setup> setup;
    static bool made = false;
    if (!made)
    {
        made = true;
        setup = std::make_unique<Setup>();
        if (!setup->ok())
            setup.reset();
    }
    return setup.get();
}

void BM_CopyFilterPass(benchmark::State& state)
{
    Setup* s = Get();
    if (s == nullptr)
    {
        state.SkipWithError("no GL context or no filter");
        return;
    }
    for (auto _ : state)
    {
        s->filter->Apply(0u);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CopyFilterPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TexturedQuad(benchmark::State& state)
{
    Setup* s = Get();
    if (s == nullptr)
    {
        state.SkipWithError("no GL context or no filter");
        return;
    }
    zeFBO* fbo = s->filter->GetDestTex()->GetTexture(0)->GetFBO();
    for (auto _ : state)
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo->GetGLId());
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, s->source->GetGLId());
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(kWidth, 0);
        glTexCoord2f(1, 1);
        glVertex2f(kWidth, kHeight);
        glTexCoord2f(0, 1);
        glVertex2f(0, kHeight);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDrawBuffer(GL_BACK);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_TexturedQuad)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
