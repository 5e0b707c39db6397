// The plainswarm particle effect's per-frame costs, on grids of 9 x 9,
// 32 x 32 and 100 x 100 particles, every particle alive:
//   - the simulation step (ageing and emission, forces, Euler integration;
//     the parameters are copied once per frame apart, BM_PlainSwarmParameters)
//     against a minimal hand-written Euler integrator of the same force
//     (attraction to a point, gravity times mass, viscous drag) over arrays
//     of the same particle count;
//   - the drawing of the particles (one oriented quad each, with the
//     parameters evaluated per particle) against a minimal immediate-mode
//     loop of one translated, coloured quad per particle;
// each with constant parameters and with per-particle FUNCTION parameters
// (expressions of "particlei", "particlej" and "particletime"). The drawing
// runs on the GL context of an X display (Xvfb and llvmpipe here) and ends
// with glFinish; without a display the drawing benchmarks are skipped.
// BM_PlainSwarmMemory draws 10,000 whole frames and reports how resident
// memory and the heap grow over them.
// The simulation benchmarks time their step from the start (settled:0, the
// swarm moving towards its attractor) and at rest (settled:1, every
// particle on the attractor, its offsets and velocities 1e-40, below the
// smallest normal float), as a show's swarm is after some minutes. The
// benchmark computes with subnormal numbers flushed to zero, as the show's
// threads do: without that, a step at rest costs some 50 times its normal
// cost, and a swarm left to settle within a long run, as the smallest grids
// do within the default time, comes to that too.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeFloatingPoint.h"
#include "foundation/zeTimer.h"
#include "objects/zeConnector.h"
#include "render/ze_render_rig.h"
#include "zeEffectPlainSwarm.h"

namespace
{

const int kWidth = 640;
const int kHeight = 480;

// The benchmark's thread, which runs every case, computes as the show's
// threads do, from before the first case.
const bool s_SubnormalsFlushed = zeFlushSubnormals();

// Below the smallest normal float (about 1.2e-38).
const float kTiny = 1e-40f;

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
        if (zeIsTimerStopped())
            zeStartTimer();
    }
    return rig.get();
}

std::string Replace(std::string text, const std::string& name, const std::string& type,
                    const std::string& value)
{
    const size_t start = text.find("<PARAM name=\"" + name + "\"");
    const size_t end = text.find("</PARAM>", start);
    const size_t tagEnd = text.find('>', start) + 1;
    return text.substr(0, tagEnd) + "<VAL><D type=\"" + type + "\">" + value + "</D></VAL>" +
           text.substr(end);
}

// An initialised effect with a side x side grid, every particle alive and
// moving towards a point; `functions` makes the particle transform and the
// colour expressions of the particle's inlets.
class Swarm
{
public:
    Swarm(zetest::RenderRig* rig, int side, bool functions)
    {
        std::ifstream in(ZE_BENCH_SOURCE_DIR "/data/effects/plainswarm.cfg");
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        text = Replace(text, "width", "NUM", std::to_string(side));
        text = Replace(text, "height", "NUM", std::to_string(side));
        text = Replace(text, "emitionperiod", "FUNCTION", "0");
        text = Replace(text, "maxage", "FUNCTION", "0");
        text = Replace(text, "gravity", "FUNCTION", "0.5");
        text = Replace(text, "attractorvectorx", "FUNCTION", "1");
        if (functions)
        {
            text = Replace(text, "scalex_particle", "SCALEX", "1 + 0.001 * particlei");
            text = Replace(text, "scaley_particle", "SCALEY", "1 + 0.001 * particlej");
            text = Replace(text, "deltaz_particle", "TRANSLATEZ", "0.01 * sin(particletime)");
            text = Replace(text, "rotatez_particle", "ROTATEZ", "particleindex");
        }
        const std::string name = "bench" + std::to_string(side) + (functions ? "f" : "c");
        std::filesystem::create_directories(rig->DataPath());
        std::ofstream(rig->DataPath() + "/" + name + ".cfg") << text;
        m_Effect.SetResourceManager(&rig->Resources());
        m_Effect.SetConfigName(name.c_str());
        m_Effect.SetLabelName(name.c_str());
        m_Ok = m_Effect.Init();
    }
    ~Swarm() { m_Effect.Finish(); }

    bool ok() const { return m_Ok; }
    zeEffectPlainSwarm& effect() { return m_Effect; }

    // Every particle at rest on the attractor (1, 0, 0): offsets from it and
    // velocities of a tiny size, as a swarm has them after a long rest.
    void Settle(int count)
    {
        for (int k = 0; k < count; k++)
            if (zePlainSwarm* p = m_Effect.GetParticle(k))
            {
                p->Pos3d = zeVector3<float>(1.0f, kTiny, -kTiny);
                p->Velocity = zeVector3<float>(kTiny, -kTiny, kTiny);
            }
    }

private:
    zeEffectPlainSwarm m_Effect;
    bool m_Ok = false;
};

