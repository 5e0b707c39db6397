// One keystroke in an object page's value editor, all the way to the editor's
// console and back, in a shown editor window on the X display (run it under
// xvfb-run). The aim is a round trip well within one 16 ms tick.
//   BM_PlainTextEdit          a bare wxTextCtrl taking the same text, its text
//                             event handled by nothing: the toolkit's own cost
//   BM_KeystrokeRoundTrip/text    a TEXT value typed into its editor: the
//                             SetValue through page, main window and core to
//                             the console, its ValueUpdated back to the editor
//                             and the inspector
//   BM_KeystrokeRoundTrip/alpha   the same for an ALPHA value, which the
//                             console resolves into an expression and the
//                             function page inspects
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "console/ze_console_rig.h"
#include "zeConductorChildFrame.h"
#include "zeConductorConsole.h"
#include "zeConductorCore.h"
#include "zeConductorFrame.h"
#include "zeConductorPrompt.h"
#include "zeFilesbook.h"
#include "zeValueCtrl.h"

namespace
{

void PumpFor(double seconds, bool (*done)(void*) = nullptr, void* data = nullptr)
{
    wxEventLoop own;
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxEventLoopActivator activate(active != nullptr ? active : &own);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < end && (done == nullptr || !done(data)))
    {
        wxEventLoopBase::GetActive()->DispatchTimeout(5);
        wxTheApp->ProcessPendingEvents();
    }
}

// The toolkit and an editor (main window, core, console) on a project of the
// console tests' plug-ins whose effect "e1" has a TEXT parameter, with e1's
// page open.
struct Editor
{
    Editor()
    {
        static int argc = 1;
        static char name[] = "inspector_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return;
        zeSetConductorPromptAnswerer([](const wxString&, const wxString&, long)
                                     { return static_cast<int>(wxOK); });
        rig.WriteObject("e1", zetest::Param("caption", "TEXT", zetest::Val({"first"})));
        rig.WriteObject("zelvanapioscin");
        rig.WriteObject("zelvanapioscout");
        rig.lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
        rig.WriteProject();

        frame = new zeConductorFrame("inspector bench");
        core = new zeConductorCore();
        core->SetUserInterface(frame);
        core->SetPaths((rig.dir.path() / "bin").string().c_str(),
                       (rig.dir.path() / "settings").string().c_str(),
                       rig.modules.Dir().str().c_str(), rig.data.c_str());
        core->Init();
        PumpFor(
            30,
            [](void* f)
            { return static_cast<zeConductorFrame*>(f)->GetCanvas()->IsShownOnScreen(); },
            frame);
        zeProjectDescriptor project;
        project.Set((rig.data + "/").c_str(), "project.zel");
        if (frame->OpenProject(project) != 1)
            return;
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (std::string(static_cast<char*>(zobs[i].m_ZobDefinition.GetLabelName())) == "e1")
                frame->OpenZob(zobs[i]);
        zeFilesbook* book = frame->GetFilesbook();
        for (size_t i = 0; i < book->GetPageCount() && page == nullptr; i++)
            page = book->GetObjectPage(i);
        ok = page != nullptr;
    }

    // The editor of the first value of the parameter of that name.
    zeValueCtrl* EditorOf(const char* parameter) const
    {
        const zeParamTreeItemList& items = page->GetParamTreeItems();
        for (int p = 0; p < static_cast<int>(items.Count()); p++)
            if (items[p].m_ParamDescriptor.m_ParamDefinition.GetName() == parameter)
                return page->GetValueCtrl(p, 0);
        return nullptr;
    }

    zetest::ConsoleRig rig;
    zeConductorFrame* frame = nullptr;
    zeConductorCore* core = nullptr;
    zeConductorChildFrame* page = nullptr;
    bool ok = false;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

void BM_PlainTextEdit(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.ok)
    {
        state.SkipWithError("no editor");
        return;
    }
    auto* field = new wxTextCtrl(editor.frame, wxID_ANY, "", wxPoint(0, 0), wxSize(150, 20));
    field->Bind(wxEVT_TEXT, [](wxCommandEvent&) {});
    int n = 0;
    for (auto _ : state)
        field->SetValue(++n % 2 == 0 ? "0.25" : "0.75");
    field->Destroy();
}

void BM_KeystrokeRoundTrip(benchmark::State& state, const char* parameter)
{
    Editor& editor = TheEditor();
    zeValueCtrl* ctrl = editor.ok ? editor.EditorOf(parameter) : nullptr;
    if (ctrl == nullptr || ctrl->GetText(1) == nullptr)
    {
        state.SkipWithError("no value editor");
        return;
    }
    const int before = editor.frame->GetValueUpdates();
    int n = 0;
    for (auto _ : state)
        ctrl->GetText(1)->SetValue(++n % 2 == 0 ? "0.25" : "0.75");
    // Every keystroke came back from the console before it returned.
    if (editor.frame->GetValueUpdates() - before != n)
        state.SkipWithError("a keystroke did not come back");
}

BENCHMARK(BM_PlainTextEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeRoundTrip, text, "caption")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeRoundTrip, alpha, "alpha")->Unit(benchmark::kMicrosecond);

} // namespace
