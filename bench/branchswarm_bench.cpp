// The branchswarm effect's per-frame costs on square grids, with the sample
// swarm's filter and render shaders:
//   - the two drawers (the render shader drawing one point per cell from the
//     read-back arrays, and the immediate drawer's points) at 16², 64² and
//     256² cells against the same grid of points drawn from one vertex
//     buffer uploaded once;
//   - one simulation step (nine filter passes, the read-backs, the time step
//     and the drawing settings) at 64² and 256² against the same nine filter
//     passes alone; the step from the start (settled:0) and at rest
//     (settled:1: the motion textures, velocity, position, normal, scale and
//     orientation, hold 1e-40 everywhere, below the smallest normal float,
//     as a swarm's state that came to rest may). The sample's velocity pass
//     carries its texels over as they are and the other passes compute
//     theirs afresh, and the read-backs only copy: the two cost the same.
// The benchmark computes with subnormal numbers flushed to zero, as the
// show's threads do.
// Everything runs on the GL context of an X display (Xvfb and llvmpipe here)
// and ends with glFinish; without a display the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeFloatingPoint.h"
#include "foundation/zeTimer.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"
#include "ze_config_util.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"
#include "zeEffectBranchSwarm.h"

namespace
{

namespace fs = std::filesystem;

const int kWidth = 640;
const int kHeight = 480;

// The benchmark's thread, which runs every case, and the GL driver's threads
// it starts compute as the show's threads do, from before the first case.
const bool s_SubnormalsFlushed = zeFlushSubnormals();

// A GL context with the real managers the effect builds its filters with,
// over a data folder that holds the sample swarm's shaders and the default
// settings. The effect's clock runs on the stepped clock, 9 s in: past the
// render shader's start delay.
class Rig
{
public:
    Rig()
    {
        for (int attempt = 0; attempt < 20 && (m_Context == nullptr || !m_Context->ok()); attempt++)
            m_Context = std::make_unique<zetest::GLContext>(kWidth, kHeight);
        if (!m_Context->ok() || !zeRenderCaps::InitGLEW())
            return;
        fs::create_directories(Data());
        m_Render = new zeRenderManager();
        m_Resources.AddResource(new zeGLManager());
        m_Resources.AddResource(new zeFBManager());
        m_Resources.AddResource(new zeTextureManager());
        m_Resources.AddResource(m_Render);
        m_Resources.AddResource(new zeShaderManager());
        m_Started = true;
        m_Resources.Init(m_Dir.str().c_str(), Data().c_str(), m_Project, 0, kWidth, kHeight, kWidth,
                         kHeight, nullptr, nullptr);
        if (!m_Render->Init(RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth, kHeight))
            return;
        zeConfig defaults;
        zeEffectBranchSwarm schema;
        schema.GetDefinition(defaults.GetConfigDefinition());
        if (!defaults.CreateDefault((Data() + "/defaults.cfg").c_str()))
            return;
        std::ifstream in(Data() + "/defaults.cfg");
        std::stringstream s;
        s << in.rdbuf();
        m_Defaults = s.str();
        zeResetTicksAbsoluteStep(1000);
        zeStartTimer();
        m_Ok = true;
    }
    ~Rig()
    {
        m_Effects.clear();
        if (m_Started)
            m_Resources.Finish();
        zeStopTimer();
        zeResetTicksAbsoluteStep(0);
    }
    bool ok() const { return m_Ok; }
    std::string Data() const { return m_Dir / "data"; }
    zeRenderManager* Render() { return m_Render; }

