// The frame plug-ins that work on the whole frame, drawn as the console draws
// them (inside the render manager's effect bracket, into the 1920 x 1080
// render framebuffer), one Draw and a glFinish per iteration:
//   - reflector with 20 point and 20 line fields against no field;
//   - tileblend in mesh mode (configuration 0) and tile mode (configuration
//     3) against an empty post-effect.
// The frame budget at 60 frames per second is 16.7 ms.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <memory>
#include <string>

#include "effectplugins/ze_effect_rig.h"

namespace
{

using zetest::ConfigFile;
using zetest::D;
using zetest::EffectRig;
using zetest::One;
using zetest::Param;

const int Width = 1920;
const int Height = 1080;

// A post-effect that only prepares its tempo: the cost of the bracket.
class EmptyPost : public zePostEffect
{
public:
    EmptyPost()
    {
        SetName("empty");
        SetConfigName("empty");
        SetLabelName("empty");
    }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override { PreDraw(tempo, parent); }
};

std::unique_ptr<EffectRig> MakeRig()
{
    auto rig = std::make_unique<EffectRig>(64, 64);
    if (!rig->ok() || !rig->Start(Width, Height, Width, Height, RENDERMANAGER_MODE_FRAMEBUFFER))
        return nullptr;
    return rig;
}

void Frames(benchmark::State& state, EffectRig& rig, zeEffect* effect)
{
    zeRenderManager* render = rig.Render().Render();
    render->BeginDraw();
    for (auto _ : state)
    {
        rig.Draw(effect);
        glFinish();
    }
}

std::string Fields(int n)
{
    std::string dots;
    std::string lines;
    for (int i = 0; i < n; i++)
    {
        const std::string x = std::to_string(-0.4 + 0.04 * i);
        dots += D("0.001", "FUNCTION") + D(i % 2 ? "L" : "E") + D("0.01*sin(x)", "FUNCTION") +
                D(x, "FUNCTION") + D("0.1*cos(x)", "FUNCTION") + D("p");
        lines += D("0.0", "FUNCTION") + D("L") + D("0.001", "FUNCTION") + D("1.0", "FUNCTION") +
                 D(x, "FUNCTION") + D(x, "FUNCTION") + D("0.0", "FUNCTION") + D("l");
    }
    if (n == 0)
        return "";
    return Param("dots", "COMPOSE", "<VAL>" + dots + "</VAL>") +
           Param("lines", "COMPOSE", "<VAL>" + lines + "</VAL>");
}

void BM_Reflector(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    rig->WriteConfig("mirror", ConfigFile("reflector", Fields(static_cast<int>(state.range(0)))));
    zeEffect* mirror = rig->Load(ZE_ZOB_PREEFFECT, "reflector", "mirror");
    if (mirror == nullptr)
    {
        state.SkipWithError("reflector did not load");
        return;
    }
    Frames(state, *rig, mirror);
}
BENCHMARK(BM_Reflector)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_TileBlend(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    rig->WriteConfig("wall", ConfigFile("tileblend", One("configuration", "NUM",
                                                         std::to_string(state.range(0)), "NUM")));
    zeEffect* wall = rig->Load(ZE_ZOB_POSTEFFECT, "tileblend", "wall");
    if (wall == nullptr)
    {
        state.SkipWithError("tileblend did not load");
        return;
    }
    Frames(state, *rig, wall);
}
BENCHMARK(BM_TileBlend)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_EmptyPostEffect(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    rig->WriteConfig("empty", ConfigFile("empty", ""));
    EmptyPost empty;
    empty.SetResourceManager(&rig->Render().Resources());
    if (!empty.Init())
    {
        state.SkipWithError("empty post-effect did not start");
        return;
    }
    Frames(state, *rig, &empty);
    empty.Finish();
}
BENCHMARK(BM_EmptyPostEffect)->Unit(benchmark::kMillisecond);

} // namespace
