// One texture filter pass against the plainest hand-written pass that does
// the same work, on the GL context of an X display (Xvfb and llvmpipe here),
// at 512 x 512 and at 1920 x 1080 (the benchmarks' two arguments, w and h):
//   - BM_FilterPass: the copy filter (shaders/Copy.cfg) from a w x h source
//     into the w x h destination the filter index made for it: GL state saved
//     and restored, framebuffer object bound with its draw buffers, the
//     standard uniforms set, sources bound, the shader's grid drawn;
//   - BM_HandWrittenPass: the same GLSL program and the same source texture,
//     one quad drawn with plain GL calls into a w x h texture attached to a
//     framebuffer object of its own;
//   - BM_PassRatio: the two passes in turn (which goes first alternates),
//     each timed on its own, so that both meet the same load of a shared
//     machine; its counters are the mean time of each pass (filter_us,
//     hand_us), their difference (overhead_us) and the ratio filter /
//     hand-written (ratio).
// Each pass ends with glFinish and is timed on the wall clock (the work is
// the driver's). Compare the two passes of one size as a ratio (filter /
// hand-written): BM_PassRatio's, or that of the first two benchmarks'
// medians. Before the first timing both passes must reproduce the source
// exactly; a size where either does not, or a run without a display, is
// skipped with the reason.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/zeConfig.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"

namespace
{

const int kWindow = 256;

// The hand-written pass: the copy program's source 0 drawn as one quad into
// a w x h texture attached to a framebuffer object.
struct HandPass
{
    GLuint program = 0;
    GLint unit = -1;
    GLuint source = 0;
    GLuint fbo = 0;
    GLuint target = 0;
    int w = 0;
    int h = 0;

    void Run() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glUseProgram(program);
        glUniform1i(unit, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(static_cast<float>(w), 0);
        glTexCoord2f(1, 1);
        glVertex2f(static_cast<float>(w), static_cast<float>(h));
        glTexCoord2f(0, 1);
        glVertex2f(0, static_cast<float>(h));
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

// Both passes of one size, checked against their source; error says why a
// pair could not be made.
struct Pair
{
    zeTextureFilter* filter = nullptr;
    HandPass hand;
    std::string error;
};

std::vector<unsigned char> ReadBack(GLuint texture, int w, int h)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// The managers of a running system over the run tree's data folder.
struct Setup
{
    Setup() : ctx(kWindow, kWindow)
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
        resources.Init(ZE_BENCH_RUN_DIR, ZE_BENCH_RUN_DIR "/data", project, 0, kWindow, kWindow,
                       kWindow, kWindow, nullptr, nullptr);
        ready = render->Init(RENDERMANAGER_MODE_NORMAL, kWindow, kWindow, kWindow, kWindow) &&
                shaders->GetTextureFilterIndex() != nullptr;
    }
    ~Setup()
    {
        for (auto& entry : pairs)
        {
            glDeleteFramebuffers(1, &entry.second.hand.fbo);
            glDeleteTextures(1, &entry.second.hand.target);
        }
        if (started)
            resources.Finish();
    }

    // The pair of passes at w x h, made and checked on first use.
    Pair& Get(int w, int h)
    {
        const auto key = std::make_pair(w, h);
        auto found = pairs.find(key);
        if (found != pairs.end())
            return found->second;
        Pair& pair = pairs[key];
        if (!ready)
        {
            pair.error = "no GL context or no render manager";
            return pair;
        }
        Make(pair, w, h);
        return pair;
    }

    void Make(Pair& pair, int w, int h)
    {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i++)
            pixels[i] = static_cast<unsigned char>(i * 7);
        const std::string sourceName = "benchSource" + size;
        const int id = textures->AddTexture(sourceName.c_str(), static_cast<unsigned int>(w),
                                            static_cast<unsigned int>(h), pixels.data(), GL_RGBA,
                                            GL_UNSIGNED_BYTE, ZE_TEXPARAM_2D_DEFAULT);
        if (id < 0)
        {
            pair.error = "no source texture";
            return;
        }
        zeTexture* source = textures->GetTexture(static_cast<unsigned int>(id));
        const std::string line = sourceName + " shaders/Copy.cfg benchDest" + size;
        zeTextureFilter* filter = shaders->GetTextureFilterIndex()->LoadFilterLine(line.c_str());
        zeShaderGLSL* program =
            filter != nullptr ? dynamic_cast<zeShaderGLSL*>(filter->GetShader()) : nullptr;
        zeTexture* destination = filter != nullptr ? filter->GetDestTex()->GetTexture(0) : nullptr;
        if (program == nullptr || destination == nullptr || destination->GetFBO() == nullptr)
        {
            pair.error = "no copy filter with a framebuffer object";
            return;
        }

        HandPass& hand = pair.hand;
        hand.program = program->GetProgram();
        hand.unit = program->GetUniformID("src_tex_unit0");
        hand.source = source->GetGLId();
        hand.w = w;
        hand.h = h;
        glGenTextures(1, &hand.target);
        glBindTexture(GL_TEXTURE_2D, hand.target);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &hand.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, hand.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, hand.target, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            pair.error = "hand-written framebuffer object incomplete";
            return;
        }