    // The effect of a side x side grid drawn by the render shader (or the
    // immediate drawer), initialised once and kept for the run; a settled
    // one (see Settle) apart from the others.
    zeEffectBranchSwarm* Effect(int side, bool immediate, bool settled = false)
    {
        const std::string label =
            "bs" + std::to_string(side) + (immediate ? "i" : "s") + (settled ? "r" : "");
        auto& slot = m_Effects[label];
        if (slot != nullptr)
            return slot.get();
        fs::copy(ZE_BENCH_SOURCE_DIR "/data/samples/branchswarm/swarm", Data() + "/" + label);
        std::string text = m_Defaults;
        text = zetest::SetParamValue(text, "width", std::to_string(side));
        text = zetest::SetParamValue(text, "height", std::to_string(side));
        text = zetest::SetParamValue(text, "geometry_shader_off", immediate ? "1" : "0");
        std::ofstream(Data() + "/" + label + ".cfg") << text;
        slot = std::make_unique<zeEffectBranchSwarm>();
        slot->SetResourceManager(&m_Resources);
        slot->SetConfigName(label.c_str());
        slot->SetLabelName(label.c_str());
        if (!slot->Init())
        {
            slot.reset();
            return nullptr;
        }
        slot->m_iScreenWidth = kWidth;
        slot->m_iScreenHeight = kHeight;
        zeTempo& clock = slot->GetEffectState().tempo;
        clock.Init();
        zeGetTicksAbsoluteStep(9000);
        slot->UpdateParameters();
        zeResetTicksAbsoluteStep(1000);
        zeStartTimer();
        clock.Init();
        zeGetTicksAbsoluteStep(9000);
        if (settled)
            Settle(slot.get());
        return slot.get();
    }

