// The tunnel and image-flow effects drawn as the console draws them (inside
// the render manager's effect bracket, into the 1280 x 720 render
// framebuffer), one Draw and a glFinish per iteration, against a plain
// textured quad over the whole frame drawn the same way:
//   - tubeway at its default counts (12 sides, 32 segments) and at the
//     largest (64 x 64), with the wobble and twist amplitudes set;
//   - pictureriver with three pictures flowing horizontally;
//   - the quad, with the same picture.
// The picture is the sample project's 256 x 192 sunset. The frame budget at
// 60 frames per second is 16.7 ms.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <filesystem>
#include <memory>
#include <string>

#include "effectplugins/ze_effect_rig.h"
#include "effects/tubeway/zeEffectTubeway.h"

namespace
{

using zetest::ConfigFile;
using zetest::EffectRig;
using zetest::One;
using zetest::Param;

const int Width = 1280;
const int Height = 720;

// An effect that draws its texture on one quad over the whole frame.
class PlainQuad : public zeEffect
{
public:
    explicit PlainQuad(unsigned int texture) : m_Texture(texture)
    {
        SetName("plainquad");
        SetConfigName("plainquad");
        SetLabelName("plainquad");
    }
    bool Init() override { return PreInit(); }
    bool Finish() override { return PreFinish(); }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        PreDraw(tempo, parent);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    }

private:
    unsigned int m_Texture;
};

// A rig drawing into a 1280 x 720 framebuffer, with the sample pictures in
// its data folder.
std::unique_ptr<EffectRig> MakeRig()
{
    auto rig = std::make_unique<EffectRig>(64, 64);
    if (!rig->ok() || !rig->Start(Width, Height, Width, Height, RENDERMANAGER_MODE_FRAMEBUFFER))
        return nullptr;
    for (const char* picture : {"sunset.png", "sea.png", "field.png"})
        std::filesystem::copy_file(std::string(ZE_BENCH_SOURCE_DIR) +
                                       "/data/samples/pictureriver/" + picture,
                                   rig->Render().DataPath() + "/" + picture);
    return rig;
}

void Frames(benchmark::State& state, EffectRig& rig, zeEffect* effect)
{
    rig.Render().Render()->BeginDraw();
    for (auto _ : state)
    {
        rig.Draw(effect);
        glFinish();
    }
}

std::string Tunnel(int sides, int segments)
{
    return Param("texture", "TEXTURE", "<VAL>" + zetest::D("sunset.png") + "</VAL>") +
           One("sides", "NUM", std::to_string(sides), "INT") +
           One("segments", "NUM", std::to_string(segments), "INT") +
           One("target_translatex", "TRANSLATEX", "0.6", "FUNCTION") +
           One("target_translatey", "TRANSLATEY", "0.4", "FUNCTION") +
           One("target_rotate", "ROTATEZ", "20.0", "FUNCTION");
}

void BM_Tubeway(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    rig->WriteConfig("tunnel", ConfigFile("tubeway", Tunnel(static_cast<int>(state.range(0)),
                                                            static_cast<int>(state.range(1)))));
    zeEffect* tunnel = rig->Load(ZE_ZOB_EFFECT, "tubeway", "tunnel");
    if (tunnel == nullptr)
    {
        state.SkipWithError("tubeway did not load");
        return;
    }
    Frames(state, *rig, tunnel);
}
// Sides and segments: the defaults and the largest counts.
BENCHMARK(BM_Tubeway)->Args({12, 32})->Args({64, 64})->Unit(benchmark::kMillisecond);

void BM_PictureRiver(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    rig->WriteConfig("river", ConfigFile("pictureriver",
                                         Param("images", "TEXTURE",
                                               "<VAL>" + zetest::D("sunset.png") + "</VAL><VAL>" +
                                                   zetest::D("sea.png") + "</VAL><VAL>" +
                                                   zetest::D("field.png") + "</VAL>") +
                                             One("velocity", "FUNCTION", "0.01", "FUNCTION")));
    zeEffect* river = rig->Load(ZE_ZOB_EFFECT, "pictureriver", "river");
    if (river == nullptr)
    {
        state.SkipWithError("pictureriver did not load");
        return;
    }
    Frames(state, *rig, river);
}
BENCHMARK(BM_PictureRiver)->Unit(benchmark::kMillisecond);

void BM_TexturedQuad(benchmark::State& state)
{
    std::unique_ptr<EffectRig> rig = MakeRig();
    if (!rig)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The picture, loaded as the tunnel loads it.
    rig->WriteConfig("tunnel", ConfigFile("tubeway", Tunnel(12, 32)));
    zeEffect* tunnel = rig->Load(ZE_ZOB_EFFECT, "tubeway", "tunnel");
    const unsigned int texture =
        tunnel != nullptr ? tunnel->GetConfig().GetGLId(zeParamReference(zeEffectTubeway::TEXTURE))
                          : 0u;
    if (texture == 0)
    {
        state.SkipWithError("no picture");
        return;
    }
    rig->WriteConfig("plainquad", ConfigFile("plainquad", ""));
    PlainQuad quad(texture);
    quad.SetResourceManager(&rig->Render().Resources());
    if (!quad.Init())
    {
        state.SkipWithError("the quad did not start");
        return;
    }
    Frames(state, *rig, &quad);
    quad.Finish();
}
BENCHMARK(BM_TexturedQuad)->Unit(benchmark::kMillisecond);

} // namespace
