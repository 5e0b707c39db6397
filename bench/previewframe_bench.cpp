// The editor's frame at 1920 x 1080 in a real main window on the X display
// (run it under xvfb-run with a screen of at least 1920 x 1080), a 50-object
// project of the console tests' plug-ins open, against the player's frame of
// the same project at the same size:
//   BM_PlayerFrame/mirror:0       the player's frame: Interaction, Update and
//                                 Draw of the library console, then the
//                                 buffer swap of its own GL window: the
//                                 baseline
//   BM_PlayerFrame/mirror:1       the same with the frame copied into the
//                                 preview texture before the swap, as the
//                                 player does while its preview window is
//                                 open
//   BM_ViewSwapBuffers/mirror:0   zeConductorFrame::ViewSwapBuffers alone
//                                 with the output in the preview panel's
//                                 canvas
//   BM_ViewSwapBuffers/mirror:1   the same with the output in the output
//                                 window, mirrored into the preview panel's
//                                 400 x 300 canvas
//   BM_EditorFrame/mirror:0|1     one step of the editor's console loop (what
//                                 its timer runs: Interaction, Update, Draw
//                                 ending in ViewSwapBuffers, the log drained
//                                 into the log notebook)
// Wall-clock times: the software renderer draws on threads of its own. The
// player's cases run first, before the editor's windows exist; the
// editor's frames are timed as loop steps, so that the console's timer (which
// only fires from the event loop) adds no frames of its own.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <wx/app.h>

#include "console/zeConsole.h"
#include "editor/ze_editor_rig.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"
#include "zeGLCanvas.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"
// Last: the X headers define names the toolkit's headers use.
#include "ze_gl_context.h"

namespace
{

const int kWidth = 1920;
const int kHeight = 1080;
// The preview panel's own canvas, where the output window is mirrored.
const int kPreviewWidth = 400;
const int kPreviewHeight = 300;

void BM_PlayerFrame(benchmark::State& state)
{
    const bool mirror = state.range(0) != 0;
    zetest::GLContext* gl = zetest::SharedGLContext(kWidth, kHeight);
    if (gl == nullptr)
    {
        state.SkipWithError("no GL context");
        return;
    }
    zetest::ConsoleRig rig;
    zetest::WriteFiftyObjectProject(rig);
    zeConsole console;
    if (!rig.Start(console, nullptr, nullptr, RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth,
                   kHeight))
    {
        state.SkipWithError("the project did not start");
        return;
    }
    console.ConsolePlay();
    zetest::TakeLog();
    GLuint preview = 0;
    zeTextureManager* textures = console.GetResourceMan()->GetTextureMan();
    if (mirror && textures != nullptr && textures->m_PreviewTextureId >= 0)
    {
        zeTexture* texture =
            textures->GetTexture(static_cast<unsigned int>(textures->m_PreviewTextureId));
        preview = texture != nullptr ? texture->GetGLId() : 0;
    }
    if (mirror && preview == 0)
        state.SkipWithError("no preview texture");
    for (auto _ : state)
    {
        console.Interaction();
        console.Update();
        console.Draw();
        if (preview != 0)
        {
            glBindTexture(GL_TEXTURE_2D, preview);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, kWidth, kHeight, 0);
        }
        glXSwapBuffers(gl->display(), gl->window());
    }
    console.ConsoleStop();
    console.Finish();
    zetest::TakeLog();
}

struct Editor
{
    Editor()
    {
        static int argc = 1;
        static char name[] = "previewframe_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return;
        rig = new zetest::EditorRig();
        zetest::WriteFiftyObjectProject(*rig);
        ok = rig->Open();
        if (ok)
            rig->console->Play();
    }
    bool ok = false;
    zetest::EditorRig* rig = nullptr;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

// How long the output may take to be a 1920 x 1080 canvas: the first one
// after start-up, on a loaded machine, is shown and sized late.
const double kCanvasDeadline = 120.0;

// The output where the case wants it, at 1920 x 1080; null when it cannot be.
// The sizes are asked again while the canvas is not there yet (a layout of
// the panels after start-up may size it anew). A case that once got no
// canvas gets none again, so that every repetition of it is skipped alike
// (repetitions that ran and ones that did not cannot be summed up).
zeGLCanvas* Output(bool mirror)
{
    static bool unusable[2] = {false, false};
    Editor& editor = TheEditor();
    if (!editor.ok || unusable[mirror ? 1 : 0])
        return nullptr;
    zeConductorFrame* frame = editor.rig->frame;
    zePreviewFrame* window = frame->GetPreviewFrame();
    const bool external = window != nullptr && frame->GetCanvas() == window->m_pGLCanvas;
    if (external != mirror)
        frame->ExternalOutput();
    auto* canvas = static_cast<zeGLCanvas*>(frame->GetCanvas());
    if (canvas == nullptr)
    {
        unusable[mirror ? 1 : 0] = true;
        return nullptr;
    }
    // The preview panel's canvas at the size the panel gives it, or the
    // output itself.
    zeGLCanvas* preview = frame->GetPreviewWindow()->m_pGLCanvas;
    const auto size = [&]()
    {
        if (mirror)
        {
            if (preview->GetSize() != wxSize(kPreviewWidth, kPreviewHeight))
                preview->SetSize(kPreviewWidth, kPreviewHeight);
            if (frame->GetPreviewFrame()->GetClientSize() != wxSize(kWidth, kHeight))
                frame->GetPreviewFrame()->SetClientSize(kWidth, kHeight);
        }
        else if (preview->GetSize() != wxSize(kWidth, kHeight))
            preview->SetSize(kWidth, kHeight);
    };
    size();
    zetest::Pump(
        [&]()
        {
            if (canvas->IsInitialised() && canvas->GetClientSize() == wxSize(kWidth, kHeight))
                return true;
            size();
            return false;
        },
        kCanvasDeadline);
    if (canvas->GetClientSize() != wxSize(kWidth, kHeight) || !canvas->MakeCurrent())
    {
        unusable[mirror ? 1 : 0] = true;
        return nullptr;
    }
    return canvas;
}

void BM_ViewSwapBuffers(benchmark::State& state)
{
    zeGLCanvas* canvas = Output(state.range(0) != 0);
    if (canvas == nullptr)
    {
        state.SkipWithError("no 1920x1080 canvas");
        return;
    }
    zeConductorFrame* frame = TheEditor().rig->frame;
    for (auto _ : state)
        frame->ViewSwapBuffers();
}

void BM_EditorFrame(benchmark::State& state)
{
    zeGLCanvas* canvas = Output(state.range(0) != 0);
    if (canvas == nullptr)
    {
        state.SkipWithError("no 1920x1080 canvas");
        return;
    }
    zeConductorConsole* console = TheEditor().rig->console;
    for (auto _ : state)
        console->ConsoleLoop();
}

BENCHMARK(BM_PlayerFrame)
    ->ArgName("mirror")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ViewSwapBuffers)
    ->ArgName("mirror")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EditorFrame)
    ->ArgName("mirror")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