        // Both passes must do the whole work: an exact copy of the source.
        filter->Apply(0u);
        hand.Run();
        glFinish();
        if (ReadBack(destination->GetGLId(), w, h) != pixels)
            pair.error = "the filter pass does not reproduce its source";
        else if (ReadBack(hand.target, w, h) != pixels)
            pair.error = "the hand-written pass does not reproduce its source";
        else
            pair.filter = filter;
    }

    zetest::GLContext ctx;
    zeConfig project;
    zeResourceManager resources;
    zeTextureManager* textures = nullptr;
    zeRenderManager* render = nullptr;
    zeShaderManager* shaders = nullptr;
    bool started = false;
    bool ready = false;
    std::map<std::pair<int, int>, Pair> pairs;
};

Setup& Instance()
{
    static Setup setup;
    return setup;
}

// The pair of the benchmark's size, or null after skipping the benchmark.
Pair* PairFor(benchmark::State& state)
{
    Pair& pair = Instance().Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!pair.error.empty())
    {
        state.SkipWithError(pair.error.c_str());
        return nullptr;
    }
    return &pair;
}

void BM_FilterPass(benchmark::State& state)
{
    Pair* pair = PairFor(state);
    if (pair == nullptr)
        return;
    for (auto _ : state)
    {
        pair->filter->Apply(0u);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_FilterPass)
    ->ArgNames({"w", "h"})
    ->Args({512, 512})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_HandWrittenPass(benchmark::State& state)
{
    Pair* pair = PairFor(state);
    if (pair == nullptr)
        return;
    for (auto _ : state)
    {
        pair->hand.Run();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_HandWrittenPass)
    ->ArgNames({"w", "h"})
    ->Args({512, 512})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PassRatio(benchmark::State& state)
{
    Pair* pair = PairFor(state);
    if (pair == nullptr)
        return;
    using Clock = std::chrono::steady_clock;
    const auto filterPass = [pair]
    {
        pair->filter->Apply(0u);
        glFinish();
    };
    const auto handPass = [pair]
    {
        pair->hand.Run();
        glFinish();
    };
    std::chrono::duration<double> filter(0);
    std::chrono::duration<double> hand(0);
    bool filterFirst = true;
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        filterFirst ? filterPass() : handPass();
        const Clock::time_point t1 = Clock::now();
        filterFirst ? handPass() : filterPass();
        const Clock::time_point t2 = Clock::now();
        filter += filterFirst ? t1 - t0 : t2 - t1;
        hand += filterFirst ? t2 - t1 : t1 - t0;
        filterFirst = !filterFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["filter_us"] = filter.count() * 1e6 / n;
    state.counters["hand_us"] = hand.count() * 1e6 / n;
    state.counters["overhead_us"] = (filter - hand).count() * 1e6 / n;
    state.counters["ratio"] = hand.count() > 0 ? filter.count() / hand.count() : 0.0;
}
BENCHMARK(BM_PassRatio)
    ->ArgNames({"w", "h"})
    ->Args({512, 512})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