    // Both textures of each motion pair (velocity, position, normal, scale,
    // orientation) hold 1e-40 and -1e-40 in every component.
    static void Settle(zeEffectBranchSwarm* e)
    {
        for (int k = 4; k < 9; k++)
        {
            const zeBranchSwarmPair pair = e->Pair(k);
            for (zeTexture* t : {*pair.main, *pair.swap})
            {
                if (t == nullptr)
                    continue;
                std::vector<float> tiny(static_cast<size_t>(t->GetWidth()) * t->GetHeight() * 4);
                for (size_t i = 0; i < tiny.size(); i++)
                    tiny[i] = i % 2 == 0 ? 1e-40f : -1e-40f;
                glBindTexture(GL_TEXTURE_2D, t->GetGLId());
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(t->GetWidth()),
                                static_cast<GLsizei>(t->GetHeight()), GL_RGBA, GL_FLOAT,
                                tiny.data());
            }
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

private:
    std::unique_ptr<zetest::GLContext> m_Context;
    zetest::TempDir m_Dir;
    zeConfig m_Project;
    zeResourceManager m_Resources;
    zeRenderManager* m_Render = nullptr;
    bool m_Started = false;
    bool m_Ok = false;
    std::string m_Defaults;
    std::map<std::string, std::unique_ptr<zeEffectBranchSwarm>> m_Effects;
};

Rig* TheRig()
{
    static std::unique_ptr<Rig> rig;
    if (rig == nullptr)
        rig = std::make_unique<Rig>();
    return rig->ok() ? rig.get() : nullptr;
}

// The rig's effect for the benchmark's side (its argument), drawn by the
// immediate drawer or not; nullptr, with the benchmark skipped, when there
// is none.
zeEffectBranchSwarm* StartedEffect(benchmark::State& state, bool immediate, bool settled = false)
{
    Rig* rig = TheRig();
    const int side = static_cast<int>(state.range(0));
    zeEffectBranchSwarm* e = rig != nullptr ? rig->Effect(side, immediate, settled) : nullptr;
    if (e == nullptr)
        state.SkipWithError("no GL context or the effect did not start");
    return e;
}

// ---- Drawing -----------------------------------------------------------------------

// The camera the effect's frame sets before its drawer: the perspective of
// the whole frame, looking from the default eye (0, 0, 10) at the origin;
// an identity model view. Push: saves both matrices first; otherwise
// restores them.
void Camera(bool push)
{
    if (!push)
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(kWidth) / kHeight, 0.01, 1000.0);
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
}

void Drawer(benchmark::State& state, bool immediate)
{
    zeEffectBranchSwarm* e = StartedEffect(state, immediate);
    if (e == nullptr)
        return;
    const int side = static_cast<int>(state.range(0));
    zeRenderManager* render = TheRig()->Render();
    for (auto _ : state)
    {
        render->BeginDrawEffect();
        if (immediate)
        {
            Camera(true);
            e->DrawBranchSwarm(nullptr, nullptr);
            Camera(false);
        }
        else
            e->DrawBranchSwarmVBO(nullptr, nullptr);
        render->EndDrawEffect();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_BranchSwarmShaderDrawer(benchmark::State& state)
{
    Drawer(state, false);
}
BENCHMARK(BM_BranchSwarmShaderDrawer)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->ArgName("side")
    ->Unit(benchmark::kMicrosecond);

void BM_BranchSwarmImmediateDrawer(benchmark::State& state)
{
    Drawer(state, true);
}
BENCHMARK(BM_BranchSwarmImmediateDrawer)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->ArgName("side")
    ->Unit(benchmark::kMicrosecond);

// The same grid of coloured points (the sample's positions and colours) in
// one vertex buffer uploaded once, drawn in one call.
void BM_GridFromOneVBO(benchmark::State& state)
{
    Rig* rig = TheRig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    std::vector<float> vertices;
    for (int j = 0; j < side; j++)
        for (int i = 0; i < side; i++)
        {
            const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(side);
            const float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(side);
            vertices.insert(vertices.end(), {(u - 0.5f) * 8.0f, (v - 0.5f) * 8.0f, 0.0f,
                                             0.4f + 0.6f * u, 0.4f + 0.6f * v, 0.9f, 1.0f});
        }
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    zeRenderManager* render = rig->Render();
    const GLsizei stride = 7 * sizeof(float);
    for (auto _ : state)
    {
        render->BeginDrawEffect();
        Camera(true);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glDrawArrays(GL_POINTS, 0, side * side);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        Camera(false);
        render->EndDrawEffect();
        glFinish();
    }
    glDeleteBuffers(1, &vbo);
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_GridFromOneVBO)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->ArgName("side")
    ->Unit(benchmark::kMicrosecond);

// ---- Simulation ----------------------------------------------------------------------

// One frame step: a filter of each of the nine pairs, the six read-backs,
// the time step, the script hook and the drawing settings.
void BM_BranchSwarmStep(benchmark::State& state)
{
    zeEffectBranchSwarm* e = StartedEffect(state, false, state.range(1) != 0);
    if (e == nullptr)
        return;
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        e->UpdateParameters();
        glFinish();
    }
    benchmark::DoNotOptimize(e->PositionArray()[0]);
    state.SetItemsProcessed(state.iterations() * side * side);
    state.counters["flushed"] = s_SubnormalsFlushed ? 1 : 0;
}
BENCHMARK(BM_BranchSwarmStep)
    ->ArgsProduct({{64, 256}, {0, 1}})
    ->ArgNames({"side", "settled"})
    ->Unit(benchmark::kMicrosecond);

// The same nine filter passes alone (each pair's main filter, applied as the
// step applies it), without read-backs or bookkeeping.
void BM_NineFilterPasses(benchmark::State& state)
{
    zeEffectBranchSwarm* e = StartedEffect(state, false);
    if (e == nullptr)
        return;
    const int side = static_cast<int>(state.range(0));
    zeTempo* tempo = &e->GetEffectState().tempo;
    for (auto _ : state)
    {
        for (int k = 0; k < 9; k++)
        {
            zeTextureFilter* f = *e->Pair(k).mainFilter;
            if (f != nullptr)
                f->Apply(e, tempo);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_NineFilterPasses)->Arg(64)->Arg(256)->ArgName("side")->Unit(benchmark::kMicrosecond);

} // namespace