// ---- Simulation ------------------------------------------------------------------

void BM_PlainSwarmStep(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    Swarm swarm(rig, side, state.range(1) != 0);
    if (!swarm.ok())
    {
        state.SkipWithError("effect did not start");
        return;
    }
    if (state.range(2) != 0)
        swarm.Settle(side * side);
    for (auto _ : state)
        swarm.effect().UpdateParticles(0.01, 0);
    benchmark::DoNotOptimize(swarm.effect().GetParticle(0)->Pos3d.X());
    state.SetItemsProcessed(state.iterations() * side * side);
    state.counters["flushed"] = s_SubnormalsFlushed ? 1 : 0;
}
BENCHMARK(BM_PlainSwarmStep)
    ->ArgsProduct({{9, 32, 100}, {0, 1}, {0, 1}})
    ->ArgNames({"side", "functions", "settled"})
    ->Unit(benchmark::kMicrosecond);

// The per-frame copy of the parameters (once per frame, whatever the grid).
void BM_PlainSwarmParameters(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Swarm swarm(rig, 9, state.range(0) != 0);
    if (!swarm.ok())
    {
        state.SkipWithError("effect did not start");
        return;
    }
    for (auto _ : state)
        swarm.effect().UpdateParameters();
}
BENCHMARK(BM_PlainSwarmParameters)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("functions")
    ->Unit(benchmark::kMicrosecond);

