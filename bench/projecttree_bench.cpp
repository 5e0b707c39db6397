// Rebuilding the editor's project tree from a 500-object list (what a
// ProjectUpdated notice does), against the bare cost of the toolkit's tree
// holding the same items, in a shown window on the X display (run it under
// xvfb-run). The aim is a rebuild within one 16 ms tick.
//   BM_PlainTree/500         wxTreeCtrl: root, 7 branches, 500 appended items
//                            (400 under the branches, 100 under 20 of them)
//   BM_ProjectTreeRebuild/500 zeProjectTreeCtrl::ProjectUpdated of a project
//                            of the same shape: 400 top-level objects of every
//                            kind, 20 scenes among them holding 5 children each
#include <benchmark/benchmark.h>

#include <string>

#include <wx/frame.h>
#include <wx/treectrl.h>

#include "editor/ze_editor_upstream.h"
#include "ze_bench_toolkit.h"
#include "zeProjectTreeCtrl.h"

namespace
{

const int kTopLevel = 400;
const int kScenes = 20;
const int kChildren = 5;

zebench::Toolkit& TheToolkit()
{
    static zebench::Toolkit toolkit("project tree bench", wxSize(400, 800));
    return toolkit;
}

// 400 top-level objects across the kinds (the first 20 effects are scenes)
// and 5 children under each scene: 500 objects.
zeZobDescriptors FiveHundredZobs()
{
    zeZobDescriptors zobs;
    int id = 1;
    int scenes = 0;
    for (int i = 0; i < kTopLevel; ++i, ++id)
    {
        const auto kind = static_cast<zeZelvanObjectType>(i % zeProjectTreeCtrl::ZE_BRANCH_COUNT);
        const std::string label = "object" + std::to_string(id);
        const bool scene = kind == ZE_ZOB_EFFECT && scenes < kScenes;
        zobs.Add(zetest::Zob(kind, id, -1, label.c_str(), scene ? "scene" : "plainswarm", i));
        if (!scene)
            continue;
        ++scenes;
        const int father = id;
        for (int c = 0; c < kChildren; ++c)
        {
            ++id;
            const std::string child = "child" + std::to_string(id);
            zobs.Add(zetest::Zob(ZE_ZOB_EFFECT, id, father, child.c_str(), "plainswarm", c));
        }
    }
    return zobs;
}

void BM_PlainTree(benchmark::State& state)
{
    zebench::Toolkit& toolkit = TheToolkit();
    if (!toolkit.ok)
    {
        state.SkipWithError("no toolkit");
        return;
    }
    auto* tree =
        new wxTreeCtrl(toolkit.frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 800), wxTR_HAS_BUTTONS);
    for (auto _ : state)
    {
        tree->DeleteAllItems();
        const wxTreeItemId root = tree->AddRoot("Project: bench.zel");
        wxTreeItemId branches[zeProjectTreeCtrl::ZE_BRANCH_COUNT];
        for (int b = 0; b < zeProjectTreeCtrl::ZE_BRANCH_COUNT; ++b)
            branches[b] = tree->AppendItem(root, "branch");
        int scenes = 0;
        for (int i = 0; i < kTopLevel; ++i)
        {
            const int b = i % zeProjectTreeCtrl::ZE_BRANCH_COUNT;
            const wxTreeItemId item =
                tree->AppendItem(branches[b], "object (object.cfg [class plainswarm]->) [1]");
            if (b != ZE_ZOB_EFFECT || scenes >= kScenes)
                continue;
            ++scenes;
            for (int c = 0; c < kChildren; ++c)
                tree->AppendItem(item, "child (child.cfg [class plainswarm]->) [1]");
        }
        tree->Expand(root);
    }
    state.counters["items"] = static_cast<double>(tree->GetCount());
    tree->Destroy();
}

void BM_ProjectTreeRebuild(benchmark::State& state)
{
    zebench::Toolkit& toolkit = TheToolkit();
    if (!toolkit.ok)
    {
        state.SkipWithError("no toolkit");
        return;
    }
    zetest::Upstream up;
    up.zobs = FiveHundredZobs();
    auto* tree = new zeProjectTreeCtrl(toolkit.frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 800),
                                       wxTR_HAS_BUTTONS);
    tree->SetNextActionHandler(&up);
    const zeProjectDescriptor project = zetest::ShowProject("/shows/");
    for (auto _ : state)
        tree->ProjectUpdated(project);
    // Root, branches and every object.
    const unsigned expected = 1 + zeProjectTreeCtrl::ZE_BRANCH_COUNT + up.zobs.Count();
    if (tree->GetCount() != expected)
        state.SkipWithError("the tree does not hold every object");
    state.counters["items"] = static_cast<double>(tree->GetCount());
    tree->SetNextActionHandler(nullptr);
    tree->Destroy();
}

// The toolkit's bare tree first, then the project tree.
BENCHMARK(BM_PlainTree)->Name("BM_PlainTree/500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTreeRebuild)->Name("BM_ProjectTreeRebuild/500")->Unit(benchmark::kMillisecond);

} // namespace
