// Rebuilding the editor's layers panel for a project of N effects (what a
// ProjectUpdated notice does: opening a project, and every object added,
// duplicated, moved or deleted), against creating and destroying N plain
// panels of the layers' size, in a shown window on the X display (run it
// under xvfb-run).
//   BM_PlainPanels/N            N wxPanel of 900 x 28 made and destroyed
//   BM_LayersPanelRebuild/N     ProjectUpdated of the same N effects again
//   BM_LayersPanelAddDelete/N   ProjectUpdated after an effect was added in
//                               the middle of the list, then after it was
//                               deleted again (two notices an iteration)
//   BM_LayersPanelMove/N        ProjectUpdated after the first effect moved
//                               to the end of the list
//   BM_LayersPanelCloseOpen/N   the project closed, then opened again (two
//                               notices an iteration: the panel emptied and
//                               filled from nothing)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "editor/ze_editor_upstream.h"
#include "ze_bench_toolkit.h"
#include "zeLayersPanelCtrl.h"
#include "zeLayersTreeCtrl.h"

namespace
{

zebench::Toolkit& TheToolkit()
{
    static zebench::Toolkit toolkit("layers panel bench", wxSize(440, 900));
    return toolkit;
}

void BM_PlainPanels(benchmark::State& state)
{
    zebench::Toolkit& toolkit = TheToolkit();
    if (!toolkit.ok)
    {
        state.SkipWithError("no toolkit");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto* holder = new wxPanel(toolkit.frame, wxID_ANY, wxPoint(0, 0), wxSize(440, 900));
    std::vector<wxPanel*> panels;
    for (auto _ : state)
    {
        for (wxPanel* panel : panels)
            panel->Destroy();
        panels.clear();
        for (int i = 0; i < count; ++i)
        {
            auto* panel = new wxPanel(holder, wxID_ANY, wxPoint(0, 28 * i), wxSize(900, 28),
                                      wxNO_BORDER, "LayerPanel");
            panel->SetBackgroundColour(i % 2 == 1 ? wxColour(0, 0, 0) : wxColour(50, 50, 50));
            panels.push_back(panel);
        }
    }
    state.counters["panels"] = static_cast<double>(panels.size());
    holder->Destroy();
}

zeZobDescriptors Effects(int count)
{
    zeZobDescriptors zobs;
    for (int i = 0; i < count; ++i)
    {
        const std::string label = "effect" + std::to_string(i);
        zobs.Add(zetest::Zob(ZE_ZOB_EFFECT, i + 1, -1, label.c_str(), "plainswarm", i));
    }
    return zobs;
}

// Runs the benchmark on a layers panel filled with N effects; each
// iteration calls step with the upstream (whose list the panel reads) and
// the panel. The panel must hold every effect of the upstream's list at
// the end.
template <typename Step>
void RunOnPanel(benchmark::State& state, Step step)
{
    zebench::Toolkit& toolkit = TheToolkit();
    if (!toolkit.ok)
    {
        state.SkipWithError("no toolkit");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    zetest::Upstream up;
    up.zobs = Effects(count);
    auto* panel = new zeLayersPanelCtrl(toolkit.frame, wxID_ANY, wxPoint(0, 0), wxSize(440, 900),
                                        wxNO_BORDER, "LayersPanel");
    panel->SetNextActionHandler(&up);
    panel->ProjectUpdated(zetest::ShowProject("/shows/"));
    for (auto _ : state)
        step(up, panel);
    zeLayersTreeCtrl* tree = panel->GetLayersTree();
    const int layers = tree->GetChildrenCount(tree->GetHeading(ZE_ZOB_EFFECT));
    if (layers != static_cast<int>(up.zobs.Count()))
        state.SkipWithError("the panel does not hold every effect");
    state.counters["layers"] = static_cast<double>(layers);
    panel->SetNextActionHandler(nullptr);
    panel->Destroy();
}

void BM_LayersPanelRebuild(benchmark::State& state)
{
    const zeProjectDescriptor project = zetest::ShowProject("/shows/");
    RunOnPanel(state, [&project](zetest::Upstream&, zeLayersPanelCtrl* panel)
               { panel->ProjectUpdated(project); });
}

void BM_LayersPanelAddDelete(benchmark::State& state)
{
    const zeProjectDescriptor project = zetest::ShowProject("/shows/");
    const int count = static_cast<int>(state.range(0));
    const zeZobDescriptors before = Effects(count);
    zeZobDescriptors after;
    for (int i = 0; i < count; ++i)
    {
        if (i == count / 2)
            after.Add(zetest::Zob(ZE_ZOB_EFFECT, count + 1, -1, "added", "plainswarm", i));
        after.Add(before[i]);
    }
    RunOnPanel(state,
               [&](zetest::Upstream& up, zeLayersPanelCtrl* panel)
               {
                   up.zobs = after;
                   panel->ProjectUpdated(project);
                   up.zobs = before;
                   panel->ProjectUpdated(project);
               });
}

void BM_LayersPanelMove(benchmark::State& state)
{
    const zeProjectDescriptor project = zetest::ShowProject("/shows/");
    RunOnPanel(state,
               [&project](zetest::Upstream& up, zeLayersPanelCtrl* panel)
               {
                   const zeZobDescriptor first = up.zobs[0];
                   up.zobs.Remove(0);
                   up.zobs.Add(first);
                   panel->ProjectUpdated(project);
               });
}

void BM_LayersPanelCloseOpen(benchmark::State& state)
{
    const zeProjectDescriptor open = zetest::ShowProject("/shows/");
    const zeProjectDescriptor closed = zetest::ShowProject("/shows/", ZE_PROJECT_CLOSED);
    RunOnPanel(state,
               [&](zetest::Upstream&, zeLayersPanelCtrl* panel)
               {
                   panel->ProjectUpdated(closed);
                   panel->ProjectUpdated(open);
               });
}

// The plain panels first, then the layers panel.
BENCHMARK(BM_PlainPanels)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersPanelRebuild)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersPanelAddDelete)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersPanelMove)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersPanelCloseOpen)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
