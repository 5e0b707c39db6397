// Rendering a session frame to disk: the session's StepRender (the frame
// captured into the screen texture, read back and encoded by the render
// manager's screenshot) at 1024 x 768 and 1920 x 1080, as JPEG ("JPGGOOD")
// and PNG, against FreeImage encoding the same pixels alone (from memory to
// a file in the same folder). The frame is a gradient with fine detail, so
// that the encoders work as on a drawn frame. Each size has its own GL
// context on the X display (Xvfb and llvmpipe here); without a display every
// benchmark is skipped. Quote the pairs as ratios.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <FreeImage.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/zeConsoleState.h"
#include "console/zeDataSession.h"
#include "foundation/zeTimer.h"
#include "render/ze_render_rig.h"
#include "resources/zeDataManager.h"

namespace
{

// One rig at a time, for the size asked (the benchmarks run size by size).
zetest::RenderRig* Rig(int width, int height)
{
    static std::unique_ptr<zetest::RenderRig> rig;
    static int size[2] = {0, 0};
    if (size[0] == width && size[1] == height)
        return rig.get();
    rig.reset();
    size[0] = width;
    size[1] = height;
    rig = std::make_unique<zetest::RenderRig>(width, height);
    if (!rig->ok() || !rig->Start(RENDERMANAGER_MODE_NORMAL, width, height, width, height))
        rig.reset();
    return rig.get();
}

// The frame's pixels (RGB, bottom row first).
std::vector<unsigned char> Pattern(int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            p[2] = static_cast<unsigned char>((x * 7 + y * 13) ^ (x >> 3));
        }
    return pixels;
}

void DrawPattern(int width, int height)
{
    const std::vector<unsigned char> pixels = Pattern(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glFinish();
}

void BM_SessionFrame(benchmark::State& state, int width, int height, const char* format)
{
    zetest::RenderRig* rig = Rig(width, height);
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zeDataSession* session = rig->Resources().GetDataMan()->GetSession();
    if (session == nullptr)
    {
        state.SkipWithError("no session");
        return;
    }
    DrawPattern(width, height);
    zeConsoleState console;
    console.renderformat = format;
    session->Render(console);
    for (auto _ : state)
        session->StepRender(console);
    session->StopRender(console);
    const std::string first = std::string(static_cast<const char*>(session->GetRenderedFolder())) +
                              "/frame_0000000" + (std::string(format) == "PNG" ? ".png" : ".jpg");
    if (!std::filesystem::exists(first))
        state.SkipWithError("no frame written");
    std::filesystem::remove_all(static_cast<const char*>(session->GetRenderedFolder()));
}

void BM_FreeImageEncode(benchmark::State& state, int width, int height, const char* format)
{
    zetest::RenderRig* rig = Rig(width, height);
    if (rig == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    DrawPattern(width, height);
    // The same pixels, read once, in FreeImage's byte order.
    const int pitch = ((width * 3 + 3) / 4) * 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    const bool jpeg = std::string(format) != "PNG";
    const std::string folder = rig->DataPath() + "/encode";
    std::filesystem::create_directories(folder);
    int n = 0;
    for (auto _ : state)
    {
        FIBITMAP* image =
            FreeImage_ConvertFromRawBits(pixels.data(), width, height, pitch, 24, FI_RGBA_RED_MASK,
                                         FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
        const std::string file =
            folder + "/frame_" + std::to_string(n++) + (jpeg ? ".jpg" : ".png");
        FreeImage_Save(jpeg ? FIF_JPEG : FIF_PNG, image, file.c_str(), jpeg ? JPEG_QUALITYGOOD : 0);
        FreeImage_Unload(image);
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_SessionFrame, jpg_1024x768, 1024, 768, "JPGGOOD")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_FreeImageEncode, jpg_1024x768, 1024, 768, "JPGGOOD")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_SessionFrame, png_1024x768, 1024, 768, "PNG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_FreeImageEncode, png_1024x768, 1024, 768, "PNG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_SessionFrame, jpg_1920x1080, 1920, 1080, "JPGGOOD")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_FreeImageEncode, jpg_1920x1080, 1920, 1080, "JPGGOOD")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_SessionFrame, png_1920x1080, 1920, 1080, "PNG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_FreeImageEncode, png_1920x1080, 1920, 1080, "PNG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