// The same force and Euler step written plainly over arrays.
void BM_MinimalEuler(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0) * state.range(0));
    const bool settled = state.range(1) != 0;
    std::vector<float> p(static_cast<size_t>(n) * 3), v(p.size(), settled ? kTiny : 0.1f);
    const float a[3] = {1.0f, 0.0f, 0.0f};
    // At rest: on the attractor, as the effect's settled swarm.
    const float offset[3] = {0.0f, kTiny, -kTiny};
    for (size_t i = 0; i < p.size(); i++)
        p[i] = settled ? a[i % 3] + offset[i % 3] : static_cast<float>(i % 97) * 0.1f;
    const double gravity = 0.5, viscosity = 0.8, mass = 10.0;
    const float dt = 0.01f;
    for (auto _ : state)
    {
        for (int k = 0; k < n; k++)
        {
            float* pk = &p[static_cast<size_t>(k) * 3];
            float* vk = &v[static_cast<size_t>(k) * 3];
            const float gm = static_cast<float>(gravity * mass);
            float f[3];
            for (int c = 0; c < 3; c++)
                f[c] = (a[c] - pk[c]) * gm - vk[c] * static_cast<float>(viscosity);
            for (int c = 0; c < 3; c++)
            {
                const float dp = vk[c];
                const float dv = f[c] / static_cast<float>(mass);
                pk[c] += dp * dt;
                vk[c] += dv * dt;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(p.data());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["flushed"] = s_SubnormalsFlushed ? 1 : 0;
}
BENCHMARK(BM_MinimalEuler)
    ->ArgsProduct({{9, 32, 100}, {0, 1}})
    ->ArgNames({"side", "settled"})
    ->Unit(benchmark::kMicrosecond);

// ---- Drawing -----------------------------------------------------------------------

void BM_PlainSwarmDraw(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    Swarm swarm(rig, side, state.range(1) != 0);
    if (!swarm.ok())
    {
        state.SkipWithError("effect did not start");
        return;
    }
    zeRenderManager* render = rig->Render();
    for (auto _ : state)
    {
        render->BeginDrawEffect();
        swarm.effect().DrawParticles(nullptr, nullptr);
        render->EndDrawEffect();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PlainSwarmDraw)
    ->ArgsProduct({{9, 32, 100}, {0, 1}})
    ->ArgNames({"side", "functions"})
    ->Unit(benchmark::kMicrosecond);

// One translated, coloured quad per particle in immediate mode, of the size
// and at the place of the effect's particles (the emitter's 10 units cut into
// side cells, all at the origin before any step).
void BM_MinimalQuads(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const float h = 5.0f / static_cast<float>(side);
    zeRenderManager* render = rig->Render();
    for (auto _ : state)
    {
        render->BeginDrawEffect();
        for (int j = 0; j < side; j++)
            for (int i = 0; i < side; i++)
            {
                glPushMatrix();
                glTranslatef(0.0f, 0.0f, 0.0f);
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                glBegin(GL_QUADS);
                glTexCoord2f(0, 0);
                glVertex3f(-h, h, 0.0f);
                glTexCoord2f(1, 0);
                glVertex3f(h, h, 0.0f);
                glTexCoord2f(1, 1);
                glVertex3f(h, -h, 0.0f);
                glTexCoord2f(0, 1);
                glVertex3f(-h, -h, 0.0f);
                glEnd();
                glPopMatrix();
            }
        render->EndDrawEffect();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MinimalQuads)
    ->Arg(9)
    ->Arg(32)
    ->Arg(100)
    ->ArgName("side")
    ->Unit(benchmark::kMicrosecond);

// ---- Memory ------------------------------------------------------------------------

// Resident memory of the process in kB (0 where /proc is not there).
long ResidentKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Bytes of the heap in use (0 without glibc).
double HeapBytes()
{
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0.0;
#endif
}

// 10,000 whole frames of the shipped 9 x 9 grid, every particle alive and
// moving, the effect's tempo running 16 ms a frame. The counters give the
// growth of resident memory and of the heap from frame 1,000 (the driver's
// caches are filled by then) to frame 10,000, in kB. With flush:1 each
// frame ends with glFlush, as the player's buffer swap ends it. With flush:0
// the frames are never handed on: the GL driver (Mesa's llvmpipe here) keeps
// every frame's drawing queued until its queue is full and only then renders
// it, so the figures swing up and down with that queue, whatever the effect.
// One run of each is the figure: it is not repeated, whatever the
// repetitions asked of the other benchmarks (each run takes most of a
// minute on the software renderer).
void BM_PlainSwarmMemory(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const bool flush = state.range(0) != 0;
    Swarm swarm(rig, 9, false);
    if (!swarm.ok())
    {
        state.SkipWithError("effect did not start");
        return;
    }
    zeEffectPlainSwarm& e = swarm.effect();
    zeTempo& tempo = e.GetEffectState().tempo;
    tempo.Start();
    zeRenderManager* render = rig->Render();
    const int frames = 10000;
    const int settled = 1000;
    long rss0 = 0, rss1 = 0;
    double heap0 = 0.0, heap1 = 0.0;
    for (auto _ : state)
    {
        for (int f = 0; f < frames; f++)
        {
            tempo.SetDuration(static_cast<uint32_t>(1000 + 16 * f));
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            render->BeginDrawEffect();
            e.Draw(nullptr, nullptr);
            render->EndDrawEffect();
            if (flush)
                glFlush();
            if (f == settled - 1)
            {
                rss0 = ResidentKb();
                heap0 = HeapBytes();
            }
        }
        glFinish();
        rss1 = ResidentKb();
        heap1 = HeapBytes();
    }
    int visible = 0;
    for (int k = 0; k < 81; k++)
        visible += e.GetParticle(k) != nullptr && e.GetParticle(k)->Visible ? 1 : 0;
    state.counters["visible"] = visible;
    state.counters["rss_kB"] = static_cast<double>(rss1);
    state.counters["rss_growth_kB"] = static_cast<double>(rss1 - rss0);
    state.counters["heap_growth_kB"] = (heap1 - heap0) / 1024.0;
}
BENCHMARK(BM_PlainSwarmMemory)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("flush")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// The per-particle parameter work of the drawing alone: the four particle
// inlets set and the fourteen parameters evaluated, as the drawing does for
// every particle, with constant and with FUNCTION parameters.
void BM_PlainSwarmParticleParameters(benchmark::State& state)
{
    zetest::RenderRig* rig = Rig();
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    Swarm swarm(rig, side, state.range(1) != 0);
    if (!swarm.ok())
    {
        state.SkipWithError("effect did not start");
        return;
    }
    zeEffectPlainSwarm& e = swarm.effect();
    zeConfig& config = e.GetConfig();
    zeInlets& inlets = e.GetInlets();
    const int refs[] = {PS_DELTAZ_PARTICLE,  PS_DELTAY_PARTICLE,  PS_DELTAX_PARTICLE,
                        PS_ROTATEZ_PARTICLE, PS_ROTATEY_PARTICLE, PS_ROTATEX_PARTICLE,
                        PS_SCALEZ_PARTICLE,  PS_SCALEY_PARTICLE,  PS_SCALEX_PARTICLE};
    zeValue& color = config[zeParamReference(PS_COLOR)].GetValue(-1);
    zeParam& alpha = config[zeParamReference(PS_ALPHA)];
    double sum = 0.0;
    for (auto _ : state)
    {
        for (int k = 0; k < side * side; k++)
        {
            for (int n = 0; n < 4; n++)
            {
                zeData* d = inlets.Get(n)->GetData();
                if (n == 0)
                    d->SetDouble(k * 0.001);
                else
                    d->SetLong(k);
                inlets.Get(n)->Update(true);
            }
            for (int r : refs)
                sum += config.Eval(zeParamReference(r));
            for (int c = 0; c < 4; c++)
                sum += color.GetSubValue(c).Eval();
            sum += alpha.GetData().Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PlainSwarmParticleParameters)
    ->ArgsProduct({{9, 32}, {0, 1}})
    ->ArgNames({"side", "functions"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
