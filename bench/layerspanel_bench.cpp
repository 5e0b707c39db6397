// Rebuilding the editor's layers panel for a project of N effects (what a
// ProjectUpdated notice does: every layer window and its row of controls
// destroyed and made anew), against creating and destroying N plain panels
// of the layers' size, in a shown window on the X display (run it under
// xvfb-run).
//   BM_PlainPanels/N        N wxPanel of 900 x 28 made and destroyed
//   BM_LayersPanelRebuild/N zeLayersPanelCtrl::ProjectUpdated of N effects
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

void BM_LayersPanelRebuild(benchmark::State& state)
{
    zebench::Toolkit& toolkit = TheToolkit();
    if (!toolkit.ok)
    {
        state.SkipWithError("no toolkit");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    zetest::Upstream up;
    for (int i = 0; i < count; ++i)
    {
        const std::string label = "effect" + std::to_string(i);
        up.zobs.Add(zetest::Zob(ZE_ZOB_EFFECT, i + 1, -1, label.c_str(), "plainswarm", i));
    }
    auto* panel = new zeLayersPanelCtrl(toolkit.frame, wxID_ANY, wxPoint(0, 0), wxSize(440, 900),
                                        wxNO_BORDER, "LayersPanel");
    panel->SetNextActionHandler(&up);
    const zeProjectDescriptor project = zetest::ShowProject("/shows/");
    for (auto _ : state)
        panel->ProjectUpdated(project);
    zeLayersTreeCtrl* tree = panel->GetLayersTree();
    const int layers = tree->GetChildrenCount(tree->GetHeading(ZE_ZOB_EFFECT));
    if (layers != count)
        state.SkipWithError("the panel does not hold every effect");
    state.counters["layers"] = static_cast<double>(layers);
    panel->SetNextActionHandler(nullptr);
    panel->Destroy();
}

// The plain panels first, then the layers panel.
BENCHMARK(BM_PlainPanels)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersPanelRebuild)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
