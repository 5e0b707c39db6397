// The editor's preview frame at 1920 x 1080 in a real main window on the X
// display (run it under xvfb-run), a 50-object project of the console tests'
// plug-ins open, against the player's plain buffer swap on the same canvas:
//   BM_CanvasSwap                 the canvas's own SwapBuffers, as the player
//                                 ends its frame: the baseline
//   BM_ViewSwapBuffers/mirror:0   zeConductorFrame::ViewSwapBuffers with the
//                                 output in the preview panel's canvas
//   BM_ViewSwapBuffers/mirror:1   the same with the output in the output
//                                 window, mirrored into the preview
//   BM_ConsoleFrame/mirror:0|1    a whole frame of the project (Interaction,
//                                 Update, Draw; the Draw ends in
//                                 ViewSwapBuffers)
#include <benchmark/benchmark.h>

#include <wx/app.h>

#include "editor/ze_editor_rig.h"
#include "zeGLCanvas.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"

namespace
{

const int kWidth = 1920;
const int kHeight = 1080;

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
            rig->console->Pause();
    }
    bool ok = false;
    zetest::EditorRig* rig = nullptr;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

// The output where the case wants it, at 1920 x 1080; null when it cannot be.
zeGLCanvas* Output(bool mirror)
{
    Editor& editor = TheEditor();
    if (!editor.ok)
        return nullptr;
    zeConductorFrame* frame = editor.rig->frame;
    zePreviewFrame* window = frame->GetPreviewFrame();
    const bool external = window != nullptr && frame->GetCanvas() == window->m_pGLCanvas;
    if (external != mirror)
        frame->ExternalOutput();
    auto* canvas = static_cast<zeGLCanvas*>(frame->GetCanvas());
    if (canvas == nullptr)
        return nullptr;
    if (mirror)
        frame->GetPreviewFrame()->SetClientSize(kWidth, kHeight);
    else
        canvas->SetSize(kWidth, kHeight);
    zetest::Pump(
        [&]()
        { return canvas->IsInitialised() && canvas->GetClientSize() == wxSize(kWidth, kHeight); },
        10);
    if (canvas->GetClientSize() != wxSize(kWidth, kHeight) || !canvas->MakeCurrent())
        return nullptr;
    return canvas;
}

void BM_CanvasSwap(benchmark::State& state)
{
    zeGLCanvas* canvas = Output(false);
    if (canvas == nullptr)
    {
        state.SkipWithError("no 1920x1080 canvas");
        return;
    }
    for (auto _ : state)
        canvas->SwapBuffers();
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

void BM_ConsoleFrame(benchmark::State& state)
{
    zeGLCanvas* canvas = Output(state.range(0) != 0);
    if (canvas == nullptr)
    {
        state.SkipWithError("no 1920x1080 canvas");
        return;
    }
    zeConductorConsole* console = TheEditor().rig->console;
    for (auto _ : state)
    {
        console->Interaction();
        console->Update();
        console->Draw();
    }
}

BENCHMARK(BM_CanvasSwap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSwapBuffers)->ArgName("mirror")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleFrame)->ArgName("mirror")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
